#include "pcoordsline.h"

#include <QOpenGLFunctions_2_0>
#include <QPainter>
#include <cmath>

QVector<QLineF> PCoordsLine::Pieces() const
{
    // A missing sample has no place on its axis: the polyline has a gap
    // there, the pieces to and from it are not drawn.
    const auto placed = [](const QPointF& p) { return std::isfinite(p.x()) && std::isfinite(p.y()); };
    QVector<QLineF> pieces;
    for (int k = 0; k + 1 < m_Crossings.size(); ++k)
        if (placed(m_Crossings[k].p2()) && placed(m_Crossings[k + 1].p1()))
            pieces.append(QLineF(m_Crossings[k].p2(), m_Crossings[k + 1].p1()));
    return pieces;
}

void PCoordsLine::Paint(QPainter& painter) const
{
    if (m_Crossings.size() < 2)
        return;
    painter.setOpacity(m_Alpha);
    painter.setPen(m_Colour);
    painter.drawLines(Pieces());
}

void PCoordsLine::PaintGL(QOpenGLFunctions_2_0* gl) const
{
    if (m_Crossings.size() < 2)
        return;
    gl->glColor4f(0, 0, 0, float(m_Alpha));
    gl->glBegin(GL_LINES);
    for (const QLineF& piece : Pieces()) {
        gl->glVertex3f(float(piece.x1()), float(piece.y1()), 0);
        gl->glVertex3f(float(piece.x2()), float(piece.y2()), 0);
    }
    gl->glEnd();
}
