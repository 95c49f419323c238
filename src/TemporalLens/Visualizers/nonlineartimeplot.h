#ifndef NONLINEARTIMEPLOT_H
#define NONLINEARTIMEPLOT_H

#include "Visualizers/TimeIntensityGraph/lineplot.h"

class NonLinearAxis;

// A plot panel drawn through a lens axis (NonLinearAxis), installed at
// construction.
class NonLinearTimePlot : public LinePlot
{
public:
    explicit NonLinearTimePlot(int attributeID);

    void SetLens(int first, int last, int width, bool centred);
    // The panel's lens axis; null once another axis has been installed
    // (SetAxisType, SetTimeAxis), which deletes it.
    NonLinearAxis* GetNonLinearAxis() const;
};

#endif // NONLINEARTIMEPLOT_H
