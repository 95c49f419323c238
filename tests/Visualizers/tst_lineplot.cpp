// Plot panel: axes, line and panel layout, drawn into images.
#include "DataHandler/dataset.h"
#include "DataHandler/minmaxpyramid.h"
#include "TemporalLens/Visualizers/slittedaxis.h"
#include "Visualizers/TimeIntensityGraph/amplitudeline.h"
#include "Visualizers/TimeIntensityGraph/lineplot.h"
#include "Visualizers/TimeIntensityGraph/timeaxis.h"
#include "Visualizers/TimeIntensityGraph/verticalaxis.h"
#include "testmain.h"
#include "testsupport.h"

#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QtTest>
#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <random>

namespace {

// Builds a data set of one column with one row per value, owned by the returned pointer. The tests
// declare it before the plot or line that uses it, so it is destroyed after them.
std::unique_ptr<DataSet> MakeColumn(const std::vector<double>& values, const QString& name = "acc")
{
    std::vector<std::vector<double>> rows;
    rows.reserve(values.size());
    for (double v : values)
        rows.push_back({v});
    return std::unique_ptr<DataSet>(TestSupport::MakeDataSet({name}, rows));
}

QImage WhiteImage(int w, int h)
{
    QImage image(w, h, QImage::Format_ARGB32);
    // A new QImage has undefined pixels. Without this fill the dark-pixel checks would read
    // leftover memory.
    image.fill(Qt::white);
    return image;
}

// Counts a pixel as dark below grey 200 of 255, so faint antialiased fringes pass as background.
// The coordinates have to lie inside the image.
bool IsDark(const QImage& image, int x, int y)
{
    return qGray(image.pixel(x, y)) < 200;
}

// Topmost and bottommost dark pixel of a column, -1/-1 when none.
QPair<int, int> ColumnExtent(const QImage& image, int x)
{
    int top = -1;
    int bottom = -1;
    for (int y = 0; y < image.height(); ++y) {
        if (IsDark(image, x, y)) {
            // The top is set once, by the first dark pixel, while the bottom is overwritten by
            // each later one.
            if (top < 0)
                top = y;
            bottom = y;
        }
    }
    return {top, bottom};
}

// Rows drawn right to left: a mapping that decreases, as that of a lens
// showing rows out of order can.
class ReversedAxis : public TimeAxis
{
public:
    // Mirrors the row number before the normal mapping: row 0 lands at the axis end and the last
    // row at its start. This relies on m_LastIndex, so the axis has to know its item count first.
    float IndexToPixel(int index) override { return TimeAxis::IndexToPixel(m_LastIndex - index); }
    // Tells the line that pixel positions may fall as rows rise, so it must not search for a
    // column's rows by bisection.
    bool IsMonotonic() const override { return false; }
};

} // namespace

class TestLinePlot : public QObject
{
    Q_OBJECT
private slots:
    void timeAxisMapping_data();
    void timeAxisMapping();
    void timeAxisDegenerate();
    void slittedAxisMapping();
    void tickValues_data();
    void tickValues();
    void tickTexts_data();
    void tickTexts();
    void tickTextsReadApart_data();
    void tickTextsReadApart();
    void ticksDrawnWhereTheyMap();
    void shownNumbers_data();
    void shownNumbers();
    void axisRoomHoldsNumbersAndName();
    void hiddenAxisAndLabelOffset();
    void layoutRule();
    void rightPaddingNeedsRelayout();
    void rawDataRangeAndSegments();
    void axisTypeSwapKeepsItems();
    void setTimeAxisTakesOverItems();
    void subRangePaintStretchesAndSticks();
    void constantAttributeLiesOnAxisBottom();
    void oneRowDataSet();
    void rangeBeyondRowsIsCapped();
    void nonFiniteValuesBreakTheLine();
    void decimationBoundsSegments_data();
    void decimationBoundsSegments();
    void decimatedPictureMatchesPolyline();
    void pyramidAgreesWithScan();
    void foldingAxisIsWalkedRowByRow();
    void viewsOfOneColumnShareItsSummary();
};

// The axis is 1000 pixels long. IndexToPixel gives a distance from the axis start, index * 1000 /
// last index, whereas PixelToIndex takes an absolute x and subtracts the start of 40 itself.
void TestLinePlot::timeAxisMapping_data()
{
    QTest::addColumn<int>("items");
    QTest::addColumn<int>("index");
    QTest::addColumn<float>("pixel");
    QTest::addColumn<float>("x");
    QTest::addColumn<int>("indexAtX");
    // Axis from x = 40 to x = 1040.
    QTest::newRow("1001 items") << 1001 << 500 << 500.0f << 540.0f << 500;
    QTest::newRow("last index") << 1001 << 1000 << 1000.0f << 1040.0f << 1000;
    // x = 40.9 is 0.9 pixels in, which is 1.8 rows at 2000 steps over 1000 pixels, and is cut to 1
    // instead of rounded to 2.
    QTest::newRow("2001 items, truncation") << 2001 << 1 << 0.5f << 40.9f << 1;
    // The last index is 0 here. A divisor of 1 takes its place, so index 1 maps to the full 1000
    // pixels.
    QTest::newRow("one item divides by 1") << 1 << 1 << 1000.0f << 540.0f << 0;
    // 9.5 pixels left of the start gives -9.5, which is cut towards zero to -9 and not down to
    // -10.
    QTest::newRow("left of axis") << 1001 << -10 << -10.0f << 30.5f << -9;
}

void TestLinePlot::timeAxisMapping()
{
    QFETCH(int, items);
    QFETCH(int, index);
    QFETCH(float, pixel);
    QFETCH(float, x);
    QFETCH(int, indexAtX);
    TimeAxis axis;
    axis.SetStartPoint(QPointF(40, 91));
    axis.SetEndPoint(QPointF(1040, 91));
    axis.SetNumberOfItems(items);
    QCOMPARE(axis.GetLastIndex(), items - 1);
    QCOMPARE(axis.IndexToPixel(index), pixel);
    QCOMPARE(axis.PixelToIndex(x), indexAtX);
}

