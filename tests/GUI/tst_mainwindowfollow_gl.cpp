// Every change of the data set reaches every view of the main window: a
// column rewritten in place, and a second logger merged in front of the
// rows (as "VL Import" does), while the strip and a dozen windows are open.
#include "Common/Widgets/columnwatch.h"
#include "Common/Widgets/errorreporter.h"
#include "Common/Widgets/modalseam.h"
#include "CutHandler/cutcollection.h"
#include "DataHandler/dataset.h"
#include "DeadReckoningWizard/loggerdatamerge.h"
#include "GUI/DataProcessor/pathcorrectiondialog.h"
#include "GUI/cuttablelineplotwidget.h"
#include "GUI/mainwindow.h"
#include "GUI/overviewtimelinewidget.h"
#include "GUI/resultwidget.h"
#include "GUI/segmenttablemodel.h"
#include "GUI/segmentviewspanel.h"
#include "GUI/tableresultwidget.h"
#include "Visualizers/TimeIntensityGraph/Widgets/multiplelineplotwidget.h"
#include "Visualizers/TimeIntensityGraph/amplitudeline.h"
#include "GroundTruith/Widgets/groundtruithcomparisionwidget.h"
#include "GroundTruith/Widgets/groundtruithwidget.h"
#include "GroundTruith/groundtruithbehaviorcollection.h"
#include "Visualizers/AttributePixelPlot/Widgets/attributepixelplotwidget.h"
#include "Visualizers/AttributePixelPlot/Widgets/attributepixelplotwindow.h"
#include "Visualizers/CrystalBall/Widgets/crystalballwidget.h"
#include "Visualizers/CrystalBall/Widgets/glcrystalball.h"
#include "Visualizers/CrystalBall/Widgets/sphereattributedialog.h"
#include "Visualizers/CrystalBall/glsphericalplot.h"
#include "Visualizers/LocationPathVis/Widgets/latlongparamsdialog.h"
#include "Visualizers/LocationPathVis/Widgets/slippymappathvisualisationwidget.h"
#include "Visualizers/LocationPathVis/Widgets/trackpathviswidget.h"
#include "Visualizers/LocationPathVis/tileserverconfig.h"
#include "Visualizers/ParallelCoordinates/Widgets/parallelcoords.h"
#include "Visualizers/ParallelCoordinates/Widgets/parallelcoordswidget.h"
#include "Visualizers/Pathferret/Widgets/deadreckoningglwidget.h"
#include "Visualizers/Pathferret/Widgets/deadreckoningparamsdialog.h"
#include "Visualizers/Pathferret/Widgets/deadreckoningwindow.h"
#include "Visualizers/SpaceTimeCube/Widgets/spacetimecubewidget.h"
#include "Visualizers/TimeIntensityGraph/Widgets/lineplotwidget.h"
#include "Visualizers/TimeIntensityGraph/lineplot.h"
#include "Visualizers/TimeIntensityGraph/pixmapcache.h"
#include "Visualizers/TimeIntensityGraph/timeaxis.h"
#include "Visualizers/TimeIntensityGraph/verticalaxis.h"
#include "Visualizers/Utilities/Widgets/zoomwidget.h"
#include "DataHandler/trackpath.h"
#include "testmain.h"
#include "testsupport.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSlider>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <cmath>
#include <functional>

