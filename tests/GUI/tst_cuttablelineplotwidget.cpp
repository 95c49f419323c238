// Labelling strip: selection, cursor keys, context menu, drag payload,
// time scale, segment drawing and the collapsed-layout index mapping.
#include "Common/Widgets/columnwatch.h"
#include "Common/Widgets/errorreporter.h"
#include "CutHandler/cutcollection.h"
#include "DataHandler/dataset.h"
#include "GUI/cuttablelineplotwidget.h"
#include "Visualizers/TimeIntensityGraph/cuttableamplitudeline.h"
#include "Visualizers/TimeIntensityGraph/cuttablelineplot.h"
#include "Visualizers/TimeIntensityGraph/Widgets/lineplotwidget.h"
#include "Visualizers/TimeIntensityGraph/timeaxis.h"
#include "Visualizers/TimeIntensityGraph/verticalaxis.h"
#include "testmain.h"
#include "testsupport.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QDrag>
#include <QMenu>
#include <QMimeData>
#include <QPointer>
#include <QSignalSpy>
#include <QtTest>
#include <memory>

namespace {

// Row i holds sin(i * 0.05) in column 0, "acc", and i % 7 in column 1, "steps". The tests rely on
// this order: removing "acc" moves "steps" from index 1 to 0. The caller owns the result.
std::unique_ptr<DataSet> MakeData(int rows)
{
    std::vector<std::vector<double>> values;
    values.reserve(size_t(rows));
    for (int i = 0; i < rows; ++i)
        values.push_back({std::sin(i * 0.05), double(i % 7)});
    return std::unique_ptr<DataSet>(TestSupport::MakeDataSet({"acc", "steps"}, values));
}

// Answers the strip's menu and drag instead of running their loops.
class Strip : public CuttableLinePlotWidget
{
public:
    QStringList shownEntries;
    QString answer;
    QByteArray dragged;
    int drags = 0;

protected:
    QAction* ExecMenu(QMenu* menu, const QPoint&) override
    {
        // Cleared on each call, so text put here beforehand survives only if the strip never got
        // as far as running a menu.
        shownEntries.clear();
        QAction* chosen = nullptr;
        for (QAction* action : menu->actions()) {
            // Hidden actions are neither recorded nor choosable, so an answer naming one picks
            // nothing.
            if (!action->isVisible())
                continue;
            shownEntries << action->text();
            if (action->text() == answer)
                chosen = action;
        }
        // Null when no visible entry matches, which is also what QMenu::exec returns for a
        // dismissed menu.
        return chosen;
    }
    Qt::DropAction ExecDrag(QDrag* drag) override
    {
        ++drags;
        // Copies the payload out during the call, so the tests can read it without keeping the
        // drag object alive.
        dragged = drag->mimeData()->data("signal_start_end");
        return Qt::MoveAction;
    }
};

// The strip is handed plain pointers to the data and the cuts, while the fixture owns both.
// Members are destroyed in reverse order, so the strip has to stay declared last to go before what
// it points to.
struct PlotFixture
{
    std::unique_ptr<DataSet> data;
    CutCollection cuts;
    Strip strip;

    explicit PlotFixture(int rows, int width = 1240, int height = 300, int rightPadding = 0)
        : data(MakeData(rows))
    {
        // Ranges are half-open: this single segment covers rows 0 to rows - 1. Later InsertCut
        // calls in the tests split it, so the whole recording stays covered by segments.
        cuts.InsertCut(0, rows, CutSegment::UNLABELED);
        strip.SetDataSet(data.get());
        strip.SetCutCollection(&cuts);
        strip.SetRightPadding(rightPadding);
        strip.SetSize(width, height);
        // Plots column 0. The strip already has its data, cuts and size at this point;
        // noPanelNoAction covers a strip where this step is left out.
        strip.AddPlot(0);
    }
    // Where the axis starts: the room its numbers and name take.
    int Left() const { return strip.GetAxisPadding(); }
    // Makes the strip this much wider than its axis padding, so the axis
    // has a known length (the width less the right padding and 5).
    void WidenPastAxisStart(int width) { strip.SetSize(Left() + width, strip.height()); }
    // First whole pixel at or right of a row on the strip's axis.
    int X(int row) { return int(std::ceil(float(Left()) + strip.GetTimeAxis()->IndexToPixel(row))); }
};

} // namespace

