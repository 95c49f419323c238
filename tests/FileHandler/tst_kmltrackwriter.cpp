#include "FileHandler/kmltrackwriter.h"
#include "DataHandler/trackpath.h"
#include "testsupport.h"
#include "testmain.h"

#include <QDir>
#include <QtTest>

namespace {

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
const QVector<double> kLongitudes = {-3.25, 151.0625, 1.00000095367431640625, -170.75, 179.9990234375};
const QByteArray kLines[5] = {
    "-3.25000000000000,51.50000000000000,1.000000 \n",
    "151.06250000000000,-33.87500000000000,1.000000 \n",
    "1.00000095367432,0.50000000000000,1.000000 \n",  // rounded to 14 decimals
    "-170.75000000000000,-12.12500000000000,1.000000 \n",
    "179.99902343750000,89.99902343750000,1.000000 \n",
};

QByteArray Document(std::initializer_list<int> points)
{
    QByteArray bytes = kOpening;
    for (int i : points)
        bytes += kLines[i];
    return bytes + kClosing;
}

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
    void emptyTrackWritesFrameOnly();
    void refusesStepBelowOne_data();
    void refusesStepBelowOne();
    void refusesUnequalListsAndMissingPoints();
    void reportsWriteFailure();
    void pointsWithoutPositionAreLeftOut();
};

void TestKmlTrackWriter::onePoint()
{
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
    QTest::newRow("step 3") << 3 << Document({0, 3});
    QTest::newRow("step 5") << 5 << Document({0});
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

void TestKmlTrackWriter::emptyTrackWritesFrameOnly()
{
    QString error;
    QVERIFY(KmlTrackWriter::Write("empty.kml", {}, {}, 1, error));
    QCOMPARE(TestSupport::ReadFile("empty.kml"), kOpening + kClosing);
    TrackPath track;
    track.SetPoints(new QList<LatLongPoint*>());
    QVERIFY(KmlTrackWriter::Write("empty-track.kml", track, 4, error));
    QCOMPARE(TestSupport::ReadFile("empty-track.kml"), kOpening + kClosing);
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
    QVERIFY(!KmlTrackWriter::Write(path, kLatitudes, kLongitudes, step, error));
    QVERIFY(error.contains("step"));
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
    QVERIFY(!KmlTrackWriter::Write("unequal.kml", {1.0, 2.0}, {1.0}, 1, error));
    QVERIFY(!error.isEmpty());
    QVERIFY(!QFile::exists("unequal.kml"));
    TrackPath noPoints;
    error.clear();
    QVERIFY(!KmlTrackWriter::Write("none.kml", noPoints, 1, error));
    QVERIFY(!error.isEmpty());
    QVERIFY(!QFile::exists("none.kml"));
}

void TestKmlTrackWriter::reportsWriteFailure()
{
    QString error;
    QVERIFY(!KmlTrackWriter::Write(QDir::current().filePath("no/such/folder/track.kml"), kLatitudes, kLongitudes,
                                   1, error));
    QVERIFY(!error.isEmpty());
}

// Rows before a dead-reckoned run's start hold no position (NaN): neither
// writer draws them, so no line runs to 0° N 0° E.
void TestKmlTrackWriter::pointsWithoutPositionAreLeftOut()
{
    const double none = qQNaN();
    QString error;
    QVERIFY(KmlTrackWriter::Write("gaps.kml", {none, kLatitudes[0], none, kLatitudes[2]},
                                  {none, kLongitudes[0], 1.0, kLongitudes[2]}, 1, error));
    QCOMPARE(TestSupport::ReadFile("gaps.kml"), Document({0, 2}));
    std::unique_ptr<TrackPath> track(MakeTrack({none, none, kLatitudes[1]}, {none, none, kLongitudes[1]}));
    QVERIFY(KmlTrackWriter::Write("gaps-track.kml", *track, 1, error));
    QCOMPARE(TestSupport::ReadFile("gaps-track.kml"), Document({1}));
}

KELVORA_TEST_MAIN(TestKmlTrackWriter)
#include "tst_kmltrackwriter.moc"
