/*
 * Puts a collection of motif candidates through its overlap rules and compares the ranges that are
 * left with tables worked out by hand, or with a plain pairwise check on random data. MotifTable
 * turns a table into a live collection and reads it back, so a case is written as ranges in and
 * ranges out, and the order of candidates and of their occurrences is part of the result.
 * RunAlgorithm maps the number in a data row to a minimising call. The tests own the motifs: what
 * an operation takes out of the list must be deleted by the test, and what stays in it is deleted
 * with the list's contents.
 */
#include "Motifs/motifinstance.h"
#include "Motifs/motifcollection.h"
#include "testmain.h"

#include <QRandomGenerator>
#include <QtTest>

namespace {

using Ranges = QList<QPair<int, int>>;
using Table = QList<Ranges>;

// A candidate list built from a table of occurrence lists (length 100 each).
struct MotifTable
{
    MotifCollection list;
    explicit MotifTable(const Table& table)
    {
        for (const Ranges& ranges : table) {
            auto* motif = new MotifInstance();
            motif->SetLength(100);
            motif->SetInstances(ranges);
            list.AddMotif(motif);
        }
    }
    // Deletes just the motifs still in the list. A motif that was removed or detached is no longer
    // reached from here, so the test that caused it has to delete it.
    ~MotifTable() { qDeleteAll(list.GetMotifs()); }
    // Reads the collection back in list order, so a comparison with a Table also fails when the
    // right ranges stand in the wrong order.
    Table Ranges_() const
    {
        Table out;
        for (const MotifInstance* motif : list.GetMotifs())
            out.append(motif->GetInstances());
        return out;
    }
};

// Stored as plain int in the data rows. Merge is handled by the default case of RunAlgorithm, so
// an enumerator added without its own case would run MinimiseMerge too.
enum Algorithm { Hybrid, Split, Combine, Assign, Merge };

void RunAlgorithm(MotifCollection& list, int algorithm)
{
    switch (algorithm) {
    case Hybrid: list.MinimiseHybrid(); break;
    case Split: list.MinimiseSplit(); break;
    case Combine: list.MinimiseCombine(); break;
    case Assign: list.MinimiseAssign(); break;
    default: list.MinimiseMerge(); break;
    }
}

} // namespace

// Needed for QFETCH to carry these types, and placed at global scope because the macro specialises
// a Qt template. The aliases keep the comma in QPair<int, int> from splitting the macro's
// argument.
Q_DECLARE_METATYPE(Ranges)
Q_DECLARE_METATYPE(Table)

class TestMotifCollection : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test calls a slot ending in _data first, then runs the slot of the same name once for
    // each row it added.
    void overlapKinds_data();
    void overlapKinds();
    void minimisation_data();
    void minimisation();
    void mergeNotesMarkers();
    void removeOverlappingDetachesThinCandidates();
    void removeOverlappingAgreesWithEveryPair();
    void splitOverlappingKeepsLongPieces_data();
    void splitOverlappingKeepsLongPieces();
    void motifRangeOperations();
};

void TestMotifCollection::overlapKinds_data()
{
    QTest::addColumn<int>("s1");
    QTest::addColumn<int>("e1");
    QTest::addColumn<int>("s2");
    QTest::addColumn<int>("e2");
    QTest::addColumn<bool>("overlaps");
    QTest::addColumn<bool>("bWithinA");
    QTest::addColumn<bool>("aWithinB");
    // Equal ranges share all their rows and still do not count as overlapping. The "identical
    // ranges untouched" rows and the kept (0, 100) in removeOverlappingDetachesThinCandidates rest
    // on this.
    QTest::newRow("identical") << 0 << 100 << 0 << 100 << false << false << false;
    QTest::newRow("touching") << 0 << 100 << 100 << 200 << false << false << false;
    QTest::newRow("partial") << 0 << 100 << 50 << 150 << true << false << false;
    QTest::newRow("b inside a") << 0 << 100 << 10 << 90 << true << true << false;
    QTest::newRow("a inside b") << 10 << 90 << 0 << 100 << true << false << true;
    // (0, 100) lies in (0, 150), but with a common start neither range counts as within the other,
    // so the pair is treated as a partial overlap.
    QTest::newRow("shared start is partial") << 0 << 100 << 0 << 150 << true << false << false;
    QTest::newRow("apart") << 0 << 10 << 20 << 30 << false << false << false;
}

