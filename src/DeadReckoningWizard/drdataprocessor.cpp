/*
 * Turns accelerometer and compass samples into pitch, roll, heading and VeDBA, and has
 * DRPathBuilder integrate heading and speed into positions. The array routines work on plain
 * pointers and trust their lengths; the data-set operations check columns, window and calibration
 * first and then call them. A heading is made in a fixed order: subtract the hard-iron offset,
 * normalise, level with pitch and roll, optionally undo the soft-iron stretch, then take the angle
 * of the horizontal part. A refusal returns false or null with its reason in m_ErrorText, and the
 * operations that can be cancelled report that through m_Cancelled. m_LeftOut and m_Bridged carry
 * counts from the last operation.
 */
#include "drdataprocessor.h"

#include "Common/progressreporter.h"

#include "Common/mathconstants.h"
#include "Common/powerscale.h"
#include "CutHandler/cutsegment.h"
#include "DataHandler/dataset.h"
#include "DataHandler/drattributename.h"
#include "DataHandler/headyawcollection.h"
#include "DataHandler/missingsamples.h"
#include "DataHandler/runningsums.h"
#include "DataHandler/trackpath.h"
#include "DeadReckoningWizard/Numeric/ellipsoidfit.h"
#include "DeadReckoningWizard/drcolumnwriter.h"
#include "DeadReckoningWizard/drpathbuilder.h"
#include "DeadReckoningWizard/drrunrecord.h"
#include "LabelHandler/behaviorlabel.h"
#include "LabelHandler/labelinstance.h"

#include <QDebug>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <utility>
#include <vector>

