#ifndef WINDOWSUMS_H
#define WINDOWSUMS_H

#include <cstdint>

// Sliding-window sums over a plain array of doubles: the kernel behind the
// running means and root mean squares of the matcher, the motif search, the
// processor, the variance cuts and the dead-reckoning windows.
//
// The sums of w consecutive values (or of their squares) for the windows
// that start at positions first .. last - 1 of a series: out[s - first]
// = sum of v(s) .. v(s + w - 1). The series is given from position `base`
// on (values[0] is position base) and only positions first ..
// last + w - 2 are read.
//
// Each window sum is a suffix of one run of w positions plus a prefix of
// the next, the runs starting at the multiples of w counted from
// position 0. So no sum ever subtracts: a large value cannot leave
// cancellation behind it (a sum of squares can neither drift nor go
// negative), every window's rounding is that of at most w additions, and
// a sum does not depend on which range it was computed in: every user (template matcher, motif search,
// running statistics, variance cuts, dead-reckoning windows) gets the same
// numbers block by block as for the whole series.
namespace RunningSums {

void WindowSums(const double* values, std::int64_t base, std::int64_t first, std::int64_t last, int w, double* out);
void WindowSquareSums(const double* values, std::int64_t base, std::int64_t first, std::int64_t last, int w,
                      double* out);

// The mean of each window and its spread about that mean (the population
// standard deviation: the root of the mean squared deviation), for the same
// windows and reading the same positions as WindowSums. Each part of a
// window (the suffix of one run, the prefix of the next) is summed about its
// own running mean (Welford's update, which only adds), and the two parts
// are joined by their counts and means, so no sum of squares ever has a
// square of the mean taken from it: a series far from zero, or a jump just
// before a quiet window, leaves no cancellation in the spread, and each
// window's numbers depend on its own values only.
void WindowMoments(const double* values, std::int64_t base, std::int64_t first, std::int64_t last, int w,
                   double* means, double* spreads);

} // namespace RunningSums

#endif // WINDOWSUMS_H
