#ifndef POWERSCALE_H
#define POWERSCALE_H

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

// Scaling by a power of two before squaring, the way hypot keeps its
// intermediate values finite: the squares of a sample near 1e200 overflow a
// double (and those near 1e20 a float) although the length, the angle or the
// unit vector made from them fits, and the squares of a sample near 1e-200
// vanish although its spread does not.
//
// A power of two changes a number's exponent only, so x * Down(...) is
// exact and every rounding after it is the rounding of the unscaled
// computation scaled alike: a result computed on scaled values and scaled
// back (Up) is, to the bit, the result of the plain formula wherever the
// plain formula neither overflows nor underflows, and the same result at any
// scale of the samples. Header-only, no state.
namespace PowerScale {

// The largest exponent Down brings back to 1: scaling by more would make a
// factor past the largest double.
constexpr int kMaxUpExponent = 1022;

// 2^-e for the exponent e of the largest magnitude among the values given
// (so that it lands in [1, 2)); 1 when every value is 0 or one is not
// finite (the caller's missing sample, left as it is).
inline double Down(double a, double b = 0.0, double c = 0.0)
{
    // NaN where any is NaN or infinite (max would pass over a NaN).
    if (std::isnan(a * 0.0 + b * 0.0 + c * 0.0))
        return 1.0;
    const double largest = std::max(std::max(std::fabs(a), std::fabs(b)), std::fabs(c));
    // Read off the exponent's bits: this runs once a row of a week of data,
    // where ilogb and ldexp cost more than the formula they guard.
    std::uint64_t bits;
    std::memcpy(&bits, &largest, sizeof bits);
    const int field = int(bits >> 52) & 0x7ff;
    if (field == 0x7ff || largest == 0.0)
        return 1.0;
    if (field == 0 || field >= 2046) {
        const int e = std::max(std::ilogb(largest), -kMaxUpExponent);
        return std::ldexp(1.0, -e);
    }
    // 2^-(field - 1023), whose own exponent field is 2046 - field.
    const std::uint64_t factor = std::uint64_t(2046 - field) << 52;
    double down;
    std::memcpy(&down, &factor, sizeof down);
    return down;
}

// Magnitudes whose squares a double (kDoubleSquares) or a float
// (kFloatSquares) holds with room to spare, for Plain.
constexpr double kDoubleSquares = 0x1p500;
constexpr double kFloatSquares = 0x1p60;

// Whether the largest magnitude of the vector lies within [1 / limit,
// limit], where the plain formula gives what the scaled one gives: the
// common case, which then pays for no scaling. False for a missing sample.
inline bool Plain(double a, double b, double c, double limit)
{
    const double largest = std::max(std::max(std::fabs(a), std::fabs(b)), std::fabs(c));
    return largest <= limit && largest * limit >= 1.0;
}

// The inverse of a factor Down gave: value / factor, exact (past the largest
// double it is infinite, a result too large to hold).
inline double Up(double value, double factor)
{
    return value / factor;
}

} // namespace PowerScale

#endif // POWERSCALE_H
