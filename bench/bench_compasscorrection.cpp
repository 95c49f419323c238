// The compass correction page's work on 1 M and 24 M rows (a week at
// 40 Hz), meant for one core (OMP_NUM_THREADS=1, taskset -c N): the
// ellipsoid fit over the three compass columns, the corrected unit vectors
// normalise(A (c - B)) as the page writes them, the whole Next of the page
// (fit once, correct, replace the three columns) beside its floor (one pass
// reading the three compass columns and writing three), and the head pitch
// smoothing (window 80).
#include "benchmain.h"
#include "benchutil.h"
#include "loggergenerator.h"

#include "DataHandler/dataset.h"
#include "DeadReckoningWizard/compassmatrix.h"
#include "DeadReckoningWizard/drcolumnwriter.h"
#include "DeadReckoningWizard/drdataprocessor.h"
#include "DeadReckoningWizard/headpitchcalibration.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

const int kColumns = 8;
const int kAccX = 0, kCompX = 3;

DataSet* CompassBenchData(std::int64_t rows)
{
    static std::int64_t builtRows = -1;
    static std::unique_ptr<DataSet> data;
    if (builtRows != rows) {
        data.reset();
        LoggerGenerator::Options options;
        options.rows = rows;
        data =
            BenchUtil::MakeColumnDataSet(BenchUtil::ColumnNames(kColumns), LoggerGenerator::Columns(options, kColumns));
        builtRows = rows;
    }
    return data.get();
}

CompassMatrix Fitted(DataSet* data)
{
    double matrix[9], offset[3];
    DRDataProcessor processor;
    processor.EllipsoidFit(matrix, offset, data->GetColumnData(kCompX), data->GetColumnData(kCompX + 1),
                           data->GetColumnData(kCompX + 2), data->GetItemCount());
    CompassMatrix result;
    result.SetBias(offset);
    result.SetMatrix(matrix);
    return result;
}

void BM_CompassFit(benchmark::State& state)
{
    DataSet* data = CompassBenchData(state.range(0));
    for (auto _ : state)
        benchmark::DoNotOptimize(Fitted(data));
    state.counters["rows/s"] =
        benchmark::Counter(double(state.range(0)) * double(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_CompassCorrect(benchmark::State& state)
{
    DataSet* data = CompassBenchData(state.range(0));
    const int n = data->GetItemCount();
    const CompassMatrix matrix = Fitted(data);
    std::vector<double> x(static_cast<size_t>(n)), y(static_cast<size_t>(n)), z(static_cast<size_t>(n));
    for (auto _ : state) {
        matrix.Correct(data->GetColumnData(kCompX), data->GetColumnData(kCompX + 1), data->GetColumnData(kCompX + 2), n,
                       x.data(), y.data(), z.data());
        benchmark::DoNotOptimize(x.data());
    }
    state.counters["rows/s"] = benchmark::Counter(double(n) * double(state.iterations()), benchmark::Counter::kIsRate);
}

// The floor Next is held to: one memory pass that reads the three compass
// columns and writes three new ones.
void NextFloorPass(const DataSet* data)
{
    benchmark::DoNotOptimize(BenchUtil::ReadWritePass(
        {data->GetColumnData(kCompX), data->GetColumnData(kCompX + 1), data->GetColumnData(kCompX + 2)},
        data->GetItemCount(), 3));
}

// Fit, correct and replace the three result columns, as Next does; the
// floor runs once after each (untimed) for the ratio.
void BM_CompassPageNext(benchmark::State& state)
{
    if (state.range(0) == 24000000)
        state.SetLabel("before: 3133 ms, 60x CompassPageNextFloor; 2 MB pages, load 19-26: 14598 ms, 2.5x");
    DataSet* data = CompassBenchData(state.range(0));
    const int n = data->GetItemCount();
    const QStringList names = {QStringLiteral("Comp_X_ErrorCor"), QStringLiteral("Comp_Y_ErrorCor"),
                               QStringLiteral("Comp_Z_ErrorCor")};
    BenchUtil::FloorComparison comparison([data]() { NextFloorPass(data); });
    for (auto _ : state) {
        const bool done = comparison.Time([&]() {
            const CompassMatrix matrix = Fitted(data);
            std::vector<std::vector<double>> out(3);
            matrix.CorrectColumns(data->GetColumnData(kCompX), data->GetColumnData(kCompX + 1),
                                  data->GetColumnData(kCompX + 2), n, &out[0], &out[1], &out[2]);
            QString error;
            return DRColumnWriter::Replace(data, names, std::move(out), &error);
        });
        if (!done) {
            state.SkipWithError("refused");
            break;
        }
        state.PauseTiming();
        comparison.TimeFloor();
        state.ResumeTiming();
    }
    state.counters["rows/s"] = benchmark::Counter(double(n) * double(state.iterations()), benchmark::Counter::kIsRate);
    comparison.Report(state);
}

void BM_CompassPageNextFloor(benchmark::State& state)
{
    DataSet* data = CompassBenchData(state.range(0));
    const int n = data->GetItemCount();
    for (auto _ : state)
        NextFloorPass(data);
    state.counters["rows/s"] = benchmark::Counter(double(n) * double(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_HeadPitchSmoothing_w80(benchmark::State& state)
{
    DataSet* data = CompassBenchData(state.range(0));
    std::vector<double> out;
    for (auto _ : state) {
        QString error;
        HeadPitchCalibration::SmoothHeadPitch(data, kAccX, kAccX, kAccX + 1, kAccX + 2, 80, out, &error);
        benchmark::DoNotOptimize(out.data());
    }
    state.counters["rows/s"] =
        benchmark::Counter(double(state.range(0)) * double(state.iterations()), benchmark::Counter::kIsRate);
}

} // namespace

BENCHMARK(BM_CompassFit)->Arg(1000000)->Arg(24000000)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_CompassCorrect)->Arg(1000000)->Arg(24000000)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_CompassPageNext)->Arg(1000000)->Arg(24000000)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_CompassPageNextFloor)->Arg(1000000)->Arg(24000000)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_HeadPitchSmoothing_w80)->Arg(1000000)->Arg(24000000)->Unit(benchmark::kMillisecond)->Iterations(2);

KELVORA_BENCHMARK_MAIN();
