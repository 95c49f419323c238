/*
 * Checks how a dead-reckoned track is pulled onto GPS fixes. The corrector is given the GPS
 * columns, the parameters and the track, picks some fixes as anchors, and between successive
 * anchors scales the steps in a distance pass or turns the heading offsets in a heading pass. A
 * generate step has to come before a repeated pass; RunLoop can start from nothing, and
 * WriteColumns copies the result into the data set. The tests look at the exact rows each pass
 * changes, at recovery from a known heading and speed error, at refusals, and at missing headings
 * or coordinates.
 */
#include "DataHandler/Processor/dataprocessor.h"
#include "DataHandler/dataset.h"
#include "DataHandler/trackpath.h"
#include "DeadReckoningWizard/drpathbuilder.h"
#include "DeadReckoningWizard/gpspathcorrector.h"
#include "testmain.h"
#include "testsupport.h"

#include <QtTest>

#include <cmath>
#include <limits>
#include <memory>
#include <vector>

namespace {

const double kCorrectionPi = 3.141592653589793;
const double kCorrectionRadius = 6.371e6;

// Metres between two positions.
double CorrectionMetres(double lat1, double lon1, double lat2, double lon2)
{
    // The points carry latitude as x and longitude as y. The distance comes back in kilometres,
    // hence the factor of 1000.
    return 1000.0 * DataProcessor::HaversineDistance(QPointF(lat1, lon1), QPointF(lat2, lon2));
}

// A track of copies of the given positions.
TrackPath* CorrectionTrack(const std::vector<LatLongPoint>& points)
{
    // The list and its points are made on the heap and handed to the track by SetPoints; nothing
    // here deletes them afterwards. The track itself belongs to the caller, which holds it in a
    // unique_ptr.
    auto* list = new QList<LatLongPoint*>();
    for (const LatLongPoint& p : points)
        list->append(new LatLongPoint(p));
    auto* track = new TrackPath();
    track->SetPoints(list);
    return track;
}

// Columns: "Heading" (0), "Speed" (1), "GPS_Latitude" (2), "GPS_Longitude" (3).
std::unique_ptr<DataSet> CorrectionSet(const std::vector<double>& heading, const std::vector<double>& lat,
                                       const std::vector<double>& lon)
{
    // The speed is 1 on each row, so the speed coefficient alone sets the step, in metres per row.
    // The three vectors passed in must have the same length.
    std::vector<double> speed(heading.size(), 1.0);
    return TestSupport::MakeColumnDataSet({"Heading", "Speed", "GPS_Latitude", "GPS_Longitude"},
                                          {heading, speed, lat, lon});
}

DeadReckoningParams CorrectionParams(double speedCoefficient, double headingOffset)
{
    // Attributes 0 and 1 are the heading and speed columns of CorrectionSet, so these parameters
    // fit only sets built by it.
    DeadReckoningParams params;
    params.headingAttribute = 0;
    params.speedAttribute = 1;
    params.speedCoefficient = speedCoefficient;
    params.headingOffset = headingOffset;
    params.valid = true;
    return params;
}

} // namespace

// The tests go from single parts, the direction of a segment and the choice of anchors, to one
// pass at a time, and then to the whole loop with its output columns. Each test builds its own
// data set and corrector.
class TestGPSPathCorrector : public QObject
{
    Q_OBJECT

private slots:
    void segmentDirection_data();
    void segmentDirection();
    void segmentDirectionOfOneMetre_data();
    void segmentDirectionOfOneMetre();
    void anchors_data();
    void anchors();
    void fixesBeforeTheTrackStartAnchorNothing();
    void distancePassRanges();
    void headingPassRanges();
    void drift_data();
    void drift();
    void stepsWorkInTheTracksOwnStorage_data();
    void stepsWorkInTheTracksOwnStorage();
    void refusals();
    void writesColumns();
    void fixesOfNoValueAnchorNothing_data();
    void fixesOfNoValueAnchorNothing();
    void missingSamplesLeaveTheCorrectionWhole_data();
    void missingSamplesLeaveTheCorrectionWhole();
};

void TestGPSPathCorrector::segmentDirection_data()
{
    // Directions count counter-clockwise from east, unlike a compass heading: east is 0, north 90,
    // west 180 and south 270.
    QTest::addColumn<double>("lat1");
    QTest::addColumn<double>("lon1");
    QTest::addColumn<double>("lat2");
    QTest::addColumn<double>("lon2");
    QTest::addColumn<double>("direction");
    QTest::newRow("east") << 0.0 << 0.0 << 0.0 << 1.0 << 0.0;
    QTest::newRow("north") << 0.0 << 0.0 << 1.0 << 0.0 << 90.0;
    QTest::newRow("west") << 0.0 << 0.0 << 0.0 << -1.0 << 180.0;
    QTest::newRow("south") << 10.0 << 5.0 << 9.0 << 5.0 << 270.0;
    // Two equal points have no direction; the result is fixed at 0 rather than left undefined.
    QTest::newRow("same point") << 51.5 << -3.2 << 51.5 << -3.2 << 0.0;
}

void TestGPSPathCorrector::segmentDirection()
{
    QFETCH(double, lat1);
    QFETCH(double, lon1);
    QFETCH(double, lat2);
    QFETCH(double, lon2);
    QFETCH(double, direction);
    const double got = SegmentDirection(LatLongPoint{lat1, lon1}, LatLongPoint{lat2, lon2});
    QVERIFY2(std::fabs(got - direction) < 1e-9, qPrintable(QString::number(got, 'g', 17)));
    // The range is half open: a full turn has to come back as 0, not as 360.
    QVERIFY(got >= 0.0 && got < 360.0);
}

