#include "Common/Widgets/columnwatch.h"
#include "Common/Widgets/errorreporter.h"
#include "Common/Widgets/modalseam.h"
#include "CutHandler/cutcollection.h"
#include "CutHandler/cutsegment.h"
#include "DataHandler/dataset.h"
#include "DataHandler/trackpath.h"
#include "DeadReckoningWizard/drtrackbuilder.h"
#include "GUI/mainwindow.h"
#include "Visualizers/GLVis/playback.h"
#include "Visualizers/LocationPathVis/slippymap.h"
#include "Visualizers/Pathferret/Widgets/deadreckoningglwidget.h"
#include "Visualizers/Pathferret/Widgets/deadreckoningwindow.h"
#include "Visualizers/RotationVis/Widgets/rotationvisgl.h"
#include "Visualizers/RotationVis/Widgets/rotationviswindow.h"
#include "Visualizers/SpaceTimeCube/Widgets/spacetimecubewidget.h"
#include "Visualizers/SpaceTimeCube/Widgets/trackpathspacetimecubegl.h"
#include "localtileserver.h"
#include "testmain.h"
#include "testsupport.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QPointer>
#include <QProgressDialog>
#include <QPushButton>
#include <QSpinBox>
#include <QStatusBar>
#include <QTimer>
#include <QtTest>
#include <functional>
#include <limits>

namespace {

bool DRGLShown(QWidget* widget)
{
    widget->show();
    return QTest::qWaitForWindowExposed(widget);
}

int DRGLCount(const QImage& image, const QRect& area, const std::function<bool(QRgb)>& test)
{
    int count = 0;
    const QRect r = area.intersected(image.rect());
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            count += test(image.pixel(x, y)) ? 1 : 0;
    return count;
}

// Red, also where line smoothing blends it with the white ground.
bool DRGLRed(QRgb p)
{
    return qRed(p) > 150 && qRed(p) - qGreen(p) > 40 && qRed(p) - qBlue(p) > 40;
}

// The few columns about the middle of a picture.
QRect DRGLMiddle(const QImage& image)
{
    return QRect(image.width() / 2 - 3, 0, 7, image.height());
}

bool DRGLDark(QRgb p)
{
    return qRed(p) < 80 && qGreen(p) < 80 && qBlue(p) < 80;
}

// The dominant channel of the middle of a picture: 0 red, 1 green, 2 blue,
// -1 for white.
int DRGLCentreChannel(const QImage& image)
{
    const QRgb p = image.pixel(image.width() / 2, image.height() / 2);
    if (qRed(p) > 240 && qGreen(p) > 240 && qBlue(p) > 240)
        return -1;
    if (qRed(p) > qGreen(p) && qRed(p) > qBlue(p))
        return 0;
    return qGreen(p) > qBlue(p) ? 1 : 2;
}

std::unique_ptr<DataSet> DRGLData(const std::vector<double>& a, const std::vector<double>& b)
{
    return TestSupport::MakeColumnDataSet({"heading", "speed"}, {a, b});
}

// Watches for a progress dialog while the GUI thread works: the dialog's
// updates run the event loop, so a timer started before the work fires
// during it. Optionally presses Cancel.
struct DRGLProgressWatch
{
    QStringList seen; // "<title>|<label>" of each visible dialog found
    bool cancel = false;
    QObject context; // stops a pending look when the watch goes

    void Arm()
    {
        QTimer::singleShot(0, &context, [this]() { Look(); });
    }
    void Look()
    {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            auto* dialog = qobject_cast<QProgressDialog*>(widget);
            if (!dialog || !dialog->isVisible())
                continue;
            seen << dialog->windowTitle() + "|" + dialog->labelText();
            if (cancel)
                dialog->cancel();
            return;
        }
        Arm(); // not shown yet: look again at the next update
    }
};

} // namespace

