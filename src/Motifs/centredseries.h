#ifndef CENTREDSERIES_H
#define CENTREDSERIES_H

#include "DataHandler/missingsamples.h"

#include <cmath>
#include <vector>

// The series both motif correlations (the sliding search and the template
// correlator) work on, and the level and scale of each of its windows.
//
// A score compares a template with one window of rows: the window is centred
// on its own mean and scaled by its own spread (the population standard
// deviation of its rows), so a score is the Pearson correlation of the
// template and the window, and reads no row outside the window. So a missing
// sample reaches exactly the windows that hold it, which have no score; every
// other window scores as in the same series where the sample had a value.
//
// `values` is the column about its level (the first value present; a shift
// changes no correlation and keeps a series far from zero from leaving its
// offset in the rounding of a transform), with each missing sample set to 0
// there (the level itself), as a transform wants it. Which samples are
// missing is `missing`.
//
// Cost: one pass to find the missing samples and one to copy; each
// WindowStatistics is one more pass (RunningSums::WindowMoments).
struct CentredSeries
{
    std::vector<double> values;
    double level = 0.0;
    MissingSamples missing;

    // From column[0 .. n); false (and everything empty) when memory is short.
    bool Compute(const double* column, int n);

    // Whether a window of this mean (of `values`) and spread has no spread
    // but the rounding of its values: below 1e-10 of its level (as a
    // template's, TemplateMatcher), or not a number. Such a window has no score.
    bool WithoutSpread(double mean, double spread) const { return !(spread > 1e-10 * std::abs(level + mean)); }

    // Mean (of `values`) and spread of the window of `width` rows starting at
    // row p - lead, in entry p of means and spreads (n entries each): NaN
    // where that window holds a missing sample, 0 where it does not lie
    // within the rows. False when memory is short.
    bool WindowStatistics(int width, int lead, std::vector<double>& means, std::vector<double>& spreads) const;
};

#endif // CENTREDSERIES_H
