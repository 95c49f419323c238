/*
 * Drives CutCollection, an ordered list of row segments, and checks what the list holds after each
 * kind of change. Many tests state the list as a short text: Build turns it into real cuts, the
 * operation runs, and Describe turns the result back into text for one comparison. Pointers taken
 * before an operation show which segment objects stayed listed and which were unlinked. The last
 * test replaces fixed layouts with a long random sequence and measures look-ups against ScanAt.
 * Neighbours share their boundary value, so a boundary row lies in both and list order decides
 * which is found.
 */
#include "CutHandler/cutcollection.h"
#include "DataHandler/dataset.h"
#include "DataMiningTools/TemplateMatcher/Data/patternsdataobject.h"
#include "DataMiningTools/TemplateMatcher/Data/signaltemplatecollectiondataobject.h"
#include "DataMiningTools/TemplateMatcher/Data/signaltemplatedataobject.h"
#include "testsupport.h"
#include "testmain.h"

#include <QRandomGenerator>
#include <QtTest>
#include <memory>

// Layouts are written as "start-end" plus the state letter (L labelled,
// U unlabelled, R result), for example "0-100L 100-200U 200-1000U".
namespace {

// Any letter other than L or R becomes UNLABELED. A mistyped letter still shows up, because Build
// compares the layout text with what Describe prints, and that would be a U.
CutSegment::SEGMENT_STATE StateOf(QChar c)
{
    return c == 'L' ? CutSegment::LABELED : c == 'R' ? CutSegment::RESULT : CutSegment::UNLABELED;
}

// Inverse of StateOf for the three letters, which is what lets a layout survive the round trip
// through Build and Describe.
QChar Letter(CutSegment::SEGMENT_STATE s)
{
    return s == CutSegment::LABELED ? 'L' : s == CutSegment::RESULT ? 'R' : 'U';
}

// Prints the current start and end, not the cut values, so a boundary moved by SetStart or by
// label merging is visible here. An empty collection gives an empty string.
QString Describe(const CutCollection& cuts)
{
    QStringList parts;
    for (int i = 0; i < cuts.GetSegmentCount(); ++i) {
        const CutSegment* s = cuts.GetSegment(i);
        parts << QString("%1-%2%3").arg(s->GetStart()).arg(s->GetEnd()).arg(Letter(s->GetState()));
    }
    return parts.join(' ');
}

// Builds the layout through the collection's own cuts.
void Build(CutCollection& cuts, const QString& layout)
{
    // Skipping empty parts makes an empty layout yield no parts at all, and the collection is then
    // left empty.
    const QStringList parts = layout.split(' ', Qt::SkipEmptyParts);
    if (parts.isEmpty())
        return;
    QList<int> starts;
    QString states;
    int last = 0;
    for (const QString& part : parts) {
        // Drops the state letter before splitting: "100-200U" becomes "100-200" and then 100 and
        // 200. The dash is the separator, so a layout cannot hold negative rows.
        const QStringList bounds = part.left(part.size() - 1).split('-');
        starts << bounds[0].toInt();
        // Overwritten by each part, so only the end of the last one is kept. Inner ends are
        // implied by the start of the part that follows.
        last = bounds[1].toInt();
        states += part.back();
    }
    // One segment spans the whole layout and is then split at every further start. A repeated
    // start gives a zero-length segment: "0-100U 100-100R 100-200L" splits 0-200 at 100 into 0-100
    // and 100-200, and the second split at 100 puts 100-100 between them.
    cuts.InsertCut(starts[0], last, CutSegment::UNLABELED);
    for (int i = 1; i < starts.size(); ++i)
        cuts.InsertCut(starts[i], CutSegment::UNLABELED);
    // States are set only after the last split, when list positions match the positions in the
    // layout.
    for (int i = 0; i < cuts.GetSegmentCount(); ++i)
        cuts.GetSegment(i)->SetState(StateOf(states[i]));
    // Catches layouts the cuts cannot reproduce, such as parts with a gap between them. A failing
    // QCOMPARE leaves only this helper; the calling test is marked failed but runs on.
    QCOMPARE(Describe(cuts), layout);
}

// The answer GetSegmentAt must give, by a plain scan in list order.
int ScanAt(const CutCollection& cuts, int row)
{
    // Both ends count as inside, so for 0-100 100-200 row 100 fits two segments and the first,
    // index 0, is the answer.
    for (int i = 0; i < cuts.GetSegmentCount(); ++i)
        if (cuts.GetSegment(i)->GetStart() <= row && row <= cuts.GetSegment(i)->GetEnd())
            return i;
    return -1;
}

} // namespace