void TestLinePlot::timeAxisDegenerate()
{
    TimeAxis axis;
    // Fresh axis: points at 0, zero width; no division by zero.
    QCOMPARE(axis.PixelToIndex(100.0f), 0);
    // Without a width every row falls on pixel 0, and the reverse mapping above answers row 0.
    QCOMPARE(axis.IndexToPixel(5), 0.0f);
    // An axis without items (last index -1) maps like one with one item
    // instead of mirroring.
    axis.SetStartPoint(QPointF(0, 0));
    axis.SetEndPoint(QPointF(100, 0));
    axis.SetNumberOfItems(0);
    QCOMPARE(axis.GetLastIndex(), -1);
    // Dividing by the raw last index of -1 would give -100.
    QCOMPARE(axis.IndexToPixel(1), 100.0f);
    QCOMPARE(axis.PixelToIndex(50.0f), 0);
    // Pixels far off a long axis saturate instead of overflowing.
    axis.SetNumberOfItems(2000000000);
    // A billion pixels on a 100 pixel axis with two billion rows come to about 2e16 rows.
    // Converting a float that does not fit an int is undefined in C++, so the value has to be
    // limited before the cast; NaN, which has no nearest row, becomes 0.
    QCOMPARE(axis.PixelToIndex(1.0e9f), std::numeric_limits<int>::max());
    QCOMPARE(axis.PixelToIndex(-1.0e9f), std::numeric_limits<int>::min());
    QCOMPARE(axis.PixelToIndex(std::numeric_limits<float>::quiet_NaN()), 0);
}

void TestLinePlot::slittedAxisMapping()
{
    SlittedAxis axis;
    QCOMPARE(axis.GetStartPoint(), QPointF(0, 0));
    QVERIFY(axis.GetLabel().isEmpty());
    axis.SetStartPoint(QPointF(40, 0));
    axis.SetEndPoint(QPointF(940, 0));
    axis.SetNumberOfItems(101); // last index 100, middle 50
    QCOMPARE(axis.IndexToPixel(0), 0.0f);
    QCOMPARE(axis.IndexToPixel(50), 450.0f);
    QCOMPARE(axis.IndexToPixel(100), 900.0f);
    // Row 25 is half way to the middle row but lies at only a quarter of the first half, 112.5
    // pixels; a linear axis would put it at 225. Rows near the start are thus packed closer
    // together.
    QCOMPARE(axis.IndexToPixel(25), 450.0f * 0.25f);
    // Pixel to index stays linear.
    QCOMPARE(axis.PixelToIndex(490.0f), 50);
    // A long axis keeps every index inside the axis, in increasing order.
    axis.SetNumberOfItems(150001);
    float previous = -1.0f;
    // The stride of 997 samples 151 rows across the axis. Starting previous at -1 lets the first
    // pixel, 0, pass.
    for (int i = 0; i <= 150000; i += 997) {
        const float p = axis.IndexToPixel(i);
        QVERIFY(p >= previous);
        QVERIFY(p >= 0.0f && p <= 900.0f);
        previous = p;
    }
}

// A normal range gives six ticks, at the minimum plus 0, 1/5 and so on up to 5/5 of the span. For
// -1..1 the step is 0.4.
void TestLinePlot::tickValues_data()
{
    QTest::addColumn<float>("minimum");
    QTest::addColumn<float>("maximum");
    QTest::addColumn<QVector<float>>("ticks");
    QTest::newRow("0..10") << 0.0f << 10.0f << QVector<float>{0, 2, 4, 6, 8, 10};
    QTest::newRow("-1..1") << -1.0f << 1.0f << QVector<float>{-1.0f, -0.6f, -0.2f, 0.2f, 0.6f, 1.0f};
    QTest::newRow("zero span") << 5.0f << 5.0f << QVector<float>{5.0f};
    QTest::newRow("reversed") << 10.0f << 0.0f << QVector<float>{};
    // A step below half an ulp: repeated addition would never arrive.
    QTest::newRow("tiny step") << 99999.99f << 100000.0f
                               << QVector<float>{99999.99f,
                                                 float(double(99999.99f) + 0.2 * (100000.0 - double(99999.99f))),
                                                 float(double(99999.99f) + 0.4 * (100000.0 - double(99999.99f))),
                                                 float(double(99999.99f) + 0.6 * (100000.0 - double(99999.99f))),
                                                 float(double(99999.99f) + 0.8 * (100000.0 - double(99999.99f))),
                                                 100000.0f};
    const float inf = std::numeric_limits<float>::infinity();
    // Fifths of an infinite span are not usable numbers, so only the minimum remains as a tick.
    QTest::newRow("infinite span") << 0.0f << inf << QVector<float>{0.0f};
    // These bounds have the minimum above the maximum, so they count as reversed and give no
    // ticks.
    QTest::newRow("unset (fresh data set)")
        << std::numeric_limits<float>::max() << -std::numeric_limits<float>::max() << QVector<float>{};
}

void TestLinePlot::tickValues()
{
    QFETCH(float, minimum);
    QFETCH(float, maximum);
    QFETCH(QVector<float>, ticks);
    VerticalAxis axis(0);
    axis.SetMinimum(minimum);
    axis.SetMaximum(maximum);
    const QVector<double> got = axis.TickValues();
    QCOMPARE(got.size(), ticks.size());
    // qFuzzyCompare is relative and fails between 0 and a tiny rounding error. Adding 10 to both
    // sides moves the comparison away from zero.
    for (int i = 0; i < ticks.size(); ++i)
        QVERIFY2(qFuzzyCompare(float(got[i]) + 10.0f, ticks[i] + 10.0f), qPrintable(QString::number(i)));
    // Compared again without the added 10, which loosens the check in the loop: the last tick has
    // to land on the maximum.
    if (!ticks.isEmpty())
        QCOMPARE(got.last(), ticks.last());
}

void TestLinePlot::tickTexts_data()
{
    QTest::addColumn<float>("value");
    QTest::addColumn<QString>("text");
    QTest::newRow("two decimals") << 1.23456f << "1.23";
    // 0.125 is exact in binary, so this is a true tie. Rounding to the even digit would print
    // 0.12.
    QTest::newRow("round half up") << 0.125f << "0.13";
    QTest::newRow("negative") << -0.6f << "-0.6";
    // The limit of six significant digits takes over from the two decimals once the number is
    // large.
    QTest::newRow("six significant digits") << 123456.789f << "123457";
    QTest::newRow("integer") << 8.0f << "8";
}

void TestLinePlot::tickTexts()
{
    QFETCH(float, value);
    QFETCH(QString, text);
    QCOMPARE(VerticalAxis::TickText(value), text);
}

