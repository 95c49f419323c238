// The chrono lens: bar and lens rules on plain numbers, the scene driven by
// scene mouse and key events, and the "ChronoLense" window's tools.
#include "Common/Widgets/errorreporter.h"
#include "Common/Widgets/modalseam.h"
#include "Common/Widgets/windowfit.h"
#include "DataHandler/dataset.h"
#include "TemporalLens/ChronoLenseScene/chronographpositionhandle.h"
#include "TemporalLens/ChronoLenseScene/chronolensresizehandle.h"
#include "TemporalLens/ChronoLenseScene/chronolensscene.h"
#include "TemporalLens/ChronoLenseScene/chronolenswidget.h"
#include "TemporalLens/ChronoLenseScene/lensgraphitem.h"
#include "TemporalLens/Visualizers/dualscaleseries.h"
#include "TemporalLens/Visualizers/lineplotlabel.h"
#include "TemporalLens/Widgets/dualscalechartwidget.h"
#include "TemporalLens/Widgets/dualscalevisualiser.h"
#include "TemporalLens/Widgets/sizedialog.h"
#include "TemporalLens/Widgets/temporallensuserwindow.h"
#include "TemporalLens/chronolensbars.h"
#include "TemporalLens/studylabelcollection.h"
#include "TemporalLens/studylabelinstance.h"
#include "Visualizers/TimeIntensityGraph/timeaxis.h"
#include "scenetestsupport.h"
#include "studytestsupport.h"
#include "testmain.h"
#include "testsupport.h"

#include <QFont>
#include <QGraphicsSceneMouseEvent>
#include <QGraphicsView>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

namespace {

const int kChronoRows = 8000;

// Attribute 0 rises from the first row to the last, so the line runs from
// the bottom left to the top right of the overview.
std::unique_ptr<DataSet> ChronoData(int rows = kChronoRows)
{
    std::vector<double> ramp(static_cast<size_t>(rows));
    std::vector<double> wave(static_cast<size_t>(rows));
    for (int i = 0; i < rows; ++i) {
        ramp[size_t(i)] = double(i);
        wave[size_t(i)] = double(i % 10);
    }
    return TestSupport::MakeColumnDataSet({"ramp", "wave"}, {ramp, wave});
}

// A scene with one overview, active so that items take the key focus.
struct ChronoFixture
{
    std::unique_ptr<DataSet> data;
    StudyLabels labels;
    ChronoLensScene scene{&labels.collection};
    ChronoLensGraph* graph = nullptr;

    explicit ChronoFixture(int rows = kChronoRows)
        : data(ChronoData(rows))
    {
        scene.SetDataSet(data.get());
        graph = scene.GetGraph();
        QEvent activate(QEvent::WindowActivate);
        QApplication::sendEvent(&scene, &activate);
    }

    void Mouse(QEvent::Type type, QPointF at, Qt::MouseButton button, QPointF down = QPointF())
    {
        SendSceneMouse(&scene, type, at, button, down);
    }

    // A left-button drag from a to b, as a user makes it (through the
    // middle, or in one step).
    void Drag(QPointF a, QPointF b, bool viaMiddle = true)
    {
        Mouse(QEvent::GraphicsSceneMousePress, a, Qt::LeftButton);
        if (viaMiddle)
            Mouse(QEvent::GraphicsSceneMouseMove, (a + b) / 2, Qt::LeftButton, a);
        Mouse(QEvent::GraphicsSceneMouseMove, b, Qt::LeftButton, a);
        Mouse(QEvent::GraphicsSceneMouseRelease, b, Qt::LeftButton, a);
    }

    void Key(QGraphicsItem* item, int key, int times = 1)
    {
        scene.setFocusItem(item);
        for (int i = 0; i < times; ++i) {
            QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
            QApplication::sendEvent(&scene, &press);
        }
    }

    // A lens made as a user does: a drag on the overview, then "Add Lens".
    LensGraphItem* AddLens(double from, double to, double y = 60)
    {
        Drag(QPointF(from, y), QPointF(to, y));
        graph->addLens();
        return graph->GetLenses().Entries().last().second;
    }

    int Row(double x) const { return graph->GetPlot()->GetTimeAxis()->PixelToIndex(float(x)); }

