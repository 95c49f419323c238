/*
 * Checks the operations that derive new columns from the columns of a data set, both through the
 * plain processor and through its dialogs. Most expectations are worked out by hand or by a
 * second, simpler computation; the missing-sample tests instead run an operation on clean columns
 * and on the same columns with gaps and compare the two. Dialogs are driven by handlers queued in
 * ModalSeam before Process is called, in the order in which the questions will come. Progress and
 * cancelling are observed through CountingReporter, with small blocks so that a few thousand rows
 * give several reports.
 */
#include "Common/Widgets/modalseam.h"
#include "Common/progressreporter.h"
#include "DataHandler/Processor/Widgets/dataprocessordialogs.h"
#include "DataHandler/Processor/columnmath.h"
#include "DataHandler/dataset.h"
#include "DeadReckoningWizard/drdataprocessor.h"
#include "testmain.h"
#include "testsupport.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QtTest>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>

using Values = std::vector<double>;
// Lets a whole vector of doubles be a table cell; addColumn and QFETCH need the type known to
// QVariant.
Q_DECLARE_METATYPE(Values)

namespace {

const double kPi = 3.14159265358979323846;

// A data set of named columns (each column one vector of equal length).
std::unique_ptr<DataSet> MakeColumns(const QStringList& names, const std::vector<Values>& columns)
{
    // Turns columns into the rows that MakeDataSet takes. The row count comes from the first
    // column, so the others must be at least as long. For instance {1, 2} and {3, 4} become the
    // rows {1, 3} and {2, 4}.
    std::vector<std::vector<double>> rows;
    const size_t n = columns.empty() ? 0 : columns.front().size();
    for (size_t i = 0; i < n; ++i) {
        std::vector<double> row;
        for (const Values& column : columns)
            row.push_back(column[i]);
        rows.push_back(row);
    }
    // The raw pointer is taken over here, so the set ends with the returned object.
    return std::unique_ptr<DataSet>(TestSupport::MakeDataSet(names, rows));
}

Values Column(const DataSet& data, int attribute)
{
    // Reads through the row objects, whereas ColumnValues reads the stored array. Tests that use
    // this one therefore also check that the rows see a derived column.
    Values out;
    for (int i = 0; i < data.GetItemCount(); ++i)
        out.push_back(data.GetItem(i)->GetValue(attribute));
    return out;
}

// Every row holds exactly one value of every attribute.
bool Rectangular(const DataSet& data)
{
    // Checked from both sides: the stored columns must be as long as the row count, and the rows
    // must offer as many values as there are names. A column registered without values fails at
    // the first loop.
    for (int a = 0; a < data.GetAttributeCount(); ++a) {
        if (data.GetColumnLength(a) != data.GetItemCount())
            return false;
    }
    for (int i = 0; i < data.GetItemCount(); ++i) {
        if (data.GetItem(i)->GetValueCount() != data.GetAttributeCount())
            return false;
    }
    return true;
}

void CompareValues(const Values& actual, const Values& expected, double tolerance = 1e-12)
{
    // A failing check inside this helper leaves the helper alone. The test is marked as failed,
    // but the calling function goes on.
    QCOMPARE(actual.size(), expected.size());
    for (size_t i = 0; i < actual.size(); ++i) {
        // NaN needs its own branch, because comparisons with it are false and the tolerance test
        // below could not be met.
        if (std::isnan(expected[i])) {
            QVERIFY2(std::isnan(actual[i]), qPrintable(QString("row %1 is %2, expected NaN").arg(i).arg(actual[i])));
            continue;
        }
        // The tolerance is relative above 1 and absolute below: with 1e-12, an expected 50 allows
        // 5e-11 and an expected 0 allows 1e-12. A tolerance of 0 asks for equality.
        QVERIFY2(
            std::fabs(actual[i] - expected[i]) <= tolerance * std::max(1.0, std::fabs(expected[i])),
            qPrintable(
                QString("row %1: %2, expected %3").arg(i).arg(actual[i], 0, 'g', 17).arg(expected[i], 0, 'g', 17)));
    }
}

QPushButton* Button(QDialog* dialog, const QString& text)
{
    // The text must match exactly, and null means that no such button exists. resultsAtAnyScale
    // relies on that null to deal with dialogs without a Compute button.
    for (QPushButton* button : dialog->findChildren<QPushButton*>()) {
        if (button->text() == text)
            return button;
    }
    return nullptr;
}

QLineEdit* NameField(QDialog* dialog)
{
    // Direct children only, because a spin box has a line edit of its own inside, which a search
    // through all levels would find as well.
    const QList<QLineEdit*> edits = dialog->findChildren<QLineEdit*>(QString(), Qt::FindDirectChildrenOnly);
    return edits.isEmpty() ? nullptr : edits.first();
}

const double kNA = std::numeric_limits<double>::quiet_NaN();

// Irregular values, no two neighbours equal and none 0, different per seed.
Values Wave(int n, int seed)
{
    // The values depend on row and seed alone, so two calls give identical columns. The
    // comparisons of clean and gapped runs build on that. Row 0 with seed 0 gives 0.05, for
    // example, not 0.
    Values v(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i)
        v[size_t(i)] = std::sin(0.37 * i + seed) * (3 + seed) + 0.1 * ((i * 7 + seed) % 5) + 0.05;
    return v;
}

// A layout of missing samples, '.' a value and 'x' none, stretched or cut to
// n rows (its last character repeats).
QByteArray Layout(QByteArray layout, int n)
{
    // The last character is repeated up to n, so "x." over 60 rows is one gap and 59 values, and
    // "x" is a column without any value. The layout must hold at least one character, as its last
    // one is read here.
    while (layout.size() < n)
        layout.append(layout.back());
    return layout.left(n);
}

QByteArray Reversed(QByteArray layout)
{
    std::reverse(layout.begin(), layout.end());
    return layout;
}

// 'x' is a missing sample read as no number, 'i' one too large to hold:
// both are no value.
bool Gap(char c)
{
    return c == 'x' || c == 'i';
}

// The clean values with the layout's samples missing.
Values WithMissing(Values v, const QByteArray& layout)
{
    // The vector is a copy, so the caller's clean values stay as they are. The layout must cover
    // the rows of the vector.
    for (size_t i = 0; i < v.size(); ++i) {
        if (layout[int(i)] == 'x')
            v[i] = kNA;
        else if (layout[int(i)] == 'i')
            v[i] = std::numeric_limits<double>::infinity();
    }
    return v;
}

// A row per layout of missing samples (over 60 rows), for one operation.
void AddMissingLayouts(const char* what, int operation)
{
    // Gaps at the first and last row meet the edge rules of the window operations, and a run of
    // seven is longer than the narrower windows. The 'i' in the scattered layout puts an infinity
    // among the NaN gaps.
    const std::pair<const char*, QByteArray> layouts[] = {
        {"none", "."},
        {"scattered", "...x.........x.x...........i..........x...........x......."},
        {"in a run", "..................xxxxxxx..."},
        {"first row", "x."},
        {"last row", "...........................................................x"},
        {"whole column", "x"},
    };
    // The row gets its cells in the order operation, layout, so the calling _data function must
    // have declared these two columns in that order. Rows are named like "threshold, scattered".
    for (const auto& layout : layouts)
        QTest::addRow("%s, %s", what, layout.first) << operation << Layout(layout.second, 60);
}

// Equal to the bit where a value is expected, NaN where none is.
void CompareExactly(const Values& actual, const Values& expected, const QString& what)
{
    // No tolerance here: a gap must not disturb even the last bit of a result that does not depend
    // on it. An infinity where NaN is expected counts as wrong.
    QCOMPARE(actual.size(), expected.size());
    for (size_t i = 0; i < actual.size(); ++i) {
        const bool same = std::isnan(expected[i]) ? std::isnan(actual[i]) : actual[i] == expected[i];
        if (!same)
            QFAIL(qPrintable(QString("%1, row %2: %3, expected %4")
                                 .arg(what)
                                 .arg(i)
                                 .arg(actual[i], 0, 'g', 17)
                                 .arg(expected[i], 0, 'g', 17)));
    }
}

// A column's values as the set holds them (no row objects made).
Values ColumnValues(const DataSet& data, int attribute)
{
    // Copies the stored array, so the result stays usable after the data set is gone;
    // DeriveColumns depends on this, as its set is local.
    const double* v = data.GetColumnData(attribute);
    return Values(v, v + data.GetColumnLength(attribute));
}

// The operations whose result on a row comes from that row alone (the
// derivative: and the row before).
enum RowOperation {
    // The numbering starts at 0 here and again in the enum of window operations, so a number by
    // itself is ambiguous. DeriveColumns takes a kind next to it to tell the two apart.
    ThresholdRow,
    DerivativeRow,
    SubtractRow,
    AddRow,
    MultiplyRow,
    DivisionRow,
    NormalizeVectorRow,
    VedbaRow,
    PitchRollRow,
    RotateRow,
    CompassHeadingRow,
    CompassOffsetRow
};

// The operations over a window of rows, each with its window about row i:
// rows [i - before, i + after]; `edge` says what a row whose window does not
// fit gets.
enum WindowOperation {
    // The two wizard routines must stay last: DeriveColumns and the window test recognise them by
    // operation >= DrVedba9.
    MovingAverage5,
    MovingAverageEven4,
    MovingAverage1,
    StaticDynamic6,
    Odba7,
    Energy6,
    DrVedba9,
    DrPitchRoll8
};
// For a row without a full window: the first takes the row's own sample, so a gap there counts;
// the second uses the rows that exist; the third writes 0, so a gap nearby does not show.
enum WindowEdge { KeepsItsOwn, ClippedWindow, Zero };
struct WindowRule
{
    int before;
    int after;
    WindowEdge edge;
};

// The width in a name is not always the number of rows read. Width 4 reads two rows on either
// side, five in all, and width 6 reads seven; the energy of width 6 reads exactly six, three
// before and two after. The wizard routines of 9 and 8 both read four on either side.
WindowRule RuleOf(int operation)
{
    switch (operation) {
    case MovingAverage5: return {2, 2, KeepsItsOwn};
    case MovingAverageEven4: return {2, 2, KeepsItsOwn};
    case MovingAverage1: return {0, 0, KeepsItsOwn};
    case StaticDynamic6: return {3, 3, KeepsItsOwn};
    case Odba7: return {3, 3, KeepsItsOwn};
    case Energy6: return {3, 2, ClippedWindow};
    case DrVedba9: return {4, 4, Zero};
    default: return {4, 4, Zero};
    }
}

// The new columns an operation derives from the columns a, b, c, p, r.
std::vector<Values> DeriveColumns(int kind, int operation, const std::vector<Values>& columns,
                                  ProgressReporter* progress = nullptr)
{
    // Kind 1 takes a row operation, kind 2 a window operation and another kind runs Normalize. The
    // data set lives for this call alone and the new columns are returned as copies, in the order
    // in which the processor lists them.
    auto data = MakeColumns({"a", "b", "c", "p", "r"}, columns);
    const int n = data->GetItemCount();
    std::vector<Values> out;
    // These routines work on plain arrays and write into buffers the caller provides, so the
    // outputs are sized to n before the call. No processor takes part, and the progress reporter
    // is not used on this path.
    if (kind == 2 && operation >= DrVedba9) {
        // The dead-reckoning routines of the same windows.
        const double* x = data->GetColumnData(0);
        const double* y = data->GetColumnData(1);
        const double* z = data->GetColumnData(2);
        if (operation == DrVedba9) {
            out.assign(1, Values(size_t(n)));
            DRDataProcessor::ComputeVeDBA(x, y, z, n, 9, out[0].data());
        } else {
            out.assign(2, Values(size_t(n)));
            DRDataProcessor::ComputePitchRoll(x, y, z, n, 8, out[0].data(), out[1].data());
        }
        return out;
    }
    DataProcessor processor;
    processor.SetDataSet(data.get());
    processor.SetProgressReporter(progress);
    bool done = false;
    if (kind == 1) {
        switch (operation) {
        case ThresholdRow: done = processor.DeriveThreshold("t", 0, 0.5); break;
        case DerivativeRow: done = processor.DeriveDerivative("d", 0); break;
        case SubtractRow: done = processor.DeriveBasicFunction("f", 0, DataProcessor::Subtract, 1); break;
        case AddRow: done = processor.DeriveBasicFunction("f", 0, DataProcessor::Add, 1); break;
        case MultiplyRow: done = processor.DeriveBasicFunction("f", 0, DataProcessor::Multiply, 1); break;
        case DivisionRow: done = processor.DeriveBasicFunction("f", 0, DataProcessor::Division, 1); break;
        case NormalizeVectorRow: done = processor.DeriveNormalizeVector(0, 1, 2); break;
        case VedbaRow: done = processor.DeriveVedba("v", 0, 1, 2); break;
        case PitchRollRow: done = processor.DerivePitchRoll(0, 1, 2); break;
        case RotateRow: done = processor.DeriveRotate(0, 1, 2, 3, 4); break;
        // Column c is handed over here too, but the row test expects a gap to show just where a
        // has one.
        case CompassHeadingRow: done = processor.DeriveHeading("h", 3, 4, 0, 1, 2, false, 0, 0); break;
        case CompassOffsetRow: done = processor.DeriveCompassOffset(0, 1, 2, 0.5, -1.0, 2.0); break;
        }
    } else if (kind == 2) {
        switch (operation) {
        case MovingAverage5: done = processor.DeriveMovingAverage("m", 0, 5); break;
        case MovingAverageEven4: done = processor.DeriveMovingAverage("m", 0, 4); break;
        case MovingAverage1: done = processor.DeriveMovingAverage("m", 0, 1); break;
        case StaticDynamic6: done = processor.DeriveStaticDynamicAcc(0, 1, 2, 6); break;
        case Odba7: done = processor.DeriveOdba("o", 0, 1, 2, 7); break;
        case Energy6: done = processor.DeriveEnergy("e", 0, 6); break;
        }
    } else {
        done = processor.DeriveNormalize("n", 0);
    }
    // A refused or cancelled operation returns no columns. The callers check the clean run for
    // being non-empty, so that a refusal cannot pass as two equal empty results.
    if (!done)
        return out;
    for (const DerivedAttribute& added : processor.GetNewAttributes())
        out.push_back(ColumnValues(*data, added.attributeIndex));
    return out;
}

// Columns a, b, c, p, r of n rows: clean, or with the layout's samples
// missing in a and the reversed layout's in c.
std::vector<Values> FiveColumns(int n, const QByteArray* layout = nullptr)
{
    // The column number is the seed, so the five columns differ. With a layout, a gets the gaps as
    // given and c gets them mirrored: a gap in the first row of a is matched by one in the last
    // row of c. b, p and r stay complete.
    std::vector<Values> columns;
    for (int k = 0; k < 5; ++k)
        columns.push_back(Wave(n, k));
    if (layout) {
        columns[0] = WithMissing(columns[0], *layout);
        columns[2] = WithMissing(columns[2], Reversed(*layout));
    }
    return columns;
}

// A reporter that counts what it is told and cancels after `cancelAfter`
// updates (never when negative).
class CountingReporter : public ProgressReporter
{
public:
    // With the default of -1 the reporter never cancels. With 0 it would count as cancelled before
    // the first update.
    explicit CountingReporter(int cancelAfter = -1)
        : m_CancelAfter(cancelAfter)
    {
    }
    void Start(const QString&, qint64 maximum) override
    {
        ++starts;
        this->maximum = maximum;
    }
    void Update(qint64 value) override
    {
        // The count goes up before the next question, so cancelAfter = 1 lets one block finish and
        // then stops the run.
        ++updates;
        // Once a value fails to exceed the one before it, the flag stays false. last starts at 0,
        // so the first report must already be above 0.
        rising = rising && value > last;
        last = value;
    }
    void Finish() override { ++finishes; }
    bool Cancelled() const override { return m_CancelAfter >= 0 && updates >= m_CancelAfter; }

