/*
 * Checks the tree that keeps a row range per stack and holds nested ranges inside their parent's.
 * Stacks are added below kRoot or below another stack's id; arrow keys go through ShiftRange,
 * marker drags through MoveRange, and both carry the nested stacks along. Ranges are read back as
 * "first-last" text, once in data rows and once as the connection, which counts from the parent's
 * first row. The tests build their own trees, so ids and ranges never carry over.
 */
#include "TemporalLens/bookmarkrangetree.h"
#include "testmain.h"

#include <QtTest>

namespace {

// Rows in the numbering of the whole data, whatever the depth of the stack.
QString TreeRows(const BookmarkRangeTree& tree, int id)
{
    return QStringLiteral("%1-%2").arg(tree.GetFirst(id)).arg(tree.GetLast(id));
}

// The same range counted from the parent's first row: rows 120-150 below a stack that starts at
// 100 read "20-50". Below the root, which starts at row 0, both texts agree.
QString Connection(const BookmarkRangeTree& tree, int id)
{
    int from = 0, to = 0;
    tree.GetConnectionRange(id, from, to);
    return QStringLiteral("%1-%2").arg(from).arg(to);
}

} // namespace

class TestBookmarkRangeTree : public QObject
{
    Q_OBJECT

private slots:
    void newStacksAreCutToTheirParent_data();
    void newStacksAreCutToTheirParent();
    void nestedArrowKeysStayInsideTheParent();
    void firstLevelMovesStayInsideTheData_data();
    void firstLevelMovesStayInsideTheData();
    void markerDragMovesNestedStacksAlong();
    void markerDragKeepsNestedStacksInside();
    void markerResizeMustHoldTheNestedStacks_data();
    void markerResizeMustHoldTheNestedStacks();
    void resizeKeepsNestedRows();
    void removeTakesTheSubtree();
    void moveUnderAGrandparent();
};

void TestBookmarkRangeTree::newStacksAreCutToTheirParent_data()
{
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::addColumn<QString>("firstLevel");
    QTest::addColumn<QString>("nested"); // below a stack of rows 200..400
    // The same from and to are tried twice: on the root with rows 0 to 1000 and below a stack of
    // rows 200 to 400.
    QTest::newRow("inside") << 250 << 300 << "250-300"
                            << "250-300";
    QTest::newRow("reversed") << 300 << 250 << "250-300"
                              << "250-300";
    // Both ends are cut on their own. Below the parent 950 and 1300 both become 400, which leaves
    // an empty range at its end instead of a refusal.
    QTest::newRow("past the end") << 950 << 1300 << "950-1000"
                                  << "400-400";
    QTest::newRow("over the end") << 350 << 1300 << "350-1000"
                                  << "350-400";
    // -40 is cut to 0 in the root; in the parent both ends lie before 200 and collapse onto it.
    QTest::newRow("before the start") << -40 << 60 << "0-60"
                                      << "200-200";
    QTest::newRow("over the start") << -40 << 260 << "0-260"
                                    << "200-260";
    QTest::newRow("longer than the parent") << -10 << 5000 << "0-1000"
                                            << "200-400";
    QTest::newRow("wholly after") << 2000 << 3000 << "1000-1000"
                                  << "400-400";
}

void TestBookmarkRangeTree::newStacksAreCutToTheirParent()
{
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(QString, firstLevel);
    QFETCH(QString, nested);
    BookmarkRangeTree tree(1000);
    const int a = tree.AddStack(BookmarkRangeTree::kRoot, from, to);
    QCOMPARE(TreeRows(tree, a), firstLevel);
    // On the first level the connection equals the rows, because the root starts at 0.
    QCOMPARE(Connection(tree, a), firstLevel);
    const int parent = tree.AddStack(BookmarkRangeTree::kRoot, 200, 400);
    const int b = tree.AddStack(parent, from, to);
    QCOMPARE(TreeRows(tree, b), nested);
    QCOMPARE(tree.GetParent(b), parent);
    // 99 was never handed out as an id, so nothing is added and -1 comes back.
    QCOMPARE(tree.AddStack(99, 1, 2), -1);
}

