/*
 * Checks which segments a behaviour label lists after instances are added and removed, which
 * signals it sends meanwhile, and how a label collection finds and drops labels. The tests wrap
 * plain segments in heap instances, hand these to labels and watch the labels through QSignalSpy.
 * The spies can only give segment pointers back once initTestCase has registered the pointer
 * types, and Qt Test runs that slot before the others. Several tests also settle ownership: what
 * is taken out of a label or a collection lives on.
 */
#include "CutHandler/cutsegment.h"
#include "LabelHandler/behaviorlabel.h"
#include "LabelHandler/labelcollection.h"
#include "LabelHandler/labelinstance.h"
#include "segmentmetatypes.h"
#include "testmain.h"

#include <QPointer>
#include <QSignalSpy>
#include <QtTest>

namespace {
// The result belongs to whichever label it is added to; the segment is only pointed at, so it has
// to outlive the instance's use.
LabelInstance* Instance(CutSegment* segment)
{
    auto* instance = new LabelInstance();
    instance->SetCutSegment(segment);
    return instance;
}
} // namespace

class TestBehaviorLabel : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void newLabel();
    void addSignals();
    void addManyAtOnce_data();
    void addManyAtOnce();
    void removeEmitsWhileStillListed();
    void removeAbsentIsSilent();
    void sameSegmentTwice();
    void silentRemoval();
    void instanceMovedBetweenLabels();
    void collectionLookups();
    void collectionRemoveLabel();
};

void TestBehaviorLabel::initTestCase()
{
    // QSignalSpy stores signal arguments as QVariant, which needs these types known at run time;
    // declaring them in the header alone does not register them by name.
    qRegisterMetaType<CutSegment*>();
    qRegisterMetaType<QList<CutSegment*>>();
}

void TestBehaviorLabel::newLabel()
{
    BehaviorLabel label;
    QCOMPARE(label.GetName(), QString());
    // A default QColor is invalid, so a label that was given no colour can be told from a black
    // one.
    QVERIFY(!label.GetColor().isValid());
    QCOMPARE(label.GetLabelCount(), 0);
    label.SetName("walk");
    label.SetColor(Qt::red);
    QCOMPARE(label.GetName(), QString("walk"));
    QCOMPARE(label.GetColor(), QColor(Qt::red));
}

void TestBehaviorLabel::addSignals()
{
    // Declared before the label, so the segments are destroyed after it.
    CutSegment a(0, 10), b(10, 20);
    BehaviorLabel label;
    QSignalSpy added(&label, &BehaviorLabel::CutAdded);
    QSignalSpy many(&label, &BehaviorLabel::CutsAdded);
    label.AddLabel(Instance(&a));
    QCOMPARE(added.count(), 1);
    QCOMPARE(added.at(0).at(0).value<CutSegment*>(), &a);
    // The silent form sends neither signal, yet the instance is counted and found as the first one
    // is.
    label.AddLabelSilent(Instance(&b));
    QCOMPARE(added.count(), 1);
    QCOMPARE(many.count(), 0);
    QCOMPARE(label.GetLabelCount(), 2);
    QCOMPARE(label.GetLabel(1)->GetCutSegment(), &b);
    QVERIFY(label.Contains(&a));
    QVERIFY(label.Contains(&b));
    CutSegment other(20, 30);
    QVERIFY(!label.Contains(&other));
}

void TestBehaviorLabel::addManyAtOnce_data()
{
    QTest::addColumn<int>("count");
    QTest::newRow("three") << 3;
    QTest::newRow("none") << 0;
}

