// The map path view over a long GPS-like track (1 M and 24 M points, a
// random walk around Oslo) at 1000 by 700 pixels on the offscreen
// platform: adding the track and painting it the first time, then one pan
// step (an arrow key: the map moves by 20 pixels and the view is painted
// again), with and without half of the rows labelled. No tile server: the
// tiles are the grey empty ones, so the time is the track's and the
// marks'. Goal: under 100 ms per pan step after the first paint.
#include "Common/runtimesettings.h"
#include "benchutil.h"

#include "CutHandler/cutsegment.h"
#include "LabelHandler/behaviorlabel.h"
#include "Visualizers/LocationPathVis/slippymap.h"
#include "Visualizers/LocationPathVis/Widgets/slippymappathvis.h"
#include "DataHandler/trackpath.h"

#include <QApplication>
#include <QImage>
#include <QKeyEvent>
#include <benchmark/benchmark.h>
#include <memory>
#include <vector>

namespace {

TrackPath* Track(std::int64_t points)
{
    return BenchUtil::SharedRandomWalkTrack(points, 7, 59.9138204, 10.7387413);
}

// Every other stretch of 1000 rows labelled (half of the rows).
struct HalfLabelled
{
    std::vector<std::unique_ptr<CutSegment>> segments;
    BehaviorLabel label;
    explicit HalfLabelled(std::int64_t rows)
    {
        label.SetColor(Qt::blue);
        for (std::int64_t start = 0; start + 1000 <= rows; start += 2000) {
            segments.push_back(std::make_unique<CutSegment>(int(start), int(start + 1000)));
            label.LabelSegmentSilent(segments.back().get());
        }
    }
};

void Paint(SlippyMapPathVis& view, QImage& image)
{
    view.render(&image);
}

void BM_AddAndFirstPaint(benchmark::State& state)
{
    TrackPath* track = Track(state.range(0));
    QImage image(1000, 700, QImage::Format_RGB32);
    for (auto _ : state) {
        SlippyMapPathVis view;
        view.resize(1000, 700);
        view.AddPath(0, track);
        Paint(view, image);
        benchmark::DoNotOptimize(view.GetDrawnPointCount());
    }
}

void BM_PanStep(benchmark::State& state)
{
    TrackPath* track = Track(state.range(0));
    std::unique_ptr<HalfLabelled> labels;
    if (state.range(1))
        labels = std::make_unique<HalfLabelled>(state.range(0));
    SlippyMapPathVis view;
    view.resize(1000, 700);
    view.AddPath(0, track);
    if (labels)
        view.SetLabels({&labels->label});
    QImage image(1000, 700, QImage::Format_RGB32);
    Paint(view, image);
    int key = 0;
    for (auto _ : state) {
        QKeyEvent press(QEvent::KeyPress, (key++ % 2) ? Qt::Key_Left : Qt::Key_Right, Qt::NoModifier);
        QApplication::sendEvent(&view, &press);
        Paint(view, image);
    }
    state.counters["drawn_points"] = view.GetDrawnPointCount();
    state.counters["marks"] = view.GetDrawnMarkCount();
    state.counters["peak_rss_mb"] = double(BenchUtil::PeakRss()) / (1024.0 * 1024.0);
}

} // namespace

int main(int argc, char** argv)
{
    // As the program (see Common/runtimesettings.h).
    RuntimeSettings::RestartWithRuntimeSettings(argv);
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
    QApplication app(argc, argv);
    BenchUtil::UseNoTileServer();
    for (std::int64_t points : {std::int64_t(1000000), std::int64_t(24000000)}) {
        benchmark::RegisterBenchmark("AddTrackAndFirstPaint", BM_AddAndFirstPaint)
            ->Arg(points)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime()
            ->Iterations(5);
        for (int labelled : {0, 1})
            benchmark::RegisterBenchmark("PanStep", BM_PanStep)
                ->Args({points, labelled})
                ->Unit(benchmark::kMillisecond)
                ->UseRealTime()
                ->Iterations(20);
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
