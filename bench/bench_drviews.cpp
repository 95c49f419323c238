// The dead-reckoning views over a week of 40 Hz data (24 M rows): building
// and refitting the flat track of "Path Ferret", reprojecting a 24 M-point
// track in the space-time cube (what every arriving map tile costs), and the
// frames per second of the three views: the track view replaying, the
// rotation view stepping through the rows and the cube turning. The frame
// benchmarks need a GL display: run them under xvfb-run (skipped without a
// context). The cube's map has no tile server here, so its floor is grey.
#include "Common/runtimesettings.h"
#include "benchutil.h"

#include "Common/mathconstants.h"
#include "DataHandler/dataset.h"
#include "DeadReckoningWizard/drpathbuilder.h"
#include "Visualizers/GLVis/playback.h"
#include "Visualizers/LocationPathVis/tileserverconfig.h"
#include "DataHandler/trackpath.h"
#include "Visualizers/Pathferret/Widgets/deadreckoningglwidget.h"
#include "Visualizers/Pathferret/deadreckoningstrip.h"
#include "Visualizers/RotationVis/Widgets/rotationvisgl.h"
#include "Visualizers/SpaceTimeCube/Widgets/spacetimecubewidget.h"
#include "Visualizers/SpaceTimeCube/Widgets/trackpathspacetimecubegl.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QWindow>
#include <benchmark/benchmark.h>
#include <cmath>
#include <memory>
#include <vector>

