/*
 * Draws one line of an overlay plot from whichever source it holds. For data sets and raw arrays,
 * a range much longer than the axis is wide goes through the shared per-column geometry, and a
 * shorter one is drawn from sample to sample. GetColor settles the pen: a valid colour serves the
 * whole line, while an invalid one makes data set lines look up a colour for each piece. Index 0
 * of the time axis stands for the first row of the range, so rows are shifted by the range start
 * before they become pixels.
 */
#include "oldamplitudeline.h"

#include "DataHandler/colormap.h"
#include "DataHandler/dataset.h"
#include "Visualizers/TimeIntensityGraph/amplitudeline.h"
#include "Visualizers/TimeIntensityGraph/timeaxis.h"
#include "Visualizers/TimeIntensityGraph/verticalaxis.h"

#include <QDebug>
#include <QPainter>
#include <algorithm>
#include <cmath>

// Long ranges (more rows than the axis has pixel columns) are drawn as one
// bar per pixel column over the extremes of its rows, with the plots' shared
// geometry; short ones segment by segment.
class OldAmplitudeLine::Geometry : public AmplitudeLine
{
public:
    // Attribute 0 is only a start value; Compute sets the real one before each use.
    Geometry()
        : AmplitudeLine(0)
    {
    }

    // Copies the line's settings into the inherited AmplitudeLine state that the shared code works
    // on, then limits the result to the columns the painter can paint. Callers pass as base the
    // row that sits at axis index 0: the range start for a data set, 0 for a raw array. Without a
    // data set no column summary is asked for, and the values alone are used.
    LineGeometry Compute(QPainter& painter, DataSet* data, int attribute, TimeAxis* axis, VerticalAxis* vertical,
                         const double* values, int first, int last, int base)
    {
        SetDataSet(data);
        SetAttributeID(attribute);
        SetTimeAxis(axis);
        SetVerticalAxis(vertical);
        double xLo = 0.0;
        double xHi = 0.0;
        PaintableColumns(painter, xLo, xHi);
        return ComputeGeometry(values, first, last, base, xLo, xHi, data ? ColumnSummary(last - first) : nullptr);
    }

    static void Draw(QPainter& painter, const LineGeometry& geometry, const QPen& pen)
    {
        DrawGeometry(painter, geometry, pen);
    }
};

OldAmplitudeLine::OldAmplitudeLine(int attributeID)
    : m_AttributeID(attributeID)
{
}

// Defined here because the unique_ptr member can delete a Geometry only where that class is
// complete.
OldAmplitudeLine::~OldAmplitudeLine() = default;

// The array is borrowed, not copied, so it must stay alive as long as the line may paint it. A
// data set, if present, still takes precedence.
void OldAmplitudeLine::SetData(double* data, int size)
{
    m_RawData = data;
    m_RawSize = size;
}

// An axis set after this call is not told the item count.
void OldAmplitudeLine::SetRange(int from, int to)
{
    m_From = from;
    m_To = to;
    if (m_TimeAxis)
        m_TimeAxis->SetNumberOfItems(to - from);
}

// Each end is clamped by itself. With 1000 rows, 900 to 1500 becomes 900 to 1000, while 1200 to
// 1500 becomes 1000 to 1000, an empty range. Without a data set the result is 0 to 0.
void OldAmplitudeLine::GetRange(int& from, int& to) const
{
    const int count = m_DataSet ? m_DataSet->GetItemCount() : 0;
    from = m_From;
    to = m_To;
    if (from == -1 || to == -1) {
        from = 0;
        to = count;
    }
    to = std::max(0, std::min(to, count));
    from = std::max(0, std::min(from, count));
}

QColor OldAmplitudeLine::GetColor() const
{
    // Qt::blue serves as a marker for colouring by m_ColorValue. The line's alpha is applied on
    // this branch only; another stored colour keeps the alpha it came with.
    if (m_Color == QColor(Qt::blue)) {
        float r = 0.0f;
        float g = 0.0f;
        float b = 0.0f;
        ColorMap::GetColor(m_ColorValue > 0.0f ? m_ColorValue : 0.0f, &r, &g, &b, 3);
        QColor color = QColor::fromRgbF(double(r), double(g), double(b));
        color.setAlphaF(std::max(0.0, std::min(1.0, m_Alpha)));
        return color;
    }
    return m_Color;
}

// X and Y use the axes unchecked; Paint has made sure that both are set.
float OldAmplitudeLine::X(int index) const
{
    return float(m_TimeAxis->GetStartPoint().x()) + m_TimeAxis->IndexToPixel(index);
}

double OldAmplitudeLine::Y(double value) const
{
    return AmplitudeLine::AxisY(*m_VerticalAxis, value);
}

void OldAmplitudeLine::Paint(QPainter& painter)
{
    if (!m_TimeAxis || !m_VerticalAxis) {
        qDebug() << "DataSet || TimeAxis || VerticalAxis are equal to NULL";
        return;
    }
    if (m_DataSet)
        PaintDataSet(painter);
    else if (m_RawData)
        PaintRawData(painter);
    else if (m_Points)
        PaintPoints(painter);
}

