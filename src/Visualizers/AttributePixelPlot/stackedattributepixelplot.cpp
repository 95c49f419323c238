/*
 * Owns one strip object per attribute and keeps them in stacking order. Settings are stored here
 * and passed to the strips present; a later strip receives them when added. Each strip paints from
 * its own top edge, and the painter moves down between strips.
 */
#include "stackedattributepixelplot.h"

#include "Visualizers/AttributePixelPlot/attributepixelplot.h"

#include <QPainter>

StackedAttributePixelPlot::~StackedAttributePixelPlot()
{
    qDeleteAll(m_Plots);
}

void StackedAttributePixelPlot::AddAttribute(int attributeID)
{
    auto* plot = new AttributePixelPlot(attributeID);
    plot->SetDataSet(m_DataSet);
    // A strip with more bins than rows would get zero rows per bin and paint no cells: 30 rows
    // with a count of 100 give 30 bins of one row.
    plot->SetBinCount(qMin(m_BinCount, m_To - m_From));
    plot->SetSize(m_Height, m_Width);
    plot->SetRange(m_From, m_To);
    m_Plots.append(plot);
    // Shares out the height again now that there is one more strip: at height 300, two strips of
    // 150 become three of 100.
    SetSize(m_Height, m_Width);
}

// The remaining strips keep their old heights until the next SetSize.
void StackedAttributePixelPlot::RemoveAttribute(int attributeID)
{
    for (int i = 0; i < m_Plots.size(); ++i) {
        if (m_Plots[i]->GetAttributeID() == attributeID) {
            delete m_Plots.takeAt(i);
            return;
        }
    }
}

void StackedAttributePixelPlot::Paint(QPainter& painter)
{
    if (m_Plots.isEmpty() || !m_DataSet)
        return;
    const float h = m_Height / float(m_Plots.size());
    for (AttributePixelPlot* plot : qAsConst(m_Plots)) {
        plot->Paint(painter);
        painter.translate(0.0, double(h));
    }
}

void StackedAttributePixelPlot::SetRange(int from, int to)
{
    m_From = from;
    m_To = to;
    for (AttributePixelPlot* plot : qAsConst(m_Plots))
        plot->SetRange(from, to);
}

void StackedAttributePixelPlot::SetDataSet(DataSet* data)
{
    m_DataSet = data;
    for (AttributePixelPlot* plot : qAsConst(m_Plots))
        plot->SetDataSet(data);
}

void StackedAttributePixelPlot::SetBinCount(int count)
{
    m_BinCount = count;
    for (AttributePixelPlot* plot : qAsConst(m_Plots))
        plot->SetBinCount(count);
}

void StackedAttributePixelPlot::SetSize(float height, float width)
{
    m_Height = height;
    m_Width = width;
    const float share = m_Plots.isEmpty() ? height : height / float(m_Plots.size());
    for (AttributePixelPlot* plot : qAsConst(m_Plots))
        plot->SetSize(share, width);
}
