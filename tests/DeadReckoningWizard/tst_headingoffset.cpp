/*
 * Checks HeadingOffset::Adjust, which takes a typed compass offset, stores an offset in the
 * calibration, rewrites the heading column and returns shifted samples. Each test builds a
 * Fixture, calls Adjust once and compares the data set and calibration with expected values or
 * with snapshots taken before the call. Two tests cover success, with the typed offset and with a
 * derived one; the others cover refusals, which must leave columns, names and calibration as they
 * were. DRDataProcessor is also run directly, once to supply the expected headings and once to
 * show which changes a refusal has to undo.
 */
#include "DataHandler/dataset.h"
#include "DataHandler/headyawcollection.h"
#include "DeadReckoningWizard/drdataprocessor.h"
#include "DeadReckoningWizard/headingoffset.h"
#include "testmain.h"
#include "testsupport.h"

#include <QtTest>
#include <cmath>
#include <functional>
#include <memory>
#include <vector>

namespace {

// The refusal text for the flat range spells this out: kRows + 5 appears there as 45, next to "40
// rows", so a new value here needs a new text there.
constexpr int kRows = 40;

// "Head_Yaw_Angle" (all 7) and a compass circle around (0.3, -0.2) at z 0.1.
std::unique_ptr<DataSet> OffsetData()
{
    std::vector<double> yaw(kRows, 7.0), x(kRows), y(kRows), z(kRows, 0.1);
    for (int i = 0; i < kRows; ++i) {
        // Each row advances 0.25 rad, about 14.3 degrees, so 40 rows span 9.75 rad, roughly one
        // and a half turns. Row 0 is (1.3, -0.2).
        x[size_t(i)] = 0.3 + std::cos(i * 0.25);
        y[size_t(i)] = -0.2 + std::sin(i * 0.25);
    }
    return TestSupport::MakeColumnDataSet({"Head_Yaw_Angle", "Mag_X", "Mag_Y", "Mag_Z"}, {yaw, x, y, z});
}

// The collection over OffsetData with level pitch and roll.
struct Fixture
{
    // Members are destroyed in reverse order, so the vectors handed to the collection as raw
    // pointers outlive it.
    std::unique_ptr<DataSet> data = OffsetData();
    std::vector<double> pitch = std::vector<double>(kRows, 0.0);
    std::vector<double> roll = std::vector<double>(kRows, 0.0);
    HeadYawCollection collection;

    Fixture()
    {
        // These are the positions of Mag_X, Mag_Y and Mag_Z in OffsetData; index 0 is the heading
        // column.
        collection.SetCompassAttributes(1, 2, 3);
        collection.SetPitch(pitch.data());
        collection.SetRoll(roll.data());
    }
};

// Copies the values, so a snapshot stays unaffected when the data set is written later. Each
// column uses its own length, and one of length 0 gives an empty entry.
std::vector<std::vector<double>> Columns(const DataSet& data)
{
    std::vector<std::vector<double>> columns;
    for (int c = 0; c < data.GetAttributeCount(); ++c) {
        const double* values = data.GetColumnData(c);
        columns.emplace_back(values, values + data.GetColumnLength(c));
    }
    return columns;
}

// Every stored value of a calibration, in one comparable list.
std::vector<double> Values(const HeadYawCalibration& c)
{
    std::vector<double> v = {double(c.GetFlatFrom()), double(c.GetFlatTo()), double(c.GetSideFrom()),
                             double(c.GetSideTo())};
    double a = 0, b = 0, d = 0;
    c.GetOffset(a, b, d);
    v.insert(v.end(), {a, b, d});
    c.GetMin(a, b, d);
    v.insert(v.end(), {a, b, d});
    c.GetMax(a, b, d);
    v.insert(v.end(), {a, b, d});
    return v;
}

using Spoil = std::function<void(Fixture&)>;

} // namespace

// The macro specialises a Qt template and so has to stand outside the unnamed namespace, ahead of
// the addColumn and QFETCH calls that use the type.
Q_DECLARE_METATYPE(Spoil)

class TestHeadingOffset : public QObject
{
    Q_OBJECT
private slots:
    void typedOffsetIsStoredAndUsed();
    void zeroComponentUsesTheDerivedOffset();
    // QtTest pairs this slot with refusalsChangeNothing by the _data suffix and runs the test once
    // per row.
    void refusalsChangeNothing_data();
    void refusalsChangeNothing();
    void refusedHeadingRollsTheWholeCalibrationBack();
};

