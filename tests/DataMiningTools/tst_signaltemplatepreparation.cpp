/*
 * Checks how a signal template is filled from a data set, resampled, smoothed and summarised. Most
 * tests load known values through a small helper, call one operation and compare the outcome with
 * numbers worked out by hand. Resampling returns new arrays or new template objects and leaves the
 * source as it was, whereas smoothing changes the template in place. Refused or empty input is
 * tested as well, since callers rely on the return value and on old values staying put.
 */
#include "DataHandler/dataset.h"
#include "DataMiningTools/TemplateMatcher/Data/signaltemplatedataobject.h"
#include "testsupport.h"
#include "testmain.h"

#include <QtTest>
#include <cmath>
#include <memory>
#include <vector>

namespace {

using Values = std::vector<double>;

// Replaces the template's values with a copy of the given ones. The array comes from new[] and
// isn't freed here, so releasing it is left to the template after SetData().
void Fill(SignalTemplateDataObject& t, const Values& values)
{
    double* data = new double[values.size()];
    std::copy(values.begin(), values.end(), data);
    t.SetData(data, static_cast<int>(values.size()));
}

// A null pointer gives an empty vector whatever n is, so an empty template can be compared like
// any other.
Values Of(const double* data, int n)
{
    return data ? Values(data, data + n) : Values();
}

Values Of(const SignalTemplateDataObject& t)
{
    return Of(t.GetData(), t.GetSignalLength());
}

// Ten rows, two attributes: a = row, b = 100 + row * row.
DataSet* TenRows()
{
    std::vector<std::vector<double>> rows;
    for (int r = 0; r < 20; ++r)
        rows.push_back({double(r), 100.0 + r * r});
    // The caller owns the data set; the tests wrap it in a unique_ptr at once.
    return TestSupport::MakeDataSet({"a", "b"}, rows);
}

// The 17-point weights of a fourth-order fit, as tabulated.
const double kQuartic17[9] = {883, 825, 660, 415, 135, -117, -260, -195, 195}; // offset 0 .. 8, over 4199

} // namespace

// Lets QFETCH and addColumn carry vectors of doubles in test tables. The macro specialises a Qt
// template, so it has to stand at global scope, outside the unnamed namespace, and before its
// first use.
Q_DECLARE_METATYPE(Values)

class TestSignalTemplatePreparation : public QObject
{
    Q_OBJECT
private slots:
    void setSignalCopiesRows();
    // Qt Test calls the _data slot first and then runs the slot of the same name once for each row
    // it added, so the two names must stay in step.
    void setSignalRefuses_data();
    void setSignalRefuses();

    void upsampling_data();
    void upsampling();
    void decimation_data();
    void decimation();
    void resampling_data();
    void resampling();
    void resamplingLogsWhatItSkips();
    void resampledCopyCarriesNameAndStatistics();
    void upsampledAndDecimatedCopies();
    void emptyTemplateResamplesToNothing();

    void smoothingWeightsOfAnImpulse();
    void smoothingTouchesOnlyTheInnerRange_data();
    void smoothingTouchesOnlyTheInnerRange();
    void smoothingKeepsPolynomials();
    void smoothingWithoutValuesOrFit();

    void singlePrecisionStatistics();
};

void TestSignalTemplatePreparation::setSignalCopiesRows()
{
    std::unique_ptr<DataSet> data(TenRows());
    SignalTemplateDataObject t;
    // The end row is exclusive: rows 10, 11 and 12 of attribute 1 give 100 + 100, 100 + 121 and
    // 100 + 144.
    QVERIFY(t.SetSignal(data.get(), 1, 10, 13));
    QCOMPARE(Of(t), Values({200.0, 221.0, 244.0}));
    QVERIFY(t.SetSignal(data.get(), 0, 0, 20)); // earlier values are dropped
    QCOMPARE(t.GetSignalLength(), 20);
    QCOMPARE(t.GetData()[19], 19.0);
}

// Each row breaks one condition. The range must hold at least one row, the attribute must be 0 or
// 1, and the end may be at most 20, because it is exclusive.
void TestSignalTemplatePreparation::setSignalRefuses_data()
{
    QTest::addColumn<int>("attribute");
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::newRow("empty range") << 0 << 10 << 10;
    QTest::newRow("reversed range") << 0 << 12 << 10;
    QTest::newRow("negative attribute") << -1 << 0 << 5;
    QTest::newRow("attribute past the last") << 2 << 0 << 5;
    QTest::newRow("start before the first row") << 0 << -1 << 5;
    QTest::newRow("end past the last row") << 0 << 15 << 21;
}

