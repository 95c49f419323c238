/*
 * Drives the map windows for recorded and dead-reckoned tracks, and the dialogs that pick their
 * columns, the way a user does: fields are filled, buttons clicked and menu entries triggered,
 * then the track, the map and the reported errors are read back. Tile server settings, queued
 * dialog answers and shown errors are shared by the whole process, so cleanup resets the first two
 * after each test, and errors are counted relative to what was there before. The answer to a
 * dialog has to be queued before the action that opens it is triggered.
 */
#include "Common/Widgets/errorreporter.h"
#include "Common/Widgets/modalseam.h"
#include "CutHandler/cutsegment.h"
#include "DataHandler/Processor/Widgets/latlongdistancedialog.h"
#include "DataHandler/dataset.h"
#include "DataHandler/trackpath.h"
#include "GUI/mainwindow.h"
#include "LabelHandler/behaviorlabel.h"
#include "LabelHandler/labelcollection.h"
#include "Visualizers/LocationPathVis/Widgets/latlongparamsdialog.h"
#include "Visualizers/LocationPathVis/Widgets/slippymappathvis.h"
#include "Visualizers/LocationPathVis/Widgets/slippymappathvisualisationwidget.h"
#include "Visualizers/LocationPathVis/Widgets/trackpathviswidget.h"
#include "Visualizers/LocationPathVis/slippymap.h"
#include "Visualizers/LocationPathVis/trackpositiontext.h"
#include "Visualizers/Pathferret/Widgets/deadreckoningparamsdialog.h"
#include "Visualizers/Utilities/Widgets/zoomwidget.h"
#include "localtileserver.h"
#include "testmain.h"
#include "testsupport.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QStatusBar>
#include <QtTest>
#include <limits>
#include <memory>

namespace {

// Heading 180 (north) and speed 1 for every row, plus a GPS-like track.
std::unique_ptr<DataSet> Walk(int rows)
{
    std::vector<double> heading(rows, 180.0);
    std::vector<double> speed(rows, 1.0);
    std::vector<double> latitude(rows);
    std::vector<double> longitude(rows);
    for (int i = 0; i < rows; ++i) {
        // 1e-5 degrees of latitude are about 1.1 m. Both coordinates grow by the same step, so the
        // recorded track runs straight to the north-east; row 42 lies at 59.9138204 + 0.00042.
        latitude[i] = 59.9138204 + i * 1e-5;
        longitude[i] = 10.7387413 + i * 1e-5;
    }
    // The tests rely on this column order: they pass 0 and 1 for heading and speed, 2 and 3 for
    // latitude and longitude.
    return TestSupport::MakeColumnDataSet({"Heading", "Speed", "Lat", "Long"}, {heading, speed, latitude, longitude});
}

TileServerConfig Offline()
{
    // Starts from the defaults and drops the server address and the disk cache, so that tiles kept
    // by an earlier run do not decide a result. windowShowsTilesAndTrack puts its own address into
    // the returned copy.
    TileServerConfig config = TileServerConfig::Defaults();
    config.baseUrl.clear();
    config.diskCache = false;
    return config;
}

// Every position of the track lies inside the map view, and the slider
// shows the map's zoom.
void CheckWholeTrackShown(SlippyMapPathVis* view, const TrackPath* track, ZoomWidget* zoom)
{
    // Counts the points that were really checked. Without it a track of nothing but NaN latitudes
    // would skip the whole loop and pass.
    int inside = 0;
    for (const LatLongPoint* p : *track->GetPoints()) {
        if (!std::isfinite(p->latitude))
            continue;
        const QPointF at = view->GetMap()->pixelFromLatLong(p->latitude, p->longitude);
        // A failing QVERIFY2 returns from this helper only; the test that called it goes on with
        // its next line, though it is already marked as failed.
        QVERIFY2(QRectF(0, 0, view->width(), view->height()).contains(at),
                 qPrintable(QStringLiteral("(%1, %2) in %3 x %4 at zoom %5")
                                .arg(at.x())
                                .arg(at.y())
                                .arg(view->width())
                                .arg(view->height())
                                .arg(view->GetZoom())));
        ++inside;
    }
    QVERIFY(inside > 0);
    // The slider has a lower limit of its own, so a map zoomed out further than that is shown at
    // the limit: with a minimum of 5, map zoom 3 is expected as 5.
    QCOMPARE(zoom->GetSlider()->value(), qBound(zoom->GetSlider()->minimum(), view->GetZoom(), 30));
}

} // namespace

