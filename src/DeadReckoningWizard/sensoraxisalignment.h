#ifndef SENSORAXISALIGNMENT_H
#define SENSORAXISALIGNMENT_H

#include <QString>
#include <array>
#include <cstdint>
#include <vector>

class DataSet;
class ProgressReporter;

// Turns the logger's accelerometer and compass axes into the animal's frame
// for one mounting of the logger: face up or face down, turned by 0, 90, 180
// or 270 degrees about its z axis. Both sensors share one rotation M =
// Rz(angle) (* Ry(180) face down), built as a single-precision QMatrix4x4 and
// applied to each row vector from the left (v * M, the inverse rotation).
// Its entries are 0 and +-1, so the columns are turned as the signed
// permutation it is, in double: every value keeps its digits and any size
// (a float would turn a sample past 3e38 into no value).
//
// The optional coordinate adjustment first rearranges the logger's own
// axes: accelerometer (x, -y, -z), compass (-x, z, -y). It is for loggers
// whose compass is wired in another frame than their accelerometer: it
// turns the compass by a reflection and the accelerometer by a rotation, so
// it is wrong for a logger whose two sensors already share their axes.
//
// The frame the heading and the track rest on (the aligned columns, and the
// logger's own axes when it is mounted face up, 0 degrees): x towards the
// animal's tail, y towards its left, z down into the animal; at rest the
// accelerometer reads +1 g on the downward axis (z). A logger that reads
// +1 g on its upward axis at rest (most do: they measure the push of the
// ground, not the pull of gravity) has its accelerometer negated first
// (GravitySign UpwardPositive), so no setting of the mounting has to make
// up for the sign.
class SensorAxisAlignment
{
public:
    enum Face { FaceUp = 0, FaceDown = 1 };
    // The sign of gravity on the accelerometer at rest, in the order of the
    // page's choice: "+1 g on the downward axis" (the frame above, kept as
    // it is), "+1 g on the upward axis" (negated).
    enum GravitySign { DownwardPositive = 0, UpwardPositive = 1 };

    // Columns in the order Acc X, Acc Y, Acc Z, Comp X, Comp Y, Comp Z.
    using Columns = std::array<int, 6>;

    // The six result names ("Acc_X_Cor" .. "Comp_Z_Cor").
    static QStringList ResultNames();

    // Maps one vector (x, y, z) in place; orientation 0..3 = 0..270 degrees.
    static void MapVector(int face, int orientation, float& x, float& y, float& z);

    // Where the logger's own axis (0 = X, 1 = Y, 2 = Z) points on the animal
    // in a mounting: the unit vector in the frame above (tail, left, down).
    static void AxisOnAnimal(int face, int orientation, int axis, int& tail, int& left, int& down);

    // What the accelerometer columns tell of gravity's sign in a mounting.
    struct GravityReading
    {
        int sign = DownwardPositive;
        double downward = 0.0;      // the mean reading on the downward axis
        std::int64_t missing = 0;   // missing samples left out, over the three columns
        int emptyColumn = -1;       // a column that holds no value at all, or -1
        std::int64_t emptyRows = 0; // its rows (every one a missing sample)
        bool cancelled = false;     // the progress reporter cancelled the reading
    };
    // Which sign of gravity the data shows for a mounting: the mean of the
    // values present of each accelerometer column (the animal's own
    // accelerations average out over a record; gravity does not), turned
    // by the mounting (and the coordinate adjustment), read on the
    // downward axis. A positive reading is DownwardPositive, a negative one
    // UpwardPositive. False for a column that is not one of the data set,
    // no rows, a column without any value (reading.emptyColumn names it),
    // or a mean that is zero. A progress reporter (may be null) is asked for
    // a cancel between the columns (false, reading.cancelled).
    static bool ProposeGravitySign(const DataSet* data, const std::array<int, 3>& accelerometer, bool adjust, int face,
                                   int orientation, GravityReading& reading, ProgressReporter* progress = nullptr);
    // The same with the sign and the reading alone (nothing set on false).
    static bool ProposeGravitySign(const DataSet* data, const std::array<int, 3>& accelerometer, bool adjust, int face,
                                   int orientation, int* sign, double* downward = nullptr);

    // Computes the six aligned columns from the chosen input columns. False,
    // with GetErrorText set, when a column index is not a column of the data
    // set, or the face or orientation is unknown.
    // The accelerometer is negated first when gravitySign is UpwardPositive.
    // A progress reporter (may be null) sees the rows turned and is asked
    // for a cancel every block of rows (a few milliseconds): then false,
    // WasCancelled(), out empty and no error text.
    bool Compute(const DataSet* data, const Columns& columns, bool adjust, int face, int orientation,
                 std::vector<std::vector<double>>& out, int gravitySign = DownwardPositive,
                 ProgressReporter* progress = nullptr);
    // Computes and writes the columns: the six result columns of an earlier
    // run are overwritten where they stand, new ones appended. The input
    // columns are read before anything is written, so choosing an earlier
    // result as an input reads the values it had.
    bool Apply(DataSet* data, const Columns& columns, bool adjust, int face, int orientation,
               int gravitySign = DownwardPositive);

    QString GetErrorText() const { return m_ErrorText; }
    bool WasCancelled() const { return m_Cancelled; }

private:
    QString m_ErrorText;
    bool m_Cancelled = false;
};

#endif // SENSORAXISALIGNMENT_H
