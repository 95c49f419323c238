#ifndef SLIDINGMOTIFSEARCH_H
#define SLIDINGMOTIFSEARCH_H

#include "DataHandler/missingsamples.h"

#include <QList>
#include <QPair>
#include <QString>
#include <atomic>
#include <cstdint>
#include <utility>
#include <vector>

class DataSet;
class MotifInstance;
class ProgressReporter;
struct SlidingMotifRingScan;
struct SlidingMotifSearchRun;

// The motif finder's search: every s-th window of w rows of attribute 0 (a
// seed, centred on row c) is correlated with the whole attribute, and every
// position whose normalised correlation reaches the threshold becomes an
// occurrence of that seed.
//
// With h = w / 2 and m = 2h, the template of seed c is rows c - h .. c + h - 1
// of the attribute minus their mean, sigma its root mean square. Position p
// compares it with the m rows from a = p + h - w + 1 on (its window, centred
// on the window's own mean ybar_a and scaled by the window's own spread r[p],
// the population standard deviation of those m rows):
//     score[p] = (sum over j < m of (x[a + j] - ybar_a) * t[j]) / d / m,
// d = sigma * r[p] (1 where that is 0), all normalisation in single
// precision and the result kept within [-1, 1]: the Pearson correlation of
// template and window, which reads no row outside the window. Positions w .. n - w - 1 are scanned; those
// strictly inside the seed's own span are skipped; a position at or above
// the threshold starts a peak search over the next h positions (ties go to
// the later one), whose peak b gives the occurrence (a, a + m) of the rows it
// was scored on, a = b + h - w + 1 ((b - h, b + h) for odd w, one row later
// for even w: the seed's own span (c - h, c + h) names its template rows the
// same way), and the scan goes on at p + h + 1. The attribute is taken about its level (the
// first value present), which changes no score.
//
// A run computes the dot products one of two ways, chosen per run from the
// step and the window (never from the thread count, so a run gives the same
// result on any number of threads):
// - Transform: per seed, FftCorrelator's overlap-save blocks (no full-length
//   transform per seed); seeds in parallel (OpenMP), each on its own buffers.
//   Cheapest for large steps.
// - Diagonal: the dot products of neighbouring seeds lie on diagonals, each
//   cell following from its upper-left neighbour in O(1) (the sliding dot
//   product recurrence), computed for many neighbouring diagonals at once in
//   vector registers. Rows of seeds go in blocks, every block restarting its
//   diagonals from directly summed dot products (so rounding cannot build up
//   over more than a block, and a block's numbers do not depend on which
//   thread computes it); blocks run in parallel (OpenMP). Exact scores are
//   only computed where a cheap bound says a position may reach the
//   threshold. Cheapest for small
//   steps, where the rows between seeds cost little more than the seeds.
// Both give the same scores up to the last bits of the double dot products,
// so the candidates and occurrences agree except where a single-precision
// score lies within one rounding step of the threshold or of a neighbour in
// a peak search.
//
// Memory: three doubles per row for the run; the transform adds per thread
// the correlator's block buffers and a ring of scores about a block long
// (each seed's scores are scanned as its blocks give them), the diagonal
// form six
// doubles per row (padded copies) and about 150 kilobytes per thread.
class SlidingMotifSearch
{
public:
    enum class Method {
        Automatic, // the cheaper of the two for the run's step and window
        Transform,
        Diagonal
    };

    SlidingMotifSearch() = default;

    // Which form Run uses (Automatic unless set): the other two are for
    // tests and benchmarks that compare them.
    void SetMethod(Method method) { m_Method = method; }
    Method GetMethod() const { return m_Method; }
    // The builds of the diagonal form's row loop; all give the same numbers.
    enum class Kernel {
        Automatic, // the widest the processor has
        Wide,      // AVX-512
        Avx2,
        Plain // any processor
    };
    // Which build the diagonal form takes (Automatic unless set); a build
    // the processor lacks gives way to the next narrower one it has. Tests
    // and the benchmark set it to check and time each build on a processor
    // that has them all; it holds for every search of the process.
    static void SetKernel(Kernel kernel);
    // The build a run takes now.
    static Kernel GetKernel();
    // The form Automatic picks for this step on the prepared series.
    Method ChooseMethod(int step) const;
    // Only the seeds with index first .. first + count - 1 (seed k is centred
    // on h + k * step); a count below 0 means every seed from first on. For
    // benchmarks that time part of a long run; default: all seeds.
    void SetSeedRange(int first, int count)
    {
        m_FirstSeed = first;
        m_SeedLimit = count;
    }

