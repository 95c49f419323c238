// Every study and scene window, opened as "Temporal Lens Study" opens it on a
// data set the main window's watch announces, follows what happens to the
// data: its "Data Attribute:" box drives its view and lists the columns
// there are; a column rewritten in place is drawn on an axis that holds its
// values; rows inserted in front leave every lens, level, handle, stack and
// picked stretch on its rows.

#include "Common/Widgets/columnwatch.h"
#include "Common/Widgets/errorreporter.h"
#include "Common/Widgets/modalseam.h"
#include "DataHandler/dataset.h"
#include "TemporalLens/BookmarkScene/bookmarkchilditem.h"
#include "TemporalLens/BookmarkScene/bookmarklineplot.h"
#include "TemporalLens/BookmarkScene/bookmarkmaingraphitem.h"
#include "TemporalLens/BookmarkScene/bookmarkscene.h"
#include "TemporalLens/BookmarkScene/bookmarkscenewidget.h"
#include "TemporalLens/ChronoLenseScene/chronolensscene.h"
#include "TemporalLens/ChronoLenseScene/chronolenswidget.h"
#include "TemporalLens/ChronoLenseScene/lensgraphitem.h"
#include "TemporalLens/StackLensScene/stacklensgraphitem.h"
#include "TemporalLens/StackLensScene/stacklenshandle.h"
#include "TemporalLens/StackLensScene/stacklensscene.h"
#include "TemporalLens/StackLensScene/stacklenswidget.h"
#include "TemporalLens/Visualizers/Widgets/signallensplot.h"
#include "TemporalLens/Visualizers/Widgets/signallensriverplot.h"
#include "TemporalLens/Visualizers/Widgets/smoothsignallensplot.h"
#include "TemporalLens/Visualizers/Widgets/stackzoomselectionplotwidget.h"
#include "TemporalLens/Visualizers/Widgets/stackzoomvisualiser.h"
#include "TemporalLens/Visualizers/Widgets/timeintensitypixelplot.h"
#include "TemporalLens/Visualizers/Widgets/timeintensityriverplot.h"
#include "TemporalLens/Visualizers/Widgets/timeintensitytwodpixelplot.h"
#include "TemporalLens/Visualizers/nonlineartimeplot.h"
#include "TemporalLens/Visualizers/smoothtimeplot.h"
#include "TemporalLens/Widgets/binnedstudywidgets.h"
#include "TemporalLens/Widgets/focusandcontextwidget.h"
#include "TemporalLens/Widgets/focuscontextstudywidget.h"
#include "TemporalLens/Widgets/lensbinstudywidgets.h"
#include "TemporalLens/Widgets/linegraphstudywidget.h"
#include "TemporalLens/Widgets/signallensstudywidget.h"
#include "TemporalLens/Widgets/stackzoomstudywidget.h"
#include "TemporalLens/Widgets/temporallensuserwindow.h"
#include "TemporalLens/Widgets/zoomstudywidget.h"
#include "TemporalLens/ZoomScene/zoomscene.h"
#include "TemporalLens/ZoomScene/zoomscenegraphitem.h"
#include "TemporalLens/ZoomScene/zoomscenehandle.h"
#include "TemporalLens/ZoomScene/zoomscenewidget.h"
#include "TemporalLens/studylabelinstance.h"
#include "Visualizers/TimeIntensityGraph/Widgets/plotarealabelwidget.h"
#include "Visualizers/TimeIntensityGraph/Widgets/plotzoomwidget.h"
#include "Visualizers/TimeIntensityGraph/Widgets/selectionplotlabelwidget.h"
#include "Visualizers/TimeIntensityGraph/timeaxis.h"
#include "Visualizers/TimeIntensityGraph/verticalaxis.h"
#include "lenstestinput.h"
#include "scenetestsupport.h"
#include "testmain.h"
#include "testsupport.h"

#include <QComboBox>
#include <QGraphicsView>
#include <QtTest>
#include <cmath>
#include <functional>
#include <memory>
#include <vector>

