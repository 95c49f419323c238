#include "pcoordslinecollection.h"

#include "Common/hugepages.h"
#include "CutHandler/cutcollection.h"
#include "CutHandler/cutsegment.h"
#include "DataHandler/dataset.h"
#include "Visualizers/ParallelCoordinates/axis.h"
#include "Visualizers/ParallelCoordinates/axiscollection.h"

#include <QOpenGLFunctions_2_0>
#include <QPaintEngine>
#include <QPainter>
#include <QPen>
#include <QPixmap>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <omp.h>

// Rows [from, to) of a set, their marks from 'at' in the set's marks (a
// brush's scratch holds them: not in the anonymous namespace).
struct PCoordsBlock
{
    int from;
    int to;
    size_t at;
};

namespace {

// Where rows meet an axis, quantised to what the pixels can show: the pixel
// row of a line-shaped axis, the half-degree of a polar one.
struct PCoordsSlots
{
    const Axis* axis = nullptr;
    bool polar = false;
    float top = 0.0f;
    int count = 1;

    explicit PCoordsSlots(const Axis* a)
        : axis(a)
        , polar(a->GetType() == Axis::Polar)
    {
        if (polar) {
            count = 720;
        } else {
            top = float(a->GetRect().y());
            count = qMax(1, int(std::lround(a->GetRect().height())) + 1);
        }
    }
    // -1 for a value that cannot be placed (not finite).
    int Slot(float value) const
    {
        if (!std::isfinite(value))
            return -1;
        if (polar) {
            const float degrees = (value - axis->GetMinimum()) * 365.0f / axis->Span();
            if (!std::isfinite(degrees))
                return -1;
            float wrapped = std::fmod(degrees, 360.0f);
            if (wrapped < 0.0f)
                wrapped += 360.0f;
            return int(std::lround(wrapped * 2.0f)) % count;
        }
        const float y = axis->ValueHeight(value);
        if (!std::isfinite(y))
            return -1;
        // Clamped before rounding: a value far off the scale stays an int.
        return int(std::lround(qBound(0.0f, y - top, float(count - 1))));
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
        return QPointF(at.x(), double(top) + slot);
    }
};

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

// A value that a placement cannot place (PCoordsSlots::Slot gives -1).
constexpr quint16 kNoSlot = 0xFFFF;

// GCC keeps a loop of floating-point selects out of vector registers while
// it must assume that arithmetic traps; it never does here (the results do
// not depend on it).
#if defined(__GNUC__) && !defined(__clang__)
#define PCOORDS_VECTOR_LOOP __attribute__((optimize("no-trapping-math")))
#else
#define PCOORDS_VECTOR_LOOP
#endif

// PCoordsSlots::Slot with Axis::ValueHeight written out, operation for
// operation, so every slot is the same to the bit. On a line-shaped axis it
// takes no branch (the rounding is lround's for a number that is not
// negative), so a whole column is placed in vector registers.
PCOORDS_VECTOR_LOOP inline quint16 PCoordsPlaceOnLine(float value, float minimum, float height, float span,
                                                      float bottom, float top, float last)
{
    const float y = bottom - (value - minimum) * height / span;
    const float d = y - top;
    const float below = last < d ? last : d;
    const float inside = 0.0f < below ? below : 0.0f;
    const int whole = int(inside);
    const int slot = whole + int(inside - float(whole) >= 0.5f);
    // x - x is 0 exactly for a finite x.
    const bool finite = (value - value == 0.0f) & (y - y == 0.0f);
    return finite ? quint16(slot) : kNoSlot;
}

inline quint16 PCoordsPlaceOnCircle(float value, float minimum, float span, int count)
{
    if (!std::isfinite(value))
        return kNoSlot;
    const float degrees = (value - minimum) * 365.0f / span;
    if (!std::isfinite(degrees))
        return kNoSlot;
    float wrapped = std::fmod(degrees, 360.0f);
    if (wrapped < 0.0f)
        wrapped += 360.0f;
    return quint16(int(std::lround(wrapped * 2.0f)) % count);
}

quint16 PCoordsPlace(const Placement& p, float value)
{
    if (p.polar)
        return PCoordsPlaceOnCircle(value, p.minimum, p.span, p.count);
    return PCoordsPlaceOnLine(value, p.minimum, p.height, p.span, p.top + p.height, p.top, float(p.count - 1));
}

// Every row's slot, on every core.
PCOORDS_VECTOR_LOOP void PCoordsPlaceColumn(const Placement& p, int rows, quint16* out)
{
    const double* column = p.column;
    const float minimum = p.minimum;
    const float span = p.span;
    if (p.polar) {
        const int count = p.count;
#pragma omp parallel for schedule(static)
        for (int row = 0; row < rows; ++row)
            out[row] = PCoordsPlaceOnCircle(float(column[row]), minimum, span, count);
        return;
    }
    const float height = p.height;
    const float top = p.top;
    const float bottom = top + height;
    const float last = float(p.count - 1);
#pragma omp parallel for schedule(static)
    for (int row = 0; row < rows; ++row)
        out[row] = PCoordsPlaceOnLine(float(column[row]), minimum, height, span, bottom, top, last);
}

// As drawn: the value in single precision, inside one of the ranges.
inline bool PCoordsInRanges(double value, const std::pair<double, double>* begin, const std::pair<double, double>* end)
{
    const double v = double(float(value));
    for (const auto* range = begin; range != end; ++range)
        if (range->first <= v && v <= range->second)
            return true;
    return false;
}

inline bool PCoordsInRanges(double value, const std::vector<std::pair<double, double>>& ranges)
{
    return PCoordsInRanges(value, ranges.data(), ranges.data() + ranges.size());
}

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
// single-precision value inside a range holds only values inside it, a slot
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
        float least = float(range.first);
        if (double(least) < range.first)
            least = std::nextafter(least, std::numeric_limits<float>::infinity());
        float greatest = float(range.second);
        if (double(greatest) > range.second)
            greatest = std::nextafter(greatest, -std::numeric_limits<float>::infinity());
        if (!(least <= greatest))
            continue; // no value passes (or a bound is not a number)
        const quint16 a = PCoordsPlace(p, least);
        const quint16 b = PCoordsPlace(p, greatest);
        if (a == kNoSlot || b == kNoSlot) {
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
    quint16 tested[2] = {kNoSlot, kNoSlot};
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
    const quint16 slot = test.rowSlots ? test.rowSlots[row] : kNoSlot;
    if (test.firstEnd && slot != kNoSlot)
        return PCoordsInRanges(value, test.ends + test.firstEnd[slot], test.ends + test.firstEnd[slot + 1]);
    return PCoordsInRanges(value, *test.ranges);
}

// Whether one row passes one brushed axis (as PCoordsMarkBlock marks it).
inline bool PCoordsRowPasses(const PCoordsAxisTest& test, int row)
{
    const quint16 slot = test.rowSlots ? test.rowSlots[row] : kNoSlot;
    quint8 verdict = 2;
    if (test.run)
        verdict = quint8(int(slot >= test.first) & int(slot <= test.last))
                  | quint8((int(slot == test.tested[0]) | int(slot == test.tested[1]) | int(slot == kNoSlot)) << 1);
    else if (slot != kNoSlot)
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
                                   | quint8((int(slot == t0) | int(slot == t1) | int(slot == kNoSlot)) << 1);
            pass[i] = narrow ? quint8(pass[i] * verdict) : verdict;
        }
    } else {
        const quint8* table = test.verdicts;
        for (int i = 0; i < rows; ++i) {
            quint8 verdict = 2;
            if (rowSlots && rowSlots[from + i] != kNoSlot)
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

// For each pair of neighbouring axes k, k + 1: counts into counts[k] the
// rows of 'ranges' that both place (at left slot x right slots + right
// slot). On every core; integer sums, so the counts do not depend on the
// number of threads.
void PCoordsCountPairs(const std::vector<const quint16*>& rowSlots, const std::vector<int>& slotCounts,
                       const std::vector<std::pair<int, int>>& ranges, std::vector<std::vector<quint32>>* counts)
{
    const size_t pairs = counts->size();
    if (pairs == 0)
        return;
    std::vector<std::vector<std::vector<quint32>>> locals;
#pragma omp parallel
    {
        const int threads = omp_get_num_threads();
#pragma omp single
        locals.resize(size_t(threads));
        std::vector<std::vector<quint32>>& mine = threads == 1 ? *counts : locals[size_t(omp_get_thread_num())];
        if (threads > 1) {
            mine.resize(pairs);
            for (size_t k = 0; k < pairs; ++k)
                mine[k].assign((*counts)[k].size(), 0);
        }
        constexpr int kBlock = 1 << 14;
        for (const auto& range : ranges) {
            const int blocks = (range.second - range.first + kBlock - 1) / kBlock;
#pragma omp for schedule(static) nowait
            for (int block = 0; block < blocks; ++block) {
                const int from = range.first + block * kBlock;
                const int to = qMin(range.second, from + kBlock);
                for (int row = from; row < to; ++row) {
                    for (size_t k = 0; k < pairs; ++k) {
                        const quint16 s1 = rowSlots[k][row];
                        const quint16 s2 = rowSlots[k + 1][row];
                        if (s1 != kNoSlot && s2 != kNoSlot)
                            ++mine[k][size_t(s1) * size_t(slotCounts[k + 1]) + s2];
                    }
                }
            }
        }
        if (threads > 1) {
#pragma omp barrier
            for (size_t k = 0; k < pairs; ++k) {
                std::vector<quint32>& target = (*counts)[k];
                const size_t cells = target.size();
#pragma omp for schedule(static)
                for (size_t c = 0; c < cells; ++c) {
                    quint32 sum = target[c];
                    for (const auto& local : locals)
                        sum += local[k][c];
                    target[c] = sum;
                }
            }
        }
    }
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

// How the rows of a brush are counted from their marks (bit 0: passes now,
// bit 1: passed at the count before).
enum class PCoordsCount {
    Passing, // +1 for each row that passes
    Others,  // +1 for each row that does not
    Changes  // +1 for each row that passes now and did not, -1 the reverse
};

// Counts into each pair of neighbouring axes' cells the rows of 'blocks'
// as 'how' says (the counts of changes are modulo 2^32: added to the counts
// before, they give the counts after). Each thread counts into its own counts
// (at thread x 'stride' in 'threadCounts'; every pair's cells back to back
// from 'offsets', one more cell per pair taking the rows an axis cannot
// place, so no row takes a branch of its own), kept zero between calls;
// then they are added up in thread order and zeroed again. Integer sums:
// the counts do not depend on the threads.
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
            const bool placed = (left != kNoSlot) & (right != kNoSlot);
            const size_t cell =
                placed ? size_t(left) * size_t(slotCounts[k + 1]) + right : offsets[k + 1] - offsets[k] - 1;
            mine[offsets[k] + cell] += add;
            left = right;
        }
    }
}

