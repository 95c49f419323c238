#ifndef HEADYAWMATH_H
#define HEADYAWMATH_H

#include "DeadReckoningWizard/headpitchcalibration.h"

#include <QString>
#include <QVector>
#include <vector>

class DataSet;
class HeadYawCollection;
class ProgressReporter;

// The arithmetic of the head-yaw pages, widget-free: the mean heading of a
// marked stretch and its adjusted mean, the degree unwrap of the heading
// plot, the regression of the samples, the wraps of written headings, the
// compass extremes of flat and side stretches (the heading advanced
// dialog's "Automate Extraction" and the multi calibration table) and the
// tables the heading pages export.
//
// Rows are checked: every range is ordered and clipped to the rows before
// it is read, attribute indices are checked against the data set. Extremes
// start from the data (an axis without rows reports "not found", never a
// start value). The writers go through QSaveFile (via ExportSink): a failed
// write leaves an existing file as it was and returns false with a text.
namespace HeadYawMath {

// One line of the multi calibration table: per-axis compass extremes of one
// stretch and its mean pitch and roll. Axes a stretch does not measure stay 0.
class CompassMinMaxRecord
{
public:
    CompassMinMaxRecord() = default;

    double GetMinX() const { return m_Values[0]; }
    void SetMinX(double v) { m_Values[0] = v; }
    double GetMaxX() const { return m_Values[1]; }
    void SetMaxX(double v) { m_Values[1] = v; }
    double GetMinY() const { return m_Values[2]; }
    void SetMinY(double v) { m_Values[2] = v; }
    double GetMaxY() const { return m_Values[3]; }
    void SetMaxY(double v) { m_Values[3] = v; }
    double GetMinZ() const { return m_Values[4]; }
    void SetMinZ(double v) { m_Values[4] = v; }
    double GetMaxZ() const { return m_Values[5]; }
    void SetMaxZ(double v) { m_Values[5] = v; }
    double GetMeanPitch() const { return m_Values[6]; }
    void SetMeanPitch(double v) { m_Values[6] = v; }
    double GetMeanRoll() const { return m_Values[7]; }
    void SetMeanRoll(double v) { m_Values[7] = v; }

private:
    double m_Values[8] = {0, 0, 0, 0, 0, 0, 0, 0};
};

// A row range [from, to).
struct RowRange
{
    int from = 0;
    int to = 0;
};

// Per-axis extremes; found[a] is false when no row measured axis a (its
// minimum and maximum are then 0).
struct CompassExtremes
{
    double minimum[3] = {0.0, 0.0, 0.0};
    double maximum[3] = {0.0, 0.0, 0.0};
    bool found[3] = {false, false, false};
};

// The range ordered (a leftward drag gives from > to) and clipped to
// [0, rows]; false when nothing of it lies in the rows.
bool OrderAndClip(int& from, int& to, int rows);

// The adjusted mean: with d = represented - mean, when |d| (in single
// precision) exceeds 180 the mean moves by a whole turn towards the
// represented angle (+360 when d > 180, else -360); otherwise it stays.
double AdjustedMeanAngle(double mean, double represented);

// Unwraps headings in degrees: each step between a row's value and the
// value present before it of magnitude 180 or more is replaced by the
// equivalent step in [-180, 180) (a raw positive step that wraps to exactly
// -180 counts as +180); the running correction is held in double. A
// missing sample stays missing.
void UnwrapDegrees(const double* in, int n, double* out);

// Mean heading over the rows [from, to) of a column, the range ordered and
// clipped to the data (from and to are updated). The values present are
// averaged unwrapped from the first one, each step taken from the value
// present before it, so a stretch crossing +-180 (179, -179) averages to
// 180, not 0, and a missing sample is left out (*missing counts them); a
// stretch that does not cross gives the plain mean of its values. False
// when the column is not one or no row of the range lies in the data, and
// when the range holds no value: *error then names the rows
// (HeadPitchCalibration::NoValueText).
bool HeadingMeanOver(const DataSet* data, int attribute, int& from, int& to, double& mean, QString* error = nullptr,
                     std::int64_t* missing = nullptr);

// The line represented = slope * adjusted mean + intercept through the
// collection's samples (see HeadPitchCalibration::Fit: at least two samples
// with distinct x; R carries the sign of the slope).
bool FitSamples(const HeadYawCollection* samples, HeadPitchCalibration::Regression& result, QString* error);

// Heading wraps. Corrected: fmod(v + 180, 360) moved into [0, 360), minus
// 180: the value lies in [-180, 180). Heading: into (-180, 180].
double WrapCorrected(double value);
double WrapHeading(double value);

// The heading of a true bearing from the heading of a magnetic one. The
// track moves along the bearing 180 - heading, so a declination east of
// north (positive) turns the bearing clockwise by taking it off the
// heading: out[i] = WrapHeading(in[i] - declination). in and out may be
// the same array.
void ApplyDeclination(const double* in, int n, double declination, double* out);
// The same into a new array `out` (its old content goes), a block of rows
// at a time, each page first touched by its value, asking `progress` (may
// be null) for a cancel between blocks: false when cancelled (`out` empty).
bool ApplyDeclination(const double* in, int n, double declination, std::vector<double>* out,
                      ProgressReporter* progress);

// Rows [from, to) of the three series written as the verification table:
// "Comp_X,Comp_Y,Comp_Z" and one line per row, numbers 'g' 6.
bool WriteVerificationTable(const QString& path, const double* x, const double* y, const double* z, int from, int to,
                            QString* error);

// The three compass columns of every row, tab separated ('g' 6), one line per
// row, no header. False for a column that is not one or a failed write.
bool WriteCompassColumns(const QString& path, const DataSet* data, int x, int y, int z, QString* error);

// The multi calibration table: the header "Pitch, Roll, MinX, MinY, MinZ,
// MaxX, MaxY, MaxZ \n", then one line per record.
bool WriteCalibrationRecords(const QString& path, const QVector<CompassMinMaxRecord>& records, QString* error);

// Extremes of the compass columns cx, cy, cz over ranges. Over the flat
// ranges x and y are measured, over the side ranges y and z (the multi
// calibration table's rule); the record of each range also gets the mean
// pitch and roll of the values present over its rows (NaN where a range
// holds none). Ranges are ordered and clipped; a range with no rows gives a
// record of zeros. pitch and roll hold one value per row.
CompassMinMaxRecord StretchRecord(const double* cx, const double* cy, const double* cz, const double* pitch,
                                  const double* roll, int rows, RowRange range, bool flat);

// The multi calibration ("Multi Callibration"): pitch and roll of every row
// from the acceleration columns acc (DRDataProcessor::PitchRoll, window
// smoothing), then one StretchRecord per flat range followed by one per
// side range, in the order given. False with *error set ("Error - ...")
// and *records untouched when a compass column is no column of data of one
// value per row, or pitch and roll cannot be computed. Costs one pass over
// the rows for pitch and roll and one over each range.
bool MultiCalibrationRecords(DataSet* data, const int compass[3], const int acc[3], int smoothing,
                             const QVector<RowRange>& flat, const QVector<RowRange>& side,
                             QVector<CompassMinMaxRecord>* records, QString* error);

// The heading advanced dialog's first extremes: x and y over the flat range,
// z and y over the side range (each used when set, ordered and clipped).
CompassExtremes RangeExtremes(const DataSet* data, const HeadYawCollection* collection);

// "Automate Extraction" in one pass over the rows. A row is flat when
// -10 < pitch < 10 and -10 < roll < 10, a side row when -10 < pitch < 10
// and roll lies in (80, 100) or (-100, -80). Once a run of consecutive flat
// rows grows past 100 rows, every flat row of the run but the newest
// measures x and y; once a run of side rows grows past 100, every row of
// the run but the newest (and the row just before the run) whose roll lies
// in a side band measures z. Each row is looked at once per run. The
// progress reporter (borrowed, may be null) may cancel: false then.
bool AutomateExtremes(const double* pitch, const double* roll, const double* cx, const double* cy, const double* cz,
                      int rows, CompassExtremes& result, ProgressReporter* progress = nullptr);

} // namespace HeadYawMath

#endif // HEADYAWMATH_H
