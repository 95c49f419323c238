// Scene lenses at 1 M and 24 M rows on the offscreen platform. "chrono bar
// drag": one mouse move of a lens bar along the chrono overview (the lens
// takes the rows under the bar) until the scene has painted, with an
// unlocked bar and with a locked one that carries its lens along; beside it
// the overview's first picture and one pass over the column in memory.
// "zoom handle drag": one mouse move of a handle of the zoom graph (its
// sections stretch and squeeze) until the picture is drawn again and the
// scene painted, a free handle and one collapsed with a partner that it
// carries; "zoom collapse": "Collapse Section" and "Uncollapse Handle" in
// turn; "zoom scene SVG": the scene with a snapshot drawn as lines into an
// SVG document, its size reported as svg_bytes.
// "stack lens handle drag": one mouse move of a handle's bottom line on the
// middle of three stack-lens levels (a mirrored copy joins it to the third)
// until the scene has painted; "stack lens add stack (mirror)": "Add Stack"
// with "Mirror Markers" under a level of four lens handles, painted;
// "stack lens svg": the three levels as an SVG drawing, its size a counter.
#include "Common/runtimesettings.h"
#include "benchutil.h"
#include "loggergenerator.h"

#include "DataHandler/dataset.h"
#include "TemporalLens/ChronoLenseScene/chronographpositionhandle.h"
#include "TemporalLens/ChronoLenseScene/chronolensscene.h"
#include "TemporalLens/ChronoLenseScene/lensgraphitem.h"
#include "TemporalLens/StackLensScene/stacklensgraphitem.h"
#include "TemporalLens/StackLensScene/stacklenshandle.h"
#include "TemporalLens/StackLensScene/stacklensscene.h"
#include "TemporalLens/ZoomScene/zoomscene.h"
#include "TemporalLens/ZoomScene/zoomscenegraphitem.h"
#include "TemporalLens/ZoomScene/zoomscenehandle.h"
#include "TemporalLens/studylabelcollection.h"

#include <QApplication>
#include <QBuffer>
#include <QGraphicsSceneMouseEvent>
#include <QImage>
#include <QPainter>
#include <QSvgGenerator>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

DataSet* SceneBenchData(std::int64_t rows)
{
    static std::int64_t built = -1;
    static std::unique_ptr<DataSet> data;
    if (built != rows) {
        data.reset();
        LoggerGenerator::Options options;
        options.rows = rows;
        options.dateTimeColumns = false;
        options.columns = 1;
        data = BenchUtil::MakeColumnDataSet(BenchUtil::ColumnNames(1), LoggerGenerator::Columns(options, 1));
        // The column summary belongs to the data set and is built once.
        data->GetColumnSummary(0);
        built = rows;
    }
    return data.get();
}

// A left-button mouse event on a scene, as a view sends it.
void LeftMouse(QGraphicsScene& scene, QEvent::Type type, QPointF at, QPointF down)
{
    QGraphicsSceneMouseEvent event(type);
    event.setScenePos(at);
    event.setButton(type == QEvent::GraphicsSceneMouseMove ? Qt::NoButton : Qt::LeftButton);
    event.setButtons(type == QEvent::GraphicsSceneMouseRelease ? Qt::NoButton : Qt::LeftButton);
    event.setButtonDownScenePos(Qt::LeftButton, down);
    QApplication::sendEvent(&scene, &event);
}

struct ChronoBench
{
    StudyLabelCollection labels;
    ChronoLensScene scene{&labels};
    QImage image{800, 200, QImage::Format_RGB32};

    explicit ChronoBench(DataSet* data)
    {
        scene.SetDataSet(data);
        Paint();
    }

    void Mouse(QEvent::Type type, QPointF at, QPointF down) { LeftMouse(scene, type, at, down); }

