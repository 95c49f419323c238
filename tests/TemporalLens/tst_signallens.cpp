// The signal lens views: the lens model's moves on exact numbers, and the
// two views driven with the mouse and keys, probed on their pictures.
#include "DataHandler/dataset.h"
#include "TemporalLens/Visualizers/nonlinearaxis.h"
#include "TemporalLens/Visualizers/nonlineartimeplot.h"
#include "TemporalLens/Visualizers/signallensmodel.h"
#include "TemporalLens/Visualizers/Widgets/signallensplot.h"
#include "TemporalLens/Visualizers/smoothaxis.h"
#include "TemporalLens/Visualizers/Widgets/smoothsignallensplot.h"
#include "TemporalLens/Visualizers/smoothtimeplot.h"
#include "TemporalLens/studylabelcollection.h"
#include "TemporalLens/studylabelinstance.h"
#include "testmain.h"
#include "testsupport.h"

#include <QApplication>
#include <QImage>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QtTest>
#include <memory>

namespace {

// The model's axis: x 40 to 900 with 861 items, so without a lens pixel x
// shows index x - 40 and a lens of width 100 over (F, G) spans
// max(F - 10, 60) to min(G + 90, 900).
struct LensFixture
{
    NonLinearAxis axis;
    SignalLensModel model;

    explicit LensFixture(int items = 861)
        : model(&axis, [this](int f, int l, int w, bool c) { axis.SetLens(f, l, w, c); })
    {
        axis.SetStartPoint(QPointF(40, 100));
        axis.SetEndPoint(QPointF(900, 100));
        axis.SetNumberOfItems(861);
        model.SetItemCount(items);
    }

    void Lens(int first, int last)
    {
        if (first < 0 && last < 0)
            return;
        model.SetZoomIndices(first, last);
        model.ApplyLens();
    }

