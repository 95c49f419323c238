// Collapsing and spreading the sections of a handle-split axis, on plain
// handles: the section under a press, the four collapse cases with their
// links, the spread of a collapsed group, and links among mirrored copies.
#include "TemporalLens/sectioncollapse.h"
#include "testmain.h"

#include <QStringList>
#include <QtTest>
#include <memory>
#include <vector>

namespace {

// The links are plain pointers that own nothing, and each handle keeps its own list, so a link one
// way does not imply one back. Order and repeats in the list count, since the expected texts spell
// them out.
struct CollapsibleHandle
{
    double pixel = 0.0;
    bool collapsed = false;
    QList<CollapsibleHandle*> linked;
};

// The operations SectionCollapse uses to read and change a handle, so that it needs to know
// nothing of the handle's type. The methods are const because they change the handle pointed to,
// not the object itself.
struct PlainOps
{
    double Pixel(CollapsibleHandle* h) const { return h->pixel; }
    void Move(CollapsibleHandle* h, double x) const { h->pixel = x; }
    bool IsCollapsed(CollapsibleHandle* h) const { return h->collapsed; }
    void SetCollapsed(CollapsibleHandle* h, bool c) const { h->collapsed = c; }
    // Returns a copy, so a caller can go through it while the handle's own list is added to or
    // cleared.
    QList<CollapsibleHandle*> Linked(CollapsibleHandle* h) const { return h->linked; }
    // Appends as given, without dropping repeats or the handle itself. That is why a list such as
    // [1,4,1] can appear in the tables.
    void AddLinked(CollapsibleHandle* h, const QList<CollapsibleHandle*>& others) const { h->linked += others; }
    void ClearLinked(CollapsibleHandle* h) const { h->linked.clear(); }
};

// A row of handles written as the tables read: "40 | 200c[2] | 200c[1] |
// 800", each a pixel, "c" when collapsed, and the list positions of its
// linked handles in order.
struct Row
{
    explicit Row(const QString& text)
    {
        // Splitting an empty text would still give one empty part and so one handle at 0; the
        // check makes it a row with no handles.
        const QStringList parts = text.trimmed().isEmpty() ? QStringList() : text.split('|');
        // All handles are made before any part is read, since a link may point forward: in "40 |
        // 200c[2] | 200c[1]" position 1 names position 2. The numbers in brackets must be
        // positions within the row; they are not checked.
        for (int i = 0; i < parts.size(); ++i)
            owned.emplace_back(new CollapsibleHandle);
        for (int i = 0; i < parts.size(); ++i) {
            QString part = parts.at(i).trimmed();
            CollapsibleHandle* h = owned[size_t(i)].get();
            // The part is taken apart from its end: "200c[2]" loses the bracket first, then the
            // "c", and what is left is the number 200.
            const int bracket = part.indexOf('[');
            if (bracket >= 0) {
                const QString inner = part.mid(bracket + 1, part.indexOf(']') - bracket - 1);
                for (const QString& k : inner.split(',', Qt::SkipEmptyParts))
                    h->linked.append(owned[size_t(k.toInt())].get());
                part = part.left(bracket);
            }
            if (part.endsWith('c')) {
                h->collapsed = true;
                part.chop(1);
            }
            h->pixel = part.toDouble();
            list.append(h);
        }
    }

    // Writes the row back in the form the constructor reads, so a single text comparison covers
    // pixels, collapsed marks and links of every handle, including those that should not have
    // changed. Ten digits are enough to give a pixel such as 100.7 back as written.
    QString Text() const
    {
        QStringList parts;
        for (CollapsibleHandle* h : list) {
            QString part = QString::number(h->pixel, 'g', 10) + (h->collapsed ? "c" : "");
            if (!h->linked.isEmpty()) {
                QStringList links;
                for (CollapsibleHandle* other : h->linked)
                    links << QString::number(list.indexOf(other));
                part += "[" + links.join(',') + "]";
            }
            parts << part;
        }
        return parts.join(" | ");
    }

