#ifndef CHRONOLENSRESIZEHANDLE_H
#define CHRONOLENSRESIZEHANDLE_H

#include <QGraphicsEllipseItem>
#include <QGraphicsPolygonItem>

// A round grip for the bottom-right corner of a lens-family item: a circle
// (-7, -7, 14, 14), movable and hidden until its owner shows it. Dragged, it
// follows the pointer; on release it jumps back to its parent's bottom-right
// corner and hides again. It changes nothing of its parent; the lens window
// creates none (lenses are widened with their arrows and bars).
class ChronoLensResizeHandle : public QGraphicsEllipseItem
{
public:
    explicit ChronoLensResizeHandle(QGraphicsItem* parent);

protected:
    void hoverEnterEvent(QGraphicsSceneHoverEvent* event) override;
    void hoverLeaveEvent(QGraphicsSceneHoverEvent* event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent* event) override;
};

// An end piece for a position bar with no behaviour of its own: a plain
// polygon item under its parent, moved only with it. Nothing creates one.
class ChronoGraphPositionResize : public QGraphicsPolygonItem
{
public:
    explicit ChronoGraphPositionResize(QGraphicsItem* parent);
};

#endif // CHRONOLENSRESIZEHANDLE_H
