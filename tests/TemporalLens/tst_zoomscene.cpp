// The zoom scene: the graph and its handles driven by scene mouse events
// and their menus (add, drag, collapse, uncollapse, remove, label), the
// snapshots "Save State" stacks, and the "Zoom Scene" window's tools.
#include "Common/Widgets/errorreporter.h"
#include "Common/Widgets/modalseam.h"
#include "Common/Widgets/windowfit.h"
#include "DataHandler/dataset.h"
#include "TemporalLens/Visualizers/dualscaleseries.h"
#include "TemporalLens/Visualizers/handlesplittimeaxis.h"
#include "TemporalLens/Widgets/dualscalechartwidget.h"
#include "TemporalLens/Widgets/dualscalevisualiser.h"
#include "TemporalLens/Widgets/temporallensuserwindow.h"
#include "TemporalLens/ZoomScene/zoomscene.h"
#include "TemporalLens/ZoomScene/zoomscenegraphitem.h"
#include "TemporalLens/ZoomScene/zoomscenehandle.h"
#include "TemporalLens/ZoomScene/zoomscenewidget.h"
#include "TemporalLens/studylabelcollection.h"
#include "TemporalLens/studylabelinstance.h"
#include "Visualizers/TimeIntensityGraph/verticalaxis.h"
#include "scenetestsupport.h"
#include "studytestsupport.h"
#include "testmain.h"
#include "testsupport.h"

#include <QApplication>
#include <QFont>
#include <QGraphicsSceneMouseEvent>
#include <QGraphicsView>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QToolBar>
#include <QtTest>
#include <cmath>
#include <memory>

namespace {

// Many expected figures below follow from this count: the right boundary handle sits on row 7999,
// and the single section runs to row 7998 at pixel 800. Changing it means recalculating the rows
// in statistics_data, such as 2736 and 5263.
const int kZoomSceneRows = 8000;

// One column named "wave": a slow sine of height 10 plus a sawtooth of 0 to 6 that repeats every
// seven rows. The values stay within -10 and 16, and neighbouring rows differ, so moved handles
// visibly change the picture.
std::unique_ptr<DataSet> ZoomData(int rows = kZoomSceneRows)
{
    std::vector<double> wave(static_cast<size_t>(rows));
    for (int i = 0; i < rows; ++i)
        wave[size_t(i)] = std::sin(double(i) * 0.01) * 10.0 + double(i % 7);
    return TestSupport::MakeColumnDataSet({"wave"}, {wave});
}

// The posted work of the event just handled (the picture of a drag).
void FinishEvent()
{
    // A null receiver means every object's posted events, but only queued calls are delivered.
    // Deferred deletes stay in the queue, which is why removeHandle needs FlushDeletes as well.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
}

// A scene without a view, fed with mouse events by hand. The members' order matters: they are
// destroyed from last to first, so the scene goes before the labels and the data set it was given.
struct ZoomFixture
{
    std::unique_ptr<DataSet> data;
    StudyLabels labels;
    ZoomScene scene{&labels.collection};
    // Borrowed from the scene, and set only after the scene has its data set.
    ZoomSceneGraphItem* graph = nullptr;

    explicit ZoomFixture(int rows = kZoomSceneRows)
        : data(ZoomData(rows))
    {
        scene.SetDataSet(data.get());
        graph = scene.GetRootGraph();
        // No view shows this scene, so the activation that an active view would bring is sent by
        // hand before the first mouse event.
        QEvent activate(QEvent::WindowActivate);
        QApplication::sendEvent(&scene, &activate);
    }

    // Positions are in scene coordinates. "down" is the point where the button was pressed: the
    // moves and the release of a drag pass it, while a press leaves it at its default.
    void Mouse(QEvent::Type type, QPointF at, Qt::MouseButton button, QPointF down = QPointF())
    {
        SendSceneMouse(&scene, type, at, button, down);
    }

    // A left-button drag from a to b, through the middle.
    void Drag(QPointF a, QPointF b)
    {
        // Unlike DragHandle, this does not deliver posted work between the events. It suits drags
        // over the graph itself, where the selection band is read afterwards.
        Mouse(QEvent::GraphicsSceneMousePress, a, Qt::LeftButton);
        Mouse(QEvent::GraphicsSceneMouseMove, (a + b) / 2, Qt::LeftButton, a);
        Mouse(QEvent::GraphicsSceneMouseMove, b, Qt::LeftButton, a);
        Mouse(QEvent::GraphicsSceneMouseRelease, b, Qt::LeftButton, a);
    }

    void RightPress(QPointF at)
    {
        Mouse(QEvent::GraphicsSceneMousePress, at, Qt::RightButton);
        Mouse(QEvent::GraphicsSceneMouseRelease, at, Qt::RightButton);
    }

    // Chooses an entry of the graph's menu opened by a right press at x.
    bool GraphMenu(ZoomSceneGraphItem* g, double x, const QString& entry)
    {
        // The press lands at half the graph's height: y 100 for the live graph, 215 for a first
        // minimised snapshot at y 200 with height 30. x must lie more than 10 pixels from a
        // handle, or the handle gets the press.
        RightPress(QPointF(x, g->y() + g->boundingRect().height() / 2));
        QAction* action = MenuAction(g->GetContextMenu(), entry);
        // False stands for a missing entry as well as for a disabled one. Tests that care about
        // the difference look the entry up again with MenuAction.
        if (!action || !action->isEnabled())
            return false;
        action->trigger();
        // Triggering an action from code does not close its menu as a user's click would, so the
        // menu is closed here before the next event is sent.
        g->GetContextMenu()->close();
        return true;
    }

    // The same for a handle's menu. Of handles on one pixel the user
    // reaches the topmost: this one is brought there.
    bool HandleMenu(ZoomSceneHandle* handle, const QString& entry)
    {
        // The raise lasts beyond this call. It lets a test choose a particular member of a
        // collapsed group, whose handles all stand on one pixel.
        handle->setZValue(handle->zValue() + 1);
        // A handle's own x 0 is the pixel it marks, as its rectangle reaches from -10 to 10;
        // mapping to the scene makes this work in a snapshot further down too.
        RightPress(handle->mapToScene(QPointF(0, handle->GetHeight() / 2)));
        QAction* action = MenuAction(handle->GetContextMenu(), entry);
        if (!action || !action->isEnabled())
            return false;
        action->trigger();
        // The handle is used again after its action ran. This holds for "Remove Handle" too, since
        // the handle is deleted only later by the event loop. The menu is asked for anew because
        // it may be null by now.
        if (handle->GetContextMenu())
            handle->GetContextMenu()->close();
        return true;
    }

