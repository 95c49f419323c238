/*
 * Drives the crystal ball widgets as a user would: generated rows go in as a data set, the points
 * and histogram are computed from them, and the tests then check pixels, picked names, ranges and
 * the windows left open. The tests that read pixels or pick show their widget first and skip when
 * it has no GL context, while playback, dropped segments and the dialog are checked on computed
 * state alone. ModalSeam stands in for the user at modal dialogs, so an answer has to be pushed
 * before the call that opens one. Windows opened from the main window, the strip or the table are
 * found through the application's list of top-level widgets.
 */
#include "Common/Widgets/columnwatch.h"
#include "Common/Widgets/modalseam.h"
#include "CutHandler/cutcollection.h"
#include "CutHandler/cutsegment.h"
#include "DataHandler/dataset.h"
#include "GUI/cuttablelineplotwidget.h"
#include "GUI/mainwindow.h"
#include "GUI/tableresultwidget.h"
#include "Visualizers/CrystalBall/Widgets/crystalballwidget.h"
#include "Visualizers/CrystalBall/crystalsphere.h"
#include "Visualizers/CrystalBall/Widgets/glcrystalball.h"
#include "Visualizers/CrystalBall/Widgets/glselectablecrystalball.h"
#include "Visualizers/CrystalBall/glsphericalplot.h"
#include "Visualizers/CrystalBall/Widgets/sphereattributedialog.h"
#include "Visualizers/CrystalBall/sphericalhistogram.h"
#include "Visualizers/GLVis/playback.h"
#include "Visualizers/GLVis/primitives.h"
#include "Visualizers/TimeIntensityGraph/timeaxis.h"
#include "testmain.h"
#include "testsupport.h"

#include <QAction>
#include <QComboBox>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QStatusBar>
#include <QtTest>
#include <cmath>

namespace {

// Rows pointing along +x, +y, +z and a spread of directions around them.
std::unique_ptr<DataSet> BallData(int rows)
{
    // The first three columns are the direction and the fourth is the row number, which later
    // tells by name whether a window still reads the right column after a removal.
    std::vector<std::vector<double>> columns(4);
    for (int i = 0; i < rows; ++i) {
        // x and y circle at radius 2 while z stays within -1..1, so no row has length zero and
        // each one has a direction. Row 0 is (2, 0, 0), and 2000 rows make a little over three
        // turns.
        const double t = i * 0.01;
        columns[0].push_back(std::cos(t) * 2.0);
        columns[1].push_back(std::sin(t) * 2.0);
        columns[2].push_back(std::sin(3 * t));
        columns[3].push_back(i);
    }
    return TestSupport::MakeColumnDataSet({"ax", "ay", "az", "n"}, std::move(columns));
}

bool BallShown(QWidget* widget)
{
    widget->show();
    // False when the window is not exposed in time, so callers wrap it in QVERIFY. HasGL() is
    // asked only after this has succeeded.
    return QTest::qWaitForWindowExposed(widget);
}

int CountPixels(const QImage& image, const std::function<bool(QRgb)>& test)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            count += test(image.pixel(x, y)) ? 1 : 0;
    return count;
}

// Answers the strip's menu with one entry.
class BallStrip : public CuttableLinePlotWidget
{
public:
    QString answer;

protected:
    QAction* ExecMenu(QMenu* menu, const QPoint&) override
    {
        // An entry must be visible and match the text exactly. Returning null is what a menu gives
        // when it is dismissed, so a missing entry shows up as nothing having been opened.
        for (QAction* action : menu->actions())
            if (action->isVisible() && action->text() == answer)
                return action;
        return nullptr;
    }
};

QList<CrystalBallWidget*> BallWindows()
{
    // The application lists hidden top-level widgets too, so an empty result means the windows are
    // destroyed and not merely closed.
    QList<CrystalBallWidget*> windows;
    for (QWidget* top : QApplication::topLevelWidgets())
        if (auto* ball = qobject_cast<CrystalBallWidget*>(top))
            windows << ball;
    return windows;
}

