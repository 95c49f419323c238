// The stack zoom as a user drives it: levels added and removed from their
// menus, their colours, rows and heights, the arrow keys, "Label Section",
// the cue arrows and the cached pictures.
#include "DataHandler/dataset.h"
#include "TemporalLens/Visualizers/Widgets/stackzoomcueswidget.h"
#include "TemporalLens/Visualizers/stackzoomregion.h"
#include "TemporalLens/Visualizers/Widgets/stackzoomselectionplotwidget.h"
#include "TemporalLens/Visualizers/Widgets/stackzoomvisualiser.h"
#include "Visualizers/TimeIntensityGraph/timeaxis.h"
#include "lenstestinput.h"
#include "studytestsupport.h"
#include "testmain.h"
#include "testsupport.h"

#include <QHBoxLayout>
#include <QImage>
#include <QMenu>
#include <QPainter>
#include <QPointer>
#include <QtTest>
#include <cmath>
#include <memory>

namespace {

using Range = QPair<int, int>;

// Matches the whole text exactly, so an entry spelt differently gives null. The callers use the
// result unchecked, so their strings must equal the menu's own.
QAction* ZoomMenuAction(QMenu* menu, const QString& text)
{
    for (QAction* action : menu->actions()) {
        if (action->text() == text)
            return action;
    }
    return nullptr;
}

// Opens the level's menu at x (after a drag from x0 to x1 when they differ).
QMenu* OpenMenu(StackZoomVisualiser* level, int x0, int x1)
{
    // Equal x values skip the drag, so whatever selection the plot already has is left to decide
    // which entries are enabled. The press lands on x1, where a drag ended.
    StackZoomSelectionPlotWidget* plot = level->GetPlotWidget();
    if (x0 != x1)
        LensTestDrag(plot, x0, x1);
    QTest::mousePress(plot, Qt::RightButton, Qt::NoModifier, QPoint(x1, 30));
    return plot->GetContextMenu();
}

// "Add Stack" over the pixels x0 .. x1 of the level; the new level.
StackZoomVisualiser* AddThroughMenu(StackZoomVisualiser* level, int x0, int x1)
{
    QMenu* menu = OpenMenu(level, x0, x1);
    if (!menu)
        return nullptr;
    // Counted before the trigger because a disabled action does nothing when triggered: without
    // growth in the list the result is null, not some older level. The new level is taken to be
    // the last in the list, and the tests here add their levels from left to right.
    const int before = level->GetZoomLevels().size();
    ZoomMenuAction(menu, "Add Stack")->trigger();
    menu->close();
    QCoreApplication::processEvents(); // the rows lay the new level out
    const QList<StackZoomVisualiser*> levels = level->GetZoomLevels();
    return levels.size() > before ? levels.last() : nullptr;
}

// Grabs the plot afresh and reads one pixel in from the left edge, where the frame runs, at a
// height of 50.
QColor FramePixel(StackZoomVisualiser* level)
{
    return level->GetPlotWidget()->grab().toImage().pixelColor(1, 50);
}

// A pixel near the top of the plot, above the grid and the line, in the
// middle of the region zoomed into z.
QColor ShadePixel(StackZoomVisualiser* level, StackZoomVisualiser* z)
{
    // The middle row of z's range, turned into a pixel on the level above, keeps the sample far
    // from both edges of the shading.
    const int x = int(level->GetIndexPixel((z->GetFirst() + z->GetLast()) / 2));
    return level->GetPlotWidget()->grab().toImage().pixelColor(x, 5);
}

// 0.2 of the colour over the base.
QColor Shaded(const QColor& colour, const QColor& base = Qt::white)
{
    // Red over white gives (255, 204, 204), since 255 * 0.8 + 0 * 0.2 = 204. Passing that result
    // as the base gives two layers: 204 * 0.8 = 163.2, so (255, 163, 163).
    auto mix = [](int b, int c) { return int(std::lround(b * 0.8 + c * 0.2)); };
    return QColor(mix(base.red(), colour.red()), mix(base.green(), colour.green()), mix(base.blue(), colour.blue()));
}

// Allows a difference of 2 per channel, because the painter's blending may round differently from
// Shaded(). Alpha is not compared.
bool NearColour(const QColor& a, const QColor& b)
{
    return std::abs(a.red() - b.red()) <= 2 && std::abs(a.green() - b.green()) <= 2
           && std::abs(a.blue() - b.blue()) <= 2;
}

// A shown root level with its data and labels, built anew by the tests that use it. The member
// order matters: members are destroyed in reverse, so root goes first, while the data set and the
// label collection it was given pointers to still exist.
struct ZoomStack
{
    std::unique_ptr<DataSet> data;
    StudyLabels labels;
    std::unique_ptr<StackZoomVisualiser> root;

