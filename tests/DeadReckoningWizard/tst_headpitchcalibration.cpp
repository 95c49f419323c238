/*
 * Checks the numbers behind the head pitch calibration against values worked out by hand:
 * smoothing acceleration columns into a pitch angle, averaging a marked stretch of rows, and
 * fitting a line from measured to represented angles. SmoothHeadPitch is called on raw arrays and
 * on a data set, where it can also refuse with an error text. MeanOver and
 * HeadYawMath::HeadingMeanOver share one table, since both leave out missing samples. Fit gets its
 * input from PitchSamples. The cases share no state.
 */
#include "DataHandler/dataset.h"
#include "DataHandler/headanglecollection.h"
#include "DeadReckoningWizard/headpitchcalibration.h"
#include "DeadReckoningWizard/headyawmath.h"
#include "testmain.h"
#include "testsupport.h"

#include <QtTest>

#include <cmath>
#include <limits>
#include <memory>
#include <vector>

using SamplePoints = QVector<QPair<double, double>>;

namespace {

// Takes each pair as (measured mean, represented angle), the x and y of the regression. The
// collection takes over the samples, so nothing here deletes them.
std::unique_ptr<HeadAngleCollection> PitchSamples(const SamplePoints& points)
{
    auto samples = std::make_unique<HeadAngleCollection>();
    for (const auto& point : points) {
        auto* sample = new HeadAngleSample();
        sample->SetMeanAngle(point.first);
        sample->SetRepresentedAngle(point.second);
        samples->AddSample(sample);
    }
    return samples;
}

} // namespace

// Qt Test runs each private slot as a test, but a slot ending in _data only fills the table for
// its namesake, which then runs once per row.
class TestHeadPitchCalibration : public QObject
{
    Q_OBJECT
private slots:
    void levelAndVerticalAxes_data();
    void levelAndVerticalAxes();
    void knownHeadPitchIsRecovered();
    void edgesAndWindow();
    void windowLongerThanTheData();
    void badColumnsAreRefused();
    void meanIsClippedToTheRows();
    void windowMeansTakeTheValuesPresent_data();
    void windowMeansTakeTheValuesPresent();
    void regressionNumbers_data();
    void regressionNumbers();
    void regressionRefusals_data();
    void regressionRefusals();
};

void TestHeadPitchCalibration::levelAndVerticalAxes_data()
{
    QTest::addColumn<double>("x");
    QTest::addColumn<double>("y");
    QTest::addColumn<double>("z");
    QTest::addColumn<double>("angle");
    QTest::newRow("level") << 0.0 << 0.0 << 1.0 << 0.0;
    QTest::newRow("vertical") << 1.0 << 0.0 << 0.0 << std::asin(1.0) * 180.0 / 3.1415926;
    // The vector has length 2, so x must be divided by it: -2 / 2 = -1, a right angle downwards.
    // Undivided, asin(-2) would be NaN.
    QTest::newRow("down") << -2.0 << 0.0 << 0.0 << -std::asin(1.0) * 180.0 / 3.1415926;
}

void TestHeadPitchCalibration::levelAndVerticalAxes()
{
    QFETCH(double, x);
    QFETCH(double, y);
    QFETCH(double, z);
    QFETCH(double, angle);
    const int n = 9;
    std::vector<double> xs(n, x), ys(n, y), zs(n, z), out;
    // The x array serves first as the values to smooth and then as one of the three axes for the
    // length. Window 4 reaches two rows each way, so only rows 2 to 6 of the nine are checked.
    HeadPitchCalibration::SmoothHeadPitch(xs.data(), xs.data(), ys.data(), zs.data(), n, 4, out);
    QCOMPARE(int(out.size()), n);
    for (int i = 2; i < n - 2; ++i)
        QCOMPARE(out[size_t(i)], angle);
    // 90.0000015...: the divisor is 3.1415926.
    if (x == 1.0)
        QVERIFY(out[4] > 90.0000015 && out[4] < 90.0000016);
}

