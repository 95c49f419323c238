#ifndef PIPSCAN_H
#define PIPSCAN_H

// Row scans for the farthest unused row of a piece [s, e] of a series, under
// the three distance measures. PIPSegment scans with int used marks, the
// extractor's search with one byte per row; both go through these templates
// so that they choose the same row.

#include "Common/vectorkernels.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>
#ifdef KELVORA_X86_KERNELS
#include <emmintrin.h>
#endif

namespace PipScan {

#ifdef KELVORA_X86_KERNELS
// All-ones lanes for the rows of the pair that are not used.
inline __m128d FreePair(const int* used)
{
    const __m128i marks = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(used));
    const __m128i free32 = _mm_cmpeq_epi32(marks, _mm_setzero_si128());
    return _mm_castsi128_pd(_mm_unpacklo_epi32(free32, free32));
}

inline __m128d FreePair(const std::uint8_t* used)
{
    std::uint16_t two;
    std::memcpy(&two, used, sizeof two);
    __m128i marks = _mm_cvtsi32_si128(two);
    marks = _mm_unpacklo_epi8(marks, marks);   // b0 b0 b1 b1
    marks = _mm_unpacklo_epi16(marks, marks);  // b0 x4, b1 x4
    marks = _mm_unpacklo_epi32(marks, marks);  // b0 x8, b1 x8
    return _mm_castsi128_pd(_mm_cmpeq_epi8(marks, _mm_setzero_si128()));
}
#endif

constexpr int kBlock = 2048;
constexpr int kShortPiece = 24;

// The distance of row r with value v from the piece [s, e] under measure 0
// (the sum of the distances to the piece's two end points) or measure 2 (the
// distance to the chord, through the foot point of the perpendicular on the
// chord y = m (x - e) + y1), with y0, y1 the truncated end values and m the
// chord's slope.
template <int Measure>
inline double RowDistance(int r, double v, int s, int e, double y0, double y1, double m)
{
    if (Measure == 0)
        return std::sqrt((e - r) * double(e - r) + (y1 - v) * (y1 - v))
               + std::sqrt((y0 - v) * (y0 - v) + (r - s) * double(r - s));
    const double xc = (r + m * v - m * y1 + m * m * e) / (1.0 + m * m);
    const double yc = m * xc - m * e + y1;
    return std::sqrt((yc - v) * (yc - v) + (xc - r) * (xc - r));
}

#ifdef KELVORA_X86_KERNELS
// RowDistance for rows r and r + 1 (`rows` holds them as doubles), with the
// same operations in the same order, so each lane is the scalar result to
// the bit: whole numbers below 2^53 are exact as doubles, and division and
// square root are correctly rounded in both forms.
template <int Measure>
inline __m128d PairDistance(__m128d v, __m128d rows, int s, int e, double y0, double y1, double m)
{
    if (Measure == 0) {
        const __m128d toEnd = _mm_sub_pd(_mm_set1_pd(double(e)), rows);
        const __m128d toY1 = _mm_sub_pd(_mm_set1_pd(y1), v);
        const __m128d toY0 = _mm_sub_pd(_mm_set1_pd(y0), v);
        const __m128d fromStart = _mm_sub_pd(rows, _mm_set1_pd(double(s)));
        const __m128d first = _mm_sqrt_pd(_mm_add_pd(_mm_mul_pd(toEnd, toEnd), _mm_mul_pd(toY1, toY1)));
        const __m128d second = _mm_sqrt_pd(_mm_add_pd(_mm_mul_pd(toY0, toY0), _mm_mul_pd(fromStart, fromStart)));
        return _mm_add_pd(first, second);
    }
    const __m128d vm = _mm_set1_pd(m);
    const __m128d numerator = _mm_add_pd(_mm_sub_pd(_mm_add_pd(rows, _mm_mul_pd(vm, v)), _mm_set1_pd(m * y1)),
                                         _mm_set1_pd(m * m * e));
    const __m128d xc = _mm_div_pd(numerator, _mm_set1_pd(1.0 + m * m));
    const __m128d yc = _mm_add_pd(_mm_sub_pd(_mm_mul_pd(vm, xc), _mm_set1_pd(m * e)), _mm_set1_pd(y1));
    const __m128d dv = _mm_sub_pd(yc, v);
    const __m128d dr = _mm_sub_pd(xc, rows);
    return _mm_sqrt_pd(_mm_add_pd(_mm_mul_pd(dv, dv), _mm_mul_pd(dr, dr)));
}
#endif

