// Which rows pass a brush: the verdicts the slots of a brushed line-shaped
// axis give, the rows left to their values, and each row's mark kept beside
// the one of the brush before.
#include "pcoordslinecollection.h"

#include "Common/hugepages.h"
#include "Visualizers/ParallelCoordinates/pcoordskernels.h"
#include "Visualizers/ParallelCoordinates/pcoordslinecollectionwork.h"

#include <cstring>
#include <omp.h>

namespace {

using Placement = PCoordsLineCollection::Placement;

// What the slots of a brushed line-shaped axis say about the rows in them
// (PCoordsSlotVerdicts), and for each slot whose rows are tested on their
// values the ranges that can hold any of them: those with an end in it.
struct PCoordsSlotRule
{
    std::vector<quint8> verdicts;
    // Slot s's ranges are ends[firstEnd[s]] .. ends[firstEnd[s + 1]] (no
    // lists: every tested row is tried on every range).
    std::vector<int> firstEnd;
    std::vector<std::pair<double, double>> ends;
};

// What the slots of a brushed line-shaped axis say about the rows in them:
// 0 none passes, 1 all pass, 2 each row's value decides. A line-shaped axis
// places values in order (every step of its formula keeps or reverses the
// order), so a slot strictly between those of the least and the greatest
// value inside a range holds only values inside it, a slot
// beyond both holds none, and only the two end slots hold both kinds. For
// the same reason a value in a slot that is neither can lie only in the
// ranges that end in that slot.
PCoordsSlotRule PCoordsSlotVerdicts(const Placement& p, const std::vector<std::pair<double, double>>& ranges)
{
    PCoordsSlotRule rule;
    std::vector<quint8>& verdicts = rule.verdicts;
    verdicts.assign(size_t(p.count), 0);
    std::vector<quint16> ends;
    std::vector<std::pair<double, double>> ending; // the range of each end
    for (const auto& range : ranges) {
        const double least = range.first;
        const double greatest = range.second;
        if (!(least <= greatest))
            continue; // no value passes (or a bound is not a number)
        const quint16 a = PCoordsPlace(p, least);
        const quint16 b = PCoordsPlace(p, greatest);
        if (a == kPCoordsNoSlot || b == kPCoordsNoSlot) {
            rule.verdicts.assign(size_t(p.count), 2);
            return rule;
        }
        const quint16 low = qMin(a, b);
        const quint16 high = qMax(a, b);
        for (int s = low + 1; s < high; ++s)
            verdicts[size_t(s)] = 1;
        ends.push_back(low);
        ending.push_back(range);
        if (high != low) {
            ends.push_back(high);
            ending.push_back(range);
        }
    }
    for (quint16 s : ends)
        if (verdicts[s] != 1)
            verdicts[s] = 2;
    // Each slot's ranges, in the order of the ranges.
    rule.firstEnd.assign(size_t(p.count) + 1, 0);
    for (quint16 s : ends)
        ++rule.firstEnd[size_t(s) + 1];
    for (size_t s = 0; s < size_t(p.count); ++s)
        rule.firstEnd[s + 1] += rule.firstEnd[s];
    rule.ends.resize(ending.size());
    std::vector<int> next(rule.firstEnd.begin(), rule.firstEnd.end() - 1);
    for (size_t e = 0; e < ends.size(); ++e)
        rule.ends[size_t(next[ends[e]]++)] = ending[e];
    return rule;
}

// How one brushed axis decides its rows: the verdicts of the rows' slots
// (none on a polar axis: every row is tested on its value) and its ranges.
// Where the passing slots are one run with at most two slots to test (one
// brushed range), a row's verdict is a few comparisons that run in vector
// registers instead of a look-up.
struct PCoordsAxisTest
{
    const quint16* rowSlots = nullptr;
    const quint8* verdicts = nullptr;
    const int* firstEnd = nullptr; // null: every range for every row
    const std::pair<double, double>* ends = nullptr;
    const double* column = nullptr;
    const std::vector<std::pair<double, double>>* ranges = nullptr;
    bool run = false;
    int first = 0;
    int last = -1;
    quint16 tested[2] = {kPCoordsNoSlot, kPCoordsNoSlot};
};

PCoordsAxisTest PCoordsPrepareTest(const quint16* rowSlots, const PCoordsSlotRule& rule, const double* column,
                                   const std::vector<std::pair<double, double>>& ranges)
{
    const std::vector<quint8>& verdicts = rule.verdicts;
    PCoordsAxisTest test;
    test.rowSlots = rowSlots;
    test.verdicts = verdicts.data();
    if (rowSlots && !rule.firstEnd.empty()) {
        test.firstEnd = rule.firstEnd.data();
        test.ends = rule.ends.data();
    }
    test.column = column;
    test.ranges = &ranges;
    test.first = int(verdicts.size());
    int tests = 0;
    bool run = rowSlots != nullptr;
    for (int slot = 0; run && slot < int(verdicts.size()); ++slot) {
        if (verdicts[size_t(slot)] == 1) {
            run = test.last < 0 || test.last == slot - 1;
            test.first = qMin(test.first, slot);
            test.last = slot;
        } else if (verdicts[size_t(slot)] == 2) {
            run = tests < 2;
            if (run)
                test.tested[tests++] = quint16(slot);
        }
    }
    test.run = run;
    return test;
}

// Whether a row that its slot leaves open lies in one of an axis's ranges:
// only those that end in its slot can hold it.
inline bool PCoordsValuePasses(const PCoordsAxisTest& test, int row)
{
    const double value = test.column[row];
    const quint16 slot = test.rowSlots ? test.rowSlots[row] : kPCoordsNoSlot;
    if (test.firstEnd && slot != kPCoordsNoSlot)
        return PCoordsInRanges(value, test.ends + test.firstEnd[slot], test.ends + test.firstEnd[slot + 1]);
    return PCoordsInRanges(value, *test.ranges);
}

// Whether one row passes one brushed axis (as PCoordsMarkBlock marks it).
inline bool PCoordsRowPasses(const PCoordsAxisTest& test, int row)
{
    const quint16 slot = test.rowSlots ? test.rowSlots[row] : kPCoordsNoSlot;
    quint8 verdict = 2;
    if (test.run)
        verdict =
            quint8(int(slot >= test.first) & int(slot <= test.last))
            | quint8((int(slot == test.tested[0]) | int(slot == test.tested[1]) | int(slot == kPCoordsNoSlot)) << 1);
    else if (slot != kPCoordsNoSlot)
        verdict = test.verdicts[slot];
    return verdict == 2 ? PCoordsValuePasses(test, row) : verdict == 1;
}

// Marks in 'pass' (pass[0] for row 'from') the rows of [from, to) whose
// value on one brushed axis lies in one of its ranges ('narrow': only rows
// already marked stay), on the calling thread: first each row's verdict (0
// out, 1 in, 2 its value decides), then, while the block is still in the
// cache, the rows their slots leave open, eight marks at a time.
PCOORDS_VECTOR_LOOP void PCoordsMarkBlock(const PCoordsAxisTest& test, int from, int to, bool narrow, quint8* pass)
{
    const quint16* rowSlots = test.rowSlots;
    const int rows = to - from;
    if (test.run) {
        const int a = test.first;
        const int b = test.last;
        const quint16 t0 = test.tested[0];
        const quint16 t1 = test.tested[1];
        const quint16* placedAt = rowSlots + from;
        for (int i = 0; i < rows; ++i) {
            const int slot = placedAt[i];
            const quint8 verdict = quint8(int(slot >= a) & int(slot <= b))
                                   | quint8((int(slot == t0) | int(slot == t1) | int(slot == kPCoordsNoSlot)) << 1);
            pass[i] = narrow ? quint8(pass[i] * verdict) : verdict;
        }
    } else {
        const quint8* table = test.verdicts;
        for (int i = 0; i < rows; ++i) {
            quint8 verdict = 2;
            if (rowSlots && rowSlots[from + i] != kPCoordsNoSlot)
                verdict = table[rowSlots[from + i]];
            pass[i] = narrow ? quint8(pass[i] * verdict) : verdict;
        }
    }
    for (int i = 0; i < rows; ++i) {
        quint64 marks = 0;
        if (i + 8 <= rows) {
            std::memcpy(&marks, pass + i, sizeof marks);
            if ((marks & 0x0202020202020202ull) == 0) {
                i += 7;
                continue;
            }
        }
        if (pass[i] == 2)
            pass[i] = PCoordsValuePasses(test, from + i) ? 1 : 0;
    }
}

// A block's new marks (0 or 1 in 'fresh') into the set's marks: bit 0 the
// new one, bit 1 the one it held ('kept') or none. Adds the rows that pass
// to '*passed' and those whose mark changed to '*changed'.
PCOORDS_VECTOR_LOOP void PCoordsKeepMarks(const quint8* fresh, int rows, bool kept, quint8* marks, qint64* passed,
                                          qint64* changed)
{
    quint32 in = 0;
    quint32 turned = 0;
    for (int i = 0; i < rows; ++i) {
        // Without marks kept they may not have been written yet.
        const quint8 before = kept ? quint8(marks[i] & 1) : quint8(0);
        in += fresh[i];
        turned += quint32(fresh[i] ^ before);
        marks[i] = quint8(fresh[i] | (before << 1));
    }
    *passed += in;
    *changed += turned;
}

// A block's marks (bit 0) after ranges were added to one brushed axis that
// held some: a row passes now if it passed, or if it lies in an added range
// ('added': 1 in PCoordsMarkBlock's marks for those ranges alone, used up)
// and passes every other brushed axis. Bit 1 becomes the mark before; adds
// the rows that pass to '*passed' and those that turned to '*changed'.
PCOORDS_VECTOR_LOOP void PCoordsGrowMarks(quint8* added, int from, int to, const std::vector<PCoordsAxisTest>& tests,
                                          size_t grown, quint8* marks, qint64* passed, qint64* changed)
{
    const int rows = to - from;
    quint32 in = 0;
    // First every row as it was, and which rows may turn (few).
    for (int i = 0; i < rows; ++i) {
        const quint8 before = quint8(marks[i] & 1);
        in += before;
        marks[i] = quint8(before | (before << 1));
        added[i] = quint8(added[i] & (before ^ 1));
    }
    quint32 turned = 0;
    for (int i = 0; i < rows; ++i) {
        if (i + 8 <= rows) {
            quint64 eight = 0;
            std::memcpy(&eight, added + i, sizeof eight);
            if (eight == 0) {
                i += 7;
                continue;
            }
        }
        if (!added[i])
            continue;
        bool now = true;
        for (size_t a = 0; now && a < tests.size(); ++a)
            now = a == grown || PCoordsRowPasses(tests[a], from + i);
        if (now) {
            marks[i] = 1;
            ++turned;
        }
    }
    *passed += in + turned;
    *changed += turned;
}

// PCoordsMarkBlock, PCoordsGrowMarks and PCoordsListBlockChanges in one pass
// over a block, many rows at a time (PCoordsKernels::ScanRun), where the
// added ranges are one run of slots on a line-shaped axis ('added.run' with
// its slots): each row's mark becomes the one it held in both bits, and only
// a row that did not pass and whose slot is in the run or at its ends is
// looked at on its own (its value where the slot leaves it open, then the
// other brushed axes).
// The same marks, counts and list.
void PCoordsGrowRunBlock(const PCoordsAxisTest& added, const PCoordsBlock& block,
                         const std::vector<PCoordsAxisTest>& tests, size_t grown, size_t limit, quint8* marks,
                         quint16* candidates, qint64* passed, qint64* changed, PCoordsChangeList* list)
{
    const int from = block.from;
    const int rows = block.to - from;
    const quint16* placedAt = added.rowSlots + from;
    // Slots stay below 2^15 and kPCoordsNoSlot reads as -1, so signed
    // comparisons order them.
    const qint16 first = qint16(added.first);
    const qint16 last = qint16(qMin(added.last, 0x7fff));
    const bool listing = !list->full;
    const size_t listedBefore = list->rows.size();
    quint32 in = 0;
    quint32 turned = 0;
    bool overflow = false;
    auto tryRow = [&](int i) {
        const quint16 slot = placedAt[i];
        const bool inRun = qint16(slot) >= first && qint16(slot) <= last;
        const int row = from + i;
        if (!inRun && !PCoordsValuePasses(added, row))
            return;
        for (size_t a = 0; a < tests.size(); ++a)
            if (a != grown && !PCoordsRowPasses(tests[a], row))
                return;
        marks[i] = 1;
        ++turned;
        if (listing) {
            if (list->rows.size() < limit)
                list->rows.push_back(row);
            else
                overflow = true;
        }
    };
    const PCoordsRunSlots run{first, last, qint16(added.tested[0]), qint16(added.tested[1])};
    int found = 0; // rows in 'candidates'
    PCoordsKernels::ScanRun(placedAt, rows, run, marks, candidates, &found, &in);
    // The rows to look at, in order; the values of those at the ends of the
    // run (far apart in the column) asked for well ahead.
    constexpr int kAhead = 16;
    for (int k = 0; k < found; ++k) {
        if (k + kAhead < found) {
            const int ahead = candidates[k + kAhead];
            const qint16 slot = qint16(placedAt[ahead]);
            if (slot < first || slot > last)
                __builtin_prefetch(added.column + from + ahead);
        }
        tryRow(candidates[k]);
    }
    *passed += in + turned;
    *changed += turned;
    if (overflow) {
        list->rows.resize(listedBefore);
        list->full = true;
    }
}

// Adds to 'list' the rows of a block whose mark changed (bit 0 not bit 1),
// eight marks at a time where none did; 'row' is the block's first row.
void PCoordsListChanges(const quint8* marks, int row, int rows, PCoordsChangeList* list)
{
    const quint64 ones = 0x0101010101010101ull;
    for (int i = 0; i < rows; ++i) {
        if (i + 8 <= rows) {
            quint64 eight = 0;
            std::memcpy(&eight, marks + i, sizeof eight);
            if (((eight ^ (eight >> 1)) & ones) == 0) {
                i += 7;
                continue;
            }
        }
        const quint8 mark = marks[i];
        if ((mark ^ (mark >> 1)) & 1)
            list->rows.push_back((mark & 1) ? row + i : ~(row + i));
    }
}

// A marked block's 'changed' rows into a thread's list while the block is in
// the cache; a list that cannot take them all is given up (full).
void PCoordsListBlockChanges(const quint8* marks, const PCoordsBlock& block, qint64 changed, size_t limit,
                             PCoordsChangeList* list)
{
    if (changed == 0 || list->full)
        return;
    if (list->rows.size() + size_t(changed) > limit)
        list->full = true;
    else
        PCoordsListChanges(marks, block.from, block.to - block.from, list);
}

} // namespace

