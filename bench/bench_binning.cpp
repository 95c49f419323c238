// Binning of one attribute over a week of 40 Hz data (24 M rows): each
// reduction, the three at once, the histogram and the minimum grid for 300,
// 860 and 2000 bins over the whole set and over 1 % of it; the rebuild of
// each binned view at 2000 px; and, as the floor beside them, one plain
// pass over the column's memory.
//
// Bins are spread over OpenMP threads above a million rows read; run with
// OMP_NUM_THREADS=1 for the one-core figures.
#include "Common/runtimesettings.h"
#include "benchutil.h"

#include "DataHandler/dataset.h"
#include "TemporalLens/Visualizers/Widgets/temporalrivervisualiser.h"
#include "TemporalLens/Visualizers/Widgets/timeintensitypixelplot.h"
#include "TemporalLens/Visualizers/Widgets/timeintensityriverplot.h"
#include "TemporalLens/Visualizers/Widgets/timeintensitytwodpixelplot.h"
#include "TemporalLens/studylabelcollection.h"
#include "TemporalLens/temporaldatahelper.h"

#include <QApplication>
#include <benchmark/benchmark.h>
#include <cmath>
#include <memory>
#include <vector>

namespace {

const int kRows = 24'000'000;

// A noisy signal with slow swings, as an accelerometer gives.
DataSet* Data()
{
    static std::unique_ptr<DataSet> data = [] {
        std::vector<std::vector<double>> columns(1);
        columns[0].resize(size_t(kRows));
        unsigned state = 7u;
        for (int i = 0; i < kRows; ++i) {
            state = state * 1664525u + 1013904223u;
            columns[0][size_t(i)] = std::sin(i * 1e-5) + double(state >> 9) / double(1u << 23) - 0.5;
        }
        auto set = BenchUtil::MakeColumnDataSet({"Acc_X"}, std::move(columns));
        set->ComputeMinMax();
        return set;
    }();
    return data.get();
}

void Range(const benchmark::State& state, int& first, int& last)
{
    // Argument 1: 0 the whole set, 1 the 1 % from the middle.
    if (state.range(1) == 0) {
        first = 0;
        last = kRows;
    } else {
        first = kRows / 2;
        last = first + kRows / 100;
    }
}

void BM_Binned(benchmark::State& state)
{
    DataSet* data = Data();
    int first = 0, last = 0;
    Range(state, first, last);
    const auto function = TemporalDataHelper::Intensity_Functions(state.range(2));
    for (auto _ : state) {
        TemporalDataHelper helper;
        helper.SetDataSet(data);
        double* bins = helper.GetBinnedItems(function, 0, double(state.range(0)), first, last);
        benchmark::DoNotOptimize(bins[0]);
        delete[] bins;
    }
    state.SetLabel(TemporalDataHelper::GetIntensityFunctionName(function).toStdString());
}

void BM_BinSeries(benchmark::State& state)
{
    DataSet* data = Data();
    int first = 0, last = 0;
    Range(state, first, last);
    for (auto _ : state) {
        TemporalDataHelper helper;
        helper.SetDataSet(data);
        const TemporalDataHelper::BinSeries series = helper.GetBinSeries(0, double(state.range(0)), first, last);
        benchmark::DoNotOptimize(series.averages.data());
    }
}

void BM_Histogram(benchmark::State& state)
{
    DataSet* data = Data();
    int first = 0, last = 0;
    Range(state, first, last);
    const int xs = int(state.range(0));
    for (auto _ : state) {
        TemporalDataHelper helper;
        helper.SetDataSet(data);
        double** grid = helper.Get2DBinnedItems(0, xs, 500, first, last);
        benchmark::DoNotOptimize(grid[0][0]);
        TemporalDataHelper::FreeGrid(grid, xs);
    }
}

// The minimum grid always spans the whole set (argument 1 unused).
void BM_MinimumGrid(benchmark::State& state)
{
    DataSet* data = Data();
    const int xs = int(state.range(0));
    for (auto _ : state) {
        TemporalDataHelper helper;
        helper.SetDataSet(data);
        double** grid = helper.Get2DMinimumGrid(0, xs, 63);
        benchmark::DoNotOptimize(grid[0][0]);
        TemporalDataHelper::FreeGrid(grid, xs);
    }
}

// The floor: one pass over the rows read, summing them, on one thread.
void BM_Floor(benchmark::State& state)
{
    DataSet* data = Data();
    int first = 0, last = 0;
    Range(state, first, last);
    const double* v = data->GetColumnData(0);
    for (auto _ : state) {
        double sum = 0;
        for (int i = first; i < last; ++i)
            sum += v[i];
        benchmark::DoNotOptimize(sum);
    }
}

template <typename View>
void Rebuild(benchmark::State& state, View& view, int height)
{
    view.resize(2000, height);
    view.SetDataSet(Data());
    for (auto _ : state)
        view.computeBin();
}

void BM_PixelPlotRebuild(benchmark::State& state)
{
    StudyLabelCollection labels;
    TimeIntensityPixelPlot view(&labels);
    Rebuild(state, view, 200);
}

void BM_TwoDPixelPlotRebuild(benchmark::State& state)
{
    StudyLabelCollection labels;
    TimeIntensityTwoDPixelPlot view(&labels);
    Rebuild(state, view, 200);
}

void BM_RiverPlotRebuild(benchmark::State& state)
{
    StudyLabelCollection labels;
    TimeIntensityRiverPlot view(&labels);
    Rebuild(state, view, 200);
}

void BM_DensityRebuild(benchmark::State& state)
{
    TemporalRiverVisualiser view;
    view.resize(2000, 500);
    view.SetDataSet(Data());
    for (auto _ : state)
        view.computeBin();
}

void BinArguments(benchmark::internal::Benchmark* b)
{
    for (int function = 0; function < 3; ++function)
        for (int range = 0; range < 2; ++range)
            for (int n : {300, 860, 2000})
                b->Args({n, range, function});
}

void SizeArguments(benchmark::internal::Benchmark* b)
{
    for (int range = 0; range < 2; ++range)
        for (int n : {300, 860, 2000})
            b->Args({n, range});
}

} // namespace

BENCHMARK(BM_Floor)->Args({0, 0})->Args({0, 1})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Binned)->Apply(BinArguments)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BinSeries)->Apply(SizeArguments)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Histogram)->Apply(SizeArguments)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MinimumGrid)->Arg(300)->Arg(860)->Arg(2000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PixelPlotRebuild)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TwoDPixelPlotRebuild)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RiverPlotRebuild)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DensityRebuild)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    // As the program (see Common/runtimesettings.h).
    RuntimeSettings::RestartWithRuntimeSettings(argv);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
