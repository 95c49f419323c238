#ifndef MOTIFTEMPLATECORRELATOR_H
#define MOTIFTEMPLATECORRELATOR_H

#include <QString>
#include <vector>

class DataSet;
class MotifInstance;
class ProgressReporter;

// For every occurrence of a motif, how well each position of attribute 0
// matches it: one normalised cross-correlation row of n values (n = rows of
// the data set) per occurrence, in the motif's order.
//
// With w the motif's length, h = w / 2, y the series minus its running mean
// (window w) and s the running root mean square of y (both DataTransformer),
// occurrence k = (s0, e0) gives the template t of rows s0 .. e0 - 1 minus
// their mean (L = e0 - s0 values, statistics in single precision) and
//     result[k][p] = (sum over i < L of y[p + h - w + 1 + i] * t[i]) / d / L,
// d = sigma * s[p] (1 where that is 0), for p = w - 1 - h .. n - 1 - h; the
// other positions hold 0. y counts as 0 outside the data, so a template
// longer than w never wraps round to the start of the series.
//
// Missing samples are left out as the sliding search leaves them out
// (CentredSeries): the running statistics are of the values present, a
// position whose L rows hold a missing sample has no value (NaN), and so
// has every position of an occurrence whose own rows hold one.
//
// The dot products come from the shared FftCorrelator (overlap-save), one
// correlator per occurrence length. A motif without a length (made by a
// split or a concatenation) is correlated with the mean length of its
// occurrences as w. An occurrence that is empty or lies outside the data
// keeps a row of zeros. The correlator owns the rows (GetResults points
// into them) until it is destroyed or computes again.
class MotifTemplateCorrelator
{
public:
    explicit MotifTemplateCorrelator(DataSet* data);

    // False (GetError says why) without data or attribute 0, for a motif
    // without occurrences of any length, or when memory is short; a motif
    // with no occurrences gives no rows and true.
    bool Compute(DataSet* data, MotifInstance* motif, ProgressReporter* progress = nullptr);

    // One pointer per row (null when there are none); valid while the
    // correlator lives and until the next Compute.
    float** GetResults() { return m_Pointers.empty() ? nullptr : m_Pointers.data(); }
    int GetRowCount() const { return int(m_Pointers.size()); }
    int GetColumnCount() const { return m_Columns; }
    // The window the last Compute used (the motif's length or its stand-in).
    int GetWindow() const { return m_Window; }
    QString GetError() const { return m_Error; }

private:
    DataSet* m_DataSet;
    std::vector<float> m_Values;
    std::vector<float*> m_Pointers;
    int m_Columns = 0;
    int m_Window = 0;
    QString m_Error = QStringLiteral("N/A");
};

#endif // MOTIFTEMPLATECORRELATOR_H
