/*
 * Checks how ColorMap turns a value into red, green and blue under schemes 0 to 3, and which
 * colours it keeps for missing values and for labels. Qt Test runs initTestCase first, so the
 * colour maps are initialised once, before any lookup. The slots with a _data partner run once per
 * row of its table; the others hold their cases inline. Scheme 0 is compared with exact colours,
 * while schemes 1 to 3 are checked through the picture column that a value falls on.
 */
#include "DataHandler/colormap.h"
#include "DataHandler/dataset.h"
#include "testsupport.h"
#include "testmain.h"

#include <QSet>
#include <QtTest>
#include <cmath>
#include <limits>

class TestColorMap : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { ColorMap::Initialise(); }
    void rainbow_data();
    void rainbow();
    void imageLookupsStayInsideThePicture_data();
    void imageLookupsStayInsideThePicture();
    void intervalRgbEnds();
    void unknownSchemeLeavesOutputs();
    void valueColor();
    void noValueIsNoColourOfAScheme();
    void schemeNames();
    void labelPalette();
};

void TestColorMap::rainbow_data()
{
    QTest::addColumn<float>("value");
    QTest::addColumn<float>("r");
    QTest::addColumn<float>("g");
    QTest::addColumn<float>("b");
    QTest::newRow("0 blue") << 0.0f << 0.0f << 0.0f << 1.0f;
    QTest::newRow("0.25 cyan") << 0.25f << 0.0f << 1.0f << 1.0f;
    QTest::newRow("0.5 green") << 0.5f << 0.0f << 1.0f << 0.0f;
    QTest::newRow("0.75 yellow") << 0.75f << 1.0f << 1.0f << 0.0f;
    QTest::newRow("1 red") << 1.0f << 1.0f << 0.0f << 0.0f;
    // Half-way between the blue at 0 and the cyan at 0.25: green is 0.125 / 0.25 = 0.5 and blue
    // stays full.
    QTest::newRow("0.125 between blue and cyan") << 0.125f << 0.0f << 0.5f << 1.0f;
    QTest::newRow("below 0 clamps") << -3.0f << 0.0f << 0.0f << 1.0f;
    QTest::newRow("above 1 clamps") << 7.0f << 1.0f << 0.0f << 0.0f;
    // No value: not the blue of the lowest value.
    QTest::newRow("NaN is no value") << std::numeric_limits<float>::quiet_NaN() << 200 / 255.0f << 200 / 255.0f
                                     << 200 / 255.0f;
}

void TestColorMap::rainbow()
{
    QFETCH(float, value);
    QFETCH(float, r);
    QFETCH(float, g);
    QFETCH(float, b);
    // No colour component can be -1, so an output that the lookup leaves unwritten fails the
    // comparison.
    float cr = -1, cg = -1, cb = -1;
    ColorMap::GetColor(value, &cr, &cg, &cb, 0);
    QCOMPARE(cr, r);
    QCOMPARE(cg, g);
    QCOMPARE(cb, b);
}

void TestColorMap::imageLookupsStayInsideThePicture_data()
{
    // The column is the value times 100, cut to a whole number and held within 0..99: 0.999 gives
    // 99, and 1.0 would give 100, one past the last column.
    QTest::addColumn<float>("value");
    QTest::addColumn<int>("column");
    QTest::newRow("0") << 0.0f << 0;
    QTest::newRow("0.5") << 0.5f << 50;
    QTest::newRow("0.999") << 0.999f << 99;
    QTest::newRow("1.0 reads the last column") << 1.0f << 99;
    // This value and the infinities do not fit an int, and C++ leaves such a conversion undefined,
    // so the limits have to apply to the float.
    QTest::newRow("far above") << 1e30f << 99;
    QTest::newRow("slightly negative") << -0.02f << 0;
    QTest::newRow("infinite") << std::numeric_limits<float>::infinity() << 99;
    QTest::newRow("minus infinite") << -std::numeric_limits<float>::infinity() << 0;
    QTest::newRow("NaN") << std::numeric_limits<float>::quiet_NaN() << 0;
}

void TestColorMap::imageLookupsStayInsideThePicture()
{
    QFETCH(float, value);
    QFETCH(int, column);
    QCOMPARE(ColorMap::ImageColumn(value), column);
    // The lookup itself gives the colour of that column for every image
    // scheme; NaN, no value, the colour of no value instead.
    const QColor none = ColorMap::NoValueColor();
    for (int scheme = 1; scheme <= 3; ++scheme) {
        float r, g, b, er, eg, eb;
        ColorMap::GetColor(value, &r, &g, &b, scheme);
        // The added 0.001 lands just inside the column, so float rounding cannot drop it into the
        // one before: column 99 gives 0.991, which is column 99 again.
        ColorMap::GetColor(column / 100.0f + 0.001f, &er, &eg, &eb, scheme);
        if (std::isnan(value)) {
            // Compared as 8-bit colours, which absorbs the float rounding of the components.
            QCOMPARE(QColor::fromRgbF(r, g, b).rgb(), none.rgb());
            // NaN maps to column 0, so this shows that its colour does not come from there.
            QVERIFY(QColor::fromRgbF(er, eg, eb).rgb() != none.rgb());
            continue;
        }
        QCOMPARE(r, er);
        QCOMPARE(g, eg);
        QCOMPARE(b, eb);
    }
}

