/*
 * Shows a range of data rows as a zoomable line plot and keeps that range in step with the marker
 * on the parent's plot, the funnel leading here and the stacks nested below. A change of rows
 * coming from a marker, a key or a new size goes first to m_Model together with the root's range
 * tree; the resulting InStep then goes to Apply, which brings plots, markers and funnels into
 * line. Geometry takes the opposite route: the rectangle changes first, then the same rows are
 * applied again so that pixel positions match. Painting reads a lazily built picture, so code that
 * alters what the plot looks like has to drop it through InvalidateCache.
 */
#include "bookmarkchilditem.h"

#include "DataHandler/dataset.h"
#include "TemporalLens/BookmarkScene/bookmarkconnection.h"
#include "TemporalLens/BookmarkScene/bookmarklineplot.h"
#include "TemporalLens/BookmarkScene/bookmarkmaingraphitem.h"
#include "TemporalLens/BookmarkScene/bookmarkscene.h"
#include "TemporalLens/BookmarkScene/bookmarkselectionitem.h"
#include "TemporalLens/BookmarkScene/bookmarkstackrow.h"
#include "TemporalLens/BookmarkScene/diagramtextitem.h"
#include "TemporalLens/bookmarklayout.h"
#include "TemporalLens/bookmarkrangetree.h"
#include "TemporalLens/bookmarkstackmodel.h"
#include "Visualizers/TimeIntensityGraph/amplitudeline.h"
#include "Visualizers/TimeIntensityGraph/timeaxis.h"

#include <QDebug>
#include <QGraphicsSceneMouseEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QPixmap>
#include <algorithm>
#include <array>

// The marker belongs to the parent's plot and the stack only listens to it. The connection list is
// created in the initialiser list because the plot receives its pointer and goes on sharing it.
// The handles must exist before PlaceHandles, and the marker is connected last, so its signals
// can't reach a half-built stack.
BookmarkChildItem::BookmarkChildItem(const QRectF& rect, BookmarkScene* scene, QGraphicsItem* parent, DataSet* data,
                                     StudyLabelCollection* labels, BookmarkMainGraphItem* root,
                                     BookmarkSelectionItem* marker)
    : BookmarkPlotItem(parent, scene, data, labels, rect, rect)
    , m_ChildConnections(new QList<BookmarkConnection*>())
    , m_OverlayGroup(new QList<BookmarkChildItem*>())
    , m_Root(root)
    , m_Marker(marker)
{
    setFlag(QGraphicsItem::ItemIsFocusable);
    setFlag(QGraphicsItem::ItemIsMovable);
    setFlag(QGraphicsItem::ItemIsSelectable);
    // Without this flag Qt sends no position changes to itemChange, and the funnel would stay
    // behind when the stack moves.
    setFlag(QGraphicsItem::ItemSendsGeometryChanges);
    m_Plot = new BookmarkLinePlot(labels, 0, nullptr, m_ChildConnections);
    m_Plot->SetShowVerticalAxis(false);
    m_Plot->SetLeftPadding(0);
    m_Plot->SetTopPadding(0);
    // SetSize takes the height first, then the width.
    m_Plot->SetSize(float(rect.height()), float(rect.width()));
    m_Plot->UpdateAxes();
    m_Plot->SetDataSet(data);
    m_LeftHandle = new BookmarkResizeHandle(0, this);
    m_RightHandle = new BookmarkResizeHandle(1, this);
    m_TopHandle = new BookmarkResizeHandle(2, this);
    m_BottomHandle = new BookmarkResizeHandle(3, this);
    PlaceHandles();
    ConnectMarker();
}

// Only the two lists go here; deleting a list of pointers leaves the connections and stacks it
// names alive.
BookmarkChildItem::~BookmarkChildItem()
{
    delete m_ChildConnections;
    delete m_OverlayGroup;
}