// The dead-reckoning track view, the rotation view and the space-time cube
// under a real GL context (Xvfb and Mesa's software GL).
class TestDRViewsGL : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void pathFerretFitsAndReplaysTheTrack();
    void pathFerretTakesADroppedSegment();
    void rotationViewTurnsTheCube();
    void spaceTimeCubeDrawsTheTrackOverTheMap();
    void spaceTimeCubeWithoutTimeLabels();
    void spaceTimeCubeStartsWhereTheWizardsRunStarted();
    void earlierRunFilesDrawAsTheyAreWrittenNow_data();
    void earlierRunFilesDrawAsTheyAreWrittenNow();
    void spaceTimeCubeCamera();
    void largeTracksShowProgress();
    void windowsOpenFromTheMenu_data();
    void windowsOpenFromTheMenu();
    void windowsFollowTheirColumns_data();
    void windowsFollowTheirColumns();
};

void TestDRViewsGL::init()
{
    ModalSeam::SetTestMode(true);
    ModalSeam::ClearAnswers();
    ModalSeam::ClearAsked();
    ErrorReporter::Clear();
}

void TestDRViewsGL::pathFerretFitsAndReplaysTheTrack()
{
    // Straight north: no x extent, drawn up the middle over the height less
    // the margins.
    auto data = DRGLData(std::vector<double>(400, 0.0), std::vector<double>(400, 1.0));
    DeadReckoningWindow window(nullptr, data.get(), 0, 1);
    QCOMPARE(window.windowTitle(), QString("Path Ferret"));
    window.resize(500, 400);
    QVERIFY(DRGLShown(&window));
    DeadReckoningGLWidget* view = window.GetGLWidget();
    if (!view->HasGL())
        QSKIP("No compatibility-profile OpenGL context on this display");
    QImage picture = view->grabFramebuffer();
    if (qEnvironmentVariableIsSet("KELVORA_SCREENSHOTS")) // to look at by hand
        window.grab().save(qEnvironmentVariable("KELVORA_SCREENSHOTS") + "/path-ferret.png");
    const int h = picture.height();
    const int w = picture.width();
    QVERIFY(DRGLCount(picture, DRGLMiddle(picture), DRGLRed) > h / 2);
    QCOMPARE(DRGLCount(picture, QRect(0, 0, w / 2 - 4, h), DRGLRed), 0);
    QCOMPARE(DRGLCount(picture, QRect(w / 2 + 4, 0, w, h), DRGLRed), 0);
    const int m = DeadReckoningGLWidget::kMargin - 2;
    QCOMPARE(DRGLCount(picture, QRect(0, 0, w, m), DRGLRed) + DRGLCount(picture, QRect(0, h - m, w, m), DRGLRed), 0);
    const int full = view->GetDrawnPointCount();
    QVERIFY(full >= 2 && full <= h + 2);

    // Resizing refits the whole track to the new height.
    window.resize(500, 250);
    QTRY_VERIFY(view->grabFramebuffer().height() < h);
    picture = view->grabFramebuffer();
    QVERIFY(DRGLCount(picture, DRGLMiddle(picture), DRGLRed) > picture.height() / 2);

    // Replay: paused at row 100 the line reaches a quarter of the height.
    window.GetPlayBack()->Play(100, 400);
    window.GetPlayBack()->Pause();
    picture = view->grabFramebuffer();
    const int redRows = DRGLCount(picture, DRGLMiddle(picture), DRGLRed);
    QVERIFY2(redRows < picture.height() / 2, qPrintable(QString::number(redRows)));
    QVERIFY(redRows > 0);
    // Stop shows the whole track again.
    window.GetButton("Stop")->click();
    picture = view->grabFramebuffer();
    QVERIFY(DRGLCount(picture, DRGLMiddle(picture), DRGLRed) > picture.height() / 2);
    // Play runs the cursor over the range.
    window.GetButton("Play")->click();
    QVERIFY(window.GetPlayBack()->IsPlaying());
    window.GetButton("Pause")->click();
    QVERIFY(window.GetPlayBack()->IsPaused());
}

