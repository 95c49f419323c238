/*
 * Draws a range of rows in a box on the overview that can be moved, widened and labelled. In mode
 * 0 a drag moves the lens, and the release switches to mode 1, where a left drag marks a range and
 * a right press offers labels for it; a double click leads back to mode 0. While the bar is
 * locked, dragging the lens takes the bar along, and the rows are read anew from the bar. The
 * arrows at the sides change the box through SetRect, which leaves the rows as they are.
 */
#include "lensgraphitem.h"

#include "TemporalLens/ChronoLenseScene/chronographpositionhandle.h"
#include "TemporalLens/ChronoLenseScene/chronolensscene.h"
#include "TemporalLens/Visualizers/lineplotlabel.h"
#include "TemporalLens/chronolensbars.h"
#include "TemporalLens/Widgets/labelinstanceaction.h"
#include "TemporalLens/studylabelinstance.h"

#include <QCursor>
#include <QGraphicsScene>
#include <QGraphicsSceneMouseEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>

LensGraphItem::LensGraphItem(const QRectF& rect, ChronoGraphPositionHandle* handle, QGraphicsItem* parent,
                             DataSet* data, StudyLabelCollection* labels, ChronoLensScene* scene)
    : QGraphicsObject(parent)
    , LabelWidgetHelper(labels)
    , m_DataSet(data)
    , m_Labels(labels)
    , m_Plot(std::make_unique<LinePlotLabel>(labels, 0))
    , m_Rect(rect)
    , m_PlotFrame(rect)
    , m_ParentItem(parent)
    , m_Handle(handle)
    , m_Scene(scene)
{
    // Without left padding the plot fills the box, so an x on its axis is the distance from the
    // box's left edge.
    m_Plot->SetLeftPadding(0);
    m_Plot->SetSize(float(rect.height()), float(rect.width()));
    m_Plot->SetShowVerticalAxis(false);
    m_Plot->SetDataSet(data);
    m_LeftArrow = new ChronoLensArrowHandle(0, this);
    m_RightArrow = new ChronoLensArrowHandle(1, this);
    m_LeftArrow->setPos(rect.x(), rect.y() + rect.height() / 2.0);
    m_RightArrow->setPos(rect.x() + rect.width(), rect.y() + rect.height() / 2.0);
    setFlags(ItemIsMovable | ItemIsFocusable | ItemIsSelectable | ItemSendsGeometryChanges);
    setAcceptHoverEvents(true);
    // This comes last: selecting needs the ItemIsSelectable flag and calls itemChange, which uses
    // both arrows.
    setSelected(true);
}

LensGraphItem::~LensGraphItem()
{
    if (m_Menu)
        delete m_Menu.data();
}

QRectF LensGraphItem::boundingRect() const
{
    return m_Rect;
}

void LensGraphItem::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*)
{
    painter->save();
    painter->setOpacity(0.7);
    painter->fillRect(m_Rect, Qt::white);
    painter->setOpacity(0.1);
    painter->fillRect(m_Rect, Qt::blue);
    painter->setOpacity(0.7);
    painter->setPen(Qt::blue);
    painter->setBrush(Qt::NoBrush);
    painter->drawRect(m_Rect);
    painter->setRenderHint(QPainter::Antialiasing, true);
    painter->save();
    painter->translate(m_PlotFrame.x(), 0);
    // A single row, or (-1, -1) for none, gives no line to draw, so the box stays empty.
    if (m_To > m_From)
        m_Plot->Paint(*painter, false);
    painter->restore();
    if (m_Mode == 1 && m_RubberBand.width() > 5.0) {
        painter->setOpacity(0.3);
        painter->setPen(Qt::black);
        painter->setBrush(Qt::yellow);
        painter->drawRect(m_RubberBand);
        painter->setOpacity(1.0);
    }
    painter->restore();
}

void LensGraphItem::SetRange(int from, int to)
{
    m_From = from;
    m_To = to;
    m_Plot->SetDataRange(from, to);
}

void LensGraphItem::SetRect(const QRectF& r)
{
    // Widths of 5 px or less are refused, negative ones included, so an arrow dragged past the
    // other cannot turn the box over. The arrows are placed again either way, which puts a refused
    // one back at its end.
    if (r.width() > 5.0) {
        // The scene must hear of the change while boundingRect() still returns the old box, or its
        // index and repaint area go stale.
        prepareGeometryChange();
        m_Rect = r;
        m_PlotFrame = r;
        m_Plot->SetSize(float(r.height()), float(r.width()));
    }
    m_LeftArrow->setPos(m_Rect.x(), m_Rect.y() + m_Rect.height() / 2.0);
    m_RightArrow->setPos(m_Rect.x() + m_Rect.width(), m_Rect.y() + m_Rect.height() / 2.0);
    if (scene())
        scene()->update();
}

