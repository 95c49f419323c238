/*
 * Draws the funnel that ties a range of rows on a parent plot to the stack showing them, and lets
 * the user fold that stack away. GetFrame supplies the parent's axis and edges, UpdatePolygon
 * turns the rows into an outline in scene coordinates and then passes on to the connections below,
 * so one call refreshes a branch. Folding rests on two flags: m_Minimised is what the user chose,
 * m_Hidden is what is shown now. Hovering long enough over a minimised connection clears only
 * m_Hidden, and leaving sets it again.
 */
#include "bookmarkconnection.h"

#include "TemporalLens/BookmarkScene/bookmarkchilditem.h"
#include "TemporalLens/BookmarkScene/bookmarklineplot.h"
#include "TemporalLens/BookmarkScene/bookmarkmaingraphitem.h"
#include "Visualizers/TimeIntensityGraph/timeaxis.h"

#include <QBrush>
#include <QCursor>
#include <QGraphicsScene>
#include <QGraphicsSceneMouseEvent>
#include <QKeyEvent>
#include <QLinearGradient>
#include <QMenu>
#include <QPainter>
#include <QTimer>

namespace {

// In milliseconds and shared by all connections. It is read again when the pointer enters, so a
// new value also holds for connections that already exist.
int g_HoverDelay = 1000;

// A point on a quadratic curve for t from 0 to 1. Halfway the weights are 0.25, 0.5 and 0.25:
// (0,0), (0,50) and (100,100) give (25,50).
QPointF Bezier(const QPointF& p0, const QPointF& c, const QPointF& p2, float t)
{
    const float u = 1.0f - t;
    return p0 * double(u * u) + c * double(2.0f * u * t) + p2 * double(t * t);
}

QBrush TopDownGradient(const QRectF& bounds, const QColor& bottom)
{
    QLinearGradient gradient(QPointF(bounds.center().x(), bounds.top()), QPointF(bounds.center().x(), bounds.bottom()));
    gradient.setColorAt(0, Qt::white);
    gradient.setColorAt(1, bottom);
    return QBrush(gradient);
}

} // namespace

// m_Parent and the inset must be set before UpdatePolygon, because GetFrame reads both.
BookmarkBaseConnection::BookmarkBaseConnection(BookmarkMainGraphItem* parent, BookmarkChildItem* child,
                                               BookmarkSelectionItem* selection, int bottomInset)
    : BookmarkBaseConnection(child, selection)
{
    m_Parent = parent;
    m_BottomInset = bottomInset;
    setZValue(100);
    UpdatePolygon();
}

// Does not draw. A virtual call made here would reach the base GetFrame, which needs m_Parent, and
// that isn't set for a connection between two stacks.
BookmarkBaseConnection::BookmarkBaseConnection(BookmarkChildItem* child, BookmarkSelectionItem* selection)
    : QObject(nullptr)
    , QGraphicsPolygonItem(nullptr)
    , m_Child(child)
    , m_Selection(selection)
    // Owned by the connection, so it stops and goes with it.
    , m_HoverTimer(new QTimer(this))
{
    setFlag(QGraphicsItem::ItemIsSelectable);
    setFlag(QGraphicsItem::ItemIsFocusable);
    setAcceptHoverEvents(true);
    m_HoverTimer->setInterval(g_HoverDelay);
    connect(m_HoverTimer, &QTimer::timeout, this, &BookmarkBaseConnection::hooverAccepted);
}

BookmarkBaseConnection::~BookmarkBaseConnection()
{
    m_HoverTimer->stop();
}

void BookmarkBaseConnection::SetHoverDelay(int milliseconds)
{
    g_HoverDelay = std::max(0, milliseconds);
}

int BookmarkBaseConnection::GetHoverDelay()
{
    return g_HoverDelay;
}

// Takes the item out of the scene without deleting it; from then on the caller is responsible for
// it. The timer is stopped so that no pending hover opens the stack afterwards.
void BookmarkBaseConnection::Detach()
{
    m_HoverTimer->stop();
    ClearBars();
    if (scene())
        scene()->removeItem(this);
}

// With redraw off the old outline stays until someone calls UpdatePolygon, which saves work when a
// connection further up is about to redraw the branch.
void BookmarkBaseConnection::SetRange(int from, int to, bool redraw)
{
    m_From = from;
    m_To = to;
    if (redraw)
        UpdatePolygon();
}

