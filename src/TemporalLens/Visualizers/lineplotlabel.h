#ifndef LINEPLOTLABEL_H
#define LINEPLOTLABEL_H

#include "Visualizers/TimeIntensityGraph/lineplot.h"

class StudyLabelCollection;

// A plot panel that paints every study-label section over its line as a
// translucent band in the label's colour, mapped through the panel's own
// (possibly lens) time axis.
class LinePlotLabel : public LinePlot
{
public:
    LinePlotLabel(StudyLabelCollection* labels, int attribute);

    using LinePlot::Paint;
    void Paint(QPainter& painter, bool grid) override;
    virtual void Paint(QPainter& painter, int from, int to);
    void PaintLabels(QPainter& painter, int from, int to);

    StudyLabelCollection* GetLabels() const { return m_Labels; }

private:
    StudyLabelCollection* m_Labels;
};

#endif // LINEPLOTLABEL_H
