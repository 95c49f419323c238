/*
 * Exercises the functions that set a GPS track beside a corrected track and derive a distance
 * factor and a heading difference for each data row. The tests build small tracks from latitude
 * and longitude pairs, call the function directly and compare the result with segments chosen by
 * hand. The rule behind the per-row cases is the stride: fix k belongs to corrected point k times
 * the stride, and the rows between two fixes share one segment. The other cases cover what feeds
 * that work: padded arrays, point pairs, the columns of a data set and the reading of fixes from a
 * file.
 */
#include "DataHandler/Processor/dataprocessor.h"
#include "DataHandler/dataset.h"
#include "DataHandler/trackpath.h"
#include "DeadReckoningWizard/gpspathcorrector.h"
#include "DeadReckoningWizard/pathcorrection.h"
#include "FileHandler/gpsfilereader.h"
#include "testmain.h"
#include "testsupport.h"

#include <QtTest>
#include <cmath>
#include <limits>
#include <memory>

namespace {

// Builds a track from (latitude, longitude) pairs. Each point is its own heap object because the
// list holds pointers, and after SetPoints the tests delete neither the list nor its points.
std::unique_ptr<TrackPath> TrackThrough(const std::vector<std::pair<double, double>>& points, int width = 1)
{
    auto track = std::make_unique<TrackPath>();
    auto* list = new QList<LatLongPoint*>();
    for (const auto& p : points)
        list->append(new LatLongPoint{p.first, p.second});
    track->SetPoints(list);
    track->SetWidth(width);
    return track;
}

// Latitude goes in as x and longitude as y, the order the expected values rely on. Since expected
// lengths come from the distance function itself, the tests check which points are joined and not
// the formula.
double Km(double latA, double lonA, double latB, double lonB)
{
    return DataProcessor::HaversineDistance(QPointF(latA, lonA), QPointF(latB, lonB));
}

using Pairs = std::vector<std::pair<int, int>>;

} // namespace

// Needed so that a Pairs value can be a test data column. The macro has to stand at global scope,
// outside the unnamed namespace, and the alias keeps the comma of std::pair out of the macro
// arguments here and in QFETCH.
Q_DECLARE_METATYPE(Pairs)

class TestPathCorrection : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test finds the slots by name: one that ends in _data fills the table for the slot without
    // that ending, which then runs once per table row. Renaming one of the two separates them.
    void segmentDirection_data();
    void segmentDirection();
    void trackLength();
    void distanceFactorsFollowTheStride();
    void segmentsJoinTheFixesPresent_data();
    void segmentsJoinTheFixesPresent();
    void headingDifferencesAreNotWrapped();
    void tooFewFixesKeepTheRunningValue();
    void arraysNeverReadPastTheirEntries();
    void alignmentPairs_data();
    void alignmentPairs();
    void setupFindsColumnsAndRows();
    void gpsTrackFromAFile();
    void gpsTrackRefusals_data();
    void gpsTrackRefusals();
};

// Directions count counterclockwise from east and stay in 0 to 360, so due south is 270 and not
// -90. Each row gives the end of a segment that starts at 0 N 0 E.
void TestPathCorrection::segmentDirection_data()
{
    QTest::addColumn<double>("lat");
    QTest::addColumn<double>("lon");
    QTest::addColumn<double>("direction");
    QTest::newRow("east") << 0.0 << 0.001 << 0.0;
    QTest::newRow("north") << 0.001 << 0.0 << 90.0;
    QTest::newRow("west") << 0.0 << -0.001 << 180.0;
    QTest::newRow("south") << -0.001 << 0.0 << 270.0;
    QTest::newRow("north-east") << 0.001 << 0.001 << 45.0;
}