namespace {

// Long enough to hold the fixed rows used below, the last being 3100, and a whole number of
// periods of both columns. Half of it is where RewriteA stops changing values.
constexpr int kRows = 4000;
// Rows a merge puts in front.
constexpr int kFront = 700;

// "x" a column the tests take away, "a" a saw tooth 0 .. 99 and "b" a
// square wave -50 / 50: the two draw different pictures.
std::unique_ptr<DataSet> FollowedData()
{
    // The tests address these columns by position: 0 is "x", 1 is "a" and 2 is "b", until a test
    // removes the first one.
    std::vector<double> x(kRows), a(kRows), b(kRows);
    for (int i = 0; i < kRows; ++i) {
        x[size_t(i)] = 7.0;
        a[size_t(i)] = double(i % 100);
        // Integer division numbers the blocks of 250 rows, and odd blocks are high: rows 0 to 249
        // give -50, rows 250 to 499 give 50.
        b[size_t(i)] = (i / 250) % 2 ? 50.0 : -50.0;
    }
    return TestSupport::MakeColumnDataSet({"x", "a", "b"}, {x, a, b});
}

// A launcher on a data set whose changes a watch announces, as the main
// window opens it.
struct Study
{
    // The members stand in order of dependence: the watch looks at the data set and the launcher
    // uses both, so each is built after what it needs.
    std::unique_ptr<DataSet> data = FollowedData();
    ColumnWatch watch{nullptr};
    std::unique_ptr<TemporalLensUserWindow> launcher;

    Study()
    {
        // The column ranges are computed before any window can open, so that the first value axes
        // already have a range to read.
        data->ComputeMinMax();
        watch.Watch(data.get());
        launcher = std::make_unique<TemporalLensUserWindow>(data.get());
        // Connects the launcher to the watch; the tests rely on this link for a change to reach
        // the windows and the labels after Announce.
        launcher->FollowColumns(&watch);
    }
    // The launcher has to go while the watch and the data set it was given still exist. The order
    // of the members would do the same; the reset keeps that true if they are rearranged.
    ~Study() { launcher.reset(); }

