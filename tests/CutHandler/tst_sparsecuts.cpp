#include "CutHandler/cutautomation.h"
#include "CutHandler/cutcollection.h"
#include "CutHandler/localvariancesegmenter.h"
#include "DataHandler/dataset.h"
#include "testmain.h"
#include "testsupport.h"

#include <QtTest>
#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <memory>

namespace {

constexpr int kSparseCutRows = 4000;
const double kSparseCutNA = std::numeric_limits<double>::quiet_NaN();

// A depth with dives (slow swings) and bursts of movement (quick ones in
// some stretches), so each method finds something on the clean series.
double SparseCutSignal(int i)
{
    const double burst = (i / 500) % 2 == 1 ? 0.8 * std::sin(i * 0.9) : 0.0;
    return 10.0 + 5.0 * std::sin(i / 150.0) + burst;
}

// Depth: the layout; Acc_Y, Acc_Z: clean.
std::unique_ptr<DataSet> SparseCutData(const QString& layout)
{
    std::vector<double> depth(kSparseCutRows), y(kSparseCutRows), z(kSparseCutRows);
    const auto has = TestSupport::SparseRows(layout);
    for (int i = 0; i < kSparseCutRows; ++i) {
        depth[size_t(i)] = has(i) ? SparseCutSignal(i) : kSparseCutNA;
        y[size_t(i)] = SparseCutSignal(i + 333);
        z[size_t(i)] = SparseCutSignal(i + 777);
    }
    return TestSupport::MakeColumnDataSet({"Depth", "Acc_Y", "Acc_Z"}, {depth, y, z});
}

// Rows whose local variance has a value, by the plain question: does any
// smoothing window under its variance window hold a missing sample of any
// channel.
int MeasuredRowsByWindows(const DataSet& data, int window, int step, int varianceWindow)
{
    const int n = data.GetItemCount();
    const int lastStart = ((n - window - 1) / step) * step;
    const int windows = lastStart / step + 1;
    auto smoothStart = [&](int k) { return std::min(windows - 1, k / step) * step; };
    std::vector<bool> smoothed(size_t(n), true);
    for (int k = 0; k < n; ++k)
        for (int c = 0; c < 3; ++c)
            for (int r = smoothStart(k); r < smoothStart(k) + window; ++r)
                smoothed[size_t(k)] = smoothed[size_t(k)] && std::isfinite(data.GetColumnData(c)[r]);
    int measured = 0;
    for (int k = 0; k < n; ++k) {
        const int j = std::min(k, n - varianceWindow - 1);
        bool all = true;
        for (int e = j; e < j + varianceWindow; ++e)
            all = all && smoothed[size_t(e)];
        measured += all ? 1 : 0;
    }
    return measured;
}

} // namespace

class TestSparseCuts : public QObject
{
    Q_OBJECT
private slots:
    void sparseChannelsThroughEveryAutomaticCut_data();
    void sparseChannelsThroughEveryAutomaticCut();
    void sharpTransitionsCountTheRowsMeasured_data();
    void sharpTransitionsCountTheRowsMeasured();
};

// Each method on a 1 Hz depth in a 40 Hz file, every other row, one or two
// values and none, and on the clean series: it cuts on the values present
// where there are enough, and where there are too few, or every window
// holds a missing sample, the reason names the missing samples, never a
// threshold or the row count.
void TestSparseCuts::sparseChannelsThroughEveryAutomaticCut_data()
{
    QTest::addColumn<int>("method");
    QTest::addColumn<QString>("layout");
    QTest::addColumn<bool>("cuts");
    QTest::addColumn<QString>("reason"); // when it made none
    QTest::addColumn<QString>("note");

    const int sharp = CutAutomation::SharpTransitions;
    const QString everyWindow = "the window of every row holds missing samples";
    const QString none = "none of the 4,000 rows has a local variance; ";
    QTest::newRow("sharp transitions, clean") << sharp << "clean" << true << QString() << QString();
    for (const auto& [layout, density] :
         std::vector<std::pair<QString, QString>>{{"1 in 40", "a value on 1 row in 40"},
                                                  {"every other row", "a value on every other row"},
                                                  {"one value", "a value on 1 of 4,000 rows"}}) {
        const QString cause = everyWindow + " (Depth has " + density + ")";
        QTest::newRow(qPrintable("sharp transitions, " + layout))
            << sharp << layout << false << cause << none + cause + ".";
    }
    QTest::newRow("sharp transitions, none") << sharp << "none" << false << "\"Depth\" holds no value"
                                             << none + everyWindow + " (Depth has no value at all).";

    for (int method : {int(CutAutomation::PerceptuallyImportantPoints), int(CutAutomation::MinimaMaxima)}) {
        const QString name = CutAutomation::GetMethodName(method);
        for (const char* layout : {"clean", "1 in 40", "every other row"})
            QTest::newRow(qPrintable(name + ", " + layout))
                << method << QString(layout) << true << QString() << QString();
        QTest::newRow(qPrintable(name + ", one value"))
            << method << "one value" << false
            << "Depth has a value on 1 of 4,000 rows (the others hold missing samples), too few to place a cut (3 "
               "needed)"
            << QString();
        QTest::newRow(qPrintable(name + ", two values"))
            << method << "two values" << false
            << "Depth has a value on 2 of 4,000 rows (the others hold missing samples), too few to place a cut (3 "
               "needed)"
            << QString();
        QTest::newRow(qPrintable(name + ", none"))
            << method << "none" << false << "\"Depth\" holds no value" << QString();
    }
}

