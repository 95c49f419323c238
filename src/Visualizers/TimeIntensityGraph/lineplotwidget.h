#ifndef LINEPLOTWIDGET_H
#define LINEPLOTWIDGET_H

#include "lineplot.h"

#include <QWidget>

// A single plot panel as a widget, painted directly (no tile cache).
class LinePlotWidget : public QWidget, public LinePlot
{
    Q_OBJECT
public:
    explicit LinePlotWidget(int attributeID, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
};

#endif // LINEPLOTWIDGET_H
