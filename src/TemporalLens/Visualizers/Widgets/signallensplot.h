#ifndef SIGNALLENSPLOT_H
#define SIGNALLENSPLOT_H

#include "TemporalLens/Visualizers/Widgets/lensplotwidget.h"

class NonLinearTimePlot;
class NonLinearTimePlotLabel;

// One attribute of a data set as a line panel whose time axis carries a
// lens (NonLinearAxis): a stretch of rows is magnified while the rest stays
// visible on both sides. The lens is moved with the arrow keys (20 rows a
// press), resized by dragging its edges, and made from a selection with
// "Zoom on Region"; "Label Section" adds the selection to a study label.
// Keys reach the view after a click or by tabbing.
class SignalLensPlot : public LensPlotWidget
{
    Q_OBJECT
public:
    SignalLensPlot(StudyLabelCollection* labels, QWidget* parent = nullptr);

public slots:
    NonLinearTimePlot* GetLinePlot();

protected:
    void PaintPanel(QPainter& painter) override;

private:
    SignalLensPlot(StudyLabelCollection* labels, NonLinearTimePlotLabel* plot, QWidget* parent);

    NonLinearTimePlotLabel* m_LensPlot;
};

#endif // SIGNALLENSPLOT_H
