#ifndef DRDATAPROCESSOR_H
#define DRDATAPROCESSOR_H

#include <QList>
#include <QString>

#include <cstdint>
#include <vector>

class BehaviorLabel;
class DataSet;
class HeadYawCollection;
class ProgressReporter;
class TrackPath;

// The dead-reckoning calculator: compass hard- and soft-iron correction,
// unit normalisation, pitch and roll from the accelerometer, levelling of
// the compass vector, heading, VeDBA and the dead-reckoned track. Pages
// and dialogs make one when they need it and call one operation; the
// object keeps nothing between calls but the text of the last refusal.
//
// Two layers: the data-set operations take a DataSet with attribute
// indices (and the shared HeadYawCollection), check them and hand the
// columns to the static array routines, which hold the arithmetic and can
// be called on plain arrays. Arrays of "n" hold one value per data-set row.
// A new[] result belongs to the caller (delete[]); a TrackPath too.
//
// Angles cross every interface in degrees, converted with
// 3.141592653589793 and 180.0. The compass vector is normalised and levelled
// in single precision; everything else is double.
//
// Conventions the geometry rests on (and the tests check):
// - pitch = atan2(B, sqrt(A^2 + C^2)) and roll = atan2(A, sqrt(B^2 + C^2))
//   of the mean unit acceleration vector (A, B, C) (callers pass the X, Y, Z
//   columns): the gravity direction is (sin roll, sin pitch, +sqrt(rest)),
//   z positive when the tag lies level.
// - TiltCorrection turns every vector by the rotation that takes that
//   gravity direction onto +z, so a compass vector is levelled whatever
//   mix of pitch and roll the tag has (see TiltCorrection).
// - heading = atan2(y, x) of the levelled compass vector, in (-180, 180];
//   the path integrator moves along the bearing 180 - heading.
//
// Refusals (a missing data set or collection, an attribute index that is
// not a column, a window below 1, calibration ranges that are unset or
// outside the data where an operation needs them) return false or null
// with GetErrorText set and leave the caller's arrays untouched. No
// operation reads outside the data: windowed values of rows closer than
// half a window to either end are 0.
class DRDataProcessor
{
public:
    DRDataProcessor() = default;

    QString GetErrorText() const { return m_ErrorText; }
    // Samples the last calibration (hard- and soft-iron extremes, the
    // ellipsoid fit: rows) left out because they held no value; extremes and
    // fits are of the values present.
    int GetLeftOutCount() const { return m_LeftOut; }

    // Hard iron: subtracts the collection's offset from every row's (x, y, z).
    // A stored offset (HeadYawCalibration::IsOffsetSet) is used as it is;
    // otherwise the offset is the middle of the per-axis minimum and maximum,
    // stored ones (IsMinMaxSet) or else found over the calibration ranges: x
    // over the flat range, z over the side range, y over the side range when
    // the mean pitch there is larger in magnitude than over the flat range,
    // else over the flat range. The minimum, maximum and offset are then
    // stored in the calibration, so the next call uses that offset. Each
    // extreme is tracked on its own. pitch is read only when the ranges are
    // used; roll is not read.
    bool CompassCorrection(DataSet* data, HeadYawCollection* collection, double* x, double* y, double* z,
                           const double* pitch, const double* roll);
    // x and y lose the middle of their minimum and maximum over the flat
    // range; the calibration is neither read for an offset nor written.
    bool CompassCorrection2D(DataSet* data, HeadYawCollection* collection, double* x, double* y);
    // Pitch and roll (degrees) of each row from the mean of the unit vectors
    // (A, B, C) over the rows i - window / 2 .. i + window / 2; 0 for the
    // rows closer than window / 2 to either end.
    bool PitchRoll(double* pitchOut, double* rollOut, DataSet* data, int axisA, int axisB, int axisC, int window);
    // The compass ellipsoid fit (see Numeric/ellipsoidfit.h): the symmetric
    // soft-iron matrix (9 values, row major) and the centre (3 values), of
    // the rows that hold all three values (GetLeftOutCount: the others).
    // False, with the identity and a zero centre, when no ellipsoid fits.
    bool EllipsoidFit(double* matrixOut, double* offsetOut, const double* x, const double* y, const double* z, int n);
    // Heading (degrees) of every row from the collection's compass columns:
    // hard iron, normalisation, levelling by pitch and roll (mode 0), soft
    // iron when asked (needs a calibration range). Rows are streamed in
    // blocks, so apart from the result no array of n values is made.
    double* Heading(const double* pitch, const double* roll, DataSet* data, HeadYawCollection* collection,
                    bool softIron);
    // Heading from "Comp_X_ErrorCor", "Comp_Y_ErrorCor", "Comp_Z_ErrorCor",
    // levelled by the pitch and roll of "Acc_X_Cor", "Acc_Y_Cor",
    // "Acc_Z_Cor" (window 40) plus the offsets; a non-zero yawOffset first
    // turns each compass vector by -yawOffset about z (in single precision).
    double* CorrectedHeading(DataSet* data, double pitchOffset, double rollOffset, double yawOffset, int mode);
    // The Cartesian track (DRPathBuilder type 0) of every row from startIndex
    // to the last: width 1, red, the start position first (twice), the
    // positions in one array (TrackPath::SetPointArray). A row without a
    // heading or speed is carried across (GetBridgedRows). A
    // progress reporter (borrowed, may be null) sees the pass and may cancel
    // it: null, WasCancelled().
    TrackPath* DeadReckoningTrack(DataSet* data, int headingAttr, int speedAttr, int headingOffset, double speedCoef,
                                  int startIndex, double startLat, double startLong, bool thresholdOn, double threshold,
                                  ProgressReporter* progress = nullptr);
    // The same track walked straight into the columns "DR_Latitude" and
    // "DR_Longitude" are made of (DRPathBuilder::ComputePathColumns, the
    // layout of DRTrackColumns): for a caller that keeps the columns and not
    // the track. The same refusals and cancel as DeadReckoningTrack: false,
    // both columns empty.
    bool DeadReckoningColumns(DataSet* data, int headingAttr, int speedAttr, int headingOffset, double speedCoef,
                              int startIndex, double startLat, double startLong, bool thresholdOn, double threshold,
                              std::vector<double>* latitudes, std::vector<double>* longitudes,
                              ProgressReporter* progress = nullptr);
    bool WasCancelled() const { return m_Cancelled; }
    // Rows the last track carried across a missing heading or speed
    // (DRPathBuilder::GetBridgedRows).
    std::int64_t GetBridgedRows() const { return m_Bridged; }
    // Vectorial dynamic body acceleration: the length of each row's vector
    // minus the mean over the 2 * (window / 2) + 1 rows around it. A
    // progress reporter (borrowed, may be null) sees the rows and is asked
    // for a cancel every few milliseconds: null, WasCancelled().
    double* VeDBA(DataSet* data, int axisX, int axisY, int axisZ, int window, ProgressReporter* progress = nullptr);
    // VeDBA on the rows of the labels' segments (each [start, end), clipped
    // to the data), 0 elsewhere; cancelled as VeDBA.
    double* LabelVeDBA(DataSet* data, int axisX, int axisY, int axisZ, int window, const QList<BehaviorLabel*>& labels,
                       ProgressReporter* progress = nullptr);
    // Soft iron in the horizontal plane: over the calibration ranges that are
    // set and inside the data, the direction t of the largest horizontal
    // magnitude and ratio = smallest / largest; every row's (x, y) is
    // compressed along t by ratio (turned by -t, x scaled, turned back), so
    // an ellipse whose major axis lies along t becomes a circle. z is
    // neither read nor changed.
    bool SoftIronCorrection(DataSet* data, HeadYawCollection* collection, double* x, double* y, double* z);

