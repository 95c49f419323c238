// The transform form of SlidingMotifSearch: per seed, the dot products of
// the whole series from FftCorrelator's overlap-save blocks, then the scan
// of its scores; seeds side by side on their own buffers.
#include "Motifs/slidingmotifsearchwork.h"

#include "Motifs/motifinstance.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <new>
#include <omp.h>

bool SlidingMotifSearch::ComputeDots(int centre, Workspace& work, std::vector<double>* dots,
                                     SlidingMotifRingScan* scan) const
{
    const int h = m_H;
    const int m = m_M;
    const int first = FirstPosition();
    const int end = EndPosition();
    const int count = end - first;
    if (m < 1 || count <= 0 || m_N - m_W <= first)
        return false;
    const unsigned char* noValue = m_NoValue.empty() ? nullptr : m_NoValue.data();
    if (SeedLeftOut(centre)) {
        // A seed over a missing sample has no template.
        if (!scan) {
            const float none = std::numeric_limits<float>::quiet_NaN();
            std::fill(work.score.begin() + first, work.score.begin() + end, none);
        }
        if (dots)
            std::fill(dots->begin() + first, dots->begin() + end, std::numeric_limits<double>::quiet_NaN());
        return false;
    }

    const double* x = m_Series.data();
    const double mu = SlidingMotifTemplateMean(x + centre - h, m);
    double squares = 0.0;
    double sum = 0.0;
    for (int k = 0; k < m; ++k) {
        const double t = x[centre - h + k] - mu;
        work.pattern[k] = t;
        squares += t * t;
        sum += t;
    }
    const double sigma = std::sqrt(squares / m);
    work.correlator->SetTemplate(work.pattern.data());

    // Position p correlates the m rows from p + h - w + 1 on. Centring the
    // window on its mean takes ybar times the template's sum (nothing but
    // the rounding of mu) from the dot product.
    const int offset = first + h - m_W + 1;
    const int inputLength = count + m - 1;
    const int blockLength = work.correlator->GetBlockLength();
    const int step = work.correlator->GetStep();
    const float mf = static_cast<float>(m);
    float* score = work.score.data();
    // Scanned as they come, the scores go round a ring (scan->mask); else
    // each position has its place.
    const int mask = scan ? scan->mask : -1;
    for (int b = 0; b < count; b += step) {
        // A stopped run drops the seed: its scores are never scanned.
        if (Stopping())
            return false;
        const int length = std::min(blockLength, inputLength - b);
        std::memcpy(work.buffers->Input(), x + offset + b, sizeof(double) * std::size_t(length));
        work.correlator->CorrelateBlock(*work.buffers, length);
        const double* out = work.buffers->Output();
        const int results = std::min(length - m + 1, count - b);
        for (int i = 0; i < results; ++i) {
            const int p = first + b + i;
            const double numerator = out[i] - m_Means[p] * sum;
            float d = static_cast<float>(sigma * m_Spread[p]);
            if (d == 0.0f || !std::isfinite(d))
                d = 1.0f;
            // A correlation: its rounding does not take it past 1 or -1.
            float value = std::min(std::max(static_cast<float>(numerator) / d / mf, -1.0f), 1.0f);
            if (noValue && noValue[p])
                value = std::numeric_limits<float>::quiet_NaN();
            score[p & mask] = value;
            if (dots)
                (*dots)[p] = noValue && noValue[p] ? std::numeric_limits<double>::quiet_NaN() : numerator;
        }
        if (scan)
            scan->Advance(first + b + results, score);
    }
    return true;
}

void SlidingMotifRingScan::Advance(int available, const float* ring)
{
    // The scan of the transform form (positions w .. n - w - 1, the seed's
    // own span skipped, a peak search over the next h positions from a
    // position at or above the threshold), taken as far as the scores
    // reach.
    while (p < scanEnd) {
        if (centre - h < p && p < centre + h) {
            ++p;
            continue;
        }
        if (p >= available)
            return;
        const float value = ring[p & mask];
        if (!(static_cast<double>(value) >= threshold)) {
            ++p;
            continue;
        }
        if (p + h > available)
            return; // the peak search reads scores still to come
        int best = p;
        float bestValue = value;
        for (int q = p; q < p + h; ++q) {
            if (ring[q & mask] >= bestValue) {
                best = q;
                bestValue = ring[q & mask];
            }
        }
        // The rows the peak was scored on, and the one after them.
        found->append(qMakePair(best + lag, best + lag + 2 * h));
        p += h + 1;
    }
}

