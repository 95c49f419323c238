/*
 * Writes GPS tracks as KML and compares the files byte for byte with documents put together here.
 * The writer takes either two lists of coordinates or a TrackPath, and most tests send the same
 * track through both, because both must give the same file. Besides its result it reports an error
 * text, how many visited points it left out, and whether it refused the track or failed to write
 * it; FailureMessage turns the last two cases into different messages. A refused export must leave
 * the file at the path as it was.
 */
#include "FileHandler/kmltrackwriter.h"
#include "DataHandler/trackpath.h"
#include "hardvalues.h"
#include "testsupport.h"
#include "testmain.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// The names in here are fixed and do not follow the output path, so the same opening fits each
// file written below. It is 11 lines long, and coordinatesReadBack counts on that to find the
// first coordinate line.
const QByteArray kOpening = "<kml>\n"
                            "<Document>\n"
                            "<name>tt_GPS.kml</name>\n"
                            "<Placemark id='plot'>\n"
                            "<name>ge_plot</name>\n"
                            "<visibility>1</visibility>\n"
                            "<LineString id='poly_plot'>\n"
                            "<extrude>0</extrude>\n"
                            "<tessellate>1</tessellate>\n"
                            "<altitudeMode>clampToGround</altitudeMode>\n"
                            "<coordinates>\n";
const QByteArray kClosing = "</coordinates>\n"
                            "</LineString>\n"
                            "</Placemark>\n"
                            "</Document>\n"
                            "</kml>\n";

// Five points, one line each as the document writes them.
const QVector<double> kLatitudes = {51.5, -33.875, 0.5, -12.125, 89.9990234375};
// The values are exact in binary, so their printed decimals are certain. The third longitude is 1
// + 2^-20 and needs 20 decimals, which makes it the one that shows rounding.
const QVector<double> kLongitudes = {-3.25, 151.0625, 1.00000095367431640625, -170.75, 179.9990234375};
// The longitude comes first, the reverse of the argument order of Write, and the height is a
// constant 1. The space before each line end is part of the comparison.
const QByteArray kLines[5] = {
    "-3.25000000000000,51.50000000000000,1.000000 \n",
    "151.06250000000000,-33.87500000000000,1.000000 \n",
    "1.00000095367432,0.50000000000000,1.000000 \n",  // rounded to 14 decimals
    "-170.75000000000000,-12.12500000000000,1.000000 \n",
    "179.99902343750000,89.99902343750000,1.000000 \n",
};

// Takes the indexes of the points expected in the file, in order: {0, 2, 4} is what step 2 leaves
// of the five.
QByteArray Document(std::initializer_list<int> points)
{
    QByteArray bytes = kOpening;
    for (int i : points)
        bytes += kLines[i];
    return bytes + kClosing;
}

// Both lists are read up to the length of the latitudes, so the longitudes must be at least as
// many. The caller owns the track returned.
TrackPath* MakeTrack(const QVector<double>& latitudes, const QVector<double>& longitudes)
{
    auto* track = new TrackPath();
    auto* points = new QList<LatLongPoint*>();
    for (int i = 0; i < latitudes.size(); ++i) {
        auto* p = new LatLongPoint;
        p->latitude = latitudes[i];
        p->longitude = longitudes[i];
        points->append(p);
    }
    track->SetPoints(points);
    return track;
}

} // namespace

class TestKmlTrackWriter : public QObject
{
    Q_OBJECT

private slots:
    void onePoint();
    void fivePointsWithSteps_data();
    void fivePointsWithSteps();
    void trackWithoutPositionIsNotWritten_data();
    void trackWithoutPositionIsNotWritten();
    void refusesStepBelowOne_data();
    void refusesStepBelowOne();
    void refusesUnequalListsAndMissingPoints();
    void reportsWriteFailure();
    void pointsWithoutPositionAreLeftOut();
    void gpsColumnsBetweenFixes_data();
    void gpsColumnsBetweenFixes();
    void coordinatesReadBack();
};

void TestKmlTrackWriter::onePoint()
{
    // Starts with a text so that the test shows a successful write clearing what an earlier call
    // left behind.
    QString error = "old";
    QVERIFY(KmlTrackWriter::Write("one.kml", {51.5}, {-3.25}, 1, error));
    QVERIFY(error.isEmpty());
    QCOMPARE(TestSupport::ReadFile("one.kml"), Document({0}));

    std::unique_ptr<TrackPath> track(MakeTrack({51.5}, {-3.25}));
    QVERIFY(KmlTrackWriter::Write("one-track.kml", *track, 1, error));
    QCOMPARE(TestSupport::ReadFile("one-track.kml"), Document({0}));
}

