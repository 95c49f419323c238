/*
 * Runs a real bookmark scene on small known data and checks it by item geometry, menus and the
 * pixels it draws. Setting a data set creates the root plot, so fixtures do that first; mouse and
 * key events then go through a shown QGraphicsView, and scene points are mapped to its viewport.
 * Rising and falling ramps make the expected place of the line easy to state, and thin colour
 * probes tell bands and labelled sections apart. Menus are built on request and their actions
 * triggered directly, while modal dialogs are answered from a queue that is emptied before each
 * test.
 */
#include "Common/Widgets/modalseam.h"
#include "DataHandler/dataset.h"
#include "TemporalLens/BookmarkScene/bookmarkchilditem.h"
#include "TemporalLens/BookmarkScene/bookmarklineplot.h"
#include "TemporalLens/BookmarkScene/bookmarkmaingraphitem.h"
#include "TemporalLens/BookmarkScene/bookmarkscene.h"
#include "TemporalLens/BookmarkScene/bookmarkselectionitem.h"
#include "TemporalLens/BookmarkScene/diagramtextitem.h"
#include "TemporalLens/BookmarkScene/nodestatswidget.h"
#include "TemporalLens/Widgets/labelattributeaction.h"
#include "TemporalLens/studylabelcollection.h"
#include "TemporalLens/studylabelinstance.h"
#include "Visualizers/TimeIntensityGraph/amplitudeline.h"
#include "Visualizers/TimeIntensityGraph/timeaxis.h"
#include "Visualizers/TimeIntensityGraph/verticalaxis.h"
#include "testmain.h"
#include "testsupport.h"

#include <QBuffer>
#include <QFontMetrics>
#include <QFontDialog>
#include <QGraphicsRectItem>
#include <QGraphicsView>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QSignalSpy>
#include <QSvgGenerator>
#include <QtTest>
#include <algorithm>
#include <memory>

namespace {

// Attribute 0 rises from 0 to 1 over the rows, attribute 1 falls.
std::unique_ptr<DataSet> RampData(int rows)
{
    std::vector<double> up(static_cast<size_t>(rows));
    std::vector<double> down(static_cast<size_t>(rows));
    // Needs at least two rows, since the last index is the divisor. The two columns mirror each
    // other, so they add up to 1 in each row.
    for (int r = 0; r < rows; ++r) {
        up[size_t(r)] = double(r) / double(rows - 1);
        down[size_t(r)] = 1.0 - up[size_t(r)];
    }
    return TestSupport::MakeColumnDataSet({"rise", "fall"}, {up, down});
}

// A scene on a ramp data set, optionally with the study labels "label1"
// (red) and "label2" (green).
struct RootFixture
{
    // The labels are added before the data set is given to the scene, so they are there when the
    // root is created.
    explicit RootFixture(int rows, bool withLabels = false)
        : data(RampData(rows))
    {
        if (withLabels) {
            labels.AddLabel(&red);
            labels.AddLabel(&green);
        }
        scene.SetDataSet(data.get());
    }
    // The order of the members matters: they are destroyed in reverse, so the scene goes first,
    // while the labels and the data it points to still exist.
    std::unique_ptr<DataSet> data;
    StudyLabelInstance red{Qt::red, QStringLiteral("label1")};
    StudyLabelInstance green{Qt::green, QStringLiteral("label2")};
    StudyLabelCollection labels;
    BookmarkScene scene{&labels};
};

// Draws at one image pixel per scene unit, so pixel (x, y) shows the scene point that far from the
// area's top left corner.
QImage Render(QGraphicsScene& scene, const QRectF& area)
{
    QImage image(area.size().toSize(), QImage::Format_ARGB32);
    // Parts the scene does not paint stay white, which is what the colour probes assume as
    // background.
    image.fill(Qt::white);
    QPainter painter(&image);
    scene.render(&painter, QRectF(QPointF(0, 0), area.size()), area);
    return image;
}

// The darkest grey in a column between two rows.
int DarkestIn(const QImage& image, int x, int yFrom, int yTo)
{
    // Starts at white, so a column with nothing drawn in it returns 255. Both end rows are
    // included.
    int darkest = 255;
    for (int y = yFrom; y <= yTo; ++y)
        darkest = std::min(darkest, qGray(image.pixel(x, y)));
    return darkest;
}

// Matches the whole text and returns the first hit, or null if there is none.
QAction* FindAction(QMenu* menu, const QString& text)
{
    for (QAction* action : menu->actions())
        if (action->text() == text)
            return action;
    return nullptr;
}

// Keeps the menu's order. A separator would appear as an empty text, so the comparisons notice one
// as well.
QStringList Texts(QMenu* menu)
{
    QStringList texts;
    for (QAction* action : menu->actions())
        texts << action->text();
    return texts;
}

// The scene's origin at the view's top left corner, shown.
bool ShowTopLeft(QGraphicsView& view, int width, int height)
{
    // A view centres a scene that is smaller than itself; aligned like this, scene coordinates
    // start at the viewport's corner.
    view.setAlignment(Qt::AlignLeft | Qt::AlignTop);
    view.resize(width, height);
    view.show();
    // Mouse events are sent only after this succeeds, hence the QVERIFY around the calls.
    return QTest::qWaitForWindowExposed(&view);
}

QList<DiagramTextItem*> Notes(QGraphicsScene& scene)
{
    // scene.items() also lists child items, so notes hanging below a stack are found too. The cast
    // relies on the type number being the notes' own.
    QList<DiagramTextItem*> notes;
    for (QGraphicsItem* item : scene.items())
        if (item->type() == DiagramTextItem::Type)
            notes << static_cast<DiagramTextItem*>(item);
    return notes;
}

} // namespace

