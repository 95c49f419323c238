#include "DataHandler/dataset.h"
#include "DataHandler/minmaxpyramid.h"
#include "testsupport.h"
#include "testmain.h"

#include <QtTest>
#include <cmath>
#include <limits>
#include <memory>

class TestDataSet : public QObject
{
    Q_OBJECT
private slots:
    void newSetDefaults();
    void rowsThroughItemsAndColumns();
    void addAttributeAppendsValueToEveryRow();
    void removeAttribute_data();
    void removeAttribute();
    void computeMinMax_data();
    void computeMinMax();
    void minMaxOfEmptySet();
    void attributeLookups();
    void axisOverridesAndBaselines();
    void itemValueEdits();
    void timeTexts();
    void findItem();
    void insertRowsAtFront();
    void typeNames();
    void columnSummaryPerAttributeAndRevision();
};

void TestDataSet::newSetDefaults()
{
    DataSet data;
    QCOMPARE(data.GetAttributeCount(), 0);
    QCOMPARE(data.GetItemCount(), 0);
    QCOMPARE(data.GetSamplingRate(), 40);
    QVERIFY(data.GetAttributeNames()->isEmpty());
    QVERIFY(data.GetAttributeTypes() == nullptr);
    QCOMPARE(data.GetItemIndex(nullptr), -1);
}

void TestDataSet::rowsThroughItemsAndColumns()
{
    DataSet data;
    data.SetAttributeNames(new QStringList({"a", "b"}));
    data.SetAttributeTypes(new QList<AttributeType>({Other, Other}));
    data.SetAttributeCount(2);
    // Rows made by hand, as the slow readers do, and rows appended in bulk.
    auto* first = new DataItem();
    first->AddValue(1.5);
    first->AddValue(-2.0);
    first->SetTime("1");
    data.AddItem(first);
    const double second[] = {3.0, 4.0};
    data.AppendRow(second, 2);

    QCOMPARE(data.GetItemCount(), 2);
    QCOMPARE(data.GetItem(0), first); // the handed-over object stays the row
    QCOMPARE(first->GetValue(1), -2.0);
    QCOMPARE(data.GetItem(1)->GetValue(0), 3.0);
    QCOMPARE(data.GetItemIndex(first), 0);
    QCOMPARE(data.GetItemIndex(data.GetItem(1)), 1);
    QCOMPARE(data.GetColumnLength(1), 2);
    QCOMPARE(data.GetColumnData(1)[1], 4.0);
    QCOMPARE(data.GetValue(1, 1), 4.0);
    QCOMPARE(first->GetValueCount(), 2);
    QCOMPARE(first->GetFirstValue(), 1.5);
    QCOMPARE(first->GetLastValue(), -2.0);

    DataSet other;
    QCOMPARE(other.GetItemIndex(first), -1);
}

void TestDataSet::addAttributeAppendsValueToEveryRow()
{
    DataSet* data = TestSupport::MakeDataSet({"x"}, {{1}, {2}, {3}});
    const quint64 before = data->GetRevision();
    data->AddAttribute("double", Other);
    for (int i = 0; i < data->GetItemCount(); ++i)
        data->GetItem(i)->AddValue(2 * data->GetItem(i)->GetValue(0));
    data->ComputeMinMax();
    QCOMPARE(data->GetAttributeCount(), 2);
    QCOMPARE(data->GetAttributeName(1), QString("double"));
    QCOMPARE(data->GetAttributeTypes()->at(1), Other);
    QCOMPARE(data->GetItem(2)->GetValue(1), 6.0);
    QCOMPARE(data->GetItem(2)->GetValueCount(), 2);
    QCOMPARE(data->GetMaxValue(1), 6.0f);
    QVERIFY(data->GetRevision() > before);
    delete data;
}

void TestDataSet::removeAttribute_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QList<double>>("row1");
    QTest::newRow("first") << 0 << QStringList({"b", "c"}) << QList<double>({5, 6});
    QTest::newRow("middle") << 1 << QStringList({"a", "c"}) << QList<double>({4, 6});
    QTest::newRow("last") << 2 << QStringList({"a", "b"}) << QList<double>({4, 5});
    QTest::newRow("beyond the names") << 7 << QStringList({"a", "b", "c"}) << QList<double>({4, 5, 6});
    QTest::newRow("negative") << -1 << QStringList({"a", "b", "c"}) << QList<double>({4, 5, 6});
}

