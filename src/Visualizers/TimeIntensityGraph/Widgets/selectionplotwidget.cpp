/*
 * Keeps two selections as pixel positions and converts them to rows only when asked. The mouse
 * handlers build the current selection: a left press starts it and each move with the button held
 * shifts its end. The zoom selection is placed through SetZoomSelection, and both are painted over
 * the line.
 */
#include "Visualizers/TimeIntensityGraph/Widgets/selectionplotwidget.h"

#include "DataHandler/dataset.h"
#include "Visualizers/TimeIntensityGraph/timeaxis.h"

#include <QDebug>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>

SelectionPlotWidget::SelectionPlotWidget(int attributeID, QWidget* parent)
    : LinePlotWidget(attributeID, parent)
{
}

void SelectionPlotWidget::ClearSelection()
{
    m_Selection.Clear();
    update();
}

void SelectionPlotWidget::ClearZoomSelection()
{
    m_ZoomSelection.Clear();
    update();
}

// Shared by both getters. Pixels become indices on the axis, then rows by adding RangeStart, and
// are held within 0 and the last row: in a set of 500 rows, an end that maps to row 510 is
// returned as 499. On false, from and to are left unwritten.
bool SelectionPlotWidget::RangeOf(const PlotSelection& selection, bool minimumWidth, int& from, int& to)
{
    TimeAxis* axis = GetTimeAxis();
    if (!selection.IsValid() || !axis || !m_DataSet)
        return false;
    // Only the current selection has to be at least one pixel wide; GetZoomRange passes false and
    // accepts a narrower one.
    if (minimumWidth && selection.GetEnd() - selection.GetStart() < 1.0)
        return false;
    from = std::max(0, axis->PixelToIndex(float(selection.GetStart())) + RangeStart());
    to = std::min(m_DataSet->GetItemCount() - 1, axis->PixelToIndex(float(selection.GetEnd())) + RangeStart());
    return true;
}

bool SelectionPlotWidget::GetSelectionRange(int& from, int& to)
{
    return RangeOf(m_Selection, true, from, to);
}

bool SelectionPlotWidget::GetZoomRange(int& from, int& to)
{
    return RangeOf(m_ZoomSelection, false, from, to);
}

void SelectionPlotWidget::SetZoomSelection(int from, int to)
{
    TimeAxis* axis = GetTimeAxis();
    if (!axis)
        return;
    const double startX = axis->GetStartPoint().x();
    // Placed by code: a plot that never had a zoom selection gets one too
    // (a selection takes its end only while active).
    m_ZoomSelection.SetActive(true);
    m_ZoomSelection.SetStart(startX + double(axis->IndexToPixel(from)));
    m_ZoomSelection.SetEnd(startX + double(axis->IndexToPixel(to)));
    update();
}

void SelectionPlotWidget::mousePressEvent(QMouseEvent* event)
{
    qDebug() << "void SelectionPlotWidget::mousePressEvent(QMouseEvent *event)";
    TimeAxis* axis = GetTimeAxis();
    if (!axis || !m_DataSet)
        return;
    if (event->button() == Qt::LeftButton) {
        m_Selection.Clear();
        m_Selection.SetActive(true);
        // A selection can't start left of the axis: with the axis at x 40, a press at 12 starts it
        // at 40.
        const double axisStart = double(TimeAxis::SafeTruncate(axis->GetStartPoint().x()));
        m_Selection.SetStart(std::max(double(event->x()), axisStart));
    }
    update();
}

void SelectionPlotWidget::mouseMoveEvent(QMouseEvent* event)
{
    // A move event carries no button of its own, so the held buttons are tested instead.
    if (event->buttons() & Qt::LeftButton)
        m_Selection.SetEnd(event->x());
    update();
}

void SelectionPlotWidget::mouseReleaseEvent(QMouseEvent* event)
{
    // The selection keeps the end it got from the last move; releasing only repaints.
    Q_UNUSED(event)
    update();
}

void SelectionPlotWidget::paintEvent(QPaintEvent* event)
{
    // The line is painted first so that both selections lie over it.
    LinePlotWidget::paintEvent(event);
    QPainter painter(this);
    painter.setOpacity(0.4);
    if (m_Selection.IsValid())
        m_Selection.Paint(painter, height());
    if (m_ZoomSelection.IsValid())
        m_ZoomSelection.Paint(painter, height());
}
