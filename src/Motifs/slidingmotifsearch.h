#ifndef SLIDINGMOTIFSEARCH_H
#define SLIDINGMOTIFSEARCH_H

#include <QString>
#include <utility>
#include <vector>

class DataSet;
class MotifInstance;
class ProgressReporter;

// The motif finder's search: every s-th window of w rows of attribute 0 (a
// seed, centred on row c) is correlated with the whole attribute, and every
// position whose normalised correlation reaches the threshold becomes an
// occurrence of that seed.
//
// With h = w / 2 and m = 2h, the template of seed c is rows c - h .. c + h - 1
// of the raw attribute minus their mean, sigma its root mean square. The
// series is centred by its running mean (x_c = x - mean, window w) and r is
// the running root mean square of x_c (both from DataTransformer). The score
// of position p is
//     score[p] = (sum over j < m of x_c[p + h - w + 1 + j] * t[j]) / d / m,
// d = sigma * r[p] (1 where that is 0), all normalisation in single
// precision. Positions w .. n - w - 1 are scanned; those strictly inside the
// seed's own span are skipped; a position at or above the threshold starts a
// peak search over the next h positions (ties go to the later one), whose
// peak b gives the occurrence (b - h, b + h), and the scan goes on at p + h + 1.
//
// The dot products come from FftCorrelator (overlap-save blocks, no
// full-length transform per seed). Seeds run in parallel (OpenMP), each on
// its own buffers, and the candidates are collected in seed order, so the
// result is the same for any thread count.
//
// Memory: three doubles per row for the run, plus per thread a float per
// row and the correlator's block buffers.
class SlidingMotifSearch
{
public:
    SlidingMotifSearch() = default;

    // Reads attribute 0 of the data set and computes the per-run state for
    // window w. False (with GetError) without data, without attribute 0, for
    // a window below 1 or when memory is short.
    bool Prepare(DataSet* data, int window);
    // The same over a plain series (the values are copied).
    bool Prepare(const double* values, int n, int window);

    // One seed: a new motif (length 0, owned by the caller) holding the
    // occurrences found for centre c (not the seed itself).
    MotifInstance* FindOccurrences(int centre, double threshold) const;

    // The whole search: the candidates in seed order, each holding its
    // occurrences followed by the seed's own span, with length w. Seeds are
    // c = h, h + s, ... while c < n - h. Progress goes to the reporter (may
    // be null); when it reports a cancel the search stops and returns false
    // with `cancelled` set, having freed what it made, or, with keepOnCancel,
    // leaving the candidates of the seeds done so far in `candidates` (the
    // caller owns them). The step must be >= 1.
    bool Run(int step, double threshold, ProgressReporter* progress, std::vector<MotifInstance*>& candidates,
             bool* cancelled = nullptr, bool keepOnCancel = false);

    // The single-precision scores of seed c, one per row (rows outside the
    // scanned positions hold 0). For tests and the benchmark.
    std::vector<float> Scores(int centre) const;
    // The double dot products sum over j of x_c[p + h - w + 1 + j] * t[j]
    // for the scanned positions p (index p; 0 elsewhere).
    std::vector<double> DotProducts(int centre) const;

    int GetRowCount() const { return m_N; }
    int GetWindow() const { return m_W; }
    const std::vector<double>& GetCentred() const { return m_Centred; }
    const std::vector<double>& GetSpread() const { return m_Spread; }
    QString GetError() const { return m_Error; }

    // The number of seeds of a run with step s.
    int SeedCount(int step) const;

private:
    struct Workspace;
    // First and one-past-last position whose score the scan can read.
    int FirstPosition() const { return m_W; }
    int EndPosition() const;
    bool ComputeDots(int centre, Workspace& work, std::vector<double>* dots) const;
    using Ranges = std::vector<std::pair<int, int>>;
    void Scan(int centre, double threshold, const float* score, Ranges& found) const;

    std::vector<double> m_Values;
    std::vector<double> m_Centred;
    std::vector<double> m_Spread;
    int m_N = 0;
    int m_W = 0;
    int m_H = 0;
    int m_M = 0;
    QString m_Error = QStringLiteral("N/A");
};

#endif // SLIDINGMOTIFSEARCH_H
