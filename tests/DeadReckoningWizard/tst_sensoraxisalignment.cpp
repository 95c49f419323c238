/*
 * Exercises the step that turns logged accelerometer and compass axes into the animal's frame for
 * a tag mounted in one of two faces and four quarter turns. Apply writes six result columns into
 * the data set, while Compute returns the same kind of values as vectors and leaves the set alone.
 * An optional rearrangement of each sensor and a sign for gravity can be added to the mounting.
 * The tests check the mapping as a rotation, then exact values, repeated runs, refusals, the sign
 * proposed from column means and cancelling between blocks. Small data sets with distinct values
 * show which input axis reached which output.
 */
#include "DataHandler/dataset.h"
#include "DeadReckoningWizard/drcolumnwriter.h"
#include "DeadReckoningWizard/sensoraxisalignment.h"
#include "testmain.h"
#include "testsupport.h"

#include <QVector3D>
#include <QtTest>

#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <vector>

namespace {

// Acc_X..Comp_Z with distinct values per axis and row, plus a seventh column.
std::unique_ptr<DataSet> AlignmentData()
{
    // Row 0 holds acc (1, 2, 3) and comp (4, 5, 6), which makes every mapping readable by eye. Row
    // 1 holds tenths, which a float cannot store as the same double, and row 2 adds negative
    // values.
    return TestSupport::MakeColumnDataSet(
        {"Acc_X", "Acc_Y", "Acc_Z", "Comp_X", "Comp_Y", "Comp_Z", "Other"},
        {{1, 0.1, -2}, {2, 0.2, 5}, {3, 0.3, 7}, {4, 0.4, -1}, {5, 0.5, 9}, {6, 0.6, 11}, {0, 0, 0}});
}

double ValueAt(const DataSet& data, const QString& name, int row)
{
    // Looks the column up by name each time, since its index depends on what has been added. A
    // missing column gives -999, a value no test expects, so the comparison fails without an
    // invalid index being read.
    const int index = data.GetAttributeIndex(name);
    return index < 0 ? -999.0 : data.GetValue(row, index);
}

// Positions of acc x, y, z and then comp x, y, z; the results come in the same order.
const SensorAxisAlignment::Columns kAxisColumns = {0, 1, 2, 3, 4, 5};

} // namespace

class TestSensorAxisAlignment : public QObject
{
    Q_OBJECT
private slots:
    // Each slot builds its own data set, so the tests depend on no order and can be run one at a
    // time.
    void mountingTable_data();
    void mountingTable();
    void everyMountingIsARotation();
    void adjustmentRearrangesEachSensor_data();
    void adjustmentRearrangesEachSensor();
    void valuesKeepTheirDigitsAndSize_data();
    void valuesKeepTheirDigitsAndSize();
    void runningAgainRewritesTheSetInPlace();
    void earlierResultAsInputReadsItsOldValues();
    void badChoicesAreRefusedAndChangeNothing_data();
    void badChoicesAreRefusedAndChangeNothing();
    void columnWriterRefusesWrongLength();
    void upwardGravityNegatesTheAccelerometerOnly_data();
    void upwardGravityNegatesTheAccelerometerOnly();
    void axisOnAnimalNamesTheMountedFrame_data();
    void axisOnAnimalNamesTheMountedFrame();
    void gravityProposalTakesTheValuesPresent_data();
    void gravityProposalTakesTheValuesPresent();
    void gravityProposalAtAnyScale_data();
    void gravityProposalAtAnyScale();
    void cancelStopsBetweenBlocks_data();
    void cancelStopsBetweenBlocks();
};

void TestSensorAxisAlignment::mountingTable_data()
{
    QTest::addColumn<int>("face");
    QTest::addColumn<int>("orientation");
    QTest::addColumn<double>("ex");
    QTest::addColumn<double>("ey");
    QTest::addColumn<double>("ez");
    // The vector (1, 2, 3) in each mounting.
    QTest::newRow("up 0") << 0 << 0 << 1.0 << 2.0 << 3.0;
    // A quarter turn maps (x, y, z) to (y, -x, z). Face down then negates x and z, so "down 90"
    // takes (2, -1, 3) on to (-2, -1, -3).
    QTest::newRow("up 90") << 0 << 1 << 2.0 << -1.0 << 3.0;
    QTest::newRow("up 180") << 0 << 2 << -1.0 << -2.0 << 3.0;
    QTest::newRow("up 270") << 0 << 3 << -2.0 << 1.0 << 3.0;
    QTest::newRow("down 0") << 1 << 0 << -1.0 << 2.0 << -3.0;
    QTest::newRow("down 90") << 1 << 1 << -2.0 << -1.0 << -3.0;
    QTest::newRow("down 180") << 1 << 2 << 1.0 << -2.0 << -3.0;
    QTest::newRow("down 270") << 1 << 3 << 2.0 << 1.0 << -3.0;
}