namespace {

// Rows of the walk before a merge; afterwards there are kRows + kFront = 2,500.
constexpr int kRows = 2000;
constexpr int kFront = 500; // rows a merged logger puts in front

// A walk with a heading, a speed, GPS fixes and their HDOP (1.00 .. 1.29).
DataSet* Walk()
{
    std::vector<double> heading(kRows), speed(kRows, 1.0), latitude(kRows), longitude(kRows), hdop(kRows);
    for (int i = 0; i < kRows; ++i) {
        // Runs from 10 to 349 and starts over after 340 rows, so it stays below a full turn.
        heading[size_t(i)] = 10.0 + (i % 340);
        // Both coordinates grow by 1e-5 degrees a row, so no two rows share a position.
        latitude[size_t(i)] = 59.9138204 + i * 1e-5;
        longitude[size_t(i)] = 10.7387413 + i * 1e-5;
        hdop[size_t(i)] = 1.0 + (i % 30) * 0.01;
    }
    // This order fixes the indexes the tests use: Heading 0, Speed 1, GPS_Latitude 2,
    // GPS_Longitude 3, GPS_HDOP 4.
    return TestSupport::MakeColumnDataSet({"Heading", "Speed", "GPS_Latitude", "GPS_Longitude", "GPS_HDOP"},
                                          {heading, speed, latitude, longitude, hdop})
        .release();
}

// What "VL Import" does: a second logger whose rows start kFront rows
// before the main one's, merged with its columns.
void MergeInFront(MainWindow& w)
{
    // 2,500 rows: 500 in front of the walk and 2,000 beside it, so both loggers end on the same
    // row.
    std::unique_ptr<DataSet> second =
        TestSupport::MakeColumnDataSet({"VL_Presure"}, {std::vector<double>(kRows + kFront, 1013.25)});
    QString error;
    // The negative offset puts row 0 of the second logger 500 rows before the walk, so row n of
    // the walk becomes n + 500. The cuts are handed over to be moved along. On failure QVERIFY2
    // leaves just this helper, not the calling test, whose later checks then fail.
    QVERIFY2(LoggerDataMerge::Merge(w.GetDataSet(), second.get(), -kFront, w.GetCutCollection(), &error),
             qPrintable(error));
    // Merge() gets the data set and the cuts but not the window, so the window has to be told of
    // the change separately.
    w.dataColumnsChanged();
}

// Gives the last visible top-level window of the type, or null. Widgets inside another window are
// not considered, and a window that is closed but not yet deleted is passed over. With several
// matches the order of Qt's list would decide, so a test should have one window of a type open at
// a time.
template <class Window>
Window* Newest()
{
    Window* found = nullptr;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* window = dynamic_cast<Window*>(widget); window && window->isVisible())
            found = window;
    }
    return found;
}

// The parameter dialogs answered with the walk's columns by name.
void AnswerColumnDialogs(MainWindow& w)
{
    DataSet* data = w.GetDataSet();
    // Must be called before the action that opens the dialog. The handler serves three kinds of
    // dialog and tells them apart by type, so the window cases can share it.
    ModalSeam::PushDialogHandler([data](QDialog* dialog) {
        auto choose = [data](QComboBox* box, const char* name) {
            // The column index is used as the combo index, which holds as long as the combo lists
            // the columns in data set order.
            box->setCurrentIndex(data->GetAttributeIndex(QString::fromLatin1(name)));
        };
        if (auto* dr = qobject_cast<DeadReckoningParamsDialog*>(dialog)) {
            choose(dr->GetHeadingCombo(), "Heading");
            choose(dr->GetSpeedCombo(), "Speed");
        } else if (auto* fixes = qobject_cast<LatLongParamsDialog*>(dialog)) {
            choose(fixes->GetLatitudeCombo(), "GPS_Latitude");
            choose(fixes->GetLongitudeCombo(), "GPS_Longitude");
        } else if (auto* sphere = qobject_cast<SphereAttributeDialog*>(dialog)) {
            choose(sphere->GetCombo(0), "Heading");
            choose(sphere->GetCombo(1), "Speed");
            choose(sphere->GetCombo(2), "GPS_HDOP");
        } else {
            // A dialog of another kind is cancelled and not accepted with whatever it happens to
            // hold.
            return int(QDialog::Rejected);
        }
        return int(QDialog::Accepted);
    });
}

// Picks an entry of the strip's context menu at a row, as a user would.
void ChooseFromStripMenu(MainWindow& w, int row, const QString& entry)
{
    CuttableLinePlotWidget* strip = w.GetLinePlotWidget();
    TimeAxis* axis = strip->GetTimeAxis();
    // Turns the row into a pixel of the strip. Rounding up keeps the point from falling just
    // before the start of the row, where it would count as the row in front.
    const int x = int(std::ceil(axis->GetStartPoint().x() + double(axis->IndexToPixel(row))));
    // The menu runs its own event loop and blocks showContextMenu() below, so the choice is queued
    // first and fires once the menu is open.
    QTimer::singleShot(0, [entry] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu)
            return;
        for (QAction* action : menu->actions()) {
            // Entries are matched by object name, not by the text shown. A hidden one is passed
            // over, as a user could not pick it.
            if (action->objectName() == entry && action->isVisible()) {
                menu->setActiveAction(action);
                QTest::keyClick(menu, Qt::Key_Return);
                return;
            }
        }
        // Without a matching entry the menu must still be closed, or showContextMenu() would not
        // return and the test would hang.
        menu->close();
    });
    strip->showContextMenu(QPoint(x, 40));
}