class TestBookmarkScene : public QObject
{
    Q_OBJECT

private slots:
    // QtTest calls this before each test function and each table row, so an answer left over from
    // a failed test cannot reach the next one's dialog.
    void init();
    void rootTakesTheSceneSizes();
    void sizeSettersReshapeTheRoot();
    void secondDataSetReplacesTheRoot();
    void bandFollowsTheDragAndStaysOffTheVectorDrawing();
    void bandEnds_data();
    void bandEnds();
    void rootMenuEntries();
    void labelSectionPaintsTheBand();
    void plotAttributeChangesTheRootPlot();
    void widerNumbersMoveTheMarkers();
    void sceneAttributeChangesTheRootPlot();
    void longLineDrawsFromTheColumnSummary();
    void statisticsCloseWithTheScene();
    void rightClickOffersAddTextOnEmptySpaceOnly();
    void noteEditsUntilItLosesTheFocus();
    void newNoteTakesTypingAtOnce_data();
    void newNoteTakesTypingAtOnce();
    void noteFont_data();
    void noteFont();
    void removedNoteLeavesSceneAndStack();
    void noteSignals();
};

void TestBookmarkScene::init()
{
    ModalSeam::ClearAnswers();
    ModalSeam::ClearAsked();
}

void TestBookmarkScene::rootTakesTheSceneSizes()
{
    auto data = RampData(1000);
    StudyLabelCollection labels;
    BookmarkScene scene(&labels);
    // There is no root until a data set is given.
    QVERIFY(!scene.GetRoot());
    scene.SetDataSet(data.get());
    BookmarkMainGraphItem* root = scene.GetRoot();
    QVERIFY(root);
    QCOMPARE(root->scene(), &scene);
    QCOMPARE(root->boundingRect(), QRectF(0, 0, 700, 200));
    QCOMPARE(root->pos(), QPointF(0, 0));
    // The plot is 50 px narrower than the root: 700 - 50 = 650.
    QCOMPARE(root->GetPlotRect(), QRectF(0, 0, 650, 200));
    QCOMPARE(root->GetPlot()->GetWidth(), 650.0f);
    QCOMPARE(root->GetPlot()->GetHeight(), 200.0f);
    // The numbers and the name get the room they need, at least 40 px; the
    // time axis ends 10 px short of the root's edge whatever the room.
    QCOMPARE(root->GetPlot()->GetLeftPadding(),
             std::max(40, root->GetPlot()->GetVerticalAxis()->RequiredPadding(QFontMetrics(scene.font()))));
    QCOMPARE(root->GetTimeAxis()->GetStartPoint().x(), double(root->GetPlot()->GetLeftPadding()));
    QCOMPARE(root->GetTimeAxis()->GetEndPoint().x(), 690.0);
    QVERIFY(root->GetPlot()->GetShowVerticalAxis());
    // The same list object is compared, not its content: the plot looks at the root's own
    // connections.
    QCOMPARE(root->GetPlot()->GetRootConnections(), root->GetConnections());
    QVERIFY(root->GetConnections()->isEmpty());
    QCOMPARE(root->GetLayerSpacing(), 40);
    QCOMPARE(root->GetZoomFactor(), 3.0f);
    QVERIFY(root->GetOverlayEnabled());
    QVERIFY(root->GetCacheEnabled());
    QVERIFY(root->flags() & QGraphicsItem::ItemIsSelectable);
    QVERIFY(root->flags() & QGraphicsItem::ItemIsFocusable);
    QVERIFY(!(root->flags() & QGraphicsItem::ItemIsMovable));
    // The -1 start values show whether GetRange wrote to both.
    int from = -1;
    int to = -1;
    root->GetRange(from, to);
    QCOMPARE(from, 0);
    // The end is the row count, one past the last row index 999.
    QCOMPARE(to, 1000);
    QVERIFY(root->GetCachedPicture());
    // The kept picture covers the whole root, not just the plot's 650 px.
    QCOMPARE(root->GetCachedPicture()->size(), QSize(700, 200));
    // The time axis runs under the plot: from the left padding to the plot
    // width less the right padding's share, as far above the bottom as the
    // value axis starts below the top (room for the top number, 9 px or
    // what the font takes).
    const int top = root->GetPlot()->GetTopPadding();
    QVERIFY(top >= 9);
    // With the smallest top padding of 9 px the axis lies at y 191.
    QCOMPARE(root->GetTimeAxis()->GetStartPoint(), QPointF(root->GetPlot()->GetLeftPadding(), 200 - top));
    QCOMPARE(root->GetTimeAxis()->GetEndPoint(), QPointF(690, 200 - top));
}

