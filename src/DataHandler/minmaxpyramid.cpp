/*
 * Summarises a column as minimum and maximum per block of rows, then per group of blocks, level
 * over level. Build fills the levels from the bottom up; MinMax reads raw rows only at the ragged
 * ends of a range and leaves the whole blocks between to QueryBlocks, which climbs the levels. The
 * array passed to MinMax must therefore still hold the values that Build saw.
 */
#include "minmaxpyramid.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {
// A search starts at lo = +infinity and hi = -infinity, so the first usable value replaces both,
// and lo > hi afterwards means none was found.
const double kNone = std::numeric_limits<double>::infinity();

inline void Take(double value, double& lo, double& hi)
{
    // Written so that NaN, the infinities and doubles beyond the float range
    // (which no plot can draw) leave both untouched.
    if (!(std::fabs(value) <= double(std::numeric_limits<float>::max())))
        return;
    if (value < lo)
        lo = value;
    if (value > hi)
        hi = value;
}
} // namespace

void MinMaxPyramid::Clear()
{
    m_Levels.clear();
    m_Count = 0;
}

size_t MinMaxPyramid::GetMemoryUsage() const
{
    size_t bytes = 0;
    for (const std::vector<Extremes>& level : m_Levels)
        bytes += level.capacity() * sizeof(Extremes);
    return bytes;
}

void MinMaxPyramid::Build(const double* values, int count)
{
    Clear();
    if (!values || count <= 0)
        return;
    m_Count = count;
    // Rounded up so that a partial last block counts: 1000 rows give 32 blocks, the last with 8
    // rows. The sum is 64-bit because a count near the int limit would overflow.
    const long long blocks = (static_cast<long long>(count) + kBaseBlock - 1) / kBaseBlock;
    std::vector<Extremes> base(static_cast<size_t>(blocks));
    for (long long b = 0; b < blocks; ++b) {
        double lo = kNone;
        double hi = -kNone;
        const long long first = b * kBaseBlock;
        const long long last = std::min<long long>(first + kBaseBlock, count);
        for (long long r = first; r < last; ++r)
            Take(values[r], lo, hi);
        // A block without a usable value keeps the inverted infinities, which change nothing when
        // merged into a higher level.
        base[static_cast<size_t>(b)] = Extremes{lo, hi};
    }
    m_Levels.push_back(std::move(base));
    // Stops once a level has at most 4 entries: 32 blocks give levels of 32, 8 and 2.
    while (m_Levels.back().size() > static_cast<size_t>(kFanOut)) {
        const std::vector<Extremes>& below = m_Levels.back();
        const size_t n = (below.size() + kFanOut - 1) / kFanOut;
        std::vector<Extremes> level(n);
        for (size_t i = 0; i < n; ++i) {
            double lo = kNone;
            double hi = -kNone;
            const size_t last = std::min(below.size(), (i + 1) * kFanOut);
            for (size_t j = i * kFanOut; j < last; ++j) {
                lo = std::min(lo, below[j].lo);
                hi = std::max(hi, below[j].hi);
            }
            level[i] = Extremes{lo, hi};
        }
        // This may reallocate m_Levels and leave the reference below dangling, so it comes last
        // and the next pass fetches the reference anew.
        m_Levels.push_back(std::move(level));
    }
}

bool MinMaxPyramid::ScanMinMax(const double* values, int from, int to, double& lo, double& hi)
{
    double l = kNone;
    double h = -kNone;
    for (int r = from; r < to; ++r)
        Take(values[r], l, h);
    if (l > h)
        return false;
    lo = l;
    hi = h;
    return true;
}

bool MinMaxPyramid::ScanFinite(const double* values, int count, double& lo, double& hi)
{
    double l = HUGE_VAL;
    double h = -HUGE_VAL;
    for (int i = 0; values && i < count; ++i) {
        if (!std::isfinite(values[i]))
            continue;
        l = std::min(l, values[i]);
        h = std::max(h, values[i]);
    }
    if (!(h >= l))
        return false;
    lo = l;
    hi = h;
    return true;
}

void MinMaxPyramid::ScanBlocks(const std::vector<Extremes>& blocks, long long a, long long b, double& lo, double& hi)
{
    for (long long i = a; i < b; ++i) {
        const Extremes& e = blocks[static_cast<size_t>(i)];
        if (e.lo < lo)
            lo = e.lo;
        if (e.hi > hi)
            hi = e.hi;
    }
}

// Blocks [a, b) of one level, all of them whole.
void MinMaxPyramid::QueryBlocks(size_t level, long long a, long long b, double& lo, double& hi) const
{
    const std::vector<Extremes>& blocks = m_Levels[level];
    // The top level has nothing above it, and fewer than 8 blocks are cheap to scan directly.
    if (level + 1 >= m_Levels.size() || b - a < 2 * kFanOut) {
        ScanBlocks(blocks, a, b, lo, hi);
        return;
    }
    // The start rounds up and the end down, so only parents lying wholly inside the range are
    // used. Blocks [1, 9) give parent 1, which covers blocks 4 to 7; blocks 1 to 3 and 8 are
    // scanned here.
    const long long a2 = (a + kFanOut - 1) / kFanOut;
    const long long b2 = b / kFanOut;
    if (a2 >= b2) {
        ScanBlocks(blocks, a, b, lo, hi);
        return;
    }
    ScanBlocks(blocks, a, a2 * kFanOut, lo, hi);
    ScanBlocks(blocks, b2 * kFanOut, b, lo, hi);
    QueryBlocks(level + 1, a2, b2, lo, hi);
}

bool MinMaxPyramid::MinMax(const double* values, int from, int to, double& lo, double& hi) const
{
    // Clipping keeps reads within the rows summarised; a cleared pyramid has count 0, so every
    // range ends up empty.
    from = std::max(from, 0);
    to = std::min(to, m_Count);
    if (from >= to)
        return false;
    if (m_Levels.empty())
        return ScanMinMax(values, from, to, lo, hi);
    double l = kNone;
    double h = -kNone;
    const long long a = (static_cast<long long>(from) + kBaseBlock - 1) / kBaseBlock;
    const long long b = static_cast<long long>(to) / kBaseBlock;
    // No whole block fits, as for rows [10, 40), where a and b are both 1.
    if (a >= b) {
        for (int r = from; r < to; ++r)
            Take(values[r], l, h);
    } else {
        // For rows [10, 300), a is 1 and b is 9: rows 10 to 31 and 288 to 299 are read singly, the
        // rest through blocks.
        for (long long r = from; r < a * kBaseBlock; ++r)
            Take(values[r], l, h);
        for (long long r = b * kBaseBlock; r < to; ++r)
            Take(values[r], l, h);
        QueryBlocks(0, a, b, l, h);
    }
    if (l > h)
        return false;
    lo = l;
    hi = h;
    return true;
}
