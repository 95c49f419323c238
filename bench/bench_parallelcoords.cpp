// Parallel coordinates over 1 M and 24 M rows of 6 attributes: generating
// the polylines (bundled by pixel), building the painter view's cached
// picture, brushing one axis with the repaint it causes, and a frame of the
// GL view; and opening the window at 24 M rows of 12 attributes (run under
// xvfb-run for the last two; they are skipped without GL).
//
// The first brush after the view opens is timed on its own (BM_FirstBrush).
// Brushing is timed both ways (/0: the earlier way, every row placed anew on
// every axis and the picture painted with QPainter on one thread; /1: from
// kept slots, the wide lines painted band by band on every core), beside its
// floors
// measured in the same run: one memory pass over the six columns, the
// recount alone, and rebuilding and showing the cached picture alone. The
// brush benchmarks also time one pass over one column in the same run (the
// floor a brush is held to: within 10 such passes) and print their figure
// as a multiple of it ("x column pass"), with today's figure before the
// brushing was reworked as a label. Pin it, e.g. taskset -c 0 (one core) or
// taskset -c 2-7 with OMP_NUM_THREADS=6 (six).
//
// BM_SmallSetOpenAndBrush opens the window on 20,000, 50,000, 100,000 and
// 100,001 rows of 10 attributes, and on the most rows drawn as a polyline
// each (PCoordsLineCollection::kExactRowLimit) and one more, and brushes
// once, each until its frame is painted; the summary at the end gives each
// figure as a multiple of the 100,001-row one. BM_BrushEventGap brushes the window at 24 M rows (or the
// rows given with --pcoords_rows=N) while a timer asks to fire every 5 ms,
// and prints the longest time the event loop was not turned ("longest gap
// ms") beside the brush's own time. Run both under xvfb-run with
// QT_QPA_PLATFORM=offscreen (software OpenGL through the X server), or
// without a display (then no frame is painted and the figures leave the
// drawing out; "gl" says which).
#include "benchutil.h"
#include "busyloops.h"

#include "Common/Widgets/windowfit.h"
#include "Common/runtimesettings.h"
#include "DataHandler/dataset.h"
#include "Visualizers/ParallelCoordinates/Widgets/parallelcoords.h"
#include "Visualizers/ParallelCoordinates/Widgets/parallelcoordsqt.h"
#include "Visualizers/ParallelCoordinates/Widgets/parallelcoordswidget.h"
#include "Visualizers/ParallelCoordinates/axis.h"
#include "Visualizers/ParallelCoordinates/axiscollection.h"
#include "Visualizers/ParallelCoordinates/pcoordslinecollection.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QMainWindow>
#include <QMouseEvent>
#include <QTimer>
#include <QWindow>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <utility>
#include <vector>

