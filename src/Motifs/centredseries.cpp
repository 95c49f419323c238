#include "centredseries.h"

#include <algorithm>
#include <cstdint>
#include <new>

bool CentredSeries::Compute(const double* column, int n)
{
    try {
        missing = MissingSamples(column, n);
        int first = 0;
        while (first < n && MissingSamples::IsMissing(column[first]))
            ++first;
        level = first < n ? column[first] : 0.0;
        values.resize(static_cast<std::size_t>(std::max(n, 0)));
        for (int i = 0; i < n; ++i)
            values[std::size_t(i)] = MissingSamples::IsMissing(column[i]) ? 0.0 : column[i] - level;
    } catch (const std::bad_alloc&) {
        values = std::vector<double>();
        missing = MissingSamples();
        level = 0.0;
        return false;
    }
    return true;
}

bool CentredSeries::WindowStatistics(int width, int lead, std::vector<double>& means,
                                     std::vector<double>& spreads) const
{
    const std::int64_t n = std::int64_t(values.size());
    try {
        means.assign(values.size(), 0.0);
        spreads.assign(values.size(), 0.0);
    } catch (const std::bad_alloc&) {
        means = std::vector<double>();
        spreads = std::vector<double>();
        return false;
    }
    if (width < 1)
        return true;
    // Window starts s whose window lies in the rows and whose entry s + lead
    // is a row.
    const std::int64_t first = std::max<std::int64_t>(0, -std::int64_t(lead));
    const std::int64_t last = std::min(n - width + 1, n - lead);
    if (last > first)
        WindowMoments(missing, values.data(), first, last, width, means.data() + (first + lead),
                      spreads.data() + (first + lead));
    return true;
}
