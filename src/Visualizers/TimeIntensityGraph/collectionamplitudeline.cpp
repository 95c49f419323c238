/*
 * Draws one attribute's values over the segments of a cut collection laid end to end, on a time
 * axis and a value axis that it normally builds itself. The setters for data, cuts and state run
 * SetWidth and SetHeight to rebuild these axes, and Paint then only reads them. A change made
 * inside the collection therefore leaves the time axis with its old item count until SetWidth runs
 * again. SetWidth and Paint have to give a segment the same display length, or the drawn rows no
 * longer fit the axis.
 */
#include "collectionamplitudeline.h"

#include "CutHandler/cutcollection.h"
#include "DataHandler/dataset.h"
#include "timeaxis.h"
#include "verticalaxis.h"

#include <QDebug>
#include <QLineF>
#include <QPainter>
#include <QVector>
#include <algorithm>
#include <cmath>
#include <limits>

CollectionAmplitudeLine::CollectionAmplitudeLine(int attribute)
    : m_Attribute(attribute)
{
}

CollectionAmplitudeLine::~CollectionAmplitudeLine()
{
    // The axes are owned here; the data set and the cut collection are not deleted.
    delete m_TimeAxis;
    delete m_VerticalAxis;
}

void CollectionAmplitudeLine::SetDataSet(DataSet* data)
{
    qDebug() << "void CollectionAmplitudeLine::SetDataSet(DataSet *data)";
    m_DataSet = data;
    SetWidth(m_Width);
    SetHeight(m_Height);
}

void CollectionAmplitudeLine::SetCutCollection(CutCollection* cuts)
{
    qDebug() << "void CollectionAmplitudeLine::SetCutCollection(CutCollection *data)";
    m_CutCollection = cuts;
    SetWidth(m_Width);
    SetHeight(m_Height);
}

void CollectionAmplitudeLine::SetSegmentState(int state)
{
    m_SegmentState = state;
    SetWidth(m_Width);
    SetHeight(m_Height);
}

void CollectionAmplitudeLine::SetWidth(int width)
{
    m_Width = width;
    auto* axis = new TimeAxis();
    axis->SetStartPoint(QPointF(0, 0));
    axis->SetEndPoint(QPointF(width, 0));
    // Display samples of the whole layout: two matching segments of 100 rows around another of 300
    // give 100 + 20 + 100 = 220. The sum is kept in 64 bits and capped below, as the axis is
    // handed an int.
    long long items = 0;
    if (m_CutCollection) {
        const int count = m_CutCollection->GetSegmentCount();
        for (int i = 0; i < count; ++i) {
            const CutSegment* segment = m_CutCollection->GetSegment(i);
            items += int(segment->GetState()) == m_SegmentState ? std::max(0, segment->GetLength()) : kGapItems;
        }
    }
    axis->SetNumberOfItems(int(std::min<long long>(items, std::numeric_limits<int>::max())));
    SetTimeAxis(axis);
}

void CollectionAmplitudeLine::SetHeight(int height)
{
    m_Height = height;
    // Without a data set there is no label or range to read, so whatever value axis is held stays
    // as it is.
    if (!m_DataSet)
        return;
    auto* axis = new VerticalAxis(m_Attribute);
    axis->SetLabel(m_DataSet->GetAttributeName(m_Attribute));
    axis->SetMaximum(m_DataSet->GetAxisMax(m_Attribute));
    axis->SetMinimum(m_DataSet->GetAxisMin(m_Attribute));
    axis->SetEndPoint(QPointF(0, height));
    axis->SetStartPoint(QPointF(0, 0));
    SetVerticalAxis(axis);
}

void CollectionAmplitudeLine::SetTimeAxis(TimeAxis* axis)
{
    // Passing the axis already held must do nothing: going on would delete it and keep the
    // dangling pointer.
    if (axis == m_TimeAxis)
        return;
    delete m_TimeAxis;
    m_TimeAxis = axis;
}

void CollectionAmplitudeLine::SetVerticalAxis(VerticalAxis* axis)
{
    if (axis == m_VerticalAxis)
        return;
    delete m_VerticalAxis;
    m_VerticalAxis = axis;
}

