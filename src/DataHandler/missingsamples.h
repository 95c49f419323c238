#ifndef MISSINGSAMPLES_H
#define MISSINGSAMPLES_H

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>
#include <vector>

class DataSet;

// The one way a tool meets a missing sample. A missing sample is a value
// that is not finite: the reader holds `NA`, `-`, an empty field and a
// number too large to hold as NaN, and no reading is infinite. Every tool
// works on the values that are there:
//
// - a statistic (mean, spread, extremes, a fit) is of the values present,
//   and the tool says how many were missing (PresentStatistics);
// - a result over a window (a moving average, a search score, a motif
//   distance, a variance window, a cut's measure) has no value exactly where
//   its window holds a missing sample and the clean value elsewhere: compute
//   it on the series with its missing samples set to 0 (ZeroFilled, also
//   what an FFT wants), then mark the windows that hold one (MarkWindows);
// - a result of one row has no value on that row.
//
// MissingSamples keeps the sorted positions of the missing samples of one
// series, so a series without any costs one read pass and no memory, and a
// window question costs a binary search (or nothing, walked in order by
// MarkWindows). It keeps no pointer to the values.
class MissingSamples
{
public:
    static bool IsMissing(double v) { return !std::isfinite(v); }

    MissingSamples() = default;
    // The missing samples of values[0 .. count).
    MissingSamples(const double* values, std::int64_t count);
    // The missing samples of rows [from, to) of a column (positions counted
    // from `from`). An attribute or range outside the data gives none.
    MissingSamples(const DataSet* data, int attribute, int from, int to);
    // From the ascending positions of the missing samples among `length`
    // (gathered by a pass of the caller's own).
    MissingSamples(std::vector<std::int64_t> positions, std::int64_t length)
        : m_Positions(std::move(positions))
        , m_Length(std::max<std::int64_t>(length, 0))
    {
    }

    std::int64_t GetLength() const { return m_Length; }
    bool Any() const { return !m_Positions.empty(); }
    std::int64_t Count() const { return static_cast<std::int64_t>(m_Positions.size()); }
    // Sorted positions of the missing samples.
    const std::vector<std::int64_t>& Positions() const { return m_Positions; }

    // Missing samples among positions [first, last).
    std::int64_t CountIn(std::int64_t first, std::int64_t last) const;
    // Whether the window of `width` positions starting at `start` holds one.
    bool Holds(std::int64_t start, std::int64_t width) const { return CountIn(start, start + width) > 0; }
    // The first missing position at or after `position`, or GetLength().
    std::int64_t NextAt(std::int64_t position) const;

    // For each window start s in [first, last), out[s - first] = NaN where
    // the window [s, s + width) holds a missing sample; others untouched.
    // Costs the windows marked plus the missing samples in range.
    void MarkWindows(std::int64_t first, std::int64_t last, int width, double* out) const;
    // The same as a mask: mask[s - first] = 1 where the window holds one,
    // 0 elsewhere (the whole range written).
    void WindowMask(std::int64_t first, std::int64_t last, int width, unsigned char* mask) const;

    // Window sums of the values present: for each window start s in
    // [first, last), out[s - first] = values[s] + .. + values[s + width - 1]
    // (with squares, their squares) as RunningSums adds them, or NaN where
    // the window holds a missing sample. The series is read with its missing
    // samples set to 0 (a stretch at a time, only where one lies), so every
    // other window has exactly the sum it has on the series without them.
    // values must be the series these positions were taken from; positions
    // first .. last + width - 2 are read.
    void WindowSums(const double* values, std::int64_t first, std::int64_t last, int width, double* out,
                    bool squares = false) const;
    // Whether a column of the data set holds any value: by the range of the
    // set's last ComputeMinMax (no pass over the rows), which a column of
    // nothing but missing samples does not have. Views say so where they
    // would show a range. False for an attribute outside the data.
    static bool ColumnHasValues(const DataSet* data, int attribute);

    // A copy of values[0 .. count) with every missing sample set to 0.
    static std::vector<double> ZeroFilled(const double* values, std::int64_t count);
    // Sets missing samples to 0 in place; returns how many there were.
    static std::int64_t ZeroFill(double* values, std::int64_t count);

private:
    std::vector<std::int64_t> m_Positions;
    std::int64_t m_Length = 0;
};

// Mean, spread and extremes of the values present, as numpy's nanmean,
// nanstd, nanmin and nanmax take them, with the count of those missing. The
// one rule for every mean and spread of the values present: the mean sums
// the deviations from the first value present and is rounded once, the
// spread sums the squared deviations from that mean (two passes), so a
// column at a large offset keeps the precision its values have (the mean of
// a barometer at 1013.25 hPa within a unit in the last place at 24 M rows).
// With no value present every statistic is NaN and present is 0.
struct PresentStatistics
{
    std::int64_t present = 0;
    std::int64_t missing = 0;
    double sum = NAN;
    double mean = NAN;
    double min = NAN;
    double max = NAN;
    double variance = NAN;       // population: divided by present
    double sampleVariance = NAN; // divided by present - 1 (NaN for one value)
    // The square roots of the two, computed on the values scaled by a power
    // of two (PowerScale), so that a spread whose variance is past the
    // largest double (samples near 1e200) or below the smallest (near
    // 1e-200) still has its value; elsewhere exactly sqrt(variance).
    double deviation = NAN;
    double sampleDeviation = NAN;

    double StdDev() const { return deviation; }
    double SampleStdDev() const { return sampleDeviation; }
    bool HasValues() const { return present > 0; }

    static PresentStatistics Of(const double* values, std::int64_t count);
    static PresentStatistics Of(const DataSet* data, int attribute, int from, int to);
};

// A window's own level and scale, for searches that compare windows by their
// shape (a correlation, a z-normalised distance): each window is centred on
// its own mean and scaled by its own spread, so that nothing outside a window
// reaches its score. For each window start s in [first, last) of `values`
// (the series the positions of `missing` were taken from): means[s - first]
// and spreads[s - first] are the mean of the window [s, s + width) and the
// root mean square of its values about that mean (the population standard
// deviation), both NaN where the window holds a missing sample. Summed as
// RunningSums::WindowMoments sums them, which reads no value outside a window
// for it, so every other window has the numbers of the same series where the
// missing samples had values, to the bit. Positions first .. last + width - 2
// are read.
void WindowMoments(const MissingSamples& missing, const double* values, std::int64_t first, std::int64_t last,
                   int width, double* means, double* spreads);

#endif // MISSINGSAMPLES_H