    // Takes the launcher's slot as a member pointer, so one table can name every kind of window.
    // The result is null if the newest window is not a BaseUserWidget.
    BaseUserWidget* Open(void (TemporalLensUserWindow::*open)())
    {
        (launcher.get()->*open)();
        // The launcher appends what it opens, so the last entry is the window just made. The
        // events are then run so that it is laid out before a test measures or draws on it.
        auto* window = qobject_cast<BaseUserWidget*>(launcher->GetOpenedWindows().last());
        QCoreApplication::processEvents();
        return window;
    }
    // "a" rewritten in place: its first half 1000 .. 1990, its second
    // half as it was (0 .. 99).
    void RewriteA()
    {
        // The first half peaks at 1000 + 10 * 99 = 1990, while the second half still holds 0 to
        // 99. The minimum of the column stays 0 and only its top moves, from 99 to 1990.
        std::vector<double> values(kRows);
        for (int i = 0; i < kRows; ++i)
            values[size_t(i)] = i < kRows / 2 ? 1000.0 + 10.0 * double(i % 100) : double(i % 100);
        // The column is looked up by name, so this still rewrites "a" after columns have been
        // removed in front of it.
        QVERIFY(data->SetColumnValues(data->GetAttributeIndex("a"), values.data(), kRows));
        watch.Announce();
    }
    void Choose(BaseUserWidget* window, int column)
    {
        // Setting the index changes what the box shows but does not emit activated, which Qt keeps
        // for a user's choice. Doing both stands for a real pick.
        window->GetAttributeCombo()->setCurrentIndex(column);
        emit window->GetAttributeCombo()->activated(column);
        QCoreApplication::processEvents();
    }
};

// What a test reads of one kind of window: the column its view shows, the
// top of its value axis (none: NaN), and a stretch of rows it shows: one a
// test places (a lens, a zoom level, a handle, a stack, a picked stretch)
// or, for a view over every row, 0 and the last row its axis lays out.
struct WindowProbe
{
    // The launcher slot that opens this kind of window. The other members cast the window to the
    // type this slot makes, so a row of the table has to keep them matched.
    void (TemporalLensUserWindow::*open)() = nullptr;
    std::function<int(BaseUserWidget*)> column;
    // Has to be set in every row, because the rewrite test calls it without asking. A view with no
    // value axis returns NaN here instead of leaving it empty.
    std::function<double(BaseUserWidget*)> maximum;
    // Left empty for a view over every row. Whether it is set also decides what the merge test
    // expects: a stretch that moves, or one that grows.
    std::function<void(BaseUserWidget*)> place;
    // First and last row of the stretch. A negative pair means that what the test placed is not
    // there or not where it should be, and the merge test rejects it.
    std::function<QPair<int, int>(BaseUserWidget*)> stretch;
};

// An unchecked cast: the caller has to name the type that the probe's own slot opens, as nothing
// here would notice another one.
template <class Window>
Window* As(BaseUserWidget* window)
{
    return static_cast<Window*>(window);
}

double AxisTop(const VerticalAxis* axis)
{
    return double(axis->GetMaximum());
}

// A missing axis gives (0, -1), which fails the merge test's check that the stretch ends after it
// starts.
QPair<int, int> WholeAxis(TimeAxis* axis)
{
    return qMakePair(0, axis ? axis->GetLastIndex() : -1);
}

// A lens made as a user makes one: a drag, then "Zoom on Region".
void PlaceLens(BaseUserWidget* window)
{
    // The cast goes to the base that the four lens windows share, so this function and LensRows
    // serve all of them.
    auto* view = As<LensLineStudyWidget>(window)->GetView();
    LensTestZoomOn(view, 300, 400);
}

QPair<int, int> LensRows(BaseUserWidget* window)
{
    const SignalLensModel& model = As<LensLineStudyWidget>(window)->GetView()->GetModel();
    return qMakePair(model.GetZoomStartIndex(), model.GetZoomEndIndex());
}

// The four lens windows differ only in the slot that opens them and in where their value axis is
// found, so those two are parameters and the rest is filled in here.
WindowProbe LensProbe(void (TemporalLensUserWindow::*open)(), std::function<double(BaseUserWidget*)> maximum)
{
    return {open, [](BaseUserWidget* w) { return As<LensLineStudyWidget>(w)->GetView()->GetDataAttribute(); }, maximum,
            PlaceLens, LensRows};
}

// The first handle of type 0, or null when the graph has none. The list also holds the boundaries,
// which the tests read as its last entry, so taking just any handle would not do.
ZoomSceneHandle* MovableHandle(ZoomSceneGraphItem* graph)
{
    for (ZoomSceneHandle* handle : graph->GetHandles()) {
        if (handle->GetType() == 0)
            return handle;
    }
    return nullptr;
}

// The same search on a level of the stack lens, whose handle list is returned by pointer.
StackLensHandle* MovableHandle(StackLensGraphItem* level)
{
    for (StackLensHandle* handle : *level->GetHandles()) {
        if (handle->GetType() == 0)
            return handle;
    }
    return nullptr;
}

// Renders only the central widget. The window's tool bars lie outside it, so a difference between
// two shots comes from the view's side and not from a tool bar.
QImage Shot(BaseUserWidget* window)
{
    return window->centralWidget()->grab().toImage();
}

} // namespace

// Qt Test stores table values in a QVariant, so the struct has to be declared to the meta type
// system, at global scope and before addColumn or QFETCH names it.
Q_DECLARE_METATYPE(WindowProbe)

