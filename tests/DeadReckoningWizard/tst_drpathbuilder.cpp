/*
 * Exercises the dead-reckoning builder, which turns rows of heading and step length into a track
 * of latitudes and longitudes, either on a flat projection or along great circles. The tests put
 * small columns into a data set, run a builder over a range of rows and compare the positions with
 * hand-worked metres or with two independent walks: a long double reference and a double-precision
 * row-by-row copy. The list, point-array, column, corrected, sparse-speed and rewrite entry points
 * are run on the same kinds of input. Ownership matters throughout: a successful list call puts
 * the caller's start into the list, while a refused call leaves it with the caller.
 */
#include "DataHandler/dataset.h"
#include "DataHandler/latlongpoint.h"
#include "DataHandler/trackpath.h"
#include "DeadReckoningWizard/Numeric/trigpasses.h"
#include "DeadReckoningWizard/drpathbuilder.h"
#include "testmain.h"
#include "testsupport.h"

#include <QtTest>

#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <vector>

namespace {

// RowByRowTrack is held to the builder bit for bit when the vector forms are off, so even a
// last-digit change in this constant or the radius below would shift the expected positions and
// fail those comparisons.
const double kPathPi = 3.141592653589793;
const double kPathEarthRadius = 6.371e6;
// One metre of latitude in degrees on the sphere.
const double kMetre = 1.0 / kPathEarthRadius * 180.0 / kPathPi;

// Each inner vector is one whole column, not a row, and pairs with the name at the same position.
// That position is also the column index the tests hand to DRPathBuilder, so reordering the
// columns means changing those indices too.
std::unique_ptr<DataSet> MakePathColumns(const QStringList& names, std::vector<std::vector<double>> columns)
{
    return TestSupport::MakeColumnDataSet(names, std::move(columns));
}

// A result list that frees its points (the start among them).
struct Track
{
    // After a successful call this holds the very pointer in start as its first entry. The entries
    // must be separate heap objects, because the destructor deletes them one by one; pointers into
    // a block or a vector may not be kept here.
    QList<LatLongPoint*> points;
    LatLongPoint* start = new LatLongPoint;

