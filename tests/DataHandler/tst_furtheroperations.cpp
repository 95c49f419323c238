/*
 * Runs the derived-column operations of DataProcessor, the heading mathematics of HeadingProcessor
 * and the wizard's calibration in DRDataProcessor on small data sets whose results can be worked
 * out by hand. A typical test builds a DataSet from columns, hands its raw pointer to a processor,
 * runs one operation and reads the new columns back by name, so the data set has to stay alive
 * while the processor uses it. A missing sample is NaN, which equals nothing, not even itself, and
 * the helpers at the top compare and take extremes with that in mind. Operations that turn their
 * input down are expected to return false, give an error text and leave the column count as it
 * was. A slot ending in _data supplies the rows for the slot named without that ending.
 */
#include "Common/mathconstants.h"
#include "DataHandler/Processor/dataprocessor.h"
#include "DataHandler/Processor/headingprocessor.h"
#include "DataHandler/dataset.h"
#include "DataHandler/headyawcollection.h"
#include "DataHandler/missingsamples.h"
#include "DeadReckoningWizard/drdataprocessor.h"
#include "DeadReckoningWizard/drpathbuilder.h"
#include "FileHandler/datafilewriter.h"
#include "testmain.h"
#include "testsupport.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>
#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>

namespace {

using Columns = std::vector<std::vector<double>>;

// The order of the names fixes the attribute numbers the tests pass on: Data({"X", "Y"}, ...)
// gives X number 0 and Y number 1, and a derived column comes after them. The caller owns the set;
// processors get the bare pointer.
std::unique_ptr<DataSet> Data(const QStringList& names, Columns columns)
{
    return TestSupport::MakeColumnDataSet(names, std::move(columns));
}

// Gives a copy, so the values stay usable after later operations have added columns. A name that
// is not there gives an empty vector, which fails a comparison with expected values; tests that
// index the result first check that the operation succeeded.
std::vector<double> ColumnNamed(const DataSet& data, const QString& name)
{
    const int attribute = data.GetAttributeIndex(name);
    if (attribute < 0)
        return {};
    const double* v = data.GetColumnData(attribute);
    return std::vector<double>(v, v + data.GetColumnLength(attribute));
}

// The tolerance is absolute, not relative to the size of the values. With NaN on either side the
// comparison is false, so a missing value fails the check instead of slipping through.
bool Near(double a, double b, double tolerance = 1e-9)
{
    return std::fabs(a - b) <= tolerance;
}

double Radians(double degrees)
{
    return degrees * MathConstants::kPi / 180.0;
}

// Marks a missing sample in inputs and expected values. It has to be looked for with std::isnan,
// as kGap == kGap is false.
const double kGap = std::numeric_limits<double>::quiet_NaN();

// Equal where a value is expected, NaN where none is.
bool SameOrBothMissing(const std::vector<double>& a, const std::vector<double>& b)
{
    // The loop below indexes b by the length of a, so unequal lengths have to be turned down
    // first.
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        // A gap facing a value is a mismatch, two gaps match, and two values must be equal to the
        // last bit: {1, NaN} matches {1, NaN} but not {1, 0}. Expected values therefore have to be
        // computed with the same arithmetic as the code under test.
        if (std::isnan(a[i]) != std::isnan(b[i]) || (!std::isnan(a[i]) && a[i] != b[i]))
            return false;
    }
    return true;
}

// The calibrations that take extremes of the compass values.
enum Calibration { OneStretch, FlatAndSide, SoftIronOfStretch, WizardHardIron, WizardSoftIron };

// Middle of the extremes of the values present among rows [from, to) (of
// both stretches where two are given); NaN for none.
double MiddleOfPresent(const std::vector<double>& v, std::initializer_list<std::pair<int, int>> stretches)
{
    // Starting from the infinities lets the first value present set both ends. For -2, 1, 4 the
    // ends become -2 and 4 and the middle is 1.
    double low = std::numeric_limits<double>::infinity(), high = -low;
    // Both stretches feed the same pair of extremes, so the result is the middle of the joint
    // range. For {0, -4} and {8, 1} that is (-4 + 8) / 2 = 2, not the mean of the two separate
    // middles, -2 and 4.5.
    for (const auto& stretch : stretches)
        for (int i = stretch.first; i < stretch.second; ++i)
            if (!std::isnan(v[size_t(i)])) {
                low = std::min(low, v[size_t(i)]);
                high = std::max(high, v[size_t(i)]);
            }
    // Where no value was present, low is still plus infinity and high minus infinity, so the test
    // fails and NaN comes back instead of an undefined middle.
    return low <= high ? (low + high) / 2 : kGap;
}

// Works on its own copy, so the caller's column stays as the reference. NaN less an offset is
// still NaN, which keeps gaps on their rows.
std::vector<double> Less(std::vector<double> v, double offset)
{
    for (double& value : v)
        value -= offset;
    return v;
}

} // namespace

// Qt Test calls the private slots in the order they are declared, and runs a slot that has a _data
// partner once for each row the partner adds. The slots share no members; what one leaves behind
// is only files in the temporary folder.
class TestFurtherOperations : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test runs this before each test function, so relative file names resolve in the temporary
    // folder and not in the folder the program was started from.
    void init() { QDir::setCurrent(QDir::tempPath()); }
    void threshold();
    void energy_data();
    void energy();
    void energyMatchesTheDirectSum();
    void constantValueOnEveryRow();
    void hardIronOverOneStretch();
    void hardIronOverFlatAndSide();
    void hardIronByOffsets();
    void softIronTurnsAnEllipseIntoACircle();
    void rotate();
    void headingFromTheCompass();
    void headingLevelsTheTilt_data();
    void headingLevelsTheTilt();
    void rowHeading_data();
    void rowHeading();
    void rowHeadingRefusals();
    void radiansToDegrees();
    void positionGetters();
    void vectorMatrixHelpers();
    void gpsImport();
    void gpsImportKeepsEachFixOnItsRow_data();
    void gpsImportKeepsEachFixOnItsRow();
    void speedCoefficients();
    void speedCoefficientsFromTheFixesPresent();
    void deadReckonedColumns();
    void deadReckoningWithTheFirstColumnAsCorrectedSpeed();
    void gpsImportLeavesRowsWithoutAFixMissing();
    void gpsImportReadsTheFileAsTheImportPagesDo_data();
    void gpsImportReadsTheFileAsTheImportPagesDo();
    void kmlRefusalIsNoWriteError_data();
    void kmlRefusalIsNoWriteError();
    void kmlExport();
    void refusals_data();
    void refusals();
    void calibrationOfTheValuesPresent_data();
    void calibrationOfTheValuesPresent();
};

// The value equal to the limit counts as over it: with limit 1.0, the row holding 1.0 gets 1 and
// only 0.5 gets -1.
void TestFurtherOperations::threshold()
{
    auto data = Data({"v"}, {{0.5, 1.0, 2.0, std::nan("")}});
    DataProcessor processor;
    processor.SetDataSet(data.get());
    QVERIFY(processor.DeriveThreshold("over", 0, 1.0));
    // A missing sample is neither below nor above: no value.
    QVERIFY(SameOrBothMissing(ColumnNamed(*data, "over"), {-1, 1, 1, kGap}));
    // One operation reports one new attribute. Its number is 1 because the source column already
    // holds number 0.
    QCOMPARE(processor.GetNewAttributes().size(), 1);
    QCOMPARE(processor.GetNewAttributes().first().attributeIndex, 1);
    // The maximum is asked of a column with a NaN in its last row, so the gap must not spoil the
    // extremes.
    QCOMPARE(data->GetMaxValue(1), 1.0f);
}

// The expected values follow one rule: with h = window / 2 in whole numbers, row c gets the sum of
// the squares of rows c - h up to but not including c + h, cut off at the ends of the data.
void TestFurtherOperations::energy_data()
{
    QTest::addColumn<std::vector<double>>("values");
    QTest::addColumn<int>("window");
    QTest::addColumn<std::vector<double>>("expected");
    // Here h = 2. Row 0 sums rows 0 and 1, 1 + 4 = 5; rows 1 and 2 both reach all three samples, 1
    // + 4 + 9 = 14.
    QTest::newRow("window 4 on 1 2 3") << std::vector<double>{1, 2, 3} << 4 << std::vector<double>{5, 14, 14};
    // 1 / 2 is 0 in whole numbers, so the range from c to c is empty and the sum is 0. This is a
    // valid window, unlike window 0, which is refused.
    QTest::newRow("window 1 sums nothing") << std::vector<double>{1, 2, 3} << 1 << std::vector<double>{0, 0, 0};
    // h = 1: row c sums rows c - 1 and c.
    QTest::newRow("window 2") << std::vector<double>{1, 2, 3, 4} << 2 << std::vector<double>{1, 5, 13, 25};
    // 3 / 2 is also 1, so an odd window gives the same sums as the even one below it.
    QTest::newRow("window 3 is window 2") << std::vector<double>{1, 2, 3, 4} << 3 << std::vector<double>{1, 5, 13, 25};
    // With h = 5 the range runs past both ends on each row and is cut to the two samples, 1 + 4 =
    // 5.
    QTest::newRow("window longer than the data") << std::vector<double>{1, 2} << 10 << std::vector<double>{5, 5};
}

void TestFurtherOperations::energy()
{
    QFETCH(std::vector<double>, values);
    QFETCH(int, window);
    QFETCH(std::vector<double>, expected);
    auto data = Data({"v"}, {values});
    DataProcessor processor;
    processor.SetDataSet(data.get());
    QVERIFY(processor.DeriveEnergy("e", 0, window));
    // The squares and sums are small whole numbers, which a double holds exactly, so no tolerance
    // is needed.
    QCOMPARE(ColumnNamed(*data, "e"), expected);
}

