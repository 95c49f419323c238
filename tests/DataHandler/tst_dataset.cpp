/*
 * Exercises DataSet as a table held in column arrays, where DataItem row objects, time texts,
 * value ranges and column summaries are views that must stay in step with those arrays. Sets are
 * built either from rows or from whole columns, then changed through one route and read back
 * through another, so a route that misses an update shows up. Revision numbers tie the parts
 * together: a change moves them on, and a refused one leaves them alone. The later tests cover
 * what limits a change: a column checkpoint that can put the attributes back, and a DataReading
 * that holds columns while work uses them.
 */
#include "DataHandler/datareading.h"
#include "DataHandler/dataset.h"
#include "DataHandler/minmaxpyramid.h"
#include "testmain.h"
#include "testsupport.h"

#include <QtTest>
#include <cmath>
#include <limits>
#include <memory>
#include <thread>
#include <vector>

// Qt Test runs the private slots in the order they are declared. A slot whose name ends in _data
// is not run as a test itself but fills the table for the slot of the same name, which then runs
// once per table row and picks up its values with QFETCH.
class TestDataSet : public QObject
{
    Q_OBJECT
private slots:
    void newSetDefaults();
    void rowsThroughItemsAndColumns();
    void addAttributeAppendsValueToEveryRow();
    void removeAttribute_data();
    void removeAttribute();
    void computeMinMax_data();
    void computeMinMax();
    void minMaxOfEmptySet();
    void rangeOfOneColumn();
    void setColumnValues();
    void columnCheckpoint();
    void attributeLookups();
    void axisOverridesAndBaselines();
    void itemValueEdits();
    void timeTexts();
    void findItem();
    void insertRowsAtFront();
    void typeNames();
    void columnSummaryPerAttributeAndRevision();
    void rowObjectsMadeOnDemand();
    void rowObjectsFollowInsertedRows_data();
    void rowObjectsFollowInsertedRows();
    void removedRowsTakeTheirObjectsAndTexts_data();
    void removedRowsTakeTheirObjectsAndTexts();
    void rowTimeRuns_data();
    void rowTimeRuns();
    void readingKeepsWhatWorkReads_data();
    void readingKeepsWhatWorkReads();
    void readingsEndWithTheirWork();
    void rangeOfALongColumn();
    void swappedColumnTakesTheArray();
};

namespace {

// A set of the given rows, adopted as columns: value of row r, column c is
// r * 10 + c.
std::unique_ptr<DataSet> ColumnSet(int rows, int columns)
{
    // The outer vector is indexed by column and the inner one by row, which is the layout
    // AdoptColumns takes. Row 2 of column 1 therefore holds 21.
    std::vector<std::vector<double>> values(static_cast<size_t>(columns));
    for (int c = 0; c < columns; ++c) {
        for (int r = 0; r < rows; ++r)
            values[static_cast<size_t>(c)].push_back(r * 10.0 + c);
    }
    auto data = std::make_unique<DataSet>();
    data->AdoptColumns(std::move(values));
    // Neither names nor types are given here, so a test that looks attributes up by name, or
    // checks the names, has to call SetAttributeNames itself.
    data->SetAttributeCount(columns);
    return data;
}

} // namespace

// The defaults are not alike: the list of names exists from the start and is empty, while the list
// of types is null until someone sets it. A null item is looked up without harm and gives -1.
void TestDataSet::newSetDefaults()
{
    DataSet data;
    QCOMPARE(data.GetAttributeCount(), 0);
    QCOMPARE(data.GetItemCount(), 0);
    QCOMPARE(data.GetSamplingRate(), 40);
    QVERIFY(data.GetAttributeNames()->isEmpty());
    QVERIFY(data.GetAttributeTypes() == nullptr);
    QCOMPARE(data.GetItemIndex(nullptr), -1);
}

// Mixes the two ways of adding a row and reads each back both through its item and through the
// column arrays, since both must show the same values.
void TestDataSet::rowsThroughItemsAndColumns()
{
    DataSet data;
    data.SetAttributeNames(new QStringList({"a", "b"}));
    data.SetAttributeTypes(new QList<AttributeType>({Other, Other}));
    data.SetAttributeCount(2);
    // Rows made by hand, as the slow readers do, and rows appended in bulk.
    auto* first = new DataItem();
    // The item collects its values while it belongs to no set. AddItem then makes them row 0, and
    // from there on the set's columns answer for them too.
    first->AddValue(1.5);
    first->AddValue(-2.0);
    first->SetTime("1");
    data.AddItem(first);
    const double second[] = {3.0, 4.0};
    // This row comes from a plain array and no DataItem is passed, yet GetItem(1) below still
    // returns an object for it.
    data.AppendRow(second, 2);

    QCOMPARE(data.GetItemCount(), 2);
    QCOMPARE(data.GetItem(0), first); // the handed-over object stays the row
    QCOMPARE(first->GetValue(1), -2.0);
    QCOMPARE(data.GetItem(1)->GetValue(0), 3.0);
    QCOMPARE(data.GetItemIndex(first), 0);
    QCOMPARE(data.GetItemIndex(data.GetItem(1)), 1);
    QCOMPARE(data.GetColumnLength(1), 2);
    QCOMPARE(data.GetColumnData(1)[1], 4.0);
    QCOMPARE(data.GetValue(1, 1), 4.0);
    QCOMPARE(first->GetValueCount(), 2);
    QCOMPARE(first->GetFirstValue(), 1.5);
    QCOMPARE(first->GetLastValue(), -2.0);

    // An item's index counts only within its own set: the same object that is row 0 above gives -1
    // here.
    DataSet other;
    QCOMPARE(other.GetItemIndex(first), -1);
}

// Adds a column in two steps, first the name and type and then one value per row through the
// items. The ranges are computed last, once the new column is filled.
void TestDataSet::addAttributeAppendsValueToEveryRow()
{
    DataSet* data = TestSupport::MakeDataSet({"x"}, {{1}, {2}, {3}});
    const quint64 before = data->GetRevision();
    data->AddAttribute("double", Other);
    // The new value is taken from column 0 of the same row, so row 2, which holds 3, gets 6.
    // AddValue puts it behind the existing value, at index 1.
    for (int i = 0; i < data->GetItemCount(); ++i)
        data->GetItem(i)->AddValue(2 * data->GetItem(i)->GetValue(0));
    data->ComputeMinMax();
    QCOMPARE(data->GetAttributeCount(), 2);
    QCOMPARE(data->GetAttributeName(1), QString("double"));
    QCOMPARE(data->GetAttributeTypes()->at(1), Other);
    QCOMPARE(data->GetItem(2)->GetValue(1), 6.0);
    QCOMPARE(data->GetItem(2)->GetValueCount(), 2);
    QCOMPARE(data->GetMaxValue(1), 6.0f);
    QVERIFY(data->GetRevision() > before);
    delete data;
}

// Each table row names the column to remove, the names that remain, and what the second data row
// {4, 5, 6} must then hold. An index outside the names, on either side, leaves all three columns
// in place.
void TestDataSet::removeAttribute_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QList<double>>("row1");
    QTest::newRow("first") << 0 << QStringList({"b", "c"}) << QList<double>({5, 6});
    QTest::newRow("middle") << 1 << QStringList({"a", "c"}) << QList<double>({4, 6});
    QTest::newRow("last") << 2 << QStringList({"a", "b"}) << QList<double>({4, 5});
    QTest::newRow("beyond the names") << 7 << QStringList({"a", "b", "c"}) << QList<double>({4, 5, 6});
    QTest::newRow("negative") << -1 << QStringList({"a", "b", "c"}) << QList<double>({4, 5, 6});
}

// Names, types, attribute count and the values in the rows have to shrink together. If one of them
// lagged behind, an index would mean different columns in different places.
void TestDataSet::removeAttribute()
{
    QFETCH(int, index);
    QFETCH(QStringList, names);
    QFETCH(QList<double>, row1);
    DataSet* data = TestSupport::MakeDataSet({"a", "b", "c"}, {{1, 2, 3}, {4, 5, 6}});
    // Nine is deliberately more than the three names, so the checks below can tell a count taken
    // from the names from one merely lowered by one, which would give 8.
    data->SetAttributeCount(9); // the count is reset to the number of names
    data->RemoveAttribute(index);
    QCOMPARE(*data->GetAttributeNames(), names);
    QCOMPARE(data->GetAttributeCount(), names.size());
    QCOMPARE(data->GetAttributeTypes()->size(), names.size());
    QCOMPARE(data->GetItem(1)->GetValueCount(), row1.size());
    for (int i = 0; i < row1.size(); ++i)
        QCOMPARE(data->GetItem(1)->GetValue(i), row1.at(i));
    delete data;
}

