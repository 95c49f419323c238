#ifndef THREADWAIT_H
#define THREADWAIT_H

#include <cstdlib>
#include <unistd.h>

// Worker threads of the parallel loops wait for their next piece of work
// asleep, not spinning. A thread that spins while it waits holds a core that
// another program (or the thread still working) needs; on a busy machine
// that turns a parallel loop slower than a serial one.
namespace ThreadWait {

// Makes the OpenMP runtime's idle threads sleep (OMP_WAIT_POLICY=passive)
// unless the user chose a wait policy or a spin count (OMP_WAIT_POLICY,
// GOMP_SPINCOUNT). The runtime reads its environment once, when the program
// loads it, before main and before anything main could run (even an
// executable's pre-initialisers run before the C library sets up the
// environment, which would undo a change made there), and offers no call to
// change the policy later. So the program sets the variable and starts
// itself again, once, with the same arguments: call this first thing in
// main. It returns when nothing needs changing, or when the restart fails
// (the program then runs on with the runtime's default).
inline void RestartWithSleepingThreads(char** argv)
{
    if (!argv || std::getenv("OMP_WAIT_POLICY") || std::getenv("GOMP_SPINCOUNT"))
        return;
    if (::setenv("OMP_WAIT_POLICY", "passive", 0) != 0)
        return;
#if defined(__linux__)
    ::execv("/proc/self/exe", argv);
#endif
}

} // namespace ThreadWait

#endif // THREADWAIT_H
