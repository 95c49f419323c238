#include "nonlinearaxis.h"

#include "slittedaxis.h"

#include <algorithm>

NonLinearAxis::NonLinearAxis() = default;

void NonLinearAxis::SetLens(int first, int last, int width, bool centred)
{
    m_LensFirst = first;
    m_LensLast = last;
    const float half = float(width) * 0.5f;
    const double start = m_StartPoint.x();
    const double end = m_EndPoint.x();
    if (centred) {
        const double centre = (start + end) * 0.5;
        m_LensStartPixel = float(centre - double(half));
        m_LensEndPixel = float(centre + double(half));
        return;
    }
    // Over the plain linear position of the indices, whatever mapping this
    // axis has now.
    const double p = start + double(TimeAxis::IndexToPixel(first));
    const double q = start + double(TimeAxis::IndexToPixel(last));
    m_LensStartPixel = std::max(float(p - double(half)), float(start + 20.0));
    m_LensEndPixel = std::min(float(q + double(half)), float(end));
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
        return {p, q, m_LensLast - m_LensFirst, m_LensFirst, m_AxisType != Linear, 2};
    return {q, m_EndPoint.x(), m_LastIndex - m_LensLast, m_LensLast, false, 3};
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
        return {p, q, m_LensLast - m_LensFirst, m_LensFirst, false, 2};
    return {q, m_EndPoint.x(), m_LastIndex - m_LensLast, m_LensLast, false, 3};
}

std::vector<long long> NonLinearAxis::SectionStarts() const
{
    return {m_LensFirst, (long long)m_LensLast + 1};
}

float NonLinearAxis::IndexToPixel(int index)
{
    const Section s = IndexSection(index);
    const int k = index - s.base;
    const float offset = s.slitted ? SlittedAxis::SlittedOffset(float(s.b - s.a), s.count - 1, k)
                                   : LinearSectionOffset(s.a, s.b, s.count, k);
    // Formed in double, returned as float.
    return float(double(offset) + (s.a - m_StartPoint.x()));
}

int NonLinearAxis::PixelToIndex(float x)
{
    const Section s = PixelSection(x);
    if (s.id == 0)
        return TimeAxis::PixelToIndex(x);
    return s.base + LinearSectionIndex(s.a, s.b, s.count, x);
}

bool NonLinearAxis::IsMonotonic() const
{
    return !LensDrawn();
}

QVector<IndexRange> NonLinearAxis::MonotonePieces(int first, int last)
{
    if (!LensDrawn())
        return TimeAxis::MonotonePieces(first, last);
    // Every section is linear, or slitted over its own indices from 0 up,
    // so each keeps one direction.
    return SplitBySection(first, last, SectionStarts(), [this](int i) { return IndexSection(i).id; });
}
