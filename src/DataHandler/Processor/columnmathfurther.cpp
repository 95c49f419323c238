// ColumnMath routines of DataProcessor's further operations (compass
// extremes, energy, threshold, rotation, compass heading).
#include "columnmath.h"

#include "DataHandler/runningsums.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

void ColumnMath::Extremes(const double* v, int from, int to, double& minimum, double& maximum)
{
    minimum = v[from];
    maximum = v[from];
    ExtendExtremes(v, from + 1, to, minimum, maximum);
}

void ColumnMath::ExtendExtremes(const double* v, int from, int to, double& minimum, double& maximum)
{
    for (int i = from; i < to; ++i) {
        minimum = std::min(minimum, v[i]);
        maximum = std::max(maximum, v[i]);
    }
}

void ColumnMath::Offset(const double* v, size_t n, double offset, double* out)
{
    for (size_t i = 0; i < n; ++i)
        out[i] = v[i] - offset;
}

bool ColumnMath::Energy(const double* v, size_t n, int window, double* out)
{
    if (window < 1)
        return false;
    const std::int64_t h = window / 2;
    const std::int64_t count = std::int64_t(n);
    auto direct = [&](std::int64_t c) {
        double sum = 0.0;
        for (std::int64_t j = std::max<std::int64_t>(0, c - h); j < std::min(c + h, count); ++j)
            sum += v[j] * v[j];
        out[c] = sum;
    };
    if (h == 0) {
        std::fill(out, out + n, 0.0);
        return true;
    }
    // Rows whose whole window [c - h, c + h) lies in the data take the sum
    // of the 2h squares starting at c - h; the few rows near the ends are
    // summed directly.
    const std::int64_t first = h;
    const std::int64_t last = count - h; // rows first .. last
    if (last >= first) {
        RunningSums::WindowSquareSums(v, 0, first - h, last - h + 1, int(2 * h), out + first);
        for (std::int64_t c = 0; c < first; ++c)
            direct(c);
        for (std::int64_t c = last + 1; c < count; ++c)
            direct(c);
    } else {
        for (std::int64_t c = 0; c < count; ++c)
            direct(c);
    }
    return true;
}

void ColumnMath::Threshold(const double* v, size_t n, double threshold, double* out)
{
    for (size_t i = 0; i < n; ++i)
        out[i] = v[i] >= threshold ? 1.0 : -1.0;
}

void ColumnMath::RotateVectors(const double* x, const double* y, const double* z, const double* pitch,
                               const double* roll, size_t n, double* outX, double* outY, double* outZ)
{
    for (size_t i = 0; i < n; ++i) {
        const float p = float(pitch[i] * kPi / 180.0);
        const float r = float(roll[i] * kPi / 180.0);
        const float sp = std::sin(p), cp = std::cos(p);
        const float sr = std::sin(r), cr = std::cos(r);
        const float fx = float(x[i]), fy = float(y[i]), fz = float(z[i]);
        // About x by pitch, then about y by roll.
        const float y1 = cp * fy - sp * fz;
        const float z1 = sp * fy + cp * fz;
        outX[i] = cr * fx + sr * z1;
        outY[i] = y1;
        outZ[i] = -sr * fx + cr * z1;
    }
}

void ColumnMath::CompassHeading(const double* x, const double* y, size_t n, double* out)
{
    for (size_t i = 0; i < n; ++i)
        out[i] = float(std::atan2(y[i], -x[i]) * 180.0 / kPi);
}
