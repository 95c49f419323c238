#include "attributepixelplot.h"

#include "DataHandler/colormap.h"
#include "DataHandler/dataset.h"
#include "DataHandler/missingsamples.h"

#include <QPainter>
#include <cmath>

void AttributePixelPlot::SetRange(int from, int to)
{
    m_From = from;
    m_To = to;
}

void AttributePixelPlot::SetBinCount(int count)
{
    m_BinCount = qMax(1, count);
}

void AttributePixelPlot::SetSize(float height, float width)
{
    m_Height = height;
    m_Width = width;
}

void AttributePixelPlot::Paint(QPainter& painter)
{
    if (!m_DataSet || m_AttributeID < 0 || m_AttributeID >= m_DataSet->GetAttributeCount())
        return;
    painter.setPen(Qt::black);
    painter.drawText(QPoint(3, int(m_Height * 0.5f + 2.0f)), m_DataSet->GetAttributeName(m_AttributeID));
    // Rows outside the data are not read.
    const int from = qBound(0, m_From, m_DataSet->GetItemCount());
    const int to = qBound(0, m_To, m_DataSet->GetItemCount());
    const int n = to - from;
    if (n <= 0)
        return;
    const int binSize = n / m_BinCount;
    // The colour scale in double precision: bins of a narrow range of large
    // values (a barometer) keep their colours apart.
    const double minimum = m_DataSet->GetMinValue(m_AttributeID);
    const double maximum = m_DataSet->GetMaxValue(m_AttributeID);
    const double span = maximum - minimum == 0.0 ? 1.0 : maximum - minimum;
    const float cell = (m_Width - 55.0f) / float(m_BinCount);
    for (int b = 0; b < m_BinCount; ++b) {
        if (binSize == 0)
            break;
        const int first = from + b * binSize;
        // The mean of the values present; a bin of nothing but missing
        // samples has none (NaN), which the colour look-up gives the
        // colour of no value.
        const double mean = PresentStatistics::Of(m_DataSet, m_AttributeID, first, first + binSize).mean;
        float r = 0.0f;
        float g = 0.0f;
        float bl = 0.0f;
        ColorMap::GetRainbowColor(float((mean - minimum) / span), &r, &g, &bl);
        painter.fillRect(QRect(int(float(b) * cell + 40.0f), 0, int(cell), int(m_Height)),
                         QColor::fromRgbF(double(r), double(g), double(bl)));
    }
}
