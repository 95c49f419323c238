#include "Common/Widgets/modalseam.h"
#include "DataHandler/colormap.h"
#include "DataHandler/dataset.h"
#include "TemporalLens/BookmarkScene/bookmarkchilditem.h"
#include "TemporalLens/BookmarkScene/bookmarkconnection.h"
#include "TemporalLens/BookmarkScene/bookmarkmaingraphitem.h"
#include "TemporalLens/BookmarkScene/bookmarkscene.h"
#include "TemporalLens/BookmarkScene/bookmarkselectionitem.h"
#include "TemporalLens/BookmarkScene/nodestatswidget.h"
#include "TemporalLens/studylabelcollection.h"
#include "Visualizers/TimeIntensityGraph/timeaxis.h"
#include "scenetestsupport.h"
#include "testmain.h"
#include "testsupport.h"

#include <QBuffer>
#include <QComboBox>
#include <QFont>
#include <QGraphicsView>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPointer>
#include <QSvgGenerator>
#include <QSvgRenderer>
#include <QTimer>
#include <QXmlStreamReader>
#include <QtTest>
#include <memory>

namespace {

// Attribute 0 holds the row number, so a plot's rows can be read off it.
std::unique_ptr<DataSet> RowData(int rows)
{
    std::vector<double> values(static_cast<size_t>(rows));
    for (int r = 0; r < rows; ++r)
        values[size_t(r)] = r;
    return TestSupport::MakeColumnDataSet({"row", "half"}, {values, values});
}

// A scene 700 px wide on 1000 rows: the root plot's axis runs from x 40 to
// x 690, and first-level stacks stand 240 px down. The root's numbers are
// set in a font small enough to fit the least room of 40 px, so the
// pixels below are those of a fixed axis start.
struct StackScene
{
    explicit StackScene(int rows = 1000)
        : data(RowData(rows))
    {
        QFont small = scene.font();
        small.setPixelSize(5);
        scene.setFont(small);
        scene.SetDataSet(data.get());
        root = scene.GetRoot();
    }
    std::unique_ptr<DataSet> data;
    StudyLabelCollection labels;
    BookmarkScene scene{&labels};
    BookmarkMainGraphItem* root = nullptr;
};

QPair<int, int> StackRows(const BookmarkChildItem* stack)
{
    return qMakePair(stack->GetFirstRow(), stack->GetLastRow());
}

QStringList StackMenuTexts(QMenu* menu)
{
    QStringList texts;
    for (QAction* action : menu->actions())
        texts << action->text();
    return texts;
}

QAction* StackMenuAction(QMenu* menu, const QString& text)
{
    for (QAction* action : menu->actions())
        if (action->text() == text)
            return action;
    return nullptr;
}

bool ShowStackTopLeft(QGraphicsView& view, int width, int height)
{
    view.setAlignment(Qt::AlignLeft | Qt::AlignTop);
    view.resize(width, height);
    view.show();
    return QTest::qWaitForWindowExposed(&view);
}

// A drag with the left button held, as the view's items see it.
void DragInView(QGraphicsView& view, const QPointF& from, const QPointF& to, bool doubleClickFirst)
{
    QWidget* viewport = view.viewport();
    if (doubleClickFirst)
        QTest::mouseDClick(viewport, Qt::LeftButton, {}, view.mapFromScene(from));
    QTest::mousePress(viewport, Qt::LeftButton, {}, view.mapFromScene(from));
    for (int step = 1; step <= 4; ++step) {
        const QPointF at = from + (to - from) * (step / 4.0);
        QMouseEvent move(QEvent::MouseMove, view.mapFromScene(at), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(viewport, &move);
    }
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, view.mapFromScene(to));
}

// The pointer moved to a scene point without a button held (hover).
void Hover(QGraphicsView& view, const QPointF& scenePoint)
{
    const QPoint at = view.mapFromScene(scenePoint);
    // With its screen position: the scene finds what lies under a hover there.
    QMouseEvent move(QEvent::MouseMove, at, at, view.viewport()->mapToGlobal(at), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QApplication::sendEvent(view.viewport(), &move);
}

int ItemsOfType(QGraphicsScene& scene, int type)
{
    int count = 0;
    for (QGraphicsItem* item : scene.items())
        count += item->type() == type ? 1 : 0;
    return count;
}

int Connections(QGraphicsScene& scene)
{
    int count = 0;
    for (QGraphicsItem* item : scene.items())
        count += dynamic_cast<BookmarkBaseConnection*>(item) ? 1 : 0;
    return count;
}

// A wave whose swing grows and shrinks along the rows: with far more rows
// than columns every plot draws column bars of many heights.
std::unique_ptr<DataSet> WaveData(int rows)
{
    std::vector<double> values(static_cast<size_t>(rows));
    for (int r = 0; r < rows; ++r)
        values[size_t(r)] = std::sin(r * 0.3) * (1.2 + std::sin(r / 3000.0));
    return TestSupport::MakeColumnDataSet({"wave"}, {values});
}

// The scene's SVG drawing of area, with the plots drawn as vectors.
QByteArray SceneSvg(BookmarkScene& scene, const QRectF& area)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QSvgGenerator generator;
    generator.setOutputDevice(&buffer);
    generator.setSize(area.size().toSize());
    generator.setViewBox(QRect(QPoint(0, 0), area.size().toSize()));
    scene.SetRootFlag(false);
    {
        QPainter painter(&generator);
        scene.render(&painter, QRectF(QPointF(0, 0), area.size()), area);
    }
    scene.SetRootFlag(true);
    return buffer.data();
}

// The first and last row of a column, between yFrom and yTo, that hold ink
// (grey below 128); (-1, -1) where none does.
QPair<int, int> InkSpan(const QImage& image, int x, int yFrom, int yTo)
{
    QPair<int, int> span(-1, -1);
    for (int y = yFrom; y <= yTo; ++y) {
        if (qGray(image.pixel(x, y)) >= 128)
            continue;
        if (span.first < 0)
            span.first = y;
        span.second = y;
    }
    return span;
}

} // namespace

