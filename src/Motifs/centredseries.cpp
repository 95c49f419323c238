#include "centredseries.h"

#include <new>

bool CentredSeries::Compute(const double* column, int n, const ProgressReporter* progress)
{
    const std::int64_t rows = std::max(n, 0);
    bool done = false;
    try {
        int first = 0;
        while (first < n && MissingSamples::IsMissing(column[first]))
            ++first;
        level = first < n ? column[first] : 0.0;
        // Only the address space at first: each stretch is written as it
        // is reached, so a stop leaves no pass over the rest behind it.
        values = std::vector<double>();
        values.reserve(std::size_t(rows));
        std::vector<std::int64_t> positions;
        done = InStretches(0, rows, progress, [&](std::int64_t from, std::int64_t to) {
            values.resize(std::size_t(to));
            double* out = values.data();
            for (std::int64_t i = from; i < to; ++i) {
                const double v = column[i];
                const bool gap = MissingSamples::IsMissing(v);
                out[i] = gap ? 0.0 : v - level;
                if (gap)
                    positions.push_back(i);
            }
        });
        if (done)
            missing = MissingSamples(std::move(positions), rows);
    } catch (const std::bad_alloc&) {
        done = false;
    }
    if (!done) {
        values = std::vector<double>();
        missing = MissingSamples();
        level = 0.0;
    }
    return done;
}

bool CentredSeries::WindowStatistics(int width, int lead, std::vector<double>& means, std::vector<double>& spreads,
                                     const ProgressReporter* progress) const
{
    const std::int64_t n = std::int64_t(values.size());
    bool done = false;
    try {
        means = std::vector<double>();
        spreads = std::vector<double>();
        means.reserve(values.size());
        spreads.reserve(values.size());
        // Window starts s whose window lies in the rows and whose entry s +
        // lead is a row; the other entries stay 0.
        const std::int64_t first = std::max<std::int64_t>(0, -std::int64_t(lead));
        const std::int64_t last = width < 1 ? first : std::min(n - width + 1, n - lead);
        // Entries [from, to) a stretch at a time: a window's numbers do not
        // depend on the range they are computed in (RunningSums).
        done = InStretches(0, n, progress, [&](std::int64_t from, std::int64_t to) {
            means.resize(std::size_t(to), 0.0);
            spreads.resize(std::size_t(to), 0.0);
            const std::int64_t a = std::max(first, from - lead);
            const std::int64_t b = std::min(last, to - lead);
            if (b > a)
                WindowMoments(missing, values.data(), a, b, width, means.data() + (a + lead),
                              spreads.data() + (a + lead));
        });
    } catch (const std::bad_alloc&) {
        done = false;
    }
    if (!done) {
        means = std::vector<double>();
        spreads = std::vector<double>();
    }
    return done;
}