    void Select(double from, double to)
    {
        model.PressLeft(from);
        model.DragTo(to);
        model.ReleaseLeft(to);
    }
};

// Row 0 at 0, row 1 at 10, every other row at 5: the line runs through the
// middle of the panel, clear of the rows the probes look at.
std::unique_ptr<DataSet> MiddleLine(int rows = 861)
{
    std::vector<double> v(static_cast<size_t>(rows), 5.0);
    v[0] = 0.0;
    v[1] = 10.0;
    return TestSupport::MakeColumnDataSet({"depth"}, {v});
}

void LensMouse(QWidget* w, QEvent::Type type, Qt::MouseButton button, Qt::MouseButtons held, int x, int y = 100)
{
    QMouseEvent event(type, QPointF(x, y), w->mapToGlobal(QPoint(x, y)), button, held, Qt::NoModifier);
    QApplication::sendEvent(w, &event);
}

void DragLens(QWidget* w, int from, int to)
{
    LensMouse(w, QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, from);
    LensMouse(w, QEvent::MouseMove, Qt::NoButton, Qt::LeftButton, (from + to) / 2);
    LensMouse(w, QEvent::MouseMove, Qt::NoButton, Qt::LeftButton, to);
    LensMouse(w, QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, to);
}

QAction* LensMenuEntry(QMenu* menu, const QString& text)
{
    for (QAction* action : menu->actions()) {
        if (action->text() == text)
            return action;
        if (action->menu())
            if (QAction* inner = LensMenuEntry(action->menu(), text))
                return inner;
    }
    return nullptr;
}

// Numbers in a font small enough for the least room of 40 px, so that a
// view's time axis starts there whatever its values.
void SmallNumbers(QWidget& view)
{
    QFont small = view.font();
    small.setPixelSize(5);
    view.setFont(small);
}

// A view 905 x 200 over 861 rows: its time axis runs from 40 to 900 like the
// model fixture's, and the value axis from y 191 up to y 9.
template <typename View>
void PlaceLensView(View& view, DataSet* data)
{
    SmallNumbers(view);
    view.SetDataSet(data);
    view.resize(905, 200);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
}

QImage ShownImage(QWidget& view)
{
    return view.grab().toImage();
}

QImage Exported(LensPlotWidget& view)
{
    QImage image(view.size(), QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    view.PaintView(painter);
    return image;
}

const QColor kBlack(0, 0, 0);
// A label band (0.2) or the selection (0.4) over white.
const QColor kSignalRedBand(255, 204, 204);
const QColor kSelection(255, 255, 153);
// Light gray (192) at 0.4 over white, rounded down.
const QColor kZone(229, 229, 229);

} // namespace

class TestSignalLens : public QObject
{
    Q_OBJECT

private slots:
    void keyMoves_data()
    {
        QTest::addColumn<int>("items");
        QTest::addColumn<int>("first");
        QTest::addColumn<int>("last");
        QTest::addColumn<int>("key");
        QTest::addColumn<bool>("moved");
        QTest::addColumn<int>("newFirst");
        QTest::addColumn<int>("newLast");
        QTest::addColumn<double>("p");
        QTest::addColumn<double>("q");
        QTest::newRow("left at 15 stays") << 861 << 15 << 40 << int(Qt::Key_Left) << false << 15 << 40 << 60.0 << 130.0;
        QTest::newRow("left at 20 to 0") << 861 << 20 << 40 << int(Qt::Key_Left) << true << 0 << 20 << 60.0 << 110.0;
        QTest::newRow("right to the last row")
            << 861 << 800 << 840 << int(Qt::Key_Right) << true << 820 << 860 << 810.0 << 900.0;
        QTest::newRow("right past the last row")
            << 861 << 800 << 841 << int(Qt::Key_Right) << false << 800 << 841 << 790.0 << 880.0;
        QTest::newRow("right without a lens")
            << 861 << -1 << -1 << int(Qt::Key_Right) << true << 19 << 19 << 60.0 << 109.0;
        QTest::newRow("right without a lens, 19 rows")
            << 19 << -1 << -1 << int(Qt::Key_Right) << false << -1 << -1 << -1.0 << -1.0;
        QTest::newRow("right without data") << 0 << -1 << -1 << int(Qt::Key_Right) << false << -1 << -1 << -1.0 << -1.0;
        QTest::newRow("left without a lens")
            << 861 << -1 << -1 << int(Qt::Key_Left) << false << -1 << -1 << -1.0 << -1.0;
        // Edges given crossed are put in order, so no index leaves the data.
        QTest::newRow("left, crossed edges")
            << 861 << 30 << 5 << int(Qt::Key_Left) << false << 5 << 30 << 60.0 << 120.0;
        QTest::newRow("right, crossed edges")
            << 861 << 850 << 100 << int(Qt::Key_Right) << false << 100 << 850 << 90.0 << 880.0;
    }

    void keyMoves()
    {
        QFETCH(int, items);
        QFETCH(int, first);
        QFETCH(int, last);
        QFETCH(int, key);
        LensFixture f(items);
        f.Lens(first, last);
        const bool moved = key == Qt::Key_Left ? f.model.MoveLeft() : f.model.MoveRight();
        QTEST(moved, "moved");
        QTEST(f.model.GetZoomStartIndex(), "newFirst");
        QTEST(f.model.GetZoomEndIndex(), "newLast");
        QTEST(f.model.GetLensStartPixel(), "p");
        QTEST(f.model.GetLensEndPixel(), "q");
        if (moved) {
            QCOMPARE(f.axis.GetLensStartIndex(), f.model.GetZoomStartIndex());
            QCOMPARE(f.axis.GetLensEndIndex(), f.model.GetZoomEndIndex());
        }
    }

    void zoomOnRegion_data()
    {
        QTest::addColumn<int>("lensFirst");
        QTest::addColumn<int>("lensLast");
        QTest::addColumn<double>("press");
        QTest::addColumn<double>("release");
        QTest::addColumn<bool>("zoomed");
        QTest::addColumn<int>("first");
        QTest::addColumn<int>("last");
        QTest::newRow("from the axis start") << -1 << -1 << 40.0 << 140.0 << true << 0 << 100;
        QTest::newRow("left of the axis") << -1 << -1 << 10.0 << 100.0 << true << 0 << 60;
        QTest::newRow("right to left") << -1 << -1 << 300.0 << 200.0 << true << 160 << 260;
        QTest::newRow("past the axis end") << -1 << -1 << 800.0 << 1000.0 << true << 760 << 860;
        QTest::newRow("past the widget's left") << -1 << -1 << 100.0 << -50.0 << true << 0 << 60;
        QTest::newRow("a click") << -1 << -1 << 200.0 << 200.0 << false << -1 << -1;
        QTest::newRow("half a pixel") << -1 << -1 << 200.0 << 200.5 << false << -1 << -1;
        // Lens (100, 200) spans 90 to 290, rows 100 .. 200 on 200 pixels.
        QTest::newRow("inside a lens") << 100 << 200 << 190.0 << 240.0 << true << 150 << 175;
        QTest::newRow("inside a lens, right to left") << 100 << 200 << 240.0 << 190.0 << true << 150 << 175;
    }

