// Binning of one attribute per pixel column: exact results against a plain
// row-by-row reference, the awkward sizes where a single-precision row count
// per bin would read past the data, and the histogram's bands.
#include "DataHandler/dataset.h"
#include "TemporalLens/temporaldatahelper.h"
#include "testmain.h"
#include "testsupport.h"

#include <QtTest>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <random>

// These tests build one-column data sets with values whose bins can be worked out by hand, run the
// helper over them and compare the returned arrays and grids. Table-driven tests take their rows
// from the slot with the same name plus _data. Bin results are compared bit for bit, with an
// independent reference for random columns, so rounding and the sign of zero count too. The helper
// returns raw arrays and grids that the test must release: Take does it for arrays, Grid for
// grids.
Q_DECLARE_METATYPE(std::vector<double>)
Q_DECLARE_METATYPE(std::vector<int>)

namespace {

using Helper = TemporalDataHelper;
// Marks a missing sample in the inputs and a bin without a value in the expected results.
const double kNaN = std::numeric_limits<double>::quiet_NaN();

// The single column has attribute index 0, so the calls with index 5 or -1 further down ask for an
// attribute that does not exist.
std::unique_ptr<DataSet> Column(const std::vector<double>& values)
{
    return TestSupport::MakeColumnDataSet({"v"}, {values});
}

// The binning written out row by row through the data set's rows, with the
// row count per bin in exact integer arithmetic.
std::vector<double> Reference(DataSet* data, int function, int n, int first, int last)
{
    std::vector<double> out(static_cast<size_t>(n), 0.0);
    // Integer division drops the remainder: 10 rows into 5 bins give 2, 9 rows give 1. Up to n - 1
    // rows at the end of the range therefore belong to no bin.
    const long long k = (last - first) / n;
    // Fewer than two rows per bin leaves the zeros in place. This is a different result from NaN,
    // which marks a bin that was read but held no number.
    if (k < 2)
        return out;
    for (int b = 0; b < n; ++b) {
        double hi = 0, lo = 0, sum = 0;
        int count = 0;
        bool seeded = false;
        // b * k is computed as long long because k is one, so the row number cannot overflow
        // before the cast to int below.
        for (long long r = first + b * k; r < first + b * k + k; ++r) {
            const double v = data->GetValue(int(r), 0);
            if (std::isnan(v))
                continue;
            // The extremes start from the first number in the bin, not from 0; otherwise a bin of
            // negative values would report a maximum of 0.
            if (!seeded) {
                hi = lo = v;
                seeded = true;
            }
            if (v > hi)
                hi = v;
            // The comparison is <= here but > for the maximum, so among equal values the last one
            // wins for the minimum and the first for the maximum. It shows only with signed zeros:
            // for +0, -0 the maximum is +0 and the minimum -0.
            if (v <= lo)
                lo = v;
            // Values are added in row order. Floating-point sums depend on the order, and the
            // averages are compared bit for bit.
            sum += v;
            ++count;
        }
        // The codes follow the order used throughout these tests: 0 maximum, 1 minimum, 2 average.
        // The average divides by the numbers found, not by k, so NaN, 2 averages to 2.
        out[size_t(b)] = !seeded ? kNaN : function == 0 ? hi : function == 1 ? lo : sum / count;
    }
    return out;
}

// Takes ownership: the array is copied and then released with delete[]. It must hold at least n
// values, so callers pass the same bin count that they gave the helper.
std::vector<double> Take(double* values, int n)
{
    std::vector<double> out(values, values + n);
    delete[] values;
    return out;
}

// Any NaN matches any other NaN whatever its payload, since NaN never equals itself. Vectors of
// different length differ.
bool SameBits(const std::vector<double>& a, const std::vector<double>& b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (std::isnan(a[i]) && std::isnan(b[i]))
            continue;
        // Comparing bytes tells -0.0 from 0.0, which == would treat as equal.
        if (std::memcmp(&a[i], &b[i], sizeof(double)) != 0)
            return false;
    }
    return true;
}