void TestPathCorrection::segmentDirection()
{
    QFETCH(double, lat);
    QFETCH(double, lon);
    QFETCH(double, direction);
    const double d = SegmentDirection(LatLongPoint{0, 0}, LatLongPoint{lat, lon});
    QVERIFY2(std::fabs(d - direction) < 1e-6, qPrintable(QString::number(d, 'g', 12)));
    // Double precision: a 1 m segment at 51.5 N keeps its direction.
    const double metre = 1.0 / 6371000.0 * 180.0 / M_PI;
    // One metre of latitude is about 0.000009 degrees. The longitude is the same at both ends, so
    // the segment runs due north and 90 is expected.
    const double small = SegmentDirection(LatLongPoint{51.5, -3.2}, LatLongPoint{51.5 + metre, -3.2});
    QVERIFY(std::fabs(small - 90.0) < 1e-3);
}

void TestPathCorrection::trackLength()
{
    auto track = TrackThrough({{1, 0}, {1, 1}, {2, 1}});
    QCOMPARE(PathCorrection::TrackLength(track.get()), Km(1, 0, 1, 1) + Km(1, 1, 2, 1));
    QCOMPARE(PathCorrection::TrackLength(nullptr), 0.0);
    // A point without a position (a GPS line without a fix, 0 N 0 E of a
    // file written before) is passed over.
    const double none = std::numeric_limits<double>::quiet_NaN();
    auto gap = TrackThrough({{none, none}, {1, 0}, {none, none}, {1, 1}, {0, 0}, {2, 1}, {none, none}});
    QCOMPARE(PathCorrection::TrackLength(gap.get()), Km(1, 0, 1, 1) + Km(1, 1, 2, 1));
    // The three NaN points and the one at 0 N 0 E count alike, which makes four.
    QCOMPARE(PathCorrection::NoFixCount(gap.get()), 4);
    // Compares pointers: the result is the track's own point at index 1, the first with a
    // position, and not a copy of it.
    QCOMPARE(PathCorrection::FirstPosition(gap.get()), gap->GetPoints()->at(1));
    TrackPath empty;
    QCOMPARE(PathCorrection::TrackLength(&empty), 0.0);
}

// With stride 2, fix k is set against corrected point 2k, and rows 2k and 2k+1 get GPS length
// divided by corrected length. The tracks run along 1 E so that no point lies at 0 N 0 E, which
// would count as having no position.
void TestPathCorrection::distanceFactorsFollowTheStride()
{
    // Stride 2: fixes 0..3, corrected points 0..6 (one per row), along the
    // meridian 1 E.
    auto gps = TrackThrough({{0, 1}, {0.002, 1}, {0.006, 1}, {0.006, 1.003}}, 2);
    auto corrected = TrackThrough({{0, 1}, {0.0005, 1}, {0.001, 1}, {0.0015, 1}, {0.002, 1}, {0.0025, 1}, {0.003, 1}});
    const std::vector<double> r = PathCorrection::DistanceFactors(*gps, 2, *corrected, 7);
    QCOMPARE(r.size(), size_t(7));
    const double f1 = Km(0, 1, 0.002, 1) / Km(0, 1, 0.001, 1);
    const double f2 = Km(0.002, 1, 0.006, 1) / Km(0.001, 1, 0.002, 1);
    const double f3 = Km(0.006, 1, 0.006, 1.003) / Km(0.002, 1, 0.003, 1);
    QCOMPARE(r[0], f1);
    QCOMPARE(r[1], f1);
    QCOMPARE(r[2], f2);
    QCOMPARE(r[3], f2);
    QCOMPARE(r[4], f3);
    QCOMPARE(r[5], f3);
    QCOMPARE(r[6], f3); // no fourth segment: the running value stays
    // A check in plain numbers: 0.002 degrees of GPS latitude over 0.001 degrees of corrected
    // latitude is a factor of 2.
    QVERIFY(std::fabs(f1 - 2.0) < 1e-9);

    // A corrected segment of zero length gives 0 for its rows.
    auto still = TrackThrough({{0, 1}, {0, 1}, {0, 1}});
    // Corrected points 0 and 2 coincide, so the divisor would be 0. The result has to be 0 and
    // neither infinity nor the starting value 1.
    const std::vector<double> z = PathCorrection::DistanceFactors(*gps, 2, *still, 2);
    QCOMPARE(z, std::vector<double>({0, 0}));
}