    void zoomOnRegion()
    {
        QFETCH(int, lensFirst);
        QFETCH(int, lensLast);
        QFETCH(double, press);
        QFETCH(double, release);
        LensFixture f;
        f.Lens(lensFirst, lensLast);
        f.Select(press, release);
        const bool zoomed = f.model.ZoomOnRegion();
        QTEST(zoomed, "zoomed");
        if (!zoomed) {
            QCOMPARE(f.model.GetZoomStartIndex(), lensFirst);
            return;
        }
        QTEST(f.model.GetZoomStartIndex(), "first");
        QTEST(f.model.GetZoomEndIndex(), "last");
        QVERIFY(f.model.LensShown());
        QVERIFY(!f.model.GetSelection().IsValid());
    }

    void sectionAndPress()
    {
        LensFixture f;
        int from = 0, to = 0;
        QVERIFY(!f.model.SelectedSection(from, to)); // nothing selected
        f.model.PressLeft(100);
        QVERIFY(!f.model.SelectedSection(from, to)); // no end yet
        QVERIFY(f.model.IsSelecting());
        f.model.DragTo(20);
        f.model.ReleaseLeft(20);
        QVERIFY(f.model.SelectedSection(from, to));
        QCOMPARE(from, 0);
        QCOMPARE(to, 60);
        // Without a lens nothing is an edge.
        QCOMPARE(f.model.EdgeAt(40), SignalLensModel::Edge::None);
        QVERIFY(!f.model.HoverAt(90));
        LensFixture empty(0);
        empty.Select(100, 200);
        QVERIFY(!empty.model.SelectedSection(from, to));
    }

    void edgeDrags_data()
    {
        QTest::addColumn<double>("press");
        QTest::addColumn<double>("release");
        QTest::addColumn<int>("edge");
        QTest::addColumn<int>("first");
        QTest::addColumn<int>("last");
        // Lens (100, 200): P 90, Q 290. Left of P, 50 pixels show rows
        // 0 .. 99 (last index 99); right of Q, 610 pixels show rows 200 ..
        // 860. An edge taken past the other one becomes the other edge.
        QTest::newRow("start edge left") << 95.0 << 50.0 << 1 << 19 << 200;
        QTest::newRow("start edge past the end edge") << 92.0 << 600.0 << 1 << 200 << 535;
        QTest::newRow("start edge left of the widget") << 85.0 << -300.0 << 1 << 0 << 200;
        QTest::newRow("end edge right") << 285.0 << 595.0 << 2 << 100 << 530;
        QTest::newRow("end edge past the axis end") << 299.0 << 2000.0 << 2 << 100 << 860;
        QTest::newRow("end edge past the start edge") << 281.0 << 60.0 << 2 << 39 << 100;
    }

    void edgeDrags()
    {
        QFETCH(double, press);
        QFETCH(double, release);
        QFETCH(int, edge);
        LensFixture f;
        f.Lens(100, 200);
        QCOMPARE(f.model.GetLensStartPixel(), 90.0);
        QCOMPARE(f.model.GetLensEndPixel(), 290.0);
        QVERIFY(f.model.HoverAt(press));
        QCOMPARE(int(f.model.GetHoveredEdge()), edge);
        f.model.PressLeft(press);
        QCOMPARE(int(f.model.GetDraggedEdge()), edge);
        QVERIFY(!f.model.IsSelecting());
        f.model.DragTo(release);
        // While dragging the edge follows through the old mapping; the
        // axis keeps its lens until the release.
        QCOMPARE(f.axis.GetLensStartIndex(), 100);
        QCOMPARE(f.axis.GetLensEndIndex(), 200);
        QVERIFY(f.model.ReleaseLeft(release));
        QTEST(f.model.GetZoomStartIndex(), "first");
        QTEST(f.model.GetZoomEndIndex(), "last");
        QTEST(f.axis.GetLensStartIndex(), "first");
        QTEST(f.axis.GetLensEndIndex(), "last");
        QCOMPARE(f.model.GetDraggedEdge(), SignalLensModel::Edge::None);
        QVERIFY(!f.model.GetSelection().IsValid());
    }