// A window opened on the walk, and what must hold of it after kFront rows
// were merged in front (an empty text) or what does not.
struct FollowCase
{
    // Opens the window through the main window, fills in what the check needs and returns it. A
    // null result fails the test before the merge.
    std::function<QWidget*(MainWindow&)> open;
    // Gets the widget that open() returned. It is run twice: before the merge it has to report a
    // failure, after it none. A check that passes both times would prove nothing.
    std::function<QString(QWidget*)> check;
};

// The text is put together by the caller even when the condition holds, so its arguments must be
// valid either way. That is why the crystal ball case tests its points for null a second time.
QString Expect(bool holds, const QString& what)
{
    return holds ? QString() : what;
}

} // namespace

// Lets QtTest carry a FollowCase in a data column. The macro has to stand outside any namespace,
// although the struct is inside one.
Q_DECLARE_METATYPE(FollowCase)

class TestMainWindowFollow : public QObject
{
    Q_OBJECT
private slots:
    // Runs once, before the first test; init() runs before each test and each data row.
    void initTestCase();
    void init();
    void rewrittenColumnRedrawsItsPanel_data();
    void rewrittenColumnRedrawsItsPanel();
    void stripStaysOnItsRowsThroughAMerge();
    void resultsShowTheirSegmentsRowsThroughAMerge();
    void windowsStayOnTheirRowsThroughAMerge_data();
    void windowsStayOnTheirRowsThroughAMerge();
    void attributePixelPlotKeepsItsStripsWhenAnotherColumnGoes();
};

void TestMainWindowFollow::initTestCase()
{
    TileServerConfig config = TileServerConfig::Defaults();
    config.baseUrl.clear(); // no tile leaves the machine
    // With the cache off, tiles stored by an earlier run cannot turn up in the map windows.
    config.diskCache = false;
    // The override holds for the whole process, so setting it once covers all the tests below.
    TileServerConfig::SetProcessOverride(config);
}

void TestMainWindowFollow::init()
{
    // Several tests end by checking that no message was shown; one left over from an earlier test
    // would fail them.
    ErrorReporter::Clear();
    // An unused answer of an earlier test would otherwise go to the first dialog of this one.
    ModalSeam::ClearAnswers();
    ModalSeam::SetTestMode(true);
}

// A GPS re-import rewrites GPS_HDOP from 1.00 .. 1.29 to 3.00 .. 3.29 while
// its panel is open: the panel is painted anew at once, on an axis that
// holds the new values; a range the user set in "Axes Settings" stays.
void TestMainWindowFollow::rewrittenColumnRedrawsItsPanel_data()
{
    QTest::addColumn<bool>("userRange");
    QTest::addColumn<double>("minimum");
    QTest::addColumn<double>("maximum");
    // The expected axis after the rewrite: the largest new value is 3.0 + 29 * 0.01 = 3.29.
    QTest::newRow("the data's range") << false << 3.0 << 3.29;
    // 0 .. 5 holds the old values as well as the new ones, so the axis stays put and the picture
    // changes through the line alone.
    QTest::newRow("the user's range") << true << 0.0 << 5.0;
}