void TestPathCorrection::segmentsJoinTheFixesPresent_data()
{
    QTest::addColumn<QVector<int>>("noFix");
    // Per data row: the two fixes of its segment ("13": fix 1 to fix 3), or
    // "-" for the starting value.
    QTest::addColumn<QString>("rows");
    QTest::newRow("every fix") << QVector<int>{} << "01 01 12 12 23 23 34 34 34 34";
    // Without fix 2, the segment from fix 1 to fix 3 covers the rows of both strides, 2 to 5. Fix
    // 4 still ends the segment of rows 6 and 7, and rows 8 and 9 keep its value because no fix
    // follows.
    QTest::newRow("one missing") << QVector<int>{2} << "01 01 13 13 13 13 34 34 34 34";
    QTest::newRow("two missing in a row") << QVector<int>{1, 2} << "03 03 03 03 03 03 34 34 34 34";
    // Rows before the first fix present have no segment, so they hold the starting values, factor
    // 1 and angle 0.
    QTest::newRow("first missing") << QVector<int>{0} << "- - 12 12 23 23 34 34 34 34";
    QTest::newRow("last missing") << QVector<int>{4} << "01 01 12 12 23 23 23 23 23 23";
    // A single fix makes no segment, so the starting values last to the end.
    QTest::newRow("one fix only") << QVector<int>{0, 1, 3, 4} << "- - - - - - - - - -";
}

// Stride 2, five fix lines, ten data rows: a line without a fix is passed
// over, the rows around it take the segment between the fixes present, and
// every later fix keeps its rows.
void TestPathCorrection::segmentsJoinTheFixesPresent()
{
    QFETCH(QVector<int>, noFix);
    QFETCH(QString, rows);
    const double none = std::numeric_limits<double>::quiet_NaN();
    std::vector<std::pair<double, double>> fixes, points;
    // The squared term makes the latitude steps grow (0.0023, 0.0029, 0.0035, 0.0041), so each
    // segment has its own length and direction. A row that took the wrong segment would therefore
    // show.
    for (int i = 0; i < 5; ++i)
        fixes.push_back({1.0 + 0.002 * i + 0.0003 * i * i, 2.0 + 0.0001 * i});
    for (int j = 0; j <= 10; ++j)
        points.push_back({1.0 + 0.0005 * j, 2.0});
    // Copied before the fixes are blanked, so that expected values can look up positions by the
    // original fix number.
    const std::vector<std::pair<double, double>> present = fixes;
    for (int i : noFix)
        fixes[size_t(i)] = {none, none};
    auto gps = TrackThrough(fixes, 2);
    auto corrected = TrackThrough(points);

    const QStringList expected = rows.split(' ');
    const std::vector<double> factors = PathCorrection::DistanceFactors(*gps, 2, *corrected, 10);
    const std::vector<double> angles = PathCorrection::HeadingDifferences(*gps, 2, *corrected, 10);
    QCOMPARE(int(factors.size()), 10);
    for (int row = 0; row < 10; ++row) {
        double factor = 1.0;
        double angle = 0.0;
        if (expected[row] != "-") {
            const int a = expected[row].at(0).digitValue();
            const int b = expected[row].at(1).digitValue();
            const auto& ga = present[size_t(a)];
            const auto& gb = present[size_t(b)];
            // Fix a is set against corrected point 2a, whichever fixes are missing in between. The
            // highest index used is 8, for fix 4.
            const auto& ta = points[size_t(2 * a)];
            const auto& tb = points[size_t(2 * b)];
            factor = Km(ga.first, ga.second, gb.first, gb.second) / Km(ta.first, ta.second, tb.first, tb.second);
            angle = SegmentDirection({ga.first, ga.second}, {gb.first, gb.second})
                    - SegmentDirection({ta.first, ta.second}, {tb.first, tb.second});
        }
        // Exact equality holds only while the expected value is worked out with the same
        // operations in the same order as the tested one.
        QVERIFY2(factors[size_t(row)] == factor, qPrintable(QStringLiteral("row %1").arg(row)));
        QVERIFY2(angles[size_t(row)] == angle, qPrintable(QStringLiteral("row %1").arg(row)));
    }
}

