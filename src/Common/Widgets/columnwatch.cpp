#include "Common/Widgets/columnwatch.h"

#include "Common/Widgets/errorreporter.h"
#include "DataHandler/columnreference.h"
#include "DataHandler/dataset.h"

#include <QCoreApplication>
#include <QVariant>
#include <QWidget>

ColumnWatch::ColumnWatch(QWidget* messageParent, QObject* parent)
    : QObject(parent)
    , m_MessageParent(messageParent)
{
}

ColumnFollower* ColumnWatch::Follow(QWidget* window, const DataSet* data, const QVector<int>& columns, Apply apply)
{
    if (!window)
        return nullptr;
    auto* follower = new ColumnFollower(window, data, columns, std::move(apply), m_MessageParent);
    connect(this, &ColumnWatch::Changed, follower, &ColumnFollower::Follow);
    return follower;
}

void ColumnWatch::ColumnsChanged(const DataSet* data)
{
    emit Changed(data);
}

ColumnWatch* ColumnWatch::Of(const QWidget* widget)
{
    const QWidget* top = widget ? widget->window() : nullptr;
    return top ? top->findChild<ColumnWatch*>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
}

QString ColumnWatch::GoneTitle()
{
    return QCoreApplication::translate("ColumnWatch", "Column removed");
}

QString ColumnWatch::GoneText(const QString& column, const QString& window)
{
    return QCoreApplication::translate("ColumnWatch",
                                       "The column \"%1\" that \"%2\" shows is no longer in the data set; the "
                                       "window was closed.")
        .arg(column, window);
}

ColumnFollower::ColumnFollower(QWidget* window, const DataSet* data, const QVector<int>& columns,
                               ColumnWatch::Apply apply, QWidget* messageParent)
    : QObject(window)
    , m_Window(window)
    , m_DataSet(data)
    , m_Apply(std::move(apply))
    , m_MessageParent(messageParent)
{
    SetColumns(columns);
}

void ColumnFollower::SetColumns(const QVector<int>& columns)
{
    m_Columns.clear();
    for (int column : columns) {
        const bool known = m_DataSet && column >= 0 && column < m_DataSet->GetAttributeCount();
        m_Columns.append(ColumnReference(m_DataSet, column, known ? m_DataSet->GetAttributeName(column) : QString()));
    }
}

QStringList ColumnFollower::GetNames() const
{
    QStringList names;
    for (const ColumnReference& column : m_Columns)
        names.append(column.GetName());
    return names;
}

void ColumnFollower::Follow(const DataSet* data)
{
    if (m_Closing || !data || data != m_DataSet)
        return;
    QVector<int> now;
    QString gone;
    for (ColumnReference& column : m_Columns) {
        column = column.FollowUnique(data);
        now.append(column.GetIndex());
        if (column.GetIndex() < 0 && gone.isEmpty())
            gone = column.GetName();
    }
    if (!now.contains(-1)) {
        if (m_Apply)
            m_Apply(now);
        return;
    }
    // Reading any other column under this name would show a figure that is
    // not the column's: the window goes, and says why.
    m_Closing = true;
    ErrorReporter::ShowAlways(m_MessageParent, ColumnWatch::GoneTitle(),
                              ColumnWatch::GoneText(gone, m_Window->windowTitle()));
    m_Window->setProperty("kelvoraCloseConfirmed", true);
    if (!m_Window->testAttribute(Qt::WA_DeleteOnClose))
        m_Window->deleteLater();
    m_Window->close();
}
