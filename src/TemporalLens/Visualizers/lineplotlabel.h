#ifndef LINEPLOTLABEL_H
#define LINEPLOTLABEL_H

#include "Visualizers/TimeIntensityGraph/lineplot.h"

class StudyLabelCollection;
class TimeAxis;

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
    // The bands of every section of labels that meets [from, to], mapped
    // through axis (index from at its start), cut at the axis ends and as
    // high as height; at opacity 0.2. Every panel that paints study labels
    // paints them through this.
    static void PaintBands(QPainter& painter, StudyLabelCollection* labels, TimeAxis* axis, float height, int from,
                           int to);
    // The bands over the rows plot shows (its range when both ends are 0 or
    // more, else all rows); nothing while it has no data.
    static void PaintShownBands(QPainter& painter, StudyLabelCollection* labels, LinePlot& plot);

    StudyLabelCollection* GetLabels() const { return m_Labels; }

private:
    StudyLabelCollection* m_Labels;
};

#endif // LINEPLOTLABEL_H