class TestBookmarkStacks : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { ModalSeam::SetTestMode(true); }
    void init();
    void cleanup();
    void bandOpensAStackCentredUnderIt();
    void firstLevelRow_data();
    void firstLevelRow();
    void draggedStackKeepsItsPlaceNestedRowsStillLaidOut();
    void nestedStackFromABand();
    void markerDragOnTheRoot_data();
    void markerDragOnTheRoot();
    void markerDragPastASiblingReordersTheRow();
    void nestedMarkerResizeKeepsItsChildren();
    void arrowKeysStayInsideTheParent_data();
    void arrowKeysStayInsideTheParent();
    void resizeHandlesAndNarrowRefusal();
    void stackMenuEntries();
    void eachStackCachesItsPicture();
    void svgDrawsEachLineAsOnePathAndShowsTheScene();
    void heightAndSpacingReachEveryStack();
    void overlayAndCancel();
    void dropOntoAStackAsksToOverlay_data();
    void dropOntoAStackAsksToOverlay();
    void removeStack_data();
    void removeStack();
    void removeNestedStackMovesChildrenUpToItsParent();
    void minimiseShowsBarsForTheBranch();
    void peekShowsAMinimisedStackWhileThePointerRests();
    void removedConnectionStopsItsHoverTimer();
    void statisticsOfAStackCloseWithIt();
    void statisticsOpenOnTheStacksAttributeAndRows();
};

void TestBookmarkStacks::init()
{
    ModalSeam::ClearAnswers();
    ModalSeam::ClearAsked();
}

void TestBookmarkStacks::cleanup()
{
    BookmarkBaseConnection::SetHoverDelay(1000);
    FlushDeletes();
}

void TestBookmarkStacks::bandOpensAStackCentredUnderIt()
{
    StackScene s;
    s.root->SetDeferLayout(true);
    QGraphicsView view(&s.scene);
    QVERIFY(ShowStackTopLeft(view, 760, 500));
    QTest::mousePress(view.viewport(), Qt::LeftButton, {}, view.mapFromScene(QPointF(140, 50)));
    QTest::mouseRelease(view.viewport(), Qt::LeftButton, {}, view.mapFromScene(QPointF(240, 50)));
    s.root->addStack();
    QCOMPARE(s.root->GetConnections()->size(), 1);
    BookmarkChildItem* stack = s.root->GetConnections()->first()->GetChild();
    // StackRows under x 140 and 240; the marker covers their pixels (139 .. 239),
    // the stack is three times as wide and centred under it, a layer down.
    QCOMPARE(StackRows(stack), qMakePair(153, 307));
    QCOMPARE(stack->GetRect(), QRectF(0, 0, 300, 200));
    QCOMPARE(stack->pos(), QPointF(39, 240));
    QCOMPARE(stack->GetMarker()->pos(), QPointF(139, 0));
    QCOMPARE(stack->GetMarker()->GetRect(), QRectF(0, 9, 100, 182));
    QCOMPARE(stack->GetMarker()->parentItem(), static_cast<QGraphicsItem*>(s.root));
    QCOMPARE(s.root->GetRubberBand().width(), 0.0);

    // A band under 3 px opens nothing.
    QTest::mousePress(view.viewport(), Qt::LeftButton, {}, view.mapFromScene(QPointF(300, 50)));
    QTest::mouseRelease(view.viewport(), Qt::LeftButton, {}, view.mapFromScene(QPointF(302, 50)));
    s.root->addStack();
    QCOMPARE(s.root->GetConnections()->size(), 1);
}

void TestBookmarkStacks::firstLevelRow_data()
{
    // Stacks given as (first row, last row) in creation order; expected
    // (x, width) of each after the automatic layout.
    QTest::addColumn<QList<QPoint>>("ranges");
    QTest::addColumn<QList<QPoint>>("placed");
    QTest::newRow("one stack fills the root less a gap") << QList<QPoint>{{100, 200}} << QList<QPoint>{{0, 695}};
    QTest::newRow("two share 690 px by rows")
        << QList<QPoint>{{100, 300}, {500, 600}} << QList<QPoint>{{0, 460}, {465, 230}};
    QTest::newRow("row order, not creation order")
        << QList<QPoint>{{500, 600}, {100, 300}} << QList<QPoint>{{465, 230}, {0, 460}};
    QTest::newRow("three") << QList<QPoint>{{0, 100}, {100, 200}, {200, 500}}
                           << QList<QPoint>{{0, 137}, {142, 137}, {284, 411}};
}

void TestBookmarkStacks::firstLevelRow()
{
    QFETCH(QList<QPoint>, ranges);
    QFETCH(QList<QPoint>, placed);
    StackScene s;
    QList<BookmarkChildItem*> stacks;
    for (const QPoint& range : ranges)
        stacks << s.root->AddChildPlot(range.x(), range.y());
    for (int i = 0; i < stacks.size(); ++i) {
        QCOMPARE(stacks.at(i)->pos(), QPointF(placed.at(i).x(), 240));
        QCOMPARE(stacks.at(i)->GetRect(), QRectF(0, 0, placed.at(i).y(), 200));
        QCOMPARE(StackRows(stacks.at(i)), qMakePair(ranges.at(i).x(), ranges.at(i).y()));
        // The marker sits over the stack's rows on the root plot.
        TimeAxis* axis = s.root->GetTimeAxis();
        const BookmarkSelectionItem* marker = stacks.at(i)->GetMarker();
        QCOMPARE(marker->x(), double(40.0f + axis->IndexToPixel(ranges.at(i).x())));
        const int end = axis->PixelToIndex(float(marker->x() + marker->GetRect().width()));
        QVERIFY(qAbs(end - ranges.at(i).y()) <= 2);
    }
}