    // Reads attribute 0 of the data set and computes the per-run state for
    // window w. False (with GetError) without data, without attribute 0, for
    // a window below 1 or when memory is short. A reporter, when given, is
    // asked every stretch of rows (CentredSeries::kStretch) whether to stop:
    // on a cancel the preparation returns false at once and the search holds
    // no series (as before any Prepare).
    bool Prepare(DataSet* data, int window, const ProgressReporter* progress = nullptr);

    // One seed: a new motif (length 0, owned by the caller) holding the
    // occurrences found for centre c (not the seed itself).
    MotifInstance* FindOccurrences(int centre, double threshold) const;

    // The whole search: the candidates in seed order, each holding its
    // occurrences followed by the seed's own span, with length w. Seeds are
    // c = h, h + s, ... while c < n - h. The seeds are searched on a thread
    // of their own while the calling thread makes the candidates and turns
    // the reporter (may be null) after every chunk of seeds and at least
    // every 20 ms; when it reports a cancel the search stops within a block
    // of rows and returns false
    // with `cancelled` set, having freed what it made, or, with keepOnCancel,
    // leaving the candidates of the seeds done so far in `candidates` (the
    // caller owns them). The step must be >= 1.
    bool Run(int step, double threshold, ProgressReporter* progress, std::vector<MotifInstance*>& candidates,
             bool* cancelled = nullptr, bool keepOnCancel = false);

    // The single-precision scores of seed c, one per row (rows outside the
    // scanned positions hold 0), as the transform form computes them, or
    // with Method::Diagonal as the diagonal form's build (SetKernel) does in
    // a run of step 1: down the diagonals from the first seed of c's block
    // (the transform's where a run could not take the diagonal form). For
    // tests and the benchmark.
    std::vector<float> Scores(int centre, Method method = Method::Transform) const;
    // The double numerators of the scores, sum over j of (x[a + j] - ybar_a)
    // * t[j] (a = p + h - w + 1), for the scanned positions p (index p; 0
    // elsewhere).
    std::vector<double> DotProducts(int centre) const;

    // Missing samples of attribute 0 (values that are not finite) are left
    // out: a position whose window (rows a .. a + m, a = p + h - w + 1, the
    // occurrence it would give) holds one has no score (NaN in Scores and
    // DotProducts) and is not an occurrence; a seed whose span (rows c - h ..
    // c + h) holds one is not searched; every other position has the
    // score of the same series where the missing samples had values (to
    // rounding), since a score reads no row outside its window. Positions
    // and seeds whose rows have no spread but their rounding
    // (CentredSeries::WithoutSpread) have no score either.
    std::int64_t GetMissingCount() const { return m_Missing.Count(); }
    // How many seed spans (centres h .. n - h - 1, the seeds of step 1) hold
    // a missing sample and were left out.
    int GetLeftOutWindows() const;

    int GetRowCount() const { return m_N; }
    int GetWindow() const { return m_W; }
    // The attribute about its level, missing samples at 0 (CentredSeries).
    const std::vector<double>& GetSeries() const { return m_Series; }
    // r[p]: the spread of position p's m rows (0 where they hold a missing
    // sample, have no spread but their rounding or do not lie in the rows).
    const std::vector<double>& GetSpread() const { return m_Spread; }
    QString GetError() const { return m_Error; }

    // The number of seeds of a run with step s.
    int SeedCount(int step) const;

private:
    struct Workspace;
    // Back to the state before any Prepare, the memory freed.
    void Clear();
    // Whether the span of the seed centred on c holds a missing sample: that
    // of position c for odd w, of position c - 1 for even w (the same rows).
    bool SeedLeftOut(int centre) const
    {
        return !m_NoValue.empty() && m_NoValue[std::size_t(centre + m_W - 1 - 2 * m_H)];
    }
    // First and one-past-last position whose score the scan can read.
    int FirstPosition() const { return m_W; }
    // Run's search thread: the seeds chunk by chunk into run.ready.
    void SearchChunks(int step, double threshold, SlidingMotifSearchRun& run) const;
    // Whether the run in progress was told to stop (for the search threads).
    bool Stopping() const { return m_Stop && m_Stop->load(std::memory_order_relaxed); }
    int EndPosition() const;
    // One seed's scores into work.score (a place per row), or, with a scan,
    // round the ring work.score while the scan takes them up block by block.
    bool ComputeDots(int centre, Workspace& work, std::vector<double>* dots,
                     SlidingMotifRingScan* scan = nullptr) const;
    // Built by the worker threads in the form MotifInstance keeps, so that the
    // caller's thread only hands them over.
    using Ranges = QList<QPair<int, int>>;
    // One seed's occurrences, its scores scanned as they come (work.score a
    // ring); none when the run stops.
    void ScanSeed(int centre, double threshold, Workspace& work, Ranges& found) const;
    // The transform form: one workspace per thread (false when memory is
    // short), then the seeds first .. last - 1 into found[0 ..).
    bool PrepareTransform(int threads, std::vector<Workspace>& work) const;
    void RunTransformSeeds(int first, int last, int step, double threshold, std::vector<Workspace>& work,
                           std::vector<Ranges>& found) const;