void TestDataSet::removeAttribute()
{
    QFETCH(int, index);
    QFETCH(QStringList, names);
    QFETCH(QList<double>, row1);
    DataSet* data = TestSupport::MakeDataSet({"a", "b", "c"}, {{1, 2, 3}, {4, 5, 6}});
    data->SetAttributeCount(9); // the count is reset to the number of names
    data->RemoveAttribute(index);
    QCOMPARE(*data->GetAttributeNames(), names);
    QCOMPARE(data->GetAttributeCount(), names.size());
    QCOMPARE(data->GetAttributeTypes()->size(), names.size());
    QCOMPARE(data->GetItem(1)->GetValueCount(), row1.size());
    for (int i = 0; i < row1.size(); ++i)
        QCOMPARE(data->GetItem(1)->GetValue(i), row1.at(i));
    delete data;
}

void TestDataSet::computeMinMax_data()
{
    QTest::addColumn<QList<double>>("values");
    QTest::addColumn<float>("min");
    QTest::addColumn<float>("max");
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    QTest::newRow("all negative") << QList<double>({-5, -1.5, -3}) << -5.0f << -1.5f;
    QTest::newRow("constant") << QList<double>({7, 7, 7}) << 7.0f << 7.0f;
    QTest::newRow("non-finite ignored") << QList<double>({inf, 2, nan, -inf, 1}) << 1.0f << 2.0f;
    QTest::newRow("narrowed to float") << QList<double>({0.1, 0.3}) << float(0.1) << float(0.3);
    QTest::newRow("beyond float range clamps")
        << QList<double>({-1e300, 1e300}) << -std::numeric_limits<float>::max()
        << std::numeric_limits<float>::max();
}

void TestDataSet::computeMinMax()
{
    QFETCH(QList<double>, values);
    QFETCH(float, min);
    QFETCH(float, max);
    std::vector<std::vector<double>> rows;
    for (double v : values)
        rows.push_back({v});
    DataSet* data = TestSupport::MakeDataSet({"v"}, rows);
    QCOMPARE(data->GetMinValue(0), min);
    QCOMPARE(data->GetMaxValue(0), max);
    delete data;
}

void TestDataSet::minMaxOfEmptySet()
{
    DataSet data;
    data.AddAttribute("a", Other);
    data.AddAttribute("b", Other);
    data.ComputeMinMax();
    QCOMPARE(data.GetMinValue(1), std::numeric_limits<float>::max());
    QCOMPARE(data.GetMaxValue(1), -std::numeric_limits<float>::max());
}

void TestDataSet::attributeLookups()
{
    DataSet* data = TestSupport::MakeDataSet({"Acc_X", "dup", "dup"}, {{1, 2, 3}});
    QCOMPARE(data->GetAttributeIndex("acc_x"), -1);
    QCOMPARE(data->GetAttributeIndex("Acc_X"), 0);
    QCOMPARE(data->GetAttributeIndex("dup"), 1);
    QCOMPARE(data->GetAttributeIndex("missing"), -1);
    data->RemoveAttribute(QString("missing"));
    QCOMPARE(data->GetAttributeCount(), 3);
    data->RemoveAttribute(QString("dup"));
    QCOMPARE(*data->GetAttributeNames(), QStringList({"Acc_X", "dup"}));
    QCOMPARE(data->GetItem(0)->GetValue(1), 3.0);
    data->GetAttributeTypes()->replace(1, Pressure);
    QCOMPARE(data->GetAttributeIndexByType(Pressure), 1);
    QCOMPARE(data->GetAttributeIndexByType(MagX), -1);
    delete data;
}

void TestDataSet::axisOverridesAndBaselines()
{
    DataSet* data = TestSupport::MakeDataSet({"a", "b", "c"}, {{1, 2, 3}, {4, 5, 6}});
    QHash<int, QPair<double, double>> ranges;
    ranges.insert(2, qMakePair(-10.0, 10.0));
    data->SetAxisRanges(ranges);
    QCOMPARE(data->GetAxisMax(2), 10.0);
    QCOMPARE(data->GetAxisMin(2), -10.0);
    QCOMPARE(data->GetAxisMax(0), 4.0);
    QCOMPARE(data->GetAxisMin(0), 1.0);
    data->ComputeMinMax(); // overrides survive a recomputation
    QCOMPARE(data->GetAxisMax(2), 10.0);
    QVERIFY(!data->HasBaseline(1));
    QHash<int, bool> baselines;
    baselines.insert(1, true);
    data->SetBaselines(baselines);
    QVERIFY(data->HasBaseline(1));
    QVERIFY(!data->HasBaseline(0));
    delete data;
}

