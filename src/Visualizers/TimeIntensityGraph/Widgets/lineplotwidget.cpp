/*
 * Ties the plot's layout to the widget: resizing passes the new size on, and painting first makes
 * room for the value axis's numbers.
 */
#include "Visualizers/TimeIntensityGraph/Widgets/lineplotwidget.h"

#include "Visualizers/TimeIntensityGraph/verticalaxis.h"

#include <QPainter>

LinePlotWidget::LinePlotWidget(int attributeID, QWidget* parent)
    : QWidget(parent)
    , LinePlot(attributeID)
{
}

void LinePlotWidget::FitLeftPadding()
{
    if (!GetShowVerticalAxis())
        return;
    const int needed = GetVerticalAxis()->RequiredPadding(fontMetrics());
    // The padding only grows here, so the plot does not shift back when numbers get shorter.
    // SetSize repeats the layout with the new padding.
    if (needed > GetLeftPadding()) {
        SetLeftPadding(needed);
        LinePlot::SetSize(float(height()), float(width()));
    }
}

void LinePlotWidget::paintEvent(QPaintEvent* event)
{
    Q_UNUSED(event)
    FitLeftPadding();
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    LinePlot::Paint(painter, true);
}

void LinePlotWidget::resizeEvent(QResizeEvent* event)
{
    Q_UNUSED(event)
    LinePlot::SetSize(float(height()), float(width()));
    update();
}
