/*
 * Checks the scores of a correlator that slides each occurrence of a motif along a data column and
 * gives one row of values per occurrence. DirectRow computes the same row the slow way, straight
 * from the definition, and is the reference for ordinary data, missing samples and large offsets.
 * Other tests compare a series with gaps to the same series without them, or rely on a wave whose
 * peaks are known in advance. In these tests a position p stands for the stretch that starts at p
 * + h - w + 1, where w is the window and h is w / 2, and the index arithmetic throughout follows
 * from that.
 */
#include "DataHandler/dataset.h"
#include "Motifs/motifinstance.h"
#include "Motifs/motiftemplatecorrelator.h"
#include "testmain.h"
#include "testsupport.h"

#include <QtTest>
#include <algorithm>
#include <cmath>
#include <memory>
#include <random>
#include <vector>

namespace {

using Values = std::vector<double>;
using Ranges = QList<QPair<int, int>>;

// A wave of period 50 around an offset of 900, with a little noise.
Values Periodic(int n)
{
    // The fixed seed gives the same series on each call, and a shorter series is the beginning of
    // a longer one. The noise is small beside the amplitude of 3, so matching stretches score
    // close to 1.
    std::mt19937 random(5);
    std::normal_distribution<double> noise(0.0, 0.05);
    Values x(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i)
        x[i] = 900.0 + 3.0 * std::sin(2.0 * 3.141592653589793 * i / 50.0) + noise(random);
    return x;
}

// The correlation written out position by position, in double up to the
// score's own single precision steps: position p compares the template with
// the L rows from i = p + h - w + 1 on, centred on their mean and scaled by
// their spread (population standard deviation). No value where the
// template's or the position's rows hold a missing sample (NaN); 0 where
// the L rows run past the data.
std::vector<float> DirectRow(const Values& x, int w, int s0, int e0)
{
    // Expects e0 > s0 and both within x, as it divides by the length and reads without checks. The
    // length of the range may differ from the window w.
    const int n = int(x.size());
    const int h = w / 2;
    const int length = e0 - s0;
    double sum = 0.0;
    for (int r = s0; r < e0; ++r)
        sum += x[r];
    const double mu = sum / length;
    double squares = 0.0;
    Values t(static_cast<std::size_t>(length));
    for (int j = 0; j < length; ++j) {
        t[j] = x[s0 + j] - mu;
        squares += t[j] * t[j];
    }
    const double sigma = std::sqrt(squares / length);
    // Starts at 0, so positions outside the loop below, and those where the template would run
    // past the data, keep 0 and not NaN.
    std::vector<float> row(x.size(), 0.0f);
    // The bounds let i run from 0 to n - w. With n = 1000 and w = 50, h is 25 and p goes from 24,
    // where i is 0, to 974, where i is 950.
    for (int p = w - 1 - h; p <= n - 1 - h; ++p) {
        const int i = p + h - w + 1;
        // Can happen just when the range is longer than the window, since i itself stops at n - w.
        if (i + length > n)
            continue;
        double mean = 0.0;
        for (int j = 0; j < length; ++j)
            mean += x[i + j];
        mean /= length;
        double spread = 0.0;
        double dot = 0.0;
        for (int j = 0; j < length; ++j) {
            spread += (x[i + j] - mean) * (x[i + j] - mean);
            dot += (x[i + j] - mean) * t[j];
        }
        spread = std::sqrt(spread / length);
        // Written with negated comparisons so that NaN, which compares false, ends up here too. A
        // stretch whose spread is tiny beside its mean counts as flat and has no score either.
        if (!(spread > 1e-10 * std::abs(mean)) || !(sigma > 1e-10 * std::abs(mu))) {
            row[p] = NAN;
            continue;
        }
        // The product is rounded to single precision and may become 0 there even though both
        // factors are positive; 1 is used instead to avoid dividing by 0.
        float d = float(sigma * spread);
        if (d == 0.0f)
            d = 1.0f;
        // Divides in two single precision steps, in this order, and then limits the score to -1 to
        // 1, since rounding can push a perfect match slightly past 1.
        row[p] = std::min(std::max((float(dot) / d) / float(length), -1.0f), 1.0f);
        if (!std::isfinite(sigma) || !std::isfinite(mean))
            row[p] = NAN;
    }
    return row;
}

} // namespace

