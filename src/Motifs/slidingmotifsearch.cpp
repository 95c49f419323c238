#include "slidingmotifsearch.h"

#include "Common/progressreporter.h"
#include "DataHandler/dataset.h"
#include "DataHandler/runningsums.h"
#include "DataMiningTools/TemplateMatcher/datatransformer.h"
#include "DataMiningTools/TemplateMatcher/fftcorrelator.h"
#include "DataMiningTools/TemplateMatcher/fftengine.h"
#include "Motifs/motifinstance.h"

#include <QCoreApplication>
#include <algorithm>
#include <atomic>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>
#if defined(__GNUC__) && !defined(__clang__) && defined(__x86_64__)
#include <immintrin.h>
#endif
#include <limits>
#include <memory>
#include <new>
#include <omp.h>

struct SlidingMotifSearch::Workspace
{
    std::unique_ptr<FftCorrelator> correlator;
    std::unique_ptr<FftCorrelator::Workspace> buffers;
    std::vector<double> pattern;
    std::vector<float> score;
};

namespace {

// The values the diagonal form's rounding bound holds for; larger ones (and
// any not finite: NaN fails the test too) go the transform way.
const double kDiagonalLargest = 1e15;

QString SlidingMotifMemoryText()
{
    return QCoreApplication::translate("MotifWindow", "Memory limits exceeded");
}

} // namespace

bool SlidingMotifSearch::Prepare(DataSet* data, int window)
{
    m_N = m_W = m_H = m_M = 0;
    m_DiagonalFits = false;
    m_Values.clear();
    m_Centred.clear();
    m_Spread.clear();
    if (!data || data->GetAttributeCount() < 1 || data->GetItemCount() < 1) {
        m_Error = QCoreApplication::translate("MotifWindow",
                                              "Invalid Data Set. Please load a valid data set into the application.");
        return false;
    }
    if (window < 1) {
        m_Error = QCoreApplication::translate("MotifWindow", "The window size must be at least 1.");
        return false;
    }
    const int n = data->GetItemCount();
    const double* column = data->GetColumnData(0);
    if (!column || data->GetColumnLength(0) < n) {
        m_Error = QCoreApplication::translate("MotifWindow", "The first attribute has fewer values than rows.");
        return false;
    }
    try {
        m_Values.assign(column, column + n);
        m_Centred.resize(static_cast<std::size_t>(n));
        DataTransformer transformer(0);
        std::unique_ptr<double[]> mean(transformer.computeRunningMean(data, 0, 0, n, window));
        if (!mean)
            throw std::bad_alloc();
        for (int i = 0; i < n; ++i)
            m_Centred[i] = m_Values[i] - mean[i];
        std::unique_ptr<double[]> spread(transformer.computeRunningStd(m_Centred.data(), n, window));
        if (!spread)
            throw std::bad_alloc();
        m_Spread.assign(spread.get(), spread.get() + n);
    } catch (const std::bad_alloc&) {
        m_Values.clear();
        m_Centred.clear();
        m_Spread.clear();
        m_Error = SlidingMotifMemoryText();
        return false;
    }
    m_N = n;
    m_W = window;
    m_H = window / 2;
    m_M = 2 * m_H;
    m_DiagonalFits = true;
    for (int i = 0; i < n && m_DiagonalFits; ++i)
        m_DiagonalFits = std::abs(m_Values[i]) <= kDiagonalLargest && std::abs(m_Centred[i]) <= kDiagonalLargest
                         && std::abs(m_Spread[i]) <= kDiagonalLargest;
    return true;
}

int SlidingMotifSearch::EndPosition() const
{
    // The scan reads positions p < n - w and peaks up to h - 1 beyond.
    return std::max(m_N - m_W + m_H - 1, FirstPosition());
}

int SlidingMotifSearch::SeedCount(int step) const
{
    if (step < 1 || m_N - m_H <= m_H)
        return 0;
    return (m_N - m_H - m_H + step - 1) / step;
}

bool SlidingMotifSearch::ComputeDots(int centre, Workspace& work, std::vector<double>* dots) const
{
    const int h = m_H;
    const int m = m_M;
    const int first = FirstPosition();
    const int end = EndPosition();
    const int count = end - first;
    if (m < 1 || count <= 0 || m_N - m_W <= first)
        return false;

    double mu = 0.0;
    for (int k = 0; k < m; ++k)
        mu += m_Values[centre - h + k];
    mu /= m;
    double squares = 0.0;
    for (int k = 0; k < m; ++k) {
        const double t = m_Values[centre - h + k] - mu;
        work.pattern[k] = t;
        squares += t * t;
    }
    const double sigma = std::sqrt(squares / m);
    work.correlator->SetTemplate(work.pattern.data());

    // Position p correlates the m rows from p + h - w + 1 on.
    const int offset = first + h - m_W + 1;
    const int inputLength = count + m - 1;
    const int blockLength = work.correlator->GetBlockLength();
    const int step = work.correlator->GetStep();
    const float mf = static_cast<float>(m);
    float* score = work.score.data();
    for (int b = 0; b < count; b += step) {
        const int length = std::min(blockLength, inputLength - b);
        std::memcpy(work.buffers->Input(), m_Centred.data() + offset + b, sizeof(double) * std::size_t(length));
        work.correlator->CorrelateBlock(*work.buffers, length);
        const double* out = work.buffers->Output();
        const int results = std::min(length - m + 1, count - b);
        for (int i = 0; i < results; ++i) {
            const int p = first + b + i;
            if (dots)
                (*dots)[p] = out[i];
            float d = static_cast<float>(sigma * m_Spread[p]);
            if (d == 0.0f || !std::isfinite(d))
                d = 1.0f;
            score[p] = static_cast<float>(out[i]) / d / mf;
        }
    }
    return true;
}

