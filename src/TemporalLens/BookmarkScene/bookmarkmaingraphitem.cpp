#include "bookmarkmaingraphitem.h"

#include "DataHandler/dataset.h"
#include "TemporalLens/BookmarkScene/bookmarkchilditem.h"
#include "TemporalLens/BookmarkScene/bookmarkconnection.h"
#include "TemporalLens/BookmarkScene/bookmarklineplot.h"
#include "TemporalLens/BookmarkScene/bookmarkscene.h"
#include "TemporalLens/BookmarkScene/bookmarkselectionitem.h"
#include "TemporalLens/BookmarkScene/bookmarkstackrow.h"
#include "TemporalLens/BookmarkScene/nodestatswidget.h"
#include "TemporalLens/bookmarklayout.h"
#include "TemporalLens/labelattributeaction.h"
#include "TemporalLens/labelinstanceaction.h"
#include "TemporalLens/studylabelinstance.h"
#include "Visualizers/TimeIntensityGraph/timeaxis.h"

#include <QCursor>
#include <QDebug>
#include <QGraphicsSceneMouseEvent>
#include <QMenu>
#include <QPainter>
#include <QPixmap>
#include <algorithm>

BookmarkMainGraphItem::BookmarkMainGraphItem(BookmarkScene* scene, DataSet* data, StudyLabelCollection* labels)
    : LabelWidgetHelper(labels)
    , m_DataSet(data)
    , m_Scene(scene)
    , m_Rect(0, 0, 3600, 200)
    , m_PlotRect(0, 0, 3550, 200)
    , m_Connections(new QList<BookmarkBaseConnection*>())
    , m_Plot(new BookmarkLinePlot(labels, 0, m_Connections, nullptr))
    , m_Tree(data ? data->GetItemCount() : 0)
{
    setFlag(QGraphicsItem::ItemIsFocusable);
    setFlag(QGraphicsItem::ItemIsSelectable);
    setPos(0, 0);
    m_Plot->SetSize(float(m_PlotRect.height()), float(m_PlotRect.width()));
    m_Plot->SetDataSet(data);
    m_Plot->UpdateAxes();
}

BookmarkMainGraphItem::~BookmarkMainGraphItem()
{
    // The statistics dialogs read this root's data set: they go with it.
    for (const QPointer<NodeStatsWidget>& dialog : m_Statistics)
        delete dialog.data();
    // The connections are scene items of their own that point at the
    // stacks: they go first. The stacks and markers are child items.
    for (BookmarkChildItem* stack : GetAllStacks())
        qDeleteAll(*stack->GetChildConnections());
    qDeleteAll(*m_Connections);
    delete m_Cache;
    delete m_Plot;
    delete m_Connections;
}

QRectF BookmarkMainGraphItem::boundingRect() const
{
    return m_Rect;
}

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
    prepareGeometryChange();
    m_Rect = QRectF(0, 0, m_Width, m_PlotHeight);
    m_PlotRect = QRectF(0, 0, m_Width - 50, m_PlotHeight);
    m_Plot->SetSize(float(m_PlotRect.height()), float(m_PlotRect.width()));
}

void BookmarkMainGraphItem::SetWidth(int width)
{
    m_Width = width;
    RebuildRects();
    setPos(0, 0);
    OptimalSpaceUse(true);
    PlaceFirstLevel();
    RepaintCache();
}

void BookmarkMainGraphItem::PlaceFirstLevel()
{
    for (BookmarkBaseConnection* connection : *m_Connections) {
        BookmarkChildItem* stack = connection->GetChild();
        stack->setPos(stack->x(), m_PlotRect.height() + m_LayerSpacing);
        stack->UpdateSelectionMarker();
        connection->UpdatePolygon();
    }
}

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

void BookmarkMainGraphItem::SetLayerSpacing(int spacing, bool recursive)
{
    m_LayerSpacing = spacing;
    for (BookmarkBaseConnection* connection : *m_Connections) {
        BookmarkChildItem* stack = connection->GetChild();
        stack->setPos(stack->x(), m_PlotRect.height() + spacing);
        if (recursive)
            stack->SetLayerSpacing(spacing, true);
    }
}

void BookmarkMainGraphItem::SetOverlayEnabled(bool enabled)
{
    m_OverlayEnabled = enabled;
    for (BookmarkBaseConnection* connection : *m_Connections)
        connection->GetChild()->SetOverlayEnabled(enabled);
}

