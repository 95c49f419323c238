/*
 * Drives a scene of motif tiles through real mouse and key events and checks how the ranges of the
 * motifs, the tile layout and the scene's list of tiles change. SceneFixture builds a data set, a
 * scene and a shown view; its Tile method adds a motif with its tile, and Press, Move and Release
 * turn tile coordinates into events on the viewport. Questions that the scene would put to the
 * user go through ModalSeam, so a test queues the answer before the action that asks and looks at
 * the recorded question afterwards. The fixture keeps the motifs alive, while tiles refer to them
 * by pointer.
 */
#include "Common/Widgets/errorreporter.h"
#include "Common/Widgets/modalseam.h"
#include "DataHandler/dataset.h"
#include "Motifs/Utilities/MotifScene/arrowgraphicsitem.h"
#include "Motifs/Utilities/MotifScene/motifgraphicsitem.h"
#include "Motifs/motifinstance.h"
#include "Motifs/Utilities/MotifScene/motifscene.h"
#include "Motifs/Utilities/MotifScene/resizehandle.h"
#include "Visualizers/TimeIntensityGraph/TemplateMatcher/Old/oldamplitudeline.h"
#include "Visualizers/TimeIntensityGraph/TemplateMatcher/Old/oldmultiplelineplot.h"
#include "Visualizers/TimeIntensityGraph/timeaxis.h"
#include "Visualizers/TimeIntensityGraph/verticalaxis.h"
#include "testmain.h"
#include "testsupport.h"

#include <QGraphicsProxyWidget>
#include <QGraphicsView>
#include <QPainter>
#include <QPushButton>
#include <QtTest>
#include <memory>

namespace {

using Ranges = QList<QPair<int, int>>;

// Row r holds the value r % 100: every line rises from its start.
std::unique_ptr<DataSet> Ramp(int rows = 1000)
{
    // One column with a sawtooth of period 100, so the value of a line at any row can be worked
    // out from its row number.
    std::vector<double> x(static_cast<std::size_t>(rows));
    for (int r = 0; r < rows; ++r)
        x[r] = r % 100;
    return TestSupport::MakeColumnDataSet({QStringLiteral("Acc X")}, {x});
}

// The stage for each test. Members are built in the order they are declared, so the data must come
// before the scene that takes its pointer, and the scene before the view.
struct SceneFixture
{
    std::unique_ptr<DataSet> data = Ramp();
    MotifScene scene{nullptr, data.get()};
    QGraphicsView view{&scene};
    std::vector<std::unique_ptr<MotifInstance>> motifs;

