// Path axes, the colour-scale bar and table sparklines.
#include "CutHandler/cutsegment.h"
#include "DataHandler/colormap.h"
#include "DataHandler/dataset.h"
#include "Visualizers/TimeIntensityGraph/Widgets/lineplottablewidgetitem.h"
#include "Visualizers/TimeIntensityGraph/sparkline.h"
#include "Visualizers/Utilities/Widgets/linearcolormapwidget.h"
#include "Visualizers/Utilities/pathhorizontalaxis.h"
#include "Visualizers/Utilities/pathverticalaxis.h"
#include "testsupport.h"
#include "testmain.h"

#include <QImage>
#include <QPainter>
#include <QtTest>
#include <memory>

namespace {

// Counts the pixels whose grey value is below 128. QRect's right() and bottom() are the last
// column and row inside, hence <= in both loops; the area has to lie inside the image, as pixel()
// takes no position outside it. Pure red counts as dark too: qGray weighs it to 255 * 11 / 32 =
// 87.
int SparkDarkPixels(const QImage& image, const QRect& area)
{
    int count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (qGray(image.pixel(x, y)) < 128)
                ++count;
    return count;
}

} // namespace

// Qt Test runs the private slots in the order they are declared here, and a slot named like a test
// plus _data fills the table which that test reads with QFETCH.
class TestPathAxesSparklines : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test calls this once, before the first test; colourBar later reads the scheme through the
    // static ColorMap::GetColor.
    void initTestCase() { ColorMap::Initialise(); }
    void valueToPixel_data();
    void valueToPixel();
    void ticks_data();
    void ticks();
    void reversedRangePaintsOnlyTheLine();
    void tickNumbersStandUnderTheirValues();
    void colourBar();
    void sparklineItem();
    void sparklineShowsTheWholeSegment();
    void sparklineOutsideTheData();
};

void TestPathAxesSparklines::valueToPixel_data()
{
    QTest::addColumn<float>("minimum");
    QTest::addColumn<float>("maximum");
    QTest::addColumn<float>("value");
    // Both expected columns are distances from the axis's start point, not image coordinates: 5 in
    // 0..10 is half of 200 pixels, so 100.
    QTest::addColumn<float>("horizontal");
    QTest::addColumn<float>("vertical");
    // Axes 200 pixels long: horizontal (25,175)-(225,175), vertical (25,175)-(25,-25).
    QTest::newRow("middle") << 0.0f << 10.0f << 5.0f << 100.0f << 100.0f;
    QTest::newRow("minimum") << -3.0f << 1.0f << -3.0f << 0.0f << 0.0f;
    QTest::newRow("maximum") << -3.0f << 1.0f << 1.0f << 200.0f << 200.0f;
    // A span of 0 leaves nothing to divide by. The value itself has to land on the start, and 5,
    // above the single value 4, on the far end at 200.
    QTest::newRow("zero span, at it") << 4.0f << 4.0f << 4.0f << 0.0f << 0.0f;
    QTest::newRow("zero span, off it") << 4.0f << 4.0f << 5.0f << 200.0f << 200.0f;
}

void TestPathAxesSparklines::valueToPixel()
{
    QFETCH(float, minimum);
    QFETCH(float, maximum);
    QFETCH(float, value);
    QFETCH(float, horizontal);
    QFETCH(float, vertical);
    PathHorizontalAxis h;
    h.SetStartPoint(QPointF(25, 175));
    h.SetEndPoint(QPointF(225, 175));
    h.SetMinimum(minimum);
    h.SetMaximum(maximum);
    PathVerticalAxis v;
    v.SetStartPoint(QPointF(25, 175));
    v.SetEndPoint(QPointF(25, -25));
    v.SetMinimum(minimum);
    v.SetMaximum(maximum);
    QCOMPARE(h.ValueToPixel(value), horizontal);
    QCOMPARE(v.ValueToPixel(value), vertical);
}

void TestPathAxesSparklines::ticks_data()
{
    QTest::addColumn<float>("minimum");
    QTest::addColumn<float>("maximum");
    QTest::addColumn<QStringList>("texts");
    QTest::newRow("0..10") << 0.0f << 10.0f << QStringList{"0", "2", "4", "6", "8", "10"};
    // Three decimals: two would read 0.13 for 0.1333, more than 1 % of the
    // span away.
    QTest::newRow("rounded") << 0.0f << 1.0f / 3.0f << QStringList{"0", "0.067", "0.133", "0.2", "0.267", "0.333"};
    QTest::newRow("zero span") << 7.5f << 7.5f << QStringList{"7.5"};
    // A step below half an ulp of the values still ends, and every number
    // reads its tick.
    QTest::newRow("tiny step") << 99999.99f << 100000.0f << QStringList{"99999.9922", "99999.9937", "99999.9953",
                                                                        "99999.9969", "99999.9984", "100000"};
    QTest::newRow("reversed") << 2.0f << 1.0f << QStringList();
}