class TestPathWindows : public QObject
{
    Q_OBJECT
private slots:
    void cleanup();
    void deadReckonedTrackWithTimeLabels_data();
    void deadReckonedTrackWithTimeLabels();
    void typedPositionIsChecked_data();
    void typedPositionIsChecked();
    void zoomReachesTheMap();
    void recordedTrackAndLabelBoxes();
    void noLabelsStillShowsTheTrack();
    void menuEntriesOpenTheWindows();
    void windowShowsTilesAndTrack();
    void windowsOpenWithTheWholeTrack();
    void geoMapProposesWhatTheWizardDoes();
    void positionChooserProposesTheDeadReckonedTrack();
    void geoMapStartsWhereTheWizardsRunStarted();
    void earlierRunFilesReadAsTheyAreWrittenNow_data();
    void earlierRunFilesReadAsTheyAreWrittenNow();
    void drParametersProposeTheWizardsColumns();
};

// Qt Test calls this after each test function and after each row of its data, also when the test
// failed, so neither an unused dialog answer nor the address of a stopped local server reaches the
// next one.
void TestPathWindows::cleanup()
{
    TileServerConfig::SetProcessOverride(Offline());
    ModalSeam::ClearAnswers();
}

void TestPathWindows::deadReckonedTrackWithTimeLabels_data()
{
    QTest::addColumn<int>("startIndex");
    QTest::addColumn<int>("labels");
    // Labels are counted per row from the start row on: 2500 - 100 = 2400 in the second case, and
    // the last row alone still gives one.
    QTest::newRow("from row 0") << 0 << 2500;
    QTest::newRow("from row 100") << 100 << 2400;
    QTest::newRow("at the last row") << 2499 << 1;
}

void TestPathWindows::deadReckonedTrackWithTimeLabels()
{
    QFETCH(int, startIndex);
    QFETCH(int, labels);
    auto data = Walk(2500);
    SlippyMapPathVisualisationWidget window(nullptr, data.get(), 0, 1);
    QCOMPARE(window.windowTitle(), QString("Path Visualisation - Behavior Geo-Map"));
    // Building the window computes no track; the first one comes with the click on the compute
    // button below.
    QCOMPARE(window.GetTrack(), nullptr);
    // Any row can start the track, and none past the last.
    QCOMPARE(window.GetStartIndexField()->maximum(), 2499);
    window.GetStartIndexField()->setValue(startIndex);
    QCOMPARE(window.GetStartIndexField()->value(), startIndex);
    window.GetSpeedCoefficientField()->setValue(1.0);
    window.GetStartLatitudeField()->setText("10");
    // The spaces are deliberate: the text has to be read as 20.5, which the first point's
    // longitude confirms.
    window.GetStartLongitudeField()->setText(" 20.5 ");
    QTest::mouseClick(window.GetComputeButton(), Qt::LeftButton);

    TrackPath* track = window.GetTrack();
    QVERIFY(track);
    QCOMPARE(track->GetColor(), QColor(Qt::red));
    QCOMPARE(track->GetWidth(), 1);
    // Cartesian: the start twice, then one position per row.
    QCOMPARE(track->GetPointCount(), 2500 - startIndex + 2);
    QCOMPARE(track->GetPoints()->first()->latitude, 10.0);
    QCOMPARE(track->GetPoints()->first()->longitude, 20.5);
    if (labels > 0)
        QVERIFY(track->GetPoints()->last()->latitude > 10.0); // heading 180 moves north
    QCOMPARE(window.GetMapView()->GetPath(0), track);
    // The map stands over the middle of the track, from the start northwards.
    const double centre = window.GetMapView()->GetMap()->GetLatitude();
    QVERIFY(centre >= 10.0 - 1e-9 && centre <= track->GetPoints()->last()->latitude + 1e-9);
    if (labels == 0) {
        QCOMPARE(track->GetTimeLabels(), nullptr);
    } else {
        // There is one label per row, not per point: from row 0 that is 2500 labels beside 2502
        // points, since the doubled start adds two points without a row.
        QCOMPARE(track->GetTimeLabels()->size(), labels);
        // Rows counted at 40 a second: minute 1 from row 2400.
        QCOMPARE(track->GetTimeLabels()->first(), QString("%1 (mins)").arg(startIndex / 2400));
        // Label i belongs to row startIndex + i, so this index is row 2399. From row 100, label
        // 2299 still reads 0 and label 2300 reads 1. From row 2499 both indices are negative and
        // the two checks are skipped.
        if (2399 - startIndex >= 0)
            QCOMPARE(track->GetTimeLabels()->at(2399 - startIndex), QString("0 (mins)"));
        if (2400 - startIndex >= 0 && 2400 - startIndex < labels)
            QCOMPARE(track->GetTimeLabels()->at(2400 - startIndex), QString("1 (mins)"));
    }

    // A second run replaces the track.
    window.GetHeadingOffsetField()->setValue(90);
    // From here on the track is read from the window again and not through the earlier pointer, as
    // this call puts another track in its place.
    window.computePath();
    QVERIFY(window.GetTrack());
    QCOMPARE(window.GetMapView()->GetPath(0), window.GetTrack());
}