void TestSensorAxisAlignment::mountingTable()
{
    QFETCH(int, face);
    QFETCH(int, orientation);
    QFETCH(double, ex);
    QFETCH(double, ey);
    QFETCH(double, ez);
    float x = 1.0f, y = 2.0f, z = 3.0f;
    SensorAxisAlignment::MapVector(face, orientation, x, y, z);
    QCOMPARE(double(x), ex);
    QCOMPARE(double(y), ey);
    QCOMPARE(double(z), ez);

    // Both sensors of the data set turn the same way.
    auto data = AlignmentData();
    SensorAxisAlignment alignment;
    // The third argument switches the rearrangement of each sensor off, so the result columns show
    // the mounting alone.
    QVERIFY(alignment.Apply(data.get(), kAxisColumns, false, face, orientation));
    // Floats are enough here because row 2 holds small whole numbers. Row 1 is left to the test
    // that compares digits.
    float ax = -2.0f, ay = 5.0f, az = 7.0f; // row 2 of Acc
    SensorAxisAlignment::MapVector(face, orientation, ax, ay, az);
    QCOMPARE(ValueAt(*data, "Acc_X_Cor", 0), ex);
    QCOMPARE(ValueAt(*data, "Acc_Y_Cor", 0), ey);
    QCOMPARE(ValueAt(*data, "Acc_Z_Cor", 0), ez);
    QCOMPARE(ValueAt(*data, "Acc_X_Cor", 2), double(ax));
    float cx = 4.0f, cy = 5.0f, cz = 6.0f;
    SensorAxisAlignment::MapVector(face, orientation, cx, cy, cz);
    QCOMPARE(ValueAt(*data, "Comp_X_Cor", 0), double(cx));
    QCOMPARE(ValueAt(*data, "Comp_Y_Cor", 0), double(cy));
    QCOMPARE(ValueAt(*data, "Comp_Z_Cor", 0), double(cz));
}

void TestSensorAxisAlignment::everyMountingIsARotation()
{
    // Each mounting turns the tag's frame rigidly: the axes go to three
    // orthonormal axes that keep their handedness, a quarter turn repeated k
    // times is mounting k, and face down then turns the tag over about y
    // (gravity along +z reads along -z, the y axis stays).
    auto map = [](int face, int orientation, const QVector3D& v) {
        // MapVector changes its arguments in place, so the lambda works on copies and the basis
        // vectors can be used again.
        float x = v.x(), y = v.y(), z = v.z();
        SensorAxisAlignment::MapVector(face, orientation, x, y, z);
        return QVector3D(x, y, z);
    };
    const QVector3D ex(1, 0, 0), ey(0, 1, 0), ez(0, 0, 1);
    for (int face = 0; face < 2; ++face) {
        for (int orientation = 0; orientation < 4; ++orientation) {
            const QString at = QStringLiteral("face %1, orientation %2").arg(face).arg(orientation);
            const QVector3D mx = map(face, orientation, ex);
            const QVector3D my = map(face, orientation, ey);
            const QVector3D mz = map(face, orientation, ez);
            for (const QVector3D& axis : {mx, my, mz})
                QVERIFY2(qFuzzyCompare(axis.lengthSquared(), 1.0f), qPrintable(at));
            QVERIFY2(qFuzzyIsNull(QVector3D::dotProduct(mx, my)) && qFuzzyIsNull(QVector3D::dotProduct(my, mz))
                         && qFuzzyIsNull(QVector3D::dotProduct(mx, mz)),
                     qPrintable(at));
            // Tells a rotation from a mirror image: a mapping that flips one axis passes the
            // length and angle checks above, but its cross product would be -mz.
            QVERIFY2(QVector3D::crossProduct(mx, my) == mz, qPrintable(at));
            // Linear: a mixed vector maps to the mix of the mapped axes.
            const QVector3D v(0.5f, -2.0f, 9.81f);
            QVERIFY2(map(face, orientation, v) == 0.5f * mx - 2.0f * my + 9.81f * mz, qPrintable(at));
            // Quarter turns about z compose, and face down turns the turned
            // tag over.
            QVector3D turned = v;
            for (int k = 0; k < orientation; ++k)
                turned = map(0, 1, turned);
            // Exact comparison is fine because a mapping only swaps and negates components. The
            // order matters in the right-hand form too: quarter turns first, then face down.
            QVERIFY2(map(face, 0, turned) == map(face, orientation, v), qPrintable(at));
        }
    }
    QCOMPARE(map(1, 0, QVector3D(0, 0, 9.81f)), QVector3D(0, 0, -9.81f));
    QCOMPARE(map(1, 0, ey), ey);
    QCOMPARE(map(1, 0, ex), -ex);
    // Turning a face-up tag keeps gravity on z.
    for (int orientation = 0; orientation < 4; ++orientation)
        QCOMPARE(map(0, orientation, QVector3D(0, 0, 9.81f)), QVector3D(0, 0, 9.81f));
}

