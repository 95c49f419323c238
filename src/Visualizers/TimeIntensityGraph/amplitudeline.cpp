#include "amplitudeline.h"

#include "DataHandler/dataset.h"
#include "DataHandler/minmaxpyramid.h"
#include "timeaxis.h"
#include "verticalaxis.h"

#include <QDebug>
#include <QPaintDevice>
#include <QPainter>
#include <algorithm>
#include <cmath>

namespace {
// Far beyond any panel, yet well inside what the rasteriser handles.
const double kMaxCoordinate = 1.0e6;

// The first row of [a, b) for which holds(row) is false, b when there is
// none; holds must be true for every row before that one.
template <typename Holds>
int FirstRowNotHolding(int a, int b, Holds holds)
{
    while (a < b) {
        const int mid = a + (b - a) / 2;
        if (holds(mid))
            a = mid + 1;
        else
            b = mid;
    }
    return a;
}
} // namespace

int LineGeometry::SegmentCount() const
{
    int count = bars.size();
    for (const QPolygonF& piece : polylines)
        count += std::max(0, piece.size() - 1);
    return count;
}

AmplitudeLine::AmplitudeLine(int attributeID)
    : m_AttributeID(attributeID)
{
}

AmplitudeLine::~AmplitudeLine() = default;

void AmplitudeLine::SetData(double* data, int size)
{
    m_RawData = data;
    m_RawSize = size;
}

void AmplitudeLine::SetRange(int from, int to)
{
    m_From = from;
    m_To = to;
    if (m_TimeAxis)
        m_TimeAxis->SetNumberOfItems(to - from);
}

void AmplitudeLine::GetRange(int& from, int& to) const
{
    const int count = m_DataSet ? m_DataSet->GetItemCount() : 0;
    from = m_From;
    to = m_To;
    if (from == -1 || to == -1) {
        from = 0;
        to = count;
    }
    to = std::min(to, count);
    from = std::max(from, 0);
}

void AmplitudeLine::Paint(QPainter& painter)
{
    if (!m_TimeAxis || !m_VerticalAxis) {
        qDebug() << "DataSet || TimeAxis || VerticalAxis are equal to NULL";
        return;
    }
    if (m_DataSet)
        PaintDataSet(painter);
    if (m_RawData)
        PaintRawData(painter);
}

double AmplitudeLine::AxisY(const VerticalAxis& axis, double value)
{
    const double y = axis.GetStartPoint().y() - axis.ValueToPixel(value);
    return std::max(-kMaxCoordinate, std::min(kMaxCoordinate, y));
}

double AmplitudeLine::ValueY(double value) const
{
    return AxisY(*m_VerticalAxis, value);
}

void AmplitudeLine::PaintableColumns(QPainter& painter, double& xLo, double& xHi)
{
    QRectF area;
    if (painter.hasClipping()) {
        area = painter.clipBoundingRect();
    } else if (painter.device()) {
        const QPaintDevice* device = painter.device();
        area = painter.transform().inverted().mapRect(QRectF(0, 0, device->width(), device->height()));
    }
    if (area.isEmpty() && !painter.hasClipping()) {
        xLo = -kMaxCoordinate;
        xHi = kMaxCoordinate;
        return;
    }
    xLo = std::floor(area.left()) - 1.0;
    xHi = std::ceil(area.right()) + 1.0;
}

float AmplitudeLine::PointX(int row, int indexBase, bool truncate) const
{
    const float x = float(m_TimeAxis->GetStartPoint().x()) + m_TimeAxis->IndexToPixel(row - indexBase);
    return truncate ? float(TimeAxis::SafeTruncate(x)) : x;
}

double AmplitudeLine::PointY(double value, bool truncate) const
{
    const double y = ValueY(value);
    return truncate ? double(TimeAxis::SafeTruncate(y)) : y;
}

