#include "slidingmotifsearch.h"

#include "Common/backgroundwork.h"
#include "Common/progressreporter.h"
#include "DataHandler/dataset.h"
#include "DataMiningTools/TemplateMatcher/fftengine.h"
#include "Motifs/centredseries.h"
#include "Motifs/motifinstance.h"
#include "Motifs/slidingmotifsearchwork.h"

#include <QCoreApplication>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <limits>
#include <memory>
#include <new>
#include <thread>

namespace {

// The values the diagonal form's rounding bound holds for; larger ones go
// the transform way (missing samples are filled in by then).
const double kDiagonalLargest = 1e15;

QString SlidingMotifMemoryText()
{
    return QCoreApplication::translate("MotifWindow", "Memory limits exceeded");
}

} // namespace

bool SlidingMotifSearch::Prepare(DataSet* data, int window, const ProgressReporter* progress)
{
    Clear();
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
    // Every pass goes a stretch of rows at a time and asks the reporter
    // between two stretches: a cancel stops the preparation within a few
    // milliseconds, leaving the search without a series (Clear).
    const auto stopped = [this]() {
        Clear();
        m_Error = QString();
        return false;
    };
    const auto cancelled = [progress]() { return progress && progress->Cancelled(); };
    // Position p scores the m rows from p - (w - 1) / 2 on (p + h - w + 1).
    CentredSeries series;
    if (!series.Compute(column, n, progress)
        || !series.WindowStatistics(2 * (window / 2), (window - 1) / 2, m_Means, m_Spread, progress)) {
        if (cancelled())
            return stopped();
        Clear();
        m_Error = SlidingMotifMemoryText();
        return false;
    }
    m_Series = std::move(series.values);
    m_Missing = std::move(series.missing);
    const int h = window / 2;
    const int m = 2 * h;
    const int lag = h - window + 1; // position p scores the m rows from p + lag on
    // Positions whose scored rows lie in the data and have no spread but
    // their rounding (a sensor reading one value) have no score.
    bool flat = false;
    const std::int64_t scoredEnd = std::min<std::int64_t>(n, std::int64_t(n) - lag - m + 1);
    if (!CentredSeries::InStretches(std::max(0, -lag), scoredEnd, progress, [&](std::int64_t from, std::int64_t to) {
            for (std::int64_t p = from; p < to && !flat; ++p)
                flat = !std::isnan(m_Spread[std::size_t(p)])
                       && series.WithoutSpread(m_Means[std::size_t(p)], m_Spread[std::size_t(p)]);
        }))
        return stopped();
    if (m_Missing.Any() || flat) {
        // Position p's window is the occurrence it would give, rows a .. a +
        // m (a = p + lag): the rows its score correlates and the one more
        // row that the occurrence (a, a + m) names. Its statistics have no
        // value (NaN) where the rows it scores hold one; the kernels take 0
        // there. It has no score there, nor where its rows have no spread.
        try {
            m_NoValue.resize(static_cast<std::size_t>(n));
        } catch (const std::bad_alloc&) {
            Clear();
            m_Error = SlidingMotifMemoryText();
            return false;
        }
        const bool marked = CentredSeries::InStretches(0, n, progress, [&](std::int64_t from, std::int64_t to) {
            if (m_Missing.Any())
                m_Missing.WindowMask(from + lag, to + lag, m + 1, m_NoValue.data() + from);
            for (std::int64_t p = from; p < to; ++p) {
                double& mean = m_Means[std::size_t(p)];
                double& spread = m_Spread[std::size_t(p)];
                if (std::isnan(spread)) {
                    mean = spread = 0.0;
                } else if (p + lag >= 0 && p + lag + m <= n && series.WithoutSpread(mean, spread)) {
                    m_NoValue[std::size_t(p)] = 1;
                    spread = 0.0;
                }
            }
        });
        if (!marked)
            return stopped();
    }
    bool fits = true;
    if (!CentredSeries::InStretches(0, n, progress, [&](std::int64_t from, std::int64_t to) {
            for (std::int64_t i = from; i < to && fits; ++i)
                fits = std::abs(m_Series[std::size_t(i)]) <= kDiagonalLargest
                       && std::abs(m_Spread[std::size_t(i)]) <= kDiagonalLargest;
        }))
        return stopped();
    m_N = n;
    m_W = window;
    m_H = h;
    m_M = m;
    if (fits && m >= 1) {
        // The diagonal form carries each dot product down its diagonal over
        // a block of rows, so its rounding is that of the largest products
        // met on the way (about the product of the largest spreads) times
        // the block's rows, and a score divides it by the spreads of its own
        // template and window. Where some window is so quiet beside the
        // loudest that this could reach 1e-7 of a score, the transform form,
        // whose rounding scales with each template, computes the run.
        double largest = 0.0;
        double smallest = std::numeric_limits<double>::infinity();
        const auto extremes = [&](std::int64_t from, std::int64_t to) {
            for (std::int64_t p = from; p < to; ++p) {
                const double r = m_Spread[std::size_t(p)];
                largest = std::max(largest, r);
                if (r > 0.0 && (m_NoValue.empty() || !m_NoValue[std::size_t(p)]))
                    smallest = std::min(smallest, r);
            }
        };
        if (!CentredSeries::InStretches(std::max(0, -lag), scoredEnd, progress, extremes))
            return stopped();
        const double ratio = smallest / largest;
        fits = !(largest > 0.0) || ratio * ratio * 1e-7 >= std::numeric_limits<double>::epsilon() * DiagonalBlockRows();
    }
    m_DiagonalFits = fits;
    return true;
}