    // A lens over a tenth of the axis, widened to twice its pixels.
    LensGraphItem* AddLens()
    {
        Mouse(QEvent::GraphicsSceneMousePress, QPointF(300, 50), QPointF(300, 50));
        Mouse(QEvent::GraphicsSceneMouseRelease, QPointF(376, 50), QPointF(300, 50));
        scene.GetGraph()->addLens();
        LensGraphItem* lens = scene.GetGraph()->GetLenses().Entries().last().second;
        lens->SetRect(QRectF(0, 0, 152, 200));
        return lens;
    }

    // The scene as a view would show it.
    void Paint()
    {
        image.fill(Qt::white);
        QPainter painter(&image);
        scene.render(&painter, QRectF(0, 0, 800, 200), QRectF(0, 0, 800, 200));
        painter.end();
        benchmark::DoNotOptimize(image.bits());
    }
};

void BM_ChronoBarDrag(benchmark::State& state)
{
    ChronoBench bench(SceneBenchData(state.range(0)));
    LensGraphItem* lens = bench.AddLens();
    lens->GetPositionHandle()->lockedChanged(state.range(1) != 0);
    const QPointF grab(320, 195);
    bench.Mouse(QEvent::GraphicsSceneMousePress, grab, grab);
    int i = 0;
    for (auto _ : state) {
        // Back and forth along the axis, a mouse event at a time.
        const double offset = 10.0 * double(i % 30) - 150.0;
        ++i;
        bench.Mouse(QEvent::GraphicsSceneMouseMove, grab + QPointF(offset, 0), grab);
        bench.Paint();
    }
    bench.Mouse(QEvent::GraphicsSceneMouseRelease, grab, grab);
    state.counters["lens_rows"] = double(lens->GetTo() - lens->GetFrom());
}

struct ZoomBench
{
    StudyLabelCollection labels;
    ZoomScene scene{&labels};
    QImage image{800, 260, QImage::Format_RGB32};
    ZoomSceneGraphItem* graph = nullptr;

    explicit ZoomBench(DataSet* data)
    {
        scene.SetDataSet(data);
        graph = scene.GetRootGraph();
        graph->AddHandleAt(300);
        graph->AddHandleAt(500);
        graph->RepaintCache();
        Paint();
    }

    void Mouse(QEvent::Type type, QPointF at, QPointF down) { LeftMouse(scene, type, at, down); }

    void Paint()
    {
        image.fill(Qt::white);
        QPainter painter(&image);
        scene.render(&painter, QRectF(0, 0, 800, 260), QRectF(0, 0, 800, 260));
        painter.end();
        benchmark::DoNotOptimize(image.bits());
    }
};

void BM_ZoomHandleDrag(benchmark::State& state)
{
    ZoomBench bench(SceneBenchData(state.range(0)));
    if (state.range(1) != 0)
        bench.graph->CollapseAt(400);
    ZoomSceneHandle* handle = bench.graph->GetHandles().at(2);
    const QPointF grab(handle->GetPixelPosition(), 100);
    bench.Mouse(QEvent::GraphicsSceneMousePress, grab, grab);
    const int builds = bench.graph->GetCacheBuilds();
    int i = 0;
    for (auto _ : state) {
        const double offset = 10.0 * double(i % 20) - 100.0;
        ++i;
        bench.Mouse(QEvent::GraphicsSceneMouseMove, grab + QPointF(offset, 0), grab);
        // The picture the event asked for, as the event loop draws it.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
        bench.Paint();
    }
    bench.Mouse(QEvent::GraphicsSceneMouseRelease, grab, grab);
    state.counters["pictures_per_event"] = double(bench.graph->GetCacheBuilds() - builds) / double(i);
}

void BM_ZoomCollapse(benchmark::State& state)
{
    ZoomBench bench(SceneBenchData(state.range(0)));
    int i = 0;
    for (auto _ : state) {
        if (i++ % 2 == 0)
            bench.graph->CollapseAt(400);
        else
            bench.graph->uncollapseHandle(bench.graph->GetHandles().at(1));
        bench.Paint();
    }
}

