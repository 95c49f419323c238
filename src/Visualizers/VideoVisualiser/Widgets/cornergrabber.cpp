/*
 * Paints a small square in a colour that hovering switches, and stores the corner, mouse state and
 * press position that the owning bar reads back during a drag. The handle does no resizing itself.
 */
#include "Visualizers/VideoVisualiser/Widgets/cornergrabber.h"

#include <QGraphicsSceneHoverEvent>
#include <QGraphicsSceneMouseEvent>
#include <QPainter>

CornerGrabber::CornerGrabber(QGraphicsItem* parent, int corner)
    : QGraphicsItem(parent)
    , m_Corner(corner)
{
    m_Pen.setWidth(2);
    m_Pen.setColor(Qt::black);
    setAcceptHoverEvents(true);
}

void CornerGrabber::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*)
{
    m_Pen.setCapStyle(Qt::SquareCap);
    m_Pen.setStyle(Qt::SolidLine);
    painter->setPen(m_Pen);
    painter->fillRect(QRectF(0, 0, m_Width, m_Height), QBrush(m_Colour, Qt::SolidPattern));
}

void CornerGrabber::hoverEnterEvent(QGraphicsSceneHoverEvent*)
{
    m_Colour = Qt::red;
    update();
}

void CornerGrabber::hoverLeaveEvent(QGraphicsSceneHoverEvent*)
{
    m_Colour = Qt::black;
    update();
}

void CornerGrabber::mouseMoveEvent(QGraphicsSceneMouseEvent* event)
{
    // Ignoring the event lets Qt offer it to the item beneath when no event filter has consumed it
    // first.
    event->setAccepted(false);
}

void CornerGrabber::mousePressEvent(QGraphicsSceneMouseEvent* event)
{
    event->setAccepted(false);
}

void CornerGrabber::mouseReleaseEvent(QGraphicsSceneMouseEvent* event)
{
    // Unlike a press or move, a release that gets this far ends here.
    event->setAccepted(true);
}
