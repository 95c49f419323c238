#ifndef BACKGROUNDWORK_H
#define BACKGROUNDWORK_H

#include "Common/progressreporter.h"

#include <functional>

// Long work that must not hold up the thread that shows its progress (a
// pass over a week of rows, a search, a file written and synced): the work
// runs on a thread of its own, at the caller's priority, while the calling
// thread keeps turning the caller's reporter, so a progress dialog's event
// loop runs every kTickMilliseconds whatever the work is doing. The work's
// OpenMP loops get a team of TeamSize(cores): one core is left to the
// calling thread, which is how it stays answered (a lowered priority would
// keep it answered too, but lets any other busy program on the machine
// starve the work). The thread is not waited for once the work returned
// (it only lets its OpenMP team go).
//
// The work reports through a relay (ProgressReporter): each phase it starts
// reaches the caller's reporter as a Start, in order, and every tick the
// value it last reported as an Update (an Idle when it has not changed), on
// the calling thread. A cancel the caller's reporter reports is handed to
// the work through the relay's
// Cancelled(), which the work asks at least every few tens of milliseconds
// and then stops, leaving its inputs as they were. Finish stays the
// caller's.
//
// Without a reporter the work runs on the calling thread, with a relay that
// never cancels. The work must not touch widgets (it is not on the GUI
// thread); it may run OpenMP loops of its own. An exception it throws
// (std::bad_alloc) is thrown again on the calling thread.
class BackgroundWork
{
public:
    static constexpr int kTickMilliseconds = 20;

    using Work = std::function<void(ProgressReporter& relay)>;
    // Returns when the work has returned. Whether the user cancelled is
    // progress->Cancelled() (and what the work made of it).
    static void Run(ProgressReporter* progress, const Work& work);

    // The OpenMP team a worker uses beside a thread that must stay
    // answered, on `cores` cores: all but one, at least one.
    static int TeamSize(int cores);
};

#endif // BACKGROUNDWORK_H