    explicit ZoomStack(int rows = 1000)
        : data(StudyData(rows))
        , root(new StackZoomVisualiser(&labels.collection, Qt::white))
    {
        root->SetDataSet(data.get());
        root->SetDataAttribute(0);
        // The starting height is the unit for the heights checked in the tests: each row of zoom
        // levels adds another 200, so one row makes the root 400 high and three rows make it 800.
        root->resize(900, 200);
        root->show();
        // A constructor cannot end the test that calls it, so a window that is never exposed is
        // reported as a null root. That is why the tests check stack.root before anything else.
        if (!QTest::qWaitForWindowExposed(root.get()))
            root.reset();
    }
};

// processEvents() does not deliver DeferredDelete events, so objects given to deleteLater() would
// outlive the checks unless these events are sent by hand.
void DeferredDeletes()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace

// Each test builds its own widgets and data, so no levels carry over from one to the next. Some
// tests go through the menus and the mouse, others call AddZoom() directly with row numbers when
// exact ranges matter. Checks on pixels grab the plot, which makes it paint at once.
class TestStackZoom : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { ModalSeam::SetTestMode(true); }

    void colourAndRowOfEachLevel()
    {
        ZoomStack stack;
        QVERIFY(stack.root);
        StackZoomVisualiser* root = stack.root.get();
        QCOMPARE(root->GetRows().size(), 0);

        StackZoomVisualiser* red = AddThroughMenu(root, 100, 300);
        QVERIFY(red);
        StackZoomVisualiser* green = AddThroughMenu(root, 500, 700);
        QVERIFY(green);
        // Both levels were opened from the root, so they share a single row and the height grows
        // only once, from 200 to 400.
        QCOMPARE(root->GetRows().size(), 1);
        QCOMPARE(root->height(), 400);
        // red is in the last row: its zoom opens a new row, red again.
        StackZoomVisualiser* nested = AddThroughMenu(red, 100, 300);
        QVERIFY(nested);
        QCOMPARE(root->GetRows().size(), 2);
        QCOMPARE(root->height(), 600);

        QCOMPARE(red->GetColour(), QColor(Qt::red));
        QCOMPARE(green->GetColour(), QColor(Qt::green));
        QCOMPARE(nested->GetColour(), QColor(Qt::red));
        QCOMPARE(nested->GetParentLevel(), red);
        // Frames in the level's colour, and the range shaded on the level
        // above in the same colour.
        QCOMPARE(FramePixel(red), QColor(Qt::red));
        QCOMPARE(FramePixel(green), QColor(Qt::green));
        QCOMPARE(FramePixel(nested), QColor(Qt::red));
        QVERIFY(NearColour(ShadePixel(root, red), Shaded(Qt::red)));
        QVERIFY(NearColour(ShadePixel(root, green), Shaded(Qt::green)));
        QVERIFY(NearColour(ShadePixel(red, nested), Shaded(Qt::red)));
        // The ranges are the rows under the drags, inside the parent's.
        QVERIFY(red->GetFirst() > 0 && red->GetLast() < 400);
        QVERIFY(nested->GetFirst() >= red->GetFirst() && nested->GetLast() <= red->GetLast());
        // Side by side in their row, ordered by their first row.
        QCOMPARE(root->GetRows().at(0)->itemAt(0)->widget(), red);
        QCOMPARE(root->GetRows().at(0)->itemAt(1)->widget(), green);
        QVERIFY(green->x() > red->x());
        // A plot holds regions for its direct zooms only: red has one for nested, and the root has
        // two, for red and green, with none for nested.
        QCOMPARE(red->GetPlotWidget()->GetRegions().size(), 1);
        QCOMPARE(root->GetPlotWidget()->GetRegions().size(), 2);
    }