void TestHeadPitchCalibration::knownHeadPitchIsRecovered()
{
    // A head pitched by p: the x axis reads sin(p) of gravity (length 9.81),
    // with a wobble that the window averages out.
    const double p = 25.0 * 3.141592653589793 / 180.0;
    const int n = 200;
    std::vector<std::vector<double>> columns(3, std::vector<double>(n));
    for (int i = 0; i < n; ++i) {
        const double wobble = double(i % 3 - 1) * 0.01; // -0.01, 0, 0.01: cancels over 21 rows
        columns[0][size_t(i)] = 9.81 * std::sin(p + wobble);
        columns[1][size_t(i)] = 0.0;
        columns[2][size_t(i)] = 9.81 * std::cos(p + wobble);
    }
    auto data = TestSupport::MakeColumnDataSet({"Acc_X", "Acc_Y", "Acc_Z"}, columns);
    std::vector<double> out;
    QString error;
    // The 21 rows are seven full wobble cycles. Their mean ratio is sin(p) * (1 + 2 * cos(0.01)) /
    // 3, which lowers the angle by only about 0.0009 degrees, well inside the tolerance.
    QVERIFY(HeadPitchCalibration::SmoothHeadPitch(data.get(), 0, 0, 1, 2, 20, out, &error));
    for (int i = 10; i < n - 10; ++i)
        QVERIFY2(std::fabs(out[size_t(i)] - 25.0) < 0.01, qPrintable(QString::number(out[size_t(i)])));
}

void TestHeadPitchCalibration::edgesAndWindow()
{
    const int n = 1000;
    std::vector<double> s(n), x(n), y(n, 0.0), z(n), out;
    for (int i = 0; i < n; ++i) {
        // Each ratio s / |v| is i / 1000: the mean over 81 rows is i / 1000.
        s[size_t(i)] = x[size_t(i)] = double(i) / 1000.0;
        z[size_t(i)] = std::sqrt(1.0 - x[size_t(i)] * x[size_t(i)]);
    }
    // Both windows reach 40 rows each way, as half of 81 is rounded down. Row 40 is the first with
    // a full window (40 - 40 = 0) and row 959 the last (959 + 40 = 999); rows outside that span
    // stay 0.
    for (int window : {80, 81}) {
        HeadPitchCalibration::SmoothHeadPitch(s.data(), x.data(), y.data(), z.data(), n, window, out);
        for (int i : {0, 39, 960, 999})
            QCOMPARE(out[size_t(i)], 0.0);
        double sum = 0.0;
        for (int j = 460; j <= 540; ++j)
            sum += s[size_t(j)] / std::sqrt(x[size_t(j)] * x[size_t(j)] + z[size_t(j)] * z[size_t(j)]);
        // The arcsine is taken of the mean ratio, here 0.5 or about 30 degrees; averaging the
        // angles of the rows would give a slightly different number.
        QCOMPARE(out[500], std::asin(sum / 81.0) * 180.0 / 3.1415926);
        QVERIFY(out[40] != 0.0 && out[959] != 0.0);
    }
    // Window 0: every row is its own mean.
    HeadPitchCalibration::SmoothHeadPitch(s.data(), x.data(), y.data(), z.data(), n, 0, out);
    QCOMPARE(out[0], 0.0);
    QCOMPARE(out[999], std::asin(s[999] / std::sqrt(x[999] * x[999] + z[999] * z[999])) * 180.0 / 3.1415926);
}

void TestHeadPitchCalibration::windowLongerThanTheData()
{
    std::vector<double> v(5, 1.0), out;
    // A computed row would give asin(1 / sqrt(3)), about 35.3 degrees, so the zeros show that no
    // row counted as having a full window.
    HeadPitchCalibration::SmoothHeadPitch(v.data(), v.data(), v.data(), v.data(), 5, 80, out);
    QCOMPARE(out, std::vector<double>(5, 0.0));
}

void TestHeadPitchCalibration::badColumnsAreRefused()
{
    auto data = TestSupport::MakeColumnDataSet({"a", "b"}, {{1, 2}, {3, 4}});
    std::vector<double> out;
    QString error;
    // Index 2 is one past the last column; the calls below try a negative index and no data set.
    QVERIFY(!HeadPitchCalibration::SmoothHeadPitch(data.get(), 0, 0, 1, 2, 4, out, &error));
    QVERIFY(error.startsWith("Error - "));
    QVERIFY(!HeadPitchCalibration::SmoothHeadPitch(data.get(), -1, 0, 1, 1, 4, out, &error));
    QVERIFY(!HeadPitchCalibration::SmoothHeadPitch(nullptr, 0, 0, 1, 1, 4, out, &error));
}