// The farthest unused candidate among rows [from, to) of the piece [s, e]
// under measure 0 or 2, as a forward scan finds it: a row whose distance is
// at least the current one takes its place, so ties go to the later row.
// Long ranges are read two rows at a time for the largest distance of each
// block, and the row is then found in the last block holding it.
template <int Measure, typename Mark>
void FarthestIn(const double* values, const Mark* used, int s, int e, int from, int to, double& distance, int& index)
{
    const double y0 = std::trunc(values[s]);
    const double y1 = std::trunc(values[e]);
    const double m = (y1 - y0) / (double(e) - double(s));
    auto scan = [&](int first, int last) {
        // Used rows are common after many splits and fall in no pattern, so
        // the loop decides with one rarely taken branch per row instead of a
        // branch on the mark.
        for (int r = first; r < last; ++r) {
            const double d = RowDistance<Measure>(r, values[r], s, e, y0, y1, m);
            if ((used[r] == 0) & (d >= distance)) {
                distance = d;
                index = r;
            }
        }
    };
#ifdef KELVORA_X86_KERNELS
    if (to - from <= kShortPiece) {
        scan(from, to);
        return;
    }
    thread_local std::vector<double> blockBest;
    blockBest.clear();
    double best = -1.0; // distances are >= 0; NaN ones never count
    for (int block = from; block < to; block += kBlock) {
        const int end = std::min(to, block + kBlock);
        const __m128d none = _mm_set1_pd(-1.0);
        __m128d lanes = none;
        __m128d rows = _mm_set_pd(double(block) + 1.0, double(block));
        const __m128d two = _mm_set1_pd(2.0);
        int r = block;
        for (; r + 1 < end; r += 2) {
            const __m128d d = PairDistance<Measure>(_mm_loadu_pd(values + r), rows, s, e, y0, y1, m);
            const __m128d free = FreePair(used + r);
            lanes = _mm_max_pd(_mm_or_pd(_mm_and_pd(free, d), _mm_andnot_pd(free, none)), lanes);
            rows = _mm_add_pd(rows, two);
        }
        double pair[2];
        _mm_storeu_pd(pair, lanes);
        double largest = std::max(pair[0], pair[1]);
        for (; r < end; ++r) {
            const double d = RowDistance<Measure>(r, values[r], s, e, y0, y1, m);
            if (used[r] == 0 && d > largest)
                largest = d;
        }
        blockBest.push_back(largest);
        best = std::max(best, largest);
    }
    if (!(best >= 0.0) || !(best >= distance))
        return; // no unused row with a number, or none reaches the current distance
    for (int b = int(blockBest.size()) - 1; b >= 0; --b) {
        if (blockBest[size_t(b)] != best)
            continue;
        const int block = from + b * kBlock;
        for (int r = std::min(to, block + kBlock) - 1; r >= block; --r) {
            if (used[r] == 0 && RowDistance<Measure>(r, values[r], s, e, y0, y1, m) == best) {
                distance = best;
                index = r;
                return;
            }
        }
    }
    scan(from, to); // not reached while both forms agree to the bit
#else
    scan(from, to);
#endif
}

template <int Measure, typename Mark>
void Farthest(const double* values, const Mark* used, int s, int e, double& distance, int& index)
{
    FarthestIn<Measure>(values, used, s, e, s, e, distance, index);
}

// Measure 0's distance of a piece: how much longer the way from end to end
// through the farthest point is than the chord itself. The sum alone is at
// least the chord's length, so the longest piece would be split whether it
// turns or runs straight. Taken off after the scan, it leaves the row chosen
// inside the piece as it was; a chord of no finite length is left as it is.
inline double ExcessOverChord(const double* values, int s, int e, double sum)
{
    const double length = double(e) - double(s);
    const double dy = std::trunc(values[e]) - std::trunc(values[s]);
    const double chord = std::sqrt(length * length + dy * dy);
    return std::isfinite(chord) ? sum - chord : sum;
}

// The chord of measure 1 between the truncated end values of [s, e]; a row's
// distance is its numerator divided by the chord's norm.
struct Chord
{
    int s;
    double y0;
    double length;
    double dy;
    double norm;

    Chord(const double* values, int start, int end)
        : s(start)
        , y0(std::trunc(values[start]))
        , length(double(end) - double(start))
    {
        dy = std::trunc(values[end]) - y0;
        norm = std::sqrt(dy * dy + length * length);
    }

    double Numerator(const double* values, int r) const
    {
        return std::fabs((y0 - values[r]) * length + double(r - s) * dy);
    }
};