    void seventeenthLevelTakesFirstColour()
    {
        ZoomStack stack;
        QVERIFY(stack.root);
        QList<StackZoomVisualiser*> levels;
        // Ranges 40 wide at steps of 50 neither touch nor overlap, and the last, 800 to 840, still
        // lies within the 1000 rows.
        for (int i = 0; i < 17; ++i)
            levels << stack.root->AddZoom(i * 50, i * 50 + 40);
        QCOMPARE(levels.at(1)->GetColour(), QColor(Qt::green));
        // Index 15 has the last of sixteen colours. Index 16 starts again at the first, as 16 % 16
        // = 0.
        QCOMPARE(levels.at(15)->GetColour(), QColor(138, 43, 226));
        QCOMPARE(levels.at(16)->GetColour(), QColor(Qt::red));
        QCOMPARE(stack.root->GetRows().size(), 1);
        QCOMPARE(stack.root->GetRows().at(0)->count(), 17);
    }

    void addStackNeedsASelection_data()
    {
        QTest::addColumn<int>("x0");
        QTest::addColumn<int>("x1");
        QTest::newRow("click") << 300 << 300;
        QTest::newRow("right to left") << 400 << 200;
    }

    void addStackNeedsASelection()
    {
        QFETCH(int, x0);
        QFETCH(int, x1);
        ZoomStack stack;
        QVERIFY(stack.root);
        // The click case needs a real left click first, because OpenMenu() does no drag when both
        // positions are equal. The other case does its backwards drag inside OpenMenu().
        if (x0 == x1)
            QTest::mouseClick(stack.root->GetPlotWidget(), Qt::LeftButton, Qt::NoModifier, QPoint(x0, 30));
        QMenu* menu = OpenMenu(stack.root.get(), x0, x1);
        QVERIFY(menu);
        QVERIFY(!ZoomMenuAction(menu, "Add Stack")->isEnabled());
        QVERIFY(!ZoomMenuAction(menu, "Label Section")->isEnabled());
        // The root level is never removed.
        QVERIFY(!ZoomMenuAction(menu, "Remove Stack")->isEnabled());
        // Triggering a disabled action emits nothing, so the list of levels has to stay empty.
        ZoomMenuAction(menu, "Add Stack")->trigger();
        menu->close();
        QVERIFY(stack.root->GetZoomLevels().isEmpty());
        // Emitting the signal directly gets past the disabled menu entry and shows that the root
        // level itself refuses removal. The count of 1 is the root.
        emit stack.root->GetPlotWidget()->removeZoom();
        QCOMPARE(stack.root->GetTree().GetLevelCount(), 1);
    }

    void removeSubtreeFromItsOwnMenu()
    {
        ZoomStack stack;
        QVERIFY(stack.root);
        StackZoomVisualiser* root = stack.root.get();
        // Makes three rows: a and b in the first, a1 in the second, a11 in the third. With the
        // root's own 200 that gives the 800 checked below.
        StackZoomVisualiser* a = root->AddZoom(100, 400);
        StackZoomVisualiser* b = root->AddZoom(600, 800);
        StackZoomVisualiser* a1 = a->AddZoom(150, 300);
        StackZoomVisualiser* a11 = a1->AddZoom(200, 250);
        QCoreApplication::processEvents();
        QCOMPARE(root->height(), 800);
        // A QPointer turns null when its object is destroyed, so it can tell a level that is
        // hidden but still alive from one that is deleted.
        QPointer<StackZoomVisualiser> gone[] = {a, a1, a11};

        // Equal positions mean no drag: unlike "Add Stack", removal is enabled without a
        // selection.
        QMenu* menu = OpenMenu(a, 10, 10);
        QVERIFY(menu);
        QAction* remove = ZoomMenuAction(menu, "Remove Stack");
        QVERIFY(remove->isEnabled());
        // The trigger runs synchronously, so a is still on the call stack while it is being
        // removed. Destroying it right there would return into a dead object, which is why the
        // checks expect the levels to be hidden but alive until DeferredDeletes().
        remove->trigger(); // a's own slot runs the removal
        menu->close();
        // Out of the layout at once; deleted once the slot has returned.
        for (const QPointer<StackZoomVisualiser>& level : gone)
            QVERIFY(level && !level->isVisible());
        // The rows that held a1 and a11 are gone with them, and the first row stays because b is
        // still in it.
        QCOMPARE(root->GetRows().size(), 1);
        QCOMPARE(root->GetRows().at(0)->count(), 1);
        QCOMPARE(root->height(), 400); // two rows of 200 fewer
        QCOMPARE(root->GetZoomLevels(), QList<StackZoomVisualiser*>({b}));
        QCOMPARE(root->GetPlotWidget()->GetRegions().size(), 1);
        QCOMPARE(root->GetPlotWidget()->GetRegions().first()->m_Child, b);
        DeferredDeletes();
        for (const QPointer<StackZoomVisualiser>& level : gone)
            QVERIFY(!level);

        // "Clear Focus" takes every level below the root.
        b->AddZoom(650, 700);
        // b's zoom opens a second row again: 200 for the root and 200 for each of two rows.
        QCOMPARE(root->height(), 600);
        root->ClearZoom();
        QVERIFY(root->GetZoomLevels().isEmpty());
        QVERIFY(root->GetRows().isEmpty());
        QCOMPARE(root->height(), 200);
        QVERIFY(root->GetPlotWidget()->GetRegions().isEmpty());
        DeferredDeletes();
        // findChildren() searches the whole widget tree below the root, so a level left behind at
        // any depth would be counted.
        QCOMPARE(root->findChildren<StackZoomVisualiser*>().size(), 0);
    }

