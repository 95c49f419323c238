#include "DataHandler/dataset.h"
#include "DataMiningTools/TemplateMatcher/Data/signaltemplatedataobject.h"
#include "DataMiningTools/TemplateMatcher/datatransformer.h"
#include "DataHandler/runningsums.h"
#include "DataMiningTools/TemplateMatcher/dtw.h"
#include "testsupport.h"
#include "testmain.h"

#include <QtTest>
#include <cmath>
#include <functional>
#include <memory>
#include <random>
#include <vector>

namespace {

// A data set of one attribute "a" holding the given values.
std::unique_ptr<DataSet> Column(const std::vector<double>& values)
{
    auto data = std::make_unique<DataSet>();
    data->SetAttributeNames(new QStringList({"a"}));
    data->SetAttributeTypes(new QList<AttributeType>({Other}));
    data->SetAttributeCount(1);
    std::vector<std::vector<double>> columns{values};
    data->AdoptColumns(std::move(columns));
    return data;
}

std::vector<double> Range(int n)
{
    std::vector<double> v(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i)
        v[static_cast<size_t>(i)] = i;
    return v;
}

std::vector<double> ToVector(const double* values, int n)
{
    return std::vector<double>(values, values + n);
}

// Missing samples at the rows a gap layout names, for a series of n values:
// "scattered", "run", "first", "last" or "whole".
std::vector<int> GapRows(const QString& layout, int n)
{
    std::vector<int> rows;
    if (layout == "scattered")
        rows = {5, 77, 150};
    else if (layout == "run")
        for (int i = 90; i < 100; ++i)
            rows.push_back(i);
    else if (layout == "first")
        rows = {0};
    else if (layout == "last")
        rows = {n - 1};
    else
        for (int i = 0; i < n; ++i)
            rows.push_back(i);
    return rows;
}

// Whether positions [first, last) hold one of the rows.
bool HoldsGap(const std::vector<int>& gaps, int first, int last)
{
    for (int g : gaps)
        if (g >= first && g < last)
            return true;
    return false;
}

// An output that must have no value, or must equal the clean data's bit for bit.
bool SameOrNone(double got, double clean, bool none)
{
    return none ? std::isnan(got) : (got == clean || (std::isnan(got) && std::isnan(clean)));
}

} // namespace

class TestDataTransformer : public QObject
{
    Q_OBJECT
private slots:
    void transforms_data();
    void transforms();
    void transformOfRowRange();
    void unknownTypeAndBadRangesGiveNothing();
    void runningMean_data();
    void runningMean();
    void runningMeanAwayFromFirstRow();
    void runningMeanDirectAgrees();
    void runningRootMeanSquare_data();
    void runningRootMeanSquare();
    void windowLongerThanRangeLeavesZeros();
    void spikeLeavesNoDrift();
    void windowSumsDoNotDependOnTheRange_data();
    void windowSumsDoNotDependOnTheRange();
    void missingSamplesStayInTheirWindows_data();
    void missingSamplesStayInTheirWindows();
    void dynamicTimeWarping();
};

void TestDataTransformer::transforms_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<std::vector<double>>("in");
    QTest::addColumn<std::vector<double>>("expected");

    QTest::newRow("copy") << 0 << std::vector<double>{1.5, -2, 7} << std::vector<double>{1.5, -2, 7};
    QTest::newRow("difference") << 1 << std::vector<double>{1, 4, 9, 16} << std::vector<double>{3, 5, 7};
    QTest::newRow("difference of one value") << 1 << std::vector<double>{5} << std::vector<double>{};
    // 32 equal values c: the first window holds 16 of them, the middle one 32,
    // and both are divided by 32.
    std::vector<double> flat(32, 8.0);
    std::vector<double> expected(32);
    for (int i = 0; i < 32; ++i) {
        const int count = std::min(i + 16, 32) - std::max(0, i - 16);
        expected[static_cast<size_t>(i)] = 8.0 - 8.0 * count / 32.0;
    }
    QCOMPARE(expected[0], 4.0);  // c - 16c/32 = c/2
    QCOMPARE(expected[16], 0.0); // c - 32c/32
    QTest::newRow("minus moving mean") << 2 << flat << expected;
}

