#include "Common/progressreporter.h"
#include "CutHandler/cutcollection.h"
#include "CutHandler/cutsegment.h"
#include "DataHandler/dataset.h"
#include "Visualizers/ParallelCoordinates/Widgets/parallelcoordsqt.h"
#include "Visualizers/ParallelCoordinates/axis.h"
#include "Visualizers/ParallelCoordinates/axiscollection.h"
#include "Visualizers/ParallelCoordinates/pcoordslinecollection.h"
#include "Visualizers/ParallelCoordinates/pcoordsprimitives.h"
#include "Visualizers/TimeIntensityGraph/collectionamplitudeline.h"
#include "Visualizers/Utilities/mouseselectionmanager.h"
#include "testmain.h"
#include "testsupport.h"

#include <QFontMetricsF>
#include <QImage>
#include <QMenu>
#include <QPaintEngine>
#include <QPainter>
#include <QtTest>
#include <algorithm>
#include <climits>
#include <cmath>
#include <functional>
#include <limits>
#include <omp.h>

namespace {

void ComparePointF(const QPointF& actual, double x, double y)
{
    QVERIFY2(std::fabs(actual.x() - x) < 1e-3 && std::fabs(actual.y() - y) < 1e-3,
             qPrintable(QStringLiteral("(%1, %2) != (%3, %4)").arg(actual.x()).arg(actual.y()).arg(x).arg(y)));
}

// Three attributes: a 0..10, b 0..100, c -1..1.
std::unique_ptr<DataSet> PCoordsData()
{
    return TestSupport::MakeColumnDataSet({"a", "b", "c"}, {{0, 5, 10}, {0, 50, 100}, {-1, 0, 1}});
}

// Axes over the area from x 20 to 580, y 50 (top) to 450 (bottom).
struct PCoordsFixture
{
    std::unique_ptr<DataSet> data = PCoordsData();
    AxisCollection axes;
    PCoordsLineCollection lines;
    PCoordsFixture()
    {
        axes.SetDataSet(data.get());
        axes.SetRect(QRectF(20, 450, 560, -400));
        axes.GenerateAxes();
        lines.SetDataSet(data.get());
        lines.SetAxisCollection(&axes);
        lines.Generate();
    }
};

class PCoordsView : public ParallelCoordsQt
{
public:
    QString answer;
    QStringList shown;

protected:
    QAction* ExecMenu(QMenu* menu, const QPoint&) override
    {
        QList<QAction*> all = menu->actions();
        for (QAction* action : menu->actions())
            if (action->menu())
                all += action->menu()->actions();
        QAction* chosen = nullptr;
        for (QAction* action : all) {
            shown << action->text();
            if (action->text() == answer)
                chosen = action;
        }
        return chosen;
    }
};

// Drags down the axis at a display position from one value to another, as
// a user brushes a range.
void PCoordsBrush(ParallelCoordsQt* view, int position, float from, float to)
{
    const Axis* axis = view->GetAxisCollection()->GetAxisAtPosition(position);
    const int x = int(axis->GetCentreX());
    const int y1 = int(std::lround(axis->ValueHeight(from)));
    const int y2 = int(std::lround(axis->ValueHeight(to)));
    QTest::mousePress(view, Qt::LeftButton, Qt::NoModifier, QPoint(x - 5, y1));
    QMouseEvent move(QEvent::MouseMove, QPointF(x + 5, y2), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(view, &move);
    QTest::mouseRelease(view, Qt::LeftButton, Qt::NoModifier, QPoint(x + 5, y2));
}

// One step of a brushing sequence: a range added on the axis at a display
// position, or (lower > upper) that axis's ranges cleared.
struct PCoordsStep
{
    int position;
    double lower;
    double upper;
};

// Rows that try the slot arithmetic: values on and beside the bounds the
// brushes use (in double and in single precision), beyond the axes' scales,
// not finite, and noise. Columns: a (line axis, scale -1..1), b (line-graph
// axis, 0..100), c (line axis, -1..1), d (polar axis, 0..360).
std::unique_ptr<DataSet> PCoordsEdgeData()
{
    const std::vector<double> bounds{-0.5, -0.25, -0.2, 0.0, 0.1, 0.25, 0.3, 0.35, 0.6, 0.7, 0.9, 1.0, 40.0, 99.0};
    std::vector<double> edges;
    for (double b : bounds) {
        const float f = float(b);
        edges.insert(edges.end(), {b, std::nextafter(b, -10.0), std::nextafter(b, 10.0), double(f),
                                   double(std::nextafter(f, -10.0f)), double(std::nextafter(f, 10.0f))});
    }
    const int rows = 6000;
    std::vector<std::vector<double>> columns(4, std::vector<double>(size_t(rows)));
    unsigned state = 17u;
    auto uniform = [&state](double from, double to) {
        state = state * 1664525u + 1013904223u;
        return from + (to - from) * double(state >> 8) / double(1u << 24);
    };
    for (int row = 0; row < rows; ++row) {
        const size_t r = size_t(row);
        columns[0][r] = row % 3 == 0 ? edges[size_t(row / 3) % edges.size()] : uniform(-1.2, 1.2);
        columns[1][r] = row % 5 == 0 ? edges[size_t(row / 5) % edges.size()] : 50.0 + 49.0 * std::sin(row * 0.01);
        columns[2][r] = row % 4 == 0 ? edges[size_t(row / 4) % edges.size()] : uniform(-1.0, 1.0);
        columns[3][r] = uniform(-30.0, 400.0);
    }
    const double inf = std::numeric_limits<double>::infinity();
    columns[0][11] = std::nan("");
    columns[2][13] = inf;
    columns[2][14] = -inf;
    columns[3][15] = std::nan("");
    columns[1][16] = 1e300; // infinite in single precision
    return TestSupport::MakeColumnDataSet({"a", "b", "c", "d"}, std::move(columns));
}

// Pixels darker than a light grey.
int PCoordsPaintedPixels(const QImage& image)
{
    int dark = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            dark += qGray(image.pixel(x, y)) < 200 ? 1 : 0;
    return dark;
}

// The painted lines of a collection.
QImage PCoordsPicture(PCoordsLineCollection* lines)
{
    QImage image(600, 500, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    lines->Paint(painter);
    painter.end();
    return image;
}

void PCoordsCompareSets(const PCoordsLineCollection::LineSet& actual, const PCoordsLineCollection::LineSet& expected)
{
    QCOMPARE(actual.bundled, expected.bundled);
    QCOMPARE(actual.rows, expected.rows);
    QCOMPARE(actual.fullRows, expected.fullRows);
    QCOMPARE(actual.slotPixels, expected.slotPixels);
    QCOMPARE(actual.lines.size(), expected.lines.size());
    QCOMPARE(actual.bundles.size(), expected.bundles.size());
    for (size_t i = 0; i < expected.bundles.size(); ++i) {
        QCOMPARE(actual.bundles[i].line, expected.bundles[i].line);
        QCOMPARE(actual.bundles[i].count, expected.bundles[i].count);
        QCOMPARE(actual.bundles[i].full, expected.bundles[i].full);
    }
}

// A paint device that keeps the texts drawn on it (where and in which
// font) and draws nothing else.
class PCoordsTextRecorder : public QPaintDevice
{
public:
    struct Text
    {
        QString text;
        QPointF at; // base line origin
        QFont font;
    };

    explicit PCoordsTextRecorder(const QSize& size)
        : m_Size(size)
        , m_Engine(this)
    {
    }
    ~PCoordsTextRecorder() override = default;
    QPaintEngine* paintEngine() const override { return &m_Engine; }
    QVector<Text> texts;

protected:
    int metric(PaintDeviceMetric metric) const override
    {
        switch (metric) {
        case PdmWidth: return m_Size.width();
        case PdmHeight: return m_Size.height();
        case PdmWidthMM: return m_Size.width() * 254 / 960;
        case PdmHeightMM: return m_Size.height() * 254 / 960;
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY: return 96;
        case PdmDepth: return 32;
        case PdmNumColors: return INT_MAX;
        case PdmDevicePixelRatio: return 1;
        case PdmDevicePixelRatioScaled: return int(QPaintDevice::devicePixelRatioFScale());
        }
        return 0;
    }

private:
    class Engine : public QPaintEngine
    {
    public:
        explicit Engine(PCoordsTextRecorder* device)
            : m_Device(device)
        {
        }
        bool begin(QPaintDevice*) override { return true; }
        bool end() override { return true; }
        void updateState(const QPaintEngineState&) override {}
        void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
        void drawPath(const QPainterPath&) override {}
        void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}
        void drawTextItem(const QPointF& at, const QTextItem& item) override
        {
            m_Device->texts.append({item.text(), painter()->transform().map(at), item.font()});
        }
        Type type() const override { return QPaintEngine::User; }

    private:
        PCoordsTextRecorder* m_Device;
    };

    QSize m_Size;
    mutable Engine m_Engine;
};

// What a build told its progress reporter, in order.
class PCoordsProgressLog : public ProgressReporter
{
public:
    QStringList labels;
    QList<qint64> maximums;
    QList<qint64> values;
    int finished = 0;
    void Start(const QString& label, qint64 maximum) override
    {
        labels << label;
        maximums << maximum;
    }
    void Update(qint64 value) override { values << value; }
    void Finish() override { ++finished; }
};

} // namespace

Q_DECLARE_METATYPE(std::vector<PCoordsStep>)

// The parallel-coordinates engine: axis maps, ranges, layout, hit tests and
// polylines, and the painter view's brushing and menu.
class TestParallelCoords : public QObject
{
    Q_OBJECT

private slots:
    void lineAxisMaps();
    void polarAxisMaps();
    void lineGraphAxisMaps();
    void typeNames();
    void addRange_data();
    void addRange();
    void layoutTilesTheArea();
    void layoutFollowsKindsAndEnabling();
    void movingKeepsAxesAndRanges();
    void hitTests();
    void polylinesCrossTheAxes();
    void bundlesCountEveryRowOnce();
    void bundlesPaintLikeTheirLines();
    void crowdedBundlesMergeNeighbouringPixels();
    void brushedMergedBundlesKeepTheirRows_data();
    void brushedMergedBundlesKeepTheirRows();
    void brushingAddsRanges();
    void brushingNarrowsTheLines_data();
    void brushingNarrowsTheLines();
    void keptSlotsDrawLikePlacingEveryRow_data();
    void keptSlotsDrawLikePlacingEveryRow();
    void generationReportsEachStep();
    void rangeNumbersStayInsideTheView();
    void scaleNumbersReadOverTheLines();
    void viewPaintsLikeOnOneThread();
    void exactRowsPaintLikeOneCallPerRow();
    void cancelledRecountKeepsTheSelection_data();
    void cancelledRecountKeepsTheSelection();
    void axisMenuActs();
    void brushingOnTheAxisLines_data();
    void brushingOnTheAxisLines();
    void namesDoNotRunTogether_data();
    void namesDoNotRunTogether();
    void scaleTextsTellTheEndsApart_data();
    void scaleTextsTellTheEndsApart();
    void equalStepsLieEquallyFarApart_data();
    void equalStepsLieEquallyFarApart();
    void scaleNumbersReadTheirValuesAndNeverMeet_data();
    void scaleNumbersReadTheirValuesAndNeverMeet();
    void missingSamplesLeaveGapsAndNoRange();
};

void TestParallelCoords::lineAxisMaps()
{
    LineAxis axis(0);
    axis.SetRect(QRectF(100, 50, 50, 200));
    axis.SetMinimum(0);
    axis.SetMaximum(10);
    ComparePointF(axis.GetEntryPoint(0), 125, 250);
    ComparePointF(axis.GetExitPoint(10), 125, 50);
    ComparePointF(axis.GetEntryPoint(2.5f), 125, 200);
    QCOMPARE(axis.PixelToValue(QPointF(125, 150)), 5.0f);
    QCOMPARE(axis.PixelToValue(QPointF(125, 0)), 10.0f); // above the top
    QCOMPARE(axis.PixelToValue(QPointF(125, 400)), 0.0f);
    axis.SetAlignment(0);
    ComparePointF(axis.GetEntryPoint(0), 100, 250);
    axis.SetAlignment(2);
    ComparePointF(axis.GetEntryPoint(0), 150, 250);
    QCOMPARE(axis.GetCentreX(), 125.0f);
    // A zero span is taken as 1: the minimum lies on the bottom edge.
    axis.SetMinimum(3);
    axis.SetMaximum(3);
    ComparePointF(axis.GetEntryPoint(3), 150, 250);
    ComparePointF(axis.GetEntryPoint(3.5f), 150, 150);
    QCOMPARE(Axis::Rounded(1.006), QString("1.01"));
    QCOMPARE(Axis::Rounded(-2.344), QString("-2.34"));
}

void TestParallelCoords::polarAxisMaps()
{
    PolarAxis axis(0);
    axis.SetRect(QRectF(0, 0, 201, 100));
    axis.SetMinimum(0);
    axis.SetMaximum(10);
    ComparePointF(axis.Centre(), 100, 50);
    QCOMPARE(axis.Radius(), 50.0f);
    ComparePointF(axis.GetEntryPoint(0), 150, 50);
    // The maximum lies 5 degrees past the minimum, clockwise on screen.
    const double a = 365.0 * 0.017453277;
    ComparePointF(axis.GetExitPoint(10), 100 + 50 * std::cos(a), 50 + 50 * std::sin(a));
    QVERIFY(axis.GetExitPoint(10).y() > 50.0);
    const double quarter = 365.0 * 0.25 * 0.017453277;
    ComparePointF(axis.GetEntryPoint(2.5f), 100 + 50 * std::cos(quarter), 50 + 50 * std::sin(quarter));
    QCOMPARE(axis.PixelToValue(QPointF(3, 4)), 1.0f);
    QCOMPARE(axis.GetPreferredWidth(), 200);
}

void TestParallelCoords::lineGraphAxisMaps()
{
    LineGraphAxis axis(1);
    axis.SetRect(QRectF(10, 20, 200, 100));
    axis.SetMinimum(-1);
    axis.SetMaximum(1);
    ComparePointF(axis.GetEntryPoint(-1), 10, 120);
    ComparePointF(axis.GetExitPoint(1), 210, 20);
    ComparePointF(axis.GetExitPoint(0), 210, 70);
    QCOMPARE(axis.PixelToValue(QPointF(50, -30)), 1.0f);
    QCOMPARE(axis.GetLineGraph()->GetAttribute(), 1);
    // Painting without data draws the box and no graph.
    QImage image(300, 200, QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    axis.Paint(painter);
    painter.end();
    QCOMPARE(image.pixel(10, 70), qRgb(0, 0, 0));
}

void TestParallelCoords::typeNames()
{
    QCOMPARE(Axis::TypeName(0), QString("Linear Axis"));
    QCOMPARE(Axis::TypeName(1), QString("Polar Axis"));
    QCOMPARE(Axis::TypeName(2), QString("Line Graph Axis"));
    QVERIFY(Axis::TypeName(3).isEmpty());
    QVERIFY(Axis::TypeName(-1).isEmpty());
    LineAxis line(0);
    LineGraphAxis graph(0);
    QCOMPARE(line.GetTypeName(), QString("Linear Axis"));
    QCOMPARE(graph.GetType(), 2);
    QCOMPARE(line.GetPreferredWidth(), 50);
    QCOMPARE(graph.GetPreferredWidth(), 200);
}

void TestParallelCoords::addRange_data()
{
    QTest::addColumn<QPointF>("range");
    QTest::addColumn<bool>("accepted");
    // Against a stored range (2, 5).
    QTest::newRow("reaches in from below") << QPointF(1, 3) << false;
    QTest::newRow("reaches out above") << QPointF(3, 6) << false;
    QTest::newRow("inside") << QPointF(3, 4) << false;
    QTest::newRow("contains it from below") << QPointF(1, 6) << false;
    QTest::newRow("equal") << QPointF(2, 5) << true;
    QTest::newRow("touches above") << QPointF(5, 7) << true;
    QTest::newRow("touches below") << QPointF(0, 2) << true;
    QTest::newRow("same start, ends above") << QPointF(2, 8) << true;
    QTest::newRow("beside") << QPointF(6, 9) << true;
}

void TestParallelCoords::addRange()
{
    QFETCH(QPointF, range);
    QFETCH(bool, accepted);
    LineAxis axis(0);
    QVERIFY(axis.AddRange(new QPointF(2, 5)));
    auto* r = new QPointF(range);
    QCOMPARE(axis.AddRange(r), accepted);
    QCOMPARE(axis.GetRangeCount(), accepted ? 2 : 1);
    if (accepted)
        QCOMPARE(axis.GetRange(1), r);
    else
        delete r;
    axis.ClearRanges();
    QCOMPARE(axis.GetRangeCount(), 0);
}

void TestParallelCoords::layoutTilesTheArea()
{
    PCoordsFixture f;
    QCOMPARE(f.axes.GetAxisCount(), 3);
    const double w = 560.0 / 3.0;
    for (int p = 0; p < 3; ++p) {
        const Axis* axis = f.axes.GetAxisAtPosition(p);
        QCOMPARE(axis->GetName(), QString("abc").mid(p, 1));
        QVERIFY(std::fabs(axis->GetRect().x() - (20 + p * w)) < 1e-3);
        QVERIFY(std::fabs(axis->GetRect().width() - w) < 1e-3);
        QCOMPARE(axis->GetRect().y(), 50.0);
        QCOMPARE(axis->GetRect().height(), 400.0);
        QCOMPARE(axis->GetAlignment(), p);
    }
    QCOMPARE(f.axes.GetAxisAtPosition(2)->GetMinimum(), -1.0f);
    QCOMPARE(f.axes.GetAxisAtPosition(1)->GetMaximum(), 100.0f);
    QVERIFY(!f.axes.GetAxisAtPosition(3));
    QVERIFY(!f.axes.GetAxisAtPosition(-1));
    // The first axis stands on the left border, the last on the right.
    ComparePointF(f.axes.GetAxisAtPosition(0)->GetEntryPoint(0), 20, 450);
    ComparePointF(f.axes.GetAxisAtPosition(2)->GetEntryPoint(1), 580, 50);
}

void TestParallelCoords::layoutFollowsKindsAndEnabling()
{
    PCoordsFixture f;
    Axis* first = f.axes.GetAxisAtPosition(0);
    first->AddRange(new QPointF(1, 2));
    f.axes.SetEnableAxis(0, false);
    f.axes.ChangeAxisType(Axis::Polar, 0);
    Axis* polar = f.axes.GetAxisAtPosition(0);
    QCOMPARE(polar->GetType(), int(Axis::Polar));
    QVERIFY(!polar->IsEnabled());
    QCOMPARE(polar->GetRangeCount(), 1);
    QCOMPARE(polar->GetName(), QString("a"));
    QCOMPARE(polar->GetMaximum(), 10.0f);
    QCOMPARE(polar->GetAlignment(), 0);
    // Disabled: the other two share the width.
    QVERIFY(std::fabs(f.axes.GetAxisAtPosition(1)->GetRect().x() - 20) < 1e-3);
    QVERIFY(std::fabs(f.axes.GetAxisAtPosition(1)->GetRect().width() - 280) < 1e-3);
    f.axes.SetEnableAxis(0, true);
    // Enabled again: a polar axis takes four times a line axis's width.
    QVERIFY(std::fabs(polar->GetRect().width() - 560.0 * 200 / 300) < 1e-3);
    QVERIFY(std::fabs(f.axes.GetAxisAtPosition(2)->GetRect().width() - 560.0 * 50 / 300) < 1e-3);
    f.axes.ChangeAxisType(Axis::LineGraph, 1);
    QCOMPARE(f.axes.GetAxisAtPosition(1)->GetType(), int(Axis::LineGraph));
    QCOMPARE(static_cast<LineGraphAxis*>(f.axes.GetAxisAtPosition(1))->GetLineGraph()->GetSegmentState(),
             int(CutSegment::UNLABELED));
    // An unknown kind or position changes nothing.
    Axis* before = f.axes.GetAxisAtPosition(2);
    f.axes.ChangeAxisType(7, 2);
    f.axes.ChangeAxisType(0, 9);
    QCOMPARE(f.axes.GetAxisAtPosition(2), before);
    // With every axis disabled no rectangle changes.
    f.axes.SetEnableAxis(0, false);
    f.axes.SetEnableAxis(1, false);
    const QRectF rect = before->GetRect();
    QCOMPARE(rect, QRectF(20, 50, 560, 400));
    f.axes.SetEnableAxis(2, false);
    QCOMPARE(before->GetRect(), rect);
}

void TestParallelCoords::movingKeepsAxesAndRanges()
{
    PCoordsFixture f;
    Axis* a = f.axes.GetAxisAtPosition(0);
    Axis* c = f.axes.GetAxisAtPosition(2);
    f.axes.MoveAxisLeft(0);
    f.axes.MoveAxisRight(2);
    QCOMPARE(f.axes.GetAxisAtPosition(0), a);
    QCOMPARE(f.axes.GetAxisAtPosition(2), c);
    f.axes.MoveAxisRight(0);
    QCOMPARE(f.axes.GetAxisAtPosition(1), a);
    QCOMPARE(f.axes.GetPosition(0), 1);
    QCOMPARE(f.axes.GetPosition(1), 0);
    QCOMPARE(f.axes.GetPosition(5), -1);
    QCOMPARE(a->GetAlignment(), 1);
    f.axes.MoveAxisLeft(2);
    QCOMPARE(f.axes.GetAxisAtPosition(1), c);
    f.axes.SwapAxes(0, 2);
    QCOMPARE(f.axes.GetAxisAtPosition(1), a);
    QCOMPARE(f.axes.GetAxisAtPosition(2), c);
    // The polylines follow at the next generation.
    f.lines.Generate();
    const PCoordsLine* line = f.lines.GetLine(2);
    QCOMPARE(line->GetCrossingCount(), 3);
    ComparePointF(line->GetCrossing(1).p1(), a->GetEntryPoint(10).x(), 50);
}

void TestParallelCoords::hitTests()
{
    PCoordsFixture f;
    const double w = 560.0 / 3.0;
    int position = -1;
    QCOMPARE(f.axes.AxisAt(float(20 + w + 5), &position), f.axes.GetAxisAtPosition(1));
    QCOMPARE(position, 1);
    position = -7;
    QVERIFY(!f.axes.AxisAt(10, &position)); // side margin
    QVERIFY(!f.axes.AxisAt(590, &position));
    QCOMPARE(position, -7);
    QCOMPARE(f.axes.AxisSpanning(30, 100, &position), f.axes.GetAxisAtPosition(0));
    QCOMPARE(position, 0);
    // A drag that reaches past the right edge of a rectangle finds none.
    QVERIFY(!f.axes.AxisSpanning(30, float(20 + w + 1), &position));
    QVERIFY(!f.axes.AxisSpanning(15, 100, &position));
    // The first axis's line (at 20, two pixels wide) covers pixel 19 too,
    // the last one's (at 580) pixel 580; a line at 580.4 covers pixel 581.
    QCOMPARE(f.axes.AxisAt(19, &position), f.axes.GetAxisAtPosition(0));
    QVERIFY(!f.axes.AxisAt(18, &position));
    QCOMPARE(f.axes.AxisAt(580, &position), f.axes.GetAxisAtPosition(2));
    QVERIFY(!f.axes.AxisAt(581, &position));
    f.axes.SetRect(QRectF(20, 450, 560.4, -400));
    QCOMPARE(f.axes.AxisAt(581, &position), f.axes.GetAxisAtPosition(2));
    QVERIFY(!f.axes.AxisAt(582, &position));
}

void TestParallelCoords::polylinesCrossTheAxes()
{
    PCoordsFixture f;
    QCOMPARE(f.lines.GetLineCount(), 3);
    QVERIFY(!f.lines.GetAll()->bundled);
    const PCoordsLine* middle = f.lines.GetLine(1);
    QCOMPARE(middle->GetCrossingCount(), 3);
    ComparePointF(middle->GetCrossing(0).p1(), 20, 250);
    ComparePointF(middle->GetCrossing(1).p2(), 20 + 560.0 / 3.0 * 1.5, 250);
    ComparePointF(middle->GetCrossing(2).p1(), 580, 250);
    QCOMPARE(middle->Pieces().size(), 2);
    QCOMPARE(middle->GetAlpha(), 0.1);
    f.lines.SetLineAlpha(0.6);
    QCOMPARE(f.lines.GetLine(0)->GetAlpha(), 0.6);
    f.lines.Generate(); // a regeneration drops the opacity back to 0.1
    QCOMPARE(f.lines.GetLine(0)->GetAlpha(), 0.1);
    QCOMPARE(f.lines.GetLineAlpha(), 0.1);

    // A disabled axis is skipped: the line runs straight past it.
    f.axes.SetEnableAxis(1, false);
    f.lines.Generate();
    QCOMPARE(f.lines.GetLine(1)->GetCrossingCount(), 2);
    f.axes.SetEnableAxis(0, false);
    f.lines.Generate();
    QCOMPARE(f.lines.GetLine(1)->GetCrossingCount(), 1);
    QVERIFY(f.lines.GetLine(1)->Pieces().isEmpty());
    QVERIFY(!f.lines.GetLine(3));

    // Subsets of rows: clamped to the data, focus -1 draws nothing.
    QCOMPARE(f.lines.GetRows({{1, 50}})->lines.size(), size_t(2));
    QCOMPARE(f.lines.GetRows({{-5, 1}, {2, 3}})->rows, qint64(2));
    PCoordsLineCollection empty;
    empty.Generate();
    QVERIFY(!empty.GetAll());
}

void TestParallelCoords::bundlesCountEveryRowOnce()
{
    const int rows = 150000;
    std::vector<double> a(rows);
    std::vector<double> b(rows);
    for (int i = 0; i < rows; ++i) {
        a[size_t(i)] = i % 3;
        b[size_t(i)] = (i % 3) * 50.0;
    }
    a[7] = std::nan(""); // a row that cannot be placed counts nowhere
    auto data = TestSupport::MakeColumnDataSet({"a", "b"}, {a, b});
    AxisCollection axes;
    axes.SetDataSet(data.get());
    axes.SetRect(QRectF(0, 400, 500, -400));
    axes.GenerateAxes();
    PCoordsLineCollection lines;
    lines.SetDataSet(data.get());
    lines.SetAxisCollection(&axes);
    lines.Generate();
    const PCoordsLineCollection::LineSet* all = lines.GetAll();
    QVERIFY(all->bundled);
    QCOMPARE(all->rows, qint64(rows));
    QCOMPARE(all->bundles.size(), size_t(3));
    quint32 total = 0;
    for (const auto& bundle : all->bundles) {
        total += bundle.count;
        // Each bundle runs where its rows' own lines run.
        const double v = (400.0 - bundle.line.y1()) / 200.0;
        ComparePointF(bundle.line.p1(), 0, 400 - v * 200);
        ComparePointF(bundle.line.p2(), 500, 400 - v * 200);
    }
    QCOMPARE(total, quint32(rows - 1));
    // A focus subset below the limit is drawn line by line again.
    QVERIFY(!lines.GetRows({{0, 10}})->bundled);
    // The bundles do not depend on the number of threads.
    const int threads = omp_get_max_threads();
    omp_set_num_threads(1);
    lines.Generate();
    const auto single = lines.GetAll()->bundles;
    omp_set_num_threads(threads);
    lines.Generate();
    QCOMPARE(single.size(), lines.GetAll()->bundles.size());
    for (size_t i = 0; i < single.size(); ++i) {
        QCOMPARE(single[i].count, lines.GetAll()->bundles[i].count);
        QCOMPARE(single[i].line, lines.GetAll()->bundles[i].line);
    }
}

void TestParallelCoords::bundlesPaintLikeTheirLines()
{
    // Five rows on one line: drawn one by one at 0.3, or as one bundle at
    // 1 - 0.7^5, they darken the same pixel alike.
    auto data = TestSupport::MakeColumnDataSet({"a", "b"}, {std::vector<double>(5, 0.0), std::vector<double>(5, 0.0)});
    data->ComputeMinMax();
    AxisCollection axes;
    axes.SetDataSet(data.get());
    axes.SetRect(QRectF(0, 90, 200, -80));
    axes.GenerateAxes();
    auto paint = [&](qint64 limit) {
        PCoordsLineCollection lines;
        lines.SetDataSet(data.get());
        lines.SetAxisCollection(&axes);
        lines.SetExactRowLimit(limit);
        lines.Generate();
        lines.SetLineAlpha(0.3);
        QImage image(200, 100, QImage::Format_ARGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        lines.Paint(painter);
        painter.end();
        return qGray(image.pixel(100, 90));
    };
    const int exact = paint(100);
    const int bundled = paint(0);
    QVERIFY2(std::abs(exact - bundled) <= 2, qPrintable(QStringLiteral("%1 vs %2").arg(exact).arg(bundled)));
    QVERIFY(exact < 255 * 0.7 * 0.7);
}

void TestParallelCoords::crowdedBundlesMergeNeighbouringPixels()
{
    // Noise fills almost every pair of pixel rows between the two axes.
    const int rows = 400000;
    std::vector<double> a(rows);
    std::vector<double> b(rows);
    unsigned state = 5u;
    for (int i = 0; i < rows; ++i) {
        state = state * 1664525u + 1013904223u;
        a[size_t(i)] = double(state >> 8) / double(1u << 24);
        state = state * 1664525u + 1013904223u;
        b[size_t(i)] = double(state >> 8) / double(1u << 24);
    }
    auto data = TestSupport::MakeColumnDataSet({"a", "b"}, {a, b});
    AxisCollection axes;
    axes.SetDataSet(data.get());
    axes.SetRect(QRectF(0, 450, 500, -400));
    axes.GenerateAxes();
    PCoordsLineCollection lines;
    lines.SetDataSet(data.get());
    lines.SetAxisCollection(&axes);
    lines.Generate();
    const PCoordsLineCollection::LineSet* all = lines.GetAll();
    QVERIFY(all->bundles.size() <= PCoordsLineCollection::kMaxBundlesPerPair);
    QVERIFY(all->bundles.size() > PCoordsLineCollection::kMaxBundlesPerPair / 4);
    QCOMPARE(all->slotPixels, 4); // 401 x 401 pixel pairs merged twice
    quint64 total = 0;
    for (const auto& bundle : all->bundles) {
        total += bundle.count;
        // Ends at the middle of the merged pixels, on the axes.
        QCOMPARE(bundle.line.x1(), 0.0);
        QCOMPARE(bundle.line.x2(), 500.0);
        QCOMPARE(std::fmod(bundle.line.y1() - 50 - 1.5, 4.0), 0.0);
    }
    QCOMPARE(total, quint64(rows));
}

void TestParallelCoords::brushedMergedBundlesKeepTheirRows_data()
{
    QTest::addColumn<int>("threads");
    QTest::newRow("one thread") << 1;
    QTest::newRow("two threads") << 2;
    QTest::newRow("eight threads") << 8;
}

void TestParallelCoords::brushedMergedBundlesKeepTheirRows()
{
    QFETCH(int, threads);
    // Noise inside 0.1 .. 0.9 crowds the pixels so that they merge four by
    // four; two groups of rows run corner to corner, where no noise is: 50 000
    // from the bottom of a to the top of b, 20 000 from the top of a to the
    // bottom of b. Their merged cells must hold them and nothing else, in
    // full or faint as the brush on b says, however often it is brushed.
    const int noise = 400000;
    std::vector<double> a;
    std::vector<double> b;
    unsigned state = 11u;
    for (int i = 0; i < noise; ++i) {
        state = state * 1664525u + 1013904223u;
        a.push_back(0.1 + 0.8 * double(state >> 8) / double(1u << 24));
        state = state * 1664525u + 1013904223u;
        b.push_back(0.1 + 0.8 * double(state >> 8) / double(1u << 24));
    }
    a.insert(a.end(), 50000, 0.0);
    b.insert(b.end(), 50000, 1.0);
    a.insert(a.end(), 20000, 1.0);
    b.insert(b.end(), 20000, 0.0);
    auto data = TestSupport::MakeColumnDataSet({"a", "b"}, {a, b});
    AxisCollection axes;
    axes.SetDataSet(data.get());
    axes.SetRect(QRectF(0, 450, 500, -400));
    axes.GenerateAxes();
    PCoordsLineCollection lines;
    lines.SetDataSet(data.get());
    lines.SetAxisCollection(&axes);
    struct ThreadsBack
    {
        int count;
        ~ThreadsBack() { omp_set_num_threads(count); }
    } threadsBack{omp_get_max_threads()};
    omp_set_num_threads(threads);
    lines.Generate();
    QCOMPARE(lines.GetAll()->slotPixels, 4);
    // The count of the bundle of one kind from y1 to y2 (0: none there).
    auto count = [&](bool full, double y1, double y2) {
        quint64 found = 0;
        for (const auto& bundle : lines.GetAll()->bundles)
            if (bundle.full == full && bundle.line.y1() == y1 && bundle.line.y2() == y2)
                found += bundle.count;
        return found;
    };
    // The bottom pixel (y 450) falls in the merged pixel from y 450 on, the
    // top one (y 50) in that from y 50 on; each stands at its middle.
    const double bottom = 451.5;
    const double top = 51.5;
    Axis* brushed = axes.GetAxisAtPosition(1);
    struct Brush
    {
        double lower;
        double upper;
        quint64 fullRows;
    };
    // Few rows pass, then most: the counted kind changes.
    for (const Brush& brush :
         {Brush{0.95, 1.0, 50000}, Brush{0.0, 0.95, quint64(noise + 20000)}, Brush{0.95, 1.0, 50000}}) {
        brushed->ClearRanges();
        QVERIFY(brushed->AddRange(new QPointF(brush.lower, brush.upper)));
        lines.UpdateSelection();
        QCOMPARE(quint64(lines.GetAll()->fullRows), brush.fullRows);
        const bool upward = brush.fullRows == 50000;
        QCOMPARE(count(upward, bottom, top), quint64(50000));
        QCOMPARE(count(!upward, bottom, top), quint64(0));
        QCOMPARE(count(!upward, top, bottom), quint64(20000));
        QCOMPARE(count(upward, top, bottom), quint64(0));
        quint64 all = 0;
        for (const auto& bundle : lines.GetAll()->bundles)
            all += bundle.count;
        QCOMPARE(all, quint64(noise + 70000));
    }
}

void TestParallelCoords::brushingAddsRanges()
{
    auto data = PCoordsData();
    PCoordsView view;
    view.resize(600, 500);
    view.SetDataSet(data.get());
    view.GeneratePrimatives();
    QVERIFY(view.GetCache());
    QCOMPARE(view.GetCache()->size(), QSize(600, 500));
    // After a resize the axes run from x 20 to 580, y 50 to 450.
    view.SetAxisPositions();
    Axis* first = view.GetAxisCollection()->GetAxisAtPosition(0);
    QCOMPARE(first->GetRect().y(), 50.0);
    // Drag down the first axis from value 8 (y 130) to value 3 (y 330).
    QTest::mousePress(&view, Qt::LeftButton, Qt::NoModifier, QPoint(30, 130));
    QMouseEvent move(QEvent::MouseMove, QPointF(40, 330), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&view, &move);
    QCOMPARE(view.GetSelection()->GetStartYValue(), 8.0);
    QCOMPARE(view.GetSelection()->GetEndYValue(), 3.0);
    QTest::mouseRelease(&view, Qt::LeftButton, Qt::NoModifier, QPoint(40, 330));
    QCOMPARE(first->GetRangeCount(), 1);
    QCOMPARE(*first->GetRange(0), QPointF(3, 8));
    QVERIFY(!view.GetSelection()->IsActive());
    // An overlapping brush is refused and its rubber band stays.
    QTest::mousePress(&view, Qt::LeftButton, Qt::NoModifier, QPoint(30, 90));
    QMouseEvent move2(QEvent::MouseMove, QPointF(40, 250), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&view, &move2);
    QTest::mouseRelease(&view, Qt::LeftButton, Qt::NoModifier, QPoint(40, 250));
    QCOMPARE(first->GetRangeCount(), 1);
    QVERIFY(view.GetSelection()->IsActive());
    // A drag beyond the values clamps to the axis's scale.
    view.GetSelection()->Reset();
    QTest::mousePress(&view, Qt::LeftButton, Qt::NoModifier, QPoint(30, 10));
    QMouseEvent move3(QEvent::MouseMove, QPointF(35, 100), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&view, &move3);
    QTest::mouseRelease(&view, Qt::LeftButton, Qt::NoModifier, QPoint(35, 100));
    QCOMPARE(first->GetRangeCount(), 2);
    QCOMPARE(*first->GetRange(1), QPointF(8.75, 10));
    // A drag across two axes brushes nothing.
    Axis* second = view.GetAxisCollection()->GetAxisAtPosition(1);
    view.GetSelection()->Reset();
    QTest::mousePress(&view, Qt::LeftButton, Qt::NoModifier, QPoint(150, 100));
    QMouseEvent move4(QEvent::MouseMove, QPointF(260, 200), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&view, &move4);
    QTest::mouseRelease(&view, Qt::LeftButton, Qt::NoModifier, QPoint(260, 200));
    QCOMPARE(first->GetRangeCount() + second->GetRangeCount(), 2);
    // A range on the neighbour is joined to the first axis's by a yellow band.
    second->AddRange(new QPointF(20, 80));
    view.GetSelection()->Reset();
    const QImage picture = view.grab().toImage();
    const QRgb band = picture.pixel(120, 200);
    QVERIFY2(qRed(band) > qBlue(band) + 40 && qGreen(band) > qBlue(band) + 40, "yellow band between the ranges");
}

void TestParallelCoords::brushingNarrowsTheLines_data()
{
    QTest::addColumn<qint64>("exactRowLimit");
    QTest::newRow("one line per row") << qint64(PCoordsLineCollection::kExactRowLimit);
    QTest::newRow("bundled") << qint64(0);
}

void TestParallelCoords::brushingNarrowsTheLines()
{
    QFETCH(qint64, exactRowLimit);
    // Twelve rows; b and c are brushed.
    const std::vector<double> a{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11};
    const std::vector<double> b{5, 80, 20, 65, 50, 95, 35, 10, 70, 45, 60, 25};
    const std::vector<double> c{9, 1, 7, 3, 8, 2, 6, 4, 5, 0, 7.5, 2.5};
    const int rows = int(a.size());
    auto data = TestSupport::MakeColumnDataSet({"a", "b", "c"}, {a, b, c});
    PCoordsView view;
    view.resize(600, 500);
    view.SetDataSet(data.get());
    view.GeneratePrimatives();
    PCoordsLineCollection* lines = view.GetLineCollection();
    lines->SetExactRowLimit(exactRowLimit);
    view.SetAxisPositions();
    view.RepaintCache();
    QCOMPARE(lines->GetAll()->bundled, exactRowLimit == 0);
    QVERIFY(!lines->HasSelection());
    QCOMPARE(lines->GetFullRowsPainted(), qint64(rows));

    // The rows inside every brushed range, counted from the table.
    AxisCollection* axes = view.GetAxisCollection();
    auto expected = [&]() {
        const std::vector<const std::vector<double>*> columns{&a, &b, &c};
        int count = 0;
        for (int row = 0; row < rows; ++row) {
            bool in = true;
            for (int p = 0; p < axes->GetAxisCount(); ++p) {
                const Axis* axis = axes->GetAxisAtPosition(p);
                if (axis->GetRangeCount() == 0)
                    continue;
                const QPointF range = *axis->GetRange(0);
                const double v = (*columns[size_t(axis->GetAttributeID())])[size_t(row)];
                in = in && range.x() <= v && v <= range.y();
            }
            count += in ? 1 : 0;
        }
        return count;
    };
    // Bundles count the rows that pass and the others apart, once per pair
    // of neighbouring axes.
    auto checkBundles = [&](int full) {
        const PCoordsLineCollection::LineSet* all = lines->GetAll();
        if (!all->bundled)
            return;
        quint64 inside = 0;
        quint64 outside = 0;
        for (const auto& bundle : all->bundles)
            (bundle.full ? inside : outside) += bundle.count;
        QCOMPARE(inside, quint64(2 * full));
        QCOMPARE(outside, quint64(2 * (rows - full)));
    };

    const QImage before = view.GetCache()->toImage();
    PCoordsBrush(&view, 1, 62, 38); // b: 50, 45, 60
    QCOMPARE(axes->GetAxisAtPosition(1)->GetRangeCount(), 1);
    QCOMPARE(expected(), 3);
    QCOMPARE(lines->GetFullRowsPainted(), qint64(3));
    QVERIFY(lines->RowSelected(4) && !lines->RowSelected(0));
    checkBundles(3);
    QVERIFY(view.GetCache()->toImage() != before); // the picture was rebuilt

    PCoordsBrush(&view, 2, 8.6f, 5.4f); // c: rows 2, 4, 6, 10; with b: 4 and 10
    QCOMPARE(axes->GetAxisAtPosition(2)->GetRangeCount(), 1);
    QCOMPARE(expected(), 2);
    QCOMPARE(lines->GetFullRowsPainted(), qint64(2));
    checkBundles(2);

    // An overlapping brush is still refused and changes nothing.
    PCoordsBrush(&view, 1, 55, 30);
    QCOMPARE(axes->GetAxisAtPosition(1)->GetRangeCount(), 1);
    QCOMPARE(lines->GetFullRowsPainted(), qint64(2));

    // What a resize does keeps the ranges and the narrowing.
    view.SetAxisPositions();
    view.RepaintCache();
    QCOMPARE(lines->GetFullRowsPainted(), qint64(2));

    view.answer = "Clear Axis Selection";
    view.ShowContextMenu(QPoint(int(axes->GetAxisAtPosition(1)->GetCentreX()), 200));
    QCOMPARE(axes->GetAxisAtPosition(1)->GetRangeCount(), 0);
    QCOMPARE(expected(), 4);
    QCOMPARE(lines->GetFullRowsPainted(), qint64(4));
    checkBundles(4);
    view.ShowContextMenu(QPoint(int(axes->GetAxisAtPosition(2)->GetCentreX()), 200));
    QVERIFY(!lines->HasSelection());
    QCOMPARE(lines->GetFullRowsPainted(), qint64(rows));
    checkBundles(rows);
}

void TestParallelCoords::keptSlotsDrawLikePlacingEveryRow_data()
{
    QTest::addColumn<qint64>("exactRowLimit");
    QTest::addColumn<std::vector<PCoordsStep>>("steps");
    // Changed rows a thread may list at a brush (-1: as the view has it).
    QTest::addColumn<int>("changeListLimit");
    const double inf = std::numeric_limits<double>::infinity();
    // Each row a sequence of brushes, compared after every step.
    const std::vector<std::pair<const char*, std::vector<PCoordsStep>>> brushes{
        {"a narrow band, a second band, then a second axis", {{0, 0.3, 0.35}, {0, -0.5, -0.2}, {2, -0.25, 0.6}}},
        {"bounds between single-precision values, then cleared", {{0, 0.1, 0.7}, {2, 0.25, 0.25}, {0, 1, 0}}},
        {"bounds beyond the scale, a polar axis, most rows pass",
         {{0, -5, 0.25}, {2, 0.6, inf}, {3, 40, 200}, {0, 1, 0}, {2, 1, 0}, {1, 1, 99}}},
        {"no row passes", {{0, 2.5, 3.0}}},
        // After the first band each step turns fewer rows than pass or fail,
        // in and out, so only those are counted against the counts before.
        {"half the rows pass, then bands and axes turn a few",
         {{0, -0.6, 0.6},
          {0, 0.7, 0.75},
          {2, -0.9, 0.95},
          {0, 0.9, 1.0},
          {3, 10, 350},
          {2, 1, 0},
          {0, -0.62, -0.6},
          {3, 1, 0}}},
        {"ranges added one at a time to a polar axis and a line axis",
         {{3, 10, 40}, {3, 100, 200}, {0, -0.5, 0.5}, {3, 300, 350}, {0, 0.6, 0.61}, {0, 0.7, 0.7}, {3, 41, 99}}},
    };
    for (const auto& brush : brushes)
        QTest::newRow(qPrintable(QStringLiteral("bundled, %1").arg(brush.first))) << qint64(0) << brush.second << -1;
    QTest::newRow(qPrintable(QStringLiteral("one line per row, %1").arg(brushes[0].first)))
        << qint64(PCoordsLineCollection::kExactRowLimit) << brushes[0].second << -1;
    // A brush that turns more rows than a thread may list counts its marks
    // instead (every brush with 0, the larger ones with 40).
    for (int limit : {0, 40}) {
        const QString name = QStringLiteral("bundled, lists of %1 rows, %2").arg(limit).arg(brushes[4].first);
        QTest::newRow(qPrintable(name)) << qint64(0) << brushes[4].second << limit;
    }
}

void TestParallelCoords::keptSlotsDrawLikePlacingEveryRow()
{
    QFETCH(qint64, exactRowLimit);
    QFETCH(std::vector<PCoordsStep>, steps);
    QFETCH(int, changeListLimit);
    auto data = PCoordsEdgeData();
    AxisCollection axes;
    axes.SetDataSet(data.get());
    axes.SetRect(QRectF(0, 450, 600, -400));
    axes.GenerateAxes();
    axes.ChangeAxisType(Axis::LineGraph, 1);
    axes.ChangeAxisType(Axis::Polar, 3);
    const float scales[4][2] = {{-1, 1}, {0, 100}, {-1, 1}, {0, 360}};
    for (int p = 0; p < 4; ++p) {
        axes.GetAxisAtPosition(p)->SetMinimum(scales[p][0]);
        axes.GetAxisAtPosition(p)->SetMaximum(scales[p][1]);
    }
    const int threads = omp_get_max_threads();
    // The reference gives the same counts on any number of threads, and
    // each of its threads clears and adds up a table of every pair of
    // pixels at every build: on one thread it costs a fraction.
    auto oneThread = [threads](auto work) {
        omp_set_num_threads(1);
        work();
        omp_set_num_threads(threads);
    };
    // Earlier: every row placed anew; now: from the kept slots.
    PCoordsLineCollection earlier;
    PCoordsLineCollection kept;
    for (PCoordsLineCollection* lines : {&earlier, &kept}) {
        lines->SetDataSet(data.get());
        lines->SetAxisCollection(&axes);
        lines->SetExactRowLimit(exactRowLimit);
        lines->SetReferenceMode(lines == &earlier);
        if (changeListLimit >= 0)
            lines->SetChangeListLimit(size_t(changeListLimit));
    }
    kept.Generate();
    oneThread([&] { earlier.Generate(); });
    const std::vector<std::pair<int, int>> segments{{100, 900}, {2500, 5200}};
    auto compare = [&]() {
        QCOMPARE(kept.HasSelection(), earlier.HasSelection());
        for (int row = 0; row < data->GetItemCount(); row += 7)
            QCOMPARE(kept.RowSelected(row), earlier.RowSelected(row));
        PCoordsCompareSets(*kept.GetAll(), *earlier.GetAll());
        oneThread([&] { earlier.GetRows(segments); });
        PCoordsCompareSets(*kept.GetRows(segments), *earlier.GetRows(segments));
        QCOMPARE(PCoordsPicture(&kept), PCoordsPicture(&earlier));
        QCOMPARE(kept.GetFullRowsPainted(), earlier.GetFullRowsPainted());
    };
    compare();
    for (const PCoordsStep& step : steps) {
        Axis* axis = axes.GetAxisAtPosition(step.position);
        if (step.lower > step.upper)
            axis->ClearRanges();
        else
            QVERIFY(axis->AddRange(new QPointF(step.lower, step.upper)));
        oneThread([&] { earlier.UpdateSelection(); });
        kept.UpdateSelection();
        compare();
        if (QTest::currentTestFailed())
            return;
    }
    // The same bundles on one thread and on several.
    for (int count : {1, 8}) {
        omp_set_num_threads(count);
        kept.UpdateSelection();
        omp_set_num_threads(threads);
        PCoordsCompareSets(*kept.GetAll(), *earlier.GetAll());
        if (QTest::currentTestFailed())
            return;
    }
    QVERIFY(!steps.empty());
    // What a Generate does with the ranges standing gives the same again,
    // and so does a brush after it.
    kept.Generate();
    oneThread([&] { earlier.Generate(); });
    compare();
    QVERIFY(axes.GetAxisAtPosition(1)->AddRange(new QPointF(99.5, 100.0)));
    oneThread([&] { earlier.UpdateSelection(); });
    kept.UpdateSelection();
    compare();
}

// A bundled build reports each axis it placed and each slice of rows it
// counted, so that a dialog can be painted in between; the lines are those
// of a build that reports nothing.
void TestParallelCoords::generationReportsEachStep()
{
    auto data = PCoordsEdgeData();
    AxisCollection axes;
    axes.SetDataSet(data.get());
    axes.SetRect(QRectF(0, 450, 600, -400));
    axes.GenerateAxes();
    axes.ChangeAxisType(Axis::Polar, 3);
    PCoordsLineCollection silent;
    PCoordsLineCollection reported;
    for (PCoordsLineCollection* lines : {&silent, &reported}) {
        lines->SetDataSet(data.get());
        lines->SetAxisCollection(&axes);
        lines->SetExactRowLimit(100);
    }
    reported.SetProgressRows(1000); // 6000 rows: six slices
    PCoordsProgressLog log;
    silent.Generate();
    reported.Generate(&log);
    QCOMPARE(log.labels, QStringList{"Drawing the rows..."});
    QCOMPARE(log.maximums, QList<qint64>{4 + 6});
    QCOMPARE(log.values, (QList<qint64>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
    QCOMPARE(log.finished, 1);
    QVERIFY(reported.GetAll()->bundled);
    PCoordsCompareSets(*reported.GetAll(), *silent.GetAll());

    // A set small enough to draw row by row is built at once.
    PCoordsProgressLog none;
    PCoordsLineCollection exact;
    exact.SetDataSet(data.get());
    exact.SetAxisCollection(&axes);
    exact.Generate(&none);
    QVERIFY(!exact.GetAll()->bundled);
    QVERIFY(none.labels.isEmpty() && none.values.isEmpty());
}

// The numbers of a range brushed on the last axis (on the view's right
// edge) are written whole: moved inside the view, not cut at its edge.
void TestParallelCoords::rangeNumbersStayInsideTheView()
{
    LineAxis axis(0);
    axis.SetMinimum(0.0f);
    axis.SetMaximum(1.0f);
    axis.SetRect(QRectF(400, 50, 180, 400));
    axis.SetAlignment(2); // the line at 580 in a view 600 wide
    QVERIFY(axis.AddRange(new QPointF(0.123456, 0.987654)));
    const int upper = int(axis.GetExitPoint(0.987654f).y());
    // The ink of the upper number (above its base line, clear of the grey
    // bar and the lower number), painted on a view of the given width.
    auto ink = [&](int width, int* right) {
        QImage image(width, 500, QImage::Format_RGB32);
        image.fill(Qt::white);
        {
            QPainter painter(&image);
            axis.PaintRanges(painter);
        }
        int count = 0;
        *right = -1;
        for (int y = 0; y < upper; ++y)
            for (int x = 0; x < width; ++x)
                if (qGray(image.pixel(x, y)) < 250) {
                    ++count;
                    *right = qMax(*right, x);
                }
        return count;
    };
    int wideRight = 0;
    int viewRight = 0;
    const int wide = ink(900, &wideRight);
    const int view = ink(600, &viewRight);
    QVERIFY2(wideRight >= 600, "the number would not reach the edge: the case is not tried");
    QVERIFY(viewRight < 600);
    QCOMPARE(view, wide);
}

// Where the lines run black, the numbers at the ends of an axis's scale
// stand on a white ground of their own.
void TestParallelCoords::scaleNumbersReadOverTheLines()
{
    LineAxis axis(0);
    axis.SetMinimum(-12.5f);
    axis.SetMaximum(1000.25f);
    axis.SetRect(QRectF(200, 50, 200, 400)); // the line at 300, from 50 to 450
    QImage image(600, 500, QImage::Format_RGB32);
    image.fill(Qt::black);
    QFontMetricsF metrics(QFont{});
    {
        QPainter painter(&image);
        metrics = QFontMetricsF(painter.font());
        axis.PaintGLText(painter);
    }
    const QPair<QString, QString> scale = Axis::ScaleTexts(-12.5, 1000.25, true);
    auto check = [&](const QString& text, double baseline) {
        const int left = 300;
        const int right = left + int(metrics.horizontalAdvance(text));
        int light = 0;
        int dark = 0;
        int all = 0;
        for (int y = int(baseline - metrics.ascent()) + 1; y < int(baseline); ++y) {
            for (int x = left; x < right; ++x) {
                const int gray = qGray(image.pixel(x, y));
                light += gray > 200 ? 1 : 0;
                dark += gray < 60 ? 1 : 0;
                ++all;
            }
        }
        QVERIFY2(light > all / 2, qPrintable(text + ": no light ground under the number"));
        QVERIFY2(dark > 0, qPrintable(text + ": no number"));
    };
    check(scale.first, 449.5); // the minimum, at the bottom end
    check(scale.second, 50.0); // the maximum, at the top end
}

void TestParallelCoords::viewPaintsLikeOnOneThread()
{
    // Noise crowds every pair of axes, so neighbouring pixels merge and the
    // bundles are drawn with wide pens.
    const int rows = 150000;
    std::vector<std::vector<double>> columns(4, std::vector<double>(size_t(rows)));
    unsigned state = 3u;
    for (auto& column : columns) {
        for (double& value : column) {
            state = state * 1664525u + 1013904223u;
            value = double(state >> 8) / double(1u << 24);
        }
    }
    auto data = TestSupport::MakeColumnDataSet({"a", "b", "c", "d"}, std::move(columns));
    PCoordsView present;
    PCoordsView earlier;
    for (PCoordsView* view : {&present, &earlier}) {
        view->resize(600, 500);
        view->SetDataSet(data.get());
        view->GeneratePrimatives();
        view->GetLineCollection()->SetReferenceMode(view == &earlier);
        view->SetAxisPositions();
        view->RepaintCache();
    }
    QVERIFY(present.GetLineCollection()->GetAll()->slotPixels > 1);
    const int threads = omp_get_max_threads();
    auto compare = [&]() {
        const QImage expected = earlier.GetCache()->toImage();
        for (int count : {2, 8}) {
            omp_set_num_threads(count);
            present.RepaintCache();
            omp_set_num_threads(threads);
            QCOMPARE(present.GetCache()->toImage(), expected);
        }
    };
    compare();
    for (PCoordsView* view : {&present, &earlier})
        PCoordsBrush(view, 1, 0.7f, 0.3f);
    compare();
    for (PCoordsView* view : {&present, &earlier})
        PCoordsBrush(view, 2, 0.95f, 0.1f);
    compare();
    QVERIFY(present.GetLineCollection()->GetFullRowsPainted() > 0);
    QCOMPARE(present.GetLineCollection()->GetFullRowsPainted(), earlier.GetLineCollection()->GetFullRowsPainted());
}

// Each row its own polyline: drawn run by run as one call per row draws
// them, with antialiasing, across every kind of axis and missing samples,
// rows of another opacity or colour among them, and brushed.
void TestParallelCoords::exactRowsPaintLikeOneCallPerRow()
{
    auto data = PCoordsEdgeData();
    PCoordsView present;
    PCoordsView earlier;
    for (PCoordsView* view : {&present, &earlier}) {
        view->resize(600, 500);
        view->SetDataSet(data.get());
        view->GeneratePrimatives();
        view->ChangeAxisType(Axis::LineGraph, 1);
        view->ChangeAxisType(Axis::Polar, 3);
        view->GetLineCollection()->SetReferenceMode(view == &earlier);
        view->RepaintCache();
    }
    QVERIFY(!present.GetLineCollection()->GetAll()->bundled);
    auto compare = [&]() {
        const QImage expected = earlier.GetCache()->toImage();
        QVERIFY(PCoordsPaintedPixels(expected) > 2000);
        QCOMPARE(present.GetCache()->toImage(), expected);
        QCOMPARE(present.GetLineCollection()->GetFullRowsPainted(),
                 earlier.GetLineCollection()->GetFullRowsPainted());
    };
    compare();
    for (PCoordsView* view : {&present, &earlier}) {
        view->GetLineCollection()->GetLine(40)->SetAlpha(0.8);
        view->GetLineCollection()->GetLine(41)->SetAlpha(0.8);
        view->GetLineCollection()->GetLine(700)->SetColor(Qt::red);
        view->RepaintCache();
    }
    compare();
    for (PCoordsView* view : {&present, &earlier}) {
        view->SetLineAlpha(0.45);
        PCoordsBrush(view, 0, 0.6f, -0.25f);
    }
    QVERIFY(present.GetLineCollection()->HasSelection());
    compare();
}

// What a cancelled recount leaves: the collection's bundles, the rows that
// pass and the counts kept for the next brush as before the brush. The
// second brush is cancelled at its first report, its second, and so on,
// until one is not; that one, and a brush after it, give the lines of a
// collection built for the selection at once.
void TestParallelCoords::cancelledRecountKeepsTheSelection_data()
{
    QTest::addColumn<bool>("grow");
    QTest::addColumn<int>("changeListLimit");
    QTest::newRow("another axis") << false << -1;
    QTest::newRow("another axis, counted from the marks") << false << 0;
    QTest::newRow("a second range on the same axis") << true << -1;
}

void TestParallelCoords::cancelledRecountKeepsTheSelection()
{
    QFETCH(bool, grow);
    QFETCH(int, changeListLimit);
    // More blocks of rows than a first slice takes on every core.
    const int rows = (2 * omp_get_max_threads() + 5) * (1 << 14);
    std::vector<std::vector<double>> columns(3, std::vector<double>(size_t(rows)));
    unsigned state = 5u;
    for (int row = 0; row < rows; ++row) {
        state = state * 1664525u + 1013904223u;
        columns[0][size_t(row)] = double(state >> 8) / double(1u << 24);
        columns[1][size_t(row)] = 0.5 + 0.5 * std::sin(row * 0.001);
        columns[2][size_t(row)] = double((state >> 4) % 1000) / 1000.0;
    }
    auto data = TestSupport::MakeColumnDataSet({"a", "b", "c"}, std::move(columns));
    AxisCollection axes;
    axes.SetDataSet(data.get());
    axes.SetRect(QRectF(20, 450, 560, -400));
    axes.GenerateAxes();
    PCoordsLineCollection lines;
    PCoordsLineCollection fresh; // built for each selection at once
    for (PCoordsLineCollection* collection : {&lines, &fresh}) {
        collection->SetDataSet(data.get());
        collection->SetAxisCollection(&axes);
        collection->SetExactRowLimit(1000);
        if (changeListLimit >= 0)
            collection->SetChangeListLimit(size_t(changeListLimit));
    }
    lines.Generate();
    QVERIFY(lines.GetAll()->bundled);
    QVERIFY(axes.GetAxisAtPosition(0)->AddRange(new QPointF(0.2, 0.6)));
    QVERIFY(lines.UpdateSelection());

    const std::vector<PCoordsLineCollection::Bundle> bundles = lines.GetAll()->bundles;
    const qint64 fullRows = lines.GetAll()->fullRows;
    std::vector<bool> selected;
    for (int row = 0; row < rows; row += 5)
        selected.push_back(lines.RowSelected(row));

    // Cancelled once it reported `at` slices.
    class Cancelling : public ProgressReporter
    {
    public:
        explicit Cancelling(int at)
            : m_At(at)
        {
        }
        void Start(const QString&, qint64) override {}
        void Update(qint64) override { ++m_Updates; }
        void Finish() override {}
        bool Cancelled() const override { return m_Updates >= m_At; }

    private:
        int m_At;
        int m_Updates = 0;
    };
    Axis* second = axes.GetAxisAtPosition(grow ? 0 : 1);
    const QPointF added = grow ? QPointF(0.7, 0.9) : QPointF(0.3, 0.5);
    int cancels = 0;
    for (int at = 1;; ++at) {
        QVERIFY(at < 1000);
        auto* range = new QPointF(added);
        QVERIFY(second->AddRange(range));
        Cancelling progress(at);
        if (lines.UpdateSelection(&progress))
            break;
        ++cancels;
        // As the view takes the range back.
        const QList<QPointF*> ranges = second->TakeRanges();
        for (QPointF* kept : ranges) {
            if (kept == range)
                delete kept;
            else
                QVERIFY(second->AddRange(kept));
        }
        const PCoordsLineCollection::LineSet* all = lines.GetAll();
        QCOMPARE(all->fullRows, fullRows);
        QCOMPARE(all->bundles.size(), bundles.size());
        for (size_t i = 0; i < bundles.size(); ++i) {
            QCOMPARE(all->bundles[i].line, bundles[i].line);
            QCOMPARE(all->bundles[i].count, bundles[i].count);
            QCOMPARE(all->bundles[i].full, bundles[i].full);
        }
        for (int row = 0, i = 0; row < rows; row += 5, ++i)
            QCOMPARE(lines.RowSelected(row), bool(selected[size_t(i)]));
    }
    QVERIFY2(cancels >= 2, qPrintable(QString::number(cancels)));
    fresh.Generate();
    PCoordsCompareSets(*lines.GetAll(), *fresh.GetAll());
    QVERIFY(axes.GetAxisAtPosition(2)->AddRange(new QPointF(0.1, 0.8)));
    QVERIFY(lines.UpdateSelection());
    fresh.Generate();
    PCoordsCompareSets(*lines.GetAll(), *fresh.GetAll());
}

void TestParallelCoords::axisMenuActs()
{
    auto data = PCoordsData();
    PCoordsView view;
    view.resize(600, 500);
    view.SetDataSet(data.get());
    view.GeneratePrimatives();
    view.SetAxisPositions();
    Axis* a = view.GetAxisCollection()->GetAxisAtPosition(0);
    view.answer = "Move Right";
    view.ShowContextMenu(QPoint(30, 200));
    QCOMPARE(view.shown, (QStringList{"Move Left", "Move Right", "Clear Axis Selection", "Axis Type", "Linear Axis",
                                      "Polar Axis", "Line Graph Axis"}));
    QCOMPARE(view.GetAxisCollection()->GetAxisAtPosition(1), a);
    // The lines pass the moved axis at its new place.
    const PCoordsLine* line = view.GetLineCollection()->GetLine(0);
    ComparePointF(line->GetCrossing(1).p1(), a->GetEntryPoint(0).x(), 450);
    view.answer = "Polar Axis";
    view.ShowContextMenu(QPoint(int(a->GetCentreX()), 200));
    QCOMPARE(view.GetAxisCollection()->GetAxisAtPosition(1)->GetType(), int(Axis::Polar));
    // A right click in a side margin opens no menu.
    view.shown.clear();
    view.ShowContextMenu(QPoint(5, 200));
    QVERIFY(view.shown.isEmpty());
    view.GetAxisCollection()->GetAxisAtPosition(0)->AddRange(new QPointF(10, 40));
    view.answer = "Clear Axis Selection";
    view.ShowContextMenu(QPoint(30, 200));
    QCOMPARE(view.GetAxisCollection()->GetAxisAtPosition(0)->GetRangeCount(), 0);
    // Closing the menu without a choice changes nothing.
    view.answer.clear();
    Axis* before = view.GetAxisCollection()->GetAxisAtPosition(1);
    view.ShowContextMenu(QPoint(int(before->GetCentreX()), 200));
    QCOMPARE(view.GetAxisCollection()->GetAxisAtPosition(1), before);
}

void TestParallelCoords::brushingOnTheAxisLines_data()
{
    QTest::addColumn<int>("position");
    // The first axis stands on the left edge of its rectangle, the last on
    // the right edge of its own.
    QTest::addColumn<int>("offset"); // from the line's x, in pixels
    QTest::newRow("first axis") << 0 << 0;
    QTest::newRow("first axis, the line's left pixel") << 0 << -1;
    QTest::newRow("middle axis") << 1 << 0;
    QTest::newRow("last axis") << 2 << 0;
    QTest::newRow("last axis, the line's left pixel") << 2 << -1;
}

// A drag straight down an axis's line brushes that axis, whichever edge of
// its rectangle the line stands on; the menu opens there too.
void TestParallelCoords::brushingOnTheAxisLines()
{
    QFETCH(int, position);
    QFETCH(int, offset);
    auto data = PCoordsData();
    PCoordsView view;
    view.resize(600, 500);
    view.SetDataSet(data.get());
    view.GeneratePrimatives();
    view.SetAxisPositions();
    Axis* axis = view.GetAxisCollection()->GetAxisAtPosition(position);
    QCOMPARE(float(int(axis->AxisX())), axis->AxisX()); // a whole pixel: 20, 300 and 580
    const int x = int(axis->AxisX()) + offset;
    int found = -1;
    QCOMPARE(view.GetAxisCollection()->AxisSpanning(float(x), float(x), &found), axis);
    QCOMPARE(found, position);
    QCOMPARE(view.GetAxisCollection()->AxisAt(float(x), &found), axis);
    // From 80 % of the scale down to 30 %.
    const int y1 = int(std::lround(axis->ValueHeight(axis->GetMinimum() + 0.8f * axis->Span())));
    const int y2 = int(std::lround(axis->ValueHeight(axis->GetMinimum() + 0.3f * axis->Span())));
    QTest::mousePress(&view, Qt::LeftButton, Qt::NoModifier, QPoint(x, y1));
    QMouseEvent move(QEvent::MouseMove, QPointF(x, y2), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&view, &move);
    QTest::mouseRelease(&view, Qt::LeftButton, Qt::NoModifier, QPoint(x, y2));
    QCOMPARE(axis->GetRangeCount(), 1);
    const QPointF range = *axis->GetRange(0);
    QVERIFY(std::fabs(range.x() - (axis->GetMinimum() + 0.3 * axis->Span())) < 0.01 * axis->Span());
    QVERIFY(std::fabs(range.y() - (axis->GetMinimum() + 0.8 * axis->Span())) < 0.01 * axis->Span());
    view.answer = "Clear Axis Selection";
    view.ShowContextMenu(QPoint(x, 200));
    QCOMPARE(axis->GetRangeCount(), 0);
}

void TestParallelCoords::namesDoNotRunTogether_data()
{
    QTest::addColumn<bool>("overGL");
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<int>("height"); // of the view, 740 wide
    QTest::addColumn<bool>("whole"); // every name shown whole
    QTest::addColumn<bool>("twoRows");
    QStringList logger{"Acc_X", "Acc_Y", "Acc_Z", "Comp_X", "Comp_Y", "Comp_Z", "VL_Presure", "Col_9"};
    for (int c = 10; c < 14; ++c)
        logger << QString("Col_%1").arg(c);
    QStringList unknown;
    QStringList sensors;
    for (int c = 0; c < 12; ++c) {
        unknown << QString("VL_Unknown_%1").arg(c);
        sensors << QString("Pressure_sensor_channel_%1").arg(c);
    }
    for (const bool gl : {true, false}) {
        const QString mode = gl ? "over GL, " : "painter, ";
        QTest::newRow(qPrintable(mode + "12 logger columns")) << gl << logger << 500 << true << true;
        QTest::newRow(qPrintable(mode + "12 long names")) << gl << unknown << 500 << true << true;
        QTest::newRow(qPrintable(mode + "12 very long names")) << gl << sensors << 500 << false << true;
        // No room for a second line above the axes: one row, shortened.
        QTest::newRow(qPrintable(mode + "12 long names, low view")) << gl << unknown << 300 << false << false;
    }
}

// Twelve axes in a view 740 pixels wide (a parallel-coordinates window on a
// 1100-pixel screen): no two names overlap, every name stands whole inside
// the view, and names that fit on two rows read whole.
void TestParallelCoords::namesDoNotRunTogether()
{
    QFETCH(bool, overGL);
    QFETCH(QStringList, names);
    QFETCH(int, height);
    QFETCH(bool, whole);
    QFETCH(bool, twoRows);
    std::vector<std::vector<double>> columns(size_t(names.size()), std::vector<double>{-1.5, 2.5});
    auto data = TestSupport::MakeColumnDataSet(names, std::move(columns));
    AxisCollection axes;
    axes.SetDataSet(data.get());
    axes.SetRect(PCoordsPrimitives::AxisRect(740, height, 20.0f));
    axes.GenerateAxes();
    // A desktop's 9 point sans.
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(12);
    PCoordsTextRecorder device(QSize(740, height));
    {
        QPainter painter(&device);
        painter.setFont(font);
        if (overGL)
            axes.PaintGLText(painter);
        else
            axes.Paint(painter);
    }
    QVector<QPair<QString, QRectF>> shown;
    for (const PCoordsTextRecorder::Text& text : device.texts) {
        bool number = false;
        text.text.toDouble(&number);
        const QFontMetricsF metrics(text.font);
        if (!number)
            shown << qMakePair(text.text,
                               QRectF(text.at.x(), text.at.y() - metrics.ascent(), metrics.horizontalAdvance(text.text),
                                      metrics.ascent() + metrics.descent()));
    }
    // Above and below each axis (a name shortened to nothing draws none).
    if (whole)
        QCOMPARE(shown.size(), 2 * names.size());
    for (int i = 0; i < shown.size(); ++i) {
        const QRectF& a = shown[i].second;
        QVERIFY2(a.top() >= 0.0 && a.bottom() <= height,
                 qPrintable(QString("\"%1\" at y %2 .. %3").arg(shown[i].first).arg(a.top()).arg(a.bottom())));
        for (int j = i + 1; j < shown.size(); ++j) {
            const QRectF& b = shown[j].second;
            QVERIFY2(!a.intersects(b), qPrintable(QString("\"%1\" at (%2, %3) overlaps \"%4\" at (%5, %6)")
                                                      .arg(shown[i].first)
                                                      .arg(a.x())
                                                      .arg(a.y())
                                                      .arg(shown[j].first)
                                                      .arg(b.x())
                                                      .arg(b.y())));
        }
    }
    for (int p = 0; p < names.size(); ++p) {
        const Axis* axis = axes.GetAxisAtPosition(p);
        const QString text = axis->GetShownName();
        if (whole) {
            QCOMPARE(text, axis->GetName());
        } else if (text != axis->GetName()) {
            // The name's start and end about an ellipsis, its end telling
            // the channels apart.
            const QStringList parts = text.split(QChar(0x2026));
            QVERIFY2(parts.size() == 2 && axis->GetName().startsWith(parts.first())
                         && axis->GetName().endsWith(parts.last()) && parts.last().endsWith(QString::number(p)),
                     qPrintable(text));
        }
        QCOMPARE(axis->GetNameRow(), twoRows ? p % 2 : 0); // every other name a line further out
    }

    // With room to spare the names stay on one row, whole.
    AxisCollection few;
    auto three = TestSupport::MakeColumnDataSet(names.mid(0, 3), {{0.0, 1.0}, {0.0, 1.0}, {0.0, 1.0}});
    few.SetDataSet(three.get());
    few.SetRect(PCoordsPrimitives::AxisRect(740, height, 20.0f));
    few.GenerateAxes();
    few.PlaceNames(QFontMetricsF(font), overGL, QSizeF(740, height));
    for (int p = 0; p < 3; ++p) {
        QCOMPARE(few.GetAxisAtPosition(p)->GetNameRow(), 0);
        QCOMPARE(few.GetAxisAtPosition(p)->GetShownName(), names.at(p));
    }
}

void TestParallelCoords::scaleTextsTellTheEndsApart_data()
{
    QTest::addColumn<double>("minimum");
    QTest::addColumn<double>("maximum");
    QTest::addColumn<bool>("rounded");
    QTest::addColumn<QStringList>("texts"); // low, high
    // Two decimals (or six digits) read apart: as they always were.
    QTest::newRow("two decimals") << -0.69 << 10.0 << true << QStringList{"-0.69", "10"};
    QTest::newRow("six digits") << 0.001 << 0.004 << false << QStringList{"0.001", "0.004"};
    QTest::newRow("equal ends") << 0.001 << 0.001 << true << QStringList{"0", "0"};
    // Rounded alike, or an end read further than 1 % of the span from its
    // value: the fewest significant digits that tell them apart and read
    // their values (-0.005 would read 1 % of the span off).
    QTest::newRow("thousandths") << 0.001 << 0.004 << true << QStringList{"0.001", "0.004"};
    QTest::newRow("around zero") << -0.0049 << 0.0049 << true << QStringList{"-0.0049", "0.0049"};
    QTest::newRow("pressure") << 1012.92 << 1012.9201 << true << QStringList{"1012.92", "1012.9201"};
    QTest::newRow("barometer") << 1013.2501 << 1013.2509 << true << QStringList{"1013.2501", "1013.2509"};
    QTest::newRow("two decimals read off") << 1013.2549 << 1013.2601 << true << QStringList{"1013.2549", "1013.2601"};
    QTest::newRow("tiny") << -2.5e-7 << 7.5e-7 << true << QStringList{"-2.5e-07", "7.5e-07"};
    QTest::newRow("small") << 0.00085 << 0.00155 << true << QStringList{"0.00085", "0.00155"};
    QTest::newRow("millions") << 1234567.0 << 1234568.0 << false << QStringList{"1234567", "1234568"};
    QTest::newRow("millions, rounded") << 1234567.0 << 1234568.0 << true << QStringList{"1234567", "1234568"};
}

// The numbers at an axis's ends read apart when the ends differ, whether
// the axis writes them rounded to two decimals (linear axis) or with six
// significant digits (line-graph axis), painted or over the GL picture.
void TestParallelCoords::scaleTextsTellTheEndsApart()
{
    QFETCH(double, minimum);
    QFETCH(double, maximum);
    QFETCH(bool, rounded);
    QFETCH(QStringList, texts);
    const QString low = texts.first();
    const QString high = texts.last();
    QCOMPARE(Axis::ScaleTexts(minimum, maximum, rounded), qMakePair(low, high));
    std::unique_ptr<Axis> axis(rounded ? static_cast<Axis*>(new LineAxis(0)) : new LineGraphAxis(0));
    axis->SetRect(QRectF(100, 50, 200, 400));
    axis->SetMinimum(minimum);
    axis->SetMaximum(maximum);
    axis->SetName("acc");
    for (const bool gl : {false, true}) {
        PCoordsTextRecorder device(QSize(600, 500));
        {
            QPainter painter(&device);
            if (gl)
                axis->PaintGLText(painter);
            else
                axis->Paint(painter);
        }
        QStringList texts;
        for (const PCoordsTextRecorder::Text& text : device.texts)
            if (text.text != "acc")
                texts << text.text;
        texts.removeDuplicates();
        QCOMPARE(texts.size(), low == high ? 1 : 2);
        QVERIFY(texts.contains(low));
        QVERIFY(texts.contains(high));
    }
}

// A barometer's staircase of 1e-4 hPa steps at 1013 hPa, a latitude's of
// 1e-7 degrees: equal steps lie equally far apart on the axis, for the
// lines of every row and for the bundled lines of many rows alike.
void TestParallelCoords::equalStepsLieEquallyFarApart_data()
{
    QTest::addColumn<double>("first");
    QTest::addColumn<double>("step");
    QTest::addColumn<bool>("bundled");
    QTest::newRow("barometer") << 1013.2501 << 1e-4 << false;
    QTest::newRow("barometer, bundled") << 1013.2501 << 1e-4 << true;
    QTest::newRow("latitude") << 52.5123456 << 1e-7 << false;
    QTest::newRow("latitude, bundled") << 52.5123456 << 1e-7 << true;
}

void TestParallelCoords::equalStepsLieEquallyFarApart()
{
    QFETCH(double, first);
    QFETCH(double, step);
    QFETCH(bool, bundled);
    const int steps = 9;
    std::vector<double> stairs;
    std::vector<double> index;
    for (int k = 0; k < steps; ++k) {
        stairs.push_back(first + k * step);
        index.push_back(k);
    }
    auto data = TestSupport::MakeColumnDataSet({"baro", "k"}, {stairs, index});
    AxisCollection axes;
    axes.SetDataSet(data.get());
    axes.SetRect(QRectF(20, 450, 560, -400));
    axes.GenerateAxes();
    Axis* axis = axes.GetAxisAtPosition(0);
    axis->SetMinimum(stairs.front());
    axis->SetMaximum(stairs.back());
    PCoordsLineCollection lines;
    lines.SetDataSet(data.get());
    lines.SetAxisCollection(&axes);
    if (bundled)
        lines.SetExactRowLimit(0);
    lines.Generate();
    const PCoordsLineCollection::LineSet* all = lines.GetAll();
    QCOMPARE(all->bundled, bundled);
    // Where each step meets the axis, from the bottom (the first) up.
    std::vector<double> heights;
    if (bundled) {
        for (const PCoordsLineCollection::Bundle& b : all->bundles)
            heights.push_back(b.line.y1());
    } else {
        for (int k = 0; k < steps; ++k)
            heights.push_back(lines.GetLine(k)->GetCrossing(0).p2().y());
    }
    std::sort(heights.begin(), heights.end(), std::greater<double>());
    QCOMPARE(int(heights.size()), steps);
    QVERIFY(std::fabs(heights.front() - 450.0) <= 0.5);
    QVERIFY(std::fabs(heights.back() - 50.0) <= 0.5);
    // 400 pixels in 8 steps: 50 each, to the pixel where bundled lines end
    // on whole pixels.
    for (int k = 1; k < steps; ++k) {
        const double drawn = heights[size_t(k - 1)] - heights[size_t(k)];
        QVERIFY2(std::fabs(drawn - 50.0) <= (bundled ? 1.0 : 1e-3),
                 qPrintable(QString("step %1: %2").arg(k).arg(drawn)));
        QVERIFY(std::fabs(axis->ValueHeight(stairs[size_t(k)]) - (450.0 - 50.0 * k)) < 1e-3);
    }
}

void TestParallelCoords::scaleNumbersReadTheirValuesAndNeverMeet_data()
{
    QTest::addColumn<double>("low");
    QTest::addColumn<double>("high");
    QTest::addColumn<QSize>("view");
    // The view of the window at 1100 x 800, and a wider one.
    const QSize small(740, 420);
    const QSize wide(1060, 460);
    QTest::newRow("barometer staircase") << 1013.2501 << 1013.2509 << small;
    QTest::newRow("barometer staircase, wide") << 1013.2501 << 1013.2509 << wide;
    QTest::newRow("wide, negative") << -123400.0 << 100000.0 << small;
    QTest::newRow("latitude") << 52.5123456 << 52.5123999 << small;
    QTest::newRow("tiny") << -2.5e-7 << 7.5e-7 << small;
    QTest::newRow("small") << 0.00085 << 0.00155 << small;
    QTest::newRow("two decimals") << -0.69 << 10.0 << wide;
}

// Twelve axes, every other one on the row's range and the others on
// -123400 .. 100000 (or the barometer's): the numbers written at the ends
// of each axis read its minimum and maximum to within 1 % of its span, and
// no two of them meet.
void TestParallelCoords::scaleNumbersReadTheirValuesAndNeverMeet()
{
    QFETCH(double, low);
    QFETCH(double, high);
    QFETCH(QSize, view);
    const bool wideRow = low == -123400.0;
    const std::pair<double, double> other =
        wideRow ? std::make_pair(1013.2501, 1013.2509) : std::make_pair(-123400.0, 100000.0);
    QStringList names;
    std::vector<std::vector<double>> columns;
    for (int c = 0; c < 12; ++c) {
        names << QString("c%1").arg(c);
        columns.push_back(c % 2 == 0 ? std::vector<double>{low, high} : std::vector<double>{other.first, other.second});
    }
    auto data = TestSupport::MakeColumnDataSet(names, std::move(columns));
    AxisCollection axes;
    axes.SetDataSet(data.get());
    axes.SetRect(PCoordsPrimitives::AxisRect(view.width(), view.height(), 20.0f));
    axes.GenerateAxes();
    for (int p = 0; p < axes.GetAxisCount(); ++p) {
        Axis* axis = axes.GetAxisAtPosition(p);
        axis->SetMinimum(p % 2 == 0 ? low : other.first);
        axis->SetMaximum(p % 2 == 0 ? high : other.second);
        const QPair<QString, QString> texts = axis->GetScaleTexts();
        const double span = axis->GetMaximum() - axis->GetMinimum();
        QVERIFY2(texts.first != texts.second, qPrintable(texts.first));
        QVERIFY2(std::fabs(texts.first.toDouble() - axis->GetMinimum()) <= span / 100.0, qPrintable(texts.first));
        QVERIFY2(std::fabs(texts.second.toDouble() - axis->GetMaximum()) <= span / 100.0, qPrintable(texts.second));
    }
    PCoordsTextRecorder device(view);
    {
        QPainter painter(&device);
        axes.PaintGLText(painter);
    }
    QVector<QPair<QString, QRectF>> numbers;
    for (const PCoordsTextRecorder::Text& text : device.texts) {
        if (names.contains(text.text))
            continue;
        const QFontMetricsF metrics(text.font);
        numbers.append({text.text, QRectF(text.at.x(), text.at.y() - metrics.ascent(),
                                          metrics.horizontalAdvance(text.text), metrics.ascent() + metrics.descent())});
    }
    QCOMPARE(numbers.size(), 24);
    for (int i = 0; i < numbers.size(); ++i) {
        const QRectF& a = numbers[i].second;
        QVERIFY2(a.left() >= 0.0 && a.right() <= view.width() && a.top() >= 0.0 && a.bottom() <= view.height(),
                 qPrintable(numbers[i].first));
        for (int j = i + 1; j < numbers.size(); ++j)
            QVERIFY2(!a.intersects(numbers[j].second), qPrintable(numbers[i].first + " meets " + numbers[j].first));
    }
}

// A column of nothing but missing samples has no range: its axis writes
// "no values" at its ends (in every mode and kind), never the largest float
// the data set reports for it, and scales 0 .. 0. A row's missing sample
// has no place on its axis: the row's polyline has a gap there and runs on
// between the axes where it has values.
void TestParallelCoords::missingSamplesLeaveGapsAndNoRange()
{
    const double nan = std::nan("");
    auto data = TestSupport::MakeColumnDataSet({"a", "gaps", "c"}, {{0, 5, 10}, {nan, nan, nan}, {-1, nan, 1}});
    AxisCollection axes;
    axes.SetDataSet(data.get());
    axes.SetRect(QRectF(20, 450, 560, -400));
    axes.GenerateAxes();
    const Axis* gaps = axes.GetAxisAtPosition(1);
    QVERIFY(!gaps->HasValues());
    QCOMPARE(gaps->GetMinimum(), 0.0);
    QCOMPARE(gaps->GetMaximum(), 0.0);
    QCOMPARE(gaps->GetScaleTexts(), qMakePair(Axis::NoValuesText(), Axis::NoValuesText()));
    QVERIFY(axes.GetAxisAtPosition(2)->HasValues());
    QCOMPARE(axes.GetAxisAtPosition(2)->GetMinimum(), -1.0); // of the values present
    for (const int kind : {int(Axis::Line), int(Axis::LineGraph)}) {
        axes.ChangeAxisType(kind, 1);
        for (const bool gl : {false, true}) {
            PCoordsTextRecorder device(QSize(600, 500));
            {
                QPainter painter(&device);
                if (gl)
                    axes.PaintGLText(painter);
                else
                    axes.Paint(painter);
            }
            int said = 0;
            for (const PCoordsTextRecorder::Text& text : device.texts) {
                QVERIFY2(!text.text.contains("e+38"), qPrintable(text.text));
                said += text.text == Axis::NoValuesText() ? 1 : 0;
            }
            QVERIFY2(said >= 2, qPrintable(QString("kind %1 gl %2").arg(kind).arg(gl)));
        }
    }
    QVERIFY(!axes.GetAxisAtPosition(1)->HasValues()); // kept through the kinds
    axes.ChangeAxisType(Axis::Line, 1);

    // Row 0 has values on a and c, none on gaps: no piece to or from it;
    // row 1 has a value on a only: no piece at all.
    PCoordsLineCollection lines;
    lines.SetDataSet(data.get());
    lines.SetAxisCollection(&axes);
    lines.Generate();
    QVERIFY(lines.GetLine(0)->Pieces().isEmpty());
    axes.SetEnableAxis(1, false);
    lines.Generate();
    QCOMPARE(lines.GetLine(0)->Pieces().size(), 1);
    QVERIFY(lines.GetLine(1)->Pieces().isEmpty());
    for (const QLineF& piece : lines.GetLine(0)->Pieces())
        QVERIFY(std::isfinite(piece.y1()) && std::isfinite(piece.y2()));
}

#include "tst_parallelcoords.moc"
KELVORA_TEST_MAIN(TestParallelCoords)