void TestDRViewsGL::pathFerretTakesADroppedSegment()
{
    auto data = DRGLData(std::vector<double>(400, 90.0), std::vector<double>(400, 1.0));
    CutCollection cuts;
    cuts.InsertCut(0, 400, CutSegment::UNLABELED);
    cuts.InsertCut(300, CutSegment::UNLABELED);
    QCOMPARE(cuts.GetSegmentCount(), 2);
    DeadReckoningWindow window(&cuts, data.get(), 0, 1);
    window.resize(420, 300);
    QVERIFY(DRGLShown(&window));
    DeadReckoningGLWidget* view = window.GetGLWidget();
    if (!view->HasGL())
        QSKIP("No compatibility-profile OpenGL context on this display");
    QVERIFY(!view->DropSegment("7"));
    QVERIFY(!view->DropSegment("x"));
    QVERIFY(!view->DropSegment("-1"));
    QVERIFY(view->DropSegment("1"));
    int from = 0, to = 0;
    view->GetRange(&from, &to);
    QCOMPARE(from, cuts.GetSegment(1)->GetStart());
    QCOMPARE(to, cuts.GetSegment(1)->GetEnd());
    // Only the last quarter of the eastward line is drawn.
    const QImage picture = view->grabFramebuffer();
    const int w = picture.width();
    QCOMPARE(DRGLCount(picture, QRect(0, 0, w / 2, picture.height()), DRGLRed), 0);
    QVERIFY(DRGLCount(picture, QRect(w * 3 / 4 + 5, 0, w, picture.height()), DRGLRed) > 10);
}

void TestDRViewsGL::rotationViewTurnsTheCube()
{
    // Row 0 level, row 1 pitched by 90 degrees.
    auto data = TestSupport::MakeColumnDataSet({"pitch", "roll"}, {{0.0, 90.0}, {0.0, 0.0}});
    RotationVisWindow window(nullptr, data.get(), 0, 1);
    QCOMPARE(window.windowTitle(), QString("Rotation Vis"));
    window.resize(400, 400);
    QVERIFY(DRGLShown(&window));
    RotationVisGL* view = window.GetGLWidget();
    if (!view->HasGL())
        QSKIP("No compatibility-profile OpenGL context on this display");
    // Before Play nothing is drawn.
    QCOMPARE(DRGLCentreChannel(view->grabFramebuffer()), -1);
    QCOMPARE(view->GetShownRow(), qint64(-1));

    window.GetButton("Play")->click();
    window.GetButton("Pause")->click();
    QCOMPARE(DRGLCentreChannel(view->grabFramebuffer()), 0); // the red front
    QCOMPARE(view->GetShownRow(), qint64(0));

    window.GetButton("Stop")->click();
    window.GetPlayBack()->Play(1, 2);
    window.GetPlayBack()->Pause();
    QCOMPARE(DRGLCentreChannel(view->grabFramebuffer()), 2); // the blue top
    QCOMPARE(view->GetShownRow(), qint64(1));

    // A cursor beyond the rows draws nothing.
    window.GetButton("Stop")->click();
    window.GetPlayBack()->Play(5, 9);
    window.GetPlayBack()->Pause();
    QCOMPARE(DRGLCentreChannel(view->grabFramebuffer()), -1);
    QCOMPARE(view->GetShownRow(), qint64(-1));
    window.GetButton("Stop")->click();
    QCOMPARE(DRGLCentreChannel(view->grabFramebuffer()), -1);
}