// Qt Test runs the private slots as tests, and a slot whose name ends in _data supplies the rows
// for the test it is named after. Each test builds its own strip, so selection, cursor and cuts do
// not carry over from one to the next.
class TestCuttableLinePlotWidget : public QObject
{
    Q_OBJECT
private slots:
    void construction();
    void pressLeftOfAxisStartsAtAxis();
    void dragSelectsRows_data();
    void dragSelectsRows();
    void contextMenuEntries_data();
    void contextMenuEntries();
    void contextMenuOutsideSegments();
    void menuEntriesEmitRequests_data();
    void menuEntriesEmitRequests();
    void openPlotShowsTheSegment();
    void openPlotFollowsItsColumn();
    void cursorKeys();
    void dragPayload();
    void timeScaleEvery200Pixels();
    void segmentsDrawnOverTheTiles();
    void axisOverlayFollowsTheMouse();
    void resizeClearsSelection();
    void collapsedLayout_data();
    void collapsedLayout();
    void denseBoundariesOncePerColumn();
    void noPanelNoAction();
};

void TestCuttableLinePlotWidget::construction()
{
    PlotFixture f(1000);
    QCOMPARE(f.strip.GetPlotType(), 1);
    QCOMPARE(f.strip.focusPolicy(), Qt::StrongFocus);
    QCOMPARE(f.strip.contextMenuPolicy(), Qt::CustomContextMenu);
    QVERIFY(f.strip.hasMouseTracking());
    QVERIFY(f.strip.GetEnableOverlay());
    QVERIFY(f.strip.GetShowLabeledData());
    auto* plot = dynamic_cast<CuttableLinePlot*>(f.strip.GetPlot(0));
    QVERIFY(plot);
    QVERIFY(plot->GetShowLabeledData());
    QVERIFY(dynamic_cast<CuttableAmplitudeLine*>(plot->GetAmplitudeLine()));
    // The switch has to reach plots that were added before it was changed, not just the strip's
    // own flag.
    f.strip.ShowLabeledData(false);
    QVERIFY(!plot->GetShowLabeledData());
}

void TestCuttableLinePlotWidget::pressLeftOfAxisStartsAtAxis()
{
    PlotFixture f(1000);
    // Guards the press below: with less padding, Left() - 10 would fall outside the widget.
    QVERIFY(f.Left() > 10);
    QTest::mousePress(&f.strip, Qt::LeftButton, Qt::NoModifier, QPoint(f.Left() - 10, 100));
    QCOMPARE(f.strip.GetSelection().GetStart(), double(f.Left()));
    QVERIFY(f.strip.GetSelection().IsActive());
    // A press fixes only one end. The selection is active from then on, but it becomes valid, and
    // yields a row range, only once a move supplies the other end.
    QVERIFY(!f.strip.GetSelection().IsValid());
    int from = 0;
    int to = 0;
    QVERIFY(!f.strip.GetSelectionRange(from, to));
}

void TestCuttableLinePlotWidget::dragSelectsRows_data()
{
    // Mouse positions right of the axis start.
    QTest::addColumn<int>("pressOffset");
    QTest::addColumn<int>("releaseOffset");
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    // 1001 rows on an axis 1000 px long (right padding 235): one row per pixel.
    QTest::newRow("rightward") << 460 << 660 << 460 << 660;
    QTest::newRow("leftward is ordered") << 660 << 460 << 460 << 660;
    // The axis ends at offset 1000, so the release at 1130 lies beyond it but still inside the
    // widget. The range end is held at 1001, one past the last row index of 1000.
    QTest::newRow("past the last row") << 860 << 1130 << 860 << 1001;
}

