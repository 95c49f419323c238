/*
 * Keeps the plot's parameters and redraws the cell's decoration through Render when they change.
 * Until SetPlot supplies a data set, SetHeightWidth just stores the size for the first rendering.
 */
#include "Visualizers/TimeIntensityGraph/Widgets/lineplottablewidgetitem.h"

#include "Visualizers/TimeIntensityGraph/sparkline.h"

LinePlotTableWidgetItem::LinePlotTableWidgetItem(CutSegment* segment)
    : QObject(nullptr)
    , QTableWidgetItem()
    , m_Segment(segment)
{
}

void LinePlotTableWidgetItem::SetPlot(DataSet* data, int attributeID, int from, int to, QColor colour)
{
    m_DataSet = data;
    m_AttributeID = attributeID;
    m_From = from;
    m_To = to;
    m_Colour = colour;
    Render();
}

void LinePlotTableWidgetItem::SetAttributeID(int attributeID)
{
    // An attribute set before there is a data set is dropped, not remembered; SetPlot has to come
    // first.
    if (m_DataSet)
        SetPlot(m_DataSet, attributeID, m_From, m_To, m_Colour);
}

void LinePlotTableWidgetItem::SetHeightWidth(int height, int width)
{
    m_Height = height;
    m_Width = width;
    if (m_DataSet)
        Render();
}

void LinePlotTableWidgetItem::Render()
{
    setData(Qt::DecorationRole,
            Sparkline::Render(m_DataSet, m_AttributeID, m_From, m_To, m_Colour, m_Width, m_Height));
}
