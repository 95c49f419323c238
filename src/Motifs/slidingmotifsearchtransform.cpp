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

bool SlidingMotifSearch::ComputeDots(int centre, Workspace& work, std::vector<double>* dots) const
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
        const float none = std::numeric_limits<float>::quiet_NaN();
        std::fill(work.score.begin() + first, work.score.begin() + end, none);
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
    for (int b = 0; b < count; b += step) {
        const int length = std::min(blockLength, inputLength - b);
        std::memcpy(work.buffers->Input(), x + offset + b, sizeof(double) * std::size_t(length));
        work.correlator->CorrelateBlock(*work.buffers, length);
        const double* out = work.buffers->Output();
        const int results = std::min(length - m + 1, count - b);
        for (int i = 0; i < results; ++i) {
            const int p = first + b + i;
            const double numerator = out[i] - m_Means[p] * sum;
            if (dots)
                (*dots)[p] = numerator;
            float d = static_cast<float>(sigma * m_Spread[p]);
            if (d == 0.0f || !std::isfinite(d))
                d = 1.0f;
            // A correlation: its rounding does not take it past 1 or -1.
            score[p] = std::min(std::max(static_cast<float>(numerator) / d / mf, -1.0f), 1.0f);
        }
    }
    if (noValue) {
        for (int p = first; p < end; ++p) {
            if (noValue[p]) {
                score[p] = std::numeric_limits<float>::quiet_NaN();
                if (dots)
                    (*dots)[p] = std::numeric_limits<double>::quiet_NaN();
            }
        }
    }
    return true;
}

void SlidingMotifSearch::Scan(int centre, double threshold, const float* score, Ranges& found) const
{
    found.clear();
    const int h = m_H;
    const int lag = h - m_W + 1; // position p scores the rows from p + lag on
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
            // The rows the peak was scored on, and the one after them.
            found.append(qMakePair(best + lag, best + lag + 2 * h));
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
    Ranges found;
    if (ComputeDots(centre, work, nullptr))
        Scan(centre, threshold, work.score.data(), found);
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

bool SlidingMotifSearch::PrepareTransform(int threads, std::vector<Workspace>& work) const
{
    const int count = EndPosition() - FirstPosition();
    work.resize(static_cast<std::size_t>(threads));
    for (Workspace& w : work)
        if (!SlidingMotifMakeWorkspace(m_M, count + m_M - 1, m_N, w.pattern, w.score, w.correlator, w.buffers))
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
        if (ComputeDots(centre, mine, nullptr))
            Scan(centre, threshold, mine.score.data(), ranges);
        if (!ranges.isEmpty())
            ranges.append(qMakePair(centre - h, centre - h + 2 * h));
    }
}
