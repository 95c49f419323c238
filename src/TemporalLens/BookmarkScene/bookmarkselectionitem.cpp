/*
 * Turns mouse, key and focus events on the range marker, its two arrows and a stack's four edge
 * arrows into new rectangles. In a drag Qt's own handler moves the item first, then the code here
 * reads the new position. A marker arrow hands its rectangle to the marker, which accepts or
 * refuses it, puts both arrows back on its edges and emits a signal. An edge arrow gives its
 * rectangle straight to the stack. In modes 1 to 3 the marker drops its own focus, hover, key and
 * mouse events.
 */
#include "bookmarkselectionitem.h"

#include "TemporalLens/BookmarkScene/bookmarkchilditem.h"

#include <QCursor>
#include <QGraphicsSceneMouseEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QPolygonF>

namespace {

// Two triangles share the base at x = 0 and point to x = -10 and x = 10. Their height of 12 fits
// the 20 by 14 bounding rectangle of the handles, which must grow if the arrows do.
void PaintHorizontalArrows(QPainter* painter)
{
    painter->setBrush(QBrush(Qt::blue));
    painter->drawPolygon(QPolygonF({QPointF(-10, 0), QPointF(0, -6), QPointF(0, 6)}));
    painter->drawPolygon(QPolygonF({QPointF(10, 0), QPointF(0, 6), QPointF(0, -6)}));
    painter->setBrush(Qt::NoBrush);
}

} // namespace

BookmarkSelectionItem::BookmarkSelectionItem(QGraphicsItem* parent)
    : QGraphicsObject(parent)
    , m_ParentItem(parent)
{
    setFlag(QGraphicsItem::ItemIsMovable);
    setFlag(QGraphicsItem::ItemIsSelectable);
    setFlag(QGraphicsItem::ItemIsFocusable);
    setAcceptHoverEvents(true);
    // The handles are child items of the marker, so their positions are in marker coordinates, the
    // same ones m_Rect uses, and they are deleted together with it.
    m_LeftHandle = new BookmarkSelectionHandles(0, this);
    m_RightHandle = new BookmarkSelectionHandles(1, this);
    PlaceHandles();
}

void BookmarkSelectionItem::paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget)
{
    Q_UNUSED(option)
    Q_UNUSED(widget)
    painter->setOpacity(0.2);
    painter->setBrush(QBrush(m_Color));
    painter->drawRect(m_Rect);
}

void BookmarkSelectionItem::PlaceHandles()
{
    // The middle of the box: top 10 and height 40 give (10 + 10 + 40) / 2 = 30.
    const qreal y = (m_Rect.top() + m_Rect.top() + m_Rect.height()) / 2;
    m_LeftHandle->setPos(m_Rect.left(), y);
    m_RightHandle->setPos(m_Rect.left() + m_Rect.width(), y);
}

void BookmarkSelectionItem::SetRect(const QRectF& rect)
{
    // boundingRect() returns m_Rect, so the scene must be told before the value changes; otherwise
    // its index keeps the old area and leaves traces when painting.
    prepareGeometryChange();
    m_Rect = rect;
    PlaceHandles();
    update();
}

void BookmarkSelectionItem::SetRectFromHandle(const QRectF& rect)
{
    // Also refuses the negative width that results when one arrow is pulled past the other. With a
    // box from 0 to 50, dragging the right arrow to 1 asks for width 1: the box stays and the
    // arrow jumps back to 50.
    if (rect.width() > 2.0) {
        prepareGeometryChange();
        m_Rect = rect;
    }
    // Runs for a refused rectangle too, and also takes out any vertical drift of the dragged
    // arrow.
    PlaceHandles();
    update();
    emit sizeChanged();
}

void BookmarkSelectionItem::SetColor(const QColor& color)
{
    m_Color = color;
    update();
}

void BookmarkSelectionItem::StayOnParentTop()
{
    // Corrects y only, so whatever a drag did vertically is undone and the horizontal part stays.
    setY(m_ParentItem ? m_ParentItem->boundingRect().top() : 0.0);
}

void BookmarkSelectionItem::focusInEvent(QFocusEvent* event)
{
    if (Ignores())
        return;
    QGraphicsObject::focusInEvent(event);
    m_LeftHandle->show();
    m_RightHandle->show();
}

