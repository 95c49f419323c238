/*
 * Draws the whole data set as the root plot of a bookmark scene and manages the first-level stacks
 * below it. AddChildPlot registers a range in m_Tree, then makes the stack, its marker and its
 * connection; layout, removal and walks over the stacks start from m_Connections. A change of
 * geometry runs from the rectangles to the stack positions, then to markers and funnels, and last
 * to the cached picture. With the cache enabled, paint shows m_Cache with the rubber band on top,
 * so a change to the plot needs RepaintCache to become visible.
 */
#include "bookmarkmaingraphitem.h"

#include "DataHandler/datachanges.h"
#include "DataHandler/dataset.h"
#include "TemporalLens/BookmarkScene/bookmarkchilditem.h"
#include "TemporalLens/BookmarkScene/bookmarkconnection.h"
#include "TemporalLens/BookmarkScene/bookmarklineplot.h"
#include "TemporalLens/BookmarkScene/bookmarkscene.h"
#include "TemporalLens/BookmarkScene/bookmarkselectionitem.h"
#include "TemporalLens/BookmarkScene/bookmarkstackrow.h"
#include "TemporalLens/bookmarklayout.h"
#include "TemporalLens/rowfollow.h"
#include "Visualizers/TimeIntensityGraph/numbermargin.h"
#include "Visualizers/TimeIntensityGraph/timeaxis.h"
#include "Visualizers/TimeIntensityGraph/verticalaxis.h"

#include <QDebug>
#include <QFont>
#include <QFontMetrics>
#include <QGraphicsSceneMouseEvent>
#include <QMenu>
#include <QPainter>
#include <QPixmap>
#include <algorithm>

// The plot is 50 px narrower than the item, a difference RebuildRects keeps. The plot borrows
// m_Connections, so the list has to exist before it. Padding is fitted last because it is measured
// on axes that already have size and data.
BookmarkMainGraphItem::BookmarkMainGraphItem(BookmarkScene* scene, DataSet* data, StudyLabelCollection* labels)
    : BookmarkPlotItem(nullptr, scene, data, labels, QRectF(0, 0, 3600, 200), QRectF(0, 0, 3550, 200))
    , m_Connections(new QList<BookmarkBaseConnection*>())
    , m_Tree(data ? data->GetItemCount() : 0)
{
    m_Plot = new BookmarkLinePlot(labels, 0, m_Connections, nullptr);
    setFlag(QGraphicsItem::ItemIsFocusable);
    setFlag(QGraphicsItem::ItemIsSelectable);
    setPos(0, 0);
    m_Plot->SetSize(float(m_PlotRect.height()), float(m_PlotRect.width()));
    m_Plot->SetDataSet(data);
    m_Plot->UpdateAxes();
    BoundNumbers();
    FitAxisPadding();
    FitTopPadding();
}

BookmarkMainGraphItem::~BookmarkMainGraphItem()
{
    // The connections are scene items of their own that point at the
    // stacks: they go first. The stacks and markers are child items.
    for (BookmarkChildItem* stack : GetAllStacks())
        qDeleteAll(*stack->GetChildConnections());
    // GetAllStacks walks m_Connections, so the first-level connections and the list itself can go
    // only after the nested connections have been deleted.
    qDeleteAll(*m_Connections);
    delete m_Connections;
}

QRectF BookmarkMainGraphItem::boundingRect() const
{
    return m_Rect;
}

// Here the upper value is the row count, one past the last row: 100 rows give 0 and 100. Code that
// needs the last row subtracts one, as GetBandRows does.
void BookmarkMainGraphItem::GetRange(int& from, int& to) const
{
    from = 0;
    to = m_DataSet ? m_DataSet->GetItemCount() : 0;
}

TimeAxis* BookmarkMainGraphItem::GetTimeAxis() const
{
    return m_Plot->GetTimeAxis();
}

