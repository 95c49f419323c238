/*
 * Checks FftEngine's plan cache and wisdom files, and FftCorrelator's sliding dot products against
 * plain sums. The slots share one process and one working folder, and Qt Test runs them in the
 * order of declaration. That order matters: the first slot needs an empty folder and a process
 * without plans, and a later one reads what an earlier one left behind. The noise comes from
 * seeded generators, so a failing row can be repeated.
 */
#include "DataMiningTools/TemplateMatcher/fftcorrelator.h"
#include "DataMiningTools/TemplateMatcher/fftengine.h"
#include "testsupport.h"
#include "testmain.h"

#include <QDir>
#include <QFile>
#include <QtTest>
#include <cmath>
#include <cstring>
#include <omp.h>
#include <random>
#include <vector>

namespace {

std::vector<double> Noise(int n, unsigned seed, double offset = 0.0)
{
    std::mt19937 random(seed);
    std::normal_distribution<double> noise(offset, 2.0);
    std::vector<double> v(static_cast<size_t>(n));
    for (double& x : v)
        x = noise(random);
    return v;
}

} // namespace

class TestFftEngine : public QObject
{
    Q_OBJECT
private slots:
    // Runs first, before this process has planned anything.
    void damagedWisdomFileIsIgnoredAndReplaced();
    void plansAreMadeOncePerLength();
    void wisdomRoundTrip();
    void unreadableWisdomIsRefused();
    // Qt Test calls the slot ending in _data first, then runs the slot of the same name once for
    // every row added there.
    void blockCorrelationMatchesDirectSums_data();
    void blockCorrelationMatchesDirectSums();
    void templateLongerThanSeriesIsRefused();
    void resultsDoNotDependOnThreads();
};

void TestFftEngine::damagedWisdomFileIsIgnoredAndReplaced()
{
    // The test runs in a fresh working folder: plant a damaged wisdom file.
    QVERIFY(QDir::current().entryList(QDir::Files).isEmpty());
    // Has to be written before the correlator below plans anything. The text breaks off inside an
    // open bracket, so it cannot be read as complete wisdom.
    TestSupport::WriteFile(QStringLiteral("wisdom3.txt"), "(fftw-3.3.10 fftw_wisdom\n  (fftw_rdft2_thr_vrank_geq1 0 #x");
    FftCorrelator correlator(5, 16);
    QVERIFY(correlator.IsValid());
    const double t[5] = {1, 2, 3, 4, 5};
    QVERIFY(correlator.SetTemplate(t));
    std::vector<double> series{1, 0, 0, 0, 0, 0, 2, 1};
    std::vector<double> out(4);
    QVERIFY(correlator.Correlate(series.data(), 8, out.data()));
    // Result s is the sum of t[j] * series[s + j]. Rows 3 .. 7 hold 0, 0, 0, 2, 1, so out[3] is 4
    // * 2 + 5 * 1 = 13. QCOMPARE allows doubles a small relative error, which takes up the
    // rounding of the transforms.
    QCOMPARE(out[0], 1.0);
    QCOMPARE(out[2], 10.0); // rows 2 .. 6 hold 0, 0, 0, 0, 2
    QCOMPARE(out[3], 13.0);
    // After planning, the file holds FFTW's own wisdom again.
    const QByteArray written = TestSupport::ReadFile(QStringLiteral("wisdom3.txt"));
    QVERIFY(written.startsWith("(fftw-3"));
    QVERIFY(FftEngine::ImportWisdom(QStringLiteral("wisdom3.txt")));
}

void TestFftEngine::plansAreMadeOncePerLength()
{
    fftw_plan first = FftEngine::ForwardPlan(4096);
    QVERIFY(first);
    // Counted relative to this point, because earlier slots have already made plans.
    const int made = FftEngine::PlansMade();
    QCOMPARE(FftEngine::ForwardPlan(4096), first);
    QCOMPARE(FftEngine::PlansMade(), made);
    // The two directions are separate plans for the same length, so the backward one adds exactly
    // one to the count.
    QVERIFY(FftEngine::BackwardPlan(4096) != first);
    QCOMPARE(FftEngine::PlansMade(), made + 1);
    QVERIFY(!FftEngine::ForwardPlan(0));
}

void TestFftEngine::wisdomRoundTrip()
{
    FftEngine::ForwardPlan(1000);
    QVERIFY(FftEngine::ExportWisdom(QStringLiteral("copy.txt")));
    QVERIFY(TestSupport::ReadFile(QStringLiteral("copy.txt")).contains("fftw_wisdom"));
    QVERIFY(FftEngine::ImportWisdom(QStringLiteral("copy.txt")));
    // A file that cannot be written leaves no partial file behind.
    QVERIFY(QDir().mkdir(QStringLiteral("folder")));
    // A folder already has this name, so no file can be opened for writing there. The folder must
    // survive, and unreadableWisdomIsRefused uses it again.
    QVERIFY(!FftEngine::ExportWisdom(QStringLiteral("folder")));
    QVERIFY(QFileInfo(QStringLiteral("folder")).isDir());
}