void TestSensorAxisAlignment::adjustmentRearrangesEachSensor_data()
{
    QTest::addColumn<int>("face");
    QTest::addColumn<int>("orientation");
    QTest::addColumn<QVector<double>>("expected"); // acc x, y, z, comp x, y, z of row 0
    // Row 0: acc (1, 2, 3) -> (1, -2, -3); comp (4, 5, 6) -> (-4, 6, -5).
    QTest::newRow("up 0") << 0 << 0 << QVector<double>{1, -2, -3, -4, 6, -5};
    // Face down, 180: (x, y, z) -> (x, -y, -z): the accelerometer is flipped
    // back, the compass becomes (-x, -z, y).
    QTest::newRow("down 180") << 1 << 2 << QVector<double>{1, 2, 3, -4, -6, 5};
}

// Runs with the rearrangement on. It takes acc (x, y, z) to (x, -y, -z) and comp (x, y, z) to (-x,
// z, -y), and the mounting is applied as well. For "down 180", comp (4, 5, 6) becomes (-4, 6, -5)
// and then (-4, -6, 5).
void TestSensorAxisAlignment::adjustmentRearrangesEachSensor()
{
    QFETCH(int, face);
    QFETCH(int, orientation);
    QFETCH(QVector<double>, expected);
    auto data = AlignmentData();
    SensorAxisAlignment alignment;
    QVERIFY(alignment.Apply(data.get(), kAxisColumns, true, face, orientation));
    const QStringList names = SensorAxisAlignment::ResultNames();
    for (int k = 0; k < 6; ++k)
        QCOMPARE(ValueAt(*data, names[k], 0), expected[k]);
}

// The scales are powers of two, so scaling changes only the exponent and keeps every digit of the
// values. The largest, 11 times 2^996, still fits in a double, while from 2^664 on the values are
// far past a float.
void TestSensorAxisAlignment::valuesKeepTheirDigitsAndSize_data()
{
    QTest::addColumn<double>("scale");
    QTest::newRow("as logged") << 1.0;
    QTest::newRow("2^66, about 1e20") << std::ldexp(1.0, 66);
    QTest::newRow("2^664, about 1e200") << std::ldexp(1.0, 664);
    QTest::newRow("2^996, about 1e300") << std::ldexp(1.0, 996);
}