class TestMotifTemplateCorrelator : public QObject
{
    Q_OBJECT
private slots:
    void rowsMatchDirectForm_data();
    void rowsMatchDirectForm();
    void rowsBesideAGapAreTheCleanOnes_data();
    void rowsBesideAGapAreTheCleanOnes();
    void periodicDataPeaksAtEveryPeriod();
    void scoresDoNotDependOnTheOffset_data();
    void scoresDoNotDependOnTheOffset();
    void motifsWithoutRangesOrLength();
};

void TestMotifTemplateCorrelator::rowsMatchDirectForm_data()
{
    QTest::addColumn<int>("length");
    QTest::addColumn<Ranges>("ranges");
    QTest::addColumn<QList<int>>("missing");
    QTest::newRow("ranges of the motif's length") << 50 << Ranges{{100, 150}, {425, 475}, {930, 980}} << QList<int>{};
    // With 33 the half window is 16, rounded down, so this row catches an offset that is wrong by
    // one for odd lengths.
    QTest::newRow("odd length") << 33 << Ranges{{10, 43}, {500, 533}} << QList<int>{};
    // Longer than the window: must not wrap round to the start of the series.
    QTest::newRow("range longer than the window") << 20 << Ranges{{300, 380}, {960, 999}} << QList<int>{};
    QTest::newRow("length from the ranges") << 0 << Ranges{{200, 240}, {600, 660}} << QList<int>{};
    // Missing samples: no value only where a position's rows hold one.
    QTest::newRow("missing scattered") << 50 << Ranges{{100, 150}, {425, 475}} << QList<int>{300, 610, 611, 905};
    // Row 120 lies inside the first range, so that template has no scores at all, while the second
    // range loses just the positions whose rows include 120.
    QTest::newRow("missing in a range") << 50 << Ranges{{100, 150}, {425, 475}} << QList<int>{120};
    // The range has 80 rows and the window 20, so the gap at the start and the zeros at the end
    // appear in the same row.
    QTest::newRow("missing first, longer range") << 20 << Ranges{{300, 380}} << QList<int>{0, 1, 2, 3, 4, 5};
    QTest::newRow("missing last") << 33 << Ranges{{10, 43}} << QList<int>{997, 998, 999};
    // With no sample left, Compute is still expected to succeed, with NaN at each position that
    // has a full stretch and 0 at the ends.
    QList<int> all;
    for (int r = 0; r < 1000; ++r)
        all.append(r);
    QTest::newRow("whole column missing") << 50 << Ranges{{100, 150}} << all;
}

void TestMotifTemplateCorrelator::rowsMatchDirectForm()
{
    QFETCH(int, length);
    QFETCH(Ranges, ranges);
    QFETCH(QList<int>, missing);
    Values x = Periodic(1000);
    // The gaps must be in place before the data set is made from x; the same x is then handed to
    // DirectRow.
    for (int r : missing)
        x[r] = std::nan("");
    auto data = TestSupport::MakeColumnDataSet({QStringLiteral("Pressure")}, {x});
    MotifInstance motif;
    motif.SetLength(length);
    motif.SetInstances(ranges);
    MotifTemplateCorrelator correlator(data.get());
    QVERIFY(correlator.Compute(data.get(), &motif));
    QCOMPARE(correlator.GetRowCount(), ranges.size());
    // One value per data row, whatever the window is, so that results can be indexed by row
    // number.
    QCOMPARE(correlator.GetColumnCount(), 1000);
    const int w = length > 0 ? length : 50; // mean of 40 and 60
    QCOMPARE(correlator.GetWindow(), w);
    float** rows = correlator.GetResults();
    for (int k = 0; k < ranges.size(); ++k) {
        const std::vector<float> expected = DirectRow(x, w, ranges.at(k).first, ranges.at(k).second);
        // NaN has to meet NaN, because a difference with NaN would compare false. Other values may
        // differ by 1e-5.
        for (int p = 0; p < 1000; ++p)
            QVERIFY2(
                std::isnan(expected[p]) ? std::isnan(rows[k][p]) : std::abs(rows[k][p] - expected[p]) <= 1e-5f,
                qPrintable(
                    QStringLiteral("row %1 position %2: %3 vs %4").arg(k).arg(p).arg(rows[k][p]).arg(expected[p])));
    }
}