void TestCuttableLinePlotWidget::dragSelectsRows()
{
    QFETCH(int, pressOffset);
    QFETCH(int, releaseOffset);
    QFETCH(int, from);
    QFETCH(int, to);
    PlotFixture f(1001, 1240, 300, 235);
    // The axis length is 1240 - 235 - 5 = 1000 px whatever room the axis numbers take, and 1001
    // rows have 1000 steps between them, so an offset in pixels equals a row index.
    f.WidenPastAxisStart(1240);
    QCOMPARE(f.strip.GetTimeAxis()->GetEndPoint().x(), f.Left() + 1000.0);
    const int pressX = f.Left() + pressOffset;
    const int releaseX = f.Left() + releaseOffset;
    // Shown: grabbing a hidden widget sends it a resize, which clears selections.
    f.strip.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f.strip));
    QTest::mousePress(&f.strip, Qt::LeftButton, Qt::NoModifier, QPoint(pressX, 100));
    // Built by hand because a move has no button of its own: the held left button must appear in
    // the buttons argument for this to count as a drag. sendEvent delivers it before returning.
    QMouseEvent move(QEvent::MouseMove, QPointF(releaseX, 100), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&f.strip, &move);
    QTest::mouseRelease(&f.strip, Qt::LeftButton, Qt::NoModifier, QPoint(releaseX, 100));
    QVERIFY(f.strip.GetSelection().IsActive()); // release keeps the drag
    int a = -1;
    int b = -1;
    QVERIFY(f.strip.GetSelectionRange(a, b));
    QCOMPARE(a, from);
    QCOMPARE(b, to);
    // The band is drawn, yellow over the plot.
    const QImage image = f.strip.grab().toImage();
    // Rendering the strip must not disturb the selection that is being drawn.
    QVERIFY(f.strip.GetSelection().IsValid());
    // Off the grid lines, which lie every 10 px.
    auto offGrid = [](int x) { return x - x % 10 + 3; };
    // Samples the middle of the drag, moved to 3 px past a multiple of ten: x = 717 becomes 713.
    // Height 32 avoids the horizontal grid lines in the same way.
    const QColor inside(image.pixel(offGrid((pressX + releaseX) / 2), 32));
    // Yellow over white lowers blue and leaves red high, so the gap between the two channels shows
    // the band without fixing its exact shade.
    QVERIFY2(inside.blue() < inside.red() - 60, qPrintable(inside.name()));
    // The larger of the two positions is the right edge of the band, since a leftward drag is
    // released at its left edge. Full blue 40 px further on shows that the band stops there.
    const int beyond = offGrid(std::max(pressX, releaseX) + 40);
    if (beyond < image.width())
        QCOMPARE(QColor(image.pixel(beyond, 32)).blue(), 255);
}

void TestCuttableLinePlotWidget::contextMenuEntries_data()
{
    QTest::addColumn<int>("state");
    QTest::addColumn<bool>("select");
    QTest::addColumn<QStringList>("entries");
    // With a selection the entries no longer depend on the segment under the mouse: "Remove
    // Label(s)" is offered over an unlabelled segment too, which does not happen without a
    // selection.
    const QStringList selection = {"Zoom On Region", "Save Template", "Search Selection", "Remove Label(s)"};
    QTest::newRow("labelled") << int(CutSegment::LABELED) << false
                              << QStringList{"Save Template", "Open Plot", "Open Crystal Ball", "Move To",
                                             "Remove Label(s)"};
    QTest::newRow("unlabelled") << int(CutSegment::UNLABELED) << false
                                << QStringList{"Save Template", "Open Plot", "Open Crystal Ball", "Move To"};
    QTest::newRow("result") << int(CutSegment::RESULT) << false
                            << QStringList{"Save Template", "Open Plot", "Open Crystal Ball", "Move To",
                                           "Remove Label(s)"};
    QTest::newRow("selection over a labelled segment") << int(CutSegment::LABELED) << true << selection;
    QTest::newRow("selection over an unlabelled segment") << int(CutSegment::UNLABELED) << true << selection;
}

void TestCuttableLinePlotWidget::contextMenuEntries()
{
    QFETCH(int, state);
    QFETCH(bool, select);
    QFETCH(QStringList, entries);
    PlotFixture f(1000);
    // Splits the recording into [0,300), [300,600) and [600,1000); only the middle segment, which
    // is the one clicked, has the state under test.
    CutSegment* middle = f.cuts.InsertCut(300, 600, CutSegment::SEGMENT_STATE(state));
    QVERIFY(middle);
    if (select) {
        QTest::mousePress(&f.strip, Qt::LeftButton, Qt::NoModifier, QPoint(500, 100));
        QMouseEvent move(QEvent::MouseMove, QPointF(700, 100), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&f.strip, &move);
    }
    // A right click: the toolkit's context-menu request reaches the strip's menu.
    QContextMenuEvent click(QContextMenuEvent::Mouse, QPoint(f.X(450), 100));
    QApplication::sendEvent(&f.strip, &click);
    QVERIFY(click.isAccepted());
    QCOMPARE(f.strip.shownEntries, entries);
    int cursor = -1;
    // The right click also places the cursor. One row of slack is allowed because the 1000 rows do
    // not fall on whole pixels.
    QVERIFY(f.strip.GetCursorIndex(cursor));
    QVERIFY(std::abs(cursor - 450) <= 1);
}

