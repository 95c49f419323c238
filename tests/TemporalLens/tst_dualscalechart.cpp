// The "Pixel - Data Mapping" chart: its axis mappings on plain numbers and
// its drawing probed on an image.
#include "TemporalLens/Visualizers/dualscaleaxis.h"
#include "TemporalLens/Visualizers/dualscaleseries.h"
#include "TemporalLens/Widgets/dualscalechartwidget.h"
#include "TemporalLens/Widgets/dualscalevisualiser.h"
#include "testmain.h"

#include <QImage>
#include <QPainter>
#include <QPushButton>
#include <QToolBar>
#include <QtTest>

namespace {

// Checks the chart in two ways: the axes as plain arithmetic, where a value becomes an offset
// along the axis and back, and the painting as pixels read from an image. The drawing tests set a
// size and two item counts, hand over series of points and then paint through this helper, which
// is also when the axes get their layout. Probe positions are worked out by hand from that layout
// and kept off the grid lines, so a change to margins or grid spacing calls for new ones.
QImage ChartImage(DualScaleVisualiser& chart)
{
    QImage image(chart.size(), QImage::Format_ARGB32);
    // Black on purpose: white found later must have been painted by the chart and cannot be left
    // over from the start.
    image.fill(Qt::black);
    QPainter painter(&image);
    chart.PaintChart(painter);
    return image;
}

// A chart 215 x 220: both axes about 180 pixels long from (15, 200), over 90
// data positions and 90 pixels, so one unit is about 2 pixels each way.
void SquareChart(DualScaleVisualiser& chart)
{
    chart.resize(215, 220);
    chart.SetDataSize(90);
    chart.SetVisWidth(90);
}

// Each point is (data position, pixel position), so first runs along the horizontal axis and
// second up the vertical one. The callers pass the new object straight to AddSeries and do not
// delete it.
DualScaleSeries* Series(const QColor& color, const QList<QPair<int, double>>& points)
{
    auto* series = new DualScaleSeries();
    series->m_Color = color;
    for (const auto& point : points)
        series->AddPoint(point.first, point.second);
    return series;
}

bool IsWhite(QRgb rgb)
{
    return qRed(rgb) == 255 && qGreen(rgb) == 255 && qBlue(rgb) == 255;
}

} // namespace

class TestDualScaleChart : public QObject
{
    Q_OBJECT

private slots:
    // The offset is a distance from the axis start, value / items * 200, and not a widget
    // coordinate; it grows upwards on the vertical axis although y falls from 220 to 20.
    void axisMapping_data()
    {
        QTest::addColumn<bool>("horizontal");
        QTest::addColumn<int>("items");
        QTest::addColumn<float>("value");
        QTest::addColumn<float>("offset");
        QTest::addColumn<int>("unmapped");
        // Horizontal from x 15 to 215, vertical from y 220 up to 20: both
        // 200 long.
        QTest::newRow("horizontal half") << true << 100 << 50.0f << 100.0f << 50;
        QTest::newRow("horizontal end") << true << 100 << 100.0f << 200.0f << 100;
        // No clamping: 150 / 100 * 200 = 300 lies past the end, and Unmap gives 150 back.
        QTest::newRow("horizontal beyond") << true << 100 << 150.0f << 300.0f << 150;
        // With no items the value counts as if there were one: 3 * 200 = 600. The last column is a
        // filler here, since Unmap is checked just for a positive count.
        QTest::newRow("horizontal no items") << true << 0 << 3.0f << 600.0f << 0;
        QTest::newRow("horizontal thirds") << true << 3 << 1.0f << 200.0f / 3.0f << 1;
        QTest::newRow("vertical quarter") << false << 800 << 200.0f << 50.0f << 200;
        QTest::newRow("vertical no pixels") << false << 0 << 1.0f << 200.0f << 0;
        QTest::newRow("vertical zero") << false << 800 << 0.0f << 0.0f << 0;
    }

    void axisMapping()
    {
        QFETCH(bool, horizontal);
        QFETCH(int, items);
        QFETCH(float, value);
        QFETCH(float, offset);
        QFETCH(int, unmapped);
        DualScaleHorizontalAxis h;
        DualScaleVerticalAxis v;
        DualScaleAxis& axis = horizontal ? static_cast<DualScaleAxis&>(h) : static_cast<DualScaleAxis&>(v);
        QCOMPARE(axis.GetStartPoint(), QPointF(0, 0));
        QCOMPARE(axis.GetItemCount(), 0);
        if (horizontal) {
            axis.SetStartPoint(QPointF(15, 220));
            axis.SetEndPoint(QPointF(215, 220));
        } else {
            axis.SetStartPoint(QPointF(15, 220));
            axis.SetEndPoint(QPointF(15, 20));
        }
        axis.SetItemCount(items);
        QCOMPARE(axis.Map(value), offset);
        if (items > 0)
            QCOMPARE(axis.Unmap(offset), unmapped);
    }

