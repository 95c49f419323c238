/*
 * Joins one level of the stack lens to the next with two draggable vertical lines and a curve
 * between them. Dragging the top line picks a row on the upper level; dragging the bottom line
 * chooses the x where that row stands on the lower one. A line turns mouse events into a pixel and
 * a row signal, of which the handle uses one per line; it then carries parents and children along
 * and emits its own signals, on which the levels rebuild. Levels and pixels are set first, then
 * UpdateGeometry places the lines and the curve.
 */
#include "stacklenshandle.h"

#include "TemporalLens/StackLensScene/stacklensgraphitem.h"
#include "Visualizers/TimeIntensityGraph/timeaxis.h"

#include <QCursor>
#include <QGraphicsSceneMouseEvent>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>

namespace {
// Half the width of the arrows a hovered line shows.
const double kArrowWidth = 10.0;
} // namespace

StackLensHandle::StackLensHandle(QGraphicsItem* parent)
    : QGraphicsObject(parent)
    , m_TopLine(new StackLensHandleLine(this))
    , m_BottomLine(new StackLensHandleLine(this))
    , m_JoinLine(new StackLensJoinLine(this))
{
    m_TopLine->setZValue(1000);
    m_BottomLine->setZValue(-1000);
    // Only the lines answer the mouse: the handle's rectangle spans the
    // levels, whose own presses must reach them.
    setAcceptedMouseButtons(Qt::NoButton);
    setAcceptHoverEvents(false);
    // Dragged emits both signals on either line, so the choice is made here: the top line gives
    // only the row, the bottom line only the x. Listening to both would let a bottom drag change
    // the row.
    connect(m_TopLine, &StackLensHandleLine::timeIndexChanged, this, &StackLensHandle::timePosChanged);
    connect(m_BottomLine, &StackLensHandleLine::pixelPositionChanged, this, &StackLensHandle::pixelPosChanged);
    for (StackLensHandleLine* line : {m_TopLine, m_BottomLine}) {
        connect(line, &StackLensHandleLine::removeHandle, this, &StackLensHandle::removeCurrentHandle);
        connect(line, &StackLensHandleLine::uncollapseHandle, this, &StackLensHandle::uncollapseCurrentHandle);
    }
}

// The lines and the curve are child items, so QGraphicsItem deletes them with the handle.
StackLensHandle::~StackLensHandle() = default;

QRectF StackLensHandle::boundingRect() const
{
    if (!m_UpperGraph || !m_LowerGraph)
        return QRectF();
    return QRectF(m_TopPixel, m_UpperGraph->y(), m_BottomLine->x() - m_TopLine->x(), m_BottomLine->y() - m_TopLine->y())
        .normalized();
}

void StackLensHandle::paint(QPainter*, const QStyleOptionGraphicsItem*, QWidget*) {}

void StackLensHandle::SetType(int type)
{
    // With a type other than 0 the lines ignore dragging and itemChange no longer holds them to
    // the axis; their right-click menu still opens.
    m_Type = type;
    m_TopLine->SetType(type);
    m_BottomLine->SetType(type);
}

// Hands the level and its axis to the top line, or takes both away on null. The line's y and
// length stay as they were until UpdateGeometry runs.
void StackLensHandle::SetUpperGraph(StackLensGraphItem* graph)
{
    prepareGeometryChange();
    m_UpperGraph = graph;
    m_TopLine->SetGraph(graph);
    m_TopLine->SetTimeAxis(graph ? graph->GetTimeAxis() : nullptr);
}

void StackLensHandle::SetLowerGraph(StackLensGraphItem* graph)
{
    prepareGeometryChange();
    m_LowerGraph = graph;
    m_BottomLine->SetGraph(graph);
    m_BottomLine->SetTimeAxis(graph ? graph->GetTimeAxis() : nullptr);
}

// Places the line without a signal and without re-forming the curve, so UpdateGeometry has to
// follow.
void StackLensHandle::SetTopPixel(double x)
{
    prepareGeometryChange();
    m_TopPixel = x;
    m_TopLine->setPos(x, m_TopLine->y());
}

