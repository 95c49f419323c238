/*
 * Checks the map's tile arithmetic on its own and its fetching against a tile server run inside
 * the test. A test builds a configuration that points at that server, hands it to a map and calls
 * invalidate(), which works out the visible tile rectangle and starts a chain of single requests.
 * Replies arrive through the event loop, so the tests must wait before they look at cached tiles,
 * and the server's list of requested paths shows what was fetched and in which order. Most
 * expected numbers come from one view, 400 by 300 pixels at zoom 15.
 */
#include "Visualizers/LocationPathVis/slippymap.h"
#include "Visualizers/LocationPathVis/tileserverconfig.h"
#include "localtileserver.h"
#include "testmain.h"

#include <QDir>
#include <QNetworkAccessManager>
#include <QPainter>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>
#include <cmath>
#include <memory>

namespace {

const double kNan = std::nan("");

// The disk cache is on only when a directory is given. Otherwise tiles would not have to come from
// the server, and the request counts in these tests would mean nothing.
TileServerConfig LocalConfig(const LocalTileServer& server, const QString& cacheDir = QString())
{
    TileServerConfig config = TileServerConfig::Defaults();
    config.baseUrl = server.BaseUrl();
    config.userAgent = "Kelvora-test/1.0 (+tests)";
    config.diskCache = !cacheDir.isEmpty();
    config.cacheDirectory = cacheDir;
    return config;
}

// The default map: 400 by 300 pixels at zoom 15 around its default centre.
std::unique_ptr<SlippyMap> DefaultMap(const TileServerConfig& config)
{
    auto map = std::make_unique<SlippyMap>();
    map->SetTileServer(config);
    map->SetSize(400, 300);
    return map;
}

// Samples the centre of a 256-pixel tile. The tile must be cached, so callers wait for it first.
QRgb TilePixel(const SlippyMap& map, int x, int y)
{
    return map.GetCachedTile(QPoint(x, y)).toImage().pixel(128, 128);
}

// Needs both conditions: the last request is counted when it reaches the server, before the map
// has handled its reply. More requests than asked for also pass, so callers that need an exact
// number compare it afterwards. Returns false after 10 seconds.
bool WaitIdle(const SlippyMap& map, const LocalTileServer& server, int requests)
{
    return QTest::qWaitFor([&] { return server.paths.size() >= requests && !map.IsFetching(); }, 10000);
}

} // namespace

class TestSlippyMap : public QObject
{
    Q_OBJECT
private slots:
    void tileNumbers_data();
    void tileNumbers();
    void inverseGivesThePositionBack();
    void defaultAreaCoversTheCentre();
    void emptyAreaNeverFetches();
    void centreStaysFinite();
    void panMovesThePicture_data();
    void panMovesThePicture();
    void fetchesEveryTileOnceInOrder();
    void oneRequestInFlight();
    void failedTileIsEmpty_data();
    void failedTileIsEmpty();
    void purgeKeepsTwoTilesAround();
    void zoomChangeDoesNotReuseTiles();
    void noServerNoRequest();
    // Qt Test runs the slots in the order declared here, so this one runs before the disk cache
    // test and must leave the process-wide configuration as it found it.
    void creditNamesTheConfiguredServer();
    void diskCacheServesASecondMap();
};

void TestSlippyMap::tileNumbers_data()
{
    QTest::addColumn<double>("latitude");
    QTest::addColumn<double>("longitude");
    QTest::addColumn<int>("zoom");
    QTest::addColumn<double>("tx");
    QTest::addColumn<double>("ty");
    QTest::newRow("world at zoom 0") << 0.0 << 0.0 << 0 << 0.5 << 0.5;
    // At zoom z the world is 2^z tiles wide, so longitude 0 at zoom 1 gives (0 + 180) / 360 * 2 =
    // 1.
    QTest::newRow("origin at zoom 1") << 0.0 << 0.0 << 1 << 1.0 << 1.0;
    QTest::newRow("default centre") << 59.9138204 << 10.7387413 << 15 << 17361.464096995554 << 9531.483554513332;
    QTest::newRow("London zoom 10") << 51.5 << -0.12 << 10 << 511.65866666666665 << 340.5399505849551;
    QTest::newRow("north-east corner") << SlippyMap::kMaxLatitude << 180.0 << 2 << 4.0 << 0.0;
    QTest::newRow("south-west corner") << -SlippyMap::kMaxLatitude << -180.0 << 2 << 0.0 << 4.0;
    // Beyond the Mercator limit the latitude is clamped, never inf or NaN.
    QTest::newRow("north pole clamped") << 90.0 << 0.0 << 2 << 2.0 << 0.0;
    QTest::newRow("beyond the pole clamped") << 95.0 << 0.0 << 2 << 2.0 << 0.0;
    QTest::newRow("south pole clamped") << -90.0 << 0.0 << 2 << 2.0 << 4.0;
    // Zoom is kept to 0 .. 30.
    QTest::newRow("zoom above 30") << 0.0 << 0.0 << 45 << 536870912.0 << 536870912.0;
}

