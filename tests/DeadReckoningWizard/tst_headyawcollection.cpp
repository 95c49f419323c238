/*
 * Checks the records that hold head calibration data: the yaw and pitch samples, their two
 * collections, and the flat, side, offset and minimum and maximum values of HeadYawCalibration.
 * The calibration has no separate flags to set; whether a part counts as set follows from the
 * stored numbers, and the tables spell out which numbers those are. The collection tests cover
 * order, access outside the range and ownership: samples are handed over, while the pitch array
 * stays with the caller.
 */
#include "DataHandler/headanglecollection.h"
#include "DataHandler/headyawcollection.h"
#include "testmain.h"

#include <QtTest>

class TestHeadCalibrationRecords : public QObject
{
    Q_OBJECT

private slots:
    void newRecordsAreZero();
    void offsetIsSetOnlyWithAllComponents_data();
    void offsetIsSetOnlyWithAllComponents();
    void minMaxIsSetByXAlone_data();
    void minMaxIsSetByXAlone();
    void rangeIsSetWithoutMinusOne_data();
    void rangeIsSetWithoutMinusOne();
    void yawCollectionOwnsSamplesNotAngles();
    void angleCollectionKeepsOrder();
};

void TestHeadCalibrationRecords::newRecordsAreZero()
{
    HeadYawSample yaw;
    QCOMPARE(yaw.GetMeanAngle(), 0.0);
    QCOMPARE(yaw.GetAdjustedMeanAngle(), 0.0);
    QCOMPARE(yaw.GetRepresentedAngle(), 0.0);
    QCOMPARE(yaw.GetFrom(), 0);
    QCOMPARE(yaw.GetTo(), 0);
    HeadAngleSample pitch;
    QCOMPARE(pitch.GetMeanAngle(), 0.0);
    QCOMPARE(pitch.GetRepresentedAngle(), 0.0);
    QCOMPARE(pitch.GetTo(), 0);

    HeadYawCollection collection;
    QVERIFY(collection.GetCalibration());
    QVERIFY(!collection.IsSoftIron());
    // Left without values on purpose: GetCompassAttributes fills all three, with -1 standing for
    // no column, as 0 is a valid index.
    int x, y, z;
    collection.GetCompassAttributes(x, y, z);
    QCOMPARE(x, -1);
    QCOMPARE(z, -1);
    QVERIFY(!collection.GetPitch());
    QVERIFY(!collection.GetRoll());
    // The calibration comes with the collection and is not deleted here. Its ranges start at -1,
    // because row 0 could be a real end of a range.
    const HeadYawCalibration* calibration = collection.GetCalibration();
    QVERIFY(!calibration->IsFlatSet());
    QVERIFY(!calibration->IsSideSet());
    QVERIFY(!calibration->IsOffsetSet());
    QVERIFY(!calibration->IsMinMaxSet());
    QCOMPARE(calibration->GetSideFrom(), -1);
    QCOMPARE(calibration->GetFlatTo(), -1);
}

// An offset counts as set only if x, y and z all differ from 0. The sign does not matter, and a
// single 0 is enough to make it unset.
void TestHeadCalibrationRecords::offsetIsSetOnlyWithAllComponents_data()
{
    QTest::addColumn<double>("x");
    QTest::addColumn<double>("y");
    QTest::addColumn<double>("z");
    QTest::addColumn<bool>("set");
    QTest::newRow("0, 5, 7") << 0.0 << 5.0 << 7.0 << false;
    QTest::newRow("1, 5, 7") << 1.0 << 5.0 << 7.0 << true;
    QTest::newRow("1, 0, 7") << 1.0 << 0.0 << 7.0 << false;
    QTest::newRow("-1, -5, 0") << -1.0 << -5.0 << 0.0 << false;
    QTest::newRow("negative") << -1.0 << -5.0 << -0.5 << true;
}

void TestHeadCalibrationRecords::offsetIsSetOnlyWithAllComponents()
{
    QFETCH(double, x);
    QFETCH(double, y);
    QFETCH(double, z);
    QFETCH(bool, set);
    HeadYawCalibration calibration;
    calibration.SetOffset(x, y, z);
    QCOMPARE(calibration.IsOffsetSet(), set);
    // The numbers are given back as stored even when the offset counts as unset, as with 0, 5, 7.
    double a, b, c;
    calibration.GetOffset(a, b, c);
    QCOMPARE(a, x);
    QCOMPARE(b, y);
    QCOMPARE(c, z);
}

void TestHeadCalibrationRecords::minMaxIsSetByXAlone_data()
{
    QTest::addColumn<double>("minX");
    QTest::addColumn<double>("maxX");
    QTest::addColumn<double>("others");
    QTest::addColumn<bool>("set");
    // With others at 3, y runs from -3 to 3 and z from -4 to 4, and still nothing counts as set,
    // because both x values are 0.
    QTest::newRow("x zero, y and z not") << 0.0 << 0.0 << 3.0 << false;
    QTest::newRow("minimum x") << -2.0 << 0.0 << 0.0 << true;
    QTest::newRow("maximum x") << 0.0 << 2.0 << 0.0 << true;
}

