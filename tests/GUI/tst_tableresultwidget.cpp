// The segment table shared by the results panel and the label tabs.
#include "CutHandler/cutcollection.h"
#include "DataHandler/dataset.h"
#include "GUI/cutsegmentpushbutton.h"
#include "GUI/segmenttablemodel.h"
#include "GUI/tableresultwidget.h"
#include "testsupport.h"
#include "testmain.h"

#include <QHeaderView>
#include <QMenu>
#include <QSignalSpy>
#include <QtTest>
#include <memory>

namespace {

// Row i holds {i % 17, i}: attribute 0 ("saw") climbs from 0 to 16 and drops back, attribute 1
// ("ramp") keeps rising, so row 20 is {3, 20}. The tests declare the result before the table,
// which keeps the data alive until the table is gone.
std::unique_ptr<DataSet> MakeTableData(int rows)
{
    std::vector<std::vector<double>> values;
    for (int i = 0; i < rows; ++i)
        values.push_back({double(i % 17), double(i)});
    return std::unique_ptr<DataSet>(TestSupport::MakeDataSet({"saw", "ramp"}, values));
}

// The point is in viewport coordinates, as visualRect gives them, so mouse events must be sent to
// the viewport and not to the view. The number in which goes straight to the delegate's
// ButtonRect: 0 is accept, 1 is reject. Callers show the window first, so that the rows have their
// real places.
QPoint ButtonCentre(TableResultWidget& table, int row, int which)
{
    const QRect cell = table.GetView()->visualRect(table.GetModel()->index(row, 1));
    return SegmentTableDelegate::ButtonRect(cell, which).center();
}

} // namespace

// Every test builds its own table and data, so no row, selection or signal count carries over from
// one test to the next. Qt Test runs the private slots and feeds a test from the slot of the same
// name ending in _data.
class TestTableResultWidget : public QObject
{
    Q_OBJECT
private slots:
    // QSignalSpy keeps signal arguments as QVariants, so the pointer type is registered once,
    // before the first spy is built.
    void initTestCase() { qRegisterMetaType<CutSegment*>(); }
    void layout();
    void addRemoveAndBatch();
    void buttonsAcceptAndRejectTheirRow_data();
    void buttonsAcceptAndRejectTheirRow();
    void pressAndReleaseOnDifferentButtonsDoesNothing();
    void segmentButtonNamesItsSegment();
    void selectedSegmentsOncePerRow();
    void contextMenu();
    void attributeChangeReachesEveryRow();
    void sparklinesOnlyForRowsShown();
};

void TestTableResultWidget::layout()
{
    TableResultWidget table;
    QCOMPARE(table.GetAcceptText(), QString("Reject"));
    table.SetAcceptText("Accept");
    QCOMPARE(table.GetAcceptText(), QString("Accept"));
    QAbstractItemModel* model = table.GetView()->model();
    QCOMPARE(model->columnCount(), 2);
    QCOMPARE(model->headerData(0, Qt::Horizontal).toString(), QString("SparkLines"));
    QCOMPARE(model->headerData(1, Qt::Horizontal).toString(), QString("Accept / Reject"));
    QCOMPARE(table.GetView()->horizontalHeader()->sectionSize(0), 300);
    // The row height also bounds how many sparklines fit on screen, which
    // sparklinesOnlyForRowsShown relies on.
    QCOMPARE(table.GetView()->verticalHeader()->defaultSectionSize(), 100);
    QCOMPARE(table.GetView()->editTriggers(), QAbstractItemView::NoEditTriggers);
    QCOMPARE(table.GetView()->contextMenuPolicy(), Qt::CustomContextMenu);
}

