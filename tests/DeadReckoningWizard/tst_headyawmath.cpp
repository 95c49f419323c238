/*
 * Checks the HeadYawMath functions with small inputs whose results can be worked out by hand:
 * averaging and unwrapping headings across +-180 degrees, wrapping them back, fitting a line to
 * yaw samples, finding compass extremes and writing the tables. For the search for long level or
 * sideways stretches, YawStretches builds the rows and a slow reference finder goes over them
 * again, so the result of AutomateExtremes is compared both with listed flags and with a second
 * computation. Row ranges run from the first row up to, but not including, the second.
 */
#include "DataHandler/dataset.h"
#include "DataHandler/headyawcollection.h"
#include "DeadReckoningWizard/headyawmath.h"
#include "testmain.h"
#include "testsupport.h"

#include <QTemporaryDir>
#include <QtTest>

#include <cmath>
#include <limits>
#include <vector>

namespace {

// The stretch finder as first written: every row of a long run is looked at
// again at each further row of the run. Extremes start at +-infinity so
// that they can be compared with the one-pass finder.
HeadYawMath::CompassExtremes YawReferenceAutomate(const std::vector<double>& pitch, const std::vector<double>& roll,
                                                  const std::vector<double>& cx, const std::vector<double>& cy,
                                                  const std::vector<double>& cz)
{
    const double inf = std::numeric_limits<double>::infinity();
    double mn[3] = {inf, inf, inf}, mx[3] = {-inf, -inf, -inf};
    // Both bounds are left out, so a pitch of exactly 10 is not level and ends a run. A NaN fails
    // the comparisons and ends the run too.
    auto level = [](double v) { return v > -10 && v < 10; };
    // On its side means a roll less than 10 degrees away from +90 or -90. 95 and -85 are in the
    // band, 80 and 100 are not.
    auto band = [](double v) { return (v > 80 && v < 100) || (v > -100 && v < -80); };
    int flat = 0, side = 0;
    const int n = int(pitch.size());
    for (int i = 0; i < n; ++i) {
        if (level(pitch[size_t(i)]) && level(roll[size_t(i)])) {
            ++flat;
            // A flat row ends a side run, and a side row ends a flat one, so at most one of the
            // two counters is above zero.
            side = 0;
            // A run is first looked at on its 101st row. Starting at row 0, flat reaches 101 at i
            // = 100 and rows 0 to 99 are taken. The loop stops before i, so the last row of a run
            // never counts, however long the run is.
            if (flat > 100) {
                // The count includes row i itself, so for a run that starts at row s the look back
                // begins at s - 1, one row too early. The max keeps the index at 0 when the run
                // starts on the first row.
                for (int k = std::max(0, i - flat); k < i; ++k) {
                    // This drops the row before the run. That row is never flat, or the counter
                    // would have started there.
                    if (level(pitch[size_t(k)]) && level(roll[size_t(k)])) {
                        mn[0] = std::min(mn[0], cx[size_t(k)]);
                        mx[0] = std::max(mx[0], cx[size_t(k)]);
                        mn[1] = std::min(mn[1], cy[size_t(k)]);
                        mx[1] = std::max(mx[1], cy[size_t(k)]);
                    }
                }
            }
        } else if (level(pitch[size_t(i)]) && band(roll[size_t(i)])) {
            ++side;
            flat = 0;
            if (side > 100) {
                for (int k = std::max(0, i - side); k < i; ++k) {
                    // Only the roll is tested, not the pitch. The row before the run is therefore
                    // taken when its roll lies in the band, even though its pitch kept it out of
                    // the run. A faster finder must do the same to agree with this one.
                    if (band(roll[size_t(k)])) {
                        mn[2] = std::min(mn[2], cz[size_t(k)]);
                        mx[2] = std::max(mx[2], cz[size_t(k)]);
                    }
                }
            }
        } else {
            flat = side = 0;
        }
    }
    HeadYawMath::CompassExtremes e;
    for (int a = 0; a < 3; ++a) {
        // A minimum still at infinity means that no row was taken for this axis, which then
        // reports 0 for both extremes. The maximum needs no test of its own, as both are updated
        // from the same row.
        e.found[a] = mn[a] != inf;
        e.minimum[a] = e.found[a] ? mn[a] : 0.0;
        e.maximum[a] = e.found[a] ? mx[a] : 0.0;
    }
    return e;
}

// Stretches described as (rows, pitch, roll); compass values grow with the
// row so that every row is its own extreme.
struct YawStretches
{
    std::vector<double> pitch, roll, cx, cy, cz;
    void Add(int rows, double p, double r)
    {
        for (int k = 0; k < rows; ++k) {
            // The row number is read before the first push, because the columns grow inside this
            // loop and it must go on counting across calls of Add. Row 29 gets x 179, y -329 and z
            // 1014.5. As y falls while x and z rise, the first row taken shows up as the minimum
            // of x and z but as the maximum of y.
            const double i = double(pitch.size());
            pitch.push_back(p);
            roll.push_back(r);
            cx.push_back(150.0 + i);
            cy.push_back(-300.0 - i);
            cz.push_back(1000.0 + 0.5 * i);
        }
    }
};

} // namespace

