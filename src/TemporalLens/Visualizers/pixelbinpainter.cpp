/*
 * Fills one row of coloured columns from borrowed values, using the layout stored beforehand.
 */
#include "pixelbinpainter.h"

#include "binnedplotpainter.h"

#include <QPainter>

void PixelBinPainter::SetValues(const double* values, int count, double binWidth)
{
    m_Values = values;
    m_Count = count;
    m_BinWidth = binWidth;
}

void PixelBinPainter::SetSize(int width, int height)
{
    m_Width = width;
    m_Height = height;
}

void PixelBinPainter::Paint(QPainter& painter) const
{
    if (!m_Values)
        return;
    const int columnWidth = int(m_BinWidth);
    for (int i = 0; i < m_Count; ++i) {
        // Multiplying before truncating keeps rounding from adding up: with bin width 2.5 and
        // offset 0 the columns start at 0, 2, 5 and 7.
        const int x = int(double(i) * m_BinWidth + double(m_XOffset));
        painter.fillRect(QRect(x, 0, columnWidth, m_Height), BinnedPlotPainter::BinColor(m_Values[i]));
    }
}
