#ifndef SMOOTHLINEPLOTLABEL_H
#define SMOOTHLINEPLOTLABEL_H

#include "smoothtimeplot.h"

class StudyLabelCollection;

// A smooth lens panel (SmoothTimePlot) that paints the study-label sections
// as bands through its mapping, over the light gray zones. The collection is
// borrowed.
class SmoothLinePlotLabel : public SmoothTimePlot
{
public:
    SmoothLinePlotLabel(StudyLabelCollection* labels, int attributeID);

    using LinePlot::Paint;
    // The range with its grid, then its bands.
    void Paint(QPainter& painter, int from, int to) override;
    // The whole plot with its grid and zones, then the bands over the shown
    // range.
    void Paint(QPainter& painter) override;
    void PaintLabels(QPainter& painter, int from, int to);

private:
    StudyLabelCollection* m_Labels;
};

#endif // SMOOTHLINEPLOTLABEL_H
