// ColumnMath routines of DataProcessor's further operations (compass
// extremes, energy, threshold, rotation, compass heading).
#include "columnmath.h"

#include "DataHandler/missingsamples.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

namespace {

// Written on rows without a result. It is not finite, so a later operation reading the column
// takes the row as missing.
const double kNoResult = std::numeric_limits<double>::quiet_NaN();

} // namespace

// The bounds are only widened, so a scan may be split: [0, 100) followed by [100, 200) ends like
// [0, 200). If no row holds a value, both bounds stay as passed in.
int ColumnMath::ExtendExtremes(const double* v, int from, int to, double& minimum, double& maximum)
{
    int missing = 0;
    for (int i = from; i < to; ++i) {
        if (MissingSamples::IsMissing(v[i])) {
            ++missing;
            continue;
        }
        minimum = std::min(minimum, v[i]);
        maximum = std::max(maximum, v[i]);
    }
    return missing;
}

// The test matters for infinite samples, which would stay infinite after the subtraction instead
// of becoming NaN.
void ColumnMath::Offset(const double* v, size_t n, double offset, double* out)
{
    for (size_t i = 0; i < n; ++i)
        out[i] = MissingSamples::IsMissing(v[i]) ? kNoResult : v[i] - offset;
}

bool ColumnMath::Energy(const double* v, size_t n, int window, double* out)
{
    if (window < 1)
        return false;
    EnergyRows(v, n, window, MissingSamples(v, std::int64_t(n)), 0, n, out);
    return true;
}

void ColumnMath::EnergyRows(const double* v, size_t n, int window, const MissingSamples& missing, size_t first,
                            size_t last, double* out)
{
    // Halving rounds down, so windows 4 and 5 both give h = 2 and sum four squares. Signed 64-bit
    // values are used because c - h can fall below 0.
    const std::int64_t h = std::max(window, 1) / 2;
    const std::int64_t count = std::int64_t(n);
    const std::int64_t from = std::int64_t(first);
    const std::int64_t to = std::min(std::int64_t(last), count);
    if (from >= to)
        return;
    if (h == 0) {
        std::fill(out, out + (to - from), 0.0);
        return;
    }
    // A row near an end sums the part of its window inside the data.
    auto direct = [&](std::int64_t c) {
        const std::int64_t lo = std::max<std::int64_t>(0, c - h);
        const std::int64_t hi = std::min(c + h, count);
        double sum = 0.0;
        for (std::int64_t j = lo; j < hi; ++j)
            sum += v[j] * v[j];
        // The count of missing samples decides, not the sum, so a sum of present values that
        // overflows stays infinite here.
        out[c - from] = missing.CountIn(lo, hi) > 0 ? kNoResult : sum;
    };
    // Rows whose whole window [c - h, c + h) lies in the data take the sum
    // of the 2h squares starting at c - h.
    const std::int64_t a = std::max(from, h);
    // With 10 rows and h = 2 the whole windows belong to rows 2 to 8; row 8 covers [6, 10).
    const std::int64_t b = std::min(to, count - h + 1);
    for (std::int64_t c = from; c < std::min(to, a); ++c)
        direct(c);
    // WindowSums takes window starts, hence the shift by h; the final argument makes it sum
    // squares instead of values.
    if (a < b)
        missing.WindowSums(v, a - h, b - h, int(2 * h), out + (a - from), true);
    // Starting at the larger of a and b writes each row once even if no whole window fits: 3 rows
    // with h = 2 give a = b = 2, so the first loop does rows 0 and 1 and this one row 2.
    for (std::int64_t c = std::max(a, b); c < to; ++c)
        direct(c);
}

void ColumnMath::Threshold(const double* v, size_t n, double threshold, double* out)
{
    for (size_t i = 0; i < n; ++i)
        out[i] = MissingSamples::IsMissing(v[i]) ? kNoResult : (v[i] >= threshold ? 1.0 : -1.0);
}

// A pitch of 90 degrees takes (0, 1, 0) to (0, 0, 1), and a roll of 90 then takes that to (1, 0,
// 0). Swapping the two turns would give other results.
void ColumnMath::RotateVectors(const double* x, const double* y, const double* z, const double* pitch,
                               const double* roll, size_t n, double* outX, double* outY, double* outZ)
{
    for (size_t i = 0; i < n; ++i) {
        if (MissingSamples::IsMissing(x[i]) || MissingSamples::IsMissing(y[i]) || MissingSamples::IsMissing(z[i])
            || MissingSamples::IsMissing(pitch[i]) || MissingSamples::IsMissing(roll[i])) {
            outX[i] = outY[i] = outZ[i] = kNoResult;
            continue;
        }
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

// A vector along -x gives 0 degrees and one along +y gives 90; results lie between -180 and 180.
void ColumnMath::CompassHeading(const double* x, const double* y, size_t n, double* out)
{
    for (size_t i = 0; i < n; ++i)
        out[i] = MissingSamples::IsMissing(x[i]) || MissingSamples::IsMissing(y[i])
                     ? kNoResult
                     : double(float(std::atan2(y[i], -x[i]) * 180.0 / kPi));
}
