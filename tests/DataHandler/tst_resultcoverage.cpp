/*
 * Checks when a derived column that lost values is reported to the user, and in which words. Three
 * of the tests drive ResultCoverage directly, with bare counts or hand-filled columns; the others
 * run a DataProcessor over a small data set whose Depth column follows a named layout. There,
 * Derive turns an operation name into a processor call, FewestWithValue recounts the added columns
 * on its own, and the processor's coverage text is compared with a sentence written out in the
 * data table. The data set has to be given to the processor before a run, and the new attributes
 * and the text are read after it.
 */
#include "DataHandler/Processor/dataprocessor.h"
#include "DataHandler/dataset.h"
#include "DataHandler/resultcoverage.h"
#include "testmain.h"
#include "testsupport.h"

#include <QtTest>

#include <cmath>
#include <functional>
#include <limits>
#include <vector>

namespace {

// NaN compares unequal even to itself, so presence is tested with std::isfinite and never with ==.
const double kCoverageNA = std::numeric_limits<double>::quiet_NaN();
// The expected numbers below are written out for this row count: 100 is 4000 / 40, 2000 is every
// other row, and the sentences spell "4,000". Changing it means changing those too.
constexpr int kCoverageRows = 4000;

// A column of kCoverageRows rows with a value only where `has` says so: a
// slow wave, so that windows and extremes have something to work on.
std::vector<double> SparseColumn(const std::function<bool(int)>& has, double offset = 10.0)
{
    // The wave stays within 5.3 of the offset, so at the default offset of 10 the values run from
    // about 4.7 to 15.3 and are finite on each row that `has` accepts.
    std::vector<double> v(kCoverageRows);
    for (int i = 0; i < kCoverageRows; ++i)
        v[size_t(i)] = has(i) ? offset + 5.0 * std::sin(i / 50.0) + 0.3 * std::cos(i / 7.0) : kCoverageNA;
    return v;
}

// Acc_X, Acc_Y: clean; Depth: the layout; Temp: a 1 Hz sensor sampled
// between Depth's samples (rows 20, 60, ...).
std::unique_ptr<DataSet> SparseData(const QString& layout)
{
    // The order of the names and of the columns has to match CoverageColumn, whose values are
    // passed on as column indices. Only Depth depends on the layout; the two full columns make
    // sure that a value lost in an operation with Depth is lost through Depth.
    return TestSupport::MakeColumnDataSet({"Acc_X", "Acc_Y", "Depth", "Temp"},
                                          {SparseColumn([](int) { return true; }, 0.0),
                                           SparseColumn([](int) { return true; }, 1.0), SparseColumn(TestSupport::SparseRows(layout)),
                                           SparseColumn([](int i) { return i % 40 == 20; }, 15.0)});
}

// Column indices in the data set SparseData builds.
enum CoverageColumn { CovAccX = 0, CovAccY = 1, CovDepth = 2, CovTemp = 3 };

// Runs the named operation with Depth among its inputs, so the layout decides how much of the
// result survives. The names are those of the data tables; except for "Depth - Temp" they are also
// the names the expected sentences begin with.
bool Derive(DataProcessor& p, const QString& operation)
{
    // A width of 32 gives a window of 33 rows, 16 on either side of the row, which is where the 16
    // special rows at each end come from.
    if (operation == "Moving Average")
        return p.DeriveMovingAverage("out", CovDepth, 32);
    if (operation == "ODBA")
        return p.DeriveOdba("out", CovAccX, CovAccY, CovDepth, 32);
    // Acc_X has a value on every row, so the difference has one exactly where Depth does.
    if (operation == "Basic Function")
        return p.DeriveBasicFunction("out", CovDepth, DataProcessor::Subtract, CovAccX);
    // A name of this test only: the processor runs a basic function here as well, and its sentence
    // starts with "Basic Function". Both inputs are sparse, on different rows.
    if (operation == "Depth - Temp")
        return p.DeriveBasicFunction("out", CovDepth, DataProcessor::Subtract, CovTemp);
    if (operation == "Derivative")
        return p.DeriveDerivative("out", CovDepth);
    if (operation == "Normalize")
        return p.DeriveNormalize("out", CovDepth);
    if (operation == "Normalize Vector")
        return p.DeriveNormalizeVector(CovAccX, CovAccY, CovDepth);
    if (operation == "VeDBA")
        return p.DeriveVedba("out", CovAccX, CovAccY, CovDepth);
    if (operation == "Pitch and Roll")
        return p.DerivePitchRoll(CovAccX, CovAccY, CovDepth);
    // Adds several columns, and only those fed by Depth become sparse. That is why the count is
    // taken from the sparsest one and the sentence names "Static Z Acc".
    if (operation == "Static & Dynamic Acceleration")
        return p.DeriveStaticDynamicAcc(CovAccX, CovAccY, CovDepth, 32);
    if (operation == "Compass Offset")
        return p.DeriveCompassOffset(CovAccX, CovAccY, CovDepth, 0.5, 0.5, 0.5);
    if (operation == "Energy")
        return p.DeriveEnergy("out", CovDepth, 32);
    if (operation == "Heading")
        return p.DeriveHeading("out", CovAccX, CovAccY, CovDepth, CovAccY, CovAccX, false, 0, 0);
    if (operation == "Rotate")
        return p.DeriveRotate(CovAccX, CovAccY, CovDepth, CovAccX, CovAccY);
    // The limit of 10 lies in the middle of Depth's wave, so the clean column has values on both
    // sides of it.
    if (operation == "Threshold")
        return p.DeriveThreshold("out", CovDepth, 10.0);
    // A name without a branch ends up here, and the caller's check of the return value fails, so a
    // misspelt row in the table can't pass unnoticed.
    return false;
}

// Rows with a value in the sparsest column the operation added.
qint64 FewestWithValue(const DataSet& data, const QList<DerivedAttribute>& added)
{
    // Starting from the row count makes it the upper bound. With an empty list it is returned
    // unchanged, as if nothing were missing, so the caller checks separately that a column was
    // added.
    qint64 fewest = data.GetItemCount();
    for (const DerivedAttribute& column : added) {
        const double* v = data.GetColumnData(column.attributeIndex);
        qint64 present = 0;
        // An infinite result counts as no value, the same as NaN.
        for (int i = 0; i < data.GetItemCount(); ++i)
            present += std::isfinite(v[i]) ? 1 : 0;
        fewest = std::min(fewest, present);
    }
    return fewest;
}

} // namespace