// Qt Test runs each private slot as a test, and a slot whose name ends in _data supplies the rows
// for the slot of the same name without the suffix. Both names must stay in step.
class TestCutCollection : public QObject
{
    Q_OBJECT
private slots:
    void segmentPairs();
    void insertCut_data();
    void insertCut();
    void insertCutAtRow_data();
    void insertCutAtRow();
    void segmentAt_data();
    void segmentAt();
    void segmentsInRange_data();
    void segmentsInRange();
    void removeSegment_data();
    void removeSegment();
    void removeSegmentOutsideList();
    void removeSegments_data();
    void removeSegments();
    void mergeCuts_data();
    void mergeCuts();
    void mergeCutsReportsChanges_data();
    void mergeCutsReportsChanges();
    void mergeLabels();
    void resizeSegment_data();
    void resizeSegment();
    void insertCuts();
    void stateCounts();
    void sortByStart();
    void manySegmentsStayConsistent();
};

// A segment carries two pairs of boundaries. SetStart and SetEnd change the current pair and leave
// the cut pair alone, while MoveStart and MoveEnd change both. The length follows the current
// pair: 25 - 12 = 13, although the cut pair is still 10 and 20.
void TestCutCollection::segmentPairs()
{
    CutSegment s(10, 20);
    QCOMPARE(s.GetState(), CutSegment::UNLABELED);
    QCOMPARE(s.GetColor(), QColor(Qt::black));
    QCOMPARE(s.GetLength(), 10);
    s.SetStart(12);
    s.SetEnd(25);
    QCOMPARE(s.GetCutStart(), 10);
    QCOMPARE(s.GetCutEnd(), 20);
    QCOMPARE(s.GetLength(), 13);
    s.MoveStart(5);
    s.MoveEnd(30);
    QCOMPARE(s.GetCutStart(), 5);
    QCOMPARE(s.GetStart(), 5);
    QCOMPARE(s.GetCutEnd(), 30);
    QCOMPARE(s.GetEnd(), 30);
}

// A cut has to fit inside one existing segment, which becomes up to three entries: the left rest,
// the new middle with the requested state, and an unlabelled right rest. Rests of zero length are
// kept in the list.
void TestCutCollection::insertCut_data()
{
    QTest::addColumn<QString>("before");
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("end");
    QTest::addColumn<QChar>("state");
    QTest::addColumn<QString>("after"); // empty: refused, list unchanged

    QTest::newRow("empty list takes one segment") << "" << 0 << 1000 << QChar('U') << "0-1000U";
    QTest::newRow("three-way split") << "0-1000U" << 100 << 200 << QChar('U') << "0-100U 100-200U 200-1000U";
    QTest::newRow("labelled left keeps state, right unlabelled")
        << "0-1000L" << 100 << 200 << QChar('R') << "0-100L 100-200R 200-1000U";
    QTest::newRow("from the start leaves zero-length left") << "0-1000U" << 0 << 200 << QChar('R')
                                                            << "0-0U 0-200R 200-1000U";
    QTest::newRow("to the end leaves zero-length right") << "0-1000U" << 900 << 1000 << QChar('R')
                                                         << "0-900U 900-1000R 1000-1000U";
    QTest::newRow("inside a later segment") << "0-100U 100-1000L 1000-1000U" << 300 << 400 << QChar('U')
                                            << "0-100U 100-300L 300-400U 400-1000U 1000-1000U";
    // Rows 50 to 150 reach into both segments, so no single one can be split and the cut is
    // refused.
    QTest::newRow("crossing a boundary") << "0-100U 100-1000U" << 50 << 150 << QChar('U') << "";
    QTest::newRow("reversed range") << "0-1000U" << 200 << 100 << QChar('U') << "";
    QTest::newRow("beyond the rows") << "0-1000U" << 900 << 1200 << QChar('U') << "";
    // The segment ending at 100 is the one that is split. It leaves 0-100U, the new 100-100R and
    // an empty right rest 100-100U, and the segment 100-1000U is untouched.
    QTest::newRow("zero-length on a boundary") << "0-100U 100-1000U" << 100 << 100 << QChar('R')
                                               << "0-100U 100-100R 100-100U 100-1000U";
}

void TestCutCollection::insertCut()
{
    QFETCH(QString, before);
    QFETCH(int, start);
    QFETCH(int, end);
    QFETCH(QChar, state);
    QFETCH(QString, after);
    CutCollection cuts;
    Build(cuts, before);
    // The expectation must be registered before the call that logs. It works both ways: Qt Test
    // also fails the test if the refusal does not produce this message.
    if (after.isEmpty())
        QTest::ignoreMessage(QtDebugMsg, QRegularExpression("Insert error - Fix me"));
    CutSegment* middle = cuts.InsertCut(start, end, StateOf(state));
    if (after.isEmpty()) {
        QVERIFY(!middle);
        QCOMPARE(Describe(cuts), before);
        return;
    }
    QVERIFY(middle);
    QCOMPARE(Describe(cuts), after);
    QCOMPARE(middle->GetStart(), start);
    QCOMPARE(middle->GetEnd(), end);
    QCOMPARE(middle->GetCutStart(), start);
    // The returned pointer has to be the listed object itself, so index and pointer are checked
    // against each other in both directions.
    QVERIFY(cuts.IndexOf(middle) >= 0);
    QCOMPARE(cuts.GetSegment(cuts.IndexOf(middle)), middle);
}

