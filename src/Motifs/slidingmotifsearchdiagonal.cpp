// The diagonal form of SlidingMotifSearch (see slidingmotifsearchwork.h for
// the recurrence): the padded plan a run builds once, the vector loops over
// tiles of neighbouring diagonals, and the steps of a block of seeds around
// them.
#include "Motifs/slidingmotifsearchwork.h"

#include "Common/vectorkernels.h"
#include "DataHandler/runningsums.h"
#include "Motifs/centredseries.h"

#include <algorithm>
#include <atomic>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>
#if defined(KELVORA_X86_KERNELS) && !defined(__clang__)
#include <immintrin.h>
#endif
#include <limits>
#include <omp.h>

namespace {

// Neighbouring diagonals of a tile: its rows are scanned seed by seed.
const int kLanes = 512;
// The diagonals of a tile go in groups whose dot products stay in vector
// registers over a chunk of rows: the rows then only load fy, gy and 1 / r
// of the shifted positions. The AVX-512 build takes a group of 64 lanes in
// eight registers; the AVX2 build, with registers half as wide and half as
// many, takes it in two halves, the plain build in units of 16 lanes. A
// row's dot products are kept per unit, one bit each, so every build marks
// what it kept the same way and the scores are made from the same numbers.
const int kLaneWidth = 8;
const int kGroupVectors = 8;
const int kGroupLanes = kLaneWidth * kGroupVectors;
const int kGroups = kLanes / kGroupLanes;
const int kUnitLanes = 16;
const int kUnits = kLanes / kUnitLanes;
const int kChunkRows = 32;
static_assert(kUnits <= 32, "a row's units are bits of one word");

// The bits of the units of `lanes` lanes from lane `at` on.
constexpr std::uint32_t DiagonalUnitBits(int at, int lanes)
{
    return ((std::uint32_t(1) << (lanes / kUnitLanes)) - 1) << (at / kUnitLanes);
}

// The helper loops below are compiled for processors with AVX-512, with
// AVX2 and for any x86-64, picked at run time by the loader (an indirect
// function: ELF and the GNU C library only; elsewhere the plain build); the
// row loop has a build of its own per kind (DiagonalKernelFor). Every lane
// does the same exactly rounded operations in the same order (no
// multiply-add is fused), so all builds give the same numbers.
#if defined(KELVORA_X86_KERNELS) && !defined(__clang__) && defined(__linux__) && defined(__GLIBC__)                    \
    && !defined(__SANITIZE_ADDRESS__)
#define KELVORA_DIAGONAL_VECTORS __attribute__((target_clones("arch=x86-64-v4", "avx2", "default")))
#else
#define KELVORA_DIAGONAL_VECTORS
#endif

// dots[i] = sum over j < m of centred[i + j] * pattern[j], in the order of j.
KELVORA_DIAGONAL_VECTORS
void DiagonalDirect(double* __restrict dots, const double* __restrict centred, const double* __restrict pattern, int m,
                    int count)
{
    for (int i = 0; i < count; ++i)
        dots[i] = 0.0;
    for (int j = 0; j < m; ++j) {
        const double t = pattern[j];
        const double* x = centred + j;
        for (int i = 0; i < count; ++i)
            dots[i] += x[i] * t;
    }
}

// Eight lanes as one value. Loads go through memcpy: the rows slide by one
// element, so only the kept rows are aligned. No function takes or returns
// one (the plain x86-64 build passes them differently).
typedef double DiagonalLanes __attribute__((vector_size(64)));
typedef double DiagonalHalf __attribute__((vector_size(32)));
typedef double DiagonalQuarter __attribute__((vector_size(16)));

// The largest of eight lanes (none is NaN). By reference and always
// inlined: each build of the callers keeps its own way of holding lanes.
__attribute__((always_inline)) inline double DiagonalLargestLane(const DiagonalLanes& lanes)
{
    DiagonalHalf low, high;
    std::memcpy(&low, &lanes, sizeof low);
    std::memcpy(&high, reinterpret_cast<const char*>(&lanes) + sizeof low, sizeof high);
    low = low < high ? high : low;
    DiagonalQuarter a, b;
    std::memcpy(&a, &low, sizeof a);
    std::memcpy(&b, reinterpret_cast<const char*>(&low) + sizeof a, sizeof b);
    a = a < b ? b : a;
    return a[0] < a[1] ? a[1] : a[0];
}

// The largest of `count` values of 1 / r (0 for none). A row's test asks
// whether some lane's dot product times its 1 / r reaches a limit; where the
// limit is positive only a positive product can, and no such product
// exceeds the row's largest dot product times the largest 1 / r the group
// reads over the chunk (rounding keeps the order of products of
// non-negative numbers). So that product, which needs no loads, rules out
// most rows before the lanes are read.
KELVORA_DIAGONAL_VECTORS
double DiagonalLargestInverse(const double* __restrict inverse, int count)
{
    DiagonalLanes lanes = {0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0};
    int p = 0;
    for (; p + kLaneWidth <= count; p += kLaneWidth) {
        DiagonalLanes v;
        std::memcpy(&v, inverse + p, sizeof v);
        lanes = lanes < v ? v : lanes;
    }
    double top = DiagonalLargestLane(lanes);
    for (; p < count; ++p)
        top = top < inverse[p] ? inverse[p] : top;
    return top;
}

// `rows` rows of one unit of kUnitLanes diagonals: from row `from` on each
// row follows from the one above (fx, gx: the rows' template terms; fy, gy
// and inverse start at the unit's first lane of the chunk's first row, one
// element further per row). A row whose limit is not NaN is tested: where
// some lane's dot product times 1 / r reaches the limit, the unit's dot
// products go to stash (row stride kLanes) and `bits` into passed[row].
// `state` (aligned) holds the unit's dot products of the row before the
// chunk and takes those of its last row. Vectors of two lanes, so that a
// unit's dot products stay in the sixteen registers of any x86-64 (and in
// those of arm64) with room for the row's terms.
void DiagonalUnitRowsPlain(double* __restrict state, double* __restrict stash, std::uint32_t* __restrict passed,
                           std::uint32_t bits, const double* __restrict fy, const double* __restrict gy,
                           const double* __restrict inverse, double inverseTop, const double* __restrict fx,
                           const double* __restrict gx, const double* __restrict limit, int rows, int from)
{
    constexpr int width = 2;
    constexpr int vectors = kUnitLanes / width;
    const double lowest = -std::numeric_limits<double>::infinity();
    DiagonalQuarter dots[vectors];
    std::memcpy(dots, __builtin_assume_aligned(state, 64), sizeof dots);
    for (int r = 0; r < rows; ++r) {
        if (r >= from) {
            const double f = fx[r];
            const double g = gx[r];
#pragma GCC unroll 8
            for (int k = 0; k < vectors; ++k) {
                DiagonalQuarter dev, half;
                std::memcpy(&dev, gy + r + k * width, sizeof dev);
                std::memcpy(&half, fy + r + k * width, sizeof half);
                dots[k] = (dots[k] + f * dev) + g * half;
            }
        }
        const double bound = limit[r];
        if (bound != bound)
            continue;
        DiagonalQuarter top = {lowest, lowest};
        if (bound > 0.0) {
            // First the bound that needs no loads (see DiagonalLargestInverse).
#pragma GCC unroll 8
            for (int k = 0; k < vectors; ++k)
                top = top < dots[k] ? dots[k] : top;
            if (!((top[0] < top[1] ? top[1] : top[0]) * inverseTop >= bound))
                continue;
            top = DiagonalQuarter{lowest, lowest};
        }
        // The largest dot product times 1 / r over the lanes (a NaN lane,
        // 0 times an infinite inverse, never counts).
#pragma GCC unroll 8
        for (int k = 0; k < vectors; ++k) {
            DiagonalQuarter inv;
            std::memcpy(&inv, inverse + r + k * width, sizeof inv);
            const DiagonalQuarter q = dots[k] * inv;
            top = top < q ? q : top;
        }
        if ((top[0] < top[1] ? top[1] : top[0]) >= bound) {
            std::memcpy(__builtin_assume_aligned(stash + std::size_t(r) * kLanes, 64), dots, sizeof dots);
            passed[r] |= bits;
        }
    }
    std::memcpy(__builtin_assume_aligned(state, 64), dots, sizeof dots);
}

#if defined(KELVORA_X86_KERNELS) && !defined(__clang__)
#define KELVORA_DIAGONAL_WIDE 1
// The same for a whole group with AVX-512 instructions (the same operations
// in the same order, so the same numbers): a row's test is one compare into
// a mask, not a reduction over the lanes, whose long chain would hold the
// rows up. A group that passes keeps all its units.
__attribute__((target("avx512f"))) inline void
DiagonalGroupRowsWide(double* __restrict state, double* __restrict stash, std::uint32_t* __restrict passed,
                      std::uint32_t bits, const double* __restrict fy, const double* __restrict gy,
                      const double* __restrict inverse, double largestInverse, const double* __restrict fx,
                      const double* __restrict gx, const double* __restrict limit, int rows, int from)
{
    const __m512d lowest = _mm512_set1_pd(-std::numeric_limits<double>::infinity());
    __m512d dots[kGroupVectors];
#pragma GCC unroll 8
    for (int k = 0; k < kGroupVectors; ++k)
        dots[k] = _mm512_load_pd(state + k * kLaneWidth);
    const __m512d inverseTop = _mm512_set1_pd(largestInverse);
    for (int r = 0; r < rows; ++r) {
        if (r >= from) {
            const __m512d f = _mm512_set1_pd(fx[r]);
            const __m512d g = _mm512_set1_pd(gx[r]);
#pragma GCC unroll 8
            for (int k = 0; k < kGroupVectors; ++k) {
                const __m512d dev = _mm512_loadu_pd(gy + r + k * kLaneWidth);
                const __m512d half = _mm512_loadu_pd(fy + r + k * kLaneWidth);
                dots[k] = _mm512_add_pd(_mm512_add_pd(dots[k], _mm512_mul_pd(f, dev)), _mm512_mul_pd(g, half));
            }
        }
        const double bound = limit[r];
        if (bound != bound)
            continue;
        const __m512d limits = _mm512_set1_pd(bound);
        if (bound > 0.0) {
            // First the bound that needs no loads (see DiagonalLargestInverse),
            // in two chains that each start below every value (max(q, top)
            // keeps top where q is NaN).
            __m512d even = lowest;
            __m512d odd = lowest;
#pragma GCC unroll 8
            for (int k = 0; k < kGroupVectors; k += 2) {
                even = _mm512_mask_max_pd(even, 0xFF, dots[k], even);
                odd = _mm512_mask_max_pd(odd, 0xFF, dots[k + 1], odd);
            }
            if (!_mm512_cmp_pd_mask(_mm512_mul_pd(_mm512_mask_max_pd(even, 0xFF, odd, even), inverseTop), limits,
                                    _CMP_GE_OQ))
                continue;
        }
        // max(q, top) keeps top where q is NaN.
        __m512d top = lowest;
#pragma GCC unroll 8
        for (int k = 0; k < kGroupVectors; ++k)
            top = _mm512_mask_max_pd(top, 0xFF, _mm512_mul_pd(dots[k], _mm512_loadu_pd(inverse + r + k * kLaneWidth)),
                                     top);
        if (_mm512_cmp_pd_mask(top, limits, _CMP_GE_OQ)) {
#pragma GCC unroll 8
            for (int k = 0; k < kGroupVectors; ++k)
                _mm512_store_pd(stash + std::size_t(r) * kLanes + k * kLaneWidth, dots[k]);
            passed[r] |= bits;
        }
    }
#pragma GCC unroll 8
    for (int k = 0; k < kGroupVectors; ++k)
        _mm512_store_pd(state + k * kLaneWidth, dots[k]);
}

__attribute__((target("avx512f"))) void DiagonalChunkWide(double* state, double* stash, std::uint32_t* passed,
                                                          const double* fy, const double* gy, const double* inverse,
                                                          const double* largestInverse, const double* fx,
                                                          const double* gx, const double* limit, int rows, int from)
{
    for (int g = 0; g < kGroups; ++g) {
        const int at = g * kGroupLanes;
        DiagonalGroupRowsWide(state + at, stash + at, passed, DiagonalUnitBits(at, kGroupLanes), fy + at, gy + at,
                              inverse + at, largestInverse[g], fx, gx, limit, rows, from);
    }
}

const int kHalfLanes = kGroupLanes / 2;

// The same for half a group with AVX2 instructions: eight registers of four
// lanes hold the dot products, which leaves the other eight of the sixteen
// for the row's terms and the test (a group of eight wide registers would
// not fit, and every row would spill). The two halves of a group go one
// after the other over the chunk's rows, each kept and marked where its own
// test passes.
__attribute__((target("avx2"))) inline void
DiagonalHalfRowsAvx2(double* __restrict state, double* __restrict stash, std::uint32_t* __restrict passed,
                     std::uint32_t bits, const double* __restrict fy, const double* __restrict gy,
                     const double* __restrict inverse, double largestInverse, const double* __restrict fx,
                     const double* __restrict gx, const double* __restrict limit, int rows, int from)
{
    constexpr int width = 4;
    constexpr int vectors = kHalfLanes / width;
    const __m256d lowest = _mm256_set1_pd(-std::numeric_limits<double>::infinity());
    __m256d dots[vectors];
#pragma GCC unroll 8
    for (int k = 0; k < vectors; ++k)
        dots[k] = _mm256_load_pd(state + k * width);
    const __m256d inverseTop = _mm256_set1_pd(largestInverse);
    for (int r = 0; r < rows; ++r) {
        if (r >= from) {
            const __m256d f = _mm256_set1_pd(fx[r]);
            const __m256d g = _mm256_set1_pd(gx[r]);
#pragma GCC unroll 8
            for (int k = 0; k < vectors; ++k) {
                const __m256d dev = _mm256_loadu_pd(gy + r + k * width);
                const __m256d half = _mm256_loadu_pd(fy + r + k * width);
                dots[k] = _mm256_add_pd(_mm256_add_pd(dots[k], _mm256_mul_pd(f, dev)), _mm256_mul_pd(g, half));
            }
        }
        const double bound = limit[r];
        if (bound != bound)
            continue;
        const __m256d limits = _mm256_set1_pd(bound);
        if (bound > 0.0) {
            // First the bound that needs no loads, in two chains (max(q, top)
            // keeps top where q is NaN).
            __m256d even = lowest;
            __m256d odd = lowest;
#pragma GCC unroll 8
            for (int k = 0; k < vectors; k += 2) {
                even = _mm256_max_pd(dots[k], even);
                odd = _mm256_max_pd(dots[k + 1], odd);
            }
            if (!_mm256_movemask_pd(
                    _mm256_cmp_pd(_mm256_mul_pd(_mm256_max_pd(odd, even), inverseTop), limits, _CMP_GE_OQ)))
                continue;
        }
        __m256d top = lowest;
#pragma GCC unroll 8
        for (int k = 0; k < vectors; ++k)
            top = _mm256_max_pd(_mm256_mul_pd(dots[k], _mm256_loadu_pd(inverse + r + k * width)), top);
        if (_mm256_movemask_pd(_mm256_cmp_pd(top, limits, _CMP_GE_OQ))) {
#pragma GCC unroll 8
            for (int k = 0; k < vectors; ++k)
                _mm256_store_pd(stash + std::size_t(r) * kLanes + k * width, dots[k]);
            passed[r] |= bits;
        }
    }
#pragma GCC unroll 8
    for (int k = 0; k < vectors; ++k)
        _mm256_store_pd(state + k * width, dots[k]);
}

__attribute__((target("avx2"))) void DiagonalChunkAvx2(double* state, double* stash, std::uint32_t* passed,
                                                       const double* fy, const double* gy, const double* inverse,
                                                       const double* largestInverse, const double* fx,
                                                       const double* gx, const double* limit, int rows, int from)
{
    for (int g = 0; g < kGroups; ++g) {
        for (int half = 0; half < kGroupLanes; half += kHalfLanes) {
            const int at = g * kGroupLanes + half;
            DiagonalHalfRowsAvx2(state + at, stash + at, passed, DiagonalUnitBits(at, kHalfLanes), fy + at, gy + at,
                                 inverse + at, largestInverse[g], fx, gx, limit, rows, from);
        }
    }
}

#endif

std::atomic<int> gDiagonalKernel{int(SlidingMotifSearch::Kernel::Automatic)};

// The build a run takes for the kernel asked for: that one where the
// processor has it, else the next narrower one it has.
SlidingMotifSearch::Kernel DiagonalKernelFor(SlidingMotifSearch::Kernel asked)
{
    using Kernel = SlidingMotifSearch::Kernel;
#ifdef KELVORA_DIAGONAL_WIDE
    static const bool wide = __builtin_cpu_supports("avx512f");
    static const bool avx2 = __builtin_cpu_supports("avx2");
    if (wide && (asked == Kernel::Automatic || asked == Kernel::Wide))
        return Kernel::Wide;
    if (avx2 && asked != Kernel::Plain)
        return Kernel::Avx2;
#else
    (void)asked;
#endif
    return Kernel::Plain;
}

// A chunk of rows of a whole tile, group by group (the pointers as for one
// group, at the tile's first lane; largestInverse: one per group).
void DiagonalChunk(SlidingMotifSearch::Kernel kernel, double* state, double* stash, std::uint32_t* passed,
                   const double* fy, const double* gy, const double* inverse, const double* largestInverse,
                   const double* fx, const double* gx, const double* limit, int rows, int from)
{
#ifdef KELVORA_DIAGONAL_WIDE
    if (kernel == SlidingMotifSearch::Kernel::Wide) {
        DiagonalChunkWide(state, stash, passed, fy, gy, inverse, largestInverse, fx, gx, limit, rows, from);
        return;
    }
    if (kernel == SlidingMotifSearch::Kernel::Avx2) {
        DiagonalChunkAvx2(state, stash, passed, fy, gy, inverse, largestInverse, fx, gx, limit, rows, from);
        return;
    }
#else
    (void)kernel;
#endif
    for (int g = 0; g < kGroups; ++g) {
        for (int unit = 0; unit < kGroupLanes; unit += kUnitLanes) {
            const int at = g * kGroupLanes + unit;
            DiagonalUnitRowsPlain(state + at, stash + at, passed, DiagonalUnitBits(at, kUnitLanes), fy + at, gy + at,
                                  inverse + at, largestInverse[g], fx, gx, limit, rows, from);
        }
    }
}

// The search's single-precision scores of a tile row, as ComputeDots makes
// them: d = sigma * r in single precision (1 where that is 0 or not finite),
// score = covariance / d / m within [-1, 1] (the row keeps m times the covariances, the
// numerators of the transform form); hit = 1 where the score reaches the
// threshold.
KELVORA_DIAGONAL_VECTORS
void DiagonalScores(float* __restrict score, unsigned char* __restrict hit, const double* __restrict covariances,
                    const double* __restrict spread, int count, double sigma, float m, double threshold)
{
    for (int i = 0; i < count; ++i) {
        float d = static_cast<float>(sigma * spread[i]);
        d = (d != 0.0f && d <= FLT_MAX) ? d : 1.0f;
        const float value = std::min(std::max(static_cast<float>(covariances[i]) / d / m, -1.0f), 1.0f);
        score[i] = value;
        hit[i] = static_cast<double>(value) >= threshold ? 1 : 0;
    }
}

// The largest 1 / r a group of a chunk reads. spans[j] holds the largest of
// kChunkRows positions from the chunk's first row's first lane on (the last
// span shorter, ending with what the chunk reads): a group reads three of
// them, and from one chunk to the next they move on by one, so a chunk after
// the first computes only its new spans.
inline void DiagonalChunkInverse(double* spans, double* largestInverse, const double* rowInverse, int r0, int chunk)
{
    static_assert(kGroupLanes == 2 * kChunkRows, "a group's positions span three chunk spans");
    const int firstSpan = r0 == 0 ? 0 : 2 * kGroups - 1;
    if (r0 > 0)
        std::copy(spans + 1, spans + 2 * kGroups, spans);
    for (int j = firstSpan; j < 2 * kGroups; ++j)
        spans[j] = DiagonalLargestInverse(rowInverse + j * kChunkRows, kChunkRows);
    spans[2 * kGroups] = DiagonalLargestInverse(rowInverse + kLanes, chunk - 1);
    for (int g = 0; g < kGroups; ++g)
        largestInverse[g] = std::max(std::max(spans[2 * g], spans[2 * g + 1]), spans[2 * g + 2]);
}

// A seed's tile row of scores and hits from the dot products the row loop
// kept (`stashRow`; `passed`: one bit per unit that kept them). Units ruled
// out hold no hit, and no score that could be a peak (those start at the
// threshold). `spread` starts at the row's first position.
inline void DiagonalScoreRow(float* score, unsigned char* hit, const double* stashRow, std::uint32_t passed,
                             const double* spread, double sigma, float m, double threshold)
{
    const float lowestScore = -std::numeric_limits<float>::infinity();
    int unit = 0;
    while (unit < kUnits) {
        // A run of units that were all kept, or all ruled out.
        const bool kept = (passed >> unit) & 1;
        int end = unit + 1;
        while (end < kUnits && bool((passed >> end) & 1) == kept)
            ++end;
        const int at = unit * kUnitLanes;
        const int count = (end - unit) * kUnitLanes;
        if (kept) {
            DiagonalScores(score + at, hit + at, stashRow + at, spread + at, count, sigma, m, threshold);
        } else {
            std::fill(score + at, score + at + count, lowestScore);
            std::fill(hit + at, hit + at + count, 0);
        }
        unit = end;
    }
}

// A tile row's positions whose window holds a missing sample (noValue, from
// the row's first position on) have no score and no hit.
inline void DiagonalLeaveOut(float* score, unsigned char* hit, const unsigned char* noValue)
{
    if (!std::memchr(noValue, 1, kLanes))
        return;
    for (int i = 0; i < kLanes; ++i) {
        if (noValue[i]) {
            score[i] = std::numeric_limits<float>::quiet_NaN();
            hit[i] = 0;
        }
    }
}

// The scan of SlidingMotifSearch::Scan for seed c over one tile row
// (positions pa .. pa + kLanes - 1, their scores and hits from index 0 on),
// resumable at the tile's end: a peak search that runs past it goes on in the
// next tile.
inline void DiagonalResumeScan(SlidingMotifSeedScan& scan, QList<QPair<int, int>>& out, const float* score,
                               const unsigned char* hit, int pa, int c, int h, int lag, int scanEnd)
{
    const int pb = pa + kLanes;
    for (;;) {
        if (scan.peak) {
            const int end = scan.from + h;
            while (scan.q < end && scan.q < pb) {
                const float value = score[scan.q - pa];
                if (value >= scan.bestValue) {
                    scan.best = scan.q;
                    scan.bestValue = value;
                }
                ++scan.q;
            }
            if (scan.q < end)
                break;
            // The rows the peak was scored on, and the one after them.
            out.append(qMakePair(scan.best + lag, scan.best + lag + 2 * h));
            scan.peak = false;
            scan.p = scan.from + h + 1;
        }
        const int p = scan.p;
        if (p >= scanEnd || p >= pb)
            break;
        if (c - h < p && p < c + h) {
            scan.p = c + h;
            continue;
        }
        // Positions below the threshold only move the scan on.
        const void* next = std::memchr(hit + (p - pa), 1, std::size_t(pb - p));
        if (!next) {
            scan.p = pb;
            break;
        }
        const int q = pa + int(static_cast<const unsigned char*>(next) - hit);
        if (q >= scanEnd || (c - h < q && q < c + h)) {
            scan.p = q;
            continue;
        }
        scan.peak = true;
        scan.from = scan.q = scan.best = q;
        scan.bestValue = score[q - pa];
    }
}

} // namespace

