#include "missingsamples.h"

#include "Common/powerscale.h"
#include "dataset.h"
#include "runningsums.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace {

// The column rows [from, to) of an attribute, or null where they lie
// outside the data.
const double* ColumnRange(const DataSet* data, int attribute, int from, int to)
{
    if (!data || attribute < 0 || attribute >= data->GetAttributeCount() || from < 0 || to < from
        || to > data->GetColumnLength(attribute))
        return nullptr;
    const double* column = data->GetColumnData(attribute);
    return column ? column + from : nullptr;
}

// shift + deviations / n rounded once: the quotient's remainder and the
// sum's rounding error are carried to the last addition, so where the
// deviations sum exactly (values of few digits) the mean is the nearest
// double to the exact one, as a plain sum that lost nothing gives it.
double ShiftedMean(double shift, double deviations, double n)
{
    const double quotient = deviations / n;
    const double remainder = std::fma(-quotient, n, deviations) / n;
    const double sum = shift + quotient;
    const double part = sum - shift;
    const double error = (shift - (sum - part)) + (quotient - part);
    return sum + (error + remainder);
}

// The raw values of a column at a large offset (a barometer at 1013.25 hPa
// that varies by 1e-4) would lose the last digits of their sum to the
// offset: summed as deviations from the first value present they are
// numbers of the column's spread.
//
// The sum of (v - shift) * scale over the values present of values[first
// .. count), shift being values[first], written v * scale - shift * scale
// (the same number, exactly, without the overflow of the difference of two
// samples near the largest double); extends *lo, *hi and counts *present.
double PresentDeviations(const double* values, std::int64_t first, std::int64_t count, double scale, double* lo,
                         double* hi, std::int64_t* present)
{
    const double shift = values[first] * scale;
    double deviations = 0.0;
    *present = 0;
    for (std::int64_t i = first; i < count; ++i) {
        const double v = values[i];
        if (MissingSamples::IsMissing(v))
            continue;
        deviations += v * scale - shift;
        *lo = std::min(*lo, v);
        *hi = std::max(*hi, v);
        ++*present;
    }
    return deviations;
}

} // namespace

MissingSamples::MissingSamples(const double* values, std::int64_t count)
    : m_Length(values ? std::max<std::int64_t>(count, 0) : 0)
{
    for (std::int64_t i = 0; i < m_Length; ++i)
        if (IsMissing(values[i]))
            m_Positions.push_back(i);
}

MissingSamples::MissingSamples(const DataSet* data, int attribute, int from, int to)
{
    if (const double* values = ColumnRange(data, attribute, from, to))
        *this = MissingSamples(values, to - from);
}

std::int64_t MissingSamples::CountIn(std::int64_t first, std::int64_t last) const
{
    if (last <= first || m_Positions.empty())
        return 0;
    const auto a = std::lower_bound(m_Positions.begin(), m_Positions.end(), first);
    const auto b = std::lower_bound(a, m_Positions.end(), last);
    return b - a;
}

std::int64_t MissingSamples::NextAt(std::int64_t position) const
{
    const auto it = std::lower_bound(m_Positions.begin(), m_Positions.end(), position);
    return it == m_Positions.end() ? m_Length : *it;
}

namespace {

// Calls mark(a, b) for each run [a, b) of window starts in [first, last)
// whose window of `width` holds one of the sorted `positions`. A missing
// sample at p lies in the windows starting at p - width + 1 .. p; runs of
// them that overlap are given once.
template <typename Mark>
void ForEachHeldRun(const std::vector<std::int64_t>& positions, std::int64_t first, std::int64_t last, int width,
                    Mark mark)
{
    std::int64_t marked = first; // every start below this is done
    for (auto it = std::lower_bound(positions.begin(), positions.end(), first - width + 1); it != positions.end();
         ++it) {
        const std::int64_t a = std::max(std::max(*it - width + 1, first), marked);
        if (a >= last)
            break;
        const std::int64_t b = std::min(*it + 1, last);
        if (b <= a)
            continue;
        mark(a, b);
        marked = std::max(marked, b);
    }
}

} // namespace

void MissingSamples::MarkWindows(std::int64_t first, std::int64_t last, int width, double* out) const
{
    if (last <= first || width < 1 || m_Positions.empty())
        return;
    const double none = std::numeric_limits<double>::quiet_NaN();
    ForEachHeldRun(m_Positions, first, last, width, [&](std::int64_t a, std::int64_t b) {
        for (std::int64_t s = a; s < b; ++s)
            out[s - first] = none;
    });
}

void MissingSamples::WindowMask(std::int64_t first, std::int64_t last, int width, unsigned char* mask) const
{
    if (last <= first)
        return;
    std::memset(mask, 0, static_cast<size_t>(last - first));
    if (width < 1)
        return;
    ForEachHeldRun(m_Positions, first, last, width, [&](std::int64_t a, std::int64_t b) {
        std::memset(mask + (a - first), 1, static_cast<size_t>(b - a));
    });
}