    int starts = 0;
    int updates = 0;
    int finishes = 0;
    qint64 maximum = 0;
    qint64 last = 0;
    bool rising = true;

private:
    int m_CancelAfter;
};

} // namespace

// QtTest runs the slots in the order declared. A slot ending in _data fills the table first, then
// its partner runs once per row; init runs ahead of each such run.
class TestDataProcessor : public QObject
{
    Q_OBJECT
private slots:
    void init();

    void operationNames();
    void movingAverage_data();
    void movingAverage();
    void movingAverageRefusesWindowBelowOne();
    void movingAverageRunningSumStaysExact();
    void movingAverageConfinesNonFiniteSamples();
    void basicFunction_data();
    void basicFunction();
    void divisionByZeroKeepsRangesFinite();
    void derivative();
    void normalize_data();
    void normalize();
    void normalizeVector();
    void vedba();
    void odba();
    void odbaIsSumOfAbsoluteDynamicParts();
    void pitchRollAgainstGeometry();
    void staticDynamicAcc();
    void derivedColumnsNeverShareAName_data();
    void derivedColumnsNeverShareAName();
    void refusals_data();
    void refusals();
    void incompleteColumnsAreRefused();
    void unwrapAngles_data();
    void unwrapAngles();
    void unwrapManyTurnsKeepsPrecision();
    void unwrapFromDataSet();
    void haversine_data();
    void haversine();
    void correlation_data();
    void correlation();

    void processThroughDialog();
    void processOdbaThroughDialog();
    void processCancelAddsNothing();
    void processRefusesNameThatBreaksCsv();
    void deriveRefusesEmptyName_data();
    void deriveRefusesEmptyName();
    void processAsksAgainForEmptyName_data();
    void processAsksAgainForEmptyName();
    void processNormalizeVectorNames();
    void oneRowResultsLackWhereTheRowLacks_data();
    void oneRowResultsLackWhereTheRowLacks();
    void windowResultsLackWhereTheWindowHolds_data();
    void windowResultsLackWhereTheWindowHolds();
    void normalizeOfTheValuesPresent_data();
    void normalizeOfTheValuesPresent();
    void normalizeKeepsPrecisionAtAnOffset();
    void blocksGiveTheNumbersOfOnePass_data();
    void blocksGiveTheNumbersOfOnePass();
    void cancellingLeavesTheDataSetAsItWas_data();
    void cancellingLeavesTheDataSetAsItWas();
    void cancelThroughTheDialogSaysNothing();
    void resultsAtAnyScale_data();
    void resultsAtAnyScale();
};

void TestDataProcessor::init()
{
    // The queued answers and the list of questions are shared by the whole program. An answer left
    // over from one test would be given to the first dialog of the next.
    ModalSeam::ClearAnswers();
    ModalSeam::ClearAsked();
}

void TestDataProcessor::operationNames()
{
    QCOMPARE(DataProcessor::GetOperationName(0), QString("Moving Average"));
    QCOMPARE(DataProcessor::GetOperationName(1), QString("ODBA"));
    // The doubled ampersand is how Qt labels show a single one; a lone & would mark a shortcut
    // key.
    QCOMPARE(DataProcessor::GetOperationName(8), QString("Static && Dynamic Acceleration"));
    QCOMPARE(DataProcessor::GetOperationName(9), QString("GPS Import"));
    QCOMPARE(DataProcessor::GetOperationName(22), QString("Path Correction"));
    // One past the last name and one before the first both give an empty string, so an id out of
    // range is harmless here.
    QCOMPARE(DataProcessor::GetOperationName(23), QString());
    QCOMPARE(DataProcessor::GetOperationName(-1), QString());
}

void TestDataProcessor::movingAverage_data()
{
    QTest::addColumn<Values>("values");
    QTest::addColumn<int>("window");
    QTest::addColumn<Values>("expected");

    const Values ramp = {1, 2, 3, 4, 5, 6, 7};
    const Values squares = {1, 4, 9, 16, 25, 36, 49};
    QTest::newRow("odd window 5") << ramp << 5 << Values{1, 2, 3, 4, 5, 6, 7};
    // Row 1 is (1 + 4 + 9) / 3 = 14/3. The first and last row have no full window and keep their
    // own values 1 and 49.
    QTest::newRow("odd window 3, squares")
        << squares << 3 << Values{1, 14.0 / 3, 29.0 / 3, 50.0 / 3, 77.0 / 3, 110.0 / 3, 49};
    // An even window sums w + 1 values and divides by w + 1: (1+2+3+4+5)/5.
    QTest::newRow("even window 4") << ramp << 4 << Values{1, 2, 3, 4, 5, 6, 7};
    // Row 2 is (1 + 4 + 9 + 16 + 25) / 5 = 11. Row 1 has one row in front where two are needed, so
    // it keeps 4.
    QTest::newRow("even window 4, squares") << squares << 4 << Values{1, 4, 11, 18, 27, 36, 49};
    QTest::newRow("window 1 copies") << squares << 1 << squares;
    // Width 9 needs four rows on either side, which none of the seven rows has, so the output is a
    // copy of the input.
    QTest::newRow("window wider than the data") << squares << 9 << squares;
    QTest::newRow("window 99 on 3 rows") << Values{3, -1, 8} << 99 << Values{3, -1, 8};
    QTest::newRow("window exactly fits") << Values{2, 4, 9} << 3 << Values{2, 5, 9};
    // The default window of 32 must not inflate a constant (it would by 33/32).
    QTest::newRow("constant, window 32") << Values(40, 9.81) << 32 << Values(40, 9.81);
}

void TestDataProcessor::movingAverage()
{
    QFETCH(Values, values);
    QFETCH(int, window);
    QFETCH(Values, expected);

    // Filled with -1 so that a row the function failed to write stands out.
    Values out(values.size(), -1.0);
    QVERIFY(ColumnMath::MovingAverage(values.data(), values.size(), window, out.data()));
    CompareValues(out, expected, 1e-15);

    // The same through the data set: one new column, one value per row.
    auto data = MakeColumns({"v"}, {values});
    DataProcessor processor;
    processor.SetDataSet(data.get());
    QVERIFY(processor.DeriveMovingAverage("avg", 0, window));
    QCOMPARE(data->GetAttributeCount(), 2);
    QCOMPARE(data->GetAttributeName(1), QString("avg"));
    QCOMPARE(data->GetAttributeTypes()->at(1), Other);
    QVERIFY(Rectangular(*data));
    CompareValues(Column(*data, 1), expected, 1e-15);
    // The list of new attributes must agree with the set: the same name, and the index of the
    // appended column.
    QCOMPARE(processor.GetNewAttributes().size(), 1);
    QCOMPARE(processor.GetNewAttributes().at(0).attributeIndex, 1);
    QCOMPARE(processor.GetNewAttributes().at(0).name, QString("avg"));
}

void TestDataProcessor::movingAverageRefusesWindowBelowOne()
{
    const Values values = {1, 2, 3};
    // The sevens show that a refused call leaves the output untouched.
    Values out = {7, 7, 7};
    QVERIFY(!ColumnMath::MovingAverage(values.data(), 3, 0, out.data()));
    QCOMPARE(out, (Values{7, 7, 7}));

    auto data = MakeColumns({"v"}, {values});
    DataProcessor processor;
    processor.SetDataSet(data.get());
    // The derived operations must refuse such a width too, and before adding a column; the checks
    // below also want a reason in the error text.
    QVERIFY(!processor.DeriveMovingAverage("avg", 0, 0));
    QVERIFY(!processor.DeriveStaticDynamicAcc(0, 0, 0, 0));
    QVERIFY(!processor.DeriveOdba("odba", 0, 0, 0, -3));
    QCOMPARE(data->GetAttributeCount(), 1);
    QVERIFY(processor.GetNewAttributes().isEmpty());
    QVERIFY(!processor.GetErrorText().isEmpty());
}