    QImage Render(bool cache = true)
    {
        scene.SetCacheEnabled(cache);
        QImage image(800, 200, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        scene.render(&painter, QRectF(0, 0, 800, 200), QRectF(0, 0, 800, 200));
        painter.end();
        scene.SetCacheEnabled(true);
        return image;
    }
};

bool Dark(const QImage& image, int x, int y0, int y1)
{
    for (int y = y0; y <= y1; ++y) {
        if (qGray(image.pixel(x, y)) < 235)
            return true;
    }
    return false;
}

using Points = QList<QPair<int, double>>;

// The ranges the window tests drag on the overview.
const QList<QPair<double, double>> kWindowRanges = {{100, 200}, {300, 380}, {500, 740}};

// One lens per range, each made by a press and a release on the overview
// and "Add Lens".
void AddWindowLenses(ChronoLensWidget& window, const QList<QPair<double, double>>& ranges)
{
    for (const QPair<double, double>& range : ranges) {
        QGraphicsSceneMouseEvent press(QEvent::GraphicsSceneMousePress);
        press.setScenePos(QPointF(range.first, 20));
        press.setButton(Qt::LeftButton);
        press.setButtons(Qt::LeftButton);
        QApplication::sendEvent(window.GetScene(), &press);
        QGraphicsSceneMouseEvent release(QEvent::GraphicsSceneMouseRelease);
        release.setScenePos(QPointF(range.second, 20));
        release.setButton(Qt::LeftButton);
        QApplication::sendEvent(window.GetScene(), &release);
        window.GetScene()->GetGraph()->addLens();
    }
}

} // namespace

class TestChronoLens : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        ModalSeam::SetTestMode(true);
        WindowFit::SetFreeArea(QRect(0, 0, 1920, 1200));
        // Numbers and name small enough for the overview's least room: the
        // tests count pixels on an axis from 40 to 800.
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
        ModalSeam::ClearAnswers();
        ModalSeam::ClearAsked();
        ErrorReporter::Clear();
    }

    // --- bar and lens rules on plain numbers ---

    void barAccepts_data()
    {
        QTest::addColumn<double>("position");
        QTest::addColumn<double>("x");
        QTest::addColumn<double>("width");
        QTest::addColumn<bool>("taken");
        // Limits 40 .. 800.
        QTest::newRow("inside") << 100.0 << 0.0 << 50.0 << true;
        QTest::newRow("left edge on the limit") << 40.0 << 0.0 << 50.0 << true;
        QTest::newRow("left of the limit") << 40.0 << -1.0 << 50.0 << false;
        QTest::newRow("right edge on the limit") << 700.0 << 0.0 << 100.0 << false;
        QTest::newRow("right edge just inside") << 700.0 << 0.0 << 99.5 << true;
        QTest::newRow("rect moved inside the item") << 100.0 << 30.0 << 50.0 << true;
        QTest::newRow("5 px wide") << 100.0 << 0.0 << 5.0 << false;
        QTest::newRow("just over 5 px") << 100.0 << 0.0 << 5.5 << true;
    }

    void barAccepts()
    {
        QFETCH(double, position);
        QFETCH(double, x);
        QFETCH(double, width);
        QFETCH(bool, taken);
        ChronoBarGeometry bar{position, 0.0, 20.0, 40.0, 800.0};
        QCOMPARE(bar.Accepts(x, width), taken);
    }

    void barPlacement_data()
    {
        QTest::addColumn<double>("position");
        QTest::addColumn<double>("rectX");
        QTest::addColumn<double>("width");
        QTest::addColumn<double>("dragTo");
        QTest::addColumn<double>("dragged");
        QTest::addColumn<double>("keyLeft");
        QTest::addColumn<double>("keyRight");
        QTest::newRow("middle") << 300.0 << 0.0 << 100.0 << 350.0 << 350.0 << -10.0 << 10.0;
        QTest::newRow("past the right limit") << 300.0 << 0.0 << 100.0 << 900.0 << 700.0 << -10.0 << 10.0;
        QTest::newRow("right edge on the limit") << 300.0 << 0.0 << 100.0 << 700.0 << 700.0 << -10.0 << 10.0;
        QTest::newRow("past the left limit") << 300.0 << 0.0 << 100.0 << -50.0 << 40.0 << -10.0 << 10.0;
        QTest::newRow("rect inside the item") << 300.0 << 20.0 << 100.0 << 10.0 << 20.0 << 10.0 << 30.0;
        // Keys stop at the limits rather than pass them.
        QTest::newRow("keys near the right limit") << 695.0 << 0.0 << 100.0 << 695.0 << 695.0 << -10.0 << 5.0;
        QTest::newRow("keys near the left limit") << 45.0 << 0.0 << 100.0 << 45.0 << 45.0 << -5.0 << 10.0;
        QTest::newRow("keys at both limits") << 40.0 << 0.0 << 760.0 << 40.0 << 40.0 << 0.0 << 0.0;
    }

    void barPlacement()
    {
        QFETCH(double, position);
        QFETCH(double, rectX);
        QFETCH(double, width);
        QFETCH(double, dragTo);
        QFETCH(double, dragged);
        QFETCH(double, keyLeft);
        QFETCH(double, keyRight);
        ChronoBarGeometry bar{position, rectX, width, 40.0, 800.0};
        QCOMPARE(bar.ClampPosition(dragTo), dragged);
        QCOMPARE(bar.KeyStep(-1), keyLeft);
        QCOMPARE(bar.KeyStep(1), keyRight);
    }

    void barEdges()
    {
        ChronoBarGeometry bar{200.7, 10.6, 50.9, 40.0, 800.0};
        QCOMPARE(bar.Left(), 211);
        QCOMPARE(bar.Right(), 261);
    }

    void orderedSpan_data()
    {
        QTest::addColumn<double>("left");
        QTest::addColumn<double>("width");
        QTest::addColumn<double>("spanLeft");
        QTest::addColumn<double>("spanWidth");
        QTest::newRow("left to right") << 200.0 << 100.0 << 200.0 << 100.0;
        QTest::newRow("right to left") << 300.0 << -100.0 << 200.0 << 100.0;
        QTest::newRow("started left of the axis") << 10.0 << 100.0 << 40.0 << 70.0;
        QTest::newRow("ended past the picture") << 700.0 << 200.0 << 700.0 << 100.0;
        QTest::newRow("wholly outside") << 0.0 << 20.0 << 40.0 << 0.0;
        QTest::newRow("empty") << 250.0 << 0.0 << 250.0 << 0.0;
    }

    void orderedSpan()
    {
        QFETCH(double, left);
        QFETCH(double, width);
        QFETCH(double, spanLeft);
        QFETCH(double, spanWidth);
        const QPair<double, double> span = ChronoLensRules::OrderedSpan(left, width, 40.0, 800.0);
        QCOMPARE(span.first, spanLeft);
        QCOMPARE(span.second, spanWidth);
    }

    void rowsUnder_data()
    {
        QTest::addColumn<double>("left");
        QTest::addColumn<double>("right");
        QTest::addColumn<int>("firstRow");
        QTest::addColumn<int>("lastRow");
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        // Axis 40 .. 800 over 761 items: one row per pixel.
        QTest::newRow("inside") << 100.0 << 200.0 << 0 << 760 << 60 << 160;
        QTest::newRow("whole axis") << 40.0 << 800.0 << 0 << 760 << 0 << 760;
        QTest::newRow("backwards") << 200.0 << 100.0 << 0 << 760 << 60 << 160;
        QTest::newRow("off both ends") << 0.0 << 900.0 << 0 << 760 << 0 << 760;
        QTest::newRow("counted from a first row") << 100.0 << 200.0 << 1000 << 1500 << 1060 << 1160;
        QTest::newRow("held to the last row") << 100.0 << 700.0 << 1000 << 1100 << 1060 << 1100;
        QTest::newRow("no rows") << 100.0 << 200.0 << 0 << -1 << -1 << -1;
    }

    void rowsUnder()
    {
        QFETCH(double, left);
        QFETCH(double, right);
        QFETCH(int, firstRow);
        QFETCH(int, lastRow);
        QFETCH(int, from);
        QFETCH(int, to);
        TimeAxis axis;
        axis.SetStartPoint(QPointF(40, 0));
        axis.SetEndPoint(QPointF(800, 0));
        axis.SetNumberOfItems(761);
        QCOMPARE(ChronoLensRules::RowsUnder(&axis, left, right, firstRow, lastRow), qMakePair(from, to));
    }

    void centring()
    {
        QCOMPARE(ChronoLensRules::CentredLensX(300, 200.0, 50.0), 225.0);
        QCOMPARE(ChronoLensRules::CentredBarX(225.0, 200.0, 50.0), 300.0);
    }

    void lensTable()
    {
        int handles[3] = {};
        double lenses[3] = {};
        ChronoLensTable<int, double> table;
        // Addresses in falling order, so a table sorted by key would list
        // them backwards.
        for (int i = 2; i >= 0; --i)
            table.Add(&handles[i], &lenses[i]);
        QCOMPARE(table.Count(), 3);
        QCOMPARE(table.Entries().at(0).second, &lenses[2]);
        QCOMPARE(table.Entries().at(2).second, &lenses[0]);
        QCOMPARE(table.LensOf(&handles[1]), &lenses[1]);
        QCOMPARE(table.Remove(&lenses[1]), &handles[1]);
        QCOMPARE(table.Remove(&lenses[1]), static_cast<int*>(nullptr));
        QCOMPARE(table.LensOf(&handles[1]), static_cast<double*>(nullptr));
        QCOMPARE(table.Count(), 2);
        QCOMPARE(table.Entries().at(0).second, &lenses[2]);
        QCOMPARE(table.Entries().at(1).second, &lenses[0]);
    }

    // --- the scene ---

    void overview()
    {
        ChronoFixture f;
        QCOMPARE(f.graph->boundingRect(), QRectF(0, 0, 800, 200));
        const TimeAxis* axis = f.graph->GetPlot()->GetTimeAxis();
        // The axis ends at the picture's right edge: every row is drawn and
        // a bar can reach the last one.
        QCOMPARE(axis->GetStartPoint().x(), 40.0);
        QCOMPARE(axis->GetEndPoint().x(), 800.0);
        QCOMPARE(f.Row(800), kChronoRows - 1);
        QCOMPARE(f.graph->GetMode(), 0);
        QCOMPARE(f.scene.items().size(), 1);

        // The rising line reaches the top right corner of the picture, with
        // the cache and without.
        for (bool cache : {true, false}) {
            const QImage image = f.Render(cache);
            QVERIFY2(Dark(image, 798, 8, 12), cache ? "cached" : "direct");
            QVERIFY(Dark(image, 42, 188, 192));
        }
        // Each SetDataSet one more overview.
        f.scene.SetDataSet(f.data.get());
        QVERIFY(f.scene.GetGraph() != f.graph);
        QCOMPARE(f.scene.items().size(), 2);
    }

    void dragAndAddLens_data()
    {
        QTest::addColumn<double>("pressX");
        QTest::addColumn<double>("releaseX");
        QTest::addColumn<double>("left");
        QTest::addColumn<double>("width");
        QTest::newRow("left to right") << 200.0 << 300.0 << 200.0 << 100.0;
        QTest::newRow("right to left") << 300.0 << 200.0 << 200.0 << 100.0;
        QTest::newRow("from left of the axis") << 5.0 << 120.0 << 40.0 << 80.0;
        QTest::newRow("past the right edge") << 700.0 << 850.0 << 700.0 << 100.0;
        // A press without a drag: a lens and bar of width 0 there.
        QTest::newRow("no drag") << 250.0 << 250.0 << 250.0 << 0.0;
    }

    void dragAndAddLens()
    {
        QFETCH(double, pressX);
        QFETCH(double, releaseX);
        QFETCH(double, left);
        QFETCH(double, width);
        ChronoFixture f;
        f.Drag(QPointF(pressX, 50), QPointF(releaseX, 80));
        QCOMPARE(f.graph->GetMode(), 1);
        QCOMPARE(f.graph->GetRubberBand(), QRectF(pressX, 0, releaseX - pressX, 200));
        f.graph->addLens();
        QCOMPARE(f.graph->GetMode(), 0);
        QCOMPARE(f.graph->GetRubberBand().width(), 0.0);
        QCOMPARE(f.graph->GetLenses().Count(), 1);
        ChronoGraphPositionHandle* bar = f.graph->GetLenses().Entries().first().first;
        LensGraphItem* lens = f.graph->GetLenses().Entries().first().second;
        QCOMPARE(bar->pos(), QPointF(left, 0));
        QCOMPARE(bar->GetRect(), QRectF(0, 190, width, 10));
        QCOMPARE(bar->GetMinX(), 40.0f);
        QCOMPARE(bar->GetMaxX(), 800.0f);
        QCOMPARE(bar->zValue(), 10.0);
        QCOMPARE(lens->pos(), QPointF(left, 0));
        QCOMPARE(lens->GetRect(), QRectF(0, 0, width, 200));
        QCOMPARE(lens->GetFrom(), f.Row(left));
        QCOMPARE(lens->GetTo(), f.Row(left + width));
        QVERIFY(lens->GetFrom() >= 0 && lens->GetTo() <= kChronoRows - 1);
        QVERIFY(lens->isSelected());
        QVERIFY(lens->GetArrow(0)->isVisible() && lens->GetArrow(1)->isVisible());
        QCOMPARE(lens->GetArrow(1)->pos(), QPointF(width, 100));
        // The lens's axis spans the panel and counts its own rows.
        QCOMPARE(lens->GetPlot()->GetTimeAxis()->GetEndPoint().x()
                     - lens->GetPlot()->GetTimeAxis()->GetStartPoint().x(),
                 width);
        QCOMPARE(lens->GetPlot()->GetTimeAxis()->GetLastIndex(), lens->GetTo() - lens->GetFrom() - 1);
        // Drawing it (also empty) reads nothing outside the data.
        f.Render(false);
    }

    void exactRows()
    {
        ChronoFixture f;
        LensGraphItem* lens = f.AddLens(200, 300);
        // trunc(7999 * 160 / 760) and trunc(7999 * 260 / 760).
        QCOMPARE(lens->GetFrom(), 1684);
        QCOMPARE(lens->GetTo(), 2736);
    }

    void barDragged_data()
    {
        QTest::addColumn<double>("by");
        QTest::addColumn<double>("barX");
        QTest::newRow("within") << 150.0 << 350.0;
        QTest::newRow("past the right end") << 900.0 << 700.0;
        QTest::newRow("past the left end") << -400.0 << 40.0;
    }

    void barDragged()
    {
        QFETCH(double, by);
        QFETCH(double, barX);
        for (bool locked : {false, true}) {
            ChronoFixture f;
            LensGraphItem* lens = f.AddLens(200, 300);
            ChronoGraphPositionHandle* bar = lens->GetPositionHandle();
            lens->SetRect(QRectF(0, 0, 200, 200)); // widened: twice the pixels
            if (locked) {
                bar->lockedChanged(true);
                // Locking centres the lens above its bar at once.
                QCOMPARE(lens->x(), 200 - 100 + 50.0);
            }
            const double lensX = lens->x();
            const QPointF grab(250, 195);
            f.Drag(grab, grab + QPointF(by, 3));
            QCOMPARE(bar->pos(), QPointF(barX, 0));
            QCOMPARE(lens->GetFrom(), f.Row(barX));
            QCOMPARE(lens->GetTo(), f.Row(barX + 100));
            QVERIFY(lens->GetTo() <= kChronoRows - 1);
            // A locked bar carries its lens centred above it; an unlocked
            // one changes only the rows.
            QCOMPARE(lens->x(), locked ? barX - 100 + 50 : lensX);
            QCOMPARE(lens->GetRect().width(), 200.0);
        }
    }

    void barResized_data()
    {
        QTest::addColumn<int>("side");
        QTest::addColumn<double>("by");
        QTest::addColumn<QRectF>("rect");
        QTest::newRow("right end out") << 1 << 40.0 << QRectF(0, 190, 140, 10);
        QTest::newRow("left end out") << 0 << -30.0 << QRectF(-30, 190, 130, 10);
        QTest::newRow("right end past the limit") << 1 << 500.0 << QRectF(0, 190, 100, 10);
        QTest::newRow("left end past the limit") << 0 << -200.0 << QRectF(0, 190, 100, 10);
        QTest::newRow("squeezed to 5 px") << 1 << -95.0 << QRectF(0, 190, 100, 10);
    }

    void barResized()
    {
        QFETCH(int, side);
        QFETCH(double, by);
        QFETCH(QRectF, rect);
        ChronoFixture f;
        LensGraphItem* lens = f.AddLens(200, 300);
        ChronoGraphPositionHandle* bar = lens->GetPositionHandle();
        const QPointF grab = bar->GetEndHandle(side)->mapToScene(QPointF(side == 0 ? 8 : 2, 5));
        f.Drag(grab, grab + QPointF(by, 0), false);
        QCOMPARE(bar->GetRect(), rect);
        // The end handles sit at the bar's ends, taken or refused.
        QCOMPARE(bar->GetEndHandle(0)->pos(), rect.topLeft());
        QCOMPARE(bar->GetEndHandle(1)->pos(), QPointF(rect.right() - 10, rect.top()));
        QCOMPARE(lens->GetFrom(), f.Row(int(200 + rect.x())));
        QCOMPARE(lens->GetTo(), f.Row(int(200 + rect.x()) + rect.width()));
    }

    void barKeys_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("presses");
        QTest::addColumn<double>("left");
        QTest::newRow("one right") << int(Qt::Key_Right) << 1 << 210.0;
        QTest::newRow("one left") << int(Qt::Key_Left) << 1 << 190.0;
        // Held at the limits: the lens never asks for rows past the data.
        QTest::newRow("many right") << int(Qt::Key_Right) << 100 << 700.0;
        QTest::newRow("many left") << int(Qt::Key_Left) << 100 << 40.0;
    }

    void barKeys()
    {
        QFETCH(int, key);
        QFETCH(int, presses);
        QFETCH(double, left);
        ChronoFixture f;
        LensGraphItem* lens = f.AddLens(200, 300);
        ChronoGraphPositionHandle* bar = lens->GetPositionHandle();
        QSignalSpy sized(bar, &ChronoGraphPositionHandle::sizeChanged);
        f.Key(bar, key, presses);
        QCOMPARE(sized.count(), presses);
        QCOMPARE(bar->Geometry().Left(), int(left));
        QCOMPARE(bar->GetRect().width(), 100.0);
        QCOMPARE(bar->GetEndHandle(0)->pos().x(), bar->GetRect().x());
        QCOMPARE(lens->GetFrom(), f.Row(left));
        QCOMPARE(lens->GetTo(), f.Row(left + 100));
        QVERIFY(lens->GetFrom() >= 0 && lens->GetTo() <= kChronoRows - 1);
        // Other keys are left to others.
        f.Key(bar, Qt::Key_Up);
        QCOMPARE(sized.count(), presses);
    }

    void lensWidenedByArrow()
    {
        ChronoFixture f;
        LensGraphItem* lens = f.AddLens(200, 300);
        const int from = lens->GetFrom();
        const int to = lens->GetTo();
        const QPointF grab = lens->GetArrow(1)->scenePos();
        f.Drag(grab, grab + QPointF(100, 0));
        // The same rows over twice the pixels.
        QCOMPARE(lens->GetRect(), QRectF(0, 0, 200, 200));
        QCOMPARE(lens->GetFrom(), from);
        QCOMPARE(lens->GetTo(), to);
        QCOMPARE(lens->GetArrow(1)->pos(), QPointF(200, 100));
        QVERIFY(!lens->GetArrow(1)->isVisible()); // hidden on release
        // A double-click selects the lens again and shows its arrows.
        const QPointF inside(300, 150);
        f.Mouse(QEvent::GraphicsSceneMousePress, inside, Qt::LeftButton);
        f.Mouse(QEvent::GraphicsSceneMouseRelease, inside, Qt::LeftButton);
        f.Mouse(QEvent::GraphicsSceneMouseDoubleClick, inside, Qt::LeftButton);
        f.Mouse(QEvent::GraphicsSceneMouseRelease, inside, Qt::LeftButton);
        QVERIFY(lens->isSelected());
        QVERIFY(lens->GetArrow(0)->isVisible());
        QCOMPARE(lens->pos(), QPointF(200, 0));
        // The left arrow narrows from the left; 5 px or less is refused.
        const QPointF left = lens->GetArrow(0)->scenePos();
        f.Drag(left, left + QPointF(50, 0));
        QCOMPARE(lens->GetRect(), QRectF(50, 0, 150, 200));
        const QPointF again = lens->GetArrow(0)->scenePos();
        f.Drag(again, again + QPointF(148, 0));
        QCOMPARE(lens->GetRect(), QRectF(50, 0, 150, 200));
        QCOMPARE(lens->GetArrow(0)->pos(), QPointF(50, 100));
        // Left and Right keys move the panel inside the item.
        f.Key(lens, Qt::Key_Right, 2);
        QCOMPARE(lens->GetRect(), QRectF(70, 0, 150, 200));
    }

    void lensMovedAfterDoubleClick()
    {
        for (bool locked : {false, true}) {
            ChronoFixture f;
            LensGraphItem* lens = f.AddLens(200, 300);
            ChronoGraphPositionHandle* bar = lens->GetPositionHandle();
            bar->lockedChanged(locked);
            const int from = lens->GetFrom();
            // A drag inside a lens marks a range; the lens stays.
            f.Drag(QPointF(220, 60), QPointF(260, 60));
            QCOMPARE(lens->pos(), QPointF(200, 0));
            QCOMPARE(lens->GetRubberBand(), QRectF(20, 0, 40, 200));
            // Double-click and drag moves it (y held at 0), then back to
            // marking ranges.
            const QPointF at(250, 100);
            f.Mouse(QEvent::GraphicsSceneMousePress, at, Qt::LeftButton);
            f.Mouse(QEvent::GraphicsSceneMouseRelease, at, Qt::LeftButton);
            f.Mouse(QEvent::GraphicsSceneMouseDoubleClick, at, Qt::LeftButton);
            QCOMPARE(lens->GetMode(), 0);
            f.Mouse(QEvent::GraphicsSceneMouseMove, at + QPointF(100, 40), Qt::LeftButton, at);
            f.Mouse(QEvent::GraphicsSceneMouseRelease, at + QPointF(100, 40), Qt::LeftButton, at);
            QCOMPARE(lens->GetMode(), 1);
            QCOMPARE(lens->pos(), QPointF(300, 0));
            if (locked) {
                // The bar follows, centred below, and the rows with it.
                QCOMPARE(bar->pos(), QPointF(300, 0));
                QCOMPARE(lens->GetFrom(), f.Row(300));
            } else {
                QCOMPARE(bar->pos(), QPointF(200, 0));
                QCOMPARE(lens->GetFrom(), from);
            }
        }
    }

    void lockedBarHeldAtLimit()
    {
        ChronoFixture f;
        LensGraphItem* lens = f.AddLens(600, 700);
        ChronoGraphPositionHandle* bar = lens->GetPositionHandle();
        bar->lockedChanged(true);
        // A double-click is one only on the item that took the click before.
        f.Mouse(QEvent::GraphicsSceneMousePress, QPointF(650, 100), Qt::LeftButton);
        f.Mouse(QEvent::GraphicsSceneMouseRelease, QPointF(650, 100), Qt::LeftButton);
        f.Mouse(QEvent::GraphicsSceneMouseDoubleClick, QPointF(650, 100), Qt::LeftButton);
        f.Mouse(QEvent::GraphicsSceneMouseMove, QPointF(900, 100), Qt::LeftButton, QPointF(650, 100));
        // The bar stops at the right end of the axis, whatever the lens does.
        QCOMPARE(bar->pos().x(), 700.0);
        QCOMPARE(lens->GetTo(), kChronoRows - 1);
    }

    // The corner grip follows a drag, then snaps to its parent's
    // bottom-right corner and hides; the lens under it keeps its panel.
    void cornerGripSnapsBack()
    {
        ChronoFixture f;
        LensGraphItem* lens = f.AddLens(200, 300);
        auto* grip = new ChronoLensResizeHandle(lens);
        QVERIFY(!grip->isVisible());
        QCOMPARE(grip->boundingRect().adjusted(0.5, 0.5, -0.5, -0.5), QRectF(-7, -7, 14, 14));
        grip->setPos(40, 50);
        grip->show();
        // A selected lens would take the drag along with its grip.
        lens->setSelected(false);
        const QRectF panel = lens->GetRect();
        const QPointF start = grip->scenePos();
        f.Mouse(QEvent::GraphicsSceneMousePress, start, Qt::LeftButton);
        f.Mouse(QEvent::GraphicsSceneMouseMove, start + QPointF(30, 20), Qt::LeftButton, start);
        QCOMPARE(grip->pos(), QPointF(70, 70));
        f.Mouse(QEvent::GraphicsSceneMouseRelease, start + QPointF(30, 20), Qt::LeftButton, start);
        QCOMPARE(grip->pos(), lens->boundingRect().bottomRight());
        QCOMPARE(grip->pos(), QPointF(100, 200));
        QVERIFY(!grip->isVisible());
        QCOMPARE(lens->GetRect(), panel);
        QCOMPARE(lens->pos(), QPointF(200, 0));
    }

    // The bar's plain end piece has no behaviour of its own: a press on it
    // falls through to the bar, which moves and carries the piece; the bar
    // keeps its width.
    void plainBarPieceHasNoBehaviour()
    {
        ChronoFixture f;
        LensGraphItem* lens = f.AddLens(200, 300);
        ChronoGraphPositionHandle* bar = lens->GetPositionHandle();
        auto* piece = new ChronoGraphPositionResize(bar);
        piece->setPolygon(QPolygonF() << QPointF(0, 190) << QPointF(10, 190) << QPointF(10, 200) << QPointF(0, 200));
        piece->setZValue(20);
        piece->setPos(40, 0);
        QCOMPARE(piece->flags(), QGraphicsItem::GraphicsItemFlags());
        const QRectF rect = bar->GetRect();
        const QPointF barAt = bar->pos();
        QSignalSpy moved(bar, &ChronoGraphPositionHandle::PositionChanged);
        QSignalSpy sized(bar, &ChronoGraphPositionHandle::sizeChanged);
        const QPointF grab = piece->mapToScene(QPointF(5, 195));
        QCOMPARE(f.scene.itemAt(grab, QTransform()), static_cast<QGraphicsItem*>(piece));
        f.Drag(grab, grab + QPointF(60, 0));
        QCOMPARE(bar->pos(), barAt + QPointF(60, 0));
        QVERIFY(moved.count() > 0);
        QCOMPARE(piece->pos(), QPointF(40, 0));
        QCOMPARE(piece->scenePos(), bar->scenePos() + QPointF(40, 0));
        QCOMPARE(bar->GetRect(), rect);
        QCOMPARE(sized.count(), 0);
    }

    void removeLens_data()
    {
        QTest::addColumn<bool>("byKey");
        QTest::newRow("Delete key") << true;
        QTest::newRow("Remove Lens") << false;
    }

    void removeLens()
    {
        QFETCH(bool, byKey);
        ChronoFixture f;
        LensGraphItem* first = f.AddLens(100, 200);
        LensGraphItem* second = f.AddLens(300, 400);
        LensGraphItem* third = f.AddLens(500, 600);
        QPointer<LensGraphItem> lens = second;
        QPointer<ChronoGraphPositionHandle> bar = second->GetPositionHandle();
        if (byKey) {
            f.Key(second, Qt::Key_Delete);
        } else {
            // In move mode the menu holds "Remove Lens" only.
            f.Mouse(QEvent::GraphicsSceneMouseDoubleClick, QPointF(350, 100), Qt::LeftButton);
            f.Mouse(QEvent::GraphicsSceneMouseRelease, QPointF(350, 100), Qt::LeftButton);
            f.Mouse(QEvent::GraphicsSceneMouseDoubleClick, QPointF(350, 100), Qt::LeftButton);
            f.Mouse(QEvent::GraphicsSceneMousePress, QPointF(350, 100), Qt::RightButton);
            QMenu* menu = second->GetContextMenu();
            QVERIFY(menu);
            QCOMPARE(menu->actions().size(), 1);
            MenuAction(menu, "Remove Lens")->trigger();
        }
        // Out of the scene at once, deleted once back in the event loop.
        QVERIFY(!lens->scene());
        QVERIFY(!bar->scene());
        FlushDeletes();
        QVERIFY(!lens);
        QVERIFY(!bar);
        QCOMPARE(f.graph->GetLenses().Count(), 2);
        QCOMPARE(f.graph->GetLenses().Entries().at(0).second, first);
        QCOMPARE(f.graph->GetLenses().Entries().at(1).second, third);
        // Removing a lens twice does nothing more.
        f.graph->removeLensItem(first);
        f.graph->removeLensItem(first);
        FlushDeletes();
        QCOMPARE(f.graph->GetLenses().Count(), 1);
    }

    void labelOnOverview()
    {
        ChronoFixture f;
        f.Drag(QPointF(100, 20), QPointF(300, 20));
        f.Mouse(QEvent::GraphicsSceneMousePress, QPointF(200, 20), Qt::RightButton);
        QMenu* menu = f.graph->GetContextMenu();
        QVERIFY(MenuAction(menu, "Add Lens"));
        const int builds = f.graph->GetCacheBuilds();
        MenuAction(menu, "label2")->trigger();
        QCOMPARE(f.labels.two.GetSectionCount(), 1);
        QCOMPARE(f.labels.two.GetSection(0), qMakePair(f.Row(100), f.Row(300)));
        QCOMPARE(f.graph->GetRubberBand().width(), 0.0);
        QCOMPARE(f.graph->GetCacheBuilds(), builds + 1);
        // A green band over the range, none beside it.
        const QImage image = f.Render();
        const QRgb inside = image.pixel(200, 30);
        QVERIFY(qGreen(inside) > qRed(inside) + 20);
        const QRgb outside = image.pixel(500, 30);
        QCOMPARE(qGreen(outside), qRed(outside));
    }

    void labelInLens()
    {
        ChronoFixture f;
        LensGraphItem* lens = f.AddLens(200, 300);
        lens->SetRect(QRectF(0, 0, 200, 200));
        f.Drag(QPointF(250, 60), QPointF(350, 60));
        f.Mouse(QEvent::GraphicsSceneMousePress, QPointF(300, 60), Qt::RightButton);
        QMenu* menu = lens->GetContextMenu();
        QVERIFY(MenuAction(menu, "Remove Lens"));
        const int builds = f.graph->GetCacheBuilds();
        MenuAction(menu, "label3")->trigger();
        // Rows on the lens's own axis, from its first row: pixels 50 .. 150
        // of 200 over rows from .. to.
        TimeAxis* axis = lens->GetPlot()->GetTimeAxis();
        const QPair<int, int> section =
            qMakePair(lens->GetFrom() + axis->PixelToIndex(50), lens->GetFrom() + axis->PixelToIndex(150));
        QCOMPARE(f.labels.three.GetSectionCount(), 1);
        QCOMPARE(f.labels.three.GetSection(0), section);
        QVERIFY(section.first > lens->GetFrom() && section.second < lens->GetTo());
        // The overview shows the band too.
        QCOMPARE(f.graph->GetCacheBuilds(), builds + 1);
    }

    void barLockMenu()
    {
        ChronoFixture f;
        LensGraphItem* lens = f.AddLens(200, 300);
        lens->SetRect(QRectF(0, 0, 300, 200));
        ChronoGraphPositionHandle* bar = lens->GetPositionHandle();
        f.Mouse(QEvent::GraphicsSceneMousePress, QPointF(250, 195), Qt::RightButton);
        QAction* locked = MenuAction(bar->GetContextMenu(), "Locked");
        QVERIFY(locked && locked->isCheckable() && !locked->isChecked());
        locked->trigger();
        QVERIFY(bar->IsLocked());
        QCOMPARE(lens->x(), 200 - 150 + 50.0);
        // The circle turns from green to red.
        const QImage image = f.Render();
        QCOMPARE(QColor(image.pixel(250, 195)), QColor(Qt::red));
    }

    void noData()
    {
        StudyLabels labels;
        ChronoLensScene scene(&labels.collection);
        scene.SetDataSet(nullptr);
        scene.GetGraph()->addLens();
        QCOMPARE(scene.GetGraph()->GetLenses().Count(), 0);
        QImage image(800, 200, QImage::Format_RGB32);
        QPainter painter(&image);
        scene.render(&painter);
    }

    // --- the window ---

    void statistics_data()
    {
        QTest::addColumn<int>("lenses");
        QTest::addColumn<bool>("removeFirst");
        QTest::newRow("no lens") << 0 << false;
        QTest::newRow("two lenses") << 2 << false;
        QTest::newRow("three, the first removed") << 3 << true;
    }

    // The overview and its lens bars stay whole in the window's view however
    // many lenses there are, also one whose arrow reaches past the right edge
    // (the scene grows, and scroll bars must not cover the bars).
    void overviewStaysInSight()
    {
        auto data = ChronoData();
        StudyLabels labels;
        ChronoLensWidget window(data.get(), &labels.collection);
        WindowFit::Fit(&window);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QGraphicsView* view = window.GetView();
        const QList<QPair<double, double>> ranges = {{100, 200}, {300, 380}, {700, 799}, {40, 799}};
        for (int lenses = 0; lenses <= ranges.size(); ++lenses) {
            if (lenses > 0)
                AddWindowLenses(window, {ranges.at(lenses - 1)});
            QApplication::processEvents();
            const QRect overview = view->mapFromScene(QRectF(0, 0, 800, 200)).boundingRect();
            QVERIFY2(view->viewport()->rect().contains(overview),
                     qPrintable(QString("%1 lenses: overview %2,%3 %4x%5 in a viewport of %6x%7")
                                    .arg(lenses)
                                    .arg(overview.x())
                                    .arg(overview.y())
                                    .arg(overview.width())
                                    .arg(overview.height())
                                    .arg(view->viewport()->width())
                                    .arg(view->viewport()->height())));
        }
        QVERIFY(window.GetScene()->itemsBoundingRect().right() > 800); // the last arrow reaches out
    }

    void statistics()
    {
        QFETCH(int, lenses);
        QFETCH(bool, removeFirst);
        auto data = ChronoData();
        StudyLabels labels;
        ChronoLensWidget window(data.get(), &labels.collection);
        QCOMPARE(window.windowTitle(), QString("ChronoLense"));
        ChronoLensGraph* graph = window.GetScene()->GetGraph();
        AddWindowLenses(window, kWindowRanges.mid(0, lenses));
        // Widened twice: half the items per pixel.
        if (lenses > 1)
            graph->GetLenses().Entries().at(1).second->SetRect(QRectF(0, 0, 160, 200));
        if (removeFirst) {
            graph->removeLensItem(graph->GetLenses().Entries().first().second);
            FlushDeletes();
        }
        ModalSeam::ClearAsked();
        window.GetStatsButton()->click();
        const QList<ModalSeam::Asked> asked = ModalSeam::AskedQuestions();
        QCOMPARE(asked.size(), 1);
        QCOMPARE(asked.first().title, QString("Visualisation Info"));
        QString expected = "Data Size: 8000\nVis Width: 760\nItems Per Pixel: 10.5263\n";
        const auto& entries = graph->GetLenses().Entries();
        QCOMPARE(entries.size(), removeFirst ? lenses - 1 : lenses);
        for (int i = 0; i < entries.size(); ++i) {
            const LensGraphItem* lens = entries.at(i).second;
            const int items = lens->GetTo() - lens->GetFrom();
            const int width = int(lens->GetRect().width());
            expected += QString("Lens %1 - No data items: %2 width: %3 items per pixel:%4\n")
                            .arg(i + 1)
                            .arg(items)
                            .arg(width)
                            .arg(QString::number(double(float(items) / float(width)), 'g', 6));
        }
        QCOMPARE(asked.first().text, expected);
        if (lenses == 2) {
            // In creation order; the second, twice as wide, shows about half
            // the items per pixel of its unwidened rows.
            QVERIFY(expected.contains("Lens 1 - No data items: 1053 width: 100 items per pixel:10.53\n"));
            QVERIFY(expected.contains("Lens 2 - No data items: 842 width: 160 items per pixel:5.2625\n"));
        }
    }

    void chartSeries_data() { statistics_data(); }

    void chartSeries()
    {
        QFETCH(int, lenses);
        QFETCH(bool, removeFirst);
        auto data = ChronoData();
        StudyLabels labels;
        ChronoLensWidget window(data.get(), &labels.collection);
        ChronoLensGraph* graph = window.GetScene()->GetGraph();
        AddWindowLenses(window, kWindowRanges.mid(0, lenses));
        if (removeFirst) {
            graph->removeLensItem(graph->GetLenses().Entries().first().second);
            FlushDeletes();
        }
        window.GetChartButton()->click();
        QCOMPARE(window.GetCharts().size(), 1);
        DualScaleVisualiser* chart = window.GetCharts().first()->GetVisualiser();
        QCOMPARE(chart->GetDataSize(), kChronoRows);
        QCOMPARE(chart->GetVisWidth(), 760);
        QList<QPair<QColor, Points>> expected = {{Qt::gray, Points{{0, 0.0}, {kChronoRows, 760.0}}}};
        for (int i = removeFirst ? 1 : 0; i < lenses; ++i) {
            const LensGraphItem* lens = graph->GetLenses().Entries().at(removeFirst ? i - 1 : i).second;
            const double x = kWindowRanges.at(i).first;
            const double w = kWindowRanges.at(i).second - x;
            expected.append({Qt::blue, Points{{lens->GetFrom(), x - 40}, {lens->GetTo(), x + w - 40}}});
        }
        QCOMPARE(chart->GetSeriesCount(), expected.size());
        for (int i = 0; i < expected.size(); ++i) {
            QCOMPARE(chart->GetSeries(i)->m_Color, expected.at(i).first);
            QCOMPARE(chart->GetSeries(i)->m_Points, expected.at(i).second);
        }
    }

    void exportWrites()
    {
        auto data = ChronoData();
        StudyLabels labels;
        ChronoLensWidget window(data.get(), &labels.collection);
        window.show();
        window.GetScene()->GetGraph()->addLens();
        QTemporaryDir dir;
        const QString path = dir.filePath("chrono.svg");
        ModalSeam::PushAnswer(path);
        PushSize(800, 200);
        window.GetSaveButton()->click();
        QCOMPARE(ModalSeam::AskedQuestions().first().text, QString("path"));
        QVERIFY(ErrorReporter::Shown().isEmpty());
        const QByteArray svg = TestSupport::ReadFile(path);
        QVERIFY(svg.contains("viewBox=\"0 0 800 200\""));
        QVERIFY(svg.contains("<title>SVG Generator Example Drawing</title>"));
        QVERIFY(svg.contains("<desc>An SVG drawing created by the SVG Generator Example provided with Qt.</desc>"));
        // The overview is drawn as lines, not its cached picture.
        QVERIFY(svg.contains("<polyline") || svg.contains("<path"));
        QVERIFY(!svg.contains("<image"));
        QVERIFY(window.GetScene()->IsCacheEnabled());
    }

    void exportCancelled_data()
    {
        QTest::addColumn<bool>("cancelFile");
        QTest::newRow("file dialog cancelled") << true;
        QTest::newRow("size dialog cancelled") << false;
    }

    void exportCancelled()
    {
        QFETCH(bool, cancelFile);
        auto data = ChronoData();
        StudyLabels labels;
        ChronoLensWidget window(data.get(), &labels.collection);
        QTemporaryDir dir;
        const QString path = dir.filePath("chrono.svg");
        if (cancelFile) {
            ModalSeam::PushCancel();
        } else {
            ModalSeam::PushAnswer(path);
            ModalSeam::PushCancel();
        }
        window.GetSaveButton()->click();
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files).size(), 0);
        QCOMPARE(ModalSeam::AskedQuestions().size(), cancelFile ? 1 : 2);
        QVERIFY(ErrorReporter::Shown().isEmpty());
        QVERIFY(window.GetScene()->IsCacheEnabled());
    }

    void exportFailureReported()
    {
        auto data = ChronoData();
        StudyLabels labels;
        ChronoLensWidget window(data.get(), &labels.collection);
        QTemporaryDir dir;
        const QString path = dir.filePath("missing/folder/chrono.svg");
        ModalSeam::PushAnswer(path);
        PushSize(300, 200);
        window.GetSaveButton()->click();
        QVERIFY(!QFile::exists(path));
        QCOMPARE(ErrorReporter::Shown().size(), 1);
        QCOMPARE(ErrorReporter::Last().first, QString("Error writing file"));
        // The overview is back on its cached picture.
        QVERIFY(window.GetScene()->IsCacheEnabled());
    }

    void launcherOpensIt()
    {
        auto data = ChronoData(100);
        auto launcher = std::make_unique<TemporalLensUserWindow>(data.get());
        QPushButton* button = launcher->GetButtons().at(12);
        QCOMPARE(button->text(), QString("Chrono Lens Plot"));
        QVERIFY(button->isEnabled());
        QVERIFY(button->toolTip().isEmpty());
        button->click();
        QCOMPARE(launcher->GetOpenedWindows().size(), 1);
        auto* window = qobject_cast<ChronoLensWidget*>(launcher->GetOpenedWindows().first());
        QVERIFY(window);
        QCOMPARE(window->windowTitle(), QString("ChronoLense"));
        // A scene window: the launcher's child, on its data and labels.
        QCOMPARE(window->parent(), launcher.get());
        QVERIFY(window->isVisible());
        QCOMPARE(window->GetDataSet(), data.get());
        QCOMPARE(window->GetLabels(), launcher->GetLabels());
        QCOMPARE(window->GetScene()->GetGraph()->LastRow(), 99);
        QPointer<ChronoLensWidget> alive = window;
        launcher.reset();
        QVERIFY(!alive);
    }

private:
    QFont m_Font;
};

KELVORA_TEST_MAIN(TestChronoLens)
#include "tst_chronolens.moc"