void TestTableResultWidget::addRemoveAndBatch()
{
    auto data = MakeTableData(100);
    TableResultWidget table;
    // Every row the table inserts or removes is checked against the model's contract.
    new QAbstractItemModelTester(table.GetModel(), QAbstractItemModelTester::FailureReportingMode::QtTest, table.GetModel());
    CutSegment a(0, 10), b(10, 20), c(20, 30);
    table.AddSegment(data.get(), &a, 0, 0, 10, Qt::red);
    QCOMPARE(table.GetRowCount(), 1);
    // The spy starts after the first AddSegment, so it counts only what the batch inserts.
    QSignalSpy inserted(table.GetModel(), &QAbstractItemModel::rowsInserted);
    table.SetBatch(true);
    table.AddSegment(data.get(), &b, 1, 10, 20, Qt::green);
    table.AddSegment(data.get(), &c, 1, 20, 30, Qt::blue);
    // The same segment may have several rows. This second row of a differs from the first in its
    // attribute, 1 instead of 0.
    table.AddSegment(data.get(), &a, 1, 0, 10, Qt::red);
    // Rows added in a batch are held back: the model announces nothing until SetBatch(false).
    QCOMPARE(inserted.count(), 0);
    table.SetBatch(false);
    // The batch joins the table in one insertion.
    QCOMPARE(inserted.count(), 1);
    // One row from before the batch plus three from it, in the order they were added: a, b, c, a.
    QCOMPARE(table.GetRowCount(), 4);
    QCOMPARE(table.GetSegment(1), &b);
    QCOMPARE(table.GetRowColour(2), QColor(Qt::blue));
    QCOMPARE(table.GetRowAttribute(2), 1);
    // The first row of a segment goes first.
    QVERIFY(table.RemoveSegment(&a));
    QCOMPARE(table.GetRowCount(), 3);
    // Only row 0 went, so b and c move up and the later row of a is now row 2.
    QCOMPARE(table.GetSegment(0), &b);
    QCOMPARE(table.GetSegment(2), &a);
    QVERIFY(table.RemoveSegment(&a));
    // Both rows of a are gone by now, so a further removal finds nothing and says so by returning
    // false.
    QVERIFY(!table.RemoveSegment(&a));
    // The result counts rows removed, not segments asked for: a has no row left, so three names
    // give 2.
    QCOMPARE(table.RemoveSegments({&b, &c, &a}), 2);
    QCOMPARE(table.GetRowCount(), 0);
    table.AddSegment(data.get(), &a, 0, 0, 10, Qt::red);
    table.Clear();
    QCOMPARE(table.GetRowCount(), 0);
}

void TestTableResultWidget::buttonsAcceptAndRejectTheirRow_data()
{
    QTest::addColumn<int>("which");
    QTest::newRow("accept") << 0;
    QTest::newRow("reject") << 1;
}

void TestTableResultWidget::buttonsAcceptAndRejectTheirRow()
{
    QFETCH(int, which);
    auto data = MakeTableData(100);
    TableResultWidget table;
    table.resize(500, 400);
    table.show();
    // Cell rectangles can be trusted for mouse positions only once the window is exposed and laid
    // out.
    QVERIFY(QTest::qWaitForWindowExposed(&table));
    CutSegment a(0, 10), b(10, 20), c(20, 30);
    for (CutSegment* s : {&a, &b, &c})
        table.AddSegment(data.get(), s, 0, s->GetStart(), s->GetEnd(), Qt::black);
    QSignalSpy accepted(&table, &TableResultWidget::SegmentAccepted);
    QSignalSpy rejected(&table, &TableResultWidget::SegmentRejected);
    // The row is still there while the receiver handles the signal.
    int rowsDuring = -1;
    // The lambda runs inside the emit, because sender and receiver are in one thread, so it sees
    // the row count at the moment of the signal.
    auto seen = [&](CutSegment*) { rowsDuring = table.GetRowCount(); };
    connect(&table, &TableResultWidget::SegmentAccepted, this, seen);
    connect(&table, &TableResultWidget::SegmentRejected, this, seen);
    // The middle row is clicked, so a wrong row on either side would show up as a or c.
    QTest::mouseClick(table.GetView()->viewport(), Qt::LeftButton, Qt::NoModifier, ButtonCentre(table, 1, which));
    QCOMPARE(accepted.count(), which == 0 ? 1 : 0);
    QCOMPARE(rejected.count(), which == 1 ? 1 : 0);
    QSignalSpy& spy = which == 0 ? accepted : rejected;
    QCOMPARE(spy.at(0).at(0).value<CutSegment*>(), &b);
    // Three rows during the signal in both cases: reject too emits first and removes its row
    // afterwards, so the receiver can still look the row up.
    QCOMPARE(rowsDuring, 3);
    if (which == 0) {
        // Accept leaves the row to the receiver, which removes it only once
        // the segment has moved; nobody moved it here.
        QCOMPARE(table.GetRowCount(), 3);
    } else {
        QCOMPARE(table.GetRowCount(), 2);
        QCOMPARE(table.GetSegment(0), &a);
        QCOMPARE(table.GetSegment(1), &c);
    }
    // A button press selects nothing.
    QVERIFY(table.GetSelectedSegments().isEmpty());
}

void TestTableResultWidget::pressAndReleaseOnDifferentButtonsDoesNothing()
{
    auto data = MakeTableData(100);
    TableResultWidget table;
    table.resize(500, 400);
    table.show();
    QVERIFY(QTest::qWaitForWindowExposed(&table));
    CutSegment a(0, 10);
    table.AddSegment(data.get(), &a, 0, 0, 10, Qt::black);
    QSignalSpy accepted(&table, &TableResultWidget::SegmentAccepted);
    QSignalSpy rejected(&table, &TableResultWidget::SegmentRejected);
    QWidget* viewport = table.GetView()->viewport();
    // Press on accept, release on reject of the same row. A button counts as clicked only when
    // both events land on it, so neither signal may come and the row stays.
    QTest::mousePress(viewport, Qt::LeftButton, Qt::NoModifier, ButtonCentre(table, 0, 0));
    QTest::mouseRelease(viewport, Qt::LeftButton, Qt::NoModifier, ButtonCentre(table, 0, 1));
    QCOMPARE(accepted.count() + rejected.count(), 0);
    QCOMPARE(table.GetRowCount(), 1);
}