void SlidingMotifSearch::SetKernel(Kernel kernel)
{
    gDiagonalKernel.store(int(kernel), std::memory_order_relaxed);
}

SlidingMotifSearch::Kernel SlidingMotifSearch::GetKernel()
{
    return DiagonalKernelFor(Kernel(gDiagonalKernel.load(std::memory_order_relaxed)));
}

std::vector<float> SlidingMotifSearch::DiagonalSeedScores(int centre) const
{
    std::vector<float> scores(static_cast<std::size_t>(m_N), 0.0f);
    if (centre < m_H || centre >= m_N - m_H)
        return scores;
    if (SeedLeftOut(centre)) {
        std::fill(scores.begin() + FirstPosition(), scores.begin() + EndPosition(),
                  std::numeric_limits<float>::quiet_NaN());
        return scores;
    }
    // As a run of step 1 computes it: down the diagonals from the first seed
    // of its block, nothing ruled out (threshold 0).
    Diagonals plan;
    std::vector<DiagonalWork> work;
    const int perBlock = PrepareDiagonals(1, 1, plan, work);
    const int seed = centre - m_H;
    const int first = seed / perBlock * perBlock;
    std::vector<Ranges> found(static_cast<std::size_t>(seed - first + 1));
    work[0].record = scores.data();
    work[0].recordSeed = seed - first;
    ScanDiagonalBlock(plan, m_H + first, 1, seed - first + 1, 0.0, work[0], found.data());
    return scores;
}