void TestGPSPathCorrector::segmentDirectionOfOneMetre_data()
{
    QTest::addColumn<double>("angle");
    for (double angle : {0.0, 30.0, 45.0, 100.0, 200.0, 315.0})
        QTest::newRow(qPrintable(QString::number(angle))) << angle;
}

void TestGPSPathCorrector::segmentDirectionOfOneMetre()
{
    // A 1 m step at 51.5 N in a known direction (from east, counter-
    // clockwise): single precision would be off by degrees here.
    QFETCH(double, angle);
    const double lat = 51.5;
    const double lon = -3.2;
    const double rad = angle * kCorrectionPi / 180.0;
    // One metre is about 9.0e-6 degrees of latitude. Degrees of longitude shrink with the cosine
    // of the latitude, so a metre east at 51.5 N takes about 1.44e-5 degrees, which is why dLon is
    // divided by that cosine.
    const double metreLat = 180.0 / (kCorrectionPi * kCorrectionRadius);
    const double dLat = std::sin(rad) * metreLat;
    const double dLon = std::cos(rad) * metreLat / std::cos(lat * kCorrectionPi / 180.0);
    double got = SegmentDirection(LatLongPoint{lat, lon}, LatLongPoint{lat + dLat, lon + dLon});
    double diff = std::fabs(got - angle);
    // Directions wrap at 360. For an angle of 0 a result of 359.999 is only 0.001 off, and taking
    // the shorter way round keeps it from counting as 359.999.
    diff = std::min(diff, 360.0 - diff);
    QVERIFY2(diff < 0.01, qPrintable(QString::number(got, 'g', 17)));
}

void TestGPSPathCorrector::anchors_data()
{
    // The resolution is the least number of rows between two anchors. With 0 or 1 each fix in
    // these tables becomes an anchor.
    QTest::addColumn<QList<int>>("fixRows");
    QTest::addColumn<int>("resolution");
    QTest::addColumn<QList<int>>("anchors");
    QTest::newRow("two fixes") << QList<int>{100, 200} << 0 << QList<int>{100, 200};
    QTest::newRow("resolution 1 takes every fix") << QList<int>{3, 4, 5} << 1 << QList<int>{3, 4, 5};
    // Every row a fix, resolution 50: anchors every 50 rows, the last fix
    // 30 rows after the last anchor is no anchor.
    QList<int> every;
    for (int r = 0; r <= 130; ++r)
        every << r;
    QTest::newRow("resolution 50") << every << 50 << QList<int>{0, 50, 100};
}

void TestGPSPathCorrector::anchors()
{
    QFETCH(QList<int>, fixRows);
    QFETCH(int, resolution);
    const int n = 300;
    // 0.0 in both columns means that a row has no fix, so only the rows set below can become
    // anchors.
    std::vector<double> lat(n, 0.0);
    std::vector<double> lon(n, 0.0);
    for (int r : fixRows) {
        lat[size_t(r)] = 50.0;
        lon[size_t(r)] = 1.0;
    }
    std::unique_ptr<DataSet> data = CorrectionSet(std::vector<double>(n, 0.0), lat, lon);
    // No dead-reckoned track is set here: anchors can be found from the GPS columns alone.
    GPSPathCorrector corrector(data.get());
    corrector.SetGpsColumns(2, 3);
    corrector.SetResolution(resolution);
    std::vector<int> found;
    // Receives the row of the last fix, whether or not it became an anchor. In the "resolution 50"
    // case it is 130, while the last anchor is row 100.
    int last = -1;
    QVERIFY(corrector.FindAnchors(&found, &last));
    QFETCH(QList<int>, anchors);
    QList<int> got;
    for (int a : found)
        got << a;
    QCOMPARE(got, anchors);
    QCOMPARE(last, fixRows.last());
}

// Rows before the dead-reckoned run's start have no position (NaN): a fix
// there cannot anchor the track, the first fix on a tracked row does.
void TestGPSPathCorrector::fixesBeforeTheTrackStartAnchorNothing()
{
    const int n = 300;
    std::vector<double> lat(n, 0.0), lon(n, 0.0);
    // Row 10 lies in the stretch without a track, rows 0 to 49, while 100 and 200 lie on it.
    for (int r : {10, 100, 200}) {
        lat[size_t(r)] = 50.0;
        lon[size_t(r)] = 1.0;
    }
    std::unique_ptr<DataSet> data = CorrectionSet(std::vector<double>(n, 0.0), lat, lon);
    std::vector<LatLongPoint> points(size_t(n), LatLongPoint{50.0, 1.0});
    for (int r = 0; r < 50; ++r)
        points[size_t(r)] = LatLongPoint{qQNaN(), qQNaN()};
    std::unique_ptr<TrackPath> track(CorrectionTrack(points));
    GPSPathCorrector corrector(data.get());
    corrector.SetGpsColumns(2, 3);
    // With resolution 1 the spacing between fixes rules none of them out, so only the missing
    // position can keep row 10 from being an anchor.
    corrector.SetResolution(1);
    // This call makes the difference to the test above: with a track set, FindAnchors can pass
    // over rows whose position is NaN.
    corrector.SetDeadReckonedTrack(track.get());
    std::vector<int> found;
    int last = -1;
    QVERIFY(corrector.FindAnchors(&found, &last));
    QCOMPARE(found, (std::vector<int>{100, 200}));
    QCOMPARE(last, 200);
}

