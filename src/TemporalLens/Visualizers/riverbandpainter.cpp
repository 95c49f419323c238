/*
 * Draws one river band from three borrowed series, using a value axis that the range and size
 * setters keep up to date. The series share one count and one column width, so the last series
 * setter called decides both, and every array must hold at least that many values.
 */
#include "riverbandpainter.h"

#include "Visualizers/TimeIntensityGraph/verticalaxis.h"
#include "binnedplotpainter.h"

#include <QPainter>

RiverBandPainter::RiverBandPainter()
    : m_ValueAxis(std::make_unique<VerticalAxis>(-1))
{
}

// Defined here because the unique_ptr needs the complete VerticalAxis to delete it, and the header
// only declares that class.
RiverBandPainter::~RiverBandPainter() = default;

void RiverBandPainter::SetMaximumValues(const double* values, int count, double binWidth)
{
    m_Maxima = values;
    m_Count = count;
    m_BinWidth = binWidth;
}

void RiverBandPainter::SetMinimumValues(const double* values, int count, double binWidth)
{
    m_Minima = values;
    m_Count = count;
    m_BinWidth = binWidth;
}

void RiverBandPainter::SetAverageValues(const double* values, int count, double binWidth)
{
    m_Averages = values;
    m_Count = count;
    m_BinWidth = binWidth;
}

void RiverBandPainter::SetRange(double minimum, double maximum)
{
    m_Minimum = minimum;
    m_Maximum = maximum;
    m_ValueAxis->SetMinimum(minimum);
    m_ValueAxis->SetMaximum(maximum);
}

void RiverBandPainter::SetSize(int width, int height)
{
    m_Width = width;
    m_Height = height;
    // The axis takes the x offset as it stands now, so SetXOffset comes before SetSize.
    m_ValueAxis->SetEndPoint(QPointF(m_XOffset, 9));
    m_ValueAxis->SetStartPoint(QPointF(m_XOffset, height - 9));
}

void RiverBandPainter::Paint(QPainter& painter) const
{
    if (!m_Maxima || !m_Minima || !m_Averages || m_Count < 1)
        return;
    // Column widths are whole pixels (the bin size, or four of them in the
    // lens), so the shared outline of the river views places them exactly.
    const int columnWidth = int(m_BinWidth);
    BinnedPlotPainter::DrawRiver(painter, m_Maxima, m_Minima, m_Averages, m_Count, m_XOffset, columnWidth,
                                 *m_ValueAxis);
}