void TestHeadingOffset::typedOffsetIsStoredAndUsed()
{
    Fixture f;
    HeadingOffset::Result result;
    QString error;
    // All three components are non-zero, which is the case where the typed values themselves are
    // used and stored.
    QVERIFY(HeadingOffset::Adjust(&f.collection, f.data.get(), 0.3, -0.2, 0.1, &result, &error));
    QCOMPARE(result.used[0], 0.3);
    QCOMPARE(result.used[1], -0.2);
    QCOMPARE(result.used[2], 0.1);
    double x = 0, y = 0, z = 0;
    f.collection.GetCalibration()->GetOffset(x, y, z);
    QCOMPARE(x, 0.3);
    QCOMPARE(y, -0.2);
    QCOMPARE(z, 0.1);

    // The column keeps its index and holds the processor's heading.
    QCOMPARE(f.data->GetAttributeIndex("Head_Yaw_Angle"), 0);
    QCOMPARE(f.data->GetAttributeCount(), 4);
    DRDataProcessor processor;
    // Runs after Adjust, so the processor works from the offset just stored. The returned array is
    // owned here.
    std::unique_ptr<double[]> expected(
        processor.Heading(f.pitch.data(), f.roll.data(), f.data.get(), &f.collection, false));
    QVERIFY(expected);
    QCOMPARE(result.x.size(), size_t(kRows));
    // In row 0 the shifted x is 1.3 - 0.3 = 1.0. Subtracting the typed y of -0.2 turns into adding
    // 0.2.
    for (int i = 0; i < kRows; ++i) {
        QCOMPARE(f.data->GetValue(i, 0), expected[size_t(i)]);
        QCOMPARE(result.x[size_t(i)], f.data->GetValue(i, 1) - 0.3);
        QCOMPARE(result.y[size_t(i)], f.data->GetValue(i, 2) + 0.2);
        QCOMPARE(result.z[size_t(i)], f.data->GetValue(i, 3) - 0.1);
    }
    // Centred on the circle's middle, the heading turns with the samples.
    QVERIFY(std::abs(f.data->GetValue(1, 0) - f.data->GetValue(0, 0)) > 1.0);
}

void TestHeadingOffset::zeroComponentUsesTheDerivedOffset()
{
    Fixture f;
    // The midpoints are (-1 + 1) / 2 = 0, (-2 + 4) / 2 = 1 and (-3 + 5) / 2 = 1. They differ from
    // the typed 0.3, 0.0 and 0.1 in every component, so the checks show that one zero replaces all
    // three.
    f.collection.GetCalibration()->SetMin(-1.0, -2.0, -3.0);
    f.collection.GetCalibration()->SetMax(1.0, 4.0, 5.0);
    HeadingOffset::Result result;
    QVERIFY(HeadingOffset::Adjust(&f.collection, f.data.get(), 0.3, 0.0, 0.1, &result, nullptr));
    // The middle of the stored extremes, stored in place of the typed one.
    QCOMPARE(result.used[0], 0.0);
    QCOMPARE(result.used[1], 1.0);
    QCOMPARE(result.used[2], 1.0);
    double x = 0, y = 0, z = 0;
    f.collection.GetCalibration()->GetOffset(x, y, z);
    QCOMPARE(x, 0.0);
    QCOMPARE(y, 1.0);
    QCOMPARE(z, 1.0);
    // The samples are shifted by the typed offset all the same.
    QCOMPARE(result.x[0], f.data->GetValue(0, 1) - 0.3);
    // The typed y is zero, so y comes back unshifted; the derived offset would have given -0.2 - 1
    // = -1.2.
    QCOMPARE(result.y[0], f.data->GetValue(0, 2));
}