void TestBehaviorLabel::addManyAtOnce()
{
    QFETCH(int, count);
    std::vector<std::unique_ptr<CutSegment>> segments;
    QList<LabelInstance*> instances;
    QList<CutSegment*> expected;
    for (int i = 0; i < count; ++i) {
        // The segments lie on the heap, so the pointers taken below stay good when the vector
        // grows.
        segments.push_back(std::make_unique<CutSegment>(i * 10, i * 10 + 10));
        instances << Instance(segments.back().get());
        expected << segments.back().get();
    }
    BehaviorLabel label;
    QSignalSpy added(&label, &BehaviorLabel::CutAdded);
    QSignalSpy many(&label, &BehaviorLabel::CutsAdded);
    label.AddLabels(instances);
    QCOMPARE(added.count(), 0);
    // One signal stands for the whole list; an empty list still sends one, with no segments in it.
    QCOMPARE(many.count(), 1);
    QCOMPARE(many.at(0).at(0).value<QList<CutSegment*>>(), expected);
    QCOMPARE(label.GetLabelCount(), count);
}

void TestBehaviorLabel::removeEmitsWhileStillListed()
{
    CutSegment a(0, 10), b(10, 20);
    BehaviorLabel label;
    label.AddLabel(Instance(&a));
    label.AddLabel(Instance(&b));
    int countSeen = -1;
    bool containsSeen = false;
    // The lambda runs inside the emission, so it sees the list as listeners do: still two
    // instances, the removed segment among them. Listeners may rely on this to look the segment up
    // before it goes.
    connect(&label, &BehaviorLabel::CutRemoved, this, [&](CutSegment* cut) {
        countSeen = label.GetLabelCount();
        containsSeen = label.Contains(cut);
    });
    QSignalSpy removed(&label, &BehaviorLabel::CutRemoved);
    QVERIFY(label.RemoveLabel(&a));
    QCOMPARE(removed.count(), 1);
    QCOMPARE(removed.at(0).at(0).value<CutSegment*>(), &a);
    QCOMPARE(countSeen, 2);
    QVERIFY(containsSeen);
    QCOMPARE(label.GetLabelCount(), 1);
    QVERIFY(!label.Contains(&a));
    QCOMPARE(label.GetLabel(0)->GetCutSegment(), &b);
}

void TestBehaviorLabel::removeAbsentIsSilent()
{
    CutSegment a(0, 10), b(10, 20);
    BehaviorLabel label;
    label.AddLabel(Instance(&a));
    QSignalSpy removed(&label, &BehaviorLabel::CutRemoved);
    // Both forms report an unlisted segment by returning false.
    QVERIFY(!label.RemoveLabel(&b));
    QVERIFY(!label.RemoveLabelSilent(&b));
    QCOMPARE(removed.count(), 0);
    QCOMPARE(label.GetLabelCount(), 1);
}

void TestBehaviorLabel::sameSegmentTwice()
{
    CutSegment a(0, 10), b(10, 20);
    BehaviorLabel label;
    LabelInstance* first = Instance(&a);
    label.AddLabel(first);
    label.AddLabel(Instance(&b));
    // The list is now a, b, a. Removing a by its segment takes the first match and leaves b, a, so
    // this instance moves to index 1.
    LabelInstance* second = Instance(&a);
    label.AddLabel(second);
    QVERIFY(label.RemoveLabel(&a));
    QCOMPARE(label.GetLabelCount(), 2);
    QCOMPARE(label.GetLabel(1), second); // only the first went
    QVERIFY(label.Contains(&a));
    QVERIFY(label.RemoveLabel(&a));
    QVERIFY(!label.Contains(&a));
    QVERIFY(!label.RemoveLabel(&a));
}

void TestBehaviorLabel::silentRemoval()
{
    CutSegment a(0, 10), b(10, 20);
    BehaviorLabel label;
    LabelInstance* ia = Instance(&a);
    LabelInstance* ib = Instance(&b);
    label.AddLabels({ia, ib});
    QSignalSpy removed(&label, &BehaviorLabel::CutRemoved);
    QVERIFY(label.RemoveLabelSilent(&a));
    QVERIFY(label.RemoveLabelInstance(ib));
    // The instance was taken out just before, so a second attempt finds nothing.
    QVERIFY(!label.RemoveLabelInstance(ib));
    QCOMPARE(removed.count(), 0);
    QCOMPARE(label.GetLabelCount(), 0);
    QVERIFY(!label.Contains(&b));
    // The unlinked instances stay valid for whoever still holds them.
    QCOMPARE(ia->GetCutSegment(), &a);
}

