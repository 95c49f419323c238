/*
 * Checks the automatic cutting of a data series into segments, from the measures that find the cut
 * rows up to the dialogs that start a run. The helpers at the top work out the same results in a
 * slow, direct way, and many tests compare the measures with them, on series from generators with
 * fixed seeds so that a failure repeats. A test through CutAutomation hands over a data set and a
 * collection holding one segment over the rows, calls a Generate method and compares the layout
 * left behind. Both are passed as plain pointers, so the test keeps them alive during the run.
 * Further tests cover missing samples, labelled work and cancelling.
 */
#include "Common/Widgets/modalseam.h"
#include "Common/progressreporter.h"
#include "CutHandler/PIPHandler/pipextractor.h"
#include "CutHandler/PIPHandler/pipsearch.h"
#include "CutHandler/cutautomation.h"
#include "CutHandler/Widgets/cutautomationdialogs.h"
#include "CutHandler/cutcollection.h"
#include "CutHandler/extremapersistence.h"
#include "CutHandler/localvariancesegmenter.h"
#include "DataHandler/dataset.h"
#include "DataHandler/runningsums.h"
#include "LabelHandler/behaviorlabel.h"
#include "testmain.h"
#include "testsupport.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QRandomGenerator>
#include <QSlider>
#include <QSpinBox>
#include <QtTest>
#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>

namespace {

// A user who has pressed Cancel: every look at the reporter from the given
// one on (the first by default) says so. Counts the looks.
class CancelledProgress : public ProgressReporter
{
public:
    // With 3, looks one and two answer no and each look from the third on answers yes. INT_MAX
    // gives a reporter that in practice only counts.
    explicit CancelledProgress(int fromLook = 1)
        : m_From(fromLook)
    {
    }
    void Start(const QString&, qint64) override {}
    void Update(qint64) override {}
    // Counted because a cancelled run, too, has to close its progress display, exactly once.
    void Finish() override { ++finishes; }
    // Asking is what moves the count, so the answer can turn from no to yes between two calls. It
    // never turns back, as `looks` only rises.
    bool Cancelled() const override { return ++looks >= m_From; }
    // Goes through Cancelled(), so a measure that calls Idle() adds to the same count and stops at
    // the same look.
    bool Idle() override { return Cancelled(); }
    int finishes = 0;
    mutable int looks = 0;

private:
    int m_From;
};

// Rows of a series three stretches long and more: the passes of the
// measures ask whether to stop every 2^20 rows at least.
constexpr int kLongRows = 3 * (1 << 20) + 500;

// Writes the segments as "start-end" parted by blanks, such as "0-4 4-8 8-10" for 10 rows. The end
// of a cut segment is the row after its last one, so neighbours share a number and the last end
// equals the row count.
QString AutoCutLayout(const CutCollection& cuts)
{
    QStringList parts;
    for (int i = 0; i < cuts.GetSegmentCount(); ++i)
        parts << QString("%1-%2").arg(cuts.GetSegment(i)->GetStart()).arg(cuts.GetSegment(i)->GetEnd());
    return parts.join(' ');
}

// One column named A. The caller owns the data set and has to keep it for as long as a measure or
// CutAutomation holds the pointer from get().
std::unique_ptr<DataSet> AutoCutData(const std::vector<double>& values)
{
    return TestSupport::MakeColumnDataSet({"A"}, {values});
}

// The splitting loop written as a plain scan of the piece list, the way the
// extractor is meant to choose, on the series drawn as wide as it is high;
// the extractor's queue must agree with it.
QList<QPair<int, int>> PipByScan(DataSet* original, int measure, int rule, int partitions, double minimum)
{
    // Each round walks the whole list for the piece with the greatest distance, splits it at its
    // farthest row and measures the two halves. That is slow, but there is no queue or block bound
    // in it that could go wrong in the same way as the extractor's.
    const int n = original->GetItemCount();
    const double* column = original->GetColumnData(0);
    // The scale comes from the extractor's own function, so this scan checks which rows are chosen
    // and says nothing about whether the scale is right.
    const double scale = PIPExtractor::ShapeScale(column, n);
    double low = std::numeric_limits<double>::infinity();
    for (int i = 0; i < n; ++i)
        low = std::isfinite(column[i]) ? std::min(low, column[i]) : low;
    std::vector<double> square(column, column + n);
    if (scale != 1.0) {
        // Shifts the lowest finite value to 0 and stretches the rest. NaN and infinities come out
        // as NaN or infinite again, so the missing rows can still be told from the column.
        for (double& v : square)
            v = (v - low) * scale;
    }
    // The caller gives the minimum in the units of the series. The distances are measured on the
    // stretched values, so the minimum has to be stretched by the same factor before the two are
    // compared.
    minimum *= scale;
    auto scaled = AutoCutData(square);
    DataSet* data = scaled.get();
    // A missing sample is never a candidate; the first piece runs between
    // the first and the last value present, and the pieces still tile the
    // rows.
    std::vector<int> used(static_cast<size_t>(n), 0);
    int first = -1, last = -1;
    for (int i = 0; i < n; ++i) {
        // 1 takes a row out of the search. Missing samples start out that way; the rows around
        // each split join them later.
        used[static_cast<size_t>(i)] = std::isfinite(column[i]) ? 0 : 1;
        if (std::isfinite(column[i])) {
            first = first < 0 ? i : first;
            last = i;
        }
    }
    if (first < 0)
        return {{0, n - 1}};
    QList<PIPSegment> list;
    list.append(PIPSegment(first, last));
    list[0].ComputeDistance(data, used.data(), 0, measure);
    int splits = 0;
    for (;;) {
        // Taking >= gives a tie to the later piece: of distances 3, 5, 5 the third piece is split.
        // As the search starts at kNoCandidate, >= alone would also pick a piece without a
        // candidate, hence the second condition below.
        int best = -1;
        double distance = PIPSegment::kNoCandidate;
        for (int i = 0; i < list.size(); ++i) {
            if (list[i].GetDistance() >= distance && list[i].GetDistance() != PIPSegment::kNoCandidate) {
                distance = list[i].GetDistance();
                best = i;
            }
        }
        // Under rule 0 a best distance below the minimum ends the run before the split. Under the
        // other rules the split is made first, and parameterConditionMeet judges the distance
        // afterwards.
        if (best < 0 || (rule == 0 && distance < minimum))
            break;
        const int p = list[best].GetIndex();
        // Marks rows p-2 to p+1; for p = 6 in 11 rows that is 4, 5, 6 and 7. A later split in a
        // neighbouring piece is then at least two rows after p or three before it, so its marks
        // never cross p. That is why only the two halves need new distances and the rest of the
        // list keeps its own.
        for (int r = std::max(0, p - 2); r < std::min(n - 1, p + 2); ++r)
            used[static_cast<size_t>(r)] = 1;
        // Built before SetEnd below overwrites the old end. Both halves hold row p, one as its end
        // and the other as its start.
        PIPSegment right(p, list[best].GetEnd());
        list[best].SetEnd(p);
        list[best].ComputeDistance(data, used.data(), 0, measure);
        right.ComputeDistance(data, used.data(), 0, measure);
        // Right behind its left half, which keeps the list in row order; the tie rule above and
        // the result both rely on that order.
        list.insert(best + 1, right);
        ++splits;
        // True means go on. The split just made is already counted, so even 0 partitions give one
        // split.
        if (!PIPExtractor::parameterConditionMeet(PIPExtractor::ParameterOptions(rule), distance, splits, partitions,
                                                  minimum))
            break;
    }
    QList<QPair<int, int>> out;
    for (const PIPSegment& s : list)
        out.append({s.GetStart(), s.GetEnd()});
    // The search ran from the first to the last value present. The outer pieces are now stretched
    // over missing rows at either end, so the result covers 0 to n-1.
    out.front().first = 0;
    out.back().second = n - 1;
    return out;
}

// The sweep over the values in rising order, component by component, as the
// pairs are defined; the extractor's two stack passes must agree with it.
std::vector<ExtremaPersistence::Pair> PersistenceBySweep(const std::vector<float>& data)
{
    // A stretch of neighbouring rows already swept, with the row and value of its minimum. The
    // sweep keeps the stretches apart until the row between two of them comes up.
    struct Component
    {
        int left, right, minIndex;
        float minValue;
    };
    const int n = static_cast<int>(data.size());
    std::vector<int> order(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i)
        order[static_cast<size_t>(i)] = i;
    // Equal values go by row, so of two equal minima the left one gets the lower component number.
    // The merge below counts on this to settle ties.
    std::sort(order.begin(), order.end(),
              [&](int a, int b) { return data[a] < data[b] || (data[a] == data[b] && a < b); });
    // The component of each row, -1 while not yet swept. After a merge it is right only for the
    // two end rows of a stretch, and those are the ones a neighbour looks at.
    std::vector<int> colour(static_cast<size_t>(n), -1);
    std::vector<Component> components;
    std::vector<ExtremaPersistence::Pair> pairs;
    auto create = [&](int i) {
        components.push_back({i, i, i, data[i]});
        colour[i] = int(components.size()) - 1;
    };
    auto extend = [&](int c, int i) {
        if (i + 1 == components[c].left)
            components[c].left = i;
        else if (i - 1 == components[c].right)
            components[c].right = i;
        colour[i] = c;
    };
    for (int i : order) {
        // A single sample has no neighbour, and the branch below would look at row 1. It yields no
        // pair.
        if (n == 1)
            break;
        // An end row has one neighbour, so it can start a stretch or lengthen one but never join
        // two: the first and last rows are never the maximum of a pair.
        if (i == 0 || i == n - 1) {
            const int neighbour = i == 0 ? 1 : n - 2;
            if (colour[neighbour] == -1)
                create(i);
            else
                extend(colour[neighbour], i);
            continue;
        }
        // Neither neighbour swept makes row i a minimum, one makes it part of a slope, and both
        // make it the maximum where two stretches meet.
        const int l = colour[i - 1], r = colour[i + 1];
        if (l == -1 && r == -1)
            create(i);
        else if (r == -1)
            extend(l, i);
        else if (l == -1)
            extend(r, i);
        else {
            // The stretch with the higher minimum ends here and gives its minimum to the pair. In
            // 0, 5, 1, 3, 2, 9 row 3 joins the minima 1 and 2, giving 4:3:1; row 1 then joins 0
            // and 1, giving 2:1:4. On equal minima the right one is paired.
            const int younger = components[l].minValue > components[r].minValue ? l : r;
            const int y = components[younger].minIndex;
            pairs.push_back({y, i, data[i] - data[y]});
            const bool lSurvives = components[l].minValue < components[r].minValue
                                   || (components[l].minValue == components[r].minValue && l < r);
            Component& survivor = components[lSurvives ? l : r];
            Component& dying = components[lSurvives ? r : l];
            // Only the end rows change colour, since rows inside a stretch are not asked again.
            // Recolouring the entire stretch would make each merge as long as what it swallows.
            colour[dying.left] = lSurvives ? l : r;
            colour[dying.right] = lSurvives ? l : r;
            // The position of the minima tells which side the survivor lies on, and so which of
            // its ends moves out to the far end of the other stretch.
            if (survivor.minIndex <= dying.minIndex)
                survivor.right = dying.right;
            else
                survivor.left = dying.left;
            colour[i] = colour[i - 1];
        }
    }
    // Rising persistence, then row of the minimum. Each minimum is paired at most once, so no two
    // pairs tie and the order is fixed.
    std::sort(pairs.begin(), pairs.end(), [](const ExtremaPersistence::Pair& a, const ExtremaPersistence::Pair& b) {
        return a.persistence < b.persistence || (a.persistence == b.persistence && a.minIndex < b.minIndex);
    });
    return pairs;
}

// Sharp-transition cuts by whole-series passes, as defined: windowed means
// (running sums), the windows' variances, their magnitude, the persistence
// maxima. A window that holds a missing sample has no value (its sum is that
// of the series with the sample set to 0, then marked), and the persistence
// pairs are those of the magnitudes present.
QList<int> SharpTransitionsByPasses(const std::vector<std::vector<double>>& columns, int window, int step, int variance,
                                    double threshold)
{
    const int n = int(columns[0].size());
    const double gap = std::numeric_limits<double>::quiet_NaN();
    // Running counts of NaN: whether [from, from + width) holds one.
    auto gapCounts = [](const std::vector<double>& v) {
        // counts[k] holds the NaN among the first k samples, one entry more than there are
        // samples. With a NaN at row 3, the window of two from row 2 compares counts[4] = 1 with
        // counts[2] = 0 and so holds a gap.
        std::vector<int> counts(v.size() + 1, 0);
        for (size_t k = 0; k < v.size(); ++k)
            counts[k + 1] = counts[k] + (std::isnan(v[k]) ? 1 : 0);
        return counts;
    };
    auto holdsGap = [](const std::vector<int>& counts, int from, int width) {
        return counts[size_t(from + width)] > counts[size_t(from)];
    };
    // Takes the series by value and returns the changed copy. A running sum that once took in a
    // NaN would stay NaN for the later windows as well.
    auto zeroFilled = [](std::vector<double> v) {
        for (double& x : v)
            x = std::isnan(x) ? 0.0 : x;
        return v;
    };
    std::vector<double> squaredLength(static_cast<size_t>(n), 0.0);
    // The last row a smoothing window starts in, on the step's grid. 1000 rows, a window of 10 and
    // a step of 5 give 989 / 5 * 5 = 985, hence 198 windows.
    const int lastStart = ((n - window - 1) / step) * step;
    const int windows = lastStart / step + 1;
    // The number of variance windows, one from each row. With 1000 rows and 99 that is 901, the
    // last from row 900 to 998, so a variance window as long as the data leaves none.
    const int starts = n - variance;
    for (int c = 0; c < 3; ++c) {
        const std::vector<double>& raw = columns[size_t(c)];
        const std::vector<double> filled = zeroFilled(raw);
        const std::vector<int> rawGaps = gapCounts(raw);
        std::vector<double> sums(static_cast<size_t>(lastStart + 1));
        RunningSums::WindowSums(filled.data(), 0, 0, lastStart + 1, window, sums.data());
        std::vector<double> smooth(static_cast<size_t>(n));
        for (int k = 0; k < n; ++k) {
            // Each row takes the mean of the window at its step's start: with a step of 5, row 7
            // takes the one from row 5. Rows past the last start share the last window, so row 999
            // takes the one from 985.
            const int start = std::min(windows - 1, k / step) * step;
            // The division is done in float on purpose: the cuts are compared exactly, and a mean
            // kept in double could shift a variance enough to change them.
            smooth[size_t(k)] =
                holdsGap(rawGaps, start, window) ? gap : double(float(sums[size_t(start)]) / float(window));
        }
        const std::vector<double> smoothFilled = zeroFilled(smooth);
        const std::vector<int> smoothGaps = gapCounts(smooth);
        std::vector<double> vs(static_cast<size_t>(starts)), vq(static_cast<size_t>(starts));
        RunningSums::WindowSums(smoothFilled.data(), 0, 0, starts, variance, vs.data());
        RunningSums::WindowSquareSums(smoothFilled.data(), 0, 0, starts, variance, vq.data());
        // Length of the run of equal smoothed values ending at each row. If it reaches the
        // variance window's length at the window's last row, the window is constant, and its
        // variance is set to exactly 0 instead of whatever the running sums leave by rounding.
        std::vector<int> run(static_cast<size_t>(n), 1);
        for (int k = 1; k < n; ++k)
            run[size_t(k)] = smoothFilled[size_t(k)] == smoothFilled[size_t(k - 1)] ? run[size_t(k - 1)] + 1 : 1;
        for (int k = 0; k < n; ++k) {
            // Rows in which no variance window starts take the last one, so the series keeps a
            // value per row up to its end.
            const int j = std::min(k, starts - 1);
            double v = 0.0;
            if (holdsGap(smoothGaps, j, variance)) {
                v = gap;
            } else if (run[size_t(j + variance - 1)] < variance) {
                const double mean = vs[size_t(j)] / variance;
                // Mean of the squares less the square of the mean. Rounding can push a tiny
                // variance below 0, which the limit at 0 takes away.
                v = std::max(0.0, vq[size_t(j)] / variance - mean * mean);
            }
            // A NaN from one column stays in the sum, so a gap in any of the three columns leaves
            // the row without a magnitude.
            squaredLength[size_t(k)] += v * v;
        }
    }
    std::vector<float> magnitude(static_cast<size_t>(n));
    for (int k = 0; k < n; ++k) {
        const float m = float(std::sqrt(squaredLength[size_t(k)]));
        // Written so that NaN survives: a comparison with NaN is false and m is kept. Asking m >
        // threshold and taking 0 otherwise would turn a missing row into a quiet one. A magnitude
        // equal to the threshold stays.
        magnitude[size_t(k)] = threshold > m ? 0.0f : m;
    }
    ExtremaPersistence persistence;
    std::vector<ExtremaPersistence::Pair> pairs;
    QList<int> expected;
    // The threshold is used a second time, now on the persistence. When no pair reaches it the
    // call returns false and the list stays empty. The maxima come in rising persistence, not in
    // row order.
    if (persistence.RunPersistence(magnitude) && persistence.GetPairedExtrema(pairs, float(threshold), false)) {
        for (const auto& pair : pairs)
            expected.append(pair.maxIndex);
    }
    return expected;
}

} // namespace