void TestMotifCollection::overlapKinds()
{
    QFETCH(int, s1);
    QFETCH(int, e1);
    QFETCH(int, s2);
    QFETCH(int, e2);
    QFETCH(bool, overlaps);
    QFETCH(bool, bWithinA);
    QFETCH(bool, aWithinB);
    QCOMPARE(MotifCollection::Overlaps(s1, e1, s2, e2), overlaps);
    // Overlaps must give the same answer with the ranges swapped. Within has a direction: it asks
    // whether the second range lies inside the first, so the swapped call has its own expected
    // value.
    QCOMPARE(MotifCollection::Overlaps(s2, e2, s1, e1), overlaps);
    QCOMPARE(MotifCollection::Within(s1, e1, s2, e2), bWithinA);
    QCOMPARE(MotifCollection::Within(s2, e2, s1, e1), aWithinB);
}

void TestMotifCollection::minimisation_data()
{
    QTest::addColumn<int>("algorithm");
    QTest::addColumn<Table>("before");
    QTest::addColumn<Table>("after");

    // Both candidates hold (0, 100). As equal ranges do not overlap, each of the five algorithms
    // has to return the table unchanged, with the duplicate still there.
    const Table same{{{0, 100}, {300, 400}}, {{0, 100}, {500, 600}}};
    for (int algorithm : {Hybrid, Split, Combine, Assign, Merge})
        QTest::addRow("identical ranges untouched (%d)", algorithm) << algorithm << same << same;

    // Coverage 50 / 150 > 0.3 keeps the common part; 20 / 200 keeps the joint span.
    QTest::newRow("hybrid, high coverage") << int(Hybrid) << Table{{{0, 100}, {900, 950}}, {{50, 150}, {700, 750}}}
                                           << Table{{{900, 950}}, {{700, 750}}, {{50, 100}}};
    // The two overlapping occurrences leave their candidates, and the range made from them goes
    // into a new candidate at the end of the list. Here 80 to 100 is shared out of 0 to 200, a
    // coverage of 0.1, so the span (0, 200) is made.
    QTest::newRow("hybrid, low coverage") << int(Hybrid) << Table{{{0, 100}, {900, 950}}, {{80, 200}, {700, 750}}}
                                          << Table{{{900, 950}}, {{700, 750}}, {{0, 200}}};
    // A nested occurrence is removed without making a new candidate: (10, 90) goes and (0, 100)
    // stays as it was.
    QTest::newRow("hybrid, b within a is dropped")
        << int(Hybrid) << Table{{{0, 100}}, {{10, 90}, {700, 750}}} << Table{{{0, 100}}, {{700, 750}}};
    QTest::newRow("hybrid, a within b drops a")
        << int(Hybrid) << Table{{{10, 90}, {300, 350}}, {{0, 100}}} << Table{{{300, 350}}, {{0, 100}}};

    // The same input as "hybrid, low coverage", but splitting takes the common part (80, 100)
    // whatever the coverage is.
    QTest::newRow("split keeps the common part") << int(Split) << Table{{{0, 100}, {900, 950}}, {{80, 200}, {700, 750}}}
                                                 << Table{{{900, 950}}, {{700, 750}}, {{80, 100}}};
    // One a over two b's: both common parts, then a goes.
    QTest::newRow("split, one a over two b's") << int(Split) << Table{{{0, 100}}, {{-50, 20}, {90, 150}, {400, 450}}}
                                               << Table{{{400, 450}}, {{90, 100}, {0, 20}}};

    // The second candidate's rest moves to the first in reverse order.
    QTest::newRow("combine") << int(Combine) << Table{{{0, 100}}, {{50, 150}, {300, 400}, {500, 600}}}
                             << Table{{{0, 100}, {500, 600}, {300, 400}}};
    QTest::newRow("combine without overlap")
        << int(Combine) << Table{{{0, 100}}, {{300, 400}}} << Table{{{0, 100}}, {{300, 400}}};

    // Worked through: (50, 150) overlaps (0, 100) and goes, which leaves (600, 700). In the third
    // candidate (350, 450) overlaps (300, 400) and (60, 70) lies inside (0, 100), so nothing is
    // left and the candidate drops out.
    QTest::newRow("assign keeps overlaps with the earlier candidate")
        << int(Assign) << Table{{{0, 100}, {300, 400}}, {{50, 150}, {600, 700}}, {{350, 450}, {60, 70}}}
        << Table{{{0, 100}, {300, 400}}, {{600, 700}}};

    QTest::newRow("merge joins") << int(Merge) << Table{{{0, 100}, {900, 950}}, {{50, 150}, {700, 750}}}
                                 << Table{{{900, 950}}, {{700, 750}}, {{0, 150}}};
    // Three-way chains need a second pass: the merged span overlaps the third.
    QTest::newRow("merge repeats passes")
        << int(Merge) << Table{{{0, 100}, {900, 950}}, {{50, 150}, {700, 750}}, {{140, 300}, {1200, 1250}}}
        << Table{{{900, 950}}, {{700, 750}}, {{1200, 1250}}, {{0, 300}}};
}

