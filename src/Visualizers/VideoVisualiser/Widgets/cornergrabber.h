#ifndef CORNERGRABBER_H
#define CORNERGRABBER_H

#include <QColor>
#include <QGraphicsItem>
#include <QPen>

// A 6 x 6 handle at one end of a video bar (corner 0 left, 1 right); red
// while the pointer is over it. Its mouse events go to the bar's scene event
// filter, which resizes the bar.
class CornerGrabber : public QGraphicsItem
{
public:
    enum MouseState { Released = 0, Pressed = 1, Moving = 2 };

    CornerGrabber(QGraphicsItem* parent, int corner);
    QRectF boundingRect() const override { return QRectF(0, 0, m_Width, m_Height); }
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

    int GetCorner() const { return m_Corner; }
    int GetMouseState() const { return m_MouseState; }
    void SetMouseState(int state) { m_MouseState = state; }
    QPointF GetPress() const { return QPointF(m_PressX, m_PressY); }
    void SetPress(const QPointF& press)
    {
        m_PressX = press.x();
        m_PressY = press.y();
    }
    QColor GetColour() const { return m_Colour; }

protected:
    void hoverEnterEvent(QGraphicsSceneHoverEvent* event) override;
    void hoverLeaveEvent(QGraphicsSceneHoverEvent* event) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent* event) override;
    void mousePressEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent* event) override;

private:
    double m_PressX = 0.0;
    double m_PressY = 0.0;
    QColor m_Colour = Qt::black;
    QPen m_Pen;
    double m_Width = 6.0;
    double m_Height = 6.0;
    int m_Corner;
    int m_MouseState = Released;
};

#endif // CORNERGRABBER_H
