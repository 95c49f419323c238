// The stack lens: its axis over real handles, the mirror chain of the
// handles, levels driven by scene mouse events and menus, the scene's
// bookkeeping and the "Stack Lens" window's tools.
#include "Common/Widgets/errorreporter.h"
#include "Common/Widgets/modalseam.h"
#include "Common/Widgets/windowfit.h"
#include "DataHandler/dataset.h"
#include "TemporalLens/StackLensScene/stacklensgraphitem.h"
#include "TemporalLens/StackLensScene/stacklenshandle.h"
#include "TemporalLens/StackLensScene/stacklensscene.h"
#include "TemporalLens/StackLensScene/stacklenswidget.h"
#include "TemporalLens/Visualizers/dualscaleseries.h"
#include "TemporalLens/Visualizers/lineplotlabel.h"
#include "TemporalLens/Widgets/dualscalechartwidget.h"
#include "TemporalLens/Widgets/dualscalevisualiser.h"
#include "TemporalLens/Widgets/temporallensuserwindow.h"
#include "TemporalLens/studylabelcollection.h"
#include "TemporalLens/studylabelinstance.h"
#include "Visualizers/TimeIntensityGraph/timeaxis.h"
#include "handlemetatypes.h"
#include "scenetestsupport.h"
#include "studytestsupport.h"
#include "testmain.h"
#include "testsupport.h"

#include <QApplication>
#include <QCheckBox>
#include <QFont>
#include <QGraphicsSceneMouseEvent>
#include <QMenu>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

namespace {

// Ten rows per pixel of a level's 740 px axis (last index 7400), so the
// rows under whole pixels are whole numbers.
const int kStackRows = 7401;

std::unique_ptr<DataSet> StackRampData(int rows = kStackRows)
{
    std::vector<double> ramp(static_cast<size_t>(rows));
    for (int i = 0; i < rows; ++i)
        ramp[size_t(i)] = double(i % 1000);
    return TestSupport::MakeColumnDataSet({"ramp"}, {ramp});
}

void Settle()
{
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
}

// A scene of the stack lens on the ramp, driven as a user drives it.
struct StackFixture
{
    std::unique_ptr<DataSet> data = StackRampData();
    StudyLabels labels;
    StackLensScene scene{&labels.collection};

    StackFixture()
    {
        scene.SetDataSet(data.get());
        QEvent activate(QEvent::WindowActivate);
        QApplication::sendEvent(&scene, &activate);
    }

    StackLensGraphItem* Level(int k) { return scene.GetLevels()->at(k); }
    QList<StackLensHandle*> Handles(int k) { return *Level(k)->GetHandles(); }

    void Mouse(QEvent::Type type, QPointF at, Qt::MouseButton button, QPointF down = QPointF())
    {
        SendSceneMouse(&scene, type, at, button, down);
    }

    // A left-button drag through the given x, released at the last; after
    // each move the scene settles, and the pictures each level drew for it
    // are noted.
    QList<QVector<int>> Drag(QPointF from, const QList<double>& xs)
    {
        QList<QVector<int>> builds;
        Mouse(QEvent::GraphicsSceneMousePress, from, Qt::LeftButton);
        Settle();
        for (double x : xs) {
            const QVector<int> before = Builds();
            Mouse(QEvent::GraphicsSceneMouseMove, QPointF(x, from.y()), Qt::LeftButton, from);
            Settle();
            QVector<int> after = Builds();
            for (int k = 0; k < after.size(); ++k)
                after[k] -= before.value(k);
            builds << after;
        }
        Mouse(QEvent::GraphicsSceneMouseRelease, QPointF(xs.last(), from.y()), Qt::LeftButton, from);
        Settle();
        return builds;
    }

    // The menu that opens takes the release, so the item pressed does not
    // keep the mouse.
    void RightPress(QPointF at)
    {
        Mouse(QEvent::GraphicsSceneMousePress, at, Qt::RightButton);
        if (QGraphicsItem* grabber = scene.mouseGrabberItem())
            grabber->ungrabMouse();
    }

    QVector<int> Builds()
    {
        QVector<int> builds;
        for (StackLensGraphItem* level : *scene.GetLevels())
            builds << level->GetCacheBuilds();
        return builds;
    }

    // A right press on level k at x, then the menu entry.
    void LevelMenu(int k, double x, const QString& entry)
    {
        RightPress(QPointF(x, Level(k)->y() + 100));
        QAction* action = MenuAction(Level(k)->GetContextMenu(), entry);
        QVERIFY2(action, qPrintable(entry));
        action->trigger();
        Settle();
    }

    QList<StackLensHandle*> AllHandles()
    {
        QList<StackLensHandle*> handles;
        for (QGraphicsItem* item : scene.items()) {
            if (auto* h = dynamic_cast<StackLensHandle*>(item))
                handles << h;
        }
        return handles;
    }