    // Latitude and longitude are in degrees. The start has to exist before the builder is called,
    // since the builder takes it by pointer.
    Track(double lat = 0.0, double lon = 0.0)
    {
        start->latitude = lat;
        start->longitude = lon;
    }
    ~Track()
    {
        // A refused call leaves the list empty and start outside it, so start needs its own
        // delete. After a success it is one of the points and qDeleteAll frees it; deleting it
        // here as well would free it twice. The test has to run before qDeleteAll, while the list
        // still describes live points.
        if (!points.contains(start))
            delete start;
        qDeleteAll(points);
    }
    // The index counts list entries, not rows: entry 0 is the start, and a Cartesian track has one
    // more entry ahead of the first moved point than a great-circle one.
    double Lat(int i) const { return points.at(i)->latitude; }
    double Lon(int i) const { return points.at(i)->longitude; }
};

// The great-circle integration written out row by row in long double, every
// sine and cosine computed afresh from the angle: the reference the
// builder's double-precision walk is held to.
std::vector<LatLongPoint> ReferenceLatLongTrack(double lat, double lon, const std::vector<double>& heading,
                                                const std::vector<double>& offsets, const std::vector<double>& steps)
{
    const long double pi = 3.141592653589793238462643383279502884L;
    const long double radius = 6.371e6L;
    long double lat1 = lat * pi / 180.0L;
    long double long1 = lon * pi / 180.0L;
    // The double braces make a vector holding one point, the start in degrees. One point per step
    // follows, so the result has steps.size() + 1 entries, the shape of the builder's great-circle
    // list.
    std::vector<LatLongPoint> out{{lat, lon}};
    for (size_t k = 0; k < steps.size(); ++k) {
        // The heading is widened before the offset is added, so the sum is not rounded to double
        // first.
        const long double h = ((long double)heading[k] + offsets[k]) * pi / 180.0L;
        const long double delta = steps[k] / radius;
        // This is the usual great-circle destination formula for a bearing of 180 degrees minus h:
        // cos(180 - h) is -cos(h), which gives the minus sign, and sin(180 - h) is sin(h), which
        // leaves the longitude term unchanged. With h = 0 at the equator it reduces to
        // asin(-sin(delta)), a move straight south by delta.
        const long double lat2 =
            std::asin(std::cos(lat1) * -std::sin(delta) * std::cos(h) + std::cos(delta) * std::sin(lat1));
        // Needs the latitude from before the step as well as the one after it, so lat1 may only be
        // overwritten once this line has run. The longitude is summed without wrapping at 180
        // degrees.
        long1 += std::atan2(std::sin(delta) * std::sin(h) * std::cos(lat1),
                            std::cos(delta) - std::sin(lat1) * std::sin(lat2));
        lat1 = lat2;
        out.push_back({double(lat1 * 180.0L / pi), double(long1 * 180.0L / pi)});
    }
    return out;
}

// The first point further than 1e-9 degrees (about 0.1 mm) from the
// reference, or -1.
int FirstPointOffTheReference(const QList<LatLongPoint*>& points, const std::vector<LatLongPoint>& reference)
{
    // The reference is indexed by the list's own count, so it must be at least as long as the
    // list; the callers build it from the same number of rows.
    for (int i = 0; i < points.size(); ++i) {
        if (std::fabs(points.at(i)->latitude - reference[size_t(i)].latitude) > 1e-9
            || std::fabs(points.at(i)->longitude - reference[size_t(i)].longitude) > 1e-9)
            return i;
    }
    return -1;
}

bool SameBits(double a, double b)
{
    // Comparing bytes is stricter than ==: 0.0 and -0.0 count as different, and two NaNs with the
    // same bit pattern count as equal.
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// Both walks written out row by row in double precision, each row's sine,
// cosine and arctangents computed where the row is integrated: the form the
// builder's passes over blocks of rows must reproduce bit for bit. steps[k]
// is row k's step before the threshold.
std::vector<LatLongPoint> RowByRowTrack(int type, double lat, double lon, const std::vector<double>& heading,
                                        const std::vector<double>& steps, bool thresholdOn, double threshold)
{
    std::vector<LatLongPoint> out{{lat, lon}};
    // A step equal to the threshold is stopped too, so with a threshold of 2 a step of 2 becomes 0
    // and one of 2.5 stays whole. The row is still integrated with a step of zero, which keeps one
    // point per row.
    auto stepOf = [&](size_t k) { return thresholdOn && threshold >= steps[k] ? 0.0 : steps[k]; };
    if (type == DRPathBuilder::Cartesian) {
        const double piR = kPathPi * kPathEarthRadius;
        // The length of a degree of longitude is fixed at the start's latitude for the whole
        // track; that makes this construction a flat projection. At 60 degrees the cosine is 0.5,
        // so a metre east covers twice the degrees it would at the equator.
        const double longScale = piR * std::cos(lat * kPathPi / 180.0);
        double x = 0.0;
        double y = 0.0;
        // The start goes in a second time before any row is integrated, so a flat track has
        // steps.size() + 2 points and row k ends at index k + 2.
        out.push_back({lat + x * 180.0 / piR, lon + y * 180.0 / longScale});
        for (size_t k = 0; k < steps.size(); ++k) {
            const double h = heading[k] * kPathPi / 180.0;
            const double s = stepOf(k);
            // x is metres north and y metres east of the start. Heading 0 has a cosine of 1 and
            // lowers x, which is south; heading 90 has a sine of 1 and raises y, which is east.
            x = x - std::cos(h) * s;
            y = y + std::sin(h) * s;
            out.push_back({lat + x * 180.0 / piR, lon + y * 180.0 / longScale});
        }
        return out;
    }
    // The state carried from row to row is the sine and cosine of the latitude plus the longitude
    // in radians. Recomputing the sine and cosine from the rounded latitude angle would give
    // different last bits from those of this walk.
    double sinLat, cosLat;
    ::sincos(lat * kPathPi / 180.0, &sinLat, &cosLat);
    double longitude = lon * kPathPi / 180.0;
    for (size_t k = 0; k < steps.size(); ++k) {
        double sinH, cosH, sinD, cosD;
        ::sincos(heading[k] * kPathPi / 180.0, &sinH, &cosH);
        ::sincos(stepOf(k) / kPathEarthRadius, &sinD, &cosD);
        // The new position is a unit vector in axes turned to the current meridian: x outward
        // through the equator on that meridian, y east, z towards the north pole. From the equator
        // with heading 0 it is (cosD, 0, -sinD), a latitude of -D.
        const double x = cosD * cosLat + sinD * cosH * sinLat;
        const double y = sinD * sinH;
        const double z = cosD * sinLat - sinD * cosH * cosLat;
        // A square root is never negative, so the arctangent below yields a latitude from -90 to
        // 90 degrees and the carried cosine never turns negative.
        const double horizontal = std::sqrt(x * x + y * y);
        // Since x lies on the old meridian, this arctangent is the change in longitude and has to
        // be added to the running sum. The sum is not brought back into the range of -180 to 180.
        longitude += std::atan2(y, x);
        const double latitude = std::atan2(z, horizontal);
        // In exact arithmetic the vector has length 1. Dividing by the computed length keeps the
        // carried sine and cosine on the unit circle, so that rounding does not build up over
        // thousands of rows.
        const double length = std::sqrt(horizontal * horizontal + z * z);
        sinLat = z / length;
        cosLat = horizontal / length;
        out.push_back({latitude * 180.0 / kPathPi, longitude * 180.0 / kPathPi});
    }
    return out;
}

// The first position whose bits differ, or -1 (and -2 for another count).
int FirstDifferentPoint(const std::vector<LatLongPoint>& a, const std::vector<LatLongPoint>& b)
{
    // A separate code for unequal counts tells a missing or extra point from a wrong one, and it
    // keeps the loop below from reading past the shorter vector.
    if (a.size() != b.size())
        return -2;
    for (size_t i = 0; i < a.size(); ++i) {
        if (!SameBits(a[i].latitude, b[i].latitude) || !SameBits(a[i].longitude, b[i].longitude))
            return int(i);
    }
    return -1;
}

// The first position further than `tolerance` degrees in latitude or
// longitude, or -1 (and -2 for another count).
int FirstPointFurtherThan(const std::vector<LatLongPoint>& a, const std::vector<LatLongPoint>& b, double tolerance)
{
    if (a.size() != b.size())
        return -2;
    for (size_t i = 0; i < a.size(); ++i) {
        // Written as a negated "within tolerance" so that a NaN on either side is reported: a
        // comparison with NaN is false, and the negation turns that into a difference.
        if (!(std::fabs(a[i].latitude - b[i].latitude) <= tolerance)
            || !(std::fabs(a[i].longitude - b[i].longitude) <= tolerance))
            return int(i);
    }
    return -1;
}

// With the vector forms of the sines, cosines and arctangents the positions
// may differ from libm's in their last bits: within 1e-12 degrees (0.1
// micrometre) of the row-by-row walk. Without them, equal to the bit.
int FirstPointOffTheRowByRowWalk(const std::vector<LatLongPoint>& a, const std::vector<LatLongPoint>& b,
                                 bool vectorMath)
{
    return vectorMath ? FirstPointFurtherThan(a, b, 1e-12) : FirstDifferentPoint(a, b);
}

// The comparison helpers take vectors of values, while the builder fills lists of pointers.
// Copying the values keeps the order, so a reported index is also the index in the list.
std::vector<LatLongPoint> Copy(const QList<LatLongPoint*>& points)
{
    std::vector<LatLongPoint> out;
    for (const LatLongPoint* point : points)
        out.push_back(*point);
    return out;
}

} // namespace

// Qt Test runs the private slots as tests, and a slot whose name ends in _data supplies the rows
// for the slot of the same name. The class has no fields: each test makes its own data set and
// builder, so the tests do not depend on the order they run in.
class TestDRPathBuilder : public QObject
{
    Q_OBJECT

private slots:
    void constructionNames();
    void oneRowSouth_data();
    void oneRowSouth();
    void headingNinetyMovesEast_data();
    void headingNinetyMovesEast();
    void bearingIsOneEightyMinusHeading_data();
    void bearingIsOneEightyMinusHeading();
    void constructionsAgreeOverShortTrack();
    void thresholdStopsSmallSteps_data();
    void thresholdStopsSmallSteps();
    void sparseSpeedHoldsWholeNumbers();
    void speedArrayAndCorrectedVariants();
    void emptyRangeAndRefusals();
    void latLongFollowsTheReferenceWalk_data();
    void latLongFollowsTheReferenceWalk();
    void blockPassesEqualTheRowByRowWalk_data();
    void blockPassesEqualTheRowByRowWalk();
    void pointArrayTrackAndItsListView();
    void carriesAcrossMissingSamples_data();
    void carriesAcrossMissingSamples();
    void refusesARangeWithoutHeadingOrSpeed_data();
    void refusesARangeWithoutHeadingOrSpeed();
};

void TestDRPathBuilder::constructionNames()
{
    // The numbers are those passed as the type elsewhere in these tests. A value on either side of
    // the two known ones gives a placeholder name instead of reading outside a table.
    QCOMPARE(DRPathBuilder::GetConstructionName(0), QStringLiteral("Cartesian"));
    QCOMPARE(DRPathBuilder::GetConstructionName(1), QStringLiteral("Native Lat/Long"));
    QCOMPARE(DRPathBuilder::GetConstructionName(2), QStringLiteral("N/A"));
    QCOMPARE(DRPathBuilder::GetConstructionName(-1), QStringLiteral("N/A"));
}

void TestDRPathBuilder::oneRowSouth_data()
{
    QTest::addColumn<int>("type");
    QTest::newRow("Cartesian") << 0;
    QTest::newRow("Native Lat/Long") << 1;
}

// Heading 0, speed 1 from (0, 0): one metre south. The Cartesian result
// holds the start twice.
void TestDRPathBuilder::oneRowSouth()
{
    QFETCH(int, type);
    auto data = MakePathColumns({"heading", "speed"}, {{0.0}, {1.0}});
    DRPathBuilder builder(data.get(), 0, 1);
    Track track;
    // After the start come the heading offset in degrees, the factor applied to the speed, the
    // first row, the row after the last one, and the threshold's switch and value. Heading and
    // speed are found by the column indices given to the constructor.
    QVERIFY(builder.ComputePath(track.points, type, track.start, 0, 1.0, 0, 1, false, 0.0));
    // Compares pointers, not positions: the start passed in must itself become the first entry,
    // which is what Track's destructor relies on.
    QCOMPARE(track.points.first(), track.start);
    // Index of the point the single row produces: 1 after the start alone, 2 when the flat walk
    // has repeated the start.
    const int moved = type == 0 ? 2 : 1;
    QCOMPARE(track.points.size(), moved + 1);
    if (type == 0) {
        QCOMPARE(track.Lat(1), 0.0);
        QCOMPARE(track.Lon(1), 0.0);
    }
    // A metre is about 9e-6 degrees, so a slack of 1e-18 leaves room for rounding in the last few
    // digits and nothing more.
    QVERIFY(std::fabs(track.Lat(moved) + kMetre) < 1e-18);
    QVERIFY(std::fabs(track.Lon(moved)) < 1e-18);
}

void TestDRPathBuilder::headingNinetyMovesEast_data()
{
    QTest::addColumn<int>("type");
    QTest::newRow("Cartesian") << 0;
    QTest::newRow("Native Lat/Long") << 1;
}

void TestDRPathBuilder::headingNinetyMovesEast()
{
    QFETCH(int, type);
    // 100 rows of 50 metres each, with every heading at 90.
    auto data = MakePathColumns({"heading", "speed"}, {std::vector<double>(100, 90.0), std::vector<double>(100, 50.0)});
    DRPathBuilder builder(data.get(), 0, 1);
    Track track(45.0, 10.0);
    QVERIFY(builder.ComputePath(track.points, type, track.start, 0, 1.0, 0, 100, false, 0.0));
    const int last = track.points.size() - 1;
    // 5 km east at 45 degrees north.
    const double expectedLon = 10.0 + 5000.0 / (kPathPi * kPathEarthRadius * std::cos(45.0 * kPathPi / 180.0)) * 180.0;
    // The start is off the equator, so the cosine matters here: 5000 metres come to about 0.0636
    // degrees, where leaving it out would give about 0.045. A slack of 1e-6 degrees is about 8 cm
    // at this latitude.
    QVERIFY(std::fabs(track.Lon(last) - expectedLon) < 1e-6);
    if (type == 0) {
        // The cosine of 90 degrees is about 6e-17 in double precision, not zero, which moves the
        // track by some 3e-13 metres in total. QCOMPARE compares doubles with a relative
        // tolerance, so this does not fail.
        QCOMPARE(track.Lat(last), 45.0);
    } else {
        // The great circle drifts towards the equator.
        QVERIFY(track.Lat(last) < 45.0);
        QVERIFY(track.Lat(last) > 45.0 - 1e-3);
        // Each row sets off due east again and leaves the parallel by about 50 * 50 / (2 *
        // 6.371e6) metres at 45 degrees, or 0.2 mm. That is roughly 2 cm over the 100 rows, yet
        // large enough for each latitude to be strictly below the one before.
        for (int i = 1; i <= last; ++i)
            QVERIFY(track.Lat(i) < track.Lat(i - 1));
    }
}

void TestDRPathBuilder::bearingIsOneEightyMinusHeading_data()
{
    QTest::addColumn<double>("heading");
    QTest::addColumn<int>("offset");
    // Expected direction as a unit vector; the test scales it by the 100 metre step.
    QTest::addColumn<double>("north");
    QTest::addColumn<double>("east");
    QTest::newRow("0 is south") << 0.0 << 0 << -1.0 << 0.0;
    QTest::newRow("90 is east") << 90.0 << 0 << 0.0 << 1.0;
    QTest::newRow("180 is north") << 180.0 << 0 << 1.0 << 0.0;
    QTest::newRow("270 is west") << 270.0 << 0 << 0.0 << -1.0;
    // The same direction as 270, reached without bringing the heading into the range of 0 to 360
    // first.
    QTest::newRow("-90 is west") << -90.0 << 0 << 0.0 << -1.0;
    // 100 + 80 makes 180, so the row expects the same result as a plain heading of 180.
    QTest::newRow("offset added") << 100.0 << 80 << 1.0 << 0.0;
    QTest::newRow("135 is north-east") << 135.0 << 0 << std::sqrt(0.5) << std::sqrt(0.5);
}

void TestDRPathBuilder::bearingIsOneEightyMinusHeading()
{
    QFETCH(double, heading);
    QFETCH(int, offset);
    QFETCH(double, north);
    QFETCH(double, east);
    auto data = MakePathColumns({"heading", "speed"}, {{heading}, {100.0}});
    DRPathBuilder builder(data.get(), 0, 1);
    for (int type : {0, 1}) {
        // A fresh track for each construction, because a successful call has put the previous
        // start into its list.
        Track track;
        QVERIFY(builder.ComputePath(track.points, type, track.start, offset, 1.0, 0, 1, false, 0.0));
        const int last = track.points.size() - 1;
        // Starting at (0, 0) lets one metre count as the same number of degrees both ways, so
        // kMetre serves for longitude as well. The slack of 1e-12 degrees is about 0.1 micrometre.
        QVERIFY(std::fabs(track.Lat(last) - north * 100.0 * kMetre) < 1e-12);
        QVERIFY(std::fabs(track.Lon(last) - east * 100.0 * kMetre) < 1e-12);
    }
}

// Over a kilometre the flat and the great-circle tracks are centimetres
// apart, and the Cartesian one lags by one entry.
void TestDRPathBuilder::constructionsAgreeOverShortTrack()
{
    const int n = 1000;
    std::vector<double> heading(n), speed(n);
    for (int i = 0; i < n; ++i) {
        // Headings swing between 80 and 160 degrees and steps between 0.5 and 1.5 metres, so the
        // track curves while staying about a kilometre long.
        heading[size_t(i)] = 40.0 * std::sin(i / 90.0) + 120.0;
        speed[size_t(i)] = 1.0 + 0.5 * std::cos(i / 30.0);
    }
    auto data = MakePathColumns({"heading", "speed"}, {heading, speed});
    DRPathBuilder builder(data.get(), 0, 1);
    Track flat(-33.9, 151.2), sphere(-33.9, 151.2);
    QVERIFY(builder.ComputePath(flat.points, 0, flat.start, 0, 1.0, 0, n, false, 0.0));
    QVERIFY(builder.ComputePath(sphere.points, 1, sphere.start, 0, 1.0, 0, n, false, 0.0));
    QCOMPARE(flat.points.size(), n + 2);
    QCOMPARE(sphere.points.size(), n + 1);
    for (int i = 0; i <= n; ++i) {
        // The flat track has the start twice, so its entry i + 1 belongs to the same row as entry
        // i of the great-circle one. Pairing equal indices would compare positions a whole step
        // apart.
        const double dLat = (flat.Lat(i + 1) - sphere.Lat(i)) / kMetre;
        // Degrees of longitude shrink with the cosine of the latitude; without that factor the
        // eastward gap would be overstated by about a fifth at 33.9 degrees south.
        const double dLon = (flat.Lon(i + 1) - sphere.Lon(i)) / kMetre * std::cos(-33.9 * kPathPi / 180.0);
        QVERIFY2(std::hypot(dLat, dLon) < 0.05,
                 qPrintable(QStringLiteral("%1: %2 m").arg(i).arg(std::hypot(dLat, dLon))));
    }
}

void TestDRPathBuilder::thresholdStopsSmallSteps_data()
{
    QTest::addColumn<int>("type");
    QTest::newRow("Cartesian") << 0;
    QTest::newRow("Native Lat/Long") << 1;
}

void TestDRPathBuilder::thresholdStopsSmallSteps()
{
    QFETCH(int, type);
    // Steps after the coefficient: 1, 2, 3, 4; threshold 2 stops the first two.
    auto data = MakePathColumns({"heading", "speed"}, {{180, 180, 180, 180}, {0.5, 1.0, 1.5, 2.0}});
    DRPathBuilder builder(data.get(), 0, 1);
    Track track;
    QVERIFY(builder.ComputePath(track.points, type, track.start, 0, 2.0, 0, 4, true, 2.0));
    // Index of the last entry before the first row has been integrated, so first + k is the
    // position after k rows in either construction.
    const int first = type == 0 ? 1 : 0;
    QCOMPARE(track.Lat(first + 1), track.Lat(first));
    QCOMPARE(track.Lat(first + 2), track.Lat(first + 1)); // equal to the threshold: standing still
    // Heading 180 is north, so latitudes grow by the steps that survive: 3 after the third row and
    // 3 + 4 = 7 after the fourth.
    QVERIFY(std::fabs(track.Lat(first + 3) - 3.0 * kMetre) < 1e-15);
    QVERIFY(std::fabs(track.Lat(first + 4) - 7.0 * kMetre) < 1e-15);
    Track free;
    QVERIFY(builder.ComputePath(free.points, type, free.start, 0, 2.0, 0, 4, false, 2.0));
    // The threshold value is still passed, but its switch is off, so all four steps count: 1 + 2 +
    // 3 + 4 = 10 metres.
    QVERIFY(std::fabs(free.Lat(first + 4) - 10.0 * kMetre) < 1e-15);
}

void TestDRPathBuilder::sparseSpeedHoldsWholeNumbers()
{
    // Steps 1, 1, 3, 3, then -2 (toward zero), held.
    auto data = MakePathColumns(
        {"heading", "speed", "sparse"},
        {{180, 180, 180, 180, 180, 180}, {9, 9, 9, 9, 9, 9}, {-10000.0, -10000.0, 3.7, -10000.0, -2.9, -10000.0}});
    DRPathBuilder builder(data.get(), 0, 1);
    Track track;
    // The 2 after the offset is the index of the sparse column. The speed column is filled with 9,
    // so a walk that read it by mistake would miss every expected position after the start.
    QVERIFY(builder.ComputePathFromSparseSpeed(track.points, 1, track.start, 0, 2, 0, 6, false, 0.0));
    // Running sums of the steps in metres: 3.7 is cut to 3 and -2.9 to -2, which gives 0, 1, 2, 5,
    // 8 and then back to 6 and 4. A negative speed moves against the heading.
    const double expected[] = {0, 1, 2, 5, 8, 6, 4};
    for (int i = 0; i < 7; ++i)
        QVERIFY2(std::fabs(track.Lat(i) - expected[i] * kMetre) < 1e-15, qPrintable(QString::number(i)));
    Track bad;
    // The data set has columns 0 to 2, so index 3 is refused.
    QVERIFY(!builder.ComputePathFromSparseSpeed(bad.points, 1, bad.start, 0, 3, 0, 6, false, 0.0));

    // A row without a value of the sparse column (no value, as the speed
    // coefficients leave it, or the -10000 of an older file) holds the
    // speed as the column means it to: 1 before the first value on row 0,
    // then 3 held over rows 2 and 3, none of them bridged.
    const double none = std::numeric_limits<double>::quiet_NaN();
    auto gaps = MakePathColumns({"heading", "speed", "sparse"},
                                {{180, 180, 180, 180}, {9, 9, 9, 9}, {none, 3.7, none, -10000.0}});
    DRPathBuilder gapBuilder(gaps.get(), 0, 1);
    Track held;
    QVERIFY(gapBuilder.ComputePathFromSparseSpeed(held.points, 1, held.start, 0, 2, 0, 4, false, 0.0));
    // Row 0 moves by the default speed of 1, then 3.7 cut to 3 is applied on rows 1, 2 and 3: 1,
    // 4, 7, 10.
    const double heldExpected[] = {0, 1, 4, 7, 10};
    for (int i = 0; i < 5; ++i)
        QVERIFY2(std::fabs(held.Lat(i) - heldExpected[i] * kMetre) < 1e-15, qPrintable(QString::number(i)));
    QCOMPARE(gapBuilder.GetBridgedRows(), std::int64_t(0));
    // A missing heading is still bridged.
    auto heading = MakePathColumns({"heading", "speed", "sparse"},
                                   {{180, none, 180, 180}, {9, 9, 9, 9}, {2.0, none, none, none}});
    DRPathBuilder headingBuilder(heading.get(), 0, 1);
    Track bridged;
    QVERIFY(headingBuilder.ComputePathFromSparseSpeed(bridged.points, 1, bridged.start, 0, 2, 0, 4, false, 0.0));
    // The heading of 180 from row 0 is held over row 1 and the speed of 2 over rows 1 to 3, so
    // four rows make 8 metres north. Only the heading gap is counted as bridged, although three
    // rows lack a sparse speed.
    QVERIFY(std::fabs(bridged.Lat(4) - 8.0 * kMetre) < 1e-15);
    QCOMPARE(headingBuilder.GetBridgedRows(), std::int64_t(1));
}

void TestDRPathBuilder::speedArrayAndCorrectedVariants()
{
    auto data = MakePathColumns({"heading", "speed"}, {{0, 180, 180, 90}, {100, 100, 100, 100}});
    DRPathBuilder builder(data.get(), 0, -1); // no speed column: only ComputePath needs one
    // Holds one speed for each row in the range 1 to 2. The array starts at the first row
    // reckoned, so speeds[0] belongs to row 1 and not to row 0.
    const double speeds[] = {2.0, 3.0};
    Track a;
    QVERIFY(builder.ComputePathFromSpeedArray(a.points, 1, a.start, 0, speeds, 1, 3, false, 0.0));
    QCOMPARE(a.points.size(), 3);
    // Rows 1 and 2 both head north: 2 + 3 = 5 metres. The 100s in the speed column play no part.
    QVERIFY(std::fabs(a.Lat(2) - 5.0 * kMetre) < 1e-15);

    // Per-row offsets turn rows 1 and 2 (north) to east and south.
    const double offsets[] = {-90.0, -180.0};
    // Row 1 becomes 180 - 90 = 90 and moves 4 metres east; row 2 becomes 180 - 180 = 0 and moves 1
    // metre south.
    const double steps[] = {4.0, 1.0};
    Track b;
    QVERIFY(builder.ComputeCorrectedPath(b.points, 0, b.start, offsets, steps, 1, 3, false, 0.0));
    QCOMPARE(b.points.size(), 4);
    QVERIFY(std::fabs(b.Lon(2) - 4.0 * kMetre) < 1e-15);
    QVERIFY(std::fabs(b.Lat(3) + 1.0 * kMetre) < 1e-15);

    Track c;
    // The same builder served the two calls above, so a missing speed column is an error of this
    // call and not of the constructor.
    QVERIFY(!builder.ComputePath(c.points, 0, c.start, 0, 1.0, 0, 4, false, 0.0));
    QVERIFY(builder.GetErrorText().contains("speed"));
    QVERIFY(c.points.isEmpty());
    Track d;
    // The offsets are required here; a null array is refused rather than taken as zeros.
    QVERIFY(!builder.ComputeCorrectedPath(d.points, 0, d.start, nullptr, steps, 1, 3, false, 0.0));
}

void TestDRPathBuilder::emptyRangeAndRefusals()
{
    auto data = MakePathColumns({"heading", "speed"}, {{0, 0, 0}, {1, 1, 1}});
    DRPathBuilder builder(data.get(), 0, 1);
    Track cartesian, sphere;
    // An empty range is a success, not a refusal: the track is just the start, which the flat
    // construction holds twice.
    QVERIFY(builder.ComputePath(cartesian.points, 0, cartesian.start, 0, 1.0, 2, 2, false, 0.0));
    QCOMPARE(cartesian.points.size(), 2);
    // A first row beyond the end also counts as an empty range.
    QVERIFY(builder.ComputePath(sphere.points, 1, sphere.start, 0, 1.0, 3, 1, false, 0.0));
    QCOMPARE(sphere.points.size(), 1);

    // A refused call leaves an empty list and the start with the caller.
    Track other;
    QVERIFY(!builder.ComputePath(other.points, 2, other.start, 0, 1.0, 0, 3, false, 0.0));
    QVERIFY(other.points.isEmpty());
    QVERIFY(!builder.GetErrorText().isEmpty());
    // The end is exclusive and there are three rows, so 3 would be the largest valid end. The
    // calls around this one refuse an unknown type, a negative first row, a null start, a heading
    // column that does not exist and a missing data set.
    QVERIFY(!builder.ComputePath(other.points, 1, other.start, 0, 1.0, 0, 4, false, 0.0));
    QVERIFY(!builder.ComputePath(other.points, 1, other.start, 0, 1.0, -1, 2, false, 0.0));
    QVERIFY(!builder.ComputePath(other.points, 1, nullptr, 0, 1.0, 0, 2, false, 0.0));
    DRPathBuilder badHeading(data.get(), 5, 1);
    QVERIFY(!badHeading.ComputePath(other.points, 1, other.start, 0, 1.0, 0, 2, false, 0.0));
    DRPathBuilder noData(nullptr, 0, 1);
    QVERIFY(!noData.ComputePath(other.points, 1, other.start, 0, 1.0, 0, 2, false, 0.0));
    // One track can serve the whole series of refusals because none of them puts a point into the
    // list or takes the start; its destructor still has exactly one start to free.
    QVERIFY(other.points.isEmpty());
}

void TestDRPathBuilder::latLongFollowsTheReferenceWalk_data()
{
    QTest::addColumn<double>("startLat");
    QTest::addColumn<int>("stretch");       // rows sharing one step and offset
    QTest::addColumn<int>("headingLevels"); // 0: every heading differs
    QTest::newRow("mid latitude, stretches of 37") << 51.5 << 37 << 0;
    QTest::newRow("every row its own step") << -33.9 << 1 << 0;
    QTest::newRow("repeated headings, zero steps") << 0.0 << 5 << 8;
    QTest::newRow("near the pole") << 89.9 << 200 << 3;
    QTest::newRow("negative zero start") << -0.0 << 1000 << 2;
}

void TestDRPathBuilder::latLongFollowsTheReferenceWalk()
{
    QFETCH(double, startLat);
    QFETCH(int, stretch);
    QFETCH(int, headingLevels);
    const int n = 5000;
    std::vector<double> heading(n), offsets(n), steps(n), speed(n);
    // A fixed seed for each stretch length makes the random-looking data the same on every run, so
    // a failing point can be reproduced.
    quint32 seed = 12345u + quint32(stretch);
    // A linear congruential generator that wraps at 32 bits. The low 8 bits are dropped and the
    // remaining 24 divided by 2 to the 24th, which gives an exact double from 0 up to but not
    // including 1.
    auto next = [&seed]() {
        seed = seed * 1664525u + 1013904223u;
        return double(seed >> 8) / double(1u << 24);
    };
    double step = 0.0;
    double offset = 0.0;
    for (int k = 0; k < n; ++k) {
        // With levels, headings are multiples of 45: 8 levels give 0 to 315 and repeat often.
        // Without them they lie anywhere from -360 up to 360, so negative headings are walked too.
        heading[k] = headingLevels > 0 ? 45.0 * std::floor(next() * headingLevels) : 720.0 * next() - 360.0;
        if (k % stretch == 0) {
            // In the rows with levels every third stretch stands still: with stretches of 5 these
            // are rows 0 to 4, 15 to 19 and so on. Other steps run from 0 up to 30 metres.
            step = headingLevels > 0 && k % (3 * stretch) == 0 ? 0.0 : 30.0 * next();
            offset = 40.0 * next() - 20.0;
        }
        offsets[k] = offset;
        steps[k] = step;
        // The speed column repeats the steps, so the plain track at the end of the test, with a
        // coefficient of 1, can be checked against the same reference with zero offsets.
        speed[k] = step;
    }
    auto data = MakePathColumns({"heading", "speed"}, {heading, speed});
    DRPathBuilder builder(data.get(), 0, 1);

    Track corrected(startLat, 7.25);
    QVERIFY(builder.ComputeCorrectedPath(corrected.points, DRPathBuilder::NativeLatLong, corrected.start,
                                         offsets.data(), steps.data(), 0, n, false, 0.0));
    const std::vector<LatLongPoint> expected = ReferenceLatLongTrack(startLat, 7.25, heading, offsets, steps);
    QCOMPARE(corrected.points.size(), n + 1);
    // The walk stays within 0.1 mm over 5000 rows, also near the pole where a
    // degree of longitude is only 170 m wide.
    const int off = FirstPointOffTheReference(corrected.points, expected);
    // Seventeen significant digits tell any two doubles apart, so the message shows even a
    // difference in the last bit.
    if (off >= 0)
        QFAIL(qPrintable(QStringLiteral("point %1 is (%2, %3), the reference (%4, %5)")
                             .arg(off)
                             .arg(corrected.Lat(off), 0, 'g', 17)
                             .arg(corrected.Lon(off), 0, 'g', 17)
                             .arg(expected[size_t(off)].latitude, 0, 'g', 17)
                             .arg(expected[size_t(off)].longitude, 0, 'g', 17)));

    // The same positions made in one block, handed to a track that frees
    // the block as a whole and the start on its own.
    DRPathBuilder blockBuilder(data.get(), 0, 1);
    // Has to be set before the computation, which is when the points are made.
    blockBuilder.SetBlockAllocation(true);
    // Made with new because the track takes over the list itself along with the points.
    auto* blockPoints = new QList<LatLongPoint*>();
    QVERIFY(blockBuilder.ComputeCorrectedPath(*blockPoints, DRPathBuilder::NativeLatLong,
                                              new LatLongPoint{startLat, 7.25}, offsets.data(), steps.data(), 0, n,
                                              false, 0.0));
    // One point for each row. The start is the caller's own allocation and is not part of the
    // block.
    QCOMPARE(blockBuilder.GetPointBlockSize(), n);
    TrackPath blockTrack;
    // Read in its own statement because C++ does not fix the order in which call arguments are
    // evaluated, and TakePointBlock is one of the arguments below.
    const int blockSize = blockBuilder.GetPointBlockSize();
    blockTrack.SetPoints(blockPoints, blockBuilder.TakePointBlock(), blockSize);
    QCOMPARE(blockTrack.GetPointCount(), n + 1);
    for (int i = 0; i <= n; ++i) {
        const LatLongPoint* point = blockPoints->at(i);
        // The list is read through the old pointer, which stays valid as long as the track holds
        // this list. Where the points are stored must not change a single bit of them.
        if (!SameBits(point->latitude, corrected.Lat(i)) || !SameBits(point->longitude, corrected.Lon(i)))
            QFAIL(qPrintable(QStringLiteral("block point %1 differs").arg(i)));
    }
    // Neighbouring rows lie next to each other in memory. The check starts at index 1 because
    // index 0 is the separately made start.
    QCOMPARE(blockPoints->at(2), blockPoints->at(1) + 1);
    // Replacing the list frees the block and the start; a list of single
    // points follows.
    auto* single = new QList<LatLongPoint*>{new LatLongPoint{1.0, 2.0}};
    // From here on blockPoints and its points are gone and must not be touched.
    blockTrack.SetPoints(single);
    QCOMPARE(blockTrack.GetPointCount(), 1);

    // Cartesian makes the start's copy in the block too.
    Track flat(startLat, 7.25);
    QVERIFY(builder.ComputePath(flat.points, DRPathBuilder::Cartesian, flat.start, 3, 1.0, 0, n, false, 0.0));
    auto* flatBlock = new QList<LatLongPoint*>();
    QVERIFY(blockBuilder.ComputePath(*flatBlock, DRPathBuilder::Cartesian, new LatLongPoint{startLat, 7.25}, 3, 1.0, 0,
                                     n, false, 0.0));
    // n rows plus the repeated start. The list has n + 2 entries, since the caller's start comes
    // first and lies outside the block.
    QCOMPARE(blockBuilder.GetPointBlockSize(), n + 1);
    TrackPath flatTrack;
    flatTrack.SetPoints(flatBlock, blockBuilder.TakePointBlock(), n + 1);
    QCOMPARE(flatBlock->size(), flat.points.size());
    for (int i = 0; i < flat.points.size(); ++i) {
        if (!SameBits(flatBlock->at(i)->latitude, flat.Lat(i)) || !SameBits(flatBlock->at(i)->longitude, flat.Lon(i)))
            QFAIL(qPrintable(QStringLiteral("Cartesian block point %1 differs").arg(i)));
    }

    Track plain(startLat, 7.25);
    QVERIFY(builder.ComputePath(plain.points, DRPathBuilder::NativeLatLong, plain.start, 0, 1.0, 0, n, false, 0.0));
    const int plainOff = FirstPointOffTheReference(
        plain.points, ReferenceLatLongTrack(startLat, 7.25, heading, std::vector<double>(size_t(n), 0.0), speed));
    QVERIFY2(plainOff < 0, qPrintable(QStringLiteral("point %1 of the plain track is off").arg(plainOff)));
}

void TestDRPathBuilder::blockPassesEqualTheRowByRowWalk_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("rows");
    QTest::addColumn<double>("startLat");
    QTest::addColumn<bool>("repeats");
    QTest::addColumn<bool>("thresholdOn");
    QTest::addColumn<bool>("vectorMath");

