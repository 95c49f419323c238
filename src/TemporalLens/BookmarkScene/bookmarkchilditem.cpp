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
#include "Visualizers/TimeIntensityGraph/amplitudeline.h"
#include "Visualizers/TimeIntensityGraph/timeaxis.h"

#include <QDebug>
#include <QGraphicsSceneMouseEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QPixmap>
#include <algorithm>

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
    setFlag(QGraphicsItem::ItemSendsGeometryChanges);
    m_Plot = new BookmarkLinePlot(labels, 0, nullptr, m_ChildConnections);
    m_Plot->SetShowVerticalAxis(false);
    m_Plot->SetLeftPadding(0);
    m_Plot->SetTopPadding(0);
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

QList<BookmarkResizeHandle*> BookmarkChildItem::GetResizeHandles() const
{
    return {m_LeftHandle, m_RightHandle, m_TopHandle, m_BottomHandle};
}

void BookmarkChildItem::PlaceHandles()
{
    const QRectF& r = m_Rect;
    m_LeftHandle->setPos(r.x(), r.y() + r.height() / 2);
    m_RightHandle->setPos(r.x() + r.width(), r.y() + r.height() / 2);
    m_TopHandle->setPos(r.x() + r.width() / 2, r.y());
    m_BottomHandle->setPos(r.x() + r.width() / 2, r.y() + r.height());
}

BookmarkChildItem* BookmarkChildItem::GetParentStack() const
{
    if (m_ParentConnections.isEmpty())
        return nullptr;
    return static_cast<BookmarkConnection*>(m_ParentConnections.first())->GetParentStack();
}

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
    from = m_FirstRow;
    to = m_LastRow;
}

void BookmarkChildItem::SetRange(int from, int to)
{
    m_FirstRow = from;
    m_LastRow = to;
    m_Plot->SetDataRange(from, to);
    InvalidateCache();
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
    BookmarkRangeTree& tree = m_Root->GetRangeTree();
    const int id = tree.AddStack(m_RangeId, from, to);
    if (id < 0)
        return nullptr;
    from = tree.GetFirst(id);
    to = tree.GetLast(id);
    const BookmarkLayout::NewStack place =
        BookmarkLayout::PlaceNewStack(*GetTimeAxis(), m_FirstRow, float(m_Rect.x()), from, to, m_ZoomFactor);

    auto* marker = new BookmarkSelectionItem(this);
    BookmarkChildItem* stack = MakeStack(id, from, to, place, m_Root, marker);
    stack->SetMode(m_ChildMode);
    stack->m_ChildMode = m_ChildMode;
    connect(stack, &BookmarkChildItem::removeItem, this, &BookmarkChildItem::removeChild);

    auto* connection = new BookmarkConnection(this, stack, marker);
    int relativeFrom = 0;
    int relativeTo = 0;
    tree.GetConnectionRange(id, relativeFrom, relativeTo);
    connection->SetRange(relativeFrom, relativeTo);
    m_ChildConnections->append(connection);
    stack->m_ParentConnections.append(connection);
    m_Scene->addItem(connection);

    PlaceNewMarker(marker, place);
    update();
    return stack;
}

// ---- Rows -------------------------------------------------------------

void BookmarkChildItem::ApplyRanges(const std::vector<int>& changed, bool ownMarker)
{
    const BookmarkRangeTree& tree = m_Root->GetRangeTree();
    for (int id : changed)
        if (BookmarkChildItem* stack = m_Root->GetStack(id))
            stack->SetRange(tree.GetFirst(id), tree.GetLast(id));
    if (ownMarker)
        UpdateSelectionMarker();
    // Every marker below sits on a plot of this branch, which may have been
    // rescaled or moved: they are placed again from the rows.
    QList<BookmarkChildItem*> pending{this};
    while (!pending.isEmpty()) {
        BookmarkChildItem* stack = pending.takeLast();
        for (BookmarkConnection* connection : *stack->m_ChildConnections) {
            BookmarkChildItem* child = connection->GetChild();
            child->UpdateSelectionMarker();
            int from = 0;
            int to = 0;
            tree.GetConnectionRange(child->m_RangeId, from, to);
            connection->SetRange(from, to, false);
            pending.append(child);
        }
        stack->update();
    }
    if (BookmarkBaseConnection* incoming = GetIncoming()) {
        int from = 0;
        int to = 0;
        tree.GetConnectionRange(m_RangeId, from, to);
        incoming->SetRange(from, to); // redraws the funnels of the whole branch
    }
    if (BookmarkChildItem* parent = GetParentStack())
        parent->update();
}

