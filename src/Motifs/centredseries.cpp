#include "centredseries.h"

#include "DataHandler/runningsums.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <new>

namespace {

// How many values are present in each window [s, s + w), s = 0 .. windows - 1:
// the running count of the missing samples, walked once.
std::vector<int> CentredPresentCounts(const MissingSamples& missing, int windows, int w)
{
    std::vector<int> present(static_cast<std::size_t>(windows));
    const std::vector<std::int64_t>& positions = missing.Positions();
    std::size_t entered = 0;
    std::size_t left = 0;
    for (int s = 0; s < windows; ++s) {
        while (entered < positions.size() && positions[entered] < std::int64_t(s) + w)
            ++entered;
        while (left < positions.size() && positions[left] < s)
            ++left;
        present[static_cast<std::size_t>(s)] = w - int(entered - left);
    }
    return present;
}

// Windowed sums of values[0 .. n) landed at out[lead + s] and divided by the
// values present in window s (by w without missing samples, as
// DataTransformer divides). A window with nothing present gets `empty`; rows
// without a whole window keep 0.
void CentredWindowAverages(const double* values, int n, int w, const std::vector<int>& present, bool squares,
                           double empty, double* out)
{
    const int lead = (w - 1) / 2;
    const int windows = n - w + 1;
    std::fill(out, out + n, 0.0);
    if (windows <= 0)
        return;
    double* sums = out + lead;
    if (squares)
        RunningSums::WindowSquareSums(values, 0, 0, windows, w, sums);
    else
        RunningSums::WindowSums(values, 0, 0, windows, w, sums);
    for (int s = 0; s < windows; ++s) {
        const int count = present.empty() ? w : present[static_cast<std::size_t>(s)];
        if (count < 1)
            sums[s] = empty;
        else if (squares)
            sums[s] = std::sqrt(std::max(0.0, sums[s]) / count);
        else
            sums[s] /= count;
    }
}

// Puts each missing sample of `values` at the running mean of the values
// present around it: its own where its window holds any, else the nearest
// row's that does (0 when no row does).
void CentredFillMissing(std::vector<double>& values, std::vector<double>& mean, const MissingSamples& missing,
                        int window)
{
    const int n = int(values.size());
    const int lead = (window - 1) / 2;
    const int end = std::min(n, lead + std::max(0, n - window + 1));
    double previous = std::nan("");
    for (int i = 0; i < n; ++i) {
        const bool defined = i >= lead && i < end && !std::isnan(mean[std::size_t(i)]);
        mean[std::size_t(i)] = defined ? mean[std::size_t(i)] : previous;
        previous = mean[std::size_t(i)];
    }
    double next = std::nan("");
    for (int i = n - 1; i >= 0; --i) {
        if (std::isnan(mean[std::size_t(i)]))
            mean[std::size_t(i)] = next;
        next = mean[std::size_t(i)];
    }
    for (const std::int64_t i : missing.Positions()) {
        const double level = mean[std::size_t(i)];
        values[std::size_t(i)] = std::isnan(level) ? 0.0 : level;
    }
}

} // namespace

bool CentredSeries::Compute(const double* column, int n, int window)
{
    try {
        missing = MissingSamples(column, n);
        values.assign(column, column + n);
        MissingSamples::ZeroFill(values.data(), n);
        const int windows = n - window + 1;
        std::vector<int> present;
        if (missing.Any() && windows > 0)
            present = CentredPresentCounts(missing, windows, window);
        const double none = std::nan("");
        std::vector<double> mean(static_cast<std::size_t>(n));
        CentredWindowAverages(values.data(), n, window, present, false, none, mean.data());
        centred.resize(static_cast<std::size_t>(n));
        for (int i = 0; i < n; ++i)
            centred[std::size_t(i)] =
                MissingSamples::IsMissing(column[i]) ? 0.0 : values[std::size_t(i)] - mean[std::size_t(i)];
        spread.resize(static_cast<std::size_t>(n));
        CentredWindowAverages(centred.data(), n, window, present, true, 0.0, spread.data());
        if (missing.Any())
            CentredFillMissing(values, mean, missing, window);
    } catch (const std::bad_alloc&) {
        values = std::vector<double>();
        centred = std::vector<double>();
        spread = std::vector<double>();
        missing = MissingSamples();
        return false;
    }
    return true;
}
