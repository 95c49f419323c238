// The overlay-group edits on plain stacks: who ends up with whom, that the
// lists stay mutual, and who is left alone (no longer overlaid).
#include "TemporalLens/bookmarkoverlaygroups.h"
#include "testmain.h"

#include <QtTest>
#include <vector>

namespace {

struct Stack
{
    // Direct partners only, held as plain pointers into Stacks::all.
    QList<Stack*> group;
};

// Handed to Join and Leave as the way to reach a stack's partner list, so they need to know
// nothing else about the stack type.
QList<Stack*>* GroupOf(Stack* stack)
{
    return &stack->group;
}

// Stacks named 'a'.. by their index; a group written as "bc" (empty: none).
struct Stacks
{
    // Sized once and never grown, so the addresses kept in the group lists stay valid while the
    // steps run.
    std::vector<Stack> all = std::vector<Stack>(5);

    // The name must be 'a' to 'e'; the index is not checked.
    Stack* operator[](char name) { return &all[size_t(name - 'a')]; }
    QList<Stack*> List(const QString& names)
    {
        QList<Stack*> list;
        for (QChar name : names)
            list << (*this)[name.toLatin1()];
        return list;
    }
    // Finds the letter by pointer distance from the first element, which works only for stacks
    // that live in all. List order is kept, so expected texts also fix the order.
    QString Names(const QList<Stack*>& list)
    {
        QString names;
        for (Stack* stack : list)
            names += QChar('a' + int(stack - &all[0]));
        return names;
    }
    // Every partnership is held on both sides.
    bool Mutual()
    {
        for (Stack& stack : all)
            for (Stack* partner : stack.group)
                if (!partner->group.contains(&stack))
                    return false;
        return true;
    }
};

} // namespace

class TestBookmarkOverlayGroups : public QObject
{
    Q_OBJECT

private slots:
    void edits_data();
    void edits();
    void overlayX_data();
    void overlayX();
};

void TestBookmarkOverlayGroups::edits_data()
{
    // steps: "a+bc" overlays a on b and c, "a-" makes a leave; each step's
    // stacks left alone joined by ',' in alone; groups: a's to e's lists
    // after the last step, joined by '|'.
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QString>("alone");
    QTest::addColumn<QString>("groups");
    QTest::newRow("one pair") << QStringList{"a+b"} << ""
                              << "b|a|||";
    // Only the mover is linked to its targets: b and c both list a, but not each other.
    QTest::newRow("three at once") << QStringList{"a+bc"} << ""
                                   << "bc|a|a||";
    // Naming itself must not make a stack its own partner.
    QTest::newRow("self among the targets") << QStringList{"a+ab"} << ""
                                            << "b|a|||";
    // Two steps that leave nobody alone give two empty texts, joined as ",". Joining b again must
    // not report b as left alone in between.
    QTest::newRow("again on the same") << QStringList{"a+b", "a+b"} << ","
                                       << "b|a|||";
    // Going over to c ends the link with b, and b had no other partner, so the second step reports
    // it.
    QTest::newRow("moved to another drops the old") << QStringList{"a+b", "a+c"} << ",b"
                                                    << "c||a||";
    // b loses a but still has c from the first step, so it is not reported as alone.
    QTest::newRow("old partner kept by a third") << QStringList{"c+b", "a+b", "a+d"} << ",,"
                                                 << "d|c|b|a|";
    // Only partners are reported, not the stack that leaves.
    QTest::newRow("leave a pair") << QStringList{"a+b", "a-"} << ",b"
                                  << "||||";
    // c is expected before b, so the order of the reported stacks is checked too.
    QTest::newRow("leave three") << QStringList{"a+bc", "a-"} << ",cb"
                                 << "||||";
    QTest::newRow("leave with a shared partner") << QStringList{"c+b", "a+b", "a-"} << ",,"
                                                 << "|c|b||";
    QTest::newRow("leave alone") << QStringList{"a-"} << ""
                                 << "||||";
    // a keeps c after b has gone, so nobody is left alone.
    QTest::newRow("partner leaves") << QStringList{"a+bc", "b-"} << ","
                                    << "c||a||";
}

void TestBookmarkOverlayGroups::edits()
{
    QFETCH(QStringList, steps);
    QFETCH(QString, alone);
    QFETCH(QString, groups);
    Stacks stacks;
    QStringList left;
    for (const QString& step : steps) {
        // A step is read by position: the mover, then '+' or '-', then the targets from the third
        // character on.
        Stack* self = stacks[step.at(0).toLatin1()];
        const QList<Stack*> result = step.at(1) == '+'
                                         ? BookmarkOverlayGroups::Join(self, stacks.List(step.mid(2)), &GroupOf)
                                         : BookmarkOverlayGroups::Leave(self, &GroupOf);
        left << stacks.Names(result);
        // Checked after each step, since a one-sided link could be hidden again by a later step;
        // the message names the step.
        QVERIFY2(stacks.Mutual(), qPrintable(step));
    }
    QCOMPARE(left.join(','), alone);
    QStringList after;
    // Walks all five stacks, so a link left on a stack that no step names shows up as well.
    for (char name = 'a'; name <= 'e'; ++name)
        after << stacks.Names(stacks[name]->group);
    QCOMPARE(after.join('|'), groups);
}

void TestBookmarkOverlayGroups::overlayX_data()
{
    QTest::addColumn<int>("self");
    QTest::addColumn<QList<int>>("targets");
    QTest::addColumn<bool>("average");
    QTest::addColumn<double>("x");
    // Without averaging, the stack's own x and further targets have no influence.
    QTest::newRow("first target") << 500 << QList<int>{120, 300} << false << 120.0;
    // The own x is part of the mean: (100 + 301) / 2 = 200.5, cut to 200.
    QTest::newRow("mean of two") << 100 << QList<int>{301} << true << 200.0;
    // (100 + 120 + 301) / 3 = 173.67 is cut to 173, not rounded to 174.
    QTest::newRow("mean cut down") << 100 << QList<int>{120, 301} << true << 173.0;
    // (-5 + 2) / 2 = -1.5 becomes -1; rounding down would give -2.
    QTest::newRow("mean cut towards zero") << -5 << QList<int>{2} << true << -1.0;
    // The sum of 4000000000 is beyond a 32-bit int, so it has to be formed in a wider type.
    QTest::newRow("no int overflow") << 2000000000 << QList<int>{2000000000} << true << 2000000000.0;
}

void TestBookmarkOverlayGroups::overlayX()
{
    QFETCH(int, self);
    QFETCH(QList<int>, targets);
    QFETCH(bool, average);
    QFETCH(double, x);
    QCOMPARE(BookmarkOverlayGroups::OverlayX(self, targets, average), x);
}

KELVORA_TEST_MAIN(TestBookmarkOverlayGroups)
#include "tst_bookmarkoverlaygroups.moc"