void TestCuttableLinePlotWidget::contextMenuOutsideSegments()
{
    PlotFixture f(1000);
    // A marker that ExecMenu would clear. Finding it unchanged shows that no menu was run, which
    // an empty list could not tell apart from a menu without entries.
    f.strip.shownEntries = QStringList{"untouched"};
    f.strip.showContextMenu(QPoint(10, 100)); // left of the axis: before row 0
    QCOMPARE(f.strip.shownEntries, QStringList{"untouched"});
    QVERIFY(f.strip.CreateContextMenu(QPoint(10, 100)) == nullptr);
    // Past the last row.
    QVERIFY(f.strip.CreateContextMenu(QPoint(int(f.strip.GetTimeAxis()->GetEndPoint().x()) + 60, 100)) == nullptr);
}

void TestCuttableLinePlotWidget::menuEntriesEmitRequests_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<bool>("select");
    // Holds the text made by SIGNAL(), which QSignalSpy accepts in place of a member pointer. That
    // lets one test body watch signals with different parameters.
    QTest::addColumn<QByteArray>("signal");
    QTest::newRow("save") << "Save Template" << false << QByteArray(SIGNAL(SaveActionRequested()));
    QTest::newRow("move") << "Move To" << false << QByteArray(SIGNAL(MoveActionRequested()));
    QTest::newRow("remove") << "Remove Label(s)" << true << QByteArray(SIGNAL(DeleteActionRequested()));
    QTest::newRow("search") << "Search Selection" << true << QByteArray(SIGNAL(SearchActionRequested()));
    QTest::newRow("zoom") << "Zoom On Region" << true << QByteArray(SIGNAL(ZoomOnRegion(int, int)));
}

void TestCuttableLinePlotWidget::menuEntriesEmitRequests()
{
    QFETCH(QString, entry);
    QFETCH(bool, select);
    QFETCH(QByteArray, signal);
    PlotFixture f(1001, 1240, 300, 235);
    f.WidenPastAxisStart(1240); // one row per pixel
    if (select) {
        // Dragged leftwards: the rows still come out in order.
        QTest::mousePress(&f.strip, Qt::LeftButton, Qt::NoModifier, QPoint(f.Left() + 660, 100));
        QMouseEvent move(QEvent::MouseMove, QPointF(f.Left() + 460, 100), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&f.strip, &move);
    }
    // The spy must be connected before the menu runs, because the chosen entry emits its signal
    // while showContextMenu is still executing.
    QSignalSpy spy(&f.strip, signal.constData());
    f.strip.answer = entry;
    // Offset 560 is row 560, in the middle of the selected range 460 to 660.
    f.strip.showContextMenu(QPoint(f.Left() + 560, 100));
    QCOMPARE(spy.count(), 1);
    if (entry == "Zoom On Region") {
        QCOMPARE(spy.at(0).at(0).toInt(), 460);
        QCOMPARE(spy.at(0).at(1).toInt(), 660);
    }
}

void TestCuttableLinePlotWidget::openPlotShowsTheSegment()
{
    PlotFixture f(1000);
    f.cuts.InsertCut(200, 400, CutSegment::UNLABELED);
    f.strip.answer = "Open Plot";
    // Counted before the plot opens, so the last check can tell that closing leaves no window
    // behind.
    const int before = QApplication::topLevelWidgets().size();
    f.strip.showContextMenu(QPoint(f.X(300), 100));
    LinePlotWidget* plot = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* p = dynamic_cast<LinePlotWidget*>(w))
            plot = p;
    QVERIFY(plot);
    QCOMPARE(plot->GetAttributeID(), 0);
    QCOMPARE(plot->GetFrom(), 200);
    QCOMPARE(plot->GetTo(), 400);
    // The opened plot has an axis of its own that counts from the start of the segment: rows 200
    // to 399 become 0 to 199.
    QCOMPARE(plot->GetTimeAxis()->GetLastIndex(), 199);
    // The count is compared straight afterwards without running the event loop, so the windows
    // must be gone by the time this call returns.
    f.strip.CloseOpenedWindows();
    QCOMPARE(QApplication::topLevelWidgets().size(), before);
}