void TestLinePlot::tickTextsReadApart_data()
{
    QTest::addColumn<float>("minimum");
    QTest::addColumn<float>("maximum");
    QTest::addColumn<QStringList>("texts");
    // Two decimals where they tell the ticks apart.
    QTest::newRow("compass, around zero") << -45.3f << 44.8f
                                          << QStringList{"-45.3", "-27.28", "-9.26", "8.76", "26.78", "44.8"};
    QTest::newRow("counts") << 0.0f << 65535.0f
                            << QStringList{"0", "13107", "26214", "39321", "52428", "65535"};
    QTest::newRow("air pressure") << 1013.0f << 1014.0f
                                  << QStringList{"1013", "1013.2", "1013.4", "1013.6", "1013.8", "1014"};
    // More where two decimals print one number several times.
    QTest::newRow("conductivity") << 0.0011f << 0.0013f
                                  << QStringList{"0.0011", "0.00114", "0.00118", "0.00122", "0.00126", "0.0013"};
    QTest::newRow("tiny negative") << -0.0005f << -0.0001f
                                   << QStringList{"-0.0005", "-0.00042", "-0.00034", "-0.00026", "-0.00018", "-0.0001"};
    // With six significant digits the first three ticks would all read 250000. The step of 0.2
    // calls for a seventh digit.
    QTest::newRow("large, narrow") << 250000.0f << 250001.0f
                                   << QStringList{"250000", "250000.2", "250000.4", "250000.6", "250000.8", "250001"};
    QTest::newRow("zero span: one tick") << 7.0f << 7.0f << QStringList{"7"};
}

void TestLinePlot::tickTextsReadApart()
{
    QFETCH(float, minimum);
    QFETCH(float, maximum);
    QFETCH(QStringList, texts);
    VerticalAxis axis(0);
    axis.SetMinimum(minimum);
    axis.SetMaximum(maximum);
    QCOMPARE(axis.TickTexts(), texts);
    // The room follows the widest of them.
    const QFontMetrics metrics(QFont("DejaVu Sans", 9));
    int widest = 0;
    for (const QString& text : texts)
        widest = std::max(widest, metrics.horizontalAdvance(text));
    QCOMPARE(axis.TickTextWidth(metrics), widest);
}

void TestLinePlot::ticksDrawnWhereTheyMap()
{
    VerticalAxis axis(0);
    axis.SetStartPoint(QPointF(40, 109));
    axis.SetEndPoint(QPointF(40, 9));
    axis.SetMinimum(0.0f);
    axis.SetMaximum(10.0f);
    axis.SetLabel("depth");
    // The axis rises from y = 109 at value 0 to y = 9 at value 10. ValueToPixel gives the distance
    // above the start, 50 for value 5, whereas PixelToValue takes an absolute image y: 109 - 59 =
    // 50 pixels, so 5 again.
    QCOMPARE(axis.ValueToPixel(5.0f), 50.0f);
    QCOMPARE(axis.PixelToValue(59.0f), 5.0f);
    QImage image = WhiteImage(200, 120);
    {
        // The painter lives in its own block so that it has finished before the pixels are read.
        QPainter painter(&image);
        axis.Paint(painter);
    }
    // Ticks every 20 px from y = 109 up to y = 9, five pixels left of the line.
    for (int y = 9; y <= 109; y += 20) {
        // x = 37 lies inside a tick, which covers the five pixels left of x = 40, but off the axis
        // line itself. The row 10 pixels lower is midway between two ticks and must be blank.
        QVERIFY2(IsDark(image, 37, y), qPrintable(QString("tick at %1").arg(y)));
        QVERIFY2(!IsDark(image, 37, y + 10), qPrintable(QString("no tick at %1").arg(y + 10)));
    }
    QVERIFY(IsDark(image, 40, 60)); // axis line
    // The same ticks shifted right by an offset, without a label.
    QImage shifted = WhiteImage(400, 120);
    {
        QPainter painter(&shifted);
        axis.PaintTicks(painter, 200);
    }
    // y = 49 is the tick for value 6. Ticks and axis line both move by the offset of 200, to x =
    // 237 and x = 240, and nothing stays at the old place.
    QVERIFY(IsDark(shifted, 237, 49));
    QVERIFY(IsDark(shifted, 240, 60));
    QVERIFY(!IsDark(shifted, 40, 60));
}

void TestLinePlot::shownNumbers_data()
{
    QTest::addColumn<double>("spacing");
    QTest::addColumn<QVector<int>>("shown");
    // Six ticks evenly spaced, numbers 13 px high.
    QTest::newRow("room for all") << 20.0 << QVector<int>{0, 1, 2, 3, 4, 5};
    // A distance equal to the text height is enough, since the numbers then touch without
    // overlapping.
    QTest::newRow("exactly one number apart") << 13.0 << QVector<int>{0, 1, 2, 3, 4, 5};
    // The heights are 0, 8, 16, 24, 32 and 40. Going up, 0, 16 and 32 are at least 13 apart. The
    // maximum at 40 is kept in any case and sits only 8 above 32, so number 4 gives way.
    QTest::newRow("every other, top pushes out its neighbour") << 8.0 << QVector<int>{0, 2, 5};
    // Going up keeps the heights 0 and 15. The maximum at 25 is 10 above 15 and removes it.
    QTest::newRow("top pushes out the middle") << 5.0 << QVector<int>{0, 5};
    // The whole axis is 10 pixels high, less than one number, so even the minimum gives way to the
    // maximum.
    QTest::newRow("only the maximum") << 2.0 << QVector<int>{5};
}

void TestLinePlot::shownNumbers()
{
    QFETCH(double, spacing);
    QFETCH(QVector<int>, shown);
    QVector<double> heights;
    for (int k = 0; k < 6; ++k)
        heights.append(k * spacing);
    QCOMPARE(VerticalAxis::ShownNumbers(heights, 13), shown);
    // A lone tick (zero span) is always drawn.
    QCOMPARE(VerticalAxis::ShownNumbers({0.0}, 13), QVector<int>{0});
}

void TestLinePlot::axisRoomHoldsNumbersAndName()
{
    // Air pressure: numbers four digits before the point, which the old
    // fixed 40 px cut to "013.3".
    VerticalAxis axis(0);
    axis.SetMinimum(1012.7f);
    axis.SetMaximum(1013.3f);
    axis.SetLabel("VL_Presure");
    QImage image = WhiteImage(300, 140);
    QPainter painter(&image);
    const QFontMetrics metrics(painter.font());
    const int numbers = axis.TickTextWidth(metrics);
    // Fifths of the range give 1012.7, 1012.82, 1012.94 and so on; the texts with two decimals set
    // the width.
    QCOMPARE(numbers, metrics.horizontalAdvance("1012.94"));
    const int room = axis.RequiredPadding(metrics);
    // The room has to exceed the gap of 8 pixels, the widest number and one line height for the
    // name. It is asked for before the axis is placed, because the axis then stands at exactly
    // this x.
    QVERIFY(room > 8 + numbers + metrics.height());
    axis.SetStartPoint(QPointF(room, 129));
    axis.SetEndPoint(QPointF(room, 9));
    axis.Paint(painter);
    painter.end();
    auto columnDark = [&](int x) {
        for (int y = 0; y < image.height(); ++y)
            if (IsDark(image, x, y))
                return true;
        return false;
    };
    // Nothing reaches the left edge: no number or name is cut off.
    QVERIFY(!columnDark(0));
    // The numbers end 8 px left of the axis and start where the widest
    // begins; the name lies left of them, a gap between.
    const int numbersLeft = room - 8 - numbers;
    int numberColumns = 0;
    for (int x = numbersLeft; x < room - 8; ++x)
        numberColumns += columnDark(x) ? 1 : 0;
    // Half the columns is enough, because the gaps between and inside the digits leave some of
    // them blank.
    QVERIFY(numberColumns > numbers / 2);
    // A blank column here shows that the name does not run into the numbers.
    QVERIFY(!columnDark(numbersLeft - 2));
    int nameColumns = 0;
    for (int x = 0; x < numbersLeft - 3; ++x)
        nameColumns += columnDark(x) ? 1 : 0;
    QVERIFY(nameColumns >= metrics.capHeight() / 2);
    // The axis is not visible: it needs no room.
    axis.SetVisible(false);
    QCOMPARE(axis.RequiredPadding(metrics), 0);
}

