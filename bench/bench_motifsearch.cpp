// The motif finder's sliding-window search (window 40) at 1 M rows (and 4 M,
// 8 M for the transform), on one core and on every core the process may use
// (pin it with taskset to choose: `taskset -c 0` and `taskset -c 0-5`).
//
//   BM_MotifSearchTransform   today's form, one overlap-save correlation per
//                             seed (the form the engine still picks for large
//                             steps); the cost per seed does not depend on the
//                             step, so a spread of seeds is timed;
//   BM_MotifSearch            the engine as a run picks it, for step 1 (every
//                             window a seed) and step 20, over a sample of
//                             whole blocks of seeds in the middle of the series;
//   BM_AllPairsReference      the floor to compare with: the exact all-pairs
//                             search of every window (each window's best
//                             Pearson match outside its own span, the matrix
//                             profile), by the same recurrence along diagonals,
//                             vectorised across neighbouring diagonals, over a
//                             sample of diagonals;
//   BM_MotifSearchFullLength  the first form: one full-length forward and
//                             backward transform per seed;
//   BM_MotifSearchBesideProfile  on one core, the engine's search and the
//                             all-pairs reference in each repetition, with
//                             each build of their vector loops (AVX-512,
//                             AVX2, plain x86-64), both timed in the thread's
//                             CPU time: x_profile, the search's estimated run
//                             over the reference's, is the figure to read on
//                             a busy machine (the search at step 1 should be
//                             within 1.5 times the reference).
//
// BM_MotifSearch and BM_MotifSearchBesideProfile also run with 0.1 % of the
// rows missing (NaN, scattered at random; range "missing": per thousand):
// the windows over them are left out, which should cost no more than twice
// the clean run.
//
// Counters: ms/seed (wall time per seed), est_run_s (that times the seeds of
// the full run at the case's step, plus once the run's preparation, setup_ms,
// which BM_MotifSearch times apart; the reference: its cells per second over
// all n^2 / 2 cells), threads, candidates and occurrences of the sample. The
// threshold is 0.8 as in the search's own tests of this data; at 0.8 the
// generated strides match almost everywhere (about 19 000 occurrences per
// seed), so a step-1 run over 1 M rows is mostly spent building its result:
// the threshold-0.95 cases show the search itself.
//
// Each case runs five times; take the `_min` lines (the machine may be busy).
#include "benchmain.h"
#include "benchutil.h"
#include "loggergenerator.h"

#include "DataHandler/dataset.h"
#include "DataMiningTools/TemplateMatcher/fftengine.h"
#include "Motifs/motifinstance.h"
#include "Motifs/slidingmotifsearch.h"

#include <QLoggingCategory>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cmath>
#include <cstring>
#include <fftw3.h>
#include <memory>
#include <omp.h>
#include <random>
#include <string>
#include <time.h>
#include <vector>

