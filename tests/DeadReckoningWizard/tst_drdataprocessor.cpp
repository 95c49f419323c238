/*
 * Tests the chain that turns a tag's accelerometer, compass and speed columns into a track: pitch
 * and roll, compass calibration, levelling, heading, and dead reckoning from a start position,
 * with VeDBA beside it. A small simulation makes the input: an attitude turns the world's gravity
 * and magnetic field into the tag's frame, so the right heading and path are known beforehand.
 * Other tests compare with plain reference code that sums each window afresh. The calibration
 * object carries state between steps, as a correction stores the offset it derives there and later
 * calls reuse it. Array results come back as raw pointers that the tests take over, null meaning
 * refused or cancelled.
 */
#include "CutHandler/cutsegment.h"
#include "DataHandler/Processor/dataprocessor.h"
#include "DataHandler/dataset.h"
#include "DataHandler/drattributename.h"
#include "DataHandler/headyawcollection.h"
#include "DataHandler/trackpath.h"
#include "DeadReckoningWizard/drdataprocessor.h"
#include "DeadReckoningWizard/drpathbuilder.h"
#include "DeadReckoningWizard/drtrackcolumns.h"
#include "LabelHandler/behaviorlabel.h"
#include "LabelHandler/labelinstance.h"
#include "testmain.h"
#include "testsupport.h"

#include <QRegularExpression>
#include <QtTest>

#include <array>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <random>
#include <vector>

using Vec = std::array<double, 3>;

namespace {

const double kPi = 3.141592653589793;
// In metres; the walk test uses it to turn metres into degrees.
const double kEarthRadius = 6.371e6;

double Rad(double degrees)
{
    return degrees * kPi / 180.0;
}

// Signed difference of two angles in degrees, in [-180, 180).
double AngleDiff(double a, double b)
{
    // fmod keeps the sign of its first argument, so d lies between -360 and 360 and one step of
    // 360 either way is enough: -170 against 170 gives -340 and then 20.
    double d = std::fmod(a - b, 360.0);
    if (d < -180.0)
        d += 360.0;
    if (d >= 180.0)
        d -= 360.0;
    return d;
}

// The three rotations follow the right-hand rule: a quarter turn takes y to z here, z to x in RotY
// and x to y in RotZ.
Vec RotX(double a, const Vec& v)
{
    const double c = std::cos(a), s = std::sin(a);
    return {v[0], c * v[1] - s * v[2], s * v[1] + c * v[2]};
}

Vec RotY(double a, const Vec& v)
{
    const double c = std::cos(a), s = std::sin(a);
    return {c * v[0] + s * v[2], v[1], -s * v[0] + c * v[2]};
}

Vec RotZ(double a, const Vec& v)
{
    const double c = std::cos(a), s = std::sin(a);
    return {c * v[0] - s * v[1], s * v[0] + c * v[1], v[2]};
}

// A tag's attitude: a yaw about the world's z axis, then a turn about the
// new y axis, then one about the new x axis (degrees). The world frame is
// (south, west, down), so the accelerometer reads the gravity direction
// (0, 0, 1) when the tag lies level, and the animal moves along the tag's
// -x axis: a yaw of b degrees means a travel bearing of b.
struct Attitude
{
    double aboutX = 0.0;
    double aboutY = 0.0;
    double yaw = 0.0;
};

// World vector seen in the tag's frame: Q^T v, Q = Rz(yaw) Ry(aboutY) Rx(aboutX).
Vec InTag(const Attitude& a, const Vec& world)
{
    // The inverse of a product undoes the turns in reverse: the yaw first, then the turn about y,
    // then the one about x, each with its sign flipped.
    return RotX(-Rad(a.aboutX), RotY(-Rad(a.aboutY), RotZ(-Rad(a.yaw), world)));
}

Vec Gravity(const Attitude& a)
{
    // The yaw drops out because it turns about the gravity direction itself. What remains is (-sin
    // Y, sin X cos Y, cos X cos Y), with X and Y for the two tilts, so 30 degrees about x reads
    // (0, 0.5, 0.87).
    return InTag(a, {0.0, 0.0, 1.0});
}

// The earth's field in the world frame: horizontal strength 0.25 towards
// magnetic north (declination degrees east of true north), 0.4 downwards.
Vec EarthField(double declination)
{
    // With x to the south and y to the west, north and east are both negative: a declination of 0
    // gives (-0.25, 0, 0.4).
    const double d = Rad(declination);
    return {-0.25 * std::cos(d), -0.25 * std::sin(d), 0.4};
}

// The heading this system gives a tag with that yaw: 180 + declination - yaw.
double ExpectedHeading(double yaw, double declination)
{
    // A level tag with yaw b sees the horizontal field at the angle 180 + declination - b of its
    // own axes. Wrapping gives -180 where the processor gives +180, so results are compared
    // through AngleDiff, for which the two are the same.
    return AngleDiff(180.0 + declination - yaw, 0.0);
}

std::unique_ptr<DataSet> MakeColumns(const QStringList& names, std::vector<std::vector<double>> columns)
{
    return TestSupport::MakeColumnDataSet(names, std::move(columns));
}

const QStringList kSensorNames = {"Acc_X", "Acc_Y", "Acc_Z", "Comp_X", "Comp_Y", "Comp_Z", "Speed"};
// The enumerators are positions in kSensorNames, and the recording fills its columns by them, so
// names and enumerators have to stay in the same order.
enum { kAccX = 0, kAccY, kAccZ, kCompX, kCompY, kCompZ, kSpeedColumn };

// Rows of a tag: gravity and compass readings (plus a hard-iron offset) for
// each attitude, and a speed.
struct TagRecording
{
    std::vector<std::vector<double>> columns = std::vector<std::vector<double>>(7);

    // Appends one row. The hard-iron offset is added after the turn into the tag's frame: it is
    // fixed to the tag and stays the same in every attitude.
    void Add(const Attitude& a, double declination, const Vec& hardIron, double speed = 0.0)
    {
        const Vec g = Gravity(a);
        const Vec m = InTag(a, EarthField(declination));
        for (int k = 0; k < 3; ++k) {
            columns[size_t(kAccX + k)].push_back(g[size_t(k)]);
            columns[size_t(kCompX + k)].push_back(m[size_t(k)] + hardIron[size_t(k)]);
        }
        columns[kSpeedColumn].push_back(speed);
    }
    int Rows() const { return int(columns[0].size()); }
    std::unique_ptr<DataSet> Build() const { return MakeColumns(kSensorNames, columns); }
};

// Pitch and roll the way the definitions say, every window summed afresh.
void ReferencePitchRoll(const std::vector<double>& a, const std::vector<double>& b, const std::vector<double>& c,
                        int window, std::vector<double>& pitch, std::vector<double>& roll)
{
    const int n = int(a.size());
    // Half the window, rounded down, on each side of the row: 40 and 41 both cover 41 rows. Rows
    // without a full window keep the 0 assigned below.
    const int half = window / 2;
    pitch.assign(size_t(n), 0.0);
    roll.assign(size_t(n), 0.0);
    for (int i = half; i < n - half; ++i) {
        double sa = 0, sb = 0, sc = 0;
        for (int j = i - half; j <= i + half; ++j) {
            // The unit vectors are rounded to float on purpose. Float rounding is far coarser than
            // the 1e-9 degrees allowed in the comparison, so a reference in double throughout
            // would not match.
            const float fa = float(a[size_t(j)]), fb = float(b[size_t(j)]), fc = float(c[size_t(j)]);
            const float length = float(std::sqrt(double(fb * fb + fa * fa + fc * fc)));
            sa += fa / length;
            sb += fb / length;
            sc += fc / length;
        }
        const double w = 2 * half + 1;
        sa /= w;
        sb /= w;
        sc /= w;
        // The second axis gives the pitch and the first the roll, each against the length of the
        // other two, so both stay within -90 to 90.
        pitch[size_t(i)] = std::atan2(sb, std::sqrt(sa * sa + sc * sc)) * 180.0 / kPi;
        roll[size_t(i)] = std::atan2(sa, std::sqrt(sb * sb + sc * sc)) * 180.0 / kPi;
    }
}

// VeDBA from its definition: the window mean is the static part, and the length of what remains of
// the sample is the result. Windows and margins follow the same rule as for pitch and roll.
void ReferenceVeDBA(const std::vector<double>& x, const std::vector<double>& y, const std::vector<double>& z,
                    int window, std::vector<double>& out)
{
    const int n = int(x.size());
    const int half = window / 2;
    out.assign(size_t(n), 0.0);
    for (int i = half; i < n - half; ++i) {
        double sx = 0, sy = 0, sz = 0;
        for (int j = i - half; j <= i + half; ++j) {
            sx += x[size_t(j)];
            sy += y[size_t(j)];
            sz += z[size_t(j)];
        }
        const double w = 2 * half + 1;
        const double dx = x[size_t(i)] - sx / w, dy = y[size_t(i)] - sy / w, dz = z[size_t(i)] - sz / w;
        out[size_t(i)] = std::sqrt(dx * dx + dy * dy + dz * dz);
    }
}

// Uniform values between lo and hi; the seed makes a channel repeatable, and different seeds keep
// the channels independent of each other.
std::vector<double> Noise(size_t n, unsigned seed, double lo, double hi)
{
    std::mt19937 gen(seed);
    std::uniform_real_distribution<double> dist(lo, hi);
    std::vector<double> v(n);
    for (double& value : v)
        value = dist(gen);
    return v;
}

} // namespace