void TestDataSet::itemValueEdits()
{
    DataItem loose;
    loose.SetValues({"1.5", "abc", ""});
    QCOMPARE(loose.GetValueCount(), 3);
    QCOMPARE(loose.GetValue(0), 1.5);
    QCOMPARE(loose.GetValue(1), 0.0);
    QCOMPARE(loose.GetValue(2), 0.0);
    loose.SetValue(3, 9.0); // index == count: nothing
    QCOMPARE(loose.GetValueCount(), 3);
    loose.RemoveValue(5);
    QCOMPARE(loose.GetValueCount(), 3);
    loose.RemoveValue(0);
    QCOMPARE(loose.GetValue(0), 0.0);
    QCOMPARE(loose.GetValueCount(), 2);

    DataSet* data = TestSupport::MakeDataSet({"a", "b"}, {{1, 2}, {3, 4}});
    DataItem* row = data->GetItem(1);
    row->SetValue(1, 8.0);
    row->SetValue(2, 9.0);
    QCOMPARE(row->GetValue(1), 8.0);
    QCOMPARE(row->GetValueCount(), 2);
    row->SetValues({"5", "x"});
    QCOMPARE(row->GetValue(0), 5.0);
    QCOMPARE(row->GetValue(1), 0.0);
    QCOMPARE(data->GetItem(0)->GetValue(1), 2.0);
    delete data;
}

void TestDataSet::timeTexts()
{
    DataSet* data = TestSupport::MakeDataSet({"a"}, {{1}, {2}, {3}});
    QCOMPARE(data->GetItem(0)->GetTime(), QString("1"));
    QCOMPARE(data->GetItem(2)->GetTime(), QString("3"));
    data->GetItem(1)->SetTime("12:00:01");
    QCOMPARE(data->GetItem(1)->GetTime(), QString("12:00:01"));
    QCOMPARE(data->GetItemIndexByTime("12:00:01"), 1);
    QCOMPARE(data->GetItemIndexByTime("3"), 2);
    QCOMPARE(data->GetItemIndexByTime("nowhere"), 0);
    data->GetItem(1)->SetTime("007"); // not the plain number text: kept as typed
    QCOMPARE(data->GetItem(1)->GetTime(), QString("007"));
    data->GetItem(1)->SetTime("");
    QCOMPARE(data->GetItem(1)->GetTime(), QString());
    DataItem fresh;
    QCOMPARE(fresh.GetTime(), QString());
    delete data;
}

void TestDataSet::findItem()
{
    DataSet* data = TestSupport::MakeDataSet({"a", "b", "c", "d", "e"},
                                             {{1, 2, 3, 4, 5}, {1, 2, 3, 9, 5}, {1, 2, 3, 9, 7}});
    QCOMPARE(data->FindItem(0, 1, 2, 3, 4, 1, 2, 3, 0, false, 0, false, 0), data->GetItem(0));
    QCOMPARE(data->FindItem(0, 1, 2, 3, 4, 1, 2, 3, 9, true, 0, false, 0), data->GetItem(1));
    QCOMPARE(data->FindItem(0, 1, 2, 3, 4, 1, 2, 3, 9, true, 7, true, 0), data->GetItem(2));
    QCOMPARE(data->FindItem(0, 1, 2, 3, 4, 1, 2, 3, 0, false, 0, false, 1), data->GetItem(1));
    QVERIFY(data->FindItem(0, 1, 2, 3, 4, 1, 2, 3, 0, false, 0, false, 3) == nullptr);
    QVERIFY(data->FindItem(0, 1, 2, 3, 4, 1, 2, 4, 0, false, 0, false, 0) == nullptr);
    delete data;
}

