// A brush's count: the rows that its marks say to count, per pair of
// neighbouring axes, on every core; the counts split into passing and faint
// and made into each pair's bundles.
#include "pcoordslinecollection.h"

#include "Common/backgroundwork.h"
#include "Common/hugepages.h"
#include "Common/progressreporter.h"
#include "Visualizers/ParallelCoordinates/pcoordslinecollectionwork.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <limits>
#include <omp.h>

namespace {

// How the rows of a brush are counted from their marks (bit 0: passes now,
// bit 1: passed at the count before).
enum class PCoordsCount {
    Passing, // +1 for each row that passes
    Others,  // +1 for each row that does not
    Changes  // +1 for each row that passes now and did not, -1 the reverse
};

// One block's rows into one thread's counts, as 'How' says (fixed when
// compiled, so the test of each mark is a comparison or two).
template <PCoordsCount How>
void PCoordsCountBlock(const std::vector<const quint16*>& rowSlots, const std::vector<int>& slotCounts,
                       const PCoordsBlock& block, const quint8* mark, const std::vector<size_t>& offsets, quint32* mine)
{
    const size_t pairs = offsets.size() - 1;
    // Eight marks at a time where none of them adds anything: bit 0 of each
    // byte of 'flip ^ marks ^ (marks >> 1 if changes)' says whether it does.
    const quint64 ones = 0x0101010101010101ull;
    const quint64 flip = How == PCoordsCount::Others ? ones : 0;
    const quint64 before = How == PCoordsCount::Changes ? ones : 0;
    const int from = block.from;
    const int rows = block.to - from;
    for (int i = 0; i < rows; ++i) {
        if (i + 8 <= rows) {
            quint64 eight = 0;
            std::memcpy(&eight, mark + i, sizeof eight);
            if (((flip ^ eight ^ ((eight >> 1) & before)) & ones) == 0) {
                i += 7;
                continue;
            }
        }
        // What the mark adds to its cells: 1, 0 or (a row that stopped
        // passing) -1 modulo 2^32.
        const quint8 now = mark[i] & 1;
        quint32 add = How == PCoordsCount::Others ? quint32(now ^ 1) : quint32(now);
        if (How == PCoordsCount::Changes)
            add = now == ((mark[i] >> 1) & 1) ? 0 : (now ? 1 : std::numeric_limits<quint32>::max());
        if (add == 0)
            continue;
        const int row = from + i;
        quint16 left = rowSlots[0][row];
        for (size_t k = 0; k < pairs; ++k) {
            const quint16 right = rowSlots[k + 1][row];
            const bool placed = (left != kPCoordsNoSlot) & (right != kPCoordsNoSlot);
            const size_t cell =
                placed ? size_t(left) * size_t(slotCounts[k + 1]) + right : offsets[k + 1] - offsets[k] - 1;
            mine[offsets[k] + cell] += add;
            left = right;
        }
    }
}

// Counts into each pair of neighbouring axes' cells the rows of 'blocks'
// as 'how' says (the counts of changes are modulo 2^32: added to the counts
// before, they give the counts after), in slices as PCoordsInSlices cuts
// them. Each thread counts into its own counts (at thread x 'stride' in
// 'threadCounts'; every pair's cells back to back from 'offsets', one more
// cell per pair taking the rows an axis cannot place, so no row takes a
// branch of its own), kept zero between calls; then they are added up in
// thread order and zeroed again. Integer sums: the counts do not depend on
// the threads. False when cancelled: the threads' counts are zero again.
bool PCoordsCountMarked(const std::vector<const quint16*>& rowSlots, const std::vector<int>& slotCounts,
                        const std::vector<PCoordsBlock>& blocks, const quint8* marks, PCoordsCount how,
                        const std::vector<size_t>& offsets, quint32* threadCounts, size_t stride,
                        std::vector<quint8>* used, std::vector<std::vector<quint32>>* counted,
                        ProgressReporter* progress, qint64* step)
{
    const size_t pairs = counted->size();
    std::fill(used->begin(), used->end(), quint8(0));
    const auto countBlocks = [&](int first, int last) {
#pragma omp parallel
    {
        const size_t thread = size_t(omp_get_thread_num());
        quint32* mine = threadCounts + thread * stride;
        bool counting = false;
#pragma omp for schedule(dynamic) nowait
        for (int b = first; b < last; ++b) {
            counting = true;
            const quint8* mark = marks + blocks[size_t(b)].at;
            if (how == PCoordsCount::Passing)
                PCoordsCountBlock<PCoordsCount::Passing>(rowSlots, slotCounts, blocks[size_t(b)], mark, offsets, mine);
            else if (how == PCoordsCount::Others)
                PCoordsCountBlock<PCoordsCount::Others>(rowSlots, slotCounts, blocks[size_t(b)], mark, offsets, mine);
            else
                PCoordsCountBlock<PCoordsCount::Changes>(rowSlots, slotCounts, blocks[size_t(b)], mark, offsets, mine);
        }
        if (counting)
            (*used)[thread] = 1;
    }
    };
    int done = 0;
    if (!PCoordsInSlices(int(blocks.size()), progress, step, countBlocks, &done)) {
        for (size_t thread = 0; thread < used->size(); ++thread)
            if ((*used)[thread])
                std::fill(threadCounts + thread * stride, threadCounts + (thread + 1) * stride, 0u);
        return false;
    }
    std::vector<quint32*> sources;
    for (size_t thread = 0; thread < used->size(); ++thread)
        if ((*used)[thread])
            sources.push_back(threadCounts + thread * stride);
            // Every pair's cells in one parallel region (threads wake once).
#pragma omp parallel
    for (size_t k = 0; k < pairs; ++k) {
        quint32* target = (*counted)[k].data();
        const size_t offset = offsets[k];
        const int cells = int((*counted)[k].size());
#pragma omp for schedule(static) nowait
        for (int c = 0; c < cells; ++c) {
            quint32 sum = 0;
            for (quint32* source : sources) {
                sum += source[offset + size_t(c)];
                source[offset + size_t(c)] = 0;
            }
            target[c] = sum;
        }
    }
    for (size_t k = 0; k < pairs; ++k)
        for (quint32* source : sources)
            source[offsets[k + 1] - 1] = 0;
    return true;
}

// One pair's counts of the rows whose marks changed, from the lists made
// while marking (+1 a row that passes now, -1 modulo 2^32 one that no longer
// does): PCoordsCountMarked's counts of changes without a pass over the marks.
void PCoordsCountListed(const quint16* left, const quint16* right, int rightCount,
                        const std::vector<PCoordsChangeList>& lists, std::vector<quint32>* counted)
{
    std::fill(counted->begin(), counted->end(), 0u);
    quint32* cells = counted->data();
    // The rows are far apart: their slots are asked for well ahead.
    constexpr size_t kAhead = 32;
    for (const PCoordsChangeList& list : lists) {
        const int* rows = list.rows.data();
        const size_t count = list.rows.size();
        for (size_t i = 0; i < count; ++i) {
            if (i + kAhead < count) {
                const int ahead = rows[i + kAhead] >= 0 ? rows[i + kAhead] : ~rows[i + kAhead];
                __builtin_prefetch(left + ahead);
                __builtin_prefetch(right + ahead);
            }
            const int entry = rows[i];
            const int row = entry >= 0 ? entry : ~entry;
            const quint16 l = left[row];
            const quint16 r = right[row];
            if (l != kPCoordsNoSlot && r != kPCoordsNoSlot)
                cells[size_t(l) * size_t(rightCount) + r] += entry >= 0 ? 1u : std::numeric_limits<quint32>::max();
        }
    }
}

// A pair's counts after a brush: the passing rows' counts (kept for the next
// brush) from what was counted `how` (changes: added to `before`, the
// passing rows' counts of the brush before), and the others' as the totals
// less them.
void PCoordsSplitCounts(PCoordsCount how, const std::vector<quint32>& total, const std::vector<quint32>& counted,
                        const std::vector<quint32>* before, std::vector<quint32>* passing, std::vector<quint32>* full,
                        std::vector<quint32>* faint)
{
    const size_t cells = total.size();
    if (how == PCoordsCount::Passing) {
        passing->assign(counted.begin(), counted.end());
    } else if (how == PCoordsCount::Others) {
        passing->resize(cells);
        for (size_t c = 0; c < cells; ++c)
            (*passing)[c] = total[c] - counted[c];
    } else {
        passing->resize(cells);
        for (size_t c = 0; c < cells; ++c)
            (*passing)[c] = (*before)[c] + counted[c];
    }
    full->assign(passing->begin(), passing->end());
    faint->resize(cells);
    for (size_t c = 0; c < cells; ++c)
        (*faint)[c] = total[c] - (*passing)[c];
}

} // namespace