void CollectionAmplitudeLine::Paint(QPainter& painter)
{
    if (!m_TimeAxis || !m_VerticalAxis || !m_CutCollection || !m_DataSet) {
        qDebug() << "Returning - Not painting" << !m_TimeAxis << !m_VerticalAxis << !m_CutCollection << !m_DataSet;
        return;
    }
    const int count = m_CutCollection->GetSegmentCount();
    const double* values = m_DataSet->GetColumnData(m_Attribute);
    // Rows past the data (or an attribute without values) are never read.
    const int rows = values ? std::min(m_DataSet->GetItemCount(), m_DataSet->GetColumnLength(m_Attribute)) : 0;
    if (count == 0 || rows == 0)
        return;
    const double startX = m_TimeAxis->GetStartPoint().x();
    const double startY = m_VerticalAxis->GetStartPoint().y();
    // Pixels relative to the axis start, cut to a million either way. std::min returns its first
    // argument when the comparison fails, so a y that is NaN comes out as 1.0e6.
    auto yOf = [&](double value) {
        const double y = m_VerticalAxis->ValueToPixel(value) - startY;
        return std::max(-1.0e6, std::min(1.0e6, y));
    };

    painter.setPen(QPen(Qt::black));
    QVector<QLineF> lines;
    // Added to a row number, this gives the row's index on the time axis. After 100 rows at full
    // length and a squeezed segment of 300 it is 20 - 300 = -280, so row 400 stands at index 120.
    long long offset = 0;
    for (int i = 0; i < count; ++i) {
        const CutSegment* segment = m_CutCollection->GetSegment(i);
        if (int(segment->GetState()) != m_SegmentState) {
            offset += kGapItems - segment->GetLength();
            continue;
        }
        const int first = std::max(0, segment->GetStart());
        // A piece joins row r to row r + 1: both must lie inside the data.
        const int last = std::min(segment->GetEnd(), rows);
        auto xOf = [&](int r) {
            return startX + double(m_TimeAxis->IndexToPixel(int(std::max<long long>(
                                std::numeric_limits<int>::min(),
                                std::min<long long>(std::numeric_limits<int>::max(), r + offset)))));
        };
        if (last - first < 2)
            continue;
        const double x0 = xOf(first);
        const double x1 = xOf(last - 1);
        const double width = std::max(1.0, x1 - x0);
        // Up to two rows per pixel are drawn exactly: over 300 pixels, 600 rows become single
        // lines and 601 become bars.
        if (double(last - first) <= 2.0 * width) {
            for (int r = first; r + 1 < last; ++r)
                lines.append(QLineF(xOf(r), yOf(values[r]), xOf(r + 1), yOf(values[r + 1])));
        } else {
            // More rows than pixel columns: one bar over each column's
            // extremes, joined to the next column, looks the same and costs
            // the columns rather than the rows.
            int r = first;
            double previousY = yOf(values[r]);
            double previousX = x0;
            while (r < last) {
                const long long column = static_cast<long long>(std::floor(xOf(r)));
                double lo = values[r];
                double hi = values[r];
                // Starting at r + 1 makes each pass take at least one row, so the outer loop ends;
                // k stops at the first row of the next column.
                int k = r + 1;
                while (k < last && static_cast<long long>(std::floor(xOf(k))) == column) {
                    lo = std::min(lo, values[k]);
                    hi = std::max(hi, values[k]);
                    ++k;
                }
                const double x = double(column) + 0.5;
                // Joins the last row of the column before to the first row of this one, which is
                // why previousY is taken from row k - 1 and not from an extreme.
                lines.append(QLineF(previousX, previousY, x, yOf(values[r])));
                lines.append(QLineF(x, yOf(lo), x, yOf(hi)));
                previousX = x;
                previousY = yOf(values[k - 1]);
                r = k;
            }
        }
        // Tested between segments, so a batch can exceed the limit by what one segment adds.
        if (lines.size() > 65536) {
            painter.drawLines(lines);
            lines.clear();
        }
    }
    if (!lines.isEmpty())
        painter.drawLines(lines);
}