void TestDataSet::insertRowsAtFront()
{
    DataSet* data = TestSupport::MakeDataSet({"a", "b"}, {{1, 2}, {3, 4}});
    DataItem* formerFirst = data->GetItem(0);
    data->InsertItems(0, 2);
    QCOMPARE(data->GetItemCount(), 4);
    QCOMPARE(data->GetItem(0)->GetValue(1), 0.0);
    QCOMPARE(data->GetItem(0)->GetValueCount(), 2);
    QCOMPARE(data->GetItem(2), formerFirst);
    QCOMPARE(data->GetItemIndex(formerFirst), 2);
    QCOMPARE(formerFirst->GetTime(), QString("1")); // rows keep their own time text
    QCOMPARE(data->GetItem(3)->GetValue(1), 4.0);

    auto* row = new DataItem(2);
    row->AddValue(7);
    row->AddValue(8);
    data->InsertItem(1, row);
    QCOMPARE(data->GetItemIndex(row), 1);
    QCOMPARE(data->GetItem(1)->GetValue(1), 8.0);
    QCOMPARE(data->GetItemIndex(formerFirst), 3);
    QCOMPARE(data->GetColumnLength(0), 5);
    delete data;
}

void TestDataSet::typeNames()
{
    QCOMPARE(DataItem::GetAttributeTypeName(AccX2), QString("Acc X"));
    QCOMPARE(DataItem::GetAttributeTypeName(Pressure), QString("Pressure"));
    QCOMPARE(DataItem::GetAttributeTypeName(16), QString("N/A"));
    QCOMPARE(DataItem::GetAttributeTypeName(-1), QString("N/A"));
    QCOMPARE(DataItem::GetAttributeType("Date"), Other);
    QCOMPARE(DataItem::GetAttributeType("Com_Z"), MagZ);
    QCOMPARE(DataItem::GetAttributeType("Com Z"), Other);
    QCOMPARE(DataItem::GetAttributeType("acc x"), Other);
    QCOMPARE(DataItem::GetAttributeType("Time"), Time);
}

void TestDataSet::columnSummaryPerAttributeAndRevision()
{
    // A ramp, its negative, and a constant with one NaN.
    std::vector<std::vector<double>> rows;
    for (int i = 0; i < 100; ++i)
        rows.push_back({double(i), -double(i), i == 40 ? std::numeric_limits<double>::quiet_NaN() : 7.0});
    std::unique_ptr<DataSet> data(TestSupport::MakeDataSet({"a", "b", "c"}, rows));
    auto extremes = [&](const std::shared_ptr<const MinMaxPyramid>& summary, int attribute) {
        float lo = -1.0f;
        float hi = -1.0f;
        if (summary)
            summary->MinMax(data->GetColumnData(attribute), 0, data->GetColumnLength(attribute), lo, hi);
        return qMakePair(lo, hi);
    };
    QVERIFY(!data->GetColumnSummary(-1));
    QVERIFY(!data->GetColumnSummary(3));
    QVERIFY(!DataSet().GetColumnSummary(0));
    QCOMPARE(data->GetColumnSummaryBuilds(), quint64(0));

    const std::shared_ptr<const MinMaxPyramid> first = data->GetColumnSummary(0);
    QVERIFY(first);
    QCOMPARE(first->GetCount(), 100);
    QCOMPARE(data->GetColumnSummary(0), first); // the same object while nothing changes
    const std::weak_ptr<const MinMaxPyramid> second = data->GetColumnSummary(1);
    QCOMPARE(data->GetColumnSummaryBuilds(), quint64(2));
    QCOMPARE(extremes(first, 0), qMakePair(0.0f, 99.0f));
    QCOMPARE(extremes(data->GetColumnSummary(2), 2), qMakePair(7.0f, 7.0f));
    QCOMPARE(data->GetColumnSummaryBuilds(), quint64(3));

    // After a change the next request summarises the new values, and the
    // set lets go of every summary of the older revision.
    data->GetItem(10)->SetValue(0, 500.0);
    const std::shared_ptr<const MinMaxPyramid> changed = data->GetColumnSummary(0);
    QVERIFY(changed != first);
    QCOMPARE(data->GetColumnSummaryBuilds(), quint64(4));
    QCOMPARE(extremes(changed, 0), qMakePair(0.0f, 500.0f));
    QVERIFY(second.expired());
    QCOMPARE(first->GetCount(), 100); // a holder keeps its own

    // A removed attribute's summary goes at once; index 1 is then the
    // former third column.
    const std::weak_ptr<const MinMaxPyramid> removed = data->GetColumnSummary(1);
    QVERIFY(!removed.expired());
    data->RemoveAttribute(1);
    QVERIFY(removed.expired());
    QCOMPARE(extremes(data->GetColumnSummary(1), 1), qMakePair(7.0f, 7.0f));
}

KELVORA_TEST_MAIN(TestDataSet)
#include "tst_dataset.moc"