void BookmarkSelectionItem::focusOutEvent(QFocusEvent* event)
{
    if (Ignores())
        return;
    QGraphicsObject::focusOutEvent(event);
    // Clicking an arrow is one way for the marker to lose focus. Hiding the arrow under the
    // pointer would end that drag before it began, so it stays until its own focusOutEvent hides
    // it.
    for (BookmarkSelectionHandles* handle : {m_LeftHandle, m_RightHandle})
        if (!handle->isUnderMouse())
            handle->hide();
}

void BookmarkSelectionItem::hoverEnterEvent(QGraphicsSceneHoverEvent* event)
{
    if (Ignores())
        return;
    setCursor(Qt::OpenHandCursor);
    QGraphicsObject::hoverEnterEvent(event);
}

void BookmarkSelectionItem::hoverLeaveEvent(QGraphicsSceneHoverEvent* event)
{
    if (Ignores())
        return;
    setCursor(Qt::ArrowCursor);
    QGraphicsObject::hoverLeaveEvent(event);
}

void BookmarkSelectionItem::keyPressEvent(QKeyEvent* event)
{
    if (Ignores())
        return;
    if (event->key() != Qt::Key_Left && event->key() != Qt::Key_Right) {
        // Other keys are left unaccepted so that they can be handled elsewhere.
        event->ignore();
        return;
    }
    // Each key press moves the marker by one unit and reports it just as a drag does.
    setPos(x() + (event->key() == Qt::Key_Left ? -1 : 1), 0);
    emit positionChanged();
}

void BookmarkSelectionItem::mousePressEvent(QGraphicsSceneMouseEvent* event)
{
    if (Ignores())
        return;
    QGraphicsObject::mousePressEvent(event);
    setCursor(Qt::ClosedHandCursor);
    StayOnParentTop();
}

void BookmarkSelectionItem::mouseMoveEvent(QGraphicsSceneMouseEvent* event)
{
    if (Ignores())
        return;
    // The base class moves the marker in both directions. The vertical part is removed before the
    // signal, so receivers read the final position.
    QGraphicsObject::mouseMoveEvent(event);
    StayOnParentTop();
    emit positionChanged();
}

void BookmarkSelectionItem::mouseReleaseEvent(QGraphicsSceneMouseEvent* event)
{
    if (Ignores())
        return;
    QGraphicsObject::mouseReleaseEvent(event);
    StayOnParentTop();
    setCursor(Qt::OpenHandCursor);
    // Emitted on every release, also after a plain click that moved nothing.
    emit positionChanged();
}

BookmarkSelectionHandles::BookmarkSelectionHandles(int side, QGraphicsItem* parent)
    : QGraphicsItem(parent)
    , m_Marker(static_cast<BookmarkSelectionItem*>(parent))
    , m_Side(side)
{
    setFlag(QGraphicsItem::ItemIsSelectable);
    // Lets the base class handlers move the arrow; ResizeMarker depends on x() having changed by
    // then.
    setFlag(QGraphicsItem::ItemIsMovable);
    setFlag(QGraphicsItem::ItemIsFocusable);
    setAcceptHoverEvents(true);
    hide();
}

void BookmarkSelectionHandles::paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget)
{
    Q_UNUSED(option)
    Q_UNUSED(widget)
    PaintHorizontalArrows(painter);
}

void BookmarkSelectionHandles::focusInEvent(QFocusEvent* event)
{
    QGraphicsItem::focusInEvent(event);
    show();
}

void BookmarkSelectionHandles::focusOutEvent(QFocusEvent* event)
{
    QGraphicsItem::focusOutEvent(event);
    hide();
}

void BookmarkSelectionHandles::hoverEnterEvent(QGraphicsSceneHoverEvent* event)
{
    setCursor(Qt::SizeHorCursor);
    QGraphicsItem::hoverEnterEvent(event);
}

void BookmarkSelectionHandles::hoverLeaveEvent(QGraphicsSceneHoverEvent* event)
{
    setCursor(Qt::ArrowCursor);
    QGraphicsItem::hoverLeaveEvent(event);
}

void BookmarkSelectionHandles::ResizeMarker()
{
    // Works in marker coordinates and leaves the marker's own position alone. For a box from 0 to
    // 100, the left arrow at 20 gives x 20 and width 80, and the right arrow at 70 gives x 0 and
    // width 70.
    QRectF r = m_Marker->boundingRect();
    if (m_Side == 0) {
        const qreal d = x() - r.x();
        r.setX(r.x() + d); // keeps the right edge
    } else {
        r.setWidth(x() - r.x());
    }
    m_Marker->SetRectFromHandle(r);
}

