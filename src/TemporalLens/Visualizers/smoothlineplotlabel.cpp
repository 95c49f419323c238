#include "smoothlineplotlabel.h"

#include "DataHandler/dataset.h"
#include "lineplotlabel.h"

SmoothLinePlotLabel::SmoothLinePlotLabel(StudyLabelCollection* labels, int attributeID)
    : SmoothTimePlot(attributeID)
    , m_Labels(labels)
{
}

void SmoothLinePlotLabel::Paint(QPainter& painter, int from, int to)
{
    SmoothTimePlot::Paint(painter, from, to);
    PaintLabels(painter, from, to);
}

void SmoothLinePlotLabel::Paint(QPainter& painter)
{
    SmoothTimePlot::Paint(painter);
    if (!m_DataSet && !m_RawData)
        return;
    if (m_From >= 0 && m_To >= 0)
        PaintLabels(painter, m_From, m_To);
    else
        PaintLabels(painter, 0, m_DataSet ? m_DataSet->GetItemCount() : 0);
}

void SmoothLinePlotLabel::PaintLabels(QPainter& painter, int from, int to)
{
    LinePlotLabel::PaintBands(painter, m_Labels, GetTimeAxis(), GetHeight(), from, to);
}
