// The results panel and a label tab at the scale of a search over a week of
// data: the refresh after a search inserted 10 000 results (table rows,
// overlay lines and the first paint of the visible rows), the same segments
// reaching a label tab at once or one by one, moving them all, the overlay
// drawn when the user switches to it, and the tabs of 4 096 groups cleared.
#include "Common/runtimesettings.h"
#include "CutHandler/cutcollection.h"
#include "DataHandler/dataset.h"
#include "GUI/behaviorselectiondialog.h"
#include "GUI/classwidget.h"
#include "GUI/resultwidget.h"
#include "GUI/tableresultwidget.h"
#include "LabelHandler/behaviorlabel.h"
#include "LabelHandler/labelcollection.h"
#include "Visualizers/TimeIntensityGraph/amplitudeline.h"
#include "Visualizers/TimeIntensityGraph/lineplot.h"
#include "Visualizers/TimeIntensityGraph/Widgets/multiplelineplotwidget.h"
#include "Visualizers/TimeIntensityGraph/sparkline.h"
#include "Common/Widgets/modalseam.h"
#include "benchutil.h"

#include <QApplication>
#include <QComboBox>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTabWidget>
#include <benchmark/benchmark.h>
#include <cmath>
#include <memory>

namespace {

const int kRows = 1000000;
const int kStride = 100; // one 40-row result every 100 rows

std::unique_ptr<DataSet> MakeData(int rows)
{
    auto data = std::make_unique<DataSet>();
    data->SetAttributeNames(new QStringList({QStringLiteral("x"), QStringLiteral("y")}));
    data->SetAttributeTypes(new QList<AttributeType>({Other, Other}));
    data->SetAttributeCount(2);
    std::vector<std::vector<double>> columns(2, std::vector<double>(static_cast<size_t>(rows)));
    for (int r = 0; r < rows; ++r) {
        columns[0][static_cast<size_t>(r)] = std::sin(r * 0.05);
        columns[1][static_cast<size_t>(r)] = r % 97;
    }
    data->AdoptColumns(std::move(columns));
    data->SetRowNumberTimes();
    data->ComputeMinMax();
    return data;
}

struct Scene
{
    std::unique_ptr<DataSet> data = MakeData(kRows);
    CutCollection cuts;
    LabelCollection labels;

