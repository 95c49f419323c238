/*
 * Checks the map view that draws latitude and longitude tracks, and the projection helpers behind
 * it, largely by painting into an off-screen image and reading pixels or counters back. Line()
 * makes the tracks and View the widget; the tests keep ownership of the tracks while the view gets
 * raw pointers. The drawn-point and drawn-mark counts describe a paint, so Paint() has to run
 * before they are read. The later tests call the projection functions directly, with numbers that
 * can be worked out by hand.
 */
#include "CutHandler/cutsegment.h"
#include "DataHandler/trackpath.h"
#include "LabelHandler/behaviorlabel.h"
#include "Visualizers/LocationPathVis/slippymap.h"
#include "Visualizers/LocationPathVis/Widgets/slippymappathvis.h"
#include "Visualizers/LocationPathVis/trackprojection.h"
#include "testmain.h"

#include <QtTest>
#include <cmath>
#include <memory>

namespace {

// At about 60 degrees north a degree of latitude covers about twice as many pixels as a degree of
// longitude, so kLonPerPixel fits horizontal distances only.
const double kCentreLat = 59.9138204;
const double kCentreLon = 10.7387413;
// Degrees of longitude per pixel at zoom 15.
const double kLonPerPixel = 360.0 / (32768.0 * 256.0);

// n points on a horizontal line through (latitude, longitude), spread over
// about `pixels` pixels at zoom 15.
std::unique_ptr<TrackPath> Line(int n, double latitude, double longitude, double pixels, QColor colour = Qt::red)
{
    // Point i stands at fraction i / (n - 1) of the length, centred on the given longitude: with n
    // = 10 and 100 pixels the first is 50 pixels west and the last 50 east. A single point would
    // divide by zero, so it takes fraction 0 and lands half the length to the west.
    auto track = std::make_unique<TrackPath>();
    auto* points = new QList<LatLongPoint*>();
    points->reserve(n);
    for (int i = 0; i < n; ++i) {
        const double f = n > 1 ? double(i) / (n - 1) : 0.0;
        points->append(new LatLongPoint{latitude, longitude + (f - 0.5) * pixels * kLonPerPixel});
    }
    // The track takes over the list and the points in it, so nothing here is freed by hand.
    track->SetPoints(points);
    track->SetColor(colour);
    return track;
}

// Holds the widget at a fixed size without showing it. The map's centre then falls on pixel (200,
// 150), from which the colour checks count.
struct View
{
    SlippyMapPathVis view;
    View() { view.resize(400, 300); }
    QImage Paint()
    {
        // render() draws at once into the image, so the pixels and counters belong to this call
        // and no event loop is needed.
        QImage image(view.size(), QImage::Format_RGB32);
        view.render(&image);
        return image;
    }
};

bool IsRed(QRgb rgb)
{
    // The bounds are loose because an antialiased edge mixes red with the background; light grey
    // (192, 192, 192) still fails all three.
    return qRed(rgb) > 200 && qGreen(rgb) < 90 && qBlue(rgb) < 90;
}
bool IsGrey(QRgb rgb)
{
    // An exact match works because QColor::rgb() carries full alpha, as pixel() does for an RGB32
    // image.
    return rgb == QColor(Qt::lightGray).rgb();
}

} // namespace

class TestSlippyMapPathVis : public QObject
{
    Q_OBJECT
private slots:
    void addPathCentresAndKeepsTheFirstTrack();
    void removeAndSetPathKeepVisibleIds();
    void visibilityDecidesWhatIsDrawn();
    void decimation_data();
    void decimation();
    void pointsThatAreNoPositionAreSkipped();
    void farPointsAreClipped();
    void segmentsThroughTheViewAreDrawn();
    void labelMarks();
    void arrowKeysPan_data();
    void arrowKeysPan();
    void dragPansAfterTheDeadZone();
    void creditNamesTheServer();
    void fitShowsEveryPositionAtTheClosestZoom_data();
    void fitShowsEveryPositionAtTheClosestZoom();
    void fitTileBounds_data();
    void fitTileBounds();
    void tileBoundsSkipNonPositions();
    void clipSegment_data();
    void clipSegment();
};