namespace {

const int kWindow = 40;
const int kStep = 20;
const int kRepetitions = 5;

struct MotifBenchFixture
{
    std::int64_t rows = -1;
    std::int64_t missing = -1;
    std::unique_ptr<DataSet> data;
    std::vector<double> values;
    SlidingMotifSearch search;
};

// Rows, and missing samples per thousand rows.
MotifBenchFixture& Get(std::int64_t rows, std::int64_t missingPerMille = 0)
{
    static MotifBenchFixture fixture;
    if (fixture.rows != rows || fixture.missing != missingPerMille) {
        LoggerGenerator::Options options;
        options.rows = rows;
        std::vector<std::vector<double>> columns = LoggerGenerator::Columns(options, 1);
        // The reference works on the clean values.
        fixture.values = columns[0];
        std::mt19937_64 random(29);
        std::uniform_int_distribution<std::int64_t> row(0, rows - 1);
        for (std::int64_t k = 0; k < rows * missingPerMille / 1000; ++k)
            columns[0][std::size_t(row(random))] = std::nan("");
        auto* data = new DataSet();
        data->SetAttributeNames(new QStringList({QStringLiteral("Acc X")}));
        data->SetAttributeTypes(new QList<AttributeType>({Other}));
        data->SetAttributeCount(1);
        data->AdoptColumns(std::move(columns));
        fixture.data.reset(data);
        fixture.search.Prepare(data, kWindow);
        fixture.rows = rows;
        fixture.missing = missingPerMille;
    }
    return fixture;
}

int Threads(std::int64_t argument)
{
    return argument == 0 ? omp_get_num_procs() : int(argument);
}

double Min(const std::vector<double>& v)
{
    return *std::min_element(v.begin(), v.end());
}

// The build of the vector loops a case asks for (range "kernel"): 0 AVX-512,
// 1 AVX2, 2 plain x86-64 (a build the processor lacks gives way to the next
// narrower one; the label names the one that ran).
SlidingMotifSearch::Kernel KernelOf(std::int64_t argument)
{
    using Kernel = SlidingMotifSearch::Kernel;
    return argument == 1 ? Kernel::Avx2 : argument == 2 ? Kernel::Plain : Kernel::Wide;
}

const char* KernelName(SlidingMotifSearch::Kernel kernel)
{
    using Kernel = SlidingMotifSearch::Kernel;
    return kernel == Kernel::Wide ? "AVX-512" : kernel == Kernel::Avx2 ? "AVX2" : "plain";
}

// CPU time of the calling thread, which a one-thread run keeps to itself:
// other work on a busy machine does not count.
double ThreadSeconds()
{
    timespec now;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) + 1e-9 * double(now.tv_nsec);
}

// Today's form: the engine's transform run, with the step widened so that
// about 16 seeds per thread are visited.
void BM_MotifSearchTransform(benchmark::State& state)
{
    QLoggingCategory::setFilterRules(QStringLiteral("*.debug=false"));
    const std::int64_t rows = state.range(0);
    const int threads = Threads(state.range(1));
    MotifBenchFixture& fixture = Get(rows);
    const int seeds = 16 * threads;
    const int step = int((rows - kWindow) / seeds);
    omp_set_num_threads(threads);
    fixture.search.SetMethod(SlidingMotifSearch::Method::Transform);
    fixture.search.SetSeedRange(0, -1);
    {
        // Plans are made once per process; keep that out of the timing.
        std::vector<MotifInstance*> warm;
        fixture.search.Run(int(rows), 0.8, nullptr, warm);
        qDeleteAll(warm);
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
        qDeleteAll(found);
    }
    fixture.search.SetMethod(SlidingMotifSearch::Method::Automatic);
    const double perSeed = seconds / visited;
    state.counters["ms/seed"] = perSeed * 1e3;
    state.counters["est_run_s"] = perSeed * double((rows - kWindow) / kStep);
    state.counters["threads"] = threads;
    state.counters["candidates"] = double(candidates);
}