// Owns a grid and frees it at the end of the scope, also when a failing check returns early. xs
// must be the number of columns the grid was made with. Do not copy a Grid: both copies would free
// the same cells.
struct Grid
{
    double** cells;
    int xs;
    ~Grid() { Helper::FreeGrid(cells, xs); }
};

} // namespace

class TestTemporalDataHelper : public QObject
{
    Q_OBJECT

private slots:
    void functionNames()
    {
        QCOMPARE(Helper::GetIntensityFunctionName(Helper::Maximum), QString("Maximum"));
        QCOMPARE(Helper::GetIntensityFunctionName(Helper::Minimum), QString("Minimum"));
        QCOMPARE(Helper::GetIntensityFunctionName(Helper::Average), QString("Average"));
        QCOMPARE(Helper::GetIntensityFunctionName(Helper::Intensity_Functions(3)), QString("N/A"));
        Helper helper;
        auto data = Column({1, 2, 3, 4});
        helper.SetDataSet(data.get());
        // Four rows into two bins would be a valid request, so the null result comes from the
        // unknown function alone. It differs from the zero-filled array returned for a missing
        // data set.
        QVERIFY(!helper.GetBinnedItems(Helper::Intensity_Functions(3), 0, 2));
    }

    void binTables_data()
    {
        QTest::addColumn<std::vector<double>>("values");
        QTest::addColumn<int>("function");
        QTest::addColumn<double>("bins");
        QTest::addColumn<int>("first"); // -1: whole-set form
        QTest::addColumn<int>("last");
        QTest::addColumn<std::vector<double>>("expected");
        // With two rows per bin the pairs are (3,1), (4,1), (5,9), (2,6) and (5,3), from which the
        // first three expected rows can be read off.
        const std::vector<double> ten{3, 1, 4, 1, 5, 9, 2, 6, 5, 3};
        QTest::newRow("10 into 5, max: rows 2b, 2b+1")
            << ten << 0 << 5.0 << -1 << -1 << std::vector<double>{3, 4, 9, 6, 5};
        QTest::newRow("10 into 5, min") << ten << 1 << 5.0 << -1 << -1 << std::vector<double>{1, 1, 5, 2, 3};
        QTest::newRow("10 into 5, average") << ten << 2 << 5.0 << -1 << -1 << std::vector<double>{2, 2.5, 7, 4, 4};
        QTest::newRow("9 into 5: one row per bin gives zeros") << std::vector<double>(ten.begin(), ten.end() - 1) << 0
                                                               << 5.0 << -1 << -1 << std::vector<double>{0, 0, 0, 0, 0};
        QTest::newRow("bin count truncated: 5.9 is 5 bins, k = floor(10 / 5.9) = 1")
            << ten << 0 << 5.9 << -1 << -1 << std::vector<double>{0, 0, 0, 0, 0};
        // The range excludes its end: rows 2 to 7 form the pairs (4,1), (5,9) and (2,6).
        QTest::newRow("range 2..8 into 3") << ten << 0 << 3.0 << 2 << 8 << std::vector<double>{4, 9, 6};
        // Rows 1 to 4 hold 1, 4, 1, 5 with sum 11, and rows 5 to 8 hold 9, 2, 6, 5 with sum 22;
        // divided by 4 they give 2.75 and 5.5.
        QTest::newRow("range 1..10 into 2: k = 4, row 9 in no bin")
            << ten << 2 << 2.0 << 1 << 10 << std::vector<double>{2.75, 5.5};
        // With the end clamped to 10, k is 5, so the bins are rows 0 to 4 and 5 to 9. Unclamped, k
        // would be 25.
        QTest::newRow("last past the rows is clamped") << ten << 0 << 2.0 << 0 << 50 << std::vector<double>{5, 9};
        QTest::newRow("below one bin: empty") << ten << 0 << 0.5 << -1 << -1 << std::vector<double>{};
        QTest::newRow("NaN skipped; a bin of NaN only is NaN") << std::vector<double>{kNaN, 2, 7, kNaN, kNaN, kNaN} << 2
                                                               << 3.0 << -1 << -1 << std::vector<double>{2, 7, kNaN};
        QTest::newRow("equal extremes: max keeps the first, min the last (-0 after +0)")
            << std::vector<double>{0.0, -0.0, 0.0, -0.0} << 1 << 2.0 << -1 << -1 << std::vector<double>{-0.0, -0.0};
    }
    void binTables()
    {
        QFETCH(std::vector<double>, values);
        QFETCH(int, function);
        QFETCH(double, bins);
        QFETCH(int, first);
        QFETCH(int, last);
        QFETCH(std::vector<double>, expected);
        auto data = Column(values);
        Helper helper;
        helper.SetDataSet(data.get());
        // The bin count may be fractional, so the length of the result comes from BinCount: 5.9
        // gives 5 values and 0.5 gives none.
        const int n = Helper::BinCount(bins);
        const auto f = Helper::Intensity_Functions(function);
        double* result = first < 0 ? helper.GetBinnedItems(f, 0, bins) : helper.GetBinnedItems(f, 0, bins, first, last);
        QVERIFY(SameBits(Take(result, n), expected));
        // The fused call gives the same numbers.
        const Helper::BinSeries series =
            helper.GetBinSeries(0, bins, first < 0 ? 0 : first, first < 0 ? int(values.size()) : last);
        const std::vector<double>& fused = function == 0   ? series.maxima
                                           : function == 1 ? series.minima
                                                           : series.averages;
        QVERIFY(SameBits(fused, expected));
    }