void TestColorMap::intervalRgbEnds()
{
    float r, g, b;
    // Bounds instead of exact values: the ends of these schemes come close to the pure colours
    // without having to equal them.
    ColorMap::GetColor(1.0f, &r, &g, &b, 1);
    QVERIFY2(r > 0.9f && g < 0.1f && b < 0.05f, "1.0 is nearly red");
    ColorMap::GetColor(0.0f, &r, &g, &b, 1);
    QVERIFY2(b > 0.95f && r < 0.05f, "0 is blue");
    ColorMap::GetColor(0.0f, &r, &g, &b, 3); // "Yellow To Black" starts yellow
    QVERIFY(r > 0.95f && g > 0.95f && b < 0.05f);
    ColorMap::GetColor(1.0f, &r, &g, &b, 3); // ... and ends blue
    QVERIFY(b > 0.9f && r < 0.1f);
}

void TestColorMap::unknownSchemeLeavesOutputs()
{
    // Three different starting values, so that overwriting or swapping any output shows.
    float r = 0.25f, g = 0.5f, b = 0.75f;
    ColorMap::GetColor(0.3f, &r, &g, &b, 7);
    QCOMPARE(r, 0.25f);
    QCOMPARE(g, 0.5f);
    QCOMPARE(b, 0.75f);
}

void TestColorMap::valueColor()
{
    // The inner lists are rows, and GetValueColor takes the row before the column: (2, 1) is the 5
    // in "range". The test owns the data set and deletes it at the end.
    DataSet* data = TestSupport::MakeDataSet({"constant", "range", "negative"},
                                             {{5, 0, -4}, {5, 10, 2}, {5, 5, 4}});
    float r, g, b;
    ColorMap::GetValueColor(data, 1, 0, &r, &g, &b); // span 0 counts as 1: colour of 0
    QCOMPARE(r, 0.0f);
    QCOMPARE(b, 1.0f);
    ColorMap::GetValueColor(data, 2, 1, &r, &g, &b); // 5 of 0..10: green
    QCOMPARE(r, 0.0f);
    QCOMPARE(g, 1.0f);
    QCOMPARE(b, 0.0f);
    ColorMap::GetValueColor(data, 0, 2, &r, &g, &b); // |-4| over lo 0 .. hi 4: red
    QCOMPARE(r, 1.0f);
    QCOMPARE(g, 0.0f);
    delete data;
}

// A bin of nothing but missing samples must not read as any value: its
// colour lies well apart from every colour of every scheme and from white.
void TestColorMap::noValueIsNoColourOfAScheme()
{
    const QColor none = ColorMap::NoValueColor();
    // Sum of the three channel differences on the 0..255 scale.
    auto distance = [&none](float r, float g, float b) {
        return std::abs(none.red() - int(r * 255.0f)) + std::abs(none.green() - int(g * 255.0f))
               + std::abs(none.blue() - int(b * 255.0f));
    };
    for (int scheme = 0; scheme <= 3; ++scheme) {
        for (int step = 0; step <= 100; ++step) {
            float r, g, b;
            ColorMap::GetColor(step / 100.0f, &r, &g, &b, scheme);
            QVERIFY2(distance(r, g, b) > 90, qPrintable(QString("scheme %1 at %2").arg(scheme).arg(step)));
        }
    }
    // Against the grey of 200 per channel, white is 3 * 55 = 165 away.
    QVERIFY(distance(1.0f, 1.0f, 1.0f) > 90);
    QVERIFY(!ColorMap::NoValueName().isEmpty());
}

void TestColorMap::schemeNames()
{
    QCOMPARE(ColorMap::GetSchemeName(0), QString("Rainbow"));
    QCOMPARE(ColorMap::GetSchemeName(1), QString("Interval RGB"));
    QCOMPARE(ColorMap::GetSchemeName(2), QString("Blue To Yellow"));
    QCOMPARE(ColorMap::GetSchemeName(3), QString("Yellow To Black"));
    QCOMPARE(ColorMap::GetSchemeName(4), QString());
}

void TestColorMap::labelPalette()
{
    QCOMPARE(ColorMap::GetLabelColorCount(), 16);
    const QColor* colors = ColorMap::GetLabelColors();
    // A set drops duplicates, so a size of 16 means that no two labels share a colour.
    QSet<QRgb> seen;
    for (int i = 0; i < ColorMap::GetLabelColorCount(); ++i) {
        QVERIFY2(colors[i].isValid(), qPrintable(QString("entry %1").arg(i)));
        seen.insert(colors[i].rgb());
    }
    QCOMPARE(seen.size(), 16);
    // Wrapping the index by the count starts the palette over: 16 % 16 is entry 0.
    QCOMPARE(colors[16 % ColorMap::GetLabelColorCount()], QColor(Qt::red));
    QCOMPARE(colors[13], QColor(Qt::lightGray));
}

KELVORA_TEST_MAIN(TestColorMap)
#include "tst_colormap.moc"