void TestHeadPitchCalibration::meanIsClippedToTheRows()
{
    auto data = TestSupport::MakeColumnDataSet({"a"}, {{1, 2, 3, 4, 5, 6}});
    int from = 4, to = 104; // the window under the mouse reaches past the end
    double mean = 0.0;
    // from and to come back cut to the rows that exist, with to exclusive: rows 4 and 5 hold 5 and
    // 6, hence 5.5.
    QVERIFY(HeadPitchCalibration::MeanOver(data.get(), 0, from, to, mean));
    QCOMPARE(from, 4);
    QCOMPARE(to, 6);
    QCOMPARE(mean, 5.5);
    from = 6;
    to = 10;
    // from equals the row count, so clipping leaves no row to average.
    QVERIFY(!HeadPitchCalibration::MeanOver(data.get(), 0, from, to, mean));
    from = 0;
    to = 3;
    QVERIFY(!HeadPitchCalibration::MeanOver(data.get(), 1, from, to, mean));
}

void TestHeadPitchCalibration::windowMeansTakeTheValuesPresent_data()
{
    const double no = std::numeric_limits<double>::quiet_NaN();
    QTest::addColumn<bool>("heading"); // HeadYawMath::HeadingMeanOver, else MeanOver
    QTest::addColumn<QVector<double>>("values");
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::addColumn<bool>("taken");
    QTest::addColumn<double>("mean");
    QTest::addColumn<qint64>("missing");
    QTest::newRow("pitch, one empty field") << false << QVector<double>{1, 2, no, 4, 5} << 0 << 5 << true << 3.0
                                            << qint64(1);
    // A 1 Hz channel in a 4 Hz file: the stretch holds two of its values.
    QTest::newRow("pitch, a slow channel") << false << QVector<double>{2, no, no, no, 4, no, no, no, 9, no} << 1
                                           << 9 << true << 6.5 << qint64(6);
    // The last two columns are fillers in a refused case, as the test returns before reading them.
    QTest::newRow("pitch, no value") << false << QVector<double>{1, no, no, no, 5} << 1 << 4 << false << 0.0
                                     << qint64(0);
    // Each heading continues from the last value present: 179, then -179 as 181 and -177 as 183,
    // mean 181. A plain average would give -59, and the result is not wrapped back below 180.
    QTest::newRow("heading, a turn across a gap") << true << QVector<double>{179, no, -179, -177} << 0 << 4 << true
                                                  << 181.0 << qint64(1);
    QTest::newRow("heading, a gap first") << true << QVector<double>{no, 10, 20} << 0 << 3 << true << 15.0
                                          << qint64(1);
    QTest::newRow("heading, a slow channel") << true << QVector<double>{170, no, no, -170, no, no} << 0 << 6
                                             << true << 180.0 << qint64(4);
    QTest::newRow("heading, no value") << true << QVector<double>{5, no, no} << 1 << 3 << false << 0.0
                                       << qint64(0);
}

// A marked stretch averages the values it holds; one without any says so,
// naming its rows and their missing samples.
void TestHeadPitchCalibration::windowMeansTakeTheValuesPresent()
{
    QFETCH(bool, heading);
    QFETCH(QVector<double>, values);
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(bool, taken);
    auto data = TestSupport::MakeColumnDataSet({"Head_Angle"}, {std::vector<double>(values.begin(), values.end())});
    double mean = -1.0;
    QString error;
    std::int64_t missing = -1;
    // The call can change from and to, so the window asked for is kept for the expected message.
    const int first = from, last = to;
    const bool ok = heading ? HeadYawMath::HeadingMeanOver(data.get(), 0, from, to, mean, &error, &missing)
                            : HeadPitchCalibration::MeanOver(data.get(), 0, from, to, mean, &error, &missing);
    QCOMPARE(ok, taken);
    if (!taken) {
        // The heading cases expect the pitch helper's wording too, so both functions must keep the
        // same text.
        QCOMPARE(error, HeadPitchCalibration::NoValueText("Head_Angle", first, last));
        QVERIFY(error.contains(QStringLiteral("all %1 are missing samples").arg(last - first)));
        return;
    }
    QVERIFY(error.isEmpty());
    QTEST(mean, "mean");
    QTEST(qint64(missing), "missing");
}

