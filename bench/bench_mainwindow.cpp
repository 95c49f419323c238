// The main window as the user drives it: a logger file written to disk and
// opened through "Open Data File" and its import wizard, three panels shown, then
// the tool bar's "Zoom In" button and page steps of the strip's scroll bar
// (a click in its trough). Each step is timed until the window has painted
// everything the step touched: the posted update requests are delivered,
// the backing store is flushed and, on an X server, the server has caught up.
//
// Run it under an X server to see what the user sees (xvfb-run -a
// bench/bench_mainwindow); without one it uses the offscreen platform.
// KELVORA_BENCH_ROWS=N picks the rows (default: 4 M and 24 M). The cases
// ending in "_1Msegments" first cut the rows into a million segments (as
// "Local Minima and Maxima" with a small persistence does), which the
// strip outlines at every step.
#include "Common/runtimesettings.h"
#include "benchutil.h"
#include "loggergenerator.h"

#include "Common/Widgets/modalseam.h"
#include "CutHandler/cutcollection.h"
#include "DataHandler/dataset.h"
#include "FileHandler/FileImporter/fileimportwizard.h"
#include "GUI/cuttablelineplotwidget.h"
#include "GUI/mainwindow.h"
#include "GUI/overviewtimelinewidget.h"
#include "Visualizers/Utilities/Widgets/zoomwidget.h"

#include <QAction>
#include <QApplication>
#include <QAtomicInt>
#include <QEvent>
#include <QMenu>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSlider>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <map>
#include <memory>

namespace {

// Debug lines the program wrote; the real program sends each to stderr.
QAtomicInt g_DebugLines;

// Paint events the strip received.
class PaintCounter : public QObject
{
public:
    int paints = 0;
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        return false;
    }
};
PaintCounter g_StripPaints;

// Date and time, then acc x/y/z, magnetometer x/y/z, pressure.
const int kFileColumns = 9;
const int kFirstAccColumn = 0; // date and time are not numeric columns
const int kPanels = 3;

QTemporaryDir& FileFolder()
{
    static QTemporaryDir folder;
    return folder;
}

// The file of this many rows, written once per run.
QString LoggerFile(std::int64_t rows)
{
    static std::map<std::int64_t, QString> written;
    auto found = written.find(rows);
    if (found != written.end())
        return found->second;
    LoggerGenerator::Options options;
    options.rows = rows;
    options.columns = kFileColumns;
    const QString path = FileFolder().filePath(QStringLiteral("logger-%1.txt").arg(rows));
    std::string error;
    if (!LoggerGenerator::WriteFile(options, path.toStdString(), &error)) {
        std::fprintf(stderr, "cannot write %s: %s\n", qPrintable(path), error.c_str());
        std::exit(1);
    }
    written[rows] = path;
    return path;
}

// "Open Data File" as the user does it: the import wizard with the file
// chosen, "Import" and "Finish" (the first preset names the columns and
// takes date and time out of the numeric columns).
void OpenThroughWizard(MainWindow& window, const QString& path)
{
    ModalSeam::PushDialogHandler([path](QDialog* dialog) {
        auto* wizard = qobject_cast<FileImportWizard*>(dialog);
        if (!wizard)
            return int(QDialog::Rejected);
        ModalSeam::PushAnswer(path); // the "Locate file" question
        wizard->findChild<QPushButton*>(QStringLiteral("locateButton"))->click();
        wizard->findChild<QPushButton*>(QStringLiteral("importButton"))->click();
        wizard->accept();
        return wizard->result();
    });
    window.FindAction(QStringLiteral("Open Data File"))->trigger();
    if (!window.GetDataSet()) {
        std::fprintf(stderr, "the wizard did not open %s\n", qPrintable(path));
        std::exit(1);
    }
}

using BenchUtil::WaitForPaint;

struct Session
{
    std::unique_ptr<MainWindow> window;
    std::int64_t rows = -1;
    std::int64_t segments = -1;
};

Session& SessionState()
{
    static Session session;
    return session;
}

// One window with the file loaded (and cut into that many segments), kept
// between benchmarks of one size.
MainWindow& WindowWithFile(std::int64_t rows, std::int64_t segments)
{
    Session& session = SessionState();
    if (session.rows != rows || session.segments != segments) {
        session.window.reset();
        const QString path = LoggerFile(rows);
        session.window = std::make_unique<MainWindow>();
        session.window->resize(1100, 800);
        session.window->show();
        WaitForPaint();
        OpenThroughWizard(*session.window, path);
        const QList<QAction*> entries = session.window->GetAttributesMenu()->actions();
        for (int a = kFirstAccColumn; a < kFirstAccColumn + kPanels; ++a)
            entries[a]->trigger();
        WaitForPaint();
        if (segments > 1) {
            std::vector<int> at;
            at.reserve(static_cast<std::size_t>(segments));
            for (std::int64_t k = 1; k < segments; ++k)
                at.push_back(static_cast<int>(k * rows / segments));
            session.window->GetCutCollection()->InsertCutRows(at, CutSegment::UNLABELED);
            session.window->GetLinePlotWidget()->UpdateCutViz();
            WaitForPaint();
        }
        session.window->GetLinePlotWidget()->installEventFilter(&g_StripPaints);
        session.rows = rows;
        session.segments = segments;
    }
    return *session.window;
}

