/*
 * Draws the line plot first and the label bands after it, so the bands lie over the picture; the
 * ranged version places them through the plot's own time axis.
 */
#include "nonlineartimeplotlabel.h"

#include "lineplotlabel.h"

NonLinearTimePlotLabel::NonLinearTimePlotLabel(StudyLabelCollection* labels, int attributeID)
    : NonLinearTimePlot(attributeID)
    , m_Labels(labels)
{
}

void NonLinearTimePlotLabel::Paint(QPainter& painter, int from, int to)
{
    LinePlot::Paint(painter, from, to, true);
    PaintLabels(painter, from, to);
}

void NonLinearTimePlotLabel::Paint(QPainter& painter)
{
    LinePlot::Paint(painter, true);
    LinePlotLabel::PaintShownBands(painter, m_Labels, *this);
}

void NonLinearTimePlotLabel::PaintLabels(QPainter& painter, int from, int to)
{
    LinePlotLabel::PaintBands(painter, m_Labels, GetTimeAxis(), GetHeight(), from, to);
}
