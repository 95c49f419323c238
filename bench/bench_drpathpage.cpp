// "Compute" and Next of the dead-reckoning path page, and "Compute" of the
// parameters dialog, on 1 M and 24 M rows (a week at 40 Hz) of a logger
// recording with a heading and a VeDBA column, on the offscreen platform
// at 1000 by 700 pixels. Meant to run on one core (OMP_NUM_THREADS=1,
// taskset -c N).
//
// - PageCompute: the page's "Compute" as the user presses it again: the
//   track of every row (under the progress dialog), the previous track
//   freed, the map given the new one and painted once.
// - PageNext: Next writes "DR_Latitude" and "DR_Longitude" from the track
//   (/1: beside the four columns of an earlier GPS correction, which Next
//   empties); "longest_gap_ms" is the longest the event loop waited (the
//   columns are made beside the window), "cpu_s" the process's CPU time.
// - DialogCompute: the parameters dialog's "Compute", with a start typed
//   as a user types one (the generated data has no GPS fix): the track
//   walked straight into both columns, the previous columns replaced; the
//   floor runs after each (untimed) for the ratio ("x floor").
// - DialogFloor: the floor the dialog is held to, one pass that reads the
//   heading and speed columns and writes two new columns.
// - DialogComputeMissing: DialogCompute over the same logger with 0.1 % of
//   its headings and 0.1 % of its speeds missing (NaN), which the walk
//   carries across; at most twice DialogCompute is the aim.
// Goal: each under 3 s at 24 M rows. No tile server: the tiles are the grey
// empty ones.
#include "benchutil.h"
#include "loggergenerator.h"
#include "loopwatch.h"

#include "Common/runtimesettings.h"
#include "DataHandler/dataset.h"
#include "DeadReckoningWizard/Wizard/DeadReckoning/deadreckoningcomputeparamsdialog.h"
#include "DeadReckoningWizard/Wizard/DeadReckoning/deadreckoningparamsform.h"
#include "DeadReckoningWizard/Wizard/DeadReckoning/deadreckoningpathpage.h"
#include "DeadReckoningWizard/deadreckoningparams.h"
#include "Visualizers/LocationPathVis/Widgets/slippymappathvis.h"

#include <QApplication>
#include <QImage>
#include <QLineEdit>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <vector>

namespace {

const int kGenerated = 8;

DataSet* PathBenchData(std::int64_t rows, bool missing = false, bool corrections = false)
{
    static std::int64_t builtRows = -1;
    static bool builtMissing = false;
    static bool builtCorrections = false;
    static std::unique_ptr<DataSet> data;
    if (builtRows != rows || builtMissing != missing || builtCorrections != corrections) {
        data.reset();
        LoggerGenerator::Options options;
        options.rows = rows;
        std::vector<std::vector<double>> columns = LoggerGenerator::Columns(options, kGenerated);
        BenchUtil::AppendHeadingAndSpeed(columns, 3, 0);
        if (missing) {
            const double none = std::numeric_limits<double>::quiet_NaN();
            for (std::int64_t r = 0; r < rows; ++r) {
                const std::uint64_t hash = std::uint64_t(r) * 0x9E3779B97F4A7C15ull >> 40;
                if (hash % 1000 == 0)
                    columns[kGenerated][size_t(r)] = none;
                else if (hash % 1000 == 500)
                    columns[kGenerated + 1][size_t(r)] = none;
            }
        }
        QStringList names = BenchUtil::ColumnNames(kGenerated)
                            << QStringLiteral("Head_Yaw_Angle") << QStringLiteral("VeDBA");
        if (corrections) {
            // A correction fitted to an earlier track: Next empties it.
            for (const char* name :
                 {"Corrected_Latitude", "Corrected_Longitude", "Heading Offset", "Speed Coefficent"}) {
                names << QString::fromLatin1(name);
                columns.emplace_back(size_t(rows), 1.0);
            }
        }
        data = BenchUtil::MakeColumnDataSet(names, std::move(columns));
        // Ranged, as a data set read from a file is.
        data->ComputeMinMax();
        builtRows = rows;
        builtMissing = missing;
        builtCorrections = corrections;
    }
    return data.get();
}

struct PathBenchPage
{
    DataSet* data;
    DeadReckoningParams params;
    DeadReckoningParams* paramsField = &params;
    HeadYawCollection* headYaw = nullptr;
    QVector<int> stack;
    QList<int> queue;
    std::unique_ptr<DeadReckoningPathPage> page;