void TestPathWindows::typedPositionIsChecked_data()
{
    QTest::addColumn<QString>("latitude");
    QTest::addColumn<QString>("longitude");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("plain") << "-45.5"
                           << "170" << true;
    // The limits themselves are positions: 90 and -180 are accepted, while 90.0001 and 181 further
    // down are refused.
    QTest::newRow("limits") << "90"
                            << "-180" << true;
    QTest::newRow("empty latitude") << ""
                                    << "10" << false;
    QTest::newRow("comma decimal") << "10,5"
                                   << "10" << false;
    QTest::newRow("words") << "north"
                           << "10" << false;
    QTest::newRow("beyond the pole") << "90.0001"
                                     << "10" << false;
    QTest::newRow("longitude 181") << "10"
                                   << "181" << false;
    QTest::newRow("infinite") << "10"
                              << "inf" << false;
    QTest::newRow("not a number") << "nan"
                                  << "10" << false;
}

void TestPathWindows::typedPositionIsChecked()
{
    QFETCH(QString, latitude);
    QFETCH(QString, longitude);
    QFETCH(bool, accepted);
    double lat = 0;
    double lon = 0;
    QString error;
    // First the reader alone. Its error text is kept, because the window has to report the same
    // words for the same input further down.
    QCOMPARE(TrackPositionText::Read(latitude, longitude, &lat, &lon, &error), accepted);

    auto data = Walk(50);
    SlippyMapPathVisualisationWidget window(nullptr, data.get(), 0, 1);
    window.GetStartLatitudeField()->setText("1");
    window.GetStartLongitudeField()->setText("2");
    // A valid position first, so that there is a track which a refused one must leave in place.
    window.computePath();
    TrackPath* before = window.GetTrack();
    QVERIFY(before);
    // The list of shown errors is static and can hold messages from earlier rows, so only its
    // growth is compared: by 0 for an accepted text, by 1 for a refused one.
    const int shown = ErrorReporter::Shown().size();
    window.GetStartLatitudeField()->setText(latitude);
    window.GetStartLongitudeField()->setText(longitude);
    window.computePath();
    if (accepted) {
        QCOMPARE(ErrorReporter::Shown().size(), shown);
        QCOMPARE(window.GetTrack()->GetPoints()->first()->latitude, latitude.toDouble());
    } else {
        QCOMPARE(ErrorReporter::Shown().size(), shown + 1);
        QCOMPARE(ErrorReporter::Last().first, QString("Error - Invalid Position"));
        QCOMPARE(ErrorReporter::Last().second, error);
        QCOMPARE(window.GetTrack(), before); // the shown track stays
    }
}

void TestPathWindows::zoomReachesTheMap()
{
    auto data = Walk(10);
    SlippyMapPathVisualisationWidget window(nullptr, data.get(), 0, 1);
    QCOMPARE(window.GetZoomWidget()->GetSlider()->value(), 15);
    QCOMPARE(window.GetZoomWidget()->GetSlider()->minimum(), 5);
    QCOMPARE(window.GetZoomWidget()->GetSlider()->maximum(), 30);
    window.GetZoomWidget()->GetSlider()->setValue(9);
    // QTRY_COMPARE keeps processing events until the values agree or its timeout ends, so the map
    // may follow the slider with a delay.
    QTRY_COMPARE(window.GetMapView()->GetZoom(), 9);

    TrackPathVisWidget other(nullptr, data.get(), 2, 3);
    QCOMPARE(other.GetZoomWidget()->GetSlider()->value(), 15);
    // One step from the starting zoom of 15, hence 16 on the map below.
    other.GetZoomWidget()->incrementZoom();
    QTRY_COMPARE(other.GetMapView()->GetZoom(), 16);
}

void TestPathWindows::recordedTrackAndLabelBoxes()
{
    auto data = Walk(100);
    // Both segments are declared before the collection and so outlive it and the labels that were
    // given their addresses.
    CutSegment first(0, 10);
    CutSegment second(50, 60);
    LabelCollection labels;
    auto* feeding = new BehaviorLabel();
    feeding->SetName("Feeding");
    feeding->SetColor(Qt::green);
    feeding->LabelSegmentSilent(&first);
    auto* diving = new BehaviorLabel();
    diving->SetName("Diving");
    diving->SetColor(Qt::blue);
    diving->LabelSegmentSilent(&second);
    labels.AddBehaviorLabel("Feeding", feeding);
    labels.AddBehaviorLabel("Diving", diving);

    TrackPathVisWidget window(&labels, data.get(), 2, 3);
    TrackPath* track = window.GetTrack();
    QVERIFY(track);
    QCOMPARE(track->GetColor(), QColor(Qt::black));
    // A recorded track has exactly one point per row, without the doubled start of a dead-reckoned
    // one, so point 42 can be compared directly with row 42 of the data.
    QCOMPARE(track->GetPointCount(), 100);
    QCOMPARE(track->GetPoints()->at(42)->latitude, data->GetValue(42, 2));
    QCOMPARE(track->GetPoints()->at(42)->longitude, data->GetValue(42, 3));
    QCOMPARE(track->GetTimeLabels(), nullptr);
    QCOMPARE(window.GetMapView()->GetPath(0), track);

    const QList<QCheckBox*> boxes = window.GetCheckBoxes();
    QCOMPARE(boxes.size(), 2);
    QCOMPARE(boxes[0]->text(), QString("Feeding"));
    QCOMPARE(boxes[1]->text(), QString("Diving"));
    QVERIFY(boxes[0]->isChecked() && boxes[1]->isChecked());
    QCOMPARE(window.GetMapView()->GetLabels(), QList<BehaviorLabel*>({feeding, diving}));

    QTest::mouseClick(boxes[0], Qt::LeftButton);
    QCOMPARE(window.GetMapView()->GetLabels(), QList<BehaviorLabel*>({diving}));
    // Checking the box again has to put Feeding back in front of Diving: the map's list follows
    // the order of the boxes, not the order of the clicks.
    QTest::mouseClick(boxes[0], Qt::LeftButton);
    QCOMPARE(window.GetMapView()->GetLabels(), QList<BehaviorLabel*>({feeding, diving}));
}