void TestMainWindowFollow::rewrittenColumnRedrawsItsPanel()
{
    QFETCH(bool, userRange);
    QFETCH(double, minimum);
    QFETCH(double, maximum);
    MainWindow w;
    w.resize(1100, 800);
    w.show();
    // The test compares painted tiles, and painting needs a window that is really on the screen.
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    w.SetDataSet(Walk());
    DataSet* data = w.GetDataSet();
    const int hdop = data->GetAttributeIndex("GPS_HDOP");
    // The range is set before the panel opens, so the panel starts out with the user's axis.
    if (userRange)
        data->SetAxisRanges({{hdop, {0.0, 5.0}}});
    // Uses the column index as the position in the menu, so the attribute entries must come first
    // there, in column order.
    w.GetAttributesMenu()->actions()[hdop]->trigger();
    CuttableLinePlotWidget* strip = w.GetLinePlotWidget();
    QCOMPARE(strip->GetPlotCount(), 1);
    // Gives the strip the chance to paint its tile; the picture taken below is the state to
    // compare with.
    QCoreApplication::processEvents();
    QVERIFY(strip->GetTile(0) && strip->GetTile(0)->IsPainted());
    const QImage before = strip->GetTile(0)->toImage();

    std::vector<double> rewritten(kRows);
    for (int i = 0; i < kRows; ++i)
        rewritten[size_t(i)] = 3.0 + (i % 30) * 0.01;
    // The row count stays the same and no window is told by hand, unlike after a merge: the strip
    // has to notice the change by itself.
    data->SetColumnValues(hdop, rewritten.data(), kRows);
    // The announcement comes from the event loop, as after a GPS page.
    QTRY_VERIFY(strip->GetTile(0) && strip->GetTile(0)->IsPainted() && strip->GetTile(0)->toImage() != before);
    // The axis is read after the wait above, when the panel has been painted with the new values.
    QCOMPARE(double(strip->GetPlot(0)->GetVerticalAxis()->GetMaximum()), maximum);
    QCOMPARE(double(strip->GetPlot(0)->GetVerticalAxis()->GetMinimum()), minimum);
}

// Zoomed in on rows 900 .. 1100 with rows 950 .. 1000 selected, a merge
// puts kFront rows in front: the strip shows the same samples (now rows
// 1400 .. 1600), zoomed and scrolled so, with the same rows selected, and
// the segments and overview know the rows of now.
void TestMainWindowFollow::stripStaysOnItsRowsThroughAMerge()
{
    MainWindow w;
    w.resize(1100, 800);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    w.SetDataSet(Walk());
    w.GetAttributesMenu()->actions()[0]->trigger();
    w.ZoomOnRegion(900, 1100);
    QCoreApplication::processEvents();
    CuttableLinePlotWidget* strip = w.GetLinePlotWidget();
    QScrollBar* bar = w.GetScrollArea()->horizontalScrollBar();
    // The scroll bar's value is the strip's pixel at the left edge of the view, and the view's
    // width added to it gives the right edge. The axis turns both back into rows. It is fetched on
    // each call, so the same lambda serves before and after the merge.
    auto inSight = [&](int* first, int* last) {
        TimeAxis* axis = strip->GetTimeAxis();
        *first = axis->PixelToIndex(float(bar->value()));
        *last = axis->PixelToIndex(float(bar->value() + w.GetScrollArea()->viewport()->width()));
    };
    int first = 0;
    int last = 0;
    inSight(&first, &last);
    // The zoom does not hit rows 900 .. 1100 exactly, so 100 rows of slack are left on either
    // side.
    QVERIFY2(first > 800 && last < 1200, qPrintable(QString("%1 .. %2").arg(first).arg(last)));
    strip->SetSelectionRange(950, 1000);
    // Taken before the merge, as the tolerance below is about the zoom the rows were first seen
    // at.
    const int zoom = w.GetZoomWidget()->GetValue();

    MergeInFront(w);
    // GetLastIndex() counts from 0, so the row count is one more: 2,500 here.
    QCOMPARE(strip->GetTimeAxis()->GetLastIndex() + 1, kRows + kFront);
    int now = 0;
    int nowLast = 0;
    inSight(&now, &nowLast);
    // The zoom is a whole factor of the strip's width: the same rows, to
    // within what one step of it moves.
    const int tolerance = (last - first) / zoom + 2;
    // With 200 rows in sight at zoom 10, the tolerance is 200 / 10 + 2 = 22 rows. A view that
    // began at row 900 then has to begin within 22 rows of 1400.
    QVERIFY2(std::abs(now - (first + kFront)) <= tolerance && std::abs(nowLast - (last + kFront)) <= tolerance,
             qPrintable(QString("%1 .. %2 for %3 .. %4").arg(now).arg(nowLast).arg(first + kFront).arg(last + kFront)));
    int from = 0;
    int to = 0;
    QVERIFY(strip->GetSelectionRange(from, to));
    // The selection is held in rows and not in pixels, so it must move by exactly 500, without
    // tolerance: 950 .. 1000 becomes 1450 .. 1500.
    QCOMPARE(from, 950 + kFront);
    QCOMPARE(to, 1000 + kFront);
    // The merged rows are a segment of their own in front.
    QCOMPARE(w.GetCutCollection()->GetSegment(0)->GetEnd(), kFront);
    // The walk was one segment of 2,000 rows. It is now the second one, from 500 to 2500.
    QCOMPARE(w.GetCutCollection()->GetSegment(1)->GetEnd(), kRows + kFront);
    // A start beyond a quarter of the width rules out a marker that fell back to the left edge.
    QVERIFY(w.GetOverviewWidget()->GetSelectionStart() > w.GetOverviewWidget()->width() / 4);
}

