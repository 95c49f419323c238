/*
 * Draws three coloured axis lines through the origin and supplies texts, positions and colours for
 * labels at their ends. Both methods repeat the extent 1.4 and the colours, so a change in one has
 * to be made in the other.
 */
#include "coordinateaxes3d.h"

#include <QOpenGLFunctions_2_0>

void CoordinateAxes3D::Draw(QOpenGLFunctions_2_0* gl) const
{
    // Line width may not change between glBegin and glEnd, so it is set before and put back to 1
    // after.
    gl->glLineWidth(2.0f);
    gl->glBegin(GL_LINES);
    gl->glColor4f(1.0f, 0.0f, 0.0f, 0.8f);
    gl->glVertex3f(-1.4f, 0.0f, 0.0f);
    gl->glVertex3f(1.4f, 0.0f, 0.0f);
    gl->glColor4f(0.0f, 1.0f, 0.0f, 0.8f);
    gl->glVertex3f(0.0f, -1.4f, 0.0f);
    gl->glVertex3f(0.0f, 1.4f, 0.0f);
    gl->glColor4f(0.0f, 0.0f, 1.0f, 0.8f);
    gl->glVertex3f(0.0f, 0.0f, -1.4f);
    gl->glVertex3f(0.0f, 0.0f, 1.4f);
    gl->glEnd();
    gl->glLineWidth(1.0f);
}

QVector<CoordinateAxes3D::Label> CoordinateAxes3D::GetLabels()
{
    const QColor red = QColor::fromRgbF(1.0, 0.0, 0.0, 0.8);
    const QColor green = QColor::fromRgbF(0.0, 1.0, 0.0, 0.8);
    const QColor blue = QColor::fromRgbF(0.0, 0.0, 1.0, 0.8);
    return {{QStringLiteral("X+"), QVector3D(1.4f, 0, 0), red},    {QStringLiteral("X-"), QVector3D(-1.4f, 0, 0), red},
            {QStringLiteral("Y-"), QVector3D(0, -1.4f, 0), green}, {QStringLiteral("Y+"), QVector3D(0, 1.4f, 0), green},
            {QStringLiteral("Z-"), QVector3D(0, 0, -1.4f), blue},  {QStringLiteral("Z+"), QVector3D(0, 0, 1.4f), blue}};
}