void TestDataProcessor::movingAverageRunningSumStaysExact()
{
    // A long series on a large offset: a running sum that only adds and
    // subtracts drifts; the result must match a fresh sum at every row.
    const size_t n = 50000;
    Values values(n);
    for (size_t i = 0; i < n; ++i)
        values[i] = 1.0e6 + std::sin(0.37 * double(i)) * 1000.0 + (i % 7) * 0.001;
    const int window = 33;
    Values out(n);
    QVERIFY(ColumnMath::MovingAverage(values.data(), n, window, out.data()));
    // Half of 33 is 16, so a window holds 2 * 16 + 1 = 33 samples. The loop visits just the rows
    // with a full window, since the others keep their own sample.
    const size_t h = window / 2;
    double worst = 0.0;
    for (size_t i = h; i + h < n; ++i) {
        double sum = 0.0;
        for (size_t k = i - h; k <= i + h; ++k)
            sum += values[k];
        worst = std::max(worst, std::fabs(out[i] - sum / double(2 * h + 1)));
    }
    // Doubles near 1e6 are about 1.2e-10 apart, so this limit leaves room for ordinary rounding
    // over 33 terms but not for an error that grows along 50000 rows.
    QVERIFY2(worst < 1e-7, qPrintable(QString("largest deviation %1").arg(worst)));
}

void TestDataProcessor::movingAverageConfinesNonFiniteSamples()
{
    Values values(20, 2.0);
    values[5] = std::numeric_limits<double>::infinity();
    values[12] = std::numeric_limits<double>::quiet_NaN();
    Values out(values.size());
    QVERIFY(ColumnMath::MovingAverage(values.data(), values.size(), 3, out.data()));
    for (size_t i = 0; i < values.size(); ++i) {
        // Width 3 reaches one row to either side: the infinity at 5 touches rows 4 to 6 and the
        // NaN at 12 touches rows 11 to 13. A sum carried from row to row would keep the NaN for
        // good, so the rows behind must come out as exactly 2.0.
        const bool touched = (i >= 4 && i <= 6) || (i >= 11 && i <= 13);
        if (touched)
            QVERIFY2(!std::isfinite(out[i]), qPrintable(QString("row %1").arg(i)));
        else
            QVERIFY2(out[i] == 2.0, qPrintable(QString("row %1 is %2").arg(i).arg(out[i])));
    }
}

void TestDataProcessor::basicFunction_data()
{
    QTest::addColumn<int>("function");
    QTest::addColumn<Values>("expected");
    // a = {6, -3, 0, 5}, b = {2, 4, 0, 0}
    QTest::newRow("Subtract") << 0 << Values{4, -7, 0, 5};
    QTest::newRow("Add") << 1 << Values{8, 1, 0, 5};
    QTest::newRow("Multiply") << 2 << Values{12, -12, 0, 0};
    // A zero divisor gives 0, never inf or NaN.
    QTest::newRow("Division") << 3 << Values{3, -0.75, 0, 0};
    // The low-level function answers an unknown number with zeros, while the processor refuses it
    // and adds no column. The test checks both.
    QTest::newRow("unknown function") << 4 << Values{0, 0, 0, 0};
}

void TestDataProcessor::basicFunction()
{
    QFETCH(int, function);
    QFETCH(Values, expected);
    const Values a = {6, -3, 0, 5};
    const Values b = {2, 4, 0, 0};
    Values out(4, -1.0);
    ColumnMath::BasicFunction(a.data(), b.data(), 4, function, out.data());
    CompareValues(out, expected, 0.0);
    // The single-value function must agree with the loop over the arrays, including its zero for a
    // zero divisor.
    for (size_t i = 0; i < 4; ++i)
        QCOMPARE(ColumnMath::PerformFunction(a[i], b[i], function), expected[i]);

    auto data = MakeColumns({"a", "b"}, {a, b});
    DataProcessor processor;
    processor.SetDataSet(data.get());
    // Functions 0 to 3 are the known ones, so the expected return value follows from the number
    // itself.
    QCOMPARE(processor.DeriveBasicFunction("f", 0, function, 1), function <= 3);
    if (function <= 3) {
        QVERIFY(Rectangular(*data));
        CompareValues(Column(*data, 2), expected, 0.0);
    } else {
        QCOMPARE(data->GetAttributeCount(), 2);
    }
}

void TestDataProcessor::divisionByZeroKeepsRangesFinite()
{
    auto data = MakeColumns({"a", "b"}, {{1, 2, 3}, {0, 0.5, 0}});
    DataProcessor processor;
    processor.SetDataSet(data.get());
    QVERIFY(processor.DeriveBasicFunction("q", 0, DataProcessor::Division, 1));
    // 1/0 and 3/0 become 0, and 2/0.5 is 4. An infinity in the column would otherwise end up as
    // the maximum checked below.
    CompareValues(Column(*data, 2), {0, 4, 0}, 0.0);
    QCOMPARE(data->GetMinValue(2), 0.0f);
    QCOMPARE(data->GetMaxValue(2), 4.0f);
}

void TestDataProcessor::derivative()
{
    auto data = MakeColumns({"x", "y"}, {{1, 4, 9, 16}, {0, 0, 0, 0}});
    DataProcessor processor;
    processor.SetDataSet(data.get());
    QVERIFY(processor.DeriveDerivative("dx", 0));
    QVERIFY(Rectangular(*data));
    // Differences to the row before: 4 - 1, 9 - 4 and 16 - 9. Row 0 has no row before it and gets
    // 0. The step is not divided by a sampling interval.
    CompareValues(Column(*data, 2), {0, 3, 5, 7}, 0.0);
    QCOMPARE(data->GetMinValue(2), 0.0f);
    QCOMPARE(data->GetMaxValue(2), 7.0f);

    // A single row has no step.
    const Values one = {5};
    Values out = {-1};
    ColumnMath::Derivative(one.data(), 1, out.data());
    QCOMPARE(out[0], 0.0);
}

void TestDataProcessor::normalize_data()
{
    QTest::addColumn<Values>("values");
    QTest::addColumn<Values>("expected");
    // The scale is the deviation over n, not n - 1: for 1, 2, 3 the mean is 2 and the squares sum
    // to 2, so it is sqrt(2/3) and the outer values land at about 1.2247.
    const double z = 1.0 / std::sqrt(2.0 / 3.0);
    QTest::newRow("1 2 3") << Values{1, 2, 3} << Values{-z, 0, z};
    // Far from zero the spread must not be lost to the offset.
    QTest::newRow("offset 1e9") << Values{1e9 + 1, 1e9 + 2, 1e9 + 3} << Values{-z, 0, z};
    // The mean is 1 and the deviation 5, which puts the two values at exactly -1 and 1.
    QTest::newRow("two values") << Values{-4, 6} << Values{-1, 1};
    // No spread: 0 rather than NaN.
    QTest::newRow("constant") << Values{7, 7, 7, 7} << Values{0, 0, 0, 0};
    QTest::newRow("single row") << Values{42} << Values{0};
}

void TestDataProcessor::normalize()
{
    QFETCH(Values, values);
    QFETCH(Values, expected);
    auto data = MakeColumns({"v"}, {values});
    DataProcessor processor;
    processor.SetDataSet(data.get());
    QVERIFY(processor.DeriveNormalize("n", 0));
    QVERIFY(Rectangular(*data));
    CompareValues(Column(*data, 1), expected, 1e-9);
}

void TestDataProcessor::normalizeVector()
{
    // The three rows are the vectors (3, 0, 4) of length 5, a zero vector, and (0.001, 0.002,
    // 0.002) of length 0.003.
    auto data = MakeColumns({"ax", "ay", "az"}, {{3, 0, 1e-3}, {0, 0, 2e-3}, {4, 0, 2e-3}});
    DataProcessor processor;
    processor.SetDataSet(data.get());
    QVERIFY(processor.DeriveNormalizeVector(0, 1, 2));
    QCOMPARE(data->GetAttributeCount(), 6);
    QCOMPARE(data->GetAttributeName(3), QString("ax_norm"));
    QCOMPARE(data->GetAttributeName(4), QString("ay_norm"));
    QCOMPARE(data->GetAttributeName(5), QString("az_norm"));
    // One call adds three columns, listed in the order of the inputs with consecutive indices 3, 4
    // and 5.
    const QList<DerivedAttribute> added = processor.GetNewAttributes();
    QCOMPARE(added.size(), 3);
    QCOMPARE(added.at(0).attributeIndex, 3);
    QCOMPARE(added.at(2).attributeIndex, 5);
    QCOMPARE(added.at(2).name, QString("az_norm"));
    QVERIFY(Rectangular(*data));
    // Single-precision quotients.
    QCOMPARE(data->GetValue(0, 3), double(3.0f / 5.0f));
    QCOMPARE(data->GetValue(0, 4), 0.0);
    QCOMPARE(data->GetValue(0, 5), double(4.0f / 5.0f));
    // A zero vector gives zeros, not NaN.
    QCOMPARE(data->GetValue(1, 3), 0.0);
    QCOMPARE(data->GetValue(1, 4), 0.0);
    QCOMPARE(data->GetValue(1, 5), 0.0);
    // A small vector still comes out with length 1.
    const double lx = data->GetValue(2, 3), ly = data->GetValue(2, 4), lz = data->GetValue(2, 5);
    // The limit of 1e-6 suits components that were rounded to single precision.
    QVERIFY(std::fabs(std::sqrt(lx * lx + ly * ly + lz * lz) - 1.0) < 1e-6);
}

void TestDataProcessor::vedba()
{
    auto data = MakeColumns({"dx", "dy", "dz"}, {{3, 0.1, 0}, {4, 0, 0}, {12, 0, 0}});
    DataProcessor processor;
    processor.SetDataSet(data.get());
    QVERIFY(processor.DeriveVedba("VeDBA", 0, 1, 2));
    QVERIFY(Rectangular(*data));
    QCOMPARE(data->GetAttributeName(3), QString("VeDBA"));
    // sqrt(9 + 16 + 144) = 13 comes out exactly, so no tolerance is needed.
    QCOMPARE(data->GetValue(0, 3), 13.0);
    // The components are taken in single precision.
    QCOMPARE(data->GetValue(1, 3), double(0.1f));
    QCOMPARE(data->GetValue(2, 3), 0.0);
}

void TestDataProcessor::odba()
{
    // Window 3: static = mean of three neighbours; rows 0 and 4 have no full
    // window and keep the sample as static, so their dynamic part is 0.
    // x: static 1, 1, 1 on rows 1..3 -> |dyn| 1, 2, 1
    // y: static 0, 2, 2 on rows 1..3 -> |dyn| 0, 2, 4
    // z: a straight line is its own moving average -> 0
    auto data = MakeColumns({"x", "y", "z"}, {{0, 0, 3, 0, 0}, {0, 0, 0, 6, 0}, {1, 2, 3, 4, 5}});
    DataProcessor processor;
    processor.SetDataSet(data.get());
    QVERIFY(processor.DeriveOdba("ODBA", 0, 1, 2, 3));
    QVERIFY(Rectangular(*data));
    QCOMPARE(data->GetAttributeName(3), QString("ODBA"));
    // Row 2 adds 2 from x and 2 from y, row 3 adds 1 and 4. The end rows are 0 because their
    // static part is the sample itself.
    CompareValues(Column(*data, 3), {0, 1, 4, 5, 0});
    QCOMPARE(processor.GetNewAttributes().size(), 1);
    QCOMPARE(data->GetMaxValue(3), 5.0f);
}

void TestDataProcessor::odbaIsSumOfAbsoluteDynamicParts()
{
    Values x, y, z;
    for (int i = 0; i < 300; ++i) {
        // The offsets of -1.0 and 9.81 make sure that the static part is really taken off: left
        // in, it would dominate the sums.
        x.push_back(std::sin(i * 0.21) + 0.3 * std::cos(i * 1.7));
        y.push_back(0.5 * std::cos(i * 0.05) - 1.0);
        z.push_back(9.81 + 0.2 * std::sin(i * 2.3));
    }
    auto data = MakeColumns({"x", "y", "z"}, {x, y, z});
    DataProcessor processor;
    processor.SetDataSet(data.get());
    QVERIFY(processor.DeriveStaticDynamicAcc(0, 1, 2, 20));
    QVERIFY(processor.DeriveOdba("ODBA", 0, 1, 2, 20));
    // Three raw columns, then the static parts at 3 to 5, the dynamic parts at 6 to 8 and the ODBA
    // at 9. The loop below relies on these positions.
    QCOMPARE(data->GetAttributeCount(), 10);
    for (int i = 0; i < data->GetItemCount(); ++i) {
        const double expected =
            std::fabs(data->GetValue(i, 6)) + std::fabs(data->GetValue(i, 7)) + std::fabs(data->GetValue(i, 8));
        QVERIFY(std::fabs(data->GetValue(i, 9) - expected) < 1e-12);
    }
}

