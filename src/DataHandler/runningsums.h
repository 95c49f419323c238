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

} // namespace RunningSums

#endif // WINDOWSUMS_H