// The difference is GPS direction minus track direction, 0 - 10 = -10. Code that takes these
// values must not expect them in 0 to 360, since 350 would fail here.
void TestPathCorrection::headingDifferencesAreNotWrapped()
{
    // GPS segment due east (0), track segment at 10 degrees: -10 stays -10.
    auto gps = TrackThrough({{0, 1}, {0, 1.01}}, 1);
    const double t = 10.0 * M_PI / 180.0;
    auto corrected = TrackThrough({{0, 1}, {0.01 * std::sin(t), 1 + 0.01 * std::cos(t)}});
    const std::vector<double> h = PathCorrection::HeadingDifferences(*gps, 1, *corrected, 3);
    QVERIFY(std::fabs(h[0] + 10.0) < 1e-3);
    // Two fixes at stride 1 make one segment, for row 0. The later rows carry its value on.
    QCOMPARE(h[1], h[0]);
    QCOMPARE(h[2], h[0]);
    // Stride below 1: the starting values.
    QCOMPARE(PathCorrection::HeadingDifferences(*gps, 0, *corrected, 2), std::vector<double>({0, 0}));
    QCOMPARE(PathCorrection::DistanceFactors(*gps, 0, *corrected, 2), std::vector<double>({1, 1}));
}

// When no segment can be formed, the result still has one entry per row and each holds the
// starting value: 1 for factors, 0 for heading differences.
void TestPathCorrection::tooFewFixesKeepTheRunningValue()
{
    auto one = TrackThrough({{0, 0}}, 5);
    auto corrected = TrackThrough({{0, 0}, {0, 1}, {0, 2}});
    QCOMPARE(PathCorrection::DistanceFactors(*one, 5, *corrected, 4), std::vector<double>(4, 1.0));
    // Enough fixes, too few corrected points for the stride.
    auto two = TrackThrough({{0, 0}, {0, 1}}, 5);
    // The second fix would need corrected point 5, but the track has only points 0 to 2.
    QCOMPARE(PathCorrection::HeadingDifferences(*two, 5, *corrected, 4), std::vector<double>(4, 0.0));
}

void TestPathCorrection::arraysNeverReadPastTheirEntries()
{
    const double source[3] = {1, 2, 3};
    // The arguments are the source, its length, the wanted length and the fill value. Asking for 5
    // of 3 entries adds the fill value twice, and a null source gives nothing but fill.
    QCOMPARE(PathCorrection::FirstEntries(source, 3, 5, -1), std::vector<double>({1, 2, 3, -1, -1}));
    QCOMPARE(PathCorrection::FirstEntries(source, 3, 2, -1), std::vector<double>({1, 2}));
    QCOMPARE(PathCorrection::FirstEntries(nullptr, 3, 2, 7), std::vector<double>({7, 7}));
    // The caller owns the returned array and has to free it with delete[], hence the unique_ptr to
    // an array. A short input is extended with its last value, 5 here, and not with the fill
    // argument.
    std::unique_ptr<double[]> padded(PathCorrection::PerPointArray({4, 5}, 4, 0));
    QCOMPARE(padded[0], 4.0);
    QCOMPARE(padded[1], 5.0);
    QCOMPARE(padded[2], 5.0);
    QCOMPARE(padded[3], 5.0);
    // With no last value to repeat, the fill argument is used for every entry.
    std::unique_ptr<double[]> filled(PathCorrection::PerPointArray({}, 2, 9));
    QCOMPARE(filled[1], 9.0);
}

