// How the lens and scene views move what they show with its rows when rows
// are inserted or removed: single rows (handles), stretches (lenses, labelled
// sections), the stack zoom's levels and the bookmark tree's stacks, on
// exact numbers.

#include "DataHandler/datachanges.h"
#include "TemporalLens/Visualizers/stackzoomtree.h"
#include "TemporalLens/bookmarkrangetree.h"
#include "TemporalLens/rowfollow.h"
#include "TemporalLens/studylabelinstance.h"
#include "testmain.h"

#include <QtTest>

namespace {

// Changes written as "+first:count" (rows inserted) and "-first:count"
// (removed), in the order they happened.
DataChanges Changes(const QString& steps)
{
    DataChanges changes;
    for (const QString& step : steps.split(' ', Qt::SkipEmptyParts)) {
        const QStringList parts = step.mid(1).split(':');
        changes.AddRows(parts[0].toInt(), parts[1].toInt(), step.startsWith('+'));
    }
    return changes;
}

} // namespace

class TestRowFollow : public QObject
{
    Q_OBJECT
private slots:
    void rows_data()
    {
        QTest::addColumn<QString>("steps");
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("now");
        QTest::newRow("inserted in front") << "+0:700" << 1000 << 1700;
        QTest::newRow("inserted at the row") << "+1000:5" << 1000 << 1005;
        QTest::newRow("inserted behind") << "+1001:5" << 1000 << 1000;
        QTest::newRow("removed in front") << "-0:300" << 1000 << 700;
        QTest::newRow("removed with it: the row now in its place") << "-900:200" << 1000 << 900;
        QTest::newRow("merged, then the merge taken back") << "+0:700 -0:700" << 1000 << 1000;
        QTest::newRow("appended one at a time") << "+4000:1 +4001:1 +4002:1" << 4000 << 4003;
    }
    void rows()
    {
        QFETCH(QString, steps);
        QFETCH(int, row);
        QFETCH(int, now);
        QCOMPARE(RowFollow::Row(Changes(steps), row), now);
    }

    // Stretches first .. end - 1: moved, grown by rows inserted inside,
    // shortened by rows removed inside, gone with their last row.
    void halfOpen_data()
    {
        QTest::addColumn<QString>("steps");
        QTest::addColumn<QPoint>("stretch");
        QTest::addColumn<bool>("left");
        QTest::addColumn<QPoint>("now");
        QTest::newRow("in front") << "+0:700" << QPoint(1000, 1200) << true << QPoint(1700, 1900);
        QTest::newRow("inside") << "+1100:50" << QPoint(1000, 1200) << true << QPoint(1000, 1250);
        QTest::newRow("at its end: behind it") << "+1200:50" << QPoint(1000, 1200) << true << QPoint(1000, 1200);
        QTest::newRow("part removed") << "-1150:100" << QPoint(1000, 1200) << true << QPoint(1000, 1150);
        QTest::newRow("all removed") << "-900:400" << QPoint(1000, 1200) << false << QPoint(1000, 1200);
        QTest::newRow("empty, moved as its row") << "+0:10" << QPoint(5, 5) << true << QPoint(15, 15);
    }
    void halfOpen()
    {
        QFETCH(QString, steps);
        QFETCH(QPoint, stretch);
        QFETCH(bool, left);
        QFETCH(QPoint, now);
        int first = stretch.x();
        int end = stretch.y();
        QCOMPARE(RowFollow::HalfOpen(Changes(steps), first, end), left);
        QCOMPARE(QPoint(first, end), now);
    }

    void redrawsOnlyForWhatItShows()
    {
        DataChanges other;
        other.AddValues(3);
        other.AddColumnsChanged();
        QVERIFY(!RowFollow::Redraws(other, {1}));
        QVERIFY(RowFollow::Redraws(other, {1, 3}));
        QVERIFY(RowFollow::Redraws(Changes("+0:1"), {1}));
        DataChanges ranges;
        ranges.SetAxisRangesChanged();
        QVERIFY(RowFollow::Redraws(ranges, {1}));
    }

