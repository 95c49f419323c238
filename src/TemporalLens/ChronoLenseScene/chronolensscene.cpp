/*
 * Paints a whole data series as an overview and turns ranges dragged on it into lenses, each
 * paired with a bar at the bottom. A left drag stretches the rubber band; a right press opens a
 * menu that makes a label section or a lens from it. From then on a bar's signals set the rows of
 * its lens through graphHandleMoved. The scene passes cache, column and data changes on to each
 * graph in it. While caching is on, the overview is painted from a pixmap, so a change to the plot
 * shows after RepaintCache, not after update alone.
 */
#include "chronolensscene.h"

#include "DataHandler/datachanges.h"
#include "DataHandler/dataset.h"
#include "TemporalLens/ChronoLenseScene/chronographpositionhandle.h"
#include "TemporalLens/ChronoLenseScene/lensgraphitem.h"
#include "TemporalLens/Visualizers/lineplotlabel.h"
#include "TemporalLens/Widgets/labelinstanceaction.h"
#include "TemporalLens/rowfollow.h"
#include "TemporalLens/studylabelinstance.h"
#include "Visualizers/TimeIntensityGraph/timeaxis.h"
#include "Visualizers/TimeIntensityGraph/verticalaxis.h"

#include <QCursor>
#include <QFont>
#include <QFontMetrics>
#include <QGraphicsSceneMouseEvent>
#include <QMenu>
#include <QPainter>
#include <QPixmap>
#include <QSignalBlocker>
#include <algorithm>

namespace {
const double kGraphWidth = 800.0;
const double kGraphHeight = 200.0;
const double kBarHeight = 10.0;
} // namespace

ChronoLensScene::ChronoLensScene(StudyLabelCollection* labels)
    : QGraphicsScene(nullptr)
    , m_Labels(labels)
{
}

void ChronoLensScene::SetDataSet(DataSet* data)
{
    m_DataSet = data;
    m_Graph = new ChronoLensGraph(m_Labels, data, nullptr, this);
    m_Graph->SetCacheEnabled(m_CacheEnabled);
    // A new graph starts on column 0, so a column chosen before the data set arrived is applied
    // here.
    if (m_DataAttribute != 0)
        m_Graph->ShowAttribute(m_DataAttribute);
    addItem(m_Graph);
}

void ChronoLensScene::SetCacheEnabled(bool enabled)
{
    m_CacheEnabled = enabled;
    // Every overview of the scene, so that an export draws them all as lines.
    for (QGraphicsItem* item : items()) {
        // items() also returns lenses, bars and handles, as they are children of the graphs; the
        // cast picks out the graphs themselves.
        if (auto* graph = dynamic_cast<ChronoLensGraph*>(item))
            graph->SetCacheEnabled(enabled);
    }
}

void ChronoLensScene::SetDataAttribute(int attribute)
{
    m_DataAttribute = attribute;
    for (QGraphicsItem* item : items()) {
        if (auto* graph = dynamic_cast<ChronoLensGraph*>(item))
            graph->ShowAttribute(attribute);
    }
}

void ChronoLensScene::FollowData(const DataChanges& changes)
{
    for (QGraphicsItem* item : items()) {
        if (auto* graph = dynamic_cast<ChronoLensGraph*>(item))
            graph->FollowData(changes);
    }
}

void ChronoLensGraph::FollowData(const DataChanges& changes)
{
    if (!m_DataSet)
        return;
    // The column is read before the plot gets its data set again and is set afterwards, so the
    // view keeps the column it showed.
    const int attribute = m_Plot->GetAttributeID();
    m_Plot->SetDataSet(m_DataSet);
    m_Plot->SetAttributeID(attribute);
    TimeAxis* axis = m_Plot->GetTimeAxis();
    const double start = axis->GetStartPoint().x();
    // This copy keeps the loop steady while removeLensItem takes entries out of m_Lenses.
    const QVector<LensTable::Entry> lenses = m_Lenses.Entries();
    for (const LensTable::Entry& entry : lenses) {
        ChronoGraphPositionHandle* bar = entry.first;
        LensGraphItem* lens = entry.second;
        int from = lens->GetFrom();
        int to = lens->GetTo();
        if (RowFollow::RowsMoved(changes) && !RowFollow::Stretch(changes, from, to)) {
            removeLensItem(lens);
            continue;
        }
        // With 10 rows, a range of 4 to 12 ends up as 4 to 9. Without rows LastRow() is -1, which
        // brings both ends down to -1.
        from = std::min(from, LastRow());
        to = std::min(to, LastRow());
        lens->GetPlot()->SetDataSet(m_DataSet);
        lens->GetPlot()->SetAttributeID(attribute);
        lens->SetRange(from, to);
        if (RowFollow::RowsMoved(changes)) {
            // The bar over the lens's rows; it says nothing while it moves,
            // or the rows would be taken back from its pixels.
            const QSignalBlocker quiet(bar);
            const double left = start + double(axis->IndexToPixel(from));
            const double right = start + double(axis->IndexToPixel(to));
            const QRectF rect = bar->GetRect();
            // The bar's left edge is its position plus its rect's x, so that x is taken off: for a
            // left edge of 100 and a rect starting at 15 the position is 85. SetRect refuses 5 px
            // or less, so a bar over very few rows keeps its former width.
            bar->setPos(left - rect.x(), 0);
            bar->SetRect(QRectF(rect.x(), rect.y(), right - left, rect.height()));
            // With the bar's signals blocked, graphHandleMoved does not run, so a locked lens has
            // to be centred on its bar here.
            if (bar->IsLocked()) {
                const ChronoBarGeometry geometry = bar->Geometry();
                lens->setPos(
                    ChronoLensRules::CentredLensX(geometry.Left(), lens->GetRect().width(), geometry.rectWidth), 0);
            }
        }
        lens->update();
    }
    RepaintCache();
    update();
}