// The engine as a run picks it (range 1: step, range 2: threads, range 3:
// threshold in thousandths, range 4: missing samples per thousand rows),
// over two blocks of seeds per thread from the middle of the series.
void BM_MotifSearch(benchmark::State& state)
{
    QLoggingCategory::setFilterRules(QStringLiteral("*.debug=false"));
    const std::int64_t rows = state.range(0);
    const int step = int(state.range(1));
    const int threads = Threads(state.range(2));
    const double threshold = state.range(3) / 1000.0;
    MotifBenchFixture& fixture = Get(rows, state.range(4));
    SlidingMotifSearch& search = fixture.search;
    omp_set_num_threads(threads);
    SlidingMotifSearch::SetKernel(SlidingMotifSearch::Kernel::Automatic);
    search.SetMethod(SlidingMotifSearch::Method::Automatic);
    const bool diagonal = search.ChooseMethod(step) == SlidingMotifSearch::Method::Diagonal;
    // Seeds per block of the diagonal form (1024 rows at this window).
    const int perBlock = diagonal ? std::max(1, 1024 / step) : 16;
    const int sample = perBlock * 2 * threads;
    const int all = search.SeedCount(step);
    const int sampleFirst = std::max(0, all / 2 - sample / 2);
    // A run's own preparation (the padded copies of the diagonal form) is
    // made once per run, not per seed: each timed run follows a run of no
    // seeds timed the same way, the difference gives the cost per seed and
    // the preparation counts once in the estimate of the whole run.
    int visited = 0;
    int runs = 0;
    std::size_t candidates = 0;
    std::size_t occurrences = 0;
    double seconds = 0.0;
    double setup = 0.0;
    for (auto _ : state) {
        std::vector<MotifInstance*> found;
        search.SetSeedRange(sampleFirst, 0);
        auto start = std::chrono::steady_clock::now();
        search.Run(step, threshold, nullptr, found);
        setup += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        search.SetSeedRange(sampleFirst, sample);
        start = std::chrono::steady_clock::now();
        search.Run(step, threshold, nullptr, found);
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        visited += sample;
        ++runs;
        candidates = found.size();
        occurrences = 0;
        for (const MotifInstance* motif : found)
            occurrences += std::size_t(motif->GetInstanceCount());
        qDeleteAll(found);
    }
    search.SetSeedRange(0, -1);
    setup /= runs;
    const double perSeed = std::max(0.0, seconds - setup * runs) / visited;
    state.SetLabel(diagonal ? std::string("diagonal, ") + KernelName(SlidingMotifSearch::GetKernel()) : "transform");
    state.counters["ms/seed"] = perSeed * 1e3;
    state.counters["setup_ms"] = setup * 1e3;
    state.counters["est_run_s"] = setup + perSeed * all;
    state.counters["threads"] = threads;
    state.counters["candidates"] = double(candidates);
    state.counters["occurrences"] = double(occurrences);
    state.counters["left_out"] = search.GetLeftOutWindows();
}

// The exact all-pairs reference: for every window of m = 40 rows its best
// Pearson correlation with any window that does not overlap it (and the best
// pair overall), by the covariance recurrence along diagonals (each cell
// from its upper-left neighbour), kLanes neighbouring diagonals side by side.
#if defined(__GNUC__) && !defined(__clang__) && defined(__x86_64__)
#define BENCH_X86_BUILDS 1
#endif

struct Profile
{
    std::vector<double> df, dg, inv;
    int windows = 0;
};

Profile MakeProfile(const std::vector<double>& x, int m)
{
    Profile p;
    const int n = int(x.size());
    p.windows = n - m + 1;
    std::vector<double> mean(std::size_t(p.windows));
    p.inv.resize(std::size_t(p.windows));
    for (int i = 0; i < p.windows; ++i) {
        double sum = 0.0, squares = 0.0;
        for (int k = 0; k < m; ++k)
            sum += x[std::size_t(i + k)];
        const double mu = sum / m;
        for (int k = 0; k < m; ++k)
            squares += (x[std::size_t(i + k)] - mu) * (x[std::size_t(i + k)] - mu);
        mean[std::size_t(i)] = mu;
        p.inv[std::size_t(i)] = squares > 0.0 ? 1.0 / std::sqrt(squares) : 0.0;
    }
    // Covariance of windows i and j from that of i - 1 and j - 1:
    // cov += df[i] * dg[j] + df[j] * dg[i].
    p.df.assign(std::size_t(p.windows), 0.0);
    p.dg.assign(std::size_t(p.windows), 0.0);
    for (int i = 1; i < p.windows; ++i) {
        p.df[std::size_t(i)] = (x[std::size_t(i + m - 1)] - x[std::size_t(i - 1)]) / 2.0;
        p.dg[std::size_t(i)] =
            (x[std::size_t(i + m - 1)] - mean[std::size_t(i)]) + (x[std::size_t(i - 1)] - mean[std::size_t(i - 1)]);
    }
    return p;
}

const int kLanes = 256;
const int kWidth = 8;

// One row of a block of diagonals: covariances one row on (unless the
// first row), correlations, the columns' best and the row's best (eight
// running maxima, then the largest of them).
//
// The row is compiled once for each build the search has (AVX-512, AVX2,
// any x86-64), from the same text, the eight running maxima held in vectors
// of the build's own width (one of eight lanes, two of four, four of two):
// a vector wider than the processor's is taken apart lane by lane. The
// correlations are read as whole aligned vectors: a memcpy into a vector is
// copied in 16-byte pieces for AVX2, and the wide load that follows waits
// for them (a store that cannot be forwarded, every eight lanes).
using ProfileRowFunction = double (*)(double*, double*, const double*, const double*, const double*, double, double,
                                      double, bool);