void SlidingMotifSearch::Scan(int centre, double threshold, const float* score, Ranges& found) const
{
    found.clear();
    const int h = m_H;
    int p = m_W;
    while (p < m_N - m_W) {
        if (centre - h < p && p < centre + h) {
            ++p;
            continue;
        }
        if (static_cast<double>(score[p]) >= threshold) {
            int best = p;
            float bestValue = score[p];
            for (int q = p; q < p + h; ++q) {
                if (score[q] >= bestValue) {
                    best = q;
                    bestValue = score[q];
                }
            }
            found.append(qMakePair(best - h, best + h));
            p += h + 1;
        } else {
            ++p;
        }
    }
}

namespace {

bool SlidingMotifMakeWorkspace(int templateLength, int seriesLength, int rows, std::vector<double>& pattern,
                               std::vector<float>& score, std::unique_ptr<FftCorrelator>& correlator,
                               std::unique_ptr<FftCorrelator::Workspace>& buffers)
{
    correlator.reset(new FftCorrelator(templateLength, FftCorrelator::ChooseBlockLength(templateLength, seriesLength)));
    if (!correlator->IsValid())
        return false;
    buffers = correlator->NewWorkspace();
    if (!buffers || !buffers->IsValid())
        return false;
    pattern.assign(static_cast<std::size_t>(templateLength), 0.0);
    score.assign(static_cast<std::size_t>(rows), 0.0f);
    return true;
}

} // namespace

MotifInstance* SlidingMotifSearch::FindOccurrences(int centre, double threshold) const
{
    const int count = EndPosition() - FirstPosition();
    if (m_M < 1 || count <= 0 || m_N - m_W <= m_W)
        return new MotifInstance();
    Workspace work;
    try {
        if (!SlidingMotifMakeWorkspace(m_M, count + m_M - 1, m_N, work.pattern, work.score, work.correlator,
                                       work.buffers))
            return new MotifInstance();
    } catch (const std::bad_alloc&) {
        return new MotifInstance();
    }
    ComputeDots(centre, work, nullptr);
    Ranges found;
    Scan(centre, threshold, work.score.data(), found);
    auto* motif = new MotifInstance();
    motif->SetInstances(found);
    return motif;
}

std::vector<float> SlidingMotifSearch::Scores(int centre) const
{
    std::vector<float> scores(static_cast<std::size_t>(m_N), 0.0f);
    const int count = EndPosition() - FirstPosition();
    if (m_M < 1 || count <= 0 || m_N - m_W <= m_W)
        return scores;
    Workspace work;
    if (!SlidingMotifMakeWorkspace(m_M, count + m_M - 1, m_N, work.pattern, work.score, work.correlator, work.buffers))
        return scores;
    ComputeDots(centre, work, nullptr);
    return work.score;
}

std::vector<double> SlidingMotifSearch::DotProducts(int centre) const
{
    std::vector<double> dots(static_cast<std::size_t>(m_N), 0.0);
    const int count = EndPosition() - FirstPosition();
    if (m_M < 1 || count <= 0 || m_N - m_W <= m_W)
        return dots;
    Workspace work;
    if (!SlidingMotifMakeWorkspace(m_M, count + m_M - 1, m_N, work.pattern, work.score, work.correlator, work.buffers))
        return dots;
    ComputeDots(centre, work, &dots);
    return dots;
}