void ChronoLensGraph::ShowAttribute(int attribute)
{
    m_Plot->SetAttributeID(attribute);
    // The overview needs its pixmap drawn again, while the lenses paint straight from their plots
    // and get by with update().
    RepaintCache();
    for (QGraphicsItem* item : childItems()) {
        if (auto* lens = dynamic_cast<LensGraphItem*>(item)) {
            lens->GetPlot()->SetAttributeID(attribute);
            lens->update();
        }
    }
    update();
}

ChronoLensGraph::ChronoLensGraph(StudyLabelCollection* labels, DataSet* data, QGraphicsItem* parent,
                                 ChronoLensScene* scene)
    : QGraphicsObject(parent)
    , LabelWidgetHelper(labels)
    , m_DataSet(data)
    , m_Labels(labels)
    , m_Plot(std::make_unique<LinePlotLabel>(labels, 0))
    , m_Rect(0, 0, kGraphWidth, kGraphHeight)
    , m_Frame(0, 0, kGraphWidth, kGraphHeight)
    , m_Scene(scene)
{
    // The axis ends at the picture's right edge, so every row can be shown
    // and reached by a bar.
    m_Plot->SetRightPadding(35);
    m_Plot->SetSize(float(kGraphHeight), float(kGraphWidth));
    m_Plot->SetDataSet(data);
    // Left room for the value axis's widest number and its name, at least
    // the 40 px the plot starts with; the axis keeps its end.
    const int least = m_Plot->GetLeftPadding();
    const int padding = std::max(least, m_Plot->GetVerticalAxis()->RequiredPadding(QFontMetrics(PlotFont())));
    // Both paddings grow by the same amount: if the plot starts with 40 px and the numbers need
    // 52, the left becomes 52 and the right 35 + 12 = 47.
    if (padding != least) {
        m_Plot->SetLeftPadding(padding);
        m_Plot->SetRightPadding(35 + padding - least);
        m_Plot->UpdateAxes();
    }
    setFlags(ItemIsFocusable | ItemIsSelectable | ItemSendsGeometryChanges);
    setAcceptHoverEvents(true);
    setVisible(true);
}

ChronoLensGraph::~ChronoLensGraph()
{
    // Lenses and bars first, while the graph they point to is whole.
    const QList<QGraphicsItem*> children = childItems();
    // The list is a copy, since each deleted child takes itself out of the graph's own list.
    qDeleteAll(children);
    // The menu deletes itself when closed; the QPointer is null by then, so it is not deleted
    // twice.
    if (m_Menu)
        delete m_Menu.data();
}

QRectF ChronoLensGraph::boundingRect() const
{
    return m_Rect;
}

int ChronoLensGraph::LastRow() const
{
    return m_DataSet ? m_DataSet->GetItemCount() - 1 : -1;
}

void ChronoLensGraph::SetCacheEnabled(bool enabled)
{
    m_CacheEnabled = enabled;
    update();
}

void ChronoLensGraph::PaintPlot(QPainter& painter)
{
    // A new QPixmap has undefined content, so the whole area is filled before the plot goes on
    // top.
    painter.fillRect(QRectF(0, 0, m_Rect.width(), m_Rect.height()), Qt::white);
    painter.setRenderHint(QPainter::Antialiasing, true);
    // The numbers are drawn in the font their room was measured with.
    painter.setFont(PlotFont());
    m_Plot->Paint(painter, true);
}