void TestDataTransformer::transforms()
{
    QFETCH(int, type);
    QFETCH(std::vector<double>, in);
    QFETCH(std::vector<double>, expected);
    DataTransformer transformer(type);
    int size = -1;
    std::unique_ptr<double[]> out(transformer.TransformSignal(in.data(), static_cast<int>(in.size()), size));
    QVERIFY(out);
    QCOMPARE(ToVector(out.get(), size), expected);

    // The row form gives the same over a whole attribute.
    auto data = Column(in);
    int rowSize = -1;
    std::unique_ptr<double[]> rows(transformer.TransformData(data.get(), 0, data->GetItemCount(), 0, rowSize));
    QVERIFY(rows);
    QCOMPARE(ToVector(rows.get(), rowSize), expected);
}

void TestDataTransformer::transformOfRowRange()
{
    auto data = Column({10, 11, 13, 16, 20, 25});
    DataTransformer derivative(1);
    int size = 0;
    std::unique_ptr<double[]> out(derivative.TransformData(data.get(), 2, 5, 0, size));
    QCOMPARE(ToVector(out.get(), size), (std::vector<double>{3, 4}));
    std::unique_ptr<double[]> same(derivative.computeDerivative(data.get(), 2, 5, 0, size));
    QCOMPARE(ToVector(same.get(), size), (std::vector<double>{3, 4}));
    DataTransformer copy(0);
    std::unique_ptr<double[]> all(copy.TransformData(data.get(), 0, size));
    QCOMPARE(size, 6);
    QCOMPARE(all[5], 25.0);
}

void TestDataTransformer::unknownTypeAndBadRangesGiveNothing()
{
    auto data = Column(Range(10));
    int size = 7;
    DataTransformer unknown(3);
    QVERIFY(!unknown.TransformData(data.get(), 0, 10, 0, size));
    QCOMPARE(size, 0);
    DataTransformer copy(0);
    QVERIFY(!copy.TransformData(data.get(), 5, 11, 0, size));  // past the last row
    QVERIFY(!copy.TransformData(data.get(), -1, 4, 0, size));
    QVERIFY(!copy.TransformData(data.get(), 6, 4, 0, size));   // reversed
    QVERIFY(!copy.TransformData(data.get(), 0, 4, 1, size));   // no such attribute
    QVERIFY(!copy.TransformData(nullptr, 0, 4, 0, size));
    QVERIFY(!copy.computeRunningMean(data.get(), 0, 0, 11, 3));
    QVERIFY(!copy.computeRunningMean(data.get(), 0, 0, 10, 0)); // a window must hold a value
    QVERIFY(!copy.computeRunningStd(nullptr, 5, 2));
    QVERIFY(!copy.computeRunningStd(data->GetColumnData(0), 10, 0));
}

void TestDataTransformer::runningMean_data()
{
    QTest::addColumn<int>("window");
    QTest::addColumn<std::vector<double>>("expected");
    // Values 0 .. 9: entries without a whole window stay 0.
    QTest::newRow("odd window") << 5 << std::vector<double>{0, 0, 2, 3, 4, 5, 6, 7, 0, 0};
    // h = 1: entry 1 is the mean of rows 0 .. 3.
    QTest::newRow("even window") << 4 << std::vector<double>{0, 1.5, 2.5, 3.5, 4.5, 5.5, 6.5, 7.5, 0, 0};
    QTest::newRow("window of one") << 1 << Range(10);
    // A window as long as the range gives one value, at position h.
    QTest::newRow("whole range") << 10 << std::vector<double>{0, 0, 0, 0, 4.5, 0, 0, 0, 0, 0};
}

void TestDataTransformer::runningMean()
{
    QFETCH(int, window);
    QFETCH(std::vector<double>, expected);
    auto data = Column(Range(10));
    DataTransformer transformer(0);
    std::unique_ptr<double[]> mean(transformer.computeRunningMean(data.get(), 0, 0, 10, window));
    QVERIFY(mean);
    QCOMPARE(ToVector(mean.get(), 10), expected);
}