    // Both walks with the vector forms on (the default) and off.
    const struct
    {
        int type;
        bool vectorMath;
        const char* name;
    } walks[] = {{DRPathBuilder::Cartesian, true, "Cartesian"},
                 {DRPathBuilder::Cartesian, false, "Cartesian, scalar"},
                 {DRPathBuilder::NativeLatLong, true, "great circle"},
                 {DRPathBuilder::NativeLatLong, false, "great circle, scalar"}};
    // Each of the four walks gets six row counts and four special cases, which makes 40 rows of
    // test data.
    for (const auto& walk : walks) {
        // Counts around the block of rows the passes take at once (and
        // around the four rows of a vector call).
        for (int rows : {0, 1, 255, 256, 257, 1000}) {
            QTest::addRow("%s, %d rows", walk.name, rows)
                << walk.type << rows << 51.5 << false << false << walk.vectorMath;
        }
        // Headings and steps that repeat row after row reuse their sines.
        QTest::addRow("%s, repeated values", walk.name)
            << walk.type << 3000 << -33.9 << true << false << walk.vectorMath;
        QTest::addRow("%s, threshold", walk.name) << walk.type << 3000 << 12.0 << false << true << walk.vectorMath;
        // About 56 metres from the pole, where one metre east is already about a degree of
        // longitude, so small errors in the carried sine and cosine would show up strongly.
        QTest::addRow("%s, near the pole", walk.name)
            << walk.type << 600 << 89.9995 << false << false << walk.vectorMath;
        // Across the first progress report (every 65536 rows).
        QTest::addRow("%s, 70000 rows", walk.name) << walk.type << 70000 << 0.0 << false << false << walk.vectorMath;
    }
}

