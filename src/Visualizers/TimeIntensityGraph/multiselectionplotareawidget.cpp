#include "multiselectionplotareawidget.h"

#include "DeadReckoningWizard/headyawcollection.h"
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
    TimeAxis* axis = GetTimeAxis();
    if (!axis || m_PressedX == -1 || m_CurrentX == -1)
        return false;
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
    m_CurrentX = -1;
    m_PressedX = event->x();
    update();
}

void MultiSelectionPlotAreaWidget::FollowMouse(int x)
{
    TimeAxis* axis = GetTimeAxis();
    if (!axis)
        return;
    m_CurrentX = int(std::min(double(axis->GetEndPoint().x()), double(x)));
    update();
}

void MultiSelectionPlotAreaWidget::mouseMoveEvent(QMouseEvent* event)
{
    PlotAreaWidget::mouseMoveEvent(event);
    FollowMouse(event->x());
}

void MultiSelectionPlotAreaWidget::mouseReleaseEvent(QMouseEvent* event)
{
    PlotAreaWidget::mouseReleaseEvent(event);
    FollowMouse(event->x());
}

void MultiSelectionPlotAreaWidget::resizeEvent(QResizeEvent* event)
{
    PlotAreaWidget::resizeEvent(event);
    m_PressedX = -1;
    m_CurrentX = -1;
    update();
}

void MultiSelectionPlotAreaWidget::PaintRowBand(QPainter& painter, TimeAxis* axis, int from, int to,
                                                const QColor& color)
{
    const double start = axis->GetStartPoint().x();
    const int x1 = int(start + axis->IndexToPixel(from));
    const int x2 = int(start + axis->IndexToPixel(to));
    const QRect band(std::min(x1, x2), 0, std::abs(x2 - x1), height());
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(band);
    painter.fillRect(band, color);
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
    TimeAxis* axis = GetTimeAxis();
    if (!axis)
        return;
    for (const auto& range : qAsConst(m_Selections))
        PaintRowBand(painter, axis, range.first, range.second, Qt::blue);
    if (m_Calibration) {
        if (m_Calibration->IsSideSet())
            PaintRowBand(painter, axis, m_Calibration->GetSideFrom(), m_Calibration->GetSideTo(), Qt::blue);
        if (m_Calibration->IsFlatSet())
            PaintRowBand(painter, axis, m_Calibration->GetFlatFrom(), m_Calibration->GetFlatTo(), Qt::green);
    }
}
