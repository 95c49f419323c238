/*
 * Holds the arithmetic and text exports behind head yaw calibration: angles that cross the 180
 * degree seam, compass extremes over flat and side stretches, and tables of compass values. Mean
 * angles are taken on unwrapped values, and the wrap functions bring results back into one turn.
 * The extremes come from marked ranges or from a search through pitch and roll, and share one
 * accumulator that skips values that are not finite. Row ranges are half-open and go through
 * OrderAndClip where they come from a user or a calibration.
 */
#include "headyawmath.h"

#include "Common/progressreporter.h"
#include "DataHandler/columnreference.h"
#include "DataHandler/dataset.h"
#include "DataHandler/headyawcollection.h"
#include "DataHandler/missingsamples.h"
#include "DeadReckoningWizard/drdataprocessor.h"
#include "FileHandler/exportsink.h"

#include <QObject>

#include <algorithm>
#include <cmath>

namespace HeadYawMath {

namespace {

// Rows between two progress updates of a pass.
const int kHeadYawProgressStep = 1 << 20;

// A column longer than the item count is accepted, since readers stop at GetItemCount; a shorter
// one would be read past its end.
bool HeadYawColumnOk(const DataSet* data, int attribute)
{
    return data && attribute >= 0 && attribute < data->GetAttributeCount()
           && data->GetColumnLength(attribute) >= data->GetItemCount();
}

// The constant false lets a caller set the text and leave in one return statement.
bool HeadYawRefuse(QString* error, const QString& text)
{
    if (error)
        *error = text;
    return false;
}

// Axis 0 is x, 1 is y and 2 is z. The first finite value seeds both ends, so whatever minimum and
// maximum started with does not take part; found stays as it was for an axis without a finite
// value.
void HeadYawMeasure(CompassExtremes& e, int axis, double value)
{
    if (!std::isfinite(value))
        return;
    if (!e.found[axis]) {
        e.minimum[axis] = e.maximum[axis] = value;
        e.found[axis] = true;
        return;
    }
    e.minimum[axis] = std::min(e.minimum[axis], value);
    e.maximum[axis] = std::max(e.maximum[axis], value);
}

// To be called once, after the last row: an export reports success only if Commit does.
bool HeadYawCommit(ExportSink& sink, QString* error)
{
    if (sink.Commit())
        return true;
    return HeadYawRefuse(error, sink.GetError());
}

} // namespace

// Turns a range into half-open [from, to) within the rows, changing the caller's variables. With
// 30 rows, 50 to 10 becomes 10 to 30. False means no row is left, and the variables must then not
// be used as a range.
bool OrderAndClip(int& from, int& to, int rows)
{
    if (from > to)
        std::swap(from, to);
    from = std::max(from, 0);
    to = std::min(to, rows);
    return from < to;
}

// Moves the mean by one full turn when it lies more than half a turn from the reference. Mean 170
// against reference -170 gives d = -340, so the mean becomes -190, 20 degrees away instead of 340.
double AdjustedMeanAngle(double mean, double represented)
{
    const double d = represented - mean;
    // Compared as float, so a difference above 180 only by a rounding remainder, such as
    // 180.000001, still counts as 180 and leaves the mean alone.
    if (std::fabs(float(d)) > 180.0f)
        return d > 180.0 ? mean + 360.0 : mean - 360.0;
    return mean;
}

// Removes jumps of half a turn or more by adding a running correction, so 170, -170 comes out as
// 170, 190.
void UnwrapDegrees(const double* in, int n, double* out)
{
    if (n <= 0)
        return;
    double correction = 0.0;
    out[0] = in[0];
    // Each step from the value present before it: a missing sample stays
    // missing and the turn across it still counts.
    double previous = in[0];
    for (int i = 1; i < n; ++i) {
        if (MissingSamples::IsMissing(in[i])) {
            out[i] = in[i];
            continue;
        }
        // The step is taken between raw inputs, not outputs, because out already carries the
        // correction.
        const double step = in[i] - previous;
        previous = in[i];
        // A NaN or infinite step must not reach correction, or the rows after it would be lost
        // too.
        if (std::isfinite(step) && std::fabs(step) >= 180.0) {
            // Brings the step into [-180, 180). For -340, floor(-160 / 360) is -1, so wrapped is
            // 20 and the correction grows by 360.
            double wrapped = step - 360.0 * std::floor((step + 180.0) / 360.0);
            // A step of exactly +180 would come out as -180 and reverse the turn; put back to 180,
            // it adds no correction.
            if (wrapped == -180.0 && step > 0.0)
                wrapped = 180.0;
            correction += wrapped - step;
        }
        out[i] = in[i] + correction;
    }
}

// Averages headings along the turn instead of across the seam: 179 and -179 unwrap to 179 and 181
// and give 180, where a plain mean gives 0. The mean can therefore lie outside -180 to 180. As in
// MeanOver, a bad column or an empty range returns false without setting *error.
bool HeadingMeanOver(const DataSet* data, int attribute, int& from, int& to, double& mean, QString* error,
                     std::int64_t* missing)
{
    if (!HeadYawColumnOk(data, attribute) || !OrderAndClip(from, to, data->GetItemCount()))
        return false;
    const double* column = data->GetColumnData(attribute);
    // The values present, unwrapped from the first one; without a step of
    // 180 or more every value is its own.
    std::vector<double> unwrapped;
    unwrapped.reserve(size_t(to - from));
    double correction = 0.0;
    double previous = 0.0;
    for (int i = from; i < to; ++i) {
        const double value = column[i];
        if (MissingSamples::IsMissing(value))
            continue;
        // The first value present has no predecessor; it fixes the turn that the others are
        // unwrapped onto.
        if (!unwrapped.empty()) {
            const double step = value - previous;
            if (std::fabs(step) >= 180.0) {
                double wrapped = step - 360.0 * std::floor((step + 180.0) / 360.0);
                if (wrapped == -180.0 && step > 0.0)
                    wrapped = 180.0;
                correction += wrapped - step;
            }
        }
        previous = value;
        unwrapped.push_back(value + correction);
    }
    const PresentStatistics statistics = PresentStatistics::Of(unwrapped.data(), std::int64_t(unwrapped.size()));
    if (!statistics.HasValues()) {
        if (error)
            *error = HeadPitchCalibration::NoValueText(data->GetAttributeName(attribute), from, to);
        return false;
    }
    if (missing)
        *missing = std::int64_t(to - from) - statistics.present;
    mean = statistics.mean;
    return true;
}

// Uses the adjusted mean angle as x, so a sample whose mean and reference lie on either side of
// the seam does not pull the line away. A null collection gives zero points, which Fit refuses.
bool FitSamples(const HeadYawCollection* samples, HeadPitchCalibration::Regression& result, QString* error)
{
    std::vector<double> xs, ys;
    const int count = samples ? samples->GetSampleCount() : 0;
    for (int i = 0; i < count; ++i) {
        xs.push_back(samples->GetSample(i)->GetAdjustedMeanAngle());
        ys.push_back(samples->GetSample(i)->GetRepresentedAngle());
    }
    return HeadPitchCalibration::Fit(xs, ys, result, error);
}

// Wraps into [-180, 180): 190 becomes -170, and 180 itself becomes -180. WrapHeading keeps the
// opposite end, so the two are not interchangeable at the seam.
double WrapCorrected(double value)
{
    double c = std::fmod(value + 180.0, 360.0);
    if (c < 0.0)
        c += 360.0;
    // Adding 360 to a tiny negative remainder can round to exactly 360, which would return the
    // excluded 180.
    if (c >= 360.0)
        c -= 360.0;
    return c - 180.0;
}

// Wraps into (-180, 180]: 190 becomes -170, 180 stays, and -180 becomes 180. fmod keeps the sign
// of its input, so one correction to either side is enough.
double WrapHeading(double value)
{
    double r = std::fmod(value, 360.0);
    if (r > 180.0)
        r -= 360.0;
    if (r <= -180.0)
        r += 360.0;
    return r;
}

// Subtracts the declination and wraps again: heading -175 with declination 10 gives -185, written
// as 175.
void ApplyDeclination(const double* in, int n, double declination, double* out)
{
    for (int i = 0; i < n; ++i)
        out[i] = WrapHeading(in[i] - declination);
}

bool ApplyDeclination(const double* in, int n, double declination, std::vector<double>* out, ProgressReporter* progress)
{
    // A few milliseconds a block.
    constexpr int kBlock = 1 << 16;
    // Swapping with an empty vector gives the old memory back before the new block is reserved;
    // clear() would keep the capacity. The same swap on cancelling leaves no partial result
    // behind.
    std::vector<double>().swap(*out);
    out->reserve(size_t(std::max(n, 0)));
    // For 100000 rows the blocks are 0 to 65536 and 65536 to 100000. Cancelling is noticed between
    // blocks, and a null progress runs to the end.
    for (int from = 0; from < n; from += kBlock) {
        if (progress && progress->Cancelled()) {
            std::vector<double>().swap(*out);
            return false;
        }
        const int to = std::min(n, from + kBlock);
        out->resize(size_t(to));
        ApplyDeclination(in + from, to - from, declination, out->data() + from);
    }
    return true;
}

// x, y and z are indexed by absolute row, and the range is not checked here: the caller must pass
// one that lies within all three arrays.
bool WriteVerificationTable(const QString& path, const double* x, const double* y, const double* z, int from, int to,
                            QString* error)
{
    ExportSink sink(path);
    sink.SetContent(ReplaceGate::OtherKind(QStringLiteral("the verification table export"),
                                           QStringLiteral("a table of compass values")));
    if (!sink.Open())
        return HeadYawRefuse(error, sink.GetError());
    sink << "Comp_X,Comp_Y,Comp_Z\n";
    for (int r = from; r < to; ++r) {
        sink.AppendReal(x[r]);
        sink << ',';
        sink.AppendReal(y[r]);
        sink << ',';
        sink.AppendReal(z[r]);
        sink << '\n';
    }
    return HeadYawCommit(sink, error);
}

// Writes the whole columns, tab-separated and without a header row, unlike the verification table.
// The columns are checked before the sink is created, so a bad choice does not open the target.
bool WriteCompassColumns(const QString& path, const DataSet* data, int x, int y, int z, QString* error)
{
    if (!HeadYawColumnOk(data, x) || !HeadYawColumnOk(data, y) || !HeadYawColumnOk(data, z))
        return HeadYawRefuse(error, QObject::tr("Choose three compass columns of the data set."));
    ExportSink sink(path);
    sink.SetContent(ReplaceGate::OtherKind(QStringLiteral("Export Compass Values"),
                                           QStringLiteral("a table of three compass columns")));
    if (!sink.Open())
        return HeadYawRefuse(error, sink.GetError());
    const double* cx = data->GetColumnData(x);
    const double* cy = data->GetColumnData(y);
    const double* cz = data->GetColumnData(z);
    const int rows = data->GetItemCount();
    for (int r = 0; r < rows; ++r) {
        sink.AppendReal(cx[r]);
        sink << '\t';
        sink.AppendReal(cy[r]);
        sink << '\t';
        sink.AppendReal(cz[r]);
        sink << '\n';
    }
    return HeadYawCommit(sink, error);
}

bool WriteCalibrationRecords(const QString& path, const QVector<CompassMinMaxRecord>& records, QString* error)
{
    ExportSink sink(path);
    sink.SetContent(
        ReplaceGate::OtherKind(QStringLiteral("Export Calibration Table"), QStringLiteral("a calibration table")));
    if (!sink.Open())
        return HeadYawRefuse(error, sink.GetError());
    sink << "Pitch, Roll, MinX, MinY, MinZ, MaxX, MaxY, MaxZ \n";
    for (const CompassMinMaxRecord& r : records) {
        // The order has to follow the header line above: mean pitch and roll, the three minima,
        // then the three maxima.
        const double values[8] = {r.GetMeanPitch(), r.GetMeanRoll(), r.GetMinX(), r.GetMinY(),
                                  r.GetMinZ(),      r.GetMaxX(),     r.GetMaxY(), r.GetMaxZ()};
        for (int k = 0; k < 8; ++k) {
            if (k > 0)
                sink << ',';
            sink.AppendReal(values[k]);
        }
        sink << '\n';
    }
    return HeadYawCommit(sink, error);
}

// Condenses one stretch into a record. A flat stretch supplies x and y, a side stretch z and y;
// the axis left out keeps the starting values of CompassExtremes. A range without rows gives a
// default record instead of a failure.
CompassMinMaxRecord StretchRecord(const double* cx, const double* cy, const double* cz, const double* pitch,
                                  const double* roll, int rows, RowRange range, bool flat)
{
    CompassMinMaxRecord record;
    int from = range.from, to = range.to;
    if (!OrderAndClip(from, to, rows))
        return record;
    CompassExtremes e;
    for (int r = from; r < to; ++r) {
        if (flat)
            HeadYawMeasure(e, 0, cx[r]);
        else
            HeadYawMeasure(e, 2, cz[r]);
        HeadYawMeasure(e, 1, cy[r]);
    }
    record.SetMinX(e.minimum[0]);
    record.SetMaxX(e.maximum[0]);
    record.SetMinY(e.minimum[1]);
    record.SetMaxY(e.maximum[1]);
    record.SetMinZ(e.minimum[2]);
    record.SetMaxZ(e.maximum[2]);
    // Of the values present: a row whose pitch window held a missing
    // sample has none and is left out.
    record.SetMeanPitch(PresentStatistics::Of(pitch + from, to - from).mean);
    record.SetMeanRoll(PresentStatistics::Of(roll + from, to - from).mean);
    return record;
}

// Measures the stretches stored in the calibration. Y is fed from both, so its extremes span flat
// and side together, while x needs the flat stretch and z the side one. With one stretch unset,
// the found flags tell which axes hold real values.
CompassExtremes RangeExtremes(const DataSet* data, const HeadYawCollection* collection)
{
    CompassExtremes e;
    if (!data || !collection)
        return e;
    int ax, ay, az;
    collection->GetCompassAttributes(ax, ay, az);
    if (!HeadYawColumnOk(data, ax) || !HeadYawColumnOk(data, ay) || !HeadYawColumnOk(data, az))
        return e;
    const double* cx = data->GetColumnData(ax);
    const double* cy = data->GetColumnData(ay);
    const double* cz = data->GetColumnData(az);
    const HeadYawCalibration* calibration = collection->GetCalibration();
    const int rows = data->GetItemCount();
    // Local copies, so clipping does not alter the ranges stored in the calibration.
    int from = calibration->GetFlatFrom(), to = calibration->GetFlatTo();
    if (calibration->IsFlatSet() && OrderAndClip(from, to, rows)) {
        for (int r = from; r < to; ++r) {
            HeadYawMeasure(e, 0, cx[r]);
            HeadYawMeasure(e, 1, cy[r]);
        }
    }
    from = calibration->GetSideFrom();
    to = calibration->GetSideTo();
    if (calibration->IsSideSet() && OrderAndClip(from, to, rows)) {
        for (int r = from; r < to; ++r) {
            HeadYawMeasure(e, 2, cz[r]);
            HeadYawMeasure(e, 1, cy[r]);
        }
    }
    return e;
}

// Finds the stretches by itself: a run counts once more than 100 consecutive rows are level in
// pitch and either level or sideways in roll. Shorter runs contribute nothing. result is assigned
// only at the end, so cancelling leaves it untouched.
bool AutomateExtremes(const double* pitch, const double* roll, const double* cx, const double* cy, const double* cz,
                      int rows, CompassExtremes& result, ProgressReporter* progress)
{
    // The limits are strict, so 10.0 is not level. NaN fails these comparisons, and such a row
    // ends both kinds of run.
    auto level = [](double v) { return v > -10.0 && v < 10.0; };
    auto sideBand = [](double v) { return (v > 80.0 && v < 100.0) || (v > -100.0 && v < -80.0); };
    CompassExtremes e;
    int flatCount = 0, sideCount = 0;
    // The first row of the current run not yet measured.
    int flatNext = 0, sideNext = 0;
    if (progress)
        progress->Start(QObject::tr("Finding flat and side stretches"), rows);
    for (int i = 0; i < rows; ++i) {
        if (progress && i % kHeadYawProgressStep == 0 && i > 0) {
            progress->Update(i);
            if (progress->Cancelled()) {
                progress->Finish();
                return false;
            }
        }
        const bool pitchLevel = level(pitch[i]);
        const bool flat = pitchLevel && level(roll[i]);
        const bool side = pitchLevel && sideBand(roll[i]);
        if (flat) {
            // Zero makes i - flatCount decide where the new run begins, instead of a position left
            // by an earlier run.
            if (flatCount == 0)
                flatNext = 0;
            ++flatCount;
            sideCount = 0;
            if (flatCount > 100) {
                // A run starting at row 500 reaches count 101 at row 600 and catches up on rows
                // 499 to 599; row 499 lies before the run and is dropped by the level test.
                // flatNext is then 600, so row 601 adds just row 600 and the pass stays linear
                // however long the run is.
                for (int k = std::max({flatNext, 0, i - flatCount}); k < i; ++k) {
                    if (level(pitch[k]) && level(roll[k])) {
                        HeadYawMeasure(e, 0, cx[k]);
                        HeadYawMeasure(e, 1, cy[k]);
                    }
                }
                flatNext = i;
            }
        } else if (side) {
            if (sideCount == 0)
                sideNext = 0;
            ++sideCount;
            flatCount = 0;
            // The same catch-up as for flat runs, but side runs feed only z: here y comes from
            // flat runs alone, unlike in RangeExtremes.
            if (sideCount > 100) {
                for (int k = std::max({sideNext, 0, i - sideCount}); k < i; ++k) {
                    if (sideBand(roll[k]))
                        HeadYawMeasure(e, 2, cz[k]);
                }
                sideNext = i;
            }
        } else {
            flatCount = 0;
            sideCount = 0;
        }
    }
    if (progress)
        progress->Finish();
    result = e;
    return true;
}

} // namespace HeadYawMath