    // Owns the handles; the list below and the links hold bare pointers to them. Each handle is
    // allocated by itself, so its address stays the same when the vector grows.
    std::vector<std::unique_ptr<CollapsibleHandle>> owned;
    QList<CollapsibleHandle*> list;
};

// The axis ends passed to the calls. A collapsed first section lands on the start and a collapsed
// last one on the end.
const double kAxisStart = 40.0;
const double kAxisEnd = 800.0;

} // namespace

class TestSectionCollapse : public QObject
{
    Q_OBJECT

private slots:
    // Section i lies between handles i and i + 1. The expected number is the position of the last
    // handle strictly left of the press, or 0 if there is none. With 40 | 200 | 200 | 500 | 800
    // and a press at 300 that is position 2, the second of the stacked pair.
    void sectionUnder_data()
    {
        QTest::addColumn<QString>("handles");
        QTest::addColumn<double>("x");
        QTest::addColumn<int>("section");
        QTest::newRow("left of the first handle") << "40 | 300 | 800" << 10.0 << 0;
        QTest::newRow("on the first handle") << "40 | 300 | 800" << 40.0 << 0;
        QTest::newRow("on an inner handle: the section left of it") << "40 | 300 | 800" << 300.0 << 0;
        QTest::newRow("just right of an inner handle") << "40 | 300 | 800" << 300.5 << 1;
        QTest::newRow("right of every handle") << "40 | 40" << 300.0 << 1;
        QTest::newRow("stacked handles: the last of them") << "40 | 200 | 200 | 500 | 800" << 300.0 << 2;
    }

    void sectionUnder()
    {
        QFETCH(QString, handles);
        QFETCH(double, x);
        QFETCH(int, section);
        Row row(handles);
        PlainOps ops;
        QCOMPARE(SectionCollapse::SectionUnder(row.list, x, ops), section);
    }

    // Links in the results follow from appending. When B joins A's group, it takes A's links and
    // then A itself, [1,2], while A gains only B, [1,3]. In the merge, B's [4] takes A's [1] and
    // becomes [4,1]; A's [1] then takes that grown list and becomes [1,4,1]. The outer members at
    // 1 and 4 move along but keep their lists.
    void collapse_data()
    {
        QTest::addColumn<QString>("before");
        QTest::addColumn<double>("x");
        QTest::addColumn<QString>("after");
        // Boundary handles only: the whole graph onto the axis start.
        QTest::newRow("boundary handles only") << "40 | 800" << 300.0 << "40 | 40c";
        QTest::newRow("first section") << "40 | 300 | 500 | 800" << 100.0 << "40 | 40c | 500 | 800";
        QTest::newRow("press left of the first handle") << "40 | 300 | 800" << 10.0 << "40 | 40c | 800";
        QTest::newRow("first section carries the links")
            << "40 | 300c[2] | 300c[1] | 800" << 100.0 << "40 | 40c[2] | 40c[1] | 800";
        QTest::newRow("last section") << "40 | 300 | 500 | 800" << 600.0 << "40 | 300 | 800c | 800";
        // Middle sections, A the left handle and B the right one.
        QTest::newRow("neither collapsed: the truncated midpoint")
            << "40 | 300 | 501 | 800" << 400.0 << "40 | 400c[2] | 400c[1] | 800";
        QTest::newRow("A collapsed: B joins its group")
            << "40 | 200c[2] | 200c[1] | 500 | 800" << 300.0 << "40 | 200c[2] | 200c[1,3] | 200c[1,2] | 800";
        QTest::newRow("B collapsed: A joins its group")
            << "40 | 300 | 600c[3] | 600c[2] | 800" << 400.0 << "40 | 600c[3,2] | 600c[3,1] | 600c[2] | 800";
        // Two groups merge at their midpoint; A and B take each other's
        // links but not each other, and every collapsed neighbour comes.
        QTest::newRow("both collapsed: groups merge")
            << "40 | 100c[2] | 100c[1] | 301c[4] | 301c[3] | 600 | 800" << 200.0
            << "40 | 200c[2] | 200c[1,4,1] | 200c[4,1] | 200c[3] | 600 | 800";
    }