// A pair holds the index in B first and the index in A second, both standing for the same row. At
// stride 80 for A and 1 for B, point 1 of A lies at row 80, which gives {80, 1}. A maxLines of 0
// sets no limit.
void TestPathCorrection::alignmentPairs_data()
{
    QTest::addColumn<int>("countA");
    QTest::addColumn<int>("strideA");
    QTest::addColumn<int>("countB");
    QTest::addColumn<int>("strideB");
    QTest::addColumn<int>("skip");
    QTest::addColumn<int>("maxLines");
    QTest::addColumn<Pairs>("pairs");
    // Points 2 and 4 are paired. Point 6 exists in B but not in A, which ends at 4, and point 0 is
    // left out whenever skip is above 0.
    QTest::newRow("equal strides, skip 2") << 5 << 1 << 7 << 1 << 2 << 0 << Pairs{{2, 2}, {4, 4}};
    QTest::newRow("skip 0: the first only") << 5 << 1 << 7 << 1 << 0 << 0 << Pairs{{0, 0}};
    // GPS (A) stride 80, dead-reckoned (B) stride 1: GPS k joins DR 80k.
    QTest::newRow("GPS stride 80 to DR") << 4 << 80 << 250 << 1 << 1 << 0 << Pairs{{80, 1}, {160, 2}, {240, 3}};
    QTest::newRow("DR to GPS stride 80") << 250 << 1 << 4 << 80 << 1 << 0 << Pairs{{1, 80}, {2, 160}, {3, 240}};
    // A skip of 10 would give nine pairs, at 10 to 90. To stay within 2 the step grows to 50, and
    // since 100 is past the end a single pair is left.
    QTest::newRow("thinned to at most 2 lines") << 100 << 1 << 100 << 1 << 10 << 2 << Pairs{{50, 50}};
    QTest::newRow("no points") << 0 << 1 << 5 << 1 << 1 << 0 << Pairs{};
}

void TestPathCorrection::alignmentPairs()
{
    QFETCH(int, countA);
    QFETCH(int, strideA);
    QFETCH(int, countB);
    QFETCH(int, strideB);
    QFETCH(int, skip);
    QFETCH(int, maxLines);
    QFETCH(Pairs, pairs);
    QCOMPARE(PathCorrection::AlignmentPairs(countA, strideA, countB, strideB, skip, maxLines), pairs);
}

void TestPathCorrection::setupFindsColumnsAndRows()
{
    auto data = TestSupport::MakeColumnDataSet({"heading", "Heading", "Speed", "Speed"},
                                               {{1, 2, 3}, {4, 5, 6}, {7, 8, 9}, {1, 1, 1}});
    PathCorrection::Setup setup = PathCorrection::SetupFor(data.get());
    QCOMPARE(setup.columns, QStringList({"heading", "Heading", "Speed", "Speed"}));
    QCOMPARE(setup.headingColumn, 1); // the exact name, the first of two
    QCOMPARE(setup.speedColumn, 2);
    // With three rows, the first limit is the index of the last row and the second is the row
    // count. Both stay at 0 for a data set without rows, so neither becomes negative.
    QCOMPARE(setup.lastStartIndex, 2);
    QCOMPARE(setup.lastDataStartIndex, 3);

    // Other names for the same quantities are not matched; -1 marks a column that was not found.
    auto other = TestSupport::MakeColumnDataSet({"Velocity", "Yaw"}, {{}, {}});
    setup = PathCorrection::SetupFor(other.get());
    QCOMPARE(setup.speedColumn, -1);
    QCOMPARE(setup.headingColumn, -1);
    QCOMPARE(setup.lastStartIndex, 0);
    QCOMPARE(setup.lastDataStartIndex, 0);

    setup = PathCorrection::SetupFor(nullptr);
    QVERIFY(setup.columns.isEmpty());
    QCOMPARE(setup.speedColumn, -1);
    QCOMPARE(setup.lastStartIndex, 0);
}