void PCoordsCountMarked(const std::vector<const quint16*>& rowSlots, const std::vector<int>& slotCounts,
                        const std::vector<PCoordsBlock>& blocks, const quint8* marks, PCoordsCount how,
                        const std::vector<size_t>& offsets, quint32* threadCounts, size_t stride,
                        std::vector<quint8>* used, std::vector<std::vector<quint32>>* counted)
{
    const size_t pairs = counted->size();
    std::fill(used->begin(), used->end(), quint8(0));
#pragma omp parallel
    {
        const size_t thread = size_t(omp_get_thread_num());
        quint32* mine = threadCounts + thread * stride;
        bool counting = false;
#pragma omp for schedule(dynamic) nowait
        for (size_t b = 0; b < blocks.size(); ++b) {
            counting = true;
            const quint8* mark = marks + blocks[b].at;
            if (how == PCoordsCount::Passing)
                PCoordsCountBlock<PCoordsCount::Passing>(rowSlots, slotCounts, blocks[b], mark, offsets, mine);
            else if (how == PCoordsCount::Others)
                PCoordsCountBlock<PCoordsCount::Others>(rowSlots, slotCounts, blocks[b], mark, offsets, mine);
            else
                PCoordsCountBlock<PCoordsCount::Changes>(rowSlots, slotCounts, blocks[b], mark, offsets, mine);
        }
        if (counting)
            (*used)[thread] = 1;
    }
    std::vector<quint32*> sources;
    for (size_t thread = 0; thread < used->size(); ++thread)
        if ((*used)[thread])
            sources.push_back(threadCounts + thread * stride);
    for (size_t k = 0; k < pairs; ++k) {
        quint32* target = (*counted)[k].data();
        const size_t offset = offsets[k];
        const int cells = int((*counted)[k].size());
#pragma omp parallel for schedule(static)
        for (int c = 0; c < cells; ++c) {
            quint32 sum = 0;
            for (quint32* source : sources) {
                sum += source[offset + size_t(c)];
                source[offset + size_t(c)] = 0;
            }
            target[c] = sum;
        }
        for (quint32* source : sources)
            source[offsets[k + 1] - 1] = 0;
    }
}

