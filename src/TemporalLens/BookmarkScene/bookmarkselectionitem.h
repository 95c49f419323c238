#ifndef BOOKMARKSELECTIONITEM_H
#define BOOKMARKSELECTIONITEM_H

#include <QColor>
#include <QGraphicsItem>
#include <QGraphicsObject>
#include <QRectF>

class BookmarkSelectionHandles;

// The range marker of a stack on its parent's plot (the root's or a parent
// stack's): a translucent box over the stack's rows, a child item of the
// parent, dragged along the plot (it stays on the parent's top edge) or
// resized by its two arrows. It only reports: positionChanged() after a
// drag or an arrow key, sizeChanged() after a handle moved; the stack turns
// the pixels back into rows. SetRect (from the stack) reports nothing.
class BookmarkSelectionItem : public QGraphicsObject
{
    Q_OBJECT
public:
    explicit BookmarkSelectionItem(QGraphicsItem* parent);

    QRectF boundingRect() const override { return m_Rect; }
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

    void SetRect(const QRectF& rect);
    // A rectangle from a handle drag: taken only when wider than 2 px; the
    // handles go back to the edges and sizeChanged() is emitted either way.
    void SetRectFromHandle(const QRectF& rect);
    void SetColor(const QColor& color);
    void SetMode(int mode) { m_Mode = mode; }

    QRectF GetRect() const { return m_Rect; }
    QColor GetColor() const { return m_Color; }
    int GetMode() const { return m_Mode; }
    BookmarkSelectionHandles* GetLeftHandle() const { return m_LeftHandle; }
    BookmarkSelectionHandles* GetRightHandle() const { return m_RightHandle; }

signals:
    void positionChanged();
    void sizeChanged();

protected:
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void hoverEnterEvent(QGraphicsSceneHoverEvent* event) override;
    void hoverLeaveEvent(QGraphicsSceneHoverEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent* event) override;

private:
    bool Ignores() const { return m_Mode >= 1 && m_Mode <= 3; }
    void PlaceHandles();
    void StayOnParentTop();

    int m_Mode = 0;
    BookmarkSelectionHandles* m_LeftHandle;
    BookmarkSelectionHandles* m_RightHandle;
    QGraphicsItem* m_ParentItem;
    QRectF m_Rect;
    QColor m_Color = Qt::blue;
};

// One of the two arrows of a range marker (side 0 left, 1 right): dragging
// it resizes the marker.
class BookmarkSelectionHandles : public QGraphicsItem
{
public:
    BookmarkSelectionHandles(int side, QGraphicsItem* parent);

    QRectF boundingRect() const override { return QRectF(-10, -7, 20, 14); }
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;
    int GetSide() const { return m_Side; }

protected:
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void hoverEnterEvent(QGraphicsSceneHoverEvent* event) override;
    void hoverLeaveEvent(QGraphicsSceneHoverEvent* event) override;
    void mousePressEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent* event) override;

private:
    void ResizeMarker();

    BookmarkSelectionItem* m_Marker;
    int m_Side;
};

class BookmarkChildItem;

// One of the four edge arrows of a stack (0 left, 1 right, 2 top,
// 3 bottom), shown while the stack is selected; dragging it resizes the
// stack.
class BookmarkResizeHandle : public QGraphicsItem
{
public:
    BookmarkResizeHandle(int side, BookmarkChildItem* parent);

    QRectF boundingRect() const override { return QRectF(-10, -7, 20, 14); }
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;
    int GetSide() const { return m_Side; }
    // The stack rectangle this handle's position asks for.
    QRectF RequestedRect() const;

protected:
    void hoverEnterEvent(QGraphicsSceneHoverEvent* event) override;
    void hoverLeaveEvent(QGraphicsSceneHoverEvent* event) override;
    void mousePressEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent* event) override;
    QVariant itemChange(GraphicsItemChange change, const QVariant& value) override;

private:
    void ResizeStack();

    BookmarkChildItem* m_Stack;
    int m_Side;
};

#endif // BOOKMARKSELECTIONITEM_H
