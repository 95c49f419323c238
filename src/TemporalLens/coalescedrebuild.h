#ifndef COALESCEDREBUILD_H
#define COALESCEDREBUILD_H

#include <QPointer>
#include <functional>

class QObject;

// Runs a costly rebuild once for any number of requests made while one
// event is handled. A dragged handle announces its pixel and its index, and
// each of its linked handles may announce theirs: every announcement asks
// for the rebuild, and the rebuild runs once, when control is back in the
// event loop, from the state the handles reached by then; so the result is
// the one each announcement would have rebuilt last. Whoever needs the
// rebuilt state before that (an index under the mouse, a paint, the
// statistics) calls Flush first.
class CoalescedRebuild
{
public:
    // The rebuild runs in the context object's thread and is dropped with it.
    CoalescedRebuild(QObject* context, std::function<void()> rebuild);

    CoalescedRebuild(const CoalescedRebuild&) = delete;
    CoalescedRebuild& operator=(const CoalescedRebuild&) = delete;

    // Marks the rebuild as due; the first request since the last rebuild
    // posts it to the event loop.
    void Request();
    // Runs a due rebuild now; false when none was due.
    bool Flush();
    // Runs the rebuild now, due or not.
    void RunNow();
    // The rebuild is no longer due (it was done another way).
    void Cancel() { m_Pending = false; }
    bool IsPending() const { return m_Pending; }
    // How often the rebuild ran.
    int GetRuns() const { return m_Runs; }

private:
    QPointer<QObject> m_Context;
    std::function<void()> m_Rebuild;
    bool m_Pending = false;
    bool m_Posted = false;
    int m_Runs = 0;
};

#endif // COALESCEDREBUILD_H