    void dataChanges()
    {
        LensFixture f;
        f.Lens(100, 200);
        f.model.SetItemCount(500); // still inside
        QCOMPARE(f.model.GetZoomEndIndex(), 200);
        f.model.SetItemCount(200); // the last lens row is gone
        QVERIFY(!f.model.HasLens());
        QCOMPARE(f.axis.GetLensStartIndex(), -1);
        QCOMPARE(f.model.GetLensStartPixel(), -1.0);
        f.Lens(10, 20);
        f.model.ClearZoom();
        QVERIFY(!f.model.HasLens());
        QVERIFY(!f.model.LensShown());
        QCOMPARE(f.axis.GetLensEndPixel(), -1.0f);
    }

    void viewLensFrameAndSelection()
    {
        auto data = MiddleLine();
        StudyLabelCollection labels;
        SignalLensPlot view(&labels);
        PlaceLensView(view, data.get());
        QCOMPARE(view.GetLinePlot()->GetTimeAxis()->GetEndPoint().x(), 900.0);
        QVERIFY(view.hasMouseTracking());
        QCOMPARE(view.focusPolicy(), Qt::StrongFocus);
        const int y = 30;
        // No lens: only the grid line at 90.
        QVERIFY(ShownImage(view).pixelColor(90, y) != kBlack);
        LensMouse(&view, QEvent::MouseMove, Qt::NoButton, Qt::NoButton, 90);
        QCOMPARE(view.cursor().shape(), Qt::ArrowCursor);

        DragLens(&view, 140, 240);
        QImage shown = ShownImage(view);
        QCOMPARE(shown.pixelColor(195, y), kSelection);
        QCOMPARE(shown.pixelColor(245, y), QColor(Qt::white));
        LensMouse(&view, QEvent::MouseButtonPress, Qt::RightButton, Qt::RightButton, 200);
        QMenu* menu = view.GetContextMenu();
        QVERIFY(menu);
        QCOMPARE(menu->actions().size(), 2);
        QCOMPARE(menu->actions().at(0)->text(), QString("Label Section"));
        QCOMPARE(menu->actions().at(1)->text(), QString("Zoom on Region"));
        menu->actions().at(1)->trigger();
        menu->close();
        QCOMPARE(view.GetModel().GetZoomStartIndex(), 100);
        QCOMPARE(view.GetModel().GetZoomEndIndex(), 200);
        shown = ShownImage(view);
        // The frame at P 90 and Q 290 over the value axis's span.
        QCOMPARE(shown.pixelColor(90, y), kBlack);
        QCOMPARE(shown.pixelColor(290, y), kBlack);
        QCOMPARE(shown.pixelColor(195, y), QColor(Qt::white)); // the selection is gone
        QCOMPARE(shown.pixelColor(90, 5), QColor(Qt::white));  // above the span
        // The export has the frame too, and never the selection.
        DragLens(&view, 400, 500);
        const QImage exported = Exported(view);
        QCOMPARE(exported.pixelColor(90, y), kBlack);
        QCOMPARE(exported.pixelColor(455, y), QColor(Qt::white));
        QCOMPARE(ShownImage(view).pixelColor(455, y), kSelection);

        view.ClearZoom();
        QVERIFY(ShownImage(view).pixelColor(290, y) != kBlack);
    }

