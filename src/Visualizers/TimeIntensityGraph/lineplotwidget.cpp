/*
 * Puts a LinePlot on screen as a widget: a resize hands the new height and width to the plot, and
 * each repaint draws it afresh.
 */
#include "lineplotwidget.h"

#include <QPainter>

LinePlotWidget::LinePlotWidget(int attributeID, QWidget* parent)
    : QWidget(parent)
    , LinePlot(attributeID)
{
}

void LinePlotWidget::paintEvent(QPaintEvent* event)
{
    Q_UNUSED(event)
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
