#include "slidingmotifsearch.h"

#include "Common/progressreporter.h"
#include "DataHandler/dataset.h"
#include "DataMiningTools/TemplateMatcher/datatransformer.h"
#include "DataMiningTools/TemplateMatcher/fftcorrelator.h"
#include "DataMiningTools/TemplateMatcher/fftengine.h"
#include "Motifs/Utilities/MotifScene/motifinstance.h"

#include <QCoreApplication>
#include <algorithm>
#include <cmath>
#include <cstring>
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

QString SlidingMotifMemoryText()
{
    return QCoreApplication::translate("MotifWindow", "Memory limits exceeded");
}

} // namespace

bool SlidingMotifSearch::Prepare(DataSet* data, int window)
{
    m_N = m_W = m_H = m_M = 0;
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
            found.emplace_back(best - h, best + h);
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
    for (const auto& range : found)
        motif->AddInstance(range.first, range.second);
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
    const int seeds = SeedCount(step);
    const int count = EndPosition() - FirstPosition();
    // Without a template or a scanned position no seed can find anything.
    const bool searchable = m_M >= 1 && count > 0 && m_N - m_W > m_W;

    const int threads = std::max(1, FftEngine::MaxThreads());
    std::vector<Workspace> work(static_cast<std::size_t>(threads));
    if (searchable) {
        try {
            for (Workspace& w : work)
                if (!SlidingMotifMakeWorkspace(m_M, count + m_M - 1, m_N, w.pattern, w.score, w.correlator,
                                               w.buffers)) {
                    m_Error = SlidingMotifMemoryText();
                    return false;
                }
        } catch (const std::bad_alloc&) {
            m_Error = SlidingMotifMemoryText();
            return false;
        }
    }

    const QString label = QCoreApplication::translate("MotifWindow", "Processing %1 of %2");
    if (progress)
        progress->Start(label.arg(h).arg(total), total);
    // Seeds go in chunks: progress and cancel between chunks, the seeds of a
    // chunk side by side.
    const int chunk = threads * 4;
    // Worker threads only fill plain range lists; the motifs (QObjects) are
    // made here, on the caller's thread.
    std::vector<Ranges> found(static_cast<std::size_t>(chunk));
    for (int first = 0; first < seeds; first += chunk) {
        const int last = std::min(seeds, first + chunk);
        if (searchable) {
#pragma omp parallel for schedule(dynamic, 1) num_threads(threads)
            for (int k = first; k < last; ++k) {
                Workspace& mine = work[static_cast<std::size_t>(omp_get_thread_num())];
                const int centre = h + k * step;
                ComputeDots(centre, mine, nullptr);
                Scan(centre, threshold, mine.score.data(), found[static_cast<std::size_t>(k - first)]);
            }
        }
        for (int k = first; k < last; ++k) {
            Ranges& ranges = found[static_cast<std::size_t>(k - first)];
            if (searchable && !ranges.empty()) {
                const int centre = h + k * step;
                auto* motif = new MotifInstance();
                for (const auto& range : ranges)
                    motif->AddInstance(range.first, range.second);
                motif->AddInstance(centre - h, centre - h + 2 * h);
                motif->SetLength(m_W);
                candidates.push_back(motif);
            }
            ranges.clear();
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