void TestGPSPathCorrector::distancePassRanges()
{
    // Fixes only in rows 100 and 200 with resolution 0; the dead-reckoned
    // track runs north at half the GPS distance, so the ratio is 2.
    const int n = 300;
    std::vector<double> lat(n, 0.0);
    std::vector<double> lon(n, 0.0);
    std::vector<LatLongPoint> dr;
    for (int k = 0; k < n; ++k)
        dr.push_back(LatLongPoint{50.0 + k * 1e-5, 1.0});
    // The first fix lies on the dead-reckoned track. From there to row 200 the fixes are 200e-5
    // degrees apart and the track covers 100e-5, which gives the ratio of 2.
    lat[100] = 50.0 + 100 * 1e-5;
    lon[100] = 1.0;
    lat[200] = 50.0 + 300 * 1e-5;
    lon[200] = 1.0;
    std::unique_ptr<DataSet> data = CorrectionSet(std::vector<double>(n, 180.0), lat, lon);
    std::unique_ptr<TrackPath> drTrack(CorrectionTrack(dr));
    GPSPathCorrector corrector(data.get());
    corrector.SetGpsColumns(2, 3);
    corrector.SetParams(CorrectionParams(0.5, 7.0));
    corrector.SetDeadReckonedTrack(drTrack.get());
    int replaced = 0;
    // Set before the generate step so that its single notification is counted.
    corrector.SetTrackListener([&replaced](TrackPath*) { ++replaced; });
    QVERIFY(corrector.GenerateDistanceCorrection());
    QCOMPARE(replaced, 1);
    TrackPath* track = corrector.GetCorrectedTrack();
    QVERIFY(track);
    // There is one point more than there are rows: point k is the position at the start of row k,
    // and the last point is where the last row ends. Steps and offsets have one value per row.
    QCOMPARE(track->GetPointCount(), n + 1);
    QCOMPARE(corrector.GetRowValueCount(), n);
    QCOMPARE(track->GetColor(), QColor(Qt::green));
    const double* steps = track->GetSpeedCoefficients();
    const double* offsets = track->GetHeadingOffsets();
    // Before the first anchor the steps are 0. The positions there do not come from the steps but
    // from the dead-reckoned track, as checked further down.
    for (int k = 0; k < 100; ++k)
        QCOMPARE(steps[k], 0.0);
    // The old coefficient 0.5 times the ratio 2 gives 1.0, from the first anchor's own row up to
    // the row before the next anchor.
    for (int k = 100; k < 200; ++k)
        QVERIFY2(std::fabs(steps[k] - 1.0) < 1e-6, qPrintable(QString::number(steps[k], 'g', 17)));
    // The last anchor's row gets a step of 0, and the rows after it keep the coefficient from the
    // parameters.
    QCOMPARE(steps[200], 0.0);
    for (int k = 201; k < n; ++k)
        QCOMPARE(steps[k], 0.5);
    // A distance pass leaves the heading offsets alone.
    for (int k = 0; k < n; ++k)
        QCOMPARE(offsets[k], 7.0);
    // The track passes the first fix; before it, it is the dead-reckoned
    // track moved onto that fix, not the fix held still.
    QCOMPARE(track->GetPoints()->at(100)->latitude, lat[100]);
    // The shift is the first fix minus the dead-reckoned point of its row. It is zero here because
    // the two coincide, so these points must equal the original ones exactly.
    for (int k = 0; k < 100; ++k) {
        QCOMPARE(track->GetPoints()->at(k)->latitude, dr[size_t(k)].latitude + (lat[100] - dr[100].latitude));
        QCOMPARE(track->GetPoints()->at(k)->longitude, 1.0);
    }
    // Heading 180 + offset 7 moves along bearing -7: 100 steps of 1 m.
    QVERIFY(
        CorrectionMetres(lat[100], 1.0, track->GetPoints()->at(200)->latitude, track->GetPoints()->at(200)->longitude)
        > 99.9);
}

void TestGPSPathCorrector::headingPassRanges()
{
    // The GPS segment runs north-east, the dead-reckoned track north: the
    // offsets of rows 101 .. 199 gain the angle between them, rows 100 and
    // 200 keep the old offset.
    const int n = 300;
    std::vector<double> lat(n, 0.0);
    std::vector<double> lon(n, 0.0);
    std::vector<LatLongPoint> dr;
    for (int k = 0; k < n; ++k)
        dr.push_back(LatLongPoint{50.0 + k * 1e-5, 1.0});
    lat[100] = 50.0 + 100 * 1e-5;
    lon[100] = 1.0;
    // 1e-3 degrees north and 1.5e-3 east. At 50 N the eastward part shrinks to about 0.96e-3, so
    // the segment points at about 46 degrees against the track's 90, a difference of about -44.
    lat[200] = lat[100] + 1e-3;
    lon[200] = 1.0 + 1.5e-3;
    std::unique_ptr<DataSet> data = CorrectionSet(std::vector<double>(n, 180.0), lat, lon);
    std::unique_ptr<TrackPath> drTrack(CorrectionTrack(dr));
    GPSPathCorrector corrector(data.get());
    corrector.SetGpsColumns(2, 3);
    corrector.SetParams(CorrectionParams(0.5, 3.0));
    corrector.SetDeadReckonedTrack(drTrack.get());
    QVERIFY(corrector.GenerateHeadingCorrection());
    const double d = SegmentDirection(LatLongPoint{lat[100], lon[100]}, LatLongPoint{lat[200], lon[200]})
                     - SegmentDirection(dr[100], dr[200]);
    QVERIFY(d < 0.0); // so it is stored wrapped
    // The stored offset is brought back into one turn: -44 + 360 + 3 gives 319. A difference of -2
    // would give 361, past the full turn, and is stored as 1.
    const double expected = d + 360.0 + 3.0 > 360.0 ? d + 3.0 : d + 360.0 + 3.0;
    const double* offsets = corrector.GetCorrectedTrack()->GetHeadingOffsets();
    const double* steps = corrector.GetCorrectedTrack()->GetSpeedCoefficients();
    // The first anchor's row keeps its old offset here, while in a distance pass that same row
    // already has the new step.
    for (int k = 0; k <= 100; ++k)
        QCOMPARE(offsets[k], 3.0);
    for (int k = 101; k < 200; ++k)
        QVERIFY2(std::fabs(offsets[k] - expected) < 1e-9, qPrintable(QString::number(offsets[k], 'g', 17)));
    for (int k = 200; k < n; ++k)
        QCOMPARE(offsets[k], 3.0);
    // A heading pass leaves the steps at the coefficient of the parameters.
    for (int k = 0; k < n; ++k)
        QCOMPARE(steps[k], 0.5);
    // A repeated pass reads the track it made.
    QVERIFY(corrector.HeadingPass());
    // The repeated pass must not let the track grow: still one point per row and the end.
    QCOMPARE(corrector.GetCorrectedTrack()->GetPointCount(), n + 1);
}

