/*
 * Keeps the two ends of a mouse drag, with -1 standing for an unset end, and paints the band
 * between them. SetEnd is ignored until SetActive(true), and Clear ends the drag as well.
 */
#include "plotselection.h"

#include "Visualizers/TimeIntensityGraph/timeaxis.h"

#include <QPainter>

PlotSelection::PlotSelection() = default;

void PlotSelection::Clear()
{
    m_Active = false;
    m_Start = -1.0;
    m_End = -1.0;
}

void PlotSelection::SetEnd(double x)
{
    if (m_Active)
        m_End = x;
}

bool PlotSelection::IsValid() const
{
    // Order is not tested: start 80 and end 50 count as valid, though Paint draws nothing for
    // them.
    return m_Start != -1.0 && m_End != -1.0;
}

void PlotSelection::Paint(QPainter& painter, int height)
{
    if (m_End == -1.0 || m_Start > m_End)
        return;
    const QRect band(TimeAxis::SafeTruncate(m_Start), 0, TimeAxis::SafeTruncate(m_End - m_Start), height);
    painter.fillRect(band, Qt::yellow);
    painter.setPen(QPen(Qt::black));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(band);
}