namespace {

using MathConstants::kPi;
// Rows per block wherever rows are streamed: the block buffers stay in the
// cache and nothing of the data's size is allocated.
const int kBlock = 4096;

// Ranges are half-open: from 0 to n covers all n rows. An empty or reversed range is refused, so a
// calibration range left at 0 to 0 counts as not set.
inline bool RangeInside(int from, int to, int rows)
{
    return from >= 0 && from < to && to <= rows;
}

// The unit vector of (a, b, c) in single precision: squares summed as
// b^2 + a^2, then + c^2; a zero vector stays zero. The vector is scaled by
// a power of two first: a unit vector has no scale, and the float squares
// of a sample past 1e19 (or the sample itself past 3e38) would overflow.
inline void UnitFloat(double a, double b, double c, float& ua, float& ub, float& uc)
{
    const double scale = PowerScale::Plain(a, b, c, PowerScale::kFloatSquares) ? 1.0 : PowerScale::Down(a, b, c);
    const float fa = float(a * scale), fb = float(b * scale), fc = float(c * scale);
    const float s = fb * fb + fa * fa + fc * fc;
    const float length = float(std::sqrt(double(s)));
    // A zero length would make the divisions below 0/0, so such a vector is handed back as it is.
    if (length == 0.0f) {
        ua = fa;
        ub = fb;
        uc = fc;
        return;
    }
    ua = fa / length;
    ub = fb / length;
    uc = fc / length;
}

// Turns (a, z) by the angle whose sine over the (sFirst, gz) hypotenuse
// takes the gravity direction into the plane of the other axis b, then
// (b, z) by the angle of cosine cSecond and sine sSecond onto z.
inline void TurnOntoZ(float sFirst, float gz, float cSecond, float sSecond, float& a, float& b, float& z)
{
    // With no length in the (sFirst, gz) plane there is no direction to turn by, and the sine 0
    // and cosine 1 make the first turn leave the vector alone.
    const float norm = std::sqrt(sFirst * sFirst + gz * gz);
    const float sinFirst = norm > 0.0f ? sFirst / norm : 0.0f;
    const float cosFirst = norm > 0.0f ? gz / norm : 1.0f;
    // The second turn must use z1, the z that the first turn made, and both first results need the
    // old a and z. That is why the arguments are written only at the end.
    const float a1 = cosFirst * a - sinFirst * z;
    const float z1 = sinFirst * a + cosFirst * z;
    const float b2 = cSecond * b - sSecond * z1;
    const float z2 = sSecond * b + cSecond * z1;
    a = a1;
    b = b2;
    z = z2;
}

// Levels one vector (see DRDataProcessor::TiltCorrection); p and r in
// radians, mode 0 or 1 (modes 2 and 3 arrive here with negated angles).
inline void LevelVector(float p, float r, bool aboutXFirst, float& x, float& y, float& z)
{
    // Angles that together pass 90 degrees fit no unit gravity direction: 60 and 60 give 0.25 -
    // 0.75 = -0.5 below. The max turns that into 0, so that the root gives 0 and not NaN.
    const float sp = std::sin(p), cp = std::cos(p);
    const float sr = std::sin(r), cr = std::cos(r);
    // z of the gravity direction (sin r, sin p, gz); 1 - sp^2 - sr^2 written
    // as cp^2 - sr^2 keeps its digits for small tilts.
    const float gz = std::sqrt(std::max(0.0f, cp * cp - sr * sr));
    // Both orders take the gravity direction to (0, 0, 1) but may leave a different turn about z,
    // and with it a different heading. For p = 30 degrees and r = 0 the direction is (0, 0.5,
    // 0.866): the first turn gives y = 0.866 * 0.5 - 0.5 * 0.866 = 0 and z = 0.25 + 0.75 = 1, and
    // the second changes nothing.
    if (aboutXFirst)
        TurnOntoZ(sp, gz, cr, sr, y, x, z); // Rx(p') takes g into the x-z plane, then Ry(-r) onto z.
    else
        TurnOntoZ(sr, gz, cp, sp, x, y, z); // Ry(-r') takes g into the y-z plane, then Rx(p) onto z.
}

// atan2(y, x) in degrees for x >= 0; atan of the quotient costs half of
// atan2 and differs from it only in rounding.
inline double Inclination(double y, double x)
{
    // At x = 0 the quotient would divide by zero, so atan2 takes over: it gives 90 or -90 degrees,
    // and 0 when y is 0 as well. A NaN x also fails the test and comes out as NaN.
    return (x > 0.0 ? std::atan(y / x) : std::atan2(y, x)) * 180.0 / kPi;
}

// Converts in double and rounds to float once, at the end, because the levelling that uses these
// angles works in single precision.
inline float Radians(double degrees)
{
    return float(degrees * kPi / 180.0);
}

// Extremes of the values present among values[from .. to - 1], each
// tracked on its own; false when none is present. *missing grows by the
// rows that held none.
bool MinMax(const double* values, int from, int to, double& minimum, double& maximum, int* missing)
{
    // The extremes start reversed, so the first value present sets both, and a range without
    // values still has minimum above maximum, which the return tests. The values 3, missing, 1
    // give maximum 3 and minimum 1 and add one to *missing.
    minimum = std::numeric_limits<double>::infinity();
    maximum = -minimum;
    for (int i = from; i < to; ++i) {
        if (MissingSamples::IsMissing(values[i])) {
            ++*missing;
            continue;
        }
        if (values[i] > maximum)
            maximum = values[i];
        if (values[i] < minimum)
            minimum = values[i];
    }
    return minimum <= maximum;
}

// The mean of the values present among values[from .. to - 1] (NaN for none).
double Mean(const double* values, int from, int to)
{
    return PresentStatistics::Of(values + from, to - from).mean;
}

// The missing samples of three columns of n rows.
struct MissingOfThree
{
    MissingSamples a, b, c;
    MissingOfThree(const double* x, const double* y, const double* z, int n)
        : a(x, n)
        , b(y, n)
        , c(z, n)
    {
    }
    // NaN for the windows of [first, last) that hold a missing sample of
    // any of the three.
    void MarkWindows(int first, int last, int w, double* out) const
    {
        // Writes over sums already in out, so it has to run after the sums of that block are
        // computed.
        for (const MissingSamples* m : {&a, &b, &c})
            m->MarkWindows(first, last, w, out);
    }
};

// Blocks of kBlock rows between two looks for a cancel (a few milliseconds).
const int kBlocksPerLook = 16;

// VeDBA of rows [from, to), every one at least half a window from both
// ends; no value where the window holds a missing sample. False when the
// progress reporter (may be null) cancelled: the rows from there on are
// not written.
bool VeDBARows(const double* x, const double* y, const double* z, const MissingOfThree& missing, int half, int from,
               int to, double* out, ProgressReporter* progress)
{
    // The window is centred on its row and therefore has an odd length: an even request grows by
    // one, so 40 rows give half = 20 and w = 41.
    const int w = 2 * half + 1;
    const double count = double(w);
    std::vector<double> sx(kBlock), sy(kBlock), sz(kBlock);
    int blocks = 0;
    for (int b = from; b < to; b += kBlock) {
        // Blocks are counted only when there is a reporter. The first look comes at the 16th
        // block, so a call over fewer rows than that never asks for a cancel and its caller has
        // to.
        if (progress && ++blocks % kBlocksPerLook == 0) {
            if (progress->Cancelled())
                return false;
            progress->Update(b);
        }
        const int e = std::min(to, b + kBlock);
        // The sums are indexed by window start, and the window starting at s is centred on row s +
        // half. Starts b - half to e - half therefore line up with rows b to e: with half = 20,
        // row 20 uses the window over rows 0 to 40.
        missing.a.WindowSums(x, b - half, e - half, w, sx.data());
        missing.b.WindowSums(y, b - half, e - half, w, sy.data());
        missing.c.WindowSums(z, b - half, e - half, w, sz.data());
        for (int i = b; i < e; ++i) {
            const int k = i - b;
            // What remains after taking away the window's mean is the dynamic part of the
            // acceleration, and its length over the three axes is the row's value.
            double dx = x[i] - sx[k] / count;
            double dy = y[i] - sy[k] / count;
            double dz = z[i] - sz[k] / count;
            // Scaled before squaring: a length that fits is computed, only
            // one past the largest double is infinite (and told).
            if (PowerScale::Plain(dx, dy, dz, PowerScale::kDoubleSquares)) {
                out[i] = std::sqrt(dx * dx + dy * dy + dz * dz);
                continue;
            }
            const double scale = PowerScale::Down(dx, dy, dz);
            dx *= scale;
            dy *= scale;
            dz *= scale;
            out[i] = PowerScale::Up(std::sqrt(dx * dx + dy * dy + dz * dz), scale);
        }
    }
    return true;
}

} // namespace

// Always returns false, so that a check can end in "return Refuse(...)". Methods that return a
// pointer call it and then return null themselves.
bool DRDataProcessor::Refuse(const QString& text)
{
    m_ErrorText = text;
    return false;
}

bool DRDataProcessor::CheckData(const DataSet* data)
{
    // Clears what the previous operation left, so this check must come before any other: a later
    // call would wipe an error text or a count already gathered. The cancel flag is not touched
    // here; operations that can be cancelled reset it themselves.
    m_ErrorText.clear();
    m_LeftOut = 0;
    if (!data)
        return Refuse(QStringLiteral("No data set."));
    return true;
}

// The column must reach at least the row count, because the array routines read that many values
// through the bare pointer. A null pointer passes only for a set without rows.
bool DRDataProcessor::CheckAttribute(const DataSet* data, int attribute)
{
    if (attribute < 0 || attribute >= data->GetAttributeCount()
        || data->GetColumnLength(attribute) < data->GetItemCount()
        || (data->GetItemCount() > 0 && !data->GetColumnData(attribute)))
        return Refuse(QStringLiteral("Attribute %1 is not a column of the data set.").arg(attribute));
    return true;
}