void TestMotifTemplateCorrelator::rowsBesideAGapAreTheCleanOnes_data()
{
    QTest::addColumn<int>("length");
    QTest::addColumn<QList<int>>("missing");
    const auto run = [](int from, int count) {
        QList<int> rows;
        for (int r = from; r < from + count; ++r)
            rows.append(r);
        return rows;
    };
    // Drawn once, so all three lengths see the same gaps. A row drawn twice does no harm, as it is
    // merely set to NaN again.
    QList<int> scattered;
    std::mt19937 random(3);
    std::uniform_int_distribution<int> row(0, 2999);
    for (int k = 0; k < 20; ++k)
        scattered.append(row(random));
    // The run of 400 is longer than the longest window, so whole windows fall inside the gap; the
    // short runs fit inside the longer windows.
    for (int length : {8, 40, 128}) {
        QTest::addRow("length %d, one sample", length) << length << QList<int>{1500};
        QTest::addRow("length %d, run of 4", length) << length << run(1500, 4);
        QTest::addRow("length %d, run of 400", length) << length << run(1300, 400);
        QTest::addRow("length %d, many scattered", length) << length << scattered;
        QTest::addRow("length %d, at the start", length) << length << run(0, 5);
        QTest::addRow("length %d, at the end", length) << length << run(2995, 5);
    }
}

void TestMotifTemplateCorrelator::rowsBesideAGapAreTheCleanOnes()
{
    QFETCH(int, length);
    QFETCH(QList<int>, missing);
    const int n = 3000;
    // Kept beside the copy with gaps: a gap may remove scores, but it must not change the ones
    // that remain.
    const Values clean = Periodic(n);
    Values x = clean;
    for (int r : missing)
        x[r] = std::nan("");
    auto data = TestSupport::MakeColumnDataSet({QStringLiteral("Pressure")}, {x});
    auto cleanData = TestSupport::MakeColumnDataSet({QStringLiteral("Pressure")}, {clean});
    // Reads without bounds checks, so callers make sure that the stretch lies within the data; the
    // condition below tests the limits first for that reason.
    const auto holds = [&x](int from, int count) {
        for (int r = from; r < from + count; ++r)
            if (!std::isfinite(x[r]))
                return true;
        return false;
    };
    // Occurrences right beside missing samples (ending just before one,
    // starting just after one), then one over a missing sample.
    std::sort(missing.begin(), missing.end());
    Ranges ranges;
    // Collects at most two clean ranges. For length 8 and a gap at 1500 they are (1492, 1500),
    // whose end is exclusive, and (1501, 1509).
    for (int g : missing) {
        for (int from : {g - length, g + 1})
            if (ranges.size() < 2 && from >= 0 && from + length <= n && !holds(from, length))
                ranges.append({from, from + length});
    }
    QVERIFY(!ranges.isEmpty());
    // Starts at the first missing row, or earlier if the range would not fit. With length 128 and
    // a first gap at 2995 it starts at 3000 - 128 = 2872 and still covers the gap.
    const int over = std::min(missing.first(), n - length);
    ranges.append({over, over + length});
    MotifInstance motif;
    motif.SetLength(length);
    motif.SetInstances(ranges);
    MotifTemplateCorrelator correlator(data.get());
    MotifTemplateCorrelator cleanCorrelator(cleanData.get());
    QVERIFY(correlator.Compute(data.get(), &motif));
    QVERIFY(cleanCorrelator.Compute(cleanData.get(), &motif));
    const int h = length / 2;
    for (int k = 0; k < ranges.size(); ++k) {
        const bool overGap = holds(ranges[k].first, length);
        // Guards the setup: the last range alone may touch a gap, otherwise the checks below would
        // expect the wrong thing.
        QCOMPARE(overGap, k == ranges.size() - 1);
        const float* row = correlator.GetResults()[k];
        const float* cleanRow = cleanCorrelator.GetResults()[k];
        // Position p compares the rows from p + h - length + 1 on.
        for (int p = length - 1 - h; p <= n - 1 - h; ++p) {
            const int i = p + h - length + 1;
            // There must be no score if either side holds a missing sample, the template or the
            // stretch it is compared with.
            const bool none = overGap || holds(i, length);
            const float tolerance = 3e-7f * std::max(1.0f, std::abs(cleanRow[p]));
            // The comparison is negated so that a NaN where a score is due counts as a failure.
            if (none ? !std::isnan(row[p]) : !(std::abs(row[p] - cleanRow[p]) <= tolerance))
                QFAIL(qPrintable(QStringLiteral("row %1 position %2: %3, clean %4")
                                     .arg(k)
                                     .arg(p)
                                     .arg(double(row[p]), 0, 'g', 9)
                                     .arg(double(cleanRow[p]), 0, 'g', 9)));
        }
    }
}

