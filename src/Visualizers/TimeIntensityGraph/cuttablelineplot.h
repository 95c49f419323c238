#ifndef CUTTABLELINEPLOT_H
#define CUTTABLELINEPLOT_H

#include "lineplot.h"

class CutCollection;

// Panel of the labelling strip: its line always spans all rows, and a
// horizontal line marks value 0 for attributes with the "Baseline" flag.
class CuttableLinePlot : public LinePlot
{
public:
    CuttableLinePlot(int attributeID, CutCollection* cuts);

    void Paint(QPainter& painter, int from, int to, bool grid) override;
    void Paint(QPainter& painter, bool grid) override;

    void SetShowLabeledData(bool show);
    bool GetShowLabeledData() const { return m_ShowLabeledData; }
    void PaintBaseline(QPainter& painter);

private:
    bool m_ShowLabeledData = false;
};

#endif // CUTTABLELINEPLOT_H