// Checks the operation against the plain definition, summed afresh for each row. The samples are
// whole numbers from -11 to 11, repeating every 23 rows (-11, -4, 3, ...), so a sum kept up by
// adding and subtracting squares picks up no rounding error and must agree exactly.
void TestFurtherOperations::energyMatchesTheDirectSum()
{
    std::vector<double> values(1000);
    for (size_t i = 0; i < values.size(); ++i)
        values[i] = double(int(i * 7919 % 23) - 11);
    // The windows are even and odd, short and long; 99 gives h = 49, so many rows near both ends
    // have a cut-off range.
    for (int window : {2, 5, 32, 99}) {
        auto data = Data({"v"}, {values});
        DataProcessor processor;
        processor.SetDataSet(data.get());
        QVERIFY(processor.DeriveEnergy("e", 0, window));
        const std::vector<double> energy = ColumnNamed(*data, "e");
        const int h = window / 2;
        // The range leaves out its upper end. With window 5, h is 2: row 0 sums rows 0 and 1, row
        // 500 sums 498 to 501, and row 999 sums 997 to 999.
        for (int c = 0; c < int(values.size()); ++c) {
            double sum = 0;
            for (int j = std::max(0, c - h); j < std::min(c + h, int(values.size())); ++j)
                sum += values[size_t(j)] * values[size_t(j)];
            QCOMPARE(energy[size_t(c)], sum);
        }
    }
}

// The source values play no part; they only settle that the new column has three rows.
void TestFurtherOperations::constantValueOnEveryRow()
{
    auto data = Data({"v"}, {{4, 5, 6}});
    DataProcessor processor;
    processor.SetDataSet(data.get());
    QVERIFY(processor.DeriveConstantValue("seven", 7.0));
    QCOMPARE(ColumnNamed(*data, "seven"), std::vector<double>({7, 7, 7}));
}

// The offset of an axis is the middle of its extremes within the stretch, but it is subtracted on
// every row of the column, inside the stretch or not. For X that is (-2 + 4) / 2 = 1, so row 0
// goes from 100 to 99.
void TestFurtherOperations::hardIronOverOneStretch()
{
    // X runs from -2 to 4 within rows 1 .. 3; row 0 and 4 lie outside.
    auto data = Data({"X", "Y", "Z"}, {{100, -2, 1, 4, -50}, {0, 1, 3, 2, 9}, {5, 5, 5, 5, 5}});
    DataProcessor processor;
    processor.SetDataSet(data.get());
    // The last two arguments are the first row and the row after the last. If row 4 were read too,
    // X would run from -50 to 4 and its offset would be -23 instead of 1.
    QVERIFY(processor.DeriveCompassCorrection(0, 1, 2, 1, 4));
    QCOMPARE(ColumnNamed(*data, "CompX_Cor"), std::vector<double>({99, -3, 0, 3, -51}));
    QCOMPARE(ColumnNamed(*data, "CompY_Cor"), std::vector<double>({-2, -1, 1, 0, 7}));
    QCOMPARE(ColumnNamed(*data, "CompZ_Cor"), std::vector<double>({0, 0, 0, 0, 0}));
}

// Each axis takes its extremes from different rows: X from the flat ones, Z from the side ones, Y
// from both together.
void TestFurtherOperations::hardIronOverFlatAndSide()
{
    // Flat rows 0 .. 1, side rows 2 .. 3. X over flat: -1 .. 3 (offset 1);
    // Y over both: -4 .. 8 (offset 2); Z over side: 10 .. 20 (offset 15).
    auto data = Data({"X", "Y", "Z"}, {{-1, 3, 50, 60}, {0, -4, 8, 1}, {0, 100, 10, 20}});
    DataProcessor processor;
    processor.SetDataSet(data.get());
    // The large values in the other rows show which rows are read: X = 60 is a side row and Z =
    // 100 a flat row, so neither may move the offset. Both are still corrected, to 59 and 85.
    QVERIFY(processor.DeriveCompassCorrection3D(0, 1, 2, 0, 2, 2, 4));
    QCOMPARE(ColumnNamed(*data, "CompX_Cor"), std::vector<double>({-2, 2, 49, 59}));
    QCOMPARE(ColumnNamed(*data, "CompY_Cor"), std::vector<double>({-2, -6, 6, -1}));
    QCOMPARE(ColumnNamed(*data, "CompZ_Cor"), std::vector<double>({-15, 85, -5, 5}));
}

// The given offsets are subtracted, not added, so the offset -1 raises Y from 3 to 4. The numbers
// are exact in binary, which allows the plain comparison.
void TestFurtherOperations::hardIronByOffsets()
{
    auto data = Data({"X", "Y", "Z"}, {{1, 2}, {3, 4}, {5, 6}});
    DataProcessor processor;
    processor.SetDataSet(data.get());
    QVERIFY(processor.DeriveCompassOffset(0, 1, 2, 1.0, -1.0, 0.5));
    QCOMPARE(ColumnNamed(*data, "CompX_Cor"), std::vector<double>({0, 1}));
    QCOMPARE(ColumnNamed(*data, "CompY_Cor"), std::vector<double>({4, 5}));
    QCOMPARE(ColumnNamed(*data, "CompZ_Cor"), std::vector<double>({4.5, 5.5}));
}

// The correction shrinks the data along the direction of the largest magnitude by smallest /
// largest. Here that is 20 / 40 = 0.5, so the long axis comes down to 20 and the ellipse becomes a
// circle of radius 20.
void TestFurtherOperations::softIronTurnsAnEllipseIntoACircle()
{
    // An ellipse with axes 40 and 20 (magnitudes far above 10), its major
    // axis turned by 30 degrees.
    std::vector<double> x, y;
    const double turn = Radians(30);
    for (int k = 0; k < 36; ++k) {
        // Steps of 10 degrees hit both axes: k = 0 gives magnitude 40 and k = 9 gives 20. If the
        // samples missed the axes, the extremes found would not be the true ones and the result
        // would not be a circle.
        const double a = Radians(k * 10);
        const double ex = 40 * std::cos(a), ey = 20 * std::sin(a);
        // Turns the point by 30 degrees after the ellipse was laid along the axes, so the
        // correction has to find the long direction itself.
        x.push_back(ex * std::cos(turn) - ey * std::sin(turn));
        y.push_back(ex * std::sin(turn) + ey * std::cos(turn));
    }
    auto data = Data({"X", "Y"}, {x, y});
    DataProcessor processor;
    processor.SetDataSet(data.get());
    QVERIFY(processor.DeriveCompassSoftIron(0, 1, 0, 36));
    // The new columns carry a different ending from those of the hard-iron correction, so both can
    // stand in one data set.
    const std::vector<double> cx = ColumnNamed(*data, "CompX_Cor_Soft_Iron");
    const std::vector<double> cy = ColumnNamed(*data, "CompY_Cor_Soft_Iron");
    QCOMPARE(cx.size(), size_t(36));
    for (size_t k = 0; k < cx.size(); ++k)
        QVERIFY2(Near(std::hypot(cx[k], cy[k]), 20.0, 1e-9), qPrintable(QString::number(std::hypot(cx[k], cy[k]))));
    // The minor axis stays where it is.
    QVERIFY(Near(cx[9], x[9], 1e-9) && Near(cy[9], y[9], 1e-9));
}

// Each row turns about one axis alone, so its result can be read off without regard to the order
// of the two turns.
void TestFurtherOperations::rotate()
{
    auto data = Data({"X", "Y", "Z", "P", "R"}, {{0, 1, 0}, {1, 0, 0}, {0, 0, 1}, {90, 0, 0}, {0, 90, 90}});
    DataProcessor processor;
    processor.SetDataSet(data.get());
    // The arguments are the numbers of the three vector columns, then pitch and roll in degrees.
    // The checks below allow 1e-6 because the cosine of 90 degrees does not come out as exactly 0
    // in floating point.
    QVERIFY(processor.DeriveRotate(0, 1, 2, 3, 4));
    const std::vector<double> rx = ColumnNamed(*data, "X_Rotated");
    const std::vector<double> ry = ColumnNamed(*data, "Y_Rotated");
    const std::vector<double> rz = ColumnNamed(*data, "Z_Rotated");
    // Pitch 90 about x: (0, 1, 0) -> (0, 0, 1).
    QVERIFY(Near(rx[0], 0, 1e-6) && Near(ry[0], 0, 1e-6) && Near(rz[0], 1, 1e-6));
    // Roll 90 about y: (1, 0, 0) -> (0, 0, -1) and (0, 0, 1) -> (1, 0, 0).
    QVERIFY(Near(rx[1], 0, 1e-6) && Near(ry[1], 0, 1e-6) && Near(rz[1], -1, 1e-6));
    QVERIFY(Near(rx[2], 1, 1e-6) && Near(ry[2], 0, 1e-6) && Near(rz[2], 0, 1e-6));
}

// The plain heading is atan2(Y, -X) in degrees, so it runs from -180 to 180 and west is -90, not
// 270.
void TestFurtherOperations::headingFromTheCompass()
{
    auto data = Data({"X", "Y", "Z"}, {{-1, 0, 1, 0, -1}, {0, 1, 0, -1, 1}, {0, 0, 0, 0, 0}});
    DataProcessor processor;
    processor.SetDataSet(data.get());
    // With the flag false the heading is taken without levelling, so the pitch and roll columns,
    // both given as 0 here, have no part in the expected values. X = -1, Y = 1 gives atan2(1, 1) =
    // 45.
    QVERIFY(processor.DeriveHeading("heading", 0, 0, 0, 1, 2, false, 0, 0));
    QCOMPARE(ColumnNamed(*data, "heading"), std::vector<double>({0, 90, 180, -90, double(float(45.0))}));
}