// A window of 1 is accepted: every row is then its own mean, which makes VeDBA 0 wherever the
// samples are present.
bool DRDataProcessor::CheckWindow(int window)
{
    if (window < 1)
        return Refuse(QStringLiteral("The window must be at least 1 row (%1 given).").arg(window));
    return true;
}

// ---------------------------------------------------------------------------
// Array routines

void DRDataProcessor::NormalizeVectors(double* x, double* y, double* z, int n)
{
    // One missing axis takes away the whole vector, since the other two no longer tell its
    // direction. The results have float precision even though they are stored as doubles: (3, 4,
    // 0) becomes about (0.6, 0.8, 0).
    for (int i = 0; i < n; ++i) {
        if (MissingSamples::IsMissing(x[i]) || MissingSamples::IsMissing(y[i]) || MissingSamples::IsMissing(z[i])) {
            x[i] = y[i] = z[i] = std::numeric_limits<double>::quiet_NaN();
            continue;
        }
        float ux, uy, uz;
        UnitFloat(x[i], y[i], z[i], ux, uy, uz);
        x[i] = ux;
        y[i] = uy;
        z[i] = uz;
    }
}

void DRDataProcessor::NormalizeVectors2D(double* x, double* y, int n)
{
    for (int i = 0; i < n; ++i) {
        // The scale goes on both components alike, so it leaves the direction as it is. Only a
        // zero length is skipped, which keeps the old values; there is no test for missing samples
        // as in the routine for three axes.
        const double scale = PowerScale::Down(x[i], y[i]);
        const float fx = float(x[i] * scale), fy = float(y[i] * scale);
        const float s = fy * fy + fx * fx;
        const float length = float(std::sqrt(double(s)));
        if (length == 0.0f)
            continue;
        x[i] = fx / length;
        y[i] = fy / length;
    }
}

void DRDataProcessor::TiltCorrection(const double* pitch, const double* roll, double* x, double* y, double* z, int n,
                                     int mode)
{
    // An unknown mode returns without levelling and without a message, so the vectors keep their
    // values.
    if (mode < 0 || mode > 3)
        return;
    // Modes 0 and 2 turn about x first, modes 1 and 3 about y first; modes 2 and 3 do the same
    // with both angles negated. Pitch and roll are given in degrees, one pair for each vector.
    const bool aboutXFirst = mode == 0 || mode == 2;
    const float sign = mode < 2 ? 1.0f : -1.0f;
    for (int i = 0; i < n; ++i) {
        float fx = float(x[i]), fy = float(y[i]), fz = float(z[i]);
        LevelVector(sign * Radians(pitch[i]), sign * Radians(roll[i]), aboutXFirst, fx, fy, fz);
        x[i] = fx;
        y[i] = fy;
        z[i] = fz;
    }
}

void DRDataProcessor::ComputePitchRoll(const double* a, const double* b, const double* c, int n, int window,
                                       double* pitchOut, double* rollOut)
{
    // Rows less than half a window from either end get 0. The edge keeps both fills inside short
    // arrays: with n = 10 and half = 20 the first fill covers all 10 rows and the second runs from
    // 10 to 10, which is nothing.
    const int half = std::max(window, 1) / 2;
    const int w = 2 * half + 1;
    const int edge = std::min(half, n);
    std::fill(pitchOut, pitchOut + edge, 0.0);
    std::fill(rollOut, rollOut + edge, 0.0);
    std::fill(pitchOut + std::max(n - half, edge), pitchOut + n, 0.0);
    std::fill(rollOut + std::max(n - half, edge), rollOut + n, 0.0);
    if (n < w)
        return;

    // The unit vectors of a block of windows, then the windows' sums; each
    // sample is normalised once (the same floats a fresh window would make).
    // A row that lacks a value counts as 0 in the sums, and the windows
    // holding one have no value.
    const MissingOfThree missing(a, b, c, n);
    std::vector<double> ua(kBlock + w), ub(kBlock + w), uc(kBlock + w);
    std::vector<double> sa(kBlock), sb(kBlock), sc(kBlock);
    // Loops over window starts and writes each result at the window's centre. With n = 100 and w =
    // 41 the starts run from 0 to 59 and fill rows 20 to 79, which leaves exactly the 20 rows at
    // each end at the 0 set above.
    const int firstStart = 0, endStart = n - w + 1; // window starts
    for (int s0 = firstStart; s0 < endStart; s0 += kBlock) {
        const int s1 = std::min(endStart, s0 + kBlock);
        // The last window of the block reaches w - 1 rows past its start, so the block needs that
        // many vectors more than it has starts: 4096 starts with w = 41 need 4136. The buffers of
        // kBlock + w hold them.
        const int positions = s1 - s0 + w - 1;
        for (int k = 0; k < positions; ++k) {
            float fa, fb, fc;
            UnitFloat(a[s0 + k], b[s0 + k], c[s0 + k], fa, fb, fc);
            const bool lacks = MissingSamples::IsMissing(a[s0 + k]) || MissingSamples::IsMissing(b[s0 + k])
                               || MissingSamples::IsMissing(c[s0 + k]);
            ua[k] = lacks ? 0.0 : fa;
            ub[k] = lacks ? 0.0 : fb;
            uc[k] = lacks ? 0.0 : fc;
        }
        RunningSums::WindowSums(ua.data(), s0, s0, s1, w, sa.data());
        RunningSums::WindowSums(ub.data(), s0, s0, s1, w, sb.data());
        RunningSums::WindowSums(uc.data(), s0, s0, s1, w, sc.data());
        // Marking the first axis alone is enough: mA enters both formulas below, so its NaN
        // reaches pitch and roll alike.
        missing.MarkWindows(s0, s1, w, sa.data());
        for (int s = s0; s < s1; ++s) {
            const int k = s - s0;
            const double mA = sa[k] / double(w);
            const double mB = sb[k] / double(w);
            const double mC = sc[k] / double(w);
            // Pitch is the inclination of axis b against the plane of the other two, roll that of
            // axis a. Means of (0, 0.5, 0.866) give a pitch of 30 degrees and a roll of 0. Both
            // stay within -90 to 90, since the second argument is a root.
            pitchOut[s + half] = Inclination(mB, std::sqrt(mA * mA + mC * mC));
            rollOut[s + half] = Inclination(mA, std::sqrt(mB * mB + mC * mC));
        }
    }
}

