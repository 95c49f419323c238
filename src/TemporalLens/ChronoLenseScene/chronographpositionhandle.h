#ifndef CHRONOGRAPHPOSITIONHANDLE_H
#define CHRONOGRAPHPOSITIONHANDLE_H

#include "TemporalLens/chronolensbars.h"

#include <QGraphicsObject>
#include <QGraphicsPolygonItem>
#include <QMenu>
#include <QPointer>

class ChronoLensPositionResizeHandle;

// The 10 px bar of one lens along the bottom of the overview, with a
// triangle at each end to resize it. It stays inside its limits whether
// dragged, resized or moved with the arrow keys.
class ChronoGraphPositionHandle : public QGraphicsObject
{
    Q_OBJECT
public:
    ChronoGraphPositionHandle(const QRectF& rect, QGraphicsItem* parent);
    ~ChronoGraphPositionHandle() override;

    QRectF boundingRect() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

    void SetLimits(float minX, float maxX);
    float GetMinX() const { return m_MinX; }
    float GetMaxX() const { return m_MaxX; }
    bool IsLocked() const { return m_Locked; }
    QRectF GetRect() const { return m_Rect; }
    // Takes r when it stays inside the limits and is wider than 5 px; the
    // end handles go back to the bar's ends either way.
    void SetRect(const QRectF& r);
    // The bar's numbers for the placement rules.
    ChronoBarGeometry Geometry() const;
    ChronoLensPositionResizeHandle* GetEndHandle(int side) const { return side == 0 ? m_Left : m_Right; }
    QMenu* GetContextMenu() const { return m_Menu; }

signals:
    void PositionChanged(ChronoGraphPositionHandle* handle);
    void lockedChangedItem();
    void sizeChanged(ChronoGraphPositionHandle* handle);

public slots:
    void lockedChanged(bool locked);

protected:
    void hoverEnterEvent(QGraphicsSceneHoverEvent* event) override;
    void hoverLeaveEvent(QGraphicsSceneHoverEvent* event) override;
    void mousePressEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void PlaceEndHandles();

    QGraphicsItem* m_ParentItem;
    ChronoLensPositionResizeHandle* m_Left;
    ChronoLensPositionResizeHandle* m_Right;
    QRectF m_Rect;
    float m_MinX = 0.0f;
    float m_MaxX = 0.0f;
    bool m_Locked = false;
    QPointer<QMenu> m_Menu;
};

// A red triangle at one end of a bar (side 0 left, 1 right); dragging it
// resizes the bar.
class ChronoLensPositionResizeHandle : public QGraphicsPolygonItem
{
public:
    ChronoLensPositionResizeHandle(int side, ChronoGraphPositionHandle* parent);

protected:
    void hoverEnterEvent(QGraphicsSceneHoverEvent* event) override;
    void hoverLeaveEvent(QGraphicsSceneHoverEvent* event) override;
    void mousePressEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent* event) override;

private:
    void ResizeBar();

    ChronoGraphPositionHandle* m_ParentItem;
    int m_Side;
};

#endif // CHRONOGRAPHPOSITIONHANDLE_H
