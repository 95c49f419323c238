#include "DataHandler/missingsamples.h"
#include "DataHandler/runningsums.h"
#include "testmain.h"

#include <QtTest>

#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

namespace {

const double kNA = std::numeric_limits<double>::quiet_NaN();
const double kInf = std::numeric_limits<double>::infinity();

// The series of a layout: '.' a value (its position plus one), 'x' missing.
std::vector<double> Series(const char* layout)
{
    std::vector<double> v;
    for (int i = 0; layout[i]; ++i)
        v.push_back(layout[i] == 'x' ? kNA : double(i + 1));
    return v;
}

} // namespace

class TestMissingSamples : public QObject
{
    Q_OBJECT
private slots:
    void windowsHoldingAMissingSample_data();
    void windowsHoldingAMissingSample();
    void statisticsOfTheValuesPresent_data();
    void statisticsOfTheValuesPresent();
    void statisticsKeepPrecisionAtAnOffset_data();
    void statisticsKeepPrecisionAtAnOffset();
    void zeroFilledKeepsTheRest();
    void windowSumsAcrossStretches();
};

// Every window start of every range, against the plain question "does one
// of its positions hold no value".
void TestMissingSamples::windowsHoldingAMissingSample_data()
{
    QTest::addColumn<QByteArray>("layout");
    QTest::newRow("none") << QByteArray("..........");
    QTest::newRow("scattered") << QByteArray("..x....x...x.");
    QTest::newRow("a run") << QByteArray("...xxxx.....");
    QTest::newRow("first") << QByteArray("x.........");
    QTest::newRow("last") << QByteArray(".........x");
    QTest::newRow("whole") << QByteArray("xxxxxx");
    QTest::newRow("neighbours") << QByteArray(".x.x.x.x.");
}

void TestMissingSamples::windowsHoldingAMissingSample()
{
    QFETCH(QByteArray, layout);
    const std::vector<double> v = Series(layout.constData());
    const std::vector<double> complete = Series(QByteArray(layout.size(), '.').constData());
    const std::int64_t n = static_cast<std::int64_t>(v.size());
    const MissingSamples missing(v.data(), n);
    QCOMPARE(missing.Count(), std::int64_t(layout.count('x')));
    QCOMPARE(missing.Any(), layout.contains('x'));
    QCOMPARE(missing.NextAt(0), layout.contains('x') ? std::int64_t(layout.indexOf('x')) : n);
    for (int width = 1; width <= 5; ++width)
        for (std::int64_t first = 0; first <= n; ++first)
            for (std::int64_t last = first; last <= n - width + 1; ++last) {
                std::vector<double> out(static_cast<size_t>(last - first), 7.0);
                std::vector<unsigned char> mask(out.size(), 9);
                missing.MarkWindows(first, last, width, out.data());
                missing.WindowMask(first, last, width, mask.data());
                for (std::int64_t s = first; s < last; ++s) {
                    bool holds = false;
                    for (std::int64_t k = s; k < s + width; ++k)
                        holds = holds || layout[int(k)] == 'x';
                    QCOMPARE(missing.Holds(s, width), holds);
                    QCOMPARE(std::isnan(out[size_t(s - first)]), holds);
                    if (!holds)
                        QCOMPARE(out[size_t(s - first)], 7.0);
                    QCOMPARE(int(mask[size_t(s - first)]), holds ? 1 : 0);
                }
                // The sums of the values present: no value where the window
                // holds a missing sample, elsewhere the sum of the series
                // without any missing sample, to the bit.
                for (bool squares : {false, true}) {
                    std::vector<double> sums(out.size(), 7.0), clean(out.size());
                    missing.WindowSums(v.data(), first, last, width, sums.data(), squares);
                    (squares ? RunningSums::WindowSquareSums : RunningSums::WindowSums)(complete.data(), 0, first, last,
                                                                                        width, clean.data());
                    for (std::int64_t s = first; s < last; ++s) {
                        const double sum = sums[size_t(s - first)];
                        if (missing.Holds(s, width))
                            QVERIFY(std::isnan(sum));
                        else
                            QCOMPARE(sum, clean[size_t(s - first)]);
                    }
                }
            }
}