void TestPathCorrection::gpsTrackFromAFile()
{
    const QString file = TestSupport::WriteFile("fixes.csv", "time,lat,long\n0,1.5,2.5\n1,3,4\n2,5,6\n3,7,8\n4,9,10\n");
    QString error;
    // From data line 1 on, every second line.
    std::unique_ptr<TrackPath> track = PathCorrection::ReadGpsTrack(file, 1, 2, 40, &error);
    QVERIFY(track);
    QVERIFY(error.isEmpty());
    // The width passed in is stored on the track unchanged; it does not affect which lines are
    // read.
    QCOMPARE(track->GetWidth(), 40);
    QCOMPARE(track->GetPointCount(), 2);
    QCOMPARE(track->GetPoints()->at(0)->latitude, 3.0);
    QCOMPARE(track->GetPoints()->at(0)->longitude, 4.0);
    QCOMPARE(track->GetPoints()->at(1)->latitude, 7.0);
    QCOMPARE(track->GetPoints()->at(1)->longitude, 8.0);
    track = PathCorrection::ReadGpsTrack(file, 0, 1, 1, &error);
    QCOMPARE(track->GetPointCount(), 5);
    QCOMPARE(track->GetPoints()->at(0)->latitude, 1.5);

    // Lines without a fix keep their places as points of no position: the
    // last fix is still the fifth point (its rows 4 strides on).
    const QString gaps = TestSupport::WriteFile("gaps.csv", "time,lat,long\n0,NA,NA\n1,3,4\n2\n3,0,0\n4,9,10\n");
    // The lines with NA, with too few fields and with 0,0 each become a NaN point. Dropping them
    // instead would move the last fix from index 4 to index 1 and so to the wrong rows.
    track = PathCorrection::ReadGpsTrack(gaps, 0, 1, 40, &error);
    QVERIFY(track);
    QCOMPARE(track->GetPointCount(), 5);
    QCOMPARE(PathCorrection::NoFixCount(track.get()), 3);
    QCOMPARE(PathCorrection::FirstPosition(track.get()), track->GetPoints()->at(1));
    QVERIFY(std::isnan(track->GetPoints()->at(3)->latitude) && std::isnan(track->GetPoints()->at(3)->longitude));
    QCOMPARE(track->GetPoints()->at(4)->latitude, 9.0);
    // The length joins points 1 and 4 directly, across the two points without a position.
    QCOMPARE(PathCorrection::TrackLength(track.get()), Km(3, 4, 9, 10));
}

// A refusal returns a null track and fills the error text. A file with only a header and a start
// past the last line give the same message.
void TestPathCorrection::gpsTrackRefusals_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("step");
    QTest::addColumn<QString>("error");
    QTest::newRow("no file chosen") << "" << 1 << "no file chosen.";
    QTest::newRow("no fix") << TestSupport::WriteFile("nofix.csv", "time,lat,long\n") << 1
                            << GPSFileReader::NoFixText();
    QTest::newRow("start past the fixes")
        << TestSupport::WriteFile("onefix.csv", "time,lat,long\n0,1,2\n") << 1 << GPSFileReader::NoFixText();
    QTest::newRow("no step") << TestSupport::WriteFile("somefix.csv", "time,lat,long\n0,1,2\n") << 0
                             << "Invalid step: the step must be 1 or more.";
}

void TestPathCorrection::gpsTrackRefusals()
{
    QFETCH(QString, file);
    QFETCH(int, step);
    QFETCH(QString, error);
    const int start = QByteArray(QTest::currentDataTag()) == "start past the fixes" ? 1 : 0;
    QString text;
    QVERIFY(!PathCorrection::ReadGpsTrack(file, start, step, 1, &text));
    QCOMPARE(text, error);
}

// A class with Q_OBJECT that is declared in a .cpp needs its moc output included in that same
// .cpp, after the class.
KELVORA_TEST_MAIN(TestPathCorrection)
#include "tst_pathcorrection.moc"