void TestPathAxesSparklines::ticks()
{
    QFETCH(float, minimum);
    QFETCH(float, maximum);
    QFETCH(QStringList, texts);
    PathHorizontalAxis axis;
    axis.SetMinimum(minimum);
    axis.SetMaximum(maximum);
    QCOMPARE(axis.TickTexts(), texts);
}

void TestPathAxesSparklines::reversedRangePaintsOnlyTheLine()
{
    QImage image(100, 100, QImage::Format_RGB32);
    image.fill(Qt::white);
    PathHorizontalAxis axis;
    axis.SetStartPoint(QPointF(10, 50));
    axis.SetEndPoint(QPointF(90, 50));
    axis.SetMinimum(5);
    axis.SetMaximum(1);
    QPainter painter(&image);
    axis.Paint(painter);
    painter.end();
    // The row covers x 10 to 90, which is 81 pixels; one may be missing, which leaves room for an
    // end pixel that is not drawn.
    QVERIFY(SparkDarkPixels(image, QRect(10, 50, 81, 1)) >= 80);
    // No tick below the line, no number.
    QCOMPARE(SparkDarkPixels(image, QRect(0, 52, 100, 48)), 0);
    // The two empty areas are rows 0 to 48 and 52 to 99. Rows 49 and 51, next to the line, are
    // left out of the count.
    QCOMPARE(SparkDarkPixels(image, QRect(0, 0, 100, 49)), 0);
}

void TestPathAxesSparklines::tickNumbersStandUnderTheirValues()
{
    // Track points of value v stand at start x + ValueToPixel(v); the ticks
    // are drawn there.
    QImage image(300, 100, QImage::Format_RGB32);
    image.fill(Qt::white);
    PathHorizontalAxis axis;
    axis.SetStartPoint(QPointF(25, 40));
    axis.SetEndPoint(QPointF(275, 40));
    axis.SetMinimum(-10);
    axis.SetMaximum(40);
    QPainter painter(&image);
    axis.Paint(painter);
    painter.end();
    for (double v : axis.TickValues()) {
        // 250 pixels for a span of 50 make 5 pixels a unit: the value 0 stands at 25 + 50 = 75.
        // Row 43 is three below the line, so a dark pixel there is not the line itself.
        const int x = int(25 + axis.ValueToPixel(v));
        QVERIFY2(qGray(image.pixel(x, 43)) < 128, qPrintable(QString::number(v)));
    }
    // Nothing between two ticks below the line.
    QCOMPARE(SparkDarkPixels(image, QRect(40, 42, 10, 3)), 0);
}

void TestPathAxesSparklines::colourBar()
{
    LinearColorMapWidget w;
    QCOMPARE(w.minimumSize(), QSize(100, 30));
    w.resize(100, 30);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    const QImage image = w.grab().toImage();
    // A grab comes in device pixels, so the positions below hold for a device pixel ratio of 1; at
    // 2 the image would be 200 x 60.
    QCOMPARE(image.size(), QSize(100, 30));
    // Black outline of 99 x 29 from (0, 0); the gradient inside runs from
    // the scheme's colour at 0 to its colour at 1.
    QCOMPARE(QColor(image.pixel(0, 0)), QColor(Qt::black));
    QCOMPARE(QColor(image.pixel(99, 29)), QColor(Qt::black));
    QCOMPARE(QColor(image.pixel(50, 29)), QColor(Qt::black));
    float r = 0, g = 0, b = 0;
    ColorMap::GetColor(0.0f, &r, &g, &b, 3);
    // Column 0 is the outline, so the gradient is read from column 1 and, on the right, from
    // column 98. There it may already have moved a little from its end colours, hence the
    // tolerance of 8 per channel.
    const QColor left(image.pixel(1, 15));
    QVERIFY(qAbs(left.red() - int(r * 255)) <= 8 && qAbs(left.green() - int(g * 255)) <= 8);
    ColorMap::GetColor(1.0f, &r, &g, &b, 3);
    const QColor right(image.pixel(98, 15));
    QVERIFY(qAbs(right.red() - int(r * 255)) <= 8 && qAbs(right.green() - int(g * 255)) <= 8);
    // Nothing has set a range yet: -1 is what the widget starts with.
    QCOMPARE(w.GetColorMap().GetMinValue(), -1.0);
    w.SetMaxValue(3.0);
    QCOMPARE(w.GetColorMap().GetMaxValue(), 3.0);
}

