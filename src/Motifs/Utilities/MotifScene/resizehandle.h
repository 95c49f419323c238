#ifndef RESIZEHANDLE_H
#define RESIZEHANDLE_H

#include <QGraphicsEllipseItem>

class MotifScene;

// The circle at a motif tile's bottom-right corner: dragged, it resizes the
// tile (top-left corner fixed); on release it snaps to the new corner and
// hides.
class ResizeHandle : public QGraphicsEllipseItem
{
public:
    ResizeHandle(QGraphicsItem* parent, MotifScene* scene);

    bool IsPressed() const { return m_Pressed; }

protected:
    void hoverEnterEvent(QGraphicsSceneHoverEvent* event) override;
    void hoverLeaveEvent(QGraphicsSceneHoverEvent* event) override;
    void mousePressEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent* event) override;
    QVariant itemChange(GraphicsItemChange change, const QVariant& value) override;

private:
    bool m_Pressed = false;
};

#endif // RESIZEHANDLE_H
