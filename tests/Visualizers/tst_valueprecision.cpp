// Figures at the data's precision: each view that draws a column maps its
// values to pixels in double, so the equal steps of a narrow range of large
// values (a barometer stepping by 0.0001 hPa, a latitude to the seventh
// decimal) are drawn equally high, and each tick number reads its value.
#include "CutHandler/cutcollection.h"
#include "DataHandler/colormap.h"
#include "DataHandler/dataset.h"
#include "DataHandler/minmaxpyramid.h"
#include "GUI/cuttablelineplotwidget.h"
#include "TemporalLens/ChronoLenseScene/chronolensscene.h"
#include "TemporalLens/Visualizers/Widgets/signallensplot.h"
#include "TemporalLens/Visualizers/lineplotlabel.h"
#include "TemporalLens/Visualizers/nonlineartimeplot.h"
#include "TemporalLens/studylabelcollection.h"
#include "Visualizers/AttributePixelPlot/attributepixelplot.h"
#include "Visualizers/TimeIntensityGraph/amplitudeline.h"
#include "Visualizers/TimeIntensityGraph/lineplot.h"
#include "Visualizers/TimeIntensityGraph/verticalaxis.h"
#include "Visualizers/Utilities/pathhorizontalaxis.h"
#include "testmain.h"
#include "testsupport.h"

#include <QImage>
#include <QPainter>
#include <QtTest>
#include <cmath>
#include <functional>
#include <memory>

