/*
 * Calls the face, prism and range helpers, the trackball, the projection maths and the playback
 * cursor directly and compares the results with values worked out by hand. Table-driven tests
 * fetch their rows from the matching _data slot, and the geometry tests share one tolerant point
 * comparison. The playback tests call timeout() themselves and watch the signals through spies, so
 * the order of Play, ticks, Pause and Stop is set by the test and not by real time. Each test
 * builds its own objects, so no state passes between them.
 */
#include "Visualizers/GLVis/playback.h"
#include "Visualizers/GLVis/primitives.h"
#include "Visualizers/GLVis/trackball.h"
#include "testmain.h"

#include <QSignalSpy>
#include <QtTest>
#include <algorithm>
#include <cmath>
#include <memory>

namespace {

// Compares with an absolute tolerance of 1e-6, so a rounded component such as sqrt(0.5) still
// matches, while a NaN fails because comparing with it yields false. QVERIFY2 returns from this
// helper only: the calling test is marked as failed but runs on, so a pointer that may be null has
// to be checked before the call.
void ComparePoint(const PointPrimitive* p, double x, double y, double z)
{
    QVERIFY2(
        std::fabs(p->x - x) < 1e-6 && std::fabs(p->y - y) < 1e-6 && std::fabs(p->z - z) < 1e-6,
        qPrintable(QStringLiteral("(%1, %2, %3) != (%4, %5, %6)").arg(p->x).arg(p->y).arg(p->z).arg(x).arg(y).arg(z)));
}

} // namespace

// The geometry and input maths of the 3-D views, without a GL context.
class TestGLPrimitives : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs the private slots in this order. A slot ending in _data is not a test itself:
    // it fills the table for its namesake, which then runs once per row.
    void faceNormal_data();
    void faceNormal();
    void prismOverAFace();
    void prismOfHeightZeroIsFlat();
    void lineStripRange_data();
    void lineStripRange();
    void wheelZooms();
    void arrowKeysTurn_data();
    void arrowKeysTurn();
    void dragTurnsTowardsTheDrag();
    void projectionAndPickMatrix();
    void fittedBoxKeepsCirclesRound_data();
    void fittedBoxKeepsCirclesRound();
    void nearestHit_data();
    void nearestHit();
    void playbackWalksToTheEndBound();
    void playbackStopsAtOnceWhenTheRangeIsShort();
    void playbackPauseAndStop();
    void playbackBeforeAnyPlay();
};

void TestGLPrimitives::faceNormal_data()
{
    QTest::addColumn<QVector3D>("a");
    QTest::addColumn<QVector3D>("b");
    QTest::addColumn<QVector3D>("c");
    QTest::addColumn<QVector3D>("normal");
    // The normal is the direction of (b - a) x (c - a), so corners that run counter-clockwise as
    // seen from +z give +z; swapping b and c flips the sign.
    QTest::newRow("xy plane, counter-clockwise")
        << QVector3D(0, 0, 0) << QVector3D(1, 0, 0) << QVector3D(0, 1, 0) << QVector3D(0, 0, 1);
    QTest::newRow("clockwise gives the opposite")
        << QVector3D(0, 0, 0) << QVector3D(0, 1, 0) << QVector3D(1, 0, 0) << QVector3D(0, 0, -1);
    // The edges (2,0,0) and (0,0,3) have the cross product (0,-6,0), which has to be scaled to
    // length 1.
    QTest::newRow("long edges are normalised")
        << QVector3D(0, 0, 0) << QVector3D(2, 0, 0) << QVector3D(0, 0, 3) << QVector3D(0, -1, 0);
    // The edges are (0,1,0) and (0,0,1). Crossing the corner positions b and c instead would give
    // (3,-1,-1), so this row catches a normal taken without subtracting a.
    QTest::newRow("offset triangle") << QVector3D(1, 1, 1) << QVector3D(1, 2, 1) << QVector3D(1, 1, 2)
                                     << QVector3D(1, 0, 0);
    // Parallel edges have a zero cross product, and dividing it by its own length would give NaN.
    QTest::newRow("collinear gives zero")
        << QVector3D(0, 0, 0) << QVector3D(1, 1, 1) << QVector3D(2, 2, 2) << QVector3D(0, 0, 0);
}