int SlidingMotifSearch::DiagonalBlockRows() const
{
    // Long enough that the directly summed first row costs little beside
    // the recurrence; short enough that rounding stays far below the
    // threshold margin, and that a block of a long series (progress and
    // cancel come between blocks) takes about a second at most.
    const int rows = std::min(4096, std::max(1024, 16 * m_M));
    const int affordable = int(std::min<std::int64_t>(rows, (std::int64_t(1) << 31) / std::max(1, m_N)));
    return std::max(256, affordable);
}

int SlidingMotifSearch::PrepareDiagonals(int step, int threads, Diagonals& plan, std::vector<DiagonalWork>& work) const
{
    plan.blockRows = DiagonalBlockRows();
    plan.offset = plan.blockRows + kLanes + 2 * m_W + 16;
    if (!FillDiagonalWindows(plan) || !FillDiagonalSpreads(plan))
        return 0;
    work.resize(static_cast<std::size_t>(threads));
    for (DiagonalWork& w : work) {
        w.stateStore.assign(kLanes + 64 / sizeof(double), 0.0);
        w.stashStore.assign(std::size_t(kChunkRows) * kLanes + 64 / sizeof(double), 0.0);
        w.score.assign(kLanes, 0.0f);
        w.hit.assign(kLanes, 0);
        w.rowLimit.assign(std::size_t(DiagonalBlockRows()), 0.0);
        w.passed.assign(kChunkRows, 0);
    }
    return std::max(1, plan.blockRows / step);
}