// Holds the checks as Qt Test slots. There are no members, so a slot builds what it needs and does
// not depend on another having run before. A slot ending in _data fills the table for the slot
// named without that ending, which then runs once per table row.
class TestHeadYawMath : public QObject
{
    Q_OBJECT
private slots:
    void adjustedMean_data();
    void adjustedMean();
    void headingMeanCrossesTheTurn_data();
    void headingMeanCrossesTheTurn();
    void unwrapInDegrees();
    void wraps_data();
    void wraps();
    void regressionOfTheSamples();
    void automateFindsStretches_data();
    void automateFindsStretches();
    void rangeExtremesAndRecords();
    void multiCalibrationRecords();
    void multiCalibrationRefusals_data();
    void multiCalibrationRefusals();
    void writersWriteTheTables();
    void writersReportFailures();
};

void TestHeadYawMath::adjustedMean_data()
{
    QTest::addColumn<double>("mean");
    QTest::addColumn<double>("represented");
    QTest::addColumn<double>("adjusted");
    // The mean moves by a whole turn when it lies more than half a turn from the represented
    // angle. 350 is 350 away from 0 and becomes -10, while 10 is 305 away from 315 and becomes
    // 370.
    QTest::newRow("350 as North") << 350.0 << 0.0 << -10.0;
    QTest::newRow("10 as North-West") << 10.0 << 315.0 << 370.0;
    // Exactly half a turn apart is not yet too far, so 0 stays 0 when it stands for South.
    QTest::newRow("0 as South stays") << 0.0 << 180.0 << 0.0;
    QTest::newRow("-170 as South") << -170.0 << 180.0 << 190.0;
    QTest::newRow("100 as East stays") << 100.0 << 90.0 << 100.0;
}

void TestHeadYawMath::adjustedMean()
{
    QFETCH(double, mean);
    QFETCH(double, represented);
    QFETCH(double, adjusted);
    QCOMPARE(HeadYawMath::AdjustedMeanAngle(mean, represented), adjusted);
}

