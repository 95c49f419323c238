#ifndef HEADPITCHCALIBRATION_H
#define HEADPITCHCALIBRATION_H

#include <QString>
#include <cstdint>
#include <vector>

class DataSet;
class HeadAngleCollection;

// The arithmetic of the head-pitch pages: the smoothed head pitch angle of
// one acceleration axis, the mean of a column over a marked stretch, and
// the least-squares line through the calibration samples.
namespace HeadPitchCalibration {

// The straight line represented = slope * mean + intercept through the
// samples (x = mean angle, y = represented angle) and its statistics.
struct Regression
{
    double slope = 0.0;
    double intercept = 0.0;
    double standardDeviation = 0.0; // Sd = sqrt(St / (n - 1))
    double standardError = 0.0;     // sqrt(Sr / (n - 2)); NaN for two samples
    double determination = 0.0;     // R^2 = (St - Sr) / St; NaN when every y is equal
    double correlation = 0.0;       // R: sqrt(R^2) with the sign of the slope
};

// For every row, the axis s divided by the length of (x, y, z), averaged over
// the 2 * (window / 2) + 1 rows around the row, as asin in degrees (divisor
// 3.1415926). Rows closer than window / 2 to either end are 0, and so is
// every row of a set shorter than one window. Means a rounding step outside
// -1 .. 1 are clamped; a zero-length vector gives NaN for the rows whose
// window holds it. out gets n values.
void SmoothHeadPitch(const double* s, const double* x, const double* y, const double* z, int n, int window,
                     std::vector<double>& out);

// The same on columns of a data set. False, with *error set, when a column
// is not a column of the data or the window is negative.
bool SmoothHeadPitch(const DataSet* data, int attribute, int axisX, int axisY, int axisZ, int window,
                     std::vector<double>& out, QString* error);

// Mean of the values present of a column over rows [from, to), the range
// ordered and clipped to the data (from and to are updated); a missing
// sample in the range is left out (*missing, when given, counts them).
// False when nothing of the range lies in the data or the column is not
// one, and when the range holds no value at all: *error (when given) then
// names the rows and their missing samples.
bool MeanOver(const DataSet* data, int attribute, int& from, int& to, double& mean, QString* error = nullptr,
              std::int64_t* missing = nullptr);
// The refusal of a marked stretch without any value: "Error - Rows 40 to 60
// of Head_Pitch hold no value: all 20 are missing samples. ..."
QString NoValueText(const QString& column, int from, int to);

// The least-squares line through the samples. False, with *error set, for
// fewer than two samples or samples that all share one mean angle (the
// line would be undefined).
bool Fit(const HeadAngleCollection* samples, Regression& result, QString* error);
// The same through the points (xs[i], ys[i]) (the shorter length counts).
bool Fit(const std::vector<double>& xs, const std::vector<double>& ys, Regression& result, QString* error);

} // namespace HeadPitchCalibration

#endif // HEADPITCHCALIBRATION_H
