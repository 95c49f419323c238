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
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>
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
//     D(c, p) = sum over j < m of x_c[a + j] * (x[c - h + j] - mu_c),
// a = p + h - w + 1, shares all but two products with D(c - 1, p - 1):
//     D(c, p) = D(c - 1, p - 1) - x_c[a - 1] * u + x_c[a - 1 + m] * v - g * S[a]
// with u = x[c - 1 - h] - mu_(c-1), v = x[c - 1 - h + m] - mu_(c-1),
// g = mu_c - mu_(c-1) and S[a] the sum of x_c[a .. a + m - 1]. So a row of
// seeds follows from the row above it, lane by lane along the diagonals
// p - c = constant, in vector registers.
struct SlidingMotifSearch::Diagonals
{
    // Padded copies: index offset + i holds row i; zeros (or, for the test
    // spread, +inf: no position there can pass) around the rows, so that a
    // tile reads whole lanes without bounds checks. Each is written once (no
    // zero fill first: on a long series the fresh pages cost as much as the
    // writing).
    int offset = 0;
    int blockRows = 0;
    std::size_t length = 0;
    std::unique_ptr<double[]> centred;
    std::unique_ptr<double[]> sums;
    std::unique_ptr<double[]> scoreSpread;
    std::unique_ptr<double[]> testSpread;
    // The largest |x_c| per run of kMaxRun padded positions.
    std::vector<double> runMax;

    double LargestCentred(int from, int to) const
    {
        double largest = 0.0;
        for (int k = std::max(0, from) / kMaxRun; k <= std::min(to, int(length) - 1) / kMaxRun; ++k)
            largest = std::max(largest, runMax[std::size_t(k)]);
        return largest;
    }
    static const int kMaxRun = 256;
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
    // A tile row of dot products, from the first 64-byte boundary of the
    // store on (the vector loops read and write it whole).
    std::vector<double> dotsStore;
    double* Dots()
    {
        const auto address = reinterpret_cast<std::uintptr_t>(dotsStore.data());
        return dotsStore.data() + (64 - address % 64) % 64 / sizeof(double);
    }
    std::vector<float> score;
    std::vector<unsigned char> hit;
    std::vector<double> mu;
    std::vector<double> limit;
    std::vector<double> sigma;
    std::vector<double> pattern;
    std::vector<SeedScan> scans;
    // Space reserved per seed: as many occurrences as the last seed this
    // thread scanned had (neighbouring seeds are alike).
    int expected = 0;
};