void TestDRPathBuilder::blockPassesEqualTheRowByRowWalk()
{
    QFETCH(int, type);
    QFETCH(int, rows);
    QFETCH(double, startLat);
    QFETCH(bool, repeats);
    QFETCH(bool, thresholdOn);
    QFETCH(bool, vectorMath);
    // Asking for the vector forms is not enough: where they are not available the builder has to
    // match to the bit, so the looser comparison is used only when both hold.
    const bool vectorWalk = vectorMath && TrigPasses::Available();

    std::vector<double> heading(static_cast<size_t>(rows));
    std::vector<double> speed(static_cast<size_t>(rows));
    for (int k = 0; k < rows; ++k) {
        // Dividing by 7 gives runs of seven equal rows: rows 0 to 6 share one heading and speed,
        // rows 7 to 13 the next.
        const int r = repeats ? k / 7 : k;
        heading[size_t(k)] = std::fmod(37.0 * r + 13.0 * std::sin(0.01 * r), 360.0) - 20.0;
        // Speeds lie between 0.4 and 2.1, so steps after the coefficient lie between 0.5 and
        // 2.625. The threshold of 1 therefore stops some rows, those with a speed up to 0.8, and
        // lets others move.
        speed[size_t(k)] = 0.4 + 1.7 * std::fabs(std::sin(0.003 * r + 0.5));
    }
    auto data = MakePathColumns({"Heading", "Speed"}, {heading, speed});
    const int offset = 7;
    const double coefficient = 1.25;
    const double threshold = 1.0;
    std::vector<double> headingWithOffset(static_cast<size_t>(rows));
    std::vector<double> steps(static_cast<size_t>(rows));
    for (size_t k = 0; k < size_t(rows); ++k) {
        // The offset is added in degrees, before the conversion to radians. Converting the two
        // separately would round differently and break the bitwise comparison.
        headingWithOffset[k] = heading[k] + double(offset);
        steps[k] = speed[k] * coefficient;
    }
    const std::vector<LatLongPoint> expected =
        RowByRowTrack(type, startLat, -3.25, headingWithOffset, steps, thresholdOn, threshold);

    DRPathBuilder builder(data.get(), 0, 1);
    builder.SetVectorMath(vectorMath);
    Track list(startLat, -3.25);
    QVERIFY(builder.ComputePath(list.points, type, list.start, offset, coefficient, 0, rows, thresholdOn, threshold));
    QCOMPARE(FirstPointOffTheRowByRowWalk(Copy(list.points), expected, vectorWalk), -1);

    std::vector<LatLongPoint> array;
    // Takes the start by value and fills a vector, so no ownership changes hands; the positions
    // must equal those of the list.
    QVERIFY(builder.ComputePathPoints(&array, type, LatLongPoint{startLat, -3.25}, offset, coefficient, 0, rows,
                                      thresholdOn, threshold));
    QCOMPARE(FirstPointOffTheRowByRowWalk(array, expected, vectorWalk), -1);

    // The corrected variant: per-row offsets and steps from arrays.
    std::vector<double> offsets(static_cast<size_t>(rows));
    for (size_t k = 0; k < size_t(rows); ++k) {
        // Offsets run from 0 to 5 in halves and change on every row, unlike the single
        // whole-number offset above.
        offsets[k] = 0.5 * double(k % 11);
        headingWithOffset[k] = heading[k] + offsets[k];
    }
    const std::vector<LatLongPoint> expectedCorrected =
        RowByRowTrack(type, startLat, -3.25, headingWithOffset, steps, thresholdOn, threshold);
    Track corrected(startLat, -3.25);
    QVERIFY(builder.ComputeCorrectedPath(corrected.points, type, corrected.start, offsets.data(), steps.data(), 0, rows,
                                         thresholdOn, threshold));
    QCOMPARE(FirstPointOffTheRowByRowWalk(Copy(corrected.points), expectedCorrected, vectorWalk), -1);

    // Written over the positions of the corrected track: the same positions
    // (the great-circle walk only, without a threshold).
    if (type == DRPathBuilder::NativeLatLong && !thresholdOn) {
        // Filled with a position far from the track, so an entry the rewrite skipped would be
        // reported. There is one more than the rows because the start at index 0 is written too.
        std::vector<LatLongPoint> rewrittenPoints(size_t(rows) + 1, LatLongPoint{1.0, 2.0});
        QList<LatLongPoint*> rewritten;
        // The list borrows the vector's storage, so the vector must not grow while the list is in
        // use, and the points must not be deleted through it.
        for (LatLongPoint& point : rewrittenPoints)
            rewritten.append(&point);
        QVERIFY(builder.RewriteCorrectedPath(rewritten, LatLongPoint{startLat, -3.25}, offsets.data(), steps.data(), 0,
                                             rows));
        QCOMPARE(FirstPointOffTheRowByRowWalk(rewrittenPoints, expectedCorrected, vectorWalk), -1);
    }
}

