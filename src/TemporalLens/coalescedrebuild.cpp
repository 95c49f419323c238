#include "coalescedrebuild.h"

#include <QMetaObject>
#include <QObject>

CoalescedRebuild::CoalescedRebuild(QObject* context, std::function<void()> rebuild)
    : m_Context(context)
    , m_Rebuild(std::move(rebuild))
{
}

void CoalescedRebuild::Request()
{
    m_Pending = true;
    if (m_Posted || !m_Context)
        return;
    m_Posted = true;
    // Posted, not run: the other announcements of the same event are still
    // to come. The context owns this object, so the call is dropped with it.
    QMetaObject::invokeMethod(
        m_Context.data(),
        [this]() {
            m_Posted = false;
            Flush();
        },
        Qt::QueuedConnection);
}

bool CoalescedRebuild::Flush()
{
    if (!m_Pending)
        return false;
    RunNow();
    return true;
}

void CoalescedRebuild::RunNow()
{
    m_Pending = false;
    ++m_Runs;
    if (m_Rebuild)
        m_Rebuild();
}