void TestLinePlot::hiddenAxisAndLabelOffset()
{
    VerticalAxis axis(0);
    QVERIFY(axis.IsVisible());
    QCOMPARE(axis.GetLabelOffset(), 0);
    axis.SetStartPoint(QPointF(60, 109));
    axis.SetEndPoint(QPointF(60, 9));
    axis.SetMinimum(0.0f);
    axis.SetMaximum(1.0f);
    axis.SetVisible(false);
    QImage image = WhiteImage(100, 120);
    {
        QPainter painter(&image);
        axis.Paint(painter);
    }
    // The scan follows the axis position from top to bottom: a hidden axis must leave out its line
    // as well as its numbers.
    for (int y = 0; y < 120; ++y)
        QVERIFY(!IsDark(image, 60, y));

    // The label offset moves the numbers, not the ticks.
    axis.SetVisible(true);
    // Returns the lowest dark row among the columns left of x = 50. The ticks start five pixels
    // left of the axis at x = 60 and are not counted, so only the numbers are measured. The image
    // is taller than the axis so that shifted numbers are not cut off.
    auto numberRows = [&](int offset) {
        axis.SetLabelOffset(offset);
        QImage img = WhiteImage(100, 160);
        QPainter painter(&img);
        axis.PaintTicks(painter, 0);
        painter.end();
        int lowest = -1;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < 50; ++x)
                if (IsDark(img, x, y))
                    lowest = y;
        return lowest;
    };
    QCOMPARE(numberRows(20) - numberRows(0), 20);
}

void TestLinePlot::layoutRule()
{
    LinePlot plot(0);
    // The height comes first, then the width. Nine pixels stay free above and below, so the value
    // axis runs from y = 91 up to y = 9 in a panel 100 high.
    plot.SetSize(100.0f, 500.0f);
    QCOMPARE(plot.GetVerticalAxis()->GetEndPoint(), QPointF(40, 9));
    QCOMPARE(plot.GetVerticalAxis()->GetStartPoint(), QPointF(40, 91));
    QCOMPARE(plot.GetTimeAxis()->GetStartPoint(), QPointF(40, 91));
    // Default right padding -5: the axis runs to L + W, past the panel.
    QCOMPARE(plot.GetTimeAxis()->GetEndPoint(), QPointF(540, 91));
    plot.SetRightPadding(30);
    plot.UpdateAxes();
    // The right end is 40 + width - 5 - padding: 40 + 500 - 5 - 30 = 505. The default of -5
    // cancels the fixed 5 and gives 540.
    QCOMPARE(plot.GetTimeAxis()->GetEndPoint(), QPointF(505, 91));
    // The line has to use the very axis object of the plot, or rows and axis would be laid out
    // differently.
    QCOMPARE(plot.GetAmplitudeLine()->GetTimeAxis(), plot.GetTimeAxis());
}

void TestLinePlot::rightPaddingNeedsRelayout()
{
    LinePlot plot(0);
    plot.SetSize(100.0f, 500.0f);
    // This only stores the value. The axis keeps its end at 540 until a relayout, which UpdateAxes
    // or a new size brings about; then it is 40 + 500 - 5 - 100 = 435.
    plot.SetRightPadding(100);
    QCOMPARE(plot.GetTimeAxis()->GetEndPoint(), QPointF(540, 91));
    plot.SetWidth(500.0f);
    QCOMPARE(plot.GetTimeAxis()->GetEndPoint(), QPointF(435, 91));
}

void TestLinePlot::rawDataRangeAndSegments()
{
    double values[] = {-2.0, 7.0, 3.0};
    LinePlot plot(-1);
    plot.SetData(values, 3, "raw");
    // For raw data the value range is widened by 1 at both ends: -2..7 becomes -3..8.
    QCOMPARE(plot.GetVerticalAxis()->GetMinimum(), -3.0f);
    QCOMPARE(plot.GetVerticalAxis()->GetMaximum(), 8.0f);
    QCOMPARE(plot.GetVerticalAxis()->GetLabel(), QString("raw"));
    QCOMPARE(plot.GetTimeAxis()->GetLastIndex(), 2);
    plot.SetSize(100.0f, 200.0f);
    const LineGeometry all = plot.GetAmplitudeLine()->ComputeGeometry(values, 0, 3, 0, -1000, 1000, nullptr, true);
    // Three rows joined in order make two segments.
    QCOMPARE(all.SegmentCount(), 2);
    // Truncated to whole pixels; x from 40 to 240 over two steps.
    QCOMPARE(all.polylines[0][1].x(), 140.0);

    double one[] = {4.0};
    LinePlot single(-1);
    // A single value has no neighbour to join, so only the axes may be painted. The scan below
    // keeps clear of the value axis at x = 40 and the time axis at y = 91.
    single.SetData(one, 1, "one");
    single.SetSize(100.0f, 200.0f);
    QImage image = WhiteImage(300, 100);
    {
        QPainter painter(&image);
        single.Paint(painter, false);
    }
    // Axes only: no segment in the plot area.
    for (int x = 50; x < 240; ++x)
        for (int y = 0; y < 85; ++y)
            QVERIFY(!IsDark(image, x, y));
}