void BookmarkChildItem::ConnectMarker()
{
    connect(m_Marker, &BookmarkSelectionItem::positionChanged, this, &BookmarkChildItem::updatePositionFromSelection);
    connect(m_Marker, &BookmarkSelectionItem::sizeChanged, this, &BookmarkChildItem::updateSizeFromSelection);
}

// The order matches the side numbers 0 to 3 given to the handles in the constructor. PlaceHandles
// pairs entry n with position n, so a changed order would put handles on the wrong edges.
QList<BookmarkResizeHandle*> BookmarkChildItem::GetResizeHandles() const
{
    return {m_LeftHandle, m_RightHandle, m_TopHandle, m_BottomHandle};
}

void BookmarkChildItem::PlaceHandles()
{
    const std::array<QPointF, 4> places = BookmarkStackModel::HandlePositions(m_Rect);
    const QList<BookmarkResizeHandle*> handles = GetResizeHandles();
    for (int side = 0; side < 4; ++side)
        handles.at(side)->setPos(places[size_t(side)]);
}

// A stack right below the root has no entry in m_ParentConnections and yields null, which callers
// take as "the parent is the root". The cast rests on this list holding BookmarkConnection
// objects, as AddChildPlot puts there; connections from the root belong in m_RootConnections.
BookmarkChildItem* BookmarkChildItem::GetParentStack() const
{
    if (m_ParentConnections.isEmpty())
        return nullptr;
    return static_cast<BookmarkConnection*>(m_ParentConnections.first())->GetParentStack();
}

// The root connection wins when there is one. Null means the stack currently hangs on nothing, so
// callers test the result.
BookmarkBaseConnection* BookmarkChildItem::GetIncoming() const
{
    if (!m_RootConnections.isEmpty())
        return m_RootConnections.first();
    return m_ParentConnections.isEmpty() ? nullptr : m_ParentConnections.first();
}

TimeAxis* BookmarkChildItem::GetTimeAxis() const
{
    return m_Plot->GetTimeAxis();
}

void BookmarkChildItem::GetRange(int& from, int& to) const
{
    from = m_Model.GetFirstRow();
    to = m_Model.GetLastRow();
}

// Updates the model, the plot and the cached picture together. The marker and the funnel are left
// alone: Apply and ReadRowsAnew place them afterwards, once the rows they depend on are set.
void BookmarkChildItem::SetRange(int from, int to)
{
    m_Model.SetRows(from, to);
    m_Plot->SetDataRange(from, to);
    InvalidateCache();
}

// The tree is the authority here: the stack takes over its rows and does not write back. An id the
// tree doesn't hold leaves the stack as it was. The funnel gets its own pair of numbers from
// GetConnectionRange, because it counts rows on the parent's plot and not necessarily as the stack
// does.
void BookmarkChildItem::ReadRowsAnew()
{
    const BookmarkRangeTree& tree = m_Root->GetRangeTree();
    const int id = GetRangeId();
    if (!tree.Contains(id))
        return;
    m_Plot->SetDataSet(m_DataSet);
    m_Plot->SetAttributeID(m_DataAttribute);
    SetRange(tree.GetFirst(id), tree.GetLast(id));
    UpdateSelectionMarker();
    int from = 0;
    int to = 0;
    tree.GetConnectionRange(id, from, to);
    if (BookmarkBaseConnection* incoming = GetIncoming())
        incoming->SetRange(from, to);
    FollowStatistics(GetFirstRow(), GetLastRow());
    update();
}

void BookmarkChildItem::AddParentConnection(BookmarkBaseConnection* connection)
{
    m_RootConnections.append(connection);
}

void BookmarkChildItem::RemoveParentConnection(BookmarkBaseConnection* connection)
{
    m_RootConnections.removeAll(connection);
}

// ---- Nested stacks ----------------------------------------------------