// The rows name the true heading in the level frame and the attitude of the tag; the test works
// out what a tag held that way would measure. The tilts go from none through one axis to both.
void TestFurtherOperations::headingLevelsTheTilt_data()
{
    QTest::addColumn<double>("heading");
    QTest::addColumn<double>("pitch");
    QTest::addColumn<double>("roll");
    QTest::addColumn<int>("declination");
    QTest::addColumn<int>("inclination");
    QTest::newRow("level") << 30.0 << 0.0 << 0.0 << 0 << 0;
    QTest::newRow("pitch only") << 30.0 << 25.0 << 0.0 << 0 << 0;
    QTest::newRow("roll only") << -70.0 << 0.0 << 20.0 << 0 << 0;
    QTest::newRow("pitch and roll") << 120.0 << -15.0 << 35.0 << 0 << 0;
    // Declination is added to the finished heading, so this row expects 10 + 5 = 15.
    QTest::newRow("declination added") << 10.0 << 10.0 << 10.0 << 5 << 0;
    // The inclination cancels the pitch, 20 - 20 = 0, so the data are those of a level tag
    // although the pitch column holds 20.
    QTest::newRow("inclination taken off the pitch") << 45.0 << 20.0 << 0.0 << 0 << 20;
}

// Goes backwards from a known heading to the tilted measurement, then lets the code level it
// again. Any sign or order mistake in the levelling shows as a wrong heading, as the dip of the
// field leaks into x and y.
void TestFurtherOperations::headingLevelsTheTilt()
{
    QFETCH(double, heading);
    QFETCH(double, pitch);
    QFETCH(double, roll);
    QFETCH(int, declination);
    QFETCH(int, inclination);
    // The field in the level frame has heading h (atan2(y, -x) = h) and dips
    // down. The tag's gravity direction is g = (sin r, sin p', gz) with p' =
    // pitch - inclination; the measured vector is the level one expressed
    // in the tag's frame, whose z axis lies along g. The tag frame is made
    // of Ry(r) Rx(-p'') with tan p'' = g_y / g_z, the inverse of the
    // levelling.
    const double h = Radians(heading);
    // atan2(sin h, cos h) gives back h. The third value does not enter the level heading, but once
    // the tag is tilted part of it turns up in the other two: at 30 degrees the vector is (-0.866,
    // 0.5, -0.6).
    const double level[3] = {-std::cos(h), std::sin(h), -0.6};
    const double p = Radians(pitch - inclination);
    const double r = Radians(roll);
    // The gravity direction has length 1, so its third part follows from the other two. For pitch
    // -15 and roll 35 it is sqrt(0.933 - 0.329) = 0.777. The lower limit of 0 keeps the root
    // defined where the two angles leave nothing over.
    const double gz = std::sqrt(std::max(0.0, std::cos(p) * std::cos(p) - std::sin(r) * std::sin(r)));
    // This length equals |cos r|, so it would be 0 at a roll of 90 degrees; the rows stay well
    // below that. For pitch -15 and roll 35, sp is -0.259 / 0.819 = -0.316 and cp is 0.949, the
    // sine and cosine of the angle actually turned about x.
    const double norm = std::sqrt(std::sin(p) * std::sin(p) + gz * gz);
    const double sp = std::sin(p) / norm, cp = gz / norm;
    const double sr = std::sin(r), cr = std::cos(r);
    // Undo Ry(-r): turn by +r about y; then undo Rx(p''): turn by -p'' about x.
    const double x1 = cr * level[0] + sr * level[2];
    const double z1 = -sr * level[0] + cr * level[2];
    const double y1 = level[1];
    const double mx = x1;
    const double my = cp * y1 + sp * z1;
    const double mz = -sp * y1 + cp * z1;

    auto data = Data({"X", "Y", "Z", "Pitch", "Roll"}, {{mx}, {my}, {mz}, {pitch}, {roll}});
    int compass[3] = {0, 1, 2};
    // The function hands back a bare array that the caller must free with delete[], which the
    // array form of unique_ptr does. It holds one heading per row, here just one.
    std::unique_ptr<double[]> headings(
        HeadingProcessor::GetHeadingsOrientationCorrected(data.get(), compass, 3, 4, declination, inclination));
    QVERIFY(headings);
    QVERIFY2(Near(headings[0], heading + declination, 1e-4), qPrintable(QString::number(headings[0], 'g', 10)));

    DataProcessor processor;
    processor.SetDataSet(data.get());
    QVERIFY(processor.DeriveHeading("h", 3, 4, 0, 1, 2, true, declination, inclination));
    // The column operation must give the very number the direct call gave, so its arguments have
    // to reach the same calculation: pitch and roll first here, then the compass columns.
    QCOMPARE(ColumnNamed(*data, "h").front(), headings[0]);

    // Column 9 does not exist among the five. A wrong column or no data set gives a null pointer,
    // so there is no array to free in the two checks below.
    int bad[3] = {0, 1, 9};
    QVERIFY(!HeadingProcessor::GetHeadingsOrientationCorrected(data.get(), bad, 3, 4, 0, 0));
    QVERIFY(!HeadingProcessor::GetHeadingsOrientationCorrected(nullptr, compass, 3, 4, 0, 0));
}

void TestFurtherOperations::rowHeading_data()
{
    QTest::addColumn<double>("x");
    QTest::addColumn<double>("y");
    QTest::addColumn<double>("heading");
    // atan2(Y, -X): -X points north (0), +Y east (90).
    QTest::newRow("north") << -1.0 << 0.0 << 0.0;
    QTest::newRow("east") << 0.0 << 2.0 << 90.0;
    QTest::newRow("west") << 0.0 << -2.0 << -90.0;
    // With y = +0.0 the angle is atan2(0, -3) = +180; south is expected with the positive sign.
    QTest::newRow("south") << 3.0 << 0.0 << 180.0;
    QTest::newRow("north-east") << -1.0 << 1.0 << 45.0;
    QTest::newRow("south-west") << 1.0 << -1.0 << -135.0;
}

void TestFurtherOperations::rowHeading()
{
    QFETCH(double, x);
    QFETCH(double, y);
    QFETCH(double, heading);
    // The row of interest is row 1; rows 0 and 2 point elsewhere.
    auto data = Data({"t", "X", "Y", "Z"}, {{0, 1, 2}, {5.0, x, -7.0}, {1.0, y, 3.0}, {9.0, 4.0, 9.0}});
    // The leading "t" column shifts the compass to numbers 1 to 3, so the function has to use the
    // numbers given and cannot rely on the first three columns.
    const int compass[3] = {1, 2, 3};
    QVERIFY(Near(HeadingProcessor::GetRowHeading(data.get(), 1, compass), heading, 1e-12));
    // Z does not enter the heading.
    auto tilted = Data({"t", "X", "Y", "Z"}, {{0, 1, 2}, {5.0, x, -7.0}, {1.0, y, 3.0}, {9.0, -50.0, 9.0}});
    QVERIFY(Near(HeadingProcessor::GetRowHeading(tilted.get(), 1, compass), heading, 1e-12));
}

// Failure is told by NaN and not by 0, since 0 is a real heading, north. Covered are no data set,
// a row outside the data, a column outside it and no column list.
void TestFurtherOperations::rowHeadingRefusals()
{
    auto data = Data({"X", "Y", "Z"}, {{1.0, 2.0}, {1.0, 2.0}, {0.0, 0.0}});
    const int compass[3] = {0, 1, 2};
    const int outside[3] = {0, 5, 2};
    QVERIFY(std::isnan(HeadingProcessor::GetRowHeading(nullptr, 0, compass)));
    // The set has two rows, so row 2 is the first one past the end.
    QVERIFY(std::isnan(HeadingProcessor::GetRowHeading(data.get(), 2, compass)));
    QVERIFY(std::isnan(HeadingProcessor::GetRowHeading(data.get(), -1, compass)));
    QVERIFY(std::isnan(HeadingProcessor::GetRowHeading(data.get(), 0, outside)));
    QVERIFY(std::isnan(HeadingProcessor::GetRowHeading(data.get(), 0, nullptr)));
    // The same set and columns give a value when the row is valid: X = 2, Y = 2 is atan2(2, -2) =
    // 135.
    QVERIFY(Near(HeadingProcessor::GetRowHeading(data.get(), 1, compass), 180.0 - 45.0, 1e-12));
}

// The sign is kept and nothing is wrapped to 0 .. 360: minus half pi stays -90.
void TestFurtherOperations::radiansToDegrees()
{
    QCOMPARE(HeadingProcessor::RadiansToDegrees(0.0), 0.0);
    QCOMPARE(HeadingProcessor::RadiansToDegrees(MathConstants::kPi), 180.0);
    QCOMPARE(HeadingProcessor::RadiansToDegrees(-MathConstants::kPi / 2.0), -90.0);
    QVERIFY(Near(HeadingProcessor::RadiansToDegrees(1.0), 57.29577951308232, 1e-12));
}

void TestFurtherOperations::positionGetters()
{
    // Latitude comes first, then longitude, both in degrees, with south negative. The radian
    // getters convert and the plain getters give back the input.
    const LatLongPosition position(-45.0, 170.0);
    QCOMPARE(position.GetLatitude(), -45.0);
    QCOMPARE(position.GetLongitude(), 170.0);
    QVERIFY(Near(position.GetLatitudeRadians(), -MathConstants::kPi / 4.0, 1e-15));
    QVERIFY(Near(position.GetLongitudeRadians(), 170.0 / 180.0 * MathConstants::kPi, 1e-15));
    // Round trip through the degree conversion.
    QVERIFY(Near(HeadingProcessor::RadiansToDegrees(position.GetLongitudeRadians()), 170.0, 1e-12));
}

