// The motif finder's sliding-window search (window 40, seed step 20) at 1 M,
// 4 M and 8 M rows, on one core and on every core, against the same seeds
// correlated the way the search was first described: one full-length
// forward and backward transform per seed (template padded to n + w - 1,
// product with the series spectrum computed once).
//
// A full run visits (n - 40) / 20 seeds (50 k at 1 M rows); every seed costs
// the same, so each benchmark times a spread of seeds and reports:
//   ms/seed      wall time per seed,
//   est_run_s    that time the number of seeds of the full run at step 20,
//   threads      worker threads used.
// The 24 M-row time grows with rows squared (seeds x rows per seed):
// est_run_s(24 M) ~ est_run_s(8 M) * 9.
#include "benchutil.h"
#include "loggergenerator.h"

#include "DataHandler/dataset.h"
#include "DataMiningTools/TemplateMatcher/fftengine.h"
#include "Motifs/motifinstance.h"
#include "Motifs/slidingmotifsearch.h"

#include <QLoggingCategory>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cmath>
#include <fftw3.h>
#include <memory>
#include <omp.h>
#include <vector>

namespace {

const int kWindow = 40;
const int kStep = 20;

struct MotifBenchFixture
{
    std::int64_t rows = -1;
    std::unique_ptr<DataSet> data;
    SlidingMotifSearch search;
};

MotifBenchFixture& Get(std::int64_t rows)
{
    static MotifBenchFixture fixture;
    if (fixture.rows != rows) {
        LoggerGenerator::Options options;
        options.rows = rows;
        std::vector<std::vector<double>> columns = LoggerGenerator::Columns(options, 1);
        auto* data = new DataSet();
        data->SetAttributeNames(new QStringList({QStringLiteral("Acc X")}));
        data->SetAttributeTypes(new QList<AttributeType>({Other}));
        data->SetAttributeCount(1);
        data->AdoptColumns(std::move(columns));
        fixture.data.reset(data);
        fixture.search.Prepare(data, kWindow);
        fixture.rows = rows;
    }
    return fixture;
}

double FullRunSeconds(double secondsPerSeed, std::int64_t rows)
{
    return secondsPerSeed * double((rows - kWindow) / kStep);
}

// The engine's run, with the step widened so that about `seeds` seeds are
// visited (the cost of a seed does not depend on the step).
void BM_MotifSearch(benchmark::State& state)
{
    QLoggingCategory::setFilterRules(QStringLiteral("*.debug=false"));
    const std::int64_t rows = state.range(0);
    const int threads = state.range(1) == 0 ? omp_get_num_procs() : int(state.range(1));
    MotifBenchFixture& fixture = Get(rows);
    const int seeds = 16 * threads;
    const int step = int((rows - kWindow) / seeds);
    omp_set_num_threads(threads);
    {
        // Plans are made once per process; keep that out of the timing.
        std::vector<MotifInstance*> warm;
        fixture.search.Run(int(rows), 0.8, nullptr, warm);
        for (MotifInstance* motif : warm)
            delete motif;
    }
    int visited = 0;
    std::size_t candidates = 0;
    double seconds = 0.0;
    for (auto _ : state) {
        std::vector<MotifInstance*> found;
        const auto start = std::chrono::steady_clock::now();
        fixture.search.Run(step, 0.8, nullptr, found);
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        visited += fixture.search.SeedCount(step);
        candidates = found.size();
        for (MotifInstance* motif : found)
            delete motif;
    }
    const double perSeed = seconds / visited;
    state.counters["ms/seed"] = perSeed * 1e3;
    state.counters["est_run_s"] = FullRunSeconds(perSeed, rows);
    state.counters["threads"] = threads;
    state.counters["candidates"] = double(candidates);
}

// The full-length form: per seed, template padded to N = n + w - 1, one
// forward and one backward transform of length N.
void BM_MotifSearchFullLength(benchmark::State& state)
{
    const std::int64_t rows = state.range(0);
    const int threads = state.range(1) == 0 ? omp_get_num_procs() : int(state.range(1));
    MotifBenchFixture& fixture = Get(rows);
    const int n = int(rows);
    const int h = kWindow / 2;
    const int m = 2 * h;
    const int length = n + kWindow - 1;
    const int bins = length / 2 + 1;
    omp_set_num_threads(threads);
    fftw_plan forward = FftEngine::ForwardPlan(length, threads);
    fftw_plan backward = FftEngine::BackwardPlan(length, threads);
    FftEngine::RealBuffer padded = FftEngine::AllocReal(std::size_t(length));
    FftEngine::RealBuffer pattern = FftEngine::AllocReal(std::size_t(length));
    FftEngine::RealBuffer result = FftEngine::AllocReal(std::size_t(length));
    FftEngine::ComplexBuffer series = FftEngine::AllocComplex(std::size_t(bins));
    FftEngine::ComplexBuffer spectrum = FftEngine::AllocComplex(std::size_t(bins));
    const std::vector<double>& centred = fixture.search.GetCentred();
    std::fill(padded.get(), padded.get() + kWindow - 1, 0.0);
    std::copy(centred.begin(), centred.end(), padded.get() + kWindow - 1);
    fftw_execute_dft_r2c(forward, padded.get(), series.get());
    const std::vector<double>& raw = centred; // the template's values only set the cost
    std::vector<float> score(std::size_t(n), 0.0f);
    const int seeds = 4;
    int visited = 0;
    double seconds = 0.0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        for (int k = 0; k < seeds; ++k) {
            const int c = h + k * int((n - kWindow) / seeds);
            std::copy(raw.begin() + (c - h), raw.begin() + (c - h + m), pattern.get());
            std::fill(pattern.get() + m, pattern.get() + length, 0.0);
            fftw_execute_dft_r2c(forward, pattern.get(), spectrum.get());
            for (int b = 0; b < bins; ++b) {
                const double re = series[b][0] * spectrum[b][0] + series[b][1] * spectrum[b][1];
                const double im = series[b][1] * spectrum[b][0] - series[b][0] * spectrum[b][1];
                spectrum[b][0] = re;
                spectrum[b][1] = im;
            }
            fftw_execute_dft_c2r(backward, spectrum.get(), result.get());
            for (int i = kWindow - 1; i < n; ++i)
                score[std::size_t(i - h)] = float(result[i] / length);
        }
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        visited += seeds;
        benchmark::DoNotOptimize(score.data());
    }
    const double perSeed = seconds / visited;
    state.counters["ms/seed"] = perSeed * 1e3;
    state.counters["est_run_s"] = FullRunSeconds(perSeed, rows);
    state.counters["threads"] = threads;
}

} // namespace

BENCHMARK(BM_MotifSearch)
    ->ArgsProduct({{1000000, 4000000, 8000000}, {1, 0}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->UseRealTime();
BENCHMARK(BM_MotifSearchFullLength)
    ->ArgsProduct({{1000000, 4000000, 8000000}, {1, 0}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->UseRealTime();

BENCHMARK_MAIN();