// The funnel starts at the root's lower edge, raised by the inset: scene y 0, height 400 and inset
// 30 give 370.
BookmarkBaseConnection::Frame BookmarkBaseConnection::GetFrame() const
{
    Frame frame;
    frame.axis = m_Parent->GetTimeAxis();
    frame.parentPos = m_Parent->scenePos();
    const float height = float(m_Parent->boundingRect().height());
    frame.yTop = float(frame.parentPos.y()) + height - float(m_BottomInset);
    frame.barTop = frame.yTop;
    return frame;
}

// Deleting a bar also removes it from its parent item and the scene. The list is emptied at once
// so that no dead pointers remain for the next redraw.
void BookmarkBaseConnection::ClearBars()
{
    for (QGraphicsPolygonItem* bar : m_Bars)
        delete bar;
    m_Bars.clear();
}

// Rebuilds everything from the current positions, so it can be called at any time after a move, a
// resize or a change of rows. m_From and m_To go to the axis unchanged and therefore have to count
// as the parent's axis does.
void BookmarkBaseConnection::UpdatePolygon()
{
    setOpacity(0.4);
    ClearBars();
    m_Funnel = QPainterPath();
    if (!m_Child)
        return;
    const Frame frame = GetFrame();
    const float start = float(frame.axis->GetStartPoint().x());
    float xf = frame.axis->IndexToPixel(m_From) + start + frame.xOffset;
    float xt = frame.axis->IndexToPixel(m_To) + start + frame.xOffset;
    if (frame.truncate) {
        xf = float(TimeAxis::SafeTruncate(xf));
        xt = float(TimeAxis::SafeTruncate(xt));
    }
    const double px = frame.parentPos.x();
    const double yTop = double(frame.yTop);
    QPolygonF polygon;
    // A folded stack leaves a strip 10 units high under its rows, with further strips for its
    // descendants below. m_Funnel stays empty, which makes paint fall back to the polygon.
    if (m_Hidden) {
        polygon << QPointF(px + double(xf), yTop) << QPointF(px + double(xt), yTop)
                << QPointF(px + double(xt), yTop + 10) << QPointF(px + double(xf), yTop + 10);
        setPolygon(polygon);
        for (BookmarkConnection* connection : *m_Child->GetChildConnections())
            AddMinimisedBar(frame, connection->GetChild(), 1);
    } else {
        const QPointF s = m_Child->scenePos();
        const QRectF r = m_Child->GetRect();
        // The control points lie straight below the start points at half height, so both edges
        // leave the parent's plot vertically. With the parent's edge at 400 and the stack at 500
        // they are at 450.
        const double middle = yTop + (s.y() - yTop) / 2;
        const QPointF rightStart(px + double(xt), yTop);
        const QPointF rightControl(px + double(xt), middle);
        const QPointF rightEnd(s.x() + r.x() + r.width(), s.y() + r.y());
        const QPointF leftStart(px + double(xf), yTop);
        const QPointF leftControl(px + double(xf), middle);
        const QPointF leftEnd(s.x() + r.x(), s.y() + r.y());
        // Down the right edge, then back up the left one. If both ran downwards, the outline would
        // cross itself.
        for (int i = 0; i <= 100; ++i)
            polygon << Bezier(rightStart, rightControl, rightEnd, float(i) / 100.0f);
        for (int i = 100; i >= 0; --i)
            polygon << Bezier(leftStart, leftControl, leftEnd, float(i) / 100.0f);
        setPolygon(polygon);
        m_Funnel.moveTo(rightStart);
        m_Funnel.quadTo(rightControl, rightEnd);
        m_Funnel.lineTo(leftEnd);
        m_Funnel.quadTo(leftControl, leftStart);
        m_Funnel.closeSubpath();
    }
    // The gradient is fitted to the outline's bounds, so the brush has to be made after the
    // points.
    setBrush(TopDownGradient(polygon.boundingRect(), m_Color));
    // Nested funnels start from this child, and they are in scene coordinates, so they must be
    // redrawn whenever it may have moved.
    for (BookmarkConnection* connection : *m_Child->GetChildConnections())
        connection->UpdatePolygon();
}

// The exact curves are used only for a painter that keeps primitives; otherwise the polygon of
// short segments is drawn, as it is for the folded strip.
void BookmarkBaseConnection::paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget)
{
    if (m_Funnel.isEmpty() || !BookmarkDrawing::KeepsPrimitives(*painter)) {
        QGraphicsPolygonItem::paint(painter, option, widget);
        return;
    }
    painter->setPen(pen());
    painter->setBrush(brush());
    painter->drawPath(m_Funnel);
}

