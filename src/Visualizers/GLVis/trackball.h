#ifndef TRACKBALL_H
#define TRACKBALL_H

#include <QMatrix4x4>
#include <QPointF>
#include <QQuaternion>
#include <QRect>
#include <QVector2D>
#include <QVector3D>

// The orientation and zoom of a 3-D view and how pointer drags, arrow keys
// and the wheel change them. Kept apart from the widget so that the numbers
// are tested without a GL context.
class Trackball
{
public:
    static constexpr float kStepDegrees = 0.7f;
    static constexpr float kStartScale = 2.64f;

    // A left-button press: drags are measured from here.
    void Press(const QPointF& position);
    // A move while a button is held: a 0.7-degree turn about an axis that
    // swings towards the screen direction at right angles to the drag.
    void Move(const QPointF& position);
    // Wheel delta in eighths of a degree: a notch forward (120) divides the
    // scale by 1.125.
    void Wheel(int delta);
    // Qt::Key_Left/Up/Right/Down turn by one step; other keys change
    // nothing. Returns whether the key turned the scene.
    bool Key(int key);

    // Identity, turned by the rotation, scaled by the scale.
    QMatrix4x4 GetTransform() const;

    QVector2D GetPressPosition() const { return m_Press; }
    QVector3D GetAxis() const { return m_Axis; }
    QQuaternion GetRotation() const { return m_Rotation; }
    void SetRotation(const QQuaternion& rotation) { m_Rotation = rotation; }
    float GetScale() const { return m_Scale; }

private:
    QVector2D m_Press{0.0f, 0.0f};
    QVector3D m_Axis{0.0f, 1.0f, 0.0f};
    QQuaternion m_Rotation;
    float m_Scale = kStartScale;
};

namespace GLMaths {

// The orthographic box every crystal-ball view uses.
QMatrix4x4 OrthoBox();
// The same box fitted to a viewport: -5 to 5 across its shorter side and
// wider across the longer one, so that a sphere is drawn round in a window
// that is not square.
QMatrix4x4 OrthoBox(const QSize& viewport);
// Window position (x right, y down, in widget pixels) of a point under the
// given model-view-projection matrix and viewport; the depth in [0, 1] in z.
QVector3D ProjectToWidget(const QMatrix4x4& mvp, const QVector3D& point, const QRect& viewport);
// The pick matrix that maps a square of 'size' pixels around the widget
// position (x right, y down) onto the whole clip box, as GLU's.
QMatrix4x4 PickMatrix(const QPointF& widgetPosition, float size, const QRect& viewport);
// The first name of the hit record with the smallest minimum depth (depths
// compared as unsigned; the first such record wins ties), or -1 without
// hits. 'buffer' holds 'hits' records as the GL selection mode writes them;
// a record that runs past 'length' ends the walk.
qint64 NearestHitName(const quint32* buffer, int length, int hits);

} // namespace GLMaths

#endif // TRACKBALL_H
