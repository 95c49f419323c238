#ifndef NONLINEARTIMEPLOTLABEL_H
#define NONLINEARTIMEPLOTLABEL_H

#include "nonlineartimeplot.h"

class StudyLabelCollection;

// A lens panel (NonLinearTimePlot) that also paints the study-label
// sections as bands through its lens mapping, so a section inside the lens
// is as wide as the magnified line above it. The collection is borrowed.
class NonLinearTimePlotLabel : public NonLinearTimePlot
{
public:
    NonLinearTimePlotLabel(StudyLabelCollection* labels, int attributeID);

    using LinePlot::Paint;
    // The range with its grid, then its bands.
    virtual void Paint(QPainter& painter, int from, int to);
    // The whole plot with its grid, then the bands over the shown range.
    virtual void Paint(QPainter& painter);
    void PaintLabels(QPainter& painter, int from, int to);

private:
    StudyLabelCollection* m_Labels;
};

#endif // NONLINEARTIMEPLOTLABEL_H
