/*
 * Times the gaps between event loop turns. Begin sets the marks, each timer turn measures from
 * m_Last and moves it on, and End closes the last gap. Turns come only while the work lets events
 * run.
 */
#include "loopwatch.h"

#include "busyloops.h"

#include <QApplication>
#include <QProgressDialog>
#include <QWidget>
#include <algorithm>

namespace {

QProgressDialog* ShownDialog()
{
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* dialog = qobject_cast<QProgressDialog*>(widget))
            if (dialog->isVisible())
                return dialog;
    return nullptr;
}

} // namespace

LoopWatch::LoopWatch(qint64 cancelAfterMs)
    : m_CancelAfter(cancelAfterMs)
{
    m_Timer.setInterval(5);
    m_Timer.setTimerType(Qt::PreciseTimer);
    QObject::connect(&m_Timer, &QTimer::timeout, this, [this]() { Turn(); });
}

void LoopWatch::Begin()
{
    m_Cpu = BusyMachine::ProcessCpuSeconds();
    m_Clock.start();
    m_Last = 0;
    m_Timer.start();
}

void LoopWatch::End()
{
    m_Timer.stop();
    m_End = m_Clock.nsecsElapsed();
    // Work that never let the timer fire counts only here: 300 ms without a turn gives a 300 ms
    // gap.
    m_Longest = std::max(m_Longest, m_End - m_Last);
    // Until now m_Cpu held the reading from Begin.
    m_Cpu = BusyMachine::ProcessCpuSeconds() - m_Cpu;
}

void LoopWatch::Turn()
{
    const qint64 now = m_Clock.nsecsElapsed();
    m_Longest = std::max(m_Longest, now - m_Last);
    m_Last = now;
    QProgressDialog* dialog = nullptr;
    // Widgets are searched only until the dialog is noted and no press is still due.
    if (m_Dialog < 0 || (m_CancelAfter >= 0 && m_Cancelled < 0))
        dialog = ShownDialog();
    if (m_Dialog < 0 && dialog)
        m_Dialog = now;
    if (dialog && m_CancelAfter >= 0 && m_Cancelled < 0 && now >= m_CancelAfter * 1000000) {
        // Taken before cancel(), so CancelMs includes the press itself.
        m_Cancelled = m_Clock.nsecsElapsed();
        dialog->cancel();
    }
    // Measured from here: the press itself is not the operation's.
    m_Last = m_Clock.nsecsElapsed();
}

double LoopWatch::IdleGapMs(int ms)
{
    LoopWatch watch;
    watch.Begin();
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 10);
    watch.End();
    return watch.LongestGapMs();
}