    // "Add Zoom Level" at x of level k; the new handle, null for none.
    StackLensHandle* AddZoomHandle(int k, double x)
    {
        const QList<StackLensHandle*> before = AllHandles();
        LevelMenu(k, x, "Add Zoom Level");
        for (StackLensHandle* h : AllHandles()) {
            if (!before.contains(h))
                return h;
        }
        return nullptr;
    }

    // A right press on the middle of a line (or of whichever line lies on
    // top of it there), then the menu entry.
    void LineMenu(StackLensHandleLine* line, const QString& entry)
    {
        const QPointF at = line->scenePos() + QPointF(0, 100);
        RightPress(at);
        auto* hit = dynamic_cast<StackLensHandleLine*>(scene.itemAt(at, QTransform()));
        QVERIFY(hit);
        QAction* action = MenuAction(hit->GetContextMenu(), entry);
        QVERIFY2(action, qPrintable(entry));
        action->trigger();
        Settle();
    }

    QImage Render(bool cache = true)
    {
        scene.SetCacheEnabled(cache);
        const QRectF all = scene.itemsBoundingRect();
        QImage image(int(all.width()), int(all.height()), QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        scene.render(&painter, QRectF(QPointF(0, 0), all.size()), all);
        painter.end();
        scene.SetCacheEnabled(true);
        return image;
    }
};

// (index, bottom x) per handle, in list order.
using Handles = QVector<QPair<int, double>>;

struct LooseHandles
{
    explicit LooseHandles(const Handles& handles)
    {
        for (const auto& h : handles) {
            owned.emplace_back(new StackLensHandle(nullptr));
            owned.back()->SetBottomPixel(h.second);
            owned.back()->SetTimeIndex(h.first);
            list.append(owned.back().get());
        }
    }
    std::vector<std::unique_ptr<StackLensHandle>> owned;
    QList<StackLensHandle*> list;
};

// A level's axis: 40 to 780, 741 rows (one row per pixel).
void PlaceLevelAxis(TimeAxis& axis)
{
    axis.SetStartPoint(QPointF(40, 200));
    axis.SetEndPoint(QPointF(780, 200));
    axis.SetNumberOfItems(741);
}

using Points = QList<QPair<int, double>>;

} // namespace

class TestStackLens : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        WindowFit::SetFreeArea(QRect(0, 0, 1920, 1200));
        // Numbers and name small enough for the levels' least room: the
        // tests count pixels on an axis from 40 to 780.
        m_Font = QApplication::font();
        QFont small(QStringLiteral("DejaVu Sans"));
        small.setPixelSize(4);
        QApplication::setFont(small);
    }
    void cleanupTestCase()
    {
        WindowFit::SetFreeArea(QRect());
        QApplication::setFont(m_Font);
    }
    void init()
    {
        ModalSeam::ClearAsked();
        ErrorReporter::Clear();
    }

    void axisIndexToPixel_data()
    {
        QTest::addColumn<Handles>("handles");
        QTest::addColumn<int>("index");
        QTest::addColumn<float>("offset");
        const Handles boundary{{0, 40}, {741, 780}};
        const Handles inner{{0, 40}, {100, 300}, {741, 780}};
        QTest::newRow("boundary at the count: plain") << boundary << 370 << 370.0f;
        QTest::newRow("boundary at the count: the last row") << boundary << 740 << 740.0f;
        QTest::newRow("boundary at the count: the count itself") << boundary << 741 << 741.0f;
        QTest::newRow("boundary at count - 1: count - 2 at the end") << Handles{{0, 40}, {740, 780}} << 739 << 740.0f;
        QTest::newRow("boundary at count - 1: one item further") << Handles{{0, 40}, {740, 780}} << 740 << 741.00134f;
        QTest::newRow("inner handle's index: left section") << inner << 100 << 262.62625f;
        QTest::newRow("just before the inner handle") << inner << 99 << 260.0f;
        QTest::newRow("below the first handle: fallback") << Handles{{100, 200}, {200, 400}} << 50 << 50.0f;
        QTest::newRow("above the last handle: fallback") << Handles{{100, 200}, {200, 400}} << 300 << 300.0f;
        QTest::newRow("equal indices: the left section has it")
            << Handles{{0, 40}, {100, 300}, {100, 500}, {741, 780}} << 100 << 262.62625f;
        QTest::newRow("after equal indices")
            << Handles{{0, 40}, {100, 300}, {100, 500}, {741, 780}} << 101 << 460.4375f;
        QTest::newRow("a section running backwards")
            << Handles{{0, 40}, {500, 600}, {600, 400}, {741, 780}} << 550 << 458.9899f;
        QTest::newRow("one handle: plain") << Handles{{10, 300}} << 500 << 500.0f;
    }

    void axisIndexToPixel()
    {
        QFETCH(Handles, handles);
        QFETCH(int, index);
        QFETCH(float, offset);
        LooseHandles loose(handles);
        StackLensTimeAxis axis;
        PlaceLevelAxis(axis);
        axis.SetStackHandleCollection(&loose.list);
        QCOMPARE(axis.IndexToPixel(index), offset);
    }

    void axisPixelToIndex_data()
    {
        QTest::addColumn<Handles>("handles");
        QTest::addColumn<float>("x");
        QTest::addColumn<int>("index");
        const Handles inner{{0, 40}, {100, 300}, {741, 780}};
        QTest::newRow("boundary at the count") << Handles{{0, 40}, {741, 780}} << 420.0f << 380;
        QTest::newRow("on the inner handle: left section") << inner << 300.0f << 99;
        QTest::newRow("right of the inner handle") << inner << 301.0f << 101;
        QTest::newRow("left of the first handle: fallback") << Handles{{100, 200}, {200, 400}} << 100.0f << 60;
        QTest::newRow("right of the last handle: fallback") << Handles{{100, 200}, {200, 400}} << 700.0f << 660;
        QTest::newRow("zero-width section: its left index") << Handles{{0, 300}, {100, 300}, {741, 780}} << 300.0f << 0;
    }

    void axisPixelToIndex()
    {
        QFETCH(Handles, handles);
        QFETCH(float, x);
        QFETCH(int, index);
        LooseHandles loose(handles);
        StackLensTimeAxis axis;
        PlaceLevelAxis(axis);
        axis.SetStackHandleCollection(&loose.list);
        QCOMPARE(axis.PixelToIndex(x), index);
    }

    void axisFollowsBottomLine()
    {
        // The axis reads the bottom line where it stands now, once its
        // owner rebuilds it.
        LooseHandles loose({{0, 40}, {370, 410}, {741, 780}});
        StackLensTimeAxis axis;
        PlaceLevelAxis(axis);
        axis.SetStackHandleCollection(&loose.list);
        QCOMPARE(axis.IndexToPixel(369), 370.0f);
        loose.list[1]->MoveBottomLine(600, false);
        QCOMPARE(axis.IndexToPixel(369), 370.0f);
        axis.SetStackHandleCollection(&loose.list);
        QCOMPARE(axis.IndexToPixel(369), 560.0f);
        QCOMPARE(loose.list[1]->GetBottomPixel(), 600.0);
    }

    void mirrorChain()
    {
        // Three handles one below the other, each mirroring the one above.
        StackLensHandle top, middle, bottom;
        top.AddChild(&middle);
        middle.AddParent(&top);
        middle.AddChild(&bottom);
        bottom.AddParent(&middle);
        for (StackLensHandle* h : {&top, &middle, &bottom}) {
            h->SetTopPixel(200);
            h->SetBottomPixel(200);
        }
        QSignalSpy bottomIndex(&bottom, &StackLensHandle::timePosHandleChanged);
        top.SetTimeIndex(55);
        QCOMPARE(middle.GetTimeIndex(), 55);
        QCOMPARE(bottom.GetTimeIndex(), 55);
        QCOMPARE(bottomIndex.size(), 1);

        // A bottom line carries its children's top lines only when asked.
        QSignalSpy moved(&top, &StackLensHandle::pixelPosHandleChanged);
        top.MoveBottomLine(300, false);
        QCOMPARE(middle.GetTopPixel(), 200.0);
        top.MoveBottomLine(310, true);
        QCOMPARE(middle.GetTopPixel(), 310.0);
        QCOMPARE(bottom.GetTopPixel(), 200.0);
        QCOMPARE(moved.size(), 2);
        QCOMPARE(moved.last().at(1).toDouble(), 1.0);

        // The top line of a mirror moves its parent's bottom line and
        // leaves every index as it was.
        middle.MoveTopLine(250);
        middle.timePosChanged(77);
        QCOMPARE(top.GetBottomPixel(), 250.0);
        for (StackLensHandle* h : {&top, &middle, &bottom})
            QCOMPARE(h->GetTimeIndex(), 55);

        // A handle without parents takes the index and hands it down.
        QSignalSpy topIndex(&top, &StackLensHandle::timePosHandleChanged);
        top.timePosChanged(77);
        for (StackLensHandle* h : {&top, &middle, &bottom})
            QCOMPARE(h->GetTimeIndex(), 77);
        QCOMPARE(topIndex.last().at(0).toInt(), 77);

        // Forgetting drops every mention.
        middle.AddLinkedHandle(&top);
        middle.AddLinkedHandle(&top);
        middle.Forget(&top);
        middle.Forget(&bottom);
        QVERIFY(middle.GetParents().isEmpty());
        QVERIFY(middle.GetChildren().isEmpty());
        QVERIFY(middle.GetLinkedHandles().isEmpty());
    }

    void joinLine()
    {
        StackFixture f;
        StackLensHandle* left = f.Handles(1).first();
        // From the lower end of the top line to the upper end of the bottom
        // line: the 100 px gap under the upper level.
        const StackLensJoinLine* join = left->GetJoinLine();
        QCOMPARE(join->pos(), QPointF(40, 200));
        QCOMPARE(join->path().pointAtPercent(1.0), QPointF(0, 100));
        // Both lines at one x: a straight vertical curve.
        for (double t : {0.25, 0.5, 0.75})
            QCOMPARE(join->path().pointAtPercent(t).x(), 0.0);
        left->MoveBottomLine(140, false);
        QCOMPARE(join->path().pointAtPercent(1.0), QPointF(100, 100));
        // It leaves the top line straight downwards.
        QCOMPARE(join->path().elementAt(1).x, 0.0);
    }

    void newScene()
    {
        StackFixture f;
        QCOMPARE(f.scene.GetLevels()->size(), 2);
        QCOMPARE(f.Level(0)->pos(), QPointF(0, 0));
        QCOMPARE(f.Level(1)->pos(), QPointF(0, 300));
        QCOMPARE(f.Level(0)->boundingRect(), QRectF(0, 0, 800, 300));
        // The top level keeps the plain mapping; the second is split by
        // its boundary handles, which map exactly like it.
        QVERIFY(!f.Level(0)->GetTimeAxis()->GetStackHandleCollection());
        QVERIFY(f.Level(0)->GetHandles()->isEmpty());
        const QList<StackLensHandle*> handles = f.Handles(1);
        QCOMPARE(handles.size(), 2);
        QCOMPARE(*f.Level(0)->GetChildHandles(), handles);
        for (int k = 0; k < 2; ++k) {
            QCOMPARE(handles[k]->GetType(), 1);
            QCOMPARE(handles[k]->GetTimeIndex(), k == 0 ? 0 : kStackRows);
            QCOMPARE(handles[k]->GetTopPixel(), k == 0 ? 40.0 : 780.0);
            QCOMPARE(handles[k]->GetBottomPixel(), k == 0 ? 40.0 : 780.0);
            QCOMPARE(handles[k]->GetTopLine()->scenePos().y(), 0.0);
            QCOMPARE(handles[k]->GetBottomLine()->scenePos().y(), 300.0);
            QCOMPARE(handles[k]->GetTopLine()->GetLine(), QLineF(0, 0, 0, 200));
        }
        for (int i : {0, 1, 3700, 7399}) {
            QCOMPARE(f.Level(1)->GetTimeAxis()->IndexToPixel(i), f.Level(0)->GetTimeAxis()->IndexToPixel(i));
        }
        QCOMPARE(f.Level(0)->GetTimeAxis()->GetStartPoint(), QPointF(40, 200));
        QCOMPARE(f.Level(0)->GetTimeAxis()->GetEndPoint(), QPointF(780, 200));
    }

    void addZoomLevel_data()
    {
        QTest::addColumn<int>("level");
        QTest::addColumn<double>("x");
        QTest::addColumn<int>("index"); // -1: nothing is made
        QTest::newRow("top level: a handle joins the level below") << 0 << 410.0 << 3700;
        QTest::newRow("near the axis start") << 0 << 45.0 << 50;
        QTest::newRow("bottom level: nothing") << 1 << 410.0 << -1;
        QTest::newRow("left of the axis: nothing") << 0 << 30.0 << -1;
        QTest::newRow("right of the axis: nothing") << 0 << 790.0 << -1;
    }

    void addZoomLevel()
    {
        QFETCH(int, level);
        QFETCH(double, x);
        QFETCH(int, index);
        StackFixture f;
        QVector<float> before;
        for (int i : {0, 1000, 3700, 7399})
            before << f.Level(1)->GetTimeAxis()->IndexToPixel(i);
        const int handlesBefore = f.Handles(1).size();
        StackLensHandle* made = f.AddZoomHandle(level, x);
        QCOMPARE(f.scene.GetLevels()->size(), 2);
        if (index < 0) {
            QVERIFY(!made);
            QCOMPARE(f.Handles(1).size(), handlesBefore);
            return;
        }
        QVERIFY(made);
        QCOMPARE(made->GetType(), 0);
        QCOMPARE(made->GetTimeIndex(), index);
        QCOMPARE(made->GetTopPixel(), x);
        QCOMPARE(made->GetBottomPixel(), x);
        // In index order in both lists, and the mapping is as it was (up to
        // the one item the handle's own index moves into its right section).
        QCOMPARE(f.Handles(1).indexOf(made), 1);
        QCOMPARE(f.Level(0)->GetChildHandles()->indexOf(made), 1);
        QVector<float> after;
        for (int i : {0, 1000, 3700, 7399})
            after << f.Level(1)->GetTimeAxis()->IndexToPixel(i);
        for (int k = 0; k < after.size(); ++k)
            QVERIFY2(qAbs(after[k] - before[k]) < 0.2f, qPrintable(QString::number(after[k])));
    }

    void dragBottomLine()
    {
        StackFixture f;
        f.scene.addStackLevel();
        StackLensHandle* h = f.AddZoomHandle(0, 410);
        QVERIFY(h);
        // One picture per mouse event, of the level whose axis the line
        // splits; the level above repaints its funnels only.
        const QList<QVector<int>> builds = f.Drag(QPointF(410, 400), {450, 500, 600});
        for (const QVector<int>& step : builds)
            QCOMPARE(step, QVector<int>({0, 1, 0}));
        QCOMPARE(h->GetBottomPixel(), 600.0);
        QCOMPARE(h->GetTimeIndex(), 3700);
        QCOMPARE(h->GetTopPixel(), 410.0);
        QCOMPARE(f.Level(1)->GetTimeAxis()->IndexToPixel(3699), 560.0f);
        // The level shows what a picture drawn afresh shows.
        const QImage dragged = f.Render();
        f.Level(1)->RepaintCache();
        QCOMPARE(f.Render(), dragged);
    }

    void dragTopLine()
    {
        StackFixture f;
        StackLensHandle* h = f.AddZoomHandle(0, 410);
        f.Drag(QPointF(410, 100), {300, 200});
        // A handle without parents takes the index under its top line; its
        // bottom line stays where it was.
        QCOMPARE(h->GetTopPixel(), 200.0);
        const int index = f.Level(0)->GetTimeAxis()->PixelToIndex(200.0f);
        QCOMPARE(index, 1600);
        QCOMPARE(h->GetTimeIndex(), index);
        QCOMPARE(h->GetBottomPixel(), 410.0);
        QCOMPARE(f.Level(1)->GetTimeAxis()->IndexToPixel(index - 1), 370.0f);
    }

    void dragLimits_data()
    {
        QTest::addColumn<int>("which"); // 0: a movable line, 1: a boundary line
        QTest::addColumn<double>("to");
        QTest::addColumn<double>("x");
        QTest::newRow("past the axis end") << 0 << 900.0 << 780.0;
        QTest::newRow("past the axis start") << 0 << -50.0 << 40.0;
        QTest::newRow("a boundary line stays") << 1 << 300.0 << 40.0;
    }

    void dragLimits()
    {
        QFETCH(int, which);
        QFETCH(double, to);
        QFETCH(double, x);
        StackFixture f;
        StackLensHandle* h = which == 0 ? f.AddZoomHandle(0, 410) : f.Handles(1).first();
        const double from = h->GetBottomPixel();
        f.Drag(QPointF(from, 400), {(from + to) / 2, to});
        QCOMPARE(h->GetBottomPixel(), x);
        QCOMPARE(h->GetBottomLine()->scenePos().y(), 300.0);
        // The top line's index stays inside the data.
        f.Drag(QPointF(h->GetTopPixel(), 100), {to});
        QVERIFY(h->GetTimeIndex() >= 0 && h->GetTimeIndex() <= kStackRows);
    }

    void removeHandle_data()
    {
        QTest::addColumn<bool>("boundary");
        QTest::newRow("a movable handle") << false;
        QTest::newRow("a boundary handle") << true;
    }

    void removeHandle()
    {
        QFETCH(bool, boundary);
        StackFixture f;
        StackLensHandle* made = f.AddZoomHandle(0, 410);
        made->MoveBottomLine(600, true);
        QPointer<StackLensHandle> h = boundary ? f.Handles(1).last() : made;
        f.LineMenu(h->GetBottomLine(), "Remove Handle");
        // Out of the scene and the lists at once, deleted later: the
        // request came from the handle's own menu.
        QVERIFY(h);
        QVERIFY(!h->scene());
        QVERIFY(!f.Handles(1).contains(h));
        QVERIFY(!f.Level(0)->GetChildHandles()->contains(h));
        FlushDeletes();
        QVERIFY(!h);
        QCOMPARE(f.Handles(1).size(), 2);
        StackLensTimeAxis* axis = f.Level(1)->GetTimeAxis();
        if (boundary) {
            // One section left: 0 .. 3700 over 40 .. 600; the rest falls
            // back on the level's plain mapping.
            QCOMPARE(axis->GetSectionAxes().size(), 1);
            QCOMPARE(axis->IndexToPixel(3699), 560.0f);
            QCOMPARE(axis->IndexToPixel(5000), f.Level(0)->GetTimeAxis()->IndexToPixel(5000));
        } else {
            QCOMPARE(axis->IndexToPixel(3700), 370.0f);
        }
        // Fewer than two handles: plain all through.
        f.LineMenu(f.Handles(1).first()->GetTopLine(), "Remove Handle");
        FlushDeletes();
        QCOMPARE(f.Handles(1).size(), 1);
        QCOMPARE(axis->IndexToPixel(3700), 370.0f);
    }

    void collapseLevel()
    {
        StackFixture f;
        StackLensHandle* a = f.AddZoomHandle(0, 200);
        StackLensHandle* b = f.AddZoomHandle(0, 400);
        // Between two movable handles: both to the middle, linked,
        // collapsed with both their lines.
        f.LevelMenu(1, 300, "Collapse Level");
        QCOMPARE(a->GetBottomPixel(), 300.0);
        QCOMPARE(b->GetBottomPixel(), 300.0);
        QVERIFY(a->IsCollapsed() && b->IsCollapsed());
        QVERIFY(a->GetTopLine()->IsCollapsed() && a->GetBottomLine()->IsCollapsed());
        QCOMPARE(a->GetLinkedHandles(), QList<StackLensHandle*>{b});
        QCOMPARE(b->GetLinkedHandles(), QList<StackLensHandle*>{a});
        // The rows between them take no room on the level.
        StackLensTimeAxis* axis = f.Level(1)->GetTimeAxis();
        QCOMPARE(axis->IndexToPixel(a->GetTimeIndex() + 500), 260.0f);

        // The group follows a drag of either member, in one picture per
        // event.
        const QList<QVector<int>> builds = f.Drag(QPointF(300, 400), {350, 500});
        for (const QVector<int>& step : builds)
            QCOMPARE(step, QVector<int>({0, 1}));
        QCOMPARE(a->GetBottomPixel(), 500.0);
        QCOMPARE(b->GetBottomPixel(), 500.0);

        // The first and the last section go to the axis ends.
        f.LevelMenu(1, 100, "Collapse Level");
        QCOMPARE(a->GetBottomPixel(), 40.0);
        QCOMPARE(b->GetBottomPixel(), 40.0);
        f.LevelMenu(1, 600, "Collapse Level");
        QCOMPARE(b->GetBottomPixel(), 780.0);
        QCOMPARE(a->GetBottomPixel(), 780.0);
    }

    void uncollapseSpreadsAtThirds()
    {
        StackFixture f;
        for (double x : {140.0, 300.0, 500.0, 700.0})
            f.AddZoomHandle(0, x);
        const QList<StackLensHandle*> handles = f.Handles(1);
        QCOMPARE(handles.size(), 6);
        f.LevelMenu(1, 400, "Collapse Level");
        QCOMPARE(handles[2]->GetBottomPixel(), 400.0);
        QCOMPARE(handles[3]->GetBottomPixel(), 400.0);
        // Offered on a collapsed line only.
        f.RightPress(QPointF(140, 400));
        QVERIFY(!MenuAction(handles[1]->GetBottomLine()->GetContextMenu(), "Uncollapse Handle"));
        f.LineMenu(handles[2]->GetBottomLine(), "Uncollapse Handle");
        // Group at positions 2 and 3: at thirds between 1 and 4.
        QCOMPARE(handles[2]->GetBottomPixel(), 140.0 + 186);
        QCOMPARE(handles[3]->GetBottomPixel(), 140.0 + 2 * 186);
        for (StackLensHandle* h : handles) {
            QVERIFY(!h->IsCollapsed());
            QVERIFY(h->GetLinkedHandles().isEmpty());
        }
    }

    void mirrorMarkers()
    {
        StackFixture f;
        StackLensHandle* a = f.AddZoomHandle(0, 200);
        StackLensHandle* b = f.AddZoomHandle(0, 400);
        StackLensHandle* c = f.AddZoomHandle(0, 600);
        f.LevelMenu(1, 300, "Collapse Level");
        QVERIFY(a->IsCollapsed() && b->IsCollapsed() && !c->IsCollapsed());

        // Without mirroring the new level has its boundary handles only.
        f.scene.addStackLevel();
        QCOMPARE(f.Handles(2).size(), 2);
        QCOMPARE(f.Level(2)->pos(), QPointF(0, 600));

        f.scene.mirrorParentHandles(true);
        f.scene.addStackLevel();
        const QList<StackLensHandle*> copies = f.Handles(3);
        QCOMPARE(copies.size(), 2);
        QCOMPARE(*f.Level(2)->GetChildHandles(), copies);

        // Between levels 2 and 3 (whose handles are boundary only) nothing
        // to copy; mirror the collapsed pair from level 1 to 2 instead.
        StackFixture g;
        StackLensHandle* p = g.AddZoomHandle(0, 200);
        StackLensHandle* q = g.AddZoomHandle(0, 400);
        StackLensHandle* r = g.AddZoomHandle(0, 600);
        g.LevelMenu(1, 300, "Collapse Level");
        g.scene.mirrorParentHandles(true);
        g.scene.addStackLevel();
        const QList<StackLensHandle*> level = g.Handles(2);
        QCOMPARE(level.size(), 5);
        QCOMPARE(level.first()->GetType(), 1);
        QCOMPARE(level.last()->GetType(), 1);
        const QList<StackLensHandle*> parents{p, q, r};
        for (int k = 0; k < 3; ++k) {
            StackLensHandle* copy = level[k + 1];
            StackLensHandle* parent = parents[k];
            QCOMPARE(copy->GetType(), 0);
            QCOMPARE(copy->GetTimeIndex(), parent->GetTimeIndex());
            QCOMPARE(copy->GetTopPixel(), parent->GetBottomPixel());
            QCOMPARE(copy->GetBottomPixel(), parent->GetBottomPixel());
            QCOMPARE(copy->IsCollapsed(), parent->IsCollapsed());
            QCOMPARE(copy->GetBottomLine()->IsCollapsed(), parent->IsCollapsed());
            QCOMPARE(copy->GetParents(), QList<StackLensHandle*>{parent});
            QCOMPARE(parent->GetChildren(), QList<StackLensHandle*>{copy});
        }
        // The copies link among themselves as their originals do.
        QCOMPARE(level[1]->GetLinkedHandles(), QList<StackLensHandle*>{level[2]});
        QCOMPARE(level[2]->GetLinkedHandles(), QList<StackLensHandle*>{level[1]});
        QVERIFY(level[3]->GetLinkedHandles().isEmpty());
        // Same indices at the same x: the new level repeats the layout.
        for (int i : {0, 1000, 3700, 6000})
            QCOMPARE(g.Level(2)->GetTimeAxis()->IndexToPixel(i), g.Level(1)->GetTimeAxis()->IndexToPixel(i));

        // An index change at the top runs down the chain; a drag of a
        // parent's bottom line carries its copy's top line.
        g.Drag(QPointF(600, 100), {650});
        QCOMPARE(level[3]->GetTimeIndex(), r->GetTimeIndex());
        g.Drag(QPointF(600, 400), {700});
        QCOMPARE(level[3]->GetTopPixel(), 700.0);
        QCOMPARE(r->GetBottomPixel(), 700.0);
        QCOMPARE(level[3]->GetBottomPixel(), 600.0);
        // Removing a parent leaves its copy without one.
        g.LineMenu(r->GetTopLine(), "Remove Handle");
        FlushDeletes();
        QVERIFY(level[3]->GetParents().isEmpty());
        QCOMPARE(g.Handles(2).size(), 5);
    }

    void funnels()
    {
        StackFixture f;
        // Two child handles: one blue funnel over the whole band.
        QImage image = f.Render();
        const QColor wide = image.pixel(400, 290);
        QVERIFY2(wide.blue() > wide.red() + 40, qPrintable(wide.name()));
        // A third splits it: blue left of it, red right of it.
        f.AddZoomHandle(0, 410);
        image = f.Render();
        const QColor left = image.pixel(200, 290);
        const QColor right = image.pixel(600, 290);
        QVERIFY2(left.blue() > left.red() + 40, qPrintable(left.name()));
        QVERIFY2(right.red() > right.blue() + 40, qPrintable(right.name()));
        // Outside the funnels the band stays white.
        QCOMPARE(QColor(image.pixel(20, 290)), QColor(Qt::white));
    }

    void labelSection()
    {
        StackFixture f;
        f.Drag(QPointF(140, 400), {240});
        QCOMPARE(f.Level(1)->GetSelection(), QRectF(140, 0, 100, 200));
        const QVector<int> before = f.Builds();
        f.LevelMenu(1, 200, "label2");
        QCOMPARE(f.labels.two.GetSectionCount(), 1);
        QCOMPARE(f.labels.two.GetSection(0), qMakePair(1000, 2000));
        QCOMPARE(f.Level(1)->GetSelection().width(), 0.0);
        // Every level shows the new band.
        const QVector<int> after = f.Builds();
        for (int k = 0; k < after.size(); ++k)
            QVERIFY(after[k] > before[k]);
    }

    void windowStatistics_data()
    {
        QTest::addColumn<int>("stacks");
        QTest::addColumn<bool>("handle");
        QTest::addColumn<QString>("text");
        QTest::newRow("new window") << 0 << false
                                    << "Data Size: 7401\nVis Width: 740\nStack 1:\nHandles: \nStack 2:\nHandles: \n"
                                       "Axis 1- Data Items: 7401 Width: 740\n";
        QTest::newRow("a handle dragged") << 0 << true
                                          << "Data Size: 7401\nVis Width: 740\nStack 1:\nHandles: \nStack 2:\n"
                                             "Handles: \nAxis 1- Data Items: 3700 Width: 560\n"
                                             "Axis 2- Data Items: 3701 Width: 180\n";
        QTest::newRow("a stack added") << 1 << false
                                       << "Data Size: 7401\nVis Width: 740\nStack 1:\nHandles: \nStack 2:\nHandles: \n"
                                          "Axis 1- Data Items: 7401 Width: 740\nStack 3:\nHandles: \n"
                                          "Axis 1- Data Items: 7401 Width: 740\n";
    }

    void windowStatistics()
    {
        QFETCH(int, stacks);
        QFETCH(bool, handle);
        QFETCH(QString, text);
        auto data = StackRampData();
        StudyLabels labels;
        StackLensWidget window(data.get(), &labels.collection);
        QCOMPARE(window.windowTitle(), QString("Stack Lens"));
        for (int i = 0; i < stacks; ++i)
            window.GetAddStackButton()->click();
        if (handle) {
            StackLensScene* scene = window.GetScene();
            StackLensGraphItem* top = scene->GetLevels()->first();
            scene->addZoomHandle(top, 3700);
            scene->GetLevels()->at(1)->GetHandles()->at(1)->MoveBottomLine(600, true);
        }
        window.GetStatsButton()->click();
        const QList<ModalSeam::Asked> asked = ModalSeam::AskedQuestions();
        QCOMPARE(asked.size(), 1);
        QCOMPARE(asked.first().title, QString("Visualisation Info"));
        QCOMPARE(asked.first().text, text);
    }

    void windowCharts_data()
    {
        QTest::addColumn<bool>("handle");
        QTest::addColumn<QList<Points>>("series");
        QTest::newRow("new window") << false
                                    << QList<Points>{{{0, 0.0}, {kStackRows, 740.0}}, {{0, 0.0}, {kStackRows, 740.0}}};
        QTest::newRow("a handle dragged")
            << true
            << QList<Points>{{{0, 0.0}, {kStackRows, 740.0}},
                             {{0, 0.0}, {3700, 560.0}, {3700, 560.0}, {kStackRows, 740.0}}};
    }

    void windowCharts()
    {
        QFETCH(bool, handle);
        QFETCH(QList<Points>, series);
        auto data = StackRampData();
        StudyLabels labels;
        StackLensWidget window(data.get(), &labels.collection);
        if (handle) {
            StackLensScene* scene = window.GetScene();
            scene->addZoomHandle(scene->GetLevels()->first(), 3700);
            scene->GetLevels()->at(1)->GetHandles()->at(1)->MoveBottomLine(600, true);
        }
        window.GetChartButton()->click();
        const QList<DualScaleChartWidget*> charts = window.GetCharts();
        QCOMPARE(charts.size(), series.size());
        for (int k = 0; k < charts.size(); ++k) {
            QCOMPARE(charts[k]->windowTitle(), QString("Level - %1").arg(k + 1));
            DualScaleVisualiser* chart = charts[k]->GetVisualiser();
            QCOMPARE(chart->GetDataSize(), kStackRows);
            QCOMPARE(chart->GetVisWidth(), 740);
            QCOMPARE(chart->GetSeriesCount(), 1);
            QCOMPARE(chart->GetSeries(0)->m_Color, QColor(Qt::gray));
            QCOMPARE(chart->GetSeries(0)->m_Points, series[k]);
        }
    }

    void windowTools()
    {
        auto data = StackRampData();
        StudyLabels labels;
        StackLensWidget window(data.get(), &labels.collection);
        StackLensScene* scene = window.GetScene();
        QCOMPARE(window.GetAddStackButton()->text(), QString("Add Stack"));
        QCOMPARE(window.GetMirrorCheckBox()->text(), QString("Mirror Markers"));
        QVERIFY(!window.GetMirrorCheckBox()->isChecked());
        QVERIFY(!scene->IsMirroring());
        window.GetMirrorCheckBox()->setChecked(true);
        QVERIFY(scene->IsMirroring());
        scene->addZoomHandle(scene->GetLevels()->first(), 3700);
        window.GetAddStackButton()->click();
        QCOMPARE(scene->GetLevels()->size(), 3);
        QCOMPARE(scene->GetLevels()->at(2)->GetHandles()->size(), 3);
        QCOMPARE(scene->GetLevels()->at(2)->pos(), QPointF(0, 600));
    }

    void exportWritesLines()
    {
        auto data = StackRampData();
        StudyLabels labels;
        StackLensWidget window(data.get(), &labels.collection);
        window.GetScene()->addZoomHandle(window.GetScene()->GetLevels()->first(), 3700);
        QTemporaryDir dir;
        const QString path = dir.filePath("stack.svg");
        ModalSeam::PushAnswer(path);
        PushSize(800, 600);
        window.GetSaveButton()->click();
        QVERIFY(ErrorReporter::Shown().isEmpty());
        const QByteArray svg = TestSupport::ReadFile(path);
        QVERIFY(svg.contains("viewBox=\"0 0 800 600\""));
        QVERIFY(svg.contains("<title>SVG Generator Example Drawing</title>"));
        QVERIFY(svg.contains("<desc>An SVG drawing created by the SVG Generator Example provided with Qt.</desc>"));
        // The levels are drawn as lines, not their cached pictures.
        QVERIFY(svg.contains("<polyline") || svg.contains("<path"));
        QVERIFY(!svg.contains("<image"));
        QVERIFY(window.GetScene()->IsCacheEnabled());
    }

    void launcherOpensIt()
    {
        auto data = StackRampData();
        auto launcher = std::make_unique<TemporalLensUserWindow>(data.get());
        QPushButton* button = launcher->GetButtons().at(11);
        QCOMPARE(button->text(), QString("Stack Lens Plot"));
        QVERIFY(button->isEnabled());
        button->click();
        QCOMPARE(launcher->GetOpenedWindows().size(), 1);
        auto* window = qobject_cast<StackLensWidget*>(launcher->GetOpenedWindows().first());
        QVERIFY(window);
        QVERIFY(window->isVisible());
        // A scene window: the launcher's child, on its data and labels.
        QCOMPARE(window->parent(), launcher.get());
        QCOMPARE(window->GetDataSet(), data.get());
        QCOMPARE(window->GetLabels(), launcher->GetLabels());
        QCOMPARE(window->GetScene()->GetLevels()->size(), 2);
        QPointer<StackLensWidget> gone = window;
        launcher.reset();
        QVERIFY(!gone);
    }

private:
    QFont m_Font;
};

KELVORA_TEST_MAIN(TestStackLens)
#include "tst_stacklens.moc"