    void subtreeMovedLeftStopsLevelByLevel()
    {
        ZoomStack stack;
        QVERIFY(stack.root);
        // The starts 45, 25 and 5 are chosen so that the levels reach row 0 on different key
        // presses: c on the first, b on the second, a on the third.
        StackZoomVisualiser* a = stack.root->AddZoom(45, 400);
        StackZoomVisualiser* b = a->AddZoom(25, 300);
        StackZoomVisualiser* c = b->AddZoom(5, 100);
        QList<QList<Range>> seen;
        for (int key = 0; key < 4; ++key) {
            // One press moves both ends by 20 rows and takes the levels below along. A start that
            // would pass 0 stops there while the end still moves the full 20, so a goes from (5,
            // 360) to (0, 340) and gets 15 rows narrower. A level that already starts at 0 stays
            // put, even while the levels above it move.
            QTest::keyClick(a, Qt::Key_Left);
            seen.append({Range(a->GetFirst(), a->GetLast()), Range(b->GetFirst(), b->GetLast()),
                         Range(c->GetFirst(), c->GetLast())});
        }
        const QList<QList<Range>> expected = {
            {Range(25, 380), Range(5, 280), Range(0, 80)},
            {Range(5, 360), Range(0, 260), Range(0, 80)},
            {Range(0, 340), Range(0, 260), Range(0, 80)},
            {Range(0, 340), Range(0, 260), Range(0, 80)},
        };
        QCOMPARE(seen, expected);
        // Each level shades its zoom's new range.
        const StackZoomRegion* region = a->GetPlotWidget()->GetRegions().first();
        // On the third press a moved and b did not, so the shading on a must follow b's own range
        // and not a's shift.
        QCOMPARE(Range(region->m_First, region->m_Last), Range(0, 260));
        QCOMPARE(b->GetPlotWidget()->GetFrom(), 0);
        QCOMPARE(b->GetPlotWidget()->GetTo(), 260);

        // The root level never moves.
        QTest::keyClick(stack.root.get(), Qt::Key_Right);
        // The last value of a range can equal the row count: 1000 here, although the final row has
        // index 999.
        QCOMPARE(Range(stack.root->GetFirst(), stack.root->GetLast()), Range(0, 1000));
        // A level deep in the stack can be moved on its own: c goes from (0, 80) to (20, 100),
        // still inside b's (0, 260).
        QTest::keyClick(c, Qt::Key_Right);
        QCOMPARE(Range(c->GetFirst(), c->GetLast()), Range(20, 100));
    }

    void movesStayInsideFewRows()
    {
        ZoomStack stack(12);
        QVERIFY(stack.root);
        // With 12 rows a step of 20 is larger than the whole data. Moving (5, 10) left would put
        // both ends below 0, and the expected result is the full range, 0 to 12.
        StackZoomVisualiser* a = stack.root->AddZoom(5, 10);
        QVERIFY(a);
        QTest::keyClick(a, Qt::Key_Left);
        QCOMPARE(Range(a->GetFirst(), a->GetLast()), Range(0, 12));
        QTest::keyClick(a, Qt::Key_Right); // last is past the final row
        QCOMPARE(Range(a->GetFirst(), a->GetLast()), Range(0, 12));
        QVERIFY(!a->GetPlotWidget()->grab().isNull()); // paints its rows only
    }