void BookmarkMainGraphItem::RebuildRects()
{
    // Qt requires this call before the value returned by boundingRect changes; otherwise the
    // scene's index keeps the old rectangle.
    prepareGeometryChange();
    m_Rect = QRectF(0, 0, m_Width, m_PlotHeight);
    m_PlotRect = QRectF(0, 0, m_Width - 50, m_PlotHeight);
    m_Plot->SetSize(float(m_PlotRect.height()), float(m_PlotRect.width()));
    BoundNumbers();
}

void BookmarkMainGraphItem::BoundNumbers()
{
    // A pixel to spare at the top and bottom edge, where a drawing ends and
    // a viewer rounds the ink of a number touching it away.
    m_Plot->GetVerticalAxis()->SetNumberBounds(QRectF(0, 1, m_Rect.width(), m_Rect.height() - 2));
}

// Raises the top padding pixel by pixel until the last tick's number is among those printed. With
// a start of 9 px and a font height of 15 it tries 9 to 24. Without ticks the loop does not run,
// and if no padding helps, the starting value is restored.
void BookmarkMainGraphItem::FitTopPadding()
{
    VerticalAxis* axis = m_Plot->GetVerticalAxis();
    const QFontMetrics metrics(m_Scene ? m_Scene->font() : QFont());
    const int top = axis->TickTexts().size() - 1;
    const int least = m_Plot->GetTopPadding();
    // A number is never taller than a line of the font.
    for (int padding = least; top >= 0 && padding <= least + metrics.height(); ++padding) {
        m_Plot->SetTopPadding(padding);
        m_Plot->UpdateAxes();
        if (axis->PrintedNumbers(metrics, axis->GetStartPoint().x()).shown.contains(top))
            return;
    }
    m_Plot->SetTopPadding(least);
    m_Plot->UpdateAxes();
}

// Makes room for the numbers left of the vertical axis and returns whether the padding changed, so
// that a caller can skip moving the markers.
bool BookmarkMainGraphItem::FitAxisPadding()
{
    const int least = 40;
    const QFontMetrics metrics(m_Scene ? m_Scene->font() : QFont());
    const int padding = std::max(least, m_Plot->GetVerticalAxis()->RequiredPadding(metrics));
    if (padding == m_Plot->GetLeftPadding())
        return false;
    // The time axis ends where it did with the least room (its right padding
    // is -5 there), 10 px short of the root's right edge.
    m_Plot->SetLeftPadding(padding);
    // What the left side gains is added on the right: a left padding of 55 gives 55 - 40 - 5 = 10,
    // and 40 gives -5.
    m_Plot->SetRightPadding(padding - least - 5);
    m_Plot->UpdateAxes();
    return true;
}

void BookmarkMainGraphItem::PlotChanged()
{
    // Another attribute may need another room: the markers follow their
    // rows on the moved axis.
    if (FitAxisPadding())
        PlaceFirstLevel();
    RepaintCache();
}

void BookmarkMainGraphItem::SetWidth(int width)
{
    m_Width = width;
    // The rectangles come first because OptimalSpaceUse shares out m_Rect's width. The markers
    // follow afterwards, once the time axis has its new length.
    RebuildRects();
    setPos(0, 0);
    OptimalSpaceUse(true);
    PlaceFirstLevel();
    RepaintCache();
}

// Sets only the vertical position, one layer spacing below the plot, and leaves x to the layout.
// Marker and funnel are updated after the move because both depend on where the stack and the axis
// are.
void BookmarkMainGraphItem::PlaceFirstLevel()
{
    for (BookmarkBaseConnection* connection : *m_Connections) {
        BookmarkChildItem* stack = connection->GetChild();
        stack->setPos(stack->x(), m_PlotRect.height() + m_LayerSpacing);
        stack->UpdateSelectionMarker();
        connection->UpdatePolygon();
    }
}

// With recursive set, the stacks take the same height as the root; otherwise they keep theirs and
// only move to the root's new lower edge.
void BookmarkMainGraphItem::SetPlotHeight(int height, bool recursive)
{
    m_PlotHeight = height;
    RebuildRects();
    if (recursive) {
        for (BookmarkBaseConnection* connection : *m_Connections) {
            connection->GetChild()->SetPlotHeight(height, true);
            connection->UpdatePolygon();
        }
    }
    // A taller or lower root would cover its stacks or leave them behind.
    PlaceFirstLevel();
    RepaintCache();
}