LineGeometry AmplitudeLine::ComputeGeometry(const double* values, int first, int last, int indexBase, double xLo,
                                            double xHi, const MinMaxPyramid* pyramid, bool truncate) const
{
    LineGeometry geometry;
    if (!values || !m_TimeAxis || !m_VerticalAxis || last - first < 1 || !(xHi >= xLo))
        return geometry;
    const QVector<IndexRange> pieces = m_TimeAxis->MonotonePieces(first - indexBase, last - 1 - indexBase);
    if (pieces.isEmpty())
        return ComputeRunGeometry(values, first, last, indexBase, xLo, xHi, pyramid, truncate, RunOrder::Unordered,
                                  xHi - xLo);
    if (pieces.size() == 1) {
        const int a = std::max(first, pieces[0].first + indexBase);
        const int b = std::min(last, pieces[0].last + 1 + indexBase);
        if (b <= a)
            return geometry;
        const RunOrder order =
            PointX(b - 1, indexBase, truncate) < PointX(a, indexBase, truncate) ? RunOrder::Falling : RunOrder::Rising;
        return ComputeRunGeometry(values, a, b, indexBase, xLo, xHi, pyramid, truncate, order, xHi - xLo);
    }
    auto pointOf = [&](int r) { return QPointF(double(PointX(r, indexBase, truncate)), PointY(values[r], truncate)); };
    for (int k = 0; k < pieces.size(); ++k) {
        // Clamped, so that an axis answering beyond the rows asked for
        // cannot make the line read outside them.
        const int a = std::max(first, pieces[k].first + indexBase);
        const int b = std::min(last, pieces[k].last + 1 + indexBase);
        if (b <= a)
            continue;
        const double xa = double(PointX(a, indexBase, truncate));
        const double xb = double(PointX(b - 1, indexBase, truncate));
        const RunOrder order = xb < xa ? RunOrder::Falling : RunOrder::Rising;
        // A run draws its exact polyline only while its rows fit the columns
        // it spans, so that the runs together stay near one primitive per
        // column.
        const double span = std::min(xHi, std::max(xa, xb)) - std::max(xLo, std::min(xa, xb));
        LineGeometry part =
            ComputeRunGeometry(values, a, b, indexBase, xLo, xHi, pyramid, truncate, order, std::max(1.0, span + 1.0));
        // The row before the run is drawn joined to the run's first row,
        // wherever the mapping puts them (it may step back between them):
        // the polyline through every row does so.
        const int e = a - 1;
        if (k > 0 && e >= first && IsDrawableValue(values[e]) && IsDrawableValue(values[a])) {
            const QPointF pe = pointOf(e);
            const QPointF pa = pointOf(a);
            const bool endsAtE = !geometry.polylines.isEmpty() && geometry.polylines.last().last() == pe;
            const bool startsAtA = !part.polylines.isEmpty() && part.polylines.first().first() == pa;
            if (endsAtE && startsAtA)
                geometry.polylines.last() += part.polylines.takeFirst();
            else if (endsAtE)
                geometry.polylines.last().append(pa);
            else if (startsAtA)
                part.polylines.first().prepend(pe);
            else
                geometry.polylines.append(QPolygonF(QVector<QPointF>{pe, pa}));
        }
        geometry.polylines += part.polylines;
        geometry.bars += part.bars;
    }
    return geometry;
}

