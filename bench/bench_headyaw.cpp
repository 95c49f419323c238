// The head yaw work on 1 M and 24 M rows (a week at 40 Hz), meant for one
// core (OMP_NUM_THREADS=1, taskset -c N): "Automate Extraction" over an
// animal lying still the whole time (one flat stretch of every row, the
// case a rescanning finder never finishes), over alternating flat and side
// stretches, and the degree unwrap of the heading plot.
#include "benchmain.h"

#include "DeadReckoningWizard/headyawmath.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

namespace {

struct YawBenchRows
{
    std::vector<double> pitch, roll, x, y, z;
};

const YawBenchRows& YawRows(std::int64_t rows, bool still)
{
    static YawBenchRows data;
    static std::int64_t builtRows = -1;
    static bool builtStill = false;
    if (builtRows != rows || builtStill != still) {
        const size_t n = size_t(rows);
        data.pitch.assign(n, 0.0);
        data.roll.assign(n, 0.0);
        data.x.resize(n);
        data.y.resize(n);
        data.z.resize(n);
        for (size_t i = 0; i < n; ++i) {
            const double t = double(i) * 0.01;
            data.pitch[i] = 3.0 * std::sin(t);
            // Alternating stretches of 5000 rows: flat, then on the side.
            data.roll[i] = (still || (i / 5000) % 2 == 0) ? 2.0 * std::cos(t) : 90.0 + 2.0 * std::cos(t);
            data.x[i] = 30.0 * std::cos(t);
            data.y[i] = 30.0 * std::sin(t);
            data.z[i] = 10.0 + std::sin(3.0 * t);
        }
        builtRows = rows;
        builtStill = still;
    }
    return data;
}

void BM_AutomateStill(benchmark::State& state)
{
    const YawBenchRows& d = YawRows(state.range(0), true);
    for (auto _ : state) {
        HeadYawMath::CompassExtremes e;
        HeadYawMath::AutomateExtremes(d.pitch.data(), d.roll.data(), d.x.data(), d.y.data(), d.z.data(),
                                      int(d.pitch.size()), e);
        benchmark::DoNotOptimize(e);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_AutomateStretches(benchmark::State& state)
{
    const YawBenchRows& d = YawRows(state.range(0), false);
    for (auto _ : state) {
        HeadYawMath::CompassExtremes e;
        HeadYawMath::AutomateExtremes(d.pitch.data(), d.roll.data(), d.x.data(), d.y.data(), d.z.data(),
                                      int(d.pitch.size()), e);
        benchmark::DoNotOptimize(e);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_UnwrapDegrees(benchmark::State& state)
{
    const YawBenchRows& d = YawRows(state.range(0), false);
    std::vector<double> heading(d.x.size()), out(d.x.size());
    for (size_t i = 0; i < heading.size(); ++i)
        heading[i] = std::atan2(d.y[i], d.x[i]) * 180.0 / 3.141592653589793;
    for (auto _ : state) {
        HeadYawMath::UnwrapDegrees(heading.data(), int(heading.size()), out.data());
        benchmark::DoNotOptimize(out.data());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

} // namespace

BENCHMARK(BM_AutomateStill)->Arg(1000000)->Arg(24000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AutomateStretches)->Arg(1000000)->Arg(24000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UnwrapDegrees)->Arg(1000000)->Arg(24000000)->Unit(benchmark::kMillisecond);

KELVORA_BENCHMARK_MAIN();