namespace {

const int kPCoordsAttributes = 6;

// Accelerometer-like columns (six unless asked): slow movements, a gait and
// noise.
DataSet* PCoordsData(int rows, int attributes = kPCoordsAttributes)
{
    static std::map<std::pair<int, int>, std::unique_ptr<DataSet>> made;
    auto found = made.find({rows, attributes});
    if (found != made.end())
        return found->second.get();
    std::vector<std::vector<double>> columns(static_cast<size_t>(attributes), std::vector<double>(size_t(rows)));
    unsigned state = 99u;
    for (int i = 0; i < rows; ++i) {
        for (int c = 0; c < attributes; ++c) {
            state = state * 1664525u + 1013904223u;
            const double noise = double(state >> 8) / double(1u << 24) - 0.5;
            columns[size_t(c)][size_t(i)] = std::sin(i * 1e-4 * (c + 1)) + 0.3 * std::sin(i * 0.15 + c) + 0.2 * noise;
        }
    }
    auto data = std::make_unique<DataSet>();
    auto* names = new QStringList();
    auto* types = new QList<AttributeType>();
    for (int c = 0; c < attributes; ++c) {
        names->append(QStringLiteral("att%1").arg(c));
        types->append(Other);
    }
    data->SetAttributeNames(names);
    data->SetAttributeTypes(types);
    data->SetAttributeCount(attributes);
    data->AdoptColumns(std::move(columns));
    data->SetRowNumberTimes();
    data->ComputeMinMax();
    return made.emplace(std::make_pair(rows, attributes), std::move(data)).first->second.get();
}

// The floor of a brush: the best of five passes over one column, on every
// core the run may use, in milliseconds.
double PCoordsColumnPassMs(int rows)
{
    const double* column = PCoordsData(rows)->GetColumnData(2);
    double best = 1e30;
    for (int pass = 0; pass < 5; ++pass) {
        const auto start = std::chrono::steady_clock::now();
        double sum = 0.0;
#pragma omp parallel for schedule(static) reduction(+ : sum)
        for (int row = 0; row < rows; ++row)
            sum += column[row];
        benchmark::DoNotOptimize(sum);
        best =
            std::min(best, std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    return best;
}

// The figure beside its floor: milliseconds per brush, the column pass and
// their ratio.
void PCoordsReportFloor(benchmark::State& state, double totalMs, int rows)
{
    const double figure = totalMs / double(std::max<benchmark::IterationCount>(1, state.iterations()));
    const double floor = PCoordsColumnPassMs(rows);
    state.counters["brush ms"] = figure;
    state.counters["column pass ms"] = floor;
    state.counters["x column pass"] = figure / floor;
}

void BM_GenerateLines(benchmark::State& state)
{
    const int rows = int(state.range(0));
    DataSet* data = PCoordsData(rows);
    AxisCollection axes;
    axes.SetDataSet(data);
    axes.SetRect(QRectF(20, 450, 1000, -400));
    axes.GenerateAxes();
    PCoordsLineCollection lines;
    lines.SetDataSet(data);
    lines.SetAxisCollection(&axes);
    lines.SetReferenceMode(state.range(1) == 0);
    for (auto _ : state)
        lines.Generate();
    state.counters["rows/s"] = benchmark::Counter(double(rows), benchmark::Counter::kIsIterationInvariantRate);
    state.counters["bundles"] = double(lines.GetAll()->bundles.size());
}

void BM_BuildPicture(benchmark::State& state)
{
    const int rows = int(state.range(0));
    DataSet* data = PCoordsData(rows);
    ParallelCoordsQt view;
    view.resize(840, 460);
    view.SetDataSet(data);
    // Axes, lines and the cached picture, as the view builds them.
    for (auto _ : state)
        view.GeneratePrimatives();
}

void PCoordsMouse(QWidget* view, QEvent::Type type, const QPoint& at)
{
    QMouseEvent event(type, at, Qt::LeftButton, type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(view, &event);
}

// A shown painter view over 'rows' rows, its lines drawn the present way or
// the earlier one.
void PCoordsShowView(ParallelCoordsQt* view, int rows, bool present)
{
    view->resize(840, 460);
    view->SetDataSet(PCoordsData(rows));
    view->show();
    view->GeneratePrimatives();
    view->GetLineCollection()->SetReferenceMode(!present);
    view->SetAxisPositions();
    view->RepaintCache();
}

// A user brushing: each iteration drags one more band over the third axis
// (the bands add up, so more and more rows pass, until the axis is cleared
// after 35) and the view repaints.
void BM_BrushRepaint(benchmark::State& state)
{
    const int rows = int(state.range(0));
    ParallelCoordsQt view;
    PCoordsShowView(&view, rows, state.range(1) != 0);
    Axis* axis = view.GetAxisCollection()->GetAxisAtPosition(2);
    const int x = int(axis->GetRect().x() + axis->GetRect().width() / 2);
    int y = 60;
    double totalMs = 0.0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        PCoordsMouse(&view, QEvent::MouseButtonPress, QPoint(x - 5, y));
        PCoordsMouse(&view, QEvent::MouseMove, QPoint(x + 5, y + 8));
        PCoordsMouse(&view, QEvent::MouseButtonRelease, QPoint(x + 5, y + 8));
        view.repaint();
        totalMs += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        y += 10;
        if (y > 400) {
            axis->ClearRanges();
            y = 60;
        }
    }
    state.counters["passing"] = double(view.GetLineCollection()->GetAll()->fullRows);
    PCoordsReportFloor(state, totalMs, rows);
    if (state.range(1) != 0)
        state.SetLabel("before: 81.0 ms, 20.2x a column pass (quiet); /0 is the earlier way");
}

// The first brush after the view opens: one band dragged over the third axis
// of a view just shown, and the repaint. Buffers a brush keeps are made here.
void BM_FirstBrush(benchmark::State& state)
{
    const int rows = int(state.range(0));
    double totalMs = 0.0;
    for (auto _ : state) {
        state.PauseTiming();
        auto view = std::make_unique<ParallelCoordsQt>();
        PCoordsShowView(view.get(), rows, true);
        Axis* axis = view->GetAxisCollection()->GetAxisAtPosition(2);
        const int x = int(axis->GetRect().x() + axis->GetRect().width() / 2);
        state.ResumeTiming();
        const auto start = std::chrono::steady_clock::now();
        PCoordsMouse(view.get(), QEvent::MouseButtonPress, QPoint(x - 5, 200));
        PCoordsMouse(view.get(), QEvent::MouseMove, QPoint(x + 5, 208));
        PCoordsMouse(view.get(), QEvent::MouseButtonRelease, QPoint(x + 5, 208));
        view->repaint();
        totalMs += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        state.PauseTiming();
        view.reset();
        state.ResumeTiming();
    }
    PCoordsReportFloor(state, totalMs, rows);
}

// The recount alone: one band brushed on the third axis, moved each time.
void BM_Reselect(benchmark::State& state)
{
    const int rows = int(state.range(0));
    ParallelCoordsQt view;
    PCoordsShowView(&view, rows, state.range(1) != 0);
    Axis* axis = view.GetAxisCollection()->GetAxisAtPosition(2);
    PCoordsLineCollection* lines = view.GetLineCollection();
    int y = 60;
    for (auto _ : state) {
        axis->ClearRanges();
        axis->AddRange(
            new QPointF(double(axis->PixelToValue(QPointF(0, y + 8))), double(axis->PixelToValue(QPointF(0, y)))));
        lines->UpdateSelection();
        y = y > 390 ? 60 : y + 10;
    }
    state.counters["passing"] = double(lines->GetAll()->fullRows);
}

// Floors of a brush: the cached picture rebuilt from the bundles and shown,
// painted the earlier way (/0) or the present one (/1), or only shown (/2).
void BM_PictureRepaint(benchmark::State& state)
{
    const int rows = int(state.range(0));
    ParallelCoordsQt view;
    PCoordsShowView(&view, rows, state.range(1) != 0);
    auto brush = [](ParallelCoordsQt* v) {
        Axis* axis = v->GetAxisCollection()->GetAxisAtPosition(2);
        axis->AddRange(
            new QPointF(double(axis->PixelToValue(QPointF(0, 208))), double(axis->PixelToValue(QPointF(0, 200)))));
        v->GetLineCollection()->UpdateSelection();
    };
    brush(&view);
    for (auto _ : state) {
        if (state.range(1) != 2)
            view.RepaintCache();
        view.repaint();
    }
    if (state.range(1) == 1) {
        // The picture is that of the earlier way, pixel for pixel.
        ParallelCoordsQt earlier;
        PCoordsShowView(&earlier, rows, false);
        brush(&earlier);
        earlier.RepaintCache();
        state.counters["same picture"] = earlier.GetCache()->toImage() == view.GetCache()->toImage() ? 1 : 0;
    }
    state.counters["bundles"] = double(view.GetLineCollection()->GetAll()->bundles.size());
    state.counters["slotPixels"] = double(view.GetLineCollection()->GetAll()->slotPixels);
}

// Floor of a brush: one pass over the six columns the view reads.
void BM_ColumnPass(benchmark::State& state)
{
    const int rows = int(state.range(0));
    DataSet* data = PCoordsData(rows);
    for (auto _ : state) {
        double sum = 0.0;
        for (int c = 0; c < kPCoordsAttributes; ++c) {
            const double* column = data->GetColumnData(c);
#pragma omp parallel for schedule(static) reduction(+ : sum)
            for (int row = 0; row < rows; ++row)
                sum += column[row];
        }
        benchmark::DoNotOptimize(sum);
    }
    state.counters["GB/s"] = benchmark::Counter(double(rows) * kPCoordsAttributes * sizeof(double),
                                                benchmark::Counter::kIsIterationInvariantRate);
}

double PCoordsMsSince(std::chrono::steady_clock::time_point start);
void PCoordsWaitForFrame(ParallelCoords* view);

// Opening the "Parallel Coordinates" window as its menu entry does (rows x
// attributes): axes and lines built, the window shown and its view sized,
// until the first frame is painted. Run under xvfb-run: without GL the view
// is never sized and the figure leaves out what its first resize does.
// "show ms" is what the user waits after the progress reached its end;
// "generate longest gap ms" the longest the event loop was not turned
// while the lines were built. Each opening's figures apart on stderr (the
// first in a process also starts the OpenGL driver).
void BM_OpenWindow(benchmark::State& state)
{
    DataSet* data = PCoordsData(int(state.range(0)), int(state.range(1)));
    // The window the menu entry is chosen in, shown and painted as the
    // program's main window is: the opening pays for no first window.
    QMainWindow main;
    main.setCentralWidget(new QLabel(QStringLiteral("Kelvora")));
    main.resize(1100, 800);
    main.show();
    BenchUtil::WaitForPaint();
    main.activateWindow();
    bool gl = true;
    double generateMs = 0.0;
    double showMs = 0.0;
    double frameMs = 0.0;
    double longest = 0.0;
    double showLongest = 0.0;
    double openMb = 0.0;
    double keptMb = 0.0;
    double keptAnonMb = 0.0;
    double keptFileMb = 0.0;
    double cpuSeconds = 0.0;
    for (auto _ : state) {
        const size_t rssBefore = BenchUtil::CurrentRss();
        const size_t anonBefore = BenchUtil::CurrentRssAnon();
        const size_t fileBefore = BenchUtil::CurrentRssFile();
        const size_t heapBefore = BenchUtil::HeapInUse();
        const auto start = std::chrono::steady_clock::now();
        auto owned = std::make_unique<ParallelCoordsWidget>();
        ParallelCoordsWidget& window = *owned;
        window.SetDataSet(data);
        // The event loop while the lines are built under the dialog, as in
        // BM_BrushEventGap.
        auto last = std::chrono::steady_clock::now();
        double generateGap = 0.0;
        QTimer timer;
        timer.setInterval(5);
        QObject::connect(&timer, &QTimer::timeout, [&last, &generateGap]() {
            generateGap = std::max(generateGap, PCoordsMsSince(last));
            last = std::chrono::steady_clock::now();
        });
        const double cpuStart = BusyMachine::ProcessCpuSeconds();
        timer.start();
        window.GenerateVisualisation();
        generateGap = std::max(generateGap, PCoordsMsSince(last));
        timer.stop();
        longest = std::max(longest, generateGap);
        const auto generated = std::chrono::steady_clock::now();
        const QSize built = window.GetView()->size();
        // As the main window shows a tool window: fitted to the screen's
        // free area before and after it shows (run under xvfb-run -s
        // "-screen 0 1100x800x24" for the screen a user has).
        // The event loop from here to the first frame shown (drawn in
        // parts for a large set): "show longest gap ms".
        double shown = 0.0;
        last = std::chrono::steady_clock::now();
        QTimer showTimer;
        showTimer.setInterval(5);
        QObject::connect(&showTimer, &QTimer::timeout, [&last, &shown]() {
            shown = std::max(shown, PCoordsMsSince(last));
            last = std::chrono::steady_clock::now();
        });
        showTimer.start();
        WindowFit::Fit(&window);
        window.show();
        WindowFit::Fit(&window);
        QElapsedTimer waited;
        waited.start();
        while ((!window.windowHandle() || !window.windowHandle()->isExposed()) && waited.elapsed() < 5000)
            QApplication::processEvents(QEventLoop::AllEvents, 50);
        const auto exposed = std::chrono::steady_clock::now();
        PCoordsWaitForFrame(window.GetView());
        shown = std::max(shown, PCoordsMsSince(last));
        showTimer.stop();
        showLongest = std::max(showLongest, shown);
        frameMs += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - exposed).count();
        gl = gl && window.GetView()->HasGL();
        state.counters["resized"] = window.GetView()->size() != built ? 1 : 0;
        const auto end = std::chrono::steady_clock::now();
        generateMs += std::chrono::duration<double, std::milli>(generated - start).count();
        showMs += std::chrono::duration<double, std::milli>(end - generated).count();
        const size_t rssOpen = BenchUtil::CurrentRss();
        state.PauseTiming();
        owned.reset();
        QApplication::processEvents();
        const size_t rssClosed = BenchUtil::CurrentRss();
        state.ResumeTiming();
        const double anonKept = (double(BenchUtil::CurrentRssAnon()) - double(anonBefore)) / 1e6;
        const double fileKept = (double(BenchUtil::CurrentRssFile()) - double(fileBefore)) / 1e6;
        const double heapKept = (double(BenchUtil::HeapInUse()) - double(heapBefore)) / 1e6;
        keptAnonMb = std::max(keptAnonMb, anonKept);
        keptFileMb = std::max(keptFileMb, fileKept);
        std::fprintf(stderr, "closed: kept anon %.1f MB, files %.1f MB; heap in use %+.1f MB\n", anonKept, fileKept,
                     heapKept);
        openMb = std::max(openMb, double(rssOpen > rssBefore ? rssOpen - rssBefore : 0) / 1e6);
        keptMb = std::max(keptMb, double(rssClosed > rssBefore ? rssClosed - rssBefore : 0) / 1e6);
        // Each opening apart: the first in a process also starts the GL
        // context and the renderer's threads, which later ones reuse.
        std::fprintf(stderr,
                     "open: rss before %.1f MB, open %.1f, closed %.1f; generate gap %.1f ms, show gap %.1f ms, "
                     "cpu %.2f s\n",
                     rssBefore / 1e6, rssOpen / 1e6, rssClosed / 1e6, generateGap, shown,
                     BusyMachine::ProcessCpuSeconds() - cpuStart);
        cpuSeconds += BusyMachine::ProcessCpuSeconds() - cpuStart;
    }
    state.counters["show longest gap ms"] = showLongest;
    state.counters["window MB"] = openMb;
    state.counters["kept after close MB"] = keptMb;
    // Of that: anonymous memory (what the window held and did not give
    // back) and pages of libraries (the OpenGL driver's code, loaded the
    // first time a window draws; the system takes them back when it needs).
    state.counters["kept anon MB"] = keptAnonMb;
    state.counters["kept library pages MB"] = keptFileMb;
    const double n = double(std::max<benchmark::IterationCount>(1, state.iterations()));
    state.counters["generate ms"] = generateMs / n;
    // The process's CPU time per opening (the machine may be shared).
    state.counters["cpu s"] = cpuSeconds / n;
    state.counters["generate longest gap ms"] = longest;
    state.counters["show ms"] = showMs / n;
    // Of that, the first frame shown (after the window was exposed).
    state.counters["frame ms"] = frameMs / n;
    if (!gl)
        state.SkipWithError("no GL display (run under xvfb-run)");
}

// Turns the event loop until the view painted a frame (without GL: once).
void PCoordsWaitForFrame(ParallelCoords* view)
{
    if (!view->HasGL() || qEnvironmentVariableIsEmpty("DISPLAY")) {
        QApplication::processEvents();
        return;
    }
    bool swapped = false;
    const QMetaObject::Connection shown =
        QObject::connect(view, &QOpenGLWidget::frameSwapped, [&swapped]() { swapped = true; });
    QElapsedTimer waited;
    waited.start();
    while (!swapped && waited.elapsed() < 10000)
        QApplication::processEvents(QEventLoop::AllEvents, 5);
    // A frame drawn in parts: until its picture is shown.
    if (view->IsFramePending()) {
        swapped = false;
        while ((view->IsFramePending() || !swapped) && waited.elapsed() < 30000)
            QApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    QObject::disconnect(shown);
}

// A window opened as the menu entry opens it, until its first frame is
// painted by the event loop (GenerateVisualisation, shown, exposed, painted;
// without a display nothing is painted and the wait ends once exposed).
std::unique_ptr<ParallelCoordsWidget> PCoordsOpenWindow(DataSet* data)
{
    auto window = std::make_unique<ParallelCoordsWidget>();
    bool swapped = false;
    const QMetaObject::Connection shown =
        QObject::connect(window->GetView(), &QOpenGLWidget::frameSwapped, [&swapped]() { swapped = true; });
    window->SetDataSet(data);
    window->GenerateVisualisation();
    WindowFit::Fit(window.get());
    window->show();
    WindowFit::Fit(window.get());
    QElapsedTimer waited;
    waited.start();
    while ((!window->windowHandle() || !window->windowHandle()->isExposed()) && waited.elapsed() < 5000)
        QApplication::processEvents(QEventLoop::AllEvents, 50);
    const bool display = !qEnvironmentVariableIsEmpty("DISPLAY");
    while (display && !swapped && waited.elapsed() < 20000)
        QApplication::processEvents(QEventLoop::AllEvents, 5);
    QObject::disconnect(shown);
    return window;
}

double PCoordsMsSince(std::chrono::steady_clock::time_point start);

// One band dragged over the third axis of the window's view and the range
// taken (the rows counted).
void PCoordsDragBand(ParallelCoordsWidget* window, int top)
{
    ParallelCoords* view = window->GetView();
    Axis* axis = view->GetAxisCollection()->GetAxisAtPosition(2);
    const int x = int(axis->GetRect().x() + axis->GetRect().width() / 2);
    PCoordsMouse(view, QEvent::MouseButtonPress, QPoint(x - 5, top));
    PCoordsMouse(view, QEvent::MouseMove, QPoint(x + 5, top + 40));
    PCoordsMouse(view, QEvent::MouseButtonRelease, QPoint(x + 5, top + 40));
}

// A band dragged and the next frame painted as the program paints it, by
// the event loop (the view asked for it with update()).
void PCoordsBrushWindow(ParallelCoordsWidget* window, int top)
{
    PCoordsDragBand(window, top);
    PCoordsWaitForFrame(window->GetView());
}

double PCoordsMsSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// Best open and first-brush times of each small set, for the summary.
struct PCoordsSmallFigures
{
    double openMs = 1e30;
    double brushMs = 1e30;
    double rssMb = 0.0;
    bool gl = false;
};
std::map<int, PCoordsSmallFigures>& PCoordsSmallResults()
{
    static std::map<int, PCoordsSmallFigures> results;
    return results;
}

void BM_SmallSetOpenAndBrush(benchmark::State& state)
{
    const int rows = int(state.range(0));
    DataSet* data = PCoordsData(rows, 10);
    PCoordsSmallFigures& figures = PCoordsSmallResults()[rows];
    for (auto _ : state) {
        const size_t rssBefore = BenchUtil::CurrentRss();
        auto start = std::chrono::steady_clock::now();
        std::unique_ptr<ParallelCoordsWidget> window = PCoordsOpenWindow(data);
        figures.openMs = std::min(figures.openMs, PCoordsMsSince(start));
        const size_t rssAfter = BenchUtil::CurrentRss();
        figures.rssMb = std::max(figures.rssMb, double(rssAfter > rssBefore ? rssAfter - rssBefore : 0) / 1e6);
        figures.gl = window->GetView()->HasGL();
        start = std::chrono::steady_clock::now();
        PCoordsBrushWindow(window.get(), 150);
        figures.brushMs = std::min(figures.brushMs, PCoordsMsSince(start));
        state.PauseTiming();
        window.reset();
        QApplication::processEvents();
        state.ResumeTiming();
    }
    state.counters["open ms"] = figures.openMs;
    state.counters["first brush ms"] = figures.brushMs;
    state.counters["window MB"] = figures.rssMb;
    state.counters["gl"] = figures.gl ? 1 : 0;
}

void PCoordsPrintSmallSummary()
{
    const std::map<int, PCoordsSmallFigures>& results = PCoordsSmallResults();
    const auto limit = results.find(100'001);
    if (results.empty() || limit == results.end())
        return;
    std::printf("\nParallel Coordinates on small sets (best of the iterations; x: as a multiple of %d rows)\n",
                limit->first);
    std::printf("%10s %10s %8s %15s %8s %10s %4s\n", "rows", "open ms", "x", "first brush ms", "x", "window MB", "gl");
    for (const auto& entry : results) {
        const PCoordsSmallFigures& f = entry.second;
        std::printf("%10d %10.1f %8.2f %15.1f %8.2f %10.1f %4s\n", entry.first, f.openMs,
                    f.openMs / limit->second.openMs, f.brushMs, f.brushMs / limit->second.brushMs, f.rssMb,
                    f.gl ? "yes" : "no");
    }
}

// The event loop during a brush at 'rows' rows: a timer asks to fire every
// 5 ms; each time it fires, the time since it last did (or since the brush
// began) is a gap in which no event was processed, up to the frame after it
// shown (drawn in parts for a large set): "longest gap ms"; "recount gap ms"
// is the longest up to the end of the recount (the mouse release handled),
// "frame ms" the time from there to the frame shown.
void BM_BrushEventGap(benchmark::State& state)
{
    const int rows = int(state.range(0));
    DataSet* data = PCoordsData(rows, 10);
    std::unique_ptr<ParallelCoordsWidget> window = PCoordsOpenWindow(data);
    double longest = 0.0;
    double totalMs = 0.0;
    double frameMs = 0.0;
    double brushGap = 0.0;
    int top = 60;
    for (auto _ : state) {
        auto last = std::chrono::steady_clock::now();
        const auto start = last;
        QTimer timer;
        timer.setInterval(5);
        QObject::connect(&timer, &QTimer::timeout, [&last, &longest]() {
            longest = std::max(longest, PCoordsMsSince(last));
            last = std::chrono::steady_clock::now();
        });
        timer.start();
        PCoordsDragBand(window.get(), top);
        longest = std::max(longest, PCoordsMsSince(last));
        brushGap = std::max(brushGap, longest);
        const auto frame = std::chrono::steady_clock::now();
        PCoordsWaitForFrame(window->GetView());
        longest = std::max(longest, PCoordsMsSince(last));
        timer.stop();
        frameMs = std::max(frameMs, PCoordsMsSince(frame));
        totalMs += PCoordsMsSince(start);
        top = top > 300 ? 60 : top + 50;
    }
    state.counters["brush ms"] = totalMs / double(std::max<benchmark::IterationCount>(1, state.iterations()));
    state.counters["longest gap ms"] = longest;
    state.counters["recount gap ms"] = brushGap;
    state.counters["frame ms"] = frameMs;
    state.counters["gl"] = window->GetView()->HasGL() ? 1 : 0;
}

void BM_GLFrame(benchmark::State& state)
{
    const int rows = int(state.range(0));
    ParallelCoords view;
    view.resize(840, 460);
    view.SetDataSet(PCoordsData(rows));
    view.show();
    QElapsedTimer waited;
    waited.start();
    while ((!view.windowHandle() || !view.windowHandle()->isExposed()) && waited.elapsed() < 5000)
        QApplication::processEvents(QEventLoop::AllEvents, 50);
    view.GeneratePrimatives();
    view.grabFramebuffer();
    if (!view.HasGL()) {
        state.SkipWithError("no GL display (run under xvfb-run)");
        return;
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(view.grabFramebuffer().constBits());
}

} // namespace

// /0: the earlier way, /1: the present one.
BENCHMARK(BM_GenerateLines)
    ->Args({1'000'000, 0})
    ->Args({1'000'000, 1})
    ->Args({24'000'000, 0})
    ->Args({24'000'000, 1})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
BENCHMARK(BM_BuildPicture)->Arg(1'000'000)->Arg(24'000'000)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ColumnPass)->Arg(24'000'000)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_PictureRepaint)
    ->Args({24'000'000, 0})
    ->Args({24'000'000, 1})
    ->Args({24'000'000, 2})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20);
BENCHMARK(BM_Reselect)->Args({24'000'000, 0})->Args({24'000'000, 1})->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_FirstBrush)->Arg(24'000'000)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_BrushRepaint)->Args({24'000'000, 0})->Args({24'000'000, 1})->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_GLFrame)->Arg(24'000'000)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_OpenWindow)->Args({24'000'000, 12})->Unit(benchmark::kMillisecond)->Iterations(3);

BENCHMARK(BM_SmallSetOpenAndBrush)
    ->Arg(PCoordsLineCollection::kExactRowLimit)
    ->Arg(PCoordsLineCollection::kExactRowLimit + 1)
    ->Arg(20'000)
    ->Arg(50'000)
    ->Arg(100'000)
    ->Arg(100'001)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

int main(int argc, char** argv)
{
    // As the program: idle worker threads sleep and large blocks take 2 MB pages (see Common/runtimesettings.h).
    RuntimeSettings::RestartWithRuntimeSettings(argv);
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QT_LOGGING_RULES", "*.debug=false");
    // --pcoords_rows=N: the rows of BM_BrushEventGap (24 M unless given).
    int gapRows = 24'000'000;
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], "--pcoords_rows=", 15) == 0) {
            gapRows = std::max(1, std::atoi(argv[i] + 15));
            for (int j = i; j + 1 < argc; ++j)
                argv[j] = argv[j + 1];
            --argc;
            --i;
        }
    }
    QApplication app(argc, argv);
    benchmark::RegisterBenchmark("BM_BrushEventGap", BM_BrushEventGap)
        ->Arg(gapRows)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(5);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    PCoordsPrintSmallSummary();
    benchmark::Shutdown();
    return 0;
}