// Coarsens one pair's counts (rows that pass) and faint counts (the others;
// empty without a selection) and adds a bundle per occupied cell, the full
// ones first, each kind in cell order.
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

// A pair's counts after a brush: the passing rows' counts (kept for the next
// brush) from what was counted `how`, and the others' as the totals less them.
void PCoordsSplitCounts(PCoordsCount how, const std::vector<quint32>& total, const std::vector<quint32>& counted,
                        std::vector<quint32>* passing, std::vector<quint32>* full, std::vector<quint32>* faint)
{
    const size_t cells = total.size();
    if (how == PCoordsCount::Passing) {
        passing->assign(counted.begin(), counted.end());
    } else if (how == PCoordsCount::Others) {
        passing->resize(cells);
        for (size_t c = 0; c < cells; ++c)
            (*passing)[c] = total[c] - counted[c];
    } else {
        for (size_t c = 0; c < cells; ++c)
            (*passing)[c] += counted[c];
    }
    full->assign(passing->begin(), passing->end());
    faint->resize(cells);
    for (size_t c = 0; c < cells; ++c)
        (*faint)[c] = total[c] - (*passing)[c];
}

} // namespace

PCoordsLineCollection::Placement PCoordsLineCollection::Placement::Of(const Axis& axis, const double* column)
{
    Placement p;
    p.column = column;
    p.polar = axis.GetType() == Axis::Polar;
    p.minimum = axis.GetMinimum();
    p.span = axis.Span();
    if (p.polar) {
        p.count = 720;
    } else {
        p.top = float(axis.GetRect().y());
        p.height = float(axis.GetRect().height());
        p.count = qMax(1, int(std::lround(axis.GetRect().height())) + 1);
    }
    return p;
}

