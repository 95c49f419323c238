/*
 * Maps row indices to pixels and back along a straight line between two end points, and draws that
 * line with its label. Both directions use the same divisor, so they undo each other up to
 * rounding and truncation. The static section helpers apply the same formula to a stretch given by
 * the caller.
 */
#include "timeaxis.h"

#include <QPainter>
#include <climits>
#include <cmath>

TimeAxis::TimeAxis() = default;

TimeAxis::~TimeAxis() = default;

int TimeAxis::SafeTruncate(double value)
{
    if (std::isnan(value))
        return 0;
    if (value >= double(INT_MAX))
        return INT_MAX;
    if (value <= double(INT_MIN))
        return INT_MIN;
    return static_cast<int>(value);
}

float TimeAxis::IndexToPixel(int index)
{
    const float width = float(m_EndPoint.x() - m_StartPoint.x());
    return width * float(index) / Divisor();
}

bool TimeAxis::IsMonotonic() const
{
    return true;
}

QVector<IndexRange> TimeAxis::MonotonePieces(int first, int last)
{
    if (first > last || !IsMonotonic())
        return {};
    return {{first, last}};
}

float TimeAxis::LinearSectionOffset(double a, double b, int count, int k)
{
    const float width = float(b - a);
    // Five items over 100 pixels make four steps, so index 4 sits at offset 100; a single item
    // sits at 0.
    const float divisor = count > 1 ? float(count - 1) : 1.0f;
    return width * float(k) / divisor;
}

int TimeAxis::LinearSectionIndex(double a, double b, int count, float x)
{
    const float width = float(b - a);
    if (width == 0.0f || !std::isfinite(width))
        return 0;
    const float divisor = count > 1 ? float(count - 1) : 1.0f;
    const float offset = x - float(a);
    return SafeTruncate(divisor * offset / width);
}

int TimeAxis::PixelToIndex(float x)
{
    const float width = float(m_EndPoint.x() - m_StartPoint.x());
    // A zero-width axis has every index under its one pixel; answer the
    // first rather than divide by zero.
    if (width == 0.0f || !std::isfinite(width))
        return 0;
    // With the axis from x 40 to 390 and last index 700, x 140 gives 700 * 100 / 350 = 200.
    const float offset = x - float(m_StartPoint.x());
    return SafeTruncate(Divisor() * offset / width);
}

void TimeAxis::Paint(QPainter& painter)
{
    painter.setPen(QPen(m_Color));
    painter.drawLine(m_StartPoint, m_EndPoint);
    // drawText takes the left end of the base line, so the label starts at the axis's middle.
    const int x = SafeTruncate((m_StartPoint.x() + m_EndPoint.x()) / 2.0);
    const int y = SafeTruncate(m_StartPoint.y() + 10.0);
    painter.drawText(x, y, m_Label);
}