void TestDRPathBuilder::pointArrayTrackAndItsListView()
{
    const int n = 300;
    std::vector<double> heading(static_cast<size_t>(n));
    std::vector<double> speed(size_t(n), 2.0);
    for (int k = 0; k < n; ++k)
        heading[size_t(k)] = 3.0 * k;
    auto data = MakePathColumns({"Heading", "Speed"}, {heading, speed});
    DRPathBuilder builder(data.get(), 0, 1);

    std::vector<LatLongPoint> points;
    QVERIFY(builder.ComputePathPoints(&points, DRPathBuilder::Cartesian, LatLongPoint{10.0, 20.0}, 0, 1.0, 0, n, false,
                                      0.0));
    QCOMPARE(int(points.size()), n + 2);
    // Copied before the vector is moved into the track, since its contents cannot be relied on
    // after the move.
    const std::vector<LatLongPoint> expected = points;

    TrackPath track;
    track.SetPointArray(std::move(points));
    QCOMPARE(track.GetPointCount(), n + 2);
    // Non-null while the array is the track; a null result means that a list has taken its place.
    QVERIFY(track.GetPointArray());
    QCOMPARE(
        FirstDifferentPoint(std::vector<LatLongPoint>(track.GetPointArray(), track.GetPointArray() + n + 2), expected),
        -1);

    // The list view: pointers into the array, the same positions; from then
    // on the list is the track.
    QList<LatLongPoint*>* view = track.GetPoints();
    QVERIFY(view);
    // A second call returns the list already made, so edits through one pointer are seen by
    // whoever asks later.
    QCOMPARE(view, track.GetPoints());
    QCOMPARE(FirstDifferentPoint(Copy(*view), expected), -1);
    QCOMPARE(view->at(1), view->at(0) + 1);
    // The list can now grow or change its order on its own, so the array is no longer offered as
    // the track.
    QVERIFY(!track.GetPointArray());
    view->append(new LatLongPoint{1.0, 2.0}); // the track frees this one on its own
    view->first()->latitude = -1.0;
    // The array's n + 2 points plus the one appended: the count now follows the list.
    QCOMPARE(track.GetPointCount(), n + 3);
    QCOMPARE(track.GetPoints()->first()->latitude, -1.0);

    // A new array replaces the list and its view.
    track.SetPointArray(std::vector<LatLongPoint>{{5.0, 6.0}});
    // The old view must not be used after this; the track is the new array with its single point.
    QCOMPARE(track.GetPointCount(), 1);
    QCOMPARE(track.GetPointArray()[0].longitude, 6.0);
    // And a list replaces the array.
    track.SetPoints(new QList<LatLongPoint*>{new LatLongPoint{7.0, 8.0}, new LatLongPoint{9.0, 1.0}});
    QCOMPARE(track.GetPointCount(), 2);
    QVERIFY(!track.GetPointArray());

    // Refusals and cancels leave the array empty.
    std::vector<LatLongPoint> refused{{1.0, 1.0}};
    QVERIFY(!builder.ComputePathPoints(&refused, 2, LatLongPoint{0.0, 0.0}, 0, 1.0, 0, n, false, 0.0));
    QVERIFY(refused.empty());
    // The columns have n rows, so an end of n + 1 lies one past the largest valid end.
    QVERIFY(!builder.ComputePathPoints(&refused, DRPathBuilder::Cartesian, LatLongPoint{0.0, 0.0}, 0, 1.0, 0, n + 1,
                                       false, 0.0));
    QVERIFY(refused.empty());
}

