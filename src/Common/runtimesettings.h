#ifndef RUNTIMESETTINGS_H
#define RUNTIMESETTINGS_H

#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>

// Two settings of the runtime libraries that the program cannot make once it
// runs, because each library reads its environment once, when the program is
// loaded:
// - Worker threads of the parallel loops wait for their next piece of work
//   asleep, not spinning (OMP_WAIT_POLICY=passive). A thread that spins while
//   it waits holds a core that another program (or the thread still working)
//   needs; on a busy machine that turns a parallel loop slower than a serial
//   one.
// - Large blocks (columns of a week of data are hundreds of megabytes) are
//   backed by 2 MB pages where the system offers them
//   (GLIBC_TUNABLES=glibc.malloc.hugetlb=1, which asks for transparent huge
//   pages on the blocks malloc maps). A column written for the first time is
//   then faulted in 512 times less often than in 4 KB pages, and zeroing
//   fresh memory page by page no longer costs more than the work written
//   into it. Where the system has transparent huge pages off, nothing changes.
namespace RuntimeSettings {

// GLIBC_TUNABLES with the huge-page request added, or the value as it is when
// it already says something of malloc's huge pages (the user's choice).
inline std::string TunablesWithLargePages(const char* current)
{
    const std::string kRequest = "glibc.malloc.hugetlb=1";
    if (!current || !*current)
        return kRequest;
    if (std::strstr(current, "glibc.malloc.hugetlb="))
        return current;
    return std::string(current) + ":" + kRequest;
}

// Sets both (unless the user chose a wait policy or a spin count,
// OMP_WAIT_POLICY, GOMP_SPINCOUNT, or malloc's huge pages) and starts the
// program again, once, with the same arguments: call this first thing in
// main. Even an executable's pre-initialisers run before the C library sets
// up the environment, which would undo a change made there, and neither
// library offers a call to change its setting later. Returns when nothing
// needs changing, or when the restart fails (the program then runs on with
// the libraries' defaults).
inline void RestartWithRuntimeSettings(char** argv)
{
    if (!argv)
        return;
    bool changed = false;
    if (!std::getenv("OMP_WAIT_POLICY") && !std::getenv("GOMP_SPINCOUNT"))
        changed = ::setenv("OMP_WAIT_POLICY", "passive", 0) == 0 || changed;
    const char* tunables = std::getenv("GLIBC_TUNABLES");
    const std::string wanted = TunablesWithLargePages(tunables);
    if (!tunables || wanted != tunables)
        changed = ::setenv("GLIBC_TUNABLES", wanted.c_str(), 1) == 0 || changed;
    if (!changed)
        return;
#if defined(__linux__)
    ::execv("/proc/self/exe", argv);
#endif
}

} // namespace RuntimeSettings

#endif // RUNTIMESETTINGS_H