// Moves from the bottom up: persistence pairs, the collection's cutting by rows, PIP distances and
// splitting, sharp transitions, and then whole runs with labelled work, gaps and Cancel.
class TestCutAutomation : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this before every test function and every data row. Dialog answers are queued
    // ahead of a call, and one left over from a test that failed half-way must not answer a dialog
    // of the next.
    void init()
    {
        ModalSeam::SetTestMode(true);
        ModalSeam::ClearAnswers();
    }

    void persistencePairs_data()
    {
        QTest::addColumn<QVector<float>>("values");
        QTest::addColumn<QString>("pairs"); // "min:max:persistence" in ascending persistence
        // The minima at rows 1 and 3 are equal and meet at the 4 in row 2. The earlier one lives
        // on, so row 3 is paired: 4 - 1 = 3.
        QTest::newRow("equal minima join at the 4") << QVector<float>{3, 1, 4, 1, 5} << "3:2:3";
        // No row has lower values on both sides, so there is no pair. The lowest minimum of a
        // series never gets one.
        QTest::newRow("increasing") << QVector<float>{1, 2, 3, 4} << "";
        QTest::newRow("one sample") << QVector<float>{7} << "";
        QTest::newRow("two bumps") << QVector<float>{0, 5, 1, 3, 2, 9} << "4:3:1 2:1:4";
        // The first 2 only lengthens the stretch from the left; the second one, in row 2, joins it
        // to the minimum in row 3. A flat maximum is therefore reported at its last row.
        QTest::newRow("plateau maximum") << QVector<float>{0, 2, 2, 1} << "3:2:1";
        const float gap = std::numeric_limits<float>::quiet_NaN();
        // A missing sample is left out, never an extremum: the pairs of 3, 1,
        // 4, 1, 5 with their rows.
        QTest::newRow("a missing sample between") << QVector<float>{3, gap, 1, 4, 1, 5} << "4:3:3";
        // The series of "two bumps" with a gap in front: the same two pairs, with every row one
        // higher.
        QTest::newRow("missing first and last") << QVector<float>{gap, 0, 5, 1, 3, 2, 9, gap} << "5:4:1 3:2:4";
        QTest::newRow("nothing present") << QVector<float>{gap, gap} << "";
    }
    void persistencePairs()
    {
        QFETCH(QVector<float>, values);
        QFETCH(QString, pairs);
        ExtremaPersistence persistence;
        // True also for the row of nothing but gaps. Only an empty vector is refused, as
        // persistenceSelection checks.
        QVERIFY(persistence.RunPersistence(std::vector<float>(values.begin(), values.end())));
        QStringList got;
        for (const auto& p : persistence.GetPairs())
            got << QString("%1:%2:%3").arg(p.minIndex).arg(p.maxIndex).arg(double(p.persistence));
        QCOMPARE(got.join(' '), pairs);
    }

    void persistenceMatchesSweep()
    {
        QRandomGenerator random(99);
        for (int trial = 0; trial < 300; ++trial) {
            const int n = 1 + int(random.bounded(60));
            std::vector<float> values(static_cast<size_t>(n));
            // Multiples of 0.5 are exact in float, and so are their differences, so equal values
            // in the two computations really tie.
            for (float& v : values) // few distinct values: plateaus and equal minima
                v = float(random.bounded(trial % 3 == 0 ? 3 : 12)) * 0.5f;
            // Every fourth trial with missing samples: the sweep over the
            // values present, with their rows.
            std::vector<int> rows;
            std::vector<float> present;
            // Up to 1 + n / 8 gaps, fewer when the generator hits a row twice. A short series can
            // lose all its values, and both sides then have no pairs.
            if (trial % 4 == 1) {
                for (int k = 0; k < 1 + n / 8; ++k)
                    values[random.bounded(n)] = std::numeric_limits<float>::quiet_NaN();
            }
            for (int i = 0; i < n; ++i) {
                if (!std::isnan(values[size_t(i)])) {
                    rows.push_back(i);
                    present.push_back(values[size_t(i)]);
                }
            }
            ExtremaPersistence persistence;
            QVERIFY(persistence.RunPersistence(values));
            std::vector<ExtremaPersistence::Pair> expected = PersistenceBySweep(present);
            // The sweep counted positions among the values present. `rows` turns them back into
            // rows of the series: with row 1 missing, position 1 is row 2.
            for (auto& pair : expected) {
                pair.minIndex = rows[size_t(pair.minIndex)];
                pair.maxIndex = rows[size_t(pair.maxIndex)];
            }
            const std::vector<ExtremaPersistence::Pair>& got = persistence.GetPairs();
            // Comes before the loop, which indexes `expected` by the size of `got`.
            QCOMPARE(got.size(), expected.size());
            for (size_t k = 0; k < got.size(); ++k) {
                QCOMPARE(got[k].minIndex, expected[k].minIndex);
                QCOMPARE(got[k].maxIndex, expected[k].maxIndex);
                QCOMPARE(got[k].persistence, expected[k].persistence);
            }
        }
    }

    void persistenceSelection()
    {
        ExtremaPersistence persistence;
        QVERIFY(!persistence.RunPersistence({}));
        QVERIFY(persistence.RunPersistence({0, 5, 1, 3, 2, 9}));
        std::vector<ExtremaPersistence::Pair> out;
        // The series has the pairs 4:3:1 and 2:1:4, and a threshold of 0 lets both through.
        QVERIFY(persistence.GetPairedExtrema(out, 0.0f, false));
        QCOMPARE(out.size(), size_t(2));
        // Only the pair of persistence 4 reaches 2. The last argument asks for rows counted from
        // 1, so 2:1 comes out as 3:2.
        QVERIFY(persistence.GetPairedExtrema(out, 2.0f, true));
        QCOMPARE(out.size(), size_t(1));
        QCOMPARE(out[0].minIndex, 3); // one-based
        QCOMPARE(out[0].maxIndex, 2);
        // Just above the greatest persistence, 4. The call returns false and also empties `out`,
        // which still held a pair from the call before.
        QVERIFY(!persistence.GetPairedExtrema(out, 4.5f, false));
        QVERIFY(out.empty());
        QVERIFY(!persistence.GetPairedExtrema(out, -1.0f, false));
    }

    void periodicCuts_data()
    {
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("size");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QString>("layout");
        QTest::newRow("250 of 1000") << 1000 << 250 << true << "0-250 250-500 500-750 750-1000";
        // What is left over becomes a shorter last segment, and no rows are dropped.
        QTest::newRow("not a divisor") << 10 << 4 << true << "0-4 4-8 8-10";
        // No cut fits and none is made, yet the run succeeds; only sizes below 1 are refused.
        QTest::newRow("larger than the data") << 10 << 20 << true << "0-10";
        QTest::newRow("size 0 refused") << 10 << 0 << false << "0-10";
        QTest::newRow("negative refused") << 10 << -3 << false << "0-10";
    }
    void periodicCuts()
    {
        QFETCH(int, rows);
        QFETCH(int, size);
        QFETCH(bool, ok);
        QFETCH(QString, layout);
        auto data = AutoCutData(std::vector<double>(static_cast<size_t>(rows), 1.0));
        CutCollection cuts;
        // Cutting divides segments that exist, so the collection first gets one over all the rows.
        cuts.InsertCut(0, rows, CutSegment::UNLABELED);
        CutAutomation automation;
        automation.SetDataSet(data.get());
        automation.SetCutCollection(&cuts);
        QCOMPARE(automation.GeneratePeriodicCuts(size), ok);
        QCOMPARE(AutoCutLayout(cuts), layout);
        if (!ok)
            QVERIFY(automation.GetError().contains("at least 1"));
    }

    void batchCutsEqualSingleCuts_data()
    {
        QTest::addColumn<QString>("rows");
        QTest::newRow("inside one segment") << "5,17,40";
        QTest::newRow("on boundaries and outside") << "0,10,20,100,150";
        QTest::newRow("in a labelled segment and around") << "12,15,18,25,55,99";
        QTest::newRow("none") << "";
    }
    void batchCutsEqualSingleCuts()
    {
        QFETCH(QString, rows);
        std::vector<int> at;
        for (const QString& r : rows.split(',', Qt::SkipEmptyParts))
            at.push_back(r.toInt());
        auto build = [](CutCollection& cuts) {
            // The start layout is 0-10, 10-20, 20-50 and 50-100, with 10-20 labelled and a result
            // state set on the way. The rows thus fall into segments of different states, and both
            // ways have to leave the same states behind.
            cuts.InsertCut(0, 100, CutSegment::UNLABELED);
            cuts.InsertCut(10, CutSegment::UNLABELED);
            cuts.InsertCut(20, CutSegment::UNLABELED)->SetState(CutSegment::RESULT);
            cuts.GetSegment(1)->SetState(CutSegment::LABELED);
            cuts.InsertCut(50, CutSegment::UNLABELED);
        };
        CutCollection batch, single;
        build(batch);
        build(single);
        int made = 0;
        // The single way spells out the rule the batch must follow: a row cuts only strictly
        // inside a segment. Rows on a boundary, such as 10, and rows outside, such as 150, are
        // passed over and not counted.
        for (int row : at) {
            CutSegment* containing = single.GetSegmentAt(row, nullptr);
            if (containing && containing->GetStart() != row && containing->GetEnd() != row
                && single.InsertCut(row, CutSegment::UNLABELED))
                ++made;
        }
        QCOMPARE(batch.InsertCutRows(at, CutSegment::UNLABELED), made);
        QCOMPARE(AutoCutLayout(batch), AutoCutLayout(single));
        for (int i = 0; i < single.GetSegmentCount(); ++i)
            QCOMPARE(batch.GetSegment(i)->GetState(), single.GetSegment(i)->GetState());
        // Compared apart from the states themselves, since a rebuild of the list could set every
        // segment right and still leave the counts per state wrong.
        for (auto state : {CutSegment::LABELED, CutSegment::UNLABELED, CutSegment::RESULT})
            QCOMPARE(batch.GetStateCount(state), single.GetStateCount(state));
        // The list's look-ups still work after the one-pass rebuild.
        for (int i = 0; i < batch.GetSegmentCount(); ++i) {
            QCOMPARE(batch.IndexOf(batch.GetSegment(i)), i);
            QCOMPARE(batch.GetSegmentAt(batch.GetSegment(i)->GetStart() + 0, nullptr)->GetEnd()
                         >= batch.GetSegment(i)->GetStart(),
                     true);
        }
        // Row 77 is in none of the tables, so this is a real cut for each of them. The call
        // returns the segment that starts at the new cut.
        CutSegment* more = batch.InsertCut(77, CutSegment::UNLABELED);
        QVERIFY(more);
        QCOMPARE(more->GetStart(), 77);
    }

    void missingInputs()
    {
        CutAutomationDialogs automation;
        QCOMPARE(automation.GetError(), QString("N/A"));
        // The data set is asked for first and the collection second, so each message names the
        // first thing still lacking. Both refusals come without any dialog answer having been
        // queued.
        QVERIFY(!automation.GenerateCuts(2));
        QCOMPARE(automation.GetError(), QString("No data set found"));
        auto data = AutoCutData({1, 2, 3});
        automation.SetDataSet(data.get());
        QVERIFY(!automation.GenerateCuts(2));
        QCOMPARE(automation.GetError(), QString("No cut collection found"));
        CutCollection cuts;
        cuts.InsertCut(0, 3, CutSegment::UNLABELED);
        automation.SetCutCollection(&cuts);
        // Method 0 is a valid choice that makes no cut, while 7 names no method and fails.
        QVERIFY(automation.GenerateCuts(0)); // nothing to do, success
        QVERIFY(!automation.GenerateCuts(7));
        QCOMPARE(CutAutomation::GetMethodName(7), QString("Error"));
        QCOMPARE(CutAutomation::GetMethodName(4), QString("Local Minima and Maxima"));
    }

    void minimaMaximaCuts()
    {
        auto data = AutoCutData({0, 5, 1, 3, 2, 9});
        CutCollection cuts;
        cuts.InsertCut(0, 6, CutSegment::UNLABELED);
        CutAutomation automation;
        automation.SetDataSet(data.get());
        automation.SetCutCollection(&cuts);
        // Pairs of persistence 2 or more: only 2:1:4, so both its rows, 1 and 2, become cuts.
        QVERIFY(automation.GenerateMinimaMaximaCuts(0, 2.0));
        QCOMPARE(AutoCutLayout(cuts), QString("0-1 1-2 2-6"));
        // Threshold 0 adds rows 3 and 4 of the weaker pair. The cuts of the first run stay, as a
        // run adds to the collection and does not start it afresh.
        QVERIFY(automation.GenerateMinimaMaximaCuts(0, 0.0));
        QCOMPARE(AutoCutLayout(cuts), QString("0-1 1-2 2-3 3-4 4-6"));
        QVERIFY(automation.GenerateMinimaMaximaCuts(0, 50.0)); // above every persistence
        QCOMPARE(AutoCutLayout(cuts), QString("0-1 1-2 2-3 3-4 4-6"));
        // The data set has a single column, so column 3 does not exist and the run fails. The case
        // above found no pair and still counts as a success.
        QVERIFY(!automation.GenerateMinimaMaximaCuts(3, 1.0));
    }

    void pipStartingValues()
    {
        // A single peak at row 6: one split there with the dialog's defaults.
        auto data = AutoCutData({0, 0, 0, 0, 0, 0, 50, 0, 0, 0, 0});
        // Zero partitions still make one split, as the rule is asked only after it. Both pieces
        // hold the split row 6, and the last one ends at 10, the last row itself, unlike a cut
        // segment's end.
        PIPExtractor extractor;
        extractor.SetDataSet(data.get());
        extractor.SetDistanceMeasure(0);
        extractor.Extract(0, 0, 0.0, PIPExtractor::NumberPartitions);
        QCOMPARE(extractor.GetSegments().size(), size_t(2));
        QCOMPARE(extractor.GetSegments()[0].GetEnd(), 6);
        QCOMPARE(extractor.GetSegments()[1].GetStart(), 6);
        QCOMPARE(extractor.GetSegments()[1].GetEnd(), 10);

        // Two rows have nothing between them to split at, so one piece remains even under a
        // minimum distance of 0. The extractor is used again with other data, and the earlier
        // pieces must be gone.
        auto two = AutoCutData({1, 2});
        extractor.SetDataSet(two.get());
        extractor.Extract(0, 5, 0.0, PIPExtractor::MinimumDistance);
        QCOMPARE(extractor.GetSegments().size(), size_t(1));
        QCOMPARE(extractor.GetSegments()[0].GetEnd(), 1);
    }

    // A series of straight stretches between known turning points, long
    // against its values as a logger's is: every measure cuts at exactly
    // those rows, in the order of their importance.
    void pipCutsAtTurningPoints_data()
    {
        QTest::addColumn<int>("measure");
        QTest::newRow("euclidean") << 0;
        QTest::newRow("vertical") << 1;
        QTest::newRow("perpendicular") << 2;
    }
    void pipCutsAtTurningPoints()
    {
        QFETCH(int, measure);
        const QVector<QPointF> turns = {{0, 0.1}, {700, 0.6}, {1200, -0.3}, {2000, 0.4}, {2600, -0.1}, {2999, 0.2}};
        std::vector<double> values;
        // Draws a straight line from each turn to the next. A turn's row belongs to the stretch it
        // starts, and only the last stretch includes its end, which gives 3000 rows without
        // repeating one.
        for (int i = 0; i + 1 < turns.size(); ++i) {
            const QPointF a = turns[i];
            const QPointF b = turns[i + 1];
            for (int r = int(a.x()); r < int(b.x()) + (i + 2 == turns.size() ? 1 : 0); ++r)
                values.push_back(a.y() + (b.y() - a.y()) * (r - a.x()) / (b.x() - a.x()));
        }
        QCOMPARE(values.size(), size_t(3000));
        auto data = AutoCutData(values);
        PIPExtractor extractor;
        extractor.SetDataSet(data.get());
        extractor.SetDistanceMeasure(measure);
        // Three partitions make four splits.
        extractor.Extract(0, 3, 0.0, PIPExtractor::NumberPartitions);
        QStringList layout;
        for (const PIPSegment& piece : extractor.GetSegments())
            layout << QString("%1-%2").arg(piece.GetStart()).arg(piece.GetEnd());
        QCOMPARE(layout.join(' '), QString("0-700 700-1200 1200-2000 2000-2600 2600-2999"));
        // The straight stretches left have nothing that stands out.
        for (const PIPSegment& piece : extractor.GetSegments())
            QVERIFY2(piece.GetDistance() < 0.01, qPrintable(QString::number(piece.GetDistance())));

        // Two splits take the two turns that stand out most: 700 and 1200
        // span the widest swing.
        extractor.Extract(0, 1, 0.0, PIPExtractor::NumberPartitions);
        // One partition makes two splits and so three pieces; the middle one runs between the two
        // turns.
        QCOMPARE(extractor.GetSegments().size(), size_t(3));
        QCOMPARE(extractor.GetSegments()[1].GetStart(), 700);
        QCOMPARE(extractor.GetSegments()[1].GetEnd(), 1200);
    }

    void pipDistanceMeasures_data()
    {
        QTest::addColumn<int>("measure");
        QTest::addColumn<int>("row");
        QTest::addColumn<double>("distance");
        // Segment [0, 4] of 0, 5, 0, 1, 4: chord from 0 to 4, row 1 lies 4 above it.
        QTest::newRow("euclidean") << 0 << 1 << (std::sqrt(9.0 + 1.0) + std::sqrt(25.0 + 1.0) - std::sqrt(32.0));
        // |(0 - 5) * 4 + 1 * 4| = 16 over the chord's length, the root of 4² + 4² = 32. The
        // result, 2.83, is the same number as the root of 8 below: the two measures compute one
        // distance in different ways.
        QTest::newRow("vertical") << 1 << 1 << (16.0 / std::sqrt(32.0));
        // The chord rises by 1 per row, so the foot of the perpendicular from (1, 5) is (3, 3),
        // two rows and two units away.
        QTest::newRow("perpendicular") << 2 << 1 << std::sqrt(8.0);
    }
    void pipDistanceMeasures()
    {
        QFETCH(int, measure);
        QFETCH(int, row);
        QFETCH(double, distance);
        auto data = AutoCutData({0, 5, 0, 1, 4});
        std::vector<int> used(5, 0);
        PIPSegment piece(0, 4);
        piece.ComputeDistance(data.get(), used.data(), 0, measure);
        QCOMPARE(piece.GetIndex(), row);
        QVERIFY(std::fabs(piece.GetDistance() - distance) < 1e-12);
        // Once marked, the farthest row must lose its place to another one, however far out it
        // lies.
        used[1] = 1;
        piece.ComputeDistance(data.get(), used.data(), 0, measure);
        QVERIFY(piece.GetIndex() != 1);
    }

    // The farthest point against every candidate divided out, on coarse values
    // where equal distances are common.
    void pipFarthestPointAgainstDirectFormula()
    {
        QRandomGenerator random(5);
        for (int trial = 0; trial < 200; ++trial) {
            const int n = 3 + int(random.bounded(50));
            std::vector<double> values(static_cast<size_t>(n));
            // Steps of 1 or 0.25 from -1 upwards: many rows share a distance, so a wrong tie rule
            // shows.
            for (double& v : values)
                v = double(random.bounded(5)) * (trial % 2 ? 0.25 : 1.0) - 1.0;
            std::vector<int> used(static_cast<size_t>(n), 0);
            for (int k = 0; k < n / 5; ++k)
                used[random.bounded(n)] = 1;
            auto data = AutoCutData(values);
            // Leaves room for a piece of three rows or more: s is at most n - 3 and e runs from s
            // + 2 to n - 1, which also keeps the arguments of bounded() above 0.
            const int s = int(random.bounded(n - 2));
            const int e = s + 2 + int(random.bounded(n - s - 2));
            for (int measure = 0; measure < 3; ++measure) {
                PIPSegment piece(s, e);
                piece.ComputeDistance(data.get(), used.data(), 0, measure);
                double best = PIPSegment::kNoCandidate;
                int bestRow = -1;
                // The two end values enter the formulas without their fraction, cut towards 0,
                // while the row's own value stays whole. An end of -0.75 counts as 0, and
                // ComputeDistance has to do the same to match.
                const double L = e - s, y0 = std::trunc(values[s]), y1 = std::trunc(values[e]);
                // The start row is a candidate if it is not marked; the end row never is.
                for (int r = s; r < e; ++r) {
                    if (used[r])
                        continue;
                    const double v = values[r];
                    double d;
                    if (measure == 0)
                        d = std::sqrt((e - r) * double(e - r) + (y1 - v) * (y1 - v))
                            + std::sqrt((y0 - v) * (y0 - v) + (r - s) * double(r - s));
                    else if (measure == 1)
                        d = std::fabs((y0 - v) * L + (r - s) * (y1 - y0)) / std::sqrt((y1 - y0) * (y1 - y0) + L * L);
                    else {
                        // m is the chord's slope, and (xc, yc) is the point of the chord's line
                        // nearest to the row's point.
                        const double m = (y1 - y0) / L;
                        const double xc = (r + m * v - m * y1 + m * m * e) / (1 + m * m);
                        const double yc = m * xc - m * e + y1;
                        d = std::sqrt((yc - v) * (yc - v) + (xc - r) * (xc - r));
                    }
                    // With >= the last of several equally far rows wins, and the index check below
                    // holds the segment to that.
                    if (d >= best) {
                        best = d;
                        bestRow = r;
                    }
                }
                const double chord = std::sqrt(L * L + (y1 - y0) * (y1 - y0));
                // The sum of the two lines is longest for the same row with or without the chord
                // taken off, so the loop leaves it on and removes it once at the end. Without a
                // candidate there is nothing to take it from.
                if (measure == 0 && bestRow >= 0 && std::isfinite(chord))
                    best -= chord; // the excess over the chord
                QCOMPARE(piece.GetDistance(), best);
                if (bestRow >= 0)
                    QCOMPARE(piece.GetIndex(), bestRow);
            }
        }
    }

    // Every measure over pieces of thousands of rows (several blocks of the
    // two-pass searches), with ties, used rows, and values that are not
    // numbers or infinite, against the formula row by row.
    void pipDistanceOnLongPiecesAgainstDirectFormula()
    {
        QRandomGenerator random(77);
        for (int trial = 0; trial < 60; ++trial) {
            // 3 to 9002 rows, so the lengths run from a single block up to several.
            const int n = 3 + int(random.bounded(9000));
            std::vector<double> values(static_cast<size_t>(n));
            for (double& v : values) {
                // Each kind strains something else: 0 gives ties, 2 squares that overflow to
                // infinity, 3 values so small that precision is lost, and the others ordinary
                // numbers.
                switch (trial % 5) {
                case 0: v = double(random.bounded(4)); break; // many equal distances
                case 1: v = random.generateDouble() * 200.0 - 100.0; break;
                case 2: v = 1e300 * (random.generateDouble() - 0.5); break;
                case 3: v = double(random.bounded(1000)) * 1e-310; break; // quotients below the normal range
                default: v = double(random.bounded(1000)) * 0.125; break;
                }
            }
            // Trials 3, 10, 17 and so on. A NaN distance fails the >= below and is never chosen,
            // while an infinite one beats the finite ones. A NaN or infinity may also land on an
            // end of the piece and spoil the distance of each row.
            if (trial % 7 == 3) {
                for (int k = 0; k < 4; ++k)
                    values[random.bounded(n)] = std::nan("");
                values[random.bounded(n)] = std::numeric_limits<double>::infinity();
            }
            std::vector<int> used(static_cast<size_t>(n), 0);
            for (int k = 0; k < n / 7; ++k)
                used[random.bounded(n)] = 1;
            auto data = AutoCutData(values);
            // Every third trial takes the whole series, the longest piece there is; the others
            // take a random part of three rows or more.
            const int s = trial % 3 == 0 ? 0 : int(random.bounded(n - 2));
            const int e = trial % 3 == 0 ? n - 1 : s + 2 + int(random.bounded(n - s - 2));
            const double L = e - s, y0 = std::trunc(values[s]), y1 = std::trunc(values[e]);
            for (int measure = 0; measure < 3; ++measure) {
                PIPSegment piece(s, e);
                piece.ComputeDistance(data.get(), used.data(), 0, measure);
                double best = PIPSegment::kNoCandidate;
                int bestRow = -1;
                for (int r = s; r < e; ++r) {
                    if (used[r])
                        continue;
                    const double v = values[r];
                    double d;
                    if (measure == 0) {
                        d = std::sqrt((e - r) * double(e - r) + (y1 - v) * (y1 - v))
                            + std::sqrt((y0 - v) * (y0 - v) + (r - s) * double(r - s));
                    } else if (measure == 1) {
                        d = std::fabs((y0 - v) * L + (r - s) * (y1 - y0)) / std::sqrt((y1 - y0) * (y1 - y0) + L * L);
                    } else {
                        const double m = (y1 - y0) / L;
                        const double xc = (r + m * v - m * y1 + m * m * e) / (1 + m * m);
                        const double yc = m * xc - m * e + y1;
                        d = std::sqrt((yc - v) * (yc - v) + (xc - r) * (xc - r));
                    }
                    if (d >= best) {
                        best = d;
                        bestRow = r;
                    }
                }
                const double chord = std::sqrt(L * L + (y1 - y0) * (y1 - y0));
                // For the huge values both the best sum and the chord are infinite, and infinity
                // less infinity is NaN. The sum is then left as it is.
                if (measure == 0 && bestRow >= 0 && std::isfinite(chord))
                    best -= chord; // the excess over the chord
                QCOMPARE(piece.GetDistance(), best);
                if (bestRow >= 0)
                    QCOMPARE(piece.GetIndex(), bestRow);
            }
        }
    }

    void pipConstantSeriesTakesLastCandidate()
    {
        auto data = AutoCutData({2, 2, 2, 2, 2, 2});
        std::vector<int> used(6, 0);
        PIPSegment piece(0, 5);
        // All distances are 0 and tie, so the last candidate wins: row 4, as row 5 is the end of
        // the piece.
        piece.ComputeDistance(data.get(), used.data(), 0, 1);
        QCOMPARE(piece.GetDistance(), 0.0);
        QCOMPARE(piece.GetIndex(), 4);
    }

    void pipMatchesScan_data()
    {
        QTest::addColumn<int>("measure");
        QTest::addColumn<int>("rule");
        QTest::addColumn<int>("partitions");
        QTest::addColumn<double>("minimum");
        // Rule 0 stops by the number of partitions, rule 1 by the minimum distance and rule 2
        // looks at both, each under every measure.
        for (int measure = 0; measure < 3; ++measure) {
            QTest::addRow("m%d partitions", measure) << measure << 0 << 12 << 0.0;
            QTest::addRow("m%d distance", measure) << measure << 1 << 0 << 0.0;
            QTest::addRow("m%d distance 3", measure) << measure << 1 << 0 << 3.0;
            QTest::addRow("m%d both", measure) << measure << 2 << 7 << 1.5;
        }
    }
    void pipMatchesScan()
    {
        QFETCH(int, measure);
        QFETCH(int, rule);
        QFETCH(int, partitions);
        QFETCH(double, minimum);
        // The seed depends on measure and rule, so the settings see different series but each one
        // sees the same again on the next run.
        QRandomGenerator random(1234 + measure * 10 + rule);
        for (int trial = 0; trial < 20; ++trial) {
            const int n = 2 + int(random.bounded(80));
            std::vector<double> values(static_cast<size_t>(n));
            for (double& v : values) // coarse values make ties frequent
                v = double(random.bounded(6)) + (trial % 2 ? 0.5 * random.bounded(3) : 0.0);
            auto data = AutoCutData(values);
            PIPExtractor extractor;
            extractor.SetDataSet(data.get());
            extractor.SetDistanceMeasure(measure);
            extractor.Extract(0, partitions, minimum, PIPExtractor::ParameterOptions(rule));
            QList<QPair<int, int>> got;
            for (const PIPSegment& s : extractor.GetSegments())
                got.append({s.GetStart(), s.GetEnd()});
            // Compares the final pieces and not the order in which they were split, which leaves
            // the extractor free to split in another order.
            QCOMPARE(got, PipByScan(data.get(), measure, rule, partitions, minimum));
        }
    }

    // The extractor's search bounds whole blocks of long pieces by their
    // value ranges and reads only the blocks that may hold the best; under
    // every measure it must choose the row the plain scan chooses, on every
    // kind of series, before and after rows are marked.
    void pipSearchAgreesWithTheScan_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addRow("noisy waves") << 0;
        QTest::addRow("whole numbers, many ties") << 1;
        QTest::addRow("huge values") << 2;
        QTest::addRow("quotients below the normal range") << 3;
        QTest::addRow("not numbers and infinities") << 4;
        QTest::addRow("constant") << 5;
    }
    void pipSearchAgreesWithTheScan()
    {
        QFETCH(int, kind);
        QRandomGenerator random(900 + kind);
        const int n = 40000;
        std::vector<double> values(static_cast<size_t>(n));
        for (int r = 0; r < n; ++r) {
            double v = 0.0;
            switch (kind) {
            case 0: v = ((r / 4000) % 3 == 0 ? std::sin(r * 0.3) * 1.1 : 0.0) + random.generateDouble() * 0.1 - 0.05; break;
            case 1: v = double(random.bounded(4)); break;
            case 2: v = 1e300 * (random.generateDouble() - 0.5); break;
            case 3: v = double(random.bounded(1000)) * 1e-310; break;
            case 4: v = random.generateDouble() * 3.0 - 1.5; break;
            default: v = 2.0; break;
            }
            values[static_cast<size_t>(r)] = v;
        }
        if (kind == 4) {
            for (int k = 0; k < 6; ++k)
                values[random.bounded(n)] = std::nan("");
            values[random.bounded(n)] = std::numeric_limits<double>::infinity();
            values[random.bounded(n)] = -std::numeric_limits<double>::infinity();
        }
        // The three searches keep marks of their own over the same values, so every later marking
        // has to go to each of them and to `used`, or the comparison goes astray.
        PipSearch searches[3] = {{values.data(), n, 0}, {values.data(), n, 1}, {values.data(), n, 2}};
        // A missing sample is never a candidate: the search marks it used.
        std::vector<int> used(static_cast<size_t>(n), 0);
        for (int r = 0; r < n; ++r)
            used[static_cast<size_t>(r)] = std::isfinite(values[static_cast<size_t>(r)]) ? 0 : 1;
        for (int round = 0; round < 40; ++round) {
            for (int trial = 0; trial < 6; ++trial) {
                // Trial 0 takes the whole series. The others are at least 6000 rows long, so they
                // span several blocks and the search has some to skip.
                const int s = trial == 0 ? 0 : int(random.bounded(n / 2));
                const int e = trial == 0 ? n - 1 : s + 6000 + int(random.bounded(n - s - 6000));
                for (int measure = 0; measure < 3; ++measure) {
                    PIPSegment piece(s, e);
                    piece.ComputeDistance(values.data(), used.data(), measure);
                    double distance = 0.0;
                    // A value no row can have. Farthest must leave it alone when the piece has no
                    // candidate, which the last branch below checks.
                    int index = -7;
                    searches[measure].Farthest(s, e, distance, index);
                    QCOMPARE(distance, piece.GetDistance());
                    if (piece.GetDistance() != PIPSegment::kNoCandidate)
                        QCOMPARE(index, piece.GetIndex());
                    else
                        QCOMPARE(index, -7);
                }
            }
            // Mark a few runs of rows, as splits do, some across block edges.
            for (int k = 0; k < 25; ++k) {
                // The first run always covers rows 2045 to 2048, on both sides of the edge at
                // 2048. The others are random, and near row 0 the range handed to MarkUsed begins
                // below 0, while `used` is clipped here.
                const int at = k == 0 ? 2047 : int(random.bounded(n));
                for (PipSearch& search : searches)
                    search.MarkUsed(at - 2, at + 2);
                for (int r = std::max(0, at - 2); r < std::min(n, at + 2); ++r)
                    used[static_cast<size_t>(r)] = 1;
            }
            // Half-way through, the series with many ties loses all but the last three rows of
            // each 2048. Nearly empty blocks must still yield the right row, or none.
            if (kind == 1 && round == 20)
                for (int r = 0; r < n; ++r) { // whole blocks used up
                    if (r % 2048 < 2048 - 3) {
                        used[static_cast<size_t>(r)] = 1;
                        for (PipSearch& search : searches)
                            search.MarkUsed(r, r + 1);
                    }
                }
        }
        // One search stands for the three, as they were given the same marks. Its marks must equal
        // `used`, missing samples included, which it had to mark by itself.
        const PipSearch& search = searches[1];
        for (int r = 0; r < n; ++r)
            QCOMPARE(int(search.Marks()[r] != 0), used[static_cast<size_t>(r)]);
    }

    // Long series split to small pieces: the extractor (search, depth-first
    // splitting under the minimum distance rule, queue under the others)
    // against the plain list scan.
    void pipMatchesScanOnLongSeries_data()
    {
        QTest::addColumn<int>("measure");
        QTest::addColumn<int>("rule");
        QTest::addColumn<int>("partitions");
        QTest::addColumn<double>("minimum");
        // Small limits over thousands of rows give long chains of splits. The table covers the
        // three rules and the three measures, but not each pair of them.
        QTest::addRow("vertical, distance 0.3") << 1 << 1 << 0 << 0.3;
        QTest::addRow("vertical, distance 0") << 1 << 1 << 0 << 0.0;
        QTest::addRow("vertical, 400 partitions") << 1 << 0 << 400 << 0.0;
        QTest::addRow("vertical, both") << 1 << 2 << 300 << 0.5;
        QTest::addRow("perpendicular, distance 0.3") << 2 << 1 << 0 << 0.3;
        QTest::addRow("euclidean, 60 partitions") << 0 << 0 << 60 << 0.0;
    }
    void pipMatchesScanOnLongSeries()
    {
        QFETCH(int, measure);
        QFETCH(int, rule);
        QFETCH(int, partitions);
        QFETCH(double, minimum);
        QRandomGenerator random(31);
        // A minimum of 0 splits until hardly a candidate is left, and the scan walks its entire
        // list for every split, so that case gets 2500 rows and the others 14000.
        const int n = minimum == 0.0 && rule == 1 ? 2500 : 14000;
        std::vector<double> values(static_cast<size_t>(n));
        for (int r = 0; r < n; ++r)
            values[static_cast<size_t>(r)] = ((r / 3000) % 2 == 0 ? std::sin(r * 0.3) * 1.2 : 0.0)
                                             + (random.generateDouble() - 0.5) * 0.3;
        auto data = AutoCutData(values);
        PIPExtractor extractor;
        extractor.SetDataSet(data.get());
        extractor.SetDistanceMeasure(measure);
        extractor.Extract(0, partitions, minimum, PIPExtractor::ParameterOptions(rule));
        QList<QPair<int, int>> got;
        for (const PIPSegment& s : extractor.GetSegments())
            got.append({s.GetStart(), s.GetEnd()});
        const QList<QPair<int, int>> expected = PipByScan(data.get(), measure, rule, partitions, minimum);
        // Makes sure the expected result is a real splitting: two nearly uncut series would agree
        // without showing anything.
        QVERIFY(expected.size() > 50);
        QCOMPARE(got, expected);
    }

    void pipCutsTileTheRows()
    {
        auto data = AutoCutData({0, 0, 0, 0, 0, 0, 50, 0, 0, 0, 0});
        CutCollection cuts;
        cuts.InsertCut(0, 11, CutSegment::UNLABELED);
        CutAutomation automation;
        automation.SetDataSet(data.get());
        automation.SetCutCollection(&cuts);
        // The arguments are column, measure, rule, minimum and partitions, while Extract takes
        // partitions, minimum and rule. The last segment ends at 11, the row count, though the
        // extractor's last piece ends at row 10.
        QVERIFY(automation.GeneratePIPCuts(0, 0, 0, 0.0, 0));
        QCOMPARE(AutoCutLayout(cuts), QString("0-6 6-11"));
    }

    void varianceOfWindow()
    {
        const double values[] = {9, 1, 2, 3, 4};
        // Starts at index 1, so the 9 stays out: the mean of 1, 2, 3, 4 is 2.5, the mean of their
        // squares 7.5, and 7.5 - 6.25 = 1.25. The sum is divided by 4, not by 3.
        QCOMPARE(LocalVarianceSegmenter::Variance(1, values, 4), 1.25f);
        auto data = AutoCutData({1, 2, 3, 4});
        LocalVarianceSegmenter segmenter;
        segmenter.SetDataSet(data.get());
        // The arguments are start row, column and width: rows 1 and 2 hold 2 + 3. A window from
        // row 3 would need a row 4, and it gives 0 rather than a partial sum.
        QCOMPARE(segmenter.WindowSum(1, 0, 2), 5.0f);
        QCOMPARE(segmenter.WindowSum(3, 0, 2), 0.0f); // past the data
        QCOMPARE(segmenter.WindowSum(0, 0, 0), 0.0f);
    }

    void sharpTransitions_data()
    {
        QTest::addColumn<QString>("signal");
        QTest::addColumn<int>("window");
        QTest::addColumn<int>("step");
        QTest::addColumn<int>("variance");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<int>("cuts"); // -1: any number above 0
        QTest::newRow("constant") << "constant" << 10 << 5 << 99 << true << 0;
        QTest::newRow("one jump") << "jump" << 10 << 5 << 99 << true << -1;
        QTest::newRow("a jump in the third column only") << "z jump" << 10 << 5 << 99 << true << -1;
        // A step or window of 0 would leave nothing to move on by or to divide by, and a variance
        // window as long as the data has no row to start in. These are refused, and the segment
        // stays uncut.
        QTest::newRow("step 0") << "jump" << 10 << 0 << 99 << false << 0;
        QTest::newRow("window 0") << "jump" << 0 << 5 << 99 << false << 0;
        QTest::newRow("window as long as the data") << "jump" << 10 << 5 << 1000 << false << 0;
    }
    void sharpTransitions()
    {
        QFETCH(QString, signal);
        QFETCH(int, window);
        QFETCH(int, step);
        QFETCH(int, variance);
        QFETCH(bool, ok);
        QFETCH(int, cuts);
        std::vector<double> values(1000, 0.3);
        std::vector<double> jumping = values;
        for (size_t i = 500; i < jumping.size(); ++i)
            jumping[i] = 4.0;
        if (signal == "jump")
            values = jumping;
        // For "z jump" the first two columns are flat, so a cut can only come from the third and
        // shows that every column counts.
        auto data = TestSupport::MakeColumnDataSet({"X", "Y", "Z"},
                                                   {values, values, signal == "z jump" ? jumping : values});
        CutCollection collection;
        collection.InsertCut(0, 1000, CutSegment::UNLABELED);
        CutAutomation automation;
        automation.SetDataSet(data.get());
        automation.SetCutCollection(&collection);
        const int attributes[3] = {0, 1, 2};
        QCOMPARE(automation.GenerateSharpTransitionCuts(attributes, window, step, variance, 0.1), ok);
        // A known number of cuts leaves one segment more than that. The refused runs land here
        // too, with 0 cuts and the single segment they began with.
        if (cuts >= 0) {
            QCOMPARE(collection.GetSegmentCount(), cuts + 1);
        } else {
            QVERIFY(collection.GetSegmentCount() > 1);
            // The transition's variance peak lies within a window of the jump.
            for (int i = 1; i < collection.GetSegmentCount(); ++i)
                QVERIFY(std::abs(collection.GetSegment(i)->GetStart() - 500) < 120);
        }
    }

    // The segmenter works chunk by chunk; the whole-series passes below are
    // the definition it must reproduce exactly, across chunk edges, in the
    // tail no window starts in, and through runs of equal values.
    void sharpTransitionsAcrossChunks_data()
    {
        QTest::addColumn<int>("window");
        QTest::addColumn<int>("step");
        QTest::addColumn<int>("variance");
        QTest::addColumn<double>("threshold");
        QTest::newRow("dialog values") << 10 << 5 << 99 << 0.1;
        // With a step of 13 and a window of 7, six rows of every 13 enter no mean at all.
        QTest::newRow("step longer than the window") << 7 << 13 << 40 << 0.05;
        // A window and step of 1 leave the values as they are, apart from rounding to float, and
        // the shortest variance window compares neighbours.
        QTest::newRow("no smoothing") << 1 << 1 << 2 << 0.0;
        QTest::newRow("long windows") << 300 << 1 << 5000 << 0.01;
        QTest::newRow("no threshold: only equal values give 0") << 10 << 5 << 99 << 0.0;
        // Windows that hold a missing sample have no value, over chunk edges
        // too; the persistence pairs are those of the magnitudes present.
        QTest::newRow("missing samples, dialog values") << 10 << 5 << 99 << 0.1;
    }
    void sharpTransitionsAcrossChunks()
    {
        QFETCH(int, window);
        QFETCH(int, step);
        QFETCH(int, variance);
        QFETCH(double, threshold);
        // A little over two chunks of 65536 rows, so the last chunk is a short one and holds the
        // tail.
        const int n = 150001;
        QRandomGenerator random(17);
        std::vector<std::vector<double>> columns(3, std::vector<double>(static_cast<size_t>(n)));
        for (int r = 0; r < n; ++r) {
            // The long still stretch from 60000 to 140000 lies across the edges at 65536 and
            // 131072, where a run of equal values has to be counted on from one chunk into the
            // next.
            const bool still = (r >= 60000 && r < 140000) || r % 9000 < 700; // equal values over chunk edges
            for (int c = 0; c < 3; ++c)
                columns[size_t(c)][size_t(r)] =
                    still ? 0.1 + 0.3 * c : std::sin(r * 0.01 * (c + 1)) + random.generateDouble() * (r % 20000 < 5000 ? 2.0 : 0.1);
        }
        // The row's name decides whether gaps are put in, so renaming it would quietly turn the
        // case into a copy of the first.
        if (QByteArray(QTest::currentDataTag()).startsWith("missing")) {
            const double gap = std::numeric_limits<double>::quiet_NaN();
            columns[0][0] = gap;                // the first row
            for (int r = 65530; r < 65545; ++r) // a run over a chunk edge
                columns[1][size_t(r)] = gap;
            for (int r = 1000; r < n; r += 9973) // scattered
                columns[size_t(r % 3)][size_t(r)] = gap;
            columns[2][size_t(n - 1)] = gap; // the last row
        }
        auto data = TestSupport::MakeColumnDataSet({"X", "Y", "Z"}, columns);
        const QList<int> expected = SharpTransitionsByPasses(columns, window, step, variance, threshold);
        // Guards against a series that yields next to no cuts, where equal lists would prove
        // little.
        QVERIFY(expected.size() > 10);

        LocalVarianceSegmenter segmenter;
        segmenter.SetDataSet(data.get());
        const int attributes[3] = {0, 1, 2};
        QVERIFY(segmenter.Compute(attributes, window, step, variance, threshold));
        // The order is compared too: maxima by rising persistence, as the passes list them.
        QCOMPARE(*segmenter.GetCuts(), expected);
    }

    // Every method over a collection holding a labelled segment and a
    // search result: those keep their rows, and the unlabelled stretches get
    // exactly the cuts the method makes on a collection without labelled work.
    void automaticCutsKeepLabelledWork_data()
    {
        QTest::addColumn<int>("method");
        QTest::newRow("periodic") << int(CutAutomation::Periodic);
        QTest::newRow("local minima and maxima") << int(CutAutomation::MinimaMaxima);
        QTest::newRow("perceptually important points") << int(CutAutomation::PerceptuallyImportantPoints);
        QTest::newRow("sharp transitions") << int(CutAutomation::SharpTransitions);
    }
    void automaticCutsKeepLabelledWork()
    {
        QFETCH(int, method);
        const int rows = 1000;
        std::vector<double> values(static_cast<size_t>(rows));
        // A square wave of height 4 that switches every 50 rows, with a ripple on top, gives each
        // of the four methods something to cut, in the labelled spans and outside them.
        for (int r = 0; r < rows; ++r)
            values[static_cast<size_t>(r)] = ((r / 50) % 2) * 4.0 + 0.3 * std::sin(r * 0.7);
        auto data = TestSupport::MakeColumnDataSet({"X", "Y", "Z"}, {values, values, values});
        // A QVERIFY that fails in here leaves only the lambda. The failure is recorded, but the
        // test goes on to the comparisons after the call.
        auto run = [&](CutCollection& cuts) {
            CutAutomation automation;
            automation.SetDataSet(data.get());
            automation.SetCutCollection(&cuts);
            const int attributes[3] = {0, 1, 2};
            switch (method) {
            case CutAutomation::Periodic: QVERIFY(automation.GeneratePeriodicCuts(40)); break;
            case CutAutomation::MinimaMaxima: QVERIFY(automation.GenerateMinimaMaximaCuts(0, 0.0)); break;
            case CutAutomation::PerceptuallyImportantPoints:
                QVERIFY(automation.GeneratePIPCuts(0, 0, 1, 0.0, 60));
                break;
            default: QVERIFY(automation.GenerateSharpTransitionCuts(attributes, 10, 5, 20, 0.1)); break;
            }
        };
        // The starts from the second segment on; the first segment starts at row 0, which is no
        // cut.
        auto boundaries = [](const CutCollection& cuts) {
            QList<int> at;
            for (int i = 1; i < cuts.GetSegmentCount(); ++i)
                at << cuts.GetSegment(i)->GetStart();
            return at;
        };
        // Both collections begin as 0-150, 150-420, 420-600, 600-700 and 700-1000, so the labels
        // are the only thing that differs between the two runs.
        auto build = [rows](CutCollection& cuts) {
            cuts.InsertCut(0, rows, CutSegment::UNLABELED);
            cuts.InsertCutRows({150, 420, 600, 700}, CutSegment::UNLABELED);
        };
        CutCollection plain;
        build(plain);
        run(plain);

        CutCollection cuts;
        build(cuts);
        BehaviorLabel label;
        // Row 151 and not 150: a boundary row touches two segments, while 151 lies inside 150-420
        // alone.
        CutSegment* labelled = cuts.GetSegmentAt(151, nullptr);
        label.LabelSegment(labelled);
        CutSegment* result = cuts.GetSegmentAt(601, nullptr);
        result->SetState(CutSegment::RESULT);
        run(cuts);

        // Reads through the pointer taken before the run. The label refers to that very object, so
        // the run must keep it in the collection and not put an equal one in its place.
        QCOMPARE(labelled->GetStart(), 150);
        QCOMPARE(labelled->GetEnd(), 420);
        QCOMPARE(labelled->GetState(), CutSegment::LABELED);
        QVERIFY(cuts.IndexOf(labelled) >= 0);
        QCOMPARE(label.GetLabelCount(), 1);
        QCOMPARE(result->GetStart(), 600);
        QCOMPARE(result->GetEnd(), 700);
        QCOMPARE(result->GetState(), CutSegment::RESULT);
        QVERIFY(cuts.IndexOf(result) >= 0);

        QList<int> expected;
        int inside = 0;
        // Only rows strictly inside a kept span drop out. Its edges, such as 150 and 420, were
        // boundaries before the run and stay.
        for (int row : boundaries(plain)) {
            if ((row > 150 && row < 420) || (row > 600 && row < 700))
                ++inside;
            else
                expected << row;
        }
        QVERIFY2(inside > 0, "the method must reach into the labelled spans for the test to show anything");
        QVERIFY(expected.size() > 4); // cuts besides the four given ones
        QCOMPARE(boundaries(cuts), expected);
        QVERIFY(cuts.IsTiled());
    }

    void keptRowsAcrossOverlappingLabels()
    {
        // Merged labels overlap the unlabelled segment between them; a row
        // inside either label stays uncut even where the unlabelled one
        // holds it too.
        CutCollection cuts;
        cuts.InsertCut(0, 100, CutSegment::UNLABELED);
        cuts.InsertCutRows({10, 20, 30, 60}, CutSegment::UNLABELED);
        cuts.GetSegment(1)->SetState(CutSegment::LABELED); // 10-20
        cuts.GetSegment(3)->SetState(CutSegment::LABELED); // 30-60
        // The labels 10-20 and 30-60 lie 10 apart, within the 20 given, and each grows to the
        // middle, row 25. The unlabelled 20-30 stays as it is, so the segments now overlap.
        cuts.MergeLabels(20);                              // 10-25, 20-30, 25-60
        QVERIFY(!cuts.IsTiled());
        std::vector<int> rows = {5, 15, 22, 25, 28, 45, 60, 80};
        // Rows 15 and 22 lie inside 10-25, and 28 and 45 inside 25-60. Row 25 is an edge of both
        // labels and inside neither, so it remains, like the edge 60.
        CutAutomation::KeepLabelledWork(cuts, rows);
        QCOMPARE(rows, (std::vector<int>{5, 25, 60, 80}));
        int kept = -1;
        // Returns the number of cuts made, here the one at 80, and reports through the last
        // argument the rows held back for labelled work, 15 and 45.
        QCOMPARE(CutAutomation::InsertCutRows(&cuts, 100, {15, 45, 80}, &kept), 1);
        QCOMPARE(kept, 2);
    }

    // Every method over one column (three for sharp transitions) with missing
    // samples scattered, in a run, first, last and a whole column, against
    // the result computed on the values present: persistence pairs of the
    // values present, the plain list scan with missing rows no candidates,
    // the whole-series passes with windows that hold a missing sample
    // marked. No cut lands on a missing row.
    void cutsStandOnTheValuesPresent_data()
    {
        QTest::addColumn<int>("method");
        QTest::addColumn<int>("rule"); // PIP's stopping rule
        QTest::addColumn<QString>("layout");
        // PIP stands here twice. The minus sign marks the second entry, which runs with stopping
        // rule 1; abs() below gives the method back.
        const std::pair<int, const char*> methods[] = {
            {CutAutomation::MinimaMaxima, "local minima and maxima"},
            {CutAutomation::PerceptuallyImportantPoints, "PIP, number of partitions"},
            {-CutAutomation::PerceptuallyImportantPoints, "PIP, minimum distance"},
            {CutAutomation::SharpTransitions, "sharp transitions"},
        };
        for (const auto& method : methods)
            for (const char* layout : {"none", "scattered", "in a run", "first row", "last row", "whole column"})
                QTest::addRow("%s, %s", method.second, layout)
                    << std::abs(method.first) << (method.first < 0 ? 1 : 0) << QString(layout);
    }
    void cutsStandOnTheValuesPresent()
    {
        QFETCH(int, method);
        QFETCH(int, rule);
        QFETCH(QString, layout);
        const int n = 3000;
        std::vector<std::vector<double>> columns(3, std::vector<double>(static_cast<size_t>(n)));
        for (int r = 0; r < n; ++r) {
            const double jump = (r / 400) % 2 ? 2.5 : 0.0;
            for (int c = 0; c < 3; ++c)
                columns[size_t(c)][size_t(r)] =
                    10.0 * std::sin(r * 0.013 + c) + 3.0 * std::sin(r * 0.071) + jump + 0.2 * ((r * 7 + c) % 5);
        }
        // Whether a row is missing in the layout of this table row. "none" falls through to the
        // last comparison, which is false for it.
        auto missingAt = [&](int r) {
            if (layout == "scattered")
                return r % 499 == 13 || r == 1500 || r == 1501;
            if (layout == "in a run")
                return r >= 1200 && r < 1240;
            if (layout == "first row")
                return r == 0;
            if (layout == "last row")
                return r == n - 1;
            return layout == "whole column";
        };
        const double gap = std::numeric_limits<double>::quiet_NaN();
        for (int r = 0; r < n; ++r) {
            // Column X gets the gaps as laid out and column Z their mirror image: "first row" is
            // row 0 in X and row 2999 in Z. Column Y stays complete, so sharp transitions meet
            // gaps at different rows in different columns.
            if (missingAt(r))
                columns[0][size_t(r)] = gap;
            if (missingAt(n - 1 - r))
                columns[2][size_t(r)] = gap;
        }
        // The expected cut rows.
        std::vector<int> expected;
        // Minima and maxima look at column X only. The sweep sees just the values present, and
        // `rows` turns its positions back into rows.
        if (method == CutAutomation::MinimaMaxima) {
            std::vector<int> rows;
            std::vector<float> present;
            for (int r = 0; r < n; ++r) {
                if (!missingAt(r)) {
                    rows.push_back(r);
                    present.push_back(float(columns[0][size_t(r)]));
                }
            }
            for (const auto& pair : PersistenceBySweep(present)) {
                if (pair.persistence >= 2.0f) {
                    expected.push_back(rows[size_t(pair.maxIndex)]);
                    expected.push_back(rows[size_t(pair.minIndex)]);
                }
            }
            // The first value present is the series' start: never cut.
            expected.erase(std::remove_if(expected.begin(), expected.end(),
                                          [&](int row) { return rows.empty() || row <= rows.front(); }),
                           expected.end());
        } else if (method == CutAutomation::PerceptuallyImportantPoints) {
            // The same settings as in the run below: vertical measure, 20 partitions and a minimum
            // of 0.8. The starts of the pieces are the cuts.
            auto single = AutoCutData(columns[0]);
            for (const auto& piece : PipByScan(single.get(), 1, rule, 20, 0.8))
                expected.push_back(piece.first);
        } else {
            for (int row : SharpTransitionsByPasses(columns, 10, 5, 99, 0.1))
                expected.push_back(row);
        }
        // The rows come by persistence or by piece and may repeat, while the segments below give
        // rising, distinct starts. Row 0 goes because the first segment's start is no cut.
        std::sort(expected.begin(), expected.end());
        expected.erase(std::unique(expected.begin(), expected.end()), expected.end());
        expected.erase(std::remove(expected.begin(), expected.end(), 0), expected.end());

        auto data = TestSupport::MakeColumnDataSet({"X", "Y", "Z"}, columns);
        CutCollection cuts;
        cuts.InsertCut(0, n, CutSegment::UNLABELED);
        CutAutomation automation;
        automation.SetDataSet(data.get());
        automation.SetCutCollection(&cuts);
        const int attributes[3] = {0, 1, 2};
        switch (method) {
        case CutAutomation::MinimaMaxima: QVERIFY(automation.GenerateMinimaMaximaCuts(0, 2.0)); break;
        case CutAutomation::PerceptuallyImportantPoints:
            QVERIFY(automation.GeneratePIPCuts(0, 1, rule, 0.8, 20));
            break;
        default: QVERIFY(automation.GenerateSharpTransitionCuts(attributes, 10, 5, 99, 0.1)); break;
        }
        std::vector<int> got;
        for (int i = 1; i < cuts.GetSegmentCount(); ++i)
            got.push_back(cuts.GetSegment(i)->GetStart());
        QCOMPARE(got, expected);
        // Sharp transitions use all three columns, so a cut must also avoid the mirrored gaps in
        // Z. The other methods never read Z and may cut there.
        for (int row : got)
            QVERIFY2(!missingAt(row) && (method != CutAutomation::SharpTransitions || !missingAt(n - 1 - row)),
                     qPrintable(QString("a cut on missing row %1").arg(row)));
        // With X empty nothing can be measured: the run succeeds without a cut, and GetNoCutReason
        // tells the user why.
        if (layout == "whole column") {
            QVERIFY(got.empty());
            QVERIFY2(automation.GetNoCutReason().contains("holds no value"), qPrintable(automation.GetNoCutReason()));
        } else {
            QVERIFY(got.size() > 5);
        }
    }

    // Missing samples away from the turns, and at the first and last row,
    // change no cut: each method cuts exactly where it cuts the series
    // without them.
    void cutsBesideGapsAreTheCleanOnes_data()
    {
        QTest::addColumn<int>("method");
        QTest::newRow("local minima and maxima") << int(CutAutomation::MinimaMaxima);
        QTest::newRow("perceptually important points") << int(CutAutomation::PerceptuallyImportantPoints);
        QTest::newRow("sharp transitions") << int(CutAutomation::SharpTransitions);
    }
    void cutsBesideGapsAreTheCleanOnes()
    {
        QFETCH(int, method);
        const QVector<QPointF> turns = {{0, 0.1}, {700, 0.6}, {1200, -0.3}, {2000, 0.4}, {2600, -0.1}, {2999, 0.2}};
        // The same straight stretches as in pipCutsAtTurningPoints, so the right cuts are known.
        std::vector<double> clean;
        for (int i = 0; i + 1 < turns.size(); ++i) {
            const QPointF a = turns[i];
            const QPointF b = turns[i + 1];
            for (int r = int(a.x()); r < int(b.x()) + (i + 2 == turns.size() ? 1 : 0); ++r)
                clean.push_back(a.y() + (b.y() - a.y()) * (r - a.x()) / (b.x() - a.x()));
        }
        // Sharp transitions: one jump at row 1500 and quiet elsewhere.
        if (method == CutAutomation::SharpTransitions)
            for (size_t r = 0; r < clean.size(); ++r)
                clean[r] = r < 1500 ? 0.3 : 4.0;
        std::vector<double> gapped = clean;
        const double gap = std::numeric_limits<double>::quiet_NaN();
        // None of these rows is a turn. The nearest to the jump at 1500 is 1700, 200 rows away and
        // so more than a variance window of 99, which keeps the windows around the jump complete.
        for (int r : {0, 150, 151, 400, 950, 1700, 1800, 2300, 2999})
            gapped[size_t(r)] = gap;
        // Runs the method on a new collection and returns its layout. The Generate calls' own
        // results are not looked at; a run that made nothing shows as a layout without a blank,
        // which the check after it refuses.
        auto cutsOf = [&](const std::vector<double>& values) {
            auto data = TestSupport::MakeColumnDataSet({"X", "Y", "Z"}, {values, values, values});
            CutCollection cuts;
            cuts.InsertCut(0, int(values.size()), CutSegment::UNLABELED);
            CutAutomation automation;
            automation.SetDataSet(data.get());
            automation.SetCutCollection(&cuts);
            const int attributes[3] = {0, 1, 2};
            if (method == CutAutomation::MinimaMaxima)
                automation.GenerateMinimaMaximaCuts(0, 0.1);
            else if (method == CutAutomation::PerceptuallyImportantPoints)
                automation.GeneratePIPCuts(0, 1, 0, 0.0, 3);
            else
                automation.GenerateSharpTransitionCuts(attributes, 10, 5, 99, 0.1);
            return AutoCutLayout(cuts);
        };
        const QString expected = cutsOf(clean);
        QVERIFY2(expected.count(' ') >= 1, qPrintable(expected));
        // The turns; the global minimum (1200) pairs with no maximum.
        if (method == CutAutomation::PerceptuallyImportantPoints)
            QCOMPARE(expected, QString("0-700 700-1200 1200-2000 2000-2600 2600-3000"));
        // Row 2000 pairs with 2600 and row 700 with row 0, each with a persistence of 0.5. Row 0
        // is the start of the series and no cut, which leaves 700, 2000 and 2600.
        if (method == CutAutomation::MinimaMaxima)
            QCOMPARE(expected, QString("0-700 700-2000 2000-2600 2600-3000"));
        QCOMPARE(cutsOf(gapped), expected);
    }

    void dialogsNeverOfferZero()
    {
        PeriodicCutDialog periodic;
        // GeneratePeriodicCuts refuses sizes below 1, so the box must not let the user pick one.
        QCOMPARE(periodic.GetSizeBox()->minimum(), 1);
        QCOMPARE(periodic.GetCutSize(), PeriodicCutDialog::kDefaultCutSize);
        // Moving the slider has to reach the size the dialog returns, as box and slider show one
        // value.
        periodic.GetSlider()->setValue(250);
        QCOMPARE(periodic.GetCutSize(), 250);
        auto data = AutoCutData({1, 2, 3});
        LocalVarianceDialog variance(data.get());
        // These starting values, 10, 5, 99 and 0.1, are the ones the sharp transition tests run
        // under the name "dialog values"; a change here calls for one there.
        QCOMPARE(variance.GetSmoothingWindow(), 10);
        QCOMPARE(variance.GetSmoothingStep(), 5);
        QCOMPARE(variance.GetVarianceWindow(), 99);
        QCOMPARE(variance.GetStepBox()->minimum(), 1);
        QCOMPARE(variance.GetThreshold(), 0.1);
        PipCutDialog pip(data.get());
        QCOMPARE(pip.GetMeasureBox()->currentText(), QString("Perpendicular Distance"));
        QCOMPARE(pip.GetStopBox()->count(), 3);
    }

    // A run the user cancels makes no cut: the segments, their states and
    // labels and the data stay as they were, whichever method ran, whether
    // Cancel was pressed before the run or while a long one was measuring
    // (at the caller's third look, some 40 ms in).
    void cancelledRunChangesNothing_data()
    {
        QTest::addColumn<int>("method");
        QTest::addColumn<int>("rows");
        // The look at which the reporter starts to say Cancel. 1 cancels at the first question,
        // and 3 lets a long run begin to measure.
        QTest::addColumn<int>("look");
        QTest::newRow("periodic") << int(CutAutomation::Periodic) << 1000 << 1;
        QTest::newRow("local minima and maxima") << int(CutAutomation::MinimaMaxima) << 1000 << 1;
        QTest::newRow("perceptually important points") << int(CutAutomation::PerceptuallyImportantPoints) << 1000 << 1;
        QTest::newRow("sharp transitions") << int(CutAutomation::SharpTransitions) << 1000 << 1;
        QTest::newRow("perceptually important points, while measuring")
            << int(CutAutomation::PerceptuallyImportantPoints) << kLongRows << 3;
        QTest::newRow("sharp transitions, while measuring") << int(CutAutomation::SharpTransitions) << kLongRows << 3;
    }
    void cancelledRunChangesNothing()
    {
        QFETCH(int, method);
        QFETCH(int, rows);
        QFETCH(int, look);
        std::vector<double> values(static_cast<size_t>(rows));
        for (int r = 0; r < rows; ++r)
            values[static_cast<size_t>(r)] = ((r / 50) % 2) * 4.0 + 0.3 * std::sin(r * 0.7);
        auto data = TestSupport::MakeColumnDataSet({"X", "Y", "Z"}, {values, values, values});
        CutCollection cuts;
        cuts.InsertCut(0, rows, CutSegment::UNLABELED);
        cuts.InsertCutRows({150, 420, 600, 700}, CutSegment::UNLABELED);
        BehaviorLabel label;
        CutSegment* labelled = cuts.GetSegmentAt(151, nullptr);
        label.LabelSegment(labelled);
        cuts.GetSegmentAt(601, nullptr)->SetState(CutSegment::RESULT);
        // Layout and states are noted before the run, to compare with afterwards: the same layout
        // alone could hide a changed state.
        const QString layout = AutoCutLayout(cuts);
        QList<int> states;
        for (int i = 0; i < cuts.GetSegmentCount(); ++i)
            states << int(cuts.GetSegment(i)->GetState());

        CutAutomation automation;
        automation.SetDataSet(data.get());
        automation.SetCutCollection(&cuts);
        CancelledProgress progress(look);
        automation.SetProgress(&progress);
        const int attributes[3] = {0, 1, 2};
        switch (method) {
        // A cancelled run still returns true, as for a method that had nothing to do.
        // WasCancelled() is what tells the caller the difference.
        case CutAutomation::Periodic: QVERIFY(automation.GeneratePeriodicCuts(40)); break;
        case CutAutomation::MinimaMaxima: QVERIFY(automation.GenerateMinimaMaximaCuts(0, 0.0)); break;
        case CutAutomation::PerceptuallyImportantPoints:
            QVERIFY(automation.GeneratePIPCuts(0, 0, 1, 0.0, 60));
            break;
        default: QVERIFY(automation.GenerateSharpTransitionCuts(attributes, 10, 5, 20, 0.1)); break;
        }
        QVERIFY(automation.WasCancelled());
        QCOMPARE(automation.GetInsertedCount(), 0);
        // The reason is for runs that looked and found nothing. After a cancel it stays empty, so
        // the user is not told something that was never measured.
        QVERIFY(automation.GetNoCutReason().isEmpty());
        QCOMPARE(progress.finishes, 1);
        QCOMPARE(AutoCutLayout(cuts), layout);
        for (int i = 0; i < cuts.GetSegmentCount(); ++i)
            QCOMPARE(int(cuts.GetSegment(i)->GetState()), states.at(i));
        QCOMPARE(label.GetLabelCount(), 1);
        // The same segment object, not merely one with the same rows: the label keeps a pointer to
        // it.
        QCOMPARE(label.GetLabel(0)->GetCutSegment(), labelled);
        for (int c = 0; c < 3; ++c)
            QVERIFY(std::equal(values.begin(), values.end(), data->GetColumnData(c)));

        // The next run, not cancelled, cuts as ever.
        automation.SetProgress(nullptr);
        // On the same CutAutomation, so the cancelled state of the last run must not carry over
        // into this one.
        QVERIFY(automation.GeneratePeriodicCuts(40));
        QVERIFY(!automation.WasCancelled());
        QVERIFY(automation.GetInsertedCount() > 0);
    }

    // The measures stop at a cancel and hand over nothing; uncancelled, the
    // persistence pairs of a long series (sorted slice by slice, then
    // merged) come in the order of one sort.
    void measuresStopOnCancel()
    {
        const int rows = 4000000;
        std::vector<float> values(static_cast<size_t>(rows));
        QRandomGenerator random(11);
        // Whole numbers below 1000 are exact in float and repeat often, so many pairs tie on
        // persistence and the row of the minimum has to decide.
        for (float& v : values)
            v = float(random.bounded(1000));
        // Serves the three measures below one after the other. Its count runs on, and from the
        // first look it has always said yes.
        CancelledProgress cancel;
        ExtremaPersistence persistence;
        QVERIFY(!persistence.RunPersistence(values, &cancel));
        QVERIFY(persistence.GetPairs().empty());

        QVERIFY(persistence.RunPersistence(values));
        std::vector<ExtremaPersistence::Pair> pairs = persistence.GetPairs();
        // About a third of the rows in a random series are local maxima, so 4,000,000 rows give
        // some 1.3 million pairs, more than the 1,048,576 asked for here, and the merging of
        // slices is really used.
        QVERIFY(pairs.size() > size_t(1) << 20);
        std::vector<ExtremaPersistence::Pair> sorted = pairs;
        // Each minimum occurs in one pair only, so persistence and minimum row leave no ties and a
        // single order is right.
        std::sort(sorted.begin(), sorted.end(), [](const auto& a, const auto& b) {
            return a.persistence < b.persistence || (a.persistence == b.persistence && a.minIndex < b.minIndex);
        });
        for (size_t k = 0; k < pairs.size(); ++k) {
            QCOMPARE(pairs[k].minIndex, sorted[k].minIndex);
            QCOMPARE(pairs[k].maxIndex, sorted[k].maxIndex);
        }

        std::vector<double> column(values.begin(), values.begin() + 400000);
        auto data = TestSupport::MakeColumnDataSet({"X", "Y", "Z"}, {column, column, column});
        LocalVarianceSegmenter segmenter;
        segmenter.SetDataSet(data.get());
        const int attributes[3] = {0, 1, 2};
        QVERIFY(!segmenter.Compute(attributes, 10, 5, 20, 0.1, &cancel));
        QVERIFY(segmenter.GetCuts()->isEmpty());
        // The same segmenter again, now without a reporter: a cancelled run must not leave
        // anything behind that stops or spoils the next.
        QVERIFY(segmenter.Compute(attributes, 10, 5, 20, 0.1));
        QVERIFY(!segmenter.GetCuts()->isEmpty());

        PIPExtractor extractor;
        extractor.SetDataSet(data.get());
        // The extractor is judged by its pieces: a cancel leaves the list empty, while an
        // uncancelled run holds at least one.
        extractor.Extract(0, 10, 0.0, PIPExtractor::MinimumDistance, &cancel);
        QVERIFY(extractor.GetSegments().empty());
        extractor.Extract(0, 10, 0.0, PIPExtractor::MinimumDistance);
        QVERIFY(extractor.GetSegments().size() > 1);
    }

    // The measures' passes before their loops ask too: over a long series
    // a run asks at least once per stretch of every pass (PIP: the range of
    // the values and the square drawing, 2^20 rows a stretch, before a
    // single split; sharp transitions: the missing samples of each channel
    // and the chunks, 2^16 rows a stretch), and cancelled at its second
    // look, in its first pass, it stops there with nothing.
    void measuresAskAsTheyGo_data()
    {
        QTest::addColumn<int>("method");
        QTest::addColumn<int>("leastLooks");
        QTest::newRow("perceptually important points")
            << int(CutAutomation::PerceptuallyImportantPoints) << 2 * (kLongRows >> 20);
        // 3,146,228 rows hold 48 full stretches of 65536; three channels and the chunks make four
        // passes, so at least 192 looks. For PIP it is two passes of three stretches, at least 6.
        QTest::newRow("sharp transitions") << int(CutAutomation::SharpTransitions) << 4 * (kLongRows >> 16);
    }
    void measuresAskAsTheyGo()
    {
        QFETCH(int, method);
        QFETCH(int, leastLooks);
        std::vector<double> values(static_cast<size_t>(kLongRows));
        for (int r = 0; r < kLongRows; ++r)
            values[static_cast<size_t>(r)] = ((r / 50) % 2) * 4.0 + 0.3 * std::sin(r * 0.7);
        auto data = TestSupport::MakeColumnDataSet({"X", "Y", "Z"}, {values, values, values});
        const int attributes[3] = {0, 1, 2};
        // True when the run found something.
        auto run = [&](ProgressReporter* progress) {
            if (method == CutAutomation::PerceptuallyImportantPoints) {
                PIPExtractor extractor;
                extractor.SetDataSet(data.get());
                // One split, then the rule ends the run.
                extractor.Extract(0, 0, 0.0, PIPExtractor::NumberPartitions, progress);
                return !extractor.GetSegments().empty();
            }
            LocalVarianceSegmenter segmenter;
            segmenter.SetDataSet(data.get());
            const bool done = segmenter.Compute(attributes, 10, 5, 20, 0.1, progress);
            // Success alone is not enough: rows must also have been measured, so a run that
            // stopped early cannot pass for a finished one.
            return done && segmenter.GetMeasuredRows() > 0;
        };
        // Never says Cancel, as no run comes near INT_MAX looks, but it counts how often it was
        // asked.
        CancelledProgress never(std::numeric_limits<int>::max());
        QVERIFY(run(&never));
        QVERIFY2(never.looks >= leastLooks, qPrintable(QString::number(never.looks)));
        CancelledProgress second(2);
        QVERIFY(!run(&second));
        // Allows one more look after the one that said Cancel. More would mean that the measure
        // had gone on into its later stretches.
        QVERIFY2(second.looks <= 3, qPrintable(QString::number(second.looks)));
    }

    void generateThroughDialog()
    {
        auto data = AutoCutData(std::vector<double>(1000, 1.0));
        CutCollection cuts;
        cuts.InsertCut(0, 1000, CutSegment::UNLABELED);
        CutAutomationDialogs automation;
        automation.SetDataSet(data.get());
        automation.SetCutCollection(&cuts);
        // Queued before the call, because GenerateCuts waits for its dialog and the test could not
        // answer it any more.
        ModalSeam::PushCancel();
        QVERIFY(automation.GenerateCuts(CutAutomation::Periodic)); // cancelled: success, no cuts
        QCOMPARE(cuts.GetSegmentCount(), 1);
        // Stands in for the user: sets the size in the open dialog and accepts it. For any other
        // dialog it answers Rejected, so no cuts are made and the layout check below fails.
        ModalSeam::PushDialogHandler([](QDialog* dialog) {
            auto* periodic = qobject_cast<PeriodicCutDialog*>(dialog);
            if (!periodic)
                return int(QDialog::Rejected);
            periodic->GetSizeBox()->setValue(250);
            return int(QDialog::Accepted);
        });
        QVERIFY(automation.GenerateCuts(CutAutomation::Periodic));
        QCOMPARE(AutoCutLayout(cuts), QString("0-250 250-500 500-750 750-1000"));
    }
};

KELVORA_TEST_MAIN(TestCutAutomation)
#include "tst_cutautomation.moc"