namespace {

const int kDRRows = 24'000'000;

// A foraging walk: a heading that wanders and turns back, a speed that
// varies; the same numbers serve as pitch and roll for the rotation view.
DataSet* DRBenchData()
{
    static std::unique_ptr<DataSet> data;
    if (!data) {
        std::vector<std::vector<double>> columns(2, std::vector<double>(size_t(kDRRows)));
        unsigned state = 777u;
        double heading = 0.0;
        for (int i = 0; i < kDRRows; ++i) {
            state = state * 1664525u + 1013904223u;
            const double noise = double(state >> 8) / double(1u << 24) - 0.5;
            heading = std::fmod(heading + noise * 2.0 + 360.0, 360.0);
            columns[0][size_t(i)] = heading;
            columns[1][size_t(i)] = 0.2 + 0.1 * std::sin(i * 1e-4);
        }
        data = std::make_unique<DataSet>();
        data->SetAttributeNames(new QStringList{"heading", "speed"});
        data->SetAttributeTypes(new QList<AttributeType>{Other, Other});
        data->SetAttributeCount(2);
        data->AdoptColumns(std::move(columns));
        data->SetRowNumberTimes();
    }
    return data.get();
}

// The dead-reckoned track as positions, one per row, around 51.5 N.
TrackPath* DRBenchTrack()
{
    static std::unique_ptr<TrackPath> track;
    if (!track) {
        const double* heading = DRBenchData()->GetColumnData(0);
        const double* speed = DRBenchData()->GetColumnData(1);
        auto* points = new QList<LatLongPoint*>();
        points->reserve(kDRRows);
        double lat = 51.5;
        double lon = -0.1;
        for (int i = 0; i < kDRRows; ++i) {
            const double h = heading[i] * MathConstants::kPi / 180.0;
            lat += std::cos(h) * speed[i] * 9e-6;
            lon += std::sin(h) * speed[i] * 1.4e-5;
            points->append(new LatLongPoint{lat, lon});
        }
        track = std::make_unique<TrackPath>();
        track->SetPoints(points);
    }
    return track.get();
}

bool DRBenchShown(QWidget* widget)
{
    widget->show();
    QElapsedTimer waited;
    waited.start();
    while ((!widget->windowHandle() || !widget->windowHandle()->isExposed()) && waited.elapsed() < 5000)
        QApplication::processEvents(QEventLoop::AllEvents, 50);
    QApplication::processEvents();
    return widget->windowHandle() && widget->windowHandle()->isExposed();
}

void BM_StripBuildAndFit(benchmark::State& state)
{
    DataSet* data = DRBenchData();
    BenchUtil::ResetPeakRss();
    const std::size_t before = BenchUtil::CurrentRss();
    for (auto _ : state) {
        DeadReckoningStrip strip;
        strip.Build(data, 0, 1);
        strip.Fit(800, 600);
        benchmark::DoNotOptimize(strip.GetDrawnIndices().size());
    }
    state.counters["rows/s"] = benchmark::Counter(double(kDRRows), benchmark::Counter::kIsIterationInvariantRate);
    state.counters["peak MB"] = double(BenchUtil::PeakRss() - before) / 1e6;
}

void BM_StripRefit(benchmark::State& state)
{
    DeadReckoningStrip strip;
    strip.Build(DRBenchData(), 0, 1);
    int width = 800;
    for (auto _ : state) {
        strip.Fit(width, 600);
        width = width == 800 ? 801 : 800;
    }
    state.counters["drawn"] = double(strip.GetDrawnIndices().size());
}

void BM_PathFerretFrames(benchmark::State& state)
{
    DeadReckoningGLWidget view(DRBenchData(), 0, 1);
    PlayBack cursor;
    view.SetPlayBack(&cursor);
    view.resize(800, 600);
    if (!DRBenchShown(&view) || (view.grabFramebuffer(), !view.HasGL())) {
        state.SkipWithError("no GL display (run under xvfb-run)");
        return;
    }
    // Replay: the cursor paused at a new row every frame.
    int row = 0;
    for (auto _ : state) {
        cursor.Stop();
        cursor.Play(0, kDRRows);
        cursor.SetStep(row);
        cursor.timeout();
        cursor.SetStep(1);
        cursor.Pause();
        benchmark::DoNotOptimize(view.grabFramebuffer().constBits());
        row = (row + 997'331) % kDRRows;
    }
    state.counters["fps"] = benchmark::Counter(1.0, benchmark::Counter::kIsIterationInvariantRate);
    state.counters["drawn"] = double(view.GetDrawnPointCount());
}

void BM_RotationFrames(benchmark::State& state)
{
    RotationVisGL view(DRBenchData(), 0, 1);
    PlayBack cursor;
    view.SetPlayBack(&cursor);
    view.resize(500, 500);
    if (!DRBenchShown(&view) || (view.grabFramebuffer(), !view.HasGL())) {
        state.SkipWithError("no GL display (run under xvfb-run)");
        return;
    }
    cursor.Play(0, kDRRows);
    cursor.Pause();
    cursor.Pause(); // running again, stepped by hand below
    cursor.SetStep(4001);
    for (auto _ : state) {
        cursor.timeout();
        benchmark::DoNotOptimize(view.grabFramebuffer().constBits());
    }
    state.counters["fps"] = benchmark::Counter(1.0, benchmark::Counter::kIsIterationInvariantRate);
}

void BM_CubeReproject(benchmark::State& state)
{
    TrackPathSpaceTimeCubeGL cube;
    cube.SetPath(DRBenchTrack());
    for (auto _ : state)
        cube.ReprojectPath();
    state.counters["drawn"] = double(cube.GetDrawnIndices().size());
    cube.SetPath(nullptr);
}

// The time labels "Compute" gives a 24 M-row track: one string per minute,
// shared by its rows.
void BM_CubeTimeLabels(benchmark::State& state)
{
    BenchUtil::ResetPeakRss();
    const std::size_t before = BenchUtil::CurrentRss();
    for (auto _ : state) {
        std::unique_ptr<QStringList> labels(SpaceTimeCubeWidget::MakeTimeLabels(0, kDRRows));
        benchmark::DoNotOptimize(labels->size());
    }
    state.counters["peak MB"] = double(BenchUtil::PeakRss() - before) / 1e6;
}

// The track "Compute" builds for the cube (Cartesian, every row): Arg 0
// allocates each point on its own, Arg 1 in one block as Compute does.
void BM_CubeComputeTrack(benchmark::State& state)
{
    DataSet* data = DRBenchData();
    BenchUtil::ResetPeakRss();
    const std::size_t before = BenchUtil::CurrentRss();
    for (auto _ : state) {
        DRPathBuilder builder(data, 0, 1);
        builder.SetBlockAllocation(state.range(0) != 0);
        auto* points = new QList<LatLongPoint*>();
        if (!builder.ComputePath(*points, DRPathBuilder::Cartesian, new LatLongPoint{51.5, -0.1}, 0, 1.0, 0, kDRRows,
                                 false, 0.0)) {
            state.SkipWithError("refused");
            break;
        }
        TrackPath track;
        const int blockSize = builder.GetPointBlockSize();
        track.SetPoints(points, builder.TakePointBlock(), blockSize);
        benchmark::DoNotOptimize(track.GetPointCount());
    }
    state.counters["peak MB"] = double(BenchUtil::PeakRss() - before) / 1e6;
}

void BM_CubeTurnFrames(benchmark::State& state)
{
    TrackPathSpaceTimeCubeGL cube;
    cube.resize(700, 700);
    cube.SetPath(DRBenchTrack());
    if (!DRBenchShown(&cube) || (cube.grabFramebuffer(), !cube.HasGL())) {
        state.SkipWithError("no GL display (run under xvfb-run)");
        cube.SetPath(nullptr);
        return;
    }
    QKeyEvent up(QEvent::KeyPress, Qt::Key_Up, Qt::NoModifier);
    for (int k = 0; k < 10; ++k)
        QApplication::sendEvent(&cube, &up);
    for (auto _ : state) {
        QKeyEvent key(QEvent::KeyPress, Qt::Key_Left, Qt::NoModifier);
        QApplication::sendEvent(&cube, &key);
        benchmark::DoNotOptimize(cube.grabFramebuffer().constBits());
    }
    state.counters["fps"] = benchmark::Counter(1.0, benchmark::Counter::kIsIterationInvariantRate);
    state.counters["drawn"] = double(cube.GetLastDrawnCount());
    cube.SetPath(nullptr);
}

} // namespace

BENCHMARK(BM_StripBuildAndFit)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_StripRefit)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_PathFerretFrames)->Unit(benchmark::kMillisecond)->Iterations(30);
BENCHMARK(BM_RotationFrames)->Unit(benchmark::kMillisecond)->Iterations(30);
BENCHMARK(BM_CubeReproject)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_CubeTimeLabels)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_CubeComputeTrack)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_CubeTurnFrames)->Unit(benchmark::kMillisecond)->Iterations(30);

int main(int argc, char** argv)
{
    // As the program (see Common/runtimesettings.h).
    RuntimeSettings::RestartWithRuntimeSettings(argv);
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QT_LOGGING_RULES", "*.debug=false");
    QApplication app(argc, argv);
    // Nothing leaves the machine: the cube's map fetches no tiles.
    TileServerConfig offline = TileServerConfig::Defaults();
    offline.baseUrl.clear();
    TileServerConfig::SetProcessOverride(offline);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
