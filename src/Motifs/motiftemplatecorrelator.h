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
// With w the motif's length and h = w / 2, occurrence k = (s0, e0) gives the
// template t of rows s0 .. e0 - 1 minus their mean (L = e0 - s0 values,
// statistics in double precision, sigma their population standard
// deviation), and position p compares it with the L rows from
// i = p + h - w + 1 on, centred on their own mean ybar_i and scaled by their
// own spread s_i (population standard deviation):
//     result[k][p] = (sum over j < L of (x[i + j] - ybar_i) * t[j]) / d / L,
// d = sigma * s_i, for p = w - 1 - h .. n - 1 - h whose L rows lie in the
// data; the other positions hold 0. A window or template whose spread is
// only the rounding of its values (below 1e-10 of its mean) has no score
// (NaN). That is the Pearson
// correlation of template and window, which reads no row outside the window.
//
// Missing samples are left out as the sliding search leaves them out
// (CentredSeries): a position whose L rows hold a missing sample has no value
// (NaN), and so has every position of an occurrence whose own rows hold one;
// every other position has the value of the same series where the missing
// samples had values (to rounding).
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
