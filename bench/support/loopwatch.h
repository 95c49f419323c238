#ifndef LOOPWATCH_H
#define LOOPWATCH_H

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

// Whether the window keeps answering while long work runs: a timer asks to
// fire every 5 ms, and the longest time between two of its turns is the
// longest the window was frozen. It also notes when a progress dialog first
// shows and, when told after how long, presses its Cancel; and the CPU time
// the process took meanwhile. Begin before the work, End after it.
class LoopWatch : public QObject
{
public:
    explicit LoopWatch(qint64 cancelAfterMs = -1);
    void Begin();
    void End();
    double LongestGapMs() const { return double(m_Longest) * 1e-6; }
    double DialogMs() const { return m_Dialog < 0 ? -1.0 : double(m_Dialog) * 1e-6; }
    double OperationS() const { return double(m_End) * 1e-9; }
    double CpuSeconds() const { return m_Cpu; }
    double CancelMs() const { return m_Cancelled < 0 ? -1.0 : double(m_End - m_Cancelled) * 1e-6; }
    bool CancelPressed() const { return m_Cancelled >= 0; }

    // The same timer over an idle event loop for `ms`: the floor.
    static double IdleGapMs(int ms);

private:
    void Turn();

    QTimer m_Timer;
    QElapsedTimer m_Clock;
    qint64 m_CancelAfter;
    qint64 m_Last = 0;
    qint64 m_Longest = 0;
    qint64 m_Dialog = -1;
    qint64 m_Cancelled = -1;
    qint64 m_End = 0;
    double m_Cpu = 0.0;
};

#endif // LOOPWATCH_H
