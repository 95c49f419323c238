/*
 * Checks the record of changes that a data set keeps for its observers, and how such a record
 * carries old row numbers over to new ones. An observer is registered, the set is changed, the
 * observer counts how often it is told, and TakeChanges hands over the record and empties it.
 * Until the record is taken, further changes are added to it without telling that observer again.
 * The mapping tests fill a DataChanges by hand and need no data set at all.
 */
#include "DataHandler/datachanges.h"
#include "DataHandler/dataset.h"
#include "testmain.h"
#include "testsupport.h"

#include <QtTest>
#include <functional>
#include <memory>

namespace {

// Counts how often it is told, and takes the record when asked.
class RecordingObserver : public DataSetObserver
{
public:
    int told = 0;
    // Stays null until the set announces its end. It is compared with null alone, as the set is on
    // its way out when the pointer arrives.
    DataSet* deleted = nullptr;

protected:
    void DataSetChanged(DataSet*) override { ++told; }
    void DataSetDeleted(DataSet* data) override { deleted = data; }
};

// One change of a set, as a table cell.
struct SetChange
{
    std::function<void(DataSet*)> apply;
};

// Rows 0..4 of "a" (0..4), "b" (10..14), "c" (-1).
std::unique_ptr<DataSet> LoggedColumns()
{
    // Column "c" is -1 throughout, so a zero from an inserted row shows up at once as its new
    // maximum.
    auto data =
        TestSupport::MakeColumnDataSet({"a", "b", "c"}, {{0, 1, 2, 3, 4}, {10, 11, 12, 13, 14}, {-1, -1, -1, -1, -1}});
    // Done before an observer is added, so the tests start from known ranges and this call is not
    // counted as a change.
    data->ComputeMinMax();
    return data;
}

// A braced list cannot stand as an operand of <<, and has no type for a cell to deduce. Passing it
// through this function gives it one.
QVector<DataChanges::RowChange> Rows(std::initializer_list<DataChanges::RowChange> rows)
{
    return rows;
}

} // namespace

Q_DECLARE_METATYPE(SetChange)
Q_DECLARE_METATYPE(DataChanges::RowChange)

class TestDataChanges : public QObject
{
    Q_OBJECT
private slots:
    void rowsMoveWithTheirChanges_data();
    void rowsMoveWithTheirChanges();
    void everyChangeIsRecorded_data();
    void everyChangeIsRecorded();
    void rangesHoldTheValuesWhenTaken();
    void eachObserverHasItsOwnRecord();
};

void TestDataChanges::rowsMoveWithTheirChanges_data()
{
    // Each entry is first row, count, and true for inserted or false for removed. The numbers of
    // an entry count rows as they are after the entries before it.
    QTest::addColumn<QVector<DataChanges::RowChange>>("rows");
    QTest::addColumn<QVector<int>>("mapped"); // where rows 0, 5, 10, 20 of before are now
    QTest::addColumn<bool>("kept");           // whether the stretch 5..10 still has rows
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");

    QTest::newRow("nothing") << Rows({}) << QVector<int>{0, 5, 10, 20} << true << 5 << 10;
    QTest::newRow("3 in front") << Rows({{0, 3, true}}) << QVector<int>{3, 8, 13, 23} << true << 8 << 13;
    // Row 5 lies before the insertion at 7 and stays; row 10 moves to 12, so the stretch grows by
    // the two new rows.
    QTest::newRow("2 inside the stretch") << Rows({{7, 2, true}}) << QVector<int>{0, 5, 12, 22} << true << 5 << 12;
    // An insertion at the row's own index goes in front of it: row 5 becomes 7, and the new rows
    // stay outside the stretch.
    QTest::newRow("2 before its first row") << Rows({{5, 2, true}}) << QVector<int>{0, 7, 12, 22} << true << 7 << 12;
    QTest::newRow("appended behind") << Rows({{21, 9, true}}) << QVector<int>{0, 5, 10, 20} << true << 5 << 10;
    QTest::newRow("2 removed in front") << Rows({{0, 2, false}}) << QVector<int>{-1, 3, 8, 18} << true << 3 << 8;
    // Rows 3 to 6 go. Row 5 maps to -1, but the stretch survives from its first remaining row: 7 -
    // 4 = 3, up to 10 - 4 = 6.
    QTest::newRow("its first rows removed") << Rows({{3, 4, false}}) << QVector<int>{0, -1, 6, 16} << true << 3 << 6;
    // Rows 4 to 11 go, and with them the whole stretch 5..10. The last two cells are not read in
    // this case; row 20 moves to 12.
    QTest::newRow("all its rows removed") << Rows({{4, 8, false}}) << QVector<int>{0, -1, -1, 12} << false << 5 << 10;
    // Replayed in order, row 0 goes to 4 and back to 0. Were the removal applied first, row 0
    // would be lost.
    QTest::newRow("in front, then removed again")
        << Rows({{0, 4, true}, {0, 4, false}}) << QVector<int>{0, 5, 10, 20} << true << 5 << 10;
}