void TestPathWindows::noLabelsStillShowsTheTrack()
{
    auto data = Walk(30);
    LabelCollection labels;
    TrackPathVisWidget window(&labels, data.get(), 2, 3);
    QVERIFY(window.GetCheckBoxes().isEmpty());
    QCOMPARE(window.GetTrack()->GetPointCount(), 30);
    // The window has not been shown here, and the map stands over the first row of the recorded
    // track.
    QCOMPARE(window.GetMapView()->GetMap()->GetLatitude(), 59.9138204);

    // A column of values that are no positions is shown as nothing, not a crash.
    TrackPathVisWidget wrong(&labels, data.get(), 0, 1); // heading 180 is no latitude
    wrong.resize(400, 500);
    QImage image(wrong.size(), QImage::Format_RGB32);
    // render() runs the painting code without showing the window. The image is not looked at; what
    // counts is that drawing comes to an end and the 30 points are still there.
    wrong.render(&image);
    QCOMPARE(wrong.GetTrack()->GetPointCount(), 30);
}

void TestPathWindows::menuEntriesOpenTheWindows()
{
    ModalSeam::SetTestMode(true);
    MainWindow w;
    // release() gives up the test's ownership: the main window works with the raw pointer from
    // here on.
    w.SetDataSet(Walk(200).release());
    // Counted after the main window exists, so that each track window opened below adds exactly
    // one to this number.
    const int before = QApplication::topLevelWidgets().size();

    // "Path View (Map)": latitude and longitude columns.
    ModalSeam::PushDialogHandler([](QDialog* dialog) {
        // Another dialog than the expected one is rejected instead of used through a null pointer.
        // Then no track window opens and the QVERIFY after the search reports it.
        auto* params = qobject_cast<LatLongParamsDialog*>(dialog);
        if (!params)
            return int(QDialog::Rejected);
        params->GetLatitudeCombo()->setCurrentIndex(2);
        params->GetLongitudeCombo()->setCurrentIndex(3);
        return int(QDialog::Accepted);
    });
    w.FindAction("Path View (Map)")->trigger();
    TrackPathVisWidget* path = nullptr;
    // The menu action hands back no pointer to the window it opens, so the window is looked up by
    // type among the application's top-level widgets.
    for (QWidget* top : QApplication::topLevelWidgets())
        if (auto* candidate = qobject_cast<TrackPathVisWidget*>(top))
            path = candidate;
    QVERIFY(path);
    QVERIFY(path->isVisible());
    QCOMPARE(path->GetTrack()->GetPointCount(), 200);

    // "Behavior Geo-Map": heading and speed columns.
    ModalSeam::PushDialogHandler([](QDialog* dialog) {
        auto* params = qobject_cast<DeadReckoningParamsDialog*>(dialog);
        if (!params)
            return int(QDialog::Rejected);
        // QVERIFY cannot be used in this handler, because it returns without a value and the
        // lambda has to return an int. A wrong title is therefore turned into a rejected dialog,
        // which leaves geo null.
        if (params->windowTitle() != QString("Dead Reckoning Parameters"))
            return int(QDialog::Rejected);
        params->GetHeadingCombo()->setCurrentIndex(0);
        params->GetSpeedCombo()->setCurrentIndex(1);
        return int(QDialog::Accepted);
    });
    w.FindAction("Behavior Geo-Map")->trigger();
    SlippyMapPathVisualisationWidget* geo = nullptr;
    for (QWidget* top : QApplication::topLevelWidgets())
        if (auto* candidate = qobject_cast<SlippyMapPathVisualisationWidget*>(top))
            geo = candidate;
    QVERIFY(geo);
    QVERIFY(geo->isVisible());
    QCOMPARE(QApplication::topLevelWidgets().size(), before + 2);
    QVERIFY(!w.statusBar()->currentMessage().contains("not available yet"));

    // Cancelling the column dialog opens nothing.
    ModalSeam::PushCancel();
    w.FindAction("Behavior Geo-Map")->trigger();
    QCOMPARE(QApplication::topLevelWidgets().size(), before + 2);

    // A new data set closes both windows before the old one goes.
    QPointer<QWidget> a = path;
    QPointer<QWidget> b = geo;
    w.SetDataSet(Walk(5).release());
    // A QPointer becomes null when its object is destroyed, not when it is merely hidden. The
    // retry leaves time for a deletion that waits for the event loop.
    QTRY_VERIFY(a.isNull() && b.isNull());
}