QFont ChronoLensGraph::PlotFont() const
{
    return m_Scene ? m_Scene->font() : QFont();
}

void ChronoLensGraph::PaintCache(QPainter& painter)
{
    PaintPlot(painter);
}

void ChronoLensGraph::RepaintCache()
{
    m_Cache = std::make_unique<QPixmap>(int(m_Rect.width()), int(m_Rect.height()));
    QPainter painter(m_Cache.get());
    PaintCache(painter);
    ++m_CacheBuilds;
    update();
}

void ChronoLensGraph::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*)
{
    if (m_CacheEnabled) {
        if (!m_Cache)
            RepaintCache();
        painter->drawPixmap(0, 0, *m_Cache);
    } else {
        painter->save();
        PaintPlot(*painter);
        painter->restore();
    }
    // The band is drawn over the pixmap and not into it, so a drag repaints without building the
    // picture again.
    if (m_Mode == 1) {
        painter->save();
        painter->setOpacity(0.3);
        painter->setPen(Qt::black);
        painter->setBrush(Qt::yellow);
        painter->drawRect(m_RubberBand);
        painter->restore();
    }
}

// A band dragged leftwards has a negative width, which is put in order here. Dragging from 300 to
// 200 leaves a left of 300 and a width of -100, and gives the span (200, 100) if the axis starts
// before 200.
QPair<double, double> ChronoLensGraph::Span() const
{
    const double start = m_Plot->GetTimeAxis()->GetStartPoint().x();
    return ChronoLensRules::OrderedSpan(m_RubberBand.left(), m_RubberBand.width(), start, m_Rect.width());
}

void ChronoLensGraph::mousePressEvent(QGraphicsSceneMouseEvent* event)
{
    const QPointF pos = event->pos();
    if (event->button() == Qt::LeftButton) {
        // The band starts without width at the pressed x and takes the full height of the frame,
        // so its x range is what later steps turn into rows.
        m_RubberBand = QRectF(QPointF(pos.x(), m_Frame.top()), QSizeF(pos.x() - m_Rect.left(), 0));
        m_RubberBand.setHeight(m_Frame.bottom() - m_RubberBand.top());
        m_RubberBand.setWidth(0);
        m_Mode = 1;
        // Qt's handler selects the overview, which on a plain press deselects the lenses and so
        // hides their arrows.
        QGraphicsObject::mousePressEvent(event);
        update();
        return;
    }
    if (event->button() != Qt::RightButton)
        return;
    const QPair<double, double> span = Span();
    const QPair<int, int> rows =
        ChronoLensRules::RowsUnder(m_Plot->GetTimeAxis(), span.first, span.first + span.second, 0, LastRow());
    // The rows are kept now because labelClicked runs later, when an entry of the menu is chosen.
    // addLens works them out again from the band.
    m_SectionFrom = rows.first;
    m_SectionTo = rows.second;
    if (m_Menu)
        m_Menu->deleteLater();
    auto* menu = new QMenu();
    menu->setAttribute(Qt::WA_DeleteOnClose);
    LabelInstanceAction::AddLabelSectionMenu(menu, m_Labels, this,
                                             [this](StudyLabelInstance* label) { labelClicked(label); });
    QAction* add = menu->addAction(tr("Add Lens"));
    connect(add, &QAction::triggered, this, &ChronoLensGraph::addLens);
    m_Menu = menu;
    // popup() returns at once, so the menu lives on the heap and goes away through
    // WA_DeleteOnClose.
    menu->popup(QCursor::pos());
    update();
}

void ChronoLensGraph::mouseMoveEvent(QGraphicsSceneMouseEvent* event)
{
    if (m_Mode == 1) {
        m_RubberBand.setWidth(event->pos().x() - m_RubberBand.left());
        m_RubberBand.setHeight(m_Frame.bottom() - m_RubberBand.top());
    }
    QGraphicsObject::mouseMoveEvent(event);
    if (m_Mode == 1)
        update();
}

// m_Mode stays 1 after the release, so the band remains visible for the right press that follows;
// addLens sets it back to 0.
void ChronoLensGraph::mouseReleaseEvent(QGraphicsSceneMouseEvent* event)
{
    if (m_Mode == 1) {
        m_RubberBand.setWidth(event->pos().x() - m_RubberBand.left());
        m_RubberBand.setHeight(m_Frame.bottom() - m_RubberBand.top());
    }
    QGraphicsObject::mouseReleaseEvent(event);
    update();
}

