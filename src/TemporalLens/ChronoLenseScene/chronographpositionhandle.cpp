/*
 * Draws a horizontal bar that is dragged as a whole, stepped with the arrow keys and resized by a
 * triangle at each end. A drag changes the item's position, while keys and resizing change m_Rect
 * inside the item, so Geometry hands both to the limit checks. Drags and the lock are announced by
 * PositionChanged, keys and resizing by sizeChanged. The triangles are child items: they move
 * first, then the bar takes its new rectangle from them and puts them back in place.
 */
#include "chronographpositionhandle.h"

#include <QBrush>
#include <QCursor>
#include <QGraphicsSceneMouseEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>

ChronoGraphPositionHandle::ChronoGraphPositionHandle(const QRectF& rect, QGraphicsItem* parent)
    : QGraphicsObject(parent)
    , m_ParentItem(parent)
    , m_Rect(rect)
{
    m_Left = new ChronoLensPositionResizeHandle(0, this);
    m_Right = new ChronoLensPositionResizeHandle(1, this);
    PlaceEndHandles();
    setFlags(ItemSendsGeometryChanges | ItemIsSelectable | ItemIsMovable | ItemIsFocusable);
    setAcceptHoverEvents(true);
    setVisible(true);
}

ChronoGraphPositionHandle::~ChronoGraphPositionHandle()
{
    // The menu has no parent, so one still open when the bar goes has to be deleted here.
    if (m_Menu)
        delete m_Menu.data();
}

QRectF ChronoGraphPositionHandle::boundingRect() const
{
    return m_Rect;
}

void ChronoGraphPositionHandle::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*)
{
    painter->fillRect(m_Rect, Qt::blue);
    // The circle is as wide as the bar is high: a bar 10 high gets a radius of 5.
    const double diameter = m_Rect.height();
    const QPointF centre = m_Rect.center();
    painter->save();
    painter->setPen(Qt::NoPen);
    painter->setBrush(QBrush(m_Locked ? Qt::red : Qt::green, Qt::SolidPattern));
    painter->drawEllipse(centre, diameter / 2.0, diameter / 2.0);
    painter->restore();
}

// Only stores the limits; a bar already outside them stays there until a later move is checked.
void ChronoGraphPositionHandle::SetLimits(float minX, float maxX)
{
    m_MinX = minX;
    m_MaxX = maxX;
}

ChronoBarGeometry ChronoGraphPositionHandle::Geometry() const
{
    ChronoBarGeometry bar;
    bar.positionX = x();
    bar.rectX = m_Rect.x();
    bar.rectWidth = m_Rect.width();
    bar.minX = double(m_MinX);
    bar.maxX = double(m_MaxX);
    return bar;
}

void ChronoGraphPositionHandle::PlaceEndHandles()
{
    m_Left->setPos(m_Rect.x(), m_Rect.y());
    // The triangle is 10 wide, so its tip meets the bar's right edge: for x 100 and width 50 it
    // sits at 140 and ends at 150.
    m_Right->setPos(m_Rect.x() + m_Rect.width() - 10.0, m_Rect.y());
}

void ChronoGraphPositionHandle::SetRect(const QRectF& r)
{
    // A refused rectangle leaves the bar as it was, yet the handles are still placed again, which
    // pulls a triangle dragged too far back to its end. sizeChanged is sent in both cases.
    if (Geometry().Accepts(r.x(), r.width())) {
        // boundingRect returns m_Rect, so the scene must be told before it changes or its index
        // goes stale.
        prepareGeometryChange();
        m_Rect = r;
    }
    PlaceEndHandles();
    emit sizeChanged(this);
    update();
}

void ChronoGraphPositionHandle::hoverEnterEvent(QGraphicsSceneHoverEvent*)
{
    setCursor(Qt::OpenHandCursor);
}

void ChronoGraphPositionHandle::hoverLeaveEvent(QGraphicsSceneHoverEvent*)
{
    setCursor(Qt::ArrowCursor);
}

void ChronoGraphPositionHandle::mousePressEvent(QGraphicsSceneMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        QGraphicsObject::mousePressEvent(event);
        setCursor(Qt::ClosedHandCursor);
        setY(0);
        return;
    }
    if (event->button() != Qt::RightButton)
        return;
    // Only one menu is kept at a time; an earlier one still alive is released before its pointer
    // is overwritten.
    if (m_Menu)
        m_Menu->deleteLater();
    auto* menu = new QMenu();
    menu->setAttribute(Qt::WA_DeleteOnClose);
    QAction* locked = menu->addAction(tr("Locked"));
    locked->setCheckable(true);
    locked->setChecked(m_Locked);
    connect(locked, &QAction::triggered, this, &ChronoGraphPositionHandle::lockedChanged);
    m_Menu = menu;
    menu->popup(QCursor::pos());
}