void TestGLPrimitives::faceNormal()
{
    QFETCH(QVector3D, a);
    QFETCH(QVector3D, b);
    QFETCH(QVector3D, c);
    QFETCH(QVector3D, normal);
    PointPrimitive pa(a.x(), a.y(), a.z());
    PointPrimitive pb(b.x(), b.y(), b.z());
    PointPrimitive pc(c.x(), c.y(), c.z());
    // FaceNormal hands back a heap object that the caller has to free, hence the unique_ptr.
    std::unique_ptr<PointPrimitive> n(FaceNormal(&pa, &pb, &pc));
    ComparePoint(n.get(), normal.x(), normal.y(), normal.z());
    QVERIFY(std::isfinite(n->x) && std::isfinite(n->y) && std::isfinite(n->z));
}

// Create moves the face along its normal by the height to get the top, and takes over the face's
// id. The prism points at the caller's face, so the face has to outlive it; here the prism is
// declared later and is destroyed first.
void TestGLPrimitives::prismOverAFace()
{
    PointPrimitive a(0, 0, 0);
    PointPrimitive b(1, 0, 0);
    PointPrimitive c(0, 1, 0);
    TriangleTreePrimitive face(&a, &b, &c);
    face.id = 17;
    std::unique_ptr<PrismPrimitive> prism(PrismPrimitive::Create(&face, 2.0f));
    QCOMPARE(prism->id, 17);
    QCOMPARE(prism->face, &face);
    // Checked for null first because ComparePoint dereferences the pointer.
    QVERIFY(face.GetNormal());
    ComparePoint(face.GetNormal(), 0, 0, 1);
    ComparePoint(prism->top->corner0, 0, 0, 2);
    ComparePoint(prism->top->corner1, 1, 0, 2);
    ComparePoint(prism->top->corner2, 0, 1, 2);
    ComparePoint(prism->top->GetNormal(), 0, 0, 1);
    // The first normal is perpendicular to the edge a-c, the second to a-b and the third to the
    // slanted edge b-c, where both components are sqrt(0.5), about 0.7071.
    ComparePoint(prism->sideNormal1, 1, 0, 0);
    ComparePoint(prism->sideNormal2, 0, 1, 0);
    ComparePoint(prism->sideNormal3, std::sqrt(0.5), std::sqrt(0.5), 0);
    // A prism starts out black. rgb() leaves transparency out of the comparison.
    QCOMPARE(prism->GetColour()->rgb(), QColor(Qt::black).rgb());
}

void TestGLPrimitives::prismOfHeightZeroIsFlat()
{
    // This face lies in the plane x = 0 with its normal along +x. Height 0 makes the shift zero,
    // so the top corners coincide with the base corners.
    PointPrimitive a(0, 0, 0);
    PointPrimitive b(0, 3, 0);
    PointPrimitive c(0, 0, 3);
    TriangleTreePrimitive face(&a, &b, &c);
    std::unique_ptr<PrismPrimitive> prism(PrismPrimitive::Create(&face, 0.0f));
    ComparePoint(prism->top->corner0, 0, 0, 0);
    ComparePoint(prism->top->corner1, 0, 3, 0);
    ComparePoint(prism->top->corner2, 0, 0, 3);
    // Each side is a degenerate quad: its normal is the zero vector.
    for (PointPrimitive* side : {prism->sideNormal1, prism->sideNormal2, prism->sideNormal3})
        ComparePoint(side, 0, 0, 0);
}

void TestGLPrimitives::lineStripRange_data()
{
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("last");
    QTest::newRow("inside") << 2 << 5 << 2 << 5;
    QTest::newRow("end beyond the points") << 3 << 50 << 3 << 10;
    QTest::newRow("start at the count") << 10 << 12 << 0 << 0;
    QTest::newRow("start beyond the count") << 11 << 20 << 0 << 0;
    QTest::newRow("empty") << 4 << 4 << 0 << 0;
    QTest::newRow("reversed") << 6 << 2 << 0 << 0;
}

