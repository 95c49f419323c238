// The stack zoom's bookkeeping without widgets: colours, rows and their
// order, removal and the arrow-key moves.
#include "TemporalLens/Visualizers/stackzoomtree.h"
#include "testmain.h"

#include <QtTest>

namespace {

using Ids = QVector<int>;
using Range = QPair<int, int>;

// Pairs both ends of a level so one QCOMPARE against a Range checks first and last together.
Range RangeOf(const StackZoomTree& tree, int id)
{
    return {tree.GetFirst(id), tree.GetLast(id)};
}

} // namespace

// Each test builds its own tree and calls Reset with the row count of the data set before adding
// levels. AddLevel hands back the new level's id, or -1 when it refuses.
class TestStackZoomTree : public QObject
{
    Q_OBJECT

private slots:
    // A level's colour index is the number of levels already in the row it goes into. first finds
    // row 0 empty and gets 0, second gets 1; nested opens row 1 and starts again at 0, and other,
    // joining nested there, gets 1.
    void colourFromTargetRow()
    {
        StackZoomTree tree;
        tree.Reset(10000);
        const int first = tree.AddLevel(StackZoomTree::kRoot, 100, 200);
        const int second = tree.AddLevel(StackZoomTree::kRoot, 500, 600);
        // first is in the last row: its zoom opens a new row.
        const int nested = tree.AddLevel(first, 120, 150);
        QCOMPARE(tree.GetColorIndex(first), 0);
        QCOMPARE(tree.GetColorIndex(second), 1);
        QCOMPARE(tree.GetColorIndex(nested), 0);
        QCOMPARE(tree.GetRowCount(), 2);
        QCOMPARE(tree.GetRowOf(nested), 1);
        // second's zoom goes into the row nested is in, which holds one.
        const int other = tree.AddLevel(second, 510, 520);
        QCOMPARE(tree.GetColorIndex(other), 1);
        // The root sits in no row, so it has no colour index.
        QCOMPARE(tree.GetColorIndex(StackZoomTree::kRoot), -1);
    }

    // There are sixteen colours, after which the index wraps: the level made at i = 16 gets 0
    // again. All seventeen hang from the root, so they share one row however many there are.
    void seventeenthLevelTakesFirstColour()
    {
        StackZoomTree tree;
        tree.Reset(10000);
        Ids colours;
        for (int i = 0; i < 17; ++i)
            colours << tree.GetColorIndex(tree.AddLevel(StackZoomTree::kRoot, i * 100, i * 100 + 50));
        QCOMPARE(colours, Ids({0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 0}));
        QCOMPARE(tree.GetRowCount(), 1);
    }

    // A row is sorted by first index, while the children of a level keep the order they were made
    // in. Here b (100) goes before a (500), then c (300) between them. Overlap plays no part: c
    // runs to 700, past the end of a.
    void insertionByFirstIndex()
    {
        StackZoomTree tree;
        tree.Reset(1000);
        const int a = tree.AddLevel(StackZoomTree::kRoot, 500, 600);
        const int b = tree.AddLevel(StackZoomTree::kRoot, 100, 200);
        const int c = tree.AddLevel(StackZoomTree::kRoot, 300, 700);
        const int d = tree.AddLevel(StackZoomTree::kRoot, 500, 510); // equal first: after a
        QCOMPARE(tree.GetRow(0), Ids({b, c, a, d}));
        QCOMPARE(tree.GetChildren(StackZoomTree::kRoot), Ids({a, b, c, d}));
    }

    // The ranges are meant for the 100 rows that refusals() sets. A last index equal to the row
    // count is still accepted, as keyMoves shows with 1000 of 1000, so 101 is the first value too
    // high.
    void refusals_data()
    {
        QTest::addColumn<int>("parent");
        QTest::addColumn<int>("first");
        QTest::addColumn<int>("last");
        QTest::newRow("no rows") << 0 << 50 << 50;
        QTest::newRow("reversed") << 0 << 60 << 50;
        QTest::newRow("before the data") << 0 << -1 << 50;
        QTest::newRow("past the data") << 0 << 50 << 101;
        QTest::newRow("unknown parent") << 7 << 10 << 20;
    }

