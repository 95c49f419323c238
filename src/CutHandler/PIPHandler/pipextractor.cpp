#include "pipextractor.h"

#include "Common/progressreporter.h"
#include "DataHandler/dataset.h"
#include "DataHandler/missingsamples.h"
#include "pipsearch.h"

#include <QDebug>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

namespace {

// A piece waiting to be split.
struct PipPiece
{
    double distance;
    int start;
    int end;
    int index; // its farthest row
};

// True when `b` is to be split before `a`: the queue's top is the piece a
// scan of the list in row order would pick, the largest distance, and among
// equal distances the piece latest in the list (pieces tile the rows, so the
// list order is the order of (start, end)).
bool PipBefore(const PipPiece& a, const PipPiece& b)
{
    if (a.distance != b.distance)
        return a.distance < b.distance;
    if (a.start != b.start)
        return a.start < b.start;
    return a.end < b.end;
}

// A four-way heap: half the levels of a binary one, and the four children of
// an entry lie next to each other.
class PipQueue
{
public:
    explicit PipQueue(size_t reserve) { m_Heap.reserve(reserve); }

    bool Empty() const { return m_Heap.empty(); }
    const std::vector<PipPiece>& Entries() const { return m_Heap; }

    void Push(const PipPiece& piece)
    {
        size_t i = m_Heap.size();
        m_Heap.push_back(piece);
        while (i > 0) {
            const size_t parent = (i - 1) / 4;
            if (!PipBefore(m_Heap[parent], piece))
                break;
            m_Heap[i] = m_Heap[parent];
            i = parent;
        }
        m_Heap[i] = piece;
    }

