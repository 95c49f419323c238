/*
 * Resolves the OpenGL 2.0 functions once the context exists and leaves m_GL null on failure.
 */
#include "Visualizers/GLVis/Widgets/glwindow.h"

#include <QDebug>
#include <QOpenGLContext>
#include <QOpenGLFunctions_2_0>

GLWindow::GLWindow(QWidget* parent)
    : QOpenGLWidget(parent)
{
    // Must happen before the widget is shown, because the context is created from this format.
    setFormat(GLVisWindow::CompatibilityFormat());
}

void GLWindow::initializeGL()
{
    m_GL = context() ? context()->versionFunctions<QOpenGLFunctions_2_0>() : nullptr;
    if (m_GL && !m_GL->initializeOpenGLFunctions())
        m_GL = nullptr;
    if (!m_GL)
        qDebug() << "No compatibility-profile OpenGL 2 context: the view stays empty";
}
