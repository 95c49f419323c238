#ifndef BUSYLOOPS_H
#define BUSYLOOPS_H

#include <cstdint>
#include <sys/types.h>
#include <vector>

// A machine busy with other programs, for benchmarks that time long work
// alone and beside it in one run (bench_busyworker, bench_wizardsteps).
//
// BusyLoops: two programs that keep the benchmark's cores busy while the
// object lives: forked children, on the cores the benchmark keeps to, at its
// priority, spinning until killed (or for 600 s at most, should the
// benchmark die first). KeepToCores keeps the process to the first `cores`
// of the cores it may use (true when that changed them: the program must
// start again for OpenMP to count them). ProcessCpuSeconds is the CPU time
// the process took (user and system, every thread; the busy programs are
// processes of their own and not in it). Option reads "--name=N" from the
// command line.
class BusyLoops
{
public:
    explicit BusyLoops(bool on);
    ~BusyLoops();
    BusyLoops(const BusyLoops&) = delete;
    BusyLoops& operator=(const BusyLoops&) = delete;

private:
    std::vector<pid_t> m_Children;
};

namespace BusyMachine {

double ProcessCpuSeconds();
bool KeepToCores(int cores);
std::int64_t Option(int argc, char** argv, const char* name, std::int64_t fallback);

} // namespace BusyMachine

#endif // BUSYLOOPS_H