    PipPiece Pop()
    {
        const PipPiece top = m_Heap.front();
        const PipPiece last = m_Heap.back();
        m_Heap.pop_back();
        const size_t size = m_Heap.size();
        if (size == 0)
            return top;
        size_t i = 0;
        for (;;) {
            const size_t first = 4 * i + 1;
            if (first >= size)
                break;
            size_t child = first;
            const size_t stop = std::min(size, first + 4);
            for (size_t c = first + 1; c < stop; ++c) {
                if (PipBefore(m_Heap[child], m_Heap[c]))
                    child = c;
            }
            if (!PipBefore(last, m_Heap[child]))
                break;
            m_Heap[i] = m_Heap[child];
            i = child;
        }
        m_Heap[i] = last;
        return top;
    }

private:
    std::vector<PipPiece> m_Heap;
};

// The lowest and highest value present in values[from, to), joined to
// those of the rows before, and how many are missing. A function of its
// own, not inlined: inside the extraction the compiler kept the running
// extremes in memory, a store and a load for every row of a week.
#if defined(__GNUC__)
__attribute__((noinline))
#endif
void
PresentRange(const double* values, std::int64_t from, std::int64_t to, double* low, double* high,
             std::int64_t* missing)
{
    double lo = *low;
    double hi = *high;
    std::int64_t count = 0;
    for (std::int64_t i = from; i < to; ++i) {
        const double v = values[i];
        if (std::isfinite(v)) {
            lo = std::min(lo, v);
            hi = std::max(hi, v);
        } else {
            ++count;
        }
    }
    *low = lo;
    *high = hi;
    *missing += count;
}

// The shape scale of a series of `rows` whose values present span [low,
// high] (PIPExtractor::ShapeScale).
double ScaleOfRange(double low, double high, int rows)
{
    const double scale = double(rows - 1) / (high - low);
    return rows >= 2 && high > low && std::isfinite(scale) && scale > 0.0 ? scale : 1.0;
}

// Rows a pass before the splits reads between two asks whether to stop: a
// few milliseconds.
constexpr std::int64_t kPipRowsPerAsk = std::int64_t(1) << 20;

// pass(from, to) over rows [0, n) a stretch at a time; false, before the
// next stretch, when the reporter (may be null) reports a cancel.
template <typename Pass>
bool PipStretches(int n, const ProgressReporter* progress, Pass pass)
{
    for (std::int64_t from = 0; from < n; from += kPipRowsPerAsk) {
        if (progress && progress->Cancelled())
            return false;
        pass(from, std::min<std::int64_t>(n, from + kPipRowsPerAsk));
    }
    return !(progress && progress->Cancelled());
}

// Asks the reporter whether to stop once about a million rows have been
// searched since the last time it asked.
class PipStop
{
public:
    explicit PipStop(const ProgressReporter* progress)
        : m_Progress(progress)
    {
    }
    bool After(std::int64_t rows)
    {
        if (!m_Progress)
            return false;
        m_Rows += rows;
        if (m_Rows < kRowsPerLook)
            return m_Stopped;
        m_Rows = 0;
        m_Stopped = m_Stopped || m_Progress->Cancelled();
        return m_Stopped;
    }
    bool Stopped() const { return m_Stopped; }

private:
    static constexpr std::int64_t kRowsPerLook = 1 << 20;
    const ProgressReporter* m_Progress;
    std::int64_t m_Rows = 0;
    bool m_Stopped = false;
};

PipPiece Evaluate(PipSearch& search, int start, int end, int index)
{
    // A piece keeps the farthest row it had until a new one is found.
    double distance = PIPSegment::kNoCandidate;
    search.Farthest(start, end, distance, index);
    return {distance, start, end, index};
}

PIPSegment Settle(const PipPiece& piece)
{
    return PIPSegment(piece.start, piece.end, piece.index, piece.distance);
}

void Split(PipSearch& search, int rows, const PipPiece& piece, PipPiece& left, PipPiece& right)
{
    const int p = piece.index;
    search.MarkUsed(std::max(0, p - 2), std::min(rows - 1, p + 2));
    left = Evaluate(search, piece.start, p, p);
    right = Evaluate(search, p, piece.end, -1);
}

// The minimum distance rule, without a queue. The rows a split marks,
// p - 2 to p + 1, lie inside the piece split: a piece's inner ends are
// earlier splits, whose own marks keep the next split at least two rows from
// its start and three from its end. So no split changes another piece's
// candidates, every piece at or above the minimum is split whatever the
// order, and the order only decides the last split: the run ends by
// splitting the piece below the minimum that the queue would give first.
// Taking the left piece first leaves the pieces in row order.
void SplitDepthFirst(PipSearch& search, int rows, int firstRow, int lastRow, double minimumDistance,
                     std::vector<PIPSegment>& pieces, PipStop& stop)
{
    std::vector<PipPiece> stack;
    stack.push_back(Evaluate(search, firstRow, lastRow, -1));
    bool anyLast = false; // a piece below the minimum with a candidate
    size_t last = 0;      // the one the run ends by splitting
    PipPiece lastPiece{};
    while (!stack.empty()) {
        const PipPiece piece = stack.back();
        stack.pop_back();
        if (piece.distance == PIPSegment::kNoCandidate || !(piece.distance >= minimumDistance)) {
            if (piece.distance != PIPSegment::kNoCandidate && (!anyLast || PipBefore(lastPiece, piece))) {
                anyLast = true;
                last = pieces.size();
                lastPiece = piece;
            }
            pieces.push_back(Settle(piece));
            continue;
        }
        PipPiece left;
        PipPiece right;
        Split(search, rows, piece, left, right);
        if (stop.After(std::int64_t(piece.end) - piece.start))
            return;
        stack.push_back(right);
        stack.push_back(left);
    }
    if (!anyLast)
        return; // no candidate left
    PipPiece left;
    PipPiece right;
    Split(search, rows, lastPiece, left, right);
    pieces[last] = Settle(left);
    pieces.insert(pieces.begin() + static_cast<std::ptrdiff_t>(last) + 1, Settle(right));
}

// The rules that count splits: the pieces in the order of their distances.
void SplitByQueue(PipSearch& search, int rows, int firstRow, int lastRow, int partitions, double minimumDistance,
                  PIPExtractor::ParameterOptions stopRule, std::vector<PIPSegment>& pieces, PipStop& stop)
{
    PipQueue queue(1024);
    // Pieces below the minimum are never split while a piece at or above it
    // waits, and under both rules the run ends at the first one taken (rule 0
    // before splitting it, rule 2 after). So they stay out of the queue; the
    // one the queue would have given first is kept aside.
    PipPiece below{};
    bool anyBelow = false;
    auto place = [&](const PipPiece& piece) {
        if (piece.distance == PIPSegment::kNoCandidate) {
            pieces.push_back(Settle(piece));
        } else if (piece.distance < minimumDistance) {
            if (!anyBelow || PipBefore(below, piece)) {
                if (anyBelow)
                    pieces.push_back(Settle(below));
                below = piece;
                anyBelow = true;
            } else {
                pieces.push_back(Settle(piece));
            }
        } else {
            queue.Push(piece);
        }
    };
    place(Evaluate(search, firstRow, lastRow, -1));

    int splits = 0;
    for (;;) {
        PipPiece top;
        if (!queue.Empty()) {
            top = queue.Pop();
        } else if (anyBelow) {
            top = below;
            anyBelow = false;
        } else {
            break;
        }
        if (stopRule == PIPExtractor::NumberPartitions && top.distance < minimumDistance) {
            pieces.push_back(Settle(top));
            break;
        }
        PipPiece left;
        PipPiece right;
        Split(search, rows, top, left, right);
        if (stop.After(std::int64_t(top.end) - top.start))
            return;
        place(left);
        place(right);
        ++splits;
        if (!PIPExtractor::parameterConditionMeet(stopRule, top.distance, splits, partitions, minimumDistance))
            break;
    }

    for (const PipPiece& piece : queue.Entries())
        pieces.push_back(Settle(piece));
    if (anyBelow)
        pieces.push_back(Settle(below));
    std::sort(pieces.begin(), pieces.end(), [](const PIPSegment& a, const PIPSegment& b) {
        return a.GetStart() < b.GetStart() || (a.GetStart() == b.GetStart() && a.GetEnd() < b.GetEnd());
    });
}

} // namespace