void MissingSamples::WindowSums(const double* values, std::int64_t first, std::int64_t last, int width, double* out,
                                bool squares) const
{
    if (last <= first || width < 1)
        return;
    auto sums = squares ? RunningSums::WindowSquareSums : RunningSums::WindowSums;
    // Window starts taken a stretch at a time, so that the copy with its
    // missing samples set to 0 stays small; a stretch without one reads the
    // series itself.
    const std::int64_t stretch = std::int64_t(1) << 16;
    std::vector<double> filled;
    for (std::int64_t s0 = first; s0 < last; s0 += stretch) {
        const std::int64_t s1 = std::min(last, s0 + stretch);
        const std::int64_t end = s1 + width - 1; // positions [s0, end) are read
        if (CountIn(s0, end) == 0) {
            sums(values, 0, s0, s1, width, out + (s0 - first));
            continue;
        }
        filled.assign(values + s0, values + end);
        ZeroFill(filled.data(), end - s0);
        sums(filled.data(), s0, s0, s1, width, out + (s0 - first));
        MarkWindows(s0, s1, width, out + (s0 - first));
    }
}

bool MissingSamples::ColumnHasValues(const DataSet* data, int attribute)
{
    if (!data || attribute < 0 || attribute >= data->GetAttributeCount())
        return false;
    return data->GetMinValue(attribute) <= data->GetMaxValue(attribute);
}

std::vector<double> MissingSamples::ZeroFilled(const double* values, std::int64_t count)
{
    std::vector<double> out(values ? static_cast<size_t>(std::max<std::int64_t>(count, 0)) : 0);
    for (size_t i = 0; i < out.size(); ++i)
        out[i] = IsMissing(values[i]) ? 0.0 : values[i];
    return out;
}

std::int64_t MissingSamples::ZeroFill(double* values, std::int64_t count)
{
    std::int64_t missing = 0;
    for (std::int64_t i = 0; values && i < count; ++i)
        if (IsMissing(values[i])) {
            values[i] = 0.0;
            ++missing;
        }
    return missing;
}

PresentStatistics PresentStatistics::Of(const double* values, std::int64_t count)
{
    PresentStatistics s;
    if (!values || count <= 0)
        return s;
    std::int64_t first = 0;
    while (first < count && MissingSamples::IsMissing(values[first]))
        ++first;
    s.missing = count;
    if (first == count)
        return s;
    double lo = values[first];
    double hi = lo;
    std::int64_t present = 0;
    double deviations = PresentDeviations(values, first, count, 1.0, &lo, &hi, &present);
    // Values near the largest double sum past it: summed again scaled (the
    // extremes are known now), which changes nothing but the exponent.
    const double scale = PowerScale::Down(lo, hi);
    const double n = double(present);
    s.present = present;
    s.missing = count - present;
    if (std::isfinite(deviations))
        s.mean = ShiftedMean(values[first], deviations, n);
    else
        s.mean = PowerScale::Up(
            ShiftedMean(values[first] * scale, PresentDeviations(values, first, count, scale, &lo, &hi, &present), n),
            scale);
    s.sum = s.mean * n;
    s.min = lo;
    s.max = hi;
    // The spread from the deviations about the mean: no cancellation. Their
    // squares are summed scaled, so that neither overflows nor vanishes.
    const double centre = s.mean * scale;
    double squares = 0.0;
    for (std::int64_t i = first; i < count; ++i) {
        const double v = values[i];
        if (!MissingSamples::IsMissing(v))
            squares += (v * scale - centre) * (v * scale - centre);
    }
    // scale^2 is a power of four, so the root of the scaled mean square is
    // the scaled root, to the bit.
    s.variance = PowerScale::Up(PowerScale::Up(squares / n, scale), scale);
    s.deviation = PowerScale::Up(std::sqrt(squares / n), scale);
    if (present > 1) {
        s.sampleVariance = PowerScale::Up(PowerScale::Up(squares / double(present - 1), scale), scale);
        s.sampleDeviation = PowerScale::Up(std::sqrt(squares / double(present - 1)), scale);
    }
    return s;
}

PresentStatistics PresentStatistics::Of(const DataSet* data, int attribute, int from, int to)
{
    const double* values = ColumnRange(data, attribute, from, to);
    return values ? Of(values, to - from) : PresentStatistics();
}

void WindowMoments(const MissingSamples& missing, const double* values, std::int64_t first, std::int64_t last,
                   int width, double* means, double* spreads)
{
    if (last <= first || width < 1)
        return;
    // The kernel carries a value only into the windows that hold it, so the
    // series is read as it is (a missing sample there may be NaN or a
    // stand-in) and those windows are marked afterwards.
    RunningSums::WindowMoments(values, 0, first, last, width, means, spreads);
    missing.MarkWindows(first, last, width, means);
    missing.MarkWindows(first, last, width, spreads);
}
