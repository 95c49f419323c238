/*
 * Carries the behaviour that the root plot and the stacks share: passing settings down the tree,
 * making a stack below, and marking a band of rows for the context menu. A left press starts the
 * band and SetBandEnd sets its extent; AddLabelAndAttributeMenus turns it into rows through the
 * subclass's GetBandRows, and LabelSection gives those rows to the chosen label. The constructor
 * leaves m_Plot null, so a subclass must set it before ShowAttribute or PlaceNewMarker runs.
 */
#include "bookmarkplotitem.h"

#include "TemporalLens/BookmarkScene/bookmarkchilditem.h"
#include "TemporalLens/BookmarkScene/bookmarklineplot.h"
#include "TemporalLens/BookmarkScene/bookmarkmaingraphitem.h"
#include "TemporalLens/BookmarkScene/bookmarkscene.h"
#include "TemporalLens/BookmarkScene/bookmarkselectionitem.h"
#include "TemporalLens/BookmarkScene/nodestatswidget.h"
#include "TemporalLens/Widgets/labelattributeaction.h"
#include "TemporalLens/Widgets/labelinstanceaction.h"
#include "TemporalLens/studylabelinstance.h"

#include <QComboBox>
#include <QCursor>
#include <QGraphicsSceneMouseEvent>
#include <QMenu>
#include <QPainter>
#include <QPixmap>
#include <algorithm>

BookmarkPlotItem::BookmarkPlotItem(QGraphicsItem* parent, BookmarkScene* scene, DataSet* data,
                                   StudyLabelCollection* labels, const QRectF& rect, const QRectF& plotRect)
    : QGraphicsObject(parent)
    , LabelWidgetHelper(labels)
    , m_Scene(scene)
    , m_DataSet(data)
    , m_Rect(rect)
    , m_PlotRect(plotRect)
{
}

BookmarkPlotItem::~BookmarkPlotItem()
{
    // The statistics dialogs read this item's rows: they go with it.
    for (const QPointer<NodeStatsWidget>& dialog : m_Statistics)
        delete dialog.data();
    delete m_Cache;
    delete m_Plot;
}

void BookmarkPlotItem::SetLayerSpacing(int spacing, bool recursive)
{
    m_LayerSpacing = spacing;
    for (BookmarkChildItem* stack : ChildStacks()) {
        // A plot rectangle 200 high with a spacing of 40 puts the stacks at y 240; x stays.
        // Without recursive the stacks move but keep their own spacing towards the stacks below
        // them.
        stack->setPos(stack->x(), m_PlotRect.height() + spacing);
        if (recursive)
            stack->SetLayerSpacing(spacing, true);
    }
}

void BookmarkPlotItem::SetDataAttribute(int attribute)
{
    for (BookmarkChildItem* stack : ChildStacks())
        stack->SetDataAttribute(attribute);
    ShowAttribute(attribute);
}

void BookmarkPlotItem::ShowAttribute(int attribute)
{
    // Set before the scene is told, because AttributeShown collects the columns by asking each
    // plot for GetDataAttribute.
    m_DataAttribute = attribute;
    m_Plot->SetAttributeID(attribute);
    PlotChanged();
    if (m_Scene)
        m_Scene->AttributeShown();
}

BookmarkChildItem* BookmarkPlotItem::MakeStack(int id, int from, int to, const BookmarkLayout::NewStack& place,
                                               BookmarkMainGraphItem* root, BookmarkSelectionItem* marker)
{
    auto* stack = new BookmarkChildItem(QRectF(0, 0, double(place.stackWidth), m_PlotHeight), m_Scene, this, m_DataSet,
                                        m_HelperLabels, root, marker);
    stack->SetRangeId(id);
    root->RegisterStack(id, stack);
    stack->SetDataAttribute(m_DataAttribute);
    stack->SetPlotHeight(m_PlotHeight, false);
    stack->SetOverlayEnabled(m_OverlayEnabled);
    stack->SetLayerSpacing(m_LayerSpacing, false);
    stack->SetZoomFactor(m_ZoomFactor);
    stack->SetRange(from, to);
    // The same y as in SetLayerSpacing, or the stack would jump when the spacing is next applied.
    stack->setPos(double(place.stackX), m_PlotRect.height() + m_LayerSpacing);
    return stack;
}

