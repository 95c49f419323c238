/*
 * Checks that a labelled menu action keeps its text and index, and that each trigger sends that
 * index once through attrClicked, with two actions built side by side so that a mixed-up index
 * would show.
 */
#include "TemporalLens/Widgets/labelattributeaction.h"
#include "testmain.h"

#include <QSignalSpy>
#include <QtTest>

class TestLabelAttributeAction : public QObject
{
    Q_OBJECT

private slots:
    void emitsItsIndex();
};

void TestLabelAttributeAction::emitsItsIndex()
{
    LabelAttributeAction first(QStringLiteral("Acc_X"), 0, nullptr);
    LabelAttributeAction third(QStringLiteral("Depth"), 2, nullptr);
    QCOMPARE(third.text(), QStringLiteral("Depth"));
    QCOMPARE(third.GetAttribute(), 2);
    QSignalSpy firstSpy(&first, &LabelAttributeAction::attrClicked);
    QSignalSpy thirdSpy(&third, &LabelAttributeAction::attrClicked);
    third.trigger();
    // From here a trigger also toggles the check state; it must still send the signal just once.
    third.setCheckable(true);
    third.trigger();
    first.trigger();
    QCOMPARE(thirdSpy.count(), 2);
    QCOMPARE(thirdSpy.at(0).at(0).toInt(), 2);
    QCOMPARE(thirdSpy.at(1).at(0).toInt(), 2);
    QCOMPARE(firstSpy.count(), 1);
    QCOMPARE(firstSpy.at(0).at(0).toInt(), 0);
}

KELVORA_TEST_MAIN(TestLabelAttributeAction)
#include "tst_labelattributeaction.moc"
