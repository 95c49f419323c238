// The path visualisation widget (plain latitude/longitude axes) over a long
// track (1 M and 24 M points, a random walk) at 800 by 600 pixels on the
// offscreen platform: the first paint after the track is added (the
// picture is built: one pass over the points) and a repaint without a
// change (drawn from the cached picture), and a wheel notch about the
// centre followed by a paint (the picture is built again for the new
// bounds; notches go in and out by turns). "segments" counts the segments
// drawn: a segment is drawn only when it enters a pixel the track's earlier
// segments did not pass through.
#include "Common/runtimesettings.h"
#include "benchutil.h"

#include "GUI/DataProcessor/pathvisualisationwidget.h"
#include "DataHandler/trackpath.h"

#include <QApplication>
#include <QCoreApplication>
#include <QImage>
#include <QWheelEvent>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

TrackPath* Track(std::int64_t points)
{
    return BenchUtil::SharedRandomWalkTrack(points, 11, 59.9, 10.7);
}

void BM_FirstPaint(benchmark::State& state)
{
    TrackPath* track = Track(state.range(0));
    QImage image(800, 600, QImage::Format_ARGB32);
    for (auto _ : state) {
        PathVisualisationWidget view;
        view.resize(800, 600);
        view.AddPath(0, track);
        view.SetPathVisible(0, true);
        view.render(&image);
        benchmark::DoNotOptimize(view.GetDrawnSegments());
        state.counters["segments"] = view.GetDrawnSegments();
        state.counters["dots"] = view.GetDrawnDots();
    }
}

// An 800 by 600 view of one track, painted once.
struct ShownTrack
{
    PathVisualisationWidget view;
    QImage image{800, 600, QImage::Format_ARGB32};

    explicit ShownTrack(TrackPath* track)
    {
        view.resize(800, 600);
        view.AddPath(0, track);
        view.SetPathVisible(0, true);
        view.render(&image);
    }
};

void BM_CachedRepaint(benchmark::State& state)
{
    ShownTrack shown(Track(state.range(0)));
    PathVisualisationWidget& view = shown.view;
    QImage& image = shown.image;
    for (auto _ : state)
        view.render(&image);
    state.counters["builds"] = view.GetPictureBuilds();
    state.counters["peak_rss_mb"] = double(BenchUtil::PeakRss()) / (1024.0 * 1024.0);
}

void BM_WheelZoom(benchmark::State& state)
{
    ShownTrack shown(Track(state.range(0)));
    PathVisualisationWidget& view = shown.view;
    QImage& image = shown.image;
    int angle = 120;
    for (auto _ : state) {
        QWheelEvent wheel(QPointF(400, 300), QPointF(400, 300), QPoint(), QPoint(0, angle), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(&view, &wheel);
        view.render(&image);
        angle = -angle;
    }
    state.counters["segments"] = view.GetDrawnSegments();
    state.counters["builds"] = view.GetPictureBuilds();
}

} // namespace

int main(int argc, char** argv)
{
    // As the program (see Common/runtimesettings.h).
    RuntimeSettings::RestartWithRuntimeSettings(argv);
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
    QApplication app(argc, argv);
    for (std::int64_t points : {std::int64_t(1000000), std::int64_t(24000000)}) {
        benchmark::RegisterBenchmark("FirstPaint", BM_FirstPaint)
            ->Arg(points)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime()
            ->Iterations(3);
        benchmark::RegisterBenchmark("CachedRepaint", BM_CachedRepaint)
            ->Arg(points)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime()
            ->Iterations(20);
        benchmark::RegisterBenchmark("WheelZoom", BM_WheelZoom)
            ->Arg(points)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime()
            ->Iterations(4);
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