// Storing a track and centring on it are separate effects of AddPath(), so they are checked apart.
void TestSlippyMapPathVis::addPathCentresAndKeepsTheFirstTrack()
{
    View v;
    auto a = Line(10, 48.0, 11.0, 100);
    auto b = Line(10, -33.0, 151.0, 100);
    v.view.AddPath(3, a.get());
    QCOMPARE(v.view.GetMap()->GetLatitude(), 48.0);
    QCOMPARE(v.view.GetMap()->GetLongitude(), a->GetPoints()->first()->longitude);
    QCOMPARE(v.view.GetVisibleIds(), QList<int>({3}));

    // Same id: the old track stays, the map centres on the new one.
    v.view.AddPath(3, b.get());
    QCOMPARE(v.view.GetPath(3), a.get());
    QCOMPARE(v.view.GetMap()->GetLatitude(), -33.0);
    QCOMPARE(v.view.GetVisibleIds(), QList<int>({3}));

    // A track without points neither centres nor draws.
    TrackPath empty;
    empty.SetPoints(new QList<LatLongPoint*>());
    v.view.AddPath(4, &empty);
    QCOMPARE(v.view.GetMap()->GetLatitude(), -33.0);
    v.Paint();
    // These ten are the points of the first track, which lies far outside the widget now that the
    // map stands at -33 degrees: the count is of points visited, not of points seen.
    QCOMPARE(v.view.GetDrawnPointCount(), 10);
}

// The list of visible ids is kept apart from the tracks, so neither RemovePath() nor SetPath()
// takes an id out of it.
void TestSlippyMapPathVis::removeAndSetPathKeepVisibleIds()
{
    View v;
    auto a = Line(10, kCentreLat, kCentreLon, 100);
    auto b = Line(10, kCentreLat, kCentreLon, 100, Qt::blue);
    v.view.AddPath(1, a.get());
    v.view.RemovePath(1);
    QVERIFY(!v.view.HasPath(1));
    QCOMPARE(v.view.GetVisibleIds(), QList<int>({1}));
    // Still visible: a new track under the id shows at once.
    v.view.AddPath(1, b.get());
    QCOMPARE(v.view.GetPath(1), b.get());
    v.Paint();
    QCOMPARE(v.view.GetDrawnPointCount(), 10);

    // SetPath() drops the tracks held so far and stores its argument under id 0. A null track
    // still occupies the id, so HasPath(0) is true while painting has to skip it, and 0 is
    // appended behind the 1 that stayed visible.
    v.view.SetPath(nullptr);
    QVERIFY(!v.view.HasPath(1));
    QVERIFY(v.view.HasPath(0));
    QCOMPARE(v.view.GetPath(0), nullptr);
    QCOMPARE(v.view.GetVisibleIds(), QList<int>({1, 0}));
    v.Paint();
    QCOMPARE(v.view.GetDrawnPointCount(), 0);
}

void TestSlippyMapPathVis::visibilityDecidesWhatIsDrawn()
{
    View v;
    auto a = Line(50, kCentreLat, kCentreLon, 300);
    v.view.AddPath(7, a.get());
    QImage shown = v.Paint();
    // The line runs from x 200 to x 500, so both red samples lie on it, and 50 pixels above it is
    // bare background.
    QVERIFY(IsRed(shown.pixel(200, 150)));
    QVERIFY(IsRed(shown.pixel(300, 150))); // the map centres on the first point
    QVERIFY(IsGrey(shown.pixel(200, 100)));

    // Each call is made twice: hiding a hidden id changes nothing, and showing a shown one must
    // not list it a second time.
    v.view.SetPathVisible(7, false);
    v.view.SetPathVisible(7, false);
    QCOMPARE(v.view.GetVisibleIds(), QList<int>());
    QVERIFY(IsGrey(v.Paint().pixel(200, 150)));
    QVERIFY(v.view.HasPath(7));

    v.view.SetPathVisible(7, true);
    v.view.SetPathVisible(7, true);
    QCOMPARE(v.view.GetVisibleIds(), QList<int>({7}));
    QVERIFY(IsRed(v.Paint().pixel(200, 150)));
}