// The plot of a segment reads its column wherever it moves (a cancelled run
// put back a column before it) and closes, saying so, when it goes.
void TestCuttableLinePlotWidget::openPlotFollowsItsColumn()
{
    PlotFixture f(1000);
    ColumnWatch watch(&f.strip, &f.strip); // the main window's, found from the strip
    // The reported messages are shared by the whole program. Without this, one left by an earlier
    // test would fail the check that nothing was shown.
    ErrorReporter::Clear();
    const quint64 run = f.data->BeginColumnCheckpoint();
    // "steps" moves from index 1 to 0, so the strip's plot of column 0 now reads "steps", and the
    // window opened below starts out on that column.
    f.data->RemoveAttribute(QString("acc"));
    f.cuts.InsertCut(200, 400, CutSegment::UNLABELED);
    f.strip.answer = "Open Plot";
    f.strip.showContextMenu(QPoint(f.X(300), 100));
    // Becomes null by itself when the window is deleted, which is how the end of the test notices
    // that it closed.
    QPointer<LinePlotWidget> plot;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* p = dynamic_cast<LinePlotWidget*>(w))
            plot = p;
    QVERIFY(plot);
    QCOMPARE(plot->GetVerticalAxis()->GetLabel(), QString("steps"));
    QVERIFY(f.data->RestoreColumnCheckpoint(run));
    // Restoring puts "acc" back at index 0 and "steps" at 1. The open plot has to follow to index
    // 1 instead of staying on 0, which would now show the wrong column.
    watch.ColumnsChanged(f.data.get());
    QCOMPARE(plot->GetAttributeID(), 1);
    QCOMPARE(plot->GetVerticalAxis()->GetLabel(), QString("steps"));
    QVERIFY(ErrorReporter::Shown().isEmpty());
    // Taken now because the expected message names the window, which no longer exists when the
    // message is checked.
    const QString title = plot->windowTitle();
    f.data->RemoveAttribute(QString("steps"));
    watch.ColumnsChanged(f.data.get());
    // Runs the event loop until the window is deleted or the wait times out, so the deletion may
    // be deferred.
    QTRY_VERIFY(!plot);
    QCOMPARE(ErrorReporter::Last().second, ColumnWatch::GoneText("steps", title));
}

void TestCuttableLinePlotWidget::cursorKeys()
{
    PlotFixture f(100);
    int cursor = 0;
    QVERIFY(!f.strip.GetCursorIndex(cursor));
    QTest::keyClick(&f.strip, Qt::Key_Right);
    QVERIFY(f.strip.GetCursorIndex(cursor));
    // With no cursor set, the first Right lands on 4, as a step of four from row 0 would.
    QCOMPARE(cursor, 4);
    QTest::keyClick(&f.strip, Qt::Key_Left);
    QTest::keyClick(&f.strip, Qt::Key_Left);
    QVERIFY(f.strip.GetCursorIndex(cursor));
    // Two steps left from 4 stop at row 0 and do not go negative.
    QCOMPARE(cursor, 0);
    // Right from n - 3 of n rows: one past the last row, no further.
    f.strip.showContextMenu(QPoint(f.X(97), 100));
    QVERIFY(f.strip.GetCursorIndex(cursor));
    // Exact here, unlike in contextMenuEntries: 100 rows on this width leave several pixels per
    // row, so rounding to a whole pixel cannot change the row.
    QCOMPARE(cursor, 97);
    QTest::keyClick(&f.strip, Qt::Key_Right);
    QVERIFY(f.strip.GetCursorIndex(cursor));
    // A full step of four would give 101; the cursor is held at 100, the row count.
    QCOMPARE(cursor, 100);
    QTest::keyClick(&f.strip, Qt::Key_Right);
    QVERIFY(f.strip.GetCursorIndex(cursor));
    QCOMPARE(cursor, 100);
    QSignalSpy cut(&f.strip, &CuttableLinePlotWidget::CutRequested);
    QTest::keyClick(&f.strip, Qt::Key_C);
    QCOMPARE(cut.count(), 1);
    // A press takes the cursor away.
    QTest::mousePress(&f.strip, Qt::LeftButton, Qt::NoModifier, QPoint(300, 100));
    QVERIFY(!f.strip.GetCursorIndex(cursor));
}