void TestSlippyMap::tileNumbers()
{
    QFETCH(double, latitude);
    QFETCH(double, longitude);
    QFETCH(int, zoom);
    QFETCH(double, tx);
    QFETCH(double, ty);
    const QPointF t = SlippyMap::tileFromLatLong(latitude, longitude, zoom);
    QVERIFY(std::isfinite(t.x()) && std::isfinite(t.y()));
    // The tolerance is relative above 1 and absolute below it: about 0.000017 of a tile near
    // 17361. An expected 0 therefore still has a margin of 1e-9.
    QVERIFY2(std::fabs(t.x() - tx) < 1e-9 * qMax(1.0, tx), qPrintable(QString::number(t.x(), 'g', 17)));
    QVERIFY2(std::fabs(t.y() - ty) < 1e-9 * qMax(1.0, ty), qPrintable(QString::number(t.y(), 'g', 17)));

    // Input that is not finite comes back as NaN and is not clamped, unlike a finite latitude
    // beyond the limit.
    const QPointF bad = SlippyMap::tileFromLatLong(kNan, longitude, zoom);
    QVERIFY(std::isnan(bad.x()) && std::isnan(bad.y()));
    QVERIFY(std::isnan(SlippyMap::tileFromLatLong(latitude, INFINITY, zoom).x()));
}

void TestSlippyMap::inverseGivesThePositionBack()
{
    // Both hemispheres, a longitude near the date line and a latitude just under the Mercator
    // limit. Each has to survive the round trip to 1e-9 degrees from zoom 0 to 30.
    const double positions[][2] = {{59.9138204, 10.7387413}, {-33.8688, 151.2093}, {0.0, -179.5}, {84.9, 0.001}};
    for (const auto& p : positions) {
        for (int zoom : {0, 5, 15, 30}) {
            const QPointF t = SlippyMap::tileFromLatLong(p[0], p[1], zoom);
            double latitude = 0;
            double longitude = 0;
            SlippyMap::latLongFromTile(t.x(), t.y(), zoom, latitude, longitude);
            QVERIFY(std::fabs(latitude - p[0]) < 1e-9);
            QVERIFY(std::fabs(longitude - p[1]) < 1e-9);
        }
    }
}

void TestSlippyMap::defaultAreaCoversTheCentre()
{
    SlippyMap map;
    QSignalSpy updated(&map, &SlippyMap::updated);
    map.invalidate();
    // The centre lies at tile (17361.46, 9531.48). Column 17362 begins at pixel 337 and row 9532
    // at 282, both inside 400 by 300, so three columns and three rows are needed.
    QCOMPARE(map.GetTileRect(), QRect(QPoint(17360, 9530), QPoint(17362, 9532)));
    // The offset is the pixel position of the rectangle's top left tile. The centre is 0.464 * 256
    // = 118.8 pixels into its tile, which puts that tile at 200 - 118.8, or 81, and the column
    // before it at 81 - 256 = -175.
    QCOMPARE(map.GetOffset(), QPoint(-175, -230));
    QCOMPARE(map.tilePixelRect(QPoint(17361, 9531)), QRect(81, 26, 256, 256));
    const QPointF centre = map.pixelFromLatLong(map.GetLatitude(), map.GetLongitude());
    // Tiles sit on whole pixels, so the centre may be off by a fraction of one.
    QVERIFY(std::fabs(centre.x() - 200) <= 1.0 && std::fabs(centre.y() - 150) <= 1.0);
    QCOMPARE(updated.count(), 1);
    QCOMPARE(updated.at(0).at(0).toRect(), QRect(0, 0, 400, 300));
}