void PIPExtractor::Extract(int attribute, int partitions, double minimumDistance, ParameterOptions stopRule,
                           const ProgressReporter* progress)
{
    m_Segments.clear();
    if (!m_DataSet)
        return;
    const int n = m_DataSet->GetItemCount();
    if (n <= 0 || attribute < 0 || attribute >= m_DataSet->GetAttributeCount())
        return;
    const double* values = m_DataSet->GetColumnData(attribute);
    if (!values || m_DataSet->GetColumnLength(attribute) < n)
        return;

    // Rows against values in whatever unit the logger wrote would let the
    // row count outweigh every turn of the series (the cuts would crowd at
    // the ends), so the search runs on the square drawing. The passes before
    // the splits go a stretch of rows at a time, asking between two whether
    // to stop, as the splits do.
    // The rows without a value are never candidates: they are marked used
    // from the start.
    double low = std::numeric_limits<double>::infinity();
    double high = -low;
    std::int64_t missing = 0;
    std::vector<std::uint8_t> marks;
    marks.reserve(static_cast<size_t>(n));
    const auto rangeAndMarks = [&](std::int64_t from, std::int64_t to) {
        PresentRange(values, from, to, &low, &high, &missing);
        marks.resize(static_cast<size_t>(to));
        for (std::int64_t i = from; i < to; ++i)
            marks[static_cast<size_t>(i)] = MissingSamples::IsMissing(values[i]) ? 1 : 0;
    };
    if (!PipStretches(n, progress, rangeAndMarks))
        return;
    const double scale = ScaleOfRange(low, high, n);
    std::vector<double> square;
    if (scale != 1.0) {
        square.reserve(static_cast<size_t>(n));
        const double* column = values;
        if (!PipStretches(n, progress, [&](std::int64_t from, std::int64_t to) {
                square.resize(static_cast<size_t>(to));
                for (std::int64_t i = from; i < to; ++i)
                    square[static_cast<size_t>(i)] = (column[i] - low) * scale;
            }))
            return;
        values = square.data();
    }
    minimumDistance *= scale;

    // The series runs from its first to its last value present: a missing
    // first or last row has no value to draw a chord from. Rows before and
    // after belong to the first and the last piece.
    int first = 0;
    while (first < n && MissingSamples::IsMissing(values[first]))
        ++first;
    int last = n - 1;
    while (last > first && MissingSamples::IsMissing(values[last]))
        --last;
    if (first >= n) {
        m_Segments.assign(1, PIPSegment(0, n - 1)); // no value: nothing to split
        return;
    }

    PipSearch search(values, n, m_Measure, std::move(marks));
    // The range of every block's values, which the first splits of a long
    // piece read all of, a stretch at a time.
    if (!PipStretches(n, progress, [&](std::int64_t from, std::int64_t to) { search.LearnRanges(int(from), int(to)); }))
        return;
    std::vector<PIPSegment> pieces;
    // Every split takes an unused row and a piece with a candidate has two
    // rows, so there are seldom more than n / 2 + 1 pieces. Reserving that
    // much address space costs nothing until it is touched and spares the
    // copies of a growing list.
    pieces.reserve(static_cast<size_t>(n) / 2 + 2);
    PipStop stop(progress);
    if (stopRule == MinimumDistance)
        SplitDepthFirst(search, n, first, last, minimumDistance, pieces, stop);
    else
        SplitByQueue(search, n, first, last, partitions, minimumDistance, stopRule, pieces, stop);
    if (stop.Stopped())
        return;
    for (PIPSegment& piece : pieces) {
        if (piece.GetDistance() != PIPSegment::kNoCandidate)
            piece = PIPSegment(piece.GetStart(), piece.GetEnd(), piece.GetIndex(), piece.GetDistance() / scale);
    }
    pieces.front().SetStart(0);
    pieces.back().SetEnd(n - 1);
    m_Segments = std::move(pieces);
}

double PIPExtractor::ShapeScale(const double* values, int rows)
{
    double low = std::numeric_limits<double>::infinity();
    double high = -low;
    std::int64_t missing = 0;
    PresentRange(values, 0, std::max(rows, 0), &low, &high, &missing);
    return ScaleOfRange(low, high, rows);
}

bool PIPExtractor::parameterConditionMeet(ParameterOptions option, double distance, int count, int partitions,
                                          double minimumDistance)
{
    switch (option) {
    case NumberPartitions: qDebug() << "PIP splits" << count << "of" << partitions; return count <= partitions;
    case MinimumDistance: return distance >= minimumDistance;
    case PartitionAndDistance: return count <= partitions && distance >= minimumDistance;
    }
    return false;
}

QString PIPExtractor::GetDistanceMeasureName(int measure)
{
    switch (measure) {
    case 0: return QStringLiteral("Euclidean Distance");
    case 1: return QStringLiteral("Vertical Distance");
    case 2: return QStringLiteral("Perpendicular Distance");
    default: return QStringLiteral("Error");
    }
}

QString PIPExtractor::GetParameterOptionName(int option)
{
    switch (option) {
    case 0: return QStringLiteral("Number Partitions");
    case 1: return QStringLiteral("Minimum Distance");
    case 2: return QStringLiteral("Partition and Distance");
    default: return QStringLiteral("Error");
    }
}