void TestSignalTemplatePreparation::setSignalRefuses()
{
    QFETCH(int, attribute);
    QFETCH(int, from);
    QFETCH(int, to);
    std::unique_ptr<DataSet> data(TenRows());
    SignalTemplateDataObject t;
    // These values are put in first to show that a refused call leaves the template's old content
    // and length alone.
    Fill(t, {7.0, 8.0});
    QVERIFY(!t.SetSignal(data.get(), attribute, from, to));
    QCOMPARE(Of(t), Values({7.0, 8.0}));
    QVERIFY(!t.SetSignal(nullptr, 0, 0, 5));
}

// New points lie on straight lines between neighbours and nothing is added after the last value,
// so n values become (n - 1) * up + 1. Three values by 3 give 7, and a single value stays single
// whatever the factor.
void TestSignalTemplatePreparation::upsampling_data()
{
    QTest::addColumn<Values>("input");
    QTest::addColumn<int>("up");
    QTest::addColumn<Values>("expected");
    QTest::newRow("by 2") << Values{1, 3, 2} << 2 << Values{1, 2, 3, 2.5, 2};
    QTest::newRow("by 3") << Values{1, 3, 2} << 3 << Values{1, 1 + 2.0 / 3, 1 + 4.0 / 3, 3, 3 - 1.0 / 3, 3 - 2.0 / 3, 2};
    QTest::newRow("by 1 is a copy") << Values{1, 3, 2} << 1 << Values{1, 3, 2};
    QTest::newRow("a factor below 1 counts as 1") << Values{1, 3, 2} << 0 << Values{1, 3, 2};
    QTest::newRow("one value") << Values{5} << 4 << Values{5};
}

void TestSignalTemplatePreparation::upsampling()
{
    QFETCH(Values, input);
    QFETCH(int, up);
    QFETCH(Values, expected);
    // Starting at -1 shows whether the call really sets the size.
    int size = -1;
    // The returned array belongs to the caller and needs delete[], hence the array form of
    // unique_ptr.
    std::unique_ptr<double[]> out(SignalTemplateDataObject::UpsampleSignal(up, input.data(), int(input.size()), size));
    QCOMPARE(size, int(expected.size()));
    for (int i = 0; i < size; ++i)
        QVERIFY2(std::abs(out[i] - expected[size_t(i)]) < 1e-12, qPrintable(QString::number(i)));
}

// Keeps the indexes 0, down, 2 * down and so on, so the count is n / down rounded up. Ten values
// by 3 keep index 9 as a fourth value, while nine values by 3 end at index 6.
void TestSignalTemplatePreparation::decimation_data()
{
    QTest::addColumn<int>("n");
    QTest::addColumn<int>("down");
    QTest::addColumn<Values>("expected");
    QTest::newRow("ten by 3") << 10 << 3 << Values{0, 3, 6, 9};
    QTest::newRow("nine by 3") << 9 << 3 << Values{0, 3, 6};
    QTest::newRow("ten by 2") << 10 << 2 << Values{0, 2, 4, 6, 8};
    QTest::newRow("one by 5") << 1 << 5 << Values{0};
    QTest::newRow("a factor below 1 counts as 1") << 3 << 0 << Values{0, 1, 2};
}

void TestSignalTemplatePreparation::decimation()
{
    QFETCH(int, n);
    QFETCH(int, down);
    QFETCH(Values, expected);
    Values input;
    for (int i = 0; i < n; ++i)
        input.push_back(i);
    int size = -1;
    std::unique_ptr<double[]> out(SignalTemplateDataObject::DecimateSignal(down, input.data(), n, size));
    QCOMPARE(Of(out.get(), size), expected);
}