// A mounting only moves and negates the axes: every value comes back as the
// data holds it, 0.1 as 0.1 (not the nearest float) and a sample far past a
// float's range as itself (never no value), in every mounting.
void TestSensorAxisAlignment::valuesKeepTheirDigitsAndSize()
{
    QFETCH(double, scale);
    auto data = AlignmentData();
    for (int column = 0; column < 6; ++column) {
        // Works on a copy of the column's three rows and hands the scaled values back through
        // SetColumnValues, leaving the set's own storage to the set.
        std::vector<double> values(data->GetColumnData(column), data->GetColumnData(column) + 3);
        for (double& v : values)
            v *= scale;
        data->SetColumnValues(column, values.data(), 3);
    }
    const QStringList names = SensorAxisAlignment::ResultNames();
    SensorAxisAlignment alignment;
    for (int face = 0; face < 2; ++face) {
        for (int orientation = 0; orientation < 4; ++orientation) {
            // All eight runs read the unchanged source columns 0 to 5 and rewrite the same six
            // results, so no run builds on the one before.
            QVERIFY(alignment.Apply(data.get(), kAxisColumns, false, face, orientation,
                                    SensorAxisAlignment::UpwardPositive));
            for (int row = 0; row < 3; ++row) {
                for (int sensor = 0; sensor < 2; ++sensor) {
                    // Upward gravity negates the accelerometer only.
                    const double sign = sensor == 0 ? -1.0 : 1.0;
                    double expected[3] = {0.0, 0.0, 0.0};
                    for (int k = 0; k < 3; ++k) {
                        int to[3];
                        // Gives the signed output axis that input axis k lands on: at up 90, X
                        // gives (0, -1, 0), so output y is -x. This describes the mapping without
                        // going through the floats of MapVector.
                        SensorAxisAlignment::AxisOnAnimal(face, orientation, k, to[0], to[1], to[2]);
                        for (int j = 0; j < 3; ++j) {
                            // One input axis lands on each output. Without this test, the zero of
                            // a later axis would overwrite the value already placed there.
                            if (to[j] != 0)
                                expected[j] = to[j] * sign * data->GetValue(row, 3 * sensor + k);
                        }
                    }
                    for (int j = 0; j < 3; ++j) {
                        const QString at = QStringLiteral("%1 row %2, face %3, orientation %4")
                                               .arg(names[3 * sensor + j])
                                               .arg(row)
                                               .arg(face)
                                               .arg(orientation);
                        // Uses == because QCOMPARE on doubles allows a small relative difference,
                        // which would hide lost digits.
                        QVERIFY2(ValueAt(*data, names[3 * sensor + j], row) == expected[j], qPrintable(at));
                    }
                }
            }
        }
    }
    // The same check in plain form, without a sign change or turn: 0.1 times the scale comes back
    // exactly, as it would not after passing through a float.
    QVERIFY(alignment.Apply(data.get(), kAxisColumns, false, 0, 0));
    QVERIFY(ValueAt(*data, "Acc_X_Cor", 1) == 0.1 * scale);
}

// A second run writes its six columns where the first put them: the column
// added between the runs stays where it is, after them.
void TestSensorAxisAlignment::runningAgainRewritesTheSetInPlace()
{
    auto data = AlignmentData();
    SensorAxisAlignment alignment;
    QVERIFY(alignment.Apply(data.get(), kAxisColumns, false, 0, 0));
    // This column lands behind the six results, at index 13. It would move forward if the second
    // run removed the results and appended them again.
    data->AddAttributeColumn("VeDBA", Other, std::vector<double>(3, 0.5));
    QVERIFY(alignment.Apply(data.get(), kAxisColumns, false, 0, 1));
    const QStringList expected = QStringList{"Acc_X", "Acc_Y", "Acc_Z", "Comp_X", "Comp_Y", "Comp_Z", "Other"}
                                 + SensorAxisAlignment::ResultNames() + QStringList{"VeDBA"};
    QCOMPARE(*data->GetAttributeNames(), expected);
    QCOMPARE(data->GetAttributeCount(), expected.size());
    QCOMPARE(ValueAt(*data, "VeDBA", 2), 0.5);
    // At 90 degrees Acc_X_Cor holds Acc_Y, 2 in row 0, where the first run had left 1. So the
    // values are new although the place is the same.
    QCOMPARE(ValueAt(*data, "Acc_X_Cor", 0), 2.0);
    // The stored maximum has to follow the new values: Acc_Y peaks at 5, while the column's
    // earlier content peaked at 1.
    QCOMPARE(data->GetMaxValue(data->GetAttributeIndex("Acc_X_Cor")), 5.0f);
}

void TestSensorAxisAlignment::earlierResultAsInputReadsItsOldValues()
{
    auto data = AlignmentData();
    SensorAxisAlignment alignment;
    QVERIFY(alignment.Apply(data.get(), kAxisColumns, false, 0, 1)); // Acc_X_Cor = Acc_Y
    const int accXCor = data->GetAttributeIndex("Acc_X_Cor");
    // Turning the turned columns again by 90: x' = old y' = -Acc_X.
    SensorAxisAlignment::Columns again = {accXCor, accXCor + 1, accXCor + 2, accXCor + 3, accXCor + 4, accXCor + 5};
    QVERIFY(alignment.Apply(data.get(), again, false, 0, 1));
    // After the first run row 0 holds x = 2 and y = -1, and the second gives x = -1 and y = -2. If
    // x were written before y was worked out, y would read the new x and become 1. All results
    // must therefore be computed before the first one is stored.
    QCOMPARE(ValueAt(*data, "Acc_X_Cor", 0), -1.0);
    QCOMPARE(ValueAt(*data, "Acc_Y_Cor", 0), -2.0);
    // Seven source columns and one set of six results: the second run added nothing.
    QCOMPARE(data->GetAttributeCount(), 13);
}