void BookmarkMainGraphItem::SetOverlayEnabled(bool enabled)
{
    m_OverlayEnabled = enabled;
    for (BookmarkBaseConnection* connection : *m_Connections)
        connection->GetChild()->SetOverlayEnabled(enabled);
}

QList<BookmarkChildItem*> BookmarkMainGraphItem::ChildStacks() const
{
    QList<BookmarkChildItem*> stacks;
    for (BookmarkBaseConnection* connection : *m_Connections)
        stacks.append(connection->GetChild());
    return stacks;
}

// Works level by level: the list grows while it is read, so parents come before their nested
// stacks. The loop uses an index and asks for the size anew each time, since appending would
// invalidate iterators.
QList<BookmarkChildItem*> BookmarkMainGraphItem::GetAllStacks() const
{
    QList<BookmarkChildItem*> stacks = ChildStacks();
    for (int i = 0; i < stacks.size(); ++i)
        for (BookmarkConnection* connection : *stacks.at(i)->GetChildConnections())
            stacks.append(connection->GetChild());
    return stacks;
}

// Returns null, with nothing created, when the range tree refuses the rows. While layout is
// deferred the new stack is not fitted in among its neighbours, so the caller has to run
// OptimalSpaceUse afterwards.
BookmarkChildItem* BookmarkMainGraphItem::AddChildPlot(int from, int to)
{
    const int id = m_Tree.AddStack(BookmarkRangeTree::kRoot, from, to);
    if (id < 0)
        return nullptr;
    // The rows are read back so that stack, connection and placement all use the range the tree
    // stored, not the one asked for.
    from = m_Tree.GetFirst(id);
    to = m_Tree.GetLast(id);
    const BookmarkLayout::NewStack place =
        BookmarkLayout::PlaceNewStack(*GetTimeAxis(), 0, 0.0f, from, to, m_ZoomFactor);

    auto* marker = new BookmarkSelectionItem(this);
    BookmarkChildItem* stack = MakeStack(id, from, to, place, this, marker);
    connect(stack, &BookmarkChildItem::removeItem, this, &BookmarkMainGraphItem::removeChild);

    // Unlike the marker, the connection has no parent item, so it must be put into the scene
    // explicitly. It is listed here and made known to the stack, and removeChild undoes both
    // links.
    auto* connection = new BookmarkBaseConnection(this, stack, marker, m_Plot->GetTopPadding());
    connection->SetRange(from, to);
    m_Connections->append(connection);
    stack->AddParentConnection(connection);
    m_Scene->addItem(connection);

    PlaceNewMarker(marker, place);
    // The root's own picture does not show its stacks: it is not redrawn.
    if (!m_DeferLayout)
        OptimalSpaceUse(true);
    return stack;
}

// Only takes the connection off the list; it is neither detached nor deleted here.
void BookmarkMainGraphItem::RemoveConnection(BookmarkBaseConnection* connection)
{
    m_Connections->removeAll(connection);
}

void BookmarkMainGraphItem::OptimalSpaceUse()
{
    OptimalSpaceUse(true);
}

void BookmarkMainGraphItem::OptimalSpaceUse(bool itemWidth)
{
    // Each placement names its stack by index into the list given to Plan. The copy keeps those
    // indices valid even if m_Connections changes while the stacks are laid out.
    const QList<BookmarkBaseConnection*> connections = *m_Connections;
    for (const BookmarkLayout::Placement& place :
         BookmarkStackRow::Plan(connections, float(m_Rect.width()), itemWidth)) {
        BookmarkChildItem* stack = connections.at(place.entry)->GetChild();
        // With layout switched off, first-level stacks keep their place and width, but their
        // nested stacks are still asked to arrange themselves and the funnels are redrawn.
        if (m_LayoutEnabled) {
            stack->setPos(double(place.x), stack->y());
            stack->SetRect(QRectF(0, 0, place.width, stack->GetRect().height()), true, true);
        }
        stack->OptimalSpaceUse(itemWidth);
    }
    for (BookmarkBaseConnection* connection : *m_Connections)
        connection->UpdatePolygon();
    update();
}