// Up-sampling comes first and decimation works on its output. Equal factors must give back the
// input exactly as it was.
void TestSignalTemplatePreparation::resampling_data()
{
    QTest::addColumn<int>("up");
    QTest::addColumn<int>("down");
    QTest::addColumn<Values>("expected");
    // Input: 0, 10, 20, ..., 90 (ten values).
    QTest::newRow("1/1 unchanged") << 1 << 1 << Values{0, 10, 20, 30, 40, 50, 60, 70, 80, 90};
    QTest::newRow("3/3 unchanged") << 3 << 3 << Values{0, 10, 20, 30, 40, 50, 60, 70, 80, 90};
    QTest::newRow("2/1 doubles less one") << 2 << 1
                                          << Values{0, 5, 10, 15, 20, 25, 30, 35, 40, 45, 50, 55, 60, 65, 70, 75, 80, 85, 90};
    QTest::newRow("1/2 halves, rounding up") << 1 << 2 << Values{0, 20, 40, 60, 80};
    // Up-sampled to 19 values 0, 5, ..., 90, then positions 0, 3, ..., 18.
    QTest::newRow("2/3") << 2 << 3 << Values{0, 15, 30, 45, 60, 75, 90};
    // Up-sampling by 4 gives 9 * 4 + 1 = 37 values in steps of 2.5; every second one is kept,
    // which leaves 19 values in steps of 5, the same as 2/1.
    QTest::newRow("4/2") << 4 << 2 << Values{0, 5, 10, 15, 20, 25, 30, 35, 40, 45, 50, 55, 60, 65, 70, 75, 80, 85, 90};
}

void TestSignalTemplatePreparation::resampling()
{
    QFETCH(int, up);
    QFETCH(int, down);
    QFETCH(Values, expected);
    SignalTemplateDataObject t;
    Fill(t, {0, 10, 20, 30, 40, 50, 60, 70, 80, 90});
    int size = -1;
    std::unique_ptr<double[]> out(t.resampleSignal(up, down, size));
    QCOMPARE(size, int(expected.size()));
    for (int i = 0; i < size; ++i)
        QVERIFY2(std::abs(out[i] - expected[size_t(i)]) < 1e-9,
                 qPrintable(QString("%1: %2").arg(i).arg(out[i])));
    QCOMPARE(t.GetSignalLength(), 10); // the template itself is unchanged
    QCOMPARE(t.GetData()[9], 90.0);
}

// Equal factors skip both steps, so 2/2 must log the same two messages as 1/1.
void TestSignalTemplatePreparation::resamplingLogsWhatItSkips()
{
    SignalTemplateDataObject t;
    Fill(t, {1, 2, 3});
    for (int factor : {1, 2}) {
        // Each call covers one message and the test fails if it doesn't arrive, so both are
        // announced again on every pass.
        QTest::ignoreMessage(QtDebugMsg, "not upsampling");
        QTest::ignoreMessage(QtDebugMsg, "not downsampling");
        int size = 0;
        std::unique_ptr<double[]> out(t.resampleSignal(factor, factor, size));
        QCOMPARE(Of(out.get(), size), Values({1, 2, 3}));
    }
}

// The name and collection ID are taken over, but the statistics are worked out from the new
// values: the mean is 10.5 / 5 = 2.1, while the source's values average 2.
void TestSignalTemplatePreparation::resampledCopyCarriesNameAndStatistics()
{
    SignalTemplateDataObject t;
    Fill(t, {1, 3, 2});
    t.SetAttributeName("Acc_X");
    t.SetSignalCollectionID(17);
    t.SetID(4);
    std::unique_ptr<SignalTemplateDataObject> copy(t.GetResampledCopy(2, 1));
    QCOMPARE(Of(*copy), Values({1, 2, 3, 2.5, 2}));
    QCOMPARE(copy->GetAttributeName(), QString("Acc_X"));
    QCOMPARE(copy->GetSignalCollectionID(), 17);
    // The source's ID 4 must not be passed on, as the copy is a separate template.
    QCOMPARE(copy->GetID(), -1);
    QCOMPARE(copy->GetMean(), 2.1);
    // Population deviation of 1, 2, 3, 2.5, 2 around 2.1: sqrt(2.2 / 5).
    QVERIFY(std::abs(copy->GetStandardDeviation() - std::sqrt(0.44)) < 1e-12);
}

