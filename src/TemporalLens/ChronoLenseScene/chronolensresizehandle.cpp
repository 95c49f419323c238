/*
 * Lets a round corner grip be dragged through Qt's movable flag and snaps it back on release, next
 * to a bare polygon item.
 */
#include "chronolensresizehandle.h"

#include <QBrush>
#include <QCursor>
#include <QGraphicsSceneMouseEvent>

ChronoLensResizeHandle::ChronoLensResizeHandle(QGraphicsItem* parent)
    : QGraphicsEllipseItem(QRectF(-7, -7, 14, 14), parent)
{
    setBrush(QBrush(Qt::blue, Qt::SolidPattern));
    setFlags(ItemIsMovable);
    setAcceptHoverEvents(true);
    setVisible(false);
}

void ChronoLensResizeHandle::hoverEnterEvent(QGraphicsSceneHoverEvent*)
{
    setCursor(Qt::SizeFDiagCursor);
}

void ChronoLensResizeHandle::hoverLeaveEvent(QGraphicsSceneHoverEvent*)
{
    setCursor(Qt::ArrowCursor);
}

void ChronoLensResizeHandle::mouseReleaseEvent(QGraphicsSceneMouseEvent* event)
{
    QGraphicsEllipseItem::mouseReleaseEvent(event);
    // The corner is in the parent's coordinates, which are also those a child's setPos expects, so
    // nothing is mapped.
    if (QGraphicsItem* owner = parentItem())
        setPos(owner->boundingRect().bottomRight());
    hide();
}

ChronoGraphPositionResize::ChronoGraphPositionResize(QGraphicsItem* parent)
    : QGraphicsPolygonItem(parent)
{
}
