/*
 * Paints the study-label bands over a smooth lens plot: the base draws first, then LinePlotLabel's
 * static painters add the bands, by time axis and height for a range, by the plot itself for the
 * whole.
 */
#include "smoothlineplotlabel.h"

#include "lineplotlabel.h"

SmoothLinePlotLabel::SmoothLinePlotLabel(StudyLabelCollection* labels, int attributeID)
    : SmoothTimePlot(attributeID)
    , m_Labels(labels)
{
}

void SmoothLinePlotLabel::Paint(QPainter& painter, int from, int to)
{
    SmoothTimePlot::Paint(painter, from, to);
    PaintLabels(painter, from, to);
}

void SmoothLinePlotLabel::Paint(QPainter& painter)
{
    SmoothTimePlot::Paint(painter);
    LinePlotLabel::PaintShownBands(painter, m_Labels, *this);
}

void SmoothLinePlotLabel::PaintLabels(QPainter& painter, int from, int to)
{
    LinePlotLabel::PaintBands(painter, m_Labels, GetTimeAxis(), GetHeight(), from, to);
}
