#include "thresholdstripmodel.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {
// Below this many columns a rebuild is cheaper than starting threads.
const int kParallelColumns = 1 << 16;

inline size_t Words(int columns)
{
    return (size_t(std::max(columns, 0)) + 63) / 64;
}
} // namespace

ThresholdStripModel::ThresholdStripModel() = default;

void ThresholdStripModel::SetResults(float** results, int rows, int columns)
{
    m_Results = results;
    m_Rows = results ? std::max(rows, 0) : 0;
    m_Columns = results ? std::max(columns, 0) : 0;
    const size_t words = Words(m_Columns);
    m_RemovedBits.assign(words, 0);
    FillBits(m_RemovedBits, m_Removed, m_Columns);
    m_RejectedBits.assign(words, 0);
    FillBits(m_RejectedBits, m_Rejected, m_Columns);
    m_ExcludedBits.assign(words, 0);
    FillBits(m_ExcludedBits, m_ExcludedList, m_Columns);
    m_Best.clear();
    m_Best.shrink_to_fit();
    m_BestDirty = true;
    m_CentresDirty = true;
    m_ShownDirty = true;
    Changed();
}

void ThresholdStripModel::FillBits(Bits& bits, const QList<int>& positions, int columns)
{
    for (int p : positions) {
        if (p >= 0 && p < columns)
            SetBit(bits, p);
    }
}

void ThresholdStripModel::SetCentres(bool** centres)
{
    m_Centres = centres;
    m_CentresDirty = true;
    m_ShownDirty = true;
    Changed();
}

void ThresholdStripModel::SetRejected(const QList<int>& positions)
{
    if (positions == m_Rejected)
        return;
    m_Rejected = positions;
    m_RejectedBits.assign(Words(m_Columns), 0);
    FillBits(m_RejectedBits, m_Rejected, m_Columns);
    m_ShownDirty = true;
    Changed();
}

void ThresholdStripModel::SetExcluded(const QList<int>& positions)
{
    if (positions == m_ExcludedList)
        return;
    m_ExcludedList = positions;
    m_ExcludedBits.assign(Words(m_Columns), 0);
    FillBits(m_ExcludedBits, m_ExcludedList, m_Columns);
    m_ShownDirty = true;
    Changed();
}

void ThresholdStripModel::EnsureCentres()
{
    if (!m_CentresDirty)
        return;
    m_CentresDirty = false;
    const size_t words = Words(m_Columns);
    if (!m_Centres) {
        m_CentreBits.assign(words, ~uint64_t(0));
        return;
    }
    m_CentreBits.assign(words, 0);
    const long long count = static_cast<long long>(words);
#pragma omp parallel for schedule(static) if (m_Columns > kParallelColumns)
    for (long long w = 0; w < count; ++w) {
        const int first = int(w * 64);
        const int last = std::min(m_Columns, first + 64);
        uint64_t word = 0;
        for (int r = 0; r < m_Rows; ++r) {
            const bool* row = m_Centres[r];
            if (!row)
                continue;
            for (int i = first; i < last; ++i)
                word |= uint64_t(row[i] ? 1u : 0u) << (i - first);
        }
        m_CentreBits[size_t(w)] = word;
    }
}

void ThresholdStripModel::EnsureShown()
{
    EnsureCentres();
    if (!m_ShownDirty)
        return;
    m_ShownDirty = false;
    const size_t words = Words(m_Columns);
    m_ShownBits.resize(words);
    for (size_t w = 0; w < words; ++w)
        m_ShownBits[w] = m_CentreBits[w] & ~(m_RejectedBits[w] | m_RemovedBits[w] | m_ExcludedBits[w]);
    if (words && (m_Columns & 63))
        m_ShownBits[words - 1] &= (uint64_t(1) << (m_Columns & 63)) - 1;
}

void ThresholdStripModel::EnsureBest()
{
    if (!m_BestDirty)
        return;
    m_BestDirty = false;
    m_Best.assign(size_t(m_Columns), -std::numeric_limits<float>::infinity());
    if (!m_Results)
        return;
    for (int r = 0; r < m_Rows; ++r) {
        const float* row = m_Results[r];
        if (!row)
            continue;
        float* best = m_Best.data();
#pragma omp parallel for schedule(static) if (m_Columns > kParallelColumns)
        for (int i = 0; i < m_Columns; ++i)
            best[i] = std::max(best[i], row[i]);
    }
}

float ThresholdStripModel::BestScore(int column)
{
    if (column < 0 || column >= m_Columns)
        return -std::numeric_limits<float>::infinity();
    EnsureBest();
    return m_Best[size_t(column)];
}