void TestLinePlot::axisTypeSwapKeepsItems()
{
    auto data = MakeColumn(std::vector<double>(1000, 1.0));
    LinePlot plot(0);
    plot.SetDataSet(data.get());
    plot.SetSize(100.0f, 500.0f);
    QCOMPARE(plot.GetTimeAxis()->GetLastIndex(), 999);
    // Type 1 puts in a SlittedAxis and type 0 the plain one. The axis object is replaced, so the
    // item count and the end points have to be carried over.
    plot.SetAxisType(1);
    QVERIFY(dynamic_cast<SlittedAxis*>(plot.GetTimeAxis()) != nullptr);
    QCOMPARE(plot.GetTimeAxis()->GetLastIndex(), 999);
    QCOMPARE(plot.GetTimeAxis()->GetEndPoint(), QPointF(540, 91));
    plot.SetAxisType(0);
    QVERIFY(dynamic_cast<SlittedAxis*>(plot.GetTimeAxis()) == nullptr);
    QCOMPARE(plot.GetTimeAxis()->GetLastIndex(), 999);
    // After two swaps the line must hold the current axis; a pointer left from before would refer
    // to a replaced one.
    QCOMPARE(plot.GetAmplitudeLine()->GetTimeAxis(), plot.GetTimeAxis());
}

void TestLinePlot::setTimeAxisTakesOverItems()
{
    auto data = MakeColumn(std::vector<double>(50, 1.0));
    LinePlot plot(0);
    plot.SetDataSet(data.get());
    // Allocated here but never deleted here, because the plot becomes its owner. The new axis has
    // no items of its own and takes the 50 rows from the plot.
    auto* axis = new SlittedAxis();
    plot.SetTimeAxis(axis);
    QCOMPARE(plot.GetTimeAxis(), static_cast<TimeAxis*>(axis));
    QCOMPARE(axis->GetLastIndex(), 49);
    plot.SetTimeAxis(axis); // the same axis again is not deleted
    QCOMPARE(plot.GetTimeAxis(), static_cast<TimeAxis*>(axis));
}

void TestLinePlot::subRangePaintStretchesAndSticks()
{
    // Rows 0..999 rise, so the value tells which row a pixel shows.
    std::vector<double> values(1000);
    for (int i = 0; i < 1000; ++i)
        values[size_t(i)] = i;
    auto data = MakeColumn(values);
    LinePlot plot(0);
    plot.SetDataSet(data.get());
    plot.SetSize(218.0f, 1000.0f); // value axis 200 px: 0..999
    QImage image = WhiteImage(1100, 218);
    {
        QPainter painter(&image);
        // The range is half-open, so rows 100 to 199 are stretched over the whole axis and its
        // last index becomes 99.
        plot.Paint(painter, 100, 200, false);
    }
    QCOMPARE(plot.GetAmplitudeLine()->GetFrom(), 100);
    QCOMPARE(plot.GetAmplitudeLine()->GetTo(), 200);
    QCOMPARE(plot.GetTimeAxis()->GetLastIndex(), 99);
    // Row 100 at the axis start, row 199 at the axis end (x = 1040).
    auto yOfRow = [](int row) { return int(std::lround(209.0 - 200.0 * row / 999.0)); };
    // Only the topmost dark pixel is used, since the time axis at y = 209 is dark in the same
    // column. Column 41 avoids the value axis at x = 40.
    QVERIFY(std::abs(ColumnExtent(image, 41).first - yOfRow(100)) <= 2);
    QVERIFY(std::abs(ColumnExtent(image, 1038).first - yOfRow(199)) <= 2);
    // The whole-panel paint keeps that range until the next range change.
    QImage again = WhiteImage(1100, 218);
    {
        QPainter painter(&again);
        plot.Paint(painter, false);
    }
    QVERIFY(std::abs(ColumnExtent(again, 1038).first - yOfRow(199)) <= 2);
    // An explicit range change is what ends the stretched view.
    plot.SetDataRange(0, 1000);
    QCOMPARE(plot.GetTimeAxis()->GetLastIndex(), 999);
}

void TestLinePlot::constantAttributeLiesOnAxisBottom()
{
    auto data = MakeColumn(std::vector<double>(100, 3.5));
    LinePlot plot(0);
    plot.SetDataSet(data.get());
    plot.SetSize(118.0f, 400.0f);
    // With minimum equal to maximum there is a single tick, and scaling a value by the span would
    // divide by zero. Such values are put at the axis start instead, which is y = 109 in a panel
    // 118 high.
    QCOMPARE(plot.GetVerticalAxis()->TickValues().size(), 1);
    const double* column = data->GetColumnData(0);
    const LineGeometry g = plot.GetAmplitudeLine()->ComputeGeometry(column, 0, 100, 0, 0, 1000, nullptr);
    // 100 rows on 400 pixels are few enough to be drawn one by one, and without gaps they form one
    // polyline.
    QCOMPARE(g.polylines.size(), 1);
    for (const QPointF& p : g.polylines[0])
        QCOMPARE(p.y(), 109.0);
}

void TestLinePlot::oneRowDataSet()
{
    auto data = MakeColumn({2.0});
    LinePlot plot(0);
    plot.SetDataSet(data.get());
    plot.SetSize(100.0f, 300.0f);
    QCOMPARE(plot.GetTimeAxis()->GetLastIndex(), 0);
    QCOMPARE(plot.GetTimeAxis()->IndexToPixel(0), 0.0f);
    QImage image = WhiteImage(400, 100);
    QPainter painter(&image);
    plot.Paint(painter, true); // one point: nothing to join, nothing breaks
}

void TestLinePlot::rangeBeyondRowsIsCapped()
{
    auto data = MakeColumn(std::vector<double>(100, 1.0));
    AmplitudeLine line(0);
    line.SetDataSet(data.get());
    // An end past the data is cut to the row count, so 50..5000 becomes 50..100.
    line.SetRange(50, 5000);
    int from = 0;
    int to = 0;
    line.GetRange(from, to);
    QCOMPARE(from, 50);
    QCOMPARE(to, 100);
    // A negative start selects the whole column and also discards the given end: the result is
    // 0..100, not 0..30.
    line.SetRange(-1, 30);
    line.GetRange(from, to);
    QCOMPARE(from, 0);
    QCOMPARE(to, 100);
    // Painting a panel whose range runs past the rows reads no further.
    LinePlot plot(0);
    plot.SetDataSet(data.get());
    plot.SetSize(100.0f, 300.0f);
    QImage image = WhiteImage(400, 100);
    QPainter painter(&image);
    plot.Paint(painter, 90, 100000, true);
    plot.Paint(painter, -5, 20, true);
}

void TestLinePlot::nonFiniteValuesBreakTheLine()
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    std::vector<double> values = {1, 2, nan, 4, 5, 1e300, 7, 8};
    auto data = MakeColumn(values);
    LinePlot plot(0);
    plot.SetDataSet(data.get());
    plot.SetSize(100.0f, 700.0f);
    const LineGeometry g =
        plot.GetAmplitudeLine()->ComputeGeometry(data->GetColumnData(0), 0, 8, 0, -10, 2000, nullptr);
    // The NaN in row 2 and the 1e300 in row 5 split the rows into 0-1, 3-4 and 6-7. 1e300 is
    // finite as a double but does not fit a float, so it breaks the line just like a NaN.
    QCOMPARE(g.polylines.size(), 3);
    QCOMPARE(g.polylines[0].size(), 2);
    QCOMPARE(g.polylines[1].size(), 2);
    QCOMPARE(g.polylines[2].size(), 2);
    QImage image = WhiteImage(800, 100);
    QPainter painter(&image);
    plot.Paint(painter, true);
}

