/*
 * A line plot whose line is a CuttableAmplitudeLine, with a horizontal line at value 0 painted on
 * top for attributes that have a baseline.
 */
#include "cuttablelineplot.h"

#include "DataHandler/dataset.h"
#include "cuttableamplitudeline.h"
#include "timeaxis.h"
#include "verticalaxis.h"

#include <QPainter>
#include <cmath>

CuttableLinePlot::CuttableLinePlot(int attributeID, CutCollection* cuts)
    : LinePlot(attributeID)
{
    auto* line = new CuttableAmplitudeLine(attributeID);
    line->SetCutCollection(cuts);
    // Deletes the plain line the base constructor made and connects the new one to the panel's
    // axes.
    ReplaceAmplitudeLine(line);
}

void CuttableLinePlot::SetShowLabeledData(bool show)
{
    m_ShowLabeledData = show;
    // The cast holds only while m_Line is the line installed by the constructor.
    static_cast<CuttableAmplitudeLine*>(m_Line)->SetShowLabeledData(show);
}

void CuttableLinePlot::Paint(QPainter& painter, int from, int to, bool grid)
{
    LinePlot::Paint(painter, from, to, grid);
    PaintBaseline(painter);
}

void CuttableLinePlot::Paint(QPainter& painter, bool grid)
{
    LinePlot::Paint(painter, grid);
    PaintBaseline(painter);
}

void CuttableLinePlot::PaintBaseline(QPainter& painter)
{
    if (!m_DataSet || !m_DataSet->HasBaseline(m_AttributeID))
        return;
    const double y0 = m_VerticalAxis->GetStartPoint().y() - m_VerticalAxis->ValueToPixel(0.0);
    // A position that is not finite cannot be drawn.
    if (!std::isfinite(y0))
        return;
    painter.drawLine(QPointF(m_TimeAxis->GetStartPoint().x(), y0), QPointF(m_TimeAxis->GetEndPoint().x(), y0));
}
