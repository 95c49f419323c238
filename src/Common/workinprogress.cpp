/*
 * Keeps the running works as a list of ids and names in the order they started. A Hold adds its
 * entry when built and removes it by id when destroyed, and BusyChanged tells when the list stops
 * being empty or becomes so again.
 */
#include "Common/workinprogress.h"

#include <QCoreApplication>

WorkInProgress& WorkInProgress::Instance()
{
    static WorkInProgress instance;
    return instance;
}

QString WorkInProgress::GetRunning() const
{
    return m_Running.isEmpty() ? QString() : m_Running.last().second;
}

QString WorkInProgress::BusyTitle()
{
    return QCoreApplication::translate("WorkInProgress", "Work in progress");
}

QString WorkInProgress::BusyText(const QString& action, const QString& running)
{
    // Both names go in with one arg() call, so a "%2" inside the running work's name is not
    // replaced by the action.
    return QCoreApplication::translate("WorkInProgress",
                                       "\"%1\" is still running and works on the open data. \"%2\" is not possible "
                                       "until it ends: cancel it in its progress window, or wait, then try again.")
        .arg(running, action);
}

quint64 WorkInProgress::Take(const QString& name)
{
    // Ids count up from 1, so two works of the same name stay apart.
    const quint64 id = m_Next++;
    m_Running.append(qMakePair(id, name));
    if (m_Running.size() == 1)
        emit BusyChanged(true);
    return id;
}

void WorkInProgress::Release(quint64 id)
{
    // Not always the last one taken: a reporter lets its Hold go when its
    // dialog closes, which may be before the Holds of work it ran.
    for (int i = 0; i < m_Running.size(); ++i) {
        if (m_Running.at(i).first == id) {
            m_Running.remove(i);
            break;
        }
    }
    if (m_Running.isEmpty())
        emit BusyChanged(false);
}

WorkInProgress::Hold::Hold(const QString& name)
    : m_Id(Instance().Take(name))
{
}

WorkInProgress::Hold::~Hold()
{
    Instance().Release(m_Id);
}