namespace {

// Nine levels first + k * step, kPrecisionRowsPerLevel rows each: a staircase
// from the column's minimum to its maximum.
constexpr int kPrecisionLevels = 9;
// Equal rows within a level keep its value unchanged when they share a bin; the staircase has 9 *
// 4 = 36 rows.
constexpr int kPrecisionRowsPerLevel = 4;

// Each level is computed from first and not by adding step again and again, so rounding does not
// pile up. Level 8, first + 8 * step, is the maximum.
std::vector<double> PrecisionStaircase(double first, double step)
{
    std::vector<double> values;
    for (int k = 0; k < kPrecisionLevels; ++k)
        values.insert(values.end(), kPrecisionRowsPerLevel, first + k * step);
    return values;
}

// The first point of each level where the panel's own line draws it (the
// exact polyline: a few rows on a wide axis).
QString PrecisionLevelHeights(LinePlot& plot, const DataSet& data, QVector<double>& heights)
{
    // An empty return means success and other text describes the fault; the two checks below
    // follow the same scheme.
    const int rows = data.GetItemCount();
    const LineGeometry geometry =
        plot.GetAmplitudeLine()->ComputeGeometry(data.GetColumnData(0), 0, rows, 0, -1.0e6, 1.0e6, nullptr);
    // The index k * 4 is right only if the polyline has a point for each row, so a split or
    // thinned line, or one drawn as bars, is reported before a height is read.
    if (geometry.polylines.size() != 1 || geometry.polylines[0].size() != rows || !geometry.bars.isEmpty())
        return QString("not one polyline through the %1 rows").arg(rows);
    for (int k = 0; k < kPrecisionLevels; ++k)
        heights << geometry.polylines[0][k * kPrecisionRowsPerLevel].y();
    return QString();
}

// Level k must stand k eighths of the axis up from its bottom: the axis
// spans the column's range, and equal steps are equally high.
QString PrecisionStepsUnequal(const VerticalAxis& axis, const QVector<double>& heights)
{
    const double bottom = axis.GetStartPoint().y();
    // y grows downwards, so the start point has the larger y and the difference is the axis
    // height; nine levels leave eight steps.
    const double step = (axis.GetStartPoint().y() - axis.GetEndPoint().y()) / (kPrecisionLevels - 1);
    for (int k = 0; k < heights.size(); ++k) {
        const double expected = bottom - k * step;
        // The negated comparison makes a NaN height a fault as well.
        if (!(std::fabs(heights[k] - expected) < 0.01))
            return QString("level %1 drawn at y %2, not %3").arg(k).arg(heights[k], 0, 'f', 3).arg(expected, 0, 'f', 3);
    }
    return QString();
}

// Every number printed at a tick reads its tick's value within 1 % of the
// span.
QString PrecisionTicksMisread(const QVector<double>& ticks, const QStringList& texts, double span)
{
    // An axis without ticks is a fault too, or the loop would pass without checking anything.
    if (ticks.size() != texts.size() || ticks.isEmpty())
        return QString("%1 ticks, %2 texts").arg(ticks.size()).arg(texts.size());
    for (int k = 0; k < ticks.size(); ++k) {
        bool ok = false;
        const double read = texts[k].toDouble(&ok);
        // For the barometer column the span is 0.0008, so a text may be off by 0.000008; 1013.2503
        // for 1013.25026 would be 0.00004 off and fail.
        if (!ok || !(std::fabs(read - ticks[k]) <= 0.01 * span))
            return QString("tick %1 at %2 reads \"%3\"").arg(k).arg(ticks[k], 0, 'g', 17).arg(texts[k]);
    }
    return QString();
}

// A view of the column, held while its panel is examined.
struct PrecisionView
{
    // panel captures a raw pointer to an object in keep, so it may be called only while that
    // object is held. shared_ptr<void> remembers how to delete the object it was made from, which
    // lets unrelated types share one list.
    std::function<LinePlot*()> panel;
    std::vector<std::shared_ptr<void>> keep;
};

// One cut over all rows covers the full column. The data set and the cuts are handed over before
// AddPlot(), and the panel is looked up later through the returned function.
PrecisionView PrecisionStripPanel(DataSet* data)
{
    auto cuts = std::make_shared<CutCollection>();
    cuts->InsertCut(0, data->GetItemCount(), CutSegment::UNLABELED);
    auto strip = std::make_shared<CuttableLinePlotWidget>();
    strip->SetDataSet(data);
    strip->SetCutCollection(cuts.get());
    strip->SetSize(900, 400);
    strip->AddPlot(0);
    CuttableLinePlotWidget* raw = strip.get();
    // The strip was given only a raw pointer to the cuts, so both go into the keep list.
    return {[raw] { return raw->GetPlot(0); }, {strip, cuts}};
}

// The widget gets a raw pointer to the label collection, which therefore has to be held beside it.
PrecisionView PrecisionLensPlot(DataSet* data)
{
    auto labels = std::make_shared<StudyLabelCollection>();
    auto view = std::make_shared<SignalLensPlot>(labels.get());
    view->SetDataSet(data);
    view->resize(905, 300);
    SignalLensPlot* raw = view.get();
    // The cast gives the function the common LinePlot type, so that one test can examine the three
    // views.
    return {[raw] { return static_cast<LinePlot*>(raw->GetLinePlot()); }, {view, labels}};
}

// The plot is reached through the scene's graph on each call, so the scene and its labels are what
// is held.
PrecisionView PrecisionSceneGraph(DataSet* data)
{
    auto labels = std::make_shared<StudyLabelCollection>();
    auto scene = std::make_shared<ChronoLensScene>(labels.get());
    scene->SetDataSet(data);
    ChronoLensScene* raw = scene.get();
    return {[raw] { return static_cast<LinePlot*>(raw->GetGraph()->GetPlot()); }, {scene, labels}};
}

} // namespace

class TestValuePrecision : public QObject
{
    Q_OBJECT
private slots:
    void equalStepsInEveryView_data();
    void equalStepsInEveryView();
    void pixelPlotColoursEqualSteps_data();
    void pixelPlotColoursEqualSteps();
    void tickNumbersReadTheirValues_data();
    void tickNumbersReadTheirValues();
    void summaryKeepsTheExtremes();
};

namespace {

// Ranges shared by the view test and the pixel plot test. A float near 1013 moves in steps of
// about 0.00006 and near 52 of about 0.000004, so in float the barometer's levels would come out
// uneven and the latitude's whole range, 0.0000008, would nearly vanish.
void PrecisionRangeRows()
{
    QTest::addColumn<double>("first");
    QTest::addColumn<double>("step");
    QTest::newRow("barometer, 1e-4 steps") << 1013.2501 << 0.0001;
    QTest::newRow("latitude to 1e-7") << 52.1234561 << 0.0000001;
    QTest::newRow("tiny") << -2.5e-7 << 1.25e-7;
    QTest::newRow("small") << 0.00085 << 0.0000875;
    // The top level is -123400 + 8 * 27925 = 100000, so this range crosses zero.
    QTest::newRow("wide") << -123400.0 << 27925.0;
    QTest::newRow("negative, narrow") << -3000.0009 << 0.0001;
}

} // namespace