bool BookmarkChildItem::ShiftRange(int from, int to, int delta, bool checkBounds, bool moveMarker)
{
    Q_UNUSED(moveMarker) // the markers below always follow their rows
    std::vector<int> changed;
    if (!m_Root->GetRangeTree().ShiftRange(m_RangeId, from, to, delta, checkBounds, &changed))
        return false;
    ApplyRanges(changed, checkBounds);
    return true;
}

void BookmarkChildItem::MoveRange(int from, int to, int delta)
{
    std::vector<int> changed;
    BookmarkRangeTree& tree = m_Root->GetRangeTree();
    tree.MoveRange(m_RangeId, from, to, delta, &changed);
    // The marker stays where the user put it unless the rows had to be
    // fitted into the parent's.
    ApplyRanges(changed, tree.GetFirst(m_RangeId) != from || tree.GetLast(m_RangeId) != to);
}

void BookmarkChildItem::UpdateSelectionMarker()
{
    if (BookmarkChildItem* parent = GetParentStack()) {
        float x = 0.0f;
        int width = 0;
        BookmarkLayout::MarkerOnStack(*parent->GetTimeAxis(), parent->m_FirstRow, float(parent->m_Rect.x()), m_FirstRow,
                                      m_LastRow, x, width);
        m_Marker->setPos(double(x), parent->m_Rect.y());
        m_Marker->SetRect(QRectF(0, 0, width, TimeAxis::SafeTruncate(parent->m_Rect.height())));
    } else if (!m_RootConnections.isEmpty()) {
        float x = 0.0f;
        int width = 0;
        BookmarkLayout::MarkerOnRoot(*m_Root->GetTimeAxis(), m_FirstRow, m_LastRow, x, width);
        const int padding = m_Root->GetPlot()->GetTopPadding();
        const QRectF rootRect = m_Root->boundingRect();
        m_Marker->setPos(double(x), rootRect.y());
        m_Marker->SetRect(QRectF(0, padding, width, TimeAxis::SafeTruncate(rootRect.height() - 2 * padding)));
    }
}

BookmarkLayout::MarkerRows BookmarkChildItem::RowsFromMarker(QRectF& parentRect) const
{
    const QRectF markerRect = m_Marker->GetRect();
    const float left = float(m_Marker->x() + markerRect.x());
    const float width = float(markerRect.width());
    if (BookmarkChildItem* parent = GetParentStack()) {
        parentRect = parent->m_Rect;
        return BookmarkLayout::RowsFromStackMarker(*parent->GetTimeAxis(), float(parentRect.x()),
                                                   float(parentRect.width()), parent->m_FirstRow, parent->m_LastRow,
                                                   left, width);
    }
    parentRect = m_Root->boundingRect();
    int first = 0;
    int count = 0;
    m_Root->GetRange(first, count);
    return BookmarkLayout::RowsFromRootMarker(*m_Root->GetTimeAxis(), float(parentRect.x()), left, width, count);
}

