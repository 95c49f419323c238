#include "DataHandler/dataset.h"
#include "DataHandler/datachanges.h"
#include "DataHandler/rowstretch.h"
#include "testmain.h"
#include "testsupport.h"

#include <QtTest>

namespace {

DataChanges Changes(std::initializer_list<DataChanges::RowChange> rows, bool replaced = false)
{
    DataChanges changes;
    for (const DataChanges::RowChange& row : rows)
        changes.AddRows(row.first, row.count, row.inserted);
    if (replaced)
        changes.SetReplaced();
    return changes;
}

} // namespace

Q_DECLARE_METATYPE(DataChanges)

class TestRowStretch : public QObject
{
    Q_OBJECT
private slots:
    void stretchFollowsItsRows_data();
    void stretchFollowsItsRows();
    void everyRowStaysEveryRow();
};

// The rows [100, 200) of a plot, through the changes a merge or a cancel
// makes: the end is one past the last row, so rows put right behind it are
// not its own and rows put at its first row lie in front of it.
void TestRowStretch::stretchFollowsItsRows_data()
{
    QTest::addColumn<DataChanges>("changes");
    QTest::addColumn<bool>("kept");
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");

    QTest::newRow("values only") << DataChanges() << true << 100 << 200;
    QTest::newRow("merged in front") << Changes({{0, 9455, true}}) << true << 9555 << 9655;
    QTest::newRow("at its first row") << Changes({{100, 5, true}}) << true << 105 << 205;
    QTest::newRow("inside it") << Changes({{150, 5, true}}) << true << 100 << 205;
    QTest::newRow("right behind it") << Changes({{200, 5, true}}) << true << 100 << 200;
    QTest::newRow("appended") << Changes({{1000, 50, true}}) << true << 100 << 200;
    QTest::newRow("removed in front") << Changes({{0, 40, false}}) << true << 60 << 160;
    QTest::newRow("its head removed") << Changes({{90, 20, false}}) << true << 90 << 180;
    QTest::newRow("its tail removed") << Changes({{190, 30, false}}) << true << 100 << 190;
    QTest::newRow("all of it removed") << Changes({{50, 200, false}}) << false << 100 << 200;
    QTest::newRow("merged, then taken back")
        << Changes({{0, 9455, true}, {0, 9455, false}}) << true << 100 << 200;
    QTest::newRow("set replaced") << Changes({}, true) << false << 100 << 200;
}

void TestRowStretch::stretchFollowsItsRows()
{
    QFETCH(DataChanges, changes);
    QFETCH(bool, kept);
    QFETCH(int, from);
    QFETCH(int, to);
    RowStretch rows(200, 100); // a drag to the left names the same rows
    QCOMPARE(rows.Follow(changes), kept);
    QCOMPARE(rows.GetFrom(), from);
    QCOMPARE(rows.GetTo(nullptr), to);
    QCOMPARE(rows.Text(), QStringLiteral("%1 - %2").arg(from).arg(to));
}

// A view over every row (a crystal ball opened from the menu) shows every
// row of now, whatever was inserted, removed or replaced.
void TestRowStretch::everyRowStaysEveryRow()
{
    std::unique_ptr<DataSet> data = TestSupport::MakeColumnDataSet({"a"}, {{1, 2, 3}});
    RowStretch every;
    QVERIFY(every.IsEveryRow());
    for (const DataChanges& changes : {Changes({{0, 9455, true}}), Changes({{0, 2, false}}), Changes({}, true)})
        QVERIFY(every.Follow(changes));
    QCOMPARE(every.GetFrom(), 0);
    QCOMPARE(every.GetTo(data.get()), 3);
    QVERIFY(every != RowStretch(0, 3));
}

KELVORA_TEST_MAIN(TestRowStretch)
#include "tst_rowstretch.moc"