void TestDataTransformer::runningMeanAwayFromFirstRow()
{
    // Rows 3 .. 8 of 0 .. 9 with w = 3: entries 4 .. 7 hold 4 .. 7; the
    // array still has one entry per row of the data set.
    auto data = Column(Range(10));
    DataTransformer transformer(0);
    std::unique_ptr<double[]> mean(transformer.computeRunningMean(data.get(), 0, 3, 9, 3));
    QCOMPARE(ToVector(mean.get(), 10), (std::vector<double>{0, 0, 0, 0, 4, 5, 6, 7, 0, 0}));
}

void TestDataTransformer::runningMeanDirectAgrees()
{
    std::mt19937 random(7);
    std::normal_distribution<double> noise(1013.0, 4.0);
    std::vector<double> values(3000);
    for (double& v : values)
        v = noise(random);
    auto data = Column(values);
    DataTransformer transformer(0);
    for (int window : {1, 2, 31, 64, 257}) {
        std::unique_ptr<double[]> fast(transformer.computeRunningMean(data.get(), 0, 0, 3000, window));
        std::unique_ptr<double[]> direct(transformer.computeRunningMeanDirect(data.get(), 0, 0, 3000, window));
        for (int k = 0; k < 3000; ++k)
            QVERIFY2(std::abs(fast[k] - direct[k]) <= 1e-12 * 1013.0, qPrintable(QString::number(k)));
    }
}

void TestDataTransformer::runningRootMeanSquare_data()
{
    QTest::addColumn<std::vector<double>>("in");
    QTest::addColumn<int>("window");
    QTest::addColumn<std::vector<double>>("expected");
    QTest::newRow("window of one is the absolute value")
        << std::vector<double>{-3, 0.5, -0.25, 2} << 1 << std::vector<double>{3, 0.5, 0.25, 2};
    QTest::newRow("odd window") << std::vector<double>{3, -4, 0, 4, -3} << 3
                                << std::vector<double>{0, std::sqrt(25.0 / 3), std::sqrt(32.0 / 3),
                                                       std::sqrt(25.0 / 3), 0};
    QTest::newRow("even window") << std::vector<double>{1, -1, 1, -1, 3} << 2
                                 << std::vector<double>{1, 1, 1, std::sqrt(5.0), 0};
}

void TestDataTransformer::runningRootMeanSquare()
{
    QFETCH(std::vector<double>, in);
    QFETCH(int, window);
    QFETCH(std::vector<double>, expected);
    DataTransformer transformer(0);
    std::unique_ptr<double[]> rms(transformer.computeRunningStd(in.data(), static_cast<int>(in.size()), window));
    QVERIFY(rms);
    for (size_t i = 0; i < in.size(); ++i)
        QCOMPARE(rms[i], expected[i]);
}

void TestDataTransformer::windowLongerThanRangeLeavesZeros()
{
    auto data = Column(Range(5));
    DataTransformer transformer(0);
    std::unique_ptr<double[]> mean(transformer.computeRunningMean(data.get(), 0, 0, 5, 9));
    QCOMPARE(ToVector(mean.get(), 5), std::vector<double>(5, 0.0));
    std::unique_ptr<double[]> rms(transformer.computeRunningStd(data->GetColumnData(0), 5, 6));
    QCOMPARE(ToVector(rms.get(), 5), std::vector<double>(5, 0.0));
}

void TestDataTransformer::spikeLeavesNoDrift()
{
    // Quiet data, one loud impact of 64 rows, then quiet data for a long
    // while: a sliding sum that subtracts the impact again would leave its
    // rounding (or a negative sum of squares) behind for the rest of the data.
    const int n = 200000, w = 64;
    std::mt19937 random(11);
    std::uniform_real_distribution<double> noise(-0.005, 0.005);
    std::vector<double> values(n);
    for (int i = 0; i < n; ++i)
        values[static_cast<size_t>(i)] = (i >= 1000 && i < 1064) ? 500.0 + noise(random) : noise(random);
    DataTransformer transformer(0);
    std::unique_ptr<double[]> rms(transformer.computeRunningStd(values.data(), n, w));
    auto data = Column(values);
    std::unique_ptr<double[]> mean(transformer.computeRunningMean(data.get(), 0, 0, n, w));
    const int h = (w - 1) / 2;
    for (int k = h; k < n - w / 2; ++k) {
        double squares = 0.0, sum = 0.0, magnitude = 0.0;
        for (int j = k - h; j < k - h + w; ++j) {
            squares += values[static_cast<size_t>(j)] * values[static_cast<size_t>(j)];
            sum += values[static_cast<size_t>(j)];
            magnitude += std::abs(values[static_cast<size_t>(j)]);
        }
        const double expected = std::sqrt(squares / w);
        QVERIFY(std::isfinite(rms[k]));
        if (std::abs(rms[k] - expected) > 1e-12 * expected)
            QFAIL(qPrintable(QString("rms at %1: %2 instead of %3").arg(k).arg(rms[k], 0, 'g', 17).arg(expected, 0, 'g', 17)));
        if (std::abs(mean[k] - sum / w) > 1e-13 * magnitude / w)
            QFAIL(qPrintable(QString("mean at %1: %2 instead of %3").arg(k).arg(mean[k], 0, 'g', 17).arg(sum / w, 0, 'g', 17)));
    }
}

