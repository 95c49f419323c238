#ifndef TEMPLATEMATCHER_H
#define TEMPLATEMATCHER_H

#include "CutHandler/cutsegment.h"

#include <QHash>
#include <QString>
#include <functional>

class CutCollection;
class DataSet;
class PatternsDataObject;
class SignalTemplateDataObject;

// Scores every row of a data set against one stored pattern: each signal
// template is cross-correlated with its data attribute, negative scores are
// clipped to 0 and the template scores of each template collection are
// averaged. The result is the match-score matrix: one row of floats per
// template collection (in the pattern's order), one column per data row.
//
// Score alignment: for a template of m values and h = (m - 1) / 2, the score
// at column t compares the template with rows t - h .. t - h + m - 1. Only
// columns h .. n - 1 - m / 2 have such a window; the others score 0.
//
// Algorithm 0 ("Correlation") scores plain dot products; algorithm 1
// ("Normalized Correlation") scores the Pearson correlation of the template
// with each window: the template about its mean, the window's m rows about
// their own mean, divided by both spreads (population) and m, so that its
// scores lie in [-1, 1]. A window whose spread is only the rounding of its
// values (below 1e-10 of its mean) has no score (NaN); a template without
// shape scores 0 everywhere.
//
// A missing sample (a value that is not finite) is left out, never spread:
// it goes into the transforms as a value, and a score whose window holds one
// has no value (NaN); so has the cell of a collection when one of its
// templates' scores has none. Every score reads only its own window's rows,
// so every other score is that of the same data with values there, to
// rounding (the transform's, the same block by block).
// A template that holds a missing sample is refused, whoever searches with
// it (SignalTemplateDataObject::MissingSamplesText).
//
// The correlations run block by block through FFTs (FftCorrelator), the
// blocks in parallel; the numbers do not depend on the number of threads.
// The matcher is made on the GUI thread for one search.
class TemplateMatcher
{
public:
    // Value of matrix cells in columns that the search does not cover.
    static constexpr float MaskValue = -200000.0f;

    TemplateMatcher(DataSet* data, PatternsDataObject* pattern, int option, int algorithm);

    // What a masked search reports while it runs: templates(done, total)
    // after each template (besides the progress callback), segments(0, total)
    // once before the engine runs and segments(done, total) about every
    // hundredth segment masked after it. cancelled() is asked while the
    // engine runs, from its threads, every stretch of windows (a few tens of
    // milliseconds at most); once it answers true the search stops, makes no
    // matrix and fails (WasCancelled). Any of them may be empty.
    struct SearchProgress
    {
        std::function<void(int, int)> templates;
        std::function<void(int, int)> segments;
        std::function<bool()> cancelled;
    };

    // The search the result pages run: the engine over all rows, then every
    // column of a segment whose state is not searchState is masked (cuts may
    // be null). Fails as the engine does, and without a data set or pattern.
    bool Search(const QHash<QString, int>& attributeMap, CutCollection* cuts, CutSegment::SEGMENT_STATE searchState,
                const SearchProgress& progress = SearchProgress());
    // The same search reported to a progress dialog is the UI library's
    // (TemplateMatcherSearch, Widgets/templatematchersearch.h).

    // The engine over the whole data set, without mask.
    bool Convolve(const QHash<QString, int>& attributeMap);
    // The engine over rows [from, to): a new matrix of to - from columns.
    // attributeMap: template attribute name to data attribute index; an
    // empty map, or a name it does not hold, means attribute 0; a negative
    // index skips the template (it still counts in its collection's mean).
    // False, with the reason in GetError, when the data set or the pattern is
    // missing, the algorithm is unknown, the rows lie outside the data, the
    // pattern or one of its collections holds no template, a template holds
    // no values, holds a missing sample or maps to an attribute the data set
    // lacks, or memory is short, or when every template searched is longer
    // than the rows; no matrix is made then. A template longer than the rows beside others that
    // fit adds zeros to its row and still counts.
    bool Convolve(int from, int to, const QHash<QString, int>& attributeMap);