void TestFurtherOperations::vectorMatrixHelpers()
{
    // Row by row: v M takes the rows of M weighted by v.
    const double m[9] = {1, 2, 3, 4, 5, 6, 7, 8, 10};
    const double v[3] = {1, -1, 2};
    double out[3] = {0, 0, 0};
    HeadingProcessor::MultiplyVectorMatrix(v, m, out);
    // The matrix is stored row by row, so out[0] uses entries 0, 3 and 6: 1 * 1 - 1 * 4 + 2 * 7 =
    // 11. Multiplying the other way round, matrix times vector, would give 1 - 2 + 6 = 5.
    QCOMPARE(out[0], 1.0 - 4.0 + 14.0);
    QCOMPARE(out[1], 2.0 - 5.0 + 16.0);
    QCOMPARE(out[2], 3.0 - 6.0 + 20.0);

    // Filled with 7 beforehand, so the check shows that the helper writes all three entries, the
    // zeros included.
    double unit[3] = {7, 7, 7};
    HeadingProcessor::SetUnitX(unit);
    QCOMPARE(std::vector<double>(unit, unit + 3), (std::vector<double>{1, 0, 0}));
    // The unit x vector picks the first row.
    HeadingProcessor::MultiplyVectorMatrix(unit, m, out);
    QCOMPARE(std::vector<double>(out, out + 3), (std::vector<double>{1, 2, 3}));

    double identity[9];
    // The array starts out full of 5 for the same reason: entries off the diagonal must be set to
    // 0, not assumed to be 0.
    std::fill(identity, identity + 9, 5.0);
    HeadingProcessor::SetIdentity(identity);
    QCOMPARE(std::vector<double>(identity, identity + 9), (std::vector<double>{1, 0, 0, 0, 1, 0, 0, 0, 1}));
    HeadingProcessor::MultiplyVectorMatrix(v, identity, out);
    QCOMPARE(std::vector<double>(out, out + 3), (std::vector<double>{1, -1, 2}));

    // The source comes first and the target second in both copy helpers; the target must have room
    // for 3 or 9 values.
    double copy[3] = {0, 0, 0};
    HeadingProcessor::CopyVector(v, copy);
    QCOMPARE(std::vector<double>(copy, copy + 3), (std::vector<double>{1, -1, 2}));
    double matrixCopy[9] = {};
    HeadingProcessor::CopyMatrix(m, matrixCopy);
    QCOMPARE(std::vector<double>(matrixCopy, matrixCopy + 9), (std::vector<double>{1, 2, 3, 4, 5, 6, 7, 8, 10}));
}

// Fix k of the file goes to row start + k * rate, and the rows between get no value. A file longer
// than the data is not an error; the fixes past the last row are dropped.
void TestFurtherOperations::gpsImport()
{
    QByteArray file("time,lat,long\n");
    // Line k holds latitude 50 + k and longitude -k, so a value found on a row tells which line it
    // came from. The first fix, 50 and 0, is valid although its longitude is 0.
    for (int k = 0; k < 30; ++k)
        file += "12:" + QByteArray::number(k) + "," + QByteArray::number(50 + k) + "," + QByteArray::number(-k) + "\n";
    const QString path = TestSupport::WriteFile("fixes.csv", file);
    auto data = Data({"v"}, {std::vector<double>(1000, 1.0)});
    DataProcessor processor;
    processor.SetDataSet(data.get());
    // Start 10 and rate 40: fix 24 goes to row 970, while fix 25 would go to row 1010, past the
    // 1000 rows. So 25 of the 30 fixes are placed, which the count below confirms.
    QVERIFY(processor.DeriveGPSImport(path, 10, 40));
    const std::vector<double> lat = ColumnNamed(*data, "gps_lat");
    const std::vector<double> lon = ColumnNamed(*data, "gps_long");
    int fixes = 0;
    for (int row = 0; row < 1000; ++row) {
        if (row >= 10 && (row - 10) % 40 == 0) {
            const int k = (row - 10) / 40;
            QCOMPARE(lat[size_t(row)], 50.0 + k);
            QCOMPARE(lon[size_t(row)], double(-k));
            ++fixes;
        } else {
            QVERIFY(std::isnan(lat[size_t(row)]));
            QVERIFY(std::isnan(lon[size_t(row)]));
        }
    }
    QCOMPARE(fixes, 25);

    QVERIFY(!processor.DeriveGPSImport(QDir::temp().filePath("no-such-file.csv"), 0, 1));
    QVERIFY(processor.GetErrorText().startsWith("Error reading file: "));
    // The three columns are the source and the two of the first import; the failed one added none.
    QCOMPARE(data->GetAttributeCount(), 3);
}

void TestFurtherOperations::gpsImportKeepsEachFixOnItsRow_data()
{
    const double no = std::numeric_limits<double>::quiet_NaN();
    QTest::addColumn<QStringList>("lines");
    // Per line: its fix, or NaN where the line holds none.
    QTest::addColumn<QVector<QPointF>>("fixes");
    const QStringList plain = {"12:00,51.5,-3.9", "12:01,51.6,-3.8", "12:02,51.7,-3.7", "12:03,51.8,-3.6"};
    const QVector<QPointF> all = {{51.5, -3.9}, {51.6, -3.8}, {51.7, -3.7}, {51.8, -3.6}};
    // Ways a line may fail to hold a fix. Half a fix counts as none, since a position needs both
    // coordinates, and 0,0 counts as none too.
    const struct
    {
        const char* name;
        const char* line;
    } gaps[] = {{"empty", "12:01,,"},
                {"NA", "12:01,NA,NA"},
                {"nan", "12:01,nan,nan"},
                {"0,0", "12:01,0,0"},
                {"a time only", "12:01"},
                {"half a fix", "12:01,51.6,"},
                {"one coordinate NA", "12:01,NA,-3.8"}};
    // The bad line replaces the second of four, so the two good lines after it show whether a
    // later fix slips up a row.
    for (const auto& gap : gaps) {
        QStringList lines = plain;
        lines[1] = QString::fromLatin1(gap.line);
        QVector<QPointF> fixes = all;
        // Both coordinates are expected missing even where the line holds one of them, as in
        // "12:01,51.6,".
        fixes[1] = QPointF(no, no);
        QTest::addRow("%s", gap.name) << lines << fixes;
    }
    // A first line without a fix must not move the start: the fix of the second line still belongs
    // on row 2 + 3 = 5. This row also gives two lines without a fix, which brings up the plural
    // wording.
    QTest::newRow("first and last without a fix")
        << QStringList{"12:00,NA,NA", "12:01,51.6,-3.8", "12:02,51.7,-3.7", "12:03"}
        << QVector<QPointF>{{no, no}, {51.6, -3.8}, {51.7, -3.7}, {no, no}};
}

// Line k of the file goes to row 2 + 3k: a line without a fix keeps its row
// without one (a missing sample), and every fix after it lands on its own
// row.
void TestFurtherOperations::gpsImportKeepsEachFixOnItsRow()
{
    QFETCH(QStringList, lines);
    QFETCH(QVector<QPointF>, fixes);
    const QString path = TestSupport::WriteFile("gapfixes.csv", ("time,lat,long\n" + lines.join('\n') + "\n").toUtf8());
    auto data = Data({"v"}, {std::vector<double>(20, 1.0)});
    DataProcessor processor;
    processor.SetDataSet(data.get());
    QVERIFY(processor.DeriveGPSImport(path, 2, 3));
    const std::vector<double> lat = ColumnNamed(*data, "gps_lat");
    const std::vector<double> lon = ColumnNamed(*data, "gps_long");
    int placed = 0;
    for (int row = 0; row < 20; ++row) {
        const int k = (row - 2) / 3;
        // A row expects a fix if it lies on the grid of rows 2, 5, 8, 11 and its line holds one.
        // Grid rows 14 and 17 give k = 4 and 5, past the four lines, so the size has to be checked
        // before fixes[k] is read.
        const bool fixRow = row >= 2 && (row - 2) % 3 == 0 && k < fixes.size() && !std::isnan(fixes[k].x());
        const double no = std::numeric_limits<double>::quiet_NaN();
        QCOMPARE(lat[size_t(row)], fixRow ? fixes[k].x() : no);
        QCOMPARE(lon[size_t(row)], fixRow ? fixes[k].y() : no);
        // Checks the absence by itself, so the result does not hang on how the comparisons above
        // treat two NaN values.
        QCOMPARE(std::isnan(lat[size_t(row)]), !fixRow);
        placed += fixRow ? 1 : 0;
    }
    // All four lines fit into the 20 rows, so a line that was not placed is one without a fix. The
    // names line is not among these; the message reports it separately.
    const int noFix = fixes.size() - placed;
    const QString without = noFix == 1 ? QStringLiteral("1 line without a fix left its row without one")
                                       : QStringLiteral("%1 lines without a fix left their rows without one").arg(noFix);
    QCOMPARE(processor.GetDoneText(),
             QStringLiteral("GPS Import: %1 fixes placed; %2; left out line 1 (the names line \"time,lat,long\").")
                 .arg(placed)
                 .arg(without));
}

