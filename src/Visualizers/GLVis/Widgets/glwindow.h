#ifndef GLWINDOW_H
#define GLWINDOW_H

#include "Visualizers/GLVis/Widgets/glviswindow.h"

// The bare GL base of the parallel-coordinates view: the compatibility
// context and nothing of the crystal-ball state; subclasses set up their own.
class GLWindow : public QOpenGLWidget
{
    Q_OBJECT
public:
    explicit GLWindow(QWidget* parent = nullptr);
    bool HasGL() const { return m_GL != nullptr; }

protected:
    void initializeGL() override;

    QOpenGLFunctions_2_0* m_GL = nullptr;
};

#endif // GLWINDOW_H