void BookmarkMainGraphItem::SetDataAttribute(int attribute)
{
    m_DataAttribute = attribute;
    m_Plot->SetAttributeID(attribute);
    for (BookmarkBaseConnection* connection : *m_Connections)
        connection->GetChild()->SetDataAttribute(attribute);
    RepaintCache();
}

QList<BookmarkChildItem*> BookmarkMainGraphItem::GetAllStacks() const
{
    QList<BookmarkChildItem*> stacks;
    for (BookmarkBaseConnection* connection : *m_Connections)
        stacks.append(connection->GetChild());
    for (int i = 0; i < stacks.size(); ++i)
        for (BookmarkConnection* connection : *stacks.at(i)->GetChildConnections())
            stacks.append(connection->GetChild());
    return stacks;
}

BookmarkChildItem* BookmarkMainGraphItem::AddChildPlot(int from, int to)
{
    const int id = m_Tree.AddStack(BookmarkRangeTree::kRoot, from, to);
    if (id < 0)
        return nullptr;
    from = m_Tree.GetFirst(id);
    to = m_Tree.GetLast(id);
    const BookmarkLayout::NewStack place =
        BookmarkLayout::PlaceNewStack(*GetTimeAxis(), 0, 0.0f, from, to, m_ZoomFactor);

    auto* marker = new BookmarkSelectionItem(this);
    auto* stack = new BookmarkChildItem(QRectF(0, 0, double(place.stackWidth), m_PlotHeight), m_Scene, this, m_DataSet,
                                        m_HelperLabels, this, marker);
    stack->SetRangeId(id);
    RegisterStack(id, stack);
    stack->SetDataAttribute(m_DataAttribute);
    stack->SetPlotHeight(m_PlotHeight, false);
    stack->SetOverlayEnabled(m_OverlayEnabled);
    stack->SetLayerSpacing(m_LayerSpacing, false);
    stack->SetZoomFactor(m_ZoomFactor);
    stack->SetRange(from, to);
    stack->setPos(double(place.stackX), m_PlotRect.height() + m_LayerSpacing);
    connect(stack, &BookmarkChildItem::removeItem, this, &BookmarkMainGraphItem::removeChild);

    const int padding = m_Plot->GetTopPadding();
    auto* connection = new BookmarkBaseConnection(this, stack, marker, padding);
    connection->SetRange(from, to);
    m_Connections->append(connection);
    stack->AddParentConnection(connection);
    m_Scene->addItem(connection);

    marker->SetRect(QRectF(0, padding, place.markerWidth, m_Rect.height() - 2 * padding));
    marker->setPos(place.markerX, 0);
    // The root's own picture does not show its stacks: it is not redrawn.
    if (!m_DeferLayout)
        OptimalSpaceUse(true);
    return stack;
}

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
    const QList<BookmarkBaseConnection*> connections = *m_Connections;
    for (const BookmarkLayout::Placement& place :
         BookmarkStackRow::Plan(connections, float(m_Rect.width()), itemWidth)) {
        BookmarkChildItem* stack = connections.at(place.entry)->GetChild();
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
    if (m_RubberBand.width() < 3.0)
        return;
    int from = 0;
    int to = 0;
    GetBandRows(from, to);
    // A band over less than one row would make a stack with nothing to plot.
    if (to > from)
        AddChildPlot(from, to);
    m_RubberBand.setWidth(0);
    m_RubberBand.setHeight(0);
    update();
}