void SlidingMotifSearch::Clear()
{
    m_N = m_W = m_H = m_M = 0;
    m_DiagonalFits = false;
    m_Missing = MissingSamples();
    m_NoValue = std::vector<unsigned char>();
    m_Series = std::vector<double>();
    m_Means = std::vector<double>();
    m_Spread = std::vector<double>();
}

int SlidingMotifSearch::EndPosition() const
{
    // The scan reads positions p < n - w and peaks up to h - 1 beyond.
    return std::max(m_N - m_W + m_H - 1, FirstPosition());
}

int SlidingMotifSearch::GetLeftOutWindows() const
{
    if (m_NoValue.empty() || m_N - m_H <= m_H)
        return 0;
    int count = 0;
    for (int c = m_H; c < m_N - m_H; ++c)
        count += m_Missing.Holds(c - m_H, m_M + 1) ? 1 : 0;
    return count;
}

int SlidingMotifSearch::SeedCount(int step) const
{
    if (step < 1 || m_N - m_H <= m_H)
        return 0;
    return (m_N - m_H - m_H + step - 1) / step;
}

namespace {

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

// Hands a chunk's seeds that found something over as candidates: the
// occurrences, then the seed's own span. Emptied lists are freed.
void SlidingMotifTakeCandidates(std::vector<QList<QPair<int, int>>>& found, int seeds, int window,
                                std::vector<MotifInstance*>& candidates)
{
    for (int k = 0; k < seeds; ++k) {
        QList<QPair<int, int>>& ranges = found[static_cast<std::size_t>(k)];
        if (!ranges.isEmpty()) {
            auto* motif = new MotifInstance();
            motif->SetInstances(ranges);
            motif->SetLength(window);
            candidates.push_back(motif);
        }
        ranges = QList<QPair<int, int>>();
    }
}

// How often the caller's thread lets the event loop run while a chunk is
// being searched.
const int kSlidingMotifTick = 20;

// Progress after a chunk whose last seed is centred on `centre`; true when
// the user cancelled.
bool SlidingMotifChunkCancelled(ProgressReporter* progress, const QString& label, int centre, int total)
{
    progress->Start(label.arg(centre).arg(total), total);
    progress->Update(centre);
    return progress->Cancelled();
}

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
    const QString label = QCoreApplication::translate("MotifWindow", "Processing %1 of %2");
    if (progress)
        progress->Start(label.arg(h).arg(total), total);