void CloseWindow()
{
    SessionState().window.reset();
}

void SetZoom(MainWindow& window, int zoom)
{
    window.GetZoomWidget()->GetSlider()->setValue(zoom);
    WaitForPaint();
}

// "Zoom In" pressed once at zoom z, the view in the middle of the strip.
void BM_ZoomInButton(benchmark::State& state)
{
    const std::int64_t rows = state.range(0);
    const int zoom = int(state.range(1));
    MainWindow& window = WindowWithFile(rows, state.range(2));
    QScrollBar* bar = window.GetScrollArea()->horizontalScrollBar();
    QPushButton* zoomIn = window.GetZoomWidget()->GetZoomInButton();
    qint64 lines = 0;
    for (auto _ : state) {
        state.PauseTiming();
        SetZoom(window, zoom);
        bar->setValue(bar->maximum() / 2);
        WaitForPaint();
        state.ResumeTiming();
        const int before = g_DebugLines.loadRelaxed();
        zoomIn->click();
        WaitForPaint();
        lines += g_DebugLines.loadRelaxed() - before;
    }
    state.counters["rows"] = double(rows);
    state.counters["segments"] = double(window.GetCutCollection()->GetSegmentCount());
    state.counters["debug lines"] = double(lines) / double(state.iterations());
    state.counters["strip px"] = double(window.GetLinePlotWidget()->width());
    state.counters["strip paints"] = double(g_StripPaints.paints);
}

// One page to the right (a click in the scroll bar's trough) at zoom z;
// the tiles in view were never painted before.
void BM_PageScroll(benchmark::State& state)
{
    const std::int64_t rows = state.range(0);
    const int zoom = int(state.range(1));
    MainWindow& window = WindowWithFile(rows, state.range(2));
    SetZoom(window, zoom);
    QScrollBar* bar = window.GetScrollArea()->horizontalScrollBar();
    bar->setValue(0);
    WaitForPaint();
    qint64 lines = 0;
    for (auto _ : state) {
        if (bar->value() + bar->pageStep() > bar->maximum()) {
            state.PauseTiming();
            bar->setValue(0);
            WaitForPaint();
            state.ResumeTiming();
        }
        const int before = g_DebugLines.loadRelaxed();
        bar->triggerAction(QAbstractSlider::SliderPageStepAdd);
        WaitForPaint();
        lines += g_DebugLines.loadRelaxed() - before;
    }
    state.counters["rows"] = double(rows);
    state.counters["segments"] = double(window.GetCutCollection()->GetSegmentCount());
    state.counters["debug lines"] = double(lines) / double(state.iterations());
    state.counters["strip paints"] = double(g_StripPaints.paints);
}

// A repaint of the whole window with nothing changed: what every step pays
// for the panes around the strip.
void BM_RepaintUnchanged(benchmark::State& state)
{
    MainWindow& window = WindowWithFile(state.range(0), 0);
    SetZoom(window, 10);
    for (auto _ : state) {
        window.repaint();
        WaitForPaint();
    }
}

} // namespace

int main(int argc, char** argv)
{
    // As the program (see Common/runtimesettings.h).
    RuntimeSettings::RestartWithRuntimeSettings(argv);
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The views' debug lines would drown the table: they are counted.
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) { g_DebugLines.ref(); });
    QApplication app(argc, argv);
    std::vector<std::int64_t> sizes = {4000000, 24000000};
    if (!qEnvironmentVariableIsEmpty("KELVORA_BENCH_ROWS"))
        sizes = {qEnvironmentVariable("KELVORA_BENCH_ROWS").toLongLong()};
    for (std::int64_t rows : sizes) {
        for (int zoom : {1, 10, 100, 400})
            benchmark::RegisterBenchmark("ZoomInButton_3panels", BM_ZoomInButton)
                ->Args({rows, zoom, 0})
                ->Unit(benchmark::kMillisecond)
                ->UseRealTime()
                ->Iterations(10);
        for (int zoom : {2, 10, 100, 400})
            benchmark::RegisterBenchmark("PageScroll_3panels", BM_PageScroll)
                ->Args({rows, zoom, 0})
                ->Unit(benchmark::kMillisecond)
                ->UseRealTime()
                ->Iterations(20);
        benchmark::RegisterBenchmark("RepaintUnchanged_3panels", BM_RepaintUnchanged)
            ->Arg(rows)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime()
            ->Iterations(20);
        for (int zoom : {1, 10, 100, 400})
            benchmark::RegisterBenchmark("ZoomInButton_3panels_1Msegments", BM_ZoomInButton)
                ->Args({rows, zoom, 1000000})
                ->Unit(benchmark::kMillisecond)
                ->UseRealTime()
                ->Iterations(10);
        for (int zoom : {2, 10, 100, 400})
            benchmark::RegisterBenchmark("PageScroll_3panels_1Msegments", BM_PageScroll)
                ->Args({rows, zoom, 1000000})
                ->Unit(benchmark::kMillisecond)
                ->UseRealTime()
                ->Iterations(20);
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    CloseWindow();
    return 0;
}