void TestHeadYawMath::headingMeanCrossesTheTurn_data()
{
    QTest::addColumn<QVector<double>>("values");
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::addColumn<int>("clippedFrom");
    QTest::addColumn<int>("clippedTo");
    QTest::addColumn<double>("mean");
    QTest::addColumn<double>("southAdjusted");
    // The second heading is unwrapped from the first, so 179, -179 is averaged as 179 and 181,
    // which gives 180. In the other order it is -179 and -181, which gives -180. A plain average
    // would be 0 in both cases. Adjusting against South brings both results to 180.
    QTest::newRow("179, -179") << QVector<double>{179, -179} << 0 << 2 << 0 << 2 << 180.0 << 180.0;
    QTest::newRow("-179, 179") << QVector<double>{-179, 179} << 0 << 2 << 0 << 2 << -180.0 << 180.0;
    // Unwrapped, the values are 170, 175, 181 and 190. Their sum is 716 and the mean 179.
    QTest::newRow("170 .. -170") << QVector<double>{170, 175, -179, -170} << 0 << 4 << 0 << 4 << 179.0 << 179.0;
    QTest::newRow("no crossing") << QVector<double>{10, 20, 33} << 0 << 3 << 0 << 3 << 21.0 << 21.0;
    // An end beyond the data is cut to the row count, so rows 1 and 2 give (10 + 20) / 2 = 15. The
    // reversed range below is swapped first, and rows 0 and 1 give 7.5.
    QTest::newRow("past the end") << QVector<double>{5, 10, 20} << 1 << 10 << 1 << 3 << 15.0 << 15.0;
    QTest::newRow("reversed") << QVector<double>{5, 10, 20} << 2 << 0 << 0 << 2 << 7.5 << 7.5;
}

void TestHeadYawMath::headingMeanCrossesTheTurn()
{
    QFETCH(QVector<double>, values);
    QFETCH(int, from);
    QFETCH(int, to);
    auto data = TestSupport::MakeColumnDataSet({"Head_Yaw_Angle"}, {std::vector<double>(values.begin(), values.end())});
    double mean = 0.0;
    // The range goes in by reference and comes back as the rows really used, which the checks
    // after this call read. The fetched values must therefore be changeable variables.
    QVERIFY(HeadYawMath::HeadingMeanOver(data.get(), 0, from, to, mean));
    QTEST(from, "clippedFrom");
    QTEST(to, "clippedTo");
    QTEST(mean, "mean");
    QTEST(HeadYawMath::AdjustedMeanAngle(mean, 180.0), "southAdjusted");
}

void TestHeadYawMath::unwrapInDegrees()
{
    // The results may leave +-180: -170 after -179 continues to 190. The step from 0 to 180 is
    // exactly half a turn and is kept as it is, and the -170 after it becomes 190 again.
    const double in[] = {170, 175, -179, -170, 170, 0, 180, -170};
    const double expected[] = {170, 175, 181, 190, 170, 0, 180, 190};
    double out[8];
    HeadYawMath::UnwrapDegrees(in, 8, out);
    for (int i = 0; i < 8; ++i)
        QCOMPARE(out[i], expected[i]);
    // A missing sample stays missing, and the turn across it counts: each
    // step is taken from the value present before it.
    const double no = std::numeric_limits<double>::quiet_NaN();
    const double gappy[] = {170, no, -170, 10, no, no, -170};
    // The step from -170 to 10 is +180 in the stored values and keeps its sign, so 190 goes on to
    // 370. The way back is -180 and returns to 190. QCOMPARE accepts NaN against NaN, so the gaps
    // are compared as well.
    const double gappyExpected[] = {170, no, 190, 370, no, no, 190};
    double gappyOut[7];
    HeadYawMath::UnwrapDegrees(gappy, 7, gappyOut);
    for (int i = 0; i < 7; ++i)
        QCOMPARE(gappyOut[i], gappyExpected[i]);
    // A whole day of slow turning never drifts: each row stays a whole turn
    // away from its own value.
    std::vector<double> turning(200000), unwrapped(turning.size());
    // Each row turns 0.7 degrees further and is stored within +-180. The last of the 200000 rows
    // stands at 139999.3 degrees, nearly 389 turns on, so an error added at each turn or row would
    // show against the 1e-6 allowed below.
    for (size_t i = 0; i < turning.size(); ++i)
        turning[i] = std::remainder(double(i) * 0.7, 360.0);
    HeadYawMath::UnwrapDegrees(turning.data(), int(turning.size()), unwrapped.data());
    const double last = double(turning.size() - 1) * 0.7;
    QVERIFY(std::fabs(unwrapped.back() - last) < 1e-6);
}