void TestSignalTemplatePreparation::upsampledAndDecimatedCopies()
{
    SignalTemplateDataObject t;
    Fill(t, {0, 1, 2, 3, 4, 5, 6});
    t.SetAttributeName("Depth");
    std::unique_ptr<SignalTemplateDataObject> up(t.GetUpsampledCopy(2));
    // Seven values by 2 give 6 * 2 + 1 = 13, evenly spaced from 0 to 6, so the mean remains 3.
    QCOMPARE(up->GetSignalLength(), 13);
    QCOMPARE(up->GetData()[1], 0.5);
    QCOMPARE(up->GetMean(), 3.0);
    std::unique_ptr<SignalTemplateDataObject> same(t.GetDecimatedCopy(1));
    QCOMPARE(Of(*same), Of(t));
    // Even with factor 1 the copy needs an array of its own, so that changing or deleting one
    // template can't affect the other.
    QVERIFY(same->GetData() != t.GetData());
    std::unique_ptr<SignalTemplateDataObject> down(t.GetDecimatedCopy(3));
    QCOMPARE(Of(*down), Values({0, 3, 6}));
    QCOMPARE(down->GetMean(), 3.0);
    // The deviation divides by the number of values: (9 + 0 + 9) / 3 = 6 for 0, 3 and 6.
    QCOMPARE(down->GetStandardDeviation(), std::sqrt(6.0));
    QCOMPARE(down->GetAttributeName(), QString("Depth"));
}

// With no values the result is a null array and size 0, yet the copying call still returns an
// object, so callers must check its length and not the pointer.
void TestSignalTemplatePreparation::emptyTemplateResamplesToNothing()
{
    SignalTemplateDataObject t;
    int size = -1;
    QVERIFY(t.resampleSignal(2, 1, size) == nullptr);
    QCOMPARE(size, 0);
    std::unique_ptr<SignalTemplateDataObject> copy(t.GetResampledCopy(2, 1));
    QVERIFY(copy->GetData() == nullptr);
    QCOMPARE(copy->GetSignalLength(), 0);
    QCOMPARE(copy->InsertSignal(), -1); // cannot be stored
}

void TestSignalTemplatePreparation::smoothingWeightsOfAnImpulse()
{
    // An impulse of 4199 at index 40 of 81 values comes out as the weights
    // themselves, scaled to whole numbers.
    Values input(81, 0.0);
    input[40] = 4199.0;
    SignalTemplateDataObject t;
    Fill(t, input);
    QVERIFY(t.SmoothSignal(8));
    // Window 8 means 8 neighbours on each side, so 17 weights. They are symmetric, which is why
    // the table is read with the absolute offset, and they add up to 4199, which is why an impulse
    // of that height brings out whole numbers.
    for (int k = -8; k <= 8; ++k) {
        const double got = t.GetData()[40 + k];
        QVERIFY2(std::abs(got - kQuartic17[std::abs(k)]) < 4199.0 * 1e-5,
                 qPrintable(QString("offset %1: %2").arg(k).arg(got)));
    }
    QCOMPARE(t.GetData()[0], 0.0);
}

// The untouched margin is twice the window at both ends: first = 2 * window and last = n - 1 - 2 *
// window. For 40 values and window 8 that is 16 to 23; with 32 values last falls to 15, below
// first, and nothing is smoothed.
void TestSignalTemplatePreparation::smoothingTouchesOnlyTheInnerRange_data()
{
    QTest::addColumn<int>("n");
    QTest::addColumn<int>("window");
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("last"); // inclusive; last < first: nothing changes
    QTest::newRow("window 8, 40 values") << 40 << 8 << 16 << 23;
    QTest::newRow("window 8, 33 values") << 33 << 8 << 16 << 16;
    QTest::newRow("window 8, 32 values") << 32 << 8 << 16 << 15;
    QTest::newRow("window 9, 40 values") << 40 << 9 << 18 << 21;
    QTest::newRow("window 2, 12 values") << 12 << 2 << 4 << 7;
}

void TestSignalTemplatePreparation::smoothingTouchesOnlyTheInnerRange()
{
    QFETCH(int, n);
    QFETCH(int, window);
    QFETCH(int, first);
    QFETCH(int, last);
    // Alternating values: every smoothed sample differs from its input.
    Values input;
    for (int i = 0; i < n; ++i)
        input.push_back(i % 2 ? 10.0 : -10.0);
    SignalTemplateDataObject t;
    Fill(t, input);
    // No mean of values between -10 and 10 could be 123, so finding it afterwards proves that
    // smoothing didn't recalculate it.
    t.SetMean(123.0);
    QVERIFY(t.SmoothSignal(window));
    for (int i = 0; i < n; ++i) {
        const bool inside = i >= first && i <= last;
        QVERIFY2((t.GetData()[i] != input[size_t(i)]) == inside, qPrintable(QString::number(i)));
    }
    QCOMPARE(t.GetMean(), 123.0); // left for the caller
}