// The largest numerator of an unused row of [from, to), or -1 when no unused
// row has a number (numerators are >= 0; NaN ones never count).
template <typename Mark>
double BlockMax(const double* values, const Mark* used, const Chord& c, int from, int to)
{
    int r = from;
    double block = -1.0;
#ifdef KELVORA_X86_KERNELS
    const __m128d vy0 = _mm_set1_pd(c.y0);
    const __m128d vLength = _mm_set1_pd(c.length);
    const __m128d vdy = _mm_set1_pd(c.dy);
    const __m128d sign = _mm_set1_pd(-0.0);
    const __m128d none = _mm_set1_pd(-1.0);
    const __m128d two = _mm_set1_pd(2.0);
    __m128d offset = _mm_set_pd(double(r - c.s) + 1.0, double(r - c.s)); // exact whole numbers
    __m128d lanes = none;
    for (; r + 1 < to; r += 2) {
        // (y0 - v) * length + (r - s) * dy, in the scalar order.
        const __m128d v = _mm_loadu_pd(values + r);
        const __m128d numerator =
            _mm_andnot_pd(sign, _mm_add_pd(_mm_mul_pd(_mm_sub_pd(vy0, v), vLength), _mm_mul_pd(offset, vdy)));
        const __m128d free = FreePair(used + r);
        const __m128d candidate = _mm_or_pd(_mm_and_pd(free, numerator), _mm_andnot_pd(free, none));
        lanes = _mm_max_pd(candidate, lanes); // a NaN candidate keeps the lanes
        offset = _mm_add_pd(offset, two);
    }
    double pair[2];
    _mm_storeu_pd(pair, lanes);
    block = std::max(pair[0], pair[1]);
#endif
    for (; r < to; ++r) {
        const double numerator = c.Numerator(values, r);
        if (used[r] == 0 && numerator > block)
            block = numerator;
    }
    return block;
}

// The last unused row of [from, to) whose numerator divides to `farthest`,
// looking only at numerators of at least `closeToBest`.
template <typename Mark>
bool LastAtFarthest(const double* values, const Mark* used, const Chord& c, int from, int to, double closeToBest,
                    double farthest, int& index)
{
    for (int r = to - 1; r >= from; --r) {
        const double numerator = c.Numerator(values, r);
        if (used[r] == 0 && numerator >= closeToBest && numerator / c.norm == farthest) {
            index = r;
            return true;
        }
    }
    return false;
}

// Measure 1 row by row: the formula as it stands.
template <typename Mark>
void DivideEveryRow(const double* values, const Mark* used, const Chord& c, int s, int e, double& distance,
                    int& index)
{
    for (int r = s; r < e; ++r) {
        const double d = c.Numerator(values, r) / c.norm;
        if (used[r] == 0 && d >= distance) {
            distance = d;
            index = r;
        }
    }
}

// Measure 1 without a branch per row. Dividing by the positive norm keeps
// the order of the numerators (rounding can only make neighbours equal), so
// the largest distance is the largest numerator's, and the row a forward scan
// keeps (ties to the later row) is the last unused row whose numerator divides
// to that distance. The first pass takes the largest unused numerator of each
// block of rows, two rows at a time; the second walks the blocks from the end
// and finds that row in the last block that can hold it. A numerator more
// than 1e-15 (relative) below the best cannot divide to the same value while
// that value is a normal number: rounding moves each quotient by at most
// 2^-53 of it. Where the norm is not finite or the farthest distance is below
// the normal range (every quotient 0, say), the rows are divided one by one.
constexpr double kTieMargin = 1e-15;

template <typename Mark>
void FarthestVertical(const double* values, const Mark* used, int s, int e, double& distance, int& index)
{
    const Chord c(values, s, e);
    // A short piece is quicker divided row by row than searched in two
    // passes; most pieces of a long run are short.
    if (!std::isfinite(c.norm) || e - s <= kShortPiece) {
        DivideEveryRow(values, used, c, s, e, distance, index);
        return;
    }
    thread_local std::vector<double> blockBest;
    blockBest.clear();
    double best = -1.0;
    for (int from = s; from < e; from += kBlock) {
        const double block = BlockMax(values, used, c, from, std::min(e, from + kBlock));
        blockBest.push_back(block);
        best = std::max(best, block);
    }
    if (!(best >= 0.0))
        return; // no unused row with a number: no candidate
    const double farthest = best / c.norm;
    if (farthest < std::numeric_limits<double>::min()) {
        DivideEveryRow(values, used, c, s, e, distance, index);
        return;
    }
    const double closeToBest = best * (1.0 - kTieMargin);
    for (int b = int(blockBest.size()) - 1; b >= 0; --b) {
        if (!(blockBest[size_t(b)] >= closeToBest))
            continue;
        const int from = s + b * kBlock;
        if (LastAtFarthest(values, used, c, from, std::min(e, from + kBlock), closeToBest, farthest, index)) {
            distance = farthest;
            return;
        }
    }
    // Not reached: the best numerator's own row matches.
}

} // namespace PipScan

#endif // PIPSCAN_H