    void viewKeysAndEdges()
    {
        auto data = MiddleLine();
        StudyLabelCollection labels;
        SignalLensPlot view(&labels);
        PlaceLensView(view, data.get());
        const qint64 empty = view.GetCachedPicture()->cacheKey();
        QTest::keyClick(&view, Qt::Key_Left); // no lens: nothing
        QCOMPARE(view.GetCachedPicture()->cacheKey(), empty);
        QTest::keyClick(&view, Qt::Key_Right); // a lens of row 19
        QCOMPARE(view.GetModel().GetZoomStartIndex(), 19);
        QTest::keyClick(&view, Qt::Key_Left);
        QCOMPARE(view.GetModel().GetZoomStartIndex(), 19);
        view.ClearZoom();
        DragLens(&view, 60, 160);
        LensMouse(&view, QEvent::MouseButtonPress, Qt::RightButton, Qt::RightButton, 200);
        LensMenuEntry(view.GetContextMenu(), "Zoom on Region")->trigger();
        view.GetContextMenu()->close();
        QCOMPARE(view.GetModel().GetZoomStartIndex(), 20);
        QTest::keyClick(&view, Qt::Key_Left);
        QCOMPARE(view.GetModel().GetZoomStartIndex(), 0);
        QCOMPARE(view.GetModel().GetZoomEndIndex(), 100);
        QCOMPARE(view.GetModel().GetLensStartPixel(), 60.0);
        QCOMPARE(ShownImage(view).pixelColor(60, 30), kBlack);
        QTest::keyClick(&view, Qt::Key_Right);
        QTest::keyClick(&view, Qt::Key_Right);
        QCOMPARE(view.GetModel().GetZoomStartIndex(), 40);

        // Hover near the end edge (Q = 140 + 90 = 230): resize cursor and
        // blue markers at half the height; a drag repaints over the picture
        // and the release rebuilds it.
        QCOMPARE(view.GetModel().GetLensEndPixel(), 230.0);
        LensMouse(&view, QEvent::MouseMove, Qt::NoButton, Qt::NoButton, 235);
        QCOMPARE(view.cursor().shape(), Qt::SizeHorCursor);
        QImage shown = ShownImage(view);
        const QColor marker = shown.pixelColor(236, 100);
        QVERIFY(marker.blue() > 200 && marker.red() < 60);
        // Leaving the view takes the markers away; coming back shows them.
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(&view, &leave);
        QCOMPARE(view.GetModel().GetHoveredEdge(), SignalLensModel::Edge::None);
        const QColor gone = ShownImage(view).pixelColor(236, 100);
        QCOMPARE(gone.red(), gone.blue()); // white or the gray line, no blue
        LensMouse(&view, QEvent::MouseMove, Qt::NoButton, Qt::NoButton, 235);
        const qint64 before = view.GetCachedPicture()->cacheKey();
        LensMouse(&view, QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, 235);
        LensMouse(&view, QEvent::MouseMove, Qt::NoButton, Qt::LeftButton, 500);
        QCOMPARE(view.GetCachedPicture()->cacheKey(), before);
        LensMouse(&view, QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, 500);
        QVERIFY(view.GetCachedPicture()->cacheKey() != before);
        QVERIFY(view.GetModel().GetZoomEndIndex() > 140);
        QCOMPARE(view.GetModel().GetZoomStartIndex(), 40);
        // The start edge dragged far past the end: it becomes the end edge,
        // and the lens is drawn in order without reading outside the rows.
        const int end = view.GetModel().GetZoomEndIndex();
        const int p = int(view.GetModel().GetLensStartPixel());
        LensMouse(&view, QEvent::MouseMove, Qt::NoButton, Qt::NoButton, p + 2);
        LensMouse(&view, QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, p + 2);
        LensMouse(&view, QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, 2000);
        QCOMPARE(view.GetModel().GetZoomStartIndex(), end);
        QCOMPARE(view.GetModel().GetZoomEndIndex(), 860);
        QVERIFY(!ShownImage(view).isNull());
        QTest::keyClick(&view, Qt::Key_Right); // 860 + 20 is past the data
        QCOMPARE(view.GetModel().GetZoomStartIndex(), end);
        QCOMPARE(view.GetModel().GetZoomEndIndex(), 860);
    }