void TestHeadYawMath::wraps_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<double>("corrected");
    QTest::addColumn<double>("heading");
    QTest::newRow("185") << 185.0 << -175.0 << -175.0;
    QTest::newRow("-185") << -185.0 << 175.0 << 175.0;
    QTest::newRow("-190") << -190.0 << 170.0 << 170.0;
    // The two wraps differ only at the half turn. WrapCorrected gives values from -180 up to but
    // not including 180, and WrapHeading gives values above -180 up to and including 180.
    QTest::newRow("180") << 180.0 << -180.0 << 180.0;
    QTest::newRow("-180") << -180.0 << -180.0 << 180.0;
    QTest::newRow("0") << 0.0 << 0.0 << 0.0;
    // More than one turn is taken off where needed: 725 - 720 = 5. In the same way -540 lands on
    // the half turn, where the two functions give opposite signs.
    QTest::newRow("725") << 725.0 << 5.0 << 5.0;
    QTest::newRow("-540") << -540.0 << -180.0 << 180.0;
}

void TestHeadYawMath::wraps()
{
    QFETCH(double, value);
    QTEST(HeadYawMath::WrapCorrected(value), "corrected");
    QTEST(HeadYawMath::WrapHeading(value), "heading");
}

void TestHeadYawMath::regressionOfTheSamples()
{
    HeadYawCollection samples;
    HeadPitchCalibration::Regression fit;
    QString error;
    // An empty collection gives no line. The fit refuses and explains itself in the error text.
    QVERIFY(!HeadYawMath::FitSamples(&samples, fit, &error));
    QVERIFY(error.startsWith("Error - "));
    // x is the adjusted mean, not the mean.
    const double points[3][3] = {{370, 10, 0}, {100, 100, 90}, {190, 190, 180}};
    for (const auto& p : points) {
        auto* sample = new HeadYawSample();
        sample->SetMeanAngle(p[0]);
        sample->SetAdjustedMeanAngle(p[1]);
        sample->SetRepresentedAngle(p[2]);
        samples.AddSample(sample);
    }
    QVERIFY(HeadYawMath::FitSamples(&samples, fit, &error));
    QCOMPARE(fit.slope, 1.0);
    QCOMPARE(fit.intercept, -10.0);
    QCOMPARE(fit.determination, 1.0);
    // This is the sample deviation, divided by n - 1: 0, 90 and 180 give sqrt((8100 + 0 + 8100) /
    // 2) = 90. Dividing by n would give about 73.5.
    QCOMPARE(fit.standardDeviation, 90.0);
    QCOMPARE(fit.standardError, 0.0);
    QCOMPARE(fit.correlation, 1.0);
    // A falling line has a negative R.
    for (int i = 0; i < 3; ++i)
        samples.GetSample(i)->SetRepresentedAngle(-samples.GetSample(i)->GetRepresentedAngle());
    QVERIFY(HeadYawMath::FitSamples(&samples, fit, &error));
    QCOMPARE(fit.correlation, -1.0);
}

void TestHeadYawMath::automateFindsStretches_data()
{
    QTest::addColumn<QVector<QVector<double>>>("stretches"); // rows, pitch, roll
    QTest::addColumn<QVector<bool>>("found");
    // A run must be longer than 100 rows. 101 level rows yield x and y but no z, as z is measured
    // only on side runs.
    QTest::newRow("flat of 100") << QVector<QVector<double>>{{100, 0, 0}} << QVector<bool>{false, false, false};
    QTest::newRow("flat of 101") << QVector<QVector<double>>{{101, 0, 0}} << QVector<bool>{true, true, false};
    // 120 level rows in all, but one row of pitch 15 splits them into two runs of 60, and neither
    // is long enough.
    QTest::newRow("pitch 15 breaks") << QVector<QVector<double>>{{60, 0, 0}, {1, 15, 0}, {60, 0, 0}}
                                     << QVector<bool>{false, false, false};
    QTest::newRow("side of 150 only") << QVector<QVector<double>>{{150, 5, 90}} << QVector<bool>{false, false, true};
    // The first 30 rows have a roll in the band but a pitch of 40, so they form no run. The run
    // starts at row 30.
    QTest::newRow("tilted row before a side run")
        << QVector<QVector<double>>{{30, 40, -90}, {120, 0, -85}} << QVector<bool>{false, false, true};
    // The first two stretches are both level and join into one run of 320 rows. The 101 level rows
    // later follow directly on a side run, and the last 40 side rows are too few to count.
    QTest::newRow("mixed") << QVector<QVector<double>>{{20, 0, 0},    {300, 1, 1},  {5, 50, 0},
                                                       {250, -2, 95}, {101, 3, -3}, {40, 0, 90}}
                           << QVector<bool>{true, true, true};
}