void TestGLPrimitives::lineStripRange()
{
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(int, first);
    QFETCH(int, last);
    // No row expects -1, so a ClampRange that left an output unwritten would fail.
    int f = -1;
    int l = -1;
    LineStripPrimitive::ClampRange(10, from, to, &f, &l);
    QCOMPARE(f, first);
    QCOMPARE(l, last);
}

void TestGLPrimitives::wheelZooms()
{
    Trackball ball;
    QCOMPARE(ball.GetScale(), 2.64f);
    // A delta of 120 is one notch of a usual wheel, and each notch divides the scale by 1.125:
    // 2.64 becomes about 1.854 after three.
    for (int i = 0; i < 3; ++i)
        ball.Wheel(120);
    QVERIFY(std::fabs(ball.GetScale() - 2.64 / std::pow(1.125, 3)) < 1e-5);
    // One call may carry several notches. -240 takes back two of the three, leaving 2.64 / 1.125,
    // about 2.347.
    ball.Wheel(-240);
    QVERIFY(std::fabs(ball.GetScale() - 2.64 / 1.125) < 1e-5);
}

void TestGLPrimitives::arrowKeysTurn_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<QVector3D>("axis");
    QTest::newRow("left") << int(Qt::Key_Left) << QVector3D(0, 1, 0);
    QTest::newRow("up") << int(Qt::Key_Up) << QVector3D(-1, 0, 0);
    QTest::newRow("right") << int(Qt::Key_Right) << QVector3D(0, -1, 0);
    QTest::newRow("down") << int(Qt::Key_Down) << QVector3D(1, 0, 0);
}

void TestGLPrimitives::arrowKeysTurn()
{
    QFETCH(int, key);
    QFETCH(QVector3D, axis);
    Trackball ball;
    // Key returns true when it used the key. Two presses turn by 0.7 degrees each about the same
    // axis, so together they make the 1.4 degrees expected below.
    QVERIFY(ball.Key(key));
    QVERIFY(ball.Key(key));
    const QVector4D expected = QQuaternion::fromAxisAndAngle(axis, 1.4f).toVector4D();
    QVERIFY((ball.GetRotation().toVector4D() - expected).length() < 1e-6f);
    // A key the ball does not use returns false and must leave rotation and scale as they were.
    QVERIFY(!ball.Key(Qt::Key_A));
    QVERIFY((ball.GetRotation().toVector4D() - expected).length() < 1e-6f);
    QCOMPARE(ball.GetScale(), 2.64f);
}

void TestGLPrimitives::dragTurnsTowardsTheDrag()
{
    Trackball right;
    right.Press(QPointF(100, 100));
    right.Move(QPointF(110, 100));
    // A sideways drag pulls the axis towards y, where it already points, so normalising gives
    // (0,1,0) again.
    QCOMPARE(right.GetAxis(), QVector3D(0, 1, 0));
    QCOMPARE(right.GetPressPosition(), QVector2D(100, 100));
    // The front of the scene (+z, towards the viewer) moves to the right.
    const QVector3D front = right.GetRotation().rotatedVector(QVector3D(0, 0, 1));
    // Turning by 0.7 degrees about +y carries (0,0,1) to x = sin(0.7 degrees), about 0.0122.
    QVERIFY(front.x() > 0.0f);
    QVERIFY(std::fabs(front.x() - std::sin(qDegreesToRadians(0.7f))) < 1e-6f);

    // Dragging down swings the axis towards x, by |d| / 100 per move.
    Trackball down;
    down.Press(QPointF(0, 0));
    down.Move(QPointF(0, 10));
    const QVector3D expected = QVector3D(0.1f, 1.0f, 0.0f).normalized();
    QVERIFY((down.GetAxis() - expected).length() < 1e-6f);
    // The displacement is measured from the press point and not from the previous move, so
    // repeating the same position keeps swinging the axis. Each move adds 3 along x before
    // normalising, which shrinks the remaining y part to roughly a quarter.
    for (int i = 0; i < 200; ++i)
        down.Move(QPointF(0, 300));
    QVERIFY((down.GetAxis() - QVector3D(1, 0, 0)).length() < 1e-3f);
    // A long drag down turns about (nearly) x: the front tips downwards
    // (towards -y, GL's y runs up).
    Trackball fresh;
    fresh.Press(QPointF(0, 0));
    fresh.Move(QPointF(0, 1000));
    QVERIFY((fresh.GetAxis() - QVector3D(10, 1, 0).normalized()).length() < 1e-6f);
    QVERIFY(fresh.GetRotation().rotatedVector(QVector3D(0, 0, 1)).y() < 0.0f);

    // A move without displacement keeps the axis (a zero swing stays zero).
    Trackball still;
    still.Press(QPointF(5, 5));
    still.Move(QPointF(5, 5));
    QCOMPARE(still.GetAxis(), QVector3D(0, 1, 0));
}

