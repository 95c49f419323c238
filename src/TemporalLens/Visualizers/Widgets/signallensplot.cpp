/*
 * Sets up a lens view around a single line panel, which the base class receives both as the plot
 * and through its lens axis. PaintPanel draws that same panel.
 */
#include "TemporalLens/Visualizers/Widgets/signallensplot.h"

#include "TemporalLens/Visualizers/nonlineartimeplotlabel.h"

namespace {

NonLinearTimePlotLabel* NewPanel(StudyLabelCollection* labels)
{
    return new NonLinearTimePlotLabel(labels, 0);
}

} // namespace

SignalLensPlot::SignalLensPlot(StudyLabelCollection* labels, QWidget* parent)
    : SignalLensPlot(labels, NewPanel(labels), parent)
{
}

// The panel comes in as an argument so that the base class, the lens callback and m_LensPlot all
// share one pointer.
SignalLensPlot::SignalLensPlot(StudyLabelCollection* labels, NonLinearTimePlotLabel* plot, QWidget* parent)
    : LensPlotWidget(
        labels, plot, plot->GetNonLinearAxis(),
        [plot](int first, int last, int width, bool centred) { plot->SetLens(first, last, width, centred); }, parent)
    , m_LensPlot(plot)
{
    setFocusPolicy(Qt::StrongFocus);
}

NonLinearTimePlot* SignalLensPlot::GetLinePlot()
{
    return m_LensPlot;
}

void SignalLensPlot::PaintPanel(QPainter& painter)
{
    m_LensPlot->Paint(painter);
}
