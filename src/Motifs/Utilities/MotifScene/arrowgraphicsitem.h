#ifndef ARROWGRAPHICSITEM_H
#define ARROWGRAPHICSITEM_H

#include <QGraphicsItem>
#include <QPointF>

class MotifScene;

// The black square in the middle of a motif tile's left (side 0) or right
// (side 1) edge. Dragged sideways it moves the starts (left) or the ends
// (right) of every occurrence by 3 rows per pixel, through the tile's
// MoveStarts / MoveEnds; on release it snaps back onto the edge and hides.
class ArrowGraphicsItem : public QGraphicsItem
{
public:
    ArrowGraphicsItem(int side, QGraphicsItem* parent, MotifScene* scene);

    int GetSide() const { return m_Side; }
    bool IsPressed() const { return m_Pressed; }

    QRectF boundingRect() const override { return QRectF(-7, -7, 14, 14); }
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

protected:
    void hoverEnterEvent(QGraphicsSceneHoverEvent* event) override;
    void hoverLeaveEvent(QGraphicsSceneHoverEvent* event) override;
    void mousePressEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent* event) override;
    QVariant itemChange(GraphicsItemChange change, const QVariant& value) override;

private:
    double MiddleY() const;

    int m_Side;
    bool m_Pressed = false;
    QPointF m_Remembered;
};

#endif // ARROWGRAPHICSITEM_H