// The bad index replaces the compass y column. Index 7 is one past the last, and in the two rows
// for face and orientation the index is that of an existing column, so it is not out of range.
void TestSensorAxisAlignment::badChoicesAreRefusedAndChangeNothing_data()
{
    QTest::addColumn<int>("badColumn");
    QTest::addColumn<int>("face");
    QTest::addColumn<int>("orientation");
    QTest::newRow("no column chosen") << -1 << 0 << 0;
    QTest::newRow("past the last column") << 7 << 0 << 0;
    QTest::newRow("unknown face") << 0 << 2 << 0;
    QTest::newRow("unknown orientation") << 0 << 0 << 4;
}

void TestSensorAxisAlignment::badChoicesAreRefusedAndChangeNothing()
{
    QFETCH(int, badColumn);
    QFETCH(int, face);
    QFETCH(int, orientation);
    auto data = AlignmentData();
    SensorAxisAlignment::Columns columns = kAxisColumns;
    columns[4] = badColumn;
    SensorAxisAlignment alignment;
    QVERIFY(!alignment.Apply(data.get(), columns, false, face, orientation));
    QVERIFY(alignment.GetErrorText().startsWith("Error - "));
    // A refusal must come before the first result column is added, or a failed run would leave
    // part of a set behind.
    QCOMPARE(data->GetAttributeCount(), 7);
    QVERIFY(!alignment.Apply(nullptr, kAxisColumns, false, 0, 0));
}

void TestSensorAxisAlignment::columnWriterRefusesWrongLength()
{
    auto data = AlignmentData();
    QString error;
    // Two values for three rows. The length has to be checked first, because a column removed
    // before the check could not be restored.
    QVERIFY(!DRColumnWriter::Replace(data.get(), "Other", std::vector<double>(2, 1.0), &error));
    QVERIFY(!error.isEmpty());
    // The refusal came before the old column was removed.
    QCOMPARE(data->GetAttributeIndex("Other"), 6);
    QVERIFY(DRColumnWriter::Replace(data.get(), "Other", std::vector<double>(3, 1.0), &error));
    // Replacing keeps the number of columns, and the new value is read back from index 6, where
    // the old column stood.
    QCOMPARE(data->GetAttributeCount(), 7);
    QCOMPARE(data->GetValue(1, 6), 1.0);
}

void TestSensorAxisAlignment::upwardGravityNegatesTheAccelerometerOnly_data()
{
    QTest::addColumn<int>("face");
    QTest::addColumn<int>("orientation");
    QTest::addColumn<bool>("adjust");
    QTest::newRow("up 0") << 0 << 0 << false;
    QTest::newRow("down 90") << 1 << 1 << false;
    QTest::newRow("up 270, adjusted") << 0 << 3 << true;
}

// "+1 g on the upward axis" turns the accelerometer into the frame the
// heading expects (+1 g on the downward axis) before the mounting: every
// aligned accelerometer value is the negated one of the other sign, the
// compass stays.
void TestSensorAxisAlignment::upwardGravityNegatesTheAccelerometerOnly()
{
    QFETCH(int, face);
    QFETCH(int, orientation);
    QFETCH(bool, adjust);
    auto data = AlignmentData();
    SensorAxisAlignment alignment;
    // Compute returns six vectors, with the accelerometer in 0 to 2 and the compass in 3 to 5. The
    // first call leaves the sign at its default, the second asks for upward gravity.
    std::vector<std::vector<double>> down, up;
    QVERIFY(alignment.Compute(data.get(), kAxisColumns, adjust, face, orientation, down));
    QVERIFY(alignment.Compute(data.get(), kAxisColumns, adjust, face, orientation, up,
                              SensorAxisAlignment::UpwardPositive));
    for (int k = 0; k < 6; ++k) {
        for (size_t i = 0; i < down[size_t(k)].size(); ++i) {
            const double expected = k < 3 ? -down[size_t(k)][i] : down[size_t(k)][i];
            // Adding 0.0 turns -0.0 into 0.0, so negating a zero makes no difference in the
            // comparison.
            QCOMPARE(up[size_t(k)][i] + 0.0, expected + 0.0);
        }
    }
    // The sign is checked like the other choices: 2 is neither of the known values, so the call is
    // refused with an error text.
    QVERIFY(!alignment.Compute(data.get(), kAxisColumns, adjust, face, orientation, up, 2));
    QVERIFY(alignment.GetErrorText().startsWith("Error - "));
}

