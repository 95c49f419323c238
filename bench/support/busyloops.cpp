/*
 * Loads the machine with two spinning child processes while a BusyLoops object lives, and has
 * helpers to restrict the process to some cores, read its CPU time and parse an option. Children
 * inherit the core mask at fork, so KeepToCores has to run before a BusyLoops is built for them to
 * share the kept cores.
 */
#include "busyloops.h"

#include <cstdlib>
#include <cstring>
#include <ctime>
#include <sched.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

[[noreturn]] void Spin()
{
    timespec start{};
    ::clock_gettime(CLOCK_MONOTONIC, &start);
    volatile unsigned long sink = 0;
    for (;;) {
        for (int i = 0; i < 10000000; ++i)
            sink = sink + unsigned(i);
        timespec now{};
        ::clock_gettime(CLOCK_MONOTONIC, &now);
        // _exit ends the child without running exit handlers or flushing stdio buffers copied from
        // the parent.
        if (now.tv_sec - start.tv_sec > 600)
            ::_exit(0);
    }
}

} // namespace

BusyLoops::BusyLoops(bool on)
{
    if (!on)
        return;
    for (int k = 0; k < 2; ++k) {
        const pid_t child = ::fork();
        if (child == 0)
            Spin();
        // A failed fork gives -1, which must not be stored: kill(-1, ...) would signal every
        // process this one may signal.
        if (child > 0)
            m_Children.push_back(child);
    }
}

BusyLoops::~BusyLoops()
{
    for (pid_t child : m_Children) {
        ::kill(child, SIGKILL);
        ::waitpid(child, nullptr, 0);
    }
}

namespace BusyMachine {

double ProcessCpuSeconds()
{
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec)
           + double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) * 1e-6;
}

bool KeepToCores(int cores)
{
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    if (::sched_getaffinity(0, sizeof(allowed), &allowed) != 0 || CPU_COUNT(&allowed) <= cores)
        return false;
    cpu_set_t kept;
    CPU_ZERO(&kept);
    int taken = 0;
    // Lowest numbers first: allowed cores 2, 3, 6, 7 with cores = 2 keep 2 and 3.
    for (int cpu = 0; cpu < CPU_SETSIZE && taken < cores; ++cpu) {
        if (CPU_ISSET(cpu, &allowed)) {
            CPU_SET(cpu, &kept);
            ++taken;
        }
    }
    return ::sched_setaffinity(0, sizeof(kept), &kept) == 0;
}

std::int64_t Option(int argc, char** argv, const char* name, std::int64_t fallback)
{
    const std::size_t length = std::strlen(name);
    // The first match wins; text that is no number reads as 0.
    for (int i = 1; i < argc; ++i)
        if (std::strncmp(argv[i], name, length) == 0)
            return std::atoll(argv[i] + length);
    return fallback;
}

} // namespace BusyMachine