// The standard deviation is that of the represented angles over n - 1; the standard error divides
// the squared residuals by n - 2. For two samples, 20 and 40 lie 10 from their mean, giving
// sqrt(200 / 1), while the standard error is 0 / 0 and so NaN. The correlation takes the sign of
// the slope, as the falling line shows with -1.
void TestHeadPitchCalibration::regressionNumbers_data()
{
    QTest::addColumn<SamplePoints>("points");
    QTest::addColumn<double>("slope");
    QTest::addColumn<double>("intercept");
    QTest::addColumn<double>("sd");
    QTest::addColumn<double>("se");
    QTest::addColumn<double>("r2");
    QTest::addColumn<double>("r");
    const double nan = std::nan("");
    QTest::newRow("two samples") << SamplePoints{{10, 20}, {20, 40}} << 2.0 << 0.0 << std::sqrt(200.0) << nan << 1.0
                                 << 1.0;
    QTest::newRow("three on a line") << SamplePoints{{0, 1}, {1, 3}, {2, 5}} << 2.0 << 1.0 << 2.0 << 0.0 << 1.0 << 1.0;
    // y = -x + 1 with residuals 1/6, -1/3, 1/6: Sr = 1/6, St = 2 + 2/9... (see below)
    QTest::newRow("falling line") << SamplePoints{{0, 1}, {1, 0}, {2, -1}, {3, -2}} << -1.0 << 1.0
                                  << std::sqrt(5.0 / 3.0) << 0.0 << 1.0 << -1.0;
    // Not on a line: x 0, 1, 2; y 0, 2, 1 -> slope 0.5, intercept 0.5,
    // residuals -0.5, 1, -0.5: Sr = 1.5, St = 2, R^2 = 0.25.
    QTest::newRow("scattered") << SamplePoints{{0, 0}, {1, 2}, {2, 1}} << 0.5 << 0.5 << 1.0 << std::sqrt(1.5) << 0.25
                               << 0.5;
}

void TestHeadPitchCalibration::regressionNumbers()
{
    QFETCH(SamplePoints, points);
    QFETCH(double, slope);
    QFETCH(double, intercept);
    QFETCH(double, sd);
    QFETCH(double, se);
    QFETCH(double, r2);
    QFETCH(double, r);
    auto samples = PitchSamples(points);
    HeadPitchCalibration::Regression fit;
    QString error;
    QVERIFY(HeadPitchCalibration::Fit(samples.get(), fit, &error));
    QCOMPARE(fit.slope, slope);
    // QCOMPARE gives doubles a relative tolerance, which shrinks to nothing around 0. Adding 1 to
    // both sides leaves room for rounding; the standard error below needs the same.
    QCOMPARE(fit.intercept + 1.0, intercept + 1.0);
    QCOMPARE(fit.standardDeviation, sd);
    if (std::isnan(se))
        QVERIFY(std::isnan(fit.standardError));
    else
        QCOMPARE(fit.standardError + 1.0, se + 1.0);
    QCOMPARE(fit.determination, r2);
    QCOMPARE(fit.correlation, r);
}

void TestHeadPitchCalibration::regressionRefusals_data()
{
    QTest::addColumn<SamplePoints>("points");
    QTest::newRow("none") << SamplePoints{};
    QTest::newRow("one sample") << SamplePoints{{10, 20}};
    // Equal mean angles have no spread in x, and the slope would be a division by that zero.
    QTest::newRow("equal mean angles") << SamplePoints{{10, 20}, {10, 40}, {10, 0}};
}

void TestHeadPitchCalibration::regressionRefusals()
{
    QFETCH(SamplePoints, points);
    auto samples = PitchSamples(points);
    HeadPitchCalibration::Regression fit;
    // A mark that a refused fit must leave alone, so the caller keeps what it had.
    fit.slope = 7.0;
    QString error;
    QVERIFY(!HeadPitchCalibration::Fit(samples.get(), fit, &error));
    QVERIFY(error.startsWith("Error - "));
    QCOMPARE(fit.slope, 7.0);
    QVERIFY(!HeadPitchCalibration::Fit(nullptr, fit, &error));
}

KELVORA_TEST_MAIN(TestHeadPitchCalibration)
#include "tst_headpitchcalibration.moc"