// Infinities and NaN are left out of a range, whereas finite values too large for a float are kept
// and clamped to the largest float of their sign.
void TestDataSet::computeMinMax_data()
{
    QTest::addColumn<QList<double>>("values");
    QTest::addColumn<double>("min");
    QTest::addColumn<double>("max");
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    QTest::newRow("all negative") << QList<double>({-5, -1.5, -3}) << -5.0 << -1.5;
    QTest::newRow("constant") << QList<double>({7, 7, 7}) << 7.0 << 7.0;
    QTest::newRow("non-finite ignored") << QList<double>({inf, 2, nan, -inf, 1}) << 1.0 << 2.0;
    // Neither 0.1 nor 0.3 has an exact float form, so a range that passed through float would
    // differ from the expected doubles by more than QCOMPARE tolerates.
    QTest::newRow("held as double") << QList<double>({0.1, 0.3}) << 0.1 << 0.3;
    // Floats near 1013 lie about 0.00006 apart, close to the 0.0001 steps used here. Rounding to
    // float would shift both ends of the range visibly.
    QTest::newRow("barometer steps stay apart")
        << QList<double>({1013.2502, 1013.2501, 1013.2509}) << 1013.2501 << 1013.2509;
    QTest::newRow("beyond float range clamps")
        << QList<double>({-1e300, 1e300}) << -double(std::numeric_limits<float>::max())
        << double(std::numeric_limits<float>::max());
}

void TestDataSet::computeMinMax()
{
    QFETCH(QList<double>, values);
    QFETCH(double, min);
    QFETCH(double, max);
    std::vector<std::vector<double>> rows;
    // Each value becomes a row of its own, giving a set with the single column "v".
    for (double v : values)
        rows.push_back({v});
    DataSet* data = TestSupport::MakeDataSet({"v"}, rows);
    QCOMPARE(data->GetMinValue(0), min);
    QCOMPARE(data->GetMaxValue(0), max);
    delete data;
}

// Without any rows the range is inverted, with the largest float as minimum and its negative as
// maximum. A reader can recognise this because the minimum lies above the maximum.
void TestDataSet::minMaxOfEmptySet()
{
    DataSet data;
    data.AddAttribute("a", Other);
    data.AddAttribute("b", Other);
    data.ComputeMinMax();
    QCOMPARE(data.GetMinValue(1), std::numeric_limits<float>::max());
    QCOMPARE(data.GetMaxValue(1), -std::numeric_limits<float>::max());
}

// Recomputing one column must leave the ranges of the others as they were, even when they are out
// of date. The exception is a set whose ranges were never computed, where there is nothing to
// keep.
void TestDataSet::rangeOfOneColumn()
{
    auto data = TestSupport::MakeColumnDataSet({"a", "b"}, {{1.0, 5.0, 3.0}, {-2.0, 0.0, 2.0}});
    data->ComputeMinMax();
    // A value changed behind the ranges' back keeps its column's old range
    // until that column or all are recomputed.
    data->GetItem(1)->SetValue(0, 9.0);
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Column 2 covers three cases at once: the NaN is skipped, -1e40 is finite but beyond float
    // and clamps to the negative limit, and 4.5 is the ordinary maximum.
    QVERIFY(data->AddAttributeColumn("c", Other, {nan, -1e40, 4.5}));
    data->ComputeMinMax(2);
    QCOMPARE(data->GetMinValue(2), -std::numeric_limits<float>::max());
    QCOMPARE(data->GetMaxValue(2), 4.5f);
    // Row 1 of column 0 already holds 9, yet the maximum is still 5 because only column 2 was
    // recomputed. The call for column 0 below brings it to 9.
    QCOMPARE(data->GetMaxValue(0), 5.0f);
    QCOMPARE(data->GetMinValue(1), -2.0f);
    data->ComputeMinMax(0);
    QCOMPARE(data->GetMaxValue(0), 9.0f);
    // Out of range: nothing happens.
    data->ComputeMinMax(3);
    data->ComputeMinMax(-1);
    QCOMPARE(data->GetMaxValue(2), 4.5f);

    // Ranges never computed: the one-column call computes them all.
    auto fresh = std::make_unique<DataSet>();
    fresh->SetAttributeNames(new QStringList{"a", "b"});
    fresh->SetAttributeTypes(new QList<AttributeType>{Other, Other});
    fresh->SetAttributeCount(2);
    fresh->AdoptColumns({{1.0, 5.0}, {nan, nan}});
    fresh->ComputeMinMax(1);
    QCOMPARE(fresh->GetMaxValue(0), 5.0f);
    QCOMPARE(fresh->GetMinValue(0), 1.0f);
    // A column without a finite value has the empty range.
    QCOMPARE(fresh->GetMaxValue(1), -std::numeric_limits<float>::max());
    QCOMPARE(fresh->GetMinValue(1), std::numeric_limits<float>::max());
}

// Overwrites a whole column in place. The number of values must equal the number of rows, and the
// range of that column is up to date afterwards with no call to ComputeMinMax.
void TestDataSet::setColumnValues()
{
    auto data = TestSupport::MakeColumnDataSet({"a", "b"}, {{1.0, 2.0, 3.0}, {4.0, 5.0, 6.0}});
    data->ComputeMinMax();
    // The row object is fetched before the overwrite, to show that an object already handed out
    // reads the new value rather than one it copied earlier.
    DataItem* row = data->GetItem(2);
    const quint64 before = data->GetRevision();
    const double values[] = {-7.0, 0.5, 8.0};
    QVERIFY(data->SetColumnValues(1, values, 3));
    QCOMPARE(row->GetValue(1), 8.0);
    QCOMPARE(data->GetValue(0, 1), -7.0);
    QCOMPARE(data->GetMinValue(1), -7.0f);
    // Column 0 was not written, so its maximum stays 3.
    QCOMPARE(data->GetMaxValue(0), 3.0f);
    QVERIFY(data->GetRevision() > before);
    // Refusals change nothing.
    QVERIFY(!data->SetColumnValues(1, values, 2));
    QVERIFY(!data->SetColumnValues(2, values, 3));
    QVERIFY(!data->SetColumnValues(-1, values, 3));
    QVERIFY(!data->SetColumnValues(0, nullptr, 3));
    QCOMPARE(data->GetValue(0, 0), 1.0);
}