BookmarkChildItem* BookmarkChildItem::AddChildPlot(int from, int to)
{
    qDebug() << "Child plot " << from << to;
    BookmarkStackModel::NewNested nested;
    // The model decides before any graphics item is created, so a refusal returns null with
    // nothing to undo.
    if (!m_Model.AddNested(m_Root->GetRangeTree(), *GetTimeAxis(), float(m_Rect.x()), m_ZoomFactor, from, to, nested))
        return nullptr;

    // One marker serves both ends: it is a child item of this stack's plot, the new stack listens
    // to it, and the connection keeps it as its selection.
    auto* marker = new BookmarkSelectionItem(this);
    BookmarkChildItem* stack =
        MakeStack(nested.rows.id, nested.rows.first, nested.rows.last, nested.place, m_Root, marker);
    stack->SetMode(m_Model.GetChildMode());
    stack->m_Model.SetChildMode(m_Model.GetChildMode());
    connect(stack, &BookmarkChildItem::removeItem, this, &BookmarkChildItem::removeChild);

    auto* connection = new BookmarkConnection(this, stack, marker);
    connection->SetRange(nested.connection.first, nested.connection.last);
    m_ChildConnections->append(connection);
    // The new stack finds its parent through this entry. It has to be there before the marker is
    // placed, because RowsFromMarker would otherwise measure a marker signal against the root's
    // axis.
    stack->m_ParentConnections.append(connection);
    m_Scene->addItem(connection);

    PlaceNewMarker(marker, nested.place);
    update();
    return stack;
}

// ---- Rows -------------------------------------------------------------

void BookmarkChildItem::Apply(const BookmarkStackModel::InStep& step)
{
    for (const BookmarkStackModel::Rows& rows : step.shown)
        if (BookmarkChildItem* stack = m_Root->GetStack(rows.id))
            stack->SetRange(rows.first, rows.last);
    // After a marker drag the model can leave this unset, so the marker stays where the user put
    // it instead of jumping to the nearest row.
    if (step.ownMarker)
        UpdateSelectionMarker();
    for (const BookmarkStackModel::Rows& rows : step.below) {
        BookmarkChildItem* stack = m_Root->GetStack(rows.id);
        if (!stack)
            continue;
        stack->UpdateSelectionMarker();
        // Redrawing is switched off here, since the incoming connection below redraws these
        // funnels once their ranges are all stored.
        if (BookmarkBaseConnection* connection = stack->GetIncoming())
            connection->SetRange(rows.first, rows.last, false);
        stack->update();
    }
    update();
    if (BookmarkBaseConnection* incoming = GetIncoming())
        incoming->SetRange(step.incoming.first, step.incoming.last); // redraws the funnels of the whole branch
    if (BookmarkChildItem* parent = GetParentStack())
        parent->update();
}

// The step is applied only if the model accepts the shift, so a refusal leaves plots, markers and
// funnels untouched. A delta of 0 with the present rows is a valid call: SetRect uses it to place
// markers and funnels again after a change of width.
bool BookmarkChildItem::ShiftRange(int from, int to, int delta, bool checkBounds, bool moveMarker)
{
    Q_UNUSED(moveMarker) // the markers below always follow their rows
    BookmarkStackModel::InStep step;
    if (!m_Model.Shift(m_Root->GetRangeTree(), from, to, delta, checkBounds, step))
        return false;
    Apply(step);
    return true;
}

// Unlike ShiftRange this has no refusal to report: whatever step the model returns is applied.
void BookmarkChildItem::MoveRange(int from, int to, int delta)
{
    Apply(m_Model.Move(m_Root->GetRangeTree(), from, to, delta));
}

