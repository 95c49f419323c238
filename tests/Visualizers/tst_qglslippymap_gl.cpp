#include "DataHandler/dataset.h"
#include "Visualizers/LocationPathVis/qglslippymapwidget.h"
#include "Visualizers/LocationPathVis/slippymap.h"
#include "Visualizers/LocationPathVis/slippymappathvis.h"
#include "Visualizers/LocationPathVis/slippymappathvisualisationwidget.h"
#include "localtileserver.h"
#include "testmain.h"
#include "testsupport.h"

#include <QPointer>
#include <QPushButton>

#include <QtTest>
#include <cstdlib>

namespace {

// Whether two colours agree up to the rounding of the framebuffer.
bool GLMapSameColour(QRgb a, QRgb b)
{
    return std::abs(qRed(a) - qRed(b)) <= 2 && std::abs(qGreen(a) - qGreen(b)) <= 2
           && std::abs(qBlue(a) - qBlue(b)) <= 2;
}

QString GLMapColourText(QRgb c)
{
    return QStringLiteral("(%1, %2, %3)").arg(qRed(c)).arg(qGreen(c)).arg(qBlue(c));
}

} // namespace

// The GL view of the tile map under a real GL context, fed by a local tile
// server.
class TestQGLSlippyMapGL : public QObject
{
    Q_OBJECT
private slots:
    void paintsTheTilesOfTheServer();
    void geoMapOpensItAtItsCentre();
};

void TestQGLSlippyMapGL::paintsTheTilesOfTheServer()
{
    LocalTileServer server;
    QVERIFY(server.Start());
    TileServerConfig config = TileServerConfig::Defaults();
    config.baseUrl = server.BaseUrl();
    config.userAgent = "Kelvora-test/1.0 (+tests)";
    config.diskCache = false;

    QGLSlippyMap view;
    SlippyMap* map = view.GetMap();
    map->SetTileServer(config);
    // Centre on the middle of tile (17361, 9531) at zoom 15: in a 400 by 300
    // area it covers x 72..327 and y 22..277.
    double latitude = 0.0;
    double longitude = 0.0;
    SlippyMap::latLongFromTile(17361.5, 9531.5, 15, latitude, longitude);
    map->SetZoom(15);
    QVERIFY(map->SetCentre(latitude, longitude));
    view.resize(400, 300);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    if (!view.HasGL())
        QSKIP("No compatibility-profile OpenGL context on this display");

    // The map follows the view's size and fetches the tiles it covers.
    QCOMPARE(map->GetWidth(), 400);
    QCOMPARE(map->GetHeight(), 300);
    QVERIFY(QTest::qWaitFor([&] { return server.paths.size() >= 9 && !map->IsFetching(); }, 10000));
    QVERIFY(server.paths.contains(QStringLiteral("/15/17361/9531.png")));

    // The uploaded picture holds the tiles where the map puts them.
    const QRgb centre = LocalTileServer::ColourOf(15, 17361, 9531).rgb();
    const QRgb west = LocalTileServer::ColourOf(15, 17360, 9531).rgb();
    const QRgb north = LocalTileServer::ColourOf(15, 17361, 9530).rgb();
    QTRY_VERIFY(!view.GetTexturePicture().isNull() && view.GetTexturePicture().pixel(200, 150) == centre);
    QCOMPARE(view.GetTexturePicture().size(), QSize(400, 300));
    QCOMPARE(view.GetTexturePicture().pixel(10, 150), west);
    QCOMPARE(view.GetTexturePicture().pixel(200, 10), north);

    // On screen the quad is turned 80 degrees: its 8 units of width shrink
    // to 8 cos 80 (about 56 of 400 pixels) around the centre column, and its
    // 4 units of height fill rows 30..150 (the map's top at the top). The
    // middle of the map is at row 90 of the centre column, the western tile
    // at column 177 (texture s = 0.1), the northern tile at row 34.
    QImage frame;
    QTRY_VERIFY((frame = view.grabFramebuffer(), GLMapSameColour(frame.pixel(200, 90), centre)));
    QVERIFY2(GLMapSameColour(frame.pixel(177, 90), west), qPrintable(GLMapColourText(frame.pixel(177, 90))));
    QVERIFY2(GLMapSameColour(frame.pixel(200, 34), north), qPrintable(GLMapColourText(frame.pixel(200, 34))));
    // Outside the quad and the guides the picture is the clear colour.
    QVERIFY2(GLMapSameColour(frame.pixel(20, 20), qRgb(0, 0, 0)), qPrintable(GLMapColourText(frame.pixel(20, 20))));
    QVERIFY2(GLMapSameColour(frame.pixel(350, 250), qRgb(0, 0, 0)), qPrintable(GLMapColourText(frame.pixel(350, 250))));
    // The white triangle lies below the quad (y -2 .. -0.5: rows 165..210).
    QVERIFY2(GLMapSameColour(frame.pixel(200, 190), qRgb(255, 255, 255)),
             qPrintable(GLMapColourText(frame.pixel(200, 190))));

    // A tile that arrives later is painted without another resize: panning
    // by a whole tile brings a new column in.
    const int before = server.paths.size();
    map->panBy(QPoint(256, 0));
    QVERIFY(QTest::qWaitFor([&] { return server.paths.size() > before && !map->IsFetching(); }, 10000));
    QTRY_VERIFY((frame = view.grabFramebuffer(), GLMapSameColour(frame.pixel(200, 90), west)));
}

void TestQGLSlippyMapGL::geoMapOpensItAtItsCentre()
{
    // The Behavior Geo-Map's "Tilted Map" shows the tiles around its own
    // map's centre; a second click raises the same view, and the view goes
    // with the Geo-Map.
    std::unique_ptr<DataSet> data(TestSupport::MakeDataSet({"heading", "speed"}, {{90, 1}, {90, 1}}));
    auto* geoMap = new SlippyMapPathVisualisationWidget(nullptr, data.get(), 0, 1);
    SlippyMap* source = geoMap->GetMapView()->GetMap();
    source->SetZoom(12);
    QVERIFY(source->SetCentre(51.62, -3.94));
    QVERIFY(!geoMap->GetTiltedMap());
    geoMap->GetTiltedMapButton()->click();
    QPointer<QGLSlippyMap> tilted = geoMap->GetTiltedMap();
    QVERIFY(tilted);
    QVERIFY(tilted->isVisible());
    QCOMPARE(tilted->windowTitle(), QString("Tilted Map"));
    QCOMPARE(tilted->GetMap()->GetZoom(), 12);
    QCOMPARE(tilted->GetMap()->GetLatitude(), source->GetLatitude());
    QCOMPARE(tilted->GetMap()->GetLongitude(), source->GetLongitude());
    source->SetZoom(14);
    geoMap->GetTiltedMapButton()->click();
    QCOMPARE(geoMap->GetTiltedMap(), tilted.data());
    QCOMPARE(tilted->GetMap()->GetZoom(), 14);
    // Closing the view lets the button make a new one.
    tilted->close();
    QTRY_VERIFY(!tilted);
    QVERIFY(!geoMap->GetTiltedMap());
    geoMap->GetTiltedMapButton()->click();
    tilted = geoMap->GetTiltedMap();
    QVERIFY(tilted);
    delete geoMap;
    QVERIFY(!tilted);
}

#include "tst_qglslippymap_gl.moc"
KELVORA_TEST_MAIN(TestQGLSlippyMapGL)