// Without a reporter the work can't be cancelled, so the result of the other overload is always
// true and can be dropped.
void DRDataProcessor::ComputeVeDBA(const double* x, const double* y, const double* z, int n, int window, double* out)
{
    ComputeVeDBA(x, y, z, n, window, out, nullptr);
}

bool DRDataProcessor::ComputeVeDBA(const double* x, const double* y, const double* z, int n, int window, double* out,
                                   ProgressReporter* progress)
{
    const int half = std::max(window, 1) / 2;
    // Data too short for one full window is no failure: all rows get 0 and the call succeeds.
    if (n < 2 * half + 1) {
        std::fill(out, out + n, 0.0);
        return true;
    }
    // Only the ends hold no window; every other row is written once, so a
    // week of rows is touched once, in order.
    std::fill(out, out + half, 0.0);
    // The two ends and the rows from half to n - half together cover the array exactly once. After
    // a cancel the middle is only partly written, so the caller has to discard the array, as VeDBA
    // does.
    std::fill(out + (n - half), out + n, 0.0);
    return VeDBARows(x, y, z, MissingOfThree(x, y, z, n), half, half, n - half, out, progress);
}

// The angle lies between -180 and 180 degrees and isn't wrapped to 0 to 360: (0, 1) gives 90 and
// (0, -1) gives -90. The length of the vector has no influence, so the input needs no normalising.
void DRDataProcessor::HeadingAngles(const double* x, const double* y, int n, double* out)
{
    for (int i = 0; i < n; ++i)
        out[i] = std::atan2(y[i], x[i]) * 180.0 / kPi;
}

// Levels x, y and z in place, so the caller's vectors are changed even when the write is refused.
// Pitch and roll need as many values as x has, and the column writer refuses a heading whose
// length is not the row count.
bool DRDataProcessor::WriteLevelledHeading(DataSet* data, const double* pitch, const double* roll,
                                           std::vector<double>& x, std::vector<double>& y, std::vector<double>& z,
                                           QString* error)
{
    const int n = int(x.size());
    TiltCorrection(pitch, roll, x.data(), y.data(), z.data(), n, 0);
    std::vector<double> heading(static_cast<size_t>(n));
    HeadingAngles(x.data(), y.data(), n, heading.data());
    return DRColumnWriter::Replace(data, DRAttributeName(DR_HEAD_YAW_ANGLE), std::move(heading), error);
}

// The angle, in radians, is the direction of the longest axis of the ellipse, and ratio is the
// shortest length over the longest. With an angle of 90 degrees and ratio 0.5, (0, 2) turns to (2,
// 0), shrinks to (1, 0) and turns back to (0, 1), while (1, 0) keeps its length. The vectors must
// already be centred on zero.
void DRDataProcessor::ApplySoftIron(double* x, double* y, int n, double angle, double ratio)
{
    const double c = std::cos(angle), s = std::sin(angle);
    for (int i = 0; i < n; ++i) {
        // Turn the major axis onto x, compress it, turn back.
        const double x1 = (c * x[i] + s * y[i]) * ratio;
        const double y1 = -s * x[i] + c * y[i];
        x[i] = c * x1 - s * y1;
        y[i] = s * x1 + c * y1;
    }
}

// ---------------------------------------------------------------------------
// Calibration