// The diagonal form. Seed c's dot product at position p,
//     D(c, p) = sum over j < m of x_c[a + j] * t_c[j],  t_c[j] = x[c - h + j] - mu_c,
// a = p + h - w + 1, is C(c, p) + ybar_a * T_c, where C is m times the
// covariance of the window of x_c from a on (mean ybar_a) with the
// template's window of x from s = c - h on, and T_c the sum of t_c (zero
// but for the rounding of mu_c). C follows from its upper-left neighbour:
//     C(c, p) = C(c - 1, p - 1) + fx * gy[a] + gx * fy[a],
// fy[a] = (x_c[a + m - 1] - x_c[a - 1]) / 2,
// gy[a] = (x_c[a + m - 1] - ybar_a) + (x_c[a - 1] - ybar_(a-1)),
// and fx, gx the same of the template's rows. So a row of seeds follows from
// the row above it, lane by lane along the diagonals p - c = constant: two
// products and two sums per cell. The template's side is taken about the
// block's first mean (a shift changes no covariance), so that the rounding
// of its means, which this form carries on, is that of deviations, not of a
// series' offset.
struct SlidingMotifSearch::Diagonals
{
    // Padded copies: index offset + i holds row i; zeros (or, for the
    // inverse spread, 0: no position there can pass) around the rows, so
    // that a tile reads whole lanes without bounds checks. Each is written
    // once (no zero fill first: on a long series the fresh pages cost as much
    // as the writing).
    int offset = 0;
    int blockRows = 0;
    std::unique_ptr<double[]> centred;
    std::unique_ptr<double[]> halfChange; // fy
    std::unique_ptr<double[]> means;      // ybar
    std::unique_ptr<double[]> deviations; // gy
    std::unique_ptr<double[]> scoreSpread;
    // 1 / r at the scanned positions (+inf where r is below 1e-20), 0
    // elsewhere.
    std::unique_ptr<double[]> inverseSpread;
};

struct SlidingMotifSearch::DiagonalWork
{
    struct SeedScan
    {
        int p = 0;         // next position to examine
        bool peak = false; // in a peak search that started at `from`
        int from = 0;
        int q = 0;
        int best = 0;
        float bestValue = 0.0f;
    };
    // A tile's row of covariances where the rows go on (its first row
    // directly summed), and the rows of a chunk that may reach the
    // threshold, kept as the vector loops leave them; both from the first
    // 64-byte boundary of their store on.
    std::vector<double> stateStore;
    std::vector<double> stashStore;
    static double* Aligned(std::vector<double>& store)
    {
        const auto address = reinterpret_cast<std::uintptr_t>(store.data());
        return store.data() + (64 - address % 64) % 64 / sizeof(double);
    }
    std::vector<float> score;
    std::vector<unsigned char> hit;
    std::vector<double> mu;
    std::vector<double> halfChange; // fx per row
    std::vector<double> deviations; // gx per row
    std::vector<double> limit;      // per seed, see ScanDiagonalBlock
    std::vector<double> rowLimit;   // per row of the block, for the tile in hand
    std::vector<std::uint32_t> passed;
    std::vector<double> sigma;
    std::vector<double> templateSum;
    std::vector<double> pattern;
    std::vector<SeedScan> scans;
    // Space reserved per seed: as many occurrences as the last seed this
    // thread scanned had (neighbouring seeds are alike).
    int expected = 0;
};