void TestDataProcessor::pitchRollAgainstGeometry()
{
    // Gravity seen by the sensor for pitch-only, roll-only and combined
    // tilts. "Pitch" is the inclination of the y axis, "Roll" that of the x
    // axis against the horizontal.
    const double t = 30.0 * kPi / 180.0;
    const double r = 20.0 * kPi / 180.0;
    // Row by row: y straight along gravity, a pitch of 30 degrees, a roll of 20 degrees, both at
    // once, and level.
    const Values x = {0, 0, std::sin(r), std::cos(t) * std::sin(r), 0};
    const Values y = {1, std::sin(t), 0, std::sin(t), 0};
    const Values z = {0, std::cos(t), std::cos(r), std::cos(t) * std::cos(r), 1};
    auto data = MakeColumns({"x", "y", "z"}, {x, y, z});
    DataProcessor processor;
    processor.SetDataSet(data.get());
    QVERIFY(processor.DerivePitchRoll(0, 1, 2));
    QCOMPARE(data->GetAttributeName(3), QString("Pitch"));
    QCOMPARE(data->GetAttributeName(4), QString("Roll"));
    QCOMPARE(processor.GetNewAttributes().size(), 2);
    QVERIFY(Rectangular(*data));
    CompareValues(Column(*data, 3), {90, 30, 0, 30, 0}, 1e-12);
    // With both tilts the x axis is inclined by less than the 20 degrees applied: asin(cos 30 *
    // sin 20) is about 17.2 degrees. Pitch stays at 30 in that row, as y does not depend on the
    // roll.
    const double combinedRoll = std::asin(std::cos(t) * std::sin(r)) * 180.0 / kPi;
    CompareValues(Column(*data, 4), {0, 0, 20, combinedRoll, 0}, 1e-12);
}

void TestDataProcessor::staticDynamicAcc()
{
    auto data =
        MakeColumns({"x", "y", "z"}, {{1, 2, 3, 4, 5, 6, 7}, {1, 4, 9, 16, 25, 36, 49}, {0, 0, 10, 0, 0, 0, 0}});
    DataProcessor processor;
    processor.SetDataSet(data.get());
    QVERIFY(processor.DeriveStaticDynamicAcc(0, 1, 2, 4));
    // The static columns come first and then the dynamic ones, in the axis order X, Y, Z. The
    // index arithmetic below, 3 + axis and 6 + axis, depends on it.
    const QStringList names = {"Static X Acc",  "Static Y Acc",  "Static Z Acc",
                               "Dynamic X Acc", "Dynamic Y Acc", "Dynamic Z Acc"};
    const QList<DerivedAttribute> added = processor.GetNewAttributes();
    QCOMPARE(added.size(), 6);
    for (int k = 0; k < 6; ++k) {
        QCOMPARE(data->GetAttributeName(3 + k), names[k]);
        QCOMPARE(added.at(k).name, names[k]);
        QCOMPARE(added.at(k).attributeIndex, 3 + k);
    }
    QVERIFY(Rectangular(*data));
    // Window 4 averages five values and divides by five.
    CompareValues(Column(*data, 3), {1, 2, 3, 4, 5, 6, 7});
    CompareValues(Column(*data, 4), {1, 4, 11, 18, 27, 36, 49});
    // The single 10 is spread as 10 / 5 = 2 over rows 2 to 4. Rows 0, 1, 5 and 6 have no full
    // window and keep their own 0.
    CompareValues(Column(*data, 5), {0, 0, 2, 2, 2, 0, 0});
    for (int i = 0; i < data->GetItemCount(); ++i) {
        // Compared exactly: the dynamic part is the sample minus the static part as stored, with
        // no rounding in between.
        for (int axis = 0; axis < 3; ++axis)
            QCOMPARE(data->GetValue(i, 6 + axis), data->GetValue(i, axis) - data->GetValue(i, 3 + axis));
    }
    // The ranges cover the new columns.
    QCOMPARE(data->GetMaxValue(8), 8.0f);
    QCOMPARE(data->GetMinValue(8), -2.0f);
}

// A derived column never takes the name of a column the set holds (a raw
// one the file brought, or its own of an earlier run): it is named apart,
// the raw values stay, and every column keeps its place.
namespace {
// Numbers for the table's step column; the test turns them back into calls in its switch.
enum DerivedStep { MovingAverageStep, BasicFunctionStep, NormalizeVectorStep, PitchRollStep, ConstantStep };
} // namespace

void TestDataProcessor::derivedColumnsNeverShareAName_data()
{
    QTest::addColumn<int>("step");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QStringList>("firstNames");
    QTest::addColumn<QStringList>("secondNames");
    QTest::newRow("moving average named like a raw column")
        << int(MovingAverageStep) << "Acc_Y" << QStringList{"Acc_Y_2"} << QStringList{"Acc_Y_3"};
    // This name is free at first, so the first run keeps it as it is and just the second gets a
    // suffix.
    QTest::newRow("moving average run twice under one name")
        << int(MovingAverageStep) << "avg" << QStringList{"avg"} << QStringList{"avg_2"};
    QTest::newRow("basic function named like a raw column")
        << int(BasicFunctionStep) << "Speed" << QStringList{"Speed_2"} << QStringList{"Speed_3"};
    QTest::newRow("normalize vector twice")
        << int(NormalizeVectorStep) << QString() << QStringList{"Acc_X_norm", "Acc_Y_norm", "Acc_Z_norm"}
        << QStringList{"Acc_X_norm_2", "Acc_Y_norm_2", "Acc_Z_norm_2"};
    // The suffixes are counted for each name by itself: the raw "Pitch" pushes the new ones to 2
    // and 3, while "Roll" is free in the first run.
    QTest::newRow("pitch and roll beside a raw pitch")
        << int(PitchRollStep) << QString() << QStringList{"Pitch_2", "Roll"} << QStringList{"Pitch_3", "Roll_2"};
    QTest::newRow("constant named like a raw column")
        << int(ConstantStep) << "Acc_Z" << QStringList{"Acc_Z_2"} << QStringList{"Acc_Z_3"};
}

void TestDataProcessor::derivedColumnsNeverShareAName()
{
    QFETCH(int, step);
    QFETCH(QString, name);
    QFETCH(QStringList, firstNames);
    QFETCH(QStringList, secondNames);
    const QStringList raw = {"Acc_X", "Acc_Y", "Acc_Z", "Speed", "Pitch"};
    const std::vector<Values> rawValues = {
        {1, 2, 3, 4, 5}, {0, 1, 0, 1, 0}, {9, 9, 8, 8, 7}, {0.5, 1.5, 2.5, 3.5, 4.5}, {10, 20, 30, 40, 50}};
    auto data = MakeColumns(raw, rawValues);
    // Grows by the names of each run, so the comparison below covers the raw columns, the earlier
    // results and the new ones, with their order.
    QStringList expected = raw;
    std::vector<Values> firstRun;
    for (const QStringList& names : {firstNames, secondNames}) {
        // One processor per request, as the main window makes it.
        DataProcessor processor;
        processor.SetDataSet(data.get());
        bool done = false;
        switch (step) {
        case MovingAverageStep: done = processor.DeriveMovingAverage(name, 0, 3); break;
        case BasicFunctionStep: done = processor.DeriveBasicFunction(name, 0, DataProcessor::Add, 1); break;
        case NormalizeVectorStep: done = processor.DeriveNormalizeVector(0, 1, 2); break;
        case PitchRollStep: done = processor.DerivePitchRoll(0, 1, 2); break;
        case ConstantStep: done = processor.DeriveConstantValue(name, 7.0); break;
        }
        QVERIFY2(done, qPrintable(processor.GetErrorText()));
        expected += names;
        // Names unique, every column in its place, the new ones at the end.
        QCOMPARE(*data->GetAttributeNames(), expected);
        const QList<DerivedAttribute> added = processor.GetNewAttributes();
        QCOMPARE(added.size(), names.size());
        for (int k = 0; k < names.size(); ++k) {
            QCOMPARE(added.at(k).name, names[k]);
            // The new columns are the last ones. In a first run with one name this is 6 - 1 + 0 =
            // 5, right behind the five raw columns.
            QCOMPARE(added.at(k).attributeIndex, expected.size() - names.size() + k);
        }
        // The raw columns and the first run's columns keep their values.
        for (int a = 0; a < raw.size(); ++a)
            QCOMPARE(Column(*data, a), rawValues[size_t(a)]);
        // Empty during the first run, so this checks nothing until the second, where it shows that
        // the earlier results were not overwritten.
        for (size_t k = 0; k < firstRun.size(); ++k)
            QCOMPARE(Column(*data, raw.size() + int(k)), firstRun[k]);
        // Filled once, after the first run. Filling it again in the second would mix the two runs.
        if (firstRun.empty()) {
            for (int k = 0; k < names.size(); ++k)
                firstRun.push_back(Column(*data, raw.size() + k));
        }
        QVERIFY(Rectangular(*data));
    }
}

void TestDataProcessor::refusals_data()
{
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("attributes");
    QTest::addColumn<int>("attribute");
    // In the first two cases the attribute number itself is 0, so the refusal must come from the
    // empty set. In the other two the set is fine and the number is not.
    QTest::newRow("no rows") << 0 << 2 << 0;
    QTest::newRow("no attributes") << 3 << 0 << 0;
    QTest::newRow("attribute -1") << 3 << 2 << -1;
    QTest::newRow("attribute past the end") << 3 << 2 << 2;
}

void TestDataProcessor::refusals()
{
    QFETCH(int, rows);
    QFETCH(int, attributes);
    QFETCH(int, attribute);
    QStringList names;
    for (int a = 0; a < attributes; ++a)
        names << QString("c%1").arg(a);
    // With no attributes the table still has three empty rows, and the check below expects the set
    // to count them.
    std::vector<std::vector<double>> table(size_t(rows), std::vector<double>(size_t(attributes), 1.0));
    std::unique_ptr<DataSet> data(TestSupport::MakeDataSet(names, table));
    QCOMPARE(data->GetItemCount(), rows);
    const int before = data->GetAttributeCount();
    DataProcessorDialogs processor;
    processor.SetDataSet(data.get());
    // The bad number is put in a different place from call to call, first, middle or last input,
    // so that checking just the first argument would not be enough.
    QVERIFY(!processor.DeriveMovingAverage("m", attribute, 3));
    QVERIFY(!processor.DeriveOdba("o", attribute, 0, 0, 3));
    QVERIFY(!processor.DeriveBasicFunction("b", 0, 0, attribute));
    QVERIFY(!processor.DeriveDerivative("d", attribute));
    QVERIFY(!processor.DeriveNormalize("n", attribute));
    QVERIFY(!processor.DeriveNormalizeVector(0, attribute, 0));
    QVERIFY(!processor.DeriveVedba("v", 0, 0, attribute));
    QVERIFY(!processor.DerivePitchRoll(attribute, 0, 0));
    QVERIFY(!processor.DeriveStaticDynamicAcc(0, attribute, 0, 3));
    // This call returns a column index instead of a bool, so its refusal is -1.
    QCOMPARE(processor.computeDifference("x", attribute, 0), -1);
    QCOMPARE(data->GetAttributeCount(), before);
    QVERIFY(processor.GetNewAttributes().isEmpty());
    QVERIFY(!processor.GetErrorText().isEmpty());

    if (rows == 0 || attributes == 0) {
        // Refused before any dialog opens.
        QVERIFY(!processor.Process(DataProcessor::MovingAverageOp));
        // No answer was queued, and the list of questions must be empty: an unusable set is
        // refused before the user is asked to fill in something that cannot be carried out.
        QVERIFY(ModalSeam::AskedQuestions().isEmpty());
        QVERIFY(processor.GetErrorText().contains("Invalid Data Set"));
    }
}