bool DRDataProcessor::HardIronOffset(DataSet* data, HeadYawCollection* collection, const double* x, const double* y,
                                     const double* z, const double* pitch, double offset[3])
{
    // The offset has three sources, tried in order: one already set in the calibration, extremes
    // set there, and last the extremes measured over the flat and side rows. While a set offset is
    // present, changed ranges or extremes have no effect.
    HeadYawCalibration* calibration = collection->GetCalibration();
    if (calibration->IsOffsetSet()) {
        calibration->GetOffset(offset[0], offset[1], offset[2]);
        qDebug() << "Offset: " << offset[0] << offset[1] << offset[2];
        return true;
    }
    double minimum[3], maximum[3];
    if (calibration->IsMinMaxSet()) {
        calibration->GetMin(minimum[0], minimum[1], minimum[2]);
        calibration->GetMax(maximum[0], maximum[1], maximum[2]);
    } else {
        const int rows = data->GetItemCount();
        const int fF = calibration->GetFlatFrom(), fT = calibration->GetFlatTo();
        const int sF = calibration->GetSideFrom(), sT = calibration->GetSideTo();
        if (!RangeInside(fF, fT, rows) || !RangeInside(sF, sT, rows))
            return Refuse(QStringLiteral("The flat and side calibration ranges must be set inside the data "
                                         "(flat %1 to %2, side %3 to %4, %5 rows).")
                              .arg(fF)
                              .arg(fT)
                              .arg(sF)
                              .arg(sT)
                              .arg(rows));
        // Pitch is needed only on this path, so a caller with a set offset or set extremes may
        // pass null.
        if (!pitch)
            return Refuse(QStringLiteral("No pitch values for the compass calibration."));
        // Extremes and the mean pitch of the values present: a missing
        // sample must not make the offset, and every corrected row with it,
        // no value.
        const double flatPitch = Mean(pitch, fF, fT);
        const double sidePitch = Mean(pitch, sF, sT);
        // X is always measured over the flat rows and z over the side rows. Y uses the range whose
        // mean pitch is nearer to 0: flat 5 and side 80 choose the flat rows, flat -70 and side 10
        // the side rows. If either mean is NaN the comparison is false and the flat rows are used.
        const bool yOnSide = std::fabs(flatPitch) > std::fabs(sidePitch);
        const double* axes[3] = {x, y, z};
        const std::pair<int, int> ranges[3] = {
            {fF, fT}, yOnSide ? std::make_pair(sF, sT) : std::make_pair(fF, fT), {sF, sT}};
        for (int k = 0; k < 3; ++k) {
            // Missing samples are counted for each axis, so a row that lacks two axes measured
            // over it adds two to m_LeftOut.
            if (!MinMax(axes[k], ranges[k].first, ranges[k].second, minimum[k], maximum[k], &m_LeftOut))
                return Refuse(QStringLiteral("The compass %1 values of rows %2 to %3 are all missing: the hard-iron "
                                             "offset needs values there.")
                                  .arg(QChar('X' + k))
                                  .arg(ranges[k].first)
                                  .arg(ranges[k].second));
        }
    }
    // The offset is the middle between the extremes: a minimum of -20 and a maximum of 60 give 20,
    // and the corrected axis then runs from -40 to 40.
    for (int k = 0; k < 3; ++k)
        offset[k] = (maximum[k] + minimum[k]) * 0.5;
    // Stored only once every check has passed, so a refusal leaves the calibration as it was.
    calibration->SetMin(minimum[0], minimum[1], minimum[2]);
    calibration->SetMax(maximum[0], maximum[1], maximum[2]);
    calibration->SetOffset(offset[0], offset[1], offset[2]);
    return true;
}

// Finds the longest and shortest horizontal vector of the calibration rows: the longest gives the
// angle of the major axis, the two lengths the ratio. The rows come through read(first row, count,
// x, y), at most kBlock at a time, so that Heading can compute its levelled vectors on the fly
// while SoftIronCorrection just copies its arrays. The lengths are taken from zero, so the values
// read must have lost their hard-iron offset already.
template <typename Read>
bool DRDataProcessor::SoftIronParameters(int rows, HeadYawCollection* collection, Read read, double& angle,
                                         double& ratio)
{
    const HeadYawCalibration* calibration = collection->GetCalibration();
    const std::pair<int, int> ranges[2] = {{calibration->GetFlatFrom(), calibration->GetFlatTo()},
                                           {calibration->GetSideFrom(), calibration->GetSideTo()}};
    double largest = -std::numeric_limits<double>::infinity();
    double smallest = std::numeric_limits<double>::infinity();
    double largestX = 0.0, largestY = 0.0;
    bool any = false;
    std::vector<double> bx(kBlock), by(kBlock);
    for (const auto& range : ranges) {
        // One usable range is enough; a range that is unset or outside the data is passed over,
        // and only when both are is the call refused.
        if (!RangeInside(range.first, range.second, rows))
            continue;
        any = true;
        for (int b = range.first; b < range.second; b += kBlock) {
            const int count = std::min(kBlock, range.second - b);
            read(b, count, bx.data(), by.data());
            for (int k = 0; k < count; ++k) {
                if (MissingSamples::IsMissing(bx[k]) || MissingSamples::IsMissing(by[k])) {
                    // Counted by row here, whichever of the two values is missing. A row that lies
                    // in both ranges is read, and counted, twice; for the extremes that makes no
                    // difference.
                    ++m_LeftOut;
                    continue;
                }
                const double m = std::sqrt(bx[k] * bx[k] + by[k] * by[k]);
                if (m > largest) {
                    largest = m;
                    largestX = bx[k];
                    largestY = by[k];
                }
                if (m < smallest)
                    smallest = m;
            }
        }
    }
    if (!any)
        return Refuse(QStringLiteral("The soft-iron correction needs a flat or side calibration range inside "
                                     "the data."));
    // Still minus infinity when every row was missing, and 0 when all vectors were zero. Both stop
    // here, ahead of the division by largest.
    if (!(largest > 0.0))
        return Refuse(QStringLiteral("The calibration rows hold no horizontal compass values."));
    angle = std::atan2(largestY, largestX);
    // A longest vector of (0, 2) and a shortest length of 1 give an angle of 90 degrees and a
    // ratio of 0.5. The ratio can't exceed 1, so the correction shrinks the major axis and never
    // stretches the minor one.
    ratio = smallest / largest;
    return true;
}

// ---------------------------------------------------------------------------
// Data-set operations

bool DRDataProcessor::CompassCorrection(DataSet* data, HeadYawCollection* collection, double* x, double* y, double* z,
                                        const double* pitch, const double* /*roll*/)
{
    if (!CheckData(data))
        return false;
    if (!collection || !x || !y || !z)
        return Refuse(QStringLiteral("No compass calibration or compass values."));
    double offset[3];
    // The offset is settled over the uncorrected arrays before the loop below changes them. The
    // arrays must hold a value for each row of the data set, and after a refusal they are
    // unchanged.
    if (!HardIronOffset(data, collection, x, y, z, pitch, offset))
        return false;
    const int n = data->GetItemCount();
    for (int i = 0; i < n; ++i) {
        x[i] -= offset[0];
        y[i] -= offset[1];
        z[i] -= offset[2];
    }
    return true;
}