void BookmarkMainGraphItem::removeChild(BookmarkChildItem* stack)
{
    qDebug() << "BookmarkMainGraphItem::removeChild(";
    for (int i = m_Connections->size() - 1; i >= 0; --i) {
        BookmarkBaseConnection* connection = m_Connections->at(i);
        if (connection->GetChild() != stack)
            continue;
        stack->RemoveChild(stack);
        stack->RemoveParentConnection(connection);
        m_Connections->removeAt(i);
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
    m_DataAttribute = dataAttr;
    m_Plot->SetAttributeID(dataAttr);
    RepaintCache();
}

void BookmarkMainGraphItem::RepaintCache()
{
    delete m_Cache;
    m_Cache = new QPixmap(std::max(1, int(m_Rect.width())), std::max(1, int(m_Rect.height())));
    PaintCache(m_Cache);
    update();
}

void BookmarkMainGraphItem::PaintCache(QPixmap* picture)
{
    picture->fill(Qt::white);
    QPainter painter(picture);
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
    if (!m_CacheEnabled) {
        m_Plot->Paint(*painter, true);
        return;
    }
    painter->drawPixmap(0, 0, *m_Cache);
    if (m_RubberBand.width() > 0 && m_RubberBand.height() > 0) {
        painter->save();
        painter->setOpacity(0.3);
        painter->setPen(QPen(Qt::black));
        painter->setBrush(Qt::yellow);
        painter->drawRect(m_RubberBand);
        painter->restore();
    }
}

void BookmarkMainGraphItem::GetBandRows(int& from, int& to) const
{
    int first = 0;
    int count = 0;
    GetRange(first, count);
    BookmarkLayout::RowsUnderBand(*GetTimeAxis(), 0, 0.0f, float(m_RubberBand.x()), float(m_RubberBand.width()), 0,
                                  std::max(0, count - 1), from, to);
}

void BookmarkMainGraphItem::GetSectionToLabel(int& from, int& to) const
{
    from = m_SectionFrom;
    to = m_SectionTo;
}

void BookmarkMainGraphItem::SetBandEnd(qreal pointerX)
{
    m_RubberBand.setWidth(std::min(pointerX, m_Rect.x() + m_Rect.width()) - m_RubberBand.x());
    m_RubberBand.setHeight(m_PlotRect.top() + m_PlotRect.height() - m_RubberBand.y());
}

void BookmarkMainGraphItem::mousePressEvent(QGraphicsSceneMouseEvent* event)
{
    if (m_Mode == 1)
        return;
    if (event->button() == Qt::RightButton) {
        QMenu* menu = GetContextMenu();
        menu->setAttribute(Qt::WA_DeleteOnClose);
        menu->popup(QCursor::pos());
        return;
    }
    if (event->button() == Qt::LeftButton) {
        m_RubberBand.setTopLeft(QPointF(std::max(event->pos().x(), m_Rect.x()), m_PlotRect.top()));
        SetBandEnd(event->pos().x());
    }
    QGraphicsObject::mousePressEvent(event);
    update();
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
    SetBandEnd(event->pos().x());
    QGraphicsObject::mouseReleaseEvent(event);
    update();
}

QMenu* BookmarkMainGraphItem::GetContextMenu()
{
    auto* menu = new QMenu();
    connect(menu->addAction(QStringLiteral("Add Stack")), &QAction::triggered, this, &BookmarkMainGraphItem::addStack);
    connect(menu->addAction(QStringLiteral("Relayout Children")), &QAction::triggered, this,
            qOverload<>(&BookmarkMainGraphItem::OptimalSpaceUse));

    GetBandRows(m_SectionFrom, m_SectionTo);
    LabelInstanceAction::AddLabelSectionMenu(menu, m_HelperLabels, this,
                                             [this](StudyLabelInstance* label) { labelClicked(label); });

    LabelAttributeAction::AddPlotAttributeMenu(menu, m_DataSet, m_DataAttribute, this, &m_AttributeActions,
                                               [this](int attribute) { selectDataAttribute(attribute); });

    connect(menu->addAction(QStringLiteral("Statistics")), &QAction::triggered, this,
            &BookmarkMainGraphItem::viewStats);
    return menu;
}

void BookmarkMainGraphItem::labelClicked(StudyLabelInstance* label)
{
    qDebug() << "BookmarkMainGraphItem::labelClicked" << m_SectionFrom << m_SectionTo;
    label->AddSection(qMakePair(m_SectionFrom, m_SectionTo));
    m_RubberBand.setWidth(0);
    m_RubberBand.setHeight(0);
    RepaintStacks();
    RepaintCache();
    update();
}

void BookmarkMainGraphItem::viewStats()
{
    int from = 0;
    int to = 0;
    GetRange(from, to);
    NodeStatsWidget::Open(m_DataSet, m_DataAttribute, from, to, &m_Statistics);
}

QList<NodeStatsWidget*> BookmarkMainGraphItem::GetOpenStatistics() const
{
    return NodeStatsWidget::StillOpen(m_Statistics);
}
