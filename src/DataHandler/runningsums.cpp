#include "runningsums.h"

#include <algorithm>

namespace {

template <bool Square>
inline double Term(const double* values, std::int64_t base, std::int64_t i)
{
    const double v = values[i - base];
    return Square ? v * v : v;
}

// See runningsums.h. Eight runs are summed side by side where
// they are whole, so the additions of one run do not wait on each other's
// latency; the order of additions within a run is the same either way.
template <bool Square>
void Sums(const double* values, std::int64_t base, std::int64_t first, std::int64_t last, int window,
          double* out)
{
    if (last <= first || window < 1)
        return;
    const std::int64_t w = window;

    // Suffix of each run: out[s] = v(s) + .. + v(end of s's run - 1).
    {
        const std::int64_t firstRun = first / w;
        const std::int64_t lastRun = (last - 1) / w;
        std::int64_t run = firstRun;
        auto single = [&](std::int64_t r) {
            const std::int64_t a = r * w;
            const std::int64_t lo = std::max(a, first);
            double acc = 0.0;
            for (std::int64_t i = a + w - 1; i >= lo; --i) {
                acc += Term<Square>(values, base, i);
                if (i < last)
                    out[i - first] = acc;
            }
        };
        if (run * w < first)
            single(run++);
        // Whole runs that end inside the range, eight at a time.
        for (; run + 7 <= lastRun && (run + 8) * w <= last; run += 8) {
            const std::int64_t a0 = run * w;
            double acc[8] = {0, 0, 0, 0, 0, 0, 0, 0};
            for (std::int64_t t = w - 1; t >= 0; --t) {
                const std::int64_t i = a0 + t;
                for (int r = 0; r < 8; ++r) {
                    acc[r] += Term<Square>(values, base, i + r * w);
                    out[i + r * w - first] = acc[r];
                }
            }
        }
        for (; run <= lastRun; ++run)
            single(run);
    }

    // Plus the prefix of the next run: v(start of that run) .. v(s + w - 1),
    // for every s that does not start a run.
    if (w > 1) {
        const std::int64_t lo = first + w - 1;  // positions s + w - 1
        const std::int64_t hi = last + w - 1;
        const std::int64_t firstRun = lo / w;
        const std::int64_t lastRun = (hi - 1) / w;
        std::int64_t run = firstRun;
        auto single = [&](std::int64_t r) {
            const std::int64_t a = r * w;
            const std::int64_t end = std::min(a + w - 1, hi); // the run's last position is skipped
            double acc = 0.0;
            for (std::int64_t i = a; i < end; ++i) {
                acc += Term<Square>(values, base, i);
                if (i >= lo)
                    out[i - w + 1 - first] += acc;
            }
        };
        if (run * w < lo)
            single(run++);
        for (; run + 7 <= lastRun && (run + 8) * w <= hi; run += 8) {
            const std::int64_t a0 = run * w;
            double acc[8] = {0, 0, 0, 0, 0, 0, 0, 0};
            for (std::int64_t t = 0; t < w - 1; ++t) {
                const std::int64_t i = a0 + t;
                for (int r = 0; r < 8; ++r) {
                    acc[r] += Term<Square>(values, base, i + r * w);
                    out[i + r * w - w + 1 - first] += acc[r];
                }
            }
        }
        for (; run <= lastRun; ++run)
            single(run);
    }
}

} // namespace

namespace RunningSums {

void WindowSums(const double* values, std::int64_t base, std::int64_t first, std::int64_t last, int w, double* out)
{
    ::Sums<false>(values, base, first, last, w, out);
}

void WindowSquareSums(const double* values, std::int64_t base, std::int64_t first, std::int64_t last, int w,
                double* out)
{
    ::Sums<true>(values, base, first, last, w, out);
}

} // namespace RunningSums