void TestHeadingOffset::refusalsChangeNothing_data()
{
    QTest::addColumn<Spoil>("spoil");
    QTest::addColumn<QString>("error");
    QTest::newRow("no pitch") << Spoil([](Fixture& f) { f.collection.SetPitch(nullptr); })
                              << "Error - The head yaw calibration holds no pitch and roll.";
    QTest::newRow("no roll") << Spoil([](Fixture& f) { f.collection.SetRoll(nullptr); })
                             << "Error - The head yaw calibration holds no pitch and roll.";
    // Renames entry 0 in place, so the lookup by name fails while the column's values stay.
    QTest::newRow("no heading column") << Spoil([](Fixture& f) { (*f.data->GetAttributeNames())[0] = "Heading"; })
                                       << "Error - The data set has no column \"Head_Yaw_Angle\".";
    const QString compass = "Error - The compass columns of the head yaw calibration are not columns of the data set.";
    QTest::newRow("compass column past the end")
        << Spoil([](Fixture& f) { f.collection.SetCompassAttributes(1, 2, 4); }) << compass;
    QTest::newRow("compass column unset")
        << Spoil([](Fixture& f) { f.collection.SetCompassAttributes(-1, 2, 3); }) << compass;
    // The added fifth column makes index 4 valid, unlike the row above that uses 4 with only four
    // columns. What is refused here is a column that has no values.
    QTest::newRow("compass column without values") << Spoil([](Fixture& f) {
        f.data->AddAttribute("Mag_W", Other);
        f.collection.SetCompassAttributes(1, 2, 4);
    }) << compass;
    // The processor's own refusal: neither an offset of three non-zero
    // values nor extremes nor ranges inside the data.
    QTest::newRow("heading refused")
        << Spoil([](Fixture& f) { f.collection.GetCalibration()->SetFlatRange(0, kRows + 5); })
        << "Error - The flat and side calibration ranges must be set inside the data (flat 0 to 45, side -1 to -1, "
           "40 rows).";
}

void TestHeadingOffset::refusalsChangeNothing()
{
    QFETCH(Spoil, spoil);
    QFETCH(QString, error);
    Fixture f;
    // A non-zero offset makes a reset or overwritten calibration show up in the comparison.
    f.collection.GetCalibration()->SetOffset(0.5, 0.25, -0.125);
    // Has to run before the snapshots, since some rows change names, columns or the calibration
    // themselves.
    spoil(f);
    const auto columns = Columns(*f.data);
    const QStringList names = *f.data->GetAttributeNames();
    const std::vector<double> calibration = Values(*f.collection.GetCalibration());
    HeadingOffset::Result result;
    QString text;
    // A zero component so that the heading has to derive an offset.
    QVERIFY(!HeadingOffset::Adjust(&f.collection, f.data.get(), 0.3, 0.0, 0.1, &result, &text));
    QCOMPARE(text, error);
    QCOMPARE(Columns(*f.data), columns);
    QCOMPARE(*f.data->GetAttributeNames(), names);
    QCOMPARE(Values(*f.collection.GetCalibration()), calibration);
    QVERIFY(result.x.empty());
}

void TestHeadingOffset::refusedHeadingRollsTheWholeCalibrationBack()
{
    // The compass only measures z: the hard-iron step derives and stores
    // extremes and an offset, then the soft-iron step finds no horizontal
    // values and refuses. Nothing of that may stay behind.
    Fixture f;
    std::vector<double> yaw(kRows, 7.0), zero(kRows, 0.0), z(kRows);
    for (int i = 0; i < kRows; ++i)
        z[size_t(i)] = 0.5 + 0.01 * i;
    f.data = TestSupport::MakeColumnDataSet({"Head_Yaw_Angle", "Mag_X", "Mag_Y", "Mag_Z"}, {yaw, zero, zero, z});
    f.collection.SetSoftIron(true);
    HeadYawCalibration* calibration = f.collection.GetCalibration();
    // Both ranges lie inside the 40 rows, so the processor gets past its range check and reaches
    // the later steps.
    calibration->SetFlatRange(0, 10);
    calibration->SetSideRange(10, 20);
    const std::vector<double> before = Values(*calibration);
    const auto columns = Columns(*f.data);

    // Without the roll-back the processor's work is visible: extremes of z.
    HeadYawCollection probe;
    // The probe gets its own copy of the calibration, so the direct processor call leaves the one
    // under test untouched.
    probe.SetCompassAttributes(1, 2, 3);
    *probe.GetCalibration() = *calibration;
    DRDataProcessor processor;
    std::unique_ptr<double[]> refused(processor.Heading(f.pitch.data(), f.roll.data(), f.data.get(), &probe, true));
    QVERIFY(!refused);
    // Without this check the comparison after Adjust could pass merely because the processor had
    // changed nothing.
    QVERIFY(Values(*probe.GetCalibration()) != before);

    QString error;
    // The zero y again calls for a derived offset. No result is requested, so a null result
    // pointer must be accepted here.
    QVERIFY(!HeadingOffset::Adjust(&f.collection, f.data.get(), 0.3, 0.0, 0.1, nullptr, &error));
    QCOMPARE(error, QString("Error - The calibration rows hold no horizontal compass values."));
    QCOMPARE(Values(*calibration), before);
    QCOMPARE(Columns(*f.data), columns);
}

KELVORA_TEST_MAIN(TestHeadingOffset)
#include "tst_headingoffset.moc"