// Cutting at a single row splits the segment found there: the left part keeps its state, the right
// part takes the requested one and is returned.
void TestCutCollection::insertCutAtRow_data()
{
    QTest::addColumn<QString>("before");
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("after");
    QTest::addColumn<QString>("returned");

    QTest::newRow("empty list") << "" << 10 << "" << "";
    QTest::newRow("split inside") << "0-1000L" << 250 << "0-250L 250-1000R" << "250-1000R";
    QTest::newRow("on a boundary: zero-length after the one ending there")
        << "0-100U 100-1000U" << 100 << "0-100U 100-100R 100-1000U" << "100-100R";
    QTest::newRow("outside the rows") << "0-1000U" << 1001 << "0-1000U" << "";
    QTest::newRow("negative row") << "0-1000U" << -1 << "0-1000U" << "";
}

void TestCutCollection::insertCutAtRow()
{
    QFETCH(QString, before);
    QFETCH(int, row);
    QFETCH(QString, after);
    QFETCH(QString, returned);
    CutCollection cuts;
    Build(cuts, before);
    // An empty list returns null without a message, so the message is expected only when there was
    // a list to refuse the row. Expecting it for the empty list would fail the test.
    if (returned.isEmpty() && !before.isEmpty())
        QTest::ignoreMessage(QtDebugMsg, QRegularExpression("Insert error - Fix me"));
    CutSegment* right = cuts.InsertCut(row, CutSegment::RESULT);
    QCOMPARE(Describe(cuts), after);
    if (returned.isEmpty()) {
        QVERIFY(!right);
    } else {
        QVERIFY(right);
        QCOMPARE(QString("%1-%2%3").arg(right->GetStart()).arg(right->GetEnd()).arg(Letter(right->GetState())),
                 returned);
    }
}

void TestCutCollection::segmentAt_data()
{
    QTest::addColumn<QString>("layout");
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("index"); // -1: none

    // Row 100 lies in the first three segments at once. The first in list order wins, so a look-up
    // by row never reaches the zero-length 100-100R here.
    const QString layout = "0-100U 100-100R 100-200L 200-1000U";
    QTest::newRow("first row") << layout << 0 << 0;
    QTest::newRow("inside") << layout << 150 << 2;
    QTest::newRow("boundary gives the segment ending there") << layout << 100 << 0;
    QTest::newRow("next row after the boundary") << layout << 101 << 2;
    QTest::newRow("row count") << layout << 1000 << 3;
    QTest::newRow("past the rows") << layout << 1001 << -1;
    QTest::newRow("negative") << layout << -5 << -1;
    QTest::newRow("empty list") << "" << 3 << -1;
}

void TestCutCollection::segmentAt()
{
    QFETCH(QString, layout);
    QFETCH(int, row);
    QFETCH(int, index);
    CutCollection cuts;
    Build(cuts, layout);
    // A value no data row expects, so the comparison below proves that the index is written on a
    // miss too.
    int found = 42;
    CutSegment* segment = cuts.GetSegmentAt(row, &found);
    if (index < 0) {
        QVERIFY(!segment);
        // A miss writes 0, which is also a valid index. Callers have to test the returned pointer,
        // not the index.
        QCOMPARE(found, 0);
    } else {
        QCOMPARE(found, index);
        QCOMPARE(segment, cuts.GetSegment(index));
    }
}

// A segment is in range when its start is at least from and its end at most to, both inclusive.
void TestCutCollection::segmentsInRange_data()
{
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::addColumn<QList<int>>("indices");

    // "0-100U 100-100R 100-200L 200-300U 300-1000U"
    QTest::newRow("whole") << 0 << 1000 << QList<int>{0, 1, 2, 3, 4};
    QTest::newRow("middle, zero-length included") << 100 << 300 << QList<int>{1, 2, 3};
    // 0-100 starts before 50 and 200-300 ends after 250, so both drop out and only the two
    // segments lying wholly inside remain.
    QTest::newRow("partial overlaps excluded") << 50 << 250 << QList<int>{1, 2};
    QTest::newRow("nothing fits") << 120 << 180 << QList<int>{};
    QTest::newRow("reversed") << 300 << 100 << QList<int>{};
}

void TestCutCollection::segmentsInRange()
{
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(QList<int>, indices);
    CutCollection cuts;
    Build(cuts, "0-100U 100-100R 100-200L 200-300U 300-1000U");
    QList<CutSegment*> expected;
    for (int i : indices)
        expected << cuts.GetSegment(i);
    QCOMPARE(cuts.GetSegmentsInRange(from, to), expected);
    // After label merging the list no longer tiles; the answer is the same rule.
    cuts.GetSegment(2)->SetStart(95);
    // With its start at 95 the third segment overlaps the first. For the range 100 to 300 it now
    // drops out, since 95 is below 100, while the wider range 50 to 250 still includes it.
    QList<CutSegment*> scanned;
    for (int i = 0; i < cuts.GetSegmentCount(); ++i)
        if (cuts.GetSegment(i)->GetStart() >= from && cuts.GetSegment(i)->GetEnd() <= to)
            scanned << cuts.GetSegment(i);
    QCOMPARE(cuts.GetSegmentsInRange(from, to), scanned);
}