// A search result on rows 300 .. 400 moves with its rows: its sparkline and
// its overlay line draw rows 800 .. 900 after the merge.
void TestMainWindowFollow::resultsShowTheirSegmentsRowsThroughAMerge()
{
    MainWindow w;
    w.SetDataSet(Walk());
    QVERIFY(w.GetCutCollection()->InsertCut(300, 400, CutSegment::RESULT));
    // The cut was put straight into the collection, so the result list is brought up to date by
    // hand before its rows are counted.
    w.GetResultWidget()->ClearAndUpdateSegments();
    SegmentViewsPanel* results = w.GetResultWidget()->GetViewsPanel();
    QCOMPARE(results->GetTable()->GetRowCount(), 1);
    // The pointer is kept across the merge and used again below, so the merge has to move this
    // segment in place and not replace it by a new one.
    CutSegment* result = results->GetTable()->GetSegment(0);
    MergeInFront(w);
    QCOMPARE(result->GetStart(), 300 + kFront);
    // The table row carries a start and an end of its own beside the segment's, so they are
    // checked apart: they could go stale while the segment is right.
    const SegmentTableModel::Row& row = results->GetTable()->GetModel()->At(0);
    QCOMPARE(row.start, 300 + kFront);
    QCOMPARE(row.end, 400 + kFront);
    // The overlay finds its line by the segment pointer, another reason why the segment must stay
    // the same object.
    AmplitudeLine* line = results->GetOverlay()->GetLine(result);
    QVERIFY(line);
    QCOMPARE(line->GetFrom(), 300 + kFront);
    QCOMPARE(line->GetTo(), 400 + kFront);
}