// The marks of a set's rows, written whole by every brush: faulted in once,
// in huge pages (by the threads that write them first, or here with
// 'touch').
void PCoordsLineCollection::SizeMarks(LineSet* set, bool touch)
{
    const size_t rows = size_t(set->rows);
    if (set->markCount == rows)
        return;
    set->passingKept = false;
    if (m_SpareMarkCount == rows) {
        set->marks = std::move(m_SpareMarks);
        m_SpareMarkCount = 0;
    } else {
        set->marks.reset(new quint8[rows]);
        AdviseHugePages(set->marks.get(), rows);
        if (touch) {
            quint8* marks = set->marks.get();
            const qint64 count = qint64(rows);
#pragma omp parallel for schedule(static)
            for (qint64 at = 0; at < count; at += BrushScratch::kBlockRows)
                std::memset(marks + at, 0, size_t(qMin<qint64>(BrushScratch::kBlockRows, count - at)));
        }
    }
    set->markCount = rows;
}

void PCoordsLineCollection::CutBlocks(const LineSet& set)
{
    BrushScratch& scratch = *m_Scratch;
    scratch.blocks.clear();
    size_t at = 0;
    for (const auto& range : set.ranges) {
        for (int from = range.first; from < range.second; from += BrushScratch::kBlockRows) {
            const int to = qMin(range.second, from + BrushScratch::kBlockRows);
            scratch.blocks.push_back({from, to, at});
            at += size_t(to - from);
        }
    }
    scratch.blockMarks.resize(scratch.blocks.size());
    scratch.blockChanges.resize(scratch.blocks.size());
}