namespace {

// Neighbouring diagonals of a tile: its rows are scanned seed by seed.
const int kLanes = 512;
// The diagonals of a tile go in groups whose dot products stay in vector
// registers over a chunk of rows: the rows then only load fy, gy and 1 / r
// of the shifted positions.
const int kLaneWidth = 8;
const int kGroupVectors = 8;
const int kGroupLanes = kLaneWidth * kGroupVectors;
const int kGroups = kLanes / kGroupLanes;
const int kChunkRows = 32;
static_assert(kGroups <= 32, "a row's groups are bits of one word");

// The loops below are compiled for processors with AVX-512, with AVX2 and
// for any x86-64, picked at run time by the loader (an indirect function:
// ELF and the GNU C library only; elsewhere the plain build). Every lane does
// the same exactly rounded operations in the same order (no multiply-add is
// fused), so all three give the same numbers.
#if defined(__GNUC__) && !defined(__clang__) && defined(__x86_64__) && defined(__linux__) && defined(__GLIBC__)        \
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

// The largest |means[p]| * inverse[p] of `count` positions (a NaN product,
// 0 times an infinite inverse, never counts).
KELVORA_DIAGONAL_VECTORS
double DiagonalLargestRatio(const double* __restrict means, const double* __restrict inverse, int count)
{
    DiagonalLanes lanes = {0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0};
    int p = 0;
    for (; p + kLaneWidth <= count; p += kLaneWidth) {
        DiagonalLanes mean, inv;
        std::memcpy(&mean, means + p, sizeof mean);
        std::memcpy(&inv, inverse + p, sizeof inv);
        const DiagonalLanes magnitude = mean < 0.0 ? -mean : mean;
        const DiagonalLanes ratio = magnitude * inv;
        lanes = lanes < ratio ? ratio : lanes;
    }
    double top = DiagonalLargestLane(lanes);
    for (; p < count; ++p) {
        const double ratio = std::abs(means[p]) * inverse[p];
        top = top < ratio ? ratio : top;
    }
    return top;
}

// `rows` rows of one group of kGroupLanes diagonals: from row `from` on each
// row follows from the one above (fx, gx: the rows' template terms; fy, gy
// and inverse start at the group's first lane of the chunk's first row, one
// element further per row). A row whose limit is not NaN is tested: where
// some lane's dot product times 1 / r reaches the limit, the row's dot
// products go to stash (row stride kLanes) and `bit` into passed[row].
// `state` (aligned) holds the group's dot products of the row before the
// chunk and takes those of its last row.
KELVORA_DIAGONAL_VECTORS
void DiagonalGroupRowsPlain(double* __restrict state, double* __restrict stash, std::uint32_t* __restrict passed,
                            std::uint32_t bit, const double* __restrict fy, const double* __restrict gy,
                            const double* __restrict inverse, double inverseTop, const double* __restrict fx,
                            const double* __restrict gx, const double* __restrict limit, int rows, int from)
{
    const double lowest = -std::numeric_limits<double>::infinity();
    DiagonalLanes dots[kGroupVectors];
    std::memcpy(dots, __builtin_assume_aligned(state, 64), sizeof dots);
    for (int r = 0; r < rows; ++r) {
        if (r >= from) {
            const double f = fx[r];
            const double g = gx[r];
#pragma GCC unroll 8
            for (int k = 0; k < kGroupVectors; ++k) {
                DiagonalLanes dev, half;
                std::memcpy(&dev, gy + r + k * kLaneWidth, sizeof dev);
                std::memcpy(&half, fy + r + k * kLaneWidth, sizeof half);
                dots[k] = (dots[k] + f * dev) + g * half;
            }
        }
        const double bound = limit[r];
        if (bound != bound)
            continue;
        DiagonalLanes top = {lowest, lowest, lowest, lowest, lowest, lowest, lowest, lowest};
        if (bound > 0.0) {
            // First the bound that needs no loads (see DiagonalLargestInverse).
#pragma GCC unroll 8
            for (int k = 0; k < kGroupVectors; ++k)
                top = top < dots[k] ? dots[k] : top;
            if (!(DiagonalLargestLane(top) * inverseTop >= bound))
                continue;
            top = DiagonalLanes{lowest, lowest, lowest, lowest, lowest, lowest, lowest, lowest};
        }
        // The largest dot product times 1 / r over the lanes (a NaN lane,
        // 0 times an infinite inverse, never counts).
#pragma GCC unroll 8
        for (int k = 0; k < kGroupVectors; ++k) {
            DiagonalLanes inv;
            std::memcpy(&inv, inverse + r + k * kLaneWidth, sizeof inv);
            const DiagonalLanes q = dots[k] * inv;
            top = top < q ? q : top;
        }
        if (DiagonalLargestLane(top) >= bound) {
            std::memcpy(__builtin_assume_aligned(stash + std::size_t(r) * kLanes, 64), dots, sizeof dots);
            passed[r] |= bit;
        }
    }
    std::memcpy(__builtin_assume_aligned(state, 64), dots, sizeof dots);
}

#if defined(__GNUC__) && !defined(__clang__) && defined(__x86_64__)
#define KELVORA_DIAGONAL_WIDE 1
// The same with AVX-512 instructions (the same operations in the same order,
// so the same numbers): a row's test is one compare into a mask, not a
// reduction over the lanes, whose long chain would hold the rows up.
__attribute__((target("avx512f"))) inline void
DiagonalGroupRowsWide(double* __restrict state, double* __restrict stash, std::uint32_t* __restrict passed,
                      std::uint32_t bit, const double* __restrict fy, const double* __restrict gy,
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
            passed[r] |= bit;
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
        DiagonalGroupRowsWide(state + at, stash + at, passed, std::uint32_t(1) << g, fy + at, gy + at, inverse + at,
                              largestInverse[g], fx, gx, limit, rows, from);
    }
}

#endif

std::atomic<bool> gDiagonalWideAllowed{true};

bool DiagonalWideAvailable()
{
#ifdef KELVORA_DIAGONAL_WIDE
    static const bool available = __builtin_cpu_supports("avx512f");
    return available && gDiagonalWideAllowed.load(std::memory_order_relaxed);
#else
    return false;
#endif
}

// A chunk of rows of a whole tile, group by group (the pointers as for one
// group, at the tile's first lane; largestInverse: one per group).
void DiagonalChunk(bool wide, double* state, double* stash, std::uint32_t* passed, const double* fy, const double* gy,
                   const double* inverse, const double* largestInverse, const double* fx, const double* gx,
                   const double* limit, int rows, int from)
{
#ifdef KELVORA_DIAGONAL_WIDE
    if (wide) {
        DiagonalChunkWide(state, stash, passed, fy, gy, inverse, largestInverse, fx, gx, limit, rows, from);
        return;
    }
#else
    (void)wide;
#endif
    for (int g = 0; g < kGroups; ++g) {
        const int at = g * kGroupLanes;
        DiagonalGroupRowsPlain(state + at, stash + at, passed, std::uint32_t(1) << g, fy + at, gy + at, inverse + at,
                               largestInverse[g], fx, gx, limit, rows, from);
    }
}