void TestDataProcessor::incompleteColumnsAreRefused()
{
    // An attribute registered without its values: a new column appended now
    // would sit under that attribute's name.
    auto data = MakeColumns({"a"}, {{1, 2, 3}});
    data->AddAttribute("no values yet", Other);
    DataProcessor processor;
    processor.SetDataSet(data.get());
    // Column 0 is complete and would do as an input. It is the other, empty column that rules out
    // adding one.
    QVERIFY(!processor.DeriveDerivative("d", 0));
    QVERIFY(!processor.DeriveStaticDynamicAcc(0, 0, 0, 3));
    QCOMPARE(data->GetAttributeCount(), 2);
    // The refusal must leave the empty column alone rather than fill it up.
    QCOMPARE(data->GetColumnLength(1), 0);
    QVERIFY(processor.GetNewAttributes().isEmpty());
    QVERIFY(!processor.GetErrorText().isEmpty());
}

void TestDataProcessor::unwrapAngles_data()
{
    QTest::addColumn<Values>("angles");
    QTest::addColumn<Values>("expected");
    const double p = kPi;
    // The step from 3 to -3 is -6, more than half a turn back, so a full turn is added: -3 + 6.283
    // = 3.283. The next row mirrors this with a turn taken off.
    QTest::newRow("jump back by 6") << Values{0, 3, -3} << Values{0, 3, -3 + 2 * p};
    QTest::newRow("jump forward by 6") << Values{0, -3, 3} << Values{0, -3, 3 - 2 * p};
    QTest::newRow("small steps untouched") << Values{0, 1, 2, 3, 2} << Values{0, 1, 2, 3, 2};
    QTest::newRow("single row") << Values{1.25} << Values{1.25};
    QTest::newRow("empty") << Values{} << Values{};
    // A step of exactly +pi stays +pi, one of exactly -pi stays -pi.
    QTest::newRow("step of +pi") << Values{0, p} << Values{0, p};
    QTest::newRow("step of -pi") << Values{0, -p} << Values{0, -p};
    // Several turns accumulate.
    QTest::newRow("two wraps one way") << Values{2.5, -2.5, -0.5, 1.5, -2.5}
                                       << Values{2.5, -2.5 + 2 * p, -0.5 + 2 * p, 1.5 + 2 * p, -2.5 + 4 * p};
    QTest::newRow("wrap there and back") << Values{3, -3, 0.5, -3} << Values{3, -3 + 2 * p, 0.5, -3 + 2 * p};
    // A step of several turns is taken out at once: 6 pi + 0.5 leaves 0.5, so removing a single
    // turn per row would not do.
    QTest::newRow("step of three turns") << Values{0, 6 * p + 0.5} << Values{0, 0.5};
}

void TestDataProcessor::unwrapAngles()
{
    QFETCH(Values, angles);
    QFETCH(Values, expected);
    CompareValues(DataProcessor::UnwrapAngles(angles.data(), angles.size()), expected, 1e-12);
}

void TestDataProcessor::unwrapManyTurnsKeepsPrecision()
{
    // A heading that turns steadily for 20000 turns, stored wrapped into
    // [-pi, pi): unwrapping must give back the straight line.
    const size_t n = 400000;
    const double step = 0.31;
    Values wrapped(n);
    // The remainder lies within half a turn of 0, which wraps the line. At 0.31 rad a row the
    // steps stay far below half a turn, so the unwrapping is unambiguous.
    for (size_t i = 0; i < n; ++i)
        wrapped[i] = std::remainder(step * double(i), 2 * kPi);
    const Values out = DataProcessor::UnwrapAngles(wrapped.data(), n);
    double worst = 0.0;
    for (size_t i = 0; i < n; ++i)
        worst = std::max(worst, std::fabs(out[i] - step * double(i)));
    // The line ends near 124000 rad. Adding a rounded 2 pi over and over would pile up its error
    // across the turns, and this limit guards against that.
    QVERIFY2(worst < 1e-6, qPrintable(QString("largest error %1 rad").arg(worst)));
}

void TestDataProcessor::unwrapFromDataSet()
{
    auto data = MakeColumns({"h", "o"}, {{0, 3, -3}, {1, 1, 1}});
    const int before = data->GetAttributeCount();
    DataProcessor processor; // no data set of its own needed
    // This overload returns an array made with new[] that the caller owns, so it is held by the
    // array form of unique_ptr.
    std::unique_ptr<double[]> out(processor.UnwrapAngles(data.get(), 0));
    QVERIFY(out);
    QCOMPARE(out[0], 0.0);
    QCOMPARE(out[1], 3.0);
    // -3 + 2 pi = 3.2831853, written with seven decimals, hence the limit of 1e-6.
    QVERIFY(std::fabs(out[2] - 3.2831853) < 1e-6);
    QCOMPARE(data->GetAttributeCount(), before);
    // Column 2 is one past the end. A bad column or a missing set gives null, with nothing to
    // free.
    QVERIFY(DataProcessor::UnwrapAngles(data.get(), 2) == nullptr);
    QVERIFY(DataProcessor::UnwrapAngles(data.get(), -1) == nullptr);
    QVERIFY(DataProcessor::UnwrapAngles(nullptr, 0) == nullptr);
}

void TestDataProcessor::haversine_data()
{
    QTest::addColumn<QPointF>("a");
    QTest::addColumn<QPointF>("b");
    QTest::addColumn<double>("km");
    QTest::addColumn<double>("tolerance");
    // The length of one degree on a sphere of radius 6371 km, about 111.19 km. The points hold
    // latitude as x and longitude as y, as the first two rows show.
    const double degree = 6371.0 * kPi / 180.0;
    QTest::newRow("one degree of longitude on the equator") << QPointF(0, 0) << QPointF(0, 1) << degree << 1e-9;
    QTest::newRow("one degree of latitude") << QPointF(10, 20) << QPointF(11, 20) << degree << 1e-9;
    QTest::newRow("same point") << QPointF(51.5, -0.12) << QPointF(51.5, -0.12) << 0.0 << 0.0;
    // Near the antipodes the formula is ill-conditioned; a metre is fine,
    // NaN is not.
    QTest::newRow("antipodes") << QPointF(0, 0) << QPointF(0, 180) << 6371.0 * kPi << 1e-3;
    QTest::newRow("antipodes off the equator") << QPointF(45, 10) << QPointF(-45, -170) << 6371.0 * kPi << 1e-3;
    QTest::newRow("nearly antipodal") << QPointF(33.3, 71.1) << QPointF(-33.3, -108.9) << 6371.0 * kPi << 1e-3;
    QTest::newRow("poles") << QPointF(90, 0) << QPointF(-90, 0) << 6371.0 * kPi << 1e-3;
}

void TestDataProcessor::haversine()
{
    QFETCH(QPointF, a);
    QFETCH(QPointF, b);
    QFETCH(double, km);
    QFETCH(double, tolerance);
    const double d = DataProcessor::HaversineDistance(a, b);
    // Checked first so that a NaN is reported as such and not as a wrong distance.
    QVERIFY2(std::isfinite(d), "distance is not finite");
    QVERIFY2(std::fabs(d - km) <= tolerance,
             qPrintable(QString("%1 km, expected %2").arg(d, 0, 'f', 9).arg(km, 0, 'f', 9)));
    // Swapping the two points must not change the distance, apart from rounding.
    QVERIFY(std::fabs(DataProcessor::HaversineDistance(b, a) - d) < 1e-9);
}

void TestDataProcessor::correlation_data()
{
    QTest::addColumn<int>("fromA");
    QTest::addColumn<int>("toA");
    QTest::addColumn<int>("fromB");
    QTest::addColumn<int>("toB");
    QTest::addColumn<double>("expected");
    // values: 1 2 3 4 | 8 6 4 2 | 5 5 5 5 | 2 4 6 8
    QTest::newRow("window with itself") << 0 << 4 << 0 << 4 << 1.0;
    // 1 2 3 4 against 2 4 6 8: a factor does not change the correlation, which stays 1.
    QTest::newRow("scaled copy") << 0 << 4 << 12 << 16 << 1.0;
    QTest::newRow("reversed") << 0 << 4 << 4 << 8 << -1.0;
    QTest::newRow("overlapping windows") << 0 << 3 << 1 << 4 << 1.0;
    // Unequal lengths, rows outside the set, reversed bounds and empty windows give 0, the same
    // number as no correlation, so the result does not tell a refusal apart.
    QTest::newRow("different lengths") << 0 << 4 << 4 << 7 << 0.0;
    QTest::newRow("past the last row") << 14 << 17 << 0 << 3 << 0.0;
    QTest::newRow("negative start") << -1 << 3 << 0 << 4 << 0.0;
    QTest::newRow("reversed bounds") << 4 << 0 << 8 << 4 << 0.0;
    // No variation: 0, not NaN.
    QTest::newRow("constant window") << 8 << 12 << 0 << 4 << 0.0;
    QTest::newRow("empty windows") << 3 << 3 << 5 << 5 << 0.0;
}

void TestDataProcessor::correlation()
{
    QFETCH(int, fromA);
    QFETCH(int, toA);
    QFETCH(int, fromB);
    QFETCH(int, toB);
    QFETCH(double, expected);
    // The values sit in column 1 beside a column of zeros, so reading the wrong column would give
    // 0 throughout.
    auto data = MakeColumns({"other", "v"}, {Values(16, 0.0), {1, 2, 3, 4, 8, 6, 4, 2, 5, 5, 5, 5, 2, 4, 6, 8}});
    const double r = DataProcessor::Correlation(data.get(), 1, fromA, toA, fromB, toB);
    QVERIFY2(std::fabs(r - expected) < 1e-12, qPrintable(QString("r = %1").arg(r)));
    // Column 2 does not exist in this set; it and a missing set give 0 as well.
    QCOMPARE(DataProcessor::Correlation(data.get(), 2, 0, 4, 0, 4), 0.0);
    QCOMPARE(DataProcessor::Correlation(nullptr, 0, 0, 4, 0, 4), 0.0);
}

void TestDataProcessor::processThroughDialog()
{
    auto data = MakeColumns({"a", "b"}, {{1, 2, 3, 4, 5, 6, 7}, {0, 0, 0, 0, 0, 0, 0}});
    QString title;
    // The handler plays the user and has to be queued before Process runs. It gets the dialog,
    // fills it in and returns the dialog's result code.
    ModalSeam::PushDialogHandler([&title](QDialog* dialog) {
        title = dialog->windowTitle();
        const QList<QComboBox*> combos = dialog->findChildren<QComboBox*>();
        const QList<QSpinBox*> spins = dialog->findChildren<QSpinBox*>();
        // An unexpected set of inputs makes the handler decline, so the test fails at Process
        // instead of reaching for an input that is not there.
        if (combos.size() != 1 || spins.size() != 1 || !NameField(dialog))
            return int(QDialog::Rejected);
        combos[0]->setCurrentIndex(0);
        spins[0]->setValue(4);
        NameField(dialog)->setText("smooth a");
        Button(dialog, "Compute")->click();
        return int(QDialog::Accepted);
    });
    DataProcessorDialogs processor;
    processor.SetDataSet(data.get());
    QVERIFY(processor.Process(DataProcessor::MovingAverageOp));
    QCOMPARE(title, QString("Moving average"));
    QCOMPARE(data->GetAttributeCount(), 3);
    QCOMPARE(data->GetAttributeName(2), QString("smooth a"));
    CompareValues(Column(*data, 2), {1, 2, 3, 4, 5, 6, 7});
    QCOMPARE(processor.GetNewAttributes().size(), 1);
    QCOMPARE(processor.GetNewAttributes().at(0).attributeIndex, 2);
    QCOMPARE(data->GetMaxValue(2), 7.0f);
    QVERIFY(processor.GetErrorText().isEmpty());

    // The next call starts with an empty list.
    ModalSeam::PushCancel();
    QVERIFY(!processor.Process(DataProcessor::DerivativeOp));
    QVERIFY(processor.GetNewAttributes().isEmpty());
    // The ids run from 0 over both groups of operations, so the sum of the two counts is the first
    // one that is not valid.
    QVERIFY(!processor.Process(DataProcessor::kOperationCount + DataProcessor::kFurtherOperationCount));
    QVERIFY(!processor.Process(-1));
}