void TestCuttableLinePlotWidget::dragPayload()
{
    // The caller owns the returned object. Its one format carries the segment's index as decimal
    // text, not its rows, although the format name speaks of start and end.
    std::unique_ptr<QMimeData> first(CuttableLinePlotWidget::CreateSegmentMimeData(0));
    QCOMPARE(first->data("signal_start_end"), QByteArray("0"));
    QCOMPARE(first->formats(), QStringList{"signal_start_end"});
    std::unique_ptr<QMimeData> later(CuttableLinePlotWidget::CreateSegmentMimeData(1234));
    QCOMPARE(later->data("signal_start_end"), QByteArray("1234"));

    PlotFixture f(1000);
    f.cuts.InsertCut(300, 600, CutSegment::UNLABELED); // segments 0, 1, 2
    QTest::mouseDClick(&f.strip, Qt::LeftButton, Qt::NoModifier, QPoint(f.X(450), 100));
    QCOMPARE(f.strip.drags, 1);
    QCOMPARE(f.strip.dragged, QByteArray("1"));
    QTest::mouseDClick(&f.strip, Qt::LeftButton, Qt::NoModifier, QPoint(f.X(100), 100));
    QCOMPARE(f.strip.dragged, QByteArray("0"));
    QTest::mouseDClick(&f.strip, Qt::LeftButton, Qt::NoModifier, QPoint(10, 100)); // outside every segment
    // Still 2 after three double clicks: the last one hit no segment and started no drag.
    QCOMPARE(f.strip.drags, 2);
    const QPixmap picture = f.strip.CreateDragPixmap(300, 600);
    QCOMPARE(picture.size(), QSize(300, 100));
}

void TestCuttableLinePlotWidget::timeScaleEvery200Pixels()
{
    // 10001 rows, 4005 px, right padding 0: the axis runs 4000 px from its start.
    PlotFixture f(10001, 4005, 200);
    f.WidenPastAxisStart(4005);
    const int left = f.Left();
    QCOMPARE(f.strip.GetTimeAxis()->GetEndPoint().x(), left + 4000.0);
    const QImage image = f.strip.grab().toImage();
    // Looks 18 px above the bottom edge of the 200 px high strip, where a dark pixel means a tick.
    auto tick = [&](int x) { return qGray(image.pixel(x, 200 - 18)) < 100; };
    for (int x = left; x <= left + 3800; x += 200)
        QVERIFY2(tick(x), qPrintable(QString("tick at %1").arg(x)));
    // Halfway between two ticks the same height must be light; otherwise a horizontal line there
    // would pass the loop above.
    QVERIFY(!tick(left + 100));
    QVERIFY(!tick(left + 3900));
    // 10001 rows on 4000 px make 2.5 rows per pixel, so 200 px is row 500 and 3800 px is row 9500.
    // The times in this data run one ahead of the row index.
    QCOMPARE(f.strip.GetTimeAxis()->PixelToIndex(left + 200.0f), 500);
    QCOMPARE(f.strip.GetTimeAxis()->PixelToIndex(left + 3800.0f), 9500);
    QCOMPARE(f.data->GetItem(9500)->GetTime(), QString("9501"));
}