void BookmarkChildItem::updatePositionFromSelection()
{
    QRectF parentRect;
    const BookmarkLayout::MarkerRows rows = RowsFromMarker(parentRect);
    if (rows.clamped)
        m_Marker->setPos(double(rows.markerX), parentRect.y());
    if (rows.from == m_FirstRow && rows.to == m_LastRow)
        return;
    MoveRange(rows.from, rows.to, rows.from - m_FirstRow);
    if (BookmarkChildItem* parent = GetParentStack())
        parent->CheckNodeOrdering();
    else
        m_Root->CheckNodeOrdering();
    if (scene())
        scene()->update();
    update();
}

void BookmarkChildItem::updateSizeFromSelection()
{
    QRectF parentRect;
    const BookmarkLayout::MarkerRows rows = RowsFromMarker(parentRect);
    qDebug() << (GetParentStack() ? "fromX " : "Positions ") << rows.from << rows.to << m_Marker->GetRect().x();
    if (rows.clamped)
        m_Marker->setPos(double(rows.markerX), parentRect.y());
    // A marker that would cut off a nested stack's rows snaps back.
    if (!m_Root->GetRangeTree().HoldsChildren(m_RangeId, rows.from, rows.to)
        || !ShiftRange(rows.from, rows.to, 0, false, true)) {
        UpdateSelectionMarker();
        return;
    }
    if (scene())
        scene()->update();
    update();
}

// ---- Geometry ---------------------------------------------------------

void BookmarkChildItem::SetRect(const QRectF& rect, bool withOverlay, bool checkBounds)
{
    // A rectangle turned inside out by a handle is refused like a narrow one.
    if (rect.width() > 5.0 && rect.height() > 5.0) {
        prepareGeometryChange();
        m_Rect = rect;
        m_PlotRect = rect;
        m_Plot->SetSize(float(rect.height()), float(rect.width()));
        InvalidateCache();
    }
    PlaceHandles();
    for (BookmarkConnection* connection : *m_ChildConnections)
        connection->GetSelection()->setY(m_Rect.y());
    UpdateIncomingPolygons();
    if (withOverlay) {
        for (BookmarkChildItem* member : *m_OverlayGroup) {
            QGraphicsItem* parent = member->parentItem();
            member->setPos(parent ? parent->mapFromScene(scenePos()) : scenePos());
            member->SetRect(m_Rect, false, true);
        }
    }
    ShiftRange(m_FirstRow, m_LastRow, 0, checkBounds, true);
    if (scene())
        scene()->update();
}