void TestFurtherOperations::gpsImportReadsTheFileAsTheImportPagesDo_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<int>("fixes"); // lines of fixes 51.5, 51.6, ... at -3 - k / 10
    QTest::addColumn<QString>("leftOut");
    // Six lines with 17 significant digits, enough for a double to be read back as exactly the
    // same number.
    QByteArray bare;
    for (int k = 0; k < 6; ++k)
        bare += QByteArray::number(k + 1) + "," + QByteArray::number(51.5 + 0.1 * k, 'g', 17) + ","
                + QByteArray::number(-3.0 - 0.1 * k, 'g', 17) + "\n";
    // A first line of numbers is a fix: fix k stays on row start + k * rate.
    QTest::newRow("no names line") << bare << 6 << QString();
    // The last line must count although no line end closes it.
    QTest::newRow("no names line, no last line end") << bare.left(bare.size() - 1) << 6 << QString();
    QTest::newRow("a names line") << "second,lat,lon\n" + bare << 6
                                  << "; left out line 1 (the names line \"second,lat,lon\")";
    // A blank line is no line of the track: it is named, and the fixes
    // after it move up one line, as the file holds them.
    QByteArray blank = bare;
    blank.insert(blank.indexOf('\n', 0) + 1, "\n");
    QTest::newRow("a blank line among the fixes") << blank << 6 << "; left out line 2 (blank)";
}

// "GPS Import" reads a fix file with the reading the import pages give it
// (the names line, if any, decided from the file): a file of fixes without
// a names line keeps its first fix, every fix on its own row, and the
// message names each line left out.
void TestFurtherOperations::gpsImportReadsTheFileAsTheImportPagesDo()
{
    QFETCH(QByteArray, file);
    QFETCH(int, fixes);
    QFETCH(QString, leftOut);
    const QString path = TestSupport::WriteFile("fixes-without-names.csv", file);
    auto data = Data({"v"}, {std::vector<double>(300, 1.0)});
    DataProcessor processor;
    processor.SetDataSet(data.get());
    QVERIFY2(processor.DeriveGPSImport(path, 5, 40), qPrintable(processor.GetErrorText()));
    const std::vector<double> lat = ColumnNamed(*data, "gps_lat");
    const std::vector<double> lon = ColumnNamed(*data, "gps_long");
    for (int row = 0; row < 300; ++row) {
        const int k = (row - 5) / 40;
        // Fixes are expected on rows 5, 45, ... 205. Rows 245 and 285 also lie on the grid, but
        // there k is 6 and 7 and the file has no such fix, so they must stay without a value.
        if (row >= 5 && (row - 5) % 40 == 0 && k < fixes) {
            QCOMPARE(lat[size_t(row)], 51.5 + 0.1 * k);
            QCOMPARE(lon[size_t(row)], -3.0 - 0.1 * k);
        } else {
            QVERIFY2(std::isnan(lat[size_t(row)]) && std::isnan(lon[size_t(row)]), qPrintable(QString::number(row)));
        }
    }
    QCOMPARE(processor.GetDoneText(), QStringLiteral("GPS Import: %1 fixes placed%2.").arg(fixes).arg(leftOut));
}

// Two ways for an export to fail: the data hold nothing to write, or the file cannot be opened.
// The message column holds only the beginning of the text, as what follows may differ from run to
// run.
void TestFurtherOperations::kmlRefusalIsNoWriteError_data()
{
    const double none = std::numeric_limits<double>::quiet_NaN();
    QTest::addColumn<std::vector<double>>("latitudes");
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("message");
    // GPS columns between fixes hold no value: with no fix among the rows,
    // the export is turned down, and nothing failed to write.
    QTest::newRow("no position") << std::vector<double>{none, none, none} << "nofix.kml"
                                 << "Error - None of the track's 3 points holds a position (a latitude and a "
                                    "longitude with a value); no KML file was written.";
    QTest::newRow("a folder that is not there") << std::vector<double>{51.5, 51.6, 51.7} << "no-such-folder/track.kml"
                                                << "Error writing file: ";
}

void TestFurtherOperations::kmlRefusalIsNoWriteError()
{
    QFETCH(std::vector<double>, latitudes);
    QFETCH(QString, file);
    QFETCH(QString, message);
    auto data = Data({"gps_lat", "gps_long"}, {latitudes, {-3.2, -3.3, -3.4}});
    DataProcessor processor;
    processor.SetDataSet(data.get());
    // The folder and its contents are deleted when this object goes out of scope, and a new one is
    // made for each data row.
    QTemporaryDir dir;
    QVERIFY(!processor.ExportKML(dir.filePath(file), 0, 1, 1));
    QVERIFY2(processor.GetErrorText().startsWith(message), qPrintable(processor.GetErrorText()));
    // Keeps the two failures apart: a refusal because of the data must not be worded as a write
    // error, and the other way round.
    QCOMPARE(processor.GetErrorText().startsWith("Error writing file"), message.startsWith("Error writing file"));
    // Neither failure may leave a file behind, not even an empty one.
    QVERIFY(!QFile::exists(dir.filePath(file)));
}

// Between one fix and the next, the coefficient is the GPS distance divided by the dead-reckoned
// distance, written on the row of the first fix. The adjusted speed is the speed times the
// coefficient in force.
void TestFurtherOperations::speedCoefficients()
{
    // Fixes at rows 0 and 10 of 20; the dead-reckoned track went half as far.
    const double none = DataProcessor::kNoValue;
    std::vector<double> gLat(20, none), gLon(20, 0.0), dLat(20, 0.0), dLon(20, 1.0), speed(20, 2.0);
    gLat[0] = 0.0;
    gLon[0] = 0.01; // a fix at exactly 0 N 0 E would be none
    gLat[10] = 0.02;
    gLon[10] = 0.01;
    // The dead-reckoned track covers 0.01 degrees of latitude while the GPS covers 0.02, so the
    // coefficient comes out as 2.
    dLat[10] = 0.01;
    auto data = Data({"gLat", "gLon", "dLat", "dLon", "speed"}, {gLat, gLon, dLat, dLon, speed});
    DataProcessor processor;
    processor.SetDataSet(data.get());
    QVERIFY(processor.DeriveCorrectSpeed(0, 1, 2, 3, 4));
    const std::vector<double> gps = ColumnNamed(*data, "gps_dist");
    const std::vector<double> dr = ColumnNamed(*data, "dr_dist");
    const std::vector<double> coef = ColumnNamed(*data, "speed_coef");
    const std::vector<double> adjusted = ColumnNamed(*data, "adjusted_speed");
    // The points carry latitude as x and longitude as y. The distances run from row 0 to row 10
    // and belong to row 0; row 10 has no following fix, so it has no distance and no coefficient.
    const double gpsKm = DataProcessor::HaversineDistance(QPointF(0, 0.01), QPointF(0.02, 0.01));
    const double drKm = DataProcessor::HaversineDistance(QPointF(0, 1), QPointF(0.01, 1));
    QCOMPARE(gps[0], gpsKm);
    QCOMPARE(dr[0], drKm);
    QCOMPARE(coef[0], gpsKm / drKm);
    QVERIFY(Near(coef[0], 2.0, 1e-9));
    // The rows without a fix hold no value (the -10000 of an older file's
    // GPS column is no fix either).
    QVERIFY(std::isnan(gps[10]));
    QVERIFY(std::isnan(dr[10]));
    QVERIFY(std::isnan(coef[10]));
    QVERIFY(std::isnan(coef[5]));
    // The one coefficient holds on all rows, also those after the last fix: 2.0 * 2 = 4.
    for (int row = 0; row < 20; ++row)
        QCOMPARE(adjusted[size_t(row)], 2.0 * coef[0]);

    // Without a fix nothing is added.
    auto empty = Data({"gLat", "gLon", "dLat", "dLon", "speed"},
                      {std::vector<double>(5, none), std::vector<double>(5), std::vector<double>(5),
                       std::vector<double>(5), std::vector<double>(5)});
    // Each row holds kNoValue as its latitude, so there is no fix at all. The same processor is
    // used again, now pointing at another set.
    processor.SetDataSet(empty.get());
    QVERIFY(!processor.DeriveCorrectSpeed(0, 1, 2, 3, 4));
    QCOMPARE(empty->GetAttributeCount(), 5);

    // The GPS track compared with itself (1 on every row) is refused, the
    // pair given twice or crossed, and so are positions left unchosen.
    processor.SetDataSet(data.get());
    // Counted after the successful run above, so that the refusals below can be shown to add
    // nothing.
    const int columns = data->GetAttributeCount();
    // The pairs are the GPS columns themselves, the same two crossed, and one that shares only the
    // longitude. One shared column is enough for a refusal.
    for (const QVector<int>& pair : {QVector<int>{0, 1}, QVector<int>{1, 0}, QVector<int>{2, 1}}) {
        QVERIFY(!processor.DeriveCorrectSpeed(0, 1, pair[0], pair[1], 4));
        QCOMPARE(processor.GetErrorText(), DataProcessor::SameTrackText());
    }
    // -1 stands for a column not chosen. It is given twice here, yet the message must ask for a
    // choice and not speak of the same track.
    QVERIFY(!processor.DeriveCorrectSpeed(0, 1, -1, -1, 4));
    QVERIFY(processor.GetErrorText().startsWith("Choose the GPS and the dead-reckoned"));
    QCOMPARE(data->GetAttributeCount(), columns);
}

