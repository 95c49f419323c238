// Derived attributes on 1 M and 24 M rows x 12 columns: each operation as the
// main window runs it once its dialog is answered (compute, append the
// columns, refresh the value ranges), and the arithmetic alone.
#include "Common/runtimesettings.h"
#include "benchutil.h"
#include "loggergenerator.h"

#include "Common/progressreporter.h"
#include "DataHandler/Processor/columnmath.h"
#include "DataHandler/Processor/dataprocessor.h"
#include "DataHandler/dataset.h"
#include "DataHandler/missingsamples.h"

#include <benchmark/benchmark.h>
#include <functional>
#include <limits>
#include <memory>

namespace {

const int kColumns = 12;
// Columns 0, 1, 2 of the generated data are the acceleration axes.
const int kX = 0, kY = 1, kZ = 2;

DataSet* Get(std::int64_t rows)
{
    static std::int64_t builtRows = -1;
    static std::unique_ptr<DataSet> data;
    if (builtRows != rows) {
        data.reset();
        LoggerGenerator::Options options;
        options.rows = rows;
        data =
            BenchUtil::MakeColumnDataSet(BenchUtil::ColumnNames(kColumns), LoggerGenerator::Columns(options, kColumns));
        data->ComputeMinMax();
        builtRows = rows;
    }
    return data.get();
}

// Runs one data-set operation per iteration and removes what it added
// (untimed), so every iteration starts from the same 12 columns.
void RunOperation(benchmark::State& state, const std::function<bool(DataProcessor&)>& operation, int keep = kColumns)
{
    DataSet* data = Get(state.range(0));
    const int rows = data->GetItemCount();
    int added = 0;
    for (auto _ : state) {
        DataProcessor processor;
        processor.SetDataSet(data);
        if (!operation(processor)) {
            state.SkipWithError("operation refused");
            break;
        }
        state.PauseTiming();
        added = data->GetAttributeCount() - keep;
        while (data->GetAttributeCount() > keep)
            data->RemoveAttribute(data->GetAttributeCount() - 1);
        state.ResumeTiming();
    }
    state.counters["rows/s"] = benchmark::Counter(double(rows) * state.iterations(), benchmark::Counter::kIsRate);
    state.counters["columns"] = added;
}

void BM_MovingAverage_w32(benchmark::State& state)
{
    RunOperation(state, [](DataProcessor& p) { return p.DeriveMovingAverage("avg", kX, 32); });
}

// A reporter as the program's dialog is told: a count of the updates and
// never a cancel (the dialog's own event processing is not in the engine).
class CountingProgress : public ProgressReporter
{
public:
    void Start(const QString&, qint64) override {}
    void Update(qint64) override { ++updates; }
    void Finish() override {}
    qint64 updates = 0;
};

// The same operation under a progress reporter: the rows go a block at a
// time; this must cost nothing against BM_MovingAverage_w32.
void BM_MovingAverage_w32_Progress(benchmark::State& state)
{
    CountingProgress progress;
    RunOperation(state, [&progress](DataProcessor& p) {
        p.SetProgressReporter(&progress);
        return p.DeriveMovingAverage("avg", kX, 32);
    });
    state.counters["updates"] = double(progress.updates) / double(state.iterations());
}

// The moving average of a column with 0.1 % of its samples missing.
void BM_MovingAverage_w32_Missing(benchmark::State& state)
{
    DataSet* data = Get(state.range(0));
    const int rows = data->GetItemCount();
    std::vector<double> gapped(data->GetColumnData(kX), data->GetColumnData(kX) + rows);
    for (int r = 7; r < rows; r += 997)
        gapped[size_t(r)] = std::numeric_limits<double>::quiet_NaN();
    const int column = data->GetAttributeCount();
    data->AddAttributeColumn(QStringLiteral("gapped"), Other, std::move(gapped));
    data->ComputeMinMax(column); // as every column of a read file has its range
    RunOperation(
        state, [column](DataProcessor& p) { return p.DeriveMovingAverage("avg", column, 32); }, column + 1);
    data->RemoveAttribute(column);
}

void BM_MovingAverage_w99(benchmark::State& state)
{
    RunOperation(state, [](DataProcessor& p) { return p.DeriveMovingAverage("avg", kX, 99); });
}

void BM_Odba_w80(benchmark::State& state)
{
    RunOperation(state, [](DataProcessor& p) { return p.DeriveOdba("ODBA", kX, kY, kZ, 80); });
}

void BM_BasicFunction_Division(benchmark::State& state)
{
    RunOperation(state,
                 [](DataProcessor& p) { return p.DeriveBasicFunction("ratio", kX, DataProcessor::Division, kZ); });
}

void BM_Derivative(benchmark::State& state)
{
    RunOperation(state, [](DataProcessor& p) { return p.DeriveDerivative("d", kX); });
}

void BM_Normalize(benchmark::State& state)
{
    RunOperation(state, [](DataProcessor& p) { return p.DeriveNormalize("n", kX); });
}

void BM_NormalizeVector(benchmark::State& state)
{
    RunOperation(state, [](DataProcessor& p) { return p.DeriveNormalizeVector(kX, kY, kZ); });
}

void BM_Vedba(benchmark::State& state)
{
    RunOperation(state, [](DataProcessor& p) { return p.DeriveVedba("VeDBA", kX, kY, kZ); });
}

void BM_PitchRoll(benchmark::State& state)
{
    RunOperation(state, [](DataProcessor& p) { return p.DerivePitchRoll(kX, kY, kZ); });
}

void BM_StaticDynamicAcc_w32(benchmark::State& state)
{
    RunOperation(state, [](DataProcessor& p) { return p.DeriveStaticDynamicAcc(kX, kY, kZ, 32); });
}

// The arithmetic alone, into a ready buffer.
void BM_Core_MovingAverage_w32(benchmark::State& state)
{
    DataSet* data = Get(state.range(0));
    const size_t n = static_cast<size_t>(data->GetItemCount());
    std::vector<double> out(n);
    for (auto _ : state) {
        ColumnMath::MovingAverage(data->GetColumnData(kX), n, 32, out.data());
        benchmark::DoNotOptimize(out.data());
    }
    state.counters["rows/s"] = benchmark::Counter(double(n) * state.iterations(), benchmark::Counter::kIsRate);
}

void BM_Core_PitchRoll(benchmark::State& state)
{
    DataSet* data = Get(state.range(0));
    const size_t n = static_cast<size_t>(data->GetItemCount());
    std::vector<double> pitch(n), roll(n);
    for (auto _ : state) {
        ColumnMath::PitchRoll(data->GetColumnData(kX), data->GetColumnData(kY), data->GetColumnData(kZ), n,
                              pitch.data(), roll.data());
        benchmark::DoNotOptimize(pitch.data());
    }
    state.counters["rows/s"] = benchmark::Counter(double(n) * state.iterations(), benchmark::Counter::kIsRate);
}

// The mean and spread of the values present behind Normalize, the label and
// stack statistics and the compass offsets: two passes over one column.
void BM_Core_PresentStatistics(benchmark::State& state)
{
    DataSet* data = Get(state.range(0));
    const std::int64_t n = data->GetItemCount();
    for (auto _ : state)
        benchmark::DoNotOptimize(PresentStatistics::Of(data->GetColumnData(kX), n));
    state.counters["rows/s"] = benchmark::Counter(double(n) * state.iterations(), benchmark::Counter::kIsRate);
}

// The value-range refresh that ends every operation (all columns).
void BM_ComputeMinMax(benchmark::State& state)
{
    DataSet* data = Get(state.range(0));
    for (auto _ : state)
        data->ComputeMinMax();
    state.counters["rows/s"] =
        benchmark::Counter(double(data->GetItemCount()) * state.iterations(), benchmark::Counter::kIsRate);
}

void BM_UnwrapAngles(benchmark::State& state)
{
    DataSet* data = Get(state.range(0));
    // Column 4 is a magnetometer channel; any column serves as angles.
    for (auto _ : state) {
        std::unique_ptr<double[]> out(DataProcessor::UnwrapAngles(data, 4));
        benchmark::DoNotOptimize(out.get());
    }
    state.counters["rows/s"] =
        benchmark::Counter(double(data->GetItemCount()) * state.iterations(), benchmark::Counter::kIsRate);
}

void BM_Correlation_HalfAgainstHalf(benchmark::State& state)
{
    DataSet* data = Get(state.range(0));
    const int half = data->GetItemCount() / 2;
    for (auto _ : state)
        benchmark::DoNotOptimize(DataProcessor::Correlation(data, kZ, 0, half, half, 2 * half));
    state.counters["rows/s"] = benchmark::Counter(double(2 * half) * state.iterations(), benchmark::Counter::kIsRate);
}

} // namespace

