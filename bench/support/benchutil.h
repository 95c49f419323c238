#ifndef BENCHUTIL_H
#define BENCHUTIL_H

#include <cstddef>

namespace BenchUtil {

// Resident set size of this process now and at its peak, in bytes (Linux).
std::size_t CurrentRss();
std::size_t PeakRss();
// Resets the peak so a later PeakRss() covers only what follows (Linux 4.0+);
// false when the kernel does not allow it.
bool ResetPeakRss();

} // namespace BenchUtil

#endif // BENCHUTIL_H