// Rows between fixes, a missing sample, half a fix, 0 N 0 E and a row the
// dead-reckoned track has no position on are no fixes: the coefficients
// come from rows 2, 8 and 14 alone, and a missing speed leaves only its
// own row without an adjusted speed.
void TestFurtherOperations::speedCoefficientsFromTheFixesPresent()
{
    const double none = DataProcessor::kNoValue;
    const double no = std::numeric_limits<double>::quiet_NaN();
    std::vector<double> gLat(20, none), gLon(20, none), dLat(20), dLon(20, 1.0), speed(20, 2.0);
    // The track moves 0.001 degrees north per row, so any two rows are a known distance apart:
    // rows 2 and 8 differ by 0.006 degrees.
    for (int r = 0; r < 20; ++r)
        dLat[size_t(r)] = 50.0 + 0.001 * r;
    const struct
    {
        int row;
        double lat, lon;
    } rows[] = {{2, 50.0, 1.0}, {4, no, no},      {6, 50.01, no},  {8, 50.02, 1.0},
                {10, 0.0, 0.0}, {12, 50.03, 1.0}, {14, 50.05, 1.0}};
    for (const auto& r : rows) {
        gLat[size_t(r.row)] = r.lat;
        gLon[size_t(r.row)] = r.lon;
    }
    // Row 12 has a GPS fix, but without a dead-reckoned position it cannot end an interval, so the
    // one beginning at row 8 reaches on to row 14.
    dLat[12] = no; // the dead-reckoned track has no position there
    speed[16] = no;
    auto data = Data({"gLat", "gLon", "dLat", "dLon", "speed"}, {gLat, gLon, dLat, dLon, speed});
    DataProcessor processor;
    processor.SetDataSet(data.get());
    QVERIFY(processor.DeriveCorrectSpeed(0, 1, 2, 3, 4));
    const std::vector<double> coef = ColumnNamed(*data, "speed_coef");
    const std::vector<double> adjusted = ColumnNamed(*data, "adjusted_speed");
    // GPS distance over dead-reckoned distance between rows f and g. From 2 to 8 that is 0.02 /
    // 0.006, about 3.33, and from 8 to 14 it is 0.03 / 0.006 = 5.
    auto ratio = [&](int f, int g) {
        return DataProcessor::HaversineDistance(QPointF(gLat[size_t(f)], gLon[size_t(f)]),
                                                QPointF(gLat[size_t(g)], gLon[size_t(g)]))
               / DataProcessor::HaversineDistance(QPointF(dLat[size_t(f)], dLon[size_t(f)]),
                                                  QPointF(dLat[size_t(g)], dLon[size_t(g)]));
    };
    for (int r = 0; r < 20; ++r) {
        // Row 14 is the last usable fix and so starts no interval, which leaves coefficients on
        // rows 2 and 8 alone.
        const double expected = r == 2 ? ratio(2, 8) : r == 8 ? ratio(8, 14) : no;
        QCOMPARE(coef[size_t(r)], expected);
        QCOMPARE(std::isnan(coef[size_t(r)]), r != 2 && r != 8);
        // The coefficient in force is 1 before the first fix, about 3.33 from row 2 and 5 from row
        // 8 to the end, so the adjusted speeds are 2, about 6.67 and 10.
        const double running = r < 2 ? 1.0 : r < 8 ? ratio(2, 8) : ratio(8, 14);
        if (r == 16)
            QVERIFY(std::isnan(adjusted[size_t(r)]));
        else
            QCOMPARE(adjusted[size_t(r)], 2.0 * running);
    }
}

void TestFurtherOperations::deadReckonedColumns()
{
    // Heading 180 moves north; 1 m per row on the sphere.
    auto data = Data({"Heading", "Speed"}, {std::vector<double>(10, 180.0), std::vector<double>(10, 1.0)});
    DataProcessor processor;
    processor.SetDataSet(data.get());
    // Heading is column 0 and speed column 1; -1 means no corrected speed column. The track starts
    // at latitude 10, longitude 20 and runs over rows 3 to 7, both included here.
    QVERIFY(processor.DeriveDeadReckoning(1, 0, 1, -1, 0, 1.0, 10.0, 20.0, "dr", 3, 7));
    const std::vector<double> lat = ColumnNamed(*data, "dr_lat");
    const std::vector<double> lon = ColumnNamed(*data, "dr_long");
    QCOMPARE(lat.size(), size_t(10));
    // Rows before the start hold the start; the track's 5 points reach row 7;
    // later rows hold the last point.
    for (int row = 0; row <= 3; ++row)
        QCOMPARE(lat[size_t(row)], 10.0);
    // One metre on a sphere of radius 6371 km, in degrees of latitude: about 8.99e-6. Row 4 is one
    // such step from the start and row 7 four.
    const double perRow = 1.0 / 6.371e6 * 180.0 / MathConstants::kPi;
    for (int row = 4; row <= 7; ++row)
        QVERIFY(Near(lat[size_t(row)], 10.0 + (row - 3) * perRow, 1e-12));
    QCOMPARE(lat[8], lat[7]);
    QCOMPARE(lat[9], lat[7]);
    // Moving along a meridian leaves the longitude as it was.
    QVERIFY(Near(lon[9], 20.0, 1e-12));
    QVERIFY(processor.GetDoneText().isEmpty());

    // A missing heading on row 5 holds the one before: the track moves on
    // north to its end, and the operation says it bridged one row.
    std::vector<double> heading(10, 180.0);
    heading[5] = std::numeric_limits<double>::quiet_NaN();
    auto gap = Data({"Heading", "Speed"}, {heading, std::vector<double>(10, 1.0)});
    // The processor is used again with a new set, and its message must then be about this run: it
    // was empty after the first and now tells of one bridged row.
    processor.SetDataSet(gap.get());
    QVERIFY(processor.DeriveDeadReckoning(1, 0, 1, -1, 0, 1.0, 10.0, 20.0, "dr", 3, 7));
    // The held heading is the same 180 as on the other rows, so the bridged track must match the
    // unbroken one throughout.
    const std::vector<double> heldLat = ColumnNamed(*gap, "dr_lat");
    for (int row = 0; row < 10; ++row)
        QVERIFY(Near(heldLat[size_t(row)], lat[size_t(row)], 1e-12));
    QCOMPARE(processor.GetDoneText(), DRPathBuilder::BridgedText(1));
}

void TestFurtherOperations::deadReckoningWithTheFirstColumnAsCorrectedSpeed()
{
    // ColumnNamed 0 is the sparse corrected speed: 2 from row 0 on. Its
    // rows without a value hold no value (a column the speed coefficients
    // write now) or -10000 (one they wrote before): the speed is held over
    // both alike, and nothing is bridged.
    for (const double none : {std::numeric_limits<double>::quiet_NaN(), DataProcessor::kNoValue}) {
        auto data = Data({"Sparse", "Heading", "Speed"},
                         {{2, none, none, none}, std::vector<double>(4, 180.0), std::vector<double>(4, 1.0)});
        DataProcessor processor;
        processor.SetDataSet(data.get());
        // Corrected speed column 0 is a real column; only a negative number means there is none.
        // Taking 0 for "none" would use the plain speed of 1 instead.
        QVERIFY(processor.DeriveDeadReckoning(1, 1, 2, 0, 0, 1.0, 0.0, 0.0, "c", 0, 4));
        const std::vector<double> lat = ColumnNamed(*data, "c_lat");
        const double perMetre = 1.0 / 6.371e6 * 180.0 / MathConstants::kPi;
        // The speed 2 from row 0 is held, so row 1 lies 2 m and row 3 lies 6 m north of the start.
        // The plain speed column would give 1 m and 3 m.
        QVERIFY(Near(lat[1], 2 * perMetre, 1e-12));
        QVERIFY(Near(lat[3], 6 * perMetre, 1e-12));
        QVERIFY(processor.GetDoneText().isEmpty());
    }
}

// A 1 Hz GPS in a 40 Hz file: the 390 rows without a fix are missing
// samples, so the statistics are of the 10 fixes, the KML track and the
// speed coefficients stand on them, and a saved file leaves those rows
// empty.
void TestFurtherOperations::gpsImportLeavesRowsWithoutAFixMissing()
{
    QByteArray file("time,lat,long\n");
    for (int k = 0; k < 10; ++k)
        file += "12:" + QByteArray::number(k) + "," + QByteArray::number(51.5 + 0.001 * k, 'g', 17) + ","
                + QByteArray::number(-3.25, 'g', 17) + "\n";
    const QString path = TestSupport::WriteFile("onehertz.csv", file);
    std::vector<double> heading(400, 180.0), speed(400, 1.0);
    auto data = Data({"Heading", "Speed"}, {heading, speed});
    DataProcessor processor;
    processor.SetDataSet(data.get());
    // Start 0 and rate 40 put the ten fixes on rows 0, 40, ... 360.
    QVERIFY(processor.DeriveGPSImport(path, 0, 40));
    QCOMPARE(processor.GetDoneText(),
             QStringLiteral("GPS Import: 10 fixes placed; left out line 1 (the names line \"time,lat,long\")."));
    QVERIFY(processor.GetCoverageText().isEmpty());
    const int lat = data->GetAttributeIndex("gps_lat");
    const int lon = data->GetAttributeIndex("gps_long");
    // The end row 400 is not included. The ten latitudes from 51.500 to 51.509 have the mean
    // 51.5045; a filler number on the other 390 rows would pull it far away.
    const PresentStatistics statistics = PresentStatistics::Of(data.get(), lat, 0, 400);
    QCOMPARE(statistics.present, std::int64_t(10));
    QCOMPARE(statistics.missing, std::int64_t(390));
    QVERIFY(Near(statistics.mean, 51.5045, 1e-12));
    // The extremes must pass over the gaps as well; a filler such as -10000 would turn up here as
    // the minimum.
    QCOMPARE(data->GetMinValue(lat), 51.5);
    QCOMPARE(data->GetMaxValue(lon), -3.25);

    const QString kml = QDir::temp().filePath("onehertz.kml");
    QVERIFY(processor.ExportKML(kml, lat, lon, 1));
    // The text ends the line of each point written, so counting it counts the points of the track.
    QCOMPARE(TestSupport::ReadFile(kml).count("1.000000 \n"), 10);
    QCOMPARE(processor.GetDoneText(), QStringLiteral("KML file written. 390 points without a position were left out."));

    // The dead-reckoned track beside it: coefficients on the fix rows only.
    QVERIFY(processor.DeriveDeadReckoning(1, 0, 1, -1, 0, 1.0, 51.5, -3.25, "dr", 0, 400));
    // The column numbers are looked up by name, because the import and the dead reckoning have
    // added columns after Heading and Speed.
    QVERIFY(processor.DeriveCorrectSpeed(lat, lon, data->GetAttributeIndex("dr_lat"),
                                         data->GetAttributeIndex("dr_long"), 1));
    const std::vector<double> coef = ColumnNamed(*data, "speed_coef");
    // Nine of the ten fix rows get a coefficient. Row 360 holds the last fix, which no later one
    // follows, so it stays without one.
    for (int row = 0; row < 400; ++row)
        QCOMPARE(std::isnan(coef[size_t(row)]), row % 40 != 0 || row == 360);
    QVERIFY(processor.GetCoverageText().isEmpty());

    DataFileWriter writer(QDir::temp().filePath("onehertz-saved.csv"));
    writer.SetDataSet(data.get());
    QVERIFY(writer.Write());
    // The first line holds the names, so data row r is on line r + 1 of the list.
    const QList<QByteArray> lines = TestSupport::ReadFile(QDir::temp().filePath("onehertz-saved.csv")).split('\n');
    QVERIFY(!lines.join('\n').contains("-10000"));
    const QList<QByteArray> names = lines[0].split(',');
    const QList<QByteArray> second = lines[2].split(','); // row 1: no fix
    // A gap is written as an empty field with its commas kept, so the columns after it stay in
    // place.
    QVERIFY(second[names.indexOf("gps_lat")].isEmpty());
    QVERIFY(second[names.indexOf("gps_long")].isEmpty());
    QVERIFY(second[names.indexOf("speed_coef")].isEmpty());
    QCOMPARE(lines[1].split(',')[names.indexOf("gps_lat")], QByteArray("51.5"));
}

