#ifndef CENTREDSERIES_H
#define CENTREDSERIES_H

#include "DataHandler/missingsamples.h"

#include <vector>

// The series both motif correlations (the sliding search and the template
// correlator) work on: a column centred by its running mean over windows of
// w rows, and the running root mean square of that centred series, aligned
// as DataTransformer aligns them (entry i holds the window of rows
// i - (w - 1) / 2 .. i - (w - 1) / 2 + w - 1; entries without a whole window
// hold 0).
//
// Missing samples (values that are not finite) are left out. A running
// statistic is of the values present in its window, so a window without a
// missing sample has the number DataTransformer gives it (the same window
// sums, divided by w) and one with a missing sample the number of the values
// it holds. A missing sample's centred value is 0, so a transform or a
// recurrence over the centred series reads nothing there; in `values` it
// stands at the running mean of the values present around it (the nearest
// one where there are any), which keeps a template or a recurrence running
// across it finite and its rounding that of the values around it. Which windows hold
// a missing sample, and so have no result, is the caller's question to
// `missing`.
//
// Cost: one pass to find the missing samples, the two windowed sums, and a
// walk over the missing samples; three doubles per row.
struct CentredSeries
{
    std::vector<double> values;
    std::vector<double> centred;
    std::vector<double> spread;
    MissingSamples missing;

    // From column[0 .. n) with windows of w >= 1 rows; false (and
    // everything empty) when memory is short.
    bool Compute(const double* column, int n, int window);
};

#endif // CENTREDSERIES_H
