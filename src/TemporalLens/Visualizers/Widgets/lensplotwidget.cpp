/*
 * Paints a line panel once into a pixmap and, on each paint event, copies that pixmap and draws
 * the movable parts over it. The setters lead to SetupPlotZoom, which measures the room left of
 * the plot and requests a build; BuildPicture later fills the pixmap through PaintPicture. Mouse
 * and key input goes to m_Model, and what the model returns decides between a new build and a
 * plain repaint. Subclasses join in through hooks such as PaintPanel, DataSetReplaced and
 * RegionZoomed. The rows a study label receives are fixed when the context menu opens, not when an
 * entry is chosen.
 */
#include "TemporalLens/Visualizers/Widgets/lensplotwidget.h"

#include "DataHandler/datachanges.h"
#include "DataHandler/dataset.h"
#include "TemporalLens/Widgets/labelinstanceaction.h"
#include "TemporalLens/rowfollow.h"
#include "TemporalLens/studylabelinstance.h"
#include "Visualizers/TimeIntensityGraph/lineplot.h"
#include "Visualizers/TimeIntensityGraph/timeaxis.h"
#include "Visualizers/TimeIntensityGraph/verticalaxis.h"

#include <QCursor>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QPolygonF>
#include <algorithm>

namespace {

// Room between the end of the time axis and the widget's right edge.
constexpr int kAxisEndGap = 5;

} // namespace

// Takes ownership of plot. m_Plot is declared before m_Model, so the model is destroyed first and
// the panel outlives it.
LensPlotWidget::LensPlotWidget(StudyLabelCollection* labels, LinePlot* plot, NonLinearAxis* axis,
                               SignalLensModel::LensSetter setLens, QWidget* parent)
    : CachedPictureWidget(parent)
    , LabelWidgetHelper(labels)
    , m_Plot(plot)
    , m_Model(axis, std::move(setLens))
{
    m_Plot->SetRightPadding(30);
    m_Plot->SetHeight(float(height()));
    // Without tracking, Qt sends move events only while a button is held, and the hover branch of
    // mouseMoveEvent would not run.
    setMouseTracking(true);
}

LensPlotWidget::~LensPlotWidget()
{
    // m_Menu becomes null by itself once the menu is destroyed, so only a menu that still exists
    // is scheduled for deletion.
    if (m_Menu)
        m_Menu->deleteLater();
}

void LensPlotWidget::SetDataAttribute(int attr)
{
    // An attribute the data set does not have is refused: its name and
    // values would be read outside the columns.
    if (attr < 0 || (m_DataSet && attr >= m_DataSet->GetAttributeCount()))
        return;
    // Without a data set every attribute from 0 up is accepted here; SetDataSet checks it again
    // once the number of columns is known.
    m_Attribute = attr;
    m_Plot->SetAttributeID(attr);
    SetupPlotZoom();
}

void LensPlotWidget::SetDataSet(DataSet* dataSet)
{
    // The stored attribute may come from a set with more columns: attribute 7 given a set of 5
    // falls back to 0 before the panel hears of it.
    m_DataSet = dataSet;
    if (dataSet && m_Attribute >= dataSet->GetAttributeCount())
        m_Attribute = 0;
    // The attribute first without data (the names are read from the new
    // set only), then again so the line follows it.
    m_Plot->SetDataSet(nullptr);
    m_Plot->SetAttributeID(m_Attribute);
    m_Plot->SetDataSet(dataSet);
    m_Plot->SetAttributeID(m_Attribute);
    m_Model.SetItemCount(dataSet ? dataSet->GetItemCount() : 0);
    // Subclasses drop what they computed from the earlier data before the build is requested, so
    // that build cannot reuse it.
    DataSetReplaced();
    SetupPlotZoom();
}

void LensPlotWidget::FollowData(const DataChanges& changes)
{
    if (!m_DataSet)
        return;
    // The lens is moved with its rows first; SetDataSet then passes the same new row count to the
    // model. Handing over the same pointer again still runs DataSetReplaced, so values computed
    // from the old contents are dropped.
    if (RowFollow::RowsMoved(changes))
        m_Model.FollowRows(changes, m_DataSet->GetItemCount());
    SetDataSet(m_DataSet);
}