bool PCoordsInSlices(int count, ProgressReporter* progress, qint64* step, const std::function<void(int, int)>& work,
                     int* done)
{
    *done = 0;
    if (!progress) {
        work(0, count);
        *done = count;
        *step += count;
        return true;
    }
    int slice = qMax(1, 2 * omp_get_max_threads());
    while (*done < count) {
        const int from = *done;
        const int to = qMin(count, from + slice);
        const auto start = std::chrono::steady_clock::now();
        work(from, to);
        const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        *step += to - from;
        *done = to;
        progress->Update(*step);
        if (progress->Cancelled())
            return false;
        // The next slice as long as kSliceMs at the pace of this one, at
        // most four times as many items.
        const double perItem = qMax(ms / double(to - from), 1e-6);
        slice = int(qBound(1.0, PCoordsLineCollection::kSliceMs / perItem, 4.0 * slice));
    }
    return true;
}

// Every thread's counts for the pairs of a set, and each pair's counts,
// sized to its cells.
void PCoordsLineCollection::SizeCounts(const LineSet& set)
{
    BrushScratch& scratch = *m_Scratch;
    const size_t pairs = set.totals.size();
    std::vector<size_t> offsets{0};
    scratch.counted.resize(pairs);
    for (size_t k = 0; k < pairs; ++k) {
        offsets.push_back(offsets.back() + set.totals[k].size() + 1);
        scratch.counted[k].resize(set.totals[k].size());
    }
    const size_t threads = size_t(qMax(1, omp_get_max_threads()));
    if (offsets != scratch.offsets || scratch.used.size() < threads) {
        // One buffer for all threads (each one's counts starting on a
        // cache line of its own), faulted in once, in huge pages.
        scratch.offsets = offsets;
        scratch.stride = (offsets.back() + 15) / 16 * 16;
        scratch.threadCounts.reset(new quint32[threads * scratch.stride]);
        AdviseHugePages(scratch.threadCounts.get(), threads * scratch.stride * sizeof(quint32));
        // Each thread zeroes (and so faults in) counts of its own.
        quint32* counts = scratch.threadCounts.get();
        const size_t stride = scratch.stride;
#pragma omp parallel for schedule(static, 1)
        for (int thread = 0; thread < int(threads); ++thread)
            std::fill(counts + size_t(thread) * stride, counts + size_t(thread + 1) * stride, 0u);
        scratch.used.assign(threads, 0);
    }
}

