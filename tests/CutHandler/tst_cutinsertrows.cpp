#include "CutHandler/cutcollection.h"
#include "testmain.h"

#include <QtTest>

namespace {

QString InsertRowsLayout(const CutCollection& cuts)
{
    QStringList parts;
    for (int i = 0; i < cuts.GetSegmentCount(); ++i)
        parts << QStringLiteral("%1-%2").arg(cuts.GetSegment(i)->GetStart()).arg(cuts.GetSegment(i)->GetEnd());
    return parts.join(QLatin1Char(' '));
}

} // namespace

class TestCutInsertRows : public QObject
{
    Q_OBJECT
private slots:
    void insertRows_data();
    void insertRows();
    void unlistedSegmentsMoveToo();
};

void TestCutInsertRows::insertRows_data()
{
    QTest::addColumn<int>("front");
    QTest::addColumn<int>("rowCount");
    QTest::addColumn<QString>("layout");
    // Before: 0-4 4-10.
    QTest::newRow("nothing added") << 0 << 10 << "0-4 4-10";
    QTest::newRow("rows at the end") << 0 << 15 << "0-4 4-10 10-15";
    QTest::newRow("rows at the front") << 3 << 13 << "0-3 3-7 7-13";
    QTest::newRow("both ends") << 3 << 20 << "0-3 3-7 7-13 13-20";
}

void TestCutInsertRows::insertRows()
{
    QFETCH(int, front);
    QFETCH(int, rowCount);
    CutCollection cuts;
    cuts.InsertCut(0, 10, CutSegment::UNLABELED);
    CutSegment* right = cuts.InsertCut(4, CutSegment::LABELED);
    cuts.InsertRows(front, rowCount);
    QTEST(InsertRowsLayout(cuts), "layout");
    QCOMPARE(right->GetState(), CutSegment::LABELED);
    QCOMPARE(right->GetCutStart(), 4 + front);
    QCOMPARE(right->GetCutEnd(), 10 + front);
    // Look-ups by row still find the moved segment.
    int index = -1;
    QCOMPARE(cuts.GetSegmentAt(5 + front, &index), right);
    QCOMPARE(cuts.GetStateCount(CutSegment::UNLABELED), cuts.GetSegmentCount() - 1);
}

void TestCutInsertRows::unlistedSegmentsMoveToo()
{
    // A segment a label still holds after it left the list keeps its rows.
    CutCollection cuts;
    cuts.InsertCut(0, 10, CutSegment::UNLABELED);
    CutSegment* middle = cuts.InsertCut(2, 5, CutSegment::UNLABELED);
    QVERIFY(cuts.RemoveSegment(middle));
    QCOMPARE(cuts.IndexOf(middle), -1);
    cuts.InsertRows(2, 12);
    QCOMPARE(middle->GetStart(), 4);
    QCOMPARE(middle->GetEnd(), 7);
    QCOMPARE(cuts.GetSegment(0)->GetStart(), 0);
    QCOMPARE(cuts.GetSegment(cuts.GetSegmentCount() - 1)->GetEnd(), 12);
}

KELVORA_TEST_MAIN(TestCutInsertRows)
#include "tst_cutinsertrows.moc"