void TestDataTransformer::windowSumsDoNotDependOnTheRange_data()
{
    QTest::addColumn<int>("window");
    QTest::newRow("1") << 1;
    QTest::newRow("2") << 2;
    QTest::newRow("7") << 7;
    QTest::newRow("64") << 64;
    QTest::newRow("333") << 333;
}

void TestDataTransformer::windowSumsDoNotDependOnTheRange()
{
    // The matcher sums block by block what the transformer sums in one go:
    // the numbers must be the same, bit for bit.
    QFETCH(int, window);
    const int n = 5000;
    std::mt19937 random(static_cast<unsigned>(window));
    std::normal_distribution<double> noise(0.0, 3.0);
    std::vector<double> values(n);
    for (double& v : values)
        v = noise(random);
    const int windows = n - window + 1;
    std::vector<double> whole(static_cast<size_t>(windows)), wholeSquares(static_cast<size_t>(windows));
    RunningSums::WindowSums(values.data(), 0, 0, windows, window, whole.data());
    RunningSums::WindowSquareSums(values.data(), 0, 0, windows, window, wholeSquares.data());
    for (int s = 0; s < windows; s += 97) {
        double direct = 0.0;
        for (int j = s; j < s + window; ++j)
            direct += values[static_cast<size_t>(j)];
        QVERIFY(std::abs(whole[static_cast<size_t>(s)] - direct) <= 1e-12 * (3.0 * window));
    }
    for (int first : {0, 1, 5, window - 1, window, 3 * window + 2}) {
        for (int last : {first + 1, first + 3, first + 2 * window + 1, windows}) {
            if (first >= windows || last > windows || last <= first)
                continue;
            // Only the values the windows need, with their position given.
            std::vector<double> piece(values.begin() + first, values.begin() + last + window - 1);
            std::vector<double> part(static_cast<size_t>(last - first)), partSquares(static_cast<size_t>(last - first));
            RunningSums::WindowSums(piece.data(), first, first, last, window, part.data());
            RunningSums::WindowSquareSums(piece.data(), first, first, last, window, partSquares.data());
            for (int s = first; s < last; ++s) {
                QCOMPARE(part[static_cast<size_t>(s - first)], whole[static_cast<size_t>(s)]);
                QCOMPARE(partSquares[static_cast<size_t>(s - first)], wholeSquares[static_cast<size_t>(s)]);
            }
        }
    }
}

void TestDataTransformer::missingSamplesStayInTheirWindows_data()
{
    QTest::addColumn<QString>("layout");
    for (const char* layout : {"scattered", "run", "first", "last", "whole"})
        QTest::newRow(layout) << QString(layout);
}