void TestCuttableLinePlotWidget::segmentsDrawnOverTheTiles()
{
    PlotFixture f(1000);
    CutSegment* labelled = f.cuts.InsertCut(100, 300, CutSegment::LABELED);
    labelled->SetColor(Qt::red);
    f.cuts.InsertCut(500, 700, CutSegment::RESULT);
    f.strip.UpdateCutViz();
    const QImage image = f.strip.grab().toImage();
    const QColor red(image.pixel(f.X(200), 3));
    // Full red with lowered green and blue accepts a translucent fill over white as well as a
    // solid one.
    QVERIFY2(red.red() == 255 && red.green() < 200 && red.blue() < 200, qPrintable(red.name()));
    const QColor grey(image.pixel(f.X(600), 3));
    // Nearly equal red and blue mean a neutral tone, and red below 240 tells it from the white
    // background.
    QVERIFY(grey.red() < 240 && std::abs(grey.red() - grey.blue()) < 4);
    QCOMPARE(QColor(image.pixel(f.X(400), 3)), QColor(Qt::white)); // unlabelled: not filled
    // Outlines at the boundaries, also of unlabelled segments.
    const int boundary = int(float(f.Left()) + f.strip.GetTimeAxis()->IndexToPixel(700));
    QVERIFY(qGray(image.pixel(boundary, 3)) < qGray(image.pixel(f.X(650), 3)));
    // Hiding labelled data outlines only the others, in the collapsed layout.
    f.strip.ShowLabeledData(false);
    QVERIFY(!f.strip.GetShowLabeledData());
    const QImage collapsed = f.strip.grab().toImage();
    // Full green where the red fill used to be: the labelled segment is no longer painted there.
    QCOMPARE(QColor(collapsed.pixel(f.X(200), 3)).green(), 255);
}

void TestCuttableLinePlotWidget::axisOverlayFollowsTheMouse()
{
    PlotFixture f(1000);
    // Counts the pixels in one column that are darker than 200. The difference between two counts
    // shows the overlay, since grid and curve contribute the same to both.
    auto darkRows = [&](const QImage& image, int x) {
        int n = 0;
        for (int y = 0; y < image.height(); ++y)
            n += qGray(image.pixel(x, y)) < 200 ? 1 : 0;
        return n;
    };
    // No button is held, so this is plain hovering and starts no selection.
    QMouseEvent move(QEvent::MouseMove, QPointF(700, 100), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(&f.strip, &move);
    QCOMPARE(f.strip.GetMouseX(), 700);
    const int with = darkRows(f.strip.grab().toImage(), 690);
    f.strip.SetEnableOverlay(false);
    QVERIFY(!f.strip.GetEnableOverlay());
    const int without = darkRows(f.strip.grab().toImage(), 690);
    // The overlay must darken more than 100 of the 300 rows in a column 10 px left of the mouse.
    QVERIFY2(with > without + 100, qPrintable(QString("%1 vs %2").arg(with).arg(without)));
    // Once the mouse leaves the strip, no ticks stay where it last was.
    f.strip.SetEnableOverlay(true);
    // The same count as before shows that the mouse position was kept while the overlay was off.
    QCOMPARE(darkRows(f.strip.grab().toImage(), 690), with);
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(&f.strip, &leave);
    QCOMPARE(darkRows(f.strip.grab().toImage(), 690), without);
}

void TestCuttableLinePlotWidget::resizeClearsSelection()
{
    PlotFixture f(1000);
    f.strip.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f.strip));
    QTest::mousePress(&f.strip, Qt::LeftButton, Qt::NoModifier, QPoint(300, 100));
    QMouseEvent move(QEvent::MouseMove, QPointF(400, 100), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&f.strip, &move);
    QVERIFY(f.strip.GetSelection().IsValid());
    // The selection is held in pixels, and a new width changes which rows those pixels stand for.
    f.strip.resize(1500, 300);
    QCoreApplication::processEvents();
    QVERIFY(!f.strip.GetSelection().IsValid());
    QCOMPARE(f.strip.GetVisibleStart(), -1);
}

void TestCuttableLinePlotWidget::collapsedLayout_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("adjusted");
    // Segments [0,100) unlabelled, [100,250) labelled (20 samples),
    // [250,1150) labelled (90 samples), [1150,2000) unlabelled.
    QTest::newRow("in the first segment") << 50 << 50;
    // The index is a position in the collapsed layout and the result a row of the full recording.
    // Collapsed, the first block takes 100 to 119; its 150 rows shrink to 20, so 130 are added:
    // 110 + 130 = 240.
    QTest::newRow("in the first labelled block") << 110 << 240;
    // Both blocks lie before this position, so it gains 130 + (900 - 90) = 940 rows: 300 + 940 =
    // 1240.
    QTest::newRow("behind both blocks") << 300 << 1240;
}