void BookmarkChildItem::SetPlotHeight(int height, bool recursive)
{
    m_PlotHeight = height;
    prepareGeometryChange();
    m_Rect = QRectF(m_Rect.x(), 0, m_Rect.width(), height);
    m_PlotRect = m_Rect;
    m_Plot->SetSize(float(height), float(m_Rect.width()));
    InvalidateCache();
    for (BookmarkConnection* connection : *m_ChildConnections) {
        BookmarkChildItem* child = connection->GetChild();
        if (recursive) {
            child->SetPlotHeight(height, true);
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

void BookmarkChildItem::SetColor(const QColor& color)
{
    m_Color = color;
    for (BookmarkBaseConnection* connection : m_RootConnections + m_ParentConnections) {
        connection->SetColor(color);
        connection->UpdatePolygon();
    }
    if (BookmarkChildItem* parent = GetParentStack())
        parent->update();
    m_Marker->SetColor(color);
    InvalidateCache();
}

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
        states << connection->GetChild()->m_Overlaid << connection->GetChild()->m_OverlayPrimary;
    const float rowY = float(m_Rect.y() + m_Rect.height()) + float(m_LayerSpacing);
    const QList<BookmarkConnection*> connections = *m_ChildConnections;
    for (const BookmarkLayout::Placement& place :
         BookmarkStackRow::Plan(connections, float(m_Rect.width()), itemWidth)) {
        BookmarkChildItem* child = connections.at(place.entry)->GetChild();
        child->setPos(double(place.x), double(rowY));
        child->SetRect(QRectF(0, 0, place.width, child->m_Rect.height()), true, false);
        child->OptimalSpaceUse(true);
    }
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

void BookmarkChildItem::PaintPlot(QPainter& painter)
{
    AmplitudeLine* line = m_Plot->GetAmplitudeLine();
    line->SetPenWidth(0.7f);
    line->SetColor(m_Color);
    m_Plot->Paint(painter, m_ShowGrid);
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
    PaintBand(painter);
}

// ---- Input ------------------------------------------------------------

void BookmarkChildItem::GetBandRows(int& from, int& to) const
{
    BookmarkLayout::RowsUnderBand(*GetTimeAxis(), m_FirstRow, float(m_Rect.x()), float(m_RubberBand.x()),
                                  float(m_RubberBand.width()), m_FirstRow, m_LastRow, from, to);
}

void BookmarkChildItem::keyPressEvent(QKeyEvent* event)
{
    if (m_Mode == 1)
        return;
    const bool left = event->key() == Qt::Key_Left;
    if (!left && event->key() != Qt::Key_Right)
        return;
    if (m_Mode == 2 || m_Mode == 3)
        return;
    const int step = left ? -10 : 10;
    ShiftRange(m_FirstRow + step, m_LastRow + step, step, true, true);
    m_Root->update();
    update();
}

void BookmarkChildItem::mouseDoubleClickEvent(QGraphicsSceneMouseEvent* event)
{
    if (m_Mode == 1 || m_Mode == 2)
        return;
    m_DragEnabled = true;
    QGraphicsObject::mouseDoubleClickEvent(event);
}

void BookmarkChildItem::mouseMoveEvent(QGraphicsSceneMouseEvent* event)
{
    if (m_Mode == 1)
        return;
    if (!m_DragEnabled) {
        SetBandEnd(event->pos().x());
        update();
        return;
    }
    if (m_Mode == 2)
        return;
    QGraphicsObject::mouseMoveEvent(event);
    if (!m_Overlaid) {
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
    if (m_Mode == 1)
        return;
    if (!m_DragEnabled || m_Mode == 2) {
        SetBandEnd(event->pos().x());
    } else {
        QGraphicsObject::mouseReleaseEvent(event);
        m_DropPoint = event->scenePos();
        if (!m_Overlaid)
            updateOverlapItems(false);
    }
    m_DragEnabled = false;
    update();
}

QVariant BookmarkChildItem::itemChange(GraphicsItemChange change, const QVariant& value)
{
    if (change == ItemSelectedChange) {
        qDebug() << "ItemSelectedChange";
        const bool selected = value.toBool();
        for (BookmarkResizeHandle* handle : GetResizeHandles()) {
            if (m_Mode == 2)
                handle->hide();
            else if (selected)
                handle->show();
            else if (!handle->isUnderMouse())
                handle->hide();
        }
    } else if (change == ItemPositionHasChanged) {
        UpdateIncomingPolygons();
    }
    return QGraphicsObject::itemChange(change, value);
}

QMenu* BookmarkChildItem::GetContextMenu()
{
    auto* menu = new QMenu();
    if (m_RubberBand.width() > 5.0)
        connect(menu->addAction(QStringLiteral("Add Stack")), &QAction::triggered, this, &BookmarkChildItem::addStack);
    if (m_Overlaid)
        connect(menu->addAction(QStringLiteral("Cancel Overlay")), &QAction::triggered, this,
                &BookmarkChildItem::cancelOverlay);
    if (m_Mode != 2)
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
    GetBandRows(from, to);
    ClearBand();
    // A band over less than one row would make a stack with nothing to plot.
    if (to > from)
        AddChildPlot(from, to);
    OptimalSpaceUse(true);
    update();
}

void BookmarkChildItem::addText()
{
    auto* note = new DiagramTextItem(this);
    note->setTextInteractionFlags(Qt::TextEditorInteraction);
    note->setZValue(1000.0);
    note->setPlainText(QStringLiteral("Double click to edit..."));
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
    OpenStatistics(m_FirstRow, m_LastRow);
}