void TestPathWindows::windowShowsTilesAndTrack()
{
    LocalTileServer server;
    QVERIFY(server.Start());
    TileServerConfig config = Offline();
    config.baseUrl = server.BaseUrl();
    // The address is known only once the server runs, and the setting is in place before the
    // window and its map are built.
    TileServerConfig::SetProcessOverride(config);

    auto data = Walk(400);
    LabelCollection labels;
    TrackPathVisWidget window(&labels, data.get(), 2, 3);
    window.resize(600, 600);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    SlippyMapPathVis* view = window.GetMapView();
    SlippyMap* map = view->GetMap();
    // IsFetching() alone would not do, as it can also be false before the first request has gone
    // out. More than four tiles in the cache show that a round of loading really took place.
    QTRY_VERIFY_WITH_TIMEOUT(!map->IsFetching() && map->GetCachedTileCount() > 4, 10000);
    QVERIFY(!server.paths.isEmpty());

    const QImage image = view->grab().toImage();
    if (qEnvironmentVariableIsSet("KELVORA_SCREENSHOTS")) // to look at by hand
        window.grab().save(qEnvironmentVariable("KELVORA_SCREENSHOTS") + "/path-window.png");
    // A tile from the server where no track runs, the black track from the
    // centre (the first point) to the north-east.
    const QPoint corner(5, 5);
    const QRgb tile = image.pixel(corner);
    QVERIFY2(tile != QColor(Qt::lightGray).rgb(), "the tiles arrived");
    bool dark = false;
    const QPointF start = map->pixelFromLatLong(data->GetValue(0, 2), data->GetValue(0, 3));
    // The middle between rows 0 and 60 is close to row 30, a spot that the straight track has to
    // cross.
    const QPointF end = map->pixelFromLatLong(data->GetValue(60, 2), data->GetValue(60, 3));
    const QPoint middle = ((start + end) / 2).toPoint();
    // Three pixels one above the other are tried, since toPoint() rounds and the thin line may lie
    // a pixel beside the computed spot.
    for (int dy = -1; dy <= 1; ++dy)
        dark = dark || qGray(image.pixel(middle + QPoint(0, dy))) < 60;
    QVERIFY2(dark, "the track is drawn");
}

// Both windows open at a size that fits a small screen, with the whole
// track in the middle of the map at the closest zoom that holds it.
void TestPathWindows::windowsOpenWithTheWholeTrack()
{
    TileServerConfig::SetProcessOverride(Offline());
    auto data = Walk(3000); // about 3.4 km to the north-east
    LabelCollection labels;
    TrackPathVisWidget recorded(&labels, data.get(), 2, 3);
    recorded.show();
    QVERIFY(QTest::qWaitForWindowExposed(&recorded));
    QVERIFY(recorded.width() <= 1100 && recorded.height() <= 760);
    QVERIFY(recorded.GetMapView()->width() >= 500 && recorded.GetMapView()->height() >= 350);
    CheckWholeTrackShown(recorded.GetMapView(), recorded.GetTrack(), recorded.GetZoomWidget());
    // A track also fits the view when the map is zoomed out far too much, so fitting alone proves
    // little. Above 5 the slider's lower limit cannot hide a difference between slider and map
    // either.
    QVERIFY(recorded.GetMapView()->GetZoom() > 5);
    // A zoom closer and the track would not fit; the user's zoom still works.
    recorded.GetZoomWidget()->incrementZoom();
    QTRY_VERIFY(recorded.GetZoomWidget()->GetSlider()->value() == recorded.GetMapView()->GetZoom());

    SlippyMapPathVisualisationWidget reckoned(nullptr, data.get(), 0, 1);
    reckoned.show();
    QVERIFY(QTest::qWaitForWindowExposed(&reckoned));
    QVERIFY(reckoned.width() <= 1100 && reckoned.height() <= 760);
    QVERIFY(reckoned.GetMapView()->height() >= 350);
    // Speed 1 with a coefficient of 1 moves the track one metre per row, about 3 km to the north
    // over the 3000 rows.
    reckoned.GetSpeedCoefficientField()->setValue(1.0);
    reckoned.GetStartLatitudeField()->setText("10");
    reckoned.GetStartLongitudeField()->setText("20.5");
    QTest::mouseClick(reckoned.GetComputeButton(), Qt::LeftButton);
    QVERIFY(reckoned.GetTrack());
    CheckWholeTrackShown(reckoned.GetMapView(), reckoned.GetTrack(), reckoned.GetZoomWidget());
}