// Each group of three tells where one logger axis points, with -1 for the opposite direction: tail
// -1 is forward, left -1 is right and down -1 is up.
void TestSensorAxisAlignment::axisOnAnimalNamesTheMountedFrame_data()
{
    QTest::addColumn<int>("face");
    QTest::addColumn<int>("orientation");
    QTest::addColumn<QVector<int>>("axes"); // (tail, left, down) of X, then Y, then Z
    QTest::newRow("up 0: the frame itself") << 0 << 0 << QVector<int>{1, 0, 0, 0, 1, 0, 0, 0, 1};
    QTest::newRow("up 90") << 0 << 1 << QVector<int>{0, -1, 0, 1, 0, 0, 0, 0, 1};
    QTest::newRow("down 0: X forward, Z up") << 1 << 0 << QVector<int>{-1, 0, 0, 0, 1, 0, 0, 0, -1};
    // X right, Y forward, Z up.
    QTest::newRow("down 90") << 1 << 1 << QVector<int>{0, -1, 0, -1, 0, 0, 0, 0, -1};
}

void TestSensorAxisAlignment::axisOnAnimalNamesTheMountedFrame()
{
    QFETCH(int, face);
    QFETCH(int, orientation);
    QFETCH(QVector<int>, axes);
    for (int axis = 0; axis < 3; ++axis) {
        // Starts from 9, which is no valid result, so an output that the function failed to set
        // would show up.
        int tail = 9, left = 9, down = 9;
        SensorAxisAlignment::AxisOnAnimal(face, orientation, axis, tail, left, down);
        // The extra parentheses keep the commas of the braced list from being read as macro
        // arguments.
        QCOMPARE((QVector<int>{tail, left, down}), axes.mid(3 * axis, 3));
    }
}

// The means run over the values present, and the missing ones are counted over all three columns
// together. "Acc_Z on every other row" averages -1 and -1.5 to -1.25 with 2 missing; dividing by
// all four rows would give -0.625.
void TestSensorAxisAlignment::gravityProposalTakesTheValuesPresent_data()
{
    // A logger mounted face up at 0 degrees that reads +1 g on its upward
    // axis: Acc_Z averages -1.
    const double no = std::numeric_limits<double>::quiet_NaN();
    QTest::addColumn<QVector<double>>("x");
    QTest::addColumn<QVector<double>>("y");
    QTest::addColumn<QVector<double>>("z");
    QTest::addColumn<bool>("proposed");
    QTest::addColumn<double>("downward");
    QTest::addColumn<qint64>("missing");
    QTest::addColumn<int>("emptyColumn");
    // The x values cancel out and the z values add up to -4 over four rows, so the downward mean
    // is -1. The z values are sums of powers of two, which keeps that mean exact.
    const QVector<double> x = {0.25, -0.25, 0.5, -0.5}, y = {0.1, 0.2, -0.1, -0.2}, z = {-1.0, -0.5, -1.5, -1.0};
    QTest::newRow("complete") << x << y << z << true << -1.0 << qint64(0) << -1;
    QTest::newRow("one empty Acc_X field")
        << QVector<double>{0.25, no, 0.5, -0.5} << y << z << true << -1.0 << qint64(1) << -1;
    // A slow accelerometer channel: a value on one row in two.
    QTest::newRow("Acc_Z on every other row")
        << x << y << QVector<double>{-1.0, no, -1.5, no} << true << -1.25 << qint64(2) << -1;
    QTest::newRow("gaps in every column")
        << QVector<double>{no, -0.25, 0.5, -0.5} << QVector<double>{0.1, no, -0.1, -0.2}
        << QVector<double>{-1.0, -0.5, no, -1.5} << true << -1.0 << qint64(3) << -1;
    // A column without any value stops the proposal and is named by its index. This is kept apart
    // from a mean of zero, where the index stays -1.
    QTest::newRow("Acc_Y without any value") << x << QVector<double>(4, no) << z << false << 0.0 << qint64(0) << 1;
    QTest::newRow("Acc_Z without any value") << x << y << QVector<double>(4, no) << false << 0.0 << qint64(0) << 2;
    // A mean that is zero tells no sign; nothing is missing there.
    QTest::newRow("no gravity") << x << y << QVector<double>{1.0, -1.0, 0.5, -0.5} << false << 0.0 << qint64(0) << -1;
}