// Qt Test runs each private slot as a test, and a slot ending in _data fills the table for the
// slot of the same name, which then runs once per row. The column names given to addColumn have to
// match the variables in QFETCH.
class TestResultCoverage : public QObject
{
    Q_OBJECT
private slots:
    void whenToTell_data();
    void whenToTell();
    void densities_data();
    void densities();
    void sentenceAtAWeekOfRows();
    void sparseChannelsThroughEveryDerivedOperation_data();
    void sparseChannelsThroughEveryDerivedOperation();
    void nextRunForgetsTheNote();
};

// Clean data and a row-by-row operation on a sparse GPS column say
// nothing; a result that lost most of what its inputs held, or holds no
// value at all, is told.
void TestResultCoverage::whenToTell_data()
{
    QTest::addColumn<qint64>("withValue");
    QTest::addColumn<qint64>("rows");
    // Rows on which the inputs held something. The loss is measured against this count rather than
    // against all rows, which keeps a sparse input from being reported as a loss.
    QTest::addColumn<qint64>("inputRows");
    QTest::addColumn<bool>("tell");
    QTest::newRow("clean") << qint64(4000) << qint64(4000) << qint64(4000) << false;
    QTest::newRow("row by row on a fix every 40 rows") << qint64(100) << qint64(4000) << qint64(100) << false;
    QTest::newRow("half the rows") << qint64(2000) << qint64(4000) << qint64(4000) << false;
    // The limit is strict: 2000 of 4000 stays silent in the row above, 1999 is told.
    QTest::newRow("just under half of full inputs") << qint64(1999) << qint64(4000) << qint64(4000) << true;
    // Half of 1999 is 999.5, so 1000 is silent although it is only a quarter of all rows, and 999
    // in the next row is told.
    QTest::newRow("a long outage: kept what the inputs held") << qint64(1000) << qint64(4000) << qint64(1999) << false;
    QTest::newRow("under half of what the inputs held") << qint64(999) << qint64(4000) << qint64(1999) << true;
    QTest::newRow("a window over a fix every 40 rows") << qint64(1) << qint64(4000) << qint64(100) << true;
    // Zero is not less than half of zero, so a result without any value has to be told by a rule
    // of its own. An empty data set, the last row, is the exception.
    QTest::newRow("no value from no value") << qint64(0) << qint64(4000) << qint64(0) << true;
    QTest::newRow("no value from full inputs") << qint64(0) << qint64(4000) << qint64(4000) << true;
    QTest::newRow("no rows") << qint64(0) << qint64(0) << qint64(0) << false;
}

void TestResultCoverage::whenToTell()
{
    QFETCH(qint64, withValue);
    QFETCH(qint64, rows);
    QFETCH(qint64, inputRows);
    QFETCH(bool, tell);
    QCOMPARE(ResultCoverage::ShouldTell(withValue, rows, inputRows), tell);
}