void TestBookmarkStacks::draggedStackKeepsItsPlaceNestedRowsStillLaidOut()
{
    StackScene s;
    BookmarkChildItem* left = s.root->AddChildPlot(100, 300);
    BookmarkChildItem* right = s.root->AddChildPlot(500, 600);
    BookmarkChildItem* nested = left->AddChildPlot(150, 200);
    QGraphicsView view(&s.scene);
    QVERIFY(ShowStackTopLeft(view, 1000, 800));
    // Double-click and drag moves the right stack 60 px down and 30 px left.
    DragInView(view, QPointF(600, 340), QPointF(570, 400), true);
    QCOMPARE(right->pos(), QPointF(435, 300));
    QVERIFY(!s.root->IsLayoutEnabled());
    QVERIFY(ModalSeam::AskedQuestions().isEmpty()); // dropped on empty space

    s.root->OptimalSpaceUse();
    QCOMPARE(right->pos(), QPointF(435, 300));
    QCOMPARE(left->pos(), QPointF(0, 240));
    // The nested row is laid out all the same: one stack, its parent's width
    // less the gap.
    QCOMPARE(nested->pos(), QPointF(0, 240));
    QCOMPARE(nested->GetRect().width(), 455.0);
}

void TestBookmarkStacks::nestedStackFromABand()
{
    StackScene s;
    BookmarkChildItem* stack = s.root->AddChildPlot(0, 695);
    // 695 rows on 695 px: one row per pixel from the stack's left edge.
    QGraphicsView view(&s.scene);
    QVERIFY(ShowStackTopLeft(view, 1000, 800));
    QTest::mousePress(view.viewport(), Qt::LeftButton, {}, view.mapFromScene(QPointF(100, 300)));
    QTest::mouseRelease(view.viewport(), Qt::LeftButton, {}, view.mapFromScene(QPointF(150, 300)));
    std::unique_ptr<QMenu> menu(stack->GetContextMenu());
    QVERIFY(StackMenuAction(menu.get(), "Add Stack"));
    StackMenuAction(menu.get(), "Add Stack")->trigger();
    QCOMPARE(stack->GetChildConnections()->size(), 1);
    BookmarkChildItem* nested = stack->GetChildConnections()->first()->GetChild();
    QCOMPARE(nested->parentItem(), static_cast<QGraphicsItem*>(stack));
    const int from = stack->GetTimeAxis()->PixelToIndex(100);
    const int to = stack->GetTimeAxis()->PixelToIndex(150);
    QCOMPARE(StackRows(nested), qMakePair(from, to));
    // Laid out at once: a single nested stack takes the stack's width less
    // 5 px, one layer below it; its marker covers the band on the stack.
    QCOMPARE(nested->pos(), QPointF(0, 240));
    QCOMPARE(nested->GetRect(), QRectF(0, 0, 690, 200));
    QCOMPARE(nested->GetMarker()->parentItem(), static_cast<QGraphicsItem*>(stack));
    QVERIFY(qAbs(nested->GetMarker()->x() - 100) <= 1);
    QVERIFY(qAbs(nested->GetMarker()->GetRect().width() - 50) <= 1);
    QCOMPARE(nested->GetMarker()->GetRect().height(), 200.0);
    // The nested connection holds rows counted from the stack's first row.
    QCOMPARE(stack->GetChildConnections()->first()->GetFrom(), from);
}

void TestBookmarkStacks::markerDragOnTheRoot_data()
{
    QTest::addColumn<double>("markerX");
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("last");
    QTest::addColumn<double>("placedX");
    // The stack shows rows 300 .. 400 (a marker 65 px wide).
    QTest::newRow("along the plot") << 170.0 << 199 << 299 << 170.0;
    QTest::newRow("onto row 0 itself: the stack follows") << 40.0 << 0 << 99 << 40.0;
    QTest::newRow("before row 0: snaps one pixel in") << 10.0 << 0 << 100 << 41.0;
    QTest::newRow("past the end: last row is count - 2") << 680.0 << 899 << 998 << 625.0;
}

void TestBookmarkStacks::markerDragOnTheRoot()
{
    QFETCH(double, markerX);
    QFETCH(int, first);
    QFETCH(int, last);
    QFETCH(double, placedX);
    StackScene s;
    BookmarkChildItem* stack = s.root->AddChildPlot(300, 400);
    BookmarkChildItem* nested = stack->AddChildPlot(320, 340);
    BookmarkSelectionItem* marker = stack->GetMarker();
    QCOMPARE(marker->GetRect().width(), 65.0);
    marker->setPos(markerX, 0);
    emit marker->positionChanged();
    QCOMPARE(StackRows(stack), qMakePair(first, last));
    QCOMPARE(marker->x(), placedX);
    // The nested stack moved along by the same rows, inside its parent.
    QVERIFY(nested->GetFirstRow() >= first && nested->GetLastRow() <= last);
    QCOMPARE(nested->GetFirstRow() - first, 20);
    // The connection's funnel starts over the new rows.
    QCOMPARE(s.root->GetConnections()->first()->GetFrom(), first);
}

void TestBookmarkStacks::markerDragPastASiblingReordersTheRow()
{
    StackScene s;
    BookmarkChildItem* a = s.root->AddChildPlot(100, 200);
    BookmarkChildItem* b = s.root->AddChildPlot(300, 400);
    QCOMPARE(a->pos().x(), 0.0);
    // Into b's rows only: nothing is laid out again.
    BookmarkSelectionItem* marker = a->GetMarker();
    marker->setPos(40 + 650.0 * 250 / 999, 0);
    emit marker->positionChanged();
    QCOMPARE(a->pos().x(), 0.0);
    // Past b's whole range: the row is laid out in row order, b first.
    marker->setPos(40 + 650.0 * 600 / 999, 0);
    emit marker->positionChanged();
    QCOMPARE(a->GetFirstRow(), 600);
    QCOMPARE(b->pos().x(), 0.0);
    QCOMPARE(a->pos().x(), b->GetRect().width() + 5);
}

