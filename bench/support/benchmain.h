#ifndef BENCHMAIN_H
#define BENCHMAIN_H

#include "Common/runtimesettings.h"

#include <benchmark/benchmark.h>

// The main of a benchmark program that stands for a step of the program:
// it restarts itself once under the runtime settings the program itself
// starts with (sleeping idle threads, 2 MB pages for large blocks; see
// Common/runtimesettings.h), so that its figures are the program's. Without
// them a step that writes new columns is timed mostly faulting in 4 KB pages,
// which the program no longer does. Use instead of BENCHMARK_MAIN().
#define KELVORA_BENCHMARK_MAIN()                                                                                       \
    int main(int argc, char** argv)                                                                                    \
    {                                                                                                                  \
        RuntimeSettings::RestartWithRuntimeSettings(argv);                                                             \
        benchmark::Initialize(&argc, argv);                                                                            \
        if (benchmark::ReportUnrecognizedArguments(argc, argv))                                                        \
            return 1;                                                                                                  \
        benchmark::RunSpecifiedBenchmarks();                                                                           \
        benchmark::Shutdown();                                                                                         \
        return 0;                                                                                                      \
    }                                                                                                                  \
    int main(int, char**)

#endif // BENCHMAIN_H
