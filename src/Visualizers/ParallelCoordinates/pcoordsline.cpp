#include "pcoordsline.h"

#include <QOpenGLFunctions_2_0>
#include <QPainter>
#include <cmath>

QVector<QLineF> PCoordsLine::Pieces() const
{
    // A missing sample has no place on its axis: the polyline has a gap
    // there, the pieces to and from it are not drawn.
    QVector<QLineF> pieces;
    ForEachPiece([&pieces](const QPointF& from, const QPointF& to) { pieces.append(QLineF(from, to)); });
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
