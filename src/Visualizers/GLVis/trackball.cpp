/*
 * Turns pointer, key and wheel input into a rotation and a scale, and supplies the matrices and
 * the hit-buffer search for projecting and picking. A drag starts with Press; later Move calls
 * measure from that point and carry the swung axis over from one to the next. GetTransform
 * combines rotation and scale into one matrix, while the GLMaths functions keep no state.
 */
#include "trackball.h"

#include <QtMath>
#include <algorithm>
#include <cmath>

void Trackball::Press(const QPointF& position)
{
    m_Press = QVector2D(position);
}

// The press point stays fixed during a drag, so the farther the pointer is from it, the harder the
// axis is pulled. From axis (0, 1, 0), a drag of (0, 100) gives n = (1, 0, 0) and acc = 1, hence
// the axis (0.71, 0.71, 0).
void Trackball::Move(const QPointF& position)
{
    const QVector2D d = QVector2D(position) - m_Press;
    const QVector3D n = QVector3D(d.y(), d.x(), 0.0f).normalized();
    const float acc = d.length() / 100.0f;
    const QVector3D swung = m_Axis + n * acc;
    QVector2D planar(swung.x(), swung.y());
    planar = planar.length() > 0.0f ? planar.normalized() : QVector2D(0.0f, 0.0f);
    m_Axis = QVector3D(planar.x(), planar.y(), 0.0f);
    // Multiplying on the left turns about the view's fixed axes, not those of the turned scene. A
    // zero axis yields the identity.
    m_Rotation = QQuaternion::fromAxisAndAngle(m_Axis, kStepDegrees) * m_Rotation;
}

void Trackball::Wheel(int delta)
{
    m_Scale = float(double(m_Scale) * std::pow(1.125, -double(delta) * 0.125 / 15.0));
}

bool Trackball::Key(int key)
{
    QVector3D axis;
    switch (key) {
    case Qt::Key_Left: axis = QVector3D(0, 1, 0); break;
    case Qt::Key_Up: axis = QVector3D(-1, 0, 0); break;
    case Qt::Key_Right: axis = QVector3D(0, -1, 0); break;
    case Qt::Key_Down: axis = QVector3D(1, 0, 0); break;
    default: return false;
    }
    m_Rotation = QQuaternion::fromAxisAndAngle(axis, kStepDegrees) * m_Rotation;
    return true;
}

QMatrix4x4 Trackball::GetTransform() const
{
    QMatrix4x4 matrix;
    matrix.rotate(m_Rotation);
    matrix.scale(m_Scale);
    return matrix;
}

namespace GLMaths {

QMatrix4x4 OrthoBox()
{
    QMatrix4x4 matrix;
    matrix.ortho(-5.0f, 5.0f, -5.0f, 5.0f, -10.0f, 10.0f);
    return matrix;
}

QMatrix4x4 OrthoBox(const QSize& viewport)
{
    const float w = float(std::max(1, viewport.width()));
    const float h = float(std::max(1, viewport.height()));
    // For 800 x 400 pixels x becomes 10 and y stays 5.
    const float x = w >= h ? 5.0f * w / h : 5.0f;
    const float y = w >= h ? 5.0f : 5.0f * h / w;
    QMatrix4x4 matrix;
    matrix.ortho(-x, x, -y, y, -10.0f, 10.0f);
    return matrix;
}

QVector3D ProjectToWidget(const QMatrix4x4& mvp, const QVector3D& point, const QRect& viewport)
{
    const QVector4D clip = mvp * QVector4D(point, 1.0f);
    const float w = clip.w() != 0.0f ? clip.w() : 1.0f;
    const float nx = clip.x() / w;
    const float ny = clip.y() / w;
    const float nz = clip.z() / w;
    const float x = viewport.x() + (nx + 1.0f) * 0.5f * viewport.width();
    const float yUp = (ny + 1.0f) * 0.5f * viewport.height();
    return QVector3D(x, viewport.y() + viewport.height() - yUp, (nz + 1.0f) * 0.5f);
}

QMatrix4x4 PickMatrix(const QPointF& widgetPosition, float size, const QRect& viewport)
{
    // GL's window y runs upwards.
    const float x = float(widgetPosition.x());
    const float y = float(viewport.height() - widgetPosition.y());
    QMatrix4x4 matrix;
    // A point is scaled first, then shifted. With a 200 x 100 viewport at the origin, size 5 and x
    // = 150, the clip position 0.5 maps to 0.5 * 40 - 20 = 0, the centre.
    matrix.translate((viewport.width() - 2.0f * (x - viewport.x())) / size,
                     (viewport.height() - 2.0f * (y - viewport.y())) / size, 0.0f);
    matrix.scale(viewport.width() / size, viewport.height() / size, 1.0f);
    return matrix;
}

qint64 NearestHitName(const quint32* buffer, int length, int hits)
{
    qint64 best = -1;
    quint32 bestDepth = 0;
    bool found = false;
    int at = 0;
    for (int h = 0; h < hits; ++h) {
        if (at + 3 > length)
            break;
        const quint32 names = buffer[at];
        const quint32 minimumDepth = buffer[at + 1];
        // The sum is 64-bit because a large name count would overflow an int.
        if (qint64(at) + 3 + names > length)
            break;
        if (names > 0 && (!found || minimumDepth < bestDepth)) {
            found = true;
            bestDepth = minimumDepth;
            best = qint64(buffer[at + 3]);
        }
        at += 3 + int(names);
    }
    return best;
}

} // namespace GLMaths