bool PCoordsLineCollection::Placement::operator==(const Placement& other) const
{
    // Bit for bit: a scale that is not a number still places like itself.
    auto same = [](float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; };
    return column == other.column && polar == other.polar && same(minimum, other.minimum) && same(span, other.span)
           && same(top, other.top) && same(height, other.height) && count == other.count;
}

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
    std::vector<LineSet> perPair;
    static constexpr int kBlockRows = 1 << 14;
};

PCoordsLineCollection::PCoordsLineCollection()
    : m_Scratch(std::make_unique<BrushScratch>())
{
}

PCoordsLineCollection::~PCoordsLineCollection() = default;

void PCoordsLineCollection::Clear()
{
    m_All.reset();
    m_Subsets.clear();
    m_Slots.clear();
    m_SlotRows = 0;
    ++m_SlotsStamp;
    m_SpareMarks.reset();
    m_SpareMarkCount = 0;
    m_Scratch = std::make_unique<BrushScratch>();
}

void PCoordsLineCollection::Generate()
{
    // A brush's buffers, sized to the rows, serve the new layout too.
    std::unique_ptr<quint8[]> marks = m_All ? std::move(m_All->marks) : nullptr;
    const size_t markCount = marks ? m_All->markCount : 0;
    std::unique_ptr<BrushScratch> scratch = std::move(m_Scratch);
    Clear();
    m_SpareMarks = std::move(marks);
    m_SpareMarkCount = markCount;
    m_Scratch = std::move(scratch);
    m_Alpha = 0.1;
    m_Selection.clear();
    if (!m_DataSet || !m_Axes)
        return;
    ReadSelection();
    m_All = Build({{0, m_DataSet->GetItemCount()}});
    // What a brush of all rows writes is made now, while the view builds,
    // so that the first brush costs what the next ones do.
    if (m_All && m_All->bundled && !m_All->totals.empty() && !m_ReferenceMode) {
        SizeMarks(m_All.get(), true);
        SizeCounts(*m_All);
    }
}

