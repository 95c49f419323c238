#ifndef ROTATIONCUBE_H
#define ROTATIONCUBE_H

#include <QColor>
#include <QMatrix4x4>
#include <QVector3D>

class DataSet;

// The cube of the rotation view: six coloured faces of the cube -1 .. 1,
// turned first by the pitch (degrees) about x and then by the roll (degrees)
// about z. The viewer looks down -z, so the face whose turned normal has the
// largest z is the one seen head-on.
namespace RotationCube {

enum Face { Front = 0, Back, Top, Bottom, Left, Right, FaceCount };

struct FaceShape
{
    QVector3D normal;
    QColor colour;
    QVector3D corners[4];
};

// Front red, back green, top blue, bottom yellow, left cyan, right magenta.
const FaceShape& GetFace(int face);
// Rz(roll) * Rx(pitch).
QMatrix4x4 ModelMatrix(double pitch, double roll);
Face FacingFace(double pitch, double roll);

// The pitch and roll of row 'row'; false (nothing to draw) for a row
// outside the data (negative included) or a column outside the attributes.
bool RowAngles(const DataSet* data, int pitchAttr, int rollAttr, qint64 row, double* pitch, double* roll);

} // namespace RotationCube

#endif // ROTATIONCUBE_H