void StackLensHandle::SetBottomPixel(double x)
{
    prepareGeometryChange();
    m_BottomPixel = x;
    m_BottomLine->setPos(x, m_BottomLine->y());
}

void StackLensHandle::UpdateGeometry()
{
    prepareGeometryChange();
    const double lowerPad = m_LowerGraph ? m_LowerGraph->GetPlotTopPadding() : 0;
    // Both lines take the lower plot's height: 200 px with no padding. With the lower level 300 px
    // below the upper one, the curve then spans the remaining 100 px.
    const double length = m_LowerGraph ? m_LowerGraph->GetPlotRect().height() - 2 * lowerPad : 0.0;
    m_TopLine->SetLine(QLineF(0, 0, 0, length));
    m_BottomLine->SetLine(QLineF(0, 0, 0, length));
    const double topY = m_UpperGraph ? m_UpperGraph->y() + m_UpperGraph->GetPlotTopPadding() : 0.0;
    const double bottomY = m_LowerGraph ? m_LowerGraph->y() + lowerPad : 0.0;
    m_TopLine->SetFixedY(topY);
    // The x is the one last given to SetTopPixel; MoveTopLine and drags do not write it. The
    // bottom line follows the same rule.
    m_TopLine->setPos(m_TopPixel, topY);
    m_BottomLine->SetFixedY(bottomY);
    m_BottomLine->setPos(m_BottomPixel, bottomY);
    FormJoinLine();
}

void StackLensHandle::FormJoinLine()
{
    // The bounding rectangle is exactly as high as the line, so this is the line's lower end. The
    // path starts at its own (0, 0) there, which PaintOver relies on when it adds the plot's base
    // to each point.
    const double startY = m_TopLine->y() + m_TopLine->boundingRect().height();
    m_JoinLine->SetLine(0, 0, m_BottomLine->x() - m_TopLine->x(), m_BottomLine->y() - startY);
    m_JoinLine->setPos(m_TopLine->x(), startY);
}

void StackLensHandle::MoveTopLine(int x)
{
    prepareGeometryChange();
    m_TopLine->setPos(x, m_TopLine->y());
    FormJoinLine();
    // Receivers read the lines; the position sent is not the new x.
    emit pixelPosHandleChanged(this, 1.0);
}

void StackLensHandle::MoveBottomLine(int x, bool propagate)
{
    prepareGeometryChange();
    m_BottomLine->setPos(x, m_BottomLine->y());
    FormJoinLine();
    // Children are moved by direct calls, so they follow even while this handle's signals are
    // blocked for a collapsed group. The signal goes out last, when the lines are in place.
    if (propagate)
        MoveChildrenTopLines();
    emit pixelPosHandleChanged(this, 1.0);
}

void StackLensHandle::MoveChildrenTopLines()
{
    // Read back from the line, since itemChange may have held the requested x to the axis.
    const int x = TimeAxis::SafeTruncate(m_BottomLine->x());
    for (StackLensHandle* child : m_Children)
        child->MoveTopLine(x);
}

void StackLensHandle::SetTimeIndex(int index)
{
    m_TimeIndex = index;
    // Runs down the whole tree of children, whose signals go out before this one's; a handle must
    // never be its own descendant, or this would not end.
    for (StackLensHandle* child : m_Children)
        child->SetTimeIndex(index);
    emit timePosHandleChanged(index);
}

double StackLensHandle::GetTopPixel() const
{
    return m_TopLine->x();
}

double StackLensHandle::GetBottomPixel() const
{
    return m_BottomLine->x();
}

void StackLensHandle::SetCollapsed(bool collapsed)
{
    m_Collapsed = collapsed;
    m_TopLine->SetCollapsed(collapsed);
    m_BottomLine->SetCollapsed(collapsed);
}

void StackLensHandle::Forget(StackLensHandle* handle)
{
    // Clears this side only; the other handle keeps its own entries for this one.
    m_Children.removeAll(handle);
    m_LinkedHandles.removeAll(handle);
    m_Parents.removeAll(handle);
}