bool PCoordsLineCollection::MarkSelection(LineSet* set, bool since, qint64* passed, qint64* changed,
                                          ProgressReporter* progress, qint64* step)
{
    // Which rows pass: from the slots where they tell, else the value.
    std::vector<PCoordsSlotRule> verdicts(m_Selection.size());
    std::vector<PCoordsAxisTest> tests;
    for (size_t a = 0; a < m_Selection.size(); ++a) {
        const SelectedAxis& axis = m_Selection[a];
        const quint16* rowSlots = nullptr;
        if (!axis.placement.polar) {
            for (const AxisSlots& kept : m_Slots) {
                if (kept.placement == axis.placement) {
                    rowSlots = kept.rowSlots.data();
                    verdicts[a] = PCoordsSlotVerdicts(axis.placement, axis.ranges);
                    break;
                }
            }
        }
        tests.push_back(PCoordsPrepareTest(rowSlots, verdicts[a], axis.column, axis.ranges));
    }
    // Where the marks stand for the selection before this one, and it
    // only added ranges to one axis, only the rows in those are tried.
    const bool grow = since && m_GrownAxis >= 0 && set->marksStamp == m_GrownFrom;
    std::vector<std::pair<double, double>> added;
    PCoordsSlotRule addedRule;
    PCoordsAxisTest addedTest;
    if (grow) {
        const size_t a = size_t(m_GrownAxis);
        const SelectedAxis& axis = m_Selection[a];
        added.assign(axis.ranges.begin() + std::ptrdiff_t(m_GrownRanges), axis.ranges.end());
        if (tests[a].rowSlots)
            addedRule = PCoordsSlotVerdicts(axis.placement, added);
        addedTest = PCoordsPrepareTest(tests[a].rowSlots, addedRule, axis.column, added);
    }
    // One pass over the blocks: every brushed axis marks a block while
    // it is in the cache, then it goes into the set's marks beside the
    // marks of the count before.
    BrushScratch& scratch = *m_Scratch;
    quint8* marks = set->marks.get();
    const int blocks = int(scratch.blocks.size());
    const size_t grownAxis = size_t(m_GrownAxis);
    PrepareChangeLists();
    const bool fastGrow = grow && addedTest.run && addedTest.rowSlots;
    const auto markBlocks = [&](int first, int last) {
#pragma omp parallel
    {
        std::vector<quint8> fresh(static_cast<size_t>(BrushScratch::kBlockRows));
        std::vector<quint16> candidates(fastGrow ? static_cast<size_t>(BrushScratch::kBlockRows) : 0);
        PCoordsChangeList& list = scratch.changes[size_t(omp_get_thread_num())];
#pragma omp for schedule(dynamic)
        for (int b = first; b < last; ++b) {
            const PCoordsBlock& block = scratch.blocks[size_t(b)];
            qint64 blockPassed = 0;
            qint64 blockChanged = 0;
            if (grow && fastGrow) {
                PCoordsGrowRunBlock(addedTest, block, tests, grownAxis, m_ChangeListLimit, marks + block.at,
                                    candidates.data(), &blockPassed, &blockChanged, &list);
                scratch.blockMarks[size_t(b)] = blockPassed;
                scratch.blockChanges[size_t(b)] = blockChanged;
                continue;
            }
            if (grow) {
                PCoordsMarkBlock(addedTest, block.from, block.to, false, fresh.data());
                PCoordsGrowMarks(fresh.data(), block.from, block.to, tests, grownAxis, marks + block.at, &blockPassed,
                                 &blockChanged);
            } else {
                for (size_t a = 0; a < tests.size(); ++a)
                    PCoordsMarkBlock(tests[a], block.from, block.to, a > 0, fresh.data());
                PCoordsKeepMarks(fresh.data(), block.to - block.from, since, marks + block.at, &blockPassed,
                                 &blockChanged);
            }
            scratch.blockMarks[size_t(b)] = blockPassed;
            scratch.blockChanges[size_t(b)] = blockChanged;
            if (since)
                PCoordsListBlockChanges(marks + block.at, block, blockChanged, m_ChangeListLimit, &list);
        }
    }
    };
    int done = 0;
    if (!PCoordsInSlices(blocks, progress, step, markBlocks, &done)) {
        if (since)
            PCoordsTakeBackMarks(scratch.blocks, done, marks);
        return false;
    }
    scratch.changesListed = since;
    for (const PCoordsChangeList& list : scratch.changes)
        scratch.changesListed = scratch.changesListed && !list.full;
    for (size_t b = 0; b < scratch.blocks.size(); ++b) {
        *passed += scratch.blockMarks[b];
        *changed += scratch.blockChanges[b];
    }
    return true;
}

void PCoordsTakeBackMarks(const std::vector<PCoordsBlock>& blocks, int done, quint8* marks)
{
#pragma omp parallel for schedule(static)
    for (int b = 0; b < done; ++b) {
        quint8* mark = marks + blocks[size_t(b)].at;
        const int rows = blocks[size_t(b)].to - blocks[size_t(b)].from;
        for (int i = 0; i < rows; ++i)
            mark[i] = quint8((mark[i] >> 1) & 1);
    }
}

// Each thread's list of changed rows emptied; room for as many as a list
// takes is made once.
void PCoordsLineCollection::PrepareChangeLists()
{
    BrushScratch& scratch = *m_Scratch;
    scratch.changes.resize(size_t(qMax(1, omp_get_max_threads())));
    for (PCoordsChangeList& list : scratch.changes) {
        list.rows.clear();
        list.rows.reserve(qMin(m_ChangeListLimit, kChangeListRows));
        list.full = false;
    }
    scratch.changesListed = false;
}