void TestSlippyMap::emptyAreaNeverFetches()
{
    LocalTileServer server;
    QVERIFY(server.Start());
    for (QSize size : {QSize(0, 300), QSize(400, 0), QSize(-5, -5)}) {
        // The map first gets a usable size and then loses it, so the empty size has to override
        // the earlier one.
        auto map = DefaultMap(LocalConfig(server));
        map->SetSize(size.width(), size.height());
        QSignalSpy updated(map.get(), &SlippyMap::updated);
        map->invalidate();
        QVERIFY(map->GetTileRect().isNull());
        QVERIFY(!map->IsFetching());
        QCOMPARE(updated.count(), 0);
    }
    // Gives a stray request time to reach the server before the list is checked.
    QTest::qWait(50);
    QVERIFY(server.paths.isEmpty());
}

void TestSlippyMap::centreStaysFinite()
{
    SlippyMap map;
    // A refused centre changes neither coordinate: the valid 10.0 next to the bad value is dropped
    // as well.
    QVERIFY(!map.SetCentre(kNan, 10.0));
    QVERIFY(!map.SetCentre(10.0, INFINITY));
    QCOMPARE(map.GetLatitude(), 59.9138204);
    QCOMPARE(map.GetLongitude(), 10.7387413);
    QVERIFY(map.SetCentre(95.0, 10.0));
    QCOMPARE(map.GetLatitude(), SlippyMap::kMaxLatitude);
    map.SetZoom(-3);
    QCOMPARE(map.GetZoom(), 0);
    map.SetZoom(99);
    QCOMPARE(map.GetZoom(), SlippyMap::kMaxZoom);
    // At the pole and the highest zoom the rectangle is still a few tiles.
    map.invalidate();
    // 400 pixels touch at most three tiles of 256, so 4 leaves one to spare.
    QVERIFY(map.GetTileRect().width() <= 4 && map.GetTileRect().height() <= 4);
}

void TestSlippyMap::panMovesThePicture_data()
{
    QTest::addColumn<QPoint>("delta");
    QTest::addColumn<QRect>("tiles");
    QTest::addColumn<QPoint>("offset");
    const QRect start(QPoint(17360, 9530), QPoint(17362, 9532));
    QTest::newRow("right 20") << QPoint(20, 0) << start << QPoint(-155, -230);
    // Row 9532 would now begin at -210 + 512 = 302, below the 300-pixel area, so the rectangle
    // loses its last row.
    QTest::newRow("down 20") << QPoint(0, 20) << QRect(QPoint(17360, 9530), QPoint(17362, 9531)) << QPoint(-175, -210);
    QTest::newRow("left 20") << QPoint(-20, 0) << start << QPoint(-195, -230);
    QTest::newRow("up 20") << QPoint(0, -20) << start << QPoint(-175, -250);
    // A shift by a whole tile moves the rectangle and leaves the offset alone. The sign is
    // opposite: dragging the picture left shows columns further east.
    QTest::newRow("one tile left") << QPoint(-256, 0) << start.translated(1, 0) << QPoint(-175, -230);
    QTest::newRow("three tiles up") << QPoint(0, -768) << start.translated(0, 3) << QPoint(-175, -230);
}

void TestSlippyMap::panMovesThePicture()
{
    QFETCH(QPoint, delta);
    QFETCH(QRect, tiles);
    QFETCH(QPoint, offset);
    SlippyMap map;
    map.invalidate();
    const double longitude = map.GetLongitude();
    map.panBy(delta);
    QCOMPARE(map.GetTileRect(), tiles);
    QCOMPARE(map.GetOffset(), offset);
    // A positive x moves the centre west: the picture follows the pointer.
    if (delta.x() > 0)
        QVERIFY(map.GetLongitude() < longitude);
    if (delta.x() < 0)
        QVERIFY(map.GetLongitude() > longitude);
}