// Grouped by stage, in the order the checks rest on each other: a fault in levelling or pitch and
// roll also shows in the heading and walk tests, so the narrower test is the one to read first.
class TestDRDataProcessor : public QObject
{
    Q_OBJECT

private slots:
    // Levelling and headings
    void levelsGravityOntoZ_data();
    void levelsGravityOntoZ();
    void headingOfPlainVectors_data();
    void headingOfPlainVectors();
    void recoversHeadingOfTiltedTag_data();
    void recoversHeadingOfTiltedTag();
    void headingStreamsLikeWholeArrays();
    void correctedHeadingLevelsAndTurns();
    void correctedHeadingNeedsItsColumns();
    void refusesBadInputs();

    // Pitch and roll, VeDBA
    void pitchRollOfSimplePoses();
    void pitchRollMatchesFreshWindows_data();
    void pitchRollMatchesFreshWindows();
    void veDBAMatchesFreshWindows_data();
    void veDBAMatchesFreshWindows();
    void veDBAOfConstantSignalIsZero();
    void labelVeDBAOnlyOnLabelledRows();
    void veDBAStopsWhenCancelled_data();
    void veDBAStopsWhenCancelled();

    // Compass calibration
    void hardIronFromCalibrationRanges();
    void hardIronTracksMinimumAndMaximumApart();
    void hardIronUsesStoredOffset();
    void hardIronUsesStoredMinMax();
    void hardIronNeedsRanges();
    void compassCorrection2DUsesFlatRange();
    void softIronTurnsEllipseIntoCircle_data();
    void softIronTurnsEllipseIntoCircle();
    void normalizeKeepsZeroVectors();

    // Dead reckoning
    void syntheticWalkIsDeadReckoned();
    void deadReckoningTrackShape();
    void deadReckoningColumnsAreTheTrackColumns_data();
    void deadReckoningColumnsAreTheTrackColumns();
    void deadReckoningColumnsRefuseLikeTheTrack();
    void wizardChannelsAtAnyScale_data();
    void wizardChannelsAtAnyScale();
};

// ---------------------------------------------------------------------------

void TestDRDataProcessor::levelsGravityOntoZ_data()
{
    QTest::addColumn<double>("aboutX");
    QTest::addColumn<double>("aboutY");
    QTest::addColumn<int>("mode");

    QTest::newRow("level") << 0.0 << 0.0 << 0;
    QTest::newRow("pitch only +30") << 30.0 << 0.0 << 0;
    QTest::newRow("pitch only -55") << -55.0 << 0.0 << 0;
    // The roll that the x-then-y rotation with the roll's own sign doubles.
    QTest::newRow("roll only +30") << 0.0 << -30.0 << 0;
    QTest::newRow("roll only -40") << 0.0 << 40.0 << 0;
    QTest::newRow("combined 25/-40") << 25.0 << -40.0 << 0;
    QTest::newRow("combined -60/20") << -60.0 << 20.0 << 0;
    QTest::newRow("steep 80/5") << 80.0 << 5.0 << 0;
    QTest::newRow("mode 1 combined") << 25.0 << -40.0 << 1;
    QTest::newRow("mode 1 roll only") << 0.0 << 35.0 << 1;
    QTest::newRow("mode 2 combined") << -15.0 << 50.0 << 2;
    QTest::newRow("mode 3 combined") << 45.0 << 10.0 << 3;
}

void TestDRDataProcessor::levelsGravityOntoZ()
{
    QFETCH(double, aboutX);
    QFETCH(double, aboutY);
    QFETCH(int, mode);
    // Twenty yaws of the same tilt: the yaw must not matter.
    for (int k = 0; k < 20; ++k) {
        // Twenty steps of 18 degrees make one full turn.
        const Attitude a{aboutX, aboutY, 18.0 * k};
        const Vec g = Gravity(a);
        double pitch = 0, roll = 0;
        // A window of 1 has no margin, so the single row gets its own pitch and roll rather than
        // the 0 of a row without a full window.
        DRDataProcessor::ComputePitchRoll(&g[0], &g[1], &g[2], 1, 1, &pitch, &roll);
        if (mode >= 2) {
            pitch = -pitch; // those modes take angles of the opposite sign
            roll = -roll;
        }
        double x = g[0], y = g[1], z = g[2];
        // The vector is turned in place. Levelling gravity itself must give (0, 0, 1), which
        // checks the order and the signs of both rotations at once.
        DRDataProcessor::TiltCorrection(&pitch, &roll, &x, &y, &z, 1, mode);
        QVERIFY2(std::fabs(x) < 2e-6 && std::fabs(y) < 2e-6 && std::fabs(z - 1.0) < 2e-6,
                 qPrintable(QStringLiteral("(%1, %2, %3) yaw %4").arg(x).arg(y).arg(z).arg(a.yaw)));
    }
    // An unknown mode leaves the vector.
    double p = 30.0, r = 20.0, x = 0.1, y = 0.2, z = 0.3;
    DRDataProcessor::TiltCorrection(&p, &r, &x, &y, &z, 1, 7);
    QCOMPARE(x, 0.1);
    QCOMPARE(z, 0.3);
}

void TestDRDataProcessor::headingOfPlainVectors_data()
{
    QTest::addColumn<double>("x");
    QTest::addColumn<double>("y");
    QTest::addColumn<double>("expected");

    QTest::newRow("north") << 1.0 << 0.0 << 0.0;
    QTest::newRow("y") << 0.0 << 1.0 << 90.0;
    QTest::newRow("-x is +180") << -1.0 << 0.0 << 180.0;
    // The seam of atan2: on the negative x axis the angle is +180, and a hair below it the result
    // jumps to just above -180.
    QTest::newRow("just below -x") << -1.0 << -1e-9 << -180.0 + 1e-9 * 180.0 / kPi;
    QTest::newRow("-y") << 0.0 << -1.0 << -90.0;
    QTest::newRow("zero") << 0.0 << 0.0 << 0.0;
}

void TestDRDataProcessor::headingOfPlainVectors()
{
    QFETCH(double, x);
    QFETCH(double, y);
    QFETCH(double, expected);
    // A start value that is no angle, so a call that writes nothing cannot pass, not even for the
    // zero vector, whose heading is 0.
    double out = 1234.0;
    DRDataProcessor::HeadingAngles(&x, &y, 1, &out);
    QCOMPARE(out, expected);

    // Through the whole heading computation: level tag, stored offset.
    const Vec offset = {0.5, -0.75, 0.25};
    const double length = std::hypot(x, y);
    // The zero vector has no direction to recover, so its row ends after the direct call.
    if (length == 0.0)
        return;
    // The sample is the vector plus the offset, with z equal to the offset alone, so the
    // correction must give back exactly (x, y, 0) before levelling.
    auto data = MakeColumns({"cx", "cy", "cz"}, {{x + offset[0]}, {y + offset[1]}, {offset[2]}});
    HeadYawCollection collection;
    collection.SetCompassAttributes(0, 1, 2);
    collection.GetCalibration()->SetOffset(offset[0], offset[1], offset[2]);
    const double pitch = 0.0, roll = 0.0;
    DRDataProcessor processor;
    // Using a stored offset prints a debug line. The expectation has to stand before the call, and
    // the test fails if the message does not come.
    QTest::ignoreMessage(QtDebugMsg, QRegularExpression(QStringLiteral("^Offset: ")));
    std::unique_ptr<double[]> heading(processor.Heading(&pitch, &roll, data.get(), &collection, false));
    QVERIFY(heading);
    QVERIFY(heading[0] > -180.0 && heading[0] <= 180.0);
    // Compared as a wrapped difference, since for the -x direction a small rounding error may land
    // on either side of the seam.
    QVERIFY2(std::fabs(AngleDiff(heading[0], expected)) < 1e-5, qPrintable(QString::number(heading[0])));
}

void TestDRDataProcessor::recoversHeadingOfTiltedTag_data()
{
    QTest::addColumn<double>("aboutX");
    QTest::addColumn<double>("aboutY");
    QTest::addColumn<double>("declination");

    QTest::newRow("level") << 0.0 << 0.0 << 0.0;
    QTest::newRow("pitched") << 35.0 << 0.0 << 0.0;
    QTest::newRow("rolled") << 0.0 << -35.0 << 0.0;
    QTest::newRow("both") << 25.0 << 30.0 << 0.0;
    QTest::newRow("both, declination") << -20.0 << -25.0 << 11.0;
    QTest::newRow("steep, west declination") << 65.0 << 10.0 << -7.0;
}

