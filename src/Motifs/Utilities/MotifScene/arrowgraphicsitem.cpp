/*
 * Turns a horizontal drag of a tile's edge marker into shifts of the motif's ranges. Qt's move
 * handling proposes a new position, itemChange reads the distance from the remembered one and
 * passes it to the parent tile, and the mouse handlers pull the marker back to the tile's vertical
 * middle. The pressed flag separates a drag from positions set by the program.
 */
#include "arrowgraphicsitem.h"

#include "motifgraphicsitem.h"

#include <QCursor>
#include <QDebug>
#include <QGraphicsSceneMouseEvent>
#include <QPainter>

ArrowGraphicsItem::ArrowGraphicsItem(int side, QGraphicsItem* parent, MotifScene* /*scene*/)
    : QGraphicsItem(parent)
    , m_Side(side)
{
    // Without ItemSendsGeometryChanges Qt would not report position changes to itemChange, and
    // dragging would leave the ranges alone.
    setFlags(ItemSendsGeometryChanges | ItemIsSelectable | ItemIsMovable);
    setAcceptHoverEvents(true);
}

void ArrowGraphicsItem::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*)
{
    painter->fillRect(boundingRect(), Qt::black);
}

double ArrowGraphicsItem::MiddleY() const
{
    const QRectF tile = parentItem() ? parentItem()->boundingRect() : QRectF();
    return tile.y() + tile.height() / 2;
}

void ArrowGraphicsItem::hoverEnterEvent(QGraphicsSceneHoverEvent*)
{
    setCursor(Qt::SizeHorCursor);
}

void ArrowGraphicsItem::hoverLeaveEvent(QGraphicsSceneHoverEvent*)
{
    setCursor(Qt::ArrowCursor);
}

void ArrowGraphicsItem::mousePressEvent(QGraphicsSceneMouseEvent* event)
{
    m_Pressed = true;
    QGraphicsItem::mousePressEvent(event);
    setPos(pos().x(), MiddleY());
}

void ArrowGraphicsItem::mouseMoveEvent(QGraphicsSceneMouseEvent* event)
{
    // Taken before the base class moves the item, as the start of the distance.
    m_Remembered = pos();
    QGraphicsItem::mouseMoveEvent(event);
    setPos(pos().x(), MiddleY());
}

void ArrowGraphicsItem::mouseReleaseEvent(QGraphicsSceneMouseEvent* event)
{
    // Cleared before the snap back below, which would otherwise count as a drag.
    m_Pressed = false;
    QGraphicsItem::mouseReleaseEvent(event);
    if (parentItem()) {
        const QRectF tile = parentItem()->boundingRect();
        setPos(m_Side == 0 ? tile.x() : tile.x() + tile.width(), MiddleY());
    }
    hide();
}

QVariant ArrowGraphicsItem::itemChange(GraphicsItemChange change, const QVariant& value)
{
    if (change == ItemPositionChange && m_Pressed) {
        // Old minus new: a drag from x 100 to 96 gives 4, one to 104 gives -4.
        const int pixels = int(m_Remembered.x() - value.toPointF().x());
        if (auto* tile = dynamic_cast<MotifGraphicsItem*>(parentItem())) {
            if (m_Side == 0)
                tile->MoveStarts(pixels);
            else
                tile->MoveEnds(pixels);
        }
    } else if (change == ItemSelectedHasChanged) {
        setVisible(value.toBool());
    }
    return QGraphicsItem::itemChange(change, value);
}