void TestSignalTemplatePreparation::smoothingKeepsPolynomials()
{
    // A fourth-order fit reproduces polynomials up to degree 4; window 9 uses
    // the same 17 weights as window 8.
    Values input;
    for (int i = 0; i < 60; ++i) {
        const double x = (i - 30) / 10.0;
        input.push_back(2.0 - x + 0.5 * x * x - 0.25 * x * x * x + 0.1 * x * x * x * x);
    }
    for (int window : {8, 9, 4}) {
        SignalTemplateDataObject t;
        Fill(t, input);
        QVERIFY(t.SmoothSignal(window));
        // The bound is absolute for values near zero and relative for large ones. The loop also
        // covers the margins, which match because they aren't smoothed.
        for (int i = 0; i < 60; ++i)
            QVERIFY2(std::abs(t.GetData()[i] - input[size_t(i)]) < 1e-4 * (1 + std::abs(input[size_t(i)])),
                     qPrintable(QString("window %1, index %2").arg(window).arg(i)));
    }
    // Window 9 and window 8 agree where both smooth.
    Values noisy;
    for (int i = 0; i < 60; ++i)
        noisy.push_back(std::sin(i * 1.7) * 5 + i);
    SignalTemplateDataObject eight, nine;
    Fill(eight, noisy);
    Fill(nine, noisy);
    eight.SmoothSignal(8);
    nine.SmoothSignal(9);
    // Window 9 leaves 18 values untouched at each end, so only 18 to 41 can be compared. Index 17
    // lies in window 9's margin but within window 8's range from 16, which the two checks after
    // the loop confirm.
    for (int i = 18; i <= 60 - 19; ++i)
        QCOMPARE(nine.GetData()[i], eight.GetData()[i]);
    QCOMPARE(nine.GetData()[17], noisy[17]);
    QVERIFY(eight.GetData()[17] != noisy[17]);
}

// An empty template makes the call return false, whereas a window that is too small counts as
// success without any change. A fourth-order fit needs five points, and windows 0 and 1 offer only
// one and three.
void TestSignalTemplatePreparation::smoothingWithoutValuesOrFit()
{
    SignalTemplateDataObject empty;
    QVERIFY(!empty.SmoothSignal(8));
    // Windows below 2 leave room for no fit of order 4: nothing changes.
    for (int window : {0, 1}) {
        SignalTemplateDataObject t;
        Fill(t, {1, -1, 1, -1, 1, -1, 1, -1, 1, -1});
        QVERIFY(t.SmoothSignal(window));
        QCOMPARE(Of(t), Values({1, -1, 1, -1, 1, -1, 1, -1, 1, -1}));
    }
}

void TestSignalTemplatePreparation::singlePrecisionStatistics()
{
    SignalTemplateDataObject t;
    // An empty template must give zeros, so the mean may not divide by a count of 0.
    QCOMPARE(t.GetSquareSum(), 0.0f);
    QCOMPARE(t.GetEnergy(), 0.0);
    QCOMPARE(t.GetSinglePrecisionMean(), 0.0f);
    Fill(t, {1.0, -2.0, 3.5});
    // 1 + 4 + 12.25 = 17.25, which single precision holds exactly.
    QCOMPARE(t.GetSquareSum(), 17.25f);
    QCOMPARE(t.GetEnergy(), 17.25);
    QCOMPARE(t.GetSinglePrecisionMean(), 2.5f / 3.0f);
    // A value below single precision's resolution next to a large one is lost.
    SignalTemplateDataObject fine;
    // 16777216 is 2 to the power of 24, above which single precision can't hold odd whole numbers.
    // Adding 1 therefore rounds back to 16777216, and half of that is 8388608 instead of
    // 8388608.5.
    Fill(fine, {16777216.0, 1.0});
    QCOMPARE(fine.GetSinglePrecisionMean(), 8388608.0f);
}

KELVORA_TEST_MAIN(TestSignalTemplatePreparation)
#include "tst_signaltemplatepreparation.moc"