// A checkpoint puts back every attribute as it was: names, types, values
// and ranges, in their order, whatever was removed, overwritten or added
// since; ending it keeps the attributes as they are; a change of the rows
// ends it, as it cannot be put back.
void TestDataSet::columnCheckpoint()
{
    auto data = TestSupport::MakeColumnDataSet({"a", "b", "c"}, {{1.0, 2.0, 3.0}, {4.0, 5.0, 6.0}, {7.0, 8.0, 9.0}});
    data->ComputeMinMax();
    // Column "b" gets a type unlike its neighbours', so a restore that brought back the names but
    // mixed up the types would be noticed.
    data->GetAttributeTypes()->replace(1, AccX);
    DataItem* row = data->GetItem(2);
    // There are two counters. The content revision returns to this value after a restore, while
    // the plain revision keeps growing, so that caches built in between are not taken for current.
    const quint64 saved = data->GetContentRevision();
    const quint64 id = data->BeginColumnCheckpoint();
    QVERIFY(id != 0);
    QVERIFY(data->HasColumnCheckpoint(id));
    QCOMPARE(data->BeginColumnCheckpoint(), quint64(0)); // one at a time

    const double twice[] = {2.0, 4.0, 6.0};
    // Column 0 goes from {1, 2, 3} to {2, 4, 6}. The checkpoint has to hold the first values, even
    // though the same column is written a second time further down.
    QVERIFY(data->SetColumnValues(0, twice, 3));
    QCOMPARE(row->GetValue(0), 6.0);
    data->RemoveAttribute(QString("b"));
    // The new "b" goes to the end, so the order is now a, c, b and index 2 means the new column.
    // The old "b" under the same name must still come back with its own values and its AccX type.
    QVERIFY(data->AddAttributeColumn("b", Other, {10.0, 11.0, 12.0}));
    QVERIFY(data->SetColumnValues(0, twice, 3)); // overwritten again
    QVERIFY(data->SetColumnValues(2, twice, 3)); // the new "b"
    data->RemoveAttribute(QString("c"));
    // After "c" is gone too, the set holds a, b, d. Only "a" is left of the original columns, and
    // with overwritten values.
    data->AddAttribute("d", Other);
    const quint64 changed = data->GetRevision();
    data->EndColumnCheckpoint(id + 1); // not this checkpoint's id: nothing
    QVERIFY(data->RestoreColumnCheckpoint(id));
    // The restore is itself a change for anyone who caches by revision, so the number must pass
    // the one noted just before it.
    QVERIFY(data->GetRevision() > changed);
    // Caches rebuild, but the content is what it was before the run.
    QCOMPARE(data->GetContentRevision(), saved);
    QVERIFY(!data->HasColumnCheckpoint(id));
    QVERIFY(!data->RestoreColumnCheckpoint(id));
    QCOMPARE(*data->GetAttributeNames(), (QStringList{"a", "b", "c"}));
    QCOMPARE(*data->GetAttributeTypes(), (QList<AttributeType>{Other, AccX, Other}));
    QCOMPARE(data->GetAttributeCount(), 3);
    // The columns were filled with 1 to 9 in order, so column 1, row 2 must read 1 + 3 + 2 = 6,
    // with a range of 4 to 6 for that column.
    for (int c = 0; c < 3; ++c) {
        QCOMPARE(data->GetColumnLength(c), 3);
        for (int r = 0; r < 3; ++r)
            QCOMPARE(data->GetValue(r, c), 1.0 + 3 * c + r);
        QCOMPARE(data->GetMinValue(c), float(1 + 3 * c));
        QCOMPARE(data->GetMaxValue(c), float(3 + 3 * c));
    }
    // The row object fetched before the checkpoint outlived the removal and the return of "b" and
    // reads the restored column at index 1.
    QCOMPARE(row->GetValue(1), 6.0);
    // The restored set takes columns again, and that is a content never seen.
    QVERIFY(data->AddAttributeColumn("e", Other, {0.0, 0.0, 0.0}));
    QVERIFY(data->GetContentRevision() != saved);
    // A new content number lies above all those handed out so far, including the ones used between
    // checkpoint and restore, so a number never stands for two different contents.
    QVERIFY(data->GetContentRevision() > changed);

    // Ended: what changed stays, and there is nothing to put back.
    const quint64 kept = data->BeginColumnCheckpoint();
    // Ids are not reused, so an id kept from an earlier checkpoint cannot end or restore a later
    // one.
    QVERIFY(kept != 0 && kept != id);
    const quint64 beforeKept = data->GetContentRevision();
    // The set holds a, b, c, e at this point, and ending the checkpoint makes the loss of "a"
    // final.
    data->RemoveAttribute(0);
    data->EndColumnCheckpoint(kept);
    QVERIFY(!data->RestoreColumnCheckpoint(kept));
    QVERIFY(data->GetContentRevision() != beforeKept);
    QCOMPARE(*data->GetAttributeNames(), (QStringList{"b", "c", "e"}));

    // New rows end it.
    const quint64 rows = data->BeginColumnCheckpoint();
    data->RemoveAttribute(0);
    const double values[] = {1.0, 2.0};
    // The row has two values because "c" and "e" are the two columns left. Once it is appended,
    // the saved columns would be one value short, so the checkpoint is dropped and a new one can
    // begin.
    data->AppendRow(values, 2);
    QVERIFY(!data->HasColumnCheckpoint(rows));
    QVERIFY(!data->RestoreColumnCheckpoint(rows));
    QCOMPARE(*data->GetAttributeNames(), (QStringList{"c", "e"}));
    QVERIFY(data->BeginColumnCheckpoint() != 0);
}

// Name lookups respect case, return the first match when a name occurs twice, and give -1 for a
// name or type that is not there.
void TestDataSet::attributeLookups()
{
    DataSet* data = TestSupport::MakeDataSet({"Acc_X", "dup", "dup"}, {{1, 2, 3}});
    QCOMPARE(data->GetAttributeIndex("acc_x"), -1);
    QCOMPARE(data->GetAttributeIndex("Acc_X"), 0);
    QCOMPARE(data->GetAttributeIndex("dup"), 1);
    QCOMPARE(data->GetAttributeIndex("missing"), -1);
    // Removing an unknown name does nothing, so callers need not check for it first.
    data->RemoveAttribute(QString("missing"));
    QCOMPARE(data->GetAttributeCount(), 3);
    // Only the first "dup" goes. The remaining one is the former third column, which is why index
    // 1 now reads 3.
    data->RemoveAttribute(QString("dup"));
    QCOMPARE(*data->GetAttributeNames(), QStringList({"Acc_X", "dup"}));
    QCOMPARE(data->GetItem(0)->GetValue(1), 3.0);
    // The list returned by GetAttributeTypes is the set's own, so replacing an entry in it is
    // enough for the lookup by type to see the change.
    data->GetAttributeTypes()->replace(1, Pressure);
    QCOMPARE(data->GetAttributeIndexByType(Pressure), 1);
    QCOMPARE(data->GetAttributeIndexByType(MagX), -1);
    delete data;
}

// Axis overrides and baseline marks are handed over in hashes keyed by attribute index. A column
// without an entry falls back to its data range, or to having no baseline.
void TestDataSet::axisOverridesAndBaselines()
{
    DataSet* data = TestSupport::MakeDataSet({"a", "b", "c"}, {{1, 2, 3}, {4, 5, 6}});
    QHash<int, QPair<double, double>> ranges;
    ranges.insert(2, qMakePair(-10.0, 10.0));
    data->SetAxisRanges(ranges);
    QCOMPARE(data->GetAxisMax(2), 10.0);
    QCOMPARE(data->GetAxisMin(2), -10.0);
    // Column 0 has no override, so its axis is the data range of 1 to 4.
    QCOMPARE(data->GetAxisMax(0), 4.0);
    QCOMPARE(data->GetAxisMin(0), 1.0);
    data->ComputeMinMax(); // overrides survive a recomputation
    QCOMPARE(data->GetAxisMax(2), 10.0);
    QVERIFY(!data->HasBaseline(1));
    QHash<int, bool> baselines;
    baselines.insert(1, true);
    data->SetBaselines(baselines);
    QVERIFY(data->HasBaseline(1));
    QVERIFY(!data->HasBaseline(0));
    // They belong to their column: removing "a" moves them with "b" and
    // "c"; removing "b" takes its baseline with it.
    data->RemoveAttribute(QString("a"));
    QCOMPARE(data->GetAxisMax(1), 10.0);
    QCOMPARE(data->GetAxisMin(1), -10.0);
    QCOMPARE(data->GetAxisMax(0), 5.0);
    QVERIFY(data->HasBaseline(0));
    QVERIFY(!data->HasBaseline(1));
    data->RemoveAttribute(QString("b"));
    QVERIFY(!data->HasBaseline(0));
    // Of three columns only "c" is left, now at index 0, with its override moved from 2 to 1 to 0
    // along the way.
    QCOMPARE(data->GetAxisMax(0), 10.0);
    QCOMPARE(data->GetAxisRanges().size(), 1);
    delete data;
}

// The same editing calls are tried on an item that belongs to no set and on a row of one. In both
// cases an index at or past the value count is ignored and never adds a value.
void TestDataSet::itemValueEdits()
{
    DataItem loose;
    // Text that is not a number, including the empty text, is stored as 0 and still takes up its
    // place, so later values keep their index.
    loose.SetValues({"1.5", "abc", ""});
    QCOMPARE(loose.GetValueCount(), 3);
    QCOMPARE(loose.GetValue(0), 1.5);
    QCOMPARE(loose.GetValue(1), 0.0);
    QCOMPARE(loose.GetValue(2), 0.0);
    loose.SetValue(3, 9.0); // index == count: nothing
    QCOMPARE(loose.GetValueCount(), 3);
    loose.RemoveValue(5);
    QCOMPARE(loose.GetValueCount(), 3);
    // The values behind the removed one move forward: {1.5, 0, 0} becomes {0, 0}.
    loose.RemoveValue(0);
    QCOMPARE(loose.GetValue(0), 0.0);
    QCOMPARE(loose.GetValueCount(), 2);

    DataSet* data = TestSupport::MakeDataSet({"a", "b"}, {{1, 2}, {3, 4}});
    DataItem* row = data->GetItem(1);
    row->SetValue(1, 8.0);
    row->SetValue(2, 9.0);
    QCOMPARE(row->GetValue(1), 8.0);
    QCOMPARE(row->GetValueCount(), 2);
    // The row's values are replaced from texts by the same rule as for the loose item. Row 0 is
    // checked afterwards, because the values live in columns shared by all rows.
    row->SetValues({"5", "x"});
    QCOMPARE(row->GetValue(0), 5.0);
    QCOMPARE(row->GetValue(1), 0.0);
    QCOMPARE(data->GetItem(0)->GetValue(1), 2.0);
    delete data;
}