void TestFurtherOperations::kmlExport()
{
    auto data = Data({"lat", "long"}, {{1, 2, 3, 4, 5}, {10, 20, 30, 40, 50}});
    DataProcessor processor;
    processor.SetDataSet(data.get());
    const QString path = QDir::temp().filePath("further-track.kml");
    // Step 2 takes rows 0, 2 and 4 of the five. KML puts longitude before latitude, so row 2
    // appears as 30 and then 3.
    QVERIFY(processor.ExportKML(path, 0, 1, 2));
    const QByteArray text = TestSupport::ReadFile(path);
    QVERIFY(text.startsWith("<kml>\n"));
    QCOMPARE(text.count("1.000000 \n"), 3); // rows 0, 2, 4
    QVERIFY(text.contains("30.00000000000000,3.00000000000000,1.000000 \n"));
    QVERIFY(!text.contains("20.00000000000000"));
    // An export writes a file and leaves the data set as it was, without new columns.
    QCOMPARE(data->GetAttributeCount(), 2);
    QCOMPARE(processor.GetDoneText(), QStringLiteral("KML file written"));

    // Rows between GPS fixes (0, 0 after the alignment) are left out and told.
    auto fixes = Data({"GPS_Latitude", "GPS_Longitude"}, {{51.5, 0, 0, 0, 51.6}, {-3.9, 0, 0, 0, -3.8}});
    processor.SetDataSet(fixes.get());
    // The same path as before: the new file must replace the old one, which is why the count below
    // is 2 and not 5.
    QVERIFY(processor.ExportKML(path, 0, 1, 1));
    const QByteArray track = TestSupport::ReadFile(path);
    QCOMPARE(track.count("1.000000 \n"), 2);
    QVERIFY(!track.contains("0.00000000000000,0.00000000000000"));
    QCOMPARE(processor.GetDoneText(), QStringLiteral("KML file written. 3 points without a position were left out."));
}

// Each text picks one call in the test. The compass rows also carry their range, "compass 3 1"
// meaning start 3 and end 1. The data have five rows and five columns, so the highest valid end is
// 5 and the highest valid column 4.
void TestFurtherOperations::refusals_data()
{
    QTest::addColumn<QString>("operation");
    QTest::newRow("compass range reversed") << "compass 3 1";
    QTest::newRow("compass range empty") << "compass 2 2";
    QTest::newRow("compass end past the rows") << "compass 0 6";
    QTest::newRow("compass negative start") << "compass -1 3";
    // The side range given is 3 to 9, past the five rows, while the flat range 0 to 2 is valid.
    QTest::newRow("compass 3D side range outside") << "compass3d";
    // The two columns used hold only zeros, so the largest magnitude is 0 and there is no ratio to
    // scale by.
    QTest::newRow("soft iron without magnitude") << "softiron";
    QTest::newRow("energy window 0") << "energy";
    QTest::newRow("KML step 0") << "kml";
    QTest::newRow("KML without a file") << "kml nofile";
    QTest::newRow("GPS sampling rate 0") << "gps";
    // Start 5 is the first row past the data, with a file and a rate that are valid in themselves.
    QTest::newRow("GPS start past the rows") << "gps start";
    QTest::newRow("dead reckoning start position") << "dr position";
    QTest::newRow("dead reckoning range") << "dr range";
    QTest::newRow("dead reckoning corrected speed column") << "dr column";
    // The name given is two spaces, so a name of blanks counts as no name.
    QTest::newRow("threshold without a name") << "threshold";
    QTest::newRow("rotate attribute outside") << "rotate";
}

void TestFurtherOperations::refusals()
{
    QFETCH(QString, operation);
    auto data = Data({"a", "b", "c", "d", "e"},
                     {{1, 2, 3, 4, 5}, {0, 0, 0, 0, 0}, {1, 1, 1, 1, 1}, {0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}});
    DataProcessor processor;
    processor.SetDataSet(data.get());
    // Starts as true, so an operation text that matches no branch below fails the test instead of
    // passing as a refusal.
    bool done = true;
    // Has to come before the next branch, as "compass3d" also begins with "compass" and would be
    // split there for numbers it does not have.
    if (operation.startsWith("compass3d"))
        done = processor.DeriveCompassCorrection3D(0, 1, 2, 0, 2, 3, 9);
    else if (operation.startsWith("compass")) {
        const QStringList parts = operation.split(' ');
        done = processor.DeriveCompassCorrection(0, 1, 2, parts[1].toInt(), parts[2].toInt());
    } else if (operation == "softiron")
        done = processor.DeriveCompassSoftIron(1, 3, 0, 5);
    else if (operation == "energy")
        done = processor.DeriveEnergy("e", 0, 0);
    else if (operation == "kml")
        done = processor.ExportKML(QDir::temp().filePath("never.kml"), 0, 1, 0);
    else if (operation == "kml nofile")
        done = processor.ExportKML(QString(), 0, 1, 1);
    else if (operation == "gps")
        done = processor.DeriveGPSImport(TestSupport::WriteFile("one.csv", "t,a,b\n1,2,3\n"), 0, 0);
    else if (operation == "gps start")
        done = processor.DeriveGPSImport(TestSupport::WriteFile("one.csv", "t,a,b\n1,2,3\n"), 5, 1);
    else if (operation == "dr position")
        done = processor.DeriveDeadReckoning(0, 0, 1, -1, 0, 1, std::nan(""), 0, "d", 0, 5);
    else if (operation == "dr range")
        done = processor.DeriveDeadReckoning(0, 0, 1, -1, 0, 1, 0, 0, "d", 4, 2);
    else if (operation == "dr column")
        done = processor.DeriveDeadReckoning(0, 0, 1, 7, 0, 1, 0, 0, "d", 0, 5);
    else if (operation == "threshold")
        done = processor.DeriveThreshold("  ", 0, 1);
    else if (operation == "rotate")
        done = processor.DeriveRotate(0, 1, 2, 3, 5);
    QVERIFY(!done);
    QVERIFY(!processor.GetErrorText().isEmpty());
    // Refusals must come before anything is added: still the five source columns, and no new
    // attributes reported.
    QCOMPARE(data->GetAttributeCount(), 5);
    QVERIFY(processor.GetNewAttributes().isEmpty());
}

// Offsets, directions and ratios are of the values present: a missing
// sample, even the stretch's first, changes nothing but itself (no value in
// its corrected row); a stretch without any value is refused with the
// reason, and nothing is added.
void TestFurtherOperations::calibrationOfTheValuesPresent_data()
{
    QTest::addColumn<int>("calibration");
    QTest::addColumn<QByteArray>("layout"); // of X over the 40 rows; Z gets it reversed
    // The names appear only in the titles of the data rows; the test itself works from the number.
    const std::pair<Calibration, const char*> calibrations[] = {
        {OneStretch, "compass correction"},       {FlatAndSide, "compass correction 3D"},
        {SoftIronOfStretch, "compass soft iron"}, {WizardHardIron, "wizard hard iron"},
        {WizardSoftIron, "wizard soft iron"},
    };
    // One character per row: a dot is a value and an x a gap. A gap on the first row matters
    // because extremes that start from the first sample would start from NaN. The length of the
    // text also sets the number of rows in the test.
    const std::pair<const char*, QByteArray> layouts[] = {
        {"none", QByteArray(40, '.')},
        {"scattered", "..x......x.....xx...........x.......x..."},
        {"in a run", "..........xxxxxxxxx....................."},
        {"first row", "x......................................."},
        {"last row", ".......................................x"},
        {"whole column", QByteArray(40, 'x')},
    };
    for (const auto& calibration : calibrations)
        for (const auto& layout : layouts)
            QTest::addRow("%s, %s", calibration.second, layout.first) << int(calibration.first) << layout.second;
}

