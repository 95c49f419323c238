#include "pipsearch.h"

#include "pipscan.h"
#include "pipsegment.h"

#include <QtGlobal>

using PipScan::kBlock;

PipSearch::PipSearch(const double* values, int rows, int measure)
    : m_Values(values)
    , m_Rows(rows)
    , m_Measure(measure)
    , m_Used(static_cast<size_t>(std::max(0, rows)), 0)
{
    if (measure == 1)
        m_Hulls.resize(static_cast<size_t>(std::max(0, rows) / kBlock + 1));
}

void PipSearch::MarkUsed(int from, int to)
{
    for (int r = std::max(0, from); r < std::min(m_Rows, to); ++r) {
        if (m_Used[static_cast<size_t>(r)] != 0)
            continue;
        m_Used[static_cast<size_t>(r)] = 1;
        if (!m_Hulls.empty())
            m_Hulls[static_cast<size_t>(r / kBlock)].built = false;
    }
}

void PipSearch::Farthest(int start, int end, double& distance, int& index)
{
    distance = PIPSegment::kNoCandidate;
    if (double(end) - double(start) < 2.0)
        return;
    const std::uint8_t* used = m_Used.data();
    if (m_Measure == 0)
        PipScan::Farthest<0>(m_Values, used, start, end, distance, index);
    else if (m_Measure != 1)
        PipScan::Farthest<2>(m_Values, used, start, end, distance, index);
    else if (qint64(end) - start >= 3 * kBlock)
        FarthestByHulls(start, end, distance, index);
    else
        PipScan::FarthestVertical(m_Values, used, start, end, distance, index);
}

void PipSearch::Build(int block)
{
    Hull& hull = m_Hulls[static_cast<size_t>(block)];
    hull.built = true;
    hull.scanOnly = false;
    hull.largestMagnitude = 0.0;
    hull.corners.clear();
    const int from = block * kBlock;
    const int to = std::min(m_Rows, from + kBlock);
    for (int r = from; r < to; ++r) {
        const double v = m_Values[r];
        if (!std::isfinite(v)) {
            hull.scanOnly = true;
            return;
        }
        hull.largestMagnitude = std::max(hull.largestMagnitude, std::fabs(v));
    }
    // Andrew's monotone chain; the rows already come in order.
    const double* values = m_Values;
    auto turn = [values](int o, int a, int b) {
        return double(a - o) * (values[b] - values[o]) - (values[a] - values[o]) * double(b - o);
    };
    std::vector<int>& lower = hull.corners;
    thread_local std::vector<int> upper;
    upper.clear();
    for (int r = from; r < to; ++r) {
        if (m_Used[static_cast<size_t>(r)] != 0)
            continue;
        while (lower.size() >= 2 && turn(lower[lower.size() - 2], lower.back(), r) <= 0.0)
            lower.pop_back();
        lower.push_back(r);
        while (upper.size() >= 2 && turn(upper[upper.size() - 2], upper.back(), r) >= 0.0)
            upper.pop_back();
        upper.push_back(r);
    }
    lower.insert(lower.end(), upper.begin(), upper.end());
}

void PipSearch::FarthestByHulls(int start, int end, double& distance, int& index)
{
    const std::uint8_t* used = m_Used.data();
    const PipScan::Chord chord(m_Values, start, end);
    if (!std::isfinite(chord.norm)) {
        PipScan::DivideEveryRow(m_Values, used, chord, start, end, distance, index);
        return;
    }

    // The piece in chunks: its ragged ends and every whole block between
    // them. A chunk's `exact` is its largest numerator once scanned; a block
    // not scanned has only `bound`, above every numerator it holds.
    constexpr double kNotScanned = -2.0;
    struct Chunk
    {
        int from;
        int to;
        double exact;
        double bound;
    };
    thread_local std::vector<Chunk> chunks;
    chunks.clear();
    double lowest = -1.0; // the largest numerator of a row seen: the best is at least this
    auto scan = [&](int from, int to) {
        const double largest = PipScan::BlockMax(m_Values, used, chord, from, to);
        chunks.push_back({from, to, largest, largest});
        lowest = std::max(lowest, largest);
    };

    qint64 at = start;
    const qint64 firstWhole = (qint64(start) + kBlock - 1) / kBlock * kBlock;
    if (firstWhole > at) {
        scan(start, int(firstWhole));
        at = firstWhole;
    }
    for (; at + kBlock <= end; at += kBlock) {
        const int block = int(at / kBlock);
        Hull& hull = m_Hulls[static_cast<size_t>(block)];
        if (!hull.built)
            Build(block);
        if (hull.scanOnly) {
            scan(int(at), int(at + kBlock));
            continue;
        }
        double corner = -1.0;
        for (int r : hull.corners)
            corner = std::max(corner, chord.Numerator(m_Values, r));
        // A row inside the hull can round a little above the corners, and
        // the hull itself is drawn in rounded arithmetic: the margin is far
        // wider than either.
        const double margin =
            1e-13 * chord.length * (std::fabs(chord.y0) + hull.largestMagnitude + std::fabs(chord.dy));
        chunks.push_back({int(at), int(at + kBlock), kNotScanned, hull.corners.empty() ? -1.0 : corner + margin});
        lowest = std::max(lowest, corner);
    }
    if (at < end)
        scan(int(at), end);
    if (!(lowest >= 0.0))
        return; // no unused row with a number: no candidate

    // Only blocks that may hold a numerator close to the best are read.
    const double closeToLowest = lowest * (1.0 - PipScan::kTieMargin);
    double best = lowest;
    for (Chunk& chunk : chunks) {
        if (chunk.exact == kNotScanned && chunk.bound >= closeToLowest) {
            chunk.exact = PipScan::BlockMax(m_Values, used, chord, chunk.from, chunk.to);
            best = std::max(best, chunk.exact);
        }
    }
    const double farthest = best / chord.norm;
    if (farthest < std::numeric_limits<double>::min()) {
        PipScan::DivideEveryRow(m_Values, used, chord, start, end, distance, index);
        return;
    }
    // A block left unread is bounded below closeToLowest <= closeToBest.
    const double closeToBest = best * (1.0 - PipScan::kTieMargin);
    for (auto chunk = chunks.rbegin(); chunk != chunks.rend(); ++chunk) {
        if (chunk->exact == kNotScanned || !(chunk->exact >= closeToBest))
            continue;
        if (PipScan::LastAtFarthest(m_Values, used, chord, chunk->from, chunk->to, closeToBest, farthest, index)) {
            distance = farthest;
            return;
        }
    }
    // Not reached: the best numerator's own row matches.
}