void TestHeadYawMath::automateFindsStretches()
{
    QFETCH(QVector<QVector<double>>, stretches);
    QFETCH(QVector<bool>, found);
    YawStretches s;
    for (const QVector<double>& stretch : stretches)
        s.Add(int(stretch[0]), stretch[1], stretch[2]);
    HeadYawMath::CompassExtremes fast;
    QVERIFY(HeadYawMath::AutomateExtremes(s.pitch.data(), s.roll.data(), s.cx.data(), s.cy.data(), s.cz.data(),
                                          int(s.pitch.size()), fast));
    const HeadYawMath::CompassExtremes reference = YawReferenceAutomate(s.pitch, s.roll, s.cx, s.cy, s.cz);
    for (int a = 0; a < 3; ++a) {
        QCOMPARE(fast.found[a], bool(found[a]));
        QCOMPARE(fast.found[a], reference.found[a]);
        QCOMPARE(fast.minimum[a], reference.minimum[a]);
        QCOMPARE(fast.maximum[a], reference.maximum[a]);
    }
    // currentDataTag returns a char pointer. Wrapping it in a QByteArray compares the text and not
    // the address.
    if (QByteArray(QTest::currentDataTag()) == "flat of 101") {
        // The first 100 rows, and compass values above 100 give their own minimum.
        QCOMPARE(fast.minimum[0], 150.0);
        QCOMPARE(fast.maximum[0], 249.0);
        QCOMPARE(fast.maximum[1], -300.0);
    }
    // The run starts at row 30, so the look back reaches row 29, whose z is 1000 + 14.5.
    if (QByteArray(QTest::currentDataTag()) == "tilted row before a side run") {
        // The tilted row just before the run counts for z (its roll is in the band).
        QCOMPARE(fast.minimum[2], 1000.0 + 0.5 * 29);
    }
}