    // The seeds are correlated on a thread of their own (with its OpenMP
    // team), chunk after chunk, while this thread makes the candidates of
    // the chunks done, shows the progress and lets the event loop run every
    // tick: no stretch of the run holds the window up, and a cancel stops
    // the work within a block of rows.
    SlidingMotifSearchRun run;
    m_Stop = &run.stop;
    run.leaveCallerCore = progress != nullptr;
    // At the program's own priority, as BackgroundWork's work runs: the
    // thread that shows the progress keeps its tick through the core the
    // search's team leaves it, not by starving the search.
    std::thread worker([this, step, threshold, &run]() { SearchChunks(step, threshold, run); });
    int lastCentre = h;
    bool stopped = false;
    for (;;) {
        std::deque<SlidingMotifSearchRun::Chunk> ready;
        bool finished = false;
        {
            std::unique_lock<std::mutex> lock(run.mutex);
            run.wake.wait_for(lock, std::chrono::milliseconds(kSlidingMotifTick),
                              [&run]() { return run.finished || !run.ready.empty(); });
            ready.swap(run.ready);
            finished = run.finished;
        }
        run.wake.notify_all(); // room in the queue again
        for (SlidingMotifSearchRun::Chunk& chunk : ready) {
            if (stopped)
                break;
            SlidingMotifTakeCandidates(chunk.found, chunk.last - chunk.first, m_W, candidates);
            lastCentre = h + (chunk.last - 1) * step;
            if (progress && SlidingMotifChunkCancelled(progress, label, lastCentre, total))
                stopped = true;
        }
        if (!stopped && ready.empty() && progress && !finished) {
            // A turn without a finished chunk: the dialog still answers.
            stopped = progress->Idle() || progress->Cancelled();
        }
        if (stopped) {
            {
                std::lock_guard<std::mutex> lock(run.mutex);
                run.stop.store(true);
            }
            run.wake.notify_all();
            break;
        }
        if (finished)
            break;
    }
    worker.join();
    m_Stop = nullptr;
    if (stopped) {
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
    if (run.outOfMemory) {
        for (MotifInstance* motif : candidates)
            delete motif;
        candidates.clear();
        m_Error = SlidingMotifMemoryText();
        if (progress)
            progress->Finish();
        return false;
    }
    if (progress)
        progress->Finish();
    return true;
}

void SlidingMotifSearch::SearchChunks(int step, double threshold, SlidingMotifSearchRun& run) const
{
    const int allSeeds = SeedCount(step);
    const int firstSeed = std::min(std::max(0, m_FirstSeed), allSeeds);
    const int endSeed = m_SeedLimit < 0 ? allSeeds : std::min(allSeeds, firstSeed + m_SeedLimit);
    const int count = EndPosition() - FirstPosition();
    // Without a template or a scanned position no seed can find anything.
    const bool searchable = m_M >= 1 && count > 0 && m_N - m_W > m_W;
    Method method = m_Method == Method::Automatic ? ChooseMethod(step) : m_Method;
    if (!searchable || !m_DiagonalFits)
        method = Method::Transform;

    const auto finish = [&run](bool outOfMemory) {
        std::lock_guard<std::mutex> lock(run.mutex);
        run.outOfMemory = outOfMemory;
        run.finished = true;
        run.wake.notify_all();
    };
    const int cores = FftEngine::MaxThreads();
    const int threads = run.leaveCallerCore ? BackgroundWork::TeamSize(cores) : std::max(1, cores);
    std::vector<Workspace> work;
    std::vector<DiagonalWork> diagonalWork;
    Diagonals plan;
    int perBlock = 1;
    try {
        if (searchable && method == Method::Transform) {
            if (!PrepareTransform(threads, work)) {
                finish(!run.stop.load()); // a stop is no shortage of memory
                return;
            }
        } else if (searchable) {
            perBlock = PrepareDiagonals(step, threads, plan, diagonalWork);
            if (perBlock == 0) {
                finish(false); // told to stop
                return;
            }
        }
    } catch (const std::bad_alloc&) {
        finish(true);
        return;
    }
    // Seeds go in chunks: the seeds (or blocks of seeds) of a chunk side by
    // side. A diagonal block always starts at firstSeed + j * perBlock,
    // whatever the chunk or thread count.
    const int chunk = method == Method::Diagonal ? perBlock * threads : threads * 4;
    for (int first = firstSeed; first < endSeed; first += chunk) {
        if (run.stop.load())
            break;
        const int last = std::min(endSeed, first + chunk);
        // Worker threads only fill plain range lists; the motifs (QObjects)
        // are made on the caller's thread.
        SlidingMotifSearchRun::Chunk done;
        done.first = first;
        done.last = last;
        done.found.resize(static_cast<std::size_t>(chunk));
        if (searchable && method == Method::Transform)
            RunTransformSeeds(first, last, step, threshold, work, done.found);
        else if (searchable)
            RunDiagonalBlocks(plan, first, last, step, perBlock, threshold, diagonalWork, done.found);
        std::unique_lock<std::mutex> lock(run.mutex);
        // A chunk cut short by a stop is incomplete: it goes nowhere.
        if (run.stop.load())
            break;
        run.ready.push_back(std::move(done));
        run.wake.notify_all();
        // A few chunks ahead at most: the caller keeps up.
        run.wake.wait(lock, [&run]() { return run.stop.load() || run.ready.size() < 4; });
    }
    finish(false);
}