namespace {

// Neighbouring diagonals computed side by side: a tile's row of dot products
// stays in the first-level cache while the tile's rows go by.
const int kLanes = 512;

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

// One row down every diagonal of a tile.
KELVORA_DIAGONAL_VECTORS
void DiagonalStep(double* __restrict dots, const double* __restrict leaving, const double* __restrict entering,
                  const double* __restrict sums, int count, double u, double v, double g)
{
    for (int i = 0; i < count; ++i)
        dots[i] = ((dots[i] - leaving[i] * u) + entering[i] * v) - sums[i] * g;
}

// Eight lanes as one value, so that the threshold test below is a running
// maximum per lane (one instruction) rather than a compare, a select and an
// or per lane. Loads go through memcpy: the rows slide by one element, so
// only the tile row itself is aligned. No function takes or returns one (the
// plain x86-64 build passes them differently).
typedef double DiagonalLanes __attribute__((vector_size(64)));
const int kLaneWidth = 8;

// Whether the largest of the lanes' gaps is at least -2 * margin. A lane
// passes when dots - spread * limit >= -margin; the subtraction keeps the
// sign of the exact difference, and its rounding (at most half an ulp of
// spread * limit) lies far inside the second margin, so no lane that passes
// the plain test dots >= spread * limit - margin is missed. A NaN lane (an
// infinite spread times a zero limit) never passes.
bool DiagonalAnyReaches(const double* gaps, double margin)
{
    double largest = gaps[0];
    for (int k = 1; k < kLaneWidth; ++k)
        largest = largest < gaps[k] ? gaps[k] : largest;
    return largest >= -2.0 * margin;
}

// The same step, telling whether a lane may reach the threshold (see
// DiagonalAnyReaches and ScanDiagonalBlock for the bound). `dots` is aligned
// to 64 bytes, `count` a multiple of kLaneWidth.
KELVORA_DIAGONAL_VECTORS
bool DiagonalStepTest(double* __restrict dots, const double* __restrict leaving, const double* __restrict entering,
                      const double* __restrict sums, const double* __restrict spread, int count, double u, double v,
                      double g, double limit, double margin)
{
    const double lowest = -std::numeric_limits<double>::infinity();
    DiagonalLanes top = {lowest, lowest, lowest, lowest, lowest, lowest, lowest, lowest};
    auto* lanes = static_cast<DiagonalLanes*>(__builtin_assume_aligned(dots, 64));
    for (int i = 0; i < count / kLaneWidth; ++i) {
        const int at = i * kLaneWidth;
        DiagonalLanes out, in, sum, r;
        std::memcpy(&out, leaving + at, sizeof out);
        std::memcpy(&in, entering + at, sizeof in);
        std::memcpy(&sum, sums + at, sizeof sum);
        std::memcpy(&r, spread + at, sizeof r);
        const DiagonalLanes d = ((lanes[i] - out * u) + in * v) - sum * g;
        lanes[i] = d;
        const DiagonalLanes gap = d - r * limit;
        top = top < gap ? gap : top;
    }
    double gaps[kLaneWidth];
    std::memcpy(gaps, &top, sizeof gaps);
    return DiagonalAnyReaches(gaps, margin);
}

KELVORA_DIAGONAL_VECTORS
bool DiagonalTest(const double* __restrict dots, const double* __restrict spread, int count, double limit,
                  double margin)
{
    const double lowest = -std::numeric_limits<double>::infinity();
    DiagonalLanes top = {lowest, lowest, lowest, lowest, lowest, lowest, lowest, lowest};
    for (int at = 0; at < count; at += kLaneWidth) {
        DiagonalLanes d, r;
        std::memcpy(&d, dots + at, sizeof d);
        std::memcpy(&r, spread + at, sizeof r);
        const DiagonalLanes gap = d - r * limit;
        top = top < gap ? gap : top;
    }
    double gaps[kLaneWidth];
    std::memcpy(gaps, &top, sizeof gaps);
    return DiagonalAnyReaches(gaps, margin);
}

// The search's single-precision scores of a tile row, as ComputeDots makes
// them: d = sigma * r in single precision (1 where that is 0 or not finite),
// score = dot / d / m; hit = 1 where the score reaches the threshold.
KELVORA_DIAGONAL_VECTORS
void DiagonalScores(float* __restrict score, unsigned char* __restrict hit, const double* __restrict dots,
                    const double* __restrict spread, int count, double sigma, float m, double threshold)
{
    for (int i = 0; i < count; ++i) {
        float d = static_cast<float>(sigma * spread[i]);
        d = (d != 0.0f && d <= FLT_MAX) ? d : 1.0f;
        const float value = static_cast<float>(dots[i]) / d / m;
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
// transform alone.
const double kCostStep = 0.25;
const double kCostSeedRow = 0.30;
const double kCostDirect = 0.03;
const double kCostTransform = 4.5;

} // namespace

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

    // Template means of every row, summed as ComputeDots sums them; the
    // seeds' spreads and threshold bounds.
    work.mu.resize(std::size_t(rows));
    double largestTerm = 0.0;
    double largestShift = 0.0;
    for (int i = 0; i < rows; ++i) {
        const int start = first + i - h;
        double mu = 0.0;
        for (int k = 0; k < m; ++k)
            mu += x[start + k];
        mu /= m;
        work.mu[std::size_t(i)] = mu;
        for (int k = 0; k <= m; ++k)
            largestTerm = std::max(largestTerm, std::abs(x[start + k] - mu));
        if (i > 0)
            largestShift = std::max(largestShift, std::abs(mu - work.mu[std::size_t(i - 1)]));
    }
    // A position can only reach the threshold T when its dot product is at
    // least T * sigma * r * m, less the rounding of the four single-precision
    // steps of the score (a relative 3e-7, covered by 1e-6) and less the
    // rounding the recurrence may have gathered since the block's first row.
    const bool prune = threshold > 0.0;
    const double relative = 1.0 - 1e-6;
    work.limit.resize(std::size_t(seeds));
    work.sigma.resize(std::size_t(seeds));
    work.scans.assign(std::size_t(seeds), DiagonalWork::SeedScan());
    for (int k = 0; k < seeds; ++k) {
        const int i = k * step;
        const int start = first + i - h;
        const double mu = work.mu[std::size_t(i)];
        double squares = 0.0;
        for (int j = 0; j < m; ++j) {
            const double t = x[start + j] - mu;
            squares += t * t;
        }
        const double sigma = std::sqrt(squares / m);
        work.sigma[std::size_t(k)] = sigma;
        work.limit[std::size_t(k)] = threshold * relative * sigma * m;
        work.scans[std::size_t(k)].p = firstPosition;
    }
    for (int k = 0; k < seeds; ++k) {
        found[k].clear();
        // One more for the seed's own span, which the caller adds.
        found[k].reserve(work.expected + 1);
    }
    const double* centred = plan.centred.get() + off;
    const double* sums = plan.sums.get() + off;
    const double* testSpread = plan.testSpread.get() + off;
    const double* scoreSpread = plan.scoreSpread.get() + off;
    const float mf = static_cast<float>(m);
    double* dots = work.Dots();
    float* score = work.score.data();
    unsigned char* hit = work.hit.data();
    work.pattern.resize(std::size_t(m));
    for (int j = 0; j < m; ++j)
        work.pattern[std::size_t(j)] = x[first - h + j] - work.mu[0];

    const int lag = h - w + 1; // a = p + lag
    for (int lane0 = firstPosition - last; lane0 < endPosition - first; lane0 += kLanes) {
        // Each rounding of a step is at most eps times the largest partial
        // sum: |D| <= m * |x_c| * |t|, plus the three terms. The S[a] (at most
        // m additions each) add g * m * eps * m * |x_c| per step.
        const double largestCentred =
            plan.LargestCentred(off + first + lane0 + lag - 1, off + last + lane0 + kLanes + lag + m);
        const double margin = 4.0 * DBL_EPSILON * double(rows + m + 4) * largestCentred
                              * (5.0 * (m + 2) * largestTerm + (double(m) * m + 5.0 * m) * largestShift);
        DiagonalDirect(dots, centred + first + lane0 + lag, work.pattern.data(), m, kLanes);
        for (int i = 0; i < rows; ++i) {
            const int c = first + i;
            const int a = c + lane0 + lag;
            const bool seedRow = i % step == 0;
            DiagonalWork::SeedScan* scan = seedRow ? &work.scans[std::size_t(i / step)] : nullptr;
            const bool scanning = scan && (scan->peak || scan->p < scanEnd);
            if (i == 0) {
                if (!scanning)
                    continue;
            } else {
                const double previous = work.mu[std::size_t(i - 1)];
                const double u = x[c - 1 - h] - previous;
                const double v = x[c - 1 - h + m] - previous;
                const double g = work.mu[std::size_t(i)] - previous;
                if (!scanning || !prune) {
                    DiagonalStep(dots, centred + a - 1, centred + a - 1 + m, sums + a, kLanes, u, v, g);
                    if (!scanning)
                        continue;
                }
            }
            const int k = i / step;
            const int pa = c + lane0;
            const int pb = pa + kLanes;
            bool maybe = true;
            if (prune) {
                const double limit = work.limit[std::size_t(k)];
                maybe = i == 0 ? DiagonalTest(dots, testSpread + pa, kLanes, limit, margin)
                               : DiagonalStepTest(dots, centred + a - 1, centred + a - 1 + m, sums + a, testSpread + pa,
                                                  kLanes, x[c - 1 - h] - work.mu[std::size_t(i - 1)],
                                                  x[c - 1 - h + m] - work.mu[std::size_t(i - 1)],
                                                  work.mu[std::size_t(i)] - work.mu[std::size_t(i - 1)], limit, margin);
            }
            if (!maybe && !scan->peak) {
                // Every position of this tile row is certainly below.
                scan->p = std::max(scan->p, pb);
                continue;
            }
            DiagonalScores(score, hit, dots, scoreSpread + pa, kLanes, work.sigma[std::size_t(k)], mf, threshold);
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
            plan.length = padded;
            plan.centred.reset(new double[padded]);
            plan.sums.reset(new double[padded]);
            plan.scoreSpread.reset(new double[padded]);
            plan.testSpread.reset(new double[padded]);
            double* centred = plan.centred.get();
            std::fill(centred, centred + body, 0.0);
            std::copy(m_Centred.begin(), m_Centred.end(), centred + body);
            std::fill(centred + tail, centred + padded, 0.0);
            const std::size_t summed = padded - std::size_t(m_M) + 1;
            RunningSums::WindowSums(centred, 0, 0, std::int64_t(summed), m_M, plan.sums.get());
            std::fill(plan.sums.get() + summed, plan.sums.get() + padded, 0.0);
            double* scoreSpread = plan.scoreSpread.get();
            std::fill(scoreSpread, scoreSpread + body, 0.0);
            std::copy(m_Spread.begin(), m_Spread.end(), scoreSpread + body);
            std::fill(scoreSpread + tail, scoreSpread + padded, 0.0);
            const double never = std::numeric_limits<double>::infinity();
            double* testSpread = plan.testSpread.get();
            const std::size_t tested = body + std::size_t(FirstPosition());
            const std::size_t testedEnd = body + std::size_t(EndPosition());
            std::fill(testSpread, testSpread + tested, never);
            std::copy(m_Spread.begin() + FirstPosition(), m_Spread.begin() + EndPosition(), testSpread + tested);
            std::fill(testSpread + testedEnd, testSpread + padded, never);
            plan.runMax.assign((padded + Diagonals::kMaxRun - 1) / Diagonals::kMaxRun, 0.0);
            for (std::size_t i = 0; i < padded; ++i) {
                double& largest = plan.runMax[i / Diagonals::kMaxRun];
                largest = std::max(largest, std::abs(centred[i]));
            }
            diagonalWork.resize(static_cast<std::size_t>(threads));
            for (DiagonalWork& w : diagonalWork) {
                w.dotsStore.assign(kLanes + 64 / sizeof(double), 0.0);
                w.score.assign(kLanes, 0.0f);
                w.hit.assign(kLanes, 0);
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