    void thousandRowsIntoThreeBins()
    {
        std::vector<double> v(1000, 1.0);
        // Three bins of 333 cover rows 0 to 998. If row 999 leaked into the last bin, its maximum
        // would be 1000 instead of the 5 from row 998, the last row that counts.
        v[999] = 1000.0; // in no bin: k = 333
        v[998] = 5.0;
        auto data = Column(v);
        Helper helper;
        helper.SetDataSet(data.get());
        QCOMPARE(Helper::ItemsPerBin(1000, 3), 333);
        QVERIFY(SameBits(Take(helper.GetMaximumBinnedItems(0, 3), 3), {1, 1, 5}));
    }

    // Random columns of several lengths, below and above the size at which
    // bins are spread over threads: every result equals the row-by-row
    // reference bit for bit.
    void matchesRowByRowReference_data()
    {
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("bins");
        QTest::addColumn<int>("first");
        QTest::addColumn<int>("last");
        // Gaps: NaN at the first rows of bins and over whole bins, signed
        // zeros and infinities among the numbers.
        QTest::addColumn<bool>("gaps");
        QTest::newRow("small whole") << 5000 << 300 << 0 << 5000 << false;
        // 3888 rows into 37 bins give k = 105, so the bins cover 3885 rows and the last three of
        // the range are left out.
        QTest::newRow("small range") << 5000 << 37 << 123 << 4011 << false;
        QTest::newRow("threaded whole") << 3000017 << 860 << 0 << 3000017 << false;
        QTest::newRow("threaded 2000 bins") << 3000017 << 2000 << 17 << 2999000 << false;
        QTest::newRow("small with gaps, bins not a multiple of four") << 5000 << 303 << 3 << 5000 << true;
        QTest::newRow("threaded with gaps") << 3000017 << 2001 << 0 << 3000017 << true;
    }
    void matchesRowByRowReference()
    {
        QFETCH(int, rows);
        QFETCH(int, bins);
        QFETCH(int, first);
        QFETCH(int, last);
        QFETCH(bool, gaps);
        // Seeding with the row count gives the same column on every run, so a failure can be
        // repeated.
        std::mt19937_64 random(rows);
        std::normal_distribution<double> normal(1e5, 3.0);
        std::vector<double> v(static_cast<size_t>(rows));
        for (double& x : v)
            x = normal(random);
        // Even the columns without gaps get one missing sample, and it lies within the binned
        // range of each table row.
        v[size_t(rows / 2)] = kNaN;
        if (gaps) {
            // The same k as in Reference, so that the fills below line up with bin borders. They
            // reach into bin 21, so a table row with gaps needs at least 22 bins and a k of at
            // least 3.
            const int k = (last - first) / bins;
            std::uniform_int_distribution<int> row(first, rows - 1);
            for (int i = 0; i < rows / 50; ++i)
                v[size_t(row(random))] = kNaN;
            // The scattered values go in before the fills; afterwards they could put a zero back
            // into a bin meant to be NaN only.
            for (int i = 0; i < rows / 200; ++i)
                v[size_t(row(random))] = i % 2 ? -0.0 : 0.0;
            // Bins 5 and 6 NaN only, bin 9 at its first row, bin 12 all
            // but its last row; an infinity of each sign.
            std::fill(v.begin() + first + 5 * k, v.begin() + first + 7 * k, kNaN);
            // With its first row missing, bin 9 has to take its starting extremes from a later
            // row.
            std::fill(v.begin() + first + 9 * k, v.begin() + first + 9 * k + 1, kNaN);
            // Leaves row 13 * k - 1 as the only one in bin 12 that can still hold a number.
            std::fill(v.begin() + first + 12 * k, v.begin() + first + 13 * k - 1, kNaN);
            // The two infinities go into different bins. Together they would sum to NaN, and the
            // average would no longer show how each is handled.
            v[size_t(first + 20 * k + 1)] = std::numeric_limits<double>::infinity();
            v[size_t(first + 21 * k + 2)] = -std::numeric_limits<double>::infinity();
        }
        auto data = Column(v);
        Helper helper;
        helper.SetDataSet(data.get());
        const Helper::BinSeries series = helper.GetBinSeries(0, bins, first, last);
        for (int f = 0; f < 3; ++f) {
            const std::vector<double> expected = Reference(data.get(), f, bins, first, last);
            QVERIFY2(SameBits(Take(helper.GetBinnedItems(Helper::Intensity_Functions(f), 0, bins, first, last), bins),
                              expected),
                     qPrintable(QString("function %1").arg(f)));
            const std::vector<double>& fused = f == 0 ? series.maxima : f == 1 ? series.minima : series.averages;
            QVERIFY(SameBits(fused, expected));
        }
    }