void TestBookmarkStacks::nestedMarkerResizeKeepsItsChildren()
{
    StackScene s;
    BookmarkChildItem* stack = s.root->AddChildPlot(0, 695);
    BookmarkChildItem* nested = stack->AddChildPlot(100, 300);
    BookmarkChildItem* inner = nested->AddChildPlot(150, 200);
    BookmarkSelectionItem* marker = nested->GetMarker();
    const QRectF before = marker->GetRect();
    // Shrinking past the inner stack's rows is refused: the marker snaps back.
    marker->SetRectFromHandle(QRectF(0, 0, 30, before.height()));
    QCOMPARE(StackRows(nested), qMakePair(100, 300));
    QCOMPARE(marker->GetRect(), before);
    // A resize to 2 px or less is refused by the marker itself.
    marker->SetRectFromHandle(QRectF(0, 0, 2, before.height()));
    QCOMPARE(marker->GetRect(), before);
    // Growing it shows more rows in the same width; the inner marker moves.
    const double innerMarkerX = inner->GetMarker()->x();
    const double nestedWidth = nested->GetRect().width();
    marker->SetRectFromHandle(QRectF(0, 0, 400, before.height()));
    QCOMPARE(nested->GetFirstRow(), 100);
    QCOMPARE(nested->GetLastRow(), 100 + stack->GetTimeAxis()->PixelToIndex(marker->x() + 400) - 100);
    QCOMPARE(nested->GetRect().width(), nestedWidth);
    QVERIFY(inner->GetMarker()->x() < innerMarkerX);
    QCOMPARE(StackRows(inner), qMakePair(150, 200));
}

void TestBookmarkStacks::arrowKeysStayInsideTheParent_data()
{
    // A first-level stack (parent: all 1000 rows) or a stack nested in rows
    // 100 .. 300; the key, the rows after it on the stack (10 rows a step)
    // and then on its connection (1 row a step).
    QTest::addColumn<bool>("nested");
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::addColumn<int>("key");
    QTest::addColumn<QPoint>("afterStackKey");
    QTest::addColumn<QPoint>("afterConnectionKey");
    const int left = Qt::Key_Left;
    const int right = Qt::Key_Right;
    QTest::newRow("first level, right") << false << 500 << 600 << right << QPoint(510, 610) << QPoint(511, 611);
    QTest::newRow("first level at row 5, left") << false << 5 << 100 << left << QPoint(5, 100) << QPoint(4, 99);
    QTest::newRow("first level at row 0, left") << false << 0 << 100 << left << QPoint(0, 100) << QPoint(0, 100);
    QTest::newRow("first level at the end, right")
        << false << 900 << 995 << right << QPoint(900, 995) << QPoint(901, 996);
    QTest::newRow("first level on the last row, right")
        << false << 900 << 1000 << right << QPoint(900, 1000) << QPoint(900, 1000);
    QTest::newRow("nested 5 rows in, left") << true << 105 << 150 << left << QPoint(105, 150) << QPoint(104, 149);
    QTest::newRow("nested on the parent's first row, left")
        << true << 100 << 150 << left << QPoint(100, 150) << QPoint(100, 150);
    QTest::newRow("nested, right") << true << 105 << 150 << right << QPoint(115, 160) << QPoint(116, 161);
    QTest::newRow("nested near the parent's end, right")
        << true << 250 << 295 << right << QPoint(250, 295) << QPoint(251, 296);
}

void TestBookmarkStacks::arrowKeysStayInsideTheParent()
{
    QFETCH(bool, nested);
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(int, key);
    QFETCH(QPoint, afterStackKey);
    QFETCH(QPoint, afterConnectionKey);
    StackScene s;
    BookmarkChildItem* stack =
        nested ? s.root->AddChildPlot(100, 300)->AddChildPlot(from, to) : s.root->AddChildPlot(from, to);
    BookmarkChildItem* inner = stack->AddChildPlot(from + 10, from + 20);
    QGraphicsView view(&s.scene);
    QVERIFY(ShowStackTopLeft(view, 1000, 800));
    s.scene.setFocusItem(stack);
    QTest::keyClick(view.viewport(), Qt::Key(key));
    QCOMPARE(StackRows(stack), qMakePair(afterStackKey.x(), afterStackKey.y()));
    // The nested stack and its connection move along.
    QCOMPARE(StackRows(inner), qMakePair(afterStackKey.x() + 10, afterStackKey.x() + 20));
    QCOMPARE(stack->GetChildConnections()->first()->GetFrom(), 10);
    s.scene.setFocusItem(stack->GetIncoming());
    QTest::keyClick(view.viewport(), Qt::Key(key));
    QCOMPARE(StackRows(stack), qMakePair(afterConnectionKey.x(), afterConnectionKey.y()));
    QCOMPARE(inner->GetFirstRow(), afterConnectionKey.x() + 10);
}

void TestBookmarkStacks::resizeHandlesAndNarrowRefusal()
{
    StackScene s;
    BookmarkChildItem* stack = s.root->AddChildPlot(100, 200);
    const QList<BookmarkResizeHandle*> handles = stack->GetResizeHandles();
    QCOMPARE(handles.size(), 4);
    QCOMPARE(handles.at(1)->pos(), QPointF(695, 100));
    QCOMPARE(handles.at(3)->pos(), QPointF(347.5, 200));
    for (BookmarkResizeHandle* handle : handles)
        QVERIFY(!handle->isVisible());
    stack->setSelected(true);
    for (BookmarkResizeHandle* handle : handles)
        QVERIFY(handle->isVisible());

    handles.at(1)->setPos(400, 100);
    stack->SetRect(handles.at(1)->RequestedRect(), true, true);
    QCOMPARE(stack->GetRect(), QRectF(0, 0, 400, 200));
    QCOMPARE(handles.at(1)->pos(), QPointF(400, 100));
    // 5 px or less is refused and the handle goes back to the edge.
    handles.at(1)->setPos(4, 100);
    stack->SetRect(handles.at(1)->RequestedRect(), true, true);
    QCOMPARE(stack->GetRect(), QRectF(0, 0, 400, 200));
    QCOMPARE(handles.at(1)->pos(), QPointF(400, 100));
    // The rows stay; the marker stays over them.
    QCOMPARE(StackRows(stack), qMakePair(100, 200));
}