// The tests below can be defined after this line because the class above already declares them.
KELVORA_TEST_MAIN(TestPathWindows)
// "Behavior Geo-Map" starts from what the dead-reckoning wizard proposes:
// one sample's metres per row for a speed in metres per second (four
// decimals: 1 / 40 is 0.025), and the GPS fix at or before the start index.
void TestPathWindows::geoMapProposesWhatTheWizardDoes()
{
    auto walk = Walk(50);
    // 0.0 in both columns stands for a row without a fix. The fixes are at rows 10 and 30 only,
    // far enough apart to tell which one was proposed.
    std::vector<double> lat(50, 0.0), lon(50, 0.0);
    lat[10] = 59.5;
    lon[10] = 10.25;
    lat[30] = 59.75;
    lon[30] = 10.5;
    auto data = TestSupport::MakeColumnDataSet(
        {"Heading", "Speed", "GPS_Latitude", "GPS_Longitude"},
        {std::vector<double>(walk->GetColumnData(0), walk->GetColumnData(0) + 50),
         std::vector<double>(walk->GetColumnData(1), walk->GetColumnData(1) + 50), lat, lon});
    data->SetSamplingRate(40);
    SlippyMapPathVisualisationWidget window(nullptr, data.get(), 0, 1);
    QCOMPARE(window.GetSpeedCoefficientField()->value(), 0.025);
    // No fix lies at or before row 0, so the first one after it is proposed, the one of row 10.
    QCOMPARE(window.GetStartLatitudeField()->text().toDouble(), 59.5);
    window.GetStartIndexField()->setValue(35);
    QCOMPARE(window.GetStartLatitudeField()->text().toDouble(), 59.75);
    QCOMPARE(window.GetStartLongitudeField()->text().toDouble(), 10.5);
    // The start row itself counts: the fix at row 30 is used for index 30, not the earlier one at
    // row 10.
    window.GetStartIndexField()->setValue(30);
    QCOMPARE(window.GetStartLatitudeField()->text().toDouble(), 59.75);
    // A typed position is the user's.
    window.GetStartLatitudeField()->setText("1");
    // Without the typed text, index 5 would propose 59.5 again. The comparison is on the text, so
    // even a reformatted "1" would fail.
    window.GetStartIndexField()->setValue(5);
    QCOMPARE(window.GetStartLatitudeField()->text(), QString("1"));
}

// "Path View (Map)" over data the wizard wrote a track into proposes that
// track, not the recorded fixes beside it.
void TestPathWindows::positionChooserProposesTheDeadReckonedTrack()
{
    auto data = TestSupport::MakeColumnDataSet(
        {"GPS_Latitude", "GPS_Longitude", "Speed", "DR_Latitude", "DR_Longitude"}, {{1.0}, {2.0}, {3.0}, {4.0}, {5.0}});
    LatLongParamsDialog dialog(data.get());
    // The GPS columns stand first, at 0 and 1, so simply taking the first latitude in the data
    // would fail here.
    QCOMPARE(dialog.GetLatitudeAttribute(), 3);
    QCOMPARE(dialog.GetLongitudeAttribute(), 4);
    auto recorded = TestSupport::MakeColumnDataSet({"Speed", "GPS_Latitude", "GPS_Longitude"}, {{3.0}, {1.0}, {2.0}});
    LatLongParamsDialog plain(recorded.get());
    QCOMPARE(plain.GetLatitudeAttribute(), 1);
    QCOMPARE(plain.GetLongitudeAttribute(), 2);
}