    // 860 * 27907 is 24000020, one more than the rows there are. Above 2^24 a float cannot hold
    // odd integers, so 24000019 becomes 24000020 and the division yields 27907. The result must be
    // the largest k for which all bins fit in the span, and 0 when there are no bins or their
    // number is NaN.
    void itemsPerBinNeverPassesTheRange_data()
    {
        QTest::addColumn<int>("span");
        QTest::addColumn<double>("bins");
        QTest::addColumn<int>("expected");
        // float(24 000 019) / 860 rounds to 27 907, one more than fit.
        QTest::newRow("24 000 019 into 860") << 24000019 << 860.0 << 27906;
        QTest::newRow("9 into 5") << 9 << 5.0 << 1;
        QTest::newRow("10 into 5") << 10 << 5.0 << 2;
        QTest::newRow("exact below 2^24") << 16000000 << 2000.0 << 8000;
        QTest::newRow("no rows") << 0 << 5.0 << 0;
        QTest::newRow("no bins") << 100 << 0.0 << 0;
        QTest::newRow("NaN bins") << 100 << kNaN << 0;
    }
    void itemsPerBinNeverPassesTheRange()
    {
        QFETCH(int, span);
        QFETCH(double, bins);
        QFETCH(int, expected);
        QCOMPARE(Helper::ItemsPerBin(span, bins), expected);
    }

