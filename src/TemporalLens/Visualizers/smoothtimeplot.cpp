/*
 * Draws a line plot through the SmoothAxis that the constructor installs, and shades the lens's
 * transition zones once the plot is painted. SetLens and the shading look the axis up anew through
 * GetSmoothAxis, so both do nothing when an axis of another type has taken its place.
 */
#include "smoothtimeplot.h"

#include "Visualizers/TimeIntensityGraph/verticalaxis.h"
#include "smoothaxis.h"

#include <QPainter>

SmoothTimePlot::SmoothTimePlot(int attributeID)
    : LinePlot(attributeID)
{
    SetTimeAxis(new SmoothAxis());
}

void SmoothTimePlot::Paint(QPainter& painter, int from, int to)
{
    LinePlot::Paint(painter, from, to, true);
}

void SmoothTimePlot::Paint(QPainter& painter)
{
    LinePlot::Paint(painter, true);
    const SmoothAxis* axis = GetSmoothAxis();
    // Zones only under a lens that is drawn: a cleared lens keeps its zone
    // numbers, and a plot without data shows nothing.
    if (!axis || (!m_DataSet && !m_RawData) || axis->GetLensStartPixel() < 0.0f || axis->GetLensEndPixel() < 0.0f)
        return;
    if (axis->GetLeftZoneStartIndex() < 0 || axis->GetRightZoneEndIndex() < 0)
        return;
    const double top = m_VerticalAxis->GetEndPoint().y();
    const int y = TimeAxis::SafeTruncate(top);
    const int height = TimeAxis::SafeTruncate(m_VerticalAxis->GetStartPoint().y() - top);
    const int a = axis->GetLeftZoneStartPixel();
    const int b = axis->GetRightZoneEndPixel();
    // The left zone spans a to p and the right one q to b: with 50, 100, 200 and 250, each
    // rectangle is 50 pixels wide.
    const float p = axis->GetLensStartPixel();
    const float q = axis->GetLensEndPixel();
    painter.setOpacity(0.4);
    painter.fillRect(QRect(a, y, TimeAxis::SafeTruncate(double(p - float(a))), height), Qt::lightGray);
    painter.fillRect(QRect(TimeAxis::SafeTruncate(double(q)), y, TimeAxis::SafeTruncate(double(float(b) - q)), height),
                     Qt::lightGray);
    // Opacity is painter state; left at 0.4, it would fade whatever is painted next.
    painter.setOpacity(1.0);
}

void SmoothTimePlot::SetLens(int first, int last, int width, bool centred)
{
    if (SmoothAxis* axis = GetSmoothAxis())
        axis->SetLens(first, last, width, centred);
}

SmoothAxis* SmoothTimePlot::GetSmoothAxis() const
{
    return dynamic_cast<SmoothAxis*>(GetTimeAxis());
}
