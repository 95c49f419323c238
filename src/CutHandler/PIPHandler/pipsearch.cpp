#include "pipsearch.h"

#include "pipscan.h"
#include "pipsegment.h"

#include "DataHandler/missingsamples.h"

#include <QtGlobal>

using PipScan::kBlock;

namespace {

// A stretch of a piece: one of its ragged ends or a whole block between
// them. Once read, `best` is its largest value (numerator or distance) and
// `at` the row a forward scan keeps; until then `bound` lies above every
// value it holds.
struct PipChunk
{
    int from;
    int to;
    bool read;
    double best;
    int at;
    double bound;
};

// Lays [start, end) out in chunks, reads the ragged ends and the blocks that
// hold a value that is not a finite number, bounds every other block
// (`bound(first, last, range)`) and reads the block of the largest bound,
// the most promising one.
template <typename RangeOf, typename Read, typename Bound>
void PipLayOut(int start, int end, std::vector<PipChunk>& chunks, RangeOf rangeOf, Read read, Bound bound)
{
    chunks.clear();
    auto add = [&](qint64 from, qint64 to) { chunks.push_back({int(from), int(to), false, 0.0, -1, 0.0}); };
    qint64 row = start;
    const qint64 firstWhole = (qint64(start) + kBlock - 1) / kBlock * kBlock;
    if (firstWhole > row) {
        add(start, firstWhole);
        read(chunks.back());
        row = firstWhole;
    }
    for (; row + kBlock <= end; row += kBlock) {
        add(row, row + kBlock);
        const auto& range = rangeOf(int(row / kBlock));
        if (range.finite)
            chunks.back().bound = bound(int(row), int(row + kBlock - 1), range);
        else
            read(chunks.back());
    }
    if (row < end) {
        add(row, end);
        read(chunks.back());
    }
    PipChunk* widest = nullptr;
    for (PipChunk& chunk : chunks) {
        if (!chunk.read && (!widest || chunk.bound > widest->bound))
            widest = &chunk;
    }
    if (widest)
        read(*widest);
}

} // namespace

PipSearch::PipSearch(const double* values, int rows, int measure)
    : m_Values(values)
    , m_Rows(rows)
    , m_Measure(measure)
    , m_Used(static_cast<size_t>(std::max(0, rows)), 0)
    , m_Ranges(static_cast<size_t>(std::max(0, rows) / kBlock + 1))
{
    // A missing sample is never a candidate: it is marked as a used row
    // would be, so the blocks are bounded by the values present alone.
    for (int r = 0; r < m_Rows; ++r)
        m_Used[static_cast<size_t>(r)] = MissingSamples::IsMissing(m_Values[r]) ? 1 : 0;
}

PipSearch::PipSearch(const double* values, int rows, int measure, std::vector<std::uint8_t>&& missingMarks)
    : m_Values(values)
    , m_Rows(rows)
    , m_Measure(measure)
    , m_Used(std::move(missingMarks))
    , m_Ranges(static_cast<size_t>(std::max(0, rows) / kBlock + 1))
{
    m_Used.resize(static_cast<size_t>(std::max(0, rows)), 0);
}

void PipSearch::MarkUsed(int from, int to)
{
    for (int r = std::max(0, from); r < std::min(m_Rows, to); ++r)
        m_Used[static_cast<size_t>(r)] = 1;
}

void PipSearch::LearnRanges(int from, int to)
{
    const int first = (std::max(0, from) + kBlock - 1) / kBlock;
    const int last = std::min((std::min(to, m_Rows) + kBlock - 1) / kBlock, int(m_Ranges.size()));
    for (int block = first; block < last; ++block)
        RangeOf(block);
}

void PipSearch::Farthest(int start, int end, double& distance, int& index)
{
    distance = PIPSegment::kNoCandidate;
    if (double(end) - double(start) < 2.0)
        return;
    const std::uint8_t* used = m_Used.data();
    const bool longPiece = qint64(end) - start >= 3 * kBlock;
    if (m_Measure == 1) {
        if (longPiece)
            FarthestByRanges(start, end, distance, index);
        else
            PipScan::FarthestVertical(m_Values, used, start, end, distance, index);
    } else if (m_Measure == 0) {
        if (longPiece)
            FarthestByRangesDirect<0>(start, end, distance, index);
        else
            PipScan::Farthest<0>(m_Values, used, start, end, distance, index);
        if (distance != PIPSegment::kNoCandidate)
            distance = PipScan::ExcessOverChord(m_Values, start, end, distance);
    } else {
        if (longPiece)
            FarthestByRangesDirect<2>(start, end, distance, index);
        else
            PipScan::Farthest<2>(m_Values, used, start, end, distance, index);
    }
}

const PipSearch::BlockRange& PipSearch::RangeOf(int block)
{
    BlockRange& range = m_Ranges[static_cast<size_t>(block)];
    if (range.known)
        return range;
    range.known = true;
    range.low = std::numeric_limits<double>::infinity();
    range.high = -range.low;
    const int from = block * kBlock;
    const int to = std::min(m_Rows, from + kBlock);
    for (int r = from; r < to; ++r) {
        const double v = m_Values[r];
        if (MissingSamples::IsMissing(v))
            continue; // marked from the start: never read as a candidate
        range.low = std::min(range.low, v);
        range.high = std::max(range.high, v);
    }
    range.finite = range.low <= range.high;
    return range;
}

