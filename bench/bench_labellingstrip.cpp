// The labelling strip at 1 M and 24 M rows with three panels shown, in the
// main window on the offscreen platform: the first paint after a file is
// opened, and one zoom step (the slider moved by one, the strip rebuilt and
// the visible part painted) at several zoom levels.
#include "Common/runtimesettings.h"
#include "benchutil.h"
#include "loggergenerator.h"

#include "DataHandler/dataset.h"
#include "DataHandler/minmaxpyramid.h"
#include "GUI/cuttablelineplotwidget.h"
#include "GUI/mainwindow.h"
#include "Visualizers/Utilities/Widgets/zoomwidget.h"

#include <QApplication>
#include <QMenu>
#include <QScrollArea>
#include <QScrollBar>
#include <QSlider>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

const int kColumns = 3;

std::vector<std::vector<double>>& Columns(std::int64_t rows)
{
    static std::int64_t built = -1;
    static std::vector<std::vector<double>> columns;
    if (built != rows) {
        columns.clear();
        columns.shrink_to_fit();
        LoggerGenerator::Options options;
        options.rows = rows;
        columns = LoggerGenerator::Columns(options, kColumns);
        built = rows;
    }
    return columns;
}

DataSet* MakeDataSet(std::int64_t rows)
{
    auto* data = new DataSet();
    auto* names = new QStringList({"Acc_X", "Acc_Y", "Acc_Z"});
    auto* types = new QList<AttributeType>({AccX, AccY, AccZ});
    data->SetAttributeNames(names);
    data->SetAttributeTypes(types);
    data->SetAttributeCount(kColumns);
    std::vector<std::vector<double>> copy = Columns(rows);
    data->AdoptColumns(std::move(copy));
    data->SetRowNumberTimes();
    return data;
}

void Settle()
{
    for (int i = 0; i < 4; ++i)
        QCoreApplication::processEvents();
}

// What the user sees: the scroll area's viewport, painted.
void PaintVisible(MainWindow& window)
{
    QImage image = window.GetScrollArea()->viewport()->grab().toImage();
    benchmark::DoNotOptimize(image.bits());
}

void ShowThreePanels(MainWindow& window)
{
    const QList<QAction*> entries = window.GetAttributesMenu()->actions();
    for (int a = 0; a < kColumns; ++a)
        entries[a]->trigger();
}

std::unique_ptr<MainWindow> NewWindow()
{
    auto window = std::make_unique<MainWindow>();
    window->resize(1100, 800);
    window->show();
    Settle();
    return window;
}

void BM_FirstPaintAfterOpening(benchmark::State& state)
{
    const std::int64_t rows = state.range(0);
    Columns(rows);
    quint64 summaries = 0;
    for (auto _ : state) {
        state.PauseTiming();
        std::unique_ptr<MainWindow> window = NewWindow();
        DataSet* data = MakeDataSet(rows);
        state.ResumeTiming();
        window->SetDataSet(data); // value ranges, one segment over all rows, views attached
        ShowThreePanels(*window);
        Settle();
        PaintVisible(*window);
        state.PauseTiming();
        summaries = data->GetColumnSummaryBuilds();
        window.reset();
        state.ResumeTiming();
    }
    state.counters["rows"] = double(rows);
    // Column summaries the views asked the data set to build (shared by all lines of a column).
    state.counters["summaries"] = double(summaries);
}

// One zoom step from zoom z to z + 1, the view kept in the middle of the strip.
void BM_ZoomStep(benchmark::State& state)
{
    const std::int64_t rows = state.range(0);
    const int zoom = int(state.range(1));
    std::unique_ptr<MainWindow> window = NewWindow();
    window->SetDataSet(MakeDataSet(rows));
    ShowThreePanels(*window);
    Settle();
    QSlider* slider = window->GetZoomWidget()->GetSlider();
    QScrollBar* bar = window->GetScrollArea()->horizontalScrollBar();
    for (auto _ : state) {
        state.PauseTiming();
        slider->setValue(zoom);
        Settle();
        bar->setValue(bar->maximum() / 2);
        Settle();
        PaintVisible(*window);
        state.ResumeTiming();
        slider->setValue(zoom + 1);
        Settle();
        PaintVisible(*window);
    }
    state.counters["rows"] = double(rows);
    state.counters["strip px"] = double(window->GetLinePlotWidget()->width());
}

// Scrolling one view width to the right at zoom 100: tiles never painted before.
void BM_ScrollOneView_Zoom100(benchmark::State& state)
{
    const std::int64_t rows = state.range(0);
    std::unique_ptr<MainWindow> window = NewWindow();
    window->SetDataSet(MakeDataSet(rows));
    ShowThreePanels(*window);
    window->GetZoomWidget()->GetSlider()->setValue(100);
    Settle();
    QScrollBar* bar = window->GetScrollArea()->horizontalScrollBar();
    int position = 0;
    for (auto _ : state) {
        position += bar->pageStep();
        if (position > bar->maximum())
            position = 0;
        bar->setValue(position);
        Settle();
        PaintVisible(*window);
    }
    state.counters["rows"] = double(rows);
}

void BM_PyramidBuildFreshCopy(benchmark::State& state)
{
    const std::vector<double>& source = Columns(state.range(0))[0];
    MinMaxPyramid pyramid;
    for (auto _ : state) {
        state.PauseTiming();
        std::vector<double> column = source;
        state.ResumeTiming();
        pyramid.Build(column.data(), int(column.size()));
    }
}

void BM_PyramidBuild(benchmark::State& state)
{
    const std::vector<double>& column = Columns(state.range(0))[0];
    MinMaxPyramid pyramid;
    for (auto _ : state)
        pyramid.Build(column.data(), int(column.size()));
    state.counters["rows/s"] = benchmark::Counter(double(column.size()) * state.iterations(),
                                                  benchmark::Counter::kIsRate);
    state.counters["bytes/row"] = double(pyramid.GetMemoryUsage()) / double(column.size());
}

} // namespace

int main(int argc, char** argv)
{
    // As the program (see Common/runtimesettings.h).
    RuntimeSettings::RestartWithRuntimeSettings(argv);
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // The views' debug lines would drown the table.
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
    QApplication app(argc, argv);
    for (std::int64_t rows : {std::int64_t(1000000), std::int64_t(24000000)}) {
        benchmark::RegisterBenchmark("PyramidBuild", BM_PyramidBuild)
            ->Arg(rows)->Unit(benchmark::kMillisecond)->UseRealTime();
        benchmark::RegisterBenchmark("PyramidBuildFreshCopy", BM_PyramidBuildFreshCopy)
            ->Arg(rows)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
        benchmark::RegisterBenchmark("FirstPaintAfterOpening_3panels", BM_FirstPaintAfterOpening)
            ->Arg(rows)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(rows > 1000000 ? 3 : 10);
        for (int zoom : {1, 10, 100, 499})
            benchmark::RegisterBenchmark("ZoomStep_3panels", BM_ZoomStep)
                ->Args({rows, zoom})->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);
        benchmark::RegisterBenchmark("ScrollOneView_Zoom100_3panels", BM_ScrollOneView_Zoom100)
            ->Arg(rows)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(20);
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