// A view that shows rows 5..10 stays on the same rows whatever is inserted
// or removed around them.
void TestDataChanges::rowsMoveWithTheirChanges()
{
    QFETCH(QVector<DataChanges::RowChange>, rows);
    QFETCH(QVector<int>, mapped);
    QFETCH(bool, kept);
    QFETCH(int, from);
    QFETCH(int, to);
    DataChanges changes;
    for (const DataChanges::RowChange& row : rows)
        changes.AddRows(row.first, row.count, row.inserted);
    QVector<int> now;
    for (int row : {0, 5, 10, 20})
        now.append(changes.MapRow(row));
    QCOMPARE(now, mapped);
    int first = 10; // a reversed stretch is ordered
    int last = 5;
    // The two pointers are read and written. Their values are checked just where a stretch
    // remains.
    QCOMPARE(changes.MapRange(&first, &last), kept);
    if (kept) {
        QCOMPARE(first, from);
        QCOMPARE(last, to);
    }
}

void TestDataChanges::everyChangeIsRecorded_data()
{
    QTest::addColumn<SetChange>("change");
    QTest::addColumn<QVector<int>>("values");
    QTest::addColumn<bool>("columns");
    QTest::addColumn<QVector<DataChanges::RowChange>>("rows");
    QTest::addColumn<bool>("replaced");
    QTest::addColumn<bool>("axis");

    const std::vector<double> five{5, 6, 7, 8, 9};
    QTest::newRow("a column rewritten in place")
        << SetChange{[five](DataSet* d) { d->SetColumnValues(1, five.data(), 5); }} << QVector<int>{1} << false
        << Rows({}) << false << false;
    // The swap needs a vector it may write to, and the captured one is const, so a local copy is
    // handed over.
    QTest::newRow("a column's array swapped for another") << SetChange{[five](DataSet* d) {
        std::vector<double> values = five;
        d->SwapColumnValues(2, values);
    }} << QVector<int>{2} << false << Rows({}) << false << false;
    QTest::newRow("a value rewritten through its row") << SetChange{[](DataSet* d) { d->GetItem(3)->SetValue(2, 7); }}
                                                       << QVector<int>{2} << false << Rows({}) << false << false;
    // Two writes to column 0 by different routes, a whole column and a single cell, leave one
    // entry.
    QTest::newRow("twice the same column is one entry") << SetChange{[five](DataSet* d) {
        d->SetColumnValues(0, five.data(), 5);
        d->GetItem(0)->SetValue(0, 1);
    }} << QVector<int>{0} << false << Rows({}) << false << false;
    QTest::newRow("a column appended") << SetChange{[](DataSet* d) {
        d->AddAttributeColumn("d", Other, std::vector<double>(5, 3.0));
    }} << QVector<int>{} << true << Rows({})
                                       << false << false;
    // The rewritten "c" is column 1 once "a" went.
    QTest::newRow("rewritten, then a column before it removed") << SetChange{[five](DataSet* d) {
        d->SetColumnValues(2, five.data(), 5);
        d->RemoveAttribute("a");
    }} << QVector<int>{1} << true << Rows({}) << false << false;
    QTest::newRow("rows inserted in front") << SetChange{[](DataSet* d) { d->InsertItems(0, 3); }} << QVector<int>{}
                                            << false << Rows({{0, 3, true}}) << false << false;
    QTest::newRow("rows removed") << SetChange{[](DataSet* d) { d->RemoveItems(1, 2); }} << QVector<int>{} << false
                                  << Rows({{1, 2, false}}) << false << false;
    // The two appended rows, 5 and 6, are joined into a single entry of first row 5 and count 2.
    QTest::newRow("rows appended one by one") << SetChange{[](DataSet* d) {
        const double row[] = {1, 2, 3};
        d->AppendRow(row, 3);
        d->AppendRow(row, 3);
    }} << QVector<int>{} << false << Rows({{5, 2, true}})
                                              << false << false;
    // A restore counts all three columns as rewritten, and reports changed columns and axis ranges
    // too, though the set ends up looking as before.
    QTest::newRow("a checkpoint restored") << SetChange{[five](DataSet* d) {
        const quint64 run = d->BeginColumnCheckpoint();
        d->SetColumnValues(1, five.data(), 5);
        d->RemoveAttribute("a");
        d->RestoreColumnCheckpoint(run);
    }} << QVector<int>{0, 1, 2} << true << Rows({})
                                           << false << true;
    // New names set the replaced flag alone; neither the column flag nor a value column is
    // reported with it.
    QTest::newRow("the names replaced") << SetChange{[](DataSet* d) {
        d->SetAttributeNames(new QStringList{"x", "y", "z"});
    }} << QVector<int>{} << false << Rows({})
                                        << true << false;
    QTest::newRow("a user's axis range") << SetChange{[](DataSet* d) {
        QHash<int, QPair<double, double>> ranges;
        ranges.insert(1, {0, 100});
        d->SetAxisRanges(ranges);
    }} << QVector<int>{} << false << Rows({})
                                         << false << true;
}

