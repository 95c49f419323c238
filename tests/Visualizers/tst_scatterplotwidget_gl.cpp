/*
 * Feeds the 3D scatter plot synthetic points, key presses and mouse events, then checks the points
 * it keeps, its two rotation angles and its rendered picture. The first two tests read state back
 * through getters and show no window; the third grabs the framebuffer and is skipped where there
 * is no valid GL context. Pictures are judged by how many pixels pass a colour predicate, so small
 * differences in rasterising do not matter.
 */
#include "Visualizers/CalibrationPlots/scatterplotwidget.h"
#include "testmain.h"

#include <QOpenGLContext>
#include <QtTest>

#include <cmath>
#include <vector>

namespace {

int CountMatching(const QImage& image, bool (*match)(QRgb))
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            count += match(image.pixel(x, y)) ? 1 : 0;
    }
    return count;
}

bool ScatterRed(QRgb p)
{
    return qRed(p) > 200 && qGreen(p) < 60 && qBlue(p) < 60;
}

// The three channels must all be below 240, so a pure red point (255, 0, 0) does not count as ink.
bool ScatterInk(QRgb p)
{
    return qRed(p) < 240 && qGreen(p) < 240 && qBlue(p) < 240;
}

} // namespace

class TestScatterPlotWidget : public QObject
{
    Q_OBJECT
private slots:
    void pointsAreKeptAndThinned();
    void keysAndMouseTurnTheView();
    void drawsSphereFacesAndPoints();
};

void TestScatterPlotWidget::pointsAreKeptAndThinned()
{
    ScatterPlotWidget widget;
    std::vector<double> x{1, std::nan(""), 0}, y{0, 0, 1}, z{0, 0, 0};
    widget.SetPoints(x.data(), y.data(), z.data(), 3);
    QCOMPARE(widget.GetPoints().size(), 2); // the NaN row is left out
    QCOMPARE(widget.GetPoints().at(1), QVector3D(0, 1, 0));
    // Five points beyond three times the limit, so the count is no multiple of it. The bounds
    // below leave the thinning step open but demand more than half the limit.
    const int many = 3 * ScatterPlotWidget::kMaxDrawnPoints + 5;
    std::vector<double> big(static_cast<size_t>(many), 0.5);
    widget.SetPoints(big.data(), big.data(), big.data(), many);
    QVERIFY(widget.GetPoints().size() <= ScatterPlotWidget::kMaxDrawnPoints);
    QVERIFY(widget.GetPoints().size() > ScatterPlotWidget::kMaxDrawnPoints / 2);
    widget.SetPoints(nullptr, nullptr, nullptr, 0);
    QVERIFY(widget.GetPoints().isEmpty());
}

void TestScatterPlotWidget::keysAndMouseTurnTheView()
{
    ScatterPlotWidget widget;
    QCOMPARE(widget.focusPolicy(), Qt::StrongFocus);
    QTest::keyClick(&widget, Qt::Key_Left);
    QTest::keyClick(&widget, Qt::Key_Left);
    QTest::keyClick(&widget, Qt::Key_Up);
    QTest::keyClick(&widget, Qt::Key_Right);
    // A key press turns by 2 degrees: left, left, right gives 2 + 2 - 2 = 2.
    QCOMPARE(widget.GetRotationY(), 2.0);
    QCOMPARE(widget.GetRotationX(), 2.0);
    QTest::keyClick(&widget, Qt::Key_Down);
    QCOMPARE(widget.GetRotationX(), 0.0);
    // A drag of 20 pixels right and 10 down.
    QTest::mousePress(&widget, Qt::LeftButton, Qt::NoModifier, QPoint(50, 50));
    QMouseEvent move(QEvent::MouseMove, QPointF(70, 60), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&widget, &move);
    // Dragging turns half a degree per pixel on top of the angles so far: 2 + 20 / 2 = 12 and 0 +
    // 10 / 2 = 5.
    QCOMPARE(widget.GetRotationY(), 12.0);
    QCOMPARE(widget.GetRotationX(), 5.0);
    // Moving without a button turns nothing.
    QMouseEvent hover(QEvent::MouseMove, QPointF(90, 90), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&widget, &hover);
    QCOMPARE(widget.GetRotationY(), 12.0);
}

void TestScatterPlotWidget::drawsSphereFacesAndPoints()
{
    ScatterPlotWidget widget;
    widget.resize(300, 300);
    widget.show();
    if (!QTest::qWaitForWindowExposed(&widget) || !widget.context() || !widget.context()->isValid())
        QSKIP("no OpenGL context on this display");
    const QImage empty = widget.grabFramebuffer();
    QVERIFY(CountMatching(empty, ScatterInk) > 500); // the wire sphere and the cube faces
    QCOMPARE(CountMatching(empty, ScatterRed), 0);
    std::vector<double> x, y, z;
    for (int i = 0; i < 400; ++i) {
        // Points 0.9 degrees apart on the unit circle in the plane z = 0.
        const double a = 2.0 * 3.141592653589793 * i / 400.0;
        x.push_back(std::cos(a));
        y.push_back(std::sin(a));
        z.push_back(0.0);
    }
    widget.SetPoints(x.data(), y.data(), z.data(), int(x.size()));
    const QImage points = widget.grabFramebuffer();
    QVERIFY(CountMatching(points, ScatterRed) > 100);
    // Turned about x by 90 degrees the ring of points is seen edge-on.
    for (int k = 0; k < 45; ++k)
        QTest::keyClick(&widget, Qt::Key_Up);
    // 45 presses at 2 degrees make the quarter turn, so the points overlap and fewer red pixels
    // remain.
    const QImage turned = widget.grabFramebuffer();
    QVERIFY(CountMatching(turned, ScatterRed) < CountMatching(points, ScatterRed));
}

KELVORA_TEST_MAIN(TestScatterPlotWidget)
#include "tst_scatterplotwidget_gl.moc"