void BookmarkPlotItem::PlaceNewMarker(BookmarkSelectionItem* marker, const BookmarkLayout::NewStack& place) const
{
    const int padding = m_Plot->GetTopPadding();
    // The top padding is left free above and below: a rectangle 200 high with a padding of 10
    // gives a marker 180 high from y 10.
    marker->SetRect(QRectF(0, padding, place.markerWidth, m_Rect.height() - 2 * padding));
    marker->setPos(place.markerX, 0);
}

void BookmarkPlotItem::SetBandEnd(qreal pointerX)
{
    // The band stops at the item's right edge: in a rectangle from 0 to 700, a band begun at 100
    // with the pointer at 900 is 600 wide. A pointer left of the start gives a negative width,
    // which PaintBand does not draw.
    m_RubberBand.setWidth(std::min(pointerX, m_Rect.x() + m_Rect.width()) - m_RubberBand.x());
    m_RubberBand.setHeight(m_PlotRect.top() + m_PlotRect.height() - m_RubberBand.y());
}

void BookmarkPlotItem::ClearBand()
{
    m_RubberBand.setWidth(0);
    m_RubberBand.setHeight(0);
}

void BookmarkPlotItem::PaintBand(QPainter* painter) const
{
    if (m_RubberBand.width() <= 0 || m_RubberBand.height() <= 0)
        return;
    painter->save();
    painter->setOpacity(0.3);
    painter->setPen(QPen(Qt::black));
    painter->setBrush(Qt::yellow);
    painter->drawRect(m_RubberBand);
    painter->restore();
}

void BookmarkPlotItem::GetSectionToLabel(int& from, int& to) const
{
    from = m_SectionFrom;
    to = m_SectionTo;
}

void BookmarkPlotItem::AddLabelAndAttributeMenus(QMenu* menu)
{
    // The rows are fixed while the menu is built, since its actions fire later; LabelSection
    // relies on this call having come first.
    GetBandRows(m_SectionFrom, m_SectionTo);
    LabelInstanceAction::AddLabelSectionMenu(menu, m_HelperLabels, this,
                                             [this](StudyLabelInstance* label) { labelClicked(label); });
    LabelAttributeAction::AddPlotAttributeMenu(menu, m_DataSet, m_DataAttribute, this, &m_AttributeActions,
                                               [this](int attribute) { selectDataAttribute(attribute); });
}

void BookmarkPlotItem::LabelSection(StudyLabelInstance* label)
{
    label->AddSection(qMakePair(m_SectionFrom, m_SectionTo));
    ClearBand();
}

void BookmarkPlotItem::OpenStatistics(int from, int to)
{
    NodeStatsWidget::Open(m_DataSet, m_DataAttribute, from, to, &m_Statistics,
                          m_Scene ? m_Scene->GetColumnWatch() : nullptr);
}

void BookmarkPlotItem::FollowStatistics(int from, int to)
{
    for (NodeStatsWidget* dialog : GetOpenStatistics()) {
        dialog->SetRange(from, to);
        dialog->computeStats(dialog->GetAttributeCombo()->currentIndex());
    }
}

QList<NodeStatsWidget*> BookmarkPlotItem::GetOpenStatistics() const
{
    return NodeStatsWidget::StillOpen(m_Statistics);
}

void BookmarkPlotItem::mousePressEvent(QGraphicsSceneMouseEvent* event)
{
    if (m_Mode == 1)
        return;
    if (event->button() == Qt::RightButton) {
        QMenu* menu = GetContextMenu();
        // popup returns at once and the menu has no parent, so it has to delete itself when it
        // closes.
        menu->setAttribute(Qt::WA_DeleteOnClose);
        menu->popup(QCursor::pos());
        return;
    }
    if (event->button() == Qt::LeftButton) {
        // The start is held at the item's left edge. QRectF::setTopLeft leaves the bottom right
        // corner where it was, so SetBandEnd has to follow; for a press inside the item it makes
        // the width zero, and a plain click takes the old band away.
        m_RubberBand.setTopLeft(QPointF(std::max(event->pos().x(), m_Rect.x()), m_PlotRect.top()));
        SetBandEnd(event->pos().x());
    }
    QGraphicsObject::mousePressEvent(event);
    update();
}
