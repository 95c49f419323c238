// The automatic cut methods over a week of 40 Hz data (24 M rows) and over
// 1 M rows: periodic cuts once a second, persistence cuts at the minima and
// maxima of an attribute, perceptually important points split until no
// candidate is left (minimum distance rule) and sharp transitions over three
// acceleration channels. Each iteration starts from one segment over all rows.
// The second argument is the share of missing samples in tenths of a
// percent (0 or 1: one sample in a thousand, at random rows of each channel).
#include "benchmain.h"

#include "CutHandler/PIPHandler/pipextractor.h"
#include "CutHandler/cutautomation.h"
#include "CutHandler/cutcollection.h"
#include "DataHandler/dataset.h"

#include <QLoggingCategory>
#include <benchmark/benchmark.h>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <random>
#include <vector>

namespace {

void AutoCutQuietLog()
{
    static bool done = false;
    if (!done) {
        QLoggingCategory::setFilterRules(QStringLiteral("default.debug=false"));
        done = true;
    }
}

// Three noisy acceleration-like channels with bouts of activity, and
// missingPerMille samples in a thousand of each channel missing.
std::unique_ptr<DataSet> AutoCutData(int rows, int missingPerMille)
{
    auto data = std::make_unique<DataSet>();
    data->SetAttributeNames(new QStringList({QStringLiteral("x"), QStringLiteral("y"), QStringLiteral("z")}));
    data->SetAttributeTypes(new QList<AttributeType>({AccX, AccY, AccZ}));
    data->SetAttributeCount(3);
    std::mt19937 random(7);
    std::normal_distribution<double> noise(0.0, 0.05);
    std::vector<std::vector<double>> columns(3, std::vector<double>(static_cast<size_t>(rows)));
    for (int r = 0; r < rows; ++r) {
        const bool active = (r / 4000) % 3 == 0;
        const double wave = active ? std::sin(r * 0.3) : 0.0;
        for (int c = 0; c < 3; ++c)
            columns[static_cast<size_t>(c)][static_cast<size_t>(r)] = wave * (c + 1) + noise(random);
    }
    std::uniform_int_distribution<int> row(0, rows - 1);
    for (auto& column : columns)
        for (int k = 0; k < int(std::int64_t(rows) * missingPerMille / 1000); ++k)
            column[static_cast<size_t>(row(random))] = std::numeric_limits<double>::quiet_NaN();
    data->AdoptColumns(std::move(columns));
    return data;
}

DataSet* SharedAutoCutData(int rows, int missingPerMille)
{
    static int madeRows = 0;
    static int madeMissing = -1;
    static std::unique_ptr<DataSet> data;
    if (madeRows != rows || madeMissing != missingPerMille) {
        data.reset();
        data = AutoCutData(rows, missingPerMille);
        madeRows = rows;
        madeMissing = missingPerMille;
    }
    return data.get();
}

template <typename Run>
void AutoCutLoop(benchmark::State& state, Run run)
{
    AutoCutQuietLog();
    const int rows = static_cast<int>(state.range(0));
    DataSet* data = SharedAutoCutData(rows, static_cast<int>(state.range(1)));
    int inserted = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto cuts = std::make_unique<CutCollection>();
        cuts->InsertCut(0, rows, CutSegment::UNLABELED);
        CutAutomation automation;
        automation.SetDataSet(data);
        automation.SetCutCollection(cuts.get());
        state.ResumeTiming();
        if (!run(automation))
            state.SkipWithError("refused");
        inserted = automation.GetInsertedCount();
        state.PauseTiming();
        cuts.reset();
        state.ResumeTiming();
    }
    state.counters["cuts"] = inserted;
    state.counters["rows/s"] = benchmark::Counter(double(rows), benchmark::Counter::kIsIterationInvariantRate);
}

void BM_PeriodicCuts(benchmark::State& state)
{
    AutoCutLoop(state, [](CutAutomation& a) { return a.GeneratePeriodicCuts(40); });
}

// About as many cuts as the PIP stress case below makes: the cost of the
// cut segments themselves.
void BM_PeriodicCutsEverySevenRows(benchmark::State& state)
{
    AutoCutLoop(state, [](CutAutomation& a) { return a.GeneratePeriodicCuts(7); });
}

// The splitting of the PIP stress case without the cut segments.
void BM_PipExtractionAlone(benchmark::State& state)
{
    AutoCutQuietLog();
    const int rows = static_cast<int>(state.range(0));
    DataSet* data = SharedAutoCutData(rows, static_cast<int>(state.range(1)));
    size_t pieces = 0;
    for (auto _ : state) {
        PIPExtractor extractor;
        extractor.SetDataSet(data);
        extractor.SetDistanceMeasure(1);
        extractor.Extract(0, 0, 0.1, PIPExtractor::MinimumDistance);
        pieces = extractor.GetSegments().size();
    }
    state.counters["pieces"] = double(pieces);
}

void BM_MinimaMaximaCuts(benchmark::State& state)
{
    AutoCutLoop(state, [](CutAutomation& a) { return a.GenerateMinimaMaximaCuts(0, 1.0); });
}

void BM_PipCuts(benchmark::State& state)
{
    // Stopping rule "Minimum Distance" with a small threshold: thousands of
    // splits, each half recomputed and the best piece taken from the queue.
    AutoCutLoop(state, [](CutAutomation& a) { return a.GeneratePIPCuts(0, 1, 1, 0.1, 0); });
}

void BM_PipCutsTenThousandPartitions(benchmark::State& state)
{
    // Stopping rule "Number Partitions": 10 001 splits, vertical distance.
    AutoCutLoop(state, [](CutAutomation& a) { return a.GeneratePIPCuts(0, 1, 0, 0.0, 10000); });
}

void BM_PipCutsEuclideanDialogLimit(benchmark::State& state)
{
    // The dialog's first measure (Euclidean) with its largest partition
    // number, 99.
    AutoCutLoop(state, [](CutAutomation& a) { return a.GeneratePIPCuts(0, 0, 0, 0.0, 99); });
}

void BM_SharpTransitionCuts(benchmark::State& state)
{
    const int attributes[3] = {0, 1, 2};
    AutoCutLoop(state, [&](CutAutomation& a) { return a.GenerateSharpTransitionCuts(attributes, 10, 5, 99, 0.1); });
}

} // namespace

// Clean data, then the same with 0.1 % missing, each size in turn (the data
// set is made once per size and share).
BENCHMARK(BM_PeriodicCuts)->Args({1 << 20, 0})->Args({24000000, 0})->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_PeriodicCutsEverySevenRows)->Args({24000000, 0})->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_PipExtractionAlone)
    ->Args({24000000, 0})
    ->Args({24000000, 1})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
#define KELVORA_AUTOCUT_SIZES(name)                                                                                    \
    BENCHMARK(name)                                                                                                    \
        ->Args({1 << 20, 0})                                                                                           \
        ->Args({1 << 20, 1})                                                                                           \
        ->Args({24000000, 0})                                                                                          \
        ->Args({24000000, 1})                                                                                          \
        ->Unit(benchmark::kMillisecond)                                                                                \
        ->Iterations(1)
KELVORA_AUTOCUT_SIZES(BM_MinimaMaximaCuts);
KELVORA_AUTOCUT_SIZES(BM_PipCuts);
KELVORA_AUTOCUT_SIZES(BM_PipCutsTenThousandPartitions);
KELVORA_AUTOCUT_SIZES(BM_PipCutsEuclideanDialogLimit);
KELVORA_AUTOCUT_SIZES(BM_SharpTransitionCuts);

KELVORA_BENCHMARK_MAIN();