void TestGPSPathCorrector::drift_data()
{
    // The heading error is in degrees. The true step is in metres per row, against the 1 m that
    // dead reckoning assumes.
    QTest::addColumn<double>("headingError");
    QTest::addColumn<double>("trueStep");
    QTest::addColumn<int>("fixEvery");
    QTest::addColumn<int>("resolution");
    QTest::newRow("10 degrees, 1.2 m") << 10.0 << 1.2 << 100 << 0;
    QTest::newRow("-25 degrees, 0.4 m") << -25.0 << 0.4 << 100 << 0;
    // Fixes come five times as often as anchors are wanted, so only each fifth fix is used and the
    // segments are still 100 rows long.
    QTest::newRow("fixes every 20 rows, resolution 100") << 15.0 << 0.8 << 20 << 100;
}

void TestGPSPathCorrector::drift()
{
    // The animal's true heading wanders; the heading column is off by a
    // constant error and the dead-reckoned speed is 1 m per row, so the
    // dead-reckoned track drifts away from the GPS fixes.
    QFETCH(double, headingError);
    QFETCH(double, trueStep);
    QFETCH(int, fixEvery);
    QFETCH(int, resolution);
    const int n = 1001;
    std::vector<double> trueHeading(n);
    std::vector<double> column(n);
    for (int k = 0; k < n; ++k) {
        // The true heading swings between 50 and 130 degrees. The column reads too low by the
        // error, so an offset equal to the error restores it.
        trueHeading[size_t(k)] = 90.0 + 40.0 * std::sin(k / 60.0);
        column[size_t(k)] = trueHeading[size_t(k)] - headingError;
    }
    std::unique_ptr<DataSet> truth =
        CorrectionSet(trueHeading, std::vector<double>(n, 0.0), std::vector<double>(n, 0.0));
    DRPathBuilder trueBuilder(truth.get(), 0, 1);
    auto* start = new LatLongPoint{51.5, -3.2};
    QList<LatLongPoint*> truePath;
    QVERIFY(trueBuilder.ComputePath(truePath, DRPathBuilder::NativeLatLong, start, 0, trueStep, 0, n, false, 0.0));
    std::vector<double> lat(n, 0.0);
    std::vector<double> lon(n, 0.0);
    // The fixes are exact points of the true path. Both row 0 and row 1000 get one, so the whole
    // track lies between anchors.
    for (int k = 0; k < n; k += fixEvery) {
        lat[size_t(k)] = truePath[k]->latitude;
        lon[size_t(k)] = truePath[k]->longitude;
    }
    std::unique_ptr<DataSet> data = CorrectionSet(column, lat, lon);
    DRPathBuilder drBuilder(data.get(), 0, 1);
    auto* drStart = new LatLongPoint{51.5, -3.2};
    QList<LatLongPoint*> drPoints;
    QVERIFY(drBuilder.ComputePath(drPoints, DRPathBuilder::NativeLatLong, drStart, 0, 1.0, 0, n, false, 0.0));
    // One point per row: the position at the start of the row.
    auto* perRow = new QList<LatLongPoint*>(drPoints.mid(0, n));
    // The path has one point more than there are rows. mid() copied only the pointers of the first
    // n, so the last point is in no track and has to be freed here.
    delete drPoints.last();
    TrackPath drTrack;
    drTrack.SetPoints(perRow);
    const double driftBefore =
        CorrectionMetres(lat[1000], lon[1000], perRow->at(1000)->latitude, perRow->at(1000)->longitude);
    // Guards the test itself: if the uncorrected track ended near the last fix, a small distance
    // after the correction would prove nothing.
    QVERIFY(driftBefore > 20.0);

    GPSPathCorrector corrector(data.get());
    corrector.SetGpsColumns(2, 3);
    corrector.SetResolution(resolution);
    // The corrector starts from the wrong values, a step of 1 m and no offset, and has to find the
    // true ones from the fixes.
    corrector.SetParams(CorrectionParams(1.0, 0.0));
    corrector.SetDeadReckonedTrack(&drTrack);
    QVERIFY(corrector.RunLoop(8));
    const TrackPath* corrected = corrector.GetCorrectedTrack();
    QCOMPARE(corrected->GetPointCount(), n + 1);
    std::vector<int> anchors;
    // The second argument may be null when the last fix is not wanted.
    QVERIFY(corrector.FindAnchors(&anchors, nullptr));
    for (int k : anchors) {
        const double off = CorrectionMetres(lat[size_t(k)], lon[size_t(k)], corrected->GetPoints()->at(k)->latitude,
                                            corrected->GetPoints()->at(k)->longitude);
        QVERIFY2(off < 1.0, qPrintable(QStringLiteral("row %1 is %2 m from its fix").arg(k).arg(off)));
    }
    // Inside the segments after the first the offsets undo the heading
    // error and the steps are the true step.
    const double expectedOffset = headingError < 0.0 ? headingError + 360.0 : headingError;
    // The anchors are evenly spaced from row 0, so multiples of the spacing are the anchor rows.
    // They are skipped below because a heading pass does not turn the offset of an anchor's own
    // row.
    const int segment = anchors[1] - anchors[0];
    for (int k = anchors[1] + 1; k < anchors.back(); ++k) {
        if (k % segment == 0)
            continue;
        const double offset = corrected->GetHeadingOffsets()[k];
        // The plain difference will do here without wrapping: the expected offsets 10, 335 and 15
        // are far from the 0 to 360 seam compared with the tolerance of 0.1.
        QVERIFY2(std::fabs(offset - expectedOffset) < 0.1,
                 qPrintable(QStringLiteral("row %1: offset %2").arg(k).arg(offset)));
        const double step = corrected->GetSpeedCoefficients()[k];
        QVERIFY2(std::fabs(step - trueStep) < 0.01 * trueStep,
                 qPrintable(QStringLiteral("row %1: step %2").arg(k).arg(step)));
    }
    // The true path was only read, its values having been copied into the GPS columns, so the test
    // frees its points itself.
    qDeleteAll(truePath);
}