bool BallIsRed(QRgb p)
{
    // Limits instead of an exact colour let a somewhat darker or mixed red pass; a red of exactly
    // 200 does not.
    return qRed(p) > 200 && qGreen(p) < 60 && qBlue(p) < 60;
}

} // namespace

// The crystal ball under a real GL context (Xvfb and Mesa's software GL).
class TestCrystalBallGL : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void windowDrawsTheBallAndItsLayers();
    void pickSelectsTheLeafUnderThePointer();
    void doubleClickOutsideTheSphereSelectsNothing();
    void playbackGrowsThePlotFromTheRangeStart();
    void droppedSegmentBecomesTheRange();
    void opensFromTheMainWindowMenu();
    void dialogOffersEveryAttribute();
    void opensOnASegmentFromTheStripAndTheTables();
};

void TestCrystalBallGL::init()
{
    // Qt Test runs this before each test function. Answers left over from a test that failed
    // halfway would otherwise be taken by the next test's dialogs.
    ModalSeam::SetTestMode(true);
    ModalSeam::ClearAnswers();
    ModalSeam::ClearAsked();
}

void TestCrystalBallGL::windowDrawsTheBallAndItsLayers()
{
    auto data = BallData(2000);
    // The array is handed over on the heap and the test keeps no pointer to free it by. The bare
    // balls in other tests get a local array instead, declared before the ball so that it outlives
    // it.
    CrystalBallWidget window(new int[3]{0, 1, 2});
    QCOMPARE(window.windowTitle(), QStringLiteral("Crystal Ball"));
    QCOMPARE(window.size(), QSize(750, 600));
    window.SetDataSet(data.get());
    window.ComputeVisualisation();
    QVERIFY(BallShown(&window));
    GLCrystalBall* ball = window.GetCrystalBall();
    if (!ball->HasGL())
        QSKIP("No compatibility-profile OpenGL context on this display");
    QCOMPARE(ball->GetSphericalPlot()->GetPoints()->Count(), 2000);

    // Axes and the grey wireframe only: no rainbow colours yet.
    const QImage empty = ball->grabFramebuffer();
    // Makes sure that something was drawn at all; against a blank picture the later comparisons
    // would say little.
    QVERIFY(CountPixels(empty, [](QRgb p) { return p != qRgb(255, 255, 255); }) > 1000);
    // Takes strongly saturated colours but leaves out near-pure red, green and blue: orange (255,
    // 128, 0) counts, (255, 0, 0) does not. Whatever still passes in the empty picture is allowed
    // for through the count in "before".
    const auto rainbow = [](QRgb p) {
        return QColor(p).hsvSaturation() > 150 && !(qRed(p) > 200 && qGreen(p) < 60)
               && !(qBlue(p) > 200 && qGreen(p) < 60) && !(qGreen(p) > 200 && qRed(p) < 60 && qBlue(p) < 60);
    };
    const int before = CountPixels(empty, rainbow);

    QAction* plot = window.GetLayerAction("Spherical Plot");
    QVERIFY(plot && plot->isCheckable() && !plot->isChecked());
    // Triggering a checkable action toggles it, so this turns the layer on. Layer 0 is the plot
    // and layer 1 the histogram.
    plot->trigger();
    QVERIFY(ball->IsLayerShown(0));
    const QImage withPoints = ball->grabFramebuffer();
    QVERIFY2(CountPixels(withPoints, rainbow) > before + 50, "the points are drawn in rainbow colours");

    window.GetLayerAction("Spherical Histogram")->trigger();
    QVERIFY(ball->IsLayerShown(1));
    const QImage withPrisms = ball->grabFramebuffer();
    QVERIFY(withPrisms != withPoints);
    // The second trigger hides each layer again. Both have to be off before the keys are pressed:
    // the picture "empty" was taken that way, so a difference from it then comes from the turn and
    // not from a layer.
    window.GetLayerAction("Spherical Histogram")->trigger();
    window.GetLayerAction("Spherical Plot")->trigger();
    QVERIFY(!ball->IsLayerShown(0) && !ball->IsLayerShown(1));

    // The trackball turns the picture.
    QTest::keyClick(ball, Qt::Key_Left);
    QTest::keyClick(ball, Qt::Key_Up);
    QVERIFY(ball->grabFramebuffer() != empty);
}