// Rows never vanish with a segment: a neighbour has to take them over, and the row names give the
// states of the left and right neighbour. Where no neighbour may take them, the call returns false
// and the list stays as it was.
void TestCutCollection::removeSegment_data()
{
    QTest::addColumn<QString>("before");
    QTest::addColumn<int>("index");
    QTest::addColumn<bool>("result");
    QTest::addColumn<QString>("after");

    // The neighbour-state table, the removed segment in the middle.
    QTest::newRow("none/none") << "0-10R" << 0 << false << "0-10R";
    QTest::newRow("none/U: right absorbs") << "0-10R 10-20U" << 0 << true << "0-20U";
    QTest::newRow("none/R: right absorbs") << "0-10R 10-20R" << 0 << true << "0-20R";
    QTest::newRow("none/L: right absorbs") << "0-10R 10-20L" << 0 << true << "0-20L";
    QTest::newRow("L/none: left absorbs") << "0-10L 10-20R" << 1 << true << "0-20L";
    QTest::newRow("L/L: refused") << "0-10L 10-20R 20-30L" << 1 << false << "0-10L 10-20R 20-30L";
    QTest::newRow("L/U: right absorbs") << "0-10L 10-20R 20-30U" << 1 << true << "0-10L 10-30U";
    QTest::newRow("L/R: right absorbs") << "0-10L 10-20R 20-30R" << 1 << true << "0-10L 10-30R";
    QTest::newRow("U/none: left absorbs") << "0-10U 10-20R" << 1 << true << "0-20U";
    QTest::newRow("R/none: left absorbs") << "0-10R 10-20R" << 1 << true << "0-20R";
    QTest::newRow("U/L: left absorbs") << "0-10U 10-20R 20-30L" << 1 << true << "0-20U 20-30L";
    QTest::newRow("R/L: left absorbs") << "0-10R 10-20R 20-30L" << 1 << true << "0-20R 20-30L";
    // Two unlabelled neighbours become one, so the list loses two entries: 0-10 takes over 10-20
    // and also 20-30 and ends as 0-30U.
    QTest::newRow("U/U: left absorbs both") << "0-10U 10-20R 20-30U 30-40L" << 1 << true << "0-30U 30-40L";
    QTest::newRow("U/R: refused") << "0-10U 10-20R 20-30R" << 1 << false << "0-10U 10-20R 20-30R";
    QTest::newRow("R/U: refused") << "0-10R 10-20R 20-30U" << 1 << false << "0-10R 10-20R 20-30U";
    QTest::newRow("R/R: refused") << "0-10R 10-20R 20-30R" << 1 << false << "0-10R 10-20R 20-30R";
    QTest::newRow("state of the removed one does not matter") << "0-10U 10-20L 20-30U" << 1 << true << "0-30U";
    // Zero-length segments share both boundary values with themselves; the
    // neighbours are the adjacent entries, never the segment itself.
    QTest::newRow("zero-length result between unlabelled") << "0-100U 100-100R 100-1000U" << 1 << true
                                                            << "0-1000U";
    QTest::newRow("zero-length result after result piece") << "0-100R 100-100R 100-1000U" << 1 << false
                                                           << "0-100R 100-100R 100-1000U";
    // Both 0-100L and 100-100U end where the removed segment starts. Choosing the neighbour by
    // boundary value could pick the label; by list position it is 100-100U, which grows to
    // 100-200U.
    QTest::newRow("zero-length left neighbour is the adjacent one")
        << "0-100L 100-100U 100-200R 200-300L" << 2 << true << "0-100L 100-200U 200-300L";
    QTest::newRow("result back into one") << "0-100U 100-200R 200-1000U" << 1 << true << "0-1000U";
}

void TestCutCollection::removeSegment()
{
    QFETCH(QString, before);
    QFETCH(int, index);
    QFETCH(bool, result);
    QFETCH(QString, after);
    CutCollection cuts;
    Build(cuts, before);
    // Kept across the removal and read afterwards: RemoveSegment takes the object out of the list
    // but does not delete it.
    CutSegment* removed = cuts.GetSegment(index);
    const CutSegment::SEGMENT_STATE state = removed->GetState();
    QCOMPARE(cuts.RemoveSegment(removed), result);
    QCOMPARE(Describe(cuts), after);
    if (result) {
        QCOMPARE(cuts.IndexOf(removed), -1);
        QCOMPARE(removed->GetState(), state); // unlinked, not changed
    }
}

// Membership goes by object, not by rows. A segment already removed, a free one with the same
// rows, null and a segment of another collection are each refused, and neither list changes.
void TestCutCollection::removeSegmentOutsideList()
{
    CutCollection cuts;
    Build(cuts, "0-10U 10-20R 20-30U");
    CutSegment* removed = cuts.GetSegment(1);
    QVERIFY(cuts.RemoveSegment(removed));
    QVERIFY(!cuts.RemoveSegment(removed)); // already unlinked
    CutSegment stranger(10, 20);
    QVERIFY(!cuts.RemoveSegment(&stranger));
    QVERIFY(!cuts.RemoveSegment(nullptr));
    CutCollection other;
    Build(other, "0-10U 10-20U");
    QVERIFY(!cuts.RemoveSegment(other.GetSegment(1)));
    QCOMPARE(Describe(cuts), "0-30U");
    QCOMPARE(Describe(other), "0-10U 10-20U");
}