// Every yaw of a tilted tag, with a hard-iron offset the calibration
// ranges must find: the heading is 180 + declination - yaw, wrapped.
void TestDRDataProcessor::recoversHeadingOfTiltedTag()
{
    QFETCH(double, aboutX);
    QFETCH(double, aboutY);
    QFETCH(double, declination);
    const Vec hardIron = {0.31, -0.22, 0.17};
    TagRecording tag;
    // A full turn lying level takes x and y through both ends of the horizontal field. The
    // declinations are whole degrees, so the samples hit the ends themselves and the midpoint is
    // the offset to within 1e-12.
    for (int k = 0; k < 360; ++k)
        tag.Add({0.0, 0.0, double(k)}, declination, hardIron);
    // The same turn with the tag on its side, where the horizontal field passes through z instead,
    // which a level tag cannot show.
    for (int k = 0; k < 360; ++k)
        tag.Add({90.0, 0.0, double(k)}, declination, hardIron);
    const int first = tag.Rows();
    // The half degree keeps the expected headings off the seam at 180, as the yaws step by 5 and
    // the declinations are whole.
    for (int k = 0; k < 72; ++k)
        tag.Add({aboutX, aboutY, -180.0 + 5.0 * k + 0.5}, declination, hardIron);
    auto data = tag.Build();
    const int n = data->GetItemCount();

    HeadYawCollection collection;
    collection.SetCompassAttributes(kCompX, kCompY, kCompZ);
    // Ranges hold the first row and the one past the last: rows 0 to 359 are the flat turn, 360 to
    // 719 the one on the side.
    collection.GetCalibration()->SetFlatRange(0, 360);
    collection.GetCalibration()->SetSideRange(360, 720);
    std::vector<double> pitch(static_cast<size_t>(n)), roll(static_cast<size_t>(n));
    DRDataProcessor processor;
    // Each attitude lasts one row only, so a longer window would mix different poses.
    QVERIFY(processor.PitchRoll(pitch.data(), roll.data(), data.get(), kAccX, kAccY, kAccZ, 1));
    std::unique_ptr<double[]> heading(processor.Heading(pitch.data(), roll.data(), data.get(), &collection, false));
    QVERIFY2(heading, qPrintable(processor.GetErrorText()));

    // Heading has stored the derived offset in the calibration, and a later call with this
    // collection would use it instead of the ranges.
    double ox, oy, oz;
    collection.GetCalibration()->GetOffset(ox, oy, oz);
    QVERIFY(std::fabs(ox - hardIron[0]) < 1e-12);
    QVERIFY(std::fabs(oy - hardIron[1]) < 1e-12);
    QVERIFY(std::fabs(oz - hardIron[2]) < 1e-12);

    for (int i = first; i < n; ++i) {
        const double yaw = -180.0 + 5.0 * (i - first) + 0.5;
        const double expected = ExpectedHeading(yaw, declination);
        QVERIFY(heading[i] > -180.0 && heading[i] <= 180.0);
        // The levelling works in single precision, so the tolerance is far above double rounding
        // but still well below a thousandth of a degree.
        QVERIFY2(std::fabs(AngleDiff(heading[size_t(i)], expected)) < 2e-4,
                 qPrintable(QStringLiteral("yaw %1: %2, expected %3").arg(yaw).arg(heading[i]).arg(expected)));
    }
}

// The streamed heading equals the whole-array composition of the public
// steps, bit for bit, across block boundaries and with soft iron.
void TestDRDataProcessor::headingStreamsLikeWholeArrays()
{
    const size_t n = 10000;
    auto cx = Noise(n, 1, -40, 60), cy = Noise(n, 2, -50, 30), cz = Noise(n, 3, -20, 20);
    auto pitch = Noise(n, 4, -50, 50), roll = Noise(n, 5, -50, 50);
    auto data = MakeColumns({"cx", "cy", "cz"}, {cx, cy, cz});
    for (bool softIron : {false, true}) {
        // Two collections with equal ranges: the first run stores its offset in a, so sharing one
        // would leave the second run nothing to derive.
        HeadYawCollection a, b;
        for (HeadYawCollection* c : {&a, &b}) {
            c->SetCompassAttributes(0, 1, 2);
            c->GetCalibration()->SetFlatRange(100, 4500);
            c->GetCalibration()->SetSideRange(5000, 9100);
        }
        DRDataProcessor processor;
        std::unique_ptr<double[]> streamed(processor.Heading(pitch.data(), roll.data(), data.get(), &a, softIron));
        QVERIFY(streamed);

        // The reference order is hard iron, unit length, levelling, the optional soft iron, then
        // the angle. Soft iron works on the levelled x and y, so moving it forward would give
        // other headings.
        std::vector<double> x = cx, y = cy, z = cz, expected(n);
        QVERIFY(processor.CompassCorrection(data.get(), &b, x.data(), y.data(), z.data(), pitch.data(), roll.data()));
        DRDataProcessor::NormalizeVectors(x.data(), y.data(), z.data(), int(n));
        DRDataProcessor::TiltCorrection(pitch.data(), roll.data(), x.data(), y.data(), z.data(), int(n), 0);
        if (softIron)
            QVERIFY(processor.SoftIronCorrection(data.get(), &b, x.data(), y.data(), z.data()));
        DRDataProcessor::HeadingAngles(x.data(), y.data(), int(n), expected.data());
        for (size_t i = 0; i < n; ++i)
            QCOMPARE(streamed[i], expected[i]);
    }
}

void TestDRDataProcessor::correctedHeadingLevelsAndTurns()
{
    // A tilted tag after the ellipsoid correction: unit compass vectors.
    const Attitude tilt{20.0, -15.0, 0.0};
    std::vector<std::vector<double>> columns(6);
    const int n = 200;
    for (int i = 0; i < n; ++i) {
        // The tilt is constant and only the yaw moves, so the average over a window equals the
        // pose of each row and the windowed pitch and roll are right.
        const Attitude a{tilt.aboutX, tilt.aboutY, 1.5 * i};
        const Vec g = Gravity(a);
        Vec m = InTag(a, EarthField(0.0));
        const double length = std::sqrt(m[0] * m[0] + m[1] * m[1] + m[2] * m[2]);
        for (int k = 0; k < 3; ++k) {
            columns[size_t(k)].push_back(g[size_t(k)]);
            // Only the compass is scaled to unit length; gravity already has length 1.
            columns[size_t(3 + k)].push_back(m[size_t(k)] / length);
        }
    }
    auto data = MakeColumns({DRAttributeName(DR_ACC_X_COR), DRAttributeName(DR_ACC_Y_COR),
                             DRAttributeName(DR_ACC_Z_COR), DRAttributeName(DR_COMP_X_ERROR_COR),
                             DRAttributeName(DR_COMP_Y_ERROR_COR), DRAttributeName(DR_COMP_Z_ERROR_COR)},
                            columns);
    DRDataProcessor processor;
    std::unique_ptr<double[]> plain(processor.CorrectedHeading(data.get(), 0.0, 0.0, 0.0, 0));
    // The three numbers after the data set are offsets for pitch, roll and yaw, in degrees.
    std::unique_ptr<double[]> turned(processor.CorrectedHeading(data.get(), 0.0, 0.0, 10.0, 0));
    QVERIFY(plain && turned);
    // Window 40: rows 20 .. n - 21 are levelled.
    for (int i = 20; i < n - 20; ++i) {
        const double expected = ExpectedHeading(1.5 * i, 0.0);
        QVERIFY2(std::fabs(AngleDiff(plain[size_t(i)], expected)) < 2e-4, qPrintable(QString::number(i)));
    }
    // A yaw offset on a level vector turns the heading by -offset.
    auto level = MakeColumns({DRAttributeName(DR_ACC_X_COR), DRAttributeName(DR_ACC_Y_COR),
                              DRAttributeName(DR_ACC_Z_COR), DRAttributeName(DR_COMP_X_ERROR_COR),
                              DRAttributeName(DR_COMP_Y_ERROR_COR), DRAttributeName(DR_COMP_Z_ERROR_COR)},
                             {{0.0}, {0.0}, {1.0}, {0.6}, {0.8}, {0.0}});
    // One level row, where pitch and roll are 0 with or without a full window, so the offsets
    // alone turn the vector. Without any, the heading is that of (0.6, 0.8), about 53.13 degrees.
    std::unique_ptr<double[]> a(processor.CorrectedHeading(level.get(), 0.0, 0.0, 0.0, 0));
    std::unique_ptr<double[]> b(processor.CorrectedHeading(level.get(), 0.0, 0.0, 10.0, 0));
    // Levelling works in single precision.
    QVERIFY(std::fabs(a[0] - std::atan2(0.8, 0.6) * 180.0 / kPi) < 1e-5);
    // A yaw offset of 10 takes it to about 43.13.
    QVERIFY(std::fabs(b[0] - (a[0] - 10.0)) < 1e-5);
    // A pitch offset on a level tag is a tilt: the vector is turned out of level.
    std::unique_ptr<double[]> c(processor.CorrectedHeading(level.get(), 30.0, 0.0, 0.0, 0));
    // Turning (0.6, 0.8, 0) by 30 degrees about x shrinks y to about 0.69, which moves the heading
    // by some 4 degrees; the check asks for more than 1.
    QVERIFY(std::fabs(c[0] - a[0]) > 1.0);
}