void TestCrystalBallGL::pickSelectsTheLeafUnderThePointer()
{
    auto data = BallData(10);
    int attributes[3] = {0, 1, 2};
    GLSelectableCrystalBall ball(attributes);
    ball.resize(400, 400);
    ball.SetDataSet(data.get());
    ball.ComputeVisualisation();
    QVERIFY(BallShown(&ball));
    if (!ball.HasGL())
        QSKIP("No compatibility-profile OpenGL context on this display");
    QSignalSpy changed(&ball, &GLSelectableCrystalBall::SelectionChanged);

    // Off the axes (the z axis lies over the centre): a point on the front of
    // the sphere at 40 % of its radius right and 30 % up.
    const float pixelsPerUnit = 400.0f / 10.0f;
    // 400 pixels span 10 units, which makes 40 pixels per unit for a sphere of radius 1 before
    // scaling. At a scale of 2 the radius would be 80 pixels and the pointer (232, 176); y is
    // subtracted because pixel rows count downwards.
    const float radius = ball.GetTrackball().GetScale() * pixelsPerUnit;
    const QPoint pointer(200 + int(0.4f * radius), 200 - int(0.3f * radius));
    const qint64 name = ball.Pick(pointer);
    QVERIFY2(name >= 0 && name < 1280, qPrintable(QString::number(name)));

    // The expected leaf: the one whose direction the sphere shows there.
    const double x = (pointer.x() - 200) / double(radius);
    // Worked back from the whole-pixel pointer instead of reusing 0.4 and 0.3, since the
    // conversion to int cut off the fractions. The sign flips again to make y point up.
    const double y = (200 - pointer.y()) / double(radius);
    // On the unit sphere z follows from x and y, and the positive root is the side facing the
    // viewer: about 0.87 for 0.4 and 0.3.
    PointPrimitive front(x, y, std::sqrt(1.0 - x * x - y * y));
    const QList<TriangleTreePrimitive*> expected = SphericalHistogram::FindClosestFaces(ball.GetSphere(), &front);
    // One closest leaf and no tie, so the comparison with the picked name has a single right
    // answer and first() is valid.
    QCOMPARE(expected.size(), 1);
    QCOMPARE(quint32(name), expected.first()->id);

    QTest::mouseDClick(&ball, Qt::LeftButton, Qt::NoModifier, pointer);
    QCOMPARE(ball.GetSelectedFaces()->size(), 1);
    // Compares pointers: the selection holds the sphere's own leaves, not copies of them.
    QCOMPARE(ball.GetSelectedFaces()->first(), expected.first());
    QCOMPARE(changed.count(), 1);
    // The same leaf twice is selected once.
    QTest::mouseDClick(&ball, Qt::LeftButton, Qt::NoModifier, pointer);
    QCOMPARE(ball.GetSelectedFaces()->size(), 1);
    QCOMPARE(changed.count(), 1);
    // A right double click picks nothing.
    QTest::mouseDClick(&ball, Qt::RightButton, Qt::NoModifier, QPoint(200 - int(0.5f * radius), 200));
    // The click went half a radius to the left of the centre, away from the selected leaf, so a
    // pick there would show as a second entry.
    QCOMPARE(ball.GetSelectedFaces()->size(), 1);
    // The selected leaf is drawn red.
    const QImage picture = ball.grabFramebuffer();
    // Widget coordinates are used directly as picture coordinates, which holds at a device pixel
    // ratio of 1.
    QVERIFY(BallIsRed(picture.pixel(pointer)));
}