bool ThresholdStripModel::IsCentre(int position)
{
    if (position < 0 || position >= m_Columns)
        return false;
    EnsureCentres();
    return TestBit(m_CentreBits, position);
}

bool ThresholdStripModel::IsShown(int position)
{
    if (position < 0 || position >= m_Columns)
        return false;
    EnsureShown();
    return TestBit(m_ShownBits, position);
}

int ThresholdStripModel::RemoveRange(long long first, long long end)
{
    first = std::max<long long>(first, 0);
    end = std::min<long long>(end, m_Columns);
    if (end <= first)
        return 0;
    EnsureCentres();
    int added = 0;
    for (int i = int(first); i < int(end); ++i) {
        if (!TestBit(m_CentreBits, i))
            continue;
        m_Removed.append(i);
        SetBit(m_RemovedBits, i);
        ++added;
    }
    if (added) {
        m_ShownDirty = true;
        Changed();
    }
    return added;
}

int ThresholdStripModel::AddRemoved(const QList<int>& positions)
{
    int added = 0;
    for (int p : positions) {
        if (p < 0 || p >= m_Columns || TestBit(m_RemovedBits, p))
            continue;
        m_Removed.append(p);
        SetBit(m_RemovedBits, p);
        ++added;
    }
    if (added) {
        m_ShownDirty = true;
        Changed();
    }
    return added;
}

float ThresholdStripModel::SpacePerItem(int width) const
{
    if (m_Columns <= 0 || width <= kMargin)
        return 0.0f;
    return float(width - kMargin) / float(m_Columns);
}

float ThresholdStripModel::PositionX(int column, int width) const
{
    return float(column) * SpacePerItem(width) + float(kMargin);
}

void ThresholdStripModel::DragRange(int x0, int x1, int width, long long& first, long long& end) const
{
    first = 0;
    end = 0;
    const float step = SpacePerItem(width);
    if (!(step > 0.0f))
        return;
    const float a = float(x0 - kMargin) / step;
    const float b = float(x1 - kMargin) / step;
    // Integers i with trunc(a) <= i < b.
    first = std::max<long long>(0, static_cast<long long>(std::trunc(double(a))));
    end = std::min<long long>(m_Columns, static_cast<long long>(std::ceil(double(b))));
}

int ThresholdStripModel::FirstColumnAtPixel(int pixel, float step) const
{
    int lo = 0;
    int hi = m_Columns;
    while (lo < hi) {
        const int mid = lo + (hi - lo) / 2;
        const float x = float(mid) * step + float(kMargin);
        if (static_cast<int>(x) >= pixel)
            hi = mid;
        else
            lo = mid + 1;
    }
    return lo;
}

const ThresholdStripModel::PixelSums& ThresholdStripModel::Aggregate(int width, bool withScores)
{
    width = std::max(width, 0);
    if (!m_AggregateDirty && m_Sums.width == width && (m_AggregateScores || !withScores))
        return m_Sums;
    m_AggregateDirty = false;
    m_AggregateScores = withScores;
    ++m_AggregateCount;
    m_Sums.width = width;
    m_Sums.count.assign(size_t(width), 0);
    m_Sums.sum.assign(size_t(width), 0.0);
    const float step = SpacePerItem(width);
    if (!HasResults() || !(step > 0.0f))
        return m_Sums;
    EnsureShown();
    if (withScores)
        EnsureBest();

    // Column range of each pixel column; whatever float rounding pushes past
    // the right edge counts in the last pixel column.
    std::vector<int> start(size_t(width) + 1, m_Columns);
    for (int p = kMargin; p < width; ++p)
        start[size_t(p)] = FirstColumnAtPixel(p, step);

    const uint64_t* shown = m_ShownBits.data();
    const float* best = withScores ? m_Best.data() : nullptr;
    int* counts = m_Sums.count.data();
    double* sums = m_Sums.sum.data();
#pragma omp parallel for schedule(dynamic, 16) if (m_Columns > kParallelColumns)
    for (int p = kMargin; p < width; ++p) {
        const int a = start[size_t(p)];
        const int b = start[size_t(p) + 1];
        int count = 0;
        double sum = 0.0;
        int i = a;
        while (i < b) {
            const size_t w = size_t(i) >> 6;
            const int bit = i & 63;
            const int span = std::min(64 - bit, b - i);
            uint64_t word = shown[w] >> bit;
            if (span < 64)
                word &= (uint64_t(1) << span) - 1;
            if (best) {
                while (word) {
                    const int k = __builtin_ctzll(word);
                    sum += double(best[i + k]);
                    ++count;
                    word &= word - 1;
                }
            } else {
                count += __builtin_popcountll(word);
            }
            i += span;
        }
        counts[p] = count;
        sums[p] = sum;
    }
    return m_Sums;
}