void TestSlippyMap::fetchesEveryTileOnceInOrder()
{
    LocalTileServer server;
    QVERIFY(server.Start());
    auto map = DefaultMap(LocalConfig(server));
    QSignalSpy updated(map.get(), &SlippyMap::updated);
    map->invalidate();
    QVERIFY(WaitIdle(*map, server, 16));
    // The wait above accepts 16 or more, so this pause lets a surplus request show up in the exact
    // count.
    QTest::qWait(50);

    // The 3 by 3 rectangle plus one column right and one row below, right
    // column first, each column from the top.
    QCOMPARE(server.paths.size(), 16);
    QCOMPARE(server.paths.mid(0, 5), QStringList({"/15/17363/9530.png", "/15/17363/9531.png", "/15/17363/9532.png",
                                                  "/15/17363/9533.png", "/15/17362/9530.png"}));
    QCOMPARE(server.paths.last(), QString("/15/17360/9533.png"));
    // A set drops duplicates, so 16 entries mean that no tile was asked for twice.
    QCOMPARE(QSet<QString>(server.paths.begin(), server.paths.end()).size(), 16);
    for (const QByteArray& agent : server.userAgents)
        QCOMPARE(agent, QByteArray("Kelvora-test/1.0 (+tests)"));

    QCOMPARE(map->GetCachedTileCount(), 16);
    QCOMPARE(TilePixel(*map, 17361, 9531), LocalTileServer::ColourOf(15, 17361, 9531).rgb());
    // One repaint of the whole area, then one per tile, of that tile.
    QCOMPARE(updated.count(), 17);
    // Entry 0 is the repaint of the whole area, so entry 1 belongs to the first tile fetched.
    QCOMPARE(updated.at(1).at(0).toRect(), map->tilePixelRect(QPoint(17363, 9530)));

    QImage picture(400, 300, QImage::Format_RGB32);
    // Black differs from the tile colours expected below, so an unpainted pixel would fail the
    // comparison.
    picture.fill(Qt::black);
    QPainter painter(&picture);
    map->drawTiles(&painter, picture.rect());
    painter.end();
    // The middle tile covers x 81 to 336 and y 26 to 281. The three samples lie inside it, above
    // and left of it, and below and right of it.
    QCOMPARE(picture.pixel(200, 150), LocalTileServer::ColourOf(15, 17361, 9531).rgb());
    QCOMPARE(picture.pixel(10, 10), LocalTileServer::ColourOf(15, 17360, 9530).rgb());
    QCOMPARE(picture.pixel(399, 299), LocalTileServer::ColourOf(15, 17362, 9532).rgb());
}

void TestSlippyMap::oneRequestInFlight()
{
    LocalTileServer server;
    QVERIFY(server.Start());
    // Replies are held back, so the first request stays open while the map is disturbed.
    server.mode = LocalTileServer::Mode::Hold;
    auto map = DefaultMap(LocalConfig(server));
    map->invalidate();
    QTRY_COMPARE(server.HeldCount(), 1);
    // The pans add up to 15 pixels each way. Row 9532 then begins at -215 + 512 = 297, still
    // visible, so the rectangle does not change and the same tiles stay wanted.
    for (int i = 0; i < 3; ++i) {
        map->invalidate();
        map->panBy(QPoint(5, 5));
    }
    QTest::qWait(100);
    QCOMPARE(server.paths.size(), 1);
    QVERIFY(map->IsFetching());
    QCOMPARE(map->GetPendingRequest().path(), QString("/15/17363/9530.png"));

    // One reply lets exactly one further request out. The server is still in hold mode, so the
    // chain stops there with one tile cached.
    server.ReleaseHeld();
    QTRY_COMPARE(server.paths.size(), 2);
    QTest::qWait(50);
    QCOMPARE(server.paths.size(), 2);
    QCOMPARE(map->GetCachedTileCount(), 1);
}

void TestSlippyMap::failedTileIsEmpty_data()
{
    QTest::addColumn<int>("mode");
    QTest::newRow("404") << int(LocalTileServer::Mode::NotFound);
    QTest::newRow("not an image") << int(LocalTileServer::Mode::NotImage);
    QTest::newRow("JPEG is not decoded") << int(LocalTileServer::Mode::Jpeg);
    QTest::newRow("announced 2 MiB") << int(LocalTileServer::Mode::OversizedAnnounced);
    QTest::newRow("unannounced 2 MiB") << int(LocalTileServer::Mode::OversizedUnannounced);
}