void TestTableResultWidget::segmentButtonNamesItsSegment()
{
    // Buttons outside the table serve its accept and reject slots too.
    auto data = MakeTableData(100);
    TableResultWidget table;
    CutSegment a(0, 10), b(10, 20), other(20, 30);
    table.AddSegment(data.get(), &a, 0, 0, 10, Qt::black);
    table.AddSegment(data.get(), &b, 0, 10, 20, Qt::black);
    CutSegmentPushButton accept("Accept", &b);
    CutSegmentPushButton reject("Reject", &a);
    QVERIFY(!accept.parent());
    QCOMPARE(accept.text(), QString("Accept"));
    QCOMPARE(accept.GetCutSegment(), &b);
    // The button's signal names the segment, so the slots find the row by segment and need no row
    // number or mouse position.
    connect(&accept, &CutSegmentPushButton::triggered, &table, &TableResultWidget::acceptItem);
    connect(&reject, &CutSegmentPushButton::triggered, &table, &TableResultWidget::rejectItem);
    QSignalSpy named(&accept, &CutSegmentPushButton::triggered);
    QSignalSpy accepted(&table, &TableResultWidget::SegmentAccepted);
    QSignalSpy rejected(&table, &TableResultWidget::SegmentRejected);
    accept.click();
    QCOMPARE(named.count(), 1);
    // The signal carries a plain QObject pointer, hence the cast of &b for the comparison; the
    // table's own signals carry a CutSegment pointer.
    QCOMPARE(named.at(0).at(0).value<QObject*>(), static_cast<QObject*>(&b));
    QCOMPARE(accepted.at(0).at(0).value<CutSegment*>(), &b);
    QCOMPARE(table.GetRowCount(), 2); // the receiver removes it once b has moved
    // Replacing the stored pointer leaves the click naming the first one.
    reject.SetCutSegment(&other);
    QCOMPARE(reject.GetCutSegment(), &other);
    reject.click();
    QCOMPARE(rejected.at(0).at(0).value<CutSegment*>(), &a);
    // Reject removed the row of a, the segment the button was built with. other never had a row
    // here.
    QCOMPARE(table.GetRowCount(), 1);
    QCOMPARE(table.GetSegment(0), &b);
}

void TestTableResultWidget::selectedSegmentsOncePerRow()
{
    auto data = MakeTableData(100);
    TableResultWidget table;
    CutSegment a(0, 10), b(10, 20), c(20, 30);
    for (CutSegment* s : {&a, &b, &c})
        table.AddSegment(data.get(), s, 0, s->GetStart(), s->GetEnd(), Qt::black);
    QItemSelectionModel* selection = table.GetView()->selectionModel();
    QAbstractItemModel* model = table.GetView()->model();
    // The tester watches the model during the removals below as well, and the model owns it.
    new QAbstractItemModelTester(model, QAbstractItemModelTester::FailureReportingMode::QtTest, model);
    // A whole row (both cells), then one cell of another row.
    selection->select(model->index(2, 0), QItemSelectionModel::Select);
    selection->select(model->index(2, 1), QItemSelectionModel::Select);
    selection->select(model->index(0, 1), QItemSelectionModel::Select);
    // Three selected cells give two segments, since both cells of row 2 name c. The order is that
    // of selecting, not of the rows: c in row 2 comes before a in row 0.
    QCOMPARE(table.GetSelectedSegments(), (QList<CutSegment*>{&c, &a}));
    // Removing other rows keeps the selection of the rows that stay.
    CutSegment d(30, 40);
    table.AddSegment(data.get(), &d, 0, 30, 40, Qt::black);
    selection->clearSelection();
    selection->select(model->index(1, 0), QItemSelectionModel::Select);
    selection->select(model->index(3, 0), QItemSelectionModel::Select);
    // The rows were a, b, c, d with b and d selected. Taking out 0 and 2 moves b from row 1 to 0
    // and d from row 3 to 1, and the selection must follow the segments rather than the old row
    // numbers.
    QCOMPARE(table.RemoveSegments({&a, &c}), 2);
    QCOMPARE(table.GetRowCount(), 2);
    QCOMPARE(table.GetSelectedSegments(), (QList<CutSegment*>{&b, &d}));
}

