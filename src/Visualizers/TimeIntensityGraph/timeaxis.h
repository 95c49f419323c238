#ifndef TIMEAXIS_H
#define TIMEAXIS_H

#include <QColor>
#include <QPointF>
#include <QString>
#include <QVector>
#include <algorithm>
#include <vector>

class QPainter;

// Axis indices first .. last, both included.
struct IndexRange
{
    int first;
    int last;
};

// Horizontal index axis of a plot panel: maps row indices to pixels and
// back. Lens axes derive from it and replace the two mappings, and say
// through IsMonotonic whether theirs can decrease.
class TimeAxis
{
public:
    TimeAxis();
    virtual ~TimeAxis();

    // Offset of the index from the start point's x (callers add start x).
    virtual float IndexToPixel(int index);
    // Index under an absolute panel x (start x is subtracted here).
    virtual int PixelToIndex(float x);
    // Whether IndexToPixel never decreases as the index grows, so that lines
    // may find the rows under a pixel column by bisection. An axis whose
    // mapping can fold back (a lens showing rows out of order) returns false
    // and is walked row by row: the same picture at a cost per row.
    virtual bool IsMonotonic() const;
    // The indices first .. last cut, in index order, into runs over each of
    // which IndexToPixel keeps one direction (never falls, or never rises),
    // so that a line can bisect each run for the rows under a pixel column
    // and join the runs where the mapping steps back. An empty list means
    // the axis cannot say, and lines walk the rows one by one. The default
    // is one run for a monotonic axis and none otherwise.
    virtual QVector<IndexRange> MonotonePieces(int first, int last);
    virtual void Paint(QPainter& painter);

    void SetStartPoint(const QPointF& point) { m_StartPoint = point; }
    void SetEndPoint(const QPointF& point) { m_EndPoint = point; }
    QPointF GetStartPoint() const { return m_StartPoint; }
    QPointF GetEndPoint() const { return m_EndPoint; }
    void SetNumberOfItems(int count) { m_LastIndex = count - 1; }
    int GetLastIndex() const { return m_LastIndex; }
    void SetLabel(const QString& label) { m_Label = label; }
    QString GetLabel() const { return m_Label; }
    void SetColor(const QColor& color) { m_Color = color; }
    QColor GetColor() const { return m_Color; }

    // Float to int as a truncation toward zero that cannot overflow: a
    // pixel far off the axis (or a NaN from a degenerate axis) must not turn
    // into undefined behaviour.
    static int SafeTruncate(double value);

    // The linear mapping of a section from absolute x a to absolute x b
    // holding count items (last index count - 1, taken as 1 when below 1),
    // in single precision: the offset of its index k from a, and the index
    // under the absolute x (0, the section's first, when it has no width).
    static float LinearSectionOffset(double a, double b, int count, int k);
    static int LinearSectionIndex(double a, double b, int count, float x);

protected:
    // Cuts first .. last into runs of equal sectionOf(index); sectionOf
    // must be constant between neighbouring entries of starts (the indices
    // where a section may begin).
    template <typename SectionOf>
    static QVector<IndexRange> SplitBySection(int first, int last, std::vector<long long> starts, SectionOf sectionOf);

    // The divisor of the linear mapping: the last index, with 0 (and the
    // -1 of an axis without items) taken as 1.
    float Divisor() const { return m_LastIndex > 0 ? float(m_LastIndex) : 1.0f; }

    QPointF m_StartPoint;
    QPointF m_EndPoint;
    QColor m_Color = Qt::black;
    QString m_Label;
    int m_LastIndex = 0;
};

template <typename SectionOf>
QVector<IndexRange> TimeAxis::SplitBySection(int first, int last, std::vector<long long> starts, SectionOf sectionOf)
{
    QVector<IndexRange> pieces;
    if (first > last)
        return pieces;
    std::sort(starts.begin(), starts.end());
    long long begin = first;
    auto current = sectionOf(first);
    for (long long start : starts) {
        if (start <= begin || start > last)
            continue;
        const auto section = sectionOf(int(start));
        if (section == current)
            continue;
        pieces.append({int(begin), int(start - 1)});
        begin = start;
        current = section;
    }
    pieces.append({int(begin), last});
    return pieces;
}

#endif // TIMEAXIS_H
