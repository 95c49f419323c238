#ifndef STACKLENSHANDLE_H
#define STACKLENSHANDLE_H

#include <QGraphicsObject>
#include <QGraphicsPathItem>
#include <QList>
#include <QPointer>

class QMenu;
class StackLensGraphItem;
class StackLensHandleLine;
class StackLensJoinLine;
class TimeAxis;

// A handle joining two neighbouring levels of the stack lens: its top line
// stands on the upper level where the handle's index falls, its bottom line
// splits the lower level's axis, and a curve joins the two. Dragging the top
// line picks another index; dragging the bottom line changes the
// magnification below. A handle may mirror handles one level up (its
// parents) and be mirrored one level down (its children): a mirror carries
// its parent's index and keeps its top line on the parent's bottom line.
//
// The handle is a top-level item of the scene at (0, 0), so its lines' x
// are x in every level (the levels stand at x 0). It paints nothing and
// takes no mouse input itself; its lines do.
class StackLensHandle : public QGraphicsObject
{
    Q_OBJECT
public:
    explicit StackLensHandle(QGraphicsItem* parent = nullptr);
    ~StackLensHandle() override;

    QRectF boundingRect() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

    void SetType(int type);
    int GetType() const { return m_Type; }
    void SetUpperGraph(StackLensGraphItem* graph);
    void SetLowerGraph(StackLensGraphItem* graph);
    StackLensGraphItem* GetUpperGraph() const { return m_UpperGraph; }
    StackLensGraphItem* GetLowerGraph() const { return m_LowerGraph; }
    // The first x of the lines; each line stands there at once.
    void SetTopPixel(double x);
    void SetBottomPixel(double x);
    // Lays the lines out on their levels and forms the join line.
    void UpdateGeometry();

    void MoveTopLine(int x);
    // With propagate, every child's top line follows the bottom line.
    void MoveBottomLine(int x, bool propagate);

    int GetTimeIndex() const { return m_TimeIndex; }
    // Stores the index and hands it down the whole mirror chain below.
    void SetTimeIndex(int index);
    double GetTopPixel() const;
    double GetBottomPixel() const;

    bool IsCollapsed() const { return m_Collapsed; }
    void SetCollapsed(bool collapsed);

    void AddChild(StackLensHandle* handle) { m_Children.append(handle); }
    void AddParent(StackLensHandle* handle) { m_Parents.append(handle); }
    QList<StackLensHandle*> GetChildren() const { return m_Children; }
    QList<StackLensHandle*> GetParents() const { return m_Parents; }
    void AddLinkedHandle(StackLensHandle* handle) { m_LinkedHandles.append(handle); }
    void AddLinkedHandles(const QList<StackLensHandle*>& handles) { m_LinkedHandles.append(handles); }
    QList<StackLensHandle*> GetLinkedHandles() const { return m_LinkedHandles; }
    void ClearLinkedHandles() { m_LinkedHandles.clear(); }
    // Drops every mention of the handle: children, linked handles, parents.
    void Forget(StackLensHandle* handle);

    StackLensHandleLine* GetTopLine() const { return m_TopLine; }
    StackLensHandleLine* GetBottomLine() const { return m_BottomLine; }
    StackLensJoinLine* GetJoinLine() const { return m_JoinLine; }

signals:
    void pixelPosHandleChanged(StackLensHandle* handle, double pixelPos);
    void timePosHandleChanged(int timePos);
    void removeHandle(StackLensHandle* handle);
    void uncollapseHandle(StackLensHandle* handle);

public slots:
    void pixelPosChanged(double pixelPos);
    void timePosChanged(int timePos);
    void removeCurrentHandle();
    void uncollapseCurrentHandle();

private:
    void FormJoinLine();
    void MoveChildrenTopLines();

    StackLensGraphItem* m_UpperGraph = nullptr;
    StackLensGraphItem* m_LowerGraph = nullptr;
    StackLensHandleLine* m_TopLine;
    StackLensHandleLine* m_BottomLine;
    QList<StackLensHandle*> m_Children;
    QList<StackLensHandle*> m_Parents;
    QList<StackLensHandle*> m_LinkedHandles;
    double m_TopPixel = 0.0;
    double m_BottomPixel = 0.0;
    int m_TimeIndex = 0;
    bool m_Collapsed = false;
    StackLensJoinLine* m_JoinLine;
    int m_Type = 0;
};

// One of a handle's two vertical lines, standing on a level. A movable line
// is dragged sideways only and stays on its level's axis; a fixed one (a
// boundary handle's) does not move, but both offer "Remove Handle", and a
// collapsed one "Uncollapse Handle".
class StackLensHandleLine : public QGraphicsObject
{
    Q_OBJECT
public:
    explicit StackLensHandleLine(QGraphicsItem* handle);
    ~StackLensHandleLine() override;

    QRectF boundingRect() const override;
    QPainterPath shape() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

    void SetGraph(StackLensGraphItem* graph) { m_Graph = graph; }
    StackLensGraphItem* GetGraph() const { return m_Graph; }
    void SetType(int type) { m_Type = type; }
    int GetType() const { return m_Type; }
    void SetTimeAxis(TimeAxis* axis) { m_Axis = axis; }
    void SetLine(const QLineF& line);
    QLineF GetLine() const { return m_Line; }
    void SetFixedY(double y) { m_FixedY = y; }
    double GetFixedY() const { return m_FixedY; }
    int GetTimeIndex() const { return m_TimeIndex; }
    bool IsCollapsed() const { return m_Collapsed; }
    void SetCollapsed(bool collapsed) { m_Collapsed = collapsed; }
    bool IsHovered() const { return m_Hovered; }
    // The line's menu while it is open.
    QMenu* GetContextMenu() const;

signals:
    void timeIndexChanged(int pos);
    void pixelPositionChanged(double pos);
    void removeHandle();
    void uncollapseHandle();

protected:
    QVariant itemChange(GraphicsItemChange change, const QVariant& value) override;
    void hoverEnterEvent(QGraphicsSceneHoverEvent* event) override;
    void hoverLeaveEvent(QGraphicsSceneHoverEvent* event) override;
    void mousePressEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent* event) override;

private:
    // After a drag step: back on the fixed y, the index under the new x,
    // then the two signals.
    void Dragged();
    void OpenMenu();

    StackLensGraphItem* m_Graph = nullptr;
    QGraphicsItem* m_Handle;
    QLineF m_Line;
    double m_FixedY = 0.0;
    int m_TimeIndex = 0;
    bool m_Hovered = false;
    TimeAxis* m_Axis = nullptr;
    bool m_Collapsed = false;
    int m_Type = 0;
    QPointer<QMenu> m_Menu;
};

// The curve from the lower end of a top line to the upper end of its
// bottom line.
class StackLensJoinLine : public QGraphicsPathItem
{
public:
    explicit StackLensJoinLine(QGraphicsItem* handle);
    void SetLine(double x1, double y1, double x2, double y2);
};

#endif // STACKLENSHANDLE_H