void TestBookmarkStacks::stackMenuEntries()
{
    StackScene s;
    BookmarkChildItem* stack = s.root->AddChildPlot(100, 200);
    std::unique_ptr<QMenu> menu(stack->GetContextMenu());
    QCOMPARE(StackMenuTexts(menu.get()), QStringList({"Remove Stack", "Relayout Children", "Add Text", "Label Section",
                                                      "Plot Attribute", "View Statistics"}));
    stack->SetRubberBand(QRectF(10, 0, 6, 200));
    menu.reset(stack->GetContextMenu());
    QCOMPARE(StackMenuTexts(menu.get()).first(), QStringLiteral("Add Stack"));
    // "Plot Attribute" changes this stack only.
    BookmarkChildItem* nested = stack->AddChildPlot(120, 150);
    QMenu* attributes = StackMenuAction(menu.get(), "Plot Attribute")->menu();
    QCOMPARE(StackMenuTexts(attributes), QStringList({"row", "half"}));
    attributes->actions().at(1)->trigger();
    QCOMPARE(stack->GetDataAttribute(), 1);
    QCOMPARE(nested->GetDataAttribute(), 0);
    // "Add Text" hangs a note 10 px below the stack.
    StackMenuAction(menu.get(), "Add Text")->trigger();
    QGraphicsItem* note = nullptr;
    for (QGraphicsItem* child : stack->childItems())
        if (child->type() == QGraphicsItem::UserType + 3)
            note = child;
    QVERIFY(note);
    QCOMPARE(note->pos(), QPointF(0, 210));
}

void TestBookmarkStacks::eachStackCachesItsPicture()
{
    StackScene s;
    BookmarkChildItem* stack = s.root->AddChildPlot(100, 200);
    QImage image(800, 600, QImage::Format_ARGB32);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        s.scene.render(&painter, QRectF(0, 0, 800, 600), QRectF(0, 0, 800, 600));
    }
    QVERIFY(stack->GetCachedPicture());
    QCOMPARE(stack->GetCachedPicture()->size(), QSize(695, 200));
    const QPixmap* picture = stack->GetCachedPicture();
    // A repaint that changes nothing draws the same picture again.
    {
        QPainter painter(&image);
        s.scene.render(&painter, QRectF(0, 0, 800, 600), QRectF(0, 0, 800, 600));
    }
    QCOMPARE(stack->GetCachedPicture(), picture);
    // New rows make it out of date.
    stack->ShiftRange(110, 210, 10, true, true);
    QVERIFY(!stack->GetCachedPicture());
    // With the scene's cache off (SVG), the stack draws directly.
    s.scene.SetRootFlag(false);
    {
        QPainter painter(&image);
        s.scene.render(&painter, QRectF(0, 0, 800, 600), QRectF(0, 0, 800, 600));
    }
    QVERIFY(!stack->GetCachedPicture());
    // The line of rows 110 .. 210 rises across the stack: dark pixels near
    // the bottom on the left, near the top on the right.
    auto darkIn = [&image](int x, int yFrom, int yTo) {
        for (int y = yFrom; y <= yTo; ++y)
            if (qGray(image.pixel(x, y)) < 128)
                return true;
        return false;
    };
    QVERIFY(darkIn(5, 240 + 150, 240 + 199));
    QVERIFY(darkIn(690, 240, 240 + 50));
}

void TestBookmarkStacks::svgDrawsEachLineAsOnePathAndShowsTheScene()
{
    auto data = WaveData(120000);
    StudyLabelCollection labels;
    BookmarkScene scene(&labels);
    scene.SetDataSet(data.get());
    BookmarkMainGraphItem* root = scene.GetRoot();
    BookmarkChildItem* first = root->AddChildPlot(0, 39999);
    root->AddChildPlot(40000, 79999);
    root->AddChildPlot(80000, 119999);
    first->AddChildPlot(10000, 30000);
    first->OptimalSpaceUse(true);
    const QRectF area = scene.itemsBoundingRect();
    const QByteArray svg = SceneSvg(scene, area);

    // Well-formed, and the lines are a few elements per plot, not one per
    // pixel column: the plots span about 2000 columns between them.
    QXmlStreamReader reader(svg);
    int strokes = 0;
    while (!reader.atEnd()) {
        if (reader.readNext() == QXmlStreamReader::StartElement)
            strokes += reader.name() == QLatin1String("path") || reader.name() == QLatin1String("polyline") ? 1 : 0;
    }
    QVERIFY2(!reader.hasError(), qPrintable(reader.errorString()));
    QVERIFY2(strokes < 400, QByteArray::number(strokes).constData());

    // The drawing shows what the scene shows: the line's extremes in sample
    // columns of every plot.
    QSvgRenderer renderer(svg);
    QVERIFY(renderer.isValid());
    QImage drawn(area.size().toSize(), QImage::Format_ARGB32);
    drawn.fill(Qt::white);
    {
        QPainter painter(&drawn);
        renderer.render(&painter, QRectF(QPointF(0, 0), area.size()));
    }
    QImage shown(area.size().toSize(), QImage::Format_ARGB32);
    shown.fill(Qt::white);
    {
        QPainter painter(&shown);
        scene.render(&painter, QRectF(QPointF(0, 0), area.size()), area);
    }
    QList<QRectF> plots{root->mapRectToScene(root->GetPlotRect())};
    for (BookmarkChildItem* stack : root->GetAllStacks())
        plots << stack->mapRectToScene(stack->GetPlotRect());
    QCOMPARE(plots.size(), 5);
    int probed = 0;
    for (const QRectF& plot : plots) {
        const QRect inImage = plot.translated(-area.topLeft()).toAlignedRect();
        for (int k = 1; k <= 6; ++k) {
            // Off the grid's columns (every 10 px) and the axes.
            const int x = inImage.left() + 50 + ((inImage.width() - 100) * k / 7) / 10 * 10 + 5;
            const QPair<int, int> expected = InkSpan(shown, x, inImage.top() + 12, inImage.bottom() - 30);
            const QPair<int, int> got = InkSpan(drawn, x, inImage.top() + 12, inImage.bottom() - 30);
            if (expected.first < 0)
                continue;
            ++probed;
            QVERIFY2(std::abs(got.first - expected.first) <= 1 && std::abs(got.second - expected.second) <= 1,
                     qPrintable(QString("column %1: %2..%3 drawn, %4..%5 shown")
                                    .arg(x)
                                    .arg(got.first)
                                    .arg(got.second)
                                    .arg(expected.first)
                                    .arg(expected.second)));
        }
    }
    QVERIFY(probed >= 20);

    // The funnels, drawn as their curves, cover what their polygons cover:
    // halfway down from the root, the tinted stretch of the row (where the
    // funnels of side-by-side stacks meet, a seam may or may not show).
    const int y = int(plots.first().bottom() + (plots.at(1).top() - plots.first().bottom()) / 2 - area.top());
    auto tinted = [y](const QImage& image) {
        QPair<int, int> span(-1, -1);
        for (int x = 0; x < image.width(); ++x) {
            if (qGray(image.pixel(x, y)) >= 250)
                continue;
            if (span.first < 0)
                span.first = x;
            span.second = x;
        }
        return span;
    };
    const QPair<int, int> shownFunnels = tinted(shown);
    const QPair<int, int> drawnFunnels = tinted(drawn);
    QVERIFY(shownFunnels.second - shownFunnels.first > 100);
    QVERIFY(std::abs(drawnFunnels.first - shownFunnels.first) <= 1);
    QVERIFY(std::abs(drawnFunnels.second - shownFunnels.second) <= 1);
}