// Adds a strip for one descendant and, one step lower, for those below it. Every strip is measured
// on the same frame, so rows line up with the plot the connection starts from. The bars are child
// items of the connection and vanish with it.
void BookmarkBaseConnection::AddMinimisedBar(const Frame& frame, BookmarkChildItem* descendant, int level)
{
    auto* bar = new QGraphicsPolygonItem(this);
    m_Bars.append(bar);
    int first = 0;
    int last = 0;
    descendant->GetRange(first, last);
    const float start = float(frame.axis->GetStartPoint().x());
    // A descendant's rows are absolute, while the axis counts from the parent's first row: with
    // indexBase 1000, row 1200 becomes index 200.
    const double xf = TimeAxis::SafeTruncate(frame.axis->IndexToPixel(first - frame.indexBase) + start + frame.xOffset);
    const double xt = TimeAxis::SafeTruncate(frame.axis->IndexToPixel(last - frame.indexBase) + start + frame.xOffset);
    const double px = frame.parentPos.x();
    const double y0 = double(frame.barTop) + 10.0 * level;
    const QPolygonF polygon(
        {QPointF(px + xt, y0), QPointF(px + xf, y0), QPointF(px + xf, y0 + 10), QPointF(px + xt, y0 + 10)});
    bar->setPolygon(polygon);
    bar->setBrush(TopDownGradient(polygon.boundingRect(), Qt::blue));
    for (BookmarkConnection* connection : *descendant->GetChildConnections())
        AddMinimisedBar(frame, connection->GetChild(), level + 1);
}

// The user's own toggle and the place where m_Minimised changes. The overload with arguments sets
// only m_Hidden, so the user's choice survives when a stack is hidden for other reasons.
void BookmarkBaseConnection::minimiseChildren()
{
    m_Hidden = !m_Hidden;
    m_Minimised = m_Hidden;
    m_Child->setVisible(!m_Hidden);
    m_Child->SetMinimised(m_Hidden, true);
    UpdatePolygon();
}

void BookmarkBaseConnection::minimiseChildren(bool minState, bool checkOverlap)
{
    m_Hidden = minState;
    m_Child->setVisible(!minState);
    m_Child->SetMinimised(minState, checkOverlap);
    UpdatePolygon();
}

// Opens the stack for a look. m_Minimised stays set, which tells hoverLeaveEvent to fold it again;
// a connection that isn't minimised has nothing to open.
void BookmarkBaseConnection::hooverAccepted()
{
    if (!m_Minimised)
        return;
    m_Hidden = false;
    m_Child->show();
    m_Child->SetMinimised(false, false);
    UpdatePolygon();
    update();
}

QMenu* BookmarkBaseConnection::GetContextMenu()
{
    auto* menu = new QMenu();
    connect(menu->addAction(QStringLiteral("Minimise / Maximise")), &QAction::triggered, this,
            qOverload<>(&BookmarkBaseConnection::minimiseChildren));
    return menu;
}

void BookmarkBaseConnection::hoverEnterEvent(QGraphicsSceneHoverEvent* event)
{
    QGraphicsPolygonItem::hoverEnterEvent(event);
    m_HoverTimer->start(g_HoverDelay);
}

void BookmarkBaseConnection::hoverLeaveEvent(QGraphicsSceneHoverEvent* event)
{
    // Leaving before the delay has run out keeps the stack closed.
    m_HoverTimer->stop();
    QGraphicsPolygonItem::hoverLeaveEvent(event);
    if (!m_Minimised)
        return;
    m_Hidden = true;
    m_Child->hide();
    m_Child->SetMinimised(true, false);
    UpdatePolygon();
}

// Moves the stack by whole rows, with bounds checked: -1 turns 100..200 into 99..199. At the edge
// ShiftRange refuses and the redraw shows the old rows.
void BookmarkBaseConnection::MoveChildByKey(int delta)
{
    int from = 0;
    int to = 0;
    m_Child->GetRange(from, to);
    m_Child->ShiftRange(from + delta, to + delta, delta, true, true);
    UpdatePolygon();
}

void BookmarkBaseConnection::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Left)
        MoveChildByKey(-1);
    else if (event->key() == Qt::Key_Right)
        MoveChildByKey(1);
    else
        event->ignore();
}

void BookmarkBaseConnection::mousePressEvent(QGraphicsSceneMouseEvent* event)
{
    if (Ignores())
        return;
    if (event->button() == Qt::RightButton) {
        QMenu* menu = GetContextMenu();
        // popup returns at once and the menu has no parent, so it has to delete itself when it
        // closes.
        menu->setAttribute(Qt::WA_DeleteOnClose);
        menu->popup(QCursor::pos());
    } else if (event->button() == Qt::LeftButton) {
        setY(0);
    }
    QGraphicsPolygonItem::mousePressEvent(event);
}