PCoordsLineCollection::PlacedAxes PCoordsLineCollection::ReadAxes() const
{
    PlacedAxes placed;
    const int rows = m_DataSet->GetItemCount();
    for (int p = 0; p < m_Axes->GetAxisCount(); ++p) {
        const Axis* axis = m_Axes->GetAxisAtPosition(p);
        if (!axis || !axis->IsEnabled())
            continue;
        const int attribute = axis->GetAttributeID();
        if (attribute < 0 || attribute >= m_DataSet->GetAttributeCount()
            || m_DataSet->GetColumnLength(attribute) < rows)
            continue;
        placed.axes.push_back(axis);
        placed.placements.push_back(Placement::Of(*axis, m_DataSet->GetColumnData(attribute)));
    }
    return placed;
}

void PCoordsLineCollection::ReadSelection()
{
    const std::vector<SelectedAxis> before = std::move(m_Selection);
    m_Selection.clear();
    m_GrownFrom = m_SelectionStamp;
    m_GrownAxis = -1;
    ++m_SelectionStamp;
    if (!m_DataSet || !m_Axes)
        return;
    const int rows = m_DataSet->GetItemCount();
    for (int p = 0; p < m_Axes->GetAxisCount(); ++p) {
        const Axis* axis = m_Axes->GetAxisAtPosition(p);
        if (!axis || !axis->IsEnabled() || axis->GetRangeCount() == 0)
            continue;
        const int attribute = axis->GetAttributeID();
        if (attribute < 0 || attribute >= m_DataSet->GetAttributeCount()
            || m_DataSet->GetColumnLength(attribute) < rows)
            continue;
        const double* column = m_DataSet->GetColumnData(attribute);
        SelectedAxis selected{column, {}, Placement::Of(*axis, column)};
        for (int r = 0; r < axis->GetRangeCount(); ++r) {
            const QPointF* range = axis->GetRange(r);
            selected.ranges.emplace_back(qMin(range->x(), range->y()), qMax(range->x(), range->y()));
        }
        m_Selection.push_back(std::move(selected));
    }
    // A brush that added ranges to one axis that held some, and changed
    // nothing else, turns only rows in the added ranges.
    if (before.size() != m_Selection.size())
        return;
    int grown = -1;
    for (size_t a = 0; a < before.size(); ++a) {
        const SelectedAxis& was = before[a];
        const SelectedAxis& now = m_Selection[a];
        if (was.column != now.column || !(was.placement == now.placement))
            return;
        if (was.ranges == now.ranges)
            continue;
        if (grown >= 0 || was.ranges.empty() || was.ranges.size() >= now.ranges.size()
            || !std::equal(was.ranges.begin(), was.ranges.end(), now.ranges.begin()))
            return;
        grown = int(a);
    }
    m_GrownAxis = grown;
    m_GrownRanges = grown >= 0 ? before[size_t(grown)].ranges.size() : 0;
}

