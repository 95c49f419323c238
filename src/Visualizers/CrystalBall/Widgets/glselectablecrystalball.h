#ifndef GLSELECTABLECRYSTALBALL_H
#define GLSELECTABLECRYSTALBALL_H

#include "Visualizers/CrystalBall/Widgets/glcrystalball.h"

#include <QList>

// A crystal ball whose leaves the user picks by double click (left button);
// picked leaves are drawn red. The selection only grows.
class GLSelectableCrystalBall : public GLCrystalBall
{
    Q_OBJECT
public:
    static constexpr int kPickSize = 5; // pixels around the pointer

    GLSelectableCrystalBall(int* attributes, QWidget* parent = nullptr);
    ~GLSelectableCrystalBall() override;

    // Owned by the ball, kept current while it lives.
    QList<TriangleTreePrimitive*>* GetSelectedFaces() const { return m_Selected.get(); }
    // The name of the nearest named primitive under the widget position: a
    // leaf id, the all-bits name of the axes and points (negative as a signed
    // number), or -1 without a hit or without GL.
    qint64 Pick(const QPoint& position);
    // A double click at the position: selects the leaf hit, if any. Returns
    // whether the selection was repainted.
    bool SelectAt(const QPoint& position);

signals:
    void SelectionChanged();

protected:
    void DrawScene(bool picking) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    std::unique_ptr<QList<TriangleTreePrimitive*>> m_Selected;
};

#endif // GLSELECTABLECRYSTALBALL_H
