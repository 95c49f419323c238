/*
 * Checks how a column reference, made of a data set, an index and a name, is resolved, refused or
 * followed once the data set has changed. The table-driven slots carry a Change in their rows, a
 * function that edits the set between the making of the reference and the questions put to it;
 * that order is what the cases are about. Check names the problem, and IsValid, Resolve and Values
 * are compared with its answer, so the four must agree. Each test builds its sets afresh, so no
 * row of a table sees the edits of another.
 */
#include "DataHandler/columnreference.h"
#include "DataHandler/dataset.h"
#include "testmain.h"
#include "testsupport.h"

#include <QtTest>
#include <functional>
#include <memory>

using Problem = ColumnReference::Problem;
// QTest::addColumn and QFETCH move cells through QVariant, which needs the enum registered as a
// metatype before it is used in a table.
Q_DECLARE_METATYPE(ColumnReference::Problem)

namespace {

// Three rows of "a", "b", "c".
std::unique_ptr<DataSet> ThreeColumns()
{
    // Columns 0, 1 and 2 hold 1..3, 4..6 and 7..9. The values are given column by column here, not
    // row by row.
    return TestSupport::MakeColumnDataSet({"a", "b", "c"}, {{1, 2, 3}, {4, 5, 6}, {7, 8, 9}});
}

using Change = std::function<void(DataSet*)>;

} // namespace

// The macro specialises a Qt template, so it has to stand at global scope, outside the unnamed
// namespace that holds the alias.
Q_DECLARE_METATYPE(Change)

class TestColumnReference : public QObject
{
    Q_OBJECT
private slots:
    void check_data();
    void check();
    void namedFindsTheFirstExactName();
    void followFindsTheColumnAfterOthersMoved_data();
    void followFindsTheColumnAfterOthersMoved();
    void followAllMapsEveryColumnAViewKnew_data();
    void followAllMapsEveryColumnAViewKnew();
    void referenceWithoutDataSetAcceptsAny();
    void refusalTexts();
};

void TestColumnReference::check_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("name");
    QTest::addColumn<Change>("change");
    QTest::addColumn<bool>("askOther");
    QTest::addColumn<Problem>("expected");

    // A cell must have exactly the type its column was declared with. operator<< deduces that type
    // from its argument, so a bare lambda would not match; hence this typed variable and the
    // Change(...) wrappers below.
    const Change none = [](DataSet*) {};
    QTest::newRow("good") << 1 << "b" << none << false << Problem::None;
    // An empty name leaves nothing to compare, so an index in range with a full column is enough.
    QTest::newRow("good, no name kept") << 2 << "" << none << false << Problem::None;
    QTest::newRow("renamed column") << 1 << "b" << Change([](DataSet* d) { (*d->GetAttributeNames())[1] = "B"; })
                                    << false << Problem::Renamed;
    // The index now holds the next column: its name gives the removal away.
    QTest::newRow("removed column, index taken by the next")
        << 1 << "b" << Change([](DataSet* d) { d->RemoveAttribute(1); }) << false << Problem::Renamed;
    // After the removal the set has columns 0 and 1, so index 2 is out of range. That is reported
    // as Missing, before a name could be compared.
    QTest::newRow("removed last column") << 2 << "c" << Change([](DataSet* d) { d->RemoveAttribute(2); }) << false
                                         << Problem::Missing;
    // Without a kept name, the range of the index alone still reveals that the last column went.
    QTest::newRow("removed last column, no name kept")
        << 2 << "" << Change([](DataSet* d) { d->RemoveAttribute(2); }) << false << Problem::Missing;
    QTest::newRow("negative index") << -1 << "b" << none << false << Problem::Missing;
    // A fourth row that only the first column holds.
    const Change shorter = [](DataSet* d) {
        // One value for three columns leaves lengths 4, 3 and 3 with a row count of 4. Column "b"
        // is then one short, while "a" still matches the row count.
        const double value = 10;
        d->AppendRow(&value, 1);
    };
    QTest::newRow("shorter column") << 1 << "b" << shorter << false << Problem::WrongLength;
    QTest::newRow("full column beside shorter ones") << 0 << "a" << shorter << false << Problem::None;
    // AddAttribute registers the name without values, so column 3 exists under the right name but
    // has length 0 against 3 rows.
    QTest::newRow("column without values")
        << 3 << "d" << Change([](DataSet* d) { d->AddAttribute("d", Other); }) << false << Problem::WrongLength;
    // The other set has the same names, values and shape; the identity of the data set is all that
    // tells them apart.
    QTest::newRow("other data set") << 1 << "b" << none << true << Problem::OtherDataSet;
}