void StackLensHandle::pixelPosChanged(double pixelPos)
{
    prepareGeometryChange();
    // The bottom line already stands at its new x, so a level can bring a collapsed group to
    // GetBottomPixel during this signal.
    emit pixelPosHandleChanged(this, pixelPos);
    FormJoinLine();
    MoveChildrenTopLines();
}

void StackLensHandle::timePosChanged(int timePos)
{
    if (m_Parents.isEmpty()) {
        m_TimeIndex = timePos;
    } else {
        // A mirror keeps its index: its top line carries the parent's
        // bottom line along, which re-spreads the level between them.
        const int x = TimeAxis::SafeTruncate(m_TopLine->x());
        for (StackLensHandle* parent : m_Parents) {
            // Without propagation, as this handle's top line is already at x and need not be moved
            // again by its parent.
            parent->MoveBottomLine(x, false);
            parent->SetTimeIndex(m_TimeIndex);
        }
    }
    prepareGeometryChange();
    FormJoinLine();
    for (StackLensHandle* child : m_Children)
        child->SetTimeIndex(m_TimeIndex);
    emit timePosHandleChanged(timePos);
}

void StackLensHandle::removeCurrentHandle()
{
    emit removeHandle(this);
}

void StackLensHandle::uncollapseCurrentHandle()
{
    emit uncollapseHandle(this);
}

StackLensHandleLine::StackLensHandleLine(QGraphicsItem* handle)
    : QGraphicsObject(handle)
    , m_Handle(handle)
{
    setFlags(ItemSendsGeometryChanges | ItemIsSelectable | ItemIsMovable);
    setAcceptHoverEvents(true);
    setVisible(true);
}

StackLensHandleLine::~StackLensHandleLine()
{
    // The menu has no parent widget, so one still open must be deleted here.
    if (m_Menu)
        delete m_Menu.data();
}

QPainterPath StackLensHandleLine::shape() const
{
    // Pressed on the line itself (a pixel either side), not on the room
    // the arrows take.
    const double top = std::min(m_Line.y1(), m_Line.y2());
    QPainterPath path;
    // A vertical line at x 0 answers from -2 to 2.
    path.addRect(QRectF(std::min(m_Line.x1(), m_Line.x2()) - 2, top, std::abs(m_Line.x2() - m_Line.x1()) + 4,
                        std::abs(m_Line.y2() - m_Line.y1())));
    return path;
}

QRectF StackLensHandleLine::boundingRect() const
{
    // Wide enough for the arrows a hovered line draws beside it.
    const double top = std::min(m_Line.y1(), m_Line.y2());
    // For a vertical line at x 0 this runs from -10 to 10. Extra height would shift the start of
    // the curve, which FormJoinLine takes from it.
    return QRectF(m_Line.x1() - kArrowWidth, top, std::abs(m_Line.x2() - m_Line.x1()) + 2 * kArrowWidth,
                  std::abs(m_Line.y2() - m_Line.y1()));
}

QMenu* StackLensHandleLine::GetContextMenu() const
{
    return m_Menu;
}

void StackLensHandleLine::SetLine(const QLineF& line)
{
    prepareGeometryChange();
    m_Line = line;
}

void StackLensHandleLine::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*)
{
    painter->drawLine(m_Line);
    if (!m_Hovered)
        return;
    const double half = m_Line.length() / 2;
    painter->setBrush(QBrush(Qt::blue, Qt::SolidPattern));
    const QPointF left[] = {QPointF(-10, half), QPointF(0, half - 6), QPointF(0, half + 6)};
    const QPointF right[] = {QPointF(10, half), QPointF(0, half - 6), QPointF(0, half + 6)};
    painter->drawPolygon(left, 3);
    painter->drawPolygon(right, 3);
    painter->setBrush(QBrush());
}

