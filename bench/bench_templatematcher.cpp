// Template search at 1 M and 24 M rows: 30 templates of 33 to 400 values over
// 10 attributes (3 template collections of 10), both algorithms, against the
// same search done with one full-length transform per template, as the
// matcher was first described (plans made on every call, six arrays of
// n + m - 1 values, running sums in single precision).
//
// The search runs once more with 0.1 % of every attribute's rows missing
// (NaN, scattered), the data a logger with gaps gives: missing samples go
// into the transforms as 0 and the windows that hold one lose their scores.
//
// Run with OMP_NUM_THREADS=1 for one core; without it every core is used.
// Counters: ms/template (wall time per template), MB_peak (peak resident
// memory beyond the data set during the search, result matrix included),
// MB_matrix (the result matrix alone), rows/s.
#include "Common/runtimesettings.h"
#include "benchutil.h"
#include "loggergenerator.h"

#include "DataHandler/dataset.h"
#include "DataMiningTools/TemplateMatcher/Data/patternsdataobject.h"
#include "DataMiningTools/TemplateMatcher/Data/signaltemplatecollectiondataobject.h"
#include "DataMiningTools/TemplateMatcher/Data/signaltemplatedataobject.h"
#include "DataMiningTools/TemplateMatcher/fftcorrelator.h"
#include "DataMiningTools/TemplateMatcher/fftengine.h"
#include "DataMiningTools/TemplateMatcher/templatematcher.h"

#include <QDir>
#include <QLoggingCategory>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <fftw3.h>
#include <omp.h>
#include <random>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <malloc.h>
#include <memory>
#include <vector>