void TestColumnReference::check()
{
    QFETCH(int, index);
    QFETCH(QString, name);
    QFETCH(Change, change);
    QFETCH(bool, askOther);
    QFETCH(Problem, expected);

    auto data = ThreeColumns();
    auto other = ThreeColumns();
    // Made before the change, so that it describes the set as it was; made afterwards it could not
    // go stale.
    const ColumnReference reference(data.get(), index, name);
    change(data.get());
    const DataSet* asked = askOther ? other.get() : data.get();
    QCOMPARE(reference.Check(asked), expected);
    QCOMPARE(reference.IsValid(asked), expected == Problem::None);
    // A refused reference resolves to -1 whatever index it holds, so a caller can test the one
    // number.
    QCOMPARE(reference.Resolve(asked), expected == Problem::None ? index : -1);
    if (expected == Problem::None) {
        QCOMPARE(reference.Values(asked), asked->GetColumnData(index));
        // The comparison above would also pass if both pointers were null, so the pointer is
        // checked by itself too.
        QVERIFY(reference.Values(asked));
    } else {
        QVERIFY(!reference.Values(asked));
    }
    // Asking without a data set gives its own answer, even where the reference was already refused
    // for another reason.
    QCOMPARE(reference.Check(nullptr), Problem::NoDataSet);
}

void TestColumnReference::namedFindsTheFirstExactName()
{
    // One row, so each column is known by its value: "Head" is at 1 and 2 with the values 2 and 3,
    // and "head" at 3 differs in case.
    auto data = TestSupport::MakeColumnDataSet({"x", "Head", "Head", "head"}, {{1}, {2}, {3}, {4}});
    const ColumnReference head = ColumnReference::Named(data.get(), "Head");
    QCOMPARE(head.GetIndex(), 1);
    QCOMPARE(head.Resolve(data.get()), 1);
    QCOMPARE(head.Values(data.get())[0], 2.0);
    // The search respects case: neither "Head" nor "head" answers to "HEAD", and the result holds
    // index -1.
    const ColumnReference missing = ColumnReference::Named(data.get(), "HEAD");
    QCOMPARE(missing.GetIndex(), -1);
    QCOMPARE(missing.Check(data.get()), Problem::Missing);
    // A name looked up on no data set, like a default-made reference below, is Missing on a real
    // set rather than OtherDataSet.
    QCOMPARE(ColumnReference::Named(nullptr, "Head").Check(data.get()), Problem::Missing);
    QCOMPARE(ColumnReference().Check(data.get()), Problem::Missing);
}

void TestColumnReference::followFindsTheColumnAfterOthersMoved_data()
{
    QTest::addColumn<Change>("change");
    QTest::addColumn<int>("index"); // of "b" afterwards, -1 when it cannot be told
    QTest::newRow("nothing moved") << Change([](DataSet*) {}) << 1;
    QTest::newRow("a column before it removed") << Change([](DataSet* d) { d->RemoveAttribute("a"); }) << 0;
    // The order becomes a, c, b: the new "b" sits at 2, while "c" has taken the old index 1.
    QTest::newRow("removed and appended again") << Change([](DataSet* d) {
        d->RemoveAttribute("b");
        d->AddAttributeColumn("b", Other, std::vector<double>{0, 0, 0});
    }) << 2;
    QTest::newRow("gone") << Change([](DataSet* d) { d->RemoveAttribute("b"); }) << -1;
    // The order becomes b, c, b. The old index 1 holds "c" and two columns carry the name, so
    // there is no telling which one was meant.
    QTest::newRow("two of its name") << Change([](DataSet* d) {
        d->RemoveAttribute("a");
        d->AddAttributeColumn("b", Other, std::vector<double>{0, 0, 0});
    }) << -1;
}

// A choice kept across steps that remove and append columns names the
// same column afterwards, or none: never the neighbour now at its index.
void TestColumnReference::followFindsTheColumnAfterOthersMoved()
{
    QFETCH(Change, change);
    QFETCH(int, index);
    auto data = ThreeColumns();
    const ColumnReference b(data.get(), 1, "b");
    change(data.get());
    const ColumnReference followed = b.Follow(data.get());
    QCOMPARE(followed.GetIndex(), index);
    QCOMPARE(followed.IsValid(data.get()), index >= 0);
    // The name survives even when the column was not found and the index is -1.
    QCOMPARE(followed.GetName(), QString("b"));
    auto other = ThreeColumns();
    // The other set has a "b" at index 1 as well, yet a reference is not carried over from one
    // data set to another.
    QCOMPARE(b.Follow(other.get()).GetIndex(), -1);
}