void TestSensorAxisAlignment::gravityProposalTakesTheValuesPresent()
{
    QFETCH(QVector<double>, x);
    QFETCH(QVector<double>, y);
    QFETCH(QVector<double>, z);
    QFETCH(bool, proposed);
    QFETCH(double, downward);
    QFETCH(qint64, missing);
    QFETCH(int, emptyColumn);
    auto data = TestSupport::MakeColumnDataSet({"Acc_X", "Acc_Y", "Acc_Z"}, {std::vector<double>(x.begin(), x.end()),
                                                                             std::vector<double>(y.begin(), y.end()),
                                                                             std::vector<double>(z.begin(), z.end())});
    SensorAxisAlignment::GravityReading reading;
    QCOMPARE(
        SensorAxisAlignment::ProposeGravitySign(data.get(), {0, 1, 2}, false, SensorAxisAlignment::FaceUp, 0, reading),
        proposed);
    QCOMPARE(reading.emptyColumn, emptyColumn);
    // The count of empty rows is filled only together with an empty column, and it is then the
    // whole column, four rows.
    QCOMPARE(reading.emptyRows, emptyColumn >= 0 ? qint64(4) : qint64(0));
    // Without a proposal only the two fields about an empty column are checked. The expected
    // downward mean and missing count in those table rows are placeholders that nothing compares.
    if (!proposed)
        return;
    // A negative mean on the downward axis means that gravity reads positive on the upward one.
    QCOMPARE(reading.sign, int(SensorAxisAlignment::UpwardPositive));
    QCOMPARE(reading.downward, downward);
    QCOMPARE(qint64(reading.missing), missing);
}

void TestSensorAxisAlignment::gravityProposalAtAnyScale_data()
{
    QTest::addColumn<int>("exponent");
    QTest::addColumn<int>("face");
    QTest::addColumn<int>("sign");
    // From 2^531 on, the square of a mean passes the largest double, as 2^1062 is beyond 2^1024.
    // Code that compared the means by their squares would give infinity there.
    for (int exponent : {0, 66, 531, 664, 996}) {
        QTest::addRow("2^%d, face up, upward", exponent) << exponent << 0 << int(SensorAxisAlignment::UpwardPositive);
        QTest::addRow("2^%d, face down, downward", exponent)
            << exponent << 1 << int(SensorAxisAlignment::UpwardPositive);
        QTest::addRow("2^%d, face up, downward", exponent)
            << exponent << 0 << int(SensorAxisAlignment::DownwardPositive);
    }
}

// The proposal reads the means as they are: at 1e200 (2^664) it proposes
// what it proposes at 1 g, and the reading scales with the data.
void TestSensorAxisAlignment::gravityProposalAtAnyScale()
{
    QFETCH(int, exponent);
    QFETCH(int, face);
    QFETCH(int, sign);
    const double scale = std::ldexp(1.0, exponent);
    // Face down the logger's z reads the other way round.
    const double zSign = (sign == SensorAxisAlignment::UpwardPositive) == (face == 0) ? -1.0 : 1.0;
    std::vector<double> x = {0.25, -0.25, 0.5, -0.5}, y = {0.1, 0.2, -0.1, -0.2}, z = {1.0, 0.5, 1.5, 1.0};
    for (std::vector<double>* column : {&x, &y, &z}) {
        for (double& v : *column)
            v *= scale;
    }
    for (double& v : z)
        v *= zSign;
    auto data = TestSupport::MakeColumnDataSet({"Acc_X", "Acc_Y", "Acc_Z"}, {x, y, z});
    SensorAxisAlignment::GravityReading reading;
    QVERIFY(SensorAxisAlignment::ProposeGravitySign(data.get(), {0, 1, 2}, false, face, 0, reading));
    QCOMPARE(reading.sign, sign);
    // The z values average exactly 1 before scaling, so the downward mean is the scale itself with
    // the sign of the proposal. It keeps the unit of the data and is not normalised.
    QCOMPARE(reading.downward, (sign == SensorAxisAlignment::UpwardPositive ? -1.0 : 1.0) * scale);
}