namespace {

// TemplateLength spreads its lengths over indices 0 to 29, which is kAttributes * kCollections -
// 1. Changing either constant means changing the 29.0 there too, or the longest template is no
// longer 400.
const int kAttributes = 10;
const int kCollections = 3;

// The input that the benchmarks share through Get. It outlives a single benchmark, so whoever
// changes the data must put it back before returning.
struct Fixture
{
    std::unique_ptr<DataSet> data;
    std::unique_ptr<PatternsDataObject> pattern;
    // The rows made missing, with the values they held, per attribute.
    std::vector<std::vector<std::pair<int, double>>> missing;
};

int TemplateLength(int index) // 0 .. 29 -> 33 .. 400
{
    // Evenly spaced and rounded: index 0 gives 33, index 10 gives 33 + 127 = 160 and index 29
    // gives 33 + 367 = 400.
    return 33 + static_cast<int>(std::lround(index * 367.0 / 29.0));
}

// Keeps one fixture and rebuilds it only when the row count changes, so benchmarks that follow
// each other with the same count pay for the data once. The reference stays valid, but a call with
// another count replaces what it refers to.
Fixture& Get(std::int64_t rows)
{
    static std::int64_t builtRows = -1;
    static Fixture fixture;
    if (builtRows != rows) {
        // The old data set goes before the new columns are generated. At 24 M rows the values
        // alone take 24 000 000 * 10 * 8 bytes = 1.92 GB, and two such sets would otherwise exist
        // at once.
        fixture.data.reset();
        LoggerGenerator::Options options;
        options.rows = rows;
        std::vector<std::vector<double>> columns = LoggerGenerator::Columns(options, kAttributes);
        auto* data = new DataSet();
        auto* names = new QStringList();
        auto* types = new QList<AttributeType>();
        for (int c = 0; c < kAttributes; ++c) {
            names->append(QStringLiteral("Col_%1").arg(c));
            types->append(Other);
        }
        data->SetAttributeNames(names);
        data->SetAttributeTypes(types);
        data->SetAttributeCount(kAttributes);
        data->AdoptColumns(std::move(columns));
        fixture.data.reset(data);

        // Templates cut out of the data itself, as the template dialog does.
        fixture.pattern = std::make_unique<PatternsDataObject>();
        for (int r = 0; r < kCollections; ++r) {
            auto* collection = new SignalTemplateCollectionDataObject();
            collection->SetFrequencyFactor(r + 1);
            for (int a = 0; a < kAttributes; ++a) {
                const int m = TemplateLength(r * kAttributes + a);
                // The three collections start at the same row for a given attribute and differ in
                // length only. The last template ends at rows / 3 + 9399, so the data must have
                // about 14 100 rows or more for the reads to stay inside.
                const int start = static_cast<int>(rows / 3) + 1000 * a;
                auto* values = new double[static_cast<size_t>(m)];
                for (int j = 0; j < m; ++j)
                    values[j] = data->GetValue(start + j, a);
                auto* signal = new SignalTemplateDataObject();
                signal->SetData(values, m);
                signal->SetAttributeName(names->at(a));
                // The mean and deviation have to be stored here, because LiteralTemplate reads
                // them from the signal when it normalises.
                signal->ComputeMean();
                signal->ComputeStandardDeviation();
                collection->AddSignal(signal);
            }
            fixture.pattern->AddSignalCollection(collection);
        }
        builtRows = rows;
    }
    return fixture;
}

// Makes `perMille` thousandths of every attribute's rows missing (0: puts
// back the values of the last call), at rows that are the same every run.
void SetMissing(Fixture& f, int perMille)
{
    // Undoes the previous call first, so the share of missing rows does not add up from call to
    // call. On a new fixture the list is empty and the loop does nothing.
    DataSet* data = f.data.get();
    for (int a = 0; a < int(f.missing.size()); ++a)
        for (const auto& saved : f.missing[size_t(a)])
            data->GetItem(saved.first)->SetValue(a, saved.second);
    f.missing.assign(size_t(kAttributes), {});
    if (perMille <= 0)
        return;
    const int rows = data->GetItemCount();
    std::mt19937 random(7);
    std::uniform_int_distribution<int> row(0, rows - 1);
    // Rows are drawn with replacement: 24 M rows at 1 per mille make 24 000 draws per attribute,
    // and a few may hit the same row. The product is formed in 64 bits, as it could pass the range
    // of int for larger shares.
    for (int a = 0; a < kAttributes; ++a)
        for (std::int64_t k = 0; k < std::int64_t(rows) * perMille / 1000; ++k) {
            const int r = row(random);
            // The value is saved before it is overwritten. If row 5 holds 1.5 and is drawn twice,
            // the list gets (5, 1.5) and then (5, NaN); read backwards, the NaN is written first
            // and 1.5 last.
            f.missing[size_t(a)].emplace_back(r, data->GetValue(r, a));
            data->GetItem(r)->SetValue(a, std::nan(""));
        }
    // Put back in the reverse order, so a row drawn twice gets its value.
    for (auto& list : f.missing)
        std::reverse(list.begin(), list.end());
}

// Joins the attribute names stored in the templates to column indices. The names must be spelled
// as in Get: LiteralSearch looks them up with a default of 0, so an unknown name would quietly
// select column 0.
QHash<QString, int> AttributeMap()
{
    QHash<QString, int> map;
    for (int a = 0; a < kAttributes; ++a)
        map.insert(QStringLiteral("Col_%1").arg(a), a);
    return map;
}

// ---- The full-length way -------------------------------------------------

void LiteralConvolveFast(const double* data, int n, const double* filter, int m, float* out)
{
    // Applies to plans made after this call, so it stands before the three plans. The function
    // then correlates the filter with every full window of the data through one transform over the
    // whole length.
    fftw_plan_with_nthreads(omp_get_max_threads());
    // The m - 1 extra values keep the circular product from wrapping data from one end onto the
    // other. A real transform of this length has length / 2 + 1 distinct bins.
    const int length = n + m - 1;
    const int bins = length / 2 + 1;
    double* a = fftw_alloc_real(static_cast<size_t>(length));
    double* b = fftw_alloc_real(static_cast<size_t>(length));
    double* c = fftw_alloc_real(static_cast<size_t>(length));
    fftw_complex* fa = fftw_alloc_complex(static_cast<size_t>(bins));
    fftw_complex* fb = fftw_alloc_complex(static_cast<size_t>(bins));
    fftw_complex* fc = fftw_alloc_complex(static_cast<size_t>(bins));
    fftw_plan pa = fftw_plan_dft_r2c_1d(length, a, fa, FFTW_ESTIMATE);
    fftw_plan pb = fftw_plan_dft_r2c_1d(length, b, fb, FFTW_ESTIMATE);
    fftw_plan pc = fftw_plan_dft_c2r_1d(length, fc, c, FFTW_ESTIMATE);
    // The arrays are filled after planning, an order that also holds for FFTW's measuring flags,
    // which overwrite the arrays. The data sits behind m - 1 zeros, so c[i] ends up as the window
    // that ends at data row i.
    std::fill(a, a + m - 1, 0.0);
    std::copy(data, data + n, a + m - 1);
    std::copy(filter, filter + m, b);
    std::fill(b + m, b + length, 0.0);
    fftw_execute(pa);
    fftw_execute(pb);
    for (int k = 0; k < bins; ++k) {
        // This is fa times the complex conjugate of fb. The conjugate makes it a correlation; a
        // plain product would slide the filter reversed.
        fc[k][0] = fa[k][0] * fb[k][0] + fa[k][1] * fb[k][1];
        fc[k][1] = fa[k][1] * fb[k][0] - fa[k][0] * fb[k][1];
    }
    fftw_execute(pc);
    // FFTW does not normalise, so a forward and a backward transform together multiply the values
    // by the length.
    const double scale = 1.0 / length;
    for (int i = 0; i < length; ++i)
        c[i] *= scale;
    // Only full windows are written, each at its centre: for m = 33 the first is i = 32, covering
    // rows 0 to 32, and goes to row 16. The first (m - 1) / 2 and last m / 2 entries of out are
    // left alone, so the caller must have set them.
    for (int i = m - 1; i < n; ++i)
        out[i - m / 2] = static_cast<float>(c[i]);
    fftw_destroy_plan(pa);
    fftw_destroy_plan(pb);
    fftw_destroy_plan(pc);
    fftw_free(a);
    fftw_free(b);
    fftw_free(c);
    fftw_free(fa);
    fftw_free(fb);
    fftw_free(fc);
}

// Running statistics with single-precision sums, one pass each.
double* LiteralRunningMean(DataSet* data, int attribute, int n, int w)
{
    // Zeroed, so rows without a full window keep a mean of 0. The caller frees the array with
    // delete[].
    double* out = new double[static_cast<size_t>(n)]();
    const int h = (w - 1) / 2;
    float sum = 0.0f;
    // The first window is summed without a check on the row count, so the data must have at least
    // w rows.
    for (int r = 0; r < w; ++r)
        sum = static_cast<float>(sum + data->GetItem(r)->GetValue(attribute));
    // The window of centre k covers rows k - h to k - h + w - 1. For w = 4, h is 1: k = 1 covers
    // rows 0 to 3, and k = 2 drops row 0 and adds row 4. The last k reaches exactly row n - 1. A
    // NaN that enters the sum would stay in it for the rest of the pass.
    for (int k = h; k < n - w / 2; ++k) {
        if (k != h) {
            sum = static_cast<float>(sum - data->GetItem(k - h - 1)->GetValue(attribute));
            sum = static_cast<float>(sum + data->GetItem(k - h + w - 1)->GetValue(attribute));
        }
        out[k] = sum / static_cast<float>(w);
    }
    return out;
}

double* LiteralRunningRms(const double* d, int n, int w)
{
    // Slides the same windows as LiteralRunningMean but sums squares. No mean is taken off here:
    // the caller passes values that already had theirs removed, so the result serves as the local
    // deviation. The caller frees the array.
    double* out = new double[static_cast<size_t>(n)]();
    const int h = (w - 1) / 2;
    float sum = 0.0f;
    for (int i = 0; i < w; ++i)
        sum = static_cast<float>(sum + d[i] * d[i]);
    for (int k = h; k < n - w / 2; ++k) {
        if (k != h) {
            sum = static_cast<float>(sum - d[k - h - 1] * d[k - h - 1]);
            sum = static_cast<float>(sum + d[k - h + w - 1] * d[k - h + w - 1]);
        }
        out[k] = std::sqrt(sum / static_cast<float>(w));
    }
    return out;
}

// Writes the scores of one template: algorithm 0 correlates the raw values, any other value
// removes the means and divides by the deviations. The scores array needs one entry per data row
// and must come in zeroed, since the rows at both ends are not written.
void LiteralTemplate(DataSet* data, SignalTemplateDataObject* signal, int attribute, int algorithm, float* scores)
{
    const int n = data->GetItemCount();
    const int m = signal->GetSignalLength();
    double* x = new double[static_cast<size_t>(n)];
    if (algorithm == 0) {
        for (int i = 0; i < n; ++i)
            x[i] = data->GetItem(i)->GetValue(attribute);
        LiteralConvolveFast(x, n, signal->GetData(), m, scores);
    } else {
        const float mu = static_cast<float>(signal->GetMean());
        const float sigma = static_cast<float>(signal->GetStandardDeviation());
        double* mean = LiteralRunningMean(data, attribute, n, m);
        // Each value loses the mean of the window centred on it, not that of each window it takes
        // part in. One transform can then serve all windows. Rows at the ends have a mean of 0
        // here and keep their raw values.
        for (int i = 0; i < n; ++i)
            x[i] = data->GetItem(i)->GetValue(attribute) - mean[i];
        // Works on a copy, because the signal belongs to the shared fixture and is used again by
        // later runs.
        std::vector<double> u(signal->GetData(), signal->GetData() + m);
        for (double& v : u)
            v -= mu;
        double* rms = LiteralRunningRms(x, n, m);
        LiteralConvolveFast(x, n, u.data(), m, scores);
        // The same rows that LiteralConvolveFast fills: (m - 1) / 2 up to, but not including, n -
        // m / 2.
        for (int k = (m - 1) / 2; k < n - m / 2; ++k) {
            // A flat window or a flat template makes the product 0. Dividing by 1 instead avoids 0
            // / 0, and the score is then just the sum divided by m.
            float q = static_cast<float>(static_cast<double>(sigma) * rms[k]);
            if (q == 0.0f)
                q = 1.0f;
            scores[k] = scores[k] / q / static_cast<float>(m);
        }
        delete[] mean;
        delete[] rms;
    }
    delete[] x;
}

// Returns one row of n scores per collection, each the average over the collection's templates.
// The arrays belong to the caller, who hands them to TemplateMatcher::FreeResults.
float** LiteralSearch(DataSet* data, PatternsDataObject* pattern, int algorithm)
{
    const int n = data->GetItemCount();
    const QHash<QString, int> map = AttributeMap();
    float** results = new float*[static_cast<size_t>(pattern->GetSignalCollectionCount())];
    for (int r = 0; r < pattern->GetSignalCollectionCount(); ++r) {
        SignalTemplateCollectionDataObject* collection = pattern->GetSignalCollection(r);
        results[r] = new float[static_cast<size_t>(n)]();
        for (int i = 0; i < collection->GetSignalCount(); ++i) {
            SignalTemplateDataObject* signal = collection->GetSignalAt(i);
            float* scores = new float[static_cast<size_t>(n)]();
            LiteralTemplate(data, signal, map.value(signal->GetAttributeName()), algorithm, scores);
            // Negative scores count as 0, so a template that runs against the data does not cancel
            // one that fits: 0.8 and -0.4 average to 0.4, not 0.2.
            for (int c = 0; c < n; ++c)
                results[r][c] += std::max(0.0f, scores[c]);
            delete[] scores;
        }
        for (int c = 0; c < n; ++c)
            results[r][c] /= static_cast<float>(collection->GetSignalCount());
    }
    return results;
}

// ---- Benchmarks ------------------------------------------------------------

void Report(benchmark::State& state, std::int64_t rows, int templates, double seconds, std::size_t peakBytes)
{
    // Uses the seconds the caller summed around the search alone: 3 s in one iteration over 30
    // templates gives 100 ms. The rate below divides by the benchmark's own time instead, which
    // also holds the normalising and freeing inside the loop.
    state.counters["ms/template"] = 1000.0 * seconds / (double(templates) * double(state.iterations()));
    state.counters["rows/s"] = benchmark::Counter(double(rows) * state.iterations(), benchmark::Counter::kIsRate);
    state.counters["MB_peak"] = double(peakBytes) / (1024.0 * 1024.0);
    // One float per row and collection: 24 M rows * 3 * 4 bytes are about 275 MB.
    state.counters["MB_matrix"] = double(rows) * kCollections * sizeof(float) / (1024.0 * 1024.0);
    state.counters["threads"] = omp_get_max_threads();
}

// Memory that the allocator keeps after a free would hide a later peak:
// hand it back first, then take the resident size and restart the peak.
std::size_t StartMeasure()
{
    malloc_trim(0);
    const std::size_t before = BenchUtil::CurrentRss();
    BenchUtil::ResetPeakRss();
    return before;
}

double Seconds(std::chrono::steady_clock::time_point since)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

void BM_Search(benchmark::State& state)
{
    const std::int64_t rows = state.range(0);
    const int algorithm = static_cast<int>(state.range(1));
    Fixture& f = Get(rows);
    // Comes before the loop, so that neither the restoring nor the drawing of rows is timed. The
    // indices of state.range follow the order of the lists in ArgsProduct.
    SetMissing(f, static_cast<int>(state.range(2)));
    const QHash<QString, int> map = AttributeMap();
    std::size_t peak = 0;
    double seconds = 0.0;
    for (auto _ : state) {
        const std::size_t before = StartMeasure();
        const auto start = std::chrono::steady_clock::now();
        // Built after the clock starts, so the matcher's set-up counts as part of the search.
        TemplateMatcher matcher(f.data.get(), f.pattern.get(), 0, algorithm);
        if (!matcher.Convolve(map)) {
            state.SkipWithError(qPrintable(matcher.GetError()));
            break;
        }
        // Time and peak are both taken before the results are normalised, so they cover the search
        // only.
        seconds += Seconds(start);
        peak = std::max(peak, BenchUtil::PeakRss() - before);
        float** results = matcher.GetResults();
        // Algorithm 0 gives raw sums of products whose size depends on the data, so only these are
        // normalised. LiteralSearch results get the same step.
        if (algorithm == 0) {
            float lo = 0, hi = 0;
            TemplateMatcher::NormalizeResults(results, kCollections, static_cast<int>(rows), &lo, &hi);
        }
        benchmark::DoNotOptimize(results[0][rows / 2]);
        TemplateMatcher::FreeResults(results, kCollections);
    }
    // Also reached after the break above. The fixture is shared, and a list left over would leave
    // gaps for the next benchmark or, after a rebuild, write old values into new data.
    SetMissing(f, 0);
    Report(state, rows, kCollections * kAttributes, seconds, peak);
}

void BM_LiteralSearch(benchmark::State& state)
{
    const std::int64_t rows = state.range(0);
    const int algorithm = static_cast<int>(state.range(1));
    // Needs data without gaps: a single NaN would spread through the full-length transform to
    // every score. BM_Search puts its values back before it returns, so the fixture is complete
    // here.
    Fixture& f = Get(rows);
    std::size_t peak = 0;
    double seconds = 0.0;
    for (auto _ : state) {
        const std::size_t before = StartMeasure();
        const auto start = std::chrono::steady_clock::now();
        float** results = LiteralSearch(f.data.get(), f.pattern.get(), algorithm);
        seconds += Seconds(start);
        peak = std::max(peak, BenchUtil::PeakRss() - before);
        if (algorithm == 0) {
            float lo = 0, hi = 0;
            TemplateMatcher::NormalizeResults(results, kCollections, static_cast<int>(rows), &lo, &hi);
        }
        benchmark::DoNotOptimize(results[0][rows / 2]);
        TemplateMatcher::FreeResults(results, kCollections);
    }
    Report(state, rows, kCollections * kAttributes, seconds, peak);
}

// One template of length m over one attribute of 1 M rows.
void BM_OneTemplate(benchmark::State& state)
{
    const int m = static_cast<int>(state.range(0));
    const int algorithm = static_cast<int>(state.range(1));
    Fixture& f = Get(1000000);
    const int n = f.data->GetItemCount();
    auto pattern = std::make_unique<PatternsDataObject>();
    auto* collection = new SignalTemplateCollectionDataObject();
    auto* values = new double[static_cast<size_t>(m)];
    for (int j = 0; j < m; ++j)
        values[j] = f.data->GetValue(n / 2 + j, 2);
    auto* signal = new SignalTemplateDataObject();
    signal->SetData(values, m);
    signal->SetAttributeName(QStringLiteral("Col_2"));
    signal->ComputeMean();
    signal->ComputeStandardDeviation();
    collection->AddSignal(signal);
    pattern->AddSignalCollection(collection);
    const QHash<QString, int> map = AttributeMap();
    for (auto _ : state) {
        TemplateMatcher matcher(f.data.get(), pattern.get(), 0, algorithm);
        matcher.Convolve(map);
        TemplateMatcher::FreeResults(matcher.GetResults(), 1);
    }
    state.counters["rows/s"] = benchmark::Counter(double(n) * state.iterations(), benchmark::Counter::kIsRate);
    // Reports the block length that ChooseBlockLength gives for this template, so the rate can be
    // set beside the figures of BM_BlockLength.
    state.counters["block"] = FftCorrelator::ChooseBlockLength(m, n);
}

// One template the full-length way over one attribute: the cost depends on the
// factors of n + m - 1 (24 000 032 = 2^5 * 7 * 307 * 349 is kind to FFTW,
// 24 000 083 is a prime, 24 000 399 = 3^2 * 1381 * 1931).
void BM_LiteralOneTemplate(benchmark::State& state)
{
    const std::int64_t rows = state.range(0);
    const int m = static_cast<int>(state.range(1));
    Fixture& f = Get(rows);
    const int n = f.data->GetItemCount();
    // Only algorithm 0 is run, which never reads the mean or deviation, so neither is computed.
    // The signal also needs no attribute name, as the column is passed directly.
    std::unique_ptr<SignalTemplateDataObject> signal(new SignalTemplateDataObject());
    auto* values = new double[static_cast<size_t>(m)];
    for (int j = 0; j < m; ++j)
        values[j] = f.data->GetValue(n / 2 + j, 2);
    signal->SetData(values, m);
    // Zeroed once and reused. Each run overwrites the same centre rows, and the ends stay 0.
    std::vector<float> scores(static_cast<size_t>(n));
    for (auto _ : state)
        LiteralTemplate(f.data.get(), signal.get(), 2, 0, scores.data());
    state.counters["rows/s"] = benchmark::Counter(double(n) * state.iterations(), benchmark::Counter::kIsRate);
}

// The block length against the template length (plain correlation of 1 M values).
void BM_BlockLength(benchmark::State& state)
{
    const int m = static_cast<int>(state.range(0));
    const int blockLength = static_cast<int>(state.range(1));
    Fixture& f = Get(1000000);
    const int n = f.data->GetItemCount();
    std::vector<double> t(f.data->GetColumnData(1) + 5000, f.data->GetColumnData(1) + 5000 + m);
    // One value per full window: 1 000 000 rows and m = 33 give 999 968.
    std::vector<double> out(static_cast<size_t>(n - m + 1));
    // The correlator and its template are set up outside the loop, so the rate shows the
    // correlation alone, unlike in BM_OneTemplate, where each iteration builds a matcher.
    FftCorrelator correlator(m, blockLength);
    correlator.SetTemplate(t.data());
    for (auto _ : state)
        correlator.Correlate(f.data->GetColumnData(1), n, out.data());
    state.counters["rows/s"] = benchmark::Counter(double(n) * state.iterations(), benchmark::Counter::kIsRate);
}

} // namespace