    // Sections keep their rows; one whose rows all went goes with them.
    void labelledSections()
    {
        StudyLabelInstance label(Qt::red, "label1");
        label.AddSection({100, 200});
        label.AddSection({500, 600});
        label.AddSection({900, 800}); // dragged right to left
        label.FollowRows(Changes("+0:50 -540:120"));
        QCOMPARE(label.GetSectionCount(), 2);
        QCOMPARE(label.GetSection(0), qMakePair(150, 250));
        QCOMPARE(label.GetSection(1), qMakePair(730, 830));
    }

    // A level whose rows all went is removed with the levels zoomed from
    // it; the others move with their rows and the root shows them all.
    void stackZoomLevels()
    {
        StackZoomTree tree;
        tree.Reset(4000);
        const int kept = tree.AddLevel(StackZoomTree::kRoot, 1000, 1200);
        const int gone = tree.AddLevel(StackZoomTree::kRoot, 3000, 3100);
        const int below = tree.AddLevel(gone, 3020, 3040);
        const QVector<int> removed = tree.FollowRows(Changes("+0:700 -3600:200"), 4500);
        QCOMPARE(removed, (QVector<int>{below, gone}));
        QVERIFY(!tree.Contains(gone) && !tree.Contains(below));
        QCOMPARE(tree.GetLast(StackZoomTree::kRoot), 4500);
        QCOMPARE(tree.GetFirst(kept), 1700);
        QCOMPARE(tree.GetLast(kept), 1900);
        QCOMPARE(tree.GetRowCount(), 1);
    }

    // Stacks move with their rows and stay inside their parent's; those
    // whose rows all went are named, parents first, for the scene to take
    // off.
    void bookmarkStacks()
    {
        BookmarkRangeTree tree(4000);
        const int first = tree.AddStack(BookmarkRangeTree::kRoot, 1000, 2000);
        const int nested = tree.AddStack(first, 1500, 1600);
        const int gone = tree.AddStack(BookmarkRangeTree::kRoot, 3000, 3100);
        const int goneBelow = tree.AddStack(gone, 3010, 3020);
        const std::vector<int> left = tree.FollowRows(Changes("+0:700 -3650:150"), 4550);
        QCOMPARE(QVector<int>(left.begin(), left.end()), (QVector<int>{gone, goneBelow}));
        QCOMPARE(tree.GetRowCount(), 4550);
        QCOMPARE(tree.GetFirst(first), 1700);
        QCOMPARE(tree.GetLast(first), 2700);
        QCOMPARE(tree.GetFirst(nested), 2200);
        QCOMPARE(tree.GetLast(nested), 2300);
        int from = 0;
        int to = 0;
        tree.GetConnectionRange(nested, from, to);
        QCOMPARE(QPoint(from, to), QPoint(500, 600));
    }

    // A set replaced whole, now with fewer rows: rows are taken where they
    // are, and nothing shown lies past the last one.
    void replacedSetKeepsWhatIsShownInsideTheRows()
    {
        DataChanges replaced;
        replaced.SetReplaced();
        QVERIFY(RowFollow::RowsMoved(replaced));
        QVERIFY(!RowFollow::RowsMoved(DataChanges()));
        StackZoomTree levels;
        levels.Reset(4000);
        const int inside = levels.AddLevel(StackZoomTree::kRoot, 100, 200);
        const int past = levels.AddLevel(StackZoomTree::kRoot, 3000, 3100);
        QCOMPARE(levels.FollowRows(replaced, 2000), QVector<int>{past});
        QCOMPARE(QPoint(levels.GetFirst(inside), levels.GetLast(inside)), QPoint(100, 200));
        BookmarkRangeTree stacks(4000);
        const int stack = stacks.AddStack(BookmarkRangeTree::kRoot, 3000, 3100);
        QVERIFY(stacks.FollowRows(replaced, 2000).empty());
        QCOMPARE(QPoint(stacks.GetFirst(stack), stacks.GetLast(stack)), QPoint(1900, 2000));
    }
};

KELVORA_TEST_MAIN(TestRowFollow)
#include "tst_rowfollow.moc"