// MakeDataSet leaves the rows numbered from 1. A text set on a row replaces its number, and the
// spelling must survive exactly, since rows are searched by their text.
void TestDataSet::timeTexts()
{
    DataSet* data = TestSupport::MakeDataSet({"a"}, {{1}, {2}, {3}});
    QCOMPARE(data->GetItem(0)->GetTime(), QString("1"));
    QCOMPARE(data->GetItem(2)->GetTime(), QString("3"));
    data->GetItem(1)->SetTime("12:00:01");
    QCOMPARE(data->GetItem(1)->GetTime(), QString("12:00:01"));
    QCOMPARE(data->GetItemIndexByTime("12:00:01"), 1);
    QCOMPARE(data->GetItemIndexByTime("3"), 2);
    // A text that no row has gives 0, the same answer as a hit on the first row. RowTimes::Find,
    // tested further down, returns -1 instead.
    QCOMPARE(data->GetItemIndexByTime("nowhere"), 0);
    data->GetItem(1)->SetTime("007"); // not the plain number text: kept as typed
    QCOMPARE(data->GetItem(1)->GetTime(), QString("007"));
    data->GetItem(1)->SetTime("");
    QCOMPARE(data->GetItem(1)->GetTime(), QString());
    DataItem fresh;
    QCOMPARE(fresh.GetTime(), QString());
    delete data;
}

// The first five arguments name columns and the next three are values that must match in the first
// three of them. The two pairs after that give a value for the fourth and fifth column, each with
// a flag saying whether it counts.
void TestDataSet::findItem()
{
    DataSet* data =
        TestSupport::MakeDataSet({"a", "b", "c", "d", "e"}, {{1, 2, 3, 4, 5}, {1, 2, 3, 9, 5}, {1, 2, 3, 9, 7}});
    QCOMPARE(data->FindItem(0, 1, 2, 3, 4, 1, 2, 3, 0, false, 0, false, 0), data->GetItem(0));
    // With the fourth column required to be 9, row 0 drops out because it holds 4 there. Requiring
    // 7 in the fifth column as well, in the next call, leaves only row 2.
    QCOMPARE(data->FindItem(0, 1, 2, 3, 4, 1, 2, 3, 9, true, 0, false, 0), data->GetItem(1));
    QCOMPARE(data->FindItem(0, 1, 2, 3, 4, 1, 2, 3, 9, true, 7, true, 0), data->GetItem(2));
    // All three rows match here, and a last argument of 1 instead of 0 moves the answer on to row
    // 1. With 3, as many as there are rows, nothing is found.
    QCOMPARE(data->FindItem(0, 1, 2, 3, 4, 1, 2, 3, 0, false, 0, false, 1), data->GetItem(1));
    QVERIFY(data->FindItem(0, 1, 2, 3, 4, 1, 2, 3, 0, false, 0, false, 3) == nullptr);
    QVERIFY(data->FindItem(0, 1, 2, 3, 4, 1, 2, 4, 0, false, 0, false, 0) == nullptr);
    delete data;
}

// Rows put in front shift the ones behind them, but an object handed out earlier remains the same
// row: its index changes, while its values and time text do not.
void TestDataSet::insertRowsAtFront()
{
    DataSet* data = TestSupport::MakeDataSet({"a", "b"}, {{1, 2}, {3, 4}});
    DataItem* formerFirst = data->GetItem(0);
    data->InsertItems(0, 2);
    QCOMPARE(data->GetItemCount(), 4);
    // Inserted rows are filled with zeros in every column, so their value count matches that of
    // the other rows from the start.
    QCOMPARE(data->GetItem(0)->GetValue(1), 0.0);
    QCOMPARE(data->GetItem(0)->GetValueCount(), 2);
    QCOMPARE(data->GetItem(2), formerFirst);
    QCOMPARE(data->GetItemIndex(formerFirst), 2);
    QCOMPARE(formerFirst->GetTime(), QString("1")); // rows keep their own time text
    QCOMPARE(data->GetItem(3)->GetValue(1), 4.0);

    auto* row = new DataItem(2);
    row->AddValue(7);
    row->AddValue(8);
    // The handed-over object itself becomes row 1, between the two blank rows. The former first
    // row moves from 2 to 3, and the set takes the item over, so it is not deleted here.
    data->InsertItem(1, row);
    QCOMPARE(data->GetItemIndex(row), 1);
    QCOMPARE(data->GetItem(1)->GetValue(1), 8.0);
    QCOMPARE(data->GetItemIndex(formerFirst), 3);
    QCOMPARE(data->GetColumnLength(0), 5);
    delete data;
}

// Names for display and names for lookup differ: a type is shown as "Acc X" with a space, while a
// lookup such as "Com_Z" wants the underscore and exact case. Numbers without a type are shown as
// "N/A", and unknown names become Other.
void TestDataSet::typeNames()
{
    QCOMPARE(DataItem::GetAttributeTypeName(AccX2), QString("Acc X"));
    QCOMPARE(DataItem::GetAttributeTypeName(Pressure), QString("Pressure"));
    QCOMPARE(DataItem::GetAttributeTypeName(16), QString("N/A"));
    QCOMPARE(DataItem::GetAttributeTypeName(-1), QString("N/A"));
    QCOMPARE(DataItem::GetAttributeType("Date"), Other);
    QCOMPARE(DataItem::GetAttributeType("Com_Z"), MagZ);
    QCOMPARE(DataItem::GetAttributeType("Com Z"), Other);
    QCOMPARE(DataItem::GetAttributeType("acc x"), Other);
    QCOMPARE(DataItem::GetAttributeType("Time"), Time);
}

void TestDataSet::columnSummaryPerAttributeAndRevision()
{
    // A ramp, its negative, and a constant with one NaN.
    std::vector<std::vector<double>> rows;
    for (int i = 0; i < 100; ++i)
        rows.push_back({double(i), -double(i), i == 40 ? std::numeric_limits<double>::quiet_NaN() : 7.0});
    std::unique_ptr<DataSet> data(TestSupport::MakeDataSet({"a", "b", "c"}, rows));
    // A summary does not stand alone but is queried together with the column's values, so it must
    // be paired with the column it was built from. The result stays at -1 for both ends when there
    // is no summary, which none of the expected ranges equals.
    auto extremes = [&](const std::shared_ptr<const MinMaxPyramid>& summary, int attribute) {
        double lo = -1.0;
        double hi = -1.0;
        if (summary)
            summary->MinMax(data->GetColumnData(attribute), 0, data->GetColumnLength(attribute), lo, hi);
        return qMakePair(lo, hi);
    };
    QVERIFY(!data->GetColumnSummary(-1));
    QVERIFY(!data->GetColumnSummary(3));
    QVERIFY(!DataSet().GetColumnSummary(0));
    // Refused indexes must not count as builds, as the checks below rely on the exact number.
    QCOMPARE(data->GetColumnSummaryBuilds(), quint64(0));

    const std::shared_ptr<const MinMaxPyramid> first = data->GetColumnSummary(0);
    QVERIFY(first);
    QCOMPARE(first->GetCount(), 100);
    QCOMPARE(data->GetColumnSummary(0), first); // the same object while nothing changes
    // Only a weak pointer is kept, so the set is the sole owner of this summary and the test can
    // see when the set lets it go.
    const std::weak_ptr<const MinMaxPyramid> second = data->GetColumnSummary(1);
    QCOMPARE(data->GetColumnSummaryBuilds(), quint64(2));
    QCOMPARE(extremes(first, 0), qMakePair(0.0, 99.0));
    // The NaN in row 40 is left out, so the constant column still gives 7 at both ends.
    QCOMPARE(extremes(data->GetColumnSummary(2), 2), qMakePair(7.0, 7.0));
    QCOMPARE(data->GetColumnSummaryBuilds(), quint64(3));

    // After a change the next request summarises the new values, and the
    // set lets go of every summary of the older revision.
    data->GetItem(10)->SetValue(0, 500.0);
    const std::shared_ptr<const MinMaxPyramid> changed = data->GetColumnSummary(0);
    QVERIFY(changed != first);
    // The three earlier builds plus one for column 0. The other columns are not rebuilt until
    // someone asks for them.
    QCOMPARE(data->GetColumnSummaryBuilds(), quint64(4));
    QCOMPARE(extremes(changed, 0), qMakePair(0.0, 500.0));
    QVERIFY(second.expired());
    QCOMPARE(first->GetCount(), 100); // a holder keeps its own

    // A removed attribute's summary goes at once; index 1 is then the
    // former third column.
    const std::weak_ptr<const MinMaxPyramid> removed = data->GetColumnSummary(1);
    QVERIFY(!removed.expired());
    data->RemoveAttribute(1);
    QVERIFY(removed.expired());
    QCOMPARE(extremes(data->GetColumnSummary(1), 1), qMakePair(7.0, 7.0));
}