// The machine may be shared: the fastest of the repetitions shows what the
// search costs, the median what it costs among other work.
BENCHMARK(BM_Search)
    ->ArgsProduct({{1000000, 24000000}, {0, 1}, {0, 1}})
    ->ArgNames({"rows", "algorithm", "missing_permille"})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(5)
    ->ComputeStatistics("min", [](const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); })
    ->ReportAggregatesOnly(true)
    ->UseRealTime();
BENCHMARK(BM_LiteralSearch)
    ->ArgsProduct({{1000000, 24000000}, {0, 1}})
    ->ArgNames({"rows", "algorithm"})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->UseRealTime();
// No fixed iteration count here: a single template is short enough for the library to choose how
// often to repeat it.
BENCHMARK(BM_OneTemplate)
    ->ArgsProduct({{33, 100, 200, 400}, {0, 1}})
    ->ArgNames({"m", "algorithm"})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
// With 24 M rows these lengths give the transform lengths 24 000 032, 24 000 083 and 24 000 399
// named above BM_LiteralOneTemplate. Another row count would lose the prime case.
BENCHMARK(BM_LiteralOneTemplate)
    ->ArgsProduct({{24000000}, {33, 84, 400}})
    ->ArgNames({"rows", "m"})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->UseRealTime();
// Every block length is a power of two and longer than the longest template, 400.
BENCHMARK(BM_BlockLength)
    ->ArgsProduct({{33, 100, 400}, {1024, 2048, 4096, 8192, 16384, 32768}})
    ->ArgNames({"m", "N"})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

int main(int argc, char** argv)
{
    // As the program (see Common/runtimesettings.h).
    RuntimeSettings::RestartWithRuntimeSettings(argv);
    // The engine logs every template; keep the report readable.
    QLoggingCategory::setFilterRules(QStringLiteral("*.debug=false"));
    // The wisdom file goes into a scratch folder, not where the bench starts.
    QTemporaryDir scratch;
    // The change of folder comes before the benchmark options are read, so a relative path for an
    // output file would point into the scratch folder, which is deleted when main returns. Give
    // such paths in full.
    if (scratch.isValid())
        QDir::setCurrent(scratch.path());
    FftEngine::ForwardPlan(2); // FFTW's threads are initialised before the full-length plans

    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
