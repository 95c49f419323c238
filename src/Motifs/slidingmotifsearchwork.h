#ifndef SLIDINGMOTIFSEARCHWORK_H
#define SLIDINGMOTIFSEARCHWORK_H

// The working state of SlidingMotifSearch's two ways of computing dot
// products, shared by its three source files (the search's orchestration,
// the transform form and the diagonal form); nothing else includes it.
// Every buffer here belongs to one run (plans) or one thread (workspaces) and
// is freed with it.

#include "DataMiningTools/TemplateMatcher/fftcorrelator.h"
#include "Motifs/slidingmotifsearch.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <vector>

// The mean of a template's m rows, both forms summing it this way: about its
// first row, so that a template of one value (a sensor reading one value for
// a while) has exactly that mean, no spread and no score, not the rounding
// of a sum divided by the rounding of its spread.
inline double SlidingMotifTemplateMean(const double* rows, int m)
{
    double sum = 0.0;
    for (int k = 0; k < m; ++k)
        sum += rows[k] - rows[0];
    return rows[0] + sum / m;
}

// A run's hand-over between the thread that searches the seeds and the
// caller's thread, which makes the candidates and shows the progress.
struct SlidingMotifSearchRun
{
    struct Chunk
    {
        int first = 0;
        int last = 0;
        std::vector<QList<QPair<int, int>>> found;
    };
    std::mutex mutex;
    std::condition_variable wake;
    std::deque<Chunk> ready;
    bool finished = false;
    bool outOfMemory = false;
    // Set by the caller's thread; the search threads ask it between blocks
    // of rows and leave their chunk unfinished.
    std::atomic<bool> stop{false};
    // A core left to the caller's thread: on a machine whose every core the
    // search holds, the caller is otherwise woken up to a tenth of a second
    // late.
    bool leaveCallerCore = false;
};

// The transform form's scan of one seed, taken up block by block as its
// scores come round the ring (scores of position p at p & mask).
struct SlidingMotifRingScan
{
    int centre = 0;
    int h = 0;
    int lag = 0;     // position p scores the rows from p + lag on
    int p = 0;       // next position to examine
    int scanEnd = 0; // n - w
    double threshold = 0.0;
    int mask = 0;
    QList<QPair<int, int>>* found = nullptr;
    // Scans while the scores of the positions it reads are below `available`.
    void Advance(int available, const float* ring);
};

// One thread's buffers for the transform form: the correlator of the seed in
// hand, its template and the single-precision scores of every row.
struct SlidingMotifSearch::Workspace
{
    std::unique_ptr<FftCorrelator> correlator;
    std::unique_ptr<FftCorrelator::Workspace> buffers;
    std::vector<double> pattern;
    std::vector<float> score;
};

// The diagonal form. Seed c's score at position p has the numerator
//     C(c, p) = sum over j < m of (y[a + j] - ybar_a) * t_c[j],  t_c[j] = y[c - h + j] - mu_c,
// a = p + h - w + 1: m times the covariance of the window of y (the series
// about its level) from a on, mean ybar_a, with the template's window from
// s = c - h on. C follows from its upper-left neighbour:
//     C(c, p) = C(c - 1, p - 1) + fx * gy[a] + gx * fy[a],
// fy[a] = (y[a + m - 1] - y[a - 1]) / 2,
// gy[a] = (y[a + m - 1] - ybar_a) + (y[a - 1] - ybar_(a-1)),
// and fx, gx the same of the template's rows. So a row of seeds follows from
// the row above it, lane by lane along the diagonals p - c = constant: two
// products and two sums per cell. A tile's first row is summed directly as
// dot products (sum of y * t_c) less ybar_a times the template's sum T_c.
// The template's side is taken about the block's first mean (a shift
// changes no covariance), so that the rounding of its means, which this form
// carries on, is that of deviations, not of a series' offset.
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
    // elsewhere and where the position's window holds a missing sample.
    std::unique_ptr<double[]> inverseSpread;
    // 1 where the position's window holds a missing sample; null without any.
    std::unique_ptr<unsigned char[]> noValue;
};

// Where one seed's scan stands between the tiles of a block: the scan of
// the transform form, made resumable at a tile's end.
struct SlidingMotifSeedScan
{
    int p = 0;         // next position to examine
    bool peak = false; // in a peak search that started at `from`
    int from = 0;
    int q = 0;
    int best = 0;
    float bestValue = 0.0f;
};

// One thread's buffers for the diagonal form, reused from block to block.
struct SlidingMotifSearch::DiagonalWork
{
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
    std::vector<double> limit;      // per seed, see DiagonalSeedLimits
    std::vector<double> rowLimit;   // per row of the block, for the tile in hand
    std::vector<std::uint32_t> passed;
    std::vector<double> sigma;
    std::vector<double> templateSum;
    std::vector<double> pattern;
    std::vector<SlidingMotifSeedScan> scans;
    // Space reserved per seed: as many occurrences as the last seed this
    // thread scanned had (neighbouring seeds are alike).
    int expected = 0;
    // For DiagonalSeedScores: the scores of seed `recordSeed` of the block
    // (counted from its first) go to record[position].
    float* record = nullptr;
    int recordSeed = -1;
};

// What the tiles of one block of seeds share: the seeds' centres first,
// first + step, ..., last (`seeds` of them, rows = last - first + 1 rows of
// the recurrence) and the plan's padded rows, each at its row 0.
struct SlidingMotifSearch::DiagonalBlock
{
    int first = 0;
    int step = 1;
    int seeds = 0;
    int last = 0;
    int rows = 0;
    double threshold = 0.0;
    // The build of the row loop.
    Kernel kernel = Kernel::Plain;
    const double* centred = nullptr;
    const double* fy = nullptr;
    const double* gy = nullptr;
    const double* means = nullptr;
    const double* inverse = nullptr;
    const double* scoreSpread = nullptr;
    const unsigned char* noValue = nullptr;
};

#endif // SLIDINGMOTIFSEARCHWORK_H