void TestDRViewsGL::spaceTimeCubeDrawsTheTrackOverTheMap()
{
    LocalTileServer server;
    QVERIFY(server.Start());
    TileServerConfig config = TileServerConfig::Defaults();
    config.baseUrl = server.BaseUrl();
    config.diskCache = false;

    // A loop of 2000 rows around the start.
    std::vector<double> heading(2000), speed(2000, 0.5);
    for (int i = 0; i < 2000; ++i)
        heading[size_t(i)] = i * 0.18;
    auto data = DRGLData(heading, speed);
    SpaceTimeCubeWidget window(nullptr, data.get(), 0, 1);
    QCOMPARE(window.windowTitle(), QString("Space Time Cube"));
    TrackPathSpaceTimeCubeGL* cube = window.GetCubeView();
    QCOMPARE(cube->windowTitle(), QString("Space Time Cube - View"));
    cube->GetMap()->SetTileServer(config);
    QVERIFY(DRGLShown(&window));
    QVERIFY(QTest::qWaitForWindowExposed(cube));
    QVERIFY(cube->width() >= 600 && cube->height() >= 600);
    if (!cube->HasGL())
        QSKIP("No compatibility-profile OpenGL context on this display");

    window.GetStartLatitudeField()->setText("51.5");
    window.GetStartLongitudeField()->setText("-0.1");
    window.GetSpeedCoefficientField()->setValue(1.0);
    window.GetButton("Compute")->click();
    QVERIFY(ErrorReporter::Shown().isEmpty());
    TrackPath* track = window.GetTrack();
    QVERIFY(track);
    QCOMPARE(track->GetPointCount(), 2002);
    QCOMPARE(track->GetTimeLabels()->size(), 2000);
    QCOMPARE(cube->GetPath(), track);
    QCOMPARE(cube->GetMap()->GetLatitude(), 51.5);

    // Point 0 on the floor, the last just below the top.
    QCOMPARE(cube->GetCubePoints().front().y(), -1.0f);
    QCOMPARE(cube->GetCubePoints().back().y(), float(1.0 - 2.0 / 2002));

    // The tiles arrive in the background and become the floor.
    QVERIFY(QTest::qWaitFor([&] { return server.paths.size() >= 2 && !cube->GetMap()->IsFetching(); }, 10000));
    const int zoom = cube->GetZoom();
    const QPoint tile(int(SlippyMap::tileFromLatLong(51.5, -0.1, zoom).x()),
                      int(SlippyMap::tileFromLatLong(51.5, -0.1, zoom).y()));
    const QRgb tileColour = LocalTileServer::ColourOf(zoom, tile.x(), tile.y()).rgb();
    QTRY_VERIFY(cube->GetTextureLoads() > 0);
    // Looked at from above the front edge, the floor shows.
    for (int i = 0; i < 15; ++i)
        QTest::keyClick(cube, Qt::Key_Up);
    const QImage picture = cube->grabFramebuffer();
    const auto nearTile = [tileColour](QRgb p) {
        return std::abs(qRed(p) - qRed(tileColour)) < 8 && std::abs(qGreen(p) - qGreen(tileColour)) < 8
               && std::abs(qBlue(p) - qBlue(tileColour)) < 8;
    };
    QVERIFY2(DRGLCount(picture, picture.rect(), nearTile) > 500, "the floor shows the tile under the start");
    // The track, drop lines, outlines and labels are black.
    QVERIFY(DRGLCount(picture, picture.rect(), DRGLDark) > 300);
    // The curtain is red over white above the floor.
    QVERIFY(DRGLCount(picture, picture.rect(),
                      [](QRgb p) {
                          return qRed(p) > 200 && qGreen(p) > 120 && qGreen(p) < 220 && qBlue(p) > 120
                                 && qBlue(p) < 220;
                      })
            > 50);
    QCOMPARE(cube->GetLastDrawnCount(), 2002);

    // Playback grows the track from the bottom.
    window.GetButton("Play")->click();
    window.GetButton("Pause")->click();
    cube->grabFramebuffer();
    QVERIFY(cube->GetLastDrawnCount() < 2002);
    window.GetButton("Stop")->click();
    cube->grabFramebuffer();
    QCOMPARE(cube->GetLastDrawnCount(), 2002);

    // A new zoom moves the track with the map.
    const QVector3D before = cube->CubePoint(1000);
    cube->SetZoom(zoom + 1);
    const QVector3D after = cube->CubePoint(1000);
    QVERIFY(std::abs(after.x() - before.x()) > 1e-4f || std::abs(after.z() - before.z()) > 1e-4f);
    QCOMPARE(cube->GetCubePoints()[1000].x(), after.x());
}