bool PCoordsLineCollection::CountSelection(LineSet* set, const PlacedAxes& placed, ProgressReporter* progress)
{
    // The set's bundles and state change only once every slice is done: a
    // picture painted between them is that of the selection before, and a
    // cancel leaves the set as it was.
    const size_t pairs = set->totals.size();
    BrushScratch& scratch = *m_Scratch;
    PCoordsCount how = PCoordsCount::Passing;
    const bool selecting = !m_Selection.empty();
    std::vector<const quint16*> rowSlots;
    std::vector<int> slotCounts;
    for (const AxisSlots& kept : m_Slots) {
        rowSlots.push_back(kept.rowSlots.data());
        slotCounts.push_back(kept.placement.count);
    }
    bool listed = false; // the changes are counted per pair from their lists
    qint64 passed = 0;
    qint64 step = 0;
    bool since = false;
    if (!selecting && progress)
        progress->Start(QStringLiteral("Drawing the rows..."), qint64(pairs));
    if (selecting) {
        CutBlocks(*set);
        SizeMarks(set, false);
        since = set->passingKept && set->passing.size() == pairs;
        qint64 changed = 0;
        if (progress)
            progress->Start(QStringLiteral("Drawing the rows..."), 2 * qint64(scratch.blocks.size()) + qint64(pairs));
        if (!MarkSelection(set, since, &passed, &changed, progress, &step))
            return false;
        // The fewest rows are counted: those that pass, the others (then
        // the rest is the totals less them) or, where the counts of the
        // selection before are kept, those whose mark changed.
        how = passed <= set->rows - passed ? PCoordsCount::Passing : PCoordsCount::Others;
        if (since && changed < qMin(passed, set->rows - passed))
            how = PCoordsCount::Changes;
        SizeCounts(*set);
        listed = how == PCoordsCount::Changes && scratch.changesListed;
        if (!listed
            && !PCoordsCountMarked(rowSlots, slotCounts, scratch.blocks, set->marks.get(), how, scratch.offsets,
                                   scratch.threadCounts.get(), scratch.stride, &scratch.used, &scratch.counted,
                                   progress, &step)) {
            if (since)
                PCoordsTakeBackMarks(scratch.blocks, int(scratch.blocks.size()), set->marks.get());
            return false;
        }
    }
    // Each pair's bundles on a core of its own, into the scratch, beside
    // the dialog (a few hundred milliseconds at 24 M rows on a busy
    // machine), which may still cancel: only then are they the set's.
    scratch.counted.resize(pairs);
    scratch.full.resize(pairs);
    scratch.faint.resize(pairs);
    scratch.perPair.resize(pairs);
    scratch.passing.resize(pairs);
    const auto bundle = [&](size_t k) {
        std::vector<quint32>& full = scratch.full[k];
        std::vector<quint32>& faint = scratch.faint[k];
        if (!selecting) {
            full.assign(set->totals[k].begin(), set->totals[k].end());
            faint.clear();
        } else {
            if (listed)
                PCoordsCountListed(rowSlots[k], rowSlots[k + 1], slotCounts[k + 1], scratch.changes,
                                   &scratch.counted[k]);
            PCoordsSplitCounts(how, set->totals[k], scratch.counted[k],
                               how == PCoordsCount::Changes ? &set->passing[k] : nullptr, &scratch.passing[k], &full,
                               &faint);
        }
        LineSet& pair = scratch.perPair[k];
        pair.bundles.clear();
        pair.pairStarts.clear();
        pair.slotPixels = 1;
        PCoordsAddPairBundles(&pair, placed.axes[k], placed.axes[k + 1], &full, &faint);
    };
    bool stopped = false;
    BackgroundWork::Run(progress, [&](ProgressReporter& relay) {
#pragma omp parallel for schedule(dynamic, 1)
        for (int k = 0; k < int(pairs); ++k) {
            if (!relay.Cancelled())
                bundle(size_t(k));
        }
        stopped = relay.Cancelled();
    });
    if (progress) {
        step += qint64(pairs);
        progress->Update(step);
        stopped = stopped || progress->Cancelled();
    }
    if (stopped) {
        if (selecting && since)
            PCoordsTakeBackMarks(scratch.blocks, int(scratch.blocks.size()), set->marks.get());
        return false;
    }
    ResetCounts(set);
    if (selecting) {
        set->fullRows = passed;
        set->passing.resize(pairs);
        for (size_t k = 0; k < pairs; ++k)
            set->passing[k].swap(scratch.passing[k]);
    }
    set->passingKept = selecting;
    set->marksStamp = m_SelectionStamp;
    JoinPairBundles(set);
    return true;
}

void PCoordsLineCollection::ResetCounts(LineSet* set)
{
    set->bundles.clear();
    set->pairStarts.clear();
    set->slotPixels = 1;
    set->glVertices.clear();
    set->glColours.clear();
    set->glAlpha = -1.0;
    set->fullRows = set->rows;
    set->selectionStamp = m_SelectionStamp;
}

void PCoordsLineCollection::JoinPairBundles(LineSet* set)
{
    const BrushScratch& scratch = *m_Scratch;
    const size_t pairs = scratch.perPair.size();
    size_t bundles = 0;
    for (size_t k = 0; k < pairs; ++k)
        bundles += scratch.perPair[k].bundles.size();
    // Room to spare: a brush after this one usually makes a few more, and
    // memory taken afresh each time costs more than the copy.
    if (set->bundles.capacity() < bundles)
        set->bundles.reserve(bundles + bundles / 4);
    for (size_t k = 0; k < pairs; ++k) {
        const LineSet& pair = scratch.perPair[k];
        set->pairStarts.push_back(set->bundles.size());
        set->bundles.insert(set->bundles.end(), pair.bundles.begin(), pair.bundles.end());
        set->slotPixels = qMax(set->slotPixels, pair.slotPixels);
    }
}