    // A week of 40 Hz rows plus a few, in a cheap column (the row index as
    // value): no call reads past the last row (the sanitizers would stop
    // the run), and the last bin ends where k = 27 906 says.
    void awkwardSizeReadsNothingPastTheEnd()
    {
        const int rows = 24000019;
        std::vector<double> v(static_cast<size_t>(rows));
        for (int i = 0; i < rows; ++i)
            v[size_t(i)] = double(i);
        std::vector<std::vector<double>> columns(1);
        // Moved rather than copied, as the column takes about 192 MB.
        columns[0] = std::move(v);
        auto data = TestSupport::MakeColumnDataSet({"v"}, std::move(columns));
        Helper helper;
        helper.SetDataSet(data.get());
        // 860 * 27906 is 23999160, so the last 859 rows are in no bin.
        const int k = 27906;
        const Helper::BinSeries series = helper.GetBinSeries(0, 860, 0, rows);
        // Values equal row numbers, so the extremes of the last bin are its borders: rows 23971254
        // to 23999159. The average is the midpoint, 23985206.5, and is exact because the sum stays
        // far below 2^53.
        QCOMPARE(series.maxima.back(), double(860 * k - 1));
        QCOMPARE(series.minima.back(), double(859 * k));
        QCOMPARE(series.averages.back(), double(859 * k) + (k - 1) / 2.0);
        QCOMPARE(Take(helper.GetMaximumBinnedItems(0, 860), 860).back(), double(860 * k - 1));

        Grid counts{helper.Get2DBinnedCounts(0, 860, 500, 0, rows), 860};
        // Each row of the last time bin must fall in exactly one of the 500 bands, so the counts
        // add up to k.
        double total = 0;
        for (int y = 0; y < 500; ++y)
            total += counts.cells[859][y];
        QCOMPARE(total, double(k));
        Grid scaled{helper.Get2DBinnedItems(0, 860, 500, 0, rows), 860};
        // The column rises, so the first time bin holds the lowest values and band 0 cannot be
        // empty.
        QVERIFY(scaled.cells[0][0] > 0.0);

        // A cell count that float division rounds up: m * ys must stay
        // within the column's rows.
        int ys = 0;
        // Finds the first cell count whose truncated float quotient overshoots. That is already 2:
        // 24000020 / 2 is 12000010, and twice that exceeds 24000019.
        for (int candidate = 2; candidate < 5000 && ys == 0; ++candidate) {
            if (static_cast<long long>(float(rows) / float(candidate)) * candidate > rows)
                ys = candidate;
        }
        // Guards the division below and shows that the search did find such a count.
        QVERIFY(ys > 0);
        // Exact integer division: for ys = 2, m is 12000009. The last cell then starts at row
        // 12000009, which is also its minimum as the values rise.
        const int m = rows / ys;
        Grid minima{helper.Get2DMinimumGrid(0, 1, ys), 1};
        QCOMPARE(minima.cells[0][ys - 1], double((ys - 1) * m));
    }

    void normalizeValues_data()
    {
        QTest::addColumn<std::vector<double>>("values");
        QTest::addColumn<std::vector<double>>("expected");
        QTest::newRow("2, 4, 6") << std::vector<double>{2, 4, 6} << std::vector<double>{0, 0.5, 1};
        // All values equal means a range of zero; the result is 0 and not the NaN of 0 / 0.
        QTest::newRow("constant") << std::vector<double>{5, 5, 5} << std::vector<double>{0, 0, 0};
        QTest::newRow("NaN takes no part") << std::vector<double>{kNaN, 10, 20} << std::vector<double>{kNaN, 0, 1};
        QTest::newRow("negative") << std::vector<double>{-4, 0, -2} << std::vector<double>{0, 1, 0.5};
    }
    void normalizeValues()
    {
        QFETCH(std::vector<double>, values);
        QFETCH(std::vector<double>, expected);
        std::vector<double> v = values;
        // The values are changed in place and the same pointer comes back, so v holds the result
        // and there is nothing to release.
        QCOMPARE(Helper::NormalizeValues(v.data(), int(v.size())), v.data());
        QVERIFY(SameBits(v, expected));
    }