void TestResultCoverage::densities_data()
{
    QTest::addColumn<qint64>("present");
    QTest::addColumn<qint64>("rows");
    QTest::addColumn<QString>("text");
    QTest::newRow("none") << qint64(0) << qint64(4000) << "no value at all";
    QTest::newRow("all") << qint64(4000) << qint64(4000) << "a value on every row";
    QTest::newRow("every other") << qint64(2000) << qint64(4000) << "a value on every other row";
    QTest::newRow("1 Hz in 40 Hz") << qint64(10000) << qint64(400000) << "a value on 1 row in 40";
    // 4000 / 3000 is not a whole number, so no "1 row in N" fits and the plain counts are
    // expected.
    QTest::newRow("most rows") << qint64(3000) << qint64(4000) << "a value on 3,000 of 4,000 rows";
    // One value would divide evenly into 1 row in 400,000, yet the counts are expected: a handful
    // of values says nothing about a regular spacing. Nine still reads as counts, while ten gives
    // 400,000 / 10, 1 row in 40,000.
    QTest::newRow("one value") << qint64(1) << qint64(400000) << "a value on 1 of 400,000 rows";
    QTest::newRow("a handful") << qint64(9) << qint64(400000) << "a value on 9 of 400,000 rows";
    QTest::newRow("ten") << qint64(10) << qint64(400000) << "a value on 1 row in 40,000";
}

void TestResultCoverage::densities()
{
    QFETCH(qint64, present);
    QFETCH(qint64, rows);
    QFETCH(QString, text);
    QCOMPARE(ResultCoverage::Density(present, rows), text);
}

// The sentence a user meets with a week's 1 Hz depth, counted from the
// columns themselves.
void TestResultCoverage::sentenceAtAWeekOfRows()
{
    // A value every 40 rows makes 10,000 in 400,000, which the sentence gives as 1 row in 40.
    const int n = 400000;
    std::vector<double> depth(size_t(n), kCoverageNA);
    std::vector<double> average(size_t(n), kCoverageNA);
    for (int i = 0; i < n; i += 40)
        depth[size_t(i)] = 3.0;
    // The only row of the result with a value, hence "1 of 400,000 rows has" in the singular.
    average[0] = 3.0;
    ResultCoverage coverage("Moving Average", n, ResultCoverage::Window);
    coverage.AddResult("Depth_avg", average.data());
    coverage.AddInput("Depth", depth.data(), n);
    coverage.AddInput("Depth", depth.data(), n); // the same column twice counts once
    QCOMPARE(coverage.WithValue(), qint64(1));
    QCOMPARE(coverage.Text(), QString("Moving Average: 1 of 400,000 rows has a value; the windows of the others hold "
                                      "missing samples (Depth has a value on 1 row in 40)."));
    // The cause is the part of the text after the semicolon, without the closing full stop.
    QCOMPARE(coverage.Cause(), QString("the windows of the others hold missing samples (Depth has a value on 1 row "
                                       "in 40)"));

    // The input stays as sparse as before and only the result is now full, so the silence below
    // shows that a sparse input alone is no reason to tell.
    std::fill(average.begin(), average.end(), 1.0);
    ResultCoverage clean("Moving Average", n, ResultCoverage::Window);
    clean.AddResult("Depth_avg", average.data());
    clean.AddInput("Depth", depth.data(), n);
    QVERIFY(!clean.ShouldTell());
    QCOMPARE(clean.Text(), QString());
    QCOMPARE(clean.Cause(), QString());
}