void TestBookmarkScene::sizeSettersReshapeTheRoot()
{
    RootFixture fixture(1000);
    BookmarkScene& scene = fixture.scene;
    BookmarkMainGraphItem* root = scene.GetRoot();
    // The scene already has its root here, so the setters must reach an existing item as well as
    // later ones.
    scene.SetSceneWidth(900);
    scene.SetPlotHeight(150, true);
    scene.SetLayerSpacing(60, true);
    QCOMPARE(scene.GetPlotHeight(), 150);
    QCOMPARE(scene.GetLayerSpacing(), 60);
    QCOMPARE(root->boundingRect(), QRectF(0, 0, 900, 150));
    // The 50 px between root and plot stay fixed: 900 - 50 = 850. The axis again ends 10 px before
    // the edge, at 890.
    QCOMPARE(root->GetPlotRect(), QRectF(0, 0, 850, 150));
    QCOMPARE(root->GetLayerSpacing(), 60);
    QCOMPARE(root->GetCachedPicture()->size(), QSize(900, 150));
    QCOMPARE(root->GetTimeAxis()->GetEndPoint(), QPointF(890, 150 - root->GetPlot()->GetTopPadding()));
    // The picture follows: the rising line ends at the new right end.
    root->GetPlot()->GetAmplitudeLine()->SetPenWidth(2.0f);
    // The root draws its plot from a kept picture, so the thicker pen shows only after a repaint.
    // Two pixels of width make the line dark enough for the probe.
    root->RepaintCache();
    const QImage image = Render(scene, QRectF(0, 0, 900, 150));
    // x 885 is 5 px before the axis end, where the rising line is close to its maximum: the dark
    // line must be near the top and the lower part must stay light.
    QVERIFY(DarkestIn(image, 885, 5, 20) < 120);
    QVERIFY(DarkestIn(image, 885, 100, 135) > 150);
}

void TestBookmarkScene::secondDataSetReplacesTheRoot()
{
    auto data = RampData(1000);
    auto other = RampData(500);
    StudyLabelCollection labels;
    BookmarkScene scene(&labels);
    scene.SetDataSet(data.get());
    // The QPointer turns null when the object is destroyed, which tells deletion apart from mere
    // removal from the scene.
    QPointer<BookmarkMainGraphItem> first = scene.GetRoot();
    scene.SetDataSet(other.get());
    QVERIFY(first.isNull());
    // Only the new root is left, so nothing of the old one stayed behind.
    QCOMPARE(scene.items().size(), 1);
    QCOMPARE(scene.GetDataSet(), other.get());
    int from = 0;
    int to = 0;
    scene.GetRoot()->GetRange(from, to);
    QCOMPARE(to, 500);
}

void TestBookmarkScene::bandFollowsTheDragAndStaysOffTheVectorDrawing()
{
    RootFixture fixture(1000);
    BookmarkScene& scene = fixture.scene;
    BookmarkMainGraphItem* root = scene.GetRoot();
    const QImage clean = Render(scene, QRectF(0, 0, 700, 200));
    // With the flag off the plot is drawn as vectors instead of from the kept picture. The two
    // ways may differ in pixels, so each needs its own clean image.
    scene.SetRootFlag(false);
    const QImage cleanVector = Render(scene, QRectF(0, 0, 700, 200));
    scene.SetRootFlag(true);

    QGraphicsView view(&scene);
    QVERIFY(ShowTopLeft(view, 760, 300));
    // The y values differ on purpose: the band takes only x from the mouse and always spans the
    // root's full height.
    QTest::mousePress(view.viewport(), Qt::LeftButton, {}, view.mapFromScene(QPointF(140, 50)));
    QTest::mouseMove(view.viewport(), view.mapFromScene(QPointF(200, 80)));
    // The release point sets the end, not the last move: 240 - 140 = 100, where the move had
    // stopped at 200.
    QTest::mouseRelease(view.viewport(), Qt::LeftButton, {}, view.mapFromScene(QPointF(240, 120)));
    QCOMPARE(root->GetRubberBand(), QRectF(140, 0, 100, 200));
    int from = 0;
    int to = 0;
    root->GetBandRows(from, to);
    // The axis does the conversion in the expected values too, since the left padding, and with it
    // the rows, depends on the font.
    QCOMPARE(from, root->GetTimeAxis()->PixelToIndex(140));
    QCOMPARE(to, root->GetTimeAxis()->PixelToIndex(240));

    // Drawn yellow at 0.3 over the cached plot, from top to bottom.
    const QImage marked = Render(scene, QRectF(0, 0, 700, 200));
    // Row 3 lies above the plot's top padding of at least 9 px, so the background there is white.
    const QRgb inside = marked.pixel(190, 3);
    QCOMPARE(qRed(inside), 255);
    QCOMPARE(qGreen(inside), 255);
    // Yellow has no blue, so at 0.3 over white blue falls to 255 * 0.7 = 178.5. The tolerance
    // covers rounding while blending.
    QVERIFY(qAbs(qBlue(inside) - 178) <= 2);
    // x 300 is outside the band of 140 to 240 and must not have changed.
    QCOMPARE(marked.pixel(300, 3), clean.pixel(300, 3));

    // The vector drawing holds no band.
    scene.SetRootFlag(false);
    QCOMPARE(Render(scene, QRectF(0, 0, 700, 200)), cleanVector);
    scene.SetRootFlag(true);
    // The band was only left out of the vector drawing, not dropped: it is back once the flag is
    // on.
    QCOMPARE(Render(scene, QRectF(0, 0, 700, 200)), marked);
}