void TestDRViewsGL::spaceTimeCubeWithoutTimeLabels()
{
    auto data = DRGLData({0, 90, 180}, {1, 1, 1});
    SpaceTimeCubeWidget window(nullptr, data.get(), 0, 1);
    QVERIFY(DRGLShown(&window));
    TrackPathSpaceTimeCubeGL* cube = window.GetCubeView();
    QVERIFY(QTest::qWaitForWindowExposed(cube));
    if (!cube->HasGL())
        QSKIP("No compatibility-profile OpenGL context on this display");
    window.GetStartLatitudeField()->setText("10");
    window.GetStartLongitudeField()->setText("10");
    // The start index reaches the last row and no further; the builder
    // refuses a start past the rows with its reason.
    QCOMPARE(window.GetStartIndexField()->maximum(), 2);
    window.GetStartIndexField()->setValue(50);
    QCOMPARE(window.GetStartIndexField()->value(), 2);
    QString error;
    QVERIFY(!DRTrackBuilder::Build(data.get(), 0, 1, 10.0, 10.0, 0, 0.0, 50, &error));
    QVERIFY(!error.isEmpty());
    // A start at the row count: the start twice and no time labels; the
    // grid writes numbers.
    std::unique_ptr<TrackPath> unlabelled = DRTrackBuilder::Build(data.get(), 0, 1, 10.0, 10.0, 0, 0.0, 3, &error);
    QVERIFY(unlabelled);
    QCOMPARE(unlabelled->GetPointCount(), 2);
    QVERIFY(!unlabelled->GetTimeLabels());
    cube->SetPath(unlabelled.get());
    const QImage picture = cube->grabFramebuffer();
    QVERIFY(!picture.isNull());
    QCOMPARE(cube->GetLastDrawnCount(), 2);
    cube->SetPath(nullptr);
    unlabelled.reset();
    // From the last row: the start twice and one row's step.
    window.GetButton("Compute")->click();
    QVERIFY(ErrorReporter::Shown().isEmpty());
    QCOMPARE(window.GetTrack()->GetPointCount(), 3);
    QCOMPARE(window.GetTrack()->GetTimeLabels()->size(), 1);

    // A position that is none is refused with a message; the track stays.
    window.GetStartLatitudeField()->setText("95");
    window.GetButton("Compute")->click();
    QCOMPARE(ErrorReporter::Shown().size(), 1);
    QCOMPARE(window.GetTrack()->GetPointCount(), 3);
}

// After a wizard run that started at row 7 the cube's form proposes that row
// and the run's start position, with a range to the last row.
void TestDRViewsGL::spaceTimeCubeStartsWhereTheWizardsRunStarted()
{
    const double none = std::numeric_limits<double>::quiet_NaN();
    std::vector<double> drLat(20, none), drLong(20, none);
    for (int r = 7; r < 20; ++r) {
        drLat[size_t(r)] = 51.5 + r * 1e-5;
        drLong[size_t(r)] = -0.125;
    }
    auto data =
        TestSupport::MakeColumnDataSet({"Head_Yaw_Angle", "VeDBA", "DR_Latitude", "DR_Longitude"},
                                       {std::vector<double>(20, 90.0), std::vector<double>(20, 1.0), drLat, drLong});
    SpaceTimeCubeWidget window(nullptr, data.get(), 0, 1);
    QCOMPARE(window.GetStartIndexField()->maximum(), 19);
    QCOMPARE(window.GetStartIndexField()->value(), 7);
    QCOMPARE(window.GetStartLatitudeField()->text().toDouble(), drLat[7]);
    QCOMPARE(window.GetStartLongitudeField()->text().toDouble(), -0.125);
    window.GetButton("Compute")->click();
    QVERIFY(ErrorReporter::Shown().isEmpty());
    QCOMPARE(window.GetTrack()->GetPointCount(), 20 - 7 + 2);
    QCOMPARE(window.GetTrack()->GetPoints()->first()->latitude, drLat[7]);
}

void TestDRViewsGL::earlierRunFilesDrawAsTheyAreWrittenNow_data()
{
    QTest::addColumn<bool>("earlier");
    QTest::newRow("as written now") << false;
    QTest::newRow("as earlier versions wrote it (0.0 before the start)") << true;
}