void TestDRDataProcessor::correctedHeadingNeedsItsColumns()
{
    // Five of the six columns are there; the refusal must name the sixth.
    auto data = MakeColumns({"Acc_X_Cor", "Acc_Y_Cor", "Acc_Z_Cor", "Comp_X_ErrorCor", "Comp_Y_ErrorCor"},
                            {{0.0}, {0.0}, {1.0}, {1.0}, {0.0}});
    DRDataProcessor processor;
    QVERIFY(!processor.CorrectedHeading(data.get(), 0, 0, 0, 0));
    QVERIFY(processor.GetErrorText().contains("Comp_Z_ErrorCor"));
    QVERIFY(!processor.CorrectedHeading(nullptr, 0, 0, 0, 0));
}

void TestDRDataProcessor::refusesBadInputs()
{
    auto data = MakeColumns({"a", "b", "c"}, {{1, 2, 3}, {1, 2, 3}, {1, 2, 3}});
    DRDataProcessor processor;
    std::vector<double> p(3), r(3);
    // Three columns are numbered 0 to 2, so column 3 does not exist; the calls after it try a
    // negative column and a window of 0.
    QVERIFY(!processor.PitchRoll(p.data(), r.data(), data.get(), 0, 1, 3, 4));
    QVERIFY(!processor.GetErrorText().isEmpty());
    QVERIFY(!processor.PitchRoll(p.data(), r.data(), data.get(), -1, 1, 2, 4));
    QVERIFY(!processor.PitchRoll(p.data(), r.data(), data.get(), 0, 1, 2, 0));
    QVERIFY(processor.PitchRoll(p.data(), r.data(), data.get(), 0, 1, 2, 1));
    // A call that succeeds clears the message of an earlier refusal, so the text always belongs to
    // the last call here.
    QVERIFY(processor.GetErrorText().isEmpty());
    QVERIFY(!processor.VeDBA(data.get(), 0, 1, 2, 0));
    QVERIFY(!processor.VeDBA(data.get(), 0, 5, 2, 4));
    QVERIFY(!processor.VeDBA(nullptr, 0, 1, 2, 4));
    QVERIFY(!processor.LabelVeDBA(data.get(), 0, 1, 2, -3, {}));

    HeadYawCollection collection; // compass columns unset (-1)
    QVERIFY(!processor.Heading(p.data(), r.data(), data.get(), &collection, false));
    collection.SetCompassAttributes(0, 1, 2);
    QVERIFY(!processor.Heading(nullptr, r.data(), data.get(), &collection, false));
    QVERIFY(!processor.Heading(p.data(), r.data(), data.get(), nullptr, false));
    // No stored offset and no ranges: nothing to calibrate from.
    QVERIFY(!processor.Heading(p.data(), r.data(), data.get(), &collection, false));
    QVERIFY(processor.GetErrorText().contains("calibration ranges"));
}

// ---------------------------------------------------------------------------

void TestDRDataProcessor::pitchRollOfSimplePoses()
{
    const int n = 100;
    // The results start at -1, so a margin row that is skipped instead of set to 0 is noticed.
    std::vector<double> zero(n, 0.0), one(n, 1.0), p(n, -1.0), r(n, -1.0);
    DRDataProcessor::ComputePitchRoll(zero.data(), zero.data(), one.data(), n, 40, p.data(), r.data());
    for (int i = 0; i < n; ++i) {
        QCOMPARE(p[size_t(i)], 0.0);
        QCOMPARE(r[size_t(i)], 0.0);
    }
    DRDataProcessor::ComputePitchRoll(zero.data(), one.data(), zero.data(), n, 40, p.data(), r.data());
    // A window of 40 reaches 20 rows to each side, so rows 20 to 79 of the 100 have a full one; 19
    // and 80 are the nearest that do not.
    QCOMPARE(p[20], 90.0);
    QCOMPARE(p[79], 90.0);
    QCOMPARE(p[19], 0.0);
    QCOMPARE(p[80], 0.0);
    QCOMPARE(r[50], 0.0);
    // The first axis gives the roll.
    DRDataProcessor::ComputePitchRoll(one.data(), zero.data(), one.data(), n, 41, p.data(), r.data());
    QCOMPARE(r[50], 45.0);
    QCOMPARE(r[19], 0.0);
    QCOMPARE(r[20], 45.0);
    QCOMPARE(r[79], 45.0);
    QCOMPARE(r[80], 0.0);
    // A window wider than the data leaves every row at 0, reading nothing outside.
    std::vector<double> sp(5, 7.0), sr(5, 7.0);
    // Six rows to each side do not fit into five. The 7s put in beforehand show that the rows are
    // still set to 0.
    DRDataProcessor::ComputePitchRoll(one.data(), one.data(), one.data(), 5, 12, sp.data(), sr.data());
    for (int i = 0; i < 5; ++i)
        QCOMPARE(sp[size_t(i)], 0.0);
}

void TestDRDataProcessor::pitchRollMatchesFreshWindows_data()
{
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("window");
    QTest::newRow("window 40") << 10000 << 40;
    QTest::newRow("window 41") << 10000 << 41;
    QTest::newRow("window 1") << 300 << 1;
    QTest::newRow("window 2") << 300 << 2;
    // 81 rows hold one window of 40 + 1 + 40, so row 40 alone gets a value; with 80 rows none
    // does.
    QTest::newRow("exactly one window") << 81 << 80;
    QTest::newRow("one row short of a window") << 80 << 80;
    QTest::newRow("window 999 over blocks") << 9000 << 999;
}

void TestDRDataProcessor::pitchRollMatchesFreshWindows()
{
    QFETCH(int, rows);
    QFETCH(int, window);
    // The third channel never falls below 0.2, which keeps each vector's length clear of 0 and the
    // division well defined.
    const auto a = Noise(size_t(rows), 11, -1, 1), b = Noise(size_t(rows), 12, -1, 1),
               c = Noise(size_t(rows), 13, 0.2, 1.5);
    std::vector<double> p(static_cast<size_t>(rows)), r(static_cast<size_t>(rows)), ep, er;
    DRDataProcessor::ComputePitchRoll(a.data(), b.data(), c.data(), rows, window, p.data(), r.data());
    ReferencePitchRoll(a, b, c, window, ep, er);
    for (int i = 0; i < rows; ++i) {
        // The tolerance leaves room for sums added up in a different order, not for a window that
        // is off by a row, which would shift noise like this far more.
        QVERIFY2(std::fabs(p[size_t(i)] - ep[size_t(i)]) < 1e-9, qPrintable(QString::number(i)));
        QVERIFY2(std::fabs(r[size_t(i)] - er[size_t(i)]) < 1e-9, qPrintable(QString::number(i)));
    }
}

void TestDRDataProcessor::veDBAMatchesFreshWindows_data()
{
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("window");
    QTest::newRow("window 80") << 10000 << 80;
    QTest::newRow("window 41") << 5000 << 41;
    QTest::newRow("window 1") << 100 << 1;
    // 30 rows cannot hold the 40 rows needed on each side, so the whole result is 0.
    QTest::newRow("window wider than data") << 30 << 80;
}

void TestDRDataProcessor::veDBAMatchesFreshWindows()
{
    QFETCH(int, rows);
    QFETCH(int, window);
    auto x = Noise(size_t(rows), 21, -2, 2), y = Noise(size_t(rows), 22, -2, 2), z = Noise(size_t(rows), 23, -2, 2);
    auto data = MakeColumns({"x", "y", "z"}, {x, y, z});
    DRDataProcessor processor;
    std::unique_ptr<double[]> out(processor.VeDBA(data.get(), 0, 1, 2, window));
    QVERIFY(out);
    std::vector<double> expected;
    ReferenceVeDBA(x, y, z, window, expected);
    for (int i = 0; i < rows; ++i)
        QVERIFY2(std::fabs(out[size_t(i)] - expected[size_t(i)]) < 1e-12, qPrintable(QString::number(i)));
    const int half = window / 2;
    // The margin may be wider than the data, as with 30 rows and a half window of 40; the smaller
    // count keeps the loop inside the array. The margins must be exactly 0, not merely close.
    for (int i = 0; i < std::min(half, rows); ++i) {
        QCOMPARE(out[size_t(i)], 0.0);
        QCOMPARE(out[size_t(rows - 1 - i)], 0.0);
    }
}