void TestCrystalBallGL::doubleClickOutsideTheSphereSelectsNothing()
{
    int attributes[3] = {0, 1, 2};
    GLSelectableCrystalBall ball(attributes);
    ball.resize(400, 400);
    QVERIFY(BallShown(&ball));
    if (!ball.HasGL())
        QSKIP("No compatibility-profile OpenGL context on this display");
    // Read after the window is exposed, so that the repaints of showing it are not counted against
    // the clicks below.
    const int repaints = ball.GetRepaintRequests();
    QCOMPARE(ball.Pick(QPoint(10, 390)), qint64(-1));
    QVERIFY(!ball.SelectAt(QPoint(10, 390)));
    // The x axis ends at 1.4 scaled: beyond the sphere, named with all bits.
    const int axisEnd = 200 + int(1.3f * ball.GetTrackball().GetScale() * 40.0f);
    const qint64 axis = ball.Pick(QPoint(axisEnd, 200));
    // The 64-bit result keeps this name apart from the -1 of an empty spot; in 32 signed bits the
    // two would be equal. SelectAt() has to turn down both.
    QCOMPARE(axis, qint64(0xFFFFFFFFu));
    QVERIFY(!ball.SelectAt(QPoint(axisEnd, 200)));
    QVERIFY(ball.GetSelectedFaces()->isEmpty());
    QCOMPARE(ball.GetRepaintRequests(), repaints);
}

void TestCrystalBallGL::playbackGrowsThePlotFromTheRangeStart()
{
    auto data = BallData(1000);
    CrystalBallWidget window(new int[3]{0, 1, 2});
    window.SetDataSet(data.get());
    window.ComputeVisualisation();
    GLCrystalBall* ball = window.GetCrystalBall();
    ball->SetRange(300, 400);
    // The end of a range is exclusive: 300 to 400 is rows 300..399, 100 samples.
    QCOMPARE(ball->GetShownSampleCount(), 100);
    QSignalSpy stopped(window.GetPlayBack(), &PlayBack::Stopped);
    window.GetButton("Play")->click();
    PlayBack* cursor = window.GetPlayBack();
    QVERIFY(cursor->IsPlaying());
    QCOMPARE(cursor->GetCurrentTime(), 300);
    // The plot holds rows 300..399 from its first point: the cursor's offset
    // is how many are shown, so the segment grows from nothing.
    QCOMPARE(ball->GetShownSampleCount(), 0);
    // The ticks are made by hand. No event loop runs between these calls, so the real timer cannot
    // add any and the counts are exact.
    for (int i = 0; i < 5; ++i)
        cursor->timeout();
    QCOMPARE(ball->GetShownSampleCount(), 5);
    window.GetButton("Pause")->click();
    cursor->timeout();
    QCOMPARE(ball->GetShownSampleCount(), 5);
    window.GetButton("Play")->click();
    cursor->timeout();
    // Play after Pause goes on from the fifth sample instead of starting over.
    QCOMPARE(ball->GetShownSampleCount(), 6);
    window.GetButton("Stop")->click();
    QCOMPARE(stopped.count(), 1);
    QCOMPARE(ball->GetShownSampleCount(), 100);
    // Pause before any Play: the cursor stands at the range's start.
    window.GetButton("Pause")->click();
    QCOMPARE(ball->GetShownSampleCount(), 0);
    window.GetButton("Stop")->click();
    // Played on its own (the timer), the whole range replays and stops.
    window.GetButton("Play")->click();
    // The third stop is the replay reaching its end; the first two came from the Stop button, one
    // of them after a Pause without Play. Waiting here runs the event loop, so the timer has 5
    // seconds for the 100 rows.
    QTRY_COMPARE_WITH_TIMEOUT(stopped.count(), 3, 5000);
    QCOMPARE(ball->GetShownSampleCount(), 100);
}