QVariant StackLensHandleLine::itemChange(GraphicsItemChange change, const QVariant& value)
{
    // Applies to setPos from code as well as to drags, thanks to ItemSendsGeometryChanges. On an
    // axis from 40 to 780 with the level at x 0, a move to 30 ends at 40 and one to 800 at 780.
    if (change == ItemPositionChange && m_Graph && m_Axis && m_Type == 0) {
        // A dragged line stays on its level's axis, where every x maps to a
        // row of the data.
        QPointF pos = value.toPointF();
        const double start = m_Axis->GetStartPoint().x() + m_Graph->x();
        const double end = m_Axis->GetEndPoint().x() + m_Graph->x();
        pos.setX(std::min(std::max(pos.x(), start), end));
        return pos;
    }
    return QGraphicsObject::itemChange(change, value);
}

void StackLensHandleLine::hoverEnterEvent(QGraphicsSceneHoverEvent* event)
{
    setCursor(Qt::SizeHorCursor);
    m_Hovered = true;
    // A repaint is enough, because boundingRect includes the arrows' room even when they are
    // hidden.
    update();
    QGraphicsObject::hoverEnterEvent(event);
}

void StackLensHandleLine::hoverLeaveEvent(QGraphicsSceneHoverEvent* event)
{
    setCursor(Qt::ArrowCursor);
    m_Hovered = false;
    update();
    QGraphicsObject::hoverLeaveEvent(event);
}

void StackLensHandleLine::OpenMenu()
{
    if (m_Menu)
        m_Menu->deleteLater();
    auto* menu = new QMenu();
    menu->setAttribute(Qt::WA_DeleteOnClose);
    connect(menu->addAction(tr("Remove Handle")), &QAction::triggered, this, &StackLensHandleLine::removeHandle);
    if (m_Collapsed) {
        connect(menu->addAction(tr("Uncollapse Handle")), &QAction::triggered, this,
                &StackLensHandleLine::uncollapseHandle);
    }
    m_Menu = menu;
    menu->popup(QCursor::pos());
}

void StackLensHandleLine::Dragged()
{
    // Qt's own dragging moves the item in both directions; this puts the line back on its level's
    // height.
    setPos(x(), m_FixedY);
    if (m_Axis) {
        // The axis counts pixels from the level's left edge: a line at 110 on a level at x 10 asks
        // for pixel 100. The row is then held between 0 and the last one.
        int index = m_Axis->PixelToIndex(float(x() - (m_Graph ? m_Graph->x() : 0.0)));
        if (m_Graph && m_Graph->LastRow() >= 0)
            index = std::min(std::max(index, 0), m_Graph->LastRow());
        m_TimeIndex = index;
    }
    emit pixelPositionChanged(x());
    emit timeIndexChanged(m_TimeIndex);
}

void StackLensHandleLine::mousePressEvent(QGraphicsSceneMouseEvent* event)
{
    if (event->button() == Qt::RightButton) {
        event->accept();
        OpenMenu();
        return;
    }
    event->accept();
    // The press is already accepted, so a fixed line keeps it from the level beneath without
    // starting a drag.
    if (m_Type != 0)
        return;
    QGraphicsObject::mousePressEvent(event);
    Dragged();
}

void StackLensHandleLine::mouseMoveEvent(QGraphicsSceneMouseEvent* event)
{
    if (m_Type != 0)
        return;
    QGraphicsObject::mouseMoveEvent(event);
    Dragged();
}

void StackLensHandleLine::mouseReleaseEvent(QGraphicsSceneMouseEvent* event)
{
    if (m_Type != 0)
        return;
    QGraphicsObject::mouseReleaseEvent(event);
    Dragged();
}

StackLensJoinLine::StackLensJoinLine(QGraphicsItem* handle)
    : QGraphicsPathItem(handle)
{
}

void StackLensJoinLine::SetLine(double x1, double y1, double x2, double y2)
{
    QPainterPath path;
    path.moveTo(x1, y1);
    // The control point lies straight below the start, so the curve leaves vertically and then
    // bends across. From (0, 0) to (60, 100) it is (0, 50), and the curve's midpoint is (15, 50).
    path.quadTo(x1, y1 + (y2 - y1) * 0.5, x2, y2);
    setPath(path);
}