void TestDRPathBuilder::carriesAcrossMissingSamples_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<bool>("vectorMath");
    QTest::addColumn<QVector<int>>("noHeading");
    QTest::addColumn<QVector<int>>("noSpeed");

    // Half open: range(250, 270) lists rows 250 to 269, a run on both sides of row 256.
    auto range = [](int from, int to) {
        QVector<int> rows;
        for (int r = from; r < to; ++r)
            rows.append(r);
        return rows;
    };
    // Rows lacking a heading, then rows lacking a speed. The indices have to stay below the 600
    // rows the test builds, as they are used to index the columns unchecked.
    const struct
    {
        const char* name;
        QVector<int> heading;
        QVector<int> speed;
    } layouts[] = {
        {"scattered", {3, 97, 311}, {50, 255, 256, 512}},
        // Across the block of 256 rows the walk gathers at once.
        {"heading run", range(250, 270), {}},
        {"speed run", {}, range(100, 140)},
        {"both on one row", {200}, {200}},
        {"first row", {0}, {0}},
        // No heading and then no speed at the start: the track stands at its
        // start until both are known.
        {"first rows", range(0, 10), range(0, 20)},
        {"last row", {599}, {599}},
        {"last rows", range(590, 600), range(595, 600)},
    };
    const struct
    {
        int type;
        bool vectorMath;
        const char* name;
    } walks[] = {{DRPathBuilder::Cartesian, true, "Cartesian"},
                 {DRPathBuilder::Cartesian, false, "Cartesian, scalar"},
                 {DRPathBuilder::NativeLatLong, true, "great circle"},
                 {DRPathBuilder::NativeLatLong, false, "great circle, scalar"}};
    // Eight layouts for each of the four walks, 32 cases in all.
    for (const auto& walk : walks) {
        for (const auto& layout : layouts)
            QTest::addRow("%s, %s", walk.name, layout.name)
                << walk.type << walk.vectorMath << layout.heading << layout.speed;
    }
}