    explicit Scene(int results)
    {
        cuts.InsertCut(0, kRows, CutSegment::UNLABELED);
        for (int k = 0; k < results; ++k)
            cuts.InsertCut(k * kStride + 10, k * kStride + 50, CutSegment::RESULT);
    }
};

// The results panel at a fixed size over the scene, shown.
void ShowPanel(ResultWidget& panel, Scene& scene)
{
    panel.resize(700, 600);
    panel.SetDataSet(scene.data.get());
    panel.SetCutCollection(&scene.cuts);
    panel.SetLabelCollection(&scene.labels);
    panel.show();
}

// The label tabs over the scene with one group, "walk", shown; returns the group.
BehaviorLabel* ShowTabs(LabeledDataTabWidget& tabs, Scene& scene)
{
    tabs.SetLabelCollection(&scene.labels);
    tabs.SetCutCollection(&scene.cuts);
    tabs.SetDataSet(scene.data.get());
    BehaviorLabel* label = tabs.AddGroup(QStringLiteral("walk"));
    tabs.resize(700, 600);
    tabs.show();
    return label;
}

// A search has just inserted n results; the panel is refreshed and shows
// its first screen of rows.
void BM_ResultsRefreshAfterSearch(benchmark::State& state)
{
    const int results = int(state.range(0));
    Scene scene(results);
    ResultWidget panel;
    ShowPanel(panel, scene);
    QApplication::processEvents();
    for (auto _ : state) {
        panel.ClearAndUpdateSegments();
        panel.GetTable()->GetDelegate()->ClearCache();
        panel.grab();
        benchmark::DoNotOptimize(panel.GetTable()->GetRowCount());
    }
    state.counters["rows"] = panel.GetTable()->GetRowCount();
    state.counters["sparklines drawn"] = panel.GetTable()->GetDelegate()->GetRenderCount();
    state.counters["RSS MB"] = double(BenchUtil::CurrentRss()) / 1048576.0;
}

// Scrolling the 10 000-row table by one screen.
void BM_ResultsScrollOneScreen(benchmark::State& state)
{
    const int results = int(state.range(0));
    Scene scene(results);
    ResultWidget panel;
    ShowPanel(panel, scene);
    panel.ClearAndUpdateSegments();
    panel.grab();
    SegmentTableView* view = panel.GetTable()->GetView();
    int position = 0;
    for (auto _ : state) {
        position = (position + view->viewport()->height()) % std::max(1, view->verticalScrollBar()->maximum());
        view->verticalScrollBar()->setValue(position);
        view->viewport()->grab();
    }
}

// The overlay of n results drawn when the user switches to it.
void BM_ResultsOverlayFirstPaint(benchmark::State& state)
{
    const int results = int(state.range(0));
    Scene scene(results);
    ResultWidget panel;
    ShowPanel(panel, scene);
    panel.ClearAndUpdateSegments();
    for (auto _ : state) {
        panel.GetOverlay()->RepaintCache();
        benchmark::DoNotOptimize(panel.GetOverlay()->GetCache());
    }
}

// "Move All" of n results into a label whose tab then lists them.
void BM_MoveAllIntoLabelTab(benchmark::State& state)
{
    const int results = int(state.range(0));
    ModalSeam::SetTestMode(true);
    for (auto _ : state) {
        state.PauseTiming();
        Scene scene(results);
        LabeledDataTabWidget tabs;
        ShowTabs(tabs, scene);
        ResultWidget panel;
        panel.SetDataSet(scene.data.get());
        panel.SetCutCollection(&scene.cuts);
        panel.SetLabelCollection(&scene.labels);
        panel.ClearAndUpdateSegments();
        ModalSeam::PushDialogHandler([](QDialog*) { return int(QDialog::Accepted); });
        state.ResumeTiming();
        panel.moveAllResults();
        tabs.grab();
        benchmark::DoNotOptimize(tabs.GetClassWidget(0)->GetTable()->GetRowCount());
        state.PauseTiming();
        tabs.Clear();
        state.ResumeTiming();
    }
}

// n segments linked one by one with a signal each (project import, motif
// labels), then the tab's first paint.
void BM_LabelTabOneByOne(benchmark::State& state)
{
    const int segments = int(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        Scene scene(segments);
        LabeledDataTabWidget tabs;
        BehaviorLabel* label = ShowTabs(tabs, scene);
        state.ResumeTiming();
        for (int i = 0; i < scene.cuts.GetSegmentCount(); ++i) {
            CutSegment* segment = scene.cuts.GetSegment(i);
            if (segment->GetState() != CutSegment::RESULT)
                continue;
            segment->SetState(CutSegment::LABELED);
            auto* instance = new LabelInstance();
            instance->SetCutSegment(segment);
            label->AddLabel(instance);
        }
        tabs.grab();
        state.PauseTiming();
        tabs.Clear();
        state.ResumeTiming();
    }
}

// The label tabs of n groups (a logger picked as a project made 4 096) are
// cleared, as Exit and Open Data File do, with a tab in the middle current
// and the panel shown. "current changes" counts the tab widget's
// currentChanged signals during the clearing.
void BM_ClearLabelTabs(benchmark::State& state)
{
    const int groups = int(state.range(0));
    int changes = 0;
    for (auto _ : state) {
        state.PauseTiming();
        Scene scene(0);
        LabeledDataTabWidget tabs;
        ShowTabs(tabs, scene);
        for (int i = 1; i < groups; ++i)
            tabs.AddGroup(QString::number(i));
        tabs.GetTabWidget()->setCurrentIndex(groups / 2);
        QApplication::processEvents();
        int counted = 0;
        QObject::connect(tabs.GetTabWidget(), &QTabWidget::currentChanged, [&counted] { ++counted; });
        state.ResumeTiming();
        tabs.Clear();
        QApplication::processEvents();
        state.PauseTiming();
        changes = counted;
        state.ResumeTiming();
    }
    state.counters["tabs"] = groups;
    state.counters["current changes"] = changes;
}

// A rubber band over the whole overlay rejects all n results at once
// (answered Yes): every line and row goes and every result is joined back.
void BM_ResultsRejectAllByBand(benchmark::State& state)
{
    const int results = int(state.range(0));
    ModalSeam::SetTestMode(true);
    for (auto _ : state) {
        state.PauseTiming();
        Scene scene(results);
        ResultWidget panel;
        ShowPanel(panel, scene);
        panel.ClearAndUpdateSegments();
        MultipleLinePlotWidget* overlay = panel.GetOverlay();
        overlay->resize(600, 400);
        ModalSeam::PushAnswer(int(QMessageBox::Yes));
        state.ResumeTiming();
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(0, 0), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(overlay, &press);
        QMouseEvent move(QEvent::MouseMove, QPointF(599, 399), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(overlay, &move);
        QMouseEvent release(QEvent::MouseButtonRelease, QPointF(599, 399), Qt::LeftButton, Qt::NoButton,
                            Qt::NoModifier);
        QApplication::sendEvent(overlay, &release);
        panel.grab();
        state.PauseTiming();
        if (scene.cuts.GetSegmentCount() != 1 || panel.GetTable()->GetRowCount() != 0)
            state.SkipWithError("not every result was rejected");
        state.ResumeTiming();
    }
}

// The sparkline of one long segment (a quarter of a 4-million-row column):
// drawn by a scan of the segment's rows, against the panel line that first
// builds a summary of the whole column.
void BM_LongSegmentSparkline(benchmark::State& state)
{
    const bool scanned = state.range(0) != 0;
    const int rows = 4000000;
    std::unique_ptr<DataSet> data = MakeData(rows);
    QPixmap pixmap(300, 100);
    for (auto _ : state) {
        if (scanned) {
            pixmap = Sparkline::Render(data.get(), 0, rows / 4, rows / 2, Qt::black, 300, 100);
        } else {
            LinePlot plot(0);
            plot.SetDataSet(data.get());
            plot.SetDataRange(rows / 4, rows / 2);
            plot.SetSize(100.0f, 300.0f);
            pixmap.fill(Qt::white);
            QPainter painter(&pixmap);
            plot.Paint(painter, true);
        }
        benchmark::DoNotOptimize(pixmap.cacheKey());
    }
    state.SetLabel(scanned ? "scan of the segment" : "summary of the column");
}

} // namespace

int main(int argc, char** argv)
{
    // As the program (see Common/runtimesettings.h).
    RuntimeSettings::RestartWithRuntimeSettings(argv);
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
    QApplication app(argc, argv);
    for (int n : {1000, 10000}) {
        benchmark::RegisterBenchmark("ResultsRefreshAfterSearch", BM_ResultsRefreshAfterSearch)
            ->Arg(n)->Unit(benchmark::kMillisecond)->UseRealTime();
        benchmark::RegisterBenchmark("ResultsScrollOneScreen", BM_ResultsScrollOneScreen)
            ->Arg(n)->Unit(benchmark::kMillisecond)->UseRealTime();
        benchmark::RegisterBenchmark("ResultsOverlayFirstPaint", BM_ResultsOverlayFirstPaint)
            ->Arg(n)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
        benchmark::RegisterBenchmark("MoveAllIntoLabelTab", BM_MoveAllIntoLabelTab)
            ->Arg(n)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
        benchmark::RegisterBenchmark("LabelTabOneByOne", BM_LabelTabOneByOne)
            ->Arg(n)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
        benchmark::RegisterBenchmark("ResultsRejectAllByBand", BM_ResultsRejectAllByBand)
            ->Arg(n)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
    }
    benchmark::RegisterBenchmark("ClearLabelTabs", BM_ClearLabelTabs)
        ->Arg(4096)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime()
        ->Iterations(3);
    benchmark::RegisterBenchmark("LongSegmentSparkline", BM_LongSegmentSparkline)
        ->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