void TestKmlTrackWriter::fivePointsWithSteps_data()
{
    QTest::addColumn<int>("step");
    QTest::addColumn<QByteArray>("expected");
    QTest::newRow("step 1") << 1 << Document({0, 1, 2, 3, 4});
    QTest::newRow("step 2") << 2 << Document({0, 2, 4});
    // The step counts from point 0: step 3 visits 0 and 3, and the next would be 6, past the end
    // of five points.
    QTest::newRow("step 3") << 3 << Document({0, 3});
    QTest::newRow("step 5") << 5 << Document({0});
    // Point 0 is visited whatever the step, so a step longer than the track still gives a document
    // with one point.
    QTest::newRow("step beyond the track") << 1000 << Document({0});
}

void TestKmlTrackWriter::fivePointsWithSteps()
{
    QFETCH(int, step);
    QFETCH(QByteArray, expected);
    QString error;
    QVERIFY(KmlTrackWriter::Write("five.kml", kLatitudes, kLongitudes, step, error));
    QCOMPARE(TestSupport::ReadFile("five.kml"), expected);
    std::unique_ptr<TrackPath> track(MakeTrack(kLatitudes, kLongitudes));
    QVERIFY(KmlTrackWriter::Write("five-track.kml", *track, step, error));
    QCOMPARE(TestSupport::ReadFile("five-track.kml"), expected);
}

// A document without a point is not written (an old file at the path
// stays), and the error says why: the track has no point, or none of the
// points visited holds a position.
void TestKmlTrackWriter::trackWithoutPositionIsNotWritten_data()
{
    const double none = qQNaN();
    QTest::addColumn<QVector<double>>("latitudes");
    QTest::addColumn<QVector<double>>("longitudes");
    QTest::addColumn<int>("step");
    QTest::addColumn<QString>("error");
    QTest::addColumn<int>("leftOut");
    const QString noPosition = "None of the track's %1 points holds a position (a latitude and a longitude with a "
                               "value); no KML file was written.";
    QTest::newRow("no point") << QVector<double>{} << QVector<double>{} << 1
                              << "The track has no point; no KML file was written." << 0;
    // The longitudes all have values, but a position needs both halves, so the three points count
    // as left out.
    QTest::newRow("latitude without a value") << QVector<double>{none, none, none} << QVector<double>{-3.2, -3.3, -3.4}
                                              << 1 << noPosition.arg(3) << 3;
    QTest::newRow("nothing at all") << QVector<double>{none, none} << QVector<double>{none, none} << 1
                                    << noPosition.arg(2) << 2;
    // Step 2 visits points 0 and 2 and passes the fix at 1. The number in the message and the
    // count left out are therefore 2, the points visited, and not 4, the points of the track.
    QTest::newRow("the step passes the only fix") << QVector<double>{none, 51.5, none, none}
                                                  << QVector<double>{none, -3.25, none, none} << 2
                                                  << noPosition.arg(2) << 2;
}

void TestKmlTrackWriter::trackWithoutPositionIsNotWritten()
{
    QFETCH(QVector<double>, latitudes);
    QFETCH(QVector<double>, longitudes);
    QFETCH(int, step);
    QFETCH(QString, error);
    QFETCH(int, leftOut);
    // A folder of its own lets the last check demand that old.kml is the only file in it.
    QTemporaryDir dir;
    const QString path = dir.filePath("old.kml");
    const QByteArray old = "an earlier track";
    TestSupport::WriteFile(path, old);
    QString said;
    // The count and the flag start at values the call must change, so an output that was never set
    // fails the test.
    int told = -1;
    bool refused = false;
    QVERIFY(!KmlTrackWriter::Write(path, latitudes, longitudes, step, said, &told, &refused));
    QCOMPARE(said, error);
    QCOMPARE(told, leftOut);
    // Nothing failed to write: a refusal, never told as a write error.
    QVERIFY(refused);
    // A refusal gives the plain title "Error" and joins the text with a dash. A write failure has
    // its own title and a colon, as reportsWriteFailure checks.
    QCOMPARE(KmlTrackWriter::FailureMessage(said, refused),
             qMakePair(QString("Error"), QString("Error - ") + error));
    std::unique_ptr<TrackPath> track(MakeTrack(latitudes, longitudes));
    // Reset so that the checks below see what the second call reports and not what the first one
    // left. This call passes no counter: the count is optional.
    said.clear();
    refused = false;
    QVERIFY(!KmlTrackWriter::Write(path, *track, step, said, nullptr, &refused));
    QCOMPARE(said, error);
    QVERIFY(refused);
    QCOMPARE(TestSupport::ReadFile(path), old);
    // Hidden files are listed too, so a temporary file left behind by a refused export would be
    // noticed.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"old.kml"});
}