void TestBookmarkScene::bandEnds_data()
{
    QTest::addColumn<qreal>("pressX");
    QTest::addColumn<qreal>("releaseX");
    QTest::addColumn<QRectF>("band");
    QTest::addColumn<bool>("drawn");
    QTest::newRow("inside") << 100.0 << 300.0 << QRectF(100, 0, 200, 200) << true;
    // The release at 760 is beyond the root's 700 px, so the band is cut there: 700 - 600 = 100.
    QTest::newRow("past the right edge") << 600.0 << 760.0 << QRectF(600, 0, 100, 200) << true;
    // The negative width is kept as dragged, and such a band is not painted.
    QTest::newRow("leftwards") << 300.0 << 200.0 << QRectF(300, 0, -100, 200) << false;
}

void TestBookmarkScene::bandEnds()
{
    QFETCH(qreal, pressX);
    QFETCH(qreal, releaseX);
    QFETCH(QRectF, band);
    QFETCH(bool, drawn);
    RootFixture fixture(1000);
    BookmarkScene& scene = fixture.scene;
    const QImage clean = Render(scene, QRectF(0, 0, 700, 200));
    QGraphicsView view(&scene);
    // Wider than in the other tests, so that scene x 760 still lies inside the viewport.
    QVERIFY(ShowTopLeft(view, 900, 300));
    QTest::mousePress(view.viewport(), Qt::LeftButton, {}, view.mapFromScene(QPointF(pressX, 100)));
    QTest::mouseRelease(view.viewport(), Qt::LeftButton, {}, view.mapFromScene(QPointF(releaseX, 100)));
    QCOMPARE(scene.GetRoot()->GetRubberBand(), band);
    // Compares the whole image, so a band painted at a wrong place would count as drawn too.
    QCOMPARE(Render(scene, QRectF(0, 0, 700, 200)) != clean, drawn);
    // The rows of a leftward band come out in order, inside the data.
    int from = 0;
    // Unlike the root's range, the band's rows are checked against the last index, 999 for 1000
    // rows.
    int to = 0;
    scene.GetRoot()->GetBandRows(from, to);
    QVERIFY(0 <= from && from <= to && to <= 999);
}

void TestBookmarkScene::rootMenuEntries()
{
    RootFixture fixture(1000, true);
    BookmarkScene& scene = fixture.scene;
    // The caller owns the menu it asked for, hence the unique_ptr.
    std::unique_ptr<QMenu> menu(scene.GetRoot()->GetContextMenu());
    QCOMPARE(Texts(menu.get()),
             QStringList({"Add Stack", "Relayout Children", "Label Section", "Plot Attribute", "Statistics"}));
    QMenu* labelMenu = FindAction(menu.get(), "Label Section")->menu();
    QCOMPARE(Texts(labelMenu), QStringList({"label1", "label2"}));
    // The centre of the 10 px icon is probed, away from any border, for the label's colour.
    QCOMPARE(labelMenu->actions().at(1)->icon().pixmap(10, 10).toImage().pixelColor(5, 5), QColor(Qt::green));
    QMenu* attributeMenu = FindAction(menu.get(), "Plot Attribute")->menu();
    QCOMPARE(Texts(attributeMenu), QStringList({"rise", "fall"}));
    QCOMPARE(scene.GetRoot()->GetAttributeActions().size(), 2);
    // The check mark sits on the attribute the root shows now, which is 0 after loading.
    QVERIFY(attributeMenu->actions().at(0)->isChecked());
    QVERIFY(!attributeMenu->actions().at(1)->isChecked());
    QVERIFY(FindAction(menu.get(), "Add Stack")->isEnabled());
    QVERIFY(FindAction(menu.get(), "Relayout Children")->isEnabled());
    menu.reset();
    // The attribute actions belong to the menu, so the root must not list them once the menu is
    // gone.
    QVERIFY(scene.GetRoot()->GetAttributeActions().isEmpty());

    // A right press on the root shows its menu, not the scene's.
    QGraphicsView view(&scene);
    QVERIFY(ShowTopLeft(view, 760, 400));
    QTest::mousePress(view.viewport(), Qt::RightButton, {}, view.mapFromScene(QPointF(300, 100)));
    // The press returns while the menu is still open, so it can be found as the active popup and
    // closed by hand.
    auto* popup = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    QVERIFY(popup);
    QCOMPARE(Texts(popup).first(), QStringLiteral("Add Stack"));
    // An open popup would take the mouse and key events that follow.
    popup->close();
}