void TestMainWindowFollow::windowsStayOnTheirRowsThroughAMerge_data()
{
    // Each row pairs a way to open a window with a check of it. The lambdas capture nothing, so
    // what a check needs to know has to travel on the window itself.
    QTest::addColumn<FollowCase>("window");
    // Opened on a segment of rows 200 .. 700 of the strip's first column.
    QTest::newRow("segment plot") << FollowCase{
        [](MainWindow& w) -> QWidget* {
            // The strip needs a panel first, because the plot is opened from the strip's context
            // menu.
            w.GetAttributesMenu()->actions()[0]->trigger();
            w.GetCutCollection()->InsertCut(200, 700, CutSegment::UNLABELED);
            // Row 400 lies inside the new segment 200 .. 700, so the menu opens for that one.
            ChooseFromStripMenu(w, 400, "Open Plot");
            return Newest<LinePlotWidget>();
        },
        [](QWidget* window) {
            auto* plot = dynamic_cast<LinePlotWidget*>(window);
            // The range moves by 500 to 700 .. 1200 while the length stays: the plot's own axis
            // counts its 500 rows from 0 to 499.
            return Expect(plot->windowTitle() == "Rows 700 - 1200" && plot->GetFrom() == 700 && plot->GetTo() == 1200
                              && plot->GetTimeAxis()->GetLastIndex() == 499,
                          plot->windowTitle());
        }};
    QTest::newRow("crystal ball over a segment") << FollowCase{
        [](MainWindow& w) -> QWidget* {
            w.GetAttributesMenu()->actions()[0]->trigger();
            w.GetCutCollection()->InsertCut(200, 700, CutSegment::UNLABELED);
            // Queued before the menu is used, as the entry opens the attribute dialog while the
            // choice is still being handled.
            AnswerColumnDialogs(w);
            ChooseFromStripMenu(w, 400, "Open Crystal Ball");
            return Newest<CrystalBallWidget>();
        },
        [](QWidget* window) {
            GLCrystalBall* ball = static_cast<CrystalBallWidget*>(window)->GetCrystalBall();
            int from = 0;
            int to = 0;
            // Both ends are read back through the pointers; 200 .. 700 must have become 700 ..
            // 1200.
            ball->GetRange(&from, &to);
            return Expect(from == 700 && to == 1200, QString("%1 .. %2").arg(from).arg(to));
        }};
    QTest::newRow("crystal ball") << FollowCase{
        [](MainWindow& w) -> QWidget* {
            AnswerColumnDialogs(w);
            // Opened over the whole data and not over a segment, so the check counts points
            // instead of comparing a range.
            w.FindAction("Crystal Ball")->trigger();
            return Newest<CrystalBallWidget>();
        },
        [](QWidget* window) {
            const SphericalPoints* points =
                static_cast<CrystalBallWidget*>(window)->GetCrystalBall()->GetSphericalPlot()->GetPoints();
            // 2,000 points before the merge and 2,500 after it; -1 in the failure text stands for
            // no points at all.
            return Expect(points && points->Count() == kRows + kFront, QString::number(points ? points->Count() : -1));
        }};
    QTest::newRow("ground truth bands") << FollowCase{
        [](MainWindow& w) -> QWidget* {
            // Static, so the folder lasts until the program ends. A local one would delete itself
            // and the file in it when this lambda returns.
            static QTemporaryDir dir;
            // The queued answer is the path of the file to load. The file counts rows from 1 with
            // the last one included: 101,200 is read as rows 100 .. 199.
            ModalSeam::PushAnswer(TestSupport::WriteFile(dir.filePath("truth.txt"), "walk,101,200\n"));
            w.FindAction("Ground Truith Comparision")->trigger();
            return Newest<GroundTruithComparisionWidget>();
        },
        [](QWidget* window) {
            auto* truth = static_cast<GroundTruithComparisionWidget*>(window);
            const GroundTruithBehavior* walk =
                truth->GetGroundTruithWidget()->GetBehaviorCollection()->GetBehaviors("walk")->first();
            const int rows = truth->GetGroundTruithWidget()->GetLinePlot()->GetTimeAxis()->GetLastIndex() + 1;
            const int stripRows = truth->GetLinePlotWidget()->GetTimeAxis()->GetLastIndex() + 1;
            // After the merge the band must lie at 600 .. 699, and both plots of the window must
            // span 2,500 rows. A band moved over an old axis would point at the wrong samples.
            return Expect(walk->GetStart() == 100 + kFront && walk->GetEnd() == 199 + kFront
                              && rows == kRows + kFront && stripRows == kRows + kFront,
                          QString("%1 .. %2 of %3, %4").arg(walk->GetStart()).arg(walk->GetEnd()).arg(rows).arg(stripRows));
        }};
    QTest::newRow("path view") << FollowCase{
        [](MainWindow& w) -> QWidget* {
            AnswerColumnDialogs(w);
            w.FindAction("Path View (Map)")->trigger();
            return Newest<TrackPathVisWidget>();
        },
        [](QWidget* window) {
            const int points = static_cast<TrackPathVisWidget*>(window)->GetTrack()->GetPointCount();
            // The track has one point per row, and the 500 rows in front count as well.
            return Expect(points == kRows + kFront, QString::number(points));
        }};
    QTest::newRow("behavior geo-map") << FollowCase{
        [](MainWindow& w) -> QWidget* {
            AnswerColumnDialogs(w);
            w.FindAction("Behavior Geo-Map")->trigger();
            auto* map = Newest<SlippyMapPathVisualisationWidget>();
            // The path is computed from a start row and a known position at that row. The row
            // number has to become 600 after the merge for the position to stay with its sample.
            map->GetStartIndexField()->setValue(100);
            map->GetStartLatitudeField()->setText("59.9138204");
            map->GetStartLongitudeField()->setText("10.7387413");
            // The check wants a track of more than one point, so the path is computed before the
            // merge.
            map->GetComputeButton()->click();
            return map;
        },
        [](QWidget* window) {
            auto* map = static_cast<SlippyMapPathVisualisationWidget*>(window);
            const int start = map->GetStartIndexField()->value();
            return Expect(start == 100 + kFront && map->GetTrack() && map->GetTrack()->GetPointCount() > 1,
                          QString::number(start));
        }};
    QTest::newRow("space time cube") << FollowCase{
        [](MainWindow& w) -> QWidget* {
            AnswerColumnDialogs(w);
            w.FindAction("Dead Reckoning (Space Time Cube)")->trigger();
            auto* cube = Newest<SpaceTimeCubeWidget>();
            // The field holds a row number, so 100 must turn into 600 for the cube to start at the
            // same sample.
            cube->GetStartIndexField()->setValue(100);
            return cube;
        },
        [](QWidget* window) {
            const int start = static_cast<SpaceTimeCubeWidget*>(window)->GetStartIndexField()->value();
            return Expect(start == 100 + kFront, QString::number(start));
        }};
    QTest::newRow("dead reckoning 3-D") << FollowCase{
        [](MainWindow& w) -> QWidget* {
            AnswerColumnDialogs(w);
            w.FindAction("Dead Reckoning 3-D")->trigger();
            return Newest<DeadReckoningWindow>();
        },
        [](QWidget* window) {
            DeadReckoningGLWidget* view = static_cast<DeadReckoningWindow*>(window)->GetGLWidget();
            int from = 0;
            int to = 0;
            view->GetRange(&from, &to);
            // One point per row and the start.
            const int points = view->GetStrip().GetPointCount();
            // 2,500 rows give 2,501 points, and the range must end at the new last row.
            return Expect(points == kRows + kFront + 1 && to == kRows + kFront, QString::number(points));
        }};
    QTest::newRow("parallel coordinates focus") << FollowCase{
        [](MainWindow& w) -> QWidget* {
            w.GetCutCollection()->InsertCut(200, 700, CutSegment::UNLABELED);
            w.FindAction("Parallel Coordinates")->trigger();
            auto* window = Newest<ParallelCoordsWidget>();
            // DropSegment() below names the segment by its number, so the window needs the
            // collection that number refers to.
            window->SetCutCollection(w.GetCutCollection());
            // The cut splits the walk into 0 .. 200, 200 .. 700 and 700 .. 2000, so "1" is the
            // middle one.
            window->DropSegment("1");
            return window;
        },
        [](QWidget* window) {
            ParallelCoords* view = static_cast<ParallelCoordsWidget*>(window)->GetView();
            // The merge adds a segment in front, which makes the dropped one number 2. The focus
            // has to follow the rows, not the number.
            return Expect(view->GetFocusFrom() == 700 && view->GetFocusTo() == 1200,
                          QString("%1 .. %2").arg(view->GetFocusFrom()).arg(view->GetFocusTo()));
        }};
    QTest::newRow("attribute pixel plot") << FollowCase{
        [](MainWindow& w) -> QWidget* {
            w.FindAction("Attribute Pixel Plot")->trigger();
            auto* window = Newest<AttributePixelPlotWindow>();
            // Asking for the picture has it built now, so the first build is part of the count
            // stored below.
            window->GetPlot()->GetPicture();
            // Open and check share nothing but the widget, so the count goes along as a property
            // on it.
            window->setProperty("builds", window->GetPlot()->GetRebuildCount());
            return window;
        },
        [](QWidget* window) {
            auto* pixels = static_cast<AttributePixelPlotWindow*>(window);
            // Asks for the picture again before counting, so that a rebuild put off until the next
            // use is included.
            pixels->GetPlot()->GetPicture();
            const int builds = pixels->GetPlot()->GetRebuildCount() - pixels->property("builds").toInt();
            // The merged logger's column is offered, and the strips are of now.
            return Expect(builds >= 1 && pixels->GetAttributeList()->count() == 6
                              && pixels->GetAttributeList()->item(5)->text() == "VL_Presure",
                          QString("%1 builds, %2 columns").arg(builds).arg(pixels->GetAttributeList()->count()));
        }};
    QTest::newRow("path correction") << FollowCase{
        [](MainWindow& w) -> QWidget* {
            w.FindAction("Path Correction")->trigger();
            auto* dialog = Newest<PathCorrectionDialog>();
            // Setting a combo from code does not emit activated(), which stands for a choice by
            // the user. Emitting it confirms the columns the dialog already shows.
            for (QComboBox* box : {dialog->m_Heading, dialog->m_Speed}) {
                emit box->activated(box->currentIndex());
            }
            // The two fields get different values, 100 and 40, so the check for 600 and 540 would
            // notice if they were mixed up.
            dialog->m_StartIndex->setValue(100);
            dialog->m_DataStartIndex->setValue(40);
            return dialog;
        },
        [](QWidget* window) {
            auto* dialog = static_cast<PathCorrectionDialog*>(window);
            return Expect(dialog->m_StartIndex->value() == 100 + kFront
                              && dialog->m_DataStartIndex->value() == 40 + kFront,
                          QString("%1, %2").arg(dialog->m_StartIndex->value()).arg(dialog->m_DataStartIndex->value()));
        }};
}