// The static part is the mean of the rows summed (window + 1 of them for an
// even window), so a still tag has no dynamic acceleration at all.
void TestDRDataProcessor::veDBAOfConstantSignalIsZero()
{
    const int n = 200;
    auto data = MakeColumns({"x", "y", "z"},
                            {std::vector<double>(n, 0.3), std::vector<double>(n, -0.4), std::vector<double>(n, 1.2)});
    DRDataProcessor processor;
    // 40 also sums 41 rows. Dividing that sum by 40 would leave a fortieth of the signal, 1.3 / 40
    // = 0.0325 for this vector, instead of 0.
    for (int window : {40, 41}) {
        std::unique_ptr<double[]> out(processor.VeDBA(data.get(), 0, 1, 2, window));
        for (int i = 0; i < n; ++i)
            QVERIFY(std::fabs(out[size_t(i)]) < 1e-15);
    }
}

void TestDRDataProcessor::labelVeDBAOnlyOnLabelledRows()
{
    const int n = 500, window = 40;
    auto x = Noise(n, 31, -2, 2), y = Noise(n, 32, -2, 2), z = Noise(n, 33, -2, 2);
    auto data = MakeColumns({"x", "y", "z"}, {x, y, z});
    // Segments near both ends, an overlap across two labels, one past the end.
    std::vector<std::unique_ptr<CutSegment>> segments;
    // Each pair is a first row and one past the last. Rows 140 to 159 lie in two segments, and the
    // last segment runs 100 rows beyond the data.
    for (auto range : std::vector<std::pair<int, int>>{{0, 50}, {100, 160}, {140, 220}, {480, 600}})
        segments.push_back(std::make_unique<CutSegment>(range.first, range.second));
    BehaviorLabel walk, rest;
    // Segments 0, 1 and 3 go to one label and 2 to the other, so the overlap is between labels.
    // The instances get raw pointers to the segments, which are declared before the labels and
    // therefore outlive them.
    for (int k : {0, 1, 3}) {
        auto* instance = new LabelInstance();
        instance->SetCutSegment(segments[size_t(k)].get());
        walk.AddLabelSilent(instance);
    }
    auto* instance = new LabelInstance();
    instance->SetCutSegment(segments[2].get());
    rest.AddLabelSilent(instance);

    DRDataProcessor processor;
    std::unique_ptr<double[]> all(processor.VeDBA(data.get(), 0, 1, 2, window));
    std::unique_ptr<double[]> labelled(processor.LabelVeDBA(data.get(), 0, 1, 2, window, {&walk, &rest}));
    QVERIFY(labelled);
    for (int i = 0; i < n; ++i) {
        // The union of the segments, cut off at the end of the data: rows 0 to 49, 100 to 219 and
        // 480 to 499.
        const bool inside = i < 50 || (i >= 100 && i < 220) || i >= 480;
        // A labelled row has the same value as in the full run, so its window also takes in rows
        // outside the segment: row 100 uses rows 80 to 120.
        QCOMPARE(labelled[size_t(i)], inside ? all[size_t(i)] : 0.0);
    }
    // The margins of the data still hold on labelled rows. With 20 rows to each side, the last
    // segment, rows 480 to 499, is 0 throughout.
    QCOMPARE(labelled[10], 0.0);  // half a window from the start
    QCOMPARE(labelled[490], 0.0); // and from the end
    QVERIFY(labelled[150] > 0.0);

    // No labels is valid input and gives an array of zeros, not null.
    std::unique_ptr<double[]> none(processor.LabelVeDBA(data.get(), 0, 1, 2, window, {}));
    for (int i = 0; i < n; ++i)
        QCOMPARE(none[size_t(i)], 0.0);
}

void TestDRDataProcessor::veDBAStopsWhenCancelled_data()
{
    // 200,000 rows and a window of 41: 49 blocks of 4,096 rows, a look for
    // a cancel every 16th.
    QTest::addColumn<int>("cancelAt");
    QTest::newRow("at the first look") << 1;
    QTest::newRow("at the last look") << 3;
    // The run asks three times in all, so a cancel set for the fourth ask never comes.
    QTest::newRow("never") << 4;
}

void TestDRDataProcessor::veDBAStopsWhenCancelled()
{
    QFETCH(int, cancelAt);
    const int n = 200000, window = 41;
    auto x = Noise(n, 41, -2, 2), y = Noise(n, 42, -2, 2), z = Noise(n, 43, -2, 2);
    // A missing sample in the middle makes the rows whose windows hold it NaN. NaN is not equal to
    // itself, which is why the results are compared as bytes.
    x[size_t(n / 2)] = std::numeric_limits<double>::quiet_NaN();
    auto data = MakeColumns({"x", "y", "z"}, {x, y, z});
    DRDataProcessor processor;
    std::vector<double> expected(size_t(n), -1.0);
    // The static routine works on the bare arrays without a progress object and so gives the
    // uninterrupted result.
    DRDataProcessor::ComputeVeDBA(x.data(), y.data(), z.data(), n, window, expected.data());

    const bool done = cancelAt > 3;
    TestSupport::CancelAtAsk progress(cancelAt);
    std::unique_ptr<double[]> out(processor.VeDBA(data.get(), 0, 1, 2, window, &progress));
    // A cancelled run returns null rather than a partly filled array, and WasCancelled tells this
    // apart from a refusal.
    QCOMPARE(bool(out), done);
    QCOMPARE(processor.WasCancelled(), !done);
    // No further ask follows the one that cancels, and an uncancelled run stops at three.
    QCOMPARE(progress.Asked(), std::min(cancelAt, 3));
    if (done)
        QVERIFY(std::memcmp(out.get(), expected.data(), sizeof(double) * size_t(n)) == 0);

    // On the labelled rows: a look before each segment's rows too.
    CutSegment segment(0, n);
    BehaviorLabel walk;
    auto* instance = new LabelInstance();
    instance->SetCutSegment(&segment);
    walk.AddLabelSilent(instance);
    TestSupport::CancelAtAsk labelled(cancelAt);
    std::unique_ptr<double[]> onLabels(processor.LabelVeDBA(data.get(), 0, 1, 2, window, {&walk}, &labelled));
    // The ask before the segment makes four in all, so none of the three table rows gets past them
    // and the labelled run is cancelled each time.
    QCOMPARE(bool(onLabels), cancelAt > 4);
    QCOMPARE(processor.WasCancelled(), cancelAt <= 4);
    // Zero stands for no cancel. The same processor must then finish normally, with nothing left
    // of the cancelled run, and one segment over all rows must equal the unlabelled result.
    TestSupport::CancelAtAsk never(0);
    onLabels.reset(processor.LabelVeDBA(data.get(), 0, 1, 2, window, {&walk}, &never));
    QVERIFY(onLabels);
    QVERIFY(std::memcmp(onLabels.get(), expected.data(), sizeof(double) * size_t(n)) == 0);
}

// ---------------------------------------------------------------------------

void TestDRDataProcessor::hardIronFromCalibrationRanges()
{
    // Flat rows 0-3 (pitch 0), side rows 4-7 (pitch 80): x over flat, z over
    // side, y over flat because the side pitch is the larger.
    auto data = MakeColumns(
        {"x", "y", "z"}, {{1, 5, 3, 2, 100, 100, 100, 100}, {-4, 2, 6, -1, 50, 60, 70, 80}, {9, 9, 9, 9, -3, 7, 2, 1}});
    // The side pitch, 80, is larger than the flat one, 0, which decides that y is taken from the
    // flat rows.
    std::vector<double> pitch = {0, 0, 0, 0, 80, 80, 80, 80};
    HeadYawCollection collection;
    collection.GetCalibration()->SetFlatRange(0, 4);
    collection.GetCalibration()->SetSideRange(4, 8);
    // The arrays start as copies of the columns and are corrected in place; the data set keeps its
    // raw values.
    std::vector<double> x(data->GetColumnData(0), data->GetColumnData(0) + 8);
    std::vector<double> y(data->GetColumnData(1), data->GetColumnData(1) + 8);
    std::vector<double> z(data->GetColumnData(2), data->GetColumnData(2) + 8);
    DRDataProcessor processor;
    // The roll may be null here, as the choice of range for y needs the pitch alone.
    QVERIFY(processor.CompassCorrection(data.get(), &collection, x.data(), y.data(), z.data(), pitch.data(), nullptr));
    double ox, oy, oz, a, b, c;
    collection.GetCalibration()->GetOffset(ox, oy, oz);
    QCOMPARE(ox, 3.0); // (1 + 5) / 2
    QCOMPARE(oy, 1.0); // (-4 + 6) / 2
    QCOMPARE(oz, 2.0); // (-3 + 7) / 2
    collection.GetCalibration()->GetMin(a, b, c);
    QCOMPARE(a, 1.0);
    QCOMPARE(b, -4.0);
    QCOMPARE(c, -3.0);
    collection.GetCalibration()->GetMax(a, b, c);
    QCOMPARE(a, 5.0);
    QCOMPARE(b, 6.0);
    QCOMPARE(c, 7.0);
    // Rows outside the range an offset came from are shifted too: y in row 7 is 80 - 1 = 79,
    // although the 1 comes from rows 0 to 3.
    QCOMPARE(x[0], -2.0);
    QCOMPARE(y[7], 79.0);
    QCOMPARE(z[4], -5.0);

    // With the flat pitch the larger, y comes from the side range.
    HeadYawCollection tilted;
    tilted.GetCalibration()->SetFlatRange(0, 4);
    tilted.GetCalibration()->SetSideRange(4, 8);
    // The sizes of the angles are compared, not the signed values: -85 beats 10, so the flat range
    // counts as the steeper one.
    std::vector<double> flatPitch = {-85, -85, -85, -85, 10, 10, 10, 10};
    std::vector<double> x2 = x, y2(data->GetColumnData(1), data->GetColumnData(1) + 8), z2 = z;
    QVERIFY(
        processor.CompassCorrection(data.get(), &tilted, x2.data(), y2.data(), z2.data(), flatPitch.data(), nullptr));
    tilted.GetCalibration()->GetOffset(ox, oy, oz);
    QCOMPARE(oy, 65.0); // (50 + 80) / 2
}