namespace {

// The ring a seed's scores go round while they are scanned: the scan lags
// behind the newest score by at most h positions (a peak search waiting for
// its scores), and a block adds `step` more, so h + step + 1 places never
// overwrite a score still to be read; a power of two, for the mask.
int SlidingMotifRingSize(int step, int half)
{
    int size = 1;
    while (size < step + half + 1)
        size *= 2;
    return size;
}

// A workspace whose scores have a place per row (rows > 0), or, for a scan
// as they come (rows 0), a ring of SlidingMotifRingSize.
bool SlidingMotifMakeWorkspace(int templateLength, int seriesLength, int rows, int half, std::vector<double>& pattern,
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
    const std::size_t size = rows > 0 ? std::size_t(rows) : std::size_t(SlidingMotifRingSize(correlator->GetStep(), half));
    score.assign(size, 0.0f);
    return true;
}

} // namespace

void SlidingMotifSearch::ScanSeed(int centre, double threshold, Workspace& work, Ranges& found) const
{
    found.clear();
    SlidingMotifRingScan scan;
    scan.centre = centre;
    scan.h = m_H;
    scan.lag = m_H - m_W + 1; // position p scores the rows from p + lag on
    scan.p = m_W;
    scan.scanEnd = m_N - m_W;
    scan.threshold = threshold;
    scan.mask = int(work.score.size()) - 1;
    scan.found = &found;
    if (!ComputeDots(centre, work, nullptr, &scan))
        found.clear();
}

MotifInstance* SlidingMotifSearch::FindOccurrences(int centre, double threshold) const
{
    const int count = EndPosition() - FirstPosition();
    if (m_M < 1 || count <= 0 || m_N - m_W <= m_W)
        return new MotifInstance();
    Workspace work;
    try {
        if (!SlidingMotifMakeWorkspace(m_M, count + m_M - 1, 0, m_H, work.pattern, work.score, work.correlator,
                                       work.buffers))
            return new MotifInstance();
    } catch (const std::bad_alloc&) {
        return new MotifInstance();
    }
    Ranges found;
    ScanSeed(centre, threshold, work, found);
    auto* motif = new MotifInstance();
    motif->SetInstances(found);
    return motif;
}

std::vector<float> SlidingMotifSearch::Scores(int centre, Method method) const
{
    std::vector<float> scores(static_cast<std::size_t>(m_N), 0.0f);
    const int count = EndPosition() - FirstPosition();
    if (m_M < 1 || count <= 0 || m_N - m_W <= m_W)
        return scores;
    if (method == Method::Diagonal && m_DiagonalFits) {
        try {
            return DiagonalSeedScores(centre);
        } catch (const std::bad_alloc&) {
            return scores;
        }
    }
    Workspace work;
    if (!SlidingMotifMakeWorkspace(m_M, count + m_M - 1, m_N, m_H, work.pattern, work.score, work.correlator,
                                   work.buffers))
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
    if (!SlidingMotifMakeWorkspace(m_M, count + m_M - 1, m_N, m_H, work.pattern, work.score, work.correlator,
                                   work.buffers))
        return dots;
    ComputeDots(centre, work, &dots);
    return dots;
}

bool SlidingMotifSearch::PrepareTransform(int threads, std::vector<Workspace>& work) const
{
    const int count = EndPosition() - FirstPosition();
    work.resize(static_cast<std::size_t>(threads));
    // The scores go round a ring per thread, not a float per row. Each
    // correlator plans its transforms, which takes a while: a stopped run
    // (false) plans no more.
    for (Workspace& w : work)
        if (Stopping()
            || !SlidingMotifMakeWorkspace(m_M, count + m_M - 1, 0, m_H, w.pattern, w.score, w.correlator, w.buffers))
            return false;
    return true;
}

void SlidingMotifSearch::RunTransformSeeds(int first, int last, int step, double threshold,
                                           std::vector<Workspace>& work, std::vector<Ranges>& found) const
{
    const int h = m_H;
    const int threads = int(work.size());
#pragma omp parallel for schedule(dynamic, 1) num_threads(threads)
    for (int k = first; k < last; ++k) {
        Workspace& mine = work[static_cast<std::size_t>(omp_get_thread_num())];
        const int centre = h + k * step;
        Ranges& ranges = found[static_cast<std::size_t>(k - first)];
        ranges.clear();
        ScanSeed(centre, threshold, mine, ranges);
        if (!ranges.isEmpty())
            ranges.append(qMakePair(centre - h, centre - h + 2 * h));
    }
}