void BM_ZoomSceneSvg(benchmark::State& state)
{
    ZoomBench bench(SceneBenchData(state.range(0)));
    bench.graph->CollapseAt(400);
    bench.scene.addGraph();
    qint64 bytes = 0;
    for (auto _ : state) {
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        QSvgGenerator generator;
        generator.setOutputDevice(&buffer);
        generator.setSize(QSize(800, 230));
        generator.setViewBox(QRect(0, 0, 800, 230));
        bench.scene.SetCacheEnabled(false);
        QPainter painter(&generator);
        bench.scene.render(&painter, QRectF(0, 0, 800, 230), bench.scene.itemsBoundingRect(), Qt::KeepAspectRatio);
        painter.end();
        bench.scene.SetCacheEnabled(true);
        bytes = buffer.size();
    }
    state.counters["svg_bytes"] = double(bytes);
}

void BM_ChronoOverviewPicture(benchmark::State& state)
{
    ChronoBench bench(SceneBenchData(state.range(0)));
    for (auto _ : state)
        bench.scene.GetGraph()->RepaintCache();
}

void BM_FloorOneColumnPass(benchmark::State& state)
{
    DataSet* data = SceneBenchData(state.range(0));
    const double* column = data->GetColumnData(0);
    const std::int64_t rows = data->GetItemCount();
    for (auto _ : state) {
        double sum = 0.0;
        for (std::int64_t r = 0; r < rows; ++r)
            sum += column[r];
        benchmark::DoNotOptimize(sum);
    }
}

// A stack lens of three levels: two lens handles joining the first level
// to the second, mirrored into the third.
struct StackBench
{
    StudyLabelCollection labels;
    StackLensScene scene{&labels};
    QImage image{800, 900, QImage::Format_RGB32};

    explicit StackBench(DataSet* data)
    {
        scene.SetDataSet(data);
        StackLensGraphItem* top = scene.GetLevels()->first();
        const int rows = data->GetItemCount();
        for (int index : {rows / 4, rows / 2})
            scene.addZoomHandle(top, index);
        // Spread: the second level magnifies the stretch between them.
        QList<StackLensHandle*>* handles = scene.GetLevels()->at(1)->GetHandles();
        handles->at(1)->MoveBottomLine(100, true);
        handles->at(2)->MoveBottomLine(700, true);
        scene.mirrorParentHandles(true);
        scene.addStackLevel();
        Paint();
    }

    void Mouse(QEvent::Type type, QPointF at, QPointF down)
    {
        QGraphicsSceneMouseEvent event(type);
        event.setScenePos(at);
        event.setButton(type == QEvent::GraphicsSceneMouseMove ? Qt::NoButton : Qt::LeftButton);
        event.setButtons(type == QEvent::GraphicsSceneMouseRelease ? Qt::NoButton : Qt::LeftButton);
        event.setButtonDownScenePos(Qt::LeftButton, down);
        QApplication::sendEvent(&scene, &event);
    }

    // The scene from y on, as a view would show it.
    void Paint(double y = 0.0)
    {
        image.fill(Qt::white);
        QPainter painter(&image);
        scene.render(&painter, QRectF(0, 0, 800, 900), QRectF(0, y, 800, 900));
        painter.end();
        benchmark::DoNotOptimize(image.bits());
    }

    int Pictures()
    {
        int builds = 0;
        for (StackLensGraphItem* level : *scene.GetLevels())
            builds += level->GetCacheBuilds();
        return builds;
    }
};