void TestSlippyMapPathVis::decimation_data()
{
    QTest::addColumn<int>("points");
    QTest::addColumn<int>("visited");
    // The rows fit a step of points / 30000 + 1 in whole numbers and a count of points / step
    // rounded up: 90001 gives step 4 and 22501 points.
    QTest::newRow("one point") << 1 << 1;
    QTest::newRow("29999: every point") << 29999 << 29999;
    QTest::newRow("30000: every second") << 30000 << 15000;
    QTest::newRow("60000: every third") << 60000 << 20000;
    QTest::newRow("90001: every fourth") << 90001 << 22501;
}

void TestSlippyMapPathVis::decimation()
{
    QFETCH(int, points);
    QFETCH(int, visited);
    View v;
    auto track = Line(points, kCentreLat, kCentreLon, 300);
    v.view.AddPath(0, track.get());
    const QImage image = v.Paint();
    // The count shows the step that was used; the pixel below shows that the thinned line still
    // has no gap at its start.
    QCOMPARE(v.view.GetDrawnPointCount(), visited);
    // A single point has no length: nothing visible, but the map is centred.
    QCOMPARE(IsRed(image.pixel(200, 150)), points > 1);
    QCOMPARE(v.view.GetMap()->GetLatitude(), kCentreLat);
}

void TestSlippyMapPathVis::pointsThatAreNoPositionAreSkipped()
{
    View v;
    auto track = Line(7, kCentreLat, kCentreLon, 300);
    QList<LatLongPoint*>& points = *track->GetPoints();
    // The seven points stand 50 pixels apart. Points 2, 3 and 4 are spoilt in three ways, and they
    // are the ones around the middle, so a red centre pixel can only come from a segment joining 1
    // and 5.
    points[2]->latitude = std::nan("");
    points[3]->longitude = INFINITY;
    points[4]->latitude = -10000.0;     // a missing-value marker
    points[0]->latitude = std::nan(""); // the map cannot centre on it
    const double latitude = v.view.GetMap()->GetLatitude();
    v.view.AddPath(0, track.get());
    QCOMPARE(v.view.GetMap()->GetLatitude(), latitude);
    // AddPath() left the map where it was, so the test centres it on the middle of the line; point
    // 1 then falls at x 100 and point 5 at x 300.
    v.view.GetMap()->SetCentre(kCentreLat, kCentreLon);
    v.view.GetMap()->invalidate();
    const QImage image = v.Paint();
    // Skipped points count too, since the counter covers the points visited.
    QCOMPARE(v.view.GetDrawnPointCount(), 7);
    // Points 1 and 5 are joined across the gap; the line still shows.
    QVERIFY(IsRed(image.pixel(200, 150)));
}

void TestSlippyMapPathVis::farPointsAreClipped()
{
    // From far east (beyond the widget by millions of pixels) to the centre:
    // the segment ends inside, so it is drawn, clipped at the widget's edge.
    View v;
    // 170 degrees east is about 3.7 million pixels to the right of the centre. The track returns
    // to its start, so one segment leaves the widget and one enters it.
    auto track = std::make_unique<TrackPath>();
    track->SetPoints(
        new QList<LatLongPoint*>({new LatLongPoint{kCentreLat, kCentreLon}, new LatLongPoint{kCentreLat, 170.0},
                                  new LatLongPoint{kCentreLat, kCentreLon}}));
    track->SetColor(Qt::red);
    v.view.AddPath(0, track.get());
    const QImage image = v.Paint();
    QVERIFY(IsRed(image.pixel(300, 150)));
    QVERIFY(IsRed(image.pixel(399, 150)));
    QVERIFY(IsGrey(image.pixel(100, 150)));

    // The image cannot show how far outside the widget the path reaches, so the path itself is
    // measured: its right edge may pass 400 by kMargin at most, plus rounding.
    const QPainterPath path = TrackProjection::TrackPolyline(*v.view.GetMap(), *track->GetPoints(), QSizeF(400, 300));
    const QRectF bounds = path.boundingRect();
    QVERIFY2(bounds.right() <= 400 + TrackProjection::kMargin + 1e-6, qPrintable(QString::number(bounds.right())));
}