void TestMotifCollection::minimisation()
{
    QFETCH(int, algorithm);
    QFETCH(Table, before);
    QFETCH(Table, after);
    MotifTable table(before);
    RunAlgorithm(table.list, algorithm);
    QCOMPARE(table.Ranges_(), after);
    // A candidate that has lost its last occurrence must not stay in the list as an empty motif.
    for (const MotifInstance* motif : table.list.GetMotifs())
        QVERIFY(motif->GetInstanceCount() > 0);
}

void TestMotifCollection::mergeNotesMarkers()
{
    MotifInstance first;
    first.SetInstances({{0, 100}});
    first.AddMarker(5);
    MotifInstance second;
    second.SetInstances({{50, 150}});
    second.AddMarker(7);
    // MergePair returns a new motif that the caller has to delete, hence the unique_ptr.
    std::unique_ptr<MotifInstance> made(MotifCollection::MergePair(&first, &second));
    QCOMPARE(made->GetInstances(), (Ranges{{0, 150}}));
    // The markers of the first motif come first, then those of the second, then the four bounds of
    // the merged pair, here 0, 50, 100 and 150.
    QCOMPARE(made->GetMarkers(), (QList<int>{5, 7, 0, 50, 100, 150}));
    // The merged occurrences are taken out of both sources, so neither can be merged a second
    // time.
    QCOMPARE(first.GetInstanceCount(), 0);
    QCOMPARE(second.GetInstanceCount(), 0);
}

void TestMotifCollection::removeOverlappingDetachesThinCandidates()
{
    MotifTable table({{{0, 100}, {500, 600}},
                      {{50, 150}, {1000, 1100}, {2000, 2100}},
                      {{520, 580}, {3000, 3100}},
                      {{0, 100}, {4000, 4100}}});
    MotifInstance* accepted = table.list.GetMotif(0);
    MotifInstance* thin = table.list.GetMotif(2);
    // Once out of the list, the accepted motif is not filtered against itself and is not deleted
    // by the table.
    table.list.RemoveMotif(accepted);
    const QList<MotifInstance*> detached = table.list.RemoveOverlappingWith(accepted);
    // A candidate needs at least two occurrences to stay. The third loses (520, 580) and has one
    // left, so it is handed back; the second loses (50, 150) and still has two.
    QCOMPARE(detached, QList<MotifInstance*>{thin});
    QCOMPARE(thin->GetInstances(), (Ranges{{3000, 3100}}));
    QCOMPARE(table.Ranges_(), (Table{{{1000, 1100}, {2000, 2100}}, {{0, 100}, {4000, 4100}}}));
    // Both motifs are out of the list by now, so the table's destructor will not delete them.
    delete accepted;
    delete thin;
}

// Against the definition tried on every pair of occurrences, on coarse
// positions where equal, touching, nested, reversed and single-row ranges are
// common.
void TestMotifCollection::removeOverlappingAgreesWithEveryPair()
{
    // A fixed seed makes the 300 trials the same on each run, so a failure can be repeated.
    QRandomGenerator random(53);
    for (int trial = 0; trial < 300; ++trial) {
        // Starts lie in 0 to 39. In every fifth trial the end is drawn on its own and may come
        // before the start; otherwise the range is 0 to 7 rows long.
        auto range = [&] {
            const int s = int(random.bounded(40));
            return qMakePair(s, trial % 5 == 0 ? int(random.bounded(40)) : s + int(random.bounded(8)));
        };
        Ranges accepted;
        for (int i = int(random.bounded(6)); i > 0; --i)
            accepted.append(range());
        Table table;
        // Counting down to 0 inclusive gives one to six candidates. The inner loop may add
        // nothing, so empty candidates are tried as well.
        for (int k = int(random.bounded(6)); k >= 0; --k) {
            Ranges ranges;
            for (int j = int(random.bounded(6)); j > 0; --j)
                ranges.append(range());
            table.append(ranges);
        }
        Table expected;
        QList<int> detachedRows;
        // Walks from the last candidate to the first, because the detached motifs are expected in
        // that order. Prepending puts the kept ones back in list order.
        for (int k = table.size() - 1; k >= 0; --k) {
            Ranges kept;
            for (const auto& b : table[k]) {
                bool overlapped = false;
                for (const auto& a : accepted)
                    overlapped = overlapped || MotifCollection::Overlaps(a.first, a.second, b.first, b.second);
                if (!overlapped)
                    kept.append(b);
            }
            // Counts what is left, not what was lost: a candidate that began with one occurrence
            // or none is detached even if nothing overlapped it.
            if (kept.size() <= 1)
                detachedRows.append(k);
            else
                expected.prepend(kept);
        }

        MotifTable motifs(table);
        // Taken before the call, as detached motifs vanish from the list and detachedRows holds
        // positions in the full one.
        const QList<MotifInstance*> before = motifs.list.GetMotifs();
        MotifInstance acceptedMotif;
        acceptedMotif.SetInstances(accepted);
        const QList<MotifInstance*> detached = motifs.list.RemoveOverlappingWith(&acceptedMotif);
        QCOMPARE(motifs.Ranges_(), expected);
        QCOMPARE(detached.size(), detachedRows.size());
        for (int i = 0; i < detached.size(); ++i)
            QCOMPARE(detached[i], before[detachedRows[i]]);
        qDeleteAll(detached);
    }
}

