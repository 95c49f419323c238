#ifndef COLUMNMATH_H
#define COLUMNMATH_H

#include "Common/mathconstants.h"

#include <cstddef>

// The arithmetic behind DataProcessor's operations on plain arrays of n
// values, one pass over the rows each, every value in double unless noted.
// out has room for n values and may not alias an input unless noted.
namespace ColumnMath {

using MathConstants::kPi;

enum Function { Subtract = 0, Add = 1, Multiply = 2, Division = 3 };

// Centred moving average: each row whose window of 2 * (window / 2) + 1
// values fits in the data gets their mean; the rows near both ends keep
// their own value. False (out untouched) for a window below 1.
bool MovingAverage(const double* v, size_t n, int window, double* out);
// a - b row by row (out may alias a or b).
void Difference(const double* a, const double* b, size_t n, double* out);
// One Function applied to two values; a division by zero gives 0, an
// unknown function 0.
double PerformFunction(double a, double b, int function);
void BasicFunction(const double* a, const double* b, size_t n, int function, double* out);
// Row 0 gets 0, every later row its difference from the previous row.
void Derivative(const double* v, size_t n, double* out);
// (v - mean) / population standard deviation; all 0 when the values do not vary.
void Normalize(const double* v, size_t n, double* out);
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
// Inclination of the y axis ("Pitch") and of the x axis ("Roll") against
// the horizontal, in degrees, from the gravity vector.
void PitchRoll(const double* x, const double* y, const double* z, size_t n, double* pitch,
                      double* roll);

// Smallest and largest value of rows [from, to), both started from row
// from's value (to > from).
void Extremes(const double* v, int from, int to, double& minimum, double& maximum);
// The same, going on from extremes found before.
void ExtendExtremes(const double* v, int from, int to, double& minimum, double& maximum);
// (minimum + maximum) / 2.
inline double Midpoint(double minimum, double maximum) { return (minimum + maximum) * 0.5; }
// v - offset row by row.
void Offset(const double* v, size_t n, double offset, double* out);
// Energy over a window w: row c gets the sum of v[j]^2 for j in
// [c - w / 2, c + w / 2), clipped to the data (w = 1 gives 0). False for a
// window below 1.
bool Energy(const double* v, size_t n, int window, double* out);
// 1 where v >= threshold, else -1 (a value that is not a number gives -1).
void Threshold(const double* v, size_t n, double threshold, double* out);
// Each vector (single precision) turned by pitch degrees about the x axis,
// then by roll degrees about the y axis (right-handed).
void RotateVectors(const double* x, const double* y, const double* z, const double* pitch, const double* roll,
                   size_t n, double* outX, double* outY, double* outZ);
// Heading atan2(y, -x) in degrees, rounded to single precision.
void CompassHeading(const double* x, const double* y, size_t n, double* out);

} // namespace ColumnMath

#endif // COLUMNMATH_H