void TestHeadYawMath::rangeExtremesAndRecords()
{
    auto data = TestSupport::MakeColumnDataSet(
        {"X", "Y", "Z"}, {{1, 2, 3, 4, 5, 6}, {10, 20, 30, 40, 50, 60}, {-1, -2, -3, -4, -5, -6}});
    HeadYawCollection collection;
    HeadYawMath::CompassExtremes e = HeadYawMath::RangeExtremes(data.get(), &collection);
    QVERIFY(!e.found[0] && !e.found[1] && !e.found[2]); // no columns chosen yet
    collection.SetCompassAttributes(0, 1, 2);
    // The flat range measures x and y, the side range y and z. Y is the axis both share, so its
    // extremes cover the two ranges together: 10 comes from row 0 of the flat range and 60 from
    // row 5 of the side range. X stops at 2 although the side rows go up to 6.
    collection.GetCalibration()->SetFlatRange(0, 2);
    collection.GetCalibration()->SetSideRange(7, 4); // reversed and past the end: rows 4, 5
    e = HeadYawMath::RangeExtremes(data.get(), &collection);
    QCOMPARE(e.minimum[0], 1.0);
    QCOMPARE(e.maximum[0], 2.0);
    QCOMPARE(e.minimum[1], 10.0);
    QCOMPARE(e.maximum[1], 60.0);
    QCOMPARE(e.minimum[2], -6.0);
    QCOMPARE(e.maximum[2], -5.0);

    const double pitch[6] = {1, 2, 3, 4, 5, 6}, roll[6] = {0, 0, 0, 90, 90, 90};
    const double* cx = data->GetColumnData(0);
    const double* cy = data->GetColumnData(1);
    const double* cz = data->GetColumnData(2);
    // The last argument chooses flat (true) or side (false). The reversed range 2 to 0 is read as
    // rows 0 and 1, whose pitches 1 and 2 average to 1.5. The axis that the posture does not
    // measure stays 0: z here, x in the side record.
    HeadYawMath::CompassMinMaxRecord flat = HeadYawMath::StretchRecord(cx, cy, cz, pitch, roll, 6, {2, 0}, true);
    QCOMPARE(flat.GetMinX(), 1.0);
    QCOMPARE(flat.GetMaxX(), 2.0);
    QCOMPARE(flat.GetMinY(), 10.0);
    QCOMPARE(flat.GetMaxY(), 20.0);
    QCOMPARE(flat.GetMinZ(), 0.0);
    QCOMPARE(flat.GetMeanPitch(), 1.5);
    HeadYawMath::CompassMinMaxRecord side = HeadYawMath::StretchRecord(cx, cy, cz, pitch, roll, 6, {3, 6}, false);
    QCOMPARE(side.GetMinX(), 0.0);
    QCOMPARE(side.GetMinY(), 40.0);
    QCOMPARE(side.GetMaxZ(), -4.0);
    QCOMPARE(side.GetMeanRoll(), 90.0);
    // Compass values above 100 keep their own minimum (no start value).
    const double big[3] = {150, 300, 200};
    HeadYawMath::CompassMinMaxRecord high = HeadYawMath::StretchRecord(big, big, big, pitch, roll, 3, {0, 3}, true);
    QCOMPARE(high.GetMinX(), 150.0);
    QCOMPARE(high.GetMaxX(), 300.0);
    // A row without a pitch or roll (its window held a missing sample) is
    // left out of the means, not spread over them.
    const double no = std::numeric_limits<double>::quiet_NaN();
    const double gappyPitch[6] = {1, no, 3, 4, 5, 6}, gappyRoll[6] = {0, 0, 0, 90, no, 30};
    HeadYawMath::CompassMinMaxRecord gaps =
        HeadYawMath::StretchRecord(cx, cy, cz, gappyPitch, gappyRoll, 6, {0, 3}, true);
    // Pitches 1 and 3 divided by the two rows present give 2, where dividing by three rows would
    // give 1.33. Pitch and roll are counted apart: in the side stretch the pitch averages three
    // rows to 5, while the roll averages 90 and 30 to 60.
    QCOMPARE(gaps.GetMeanPitch(), 2.0);
    QCOMPARE(gaps.GetMeanRoll(), 0.0);
    gaps = HeadYawMath::StretchRecord(cx, cy, cz, gappyPitch, gappyRoll, 6, {3, 6}, false);
    QCOMPARE(gaps.GetMeanPitch(), 5.0);
    QCOMPARE(gaps.GetMeanRoll(), 60.0);
}