// Turns the rows back into pixels on the parent's plot, the reverse of RowsFromMarker. The root
// needs its own calculation because its plot has a top padding. A stack with neither kind of
// parent keeps its marker as it is.
void BookmarkChildItem::UpdateSelectionMarker()
{
    BookmarkStackModel::MarkerPlace place;
    if (BookmarkChildItem* parent = GetParentStack())
        place = m_Model.MarkerOnStack(*parent->GetTimeAxis(), parent->GetFirstRow(), parent->m_Rect);
    else if (!m_RootConnections.isEmpty())
        place =
            m_Model.MarkerOnRoot(*m_Root->GetTimeAxis(), m_Root->boundingRect(), m_Root->GetPlot()->GetTopPadding());
    else
        return;
    m_Marker->setPos(place.pos);
    m_Marker->SetRect(place.rect);
}

// The left edge is the marker's position plus the x of its own rectangle, since a marker may be
// resized without being moved: position 120 with a rectangle starting at -5 gives 115. Both
// numbers are needed, or a drag of the left edge would go unnoticed.
BookmarkLayout::MarkerRows BookmarkChildItem::RowsFromMarker(QRectF& parentRect) const
{
    const QRectF markerRect = m_Marker->GetRect();
    const float left = float(m_Marker->x() + markerRect.x());
    const float width = float(markerRect.width());
    if (BookmarkChildItem* parent = GetParentStack()) {
        parentRect = parent->m_Rect;
        return BookmarkLayout::RowsFromStackMarker(*parent->GetTimeAxis(), float(parentRect.x()),
                                                   float(parentRect.width()), parent->GetFirstRow(),
                                                   parent->GetLastRow(), left, width);
    }
    parentRect = m_Root->boundingRect();
    int first = 0;
    int count = 0;
    // The root's second value is handed on as a row count, whereas a stack's GetRange gives its
    // last row.
    m_Root->GetRange(first, count);
    return BookmarkLayout::RowsFromRootMarker(*m_Root->GetTimeAxis(), float(parentRect.x()), left, width, count);
}

// Runs while the marker is being dragged. Many pixel steps stand for the same rows, and those end
// at the comparison without touching the tree. It also stops the round if placing the marker sends
// the signal again.
void BookmarkChildItem::updatePositionFromSelection()
{
    QRectF parentRect;
    const BookmarkLayout::MarkerRows rows = RowsFromMarker(parentRect);
    if (rows.clamped)
        m_Marker->setPos(double(rows.markerX), parentRect.y());
    if (rows.from == GetFirstRow() && rows.to == GetLastRow())
        return;
    // The delta comes from the rows held before the move: going from 100..200 to 130..230 gives
    // 30, by which the nested stacks move along.
    MoveRange(rows.from, rows.to, rows.from - GetFirstRow());
    // A marker dragged past a neighbour changes the left-to-right order, so the parent checks
    // whether its row of stacks has to follow.
    if (BookmarkChildItem* parent = GetParentStack())
        parent->CheckNodeOrdering();
    else
        m_Root->CheckNodeOrdering();
    if (scene())
        scene()->update();
    update();
}

// Resizing changes the length of the range, so there is no single delta as in a move, and the
// model may refuse. Nothing has been applied by then; only the marker needs to be put back over
// the current rows.
void BookmarkChildItem::updateSizeFromSelection()
{
    QRectF parentRect;
    const BookmarkLayout::MarkerRows rows = RowsFromMarker(parentRect);
    qDebug() << (GetParentStack() ? "fromX " : "Positions ") << rows.from << rows.to << m_Marker->GetRect().x();
    if (rows.clamped)
        m_Marker->setPos(double(rows.markerX), parentRect.y());
    // A marker that would cut off a nested stack's rows snaps back.
    BookmarkStackModel::InStep step;
    if (!m_Model.Resize(m_Root->GetRangeTree(), rows.from, rows.to, step)) {
        UpdateSelectionMarker();
        return;
    }
    Apply(step);
    if (scene())
        scene()->update();
    update();
}

// ---- Geometry ---------------------------------------------------------

