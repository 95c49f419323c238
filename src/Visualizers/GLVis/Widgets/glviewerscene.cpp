/*
 * Feeds mouse, wheel and key input into a trackball and requests a repaint afterwards; drawing
 * code picks up the resulting rotation and scale through ApplyTransform.
 */
#include "Visualizers/GLVis/Widgets/glviewerscene.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QOpenGLFunctions_2_0>
#include <QWheelEvent>

GLViewerScene::GLViewerScene(QWidget* parent)
    : GLVisWindow(parent)
{
    // Without a focus policy the widget would get no key events.
    setFocusPolicy(Qt::StrongFocus);
}

void GLViewerScene::ApplyTransform()
{
    if (m_GL)
        m_GL->glMultMatrixf(m_Trackball.GetTransform().constData());
}

void GLViewerScene::RequestRepaint()
{
    // Counts requests, not paints: Qt may merge several update() calls into one paint.
    ++m_RepaintRequests;
    update();
}

void GLViewerScene::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        m_Trackball.Press(event->localPos());
}

void GLViewerScene::mouseMoveEvent(QMouseEvent* event)
{
    if (event->buttons() == Qt::NoButton)
        return;
    m_Trackball.Move(event->localPos());
    RequestRepaint();
}

void GLViewerScene::wheelEvent(QWheelEvent* event)
{
    m_Trackball.Wheel(event->angleDelta().y());
    RequestRepaint();
}

void GLViewerScene::keyPressEvent(QKeyEvent* event)
{
    m_Trackball.Key(event->key());
    RequestRepaint();
}