    void movePaintsOnlyTheMovedLevels()
    {
        ZoomStack stack;
        QVERIFY(stack.root);
        StackZoomVisualiser* a = stack.root->AddZoom(100, 400);
        StackZoomVisualiser* b = stack.root->AddZoom(600, 900);
        StackZoomVisualiser* a1 = a->AddZoom(150, 300);
        QCoreApplication::processEvents();
        // Painting the root also paints the widgets inside it, so every plot has built its picture
        // at least once before the counts are taken.
        stack.root->grab();
        auto builds = [&] {
            QList<int> counts;
            // The order root, a, b, a1 is the order of the expected counts further down.
            for (StackZoomVisualiser* level : {stack.root.get(), a, b, a1})
                counts << level->GetPlotWidget()->GetCacheBuilds();
            return counts;
        };
        const QList<int> before = builds();
        for (int n : before)
            QVERIFY(n >= 1);
        QTest::keyClick(a, Qt::Key_Right);
        // The key press alone need not repaint anything, so the grab forces the paint in which an
        // outdated picture is rebuilt.
        stack.root->grab();
        const QList<int> after = builds();
        // Only a and its zoom a1 moved, so only these two rebuild, and exactly once. The root and
        // b must reuse the pictures they have, though the root's shading changed.
        QCOMPARE(after, QList<int>({before.at(0), before.at(1) + 1, before.at(2), before.at(3) + 1}));
        // The shading moved over the root's picture without redrawing it.
        QCOMPARE(stack.root->GetPlotWidget()->GetRegions().first()->m_First, 120);
    }

    void labelSection_data()
    {
        QTest::addColumn<int>("x0");
        QTest::addColumn<int>("x1");
        QTest::addColumn<bool>("offered");
        QTest::newRow("no selection") << 300 << 300 << false;
        QTest::newRow("right to left") << 500 << 300 << false;
        QTest::newRow("left to right") << 300 << 500 << true;
        QTest::newRow("past the axis end") << 300 << 2000 << true;
    }

    void labelSection()
    {
        QFETCH(int, x0);
        QFETCH(int, x1);
        QFETCH(bool, offered);
        ZoomStack stack;
        QVERIFY(stack.root);
        StackZoomVisualiser* a = stack.root->AddZoom(100, 600);
        // Lets the layout give a its final width before the mouse positions are used on it.
        QCoreApplication::processEvents();
        QMenu* menu = OpenMenu(a, x0, x1);
        QVERIFY(menu);
        QAction* labelEntry = ZoomMenuAction(menu, "Label Section");
        QCOMPARE(labelEntry->isEnabled(), offered);
        QCOMPARE(labelEntry->menu()->actions().size(), 3);
        // Triggered in the refused cases too, so that the count of 0 below shows no section is
        // made without a valid selection.
        labelEntry->menu()->actions().at(2)->trigger(); // "label3", red
        menu->close();
        const StudyLabelInstance& label = stack.labels.three;
        QCOMPARE(label.GetSectionCount(), offered ? 1 : 0);
        if (!offered)
            return;
        const QPair<int, int> section = label.GetSection(0);
        // Both ends of a section are rows that belong to it. The level spans 100 to 600 with 600
        // excluded, so 599 is the largest possible end.
        QVERIFY(section.first >= 100 && section.first <= section.second && section.second <= 599);
        // Making the label uses up the selection, so the same drag cannot be labelled twice.
        QVERIFY(!a->GetPlotWidget()->GetSelection().IsValid());
        // The drag to 2000 ends far outside the level, and the section is cut off at the level's
        // last row.
        if (x1 > a->width())
            QCOMPARE(section.second, 599);
        // The band shows where it was made, and on the root over the
        // shading of a's range (a is red too).
        const int middle = (section.first + section.second) / 2;
        QVERIFY(NearColour(a->GetPlotWidget()->grab().toImage().pixelColor(int(a->GetIndexPixel(middle)), 5),
                           Shaded(Qt::red)));
        // Two layers of red lie over white here, the shading of a's range and the label's band, so
        // about (255, 163, 163) is expected where a itself shows (255, 204, 204).
        const int x = int(stack.root->GetIndexPixel(middle));
        QVERIFY(NearColour(stack.root->GetPlotWidget()->grab().toImage().pixelColor(x, 5),
                           Shaded(Qt::red, Shaded(Qt::red))));
    }