    explicit PathBenchPage(std::int64_t rows, bool corrections = false)
        : data(PathBenchData(rows, false, corrections))
    {
        page = std::make_unique<DeadReckoningPathPage>(&stack, &queue, nullptr, &data, &paramsField, &headYaw, nullptr);
        page->resize(1000, 700);
        page->initializePage();
        // The generated logger has no GPS fix: a user types the start.
        page->GetForm()->GetStartLatitudeEdit()->setText(QStringLiteral("-33.9249"));
        page->GetForm()->GetStartLongitudeEdit()->setText(QStringLiteral("18.4241"));
    }
};

void BM_PageCompute(benchmark::State& state)
{
    PathBenchPage bench(state.range(0));
    SlippyMapPathVis* map = bench.page->GetMapView();
    map->resize(1000, 700);
    QImage image(1000, 700, QImage::Format_RGB32);
    bench.page->computePath(); // the track a repeated press replaces
    for (auto _ : state) {
        bench.page->computePath();
        map->render(&image);
        if (!bench.page->GetTrack()) {
            state.SkipWithError("no track");
            break;
        }
    }
    state.counters["peak_rss_mb"] = double(BenchUtil::PeakRss()) / 1048576.0;
}

void BM_PageNext(benchmark::State& state)
{
    PathBenchPage bench(state.range(0), state.range(1) != 0);
    bench.page->computePath();
    double longest = 0.0;
    double cpu = 0.0;
    for (auto _ : state) {
        LoopWatch watch;
        watch.Begin();
        const bool written = bench.page->validatePage();
        watch.End();
        if (!written) {
            state.SkipWithError("Next refused");
            break;
        }
        longest = std::max(longest, watch.LongestGapMs());
        cpu += watch.CpuSeconds();
    }
    state.counters["longest_gap_ms"] = longest;
    state.counters["cpu_s"] = cpu / double(std::max<benchmark::IterationCount>(1, state.iterations()));
}

// The floor the dialog's "Compute" is held to: one pass that reads the
// heading and speed columns and writes two new columns.
void DialogFloorPass(const DataSet* data)
{
    const int heading = data->GetAttributeIndex(QStringLiteral("Head_Yaw_Angle"));
    const int speed = data->GetAttributeIndex(QStringLiteral("VeDBA"));
    benchmark::DoNotOptimize(
        BenchUtil::ReadWritePass({data->GetColumnData(heading), data->GetColumnData(speed)}, data->GetItemCount(), 2));
}

// The floor runs once after each "Compute" (untimed) for the ratio.
void DialogCompute(benchmark::State& state, bool missing)
{
    DataSet* data = PathBenchData(state.range(0), missing);
    DeadReckoningParams params;
    DeadReckoningParams* paramsField = &params;
    DeadReckoningComputeParamsDialog dialog(&data, &paramsField);
    // The generated logger has no GPS fix: a user types the start.
    dialog.GetForm()->GetStartLatitudeEdit()->setText(QStringLiteral("-33.9249"));
    dialog.GetForm()->GetStartLongitudeEdit()->setText(QStringLiteral("18.4241"));
    int computed = 0;
    QObject::connect(&dialog, &DeadReckoningComputeParamsDialog::newPathComputed, [&computed]() { ++computed; });
    BenchUtil::FloorComparison comparison([data]() { DialogFloorPass(data); });
    for (auto _ : state) {
        comparison.Time([&dialog]() {
            dialog.computePath();
            return true;
        });
        state.PauseTiming();
        comparison.TimeFloor();
        state.ResumeTiming();
    }
    if (computed != int(state.iterations()))
        state.SkipWithError("Compute refused");
    comparison.Report(state);
}

void BM_DialogCompute(benchmark::State& state)
{
    if (state.range(0) == 24000000)
        state.SetLabel("before: 1710 ms, 96x DialogFloor; 2 MB pages, load 19-26: 4117 ms, 18.4x");
    DialogCompute(state, false);
}

void BM_DialogComputeMissing(benchmark::State& state)
{
    DialogCompute(state, true);
}

void BM_DialogFloor(benchmark::State& state)
{
    DataSet* data = PathBenchData(state.range(0));
    for (auto _ : state)
        DialogFloorPass(data);
}

} // namespace

int main(int argc, char** argv)
{
    // As the program: idle worker threads sleep and large blocks take 2 MB pages (see Common/runtimesettings.h).
    RuntimeSettings::RestartWithRuntimeSettings(argv);
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
    QApplication app(argc, argv);
    BenchUtil::UseNoTileServer();
    for (std::int64_t rows : {std::int64_t(1000000), std::int64_t(24000000)}) {
        const int iterations = rows > 1000000 ? 3 : 10;
        benchmark::RegisterBenchmark("PageCompute", BM_PageCompute)
            ->Arg(rows)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime()
            ->Iterations(iterations);
        benchmark::RegisterBenchmark("PageNext", BM_PageNext)
            ->Args({rows, 0})
            ->Args({rows, 1})
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime()
            ->Iterations(iterations);
        benchmark::RegisterBenchmark("DialogCompute", BM_DialogCompute)
            ->Arg(rows)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime()
            ->Iterations(iterations);
        benchmark::RegisterBenchmark("DialogFloor", BM_DialogFloor)
            ->Arg(rows)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime()
            ->Iterations(iterations);
        benchmark::RegisterBenchmark("DialogComputeMissing", BM_DialogComputeMissing)
            ->Arg(rows)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime()
            ->Iterations(iterations);
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
