#include "DataHandler/missingsamples.h"
#include "DataHandler/runningsums.h"
#include "testmain.h"

#include <QtTest>
#include <algorithm>
#include <cfloat>
#include <cmath>
#include <random>
#include <vector>

namespace {

// Series whose windows are hard to sum: far from zero, a jump just before a
// quiet stretch (the quiet windows' spread is a millionth of the jump), one
// value throughout.
std::vector<double> MomentSeries(const QString& kind, int n)
{
    std::mt19937 random(29);
    std::normal_distribution<double> noise(0.0, 1.0);
    std::vector<double> v(static_cast<std::size_t>(n));
    double level = 1e6;
    for (int i = 0; i < n; ++i) {
        if (kind == QLatin1String("walk far from zero"))
            v[i] = (level += noise(random));
        else if (kind == QLatin1String("jump before quiet"))
            v[i] = (i < n / 3 ? 0.0 : 1013.25) + 1e-4 * noise(random);
        else
            v[i] = 0.1;
    }
    return v;
}

// Mean and population standard deviation of v[s .. s + w), two passes in
// long double.
void DirectMoments(const std::vector<double>& v, int s, int w, long double* mean, long double* spread)
{
    long double sum = 0.0L;
    for (int j = 0; j < w; ++j)
        sum += v[s + j];
    *mean = sum / w;
    long double squares = 0.0L;
    for (int j = 0; j < w; ++j)
        squares += (v[s + j] - *mean) * (v[s + j] - *mean);
    *spread = std::sqrt(squares / w);
}

} // namespace

class TestWindowMoments : public QObject
{
    Q_OBJECT
private slots:
    void momentsOfEveryWindow_data();
    void momentsOfEveryWindow();
    void missingSamplesReachOnlyTheirWindows_data();
    void missingSamplesReachOnlyTheirWindows();
};

void TestWindowMoments::momentsOfEveryWindow_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("first");
    for (const char* kind : {"walk far from zero", "jump before quiet", "one value"})
        for (int width : {1, 2, 7, 40, 99})
            for (int first : {0, 5})
                QTest::addRow("%s, width %d, from %d", kind, width, first) << QString::fromLatin1(kind) << width << first;
}

void TestWindowMoments::momentsOfEveryWindow()
{
    QFETCH(QString, kind);
    QFETCH(int, width);
    QFETCH(int, first);
    const int n = 3001;
    const std::vector<double> v = MomentSeries(kind, n);
    // Windows first .. last - 1, the series given from position 2 on.
    const int last = n - width + 1 - 3;
    std::vector<double> means(static_cast<std::size_t>(last - first)), spreads(means.size());
    RunningSums::WindowMoments(v.data() + 2, 2, first + 2, last + 2, width, means.data(), spreads.data());
    for (int s = first; s < last; ++s) {
        long double mean = 0.0L, spread = 0.0L;
        DirectMoments(v, s + 2, width, &mean, &spread);
        const double gotMean = means[std::size_t(s - first)];
        const double gotSpread = spreads[std::size_t(s - first)];
        // The spread to within the rounding of the mean it is taken about,
        // however far the window lies from zero (a sum of squares less the
        // square of the mean would lose all of a quiet window's spread after
        // the jump); one value has none at all, and its own mean.
        double largest = 0.0;
        for (int j = 0; j < width; ++j)
            largest = std::max(largest, std::abs(v[s + 2 + j]));
        const double rounding = 8.0 * DBL_EPSILON * largest;
        const bool meanGood = std::abs(gotMean - double(mean)) <= rounding;
        const bool spreadGood = kind == QLatin1String("one value")
                                    ? gotSpread == 0.0 && gotMean == v[0]
                                    : std::abs(gotSpread - double(spread)) <= 1e-12 * double(spread) + rounding;
        if (!meanGood || !spreadGood)
            QFAIL(qPrintable(QStringLiteral("window %1: mean %2 vs %3, spread %4 vs %5")
                                 .arg(s)
                                 .arg(gotMean, 0, 'g', 17)
                                 .arg(double(mean), 0, 'g', 17)
                                 .arg(gotSpread, 0, 'g', 17)
                                 .arg(double(spread), 0, 'g', 17)));
    }
}

void TestWindowMoments::missingSamplesReachOnlyTheirWindows_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<QList<int>>("rows");
    QTest::addColumn<bool>("zeroFilled");
    for (int width : {1, 8, 40}) {
        QTest::addRow("width %d, one sample", width) << width << QList<int>{500} << false;
        QTest::addRow("width %d, a run, at 0", width) << width << QList<int>{480, 481, 482, 483} << true;
        QTest::addRow("width %d, first and last", width) << width << QList<int>{0, 999} << false;
        QTest::addRow("width %d, scattered", width) << width << QList<int>{37, 80, 81, 300, 640, 641, 642, 901} << true;
    }
}

void TestWindowMoments::missingSamplesReachOnlyTheirWindows()
{
    QFETCH(int, width);
    QFETCH(QList<int>, rows);
    QFETCH(bool, zeroFilled);
    const int n = 1000;
    const std::vector<double> complete = MomentSeries(QStringLiteral("walk far from zero"), n);
    std::vector<double> v = complete;
    for (int r : rows)
        v[std::size_t(r)] = std::nan("");
    const MissingSamples missing(v.data(), n);
    // The series may hold its missing samples as NaN or as a stand-in.
    if (zeroFilled)
        MissingSamples::ZeroFill(v.data(), n);
    const int windows = n - width + 1;
    std::vector<double> means(static_cast<std::size_t>(windows)), spreads(means.size());
    std::vector<double> cleanMeans(means.size()), cleanSpreads(means.size());
    WindowMoments(missing, v.data(), 0, windows, width, means.data(), spreads.data());
    RunningSums::WindowMoments(complete.data(), 0, 0, windows, width, cleanMeans.data(), cleanSpreads.data());
    for (int s = 0; s < windows; ++s) {
        const std::size_t i = std::size_t(s);
        if (missing.Holds(s, width)) {
            QVERIFY2(std::isnan(means[i]) && std::isnan(spreads[i]), qPrintable(QString::number(s)));
        } else {
            // Every other window has the numbers of the complete series, to the bit.
            QVERIFY2(means[i] == cleanMeans[i] && spreads[i] == cleanSpreads[i], qPrintable(QString::number(s)));
        }
    }
}

KELVORA_TEST_MAIN(TestWindowMoments)
#include "tst_windowmoments.moc"