void TestBookmarkStacks::heightAndSpacingReachEveryStack()
{
    StackScene s;
    BookmarkChildItem* stack = s.root->AddChildPlot(100, 400);
    BookmarkChildItem* nested = stack->AddChildPlot(150, 200);
    s.scene.SetPlotHeight(120, true);
    QCOMPARE(s.root->boundingRect().height(), 120.0);
    QCOMPARE(stack->GetRect().height(), 120.0);
    QCOMPARE(nested->GetRect().height(), 120.0);
    QCOMPARE(stack->y(), 160.0);
    QCOMPARE(nested->y(), 160.0);
    QCOMPARE(nested->GetMarker()->GetRect().height(), 120.0);
    QCOMPARE(stack->GetMarker()->GetRect(), QRectF(0, 9, stack->GetMarker()->GetRect().width(), 102));
    s.scene.SetLayerSpacing(10, true);
    QCOMPARE(stack->y(), 130.0);
    QCOMPARE(nested->y(), 130.0);
    // The funnel reaches the stack's new top edge.
    const QRectF funnel = stack->GetIncoming()->polygon().boundingRect();
    QCOMPARE(funnel.top(), 111.0);
    QCOMPARE(funnel.bottom(), 130.0);
    s.scene.SetDataAttribute(1);
    QCOMPARE(nested->GetDataAttribute(), 1);
}

void TestBookmarkStacks::overlayAndCancel()
{
    StackScene s;
    BookmarkChildItem* a = s.root->AddChildPlot(100, 200);
    BookmarkChildItem* b = s.root->AddChildPlot(300, 400);
    BookmarkChildItem* c = s.root->AddChildPlot(500, 600);
    const QColor* colours = ColorMap::GetLabelColors();
    a->Overlay({b}, false);
    QVERIFY(a->IsOverlaid() && a->IsOverlayPrimary() && a->GetShowGrid());
    QVERIFY(b->IsOverlaid() && !b->IsOverlayPrimary() && !b->GetShowGrid());
    QCOMPARE(a->GetColor(), colours[0]);
    QCOMPARE(b->GetColor(), colours[1]);
    QCOMPARE(a->GetMarker()->GetColor(), colours[0]);
    QCOMPARE(b->GetIncoming()->GetColor(), colours[1]);
    QCOMPARE(*a->GetOverlayGroup(), QList<BookmarkChildItem*>({b}));
    QCOMPARE(*b->GetOverlayGroup(), QList<BookmarkChildItem*>({a}));
    // The row is laid out with a placed and b following it.
    QCOMPARE(b->scenePos(), a->scenePos());
    QCOMPARE(b->GetRect(), a->GetRect());
    QCOMPARE(c->x(), a->GetRect().width() + 5);

    // A third stack dropped onto the group: a stays the primary.
    c->Overlay({a, b}, false);
    QVERIFY(a->IsOverlayPrimary());
    QVERIFY(!c->IsOverlayPrimary());
    QVERIFY(c->GetShowGrid() && !a->GetShowGrid() && !b->GetShowGrid());
    QCOMPARE(a->GetOverlayGroup()->size(), 2);
    QCOMPARE(c->GetOverlayGroup()->size(), 2);

    // "Cancel Overlay" on any member: all single, black and blue again, and
    // laid out side by side.
    std::unique_ptr<QMenu> menu(b->GetContextMenu());
    QVERIFY(StackMenuAction(menu.get(), "Cancel Overlay"));
    StackMenuAction(menu.get(), "Cancel Overlay")->trigger();
    for (BookmarkChildItem* stack : {a, b, c}) {
        QVERIFY(!stack->IsOverlaid());
        QVERIFY(stack->GetShowGrid());
        QCOMPARE(stack->GetColor(), QColor(Qt::black));
        QCOMPARE(stack->GetIncoming()->GetColor(), QColor(Qt::blue));
        QCOMPARE(stack->GetMarker()->GetColor(), QColor(Qt::blue));
        QVERIFY(stack->GetOverlayGroup()->isEmpty());
    }
    QVERIFY(a->x() < b->x() && b->x() < c->x());
}

void TestBookmarkStacks::dropOntoAStackAsksToOverlay_data()
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("overlaid");
    QTest::newRow("Yes") << int(QMessageBox::Yes) << true;
    QTest::newRow("No") << int(QMessageBox::No) << false;
}

void TestBookmarkStacks::dropOntoAStackAsksToOverlay()
{
    QFETCH(int, answer);
    QFETCH(bool, overlaid);
    StackScene s;
    BookmarkChildItem* a = s.root->AddChildPlot(100, 200);
    BookmarkChildItem* b = s.root->AddChildPlot(300, 400);
    QGraphicsView view(&s.scene);
    QVERIFY(ShowStackTopLeft(view, 1000, 800));
    ModalSeam::PushAnswer(answer);
    // a is 342 px wide; dragged right by 400 px it lies over b.
    DragInView(view, QPointF(100, 300), QPointF(500, 300), true);
    QCOMPARE(ModalSeam::AskedQuestions().size(), 1);
    QCOMPARE(ModalSeam::AskedQuestions().first().title, QStringLiteral("Overlay"));
    QCOMPARE(ModalSeam::AskedQuestions().first().text, QStringLiteral("Would you like to overlay?"));
    QCOMPARE(a->IsOverlaid(), overlaid);
    QCOMPARE(b->IsOverlaid(), overlaid);
    if (overlaid)
        QCOMPARE(a->scenePos(), b->scenePos());
    else
        QCOMPARE(a->GetColor(), QColor(Qt::black));
}