    // Adds a handle through the menu of g, or of the live graph when g is null. Returns null if
    // the entry could not be chosen or the list did not grow by exactly one.
    ZoomSceneHandle* AddHandle(double x, ZoomSceneGraphItem* g = nullptr)
    {
        g = g ? g : graph;
        const int before = g->GetHandles().size();
        if (!GraphMenu(g, x, "Add Handle") || g->GetHandles().size() != before + 1)
            return nullptr;
        // The handle is found by its type and exact pixel, which leaves out the boundary handles
        // of type 1. If two free handles stood on x, the first in the list would be returned.
        for (ZoomSceneHandle* h : g->GetHandles()) {
            if (h->GetType() == 0 && h->GetPixelPosition() == x)
                return h;
        }
        return nullptr;
    }

    // Drags a handle sideways to x, one mouse event at a time, each handled
    // to its end as the event loop would.
    void DragHandle(ZoomSceneHandle* handle, double x)
    {
        // The grip point is taken in scene coordinates before the press, and the target keeps its
        // y, so the movement is purely sideways.
        const QPointF a = handle->mapToScene(QPointF(0, handle->GetHeight() / 2));
        const QPointF b(x, a.y());
        Mouse(QEvent::GraphicsSceneMousePress, a, Qt::LeftButton);
        FinishEvent();
        Mouse(QEvent::GraphicsSceneMouseMove, (a + b) / 2, Qt::LeftButton, a);
        FinishEvent();
        Mouse(QEvent::GraphicsSceneMouseMove, b, Qt::LeftButton, a);
        FinishEvent();
        Mouse(QEvent::GraphicsSceneMouseRelease, b, Qt::LeftButton, a);
        FinishEvent();
    }
};

// "pixel" or "pixel c" per handle, in list order.
QString Layout(const ZoomSceneGraphItem* graph)
{
    // QString::number gives a double six significant digits without trailing zeros, so 300.0 reads
    // "300" and 300.05 stays "300.05". A collapsed handle on the axis start reads "40c".
    QStringList parts;
    for (const ZoomSceneHandle* h : graph->GetHandles())
        parts << QString::number(h->GetPixelPosition()) + (h->IsCollapsed() ? "c" : "");
    return parts.join(' ');
}

// The row under x, where x counts from the graph's left edge and so includes the 40 pixels before
// the axis. The answer depends on where the handles stand at the moment of the call.
int IndexAt(ZoomSceneGraphItem* graph, double x)
{
    return graph->GetTimeAxis()->PixelToIndex(float(x));
}

// The way back from IndexAt, but not with the same origin: IndexToPixel counts from the axis
// start, so its x is added. Row 0 gives 40 + 0 = 40.
double XOf(ZoomSceneGraphItem* graph, int index)
{
    ZoomLensTimeAxis* axis = graph->GetTimeAxis();
    return axis->GetStartPoint().x() + double(axis->IndexToPixel(index));
}

// A graph without a cached picture gives a null QImage. Comparing two pictures therefore proves
// something only when the graph has a cache.
QImage Picture(const ZoomSceneGraphItem* graph)
{
    return graph->GetCache() ? graph->GetCache()->toImage() : QImage();
}

using Points = QList<QPair<int, double>>;

} // namespace

