#include "runningsums.h"

#include <algorithm>
#include <cmath>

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

// Welford's update of a part's count k (from 1), mean and sum of squared
// deviations by one more value v; inverse is 1 / k. The sum only grows.
inline void MomentsAdd(double v, double inverse, double& mean, double& squares)
{
    const double d = v - mean;
    mean += d * inverse;
    squares += d * (v - mean);
}

// Suffix part of each window start s of the runs starting at a0, a0 + w, ..
// (`Lanes` of them, side by side): mean and squared deviations of v(s) ..
// v(end of s's run - 1) into means/squares. With one lane the run may reach
// outside [first, last); positions outside are read but not stored.
template <int Lanes>
void MomentsSuffix(const double* values, std::int64_t base, std::int64_t a0, std::int64_t w, std::int64_t first,
                   std::int64_t last, double* means, double* squares)
{
    double mean[Lanes] = {};
    double sum[Lanes] = {};
    for (std::int64_t t = w - 1; t >= 0; --t) {
        const std::int64_t i = a0 + t;
        if (Lanes == 1 && i < first)
            break;
        const double inverse = 1.0 / double(w - t);
        for (int r = 0; r < Lanes; ++r) {
            MomentsAdd(values[i + r * w - base], inverse, mean[r], sum[r]);
            if (Lanes > 1 || i < last) {
                means[i + r * w - first] = mean[r];
                squares[i + r * w - first] = sum[r];
            }
        }
    }
}

// Prefix part of the runs starting at a0, a0 + w, ..: for each position
// e = a0 + t (t < w - 1, e in [lo, hi)) the part v(a0) .. v(e) of the window
// starting at s = e - w + 1 is joined to that window's suffix part.
template <int Lanes>
void MomentsPrefix(const double* values, std::int64_t base, std::int64_t a0, std::int64_t w, std::int64_t lo,
                   std::int64_t hi, std::int64_t first, double* means, double* squares)
{
    double mean[Lanes] = {};
    double sum[Lanes] = {};
    const double width = double(w);
    for (std::int64_t t = 0; t < w - 1; ++t) {
        const std::int64_t e = a0 + t;
        if (Lanes == 1 && e >= hi)
            break;
        const double count = double(t + 1);
        const double inverse = 1.0 / count;
        const double joined = (width - count) * count / width;
        for (int r = 0; r < Lanes; ++r) {
            MomentsAdd(values[e + r * w - base], inverse, mean[r], sum[r]);
            if (Lanes > 1 || e >= lo) {
                const std::int64_t s = e + r * w - w + 1 - first;
                const double delta = mean[r] - means[s];
                means[s] += delta * (count / width);
                squares[s] += sum[r] + delta * delta * joined;
            }
        }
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

void WindowMoments(const double* values, std::int64_t base, std::int64_t first, std::int64_t last, int window,
                   double* means, double* spreads)
{
    if (last <= first || window < 1)
        return;
    const std::int64_t w = window;
    // The suffix parts (squared deviations kept in spreads until the end),
    // eight whole runs at a time where they lie inside the range.
    {
        std::int64_t run = first / w;
        const std::int64_t lastRun = (last - 1) / w;
        if (run * w < first)
            MomentsSuffix<1>(values, base, w * run++, w, first, last, means, spreads);
        for (; run + 7 <= lastRun && (run + 8) * w <= last; run += 8)
            MomentsSuffix<8>(values, base, run * w, w, first, last, means, spreads);
        for (; run <= lastRun; ++run)
            MomentsSuffix<1>(values, base, run * w, w, first, last, means, spreads);
    }
    // The prefix parts, for every window that does not start a run.
    if (w > 1) {
        const std::int64_t lo = first + w - 1;
        const std::int64_t hi = last + w - 1;
        std::int64_t run = lo / w;
        const std::int64_t lastRun = (hi - 1) / w;
        if (run * w < lo)
            MomentsPrefix<1>(values, base, w * run++, w, lo, hi, first, means, spreads);
        for (; run + 7 <= lastRun && (run + 8) * w <= hi; run += 8)
            MomentsPrefix<8>(values, base, run * w, w, lo, hi, first, means, spreads);
        for (; run <= lastRun; ++run)
            MomentsPrefix<1>(values, base, run * w, w, lo, hi, first, means, spreads);
    }
    const double width = double(w);
    for (std::int64_t i = 0; i < last - first; ++i)
        spreads[i] = std::sqrt(spreads[i] / width);
}

} // namespace RunningSums
