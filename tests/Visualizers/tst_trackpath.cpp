/*
 * Checks the defaults of a track and that it owns what its setters receive: the list with its
 * points, the two arrays and the time labels. Points() builds the heap list that a track takes
 * over, and the stored data is then read back or replaced.
 */
#include "DataHandler/trackpath.h"
#include "testmain.h"

#include <QtTest>

namespace {

QList<LatLongPoint*>* Points(int count)
{
    auto* points = new QList<LatLongPoint*>();
    for (int i = 0; i < count; ++i) {
        auto* p = new LatLongPoint;
        // Opposite signs make swapped coordinates show: the last of five points is (4, -4).
        p->latitude = i;
        p->longitude = -i;
        points->append(p);
    }
    return points;
}

} // namespace

// Ownership is checked by the sanitizer build: a point, array or list the
// track does not free is reported as a leak, one freed twice as an error.
class TestTrackPath : public QObject
{
    Q_OBJECT

private slots:
    void newTrack();
    void ownsWhatItIsGiven();
    void replacingFreesTheOldParts();
};

void TestTrackPath::newTrack()
{
    TrackPath track;
    QCOMPARE(track.GetWidth(), 1);
    QCOMPARE(track.GetColor(), QColor(Qt::black));
    QVERIFY(!track.GetPoints());
    QVERIFY(!track.GetSpeedCoefficients());
    QVERIFY(!track.GetHeadingOffsets());
    QVERIFY(!track.GetTimeLabels());
    // A missing list counts as zero points, so the count can be asked for before SetPoints().
    QCOMPARE(track.GetPointCount(), 0);
}

void TestTrackPath::ownsWhatItIsGiven()
{
    auto track = std::make_unique<TrackPath>();
    QList<LatLongPoint*>* points = Points(5);
    track->SetPoints(points);
    // Only a pointer is passed, so the track cannot check the length; the arrays match the five
    // points here.
    track->SetSpeedCoefficients(new double[5]());
    track->SetHeadingOffsets(new double[5]());
    track->SetTimeLabels(new QStringList({"0 (mins)", "1 (mins)"}));
    track->SetColor(Qt::red);
    track->SetWidth(40);
    QCOMPARE(track->GetPoints(), points);
    QCOMPARE(track->GetPointCount(), 5);
    QCOMPARE(track->GetPoints()->first()->latitude, 0.0);
    QCOMPARE(track->GetPoints()->last()->longitude, -4.0);
    QCOMPARE(track->GetTimeLabels()->at(1), QStringLiteral("1 (mins)"));
    QCOMPARE(track->GetWidth(), 40);
    QCOMPARE(track->GetColor(), QColor(Qt::red));
    track->GetHeadingOffsets()[4] = 12.5;
    QCOMPARE(track->GetHeadingOffsets()[4], 12.5);
    track.reset();  // frees points, list, both arrays and the labels
}

void TestTrackPath::replacingFreesTheOldParts()
{
    TrackPath track;
    track.SetPoints(Points(3));
    track.SetPoints(Points(2));
    QCOMPARE(track.GetPointCount(), 2);
    // Freeing the old list without comparing it with the new one would leave the track with a
    // dangling pointer here.
    track.SetPoints(track.GetPoints());  // the same list again: kept
    QCOMPARE(track.GetPointCount(), 2);
    track.SetHeadingOffsets(new double[2]());
    track.SetHeadingOffsets(new double[2]());
    track.SetSpeedCoefficients(new double[2]());
    track.SetSpeedCoefficients(new double[2]());
    track.SetTimeLabels(new QStringList());
    track.SetTimeLabels(new QStringList());
}

KELVORA_TEST_MAIN(TestTrackPath)
#include "tst_trackpath.moc"