bool DRDataProcessor::CompassCorrection2D(DataSet* data, HeadYawCollection* collection, double* x, double* y)
{
    if (!CheckData(data))
        return false;
    if (!collection || !x || !y)
        return Refuse(QStringLiteral("No compass calibration or compass values."));
    // Uses the flat rows alone and works from them afresh on each call: the offset and extremes
    // held in the calibration are neither read nor set.
    const HeadYawCalibration* calibration = collection->GetCalibration();
    const int n = data->GetItemCount();
    const int from = calibration->GetFlatFrom(), to = calibration->GetFlatTo();
    if (!RangeInside(from, to, n))
        return Refuse(QStringLiteral("The flat calibration range must be set inside the data."));
    double minX, maxX, minY, maxY;
    // Both axes must pass before any value changes, so a refusal leaves x and y as they were.
    if (!MinMax(x, from, to, minX, maxX, &m_LeftOut) || !MinMax(y, from, to, minY, maxY, &m_LeftOut))
        return Refuse(QStringLiteral("The compass values of the flat rows %1 to %2 are all missing: the offset "
                                     "needs values there.")
                          .arg(from)
                          .arg(to));
    const double ox = (minX + maxX) * 0.5, oy = (minY + maxY) * 0.5;
    for (int i = 0; i < n; ++i) {
        x[i] -= ox;
        y[i] -= oy;
    }
    return true;
}

bool DRDataProcessor::PitchRoll(double* pitchOut, double* rollOut, DataSet* data, int axisA, int axisB, int axisC,
                                int window)
{
    if (!CheckData(data) || !CheckAttribute(data, axisA) || !CheckAttribute(data, axisB) || !CheckAttribute(data, axisC)
        || !CheckWindow(window))
        return false;
    if (!pitchOut || !rollOut)
        return Refuse(QStringLiteral("No arrays for pitch and roll."));
    // The order of the axes matters: axisB gives the pitch and axisA the roll. Both output arrays
    // need room for one value per row.
    ComputePitchRoll(data->GetColumnData(axisA), data->GetColumnData(axisB), data->GetColumnData(axisC),
                     data->GetItemCount(), window, pitchOut, rollOut);
    return true;
}

bool DRDataProcessor::EllipsoidFit(double* matrixOut, double* offsetOut, const double* x, const double* y,
                                   const double* z, int n)
{
    // There is no data set to check here, so the state that CheckData would clear is cleared by
    // hand.
    m_ErrorText.clear();
    m_LeftOut = 0;
    if (!matrixOut || !offsetOut)
        return Refuse(QStringLiteral("No arrays for the compass matrix and offset."));
    std::size_t leftOut = 0;
    const bool fitted = FitCompassEllipsoid(x, y, z, n > 0 ? std::size_t(n) : 0, matrixOut, offsetOut, &leftOut);
    // Taken over before the test of the fit, so that the count can also be read after a refusal.
    m_LeftOut = int(leftOut);
    if (!fitted)
        return Refuse(QStringLiteral("The compass samples determine no ellipsoid."));
    return true;
}

// Returns a new array with one heading per row, which the caller owns and frees with delete[], or
// null with the reason in m_ErrorText. The data set's columns are only read; a newly measured
// offset is stored in the collection's calibration.
double* DRDataProcessor::Heading(const double* pitch, const double* roll, DataSet* data, HeadYawCollection* collection,
                                 bool softIron)
{
    if (!CheckData(data))
        return nullptr;
    if (!collection || !pitch || !roll) {
        Refuse(QStringLiteral("No compass calibration or no pitch and roll."));
        return nullptr;
    }
    int ax, ay, az;
    collection->GetCompassAttributes(ax, ay, az);
    if (!CheckAttribute(data, ax) || !CheckAttribute(data, ay) || !CheckAttribute(data, az))
        return nullptr;
    const int n = data->GetItemCount();
    const double* cx = data->GetColumnData(ax);
    const double* cy = data->GetColumnData(ay);
    const double* cz = data->GetColumnData(az);
    double offset[3];
    // Measured on the raw columns, before any normalising, because the offset is in the units of
    // the sensor.
    if (!HardIronOffset(data, collection, cx, cy, cz, pitch, offset))
        return nullptr;

    // Rows [from, from + count) corrected, normalised and levelled, exactly
    // as the whole-array routines would leave them.
    std::vector<double> bz(kBlock);
    // The count may not pass kBlock, the size of the shared bz. Subtracting comes before
    // normalising: scaled to unit length first, the vectors would no longer share one common
    // offset.
    auto level = [&](int from, int count, double* bx, double* by) {
        for (int k = 0; k < count; ++k) {
            bx[k] = cx[from + k] - offset[0];
            by[k] = cy[from + k] - offset[1];
            bz[k] = cz[from + k] - offset[2];
        }
        NormalizeVectors(bx, by, bz.data(), count);
        TiltCorrection(pitch + from, roll + from, bx, by, bz.data(), count, 0);
    };
    double angle = 0.0, ratio = 1.0;
    // This pass reads the calibration rows through the same level step as the main loop, so angle
    // and ratio fit the very vectors they are applied to. It also comes before the array is
    // allocated, so that a refusal has nothing to free.
    if (softIron && !SoftIronParameters(n, collection, level, angle, ratio))
        return nullptr;

    auto* heading = new double[size_t(n)];
    std::vector<double> bx(kBlock), by(kBlock);
    for (int b = 0; b < n; b += kBlock) {
        const int count = std::min(kBlock, n - b);
        level(b, count, bx.data(), by.data());
        if (softIron)
            ApplySoftIron(bx.data(), by.data(), count, angle, ratio);
        HeadingAngles(bx.data(), by.data(), count, heading + b);
    }
    return heading;
}

