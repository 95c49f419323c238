#ifndef FFTENGINE_H
#define FFTENGINE_H

#include <QString>
#include <fftw3.h>
#include <cstddef>
#include <memory>

// The process's one door to FFTW (double precision).
//
// Thread support is initialised once, before the first plan. Plans are made
// in estimate mode once per length and thread count and then kept for the
// life of the process, so a search of many templates plans nothing after its
// first template. FFTW's planning knowledge is kept in "wisdom3.txt" in the
// working directory: imported before the first plan when the file is there,
// exported after every plan that had to be made. A damaged or unreadable file
// is ignored; planning never depends on it.
//
// Plans may be executed from several threads at once on arrays from
// AllocReal/AllocComplex (the new-array execute functions); making plans is
// serialised here because FFTW's planner is not thread-safe.
class FftEngine
{
public:
    // The wisdom file, relative to the working directory.
    static const char* WisdomFileName();

    // Real-to-complex transform of n reals into n / 2 + 1 complex values, out
    // of place (the input is preserved). threads: FFTW's own worker threads
    // inside each transform; use 1 for plans that OpenMP threads run side by
    // side. Null when FFTW cannot make the plan.
    static fftw_plan ForwardPlan(int n, int threads = 1);
    // Complex-to-real transform of n / 2 + 1 complex values into n reals, out
    // of place; it overwrites its input. Unscaled (a forward and a backward
    // transform multiply by n).
    static fftw_plan BackwardPlan(int n, int threads = 1);

    // The worker threads the process may use (OpenMP's maximum).
    static int MaxThreads();

    // Reads planning knowledge from a file; false (and nothing changed) when
    // the file is missing, unreadable, too large or not FFTW wisdom.
    static bool ImportWisdom(const QString& path);
    // Writes the accumulated planning knowledge through a save file; false on
    // any write failure (an older file is then left as it was).
    static bool ExportWisdom(const QString& path);

    // Number of plans made so far by this process (for tests: a second
    // request for the same length must not plan again).
    static int PlansMade();

    // SIMD-aligned arrays for the transforms; null when memory is short.
    struct Free
    {
        void operator()(void* p) const { fftw_free(p); }
    };
    using RealBuffer = std::unique_ptr<double[], Free>;
    using ComplexBuffer = std::unique_ptr<fftw_complex[], Free>;
    static RealBuffer AllocReal(std::size_t n);
    static ComplexBuffer AllocComplex(std::size_t n);

private:
    static fftw_plan Plan(int n, int threads, bool forward);
};

#endif // FFTENGINE_H
