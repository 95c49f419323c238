#include "smoothaxis.h"

#include <algorithm>
#include <cmath>
#include <utility>

SmoothAxis::SmoothAxis() = default;

void SmoothAxis::SetLens(int first, int last, int width, bool centred)
{
    if (first > last)
        std::swap(first, last);
    m_LensFirst = first;
    m_LensLast = last;
    // Index arithmetic in 64 bits: a lens spanning most of the int range
    // must not overflow.
    const long long span = 2LL * ((long long)last - first);
    const long long lastRow = std::max(m_LastIndex, 0);
    // A zone holds no rows outside the data: near either end it stops at
    // the first or last row, so no section counts rows below zero or past
    // the end.
    m_LeftZoneFirst = int(std::clamp((long long)first - span, 0LL, lastRow));
    m_RightZoneLast = int(std::clamp((long long)last + span, 0LL, lastRow));
    const bool rowsBefore = m_LeftZoneFirst > 0;
    const bool rowsAfter = m_RightZoneLast < lastRow;
    // The lens and its two zones (half its width each) leave every context
    // that holds rows its room: a lens too wide for that is narrowed, so
    // that no stretch of rows is squeezed into no pixels.
    const double length = m_EndPoint.x() - m_StartPoint.x();
    const double contexts = (rowsBefore ? kContextRoom : 0.0) + (rowsAfter ? kContextRoom : 0.0);
    const int widest = std::max(TimeAxis::SafeTruncate((length - contexts) / 2.0), 1);
    const int lensWidth = std::clamp(width, 0, widest);
    // A zone that holds rows keeps at least a pixel.
    const int zone = std::max(lensWidth / 2, 1);
    PlaceLens(lensWidth, centred, (rowsBefore ? kContextRoom : 0.0) + zone, (rowsAfter ? kContextRoom : 0.0) + zone);
    // A zone that reaches the first (last) row also reaches the axis start
    // (end), so the rows before (after) the lens are drawn over the whole
    // context rather than squeezed into part of the zone beside an empty
    // stretch.
    const int axisStart = TimeAxis::SafeTruncate(std::ceil(m_StartPoint.x()));
    const int axisEnd = TimeAxis::SafeTruncate(std::floor(m_EndPoint.x()));
    const int lensStart = TimeAxis::SafeTruncate(std::floor(double(m_LensStartPixel)));
    const int lensEnd = TimeAxis::SafeTruncate(std::ceil(double(m_LensEndPixel)));
    // Whole pixels outward, so that a zone keeps its width beside a lens
    // edge between two pixels.
    const int zoneStart = rowsBefore ? TimeAxis::SafeTruncate(std::floor(double(m_LensStartPixel) - zone)) : axisStart;
    const int zoneEnd = rowsAfter ? TimeAxis::SafeTruncate(std::ceil(double(m_LensEndPixel) + zone)) : axisEnd;
    m_LeftZoneStart = std::min(std::max(zoneStart, axisStart), lensStart);
    m_RightZoneEnd = std::max(std::min(zoneEnd, axisEnd), lensEnd);
}

// The tests are made in this order; the first that holds decides. The lens
// ends belong to the zones, unless a zone holds no other row: then the lens
// keeps its end, so that its first row is drawn at the lens start rather
// than at the far end of an empty zone.
SmoothAxis::Section SmoothAxis::IndexSection(int index) const
{
    if (!LensDrawn())
        return WholeAxis();
    const double start = m_StartPoint.x();
    const double a = double(m_LeftZoneStart);
    const double b = double(m_RightZoneEnd);
    const double p = double(m_LensStartPixel);
    const double q = double(m_LensEndPixel);
    const int f = m_LensFirst;
    const int g = m_LensLast;
    const int u = m_LeftZoneFirst;
    const int v = m_RightZoneLast;
    if (u <= index && index <= f && u < f)
        return {a, p, f - u + 1, u, false, 1};
    if (g <= index && index <= v && g < v)
        return {q, b, v - g + 1, g, false, 2};
    if (index < u)
        return {start, a, u, 0, false, 3};
    if (f <= index && index <= g)
        return {p, q, g - f + 1, f, m_AxisType != Linear, 4};
    return {b, m_EndPoint.x(), m_LastIndex - v + 1, v, false, 5};
}

SmoothAxis::Section SmoothAxis::PixelSection(float x) const
{
    if (!LensSet())
        return WholeAxis();
    const double start = m_StartPoint.x();
    const double a = double(m_LeftZoneStart);
    const double b = double(m_RightZoneEnd);
    const double p = double(m_LensStartPixel);
    const double q = double(m_LensEndPixel);
    const double px = double(x);
    if (a <= px && px <= p)
        return {a, p, m_LensFirst - m_LeftZoneFirst + 1, m_LeftZoneFirst, false, 1};
    if (q <= px && px <= b)
        return {q, b, m_RightZoneLast - m_LensLast + 1, m_LensLast, false, 2};
    if (px <= a)
        return {start, a, m_LeftZoneFirst, 0, false, 3};
    if (p <= px && px <= q)
        return {p, q, m_LensLast - m_LensFirst + 1, m_LensFirst, false, 4};
    return {b, m_EndPoint.x(), m_LastIndex - m_RightZoneLast + 1, m_RightZoneLast, false, 5};
}

std::vector<long long> SmoothAxis::SectionStarts() const
{
    std::vector<long long> starts;
    for (long long edge : {m_LeftZoneFirst, m_LensFirst, m_LensLast, m_RightZoneLast}) {
        starts.push_back(edge);
        starts.push_back(edge + 1);
    }
    return starts;
}
