// Generation of a bundled set from kept slots: every row placed into its
// slot on every enabled axis once per layout, all rows counted per pair of
// slots, and each pair's counts made into bundles.
#include "pcoordslinecollection.h"

#include "Common/backgroundwork.h"
#include "Common/hugepages.h"
#include "Common/progressreporter.h"
#include "DataHandler/dataset.h"
#include "Visualizers/ParallelCoordinates/axis.h"
#include "Visualizers/ParallelCoordinates/pcoordslinecollectionwork.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <new>
#include <omp.h>

namespace {

// Halves the slots on both sides of a pair's counts, adding up the cells
// that fall together. In place: a merged cell's index is never above those
// of the cells it adds up, so each is read before it is written over.
void PCoordsHalve(std::vector<quint32>* counts, int leftCount, int rightCount)
{
    if (counts->empty())
        return;
    const int l = (leftCount + 1) / 2;
    const int r = (rightCount + 1) / 2;
    quint32* cells = counts->data();
    const size_t wide = size_t(rightCount);
    for (int i = 0; i < l; ++i) {
        const size_t upper = size_t(2 * i) * wide;
        const bool twoRows = 2 * i + 1 < leftCount;
        for (int j = 0; j < r; ++j) {
            const size_t at = size_t(2 * j);
            const bool twoColumns = 2 * j + 1 < rightCount;
            quint32 sum = cells[upper + at];
            if (twoColumns)
                sum += cells[upper + at + 1];
            if (twoRows) {
                sum += cells[upper + wide + at];
                if (twoColumns)
                    sum += cells[upper + wide + at + 1];
            }
            cells[size_t(i) * size_t(r) + size_t(j)] = sum;
        }
    }
    counts->resize(size_t(l) * size_t(r));
}

// Merges neighbouring slots two by two on both sides until at most 'budget'
// cells are occupied in 'counts' and 'faint' together ('faint' may be
// empty); returns the merge factor (slots per merged slot).
int PCoordsCoarsen(std::vector<quint32>* counts, std::vector<quint32>* faint, int* leftCount, int* rightCount,
                   size_t budget)
{
    int factor = 1;
    for (;;) {
        size_t occupied = 0;
        for (size_t c = 0; c < counts->size(); ++c)
            occupied += ((*counts)[c] != 0 || (!faint->empty() && (*faint)[c] != 0)) ? 1 : 0;
        if (occupied <= budget || (*leftCount <= 1 && *rightCount <= 1))
            return factor;
        PCoordsHalve(counts, *leftCount, *rightCount);
        PCoordsHalve(faint, *leftCount, *rightCount);
        *leftCount = (*leftCount + 1) / 2;
        *rightCount = (*rightCount + 1) / 2;
        factor *= 2;
    }
}

using Placement = PCoordsLineCollection::Placement;

// PCoordsSlots::Slot with Axis::ValueHeight written out, operation for
// operation, so every slot is the same to the bit. On a line-shaped axis it
// takes no branch (the rounding is lround's for a number that is not
// negative), so a whole column is placed in vector registers.
PCOORDS_VECTOR_LOOP inline quint16 PCoordsPlaceOnLine(double value, double minimum, double height, double span,
                                                      double bottom, double top, double last)
{
    const double y = bottom - (value - minimum) * height / span;
    const double d = y - top;
    const double below = last < d ? last : d;
    const double inside = 0.0 < below ? below : 0.0;
    const int whole = int(inside);
    const int slot = whole + int(inside - double(whole) >= 0.5);
    // x - x is 0 exactly for a finite x.
    const bool finite = (value - value == 0.0) & (y - y == 0.0);
    return finite ? quint16(slot) : kPCoordsNoSlot;
}

inline quint16 PCoordsPlaceOnCircle(double value, double minimum, double span, int count)
{
    if (!std::isfinite(value))
        return kPCoordsNoSlot;
    const double degrees = (value - minimum) * 365.0 / span;
    if (!std::isfinite(degrees))
        return kPCoordsNoSlot;
    double wrapped = std::fmod(degrees, 360.0);
    if (wrapped < 0.0)
        wrapped += 360.0;
    return quint16(int(std::lround(wrapped * 2.0)) % count);
}

} // namespace

quint16 PCoordsPlace(const Placement& p, double value)
{
    if (p.polar)
        return PCoordsPlaceOnCircle(value, p.minimum, p.span, p.count);
    return PCoordsPlaceOnLine(value, p.minimum, p.height, p.span, p.top + p.height, p.top, double(p.count - 1));
}

// Every row's slot, on every core.
PCOORDS_VECTOR_LOOP void PCoordsPlaceColumn(const Placement& p, int rows, quint16* out)
{
    const double* column = p.column;
    const double minimum = p.minimum;
    const double span = p.span;
    if (p.polar) {
        const int count = p.count;
#pragma omp parallel for schedule(static)
        for (int row = 0; row < rows; ++row)
            out[row] = PCoordsPlaceOnCircle(column[row], minimum, span, count);
        return;
    }
    const double height = p.height;
    const double top = p.top;
    const double bottom = top + height;
    const double last = double(p.count - 1);
#pragma omp parallel for schedule(static)
    for (int row = 0; row < rows; ++row)
        out[row] = PCoordsPlaceOnLine(column[row], minimum, height, span, bottom, top, last);
}