// A set made of columns has no row objects; asking for a row makes the
// objects of its page once, and every later request (from any thread) gets
// the same object.
void TestDataSet::rowObjectsMadeOnDemand()
{
    // Three full pages and a short one of five rows, so both kinds of page are covered.
    const int rows = 3 * DataSet::kPageRows + 5;
    std::unique_ptr<DataSet> data = ColumnSet(rows, 2);
    data->SetRowNumberTimes();
    QCOMPARE(data->GetItemCount(), rows);
    QCOMPARE(data->GetItemObjectCount(), 0);
    // Time texts and value counts are answered by the set directly. The count of objects is
    // checked again afterwards, because code that walks over all rows this way must not create
    // any.
    QCOMPARE(data->GetRowTime(rows - 1), QString::number(rows));
    QCOMPARE(data->GetValueCount(7), 2);
    QCOMPARE(data->GetItemObjectCount(), 0);
    QVERIFY(!data->GetItem(-1));
    QVERIFY(!data->GetItem(rows));

    DataItem* row = data->GetItem(DataSet::kPageRows + 3);
    // One request creates the objects of the whole second page and no others.
    QCOMPARE(data->GetItemObjectCount(), DataSet::kPageRows);
    QCOMPARE(row->GetValue(1), (DataSet::kPageRows + 3) * 10.0 + 1);
    QCOMPARE(row->GetTime(), QString::number(DataSet::kPageRows + 4));
    QCOMPARE(data->GetItemIndex(row), DataSet::kPageRows + 3);
    QCOMPARE(data->GetItem(DataSet::kPageRows + 3), row);
    QCOMPARE(data->GetItemObjectCount(), DataSet::kPageRows);
    QCOMPARE(data->GetItem(rows - 1)->GetValue(0), (rows - 1) * 10.0);
    QCOMPARE(data->GetItemObjectCount(), DataSet::kPageRows + 5); // the last page is short

    // Four threads ask for every row at once: one object per row.
    std::vector<std::vector<DataItem*>> seen(4, std::vector<DataItem*>(static_cast<size_t>(rows)));
    std::vector<std::thread> threads;
    for (size_t t = 0; t < seen.size(); ++t) {
        threads.emplace_back([&, t] {
            for (int i = 0; i < rows; ++i) {
                // Odd threads walk from the last row to the first, so pages not made yet are
                // approached from both ends and by two threads each way.
                const int r = t % 2 ? rows - 1 - i : i;
                seen[t][static_cast<size_t>(r)] = data->GetItem(r);
            }
        });
    }
    // The recorded pointers may be read only after all threads have finished.
    for (std::thread& thread : threads)
        thread.join();
    // Exactly one object per row means that no page was made twice, even when threads asked for it
    // at the same moment.
    QCOMPARE(data->GetItemObjectCount(), rows);
    for (int r = 0; r < rows; ++r) {
        DataItem* item = data->GetItem(r);
        for (const std::vector<DataItem*>& mine : seen)
            QCOMPARE(mine[static_cast<size_t>(r)], item);
        QCOMPARE(data->GetItemIndex(item), r);
    }
}

// Rows inserted before rows that have objects move those objects down with
// their values and time texts; rows without objects get theirs when asked.
void TestDataSet::rowObjectsFollowInsertedRows_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("count");
    QTest::addColumn<bool>("adopted"); // insert one handed-over row instead
    const int page = DataSet::kPageRows;
    QTest::newRow("front") << 0 << 3 << false;
    QTest::newRow("inside the first page") << 100 << 1 << false;
    QTest::newRow("at a page border") << page << 2 << false;
    QTest::newRow("a page's worth") << 10 << page << false;
    QTest::newRow("more than a page") << page - 1 << page + 7 << false;
    // The set has 2 * page + 50 rows, so this index is one past the last row and the new rows are
    // appended.
    QTest::newRow("at the end") << 2 * page + 50 << 4 << false;
    QTest::newRow("handed-over row in a page without objects") << page + 20 << 1 << true;
    QTest::newRow("handed-over row at the front") << 0 << 1 << true;
}

void TestDataSet::rowObjectsFollowInsertedRows()
{
    QFETCH(int, index);
    QFETCH(int, count);
    QFETCH(bool, adopted);
    const int rows = 2 * DataSet::kPageRows + 50;
    std::unique_ptr<DataSet> data = ColumnSet(rows, 2);
    data->SetRowNumberTimes();
    // One text that is not a number is put near the end, to check that such a text moves with its
    // row just as the numbers do.
    data->SetRowTime(rows - 2, QStringLiteral("last but one"));
    // Objects for the first page and the last row's page only.
    std::vector<std::pair<int, DataItem*>> known;
    // The middle page gets no objects, so the insertion meets pages with and without them in the
    // same set.
    for (int r : {0, 1, 99, 100, DataSet::kPageRows - 1, rows - 2, rows - 1})
        known.emplace_back(r, data->GetItem(r));
    const int made = data->GetItemObjectCount();

    DataItem* inserted = nullptr;
    if (adopted) {
        inserted = new DataItem();
        inserted->AddValue(-1.0);
        inserted->AddValue(-2.0);
        inserted->SetTime("new");
        data->InsertItem(index, inserted);
    } else {
        data->InsertItems(index, count);
    }
    QCOMPARE(data->GetItemCount(), rows + count);
    // Blank rows are inserted without creating objects. Only a handed-over item adds one to the
    // count.
    QCOMPARE(data->GetItemObjectCount(), made + (adopted ? 1 : 0));
    for (const auto& [row, item] : known) {
        // Rows at or behind the insertion move down by the count: with three rows put in front,
        // row 99 is expected at 102. Values and text are still checked against the old row number.
        const int now = row >= index ? row + count : row;
        QCOMPARE(data->GetItemIndex(item), now);
        QCOMPARE(data->GetItem(now), item);
        QCOMPARE(item->GetValue(1), row * 10.0 + 1);
        QCOMPARE(item->GetTime(), row == rows - 2 ? QString("last but one") : QString::number(row + 1));
    }
    for (int r = index; r < index + count; ++r) {
        DataItem* item = data->GetItem(r);
        QVERIFY(item);
        QCOMPARE(data->GetItemIndex(item), r);
        QCOMPARE(item->GetValue(0), adopted ? -1.0 : 0.0);
        QCOMPARE(item->GetTime(), adopted ? QString("new") : QString());
        // The objects of new rows must be new ones too, not objects that already stand for a row
        // that moved.
        for (const auto& entry : known)
            QVERIFY(item != entry.second);
    }
    if (adopted)
        QCOMPARE(data->GetItem(index), inserted);
    // A row below the insertion that had no object gets one with its values.
    const int later = qMin(rows - 3, DataSet::kPageRows + 30);
    const int laterNow = later >= index ? later + count : later;
    QCOMPARE(data->GetItem(laterNow)->GetValue(0), later * 10.0);
    QCOMPARE(data->GetItem(laterNow)->GetTime(), QString::number(later + 1));
    QCOMPARE(data->GetItemIndexByTime(QString::number(later + 1)), laterNow);
}

// Rows taken out (a merge's rows taken back): the rows below move up with
// their objects, values and time texts; an object of a removed row keeps
// what it held; a refused range changes nothing.
void TestDataSet::removedRowsTakeTheirObjectsAndTexts_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("count");
    const int page = DataSet::kPageRows;
    QTest::newRow("front") << 0 << 3;
    QTest::newRow("inside the first page") << 100 << 1;
    QTest::newRow("a page's worth across a border") << page - 5 << page;
    QTest::newRow("more than a page") << 10 << page + 7;
    QTest::newRow("at the end") << 2 * page + 46 << 4;
    QTest::newRow("every row") << 0 << 2 * page + 50;
}