void BookmarkChildItem::SetRect(const QRectF& rect, bool withOverlay, bool checkBounds)
{
    // A rectangle turned inside out by a handle is refused like a narrow one.
    if (BookmarkStackModel::AcceptsRect(rect)) {
        // Qt must hear of the change before m_Rect is altered, because boundingRect returns m_Rect
        // and the scene still needs the old area to repaint it.
        prepareGeometryChange();
        m_Rect = rect;
        m_PlotRect = rect;
        m_Plot->SetSize(float(rect.height()), float(rect.width()));
        InvalidateCache();
    }
    // This and the steps below also run after a refused rectangle. They then work with the old
    // one, which brings a handle dragged too far back to its edge.
    PlaceHandles();
    // Markers of nested stacks are child items of this one and have to start at the top of its
    // plot.
    for (BookmarkConnection* connection : *m_ChildConnections)
        connection->GetSelection()->setY(m_Rect.y());
    UpdateIncomingPolygons();
    // The others take over position and size. They may have different parent items, so the scene
    // position is mapped into the coordinates of their own. They are called without withOverlay;
    // otherwise stacks that list each other would call back and forth without end.
    if (withOverlay) {
        for (BookmarkChildItem* member : *m_OverlayGroup) {
            QGraphicsItem* parent = member->parentItem();
            member->setPos(parent ? parent->mapFromScene(scenePos()) : scenePos());
            member->SetRect(m_Rect, false, true);
        }
    }
    // The rows stay as they are, but a new width gives them new pixels, so markers and funnels
    // below are placed anew.
    ShiftRange(GetFirstRow(), GetLastRow(), 0, checkBounds, true);
    if (scene())
        scene()->update();
}

// Without recursive only this stack changes height, yet the markers on it and the funnels leaving
// its lower edge still have to follow. With it the whole branch takes the height and moves down to
// fit.
void BookmarkChildItem::SetPlotHeight(int height, bool recursive)
{
    m_PlotHeight = height;
    prepareGeometryChange();
    m_Rect = BookmarkStackModel::WithHeight(m_Rect, height);
    m_PlotRect = m_Rect;
    m_Plot->SetSize(float(height), float(m_Rect.width()));
    InvalidateCache();
    for (BookmarkConnection* connection : *m_ChildConnections) {
        BookmarkChildItem* child = connection->GetChild();
        if (recursive) {
            child->SetPlotHeight(height, true);
            // The y is relative to this stack: height 100 and spacing 40 put the nested row at
            // 140. The child is moved before its funnel is redrawn, because the funnel ends at the
            // child's scene position.
            child->setPos(child->x(), m_PlotRect.height() + m_LayerSpacing);
        }
        // The markers are as high as this stack in any case.
        child->UpdateSelectionMarker();
        connection->UpdatePolygon();
    }
    PlaceHandles();
    update();
}

QList<BookmarkChildItem*> BookmarkChildItem::ChildStacks() const
{
    QList<BookmarkChildItem*> stacks;
    for (BookmarkConnection* connection : *m_ChildConnections)
        stacks.append(connection->GetChild());
    return stacks;
}

void BookmarkChildItem::selectDataAttribute(int dataAttr)
{
    ShowAttribute(dataAttr);
}

// UpdatePolygon is needed besides SetColor because the funnel's gradient brush is built there. The
// cached picture holds the line in the old colour and is dropped.
void BookmarkChildItem::SetColor(const QColor& color)
{
    m_Model.SetColor(color);
    for (BookmarkBaseConnection* connection : m_RootConnections + m_ParentConnections) {
        connection->SetColor(color);
        connection->UpdatePolygon();
    }
    if (BookmarkChildItem* parent = GetParentStack())
        parent->update();
    m_Marker->SetColor(color);
    InvalidateCache();
}

// Reaches the stack's own marker and incoming connections but not its nested stacks; AddChildPlot
// hands a mode to new ones separately.
void BookmarkChildItem::SetMode(int mode)
{
    m_Mode = mode;
    m_Marker->SetMode(mode);
    for (BookmarkBaseConnection* connection : m_RootConnections + m_ParentConnections)
        connection->SetMode(mode);
}

