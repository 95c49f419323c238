/*
 * Keeps the centre, rejected, removed and excluded positions as bit sets, combines them into the
 * shown set and sums that set per pixel column. Setters only update lists and bits and raise dirty
 * flags; the work happens in EnsureCentres, EnsureShown and Aggregate when a result is asked for.
 * Changed forces a full new sum, while RemovedBetween records a column range so that Aggregate
 * repeats only the pixel columns it touches. The position lists outlive a change of matrix, and
 * the bit sets are refilled from them.
 */
#include "thresholdstripmodel.h"

#include "pixelcolumns.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {
// Below this many columns a rebuild is cheaper than starting threads.
const int kParallelColumns = 1 << 16;

// Rounds up to whole 64-bit words: 64 columns take one word, 65 take two.
inline size_t Words(int columns)
{
    return (size_t(std::max(columns, 0)) + 63) / 64;
}

QList<int> ToList(const std::vector<int>& positions)
{
    QList<int> out;
    out.reserve(int(positions.size()));
    for (int p : positions)
        out.append(p);
    return out;
}
} // namespace

ThresholdStripModel::ThresholdStripModel() = default;

template <typename Positions>
void ThresholdStripModel::FillBits(Bits& bits, const Positions& positions, int columns)
{
    bits.assign(Words(columns), 0);
    for (int p : positions) {
        // Positions outside the matrix get no bit but stay in their list, so a later, wider matrix
        // picks them up again.
        if (p >= 0 && p < columns)
            SetBit(bits, p);
    }
}

void ThresholdStripModel::SetResults(float** results, int rows, int columns)
{
    m_Results = results;
    m_Rows = results ? std::max(rows, 0) : 0;
    m_Columns = results ? std::max(columns, 0) : 0;
    // The bit sets are sized by the column count and must be refilled before any of them is tested
    // against the new matrix. The centre matrix is read later with the new rows and columns, so it
    // has to match them by the next query.
    FillBits(m_RemovedBits, m_Removed, m_Columns);
    FillBits(m_RejectedBits, m_Rejected, m_Columns);
    FillBits(m_ExcludedBits, m_Excluded, m_Columns);
    m_CentresDirty = true;
    m_ShownDirty = true;
    Changed();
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
    // An equal list, order included, keeps the cached sums valid.
    if (positions == m_Rejected)
        return;
    m_Rejected = positions;
    FillBits(m_RejectedBits, m_Rejected, m_Columns);
    m_ShownDirty = true;
    Changed();
}

void ThresholdStripModel::SetExcluded(const QList<int>& positions)
{
    if (int(m_Excluded.size()) == positions.size()
        && std::equal(m_Excluded.begin(), m_Excluded.end(), positions.begin()))
        return;
    // An own copy, not a share of the twin strip's list: sharing it would
    // make the twin copy its whole list on its next removal.
    m_Excluded.assign(positions.begin(), positions.end());
    FillBits(m_ExcludedBits, m_Excluded, m_Columns);
    m_ShownDirty = true;
    Changed();
}

void ThresholdStripModel::SetExcluded(const std::vector<int>& positions)
{
    const size_t old = m_Excluded.size();
    // When the old list is a prefix of the new one, only the tail is handled: from {5, 9} to {5,
    // 9, 12} sets bit 12 and marks [12, 13). A shorter or different list takes the full refill
    // below, because bits may then have to be cleared.
    if (positions.size() >= old && std::equal(m_Excluded.begin(), m_Excluded.end(), positions.begin())) {
        // The twin strip's removed list only grows: take its new tail.
        int lo = m_Columns;
        int hi = 0;
        m_Excluded.insert(m_Excluded.end(), positions.begin() + std::ptrdiff_t(old), positions.end());
        for (size_t k = old; k < positions.size(); ++k) {
            const int p = positions[k];
            if (p < 0 || p >= m_Columns)
                continue;
            SetBit(m_ExcludedBits, p);
            lo = std::min(lo, p);
            hi = std::max(hi, p + 1);
        }
        // lo starts at the column count and hi at 0, so this fails when the tail is empty or lies
        // wholly outside the matrix.
        if (hi > lo)
            RemovedBetween(lo, hi);
        return;
    }
    m_Excluded = positions;
    FillBits(m_ExcludedBits, m_Excluded, m_Columns);
    m_ShownDirty = true;
    Changed();
}