void PCoordsLineCollection::UpdateSelection()
{
    ReadSelection();
    // The subsets are brought to the new selection when next asked for.
    if (m_All && m_All->bundled)
        Reselect(m_All.get());
}

bool PCoordsLineCollection::RowSelected(int row) const
{
    for (const SelectedAxis& axis : m_Selection)
        if (!PCoordsInRanges(axis.column[row], axis.ranges))
            return false;
    return true;
}

std::unique_ptr<PCoordsLineCollection::LineSet>
PCoordsLineCollection::Build(const std::vector<std::pair<int, int>>& requested)
{
    auto set = std::make_unique<LineSet>();
    const int rows = m_DataSet->GetItemCount();
    std::vector<std::pair<int, int>> ranges;
    for (const auto& range : requested) {
        const int from = qBound(0, range.first, rows);
        const int to = qBound(0, range.second, rows);
        if (from < to) {
            ranges.emplace_back(from, to);
            set->rows += to - from;
        }
    }
    set->ranges = ranges;
    set->fullRows = set->rows;
    set->selectionStamp = m_SelectionStamp;
    const PlacedAxes placed = ReadAxes();
    if (set->rows <= m_ExactRowLimit) {
        set->lines.reserve(size_t(set->rows));
        for (const auto& range : ranges) {
            for (int row = range.first; row < range.second; ++row) {
                PCoordsLine line;
                for (size_t k = 0; k < placed.axes.size(); ++k) {
                    const float v = float(placed.placements[k].column[row]);
                    line.AddCrossing(placed.axes[k]->GetEntryPoint(v), placed.axes[k]->GetExitPoint(v));
                }
                set->lines.push_back(line);
            }
        }
        return set;
    }
    set->bundled = true;
    bool fits = true; // a slot is kept in two bytes
    for (const Placement& placement : placed.placements)
        fits = fits && placement.count < int(kNoSlot);
    if (!m_ReferenceMode && fits)
        BuildFromSlots(set.get(), placed);
    else
        BuildPlacingRows(set.get(), placed);
    return set;
}

void PCoordsLineCollection::KeepSlots(const PlacedAxes& placed)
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
        AxisSlots made{placement, std::vector<quint16>(size_t(rows))};
        PCoordsPlaceColumn(placement, rows, made.rowSlots.data());
        kept.push_back(std::move(made));
    }
    m_Slots = std::move(kept);
    m_SlotRows = rows;
    if (changed)
        ++m_SlotsStamp;
}

void PCoordsLineCollection::BuildFromSlots(LineSet* set, const PlacedAxes& placed)
{
    KeepSlots(placed);
    std::vector<const quint16*> rowSlots;
    std::vector<int> slotCounts;
    for (size_t k = 0; k < m_Slots.size(); ++k) {
        rowSlots.push_back(m_Slots[k].rowSlots.data());
        slotCounts.push_back(m_Slots[k].placement.count);
    }
    set->totals.clear();
    for (size_t k = 0; k + 1 < rowSlots.size(); ++k)
        set->totals.emplace_back(size_t(slotCounts[k]) * size_t(slotCounts[k + 1]), 0);
    PCoordsCountPairs(rowSlots, slotCounts, set->ranges, &set->totals);
    set->slotsStamp = m_SlotsStamp;
    CountSelection(set, placed);
}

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

