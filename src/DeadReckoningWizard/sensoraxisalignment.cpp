/*
 * Turns accelerometer and compass samples from the logger's axes into the animal's. A mounting is
 * built as a rotation matrix, probed with the three unit vectors and reduced to a signed
 * permutation, which both the gravity reading and the row loop apply in double. The two share the
 * accelerometer adjustment and the permutation, so the sign ProposeGravitySign finds fits what
 * Compute does with it. Compute only reads the data set and fills separate buffers; Apply then
 * hands these to DRColumnWriter.
 */
#include "sensoraxisalignment.h"

#include "Common/hugepages.h"
#include "Common/progressreporter.h"
#include "DataHandler/dataset.h"
#include "DataHandler/drattributename.h"
#include "DataHandler/missingsamples.h"
#include "DeadReckoningWizard/drcolumnwriter.h"

#include <QMatrix4x4>
#include <QObject>
#include <QVector4D>

#include <algorithm>
#include <cmath>

namespace {

QMatrix4x4 SensorAxisMatrix(int face, int orientation)
{
    // Each rotate multiplies on the right, so a row vector times M is turned about z first and
    // flipped second. Face down at orientation 1 takes (1, 2, 3) to (2, -1, 3) and then to (-2,
    // -1, -3).
    QMatrix4x4 m;
    if (orientation > 0)
        m.rotate(90.0f * float(orientation), 0.0f, 0.0f, 1.0f);
    if (face == SensorAxisAlignment::FaceDown)
        m.rotate(180.0f, 0.0f, 1.0f, 0.0f);
    return m;
}

void SensorAxisMap(const QMatrix4x4& m, float& x, float& y, float& z)
{
    // A row vector times M.
    QVector4D v = QVector4D(x, y, z, 1.0f) * m;
    // The rotations built above leave w at 1; the division matters only for a matrix with a
    // projective part.
    if (v.w() != 1.0f && v.w() != 0.0f)
        v /= v.w();
    x = v.x();
    y = v.y();
    z = v.z();
}

// A mounting as what it is, a signed permutation of the axes: output axis
// j is sign[j] times input axis source[j]. Applied in double it is exact
// at any magnitude (a float holds no sample past 3e38), and a missing
// sample stays on its own axis.
struct AxisMap
{
    int source[3] = {0, 1, 2};
    double sign[3] = {1.0, 1.0, 1.0};

    void Apply(double& x, double& y, double& z) const
    {
        // Copied first, because x, y and z are overwritten while later lines still need the old
        // values.
        const double in[3] = {x, y, z};
        x = sign[0] * in[source[0]];
        y = sign[1] * in[source[1]];
        z = sign[2] * in[source[2]];
    }
};

// Sends each logger axis k through the matrix and notes where it lands. Face up at orientation 1,
// axis 0 gives (0, -1, 0), so source[1] = 0 and sign[1] = -1: the new y is the old x negated. No
// two axes land on the same output, so all three entries get set.
AxisMap MountingMap(int face, int orientation)
{
    AxisMap map;
    for (int k = 0; k < 3; ++k) {
        int to[3] = {0, 0, 0};
        SensorAxisAlignment::AxisOnAnimal(face, orientation, k, to[0], to[1], to[2]);
        for (int j = 0; j < 3; ++j) {
            if (to[j] != 0) {
                map.source[j] = k;
                map.sign[j] = double(to[j]);
            }
        }
    }
    return map;
}

// Rows a block of the alignment turns between two looks for a cancel.
constexpr int kAlignBlock = 1 << 16;

// The aligned values of rows [from, to) of the six input columns into out.
void AlignRows(const double* const in[6], int from, int to, double accSign, bool adjust, const AxisMap& map,
               std::vector<std::vector<double>>& out)
{
    for (int i = from; i < to; ++i) {
        // Negating here equals negating the finished vector, as the later steps only swap axes and
        // signs. The compass does not take this sign.
        double ax = accSign * in[0][i], ay = accSign * in[1][i], az = accSign * in[2][i];
        double cx = in[3][i], cy = in[4][i], cz = in[5][i];
        if (adjust) {
            ay = -ay;
            az = -az;
            // Compass (1, 2, 3) becomes (-1, 3, -2). The new y and z are worked out before either
            // is stored, since each comes from the other's old value.
            const double compY = cz;
            const double compZ = -in[4][i];
            cx = -cx;
            cy = compY;
            cz = compZ;
        }
        map.Apply(ax, ay, az);
        map.Apply(cx, cy, cz);
        out[0][size_t(i)] = ax;
        out[1][size_t(i)] = ay;
        out[2][size_t(i)] = az;
        out[3][size_t(i)] = cx;
        out[4][size_t(i)] = cy;
        out[5][size_t(i)] = cz;
    }
}

} // namespace

QStringList SensorAxisAlignment::ResultNames()
{
    QStringList names;
    // Relies on the ids being consecutive and in the order in which AlignRows fills its output
    // columns.
    for (int id = DR_ACC_X_COR; id <= DR_COMP_Z_COR; ++id)
        names << DRAttributeName(id);
    return names;
}

void SensorAxisAlignment::MapVector(int face, int orientation, float& x, float& y, float& z)
{
    SensorAxisMap(SensorAxisMatrix(face, orientation), x, y, z);
}

void SensorAxisAlignment::AxisOnAnimal(int face, int orientation, int axis, int& tail, int& left, int& down)
{
    float v[3] = {0.0f, 0.0f, 0.0f};
    v[std::clamp(axis, 0, 2)] = 1.0f;
    MapVector(face, orientation, v[0], v[1], v[2]);
    // Rounding to whole -1, 0 or 1 lets MountingMap test for 0 and use the rest as signs.
    tail = int(std::lround(v[0]));
    left = int(std::lround(v[1]));
    down = int(std::lround(v[2]));
}