void TestSparseCuts::sparseChannelsThroughEveryAutomaticCut()
{
    QFETCH(int, method);
    QFETCH(QString, layout);
    QFETCH(bool, cuts);
    QFETCH(QString, reason);
    QFETCH(QString, note);
    std::unique_ptr<DataSet> data = SparseCutData(layout);
    CutCollection collection;
    collection.InsertCut(0, kSparseCutRows, CutSegment::UNLABELED);
    CutAutomation automation;
    automation.SetDataSet(data.get());
    automation.SetCutCollection(&collection);
    const int attributes[3] = {0, 1, 2};
    switch (method) {
    case CutAutomation::SharpTransitions:
        QVERIFY(automation.GenerateSharpTransitionCuts(attributes, 10, 5, 99, 0.01));
        break;
    case CutAutomation::PerceptuallyImportantPoints: QVERIFY(automation.GeneratePIPCuts(0, 1, 0, 0.0, 10)); break;
    default: QVERIFY(automation.GenerateMinimaMaximaCuts(0, 0.5)); break;
    }
    QCOMPARE(automation.GetInsertedCount() > 0, cuts);
    QCOMPARE(collection.GetSegmentCount(), automation.GetInsertedCount() + 1);
    QCOMPARE(automation.GetNoCutReason(), reason);
    QCOMPARE(automation.GetCoverageNote(), note);
}

// Cuts made on the rows a partly sparse channel measured say how many those
// were, where the windows lost most of the values the channel held; the
// count is that of the windows that hold no missing sample. A stretch
// without values (an outage) loses only the windows at its edges: not told.
void TestSparseCuts::sharpTransitionsCountTheRowsMeasured_data()
{
    QTest::addColumn<QString>("layout");
    QTest::addColumn<QString>("note"); // %1: the rows measured
    QTest::newRow("scattered gaps after a full stretch")
        << "full, then every other row"
        << "%1 of 4,000 rows have a local variance; the windows of the others hold missing samples (Depth has a "
           "value on 2,500 of 4,000 rows).";
    QTest::newRow("a long stretch of few values") << "full, then 1 in 40" << QString();
}

void TestSparseCuts::sharpTransitionsCountTheRowsMeasured()
{
    QFETCH(QString, layout);
    QFETCH(QString, note);
    std::unique_ptr<DataSet> data = SparseCutData(layout);
    const int measured = MeasuredRowsByWindows(*data, 10, 5, 99);
    QVERIFY(measured > 0 && 2 * measured < kSparseCutRows);

    LocalVarianceSegmenter segmenter;
    segmenter.SetDataSet(data.get());
    const int attributes[3] = {0, 1, 2};
    QVERIFY(segmenter.Compute(attributes, 10, 5, 99, 0.01));
    QCOMPARE(segmenter.GetMeasuredRows(), measured);

    CutCollection collection;
    collection.InsertCut(0, kSparseCutRows, CutSegment::UNLABELED);
    CutAutomation automation;
    automation.SetDataSet(data.get());
    automation.SetCutCollection(&collection);
    QVERIFY(automation.GenerateSharpTransitionCuts(attributes, 10, 5, 99, 0.01));
    QCOMPARE(automation.GetCoverageNote(), note.isEmpty() ? note : note.arg(measured));
    // The rows measured are cut as the clean series is there.
    QVERIFY(automation.GetInsertedCount() > 0);
    for (int i = 1; i < collection.GetSegmentCount(); ++i)
        QVERIFY(collection.GetSegment(i)->GetStart() < 1000);
}

KELVORA_TEST_MAIN(TestSparseCuts)
#include "tst_sparsecuts.moc"