void TestGPSPathCorrector::stepsWorkInTheTracksOwnStorage_data()
{
    // Chooses which generate step is run; the passes after it are the same in both cases.
    QTest::addColumn<bool>("distance");
    QTest::newRow("distance") << true;
    QTest::newRow("heading") << false;
}

void TestGPSPathCorrector::stepsWorkInTheTracksOwnStorage()
{
    // After the first step the corrector works in the corrected track's own
    // positions and arrays: a generate step repeated there gives the fresh
    // track's numbers to the bit, and passes keep every pointer a view holds.
    QFETCH(bool, distance);
    const int n = 401;
    std::vector<double> heading(n);
    std::vector<double> lat(n, 0.0);
    std::vector<double> lon(n, 0.0);
    std::vector<LatLongPoint> dr;
    for (int k = 0; k < n; ++k) {
        heading[size_t(k)] = 120.0 + 30.0 * std::sin(k / 40.0);
        dr.push_back(LatLongPoint{50.0 + k * 1e-5, 1.0 + k * 2e-6});
    }
    // Fixes on rows 30, 80 and so on to 380 leave rows before the first and after the last anchor,
    // so the ends of the track are covered too. They move about a tenth further north per row than
    // the track does, which gives both passes something to correct.
    for (int k = 30; k < n; k += 50) {
        lat[size_t(k)] = 50.0 + k * 1.1e-5;
        lon[size_t(k)] = 1.0 + k * 3e-6 + 1e-5 * std::sin(k / 25.0);
    }
    std::unique_ptr<DataSet> data = CorrectionSet(heading, lat, lon);
    std::unique_ptr<TrackPath> drTrack(CorrectionTrack(dr));
    // Both correctors read the same dead-reckoned track. A generate step that wrote into it would
    // give the second corrector other input than the first.
    auto setUp = [&](GPSPathCorrector& corrector) {
        corrector.SetGpsColumns(2, 3);
        corrector.SetParams(CorrectionParams(0.8, 4.0));
        corrector.SetDeadReckonedTrack(drTrack.get());
    };
    auto generate = [distance](GPSPathCorrector& corrector) {
        return distance ? corrector.GenerateDistanceCorrection() : corrector.GenerateHeadingCorrection();
    };
    GPSPathCorrector fresh(data.get());
    setUp(fresh);
    QVERIFY(generate(fresh));
    GPSPathCorrector repeated(data.get());
    setUp(repeated);
    QVERIFY(generate(repeated));
    TrackPath* track = repeated.GetCorrectedTrack();
    QVERIFY(generate(repeated));
    // The second generate step must rewrite the existing track and not replace it, since views
    // hold on to the pointer.
    QCOMPARE(repeated.GetCorrectedTrack(), track);
    const TrackPath* expected = fresh.GetCorrectedTrack();
    QCOMPARE(track->GetPointCount(), expected->GetPointCount());
    // The loop runs to n because of the extra end point. Steps and offsets stop at n - 1, which is
    // why they are compared only for k < n.
    for (int k = 0; k <= n; ++k) {
        const LatLongPoint* a = track->GetPoints()->at(k);
        const LatLongPoint* b = expected->GetPoints()->at(k);
        if (a->latitude != b->latitude || a->longitude != b->longitude
            || (k < n
                && (track->GetSpeedCoefficients()[k] != expected->GetSpeedCoefficients()[k]
                    || track->GetHeadingOffsets()[k] != expected->GetHeadingOffsets()[k])))
            QFAIL(qPrintable(QStringLiteral("row %1 differs from the fresh track").arg(k)));
    }

    // Passes tell the listener of the same track, rewritten.
    const LatLongPoint* firstPoint = track->GetPoints()->at(1);
    const double* steps = track->GetSpeedCoefficients();
    const double* offsets = track->GetHeadingOffsets();
    // Kept as a value, not a pointer: the passes write into the same point, and the later
    // comparison has to show that they moved it.
    const double before = track->GetPoints()->at(n)->latitude;
    QList<TrackPath*> told;
    repeated.SetTrackListener([&told](TrackPath* t) { told.append(t); });
    QVERIFY(repeated.HeadingPass() && repeated.DistancePass());
    // One call for each pass, both naming the same track.
    QCOMPARE(told, (QList<TrackPath*>{track, track}));
    QCOMPARE(repeated.GetCorrectedTrack(), track);
    // The point objects and both arrays must stay where they were, so pointers taken before a pass
    // can be read after it and show the new numbers.
    QCOMPARE(track->GetPoints()->at(1), firstPoint);
    QCOMPARE(track->GetSpeedCoefficients(), steps);
    QCOMPARE(track->GetHeadingOffsets(), offsets);
    QVERIFY(track->GetPoints()->at(n)->latitude != before);
    // Through the first fix, and before it the dead-reckoned track moved
    // onto it.
    QCOMPARE(track->GetPoints()->at(30)->latitude, lat[30]);
    // Row 0 is shifted by the same amount as row 30, whose point is set to the fix. The shift
    // starts from the original track, so it does not add up over repeated passes.
    QCOMPARE(track->GetPoints()->at(0)->latitude, dr[0].latitude + (lat[30] - dr[30].latitude));
}

