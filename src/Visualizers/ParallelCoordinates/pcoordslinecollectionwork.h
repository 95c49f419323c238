#ifndef PCOORDSLINECOLLECTIONWORK_H
#define PCOORDSLINECOLLECTIONWORK_H

// What the files of PCoordsLineCollection share, not part of its interface:
// pcoordslinecollection.cpp (the sets and the selection), ...place.cpp
// (rows into slots, counts of all rows, bundles), ...mark.cpp (which rows
// pass a brush), ...brush.cpp (a brush's counts and bundles), ...reference.cpp
// (the earlier way, every row placed anew) and ...paint.cpp.

#include "Visualizers/ParallelCoordinates/axis.h"
#include "Visualizers/ParallelCoordinates/pcoordslinecollection.h"

#include <QPointF>
#include <QtGlobal>
#include <cmath>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

// Rows [from, to) of a set, their marks from 'at' in the set's marks (a
// brush's scratch holds them: not in the anonymous namespace).
struct PCoordsBlock
{
    int from;
    int to;
    size_t at;
};

// A value that a placement cannot place (PCoordsSlots::Slot gives -1).
constexpr quint16 kPCoordsNoSlot = 0xFFFF;

// GCC keeps a loop of floating-point selects out of vector registers while
// it must assume that arithmetic traps; it never does here (the results do
// not depend on it).
#if defined(__GNUC__) && !defined(__clang__)
#define PCOORDS_VECTOR_LOOP __attribute__((optimize("no-trapping-math")))
#else
#define PCOORDS_VECTOR_LOOP
#endif

// Where rows meet an axis, quantised to what the pixels can show: the pixel
// row of a line-shaped axis, the half-degree of a polar one.
struct PCoordsSlots
{
    const Axis* axis = nullptr;
    bool polar = false;
    double top = 0.0;
    int count = 1;

    explicit PCoordsSlots(const Axis* a)
        : axis(a)
        , polar(a->GetType() == Axis::Polar)
    {
        if (polar) {
            count = 720;
        } else {
            top = a->GetRect().y();
            count = qMax(1, int(std::lround(a->GetRect().height())) + 1);
        }
    }
    // -1 for a value that cannot be placed (not finite).
    int Slot(double value) const
    {
        if (!std::isfinite(value))
            return -1;
        if (polar) {
            const double degrees = (value - axis->GetMinimum()) * 365.0 / axis->Span();
            if (!std::isfinite(degrees))
                return -1;
            double wrapped = std::fmod(degrees, 360.0);
            if (wrapped < 0.0)
                wrapped += 360.0;
            return int(std::lround(wrapped * 2.0)) % count;
        }
        const double y = axis->ValueHeight(value);
        if (!std::isfinite(y))
            return -1;
        // Clamped before rounding: a value far off the scale stays an int.
        return int(std::lround(qBound(0.0, y - top, double(count - 1))));
    }
    // The place of a (possibly fractional, when slots were merged) slot.
    QPointF Point(double slot, bool exit) const
    {
        if (polar) {
            const double a = slot * 0.5 * 0.017453277;
            const QPointF c = static_cast<const PolarAxis*>(axis)->Centre();
            const double r = double(static_cast<const PolarAxis*>(axis)->Radius());
            return QPointF(c.x() + r * std::cos(a), c.y() + r * std::sin(a));
        }
        // The x of an entry or exit does not depend on the value.
        const QPointF at = exit ? axis->GetExitPoint(axis->GetMinimum()) : axis->GetEntryPoint(axis->GetMinimum());
        return QPointF(at.x(), top + slot);
    }
};

// The value inside one of the ranges.
inline bool PCoordsInRanges(double value, const std::pair<double, double>* begin, const std::pair<double, double>* end)
{
    for (const auto* range = begin; range != end; ++range)
        if (range->first <= value && value <= range->second)
            return true;
    return false;
}

inline bool PCoordsInRanges(double value, const std::vector<std::pair<double, double>>& ranges)
{
    return PCoordsInRanges(value, ranges.data(), ranges.data() + ranges.size());
}

// PCoordsSlots::Slot for a placement, to the bit.
quint16 PCoordsPlace(const PCoordsLineCollection::Placement& p, double value);
// Every row's slot, on every core.
void PCoordsPlaceColumn(const PCoordsLineCollection::Placement& p, int rows, quint16* out);
// For each pair of neighbouring axes k, k + 1: counts into counts[k] the
// rows of 'ranges' that both place (at left slot x right slots + right
// slot). On every core; integer sums, so the counts do not depend on the
// number of threads.
void PCoordsCountPairs(const std::vector<const quint16*>& rowSlots, const std::vector<int>& slotCounts,
                       const std::vector<std::pair<int, int>>& ranges, std::vector<std::vector<quint32>>* counts);
// Coarsens one pair's counts (rows that pass) and faint counts (the others;
// empty without a selection) and adds a bundle per occupied cell, the full
// ones first, each kind in cell order.
void PCoordsAddPairBundles(PCoordsLineCollection::LineSet* set, const Axis* leftAxis, const Axis* rightAxis,
                           std::vector<quint32>* counts, std::vector<quint32>* faint);

class ProgressReporter;

// Runs work(from, to) over [0, count) in slices of about
// PCoordsLineCollection::kSliceMs each (all at once without `progress`),
// adding the items done to *step and reporting it after each slice; false
// when `progress` was cancelled after one (*done: the items done).
bool PCoordsInSlices(int count, ProgressReporter* progress, qint64* step, const std::function<void(int, int)>& work,
                     int* done);
// A brush's marks of blocks [0, done) back to those of the brush before
// (bit 1 of each, where that brush's marks were kept).
void PCoordsTakeBackMarks(const std::vector<PCoordsBlock>& blocks, int done, quint8* marks);

// The rows whose marks one thread saw change at a brush: a row that passes
// now as itself, one that no longer does as ~row. 'full': more changed than
// the list holds, so the marks are counted instead.
struct PCoordsChangeList
{
    std::vector<int> rows;
    bool full = false;
};

struct PCoordsLineCollection::BrushScratch
{
    std::vector<PCoordsBlock> blocks;        // the set's rows in blocks of kBlockRows
    std::vector<qint64> blockMarks;          // rows passing in each block
    std::vector<qint64> blockChanges;        // rows whose mark changed in each block
    std::vector<size_t> offsets;             // each pair's first cell in a thread's counts
    std::unique_ptr<quint32[]> threadCounts; // every thread's counts, 'stride' apart
    size_t stride = 0;
    std::vector<quint8> used; // which threads' counts hold rows
    std::vector<std::vector<quint32>> counted;
    std::vector<std::vector<quint32>> full;
    std::vector<std::vector<quint32>> faint;
    std::vector<std::vector<quint32>> passing; // the set's once the brush is done
    std::vector<LineSet> perPair;
    // Each thread's changed rows, listed while the blocks are marked, so a
    // brush that turns few rows counts them without a pass over the marks.
    std::vector<PCoordsChangeList> changes;
    bool changesListed = false; // every changed row is in 'changes'
    static constexpr int kBlockRows = 1 << 14;
};

#endif // PCOORDSLINECOLLECTIONWORK_H
