/*
 * Sets up a lens view around a line panel with a smooth axis, whose transition zones flank the
 * lens. Lens changes travel through the callback given to the base class, and PaintPanel draws the
 * panel. PaintLensExtras then reads the zone edges back from the panel's axis to outline them.
 */
#include "TemporalLens/Visualizers/Widgets/smoothsignallensplot.h"

#include "Visualizers/TimeIntensityGraph/timeaxis.h"
#include "TemporalLens/Visualizers/smoothaxis.h"
#include "TemporalLens/Visualizers/smoothlineplotlabel.h"

#include <QLoggingCategory>
#include <QPainter>

// The category starts at info level, so the debug message in RegionZoomed stays silent until a
// logging rule enables it.
Q_LOGGING_CATEGORY(lcSmoothLens, "kelvora.lens.smooth", QtInfoMsg)

SmoothSignalLensPlot::SmoothSignalLensPlot(StudyLabelCollection* labels, QWidget* parent)
    : SmoothSignalLensPlot(labels, new SmoothLinePlotLabel(labels, 0), parent)
{
}

SmoothSignalLensPlot::SmoothSignalLensPlot(StudyLabelCollection* labels, SmoothLinePlotLabel* plot, QWidget* parent)
    : LensPlotWidget(
        labels, plot, plot->GetSmoothAxis(),
        [plot](int first, int last, int width, bool centred) { plot->SetLens(first, last, width, centred); }, parent)
    , m_LensPlot(plot)
{
    setFocusPolicy(Qt::ClickFocus);
}

// Despite the Get in the name, the two values are handed to the model.
void SmoothSignalLensPlot::GetPixelLocations(int& start, int& end)
{
    Model().SetLensPixels(start, end);
}

void SmoothSignalLensPlot::GetDataLocations(int& start, int& end)
{
    Model().SetZoomIndices(start, end);
}

SmoothTimePlot* SmoothSignalLensPlot::GetLinePlot()
{
    return m_LensPlot;
}

void SmoothSignalLensPlot::PaintPanel(QPainter& painter)
{
    m_LensPlot->Paint(painter);
}

// Outlines the two zones but not the lens: with a = 100, p = 150, q = 250 and b = 300, both boxes
// are 50 wide, at 100 and at 250.
void SmoothSignalLensPlot::PaintLensExtras(QPainter& painter)
{
    const SmoothAxis* axis = m_LensPlot->GetSmoothAxis();
    if (!axis)
        return;
    const int a = axis->GetLeftZoneStartPixel();
    const int b = axis->GetRightZoneEndPixel();
    const double p = double(axis->GetLensStartPixel());
    const double q = double(axis->GetLensEndPixel());
    painter.setPen(QPen(Qt::black));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(a, SpanTop(), TimeAxis::SafeTruncate(p - a), SpanHeight());
    painter.drawRect(TimeAxis::SafeTruncate(q), SpanTop(), TimeAxis::SafeTruncate(b - q), SpanHeight());
}

void SmoothSignalLensPlot::RegionZoomed(int first, int last)
{
    qCDebug(lcSmoothLens) << "m_ZoomStartIndex " << first << " m_ZoomEndIndex " << last;
}