// A missing heading or speed holds the last one present (before the first,
// the track stays at its start): the track is the one of the held columns,
// whole to its end, and the builder says how many rows it bridged.
void TestDRPathBuilder::carriesAcrossMissingSamples()
{
    QFETCH(int, type);
    QFETCH(bool, vectorMath);
    QFETCH(QVector<int>, noHeading);
    QFETCH(QVector<int>, noSpeed);
    const bool vectorWalk = vectorMath && TrigPasses::Available();
    const int n = 600;
    const int offset = 7;
    const double coefficient = 1.25;
    const double none = std::numeric_limits<double>::quiet_NaN();
    std::vector<double> heading(static_cast<size_t>(n)), speed(static_cast<size_t>(n));
    for (int k = 0; k < n; ++k) {
        heading[size_t(k)] = std::fmod(37.0 * k + 13.0 * std::sin(0.01 * k), 360.0) - 20.0;
        speed[size_t(k)] = 0.4 + 1.7 * std::fabs(std::sin(0.003 * k + 0.5));
    }
    for (int r : noHeading)
        heading[size_t(r)] = none;
    for (int r : noSpeed)
        speed[size_t(r)] = none;

    // The columns as the walk takes them: the last heading and step present
    // held; zero steps until a heading and a step have both been seen.
    std::vector<double> heldHeading(static_cast<size_t>(n)), heldStep(static_cast<size_t>(n));
    std::vector<double> offsets(static_cast<size_t>(n), double(offset));
    // NaN stands for "not seen yet", so the same test serves for a missing sample and for a track
    // that has not started.
    double lastHeading = none, lastStep = none;
    int bridged = 0;
    for (size_t k = 0; k < size_t(n); ++k) {
        // A row lacking both values counts once. With headings missing on rows 0 to 9 and speeds
        // on rows 0 to 19, the count is 20, not 30.
        const bool gap = std::isnan(heading[k]) || std::isnan(speed[k]);
        bridged += gap ? 1 : 0;
        if (!std::isnan(heading[k]))
            lastHeading = heading[k] + offset;
        // The held value is the step after the coefficient, and above it the heading after the
        // offset, so a gap repeats exactly what the last good row used.
        if (!std::isnan(speed[k]))
            lastStep = speed[k] * coefficient;
        // Both are needed before the track may move. When headings begin at row 10 and speeds at
        // row 20, rows 10 to 19 still have a step of zero and row 20 is the first to move.
        const bool known = !std::isnan(lastHeading) && !std::isnan(lastStep);
        heldHeading[k] = known ? lastHeading : 0.0;
        heldStep[k] = known ? lastStep : 0.0;
    }
    const std::vector<LatLongPoint> expected =
        RowByRowTrack(type, 51.5, -3.25, heldHeading, heldStep, false, 0.0);

    auto data = MakePathColumns({"Heading", "Speed"}, {heading, speed});
    DRPathBuilder builder(data.get(), 0, 1);
    builder.SetVectorMath(vectorMath);
    Track list(51.5, -3.25);
    QVERIFY(builder.ComputePath(list.points, type, list.start, offset, coefficient, 0, n, false, 0.0));
    QCOMPARE(FirstPointOffTheRowByRowWalk(Copy(list.points), expected, vectorWalk), -1);
    // QCOMPARE needs both sides to be of the same type, hence the conversion of the int counter.
    QCOMPARE(builder.GetBridgedRows(), std::int64_t(bridged));

    std::vector<LatLongPoint> array;
    QVERIFY(builder.ComputePathPoints(&array, type, LatLongPoint{51.5, -3.25}, offset, coefficient, 0, n, false, 0.0));
    QCOMPARE(FirstPointOffTheRowByRowWalk(array, expected, vectorWalk), -1);
    QCOMPARE(builder.GetBridgedRows(), std::int64_t(bridged));
    // Never a point of no value, the end included.
    for (const LatLongPoint& p : array)
        QVERIFY(std::isfinite(p.latitude) && std::isfinite(p.longitude));

    // Steps of no value in an array (a corrected track's) are held the same way.
    std::vector<double> steps(static_cast<size_t>(n));
    for (size_t k = 0; k < size_t(n); ++k)
        steps[k] = speed[k] * coefficient;
    Track corrected(51.5, -3.25);
    QVERIFY(builder.ComputeCorrectedPath(corrected.points, type, corrected.start, offsets.data(), steps.data(), 0, n,
                                         false, 0.0));
    QCOMPARE(FirstPointOffTheRowByRowWalk(Copy(corrected.points), expected, vectorWalk), -1);
    QCOMPARE(builder.GetBridgedRows(), std::int64_t(bridged));
    if (type == DRPathBuilder::NativeLatLong) {
        // The great-circle rewrite has to hold values over the gaps as well; the fill value would
        // expose an entry left unwritten.
        std::vector<LatLongPoint> rewrittenPoints(size_t(n) + 1, LatLongPoint{1.0, 2.0});
        QList<LatLongPoint*> rewritten;
        for (LatLongPoint& point : rewrittenPoints)
            rewritten.append(&point);
        QVERIFY(builder.RewriteCorrectedPath(rewritten, LatLongPoint{51.5, -3.25}, offsets.data(), steps.data(), 0,
                                             n));
        QCOMPARE(FirstPointOffTheRowByRowWalk(rewrittenPoints, expected, vectorWalk), -1);
    }
}