QList<int> ThresholdStripModel::GetRemovedList() const
{
    return ToList(m_Removed);
}

QList<int> ThresholdStripModel::GetExcluded() const
{
    return ToList(m_Excluded);
}

void ThresholdStripModel::EnsureCentres()
{
    if (!m_CentresDirty)
        return;
    m_CentresDirty = false;
    const size_t words = Words(m_Columns);
    if (!m_Centres) {
        // This also sets bits past the last column; EnsureShown masks them off, and the other
        // readers stay within the column count.
        m_CentreBits.assign(words, ~uint64_t(0));
        return;
    }
    m_CentreBits.assign(words, 0);
    const long long count = static_cast<long long>(words);
#pragma omp parallel for schedule(static) if (m_Columns > kParallelColumns)
    // Threads split the work by whole words, so no two of them write the same one. Bit i - first
    // is set if any row marks column i.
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
    // All five sets have the same word count here, since each is sized from m_Columns.
    for (size_t w = 0; w < words; ++w)
        m_ShownBits[w] = m_CentreBits[w] & ~(m_RejectedBits[w] | m_RemovedBits[w] | m_ExcludedBits[w]);
    // Clears the unused high bits of the last word. With 70 columns, 70 & 63 is 6, so the mask
    // keeps bits 0 to 5, which are columns 64 to 69. A multiple of 64 has no spare bits.
    if (words && (m_Columns & 63))
        m_ShownBits[words - 1] &= (uint64_t(1) << (m_Columns & 63)) - 1;
}

float ThresholdStripModel::BestScore(int column) const
{
    float best = -std::numeric_limits<float>::infinity();
    if (column < 0 || column >= m_Columns)
        return best;
    for (int r = 0; r < m_Rows; ++r)
        if (m_Results[r])
            best = std::max(best, m_Results[r][column]);
    return best;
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
    // Clipping is done in 64 bits, so the later casts to int cannot overflow.
    first = std::max<long long>(first, 0);
    end = std::min<long long>(end, m_Columns);
    if (end <= first)
        return 0;
    EnsureCentres();
    // Room for every centre of the range at once: a drag over a week of
    // data strikes out millions of positions.
    long long centres = 0;
    // Counts centres word by word. For [60, 70) the first step takes 4 bits from bit 60, the
    // second 6 bits from bit 64.
    for (int i = int(first); i < int(end);) {
        const int bit = i & 63;
        const int span = std::min<long long>(64 - bit, end - i);
        uint64_t word = m_CentreBits[size_t(i) >> 6] >> bit;
        // A full span of 64 needs no mask, and shifting by 64 would be undefined.
        if (span < 64)
            word &= (uint64_t(1) << span) - 1;
        centres += __builtin_popcountll(word);
        i += span;
    }
    const size_t needed = m_Removed.size() + size_t(centres);
    // Doubling at least keeps growth geometric; reserving the exact need would copy the whole list
    // again on every small drag.
    if (needed > m_Removed.capacity())
        m_Removed.reserve(std::max(needed, 2 * m_Removed.capacity()));
    int added = 0;
    // Bits already removed are not checked, so dragging twice over the same centres appends them
    // twice and counts them both times.
    for (int i = int(first); i < int(end); ++i) {
        if (!TestBit(m_CentreBits, i))
            continue;
        m_Removed.push_back(i);
        SetBit(m_RemovedBits, i);
        ++added;
    }
    if (added)
        RemovedBetween(int(first), int(end));
    return added;
}

int ThresholdStripModel::AddRemoved(const QList<int>& positions)
{
    int added = 0;
    int lo = m_Columns;
    int hi = 0;
    for (int p : positions) {
        // The bit is set as soon as a position is taken, so a repeat within the same list is
        // skipped too. Unlike RemoveRange, this does not ask whether the position is a centre.
        if (p < 0 || p >= m_Columns || TestBit(m_RemovedBits, p))
            continue;
        m_Removed.push_back(p);
        SetBit(m_RemovedBits, p);
        lo = std::min(lo, p);
        hi = std::max(hi, p + 1);
        ++added;
    }
    if (added)
        RemovedBetween(lo, hi);
    return added;
}