void TestKmlTrackWriter::refusesStepBelowOne_data()
{
    QTest::addColumn<int>("step");
    QTest::newRow("0") << 0;
    QTest::newRow("-1") << -1;
}

// A refused export leaves an existing file as it was.
void TestKmlTrackWriter::refusesStepBelowOne()
{
    QFETCH(int, step);
    const QString path = TestSupport::WriteFile("kept.kml", "old contents");
    QString error;
    bool refused = false;
    QVERIFY(!KmlTrackWriter::Write(path, kLatitudes, kLongitudes, step, error, nullptr, &refused));
    // Only the word is looked for, so the rest of the message can be changed freely.
    QVERIFY(error.contains("step"));
    QVERIFY(refused);
    QCOMPARE(TestSupport::ReadFile(path), QByteArray("old contents"));
    std::unique_ptr<TrackPath> track(MakeTrack(kLatitudes, kLongitudes));
    error.clear();
    QVERIFY(!KmlTrackWriter::Write(path, *track, step, error));
    QVERIFY(!error.isEmpty());
    QCOMPARE(TestSupport::ReadFile(path), QByteArray("old contents"));
}

void TestKmlTrackWriter::refusesUnequalListsAndMissingPoints()
{
    QString error;
    bool refused = false;
    // Two latitudes against one longitude are refused as a whole; the longer list is not cut to
    // fit the shorter.
    QVERIFY(!KmlTrackWriter::Write("unequal.kml", {1.0, 2.0}, {1.0}, 1, error, nullptr, &refused));
    QVERIFY(!error.isEmpty());
    QVERIFY(refused);
    QVERIFY(!QFile::exists("unequal.kml"));
    // This track never had SetPoints called, which is a different case from a list with nothing in
    // it. The writer has to refuse it too.
    TrackPath noPoints;
    error.clear();
    refused = false;
    QVERIFY(!KmlTrackWriter::Write("none.kml", noPoints, 1, error, nullptr, &refused));
    QVERIFY(!error.isEmpty());
    QVERIFY(refused);
    QVERIFY(!QFile::exists("none.kml"));
}

void TestKmlTrackWriter::reportsWriteFailure()
{
    QString error;
    // Starts true, the opposite of the expected answer, so the writer itself has to clear it.
    bool refused = true;
    // The parent folders do not exist and the writer does not create them, so the write fails
    // although the track and the step are good.
    QVERIFY(!KmlTrackWriter::Write(QDir::current().filePath("no/such/folder/track.kml"), kLatitudes, kLongitudes,
                                   1, error, nullptr, &refused));
    QVERIFY(!error.isEmpty());
    // A file that could not be written is a write error.
    QVERIFY(!refused);
    QCOMPARE(KmlTrackWriter::FailureMessage(error, refused),
             qMakePair(QString("Error writing file"), QString("Error writing file: ") + error));
}

// Rows before a dead-reckoned run's start hold no position (NaN): neither
// writer draws them, so no line runs to 0° N 0° E.
void TestKmlTrackWriter::pointsWithoutPositionAreLeftOut()
{
    const double none = qQNaN();
    QString error;
    // The third point has a longitude of 1.0 but no latitude, so it is left out like the first.
    // The points on either side of a gap end up next to each other in the same line string.
    QVERIFY(KmlTrackWriter::Write("gaps.kml", {none, kLatitudes[0], none, kLatitudes[2]},
                                  {none, kLongitudes[0], 1.0, kLongitudes[2]}, 1, error));
    QCOMPARE(TestSupport::ReadFile("gaps.kml"), Document({0, 2}));
    // With gaps only at the start, the document begins at the first real position.
    std::unique_ptr<TrackPath> track(MakeTrack({none, none, kLatitudes[1]}, {none, none, kLongitudes[1]}));
    QVERIFY(KmlTrackWriter::Write("gaps-track.kml", *track, 1, error));
    QCOMPARE(TestSupport::ReadFile("gaps-track.kml"), Document({1}));
}

