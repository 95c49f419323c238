/*
 * Draws a vertical divider line with drag arrows and turns mouse input on it into signals. Press,
 * move and release events pass through Qt's standard item dragging first; FollowDrag then puts the
 * handle back on its line, takes the linked handles along and announces the new x. The context
 * menu works the same way: its entries only emit a request carrying this handle, and removing or
 * uncollapsing is left to whoever is connected.
 */
#include "zoomscenehandle.h"

#include <QCursor>
#include <QGraphicsScene>
#include <QGraphicsSceneMouseEvent>
#include <QPainter>

ZoomSceneHandle::ZoomSceneHandle(int type, ZoomLensTimeAxis* axis, double height, QGraphicsItem* parent)
    : QGraphicsObject(parent)
    , m_Height(height)
    , m_Type(type)
    , m_Axis(axis)
{
    GraphicsItemFlags flags = ItemSendsGeometryChanges;
    // Only type 0 gets these flags, so Qt's default mouse handling leaves the other handles where
    // they are.
    if (type == 0)
        flags |= ItemIsSelectable | ItemIsMovable;
    setFlags(flags);
    setAcceptHoverEvents(true);
    setVisible(true);
}

ZoomSceneHandle::~ZoomSceneHandle()
{
    // The menu has no parent, so an open one must be deleted here. The QPointer is already null if
    // the menu closed and deleted itself, which rules out a second deletion.
    if (m_Menu)
        delete m_Menu.data();
}

QRectF ZoomSceneHandle::boundingRect() const
{
    // Reaches 10 pixels to each side because the arrow tips lie at x -10 and 10. The default shape
    // follows this rectangle, so it is also the area that can be grabbed.
    return QRectF(-10, 0, 20, m_Height);
}

void ZoomSceneHandle::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*)
{
    painter->save();
    painter->setOpacity(1.0);
    painter->setPen(QPen(Qt::black, 2));
    const int height = int(m_Height);
    painter->drawLine(0, 0, 0, height);
    if (m_Type == 0 && (m_ArrowsVisible || m_Hovered)) {
        painter->setOpacity(0.5);
        painter->setBrush(QBrush(Qt::blue, Qt::SolidPattern));
        painter->setPen(Qt::black);
        const double h = m_Height;
        painter->drawPolygon(QPolygonF() << QPointF(-10, 5) << QPointF(0, 0) << QPointF(0, 10));
        painter->drawPolygon(QPolygonF() << QPointF(10, 5) << QPointF(0, 0) << QPointF(0, 10));
        painter->drawPolygon(QPolygonF() << QPointF(-10, h - 5) << QPointF(0, h) << QPointF(0, h - 10));
        painter->drawPolygon(QPolygonF() << QPointF(10, h - 5) << QPointF(0, h) << QPointF(0, h - 10));
    }
    painter->restore();
}

// Emits nothing, so FollowDrag can move linked handles through it without starting another round
// of signals.
void ZoomSceneHandle::SetPixelPosition(double x)
{
    m_PixelPosition = x;
    setPos(x, 0.0);
}

void ZoomSceneHandle::SetCollapsed(bool collapsed)
{
    m_Collapsed = collapsed;
}

void ZoomSceneHandle::SetArrowsVisible(bool visible)
{
    m_ArrowsVisible = visible;
    update();
}

void ZoomSceneHandle::SetHeight(int height)
{
    // Has to come before the new height is stored, because boundingRect depends on it and the
    // scene must still find the old rectangle.
    prepareGeometryChange();
    m_Height = height;
    update();
}

void ZoomSceneHandle::AddLinkedHandle(ZoomSceneHandle* handle)
{
    m_LinkedHandles.append(handle);
}

void ZoomSceneHandle::AddLinkedHandles(const QList<ZoomSceneHandle*>& handles)
{
    m_LinkedHandles.append(handles);
}

void ZoomSceneHandle::RemoveLinkedHandle(ZoomSceneHandle* handle)
{
    // Drops this side of the link only; the other handle's list keeps its entry for this one.
    m_LinkedHandles.removeAll(handle);
    if (m_LinkedHandles.isEmpty())
        m_Collapsed = false;
}

void ZoomSceneHandle::deleteHandle()
{
    emit removeHandle(this);
}

void ZoomSceneHandle::uncollapseCurrentHandle()
{
    emit uncollapseHandle(this);
}

void ZoomSceneHandle::hoverEnterEvent(QGraphicsSceneHoverEvent*)
{
    if (m_Type == 0)
        setCursor(Qt::SizeHorCursor);
    m_Hovered = true;
    update();
}

void ZoomSceneHandle::hoverLeaveEvent(QGraphicsSceneHoverEvent*)
{
    setCursor(Qt::ArrowCursor);
    m_Hovered = false;
    update();
}

void ZoomSceneHandle::PopupMenu()
{
    // A menu still open from an earlier press is replaced; the deferred deletion lets it finish
    // any event it is handling.
    if (m_Menu)
        m_Menu->deleteLater();
    auto* menu = new QMenu();
    menu->setAttribute(Qt::WA_DeleteOnClose);
    QAction* remove = menu->addAction(tr("Remove Handle"));
    connect(remove, &QAction::triggered, this, &ZoomSceneHandle::deleteHandle);
    // The boundary handles stay: their entry is shown but cannot be chosen.
    remove->setEnabled(m_Type != 1);
    if (m_Collapsed) {
        QAction* uncollapse = menu->addAction(tr("Uncollapse Handle"));
        connect(uncollapse, &QAction::triggered, this, &ZoomSceneHandle::uncollapseCurrentHandle);
    }
    m_Menu = menu;
    // Returns at once instead of waiting for a choice, so the menu must live on the heap and the
    // choice arrives through the triggered signals.
    menu->popup(QCursor::pos());
}

void ZoomSceneHandle::FollowDrag()
{
    // The standard dragging moves the item in both directions; only x is kept and y goes back to
    // 0.
    const double x = pos().x();
    setPos(x, 0.0);
    m_PixelPosition = x;
    for (ZoomSceneHandle* linked : m_LinkedHandles) {
        // The list may contain this handle itself, which is already in place.
        if (linked != this)
            linked->SetPixelPosition(x);
    }
    // Sent after the linked handles have moved, so a slot reading positions sees the whole group
    // at the same x.
    emit pixelPositionChanged(x);
    emit timeIndexChanged(m_TimeIndex);
}

void ZoomSceneHandle::mousePressEvent(QGraphicsSceneMouseEvent* event)
{
    // Dragged alone: a handle selected earlier would be carried along by
    // the standard handling without telling its graph.
    if (m_Type == 0 && scene())
        scene()->clearSelection();
    QGraphicsObject::mousePressEvent(event);
    if (event->button() == Qt::RightButton) {
        // Fixed handles too; the graph beneath opens no menu of its own.
        event->accept();
        PopupMenu();
        return;
    }
    if (m_Type == 0)
        FollowDrag();
}

void ZoomSceneHandle::mouseMoveEvent(QGraphicsSceneMouseEvent* event)
{
    QGraphicsObject::mouseMoveEvent(event);
    if (m_Type == 0)
        FollowDrag();
}

void ZoomSceneHandle::mouseReleaseEvent(QGraphicsSceneMouseEvent* event)
{
    QGraphicsObject::mouseReleaseEvent(event);
    if (m_Type == 0)
        FollowDrag();
}