// The search's single-precision scores of a tile row, as ComputeDots makes
// them: d = sigma * r in single precision (1 where that is 0 or not finite),
// score = dot / d / m; hit = 1 where the score reaches the threshold. The
// row keeps covariances: the dot product adds ybar_a times the template's
// sum (its mean's rounding, which the transform form's dot products hold).
KELVORA_DIAGONAL_VECTORS
void DiagonalScores(float* __restrict score, unsigned char* __restrict hit, const double* __restrict dots,
                    const double* __restrict means, double templateSum, const double* __restrict spread, int count,
                    double sigma, float m, double threshold)
{
    for (int i = 0; i < count; ++i) {
        float d = static_cast<float>(sigma * spread[i]);
        d = (d != 0.0f && d <= FLT_MAX) ? d : 1.0f;
        const float value = static_cast<float>(dots[i] + means[i] * templateSum) / d / m;
        score[i] = value;
        hit[i] = static_cast<double>(value) >= threshold ? 1 : 0;
    }
}
// Rough costs in nanoseconds per scored position on one core of the x86-64
// with AVX-512 the benchmark ran on (bench_motifsearch, window 40): a row of
// the diagonal recurrence that is not a seed's, one that is (with the
// threshold bound and its share of scans), one term of a block's directly
// summed first row, and a seed of the transform form. Rounded so that a step
// near the crossing goes the transform way: no step may get slower than the
// transform alone. Measured: about 0.09 a row at any step, 0.105 a row at
// step 1 (threshold 0.95), 5.5 a transformed seed; so the crossing, near
// step 60, is put near step 37.
const double kCostStep = 0.12;
const double kCostSeedRow = 0.30;
const double kCostDirect = 0.03;
const double kCostTransform = 4.5;

} // namespace

void SlidingMotifSearch::SetWideVectors(bool allowed)
{
    gDiagonalWideAllowed.store(allowed, std::memory_order_relaxed);
}