void TestValuePrecision::equalStepsInEveryView_data()
{
    PrecisionRangeRows();
}

void TestValuePrecision::equalStepsInEveryView()
{
    QFETCH(double, first);
    QFETCH(double, step);
    const std::vector<double> values = PrecisionStaircase(first, step);
    auto data = TestSupport::MakeColumnDataSet({"Baro"}, {values});
    // The data set keeps the range as the column holds it.
    QCOMPARE(data->GetMinValue(0), values.front());
    // QCOMPARE allows doubles a relative difference of about 1e-12, far finer than the latitude's
    // step of 1e-7 at 52, so a value rounded to float would fail.
    QCOMPARE(data->GetMaxValue(0), values.back());

    // Each view is built by its own function and yields a LinePlot, so the three go through
    // identical checks; the name tells which one failed.
    const QList<QPair<QString, std::function<PrecisionView(DataSet*)>>> views = {
        {"strip panel", PrecisionStripPanel}, {"lens plot", PrecisionLensPlot}, {"scene graph", PrecisionSceneGraph}};
    for (const auto& entry : views) {
        // This has to live to the end of the loop body, since plot and axis point into what it
        // holds.
        const PrecisionView view = entry.second(data.get());
        LinePlot* plot = view.panel();
        QVERIFY2(plot, qPrintable(entry.first));
        const VerticalAxis& axis = *plot->GetVerticalAxis();
        QCOMPARE(axis.GetMinimum(), values.front());
        QCOMPARE(axis.GetMaximum(), values.back());
        QVector<double> heights;
        // The first fault stops the chain. Without the isEmpty() tests, missing heights would give
        // PrecisionStepsUnequal() nothing to complain about, and its empty result would wipe the
        // message.
        QString fault = PrecisionLevelHeights(*plot, *data, heights);
        if (fault.isEmpty())
            fault = PrecisionStepsUnequal(axis, heights);
        if (fault.isEmpty())
            fault = PrecisionTicksMisread(axis.TickValues(), axis.TickTexts(), values.back() - values.front());
        QVERIFY2(fault.isEmpty(), qPrintable(entry.first + ": " + fault));
    }
}

void TestValuePrecision::pixelPlotColoursEqualSteps_data()
{
    PrecisionRangeRows();
}

void TestValuePrecision::pixelPlotColoursEqualSteps()
{
    // One bin per level: bin k is coloured at k eighths of the rainbow.
    QFETCH(double, first);
    QFETCH(double, step);
    auto data = TestSupport::MakeColumnDataSet({"Baro"}, {PrecisionStaircase(first, step)});
    AttributePixelPlot plot(0);
    plot.SetDataSet(data.get());
    plot.SetRange(0, data->GetItemCount());
    // 36 rows in 9 bins put the four equal rows of a level into one bin, so bin k has the value of
    // level k.
    plot.SetBinCount(kPrecisionLevels);
    // The plot is 20 wide and 235 high while the image is 240 wide and 20 high: the plot's length
    // runs along the image's x axis.
    plot.SetSize(20.0f, 55.0f + 20.0f * kPrecisionLevels);
    QImage image(60 + 20 * kPrecisionLevels, 20, QImage::Format_ARGB32);
    image.fill(Qt::white);
    {
        // The inner scope ends the painter before the image is read.
        QPainter painter(&image);
        plot.Paint(painter);
    }
    for (int k = 0; k < kPrecisionLevels; ++k) {
        float r = 0.0f, g = 0.0f, b = 0.0f;
        ColorMap::GetRainbowColor(float(k) / (kPrecisionLevels - 1), &r, &g, &b);
        const QColor expected = QColor::fromRgbF(double(r), double(g), double(b));
        // Bins start at x 40 and are 20 pixels long, so this is the middle of bin k: x 50 for bin
        // 0 and x 210 for bin 8.
        const QColor got = image.pixelColor(40 + 20 * k + 10, 10);
        // The largest difference of the three channels counts; 2 out of 255 leaves room for
        // rounding to 8 bits.
        const int off = std::max({std::abs(got.red() - expected.red()), std::abs(got.green() - expected.green()),
                                  std::abs(got.blue() - expected.blue())});
        QVERIFY2(off <= 2, qPrintable(QString("bin %1: %2, not %3").arg(k).arg(got.name(), expected.name())));
    }
}