template <typename Pass>
bool SlidingMotifSearch::DiagonalStretches(std::size_t first, std::size_t last, Pass pass) const
{
    for (std::size_t from = first; from < last; from += std::size_t(CentredSeries::kStretch)) {
        if (Stopping())
            return false;
        pass(from, std::min(last, from + std::size_t(CentredSeries::kStretch)));
    }
    return !Stopping();
}

bool SlidingMotifSearch::FillDiagonalWindows(Diagonals& plan) const
{
    const std::size_t padded = std::size_t(m_N) + 2 * std::size_t(plan.offset);
    const std::size_t body = std::size_t(plan.offset);
    const std::size_t tail = body + std::size_t(m_N);
    const std::size_t m = std::size_t(m_M);
    plan.centred.reset(new double[padded]);
    plan.halfChange.reset(new double[padded]);
    plan.means.reset(new double[padded]);
    plan.deviations.reset(new double[padded]);
    double* centred = plan.centred.get();
    std::fill(centred, centred + body, 0.0);
    const bool copied = DiagonalStretches(0, std::size_t(m_N), [&](std::size_t from, std::size_t to) {
        std::copy(m_Series.begin() + std::ptrdiff_t(from), m_Series.begin() + std::ptrdiff_t(to),
                  centred + body + from);
    });
    if (!copied)
        return false;
    std::fill(centred + tail, centred + padded, 0.0);
    // fy, gy and ybar of every window start a (gy first holds the window
    // sums, turned into deviations in place). A window sum does not depend
    // on the range it is computed in (RunningSums), so the stretches give
    // the numbers of one pass.
    double* fy = plan.halfChange.get();
    double* gy = plan.deviations.get();
    double* means = plan.means.get();
    const std::size_t summed = padded - m + 1;
    double previousMean = 0.0;
    const bool filled = DiagonalStretches(0, summed, [&](std::size_t from, std::size_t to) {
        RunningSums::WindowSums(centred, 0, std::int64_t(from), std::int64_t(to), m_M, gy + from);
        std::size_t a = from;
        if (a == 0) {
            previousMean = gy[0] / m_M;
            means[0] = previousMean;
            fy[0] = gy[0] = 0.0;
            a = 1;
        }
        for (; a < to; ++a) {
            const double mean = gy[a] / m_M;
            means[a] = mean;
            const double entering = centred[a + m - 1];
            const double leaving = centred[a - 1];
            fy[a] = (entering - leaving) / 2.0;
            gy[a] = (entering - mean) + (leaving - previousMean);
            previousMean = mean;
        }
    });
    if (!filled)
        return false;
    std::fill(fy + summed, fy + padded, 0.0);
    std::fill(gy + summed, gy + padded, 0.0);
    std::fill(means + summed, means + padded, 0.0);
    return true;
}