// After a wizard run that started at row 120000 (past the 100 000 a fixed
// range reached) "Behavior Geo-Map" proposes that row and the run's own start
// position (which may be a typed one, not the GPS fix nearest to it); any
// other start index proposes the fix as before.
void TestPathWindows::geoMapStartsWhereTheWizardsRunStarted()
{
    const int rows = 150001;
    const int runStart = 120000;
    const double none = std::numeric_limits<double>::quiet_NaN();
    std::vector<double> drLat(size_t(rows), none), drLong(size_t(rows), none);
    for (int r = runStart; r < rows; ++r) {
        // At the run's first row the added part is 0, so the latitude is 59.5 exactly. Rows before
        // it keep NaN, which marks where the run began.
        drLat[size_t(r)] = 59.5 + (r - runStart) * 1e-6;
        drLong[size_t(r)] = 10.25;
    }
    std::vector<double> gpsLat(size_t(rows), 0.0), gpsLong(size_t(rows), 0.0);
    // The only fix differs from the run's start in both coordinates, so each proposal below shows
    // which of the two it was taken from.
    gpsLat[100] = 59.0;
    gpsLong[100] = 10.0;
    auto data = TestSupport::MakeColumnDataSet(
        {"Head_Yaw_Angle", "VeDBA", "GPS_Latitude", "GPS_Longitude", "DR_Latitude", "DR_Longitude"},
        {std::vector<double>(size_t(rows), 180.0), std::vector<double>(size_t(rows), 1.0), gpsLat, gpsLong, drLat,
         drLong});
    SlippyMapPathVisualisationWidget window(nullptr, data.get(), 0, 1);
    QCOMPARE(window.GetStartIndexField()->maximum(), rows - 1);
    QCOMPARE(window.GetStartIndexField()->value(), runStart);
    QCOMPARE(window.GetStartLatitudeField()->text().toDouble(), 59.5);
    QCOMPARE(window.GetStartLongitudeField()->text().toDouble(), 10.25);
    // Elsewhere the GPS fix; back at the run's start, its position again.
    window.GetStartIndexField()->setValue(5);
    // Row 5 lies before the only fix, at row 100, and is still given that fix; the run's start
    // position is for its own row alone.
    QCOMPARE(window.GetStartLatitudeField()->text().toDouble(), 59.0);
    window.GetStartIndexField()->setValue(runStart);
    QCOMPARE(window.GetStartLatitudeField()->text().toDouble(), 59.5);
    QTest::mouseClick(window.GetComputeButton(), Qt::LeftButton);
    QVERIFY(window.GetTrack());
    // 150001 - 120000 rows and the doubled start make 30003 points; the labels below number 30001,
    // one per row.
    QCOMPARE(window.GetTrack()->GetPointCount(), rows - runStart + 2);
    QCOMPARE(window.GetTrack()->GetPoints()->first()->latitude, 59.5);
    QCOMPARE(window.GetTrack()->GetPoints()->first()->longitude, 10.25);
    QCOMPARE(window.GetTrack()->GetTimeLabels()->size(), rows - runStart);

    // Without a run: row 0 and the first fix.
    auto plain = TestSupport::MakeColumnDataSet(
        {"Heading", "Speed", "GPS_Latitude", "GPS_Longitude"},
        {std::vector<double>(size_t(rows), 180.0), std::vector<double>(size_t(rows), 1.0), gpsLat, gpsLong});
    SlippyMapPathVisualisationWidget before(nullptr, plain.get(), 0, 1);
    QCOMPARE(before.GetStartIndexField()->value(), 0);
    QCOMPARE(before.GetStartLatitudeField()->text().toDouble(), 59.0);
}

void TestPathWindows::earlierRunFilesReadAsTheyAreWrittenNow_data()
{
    QTest::addColumn<bool>("earlier");
    QTest::newRow("as written now") << false;
    QTest::newRow("as earlier versions wrote it (0.0 before the start)") << true;
}