// RemoveSegments applies the neighbour rules of RemoveSegment to the segments of one state, so
// some of them may stay.
void TestCutCollection::removeSegments_data()
{
    QTest::addColumn<QString>("before");
    QTest::addColumn<QChar>("state");
    QTest::addColumn<QString>("after");

    // Each result has an unlabelled segment on one side and the other result on the other. Both
    // pairings are refused, so neither goes.
    QTest::newRow("adjacent results stay") << "0-10U 10-20R 20-30R 30-40U" << QChar('R') << "0-10U 10-20R 20-30R 30-40U";
    // Removing 10-20R joins its unlabelled neighbours to 0-30U. 30-40R then lies between that and
    // a label, so the left one absorbs it and ends at 40.
    QTest::newRow("separate results go") << "0-10U 10-20R 20-30U 30-40R 40-50L" << QChar('R') << "0-40U 40-50L";
    // 10-20R sits between two labels and is refused. 30-40R is the last entry, so the label on its
    // left absorbs it.
    QTest::newRow("results beside labels") << "0-10L 10-20R 20-30L 30-40R" << QChar('R') << "0-10L 10-20R 20-40L";
    QTest::newRow("no segment of the state") << "0-10U 10-20L" << QChar('R') << "0-10U 10-20L";
}

void TestCutCollection::removeSegments()
{
    QFETCH(QString, before);
    QFETCH(QChar, state);
    QFETCH(QString, after);
    CutCollection cuts;
    Build(cuts, before);
    cuts.RemoveSegments(StateOf(state));
    QCOMPARE(Describe(cuts), after);
}

// MergeCuts removes boundaries lying strictly between from and to. The return value is false for a
// single segment, but true does not mean that anything changed.
void TestCutCollection::mergeCuts_data()
{
    QTest::addColumn<QString>("before");
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::addColumn<bool>("result");
    QTest::addColumn<QString>("after");

    // The second segment takes in both its neighbours, which removes the boundaries 10 and 20 and
    // gives 0-30. The pass then moves on, so boundary 30 stays although it lies between 5 and 35.
    QTest::newRow("one pass joins two boundaries per step") << "0-10U 10-20U 20-30U 30-40U" << 5 << 35 << true
                                                            << "0-30U 30-40U";
    QTest::newRow("up to the last") << "0-10U 10-20U 20-30U" << 5 << 25 << true << "0-30U";
    // The later segment survives and keeps its state: 0-10U goes and 10-20L grows to 0-20L.
    QTest::newRow("one boundary") << "0-10U 10-20L 20-30U" << 5 << 15 << true << "0-20L 20-30U";
    QTest::newRow("boundaries on the range ends stay") << "0-10U 10-20U 20-30U" << 10 << 20 << true
                                                       << "0-10U 10-20U 20-30U";
    QTest::newRow("range past the last") << "0-10U 10-20U 20-30U" << 15 << 100 << true << "0-10U 10-30U";
    QTest::newRow("one segment") << "0-30U" << 0 << 30 << false << "0-30U";
}

void TestCutCollection::mergeCuts()
{
    QFETCH(QString, before);
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(bool, result);
    QFETCH(QString, after);
    CutCollection cuts;
    Build(cuts, before);
    QCOMPARE(cuts.MergeCuts(from, to), result);
    QCOMPARE(Describe(cuts), after);
}

void TestCutCollection::mergeCutsReportsChanges_data()
{
    // removed and resized name segments by their position in "before".
    QTest::addColumn<QString>("before");
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::addColumn<QString>("after");
    QTest::addColumn<QString>("removed");
    QTest::addColumn<QString>("resized");

    QTest::newRow("a survivor swallows both neighbours")
        << "0-10U 10-20L 20-30U 30-40U" << 5 << 35 << "0-30L 30-40U" << "0 2" << "1";
    QTest::newRow("one boundary") << "0-10U 10-20L 20-30R" << 5 << 15 << "0-20L 20-30R" << "0" << "1";
    // Only boundary 20 lies above 15. The segment after it survives, so 10-20L disappears into
    // 20-30U and its label goes with it.
    QTest::newRow("up to the last") << "0-10R 10-20L 20-30U" << 15 << 100 << "0-10R 10-30U" << "1" << "2";
    QTest::newRow("boundaries on the range ends stay") << "0-10U 10-20L 20-30U" << 10 << 20
                                                       << "0-10U 10-20L 20-30U" << "" << "";
    QTest::newRow("one segment") << "0-30L" << 0 << 30 << "0-30L" << "" << "";
}