SlidingMotifSearch::Method SlidingMotifSearch::ChooseMethod(int step) const
{
    if (step < 1 || m_M < 1 || !m_DiagonalFits)
        return Method::Transform;
    const int blockRows = DiagonalBlockRows();
    const int perBlock = std::max(1, blockRows / step);
    const double rows = double(perBlock - 1) * step + 1;
    const double diagonal = (rows * kCostStep + perBlock * kCostSeedRow + double(m_M) * kCostDirect) / perBlock;
    // The transform's blocks grow with the template: a little more per seed.
    const double transform = kCostTransform * (1.0 + 0.25 * std::log2(std::max(1.0, m_M / 40.0)));
    return diagonal < transform ? Method::Diagonal : Method::Transform;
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

void SlidingMotifSearch::ScanDiagonalBlock(const Diagonals& plan, int first, int step, int seeds, double threshold,
                                           DiagonalWork& work, Ranges* found) const
{
    const int h = m_H;
    const int m = m_M;
    const int w = m_W;
    const int firstPosition = FirstPosition();
    const int endPosition = EndPosition();
    const int scanEnd = m_N - m_W;
    const int last = first + (seeds - 1) * step;
    const int rows = last - first + 1;
    const int off = plan.offset;
    const double* x = m_Values.data();

    // Template means of every row, summed as ComputeDots sums them (for the
    // templates and their spreads), and the rows' terms of the recurrence,
    // taken about the first row's mean.
    work.mu.resize(std::size_t(rows));
    work.halfChange.resize(std::size_t(rows));
    work.deviations.resize(std::size_t(rows));
    double shift = 0.0;
    double previous = 0.0;
    for (int i = 0; i < rows; ++i) {
        const int start = first + i - h;
        double mu = 0.0;
        for (int k = 0; k < m; ++k)
            mu += x[start + k];
        mu /= m;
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
    // A position's single-precision score can only reach the threshold T
    // when its dot product is at least T * sigma * r * m less the rounding
    // of the four single-precision steps of the score (a relative 3e-7,
    // covered by 1e-6), that is when dot * (1 / r) >= T * sigma * m * (1 -
    // 1e-6), less the rounding of that product (covered by a further 1e-6).
    // The test reads the same dot products the scores are made of, so the
    // recurrence's own rounding needs no room. Where sigma * r may round to
    // a float near or below the smallest normal one (d's relative rounding
    // is then coarse) nothing is ruled out: seeds with sigma below 1e-8 are
    // never pruned, positions with r below 1e-20 have an infinite 1 / r.
    // Rows that are not a scanning seed's are not tested (a NaN limit).
    const bool prune = threshold > 0.0;
    const double relative = 1.0 - 2e-6;
    const double always = -std::numeric_limits<double>::infinity();
    work.limit.resize(std::size_t(seeds));
    work.sigma.resize(std::size_t(seeds));
    work.templateSum.resize(std::size_t(seeds));
    work.scans.assign(std::size_t(seeds), DiagonalWork::SeedScan());
    for (int k = 0; k < seeds; ++k) {
        const int i = k * step;
        const int start = first + i - h;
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
        work.scans[std::size_t(k)].p = firstPosition;
    }
    for (int k = 0; k < seeds; ++k) {
        found[k].clear();
        // One more for the seed's own span, which the caller adds.
        found[k].reserve(work.expected + 1);
    }
    const bool wide = DiagonalWideAvailable();
    const double* centred = plan.centred.get() + off;
    const double* fy = plan.halfChange.get() + off;
    const double* gy = plan.deviations.get() + off;
    const double* means = plan.means.get() + off;
    const double* inverse = plan.inverseSpread.get() + off;
    const double* scoreSpread = plan.scoreSpread.get() + off;
    const float mf = static_cast<float>(m);
    const float lowestScore = -std::numeric_limits<float>::infinity();
    const double never = std::numeric_limits<double>::quiet_NaN();
    double* state = DiagonalWork::Aligned(work.stateStore);
    double* stash = DiagonalWork::Aligned(work.stashStore);
    float* score = work.score.data();
    unsigned char* hit = work.hit.data();
    std::uint32_t* passed = work.passed.data();
    work.rowLimit.resize(std::max(work.rowLimit.size(), std::size_t(rows)));
    double* rowLimit = work.rowLimit.data();
    work.pattern.resize(std::size_t(m));
    for (int j = 0; j < m; ++j)
        work.pattern[std::size_t(j)] = x[first - h + j] - work.mu[0];

    const int lag = h - w + 1; // a = p + lag
    for (int lane0 = firstPosition - last; lane0 < endPosition - first; lane0 += kLanes) {
        DiagonalDirect(state, centred + first + lane0 + lag, work.pattern.data(), m, kLanes);
        // From dot products to covariances (see DiagonalScores).
        const double firstSum = work.templateSum[0];
        if (firstSum != 0.0)
            for (int l = 0; l < kLanes; ++l)
                state[l] -= means[first + lane0 + lag + l] * firstSum;
        // The largest |ybar_a| / r over the tile: a row's test on the
        // covariances allows for the largest its template's sum can add.
        const double meanRatio =
            DiagonalLargestRatio(means + first + lane0 + lag, inverse + first + lane0, last - first + kLanes);
        // Only the rows of seeds still scanning are tested. A seed's scan
        // moves on only after its own row of the tile, so the tile's
        // limits can be set before its first row.
        std::fill(rowLimit, rowLimit + rows, never);
        for (int k = 0; k < seeds; ++k) {
            const DiagonalWork::SeedScan& scan = work.scans[std::size_t(k)];
            if (scan.peak || scan.p < scanEnd) {
                const double limit = work.limit[std::size_t(k)];
                const double sum = std::abs(work.templateSum[std::size_t(k)]);
                rowLimit[k * step] = sum == 0.0 ? limit : limit - sum * meanRatio * (1.0 + 1e-6);
            }
        }
        // The largest 1 / r of each kChunkRows positions from the chunk's
        // first row's first lane on: a group reads three of these spans
        // (the last one shorter, ending with what the chunk reads). From
        // one chunk to the next they move on by one.
        static_assert(kGroupLanes == 2 * kChunkRows, "a group's positions span three chunk spans");
        double spans[2 * kGroups + 1];
        double largestInverse[kGroups];
        for (int r0 = 0; r0 < rows; r0 += kChunkRows) {
            const int chunk = std::min(kChunkRows, rows - r0);
            std::fill(passed, passed + chunk, 0);
            const int c0 = first + r0;
            const int a0 = c0 + lane0 + lag;
            const double* rowInverse = inverse + c0 + lane0;
            const int firstSpan = r0 == 0 ? 0 : 2 * kGroups - 1;
            if (r0 > 0)
                std::copy(spans + 1, spans + 2 * kGroups, spans);
            for (int j = firstSpan; j < 2 * kGroups; ++j)
                spans[j] = DiagonalLargestInverse(rowInverse + j * kChunkRows, kChunkRows);
            spans[2 * kGroups] = DiagonalLargestInverse(rowInverse + kLanes, chunk - 1);
            for (int g = 0; g < kGroups; ++g)
                largestInverse[g] = std::max(std::max(spans[2 * g], spans[2 * g + 1]), spans[2 * g + 2]);
            DiagonalChunk(wide, state, stash, passed, fy + a0, gy + a0, rowInverse, largestInverse,
                          work.halfChange.data() + r0, work.deviations.data() + r0, rowLimit + r0, chunk,
                          r0 == 0 ? 1 : 0);
            const int firstSeed = (r0 + step - 1) / step;
            for (int i = firstSeed * step, k = firstSeed; i < r0 + chunk; i += step, ++k) {
                const int r = i - r0;
                if (rowLimit[i] != rowLimit[i])
                    continue;
                const int c = first + i;
                DiagonalWork::SeedScan* scan = &work.scans[std::size_t(k)];
                const int pa = c + lane0;
                const int pb = pa + kLanes;
                if (passed[r] == 0 && !scan->peak) {
                    // Every position of this tile row is certainly below.
                    scan->p = std::max(scan->p, pb);
                    continue;
                }
                // Groups ruled out hold no hit, and no score that could
                // be a peak (those start at the threshold).
                for (int g = 0; g < kGroups; ++g) {
                    const int at = g * kGroupLanes;
                    if (passed[r] & (std::uint32_t(1) << g)) {
                        DiagonalScores(score + at, hit + at, stash + std::size_t(r) * kLanes + at,
                                       means + pa + lag + at, work.templateSum[std::size_t(k)], scoreSpread + pa + at,
                                       kGroupLanes, work.sigma[std::size_t(k)], mf, threshold);
                    } else {
                        std::fill(score + at, score + at + kGroupLanes, lowestScore);
                        std::fill(hit + at, hit + at + kGroupLanes, 0);
                    }
                }
                // The scan of Scan(), resumable at a tile's end.
                Ranges& out = found[k];
                for (;;) {
                    if (scan->peak) {
                        const int end = scan->from + h;
                        while (scan->q < end && scan->q < pb) {
                            const float value = score[scan->q - pa];
                            if (value >= scan->bestValue) {
                                scan->best = scan->q;
                                scan->bestValue = value;
                            }
                            ++scan->q;
                        }
                        if (scan->q < end)
                            break;
                        out.append(qMakePair(scan->best - h, scan->best + h));
                        scan->peak = false;
                        scan->p = scan->from + h + 1;
                    }
                    const int p = scan->p;
                    if (p >= scanEnd || p >= pb)
                        break;
                    if (c - h < p && p < c + h) {
                        scan->p = c + h;
                        continue;
                    }
                    // Positions below the threshold only move the scan on.
                    const void* next = std::memchr(hit + (p - pa), 1, std::size_t(pb - p));
                    if (!next) {
                        scan->p = pb;
                        break;
                    }
                    const int q = pa + int(static_cast<const unsigned char*>(next) - hit);
                    if (q >= scanEnd || (c - h < q && q < c + h)) {
                        scan->p = q;
                        continue;
                    }
                    scan->peak = true;
                    scan->from = scan->q = scan->best = q;
                    scan->bestValue = score[q - pa];
                }
            }
        }
    }
    work.expected = found[seeds - 1].size();
}

bool SlidingMotifSearch::Run(int step, double threshold, ProgressReporter* progress,
                             std::vector<MotifInstance*>& candidates, bool* cancelled, bool keepOnCancel)
{
    candidates.clear();
    if (cancelled)
        *cancelled = false;
    if (m_N < 1) {
        m_Error = QCoreApplication::translate("MotifWindow",
                                              "Invalid Data Set. Please load a valid data set into the application.");
        return false;
    }
    if (step < 1) {
        m_Error = QCoreApplication::translate("MotifWindow", "The overlap size must be at least 1.");
        return false;
    }
    const int h = m_H;
    const int total = m_N - h;
    const int allSeeds = SeedCount(step);
    const int firstSeed = std::min(std::max(0, m_FirstSeed), allSeeds);
    const int endSeed = m_SeedLimit < 0 ? allSeeds : std::min(allSeeds, firstSeed + m_SeedLimit);
    const int count = EndPosition() - FirstPosition();
    // Without a template or a scanned position no seed can find anything.
    const bool searchable = m_M >= 1 && count > 0 && m_N - m_W > m_W;
    Method method = m_Method == Method::Automatic ? ChooseMethod(step) : m_Method;
    if (!searchable || !m_DiagonalFits)
        method = Method::Transform;

    const int threads = std::max(1, FftEngine::MaxThreads());
    std::vector<Workspace> work;
    std::vector<DiagonalWork> diagonalWork;
    Diagonals plan;
    int perBlock = 1;
    try {
        if (searchable && method == Method::Transform) {
            work.resize(static_cast<std::size_t>(threads));
            for (Workspace& w : work)
                if (!SlidingMotifMakeWorkspace(m_M, count + m_M - 1, m_N, w.pattern, w.score, w.correlator,
                                               w.buffers)) {
                    m_Error = SlidingMotifMemoryText();
                    return false;
                }
        } else if (searchable) {
            plan.blockRows = DiagonalBlockRows();
            perBlock = std::max(1, plan.blockRows / step);
            plan.offset = plan.blockRows + kLanes + 2 * m_W + 16;
            const std::size_t padded = std::size_t(m_N) + 2 * std::size_t(plan.offset);
            const std::size_t body = std::size_t(plan.offset);
            const std::size_t tail = body + std::size_t(m_N);
            const std::size_t m = std::size_t(m_M);
            plan.centred.reset(new double[padded]);
            plan.halfChange.reset(new double[padded]);
            plan.means.reset(new double[padded]);
            plan.deviations.reset(new double[padded]);
            plan.scoreSpread.reset(new double[padded]);
            plan.inverseSpread.reset(new double[padded]);
            double* centred = plan.centred.get();
            std::fill(centred, centred + body, 0.0);
            std::copy(m_Centred.begin(), m_Centred.end(), centred + body);
            std::fill(centred + tail, centred + padded, 0.0);
            // fy, gy and ybar of every window start a (gy first holds the window
            // sums, turned into deviations in place).
            double* fy = plan.halfChange.get();
            double* gy = plan.deviations.get();
            double* means = plan.means.get();
            const std::size_t summed = padded - m + 1;
            RunningSums::WindowSums(centred, 0, 0, std::int64_t(summed), m_M, gy);
            double previousMean = gy[0] / m_M;
            means[0] = previousMean;
            fy[0] = gy[0] = 0.0;
            for (std::size_t a = 1; a < summed; ++a) {
                const double mean = gy[a] / m_M;
                means[a] = mean;
                const double entering = centred[a + m - 1];
                const double leaving = centred[a - 1];
                fy[a] = (entering - leaving) / 2.0;
                gy[a] = (entering - mean) + (leaving - previousMean);
                previousMean = mean;
            }
            std::fill(fy + summed, fy + padded, 0.0);
            std::fill(gy + summed, gy + padded, 0.0);
            std::fill(means + summed, means + padded, 0.0);
            double* scoreSpread = plan.scoreSpread.get();
            std::fill(scoreSpread, scoreSpread + body, 0.0);
            std::copy(m_Spread.begin(), m_Spread.end(), scoreSpread + body);
            std::fill(scoreSpread + tail, scoreSpread + padded, 0.0);
            double* inverse = plan.inverseSpread.get();
            const std::size_t tested = body + std::size_t(FirstPosition());
            const std::size_t testedEnd = body + std::size_t(EndPosition());
            const double always = std::numeric_limits<double>::infinity();
            std::fill(inverse, inverse + tested, 0.0);
            for (std::size_t i = tested; i < testedEnd; ++i) {
                const double r = scoreSpread[i];
                inverse[i] = r >= 1e-20 ? 1.0 / r : always;
            }
            std::fill(inverse + testedEnd, inverse + padded, 0.0);
            diagonalWork.resize(static_cast<std::size_t>(threads));
            for (DiagonalWork& w : diagonalWork) {
                w.stateStore.assign(kLanes + 64 / sizeof(double), 0.0);
                w.stashStore.assign(std::size_t(kChunkRows) * kLanes + 64 / sizeof(double), 0.0);
                w.score.assign(kLanes, 0.0f);
                w.hit.assign(kLanes, 0);
                w.rowLimit.assign(std::size_t(DiagonalBlockRows()), 0.0);
                w.passed.assign(kChunkRows, 0);
            }
        }
    } catch (const std::bad_alloc&) {
        m_Error = SlidingMotifMemoryText();
        return false;
    }

    const QString label = QCoreApplication::translate("MotifWindow", "Processing %1 of %2");
    if (progress)
        progress->Start(label.arg(h).arg(total), total);
    // Seeds go in chunks: progress and cancel between chunks, the seeds (or
    // blocks of seeds) of a chunk side by side. A diagonal block always
    // starts at firstSeed + j * perBlock, whatever the chunk or thread count.
    const int chunk = method == Method::Diagonal ? perBlock * threads : threads * 4;
    // Worker threads only fill plain range lists; the motifs (QObjects) are
    // made here, on the caller's thread.
    std::vector<Ranges> found(static_cast<std::size_t>(chunk));
    for (int first = firstSeed; first < endSeed; first += chunk) {
        const int last = std::min(endSeed, first + chunk);
        if (searchable && method == Method::Transform) {
#pragma omp parallel for schedule(dynamic, 1) num_threads(threads)
            for (int k = first; k < last; ++k) {
                Workspace& mine = work[static_cast<std::size_t>(omp_get_thread_num())];
                const int centre = h + k * step;
                ComputeDots(centre, mine, nullptr);
                Ranges& ranges = found[static_cast<std::size_t>(k - first)];
                Scan(centre, threshold, mine.score.data(), ranges);
                if (!ranges.isEmpty())
                    ranges.append(qMakePair(centre - h, centre - h + 2 * h));
            }
        } else if (searchable) {
            const int blocks = (last - first + perBlock - 1) / perBlock;
#pragma omp parallel for schedule(dynamic, 1) num_threads(threads)
            for (int b = 0; b < blocks; ++b) {
                DiagonalWork& mine = diagonalWork[static_cast<std::size_t>(omp_get_thread_num())];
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
        for (int k = first; k < last; ++k) {
            Ranges& ranges = found[static_cast<std::size_t>(k - first)];
            if (searchable && !ranges.isEmpty()) {
                // The occurrences, then the seed's own span (added above).
                auto* motif = new MotifInstance();
                motif->SetInstances(ranges);
                motif->SetLength(m_W);
                candidates.push_back(motif);
            }
            ranges = Ranges();
        }
        if (progress) {
            const int centre = h + (last - 1) * step;
            progress->Start(label.arg(centre).arg(total), total);
            progress->Update(centre);
            if (progress->Cancelled()) {
                if (!keepOnCancel) {
                    for (MotifInstance* motif : candidates)
                        delete motif;
                    candidates.clear();
                }
                if (cancelled)
                    *cancelled = true;
                progress->Finish();
                return false;
            }
        }
    }
    if (progress)
        progress->Finish();
    return true;
}