// Computes the heading from the corrected accelerometer and compass columns, with fixed angles in
// degrees added for the way the sensor sits. The calibration plays no part here. The caller owns
// the returned array and frees it with delete[].
double* DRDataProcessor::CorrectedHeading(DataSet* data, double pitchOffset, double rollOffset, double yawOffset,
                                          int mode)
{
    if (!CheckData(data))
        return nullptr;
    // The columns of the run under way, where it named its own apart.
    const int accel[3] = {DRRunRecord::ColumnIndex(data, DR_ACC_X_COR), DRRunRecord::ColumnIndex(data, DR_ACC_Y_COR),
                          DRRunRecord::ColumnIndex(data, DR_ACC_Z_COR)};
    const int compass[3] = {DRRunRecord::ColumnIndex(data, DR_COMP_X_ERROR_COR),
                            DRRunRecord::ColumnIndex(data, DR_COMP_Y_ERROR_COR),
                            DRRunRecord::ColumnIndex(data, DR_COMP_Z_ERROR_COR)};
    for (int k = 0; k < 3; ++k) {
        if (accel[k] < 0 || compass[k] < 0 || !CheckAttribute(data, accel[k]) || !CheckAttribute(data, compass[k])) {
            // Replaces any text CheckAttribute has just set, so the user reads the names of the
            // columns needed and not a bare index.
            Refuse(QStringLiteral("The corrected heading needs the columns Acc_X_Cor, Acc_Y_Cor, Acc_Z_Cor, "
                                  "Comp_X_ErrorCor, Comp_Y_ErrorCor and Comp_Z_ErrorCor."));
            return nullptr;
        }
    }
    const int n = data->GetItemCount();
    std::vector<double> pitch(static_cast<size_t>(n)), roll(static_cast<size_t>(n));
    ComputePitchRoll(data->GetColumnData(accel[0]), data->GetColumnData(accel[1]), data->GetColumnData(accel[2]), n, 40,
                     pitch.data(), roll.data());
    // The offsets go onto every row, including the 20 at each end where the window of 41 rows
    // doesn't fit and pitch and roll are 0.
    for (int i = 0; i < n; ++i) {
        pitch[size_t(i)] += pitchOffset;
        roll[size_t(i)] += rollOffset;
    }
    const double* cx = data->GetColumnData(compass[0]);
    const double* cy = data->GetColumnData(compass[1]);
    const double* cz = data->GetColumnData(compass[2]);
    const float yaw = Radians(yawOffset);
    const float sinYaw = std::sin(yaw), cosYaw = std::cos(yaw);

    auto* heading = new double[size_t(n)];
    std::vector<double> bx(kBlock), by(kBlock), bz(kBlock);
    for (int b = 0; b < n; b += kBlock) {
        const int count = std::min(kBlock, n - b);
        for (int k = 0; k < count; ++k) {
            bx[k] = cx[b + k];
            by[k] = cy[b + k];
            bz[k] = cz[b + k];
            // A positive yaw offset lowers the heading: at 90 degrees the level vector (1, 0)
            // becomes (0, -1), whose heading is -90. The turn comes before levelling, so it is
            // about the sensor's own z axis.
            if (yawOffset != 0.0) {
                const float fx = float(bx[k]), fy = float(by[k]);
                bx[k] = cosYaw * fx + sinYaw * fy;
                by[k] = -sinYaw * fx + cosYaw * fy;
                bz[k] = float(bz[k]);
            }
        }
        TiltCorrection(pitch.data() + b, roll.data() + b, bx.data(), by.data(), bz.data(), count, mode);
        HeadingAngles(bx.data(), by.data(), count, heading + b);
    }
    return heading;
}

// Returns a new track that the caller owns, or null. After null, m_Cancelled tells a cancel by the
// user from a refusal.
TrackPath* DRDataProcessor::DeadReckoningTrack(DataSet* data, int headingAttr, int speedAttr, int headingOffset,
                                               double speedCoef, int startIndex, double startLat, double startLong,
                                               bool thresholdOn, double threshold, ProgressReporter* progress)
{
    // Reset ahead of the checks, so that an early refusal isn't taken for the cancel of a previous
    // run.
    m_Cancelled = false;
    m_Bridged = 0;
    if (!CheckData(data))
        return nullptr;
    const int n = data->GetItemCount();
    // A start index equal to the row count is let through, since a path has a position after its
    // last row.
    if (startIndex < 0 || startIndex > n) {
        Refuse(QStringLiteral("Start index %1 is outside the data (0 to %2).").arg(startIndex).arg(n));
        return nullptr;
    }
    // One array of positions: a week of rows is tens of millions of them.
    std::vector<LatLongPoint> points;
    DRPathBuilder builder(data, headingAttr, speedAttr);
    builder.SetProgressReporter(progress);
    if (!builder.ComputePathPoints(&points, DRPathBuilder::Cartesian, LatLongPoint{startLat, startLong}, headingOffset,
                                   speedCoef, startIndex, n, thresholdOn, threshold)) {
        m_Cancelled = builder.WasCancelled();
        Refuse(builder.GetErrorText());
        return nullptr;
    }
    // Read only after success; on a refusal or a cancel the count stays at the 0 set above.
    m_Bridged = builder.GetBridgedRows();
    auto* track = new TrackPath();
    track->SetWidth(1);
    track->SetPointArray(std::move(points));
    track->SetColor(Qt::red);
    return track;
}