// A transformed value whose inputs hold a missing sample has no value, and so
// has a running mean or root mean square whose window holds one; every other
// value is that of the same data without the missing samples, bit for bit
// (the motif finder's clean results depend on it).
void TestDataTransformer::missingSamplesStayInTheirWindows()
{
    QFETCH(QString, layout);
    const int n = 200;
    std::mt19937 random(3);
    std::normal_distribution<double> noise(5.0, 2.0);
    std::vector<double> clean(n);
    for (double& v : clean)
        v = noise(random);
    const std::vector<int> gaps = GapRows(layout, n);
    std::vector<double> gapped = clean;
    for (int g : gaps)
        gapped[static_cast<size_t>(g)] = std::nan("");

    // The inputs of output i: the copy reads i, the difference i and i + 1,
    // the moving mean i - 16 .. i + 15 (cut at the ends).
    const std::vector<std::function<std::pair<int, int>(int)>> inputs{
        [](int i) { return std::make_pair(i, i + 1); }, [](int i) { return std::make_pair(i, i + 2); },
        [n](int i) { return std::make_pair(std::max(0, i - 16), std::min(i + 16, n)); }};
    for (int type = 0; type < 3; ++type) {
        DataTransformer transformer(type);
        int size = 0, cleanSize = 0;
        std::unique_ptr<double[]> out(transformer.TransformSignal(gapped.data(), n, size));
        std::unique_ptr<double[]> expected(transformer.TransformSignal(clean.data(), n, cleanSize));
        QCOMPARE(size, cleanSize);
        for (int i = 0; i < size; ++i) {
            const auto [first, last] = inputs[static_cast<size_t>(type)](i);
            QVERIFY2(SameOrNone(out[i], expected[i], HoldsGap(gaps, first, last)),
                     qPrintable(QString("type %1, value %2: %3").arg(type).arg(i).arg(out[i])));
        }
    }

    auto data = Column(gapped);
    auto cleanData = Column(clean);
    DataTransformer transformer(0);
    for (int w : {1, 4, 7}) {
        const int h = (w - 1) / 2;
        std::unique_ptr<double[]> mean(transformer.computeRunningMean(data.get(), 0, 0, n, w));
        std::unique_ptr<double[]> cleanMean(transformer.computeRunningMean(cleanData.get(), 0, 0, n, w));
        std::unique_ptr<double[]> rms(transformer.computeRunningStd(gapped.data(), n, w));
        std::unique_ptr<double[]> cleanRms(transformer.computeRunningStd(clean.data(), n, w));
        for (int k = 0; k < n; ++k) {
            const bool window = k >= h && k < n - w / 2;
            const bool none = window && HoldsGap(gaps, k - h, k - h + w);
            QVERIFY2(SameOrNone(mean[k], cleanMean[k], none), qPrintable(QString("mean, w %1, at %2").arg(w).arg(k)));
            QVERIFY2(SameOrNone(rms[k], cleanRms[k], none), qPrintable(QString("rms, w %1, at %2").arg(w).arg(k)));
        }
    }
}

void TestDataTransformer::dynamicTimeWarping()
{
    auto data = Column({0, 1, 2, 3, 1, 0});
    SignalTemplateDataObject signal;
    signal.SetData(new double[3]{0, 2, 3}, 3);
    DTW dtw(data.get(), &signal);
    // Rows 1 .. 3 against 0, 2, 3: D[1][1] = (2-2)^2 + 0, D[1][2] = (2-3)^2 + 0,
    // D[2][1] = (3-2)^2 + 0, D[2][2] = (3-3)^2 + min(1, 1, 0) = 0.
    QCOMPARE(dtw.ComputeDistance(data.get(), 0, 1, 4, signal.GetData(), 3), 0.0);
    // Rows 3 .. 5: D[1][1] = 1, D[1][2] = 4 + 1, D[2][1] = 4 + 1, D[2][2] = 9 + min(5, 5, 1) = 10.
    QCOMPARE(dtw.ComputeDistance(data.get(), 0, 3, 6, signal.GetData(), 3), 10.0);
    QCOMPARE(dtw.ComputeDistance(data.get(), 0, 3, 7, signal.GetData(), 3), -1.0);

    std::vector<float> results(6);
    QVERIFY(dtw.ComputeDTW(0, results.data(), 0, 6));
    // Normalised over the range: the best window is 0 and the windows cut
    // short at the end (one row: 1e20) are 1.
    QCOMPARE(results[1], 0.0f);
    QCOMPARE(results[5], 1.0f);
    for (float r : results)
        QVERIFY(r >= 0.0f && r <= 1.0f);
    QVERIFY(!dtw.ComputeDTW(0, results.data(), 0, 7));
}

KELVORA_TEST_MAIN(TestDataTransformer)
#include "tst_datatransformer.moc"