// The running minimum is its own test, not the "else" of the maximum: the
// last value below the maximum would otherwise pass for the minimum.
void TestDRDataProcessor::hardIronTracksMinimumAndMaximumApart()
{
    // An "else" would go wrong on x: after 3, -1, 5 the final 0 is below the maximum and would
    // replace the minimum -1. The y and z rows are built the same way, ending in 1 and 2.
    auto data = MakeColumns({"x", "y", "z"}, {{3, -1, 5, 0, 1, 1}, {2, -2, 4, 1, 1, 1}, {1, 1, 1, 4, -6, 2}});
    std::vector<double> pitch = {0, 0, 0, 90, 90, 90};
    HeadYawCollection collection;
    collection.GetCalibration()->SetFlatRange(0, 4);
    // Row 3 belongs to both ranges; overlapping ranges are accepted.
    collection.GetCalibration()->SetSideRange(3, 6);
    std::vector<double> x(6, 0.0), y(6, 0.0), z(6, 0.0);
    for (int i = 0; i < 6; ++i) {
        x[size_t(i)] = data->GetValue(i, 0);
        y[size_t(i)] = data->GetValue(i, 1);
        z[size_t(i)] = data->GetValue(i, 2);
    }
    DRDataProcessor processor;
    QVERIFY(processor.CompassCorrection(data.get(), &collection, x.data(), y.data(), z.data(), pitch.data(), nullptr));
    double minX, minY, minZ, maxX, maxY, maxZ;
    collection.GetCalibration()->GetMin(minX, minY, minZ);
    collection.GetCalibration()->GetMax(maxX, maxY, maxZ);
    QCOMPARE(minX, -1.0);
    QCOMPARE(maxX, 5.0);
    QCOMPARE(minY, -2.0);
    QCOMPARE(maxY, 4.0);
    QCOMPARE(minZ, -6.0);
    QCOMPARE(maxZ, 4.0);
}

void TestDRDataProcessor::hardIronUsesStoredOffset()
{
    auto data = MakeColumns({"x", "y", "z"}, {{1, 5}, {-4, 2}, {9, 9}});
    HeadYawCollection collection;
    collection.GetCalibration()->SetOffset(1, 2, 3);
    // A marker: if the correction derived extremes after all, this stored minimum would be
    // overwritten.
    collection.GetCalibration()->SetMin(-7, -7, -7);
    std::vector<double> x = {1, 5}, y = {-4, 2}, z = {9, 9};
    DRDataProcessor processor;
    QTest::ignoreMessage(QtDebugMsg, QRegularExpression(QStringLiteral("^Offset: ")));
    // With a complete stored offset nothing is derived, so neither ranges nor pitch are needed and
    // both angle arrays may be null.
    QVERIFY(processor.CompassCorrection(data.get(), &collection, x.data(), y.data(), z.data(), nullptr, nullptr));
    QCOMPARE(x[1], 4.0);
    QCOMPARE(y[0], -6.0);
    QCOMPARE(z[0], 6.0);
    double a, b, c;
    collection.GetCalibration()->GetMin(a, b, c);
    QCOMPARE(a, -7.0); // untouched

    // An offset with a zero component counts as unset: derived afresh.
    HeadYawCollection partial;
    partial.GetCalibration()->SetOffset(0, 5, 7);
    // One row per range is enough. Minimum and maximum are then the same value, so the offset is
    // the sample itself: x and y from row 0, z from row 1.
    partial.GetCalibration()->SetFlatRange(0, 1);
    partial.GetCalibration()->SetSideRange(1, 2);
    std::vector<double> pitch = {0, 90};
    x = {1, 5};
    y = {-4, 2};
    z = {9, 9};
    QVERIFY(processor.CompassCorrection(data.get(), &partial, x.data(), y.data(), z.data(), pitch.data(), nullptr));
    partial.GetCalibration()->GetOffset(a, b, c);
    QCOMPARE(a, 1.0);
    QCOMPARE(b, -4.0);
    QCOMPARE(c, 9.0);
}

void TestDRDataProcessor::hardIronUsesStoredMinMax()
{
    auto data = MakeColumns({"x", "y", "z"}, {{1, 5}, {-4, 2}, {9, 9}});
    HeadYawCollection collection;
    // With no offset stored but both extremes present, the offset is their midpoint, (-2 + 4) / 2
    // = 1 for x. The data's own extremes and the missing ranges play no part.
    collection.GetCalibration()->SetMin(-2, -4, -6);
    collection.GetCalibration()->SetMax(4, 8, 10);
    std::vector<double> x = {1, 5}, y = {-4, 2}, z = {9, 9};
    DRDataProcessor processor;
    QVERIFY(processor.CompassCorrection(data.get(), &collection, x.data(), y.data(), z.data(), nullptr, nullptr));
    double a, b, c;
    collection.GetCalibration()->GetOffset(a, b, c);
    QCOMPARE(a, 1.0);
    QCOMPARE(b, 2.0);
    QCOMPARE(c, 2.0);
    QCOMPARE(x[1], 4.0);
}

void TestDRDataProcessor::hardIronNeedsRanges()
{
    auto data = MakeColumns({"x", "y", "z"}, {{1, 5, 3}, {-4, 2, 0}, {9, 9, 0}});
    std::vector<double> pitch = {0, 0, 0};
    DRDataProcessor processor;
    // Flat and side range for three rows of data. In turn: an unset flat range, a negative start,
    // an end past the data, an empty range and a reversed one.
    const QVector<QPair<QPair<int, int>, QPair<int, int>>> ranges = {
        {{-1, -1}, {0, 3}}, {{0, 3}, {-1, 200}}, {{0, 4}, {1, 2}}, {{2, 2}, {0, 3}}, {{2, 1}, {0, 3}}};
    for (const auto& range : ranges) {
        HeadYawCollection collection;
        collection.GetCalibration()->SetFlatRange(range.first.first, range.first.second);
        collection.GetCalibration()->SetSideRange(range.second.first, range.second.second);
        std::vector<double> x = {1, 5, 3}, y = {-4, 2, 0}, z = {9, 9, 0};
        QVERIFY(
            !processor.CompassCorrection(data.get(), &collection, x.data(), y.data(), z.data(), pitch.data(), nullptr));
        // A refusal comes before any change: the samples keep their values, and no offset is
        // stored that a later call would take as valid.
        QCOMPARE(x[0], 1.0); // untouched
        QVERIFY(!collection.GetCalibration()->IsOffsetSet());
    }
}

void TestDRDataProcessor::compassCorrection2DUsesFlatRange()
{
    // The column holds only zeros, so the offsets found below can only come from the two arrays
    // passed in.
    auto data = MakeColumns({"x"}, {{0, 0, 0, 0}});
    HeadYawCollection collection;
    collection.GetCalibration()->SetFlatRange(1, 3);
    // Rows 1 and 2 are the flat range: x from 2 to 6 gives 4, y from -3 to 1 gives -1. The 100s
    // outside would show at once if they were counted, yet they are shifted as well: 100 - 4 = 96
    // and 100 + 1 = 101.
    std::vector<double> x = {100, 2, 6, -100}, y = {100, -3, 1, -100};
    DRDataProcessor processor;
    QVERIFY(processor.CompassCorrection2D(data.get(), &collection, x.data(), y.data()));
    QCOMPARE(x[0], 96.0);
    QCOMPARE(y[0], 101.0);
    // The flat correction leaves the stored extremes unset.
    QVERIFY(!collection.GetCalibration()->IsMinMaxSet());
    HeadYawCollection unset;
    QVERIFY(!processor.CompassCorrection2D(data.get(), &unset, x.data(), y.data()));
}

void TestDRDataProcessor::softIronTurnsEllipseIntoCircle_data()
{
    QTest::addColumn<double>("angle");
    QTest::newRow("along x") << 0.0;
    QTest::newRow("30 degrees") << 30.0;
    QTest::newRow("along y") << 90.0;
    QTest::newRow("135 degrees") << 135.0;
    QTest::newRow("-60 degrees") << -60.0;
}