void ThresholdStripModel::RemovedBetween(int first, int end)
{
    m_ShownDirty = true;
    // A full rebuild is already due and will cover this range.
    if (m_AggregateDirty)
        return;
    if (m_DirtyEnd <= m_DirtyFirst) {
        m_DirtyFirst = first;
        m_DirtyEnd = end;
    } else {
        // One enclosing range is kept, not a list: [10, 20) and [100, 110) become [10, 110), which
        // sums more than needed but never less.
        m_DirtyFirst = std::min(m_DirtyFirst, first);
        m_DirtyEnd = std::max(m_DirtyEnd, end);
    }
}

float ThresholdStripModel::SpacePerItem(int width) const
{
    if (m_Columns <= 0 || width <= kMargin)
        return 0.0f;
    return float(width - kMargin) / float(m_Columns);
}

float ThresholdStripModel::PositionX(int column, int width) const
{
    // Has to stay the same float expression as in PixelColumnStarts, or a position's x and its
    // pixel run could disagree.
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

const ThresholdStripModel::PixelSums& ThresholdStripModel::Aggregate(int width, bool withScores)
{
    width = std::max(width, 0);
    // Sums built with scores also serve a caller that wants only counts, but not the other way
    // round.
    const bool sameLayout = m_Sums.width == width && (m_AggregateScores || !withScores);
    if (!m_AggregateDirty && sameLayout) {
        if (m_DirtyEnd > m_DirtyFirst) {
            // Only positions in [m_DirtyFirst, m_DirtyEnd) left the strip:
            // the pixel columns holding them are summed again, the rest stay.
            ++m_AggregateCount;
            EnsureShown();
            int p0 = width;
            int p1 = kMargin;
            for (int p = kMargin; p < width; ++p) {
                // True when the pixel's run of columns overlaps the dirty range. Without a match
                // p0 stays at width and SumPixels returns at once.
                if (m_Starts[size_t(p)] < m_DirtyEnd && m_Starts[size_t(p) + 1] > m_DirtyFirst) {
                    p0 = std::min(p0, p);
                    p1 = p + 1;
                }
            }
            // Uses the mode the cache was built with, not the caller's; a count-only call would
            // otherwise zero scores that a later call expects.
            SumPixels(p0, p1, m_AggregateScores);
        }
        m_DirtyFirst = m_DirtyEnd = 0;
        return m_Sums;
    }
    m_AggregateDirty = false;
    m_DirtyFirst = m_DirtyEnd = 0;
    m_AggregateScores = withScores;
    ++m_AggregateCount;
    m_Sums.width = width;
    // Sized and zeroed before the early return, so a strip without results still gets one entry
    // per pixel column.
    m_Sums.count.assign(size_t(width), 0);
    m_Sums.sum.assign(size_t(width), 0.0);
    const float step = SpacePerItem(width);
    m_Starts = PixelColumnStarts(m_Columns, width, step, kMargin);
    if (!HasResults() || !(step > 0.0f))
        return m_Sums;
    // SumPixels reads m_ShownBits directly, so the set must be current first.
    EnsureShown();
    SumPixels(kMargin, width, withScores);
    return m_Sums;
}

void ThresholdStripModel::SumPixels(int p0, int p1, bool withScores)
{
    if (!HasResults() || p1 <= p0)
        return;
    const std::vector<int>& start = m_Starts;
    const uint64_t* shown = m_ShownBits.data();
    float* const* results = m_Results;
    const int rows = m_Rows;
    int* counts = m_Sums.count.data();
    double* sums = m_Sums.sum.data();
    const long long columns = start[size_t(p1)] - start[size_t(p0)];
#pragma omp parallel for schedule(dynamic, 16) if (columns > kParallelColumns)
    // Each pixel column writes only its own count and sum, so threads do not collide and a partial
    // run overwrites the old values.
    for (int p = p0; p < p1; ++p) {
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
            if (withScores) {
                while (word) {
                    // Visits only the set bits, lowest first: for binary 10100, k is 2 and then 4,
                    // as word &= word - 1 drops the lowest one. The loop condition keeps zero away
                    // from the builtin, whose result is undefined for it.
                    const int k = __builtin_ctzll(word);
                    // The position's best score over all rows.
                    float best = -std::numeric_limits<float>::infinity();
                    for (int r = 0; r < rows; ++r)
                        if (results[r])
                            best = std::max(best, results[r][i + k]);
                    sum += double(best);
                    ++count;
                    word &= word - 1;
                }
            } else {
                // Without scores the matrix is not read and the stored sum is 0.
                count += __builtin_popcountll(word);
            }
            i += span;
        }
        counts[p] = count;
        sums[p] = sum;
    }
}