void TestLinePlot::decimationBoundsSegments_data()
{
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("width");
    QTest::addColumn<bool>("slitted");
    QTest::newRow("fits: exact polyline") << 300 << 500 << false;
    QTest::newRow("2 rows per pixel") << 1000 << 500 << false;
    QTest::newRow("600k rows, pyramid") << 600000 << 800 << false;
    QTest::newRow("slitted axis") << 50000 << 600 << true;
}

void TestLinePlot::decimationBoundsSegments()
{
    QFETCH(int, rows);
    QFETCH(int, width);
    QFETCH(bool, slitted);
    // The fixed seed makes runs repeatable. The standard leaves the algorithm of
    // normal_distribution open, so the checks below compare with the generated values and not with
    // fixed numbers.
    std::mt19937 random(7);
    std::normal_distribution<double> noise(0.0, 1.0);
    std::vector<double> values(static_cast<size_t>(rows));
    for (int i = 0; i < rows; ++i)
        values[size_t(i)] = std::sin(i * 0.001) + noise(random);
    const int spike = rows / 3;
    // One outlier far above the noise: drawing only some sampled rows would most likely miss it.
    values[size_t(spike)] = 50.0;
    auto data = MakeColumn(values);
    LinePlot plot(0);
    plot.SetDataSet(data.get());
    if (slitted)
        plot.SetAxisType(1);
    plot.SetRightPadding(0);
    plot.SetSize(218.0f, float(width));
    const double xLo = 40.0;
    const double xHi = 40.0 + width;
    MinMaxPyramid pyramid;
    pyramid.Build(data->GetColumnData(0), rows);
    const LineGeometry g = plot.GetAmplitudeLine()->ComputeGeometry(data->GetColumnData(0), 0, rows, 0, xLo, xHi,
                                                                    rows > 100000 ? &pyramid : nullptr);
    // However many rows there are, the work is bounded by the width: about one bar per pixel
    // column, with two to spare at the ends.
    QVERIFY2(g.SegmentCount() <= width + 2, qPrintable(QString::number(g.SegmentCount())));
    if (rows <= width) {
        // With no more rows than pixels the line is exact. The checks on bars below do not apply,
        // hence the early return.
        QCOMPARE(g.SegmentCount(), rows - 1);
        return;
    }
    // The spike is drawn: some bar reaches its height.
    const double spikeY = 209.0 - plot.GetVerticalAxis()->ValueToPixel(50.0);
    bool reached = false;
    // Smaller y is higher up. The end points of a bar may come in either order, so the smaller one
    // is taken.
    for (const QLineF& bar : g.bars)
        reached = reached || std::min(bar.y1(), bar.y2()) <= spikeY + 0.01;
    QVERIFY(reached);
    // Each bar spans exactly the extremes of the rows in its column and of
    // the pieces of line that join them to the neighbouring columns' rows.
    TimeAxis* axis = plot.GetTimeAxis();
    auto xOf = [&](int r) { return double(40.0f + axis->IndexToPixel(r)); };
    // Gives the value of the line between rows a and a + 1 at position x, with the share t held to
    // 0..1. Row a + 1 has to exist, which the callers check. They also pass neighbours that lie in
    // different columns, so the divisor is not zero.
    auto crossing = [&](int a, double x) {
        const double t = std::min(1.0, std::max(0.0, (x - xOf(a)) / (xOf(a + 1) - xOf(a))));
        return values[size_t(a)] + (values[size_t(a + 1)] - values[size_t(a)]) * t;
    };
    // Each check scans all rows again, so only every 37th bar is tested; with 800 columns that is
    // about 22 scans.
    for (int k = 0; k < g.bars.size(); k += 37) {
        const QLineF& bar = g.bars[k];
        const int column = int(std::floor(bar.x1()));
        double lo = std::numeric_limits<double>::max();
        double hi = -lo;
        int firstRow = -1;
        int lastRow = -1;
        for (int r = 0; r < rows; ++r) {
            if (int(std::floor(xOf(r))) == column) {
                if (firstRow < 0)
                    firstRow = r;
                lastRow = r;
                lo = std::min(lo, values[size_t(r)]);
                hi = std::max(hi, values[size_t(r)]);
            }
        }
        QVERIFY(firstRow >= 0);
        // The line enters this column from the row before it and leaves towards the row after it.
        // The heights at both column borders may lie beyond the column's own rows, so they widen
        // lo and hi.
        if (firstRow > 0) {
            lo = std::min(lo, crossing(firstRow - 1, column));
            hi = std::max(hi, crossing(firstRow - 1, column));
        }
        if (lastRow + 1 < rows) {
            lo = std::min(lo, crossing(lastRow, column + 1));
            hi = std::max(hi, crossing(lastRow, column + 1));
        }
        const double top = 209.0 - plot.GetVerticalAxis()->ValueToPixel(hi);
        const double bottom = 209.0 - plot.GetVerticalAxis()->ValueToPixel(lo);
        // Shorter spans are left out, because a flat bar is drawn one pixel tall and would not
        // match its true extremes.
        if (bottom - top >= 1.0) {
            QCOMPARE(std::min(bar.y1(), bar.y2()), top);
            QCOMPARE(std::max(bar.y1(), bar.y2()), bottom);
        }
    }
}