void BM_StackLensHandleDrag(benchmark::State& state)
{
    StackBench bench(SceneBenchData(state.range(0)));
    // The bottom line of the second lens handle, on the middle level.
    const QPointF grab(700, 400);
    bench.Mouse(QEvent::GraphicsSceneMousePress, grab, grab);
    const int before = bench.Pictures();
    int i = 0;
    for (auto _ : state) {
        const double offset = 10.0 * double(i % 30) - 150.0;
        ++i;
        bench.Mouse(QEvent::GraphicsSceneMouseMove, grab + QPointF(offset, 0), grab);
        bench.Paint();
    }
    bench.Mouse(QEvent::GraphicsSceneMouseRelease, grab, grab);
    state.counters["pictures_per_event"] = double(bench.Pictures() - before) / double(i);
}

void BM_StackLensAddStackMirror(benchmark::State& state)
{
    DataSet* data = SceneBenchData(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        auto bench = std::make_unique<StackBench>(data);
        state.ResumeTiming();
        bench->scene.addStackLevel();
        // Down to the new level, so its picture is drawn too.
        bench->Paint(bench->scene.GetLevels()->last()->y() - 600.0);
        state.PauseTiming();
        bench.reset();
        state.ResumeTiming();
    }
}

void BM_StackLensSvg(benchmark::State& state)
{
    StackBench bench(SceneBenchData(state.range(0)));
    qint64 bytes = 0;
    for (auto _ : state) {
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        QSvgGenerator generator;
        generator.setOutputDevice(&buffer);
        generator.setSize(QSize(800, 900));
        generator.setViewBox(QRect(0, 0, 800, 900));
        bench.scene.SetCacheEnabled(false);
        {
            QPainter painter(&generator);
            bench.scene.render(&painter, QRectF(0, 0, 800, 900), bench.scene.itemsBoundingRect(),
                               Qt::IgnoreAspectRatio);
        }
        bench.scene.SetCacheEnabled(true);
        bytes = buffer.size();
    }
    state.counters["svg_bytes"] = double(bytes);
}

} // namespace

int main(int argc, char** argv)
{
    // As the program (see Common/runtimesettings.h).
    RuntimeSettings::RestartWithRuntimeSettings(argv);
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
    QApplication app(argc, argv);
    for (std::int64_t rows : {std::int64_t(1000000), std::int64_t(24000000)}) {
        for (std::int64_t locked : {0, 1}) {
            benchmark::RegisterBenchmark(locked ? "chrono bar drag (locked)" : "chrono bar drag", BM_ChronoBarDrag)
                ->Args({rows, locked})
                ->Unit(benchmark::kMillisecond)
                ->UseRealTime()
                ->Iterations(30);
        }
        for (std::int64_t linked : {0, 1}) {
            benchmark::RegisterBenchmark(linked ? "zoom handle drag (collapsed pair)" : "zoom handle drag",
                                         BM_ZoomHandleDrag)
                ->Args({rows, linked})
                ->Unit(benchmark::kMillisecond)
                ->UseRealTime()
                ->Iterations(30);
        }
        benchmark::RegisterBenchmark("zoom collapse", BM_ZoomCollapse)
            ->Arg(rows)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime()
            ->Iterations(10);
        benchmark::RegisterBenchmark("zoom scene SVG", BM_ZoomSceneSvg)
            ->Arg(rows)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime()
            ->Iterations(3);
        benchmark::RegisterBenchmark("chrono overview picture", BM_ChronoOverviewPicture)
            ->Arg(rows)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime()
            ->Iterations(5);
        benchmark::RegisterBenchmark("stack lens handle drag", BM_StackLensHandleDrag)
            ->Arg(rows)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime()
            ->Iterations(30);
        benchmark::RegisterBenchmark("stack lens add stack (mirror)", BM_StackLensAddStackMirror)
            ->Arg(rows)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime()
            ->Iterations(3);
        benchmark::RegisterBenchmark("stack lens svg", BM_StackLensSvg)
            ->Arg(rows)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime()
            ->Iterations(1);
        benchmark::RegisterBenchmark("Floor_OneColumnPass", BM_FloorOneColumnPass)
            ->Arg(rows)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime()
            ->Iterations(10);
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