bool SensorAxisAlignment::ProposeGravitySign(const DataSet* data, const std::array<int, 3>& accelerometer, bool adjust,
                                             int face, int orientation, GravityReading& reading,
                                             ProgressReporter* progress)
{
    // A reused reading carries nothing over. After a false return, missing may still count the
    // columns read before the stop.
    reading = GravityReading();
    if (!data || data->GetItemCount() == 0 || (face != FaceUp && face != FaceDown) || orientation < 0
        || orientation > 3)
        return false;
    double mean[3] = {0.0, 0.0, 0.0};
    const int n = data->GetItemCount();
    for (int k = 0; k < 3; ++k) {
        // A column is one pass of a few tens of milliseconds.
        if (progress && progress->Cancelled()) {
            reading.cancelled = true;
            return false;
        }
        const int column = accelerometer[size_t(k)];
        if (column < 0 || column >= data->GetAttributeCount() || data->GetColumnLength(column) != n)
            return false;
        // Over the values present: one empty field must not hide the
        // whole record's reading.
        const PresentStatistics statistics = PresentStatistics::Of(data, column, 0, n);
        if (!statistics.HasValues()) {
            // This is the column's index in the data set, not its place among the three axes.
            reading.emptyColumn = column;
            reading.emptyRows = n;
            return false;
        }
        reading.missing += statistics.missing;
        mean[k] = statistics.mean;
    }
    // The means as they are, whatever their size.
    double x = mean[0], y = mean[1], z = mean[2];
    // No gravity sign is applied, since it is what is sought. Face up at orientation 0 with the
    // adjustment, a mean z of 0.98 becomes -0.98 and gives UpwardPositive; Compute then negates
    // twice and ends at +0.98.
    if (adjust) {
        y = -y;
        z = -z;
    }
    MountingMap(face, orientation).Apply(x, y, z);
    if (!std::isfinite(z) || z == 0.0)
        return false;
    reading.sign = z > 0.0 ? DownwardPositive : UpwardPositive;
    reading.downward = z;
    return true;
}

bool SensorAxisAlignment::ProposeGravitySign(const DataSet* data, const std::array<int, 3>& accelerometer, bool adjust,
                                             int face, int orientation, int* sign, double* downward)
{
    GravityReading reading;
    if (!ProposeGravitySign(data, accelerometer, adjust, face, orientation, reading))
        return false;
    *sign = reading.sign;
    if (downward)
        *downward = reading.downward;
    return true;
}

bool SensorAxisAlignment::Compute(const DataSet* data, const Columns& columns, bool adjust, int face, int orientation,
                                  std::vector<std::vector<double>>& out, int gravitySign, ProgressReporter* progress)
{
    // Cleared first, so that false with an empty error text means a cancel and not an earlier
    // call's failure.
    m_ErrorText.clear();
    m_Cancelled = false;
    if (!data) {
        m_ErrorText = QObject::tr("Error - No data set is loaded.");
        return false;
    }
    // The length test matters because AlignRows reads n rows through raw column pointers. One
    // column may serve several axes.
    for (int column : columns) {
        if (column < 0 || column >= data->GetAttributeCount()
            || data->GetColumnLength(column) != data->GetItemCount()) {
            m_ErrorText = QObject::tr("Error - Choose an existing column for every accelerometer and compass "
                                      "axis.");
            return false;
        }
    }
    if ((face != FaceUp && face != FaceDown) || orientation < 0 || orientation > 3) {
        m_ErrorText = QObject::tr("Error - Unknown logger orientation.");
        return false;
    }
    if (gravitySign != DownwardPositive && gravitySign != UpwardPositive) {
        m_ErrorText = QObject::tr("Error - Unknown sign of gravity on the accelerometer.");
        return false;
    }
    const double accSign = gravitySign == UpwardPositive ? -1.0 : 1.0;
    const AxisMap map = MountingMap(face, orientation);
    const int n = data->GetItemCount();
    const double* in[6];
    for (int k = 0; k < 6; ++k)
        in[k] = data->GetColumnData(columns[size_t(k)]);
    // Filled a block at a time, each page first touched by its own values
    // (a week of six columns is over a gigabyte), with a look for a cancel
    // between blocks.
    out.assign(6, std::vector<double>());
    // Room for all n rows is reserved up front, so the resizes below do not move the data out of
    // the memory just advised.
    for (std::vector<double>& column : out) {
        column.reserve(size_t(n));
        AdviseHugePages(column.data(), column.capacity() * sizeof(double));
    }
    if (progress)
        progress->Start(QObject::tr("Aligning the sensor axes..."), n);
    for (int from = 0; from < n; from += kAlignBlock) {
        if (progress && progress->Cancelled()) {
            out.clear();
            m_Cancelled = true;
            return false;
        }
        // For n = 100000 the blocks are [0, 65536) and [65536, 100000). The columns must reach to
        // before AlignRows, which writes by index. With no rows the result is six empty columns.
        const int to = std::min(n, from + kAlignBlock);
        for (std::vector<double>& column : out)
            column.resize(size_t(to));
        AlignRows(in, from, to, accSign, adjust, map, out);
        if (progress)
            progress->Update(to);
    }
    return true;
}

bool SensorAxisAlignment::Apply(DataSet* data, const Columns& columns, bool adjust, int face, int orientation,
                                int gravitySign)
{
    std::vector<std::vector<double>> out;
    // No reporter is passed, so false here is an error whose text Compute has set, and nothing has
    // been written.
    if (!Compute(data, columns, adjust, face, orientation, out, gravitySign))
        return false;
    return DRColumnWriter::Replace(data, ResultNames(), std::move(out), &m_ErrorText);
}