void TestDRPathBuilder::refusesARangeWithoutHeadingOrSpeed_data()
{
    QTest::addColumn<QString>("missing");
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::addColumn<QString>("error");
    QTest::newRow("no heading at all") << "heading" << 0 << 10 << "The heading column holds no value in rows 0 to 9";
    QTest::newRow("no speed at all") << "speed" << 0 << 10 << "The speed column holds no value in rows 0 to 9";
    // The rows outside the range hold values, but none inside it does.
    QTest::newRow("no heading in the range") << "heading 2-8" << 2 << 8
                                            << "The heading column holds no value in rows 2 to 7";
    // Headings are blanked on rows 2 to 7 and the end of 9 takes in row 8, which has one. A single
    // value is enough, so this row expects success, marked by an empty error text.
    QTest::newRow("one heading in the range") << "heading 2-8" << 2 << 9 << "";
}

// Nothing to hold: no heading (or no speed) anywhere in the rows reckoned.
void TestDRPathBuilder::refusesARangeWithoutHeadingOrSpeed()
{
    QFETCH(QString, missing);
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(QString, error);
    const double none = std::numeric_limits<double>::quiet_NaN();
    std::vector<double> heading(10, 90.0), speed(10, 1.0);
    for (int r = 0; r < 10; ++r) {
        // The name in the test data chooses what is blanked: a whole column, or only rows 2 to 7
        // of the headings.
        if (missing == "heading" || (missing == "heading 2-8" && r >= 2 && r < 8))
            heading[size_t(r)] = none;
        if (missing == "speed")
            speed[size_t(r)] = none;
    }
    auto data = MakePathColumns({"Heading", "Speed"}, {heading, speed});
    DRPathBuilder builder(data.get(), 0, 1);
    for (int type : {0, 1}) {
        Track track;
        // Filled beforehand so that a refusal has to clear them to pass the emptiness check below.
        std::vector<double> latitudes{1.0}, longitudes{2.0};
        // Both calls run before anything is checked, so the error text and the bridged count read
        // below are those left by the second call.
        const bool listed = builder.ComputePath(track.points, type, track.start, 0, 1.0, from, to, false, 0.0);
        const bool columns =
            builder.ComputePathColumns(&latitudes, &longitudes, type, LatLongPoint{0.0, 0.0}, 0, 1.0, from, to, false,
                                       0.0);
        if (error.isEmpty()) {
            QVERIFY(listed && columns);
            continue;
        }
        QVERIFY(!listed && !columns);
        // Only the beginning is compared, so the message may go on after the row numbers. The rows
        // are named inclusively: a range of 2 to 8 reads as "rows 2 to 7".
        QVERIFY2(builder.GetErrorText().startsWith(error), qPrintable(builder.GetErrorText()));
        QVERIFY(track.points.isEmpty());
        QVERIFY(latitudes.empty() && longitudes.empty());
        // A refused call reports no bridged rows, even though rows without a value are what made
        // it fail.
        QCOMPARE(builder.GetBridgedRows(), std::int64_t(0));
    }
}

// The test class with its Q_OBJECT macro is declared in a source file and not in a header, so the
// moc output has to be included here, below the class definition it refers to.
KELVORA_TEST_MAIN(TestDRPathBuilder)
#include "tst_drpathbuilder.moc"
