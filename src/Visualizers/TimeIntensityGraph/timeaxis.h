#ifndef TIMEAXIS_H
#define TIMEAXIS_H

#include <QColor>
#include <QPointF>
#include <QString>

class QPainter;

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

protected:
    // The divisor of the linear mapping: the last index, with 0 (and the
    // -1 of an axis without items) taken as 1.
    float Divisor() const { return m_LastIndex > 0 ? float(m_LastIndex) : 1.0f; }

    QPointF m_StartPoint;
    QPointF m_EndPoint;
    QColor m_Color = Qt::black;
    QString m_Label;
    int m_LastIndex = 0;
};

#endif // TIMEAXIS_H