bool SlidingMotifSearch::FillDiagonalSpreads(Diagonals& plan) const
{
    const std::size_t padded = std::size_t(m_N) + 2 * std::size_t(plan.offset);
    const std::size_t body = std::size_t(plan.offset);
    const std::size_t tail = body + std::size_t(m_N);
    plan.scoreSpread.reset(new double[padded]);
    plan.inverseSpread.reset(new double[padded]);
    double* scoreSpread = plan.scoreSpread.get();
    double* inverse = plan.inverseSpread.get();
    const std::size_t tested = body + std::size_t(FirstPosition());
    const std::size_t testedEnd = body + std::size_t(EndPosition());
    const double always = std::numeric_limits<double>::infinity();
    unsigned char* noValue = nullptr;
    if (!m_NoValue.empty()) {
        // Positions over a missing sample have no score: none passes a test,
        // and the scores of a tile row are marked (DiagonalLeaveOut).
        plan.noValue.reset(new unsigned char[padded]);
        noValue = plan.noValue.get();
    }
    // Index i of the padded copies, a stretch at a time.
    return DiagonalStretches(0, padded, [&](std::size_t from, std::size_t to) {
        for (std::size_t i = from; i < to; ++i) {
            const bool row = i >= body && i < tail;
            const double r = row ? m_Spread[i - body] : 0.0;
            scoreSpread[i] = r;
            const bool scanned = i >= tested && i < testedEnd;
            double inv = scanned ? (r >= 1e-20 ? 1.0 / r : always) : 0.0;
            if (noValue) {
                noValue[i] = row ? m_NoValue[i - body] : 0;
                if (scanned && noValue[i])
                    inv = 0.0;
            }
            inverse[i] = inv;
        }
    });
}