void TestBookmarkStacks::removeStack_data()
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<int>("stacksLeft");
    QTest::newRow("Yes: the nested stacks move up") << int(QMessageBox::Yes) << 3;
    QTest::newRow("No: all three go") << int(QMessageBox::No) << 1;
}

void TestBookmarkStacks::removeStack()
{
    QFETCH(int, answer);
    QFETCH(int, stacksLeft);
    StackScene s;
    BookmarkChildItem* other = s.root->AddChildPlot(700, 800);
    BookmarkChildItem* removed = s.root->AddChildPlot(100, 400);
    BookmarkChildItem* first = removed->AddChildPlot(150, 200);
    BookmarkChildItem* second = removed->AddChildPlot(250, 300);
    first->AddChildPlot(160, 170);
    QPointer<BookmarkChildItem> gone(removed);
    ModalSeam::PushAnswer(answer);
    std::unique_ptr<QMenu> menu(removed->GetContextMenu());
    StackMenuAction(menu.get(), "Remove Stack")->trigger();
    QCOMPARE(ModalSeam::AskedQuestions().size(), 1);
    QCOMPARE(ModalSeam::AskedQuestions().first().title, QStringLiteral("Move upwards"));
    QCOMPARE(ModalSeam::AskedQuestions().first().text,
             QStringLiteral("This stack has child stacks. Would you like to move them upwards?"));
    // Out of the scene at once, freed once the menu's signal has returned.
    QVERIFY(gone);
    QVERIFY(!gone->scene());
    FlushDeletes();
    QVERIFY(!gone);

    QCOMPARE(s.root->GetConnections()->size(), stacksLeft);
    QCOMPARE(ItemsOfType(s.scene, BookmarkChildItem::Type), stacksLeft + (answer == QMessageBox::Yes ? 1 : 0));
    QCOMPARE(Connections(s.scene), stacksLeft + (answer == QMessageBox::Yes ? 1 : 0));
    if (answer == QMessageBox::Yes) {
        // First-level now, laid out in the root's row in row order, their
        // new markers over their rows on the root plot.
        QCOMPARE(first->parentItem(), static_cast<QGraphicsItem*>(s.root));
        QCOMPARE(first->GetMarker()->parentItem(), static_cast<QGraphicsItem*>(s.root));
        QCOMPARE(first->GetIncoming()->GetFrom(), 150);
        QCOMPARE(first->x(), 0.0);
        QVERIFY(first->x() < second->x() && second->x() < other->x());
        QCOMPARE(first->GetChildConnections()->size(), 1);
        QCOMPARE(StackRows(second), qMakePair(250, 300));
        // Removing a moved-up stack works as for any other.
        std::unique_ptr<QMenu> again(second->GetContextMenu());
        StackMenuAction(again.get(), "Remove Stack")->trigger();
        QCOMPARE(s.root->GetConnections()->size(), 2);
    }
    // A stack without nested stacks goes without a question.
    ModalSeam::ClearAsked();
    other->removeStack();
    QVERIFY(ModalSeam::AskedQuestions().isEmpty());
}

void TestBookmarkStacks::removeNestedStackMovesChildrenUpToItsParent()
{
    StackScene s;
    BookmarkChildItem* top = s.root->AddChildPlot(0, 600);
    BookmarkChildItem* middle = top->AddChildPlot(100, 400);
    BookmarkChildItem* low = middle->AddChildPlot(200, 250);
    ModalSeam::PushAnswer(int(QMessageBox::Yes));
    middle->removeStack();
    FlushDeletes();
    QCOMPARE(top->GetChildConnections()->size(), 1);
    QCOMPARE(top->GetChildConnections()->first()->GetChild(), low);
    QCOMPARE(low->parentItem(), static_cast<QGraphicsItem*>(top));
    QCOMPARE(low->GetParentStack(), top);
    // Its connection counts rows from its new parent's first row.
    QCOMPARE(top->GetChildConnections()->first()->GetFrom(), 200);
    QCOMPARE(StackRows(low), qMakePair(200, 250));
    // And its keys are bounded by the new parent.
    QVERIFY(low->ShiftRange(550, 600, 350, true, true));
    QVERIFY(!low->ShiftRange(560, 610, 10, true, true));
}

void TestBookmarkStacks::minimiseShowsBarsForTheBranch()
{
    StackScene s;
    BookmarkChildItem* stack = s.root->AddChildPlot(100, 600);
    BookmarkChildItem* nested = stack->AddChildPlot(200, 300);
    BookmarkChildItem* inner = nested->AddChildPlot(220, 250);
    BookmarkChildItem* sibling = s.root->AddChildPlot(700, 800);
    BookmarkBaseConnection* connection = stack->GetIncoming();
    std::unique_ptr<QMenu> menu(connection->GetContextMenu());
    QCOMPARE(StackMenuTexts(menu.get()), QStringList({"Minimise / Maximise"}));
    menu->actions().first()->trigger();
    QVERIFY(connection->IsMinimised() && connection->IsHidden());
    QVERIFY(!stack->isVisible());
    QVERIFY(!nested->GetIncoming()->isVisible());
    // One 10 px bar on the root's time axis line, then a row of bars per
    // level below.
    const QRectF bar = connection->polygon().boundingRect();
    QCOMPARE(bar.top(), 191.0);
    QCOMPARE(bar.height(), 10.0);
    QCOMPARE(connection->GetBars().size(), 2);
    QCOMPARE(connection->GetBars().at(0)->polygon().boundingRect().top(), 201.0);
    QCOMPARE(connection->GetBars().at(1)->polygon().boundingRect().top(), 211.0);
    // The row is laid out without the minimised stack.
    QCOMPARE(sibling->x(), 0.0);
    QCOMPARE(sibling->GetRect().width(), 695.0);

    // Maximised again by a double-click: the branch comes back as it was.
    QGraphicsView view(&s.scene);
    QVERIFY(ShowStackTopLeft(view, 1000, 800));
    const QPointF onBar = connection->polygon().boundingRect().center();
    QTest::mouseDClick(view.viewport(), Qt::LeftButton, {}, view.mapFromScene(onBar));
    QVERIFY(!connection->IsMinimised());
    QVERIFY(stack->isVisible() && nested->isVisible() && inner->isVisible());
    QVERIFY(connection->GetBars().isEmpty());
    QCOMPARE(connection->polygon().size(), 202);
    QVERIFY(stack->x() < sibling->x());
}