#define BENCH_PROFILE_ROW(name, attributes, width)                                                                     \
    attributes double name(double* __restrict cov, double* __restrict bestj, const double* __restrict dfj,           \
                           const double* __restrict dgj, const double* __restrict invj, double dfi, double dgi,       \
                           double invi, bool step)                                                                    \
    {                                                                                                                  \
        typedef double Maxima __attribute__((vector_size(8 * (width))));                                               \
        constexpr int vectors = kWidth / (width);                                                                      \
        alignas(64) double c[kLanes];                                                                                  \
        if (step)                                                                                                      \
            for (int l = 0; l < kLanes; ++l)                                                                           \
                cov[l] = cov[l] + dfi * dgj[l] + dfj[l] * dgi;                                                         \
        for (int l = 0; l < kLanes; ++l)                                                                               \
            c[l] = cov[l] * invi * invj[l];                                                                            \
        for (int l = 0; l < kLanes; ++l)                                                                               \
            bestj[l] = bestj[l] < c[l] ? c[l] : bestj[l];                                                              \
        Maxima row[vectors];                                                                                           \
        for (int k = 0; k < vectors; ++k)                                                                              \
            row[k] = *reinterpret_cast<const Maxima*>(c + k * (width));                                                \
        for (int l0 = kWidth; l0 < kLanes; l0 += kWidth) {                                                             \
            for (int k = 0; k < vectors; ++k) {                                                                        \
                const Maxima v = *reinterpret_cast<const Maxima*>(c + l0 + k * (width));                               \
                row[k] = row[k] < v ? v : row[k];                                                                      \
            }                                                                                                          \
        }                                                                                                              \
        double r = row[0][0];                                                                                          \
        for (int k = 0; k < vectors; ++k)                                                                              \
            for (int j = 0; j < (width); ++j)                                                                          \
                r = r < row[k][j] ? row[k][j] : r;                                                                     \
        return r;                                                                                                      \
    }
BENCH_PROFILE_ROW(ProfileRowPlain, , 2)
#ifdef BENCH_X86_BUILDS
BENCH_PROFILE_ROW(ProfileRowAvx2, __attribute__((target("avx2"))), 4)
BENCH_PROFILE_ROW(ProfileRowWide, __attribute__((target("arch=x86-64-v4"))), 8)
#endif

// The reference's build for the search's build that runs.
ProfileRowFunction ProfileRowFor(SlidingMotifSearch::Kernel kernel)
{
#ifdef BENCH_X86_BUILDS
    if (kernel == SlidingMotifSearch::Kernel::Wide)
        return ProfileRowWide;
    if (kernel == SlidingMotifSearch::Kernel::Avx2)
        return ProfileRowAvx2;
#else
    (void)kernel;
#endif
    return ProfileRowPlain;
}

// Diagonals d0 .. d0 + kLanes - 1 (window i against window i + d), rows i
// while every lane's window exists; the first row's covariances are summed
// directly. best[] takes each window's best correlation from both sides.
double ProfileDiagonals(const Profile& p, const std::vector<double>& x, int m, int d0, double* best,
                        ProfileRowFunction row)
{
    double cov[kLanes];
    double mean0 = 0.0;
    for (int k = 0; k < m; ++k)
        mean0 += x[std::size_t(k)];
    mean0 /= m;
    for (int l = 0; l < kLanes; ++l) {
        const double* y = x.data() + d0 + l;
        double meanj = 0.0;
        for (int k = 0; k < m; ++k)
            meanj += y[k];
        meanj /= m;
        double s = 0.0;
        for (int k = 0; k < m; ++k)
            s += (x[std::size_t(k)] - mean0) * (y[k] - meanj);
        cov[l] = s;
    }
    const int rows = p.windows - d0 - kLanes + 1;
    double top = -2.0;
    for (int i = 0; i < rows; ++i) {
        const double r =
            row(cov, best + i + d0, p.df.data() + i + d0, p.dg.data() + i + d0, p.inv.data() + i + d0,
                       p.df[std::size_t(i)], p.dg[std::size_t(i)], p.inv[std::size_t(i)], i > 0);
        best[i] = best[i] < r ? r : best[i];
        top = top < r ? r : top;
    }
    return top;
}