// Every derived operation on a 1 Hz depth in a 40 Hz file, every other row,
// one value and none, and on clean data: the count of rows with a value
// (found on the column itself) and the sentence, or no sentence.
void TestResultCoverage::sparseChannelsThroughEveryDerivedOperation_data()
{
    QTest::addColumn<QString>("operation");
    QTest::addColumn<QString>("layout");
    QTest::addColumn<qint64>("withValue");
    QTest::addColumn<QString>("text");
    // "The others" needs at least one row with a value; where the result is empty the wording of
    // everyWindow is expected instead.
    const QString windows = "the windows of the others hold missing samples";
    const QString everyWindow = "the window of every row holds missing samples";
    // These endings carry their own leading space and full stop, so they are always the last piece
    // of an expected sentence.
    const QString in40 = " (Depth has a value on 1 row in 40).";
    const QString other = " (Depth has a value on every other row).";
    const QString one = " (Depth has a value on 1 of 4,000 rows).";
    const QString noValue = " (Depth has no value at all).";
    const QString none = "none of the 4,000 rows has a value";
    // In these a result needs only the inputs' values on its own row, so the result has as many
    // values as Depth; the windowed ones also need neighbouring rows.
    const QStringList rowByRow = {"Basic Function", "Normalize", "Normalize Vector", "VeDBA",    "Pitch and Roll",
                                  "Compass Offset", "Heading",   "Rotate",           "Threshold"};
    const QStringList windowed = {"Moving Average", "ODBA", "Static & Dynamic Acceleration", "Energy", "Derivative"};

    for (const QString& op : windowed + rowByRow)
        QTest::newRow(qPrintable(op + ", clean")) << op << "clean" << qint64(kCoverageRows) << QString();
    // The 100 rows are all that Temp holds. Nothing it had was lost, so no sentence is expected.
    QTest::newRow("Depth - Temp, clean Depth") << "Depth - Temp"
                                               << "clean" << qint64(100) << QString();

    // A window of 33 rows holds a missing sample everywhere but at the
    // ends, where a row keeps its own value (16 rows at each end).
    QTest::newRow("Moving Average, 1 in 40")
        << "Moving Average"
        << "1 in 40" << qint64(1) << "Moving Average: 1 of 4,000 rows has a value; " + windows + in40;
    // Of the 32 end rows that keep their own value, every other one has a value: 8 at each end, 16
    // in all. With 1 in 40 only row 0 is left.
    QTest::newRow("Moving Average, every other row")
        << "Moving Average"
        << "every other row" << qint64(16) << "Moving Average: 16 of 4,000 rows have a value; " + windows + other;
    // The single value lies away from both ends, so every window around it holds missing samples
    // and no end row has a value to keep.
    QTest::newRow("Moving Average, one value")
        << "Moving Average"
        << "one value" << qint64(0) << "Moving Average: " + none + "; " + everyWindow + one;
    QTest::newRow("Moving Average, none")
        << "Moving Average"
        << "none" << qint64(0) << "Moving Average: " + none + "; " + everyWindow + noValue;
    QTest::newRow("ODBA, 1 in 40") << "ODBA"
                                   << "1 in 40" << qint64(1) << "ODBA: 1 of 4,000 rows has a value; " + windows + in40;
    QTest::newRow("ODBA, every other row")
        << "ODBA"
        << "every other row" << qint64(16) << "ODBA: 16 of 4,000 rows have a value; " + windows + other;
    QTest::newRow("ODBA, none") << "ODBA"
                                << "none" << qint64(0) << "ODBA: " + none + "; " + everyWindow + noValue;
    const QString sda = "Static & Dynamic Acceleration: ";
    QTest::newRow("Static & Dynamic, 1 in 40")
        << "Static & Dynamic Acceleration"
        << "1 in 40" << qint64(1) << sda + "1 of 4,000 rows has a value in Static Z Acc; " + windows + in40;
    QTest::newRow("Static & Dynamic, every other row")
        << "Static & Dynamic Acceleration"
        << "every other row" << qint64(16) << sda + "16 of 4,000 rows have a value in Static Z Acc; " + windows + other;
    QTest::newRow("Static & Dynamic, one value")
        << "Static & Dynamic Acceleration"
        << "one value" << qint64(0) << sda + "none of the 4,000 rows has a value in Static Z Acc; " + everyWindow + one;
    // The energy's window is clipped at the ends, never the row's own value.
    QTest::newRow("Energy, 1 in 40") << "Energy"
                                     << "1 in 40" << qint64(0) << "Energy: " + none + "; " + everyWindow + in40;
    // Even the clipped window of row 0 takes in row 1, which is missing in this layout, so the
    // ends give no value here, unlike in the moving average.
    QTest::newRow("Energy, every other row")
        << "Energy"
        << "every other row" << qint64(0) << "Energy: " + none + "; " + everyWindow + other;
    QTest::newRow("Energy, one value") << "Energy"
                                       << "one value" << qint64(0) << "Energy: " + none + "; " + everyWindow + one;
    // Row 0 of a derivative is 0 where it has a value; every later row
    // needs the row before it too.
    const QString steps = "the others or the rows before them hold missing samples";
    QTest::newRow("Derivative, 1 in 40") << "Derivative"
                                         << "1 in 40" << qint64(1)
                                         << "Derivative: 1 of 4,000 rows has a value; " + steps + in40;
    // Row 2 has a value but row 1 does not, and so on down the column, which leaves row 0 alone.
    QTest::newRow("Derivative, every other row")
        << "Derivative"
        << "every other row" << qint64(1) << "Derivative: 1 of 4,000 rows has a value; " + steps + other;
    // The single value is not on row 0 and the row before it is empty, so the result is empty and
    // the sentence changes from "the others" to "no row".
    QTest::newRow("Derivative, one value")
        << "Derivative"
        << "one value" << qint64(0) << "Derivative: " + none + "; no row and the row before it both hold a value" + one;
    // Two 1 Hz sensors sampled on different rows share none.
    QTest::newRow("Depth - Temp, 1 in 40")
        << "Depth - Temp"
        << "1 in 40" << qint64(0)
        << "Basic Function: " + none
               + "; no row holds a value in every input (Depth has a value on 1 row in 40; Temp has a value on 1 "
                 "row in 40).";
    // Row by row, a sparse channel keeps every value it had: not told,
    // however few; a channel of nothing gives nothing, told.
    for (const QString& op : rowByRow) {
        QTest::newRow(qPrintable(op + ", 1 in 40")) << op << "1 in 40" << qint64(100) << QString();
        QTest::newRow(qPrintable(op + ", every other row")) << op << "every other row" << qint64(2000) << QString();
        // One value in 4,000 rows is still all that Depth held, so even this result stays silent.
        QTest::newRow(qPrintable(op + ", one value")) << op << "one value" << qint64(1) << QString();
    }
    QTest::newRow("Basic Function, none")
        << "Basic Function"
        << "none" << qint64(0) << "Basic Function: " + none + "; no row holds a value in every input" + noValue;
    // An operation with one input says "its input holds no value"; those with several say that no
    // row holds a value in every input.
    QTest::newRow("Normalize, none") << "Normalize"
                                     << "none" << qint64(0)
                                     << "Normalize: " + none + "; its input holds no value" + noValue;
    QTest::newRow("Pitch and Roll, none")
        << "Pitch and Roll"
        << "none" << qint64(0)
        << "Pitch and Roll: none of the 4,000 rows has a value in Pitch; no row holds a value in every input" + noValue;
    QTest::newRow("Threshold, none") << "Threshold"
                                     << "none" << qint64(0)
                                     << "Threshold: " + none + "; its input holds no value" + noValue;
    QTest::newRow("Rotate, none")
        << "Rotate"
        << "none" << qint64(0)
        << "Rotate: none of the 4,000 rows has a value in Acc_X_Rotated; no row holds a value in every input" + noValue;
}

