/*
 * Computes smoothed head pitch from acceleration columns, averages a stretch of a column, and fits
 * a straight line through calibration points. The overloads taking a data set or a sample
 * collection check or gather their input and hand plain arrays to the versions that do the
 * arithmetic. No state is kept between calls; results go out through reference parameters, and a
 * bool tells whether they count.
 */
#include "headpitchcalibration.h"

#include "DataHandler/dataset.h"
#include "DataHandler/headanglecollection.h"
#include "DataHandler/missingsamples.h"

#include <QObject>

#include <algorithm>
#include <cmath>
#include <limits>

namespace HeadPitchCalibration {

void SmoothHeadPitch(const double* s, const double* x, const double* y, const double* z, int n, int window,
                     std::vector<double>& out)
{
    out.assign(size_t(std::max(n, 0)), 0.0);
    // The window is made odd so that it centres on its row: 4 and 5 both give half 2 and count 5,
    // while 0 and 1 give the row alone.
    const int half = std::max(window, 0) / 2;
    const int count = 2 * half + 1;
    if (n < count)
        return;
    std::vector<double> ratio(static_cast<size_t>(n));
    // Dividing by the vector's length cancels the sensor's scale and leaves the sine of the tilt.
    // A zero vector gives 0 / 0, which is NaN.
    for (int i = 0; i < n; ++i)
        ratio[size_t(i)] = s[i] / std::sqrt(x[i] * x[i] + y[i] * y[i] + z[i] * z[i]);
    // Each window summed afresh: no running sum whose rounding drifts, and a
    // NaN reaches only the rows whose window holds it.
    for (int i = half; i < n - half; ++i) {
        double sum = 0.0;
        for (int j = i - half; j <= i + half; ++j)
            sum += ratio[size_t(j)];
        // A mean of 0.5 becomes 30 degrees. The clamp matters because asin of 1.0000000001 is NaN;
        // a mean that is already NaN fails both comparisons and passes through.
        double mean = sum / double(count);
        if (mean > 1.0)
            mean = 1.0;
        else if (mean < -1.0)
            mean = -1.0;
        out[size_t(i)] = std::asin(mean) * 180.0 / 3.1415926;
    }
}

bool SmoothHeadPitch(const DataSet* data, int attribute, int axisX, int axisY, int axisZ, int window,
                     std::vector<double>& out, QString* error)
{
    auto refuse = [error](const QString& text) {
        if (error)
            *error = text;
        return false;
    };
    if (!data)
        return refuse(QObject::tr("Error - No data set is loaded."));
    for (int column : {attribute, axisX, axisY, axisZ}) {
        // The lengths must be equal because the arithmetic reads n rows from all four columns
        // without checking again.
        if (column < 0 || column >= data->GetAttributeCount() || data->GetColumnLength(column) != data->GetItemCount())
            return refuse(QObject::tr("Error - Choose the smoothing attribute and the three acceleration "
                                      "columns."));
    }
    if (window < 0)
        return refuse(QObject::tr("Error - The smoothing rate cannot be negative."));
    const int n = data->GetItemCount();
    if (n == 0) {
        out.clear();
        return true;
    }
    SmoothHeadPitch(data->GetColumnData(attribute), data->GetColumnData(axisX), data->GetColumnData(axisY),
                    data->GetColumnData(axisZ), n, window, out);
    return true;
}

bool MeanOver(const DataSet* data, int attribute, int& from, int& to, double& mean, QString* error,
              std::int64_t* missing)
{
    // A bad column or a range outside the data returns false without touching *error; only a range
    // made up of missing samples sets the text.
    if (!data || attribute < 0 || attribute >= data->GetAttributeCount())
        return false;
    const int rows = std::min(data->GetItemCount(), data->GetColumnLength(attribute));
    if (from > to)
        std::swap(from, to);
    // With 100 rows, a range given as 120 to -5 is swapped to -5 to 120 and clipped to 0 to 100.
    // The caller's variables change even when the result is false.
    from = std::max(from, 0);
    to = std::min(to, rows);
    if (from >= to)
        return false;
    const PresentStatistics statistics = PresentStatistics::Of(data->GetColumnData(attribute) + from, to - from);
    if (!statistics.HasValues()) {
        if (error)
            *error = NoValueText(data->GetAttributeName(attribute), from, to);
        return false;
    }
    if (missing)
        *missing = statistics.missing;
    mean = statistics.mean;
    return true;
}

QString NoValueText(const QString& column, int from, int to)
{
    return QObject::tr("Error - Rows %1 to %2 of %3 hold no value: all %4 are missing samples. Mark a stretch that "
                       "holds values.")
        .arg(from)
        .arg(to)
        .arg(column)
        .arg(to - from);
}

bool Fit(const HeadAngleCollection* samples, Regression& result, QString* error)
{
    std::vector<double> xs, ys;
    const int count = samples ? samples->GetSampleCount() : 0;
    // A null collection counts as zero samples and is refused by the overload below.
    for (int i = 0; i < count; ++i) {
        xs.push_back(samples->GetSample(i)->GetMeanAngle());
        ys.push_back(samples->GetSample(i)->GetRepresentedAngle());
    }
    return Fit(xs, ys, result, error);
}

bool Fit(const std::vector<double>& xs, const std::vector<double>& ys, Regression& result, QString* error)
{
    auto refuse = [error](const QString& text) {
        if (error)
            *error = text;
        return false;
    };
    const int count = int(std::min(xs.size(), ys.size()));
    if (count < 2)
        return refuse(QObject::tr("Error - At least two representative head angles are required for "
                                  "regression analysis."));
    double sx = 0.0, sy = 0.0, sxx = 0.0, sxy = 0.0;
    bool distinct = false;
    const double firstX = xs[0];
    for (int i = 0; i < count; ++i) {
        const double x = xs[size_t(i)], y = ys[size_t(i)];
        sx += x;
        sy += y;
        sxx += x * x;
        sxy += x * y;
        // Tracked apart from the denominator: with equal x values, rounding can leave n * sxx - sx
        // * sx slightly off zero, and the division would then give a meaningless slope.
        distinct = distinct || x != firstX;
    }
    const double n = double(count);
    const double denominator = n * sxx - sx * sx;
    if (!distinct || denominator == 0.0 || !std::isfinite(denominator))
        return refuse(QObject::tr("Error - The head angles must differ in their mean angle for regression "
                                  "analysis."));
    // For the points (0, 1) and (10, 21): sx = 10, sy = 22, sxx = 100, sxy = 210, so the
    // denominator is 100, the slope (420 - 220) / 100 = 2 and the intercept (22 - 20) / 2 = 1.
    result.slope = (n * sxy - sy * sx) / denominator;
    result.intercept = (sy - result.slope * sx) / n;
    const double ybar = sy / n;
    double sr = 0.0, st = 0.0;
    for (int i = 0; i < count; ++i) {
        const double x = xs[size_t(i)], y = ys[size_t(i)];
        const double residual = y - result.intercept - result.slope * x;
        sr += residual * residual;
        st += (y - ybar) * (y - ybar);
    }
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Equal y values make st zero, so there is no variation for the line to explain and R^2 is
    // undefined.
    result.determination = st > 0.0 ? (st - sr) / st : nan;
    result.standardDeviation = std::sqrt(st / (n - 1.0));
    result.standardError = count > 2 ? std::sqrt(sr / (n - 2.0)) : nan;
    // Rounding can push R^2 slightly below zero, where sqrt would give NaN. As max(0.0, NaN)
    // yields 0.0, the next line has to test determination itself.
    const double r = std::sqrt(std::max(0.0, result.determination));
    result.correlation = std::isnan(result.determination) ? nan : (result.slope < 0.0 ? -r : r);
    return true;
}

} // namespace HeadPitchCalibration