void BookmarkSelectionHandles::mousePressEvent(QGraphicsSceneMouseEvent* event)
{
    QGraphicsItem::mousePressEvent(event);
    ResizeMarker();
}

void BookmarkSelectionHandles::mouseMoveEvent(QGraphicsSceneMouseEvent* event)
{
    QGraphicsItem::mouseMoveEvent(event);
    ResizeMarker();
}

void BookmarkSelectionHandles::mouseReleaseEvent(QGraphicsSceneMouseEvent* event)
{
    QGraphicsItem::mouseReleaseEvent(event);
    ResizeMarker();
}

BookmarkResizeHandle::BookmarkResizeHandle(int side, BookmarkChildItem* parent)
    : QGraphicsItem(parent)
    , m_Stack(parent)
    , m_Side(side)
{
    setFlag(QGraphicsItem::ItemSendsGeometryChanges);
    setFlag(QGraphicsItem::ItemIsSelectable);
    setFlag(QGraphicsItem::ItemIsMovable);
    setAcceptHoverEvents(true);
    hide();
}

void BookmarkResizeHandle::paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget)
{
    Q_UNUSED(option)
    Q_UNUSED(widget)
    if (m_Side < 2) {
        PaintHorizontalArrows(painter);
        return;
    }
    painter->setBrush(QBrush(Qt::blue));
    painter->drawPolygon(QPolygonF({QPointF(0, -10), QPointF(-6, 0), QPointF(6, 0)}));
    painter->drawPolygon(QPolygonF({QPointF(0, 10), QPointF(6, 0), QPointF(-6, 0)}));
    painter->setBrush(Qt::NoBrush);
}

QRectF BookmarkResizeHandle::RequestedRect() const
{
    // Only the coordinate across the handle's edge counts; movement along the edge is ignored. For
    // a rectangle with x 10 and width 100, side 0 at x = 30 gives x 30 and width 80, while side 1
    // at x = 90 gives width 80 with x unchanged.
    QRectF r = m_Stack->GetRect();
    switch (m_Side) {
    case 0:
        r.setX(x()); // the right edge stays
        break;
    case 1: r.setWidth(x() - r.x()); break;
    case 2:
        r.setY(y()); // the bottom edge stays
        break;
    default: r.setHeight(y() - r.y()); break;
    }
    return r;
}

void BookmarkResizeHandle::ResizeStack()
{
    m_Stack->SetRect(RequestedRect(), true, true);
}

void BookmarkResizeHandle::hoverEnterEvent(QGraphicsSceneHoverEvent* event)
{
    setCursor(m_Side < 2 ? Qt::SizeHorCursor : Qt::SizeVerCursor);
    QGraphicsItem::hoverEnterEvent(event);
}

void BookmarkResizeHandle::hoverLeaveEvent(QGraphicsSceneHoverEvent* event)
{
    setCursor(Qt::ArrowCursor);
    QGraphicsItem::hoverLeaveEvent(event);
}

void BookmarkResizeHandle::mousePressEvent(QGraphicsSceneMouseEvent* event)
{
    ResizeStack();
    QGraphicsItem::mousePressEvent(event);
}

void BookmarkResizeHandle::mouseMoveEvent(QGraphicsSceneMouseEvent* event)
{
    // The base class must go first: RequestedRect reads the position it has just set.
    QGraphicsItem::mouseMoveEvent(event);
    ResizeStack();
}

void BookmarkResizeHandle::mouseReleaseEvent(QGraphicsSceneMouseEvent* event)
{
    QGraphicsItem::mouseReleaseEvent(event);
    ResizeStack();
}

QVariant BookmarkResizeHandle::itemChange(GraphicsItemChange change, const QVariant& value)
{
    if (change == ItemSelectedChange) {
        // Qt sends this change before the selection takes effect, with the new state in value. The
        // value is passed on unaltered, so only the visibility is affected here, not the
        // selection.
        if (!value.toBool() && isUnderMouse()) {
            // keeps its visibility while the pointer is on it
        } else {
            setVisible(value.toBool());
        }
    }
    return QGraphicsItem::itemChange(change, value);
}