void TestLinePlot::decimatedPictureMatchesPolyline()
{
    // 20000 rows on 400 pixels: in every pixel column the bar covers exactly
    // the heights the full polyline reaches inside that column.
    const int rows = 20000;
    std::mt19937 random(3);
    std::normal_distribution<double> noise(0.0, 0.3);
    std::vector<double> values(static_cast<size_t>(rows));
    for (int i = 0; i < rows; ++i)
        values[size_t(i)] = std::sin(i * 0.0007) * 3.0 + noise(random) + (i % 5000 == 0 ? 4.0 : 0.0);
    auto data = MakeColumn(values);
    LinePlot plot(0);
    plot.SetDataSet(data.get());
    plot.SetRightPadding(0);
    plot.SetSize(218.0f, 400.0f);
    const LineGeometry g =
        plot.GetAmplitudeLine()->ComputeGeometry(data->GetColumnData(0), 0, rows, 0, -1.0, 461.0, nullptr);
    // About 50 rows fall on each pixel, so everything is drawn as bars and nothing as an exact
    // line.
    QVERIFY(g.polylines.isEmpty());
    QVERIFY(g.bars.size() <= 402);
    QMap<int, QLineF> barAt;
    for (const QLineF& bar : g.bars)
        barAt.insert(int(std::floor(bar.x1())), bar);

    // Heights of the polyline inside each column, from its segments clipped
    // to the column.
    QMap<int, QPair<double, double>> extent;
    // Widens the recorded extent of a column to include y, starting it at y when the column is
    // new.
    auto take = [&](int column, double y) {
        auto it = extent.find(column);
        if (it == extent.end())
            extent.insert(column, {y, y});
        else
            *it = {std::min(it->first, y), std::max(it->second, y)};
    };
    double px = 0, py = 0;
    for (int r = 0; r < rows; ++r) {
        const double x = double(40.0f + plot.GetTimeAxis()->IndexToPixel(r));
        const double y = 209.0 - plot.GetVerticalAxis()->ValueToPixel(values[size_t(r)]);
        take(int(std::floor(x)), y);
        if (r > 0) {
            // Runs once for each column border between the previous row and this one. From px =
            // 40.97 to x = 41.02 the border is 41 and t = 0.03 / 0.05 = 0.6; the height there
            // belongs to both column 40 and column 41. When both rows share a column the loop does
            // not run, so x - px is never zero inside it.
            for (int edge = int(std::floor(px)) + 1; edge <= int(std::floor(x)); ++edge) {
                const double t = (edge - px) / (x - px);
                const double ye = py + (y - py) * t;
                take(edge - 1, ye);
                take(edge, ye);
            }
        }
        px = x;
        py = y;
    }
    int checked = 0;
    for (auto it = extent.constBegin(); it != extent.constEnd(); ++it) {
        const QLineF bar = barAt.value(it.key());
        // For a missing key the map returns a default line, which is null.
        QVERIFY2(!bar.isNull(), qPrintable(QString("no bar in column %1").arg(it.key())));
        const double top = std::min(bar.y1(), bar.y2());
        const double bottom = std::max(bar.y1(), bar.y2());
        if (it->second - it->first < 1.0)
            continue; // flat: drawn one pixel tall
        QVERIFY2(std::fabs(top - it->first) < 0.01 && std::fabs(bottom - it->second) < 0.01,
                 qPrintable(QString("column %1: bar %2..%3, line %4..%5")
                                .arg(it.key())
                                .arg(top)
                                .arg(bottom)
                                .arg(it->first)
                                .arg(it->second)));
        ++checked;
    }
    // Guards against a pass in which most columns were skipped as flat: the axis covers about 395
    // columns.
    QVERIFY(checked > 390);

    // Painted, the bars leave no pixel column of the plot empty.
    QImage image = WhiteImage(460, 218);
    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing, true);
        // Only the line is painted. The time axis would put ink into every column and hide a gap.
        plot.GetAmplitudeLine()->Paint(painter);
    }
    for (int x = 40; x < 435; ++x) { // the time axis ends at 40 + 400 - 5
        bool inked = false;
        for (int y = 0; y < image.height() && !inked; ++y)
            inked = qGray(image.pixel(x, y)) < 250;
        QVERIFY2(inked, qPrintable(QString("column %1 empty").arg(x)));
    }
}

void TestLinePlot::pyramidAgreesWithScan()
{
    const int rows = 100000;
    std::mt19937 random(11);
    std::uniform_real_distribution<double> value(-1000.0, 1000.0);
    std::vector<double> values(static_cast<size_t>(rows));
    for (double& v : values)
        v = value(random);
    values[500] = std::numeric_limits<double>::quiet_NaN();
    values[777] = std::numeric_limits<double>::infinity();
    values[778] = 1e300; // beyond the float range: not drawable
    MinMaxPyramid pyramid;
    pyramid.Build(values.data(), rows);
    // The summary has to stay below one byte per row, an eighth of the 8-byte values it describes.
    QVERIFY(pyramid.GetMemoryUsage() < size_t(rows) * 8 / 8);
    // The upper limit is inclusive on purpose: an exclusive end may equal the row count, and a
    // start there gives an empty range.
    std::uniform_int_distribution<int> position(0, rows);
    for (int k = 0; k < 2000; ++k) {
        int a = position(random);
        int b = position(random);
        // Two random positions are mostly far apart. Every third query is therefore cut to at most
        // 49 rows, and when k is a multiple of 150 it is empty, where both ways have to report
        // that nothing was found.
        if (k % 3 == 0)
            b = std::min(rows, a + k % 50);
        if (a > b)
            std::swap(a, b);
        double lo1 = 0, hi1 = 0, lo2 = 0, hi2 = 0;
        const bool any1 = pyramid.MinMax(values.data(), a, b, lo1, hi1);
        const bool any2 = MinMaxPyramid::ScanMinMax(values.data(), a, b, lo2, hi2);
        QCOMPARE(any1, any2);
        // The bounds carry meaning only when something was found, so they are not compared
        // otherwise.
        if (any1) {
            QCOMPARE(lo1, lo2);
            QCOMPARE(hi1, hi2);
        }
    }
    double lo = 0, hi = 0;
    QVERIFY(!pyramid.MinMax(values.data(), 500, 501, lo, hi)); // only a NaN
    // Of rows 776 to 778 only the first is drawable; the infinity and 1e300 are skipped, so
    // minimum and maximum are the same value.
    QVERIFY(pyramid.MinMax(values.data(), 776, 779, lo, hi));
    QCOMPARE(lo, values[776]);
    QCOMPARE(hi, values[776]);
}