// Window sums over stretches of the series: the ones that hold a missing
// sample are read from a copy, the others from the series itself; sums at
// and across the stretches' edges are those of one pass.
void TestMissingSamples::windowSumsAcrossStretches()
{
    const std::int64_t n = 200003;
    std::vector<double> complete(static_cast<size_t>(n));
    for (std::int64_t i = 0; i < n; ++i)
        complete[size_t(i)] = std::sin(double(i) * 0.01) * 1e3 + double(i % 7);
    std::vector<double> v = complete;
    for (std::int64_t at : {std::int64_t(0), std::int64_t(65535), std::int64_t(65536), std::int64_t(131100), n - 1})
        v[size_t(at)] = kNA;
    const MissingSamples missing(v.data(), n);
    const int width = 99;
    const std::int64_t first = 3, last = n - width + 1;
    std::vector<double> sums(size_t(last - first)), clean(sums.size());
    missing.WindowSums(v.data(), first, last, width, sums.data());
    RunningSums::WindowSums(complete.data(), 0, first, last, width, clean.data());
    std::int64_t marked = 0;
    for (std::int64_t s = first; s < last; ++s) {
        if (missing.Holds(s, width)) {
            QVERIFY(std::isnan(sums[size_t(s - first)]));
            ++marked;
        } else {
            QVERIFY2(sums[size_t(s - first)] == clean[size_t(s - first)], qPrintable(QString::number(s)));
        }
    }
    // 65535 and 65536 lie in 100 windows, 131100 in 99, the last row in the last one.
    QCOMPARE(marked, std::int64_t(200));
}

void TestMissingSamples::statisticsOfTheValuesPresent_data()
{
    QTest::addColumn<QVector<double>>("values");
    QTest::addColumn<qint64>("present");
    QTest::addColumn<double>("mean");
    QTest::addColumn<double>("variance");
    QTest::addColumn<double>("min");
    QTest::addColumn<double>("max");
    QTest::newRow("clean") << QVector<double>{1, 2, 3, 4} << qint64(4) << 2.5 << 1.25 << 1.0 << 4.0;
    QTest::newRow("scattered") << QVector<double>{kNA, 1, 2, kNA, 3, 4, kNA} << qint64(4) << 2.5 << 1.25 << 1.0
                               << 4.0;
    QTest::newRow("infinite is missing") << QVector<double>{-kInf, 2, 4, kInf} << qint64(2) << 3.0 << 1.0 << 2.0
                                         << 4.0;
    // Deviations about the mean: no cancellation at a barometer's offset.
    QTest::newRow("large offset") << QVector<double>{1e9 + 1, kNA, 1e9 + 3} << qint64(2) << 1e9 + 2 << 1.0
                                  << 1e9 + 1 << 1e9 + 3;
    // Deviations from 8 (0, -16, -10) summed exactly, divided and added
    // back once: -2/3 to the nearest double, not -0.6666666666666661.
    QTest::newRow("rounded once") << QVector<double>{8, kNA, -8, -2} << qint64(3) << -2.0 / 3.0 << 43.55555555555554
                                  << -8.0 << 8.0;
    QTest::newRow("one value") << QVector<double>{kNA, -7.5} << qint64(1) << -7.5 << 0.0 << -7.5 << -7.5;
    QTest::newRow("none present") << QVector<double>{kNA, kNA} << qint64(0) << kNA << kNA << kNA << kNA;
    QTest::newRow("empty") << QVector<double>{} << qint64(0) << kNA << kNA << kNA << kNA;
}

