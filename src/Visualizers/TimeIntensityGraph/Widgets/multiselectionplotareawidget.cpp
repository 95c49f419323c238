/*
 * Turns mouse drags into a pixel range and paints coloured bands over the panels of the base
 * class. A press stores the anchor pixel, moves and the release go through Follow to set the other
 * end, and GetCurrentSelection converts both to rows through the first panel's time axis. The
 * owner reads that and passes the rows it wants to AddSelection. The drag lives in pixels, kept
 * ranges in rows, so paintEvent maps only the latter through the axis.
 */
#include "Visualizers/TimeIntensityGraph/Widgets/multiselectionplotareawidget.h"

#include "DataHandler/headyawcollection.h"
#include "Visualizers/TimeIntensityGraph/timeaxis.h"

#include <QMouseEvent>
#include <QPainter>
#include <algorithm>
#include <cstdlib>

MultiSelectionPlotAreaWidget::MultiSelectionPlotAreaWidget(QWidget* parent)
    : PlotAreaWidget(parent)
{
}

bool MultiSelectionPlotAreaWidget::GetCurrentSelection(int& from, int& to)
{
    // -1 in either pixel means there is no drag. A click without movement still counts: the
    // release sets the current pixel to the pressed one, so from equals to.
    TimeAxis* axis = GetTimeAxis();
    if (!axis || m_PressedX == -1 || m_CurrentX == -1)
        return false;
    from = axis->PixelToIndex(float(m_PressedX));
    to = axis->PixelToIndex(float(m_CurrentX));
    return true;
}

void MultiSelectionPlotAreaWidget::AddSelection(int from, int to)
{
    m_Kept.append(qMakePair(from, to));
    update();
}

void MultiSelectionPlotAreaWidget::ClearSelections()
{
    m_Kept.clear();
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
    TimeAxis* axis = GetTimeAxis();
    if (!axis || event->x() < axis->GetStartPoint().x())
        return;
    // Drops the end of the previous drag, so no band joins the new anchor to the old end before
    // the mouse moves.
    m_CurrentX = -1;
    m_PressedX = event->x();
    update();
}

void MultiSelectionPlotAreaWidget::Follow(int x)
{
    TimeAxis* axis = GetTimeAxis();
    if (!axis)
        return;
    // Clamped on the right only: with the axis ending at 500, a drag to 620 stores 500.
    m_CurrentX = TimeAxis::SafeTruncate(std::min(axis->GetEndPoint().x(), double(x)));
    update();
}

void MultiSelectionPlotAreaWidget::mouseMoveEvent(QMouseEvent* event)
{
    PlotAreaWidget::mouseMoveEvent(event);
    Follow(event->x());
}

void MultiSelectionPlotAreaWidget::mouseReleaseEvent(QMouseEvent* event)
{
    PlotAreaWidget::mouseReleaseEvent(event);
    Follow(event->x());
}

void MultiSelectionPlotAreaWidget::resizeEvent(QResizeEvent* event)
{
    PlotAreaWidget::resizeEvent(event);
    // The pixels belong to the old layout and would point at other rows now. Kept ranges are rows
    // and survive a resize.
    m_PressedX = -1;
    m_CurrentX = -1;
    update();
}

void MultiSelectionPlotAreaWidget::paintEvent(QPaintEvent* event)
{
    PlotAreaWidget::paintEvent(event);
    QPainter painter(this);
    painter.setOpacity(0.4);
    auto band = [&](int x, int width, const QColor& color) {
        const QRect r(x, 0, width, height());
        painter.drawRect(r);
        painter.fillRect(r, color);
    };
    if (m_PressedX != -1 && m_CurrentX != -1)
        band(std::min(m_PressedX, m_CurrentX), std::abs(m_CurrentX - m_PressedX), Qt::yellow);
    TimeAxis* axis = GetTimeAxis();
    if (!axis)
        return;
    // IndexToPixel counts from the axis start, hence the offset. With the start at 40, rows
    // mapping to 100 and 60 give a = 140 and b = 100, so the band starts at 100 and is 40 wide.
    const double startX = axis->GetStartPoint().x();
    auto rows = [&](int from, int to, const QColor& color) {
        const int a = TimeAxis::SafeTruncate(startX + double(axis->IndexToPixel(from)));
        const int b = TimeAxis::SafeTruncate(startX + double(axis->IndexToPixel(to)));
        band(std::min(a, b), std::abs(b - a), color);
    };
    for (const auto& kept : qAsConst(m_Kept))
        rows(kept.first, kept.second, Qt::blue);
    if (m_Calibration) {
        if (m_Calibration->IsSideSet())
            rows(m_Calibration->GetSideFrom(), m_Calibration->GetSideTo(), Qt::blue);
        if (m_Calibration->IsFlatSet())
            rows(m_Calibration->GetFlatFrom(), m_Calibration->GetFlatTo(), Qt::green);
    }
}
