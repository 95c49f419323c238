#include "DataHandler/colormap.h"
#include "DataHandler/dataset.h"
#include "Visualizers/AttributePixelPlot/attributepixelplot.h"
#include "Visualizers/AttributePixelPlot/stackedattributepixelplot.h"
#include "testmain.h"
#include "testsupport.h"

#include <QImage>
#include <QPainter>
#include <QtTest>
#include <cmath>

namespace {

QRgb PixelRainbow(float value)
{
    float r = 0;
    float g = 0;
    float b = 0;
    ColorMap::GetRainbowColor(value, &r, &g, &b);
    return QColor::fromRgbF(double(r), double(g), double(b)).rgb();
}

QImage PixelPaint(const std::function<void(QPainter&)>& paint, int width = 255, int height = 40)
{
    QImage image(width, height, QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    paint(painter);
    return image;
}

// Rows 0..9 of "up" are 0, 1, ..., 9 (minimum 0, maximum 9); "flat" is 4.
std::unique_ptr<DataSet> PixelData()
{
    std::vector<double> up;
    for (int i = 0; i < 10; ++i)
        up.push_back(i);
    return TestSupport::MakeColumnDataSet({"up", "flat"}, {up, std::vector<double>(10, 4.0)});
}

} // namespace

class TestAttributePixelPlot : public QObject
{
    Q_OBJECT

private slots:
    void cellsAreBinMeans();
    void flatAttributePaintsTheColourOfZero();
    void binsWithoutRowsStayUnpainted();
    void stackShareTheHeight();
    void missingSamplesLeftOut_data();
    void missingSamplesLeftOut();
};

void TestAttributePixelPlot::cellsAreBinMeans()
{
    auto data = PixelData();
    AttributePixelPlot plot(0);
    plot.SetDataSet(data.get());
    plot.SetBinCount(5);
    plot.SetRange(0, 10);
    plot.SetSize(40, 255);
    const QImage image = PixelPaint([&](QPainter& p) { plot.Paint(p); });
    // Cell width (255 - 55) / 5 = 40, from x 40: bins of 2 rows, means 0.5,
    // 2.5, ..., 8.5 over the span 9.
    for (int b = 0; b < 5; ++b)
        QCOMPARE(image.pixel(40 + b * 40 + 20, 30), PixelRainbow(float(0.5 + 2 * b) / 9.0f));
    // The cells start 40 pixels from the left and end 15 short of the right.
    QCOMPARE(image.pixel(239, 30), PixelRainbow(8.5f / 9.0f));
    QCOMPARE(image.pixel(241, 30), qRgb(255, 255, 255));
    QVERIFY(image.pixel(39, 30) != PixelRainbow(0.5f / 9.0f));
    // Rows past the last full bin are not used: 3 bins of 3 rows over 0..9.
    plot.SetBinCount(3);
    const QImage three = PixelPaint([&](QPainter& p) { plot.Paint(p); });
    const int cell = (255 - 55) / 3;
    QCOMPARE(three.pixel(40 + 2 * cell + 10, 30), PixelRainbow(7.0f / 9.0f));
    // Without a data set nothing is painted.
    AttributePixelPlot empty(0);
    empty.SetSize(40, 255);
    QCOMPARE(PixelPaint([&](QPainter& p) { empty.Paint(p); }).pixel(60, 30), qRgb(255, 255, 255));
}

void TestAttributePixelPlot::flatAttributePaintsTheColourOfZero()
{
    auto data = PixelData();
    AttributePixelPlot plot(1);
    plot.SetDataSet(data.get());
    plot.SetBinCount(2);
    plot.SetRange(0, 10);
    plot.SetSize(20, 255);
    const QImage image = PixelPaint([&](QPainter& p) { plot.Paint(p); });
    QCOMPARE(image.pixel(60, 10), PixelRainbow(0.0f));
    QCOMPARE(image.pixel(200, 10), PixelRainbow(0.0f));
}

void TestAttributePixelPlot::binsWithoutRowsStayUnpainted()
{
    auto data = PixelData();
    AttributePixelPlot plot(0);
    plot.SetDataSet(data.get());
    plot.SetBinCount(20);
    plot.SetRange(2, 6);
    plot.SetSize(20, 255);
    const QImage image = PixelPaint([&](QPainter& p) { plot.Paint(p); });
    QCOMPARE(image.pixel(60, 10), qRgb(255, 255, 255));
    // A range beyond the data reads only the rows there are.
    plot.SetBinCount(1);
    plot.SetRange(8, 50);
    QCOMPARE(PixelPaint([&](QPainter& p) { plot.Paint(p); }).pixel(60, 10), PixelRainbow(8.5f / 9.0f));
    plot.SetBinCount(0); // taken as 1
    QCOMPARE(plot.GetBinCount(), 1);
}

void TestAttributePixelPlot::stackShareTheHeight()
{
    auto data = PixelData();
    StackedAttributePixelPlot stack;
    stack.SetDataSet(data.get());
    stack.SetRange(0, 4);
    stack.SetSize(40, 255);
    stack.AddAttribute(0);
    stack.AddAttribute(1);
    QCOMPARE(stack.GetPlots().size(), 2);
    // A new plot's bin count is lowered to the range length.
    QCOMPARE(stack.GetPlots()[0]->GetBinCount(), 4);
    QCOMPARE(stack.GetPlots()[1]->GetHeight(), 20.0f);
    QTransform after;
    const QImage image = PixelPaint([&](QPainter& p) {
        stack.Paint(p);
        after = p.transform();
    });
    QCOMPARE(after.dy(), 40.0);
    QCOMPARE(image.pixel(60, 10), PixelRainbow(0.0f));      // "up", bin 0: row 0
    QCOMPARE(image.pixel(200, 10), PixelRainbow(3.0f / 9)); // bin 3: row 3
    QCOMPARE(image.pixel(200, 30), PixelRainbow(0.0f));     // "flat"
    stack.RemoveAttribute(0);
    stack.RemoveAttribute(7);
    QCOMPARE(stack.GetPlots().size(), 1);
    QCOMPARE(stack.GetPlots()[0]->GetAttributeID(), 1);
}

// 20 rows of 0..19 in 5 cells of 4 rows: each cell is the mean of the
// values present, on the range of the values present; a cell of nothing but
// missing samples is in the colour of no value, never the lowest value's.
void TestAttributePixelPlot::missingSamplesLeftOut_data()
{
    QTest::addColumn<QList<int>>("missing");
    QTest::newRow("scattered") << QList<int>{1, 6, 13};
    QTest::newRow("in a run (a whole cell)") << QList<int>{8, 9, 10, 11};
    QTest::newRow("first") << QList<int>{0, 1, 2, 3};
    QTest::newRow("last") << QList<int>{16, 17, 18, 19};
    QList<int> all;
    for (int i = 0; i < 20; ++i)
        all << i;
    QTest::newRow("a whole column") << all;
}

void TestAttributePixelPlot::missingSamplesLeftOut()
{
    QFETCH(QList<int>, missing);
    std::vector<double> values;
    for (int i = 0; i < 20; ++i)
        values.push_back(missing.contains(i) ? std::nan("") : double(i));
    auto data = TestSupport::MakeColumnDataSet({"gaps"}, {values});
    AttributePixelPlot plot(0);
    plot.SetDataSet(data.get());
    plot.SetBinCount(5);
    plot.SetRange(0, 20);
    plot.SetSize(40, 255);
    const QImage image = PixelPaint([&](QPainter& p) { plot.Paint(p); });
    double lo = HUGE_VAL, hi = -HUGE_VAL;
    for (double v : values)
        if (!std::isnan(v)) {
            lo = std::min(lo, v);
            hi = std::max(hi, v);
        }
    for (int b = 0; b < 5; ++b) {
        double sum = 0.0;
        int present = 0;
        for (int r = 4 * b; r < 4 * b + 4; ++r)
            if (!std::isnan(values[size_t(r)])) {
                sum += values[size_t(r)];
                ++present;
            }
        const QRgb shown = image.pixel(40 + b * 40 + 20, 30);
        if (present == 0) {
            QCOMPARE(shown, ColorMap::NoValueColor().rgb());
            QVERIFY(shown != PixelRainbow(0.0f));
        } else {
            const double span = hi - lo == 0.0 ? 1.0 : hi - lo;
            QCOMPARE(shown, PixelRainbow(float((sum / present - lo) / span)));
        }
    }
}

#include "tst_attributepixelplot.moc"
KELVORA_TEST_MAIN(TestAttributePixelPlot)
