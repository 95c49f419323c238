// The rubber-band rectangle drawn in a fixed-function GL picture, read back
// from a framebuffer in widget-pixel coordinates.
#include "Visualizers/Utilities/mouseselectionmanager.h"
#include "testmain.h"

#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFramebufferObject>
#include <QOpenGLFunctions_2_0>
#include <QtTest>
#include <memory>

namespace {

// Both sides exceed the largest coordinate in the data rows, 60, so no quad is clipped at the
// framebuffer edge.
const int kWidth = 120;
const int kHeight = 90;

// A compatibility context with a framebuffer of kWidth x kHeight pixels,
// projected so that GL coordinates are widget pixels (y down).
struct GLCanvas
{
    // Members are destroyed in reverse order: the framebuffer goes while its context still exists,
    // and the context before its surface.
    QOffscreenSurface surface;
    QOpenGLContext context;
    std::unique_ptr<QOpenGLFramebufferObject> fbo;
    QOpenGLFunctions_2_0* gl = nullptr;

    // Returns false at the first step that fails. The context must be current before the function
    // table is resolved and the framebuffer created, because both belong to it.
    bool Make()
    {
        QSurfaceFormat format;
        format.setVersion(2, 0);
        format.setProfile(QSurfaceFormat::CompatibilityProfile);
        surface.setFormat(format);
        surface.create();
        context.setFormat(format);
        if (!context.create() || !context.makeCurrent(&surface))
            return false;
        gl = context.versionFunctions<QOpenGLFunctions_2_0>();
        if (!gl || !gl->initializeOpenGLFunctions())
            return false;
        fbo = std::make_unique<QOpenGLFramebufferObject>(kWidth, kHeight);
        if (!fbo->bind())
            return false;
        gl->glViewport(0, 0, kWidth, kHeight);
        gl->glMatrixMode(GL_PROJECTION);
        gl->glLoadIdentity();
        // Bottom is kHeight and top is 0, so y = 0 is the top edge. toImage() flips GL's bottom-up
        // rows, so a vertex at y = 20 lands on image row 20.
        gl->glOrtho(0, kWidth, kHeight, 0, -1, 1);
        gl->glMatrixMode(GL_MODELVIEW);
        gl->glLoadIdentity();
        gl->glDisable(GL_DEPTH_TEST);
        gl->glEnable(GL_BLEND);
        // The framebuffer stays opaque, so its picture reads back unscaled.
        gl->glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ZERO, GL_ONE);
        return true;
    }

    QImage Draw(const MouseSelectionManager& selection)
    {
        gl->glClearColor(1, 1, 1, 1);
        gl->glClear(GL_COLOR_BUFFER_BIT);
        selection.PaintGL();
        gl->glFinish();
        return fbo->toImage().convertToFormat(QImage::Format_RGB32);
    }
};

// Returns the number of drawn pixels, or -1 at the first pixel that is neither white nor the
// expected yellow, leaving bounds untouched. Alpha 0.7 leaves 255 * 0.3 = 76.5 of white's blue, so
// 75 to 79 is accepted.
int YellowPixels(const QImage& image, QRect* bounds)
{
    int count = 0;
    QRect box;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = image.pixel(x, y);
            if (p == qRgb(255, 255, 255))
                continue;
            // Yellow at alpha 0.7 over white.
            if (qRed(p) < 250 || qGreen(p) < 250 || qAbs(qBlue(p) - 77) > 2)
                return -1;
            ++count;
            box |= QRect(x, y, 1, 1);
        }
    *bounds = box;
    return count;
}

} // namespace

class TestSelectionRectangleGL : public QObject
{
    Q_OBJECT

private slots:
    void quadCoversTheDraggedCorners_data();
    void quadCoversTheDraggedCorners();
    void withoutAContextNothingHappens();
};

void TestSelectionRectangleGL::quadCoversTheDraggedCorners_data()
{
    QTest::addColumn<bool>("active");
    QTest::addColumn<QPoint>("start");
    QTest::addColumn<QPoint>("end");
    QTest::addColumn<QRect>("drawn"); // empty: nothing drawn
    // A quad from 10 to 50 covers the pixel centres 10.5 to 49.5, which makes 40 columns, not 41.
    QTest::newRow("down and right") << true << QPoint(10, 20) << QPoint(50, 60) << QRect(10, 20, 40, 40);
    QTest::newRow("up and left") << true << QPoint(50, 60) << QPoint(10, 20) << QRect(10, 20, 40, 40);
    // A corner at (0, 0) is expected to draw nothing, although the drag spans an area.
    QTest::newRow("start at the origin") << true << QPoint(0, 0) << QPoint(50, 60) << QRect();
    QTest::newRow("end at the origin") << true << QPoint(10, 20) << QPoint(0, 0) << QRect();
    QTest::newRow("after Reset") << false << QPoint(10, 20) << QPoint(50, 60) << QRect();
}

void TestSelectionRectangleGL::quadCoversTheDraggedCorners()
{
    QFETCH(bool, active);
    QFETCH(QPoint, start);
    QFETCH(QPoint, end);
    QFETCH(QRect, drawn);
    GLCanvas canvas;
    if (!canvas.Make())
        QSKIP("No compatibility-profile OpenGL context on this display");
    MouseSelectionManager selection;
    selection.SetStartPoint(start);
    selection.SetEndPoint(end);
    if (!active)
        selection.Reset();
    // ignoreMessage also fails the test if the message never arrives, so both are announced just
    // for the rows that draw.
    if (!drawn.isEmpty()) {
        QTest::ignoreMessage(QtDebugMsg, "void MouseSelectionManager::PaintGL()");
        QTest::ignoreMessage(QtDebugMsg, "Finished void MouseSelectionManager::PaintGL()");
    }
    QRect bounds;
    const int count = YellowPixels(canvas.Draw(selection), &bounds);
    QVERIFY2(count >= 0, "a pixel that is neither white nor the translucent yellow");
    // With nothing drawn, the box stays a default QRect, which equals the empty expectation.
    QCOMPARE(bounds, drawn);
    // Matching bounds alone would accept a mere outline; 40 * 40 = 1600 pixels proves the quad is
    // filled.
    QCOMPARE(count, drawn.width() * drawn.height());
}

void TestSelectionRectangleGL::withoutAContextNothingHappens()
{
    // The canvas of the previous test is local to it, so its context is gone by now.
    QVERIFY(!QOpenGLContext::currentContext());
    MouseSelectionManager selection;
    selection.SetStartPoint(QPoint(10, 20));
    selection.SetEndPoint(QPoint(50, 60));
    selection.PaintGL();
    // Painting without a context must return quietly and keep the selection.
    QVERIFY(selection.IsActive());
}

KELVORA_TEST_MAIN(TestSelectionRectangleGL)
#include "tst_selectionrectangle_gl.moc"