void TestSlippyMapPathVis::segmentsThroughTheViewAreDrawn()
{
    // Zoomed in, a track's drawn points can all lie off the widget: a segment
    // from far west to far east still crosses it, and one that leaves the
    // widget is drawn up to its edge.
    View v;
    auto track = std::make_unique<TrackPath>();
    // Five degrees are about 116,500 pixels at zoom 15, so both ends are far outside while the
    // segment passes through the middle.
    track->SetPoints(new QList<LatLongPoint*>(
        {new LatLongPoint{kCentreLat, kCentreLon - 5.0}, new LatLongPoint{kCentreLat, kCentreLon + 5.0}}));
    track->SetColor(Qt::red);
    v.view.AddPath(0, track.get()); // centres the map on the first point
    // This has to follow AddPath(), which would otherwise move the centre back to the first point.
    v.view.GetMap()->SetCentre(kCentreLat, kCentreLon);
    QImage image = v.Paint();
    QVERIFY(IsRed(image.pixel(200, 150)));
    QVERIFY(IsRed(image.pixel(20, 150)));
    QVERIFY(IsRed(image.pixel(380, 150)));

    auto leaving = std::make_unique<TrackPath>();
    leaving->SetPoints(new QList<LatLongPoint*>(
        {new LatLongPoint{kCentreLat, kCentreLon}, new LatLongPoint{kCentreLat, kCentreLon + 5.0}}));
    leaving->SetColor(Qt::red);
    // AddPath() keeps a track already stored under the id, so the old one has to go first.
    v.view.RemovePath(0);
    v.view.AddPath(0, leaving.get());
    v.view.GetMap()->SetCentre(kCentreLat, kCentreLon);
    image = v.Paint();
    QVERIFY(IsRed(image.pixel(300, 150)));
    QVERIFY(IsGrey(image.pixel(100, 150)));
}

void TestSlippyMapPathVis::labelMarks()
{
    View v;
    auto a = Line(100, kCentreLat, kCentreLon, 150, Qt::black);
    // 0.0002 degrees further south is about 9 pixels lower, so the two tracks do not coincide.
    auto b = Line(100, kCentreLat - 0.0002, kCentreLon, 150, Qt::black);
    // The end row is exclusive, so 40 to 41 is a single row. The segments are declared before the
    // label that receives their addresses and therefore outlive it.
    CutSegment inside(10, 20);
    CutSegment pastTheEnd(90, 150);
    CutSegment single(40, 41);
    BehaviorLabel label;
    label.SetColor(Qt::green);
    label.LabelSegmentSilent(&inside);
    label.LabelSegmentSilent(&pastTheEnd);
    label.LabelSegmentSilent(&single);
    v.view.AddPath(0, a.get());
    v.view.SetLabels({&label});
    v.Paint();
    // A one-row segment has no line; the one past the end stops at the last point.
    QCOMPARE(v.view.GetDrawnMarkCount(), 2);
    // The area is far wider than the 150-pixel track, so clipping cannot change the end or the
    // number of points.
    const QPainterPath mark =
        TrackProjection::MarkPolyline(*v.view.GetMap(), *a->GetPoints(), 90, 150, 1, QSizeF(4000, 300));
    const QPointF last =
        v.view.GetMap()->pixelFromLatLong(a->GetPoints()->last()->latitude, a->GetPoints()->last()->longitude);
    QCOMPARE(mark.currentPosition(), last);
    QCOMPARE(mark.elementCount(), 10); // points 90 .. 99

    // Two tracks: marks along both.
    v.view.AddPath(1, b.get());
    v.Paint();
    // Two marks on each of the two tracks; the one-row segment adds none to either.
    QCOMPARE(v.view.GetDrawnMarkCount(), 4);
    v.view.SetLabels({});
    v.Paint();
    QCOMPARE(v.view.GetDrawnMarkCount(), 0);
}

void TestSlippyMapPathVis::arrowKeysPan_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<QPoint>("shift");
    // The shift is that of the map's content: Left moves the view west, so a fixed place slides 20
    // pixels to the right.
    QTest::newRow("left") << int(Qt::Key_Left) << QPoint(20, 0);
    QTest::newRow("right") << int(Qt::Key_Right) << QPoint(-20, 0);
    QTest::newRow("up") << int(Qt::Key_Up) << QPoint(0, 20);
    QTest::newRow("down") << int(Qt::Key_Down) << QPoint(0, -20);
    QTest::newRow("other key") << int(Qt::Key_A) << QPoint(0, 0);
}