    void labellingIsShared()
    {
        auto data = MiddleLine();
        StudyLabelInstance walk(Qt::red, "walk"), rest(Qt::green, "rest");
        StudyLabelCollection labels;
        labels.AddLabel(&walk);
        labels.AddLabel(&rest);
        SignalLensPlot lens(&labels);
        PlaceLensView(lens, data.get());
        SmoothSignalLensPlot smooth(&labels);
        PlaceLensView(smooth, data.get());

        // Without a selection the menu opens with both entries disabled.
        LensMouse(&lens, QEvent::MouseButtonPress, Qt::RightButton, Qt::RightButton, 300);
        QMenu* menu = lens.GetContextMenu();
        QVERIFY(menu);
        QVERIFY(!menu->actions().at(0)->isEnabled());
        QVERIFY(!menu->actions().at(1)->isEnabled());
        QCOMPARE(lens.GetSectionFrom(), -1);
        QCOMPARE(menu->actions().at(0)->menu()->actions().size(), 2);
        LensMenuEntry(menu, "walk")->trigger();
        QCOMPARE(walk.GetSectionCount(), 0);
        menu->close();

        // Right to left: the section is ordered.
        DragLens(&lens, 340, 240);
        LensMouse(&lens, QEvent::MouseButtonPress, Qt::RightButton, Qt::RightButton, 300);
        menu = lens.GetContextMenu();
        QVERIFY(menu->actions().at(0)->isEnabled());
        QSignalSpy labelled(&lens, &LensPlotWidget::sectionLabelled);
        LensMenuEntry(menu, "walk")->trigger();
        menu->close();
        QCOMPARE(labelled.count(), 1);
        QCOMPARE(walk.GetSectionCount(), 1);
        QCOMPARE(walk.GetSection(0), qMakePair(200, 300));
        QCOMPARE(rest.GetSectionCount(), 0);
        QVERIFY(!lens.GetModel().GetSelection().IsValid());
        QCOMPARE(ShownImage(lens).pixelColor(255, 5), kSignalRedBand);

        // The other view paints it once it rebuilds.
        QCOMPARE(ShownImage(smooth).pixelColor(255, 5), QColor(Qt::white));
        smooth.SetupPlotZoom();
        QCOMPARE(ShownImage(smooth).pixelColor(255, 5), kSignalRedBand);

        // Inside a lens a band is widened: rows 150 .. 160 in lens
        // (100, 200) run from 191 to 211 instead of 190 to 200.
        walk.AddSection({150, 160});
        DragLens(&lens, 140, 240);
        LensMouse(&lens, QEvent::MouseButtonPress, Qt::RightButton, Qt::RightButton, 200);
        LensMenuEntry(lens.GetContextMenu(), "Zoom on Region")->trigger();
        lens.GetContextMenu()->close();
        QImage shown = ShownImage(lens);
        QCOMPARE(shown.pixelColor(205, 5), kSignalRedBand);
        QCOMPARE(shown.pixelColor(212, 5), QColor(Qt::white));
        lens.ClearZoom();
        QCOMPARE(ShownImage(lens).pixelColor(205, 5), QColor(Qt::white));
    }