// Each window opened on the walk stays on its rows (or its whole data) when
// a second logger's rows are merged in front: it draws the rows as they are
// now, or closes and says so; none keeps the old rows under its title.
void TestMainWindowFollow::windowsStayOnTheirRowsThroughAMerge()
{
    QFETCH(FollowCase, window);
    MainWindow w;
    w.resize(1100, 800);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    w.SetDataSet(Walk());
    // The guarded pointer turns null when the window is deleted, so a window that closed itself
    // during the merge fails the check below instead of being used.
    QPointer<QWidget> opened = window.open(w);
    QVERIFY(opened);
    QVERIFY(!window.check(opened).isEmpty()); // before the merge it shows other rows
    MergeInFront(w);
    // Lets updates that wait in the event loop run before the window is judged.
    QCoreApplication::processEvents();
    QVERIFY(opened);
    const QString failure = window.check(opened);
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
    QVERIFY(ErrorReporter::Shown().isEmpty());
    // Deleted while the main window and its data still exist, and before the next row runs, so
    // that Newest() does not find it there.
    delete opened.data();
}

// The pixel plot shows three of the columns: another one going leaves it
// open with its strips, offering the columns that are left; one of its own
// going closes it, saying which.
void TestMainWindowFollow::attributePixelPlotKeepsItsStripsWhenAnotherColumnGoes()
{
    MainWindow w;
    w.SetDataSet(Walk());
    w.FindAction("Attribute Pixel Plot")->trigger();
    // Turns null when the window is deleted, which is how the test sees it close at the end.
    QPointer<AttributePixelPlotWindow> window = Newest<AttributePixelPlotWindow>();
    QVERIFY(window);
    QCOMPARE(window->GetPlot()->GetAttributes(), (QList<int>{0, 1, 2}));
    DataSet* data = w.GetDataSet();
    // GPS_HDOP is the last column, so removing it leaves the indexes of the others as they were.
    data->RemoveAttribute(QString("GPS_HDOP"));
    w.dataColumnsChanged();
    // A window that meant to close gets the time to do so before it is checked.
    QCoreApplication::processEvents();
    QVERIFY(window);
    QVERIFY(ErrorReporter::Shown().isEmpty());
    // Heading, Speed, GPS_Latitude and GPS_Longitude are left.
    QCOMPARE(window->GetAttributeList()->count(), 4);
    QCOMPARE(window->GetPlot()->GetAttributes(), (QList<int>{0, 1, 2}));
    // Checked by the user, a fourth strip is followed as well.
    window->GetAttributeList()->item(3)->setCheckState(Qt::Checked);
    // The new strip is GPS_Longitude, so the plot now depends on that column too.
    QCOMPARE(window->GetPlot()->GetAttributes(), (QList<int>{0, 1, 2, 3}));
    // Kept now, because the message names the window by its title and the window is gone by then.
    const QString title = window->windowTitle();
    data->RemoveAttribute(QString("GPS_Longitude"));
    w.dataColumnsChanged();
    // The window goes through the event loop, so this waits for it; its message is looked up
    // afterwards.
    QTRY_VERIFY(!window);
    QVERIFY(ErrorReporter::Shown().contains({ColumnWatch::GoneTitle(), ColumnWatch::GoneText("GPS_Longitude", title)}));
}

// The moc output is included last, since it needs the full definition of the class.
KELVORA_TEST_MAIN(TestMainWindowFollow)
#include "tst_mainwindowfollow_gl.moc"