// Switching layout on arranges the stacks at once; switching it off leaves them where they are.
void BookmarkMainGraphItem::toggleLayoutState()
{
    m_LayoutEnabled = !m_LayoutEnabled;
    if (m_LayoutEnabled)
        OptimalSpaceUse(true);
}

void BookmarkMainGraphItem::CheckNodeOrdering()
{
    if (BookmarkStackRow::SortByLeftEdge(*m_Connections)) {
        qDebug() << "Not sorted";
        OptimalSpaceUse(true);
    }
}

void BookmarkMainGraphItem::addStack()
{
    // A band narrower than 3 px does not count as a selection and is left as it is. A wider one is
    // cleared below even when it yields no stack.
    if (m_RubberBand.width() < 3.0)
        return;
    int from = 0;
    int to = 0;
    GetBandRows(from, to);
    // A band over less than one row would make a stack with nothing to plot.
    if (to > from)
        AddChildPlot(from, to);
    ClearBand();
    update();
}

void BookmarkMainGraphItem::removeChild(BookmarkChildItem* stack)
{
    qDebug() << "BookmarkMainGraphItem::removeChild(";
    // Runs backwards because removeAt shifts the later entries down.
    for (int i = m_Connections->size() - 1; i >= 0; --i) {
        BookmarkBaseConnection* connection = m_Connections->at(i);
        if (connection->GetChild() != stack)
            continue;
        stack->RemoveChild(stack);
        stack->RemoveParentConnection(connection);
        m_Connections->removeAt(i);
        // The connection must be off the list and out of the scene before OptimalSpaceUse runs
        // below, which would otherwise still plan room for its stack.
        connection->Detach();
        connection->deleteLater();
    }
    m_Tree.RemoveStack(stack->GetRangeId());
    // Reached from the stack's own menu: freed once that has returned.
    stack->setParentItem(nullptr);
    if (stack->scene())
        stack->scene()->removeItem(stack);
    stack->deleteLater();
    if (scene())
        scene()->update();
    OptimalSpaceUse(true);
}

void BookmarkMainGraphItem::selectDataAttribute(int dataAttr)
{
    ShowAttribute(dataAttr);
}

// Brings the root and its stacks in line with changed data. Ranges are moved and lost stacks
// removed first, so that only surviving stacks read their rows again. Positions follow once the
// axis padding is settled, and the picture is painted last.
void BookmarkMainGraphItem::FollowData(const DataChanges& changes)
{
    if (!m_DataSet)
        return;
    if (RowFollow::RowsMoved(changes)) {
        // Parents first: removing one takes its stacks below along.
        for (int id : m_Tree.FollowRows(changes, m_DataSet->GetItemCount())) {
            BookmarkChildItem* stack = GetStack(id);
            // The stack may already have gone together with a parent removed earlier in this loop.
            if (!stack)
                continue;
            // Each stack is removed by the item that holds its connection: its parent stack or, on
            // the first level, the root.
            if (BookmarkChildItem* parent = stack->GetParentStack())
                parent->removeChild(stack);
            else
                removeChild(stack);
        }
    }
    m_Plot->SetDataSet(m_DataSet);
    m_Plot->SetAttributeID(m_DataAttribute);
    FitAxisPadding();
    for (BookmarkChildItem* stack : GetAllStacks())
        stack->ReadRowsAnew();
    PlaceFirstLevel();
    FollowStatistics(0, m_DataSet->GetItemCount());
    RepaintCache();
    if (scene())
        scene()->update();
}

void BookmarkMainGraphItem::RepaintCache()
{
    delete m_Cache;
    // At least one pixel each way, since a QPixmap with a zero side is null and cannot be painted
    // on.
    m_Cache = new QPixmap(std::max(1, int(m_Rect.width())), std::max(1, int(m_Rect.height())));
    PaintCache(m_Cache);
    update();
}