// Builds three compass columns with gaps, runs one of the five calibrations and compares the
// result with offsets or scaling worked out here from the values present. The wizard calibrations
// change arrays in place and finish in the first branch; the others add columns to a data set.
void TestFurtherOperations::calibrationOfTheValuesPresent()
{
    QFETCH(int, calibration);
    QFETCH(QByteArray, layout);
    const int n = layout.size();
    std::vector<double> x(static_cast<size_t>(n)), y(x), z(x);
    for (int i = 0; i < n; ++i) {
        const double a = Radians(i * 23.0);
        // X and Y trace a shifted ellipse with half axes of about 30 and 18, so the offsets are
        // not 0 and the largest and smallest magnitudes differ.
        x[size_t(i)] = 30.0 * std::cos(a) + 4.0 + 0.5 * (i % 3);
        y[size_t(i)] = 18.0 * std::sin(a) - 2.0;
        z[size_t(i)] = 10.0 * std::sin(a * 0.5) + 7.0 + 0.25 * (i % 5);
        if (layout[i] == 'x')
            x[size_t(i)] = kGap;
        // Reading the layout backwards puts the gaps of z in the other half: "first row" empties x
        // on row 0 and z on row 39. Y has no gaps in any layout.
        if (layout[n - 1 - i] == 'x')
            z[size_t(i)] = kGap;
    }
    const bool none = !layout.contains('.');
    // Flat is rows 0 to 19 and side rows 20 to 39; each second number is the row after the last.
    const std::pair<int, int> flat(0, n / 2), side(n / 2, n), all(0, n);

    if (calibration == WizardHardIron || calibration == WizardSoftIron) {
        auto data = Data({"X", "Y", "Z"}, {x, y, z});
        HeadYawCollection collection;
        collection.GetCalibration()->SetFlatRange(flat.first, flat.second);
        collection.GetCalibration()->SetSideRange(side.first, side.second);
        // With this pitch the expected y offset below comes from the flat rows alone, unlike in
        // the 3D correction further down, which takes y over both ranges.
        std::vector<double> pitch(size_t(n), 0.0); // y over the flat rows
        for (int i = side.first; i < side.second; ++i)
            pitch[size_t(i)] = 80.0;
        // The wizard corrects the arrays it is given, so it gets copies; x, y and z stay as
        // measured for working out the expected values.
        std::vector<double> cx = x, cy = y, cz = z;
        DRDataProcessor processor;
        if (calibration == WizardHardIron) {
            const bool done = processor.CompassCorrection(data.get(), &collection, cx.data(), cy.data(), cz.data(),
                                                          pitch.data(), nullptr);
            QCOMPARE(done, !none);
            if (none) {
                QVERIFY2(processor.GetErrorText().contains("missing"), qPrintable(processor.GetErrorText()));
                QVERIFY(SameOrBothMissing(cx, x)); // untouched
                return;
            }
            // The comparison is exact, and gaps must still be gaps on the same rows. The offset
            // comes from one range but is taken off the whole column.
            QVERIFY(SameOrBothMissing(cx, Less(x, MiddleOfPresent(x, {flat}))));
            QVERIFY(SameOrBothMissing(cy, Less(y, MiddleOfPresent(y, {flat}))));
            QVERIFY(SameOrBothMissing(cz, Less(z, MiddleOfPresent(z, {side}))));
            // x missing over the flat rows, z over the side rows.
            int leftOut = 0;
            // For the scattered layout x has gaps on rows 2, 9, 15 and 16 of the flat half, and z
            // has four in the side half, so 8 are counted. Gaps in the half an axis is not read
            // from are not.
            for (int i = 0; i < n; ++i)
                leftOut += (i < n / 2 ? std::isnan(x[size_t(i)]) : std::isnan(z[size_t(i)])) ? 1 : 0;
            QCOMPARE(processor.GetLeftOutCount(), leftOut);
            return;
        }
        // Soft iron over both ranges: the rows whose x and y are present.
        double largest = -1.0, smallest = std::numeric_limits<double>::infinity(), lx = 0.0, ly = 0.0;
        // Finds the longest and shortest vector in the x-y plane and remembers where the longest
        // points. Only x needs testing for a gap, since y has none.
        for (int i = 0; i < n; ++i) {
            if (std::isnan(x[size_t(i)]))
                continue;
            const double m = std::sqrt(x[size_t(i)] * x[size_t(i)] + y[size_t(i)] * y[size_t(i)]);
            // The strict comparison keeps the first of several equal magnitudes, which settles the
            // direction where there is a tie.
            if (m > largest) {
                largest = m;
                lx = x[size_t(i)];
                ly = y[size_t(i)];
            }
            smallest = std::min(smallest, m);
        }
        const bool done = processor.SoftIronCorrection(data.get(), &collection, cx.data(), cy.data(), cz.data());
        QCOMPARE(done, !none);
        if (none)
            return;
        std::vector<double> ex = x, ey = y;
        // The same static helper does the scaling for the expected values, so this checks which
        // direction and ratio the wizard found: the angle of the longest vector, and shortest over
        // longest, which is at most 1.
        DRDataProcessor::ApplySoftIron(ex.data(), ey.data(), n, std::atan2(ly, lx), smallest / largest);
        QVERIFY(SameOrBothMissing(cx, ex));
        QVERIFY(SameOrBothMissing(cy, ey));
        // One count for each row whose x is missing, 6 for the scattered layout; the gaps of z do
        // not matter to soft iron.
        QCOMPARE(processor.GetLeftOutCount(), int(layout.count('x')));
        return;
    }

    auto data = Data({"X", "Y", "Z"}, {x, y, z});
    DataProcessor processor;
    processor.SetDataSet(data.get());
    bool done = false;
    // The wizard values have returned above, so the default branch can only be SoftIronOfStretch.
    switch (calibration) {
    case OneStretch: done = processor.DeriveCompassCorrection(0, 1, 2, all.first, all.second); break;
    case FlatAndSide:
        done = processor.DeriveCompassCorrection3D(0, 1, 2, flat.first, flat.second, side.first, side.second);
        break;
    default: done = processor.DeriveCompassSoftIron(0, 1, all.first, all.second); break;
    }
    QCOMPARE(done, !none);
    if (none) {
        // The wording depends on the calibration, so either phrase will do; what matters is that
        // the reason names the lack of data.
        QVERIFY2(processor.GetErrorText().contains("no value") || processor.GetErrorText().contains("no row"),
                 qPrintable(processor.GetErrorText()));
        QCOMPARE(data->GetAttributeCount(), 3);
        QVERIFY(processor.GetNewAttributes().isEmpty());
        return;
    }
    // The samples each calibration reads and finds missing: x over the
    // stretch (the flat rows), z over the stretch (the side rows); y has none.
    int missing = 0;
    // In the scattered layout this gives 12 for one stretch, 8 for the 3D correction and 6 for
    // soft iron. With "last row" and the 3D correction it gives 0: x is missing only on a side row
    // and z only on a flat one, where neither is read.
    for (int i = 0; i < n; ++i) {
        const bool flatRow = i < n / 2;
        if (std::isnan(x[size_t(i)]) && (calibration != FlatAndSide || flatRow))
            ++missing;
        if (std::isnan(z[size_t(i)]) && calibration != SoftIronOfStretch && (calibration != FlatAndSide || !flatRow))
            ++missing;
    }
    if (calibration == SoftIronOfStretch) {
        double largest = -1.0, smallest = std::numeric_limits<double>::infinity(), lx = 0.0, ly = 0.0;
        for (int i = 0; i < n; ++i) {
            if (std::isnan(x[size_t(i)]))
                continue;
            // The result is compared to the last bit, and hypot can round differently from the
            // square root used in the wizard branch, so the two loops are not freely
            // interchangeable.
            const double m = std::hypot(x[size_t(i)], y[size_t(i)]);
            if (m > largest) {
                largest = m;
                lx = x[size_t(i)];
                ly = y[size_t(i)];
            }
            smallest = std::min(smallest, m);
        }
        std::vector<double> ex = x, ey = y;
        // The expected columns come from the wizard's helper, so the data-set operation and the
        // wizard must scale in exactly the same way.
        DRDataProcessor::ApplySoftIron(ex.data(), ey.data(), n, std::atan2(ly, lx), smallest / largest);
        QVERIFY(SameOrBothMissing(ColumnNamed(*data, "CompX_Cor_Soft_Iron"), ex));
        QVERIFY(SameOrBothMissing(ColumnNamed(*data, "CompY_Cor_Soft_Iron"), ey));
    } else {
        const bool threeD = calibration == FlatAndSide;
        const double ox = threeD ? MiddleOfPresent(x, {flat}) : MiddleOfPresent(x, {all});
        // Y takes the joint extremes of both ranges. Flat and side together cover all 40 rows
        // here, so this equals the middle over the whole column.
        const double oy = threeD ? MiddleOfPresent(y, {flat, side}) : MiddleOfPresent(y, {all});
        const double oz = threeD ? MiddleOfPresent(z, {side}) : MiddleOfPresent(z, {all});
        QVERIFY(SameOrBothMissing(ColumnNamed(*data, "CompX_Cor"), Less(x, ox)));
        QVERIFY(SameOrBothMissing(ColumnNamed(*data, "CompY_Cor"), Less(y, oy)));
        QVERIFY(SameOrBothMissing(ColumnNamed(*data, "CompZ_Cor"), Less(z, oz)));
    }
    // The tool says how many samples it left out.
    if (missing == 0)
        QVERIFY(processor.GetDoneText().isEmpty());
    else
        QVERIFY2(processor.GetDoneText().contains(QString("%1 of ").arg(missing))
                     && processor.GetDoneText().contains("were missing and left out"),
                 qPrintable(processor.GetDoneText()));
}

// Supplies the program's main function for this class. The moc file has to be included after it
// because the Q_OBJECT class is declared in a source file and not in a header.
KELVORA_TEST_MAIN(TestFurtherOperations)
#include "tst_furtheroperations.moc"