void TestGPSPathCorrector::refusals()
{
    const int n = 10;
    // Zeros throughout: with 0.0 in both GPS columns no row has a fix.
    std::vector<double> none(n, 0.0);
    std::unique_ptr<DataSet> data = CorrectionSet(none, none, none);
    GPSPathCorrector corrector(data.get());
    corrector.SetGpsColumns(2, 3);
    corrector.SetParams(CorrectionParams(1.0, 0.0));
    // No dead-reckoned track.
    QVERIFY(!corrector.GenerateDistanceCorrection());
    // The text of a refusal begins with this prefix, as the alignment's messages do.
    QVERIFY(corrector.GetErrorText().startsWith(QStringLiteral("Error - ")));
    std::vector<LatLongPoint> points(size_t(n), LatLongPoint{50.0, 1.0});
    std::unique_ptr<TrackPath> drTrack(CorrectionTrack(points));
    corrector.SetDeadReckonedTrack(drTrack.get());
    // Repeat before any generate.
    QVERIFY(!corrector.DistancePass());
    // Neither pass has a track to work on yet: they refine the result of a generate step and do
    // not make one of their own.
    QVERIFY(!corrector.HeadingPass());
    // No row has a fix.
    QVERIFY(!corrector.RunLoop(1));
    // A refused loop must not leave a half-made track behind, or WriteColumns further down would
    // have something to write.
    QVERIFY(!corrector.GetCorrectedTrack());
    // A track of another length than the data.
    std::unique_ptr<TrackPath> shortTrack(CorrectionTrack(std::vector<LatLongPoint>(3, LatLongPoint{50.0, 1.0})));
    // Three points for ten rows. Rows and points are paired by index, so another length cannot be
    // used.
    corrector.SetDeadReckonedTrack(shortTrack.get());
    QVERIFY(!corrector.GenerateHeadingCorrection());
    // A heading column that is not there.
    DeadReckoningParams bad = CorrectionParams(1.0, 0.0);
    // The set has columns 0 to 3 only, so 9 has to be turned down rather than read.
    bad.headingAttribute = 9;
    corrector.SetParams(bad);
    corrector.SetDeadReckonedTrack(drTrack.get());
    QVERIFY(!corrector.GenerateHeadingCorrection());
    // Nothing to write is no failure, and writes nothing.
    QString error;
    QVERIFY(corrector.WriteColumns(&error));
    QCOMPARE(data->GetAttributeCount(), 4);
}

void TestGPSPathCorrector::writesColumns()
{
    const int n = 5;
    // Fixes on the first and last row only. They are 1e-4 degrees apart where the dead-reckoned
    // track covers 4e-5, so the steps have to grow 2.5 times.
    std::vector<double> lat = {50.0, 0.0, 0.0, 0.0, 50.0001};
    std::vector<double> lon = {1.0, 0.0, 0.0, 0.0, 1.0};
    std::unique_ptr<DataSet> data = CorrectionSet(std::vector<double>(n, 180.0), lat, lon);
    std::vector<LatLongPoint> points;
    for (int k = 0; k < n; ++k)
        points.push_back(LatLongPoint{50.0 + k * 1e-5, 1.0});
    std::unique_ptr<TrackPath> drTrack(CorrectionTrack(points));
    GPSPathCorrector corrector(data.get());
    corrector.SetGpsColumns(2, 3);
    corrector.SetParams(CorrectionParams(2.0, 0.0));
    corrector.SetDeadReckonedTrack(drTrack.get());
    QVERIFY(corrector.RunLoop(2));
    QString error;
    QVERIFY(corrector.WriteColumns(&error));
    // Twice: the second run replaces the columns, which stay at the end.
    QVERIFY(corrector.WriteColumns(&error));
    // Four original columns and four written ones. A second write that appended instead of
    // replacing would leave twelve.
    QCOMPARE(data->GetAttributeCount(), 8);
    // The names are compared letter for letter and in this order, so a change to a column's name
    // has to be made here as well.
    QCOMPARE(data->GetAttributeNames()->mid(4),
             QStringList({"Corrected_Latitude", "Corrected_Longitude", "Heading Offset", "Speed Coefficent"}));
    const TrackPath* track = corrector.GetCorrectedTrack();
    // The track's extra end point belongs to no row and is written nowhere, so the comparison
    // stops at the last row.
    for (int k = 0; k < n; ++k) {
        QCOMPARE(data->GetValue(k, 4), track->GetPoints()->at(k)->latitude);
        QCOMPARE(data->GetValue(k, 5), track->GetPoints()->at(k)->longitude);
        QCOMPARE(data->GetValue(k, 6), track->GetHeadingOffsets()[k]);
        QCOMPARE(data->GetValue(k, 7), track->GetSpeedCoefficients()[k]);
    }
}