void TestDataSet::removedRowsTakeTheirObjectsAndTexts()
{
    QFETCH(int, index);
    QFETCH(int, count);
    const int rows = 2 * DataSet::kPageRows + 50;
    std::unique_ptr<DataSet> data = ColumnSet(rows, 2);
    data->SetRowNumberTimes();
    data->SetRowTime(rows - 2, QStringLiteral("last but one"));
    // Gives the text a row had before the removal, by its old number, so the checks below can
    // compare against it wherever the row ended up.
    auto timeOf = [rows](int row) { return row == rows - 2 ? QString("last but one") : QString::number(row + 1); };
    std::vector<std::pair<int, DataItem*>> known;
    // The rows lie in all three pages, so a removal at any of the tested places meets rows whose
    // objects were already handed out.
    for (int r : {0, 1, 99, 100, DataSet::kPageRows - 1, DataSet::kPageRows + 3, rows - 2, rows - 1})
        known.emplace_back(r, data->GetItem(r));
    const quint64 revision = data->GetRevision();

    // Out of the rows: nothing happens.
    data->RemoveItems(-1, 2);
    data->RemoveItems(rows - 1, 2);
    data->RemoveItems(3, 0);
    QCOMPARE(data->GetItemCount(), rows);
    QCOMPARE(data->GetRevision(), revision);

    data->RemoveItems(index, count);
    QCOMPARE(data->GetItemCount(), rows - count);
    QVERIFY(data->GetRevision() != revision);
    QCOMPARE(data->GetColumnLength(0), rows - count);
    QCOMPARE(data->GetColumnLength(1), rows - count);
    for (const auto& [row, item] : known) {
        // Rows inside the removed range have no new index. Their objects are still read here, so
        // they must answer from values of their own once the columns no longer hold them.
        if (row >= index && row < index + count) {
            // Detached, with the values and text it had.
            QCOMPARE(data->GetItemIndex(item), -1);
            QCOMPARE(item->GetValue(1), row * 10.0 + 1);
            QCOMPARE(item->GetTime(), timeOf(row));
            continue;
        }
        // Only rows behind the removed range move up: with three rows taken from the front, row 99
        // is expected at 96.
        const int now = row >= index + count ? row - count : row;
        QCOMPARE(data->GetItemIndex(item), now);
        QCOMPARE(data->GetItem(now), item);
        QCOMPARE(item->GetValue(1), row * 10.0 + 1);
        QCOMPARE(item->GetTime(), timeOf(row));
    }
    // Every row left, with or without an object, reads its own values and text.
    for (int now = 0; now < data->GetItemCount(); now += 97) {
        const int row = now >= index ? now + count : now;
        QCOMPARE(data->GetValue(now, 0), row * 10.0);
        QCOMPARE(data->GetRowTime(now), timeOf(row));
        QCOMPARE(data->GetItem(now)->GetValue(1), row * 10.0 + 1);
        QCOMPARE(data->GetItemIndex(data->GetItem(now)), now);
    }
    // The first index past the remaining rows gives null. After removing every row this is index
    // 0.
    QCOMPARE(data->GetItem(data->GetItemCount()), nullptr);
}

// Time texts are kept as runs of numbered rows and single other texts:
// setting texts one by one, inserting rows and searching give what one text
// per row would.
void TestDataSet::rowTimeRuns_data()
{
    QTest::addColumn<QStringList>("steps"); // "number N", "set R TEXT", "insert R N", "remove R N"
    QTest::addColumn<QStringList>("times");
    QTest::addColumn<int>("runs");
    QTest::newRow("numbered") << QStringList{"number 5"} << QStringList{"1", "2", "3", "4", "5"} << 1;
    // Row 3 is set before row 2, leaving a gap that the text "3" then closes, so the two parts
    // must join into one run.
    QTest::newRow("numbered one by one") << QStringList{"set 0 1", "set 1 2", "set 3 4", "set 2 3", "set 4 5"}
                                         << QStringList{"1", "2", "3", "4", "5"} << 1;
    QTest::newRow("other text splits a run")
        << QStringList{"number 5", "set 2 12:00"} << QStringList{"1", "2", "12:00", "4", "5"} << 3;
    QTest::newRow("number back in place joins the run")
        << QStringList{"number 5", "set 2 12:00", "set 2 3"} << QStringList{"1", "2", "3", "4", "5"} << 1;
    // Rows without a text take up no run, so only the numbers 2 to 4 are counted.
    QTest::newRow("cleared texts") << QStringList{"number 5", "set 0 ", "set 4 "} << QStringList{"", "2", "3", "4", ""}
                                   << 1;
    // Only the plain spelling of a number can be part of a numbered run. "007" and "+3" are kept
    // as single texts, since turning them into numbers would lose the way they were written.
    QTest::newRow("not the plain number text")
        << QStringList{"number 3", "set 1 007", "set 2 +3"} << QStringList{"1", "007", "+3"} << 3;
    // The numbers still go on from 2 to 3, but the rows do not, as two blank ones lie between. A
    // run needs both to advance together.
    QTest::newRow("inserted rows split a run")
        << QStringList{"number 4", "insert 2 2"} << QStringList{"1", "2", "", "", "3", "4"} << 2;
    QTest::newRow("inserted before other texts")
        << QStringList{"set 0 a", "set 1 b", "insert 1 1", "set 1 c"} << QStringList{"a", "c", "b"} << 3;
    // The texts are all plain numbers, but none is one more than the number in the row above, so
    // each is a run of its own.
    QTest::newRow("numbers out of order")
        << QStringList{"set 0 9", "set 1 8", "set 2 10"} << QStringList{"9", "8", "10"} << 3;
    QTest::newRow("inserted rows taken out join the run again")
        << QStringList{"number 4", "insert 2 2", "remove 2 2"} << QStringList{"1", "2", "3", "4"} << 1;
    // After the insertion the rows read three blanks and then 1 to 5. Taking out four leaves 2 to
    // 5 as a single run, which shows that a run may start with any number.
    QTest::newRow("rows taken out at the front")
        << QStringList{"number 5", "insert 0 3", "remove 0 4"} << QStringList{"2", "3", "4", "5"} << 1;
    // The texts 1, 2, x, 4, y, 6 lose the three from index 1 on, which cuts away the end of one
    // run and the whole of two others.
    QTest::newRow("rows taken out across texts")
        << QStringList{"number 6", "set 2 x", "set 4 y", "remove 1 3"} << QStringList{"1", "y", "6"} << 3;
}

void TestDataSet::rowTimeRuns()
{
    QFETCH(QStringList, steps);
    QFETCH(QStringList, times);
    QFETCH(int, runs);
    RowTimes row;
    // The test keeps the number of rows itself and passes it to Find, because blank rows at the
    // end leave no trace in the runs.
    int rows = 0;
    for (const QString& step : steps) {
        const QStringList parts = step.split(' ');
        if (parts[0] == "number") {
            rows = parts[1].toInt();
            row.NumberRows(rows);
        } else if (parts[0] == "set") {
            rows = qMax(rows, parts[1].toInt() + 1);
            // The remaining parts are joined again, so a text may contain spaces. A step ending in
            // a space, such as "set 0 ", yields an empty text and clears the row.
            row.Set(parts[1].toInt(), parts.mid(2).join(' '));
        } else if (parts[0] == "insert") {
            rows += parts[2].toInt();
            row.InsertRows(parts[1].toInt(), parts[2].toInt());
        } else {
            rows -= parts[2].toInt();
            row.RemoveRows(parts[1].toInt(), parts[2].toInt());
        }
    }
    QCOMPARE(rows, times.size());
    for (int r = 0; r < rows; ++r)
        QCOMPARE(row.Get(r), times[r]);
    QCOMPARE(row.GetRunCount(), runs);
    // Find must return the first row with the text, as indexOf does on the plain list. This
    // includes the empty text, which is found at the first blank row.
    for (int r = 0; r < rows; ++r)
        QCOMPARE(row.Find(times[r], rows), times.indexOf(times[r]));
    QCOMPARE(row.Find("nowhere", rows), -1);
    // A number beyond the rows must not be found, even though it could be worked out from a
    // numbered run by simple counting.
    QCOMPARE(row.Find(QString::number(rows + 100), rows), -1);
}