void TestDRDataProcessor::softIronTurnsEllipseIntoCircle()
{
    QFETCH(double, angle);
    // An ellipse with semi-axes 2 and 1.25, its major axis at `angle`; the
    // samples include both ends of both axes.
    const int n = 360;
    // z is no part of the ellipse; its constant 0.7 must come through unchanged.
    std::vector<double> x(n), y(n), z(n, 0.7);
    const double t = Rad(angle);
    for (int k = 0; k < n; ++k) {
        // u runs along the major axis and v along the minor; the next two lines turn the pair by
        // the angle of the case. Steps of one degree hit the axis ends at k = 0, 90, 180 and 270.
        const double u = 2.0 * std::cos(Rad(k)), v = 1.25 * std::sin(Rad(k));
        x[size_t(k)] = std::cos(t) * u - std::sin(t) * v;
        y[size_t(k)] = std::sin(t) * u + std::cos(t) * v;
    }
    auto data = MakeColumns({"x"}, {std::vector<double>(n, 0.0)});
    HeadYawCollection collection;
    // Each range covers half the ellipse and by itself includes one end of both axes.
    collection.GetCalibration()->SetFlatRange(0, 180);
    collection.GetCalibration()->SetSideRange(180, 360);
    const std::vector<double> x0 = x;
    DRDataProcessor processor;
    QVERIFY(processor.SoftIronCorrection(data.get(), &collection, x.data(), y.data(), z.data()));
    for (int k = 0; k < n; ++k) {
        // The major axis is shrunk to the minor one, by 1.25 / 2 = 0.625, so the circle has radius
        // 1.25 and not the mean or the larger radius. Distances are checked because the angle of
        // the axis varies between cases.
        QVERIFY2(std::fabs(std::hypot(x[size_t(k)], y[size_t(k)]) - 1.25) < 1e-12, qPrintable(QString::number(k)));
        QCOMPARE(z[size_t(k)], 0.7);
    }
    if (angle == 0.0) {
        // On the x axis only x is scaled.
        for (int k = 0; k < n; ++k)
            QVERIFY(std::fabs(x[size_t(k)] - x0[size_t(k)] * 0.625) < 1e-15);
    }
    // Only ranges inside the data count; none at all is refused.
    HeadYawCollection outside;
    // 400 is past the 360 rows, and the side range is unset, so no usable range is left.
    outside.GetCalibration()->SetFlatRange(0, 400);
    QVERIFY(!processor.SoftIronCorrection(data.get(), &outside, x.data(), y.data(), z.data()));
}

void TestDRDataProcessor::normalizeKeepsZeroVectors()
{
    double x[3] = {3, 0, 1e-30}, y[3] = {4, 0, 0}, z[3] = {0, 0, 0};
    DRDataProcessor::NormalizeVectors(x, y, z, 3);
    // The results are rounded to float and held as double, so the expected value is 0.6f widened,
    // which differs from 0.6 after about eight digits.
    QCOMPARE(x[0], double(0.6f));
    QCOMPARE(y[0], double(0.8f));
    // The zero vector stays zero instead of becoming NaN from a division by its length.
    QCOMPARE(x[1], 0.0);
    QCOMPARE(y[1], 0.0);
    QCOMPARE(z[1], 0.0);
    double a[2] = {0, -2}, b[2] = {0, 0};
    DRDataProcessor::NormalizeVectors2D(a, b, 2);
    QCOMPARE(a[0], 0.0);
    QCOMPARE(a[1], -1.0);
}

// ---------------------------------------------------------------------------

// A tag walked along a winding path: calibration turns first (flat, then on
// its side), then 3000 rows of walking with a fixed tilt of the tag on the
// animal, a hard-iron offset and a magnetic declination. Heading from the
// compass and the dead-reckoned track must follow the true path.
void TestDRDataProcessor::syntheticWalkIsDeadReckoned()
{
    const double declination = 7.0;
    const Vec hardIron = {0.31, -0.22, 0.17};
    const Attitude tilt{18.0, -11.0, 0.0};
    const int window = 40, half = window / 2;
    TagRecording tag;
    for (int k = 0; k < 360; ++k)
        tag.Add({0.0, 0.0, double(k)}, declination, hardIron);
    for (int k = 0; k < 360; ++k)
        tag.Add({90.0, 0.0, double(k)}, declination, hardIron);
    const int walkStart = tag.Rows();
    const int walkRows = 3000;
    std::vector<double> bearing;
    // Half a window of extra rows follows the walk, with speed 0, so the last walking rows still
    // have full windows. The extra rows themselves lie in the margin and lack a proper pitch and
    // roll, but with no speed their headings cannot move the track.
    for (int t = 0; t < walkRows + half; ++t) {
        // Two sine waves of 200 degrees and a slow drift: the bearing crosses the seam at 180
        // several times, so a heading wrapped wrongly would send the track astray.
        const double b = 30.0 + 200.0 * std::sin(2.0 * kPi * t / 1500.0) + 0.05 * t;
        const double speed = t < walkRows ? 0.4 + 0.2 * std::sin(2.0 * kPi * t / 700.0) : 0.0;
        bearing.push_back(b);
        tag.Add({tilt.aboutX, tilt.aboutY, b}, declination, hardIron, speed);
    }
    auto data = tag.Build();
    const int n = data->GetItemCount();

    HeadYawCollection collection;
    collection.SetCompassAttributes(kCompX, kCompY, kCompZ);
    collection.GetCalibration()->SetFlatRange(0, 360);
    collection.GetCalibration()->SetSideRange(360, 720);
    std::vector<double> pitch(static_cast<size_t>(n)), roll(static_cast<size_t>(n));
    DRDataProcessor processor;
    QVERIFY(processor.PitchRoll(pitch.data(), roll.data(), data.get(), kAccX, kAccY, kAccZ, window));
    std::unique_ptr<double[]> heading(processor.Heading(pitch.data(), roll.data(), data.get(), &collection, false));
    QVERIFY2(heading, qPrintable(processor.GetErrorText()));

    // Earlier windows still reach into the calibration turns and average two different poses.
    const int start = walkStart + half; // the first row whose window is all walk
    for (int i = start; i < walkStart + walkRows; ++i) {
        const double expected = ExpectedHeading(bearing[size_t(i - walkStart)], declination);
        QVERIFY2(std::fabs(AngleDiff(heading[size_t(i)], expected)) < 2e-4, qPrintable(QString::number(i)));
    }

    std::vector<double> column(heading.get(), heading.get() + n);
    // The track reads its heading from a column, so the result is appended to the data set and
    // found again as its last attribute.
    QVERIFY(data->AddAttributeColumn(DRAttributeName(DR_HEAD_YAW_ANGLE), Other, std::move(column)));
    const int headingAttr = data->GetAttributeCount() - 1;
    const double lat0 = 51.5, lon0 = -3.25;
    // The heading carries the declination, 180 + 7 - b, so -7 is passed to bring the track back to
    // true north. The 1.0 leaves the speed unscaled, and the threshold is off.
    std::unique_ptr<TrackPath> track(processor.DeadReckoningTrack(
        data.get(), headingAttr, kSpeedColumn, int(-declination), 1.0, start, lat0, lon0, false, 0.0));
    QVERIFY2(track, qPrintable(processor.GetErrorText()));
    const QList<LatLongPoint*>& points = *track->GetPoints();
    // One point per row from the start row on, plus the two that stand for the start, so row i is
    // at index i - start + 2.
    QCOMPARE(points.size(), n - start + 2);

    // The true path, metres north and east, turned into degrees the way a
    // local flat map does; compared by great-circle distance.
    double north = 0.0, east = 0.0, worst = 0.0, travelled = 0.0;
    for (int i = start; i < n; ++i) {
        const double b = Rad(bearing[size_t(i - walkStart)]);
        const double step = data->GetValue(i, kSpeedColumn);
        // One row is one time step, so the speed is also the distance covered in it.
        north += step * std::cos(b);
        east += step * std::sin(b);
        travelled += step;
        // Half the earth's circumference is 180 degrees, so one degree of latitude is about 111.2
        // km. Longitude is widened by the cosine of the start latitude, which is close enough over
        // a walk of about a kilometre.
        const QPointF truth(lat0 + north / (kPi * kEarthRadius) * 180.0,
                            lon0 + east / (kPi * kEarthRadius * std::cos(Rad(lat0))) * 180.0);
        const LatLongPoint* p = points[i - start + 2];
        // The distance comes back in kilometres; both points carry the latitude as x and the
        // longitude as y.
        const double metres = 1000.0 * DataProcessor::HaversineDistance(truth, QPointF(p->latitude, p->longitude));
        worst = std::max(worst, metres);
    }
    // The walk has to cover real ground, about 1.2 km here, or the half metre allowed would prove
    // little.
    QVERIFY(travelled > 1000.0);
    QVERIFY2(worst < 0.5, qPrintable(QStringLiteral("worst %1 m").arg(worst)));
    // The start stands twice at the head of the Cartesian track.
    QCOMPARE(points[0]->latitude, lat0);
    QCOMPARE(points[1]->longitude, lon0);
}