void TestPathAxesSparklines::sparklineItem()
{
    std::vector<std::vector<double>> rows;
    for (int i = 0; i < 50; ++i)
        rows.push_back({double(i % 10), double(i)});
    std::unique_ptr<DataSet> data(TestSupport::MakeDataSet({"saw", "ramp"}, rows));
    CutSegment segment(10, 40);
    // Declared after the data and the segment, so the item is destroyed before them. It redraws on
    // later calls without being handed the data again.
    LinePlotTableWidgetItem item(&segment);
    QCOMPARE(item.GetCutSegment(), &segment);
    // Before a plot is set, attribute and size changes draw nothing.
    item.SetAttributeID(1);
    // Height comes first here, width first in QSize: 60, 120 turns into a pixmap of 120 x 60 once
    // there is a plot.
    item.SetHeightWidth(60, 120);
    QVERIFY(item.data(Qt::DecorationRole).isNull());
    QCOMPARE(item.GetPlotHeight(), 60);
    QCOMPARE(item.GetPlotWidth(), 120);
    item.SetPlot(data.get(), 0, 10, 40, Qt::red);
    QPixmap pixmap = item.data(Qt::DecorationRole).value<QPixmap>();
    QCOMPARE(pixmap.size(), QSize(120, 60));
    item.SetHeightWidth(100, 300);
    pixmap = item.data(Qt::DecorationRole).value<QPixmap>();
    QCOMPARE(pixmap.size(), QSize(300, 100));
    const QImage saw = pixmap.toImage();
    item.SetAttributeID(1);
    QCOMPARE(item.GetAttributeID(), 1);
    QCOMPARE(item.GetFrom(), 10);
    QCOMPARE(item.GetTo(), 40);
    const QImage ramp = item.data(Qt::DecorationRole).value<QPixmap>().toImage();
    QVERIFY(saw != ramp);
    // The same picture as the renderer the tables use.
    QCOMPARE(ramp, Sparkline::Render(data.get(), 1, 10, 40, Qt::red, 300, 100).toImage());
}

void TestPathAxesSparklines::sparklineShowsTheWholeSegment()
{
    // A step at the segment's last rows must be visible near the right edge.
    std::vector<std::vector<double>> rows;
    // Ten of 100 rows are high. With 300 pixels for 100 rows a row takes 3, so the step at row 90
    // falls near x = 270.
    for (int i = 0; i < 100; ++i)
        rows.push_back({i >= 90 ? 10.0 : 0.0});
    std::unique_ptr<DataSet> data(TestSupport::MakeDataSet({"step"}, rows));
    const QImage image = Sparkline::Render(data.get(), 0, 0, 100, Qt::red, 300, 100).toImage();
    int redHigh = 0;
    for (int x = 0; x < 300; ++x)
        for (int y = 0; y < 20; ++y) {
            const QColor c(image.pixel(x, y));
            // Red and green are equal in white, grey and black, so a difference above 40 marks the
            // red line, also where it is partly blended with white. The bounds keep the right
            // tenth and the top fifth, where the high value is expected.
            if (x >= 270 && c.red() - c.green() > 40)
                ++redHigh;
        }
    QVERIFY(redHigh > 5);
}

void TestPathAxesSparklines::sparklineOutsideTheData()
{
    std::unique_ptr<DataSet> data(TestSupport::MakeDataSet({"x"}, {{1}, {2}, {3}}));
    // An attribute the data does not have, and rows past its end: an empty
    // white picture, nothing read.
    for (const QPixmap& p : {Sparkline::Render(data.get(), 5, 0, 3, Qt::black, 50, 20),
                             Sparkline::Render(data.get(), -1, 0, 3, Qt::black, 50, 20),
                             Sparkline::Render(nullptr, 0, 0, 3, Qt::black, 50, 20)}) {
        QCOMPARE(p.size(), QSize(50, 20));
        QCOMPARE(SparkDarkPixels(p.toImage(), QRect(0, 0, 50, 20)), 0);
    }
    // The range starts inside the three rows and ends far past them. The size alone is checked,
    // not what is drawn.
    const QPixmap past = Sparkline::Render(data.get(), 0, 1, 1000, Qt::black, 50, 20);
    QCOMPARE(past.size(), QSize(50, 20));
}

KELVORA_TEST_MAIN(TestPathAxesSparklines)
#include "tst_pathaxessparklines.moc"