void TestCrystalBallGL::droppedSegmentBecomesTheRange()
{
    auto data = BallData(500);
    CutCollection cuts;
    cuts.InsertCut(0, 500, CutSegment::UNLABELED);
    // Splits the first cut in three: segment 0 is 0..100, segment 1 is 100..150 and segment 2 is
    // 150..500. That makes "1" the dropped segment and "3" the first index past the end.
    cuts.InsertCut(100, 150, CutSegment::RESULT);
    int attributes[3] = {0, 1, 2};
    GLCrystalBall ball(attributes);
    int from = -1;
    int to = -1;
    // Succeeds even without a data set, with the empty range 0..0. Setting the data then widens it
    // to all 500 rows.
    QVERIFY(ball.GetRange(&from, &to));
    QCOMPARE(from, 0);
    QCOMPARE(to, 0);
    ball.SetDataSet(data.get());
    ball.GetRange(&from, &to);
    QCOMPARE(to, 500);
    ball.ComputeVisualisation();
    // Without a cut collection nothing is taken.
    QVERIFY(!ball.DropSegment("1"));
    ball.SetCutCollection(&cuts);
    // Past the end, negative, not a number and empty: each is refused and must leave the range as
    // it was.
    for (const QByteArray& bad : {QByteArray("3"), QByteArray("-1"), QByteArray("x"), QByteArray("")})
        QVERIFY2(!ball.DropSegment(bad), bad.constData());
    ball.GetRange(&from, &to);
    QCOMPARE(to, 500);
    QVERIFY(ball.DropSegment("1"));
    ball.GetRange(&from, &to);
    QCOMPARE(from, 100);
    QCOMPARE(to, 150);
    QCOMPARE(ball.GetSphericalPlot()->GetPoints()->Count(), 50);
    int total = 0;
    for (const HistogramBin* bin : *ball.GetHistogram()->GetBins())
        total += bin->count;
    // Only a lower bound: the bins must account for at least the 50 points of the segment.
    QVERIFY(total >= 50);
}

void TestCrystalBallGL::opensFromTheMainWindowMenu()
{
    MainWindow w;
    auto data = BallData(300);
    // The main window takes the data set over, so the pointer is released and not freed here.
    w.SetDataSet(data.release());
    // Cancelling the attribute dialog opens nothing.
    ModalSeam::PushCancel();
    const int before = QApplication::topLevelWidgets().size();
    w.FindAction("Crystal Ball")->trigger();
    // Counting every top-level widget also catches a cancelled dialog that was left behind.
    QCOMPARE(QApplication::topLevelWidgets().size(), before);

    ModalSeam::PushDialogHandler([](QDialog* dialog) {
        auto* attributes = qobject_cast<SphereAttributeDialog*>(dialog);
        // Any other dialog is rejected, so no ball opens and the check on the window below fails.
        if (!attributes)
            return int(QDialog::Rejected);
        attributes->GetCombo(0)->setCurrentIndex(1);
        attributes->GetCombo(1)->setCurrentIndex(2);
        attributes->GetCombo(2)->setCurrentIndex(0);
        return int(QDialog::Accepted);
    });
    w.FindAction("Crystal Ball")->trigger();
    // Becomes null when the widget is destroyed, which lets the last check ask about the window
    // without touching a dangling pointer.
    QPointer<CrystalBallWidget> window;
    for (QWidget* top : QApplication::topLevelWidgets())
        if (auto* ball = qobject_cast<CrystalBallWidget*>(top))
            window = ball;
    QVERIFY(window);
    QVERIFY(window->isVisible());
    const SphericalPoints* points = window->GetCrystalBall()->GetSphericalPlot()->GetPoints();
    // Points are scaled to length 1, which is why the z of 2 in row 0 is expected as 1 below.
    QCOMPARE(points->Count(), 300);
    // x is attribute 1 (ay), y attribute 2 (az), z attribute 0 (ax): row 0 is
    // (0, 0, 2), straight up z.
    QCOMPARE(points->Z(0), 1.0f);
    QVERIFY(w.statusBar()->currentMessage().isEmpty());
    // A new data set closes the window that borrowed the old one.
    w.SetDataSet(BallData(10).release());
    QVERIFY(!window);
}

void TestCrystalBallGL::dialogOffersEveryAttribute()
{
    // Fewer attributes than axes: the same one has to be offered for all three.
    auto one = TestSupport::MakeColumnDataSet({"only"}, {{1.0, 2.0}});
    SphereAttributeDialog dialog(one.get());
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Sphere Attributes"));
    for (int axis = 0; axis < 3; ++axis) {
        QCOMPARE(dialog.GetCombo(axis)->count(), 1);
        QCOMPARE(dialog.GetCombo(axis)->currentText(), QStringLiteral("only"));
    }
    // Each call returns a new array that the caller must free with delete[].
    std::unique_ptr<int[]> chosen(dialog.GetAttributes());
    QCOMPARE(chosen[0], 0);
    QCOMPARE(chosen[2], 0);
    QVERIFY(dialog.findChild<QPushButton*>() != nullptr);
    QStringList buttons;
    for (QPushButton* button : dialog.findChildren<QPushButton*>())
        buttons << button->text();
    QCOMPARE(buttons, (QStringList{"Done", "Cancel"}));
}