void TestColumnReference::followAllMapsEveryColumnAViewKnew_data()
{
    QTest::addColumn<Change>("change");
    QTest::addColumn<QVector<int>>("now"); // where "a", "b", "c" are afterwards
    QTest::newRow("nothing moved") << Change([](DataSet*) {}) << QVector<int>{0, 1, 2};
    QTest::newRow("appended") << Change([](DataSet* d) {
        d->AddAttributeColumn("d", Other, std::vector<double>{0, 0, 0});
    }) << QVector<int>{0, 1, 2};
    // The order becomes b, c, a, so "a" is now at 2, "b" at 0 and "c" at 1.
    QTest::newRow("first replaced by remove and append") << Change([](DataSet* d) {
        d->RemoveAttribute("a");
        d->AddAttributeColumn("a", Other, std::vector<double>{0, 0, 0});
    }) << QVector<int>{2, 0, 1};
    QTest::newRow("middle gone") << Change([](DataSet* d) { d->RemoveAttribute("b"); }) << QVector<int>{0, -1, 1};
    QTest::newRow("all but the last gone, others appended") << Change([](DataSet* d) {
        d->RemoveAttribute("a");
        d->RemoveAttribute("b");
        d->AddAttributeColumn("x", Other, std::vector<double>{0, 0, 0});
    }) << QVector<int>{-1, -1, 0};
    // Values overwritten where they are: the same column, still there.
    QTest::newRow("overwritten in place") << Change([](DataSet* d) {
        const double zeros[] = {0, 0, 0};
        d->SetColumnValues(1, zeros, 3);
    }) << QVector<int>{0, 1, 2};
    // The order becomes b, c, c. Index 2 still shows the name "c", but that is the appended
    // column; the old one moved to 1. With two candidates the answer is -1.
    QTest::newRow("two of one name at another index") << Change([](DataSet* d) {
        d->RemoveAttribute("a");
        d->AddAttributeColumn("c", Other, std::vector<double>{0, 0, 0});
    }) << QVector<int>{-1, 0, -1};
    // The restore undoes both the removal and the two appended columns, so the old indices hold
    // again.
    QTest::newRow("run cancelled") << Change([](DataSet* d) {
        const quint64 run = d->BeginColumnCheckpoint();
        d->RemoveAttribute("a");
        d->AddAttributeColumn("a", Other, std::vector<double>{0, 0, 0});
        d->AddAttributeColumn("x", Other, std::vector<double>{0, 0, 0});
        d->RestoreColumnCheckpoint(run);
    }) << QVector<int>{0, 1, 2};
}

// The main window's panels, entries and choosers know their columns by the
// names they were shown under; after any change each knows where its own
// column is now, or that it went.
void TestColumnReference::followAllMapsEveryColumnAViewKnew()
{
    QFETCH(Change, change);
    QFETCH(QVector<int>, now);
    auto data = ThreeColumns();
    // A copy of the names, taken before the change; the set's own list changes along with its
    // columns.
    const QStringList before = *data->GetAttributeNames();
    change(data.get());
    const QVector<int> followed = ColumnReference::FollowAll(before, data.get());
    QCOMPARE(followed, now);
    for (int i = 0; i < followed.size(); ++i) {
        if (followed[i] >= 0)
            QCOMPARE(data->GetAttributeName(followed[i]), before[i]);
    }
    // Without a data set the result still has one entry per name, here three times -1, so callers
    // can index it as usual.
    QCOMPARE(ColumnReference::FollowAll(before, nullptr), QVector<int>(3, -1));
}

void TestColumnReference::referenceWithoutDataSetAcceptsAny()
{
    // Indices kept in a calibration are asked about on whichever data set
    // the wizard holds now.
    auto first = ThreeColumns();
    auto second = TestSupport::MakeColumnDataSet({"p", "q"}, {{1, 2}, {3, 4}});
    // No data set and no name are kept, so nothing but the index and the column's length can be
    // judged.
    const ColumnReference kept(nullptr, 1);
    QVERIFY(kept.IsValid(first.get()));
    QVERIFY(kept.IsValid(second.get()));
    QCOMPARE(ColumnReference(nullptr, 2).Check(second.get()), Problem::Missing);
}

void TestColumnReference::refusalTexts()
{
    QCOMPARE(ColumnReference::ChooseText("a speed column"), QString("Error - Choose a speed column of the data set."));
    QCOMPARE(ColumnReference::MissingText("Comp_X", "the compass correction writes it"),
             QString("Error - The column \"Comp_X\" is missing; the compass correction writes it."));
}

// The class with Q_OBJECT is defined in this source file, so its moc output has to be included
// after it, as done below.
KELVORA_TEST_MAIN(TestColumnReference)
#include "tst_columnreference.moc"