void TestMotifCollection::splitOverlappingKeepsLongPieces_data()
{
    QTest::addColumn<int>("length");
    QTest::addColumn<Ranges>("candidate");
    QTest::addColumn<Table>("after");
    // (400, 500) holds the accepted (420, 480): 20 rows before, 20 after.
    QTest::newRow("pieces longer than a fifth") << 90 << Ranges{{400, 500}, {900, 1000}, {1500, 1600}}
                                                << Table{{{900, 1000}, {1500, 1600}}, {{400, 420}}, {{480, 500}}};
    // A fifth of 100 is 20, and a piece must be longer than that, so the two pieces of exactly 20
    // rows are dropped. With length 90 the limit is 18 and both are kept.
    QTest::newRow("pieces too short") << 100 << Ranges{{400, 500}, {900, 1000}, {1500, 1600}}
                                      << Table{{{900, 1000}, {1500, 1600}}};
    QTest::newRow("length 0 keeps every piece") << 0 << Ranges{{400, 500}, {900, 1000}, {1500, 1600}}
                                                << Table{{{900, 1000}, {1500, 1600}}, {{400, 420}}, {{480, 500}}};
    // Partial overlaps are cut back to the part outside the accepted range.
    QTest::newRow("partial overlaps shortened")
        << 100 << Ranges{{450, 550}, {10, 30}, {380, 450}} << Table{{{480, 550}, {10, 30}, {380, 420}}};
    // (430, 470) lies inside the accepted (420, 480) and leaves no piece. One occurrence remains,
    // which is too few, so the whole candidate leaves the list.
    QTest::newRow("thin candidate leaves") << 100 << Ranges{{430, 470}, {1500, 1600}} << Table{};
}

void TestMotifCollection::splitOverlappingKeepsLongPieces()
{
    QFETCH(int, length);
    QFETCH(Ranges, candidate);
    QFETCH(Table, after);
    MotifInstance accepted;
    accepted.SetInstances({{420, 480}});
    auto* motif = new MotifInstance();
    motif->SetLength(length);
    motif->SetInstances(candidate);
    MotifCollection list;
    list.AddMotif(motif);
    list.SplitOverlappingWith(&accepted);
    Table got;
    for (const MotifInstance* m : list.GetMotifs())
        got.append(m->GetInstances());
    QCOMPARE(got, after);
    // The call may have taken the candidate out of the list. Deleting it here just in that case
    // avoids deleting it twice, since the next line frees what the list holds, new pieces
    // included.
    if (!list.GetMotifs().contains(motif))
        delete motif;
    qDeleteAll(list.GetMotifs());
}

void TestMotifCollection::motifRangeOperations()
{
    MotifInstance motif;
    motif.SetInstances({{5, 50}, {100, 140}, {5, 50}});
    // Each side grows by 10 rows and is held within 0 to 145: 5 - 10 becomes 0, and 140 + 10
    // becomes 145.
    motif.Expand(0, 145, 10);
    QCOMPARE(motif.GetInstances(), (Ranges{{0, 60}, {90, 145}, {0, 60}}));
    // Removes by value, so both copies of (0, 60) go at once.
    motif.RemoveInstance({0, 60});
    QCOMPARE(motif.GetInstances(), (Ranges{{90, 145}}));
    // A positive amount moves starts earlier: 90 - 100 is held at 0.
    motif.MoveStarts(0, 145, 100);
    QCOMPARE(motif.GetInstances(), (Ranges{{0, 145}}));
    // For ends, too, the amount is subtracted: 145 + 30 is held at 145 here, and the next call
    // gives 145 - 45 = 100.
    motif.MoveEnds(0, 145, -30);
    QCOMPARE(motif.GetInstances(), (Ranges{{0, 145}}));
    motif.MoveEnds(0, 145, 45);
    QCOMPARE(motif.GetInstanceLength(0), 100);
    // An index past the end is ignored; the list has one entry, at index 0.
    motif.RemoveInstanceAt(3);
    QCOMPARE(motif.GetInstanceCount(), 1);
}

KELVORA_TEST_MAIN(TestMotifCollection)
#include "tst_motifcollection.moc"