    void smoothZones()
    {
        auto data = MiddleLine();
        StudyLabelCollection labels;
        SmoothSignalLensPlot view(&labels);
        PlaceLensView(view, data.get());
        QCOMPARE(view.focusPolicy(), Qt::ClickFocus);
        QCOMPARE(view.GetLinePlot()->GetTimeAxis()->GetEndPoint().x(), 900.0);
        const int y = 30;
        // Lens (300, 310): P 290, Q 400; zones from A 240 and to B 450 hold
        // rows 280 .. 300 and 310 .. 330.
        DragLens(&view, 340, 350);
        LensMouse(&view, QEvent::MouseButtonPress, Qt::RightButton, Qt::RightButton, 345);
        LensMenuEntry(view.GetContextMenu(), "Zoom on Region")->trigger();
        view.GetContextMenu()->close();
        QCOMPARE(view.GetModel().GetZoomStartIndex(), 300);
        QCOMPARE(view.GetModel().GetZoomEndIndex(), 310);
        QImage shown = ShownImage(view);
        QCOMPARE(shown.pixelColor(240, y), kBlack); // zone outlines
        QCOMPARE(shown.pixelColor(450, y), kBlack);
        QCOMPARE(shown.pixelColor(290, y), kBlack); // lens frame
        QCOMPARE(shown.pixelColor(400, y), kBlack);
        QCOMPARE(shown.pixelColor(265, y), kZone);
        QCOMPARE(shown.pixelColor(425, y), kZone);
        QCOMPARE(shown.pixelColor(345, y), QColor(Qt::white));
        QCOMPARE(shown.pixelColor(235, y), QColor(Qt::white));
        // The export: zones but no lens frame; its zone outlines are the
        // edges of the gray bands only.
        const QImage exported = Exported(view);
        QCOMPARE(exported.pixelColor(265, y), kZone);
        QVERIFY(exported.pixelColor(400, y) != kBlack);
        QVERIFY(exported.pixelColor(450, y) != kBlack);

        // Close to the data start (rows 10 .. 20): the left zone holds the
        // rows from row 0 on and begins at the axis start; both zones are
        // outlined and shaded.
        view.ClearZoom();
        DragLens(&view, 50, 60);
        LensMouse(&view, QEvent::MouseButtonPress, Qt::RightButton, Qt::RightButton, 55);
        LensMenuEntry(view.GetContextMenu(), "Zoom on Region")->trigger();
        view.GetContextMenu()->close();
        QCOMPARE(view.GetModel().GetZoomStartIndex(), 10);
        auto* axis = dynamic_cast<SmoothAxis*>(view.GetLinePlot()->GetTimeAxis());
        QVERIFY(axis);
        QCOMPARE(axis->GetLeftZoneStartIndex(), 0);
        const int a = axis->GetLeftZoneStartPixel();
        const int b = axis->GetRightZoneEndPixel();
        QCOMPARE(a, int(axis->GetStartPoint().x()));
        shown = ShownImage(view);
        QCOMPARE(shown.pixelColor(b, y), kBlack);
        QCOMPARE(shown.pixelColor(b - 5, y), kZone);
        QCOMPARE(shown.pixelColor(a + 15, y), kZone);
        QVERIFY(a < int(axis->GetLensStartPixel()));
    }

    void settersAndNoData()
    {
        StudyLabelCollection labels;
        SignalLensPlot view(&labels);
        SmallNumbers(view);
        view.resize(300, 120);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        QTest::keyClick(&view, Qt::Key_Right);
        QVERIFY(!view.GetModel().HasLens());
        DragLens(&view, 100, 200);
        LensMouse(&view, QEvent::MouseButtonPress, Qt::RightButton, Qt::RightButton, 150);
        QVERIFY(!view.GetContextMenu()->actions().at(1)->isEnabled());
        view.GetContextMenu()->close();

        auto data =
            TestSupport::MakeColumnDataSet({"a", "b"}, {std::vector<double>(400, 1.0), std::vector<double>(400, 2.0)});
        view.SetDataAttribute(1);
        view.SetDataSet(data.get());
        QCOMPARE(view.GetDataAttribute(), 1);
        view.SetDataAttribute(2); // not in the data: refused
        QCOMPARE(view.GetDataAttribute(), 1);
        view.SetLensCentered(true);
        view.SetLensWidth(60);
        QTest::keyClick(&view, Qt::Key_Right);
        // Centred: the lens sits in the middle of the axis (40 .. 295).
        QCOMPARE(view.GetModel().GetLensStartPixel(), double(float(167.5 - 30.0)));
        QCOMPARE(view.GetModel().GetLensEndPixel(), double(float(167.5 + 30.0)));
        view.SetAxisType(NonLinearAxis::Slitted);
        QCOMPARE(view.GetLinePlot()->GetNonLinearAxis()->GetAxisType(), int(NonLinearAxis::Slitted));
        view.resize(500, 120); // the centred lens follows the new middle
        QCOMPARE(view.GetModel().GetLensStartPixel(), double(float(267.5 - 30.0)));
        // A smaller data set drops a lens it does not hold.
        auto small = TestSupport::MakeColumnDataSet({"a"}, {std::vector<double>(10, 1.0)});
        view.SetDataSet(small.get());
        QVERIFY(!view.GetModel().HasLens());
        QCOMPARE(view.GetDataAttribute(), 0);
        view.SetDataSet(nullptr);
        QVERIFY(!view.grab().isNull());
    }
};

KELVORA_TEST_MAIN(TestSignalLens)
#include "tst_signallens.moc"