    // The matrix of the last successful engine run (null before, and after a
    // failed run). It belongs to the caller, who frees it with FreeResults or
    // hands it to a MatchResult (SearchRunner does).
    float** GetResults() const { return m_Results; }
    int GetResultRows() const { return m_ResultRows; }
    int GetResultColumns() const { return m_ResultColumns; }
    // Why the last run failed; "N/A" while nothing failed.
    QString GetError() const { return m_Error; }
    int GetOption() const { return m_Option; }
    int GetAlgorithm() const { return m_Algorithm; }

    // Called on the caller's thread after each template with the templates
    // done and the total, so that a window can keep itself painted.
    void SetProgressCallback(std::function<void(int, int)> callback) { m_Progress = std::move(callback); }
    // Asked by the engine (Convolve) as SearchProgress::cancelled is; a
    // cancelled run fails with no matrix, WasCancelled() true.
    void SetCancelCheck(std::function<bool()> cancelled) { m_Cancel = std::move(cancelled); }
    bool WasCancelled() const { return m_Cancelled; }

    // 0 "Correlation", 1 "Normalized Correlation", otherwise empty.
    static QString GetAlgorithmName(int algorithm);

    // Min-max normalisation in place over the cells that are not masked (and
    // are finite); reports the minimum and maximum used. A span of 0 counts
    // as 1. A matrix without such cells is left as it is and reports the
    // mask value as both.
    static void NormalizeResults(float** results, int rows, int columns, float* min, float* max);
    // (value - min) / (max - min), a span of 0 counting as 1, on every value.
    static void NormalizeResults(float* results, int count, float min, float max);
    static void NormalizeResults(float** results, int rows, int columns, float min, float max);

    // Writes the mask value into columns [from, to) of every row; the range
    // is clipped to the matrix.
    static void MaskColumns(float** results, int rows, int columns, int from, int to);
    // Frees a matrix made by the engine (each row, then the row array).
    static void FreeResults(float** results, int rows);

    // Algorithm 0 for one template over rows [startIndex, endIndex): scores
    // (endIndex - startIndex entries, indexed from startIndex) receive the
    // plain correlation at every column that has a window; other entries are
    // not written. transformType: DataTransformer type of data and template.
    bool fastCorrelation(DataSet* data, SignalTemplateDataObject* signal, int attribute, float* scores, int startIndex,
                         int endIndex, int transformType);
    // Algorithm 1 for one template, written the same way (NaN where the
    // window has no score).
    bool fastNormalizedRunningCorrelation(DataSet* data, SignalTemplateDataObject* signal, int attribute, float* scores,
                                          int startIndex, int endIndex);
    // out[i - m / 2] = sum over j of filter[j] * data[i - m + 1 + j] for
    // i = m - 1 .. n - 1; no other element of out is written. 1 <= m <= n.
    bool convolveFast(const double* data, int dataLength, const double* filter, int filterLength, float* out);

    // Position-by-position forms (O(rows x m); no window uses them).
    // Adds the plain correlation to the scores, aligned as above.
    bool correlation(DataSet* data, SignalTemplateDataObject* signal, int attribute, float* scores, int startIndex,
                     int endIndex);
    // Normalised by the attribute's mean and population standard deviation
    // over the whole data set and by the template's, divided by m; results[0]
    // belongs to the first column that has a window.
    bool normalizedCorrelation(DataSet* data, SignalTemplateDataObject* signal, int attID, float* results,
                               int startIndex, int endIndex);
    // Normalised by each window's own mean and root mean square deviation.
    bool localNormalizedCorrelation(DataSet* data, SignalTemplateDataObject* signal, int attribute, float* scores,
                                    int startIndex, int endIndex);

private:
    bool Fail(const QString& error);
    bool CheckTemplate(SignalTemplateDataObject* signal, DataSet* data, int attribute, int startIndex, int endIndex);

    DataSet* m_Data = nullptr;
    PatternsDataObject* m_Pattern = nullptr;
    float** m_Results = nullptr;
    int m_ResultRows = 0;
    int m_ResultColumns = 0;
    int m_Option = 0;
    int m_Algorithm = 0;
    QString m_Error;
    std::function<void(int, int)> m_Progress;
    std::function<bool()> m_Cancel;
    bool m_Cancelled = false;
};

#endif // TEMPLATEMATCHER_H