void TestDataProcessor::processOdbaThroughDialog()
{
    auto data = MakeColumns({"x", "y", "z"}, {{0, 0, 3, 0, 0}, {0, 0, 0, 6, 0}, {1, 2, 3, 4, 5}});
    data->SetSamplingRate(25);
    int preset = -1;
    ModalSeam::PushDialogHandler([&preset](QDialog* dialog) {
        const QList<QComboBox*> combos = dialog->findChildren<QComboBox*>();
        QSpinBox* spin = dialog->findChild<QSpinBox*>();
        if (combos.size() != 3 || !spin)
            return int(QDialog::Rejected);
        // Read before the handler changes it, because the value the dialog opens with is part of
        // what is tested.
        preset = spin->value();
        for (int k = 0; k < 3; ++k)
            combos[k]->setCurrentIndex(k);
        // Width 3 instead of the preset gives the same expected column as the direct ODBA test.
        spin->setValue(3);
        NameField(dialog)->setText("ODBA");
        return int(QDialog::Accepted);
    });
    DataProcessorDialogs processor;
    processor.SetDataSet(data.get());
    QVERIFY(processor.Process(DataProcessor::OdbaOp));
    QCOMPARE(preset, 50); // two seconds at 25 Hz
    QCOMPARE(processor.GetNewAttributes().size(), 1);
    CompareValues(Column(*data, 3), {0, 1, 4, 5, 0});
}

void TestDataProcessor::processCancelAddsNothing()
{
    auto data = MakeColumns({"a"}, {{1, 2, 3}});
    DataProcessorDialogs processor;
    processor.SetDataSet(data.get());
    // One cancel is queued per operation, and a cancel is not an error, so the text stays empty.
    for (int id = 0; id < DataProcessor::kOperationCount; ++id) {
        ModalSeam::PushCancel();
        QVERIFY(!processor.Process(id));
        QVERIFY(processor.GetErrorText().isEmpty());
    }
    QCOMPARE(data->GetAttributeCount(), 1);
    // As many questions as operations: each request stopped at its first dialog and did not ask a
    // second one.
    QCOMPARE(ModalSeam::AskedQuestions().size(), DataProcessor::kOperationCount);
    // A processor without a data set refuses as well. No answer is queued for it.
    DataProcessorDialogs idle;
    QVERIFY(!idle.Process(0));
}

void TestDataProcessor::deriveRefusesEmptyName_data()
{
    QTest::addColumn<int>("operation");
    QTest::addColumn<QString>("name");
    // Two names times six operations give twelve rows. A name of blanks must be treated like an
    // empty one.
    for (const QString& name : {QString(), QString("   ")}) {
        const char* what = name.isEmpty() ? "empty" : "blank";
        for (int op :
             {int(DataProcessor::MovingAverageOp), int(DataProcessor::OdbaOp), int(DataProcessor::BasicFunctionOp),
              int(DataProcessor::DerivativeOp), int(DataProcessor::NormalizeOp), int(DataProcessor::VedbaOp)})
            QTest::newRow(qPrintable(QString("%1, %2").arg(DataProcessor::GetOperationName(op), what))) << op << name;
    }
}

void TestDataProcessor::deriveRefusesEmptyName()
{
    QFETCH(int, operation);
    QFETCH(QString, name);
    auto data = MakeColumns({"x", "y", "z"}, {{1, 2, 3}, {4, 5, 6}, {7, 8, 9}});
    DataProcessor processor;
    processor.SetDataSet(data.get());
    // Starts as true, so an operation missing from the switch would fail the check instead of
    // passing as refused.
    bool ok = true;
    switch (operation) {
    // The other arguments are valid throughout, with a width of 1 that fits three rows, so the
    // name is left as the one reason to refuse.
    case DataProcessor::MovingAverageOp: ok = processor.DeriveMovingAverage(name, 0, 1); break;
    case DataProcessor::OdbaOp: ok = processor.DeriveOdba(name, 0, 1, 2, 1); break;
    case DataProcessor::BasicFunctionOp: ok = processor.DeriveBasicFunction(name, 0, 0, 1); break;
    case DataProcessor::DerivativeOp: ok = processor.DeriveDerivative(name, 0); break;
    case DataProcessor::NormalizeOp: ok = processor.DeriveNormalize(name, 0); break;
    case DataProcessor::VedbaOp: ok = processor.DeriveVedba(name, 0, 1, 2); break;
    }
    QVERIFY(!ok);
    QCOMPARE(processor.GetErrorText(), "Derive Attributes: " + DataProcessor::EmptyNameText());
    QCOMPARE(data->GetAttributeCount(), 3);
    QVERIFY(processor.GetNewAttributes().isEmpty());
}

void TestDataProcessor::processAsksAgainForEmptyName_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("giveUp");
    QTest::newRow("empty, then named") << QString() << false;
    QTest::newRow("blank, then named") << QString("  ") << false;
    QTest::newRow("empty, then cancelled") << QString() << true;
}

// An empty name is refused like one holding a comma: the warning, and the
// dialog again as the user left it.
void TestDataProcessor::processAsksAgainForEmptyName()
{
    QFETCH(QString, name);
    QFETCH(bool, giveUp);
    auto data = MakeColumns({"a", "b"}, {{1, 2, 4}, {0, 0, 0}});
    // The first visit picks column "b" and a bad name. The next handler looks for exactly these
    // two settings.
    ModalSeam::PushDialogHandler([name](QDialog* dialog) {
        dialog->findChild<QComboBox*>()->setCurrentIndex(1);
        NameField(dialog)->setText(name);
        Button(dialog, "Compute")->click();
        return dialog->result();
    });
    // Queued between the two dialogs, because the warning comes between them; the answers are used
    // in the order in which they were pushed.
    ModalSeam::PushAnswer(int(QMessageBox::Ok)); // the warning
    QString kept;
    int keptAttribute = -1;
    // giveUp is captured by value, the rest by reference, so that kept and keptAttribute can be
    // read after Process has returned.
    ModalSeam::PushDialogHandler([&, giveUp](QDialog* dialog) {
        kept = NameField(dialog)->text();
        keptAttribute = dialog->findChild<QComboBox*>()->currentIndex();
        if (giveUp)
            return int(QDialog::Rejected);
        dialog->findChild<QComboBox*>()->setCurrentIndex(0);
        NameField(dialog)->setText("da");
        Button(dialog, "Compute")->click();
        return dialog->result();
    });
    DataProcessorDialogs processor;
    processor.SetDataSet(data.get());
    QCOMPARE(processor.Process(DataProcessor::DerivativeOp), !giveUp);
    QCOMPARE(kept, name);
    QCOMPARE(keptAttribute, 1);
    // Nothing may be left in the queue: a leftover would mean the warning or the second dialog
    // never came.
    QCOMPARE(ModalSeam::PendingAnswers(), 0);
    const QList<ModalSeam::Asked> asked = ModalSeam::AskedQuestions();
    // The dialog, the warning, and the dialog again.
    QCOMPARE(asked.size(), 3);
    QCOMPARE(asked[1].kind, ModalSeam::Kind::Warning);
    QCOMPARE(asked[1].title, QString("Invalid Attribute Name"));
    QCOMPARE(asked[1].text, DataProcessor::EmptyNameText());
    QVERIFY(processor.GetErrorText().isEmpty());
    if (giveUp) {
        QCOMPARE(data->GetAttributeCount(), 2);
        return;
    }
    QCOMPARE(*data->GetAttributeNames(), (QStringList{"a", "b", "da"}));
    // The differences of "a" are 0, 1, 2, those of "b" would be zeros, so this also shows that the
    // second choice was used and not the first.
    CompareValues(Column(*data, 2), {0, 1, 2});
}

void TestDataProcessor::processRefusesNameThatBreaksCsv()
{
    auto data = MakeColumns({"a"}, {{1, 2, 3}});
    ModalSeam::PushDialogHandler([](QDialog* dialog) {
        NameField(dialog)->setText("dx, raw");
        Button(dialog, "Compute")->click();
        // Read before Cancel is clicked, since that click sets the result too. Accepted at this
        // point would mean that Compute let the comma through, and the handler then returns
        // Accepted so that the test fails.
        const bool stillOpen = dialog->result() != QDialog::Accepted;
        // The user gives up after the warning.
        Button(dialog, "Cancel")->click();
        return stillOpen ? int(QDialog::Rejected) : int(QDialog::Accepted);
    });
    DataProcessorDialogs processor;
    processor.SetDataSet(data.get());
    QVERIFY(!processor.Process(DataProcessor::DerivativeOp));
    QCOMPARE(data->GetAttributeCount(), 1);
    bool warned = false;
    // The whole list is searched, because the dialog itself is recorded in it as well.
    for (const ModalSeam::Asked& asked : ModalSeam::AskedQuestions())
        warned = warned || (asked.kind == ModalSeam::Kind::Warning && asked.title == "Invalid Attribute Name");
    QVERIFY(warned);
}

void TestDataProcessor::processNormalizeVectorNames()
{
    auto data = MakeColumns({"X", "Y", "Z"}, {{0, 3}, {0, 0}, {2, 4}});
    ModalSeam::PushDialogHandler([](QDialog* dialog) {
        const QList<QComboBox*> combos = dialog->findChildren<QComboBox*>();
        // Z, X, Y chosen as the vector's X, Y, Z.
        combos[0]->setCurrentIndex(2);
        combos[1]->setCurrentIndex(0);
        combos[2]->setCurrentIndex(1);
        return int(QDialog::Accepted);
    });
    DataProcessorDialogs processor;
    processor.SetDataSet(data.get());
    QVERIFY(processor.Process(DataProcessor::NormalizeVectorOp));
    // The names follow the order in which the columns were picked, not their order in the set.
    QCOMPARE(*data->GetAttributeNames(), (QStringList{"X", "Y", "Z", "Z_norm", "X_norm", "Y_norm"}));
    // Row 0 is the vector (2, 0, 0), so its first part is 1. Row 1 is (4, 3, 0) with length 5,
    // which gives 4/5 and 3/5.
    QCOMPARE(data->GetValue(0, 3), 1.0);
    QCOMPARE(data->GetValue(1, 3), double(4.0f / 5.0f));
    QCOMPARE(data->GetValue(1, 4), double(3.0f / 5.0f));
}

// A row that lacks an input has no result; every other row has exactly the
// result it has without the missing samples.
void TestDataProcessor::oneRowResultsLackWhereTheRowLacks_data()
{
    QTest::addColumn<int>("operation");
    QTest::addColumn<QByteArray>("layout");
    const std::pair<RowOperation, const char*> operations[] = {
        {ThresholdRow, "threshold"},
        {DerivativeRow, "derivative"},
        {SubtractRow, "subtract"},
        {AddRow, "add"},
        {MultiplyRow, "multiply"},
        {DivisionRow, "division"},
        {NormalizeVectorRow, "normalize vector"},
        {VedbaRow, "VeDBA"},
        {PitchRollRow, "pitch and roll"},
        {RotateRow, "rotate"},
        {CompassHeadingRow, "compass heading"},
        {CompassOffsetRow, "compass offset"},
    };
    for (const auto& operation : operations)
        AddMissingLayouts(operation.second, operation.first);
}

void TestDataProcessor::oneRowResultsLackWhereTheRowLacks()
{
    QFETCH(int, operation);
    QFETCH(QByteArray, layout);
    const int n = layout.size();
    // Both runs start from the same generated values, so a difference between them can come from
    // the gaps alone.
    const std::vector<Values> clean = DeriveColumns(1, operation, FiveColumns(n));
    const std::vector<Values> got = DeriveColumns(1, operation, FiveColumns(n, &layout));
    QVERIFY(!clean.empty());
    QCOMPARE(got.size(), clean.size());
    // The inputs each operation reads: a (with the layout), b, c (with the
    // layout reversed), p, r.
    const QByteArray reversed = Reversed(layout);
    for (size_t k = 0; k < got.size(); ++k) {
        Values expected = clean[k];
        for (int i = 0; i < n; ++i) {
            const bool inA = Gap(layout[i]);
            const bool inC = Gap(reversed[i]);
            bool lacks = false;
            switch (operation) {
            // The difference also reads the row before, so one gap costs two results: a gap in row
            // 3 empties rows 3 and 4. Row 0 has no row before it to look at.
            case DerivativeRow: lacks = inA || (i > 0 && Gap(layout[i - 1])); break;
            case NormalizeVectorRow:
            case VedbaRow:
            case PitchRollRow:
            case RotateRow: lacks = inA || inC; break;
            // Three columns come out, each from its own axis: column 0 follows the gaps of a,
            // column 2 those of c, and column 1 comes from the complete b.
            case CompassOffsetRow: lacks = k == 0 ? inA : (k == 2 ? inC : false); break; // one axis a column
            default: lacks = inA; break; // a alone, or a and the complete b
            }
            if (lacks)
                expected[size_t(i)] = kNA;
        }
        CompareExactly(got[k], expected, QString("column %1").arg(k));
    }
}