void TestGLPrimitives::projectionAndPickMatrix()
{
    const QRect viewport(0, 0, 750, 600);
    const QMatrix4x4 ortho = GLMaths::OrthoBox();
    // The box spans -5 to 5 on both axes and is stretched over the viewport. Widget y runs
    // downwards, so the scene's top right corner (5,5) lands on (750,0).
    QCOMPARE(GLMaths::ProjectToWidget(ortho, QVector3D(0, 0, 0), viewport).toVector2D(), QVector2D(375, 300));
    QCOMPARE(GLMaths::ProjectToWidget(ortho, QVector3D(5, 5, 0), viewport).toVector2D(), QVector2D(750, 0));
    QCOMPARE(GLMaths::ProjectToWidget(ortho, QVector3D(-5, -5, 0), viewport).toVector2D(), QVector2D(0, 600));
    // Nearer points (larger z) have smaller depth.
    QVERIFY(GLMaths::ProjectToWidget(ortho, QVector3D(0, 0, 1), viewport).z()
            < GLMaths::ProjectToWidget(ortho, QVector3D(0, 0, -1), viewport).z());

    // The pick matrix maps the picked pixel to the centre of the clip box and
    // a square of 'size' pixels onto the whole box.
    const QPointF pointer(200, 450);
    const QMatrix4x4 pick = GLMaths::PickMatrix(pointer, 5.0f, viewport);
    // Takes the pointer back into the scene: its clip coordinates are 400/750 - 1, about -0.467,
    // and 1 - 900/600 = -0.5, which the inverse of the box turns into about (-2.33, -2.5).
    const QVector3D scene =
        (ortho.inverted() * QVector4D(2.0f * 200 / 750 - 1, 1 - 2.0f * 450 / 600, 0, 1)).toVector3D();
    const QVector4D centre = pick * ortho * QVector4D(scene, 1.0f);
    QVERIFY(std::fabs(centre.x()) < 1e-4f && std::fabs(centre.y()) < 1e-4f);
    // One pixel is 10/750 scene units wide, so 2.5 pixels, half the pick size of 5, reach the
    // right border of the enlarged picture at x = 750.
    const QVector3D edge = GLMaths::ProjectToWidget(pick * ortho, scene + QVector3D(2.5f * 10 / 750, 0, 0), viewport);
    QVERIFY(std::fabs(edge.x() - 750.0f) < 1e-2f);
}

void TestGLPrimitives::fittedBoxKeepsCirclesRound_data()
{
    QTest::addColumn<QSize>("size");
    QTest::newRow("wide") << QSize(750, 600);
    QTest::newRow("tall") << QSize(300, 500);
    QTest::newRow("square") << QSize(400, 400);
}