void BookmarkChildItem::UpdateTree()
{
    InvalidateCache();
    for (BookmarkConnection* connection : *m_ChildConnections)
        connection->GetChild()->UpdateTree();
}

void BookmarkChildItem::UpdateIncomingPolygons()
{
    for (BookmarkBaseConnection* connection : m_RootConnections + m_ParentConnections)
        connection->UpdatePolygon();
}

// ---- Layout -----------------------------------------------------------

void BookmarkChildItem::OptimalSpaceUse(bool itemWidth)
{
    m_LayoutEnabled = true;
    QDebug states = qDebug();
    states << "Check state ";
    for (BookmarkConnection* connection : *m_ChildConnections)
        states << connection->GetChild()->IsOverlaid() << connection->GetChild()->IsOverlayPrimary();
    const float rowY = BookmarkStackModel::NestedRowY(m_Rect, m_LayerSpacing);
    // The plan refers to stacks by index. Working on a copy keeps those indexes right even if
    // m_ChildConnections is reordered while stacks are being placed.
    const QList<BookmarkConnection*> connections = *m_ChildConnections;
    for (const BookmarkLayout::Placement& place :
         BookmarkStackRow::Plan(connections, float(m_Rect.width()), itemWidth)) {
        BookmarkChildItem* child = connections.at(place.entry)->GetChild();
        child->setPos(double(place.x), double(rowY));
        // Height is kept and only the width comes from the plan. Overlaid stacks follow through
        // withOverlay, and bounds aren't checked because the rows don't change.
        child->SetRect(QRectF(0, 0, place.width, child->m_Rect.height()), true, false);
        child->OptimalSpaceUse(true);
    }
    // The funnels wait until the whole row has its final places.
    for (BookmarkConnection* connection : *m_ChildConnections)
        connection->UpdatePolygon();
    update();
}

void BookmarkChildItem::OptimalSpaceUse()
{
    OptimalSpaceUse(true);
}

void BookmarkChildItem::toggleLayoutState()
{
    m_LayoutEnabled = !m_LayoutEnabled;
    if (m_LayoutEnabled)
        OptimalSpaceUse(true);
}

// The sort works on the list itself, which is also the order in which OptimalSpaceUse places the
// stacks. A true result leads to a new layout.
void BookmarkChildItem::CheckNodeOrdering()
{
    if (BookmarkStackRow::SortByLeftEdge(*m_ChildConnections)) {
        qDebug() << "Not sorted";
        OptimalSpaceUse(true);
    }
}

void BookmarkChildItem::RelayoutParent()
{
    if (!m_RootConnections.isEmpty())
        m_Root->OptimalSpaceUse(true);
    else if (BookmarkChildItem* parent = GetParentStack())
        parent->OptimalSpaceUse(true);
}

// ---- Painting ---------------------------------------------------------

void BookmarkChildItem::InvalidateCache()
{
    delete m_Cache;
    m_Cache = nullptr;
    update();
}

// Draws from the painter's origin, which is why the direct path in paint translates first. The
// colour is read from the model at this moment, so a new colour needs nothing more than a dropped
// picture.
void BookmarkChildItem::PaintPlot(QPainter& painter)
{
    AmplitudeLine* line = m_Plot->GetAmplitudeLine();
    line->SetPenWidth(0.7f);
    line->SetColor(m_Model.GetColor());
    m_Plot->Paint(painter, m_Model.GetShowGrid());
}