    // A refused zoom must leave the tree as it was: one level, the root, and no rows.
    void refusals()
    {
        QFETCH(int, parent);
        QFETCH(int, first);
        QFETCH(int, last);
        StackZoomTree tree;
        tree.Reset(100);
        QCOMPARE(tree.AddLevel(parent, first, last), -1);
        QCOMPARE(tree.GetLevelCount(), 1);
        QCOMPARE(tree.GetRowCount(), 0);
        // The root can be neither removed nor moved; these calls answer with an empty list.
        QVERIFY(tree.RemoveLevel(StackZoomTree::kRoot).isEmpty());
        QVERIFY(tree.MoveLeft(StackZoomTree::kRoot).isEmpty());
        QVERIFY(tree.MoveRight(StackZoomTree::kRoot).isEmpty());
    }

    // The levels fill three rows: a and b, then a1 and a2, then a11. The root's height is 200 plus
    // 200 for each row, so it goes from 800 with three rows to 400 with one and 200 with none.
    void removeSubtree()
    {
        StackZoomTree tree;
        tree.Reset(10000);
        const int a = tree.AddLevel(StackZoomTree::kRoot, 1000, 5000);
        const int b = tree.AddLevel(StackZoomTree::kRoot, 6000, 7000);
        const int a1 = tree.AddLevel(a, 1000, 2000);
        const int a2 = tree.AddLevel(a, 3000, 4000);
        const int a11 = tree.AddLevel(a1, 1100, 1200);
        QCOMPARE(tree.GetRowCount(), 3);
        QCOMPARE(tree.GetRootHeight(), 800);
        // The walk leaves out the level it starts from and finishes one child's subtree before the
        // next child: a11 comes before a2.
        QCOMPARE(tree.DepthFirst(StackZoomTree::kRoot), Ids({a, a1, a11, a2, b}));

        // Deepest first, and the two rows only a's subtree used go.
        QCOMPARE(tree.RemoveLevel(a), Ids({a11, a1, a2, a}));
        QCOMPARE(tree.GetRowCount(), 1);
        QCOMPARE(tree.GetRootHeight(), 400);
        QCOMPARE(tree.GetRow(0), Ids({b}));
        QCOMPARE(tree.GetChildren(StackZoomTree::kRoot), Ids({b}));
        for (int id : {a, a1, a2, a11})
            QVERIFY(!tree.Contains(id));
        // A removed level is gone for good.
        QVERIFY(tree.RemoveLevel(a).isEmpty());
        // The id of a removed level is refused as a parent too, although the range itself is
        // valid.
        QCOMPARE(tree.AddLevel(a1, 1000, 1010), -1);

        // ClearLevels takes away what is below the level but keeps the level itself, so the root
        // still counts as one.
        QCOMPARE(tree.ClearLevels(StackZoomTree::kRoot), Ids({b}));
        QCOMPARE(tree.GetRowCount(), 0);
        QCOMPARE(tree.GetLevelCount(), 1);
        QCOMPARE(tree.GetRootHeight(), 200);
    }

    // A row lasts while any level is in it. Removing a takes a1 out of row 1, but b1 is still
    // there, so the row count stays at 2.
    void removeKeepsRowsOthersUse()
    {
        StackZoomTree tree;
        tree.Reset(10000);
        const int a = tree.AddLevel(StackZoomTree::kRoot, 1000, 2000);
        const int b = tree.AddLevel(StackZoomTree::kRoot, 5000, 6000);
        const int a1 = tree.AddLevel(a, 1000, 1500);
        const int b1 = tree.AddLevel(b, 5000, 5500);
        QCOMPARE(tree.GetRow(1), Ids({a1, b1}));
        QCOMPARE(tree.RemoveLevel(a), Ids({a1, a}));
        QCOMPARE(tree.GetRowCount(), 2);
        QCOMPARE(tree.GetRow(1), Ids({b1}));
    }

