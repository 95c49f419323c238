// A line through each kind of lens axis at 1 M and 24 M rows, painted into a
// 2000-pixel image as a lens view rebuilds its cached picture, beside the
// floor of one memory pass over the same column; the column summary the line
// draws from, built once per data change; the size of an SVG of a
// 24 M-row lens view; the four lens views themselves (signal lens, smooth
// signal lens, lens pixel, lens river) at 2000 pixels: a rebuild of the
// cached picture, an arrow-key move and an edge release; and a stack zoom
// 2000 pixels wide with 1, 5 or 15 levels, adding a level and moving one with
// its levels below, each until the whole stack has painted. Then the "Temporal Data Inspector"
// with every view at 24 M rows: its opening (built, shown and painted) and a
// switch of the attribute, each with the count of pictures the views that
// bin or draw every row built (eight: once each).
#include "Common/runtimesettings.h"
#include "benchutil.h"
#include "loggergenerator.h"

#include "DataHandler/dataset.h"
#include "DataHandler/minmaxpyramid.h"
#include "TemporalLens/Visualizers/nonlinearaxis.h"
#include "TemporalLens/Visualizers/nonlineartimeplot.h"
#include "TemporalLens/Visualizers/Widgets/signallenspixelplot.h"
#include "TemporalLens/Visualizers/Widgets/signallensplot.h"
#include "TemporalLens/Visualizers/Widgets/signallensriverplot.h"
#include "TemporalLens/Visualizers/smoothaxis.h"
#include "TemporalLens/Visualizers/Widgets/smoothsignallensplot.h"
#include "TemporalLens/Visualizers/smoothtimeplot.h"
#include "TemporalLens/Visualizers/Widgets/stackzoomvisualiser.h"
#include "TemporalLens/Visualizers/Widgets/temporalrivervisualiser.h"
#include "TemporalLens/Visualizers/Widgets/timeintensitypixelplot.h"
#include "TemporalLens/Visualizers/Widgets/timeintensityriverplot.h"
#include "TemporalLens/Visualizers/Widgets/timeintensitytwodpixelplot.h"
#include "TemporalLens/Widgets/temporallenswindow.h"
#include "TemporalLens/studylabelcollection.h"
#include "Visualizers/TimeIntensityGraph/amplitudeline.h"
#include "Visualizers/TimeIntensityGraph/lineplot.h"
#include "Visualizers/TimeIntensityGraph/timeaxis.h"

#include <QApplication>
#include <QBuffer>
#include <QComboBox>
#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QSvgGenerator>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <memory>
#include <string>