void TestGLPrimitives::fittedBoxKeepsCirclesRound()
{
    // A point of the unit-5 sphere on the x axis and one on the y axis lie
    // equally far from the middle, and the shorter side still spans -5 to 5.
    QFETCH(QSize, size);
    const QRect viewport(QPoint(0, 0), size);
    const QMatrix4x4 box = GLMaths::OrthoBox(size);
    const QVector2D centre = GLMaths::ProjectToWidget(box, QVector3D(0, 0, 0), viewport).toVector2D();
    const QVector2D right = GLMaths::ProjectToWidget(box, QVector3D(5, 0, 0), viewport).toVector2D();
    const QVector2D top = GLMaths::ProjectToWidget(box, QVector3D(0, 5, 0), viewport).toVector2D();
    QCOMPARE(centre, QVector2D(size.width() / 2.0f, size.height() / 2.0f));
    // Widget y grows downwards, so the top point has the smaller y and is subtracted from the
    // centre. For 750 x 600 both distances are 300 pixels, half the shorter side.
    QCOMPARE(right.x() - centre.x(), centre.y() - top.y());
    QCOMPARE(right.x() - centre.x(), std::min(size.width(), size.height()) / 2.0f);
}

void TestGLPrimitives::nearestHit_data()
{
    // The buffer has the layout of GL selection: each record holds the number of names, the
    // minimum depth, the maximum depth and then the names. The hit count is given separately from
    // the buffer length.
    QTest::addColumn<QVector<quint32>>("buffer");
    QTest::addColumn<int>("hits");
    QTest::addColumn<qint64>("name");
    QTest::newRow("no hits") << QVector<quint32>{} << 0 << qint64(-1);
    // The minimum depths are 500, 100 and 300, so the second record wins. It carries the two names
    // 9 and 4, and the first one is reported.
    QTest::newRow("smallest minimum depth")
        << QVector<quint32>{1, 500, 600, 7, 2, 100, 200, 9, 4, 1, 300, 300, 11} << 3 << qint64(9);
    QTest::newRow("first record wins a tie") << QVector<quint32>{1, 100, 900, 5, 1, 100, 100, 6} << 2 << qint64(5);
    // Read as a signed number, 0xFFFFFFF0 would be -16 and would wrongly beat 16.
    QTest::newRow("depths are unsigned") << QVector<quint32>{1, 0xFFFFFFF0u, 0xFFFFFFF0u, 3, 1, 16, 16, 4} << 2
                                         << qint64(4);
    // The result is 64 bits wide so that this name stays distinct from the -1 that means no hit.
    QTest::newRow("all-bits name") << QVector<quint32>{1, 10, 10, 0xFFFFFFFFu} << 1 << qint64(0xFFFFFFFFu);
    // The second record announces five names but the buffer ends after its depths. Its depth of 1
    // would win, yet the incomplete record is ignored.
    QTest::newRow("record cut short") << QVector<quint32>{1, 50, 60, 8, 5, 1, 1} << 2 << qint64(8);
}

void TestGLPrimitives::nearestHit()
{
    QFETCH(QVector<quint32>, buffer);
    QFETCH(int, hits);
    QFETCH(qint64, name);
    QCOMPARE(GLMaths::NearestHitName(buffer.constData(), buffer.size(), hits), name);
}

void TestGLPrimitives::playbackWalksToTheEndBound()
{
    PlayBack cursor;
    QSignalSpy times(&cursor, &PlayBack::NewTime);
    QSignalSpy stopped(&cursor, &PlayBack::Stopped);
    cursor.Play(0, 10);
    QVERIFY(cursor.IsPlaying());
    QVERIFY(cursor.IsTimerActive());
    // The end bound is exclusive: bounds 0 and 10 report the times 1 to 9, and the tenth tick
    // emits Stopped without a new time. The cursor's own timer adds no ticks, because no event
    // loop runs in between.
    for (int tick = 1; tick <= 9; ++tick) {
        cursor.timeout();
        QCOMPARE(times.count(), tick);
        QCOMPARE(times.last().at(0).toInt(), tick);
        QCOMPARE(cursor.GetCurrentTime(), tick);
    }
    QCOMPARE(stopped.count(), 0);
    cursor.timeout();
    QCOMPARE(stopped.count(), 1);
    QCOMPARE(times.count(), 9);
    QVERIFY(!cursor.IsPlaying());
    QVERIFY(!cursor.IsTimerActive());
    QCOMPARE(cursor.GetOffset(), 0);

    // Play after the end starts again from the start bound; offsets are
    // reported relative to it, and a step of 3 stops below the end bound.
    times.clear();
    cursor.SetStep(3);
    // Ticks reach 103, 106 and 109. The next would be 112, past 110, so it stops instead. NewTime
    // carries the offsets 3, 6 and 9, while GetCurrentTime gives the absolute 109.
    cursor.Play(100, 110);
    cursor.timeout();
    cursor.timeout();
    cursor.timeout();
    QCOMPARE(times.count(), 3);
    QCOMPARE(times.at(0).at(0).toInt(), 3);
    QCOMPARE(cursor.GetCurrentTime(), 109);
    cursor.timeout();
    QCOMPARE(stopped.count(), 2);

    // A step below 1 would never end: it is taken as 1.
    cursor.SetStep(0);
    QCOMPARE(cursor.GetStep(), 1);
}