void TestSlippyMapPathVis::arrowKeysPan()
{
    QFETCH(int, key);
    QFETCH(QPoint, shift);
    View v;
    v.view.GetMap()->SetCentre(0.0, 0.0);
    v.view.GetMap()->invalidate();
    // The place at 1 N 1 E is only a probe: its movement is compared, so where it lies on the
    // widget does not matter.
    const QPointF before = v.view.GetMap()->pixelFromLatLong(1.0, 1.0);
    QTest::keyClick(&v.view, Qt::Key(key));
    const QPointF after = v.view.GetMap()->pixelFromLatLong(1.0, 1.0);
    QVERIFY(std::fabs(after.x() - before.x() - shift.x()) < 1e-6);
    QVERIFY(std::fabs(after.y() - before.y() - shift.y()) < 1e-6);
}

void TestSlippyMapPathVis::dragPansAfterTheDeadZone()
{
    View v;
    v.view.GetMap()->SetCentre(0.0, 0.0);
    v.view.GetMap()->invalidate();
    auto where = [&v] { return v.view.GetMap()->pixelFromLatLong(1.0, 1.0); };
    const QPointF start = where();
    // A move has no button of its own, hence NoButton, and the held left button goes into the
    // button state. sendEvent() delivers before it returns, so the map can be read right after.
    auto move = [&v](QPoint p) {
        QMouseEvent event(QEvent::MouseMove, p, Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&v.view, &event);
    };
    QTest::mousePress(&v.view, Qt::LeftButton, Qt::NoModifier, QPoint(100, 100));
    // This is 8 pixels along the larger axis, about 9.4 in a straight line and 13 as the sum of
    // both. It stays inside while 12 along one axis leaves the zone, so the sum cannot be the
    // measure.
    move(QPoint(105, 108)); // inside the dead zone
    QCOMPARE(where(), start);
    move(QPoint(112, 100)); // leaves it: nothing moves yet
    QCOMPARE(where(), start);
    // The expected 30 and -10 count from (100, 100), so the 12 pixels spent on leaving the zone
    // are made up here and not lost.
    move(QPoint(130, 90)); // the whole way from the press point
    QVERIFY(std::fabs(where().x() - start.x() - 30) < 1e-6 && std::fabs(where().y() - start.y() + 10) < 1e-6);
    move(QPoint(135, 90)); // then step by step
    QVERIFY(std::fabs(where().x() - start.x() - 35) < 1e-6);
    QTest::mouseRelease(&v.view, Qt::LeftButton, Qt::NoModifier, QPoint(135, 90));
}

void TestSlippyMapPathVis::fitShowsEveryPositionAtTheClosestZoom_data()
{
    QTest::addColumn<double>("pixels"); // the track's length at zoom 15
    // With the northern point the track is about two thirds as high as wide. 40 pixels at zoom 15
    // become 320 by 213 at zoom 18 and 640 wide at 19; 3000 become about 188 by 125 at zoom 11 and
    // 375 wide at 12, more than the 360 available.
    QTest::newRow("short walk") << 40.0;
    QTest::newRow("long walk") << 3000.0;
}

// The whole track (the rows without a position left out) lies inside the
// widget and about its middle; one zoom closer it would not fit.
void TestSlippyMapPathVis::fitShowsEveryPositionAtTheClosestZoom()
{
    QFETCH(double, pixels);
    View v;
    std::unique_ptr<TrackPath> track = Line(50, kCentreLat, kCentreLon, pixels);
    // With no position in the first row the map cannot centre itself on the track, so the fit has
    // to bring it there.
    track->GetPoints()->prepend(new LatLongPoint{qQNaN(), qQNaN()});
    track->GetPoints()->append(new LatLongPoint{kCentreLat + pixels * kLonPerPixel / 3.0, kCentreLon});
    QVERIFY(!v.view.FitPaths()); // nothing to fit
    v.view.AddPath(0, track.get());
    QVERIFY(v.view.FitPaths());
    SlippyMap* map = v.view.GetMap();
    auto bounds = [&]() {
        QRectF box;
        for (const LatLongPoint* p : *track->GetPoints()) {
            if (!TrackProjection::IsPosition(p))
                continue;
            const QPointF at = map->pixelFromLatLong(p->latitude, p->longitude);
            // A QRectF of zero width and height is null and united() ignores it, so each point
            // gets a tiny size in order to count.
            box = box.isNull() ? QRectF(at, QSizeF(0.001, 0.001)) : box.united(QRectF(at, QSizeF(0.001, 0.001)));
        }
        return box;
    };
    const QRectF box = bounds();
    QVERIFY2(QRectF(0, 0, 400, 300).contains(box), qPrintable(QStringLiteral("zoom %1").arg(map->GetZoom())));
    QVERIFY(std::fabs(box.center().x() - 200.0) < 2.0 && std::fabs(box.center().y() - 150.0) < 2.0);
    const int zoom = map->GetZoom();
    // The zoom limit must not be what stopped the fit, or trying one level closer would prove
    // nothing.
    QVERIFY(zoom < SlippyMapPathVis::kFitMaxZoom);
    map->SetZoom(zoom + 1);
    map->SetCentre(map->GetLatitude(), map->GetLongitude());
    map->invalidate();
    // The inner 360 by 260 is the widget less 20 pixels on each side, the room that the fit has to
    // respect.
    QVERIFY(!QRectF(20, 20, 360, 260).contains(bounds()));
}