// A run file of an earlier version (0.0 in the track's columns before the
// run's start): the space-time cube proposes the run's start, never row 0
// at 0 N 0 E, and "Dead Reckoning 3-D" draws the path from there, as for
// the file written now.
void TestDRViewsGL::earlierRunFilesDrawAsTheyAreWrittenNow()
{
    QFETCH(bool, earlier);
    auto data = TestSupport::WizardRunData(earlier);
    auto now = TestSupport::WizardRunData(false);
    const int start = TestSupport::kRunStartRow;
    SpaceTimeCubeWidget cube(nullptr, data.get(), 0, 1);
    QCOMPARE(cube.GetStartIndexField()->value(), start);
    QCOMPARE(cube.GetStartLatitudeField()->text().toDouble(), 51.5 + start * 1.8e-5);
    QCOMPARE(cube.GetStartLongitudeField()->text().toDouble(), -0.125 + start * 1.1e-5);
    cube.GetButton("Compute")->click();
    QVERIFY(cube.GetTrack());
    QCOMPARE(cube.GetTrack()->GetPointCount(), 30 - start + 2);

    DeadReckoningWindow window(nullptr, data.get(), 0, 1);
    DeadReckoningWindow written(nullptr, now.get(), 0, 1);
    const DeadReckoningStrip& strip = window.findChild<DeadReckoningGLWidget*>()->GetStrip();
    const DeadReckoningStrip& expected = written.findChild<DeadReckoningGLWidget*>()->GetStrip();
    QCOMPARE(strip.GetPointCount(), expected.GetPointCount());
    for (int k = 0; k < strip.GetPointCount(); ++k)
        QCOMPARE(strip.GetPoint(k), expected.GetPoint(k));
    // The calibration before the start is no path.
    for (int k = 0; k <= start; ++k)
        QCOMPARE(strip.GetPoint(k), QPointF(0, 0));
    QVERIFY(strip.GetPoint(start + 1) != QPointF(0, 0));
}

void TestDRViewsGL::largeTracksShowProgress()
{
    const int rows = SpaceTimeCubeWidget::kCubeProgressRowCount;
    std::vector<double> heading(static_cast<size_t>(rows)), speed(static_cast<size_t>(rows), 0.5);
    for (int i = 0; i < rows; ++i)
        heading[size_t(i)] = i % 360;
    auto data = DRGLData(heading, speed);

    // Opening the track view integrates a million rows under a dialog.
    DRGLProgressWatch strip;
    strip.Arm();
    {
        DeadReckoningWindow window(nullptr, data.get(), 0, 1);
        QCOMPARE(strip.seen, QStringList{"Dead Reckoning|Building the track"});
        QCOMPARE(window.findChild<DeadReckoningGLWidget*>()->GetStrip().GetPointCount(), rows + 1);
    }

    // The cube's Compute: cancelling leaves no track and no message.
    SpaceTimeCubeWidget cube(nullptr, data.get(), 0, 1);
    cube.GetStartLatitudeField()->setText("10");
    cube.GetStartLongitudeField()->setText("10");
    DRGLProgressWatch cancelled;
    cancelled.cancel = true;
    cancelled.Arm();
    cube.GetButton("Compute")->click();
    QCOMPARE(cancelled.seen, QStringList{"Space Time Cube|Computing the track"});
    QVERIFY(!cube.GetTrack());
    QVERIFY(ErrorReporter::Shown().isEmpty());

    // Left to run, it shows the track and then the labels.
    DRGLProgressWatch done;
    done.Arm();
    cube.GetButton("Compute")->click();
    QCOMPARE(done.seen.value(0), QString("Space Time Cube|Computing the track"));
    QVERIFY(ErrorReporter::Shown().isEmpty());
    QVERIFY(cube.GetTrack());
    QCOMPARE(cube.GetTrack()->GetPointCount(), rows + 2);
    QCOMPARE(cube.GetTrack()->GetTimeLabels()->size(), rows);
    QCOMPARE(cube.GetTrack()->GetTimeLabels()->last(), QString::number((rows - 1) / 2400) + " (mins)");
    for (QWidget* widget : QApplication::topLevelWidgets())
        QVERIFY(!qobject_cast<QProgressDialog*>(widget) || !widget->isVisible());
}