void TestBehaviorLabel::instanceMovedBetweenLabels()
{
    // An instance moved from one label to another belongs to the second:
    // deleting the first must leave it intact (checked by the sanitizers).
    CutSegment a(0, 10);
    // On the heap, so that it can be deleted while the second label still holds the instance.
    auto* from = new BehaviorLabel();
    BehaviorLabel to;
    LabelInstance* instance = Instance(&a);
    from->AddLabel(instance);
    QVERIFY(from->RemoveLabelSilent(&a));
    to.AddLabel(instance);
    delete from;
    QCOMPARE(to.GetLabel(0)->GetCutSegment(), &a);
}

void TestBehaviorLabel::collectionLookups()
{
    LabelCollection labels;
    QCOMPARE(labels.GetBehaviorLabelCount(), 0);
    auto* walk = new BehaviorLabel();
    walk->SetName("walk");
    auto* walkAgain = new BehaviorLabel();
    walkAgain->SetName("walk");
    auto* rest = new BehaviorLabel();
    rest->SetName("rest");
    // The key given here differs from the label's own name on purpose: the lookups below go by the
    // label's name and case, and never find the key.
    labels.AddBehaviorLabel("ignored", walk);
    labels.AddBehaviorLabel("walk", walkAgain);
    labels.AddBehaviorLabel("rest", rest);
    QCOMPARE(labels.GetBehaviorLabelCount(), 3);
    QCOMPARE(labels.GetBehaviorLabel(2), rest);
    QCOMPARE(labels.FindBehaviorLabel("walk"), walk); // the one added first
    QVERIFY(!labels.FindBehaviorLabel("Walk"));
    QVERIFY(!labels.FindBehaviorLabel("ignored"));

    // A QPointer becomes null when its object is deleted, which shows that removal leaves the
    // label alive and its deletion to the caller.
    QPointer<BehaviorLabel> removed(walk);
    labels.RemoveBehaviorLabel(walk);
    QCOMPARE(labels.GetBehaviorLabelCount(), 2);
    QCOMPARE(labels.FindBehaviorLabel("walk"), walkAgain);
    QVERIFY(removed); // unlinked, not deleted
    delete walk;
}

void TestBehaviorLabel::collectionRemoveLabel()
{
    CutSegment a(0, 10), b(10, 20), c(20, 30);
    auto* first = new BehaviorLabel();
    auto* second = new BehaviorLabel();
    first->AddLabel(Instance(&a));
    second->AddLabel(Instance(&b));
    LabelCollection labels;
    labels.AddBehaviorLabel("first", first);
    labels.AddBehaviorLabel("second", second);
    QSignalSpy firstRemoved(first, &BehaviorLabel::CutRemoved);
    QSignalSpy secondRemoved(second, &BehaviorLabel::CutRemoved);

    // No label lists this segment, so the collection changes nothing and no signal is sent.
    labels.RemoveLabel(&c); // held by none
    QCOMPARE(firstRemoved.count() + secondRemoved.count(), 0);
    QCOMPARE(first->GetLabelCount() + second->GetLabelCount(), 2);

    // Only the label that holds the segment loses an instance and signals it.
    labels.RemoveLabel(&b);
    QCOMPARE(firstRemoved.count(), 0);
    QCOMPARE(secondRemoved.count(), 1);
    QCOMPARE(second->GetLabelCount(), 0);
    QCOMPARE(first->GetLabelCount(), 1);
}

KELVORA_TEST_MAIN(TestBehaviorLabel)
#include "tst_behaviorlabel.moc"