void TestCutCollection::mergeCutsReportsChanges()
{
    QFETCH(QString, before);
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(QString, after);
    QFETCH(QString, removed);
    QFETCH(QString, resized);
    CutCollection cuts;
    Build(cuts, before);
    // Taken before the merge, because indices shift as segments leave the list while the pointers
    // still identify them.
    QList<CutSegment*> original;
    for (int i = 0; i < cuts.GetSegmentCount(); ++i)
        original << cuts.GetSegment(i);
    // Translates reported pointers into positions in the layout before the merge. A pointer that
    // was never in that list would show as -1.
    const auto positions = [&original](const QList<CutSegment*>& segments) {
        QStringList text;
        for (CutSegment* segment : segments)
            text << QString::number(original.indexOf(segment));
        return text.join(' ');
    };
    SegmentChanges changes;
    cuts.MergeCuts(from, to, &changes);
    QCOMPARE(Describe(cuts), after);
    QCOMPARE(positions(changes.removed), removed);
    QCOMPARE(positions(changes.resized), resized);
    for (CutSegment* segment : qAsConst(changes.removed))
        QCOMPARE(cuts.IndexOf(segment), -1);
}

// MergeLabels closes unlabelled gaps up to the given width between two labels by moving both
// current boundaries to the middle of the gap. The cut pair is kept, which is what makes the merge
// reversible.
void TestCutCollection::mergeLabels()
{
    CutCollection cuts;
    Build(cuts, "0-100L 100-104U 104-200L 200-220U 220-300L");
    // The gap 100-104 is 4 rows wide and is closed at 102; the gap 200-220 is wider than 10 and
    // stays. The result is the number of gaps closed.
    QCOMPARE(cuts.MergeLabels(10), 1);
    CutSegment* first = cuts.GetSegment(0);
    CutSegment* second = cuts.GetSegment(2);
    QCOMPARE(first->GetEnd(), 102);
    QCOMPARE(second->GetStart(), 102);
    QCOMPARE(first->GetCutEnd(), 100);
    QCOMPARE(second->GetCutStart(), 104);
    QCOMPARE(second->GetEnd(), 200); // the gap of 20 is not merged
    QCOMPARE(cuts.GetSegment(1)->GetStart(), 100); // the gap segment keeps its values
    QCOMPARE(cuts.GetSegment(1)->GetEnd(), 104);

    // Overlapping now: look-ups follow list order.
    int index = -1;
    QCOMPARE(cuts.GetSegmentAt(101, &index), first);
    QCOMPARE(index, 0);
    // Row 103 is past the first label, which now ends at 102. The gap segment 100-104 comes before
    // the second label in the list, so it is found first.
    QCOMPARE(cuts.GetSegmentAt(103, &index), cuts.GetSegment(1));

    QCOMPARE(cuts.MergeLabels(2), 0); // restores the cut values first
    QCOMPARE(Describe(cuts), "0-100L 100-104U 104-200L 200-220U 220-300L");
    // Both gaps fit within 40 rows. The second one meets at 210, halfway between 200 and 220.
    QCOMPARE(cuts.MergeLabels(40), 2); // labels of any name, across unlabelled gaps
    QCOMPARE(cuts.GetSegment(2)->GetEnd(), 210);
    QCOMPARE(cuts.GetSegment(4)->GetStart(), 210);

    CutCollection none;
    Build(none, "0-10U 10-20R");
    QCOMPARE(none.MergeLabels(100), 0);
    QCOMPARE(Describe(none), "0-10U 10-20R");
}

// Resizing moves the shared boundaries of the neighbours along. Where there is no neighbour on a
// side, the rows given up become a new unlabelled segment, so the rows stay covered.
void TestCutCollection::resizeSegment_data()
{
    QTest::addColumn<QString>("before");
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("end");
    QTest::addColumn<QString>("after"); // empty: refused

    QTest::newRow("first segment") << "0-100L 100-300U 300-1000U" << 0 << 20 << 120
                                   << "0-20U 20-120L 120-300U 300-1000U";
    QTest::newRow("last segment") << "0-900U 900-1000L" << 1 << 920 << 980 << "0-920U 920-980L 980-1000U";
    QTest::newRow("middle") << "0-100U 100-200R 200-300U" << 1 << 50 << 250 << "0-50U 50-250R 250-300U";
    // Neighbours may shrink to zero length but stay in the list. One row further, as in the next
    // two cases, the resize is refused.
    QTest::newRow("up to the neighbours' far ends") << "50-100U 100-200R 200-300U" << 1 << 50 << 300
                                                    << "50-50U 50-300R 300-300U";
    QTest::newRow("crossing the previous") << "50-100U 100-200R 200-300U" << 1 << 20 << 250 << "";
    QTest::newRow("crossing the next") << "0-100U 100-200R 200-300U" << 1 << 150 << 301 << "";
    QTest::newRow("reversed") << "0-100U 100-200R 200-300U" << 1 << 180 << 120 << "";
    QTest::newRow("last past the rows") << "0-900U 900-1000L" << 1 << 920 << 1001 << "";
    QTest::newRow("first below row 0") << "0-100L 100-300U" << 0 << -1 << 50 << "";
    QTest::newRow("only segment") << "0-1000U" << 0 << 10 << 20 << "";
}

