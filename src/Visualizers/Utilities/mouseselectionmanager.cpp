/*
 * Keeps a dragged rectangle as two corners with four edge numbers, and draws it through QPainter
 * or as an OpenGL quad. Setting either corner activates the selection, but both drawing methods
 * wait until the two corners are set, so a press without a drag point shows nothing. Neither
 * method changes the selection.
 */
#include "mouseselectionmanager.h"

#include <QColor>
#include <QDebug>
#include <QOpenGLContext>
#include <QOpenGLFunctions_2_0>
#include <QPainter>
#include <QString>

MouseSelectionManager::MouseSelectionManager() = default;

void MouseSelectionManager::Reset()
{
    *this = MouseSelectionManager();
}

void MouseSelectionManager::SetStartPoint(const QPoint& point)
{
    m_StartPoint = point;
    m_Active = true;
}

void MouseSelectionManager::SetEndPoint(const QPoint& point)
{
    m_EndPoint = point;
    m_Active = true;
}

void MouseSelectionManager::Paint(QPainter& painter, bool showValues) const
{
    // isNull() is true only when both coordinates are 0, so a corner at (0, 5) counts as set.
    if (!m_Active || m_StartPoint.isNull() || m_EndPoint.isNull())
        return;
    painter.setPen(QPen(Qt::lightGray));
    painter.setOpacity(0.7);
    // A drag up or to the left is filled all the same.
    painter.fillRect(QRectF(m_StartPoint.x(), m_StartPoint.y(), m_EndPoint.x() - m_StartPoint.x(),
                            m_EndPoint.y() - m_StartPoint.y())
                         .normalized(),
                     Qt::lightGray);
    // The numbers are drawn opaque over the translucent fill.
    painter.setOpacity(1.0);
    if (!showValues)
        return;
    painter.setPen(QPen(Qt::lightGray));
    // Corners at x 10 and 30 give 20, where the text of the upper and lower edge numbers begins.
    const int midX = static_cast<int>((m_StartPoint.x() + m_EndPoint.x()) * 0.5);
    const int midY = static_cast<int>((m_StartPoint.y() + m_EndPoint.y()) * 0.5);
    auto text = [&](double value, int x, int y) {
        if (value != 0.0)
            painter.drawText(x, y, QString::number(value, 'g', 6));
    };
    text(m_StartXValue, m_StartPoint.x(), midY);
    text(m_EndXValue, m_EndPoint.x(), midY);
    text(m_StartYValue, midX, m_StartPoint.y());
    text(m_EndYValue, midX, m_EndPoint.y());
}

void MouseSelectionManager::PaintGL() const
{
    if (!m_Active || m_StartPoint.isNull() || m_EndPoint.isNull())
        return;
    QOpenGLContext* context = QOpenGLContext::currentContext();
    // glBegin and its kin need a context that offers the 2.0 functions; a core profile gives null
    // here.
    auto* gl = context ? context->versionFunctions<QOpenGLFunctions_2_0>() : nullptr;
    if (!gl)
        return;
    qDebug() << "void MouseSelectionManager::PaintGL()";
    const QColor yellow(Qt::yellow);
    gl->glColor4f(float(yellow.redF()), float(yellow.greenF()), float(yellow.blueF()), 0.7f);
    gl->glBegin(GL_QUADS);
    // The corners go round the outline in order; swapping two neighbours would make the quad cross
    // itself.
    gl->glVertex3f(float(m_StartPoint.x()), float(m_StartPoint.y()), 0.0f);
    gl->glVertex3f(float(m_StartPoint.x()), float(m_EndPoint.y()), 0.0f);
    gl->glVertex3f(float(m_EndPoint.x()), float(m_EndPoint.y()), 0.0f);
    gl->glVertex3f(float(m_EndPoint.x()), float(m_StartPoint.y()), 0.0f);
    gl->glEnd();
    qDebug() << "Finished void MouseSelectionManager::PaintGL()";
}