void TestSlippyMap::failedTileIsEmpty()
{
    QFETCH(int, mode);
    LocalTileServer server;
    QVERIFY(server.Start());
    // Only this path misbehaves. It is second in the fetch order, so 14 more tiles have to follow
    // the failure.
    server.pathModes.insert("/15/17363/9531.png", LocalTileServer::Mode(mode));
    auto map = DefaultMap(LocalConfig(server));
    map->invalidate();
    QVERIFY(WaitIdle(*map, server, 16));

    // A failed tile is stored as a plain light grey tile of full size. Being cached, it is not
    // requested again, which the count of 1 at the end confirms.
    QVERIFY(map->IsCached(QPoint(17363, 9531)));
    QCOMPARE(TilePixel(*map, 17363, 9531), QColor(Qt::lightGray).rgb());
    QCOMPARE(map->GetCachedTile(QPoint(17363, 9531)).size(), QSize(256, 256));
    // The chain goes on: every other tile arrived.
    QCOMPARE(map->GetCachedTileCount(), 16);
    QCOMPARE(TilePixel(*map, 17363, 9532), LocalTileServer::ColourOf(15, 17363, 9532).rgb());
    QCOMPARE(server.paths.count("/15/17363/9531.png"), 1);
}

void TestSlippyMap::purgeKeepsTwoTilesAround()
{
    LocalTileServer server;
    QVERIFY(server.Start());
    auto map = DefaultMap(LocalConfig(server));
    map->invalidate();
    QVERIFY(WaitIdle(*map, server, 16));
    QVERIFY(map->IsCached(QPoint(17360, 9530)));

    // Three tiles east: the new rectangle starts at column 17363.
    map->panBy(QPoint(-768, 0));
    QCOMPARE(map->GetTileRect().left(), 17363);
    // Before a reply nothing is purged.
    QVERIFY(map->IsCached(QPoint(17360, 9530)));
    // Purging goes with the handling of a reply, so the test waits for a new request and then for
    // the old column to vanish.
    QTRY_VERIFY(server.paths.size() >= 17);
    QTRY_VERIFY(!map->IsCached(QPoint(17360, 9530)));
    for (int y = 9530; y <= 9533; ++y) {
        QVERIFY(!map->IsCached(QPoint(17360, y))); // three columns outside
        QVERIFY(map->IsCached(QPoint(17361, y)));  // exactly two outside
    }
    // Columns 17364 to 17366, the last being the extra one on the right, times four rows make 12
    // new tiles.
    QVERIFY(WaitIdle(*map, server, 16 + 12));
    QTest::qWait(50);
    QCOMPARE(server.paths.size(), 28); // only the new columns 17364 .. 17366
}

void TestSlippyMap::zoomChangeDoesNotReuseTiles()
{
    LocalTileServer server;
    QVERIFY(server.Start());
    auto map = DefaultMap(LocalConfig(server));
    // At zoom 0 the world is a single 256-pixel tile, so this size and centre show exactly that
    // tile. With the extra column and row, 2 * 2 = 4 requests follow.
    map->SetSize(256, 256);
    map->SetZoom(0);
    map->SetCentre(0.0, 0.0);
    map->invalidate();
    QCOMPARE(map->GetTileRect(), QRect(0, 0, 1, 1));
    QVERIFY(WaitIdle(*map, server, 4));
    QCOMPARE(server.paths.mid(0, 4), QStringList({"/0/1/0.png", "/0/1/1.png", "/0/0/0.png", "/0/0/1.png"}));
    QCOMPARE(TilePixel(*map, 0, 0), LocalTileServer::ColourOf(0, 0, 0).rgb());

    // The world tile is not tile (0, 0) of zoom 1.
    map->SetZoom(1);
    map->invalidate();
    // Tile numbers repeat from zoom to zoom, so a tile kept across the change would show the wrong
    // picture.
    QVERIFY(!map->IsCached(QPoint(0, 0)));
    QVERIFY(WaitIdle(*map, server, 4 + 9));
    QCOMPARE(TilePixel(*map, 0, 0), LocalTileServer::ColourOf(1, 0, 0).rgb());
    QVERIFY(server.paths.contains("/1/0/0.png"));
}

