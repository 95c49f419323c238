/*
 * Paints the attribute's line in one of two layouts: every row at its own index, or labelled
 * segments squeezed into coloured blocks with the rest moved up to them. Both hand their rows to
 * the base class for the geometry. Each paint method first sets the item count of the time axis to
 * suit its layout, because the x positions follow from it and the other method may have left a
 * different count there.
 */
#include "cuttableamplitudeline.h"

#include "CutHandler/cutcollection.h"
#include "DataHandler/dataset.h"
#include "timeaxis.h"
#include "verticalaxis.h"

#include <QPainter>
#include <algorithm>

CuttableAmplitudeLine::CuttableAmplitudeLine(int attributeID)
    : AmplitudeLine(attributeID)
{
}

int CuttableAmplitudeLine::CollapsedLength(int length)
{
    // 500 gives 50 and 205 gives 20; a length of 5 also gives 20, so a very short segment grows.
    return int(std::max(float(length) / 10.0f, 20.0f));
}

void CuttableAmplitudeLine::PaintDataSet(QPainter& painter)
{
    if (!m_DataSet || !m_TimeAxis || !m_VerticalAxis)
        return;
    if (m_Color.isValid())
        m_Color.setAlphaF(m_Alpha);
    QPen pen(Qt::black);
    pen.setWidthF(0.5);
    const int count = m_DataSet->GetItemCount();
    m_TimeAxis->SetNumberOfItems(count);
    int from = 0;
    int to = 0;
    GetRange(from, to);
    // Rows from .. min(to, count - 2) inclusive: the range of a tile reaches
    // one row into the next tile so the line has no gap; the last row of the
    // data set is not drawn.
    int end = std::min(to + 1, count - 1);
    // A column can be shorter than the data set, so its length caps the end too. With 1000 full
    // rows, a tile with to = 250 ends at 251 and draws row 250, where the next tile starts.
    end = std::min(end, m_DataSet->GetColumnLength(m_AttributeID));
    const double* values = m_DataSet->GetColumnData(m_AttributeID);
    if (!values || end - from < 1)
        return;
    double xLo = 0.0;
    double xHi = 0.0;
    PaintableColumns(painter, xLo, xHi);
    // Index base 0 keeps each row at its own number on the axis, whatever from is.
    const LineGeometry geometry = ComputeGeometry(values, from, end, 0, xLo, xHi, ColumnSummary(end - from));
    DrawGeometry(painter, geometry, pen);
}

void CuttableAmplitudeLine::PaintCollapsed(QPainter& painter)
{
    if (!m_DataSet || !m_TimeAxis || !m_VerticalAxis || !m_CutCollection)
        return;
    const int count = m_DataSet->GetItemCount();
    const int segments = m_CutCollection->GetSegmentCount();
    long long total = 0;
    for (int i = 0; i < segments; ++i) {
        const CutSegment* segment = m_CutCollection->GetSegment(i);
        total += segment->GetState() == CutSegment::LABELED ? CollapsedLength(segment->GetLength())
                                                             : segment->GetLength();
    }
    m_TimeAxis->SetNumberOfItems(int(std::min<long long>(total, INT_MAX)));
    const double* values = m_DataSet->GetColumnData(m_AttributeID);
    const int length = std::min(count, m_DataSet->GetColumnLength(m_AttributeID));
    if (!values)
        return;
    QPen pen(Qt::black);
    pen.setWidthF(0.5);
    double xLo = 0.0;
    double xHi = 0.0;
    PaintableColumns(painter, xLo, xHi);
    const double startX = m_TimeAxis->GetStartPoint().x();
    const double bottom = m_VerticalAxis->GetStartPoint().y();
    // Sum of what the labelled segments so far gained or lost. A labelled segment of 300 rows
    // takes 30, so the offset falls by 270 and row 400 is drawn at index 130; ComputeGeometry
    // subtracts its index base, hence -offset.
    int offset = 0;
    for (int i = 0; i < segments; ++i) {
        const CutSegment* segment = m_CutCollection->GetSegment(i);
        const int start = std::max(0, segment->GetStart());
        if (segment->GetState() != CutSegment::LABELED) {
            // The end is exclusive, so the + 1 takes in row GetEnd() itself where the column has
            // it.
            const int last = std::min(segment->GetEnd() + 1, length);
            if (last - start >= 2) {
                const LineGeometry geometry =
                    ComputeGeometry(values, start, last, -offset, xLo, xHi, ColumnSummary(last - start));
                DrawGeometry(painter, geometry, pen);
            }
            continue;
        }
        const int c = CollapsedLength(segment->GetLength());
        const int x = TimeAxis::SafeTruncate(startX + double(m_TimeAxis->IndexToPixel(segment->GetStart() + offset)));
        const int w = TimeAxis::SafeTruncate(double(m_TimeAxis->IndexToPixel(c + 1)));
        painter.fillRect(QRect(x, 0, w, TimeAxis::SafeTruncate(bottom)), segment->GetColor());
        // Changed only after the block is placed, since the block's own start still follows the
        // earlier offset.
        offset += c - segment->GetLength();
    }
}
