// The grammar motif finders' engines on generated logger data, meant to run
// on one core. Attribute 0 is the pressure channel: its values lie above 100,
// so no window counts as flat and every window makes a word (the worst case;
// most windows of the acceleration channels are flat and skipped).
// - SAX words of every window (window 40, step 40, 4 letters, frames of 4),
//   at 1 M and 24 M rows (a week at 40 Hz), and at the window's defaults
//   (300 rows, step 300, 6 letters, frames of 6);
// - the whole plain induction (words, Sequitur, rules sorted and listed) at
//   the same sizes: it should grow linearly with the rows;
// - Sequitur alone over prepared words ("words/s");
// - the correlation induction, which compares every new digram with every
//   registered one, at a few small sizes to show its square growth
//   ("correlations" counts the Pearson correlations computed).
// Each also runs with 0.1 % of the rows missing (NaN, scattered at random):
// the windows that hold one make no word ("left out" counts them) and the
// word sequence is broken there; that should cost no more than the clean
// run.
#include "benchmain.h"
#include "benchutil.h"
#include "loggergenerator.h"

#include "DataHandler/dataset.h"
#include "Motifs/grammarinduction.h"
#include "Motifs/sequitur.h"
#include "Motifs/sequiturcorrelation.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <random>
#include <vector>

namespace {

// Rows, and missing samples per thousand rows.
DataSet* GrammarBenchData(std::int64_t rows, std::int64_t missingPerMille = 0)
{
    static std::int64_t builtRows = -1;
    static std::int64_t builtMissing = -1;
    static std::unique_ptr<DataSet> data;
    if (builtRows != rows || builtMissing != missingPerMille) {
        data.reset();
        LoggerGenerator::Options options;
        options.rows = rows;
        std::vector<std::vector<double>> generated = LoggerGenerator::Columns(options, 7);
        std::vector<std::vector<double>> columns;
        columns.push_back(std::move(generated[6]));
        generated.clear();
        std::mt19937_64 random(17);
        std::uniform_int_distribution<std::int64_t> row(0, rows - 1);
        for (std::int64_t k = 0; k < rows * missingPerMille / 1000; ++k)
            columns[0][std::size_t(row(random))] = std::nan("");
        auto* set = new DataSet();
        auto* names = new QStringList({QStringLiteral("Pressure")});
        auto* types = new QList<AttributeType>({Other});
        set->SetAttributeNames(names);
        set->SetAttributeTypes(types);
        set->SetAttributeCount(1);
        set->AdoptColumns(std::move(columns));
        set->SetRowNumberTimes();
        set->ComputeMinMax();
        data.reset(set);
        builtRows = rows;
        builtMissing = missingPerMille;
    }
    return data.get();
}

GrammarInduction::Parameters ShortWindows()
{
    GrammarInduction::Parameters parameters;
    parameters.windowSize = 40;
    parameters.step = 40;
    parameters.alphabetSize = 3; // "a" to "d"
    parameters.paaSize = 4;
    return parameters;
}

GrammarInduction::Parameters Parameters(benchmark::State& state)
{
    return state.range(1) == 0 ? ShortWindows() : GrammarInduction::Parameters();
}

// Range 2: missing samples per thousand rows.
DataSet* Data(benchmark::State& state)
{
    return GrammarBenchData(state.range(0), state.range(2));
}

void Report(benchmark::State& state, const GrammarInduction::WindowCount& windows, double words, std::size_t before)
{
    const double rows = double(state.range(0));
    state.counters["rows/s"] = benchmark::Counter(rows * double(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["words"] = words;
    state.counters["left out"] = windows.missing;
    state.counters["extra MB"] = (double(BenchUtil::PeakRss()) - double(before)) / 1048576.0;
}

void BM_SaxWords(benchmark::State& state)
{
    DataSet* data = Data(state);
    const GrammarInduction::Parameters parameters = Parameters(state);
    const std::size_t before = BenchUtil::CurrentRss();
    BenchUtil::ResetPeakRss();
    int words = 0;
    GrammarInduction::WindowCount windows;
    for (auto _ : state) {
        const SAXStringCollection collection = GrammarInduction::BuildWords(data, parameters, true, &windows);
        words = collection.Count();
        benchmark::DoNotOptimize(words);
    }
    Report(state, windows, words, before);
}

void BM_GrammarInduction(benchmark::State& state)
{
    DataSet* data = Data(state);
    const GrammarInduction::Parameters parameters = Parameters(state);
    const std::size_t before = BenchUtil::CurrentRss();
    BenchUtil::ResetPeakRss();
    int listed = 0;
    GrammarInduction::WindowCount windows;
    for (auto _ : state) {
        const auto rules = GrammarInduction::InduceRules(data, parameters, nullptr, &windows);
        listed = rules.size();
        benchmark::DoNotOptimize(listed);
    }
    Report(state, windows, GrammarInduction::BuildWords(data, parameters, true).Count(), before);
    state.counters["listed rules"] = listed;
}

void BM_SequiturOnly(benchmark::State& state)
{
    DataSet* data = GrammarBenchData(state.range(0));
    const SAXStringCollection words = GrammarInduction::BuildWords(data, ShortWindows(), true);
    std::vector<std::shared_ptr<SymbolValue>> values;
    for (int i = 0; i < words.Count(); ++i)
        values.push_back(std::make_shared<SymbolValue>(words.At(i)->GetString()));
    int rules = 0;
    for (auto _ : state) {
        SequiturRun run;
        for (const auto& value : values)
            run.Append(value);
        rules = run.CollectRules().size();
        benchmark::DoNotOptimize(rules);
    }
    state.counters["words/s"] =
        benchmark::Counter(double(values.size()) * double(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["rules"] = rules;
}

void BM_CorrelationInduction(benchmark::State& state)
{
    DataSet* data = Data(state);
    const GrammarInduction::Parameters parameters = Parameters(state);
    qint64 correlations = 0;
    GrammarInduction::WindowCount windows;
    for (auto _ : state) {
        const qint64 before = DigramCorrelationTable::GetCorrelationCount();
        const auto rules = GrammarInduction::InduceCorrelationRules(data, parameters, nullptr, &windows);
        correlations = DigramCorrelationTable::GetCorrelationCount() - before;
        benchmark::DoNotOptimize(rules.size());
    }
    Report(state, windows, GrammarInduction::BuildWords(data, parameters, false).Count(), BenchUtil::CurrentRss());
    state.counters["correlations"] = double(correlations);
}

} // namespace

// Arguments: rows, 0 for the short windows or 1 for the window's defaults,
// missing samples per thousand rows.
BENCHMARK(BM_SaxWords)
    ->Args({1000000, 0, 0})
    ->Args({1000000, 0, 1})
    ->Args({24000000, 0, 0})
    ->Args({24000000, 0, 1})
    ->Args({24000000, 1, 0})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
BENCHMARK(BM_GrammarInduction)
    ->Args({1000000, 0, 0})
    ->Args({1000000, 0, 1})
    ->Args({24000000, 0, 0})
    ->Args({24000000, 0, 1})
    ->Args({1000000, 1, 0})
    ->Args({1000000, 1, 1})
    ->Args({24000000, 1, 0})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
BENCHMARK(BM_SequiturOnly)->Args({1000000})->Args({24000000})->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_CorrelationInduction)
    ->Args({20000, 0, 0})
    ->Args({40000, 0, 0})
    ->Args({40000, 0, 1})
    ->Args({80000, 0, 0})
    ->Args({1000000, 1, 0})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

KELVORA_BENCHMARK_MAIN();
