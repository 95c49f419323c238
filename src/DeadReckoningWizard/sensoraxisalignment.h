#ifndef SENSORAXISALIGNMENT_H
#define SENSORAXISALIGNMENT_H

#include <QString>
#include <array>
#include <vector>

class DataSet;

// Turns the logger's accelerometer and compass axes into the animal's frame
// for one mounting of the logger: face up or face down, turned by 0, 90, 180
// or 270 degrees about its z axis. Both sensors share one rotation M =
// Rz(angle) (* Ry(180) face down), built as a single-precision QMatrix4x4 and
// applied to each row vector from the left (v * M, the inverse rotation);
// values are narrowed to single precision before and widened after.
//
// The optional coordinate adjustment first rearranges the logger's own
// axes: accelerometer (x, -y, -z), compass (-x, z, -y).
class SensorAxisAlignment
{
public:
    enum Face { FaceUp = 0, FaceDown = 1 };

    // Columns in the order Acc X, Acc Y, Acc Z, Comp X, Comp Y, Comp Z.
    using Columns = std::array<int, 6>;

    // The six result names ("Acc_X_Cor" .. "Comp_Z_Cor").
    static QStringList ResultNames();

    // Maps one vector (x, y, z) in place; orientation 0..3 = 0..270 degrees.
    static void MapVector(int face, int orientation, float& x, float& y, float& z);

    // Computes the six aligned columns from the chosen input columns. False,
    // with GetErrorText set, when a column index is not a column of the data
    // set, or the face or orientation is unknown.
    bool Compute(const DataSet* data, const Columns& columns, bool adjust, int face, int orientation,
                 std::vector<std::vector<double>>& out);
    // Computes and writes the columns: the six result columns of an earlier
    // run are replaced and appear at the end. The input columns are read
    // before anything is removed, so choosing an earlier result as an input
    // reads the values it had.
    bool Apply(DataSet* data, const Columns& columns, bool adjust, int face, int orientation);

    QString GetErrorText() const { return m_ErrorText; }

private:
    QString m_ErrorText;
};

#endif // SENSORAXISALIGNMENT_H