void TestHeadCalibrationRecords::minMaxIsSetByXAlone()
{
    QFETCH(double, minX);
    QFETCH(double, maxX);
    QFETCH(double, others);
    QFETCH(bool, set);
    HeadYawCalibration calibration;
    // y and z get different values, so a getter that mixed up the components would be noticed in
    // the checks on c and b below.
    calibration.SetMin(minX, -others, -others - 1);
    calibration.SetMax(maxX, others, others + 1);
    QCOMPARE(calibration.IsMinMaxSet(), set);
    double a, b, c;
    calibration.GetMin(a, b, c);
    QCOMPARE(c, -others - 1);
    calibration.GetMax(a, b, c);
    QCOMPARE(b, others);
}

// A range is unset as soon as either end is -1. Row 0 is valid at both ends, and the order of the
// ends is neither checked nor changed.
void TestHeadCalibrationRecords::rangeIsSetWithoutMinusOne_data()
{
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::addColumn<bool>("set");
    QTest::newRow("-1, 200") << -1 << 200 << false;
    QTest::newRow("0, 0") << 0 << 0 << true;
    QTest::newRow("reversed, stored as given") << 50 << 10 << true;
    QTest::newRow("200, -1") << 200 << -1 << false;
}

void TestHeadCalibrationRecords::rangeIsSetWithoutMinusOne()
{
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(bool, set);
    HeadYawCalibration calibration;
    calibration.SetFlatRange(from, to);
    calibration.SetSideRange(from, to);
    QCOMPARE(calibration.IsFlatSet(), set);
    QCOMPARE(calibration.IsSideSet(), set);
    QCOMPARE(calibration.GetFlatFrom(), from);
    QCOMPARE(calibration.GetSideTo(), to);
}

// The sanitizer build reports a sample that is not freed, or a pitch array
// that is freed twice.
void TestHeadCalibrationRecords::yawCollectionOwnsSamplesNotAngles()
{
    // Allocated outside the inner block so that it outlives the collection, which only borrows the
    // pointer.
    std::unique_ptr<double[]> pitch(new double[4]());
    {
        HeadYawCollection collection;
        collection.SetPitch(pitch.get());
        collection.SetSoftIron(true);
        collection.SetCompassAttributes(3, 4, 5);
        collection.GetCalibration()->SetFlatRange(0, 10);
        for (int i = 0; i < 3; ++i) {
            auto* sample = new HeadYawSample();
            sample->SetFrom(i * 10);
            sample->SetTo(i * 10 + 40);
            collection.AddSample(sample);
        }
        // A null sample is ignored, so the count stays at 3 and the last sample is still the one
        // from 20 to 60.
        collection.AddSample(nullptr);
        QCOMPARE(collection.GetSampleCount(), 3);
        QCOMPARE(collection.GetFirstSample()->GetFrom(), 0);
        QCOMPARE(collection.GetLastSample()->GetTo(), 60);
        QCOMPARE(collection.GetSample(1)->GetFrom(), 10);
        // Indexes run from 0 to 2; one past the end and a negative one both give null instead of
        // reading outside the list.
        QVERIFY(!collection.GetSample(3));
        QVERIFY(!collection.GetSample(-1));

        // Only the samples go. The soft iron setting, the calibration and the pitch pointer must
        // survive, as the checks below show.
        collection.ClearSamples();
        QCOMPARE(collection.GetSampleCount(), 0);
        QVERIFY(!collection.GetFirstSample());
        QVERIFY(!collection.GetLastSample());
        QVERIFY(collection.IsSoftIron());
        QCOMPARE(collection.GetCalibration()->GetFlatTo(), 10);
        QCOMPARE(collection.GetPitch(), pitch.get());
        collection.ClearSamples();  // empty: stays empty
        QCOMPARE(collection.GetSampleCount(), 0);
        // Left in the collection so that its destructor, and not only ClearSamples, has a sample
        // to free.
        collection.AddSample(new HeadYawSample());
    }
    pitch[3] = 1.0;  // still ours
}

void TestHeadCalibrationRecords::angleCollectionKeepsOrder()
{
    HeadAngleCollection collection;
    QCOMPARE(collection.GetSampleCount(), 0);
    QVERIFY(!collection.GetFirstSample());
    for (int i = 0; i < 3; ++i) {
        auto* sample = new HeadAngleSample();
        sample->SetMeanAngle(10.0 * i);
        sample->SetRepresentedAngle(-45.0 + i);
        sample->SetFrom(100 * i);
        sample->SetTo(100 * i + 50);
        collection.AddSample(sample);
    }
    QCOMPARE(collection.GetSampleCount(), 3);
    // The same object is returned, not a copy. The last sample is the third one added: -45 + 2 =
    // -43 and 100 * 2 = 200.
    QCOMPARE(collection.GetSample(0), collection.GetFirstSample());
    QCOMPARE(collection.GetSample(0)->GetMeanAngle(), 0.0);
    QCOMPARE(collection.GetLastSample()->GetRepresentedAngle(), -43.0);
    QCOMPARE(collection.GetLastSample()->GetFrom(), 200);
    QVERIFY(!collection.GetSample(3));
}

KELVORA_TEST_MAIN(TestHeadCalibrationRecords)
#include "tst_headyawcollection.moc"