namespace {

const int kWidth = 2000;
const int kHeight = 200;

// Generated accelerometer columns (Acc_X, then Acc_Y), kept while the row
// and column counts stay.
DataSet* Data(std::int64_t rows, int columns = 1)
{
    static std::int64_t builtRows = -1;
    static int builtColumns = 0;
    static std::unique_ptr<DataSet> data;
    if (builtRows != rows || builtColumns != columns) {
        data.reset();
        LoggerGenerator::Options options;
        options.rows = rows;
        const QStringList names = QStringList({"Acc_X", "Acc_Y"}).mid(0, columns);
        data = BenchUtil::MakeColumnDataSet(names, LoggerGenerator::Columns(options, columns));
        data->ComputeMinMax();
        builtRows = rows;
        builtColumns = columns;
    }
    return data.get();
}

enum AxisKind { Plain, Slitted, LensLinear, LensSlitted, Smooth };

// A plot of the kind, sized to the image, with a 100-pixel lens centred on
// 2000 rows in the middle of the data.
std::unique_ptr<LinePlot> MakePlot(AxisKind kind, DataSet* data)
{
    std::unique_ptr<LinePlot> plot;
    if (kind == Smooth)
        plot.reset(new SmoothTimePlot(0));
    else if (kind == LensLinear || kind == LensSlitted)
        plot.reset(new NonLinearTimePlot(0));
    else
        plot.reset(new LinePlot(0));
    plot->SetDataSet(data);
    plot->SetRightPadding(35);
    plot->SetSize(float(kHeight), float(kWidth));
    if (kind == Slitted)
        plot->SetAxisType(1);
    const int first = data->GetItemCount() / 2;
    if (auto* lens = dynamic_cast<NonLinearTimePlot*>(plot.get())) {
        lens->GetNonLinearAxis()->SetAxisType(kind == LensSlitted ? NonLinearAxis::Slitted : NonLinearAxis::Linear);
        lens->SetLens(first, first + 2000, 100, true);
    }
    if (auto* smooth = dynamic_cast<SmoothTimePlot*>(plot.get()))
        smooth->SetLens(first, first + 2000, 100, true);
    return plot;
}

void PaintLine(LinePlot& plot, QPaintDevice& device)
{
    QPainter painter(&device);
    plot.GetAmplitudeLine()->Paint(painter);
}

void BM_LinePaint(benchmark::State& state)
{
    const auto kind = AxisKind(state.range(0));
    DataSet* data = Data(state.range(1));
    auto plot = MakePlot(kind, data);
    QImage image(kWidth, kHeight, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    PaintLine(*plot, image); // the column summary, built once per data change
    for (auto _ : state) {
        image.fill(Qt::white);
        PaintLine(*plot, image);
        benchmark::DoNotOptimize(image.bits());
    }
    const int rows = data->GetItemCount();
    const LineGeometry geometry = plot->GetAmplitudeLine()->ComputeGeometry(
        data->GetColumnData(0), 0, rows, 0, -1.0, double(kWidth) + 1.0, data->GetColumnSummary(0).get());
    state.counters["primitives"] = geometry.SegmentCount();
    state.counters["runs"] = plot->GetTimeAxis()->MonotonePieces(0, rows - 1).size();
    state.SetLabel(QStringList({"plain", "slitted", "lens linear", "lens slitted", "smooth"})[int(kind)].toStdString());
}

// One pass over the column the line draws.
void ColumnPass(DataSet* data)
{
    double lo = 0.0;
    double hi = 0.0;
    benchmark::DoNotOptimize(MinMaxPyramid::ScanMinMax(data->GetColumnData(0), 0, data->GetItemCount(), lo, hi));
    benchmark::DoNotOptimize(lo);
}

// The floor.
void BM_ColumnPass(benchmark::State& state)
{
    DataSet* data = Data(state.range(0));
    for (auto _ : state)
        ColumnPass(data);
}

double Milliseconds(std::chrono::steady_clock::duration elapsed)
{
    return std::chrono::duration<double, std::milli>(elapsed).count();
}

// The floor taken beside a figure: the fastest of five column passes.
double ColumnPassMilliseconds(DataSet* data)
{
    double best = 0.0;
    for (int i = 0; i < 5; ++i) {
        const auto start = std::chrono::steady_clock::now();
        ColumnPass(data);
        const double ms = Milliseconds(std::chrono::steady_clock::now() - start);
        best = i == 0 ? ms : std::min(best, ms);
    }
    return best;
}

// A cached-picture rebuild after the data changed: the summary is built
// again, then the lens view painted.
void BM_RebuildAfterChange(benchmark::State& state)
{
    DataSet* data = Data(state.range(0));
    auto plot = MakePlot(LensLinear, data);
    QImage image(kWidth, kHeight, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        data->Touch();
        image.fill(Qt::white);
        PaintLine(*plot, image);
        benchmark::DoNotOptimize(image.bits());
    }
}

void BM_SvgOfLensView(benchmark::State& state)
{
    const auto kind = AxisKind(state.range(0));
    DataSet* data = Data(state.range(1));
    auto plot = MakePlot(kind, data);
    qint64 bytes = 0;
    for (auto _ : state) {
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        QSvgGenerator generator;
        generator.setOutputDevice(&buffer);
        generator.setSize(QSize(kWidth, kHeight));
        generator.setViewBox(QRect(0, 0, kWidth, kHeight));
        {
            QPainter painter(&generator);
            plot->Paint(painter, true);
        }
        bytes = buffer.size();
    }
    state.counters["svg_bytes"] = double(bytes);
    state.SetLabel(QStringList({"plain", "slitted", "lens linear", "lens slitted", "smooth"})[int(kind)].toStdString());
}

enum LensView { SignalLens, SmoothSignalLens, PixelLens, RiverLens };
enum LensStep { Rebuild, KeyMove, EdgeRelease };

// The binned lens views' figures before their regions were kept between
// rebuilds and the river was drawn in strips: medians of three runs of the
// earlier build, wall time per step with 8 threads, taken in the same
// session as the new ones on the shared 8-core machine at a load average of
// 14 (the river's key move took 155-227 ms at a load of 25; the issue had it
// at 70-117 ms on a busy machine).
std::string Before(LensView kind, LensStep step)
{
    static const char* const pixel[] = {"18.4 ms", "19.3 ms", "18.4 ms"};
    static const char* const river[] = {"76.3 ms", "73.9 ms (71-77; 155-227 at load 25)", "71.2 ms"};
    if (kind == PixelLens)
        return std::string(" (before: ") + pixel[step] + ")";
    if (kind == RiverLens)
        return std::string(" (before: ") + river[step] + ")";
    return std::string();
}

void SendMouse(QWidget* view, QEvent::Type type, Qt::MouseButton button, Qt::MouseButtons held, double x)
{
    QMouseEvent event(type, QPointF(x, 100), QPointF(x, 100), button, held, Qt::NoModifier);
    QApplication::sendEvent(view, &event);
}

// A lens view 2000 x 200 whose lens was made from a 40-pixel selection in
// the middle, then one of its steps that rebuild the cached picture.
void BM_LensViewStep(benchmark::State& state)
{
    const auto kind = LensView(state.range(0));
    const auto step = LensStep(state.range(1));
    DataSet* data = Data(state.range(2));
    const double floor = ColumnPassMilliseconds(data);
    StudyLabelCollection labels;
    std::unique_ptr<LensPlotWidget> view;
    if (kind == SignalLens)
        view.reset(new SignalLensPlot(&labels));
    else if (kind == SmoothSignalLens)
        view.reset(new SmoothSignalLensPlot(&labels));
    else if (kind == PixelLens)
        view.reset(new SignalLensPixelPlot(&labels));
    else
        view.reset(new SignalLensRiverPlot(&labels));
    view->resize(kWidth, kHeight);
    view->SetDataSet(data);
    SendMouse(view.get(), QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, 1000);
    SendMouse(view.get(), QEvent::MouseMove, Qt::NoButton, Qt::LeftButton, 1040);
    SendMouse(view.get(), QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, 1040);
    QMetaObject::invokeMethod(view.get(), "zoomOnRegion");
    int moves = 0;
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        if (step == Rebuild) {
            view->SetupPlotZoom();
        } else if (step == KeyMove) {
            QKeyEvent key(QEvent::KeyPress, (moves++ % 2) ? Qt::Key_Left : Qt::Key_Right, Qt::NoModifier);
            QApplication::sendEvent(view.get(), &key);
        } else {
            const double edge = view->GetModel().GetLensEndPixel();
            SendMouse(view.get(), QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, edge);
            SendMouse(view.get(), QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton,
                      edge + ((moves++ % 2) ? -3.0 : 3.0));
        }
        benchmark::DoNotOptimize(view->GetCachedPicture());
    }
    const double perStep = Milliseconds(std::chrono::steady_clock::now() - start) / double(state.iterations());
    state.counters["lens_rows"] = double(view->GetModel().GetZoomEndIndex() - view->GetModel().GetZoomStartIndex() + 1);
    // The figure beside its floor, in the same run.
    state.counters["step_ms"] = perStep;
    state.counters["column_pass_ms"] = floor;
    state.counters["passes"] = perStep / floor;
    state.SetLabel(
        QStringList({"signal lens", "smooth signal lens", "lens pixel", "lens river"})[int(kind)].toStdString() + " "
        + QStringList({"rebuild", "key move", "edge release"})[int(step)].toStdString() + Before(kind, step));
}

enum StackStep { AddLevel, MoveLevel };

// A stack zoom whose levels fill rows of five: the first five from the root,
// each later one from the level five before it, over a fifth of its rows.
void BM_StackZoomStep(benchmark::State& state)
{
    const int levels = int(state.range(0));
    const auto step = StackStep(state.range(1));
    DataSet* data = Data(state.range(2));
    StudyLabelCollection labels;
    StackZoomVisualiser root(&labels, Qt::white);
    root.SetDataSet(data);
    root.resize(kWidth, kHeight);
    root.show();
    QList<StackZoomVisualiser*> made;
    for (int i = 0; i < levels; ++i) {
        StackZoomVisualiser* parent = i < 5 ? &root : made.at(i - 5);
        const int first = parent->GetFirst();
        const int fifth = (parent->GetLast() - first) / 5;
        made << parent->AddZoom(first + fifth * (i % 5) + fifth / 4, first + fifth * (i % 5) + fifth * 3 / 4);
    }
    const auto paintAll = [&root] {
        QCoreApplication::processEvents();
        benchmark::DoNotOptimize(root.grab());
    };
    paintAll();
    StackZoomVisualiser* moved = made.first();
    int moves = 0;
    for (auto _ : state) {
        if (step == AddLevel) {
            StackZoomVisualiser* parent = made.last();
            StackZoomVisualiser* added = parent->AddZoom(parent->GetFirst() + 10, parent->GetLast() - 10);
            paintAll();
            state.PauseTiming();
            root.RemoveLevel(added);
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            paintAll();
            state.ResumeTiming();
        } else {
            QKeyEvent key(QEvent::KeyPress, (moves++ % 2) ? Qt::Key_Left : Qt::Key_Right, Qt::NoModifier);
            QApplication::sendEvent(moved, &key);
            paintAll();
        }
    }
    state.counters["levels"] = double(root.GetTree().GetLevelCount() - 1);
    state.counters["moved_rows"] = double(moved->GetLast() - moved->GetFirst());
    state.SetLabel(std::string(step == AddLevel ? "add a level" : "move a level and its subtree"));
}

// What a user waits for: the window shown and painted as far as it shows.
void ShowPainted(QWidget* window)
{
    window->show();
    QApplication::processEvents();
    benchmark::DoNotOptimize(window->grab());
}

// The pictures the views that bin or draw every row built, all told.
int PictureBuilds(const TemporalLensWindow& inspector)
{
    int builds = inspector.GetTemporalRiver()->GetRebuildCount();
    for (const LabelledBinPlot* view : std::initializer_list<const LabelledBinPlot*>{
             inspector.GetPixelPlot(), inspector.GetPixelPlot2D(), inspector.GetRiverPlot()})
        builds += view->GetRebuildCount();
    for (const LensPlotWidget* view : std::initializer_list<const LensPlotWidget*>{
             inspector.GetSignalLensPlot(), inspector.GetSmoothSignalLensPlot(), inspector.GetPixelLensPlot(),
             inspector.GetRiverLensPlot()})
        builds += view->GetRebuildCount();
    return builds;
}

void BM_InspectorOpen(benchmark::State& state)
{
    DataSet* data = Data(state.range(0), 2);
    int builds = 0;
    for (auto _ : state) {
        auto inspector = std::make_unique<TemporalLensWindow>(data);
        ShowPainted(inspector.get());
        state.PauseTiming();
        builds = PictureBuilds(*inspector);
        inspector.reset();
        state.ResumeTiming();
    }
    // Eight views, once each.
    state.counters["picture_builds"] = builds;
}

void BM_InspectorAttributeSwitch(benchmark::State& state)
{
    DataSet* data = Data(state.range(0), 2);
    TemporalLensWindow inspector(data);
    ShowPainted(&inspector);
    int attribute = 0;
    const int opened = PictureBuilds(inspector);
    for (auto _ : state) {
        attribute = 1 - attribute;
        emit inspector.GetAttributeCombo()->activated(attribute);
        QApplication::processEvents();
        benchmark::DoNotOptimize(inspector.grab());
    }
    state.counters["picture_builds_per_switch"] = double(PictureBuilds(inspector) - opened) / state.iterations();
}

} // namespace

BENCHMARK(BM_StackZoomStep)
    ->ArgsProduct({{1, 5, 15}, {AddLevel, MoveLevel}, {24000000}})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_InspectorOpen)->Arg(24000000)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_InspectorAttributeSwitch)->Arg(24000000)->Unit(benchmark::kMillisecond)->Iterations(6);
BENCHMARK(BM_LensViewStep)
    ->ArgsProduct({{SignalLens, SmoothSignalLens, PixelLens, RiverLens}, {Rebuild, KeyMove, EdgeRelease}, {24000000}})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ColumnPass)->Arg(1000000)->Arg(24000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LinePaint)
    ->ArgsProduct({{Plain, Slitted, LensLinear, LensSlitted, Smooth}, {1000000, 24000000}})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RebuildAfterChange)->Arg(1000000)->Arg(24000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SvgOfLensView)
    ->ArgsProduct({{LensLinear, Smooth}, {24000000}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

int main(int argc, char** argv)
{
    // As the program (see Common/runtimesettings.h).
    RuntimeSettings::RestartWithRuntimeSettings(argv);
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