void TestGLPrimitives::playbackStopsAtOnceWhenTheRangeIsShort()
{
    PlayBack cursor;
    QSignalSpy times(&cursor, &PlayBack::NewTime);
    QSignalSpy stopped(&cursor, &PlayBack::Stopped);
    // The first step from 5 would already touch the exclusive end 6, so no time is reported.
    // Reversed bounds, as in 7 to 3 below, end the same way.
    cursor.Play(5, 6);
    cursor.timeout();
    QCOMPARE(times.count(), 0);
    QCOMPARE(stopped.count(), 1);
    cursor.Play(7, 3);
    cursor.timeout();
    QCOMPARE(times.count(), 0);
    QCOMPARE(stopped.count(), 2);
}

void TestGLPrimitives::playbackPauseAndStop()
{
    PlayBack cursor;
    QSignalSpy times(&cursor, &PlayBack::NewTime);
    QSignalSpy stopped(&cursor, &PlayBack::Stopped);
    cursor.Play(0, 100);
    cursor.timeout();
    cursor.timeout();
    // Pausing halts the timer but still counts as playing; IsPlaying turns false only once the
    // cursor stops or reaches the end.
    cursor.Pause();
    QVERIFY(cursor.IsPaused());
    QVERIFY(cursor.IsPlaying());
    QVERIFY(!cursor.IsTimerActive());
    cursor.timeout(); // a tick that arrives while paused does nothing
    QCOMPARE(cursor.GetCurrentTime(), 2);
    cursor.Pause(); // a second Pause resumes
    QVERIFY(!cursor.IsPaused());
    QVERIFY(cursor.IsTimerActive());
    cursor.timeout();
    QCOMPARE(cursor.GetCurrentTime(), 3);
    cursor.Pause();
    cursor.Play(0, 100); // Play resumes where it stood
    cursor.timeout();
    QCOMPARE(cursor.GetCurrentTime(), 4);
    cursor.Pause();
    // Stop works from the paused state too: it emits Stopped, clears both flags and puts the
    // offset back to 0.
    cursor.Stop();
    QCOMPARE(stopped.count(), 1);
    QCOMPARE(cursor.GetOffset(), 0);
    QVERIFY(!cursor.IsPlaying() && !cursor.IsPaused());
    // The times reported are 1, 2, 3 and 4; the tick that came during the pause added none.
    QCOMPARE(times.count(), 4);
}

void TestGLPrimitives::playbackBeforeAnyPlay()
{
    PlayBack cursor;
    QCOMPARE(cursor.GetCurrentTime(), 0);
    // Pausing a cursor that never played still marks it as playing and paused, with both bounds at
    // 0.
    cursor.Pause();
    QVERIFY(cursor.IsPaused());
    QVERIFY(cursor.IsPlaying());
    QCOMPARE(cursor.GetCurrentTime(), 0);
    // The timer, once it fires, waits for the cursor to resume.
    cursor.timeout();
    QCOMPARE(cursor.GetCurrentTime(), 0);
    cursor.Pause();
    QSignalSpy stopped(&cursor, &PlayBack::Stopped);
    cursor.timeout(); // bounds 0..0: the end is reached at once
    QCOMPARE(stopped.count(), 1);
}

#include "tst_glprimitives.moc"
KELVORA_TEST_MAIN(TestGLPrimitives)