LineGeometry AmplitudeLine::ComputeRunGeometry(const double* values, int first, int last, int indexBase, double xLo,
                                               double xHi, const MinMaxPyramid* pyramid, bool truncate, RunOrder order,
                                               double columns) const
{
    LineGeometry geometry;
    auto xOf = [&](int row) { return PointX(row, indexBase, truncate); };
    auto yOf = [&](double value) { return PointY(value, truncate); };

    int lo = first;
    int hi = last;
    if (order == RunOrder::Rising) {
        // First row at or right of the left column, one row before it so
        // that the line enters the area; likewise at the right.
        int a = FirstRowNotHolding(first, last, [&](int mid) { return double(xOf(mid)) < xLo; });
        lo = std::max(first, a - 1);
        a = FirstRowNotHolding(lo, last, [&](int mid) { return double(xOf(mid)) <= xHi; });
        hi = std::min(last, a + 1);
    } else if (order == RunOrder::Falling) {
        // The same from the right column to the left one.
        int a = FirstRowNotHolding(first, last, [&](int mid) { return double(xOf(mid)) > xHi; });
        lo = std::max(first, a - 1);
        a = FirstRowNotHolding(lo, last, [&](int mid) { return double(xOf(mid)) >= xLo; });
        hi = std::min(last, a + 1);
    }
    const long long rows = static_cast<long long>(hi) - lo;

    if (rows <= columns + 1.0 || rows < 2) {
        geometry.polylines =
            DrawablePieces(values, lo, hi, [&](int r) { return QPointF(double(xOf(r)), yOf(values[r])); });
        return geometry;
    }

    const bool falling = order == RunOrder::Falling;
    // Value where the line between rows a and b crosses x. On a falling run
    // the row before a column lies right of it.
    auto crossing = [&](int a, int b, double x, double& value) {
        if (a < first || b >= last || !IsDrawableValue(values[a]) || !IsDrawableValue(values[b]))
            return false;
        const double xa = double(xOf(a));
        const double xb = double(xOf(b));
        const bool spans = falling ? xb < xa : xb > xa;
        const double t = spans ? std::min(1.0, std::max(0.0, (x - xa) / (xb - xa))) : 1.0;
        value = values[a] + (values[b] - values[a]) * t;
        return true;
    };
    auto addBar = [&](long long column, int rowA, int rowB) {
        double vLo = 0.0;
        double vHi = 0.0;
        bool any = pyramid ? pyramid->MinMax(values, rowA, rowB, vLo, vHi)
                           : MinMaxPyramid::ScanMinMax(values, rowA, rowB, vLo, vHi);
        // The pieces of line that join this column's rows to the rows of the
        // neighbouring columns reach into the column up to its edges.
        const double enter = falling ? double(column + 1) : double(column);
        const double leave = falling ? double(column) : double(column + 1);
        double edge = 0.0;
        const bool hasLeft = crossing(rowA - 1, rowA, enter, edge);
        if (hasLeft) {
            vLo = any ? std::min(vLo, edge) : edge;
            vHi = any ? std::max(vHi, edge) : edge;
            any = true;
        }
        if (crossing(rowB - 1, rowB, leave, edge)) {
            vLo = any ? std::min(vLo, edge) : edge;
            vHi = any ? std::max(vHi, edge) : edge;
            any = true;
        }
        if (!any)
            return;
        double y0 = yOf(vLo);
        double y1 = yOf(vHi);
        if (std::fabs(y1 - y0) < 1.0) {
            // A flat stretch still covers its pixel column, as the polyline would.
            const double middle = (y0 + y1) / 2.0;
            y0 = middle + 0.5;
            y1 = middle - 0.5;
        }
        const double x = double(column) + 0.5;
        geometry.bars.append(QLineF(x, y0, x, y1));
    };

    if (order == RunOrder::Rising) {
        const long long firstColumn =
            std::max<long long>(static_cast<long long>(std::floor(xOf(lo))), static_cast<long long>(std::floor(xLo)));
        const long long lastColumn = std::min<long long>(static_cast<long long>(std::floor(xOf(hi - 1))),
                                                         static_cast<long long>(std::ceil(xHi)));
        // Rows left of the first column belong to no bar.
        int rowA = FirstRowNotHolding(lo, hi, [&](int mid) { return double(xOf(mid)) < double(firstColumn); });
        for (long long column = firstColumn; column <= lastColumn && rowA < hi; ++column) {
            const double edge = double(column + 1);
            const int a = FirstRowNotHolding(rowA, hi, [&](int mid) { return double(xOf(mid)) < edge; });
            // A column without rows of its own, where the mapping spreads the
            // rows wider than a pixel, still shows the line crossing it.
            addBar(column, rowA, a);
            rowA = a;
        }
        return geometry;
    }

    auto columnOf = [&](int r) { return static_cast<long long>(std::floor(xOf(r))); };
    if (falling) {
        // The rows of one column follow each other: find the end of each
        // column's rows by bisection.
        for (int rowA = lo; rowA < hi;) {
            const long long column = columnOf(rowA);
            const int a = FirstRowNotHolding(rowA + 1, hi, [&](int mid) { return columnOf(mid) == column; });
            if (double(column) >= xLo && double(column) <= xHi)
                addBar(column, rowA, a);
            // The columns between this row and the next, which hold none,
            // show the line crossing them.
            if (a < hi) {
                const long long right = std::min<long long>(column - 1, static_cast<long long>(std::floor(xHi)));
                const long long left = std::max<long long>(columnOf(a) + 1, static_cast<long long>(std::ceil(xLo)));
                for (long long c = left; c <= right; ++c)
                    addBar(c, a, a);
            }
            rowA = a;
        }
        return geometry;
    }

    // Any other axis: walk the rows, one bar per run of rows in a column.
    long long column = 0;
    int runStart = -1;
    for (int r = lo; r < hi; ++r) {
        const long long c = columnOf(r);
        if (runStart >= 0 && c != column) {
            if (double(column) >= xLo && double(column) <= xHi)
                addBar(column, runStart, r);
            runStart = -1;
        }
        if (runStart < 0) {
            runStart = r;
            column = c;
        }
    }
    if (runStart >= 0 && double(column) >= xLo && double(column) <= xHi)
        addBar(column, runStart, hi);
    return geometry;
}