// Range 1: threads, range 2: the build (see KernelOf).
void BM_AllPairsReference(benchmark::State& state)
{
    const std::int64_t rows = state.range(0);
    const int threads = Threads(state.range(1));
    SlidingMotifSearch::SetKernel(KernelOf(state.range(2)));
    const ProfileRowFunction row = ProfileRowFor(SlidingMotifSearch::GetKernel());
    state.SetLabel(KernelName(SlidingMotifSearch::GetKernel()));
    SlidingMotifSearch::SetKernel(SlidingMotifSearch::Kernel::Automatic);
    MotifBenchFixture& fixture = Get(rows);
    const int m = 2 * (kWindow / 2);
    const Profile profile = MakeProfile(fixture.values, m);
    // A sample of diagonal blocks spread over all lags beyond the own span.
    const int blocks = 4 * threads;
    std::vector<std::vector<double>> best(std::size_t(threads), std::vector<double>(std::size_t(profile.windows)));
    double cells = 0.0;
    double seconds = 0.0;
    double top = -2.0;
    for (auto _ : state) {
        for (auto& b : best)
            std::fill(b.begin(), b.end(), -2.0);
        const auto start = std::chrono::steady_clock::now();
        double sampled = 0.0;
#pragma omp parallel for schedule(dynamic, 1) num_threads(threads) reduction(+ : sampled) reduction(max : top)
        for (int b = 0; b < blocks; ++b) {
            const int d0 = m + int((double(b) + 0.5) / blocks * (profile.windows - m - kLanes));
            top = std::max(
                top, ProfileDiagonals(profile, fixture.values, m, d0, best[std::size_t(omp_get_thread_num())].data(),
                                      row));
            sampled += double(profile.windows - d0 - kLanes + 1) * kLanes;
        }
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        cells += sampled;
    }
    const double all = double(profile.windows - m) * double(profile.windows - m) / 2.0;
    state.counters["ns/cell"] = seconds / cells * 1e9 * threads;
    state.counters["est_run_s"] = seconds / cells * all;
    state.counters["threads"] = threads;
    state.counters["best_sampled"] = top;
}

// The full-length form: per seed, template padded to N = n + w - 1, one
// forward and one backward transform of length N.
void BM_MotifSearchFullLength(benchmark::State& state)
{
    const std::int64_t rows = state.range(0);
    const int threads = Threads(state.range(1));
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
    const std::vector<double>& centred = fixture.search.GetSeries();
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
    state.counters["est_run_s"] = perSeed * double((rows - kWindow) / kStep);
    state.counters["threads"] = threads;
}