void TestCutCollection::resizeSegment()
{
    QFETCH(QString, before);
    QFETCH(int, index);
    QFETCH(int, start);
    QFETCH(int, end);
    QFETCH(QString, after);
    // The 1000 rows are the upper limit for the last segment: an end of 980 is accepted and 1001
    // refused.
    std::unique_ptr<DataSet> data(TestSupport::MakeDataSet({"x"}, std::vector<std::vector<double>>(1000, {0.0})));
    CutCollection cuts;
    Build(cuts, before);
    const bool done = cuts.ResizeSegment(data.get(), cuts.GetSegment(index), start, end);
    QCOMPARE(done, !after.isEmpty());
    QCOMPARE(Describe(cuts), after.isEmpty() ? before : after);
}

void TestCutCollection::insertCuts()
{
    // Two template collections: widths 64 and 9 (odd).
    PatternsDataObject pattern;
    // The position of a collection here selects the row of the match table it belongs to: width 64
    // goes with row0 and width 9 with row1. Nothing belongs to row2.
    for (int width : {64, 9}) {
        auto* collection = new SignalTemplateCollectionDataObject();
        auto* signal = new SignalTemplateDataObject();
        signal->SetData(new double[width](), width);
        collection->AddSignal(signal);
        pattern.AddSignalCollection(collection);
    }
    const int columns = 1000;
    std::vector<std::vector<bool>> marks(3, std::vector<bool>(columns, false));
    // Plain arrays, because InsertCuts is handed pointers to bool and std::vector<bool> packs its
    // values and cannot provide one. The trailing parentheses start every entry as false.
    std::unique_ptr<bool[]> row0(new bool[columns]());
    std::unique_ptr<bool[]> row1(new bool[columns]());
    std::unique_ptr<bool[]> row2(new bool[columns]());
    // A hit marks the middle of a match and the cut reaches half the width to each side. With 64
    // that is 10 - 32 = -22, clipped to 0, up to 42; at 995 it is 963 up to 1027, clipped to 1000.
    row0[10] = true;           // [0, 42] clipped at 0
    row0[columns - 5] = true;  // [963, 1000] clipped at the end
    row0[500] = true;          // excluded
    // Half of 9 is rounded down to 4, giving 296 to 304. The hit at 302 would need 298 to 306,
    // which crosses the boundary just made at 304.
    row1[300] = true;          // odd width: [296, 304], 8 rows
    row1[302] = true;          // overlaps the previous hit: refused
    row2[700] = true;          // no third template collection
    bool* matches[] = {row0.get(), row1.get(), row2.get()};

    CutCollection cuts;
    cuts.InsertCut(0, columns, CutSegment::UNLABELED);
    // Covers exactly one message, the one from the overlapping hit. Another refused insert would
    // not be absorbed by it.
    QTest::ignoreMessage(QtDebugMsg, QRegularExpression("Insert error - Fix me"));
    const CutCollection::InsertedHits hits = cuts.InsertCuts(matches, 3, columns, &pattern, {{7, 500}, {500, 7}});
    // The clipped hits touch the first and the last boundary, which is why zero-length segments
    // remain at both ends.
    QCOMPARE(Describe(cuts), "0-0U 0-42R 42-296U 296-304R 304-963U 963-1000R 1000-1000U");
    QCOMPARE(cuts.GetStateCount(CutSegment::RESULT), 3);
    // The overlapping hit is counted as left out, the excluded one not at all.
    QCOMPARE(hits.inserted, 3);
    QCOMPARE(hits.leftOut, 1);

    // Without matches or without a pattern nothing is inserted and nothing is counted, and the
    // seven segments stay.
    QCOMPARE(cuts.InsertCuts(nullptr, 3, columns, &pattern, {}).inserted, 0);
    QCOMPARE(cuts.InsertCuts(matches, 3, columns, nullptr, {}).leftOut, 0);
    QCOMPARE(cuts.GetSegmentCount(), 7);
}

// The counts have to follow a state change made directly on a listed segment, not only changes
// made through the collection.
void TestCutCollection::stateCounts()
{
    CutCollection cuts;
    Build(cuts, "0-10U 10-20R 20-30L 30-40R 40-50U");
    QCOMPARE(cuts.GetStateCount(CutSegment::UNLABELED), 2);
    QCOMPARE(cuts.GetStateCount(CutSegment::RESULT), 2);
    QCOMPARE(cuts.GetStateCount(CutSegment::LABELED), 1);
    cuts.GetSegment(1)->SetState(CutSegment::LABELED); // accepted in the results panel
    QCOMPARE(cuts.GetStateCount(CutSegment::RESULT), 1);
    QCOMPARE(cuts.GetStateCount(CutSegment::LABELED), 2);
    CutSegment* result = cuts.GetSegment(3);
    // 30-40R lies between a label and an unlabelled segment. The unlabelled one absorbs it, so the
    // other two counts do not change.
    QVERIFY(cuts.RemoveSegment(result));
    QCOMPARE(cuts.GetStateCount(CutSegment::RESULT), 0);
    result->SetState(CutSegment::LABELED); // unlinked segments do not count
    QCOMPARE(cuts.GetStateCount(CutSegment::LABELED), 2);
    QCOMPARE(cuts.GetStateCount(CutSegment::UNLABELED), 2);
}

