#ifndef GLVISWINDOW_H
#define GLVISWINDOW_H

#include <QOpenGLWidget>

class QOpenGLFunctions_2_0;

// The base of the fixed-function 3-D views: a compatibility-profile context
// (immediate mode, lighting, name-stack picking) and the common GL state.
// Without such a context (no GL on the display) the view draws nothing and
// says so in the debug log; HasGL() tells tests.
class GLVisWindow : public QOpenGLWidget
{
    Q_OBJECT
public:
    explicit GLVisWindow(QWidget* parent = nullptr);
    bool HasGL() const { return m_GL != nullptr; }

    // The format every fixed-function view asks for.
    static QSurfaceFormat CompatibilityFormat();

protected:
    void initializeGL() override;
    void paintGL() override {}
    // Colour material, smooth hints, point smoothing, depth test, alpha
    // blending, flat shading. Set again before each picture because painting
    // text with a QPainter changes GL state.
    void SetCommonState();

    QOpenGLFunctions_2_0* m_GL = nullptr;
};

#endif // GLVISWINDOW_H