void LensPlotWidget::SetLeftPlotPadding(int padding)
{
    // This is the least room only. FitAxisPadding may widen it, and PaintPicture gives the panel
    // the widened value.
    m_LeftPadding = padding;
    m_Plot->SetLeftPadding(padding);
    SetupPlotZoom();
}

void LensPlotWidget::SetLensWidth(int width)
{
    m_Model.SetLensWidth(width);
    SetupPlotZoom();
}

void LensPlotWidget::SetLensCentered(bool center)
{
    m_Model.SetCentred(center);
    SetupPlotZoom();
}

void LensPlotWidget::SetAxisType(NonLinearAxis::AxisTypes axisType)
{
    // The type is stored even when the panel's time axis is not a NonLinearAxis, because
    // subclasses with an axis of their own read it through GetAxisType.
    m_AxisType = axisType;
    if (auto* axis = dynamic_cast<NonLinearAxis*>(m_Plot->GetTimeAxis()))
        axis->SetAxisType(axisType);
    SetupPlotZoom();
}

void LensPlotWidget::SetupPlotZoom()
{
    // Every change of the data, the attribute or the room comes this way:
    // the room is known at once, also while the picture waits to be shown.
    FitAxisPadding();
    RequestBuild();
}

VerticalAxis* LensPlotWidget::ValueAxis()
{
    return m_Plot->GetShowVerticalAxis() ? m_Plot->GetVerticalAxis() : nullptr;
}

void LensPlotWidget::FitAxisPadding()
{
    const VerticalAxis* axis = ValueAxis();
    // With a least room of 40 and a value axis that needs 52 the plot starts at 52; with no value
    // axis shown it starts at 40.
    m_AxisPadding = std::max(m_LeftPadding, axis ? axis->RequiredPadding(fontMetrics()) : 0);
}

void LensPlotWidget::BuildPicture()
{
    // Measured again because the build can run later than the request that last measured it.
    FitAxisPadding();
    m_Cache.reset();
    m_Cache = PaintPixmap([this](QPixmap* picture) {
        QPainter painter(picture);
        // The numbers are drawn in the font the room was measured with.
        painter.setFont(font());
        PaintPicture(painter);
    });
    update();
}

void LensPlotWidget::ClearZoom()
{
    m_Model.ClearZoom();
    SetupPlotZoom();
}

void LensPlotWidget::zoomOnRegion()
{
    // When the model refuses, lens and picture stay as they are. Otherwise the subclass learns the
    // new lens rows before the build is requested.
    if (!m_Model.ZoomOnRegion())
        return;
    RegionZoomed(m_Model.GetZoomStartIndex(), m_Model.GetZoomEndIndex());
    SetupPlotZoom();
}

void LensPlotWidget::labelClicked(StudyLabelInstance* label)
{
    // OpenContextMenu stores -1 for both ends when nothing valid is selected, which this check
    // rejects.
    if (!label || m_SectionFrom < 0 || m_SectionTo < 0)
        return;
    label->AddSection(qMakePair(m_SectionFrom, m_SectionTo));
    m_Model.ClearSelection();
    SetupPlotZoom();
    emit sectionLabelled();
}

void LensPlotWidget::PaintView(QPainter& painter)
{
    // The frames are drawn aliased, as on screen.
    painter.save();
    // This also lays out the panel and places the lens at the current size, so the frames below
    // must be drawn after it. It turns antialiasing on, which the surrounding save and restore
    // keep away from them.
    PaintPicture(painter);
    painter.restore();
    PaintPlotFrame(painter);
    if (ExportsLensFrame() && m_Model.LensShown())
        PaintLensFrame(painter);
}

int LensPlotWidget::SpanTop() const
{
    // y grows downwards, so the end point of the value axis is its top and the start point its
    // bottom. With a start at 380 and an end at 20, SpanHeight gives 360. Both need the panel to
    // be laid out first.
    return TimeAxis::SafeTruncate(m_Plot->GetVerticalAxis()->GetEndPoint().y());
}

int LensPlotWidget::SpanHeight() const
{
    const VerticalAxis* axis = m_Plot->GetVerticalAxis();
    return TimeAxis::SafeTruncate(axis->GetStartPoint().y() - axis->GetEndPoint().y());
}

