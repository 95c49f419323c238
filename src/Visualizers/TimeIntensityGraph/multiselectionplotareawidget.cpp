/*
 * Lets the user mark a stretch of the plot with the mouse and paints ranges as translucent bands
 * over the panels. The drag is held in pixels, with -1 for an unset end, and becomes rows only on
 * request, through the first plot's time axis. Kept ranges are held as rows and mapped to pixels
 * at each paint, so they follow a resize, while the drag has to be dropped.
 */
#include "multiselectionplotareawidget.h"

#include "DeadReckoningWizard/headyawcollection.h"
#include "Visualizers/TimeIntensityGraph/lineplot.h"
#include "Visualizers/TimeIntensityGraph/timeaxis.h"

#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

MultiSelectionPlotAreaWidget::MultiSelectionPlotAreaWidget(QWidget* parent)
    : PlotAreaWidget(parent)
{
}

bool MultiSelectionPlotAreaWidget::GetCurrentSelection(int& from, int& to)
{
    // After a press with no move or release yet, the far end is still -1: the answer is false, and
    // from and to are left untouched.
    if (GetPlotCount() == 0 || m_PressedX == -1 || m_CurrentX == -1)
        return false;
    TimeAxis* axis = GetPlot(0)->GetTimeAxis();
    from = axis->PixelToIndex(float(m_PressedX));
    to = axis->PixelToIndex(float(m_CurrentX));
    return true;
}

void MultiSelectionPlotAreaWidget::AddSelection(int from, int to)
{
    m_Selections.append(qMakePair(from, to));
    update();
}

void MultiSelectionPlotAreaWidget::ClearSelections()
{
    m_Selections.clear();
    update();
}

void MultiSelectionPlotAreaWidget::ClearCurrentSelection()
{
    m_PressedX = -1;
    m_CurrentX = -1;
    update();
}

void MultiSelectionPlotAreaWidget::mousePressEvent(QMouseEvent* event)
{
    PlotAreaWidget::mousePressEvent(event);
    if (GetPlotCount() == 0)
        return;
    if (event->pos().x() < GetPlot(0)->GetTimeAxis()->GetStartPoint().x())
        return;
    // Unsetting the far end hides the previous band until the pointer moves or the button is
    // released.
    m_CurrentX = -1;
    m_PressedX = event->pos().x();
    update();
}

void MultiSelectionPlotAreaWidget::TrackTo(int x)
{
    if (GetPlotCount() == 0)
        return;
    m_CurrentX = int(std::min(GetPlot(0)->GetTimeAxis()->GetEndPoint().x(), double(x)));
    update();
}

void MultiSelectionPlotAreaWidget::mouseMoveEvent(QMouseEvent* event)
{
    PlotAreaWidget::mouseMoveEvent(event);
    if (event->buttons() != Qt::NoButton)
        TrackTo(event->pos().x());
}

void MultiSelectionPlotAreaWidget::mouseReleaseEvent(QMouseEvent* event)
{
    PlotAreaWidget::mouseReleaseEvent(event);
    // A plain click between the axis ends also completes a selection, with both ends on the same
    // row.
    TrackTo(event->pos().x());
}

void MultiSelectionPlotAreaWidget::resizeEvent(QResizeEvent* event)
{
    PlotAreaWidget::resizeEvent(event);
    m_PressedX = -1;
    m_CurrentX = -1;
    update();
}

void MultiSelectionPlotAreaWidget::PaintRowBand(QPainter& painter, int from, int to, const QColor& colour)
{
    TimeAxis* axis = GetPlot(0)->GetTimeAxis();
    const float start = float(axis->GetStartPoint().x());
    // IndexToPixel gives an offset, so the axis start is added: with the axis from x 40 to 390 and
    // last index 700, rows 100 to 300 cover x 90 to 190. A range given backwards paints the same
    // band.
    const int a = int(start + axis->IndexToPixel(from));
    const int b = int(start + axis->IndexToPixel(to));
    const QRect band(std::min(a, b), 0, std::abs(b - a), height());
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(band);
    painter.fillRect(band, colour);
}

void MultiSelectionPlotAreaWidget::paintEvent(QPaintEvent* event)
{
    PlotAreaWidget::paintEvent(event);
    QPainter painter(this);
    painter.setOpacity(0.4);
    if (m_PressedX != -1 && m_CurrentX != -1) {
        const QRect band(std::min(m_PressedX, m_CurrentX), 0, std::abs(m_CurrentX - m_PressedX), height());
        painter.drawRect(band);
        painter.fillRect(band, Qt::yellow);
    }
    // The bands below need the first plot's axis to turn rows into pixels; the drag band above
    // does not.
    if (GetPlotCount() == 0)
        return;
    for (const QPair<int, int>& range : qAsConst(m_Selections))
        PaintRowBand(painter, range.first, range.second, Qt::blue);
    if (!m_Calibration)
        return;
    if (m_Calibration->IsSideSet())
        PaintRowBand(painter, m_Calibration->GetSideFrom(), m_Calibration->GetSideTo(), Qt::blue);
    if (m_Calibration->IsFlatSet())
        PaintRowBand(painter, m_Calibration->GetFlatFrom(), m_Calibration->GetFlatTo(), Qt::green);
}