// One core: the search (range 1: step, range 2: threshold in thousandths,
// range 3: the build, range 4: missing samples per thousand rows) over two
// blocks of seeds from the middle of the series, and the reference of the
// same build over four blocks of diagonals spread over all lags, in each
// repetition; both timed in the thread's CPU time.
void BM_MotifSearchBesideProfile(benchmark::State& state)
{
    QLoggingCategory::setFilterRules(QStringLiteral("*.debug=false"));
    const std::int64_t rows = state.range(0);
    const int step = int(state.range(1));
    const double threshold = state.range(2) / 1000.0;
    MotifBenchFixture& fixture = Get(rows, state.range(4));
    SlidingMotifSearch& search = fixture.search;
    omp_set_num_threads(1);
    SlidingMotifSearch::SetKernel(KernelOf(state.range(3)));
    const SlidingMotifSearch::Kernel kernel = SlidingMotifSearch::GetKernel();
    search.SetMethod(SlidingMotifSearch::Method::Diagonal);
    const int perBlock = std::max(1, 1024 / step);
    const int sample = perBlock * 2;
    const int all = search.SeedCount(step);
    const int sampleFirst = std::max(0, all / 2 - sample / 2);

    const int m = 2 * (kWindow / 2);
    const Profile profile = MakeProfile(fixture.values, m);
    const ProfileRowFunction row = ProfileRowFor(kernel);
    std::vector<double> best(std::size_t(profile.windows));
    const int blocks = 4;

    double setup = 0.0;
    double seconds = 0.0;
    double profileSeconds = 0.0;
    double cells = 0.0;
    int runs = 0;
    std::size_t occurrences = 0;
    for (auto _ : state) {
        std::vector<MotifInstance*> found;
        search.SetSeedRange(sampleFirst, 0);
        double start = ThreadSeconds();
        search.Run(step, threshold, nullptr, found);
        setup += ThreadSeconds() - start;
        search.SetSeedRange(sampleFirst, sample);
        start = ThreadSeconds();
        search.Run(step, threshold, nullptr, found);
        seconds += ThreadSeconds() - start;
        occurrences = 0;
        for (const MotifInstance* motif : found)
            occurrences += std::size_t(motif->GetInstanceCount());
        qDeleteAll(found);

        std::fill(best.begin(), best.end(), -2.0);
        start = ThreadSeconds();
        double top = -2.0;
        for (int b = 0; b < blocks; ++b) {
            const int d0 = m + int((double(b) + 0.5) / blocks * (profile.windows - m - kLanes));
            top = std::max(top, ProfileDiagonals(profile, fixture.values, m, d0, best.data(), row));
            cells += double(profile.windows - d0 - kLanes + 1) * kLanes;
        }
        profileSeconds += ThreadSeconds() - start;
        benchmark::DoNotOptimize(top);
        ++runs;
    }
    search.SetSeedRange(0, -1);
    search.SetMethod(SlidingMotifSearch::Method::Automatic);
    SlidingMotifSearch::SetKernel(SlidingMotifSearch::Kernel::Automatic);
    setup /= runs;
    const double perSeed = std::max(0.0, seconds - setup * runs) / (double(sample) * runs);
    const double searchRun = setup + perSeed * all;
    const double profileRun = profileSeconds / cells * double(profile.windows - m) * double(profile.windows - m) / 2.0;
    state.SetLabel(KernelName(kernel));
    state.counters["est_run_s"] = searchRun;
    state.counters["profile_est_run_s"] = profileRun;
    state.counters["x_profile"] = searchRun / profileRun;
    state.counters["occurrences"] = double(occurrences);
    state.counters["left_out"] = search.GetLeftOutWindows();
}

void Common(benchmark::internal::Benchmark* b)
{
    b->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(kRepetitions)->UseRealTime();
    b->ComputeStatistics("min", [](const std::vector<double>& v) { return Min(v); });
    b->ReportAggregatesOnly(true);
}

} // namespace

BENCHMARK(BM_MotifSearchTransform)->ArgsProduct({{1000000, 4000000, 8000000}, {1, 0}})->Apply(Common);
BENCHMARK(BM_MotifSearch)->ArgsProduct({{1000000}, {1, 20}, {1, 0}, {800, 950}, {0}})->Apply(Common);
BENCHMARK(BM_MotifSearch)->ArgsProduct({{1000000}, {1, 20}, {1}, {950}, {1}})->Apply(Common);
BENCHMARK(BM_AllPairsReference)->ArgsProduct({{1000000}, {1}, {0, 1, 2}})->Apply(Common);
BENCHMARK(BM_AllPairsReference)->ArgsProduct({{1000000}, {0}, {0}})->Apply(Common);
BENCHMARK(BM_MotifSearchBesideProfile)->ArgsProduct({{1000000}, {1, 20}, {800, 950}, {0, 1, 2}, {0}})->Apply(Common);
BENCHMARK(BM_MotifSearchBesideProfile)->ArgsProduct({{1000000}, {1, 20}, {950}, {0, 1}, {1}})->Apply(Common);
BENCHMARK(BM_MotifSearchFullLength)->ArgsProduct({{1000000, 4000000, 8000000}, {1, 0}})->Apply(Common);

KELVORA_BENCHMARK_MAIN();