void TestKmlTrackWriter::gpsColumnsBetweenFixes_data()
{
    QTest::addColumn<double>("none");
    QTest::addColumn<int>("step");
    QTest::addColumn<QByteArray>("expected");
    QTest::addColumn<int>("leftOut");
    // Fixes on rows 0, 5 and 10 of 12; the rows between hold what the GPS
    // alignment (0, 0), a dead-reckoned column (NaN) or the GPS import of
    // the processor (-10000) writes there.
    const QList<QPair<const char*, double>> kinds{{"zeros", 0.0}, {"NaN", qQNaN()}, {"-10000", -10000.0}};
    // Of 12 rows, three hold fixes. Every row: 12 - 3 = 9 left out. Every 2nd row visits 0, 2, 4,
    // 6, 8 and 10, meets the fixes on 0 and 10, and leaves out 4. Every 5th row visits just the
    // fixes and leaves out none.
    for (const auto& kind : kinds) {
        QTest::addRow("%s, every row", kind.first) << kind.second << 1 << Document({0, 1, 2}) << 9;
        QTest::addRow("%s, every 2nd row", kind.first) << kind.second << 2 << Document({0, 2}) << 4;
        QTest::addRow("%s, every 5th row", kind.first) << kind.second << 5 << Document({0, 1, 2}) << 0;
    }
}

// A track of GPS columns with rows between the fixes draws the fixes only,
// never a point at 0 N 0 E, and tells how many of the rows it visited it
// left out. The step counts rows, as it always did.
void TestKmlTrackWriter::gpsColumnsBetweenFixes()
{
    QFETCH(double, none);
    QFETCH(int, step);
    QFETCH(QByteArray, expected);
    QFETCH(int, leftOut);
    // Both columns are first filled with the marker for no position, then fix k is put on row 5 *
    // k, which gives rows 0, 5 and 10.
    QVector<double> latitudes(12, none);
    QVector<double> longitudes(12, none);
    for (int k = 0; k < 3; ++k) {
        latitudes[5 * k] = kLatitudes[k];
        longitudes[5 * k] = kLongitudes[k];
    }
    QString error;
    int told = -1;
    QVERIFY(KmlTrackWriter::Write("fixes.kml", latitudes, longitudes, step, error, &told));
    QCOMPARE(TestSupport::ReadFile("fixes.kml"), expected);
    QCOMPARE(told, leftOut);
    std::unique_ptr<TrackPath> track(MakeTrack(latitudes, longitudes));
    // Set back so that the count from the lists cannot stand in for the one from the track.
    told = -1;
    QVERIFY(KmlTrackWriter::Write("fixes-track.kml", *track, step, error, &told));
    QCOMPARE(TestSupport::ReadFile("fixes-track.kml"), expected);
    QCOMPARE(told, leftOut);
}

// Positions to 1e-7 degrees come back from the document as they were.
void TestKmlTrackWriter::coordinatesReadBack()
{
    // The values cover both signs, both sides of zero at the smallest distance tested, and
    // positions just short of the pole and the date line.
    const QVector<double> latitudes{51.1234567, -33.8765432, 0.0000001, 89.9999999};
    const QVector<double> longitudes{-179.9999999, 151.0000001, -0.0000001, 12.3456789};
    QString error;
    QVERIFY(KmlTrackWriter::Write("exact.kml", latitudes, longitudes, 1, error));
    const QList<QByteArray> lines = TestSupport::ReadFile("exact.kml").split('\n');
    for (int i = 0; i < latitudes.size(); ++i) {
        const QList<QByteArray> fields = lines[11 + i].split(',');
        QCOMPARE(fields.size(), 3);
        // The helper returns an empty text when the written number reads back as the value, and
        // otherwise a text that is shown as the reason for the failure.
        QString wrong = TestSupport::ReadsBackAs(QString(fields[0]), longitudes[i]);
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong));
        wrong = TestSupport::ReadsBackAs(QString(fields[1]), latitudes[i]);
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong));
    }
}

KELVORA_TEST_MAIN(TestKmlTrackWriter)
#include "tst_kmltrackwriter.moc"