void TestMissingSamples::statisticsOfTheValuesPresent()
{
    QFETCH(QVector<double>, values);
    QFETCH(qint64, present);
    QFETCH(double, mean);
    QFETCH(double, variance);
    QFETCH(double, min);
    QFETCH(double, max);
    const PresentStatistics s = PresentStatistics::Of(values.constData(), values.size());
    QCOMPARE(s.present, present);
    QCOMPARE(s.missing, values.size() - present);
    QCOMPARE(s.HasValues(), present > 0);
    auto same = [](double a, double b) { return (std::isnan(a) && std::isnan(b)) || a == b; };
    QVERIFY2(same(s.mean, mean), qPrintable(QString::number(s.mean, 'g', 17)));
    QVERIFY2(same(s.variance, variance), qPrintable(QString::number(s.variance, 'g', 17)));
    QVERIFY(same(s.min, min));
    QVERIFY(same(s.max, max));
    if (present > 1)
        QCOMPARE(s.sampleVariance, variance * double(present) / double(present - 1));
    else
        QVERIFY(std::isnan(s.sampleVariance));
}

// A barometer column: 1013.25 hPa with a spread of about 2e-4 over two
// million rows. Summed plainly, the raw values lose the last digits of the
// mean to the offset (hundreds of units in the last place); the statistics
// keep the mean within a unit in the last place of the exact one, also
// where the first values are missing.
void TestMissingSamples::statisticsKeepPrecisionAtAnOffset_data()
{
    QTest::addColumn<int>("missingFirst"); // rows missing at the start
    QTest::addColumn<int>("gapEvery");     // a missing sample every so many rows, 0 none
    QTest::newRow("barometer") << 0 << 0;
    QTest::newRow("after missing samples") << 3 << 997;
}

void TestMissingSamples::statisticsKeepPrecisionAtAnOffset()
{
    QFETCH(int, missingFirst);
    QFETCH(int, gapEvery);
    const std::int64_t n = 2000000;
    const double offset = 1013.25;
    std::vector<double> v(static_cast<size_t>(n));
    std::uint64_t state = 12345;
    for (std::int64_t i = 0; i < n; ++i) {
        state = state * 6364136223846793005ULL + 1442695040888963407ULL;
        const double unit = double(state >> 11) / 9007199254740992.0; // [0, 1)
        v[size_t(i)] = offset + (unit - 0.5) * 7e-4;
        if (gapEvery > 0 && i % gapEvery == 0)
            v[size_t(i)] = kNA;
    }
    for (int i = 0; i < missingFirst; ++i)
        v[size_t(i)] = kNA;
    // Independently: the deviations from the offset are exact in double,
    // and summed in long double they lose nothing that shows.
    long double deviations = 0.0L;
    std::int64_t present = 0;
    for (double x : v)
        if (std::isfinite(x)) {
            deviations += (long double)x - (long double)offset;
            ++present;
        }
    const long double mean = (long double)offset + deviations / (long double)present;
    long double squares = 0.0L;
    for (double x : v)
        if (std::isfinite(x))
            squares += ((long double)x - mean) * ((long double)x - mean);
    const double variance = double(squares / (long double)present);

    const PresentStatistics s = PresentStatistics::Of(v.data(), n);
    QCOMPARE(s.present, present);
    const double unitInLastPlace = std::nextafter(double(mean), HUGE_VAL) - double(mean);
    QVERIFY2(std::fabs((long double)s.mean - mean) <= (long double)unitInLastPlace,
             qPrintable(QString("mean off by %1 units in the last place")
                            .arg(double(((long double)s.mean - mean) / (long double)unitInLastPlace))));
    QVERIFY2(std::fabs(s.variance - variance) <= 1e-12 * variance,
             qPrintable(QString::number((s.variance - variance) / variance, 'g', 3)));
}

void TestMissingSamples::zeroFilledKeepsTheRest()
{
    std::vector<double> v = {kNA, 1.5, -kInf, -2.0, kNA};
    const std::vector<double> filled = MissingSamples::ZeroFilled(v.data(), std::int64_t(v.size()));
    QCOMPARE(filled, (std::vector<double>{0, 1.5, 0, -2.0, 0}));
    QCOMPARE(MissingSamples::ZeroFill(v.data(), std::int64_t(v.size())), std::int64_t(3));
    QCOMPARE(v, filled);
}

KELVORA_TEST_MAIN(TestMissingSamples)
#include "tst_missingsamples.moc"