void LensPlotWidget::PaintPicture(QPainter& painter)
{
    const int w = width();
    const int h = height();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(QRect(0, 0, w, h), Qt::white);
    painter.setPen(QPen(Qt::black));
    painter.drawRect(QRect(QPoint(m_AxisPadding, 0), QPoint(w - 2, h - 2)));
    // The panel lays its time axis out from the left padding to
    // width + left padding - (right padding + 5): the width given here ends
    // it kAxisEndGap short of the widget's edge.
    m_Plot->SetLeftPadding(m_AxisPadding);
    // With w = 800, a left padding of 40 and a right padding of 30 the width passed is 800 - 5 -
    // 40 + 30 + 5 = 790, and the axis ends at 790 + 40 - 35 = 795. The right padding cancels out.
    m_Plot->SetSize(float(h), float(w - kAxisEndGap - m_AxisPadding + m_Plot->GetRightPadding() + 5));
    // The order matters: the lens is placed in pixels of the axis just laid out, and the panel is
    // painted through that lens.
    m_Model.SetAxis(dynamic_cast<NonLinearAxis*>(m_Plot->GetTimeAxis()));
    m_Model.ApplyLens();
    PaintPanel(painter);
}

void LensPlotWidget::PaintLensFrame(QPainter& painter)
{
    const double p = m_Model.GetLensStartPixel();
    const double q = m_Model.GetLensEndPixel();
    painter.setPen(QPen(Qt::black));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(TimeAxis::SafeTruncate(p), SpanTop(), TimeAxis::SafeTruncate(q - p), SpanHeight());
}

void LensPlotWidget::PaintPlotFrame(QPainter& painter)
{
    painter.setPen(QPen(Qt::black));
    painter.setBrush(Qt::NoBrush);
    // The right side falls on x = width() - 1, as does that of the outline in PaintPicture.
    painter.drawRect(m_AxisPadding, SpanTop(), width() - 1 - m_AxisPadding, SpanHeight());
}

void LensPlotWidget::PaintEdgeMarkers(QPainter& painter)
{
    const SignalLensModel::Edge edge = m_Model.GetHoveredEdge();
    if (edge == SignalLensModel::Edge::None)
        return;
    const double x = edge == SignalLensModel::Edge::Start ? m_Model.GetLensStartPixel() : m_Model.GetLensEndPixel();
    const double middle = height() * 0.5;
    painter.setOpacity(0.9);
    painter.setPen(QPen(Qt::black));
    painter.setBrush(QBrush(Qt::blue));
    // Two triangles share a base on the edge and point away from it. For x = 200 and middle = 50
    // the tips are at (190, 50) and (210, 50), and the base runs from (200, 45) to (200, 55).
    for (const double tip : {x - 10.0, x + 10.0})
        painter.drawPolygon(QPolygonF({QPointF(tip, middle), QPointF(x, middle - 5.0), QPointF(x, middle + 5.0)}));
    painter.setBrush(Qt::NoBrush);
    painter.setOpacity(1.0);
}

void LensPlotWidget::paintEvent(QPaintEvent* event)
{
    Q_UNUSED(event);
    // Until the first build there is no picture, and nothing is drawn over the missing one either.
    if (!m_Cache)
        return;
    QPainter painter(this);
    painter.drawPixmap(0, 0, *m_Cache);
    PlotSelection selection = m_Model.GetSelection();
    if (selection.IsValid()) {
        painter.setOpacity(0.4);
        selection.Paint(painter, height());
        painter.setOpacity(1.0);
    }
    if (m_Model.LensShown()) {
        PaintLensFrame(painter);
        PaintLensExtras(painter);
        PaintEdgeMarkers(painter);
    }
    PaintPlotFrame(painter);
    PaintFocus(painter);
}

void LensPlotWidget::PaintFocus(QPainter& painter)
{
    if (!hasFocus())
        return;
    // Around the plot, right of the value axis: along the widget's left
    // edge the frame would cover the first character of the axis numbers,
    // a minus sign, and the scale would read as if it had none.
    const double left = m_AxisPadding + 1.0;
    painter.setOpacity(1.0);
    painter.setPen(QPen(palette().color(QPalette::Highlight), 2));
    painter.setBrush(Qt::NoBrush);
    // The pen is 2 wide and centred on the rectangle. With a padding of 40 and a width of 800 the
    // sides lie at 41 and 799, so the strokes cover 40 to 42 and 798 to 800 and stay inside the
    // widget.
    painter.drawRect(QRectF(left, 1, width() - 1 - left, height() - 2));
}

