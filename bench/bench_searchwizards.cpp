// The engines of the threshold and rule-association searches: a threshold
// search with three tests over a week of 40 Hz data (24 M rows) in one
// segment, and a rule search over 10 000 labelled segments.
#include "benchmain.h"

#include "CutHandler/cutcollection.h"
#include "DataHandler/dataset.h"
#include "DataMiningTools/ruleextractor.h"
#include "DataMiningTools/thresholdextractor.h"
#include "LabelHandler/behaviorlabel.h"
#include "LabelHandler/labelcollection.h"

#include <QLoggingCategory>
#include <benchmark/benchmark.h>
#include <cmath>
#include <memory>
#include <random>
#include <vector>

namespace {

// Sets the filter only on the first call in the process; later calls see the flag and do nothing.
// Both benchmarks call it before their loops, so that debug lines of the default category do not
// count in the timing.
void SearchBenchQuietLog()
{
    static bool done = false;
    if (!done) {
        QLoggingCategory::setFilterRules(QStringLiteral("default.debug=false"));
        done = true;
    }
}

// The columns share one slow sine with a period of about 6283 rows (2 * pi / 0.001), and each
// value gets its own noise of deviation 0.3. The fixed seed makes runs comparable; drawing in
// another loop order would give other data.
std::unique_ptr<DataSet> SearchBenchData(int rows)
{
    auto data = std::make_unique<DataSet>();
    data->SetAttributeNames(new QStringList({QStringLiteral("x"), QStringLiteral("y"), QStringLiteral("z")}));
    data->SetAttributeTypes(new QList<AttributeType>({AccX, AccY, AccZ}));
    data->SetAttributeCount(3);
    std::mt19937 random(11);
    std::normal_distribution<double> noise(0.0, 0.3);
    std::vector<std::vector<double>> columns(3, std::vector<double>(static_cast<size_t>(rows)));
    for (int r = 0; r < rows; ++r) {
        const double wave = std::sin(r * 0.001);
        for (int c = 0; c < 3; ++c)
            columns[static_cast<size_t>(c)][static_cast<size_t>(r)] = wave + noise(random);
    }
    data->AdoptColumns(std::move(columns));
    return data;
}

void BM_ThresholdSearchThreeTests(benchmark::State& state)
{
    SearchBenchQuietLog();
    const int rows = static_cast<int>(state.range(0));
    auto data = SearchBenchData(rows);
    CutCollection cuts;
    cuts.InsertCut(0, rows, CutSegment::UNLABELED);
    ThresholdExtractor extractor;
    extractor.SetDataSet(data.get());
    extractor.SetMinimumLength(12);
    // Each test is a column, a comparison and a limit. The sine alone stays within -1 and 1, so at
    // its crest noise of 0.2 is enough to reach the limit 1.2 in column 1.
    extractor.SetTests(
        {{0, ThresholdTest::Greater, 0.2}, {1, ThresholdTest::Less, 1.2}, {2, ThresholdTest::GreaterOrEqual, -0.5}});
    ProgressReporter* none = nullptr;
    for (auto _ : state) {
        extractor.Extract(none, &cuts, CutSegment::UNLABELED);
        benchmark::DoNotOptimize(extractor.GetResults().size());
    }
    state.counters["runs"] = double(extractor.GetResults().size());
    // The flag multiplies the rows of one search by the iteration count and then divides by the
    // time, so the value given here must be for a single iteration.
    state.counters["rows/s"] = benchmark::Counter(double(rows), benchmark::Counter::kIsIterationInvariantRate);
}

// Labels A, B, C, D take turns over 10 000 segments of 40 rows (with
// unlabelled gaps of 40 rows); the rule is A, B, C, D, A.
void BM_RuleSearch(benchmark::State& state)
{
    SearchBenchQuietLog();
    const int labelled = static_cast<int>(state.range(0));
    // Each labelled segment takes 40 rows plus a gap of 40; the extra 80 rows are the gap before
    // the first and one more 40-row piece at the end. 10 000 labels give 800 080 rows.
    const int rows = labelled * 80 + 80;
    auto data = SearchBenchData(rows);
    CutCollection cuts;
    cuts.InsertCut(0, rows, CutSegment::UNLABELED);
    std::vector<int> at;
    for (int r = 40; r < rows; r += 40)
        at.push_back(r);
    cuts.InsertCutRows(at, CutSegment::UNLABELED);
    LabelCollection labels;
    BehaviorLabel* four[4];
    const char* names[4] = {"A", "B", "C", "D"};
    for (int l = 0; l < 4; ++l) {
        four[l] = new BehaviorLabel();
        four[l]->SetName(QString::fromLatin1(names[l]));
        labels.AddBehaviorLabel(four[l]->GetName(), four[l]);
    }
    // Odd segments get the labels and even ones stay as gaps: i = 0 takes segment 1 (rows from
    // 40), i = 1 segment 3 (rows from 120). The index relies on every cut above having split off a
    // segment.
    for (int i = 0; i < labelled; ++i)
        four[i % 4]->LabelSegmentSilent(cuts.GetSegment(1 + 2 * i));
    RuleExtractor extractor;
    extractor.SetDataSet(data.get());
    extractor.SetLabelCollection(&labels);
    extractor.SetSearchLength(20);
    // With 10 000 labels the sequence A, B, C, D, A begins at i = 0, 4, ... 9992, which is 2499
    // places; the last A of one is the first A of the next.
    extractor.SetRule({"A", "B", "C", "D", "A"});
    ProgressReporter* none = nullptr;
    for (auto _ : state) {
        extractor.Extract(none, &cuts, CutSegment::UNLABELED);
        benchmark::DoNotOptimize(extractor.GetResults().size());
    }
    state.counters["proposals"] = double(extractor.GetResults().size());
    state.counters["chain ends"] = double(extractor.GetChainEndCount());
}

} // namespace

BENCHMARK(BM_ThresholdSearchThreeTests)->Arg(1 << 20)->Arg(24000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RuleSearch)->Arg(10000)->Unit(benchmark::kMillisecond);

KELVORA_BENCHMARK_MAIN();