QVariant LensGraphItem::itemChange(GraphicsItemChange change, const QVariant& value)
{
    if (change == ItemSelectedHasChanged) {
        const bool selected = value.toBool();
        // A plain press on an arrow selects it and thereby deselects the lens. Qt takes the mouse
        // grab from a hidden item, so hiding that arrow would end the drag as it begins.
        for (ChronoLensArrowHandle* arrow : {m_LeftArrow, m_RightArrow}) {
            if (selected)
                arrow->show();
            else if (!arrow->isUnderMouse() && !(scene() && scene()->mouseGrabberItem() == arrow))
                arrow->hide(); // the arrow being pressed stays to be dragged
        }
    }
    return QGraphicsObject::itemChange(change, value);
}

void LensGraphItem::StretchRubberBand(double x)
{
    m_RubberBand.setWidth(x - m_RubberBand.left());
    m_RubberBand.setHeight(m_PlotFrame.bottom() - m_RubberBand.top());
    update();
}

void LensGraphItem::PopupMenu(bool withLabels)
{
    if (m_Menu)
        m_Menu->deleteLater();
    auto* menu = new QMenu();
    menu->setAttribute(Qt::WA_DeleteOnClose);
    QAction* remove = menu->addAction(tr("Remove Lens"));
    connect(remove, &QAction::triggered, this, &LensGraphItem::removeLens);
    if (withLabels)
        LabelInstanceAction::AddLabelSectionMenu(menu, m_Labels, this,
                                                 [this](StudyLabelInstance* label) { labelClicked(label); });
    m_Menu = menu;
    menu->popup(QCursor::pos());
}

void LensGraphItem::mousePressEvent(QGraphicsSceneMouseEvent* event)
{
    if (m_Mode == 1) {
        if (event->button() == Qt::LeftButton) {
            m_RubberBand = QRectF(event->pos().x(), m_PlotFrame.top(), 0, 0);
            m_RubberBand.setHeight(m_PlotFrame.bottom() - m_RubberBand.top());
            update();
        } else if (event->button() == Qt::RightButton) {
            // The lens axis counts from the lens's first row.
            const QPair<double, double> span = ChronoLensRules::OrderedSpan(m_RubberBand.left(), m_RubberBand.width(),
                                                                            m_Rect.x(), m_Rect.x() + m_Rect.width());
            // The box's x is taken off to get from item to axis pixels: a band from 50 to 80 in a
            // box starting at 20 covers 30 to 60 on the axis.
            const QPair<int, int> rows =
                m_To > m_From ? ChronoLensRules::RowsUnder(m_Plot->GetTimeAxis(), span.first - m_Rect.x(),
                                                           span.first + span.second - m_Rect.x(), m_From, m_To - 1)
                              : qMakePair(-1, -1);
            m_SectionFrom = rows.first;
            m_SectionTo = rows.second;
            PopupMenu(true);
        }
        // The base handler is left out in this mode, so the press neither moves the lens nor
        // changes the selection.
        return;
    }
    if (event->button() == Qt::RightButton) {
        PopupMenu(false);
        return;
    }
    QGraphicsObject::mousePressEvent(event);
    m_X = int(x());
    setY(0);
}

void LensGraphItem::CarryLockedBar()
{
    if (!m_Handle || !m_Handle->IsLocked())
        return;
    const ChronoBarGeometry bar = m_Handle->Geometry();
    const double wanted = ChronoLensRules::CentredBarX(x(), m_Rect.width(), bar.rectWidth);
    // The bar stays inside its limits, as under the mouse.
    m_Handle->setPos(bar.ClampPosition(wanted), 0);
    if (auto* graph = dynamic_cast<ChronoLensGraph*>(m_ParentItem)) {
        const QPair<int, int> rows = graph->RowsOfBar(m_Handle);
        SetRange(rows.first, rows.second);
    }
}

void LensGraphItem::mouseMoveEvent(QGraphicsSceneMouseEvent* event)
{
    if (m_Mode == 1) {
        StretchRubberBand(event->pos().x());
        return;
    }
    QGraphicsObject::mouseMoveEvent(event);
    m_X = int(x());
    // Qt moves the item freely in both directions; setting y back keeps the lens sliding along the
    // overview. The bar follows last, as it is placed from the new x().
    setY(0);
    CarryLockedBar();
}