void AmplitudeLine::DrawGeometry(QPainter& painter, const LineGeometry& geometry, const QPen& pen)
{
    painter.setPen(pen);
    for (const QPolygonF& piece : geometry.polylines)
        painter.drawPolyline(piece);
    if (!geometry.bars.isEmpty()) {
        QPen barPen(pen);
        barPen.setCapStyle(Qt::FlatCap);
        painter.setPen(barPen);
        painter.drawLines(geometry.bars);
        painter.setPen(pen);
    }
}

const MinMaxPyramid* AmplitudeLine::ColumnSummary(int rowCount)
{
    if (!m_DataSet || !m_KeepsColumnSummary || rowCount <= kPyramidThreshold)
        return nullptr;
    m_Summary = m_DataSet->GetColumnSummary(m_AttributeID);
    return m_Summary.get();
}

void AmplitudeLine::PaintDataSet(QPainter& painter)
{
    if (!m_DataSet || !m_TimeAxis || !m_VerticalAxis)
        return;
    if (m_Color.isValid())
        m_Color.setAlphaF(m_Alpha);
    int from = 0;
    int to = 0;
    GetRange(from, to);
    const double* values = m_DataSet->GetColumnData(m_AttributeID);
    // Never read past the rows the column holds.
    to = std::min(to, m_DataSet->GetColumnLength(m_AttributeID));
    if (!values || to - from < 1)
        return;
    QPen pen(m_Color);
    pen.setWidthF(double(m_PenWidth));
    double xLo = 0.0;
    double xHi = 0.0;
    PaintableColumns(painter, xLo, xHi);
    const LineGeometry geometry = ComputeGeometry(values, from, to, from, xLo, xHi, ColumnSummary(to - from));
    DrawDataSetGeometry(painter, geometry, pen);
}

void AmplitudeLine::PaintRawData(QPainter& painter)
{
    if (!m_RawData || !m_TimeAxis || !m_VerticalAxis || m_RawSize < 2)
        return;
    if (m_Color.isValid())
        m_Color.setAlphaF(m_Alpha);
    double xLo = 0.0;
    double xHi = 0.0;
    PaintableColumns(painter, xLo, xHi);
    const LineGeometry geometry = ComputeGeometry(m_RawData, 0, m_RawSize, 0, xLo, xHi, nullptr, true);
    DrawGeometry(painter, geometry, QPen(m_Color));
}
