#include "Visualizers/GLVis/Widgets/glviswindow.h"

#include <QDebug>
#include <QOpenGLContext>
#include <QOpenGLFunctions_2_0>

GLVisWindow::GLVisWindow(QWidget* parent)
    : QOpenGLWidget(parent)
{
    setFormat(CompatibilityFormat());
    setAutoFillBackground(false);
}

QSurfaceFormat GLVisWindow::CompatibilityFormat()
{
    QSurfaceFormat format = QSurfaceFormat::defaultFormat();
    format.setRenderableType(QSurfaceFormat::OpenGL);
    format.setProfile(QSurfaceFormat::CompatibilityProfile);
    format.setVersion(2, 1);
    format.setDepthBufferSize(24);
    return format;
}

void GLVisWindow::initializeGL()
{
    m_GL = context() ? context()->versionFunctions<QOpenGLFunctions_2_0>() : nullptr;
    if (m_GL && !m_GL->initializeOpenGLFunctions())
        m_GL = nullptr;
    if (!m_GL) {
        qDebug() << "No compatibility-profile OpenGL 2 context: the 3-D view stays empty";
        return;
    }
    m_GL->glMatrixMode(GL_PROJECTION);
    m_GL->glLoadIdentity();
    m_GL->glMatrixMode(GL_MODELVIEW);
    m_GL->glLoadIdentity();
    SetCommonState();
}

// The picture is composed into the window with its alpha: blending keeps the
// cleared alpha of 1 so that what is drawn never turns see-through (and its
// colours are not mixed with the window behind).
void GLVisWindow::SetCommonState()
{
    m_GL->glEnable(GL_COLOR_MATERIAL);
    m_GL->glColorMaterial(GL_FRONT_AND_BACK, GL_AMBIENT_AND_DIFFUSE);
    m_GL->glShadeModel(GL_SMOOTH);
    m_GL->glHint(GL_POINT_SMOOTH_HINT, GL_NICEST);
    m_GL->glHint(GL_LINE_SMOOTH_HINT, GL_NICEST);
    m_GL->glEnable(GL_POINT_SMOOTH);
    m_GL->glEnable(GL_DEPTH_TEST);
    m_GL->glEnable(GL_BLEND);
    m_GL->glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    m_GL->glShadeModel(GL_FLAT);
}