void TestGPSPathCorrector::fixesOfNoValueAnchorNothing_data()
{
    const double none = std::numeric_limits<double>::quiet_NaN();
    // The two coordinates go on row 150, between two good fixes. The last column says whether that
    // row is expected to count as a fix.
    QTest::addColumn<double>("latitude");
    QTest::addColumn<double>("longitude");
    QTest::addColumn<bool>("fix");
    QTest::newRow("a fix") << 50.0 << 1.0 << true;
    QTest::newRow("no value") << none << none << false;
    QTest::newRow("no latitude") << none << 1.0 << false;
    QTest::newRow("no longitude") << 50.0 << none << false;
    // One rule of a position (Geodesy::IsFix): a fix on the equator is one,
    // 0 N 0 E (what files written before hold between fixes) is none.
    QTest::newRow("on the equator") << 0.0 << 1.0 << true;
    QTest::newRow("0 N 0 E") << 0.0 << 0.0 << false;
    QTest::newRow("infinite") << std::numeric_limits<double>::infinity() << 1.0 << false;
    // Longitude ends at 180, so 181 is no position even though both numbers are finite.
    QTest::newRow("off the globe") << 50.0 << 181.0 << false;
}

// Fixes on rows 100, 150 and 200; row 150 holds the values of the row: a
// coordinate of no value makes no fix, never an anchor at NaN or at 0.
void TestGPSPathCorrector::fixesOfNoValueAnchorNothing()
{
    QFETCH(double, latitude);
    QFETCH(double, longitude);
    QFETCH(bool, fix);
    const int n = 300;
    std::vector<double> lat(n, 0.0), lon(n, 0.0);
    for (int r : {100, 200}) {
        lat[size_t(r)] = 50.0;
        lon[size_t(r)] = 1.0;
    }
    lat[150] = latitude;
    lon[150] = longitude;
    std::unique_ptr<DataSet> data = CorrectionSet(std::vector<double>(n, 0.0), lat, lon);
    GPSPathCorrector corrector(data.get());
    corrector.SetGpsColumns(2, 3);
    // No resolution is set, so this also relies on the corrector's default accepting anchors 50
    // rows apart.
    std::vector<int> anchors;
    int last = -1;
    QVERIFY(corrector.FindAnchors(&anchors, &last));
    QCOMPARE(anchors, fix ? std::vector<int>({100, 150, 200}) : std::vector<int>({100, 200}));
    // Row 200 holds a good fix in all cases, so whatever is on row 150 must not change the last
    // fix.
    QCOMPARE(last, 200);
}

void TestGPSPathCorrector::missingSamplesLeaveTheCorrectionWhole_data()
{
    QTest::addColumn<QVector<int>>("noHeading");
    QTest::addColumn<QVector<int>>("noFix");
    // Fifty rows in a row without a heading, 420 to 469, lying between the fixes of rows 400 and
    // 500.
    QVector<int> run;
    for (int r = 420; r < 470; ++r)
        run.append(r);
    // Single gaps at the first row, the last row and in between, joined with the long run: 54 rows
    // without a heading.
    QTest::newRow("headings missing") << QVector<int>{0, 37, 250, 1000} + run << QVector<int>{};
    // Fixes stand on multiples of 100. Taking out those of rows 0 and 1000 moves the first anchor
    // to row 100 and the last to row 900, so both ends have to be filled beyond the anchors.
    QTest::newRow("fixes of no value") << QVector<int>{} << QVector<int>{0, 300, 700, 1000};
    QTest::newRow("both") << QVector<int>{5, 301, 999} + run << QVector<int>{100, 400, 900};
}