namespace {

// The kinds of change to try. Those with Other in their name touch column 3 and not column 1,
// which is the one being read.
enum class ReadingChange {
    RemoveColumn,
    RemoveOtherColumn,
    AddColumn,
    AddColumnWithValues,
    RewriteColumn,
    RewriteOtherColumn,
    SwapColumn,
    SwapOtherColumn,
    RowValue,
    OtherRowValue,
    InsertRows,
    RemoveRows,
    AppendRow,
    RowTime,
    RestoreCheckpoint,
    Names
};

// Makes the change on a set of four columns where work reads column 1 (or
// the whole set); true when the set says it went through.
bool MakeReadingChange(DataSet& data, ReadingChange change, quint64 checkpoint)
{
    // One value for each row. No cell made by ColumnSet is 7, as its values end in 0 to 3 here, so
    // a write that should have been refused cannot go unnoticed.
    const std::vector<double> values(size_t(data.GetItemCount()), 7.0);
    switch (change) {
    case ReadingChange::RemoveColumn: return data.RemoveAttribute(1);
    case ReadingChange::RemoveOtherColumn: return data.RemoveAttribute(QStringLiteral("c3"));
    case ReadingChange::AddColumn: return data.AddAttribute(QStringLiteral("new"), Other);
    case ReadingChange::AddColumnWithValues:
        return data.AddAttributeColumn(QStringLiteral("new"), Other, std::vector<double>(values));
    case ReadingChange::RewriteColumn: return data.SetColumnValues(1, values.data(), int(values.size()));
    case ReadingChange::RewriteOtherColumn: return data.SetColumnValues(3, values.data(), int(values.size()));
    case ReadingChange::SwapColumn: {
        // The swap hands the old values back in the same vector, so it needs a copy that may be
        // changed.
        std::vector<double> swapped = values;
        return data.SwapColumnValues(1, swapped);
    }
    case ReadingChange::SwapOtherColumn: {
        std::vector<double> swapped = values;
        return data.SwapColumnValues(3, swapped);
    }
    // Setting a value through a row object is judged by reading the cell back. When the write is
    // refused, the cell still holds 21.
    case ReadingChange::RowValue: data.GetItem(2)->SetValue(1, 7.0); return data.GetValue(2, 1) == 7.0;
    case ReadingChange::OtherRowValue: data.GetItem(2)->SetValue(3, 7.0); return data.GetValue(2, 3) == 7.0;
    case ReadingChange::InsertRows: return data.InsertItems(0, 2);
    case ReadingChange::RemoveRows: return data.RemoveItems(0, 2);
    // One value for each of the four columns is taken from the array, not one for each row.
    case ReadingChange::AppendRow: return data.AppendRow(values.data(), 4);
    case ReadingChange::RowTime:
        data.SetRowTime(0, QStringLiteral("noon"));
        return data.GetRowTime(0) == QStringLiteral("noon");
    case ReadingChange::RestoreCheckpoint: return data.RestoreColumnCheckpoint(checkpoint);
    case ReadingChange::Names: return data.SetAttributeNames(new QStringList{"a", "b", "c", "d"});
    }
    return false;
}

} // namespace

// QFETCH and addColumn pass values through QVariant, which has to know the enum as a meta type.
// The macro must stand at global scope, after the enum and before its first use.
Q_DECLARE_METATYPE(ReadingChange)

// While work reads the set, the set refuses what would pull its columns
// from under it: every change of the columns or rows, and a rewrite of a
// column it reads; a rewrite of a column it does not read goes through.
// Whoever asks, nothing of a refused change is done, and the set names
// the work.
void TestDataSet::readingKeepsWhatWorkReads_data()
{
    QTest::addColumn<ReadingChange>("change");
    QTest::addColumn<bool>("whole");
    QTest::addColumn<bool>("refused");
    // Each change is listed once, with the answer expected while only column 1 is read. The loop
    // below makes two test rows of it.
    const struct
    {
        const char* name;
        ReadingChange change;
        bool refusedByColumn;
    } rows[] = {{"column removed", ReadingChange::RemoveColumn, true},
                {"another column removed", ReadingChange::RemoveOtherColumn, true},
                {"column added", ReadingChange::AddColumn, true},
                {"column added with its values", ReadingChange::AddColumnWithValues, true},
                {"read column rewritten", ReadingChange::RewriteColumn, true},
                {"other column rewritten", ReadingChange::RewriteOtherColumn, false},
                {"read column's array swapped", ReadingChange::SwapColumn, true},
                {"other column's array swapped", ReadingChange::SwapOtherColumn, false},
                {"read column's value set through its row", ReadingChange::RowValue, true},
                {"other column's value set through its row", ReadingChange::OtherRowValue, false},
                {"rows inserted", ReadingChange::InsertRows, true},
                {"rows removed", ReadingChange::RemoveRows, true},
                {"row appended", ReadingChange::AppendRow, true},
                {"time text set", ReadingChange::RowTime, false},
                {"checkpoint restored", ReadingChange::RestoreCheckpoint, true},
                {"names replaced", ReadingChange::Names, true}};
    for (const auto& row : rows) {
        QTest::newRow(qPrintable(QStringLiteral("%1, column read").arg(row.name)))
            << row.change << false << row.refusedByColumn;
        // While the whole set is read every change in the table is refused, even a new time text,
        // which is allowed when just a column is read.
        QTest::newRow(qPrintable(QStringLiteral("%1, whole set read").arg(row.name))) << row.change << true << true;
    }
}

void TestDataSet::readingKeepsWhatWorkReads()
{
    QFETCH(ReadingChange, change);
    QFETCH(bool, whole);
    QFETCH(bool, refused);
    const auto data = ColumnSet(6, 4);
    // ColumnSet sets no names, but one of the changes removes "c3" by name and the checks compare
    // the list of names.
    data->SetAttributeNames(new QStringList{"c0", "c1", "c2", "c3"});
    data->SetRowNumberTimes();
    // A checkpoint with a column gone since, so that a restore changes the columns.
    const quint64 checkpoint = data->BeginColumnCheckpoint();
    if (change == ReadingChange::RestoreCheckpoint)
        QVERIFY(data->AddAttributeColumn(QStringLiteral("extra"), Other, std::vector<double>(6, 1.0)));
    // The state to compare with is taken after the checkpoint and the extra column, right before
    // the reading starts, so only the attempted change can make a difference.
    const QStringList names = *data->GetAttributeNames();
    std::vector<std::vector<double>> before;
    for (int c = 0; c < data->GetAttributeCount(); ++c)
        before.emplace_back(data->GetColumnData(c), data->GetColumnData(c) + data->GetItemCount());
    const quint64 revision = data->GetRevision();

    // The reading lasts as long as this object, that is to the end of the slot. An empty list of
    // columns stands for the whole set, and {1} for column 1 alone.
    const DataReading reading(data.get(), QStringLiteral("Sharp Transitions"),
                              whole ? std::vector<int>() : std::vector<int>{1});
    QVERIFY(data->IsBeingRead());
    QCOMPARE(data->GetReadingWork(), QStringLiteral("Sharp Transitions"));
    QCOMPARE(data->GetReadingWork(1), QStringLiteral("Sharp Transitions"));
    // Asked about a column that the work does not read, the set gives an empty text.
    QCOMPARE(data->GetReadingWork(3), whole ? QStringLiteral("Sharp Transitions") : QString());
    QCOMPARE(MakeReadingChange(*data, change, checkpoint), !refused);
    // An allowed change has altered the set, so the comparisons below hold only for refused ones.
    if (!refused)
        return;
    QCOMPARE(data->GetRefusedBy(), QStringLiteral("Sharp Transitions"));
    QCOMPARE(data->GetRevision(), revision);
    QCOMPARE(*data->GetAttributeNames(), names);
    QCOMPARE(data->GetAttributeCount(), names.size());
    QCOMPARE(data->GetItemCount(), 6);
    QCOMPARE(data->GetRowTime(0), QStringLiteral("1"));
    // The values are compared cell by cell, since a change could be refused after some of it was
    // already written, with names and counts still looking right.
    for (int c = 0; c < data->GetAttributeCount(); ++c)
        QCOMPARE(std::vector<double>(data->GetColumnData(c), data->GetColumnData(c) + 6), before[size_t(c)]);
}