// The number tells at which look the cancel is reported. Four blocks give four looks, so 5 is
// never reached and the run completes, while 4 still stops it with three blocks done.
void TestSensorAxisAlignment::cancelStopsBetweenBlocks_data()
{
    // 200,000 rows are four blocks: a look for a cancel before each.
    QTest::addColumn<int>("cancelAt");
    QTest::addColumn<bool>("done");
    QTest::newRow("before the first row") << 1 << false;
    QTest::newRow("after the first block") << 2 << false;
    QTest::newRow("before the last block") << 4 << false;
    QTest::newRow("never") << 5 << true;
}

void TestSensorAxisAlignment::cancelStopsBetweenBlocks()
{
    QFETCH(int, cancelAt);
    QFETCH(bool, done);
    const int rows = 200000;
    std::vector<std::vector<double>> columns(6, std::vector<double>(size_t(rows)));
    // Each column has its own frequency and amplitude, so mixed-up columns or blocks would show.
    // The last term grows with the row and adds about 0.01 to each mean.
    for (int k = 0; k < 6; ++k)
        for (int i = 0; i < rows; ++i)
            columns[size_t(k)][size_t(i)] = std::sin(0.001 * i * (k + 1)) * (k + 1) + 1e-7 * i;
    // The missing sample sits in the last row of the last block, so the comparison also covers how
    // a NaN passes through there.
    columns[4][size_t(rows - 1)] = std::numeric_limits<double>::quiet_NaN();
    auto data = TestSupport::MakeColumnDataSet({"Acc_X", "Acc_Y", "Acc_Z", "Comp_X", "Comp_Y", "Comp_Z"}, columns);
    SensorAxisAlignment plain;
    std::vector<std::vector<double>> expected;
    // The reference run has no progress object and goes through without being asked to stop. The
    // run below must give the same numbers although it looks for a cancel.
    QVERIFY(plain.Compute(data.get(), kAxisColumns, true, SensorAxisAlignment::FaceDown, 3, expected,
                          SensorAxisAlignment::UpwardPositive));

    SensorAxisAlignment asked;
    TestSupport::CancelAtAsk progress(cancelAt);
    std::vector<std::vector<double>> out;
    QCOMPARE(asked.Compute(data.get(), kAxisColumns, true, SensorAxisAlignment::FaceDown, 3, out,
                           SensorAxisAlignment::UpwardPositive, &progress),
             done);
    // A cancelled run also returns false, so a caller has to ask WasCancelled to tell it from a
    // refusal. The error text stays empty in both outcomes.
    QCOMPARE(asked.WasCancelled(), !done);
    // After a cancel no further look is made, and a full run looks four times, once per block.
    QCOMPARE(progress.Asked(), std::min(cancelAt, 4));
    QVERIFY(asked.GetErrorText().isEmpty());
    if (done) {
        // The same numbers, to the bit, the missing sample included.
        QCOMPARE(out.size(), expected.size());
        // Compares bytes because a NaN is not equal to itself, so == would fail on the missing
        // sample even in identical results.
        for (size_t k = 0; k < out.size(); ++k)
            QVERIFY(std::memcmp(out[k].data(), expected[k].data(), sizeof(double) * size_t(rows)) == 0);
    } else {
        // A cancelled run hands out no partial columns, not even when three of four blocks were
        // done.
        QVERIFY(out.empty());
    }
    // Compute has added nothing to the data set, whether it finished or was cancelled.
    QCOMPARE(data->GetAttributeCount(), 6);

    // The gravity proposal looks before each of its three columns.
    SensorAxisAlignment::GravityReading reading;
    // With three looks at the most, a cancel set for the fourth never comes. The row that stops
    // Compute before its last block therefore still gets a proposal.
    TestSupport::CancelAtAsk proposal(std::min(cancelAt, 4));
    QCOMPARE(SensorAxisAlignment::ProposeGravitySign(data.get(), {0, 1, 2}, false, SensorAxisAlignment::FaceUp, 0,
                                                     reading, &proposal),
             cancelAt >= 4);
    // The proposal returns false for a cancel as well as for a missing sign, and this flag tells
    // the two apart.
    QCOMPARE(reading.cancelled, cancelAt < 4);
}

KELVORA_TEST_MAIN(TestSensorAxisAlignment)

#include "tst_sensoraxisalignment.moc"