void BookmarkChildItem::paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget)
{
    Q_UNUSED(option)
    Q_UNUSED(widget)
    painter->drawRect(m_Rect);
    painter->setRenderHint(QPainter::Antialiasing, true);
    if (m_Root->GetCacheEnabled()) {
        if (!m_Cache) {
            // Transparent, so that the stacks of an overlay group show
            // through each other.
            m_Cache = new QPixmap(std::max(1, int(m_PlotRect.width())), std::max(1, int(m_Rect.height())));
            m_Cache->fill(Qt::transparent);
            QPainter cachePainter(m_Cache);
            cachePainter.setRenderHint(QPainter::Antialiasing, true);
            PaintPlot(cachePainter);
        }
        painter->drawPixmap(QPointF(m_PlotRect.x(), m_Rect.y()), *m_Cache);
    } else {
        painter->save();
        painter->translate(m_PlotRect.x(), m_Rect.y());
        PaintPlot(*painter);
        painter->restore();
    }
    // The band is drawn over the picture and not into it, so marking a range repaints without
    // rebuilding the plot.
    PaintBand(painter);
}

// ---- Input ------------------------------------------------------------

void BookmarkChildItem::GetBandRows(int& from, int& to) const
{
    m_Model.BandRows(*GetTimeAxis(), float(m_Rect.x()), m_RubberBand, from, to);
}

void BookmarkChildItem::keyPressEvent(QKeyEvent* event)
{
    // A key that means no step in this mode ends here; for the others the views are refreshed even
    // if the model refuses the move.
    if (BookmarkStackModel::KeyStep(event->key(), m_Mode) == 0)
        return;
    BookmarkStackModel::InStep step;
    if (m_Model.KeyMove(m_Root->GetRangeTree(), event->key(), m_Mode, step))
        Apply(step);
    m_Root->update();
    update();
}

// A double click arms the drag. Until the release ends it, mouse moves shift the stack instead of
// drawing the band, so each drag needs its own double click.
void BookmarkChildItem::mouseDoubleClickEvent(QGraphicsSceneMouseEvent* event)
{
    if (!m_Model.StartDrag(m_Mode))
        return;
    QGraphicsObject::mouseDoubleClickEvent(event);
}

void BookmarkChildItem::mouseMoveEvent(QGraphicsSceneMouseEvent* event)
{
    if (!BookmarkStackModel::TakesInput(m_Mode))
        return;
    if (!m_Model.IsDragEnabled()) {
        SetBandEnd(event->pos().x());
        update();
        return;
    }
    if (!BookmarkStackModel::Draggable(m_Mode))
        return;
    QGraphicsObject::mouseMoveEvent(event);
    // An overlaid stack leaves the parent's layout switch alone and takes its group along, mapped
    // through the scene as in SetRect.
    if (!IsOverlaid()) {
        // The user placed this stack: the parent's row stops placing its
        // stacks until "Relayout Children".
        if (BookmarkChildItem* parent = GetParentStack())
            parent->m_LayoutEnabled = false;
        else
            m_Root->SetLayoutEnabled(false);
    } else {
        for (BookmarkChildItem* member : *m_OverlayGroup) {
            QGraphicsItem* parent = member->parentItem();
            member->setPos(parent ? parent->mapFromScene(scenePos()) : scenePos());
        }
    }
    update();
}

void BookmarkChildItem::mouseReleaseEvent(QGraphicsSceneMouseEvent* event)
{
    if (!BookmarkStackModel::TakesInput(m_Mode))
        return;
    // The same choice as during the move: without an armed drag the release fixes the end of the
    // band, otherwise it is a drop.
    if (!m_Model.IsDragEnabled() || !BookmarkStackModel::Draggable(m_Mode)) {
        SetBandEnd(event->pos().x());
    } else {
        QGraphicsObject::mouseReleaseEvent(event);
        // Stored before the overlap check, so that the check works with this drop and not the
        // previous one.
        m_DropPoint = event->scenePos();
        if (!IsOverlaid())
            updateOverlapItems(false);
    }
    m_Model.EndDrag();
    update();
}