// Makes one record per marked stretch, the flat ones first and then the side ones, each group in
// the order given. A stretch without rows in the data still gets its record, so positions match
// the two input lists.
bool HeadYawMath::MultiCalibrationRecords(DataSet* data, const int compass[3], const int acc[3], int smoothing,
                                          const QVector<RowRange>& flat, const QVector<RowRange>& side,
                                          QVector<CompassMinMaxRecord>* records, QString* error)
{
    const auto refuse = [error](const QString& text) {
        if (error)
            *error = text;
        return false;
    };
    for (int i = 0; i < 3; ++i) {
        if (!ColumnReference(data, compass[i]).IsValid(data))
            return refuse(ColumnReference::ChooseText(QObject::tr("three compass columns")));
    }
    const int rows = data->GetItemCount();
    std::vector<double> pitch(static_cast<size_t>(rows)), roll(static_cast<size_t>(rows));
    DRDataProcessor processor;
    // Pitch and roll are computed once over all rows and shared by the stretches. The acceleration
    // columns are left to PitchRoll, whose reason for refusing is passed on.
    if (!processor.PitchRoll(pitch.data(), roll.data(), data, acc[0], acc[1], acc[2], smoothing))
        return refuse(QObject::tr("Error - ") + processor.GetErrorText());
    const double* cx = data->GetColumnData(compass[0]);
    const double* cy = data->GetColumnData(compass[1]);
    const double* cz = data->GetColumnData(compass[2]);
    // Built aside and moved out at the end, so a refusal above leaves *records as it was. A null
    // records discards the result but still reports whether the input was accepted.
    QVector<CompassMinMaxRecord> made;
    made.reserve(flat.size() + side.size());
    for (const RowRange& range : flat)
        made.append(StretchRecord(cx, cy, cz, pitch.data(), roll.data(), rows, range, true));
    for (const RowRange& range : side)
        made.append(StretchRecord(cx, cy, cz, pitch.data(), roll.data(), rows, range, false));
    if (records)
        *records = std::move(made);
    return true;
}
