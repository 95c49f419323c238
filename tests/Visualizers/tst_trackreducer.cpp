#include "DataHandler/trackpath.h"
#include "Visualizers/Utilities/trackreducer.h"
#include "testmain.h"

#include <QtTest>
#include <cmath>
#include <initializer_list>
#include <limits>
#include <memory>
#include <vector>

namespace {

// x = latitude, y = 100 - longitude on a 100 by 100 area.
TrackReducer::PlainProjection Identity()
{
    return TrackReducer::PlainProjection(0, 100, 100, 0, 0, 100, 0, 100);
}

// A track of (latitude, longitude) pairs; the track owns its points.
TrackPath* MakeTrack(const std::vector<std::pair<double, double>>& positions, int width = 1)
{
    auto* points = new QList<LatLongPoint*>();
    for (const auto& p : positions)
        points->append(new LatLongPoint{p.first, p.second});
    auto* track = new TrackPath();
    track->SetPoints(points);
    track->SetWidth(width);
    return track;
}

QPolygonF Poly(std::initializer_list<QPointF> points)
{
    return QPolygonF(QVector<QPointF>(points));
}

} // namespace

class TestTrackReducer : public QObject
{
    Q_OBJECT
private slots:
    void clip_data();
    void clip();
    void moved();
    void projectionOnExactNumbers();
    void cellsMarkEachPixelOnce();
    void reduceTrack();
    void reduceTrackThatNeverMoves();
    void reduceTrackOnlyDotsOrOnlyLines();
    void alignmentLines();
};

void TestTrackReducer::clip_data()
{
    QTest::addColumn<QPointF>("a");
    QTest::addColumn<QPointF>("b");
    QTest::addColumn<bool>("visible");
    QTest::addColumn<QPointF>("ca");
    QTest::addColumn<QPointF>("cb");
    // Ends inside come back bit for bit, however the segment is cut.
    QTest::newRow("inside") << QPointF(0.1, 0.7) << QPointF(99.3, 33.3) << true << QPointF(0.1, 0.7)
                            << QPointF(99.3, 33.3);
    QTest::newRow("leaves on the right") << QPointF(50, 50) << QPointF(150, 100) << true << QPointF(50, 50)
                                         << QPointF(100, 75);
    QTest::newRow("enters from the top") << QPointF(10, -10) << QPointF(10, 10) << true << QPointF(10, 0)
                                         << QPointF(10, 10);
    QTest::newRow("through") << QPointF(-50, 50) << QPointF(150, 50) << true << QPointF(0, 50) << QPointF(100, 50);
    QTest::newRow("from far away") << QPointF(-1e12, 50) << QPointF(50, 50) << true << QPointF(0, 50)
                                   << QPointF(50, 50);
    QTest::newRow("touches a corner") << QPointF(-10, 110) << QPointF(10, 90) << true << QPointF(0, 100)
                                      << QPointF(10, 90);
    QTest::newRow("misses") << QPointF(-50, -50) << QPointF(-10, 150) << false << QPointF() << QPointF();
    QTest::newRow("parallel outside") << QPointF(-5, 10) << QPointF(-5, 90) << false << QPointF() << QPointF();
    QTest::newRow("a point inside") << QPointF(5, 5) << QPointF(5, 5) << true << QPointF(5, 5) << QPointF(5, 5);
}

void TestTrackReducer::clip()
{
    QFETCH(QPointF, a);
    QFETCH(QPointF, b);
    QFETCH(bool, visible);
    QFETCH(QPointF, ca);
    QFETCH(QPointF, cb);
    QPointF from = a;
    QPointF to = b;
    QCOMPARE(TrackReducer::Clip(QRectF(0, 0, 100, 100), from, to), visible);
    if (visible) {
        QCOMPARE(from.x(), ca.x());
        QCOMPARE(from.y(), ca.y());
        QCOMPARE(to.x(), cb.x());
        QCOMPARE(to.y(), cb.y());
        // Bit for bit where an end was inside.
        if (ca == a)
            QVERIFY(from.x() == a.x() && from.y() == a.y());
        if (cb == b)
            QVERIFY(to.x() == b.x() && to.y() == b.y());
    }
}