void PipSearch::FarthestByRanges(int start, int end, double& distance, int& index)
{
    const std::uint8_t* used = m_Used.data();
    const PipScan::Chord chord(m_Values, start, end);
    if (!std::isfinite(chord.norm)) {
        PipScan::DivideEveryRow(m_Values, used, chord, start, end, distance, index);
        return;
    }

    // A numerator is linear in row and value, so over the rectangle of a
    // block's rows and values its largest size is at a corner. The margin is
    // far wider than the rounding of any row's numerator.
    thread_local std::vector<PipChunk> chunks;
    double lowest = -1.0; // the largest numerator read: the best is at least this
    auto read = [&](PipChunk& chunk) {
        chunk.read = true;
        chunk.best = PipScan::BlockMax(m_Values, used, chord, chunk.from, chunk.to);
        lowest = std::max(lowest, chunk.best);
    };
    auto numeratorAt = [&](int r, double v) {
        return std::fabs((chord.y0 - v) * chord.length + double(r - start) * chord.dy);
    };
    auto bound = [&](int first, int last, const BlockRange& range) {
        const double corner = std::max(std::max(numeratorAt(first, range.low), numeratorAt(first, range.high)),
                                       std::max(numeratorAt(last, range.low), numeratorAt(last, range.high)));
        return corner
               + 1e-13 * chord.length
                     * (std::fabs(chord.y0) + std::max(std::fabs(range.low), std::fabs(range.high))
                        + std::fabs(chord.dy));
    };
    PipLayOut(start, end, chunks, [this](int block) -> const BlockRange& { return RangeOf(block); }, read, bound);
    // Then every block that may come near the best read so far.
    for (PipChunk& chunk : chunks) {
        if (!chunk.read && chunk.bound >= lowest * (1.0 - PipScan::kTieMargin))
            read(chunk);
    }
    if (!(lowest >= 0.0))
        return; // no unused row with a number: no candidate
    const double best = lowest;
    const double farthest = best / chord.norm;
    if (farthest < std::numeric_limits<double>::min()) {
        PipScan::DivideEveryRow(m_Values, used, chord, start, end, distance, index);
        return;
    }
    // A block left unread is bounded below closeToBest.
    const double closeToBest = best * (1.0 - PipScan::kTieMargin);
    for (auto chunk = chunks.rbegin(); chunk != chunks.rend(); ++chunk) {
        if (!chunk->read || !(chunk->best >= closeToBest))
            continue;
        if (PipScan::LastAtFarthest(m_Values, used, chord, chunk->from, chunk->to, closeToBest, farthest, index)) {
            distance = farthest;
            return;
        }
    }
    // Not reached: the best numerator's own row matches.
}

// Measures 0 and 2 the same way, with the distance itself: the sum of the
// distances to the two ends is convex in row and value, and the distance to
// the chord is a linear function in absolute value, so over the rectangle of
// a block's rows and values either is largest at a corner. The formulas are
// those of the row scan; the margins are far wider than their rounding (the
// foot point of measure 2 is computed from terms as large as the row
// numbers). A block holding the best distance is bounded at least by it, so
// it is read; the later of equal distances wins, as in the scan.
template <int Measure>
void PipSearch::FarthestByRangesDirect(int start, int end, double& distance, int& index)
{
    const std::uint8_t* used = m_Used.data();
    const double y0 = std::trunc(m_Values[start]);
    const double y1 = std::trunc(m_Values[end]);
    const double length = double(end) - double(start);
    const double m = (y1 - y0) / length;
    if (!std::isfinite(y0) || !std::isfinite(y1)) {
        PipScan::Farthest<Measure>(m_Values, used, start, end, distance, index);
        return;
    }
    auto distanceAt = [&](int r, double v) { return PipScan::RowDistance<Measure>(r, v, start, end, y0, y1, m); };
    thread_local std::vector<PipChunk> chunks;
    double lowest = PIPSegment::kNoCandidate;
    auto read = [&](PipChunk& chunk) {
        chunk.read = true;
        chunk.best = PIPSegment::kNoCandidate;
        PipScan::FarthestIn<Measure>(m_Values, used, start, end, chunk.from, chunk.to, chunk.best, chunk.at);
        lowest = std::max(lowest, chunk.best);
    };
    auto bound = [&](int first, int last, const BlockRange& range) {
        const double corner = std::max(std::max(distanceAt(first, range.low), distanceAt(first, range.high)),
                                       std::max(distanceAt(last, range.low), distanceAt(last, range.high)));
        const double scale = double(end) + length + std::fabs(y0) + std::fabs(y1)
                             + std::max(std::fabs(range.low), std::fabs(range.high)) + 1.0;
        const double slope = 1.0 + std::fabs(m);
        return corner + (Measure == 0 ? 1e-12 * scale : 1e-11 * slope * slope * scale);
    };
    PipLayOut(start, end, chunks, [this](int block) -> const BlockRange& { return RangeOf(block); }, read, bound);
    for (PipChunk& chunk : chunks) {
        if (!chunk.read && chunk.bound >= lowest)
            read(chunk);
    }
    if (lowest == PIPSegment::kNoCandidate)
        return;
    for (auto chunk = chunks.rbegin(); chunk != chunks.rend(); ++chunk) {
        if (chunk->read && chunk->best == lowest) {
            distance = lowest;
            index = chunk->at;
            return;
        }
    }
}