void PCoordsLineCollection::CountSelection(LineSet* set, const PlacedAxes& placed)
{
    ResetCounts(set);
    const size_t pairs = set->totals.size();
    BrushScratch& scratch = *m_Scratch;
    PCoordsCount how = PCoordsCount::Passing;
    const bool selecting = !m_Selection.empty();
    if (selecting) {
        CutBlocks(*set);
        SizeMarks(set, false);
        const bool since = set->passingKept && set->passing.size() == pairs;
        qint64 passed = 0;
        qint64 changed = 0;
        MarkSelection(set, since, &passed, &changed);
        set->fullRows = passed;
        // The fewest rows are counted: those that pass, the others (then
        // the rest is the totals less them) or, where the counts of the
        // selection before are kept, those whose mark changed.
        how = passed <= set->rows - passed ? PCoordsCount::Passing : PCoordsCount::Others;
        if (since && changed < qMin(passed, set->rows - passed))
            how = PCoordsCount::Changes;
        std::vector<const quint16*> rowSlots;
        std::vector<int> slotCounts;
        for (const AxisSlots& kept : m_Slots) {
            rowSlots.push_back(kept.rowSlots.data());
            slotCounts.push_back(kept.placement.count);
        }
        SizeCounts(*set);
        PCoordsCountMarked(rowSlots, slotCounts, scratch.blocks, set->marks.get(), how, scratch.offsets,
                           scratch.threadCounts.get(), scratch.stride, &scratch.used, &scratch.counted);
        set->passing.resize(pairs);
    }
    set->passingKept = selecting;
    set->marksStamp = m_SelectionStamp;
    // Each pair's bundles on a core of its own, then in pair order.
#pragma omp parallel for schedule(dynamic, 1)
    for (size_t k = 0; k < pairs; ++k) {
        std::vector<quint32>& full = scratch.full[k];
        std::vector<quint32>& faint = scratch.faint[k];
        if (!selecting) {
            full.assign(set->totals[k].begin(), set->totals[k].end());
            faint.clear();
        } else {
            PCoordsSplitCounts(how, set->totals[k], scratch.counted[k], &set->passing[k], &full, &faint);
        }
        LineSet& pair = scratch.perPair[k];
        pair.bundles.clear();
        pair.pairStarts.clear();
        pair.slotPixels = 1;
        PCoordsAddPairBundles(&pair, placed.axes[k], placed.axes[k + 1], &full, &faint);
    }
    JoinPairBundles(set);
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
    const size_t pairs = set->totals.size();
    BrushScratch& scratch = *m_Scratch;
    scratch.counted.resize(pairs);
    scratch.full.resize(pairs);
    scratch.faint.resize(pairs);
    scratch.perPair.resize(pairs);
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

void PCoordsLineCollection::MarkSelection(LineSet* set, bool since, qint64* passed, qint64* changed)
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
#pragma omp parallel
    {
        std::vector<quint8> fresh(static_cast<size_t>(BrushScratch::kBlockRows));
#pragma omp for schedule(dynamic)
        for (int b = 0; b < blocks; ++b) {
            const PCoordsBlock& block = scratch.blocks[size_t(b)];
            qint64 blockPassed = 0;
            qint64 blockChanged = 0;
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
        }
    }
    for (size_t b = 0; b < scratch.blocks.size(); ++b) {
        *passed += scratch.blockMarks[b];
        *changed += scratch.blockChanges[b];
    }
}

void PCoordsLineCollection::JoinPairBundles(LineSet* set)
{
    const BrushScratch& scratch = *m_Scratch;
    const size_t pairs = scratch.perPair.size();
    size_t bundles = 0;
    for (size_t k = 0; k < pairs; ++k)
        bundles += scratch.perPair[k].bundles.size();
    set->bundles.reserve(bundles);
    for (size_t k = 0; k < pairs; ++k) {
        const LineSet& pair = scratch.perPair[k];
        set->pairStarts.push_back(set->bundles.size());
        set->bundles.insert(set->bundles.end(), pair.bundles.begin(), pair.bundles.end());
        set->slotPixels = qMax(set->slotPixels, pair.slotPixels);
    }
}

void PCoordsLineCollection::Reselect(LineSet* set)
{
    if (!set->bundled)
        return;
    const PlacedAxes placed = ReadAxes();
    bool current = !m_ReferenceMode && set->slotsStamp == m_SlotsStamp && m_SlotRows == m_DataSet->GetItemCount()
                   && placed.placements.size() == m_Slots.size();
    for (size_t k = 0; current && k < m_Slots.size(); ++k)
        current = m_Slots[k].placement == placed.placements[k];
    if (current)
        CountSelection(set, placed);
    else
        *set = std::move(*Build(set->ranges));
    for (PCoordsLine& line : set->lines)
        line.SetAlpha(m_Alpha);
}