void TestBookmarkScene::labelSectionPaintsTheBand()
{
    RootFixture fixture(1000, true);
    BookmarkScene& scene = fixture.scene;
    StudyLabelInstance& red = fixture.red;
    StudyLabelInstance& green = fixture.green;
    BookmarkMainGraphItem* root = scene.GetRoot();
    QGraphicsView view(&scene);
    QVERIFY(ShowTopLeft(view, 760, 300));
    QTest::mousePress(view.viewport(), Qt::LeftButton, {}, view.mapFromScene(QPointF(240, 100)));
    QTest::mouseRelease(view.viewport(), Qt::LeftButton, {}, view.mapFromScene(QPointF(340, 100)));
    int from = 0;
    int to = 0;
    // Read before the action runs, because labelling clears the band.
    root->GetBandRows(from, to);

    std::unique_ptr<QMenu> menu(root->GetContextMenu());
    int sectionFrom = -1;
    int sectionTo = -1;
    // With a band present, its rows are the section that gets the label.
    root->GetSectionToLabel(sectionFrom, sectionTo);
    QCOMPARE(sectionFrom, from);
    QCOMPARE(sectionTo, to);
    // The first entry is label1, so the section must land in red and leave green empty.
    FindAction(menu.get(), "Label Section")->menu()->actions().at(0)->trigger();
    QCOMPARE(red.GetSectionCount(), 1);
    QCOMPARE(red.GetSection(0), qMakePair(from, to));
    QCOMPARE(green.GetSectionCount(), 0);
    // A width of zero means that no band is left.
    QCOMPARE(root->GetRubberBand().width(), 0.0);

    // The section shows in red at 0.2 over the whole height; no yellow band.
    const QImage image = Render(scene, QRectF(0, 0, 700, 200));
    // x 290 is the middle of the old band from 240 to 340, in the white strip above the plot.
    const QRgb inside = image.pixel(290, 3);
    QCOMPARE(qRed(inside), 255);
    // Red at 0.2 over white leaves green and blue at 255 * 0.8 = 204. A yellow band still lying on
    // top would pull blue further down.
    QVERIFY(qAbs(qGreen(inside) - 204) <= 2);
    QVERIFY(qAbs(qBlue(inside) - 204) <= 2);
    QCOMPARE(image.pixel(400, 3), qRgb(255, 255, 255));
}

void TestBookmarkScene::plotAttributeChangesTheRootPlot()
{
    RootFixture fixture(1000);
    BookmarkScene& scene = fixture.scene;
    BookmarkMainGraphItem* root = scene.GetRoot();
    root->GetPlot()->GetAmplitudeLine()->SetPenWidth(2.0f);
    // Without this the kept picture would still show the line in its old width.
    root->RepaintCache();
    // Rising: low on the left, high on the right (20 px into the plot).
    const int x = TimeAxis::SafeTruncate(root->GetTimeAxis()->GetStartPoint().x()) + 20;
    // 20 px into an axis of about 650 px the ramp has risen by only some 3 percent, so the line is
    // near the bottom there.
    QImage image = Render(scene, QRectF(0, 0, 700, 200));
    QVERIFY(DarkestIn(image, x, 160, 185) < 120);
    QVERIFY(DarkestIn(image, x, 10, 40) > 150);

    // Has to be built first: GetAttributeActions lists the actions of a living menu.
    std::unique_ptr<QMenu> menu(root->GetContextMenu());
    root->GetAttributeActions().at(1)->trigger();
    QCOMPARE(root->GetDataAttribute(), 1);
    QCOMPARE(root->GetPlot()->GetAttributeID(), 1);
    image = Render(scene, QRectF(0, 0, 700, 200));
    // The same probes with the outcomes exchanged, since the falling attribute starts at its
    // maximum.
    QVERIFY(DarkestIn(image, x, 10, 40) < 120);
    QVERIFY(DarkestIn(image, x, 160, 185) > 150);
    // The scene's own choice is untouched.
    QCOMPARE(scene.GetDataAttribute(), 0);
    // Done in two steps: a single reset would build the new menu first and only then delete the
    // old one, whose end also affects the root's action list.
    menu.reset();
    menu.reset(root->GetContextMenu());
    QVERIFY(FindAction(menu.get(), "Plot Attribute")->menu()->actions().at(1)->isChecked());
}

void TestBookmarkScene::widerNumbersMoveTheMarkers()
{
    // Air pressure needs more room for its numbers than a count of 0 .. 9.
    std::vector<double> count(1000);
    std::vector<double> pressure(1000);
    for (int r = 0; r < 1000; ++r) {
        count[size_t(r)] = r % 10;
        // Runs from 1013.2 to about 1014.1, a small span on large values, so the axis numbers need
        // many digits.
        pressure[size_t(r)] = 1013.2 + 0.0009 * r;
    }
    auto data = TestSupport::MakeColumnDataSet({"n", "VL_Presure"}, {count, pressure});
    StudyLabelCollection labels;
    BookmarkScene scene(&labels);
    scene.SetDataSet(data.get());
    BookmarkMainGraphItem* root = scene.GetRoot();
    BookmarkChildItem* stack = root->AddChildPlot(300, 400);
    TimeAxis* axis = root->GetTimeAxis();
    const double narrow = axis->GetStartPoint().x();
    // The marker's x is axis start plus row offset. The sum is made in float before it is widened
    // to double, so it matches the item's value exactly.
    QCOMPARE(stack->GetMarker()->x(), double(float(narrow) + axis->IndexToPixel(300)));

    std::unique_ptr<QMenu> menu(root->GetContextMenu());
    root->GetAttributeActions().at(1)->trigger();
    const double wide = axis->GetStartPoint().x();
    QVERIFY(wide > narrow);
    // Here the numbers need more than the 40 px minimum, so the padding is exactly what the axis
    // asks for.
    QCOMPARE(wide, double(root->GetPlot()->GetVerticalAxis()->RequiredPadding(QFontMetrics(scene.font()))));
    // The right end stays fixed, so the axis gets shorter and pixels per row change; the markers
    // need new widths as well as new positions.
    QCOMPARE(axis->GetEndPoint().x(), 690.0);
    // The marker stands over the same rows on the moved axis.
    QCOMPARE(stack->GetMarker()->x(), double(float(wide) + axis->IndexToPixel(300)));
    // Only the drawing moves; the rows held by the stack must not be derived anew from pixels.
    QCOMPARE(stack->GetFirstRow(), 300);
    QCOMPARE(stack->GetLastRow(), 400);
    const QImage image = Render(scene, QRectF(0, 0, 700, 200));
    // Column 0 has to be white from top to bottom, because a number wider than the padding would
    // run into it.
    for (int y = 0; y < image.height(); ++y)
        QCOMPARE(image.pixel(0, y), qRgb(255, 255, 255)); // no number cut at the edge
}

