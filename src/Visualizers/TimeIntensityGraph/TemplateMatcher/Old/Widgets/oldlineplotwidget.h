#ifndef OLDLINEPLOTWIDGET_H
#define OLDLINEPLOTWIDGET_H

#include "Visualizers/TimeIntensityGraph/TemplateMatcher/Old/oldlineplot.h"

#include <QDialog>

// The older single plot as a dialog window that paints its plot directly
// and lays it out over its whole size.
class OldLinePlotWidget : public QDialog, public OldLinePlot
{
    Q_OBJECT
public:
    OldLinePlotWidget(int attributeID, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
};

#endif // OLDLINEPLOTWIDGET_H
