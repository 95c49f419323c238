#ifndef CENTREDSERIES_H
#define CENTREDSERIES_H

#include "Common/progressreporter.h"
#include "DataHandler/missingsamples.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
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
// Cost: one pass that finds the missing samples and copies; each
// WindowStatistics is one more pass (RunningSums::WindowMoments). Both go
// in stretches of kStretch rows and, given a reporter, ask it between two
// stretches whether to stop (a few milliseconds apart over a week of rows):
// a stopped pass returns false with everything empty, as when memory is
// short; the caller tells the two apart by the reporter.
struct CentredSeries
{
    std::vector<double> values;
    double level = 0.0;
    MissingSamples missing;

    static constexpr std::int64_t kStretch = std::int64_t(1) << 20;

    // pass(from, to) over [first, last) a stretch at a time; false, before
    // the next stretch, as soon as the reporter (may be null) reports a
    // cancel.
    template <typename Pass>
    static bool InStretches(std::int64_t first, std::int64_t last, const ProgressReporter* progress, Pass pass)
    {
        for (std::int64_t from = first; from < last; from += kStretch) {
            if (progress && progress->Cancelled())
                return false;
            pass(from, std::min(last, from + kStretch));
        }
        return !(progress && progress->Cancelled());
    }

    // From column[0 .. n); false (and everything empty) when memory is short
    // or the reporter reports a cancel.
    bool Compute(const double* column, int n, const ProgressReporter* progress = nullptr);

    // Whether a window of this mean (of `values`) and spread has no spread
    // but the rounding of its values: below 1e-10 of its level (as a
    // template's, TemplateMatcher), or not a number. Such a window has no score.
    bool WithoutSpread(double mean, double spread) const { return !(spread > 1e-10 * std::abs(level + mean)); }

    // Mean (of `values`) and spread of the window of `width` rows starting at
    // row p - lead, in entry p of means and spreads (n entries each): NaN
    // where that window holds a missing sample, 0 where it does not lie
    // within the rows. False (both empty) when memory is short or the
    // reporter reports a cancel.
    bool WindowStatistics(int width, int lead, std::vector<double>& means, std::vector<double>& spreads,
                          const ProgressReporter* progress = nullptr) const;
};

#endif // CENTREDSERIES_H
