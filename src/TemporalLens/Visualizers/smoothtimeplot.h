#ifndef SMOOTHTIMEPLOT_H
#define SMOOTHTIMEPLOT_H

#include "Visualizers/TimeIntensityGraph/lineplot.h"

class SmoothAxis;

// A plot panel drawn through a lens axis with transition zones
// (SmoothAxis), installed at construction; its whole-plot paint shades the
// zones.
class SmoothTimePlot : public LinePlot
{
public:
    explicit SmoothTimePlot(int attributeID);

    using LinePlot::Paint;
    // The range with its grid.
    virtual void Paint(QPainter& painter, int from, int to);
    // The whole plot with its grid, then the zones in light gray.
    virtual void Paint(QPainter& painter);

    void SetLens(int first, int last, int width, bool centred);
    // The panel's lens axis; null once another axis has been installed
    // (SetAxisType, SetTimeAxis), which deletes it.
    SmoothAxis* GetSmoothAxis() const;
};

#endif // SMOOTHTIMEPLOT_H