void TestMotifTemplateCorrelator::periodicDataPeaksAtEveryPeriod()
{
    const Values x = Periodic(1000);
    auto data = TestSupport::MakeColumnDataSet({QStringLiteral("Pressure")}, {x});
    MotifInstance motif;
    motif.SetLength(50);
    motif.AddInstance(100, 150);
    MotifTemplateCorrelator correlator(data.get());
    QVERIFY(correlator.Compute(data.get(), &motif));
    const float* row = correlator.GetResults()[0];
    // The template read from p - 24 on matches the series every 50 rows:
    // near 1 there, near -1 half a period away.
    for (int p = 124; p < 960; p += 50) {
        QVERIFY2(row[p] > 0.95f, qPrintable(QString::number(row[p])));
        QVERIFY(row[p + 25] < -0.95f);
    }
}

void TestMotifTemplateCorrelator::scoresDoNotDependOnTheOffset_data()
{
    QTest::addColumn<double>("offset");
    QTest::addColumn<int>("length");
    QTest::newRow("hPa, even") << 1013.25 << 40;
    QTest::newRow("Pa, even") << 101325.0 << 40;
    QTest::newRow("Pa, odd") << 101325.0 << 33;
    QTest::newRow("far out") << 3.0e6 << 40;
}

// A barometer's small changes on a large level: the template's mean is taken
// at the data's precision, so every position scores as the same changes
// about 0 do, and the motif's own range scores 1.
void TestMotifTemplateCorrelator::scoresDoNotDependOnTheOffset()
{
    QFETCH(double, offset);
    QFETCH(int, length);
    const int n = 1200;
    std::mt19937 random(11);
    std::normal_distribution<double> noise(0.0, 0.0002);
    Values changes(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i)
        changes[i] = 0.002 * std::sin(2.0 * 3.141592653589793 * i / 70.0) + noise(random);
    // Copied before the offset is added, so both series hold the same changes and differ in level
    // alone.
    Values level = changes;
    for (double& v : level)
        v += offset;
    auto data = TestSupport::MakeColumnDataSet({QStringLiteral("Pressure")}, {level});
    auto zero = TestSupport::MakeColumnDataSet({QStringLiteral("Pressure")}, {changes});
    MotifInstance motif;
    motif.SetLength(length);
    motif.SetInstances({{300, 300 + length}});
    MotifTemplateCorrelator correlator(data.get());
    MotifTemplateCorrelator about0(zero.get());
    QVERIFY(correlator.Compute(data.get(), &motif));
    QVERIFY(about0.Compute(zero.get(), &motif));
    const float* row = correlator.GetResults()[0];
    const float* reference = about0.GetResults()[0];
    const std::vector<float> direct = DirectRow(level, length, 300, 300 + length);
    const int h = length / 2;
    for (int p = length - 1 - h; p <= n - length - 1 - h; ++p) {
        // Rounding of the level's last digits: about 1e-16 * offset / 0.002.
        const float tolerance = float(2e-6 + 1e-13 * offset);
        // Holds the score against two references, the same changes about 0 and the direct form on
        // the raised level. The negation makes NaN fail as well.
        if (!(std::abs(row[p] - reference[p]) <= tolerance && std::abs(row[p] - direct[p]) <= tolerance
              && std::abs(row[p]) <= 1.0f + 1e-6f))
            QFAIL(qPrintable(QStringLiteral("position %1: %2, about 0 %3, direct %4")
                                 .arg(p)
                                 .arg(double(row[p]), 0, 'g', 9)
                                 .arg(double(reference[p]), 0, 'g', 9)
                                 .arg(double(direct[p]), 0, 'g', 9)));
    }
    // Position p compares the rows from p + h - length + 1 on.
    QVERIFY(std::abs(row[300 + length - 1 - h] - 1.0f) <= 1e-6f);
}

