#include "columnmath.h"

#include <algorithm>
#include <cmath>

namespace {

// Rows between two exact re-summations of a running window sum, so that the
// rounding of the add-and-subtract updates cannot drift over millions of rows.
const size_t kResumEvery = 4096;

double WindowSum(const double* v, size_t from, size_t to)
{
    double sum = 0.0;
    for (size_t k = from; k <= to; ++k)
        sum += v[k];
    return sum;
}

// Calls f(i, mean) for every row i whose centred window v[i - h .. i + h]
// lies inside the data, with the mean of those 2h + 1 values, using one
// running sum.
template <typename F>
void ForEachCentredMean(const double* v, size_t n, int window, F f)
{
    const size_t h = static_cast<size_t>(window / 2);
    const size_t span = 2 * h + 1;
    if (h == 0) {
        // The mean of one value is the value, bit for bit.
        for (size_t i = 0; i < n; ++i)
            f(i, v[i]);
        return;
    }
    if (n < span)
        return;
    const double count = static_cast<double>(span);
    double sum = WindowSum(v, 0, span - 1);
    for (size_t i = h; i + h < n; ++i) {
        f(i, sum / count);
        if (i + h + 1 >= n)
            break;
        sum += v[i + h + 1];
        sum -= v[i - h];
        // A non-finite sample poisons a running sum for good (inf - inf is
        // NaN); summing the next window afresh confines it to the rows whose
        // window holds it.
        if ((i - h) % kResumEvery == kResumEvery - 1 || !std::isfinite(sum))
            sum = WindowSum(v, i + 1 - h, i + 1 + h);
    }
}

} // namespace

namespace ColumnMath {

bool MovingAverage(const double* v, size_t n, int window, double* out)
{
    if (window < 1)
        return false;
    // Rows whose window does not fit keep their own value; every row is
    // written exactly once.
    std::copy(v, v + n, out);
    ForEachCentredMean(v, n, window, [out](size_t i, double mean) { out[i] = mean; });
    return true;
}

void Difference(const double* a, const double* b, size_t n, double* out)
{
    for (size_t i = 0; i < n; ++i)
        out[i] = a[i] - b[i];
}

double PerformFunction(double a, double b, int function)
{
    switch (function) {
    case Subtract: return a - b;
    case Add: return a + b;
    case Multiply: return a * b;
    case Division: return b == 0.0 ? 0.0 : a / b;
    default: return 0.0;
    }
}

void BasicFunction(const double* a, const double* b, size_t n, int function, double* out)
{
    switch (function) {
    case Subtract:
        for (size_t i = 0; i < n; ++i)
            out[i] = a[i] - b[i];
        break;
    case Add:
        for (size_t i = 0; i < n; ++i)
            out[i] = a[i] + b[i];
        break;
    case Multiply:
        for (size_t i = 0; i < n; ++i)
            out[i] = a[i] * b[i];
        break;
    case Division:
        for (size_t i = 0; i < n; ++i)
            out[i] = b[i] == 0.0 ? 0.0 : a[i] / b[i];
        break;
    default:
        std::fill(out, out + n, 0.0);
        break;
    }
}

void Derivative(const double* v, size_t n, double* out)
{
    if (n == 0)
        return;
    // Backwards, so that out may be v itself.
    for (size_t i = n - 1; i > 0; --i)
        out[i] = v[i] - v[i - 1];
    out[0] = 0.0;
}

void Normalize(const double* v, size_t n, double* out)
{
    if (n == 0)
        return;
    // One pass over the values, summing deviations from the first value so
    // that a large offset does not swamp the spread; the sum of squares is
    // clamped so that rounding cannot make the variance negative.
    const double shift = v[0];
    double sum = 0.0;
    double sumSquares = 0.0;
    for (size_t i = 0; i < n; ++i) {
        const double d = v[i] - shift;
        sum += d;
        sumSquares += d * d;
    }
    const double count = static_cast<double>(n);
    const double mean = shift + sum / count;
    const double variance = std::max(0.0, (sumSquares - sum * sum / count) / count);
    const double deviation = std::sqrt(variance);
    if (deviation == 0.0 || !std::isfinite(deviation)) {
        std::fill(out, out + n, 0.0);
        return;
    }
    for (size_t i = 0; i < n; ++i)
        out[i] = (v[i] - mean) / deviation;
}

void NormalizeVector(const double* x, const double* y, const double* z, size_t n, double* outX,
                                    double* outY, double* outZ)
{
    for (size_t i = 0; i < n; ++i) {
        const float fx = static_cast<float>(x[i]);
        const float fy = static_cast<float>(y[i]);
        const float fz = static_cast<float>(z[i]);
        const float squares = fx * fx + fy * fy + fz * fz;
        const float length = static_cast<float>(std::sqrt(static_cast<double>(squares)));
        if (length == 0.0f) {
            outX[i] = outY[i] = outZ[i] = 0.0;
            continue;
        }
        outX[i] = static_cast<double>(fx / length);
        outY[i] = static_cast<double>(fy / length);
        outZ[i] = static_cast<double>(fz / length);
    }
}

void Vedba(const double* x, const double* y, const double* z, size_t n, double* out)
{
    for (size_t i = 0; i < n; ++i) {
        const double fx = static_cast<float>(x[i]);
        const double fy = static_cast<float>(y[i]);
        const double fz = static_cast<float>(z[i]);
        out[i] = std::sqrt(fx * fx + fy * fy + fz * fz);
    }
}

bool Odba(const double* x, const double* y, const double* z, size_t n, int window, double* out)
{
    if (window < 1)
        return false;
    // Near both ends the static acceleration is the sample itself (as in the
    // moving average), so the dynamic part there is 0.
    std::fill(out, out + n, 0.0);
    for (const double* axis : {x, y, z})
        ForEachCentredMean(axis, n, window,
                           [out, axis](size_t i, double mean) { out[i] += std::fabs(axis[i] - mean); });
    return true;
}

void PitchRoll(const double* x, const double* y, const double* z, size_t n, double* pitch,
                              double* roll)
{
    for (size_t i = 0; i < n; ++i) {
        const double ax = x[i];
        const double ay = y[i];
        const double az = z[i];
        pitch[i] = std::atan2(ay, std::sqrt(ax * ax + az * az)) * 180.0 / kPi;
        roll[i] = std::atan2(ax, std::sqrt(ay * ay + az * az)) * 180.0 / kPi;
    }
}

} // namespace ColumnMath