    void normalizeArrayScansAllButTheLast20Rows()
    {
        // 25 rows: rows 0..4 set the range 1..3; row 22 holds twice that
        // maximum and ends above 1.
        double** cells = Helper::NewGrid(25, 2);
        for (int x = 0; x < 25; ++x)
            cells[x][0] = cells[x][1] = 2.0;
        cells[0][0] = 1.0;
        cells[4][1] = 3.0;
        cells[22][0] = 6.0;
        cells[23][1] = -1.0;
        // The range is 3 - 1 = 2, so 2 becomes (2 - 1) / 2 = 0.5, 6 becomes 2.5 and -1 stays -1.
        // Rows 22 and 23 are scaled but not clamped to 0..1. Only the returned grid is freed here.
        Grid g{Helper::NormalizeArray(cells, 25, 2), 25};
        QCOMPARE(g.cells[0][0], 0.0);
        QCOMPARE(g.cells[4][1], 1.0);
        QCOMPARE(g.cells[10][0], 0.5);
        QCOMPARE(g.cells[22][0], 2.5);
        QCOMPARE(g.cells[23][1], -1.0);

        // 20 rows or fewer: against cell [0][0] alone, range the float 0.0001.
        double** small = Helper::NewGrid(20, 1);
        for (int x = 0; x < 20; ++x)
            small[x][0] = 3.0;
        small[0][0] = 2.0;
        Grid s{Helper::NormalizeArray(small, 20, 1), 20};
        QCOMPARE(s.cells[0][0], 0.0);
        // The divisor must be the float widened to double. Plain 0.0001 differs from it by more
        // than QCOMPARE tolerates for doubles.
        QCOMPARE(s.cells[5][0], 1.0 / double(0.0001f));
    }

    void histogramBands_data()
    {
        QTest::addColumn<std::vector<double>>("values");
        QTest::addColumn<int>("ySize");
        QTest::addColumn<std::vector<int>>("bands"); // band of each pair of rows (time bin), -1: no value
        // Range 0..100, 10 bands of 10.
        QTest::newRow("the maximum in the top band, 9.99 in band 0")
            << std::vector<double>{0, 0, 100, 100, 9.99, 9.99, 10, 10} << 10 << std::vector<int>{0, 9, 0, 1};
        // The stored minimum is the float 100000, above the true minimum
        // 99999.998: the band index would be -1.
        QTest::newRow("below the single-precision minimum: band 0")
            << std::vector<double>{99999.998, 99999.998, 100001, 100001} << 500 << std::vector<int>{0, 499};
        QTest::newRow("constant column: band 0") << std::vector<double>{7, 7, 7, 7} << 4 << std::vector<int>{0, 0};
        // A time bin of nothing but missing samples has no value in any band
        // (not a count of 0); one missing sample beside a value counts
        // nowhere.
        QTest::newRow("NaN counts nowhere")
            << std::vector<double>{kNaN, kNaN, 0, 0, 1, 1} << 2 << std::vector<int>{-1, 0, 1};
        QTest::newRow("a bin with one value counts it")
            << std::vector<double>{0, 0, kNaN, 1, 1, 1} << 2 << std::vector<int>{0, -2, 1};
    }
    void histogramBands()
    {
        QFETCH(std::vector<double>, values);
        QFETCH(int, ySize);
        QFETCH(std::vector<int>, bands);
        auto data = Column(values);
        Helper helper;
        helper.SetDataSet(data.get());
        // Each entry of bands stands for two rows, so values must hold twice as many entries; that
        // makes k = 2 and a full band count 2.
        const int xs = int(bands.size());
        Grid counts{helper.Get2DBinnedCounts(0, xs, ySize, 0, int(values.size())), xs};
        for (int x = 0; x < xs; ++x) {
            for (int y = 0; y < ySize; ++y) {
                const int band = bands[size_t(x)];
                const QString where = QString("bin %1 band %2").arg(x).arg(y);
                if (band == -1) {
                    QVERIFY2(std::isnan(counts.cells[x][y]), qPrintable(where));
                    continue;
                }
                // -2: one value, in the top band.
                const double expected = band == -2 ? (y == ySize - 1 ? 1.0 : 0.0) : (y == band ? 2.0 : 0.0);
                // Counts are whole numbers, so an exact comparison is right. The bands without
                // samples are checked for 0 as well.
                QVERIFY2(counts.cells[x][y] == expected, qPrintable(where));
            }
        }
    }

