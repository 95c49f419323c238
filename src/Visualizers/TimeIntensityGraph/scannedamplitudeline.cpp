/*
 * Draws a line straight from its column values, once a data set and both axes are set.
 */
#include "scannedamplitudeline.h"

#include "DataHandler/dataset.h"

#include <QPainter>
#include <algorithm>

void ScannedAmplitudeLine::PaintDataSet(QPainter& painter)
{
    if (!m_DataSet || !m_TimeAxis || !m_VerticalAxis)
        return;
    if (m_Color.isValid())
        m_Color.setAlphaF(m_Alpha);
    int from = 0;
    int to = 0;
    GetRange(from, to);
    const double* values = m_DataSet->GetColumnData(m_AttributeID);
    // The range may run past the column: rows 0 to 500 of a 300-row column become 0 to 300.
    to = std::min(to, m_DataSet->GetColumnLength(m_AttributeID));
    if (!values || to - from < 1)
        return;
    QPen pen(m_Color);
    pen.setWidthF(double(m_PenWidth));
    double xLo = 0.0;
    double xHi = 0.0;
    PaintableColumns(painter, xLo, xHi);
    DrawGeometry(painter, ComputeGeometry(values, from, to, from, xLo, xHi, nullptr), pen);
}