// Whatever changes the set reaches its observer once per burst, and the
// record says what changed, as the set is after it.
void TestDataChanges::everyChangeIsRecorded()
{
    QFETCH(SetChange, change);
    QFETCH(QVector<int>, values);
    QFETCH(bool, columns);
    QFETCH(QVector<DataChanges::RowChange>, rows);
    QFETCH(bool, replaced);
    QFETCH(bool, axis);
    auto data = LoggedColumns();
    RecordingObserver observer;
    // Registered after the set was built, so the building is not counted.
    data->AddObserver(&observer);
    change.apply(data.get());
    // Several cases make two or three changes; because the record is not taken in between, they
    // amount to one announcement.
    QCOMPARE(observer.told, 1);
    const DataChanges taken = data->TakeChanges(&observer);
    QCOMPARE(taken.GetValueColumns(), values);
    QCOMPARE(taken.ColumnsChanged(), columns);
    // A failed QCOMPARE leaves the function, so the loop below cannot index past the end of a
    // shorter list.
    QCOMPARE(taken.GetRowChanges().size(), rows.size());
    for (int i = 0; i < rows.size(); ++i) {
        QCOMPARE(taken.GetRowChanges()[i].first, rows[i].first);
        QCOMPARE(taken.GetRowChanges()[i].count, rows[i].count);
        QCOMPARE(taken.GetRowChanges()[i].inserted, rows[i].inserted);
    }
    QCOMPARE(taken.Replaced(), replaced);
    QCOMPARE(taken.AxisRangesChanged(), axis);
    QVERIFY(!taken.IsEmpty());
    // Taking the record empties it, and that also arms the next announcement, as the second count
    // shows.
    QVERIFY(data->TakeChanges(&observer).IsEmpty());
    // The next change tells it again.
    data->AddAttribute("later", Other);
    QCOMPARE(observer.told, 2);
    // The observer is destroyed before the set, since locals go in reverse order. Left registered,
    // it would be a dangling pointer when the set announces its end.
    data->RemoveObserver(&observer);
}

// A view asks the set's range after the announcement: it holds the values
// written through rows and the zeros of rows inserted in front.
void TestDataChanges::rangesHoldTheValuesWhenTaken()
{
    auto data = LoggedColumns();
    RecordingObserver observer;
    data->AddObserver(&observer);
    data->GetItem(2)->SetValue(1, 1013.2509);
    data->GetItem(4)->SetValue(1, -3.5);
    data->TakeChanges(&observer);
    using Range = decltype(data->GetMaxValue(1));
    // The expected number is rounded through the type the range is returned in, because 1013.2509
    // has no exact binary form and may differ there from the double.
    QCOMPARE(double(data->GetMaxValue(1)), double(Range(1013.2509)));
    QCOMPARE(double(data->GetMinValue(1)), -3.5);
    data->InsertItems(0, 2);
    data->TakeChanges(&observer);
    QCOMPARE(double(data->GetMaxValue(2)), 0.0); // "c" was -1 everywhere
    QCOMPARE(double(data->GetMinValue(0)), 0.0);
    // Rows taken out again take their extremes with them.
    data->RemoveItems(0, 2);
    // Removing the two front rows restores the old numbering, so this is the row written first.
    // Column "b" is left with 10, 11, 13 and -3.5, which makes 13 its maximum.
    data->RemoveItems(2, 1); // the row that held 1013.2509
    data->TakeChanges(&observer);
    QCOMPARE(double(data->GetMaxValue(1)), 13.0);
    QCOMPARE(double(data->GetMinValue(2)), -1.0);
    data->RemoveObserver(&observer);
}

void TestDataChanges::eachObserverHasItsOwnRecord()
{
    RecordingObserver first;
    RecordingObserver second;
    {
        // The inner scope ends the set while both observers still live, so that the announcement
        // of its end can be looked at afterwards.
        auto data = LoggedColumns();
        data->AddObserver(&first);
        data->AddObserver(&second);
        data->AddObserver(&second); // once only
        data->InsertItems(5, 1);
        QCOMPARE(first.told, 1);
        QCOMPARE(second.told, 1);
        QVERIFY(data->TakeChanges(&first).RowsChanged());
        // The first observer took its record just before, so this change tells it a second time.
        data->RemoveAttribute(0);
        // The second has not looked yet: told once, both changes kept.
        QCOMPARE(second.told, 1);
        const DataChanges both = data->TakeChanges(&second);
        QVERIFY(both.RowsChanged());
        QVERIFY(both.ColumnsChanged());
        QCOMPARE(first.told, 2);
        data->RemoveObserver(&second);
        // After its removal the second observer is neither told nor given a record: asking for one
        // returns an empty one.
        data->InsertItems(0, 1);
        QCOMPARE(second.told, 1);
        QVERIFY(data->TakeChanges(&second).IsEmpty());
        QVERIFY(!first.deleted);
    }
    // Still registered at the end of the scope, the first observer heard of the deletion; the
    // second had been removed and did not.
    QVERIFY(first.deleted);
    QVERIFY(!second.deleted);
}

KELVORA_TEST_MAIN(TestDataChanges)
#include "tst_datachanges.moc"
