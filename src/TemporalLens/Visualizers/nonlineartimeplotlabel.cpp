#include "nonlineartimeplotlabel.h"

#include "DataHandler/dataset.h"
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
    if (!m_DataSet && !m_RawData)
        return;
    if (m_From >= 0 && m_To >= 0)
        PaintLabels(painter, m_From, m_To);
    else
        PaintLabels(painter, 0, m_DataSet ? m_DataSet->GetItemCount() : 0);
}

void NonLinearTimePlotLabel::PaintLabels(QPainter& painter, int from, int to)
{
    LinePlotLabel::PaintBands(painter, m_Labels, GetTimeAxis(), GetHeight(), from, to);
}
