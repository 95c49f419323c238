#include "smoothaxis.h"

#include <algorithm>
#include <cmath>

SmoothAxis::SmoothAxis() = default;

void SmoothAxis::SetLens(int first, int last, int width, bool centred)
{
    NonLinearAxis::SetLens(first, last, width, centred);
    if (m_LensStartPixel < 0.0f || m_LensEndPixel < 0.0f)
        return;
    const int halfWidth = width / 2;
    int zoneStart = TimeAxis::SafeTruncate(double(m_LensStartPixel - float(halfWidth)));
    int zoneEnd = TimeAxis::SafeTruncate(double(m_LensEndPixel + float(halfWidth)));
    // Index arithmetic in 64 bits: a lens spanning most of the int range
    // must not overflow.
    const long long span = 2LL * ((long long)m_LensLast - m_LensFirst);
    const long long lastRow = std::max(m_LastIndex, 0);
    const long long zoneFirst = (long long)m_LensFirst - span;
    const long long zoneLast = (long long)m_LensLast + span;
    // A zone holds no rows outside the data: near either end it stops at
    // the first or last row, so no section counts rows below zero or past
    // the end. A zone that reaches the first (last) row also reaches the
    // axis start (end), so the rows before (after) the lens are drawn over
    // the whole context rather than squeezed into part of the zone beside
    // an empty stretch; and no zone starts left of the axis or ends right of
    // it.
    const int axisStart = TimeAxis::SafeTruncate(std::ceil(m_StartPoint.x()));
    const int axisEnd = TimeAxis::SafeTruncate(std::floor(m_EndPoint.x()));
    m_LeftZoneFirst = int(std::clamp(zoneFirst, 0LL, lastRow));
    m_RightZoneLast = int(std::clamp(zoneLast, 0LL, lastRow));
    if (m_LeftZoneFirst == 0 || zoneStart < axisStart)
        zoneStart = axisStart;
    if (m_RightZoneLast == lastRow || zoneEnd > axisEnd)
        zoneEnd = axisEnd;
    // A lens that pokes out of the axis keeps its zones on its own side.
    m_LeftZoneStart = std::min(zoneStart, TimeAxis::SafeTruncate(std::floor(double(m_LensStartPixel))));
    m_RightZoneEnd = std::max(zoneEnd, TimeAxis::SafeTruncate(std::ceil(double(m_LensEndPixel))));
}

// The tests are made in this order; the first that holds decides. The lens
// ends belong to the zones.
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
    if (u <= index && index <= f)
        return {a, p, f - u, u, false, 1};
    if (g <= index && index <= v)
        return {q, b, v - g, g, false, 2};
    if (index < u)
        return {start, a, u, 0, false, 3};
    if (f <= index && index <= g)
        return {p, q, g - f, f, m_AxisType != Linear, 4};
    return {b, m_EndPoint.x(), m_LastIndex - v, v, false, 5};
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
        return {a, p, m_LensFirst - m_LeftZoneFirst, m_LeftZoneFirst, false, 1};
    if (q <= px && px <= b)
        return {q, b, m_RightZoneLast - m_LensLast, m_LensLast, false, 2};
    if (px <= a)
        return {start, a, m_LeftZoneFirst, 0, false, 3};
    if (p <= px && px <= q)
        return {p, q, m_LensLast - m_LensFirst, m_LensFirst, false, 4};
    return {b, m_EndPoint.x(), m_LastIndex - m_RightZoneLast, m_RightZoneLast, false, 5};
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
