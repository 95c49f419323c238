#include "bookmarkmaingraphitem.h"

#include "DataHandler/dataset.h"
#include "TemporalLens/BookmarkScene/bookmarklineplot.h"
#include "TemporalLens/BookmarkScene/bookmarkscene.h"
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
    RepaintCache();
}

void BookmarkMainGraphItem::SetPlotHeight(int height, bool recursive)
{
    Q_UNUSED(recursive) // the stacks below follow through their own setters
    m_PlotHeight = height;
    RebuildRects();
    RepaintCache();
}

void BookmarkMainGraphItem::SetLayerSpacing(int spacing, bool recursive)
{
    Q_UNUSED(recursive)
    m_LayerSpacing = spacing;
}

void BookmarkMainGraphItem::SetDataAttribute(int attribute)
{
    m_DataAttribute = attribute;
    m_Plot->SetAttributeID(attribute);
    RepaintCache();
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
    // Stacks are made and laid out by the child-stack code; until the root
    // can make them, these two entries say so instead of doing nothing.
    for (const char* text : {"Add Stack", "Relayout Children"}) {
        QAction* action = menu->addAction(QString::fromLatin1(text));
        action->setEnabled(false);
        action->setToolTip(QStringLiteral("not available yet"));
    }

    GetBandRows(m_SectionFrom, m_SectionTo);
    LabelInstanceAction::AddLabelSectionMenu(menu, m_HelperLabels, this,
                                             [this](StudyLabelInstance* label) { labelClicked(label); });

    QMenu* attributes = menu->addMenu(QStringLiteral("Plot Attribute"));
    m_AttributeActions.clear();
    const int count = m_DataSet ? m_DataSet->GetAttributeCount() : 0;
    for (int a = 0; a < count; ++a) {
        auto* action = new LabelAttributeAction(m_DataSet->GetAttributeName(a), a, attributes);
        action->setCheckable(true);
        action->setChecked(a == m_DataAttribute);
        attributes->addAction(action);
        m_AttributeActions.append(action);
        connect(action, &LabelAttributeAction::attrClicked, this, &BookmarkMainGraphItem::selectDataAttribute);
        // The list holds the entries of the menu shown last only.
        connect(action, &QObject::destroyed, this, [this, action] { m_AttributeActions.removeAll(action); });
    }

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
    auto* dialog = new NodeStatsWidget(nullptr);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->SetAttribute(m_DataAttribute);
    dialog->SetDataSet(m_DataSet);
    int from = 0;
    int to = 0;
    GetRange(from, to);
    dialog->SetRange(from, to);
    m_Statistics.removeAll(QPointer<NodeStatsWidget>());
    m_Statistics.append(dialog);
    dialog->show();
}

QList<NodeStatsWidget*> BookmarkMainGraphItem::GetOpenStatistics() const
{
    QList<NodeStatsWidget*> open;
    for (const QPointer<NodeStatsWidget>& dialog : m_Statistics)
        if (dialog)
            open.append(dialog.data());
    return open;
}
