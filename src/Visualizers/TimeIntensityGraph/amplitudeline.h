#ifndef AMPLITUDELINE_H
#define AMPLITUDELINE_H

#include <QColor>
#include <QLineF>
#include <QPen>
#include <QPolygonF>
#include <QVector>
#include <cmath>
#include <limits>
#include <memory>

class DataSet;
class MinMaxPyramid;
class QPainter;
class TimeAxis;
class VerticalAxis;

// What a line draws for a row range: the exact polyline (in pieces, broken
// at values that cannot be drawn) while the rows fit the pixel columns, or
// else one vertical bar per pixel column spanning the extremes of the rows
// under it, joined to the row before. The bars give the picture of the full
// polyline at the cost of the columns, not of the rows.
struct LineGeometry
{
    QVector<QPolygonF> polylines;
    QVector<QLineF> bars;
    int SegmentCount() const;
};

// Whether a value fits the float coordinates the rasteriser draws with.
inline bool IsDrawableValue(double value)
{
    return std::fabs(value) <= double(std::numeric_limits<float>::max());
}

// The polyline through pointOf(r) for the rows r of [first, last), in
// pieces broken at the rows whose values cannot be drawn; pieces of a
// single point are dropped.
template <typename PointOf>
QVector<QPolygonF> DrawablePieces(const double* values, int first, int last, PointOf pointOf)
{
    QVector<QPolygonF> pieces;
    QPolygonF piece;
    for (int r = first; r < last; ++r) {
        if (!IsDrawableValue(values[r])) {
            if (piece.size() > 1)
                pieces.append(piece);
            piece.clear();
            continue;
        }
        piece.append(pointOf(r));
    }
    if (piece.size() > 1)
        pieces.append(piece);
    return pieces;
}

// The polyline of one attribute of a data set, or of a plain array of
// doubles, drawn on the axes of its panel.
class AmplitudeLine
{
public:
    explicit AmplitudeLine(int attributeID);
    virtual ~AmplitudeLine();

    AmplitudeLine(const AmplitudeLine&) = delete;
    AmplitudeLine& operator=(const AmplitudeLine&) = delete;

    virtual void PaintDataSet(QPainter& painter);
    virtual void PaintRawData(QPainter& painter);
    void Paint(QPainter& painter);

    void SetDataSet(DataSet* data) { m_DataSet = data; }
    void SetData(double* data, int size);
    void SetAttributeID(int attributeID) { m_AttributeID = attributeID; }
    void SetTimeAxis(TimeAxis* axis) { m_TimeAxis = axis; }
    void SetVerticalAxis(VerticalAxis* axis) { m_VerticalAxis = axis; }
    void SetColor(const QColor& color) { m_Color = color; }
    void SetPenWidth(float width) { m_PenWidth = width; }
    void SetAlpha(double alpha) { m_Alpha = alpha; }
    void SetRange(int from, int to);
    // The stored range resolved against the data set: -1 in either end
    // means all rows; the end is capped at the row count, the start raised
    // to 0.
    void GetRange(int& from, int& to) const;

    // The column summary the last long paint drew from (null before one).
    const MinMaxPyramid* GetKeptSummary() const { return m_Summary.get(); }

    int GetAttributeID() const { return m_AttributeID; }
    DataSet* GetDataSet() const { return m_DataSet; }
    int GetFrom() const { return m_From; }
    int GetTo() const { return m_To; }
    TimeAxis* GetTimeAxis() const { return m_TimeAxis; }
    VerticalAxis* GetVerticalAxis() const { return m_VerticalAxis; }
    float GetPenWidth() const { return m_PenWidth; }
    QColor GetColor() const { return m_Color; }
    double GetAlpha() const { return m_Alpha; }

    // The geometry of values[first .. last), row r standing at
    // x = time start x + IndexToPixel(r - indexBase), limited to the pixel
    // columns xLo .. xHi. With truncate, every point is cut to whole pixels.
    // The rows are taken in the runs the axis names (TimeAxis::MonotonePieces),
    // each drawn from the column summary, and neighbouring runs are joined
    // as the polyline through every row joins them.
    LineGeometry ComputeGeometry(const double* values, int first, int last, int indexBase, double xLo, double xHi,
                                 const MinMaxPyramid* pyramid, bool truncate = false) const;

    // Rows above which a data-set line keeps a summary of its column.
    static constexpr int kPyramidThreshold = 1 << 18;

    // The y of a value on a vertical axis, in double precision, kept within
    // what the rasteriser handles.
    static double AxisY(const VerticalAxis& axis, double value);

protected:
    // The pixel columns the painter can touch, in its own coordinates.
    static void PaintableColumns(QPainter& painter, double& xLo, double& xHi);
    static void DrawGeometry(QPainter& painter, const LineGeometry& geometry, const QPen& pen);
    // How a data-set line hands its geometry to the painter; a subclass may
    // draw it otherwise (as fewer primitives, say).
    virtual void DrawDataSetGeometry(QPainter& painter, const LineGeometry& geometry, const QPen& pen)
    {
        DrawGeometry(painter, geometry, pen);
    }
    // The data set's shared summary of the attribute's column (see
    // DataSet::GetColumnSummary), kept until the next call so that it stays
    // valid while the line paints; null when a plain scan of rowCount rows is
    // as cheap.
    const MinMaxPyramid* ColumnSummary(int rowCount);
    double ValueY(double value) const;
    // Where row (drawn at axis index row - indexBase) and a value stand.
    float PointX(int row, int indexBase, bool truncate) const;
    double PointY(double value, bool truncate) const;

    // How the x of the rows of a run goes: never falling, never rising, or
    // either way (walked row by row).
    enum class RunOrder { Rising, Falling, Unordered };
    // The geometry of one run; its exact polyline while its visible rows are
    // no more than columns + 1, else one bar per pixel column.
    LineGeometry ComputeRunGeometry(const double* values, int first, int last, int indexBase, double xLo, double xHi,
                                    const MinMaxPyramid* pyramid, bool truncate, RunOrder order, double columns) const;

    int m_AttributeID;
    DataSet* m_DataSet = nullptr;
    double m_Alpha = 1.0;
    double* m_RawData = nullptr;
    int m_RawSize = 0;
    VerticalAxis* m_VerticalAxis = nullptr;
    TimeAxis* m_TimeAxis = nullptr;
    QColor m_Color = Qt::black;
    float m_PenWidth = 0.3f;
    int m_From = -1;
    int m_To = -1;
    // Off for lines drawn once into a cached picture (see ScannedAmplitudeLine).
    bool m_KeepsColumnSummary = true;

private:
    std::shared_ptr<const MinMaxPyramid> m_Summary;
};

#endif // AMPLITUDELINE_H