void BookmarkMainGraphItem::PaintCache(QPixmap* picture)
{
    picture->fill(Qt::white);
    QPainter painter(picture);
    // The numbers are drawn in the font their room was measured with.
    if (m_Scene)
        painter.setFont(m_Scene->font());
    painter.setRenderHint(QPainter::Antialiasing, true);
    m_Plot->Paint(painter, true);
}

void BookmarkMainGraphItem::RepaintStacks()
{
    for (BookmarkBaseConnection* connection : *m_Connections)
        connection->GetChild()->UpdateTree();
    RepaintCache();
    update();
}

void BookmarkMainGraphItem::paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget)
{
    Q_UNUSED(option)
    Q_UNUSED(widget)
    if (!m_Cache)
        RepaintCache();
    painter->fillRect(QRectF(0, 0, m_Width, m_PlotHeight), Qt::white);
    painter->setRenderHint(QPainter::Antialiasing, true);
    // Without the cache the plot is drawn straight into the painter, so a recording painter
    // receives lines and text instead of one picture. The rubber band is left out on this path.
    // Save and restore keep the font from reaching other items.
    if (!m_CacheEnabled) {
        painter->save();
        if (m_Scene)
            painter->setFont(m_Scene->font());
        m_Plot->Paint(*painter, true);
        painter->restore();
        return;
    }
    painter->drawPixmap(0, 0, *m_Cache);
    PaintBand(painter);
}

void BookmarkMainGraphItem::GetBandRows(int& from, int& to) const
{
    int first = 0;
    int count = 0;
    GetRange(first, count);
    // The last row is the count less one: 100 rows allow 0 to 99. An empty data set is held at 0
    // rather than -1.
    BookmarkLayout::RowsUnderBand(*GetTimeAxis(), 0, 0.0f, float(m_RubberBand.x()), float(m_RubberBand.width()), 0,
                                  std::max(0, count - 1), from, to);
}

void BookmarkMainGraphItem::mouseMoveEvent(QGraphicsSceneMouseEvent* event)
{
    if (m_Mode == 1)
        return;
    SetBandEnd(event->pos().x());
    QGraphicsObject::mouseMoveEvent(event);
    update();
}

void BookmarkMainGraphItem::mouseReleaseEvent(QGraphicsSceneMouseEvent* event)
{
    if (m_Mode == 1)
        return;
    // The band stays after the release, because addStack reads it later, when the menu entry is
    // chosen.
    SetBandEnd(event->pos().x());
    QGraphicsObject::mouseReleaseEvent(event);
    update();
}

// The menu is new and has no parent, so the caller has to delete it.
QMenu* BookmarkMainGraphItem::GetContextMenu()
{
    auto* menu = new QMenu();
    connect(menu->addAction(QStringLiteral("Add Stack")), &QAction::triggered, this, &BookmarkMainGraphItem::addStack);
    // The overload without arguments is named explicitly: the other would take the action's
    // checked flag, false here, as itemWidth.
    connect(menu->addAction(QStringLiteral("Relayout Children")), &QAction::triggered, this,
            qOverload<>(&BookmarkMainGraphItem::OptimalSpaceUse));
    AddLabelAndAttributeMenus(menu);
    connect(menu->addAction(QStringLiteral("Statistics")), &QAction::triggered, this,
            &BookmarkMainGraphItem::viewStats);
    return menu;
}

void BookmarkMainGraphItem::labelClicked(StudyLabelInstance* label)
{
    qDebug() << "BookmarkMainGraphItem::labelClicked" << m_SectionFrom << m_SectionTo;
    LabelSection(label);
    RepaintStacks();
    RepaintCache();
    update();
}

// Covers the whole data set, from 0 to the row count, the same bounds FollowData passes to
// FollowStatistics.
void BookmarkMainGraphItem::viewStats()
{
    int from = 0;
    int to = 0;
    GetRange(from, to);
    OpenStatistics(from, to);
}
