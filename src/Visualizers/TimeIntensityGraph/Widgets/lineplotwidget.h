#ifndef LINEPLOTWIDGET_H
#define LINEPLOTWIDGET_H

#include "Visualizers/TimeIntensityGraph/lineplot.h"

#include <QWidget>

// A single plot panel as a widget, painted directly (no tile cache).
class LinePlotWidget : public QWidget, public LinePlot
{
    Q_OBJECT
public:
    explicit LinePlotWidget(int attributeID, QWidget* parent = nullptr);

protected:
    // Widens the left padding to the widest value-axis number ("-179.99")
    // while the value axis is shown, so none is cut.
    void FitLeftPadding();
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
};

#endif // LINEPLOTWIDGET_H