void TestDRDataProcessor::deadReckoningTrackShape()
{
    auto data = MakeColumns({"heading", "speed"}, {{180, 90, 0}, {1, 2, 3}});
    DRDataProcessor processor;
    std::unique_ptr<TrackPath> track(processor.DeadReckoningTrack(data.get(), 0, 1, 0, 1.0, 1, 10.0, 20.0, false, 0));
    QVERIFY(track);
    QCOMPARE(track->GetWidth(), 1);
    QCOMPARE(track->GetColor(), QColor(Qt::red));
    QCOMPARE(track->GetPointCount(), 4);
    // A start index equal to the row count is valid: no rows are left and the track is the doubled
    // start. One more is refused, as are a negative start and a speed column that does not exist.
    std::unique_ptr<TrackPath> empty(processor.DeadReckoningTrack(data.get(), 0, 1, 0, 1.0, 3, 10.0, 20.0, false, 0));
    QCOMPARE(empty->GetPointCount(), 2);
    QVERIFY(!processor.DeadReckoningTrack(data.get(), 0, 1, 0, 1.0, 4, 10.0, 20.0, false, 0));
    QVERIFY(!processor.DeadReckoningTrack(data.get(), 0, 1, 0, 1.0, -1, 10.0, 20.0, false, 0));
    QVERIFY(!processor.DeadReckoningTrack(data.get(), 0, 2, 0, 1.0, 0, 10.0, 20.0, false, 0));
    QVERIFY(!processor.GetErrorText().isEmpty());
}

void TestDRDataProcessor::deadReckoningColumnsAreTheTrackColumns_data()
{
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("startIndex");
    QTest::addColumn<bool>("thresholdOn");
    // Rows from the first, from inside, from the last, from past the last,
    // with and without the speed threshold; one short set.
    QTest::newRow("from row 0") << 700 << 0 << false;
    QTest::newRow("from row 1") << 700 << 1 << false;
    QTest::newRow("from inside, threshold") << 700 << 333 << true;
    QTest::newRow("from the last row") << 700 << 699 << false;
    QTest::newRow("past the last row") << 700 << 700 << false;
    QTest::newRow("one row") << 1 << 0 << true;
}

void TestDRDataProcessor::deadReckoningColumnsAreTheTrackColumns()
{
    QFETCH(int, rows);
    QFETCH(int, startIndex);
    QFETCH(bool, thresholdOn);
    // Headings that turn and hold (repeated values), speeds around the
    // threshold.
    std::mt19937 random(11);
    std::uniform_real_distribution<double> turn(-30.0, 30.0), speed(0.0, 2.0);
    std::vector<double> heading(static_cast<size_t>(rows)), speeds(static_cast<size_t>(rows));
    double h = 40.0;
    for (int i = 0; i < rows; ++i) {
        // Rows 0, 5, 10 and so on keep the heading before them. The angle is never wrapped and may
        // leave the usual range, which both paths have to treat alike.
        if (i % 5 != 0)
            h += turn(random);
        heading[size_t(i)] = h;
        speeds[size_t(i)] = speed(random);
    }
    auto data = MakeColumns({"heading", "speed"}, {heading, speeds});
    DRDataProcessor processor;
    std::unique_ptr<TrackPath> track(
        processor.DeadReckoningTrack(data.get(), 0, 1, 7, 0.8, startIndex, 51.25, -3.5, thresholdOn, 0.5));
    QVERIFY(track);
    std::vector<double> expectedLat, expectedLon;
    QString error;
    // The reference goes the long way, building the track and then spreading its points over the
    // rows; the direct call must give the same columns without the track.
    QVERIFY(DRTrackColumns::MakeColumns(*track, startIndex, rows, &expectedLat, &expectedLon, &error));
    std::vector<double> lat{1.0}, lon{2.0}; // replaced, not appended to
    QVERIFY(processor.DeadReckoningColumns(data.get(), 0, 1, 7, 0.8, startIndex, 51.25, -3.5, thresholdOn, 0.5, &lat,
                                           &lon));
    QCOMPARE(lat.size(), size_t(rows));
    QCOMPARE(lon.size(), size_t(rows));
    // To the bit, NaN rows included.
    QVERIFY(std::memcmp(lat.data(), expectedLat.data(), lat.size() * sizeof(double)) == 0);
    QVERIFY(std::memcmp(lon.data(), expectedLon.data(), lon.size() * sizeof(double)) == 0);
}

void TestDRDataProcessor::deadReckoningColumnsRefuseLikeTheTrack()
{
    auto data = MakeColumns({"heading", "speed"}, {{180, 90, 0}, {1, 2, 3}});
    DRDataProcessor processor;
    // Three rows of data: a start two past the last row, a negative start, and a speed column that
    // does not exist.
    const struct
    {
        int speedAttribute;
        int startIndex;
    } refused[] = {{1, 4}, {1, -1}, {2, 0}};
    for (const auto& c : refused) {
        // Filled beforehand, because a refusal must empty both columns so that a caller cannot
        // mistake old values for results.
        std::vector<double> lat{1.0}, lon{2.0};
        QVERIFY(!processor.DeadReckoningColumns(data.get(), 0, c.speedAttribute, 0, 1.0, c.startIndex, 10.0, 20.0,
                                                false, 0, &lat, &lon));
        QVERIFY(!processor.GetErrorText().isEmpty());
        QVERIFY(!processor.WasCancelled());
        QVERIFY(lat.empty() && lon.empty());
    }
}

void TestDRDataProcessor::wizardChannelsAtAnyScale_data()
{
    QTest::addColumn<int>("exponent");
    // Each size breaks a plain sum of squares for samples near 1: at 2^66 a square overflows a
    // float, from 2^531 on it overflows a double, and at 2^-664 it underflows to 0. 2^664 is about
    // 1e200.
    for (int exponent : {66, 531, 664, 996, -664})
        QTest::addRow("2^%d", exponent) << exponent;
}

// The pitch and roll of the wizard's pages (unit vectors in floats) and
// its VeDBA on samples scaled by a power of two are, to the bit, those of
// the samples as logged (the VeDBA scaled alike): at 1e200 no row loses its
// value.
void TestDRDataProcessor::wizardChannelsAtAnyScale()
{
    QFETCH(int, exponent);
    // A power of two changes the exponent and not the digits, so the scaled run can be asked to
    // match exactly and not just closely.
    const double factor = std::ldexp(1.0, exponent);
    const int n = 40;
    std::vector<double> x(n), y(n), z(n);
    for (int i = 0; i < n; ++i) {
        x[size_t(i)] = 0.2 * std::sin(0.3 * i) - 0.05;
        y[size_t(i)] = 0.1 * std::cos(0.7 * i) + 0.02;
        z[size_t(i)] = 1.0 + 0.3 * std::sin(1.1 * i);
    }
    x[7] = std::numeric_limits<double>::quiet_NaN();
    auto scaled = [factor](std::vector<double> v) {
        for (double& value : v)
            value *= factor;
        return v;
    };
    const std::vector<double> sx = scaled(x), sy = scaled(y), sz = scaled(z);
    std::vector<double> pitch(n), roll(n), scaledPitch(n), scaledRoll(n), vedba(n), scaledVedba(n);
    DRDataProcessor::ComputePitchRoll(x.data(), y.data(), z.data(), n, 8, pitch.data(), roll.data());
    DRDataProcessor::ComputePitchRoll(sx.data(), sy.data(), sz.data(), n, 8, scaledPitch.data(), scaledRoll.data());
    DRDataProcessor::ComputeVeDBA(x.data(), y.data(), z.data(), n, 8, vedba.data());
    DRDataProcessor::ComputeVeDBA(sx.data(), sy.data(), sz.data(), n, 8, scaledVedba.data());
    int values = 0;
    for (int i = 0; i < n; ++i) {
        const size_t r = size_t(i);
        // Two NaNs count as the same here, since rows around the missing sample have no value in
        // either run.
        const auto same = [](double a, double b) { return a == b || (std::isnan(a) && std::isnan(b)); };
        QVERIFY2(same(scaledPitch[r], pitch[r]), qPrintable(QString("pitch row %1").arg(i)));
        QVERIFY2(same(scaledRoll[r], roll[r]), qPrintable(QString("roll row %1").arg(i)));
        QVERIFY2(same(scaledVedba[r], vedba[r] * factor), qPrintable(QString("VeDBA row %1").arg(i)));
        // Guards against both runs failing alike, for example with NaN everywhere. A window of 8
        // covers 9 rows, so 4 rows at each end and at most 9 around row 7 may lack a value,
        // leaving at least 40 - 8 - 9 = 23.
        values += std::isfinite(scaledPitch[r]) && scaledPitch[r] != 0.0 && std::isfinite(scaledVedba[r]);
    }
    // Only the windows that hold the missing sample, and the ends, lack.
    QVERIFY2(values >= n - 2 * 4 - 9, qPrintable(QString::number(values)));
}

KELVORA_TEST_MAIN(TestDRDataProcessor)
#include "tst_drdataprocessor.moc"