void TestDRViewsGL::spaceTimeCubeCamera()
{
    auto data = DRGLData({0, 0}, {1, 1});
    SpaceTimeCubeWidget window(nullptr, data.get(), 0, 1);
    TrackPathSpaceTimeCubeGL* cube = window.GetCubeView();
    QVERIFY(QTest::qWaitForWindowExposed(cube));
    const QSize mapBefore(cube->GetMap()->GetWidth(), cube->GetMap()->GetHeight());
    QTest::keyClick(cube, Qt::Key_Up);
    QTest::keyClick(cube, Qt::Key_Left);
    QTest::keyClick(cube, Qt::Key_Left);
    QTest::keyClick(cube, Qt::Key_A);
    QTest::keyClick(cube, Qt::Key_W);
    QTest::keyClick(cube, Qt::Key_Equal);
    QCOMPARE(cube->GetRotationX(), 2.0);
    QCOMPARE(cube->GetRotationY(), 4.0);
    QCOMPARE(cube->GetTranslationX(), 0.2);
    QCOMPARE(cube->GetTranslationZ(), 0.2);
    QCOMPARE(cube->GetScale(), 1.1);
    QTest::keyClick(cube, Qt::Key_Down);
    QTest::keyClick(cube, Qt::Key_Right);
    QTest::keyClick(cube, Qt::Key_D);
    QTest::keyClick(cube, Qt::Key_S);
    QTest::keyClick(cube, Qt::Key_Minus);
    QCOMPARE(cube->GetRotationX(), 0.0);
    QCOMPARE(cube->GetRotationY(), 2.0);
    QCOMPARE(cube->GetTranslationX(), 0.0);
    QVERIFY(qFuzzyCompare(cube->GetScale(), 1.0));
    // The skew follows rotation y only on "Reskew Map".
    QCOMPARE(QSize(cube->GetMap()->GetWidth(), cube->GetMap()->GetHeight()), mapBefore);
    window.GetButton("Reskew Map")->click();
    QVERIFY(cube->GetMap()->GetWidth() > mapBefore.width());
    window.GetButton("Reset View")->click();
    QCOMPARE(cube->GetRotationX(), 0.0);
    QCOMPARE(cube->GetRotationY(), 0.0);
    QCOMPARE(cube->GetTranslationZ(), 0.0);
    QCOMPARE(cube->GetScale(), 1.0);
    // Without a track the play buttons do nothing.
    window.GetButton("Play")->click();
    QVERIFY(!cube->GetPlayBack()->IsPlaying());
}

void TestDRViewsGL::windowsOpenFromTheMenu_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("dialog");
    QTest::newRow("track view") << "Dead Reckoning 3-D"
                                << "Path Ferret"
                                << "Dead Reckoning Parameters";
    QTest::newRow("rotation") << "Rotation Vis (Pitch / Roll)"
                              << "Rotation Vis"
                              << "Rotation Params Dialog";
    QTest::newRow("cube") << "Dead Reckoning (Space Time Cube)"
                          << "Space Time Cube"
                          << "Dead Reckoning Parameters";
}

void TestDRViewsGL::windowsOpenFromTheMenu()
{
    QFETCH(QString, entry);
    QFETCH(QString, title);
    QFETCH(QString, dialog);
    MainWindow w;
    w.SetDataSet(TestSupport::MakeDataSet({"heading", "speed"}, {{0, 1}, {90, 1}, {180, 1}}));
    // Cancelled: nothing opens.
    const int before = QApplication::topLevelWidgets().size();
    ModalSeam::PushDialogHandler([](QDialog*) { return int(QDialog::Rejected); });
    w.FindAction(entry)->trigger();
    QCOMPARE(ModalSeam::AskedQuestions().last().title, dialog);
    QApplication::processEvents();
    int visible = 0;
    for (QWidget* widget : QApplication::topLevelWidgets())
        visible += widget->isVisible() && widget->windowTitle() == title ? 1 : 0;
    QCOMPARE(visible, 0);

    // Accepted as proposed; a chooser that found no column named for its
    // boxes leaves them empty, and the user picks the first two.
    ModalSeam::PushDialogHandler([](QDialog* dialog) {
        const QList<QComboBox*> combos = dialog->findChildren<QComboBox*>();
        for (int i = 0; i < combos.size(); ++i)
            if (combos.at(i)->currentIndex() < 0)
                combos.at(i)->setCurrentIndex(i);
        return int(QDialog::Accepted);
    });
    w.FindAction(entry)->trigger();
    QPointer<QWidget> opened;
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (widget->isVisible() && widget->windowTitle() == title && qobject_cast<QMainWindow*>(widget))
            opened = widget;
    QVERIFY2(opened, qPrintable(w.statusBar()->currentMessage()));
    QVERIFY(QApplication::topLevelWidgets().size() > before);
    // A new data set closes the window that borrowed the old one.
    w.SetDataSet(TestSupport::MakeDataSet({"a", "b"}, {{1, 2}}));
    QTRY_VERIFY(!opened);
}