QVariant BookmarkChildItem::itemChange(GraphicsItemChange change, const QVariant& value)
{
    if (change == ItemSelectedChange) {
        qDebug() << "ItemSelectedChange";
        // This change arrives before the selection takes effect, so the new state is in value and
        // isSelected would still give the old one.
        const bool selected = value.toBool();
        for (BookmarkResizeHandle* handle : GetResizeHandles()) {
            const BookmarkStackModel::HandleChange shown =
                BookmarkStackModel::OnSelection(m_Mode, selected, handle->isUnderMouse());
            if (shown == BookmarkStackModel::HandleChange::Show)
                handle->show();
            else if (shown == BookmarkStackModel::HandleChange::Hide)
                handle->hide();
        }
    } else if (change == ItemPositionHasChanged) {
        // The funnel is drawn in scene coordinates and doesn't move with the stack. Redrawing the
        // incoming one is enough, as it redraws the nested ones too.
        UpdateIncomingPolygons();
    }
    return QGraphicsObject::itemChange(change, value);
}

// The menu has no parent, so whoever shows it has to arrange for its deletion. Entries depend on
// the present state, which is why it is built anew for every call.
QMenu* BookmarkChildItem::GetContextMenu()
{
    auto* menu = new QMenu();
    if (BookmarkStackModel::OffersAddStack(m_RubberBand))
        connect(menu->addAction(QStringLiteral("Add Stack")), &QAction::triggered, this, &BookmarkChildItem::addStack);
    if (IsOverlaid())
        connect(menu->addAction(QStringLiteral("Cancel Overlay")), &QAction::triggered, this,
                &BookmarkChildItem::cancelOverlay);
    if (BookmarkStackModel::Removable(m_Mode))
        connect(menu->addAction(QStringLiteral("Remove Stack")), &QAction::triggered, this,
                &BookmarkChildItem::removeStack);
    connect(menu->addAction(QStringLiteral("Relayout Children")), &QAction::triggered, this,
            qOverload<>(&BookmarkChildItem::OptimalSpaceUse));
    connect(menu->addAction(QStringLiteral("Add Text")), &QAction::triggered, this, &BookmarkChildItem::addText);
    AddLabelAndAttributeMenus(menu);
    connect(menu->addAction(QStringLiteral("View Statistics")), &QAction::triggered, this,
            &BookmarkChildItem::viewStats);
    return menu;
}

void BookmarkChildItem::addStack()
{
    if (m_RubberBand.width() <= 0)
        return;
    int from = 0;
    int to = 0;
    // The rows have to be read before ClearBand, which discards the band they come from.
    GetBandRows(from, to);
    ClearBand();
    // A band over less than one row would make a stack with nothing to plot.
    if (to > from)
        AddChildPlot(from, to);
    // AddChildPlot only creates the stack; it gets its place in the row here.
    OptimalSpaceUse(true);
    update();
}

void BookmarkChildItem::addText()
{
    auto* note = new DiagramTextItem(this);
    note->setTextInteractionFlags(Qt::TextEditorInteraction);
    note->setZValue(1000.0);
    note->setPlainText(QStringLiteral("Double click to edit..."));
    // As a child item the note moves with the stack; it starts 10 units below a plot whose
    // rectangle begins at y 0.
    note->setPos(m_Rect.x(), m_Rect.height() + 10);
    note->StartEditing();
}

void BookmarkChildItem::labelClicked(StudyLabelInstance* label)
{
    qDebug() << "BookmarkChildItem::labelClicked" << m_SectionFrom << m_SectionTo;
    LabelSection(label);
    // Every plot of the tree paints the labels: their cached pictures are
    // all out of date now.
    m_Root->RepaintStacks();
    update();
}

void BookmarkChildItem::labelClicked(StudyLabelInstance* label, int i)
{
    Q_UNUSED(label)
    Q_UNUSED(i)
    m_Root->RepaintStacks();
}

void BookmarkChildItem::viewStats()
{
    OpenStatistics(GetFirstRow(), GetLastRow());
}