// Qt Test runs each private slot as a test, once per row of the matching "_data" slot where there
// is one. Most tests build a ZoomFixture of their own, so no handles, labels or snapshots carry
// over; those of the window build a ZoomSceneWidget and click its buttons. The modal answers,
// recorded questions and reported errors are shared by the whole process, so init empties them
// before each run.
class TestZoomScene : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // Dialogs take their answers from the queue filled by PushAnswer and are recorded for
        // AskedQuestions, so no test waits for a user.
        ModalSeam::SetTestMode(true);
        // A fixed area makes window sizes independent of the screen the tests run on.
        WindowFit::SetFreeArea(QRect(0, 0, 1920, 1200));
        // Numbers and name small enough for the graphs' least room: the
        // tests count pixels on an axis from 40 to 800.
        m_Font = QApplication::font();
        QFont small(QStringLiteral("DejaVu Sans"));
        // A size in pixels rather than points does not vary with the screen's resolution, so the
        // room left for the axis is the same everywhere.
        small.setPixelSize(4);
        QApplication::setFont(small);
    }
    void cleanupTestCase()
    {
        // Both settings of initTestCase apply to the whole process and are taken back here; the
        // font is the one saved before the small one was set.
        WindowFit::SetFreeArea(QRect());
        QApplication::setFont(m_Font);
    }
    void init()
    {
        // Runs before every data row, not just every test. The tests compare absolute counts, such
        // as one question asked or one error shown, so leftovers from a row that failed midway
        // would spoil the next.
        ModalSeam::ClearAnswers();
        ModalSeam::ClearAsked();
        ErrorReporter::Clear();
    }

    // --- the graph ---

    void graphFrame_data()
    {
        // The live graph keeps 9 pixels below its axis (200 - 191) and shows its value axis. A
        // minimised snapshot has its axis on the bottom edge and hides the value axis.
        QTest::addColumn<bool>("snapshot");
        QTest::addColumn<double>("height");
        QTest::addColumn<double>("axisY");
        QTest::addColumn<bool>("valueAxis");
        QTest::newRow("live graph") << false << 200.0 << 191.0 << true;
        QTest::newRow("snapshot") << true << 30.0 << 30.0 << false;
    }

    void graphFrame()
    {
        QFETCH(bool, snapshot);
        QFETCH(double, height);
        QFETCH(double, axisY);
        QFETCH(bool, valueAxis);
        ZoomFixture f;
        // Built directly rather than by the scene, to see a graph before any handle is copied or
        // moved. Being declared after the fixture, it is destroyed before the scene and the data
        // it uses.
        ZoomSceneGraphItem graph(&f.scene, f.data.get(), &f.labels.collection, snapshot);
        QCOMPARE(graph.boundingRect(), QRectF(0, 0, 800, height));
        ZoomLensTimeAxis* axis = graph.GetTimeAxis();
        // QCOMPARE needs both sides to have one type, hence the cast to the base class.
        QCOMPARE(graph.GetPlot()->GetTimeAxis(), static_cast<TimeAxis*>(axis));
        QCOMPARE(axis->GetStartPoint(), QPointF(40, axisY));
        QCOMPARE(axis->GetEndPoint(), QPointF(800, axisY));
        QCOMPARE(graph.GetPlot()->GetVerticalAxis()->IsVisible(), valueAxis);
        // The two fixed boundary handles, over the whole height.
        const QList<ZoomSceneHandle*>& handles = graph.GetHandles();
        QCOMPARE(handles.size(), 2);
        // The left boundary stands on row 0 at pixel 40, the right one on the very last row, 7999,
        // at pixel 800.
        const QList<QPair<int, double>> expected = {{0, 40.0}, {kZoomSceneRows - 1, 800.0}};
        for (int i = 0; i < 2; ++i) {
            QCOMPARE(handles.at(i)->GetType(), 1);
            QCOMPARE(handles.at(i)->GetTimeIndex(), expected.at(i).first);
            QCOMPARE(handles.at(i)->GetPixelPosition(), expected.at(i).second);
            QCOMPARE(handles.at(i)->pos(), QPointF(expected.at(i).second, 0));
            QCOMPARE(handles.at(i)->boundingRect(), QRectF(-10, 0, 20, height));
            QCOMPARE(handles.at(i)->parentItem(), &graph);
        }
        // One section over every row: the last row but one at the axis end.
        QCOMPARE(axis->GetSectionAxes().size(), 1);
        // A section ends on the row before its right handle's row, so 7998 steps cover 760 pixels.
        // That is the scale behind the row numbers elsewhere in these tests.
        QCOMPARE(XOf(&graph, kZoomSceneRows - 2), 800.0);
    }

    void addHandle_data()
    {
        QTest::addColumn<QList<double>>("presses");
        // False places the handle with AddHandleAt, for positions where a mouse press would hit an
        // existing handle instead of the graph.
        QTest::addColumn<bool>("viaMenu");
        QTest::addColumn<QString>("layout");
        QTest::newRow("one") << QList<double>{300} << true << "40 300 800";
        QTest::newRow("in index order") << QList<double>{500, 300} << true << "40 300 500 800";
        // Next to a handle a press reaches the handle: these are placed
        // as "Add Handle" places them.
        // The same index: the newer handle goes after the older one.
        QTest::newRow("same index as an earlier handle") << QList<double>{300, 300.05} << false << "40 300 300.05 800";
        // Both ends of the axis count as on it. The rejected positions are in addHandleOffTheAxis.
        QTest::newRow("on the axis ends") << QList<double>{40, 800} << false << "40 40 800 800";
    }

    void addHandle()
    {
        QFETCH(QList<double>, presses);
        QFETCH(bool, viaMenu);
        QFETCH(QString, layout);
        ZoomFixture f;
        QList<ZoomSceneHandle*> made;
        for (double x : presses) {
            // The row must be read before the handle is added, because adding one splits the axis
            // and changes the mapping.
            const int index = IndexAt(f.graph, x);
            ZoomSceneHandle* h = viaMenu ? f.AddHandle(x) : f.graph->AddHandleAt(x);
            QVERIFY(h);
            QCOMPARE(h->GetTimeIndex(), index);
            QCOMPARE(h->GetType(), 0);
            QCOMPARE(h->parentItem(), f.graph);
            made << h;
        }
        QCOMPARE(Layout(f.graph), layout);
        // At 300 the row is 7998 * 260 / 760 = 2736.16, at 300.05 it is 2736.68; both truncate to
        // 2736. This check makes sure the data row really tests a tie, and that the newer handle
        // comes second.
        if (presses == QList<double>{300, 300.05}) {
            QCOMPARE(made.at(1)->GetTimeIndex(), made.at(0)->GetTimeIndex());
            QCOMPARE(f.graph->GetHandles().at(2), made.at(1));
        }
        // The new handles split the axis where they stand.
        for (int i = 1; i + 1 < f.graph->GetHandles().size(); ++i) {
            // The loop leaves out the first and last handle, which are the boundaries. Less than a
            // pixel of difference is allowed because a handle's row is truncated: on the unsplit
            // axis row 2736 lies at 299.985, not at 300.
            const ZoomSceneHandle* h = f.graph->GetHandles().at(i);
            QVERIFY(qAbs(XOf(f.graph, h->GetTimeIndex()) - h->GetPixelPosition()) < 1.0);
        }
    }

    void addHandleOffTheAxis_data()
    {
        QTest::addColumn<double>("x");
        QTest::newRow("left of the axis") << 20.0;
        // Right of the axis lies the right boundary handle, then no graph.
        QTest::newRow("right of the axis") << 800.5;
    }

    void addHandleOffTheAxis()
    {
        QFETCH(double, x);
        ZoomFixture f;
        // Only the left position can be tried with the mouse. At 800.5 a press would reach the
        // right boundary handle, whose rectangle covers 790 to 810.
        if (x < 40) {
            QVERIFY(!f.GraphMenu(f.graph, x, "Add Handle"));
            // GraphMenu also fails for a missing entry; finding it here shows that it is present
            // but disabled.
            QVERIFY(MenuAction(f.graph->GetContextMenu(), "Add Handle"));
        }
        // The direct call refuses as well, so the range is not guarded by the disabled menu entry
        // alone.
        QVERIFY(!f.graph->AddHandleAt(x));
        QCOMPARE(f.graph->GetHandles().size(), 2);
    }

    // The four cases, through the graph's menu; the engine tables hold
    // the links.
    void collapseSection_data()
    {
        // Except in the boundary row, handles stand at 300 and 500 before the presses. A section
        // next to a boundary collapses onto that boundary, which keeps its pixel and gets no mark,
        // while the free handle moves there and is marked "c".
        QTest::addColumn<QList<double>>("presses");
        QTest::addColumn<QString>("layout");
        // With no free handle the right boundary itself moves to 40 and is marked.
        QTest::newRow("boundary handles only: onto the axis start") << QList<double>{300} << "40 40c";
        QTest::newRow("first section") << QList<double>{100} << "40 40c 500 800";
        QTest::newRow("last section") << QList<double>{600} << "40 300 800c 800";
        // Both handles meet at 400. That is the middle of 300 and 500 and also the pressed pixel,
        // so this row does not tell the two apart.
        QTest::newRow("a middle section") << QList<double>{400} << "40 400c 400c 800";
        // The second press collapses the section from 40 to 400. The handle on its right edge is
        // linked to the other one at 400, so both end on 40.
        QTest::newRow("then the first: the group comes along") << QList<double>{400, 100} << "40 40c 40c 800";
    }

    void collapseSection()
    {
        QFETCH(QList<double>, presses);
        QFETCH(QString, layout);
        ZoomFixture f;
        // The row's name decides the setup: a row starting with "boundary" gets no extra handles.
        // Renaming one changes what it tests.
        if (!QByteArray(QTest::currentDataTag()).startsWith("boundary")) {
            QVERIFY(f.AddHandle(300));
            QVERIFY(f.AddHandle(500));
        }
        for (double x : presses) {
            // Read anew before each press, so that every collapse is held to exactly one new
            // picture, not just the total.
            const int builds = f.graph->GetCacheBuilds();
            QVERIFY(f.GraphMenu(f.graph, x, "Collapse Section"));
            // The picture follows at once, once.
            QCOMPARE(f.graph->GetCacheBuilds(), builds + 1);
        }
        QCOMPARE(Layout(f.graph), layout);
        // Indices never change; the collapsed rows share one pixel and the
        // rest of the data keeps the axis.
        const QList<ZoomSceneHandle*>& handles = f.graph->GetHandles();
        for (int i = 0; i + 1 < handles.size(); ++i) {
            const ZoomSceneHandle* a = handles.at(i);
            const ZoomSceneHandle* b = handles.at(i + 1);
            // A gap of more than two rows guarantees a row strictly inside the pair. For the first
            // section collapsed, handles on rows 0 and 2736 share pixel 40, and row (0 + 2736) / 2
            // = 1368 must lie there too.
            if (a->GetPixelPosition() == b->GetPixelPosition() && b->GetTimeIndex() - a->GetTimeIndex() > 2)
                QCOMPARE(XOf(f.graph, (a->GetTimeIndex() + b->GetTimeIndex()) / 2), a->GetPixelPosition());
        }
        // Collapsing moves pixels only: even when the right boundary stands at 40, it still marks
        // the last row.
        QCOMPARE(handles.first()->GetTimeIndex(), 0);
        QCOMPARE(handles.last()->GetTimeIndex(), kZoomSceneRows - 1);
    }

    void collapseRightOfEveryHandle()
    {
        ZoomFixture f;
        QVERIFY(f.GraphMenu(f.graph, 300, "Collapse Section"));
        // Nothing lies right of the collapsed right end: the entry is off.
        QVERIFY(!f.GraphMenu(f.graph, 300, "Collapse Section"));
        // The menu entry and the direct call must agree: CollapseAt reports false and leaves the
        // layout as it was.
        QVERIFY(!f.graph->CollapseAt(300));
        QCOMPARE(Layout(f.graph), QString("40 40c"));
    }

    void uncollapse_data()
    {
        QTest::addColumn<bool>("inner");
        QTest::addColumn<double>("collapseAt");
        // "handle" is a place in the graph's handle list, where 0 is the left boundary.
        QTest::addColumn<int>("handle");
        QTest::addColumn<QString>("layout");
        // Between 40 and 800 in thirds of 760, truncated: 253.
        QTest::newRow("a pair spread at thirds") << true << 400.0 << 1 << "40 293 546 800";
        // Either member of the pair spreads both. They do not return to 300 and 500, where they
        // were added: the first goes to 40 + 253 = 293 and the second to 546.
        QTest::newRow("from its other member") << true << 400.0 << 2 << "40 293 546 800";
        // The whole graph collapsed onto the start comes back whole.
        QTest::newRow("boundary handles only") << false << 300.0 << 1 << "40 800";
    }

    void uncollapse()
    {
        QFETCH(bool, inner);
        QFETCH(double, collapseAt);
        QFETCH(int, handle);
        QFETCH(QString, layout);
        ZoomFixture f;
        if (inner) {
            QVERIFY(f.AddHandle(300));
            QVERIFY(f.AddHandle(500));
        }
        // Taken before the collapse. It is compared only in the boundary case, because an inner
        // pair comes back at other pixels than it had.
        const QImage before = Picture(f.graph);
        QVERIFY(f.GraphMenu(f.graph, collapseAt, "Collapse Section"));
        ZoomSceneHandle* h = f.graph->GetHandles().at(handle);
        // Checked first, so that a wrong list place in the data row shows up here and not as a
        // missing menu entry.
        QVERIFY(h->IsCollapsed());
        QVERIFY(f.HandleMenu(h, "Uncollapse Handle"));
        QCOMPARE(Layout(f.graph), layout);
        for (const ZoomSceneHandle* each : f.graph->GetHandles())
            QVERIFY(each->GetLinkedHandles().isEmpty());
        if (!inner)
            QCOMPARE(Picture(f.graph), before);
        // Spread out, a handle offers no "Uncollapse Handle".
        f.RightPress(h->mapToScene(QPointF(0, 100)));
        // Finding "Remove Handle" proves that the press did open the handle's menu; otherwise the
        // absence of "Uncollapse Handle" below would prove nothing.
        QVERIFY(MenuAction(h->GetContextMenu(), "Remove Handle"));
        QVERIFY(!MenuAction(h->GetContextMenu(), "Uncollapse Handle"));
    }

    void dragHandle()
    {
        ZoomFixture f;
        ZoomSceneHandle* h = f.AddHandle(300);
        QVERIFY(h);
        // A drag changes the pixel of a handle but must never change the row it marks.
        const int index = h->GetTimeIndex();
        f.DragHandle(h, 600);
        QCOMPARE(h->GetPixelPosition(), 600.0);
        QCOMPARE(h->pos(), QPointF(600, 0));
        QCOMPARE(h->GetTimeIndex(), index);
        // The rows left of it stretch over 40 .. 600, the rest squeeze into
        // 600 .. 800.
        QCOMPARE(XOf(f.graph, index - 1), 600.0);
        QCOMPARE(XOf(f.graph, kZoomSceneRows - 2), 800.0);
        // 320 is halfway between 40 and 600. With the handle on row 2736 the section has 2735
        // steps, and half of them is 1367.5, truncated to 1367, which is 2736 / 2 - 1.
        QCOMPARE(IndexAt(f.graph, 320), index / 2 - 1);
        // Dragged off the axis line, it stays on it.
        const QPointF a(600, 100);
        f.Mouse(QEvent::GraphicsSceneMousePress, a, Qt::LeftButton);
        // The pointer moves 20 pixels right and 35 down; only the 20 may count, which gives (620,
        // 0).
        f.Mouse(QEvent::GraphicsSceneMouseMove, a + QPointF(20, 35), Qt::LeftButton, a);
        f.Mouse(QEvent::GraphicsSceneMouseRelease, a + QPointF(20, 35), Qt::LeftButton, a);
        QCOMPARE(h->pos(), QPointF(620, 0));
        QCOMPARE(h->GetPixelPosition(), 620.0);
    }

    void dragCarriesLinkedHandles()
    {
        ZoomFixture f;
        QVERIFY(f.AddHandle(300));
        QVERIFY(f.AddHandle(500));
        QVERIFY(f.GraphMenu(f.graph, 400, "Collapse Section"));
        ZoomSceneHandle* a = f.graph->GetHandles().at(1);
        ZoomSceneHandle* b = f.graph->GetHandles().at(2);
        // Both handles stand on pixel 400, and the press reaches whichever is on top. Since they
        // are linked, the result is the same either way.
        f.DragHandle(b, 700);
        QCOMPARE(a->GetPixelPosition(), 700.0);
        QCOMPARE(b->GetPixelPosition(), 700.0);
        QVERIFY(a->IsCollapsed() && b->IsCollapsed());
        // Still one group: both rows of the pair at 700.
        QCOMPARE(XOf(f.graph, (a->GetTimeIndex() + b->GetTimeIndex()) / 2), 700.0);
    }

    // However many announcements a drag makes, one picture per mouse event,
    // the one the handles' final state gives; a paint before the event loop
    // gets there shows it too.
    void onePicturePerMouseEvent_data()
    {
        QTest::addColumn<bool>("snapshot");
        QTest::addColumn<bool>("linked");
        QTest::newRow("live handle") << false << false;
        QTest::newRow("collapsed pair") << false << true;
        QTest::newRow("snapshot handle") << true << false;
    }

    void onePicturePerMouseEvent()
    {
        QFETCH(bool, snapshot);
        QFETCH(bool, linked);
        ZoomFixture f;
        QVERIFY(f.AddHandle(300));
        QVERIFY(f.AddHandle(500));
        if (linked)
            QVERIFY(f.GraphMenu(f.graph, 400, "Collapse Section"));
        ZoomSceneGraphItem* graph = f.graph;
        if (snapshot) {
            f.scene.addGraph();
            graph = f.scene.GetSnapshots().first();
        }
        // Place 2 is the handle at 500, its copy in the snapshot, or the second of the pair at
        // 400, depending on the row.
        ZoomSceneHandle* h = graph->GetHandles().at(2);
        const QPointF a = h->mapToScene(QPointF(0, h->GetHeight() / 2));
        f.Mouse(QEvent::GraphicsSceneMousePress, a, Qt::LeftButton);
        FinishEvent();
        // Counted after the press and its posted work are done, so that only pictures caused by
        // the moves enter the count.
        const int builds = graph->GetCacheBuilds();
        for (int step = 1; step <= 3; ++step) {
            // The steps are measured from the press point, not from the last step: a handle
            // pressed at 500 goes to 540, 580 and 620.
            f.Mouse(QEvent::GraphicsSceneMouseMove, a + QPointF(40.0 * step, 0), Qt::LeftButton, a);
            FinishEvent();
            QCOMPARE(graph->GetCacheBuilds(), builds + step);
        }
        const QImage coalesced = Picture(graph);
        // Drawn afresh from the handles as they now stand. Equal pictures mean that the combined
        // drawing missed none of the changes.
        graph->RepaintCache();
        QCOMPARE(Picture(graph), coalesced);
        // A move painted before its posted picture is drawn.
        f.Mouse(QEvent::GraphicsSceneMouseMove, a + QPointF(150, 0), Qt::LeftButton, a);
        // FinishEvent is left out after this move on purpose: the picture must still be waiting
        // when paint is called.
        QVERIFY(graph->IsPicturePending());
        QImage painted(800, 200, QImage::Format_RGB32);
        QPainter painter(&painted);
        // Painting draws the waiting picture itself and clears the pending mark, so an old picture
        // is never shown.
        graph->paint(&painter, nullptr, nullptr);
        painter.end();
        QVERIFY(!graph->IsPicturePending());
        const QImage shown = Picture(graph);
        graph->RepaintCache();
        QCOMPARE(Picture(graph), shown);
        // The release comes at the same point as the last move. Any call that the move posted is
        // delivered by the next FinishEvent, and it must not draw a second picture either.
        const int atEnd = graph->GetCacheBuilds();
        f.Mouse(QEvent::GraphicsSceneMouseRelease, a + QPointF(150, 0), Qt::LeftButton, a);
        FinishEvent();
        // The release moved nothing further: no picture for it.
        QCOMPARE(graph->GetCacheBuilds(), atEnd);
    }

    void removeHandle()
    {
        ZoomFixture f;
        QVERIFY(f.AddHandle(300));
        QVERIFY(f.AddHandle(500));
        QVERIFY(f.GraphMenu(f.graph, 400, "Collapse Section"));
        // QPointer turns null when its object is deleted, which lets the test tell "taken out of
        // the scene" from "deleted".
        QPointer<ZoomSceneHandle> gone = f.graph->GetHandles().at(2);
        ZoomSceneHandle* partner = f.graph->GetHandles().at(1);
        const int builds = f.graph->GetCacheBuilds();
        QVERIFY(f.HandleMenu(gone, "Remove Handle"));
        // Out of the graph and the scene at once, deleted once the event
        // loop gets there.
        QVERIFY(gone);
        // The removed handle must leave both the scene and the list, or it could still be pressed
        // or drawn before it is deleted.
        QVERIFY(!gone->scene());
        QVERIFY(!f.graph->GetHandles().contains(gone.data()));
        QCOMPARE(f.graph->GetCacheBuilds(), builds + 1);
        // FinishEvent would not do here, as it delivers only queued calls and no deferred deletes.
        FlushDeletes();
        QVERIFY(!gone);
        // Its partner lost its last link: no longer collapsed, where it was.
        QVERIFY(partner->GetLinkedHandles().isEmpty());
        QVERIFY(!partner->IsCollapsed());
        // The partner stays at 400, where the collapse had put it, and does not go back to 300.
        QCOMPARE(Layout(f.graph), QString("40 400 800"));
        // Three handles bound two sections; the one between the removed handle and its partner is
        // gone.
        QCOMPARE(f.graph->GetTimeAxis()->GetSectionAxes().size(), 2);
    }

    void boundaryHandlesStay()
    {
        ZoomFixture f;
        for (ZoomSceneHandle* h : f.graph->GetHandles()) {
            QVERIFY(!f.HandleMenu(h, "Remove Handle"));
            QVERIFY(MenuAction(h->GetContextMenu(), "Remove Handle"));
            // The slot is called directly, past the disabled entry, to check that removeHandle
            // itself refuses boundary handles.
            f.graph->removeHandle(h);
        }
        FlushDeletes();
        QCOMPARE(f.graph->GetHandles().size(), 2);
        // Not movable either.
        ZoomSceneHandle* right = f.graph->GetHandles().last();
        // The mouse events reach the handle as in any drag, but its pixel must stay at 800.
        f.DragHandle(right, 600);
        QCOMPARE(right->GetPixelPosition(), 800.0);
    }

    void labelSection_data()
    {
        QTest::addColumn<double>("from");
        QTest::addColumn<double>("to");
        QTest::newRow("dragged rightwards") << 200.0 << 400.0;
        QTest::newRow("dragged leftwards") << 400.0 << 200.0;
        // Press and release on one spot give a band of width 0, and the section then has the same
        // first and last row.
        QTest::newRow("a click labels the row under it") << 250.0 << 250.0;
        // Four pixels are too few for the band to be drawn, as bandDrawn shows, yet the section is
        // still labelled.
        QTest::newRow("a narrow band") << 250.0 << 254.0;
    }

    void labelSection()
    {
        QFETCH(double, from);
        QFETCH(double, to);
        ZoomFixture f;
        QVERIFY(f.AddHandle(300));
        // The snapshot is made before the label, to see that a later change to the shared labels
        // reaches its picture too.
        f.scene.addGraph();
        ZoomSceneGraphItem* snapshot = f.scene.GetSnapshots().first();
        f.Drag(QPointF(from, 100), QPointF(to, 100));
        // The width is signed: a drag from 400 to 200 gives -200.
        QCOMPARE(f.graph->GetSelection().width(), to - from);
        // Counted after the drag, so the single new picture expected below belongs to the label
        // alone.
        const int builds = f.graph->GetCacheBuilds();
        const QImage snapshotBefore = Picture(snapshot);
        const int snapshotBuilds = snapshot->GetCacheBuilds();
        QVERIFY(f.GraphMenu(f.graph, 600, "label2"));
        // The ends are put in order, since the stored section must run from the lower to the
        // higher row even for a leftward drag.
        const int a = IndexAt(f.graph, qMin(from, to));
        const int b = IndexAt(f.graph, qMax(from, to));
        QCOMPARE(f.labels.two.GetSectionCount(), 1);
        QCOMPARE(f.labels.two.GetSection(0), qMakePair(a, b));
        QVERIFY(a <= b && a >= 0);
        // The band goes; the picture shows the new section, and so does
        // the snapshot's.
        QCOMPARE(f.graph->GetSelection().width(), 0.0);
        QCOMPARE(f.graph->GetCacheBuilds(), builds + 1);
        QCOMPARE(snapshot->GetCacheBuilds(), snapshotBuilds + 1);
        // The build count holds for every row, but only a band wider than 10 pixels is also
        // required to change the snapshot's pixels.
        if (qAbs(to - from) > 10.0)
            QVERIFY(Picture(snapshot) != snapshotBefore);
    }

    void noBandNoLabel()
    {
        ZoomFixture f;
        f.RightPress(QPointF(300, 100));
        QAction* label = MenuAction(f.graph->GetContextMenu(), "Label Section");
        QVERIFY(label);
        QVERIFY(!label->isEnabled());
        // The slot is called directly, past the disabled entry: without a band it must add no
        // section, not even an empty one.
        f.graph->labelClicked(&f.labels.one);
        QCOMPARE(f.labels.one.GetSectionCount(), 0);
    }

    void bandDrawn_data()
    {
        QTest::addColumn<double>("width");
        QTest::addColumn<bool>("drawn");
        QTest::newRow("5 pixels: not drawn") << 5.0 << false;
        QTest::newRow("6 pixels: drawn") << 6.0 << true;
        QTest::newRow("leftwards: not drawn") << -30.0 << false;
    }

    void bandDrawn()
    {
        QFETCH(double, width);
        QFETCH(bool, drawn);
        ZoomFixture f;
        // Paints the graph into an image without a view, so that the picture before and after the
        // drag can be compared pixel by pixel.
        auto paint = [&f]() {
            QImage image(800, 200, QImage::Format_RGB32);
            QPainter painter(&image);
            f.graph->paint(&painter, nullptr, nullptr);
            return image;
        };
        const QImage plain = paint();
        // The leftward drag starts at 530 and ends at 500, so all three bands cover column 502,
        // the one sampled below.
        const double left = width < 0 ? 530.0 : 500.0;
        f.Drag(QPointF(left, 100), QPointF(left + width, 100));
        const QImage banded = paint();
        bool changed = false;
        // Column 502 lies inside the bands, clear of their edge at 500. One changed pixel among
        // the samples at y 10 to 180 is enough.
        for (int y = 10; y < 190; y += 10)
            changed = changed || plain.pixel(502, y) != banded.pixel(502, y);
        QCOMPARE(changed, drawn);
    }

    // --- snapshots ---

    void snapshotCopies()
    {
        ZoomFixture f;
        QVERIFY(f.AddHandle(300));
        QVERIFY(f.AddHandle(500));
        // 650 lies in the last section, so the handle at 500 is collapsed onto 800. This gives the
        // copies below a mark and a link that they must not take over.
        QVERIFY(f.GraphMenu(f.graph, 650, "Collapse Section"));
        f.scene.addGraph();
        f.scene.addGraph();
        const QList<ZoomSceneGraphItem*> snapshots = f.scene.GetSnapshots();
        QCOMPARE(snapshots.size(), 2);
        // The first snapshot lies below the live graph's 200 pixels, the second below the first
        // one's 30.
        QCOMPARE(snapshots.at(0)->pos(), QPointF(0, 200));
        QCOMPARE(snapshots.at(1)->pos(), QPointF(0, 230));
        ZoomSceneGraphItem* s = snapshots.first();
        QVERIFY(s->IsMinimised() && s->IsSnapshot());
        QCOMPARE(s->GetHandles().size(), f.graph->GetHandles().size());
        for (int i = 0; i < s->GetHandles().size(); ++i) {
            const ZoomSceneHandle* copy = s->GetHandles().at(i);
            const ZoomSceneHandle* live = f.graph->GetHandles().at(i);
            // Equal values in separate objects: a shared handle would let a drag in one graph
            // change the other.
            QVERIFY(copy != live);
            QCOMPARE(copy->parentItem(), s);
            QCOMPARE(copy->GetType(), live->GetType());
            QCOMPARE(copy->GetTimeIndex(), live->GetTimeIndex());
            QCOMPARE(copy->GetPixelPosition(), live->GetPixelPosition());
            QCOMPARE(copy->x(), live->x());
            QCOMPARE(copy->GetHeight(), 30.0);
            QVERIFY(!copy->AreArrowsVisible());
            // Marks and links stay with the live graph.
            QVERIFY(!copy->IsCollapsed());
            QVERIFY(copy->GetLinkedHandles().isEmpty());
        }
        QCOMPARE(Layout(f.graph), QString("40 300 800c 800"));
        // The snapshot maps as the live graph did.
        QCOMPARE(XOf(s, 4000), XOf(f.graph, 4000));
        // Its boundary handles are the copies; the ones it was made with
        // are gone.
        int children = 0;
        // The children are counted rather than the list, because boundary handles left over from
        // the snapshot's making would still be in the scene without being in the list: six
        // children against four listed handles.
        for (QGraphicsItem* child : s->childItems())
            children += dynamic_cast<ZoomSceneHandle*>(child) ? 1 : 0;
        QCOMPARE(children, s->GetHandles().size());
        // Dragging a snapshot's handle changes only the snapshot.
        f.DragHandle(s->GetHandles().at(1), 450);
        QCOMPARE(s->GetHandles().at(1)->GetPixelPosition(), 450.0);
        QCOMPARE(f.graph->GetHandles().at(1)->GetPixelPosition(), 300.0);
        QCOMPARE(snapshots.at(1)->GetHandles().at(1)->GetPixelPosition(), 300.0);
    }

    void expandPushesLaterSnapshots()
    {
        ZoomFixture f;
        for (int i = 0; i < 3; ++i)
            f.scene.addGraph();
        const QList<ZoomSceneGraphItem*> s = f.scene.GetSnapshots();
        // Read at each call, since the snapshots move with every expansion.
        auto ys = [&s]() { return QList<double>{s.at(0)->y(), s.at(1)->y(), s.at(2)->y()}; };
        QCOMPARE(ys(), (QList<double>{200, 230, 260}));
        // Qt delivers a double click as press, release, double click, release. The whole row is
        // sent, so the items also see the plain click that comes first.
        auto doubleClick = [&f](QPointF at) {
            f.Mouse(QEvent::GraphicsSceneMousePress, at, Qt::LeftButton);
            f.Mouse(QEvent::GraphicsSceneMouseRelease, at, Qt::LeftButton);
            f.Mouse(QEvent::GraphicsSceneMouseDoubleClick, at, Qt::LeftButton);
            f.Mouse(QEvent::GraphicsSceneMouseRelease, at, Qt::LeftButton);
        };
        // 245 is the middle of the second snapshot while it covers 230 to 260.
        doubleClick(QPointF(400, 245));
        QVERIFY(!s.at(1)->IsMinimised());
        QCOMPARE(s.at(1)->boundingRect().height(), 200.0);
        QCOMPARE(s.at(1)->GetHandles().first()->GetHeight(), 200.0);
        // Expanded to 200 pixels, the second snapshot ends at 230 + 200 = 430, where the third now
        // begins. The first, lying above, stays.
        QCOMPARE(ys(), (QList<double>{200, 230, 430}));
        // 330 is the middle of the expanded snapshot, which now covers 230 to 430.
        doubleClick(QPointF(400, 330));
        QVERIFY(s.at(1)->IsMinimised());
        QCOMPARE(ys(), (QList<double>{200, 230, 260}));
        // The live graph is not stacked: its double click changes nothing.
        doubleClick(QPointF(400, 100));
        QVERIFY(!f.graph->IsMinimised());
        QCOMPARE(f.graph->boundingRect().height(), 200.0);
        QCOMPARE(ys(), (QList<double>{200, 230, 260}));
    }

    // --- the window ---

    void statistics_data()
    {
        // A negative number means: add the handle at its absolute value, then move it to 600.
        QTest::addColumn<QList<double>>("handles");
        QTest::addColumn<QString>("sections");
        // Each section gives two points, its start and its end, as row against pixels from the
        // axis start. An inner handle therefore appears twice, as the end of one section and the
        // start of the next.
        QTest::addColumn<Points>("points");
        // One section of count - 1 items over 760 pixels.
        QTest::newRow("boundary handles only") << QList<double>{} << "Axis 1- Data Items: 7999 Width: 760\n"
                                               << Points{{0, 0.0}, {7999, 760.0}};
        // 300 lies on row 7998 * 260 / 760 = 2736.
        QTest::newRow("a handle at 300") << QList<double>{300}
                                         << "Axis 1- Data Items: 2736 Width: 260\nAxis 2- Data Items: 5263 Width: 500\n"
                                         << Points{{0, 0.0}, {2736, 260.0}, {2736, 260.0}, {7999, 760.0}};
        // The item counts stay at 2736 and 5263, as the handle keeps its row. Only the widths
        // change: 600 - 40 = 560 and 800 - 600 = 200.
        QTest::newRow("a handle dragged to 600")
            << QList<double>{-300} << "Axis 1- Data Items: 2736 Width: 560\nAxis 2- Data Items: 5263 Width: 200\n"
            << Points{{0, 0.0}, {2736, 560.0}, {2736, 560.0}, {7999, 760.0}};
    }

    void statistics()
    {
        QFETCH(QList<double>, handles);
        QFETCH(QString, sections);
        QFETCH(Points, points);
        auto data = ZoomData();
        StudyLabels labels;
        ZoomSceneWidget window(data.get(), &labels.collection);
        QCOMPARE(window.windowTitle(), QString("Zoom Scene"));
        ZoomSceneGraphItem* graph = window.GetScene()->GetRootGraph();
        for (double x : handles) {
            ZoomSceneHandle* h = graph->AddHandleAt(qAbs(x));
            QVERIFY(h);
            if (x < 0) {
                h->SetPixelPosition(600);
                // The position is set from code, not by a drag, so the graph is told of the change
                // before the window's figures are read.
                graph->handleChanged();
            }
        }
        window.GetStatsButton()->click();
        const QList<ModalSeam::Asked> asked = ModalSeam::AskedQuestions();
        QCOMPARE(asked.size(), 1);
        QCOMPARE(asked.first().title, QString("Visualisation Info"));
        // The width of 760 is the axis from 40 to 800, not the graph's full 800 pixels.
        QCOMPARE(asked.first().text, "Data Size: 8000\nVis Width: 760\n\nHandles: \n" + sections);

        window.GetChartButton()->click();
        QCOMPARE(window.GetCharts().size(), 1);
        DualScaleVisualiser* chart = window.GetCharts().first()->GetVisualiser();
        QCOMPARE(chart->GetDataSize(), kZoomSceneRows);
        QCOMPARE(chart->GetVisWidth(), 760);
        QCOMPARE(chart->GetSeriesCount(), 1);
        QCOMPARE(chart->GetSeries(0)->m_Color, QColor(Qt::gray));
        QCOMPARE(chart->GetSeries(0)->m_Points, points);
    }

    // The line is drawn as lines, a few per pixel column, however many rows:
    // a small file without a picture in it.
    void exportWritesLines()
    {
        // About 395 rows for each of the 760 pixels, enough for the file size to tell whether rows
        // are combined per column.
        const int rows = 300000;
        auto data = ZoomData(rows);
        StudyLabels labels;
        ZoomSceneWidget window(data.get(), &labels.collection);
        ZoomScene* scene = window.GetScene();
        ZoomSceneGraphItem* graph = scene->GetRootGraph();
        QVERIFY(graph->AddHandleAt(300));
        // 200 lies between the left boundary and the new handle, so the export also covers a
        // collapsed section.
        QVERIFY(graph->CollapseAt(200));
        window.GetSaveStateButton()->click();
        QCOMPARE(scene->GetSnapshots().size(), 1);
        QTemporaryDir dir;
        const QString path = dir.filePath("zoom.svg");
        // The answers are used in the order the dialogs come: first the path, then the size. 230
        // is the height of the live graph and one minimised snapshot, 200 + 30.
        ModalSeam::PushAnswer(path);
        PushSize(800, 230);
        window.GetSaveButton()->click();
        QCOMPARE(ModalSeam::AskedQuestions().first().text, QString("path"));
        QVERIFY(ErrorReporter::Shown().isEmpty());
        const QByteArray svg = TestSupport::ReadFile(path);
        QVERIFY(svg.contains("viewBox=\"0 0 800 230\""));
        QVERIFY(svg.contains("<title>SVG Generator Example Drawing</title>"));
        QVERIFY(svg.contains("<desc>An SVG drawing created by the SVG Generator Example provided with Qt.</desc>"));
        QVERIFY(svg.contains("<polyline") || svg.contains("<path"));
        // The cached picture must not end up in the file as a bitmap.
        QVERIFY(!svg.contains("<image"));
        // One point for each of the 300000 rows, at four characters or more, would already exceed
        // a million bytes.
        QVERIFY2(svg.size() < 1000000, QByteArray::number(svg.size()));
        // The export must leave the caches of the scene, the live graph and the snapshot switched
        // on, or later painting on screen would go without them.
        QVERIFY(scene->IsCacheEnabled());
        QVERIFY(graph->IsCacheEnabled());
        QVERIFY(scene->GetSnapshots().first()->IsCacheEnabled());
    }

    void exportFailureReported()
    {
        auto data = ZoomData();
        StudyLabels labels;
        ZoomSceneWidget window(data.get(), &labels.collection);
        QTemporaryDir dir;
        // The folders do not exist, so the file cannot be opened for writing.
        const QString path = dir.filePath("missing/folder/zoom.svg");
        ModalSeam::PushAnswer(path);
        PushSize(300, 200);
        window.GetSaveButton()->click();
        QVERIFY(!QFile::exists(path));
        QCOMPARE(ErrorReporter::Shown().size(), 1);
        QCOMPARE(ErrorReporter::Last().first, QString("Error writing file"));
        // The caches must be on again after a failed export too, not only after a successful one.
        QVERIFY(window.GetScene()->IsCacheEnabled());
    }

    // A drawing named as the dialog proposes it ("path") or typed without a
    // suffix is written as an SVG file under that name with ".svg", never as
    // a file no viewer (nor the user) takes for the drawing; a drawing
    // already there under that name is replaced only after a Yes.
    void exportAddsTheSuffix_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("written");
        QTest::addColumn<int>("replace"); // the answer when "written" is there already; -1: it is not
        QTest::newRow("the proposed name") << "path"
                                           << "path.svg" << -1;
        QTest::newRow("a name without suffix") << "zoom"
                                               << "zoom.svg" << -1;
        QTest::newRow("a trailing dot") << "zoom."
                                        << "zoom.svg" << -1;
        QTest::newRow("the drawing's suffix") << "zoom.svg"
                                              << "zoom.svg" << -1;
        QTest::newRow("another suffix") << "zoom.xml"
                                        << "zoom.xml.svg" << -1;
        QTest::newRow("over a drawing, Yes") << "zoom"
                                             << "zoom.svg" << int(QMessageBox::Yes);
        QTest::newRow("over a drawing, No") << "zoom"
                                            << "zoom.svg" << int(QMessageBox::No);
    }

    void exportAddsTheSuffix()
    {
        QFETCH(QString, typed);
        QFETCH(QString, written);
        QFETCH(int, replace);
        auto data = ZoomData();
        StudyLabels labels;
        ZoomSceneWidget window(data.get(), &labels.collection);
        QTemporaryDir dir;
        const QByteArray old = "an older drawing";
        // The older drawing is put under the final name, not the typed one, since that is the file
        // the export would replace.
        if (replace != -1)
            TestSupport::WriteFile(dir.filePath(written), old);
        ModalSeam::PushAnswer(dir.filePath(typed));
        // The answer to the replace question belongs between the path and the size, in the order
        // the dialogs ask.
        if (replace != -1)
            ModalSeam::PushAnswer(replace);
        PushSize(300, 200);
        window.GetSaveButton()->click();
        QVERIFY(ErrorReporter::Shown().isEmpty());
        const QByteArray svg = TestSupport::ReadFile(dir.filePath(written));
        if (replace == int(QMessageBox::No)) {
            QCOMPARE(svg, old);
            // With a No the export stops before the size dialog, so the size pushed above is still
            // in the queue.
            QCOMPARE(ModalSeam::PendingAnswers(), 1); // no size was asked for
            ModalSeam::ClearAnswers();
        } else {
            QVERIFY(svg.contains("<svg"));
            QCOMPARE(ModalSeam::PendingAnswers(), 0);
        }
        // Exactly one file may exist: a stray "zoom" beside "zoom.svg" would fail here.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{written});
    }

    void launcherOpensIt()
    {
        auto data = ZoomData(100);
        auto launcher = std::make_unique<TemporalLensUserWindow>(data.get());
        // Buttons are reached by their place in the launcher; the text check that follows catches
        // a changed order.
        QPushButton* button = launcher->GetButtons().at(13);
        QCOMPARE(button->text(), QString("Zoom Plot"));
        QVERIFY(button->isEnabled());
        QVERIFY(button->toolTip().isEmpty());
        button->click();
        QCOMPARE(launcher->GetOpenedWindows().size(), 1);
        // qobject_cast gives null for a window of another class, which the next check reports.
        auto* window = qobject_cast<ZoomSceneWidget*>(launcher->GetOpenedWindows().first());
        QVERIFY(window);
        QCOMPARE(window->windowTitle(), QString("Zoom Scene"));
        QCOMPARE(window->parent(), launcher.get());
        QVERIFY(window->isVisible());
        QCOMPARE(window->GetDataSet(), data.get());
        QCOMPARE(window->GetLabels(), launcher->GetLabels());
        // With 100 rows the right boundary handle marks row 99, so the window shows the launcher's
        // data set.
        QCOMPARE(window->GetScene()->GetRootGraph()->GetHandles().last()->GetTimeIndex(), 99);
        // "Stacks" with "Save State", which stacks a snapshot.
        QToolBar* stacks = nullptr;
        for (QToolBar* bar : window->findChildren<QToolBar*>()) {
            if (bar->windowTitle() == "Stacks")
                stacks = bar;
        }
        QVERIFY(stacks);
        QCOMPARE(window->GetSaveStateButton()->text(), QString("Save State"));
        QVERIFY(stacks->isAncestorOf(window->GetSaveStateButton()));
        window->GetSaveStateButton()->click();
        QCOMPARE(window->GetScene()->GetSnapshots().size(), 1);
        // The launcher is the window's parent and deletes it with itself. The data set is declared
        // before the launcher and outlives both.
        QPointer<ZoomSceneWidget> alive = window;
        launcher.reset();
        QVERIFY(!alive);
    }

private:
    QFont m_Font;
};

// The test class is declared in this .cpp with Q_OBJECT, so the code that moc generates for it has
// to be included here, after the class is complete.
KELVORA_TEST_MAIN(TestZoomScene)
#include "tst_zoomscene.moc"