void TestFftEngine::unreadableWisdomIsRefused()
{
    QVERIFY(!FftEngine::ImportWisdom(QStringLiteral("missing.txt")));
    QVERIFY(!FftEngine::ImportWisdom(QStringLiteral("folder")));
    TestSupport::WriteFile(QStringLiteral("garbage.txt"), QByteArray("not wisdom at all"));
    QVERIFY(!FftEngine::ImportWisdom(QStringLiteral("garbage.txt")));
    // The explicit length of 26 keeps the zero byte and the bracket after it; without it
    // QByteArray would stop at the zero byte.
    TestSupport::WriteFile(QStringLiteral("nul.txt"), QByteArray("(fftw-3.3.10 fftw_wisdom\0)", 26));
    QVERIFY(!FftEngine::ImportWisdom(QStringLiteral("nul.txt")));
    // Planning still works afterwards.
    QVERIFY(FftEngine::ForwardPlan(777));
}

void TestFftEngine::blockCorrelationMatchesDirectSums_data()
{
    QTest::addColumn<int>("n");
    QTest::addColumn<int>("m");
    QTest::addColumn<int>("blockLength"); // 0: chosen by the correlator
    QTest::addColumn<double>("offset");

    QTest::newRow("template of one") << 1000 << 1 << 0 << 0.0;
    QTest::newRow("even template") << 5000 << 64 << 0 << 0.0;
    QTest::newRow("odd template") << 5000 << 33 << 0 << 0.0;
    QTest::newRow("m = n") << 401 << 401 << 0 << 0.0;
    QTest::newRow("one block short of data") << 4097 << 400 << 0 << 0.0;
    QTest::newRow("many blocks") << 100000 << 401 << 0 << 0.0;
    QTest::newRow("pressure-like offset") << 30000 << 200 << 0 << 1013.0;
    // Templates barely shorter than the block: one or a few results per block.
    QTest::newRow("step of one") << 3000 << 64 << 64 << 0.0;
    // A block of L values holds L - m + 1 whole windows, here 64 - 60 + 1 = 5. The 2,942 windows
    // do not divide by 5, so the last block is only partly used.
    QTest::newRow("step of five") << 3001 << 60 << 64 << 0.0;
    QTest::newRow("odd block length") << 2500 << 17 << 45 << 0.0;
}

void TestFftEngine::blockCorrelationMatchesDirectSums()
{
    QFETCH(int, n);
    QFETCH(int, m);
    QFETCH(int, blockLength);
    QFETCH(double, offset);
    const std::vector<double> series = Noise(n, static_cast<unsigned>(n + m), offset);
    const std::vector<double> t = Noise(m, static_cast<unsigned>(m));
    FftCorrelator correlator(m, blockLength);
    QVERIFY(correlator.IsValid());
    QVERIFY(correlator.SetTemplate(t.data()));
    // Filled with NaN so that a result the correlator never writes shows up below.
    std::vector<double> out(static_cast<size_t>(n - m + 1), std::nan(""));
    QVERIFY(correlator.Correlate(series.data(), n, out.data()));
    for (int s = 0; s <= n - m; ++s) {
        double direct = 0.0, scale = 0.0;
        for (int j = 0; j < m; ++j) {
            direct += t[static_cast<size_t>(j)] * series[static_cast<size_t>(s + j)];
            // The tolerance follows the size of the summed terms, not of the sum: with an offset
            // of 1013 large terms cancel, and the sum itself can be close to zero.
            scale += std::abs(t[static_cast<size_t>(j)] * series[static_cast<size_t>(s + j)]);
        }
        const double got = out[static_cast<size_t>(s)];
        // Written as a negated <= because a comparison with NaN is false, so NaN fails here too.
        if (!(std::abs(got - direct) <= 1e-9 * scale))
            QFAIL(qPrintable(QString("window %1: %2 instead of %3").arg(s).arg(got, 0, 'g', 17).arg(direct, 0, 'g', 17)));
    }
}

void TestFftEngine::templateLongerThanSeriesIsRefused()
{
    FftCorrelator correlator(10);
    const std::vector<double> t(10, 1.0);
    QVERIFY(correlator.SetTemplate(t.data()));
    std::vector<double> series(9, 1.0), out(1, -1.0);
    QVERIFY(!correlator.Correlate(series.data(), 9, out.data()));
    // A refused call leaves the output as it was.
    QCOMPARE(out[0], -1.0);
    QVERIFY(!FftCorrelator(0).IsValid());
    QVERIFY(!FftCorrelator(10, 8).IsValid());  // a block shorter than the template
    QCOMPARE(FftCorrelator::ChooseBlockLength(33, 100), 128);
    QCOMPARE(FftCorrelator::ChooseBlockLength(0), 0);
}

void TestFftEngine::resultsDoNotDependOnThreads()
{
    const int n = 200000, m = 150;
    const std::vector<double> series = Noise(n, 3);
    const std::vector<double> t = Noise(m, 4);
    FftCorrelator correlator(m);
    QVERIFY(correlator.SetTemplate(t.data()));
    std::vector<double> one(static_cast<size_t>(n - m + 1)), many(one.size());
    // Kept to be put back after both runs, since omp_set_num_threads stays in force for later
    // parallel regions.
    const int threads = omp_get_max_threads();
    omp_set_num_threads(1);
    QVERIFY(correlator.Correlate(series.data(), n, one.data()));
    omp_set_num_threads(4);
    QVERIFY(correlator.Correlate(series.data(), n, many.data()));
    omp_set_num_threads(threads);
    // Compares bits, which is stricter than QCOMPARE: a sum added up in another order could differ
    // in its last digit and would fail.
    QVERIFY(std::memcmp(one.data(), many.data(), sizeof(double) * one.size()) == 0);
}

KELVORA_TEST_MAIN(TestFftEngine)
#include "tst_fftengine.moc"
