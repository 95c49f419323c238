/*
 * Joins a plot to a dialog: the dialog supplies font and pixel size, and each paint event draws
 * the whole plot anew.
 */
#include "Visualizers/TimeIntensityGraph/TemplateMatcher/Old/Widgets/oldlineplotwidget.h"

#include <QPainter>
#include <QResizeEvent>

OldLinePlotWidget::OldLinePlotWidget(int attributeID, QWidget* parent)
    : QDialog(parent)
    , OldLinePlot(attributeID)
{
    SetFont(font());
}

void OldLinePlotWidget::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    Paint(painter);
}

void OldLinePlotWidget::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    // SetSize takes the height first.
    SetSize(float(height()), float(width()));
    update();
}