void TestCuttableLinePlotWidget::collapsedLayout()
{
    QFETCH(int, index);
    QFETCH(int, adjusted);
    QCOMPARE(CuttableAmplitudeLine::CollapsedLength(150), 20);
    QCOMPARE(CuttableAmplitudeLine::CollapsedLength(900), 90);
    // The three lengths fit a tenth of the segment with a minimum of 20: 900 gives 90, while 150
    // and 5 both give 20. A very short segment therefore grows when collapsed.
    QCOMPARE(CuttableAmplitudeLine::CollapsedLength(5), 20);
    PlotFixture f(2000);
    f.cuts.InsertCut(100, 250, CutSegment::LABELED);
    // The two adjoining labelled segments have to stay separate. Merged into 1050 rows they would
    // collapse to 105, and index 110 would come out as 1055 instead of 240.
    f.cuts.InsertCut(250, 1150, CutSegment::LABELED);
    QCOMPARE(f.strip.computeAdjustedTimePosition(index), adjusted);
}

void TestCuttableLinePlotWidget::noPanelNoAction()
{
    auto data = MakeData(100);
    CutCollection cuts;
    cuts.InsertCut(0, 100, CutSegment::UNLABELED);
    // No plot is added to this strip. It is declared after the data and the cuts so that it is
    // destroyed before them.
    Strip strip;
    strip.SetDataSet(data.get());
    strip.SetCutCollection(&cuts);
    strip.SetSize(800, 200);
    QTest::mousePress(&strip, Qt::LeftButton, Qt::NoModifier, QPoint(300, 100));
    QVERIFY(!strip.GetSelection().IsActive());
    QTest::mouseDClick(&strip, Qt::LeftButton, Qt::NoModifier, QPoint(300, 100));
    QCOMPARE(strip.drags, 0);
    QVERIFY(strip.CreateContextMenu(QPoint(300, 100)) == nullptr);
    int from = 0;
    int to = 0;
    QVERIFY(!strip.GetSelectionRange(from, to));
    (void)strip.grab(); // paints without a time axis
}

// A search with thousands of hits on a long recording: at most one boundary
// per pixel column, and the crowded ones leave the data visible.
void TestCuttableLinePlotWidget::denseBoundariesOncePerColumn()
{
    const int rows = 40000;
    PlotFixture f(rows, 1240, 300);
    for (int k = 0; k < 10000; ++k)
        QVERIFY(f.cuts.InsertCut(4 * k + 1, 4 * k + 3, CutSegment::RESULT));
    // 10000 hits of two rows each, plus 10001 gaps: one before the first hit, 9999 between hits
    // and one after the last.
    QCOMPARE(f.cuts.GetSegmentCount(), 20001);
    const QImage image = f.strip.grab().toImage();
    QVERIFY(f.strip.GetBoundariesDrawn() > 0);
    // More than 30 rows share each pixel column, so several boundaries fall on the same one and
    // must be drawn as a single line.
    QVERIFY(f.strip.GetBoundariesDrawn() <= f.strip.width());
    // Half way down, away from the ticks, most of the strip is not black.
    const int y = image.height() / 2;
    int black = 0;
    for (int x = 0; x < image.width(); ++x)
        black += qGray(image.pixel(x, y)) < 64;
    QVERIFY2(black < image.width() / 4, qPrintable(QString::number(black)));

    // Sparse boundaries: each end of each segment, one line each.
    PlotFixture sparse(rows, 1240, 300);
    QVERIFY(sparse.cuts.InsertCut(10000, 20000, CutSegment::RESULT));
    // Renders the strip, so that the count read next belongs to this layout.
    sparse.strip.grab();
    // Three segments have six ends but only four distinct positions, rows 0, 10000, 20000 and
    // 40000: a boundary shared by two neighbours counts once.
    QCOMPARE(sparse.strip.GetBoundariesDrawn(), 4);
}

// The moc file included below has to stay, because the class with Q_OBJECT is declared in this
// source file and not in a header.
KELVORA_TEST_MAIN(TestCuttableLinePlotWidget)
#include "tst_cuttablelineplotwidget.moc"