// A reading lasts as long as its work: readings that overlap each keep
// theirs, the last one to start names the work, and once every one has
// ended the set changes again.
void TestDataSet::readingsEndWithTheirWork()
{
    const auto data = ColumnSet(4, 3);
    data->SetAttributeNames(new QStringList{"a", "b", "c"});
    const std::vector<double> values(4, 2.0);
    // An empty list makes this reading cover the whole set, including the columns read by the
    // second one.
    DataReading save(data.get(), QStringLiteral("Save Data File"), {});
    {
        DataReading brush(data.get(), QStringLiteral("Parallel Coordinates"), {0});
        brush.Add(2);
        QCOMPARE(data->GetReadingWork(2), QStringLiteral("Parallel Coordinates"));
        // Column 1 is not among those of the second reading, so the work named for it is still the
        // earlier one.
        QCOMPARE(data->GetReadingWork(1), QStringLiteral("Save Data File"));
        save.End();
        // With the first reading over, column 1 is free to be rewritten, while column 2, added to
        // the second reading later, is not.
        QVERIFY(data->SetColumnValues(1, values.data(), 4));
        QVERIFY(!data->SetColumnValues(2, values.data(), 4));
        QCOMPARE(data->GetRefusedBy(), QStringLiteral("Parallel Coordinates"));
        // Nobody reads column 1 any more, yet removing it is refused, because that would shift the
        // index of column 2, which is still in use.
        QVERIFY(!data->RemoveAttribute(1));
        // Moved, the reading stays one.
        DataReading moved = std::move(brush);
        // The object moved from must no longer count as a reading, or its destructor would end a
        // reading that now belongs to the other one. The set still refuses a new column below.
        QVERIFY(!brush.IsActive());
        QVERIFY(moved.IsActive());
        QVERIFY(!data->AddAttribute(QStringLiteral("x"), Other));
    }
    // Both objects of the inner block are gone, and leaving the block has ended the reading
    // without a call to End.
    QVERIFY(!data->IsBeingRead());
    QCOMPARE(data->GetReadingWork(), QString());
    QVERIFY(data->SetColumnValues(2, values.data(), 4));
    QVERIFY(data->RemoveAttribute(1));
    QCOMPARE(data->GetAttributeCount(), 2);
    // An empty reading (no data set) keeps nothing.
    const DataReading none(nullptr, QStringLiteral("nothing"));
    QVERIFY(!none.IsActive());
    QVERIFY(data->RemoveAttribute(0));
}

// A column of millions of rows is ranged in pieces: the range is the one
// scan's, to the bit, whichever piece holds the extremes (a -0 met before a
// 0 stays -0), and non-finite values are left out.
void TestDataSet::rangeOfALongColumn()
{
    // Just over three times 2^20 rows, with 17 more so that the length is not a round multiple.
    // The special values below are spread over the column, so the extremes do not all sit near one
    // end.
    const int rows = 3 * (1 << 20) + 17;
    std::vector<double> values(size_t(rows), 1.5);
    values[5] = std::numeric_limits<double>::quiet_NaN();
    values[size_t(rows) - 1] = std::numeric_limits<double>::infinity();
    values[size_t(rows) / 2] = -0.0; // the minimum, met first
    values[size_t(rows) - 9] = 0.0;
    values[size_t(rows) / 3] = 2.5; // the maximum, met first
    values[size_t(rows) - 3] = 2.5;
    auto data = std::make_unique<DataSet>();
    // The braces copy the vector, so the values stay available for the measurement and the second
    // column below.
    data->AdoptColumns({values});
    data->SetAttributeNames(new QStringList{"long"});
    data->SetAttributeCount(1);
    data->ComputeMinMax();
    QCOMPARE(data->GetMaxValue(0), 2.5);
    QCOMPARE(data->GetMinValue(0), 0.0);
    // The comparison above cannot tell -0 from 0, since the two are equal, so the sign is checked
    // separately.
    QVERIFY(std::signbit(data->GetMinValue(0)));
    // Measured where the column was made, the range is the set's own, and a
    // column handed over with it needs no pass of the set.
    const ValueRange measured = DataSet::MeasureRange(values.data(), values.size());
    QCOMPARE(measured.maximum, 2.5);
    QVERIFY(measured.minimum == 0.0 && std::signbit(measured.minimum));
    // This range is wrong for the values on purpose, as they run from 0 to 2.5. Reading back -7
    // and 7 proves that the set took the range as given and did not measure the column itself.
    const ValueRange told{-7.0, 7.0};
    QVERIFY(data->AddAttributeColumn("told", Other, std::vector<double>(values), &told));
    QCOMPARE(data->GetMinValue(1), -7.0);
    QCOMPARE(data->GetMaxValue(1), 7.0);
    QVERIFY(data->SetColumnValues(1, values.data(), rows, &measured));
    QCOMPARE(data->GetMaxValue(1), 2.5);
    // Without a single finite value the range is kNoRange as minimum and its negative as maximum,
    // the inverted pair that marks a column with nothing to show.
    values.assign(size_t(rows), std::numeric_limits<double>::quiet_NaN());
    QVERIFY(data->SetColumnValues(0, values.data(), rows));
    QCOMPARE(data->GetMinValue(0), DataSet::kNoRange);
    QCOMPARE(data->GetMaxValue(0), -DataSet::kNoRange);
}

// A column's values swapped for a new array: the column holds that array
// (no copy), the caller gets the old one back, the range is the one given
// or measured (the views hear of it as of any rewrite: tst_datachanges).
// Under a checkpoint the column keeps its array and the checkpoint puts the
// old values back.
void TestDataSet::swappedColumnTakesTheArray()
{
    const auto data = ColumnSet(5, 3);
    data->SetAttributeNames(new QStringList{"a", "b", "c"});
    data->ComputeMinMax();
    std::vector<double> fresh{4.0, -2.0, std::nan(""), 8.0, 1.0};
    // The address is noted before the swap. Finding it in the column afterwards proves that the
    // array itself changed hands.
    const double* array = fresh.data();
    const quint64 revision = data->GetRevision();
    QVERIFY(data->SwapColumnValues(1, fresh));
    QCOMPARE(data->GetColumnData(1), array);
    // The caller's vector now holds what column 1 had before, 10 times the row plus 1.
    QCOMPARE(fresh, (std::vector<double>{1.0, 11.0, 21.0, 31.0, 41.0}));
    QVERIFY(data->GetRevision() != revision);
    // The NaN in the new array is skipped, leaving -2 to 8, and no call to ComputeMinMax was
    // needed.
    QCOMPARE(data->GetMinValue(1), -2.0);
    QCOMPARE(data->GetMaxValue(1), 8.0);
    // HeldRange tells by its result whether the set has a range for the column at hand, and fills
    // in the range if so.
    ValueRange held;
    QVERIFY(data->HeldRange(1, &held));
    QCOMPARE(held.maximum, 8.0);

    // A measured range is taken as it is; a wrong length changes nothing.
    std::vector<double> again{1.0, 2.0, 3.0, 4.0, 5.0};
    const ValueRange measured = DataSet::MeasureRange(again.data(), again.size());
    QVERIFY(data->SwapColumnValues(1, again, &measured));
    QCOMPARE(data->GetMaxValue(1), 5.0);
    // Four values cannot fill five rows. The refused vector is still the caller's, at its full
    // size, and the column keeps what the last swap put there.
    std::vector<double> shorter(4, 0.0);
    QVERIFY(!data->SwapColumnValues(1, shorter));
    QCOMPARE(shorter.size(), size_t(4));
    QCOMPARE(data->GetValue(0, 1), 1.0);

    // Rows removed leave the ranges to be measured again.
    QVERIFY(data->RemoveItems(0, 1));
    QVERIFY(!data->HeldRange(1, &held));

    const auto kept = ColumnSet(3, 2);
    kept->SetAttributeNames(new QStringList{"a", "b"});
    const quint64 checkpoint = kept->BeginColumnCheckpoint();
    QVERIFY(checkpoint != 0);
    const double* before = kept->GetColumnData(0);
    std::vector<double> values{7.0, 8.0, 9.0};
    QVERIFY(kept->SwapColumnValues(0, values));
    // The address has not changed, so the new values were written into the column's own array. The
    // caller still gets the old values back, just as without a checkpoint.
    QCOMPARE(kept->GetColumnData(0), before);
    QCOMPARE(values, (std::vector<double>{0.0, 10.0, 20.0}));
    QVERIFY(kept->RestoreColumnCheckpoint(checkpoint));
    QCOMPARE(std::vector<double>(kept->GetColumnData(0), kept->GetColumnData(0) + 3),
             (std::vector<double>{0.0, 10.0, 20.0}));
}

// The class with Q_OBJECT is declared in this source file and not in a header, so the code
// generated by moc has to be included here, after the class.
KELVORA_TEST_MAIN(TestDataSet)
#include "tst_dataset.moc"