void SlidingMotifSearch::RunDiagonalBlocks(const Diagonals& plan, int first, int last, int step, int perBlock,
                                           double threshold, std::vector<DiagonalWork>& work,
                                           std::vector<Ranges>& found) const
{
    const int h = m_H;
    const int threads = int(work.size());
    const int blocks = (last - first + perBlock - 1) / perBlock;
#pragma omp parallel for schedule(dynamic, 1) num_threads(threads)
    for (int b = 0; b < blocks; ++b) {
        DiagonalWork& mine = work[static_cast<std::size_t>(omp_get_thread_num())];
        const int k = first + b * perBlock;
        const int seeds = std::min(perBlock, last - k);
        Ranges* ranges = found.data() + std::size_t(k - first);
        ScanDiagonalBlock(plan, h + k * step, step, seeds, threshold, mine, ranges);
        for (int j = 0; j < seeds; ++j) {
            const int centre = h + (k + j) * step;
            if (!ranges[j].isEmpty())
                ranges[j].append(qMakePair(centre - h, centre - h + 2 * h));
        }
    }
}

void SlidingMotifSearch::ScanDiagonalBlock(const Diagonals& plan, int first, int step, int seeds, double threshold,
                                           DiagonalWork& work, Ranges* found) const
{
    DiagonalBlock block;
    block.first = first;
    block.step = step;
    block.seeds = seeds;
    block.last = first + (seeds - 1) * step;
    block.rows = block.last - first + 1;
    block.threshold = threshold;
    block.kernel = GetKernel();
    const int off = plan.offset;
    block.centred = plan.centred.get() + off;
    block.fy = plan.halfChange.get() + off;
    block.gy = plan.deviations.get() + off;
    block.means = plan.means.get() + off;
    block.inverse = plan.inverseSpread.get() + off;
    block.scoreSpread = plan.scoreSpread.get() + off;
    block.noValue = plan.noValue ? plan.noValue.get() + off : nullptr;

    DiagonalTemplateTerms(block, work);
    DiagonalSeedLimits(block, work);
    for (int k = 0; k < seeds; ++k) {
        found[k].clear();
        // One more for the seed's own span, which the caller adds.
        found[k].reserve(work.expected + 1);
    }
    work.rowLimit.resize(std::max(work.rowLimit.size(), std::size_t(block.rows)));
    work.pattern.resize(std::size_t(m_M));
    for (int j = 0; j < m_M; ++j)
        work.pattern[std::size_t(j)] = m_Series[std::size_t(first - m_H + j)] - work.mu[0];
    for (int lane0 = FirstPosition() - block.last; lane0 < EndPosition() - first; lane0 += kLanes) {
        // A stopped run drops the block unfinished.
        if (Stopping())
            return;
        ScanDiagonalTile(block, lane0, work, found);
    }
    work.expected = found[seeds - 1].size();
}

