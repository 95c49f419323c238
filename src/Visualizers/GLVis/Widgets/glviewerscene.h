#ifndef GLVIEWERSCENE_H
#define GLVIEWERSCENE_H

#include "Visualizers/GLVis/Widgets/glviswindow.h"
#include "Visualizers/GLVis/trackball.h"

// A GL view turned by a quaternion trackball: left-button drags, the arrow
// keys (0.7 degrees a step) and the wheel (zoom by 1.125 a notch).
class GLViewerScene : public GLVisWindow
{
    Q_OBJECT
public:
    explicit GLViewerScene(QWidget* parent = nullptr);

    // Multiplies the current GL matrix by the rotation and scale.
    void ApplyTransform();
    Trackball& GetTrackball() { return m_Trackball; }
    const Trackball& GetTrackball() const { return m_Trackball; }
    // How many pictures were asked for (repaints), for tests.
    int GetRepaintRequests() const { return m_RepaintRequests; }

protected:
    void RequestRepaint();
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    Trackball m_Trackball;
    int m_RepaintRequests = 0;
};

#endif // GLVIEWERSCENE_H