void TestLinePlot::foldingAxisIsWalkedRowByRow()
{
    QVERIFY(TimeAxis().IsMonotonic());
    QVERIFY(SlittedAxis().IsMonotonic());
    // 20000 rows on 400 pixels along an axis that says it can decrease: the
    // line finds each column's rows by walking them, not by bisection (which
    // would find almost none on this axis).
    const int rows = 20000;
    std::mt19937 random(5);
    std::normal_distribution<double> noise(0.0, 0.3);
    std::vector<double> values(static_cast<size_t>(rows));
    for (int i = 0; i < rows; ++i)
        values[size_t(i)] = std::sin(i * 0.0007) * 3.0 + noise(random);
    auto data = MakeColumn(values);
    LinePlot plot(0);
    plot.SetDataSet(data.get());
    plot.SetRightPadding(0);
    plot.SetSize(218.0f, 400.0f);
    // The plot owns the new axis and hands it the item count that the mirrored mapping needs.
    plot.SetTimeAxis(new ReversedAxis());
    TimeAxis* axis = plot.GetTimeAxis();
    const LineGeometry g =
        plot.GetAmplitudeLine()->ComputeGeometry(data->GetColumnData(0), 0, rows, 0, -1.0, 461.0, nullptr);
    QVERIFY(g.polylines.isEmpty());
    QVERIFY(g.bars.size() <= 402);
    QMap<int, QLineF> barAt;
    for (const QLineF& bar : g.bars)
        barAt.insert(int(std::floor(bar.x1())), bar);
    // Holds the smallest and largest row value per column. The pieces that join neighbouring
    // columns are left out here.
    QMap<int, QPair<float, float>> rowExtent;
    for (int r = 0; r < rows; ++r) {
        const int column = int(std::floor(40.0f + axis->IndexToPixel(r)));
        const float v = float(values[size_t(r)]);
        auto it = rowExtent.find(column);
        if (it == rowExtent.end())
            rowExtent.insert(column, {v, v});
        else
            *it = {std::min(it->first, v), std::max(it->second, v)};
    }
    QVERIFY(rowExtent.size() > 390);
    // Every column that holds a row has a bar, and no bar stands in a column without one.
    QCOMPARE(barAt.size(), rowExtent.size());
    for (auto it = rowExtent.constBegin(); it != rowExtent.constEnd(); ++it) {
        QVERIFY2(barAt.contains(it.key()), qPrintable(QString("no bar in column %1").arg(it.key())));
        const QLineF bar = barAt.value(it.key());
        // The largest value gives the top, since y runs downwards. A bar may reach further than
        // its rows because of the joining pieces, so it has to contain the extent and need not
        // equal it.
        const double top = double(AmplitudeLine::AxisY(*plot.GetVerticalAxis(), double(it->second)));
        const double bottom = double(AmplitudeLine::AxisY(*plot.GetVerticalAxis(), double(it->first)));
        QVERIFY2(std::min(bar.y1(), bar.y2()) <= top + 0.01 && std::max(bar.y1(), bar.y2()) >= bottom - 0.01,
                 qPrintable(QString("column %1").arg(it.key())));
    }
}

void TestLinePlot::viewsOfOneColumnShareItsSummary()
{
    // Long enough that every line draws from a column summary.
    const int rows = AmplitudeLine::kPyramidThreshold + 4000;
    std::vector<std::vector<double>> columns(2, std::vector<double>(static_cast<size_t>(rows)));
    for (int i = 0; i < rows; ++i) {
        columns[0][size_t(i)] = std::sin(i * 0.0003);
        columns[1][size_t(i)] = std::cos(i * 0.0005);
    }
    DataSet data;
    data.SetAttributeNames(new QStringList({"acc", "mag"}));
    data.SetAttributeTypes(new QList<AttributeType>({AccX, MagX}));
    data.SetAttributeCount(2);
    data.AdoptColumns(std::move(columns));
    data.ComputeMinMax();
    // Two views of column 0 (a wide strip, a narrow overview) and one of column 1.
    LinePlot strip(0);
    LinePlot overview(0);
    LinePlot other(1);
    strip.SetDataSet(&data);
    overview.SetDataSet(&data);
    other.SetDataSet(&data);
    strip.SetSize(218.0f, 600.0f);
    overview.SetSize(118.0f, 300.0f);
    other.SetSize(218.0f, 600.0f);
    // Painting is the step after which a line holds its summary, so the checks on GetKeptSummary
    // come after it. The returned image also serves to compare two states of the same plot.
    auto paint = [](LinePlot& plot) {
        QImage image = WhiteImage(700, 220);
        QPainter painter(&image);
        plot.Paint(painter, false);
        painter.end();
        return image;
    };
    const QImage stripBefore = paint(strip);
    paint(overview);
    paint(other);
    const MinMaxPyramid* shared = strip.GetAmplitudeLine()->GetKeptSummary();
    QVERIFY(shared);
    // The pointers are compared for identity: both views and the data set must refer to one
    // object, although the views differ in size.
    QCOMPARE(overview.GetAmplitudeLine()->GetKeptSummary(), shared);
    QCOMPARE(data.GetColumnSummary(0).get(), shared);
    QVERIFY(other.GetAmplitudeLine()->GetKeptSummary() != shared);
    QCOMPARE(data.GetColumnSummaryBuilds(), quint64(2)); // one per column, not per line
    // Painting again must give the same picture from the kept summary; the count of 2 below shows
    // that nothing was rebuilt.
    QCOMPARE(paint(strip), stripBefore);
    paint(overview);
    QCOMPARE(data.GetColumnSummaryBuilds(), quint64(2));

    // One value changed where the sine is near its top: both views of the
    // column draw it from one new summary, and the old one is freed.
    std::weak_ptr<const MinMaxPyramid> old = data.GetColumnSummary(0);
    const int row = 26180; // sin(row * 0.0003) is about 1
    // -1.0 still lies about within the range the sine already covers, so the value scale hardly
    // moves and the pictures differ by the changed row.
    data.GetItem(row)->SetValue(0, -1.0);
    const QImage stripAfter = paint(strip);
    paint(overview);
    QCOMPARE(data.GetColumnSummaryBuilds(), quint64(3));
    // Both views have to be painted before this point, because a line that still held the old
    // summary would keep it alive. From here on the pointer named shared is dangling.
    QVERIFY(old.expired());
    const MinMaxPyramid* rebuilt = strip.GetAmplitudeLine()->GetKeptSummary();
    QCOMPARE(overview.GetAmplitudeLine()->GetKeptSummary(), rebuilt);
    double lo = 0.0;
    double hi = 0.0;
    // The other rows of this window lie within 0.03 radians of the sine's peak and are close to 1,
    // so a minimum of -1.0 can only come from the changed row.
    QVERIFY(rebuilt->MinMax(data.GetColumnData(0), row - 100, row + 100, lo, hi));
    QCOMPARE(lo, -1.0);
    QVERIFY(stripAfter != stripBefore);
    // The column of the changed row now reaches down across the panel.
    const int x = int(std::floor(strip.GetTimeAxis()->GetStartPoint().x() + strip.GetTimeAxis()->IndexToPixel(row)));
    // Counts inked pixels over the 180 rows from y = 20 to 199. Before the change the line lies
    // near y = 9, above this band, and the count is 0. Afterwards the stroke runs from there down
    // to about y = 209 and fills all 180.
    auto inked = [x](const QImage& image) {
        int count = 0;
        for (int y = 20; y < 200; ++y)
            count += qGray(image.pixel(x, y)) < 250 ? 1 : 0;
        return count;
    };
    QCOMPARE(inked(stripBefore), 0);
    QCOMPARE(inked(stripAfter), 180);
}

KELVORA_TEST_MAIN(TestLinePlot)
#include "tst_lineplot.moc"
