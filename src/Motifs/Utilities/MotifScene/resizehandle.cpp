/*
 * Turns a drag of the corner circle into new tile sizes. Pressing sets m_Pressed, and while it is
 * set each proposed position in itemChange becomes a SetRect on the parent tile.
 */
#include "resizehandle.h"

#include "motifgraphicsitem.h"

#include <QCursor>
#include <QDebug>
#include <QGraphicsSceneMouseEvent>

ResizeHandle::ResizeHandle(QGraphicsItem* parent, MotifScene* /*scene*/)
    : QGraphicsEllipseItem(-7, -7, 14, 14, parent)
{
    setFlags(ItemIsMovable | ItemSendsGeometryChanges | ItemIsSelectable);
    setAcceptHoverEvents(true);
    hide();
}

void ResizeHandle::hoverEnterEvent(QGraphicsSceneHoverEvent*)
{
    setCursor(Qt::SizeFDiagCursor);
}

void ResizeHandle::hoverLeaveEvent(QGraphicsSceneHoverEvent*)
{
    setCursor(Qt::ArrowCursor);
}

void ResizeHandle::mousePressEvent(QGraphicsSceneMouseEvent* event)
{
    m_Pressed = true;
    QGraphicsEllipseItem::mousePressEvent(event);
}

void ResizeHandle::mouseReleaseEvent(QGraphicsSceneMouseEvent* event)
{
    // Cleared before the snap below, because setPos also raises ItemPositionChange and would
    // otherwise resize the tile again.
    m_Pressed = false;
    QGraphicsEllipseItem::mouseReleaseEvent(event);
    if (parentItem()) {
        const QRectF tile = parentItem()->boundingRect();
        setPos(tile.x() + tile.width(), tile.y() + tile.height());
    }
    hide();
}

QVariant ResizeHandle::itemChange(GraphicsItemChange change, const QVariant& value)
{
    qDebug() << "QVariant ResizeHandle::itemChange( GraphicsItemChange change, const QVariant &data )"
             << (change == ItemPositionChange ? 1 : 0) << m_Pressed;
    // The value is the position about to be applied, in the tile's coordinates: with the tile's
    // corner at (0, 0), a proposed (400, 300) makes it 400 by 300. Moves made by code while
    // nothing is pressed pass through without resizing.
    if (change == ItemPositionChange && m_Pressed) {
        if (auto* tile = dynamic_cast<MotifGraphicsItem*>(parentItem())) {
            const QRectF rect = tile->boundingRect();
            const QPointF proposed = value.toPointF();
            tile->SetRect(QRectF(rect.x(), rect.y(), proposed.x() - rect.x(), proposed.y() - rect.y()));
        }
    } else if (change == ItemSelectedHasChanged) {
        setVisible(value.toBool());
    }
    return QGraphicsEllipseItem::itemChange(change, value);
}