void LensPlotWidget::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    SetupPlotZoom();
}

void LensPlotWidget::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        m_Model.PressLeft(event->x());
    else if (event->button() == Qt::RightButton)
        OpenContextMenu(QCursor::pos());
    update();
}

void LensPlotWidget::mouseMoveEvent(QMouseEvent* event)
{
    // While the left button is held the hover state and the cursor are left alone, so the cursor
    // keeps its shape during a drag.
    if (event->buttons() & Qt::LeftButton) {
        m_Model.DragTo(event->x());
    } else {
        m_Model.HoverAt(event->x());
        setCursor(m_Model.GetHoveredEdge() == SignalLensModel::Edge::None ? Qt::ArrowCursor : Qt::SizeHorCursor);
    }
    update();
}

void LensPlotWidget::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    // True means the lens changed and the picture is stale; otherwise the repaint below is enough.
    if (m_Model.ReleaseLeft(event->x()))
        SetupPlotZoom();
    update();
}

void LensPlotWidget::keyPressEvent(QKeyEvent* event)
{
    bool moved = false;
    if (event->key() == Qt::Key_Left)
        moved = m_Model.MoveLeft();
    else if (event->key() == Qt::Key_Right)
        moved = m_Model.MoveRight();
    else if (event->key() == Qt::Key_Menu || (event->key() == Qt::Key_F10 && event->modifiers() == Qt::ShiftModifier)) {
        OpenContextMenu(KeyboardMenuPos());
        return;
    } else {
        // The base class ignores keys it does not handle, which lets them travel on to the parent
        // widget.
        QWidget::keyPressEvent(event);
        return;
    }
    if (moved)
        SetupPlotZoom();
}

void LensPlotWidget::leaveEvent(QEvent* event)
{
    // The edge markers go with the pointer.
    if (m_Model.ClearHover()) {
        unsetCursor();
        update();
    }
    QWidget::leaveEvent(event);
}

void LensPlotWidget::contextMenuEvent(QContextMenuEvent* event)
{
    // The right press has opened the menu already; the keyboard asks here.
    if (event->reason() != QContextMenuEvent::Mouse)
        OpenContextMenu(KeyboardMenuPos());
    // Accepted for the mouse too, or the event would go on to the parent, which could answer the
    // same click with a menu of its own.
    event->accept();
}

void LensPlotWidget::focusInEvent(QFocusEvent* event)
{
    QWidget::focusInEvent(event);
    // The focus frame is drawn over the cached picture, so a repaint shows it without a build.
    update();
}

void LensPlotWidget::focusOutEvent(QFocusEvent* event)
{
    QWidget::focusOutEvent(event);
    update();
}

void LensPlotWidget::changeEvent(QEvent* event)
{
    CachedPictureWidget::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        SetupPlotZoom();
}

QPoint LensPlotWidget::KeyboardMenuPos() const
{
    const PlotSelection& selection = m_Model.GetSelection();
    // A selection from 100 to 200 puts the menu at x = 150; without one, a padding of 40 and a
    // width of 800 put it at 420, the middle of the plot rather than of the widget.
    const int x = selection.IsValid() ? TimeAxis::SafeTruncate((selection.GetStart() + selection.GetEnd()) / 2)
                                      : (m_AxisPadding + width()) / 2;
    return mapToGlobal(QPoint(x, height() / 2));
}

void LensPlotWidget::OpenContextMenu(const QPoint& globalPos)
{
    int from = -1;
    int to = -1;
    const bool section = m_Model.SelectedSection(from, to);
    // popup() returns at once, so the rows are kept in members until an entry is triggered.
    // Writing -1 clears the section of an earlier menu.
    m_SectionFrom = section ? from : -1;
    m_SectionTo = section ? to : -1;
    QMenu* menu = LabelInstanceAction::NewSectionMenu(m_Menu, section, m_HelperLabels, this,
                                                      [this](StudyLabelInstance* label) { labelClicked(label); });
    QAction* zoom = menu->addAction(tr("Zoom on Region"));
    zoom->setEnabled(section);
    connect(zoom, &QAction::triggered, this, &LensPlotWidget::zoomOnRegion);
    menu->popup(globalPos);
}