void LensGraphItem::mouseReleaseEvent(QGraphicsSceneMouseEvent* event)
{
    if (m_Mode == 1) {
        StretchRubberBand(event->pos().x());
        return;
    }
    QGraphicsObject::mouseReleaseEvent(event);
    m_X = int(x());
    setY(0);
    m_Mode = 1;
}

void LensGraphItem::mouseDoubleClickEvent(QGraphicsSceneMouseEvent* event)
{
    // The mode changes first, because Qt's default double-click handler calls mousePressEvent,
    // which in mode 1 would begin a range instead.
    m_Mode = 0;
    // The double-click's press starts the move.
    QGraphicsObject::mouseDoubleClickEvent(event);
}

void LensGraphItem::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    // The graph takes the lens out and deletes it later from the event loop, so this object is
    // still there when emit returns.
    case Qt::Key_Delete: emit removeLensItem(this); break;
    // The arrow keys shift the box by 10 px inside the item; its position and its rows stay as
    // they are.
    case Qt::Key_Left: SetRect(m_Rect.translated(-10.0, 0)); break;
    case Qt::Key_Right: SetRect(m_Rect.translated(10.0, 0)); break;
    default: event->ignore(); break;
    }
}

void LensGraphItem::removeLens()
{
    emit removeLensItem(this);
}

void LensGraphItem::labelClicked(StudyLabelInstance* label)
{
    if (label && m_SectionFrom >= 0 && m_SectionTo >= 0)
        label->AddSection(qMakePair(m_SectionFrom, m_SectionTo));
    m_RubberBand.setWidth(0);
    m_RubberBand.setHeight(0);
    update();
    // The overview shares the label collection but paints from a pixmap, which has to be drawn
    // again after a section is added.
    if (auto* graph = dynamic_cast<ChronoLensGraph*>(m_ParentItem))
        graph->RepaintCache();
}

ChronoLensArrowHandle::ChronoLensArrowHandle(int side, LensGraphItem* parent)
    : QGraphicsItem(parent)
    , m_ParentItem(parent)
    , m_Side(side)
{
    setFlags(ItemSendsGeometryChanges | ItemIsSelectable | ItemIsMovable);
    setAcceptHoverEvents(true);
    setVisible(true);
}

QRectF ChronoLensArrowHandle::boundingRect() const
{
    return QRectF(-7, -7, 14, 14);
}

void ChronoLensArrowHandle::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*)
{
    painter->save();
    painter->setBrush(QBrush(Qt::blue, Qt::SolidPattern));
    painter->drawPolygon(QPolygonF() << QPointF(-10, 0) << QPointF(0, -6) << QPointF(0, 6));
    painter->drawPolygon(QPolygonF() << QPointF(10, 0) << QPointF(0, 6) << QPointF(0, -6));
    painter->setBrush(Qt::NoBrush);
    painter->restore();
}

void ChronoLensArrowHandle::hoverEnterEvent(QGraphicsSceneHoverEvent*)
{
    setCursor(Qt::SizeHorCursor);
}

void ChronoLensArrowHandle::hoverLeaveEvent(QGraphicsSceneHoverEvent*)
{
    setCursor(Qt::ArrowCursor);
}

QVariant ChronoLensArrowHandle::itemChange(GraphicsItemChange change, const QVariant& value)
{
    // A pressed arrow holds the selection in place of its lens, so it hides when that selection
    // passes on.
    if (change == ItemSelectedHasChanged)
        setVisible(value.toBool());
    return QGraphicsItem::itemChange(change, value);
}

void ChronoLensArrowHandle::ResizeLens()
{
    QRectF r = m_ParentItem->GetRect();
    // x() and the rect share the lens's coordinates. setX keeps the right edge, so for a box from
    // 0 to 100 the left arrow at 20 leaves a width of 80, while the right arrow at 130 gives 130.
    if (m_Side == 0)
        r.setX(x());
    else
        r.setWidth(x() - r.x());
    m_ParentItem->SetRect(r);
}

void ChronoLensArrowHandle::mousePressEvent(QGraphicsSceneMouseEvent* event)
{
    ResizeLens();
    QGraphicsItem::mousePressEvent(event);
}

void ChronoLensArrowHandle::mouseMoveEvent(QGraphicsSceneMouseEvent* event)
{
    // Qt moves the arrow first; ResizeLens then reads the new x() and SetRect returns the arrow to
    // half height.
    QGraphicsItem::mouseMoveEvent(event);
    ResizeLens();
}

void ChronoLensArrowHandle::mouseReleaseEvent(QGraphicsSceneMouseEvent* event)
{
    QGraphicsItem::mouseReleaseEvent(event);
    ResizeLens();
    // The press took the selection from the lens, so the arrow that itemChange kept for the drag
    // disappears now.
    hide();
}