void TestTrackReducer::moved()
{
    QVERIFY(!TrackReducer::Moved(QPointF(10, 10), QPointF(11.49, 8.51), 1.5));
    QVERIFY(TrackReducer::Moved(QPointF(10, 10), QPointF(11.5, 10), 1.5)); // at the step
    QVERIFY(TrackReducer::Moved(QPointF(10, 10), QPointF(10, 8.5), 1.5));
    QVERIFY(!TrackReducer::Moved(QPointF(10, 10), QPointF(10, 10), 0.5));
    QVERIFY(TrackReducer::Moved(QPointF(10, 10), QPointF(10, 10), 0.0));
}

void TestTrackReducer::projectionOnExactNumbers()
{
    // The path view's axes: 25-pixel margins in a 600 by 600 widget.
    const TrackReducer::PlainProjection axes(25, 575, 575, 0, 10, 20, 30, 40);
    QCOMPARE(axes.Position(15, 35), QPointF(300, 287.5));
    QCOMPARE(axes.Position(10, 30), QPointF(25, 575));
    QCOMPARE(axes.Position(20, 40), QPointF(575, 0));
    // Beyond the bounds the mapping goes on.
    QCOMPARE(axes.Position(22, 28), QPointF(685, 690));
    // A zero span counts as 1 degree.
    const TrackReducer::PlainProjection flat(0, 100, 100, 0, 5, 5, 7, 7);
    QCOMPARE(flat.Position(5.5, 7.25), QPointF(50, 75));
    // Zoomed far in: spans below a float's resolution stay apart.
    const TrackReducer::PlainProjection fine(0, 1000, 1000, 0, 51.0, 51.0 + 1e-9, -3.0, -3.0 + 1e-9);
    const QPointF p = fine.Position(51.0 + 0.5e-9, -3.0 + 0.25e-9);
    QVERIFY(std::fabs(p.x() - 500) < 0.01);
    QVERIFY(std::fabs(p.y() - 750) < 0.01);
}

void TestTrackReducer::cellsMarkEachPixelOnce()
{
    TrackReducer::PixelCells cells(10, 10, 2);
    QVERIFY(cells.Mark(3, 4));
    QVERIFY(!cells.Mark(3, 4));
    // Outside the margin: clamped to the border cell.
    QVERIFY(cells.Mark(-100, 0));
    QVERIFY(!cells.Mark(-2, 0));
    // A line over the marked pixel and a new one is still new.
    QVERIFY(cells.MarkLine(QPointF(3.5, 4.5), QPointF(5.5, 4.5)));
    QVERIFY(!cells.MarkLine(QPointF(3.2, 4.2), QPointF(5.9, 4.9)));
    QVERIFY(cells.Contains(QPointF(-2, 12)));
    QVERIFY(!cells.Contains(QPointF(-2.01, 5)));
    QPointF a(-5, 5), b(20, 5);
    QVERIFY(cells.Clip(a, b));
    QCOMPARE(a, QPointF(-2, 5));
    QCOMPARE(b, QPointF(12, 5));
    cells.Clear();
    QVERIFY(cells.Mark(3, 4));
}

void TestTrackReducer::reduceTrack()
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // In pixels: (10,10) (10.5,10) (20,10) (20,10) (20,20), a point that is
    // none, back over the drawn line to (20,10), then off to (150,10).
    std::unique_ptr<TrackPath> track(
        MakeTrack({{10, 90}, {10.5, 90}, {20, 90}, {20, 90}, {20, 80}, {nan, 3}, {20, 90}, {150, 90}}));
    TrackReducer::PixelCells lines(100, 100, 2);
    TrackReducer::PixelCells dots(100, 100, 4);
    const TrackReducer::TrackPixels pixels =
        TrackReducer::ReduceTrack(*track->GetPoints(), Identity(), lines, dots, true, true, 1.5);
    QCOMPARE(pixels.lines.size(), 2);
    // The near point is passed over; the way back adds no pixel and is left out.
    QCOMPARE(pixels.lines[0], Poly({QPointF(10, 10), QPointF(20, 10), QPointF(20, 20)}));
    // The last segment, cut at the margin: x 102.
    QCOMPARE(pixels.lines[1], Poly({QPointF(20, 10), QPointF(102, 10)}));
    // One dot per pixel, none beyond the dots' margin.
    QCOMPARE(pixels.dots, QPolygon({QPoint(10, 10), QPoint(20, 10), QPoint(20, 20)}));
}