void TestCrystalBallGL::opensOnASegmentFromTheStripAndTheTables()
{
    auto data = BallData(1000);
    CutCollection cuts;
    cuts.InsertCut(0, 1000, CutSegment::UNLABELED);
    CutSegment* segment = cuts.InsertCut(200, 400, CutSegment::RESULT);
    BallStrip strip;
    strip.SetDataSet(data.get());
    strip.SetCutCollection(&cuts);
    strip.SetSize(1240, 300);
    strip.AddPlot(0);
    strip.answer = "Open Crystal Ball";
    // Row 300 is the middle of the segment 200..400, well away from both cuts. The axis starts 40
    // pixels into the strip, and rounding up keeps the pixel from falling before the row.
    const int x = int(std::ceil(40.0f + strip.GetTimeAxis()->IndexToPixel(300)));
    // Cancelling the attribute dialog opens nothing.
    ModalSeam::PushCancel();
    strip.showContextMenu(QPoint(x, 100));
    QVERIFY(BallWindows().isEmpty());
    // Accepts the dialog as it stands, with no attribute chosen by hand.
    ModalSeam::PushAnswer(int(QDialog::Accepted));
    strip.showContextMenu(QPoint(x, 100));
    QCOMPARE(BallWindows().size(), 1);
    CrystalBallWidget* fromStrip = BallWindows().first();
    int from = -1;
    int to = -1;
    fromStrip->GetCrystalBall()->GetRange(&from, &to);
    QCOMPARE(from, 200);
    QCOMPARE(to, 400);
    QCOMPARE(fromStrip->GetCrystalBall()->GetSphericalPlot()->GetPoints()->Count(), 200);
    QVERIFY(fromStrip->isVisible());
    // The strip closes what it opened when its data goes.
    strip.CloseOpenedWindows();
    QVERIFY(BallWindows().isEmpty());

    TableResultWidget table;
    ColumnWatch watch(&table, &table); // the main window's, found from the panel
    table.SetDataSet(data.get());
    table.SetCutCollection(&cuts);
    table.AddSegment(data.get(), segment, 0, 200, 400, Qt::red);
    ModalSeam::PushDialogHandler([](QDialog* dialog) {
        auto* attributes = qobject_cast<SphereAttributeDialog*>(dialog);
        // Chooses columns 1, 2 and 3 ("ay", "az" and "n"), leaving out "ax" so that it can be
        // removed below. The null check skips the loop for a dialog of another type.
        for (int axis = 0; attributes && axis < 3; ++axis)
            attributes->GetCombo(axis)->setCurrentIndex(axis + 1);
        return int(QDialog::Accepted);
    });
    table.ContextAction("Open Crystal Ball", 0);
    QCOMPARE(BallWindows().size(), 1);
    BallWindows().first()->GetCrystalBall()->GetRange(&from, &to);
    QCOMPARE(from, 200);
    QCOMPARE(to, 400);
    // Its columns move down a place when the one before them goes: it reads
    // them where they are now.
    data->RemoveAttribute(QString("ax"));
    // The window is told through the watch and stays open. Its columns 1, 2 and 3 become 0, 1 and
    // 2, and the name of the last one shows that it is still "n".
    watch.ColumnsChanged(data.get());
    QCOMPARE(BallWindows().size(), 1);
    const int* shown = BallWindows().first()->GetAttributes();
    QCOMPARE((QVector<int>{shown[0], shown[1], shown[2]}), (QVector<int>{0, 1, 2}));
    QCOMPARE(data->GetAttributeName(shown[2]), QString("n"));
    // A new data set on the table closes it.
    auto other = BallData(10);
    table.SetDataSet(other.get());
    QVERIFY(BallWindows().isEmpty());
}

#include "tst_crystalball_gl.moc"
KELVORA_TEST_MAIN(TestCrystalBallGL)