int main(int argc, char** argv)
{
    // As the program (see Common/runtimesettings.h).
    RuntimeSettings::RestartWithRuntimeSettings(argv);
    const std::pair<const char*, void (*)(benchmark::State&)> benchmarks[] = {
        {"MovingAverage_w32", BM_MovingAverage_w32},
        {"MovingAverage_w32_Progress", BM_MovingAverage_w32_Progress},
        {"MovingAverage_w32_Missing", BM_MovingAverage_w32_Missing},
        {"MovingAverage_w99", BM_MovingAverage_w99},
        {"Odba_w80", BM_Odba_w80},
        {"BasicFunction_Division", BM_BasicFunction_Division},
        {"Derivative", BM_Derivative},
        {"Normalize", BM_Normalize},
        {"NormalizeVector", BM_NormalizeVector},
        {"Vedba", BM_Vedba},
        {"PitchRoll", BM_PitchRoll},
        {"StaticDynamicAcc_w32", BM_StaticDynamicAcc_w32},
        {"Core_MovingAverage_w32", BM_Core_MovingAverage_w32},
        {"Core_PitchRoll", BM_Core_PitchRoll},
        {"Core_PresentStatistics", BM_Core_PresentStatistics},
        {"ComputeMinMax", BM_ComputeMinMax},
        {"UnwrapAngles", BM_UnwrapAngles},
        {"Correlation_HalfAgainstHalf", BM_Correlation_HalfAgainstHalf},
    };
    // All sizes of one data set in a row, so that the 24 M-row set is built once.
    for (std::int64_t rows : {std::int64_t(1000000), std::int64_t(24000000)}) {
        for (const auto& [name, function] : benchmarks)
            benchmark::RegisterBenchmark(name, function)->Arg(rows)->Unit(benchmark::kMillisecond)->UseRealTime();
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