void TestMotifTemplateCorrelator::motifsWithoutRangesOrLength()
{
    auto data = TestSupport::MakeColumnDataSet({QStringLiteral("Pressure")}, {Periodic(300)});
    MotifTemplateCorrelator correlator(data.get());
    MotifInstance empty;
    empty.SetLength(40);
    // A motif with a length but no ranges is not an error: the call succeeds with no rows, and the
    // result pointer is null.
    QVERIFY(correlator.Compute(data.get(), &empty));
    QCOMPARE(correlator.GetRowCount(), 0);
    QVERIFY(!correlator.GetResults());

    MotifInstance flat;
    flat.AddInstance(10, 10);
    // With no length set, the window comes from the ranges, and the single range here is empty. No
    // window can be formed, so the call fails and leaves a message.
    QVERIFY(!correlator.Compute(data.get(), &flat));
    QVERIFY(!correlator.GetError().isEmpty());

    // An empty range keeps a zero row beside a good one; a range outside the data too.
    MotifInstance mixed;
    mixed.SetLength(20);
    // The length is given this time, so the empty (50, 50) does not stop the call. (290, 320) ends
    // past the 300 rows; both keep their place as zero rows, and row k still belongs to range k.
    mixed.SetInstances({{50, 50}, {60, 80}, {290, 320}});
    QVERIFY(correlator.Compute(data.get(), &mixed));
    QCOMPARE(correlator.GetRowCount(), 3);
    float** rows = correlator.GetResults();
    float first = 0.0f;
    float second = 0.0f;
    float third = 0.0f;
    for (int p = 0; p < 300; ++p) {
        // Takes the largest magnitude in each row, so one comparison with 0 proves that a row is
        // zero throughout.
        first = std::max(first, std::abs(rows[0][p]));
        second = std::max(second, std::abs(rows[1][p]));
        third = std::max(third, std::abs(rows[2][p]));
    }
    QCOMPARE(first, 0.0f);
    // The range (60, 80) meets itself at one position and scores close to 1 there, which shows
    // that its neighbours did not disturb it.
    QVERIFY(second > 0.9f);
    QCOMPARE(third, 0.0f);
}

KELVORA_TEST_MAIN(TestMotifTemplateCorrelator)
#include "tst_motiftemplatecorrelator.moc"