namespace {

// One thread's counts of every pair, in one block of its own (a mapping of
// its own from 2 MB on): a worker's heap would keep the megabytes of each
// build after they are freed, and no trim of the allocator reaches a
// worker's heap.
class PCoordsThreadCounts
{
public:
    explicit PCoordsThreadCounts(const std::vector<std::vector<quint32>>& shape)
    {
        for (const std::vector<quint32>& pair : shape) {
            m_Offsets.push_back(m_Cells);
            m_Cells += pair.size();
        }
        m_Block = static_cast<quint32*>(AllocateHugeBuffer(std::max<size_t>(1, m_Cells) * sizeof(quint32)));
        if (m_Block)
            std::fill(m_Block, m_Block + m_Cells, 0u);
    }
    ~PCoordsThreadCounts() { FreeHugeBuffer(m_Block, std::max<size_t>(1, m_Cells) * sizeof(quint32)); }
    PCoordsThreadCounts(const PCoordsThreadCounts&) = delete;
    PCoordsThreadCounts& operator=(const PCoordsThreadCounts&) = delete;

    bool IsValid() const { return m_Block != nullptr; }
    quint32* Pair(size_t k) const { return m_Block + m_Offsets[k]; }

private:
    std::vector<size_t> m_Offsets;
    size_t m_Cells = 0;
    quint32* m_Block = nullptr;
};

// Counts the rows of `ranges` into `cells` (one array a pair), shared out
// among the team's threads by blocks of rows.
void PCoordsCountBlocks(const std::vector<const quint16*>& rowSlots, const std::vector<int>& slotCounts,
                        const std::vector<std::pair<int, int>>& ranges, const std::vector<quint32*>& cells)
{
    constexpr int kBlock = 1 << 14;
    for (const auto& range : ranges) {
        const int blocks = (range.second - range.first + kBlock - 1) / kBlock;
#pragma omp for schedule(static) nowait
        for (int block = 0; block < blocks; ++block) {
            const int from = range.first + block * kBlock;
            const int to = qMin(range.second, from + kBlock);
            // A pair at a time: its counts stay in the core's cache over
            // the block (all pairs' counts together do not).
            for (size_t k = 0; k < cells.size(); ++k) {
                const quint16* left = rowSlots[k];
                const quint16* right = rowSlots[k + 1];
                const size_t wide = size_t(slotCounts[k + 1]);
                quint32* pair = cells[k];
                for (int row = from; row < to; ++row) {
                    const quint16 s1 = left[row];
                    const quint16 s2 = right[row];
                    if (s1 != kPCoordsNoSlot && s2 != kPCoordsNoSlot)
                        ++pair[size_t(s1) * wide + s2];
                }
            }
        }
    }
}

} // namespace

void PCoordsCountPairs(const std::vector<const quint16*>& rowSlots, const std::vector<int>& slotCounts,
                       const std::vector<std::pair<int, int>>& ranges, std::vector<std::vector<quint32>>* counts)
{
    const size_t pairs = counts->size();
    if (pairs == 0)
        return;
    std::vector<std::unique_ptr<PCoordsThreadCounts>> locals;
    bool ready = true;
#pragma omp parallel
    {
        const int threads = omp_get_num_threads();
#pragma omp single
        locals.resize(size_t(threads));
        std::vector<quint32*> cells(pairs);
        if (threads == 1) {
            for (size_t k = 0; k < pairs; ++k)
                cells[k] = (*counts)[k].data();
        } else {
            auto mine = std::make_unique<PCoordsThreadCounts>(*counts);
            for (size_t k = 0; mine->IsValid() && k < pairs; ++k)
                cells[k] = mine->Pair(k);
            if (!mine->IsValid()) {
#pragma omp atomic write
                ready = false;
            }
            locals[size_t(omp_get_thread_num())] = std::move(mine);
        }
#pragma omp barrier
        // Without memory for a thread's counts, no thread counts: the
        // team's counts would be a part of the rows.
        if (ready)
            PCoordsCountBlocks(rowSlots, slotCounts, ranges, cells);
        if (threads > 1 && ready) {
#pragma omp barrier
            for (size_t k = 0; k < pairs; ++k) {
                std::vector<quint32>& target = (*counts)[k];
                const size_t total = target.size();
#pragma omp for schedule(static)
                for (size_t c = 0; c < total; ++c) {
                    quint32 sum = target[c];
                    for (const auto& local : locals)
                        sum += local->Pair(k)[c];
                    target[c] = sum;
                }
            }
        }
    }
    if (!ready)
        throw std::bad_alloc();
}