    // The diagonal form (slidingmotifsearchdiagonal.cpp), in the order a run
    // takes its steps. Allocation failures throw std::bad_alloc.
    struct Diagonals;
    struct DiagonalWork;
    struct DiagonalBlock;
    int DiagonalBlockRows() const;
    std::vector<float> DiagonalSeedScores(int centre) const;
    // The run's padded plan and one workspace per thread; returns the
    // number of seeds per block, or 0 when the run was told to stop.
    int PrepareDiagonals(int step, int threads, Diagonals& plan, std::vector<DiagonalWork>& work) const;
    // Both false, part filled, when the run is told to stop: they go a
    // stretch of rows at a time (DiagonalStretches) and ask between two.
    bool FillDiagonalWindows(Diagonals& plan) const;
    bool FillDiagonalSpreads(Diagonals& plan) const;
    template <typename Pass>
    bool DiagonalStretches(std::size_t first, std::size_t last, Pass pass) const;
    // The seeds first .. last - 1, in blocks of perBlock, into found[0 ..).
    void RunDiagonalBlocks(const Diagonals& plan, int first, int last, int step, int perBlock, double threshold,
                           std::vector<DiagonalWork>& work, std::vector<Ranges>& found) const;
    // The occurrences of the seeds of one block of the diagonal form
    // (centres first, first + step, ..., `seeds` of them) into found[0 ..).
    void ScanDiagonalBlock(const Diagonals& plan, int first, int step, int seeds, double threshold, DiagonalWork& work,
                           Ranges* found) const;
    // Per block: the template rows' terms of the recurrence, and per seed
    // its spread, template sum and the bound a tile row is tested against.
    void DiagonalTemplateTerms(const DiagonalBlock& block, DiagonalWork& work) const;
    void DiagonalSeedLimits(const DiagonalBlock& block, DiagonalWork& work) const;
    // Per tile of neighbouring diagonals from lane0 on: its directly summed
    // first row and row limits, then chunk by chunk the recurrence and the
    // scans of the seeds' rows.
    void ScanDiagonalTile(const DiagonalBlock& block, int lane0, DiagonalWork& work, Ranges* found) const;
    void StartDiagonalTile(const DiagonalBlock& block, int lane0, DiagonalWork& work) const;
    void ScanDiagonalRows(const DiagonalBlock& block, int lane0, int r0, int rows, DiagonalWork& work,
                          Ranges* found) const;

    // Attribute 0 about its level (CentredSeries), and per position p the
    // mean of its m rows in that series and their spread.
    std::vector<double> m_Series;
    std::vector<double> m_Means;
    std::vector<double> m_Spread;
    MissingSamples m_Missing;
    // 1 where position p has no score: its occurrence holds a missing
    // sample, or its rows have no spread but their rounding
    // (CentredSeries::WithoutSpread); empty where no position is such.
    std::vector<unsigned char> m_NoValue;
    int m_N = 0;
    int m_W = 0;
    int m_H = 0;
    int m_M = 0;
    Method m_Method = Method::Automatic;
    // Whether the diagonal form's rounding bound holds for the series: every
    // value finite and of moderate size, and no window's spread so small
    // beside the largest that the rounding carried down a diagonal could
    // reach its scores (else the transform form runs).
    bool m_DiagonalFits = false;
    int m_FirstSeed = 0;
    int m_SeedLimit = -1;
    // The stop of the run in progress (null between runs).
    const std::atomic<bool>* m_Stop = nullptr;
    QString m_Error = QStringLiteral("N/A");
};

#endif // SLIDINGMOTIFSEARCH_H
