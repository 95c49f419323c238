/*
 * Gives a line plot a lens axis at construction and passes lens settings on to it; once another
 * axis is installed, the settings are dropped.
 */
#include "nonlineartimeplot.h"

#include "nonlinearaxis.h"

NonLinearTimePlot::NonLinearTimePlot(int attributeID)
    : LinePlot(attributeID)
{
    SetTimeAxis(new NonLinearAxis());
}

void NonLinearTimePlot::SetLens(int first, int last, int width, bool centred)
{
    if (NonLinearAxis* axis = GetNonLinearAxis())
        axis->SetLens(first, last, width, centred);
}

NonLinearAxis* NonLinearTimePlot::GetNonLinearAxis() const
{
    return dynamic_cast<NonLinearAxis*>(GetTimeAxis());
}
