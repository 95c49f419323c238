#include "nonlinearaxis.h"

#include "slittedaxis.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

// The nearest float not past v on the side given: an edge rounded to float
// must not leave the room it was placed in.
float FloatAtMost(double v)
{
    float f = float(v);
    if (double(f) > v)
        f = std::nextafter(f, -INFINITY);
    return f;
}

float FloatAtLeast(double v)
{
    float f = float(v);
    if (double(f) < v)
        f = std::nextafter(f, INFINITY);
    return f;
}

} // namespace

NonLinearAxis::NonLinearAxis() = default;

void NonLinearAxis::SetLens(int first, int last, int width, bool centred)
{
    // An edge dragged past the other one gives the indices the other way
    // round; the lens shows the rows between them in order.
    if (first > last)
        std::swap(first, last);
    m_LensFirst = first;
    m_LensLast = last;
    PlaceLens(width, centred, RoomBefore(first), RoomAfter(last));
}

double NonLinearAxis::RoomBefore(int firstInside) const
{
    return firstInside > 0 ? kContextRoom : 0.0;
}

double NonLinearAxis::RoomAfter(int lastInside) const
{
    return lastInside < m_LastIndex ? kContextRoom : 0.0;
}

void NonLinearAxis::PlaceLens(int width, bool centred, double roomLeft, double roomRight)
{
    const float half = float(std::max(width, 0)) * 0.5f;
    const double start = m_StartPoint.x();
    const double end = m_EndPoint.x();
    const double length = std::max(end - start, 0.0);
    if (centred) {
        // The lens stays in the middle: both sides keep the larger room.
        double room = std::max(roomLeft, roomRight);
        if (2.0 * room + 1.0 > length)
            room = std::max(length - 1.0, 0.0) * 0.5;
        const double centre = (start + end) * 0.5;
        const double reach = std::max(0.0, std::min(double(half), length * 0.5 - room));
        m_LensStartPixel = FloatAtLeast(centre - reach);
        m_LensEndPixel = FloatAtMost(centre + reach);
        return;
    }
    roomLeft = std::max(roomLeft, kContextRoom);
    if (roomLeft + roomRight + 1.0 > length) {
        const double scale = std::max(length - 1.0, 0.0) / (roomLeft + roomRight);
        roomLeft *= scale;
        roomRight *= scale;
    }
    const double lo = start + roomLeft;
    const double hi = std::max(end - roomRight, lo);
    // Over the plain linear position of the indices, whatever mapping this
    // axis has now.
    const double p = start + double(TimeAxis::IndexToPixel(m_LensFirst));
    const double q = start + double(TimeAxis::IndexToPixel(m_LensLast));
    float lensStart = std::max(float(p - double(half)), FloatAtLeast(lo));
    float lensEnd = std::min(float(q + double(half)), FloatAtMost(hi));
    if (lensEnd - lensStart < 1.0f) {
        // Cut to under a pixel (or inside out) by a room: as wide as asked,
        // as near its rows as the rooms let it be.
        const double wide = std::min(std::max(double(width), 1.0), hi - lo);
        const double from = std::clamp((p + q) * 0.5 - wide * 0.5, lo, hi - wide);
        lensStart = FloatAtLeast(from);
        lensEnd = std::max(lensStart, FloatAtMost(from + wide));
    }
    m_LensStartPixel = lensStart;
    m_LensEndPixel = lensEnd;
}

void NonLinearAxis::ClearLens()
{
    m_LensFirst = -1;
    m_LensLast = -1;
    m_LensStartPixel = -1.0f;
    m_LensEndPixel = -1.0f;
}

NonLinearAxis::Section NonLinearAxis::WholeAxis() const
{
    return {m_StartPoint.x(), m_EndPoint.x(), m_LastIndex + 1, 0, false, 0};
}

// A section holds the indices from its base to the index at its right edge,
// both included; the leftmost one ends with the index before the lens, which
// lies on the lens start as the lens's first does.
NonLinearAxis::Section NonLinearAxis::IndexSection(int index) const
{
    if (!LensDrawn())
        return WholeAxis();
    const double start = m_StartPoint.x();
    const double p = double(m_LensStartPixel);
    const double q = double(m_LensEndPixel);
    if (index < m_LensFirst)
        return {start, p, m_LensFirst, 0, false, 1};
    if (index <= m_LensLast)
        return {p, q, m_LensLast - m_LensFirst + 1, m_LensFirst, m_AxisType != Linear, 2};
    return {q, m_EndPoint.x(), m_LastIndex - m_LensLast + 1, m_LensLast, false, 3};
}

NonLinearAxis::Section NonLinearAxis::PixelSection(float x) const
{
    if (!LensSet())
        return WholeAxis();
    const double start = m_StartPoint.x();
    const double p = double(m_LensStartPixel);
    const double q = double(m_LensEndPixel);
    if (x < m_LensStartPixel)
        return {start, p, m_LensFirst, 0, false, 1};
    if (x < m_LensEndPixel)
        return {p, q, m_LensLast - m_LensFirst + 1, m_LensFirst, false, 2};
    return {q, m_EndPoint.x(), m_LastIndex - m_LensLast + 1, m_LensLast, false, 3};
}

std::vector<long long> NonLinearAxis::SectionStarts() const
{
    return {m_LensFirst, (long long)m_LensLast + 1};
}

float NonLinearAxis::IndexToPixel(int index)
{
    const Section s = IndexSection(index);
    const int k = index - s.base;
    const double start = m_StartPoint.x();
    if (s.id == 0)
        return LinearSectionOffset(s.a, s.b, s.count, k);
    // The last index of a section lies exactly on its right edge, where the
    // next section starts: in single precision it could land a little past
    // it and the line would step back there.
    if (s.count > 1 && k >= s.count - 1)
        return float(s.b - start);
    // A section of a single index has it at its start.
    const float offset = s.count <= 1 ? 0.0f
                         : s.slitted  ? SlittedAxis::SlittedOffset(float(s.b - s.a), s.count - 1, k)
                                      : LinearSectionOffset(s.a, s.b, s.count, k);
    const double inside = std::min(double(offset), std::max(s.b - s.a, 0.0));
    // Formed in double, returned as float.
    return float(inside + (s.a - start));
}

int NonLinearAxis::PixelToIndex(float x)
{
    const Section s = PixelSection(x);
    if (s.id == 0)
        return TimeAxis::PixelToIndex(x);
    int k = LinearSectionIndex(s.a, s.b, s.count, x);
    // Rounding must not take a pixel inside the section past its last index.
    if (double(x) <= s.b)
        k = std::min(k, std::max(s.count - 1, 0));
    return s.base + k;
}

QVector<IndexRange> NonLinearAxis::MonotonePieces(int first, int last)
{
    if (!LensDrawn())
        return TimeAxis::MonotonePieces(first, last);
    // Every section is linear, or slitted over its own indices from 0 up:
    // a line bisects each on its own.
    return SplitBySection(first, last, SectionStarts(), [this](int i) { return IndexSection(i).id; });
}
