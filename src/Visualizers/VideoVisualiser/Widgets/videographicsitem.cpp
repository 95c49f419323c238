/*
 * Draws a bar over the scene's height that can be dragged sideways, and creates resize handles
 * while the pointer is over it. Handle mouse events arrive through sceneEventFilter, which passes
 * them to HandleEvent to change the width. The handles are child items, so Qt deletes any that
 * remain together with the bar.
 */
#include "Visualizers/VideoVisualiser/Widgets/videographicsitem.h"

#include "Visualizers/VideoVisualiser/Widgets/cornergrabber.h"

#include <QGraphicsScene>
#include <QGraphicsSceneMouseEvent>
#include <QPainter>
#include <cmath>

VideoGraphicsItem::VideoGraphicsItem(QGraphicsItem* parent)
    : QGraphicsItem(parent)
{
    // Without ItemSendsGeometryChanges, Qt would not call itemChange for moves, and the bar could
    // leave its row.
    setFlags(QGraphicsItem::ItemSendsGeometryChanges | QGraphicsItem::ItemIsMovable);
    setAcceptHoverEvents(true);
}

VideoGraphicsItem::~VideoGraphicsItem() = default;

QRectF VideoGraphicsItem::boundingRect() const
{
    if (!scene())
        return QRectF();
    return QRectF(0, 0, m_Width, scene()->height() + 5);
}

void VideoGraphicsItem::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*)
{
    if (!scene())
        return;
    painter->drawRect(QRect(0, 0, m_Width, int(scene()->height() + 5)));
}

QVariant VideoGraphicsItem::itemChange(GraphicsItemChange change, const QVariant& value)
{
    // Runs before the move takes effect, and the returned point replaces the requested one. The
    // current y therefore wins over any y given to setPos.
    if (change == ItemPositionChange)
        return QPointF(value.toPointF().x(), pos().y());
    return QGraphicsItem::itemChange(change, value);
}

void VideoGraphicsItem::KeepInScene()
{
    if (!scene())
        return;
    if (x() < 0)
        setPos(0, y());
    else if (x() + boundingRect().width() > scene()->width())
        setPos(scene()->width() - boundingRect().width() + 1, y());
}

void VideoGraphicsItem::mouseMoveEvent(QGraphicsSceneMouseEvent* event)
{
    QGraphicsItem::mouseMoveEvent(event);
    KeepInScene();
}

void VideoGraphicsItem::hoverEnterEvent(QGraphicsSceneHoverEvent*)
{
    // A second enter without a leave between would otherwise leave the earlier pair behind as
    // stray children.
    delete m_Left;
    delete m_Right;
    m_Left = new CornerGrabber(this, 0);
    m_Right = new CornerGrabber(this, 1);
    m_Left->installSceneEventFilter(this);
    m_Right->installSceneEventFilter(this);
    SetCornerPositions();
}

void VideoGraphicsItem::hoverLeaveEvent(QGraphicsSceneHoverEvent*)
{
    delete m_Left;
    delete m_Right;
    m_Left = nullptr;
    m_Right = nullptr;
}

void VideoGraphicsItem::SetCornerPositions()
{
    if (m_Left)
        m_Left->setPos(-2, 10);
    if (m_Right)
        m_Right->setPos(m_Width - 2, 10);
}

// Positions are in the handle's own coordinates. As the handle travels with its edge, the press
// position stays the reference throughout the drag.
bool VideoGraphicsItem::HandleEvent(CornerGrabber* handle, QEvent::Type type, const QPointF& at)
{
    switch (type) {
    case QEvent::GraphicsSceneMouseMove: handle->SetMouseState(CornerGrabber::Moving); break;
    case QEvent::GraphicsSceneMousePress:
        handle->SetMouseState(CornerGrabber::Pressed);
        handle->SetPress(at);
        break;
    case QEvent::GraphicsSceneMouseRelease: handle->SetMouseState(CornerGrabber::Released); break;
    default: return false;
    }
    if (handle->GetMouseState() != CornerGrabber::Moving)
        return true;
    // The sign makes an outward drag widen the bar on either side. Left handle pressed at x 4 and
    // now at -6: 60 + (4 + 6) = 70. A bar still at its start width of 20 jumps to at least 40 on
    // the first move.
    const double sign = handle->GetCorner() == 0 ? 1.0 : -1.0;
    const int width = qMax(kMinimumWidth, int(std::trunc(m_Width + sign * (handle->GetPress().x() - at.x()))));
    const int delta = width - m_Width;
    // Must come before m_Width changes, since boundingRect depends on it and the scene has to note
    // the old area.
    prepareGeometryChange();
    m_Width = width;
    // Shifting left by the growth keeps the right edge still: a delta of 10 moves x from 100 to
    // 90.
    if (handle->GetCorner() == 0)
        setPos(x() - delta, 0);
    SetCornerPositions();
    update();
    return true;
}

bool VideoGraphicsItem::sceneEventFilter(QGraphicsItem* watched, QEvent* event)
{
    auto* handle = dynamic_cast<CornerGrabber*>(watched);
    auto* mouse = dynamic_cast<QGraphicsSceneMouseEvent*>(event);
    // Hover events are not mouse events, so they pass on to the handle, which changes its colour
    // by them.
    if (!handle || !mouse)
        return false;
    return HandleEvent(handle, event->type(), mouse->pos());
}