    SceneFixture()
    {
        // Answers and recorded questions are kept in static state that outlives a test. Without
        // clearing, an unused answer from one test would be given to the next.
        ModalSeam::SetTestMode(true);
        ModalSeam::ClearAnswers();
        ModalSeam::ClearAsked();
        // The view is larger than the scene rectangle, so the whole rectangle shows without
        // scrolling. The margin of 100 on the left and top leaves room for drags that go outside a
        // tile at the origin.
        view.resize(1400, 1000);
        view.setSceneRect(-100, -100, 1200, 900);
        view.show();
    }
    // Adds a tile for a new motif and returns it. The motif belongs to the fixture and must be set
    // before the tile joins the scene; the position is given last. Since a new tile is selected
    // when added, tests that need a certain selection clear it first.
    MotifGraphicsItem* Tile(const Ranges& ranges, int length = 100, QPointF at = QPointF())
    {
        motifs.emplace_back(new MotifInstance());
        motifs.back()->SetInstances(ranges);
        motifs.back()->SetLength(length);
        auto* tile = new MotifGraphicsItem(&scene, data.get());
        tile->SetMotif(motifs.back().get());
        scene.AddMotif(tile);
        tile->setPos(at);
        return tile;
    }
    // Goes from tile to scene to viewport coordinates. The result is in whole pixels, so a local
    // position is met to within about a pixel.
    QPoint ViewPoint(QGraphicsItem* item, QPointF local) const { return view.mapFromScene(item->mapToScene(local)); }
    void Press(QGraphicsItem* item, QPointF local, Qt::MouseButton button = Qt::LeftButton)
    {
        // The pointer comes to the spot first, as a hand on a mouse does
        // (the tile asks the cursor whether a handle is under it).
        QCursor::setPos(view.viewport()->mapToGlobal(ViewPoint(item, local)));
        QMouseEvent hover(QEvent::MouseMove, ViewPoint(item, local), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        // Delivered at once and with no button held, so items under the pointer take it as
        // hovering before the press comes.
        QCoreApplication::sendEvent(view.viewport(), &hover);
        QTest::mousePress(view.viewport(), button, Qt::NoModifier, ViewPoint(item, local));
    }
    // The held button goes into the buttons argument and the changed button is none, which is how
    // Qt marks a move during a drag.
    void Move(QGraphicsItem* item, QPointF local, Qt::MouseButton button = Qt::LeftButton)
    {
        QMouseEvent move(QEvent::MouseMove, ViewPoint(item, local), Qt::NoButton, button, Qt::NoModifier);
        QCoreApplication::sendEvent(view.viewport(), &move);
    }
    void Release(QGraphicsItem* item, QPointF local, Qt::MouseButton button = Qt::LeftButton)
    {
        QTest::mouseRelease(view.viewport(), button, Qt::NoModifier, ViewPoint(item, local));
    }
    // x in tile coordinates of row offset `index` of the first line.
    static double XOf(MotifGraphicsItem* tile, int index)
    {
        TimeAxis* axis = tile->GetPlot()->GetLine(0)->GetTimeAxis();
        return axis->GetStartPoint().x() + axis->IndexToPixel(index) + 0.5;
    }
};

} // namespace

class TestMotifScene : public QObject
{
    Q_OBJECT
private slots:
    void tileLayoutAndCache();
    void arrowsMoveEveryOccurrenceWithinTheData();
    void handleResizesTheTile();
    void timeSplit_data();
    void timeSplit();
    void lineSelectionSplit();
    void leftPressInSplitModeOnlyEndsTheMode();
    void dropMergesAfterYes();
    void splittingOptionChoosesTheMode();
    void concatenation_data();
    void concatenation();
    void concatenationNeedsTwoTiles();
    void deleteKeyRemovesSelectedTiles();
    void moreSearchesAndRedrawsTheTile();
};

void TestMotifScene::tileLayoutAndCache()
{
    SceneFixture f;
    MotifGraphicsItem* tile = f.Tile({{10, 110}, {500, 620}});
    QCOMPARE(tile->type(), QGraphicsItem::UserType + 1);
    QCOMPARE(tile->boundingRect(), QRectF(0, 0, 350, 250));
    // The plot starts 15 down and ends at 220, which leaves a strip of 30 for the buttons; they
    // sit 3 below its top, at 223.
    QCOMPARE(tile->GetPlotRect(), QRectF(0, 15, 350, 205));
    // Adding a tile to the scene selects it, with no click needed.
    QVERIFY(tile->isSelected());
    QCOMPARE(tile->GetPlot()->GetNumberOfLines(), 2);
    // Buttons right-aligned in the strip, 10 pixels apart.
    const QList<QPushButton*> buttons = tile->GetButtons();
    QCOMPARE(buttons.size(), 4);
    QCOMPARE(buttons.at(0)->text(), QStringLiteral("Delete"));
    const QPointF deletePos = buttons.at(0)->graphicsProxyWidget()->pos();
    // Worked out from the actual button width, which depends on font and style; the right edge of
    // the button is 10 pixels from the tile's edge.
    QCOMPARE(deletePos.x(), double(int(350 - buttons.at(0)->width() - 10)));
    QCOMPARE(deletePos.y(), 223.0);
    QCOMPARE(buttons.at(1)->graphicsProxyWidget()->pos().x(), deletePos.x() - buttons.at(1)->width() - 10);

    // Painting copies the cached picture; only Render draws it again.
    QImage image(400, 300, QImage::Format_ARGB32);
    QPainter painter(&image);
    tile->paint(&painter, nullptr, nullptr);
    // Read after one paint, so a first drawing done on demand is not counted against the loop that
    // follows.
    const int renders = tile->GetRenderCount();
    for (int i = 0; i < 5; ++i)
        tile->paint(&painter, nullptr, nullptr);
    QCOMPARE(tile->GetRenderCount(), renders);
    tile->Render();
    QCOMPARE(tile->GetRenderCount(), renders + 1);
    QCOMPARE(tile->GetPicture()->size(), QSize(350, 250));

    // A motif of thousands of occurrences still paints from one picture.
    Ranges many;
    // Starts run from 0 to 899 and repeat, and the last end is 949, so all 3000 occurrences lie
    // within the 1000 rows.
    for (int i = 0; i < 3000; ++i)
        many.append({i % 900, i % 900 + 50});
    MotifGraphicsItem* big = f.Tile(many);
    big->Render();
    const int bigRenders = big->GetRenderCount();
    // Paints through the view as well as directly, since neither way may trigger a new drawing.
    f.view.viewport()->repaint();
    tile->paint(&painter, nullptr, nullptr);
    big->paint(&painter, nullptr, nullptr);
    QCOMPARE(big->GetRenderCount(), bigRenders);
}

void TestMotifScene::arrowsMoveEveryOccurrenceWithinTheData()
{
    SceneFixture f;
    MotifGraphicsItem* tile = f.Tile({{20, 120}, {500, 600}, {900, 990}});
    ArrowGraphicsItem* left = tile->GetArrow(0);
    ArrowGraphicsItem* right = tile->GetArrow(1);
    // The arrows sit on the left and right edges at half the height, 250 / 2 = 125.
    QCOMPARE(left->pos(), QPointF(0, 125));
    QCOMPARE(right->pos(), QPointF(350, 125));

    // Left arrow 10 pixels to the left: every start 30 rows earlier, never below 0.
    f.Press(tile, QPointF(0, 125));
    f.Move(tile, QPointF(-10, 125));

    f.Release(tile, QPointF(-10, 125));
    // Ten pixels stand for 30 rows at this tile width. 20 - 30 is held at 0, while 500 and 900
    // become 470 and 870; the ends do not move.
    QCOMPARE(tile->GetMotif()->GetInstances(), (Ranges{{0, 120}, {470, 600}, {870, 990}}));
    // The drag moves the data, not the layout: on release the arrow is back on the edge, and it is
    // hidden.
    QCOMPARE(left->pos(), QPointF(0, 125));
    QVERIFY(!left->isVisible());

    // Right arrow dragged right: ends later, never past the last row.
    f.scene.clearSelection();
    // Selecting the tile again brings the arrows back, which the next press needs.
    tile->setSelected(true);
    QVERIFY(right->isVisible());
    f.Press(tile, QPointF(350, 125));
    f.Move(tile, QPointF(355, 125));
    f.Release(tile, QPointF(355, 125));
    // Five pixels are 15 rows: 120 becomes 135, 600 becomes 615, and 990 + 15 is held at 999, the
    // last of the 1000 rows.
    QCOMPARE(tile->GetMotif()->GetInstances(), (Ranges{{0, 135}, {470, 615}, {870, 999}}));
    QCOMPARE(right->pos(), QPointF(350, 125));

    // Dragged far inwards, a start never passes its end.
    tile->MoveStarts(-200);
    for (const auto& range : tile->GetMotif()->GetInstances())
        QVERIFY(range.first <= range.second && range.second <= 999 && range.first >= 0);
    // The same rule from the other side: an end moved far inwards must stop at its start.
    tile->MoveEnds(400);
    for (const auto& range : tile->GetMotif()->GetInstances())
        QVERIFY(range.first <= range.second && range.second >= 0);
}

void TestMotifScene::handleResizesTheTile()
{
    SceneFixture f;
    MotifGraphicsItem* tile = f.Tile({{20, 120}});
    ResizeHandle* handle = tile->GetResizeHandle();
    QVERIFY(handle->isVisible());
    // The handle lies on the bottom right corner. The new size is the pointer's position in tile
    // coordinates, so a release at (500, 400) gives a tile of that size.
    f.Press(tile, QPointF(350, 250));
    f.Move(tile, QPointF(500, 400));
    f.Release(tile, QPointF(500, 400));
    QCOMPARE(tile->boundingRect(), QRectF(0, 0, 500, 400));
    // The strips keep their heights, 15 above and 30 below, and the plot takes the rest: 400 - 45
    // = 355.
    QCOMPARE(tile->GetPlotRect(), QRectF(0, 15, 500, 355));
    QCOMPARE(handle->pos(), QPointF(500, 400));
    QVERIFY(!handle->isVisible());
    QCOMPARE(tile->GetArrow(1)->pos(), QPointF(500, 200));
    QPushButton* remove = tile->GetButton(QStringLiteral("Delete"));
    QCOMPARE(remove->graphicsProxyWidget()->pos().x(), double(int(500 - remove->width() - 10)));
    // The cached picture has to be drawn anew at the new size, otherwise painting would copy one
    // of the old size.
    QCOMPARE(tile->GetPicture()->size(), QSize(500, 400));
}

void TestMotifScene::timeSplit_data()
{
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::addColumn<Ranges>("kept");
    QTest::addColumn<QList<Ranges>>("made");
    // Each line is 100 rows; offsets are the same fraction of every line.
    QTest::newRow("band") << 30 << 60 << Ranges{{100, 129}, {400, 429}}
                          << QList<Ranges>{{{130, 160}, {430, 460}}, {{161, 200}, {461, 500}}};
    // Offsets one row apart count as a single cut: the tile keeps up to row 130, and one piece
    // starts at 131. A wider band, 30 to 60, gives two pieces, 130 to 160 and 161 to 200, and the
    // tile ends at 129.
    QTest::newRow("single cut, narrow band")
        << 30 << 31 << Ranges{{100, 130}, {400, 430}} << QList<Ranges>{{{131, 200}, {431, 500}}};
    // With the release left of the press there is one cut, at the press: offset 60 leaves (100,
    // 160) in the tile, and the rest starts at 161.
    QTest::newRow("drawn leftwards") << 60 << 30 << Ranges{{100, 160}, {400, 460}}
                                     << QList<Ranges>{{{161, 200}, {461, 500}}};
}

void TestMotifScene::timeSplit()
{
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(Ranges, kept);
    QFETCH(QList<Ranges>, made);
    SceneFixture f;
    MotifGraphicsItem* tile = f.Tile({{100, 200}, {400, 500}});
    // The button switches to mode 2, which cuts by time; mode 1 picks lines by a rectangle. In
    // both, the right button draws the selection.
    tile->GetButton(QStringLiteral("Split Time"))->click();
    QCOMPARE(tile->GetSplitMode(), 2);
    const double x1 = SceneFixture::XOf(tile, from);
    const double x2 = SceneFixture::XOf(tile, to);
    f.Press(tile, QPointF(x1, 100), Qt::RightButton);
    f.Move(tile, QPointF(x2, 120), Qt::RightButton);
    f.Release(tile, QPointF(x2, 120), Qt::RightButton);
    QCOMPARE(tile->GetSplitMode(), 0);
    // The rectangle must be emptied on release, so that no old selection is left for the next
    // split.
    QCOMPARE(tile->GetDragRect().width(), 0.0);
    QCOMPARE(tile->GetMotif()->GetInstances(), kept);
    // The original tile stays first in the list with its shortened ranges, and the pieces follow
    // in time order.
    QCOMPARE(f.scene.GetMotifs().size(), 1 + made.size());
    for (int i = 0; i < made.size(); ++i) {
        MotifInstance* piece = f.scene.GetMotifs().at(1 + i)->GetMotif();
        QCOMPARE(piece->GetInstances(), made.at(i));
        QVERIFY(piece->GetLength() > 0);
    }
}

// The lines start at rows 0, 300 and 560, so with the sawtooth they run over the values 0 to 99, 0
// to 40 and 60 to 99. A rectangle near the top right corner therefore catches the first and the
// third but not the second.
void TestMotifScene::lineSelectionSplit()
{
    SceneFixture f;
    // Line values: 0..99 over (0, 99); 50..99 then 0.. over (250, 349) etc.
    MotifGraphicsItem* tile = f.Tile({{0, 99}, {300, 340}, {560, 599}});
    tile->SetSplitMode(1);
    // A band around value 95 near the end of the rows: only lines that reach
    // 95 there are taken... every line here ends at a value of 99 or 40.
    TimeAxis* axis = tile->GetPlot()->GetLine(0)->GetTimeAxis();
    const double xEnd = axis->GetStartPoint().x() + axis->IndexToPixel(axis->GetLastIndex());
    // The rectangle covers about the last tenth of the axis, where the two high lines are close to
    // 99.
    const double xStart = axis->GetStartPoint().x() + axis->IndexToPixel(axis->GetLastIndex() * 9 / 10);
    // y for value 99 and 90 in tile coordinates (the plot starts 15 down, 10 more).
    auto yOf = [&](double value) {
        // Finds the pixel by trying each y from the top. Values fall as y grows, so the first y
        // whose value is not above the wanted one is taken; 250, the tile's height, is returned if
        // there is none.
        const float top = float(tile->GetPlotRect().top());
        for (int y = 0; y < 250; ++y)
            if (tile->GetPlot()->GetVerticalAxis()->PixelToValue(float(y) - top - 10.0f) <= value)
                return double(y);
        return 250.0;
    };
    // Queued before the drag, because the question comes up while the events are being handled.
    ModalSeam::PushAnswer(int(QMessageBox::Yes));
    f.Press(tile, QPointF(xStart, yOf(100)), Qt::RightButton);
    // Ends 3 pixels past the last row, so that rounding to whole pixels cannot leave it out.
    f.Move(tile, QPointF(xEnd + 3, yOf(88)), Qt::RightButton);
    f.Release(tile, QPointF(xEnd + 3, yOf(88)), Qt::RightButton);
    QCOMPARE(ModalSeam::AskedQuestions().size(), 1);
    QCOMPARE(ModalSeam::AskedQuestions().first().text, QStringLiteral("Are you sure you want to split 2 motifs?"));
    QCOMPARE(tile->GetMotif()->GetInstances(), (Ranges{{300, 340}}));
    QCOMPARE(f.scene.GetMotifs().size(), 2);
    // The picked lines move to one new motif, the later line first, and the tile keeps what was
    // not picked.
    QCOMPARE(f.scene.GetMotifs().last()->GetMotif()->GetInstances(), (Ranges{{560, 599}, {0, 99}}));
    QCOMPARE(tile->GetSplitMode(), 0);
}

void TestMotifScene::leftPressInSplitModeOnlyEndsTheMode()
{
    SceneFixture f;
    MotifGraphicsItem* tile = f.Tile({{100, 200}});
    tile->SetSplitMode(2);
    f.Press(tile, QPointF(100, 100));
    // A left press starts no selection, so the move that follows has no rectangle to stretch and
    // nothing is cut.
    QCOMPARE(tile->GetDragRect(), QRectF(0, 0, 0, 0));
    f.Move(tile, QPointF(300, 100));
    f.Release(tile, QPointF(300, 100));
    QCOMPARE(tile->GetSplitMode(), 0);
    QCOMPARE(tile->GetMotif()->GetInstances(), (Ranges{{100, 200}}));
    QCOMPARE(f.scene.GetMotifs().size(), 1);
}

void TestMotifScene::dropMergesAfterYes()
{
    SceneFixture f;
    MotifGraphicsItem* a = f.Tile({{0, 50}}, 50, QPointF(0, 0));
    MotifGraphicsItem* b = f.Tile({{100, 150}}, 50, QPointF(600, 0));
    // Tiles are 350 wide: c covers 100 to 450 and so lies over a, which ends at 350, but stays
    // clear of b, which starts at 600.
    MotifGraphicsItem* c = f.Tile({{300, 350}, {400, 450}}, 50, QPointF(100, 0));
    // c lies over a; dropping c there asks once per tile under it.
    f.scene.clearSelection();
    ModalSeam::PushAnswer(int(QMessageBox::Yes));
    // The spot is in the strip above the plot, clear of arrows, handle and buttons. Press and
    // release without a move already count as a drop.
    f.Press(c, QPointF(20, 5));
    f.Release(c, QPointF(20, 5));
    QCOMPARE(ModalSeam::AskedQuestions().size(), 1);
    QCOMPARE(ModalSeam::AskedQuestions().first().title, QStringLiteral("Merge Motifs"));
    // The occurrences of a are appended behind those of c, so the tile dropped is the one that
    // survives.
    QCOMPARE(c->GetMotif()->GetInstances(), (Ranges{{300, 350}, {400, 450}, {0, 50}}));
    QCOMPARE(c->GetPlot()->GetNumberOfLines(), 3);
    QCOMPARE(f.scene.GetMotifs(), (QList<MotifGraphicsItem*>{b, c}));
    // The merged tile has left the scene but still exists, as the calls on it here and below show.
    QVERIFY(!a->scene());
    // The merged motif's own list stays.
    QCOMPARE(a->GetMotif()->GetInstances(), (Ranges{{0, 50}}));

    // No keeps both.
    b->setPos(150, 0);
    ModalSeam::PushAnswer(int(QMessageBox::No));
    f.Press(c, QPointF(20, 5));
    f.Release(c, QPointF(20, 5));
    QCOMPARE(f.scene.GetMotifs().size(), 2);
}

void TestMotifScene::splittingOptionChoosesTheMode()
{
    SceneFixture f;
    MotifGraphicsItem* tile = f.Tile({{100, 200}});
    // Of the three answers, just "Manual" turns on mode 1; another method or a cancelled dialog
    // leaves the mode at 0.
    ModalSeam::PushAnswer(QStringLiteral("K-Means"));
    tile->GetButton(QStringLiteral("Split Motif"))->click();
    QCOMPARE(tile->GetSplitMode(), 0);
    ModalSeam::PushCancel();
    tile->GetButton(QStringLiteral("Split Motif"))->click();
    QCOMPARE(tile->GetSplitMode(), 0);
    ModalSeam::PushAnswer(QStringLiteral("Manual"));
    tile->GetButton(QStringLiteral("Split Motif"))->click();
    QCOMPARE(tile->GetSplitMode(), 1);
    QCOMPARE(ModalSeam::AskedQuestions().last().title, QStringLiteral("Splitting Option"));
}

void TestMotifScene::concatenation_data()
{
    QTest::addColumn<Ranges>("first");
    QTest::addColumn<Ranges>("second");
    QTest::addColumn<QVariant>("answer");
    QTest::addColumn<Ranges>("joined");
    QTest::addColumn<Ranges>("firstLeft");
    QTest::addColumn<Ranges>("secondLeft");
    // Two occurrences join when their starts or their ends are near enough, and the result spans
    // both. (0, 50) and (0, 80) share a start, (200, 260) and (190, 260) share an end; (500, 540)
    // and (505, 545) differ by 5 at both and stay.
    QTest::newRow("distance 0 joins equal starts or ends")
        << Ranges{{0, 50}, {200, 260}, {500, 540}} << Ranges{{0, 80}, {190, 260}, {505, 545}} << QVariant(0)
        << Ranges{{0, 80}, {190, 260}} << Ranges{{500, 540}} << Ranges{{505, 545}};
    // Both candidates are 10 rows away, which the limit of 10 still allows. The one listed first
    // wins, and the joined range runs from 90 to 150.
    QTest::newRow("nearest, the earlier of equals")
        << Ranges{{100, 150}} << Ranges{{90, 140}, {110, 160}} << QVariant(10) << Ranges{{90, 150}} << Ranges{}
        << Ranges{{110, 160}};
    // An occurrence of the second motif is used once. (5, 12) goes to (0, 10), so (100, 110) finds
    // no partner although its start is just 95 rows away.
    QTest::newRow("second runs out") << Ranges{{0, 10}, {100, 110}, {200, 210}} << Ranges{{5, 12}} << QVariant(100)
                                     << Ranges{{0, 12}} << Ranges{{100, 110}, {200, 210}} << Ranges{};
    QTest::newRow("second empty") << Ranges{{0, 10}} << Ranges{} << QVariant(100) << Ranges{} << Ranges{{0, 10}}
                                  << Ranges{};
    // An invalid QVariant stands for a cancelled dialog, and the test then queues a cancel instead
    // of an answer.
    QTest::newRow("cancel joins nothing")
        << Ranges{{0, 10}} << Ranges{{0, 10}} << QVariant() << Ranges{} << Ranges{{0, 10}} << Ranges{{0, 10}};
}

void TestMotifScene::concatenation()
{
    QFETCH(Ranges, first);
    QFETCH(Ranges, second);
    QFETCH(QVariant, answer);
    QFETCH(Ranges, joined);
    QFETCH(Ranges, firstLeft);
    QFETCH(Ranges, secondLeft);
    SceneFixture f;
    MotifGraphicsItem* a = f.Tile(first);
    MotifGraphicsItem* b = f.Tile(second);
    a->setSelected(true);
    b->setSelected(true);
    if (answer.isValid())
        ModalSeam::PushAnswer(answer);
    else
        ModalSeam::PushCancel();
    f.scene.ConcatinateMotifs();
    QCOMPARE(ModalSeam::AskedQuestions().first().title, QStringLiteral("Number Itterations"));
    QCOMPARE(a->GetMotif()->GetInstances(), firstLeft);
    QCOMPARE(b->GetMotif()->GetInstances(), secondLeft);
    if (!answer.isValid()) {
        QCOMPARE(f.scene.GetMotifs().size(), 2);
        return;
    }
    // Once the question is answered, a new tile is added even if nothing was joined, as in the
    // "second empty" row, where its motif has no occurrences.
    QCOMPARE(f.scene.GetMotifs().size(), 3);
    QCOMPARE(f.scene.GetMotifs().last()->GetMotif()->GetInstances(), joined);
}

void TestMotifScene::concatenationNeedsTwoTiles()
{
    SceneFixture f;
    for (int i = 0; i < 3; ++i)
        f.Tile({{i * 100, i * 100 + 50}})->setSelected(true);
    // Any other number of selected tiles is meant to be refused before a question is asked; here
    // three are tried, and the error is read from ErrorReporter.
    f.scene.ConcatinateMotifs();
    QCOMPARE(ErrorReporter::Last().second, QStringLiteral("Please select 2 motifs to concatinate"));
    QCOMPARE(f.scene.GetMotifs().size(), 3);
    QVERIFY(ModalSeam::AskedQuestions().isEmpty());
}

void TestMotifScene::deleteKeyRemovesSelectedTiles()
{
    SceneFixture f;
    MotifGraphicsItem* a = f.Tile({{0, 50}});
    MotifGraphicsItem* b = f.Tile({{100, 150}});
    MotifGraphicsItem* c = f.Tile({{200, 250}});
    f.scene.clearSelection();
    a->setSelected(true);
    c->setSelected(true);
    // A key other than Delete must leave the selected tiles alone.
    QTest::keyClick(f.view.viewport(), Qt::Key_A);
    QCOMPARE(f.scene.GetMotifs().size(), 3);
    QTest::keyClick(f.view.viewport(), Qt::Key_Delete);
    QCOMPARE(f.scene.GetMotifs(), QList<MotifGraphicsItem*>{b});
    // A tile's own Delete button.
    b->GetButton(QStringLiteral("Delete"))->click();
    QVERIFY(f.scene.GetMotifs().isEmpty());
}

void TestMotifScene::moreSearchesAndRedrawsTheTile()
{
    SceneFixture f;
    MotifGraphicsItem* tile = f.Tile({{100, 150}});
    MotifInstance* searched = nullptr;
    // Stands in for the real search: it notes which motif it was given and adds one occurrence, so
    // the tile has something new to show.
    f.scene.SetMotifSearch([&searched](MotifScene*, MotifInstance* motif) {
        searched = motif;
        motif->AddInstance(600, 650);
    });
    // Settles the count first, so that the button can be held to exactly one new drawing.
    tile->Render();
    const int renders = tile->GetRenderCount();
    tile->GetButton(QStringLiteral("More"))->click();
    QCOMPARE(searched, tile->GetMotif());
    QCOMPARE(tile->GetPlot()->GetNumberOfLines(), 2);
    QCOMPARE(tile->GetRenderCount(), renders + 1);

    // A scene given no search only redraws the tile.
    MotifScene plain(nullptr, f.data.get());
    auto* other = new MotifGraphicsItem(&plain, f.data.get());
    MotifInstance motif;
    motif.AddInstance(10, 60);
    other->SetMotif(&motif);
    plain.AddMotif(other);
    other->GetButton(QStringLiteral("More"))->click();
    QCOMPARE(motif.GetInstanceCount(), 1);
}

KELVORA_TEST_MAIN(TestMotifScene)
#include "tst_motifscene.moc"