    void histogramNormalisedAgainstTheLargestCount()
    {
        // 30 time bins of 4 rows: bin 0 puts all four in band 0, the others
        // two and two.
        std::vector<double> v;
        for (int x = 0; x < 30; ++x) {
            const bool first = x == 0;
            // Bin 0 becomes 0, 0, 0, 0 and the others 0, 1, 1, 0. The largest count is therefore
            // 4, and a count of 2 is scaled to 2 / 4 = 0.5.
            v.insert(v.end(), {0.0, first ? 0.0 : 1.0, first ? 0.0 : 1.0, 0.0});
        }
        auto data = Column(v);
        Helper helper;
        helper.SetDataSet(data.get());
        Grid g{helper.Get2DBinnedItems(0, 30, 2, 0, int(v.size())), 30};
        QCOMPARE(g.cells[0][0], 1.0);
        QCOMPARE(g.cells[0][1], 0.0);
        QCOMPARE(g.cells[5][0], 0.5);
        QCOMPARE(g.cells[29][1], 0.5);
    }

    void minimumGrid()
    {
        // 1000 rows, 10 columns of k = 100, 7 cells of m = 14: column 0's
        // cells are rows 0..13, 14..27, ..., 84..97; rows 98, 99 in none.
        std::vector<double> v(1000);
        // The values fall with the row, so the minimum of a cell is at its last row: cell 0 ends
        // at row 13 and gives 987. A border off by one row would change the result.
        for (int i = 0; i < 1000; ++i)
            v[size_t(i)] = 1000.0 - i;
        v[98] = -50; // in no cell
        // Row 20 lies inside cell 1, rows 14 to 27, so that cell must report -7 rather than the
        // value of its last row.
        v[20] = -7;
        // Column 9 has cells up to row 997 only, so the missing sample in row 999 must leave its
        // last cell at 1000 - 997 = 3.
        v[999] = kNaN;
        auto data = Column(v);
        Helper helper;
        helper.SetDataSet(data.get());
        Grid g{helper.Get2DMinimumGrid(0, 10, 7), 10};
        QCOMPARE(g.cells[0][0], 1000.0 - 13);
        QCOMPARE(g.cells[0][1], -7.0);
        QCOMPARE(g.cells[0][6], 1000.0 - 97);
        QCOMPARE(g.cells[1][0], 1000.0 - 113);
        QCOMPARE(g.cells[9][6], 1000.0 - 997);
        // Fewer than one row per cell: all zero.
        Grid empty{helper.Get2DMinimumGrid(0, 10, 101), 10};
        // 100 rows into 101 cells give m = 0. The grid still has its full size, so the cell can be
        // read.
        QCOMPARE(empty.cells[3][50], 0.0);
    }

    void withoutDataOrAttribute()
    {
        Helper helper;
        // Without a data set the result is a zero-filled array of the requested length, not null,
        // so Take can copy and release it as usual.
        QVERIFY(SameBits(Take(helper.GetMaximumBinnedItems(0, 3), 3), {0, 0, 0}));
        auto data = Column({1, 2, 3, 4});
        helper.SetDataSet(data.get());
        // Four rows into two bins would give real averages for attribute 0, so the zeros come from
        // the attribute index being out of range.
        QVERIFY(SameBits(Take(helper.GetAverageBinnedItems(5, 2), 2), {0, 0}));
        Grid g{helper.Get2DBinnedItems(-1, 2, 2, 0, 4), 2};
        QCOMPARE(g.cells[1][1], 0.0);
    }
};

KELVORA_TEST_MAIN(TestTemporalDataHelper)
#include "tst_temporaldatahelper.moc"