void TestBookmarkRangeTree::nestedArrowKeysStayInsideTheParent()
{
    BookmarkRangeTree tree(1000);
    const int p = tree.AddStack(BookmarkRangeTree::kRoot, 100, 400);
    const int n = tree.AddStack(p, 105, 200);
    const int nn = tree.AddStack(n, 110, 150);
    // Collects the ids whose rows changed, the moved stack before those nested in it.
    std::vector<int> changed;
    // Left: five rows after the parent's first row, a step of ten is refused.
    QVERIFY(!tree.ShiftRange(n, 95, 190, -10, true, &changed));
    QCOMPARE(TreeRows(tree, n), QStringLiteral("105-200"));
    QVERIFY(changed.empty());
    // Right moves it and its nested stack; the connections follow.
    QVERIFY(tree.ShiftRange(n, 115, 210, 10, true, &changed));
    QCOMPARE(TreeRows(tree, n), QStringLiteral("115-210"));
    QCOMPARE(TreeRows(tree, nn), QStringLiteral("120-160"));
    // 115 - 100 = 15 for n, while nn keeps 120 - 115 = 5, because it moved together with its
    // parent.
    QCOMPARE(Connection(tree, n), QStringLiteral("15-110"));
    QCOMPARE(Connection(tree, nn), QStringLiteral("5-45"));
    QCOMPARE(changed, (std::vector<int>{n, nn}));
    // Up to the parent's last row and no further.
    while (tree.ShiftRange(n, tree.GetFirst(n) + 10, tree.GetLast(n) + 10, 10, true))
        ;
    // From 115-210, nineteen steps of ten end exactly on row 400. The twentieth would end on 410
    // and is refused, which also ends the loop.
    QCOMPARE(TreeRows(tree, n), QStringLiteral("305-400"));
    QCOMPARE(TreeRows(tree, nn), QStringLiteral("310-350"));
}

void TestBookmarkRangeTree::firstLevelMovesStayInsideTheData_data()
{
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("last");
    QTest::addColumn<int>("delta");
    QTest::addColumn<bool>("checkBounds");
    QTest::addColumn<QString>("rows");
    // 5 - 10 would be row -5. The step is refused as a whole rather than shortened to land on row
    // 0.
    QTest::newRow("Left at row 5") << 5 << 50 << -10 << true << "5-50";
    QTest::newRow("Left at row 10") << 10 << 50 << -10 << true << "0-40";
    QTest::newRow("Right near the end") << 55 << 95 << 10 << true << "55-95";
    // A last row equal to the row count of 100 is still allowed.
    QTest::newRow("Right onto the end") << 50 << 90 << 10 << true << "60-100";
    // Turning the bounds check off does not let a first-level stack leave the data.
    QTest::newRow("unchecked but outside") << 5 << 50 << -10 << false << "5-50";
    QTest::newRow("unchecked inside") << 20 << 50 << -10 << false << "10-40";
}

void TestBookmarkRangeTree::firstLevelMovesStayInsideTheData()
{
    QFETCH(int, first);
    QFETCH(int, last);
    QFETCH(int, delta);
    QFETCH(bool, checkBounds);
    QFETCH(QString, rows);
    BookmarkRangeTree tree(100);
    const int s = tree.AddStack(BookmarkRangeTree::kRoot, first, last);
    // The result is not looked at here; a refused step shows in the unchanged rows.
    tree.ShiftRange(s, first + delta, last + delta, delta, checkBounds);
    QCOMPARE(TreeRows(tree, s), rows);
}

void TestBookmarkRangeTree::markerDragMovesNestedStacksAlong()
{
    BookmarkRangeTree tree(1000);
    const int s = tree.AddStack(BookmarkRangeTree::kRoot, 100, 200);
    const int c = tree.AddStack(s, 120, 150);
    const int g = tree.AddStack(c, 125, 130);
    std::vector<int> changed;
    // Moving by -100 takes both nested levels along, so the distances to their parents stay: c is
    // still 20 rows in and g 5.
    tree.MoveRange(s, 0, 100, -100, &changed);
    QCOMPARE(TreeRows(tree, s), QStringLiteral("0-100"));
    QCOMPARE(TreeRows(tree, c), QStringLiteral("20-50"));
    QCOMPARE(TreeRows(tree, g), QStringLiteral("25-30"));
    QCOMPARE(Connection(tree, c), QStringLiteral("20-50"));
    QCOMPARE(Connection(tree, g), QStringLiteral("5-10"));
    // The moved stack comes first, then down the levels.
    QCOMPARE(changed, (std::vector<int>{s, c, g}));
    // A range the drag did not clamp is cut to the data all the same.
    tree.MoveRange(s, 950, 1050, 950);
    // 950-1050 ends 50 rows too late, so it is moved back as a whole and keeps its length of 100;
    // cutting only the end would give 950-1000.
    QCOMPARE(TreeRows(tree, s), QStringLiteral("900-1000"));
}

void TestBookmarkRangeTree::markerDragKeepsNestedStacksInside()
{
    // A drag whose pixels give one row fewer at the right: the nested stack
    // at the right end would stick out by a row and is moved back inside.
    BookmarkRangeTree tree(1000);
    const int s = tree.AddStack(BookmarkRangeTree::kRoot, 100, 200);
    const int c = tree.AddStack(s, 190, 200);
    const int g = tree.AddStack(c, 195, 200);
    // The start moves by 10 but the end by 9. Shifted by 10, c would be 200-210, so it goes back
    // one row to 199-209 with its length kept, and g inside it goes from 205-210 to 204-209.
    tree.MoveRange(s, 110, 209, 10);
    QCOMPARE(TreeRows(tree, s), QStringLiteral("110-209"));
    QCOMPARE(TreeRows(tree, c), QStringLiteral("199-209"));
    QCOMPARE(TreeRows(tree, g), QStringLiteral("204-209"));
}

