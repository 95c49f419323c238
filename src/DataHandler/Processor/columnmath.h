#ifndef COLUMNMATH_H
#define COLUMNMATH_H

#include "Common/mathconstants.h"

#include <cstddef>
#include <cstdint>

class MissingSamples;

// The arithmetic behind DataProcessor's operations on plain arrays of n
// values, one pass over the rows each, every value in double unless noted.
// out has room for n values and may not alias an input unless noted.
//
// A value that is not finite is a missing sample (MissingSamples), and a
// result is of the values present: a result of one row has no value (NaN)
// on a row that lacks one of its inputs; a result over a window has no
// value where its window holds a missing sample and elsewhere exactly the
// value it has without them; a statistic is of the values present.
namespace ColumnMath {

using MathConstants::kPi;

enum Function { Subtract = 0, Add = 1, Multiply = 2, Division = 3 };

// Centred moving average: each row whose window of 2 * (window / 2) + 1
// values fits in the data gets their mean (no value where the window holds
// a missing sample); the rows near both ends keep their own value. False
// (out untouched) for a window below 1.
bool MovingAverage(const double* v, size_t n, int window, double* out);
// The same for rows [first, last) of the series only, into out[0 .. last -
// first); missing holds the series' missing samples. A window below 1 is
// taken as 1.
void MovingAverageRows(const double* v, size_t n, int window, const MissingSamples& missing, size_t first, size_t last,
                       double* out);
// a - b row by row (out may alias a or b).
void Difference(const double* a, const double* b, size_t n, double* out);
// One Function applied to two values; a division by zero gives 0, an
// unknown function 0; a missing a or b gives NaN.
double PerformFunction(double a, double b, int function);
void BasicFunction(const double* a, const double* b, size_t n, int function, double* out);
// Row 0 gets 0, every later row its difference from the previous row.
void Derivative(const double* v, size_t n, double* out);
// (v - mean) / population standard deviation of the values present; all 0
// when they do not vary. Returns how many samples were missing (they stay
// without a value).
std::int64_t Normalize(const double* v, size_t n, double* out);
// The same with the mean and deviation given (rows [0, n) of a longer
// series, say); a deviation of 0 gives 0.
void NormalizeWith(const double* v, size_t n, double mean, double deviation, double* out);
// The row's vector scaled to length 1, in single precision; a zero
// vector gives (0, 0, 0).
void NormalizeVector(const double* x, const double* y, const double* z, size_t n,
                     double* outX, double* outY, double* outZ);
// Length of the dynamic acceleration vector of each row.
void Vedba(const double* x, const double* y, const double* z, size_t n, double* out);
// Overall dynamic body acceleration: |x - sx| + |y - sy| + |z - sz|, where
// sx, sy, sz are the centred moving averages (static acceleration) over
// the window. False for a window below 1.
bool Odba(const double* x, const double* y, const double* z, size_t n, int window, double* out);
// The same for rows [first, last) into out[0 .. last - first); missing[k]
// holds the missing samples of x, y, z in that order.
void OdbaRows(const double* x, const double* y, const double* z, size_t n, int window,
              const MissingSamples* const missing[3], size_t first, size_t last, double* out);
// Inclination of the y axis ("Pitch") and of the x axis ("Roll") against
// the horizontal, in degrees, from the gravity vector.
void PitchRoll(const double* x, const double* y, const double* z, size_t n, double* pitch,
                      double* roll);

// Smallest and largest value present among rows [from, to), going on from
// the extremes given (start them at +inf and -inf). Returns how many rows
// held no value.
int ExtendExtremes(const double* v, int from, int to, double& minimum, double& maximum);
// (minimum + maximum) / 2.
inline double Midpoint(double minimum, double maximum) { return (minimum + maximum) * 0.5; }
// v - offset row by row.
void Offset(const double* v, size_t n, double offset, double* out);
// Energy over a window w: row c gets the sum of v[j]^2 for j in
// [c - w / 2, c + w / 2), clipped to the data (w = 1 gives 0). False for a
// window below 1.
bool Energy(const double* v, size_t n, int window, double* out);
// The same for rows [first, last) into out[0 .. last - first); missing holds
// the series' missing samples; a window below 1 is taken as 1.
void EnergyRows(const double* v, size_t n, int window, const MissingSamples& missing, size_t first, size_t last,
                double* out);
// 1 where v >= threshold, else -1; no value where v is missing.
void Threshold(const double* v, size_t n, double threshold, double* out);
// Each vector (single precision) turned by pitch degrees about the x axis,
// then by roll degrees about the y axis (right-handed).
void RotateVectors(const double* x, const double* y, const double* z, const double* pitch, const double* roll,
                   size_t n, double* outX, double* outY, double* outZ);
// Heading atan2(y, -x) in degrees, rounded to single precision.
void CompassHeading(const double* x, const double* y, size_t n, double* out);

} // namespace ColumnMath

#endif // COLUMNMATH_H