void SlidingMotifSearch::DiagonalTemplateTerms(const DiagonalBlock& block, DiagonalWork& work) const
{
    // Template means of every row, summed as ComputeDots sums them (for the
    // templates and their spreads), and the rows' terms of the recurrence,
    // taken about the first row's mean.
    const int h = m_H;
    const int m = m_M;
    const int rows = block.rows;
    const double* x = m_Series.data();
    work.mu.resize(std::size_t(rows));
    work.halfChange.resize(std::size_t(rows));
    work.deviations.resize(std::size_t(rows));
    double shift = 0.0;
    double previous = 0.0;
    for (int i = 0; i < rows; ++i) {
        const int start = block.first + i - h;
        const double mu = SlidingMotifTemplateMean(x + start, m);
        work.mu[std::size_t(i)] = mu;
        if (i == 0)
            shift = mu;
        double mean = 0.0;
        for (int k = 0; k < m; ++k)
            mean += x[start + k] - shift;
        mean /= m;
        if (i > 0) {
            const double entering = x[start + m - 1] - shift;
            const double leaving = x[start - 1] - shift;
            work.halfChange[std::size_t(i)] = (entering - leaving) / 2.0;
            work.deviations[std::size_t(i)] = (entering - mean) + (leaving - previous);
        }
        previous = mean;
    }
}

void SlidingMotifSearch::DiagonalSeedLimits(const DiagonalBlock& block, DiagonalWork& work) const
{
    // A position's single-precision score can only reach the threshold T
    // when its covariance is at least T * sigma * r * m less the rounding
    // of the four single-precision steps of the score (a relative 3e-7,
    // covered by 1e-6), that is when C * (1 / r) >= T * sigma * m * (1 -
    // 1e-6), less the rounding of that product (covered by a further 1e-6).
    // The test reads the same dot products the scores are made of, so the
    // recurrence's own rounding needs no room. Where sigma * r may round to
    // a float near or below the smallest normal one (d's relative rounding
    // is then coarse) nothing is ruled out: seeds with sigma below 1e-8 are
    // never pruned, positions with r below 1e-20 have an infinite 1 / r.
    // Rows that are not a scanning seed's are not tested (a NaN limit).
    const int h = m_H;
    const int m = m_M;
    const int seeds = block.seeds;
    const double threshold = block.threshold;
    const double* x = m_Series.data();
    const bool prune = threshold > 0.0;
    const double relative = 1.0 - 2e-6;
    const double always = -std::numeric_limits<double>::infinity();
    work.limit.resize(std::size_t(seeds));
    work.sigma.resize(std::size_t(seeds));
    work.templateSum.resize(std::size_t(seeds));
    work.scans.assign(std::size_t(seeds), SlidingMotifSeedScan());
    for (int k = 0; k < seeds; ++k) {
        const int i = k * block.step;
        const int start = block.first + i - h;
        const double mu = work.mu[std::size_t(i)];
        double squares = 0.0;
        double sum = 0.0;
        for (int j = 0; j < m; ++j) {
            const double t = x[start + j] - mu;
            squares += t * t;
            sum += t;
        }
        const double sigma = std::sqrt(squares / m);
        work.sigma[std::size_t(k)] = sigma;
        work.templateSum[std::size_t(k)] = sum;
        work.limit[std::size_t(k)] = prune && sigma >= 1e-8 ? threshold * relative * sigma * m : always;
        // A seed over a missing sample has no template: its scan is done;
        // so is every seed but the one whose scores are recorded.
        const bool leftOut = SeedLeftOut(block.first + i);
        const bool unread = work.record && k != work.recordSeed;
        work.scans[std::size_t(k)].p = leftOut || unread ? m_N - m_W : FirstPosition();
    }
}