    void unmapOnAxisWithoutLength()
    {
        // No points are set, so the length is 0: Map gives 5 / 10 * 0 = 0, and Unmap has to return
        // 0 instead of dividing 40 by that length.
        DualScaleHorizontalAxis axis;
        axis.SetItemCount(10);
        QCOMPARE(axis.Map(5.0f), 0.0f);
        QCOMPARE(axis.Unmap(40.0f), 0);
    }

    void layoutFollowsSize()
    {
        DualScaleVisualiser chart;
        chart.resize(300, 200);
        chart.SetDataSize(1000);
        chart.SetVisWidth(640);
        QImage image = ChartImage(chart); // lays out at the current size
        Q_UNUSED(image)
        QCOMPARE(chart.GetHorizontalAxis().GetStartPoint(), QPointF(15, 180));
        QCOMPARE(chart.GetHorizontalAxis().GetEndPoint(), QPointF(280.5, 180));
        QCOMPARE(chart.GetHorizontalAxis().GetItemCount(), 1000);
        QCOMPARE(chart.GetHorizontalAxis().GetLabel(), QString("Data Position"));
        QCOMPARE(chart.GetVerticalAxis().GetStartPoint(), QPointF(15, 180));
        QCOMPARE(chart.GetVerticalAxis().GetEndPoint(), QPointF(15, 20));
        QCOMPARE(chart.GetVerticalAxis().GetItemCount(), 640);
        QCOMPARE(chart.GetVerticalAxis().GetLabel(), QString("Pixel Position"));
    }

    void seriesAreaProbed()
    {
        DualScaleVisualiser chart;
        SquareChart(chart);
        // The diagonal: the area below it is tinted, above it white.
        chart.AddSeries(Series(Qt::gray, {{0, 0.0}, {90, 90.0}}));
        const QImage image = ChartImage(chart);
        // (x, y) with x = 15 + 2 i, y = 200 - 2 p. Row 197 / column 172 are off
        // the grid (every 10 px from x 15 and y 20).
        const QRgb below = image.pixel(172, 197);
        QVERIFY(!IsWhite(below));
        QVERIFY(qAbs(qRed(below) - qBlue(below)) < 3); // gray at 0.3 over white
        // Qt::gray has red 160: 0.3 * 160 + 0.7 * 255 = 226.5, in the middle of this range.
        QVERIFY(qRed(below) > 200 && qRed(below) < 250);
        QVERIFY(IsWhite(image.pixel(23, 33))); // far above the line
        // The corner far right and low is inside.
        QVERIFY(!IsWhite(image.pixel(192, 187)));
    }

    void seriesDrawnOnlyWithTwoPoints()
    {
        DualScaleVisualiser chart;
        SquareChart(chart);
        const QImage empty = ChartImage(chart);
        chart.AddSeries(Series(Qt::blue, {{45, 60.0}}));
        // One point spans no area, so the image must equal the empty chart pixel for pixel.
        QCOMPARE(ChartImage(chart), empty);
        // Points added after the series was handed over show at the next
        // paint.
        chart.GetSeries(0)->AddPoint(90, 90.0);
        QVERIFY(ChartImage(chart) != empty);
    }

    void overlapIsDarker()
    {
        DualScaleVisualiser chart;
        SquareChart(chart);
        chart.AddSeries(Series(Qt::gray, {{0, 0.0}, {90, 90.0}}));
        // At i = 45.5 this line has climbed to p = 46.5, so the probe at p = 1.5 lies under both
        // series; at i = 78.5 the blue one has already ended.
        chart.AddSeries(Series(Qt::blue, {{30, 0.0}, {60, 90.0}}));
        const QImage image = ChartImage(chart);
        const QRgb lensOverContext = image.pixel(106, 197); // i = 45.5, p = 1.5
        const QRgb contextOnly = image.pixel(172, 197);
        QVERIFY(qRed(lensOverContext) < qRed(contextOnly));
        QVERIFY(qBlue(lensOverContext) > qRed(lensOverContext));
    }

    // The window is never shown, so title, size and toolbar must be in place once the constructor
    // returns.
    void chartWindow()
    {
        DualScaleChartWidget window;
        QCOMPARE(window.windowTitle(), QString("Pixel - Data Mapping"));
        QCOMPARE(window.size(), QSize(600, 600));
        QCOMPARE(window.centralWidget(), static_cast<QWidget*>(window.GetVisualiser()));
        const QList<QToolBar*> bars = window.findChildren<QToolBar*>();
        QCOMPARE(bars.size(), 1);
        QCOMPARE(bars.first()->windowTitle(), QString("Tools"));
        QCOMPARE(window.GetSaveButton()->text(), QString("Save SVG"));
    }
};

KELVORA_TEST_MAIN(TestDualScaleChart)
#include "tst_dualscalechart.moc"
