// The rules that move segments into and out of labels, which the label tabs,
// the results panel and the main window's segment actions all call.
#include "CutHandler/cutsegment.h"
#include "LabelHandler/behaviorlabel.h"
#include "LabelHandler/labelcollection.h"
#include "LabelHandler/labelinstance.h"
#include "segmentmetatypes.h"
#include "testmain.h"

#include <QSignalSpy>
#include <QtTest>
#include <memory>
#include <vector>

// Takes segments into and out of labels and compares the segment's state, the labels' lists and
// the signals sent with what is expected. A fresh RulesFixture is built for each data row, and the
// signal spies are attached only after it is filled, so set-up calls are not counted. LabelSegment
// and its variants put segments in, and ReleaseSegment leaves it to the collection to find the
// label that gives one up. RemoveLabel and UnlabelSegment act on one given label, the first with a
// signal and the second without.
Q_DECLARE_METATYPE(CutSegment::SEGMENT_STATE)
Q_DECLARE_METATYPE(LabelCollection::Holder)

namespace {

// Two labels, "walk" (red) and "rest" (blue), in one collection, and
// segments that outlive both.
struct RulesFixture
{
    // The keys given to the collection equal the label names, and releaseSegment looks labels up
    // by these strings. Walk is added before rest, and the row "in both" expects walk to be the
    // one that lets go.
    RulesFixture()
    {
        walk->SetName("walk");
        walk->SetColor(Qt::red);
        rest->SetName("rest");
        rest->SetColor(Qt::blue);
        labels.AddBehaviorLabel("walk", walk);
        labels.AddBehaviorLabel("rest", rest);
    }
    // The n-th segment, counted from 0, gets the bounds 10n and 10n + 10: 0 and 10, then 10 and
    // 20. The returned pointer stays valid when the vector grows, because only the unique_ptr
    // moves and not the segment.
    CutSegment* Segment(CutSegment::SEGMENT_STATE state)
    {
        segments.push_back(std::make_unique<CutSegment>(int(segments.size()) * 10, int(segments.size()) * 10 + 10));
        segments.back()->SetState(state);
        return segments.back().get();
    }
    // Keeps the label's own order and any duplicates, so comparing the result checks more than
    // membership.
    QList<CutSegment*> Listed(const BehaviorLabel* label) const
    {
        QList<CutSegment*> listed;
        for (int i = 0; i < label->GetLabelCount(); ++i)
            listed << label->GetLabel(i)->GetCutSegment();
        return listed;
    }

    // Declared first: destroyed after the labels that point at them.
    std::vector<std::unique_ptr<CutSegment>> segments;
    BehaviorLabel* walk = new BehaviorLabel();
    BehaviorLabel* rest = new BehaviorLabel();
    LabelCollection labels;
};

} // namespace

class TestLabelRules : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void labelSegments_data();
    void labelSegments();
    void releaseSegment_data();
    void releaseSegment();
    void removedSegmentIsUnlabelledBeforeListenersHear();
    void unlabelSegment_data();
    void unlabelSegment();
};

void TestLabelRules::initTestCase()
{
    // QSignalSpy stores signal arguments as QVariant, which needs both types registered before the
    // first spy is made.
    qRegisterMetaType<CutSegment*>();
    qRegisterMetaType<QList<CutSegment*>>();
}

void TestLabelRules::labelSegments_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<int>("count");
    QTest::addColumn<CutSegment::SEGMENT_STATE>("state");
    QTest::addColumn<int>("oneSignals");
    QTest::addColumn<int>("manySignals");

    QTest::newRow("one unlabelled") << "one" << 1 << CutSegment::UNLABELED << 1 << 0;
    QTest::newRow("one result") << "one" << 1 << CutSegment::RESULT << 1 << 0;
    QTest::newRow("one, silently") << "silent" << 1 << CutSegment::UNLABELED << 0 << 0;
    QTest::newRow("three results at once") << "many" << 3 << CutSegment::RESULT << 0 << 1;
    // An empty list still sends CutsAdded once, with an empty list as its argument, so listeners
    // must cope with that.
    QTest::newRow("none at once still says so") << "many" << 0 << CutSegment::UNLABELED << 0 << 1;
}