void TestBookmarkStacks::peekShowsAMinimisedStackWhileThePointerRests()
{
    BookmarkBaseConnection::SetHoverDelay(20);
    StackScene s;
    BookmarkChildItem* stack = s.root->AddChildPlot(100, 600);
    BookmarkChildItem* nested = stack->AddChildPlot(200, 300);
    BookmarkChildItem* inner = nested->AddChildPlot(220, 250);
    BookmarkConnection* nestedConnection = stack->GetChildConnections()->first();
    nestedConnection->minimiseChildren(); // the nested stack is minimised
    QVERIFY(!nested->isVisible());
    BookmarkBaseConnection* connection = stack->GetIncoming();
    connection->minimiseChildren();
    QVERIFY(!stack->isVisible());

    QGraphicsView view(&s.scene);
    view.setMouseTracking(true);
    QVERIFY(ShowStackTopLeft(view, 1000, 800));
    const QPointF away(900, 700);
    const QPointF onBar = connection->polygon().boundingRect().center();
    Hover(view, away);
    Hover(view, onBar);
    // A peek through the root connection shows the stack, not its minimised
    // nested stack.
    QTRY_VERIFY(stack->isVisible());
    QVERIFY(connection->IsMinimised() && !connection->IsHidden());
    QVERIFY(!nested->isVisible());
    QVERIFY(!inner->isVisible());
    Hover(view, away);
    QTRY_VERIFY(!stack->isVisible());
    QVERIFY(connection->IsHidden());
    QVERIFY(!connection->GetHoverTimer()->isActive());

    // "Minimise / Maximise" during a peek leaves the stack minimised.
    Hover(view, onBar);
    QTRY_VERIFY(stack->isVisible());
    connection->minimiseChildren();
    QVERIFY(connection->IsMinimised() && connection->IsHidden());
    QVERIFY(!stack->isVisible());
}

void TestBookmarkStacks::removedConnectionStopsItsHoverTimer()
{
    BookmarkBaseConnection::SetHoverDelay(20);
    StackScene s;
    BookmarkChildItem* stack = s.root->AddChildPlot(100, 600);
    QPointer<BookmarkBaseConnection> connection(stack->GetIncoming());
    connection->minimiseChildren();
    QGraphicsView view(&s.scene);
    view.setMouseTracking(true);
    QVERIFY(ShowStackTopLeft(view, 1000, 800));
    Hover(view, QPointF(900, 700));
    Hover(view, connection->polygon().boundingRect().center());
    QTRY_VERIFY(stack->isVisible());
    QVERIFY(connection->GetHoverTimer()->isActive());
    // Removed while the pointer still rests on the funnel: the timer stops
    // with its connection and never reaches the removed stack.
    stack->removeStack();
    QVERIFY(connection);
    QVERIFY(!connection->GetHoverTimer()->isActive());
    QTest::qWait(60);
    FlushDeletes();
    QVERIFY(!connection);
    QVERIFY(s.root->GetConnections()->isEmpty());
}

void TestBookmarkStacks::statisticsOfAStackCloseWithIt()
{
    StackScene s;
    BookmarkChildItem* stack = s.root->AddChildPlot(100, 200);
    stack->viewStats();
    QCOMPARE(stack->GetOpenStatistics().size(), 1);
    QPointer<NodeStatsWidget> dialog(stack->GetOpenStatistics().first());
    QVERIFY(!dialog->parent());
    stack->removeStack();
    FlushDeletes();
    QVERIFY(!dialog);
}

void TestBookmarkStacks::statisticsOpenOnTheStacksAttributeAndRows()
{
    std::vector<double> up(1000), down(1000);
    for (int r = 0; r < 1000; ++r) {
        up[size_t(r)] = r;
        down[size_t(r)] = 5000 - 2 * r;
    }
    auto data = TestSupport::MakeColumnDataSet({"up", "down"}, {up, down});
    StudyLabelCollection labels;
    BookmarkScene scene(&labels);
    scene.SetDataSet(data.get());
    BookmarkChildItem* stack = scene.GetRoot()->AddChildPlot(100, 200);
    stack->selectDataAttribute(1);
    stack->viewStats();
    QCOMPARE(stack->GetOpenStatistics().size(), 1);
    NodeStatsWidget* dialog = stack->GetOpenStatistics().first();
    // At once "down" over rows 100 to 199: 4800 falling to 4602.
    QCOMPARE(dialog->GetAttributeCombo()->currentIndex(), 1);
    QCOMPARE(dialog->GetMaximumField()->text(), QStringLiteral("4800"));
    QCOMPARE(dialog->GetMinimumField()->text(), QStringLiteral("4602"));
    QCOMPARE(dialog->GetMeanField()->text(), QStringLiteral("4701"));
    // Another attribute, the same rows.
    emit dialog->GetAttributeCombo()->activated(0);
    QCOMPARE(dialog->GetMinimumField()->text(), QStringLiteral("100"));
    QCOMPARE(dialog->GetMaximumField()->text(), QStringLiteral("199"));
    // The root's statistics: its attribute over every row.
    scene.GetRoot()->SetDataAttribute(1);
    std::unique_ptr<QMenu> menu(scene.GetRoot()->GetContextMenu());
    StackMenuAction(menu.get(), "Statistics")->trigger();
    NodeStatsWidget* whole = scene.GetRoot()->GetOpenStatistics().first();
    QCOMPARE(whole->GetAttributeCombo()->currentIndex(), 1);
    QCOMPARE(whole->GetMinimumField()->text(), QStringLiteral("3002"));
    QCOMPARE(whole->GetMaximumField()->text(), QStringLiteral("5000"));
}

KELVORA_TEST_MAIN(TestBookmarkStacks)
#include "tst_bookmarkstacks.moc"