    void attributeOnEveryLevel()
    {
        ZoomStack stack;
        QVERIFY(stack.root);
        StackZoomVisualiser* a = stack.root->AddZoom(100, 600);
        StackZoomVisualiser* a1 = a->AddZoom(200, 300);
        // Set on the root only, after the zooms exist, so the value has to be passed down through
        // both levels.
        stack.root->SetDataAttribute(1);
        for (StackZoomVisualiser* level : {stack.root.get(), a, a1})
            QCOMPARE(level->GetPlotWidget()->GetAttributeID(), 1);
        // An attribute outside the data, too high or negative, is ignored, and the levels keep
        // attribute 1.
        stack.root->SetDataAttribute(2); // not in the data
        stack.root->SetDataAttribute(-1);
        QCOMPARE(a1->GetPlotWidget()->GetAttributeID(), 1);
        // A zoom level hides its value axis and draws edge to edge.
        QVERIFY(!a->GetPlotWidget()->GetShowVerticalAxis());
        QCOMPARE(a->GetPlotWidget()->GetTimeAxis()->GetStartPoint().x(), 0.0);
    }

    void cueArrows()
    {
        QWidget host;
        auto data = StudyData(1000);
        StudyLabels labels;
        auto* layout = new QHBoxLayout(&host);
        layout->setContentsMargins(0, 0, 0, 0);
        // The root sits in a host widget here because the cues are drawn by a sibling that lies
        // over all the levels, in the host's coordinates.
        auto* root = new StackZoomVisualiser(&labels.collection, Qt::white, &host);
        layout->addWidget(root);
        root->SetDataSet(data.get());
        auto* cues = new StackZoomCuesWidget(root, &host);
        host.resize(900, 700);
        host.show();
        QVERIFY(QTest::qWaitForWindowExposed(&host));
        // The overlay covers the levels, so it must let mouse events through or they could no
        // longer be dragged or clicked.
        QVERIFY(cues->testAttribute(Qt::WA_TransparentForMouseEvents));
        StackZoomVisualiser* a = root->AddZoom(600, 900);
        StackZoomVisualiser* a1 = a->AddZoom(650, 700);
        QCoreApplication::processEvents();
        // The cues widget is not in the layout, so nothing else sizes it to the host.
        cues->setGeometry(host.rect());

        // Painting into a separate white image leaves out the levels themselves, so a dark pixel
        // can only come from an arrow.
        QImage image(host.size(), QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        cues->Paint(&painter);
        painter.end();
        // value() is the largest of the three channels, so only nearly black pixels pass. A pure
        // red has value 255 and does not count.
        auto black = [&image](const QPointF& p) { return image.pixelColor(p.toPoint()).value() < 80; };
        // From the middle of each level's top part up to the middle of its
        // range on the level above.
        for (StackZoomVisualiser* level : {a, a1}) {
            StackZoomVisualiser* parent = level->GetParentLevel();
            const QPointF top = level->mapTo(&host, QPoint(0, 0));
            // The integer division gives whole pixels: for a level 200 high the arrow ends 33
            // below its top edge and starts 33 above it, on the row above.
            const QPointF p1(top.x() + level->width() * 0.5, top.y() + level->height() / 6);
            const int middle = (level->GetFirst() + level->GetLast()) / 2;
            const QPointF p2(parent->GetPlotWidget()->mapTo(&host, QPoint(0, 0)).x() + parent->GetIndexPixel(middle),
                             top.y() - level->height() / 6);
            QVERIFY(black((p1 + p2) * 0.5));
            // A point 5% along from p2 shows that the line really reaches the upper level, which
            // the midpoint alone would not.
            QVERIFY(black(p2 + (p1 - p2) * 0.05));
            // The head at p1, pointing at it: beside the line near p1.
            const QPointF along = (p2 - p1) / std::hypot(p2.x() - p1.x(), p2.y() - p1.y());
            // At right angles to the line and also of length 1, so the offsets below are in pixels
            // whatever the arrow's slope.
            const QPointF across(-along.y(), along.x());
            QVERIFY(black(p1 + along * 7.0 + across * 3.0));
            QVERIFY(black(p1 + along * 7.0 - across * 3.0));
            // Further back and further out the image must be white again, so the head is small and
            // the dark pixels are not just a wide stroke.
            QVERIFY(!black(p1 + along * 20.0 + across * 8.0));
        }
        // Nothing where no level is.
        QVERIFY(!black(QPointF(50, 650)));
    }
};

// The class with Q_OBJECT is defined in a .cpp file, so the moc output has to be included after it
// for its slots to be found and run.
KELVORA_TEST_MAIN(TestStackZoom)
#include "tst_stackzoom.moc"