void PCoordsAddPairBundles(PCoordsLineCollection::LineSet* set, const Axis* leftAxis, const Axis* rightAxis,
                           std::vector<quint32>* counts, std::vector<quint32>* faint)
{
    const PCoordsSlots left(leftAxis);
    const PCoordsSlots right(rightAxis);
    int leftSlots = left.count;
    int rightSlots = right.count;
    const int factor =
        PCoordsCoarsen(counts, faint, &leftSlots, &rightSlots, PCoordsLineCollection::kMaxBundlesPerPair);
    // A merged slot stands at the middle of the slots it holds.
    const double middle = (factor - 1) / 2.0;
    set->pairStarts.push_back(set->bundles.size());
    auto addBundles = [&](const std::vector<quint32>& cellCounts, bool full) {
        for (size_t c = 0; c < cellCounts.size(); ++c) {
            if (cellCounts[c] == 0)
                continue;
            const int s1 = int(c / size_t(rightSlots));
            const int s2 = int(c % size_t(rightSlots));
            set->bundles.push_back(
                {QLineF(left.Point(s1 * factor + middle, true), right.Point(s2 * factor + middle, false)),
                 cellCounts[c], full});
        }
    };
    addBundles(*counts, true);
    addBundles(*faint, false);
    set->slotPixels = qMax(set->slotPixels, factor);
}

void PCoordsLineCollection::KeepSlots(const PlacedAxes& placed, ProgressReporter* progress, qint64* step)
{
    const int rows = m_DataSet->GetItemCount();
    bool changed = rows != m_SlotRows || placed.placements.size() != m_Slots.size();
    std::vector<AxisSlots> kept;
    for (size_t k = 0; k < placed.placements.size(); ++k) {
        const Placement& placement = placed.placements[k];
        changed = changed || !(m_Slots[k].placement == placement);
        auto found = std::find_if(m_Slots.begin(), m_Slots.end(), [&](const AxisSlots& s) {
            return rows == m_SlotRows && !s.rowSlots.empty() && s.placement == placement;
        });
        if (found != m_Slots.end()) {
            kept.push_back(std::move(*found));
            found->rowSlots.clear();
            continue;
        }
        // Beside the dialog, which keeps answering (an axis of 24 M rows
        // takes a good part of 100 ms the first time on a busy machine, its
        // 48 MB of slots as long again).
        AxisSlots made{placement, {}};
        BackgroundWork::Run(progress, [&](ProgressReporter&) {
            made.rowSlots.resize(size_t(rows));
            PCoordsPlaceColumn(placement, rows, made.rowSlots.data());
        });
        kept.push_back(std::move(made));
        if (progress)
            progress->Update(++*step);
    }
    m_Slots = std::move(kept);
    m_SlotRows = rows;
    if (changed)
        ++m_SlotsStamp;
}

void PCoordsLineCollection::BuildFromSlots(LineSet* set, const PlacedAxes& placed, ProgressReporter* progress)
{
    // Under a dialog the rows are counted in slices, so that it can be
    // painted in between; the counts add up to those of one pass.
    std::vector<std::vector<std::pair<int, int>>> slices;
    if (!progress)
        slices.push_back(set->ranges);
    for (size_t r = 0; progress && r < set->ranges.size(); ++r) {
        const std::pair<int, int>& range = set->ranges[r];
        for (int from = range.first; from < range.second; from += std::min(m_ProgressRows, range.second - from))
            slices.push_back({{from, from + std::min(m_ProgressRows, range.second - from)}});
    }
    qint64 step = 0;
    if (progress)
        progress->Start(QStringLiteral("Drawing the rows..."), qint64(placed.placements.size() + slices.size()));
    KeepSlots(placed, progress, &step);
    std::vector<const quint16*> rowSlots;
    std::vector<int> slotCounts;
    for (size_t k = 0; k < m_Slots.size(); ++k) {
        rowSlots.push_back(m_Slots[k].rowSlots.data());
        slotCounts.push_back(m_Slots[k].placement.count);
    }
    set->totals.clear();
    for (size_t k = 0; k + 1 < rowSlots.size(); ++k)
        set->totals.emplace_back(size_t(slotCounts[k]) * size_t(slotCounts[k + 1]), 0);
    for (const auto& slice : slices) {
        BackgroundWork::Run(progress,
                            [&](ProgressReporter&) { PCoordsCountPairs(rowSlots, slotCounts, slice, &set->totals); });
        if (progress)
            progress->Update(++step);
    }
    set->slotsStamp = m_SlotsStamp;
    // The ranges brushed on the axes mark every row: beside the dialog too.
    BackgroundWork::Run(progress, [&](ProgressReporter&) {
        CountSelection(set, placed);
        // Under the dialog (Generate's build of all rows): what a brush
        // writes is made here, before the dialog goes (Generate would).
        if (progress && !set->totals.empty()) {
            SizeMarks(set, true);
            SizeCounts(*set);
        }
    });
    if (progress)
        progress->Finish();
}
