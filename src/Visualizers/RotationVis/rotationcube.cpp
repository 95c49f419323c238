/*
 * Holds the cube's shape and turns a row's two angles into a rotation. Drawing and FacingFace()
 * share ModelMatrix() and GetFace(), so the face reported as seen head-on agrees with the picture.
 */
#include "rotationcube.h"

#include "DataHandler/dataset.h"

namespace RotationCube {

const FaceShape& GetFace(int face)
{
    // The order follows the Face enum, which indexes this table. Corners run counter-clockwise as
    // seen from outside, in agreement with the normal.
    static const FaceShape faces[FaceCount] = {
        {QVector3D(0, 0, 1), QColor(255, 0, 0), {{-1, 1, 1}, {-1, -1, 1}, {1, -1, 1}, {1, 1, 1}}},
        {QVector3D(0, 0, -1), QColor(0, 255, 0), {{-1, 1, -1}, {1, 1, -1}, {1, -1, -1}, {-1, -1, -1}}},
        {QVector3D(0, 1, 0), QColor(0, 0, 255), {{-1, 1, -1}, {-1, 1, 1}, {1, 1, 1}, {1, 1, -1}}},
        {QVector3D(0, -1, 0), QColor(255, 255, 0), {{-1, -1, -1}, {1, -1, -1}, {1, -1, 1}, {-1, -1, 1}}},
        {QVector3D(-1, 0, 0), QColor(0, 255, 255), {{-1, 1, -1}, {-1, -1, -1}, {-1, -1, 1}, {-1, 1, 1}}},
        {QVector3D(1, 0, 0), QColor(255, 0, 255), {{1, 1, 1}, {1, -1, 1}, {1, -1, -1}, {1, 1, -1}}},
    };
    // An index out of range is clamped: -1 gives Front, 9 gives Right.
    return faces[qBound(0, face, FaceCount - 1)];
}

QMatrix4x4 ModelMatrix(double pitch, double roll)
{
    QMatrix4x4 m;
    // Each rotate() multiplies from the right, so the roll, written first, acts last on a point.
    m.rotate(float(roll), 0.0f, 0.0f, 1.0f);
    m.rotate(float(pitch), 1.0f, 0.0f, 0.0f);
    return m;
}

Face FacingFace(double pitch, double roll)
{
    const QMatrix4x4 m = ModelMatrix(pitch, roll);
    int best = Front;
    float bestZ = -2.0f;
    for (int f = 0; f < FaceCount; ++f) {
        // A pitch of 90 carries the normal (0, 1, 0) to (0, 0, 1), so Top faces the viewer. The
        // roll turns about z and leaves this value unchanged.
        const float z = m.mapVector(GetFace(f).normal).z();
        if (z > bestZ) {
            bestZ = z;
            best = f;
        }
    }
    return Face(best);
}

bool RowAngles(const DataSet* data, int pitchAttr, int rollAttr, qint64 row, double* pitch, double* roll)
{
    if (!data || row < 0 || row >= data->GetItemCount())
        return false;
    const int attributes = data->GetAttributeCount();
    if (pitchAttr < 0 || pitchAttr >= attributes || rollAttr < 0 || rollAttr >= attributes)
        return false;
    *pitch = data->GetValue(int(row), pitchAttr);
    *roll = data->GetValue(int(row), rollAttr);
    return true;
}

} // namespace RotationCube
