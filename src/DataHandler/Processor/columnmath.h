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

} // namespace ColumnMath

#endif // COLUMNMATH_H
