// The views of a template search over a week of 40 Hz data (24 M rows, a
// pattern of three template collections): rebuilding the heat map and the
// threshold strips after a change, repainting them without one, and a left
// drag over a strip that strikes out 10^6 positions followed by the repaint
// of both strips, alone and inside the result filter page.
#include "Common/runtimesettings.h"
#include "benchutil.h"

#include "CutHandler/cutcollection.h"
#include "DataHandler/dataset.h"
#include "DataMiningTools/TemplateMatcher/Data/patternsdataobject.h"
#include "DataMiningTools/TemplateMatcher/Data/signaltemplatecollectiondataobject.h"
#include "DataMiningTools/TemplateMatcher/Data/signaltemplatedataobject.h"
#include "DataMiningTools/TemplateMatcher/TemplateWizard/resultfilterpage.h"
#include "DataMiningTools/TemplateMatcher/templatematcher.h"
#include "Visualizers/HeatMap/Widgets/thresholdmap.h"
#include "Visualizers/HeatMap/Widgets/thresholdmapdistribution.h"
#include "Visualizers/HeatMap/Widgets/twodimensionalheatmapviz.h"

#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <benchmark/benchmark.h>
#include <cmath>
#include <memory>
#include <vector>

namespace {

const int kCollections = 3;
const int kStripWidth = 1000;

// Scores in [0, 1) with a clear hit (0.95) every 400 rows.
float** MakeMatrix(int columns)
{
    auto** cells = new float*[kCollections];
    for (int r = 0; r < kCollections; ++r) {
        cells[r] = new float[size_t(columns)];
        unsigned state = 17u + unsigned(r);
        for (int i = 0; i < columns; ++i) {
            state = state * 1664525u + 1013904223u;
            cells[r][i] = float(state >> 9) / float(1u << 23) * 0.7f;
            if (i % 400 == 200 + 50 * r)
                cells[r][i] = 0.95f;
        }
    }
    return cells;
}

struct Matrix
{
    int columns;
    float** cells;
    explicit Matrix(int c)
        : columns(c)
        , cells(MakeMatrix(c))
    {
    }
    ~Matrix() { TemplateMatcher::FreeResults(cells, kCollections); }
};

Matrix& Shared(int columns)
{
    static std::unique_ptr<Matrix> matrix;
    if (!matrix || matrix->columns != columns)
        matrix = std::make_unique<Matrix>(columns);
    return *matrix;
}

void Drag(QWidget* widget, int x0, int x1)
{
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(x0, 5), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &press);
    QMouseEvent move(QEvent::MouseMove, QPointF(x1, 5), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &move);
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(x1, 5), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(widget, &release);
}

void Paint(QWidget* widget)
{
    QImage image = widget->grab().toImage();
    benchmark::DoNotOptimize(image.bits());
}

// Pixels a drag must cover on a kStripWidth strip to span 10^6 columns.
int PixelsForAMillion(int columns)
{
    return int(std::ceil(1e6 * double(kStripWidth - 40) / double(columns)));
}

// The strips at their page sizes: the map 30 pixels high, the distribution 60.
void SizeStrips(ThresholdMap* map, ThresholdMapDistribution* distribution)
{
    map->resize(kStripWidth, 30);
    distribution->resize(kStripWidth, 60);
}

void SetStripResults(ThresholdMap* map, ThresholdMapDistribution* distribution, float** cells, int columns)
{
    map->SetResults(cells, kCollections, columns);
    distribution->SetResults(cells, kCollections, columns);
}

void PaintStrips(ThresholdMap* map, ThresholdMapDistribution* distribution)
{
    Paint(map);
    Paint(distribution);
}

// A threshold map and its distribution on their own, sized and shown.
struct ShownStrips
{
    ThresholdMap map{0.8f};
    ThresholdMapDistribution distribution{0.8f};
    ShownStrips()
    {
        SizeStrips(&map, &distribution);
        map.show();
        distribution.show();
    }
};

// A new matrix handed to both strips (every position a centre): positions,
// bit arrays and per-pixel sums rebuilt, then painted.
void BM_StripsChange(benchmark::State& state)
{
    const int columns = int(state.range(0));
    Matrix& m = Shared(columns);
    ShownStrips strips;
    for (auto _ : state) {
        SetStripResults(&strips.map, &strips.distribution, m.cells, columns);
        PaintStrips(&strips.map, &strips.distribution);
    }
    state.counters["rows/s"] = benchmark::Counter(double(columns), benchmark::Counter::kIsIterationInvariantRate);
}

// Repaints without a change read the per-pixel sums only.
void BM_StripsRepaint(benchmark::State& state)
{
    const int columns = int(state.range(0));
    Matrix& m = Shared(columns);
    ShownStrips strips;
    SetStripResults(&strips.map, &strips.distribution, m.cells, columns);
    PaintStrips(&strips.map, &strips.distribution);
    for (auto _ : state) {
        strips.map.update();
        PaintStrips(&strips.map, &strips.distribution);
    }
}

// Two strips over one matrix, shown, that pass each other their removals
// as the result filter page does (every position a centre, as in the
// motif pages).
struct TwinStrips : ShownStrips
{
    TwinStrips(Matrix& m, int columns)
    {
        SetStripResults(&map, &distribution, m.cells, columns);
        QObject::connect(&map, &ThresholdStripWidget::ItemsRemoved,
                         [this] { distribution.SetExcludedItems(map.GetRemovedPositions()); });
        PaintStrips(&map, &distribution);
    }
};