    // Array routines.

    // Each vector scaled to length 1, in single precision; a zero vector
    // stays (0, 0, 0).
    static void NormalizeVectors(double* x, double* y, double* z, int n);
    static void NormalizeVectors2D(double* x, double* y, int n);
    // Levels each vector (single precision) by its row's pitch and roll.
    // Mode 0 (the one every page uses) rotates about x, then about y: it
    // turns the gravity direction g = (sin r, sin p, sqrt(1 - sin^2 p -
    // sin^2 r)) onto +z with Ry(-r) * Rx(p'), tan p' = g_y / g_z, so that for
    // a tag whose attitude is yaw, then pitch about y, then roll about x, the
    // levelled x axis keeps the yaw. Mode 1 rotates about y, then about x:
    // Rx(p) * Ry(-r'), tan r' = g_x / g_z. Modes 2 and 3 are modes 0 and 1 for
    // angles given with the opposite sign. Any other mode leaves the vectors.
    static void TiltCorrection(const double* pitch, const double* roll, double* x, double* y, double* z, int n,
                               int mode);
    // The windowed pitch and roll of n rows of (a, b, c) (see PitchRoll).
    static void ComputePitchRoll(const double* a, const double* b, const double* c, int n, int window, double* pitchOut,
                                 double* rollOut);
    // VeDBA of n rows into out.
    static void ComputeVeDBA(const double* x, const double* y, const double* z, int n, int window, double* out);
    // The same, false when `progress` (may be null) cancelled part way (out
    // then holds some rows only).
    static bool ComputeVeDBA(const double* x, const double* y, const double* z, int n, int window, double* out,
                             ProgressReporter* progress);
    // atan2(y, x) in degrees.
    static void HeadingAngles(const double* x, const double* y, int n, double* out);
    // Levels the compass vectors (x, y, z), one a row, with pitch and roll
    // (TiltCorrection, mode 0) and writes their heading atan2(y, x) in
    // degrees as "Head_Yaw_Angle" (DRColumnWriter::Replace). False, with the
    // data set unchanged and *error set, when the write is refused.
    static bool WriteLevelledHeading(DataSet* data, const double* pitch, const double* roll, std::vector<double>& x,
                                     std::vector<double>& y, std::vector<double>& z, QString* error);
    // Turns (x, y) by -angle (radians), scales x by ratio, turns back.
    static void ApplySoftIron(double* x, double* y, int n, double angle, double ratio);

private:
    bool Refuse(const QString& text);
    bool CheckData(const DataSet* data);
    bool CheckAttribute(const DataSet* data, int attribute);
    bool CheckWindow(int window);
    // The hard-iron offset as CompassCorrection finds it, stored into the
    // calibration as CompassCorrection stores it.
    bool HardIronOffset(DataSet* data, HeadYawCollection* collection, const double* x, const double* y, const double* z,
                        const double* pitch, double offset[3]);
    // Direction (radians) and ratio of the soft-iron correction from the rows
    // of the calibration ranges; read(from, count, x, y) fills the rows'
    // horizontal components.
    template <typename Read>
    bool SoftIronParameters(int rows, HeadYawCollection* collection, Read read, double& angle, double& ratio);

    QString m_ErrorText;
    bool m_Cancelled = false;
    int m_LeftOut = 0;
    std::int64_t m_Bridged = 0;
};

#endif // DRDATAPROCESSOR_H