void TestBookmarkScene::sceneAttributeChangesTheRootPlot()
{
    RootFixture fixture(1000);
    BookmarkScene& scene = fixture.scene;
    // A choice made on the scene goes down to the root, its plot and the line. The other way
    // round, a choice in the root's menu leaves the scene's own value alone.
    scene.SetDataAttribute(1);
    QCOMPARE(scene.GetDataAttribute(), 1);
    QCOMPARE(scene.GetRoot()->GetDataAttribute(), 1);
    QCOMPARE(scene.GetRoot()->GetPlot()->GetAttributeID(), 1);
    QCOMPARE(scene.GetRoot()->GetPlot()->GetAmplitudeLine()->GetAttributeID(), 1);
}

void TestBookmarkScene::longLineDrawsFromTheColumnSummary()
{
    // Above the row count where the line keeps a per-column summary.
    const int rows = AmplitudeLine::kPyramidThreshold + 4096;
    RootFixture fixture(rows);
    BookmarkScene& scene = fixture.scene;
    BookmarkMainGraphItem* root = scene.GetRoot();
    // Loading the data has already built at least one summary; the count taken here is the base
    // for the check at the end.
    const quint64 builds = fixture.data->GetColumnSummaryBuilds();
    QVERIFY(builds >= 1);
    // Compares addresses: the line uses the summary kept by the data set rather than one of its
    // own.
    QCOMPARE(root->GetPlot()->GetAmplitudeLine()->GetKeptSummary(), fixture.data->GetColumnSummary(0).get());

    // Writes the scene as SVG into memory, drawn from the kept picture or as vectors, and switches
    // the flag back on afterwards.
    auto svg = [&scene](bool cached) {
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        QSvgGenerator generator;
        generator.setOutputDevice(&buffer);
        generator.setSize(QSize(700, 200));
        generator.setViewBox(QRect(0, 0, 700, 200));
        scene.SetRootFlag(cached);
        QPainter painter(&generator);
        scene.render(&painter, QRectF(0, 0, 700, 200), QRectF(0, 0, 700, 200));
        // The generator writes its document when painting ends, so the buffer must not be read
        // before this.
        painter.end();
        scene.SetRootFlag(true);
        return buffer.data();
    };
    const QByteArray vector = svg(false);
    // An embedded picture would mean that the plot was exported as pixels.
    QVERIFY(!vector.contains("<image"));
    QVERIFY(vector.contains("<path") || vector.contains("<polyline"));
    // 400 KiB over 700 columns allows about 585 bytes per column, a bound meant for a path that
    // follows the width and not the row count.
    QVERIFY2(vector.size() < 400 * 1024, QByteArray::number(vector.size()).constData());
    QVERIFY(svg(true).contains("<image"));
    // Repaints and exports reuse the one summary of the column.
    root->RepaintCache();
    QCOMPARE(fixture.data->GetColumnSummaryBuilds(), builds);
}

void TestBookmarkScene::statisticsCloseWithTheScene()
{
    auto data = RampData(1001);
    StudyLabelCollection labels;
    // Held by pointer so that the scene can be destroyed in the middle of the test.
    auto scene = std::make_unique<BookmarkScene>(&labels);
    scene->SetDataSet(data.get());
    scene->SetDataAttribute(1);
    std::unique_ptr<QMenu> menu(scene->GetRoot()->GetContextMenu());
    FindAction(menu.get(), "Statistics")->trigger();
    QCOMPARE(scene->GetRoot()->GetOpenStatistics().size(), 1);
    // Watches the dialog without owning it.
    QPointer<NodeStatsWidget> dialog = scene->GetRoot()->GetOpenStatistics().first();
    QVERIFY(dialog->isVisible());
    // Without a QObject parent nothing deletes the dialog by itself, so the scene's end has to
    // take care of it.
    QVERIFY(!dialog->parent());
    // The whole falling column: 1 down to 0, mean one half.
    QCOMPARE(dialog->GetMaximumField()->text().toDouble(), 1.0);
    QCOMPARE(dialog->GetMinimumField()->text().toDouble(), 0.0);
    QCOMPARE(dialog->GetMeanField()->text().toDouble(), 0.5);
    // The menu goes before the scene, as its actions work on the root.
    menu.reset();
    scene.reset();
    QVERIFY(dialog.isNull());
}