void TestLabelRules::labelSegments()
{
    QFETCH(QString, how);
    QFETCH(int, count);
    QFETCH(CutSegment::SEGMENT_STATE, state);
    QFETCH(int, oneSignals);
    QFETCH(int, manySignals);
    RulesFixture f;
    CutSegment* earlier = f.Segment(CutSegment::LABELED);
    f.walk->LabelSegment(earlier);
    QList<CutSegment*> segments;
    for (int i = 0; i < count; ++i)
        segments << f.Segment(state);
    QSignalSpy one(f.walk, &BehaviorLabel::CutAdded);
    QSignalSpy many(f.walk, &BehaviorLabel::CutsAdded);
    // Both single-segment calls take segments.first(), so their rows need a count of at least 1.
    // Only "many" may have 0.
    if (how == "one")
        f.walk->LabelSegment(segments.first());
    else if (how == "silent")
        f.walk->LabelSegmentSilent(segments.first());
    else
        f.walk->LabelSegments(segments);

    QCOMPARE(one.count(), oneSignals);
    QCOMPARE(many.count(), manySignals);
    // The argument is read only when a signal is expected, since at(0) on an empty spy is out of
    // range.
    if (oneSignals)
        QCOMPARE(one.at(0).at(0).value<CutSegment*>(), segments.first());
    if (manySignals)
        QCOMPARE(many.at(0).at(0).value<QList<CutSegment*>>(), segments);
    // Appended after what the label had, in the order given.
    QCOMPARE(f.Listed(f.walk), QList<CutSegment*>{earlier} + segments);
    QCOMPARE(f.Listed(f.rest), QList<CutSegment*>());
    for (CutSegment* segment : qAsConst(segments)) {
        QCOMPARE(segment->GetState(), CutSegment::LABELED);
        QCOMPARE(segment->GetColor(), QColor(Qt::red));
    }
}

void TestLabelRules::releaseSegment_data()
{
    QTest::addColumn<QString>("where");
    QTest::addColumn<LabelCollection::Holder>("holder");
    QTest::addColumn<CutSegment::SEGMENT_STATE>("stateAfter");
    QTest::addColumn<int>("walkRemoved");
    QTest::addColumn<int>("restRemoved");

    QTest::newRow("in walk") << "walk" << LabelCollection::Holder::Label << CutSegment::UNLABELED << 1 << 0;
    QTest::newRow("in rest") << "rest" << LabelCollection::Holder::Label << CutSegment::UNLABELED << 0 << 1;
    // Only the first label that lists it lets it go.
    QTest::newRow("in both") << "walk rest" << LabelCollection::Holder::Label << CutSegment::UNLABELED << 1 << 0;
    // The answer Label comes from the segment's state here, as no list holds it. With no label to
    // let it go, the state stays LABELED.
    QTest::newRow("labelled, listed nowhere") << "labelled" << LabelCollection::Holder::Label
                                              << CutSegment::LABELED << 0 << 0;
    // The results panel is a view: the caller tells it to drop the row.
    QTest::newRow("a search result") << "result" << LabelCollection::Holder::Results << CutSegment::RESULT << 0
                                     << 0;
    QTest::newRow("unlabelled") << "unlabelled" << LabelCollection::Holder::None << CutSegment::UNLABELED << 0
                                << 0;
}