    void collapse()
    {
        QFETCH(QString, before);
        QFETCH(double, x);
        QFETCH(QString, after);
        Row row(before);
        PlainOps ops;
        QVERIFY(SectionCollapse::Collapse(row.list, x, kAxisStart, kAxisEnd, ops));
        QCOMPARE(row.Text(), after);
    }

    void collapseFindsNoSection_data()
    {
        QTest::addColumn<QString>("handles");
        QTest::addColumn<double>("x");
        QTest::newRow("no handles") << "" << 300.0;
        QTest::newRow("one handle") << "40" << 300.0;
        // The press falls in section 1, which starts at the last handle and has no handle to its
        // right, so there is nothing to collapse.
        QTest::newRow("right of the collapsed right end") << "40 | 40c" << 300.0;
    }

    void collapseFindsNoSection()
    {
        QFETCH(QString, handles);
        QFETCH(double, x);
        Row row(handles);
        // Taken before the call to show that a refused collapse changes no pixel, mark or link.
        const QString before = row.Text();
        PlainOps ops;
        QVERIFY(!SectionCollapse::Collapse(row.list, x, kAxisStart, kAxisEnd, ops));
        QCOMPARE(row.Text(), before);
    }

    // The members are spread evenly between the nearest handles outside the group: the step is the
    // gap divided by the number of members plus one, cut to whole pixels. In the merged group,
    // four members lie between 40 and 600, so the step is 560 / 5 = 112 and they land on 152, 264,
    // 376 and 488. The last two columns are the first and last positions spread, both included.
    void uncollapse_data()
    {
        QTest::addColumn<QString>("before");
        QTest::addColumn<int>("handle");
        QTest::addColumn<QString>("after");
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        // Positions 2 and 3 between the handles at 100 and 700: thirds.
        QTest::newRow("a group spread at thirds")
            << "40 | 100 | 400c[3] | 400c[2] | 700 | 800" << 2 << "40 | 100 | 300 | 500 | 700 | 800" << 2 << 3;
        QTest::newRow("the same from its other member")
            << "40 | 100 | 400c[3] | 400c[2] | 700 | 800" << 3 << "40 | 100 | 300 | 500 | 700 | 800" << 2 << 3;
        // Every handle between the outermost members goes, linked or not.
        QTest::newRow("a merged group with a member between")
            << "40 | 200c[2] | 200c[1,4,1] | 200c[4,1] | 200c[3] | 600 | 800" << 2
            << "40 | 152 | 264 | 376 | 488 | 600 | 800" << 1 << 4;
        // The gap from 100 to 800 gives 700 / 3, cut to 233, so the handles land on 333 and 566.
        // The handle at 100 serves as the left neighbour although it is collapsed itself.
        QTest::newRow("handles outside the group keep their links")
            << "40 | 100c[2] | 100c[1] | 500c[4] | 500c[3] | 800" << 3 << "40 | 100c[2] | 100c[1] | 333 | 566 | 800"
            << 3 << 4;
        // The gap is 301.2 and half of it 150.6, cut to 150; the handle lands on 250 and not on
        // 250.7. The neighbours keep their fractions.
        QTest::newRow("whole pixels, the step truncated")
            << "40 | 100.7 | 300c | 401.9 | 800" << 2 << "40 | 100.7 | 250 | 401.9 | 800" << 2 << 2;
        QTest::newRow("last section collapsed") << "40 | 300 | 800c | 800" << 2 << "40 | 300 | 550 | 800" << 2 << 2;
        // The right end collapsed onto the start comes back to the axis end,
        // and with it the whole graph.
        QTest::newRow("boundary handles only") << "40 | 40c" << 1 << "40 | 800" << 1 << 1;
        // The group holds the last handle, so there is no neighbour to the right. That handle
        // returns to the axis end at 800 and the other one goes halfway between 300 and 800, to
        // 550.
        QTest::newRow("a group at the right end")
            << "40 | 300 | 500c[3] | 500c[2]" << 2 << "40 | 300 | 550 | 800" << 2 << 3;
        QTest::newRow("a link to a handle no longer listed is passed over")
            << "40 | 300c[9] | 800" << 1 << "40 | 420 | 800" << 1 << 1;
    }

