#ifndef COORDINATEAXES3D_H
#define COORDINATEAXES3D_H

#include <QColor>
#include <QString>
#include <QVector3D>
#include <QVector>

class QOpenGLFunctions_2_0;

// The labelled axis cross of the crystal ball: red x, green y, blue z from
// -1.4 to 1.4. The lines are drawn in GL; the labels are written by the view
// with a painter over the GL picture at the projected label positions.
class CoordinateAxes3D
{
public:
    struct Label
    {
        QString text;
        QVector3D position;
        QColor colour;
    };

    void Draw(QOpenGLFunctions_2_0* gl) const;
    // "X+" at (1.4, 0, 0), "X-", "Y-", "Y+", "Z-", "Z+", each in its axis
    // colour.
    static QVector<Label> GetLabels();
};

#endif // COORDINATEAXES3D_H