void TestBookmarkRangeTree::markerResizeMustHoldTheNestedStacks_data()
{
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::addColumn<bool>("holds");
    QTest::newRow("grown") << 50 << 300 << true;
    // The nested stacks take rows 120-130 and 170-180, so 120 and 180 are the tightest limits that
    // still hold them; one row less on either side fails.
    QTest::newRow("exactly the nested rows") << 120 << 180 << true;
    QTest::newRow("cuts the left one") << 121 << 250 << false;
    QTest::newRow("cuts the right one") << 100 << 179 << false;
}

void TestBookmarkRangeTree::markerResizeMustHoldTheNestedStacks()
{
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(bool, holds);
    BookmarkRangeTree tree(1000);
    const int s = tree.AddStack(BookmarkRangeTree::kRoot, 100, 200);
    // With two nested stacks, the left and the right limit are set by different ones.
    tree.AddStack(s, 120, 130);
    tree.AddStack(s, 170, 180);
    QCOMPARE(tree.HoldsChildren(s, from, to), holds);
}

void TestBookmarkRangeTree::resizeKeepsNestedRows()
{
    BookmarkRangeTree tree(1000);
    const int s = tree.AddStack(BookmarkRangeTree::kRoot, 100, 200);
    const int c = tree.AddStack(s, 120, 130);
    // A step of 0 marks a resize: nested stacks keep their data rows, and only their distance to
    // the parent's new first row changes, 120 - 50 = 70.
    QVERIFY(tree.ShiftRange(s, 50, 300, 0, false));
    QCOMPARE(TreeRows(tree, s), QStringLiteral("50-300"));
    QCOMPARE(TreeRows(tree, c), QStringLiteral("120-130"));
    QCOMPARE(Connection(tree, c), QStringLiteral("70-80"));
    // Unlike AddStack, which swaps reversed ends, a resize to a reversed range is refused and
    // changes nothing.
    QVERIFY(!tree.ShiftRange(s, 300, 50, 0, false));
    QCOMPARE(TreeRows(tree, s), QStringLiteral("50-300"));
}

void TestBookmarkRangeTree::removeTakesTheSubtree()
{
    BookmarkRangeTree tree(1000);
    const int a = tree.AddStack(BookmarkRangeTree::kRoot, 0, 100);
    const int b = tree.AddStack(BookmarkRangeTree::kRoot, 200, 300);
    const int c = tree.AddStack(a, 10, 20);
    const int d = tree.AddStack(c, 12, 14);
    // c hangs below a and d below c, so two levels must go along with a, while b on the first
    // level stays.
    tree.RemoveStack(a);
    QVERIFY(!tree.Contains(a) && !tree.Contains(c) && !tree.Contains(d));
    QCOMPARE(tree.GetChildren(BookmarkRangeTree::kRoot), std::vector<int>{b});
    // A removed id is answered with false.
    QVERIFY(!tree.ShiftRange(c, 11, 21, 1, true));
    // The root itself cannot be removed; it is still there to take new stacks.
    tree.RemoveStack(BookmarkRangeTree::kRoot);
    QVERIFY(tree.Contains(BookmarkRangeTree::kRoot));
    QVERIFY(tree.AddStack(BookmarkRangeTree::kRoot, 1, 2) > d); // ids are not reused
}

void TestBookmarkRangeTree::moveUnderAGrandparent()
{
    BookmarkRangeTree tree(1000);
    const int a = tree.AddStack(BookmarkRangeTree::kRoot, 100, 400);
    const int b = tree.AddStack(a, 150, 300);
    const int c = tree.AddStack(b, 160, 170);
    // Moving c up a level keeps its data rows and only recounts the connection: 160 - 150 = 10
    // below b becomes 160 - 100 = 60 below a.
    QVERIFY(tree.MoveUnder(c, a));
    QCOMPARE(tree.GetParent(c), a);
    QCOMPARE(Connection(tree, c), QStringLiteral("60-70"));
    QVERIFY(tree.GetChildren(b).empty());
    QVERIFY(tree.MoveUnder(c, BookmarkRangeTree::kRoot));
    QCOMPARE(Connection(tree, c), QStringLiteral("160-170"));
    // b is nested in a, so this move would make a loop in the tree; it is refused, as is moving
    // the root.
    QVERIFY(!tree.MoveUnder(a, b)); // below itself
    QVERIFY(!tree.MoveUnder(BookmarkRangeTree::kRoot, a));
}

KELVORA_TEST_MAIN(TestBookmarkRangeTree)
#include "tst_bookmarkrangetree.moc"
