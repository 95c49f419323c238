#include "Common/Widgets/windowfit.h"
#include "DataHandler/dataset.h"
#include "DataHandler/trackpath.h"
#include "Visualizers/LocationPathVis/Widgets/qglslippymapwidget.h"
#include "Visualizers/LocationPathVis/slippymap.h"
#include "Visualizers/LocationPathVis/Widgets/slippymappathvis.h"
#include "Visualizers/LocationPathVis/Widgets/slippymappathvisualisationwidget.h"
#include "Visualizers/LocationPathVis/tileserverconfig.h"
#include "localtileserver.h"
#include "testmain.h"
#include "testsupport.h"

#include <QDoubleSpinBox>
#include <QLineEdit>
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
    void tiltedMapShowsTheTrack();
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

    // On screen the quad is tipped back 35 degrees: its far (northern) edge
    // near row 73 spans columns 74..326, its near edge near row 271 columns
    // 3..397; its middle, the map's centre, falls on the view's middle.
    // Column 80 of the middle row shows texture column 44 (the western
    // tile), row 76 of the middle column texture row 8 (the northern tile).
    QImage frame;
    QTRY_VERIFY((frame = view.grabFramebuffer(), GLMapSameColour(frame.pixel(200, 150), centre)));
    QVERIFY2(GLMapSameColour(frame.pixel(80, 150), west), qPrintable(GLMapColourText(frame.pixel(80, 150))));
    QVERIFY2(GLMapSameColour(frame.pixel(200, 76), north), qPrintable(GLMapColourText(frame.pixel(200, 76))));
    // Above the far edge and beside it the picture is the clear colour.
    QVERIFY2(GLMapSameColour(frame.pixel(200, 40), qRgb(0, 0, 0)), qPrintable(GLMapColourText(frame.pixel(200, 40))));
    QVERIFY2(GLMapSameColour(frame.pixel(40, 80), qRgb(0, 0, 0)), qPrintable(GLMapColourText(frame.pixel(40, 80))));
    // The map fills about half the view.
    int lit = 0;
    for (int y = 0; y < frame.height(); y += 4)
        for (int x = 0; x < frame.width(); x += 4)
            lit += GLMapSameColour(frame.pixel(x, y), qRgb(0, 0, 0)) ? 0 : 1;
    QVERIFY2(lit * 16 * 5 > frame.width() * frame.height() * 2, qPrintable(QString::number(lit)));

    // A tile that arrives later is painted without another resize: panning
    // by a whole tile brings a new column in.
    const int before = server.paths.size();
    map->panBy(QPoint(256, 0));
    QVERIFY(QTest::qWaitFor([&] { return server.paths.size() > before && !map->IsFetching(); }, 10000));
    QTRY_VERIFY((frame = view.grabFramebuffer(), GLMapSameColour(frame.pixel(200, 150), west)));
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
    // On a 1100 x 800 screen (placed away from the origin, where an
    // unplaced window would land) the view opens whole on it.
    const QRect screen(2000, 1000, 1100, 800);
    WindowFit::SetFreeArea(screen);
    geoMap->GetTiltedMapButton()->click();
    WindowFit::SetFreeArea(QRect());
    QPointer<QGLSlippyMap> tilted = geoMap->GetTiltedMap();
    QVERIFY(tilted);
    QVERIFY(tilted->isVisible());
    QVERIFY2(screen.contains(tilted->frameGeometry()),
             qPrintable(QStringLiteral("%1, %2, %3 x %4")
                            .arg(tilted->frameGeometry().x())
                            .arg(tilted->frameGeometry().y())
                            .arg(tilted->frameGeometry().width())
                            .arg(tilted->frameGeometry().height())));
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

// After "Compute" the tilted view carries the track: fitted whole into its
// own area, drawn over the tiles and seen on screen.
void TestQGLSlippyMapGL::tiltedMapShowsTheTrack()
{
    TileServerConfig config = TileServerConfig::Defaults();
    config.baseUrl.clear();
    config.diskCache = false;
    TileServerConfig::SetProcessOverride(config);
    std::vector<double> heading(600, 45.0), speed(600, 2.0);
    std::unique_ptr<DataSet> data(TestSupport::MakeColumnDataSet({"heading", "speed"}, {heading, speed}));
    SlippyMapPathVisualisationWidget geoMap(nullptr, data.get(), 0, 1);
    geoMap.show();
    QVERIFY(QTest::qWaitForWindowExposed(&geoMap));
    geoMap.GetSpeedCoefficientField()->setValue(1.0);
    geoMap.GetStartLatitudeField()->setText("51.62");
    geoMap.GetStartLongitudeField()->setText("-3.94");
    QTest::mouseClick(geoMap.GetComputeButton(), Qt::LeftButton);
    QVERIFY(geoMap.GetTrack());
    geoMap.GetTiltedMapButton()->click();
    QGLSlippyMap* tilted = geoMap.GetTiltedMap();
    QVERIFY(tilted);
    QVERIFY(QTest::qWaitForWindowExposed(tilted));
    QCOMPARE(tilted->GetPath(), geoMap.GetTrack());
    SlippyMap* map = tilted->GetMap();
    for (const LatLongPoint* p : *geoMap.GetTrack()->GetPoints()) {
        const QPointF at = map->pixelFromLatLong(p->latitude, p->longitude);
        QVERIFY2(QRectF(0, 0, tilted->width(), tilted->height()).contains(at),
                 qPrintable(QStringLiteral("%1, %2").arg(at.x()).arg(at.y())));
    }
    if (!tilted->HasGL())
        QSKIP("No compatibility-profile OpenGL context on this display");
    auto red = [](QRgb p) { return qRed(p) > 200 && qGreen(p) < 90 && qBlue(p) < 90; };
    QTRY_VERIFY(!tilted->GetTexturePicture().isNull());
    int inPicture = 0;
    const QImage picture = tilted->GetTexturePicture();
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            inPicture += red(picture.pixel(x, y)) ? 1 : 0;
    QVERIFY2(inPicture > 100, qPrintable(QString::number(inPicture)));
    const QImage frame = tilted->grabFramebuffer();
    if (qEnvironmentVariableIsSet("KELVORA_SCREENSHOTS"))
        frame.save(qEnvironmentVariable("KELVORA_SCREENSHOTS") + "/tilted-map.png");
    int onScreen = 0;
    for (int y = 0; y < frame.height(); ++y)
        for (int x = 0; x < frame.width(); ++x)
            onScreen += red(frame.pixel(x, y)) ? 1 : 0;
    QVERIFY2(onScreen > 50, qPrintable(QString::number(onScreen)));
    TileServerConfig::ClearProcessOverride();
}

#include "tst_qglslippymap_gl.moc"
KELVORA_TEST_MAIN(TestQGLSlippyMapGL)