void TestValuePrecision::tickNumbersReadTheirValues_data()
{
    QTest::addColumn<double>("minimum");
    QTest::addColumn<double>("maximum");
    QTest::addColumn<QStringList>("texts");
    // Six ticks stand a fifth of the span apart. With seven decimals -2.5e-07 would read as -2e-07
    // or -3e-07, off by 5 % of the span of 1e-06.
    QTest::newRow("half a step off at 7 decimals")
        << -2.5e-7 << 7.5e-7 << QStringList{"-2.5e-07", "-5e-08", "1.5e-07", "3.5e-07", "5.5e-07", "7.5e-07"};
    QTest::newRow("small") << 0.00085 << 0.00155
                           << QStringList{"0.00085", "0.00099", "0.00113", "0.00127", "0.00141", "0.00155"};
    // The tick step is 0.0008 / 5 = 0.00016, so the inner ticks need one decimal more than the
    // ends.
    QTest::newRow("barometer") << 1013.2501 << 1013.2509 << QStringList{"1013.2501",  "1013.25026", "1013.25042",
                                                                        "1013.25058", "1013.25074", "1013.2509"};
    QTest::newRow("latitude") << 52.1234561 << 52.1234569 << QStringList{"52.1234561",  "52.12345626", "52.12345642",
                                                                         "52.12345658", "52.12345674", "52.1234569"};
    QTest::newRow("wide, two decimals") << -123400.0 << 100000.0
                                        << QStringList{"-123400", "-78720", "-34040", "10640", "55320", "100000"};
    // Equal ends leave a single tick.
    QTest::newRow("one tick reads its value") << 2.5e-7 << 2.5e-7 << QStringList{"2.5e-07"};
}

void TestValuePrecision::tickNumbersReadTheirValues()
{
    QFETCH(double, minimum);
    QFETCH(double, maximum);
    QFETCH(QStringList, texts);
    // The plots' value axis and the path view's axes number their ticks
    // alike.
    VerticalAxis vertical(0);
    vertical.SetMinimum(minimum);
    vertical.SetMaximum(maximum);
    QCOMPARE(vertical.TickTexts(), texts);
    PathHorizontalAxis path;
    path.SetMinimum(minimum);
    path.SetMaximum(maximum);
    QCOMPARE(path.TickTexts(), texts);
    const double span = maximum - minimum;
    // A span of zero would demand an exact reading, so the size of the value takes its place.
    const QString fault = PrecisionTicksMisread(vertical.TickValues(), texts, span > 0.0 ? span : std::fabs(minimum));
    QVERIFY2(fault.isEmpty(), qPrintable(fault));
}

void TestValuePrecision::summaryKeepsTheExtremes()
{
    // The column summary that draws long lines one bar per pixel column
    // keeps each block's extremes as the column holds them.
    std::vector<double> values;
    // The level changes after 100 rows and the pattern repeats after 900, so a window of 2500 rows
    // meets all nine levels wherever it starts.
    for (int i = 0; i < 4096; ++i)
        values.push_back(1013.2501 + 0.0001 * ((i / 100) % 9));
    MinMaxPyramid pyramid;
    pyramid.Build(values.data(), int(values.size()));
    // The starts differ in alignment, and the last window ends at row 3500, within the 4096. The
    // pyramid's answer and the plain scan are both held against std::minmax_element over the same
    // half-open range.
    for (int from : {0, 37, 100, 1000}) {
        double lo = 0.0;
        double hi = 0.0;
        double scanLo = 0.0;
        double scanHi = 0.0;
        QVERIFY(pyramid.MinMax(values.data(), from, from + 2500, lo, hi));
        QVERIFY(MinMaxPyramid::ScanMinMax(values.data(), from, from + 2500, scanLo, scanHi));
        const auto range = std::minmax_element(values.begin() + from, values.begin() + from + 2500);
        QCOMPARE(lo, *range.first);
        QCOMPARE(hi, *range.second);
        QCOMPARE(scanLo, *range.first);
        QCOMPARE(scanHi, *range.second);
    }
}

KELVORA_TEST_MAIN(TestValuePrecision)
#include "tst_valueprecision.moc"