using DRGLColumns = std::function<QVector<int>(QWidget*)>;
Q_DECLARE_METATYPE(DRGLColumns)

namespace {

QVector<int> DRGLTrackColumns(QWidget* window)
{
    const DeadReckoningGLWidget* view = qobject_cast<DeadReckoningWindow*>(window)->GetGLWidget();
    return {view->GetHeadingAttribute(), view->GetSpeedAttribute()};
}

QVector<int> DRGLRotationColumns(QWidget* window)
{
    const RotationVisGL* view = qobject_cast<RotationVisWindow*>(window)->GetGLWidget();
    return {view->GetPitchAttribute(), view->GetRollAttribute()};
}

QVector<int> DRGLCubeColumns(QWidget* window)
{
    const auto* cube = qobject_cast<SpaceTimeCubeWidget*>(window);
    return {cube->GetHeadingAttribute(), cube->GetSpeedAttribute()};
}

} // namespace

void TestDRViewsGL::windowsFollowTheirColumns_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("title");
    QTest::addColumn<DRGLColumns>("columns"); // the two the window reads
    QTest::newRow("track view") << "Dead Reckoning 3-D"
                                << "Path Ferret" << DRGLColumns(DRGLTrackColumns);
    QTest::newRow("rotation") << "Rotation Vis (Pitch / Roll)"
                              << "Rotation Vis" << DRGLColumns(DRGLRotationColumns);
    QTest::newRow("cube") << "Dead Reckoning (Space Time Cube)"
                          << "Space Time Cube" << DRGLColumns(DRGLCubeColumns);
}

// Opened on "heading" and "speed" behind another column: when that column
// goes the window reads its own two where they are now; when one of them
// goes it closes and says which.
void TestDRViewsGL::windowsFollowTheirColumns()
{
    QFETCH(QString, entry);
    QFETCH(QString, title);
    QFETCH(DRGLColumns, columns);
    MainWindow w;
    w.SetDataSet(TestSupport::MakeDataSet({"x", "heading", "speed"}, {{5, 0, 1}, {5, 90, 1}, {5, 180, 1}}));
    ModalSeam::PushDialogHandler([](QDialog* dialog) {
        const QList<QComboBox*> combos = dialog->findChildren<QComboBox*>();
        combos.at(0)->setCurrentIndex(1);
        combos.at(1)->setCurrentIndex(2);
        return int(QDialog::Accepted);
    });
    w.FindAction(entry)->trigger();
    QPointer<QWidget> opened;
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (widget->isVisible() && widget->windowTitle() == title && qobject_cast<QMainWindow*>(widget))
            opened = widget;
    QVERIFY(opened);
    QCOMPARE(columns(opened), (QVector<int>{1, 2}));
    w.GetDataSet()->RemoveAttribute(QString("x"));
    w.dataColumnsChanged();
    QCOMPARE(columns(opened), (QVector<int>{0, 1}));
    QVERIFY(ErrorReporter::Shown().isEmpty());
    w.GetDataSet()->RemoveAttribute(QString("speed"));
    w.dataColumnsChanged();
    QTRY_VERIFY(!opened);
    QCOMPARE(ErrorReporter::Last().second, ColumnWatch::GoneText("speed", title));
}

KELVORA_TEST_MAIN(TestDRViewsGL)
#include "tst_drviews_gl.moc"