// The first drag over fresh strips that strikes out 10^6 positions, and the
// repaint of both.
void BM_StripDragMillion(benchmark::State& state)
{
    const int columns = int(state.range(0));
    Matrix& m = Shared(columns);
    const int span = PixelsForAMillion(columns);
    long long removed = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto strips = std::make_unique<TwinStrips>(m, columns);
        state.ResumeTiming();
        Drag(&strips->map, 400, 400 + span);
        PaintStrips(&strips->map, &strips->distribution);
        state.PauseTiming();
        removed += strips->map.GetRemovedItems().size();
        strips.reset();
        state.ResumeTiming();
    }
    state.counters["removed/drag"] = double(removed) / double(state.iterations());
}

// Twenty drags in a row, 10^6 positions each, on the same strips: the
// removed lists grow to 2 * 10^7, and each drag hands the whole list to the
// twin strip.
void BM_StripDragMillionRepeated(benchmark::State& state)
{
    const int columns = int(state.range(0));
    Matrix& m = Shared(columns);
    TwinStrips strips(m, columns);
    const int span = PixelsForAMillion(columns);
    int x = 41;
    for (auto _ : state) {
        Drag(&strips.map, x, x + span);
        PaintStrips(&strips.map, &strips.distribution);
        x += span;
    }
    state.counters["removed"] = strips.map.GetRemovedItems().size();
}

void BM_HeatMapChange(benchmark::State& state)
{
    const int columns = int(state.range(0));
    Matrix& m = Shared(columns);
    TwoDimensionalHeatMapViz heat;
    heat.resize(kStripWidth, 30);
    heat.show();
    for (auto _ : state) {
        heat.SetResults(m.cells, kCollections, columns);
        heat.UpdatePixmap();
        Paint(&heat);
    }
    state.counters["rows/s"] = benchmark::Counter(double(columns), benchmark::Counter::kIsIterationInvariantRate);
}

void BM_HeatMapRepaint(benchmark::State& state)
{
    const int columns = int(state.range(0));
    Matrix& m = Shared(columns);
    TwoDimensionalHeatMapViz heat;
    heat.resize(kStripWidth, 30);
    heat.show();
    heat.SetResults(m.cells, kCollections, columns);
    heat.UpdatePixmap();
    for (auto _ : state)
        Paint(&heat);
}

// The result filter page holding a 24 M-row result of a three-collection
// pattern (templates of 41 rows, about 180 000 hits at the threshold 0.8):
// a drag over its threshold map that covers 10^6 rows strikes out the hits
// there; the page recomputes what it shows (overlay plots, statistics, the
// twin strip) and the strips repaint.
void BM_PageDragMillion(benchmark::State& state)
{
    const int columns = int(state.range(0));
    std::vector<std::vector<double>> values(1);
    values[0].resize(size_t(columns));
    for (int i = 0; i < columns; ++i)
        values[0][size_t(i)] = double(i % 97) * 0.01;
    DataSet data;
    data.SetAttributeNames(new QStringList({"Acc_X"}));
    data.SetAttributeTypes(new QList<AttributeType>({AccX}));
    data.SetAttributeCount(1);
    data.AdoptColumns(std::move(values));
    data.SetRowNumberTimes();
    CutCollection cuts;
    cuts.InsertCut(0, columns, CutSegment::UNLABELED);
    QVector<int> ids;
    ResultFilterPage page(&data, &cuts, CutSegment::UNLABELED, &ids, nullptr);
    page.resize(1400, 900);
    page.show();

    auto* pattern = new PatternsDataObject();
    for (int r = 0; r < kCollections; ++r) {
        auto* collection = new SignalTemplateCollectionDataObject();
        auto* signal = new SignalTemplateDataObject();
        auto* raw = new double[41];
        for (int k = 0; k < 41; ++k)
            raw[k] = k * 0.1;
        signal->SetData(raw, 41);
        signal->SetAttributeName("Acc_X");
        collection->AddSignal(signal);
        pattern->AddSignalCollection(collection);
    }
    // The page takes the matrix over and frees it.
    page.SetResults(MakeMatrix(columns), kCollections, columns, pattern, 0.8f, {{"Acc_X", 0}});
    ThresholdMap* map = page.GetThresholdMap();
    ThresholdMapDistribution* distribution = page.GetDistribution();
    SizeStrips(map, distribution);
    SetStripResults(map, distribution, page.GetResults(), columns);
    PaintStrips(map, distribution);
    const int span = PixelsForAMillion(columns);
    int x = 41;
    for (auto _ : state) {
        if (x + span >= kStripWidth) {
            state.SkipWithError("ran out of strip");
            break;
        }
        Drag(map, x, x + span);
        PaintStrips(map, distribution);
        x += span;
    }
    state.counters["hits"] = page.GetMatchCount();
}

} // namespace

BENCHMARK(BM_StripsChange)->Arg(1 << 20)->Arg(24'000'000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StripsRepaint)->Arg(24'000'000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StripDragMillion)->Arg(24'000'000)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_StripDragMillionRepeated)->Arg(24'000'000)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_HeatMapChange)->Arg(1 << 20)->Arg(24'000'000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HeatMapRepaint)->Arg(24'000'000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PageDragMillion)->Arg(24'000'000)->Unit(benchmark::kMillisecond)->Iterations(10);

int main(int argc, char** argv)
{
    // As the program (see Common/runtimesettings.h).
    RuntimeSettings::RestartWithRuntimeSettings(argv);
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QT_LOGGING_RULES", "*.debug=false");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