void TestLabelRules::releaseSegment()
{
    QFETCH(QString, where);
    QFETCH(LabelCollection::Holder, holder);
    QFETCH(CutSegment::SEGMENT_STATE, stateAfter);
    QFETCH(int, walkRemoved);
    QFETCH(int, restRemoved);
    RulesFixture f;
    CutSegment* other = f.Segment(CutSegment::UNLABELED);
    f.walk->LabelSegment(other);
    CutSegment* segment = f.Segment(CutSegment::UNLABELED);
    if (where == "result")
        segment->SetState(CutSegment::RESULT);
    else if (where == "labelled")
        segment->SetState(CutSegment::LABELED);
    // "walk rest" splits into two names and puts the segment in both labels. "labelled", "result"
    // and "unlabelled" name no label, so the lookup gives null and the segment keeps the state set
    // above without being listed.
    for (const QString& name : where.split(' ')) {
        if (BehaviorLabel* label = f.labels.FindBehaviorLabel(name))
            label->LabelSegment(segment);
    }
    const int walkBefore = f.walk->GetLabelCount();
    const int restBefore = f.rest->GetLabelCount();
    QSignalSpy fromWalk(f.walk, &BehaviorLabel::CutRemoved);
    QSignalSpy fromRest(f.rest, &BehaviorLabel::CutRemoved);

    QCOMPARE(f.labels.ReleaseSegment(segment), holder);
    QCOMPARE(segment->GetState(), stateAfter);
    QCOMPARE(fromWalk.count(), walkRemoved);
    QCOMPARE(fromRest.count(), restRemoved);
    QCOMPARE(f.walk->GetLabelCount(), walkBefore - walkRemoved);
    QCOMPARE(f.rest->GetLabelCount(), restBefore - restRemoved);
    // Nothing else moves.
    QVERIFY(f.walk->Contains(other));
    QCOMPARE(other->GetState(), CutSegment::LABELED);
    QCOMPARE(f.labels.ReleaseSegment(nullptr), LabelCollection::Holder::None);
}

void TestLabelRules::removedSegmentIsUnlabelledBeforeListenersHear()
{
    RulesFixture f;
    CutSegment* segment = f.Segment(CutSegment::UNLABELED);
    f.walk->LabelSegment(segment);
    // Both start values are ones the checks below reject, so the test also fails if the listener
    // is never called.
    CutSegment::SEGMENT_STATE seen = CutSegment::RESULT;
    bool listed = false;
    connect(f.walk, &BehaviorLabel::CutRemoved, this, [&](CutSegment* cut) {
        seen = cut->GetState();
        listed = f.walk->Contains(cut);
    });
    QVERIFY(f.walk->RemoveLabel(segment));
    QCOMPARE(seen, CutSegment::UNLABELED);
    // While the signal is being sent the label still lists the segment, so a listener can look it
    // up there. It is gone once RemoveLabel returns.
    QVERIFY(listed);
    QVERIFY(!f.walk->Contains(segment));
}

void TestLabelRules::unlabelSegment_data()
{
    QTest::addColumn<bool>("listed");
    QTest::newRow("listed") << true;
    QTest::newRow("not listed") << false;
}

void TestLabelRules::unlabelSegment()
{
    QFETCH(bool, listed);
    RulesFixture f;
    CutSegment* segment = f.Segment(CutSegment::LABELED);
    CutSegment* other = f.Segment(CutSegment::UNLABELED);
    f.walk->LabelSegment(other);
    if (listed)
        f.walk->LabelSegment(segment);
    QSignalSpy removed(f.walk, &BehaviorLabel::CutRemoved);
    // The result says whether the label listed the segment, not whether anything changed: an
    // unlisted one gives false, yet its state still goes from LABELED to UNLABELED.
    QCOMPARE(f.walk->UnlabelSegment(segment), listed);
    // The view that rejected it has dropped it already: no signal.
    QCOMPARE(removed.count(), 0);
    QCOMPARE(segment->GetState(), CutSegment::UNLABELED);
    QCOMPARE(f.Listed(f.walk), QList<CutSegment*>{other});
    QVERIFY(!f.walk->UnlabelSegment(nullptr));
}

KELVORA_TEST_MAIN(TestLabelRules)
#include "tst_labelrules.moc"