void OldAmplitudeLine::PaintDataSet(QPainter& painter)
{
    int from = 0;
    int to = 0;
    GetRange(from, to);
    const double* values = m_DataSet->GetColumnData(m_AttributeID);
    // A line of an attribute the set does not hold draws nothing.
    to = std::min(to, m_DataSet->GetColumnLength(m_AttributeID));
    // Cutting to the column length can leave the end before the start, so the difference may be
    // negative; this test catches that as well.
    if (!values || to - from < 2)
        return;
    const QColor effective = GetColor();
    const double alpha = std::max(0.0, std::min(1.0, m_Alpha));
    auto valueColor = [&](int row) {
        float r = 0.0f;
        float g = 0.0f;
        float b = 0.0f;
        ColorMap::GetValueColor(m_DataSet, row, m_AttributeID, &r, &g, &b);
        QColor color = QColor::fromRgbF(double(r), double(g), double(b));
        color.setAlphaF(alpha);
        return color;
    };

    const double columns = std::fabs(m_TimeAxis->GetEndPoint().x() - m_TimeAxis->GetStartPoint().x());
    // For an axis 500 pixels wide the limit is 1002: that many rows are still joined one by one,
    // 1003 go by pixel column. Beyond about two rows per column, single segments would mostly
    // cover each other.
    if (double(to - from) > 2.0 * columns + 2.0) {
        if (!m_Geometry)
            m_Geometry = std::make_unique<Geometry>();
        const LineGeometry geometry =
            m_Geometry->Compute(painter, m_DataSet, m_AttributeID, m_TimeAxis, m_VerticalAxis, values, from, to, from);
        if (effective.isValid()) {
            Geometry::Draw(painter, geometry, QPen(effective));
            return;
        }
        // Each column in the value colour of the row at its left edge.
        for (const QPolygonF& piece : geometry.polylines) {
            for (int i = 0; i + 1 < piece.size(); ++i) {
                // The geometry holds pixels only, so the row is found again from x. PixelToIndex
                // counts from the range start, and the clamp keeps the lookup within the range at
                // both edges.
                const int row = std::max(from, std::min(to - 1, from + m_TimeAxis->PixelToIndex(float(piece[i].x()))));
                painter.setPen(QPen(valueColor(row)));
                painter.drawLine(piece[i], piece[i + 1]);
            }
        }
        for (const QLineF& bar : geometry.bars) {
            const int row = std::max(from, std::min(to - 1, from + m_TimeAxis->PixelToIndex(float(bar.x1()))));
            QPen pen(valueColor(row));
            // The default square cap would lengthen the bar beyond the extremes it stands for.
            pen.setCapStyle(Qt::FlatCap);
            painter.setPen(pen);
            painter.drawLine(bar);
        }
        return;
    }

    if (effective.isValid()) {
        painter.setPen(QPen(effective));
        // One polyline per run of drawable values: the same segments, one call.
        for (const QPolygonF& piece :
             DrawablePieces(values, from, to, [&](int r) { return QPointF(double(X(r - from)), Y(values[r])); }))
            painter.drawPolyline(piece);
        return;
    }
    // The colour can change at every row, so each segment needs its own pen and takes the colour
    // of its left row. A value that cannot be drawn leaves out the segments on both sides of it.
    for (int r = from; r < to - 1; ++r) {
        if (!IsDrawableValue(values[r]) || !IsDrawableValue(values[r + 1]))
            continue;
        painter.setPen(QPen(valueColor(r)));
        painter.drawLine(QPointF(double(X(r - from)), Y(values[r])),
                         QPointF(double(X(r + 1 - from)), Y(values[r + 1])));
    }
}

void OldAmplitudeLine::PaintRawData(QPainter& painter)
{
    if (m_RawSize < 2)
        return;
    const QColor effective = GetColor();
    // A raw array has no data set rows to take value colours from, so with an invalid colour the
    // painter's current pen is kept.
    if (effective.isValid())
        painter.setPen(QPen(effective));
    const double columns = std::fabs(m_TimeAxis->GetEndPoint().x() - m_TimeAxis->GetStartPoint().x());
    if (double(m_RawSize) > 2.0 * columns + 2.0) {
        if (!m_Geometry)
            m_Geometry = std::make_unique<Geometry>();
        const LineGeometry geometry =
            m_Geometry->Compute(painter, nullptr, -1, m_TimeAxis, m_VerticalAxis, m_RawData, 0, m_RawSize, 0);
        Geometry::Draw(painter, geometry, painter.pen());
        return;
    }
    for (const QPolygonF& piece :
         DrawablePieces(m_RawData, 0, m_RawSize, [&](int i) { return QPointF(double(X(i)), Y(m_RawData[i])); }))
        painter.drawPolyline(piece);
}

void OldAmplitudeLine::PaintPoints(QPainter& painter)
{
    if (m_Points->size() < 2)
        return;
    painter.setPen(QPen(GetColor()));
    int from = m_From;
    int to = m_To;
    // The range is compared with the points' x values here, not with rows. Without one it runs
    // from 0 to the x of the last point, which presumes points in ascending x.
    if (from == -1 || to == -1) {
        from = 0;
        to = m_Points->last() ? TimeAxis::SafeTruncate(m_Points->last()->x()) : 0;
    }
    for (int i = 0; i + 1 < m_Points->size(); ++i) {
        const QPointF* p = m_Points->at(i);
        const QPointF* q = m_Points->at(i + 1);
        // Only the left point is tested against the range, so the last segment may reach past its
        // end. A null entry drops both segments that touch it.
        if (!p || !q || p->x() < from || p->x() > to)
            continue;
        // Positions are relative to the range start: with from 100, a point at x 150 is placed at
        // index 50.
        const QPointF a(double(X(TimeAxis::SafeTruncate(p->x() - from))), Y(p->y()));
        const QPointF b(double(X(TimeAxis::SafeTruncate(q->x() - from))), Y(q->y()));
        painter.drawLine(a, b);
        painter.drawEllipse(QRect(TimeAxis::SafeTruncate(a.x()), TimeAxis::SafeTruncate(a.y()), 4, 4));
    }
}