void SlidingMotifSearch::ScanDiagonalTile(const DiagonalBlock& block, int lane0, DiagonalWork& work,
                                          Ranges* found) const
{
    StartDiagonalTile(block, lane0, work);
    double* state = DiagonalWork::Aligned(work.stateStore);
    double* stash = DiagonalWork::Aligned(work.stashStore);
    std::uint32_t* passed = work.passed.data();
    const int lag = m_H - m_W + 1; // a = p + lag
    double spans[2 * kGroups + 1];
    double largestInverse[kGroups];
    for (int r0 = 0; r0 < block.rows; r0 += kChunkRows) {
        const int chunk = std::min(kChunkRows, block.rows - r0);
        std::fill(passed, passed + chunk, 0);
        const int c0 = block.first + r0;
        const int a0 = c0 + lane0 + lag;
        const double* rowInverse = block.inverse + c0 + lane0;
        DiagonalChunkInverse(spans, largestInverse, rowInverse, r0, chunk);
        DiagonalChunk(block.kernel, state, stash, passed, block.fy + a0, block.gy + a0, rowInverse, largestInverse,
                      work.halfChange.data() + r0, work.deviations.data() + r0, work.rowLimit.data() + r0, chunk,
                      r0 == 0 ? 1 : 0);
        ScanDiagonalRows(block, lane0, r0, chunk, work, found);
    }
}

void SlidingMotifSearch::StartDiagonalTile(const DiagonalBlock& block, int lane0, DiagonalWork& work) const
{
    const int first = block.first;
    const int lag = m_H - m_W + 1;
    const int scanEnd = m_N - m_W;
    double* state = DiagonalWork::Aligned(work.stateStore);
    DiagonalDirect(state, block.centred + first + lane0 + lag, work.pattern.data(), m_M, kLanes);
    // From dot products to covariances: the windows centred on their own
    // means (see slidingmotifsearchwork.h).
    const double firstSum = work.templateSum[0];
    if (firstSum != 0.0)
        for (int l = 0; l < kLanes; ++l)
            state[l] -= block.means[first + lane0 + lag + l] * firstSum;
    // Only the rows of seeds still scanning are tested. A seed's scan
    // moves on only after its own row of the tile, so the tile's
    // limits can be set before its first row.
    double* rowLimit = work.rowLimit.data();
    std::fill(rowLimit, rowLimit + block.rows, std::numeric_limits<double>::quiet_NaN());
    for (int k = 0; k < block.seeds; ++k) {
        const SlidingMotifSeedScan& scan = work.scans[std::size_t(k)];
        if (scan.peak || scan.p < scanEnd || k == work.recordSeed)
            rowLimit[k * block.step] = work.limit[std::size_t(k)];
    }
}

void SlidingMotifSearch::ScanDiagonalRows(const DiagonalBlock& block, int lane0, int r0, int rows, DiagonalWork& work,
                                          Ranges* found) const
{
    const int step = block.step;
    const int scanEnd = m_N - m_W;
    const float mf = static_cast<float>(m_M);
    const double* rowLimit = work.rowLimit.data();
    const double* stash = DiagonalWork::Aligned(work.stashStore);
    float* score = work.score.data();
    unsigned char* hit = work.hit.data();
    const int firstSeed = (r0 + step - 1) / step;
    for (int i = firstSeed * step, k = firstSeed; i < r0 + rows; i += step, ++k) {
        const int r = i - r0;
        if (rowLimit[i] != rowLimit[i])
            continue;
        const int c = block.first + i;
        SlidingMotifSeedScan& scan = work.scans[std::size_t(k)];
        const int pa = c + lane0;
        const std::uint32_t passed = work.passed[std::size_t(r)];
        if (passed == 0 && !scan.peak) {
            // Every position of this tile row is certainly below.
            scan.p = std::max(scan.p, pa + kLanes);
            continue;
        }
        DiagonalScoreRow(score, hit, stash + std::size_t(r) * kLanes, passed, block.scoreSpread + pa,
                         work.sigma[std::size_t(k)], mf, block.threshold);
        if (block.noValue)
            DiagonalLeaveOut(score, hit, block.noValue + pa);
        if (k == work.recordSeed) {
            const int to = std::min(pa + kLanes, EndPosition());
            for (int p = std::max(pa, FirstPosition()); p < to; ++p)
                work.record[p] = score[p - pa];
        }
        DiagonalResumeScan(scan, found[k], score, hit, pa, c, m_H, m_H - m_W + 1, scanEnd);
    }
}