void TestSlippyMapPathVis::creditNamesTheServer()
{
    View v;
    QCOMPARE(v.view.GetMap()->GetTileServer().CreditText(),
             QString("Map data CCBYSA 2009 OpenStreetMap.org contributors"));
    TileServerConfig config = TileServerConfig::Defaults();
    config.attributionDomain = "tiles.example.org";
    config.diskCache = false;
    config.baseUrl.clear();
    v.view.GetMap()->SetTileServer(config);
    QCOMPARE(v.view.GetMap()->GetTileServer().CreditText(),
             QString("Map data CCBYSA 2009 tiles.example.org contributors"));
    // The credit line is black text at the bottom of the grey tiles.
    const QImage image = v.Paint();
    // Light grey is 192, well above the limit of 100, so the background does not count; more than
    // 20 of the 8000 pixels in the bottom rows must be dark.
    int dark = 0;
    for (int y = 280; y < 300; ++y)
        for (int x = 0; x < 400; ++x)
            dark += qGray(image.pixel(x, y)) < 100;
    QVERIFY(dark > 20);
}

void TestSlippyMapPathVis::fitTileBounds_data()
{
    // An extent in tiles of zoom 0 spans 256 * 2^zoom times as many pixels;
    // a 400 x 300 area less a 20-pixel margin leaves 360 x 260.
    QTest::addColumn<QRectF>("bounds");
    QTest::addColumn<int>("zoom");
    QTest::addColumn<double>("latitude");
    QTest::addColumn<double>("longitude");
    // 1/1024 of the world is 256 pixels at zoom 10 and 512 at zoom 11. The centre x of 0.5 +
    // 1/2048 gives longitude 360 / 2048, which is 180 / 1024.
    QTest::newRow("width decides: 2^(z-2) <= 360") << QRectF(0.5, 0.5, 1.0 / 1024, 0) << 10 << 0.0 << 180.0 / 1024;
    QTest::newRow("height decides: 2^(z-1) <= 260")
        << QRectF(0.5, 0.5 - 1.0 / 1024, 1.0 / 4096, 1.0 / 512) << 9 << 0.0 << 360.0 / 8192;
    // 360 / 262144 times 256 times 1024 is exactly 360 pixels, so a width equal to the room still
    // fits.
    QTest::newRow("exactly the room") << QRectF(0.25, 0.5, 360.0 / 262144, 0) << 10 << 0.0
                                      << -90.0 + 360.0 * 180.0 / 262144;
    // A point fits at any zoom, so the maximum passed in, 19, decides.
    QTest::newRow("one point: the closest zoom") << QRectF(0.75, 0.5, 0, 0) << 19 << 0.0 << 90.0;
    // The 256 pixels of zoom 0 fit into 260; the 512 of zoom 1 do not.
    QTest::newRow("the whole world: zoom 0") << QRectF(0, 0, 1, 1) << 0 << 0.0 << 0.0;
}