void TestSlippyMap::noServerNoRequest()
{
    LocalTileServer server;
    QVERIFY(server.Start());
    TileServerConfig config = LocalConfig(server);
    for (const QString& base : {QString(), QString("ftp://127.0.0.1/tiles"), QString("file:///tmp/tiles"),
                                QString("http://"), QString("not a url")}) {
        // Each of these addresses must be refused with a reason: empty, a scheme other than HTTP,
        // no host, or no URL at all.
        config.baseUrl = base;
        QString why;
        QVERIFY2(config.UsableBaseUrl(&why).isEmpty(), qPrintable(base));
        QVERIFY(!why.isEmpty());
        auto map = DefaultMap(config);
        map->invalidate();
        QVERIFY(!map->IsFetching());
        QImage picture(400, 300, QImage::Format_RGB32);
        picture.fill(Qt::black);
        QPainter painter(&picture);
        map->drawTiles(&painter, picture.rect());
        painter.end();
        // Without a server, drawing still covers the area, in the same light grey as a failed
        // tile.
        QCOMPARE(picture.pixel(200, 150), QColor(Qt::lightGray).rgb());
    }
    QTest::qWait(50);
    QVERIFY(server.paths.isEmpty());

    // A path prefix is kept, a trailing slash is not doubled.
    config.baseUrl = server.BaseUrl() + "/osm/";
    auto map = DefaultMap(config);
    map->invalidate();
    QTRY_VERIFY(!server.paths.isEmpty());
    QCOMPARE(server.paths.first(), QString("/osm/15/17363/9530.png"));
}

void TestSlippyMap::diskCacheServesASecondMap()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    LocalTileServer server;
    QVERIFY(server.Start());
    {
        // The first map fills the directory and is destroyed at the end of this scope, before a
        // second map uses the same directory.
        auto map = DefaultMap(LocalConfig(server, dir.path() + "/tiles"));
        map->invalidate();
        QVERIFY(WaitIdle(*map, server, 16));
        QTest::qWait(50);
    }
    QCOMPARE(server.paths.size(), 16);
    QVERIFY(!QDir(dir.path() + "/tiles").entryList(QDir::Dirs | QDir::NoDotAndDotDot).isEmpty());

    auto again = DefaultMap(LocalConfig(server, dir.path() + "/tiles"));
    again->invalidate();
    // The wait is on cached tiles, because the server's count already stands at 16 and must not
    // move.
    QTRY_COMPARE_WITH_TIMEOUT(again->GetCachedTileCount(), 16, 10000);
    QCOMPARE(server.paths.size(), 16); // all from the disk cache
    QCOMPARE(TilePixel(*again, 17361, 9531), LocalTileServer::ColourOf(15, 17361, 9531).rgb());
}

KELVORA_TEST_MAIN(TestSlippyMap)
// The credit line names the server the settings configure: its own
// "AttributionDomain", else its host, and the default provider only for the
// default server.
void TestSlippyMap::creditNamesTheConfiguredServer()
{
    QTemporaryDir dir;
    // Sends the user's INI settings to the temporary directory, so the test neither reads nor
    // changes real ones. It has to come before any QSettings object is made here.
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, dir.path());
    // Taken before the override is cleared, to be put back below.
    const TileServerConfig offline = TileServerConfig::FromSettings();
    TileServerConfig::ClearProcessOverride();
    // A null string leaves its key out, which is how the fallbacks are reached.
    auto credit = [](const QString& server, const QString& domain) {
        QSettings settings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Kelvora"),
                           QStringLiteral("Kelvora"));
        // Removes the whole group, so nothing from the previous call carries over.
        settings.remove(QStringLiteral("Map"));
        if (!server.isNull())
            settings.setValue(QStringLiteral("Map/TileServer"), server);
        if (!domain.isNull())
            settings.setValue(QStringLiteral("Map/AttributionDomain"), domain);
        settings.sync();
        return TileServerConfig::FromSettings().CreditText();
    };
    // With no domain set, the host alone is credited: the port 9 and the path are left out.
    const QString host = credit(QStringLiteral("http://127.0.0.1:9/tiles"), QString());
    const QString named = credit(QStringLiteral("http://127.0.0.1:9/tiles"), QStringLiteral("example.org"));
    const QString standard = credit(QString(), QString());
    // Restored before the first comparison, because a failing QCOMPARE returns at once and would
    // leave later tests without the override.
    TileServerConfig::SetProcessOverride(offline);
    QCOMPARE(host, QString("Map data CCBYSA 2009 127.0.0.1 contributors"));
    QCOMPARE(named, QString("Map data CCBYSA 2009 example.org contributors"));
    QCOMPARE(standard, QString("Map data CCBYSA 2009 OpenStreetMap.org contributors"));
}

#include "tst_slippymap.moc"
