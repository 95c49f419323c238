/*
 * Hosts a colour bar in a widget: setters and resizes change the bar and schedule a repaint.
 */
#include "Visualizers/Utilities/Widgets/linearcolormapwidget.h"

#include <QPainter>
#include <QResizeEvent>

LinearColorMapWidget::LinearColorMapWidget(QWidget* parent)
    : QWidget(parent)
{
    setMinimumSize(100, 30);
}

void LinearColorMapWidget::SetMaxValue(double value)
{
    m_Map.SetMaxValue(value);
    update();
}

void LinearColorMapWidget::SetMinValue(double value)
{
    m_Map.SetMinValue(value);
    update();
}

void LinearColorMapWidget::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    m_Map.Paint(painter);
}

void LinearColorMapWidget::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The bar keeps a size of its own and would otherwise stay at its default.
    m_Map.SetSize(width(), height());
    update();
}