    // One key on a level at (first, last) of a data set of count rows.
    void keyMoves_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<bool>("left");
        QTest::addColumn<int>("first");
        QTest::addColumn<int>("last");
        QTest::addColumn<Range>("after");
        // A key moves both ends by 20 rows.
        QTest::newRow("left") << 1000 << true << 100 << 200 << Range(80, 180);
        QTest::newRow("left from 20") << 1000 << true << 20 << 200 << Range(0, 180);
        // The ends are limited separately: first stops at 0 while last still gives up its 20, so
        // 185 rows become 180.
        QTest::newRow("left from 15 gets shorter") << 1000 << true << 15 << 200 << Range(0, 180);
        QTest::newRow("left at 0") << 1000 << true << 0 << 200 << Range(0, 200);
        // The last index would become 10 but is held at 20, or at the row count if that is lower.
        QTest::newRow("left keeps 20 rows at the start") << 1000 << true << 5 << 30 << Range(0, 20);
        QTest::newRow("right") << 1000 << false << 100 << 200 << Range(120, 220);
        // To the right, last stops at count - 1: 990 + 20 becomes 999, while first takes its whole
        // step.
        QTest::newRow("right near the end") << 1000 << false << 900 << 990 << Range(920, 999);
        QTest::newRow("right at the end") << 1000 << false << 900 << 999 << Range(900, 999);
        // First would reach 1005 and is held at count - 2, one below the last index of 999.
        QTest::newRow("right keeps a row") << 1000 << false << 985 << 990 << Range(998, 999);
        // A last index at or beyond count - 1 stops the move, so this level keeps its 1000.
        QTest::newRow("right, last past the end") << 1000 << false << 990 << 1000 << Range(990, 1000);
        // Fewer rows than a step: never past the data.
        QTest::newRow("left, 20 rows") << 20 << true << 5 << 18 << Range(0, 20);
        QTest::newRow("left, 12 rows") << 12 << true << 5 << 10 << Range(0, 12);
        // Both ends overshoot, 22 and 26, and are held at 10 and 11.
        QTest::newRow("right, 12 rows") << 12 << false << 2 << 6 << Range(10, 11);
    }

    void keyMoves()
    {
        QFETCH(int, count);
        QFETCH(bool, left);
        QFETCH(int, first);
        QFETCH(int, last);
        QFETCH(Range, after);
        StackZoomTree tree;
        tree.Reset(count);
        const int id = tree.AddLevel(StackZoomTree::kRoot, first, last);
        // A refused zoom would give -1, and the moves below would then test nothing.
        QVERIFY(id > 0);
        const Ids moved = left ? tree.MoveLeft(id) : tree.MoveRight(id);
        QCOMPARE(RangeOf(tree, id), after);
        // The list of moved levels is empty exactly when the range stayed the same.
        QCOMPARE(moved.isEmpty(), after == Range(first, last));
        QVERIFY(tree.GetFirst(id) >= 0 && tree.GetFirst(id) < tree.GetLast(id) && tree.GetLast(id) <= count);
    }

    // Moving a level moves its whole subtree, but each level stops at the start of the data by
    // itself. Only the levels whose range changed are returned, in depth-first order.
    void subtreeStopsLevelByLevel()
    {
        StackZoomTree tree;
        tree.Reset(10000);
        const int a = tree.AddLevel(StackZoomTree::kRoot, 45, 400);
        // b starts before a, and c before b: a zoom is checked against the data, not against its
        // parent's range. That lets the deeper levels reach 0 first.
        const int b = tree.AddLevel(a, 25, 300);
        const int c = tree.AddLevel(b, 5, 100);
        const int d = tree.AddLevel(b, 200, 250);
        QCOMPARE(tree.MoveLeft(a), Ids({a, b, c, d}));
        QCOMPARE(RangeOf(tree, a), Range(25, 380));
        QCOMPARE(RangeOf(tree, b), Range(5, 280));
        QCOMPARE(RangeOf(tree, c), Range(0, 80));
        QCOMPARE(RangeOf(tree, d), Range(180, 230));
        // c stays at 0 while the others go on.
        QCOMPARE(tree.MoveLeft(a), Ids({a, b, d}));
        QCOMPARE(RangeOf(tree, a), Range(5, 360));
        QCOMPARE(RangeOf(tree, b), Range(0, 260));
        QCOMPARE(RangeOf(tree, c), Range(0, 80));
        QCOMPARE(RangeOf(tree, d), Range(160, 210));
        // b is at 0 and stays, yet d below it still moves, from 160 to 140.
        QCOMPARE(tree.MoveLeft(a), Ids({a, d}));
        QCOMPARE(RangeOf(tree, a), Range(0, 340));
        QCOMPARE(RangeOf(tree, b), Range(0, 260));
        // a at 0: the key does nothing, not even below it.
        QVERIFY(tree.MoveLeft(a).isEmpty());
        QCOMPARE(RangeOf(tree, d), Range(140, 190));
        // A level below still moves on its own key.
        QCOMPARE(tree.MoveLeft(d), Ids({d}));
        QCOMPARE(RangeOf(tree, d), Range(120, 170));
    }

    void orderingAfterMoves()
    {
        StackZoomTree tree;
        tree.Reset(10000);
        const int a = tree.AddLevel(StackZoomTree::kRoot, 100, 120);
        const int b = tree.AddLevel(StackZoomTree::kRoot, 125, 130);
        QCOMPARE(tree.GetRow(0), Ids({a, b}));
        // b overlaps a after one move: no swap yet.
        tree.MoveLeft(b);
        QCOMPARE(RangeOf(tree, b), Range(105, 110));
        QCOMPARE(tree.GetRow(0), Ids({a, b}));
        // b lies wholly before a: swapped once.
        tree.MoveLeft(b);
        // b is now at 85 to 90, ending before a starts at 100. The move itself put the row in
        // order, as CheckOrdering has not been called yet.
        QCOMPARE(tree.GetRow(0), Ids({b, a}));
        // CheckOrdering returns whether it swapped anything; false means the row was already in
        // order.
        QVERIFY(!tree.CheckOrdering());
        QCOMPARE(tree.GetRow(0), Ids({b, a}));
    }

    // CheckOrdering goes over the row once and does not repeat until it is sorted, so a row far
    // out of order needs several calls.
    void orderingIsOnePass()
    {
        StackZoomTree tree;
        tree.Reset(10000);
        const int a = tree.AddLevel(StackZoomTree::kRoot, 100, 150);
        const int b = tree.AddLevel(StackZoomTree::kRoot, 200, 250);
        const int c = tree.AddLevel(StackZoomTree::kRoot, 300, 350);
        QVERIFY(tree.SetRange(c, 10, 20));
        QVERIFY(tree.SetRange(b, 40, 60));
        QVERIFY(tree.SetRange(a, 500, 600));
        // SetRange changes the range but leaves the row order alone, which is what lets the test
        // set up a disorder.
        QCOMPARE(tree.GetRow(0), Ids({a, b, c}));
        // Pairs left to right: (a, b) swap, then (a, c) swap.
        QVERIFY(tree.CheckOrdering());
        QCOMPARE(tree.GetRow(0), Ids({b, c, a}));
        // The second pass swaps b (40 to 60) with c (10 to 20), a pair that was not adjacent when
        // the first pass reached it.
        QVERIFY(tree.CheckOrdering());
        QCOMPARE(tree.GetRow(0), Ids({c, b, a}));
        QVERIFY(!tree.CheckOrdering());
        // An empty range is refused, and so is any change to the root's range.
        QVERIFY(!tree.SetRange(a, 600, 600));
        QVERIFY(!tree.SetRange(StackZoomTree::kRoot, 0, 10));
    }
};

KELVORA_TEST_MAIN(TestStackZoomTree)
#include "tst_stackzoomtree.moc"
