#ifndef SMOOTHSIGNALLENSPLOT_H
#define SMOOTHSIGNALLENSPLOT_H

#include "TemporalLens/Visualizers/Widgets/lensplotwidget.h"

class SmoothLinePlotLabel;
class SmoothTimePlot;

// The signal lens view with a smooth axis (SmoothAxis): a transition zone on
// each side of the lens, half a lens width wide and holding twice its rows,
// shaded light gray in the panel and outlined over it. Keys reach the view
// only after a click in it. Its export has no lens frame.
class SmoothSignalLensPlot : public LensPlotWidget
{
    Q_OBJECT
public:
    SmoothSignalLensPlot(StudyLabelCollection* labels, QWidget* parent = nullptr);

public slots:
    // Set the lens's edge pixels and its indices as given (no check; the
    // next rebuild places the lens by the indices).
    void GetPixelLocations(int& start, int& end);
    void GetDataLocations(int& start, int& end);
    SmoothTimePlot* GetLinePlot();

protected:
    void PaintPanel(QPainter& painter) override;
    void PaintLensExtras(QPainter& painter) override;
    bool ExportsLensFrame() const override { return false; }
    void RegionZoomed(int first, int last) override;

private:
    SmoothSignalLensPlot(StudyLabelCollection* labels, SmoothLinePlotLabel* plot, QWidget* parent);

    SmoothLinePlotLabel* m_LensPlot;
};

#endif // SMOOTHSIGNALLENSPLOT_H