class TestLensFollow : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        // Both are static and outlive a test. An error kept from an earlier row would fail the
        // later checks that none was shown.
        ModalSeam::ClearAnswers();
        ErrorReporter::Clear();
    }

    // The common table of the three tests that cover every window; their own data slots just call
    // it. Its name ends in _data, so Qt Test does not run it as a test. A new kind of window gets
    // all three tests by one more row here.
    void windows_data()
    {
        QTest::addColumn<WindowProbe>("probe");
        using L = TemporalLensUserWindow;
        // NaN marks a view without a value axis. It equals nothing, not even itself, so the tests
        // ask for it with isnan and skip the comparison.
        const auto none = [](BaseUserWidget*) { return std::nan(""); };
        // The null in fourth place leaves the place function empty, which puts this row among the
        // views over every row.
        QTest::newRow("Line Graph") << WindowProbe{
            &L::openLineGraphWidget,
            [](BaseUserWidget* w) { return As<LineGraphStudyWidget>(w)->GetView()->GetPlot(0)->GetAttributeID(); },
            [](BaseUserWidget* w) {
                return AxisTop(As<LineGraphStudyWidget>(w)->GetView()->GetPlot(0)->GetVerticalAxis());
            },
            nullptr,
            [](BaseUserWidget* w) { return WholeAxis(As<LineGraphStudyWidget>(w)->GetView()->GetTimeAxis()); }};
        QTest::newRow("Pixel Plot") << WindowProbe{
            &L::openPixelPlotWidget,
            [](BaseUserWidget* w) { return As<PixelPlotStudyWidget>(w)->GetView()->GetDataAttribute(); }, none, nullptr,
            [](BaseUserWidget* w) { return WholeAxis(As<PixelPlotStudyWidget>(w)->GetView()->GetTimeAxis()); }};
        QTest::newRow("2D Pixel Plot") << WindowProbe{
            &L::openPixelPlot2DWidget,
            [](BaseUserWidget* w) { return As<PixelPlot2DStudyWidget>(w)->GetView()->GetDataAttribute(); }, none,
            nullptr,
            [](BaseUserWidget* w) { return WholeAxis(As<PixelPlot2DStudyWidget>(w)->GetView()->GetTimeAxis()); }};
        QTest::newRow("River Plot") << WindowProbe{
            &L::openRiverPlotWidget,
            [](BaseUserWidget* w) { return As<RiverPlotStudyWidget>(w)->GetView()->GetDataAttribute(); },
            [](BaseUserWidget* w) { return AxisTop(As<RiverPlotStudyWidget>(w)->GetView()->GetValueAxis()); }, nullptr,
            [](BaseUserWidget* w) { return WholeAxis(As<RiverPlotStudyWidget>(w)->GetView()->GetTimeAxis()); }};
        // Reading the axis needs the concrete view type, so the view is cast once more, to the
        // class that belongs to this slot.
        QTest::newRow("Signal Lens Plot") << LensProbe(&L::openSignalLensWidget, [](BaseUserWidget* w) {
            auto* view = static_cast<SignalLensPlot*>(As<LensLineStudyWidget>(w)->GetView());
            return AxisTop(view->GetLinePlot()->GetVerticalAxis());
        });
        QTest::newRow("Smooth Signal Lens Plot") << LensProbe(&L::openSmoothSignalLensWidget, [](BaseUserWidget* w) {
            auto* view = static_cast<SmoothSignalLensPlot*>(As<LensLineStudyWidget>(w)->GetView());
            return AxisTop(view->GetLinePlot()->GetVerticalAxis());
        });
        QTest::newRow("Pixel Lens Plot") << LensProbe(&L::openPixelLensWidget, none);
        QTest::newRow("River Lens Plot") << LensProbe(&L::openRiverLensWidget, [](BaseUserWidget* w) {
            auto* view = static_cast<SignalLensRiverPlot*>(As<LensLineStudyWidget>(w)->GetView());
            return AxisTop(&view->GetValueAxis());
        });
        // The zoom is given in rows, so the merge test's numbers are known: rows 1000 to 1200 have
        // to become 1700 to 1900.
        QTest::newRow("Stack Zoom Plot") << WindowProbe{
            &L::openStackZoomWidget,
            [](BaseUserWidget* w) { return As<StackZoomStudyWidget>(w)->GetRootLevel()->GetDataAttribute(); },
            [](BaseUserWidget* w) {
                return AxisTop(As<StackZoomStudyWidget>(w)->GetRootLevel()->GetPlotWidget()->GetVerticalAxis());
            },
            [](BaseUserWidget* w) { As<StackZoomStudyWidget>(w)->GetRootLevel()->AddZoom(1000, 1200); },
            [](BaseUserWidget* w) {
                // value(0) gives null for an empty list, where first() would not be allowed, so a
                // zoom that was never made turns into the failing pair (-1, -1).
                StackZoomVisualiser* level = As<StackZoomStudyWidget>(w)->GetRootLevel()->GetZoomLevels().value(0);
                return level ? qMakePair(level->GetFirst(), level->GetLast()) : qMakePair(-1, -1);
            }};
        QTest::newRow("Focus & Context Plot") << WindowProbe{
            &L::openFocusContextWidget,
            [](BaseUserWidget* w) {
                return As<FocusContextStudyWidget>(w)->GetView()->GetFocusPlot()->GetAttributeID();
            },
            [](BaseUserWidget* w) {
                // The column is read from the focus plot but the axis from the context plot, so
                // this row notices if either of the two is left behind.
                return AxisTop(As<FocusContextStudyWidget>(w)->GetView()->GetContextPlot()->GetVerticalAxis());
            },
            [](BaseUserWidget* w) {
                FocusAndContextWidget* view = As<FocusContextStudyWidget>(w)->GetView();
                // The stretch is picked by a drag in the context plot, and zoomRegion then hands
                // it to the focus plot, whose rows the stretch below reads.
                LensTestDrag(view->GetContextPlot(), 300, 400);
                view->GetContextPlot()->zoomRegion();
            },
            [](BaseUserWidget* w) {
                SelectionPlotLabelWidget* focus = As<FocusContextStudyWidget>(w)->GetView()->GetFocusPlot();
                return qMakePair(focus->GetFrom(), focus->GetTo());
            }};
        QTest::newRow("Zoom Plot") << WindowProbe{
            &L::openZoomWidget,
            [](BaseUserWidget* w) {
                return As<ZoomStudyWidget>(w)->GetView()->GetPlot()->GetPlot(0)->GetAttributeID();
            },
            [](BaseUserWidget* w) {
                return AxisTop(As<ZoomStudyWidget>(w)->GetView()->GetPlot()->GetPlot(0)->GetVerticalAxis());
            },
            nullptr,
            [](BaseUserWidget* w) { return WholeAxis(As<ZoomStudyWidget>(w)->GetView()->GetPlot()->GetTimeAxis()); }};
        QTest::newRow("Stack Lens Plot") << WindowProbe{
            &L::openStackLensWidget,
            [](BaseUserWidget* w) {
                // Column and axis are read from the last level, while the handle is placed through
                // the first, so the levels have to change together for this row to pass.
                return As<StackLensWidget>(w)->GetScene()->GetLevels()->last()->GetPlot()->GetAttributeID();
            },
            [](BaseUserWidget* w) {
                return AxisTop(As<StackLensWidget>(w)->GetScene()->GetLevels()->last()->GetPlot()->GetVerticalAxis());
            },
            [](BaseUserWidget* w) {
                StackLensScene* scene = As<StackLensWidget>(w)->GetScene();
                scene->addZoomHandle(scene->GetLevels()->first(), 1000);
            },
            [](BaseUserWidget* w) {
                StackLensGraphItem* upper = As<StackLensWidget>(w)->GetScene()->GetLevels()->first();
                StackLensGraphItem* level = As<StackLensWidget>(w)->GetScene()->GetLevels()->last();
                StackLensHandle* handle = MovableHandle(level);
                // Two different failing pairs keep the causes apart in the test's output: (-1, -1)
                // for no handle, (-2, -2) for a handle whose top line is off its row.
                if (!handle)
                    return qMakePair(-1, -1);
                // Its top line where its row lies on the level above.
                StackLensTimeAxis* axis = upper->GetTimeAxis();
                // IndexToPixel counts from the start of the axis, so the start point is added to
                // get a scene position. The merge test reads the stretch before and after the
                // insertion, so the line is checked against its row both times, to within a pixel.
                const double top = axis->GetStartPoint().x() + double(axis->IndexToPixel(handle->GetTimeIndex()));
                if (std::abs(handle->GetTopPixel() - top) > 1.0)
                    return qMakePair(-2, -2);
                // The handle's row and the right boundary's (the row count).
                return qMakePair(handle->GetTimeIndex(), level->GetHandles()->last()->GetTimeIndex());
            }};
        QTest::newRow("Chrono Lens Plot") << WindowProbe{
            &L::openChronoLensWidget,
            [](BaseUserWidget* w) {
                return As<ChronoLensWidget>(w)->GetScene()->GetGraph()->GetPlot()->GetAttributeID();
            },
            [](BaseUserWidget* w) {
                return AxisTop(As<ChronoLensWidget>(w)->GetScene()->GetGraph()->GetPlot()->GetVerticalAxis());
            },
            [](BaseUserWidget* w) {
                ChronoLensScene* scene = As<ChronoLensWidget>(w)->GetScene();
                // The drag is sent straight to the scene in scene coordinates, so no view's
                // scrolling or scaling plays a part. addLens then makes the lens from the dragged
                // stretch.
                const QPointF a(300, 60), b(400, 60);
                SendSceneMouse(scene, QEvent::GraphicsSceneMousePress, a, Qt::LeftButton);
                SendSceneMouse(scene, QEvent::GraphicsSceneMouseMove, b, Qt::LeftButton, a);
                SendSceneMouse(scene, QEvent::GraphicsSceneMouseRelease, b, Qt::LeftButton, a);
                scene->GetGraph()->addLens();
            },
            [](BaseUserWidget* w) {
                // Each entry is a pair whose second part is the lens. The list is checked first
                // because first() must not be called on an empty one.
                const auto& lenses = As<ChronoLensWidget>(w)->GetScene()->GetGraph()->GetLenses().Entries();
                if (lenses.isEmpty())
                    return qMakePair(-1, -1);
                return qMakePair(lenses.first().second->GetFrom(), lenses.first().second->GetTo());
            }};
        QTest::newRow("Zoom Scene Plot") << WindowProbe{
            &L::openZoomSceneWidget,
            [](BaseUserWidget* w) {
                return As<ZoomSceneWidget>(w)->GetScene()->GetRootGraph()->GetPlot()->GetAttributeID();
            },
            [](BaseUserWidget* w) {
                return AxisTop(As<ZoomSceneWidget>(w)->GetScene()->GetRootGraph()->GetPlot()->GetVerticalAxis());
            },
            [](BaseUserWidget* w) { As<ZoomSceneWidget>(w)->GetScene()->GetRootGraph()->AddHandleAt(300); },
            [](BaseUserWidget* w) {
                // Without a movable handle the first number is -1, which the merge test rejects.
                // The boundary stands on the last row, so it goes from 3999 to 4699 and moves by
                // kFront like the handle.
                ZoomSceneGraphItem* graph = As<ZoomSceneWidget>(w)->GetScene()->GetRootGraph();
                ZoomSceneHandle* handle = MovableHandle(graph);
                // The handle's row and the right boundary's (the last row).
                return qMakePair(handle ? handle->GetTimeIndex() : -1, graph->GetHandles().last()->GetTimeIndex());
            }};
        QTest::newRow("Bookmark Plot") << WindowProbe{
            &L::openBookmarkWidget,
            [](BaseUserWidget* w) { return As<BookmarkSceneWidget>(w)->GetScene()->GetRoot()->GetDataAttribute(); },
            [](BaseUserWidget* w) {
                return AxisTop(As<BookmarkSceneWidget>(w)->GetScene()->GetRoot()->GetPlot()->GetVerticalAxis());
            },
            [](BaseUserWidget* w) { As<BookmarkSceneWidget>(w)->GetScene()->GetRoot()->AddChildPlot(1000, 1200); },
            [](BaseUserWidget* w) {
                BookmarkChildItem* stack = As<BookmarkSceneWidget>(w)->GetScene()->GetRoot()->GetAllStacks().value(0);
                return stack ? qMakePair(stack->GetFirstRow(), stack->GetLastRow()) : qMakePair(-1, -1);
            }};
    }

    // Choosing a column shows it (and draws something else); the box then
    // lists only the columns there are and keeps naming its column when
    // columns move.
    void boxDrivesItsView_data() { windows_data(); }
    void boxDrivesItsView()
    {
        QFETCH(WindowProbe, probe);
        Study study;
        BaseUserWidget* window = study.Open(probe.open);
        QVERIFY(window);
        // A new window starts on the first column, the constant "x", so the picture taken next is
        // sure to differ from that of the square wave.
        QCOMPARE(probe.column(window), 0);
        const QImage before = Shot(window);
        study.Choose(window, 2); // "b"
        QCOMPARE(probe.column(window), 2);
        QVERIFY(Shot(window) != before);

        // Removing "x" moves "a" to 0 and "b" to 1. The window showed column 2, so it has to
        // follow "b" to 1; keeping the old number would point past the end.
        study.data->RemoveAttribute(0);
        study.watch.Announce();
        QComboBox* box = window->GetAttributeCombo();
        QCOMPARE(box->count(), 2);
        QCOMPARE(box->itemText(0), QString("a"));
        QCOMPARE(box->itemText(1), QString("b"));
        QCOMPARE(box->currentText(), QString("b"));
        QCOMPARE(probe.column(window), 1);
        // Picks by the new positions: entry 0 now has to lead to "a", which shows that the box and
        // the view count the columns alike after the removal.
        study.Choose(window, 0);
        QCOMPARE(probe.column(window), 0);
    }

    // "a" rewritten while shown, its top from 99 to 1990: the value axis
    // reads the new range and the view draws the new values.
    void rewrittenColumnGetsAnAxisThatHoldsIt_data() { windows_data(); }
    void rewrittenColumnGetsAnAxisThatHoldsIt()
    {
        QFETCH(WindowProbe, probe);
        Study study;
        BaseUserWidget* window = study.Open(probe.open);
        study.Choose(window, 1); // "a"
        // Taken after the column is chosen, so that the later difference comes from the new values
        // and not from a change of column.
        const QImage before = Shot(window);
        if (!std::isnan(probe.maximum(window)))
            QCOMPARE(probe.maximum(window), 99.0);
        study.RewriteA();
        QCoreApplication::processEvents();
        // The new top is 1000 + 10 * 99. An axis that kept its old range would still read 99 and
        // could not hold the first half of the rows.
        if (!std::isnan(probe.maximum(window)))
            QCOMPARE(probe.maximum(window), 1990.0);
        QCOMPARE(probe.column(window), 1);
        // For the views without a value axis this is the check that the new values arrived; for
        // the others it comes on top of the range.
        QVERIFY(Shot(window) != before);
    }

    // A merge puts kFront rows of zeros in front: what the window shows
    // moves with its rows; a view over every row lays out every row.
    void rowsInFrontKeepTheWindowOnItsRows_data() { windows_data(); }
    void rowsInFrontKeepTheWindowOnItsRows()
    {
        QFETCH(WindowProbe, probe);
        Study study;
        BaseUserWidget* window = study.Open(probe.open);
        study.Choose(window, 1);
        if (probe.place)
            probe.place(window);
        // Read back instead of written down, because several rows of the table place things by
        // pixel and the rows under a pixel depend on the width of the view.
        const QPair<int, int> shown = probe.stretch(window);
        // Turns away the negative marker pairs and an empty stretch, so the comparison after the
        // merge cannot rest on something that was never placed.
        QVERIFY(shown.first >= 0 && shown.second > shown.first);
        // The new rows go in before row 0, so what was row r is now row r + 700.
        study.data->InsertItems(0, kFront);
        study.watch.Announce();
        QCoreApplication::processEvents();
        const QPair<int, int> now = probe.stretch(window);
        // A placed stretch keeps its length and moves, 1000 to 1200 becoming 1700 to 1900. A view
        // over everything still starts at 0 and now ends at 4000 + 700 - 1 = 4699.
        if (probe.place)
            QCOMPARE(now, qMakePair(shown.first + kFront, shown.second + kFront));
        else
            QCOMPARE(now, qMakePair(0, kRows + kFront - 1));
        // Inserting rows changes no column, so the window has to stay on "a".
        QCOMPARE(probe.column(window), 1);
        QVERIFY(ErrorReporter::Shown().isEmpty());
    }

    // A selection dragged in a lens view stands for rows: after a merge in
    // front it lies over the same rows, drawn where they are now, and
    // "Label Section" labels them.
    void lensSelectionMovesWithItsRows_data()
    {
        QTest::addColumn<WindowProbe>("probe");
        using L = TemporalLensUserWindow;
        // This test reads only the slot from the probe and never asks for the top of the axis, so
        // one NaN function does for all four windows.
        const auto none = [](BaseUserWidget*) { return std::nan(""); };
        QTest::newRow("Signal Lens Plot") << LensProbe(&L::openSignalLensWidget, none);
        QTest::newRow("Smooth Signal Lens Plot") << LensProbe(&L::openSmoothSignalLensWidget, none);
        QTest::newRow("Pixel Lens Plot") << LensProbe(&L::openPixelLensWidget, none);
        QTest::newRow("River Lens Plot") << LensProbe(&L::openRiverLensWidget, none);
    }
    void lensSelectionMovesWithItsRows()
    {
        QFETCH(WindowProbe, probe);
        Study study;
        BaseUserWidget* window = study.Open(probe.open);
        LensPlotWidget* view = As<LensLineStudyWidget>(window)->GetView();
        // The lens comes first, so the selection dragged next lies on a mapping that is no longer
        // linear and its pixels cannot be moved by a plain scale.
        PlaceLens(window);
        LensTestDrag(view, 500, 560);
        int from = -1;
        int to = -1;
        // The section in rows is the reference for everything below. SelectedSection returns false
        // without a selection, and the check on the order excludes an empty one.
        QVERIFY(view->GetModel().SelectedSection(from, to));
        QVERIFY(to > from);

        study.data->InsertItems(0, kFront);
        study.watch.Announce();
        QCoreApplication::processEvents();
        const SignalLensModel& model = view->GetModel();
        int movedFrom = -1;
        int movedTo = -1;
        QVERIFY(model.SelectedSection(movedFrom, movedTo));
        QCOMPARE(qMakePair(movedFrom, movedTo), qMakePair(from + kFront, to + kFront));
        // The band is drawn over those rows through the new mapping.
        NonLinearAxis* axis = model.GetAxis();
        QVERIFY(axis);
        // The expected edges are worked out from the moved rows through the axis as it is now. A
        // selection that had kept its old pixels would cover other rows, since the same width now
        // shows 4700 rows instead of 4000.
        const double start = axis->GetStartPoint().x() + double(axis->IndexToPixel(movedFrom));
        const double end = axis->GetStartPoint().x() + double(axis->IndexToPixel(movedTo));
        QCOMPARE(model.GetSelection().GetStart(), start);
        QCOMPARE(model.GetSelection().GetEnd(), end);

        // Pressed in the middle of the band where it lies now, because the place of the original
        // drag, 500 to 560, need not be inside it any more.
        QTest::mousePress(view, Qt::RightButton, Qt::NoModifier, QPoint(int((start + end) / 2), 30));
        QMenu* menu = view->GetContextMenu();
        QVERIFY(menu);
        // The first entry of the menu opens the list of labels, and its first action belongs to
        // label 0, which is read back below.
        QMenu* labels = menu->actions().at(0)->menu();
        QVERIFY(labels && !labels->actions().isEmpty());
        labels->actions().at(0)->trigger();
        menu->close();
        StudyLabelInstance* label = study.launcher->GetLabels()->GetLabel(0);
        QCOMPARE(label->GetSectionCount(), 1);
        // The label has to receive the rows as they are counted after the merge, not those noted
        // when the selection was dragged.
        QCOMPARE(label->GetSection(0), qMakePair(from + kFront, to + kFront));
        QVERIFY(ErrorReporter::Shown().isEmpty());
    }

    // The launcher's labels move with their rows, once, whatever windows
    // are open.
    void labelledSectionsMoveWithTheirRows()
    {
        // Two windows share the launcher's labels here. If each of them moved the sections, row
        // 100 would end at 1500 instead of 800, so the exact numbers below show that the shift
        // happens once.
        Study study;
        study.Open(&TemporalLensUserWindow::openPixelPlotWidget);
        study.Open(&TemporalLensUserWindow::openRiverPlotWidget);
        StudyLabelInstance* label = study.launcher->GetLabels()->GetLabel(1);
        label->AddSection(qMakePair(100, 200));
        label->AddSection(qMakePair(3000, 3100));
        study.data->InsertItems(0, kFront);
        // No events are run after this, so the sections have to be moved by the time Announce
        // returns.
        study.watch.Announce();
        QCOMPARE(label->GetSectionCount(), 2);
        QCOMPARE(label->GetSection(0), qMakePair(100 + kFront, 200 + kFront));
        QCOMPARE(label->GetSection(1), qMakePair(3000 + kFront, 3100 + kFront));
    }
};

// As the test class is declared in this .cpp file, its moc output is included below, after the
// class is complete.
KELVORA_TEST_MAIN(TestLensFollow)
#include "tst_lensfollow.moc"
