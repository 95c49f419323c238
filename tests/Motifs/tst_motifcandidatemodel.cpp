/*
 * Checks the list model that shows motif candidates as rows: the wording of captions, what
 * removals do to rows and numbers, and how views learn of a changed motif. The model is handed raw
 * MotifInstance pointers, while the Motifs fixture owns the objects. A number is fixed when
 * SetMotifs takes the list and stays with its motif, whereas rows close up after a removal, so the
 * two drift apart.
 */
#include "Motifs/motifinstance.h"
#include "Motifs/motifcandidatemodel.h"
#include "testmain.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QtTest>
#include <memory>
#include <vector>

namespace {

using Ranges = QList<QPair<int, int>>;

// Motifs whose occurrences are given; owned by the fixture.
struct Motifs
{
    std::vector<std::unique_ptr<MotifInstance>> owned;
    QList<MotifInstance*> list;
    MotifInstance* Add(const Ranges& ranges)
    {
        // Each motif is allocated on its own, so the pointers in list stay valid when the vector
        // grows.
        owned.push_back(std::make_unique<MotifInstance>());
        owned.back()->SetInstances(ranges);
        list.append(owned.back().get());
        return owned.back().get();
    }
};

} // namespace

class TestMotifCandidateModel : public QObject
{
    Q_OBJECT
private slots:
    void captionsNumberTheRows_data();
    void captionsNumberTheRows();
    void removalsKeepNumbersAndRows();
    void changesRenewTheRevision();
};

void TestMotifCandidateModel::captionsNumberTheRows_data()
{
    QTest::addColumn<Ranges>("ranges");
    QTest::addColumn<int>("number");
    QTest::addColumn<QString>("caption");
    // Lengths 10 and 15 have the mean 12.5, which is cut to 12, not rounded up.
    QTest::newRow("truncated mean") << Ranges{{10, 20}, {30, 45}} << 1
                                    << QStringLiteral("Found 2 matches  - number: 1 length: 12");
    QTest::newRow("one occurrence") << Ranges{{0, 300}} << 7
                                    << QStringLiteral("Found 1 matches  - number: 7 length: 300");
    // An empty motif must give length 0 rather than divide by its zero occurrences.
    QTest::newRow("no occurrence") << Ranges{} << 2 << QStringLiteral("Found 0 matches  - number: 2 length: 0");
}

void TestMotifCandidateModel::captionsNumberTheRows()
{
    QFETCH(Ranges, ranges);
    QFETCH(int, number);
    QFETCH(QString, caption);
    MotifInstance motif;
    motif.SetInstances(ranges);
    QCOMPARE(MotifCandidateModel::CaptionText(&motif, number), caption);
}

void TestMotifCandidateModel::removalsKeepNumbersAndRows()
{
    MotifCandidateModel model;
    // Attached before the model is filled, so the tester checks each later change and reports a
    // broken model rule as a test failure.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    Motifs m;
    for (int k = 0; k < 8; ++k)
        m.Add({{k * 100, k * 100 + 40}, {k * 100 + 50, k * 100 + 90}});
    model.SetMotifs(m.list);
    QCOMPARE(model.rowCount(), 8);
    QCOMPARE(model.rowCount(model.index(0, 0)), 0);
    QCOMPARE(model.RowOf(m.list.at(5)), 5);
    QCOMPARE(model.data(model.index(2, 0), MotifCandidateModel::NumberRole).toInt(), 3);
    QCOMPARE(model.data(model.index(2, 0), MotifCandidateModel::MotifRole).value<QObject*>(), m.list.at(2));
    QVERIFY(!model.data(model.index(8, 0), Qt::DisplayRole).isValid());

    // Rows 1, 2, 4 and 7 go in three runs; the others keep their numbers.
    QSignalSpy removed(&model, &QAbstractItemModel::rowsRemoved);
    // The motifs are passed out of row order on purpose: the model has to find the runs 1 to 2, 4
    // and 7 itself and announce each one once.
    QCOMPARE(model.RemoveMotifs({m.list.at(4), m.list.at(1), m.list.at(7), m.list.at(2)}), 4);
    QCOMPARE(removed.count(), 3);
    QCOMPARE(model.GetMotifs(), (QList<MotifInstance*>{m.list.at(0), m.list.at(3), m.list.at(5), m.list.at(6)}));
    for (int row = 0; row < model.rowCount(); ++row)
        QCOMPARE(model.RowOf(model.MotifAt(row)), row);
    QCOMPARE(model.RowOf(m.list.at(4)), -1);
    // Row 2 now holds the motif that began in row 5, so its number is still 6.
    QVERIFY(model.Caption(2).contains(QStringLiteral("number: 6 ")));
    QVERIFY(!model.Remove(m.list.at(4)));
    QVERIFY(model.Remove(m.list.at(0)));
    QCOMPARE(model.RowOf(m.list.at(6)), 2);
    QCOMPARE(model.MotifAt(3), nullptr);
    model.Clear();
    QCOMPARE(model.rowCount(), 0);
    QCOMPARE(model.RowOf(m.list.at(6)), -1);
}

void TestMotifCandidateModel::changesRenewTheRevision()
{
    MotifCandidateModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    Motifs m;
    MotifInstance* first = m.Add({{0, 40}, {100, 140}});
    m.Add({{200, 240}, {300, 340}});
    model.SetMotifs(m.list);
    const QModelIndex index = model.index(0, 0);
    const quint64 before = model.data(index, MotifCandidateModel::RevisionRole).toULongLong();
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    // Widening by 8 on both sides within 0 to 1000 gives (0, 48) and (92, 148), as the first
    // cannot start below 0. Lengths 48 and 56 have the mean 52 expected below. The motif changes
    // on its own; MotifChanged then tells the model.
    first->Expand(0, 1000, 8);
    model.MotifChanged(first);
    QCOMPARE(changed.count(), 1);
    QVERIFY(model.data(index, MotifCandidateModel::RevisionRole).toULongLong() != before);
    QCOMPARE(model.data(index, Qt::DisplayRole).toString(), QStringLiteral("Found 2 matches  - number: 1 length: 52"));
    model.AllMotifsChanged();
    QCOMPARE(changed.count(), 2);
    // Argument 1 of dataChanged is the bottom right index, so a single signal covers both rows.
    QCOMPARE(changed.last().at(1).toModelIndex().row(), 1);
    // A motif without a row changes nothing.
    MotifInstance stranger;
    model.MotifChanged(&stranger);
    QCOMPARE(changed.count(), 2);
}

KELVORA_TEST_MAIN(TestMotifCandidateModel)
#include "tst_motifcandidatemodel.moc"