void TestBookmarkScene::rightClickOffersAddTextOnEmptySpaceOnly()
{
    RootFixture fixture(1000);
    BookmarkScene& scene = fixture.scene;
    // The point lies on the root, which has its own menu, so the scene offers none. y 260 in the
    // next call is below the root's 200 px.
    QVERIFY(!scene.GetContextMenu(QPointF(300, 100)));
    std::unique_ptr<QMenu> menu(scene.GetContextMenu(QPointF(300, 260)));
    QVERIFY(menu);
    QCOMPARE(Texts(menu.get()), QStringList({"Add Text"}));

    QGraphicsView view(&scene);
    // A fixed scene rectangle keeps the view from moving when an item is added.
    view.setSceneRect(0, 0, 760, 400);
    QVERIFY(ShowTopLeft(view, 800, 450));
    QTest::mousePress(view.viewport(), Qt::RightButton, {}, view.mapFromScene(QPointF(120, 300)));
    // The scene remembers the press, and the note chosen from the menu is placed at that point.
    QCOMPARE(scene.GetPressPosition(), QPointF(120, 300));
    auto* popup = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    QVERIFY(popup);
    QCOMPARE(Texts(popup), QStringList({"Add Text"}));
    popup->actions().first()->trigger();
    popup->close();

    const QList<DiagramTextItem*> notes = Notes(scene);
    QCOMPARE(notes.size(), 1);
    DiagramTextItem* note = notes.first();
    QCOMPARE(note->pos(), QPointF(120, 300));
    QCOMPARE(note->toPlainText(), QStringLiteral("Double click to edit..."));
    QCOMPARE(note->zValue(), 1000.0);
    QCOMPARE(int(note->textInteractionFlags()), 19);
    // A note added from the scene's menu stands on its own and is not tied to a stack.
    QVERIFY(!note->parentItem());
    QVERIFY(note->flags() & QGraphicsItem::ItemIsMovable);
    QVERIFY(note->flags() & QGraphicsItem::ItemIsSelectable);
    QVERIFY(note->flags() & QGraphicsItem::ItemIsFocusable);
    // The number by which Notes() tells notes from other items.
    QCOMPARE(note->type(), int(QGraphicsItem::UserType) + 3);

    // While the scene ignores the mouse, no menu and no new press position.
    scene.SetMode(1);
    // Sent to another spot, so a remembered position would differ from the earlier (120, 300).
    QTest::mousePress(view.viewport(), Qt::RightButton, {}, view.mapFromScene(QPointF(400, 350)));
    QVERIFY(!QApplication::activePopupWidget());
    QCOMPARE(scene.GetPressPosition(), QPointF(120, 300));
}

void TestBookmarkScene::noteEditsUntilItLosesTheFocus()
{
    StudyLabelCollection labels;
    BookmarkScene scene(&labels);
    // Works without a data set: the scene has no root here, so the note is its only item.
    scene.addTextItem();
    DiagramTextItem* note = Notes(scene).first();
    note->setPos(50, 50);
    QGraphicsView view(&scene);
    view.setSceneRect(0, 0, 400, 300);
    QVERIFY(ShowTopLeft(view, 450, 350));
    // An item gets key events only while its view's window is active.
    view.activateWindow();
    QSignalSpy lost(note, &DiagramTextItem::lostFocus);

    // Taken once and used again for the double-click at the end. The text grows in between, but
    // this point stays inside it.
    const QPoint inside = view.mapFromScene(note->mapToScene(note->boundingRect().center()));
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, inside);
    QVERIFY(note->hasFocus());
    // The click put the cursor somewhere in the text, so Ctrl+End moves it to the end before
    // typing.
    QTest::keyClick(view.viewport(), Qt::Key_End, Qt::ControlModifier);
    QTest::keyClicks(view.viewport(), QStringLiteral(" now"));
    QCOMPARE(note->toPlainText(), QStringLiteral("Double click to edit... now"));
    QCOMPARE(int(note->textInteractionFlags()), int(Qt::TextEditorInteraction));

    // A click on empty space ends the edit; typing no longer reaches it.
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, view.mapFromScene(QPointF(350, 250)));
    // Exactly one signal for the one click outside; it carries the note that lost the focus.
    QCOMPARE(lost.count(), 1);
    QCOMPARE(lost.first().first().value<DiagramTextItem*>(), note);
    QCOMPARE(int(note->textInteractionFlags()), int(Qt::NoTextInteraction));
    QTest::keyClicks(view.viewport(), QStringLiteral("x"));
    QCOMPARE(note->toPlainText(), QStringLiteral("Double click to edit... now"));

    // A double-click makes it editable again.
    QTest::mouseDClick(view.viewport(), Qt::LeftButton, {}, inside);
    QCOMPARE(int(note->textInteractionFlags()), int(Qt::TextEditorInteraction));
}

void TestBookmarkScene::newNoteTakesTypingAtOnce_data()
{
    QTest::addColumn<bool>("onStack");
    QTest::newRow("on empty space") << false;
    QTest::newRow("below a stack") << true;
}

void TestBookmarkScene::newNoteTakesTypingAtOnce()
{
    QFETCH(bool, onStack);
    RootFixture fixture(1000);
    BookmarkScene& scene = fixture.scene;
    QGraphicsView view(&scene);
    view.setSceneRect(0, 0, 760, 700);
    QVERIFY(ShowTopLeft(view, 800, 750));
    // The keys below are sent to the viewport and reach the note only through the focus, which
    // needs an active window.
    QApplication::setActiveWindow(&view);
    QVERIFY(QTest::qWaitForWindowActive(&view));
    // There are two ways to a new note, the stack's menu and the scene's. In both the menu is gone
    // again before the typing starts.
    if (onStack) {
        BookmarkChildItem* stack = scene.GetRoot()->AddChildPlot(100, 300);
        std::unique_ptr<QMenu> menu(stack->GetContextMenu());
        FindAction(menu.get(), "Add Text")->trigger();
    } else {
        std::unique_ptr<QMenu> menu(scene.GetContextMenu(QPointF(300, 600)));
        QVERIFY(menu);
        FindAction(menu.get(), "Add Text")->trigger();
    }
    const QList<DiagramTextItem*> notes = Notes(scene);
    // With a single note in the scene, the text checked below can only be the new one's.
    QCOMPARE(notes.size(), 1);
    // No double-click: the first key replaces the placeholder.
    QTest::keyClicks(view.viewport(), QStringLiteral("Nest site"));
    QCOMPARE(notes.first()->toPlainText(), QStringLiteral("Nest site"));
}