void TestResultCoverage::sparseChannelsThroughEveryDerivedOperation()
{
    QFETCH(QString, operation);
    QFETCH(QString, layout);
    QFETCH(qint64, withValue);
    QFETCH(QString, text);
    // Declared before the processor, which is given a bare pointer to it, so that the data set is
    // destroyed last.
    std::unique_ptr<DataSet> data = SparseData(layout);
    const int columnsBefore = data->GetAttributeCount();
    DataProcessor processor;
    processor.SetDataSet(data.get());
    QVERIFY2(Derive(processor, operation), qPrintable(processor.GetErrorText()));
    // The result is kept, told or not.
    QVERIFY(data->GetAttributeCount() > columnsBefore);
    // Counted on the columns themselves and not taken from the processor, so a wrong count in the
    // sentence can't confirm itself.
    QCOMPARE(FewestWithValue(*data, processor.GetNewAttributes()), withValue);
    QCOMPARE(processor.GetCoverageText(), text);
}

// A processor used again tells only of its last run.
void TestResultCoverage::nextRunForgetsTheNote()
{
    std::unique_ptr<DataSet> data = SparseData("1 in 40");
    DataProcessor processor;
    processor.SetDataSet(data.get());
    QVERIFY(processor.DeriveMovingAverage("sparse", CovDepth, 32));
    QVERIFY(!processor.GetCoverageText().isEmpty());
    // A clean run succeeds without a sentence, so a text left here could only come from the run
    // before.
    QVERIFY(processor.DeriveMovingAverage("clean", CovAccX, 32));
    QCOMPARE(processor.GetCoverageText(), QString());
    // Puts a sentence back first; without it the empty text after the refused run would prove
    // nothing.
    QVERIFY(processor.DeriveMovingAverage("sparse again", CovDepth, 32));
    QVERIFY(!processor.GetCoverageText().isEmpty());
    // A window of 0 is refused, and a refused run must clear the text as well.
    QVERIFY(!processor.DeriveMovingAverage("refused", CovDepth, 0));
    QCOMPARE(processor.GetCoverageText(), QString());
}

// The class has Q_OBJECT inside a .cpp file, so the moc output is included at the end, after the
// class definition it needs.
KELVORA_TEST_MAIN(TestResultCoverage)
#include "tst_resultcoverage.moc"