// A wizard's run file of an earlier version holds 0.0 in the track's and
// the fixes' columns where it has no position: "Behavior Geo-Map" proposes
// the run's start (not row 0 at 0 N 0 E), and "Speed Coefficients" pairs
// fixes only with positions of the track, as for the file written now.
void TestPathWindows::earlierRunFilesReadAsTheyAreWrittenNow()
{
    QFETCH(bool, earlier);
    auto data = TestSupport::WizardRunData(earlier);
    // The same run in the present form, whatever the current row of the table says. It supplies
    // the expected columns for the comparison at the end.
    auto now = TestSupport::WizardRunData(false);
    SlippyMapPathVisualisationWidget window(nullptr, data.get(), 0, 1);
    QCOMPARE(window.GetStartIndexField()->value(), TestSupport::kRunStartRow);
    QCOMPARE(window.GetStartLatitudeField()->text().toDouble(), 51.5 + TestSupport::kRunStartRow * 1.8e-5);
    QCOMPARE(window.GetStartLongitudeField()->text().toDouble(), -0.125 + TestSupport::kRunStartRow * 1.1e-5);
    QTest::mouseClick(window.GetComputeButton(), Qt::LeftButton);
    QVERIFY(window.GetTrack());
    QCOMPARE(window.GetTrack()->GetPoints()->first()->latitude, 51.5 + TestSupport::kRunStartRow * 1.8e-5);

    // "Speed Coefficients" from the menu, through its dialog.
    MainWindow w;
    w.SetDataSet(data.release());
    // Runs the same menu path on each of the two windows, so that differences in the result can
    // only come from their data. Returns 30 rows of each of the four derived columns.
    auto coefficients = [](MainWindow& main) {
        ModalSeam::PushDialogHandler([](QDialog* dialog) {
            auto* distance = qobject_cast<LatLongDistanceDialog*>(dialog);
            if (!distance)
                return int(QDialog::Rejected);
            const char* chosen[5] = {"GPS_Latitude", "GPS_Longitude", "DR_Latitude", "DR_Longitude", "VeDBA"};
            // findText gives -1 for a name that is not in the list, which would leave that combo
            // without a selection instead of picking a wrong column.
            for (int k = 0; k < 5; ++k)
                distance->GetCombo(k)->setCurrentIndex(distance->GetCombo(k)->findText(chosen[k]));
            return int(QDialog::Accepted);
        });
        // The entry sits in a submenu, which is expected to be the last action of the derive menu.
        // If it moves, nothing is triggered and the columns come back empty.
        QMenu* more = main.GetDeriveMenu()->actions().last()->menu();
        for (QAction* action : more->actions()) {
            if (action->text() == "Speed Coefficients")
                action->trigger();
        }
        std::vector<std::vector<double>> columns;
        for (const char* name : {"gps_dist", "dr_dist", "speed_coef", "adjusted_speed"}) {
            const int index = main.GetDataSet()->GetAttributeIndex(name);
            // A column that was not created becomes an empty vector, so the check for 30 rows
            // reports it instead of reading data at index -1.
            columns.push_back(index < 0 ? std::vector<double>()
                                        : std::vector<double>(main.GetDataSet()->GetColumnData(index),
                                                              main.GetDataSet()->GetColumnData(index) + 30));
        }
        return columns;
    };
    MainWindow written;
    written.SetDataSet(now.release());
    const std::vector<std::vector<double>> got = coefficients(w);
    const std::vector<std::vector<double>> expected = coefficients(written);
    QCOMPARE(got.size(), size_t(4));
    for (size_t c = 0; c < got.size(); ++c) {
        QCOMPARE(got[c].size(), size_t(30));
        for (size_t row = 0; row < 30; ++row) {
            // NaN is not equal to itself, so two rows that both have no value need a test of their
            // own to count as the same.
            const bool same =
                got[c][row] == expected[c][row] || (std::isnan(got[c][row]) && std::isnan(expected[c][row]));
            QVERIFY2(
                same,
                qPrintable(
                    QString("column %1 row %2: %3, now %4").arg(c).arg(row).arg(got[c][row]).arg(expected[c][row])));
        }
    }
    // The fix before the run's start has no distance: no pair with 0 N 0 E.
    QVERIFY(std::isnan(got[1][2]));
    // Index 1 is dr_dist. A row with a real pair gets a small positive distance; one measured from
    // 0 N 0 E to a latitude near 51.5 would be far larger.
    QVERIFY(got[1][12] > 0.0 && got[1][12] < 0.1);
    for (size_t row = 0; row < 30; ++row)
        QVERIFY(std::isnan(got[3][row]) || got[3][row] > 0.0);
}

// "Dead Reckoning Parameters" proposes the heading and speed the wizard
// wrote; where no name fits it says so until the user has picked both.
void TestPathWindows::drParametersProposeTheWizardsColumns()
{
    auto wizard = TestSupport::MakeColumnDataSet(
        {"Acc_X", "Acc_Y", "Acc_Z", "Acc_X_Cor", "Pitch", "Roll", "Head_Yaw_Angle", "Constant_Speed"},
        std::vector<std::vector<double>>(8, {1.0}));
    DeadReckoningParamsDialog proposed(wizard.get());
    QCOMPARE(proposed.GetHeadingCombo()->currentText(), QString("Head_Yaw_Angle"));
    QCOMPARE(proposed.GetSpeedCombo()->currentText(), QString("Constant_Speed"));
    // The note is looked up by its object name. When both columns are proposed from their names it
    // does not exist at all, rather than being hidden.
    QCOMPARE(proposed.findChild<QLabel*>("noColumnFits"), nullptr);

    auto raw = TestSupport::MakeColumnDataSet({"Acc_X", "Acc_Y", "Acc_Z"}, std::vector<std::vector<double>>(3, {1.0}));
    DeadReckoningParamsDialog dialog(raw.get());
    const QLabel* note = dialog.findChild<QLabel*>("noColumnFits");
    QVERIFY(note);
    // isHidden() and not isVisible(): the dialog is never shown, and a child of a window that is
    // not shown is not visible even when nobody has hidden it.
    QVERIFY(!note->isHidden());
    // Key presses stand for the user's choice: QComboBox emits activated for them, but not for a
    // setCurrentIndex() call from code.
    QTest::keyClick(dialog.GetHeadingCombo(), Qt::Key_Down);
    // One choice is not enough; the note goes only after the speed has been picked as well.
    QVERIFY(!note->isHidden());
    QTest::keyClick(dialog.GetSpeedCombo(), Qt::Key_Down);
    QTest::keyClick(dialog.GetSpeedCombo(), Qt::Key_Down);
    // One key press leads to index 0 and two lead to index 1, so both lists have to start with
    // nothing selected instead of a guessed first column.
    QCOMPARE(dialog.GetHeadingAttribute(), 0);
    QCOMPARE(dialog.GetSpeedAttribute(), 1);
    QVERIFY(note->isHidden());
}

#include "tst_pathwindows.moc"