void PCoordsLineCollection::BuildPlacingRows(LineSet* set, const PlacedAxes& placed) const
{
    const int rows = m_DataSet->GetItemCount();
    const std::vector<std::pair<int, int>>& ranges = set->ranges;
    // With ranges brushed, which rows pass: one pass over the rows, then
    // each pair of axes counts the passing and the other rows apart.
    const bool selecting = !m_Selection.empty();
    std::vector<quint8> pass;
    if (selecting) {
        pass.assign(size_t(rows), 0);
        qint64 passed = 0;
        for (const auto& range : ranges) {
#pragma omp parallel for schedule(static) reduction(+ : passed)
            for (int row = range.first; row < range.second; ++row) {
                const bool in = RowSelected(row);
                pass[size_t(row)] = in ? 1 : 0;
                passed += in ? 1 : 0;
            }
        }
        set->fullRows = passed;
    }
    for (size_t k = 0; k + 1 < placed.axes.size(); ++k) {
        const PCoordsSlots left(placed.axes[k]);
        const PCoordsSlots right(placed.axes[k + 1]);
        const size_t cells = size_t(left.count) * size_t(right.count);
        std::vector<quint32> counts(cells, 0);
        std::vector<quint32> faint(selecting ? cells : 0, 0);
        const double* a = placed.placements[k].column;
        const double* b = placed.placements[k + 1].column;
        for (const auto& range : ranges) {
#pragma omp parallel
            {
                // Passing rows in the first half, the others in the second.
                std::vector<quint32> local(selecting ? 2 * cells : cells, 0);
#pragma omp for schedule(static)
                for (int row = range.first; row < range.second; ++row) {
                    const int s1 = left.Slot(float(a[row]));
                    const int s2 = right.Slot(float(b[row]));
                    if (s1 >= 0 && s2 >= 0) {
                        const size_t cell = size_t(s1) * size_t(right.count) + size_t(s2);
                        ++local[selecting && !pass[size_t(row)] ? cells + cell : cell];
                    }
                }
#pragma omp critical
                {
                    for (size_t c = 0; c < cells; ++c)
                        counts[c] += local[c];
                    if (selecting)
                        for (size_t c = 0; c < cells; ++c)
                            faint[c] += local[cells + c];
                }
            }
        }
        PCoordsAddPairBundles(set, placed.axes[k], placed.axes[k + 1], &counts, &faint);
    }
}

void PCoordsLineCollection::SetLineAlpha(double alpha)
{
    m_Alpha = alpha;
    auto apply = [alpha](LineSet* set) {
        if (set)
            for (PCoordsLine& line : set->lines)
                line.SetAlpha(alpha);
    };
    apply(m_All.get());
    for (auto& subset : m_Subsets)
        apply(subset.second.get());
}

PCoordsLineCollection::LineSet* PCoordsLineCollection::GetRows(const std::vector<std::pair<int, int>>& ranges)
{
    if (!m_All)
        return nullptr;
    auto found = m_Subsets.find(ranges);
    if (found == m_Subsets.end()) {
        auto set = Build(ranges);
        for (PCoordsLine& line : set->lines)
            line.SetAlpha(m_Alpha);
        found = m_Subsets.emplace(ranges, std::move(set)).first;
    } else if (found->second->selectionStamp != m_SelectionStamp) {
        Reselect(found->second.get());
    }
    return found->second.get();
}

PCoordsLine* PCoordsLineCollection::GetLine(int row)
{
    if (!m_All || row < 0 || size_t(row) >= m_All->lines.size())
        return nullptr;
    return &m_All->lines[size_t(row)];
}

int PCoordsLineCollection::GetLineCount() const
{
    return m_All ? int(m_All->lines.size()) : 0;
}
