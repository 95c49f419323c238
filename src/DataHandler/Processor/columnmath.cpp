#include "columnmath.h"

#include "Common/powerscale.h"
#include "DataHandler/missingsamples.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace {

const double kNone = std::numeric_limits<double>::quiet_NaN();

inline bool Lacks(double a)
{
    return MissingSamples::IsMissing(a);
}

inline bool Lacks(double a, double b)
{
    return Lacks(a) || Lacks(b);
}

inline bool Lacks(double a, double b, double c)
{
    return Lacks(a) || Lacks(b) || Lacks(c);
}

} // namespace

namespace ColumnMath {

bool MovingAverage(const double* v, size_t n, int window, double* out)
{
    if (window < 1)
        return false;
    MovingAverageRows(v, n, window, MissingSamples(v, std::int64_t(n)), 0, n, out);
    return true;
}

void MovingAverageRows(const double* v, size_t n, int window, const MissingSamples& missing, size_t first, size_t last,
                       double* out)
{
    last = std::min(last, n);
    if (first >= last)
        return;
    const size_t h = static_cast<size_t>(std::max(window, 1) / 2);
    const size_t span = 2 * h + 1;
    // Rows whose window does not fit keep their own value; every row is
    // written exactly once.
    std::copy(v + first, v + last, out);
    if (n < span)
        return;
    // Rows [h, n - h) have a whole window, the one starting h rows before.
    const size_t a = std::max(first, h);
    const size_t b = std::min(last, n - h);
    if (a >= b)
        return;
    double* centre = out + (a - first);
    missing.WindowSums(v, std::int64_t(a - h), std::int64_t(b - h), int(span), centre);
    const double count = static_cast<double>(span);
    for (size_t i = 0; i < b - a; ++i)
        centre[i] /= count;
}

void Difference(const double* a, const double* b, size_t n, double* out)
{
    for (size_t i = 0; i < n; ++i)
        out[i] = Lacks(a[i], b[i]) ? kNone : a[i] - b[i];
}

double PerformFunction(double a, double b, int function)
{
    if (Lacks(a, b))
        return kNone;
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
    default: std::fill(out, out + n, 0.0); return;
    }
    // A row that lacks either operand has no result (a zero divisor would
    // otherwise make one of no dividend).
    for (size_t i = 0; i < n; ++i)
        if (Lacks(a[i], b[i]))
            out[i] = kNone;
}

void Derivative(const double* v, size_t n, double* out)
{
    if (n == 0)
        return;
    // Backwards, so that out may be v itself.
    for (size_t i = n - 1; i > 0; --i)
        out[i] = Lacks(v[i], v[i - 1]) ? kNone : v[i] - v[i - 1];
    out[0] = Lacks(v[0]) ? kNone : 0.0;
}

std::int64_t Normalize(const double* v, size_t n, double* out)
{
    const PresentStatistics statistics = PresentStatistics::Of(v, std::int64_t(n));
    NormalizeWith(v, n, statistics.mean, statistics.StdDev(), out);
    return statistics.missing;
}

void NormalizeWith(const double* v, size_t n, double mean, double deviation, double* out)
{
    const bool spread = deviation > 0.0 && std::isfinite(deviation) && std::isfinite(mean);
    // Scaled alike, so that a difference of samples near the largest double
    // does not overflow: the quotient is the same.
    const double scale = spread ? PowerScale::Down(mean, deviation) : 1.0;
    const double centre = mean * scale;
    const double unit = deviation * scale;
    for (size_t i = 0; i < n; ++i) {
        if (Lacks(v[i]))
            out[i] = kNone;
        else
            out[i] = spread ? (v[i] * scale - centre) / unit : 0.0;
    }
}

void NormalizeVector(const double* x, const double* y, const double* z, size_t n, double* outX, double* outY,
                     double* outZ)
{
    for (size_t i = 0; i < n; ++i) {
        if (Lacks(x[i], y[i], z[i])) {
            outX[i] = outY[i] = outZ[i] = kNone;
            continue;
        }
        // Scaled first: the float squares of a sample past 1e19 overflow
        // (and the sample itself past 3e38), although its unit vector fits.
        const double scale =
            PowerScale::Plain(x[i], y[i], z[i], PowerScale::kFloatSquares) ? 1.0 : PowerScale::Down(x[i], y[i], z[i]);
        const float fx = static_cast<float>(x[i] * scale);
        const float fy = static_cast<float>(y[i] * scale);
        const float fz = static_cast<float>(z[i] * scale);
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
        if (Lacks(x[i], y[i], z[i])) {
            out[i] = kNone;
            continue;
        }
        // The components in single precision, scaled so that neither they
        // nor their squares overflow: only a length past the largest double
        // is too large (infinite here, no value in the column).
        if (PowerScale::Plain(x[i], y[i], z[i], PowerScale::kFloatSquares)) {
            const double fx = static_cast<float>(x[i]);
            const double fy = static_cast<float>(y[i]);
            const double fz = static_cast<float>(z[i]);
            out[i] = std::sqrt(fx * fx + fy * fy + fz * fz);
            continue;
        }
        const double scale = PowerScale::Down(x[i], y[i], z[i]);
        const double fx = static_cast<float>(x[i] * scale);
        const double fy = static_cast<float>(y[i] * scale);
        const double fz = static_cast<float>(z[i] * scale);
        out[i] = PowerScale::Up(std::sqrt(fx * fx + fy * fy + fz * fz), scale);
    }
}

bool Odba(const double* x, const double* y, const double* z, size_t n, int window, double* out)
{
    if (window < 1)
        return false;
    const MissingSamples mx(x, std::int64_t(n)), my(y, std::int64_t(n)), mz(z, std::int64_t(n));
    const MissingSamples* const missing[3] = {&mx, &my, &mz};
    OdbaRows(x, y, z, n, window, missing, 0, n, out);
    return true;
}

void OdbaRows(const double* x, const double* y, const double* z, size_t n, int window,
              const MissingSamples* const missing[3], size_t first, size_t last, double* out)
{
    last = std::min(last, n);
    if (first >= last)
        return;
    // Near both ends the static acceleration is the sample itself (as in the
    // moving average), so the dynamic part there is 0.
    std::fill(out, out + (last - first), 0.0);
    std::vector<double> still(last - first);
    const double* axes[3] = {x, y, z};
    for (int k = 0; k < 3; ++k) {
        MovingAverageRows(axes[k], n, window, *missing[k], first, last, still.data());
        const double* axis = axes[k] + first;
        for (size_t i = 0; i < last - first; ++i)
            out[i] += std::fabs(axis[i] - still[i]);
    }
}

void PitchRoll(const double* x, const double* y, const double* z, size_t n, double* pitch, double* roll)
{
    for (size_t i = 0; i < n; ++i) {
        if (Lacks(x[i], y[i], z[i])) {
            pitch[i] = roll[i] = kNone;
            continue;
        }
        // An angle does not change with the vector's scale; its squares
        // past 1e154 would.
        const double scale =
            PowerScale::Plain(x[i], y[i], z[i], PowerScale::kDoubleSquares) ? 1.0 : PowerScale::Down(x[i], y[i], z[i]);
        const double ax = x[i] * scale;
        const double ay = y[i] * scale;
        const double az = z[i] * scale;
        pitch[i] = std::atan2(ay, std::sqrt(ax * ax + az * az)) * 180.0 / kPi;
        roll[i] = std::atan2(ax, std::sqrt(ay * ay + az * az)) * 180.0 / kPi;
    }
}

} // namespace ColumnMath
