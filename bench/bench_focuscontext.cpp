// The focus-and-context view at 1 M and 24 M rows, 2000 pixels wide, on the
// offscreen platform: a pick in the context plot (the focus plot shows a
// tenth of the rows) and one arrow-key move, each timed until both plots
// have painted. Beside them the floor: one pass over the column in memory,
// which any view that read every row would cost at least.
#include "Common/runtimesettings.h"
#include "benchutil.h"
#include "loggergenerator.h"

#include "DataHandler/dataset.h"
#include "TemporalLens/Widgets/focusandcontextwidget.h"
#include "TemporalLens/studylabelcollection.h"
#include "Visualizers/TimeIntensityGraph/Widgets/selectionplotlabelwidget.h"

#include <QApplication>
#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

DataSet* FocusBenchData(std::int64_t rows)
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
        // The column summary is the data set's, built once on the first
        // paint; the cases time what follows.
        data->GetColumnSummary(0);
        built = rows;
    }
    return data.get();
}

struct FocusBenchView
{
    StudyLabelCollection labels;
    FocusAndContextWidget view{&labels};

    explicit FocusBenchView(DataSet* data)
    {
        view.resize(2000, 400);
        view.SetDataSet(data);
        view.show();
        BenchUtil::WaitForPaint();
    }

    void Drag(int from, int to)
    {
        QWidget* context = view.GetContextPlot();
        Mouse(context, QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, from);
        Mouse(context, QEvent::MouseMove, Qt::NoButton, Qt::LeftButton, to);
        Mouse(context, QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, to);
    }

    static void Mouse(QWidget* w, QEvent::Type type, Qt::MouseButton button, Qt::MouseButtons held, int x)
    {
        QMouseEvent event(type, QPointF(x, 40), w->mapToGlobal(QPoint(x, 40)), button, held, Qt::NoModifier);
        QApplication::sendEvent(w, &event);
    }

    void Key(int key)
    {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(&view, &press);
    }

    // Both plots painted as the screen would show them.
    void Paint()
    {
        QImage image = view.grab().toImage();
        benchmark::DoNotOptimize(image.bits());
    }
};

void BM_Pick(benchmark::State& state)
{
    FocusBenchView bench(FocusBenchData(state.range(0)));
    int i = 0;
    for (auto _ : state) {
        // A tenth of the axis, at alternating places.
        const int x = (i++ % 2) ? 900 : 1000;
        bench.Drag(x, x + 196);
        bench.view.GetContextPlot()->zoomRegion();
        bench.Paint();
    }
    state.counters["focus_rows"] = double(bench.view.GetFocusPlot()->GetTo() - bench.view.GetFocusPlot()->GetFrom());
}

void BM_KeyMove(benchmark::State& state)
{
    FocusBenchView bench(FocusBenchData(state.range(0)));
    bench.Drag(900, 1096);
    bench.view.GetContextPlot()->zoomRegion();
    bench.Paint();
    int i = 0;
    for (auto _ : state) {
        bench.Key((i++ % 2) ? Qt::Key_Left : Qt::Key_Right);
        bench.Paint();
    }
}

void BM_FloorOneColumnPass(benchmark::State& state)
{
    DataSet* data = FocusBenchData(state.range(0));
    const double* column = data->GetColumnData(0);
    const std::int64_t rows = data->GetItemCount();
    for (auto _ : state) {
        double sum = 0.0;
        for (std::int64_t r = 0; r < rows; ++r)
            sum += column[r];
        benchmark::DoNotOptimize(sum);
    }
}

} // namespace

int main(int argc, char** argv)
{
    // As the program (see Common/runtimesettings.h).
    RuntimeSettings::RestartWithRuntimeSettings(argv);
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // The plots' debug lines would drown the table.
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
    QApplication app(argc, argv);
    for (std::int64_t rows : {std::int64_t(1000000), std::int64_t(24000000)}) {
        benchmark::RegisterBenchmark("FocusContext_Pick", BM_Pick)
            ->Arg(rows)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime()
            ->Iterations(10);
        benchmark::RegisterBenchmark("FocusContext_KeyMove", BM_KeyMove)
            ->Arg(rows)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime()
            ->Iterations(20);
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