void TestTableResultWidget::contextMenu()
{
    auto data = MakeTableData(100);
    TableResultWidget table;
    // An empty table has no segment to act on, so there is no menu and the result is null.
    QVERIFY(!table.CreateContextMenu());
    CutSegment a(30, 70);
    table.AddSegment(data.get(), &a, 0, 30, 70, Qt::black);
    // The caller owns the menu and has to delete it.
    std::unique_ptr<QMenu> menu(table.CreateContextMenu());
    QVERIFY(menu);
    QStringList entries;
    for (QAction* action : menu->actions())
        entries << action->text();
    // ContextAction is given these same texts to choose what to do, so a changed label has to
    // change there too.
    QCOMPARE(entries, QStringList({"Search Template", "Save Template", "Show In Time-Series", "Resize Segment",
                                   "Open Crystal Ball"}));
    QSignalSpy shown(&table, &TableResultWidget::ShowSelected);
    table.ContextAction("Show In Time-Series", 0);
    QCOMPARE(shown.count(), 1);
    // The signal carries the start and end of the row's segment, not its row number.
    QCOMPARE(shown.at(0).at(0).toInt(), 30);
    QCOMPARE(shown.at(0).at(1).toInt(), 70);
    // Below the last row (rowAt gives -1) every entry does nothing.
    for (const QString& entry : entries)
        table.ContextAction(entry, -1);
    QCOMPARE(shown.count(), 1);
}

void TestTableResultWidget::attributeChangeReachesEveryRow()
{
    auto data = MakeTableData(100);
    TableResultWidget table;
    CutSegment a(0, 10), b(10, 20);
    table.SetBatch(true);
    table.AddSegment(data.get(), &a, 0, 0, 10, Qt::black);
    table.AddSegment(data.get(), &b, 0, 10, 20, Qt::black);
    // Rows still waiting in a batch switch too.
    table.SetAttribute(1);
    table.SetBatch(false);
    // Both rows were added with attribute 0, so the 1 can only come from the SetAttribute call
    // made while they were waiting.
    QCOMPARE(table.GetRowAttribute(0), 1);
    QCOMPARE(table.GetRowAttribute(1), 1);
}

void TestTableResultWidget::sparklinesOnlyForRowsShown()
{
    auto data = MakeTableData(20000);
    CutCollection cuts;
    // The whole range starts as one unlabeled segment. Each pass then cuts a result of 10 items
    // every 20, so k = 3 gives 60 to 70, and unlabeled gaps stay between the results.
    cuts.InsertCut(0, 20000, CutSegment::UNLABELED);
    for (int k = 0; k < 1000; ++k)
        cuts.InsertCut(k * 20, k * 20 + 10, CutSegment::RESULT);
    TableResultWidget table;
    table.resize(500, 450);
    table.show();
    QVERIFY(QTest::qWaitForWindowExposed(&table));
    table.SetBatch(true);
    // The collection also lists the gaps between the results, so the state check picks out the
    // 1000 that belong in the table.
    for (int i = 0; i < cuts.GetSegmentCount(); ++i) {
        CutSegment* s = cuts.GetSegment(i);
        if (s->GetState() == CutSegment::RESULT)
            table.AddSegment(data.get(), s, 0, s->GetStart(), s->GetEnd(), Qt::black);
    }
    table.SetBatch(false);
    QCOMPARE(table.GetRowCount(), 1000);
    table.grab();
    // A few rows are on screen; only they were drawn.
    const int drawn = table.GetDelegate()->GetRenderCount();
    // With rows 100 pixels high, a window of 450 shows about five of the 1000, so a count above 6
    // means that hidden rows were drawn too.
    QVERIFY2(drawn > 0 && drawn <= 6, qPrintable(QString::number(drawn)));
    // The row shows its segment's line.
    const QRect cell = table.GetView()->visualRect(table.GetModel()->index(0, 0));
    // The cell is grabbed from the viewport, because visualRect is relative to it.
    const QImage shown = table.GetView()->viewport()->grab(cell).toImage();
    int dark = 0;
    for (int y = 0; y < shown.height(); ++y)
        for (int x = 45; x < shown.width() - 10; ++x)
            dark += qGray(shown.pixel(x, y)) < 100 ? 1 : 0;
    // The line is drawn in black, so a blank cell has almost no pixels with a grey value under 100
    // and fails here.
    QVERIFY(dark > 20);
    // Painting again uses the cached pictures.
    table.grab();
    QCOMPARE(table.GetDelegate()->GetRenderCount(), drawn);
    table.GetView()->scrollToBottom();
    table.grab();
    // The bottom shows at most another screenful of new rows, so the total may double at most.
    // Rows scrolled past on the way must not be drawn.
    QVERIFY(table.GetDelegate()->GetRenderCount() <= 2 * drawn);
}

KELVORA_TEST_MAIN(TestTableResultWidget)
#include "tst_tableresultwidget.moc"