// A result over a window has no value exactly where its window holds a
// missing sample, and elsewhere exactly the value it has without them.
void TestDataProcessor::windowResultsLackWhereTheWindowHolds_data()
{
    QTest::addColumn<int>("operation");
    QTest::addColumn<QByteArray>("layout");
    const std::pair<WindowOperation, const char*> operations[] = {
        {MovingAverage5, "moving average 5"},
        {MovingAverageEven4, "moving average 4"},
        {MovingAverage1, "moving average 1"},
        {StaticDynamic6, "static and dynamic acceleration 6"},
        {Odba7, "ODBA 7"},
        {Energy6, "energy 6"},
        {DrVedba9, "wizard VeDBA 9"},
        {DrPitchRoll8, "wizard pitch and roll 8"},
    };
    for (const auto& operation : operations)
        AddMissingLayouts(operation.second, operation.first);
}

void TestDataProcessor::windowResultsLackWhereTheWindowHolds()
{
    QFETCH(int, operation);
    QFETCH(QByteArray, layout);
    const int n = layout.size();
    const std::vector<Values> clean = DeriveColumns(2, operation, FiveColumns(n));
    const std::vector<Values> got = DeriveColumns(2, operation, FiveColumns(n, &layout));
    QVERIFY(!clean.empty());
    QCOMPARE(got.size(), clean.size());
    // One input (a) or three (a, b, c; c with the layout reversed).
    const bool three = operation == StaticDynamic6 || operation == Odba7 || operation >= DrVedba9;
    const QByteArray reversed = Reversed(layout);
    const WindowRule rule = RuleOf(operation);
    for (size_t k = 0; k < got.size(); ++k) {
        // The static and dynamic columns of one axis read that axis only.
        const bool perAxis = operation == StaticDynamic6;
        // The six columns are static X, Y, Z and dynamic X, Y, Z, so k % 3 is the axis: column 5
        // is the dynamic part of Z, axis 2, and follows the gaps of c.
        const int axis = perAxis ? int(k % 3) : -1;
        auto missingAt = [&](int row) {
            const bool inA = Gap(layout[row]);
            const bool inC = Gap(reversed[row]);
            if (perAxis)
                return axis == 0 ? inA : (axis == 2 ? inC : false);
            return inA || (three && inC);
        };
        Values expected = clean[k];
        for (int i = 0; i < n; ++i) {
            // For the moving average of 5, row 1 does not fit, since 1 - 2 is below 0; row 2 is
            // the first that does.
            const bool fits = i - rule.before >= 0 && i + rule.after < n;
            bool holds = false;
            // Three cases for the edges. The moving average of 5 at row 1 looks at row 1 alone.
            // The energy of 6 at row 1 looks at rows 0 to 3. The wizard VeDBA at row 1 keeps the 0
            // of the clean run even with a gap next to it, so holds stays false.
            if (fits || rule.edge == ClippedWindow) {
                for (int r = std::max(0, i - rule.before); r <= std::min(n - 1, i + rule.after); ++r)
                    holds = holds || missingAt(r);
            } else if (rule.edge == KeepsItsOwn) {
                holds = missingAt(i);
            }
            if (holds)
                expected[size_t(i)] = kNA;
        }
        CompareExactly(got[k], expected, QString("column %1").arg(k));
    }
}

// The centre and the scale are those of the values present; a missing
// sample stays without a value, and the tool says how many there were.
void TestDataProcessor::normalizeOfTheValuesPresent_data()
{
    // AddMissingLayouts writes an operation cell in front of the layout, so the column must exist
    // although the test does not fetch it.
    QTest::addColumn<int>("operation");
    QTest::addColumn<QByteArray>("layout");
    AddMissingLayouts("normalize", 0);
}

void TestDataProcessor::normalizeOfTheValuesPresent()
{
    QFETCH(QByteArray, layout);
    const int n = layout.size();
    const Values values = WithMissing(Wave(n, 0), layout);
    double sum = 0.0;
    int present = 0;
    for (double v : values) {
        if (std::isfinite(v)) {
            sum += v;
            ++present;
        }
    }
    // In the layout without any value this is 0.0 / 0, a NaN. It does no harm, because each
    // expected value is then set to no value anyway.
    const double mean = sum / present;
    double squares = 0.0;
    for (double v : values)
        squares += std::isfinite(v) ? (v - mean) * (v - mean) : 0.0;
    const double deviation = std::sqrt(squares / present);
    Values expected(static_cast<size_t>(n));
    // The scale divides by the number of values present, not by the number of rows; using n would
    // shrink it whenever a sample is missing.
    for (int i = 0; i < n; ++i)
        expected[size_t(i)] = std::isfinite(values[size_t(i)]) ? (values[size_t(i)] - mean) / deviation : kNA;

    auto data = MakeColumns({"v"}, {values});
    DataProcessor processor;
    processor.SetDataSet(data.get());
    QVERIFY(processor.DeriveNormalize("n", 0));
    CompareValues(Column(*data, 1), expected, 1e-12);
    // The count covers NaN and infinity alike. For the column without values the text must contain
    // "60 of 60 samples of v were missing".
    const int missing = n - present;
    if (missing == 0)
        QVERIFY(processor.GetDoneText().isEmpty());
    else
        QVERIFY2(processor.GetDoneText().contains(QString("%1 of %2 samples of v were missing").arg(missing).arg(n)),
                 qPrintable(processor.GetDoneText()));
}

// Normalize of a barometer column (1013.25 hPa, spread about 2e-4) over two
// million rows, a few readings missing: each value as many standard
// deviations from the mean as it lies, to the precision a double holds at
// that offset. The mean of the raw values summed plainly is off by some
// 1e-7 standard deviations here, visible in the 17 digits a saved file
// writes.
void TestDataProcessor::normalizeKeepsPrecisionAtAnOffset()
{
    const int n = 2000000;
    const double offset = 1013.25;
    Values values(static_cast<size_t>(n));
    std::uint64_t state = 2024;
    for (int i = 0; i < n; ++i) {
        // Unsigned arithmetic wraps by definition, so the sequence is the same on every run and
        // platform, which a library distribution would not promise.
        state = state * 6364136223846793005ULL + 1442695040888963407ULL;
        // The top 53 bits divided by 2 to the 53rd fit a double exactly, so the quotient stays
        // below 1 and is not rounded up to it.
        const double unit = double(state >> 11) / 9007199254740992.0; // [0, 1)
        // Every 1009th row, starting at row 3, has no value. An even spread 7e-4 wide has a
        // deviation of 7e-4 / sqrt(12), about 2.02e-4.
        values[size_t(i)] = i % 1009 == 3 ? kNA : offset + (unit - 0.5) * 7e-4;
    }
    // Independently: the deviations from the offset are exact in double;
    // in long double, about the exact mean, they lose nothing that shows.
    long double deviations = 0.0L;
    int present = 0;
    for (double v : values)
        if (std::isfinite(v)) {
            // Both are widened before the subtraction. Summing the small deviations in place of
            // the values keeps the sum from growing to about 2e9, where small digits would be
            // lost.
            deviations += (long double)v - (long double)offset;
            ++present;
        }
    const long double mean = (long double)offset + deviations / present;
    long double squares = 0.0L;
    for (double v : values)
        if (std::isfinite(v))
            squares += ((long double)v - mean) * ((long double)v - mean);
    const long double deviation = std::sqrt(squares / present);

    auto data = TestSupport::MakeColumnDataSet({"VL_Presure"}, {values});
    DataProcessor processor;
    processor.SetDataSet(data.get());
    QVERIFY(processor.DeriveNormalize("n", 0));
    const double* out = data->GetColumnData(1);
    double worst = 0.0;
    int valuesWhereNone = 0;
    for (int i = 0; i < n; ++i) {
        const double v = values[size_t(i)];
        // Adds 1 for a value where none belongs and for a missing one where a value belongs. The
        // loop gathers the count and the worst error, and both are checked once at the end.
        valuesWhereNone += std::isfinite(out[i]) != std::isfinite(v);
        if (std::isfinite(v))
            worst = std::max(worst, double(std::fabs(out[i] - ((long double)v - mean) / deviation)));
    }
    QCOMPARE(valuesWhereNone, 0);
    // The mean held as a double is within half a unit in the last place of
    // 1013.25 (5.7e-14), which is 2.8e-10 standard deviations.
    QVERIFY2(worst < 1e-9, qPrintable(QString("off by %1 standard deviations").arg(worst, 0, 'g', 3)));
}

namespace {
// Rows of a block between two reports in these tests: a week's blocks are
// far too long for a test under the sanitizers, and any size gives the
// same numbers.
const int kTestBlockRows = 4096;

// Numbers for the table's step column, shared by the block test and the cancel test. Each test has
// its own switch, and in both Normalize is the default case.
enum BlockStep { BlockMovingAverage, BlockStaticDynamic, BlockOdba, BlockEnergy, BlockDerivative, BlockNormalize };

// Runs one step on a data set; the new columns.
std::vector<Values> RunBlockStep(int step, DataSet* data, ProgressReporter* progress, bool* done)
{
    // Without a reporter the rows are worked through in one pass, and the block size set here then
    // makes no difference to the numbers. The result of the call goes to done; after a refusal the
    // returned list is empty.
    DataProcessor processor;
    processor.SetDataSet(data);
    processor.SetProgressReporter(progress);
    processor.SetProgressBlockRows(kTestBlockRows);
    switch (step) {
    case BlockMovingAverage: *done = processor.DeriveMovingAverage("m", 0, 33); break;
    case BlockStaticDynamic: *done = processor.DeriveStaticDynamicAcc(0, 1, 2, 32); break;
    case BlockOdba: *done = processor.DeriveOdba("o", 0, 1, 2, 9); break;
    case BlockEnergy: *done = processor.DeriveEnergy("e", 0, 10); break;
    case BlockDerivative: *done = processor.DeriveDerivative("d", 0); break;
    default: *done = processor.DeriveNormalize("n", 0); break;
    }
    std::vector<Values> out;
    for (const DerivedAttribute& added : processor.GetNewAttributes())
        out.push_back(ColumnValues(*data, added.attributeIndex));
    return out;
}

// Three columns over two blocks and a part, missing samples on and beside
// the block edges.
std::unique_ptr<DataSet> BlockData()
{
    const int block = kTestBlockRows;
    // 2 * 4096 + 1234 = 9426 rows, which makes three blocks with the last one shorter.
    const int n = 2 * block + 1234;
    std::vector<Values> columns;
    for (int k = 0; k < 3; ++k) {
        Values v(static_cast<size_t>(n));
        for (int i = 0; i < n; ++i)
            v[size_t(i)] = std::sin(i * 0.001 * (k + 1)) + 0.01 * (i % 7);
        // For the first column and the edge at 4096 the gaps are at 4076, 4095, 4096 and 4099; the
        // other columns have them one and two rows later. A window running across the edge thus
        // meets gaps on either side of it.
        for (int edge : {block, 2 * block})
            for (int d : {-20, -1, 0, 3})
                v[size_t(edge + d + k)] = kNA;
        columns.push_back(std::move(v));
    }
    return TestSupport::MakeColumnDataSet({"a", "b", "c"}, std::move(columns));
}
} // namespace

void TestDataProcessor::blocksGiveTheNumbersOfOnePass_data()
{
    QTest::addColumn<int>("step");
    QTest::addColumn<int>("passes");
    QTest::newRow("moving average") << int(BlockMovingAverage) << 1;
    QTest::newRow("static and dynamic acceleration") << int(BlockStaticDynamic) << 3;
    QTest::newRow("ODBA") << int(BlockOdba) << 1;
    QTest::newRow("energy") << int(BlockEnergy) << 1;
    QTest::newRow("derivative") << int(BlockDerivative) << 1;
    QTest::newRow("normalize") << int(BlockNormalize) << 1;
}

