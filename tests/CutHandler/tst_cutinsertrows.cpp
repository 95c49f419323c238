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
    void removeRowsTakesInsertedRowsBack_data();
    void removeRowsTakesInsertedRowsBack();
    void labelsOnAddedRowsKeepThem();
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

void TestCutInsertRows::removeRowsTakesInsertedRowsBack_data()
{
    insertRows_data();
}

// Rows added and taken out again: the same segments over the same rows,
// cut and current boundaries alike, whatever was cut on the original rows
// meanwhile; unlabelled cuts made on the added rows go with them.
void TestCutInsertRows::removeRowsTakesInsertedRowsBack()
{
    QFETCH(int, front);
    QFETCH(int, rowCount);
    CutSegment* right = nullptr;
    CutSegment* unlisted = nullptr;
    auto build = [&right, &unlisted](CutCollection& cuts) {
        cuts.InsertCut(0, 10, CutSegment::UNLABELED);
        right = cuts.InsertCut(4, CutSegment::LABELED);
        unlisted = cuts.InsertCut(1, 3, CutSegment::UNLABELED);
        QVERIFY(cuts.RemoveSegment(unlisted));
    };
    // What a cut on the original rows alone gives.
    CutCollection plain;
    build(plain);
    QVERIFY(plain.InsertCut(2, CutSegment::UNLABELED));
    const QString expected = InsertRowsLayout(plain);

    CutCollection cuts;
    build(cuts);
    cuts.InsertRows(front, rowCount);
    // Cut on the added rows (they stay unlabelled) and on the original ones.
    if (front > 1)
        QVERIFY(cuts.InsertCut(1, CutSegment::UNLABELED));
    if (rowCount > front + 11)
        QVERIFY(cuts.InsertCut(front + 11, CutSegment::UNLABELED));
    QVERIFY(cuts.InsertCut(front + 2, CutSegment::UNLABELED));
    QVERIFY(cuts.CanRemoveRows(front, 10));
    cuts.RemoveRows(front, 10);
    QCOMPARE(InsertRowsLayout(cuts), expected);
    QVERIFY(cuts.IsTiled());
    QCOMPARE(right->GetState(), CutSegment::LABELED);
    QCOMPARE(right->GetCutStart(), 4);
    QCOMPARE(right->GetCutEnd(), 10);
    QCOMPARE(unlisted->GetStart(), 1);
    QCOMPARE(unlisted->GetEnd(), 3);
    int index = -1;
    QCOMPARE(cuts.GetSegmentAt(7, &index), right);
    QCOMPARE(cuts.GetStateCount(CutSegment::LABELED), 1);
    QCOMPARE(cuts.GetStateCount(CutSegment::UNLABELED), cuts.GetSegmentCount() - 1);
}

// A label or a search result on the added rows would lose its rows: the
// rows cannot go without changing the user's work.
void TestCutInsertRows::labelsOnAddedRowsKeepThem()
{
    for (CutSegment::SEGMENT_STATE state : {CutSegment::LABELED, CutSegment::RESULT}) {
        CutCollection cuts;
        cuts.InsertCut(0, 10, CutSegment::UNLABELED);
        cuts.InsertRows(3, 15); // 0-3 3-13 13-15
        QVERIFY(cuts.CanRemoveRows(3, 10));
        CutSegment* marked = cuts.InsertCut(13, 14, state); // on the rows added at the end
        QVERIFY(marked);
        QVERIFY(!cuts.CanRemoveRows(3, 10));
        marked->SetState(CutSegment::UNLABELED);
        QVERIFY(cuts.CanRemoveRows(3, 10));
        QVERIFY(cuts.InsertCut(1, 2, state)); // on the rows added in front
        QVERIFY(!cuts.CanRemoveRows(3, 10));
    }
}

KELVORA_TEST_MAIN(TestCutInsertRows)
#include "tst_cutinsertrows.moc"