void TestCutCollection::sortByStart()
{
    CutCollection cuts;
    Build(cuts, "0-10U 10-10R 10-20L 20-30U");
    CutSegment* zero = cuts.GetSegment(1);
    CutSegment* labelled = cuts.GetSegment(2);
    // The start now lies before that of 10-10R, which precedes it in the list, so list order and
    // start order disagree until Sort runs.
    labelled->SetStart(5); // moved from outside, as label merging does
    cuts.Sort();
    QCOMPARE(Describe(cuts), "0-10U 5-20L 10-10R 20-30U");
    QCOMPARE(cuts.IndexOf(zero), 2);
    int index = -1;
    // Row 7 lies in both 0-10 and 5-20, and the earlier entry wins. Row 12 is only in 5-20, now at
    // index 1.
    QCOMPARE(cuts.GetSegmentAt(7, &index), cuts.GetSegment(0));
    QCOMPARE(cuts.GetSegmentAt(12, &index), labelled);
    QCOMPARE(index, 1);
}

void TestCutCollection::manySegmentsStayConsistent()
{
    // Enough segments to spread the list over many blocks; after every
    // operation the list must tile, know each segment's index and answer
    // look-ups as a scan in list order would.
    const int rows = 200000;
    CutCollection cuts;
    cuts.InsertCut(0, rows, CutSegment::UNLABELED);
    // The fixed seed repeats the same sequence on each run, so a failing step can be reproduced.
    QRandomGenerator random(12345);
    // A failing check leaves only this lambda: the test is marked failed, but the loop and the
    // later checks still run.
    auto check = [&](int step) {
        const int count = cuts.GetSegmentCount();
        int counts[3] = {0, 0, 0};
        for (int i = 0; i < count; ++i) {
            CutSegment* s = cuts.GetSegment(i);
            if (cuts.IndexOf(s) != i || (i > 0 && cuts.GetSegment(i - 1)->GetEnd() != s->GetStart())) {
                QFAIL(qPrintable(QString("list broken at %1 after step %2").arg(i).arg(step)));
            }
            // Uses the state as an array index, so the three enum values have to be 0 to 2.
            ++counts[s->GetState()];
        }
        QCOMPARE(cuts.GetSegment(0)->GetStart(), 0);
        QCOMPARE(cuts.GetSegment(count - 1)->GetEnd(), rows);
        for (int state = 0; state < 3; ++state)
            QCOMPARE(cuts.GetStateCount(CutSegment::SEGMENT_STATE(state)), counts[state]);
        for (int k = 0; k < 20; ++k) {
            // Yields -1 up to rows + 1, so look-ups just outside both ends are tried as well.
            const int row = random.bounded(-1, rows + 2);
            int index = -7;
            CutSegment* s = cuts.GetSegmentAt(row, &index);
            const int expected = ScanAt(cuts, row);
            // The index is used only when a segment was found, since a miss does not write -1 as
            // ScanAt returns.
            QCOMPARE(s ? index : -1, expected);
        }
    };
    // Random cuts are often refused and each refusal logs a message. Their number is not known
    // beforehand, so they are switched off instead of being expected one by one.
    QLoggingCategory::setFilterRules("default.debug=false");
    for (int step = 0; step < 20000; ++step) {
        const int op = random.bounded(10);
        const int count = cuts.GetSegmentCount();
        if (op < 4) {
            const int a = random.bounded(rows + 1);
            const int b = std::min(rows, a + random.bounded(200));
            // Results are ignored throughout the loop. A refused operation is a valid step too, as
            // it must leave the list intact.
            cuts.InsertCut(a, b, random.bounded(2) ? CutSegment::RESULT : CutSegment::UNLABELED);
        } else if (op < 8) {
            cuts.InsertCut(random.bounded(rows + 1), CutSegment::UNLABELED);
        } else if (op < 9) {
            CutSegment* s = cuts.GetSegment(random.bounded(count));
            if (random.bounded(4) == 0)
                s->SetState(CutSegment::LABELED);
            else
                cuts.RemoveSegment(s);
        } else {
            const int a = random.bounded(rows);
            cuts.MergeCuts(a, a + random.bounded(100));
        }
        // Each check walks the whole list, so it runs only at every 2000th step, ten times in the
        // loop.
        if (step % 2000 == 0)
            check(step);
    }
    // Guards the purpose of the test: with too few segments the list would not be spread out
    // enough to prove anything.
    QVERIFY(cuts.GetSegmentCount() > 5000);
    // Negative step numbers tell the two final checks apart from those in the loop when a failure
    // is printed.
    check(-1);
    cuts.RemoveSegments(CutSegment::RESULT);
    check(-2);
    QLoggingCategory::setFilterRules(QString());
}

KELVORA_TEST_MAIN(TestCutCollection)
#include "tst_cutcollection.moc"
