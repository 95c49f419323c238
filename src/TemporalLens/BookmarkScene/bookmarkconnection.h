#ifndef BOOKMARKCONNECTION_H
#define BOOKMARKCONNECTION_H

#include <QColor>
#include <QGraphicsPolygonItem>
#include <QList>
#include <QObject>
#include <QPainterPath>
#include <QPointF>

class BookmarkChildItem;
class BookmarkMainGraphItem;
class BookmarkSelectionItem;
class QMenu;
class QTimer;
class TimeAxis;

// The translucent funnel from a stack's range on its parent plot down to
// the stack. BookmarkBaseConnection leads from the root to a first-level
// stack (its rows absolute); BookmarkConnection, below, from a stack to a
// nested stack (its rows counted from the parent stack's first row).
//
// A connection also minimises its stack: the stack is hidden and the funnel
// shrinks to a 10 px bar under the range, with a row of bars per level of
// nested stacks. Resting the pointer on a minimised connection shows the
// stack for a while (a peek, after the hover delay); leaving hides it
// again. The hover timer belongs to the connection: Detach() stops it, so a
// removed connection never reaches its stack again. Left and Right move the
// stack one row (refused where the stack's own move is refused).
//
// Connections are scene items without a parent item; the stacks make,
// re-make and discard them (Detach, then deleteLater).
class BookmarkBaseConnection : public QObject, public QGraphicsPolygonItem
{
    Q_OBJECT
public:
    BookmarkBaseConnection(BookmarkMainGraphItem* parent, BookmarkChildItem* child, BookmarkSelectionItem* selection,
                           int bottomInset);
    ~BookmarkBaseConnection() override;

    // Stores the rows; redraws (with the funnels below) unless told not to.
    void SetRange(int from, int to, bool redraw = true);
    virtual void UpdatePolygon();
    void SetMode(int mode) { m_Mode = mode; }
    void SetColor(const QColor& color) { m_Color = color; }

    BookmarkChildItem* GetChild() const { return m_Child; }
    BookmarkSelectionItem* GetSelection() const { return m_Selection; }
    QColor GetColor() const { return m_Color; }
    int GetFrom() const { return m_From; }
    int GetTo() const { return m_To; }
    bool IsMinimised() const { return m_Minimised; }
    bool IsHidden() const { return m_Hidden; }
    int GetMode() const { return m_Mode; }
    const QList<QGraphicsPolygonItem*>& GetBars() const { return m_Bars; }
    QTimer* GetHoverTimer() const { return m_HoverTimer; }

    // Stops the hover timer and takes the connection out of the scene; the
    // caller then drops it (deleteLater).
    void Detach();

    // The connection's menu ("Minimise / Maximise"), new and without parent.
    QMenu* GetContextMenu();

    // Milliseconds the pointer rests on a minimised connection before its
    // stack peeks out (1000); tests shorten it.
    static void SetHoverDelay(int milliseconds);
    static int GetHoverDelay();

public slots:
    void minimiseChildren();
    virtual void minimiseChildren(bool minState, bool checkOverlap = true);
    virtual void hooverAccepted();

protected:
    // What differs below a stack: the parent's axis, the pixel of a row
    // relative to the parent (indices as stored), where the funnel starts.
    struct Frame
    {
        TimeAxis* axis = nullptr;
        QPointF parentPos;
        float xOffset = 0.0f; // added to axis pixels (a parent stack's rect x)
        bool truncate = false;
        int indexBase = 0; // subtracted from absolute rows for the bars
        float yTop = 0.0f;
        float barTop = 0.0f; // y of the first row of bars, before the level
    };
    BookmarkBaseConnection(BookmarkChildItem* child, BookmarkSelectionItem* selection);
    virtual Frame GetFrame() const;
    void AddMinimisedBar(const Frame& frame, BookmarkChildItem* descendant, int level);
    void ClearBars();
    // The press/release/hover handling both kinds share.
    bool Ignores() const { return m_Mode == 1 || m_Mode == 2; }
    void MoveChildByKey(int delta);

    // Into a drawing that keeps its primitives the funnel goes as its two
    // curves, not as the polygon of their samples.
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

    void hoverEnterEvent(QGraphicsSceneHoverEvent* event) override;
    void hoverLeaveEvent(QGraphicsSceneHoverEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseDoubleClickEvent(QGraphicsSceneMouseEvent* event) override;

    int m_Mode = 0;
    BookmarkMainGraphItem* m_Parent = nullptr;
    BookmarkChildItem* m_Child;
    BookmarkSelectionItem* m_Selection;
    QColor m_Color = Qt::blue;
    int m_BottomInset = 0;
    bool m_Minimised = false;
    bool m_Hidden = false;
    int m_From = 0;
    int m_To = 0;
    QTimer* m_HoverTimer;
    QList<QGraphicsPolygonItem*> m_Bars;
    // The funnel's outline while it is drawn open: right curve down, left
    // curve up (empty while minimised).
    QPainterPath m_Funnel;
};

// The funnel from a stack to one of its nested stacks, drawn behind the
// stacks. Hidden with its whole branch while an ancestor stack is
// minimised, back in its own state when that one is shown again; a peek
// shows the nested stack only.
class BookmarkConnection : public BookmarkBaseConnection
{
    Q_OBJECT
public:
    BookmarkConnection(BookmarkChildItem* parent, BookmarkChildItem* child, BookmarkSelectionItem* selection);

    BookmarkChildItem* GetParentStack() const { return m_ParentStack; }
    using BookmarkBaseConnection::minimiseChildren;

public slots:
    void minimiseChildren(bool minState, bool checkOverlap = true) override;
    void hooverAccepted() override;

protected:
    Frame GetFrame() const override;
    void hoverLeaveEvent(QGraphicsSceneHoverEvent* event) override;
    void mousePressEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseDoubleClickEvent(QGraphicsSceneMouseEvent* event) override;

private:
    BookmarkChildItem* m_ParentStack;
};

#endif // BOOKMARKCONNECTION_H