void TestHeadYawMath::multiCalibrationRecords()
{
    // The accelerometer tilted by 30 degrees about one axis on every row.
    const double s = 0.5, c = std::sqrt(3.0) / 2.0;
    auto data = TestSupport::MakeColumnDataSet({"X", "Y", "Z", "A", "B", "C"}, {{1, 2, 3, 4, 5, 6},
                                                                                {10, 20, 30, 40, 50, 60},
                                                                                {-1, -2, -3, -4, -5, -6},
                                                                                {s, s, s, s, s, s},
                                                                                {0, 0, 0, 0, 0, 0},
                                                                                {c, c, c, c, c, c}});
    const int compass[3] = {0, 1, 2}, acc[3] = {3, 4, 5};
    QVector<HeadYawMath::CompassMinMaxRecord> records;
    QString error;
    // Rows 4 and 5 lie in the second flat stretch and in the side one. Stretches are measured
    // independently, so the overlap is allowed. The expected tilt follows from the acceleration,
    // as 0.5 and sqrt(3) / 2 are the sine and cosine of 30 degrees.
    QVERIFY(HeadYawMath::MultiCalibrationRecords(data.get(), compass, acc, 1, {{0, 2}, {4, 6}}, {{3, 6}}, &records,
                                                 &error));
    QVERIFY(error.isEmpty());
    QCOMPARE(records.size(), 3); // the flat stretches first, then the side one
    // Flat stretches measure x and y.
    QCOMPARE(records[0].GetMinX(), 1.0);
    QCOMPARE(records[0].GetMaxX(), 2.0);
    QCOMPARE(records[0].GetMinY(), 10.0);
    QCOMPARE(records[0].GetMaxY(), 20.0);
    QCOMPARE(records[0].GetMaxZ(), 0.0);
    QCOMPARE(records[1].GetMinX(), 5.0);
    QCOMPARE(records[1].GetMaxY(), 60.0);
    // The side stretch measures y and z.
    QCOMPARE(records[2].GetMinX(), 0.0);
    QCOMPARE(records[2].GetMinY(), 40.0);
    QCOMPARE(records[2].GetMaxY(), 60.0);
    QCOMPARE(records[2].GetMinZ(), -6.0);
    QCOMPARE(records[2].GetMaxZ(), -4.0);
    // Pitch and roll come from the acceleration columns: tilted about the
    // second axis, the roll is 30 degrees and the pitch 0.
    for (const auto& record : records) {
        QVERIFY(std::abs(record.GetMeanPitch()) < 1e-4);
        QVERIFY(std::abs(record.GetMeanRoll() - 30.0) < 1e-4);
    }
}

void TestHeadYawMath::multiCalibrationRefusals_data()
{
    QTest::addColumn<int>("compassX");
    QTest::addColumn<int>("accX");
    QTest::addColumn<int>("window");
    QTest::addColumn<QString>("error");
    const QString compass = "Error - Choose three compass columns of the data set.";
    QTest::newRow("compass column unset") << -1 << 3 << 1 << compass;
    // The data set has columns 0 to 5, so 6 is one past the end. In the next row the test adds a
    // seventh column, so that 6 exists but holds no values, and the same refusal is expected.
    QTest::newRow("compass column past the end") << 6 << 3 << 1 << compass;
    QTest::newRow("compass column without values") << 6 << 3 << 1 << compass;
    QTest::newRow("acceleration column unset")
        << 0 << -1 << 1 << "Error - Attribute -1 is not a column of the data set.";
    QTest::newRow("no window") << 0 << 3 << 0 << "Error - The window must be at least 1 row (0 given).";
}

void TestHeadYawMath::multiCalibrationRefusals()
{
    QFETCH(int, compassX);
    QFETCH(int, accX);
    QFETCH(int, window);
    QFETCH(QString, error);
    auto data = TestSupport::MakeColumnDataSet({"X", "Y", "Z", "A", "B", "C"},
                                               {{1, 2}, {3, 4}, {5, 6}, {0, 0}, {0, 0}, {1, 1}});
    if (QByteArray(QTest::currentDataTag()) == "compass column without values")
        data->AddAttribute("W", Other);
    const int compass[3] = {compassX, 1, 2}, acc[3] = {accX, 4, 5};
    QVector<HeadYawMath::CompassMinMaxRecord> records(1);
    // The marker 42 shows that a refusal leaves the caller's records as they were, neither emptied
    // nor partly filled.
    records[0].SetMinX(42.0);
    QString text;
    QVERIFY(
        !HeadYawMath::MultiCalibrationRecords(data.get(), compass, acc, window, {{0, 2}}, {{0, 2}}, &records, &text));
    QCOMPARE(text, error);
    QCOMPARE(records.size(), 1);
    QCOMPARE(records[0].GetMinX(), 42.0);
}