// Under a reporter the rows go a block at a time, telling it after each;
// the numbers are those of one pass over all rows.
void TestDataProcessor::blocksGiveTheNumbersOfOnePass()
{
    QFETCH(int, step);
    QFETCH(int, passes);
    // Two equal sets, because an operation adds its columns to the set it works on.
    auto whole = BlockData();
    auto blocks = BlockData();
    const int n = whole->GetItemCount();
    bool done = false;
    const std::vector<Values> expected = RunBlockStep(step, whole.get(), nullptr, &done);
    QVERIFY(done);
    CountingReporter progress;
    const std::vector<Values> got = RunBlockStep(step, blocks.get(), &progress, &done);
    QVERIFY(done);
    QCOMPARE(got.size(), expected.size());
    for (size_t k = 0; k < got.size(); ++k)
        CompareExactly(got[k], expected[k], QString("column %1").arg(k));
    // Rounded up: (9426 + 4095) / 4096 is 3 in whole numbers. The static and dynamic parts pass
    // over the rows once per axis, which makes 9 updates and a maximum of 28278.
    const int perPass = (n + kTestBlockRows - 1) / kTestBlockRows;
    QCOMPARE(progress.starts, 1);
    QCOMPARE(progress.finishes, 1);
    QCOMPARE(progress.updates, perPass * passes);
    QCOMPARE(progress.maximum, qint64(n) * passes);
    // One start and one finish even for three passes: the progress runs on across them and ends
    // exactly at the announced maximum.
    QCOMPARE(progress.last, progress.maximum);
    QVERIFY(progress.rising);
}

void TestDataProcessor::cancellingLeavesTheDataSetAsItWas_data()
{
    QTest::addColumn<int>("step");
    QTest::addColumn<int>("cancelAfter");
    QTest::newRow("moving average, first block") << int(BlockMovingAverage) << 1;
    // Three updates are as many as there are blocks, so here the cancel comes when the rows are
    // already worked out; the column must still not be added.
    QTest::newRow("moving average, last block") << int(BlockMovingAverage) << 3;
    // Two columns done, the third cancelled.
    QTest::newRow("static and dynamic acceleration, third axis") << int(BlockStaticDynamic) << 7;
    QTest::newRow("ODBA") << int(BlockOdba) << 2;
    QTest::newRow("energy") << int(BlockEnergy) << 2;
    QTest::newRow("normalize") << int(BlockNormalize) << 2;
}

void TestDataProcessor::cancellingLeavesTheDataSetAsItWas()
{
    QFETCH(int, step);
    QFETCH(int, cancelAfter);
    auto data = BlockData();
    const QStringList names = *data->GetAttributeNames();
    const quint64 revision = data->GetContentRevision();
    const Values first = ColumnValues(*data, 0);
    CountingReporter progress(cancelAfter);
    DataProcessor processor;
    processor.SetDataSet(data.get());
    processor.SetProgressReporter(&progress);
    processor.SetProgressBlockRows(kTestBlockRows);
    // Starts as true, so the check below cannot pass unless the operation itself reported that it
    // did not finish.
    bool done = true;
    switch (step) {
    case BlockMovingAverage: done = processor.DeriveMovingAverage("m", 0, 33); break;
    case BlockStaticDynamic: done = processor.DeriveStaticDynamicAcc(0, 1, 2, 32); break;
    case BlockOdba: done = processor.DeriveOdba("o", 0, 1, 2, 9); break;
    case BlockEnergy: done = processor.DeriveEnergy("e", 0, 10); break;
    default: done = processor.DeriveNormalize("n", 0); break;
    }
    QVERIFY(!done);
    QVERIFY(processor.WasCancelled());
    QVERIFY(processor.GetErrorText().isEmpty()); // a cancel is no failure to report
    QVERIFY(processor.GetNewAttributes().isEmpty());
    QCOMPARE(progress.updates, cancelAfter); // stopped at once
    QCOMPARE(progress.finishes, 1);
    QCOMPARE(*data->GetAttributeNames(), names);
    // The content revision must stay the same too, so that whoever compares it sees no reason to
    // refresh.
    QCOMPARE(data->GetContentRevision(), revision);
    // A column that was begun and left shorter than the others would show here.
    for (int a = 0; a < data->GetAttributeCount(); ++a)
        QCOMPARE(data->GetColumnLength(a), data->GetItemCount());
    CompareExactly(ColumnValues(*data, 0), first, "column a");
}

// Through the dialog as the main window runs it: the progress seam cancels,
// nothing is added and nothing is reported.
void TestDataProcessor::cancelThroughTheDialogSaysNothing()
{
    auto data = BlockData();
    const quint64 revision = data->GetContentRevision();
    ModalSeam::PushDialogHandler([](QDialog* dialog) {
        dialog->findChild<QSpinBox*>()->setValue(32);
        NameField(dialog)->setText("smooth");
        Button(dialog, "Compute")->click();
        return int(QDialog::Accepted);
    });
    // Cancels after two of the three blocks.
    CountingReporter progress(2);
    DataProcessorDialogs processor;
    processor.SetDataSet(data.get());
    processor.SetProgressReporter(&progress);
    processor.SetProgressBlockRows(kTestBlockRows);
    QVERIFY(!processor.Process(DataProcessor::MovingAverageOp));
    QVERIFY(processor.WasCancelled());
    QVERIFY(processor.GetErrorText().isEmpty());
    QCOMPARE(progress.starts, 1);
    QCOMPARE(progress.updates, 2);
    QCOMPARE(data->GetAttributeCount(), 3);
    QCOMPARE(data->GetContentRevision(), revision);

    // Not cancelled, the same request adds the column.
    ModalSeam::PushDialogHandler([](QDialog* dialog) {
        dialog->findChild<QSpinBox*>()->setValue(32);
        NameField(dialog)->setText("smooth");
        Button(dialog, "Compute")->click();
        return int(QDialog::Accepted);
    });
    // A new reporter on the same processor: the cancelled state must not stick to the next
    // request, and WasCancelled has to be false again afterwards.
    CountingReporter untouched;
    processor.SetProgressReporter(&untouched);
    QVERIFY(processor.Process(DataProcessor::MovingAverageOp));
    QVERIFY(!processor.WasCancelled());
    QCOMPARE(data->GetAttributeName(3), QString("smooth"));
    QCOMPARE(untouched.last, qint64(data->GetItemCount()));
}

void TestDataProcessor::resultsAtAnyScale_data()
{
    QTest::addColumn<int>("operation");
    QTest::addColumn<int>("exponent");
    // The normalized values and the angles do not depend on the size of the samples, whereas the
    // VeDBA is a length and grows with them.
    QTest::addColumn<bool>("scales"); // the result scales with the samples
    const struct
    {
        DataProcessor::Operation id;
        const char* name;
        bool scales;
    } operations[] = {{DataProcessor::NormalizeOp, "Normalize", false},
                      {DataProcessor::PitchRollOp, "Pitch and Roll", false},
                      {DataProcessor::NormalizeVectorOp, "Normalize Vector", false},
                      {DataProcessor::VedbaOp, "VeDBA", true}};
    // 2^66 is about 1e20, 2^531 1e160, 2^664 1e200, 2^996 1e300; and the
    // small ones whose squares vanish.
    for (const auto& op : operations) {
        // At 2^66 the squares reach about 5e39, beyond the largest float of 3.4e38 though far
        // inside a double. At 2^531 and above they overflow a double as well, and at -531 and -996
        // they shrink towards nothing.
        for (int exponent : {66, 531, 664, 996, -531, -996})
            QTest::addRow("%s at 2^%d", op.name, exponent) << int(op.id) << exponent << op.scales;
    }
}

// Each operation through its dialog on samples scaled by a power of two
// gives, to the bit, its result on the samples as logged (scaled alike
// where the result is a length): never 0.0 or no value for a result that
// fits, and nothing said of rows too large.
void TestDataProcessor::resultsAtAnyScale()
{
    QFETCH(int, operation);
    QFETCH(int, exponent);
    QFETCH(bool, scales);
    // A power of two changes just the exponent of a double. The largest sample, 9.75, stays below
    // 2^1000 and the smallest one above 2^-1000, so scaling loses no bit and the results can be
    // compared exactly.
    const double factor = std::ldexp(1.0, exponent);
    // Runs the whole way through the dialog at one scale and returns the new columns as copies. An
    // empty list means that Process refused, which the check on the unscaled run would catch. The
    // coverage text is written on success alone.
    auto run = [operation](double scale, QString* coverage) {
        Values columns[3] = {
            {0.3, -1.25, 0.0, 2.5, kNA, -0.75}, {-0.1, 0.5, 0.0, -9.5, 1.0, 0.25}, {9.75, 3.0, 0.0, 0.125, 2.0, -1.5}};
        for (Values& column : columns) {
            for (double& v : column)
                v *= scale;
        }
        auto data = MakeColumns({"X", "Y", "Z"}, {columns[0], columns[1], columns[2]});
        ModalSeam::PushDialogHandler([](QDialog* dialog) {
            const QList<QComboBox*> combos = dialog->findChildren<QComboBox*>();
            // The dialogs differ in how many columns they ask for, so up to three pickers are set,
            // to X, Y and Z in turn. Normalize, with a single input, works on X.
            for (int k = 0; k < std::min(3, int(combos.size())); ++k)
                combos[k]->setCurrentIndex(k);
            // Some of the operations name their columns themselves, so the name field may be
            // absent and is filled just where it exists.
            if (QLineEdit* name = NameField(dialog))
                name->setText("result");
            QPushButton* compute = Button(dialog, "Compute");
            // Where there is no Compute button, the handler accepts the dialog directly.
            if (!compute)
                return int(QDialog::Accepted);
            compute->click();
            return dialog->result();
        });
        DataProcessorDialogs processor;
        processor.SetDataSet(data.get());
        std::vector<Values> results;
        if (!processor.Process(operation))
            return results;
        *coverage = processor.GetCoverageText();
        // The three inputs are columns 0 to 2, so what was derived starts at 3.
        for (int attribute = 3; attribute < data->GetAttributeCount(); ++attribute)
            results.push_back(Column(*data, attribute));
        return results;
    };
    QString loggedText, scaledText;
    const std::vector<Values> logged = run(1.0, &loggedText);
    const std::vector<Values> scaled = run(factor, &scaledText);
    QVERIFY(!logged.empty());
    QCOMPARE(scaled.size(), logged.size());
    // The text on how many samples were used must not change with the scale; a row dropped as too
    // large would show up in it.
    QCOMPARE(scaledText, loggedText);
    for (size_t c = 0; c < logged.size(); ++c) {
        bool anyNonZero = false;
        for (size_t row = 0; row < logged[c].size(); ++row) {
            // Scaling the expected value by a power of two is exact as well, so a length can be
            // held to equality just like an angle.
            const double expected = scales ? logged[c][row] * factor : logged[c][row];
            const double got = scaled[c][row];
            const QString at = QStringLiteral("column %1 row %2: %3, expected %4")
                                   .arg(c)
                                   .arg(row)
                                   .arg(got, 0, 'g', 17)
                                   .arg(expected, 0, 'g', 17);
            QVERIFY2(got == expected || (std::isnan(got) && std::isnan(expected)), qPrintable(at));
            // Zeros would match at whatever scale if the unscaled results were zeros too. Asking
            // for at least one other value in each column rules that out.
            anyNonZero = anyNonZero || (std::isfinite(got) && got != 0.0);
        }
        QVERIFY(anyNonZero);
    }
    // Only the row that lacks a sample has no value; the zero vector and
    // every other row have theirs.
    for (const Values& column : scaled) {
        // Row 4 lacks its X sample, and X goes into all four operations. Row 2 is the zero vector,
        // which must give a number rather than none.
        for (size_t row = 0; row < column.size(); ++row)
            QCOMPARE(std::isnan(column[row]), row == 4);
    }
}

KELVORA_TEST_MAIN(TestDataProcessor)
#include "tst_dataprocessor.moc"