void TestTrackReducer::reduceTrackThatNeverMoves()
{
    std::unique_ptr<TrackPath> still(MakeTrack({{40, 60}, {40.2, 59.9}, {40, 60}}));
    TrackReducer::PixelCells lines(100, 100, 2);
    TrackReducer::PixelCells dots(100, 100, 4);
    TrackReducer::TrackPixels pixels =
        TrackReducer::ReduceTrack(*still->GetPoints(), Identity(), lines, dots, true, true, 1.5);
    QCOMPARE(pixels.lines.size(), 1);
    QCOMPARE(pixels.lines[0], Poly({QPointF(40, 40), QPointF(40, 40)}));
    QCOMPARE(pixels.dots, QPolygon({QPoint(40, 40)}));
    // Far outside the area: nothing.
    std::unique_ptr<TrackPath> away(MakeTrack({{400, 60}, {400, 60}}));
    lines.Clear();
    dots.Clear();
    pixels = TrackReducer::ReduceTrack(*away->GetPoints(), Identity(), lines, dots, true, true, 1.5);
    QVERIFY(pixels.lines.isEmpty());
    QVERIFY(pixels.dots.isEmpty());
}

void TestTrackReducer::reduceTrackOnlyDotsOrOnlyLines()
{
    std::unique_ptr<TrackPath> track(MakeTrack({{10, 90}, {30, 90}}));
    TrackReducer::PixelCells lines(100, 100, 2);
    TrackReducer::PixelCells dots(100, 100, 4);
    TrackReducer::TrackPixels pixels =
        TrackReducer::ReduceTrack(*track->GetPoints(), Identity(), lines, dots, false, true, 1.5);
    QVERIFY(pixels.lines.isEmpty());
    QCOMPARE(pixels.dots.size(), 2);
    dots.Clear();
    pixels = TrackReducer::ReduceTrack(*track->GetPoints(), Identity(), lines, dots, true, false, 1.5);
    QCOMPARE(pixels.lines, QVector<QPolygonF>{Poly({QPointF(10, 10), QPointF(30, 10)})});
    QVERIFY(pixels.dots.isEmpty());
}

void TestTrackReducer::alignmentLines()
{
    // GPS: a fix per 2 points of the other track.
    std::unique_ptr<TrackPath> dr(MakeTrack({{10.7, 90}, {11, 90}, {12, 90}, {13, 90}, {14, 90}}, 1));
    std::unique_ptr<TrackPath> gps(MakeTrack({{10.2, 80.6}, {12, 80}, {14, 80}}, 2));
    const TrackReducer::PixelCells cells(100, 100, 2);
    // Every correspondence after the first (skip 1), from the DR point to the fix.
    QCOMPARE(TrackReducer::AlignmentLines(*gps, *dr, 1, 0, Identity(), cells),
             QVector<QLineF>({QLineF(12, 10, 12, 20), QLineF(14, 10, 14, 20)}));
    // Skip 0: the first only; its ends cut to whole pixels.
    QCOMPARE(TrackReducer::AlignmentLines(*gps, *dr, 0, 0, Identity(), cells),
             QVector<QLineF>({QLineF(10, 10, 10, 19)}));
    TrackPath empty;
    QVERIFY(TrackReducer::AlignmentLines(empty, *dr, 1, 0, Identity(), cells).isEmpty());
}

KELVORA_TEST_MAIN(TestTrackReducer)
#include "tst_trackreducer.moc"