void TestBookmarkScene::noteFont_data()
{
    QTest::addColumn<bool>("accept");
    QTest::newRow("accepted") << true;
    QTest::newRow("cancelled") << false;
}

void TestBookmarkScene::noteFont()
{
    QFETCH(bool, accept);
    StudyLabelCollection labels;
    BookmarkScene scene(&labels);
    scene.addTextItem();
    DiagramTextItem* note = Notes(scene).first();
    const QFont before = note->font();
    QFont chosen = before;
    // A font set in pixels reports a point size of -1, so a fixed size steps in. Either way the
    // chosen size differs from the note's.
    chosen.setPointSize(before.pointSize() > 0 ? before.pointSize() + 7 : 19);
    QFont offered;
    // Queued in place of a user. The action's dialog is passed to it, and its return value is
    // taken as the dialog's result; what it captures by reference is still alive, since the action
    // is triggered in this function.
    ModalSeam::PushDialogHandler([&](QDialog* dialog) {
        auto* fonts = qobject_cast<QFontDialog*>(dialog);
        if (!fonts)
            return int(QDialog::Rejected);
        // Read before another font is set, to see what the dialog was opened with.
        offered = fonts->currentFont();
        fonts->setCurrentFont(chosen);
        return int(accept ? QDialog::Accepted : QDialog::Rejected);
    });
    std::unique_ptr<QMenu> menu(note->GetContextMenu());
    QCOMPARE(Texts(menu.get()), QStringList({"Remove Text", "Edit Font.."}));
    FindAction(menu.get(), "Edit Font..")->trigger();
    // Nothing left in the queue means that the dialog was really asked for; without this a
    // cancelled case would pass even if no dialog came up.
    QCOMPARE(ModalSeam::PendingAnswers(), 0);
    QCOMPARE(offered.pointSize(), before.pointSize());
    // The handler picks another font before it cancels, so the note must follow the dialog's
    // result and not its current choice.
    if (!accept)
        QCOMPARE(note->font(), before);
    QCOMPARE(note->font().pointSize(), accept ? chosen.pointSize() : before.pointSize());
}

void TestBookmarkScene::removedNoteLeavesSceneAndStack()
{
    StudyLabelCollection labels;
    BookmarkScene scene(&labels);
    // A stand-in for a stack that a note hangs below.
    auto* stack = new QGraphicsRectItem(0, 0, 300, 200);
    scene.addItem(stack);
    // As a child of the stack the note joins the scene with it, and its position counts from the
    // stack's corner.
    auto* attached = new DiagramTextItem(stack);
    attached->setPos(0, 210);
    scene.addTextItem();
    DiagramTextItem* free = nullptr;
    // Notes come in stacking order, so the free one is found by exclusion rather than by index.
    for (DiagramTextItem* note : Notes(scene))
        if (note != attached)
            free = note;
    QVERIFY(free);
    QCOMPARE(Notes(scene).size(), 2);

    stack->setPos(40, 0);
    // (0, 210) on the stack plus the stack's move to (40, 0).
    QCOMPARE(attached->scenePos(), QPointF(40, 210));

    QPointer<DiagramTextItem> watched = attached;
    std::unique_ptr<QMenu> menu(attached->GetContextMenu());
    FindAction(menu.get(), "Remove Text")->trigger();
    QVERIFY(!attached->scene() || !watched);
    QVERIFY(stack->childItems().isEmpty());
    // The note without a parent is not touched when the other one is removed.
    QCOMPARE(Notes(scene), QList<DiagramTextItem*>({free}));
    // Deferred deletion waits for the event loop, which does not run here, so the pending events
    // are sent by hand.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(watched.isNull());

    QPointer<DiagramTextItem> watchedFree = free;
    // The slot is called directly this time, on a note that has no parent item to be taken from.
    free->removeText();
    QVERIFY(Notes(scene).isEmpty());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(watchedFree.isNull());
    // Removing a note leaves the stack it hung on in the scene.
    QCOMPARE(scene.items(), QList<QGraphicsItem*>({stack}));
}

void TestBookmarkScene::noteSignals()
{
    StudyLabelCollection labels;
    BookmarkScene scene(&labels);
    scene.addTextItem();
    DiagramTextItem* note = Notes(scene).first();
    QSignalSpy selected(note, &DiagramTextItem::selectedChange);
    note->setSelected(true);
    QVERIFY(note->isSelected());
    note->setSelected(false);
    // One signal for selecting and one for deselecting.
    QCOMPARE(selected.count(), 2);
    // The cast gives both sides the same type, and it may change the address, because a text item
    // inherits from QObject as well as from QGraphicsItem.
    QCOMPARE(selected.first().first().value<QGraphicsItem*>(), static_cast<QGraphicsItem*>(note));
}

KELVORA_TEST_MAIN(TestBookmarkScene)
#include "tst_bookmarkscene.moc"