    void uncollapse()
    {
        QFETCH(QString, before);
        QFETCH(int, handle);
        QFETCH(QString, after);
        QFETCH(int, from);
        QFETCH(int, to);
        // "[9]" names a handle that is not in the list.
        const bool stray = before.contains("[9]");
        // The constructor would look up position 9 in a row of three, so the mark is cut out of
        // the text first and the link to a handle outside the list is added by hand afterwards.
        Row row(stray ? QString(before).replace("[9]", "") : before);
        CollapsibleHandle gone;
        if (stray)
            row.list.at(handle)->linked.append(&gone);
        PlainOps ops;
        const SectionCollapse::GroupSpan span =
            SectionCollapse::Uncollapse(row.list, row.list.at(handle), kAxisEnd, ops);
        // The expected rows show the spread handles without "c" and without brackets, so this also
        // checks that their marks and links were cleared, the stray link included.
        QCOMPARE(row.Text(), after);
        QCOMPARE(span.from, from);
        QCOMPARE(span.to, to);
    }

    void uncollapseUnknownHandle()
    {
        Row row("40 | 400c[2] | 400c[1] | 800");
        CollapsibleHandle stranger;
        // The stranger links to a listed handle, yet that must not draw the group in: a handle
        // that is not in the list itself gives from = -1 and leaves the row as it was.
        stranger.linked = {row.list.at(1)};
        PlainOps ops;
        const SectionCollapse::GroupSpan span = SectionCollapse::Uncollapse(row.list, &stranger, kAxisEnd, ops);
        QCOMPARE(span.from, -1);
        QCOMPARE(row.Text(), QString("40 | 400c[2] | 400c[1] | 800"));
    }

    // A pair collapsed in the middle spreads evenly between its neighbours.
    void collapseThenUncollapse()
    {
        Row row("40 | 250 | 400 | 550 | 800");
        PlainOps ops;
        QVERIFY(SectionCollapse::Collapse(row.list, 300.0, kAxisStart, kAxisEnd, ops));
        QCOMPARE(row.Text(), QString("40 | 325c[2] | 325c[1] | 550 | 800"));
        SectionCollapse::Uncollapse(row.list, row.list.at(1), kAxisEnd, ops);
        // The neighbours are now 40 and 550, so the step is 510 / 3 = 170. The handles do not
        // return to 250 and 400, as their places before the collapse are not kept.
        QCOMPARE(row.Text(), QString("40 | 210 | 380 | 550 | 800"));
    }

    void copyLinks()
    {
        Row originals("40 | 200c[2,3] | 200c[1] | 200c[1] | 800");
        Row copies("40 | 200c | 200c | 800");
        // The third collapsed original has no copy; its link is passed over.
        QHash<CollapsibleHandle*, CollapsibleHandle*> copyOf;
        // Maps each original to its copy. The links of a copy are those of its original,
        // translated through this map: original 1 links to 2 and 3, but only 2 has a copy, so copy
        // 1 ends up with [2].
        copyOf.insert(originals.list.at(1), copies.list.at(1));
        copyOf.insert(originals.list.at(2), copies.list.at(2));
        PlainOps ops;
        SectionCollapse::CopyLinks(copyOf, ops);
        QCOMPARE(copies.Text(), QString("40 | 200c[2] | 200c[1] | 800"));
        // The originals are only read; their links, including those to the handle without a copy,
        // stay as they were.
        QCOMPARE(originals.Text(), QString("40 | 200c[2,3] | 200c[1] | 200c[1] | 800"));
    }
};

KELVORA_TEST_MAIN(TestSectionCollapse)
#include "tst_sectioncollapse.moc"