bool DRDataProcessor::DeadReckoningColumns(DataSet* data, int headingAttr, int speedAttr, int headingOffset,
                                           double speedCoef, int startIndex, double startLat, double startLong,
                                           bool thresholdOn, double threshold, std::vector<double>* latitudes,
                                           std::vector<double>* longitudes, ProgressReporter* progress)
{
    m_Cancelled = false;
    m_Bridged = 0;
    // Swapping with an empty vector gives the memory back, which clear() would not, before the new
    // columns are made. It runs ahead of the checks, so after a refusal there the caller finds
    // empty columns and no old positions. Either pointer may be null here.
    for (std::vector<double>* column : {latitudes, longitudes}) {
        if (column)
            std::vector<double>().swap(*column);
    }
    if (!CheckData(data))
        return false;
    const int n = data->GetItemCount();
    if (startIndex < 0 || startIndex > n) {
        Refuse(QStringLiteral("Start index %1 is outside the data (0 to %2).").arg(startIndex).arg(n));
        return false;
    }
    DRPathBuilder builder(data, headingAttr, speedAttr);
    builder.SetProgressReporter(progress);
    // Passes the same start, offset, coefficient and threshold as DeadReckoningTrack, with two
    // columns of numbers in place of an array of points.
    if (!builder.ComputePathColumns(latitudes, longitudes, DRPathBuilder::Cartesian, LatLongPoint{startLat, startLong},
                                    headingOffset, speedCoef, startIndex, n, thresholdOn, threshold)) {
        m_Cancelled = builder.WasCancelled();
        Refuse(builder.GetErrorText());
        return false;
    }
    m_Bridged = builder.GetBridgedRows();
    return true;
}

double* DRDataProcessor::VeDBA(DataSet* data, int axisX, int axisY, int axisZ, int window, ProgressReporter* progress)
{
    m_Cancelled = false;
    if (!CheckData(data) || !CheckAttribute(data, axisX) || !CheckAttribute(data, axisY) || !CheckAttribute(data, axisZ)
        || !CheckWindow(window))
        return nullptr;
    const int n = data->GetItemCount();
    if (progress)
        progress->Start(QObject::tr("Computing VeDBA..."), n);
    // Held by a unique_ptr so that a cancel frees it. It starts without defined values, which is
    // fine because a finished run writes every row; release then hands it to the caller, who frees
    // it with delete[].
    std::unique_ptr<double[]> out(new double[size_t(n)]);
    if (!ComputeVeDBA(data->GetColumnData(axisX), data->GetColumnData(axisY), data->GetColumnData(axisZ), n, window,
                      out.get(), progress)) {
        // A cancel sets only this flag and leaves the error text empty, so the caller has to look
        // at both to explain a null.
        m_Cancelled = true;
        return nullptr;
    }
    return out.release();
}

double* DRDataProcessor::LabelVeDBA(DataSet* data, int axisX, int axisY, int axisZ, int window,
                                    const QList<BehaviorLabel*>& labels, ProgressReporter* progress)
{
    m_Cancelled = false;
    if (!CheckData(data) || !CheckAttribute(data, axisX) || !CheckAttribute(data, axisY) || !CheckAttribute(data, axisZ)
        || !CheckWindow(window))
        return nullptr;
    const int n = data->GetItemCount();
    const int half = window / 2;
    // The labelled rows as sorted, merged ranges; each row is computed once
    // however many segments cover it (they would all give it the same value).
    std::vector<std::pair<int, int>> ranges;
    for (const BehaviorLabel* label : labels) {
        if (!label)
            continue;
        for (int i = 0; i < label->GetLabelCount(); ++i) {
            const LabelInstance* instance = label->GetLabel(i);
            const CutSegment* segment = instance ? instance->GetCutSegment() : nullptr;
            if (!segment)
                continue;
            // Rows without a full window around them are cut off and keep the value 0: with half =
            // 20 and 1000 rows, a segment from 0 to 100 becomes 20 to 100. A segment with nothing
            // left is dropped.
            const int from = std::max(segment->GetStart(), half);
            const int to = std::min(segment->GetEnd(), n - half);
            if (from < to)
                ranges.emplace_back(from, to);
        }
    }
    // Sorted by start, so that the single mark "done" below is enough to leave out overlaps.
    std::sort(ranges.begin(), ranges.end());
    if (progress)
        progress->Start(QObject::tr("Computing VeDBA..."), n);
    // The trailing parentheses set every value to 0, which is what rows outside all labels keep.
    std::unique_ptr<double[]> out(new double[size_t(n)]());
    const double* x = data->GetColumnData(axisX);
    const double* y = data->GetColumnData(axisY);
    const double* z = data->GetColumnData(axisZ);
    const MissingOfThree missing(x, y, z, n);
    int done = 0; // rows below it are computed
    for (const auto& range : ranges) {
        // Ranges 20 to 100, 50 to 80 and 60 to 150 compute rows 20 to 99, then nothing, then rows
        // 100 to 149.
        const int from = std::max(range.first, done);
        if (from >= range.second)
            continue;
        // Asked once for each range as well, because VeDBARows looks only every 16 blocks and
        // short segments would never get that far.
        if ((progress && progress->Cancelled())
            || !VeDBARows(x, y, z, missing, half, from, range.second, out.get(), progress)) {
            m_Cancelled = true;
            return nullptr;
        }
        done = range.second;
    }
    return out.release();
}

bool DRDataProcessor::SoftIronCorrection(DataSet* data, HeadYawCollection* collection, double* x, double* y,
                                         double* /*z*/)
{
    if (!CheckData(data))
        return false;
    if (!collection || !x || !y)
        return Refuse(QStringLiteral("No compass calibration or compass values."));
    const int n = data->GetItemCount();
    // The arrays are read as they stand, so the caller must have removed the hard-iron offset
    // already.
    auto read = [x, y](int from, int count, double* bx, double* by) {
        std::copy(x + from, x + from + count, bx);
        std::copy(y + from, y + from + count, by);
    };
    double angle = 0.0, ratio = 1.0;
    // Both parameters are found before the arrays change. Correcting while measuring would mix
    // corrected and uncorrected lengths.
    if (!SoftIronParameters(n, collection, read, angle, ratio))
        return false;
    ApplySoftIron(x, y, n, angle, ratio);
    return true;
}
