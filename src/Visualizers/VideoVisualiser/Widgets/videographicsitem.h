#ifndef VIDEOGRAPHICSITEM_H
#define VIDEOGRAPHICSITEM_H

#include <QEvent>
#include <QGraphicsItem>

class CornerGrabber;

// The bar of one video on the time line: moves horizontally only and stays
// inside the scene; while the pointer is over it, two handles resize it
// (never narrower than kMinimumWidth).
class VideoGraphicsItem : public QGraphicsItem
{
public:
    static constexpr int kStartWidth = 20;
    static constexpr int kMinimumWidth = 40;

    explicit VideoGraphicsItem(QGraphicsItem* parent = nullptr);
    ~VideoGraphicsItem() override;

    QRectF boundingRect() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;
    int GetWidth() const { return m_Width; }
    CornerGrabber* GetHandle(int corner) const { return corner == 0 ? m_Left : corner == 1 ? m_Right : nullptr; }
    // Left handle at (-2, 10), right at (width - 2, 10).
    void SetCornerPositions();
    // What a handle's drag does to the bar (the scene event filter's work):
    // true when the event was taken.
    bool HandleEvent(CornerGrabber* handle, QEvent::Type type, const QPointF& handlePosition);

protected:
    QVariant itemChange(GraphicsItemChange change, const QVariant& value) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent* event) override;
    void hoverEnterEvent(QGraphicsSceneHoverEvent* event) override;
    void hoverLeaveEvent(QGraphicsSceneHoverEvent* event) override;
    bool sceneEventFilter(QGraphicsItem* watched, QEvent* event) override;

private:
    void KeepInScene();

    CornerGrabber* m_Left = nullptr;
    CornerGrabber* m_Right = nullptr;
    int m_Width = kStartWidth;
};

#endif // VIDEOGRAPHICSITEM_H