void ChronoLensGraph::labelClicked(StudyLabelInstance* label)
{
    // Without rows under the range there is nothing to label.
    if (label && m_SectionFrom >= 0 && m_SectionTo >= 0)
        label->AddSection(qMakePair(m_SectionFrom, m_SectionTo));
    m_RubberBand.setWidth(0);
    m_RubberBand.setHeight(0);
    // update() would not be enough: the pixmap would go on showing the plot as it was before the
    // section was added.
    RepaintCache();
}

void ChronoLensGraph::addLens()
{
    if (!m_DataSet || LastRow() < 0)
        return;
    const QPair<double, double> span = Span();
    const double axisStart = m_Plot->GetTimeAxis()->GetStartPoint().x();
    // The rect starts at x 0 and the position carries the place on the overview. Its top is 0 +
    // 200 - 10 = 190, the last 10 px of the picture.
    auto* handle = new ChronoGraphPositionHandle(
        QRectF(0, m_Rect.top() + m_Rect.height() - kBarHeight, span.second, kBarHeight), this);
    handle->SetLimits(float(axisStart), float(m_Rect.width()));
    handle->setPos(span.first, 0);
    // The lens is a sibling with the default z of 0 and can cover the full height, so the bar is
    // raised to stay visible and within reach.
    handle->setZValue(10);
    connect(handle, &ChronoGraphPositionHandle::PositionChanged, this, &ChronoLensGraph::graphHandleMoved);
    connect(handle, &ChronoGraphPositionHandle::sizeChanged, this, &ChronoLensGraph::graphHandleSizeChanged);
    m_Mode = 0;

    auto* lens =
        new LensGraphItem(QRectF(0, 0, span.second, m_RubberBand.height()), handle, this, m_DataSet, m_Labels, m_Scene);
    lens->GetPlot()->SetAttributeID(m_Plot->GetAttributeID());
    const QPair<int, int> rows =
        ChronoLensRules::RowsUnder(m_Plot->GetTimeAxis(), span.first, span.first + span.second, 0, LastRow());
    lens->SetRange(rows.first, rows.second);
    lens->setPos(span.first, 0);
    connect(lens, &LensGraphItem::removeLensItem, this, &ChronoLensGraph::removeLensItem);
    // Until the pair is in the table, graphHandleMoved finds no lens for the bar and returns, so
    // the lens gets its first rows and position directly above.
    m_Lenses.Add(handle, lens);

    // The band is emptied last, because Span() and the height of the lens are read from it.
    m_RubberBand.setWidth(0);
    m_RubberBand.setHeight(0);
    update();
}

QPair<int, int> ChronoLensGraph::RowsOfBar(const ChronoGraphPositionHandle* handle) const
{
    const ChronoBarGeometry bar = handle->Geometry();
    return ChronoLensRules::RowsUnder(m_Plot->GetTimeAxis(), bar.Left(), bar.Right(), 0, LastRow());
}

void ChronoLensGraph::graphHandleMoved(ChronoGraphPositionHandle* handle)
{
    LensGraphItem* lens = m_Lenses.LensOf(handle);
    if (!lens)
        return;
    const QPair<int, int> rows = RowsOfBar(handle);
    lens->SetRange(rows.first, rows.second);
    lens->update();
    // Moving the lens here does not come back to the bar: CarryLockedBar runs from the lens's
    // mouse moves, not from setPos.
    if (handle->IsLocked()) {
        const ChronoBarGeometry bar = handle->Geometry();
        lens->setPos(ChronoLensRules::CentredLensX(bar.Left(), lens->GetRect().width(), bar.rectWidth), 0);
    }
}

void ChronoLensGraph::graphHandleSizeChanged(ChronoGraphPositionHandle* handle)
{
    // A new width changes the rows under the bar and the middle of the bar just as a move does, so
    // both take the same path.
    graphHandleMoved(handle);
}

void ChronoLensGraph::removeLensItem(LensGraphItem* graph)
{
    bool known = false;
    for (const LensTable::Entry& entry : m_Lenses.Entries())
        known = known || entry.second == graph;
    // A lens that is not in the table, such as one removed before, is left alone, so Remove gets
    // only a lens it holds.
    if (!known)
        return;
    ChronoGraphPositionHandle* handle = m_Lenses.Remove(graph);
    // Reached from the lens's own key press or menu: the items leave the
    // scene (and the graph) now and are deleted once control is back in the
    // event loop.
    for (QGraphicsObject* item : {static_cast<QGraphicsObject*>(graph), static_cast<QGraphicsObject*>(handle)}) {
        if (!item)
            continue;
        if (item->scene())
            item->scene()->removeItem(item);
        // Without a parent the items are no longer in childItems(), so neither ShowAttribute nor
        // the graph's destructor reaches them while they wait to be deleted.
        item->setParentItem(nullptr);
        item->deleteLater();
    }
    update();
}