void ChronoGraphPositionHandle::mouseMoveEvent(QGraphicsSceneMouseEvent* event)
{
    QGraphicsObject::mouseMoveEvent(event);
    // The base handler follows the mouse in both directions; this brings the bar back inside the
    // limits and onto y 0 before listeners hear of the move.
    setPos(Geometry().ClampPosition(x()), 0);
    emit PositionChanged(this);
}

void ChronoGraphPositionHandle::mouseReleaseEvent(QGraphicsSceneMouseEvent* event)
{
    QGraphicsObject::mouseReleaseEvent(event);
    setCursor(Qt::ArrowCursor);
    setY(0);
}

void ChronoGraphPositionHandle::keyPressEvent(QKeyEvent* event)
{
    if (event->key() != Qt::Key_Left && event->key() != Qt::Key_Right) {
        // Ignored, so that other keys can travel on to the parent item.
        event->ignore();
        return;
    }
    // Held inside the limits like a drag, so the lens never asks for rows
    // outside the data set.
    const double newX = Geometry().KeyStep(event->key() == Qt::Key_Left ? -1 : 1);
    prepareGeometryChange();
    // Moves the rectangle and not the item, keeping its width, which is why sizeChanged is the
    // signal sent.
    m_Rect.moveLeft(newX);
    PlaceEndHandles();
    emit sizeChanged(this);
    update();
}

void ChronoGraphPositionHandle::lockedChanged(bool locked)
{
    // The flag sets the circle's colour and the menu's tick; it does not hold back a drag in this
    // class.
    m_Locked = locked;
    emit PositionChanged(this);
    update();
}

ChronoLensPositionResizeHandle::ChronoLensPositionResizeHandle(int side, ChronoGraphPositionHandle* parent)
    : QGraphicsPolygonItem(parent)
    , m_ParentItem(parent)
    , m_Side(side)
{
    QPolygonF triangle;
    if (side == 0)
        triangle << QPointF(0, 5) << QPointF(10, 0) << QPointF(10, 10);
    else
        triangle << QPointF(10, 5) << QPointF(0, 0) << QPointF(0, 10);
    setPolygon(triangle);
    setBrush(QBrush(Qt::red, Qt::SolidPattern));
    setPen(QPen(Qt::red));
    setFlags(ItemIsMovable | ItemIsSelectable);
    setAcceptHoverEvents(true);
}

void ChronoLensPositionResizeHandle::hoverEnterEvent(QGraphicsSceneHoverEvent*)
{
    setCursor(Qt::SizeHorCursor);
}

void ChronoLensPositionResizeHandle::hoverLeaveEvent(QGraphicsSceneHoverEvent*)
{
    setCursor(Qt::ArrowCursor);
}

void ChronoLensPositionResizeHandle::ResizeBar()
{
    QRectF r = m_ParentItem->GetRect();
    if (m_Side == 0) {
        const double d = x() - r.x();
        // setX keeps the right edge: a bar from 100 to 150 whose left triangle moves to 110
        // becomes 40 wide.
        r.setX(r.x() + d);
    } else {
        // Reverses the offset in PlaceEndHandles: with the bar at 100, a triangle at 160 gives 160
        // + 10 - 100 = 70.
        r.setWidth(x() + 10.0 - r.x());
    }
    m_ParentItem->SetRect(r);
}

void ChronoLensPositionResizeHandle::mousePressEvent(QGraphicsSceneMouseEvent* event)
{
    QGraphicsPolygonItem::mousePressEvent(event);
    ResizeBar();
}

void ChronoLensPositionResizeHandle::mouseMoveEvent(QGraphicsSceneMouseEvent* event)
{
    // The base handler has to run first, since it moves the triangle whose x ResizeBar reads.
    QGraphicsPolygonItem::mouseMoveEvent(event);
    ResizeBar();
}

void ChronoLensPositionResizeHandle::mouseReleaseEvent(QGraphicsSceneMouseEvent* event)
{
    QGraphicsPolygonItem::mouseReleaseEvent(event);
    ResizeBar();
}