void BookmarkBaseConnection::mouseMoveEvent(QGraphicsSceneMouseEvent* event)
{
    if (!Ignores())
        QGraphicsPolygonItem::mouseMoveEvent(event);
}

void BookmarkBaseConnection::mouseReleaseEvent(QGraphicsSceneMouseEvent* event)
{
    if (Ignores())
        return;
    QGraphicsPolygonItem::mouseReleaseEvent(event);
    // The outline is in scene coordinates. Any y other than 0 would shift it away from the two
    // plots it joins.
    setY(0);
    UpdatePolygon();
}

void BookmarkBaseConnection::mouseDoubleClickEvent(QGraphicsSceneMouseEvent* event)
{
    if (Ignores())
        return;
    QGraphicsPolygonItem::mouseDoubleClickEvent(event);
    minimiseChildren();
}

// Lies behind the stacks and is not drawn yet: the outline comes with the first SetRange or
// UpdatePolygon, which also replaces this plain brush by the gradient.
BookmarkConnection::BookmarkConnection(BookmarkChildItem* parent, BookmarkChildItem* child,
                                       BookmarkSelectionItem* selection)
    : BookmarkBaseConnection(child, selection)
    , m_ParentStack(parent)
{
    setZValue(-1);
    setOpacity(0.4);
    setBrush(QBrush(Qt::blue));
}

// The parent's rectangle may start at an x other than 0 after a resize, so that x is added to the
// pixels. Its first row becomes the base from which the strips of descendants are counted.
BookmarkBaseConnection::Frame BookmarkConnection::GetFrame() const
{
    Frame frame;
    frame.axis = m_ParentStack->GetTimeAxis();
    frame.parentPos = m_ParentStack->scenePos();
    const QRectF rp = m_ParentStack->GetRect();
    frame.xOffset = float(rp.x());
    frame.truncate = true;
    int first = 0;
    int last = 0;
    m_ParentStack->GetRange(first, last);
    frame.indexBase = first;
    frame.yTop = float(frame.parentPos.y() + rp.y() + rp.height());
    frame.barTop = float(frame.parentPos.y() + rp.height());
    return frame;
}

// Used when a stack further up folds or opens. Folding hides the funnel too, since the plot it
// starts from is gone. Opening goes back to the user's choice: a stack minimised before its parent
// was folded comes back as a strip, not as a full plot.
void BookmarkConnection::minimiseChildren(bool minState, bool checkOverlap)
{
    if (minState) {
        m_Hidden = true;
        hide();
    } else {
        show();
        m_Hidden = m_Minimised;
    }
    m_Child->setVisible(!m_Hidden);
    m_Child->SetMinimised(m_Hidden, checkOverlap);
    UpdatePolygon();
}

void BookmarkConnection::hooverAccepted()
{
    if (!m_Minimised)
        return;
    m_Hidden = false;
    show();
    m_Child->show();
    // Only the nested stack peeks out; its own nested stacks stay hidden.
    m_Child->SetMinimised(true, false);
    UpdatePolygon();
    update();
}

void BookmarkConnection::hoverLeaveEvent(QGraphicsSceneHoverEvent* event)
{
    m_HoverTimer->stop();
    QGraphicsPolygonItem::hoverLeaveEvent(event);
    if (!m_Minimised)
        return;
    // The funnel stays visible as a strip, so there is something left to hover over or
    // double-click.
    show();
    m_Hidden = m_Minimised;
    m_Child->hide();
    m_Child->SetMinimised(true, false);
    UpdatePolygon();
    update();
}

void BookmarkConnection::mousePressEvent(QGraphicsSceneMouseEvent* event)
{
    if (Ignores())
        return;
    if (event->button() == Qt::RightButton) {
        QMenu* menu = GetContextMenu();
        menu->setAttribute(Qt::WA_DeleteOnClose);
        menu->popup(QCursor::pos());
    }
    QGraphicsPolygonItem::mousePressEvent(event);
}

void BookmarkConnection::mouseReleaseEvent(QGraphicsSceneMouseEvent* event)
{
    if (!Ignores())
        QGraphicsPolygonItem::mouseReleaseEvent(event);
}

void BookmarkConnection::mouseDoubleClickEvent(QGraphicsSceneMouseEvent* event)
{
    Q_UNUSED(event)
    if (!Ignores())
        BookmarkBaseConnection::minimiseChildren();
}