// A heading column with missing samples and GPS fixes with a coordinate of
// no value: the correction loop gives a corrected track, offsets and steps
// with a value on every row to the end, from the fixes present. It is the
// correction of the same data with those fixes absent (0.0, a row between
// fixes), to the bit.
void TestGPSPathCorrector::missingSamplesLeaveTheCorrectionWhole()
{
    QFETCH(QVector<int>, noHeading);
    QFETCH(QVector<int>, noFix);
    const double none = std::numeric_limits<double>::quiet_NaN();
    const int n = 1001;
    std::vector<double> trueHeading(n), column(n);
    for (int k = 0; k < n; ++k) {
        trueHeading[size_t(k)] = 90.0 + 40.0 * std::sin(k / 60.0);
        // The column reads 10 degrees low throughout, and with the 1.2 m true step against the
        // assumed 1 m the loop has both kinds of error to correct.
        column[size_t(k)] = trueHeading[size_t(k)] - 10.0;
    }
    std::unique_ptr<DataSet> truth = CorrectionSet(trueHeading, std::vector<double>(n), std::vector<double>(n));
    DRPathBuilder trueBuilder(truth.get(), 0, 1);
    auto* start = new LatLongPoint{51.5, -3.2};
    QList<LatLongPoint*> truePath;
    QVERIFY(trueBuilder.ComputePath(truePath, DRPathBuilder::NativeLatLong, start, 0, 1.2, 0, n, false, 0.0));
    std::vector<double> lat(n, 0.0), lon(n, 0.0);
    for (int k = 0; k < n; k += 100) {
        lat[size_t(k)] = truePath[k]->latitude;
        lon[size_t(k)] = truePath[k]->longitude;
    }
    qDeleteAll(truePath);
    for (int r : noHeading)
        column[size_t(r)] = none;
    // Copied before the gaps are made, so the two versions differ only on the rows listed in
    // noFix.
    std::vector<double> absentLat = lat, absentLon = lon;
    // With four rows listed, the first loses both coordinates, the second its longitude, the third
    // its latitude and the fourth its longitude again.
    for (int i = 0; i < noFix.size(); ++i) {
        const size_t r = size_t(noFix[i]);
        // Half fixes and fixes of no value alike.
        (i % 2 == 0 ? lat : lon)[r] = none;
        if (i % 3 == 0)
            lon[r] = none;
        absentLat[r] = absentLon[r] = 0.0;
    }

    // The corrector holds raw pointers to the set and the track. Members are destroyed in reverse
    // order, so it goes before both of them. Moving a Run moves only the unique_ptrs, and the
    // objects stay at their addresses.
    struct Run
    {
        std::unique_ptr<DataSet> data;
        std::unique_ptr<TrackPath> drTrack;
        std::unique_ptr<GPSPathCorrector> corrector;
    };
    // Both runs use the same heading column with its gaps and differ only in the GPS columns. Any
    // difference in the results therefore comes from how a coordinate of no value is treated.
    auto correct = [&](const std::vector<double>& gpsLat, const std::vector<double>& gpsLon) {
        Run run;
        run.data = CorrectionSet(column, gpsLat, gpsLon);
        // The dead-reckoned track as the path page makes it: held over the
        // missing headings, one point per row.
        DRPathBuilder builder(run.data.get(), 0, 1);
        std::vector<LatLongPoint> points;
        builder.ComputePathPoints(&points, DRPathBuilder::NativeLatLong, LatLongPoint{51.5, -3.2}, 0, 1.0, 0, n,
                                  false, 0.0);
        // Drops the end point of the last row, because the corrector refuses a track whose length
        // is not that of the data.
        points.pop_back();
        run.drTrack = std::make_unique<TrackPath>();
        run.drTrack->SetPointArray(std::move(points));
        run.corrector = std::make_unique<GPSPathCorrector>(run.data.get());
        run.corrector->SetGpsColumns(2, 3);
        run.corrector->SetParams(CorrectionParams(1.0, 0.0));
        run.corrector->SetDeadReckonedTrack(run.drTrack.get());
        return run;
    };
    Run gaps = correct(lat, lon);
    Run absent = correct(absentLat, absentLon);
    QVERIFY(gaps.corrector->RunLoop(4));
    QVERIFY(absent.corrector->RunLoop(4));
    // Each row without a heading counts once, although the loop goes over the rows repeatedly: 54
    // in the first case and 0 where only fixes are missing.
    QCOMPARE(gaps.corrector->GetBridgedRows(), std::int64_t(noHeading.size()));

    const TrackPath* track = gaps.corrector->GetCorrectedTrack();
    const TrackPath* reference = absent.corrector->GetCorrectedTrack();
    QCOMPARE(track->GetPointCount(), n + 1);
    // Includes point n, the end of the last row, which a NaN carried along the track would reach
    // as well.
    for (int k = 0; k <= n; ++k) {
        const LatLongPoint* p = track->GetPoints()->at(k);
        const LatLongPoint* q = reference->GetPoints()->at(k);
        QVERIFY2(std::isfinite(p->latitude) && std::isfinite(p->longitude), qPrintable(QString::number(k)));
        QVERIFY2(p->latitude == q->latitude && p->longitude == q->longitude, qPrintable(QString::number(k)));
    }
    for (int k = 0; k < n; ++k) {
        QVERIFY(std::isfinite(track->GetHeadingOffsets()[k]) && std::isfinite(track->GetSpeedCoefficients()[k]));
        // Exact equality is meant: a fix of no value has to take the same path through the
        // calculation as an absent one.
        QCOMPARE(track->GetHeadingOffsets()[k], reference->GetHeadingOffsets()[k]);
        QCOMPARE(track->GetSpeedCoefficients()[k], reference->GetSpeedCoefficients()[k]);
    }
    // Every fix present is met (within a metre).
    std::vector<int> anchors;
    QVERIFY(gaps.corrector->FindAnchors(&anchors, nullptr));
    // Rows with a missing coordinate are no anchors, so the fix read here is a finite position.
    for (int k : anchors) {
        const double off = CorrectionMetres(lat[size_t(k)], lon[size_t(k)], track->GetPoints()->at(k)->latitude,
                                            track->GetPoints()->at(k)->longitude);
        QVERIFY2(off < 1.0, qPrintable(QStringLiteral("row %1 is %2 m from its fix").arg(k).arg(off)));
    }
    // The four columns have a value on every row, the last included.
    QString error;
    QVERIFY(gaps.corrector->WriteColumns(&error));
    // Columns 4 to 7 are the ones just written: latitude, longitude, heading offset and speed
    // coefficient. The gaps of the heading column must not show in any of them.
    for (int c = 4; c < 8; ++c) {
        for (int k = 0; k < n; ++k)
            QVERIFY2(std::isfinite(gaps.data->GetValue(k, c)), qPrintable(QStringLiteral("%1, %2").arg(c).arg(k)));
    }
}

// The moc output is included below, after the complete class, because the class is defined in this
// .cpp file and not in a header.
KELVORA_TEST_MAIN(TestGPSPathCorrector)
#include "tst_gpspathcorrector.moc"
