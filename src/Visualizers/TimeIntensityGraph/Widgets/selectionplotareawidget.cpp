/*
 * Stores a row range and paints it as a translucent yellow band over the stacked panels. The
 * setters only store rows and ask for a repaint; GetBandPixels turns them into pixels anew at each
 * paint, so the band follows the current axis and plotted range.
 */
#include "Visualizers/TimeIntensityGraph/Widgets/selectionplotareawidget.h"

#include "Visualizers/TimeIntensityGraph/lineplot.h"
#include "Visualizers/TimeIntensityGraph/timeaxis.h"

#include <QPainter>

SelectionPlotAreaWidget::SelectionPlotAreaWidget(QWidget* parent)
    : PlotAreaWidget(parent)
{
}

void SelectionPlotAreaWidget::SetSelection(int from, int to)
{
    m_BandFrom = from;
    m_BandTo = to;
    update();
}

void SelectionPlotAreaWidget::SetSelectionFrom(int from)
{
    m_BandFrom = from;
    update();
}

void SelectionPlotAreaWidget::SetSelectionTo(int to)
{
    m_BandTo = to;
    update();
}

bool SelectionPlotAreaWidget::GetBandPixels(int& left, int& width)
{
    TimeAxis* axis = GetTimeAxis();
    if (m_BandFrom < 0 || m_BandTo < 0 || !axis)
        return false;
    // The axis counts from the first plotted row: with m_From at 100, band row 150 is looked up as
    // index 50.
    const int rangeStart = m_From >= 0 ? m_From : 0;
    const double startX = axis->GetStartPoint().x();
    const double x1 = startX + double(axis->IndexToPixel(m_BandFrom - rangeStart));
    const double x2 = startX + double(axis->IndexToPixel(m_BandTo - rangeStart));
    left = TimeAxis::SafeTruncate(x1);
    width = TimeAxis::SafeTruncate(x2 - x1);
    return true;
}

void SelectionPlotAreaWidget::paintEvent(QPaintEvent* event)
{
    // The panels are painted first so that the band lies over them.
    PlotAreaWidget::paintEvent(event);
    int left = 0;
    int width = 0;
    if (!GetBandPixels(left, width))
        return;
    QPainter painter(this);
    painter.setOpacity(0.4);
    painter.fillRect(QRect(left, 0, width, height()), Qt::yellow);
}