void TestSlippyMapPathVis::fitTileBounds()
{
    QFETCH(QRectF, bounds);
    QFETCH(int, zoom);
    QFETCH(double, latitude);
    QFETCH(double, longitude);
    const TrackProjection::MapFit fit = TrackProjection::FitTileBounds(bounds, QSizeF(400, 300), 20.0, 19);
    QCOMPARE(fit.zoom, zoom);
    QVERIFY2(std::fabs(fit.latitude - latitude) < 1e-9, qPrintable(QString::number(fit.latitude, 'g', 17)));
    QVERIFY2(std::fabs(fit.longitude - longitude) < 1e-9, qPrintable(QString::number(fit.longitude, 'g', 17)));
}

void TestSlippyMapPathVis::tileBoundsSkipNonPositions()
{
    QList<LatLongPoint*> points;
    QRectF bounds(1, 2, 3, 4);
    // Without a position the call returns false and must leave the rectangle as it was.
    QVERIFY(!TrackProjection::TileBounds(points, &bounds));
    QCOMPARE(bounds, QRectF(1, 2, 3, 4));
    // 0 N 0 E is no position (Geodesy::IsFix): the rows between GPS fixes
    // of files written before hold it; a point on the equator is one.
    LatLongPoint a{0.0, 90.0}, b{qQNaN(), 0.0}, c{0.0, 0.0}, d{91.0, -170.0}, e{0.0, -90.0};
    // x is (longitude + 180) / 360, so 90 and -90 give 0.75 and 0.25, and the equator is y 0.5.
    // Were the point at 91 degrees north counted, its longitude of -170 would pull the left edge
    // to about 0.028.
    points << &a << &b << &c << &d << &e;
    QVERIFY(TrackProjection::TileBounds(points, &bounds));
    QVERIFY(std::fabs(bounds.left() - 0.25) < 1e-12 && std::fabs(bounds.right() - 0.75) < 1e-12);
    QVERIFY(std::fabs(bounds.top() - 0.5) < 1e-12 && std::fabs(bounds.bottom() - 0.5) < 1e-12);
}

void TestSlippyMapPathVis::clipSegment_data()
{
    QTest::addColumn<QPointF>("a");
    QTest::addColumn<QPointF>("b");
    QTest::addColumn<bool>("visible");
    QTest::addColumn<QPointF>("ca");
    QTest::addColumn<QPointF>("cb");
    QTest::newRow("inside") << QPointF(10, 10) << QPointF(20, 30) << true << QPointF(10, 10) << QPointF(20, 30);
    QTest::newRow("from far left") << QPointF(-1e12, 50) << QPointF(50, 50) << true << QPointF(0, 50)
                                   << QPointF(50, 50);
    QTest::newRow("through") << QPointF(-50, 50) << QPointF(150, 50) << true << QPointF(0, 50) << QPointF(100, 50);
    QTest::newRow("diagonal") << QPointF(-10, -10) << QPointF(50, 50) << true << QPointF(0, 0) << QPointF(50, 50);
    // The segment spans the full height but stays left of x 0, so its y range alone must not make
    // it visible.
    QTest::newRow("outside") << QPointF(-50, -50) << QPointF(-10, 150) << false << QPointF() << QPointF();
    // x does not change here, so there is no crossing to find by dividing by the x difference; the
    // position alone has to rule the segment out.
    QTest::newRow("parallel outside") << QPointF(-5, 10) << QPointF(-5, 90) << false << QPointF() << QPointF();
}

void TestSlippyMapPathVis::clipSegment()
{
    QFETCH(QPointF, a);
    QFETCH(QPointF, b);
    QFETCH(bool, visible);
    QFETCH(QPointF, ca);
    QFETCH(QPointF, cb);
    QPointF clippedA;
    QPointF clippedB;
    QCOMPARE(TrackProjection::ClipSegment(a, b, QRectF(0, 0, 100, 100), &clippedA, &clippedB), visible);
    // For a segment that misses the rectangle only the return value is laid down, not the two
    // output points.
    if (visible) {
        QVERIFY(std::fabs(clippedA.x() - ca.x()) < 1e-6 && std::fabs(clippedA.y() - ca.y()) < 1e-6);
        QVERIFY(std::fabs(clippedB.x() - cb.x()) < 1e-6 && std::fabs(clippedB.y() - cb.y()) < 1e-6);
    }
}

// The test class is declared in this source file, so its moc code is included below, after the
// class.
KELVORA_TEST_MAIN(TestSlippyMapPathVis)
#include "tst_slippymappathvis.moc"