void TestHeadYawMath::writersWriteTheTables()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const double x[3] = {1.5, -2, 1e-7}, y[3] = {0, 3.25, 123456789}, z[3] = {-0.5, 1, 2};
    QString error;
    // Rows 1 and 2 of the three are written, with enough digits for 123456789 to stay whole. An
    // empty range, as in the second call, still succeeds and writes the heading line alone.
    QVERIFY(HeadYawMath::WriteVerificationTable(dir.filePath("v.csv"), x, y, z, 1, 3, &error));
    QCOMPARE(TestSupport::ReadFile(dir.filePath("v.csv")),
             QByteArray("Comp_X,Comp_Y,Comp_Z\n-2,3.25,1\n1e-07,123456789,2\n"));
    QVERIFY(HeadYawMath::WriteVerificationTable(dir.filePath("empty.csv"), x, y, z, 2, 2, &error));
    QCOMPARE(TestSupport::ReadFile(dir.filePath("empty.csv")), QByteArray("Comp_X,Comp_Y,Comp_Z\n"));

    auto data = TestSupport::MakeColumnDataSet({"A", "B", "C"}, {{1, 2}, {0.5, -0.25}, {100, 7}});
    // The three numbers are the columns for x, y and z in that order, so column 2 comes first in
    // the file. This table has tabs and no heading line, unlike the other two.
    QVERIFY(HeadYawMath::WriteCompassColumns(dir.filePath("cal.csv"), data.get(), 2, 0, 1, &error));
    QCOMPARE(TestSupport::ReadFile(dir.filePath("cal.csv")), QByteArray("100\t1\t0.5\n7\t2\t-0.25\n"));

    HeadYawMath::CompassMinMaxRecord r;
    r.SetMeanPitch(1.5);
    r.SetMeanRoll(-2);
    r.SetMinX(3);
    r.SetMinY(4);
    r.SetMinZ(5);
    r.SetMaxX(6);
    r.SetMaxY(7);
    r.SetMaxZ(8.125);
    // The second record is untouched and is written as eight zeros. The heading line has a space
    // after its commas and one at its end, while the value lines have none.
    QVERIFY(
        HeadYawMath::WriteCalibrationRecords(dir.filePath("t.csv"), {r, HeadYawMath::CompassMinMaxRecord()}, &error));
    QCOMPARE(TestSupport::ReadFile(dir.filePath("t.csv")),
             QByteArray("Pitch, Roll, MinX, MinY, MinZ, MaxX, MaxY, MaxZ \n1.5,-2,3,4,5,6,7,8.125\n0,0,0,0,0,0,0,0\n"));
}

void TestHeadYawMath::writersReportFailures()
{
    QTemporaryDir dir;
    const double v[1] = {1};
    QString error;
    // The folder "missing" does not exist and is not created for the caller, so the write fails.
    QVERIFY(!HeadYawMath::WriteVerificationTable(dir.filePath("missing/v.csv"), v, v, v, 0, 1, &error));
    QVERIFY(!error.isEmpty());
    auto data = TestSupport::MakeColumnDataSet({"A"}, {{1}});
    // Emptied so that the next check sees only the text of the second failure.
    error.clear();
    // Column 3 does not exist in a data set of one column. The refusal must leave no file behind,
    // not even an empty one.
    QVERIFY(!HeadYawMath::WriteCompassColumns(dir.filePath("c.csv"), data.get(), 0, 0, 3, &error));
    QVERIFY(!error.isEmpty());
    QVERIFY(!QFile::exists(dir.filePath("c.csv")));
}

// The class with Q_OBJECT stands in a source file, so its moc output is included below, after the
// class is complete.
KELVORA_TEST_MAIN(TestHeadYawMath)
#include "tst_headyawmath.moc"
