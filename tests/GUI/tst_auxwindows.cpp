/*
 * Qt tests for three small windows and a button that carries an id. Most of the work goes into the
 * data inspector: a data set of known size is built, the dialog is paged through its buttons or
 * its page field, and a snapshot of what the table shows is compared with row numbers worked out
 * by hand. The remaining tests check the scrollable warning message, the about box and the id
 * reported by a click. Every test builds its own widgets, so no state passes from one to the next,
 * and a data set must be declared before the dialog that reads it so that it is destroyed later.
 */
#include "Common/projectinfo.h"
#include "DataHandler/dataset.h"
#include "GUI/aboutdialog.h"
#include "GUI/datatabledialog.h"
#include "GUI/idpushbutton.h"
#include "Common/Widgets/scrollablemessage.h"
#include "testsupport.h"
#include "testmain.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTableWidget>
#include <QtTest>
#include <memory>

namespace {

// Row i holds i and i * 0.5, so a cell tells which row it came from. The caller owns the set,
// while the dialog is given only the raw pointer.
std::unique_ptr<DataSet> Rows(int count)
{
    std::vector<std::vector<double>> rows;
    for (int i = 0; i < count; ++i)
        rows.push_back({double(i), double(i) * 0.5});
    return std::unique_ptr<DataSet>(TestSupport::MakeDataSet({"index", "half"}, rows));
}

// Searches nested children too and compares the whole text, so a caption with a shortcut mark such
// as "&Next" would not match "Next". Gives nullptr when no button matches.
QPushButton* Button(QWidget* parent, const QString& text)
{
    for (QPushButton* b : parent->findChildren<QPushButton*>()) {
        if (b->text() == text)
            return b;
    }
    return nullptr;
}

// First and last 1-based row numbers shown, and the number of table rows.
struct Page
{
    // Header texts, not indices; both stay empty when no table row is filled.
    QString first;
    QString last;
    // Counts the unfilled rows too, so it can exceed the number of data rows shown.
    int tableRows;
    QString field;
};

// Takes a copy of the visible state, so a test must call it again after each paging step. Rows
// without a header or a first cell are skipped: with 60 data rows in a table of 100, last is "60"
// while tableRows stays 100.
Page Shown(DataTableDialog& dialog)
{
    QTableWidget* table = dialog.GetTable();
    Page page{QString(), QString(), table->rowCount(), dialog.GetPageField()->text()};
    for (int r = 0; r < table->rowCount(); ++r) {
        QTableWidgetItem* header = table->verticalHeaderItem(r);
        if (!header || !table->item(r, 0))
            continue;
        if (page.first.isEmpty())
            page.first = header->text();
        page.last = header->text();
    }
    return page;
}

// Goes through real key events, so the field's input checks and its reaction to Return take part,
// which setText would bypass.
void TypePage(DataTableDialog& dialog, const QString& text)
{
    QLineEdit* field = dialog.GetPageField();
    // Selected text is replaced by the first key; without this, typing "3" over a shown "1" would
    // not leave just "3" in the field.
    field->selectAll();
    QTest::keyClicks(field, text);
    QTest::keyClick(field, Qt::Key_Return);
}

} // namespace

class TestAuxWindows : public QObject
{
    Q_OBJECT
private slots:
    void inspectorFirstPage();
    void inspectorPaging();
    void inspectorShortSet();
    void inspectorTypedPage();
    void inspectorTypingTheShownNumberStays();
    void inspectorPageFieldTakesPageNumbersOnly();
    void inspectorCells();
    void scrollableMessage();
    void aboutBox();
    void idPushButton();
};

void TestAuxWindows::inspectorFirstPage()
{
    auto data = Rows(250);
    DataTableDialog dialog(data.get(), nullptr);
    QCOMPARE(dialog.windowTitle(), QString("Data Inspector"));
    QCOMPARE(dialog.GetTable()->columnCount(), 2);
    QCOMPARE(dialog.GetTable()->horizontalHeaderItem(0)->text(), QString("index"));
    QCOMPARE(dialog.GetTable()->horizontalHeaderItem(1)->text(), QString("half"));
    const Page page = Shown(dialog);
    QCOMPARE(page.first, QString("1"));
    QCOMPARE(page.last, QString("100"));
    QCOMPARE(page.tableRows, 100);
    QCOMPARE(page.field, QString("1"));
    QCOMPARE(dialog.GetPageField()->maximumWidth(), 80);
    QVERIFY(Button(&dialog, "Previous"));
    QVERIFY(Button(&dialog, "Next"));
}

void TestAuxWindows::inspectorPaging()
{
    auto data = Rows(250);
    DataTableDialog dialog(data.get(), nullptr);
    Button(&dialog, "Next")->click();
    Page page = Shown(dialog);
    QCOMPARE(page.first, QString("101"));
    QCOMPARE(page.last, QString("200"));
    QCOMPARE(page.field, QString("2"));

    // The last page shows the last 100 rows, the final row included.
    Button(&dialog, "Next")->click();
    page = Shown(dialog);
    // Page 3 would begin at row 201 and hold 50 rows; instead the window slides back to 250 - 100
    // = 150, counted from 0, which the header shows as 151. The field still reads 3.
    QCOMPARE(page.first, QString("151"));
    QCOMPARE(page.last, QString("250"));
    QCOMPARE(page.tableRows, 100);
    QCOMPARE(page.field, QString("3"));
    Button(&dialog, "Next")->click();
    // Next on the last page has to leave the window where it is.
    QCOMPARE(Shown(dialog).first, QString("151"));

    // Back from the last page to the numbered page before it.
    Button(&dialog, "Previous")->click();
    page = Shown(dialog);
    // Going back must land on 101, the regular start of page 2, and not on 151 - 100 = 51.
    QCOMPARE(page.first, QString("101"));
    QCOMPARE(page.last, QString("200"));
    QCOMPARE(page.field, QString("2"));
    Button(&dialog, "Previous")->click();
    Button(&dialog, "Previous")->click();
    page = Shown(dialog);
    QCOMPARE(page.first, QString("1"));
    QCOMPARE(page.last, QString("100"));
    // These row numbers count from 0 and the end is exclusive, so 0 and 100 are the same page as
    // headers "1" to "100".
    QCOMPARE(dialog.GetFirstRow(), 0);
    QCOMPARE(dialog.GetEndRow(), 100);
}

void TestAuxWindows::inspectorShortSet()
{
    auto data = Rows(60);
    DataTableDialog dialog(data.get(), nullptr);
    Page page = Shown(dialog);
    // On opening, the table has a full page of 100 rows although only 60 are filled; row index 59
    // is the last one with cells.
    QCOMPARE(page.tableRows, 100);
    QCOMPARE(page.last, QString("60"));
    QVERIFY(dialog.GetTable()->item(59, 1));
    QVERIFY(!dialog.GetTable()->item(60, 0));
    QCOMPARE(page.field, QString("1"));
    Button(&dialog, "Next")->click();
    QCOMPARE(dialog.GetFirstRow(), 0);
    QCOMPARE(dialog.GetEndRow(), 60);
    // Pressing Next with nowhere to go keeps the range 0 to 60 but trims the table to the filled
    // rows.
    QCOMPARE(dialog.GetTable()->rowCount(), 60);
    QCOMPARE(Shown(dialog).field, QString("1"));
}

void TestAuxWindows::inspectorTypedPage()
{
    auto data = Rows(1000);
    DataTableDialog dialog(data.get(), nullptr);
    TypePage(dialog, "3");
    Page page = Shown(dialog);
    // Page n starts at (n - 1) * 100 counted from 0: page 3 gives 200, shown as 201.
    QCOMPARE(page.first, QString("201"));
    QCOMPARE(page.last, QString("300"));
    QCOMPARE(page.field, QString("3"));

    TypePage(dialog, "10");
    page = Shown(dialog);
    // With 1000 rows the tenth page is exactly full, so it starts at its regular place and needs
    // no sliding back.
    QCOMPARE(page.first, QString("901"));
    QCOMPARE(page.last, QString("1000"));
    QCOMPARE(page.field, QString("10"));
}

void TestAuxWindows::inspectorTypingTheShownNumberStays()
{
    auto data = Rows(250);
    DataTableDialog dialog(data.get(), nullptr);
    // Visits pages 1, 2, 3, 2 and 1. Page 3 is the telling one: it shows rows from index 150,
    // while the plain formula gives 200, so typing "3" there again must not move the window.
    for (int step = 0; step < 5; ++step) {
        const int first = dialog.GetFirstRow();
        const int end = dialog.GetEndRow();
        TypePage(dialog, dialog.GetPageField()->text());
        QCOMPARE(dialog.GetFirstRow(), first);
        QCOMPARE(dialog.GetEndRow(), end);
        if (step < 2)
            Button(&dialog, "Next")->click();
        else
            Button(&dialog, "Previous")->click();
    }
}

void TestAuxWindows::inspectorPageFieldTakesPageNumbersOnly()
{
    auto data = Rows(1000);
    DataTableDialog dialog(data.get(), nullptr);
    QLineEdit* field = dialog.GetPageField();
    // A word, "1,5" (not 15), past the last page (10) or 0: kept as typed,
    // Return changes no page and marks the field with the reason.
    const QPair<QString, QString> refused[] = {{"x", "it is no number"},
                                               {"1,5", "a whole number is written without a comma"},
                                               {"11", "it lies outside 1 .. 10"},
                                               {"0", "it lies outside 1 .. 10"}};
    for (const auto& text : refused) {
        TypePage(dialog, text.first);
        QCOMPARE(field->text(), text.first);
        QVERIFY(!field->hasAcceptableInput());
        QCOMPARE(field->toolTip(), text.second);
        QCOMPARE(dialog.GetFirstRow(), 0);
    }
    // A valid number after the refused ones must both change the page and remove the reason from
    // the tool tip.
    TypePage(dialog, "3");
    QCOMPARE(dialog.GetFirstRow(), 200);
    QCOMPARE(field->toolTip(), QString());
    // Back to the first page, so the check on the empty field starts from a known row.
    TypePage(dialog, "1");
    // An empty field changes nothing either.
    dialog.GetPageField()->clear();
    // Called directly, because clearing the field in code sends no Return key.
    dialog.pageManuallySet();
    QCOMPARE(dialog.GetFirstRow(), 0);
    QCOMPARE(dialog.GetPageCount(), 10);
}

void TestAuxWindows::inspectorCells()
{
    // The values are picked for a display of six significant digits: 3.14159265 is cut to 3.14159,
    // while 1234567 and 1e-7 switch to exponent form.
    std::unique_ptr<DataSet> data(TestSupport::MakeDataSet({"a", "b"}, {{3.14159265, 1234567}, {-0.5, 1e-7}}));
    DataTableDialog dialog(data.get(), nullptr);
    QTableWidget* table = dialog.GetTable();
    QCOMPARE(table->item(0, 0)->text(), QString("3.14159"));
    QCOMPARE(table->item(0, 1)->text(), QString("1.23457e+06"));
    QCOMPARE(table->item(1, 0)->text(), QString("-0.5"));
    QCOMPARE(table->item(1, 1)->text(), QString("1e-07"));
    QVERIFY(!(table->item(0, 0)->flags() & Qt::ItemIsEditable));
    // Reading only: the set is unchanged after paging.
    Button(&dialog, "Next")->click();
    // The stored value keeps all its digits; the shortening concerns only the cell text.
    QCOMPARE(data->GetValue(0, 0), 3.14159265);
    QCOMPARE(data->GetItemCount(), 2);
}

void TestAuxWindows::scrollableMessage()
{
    QStringList lines;
    // Far more lines than fit into a window 300 pixels high, so the vertical scroll bar must get a
    // range.
    for (int i = 0; i < 500; ++i)
        lines << QString("Warning %1").arg(i);
    lines[0] = "<b>not bold</b>";
    ScrollableMessage message(lines.join('\n'), nullptr);
    QCOMPARE(message.windowTitle(), QString("Warning Message"));
    message.resize(400, 300);
    message.show();
    // The scroll range depends on the layout, which is settled once the window is on screen.
    QVERIFY(QTest::qWaitForWindowExposed(&message));
    QScrollArea* area = message.findChild<QScrollArea*>();
    QVERIFY(area);
    QVERIFY(area->verticalScrollBar()->maximum() > 0);
    QLabel* label = qobject_cast<QLabel*>(area->widget());
    QVERIFY(label);
    // With automatic format detection the tags in the first line would be taken as markup and
    // vanish from view.
    QCOMPARE(label->textFormat(), Qt::PlainText);
    QVERIFY(label->text().startsWith("<b>not bold</b>"));
    QPushButton* ok = Button(&message, "OK");
    QVERIFY(ok);
    ok->click();
    QCOMPARE(message.result(), int(QDialog::Accepted));
    QVERIFY(!message.isVisible());
}

void TestAuxWindows::aboutBox()
{
    AboutDialog about(nullptr);
    QCOMPARE(about.windowTitle(), QString("About Kelvora"));
    QStringList texts;
    for (QLabel* label : about.findChildren<QLabel*>())
        texts << label->text();
    // On a string list, contains compares whole entries, so the blanks inside the tags count. The
    // joined text below is for finding parts of a label.
    QVERIFY(texts.contains("<b>Version: 2.5</b>"));
    QVERIFY(texts.contains("<b> Kelvora </b>"));
    QVERIFY(texts.contains(QString::fromLatin1(ProjectInfo::OrganisationName())));
    const QString all = texts.join('\n');
    QVERIFY(all.contains(QString("mailto:%1").arg(ProjectInfo::ContactAddress())));
    QVERIFY(all.contains(QString("href=\"%1\"").arg(ProjectInfo::WebSite())));
    QVERIFY(all.contains(QString("href=\"%1\"").arg(ProjectInfo::HelpPage())));
    QVERIFY(QString(ProjectInfo::HelpPage()).startsWith("https://"));
    QVERIFY(QString(ProjectInfo::WebSite()).startsWith("https://"));
    int links = 0;
    for (QLabel* label : about.findChildren<QLabel*>())
        links += label->openExternalLinks() ? 1 : 0;
    QCOMPARE(links, 3);

    QDialogButtonBox* box = about.findChild<QDialogButtonBox*>();
    QVERIFY(box && box->button(QDialogButtonBox::Ok));
    // Shown first, since otherwise the later check that the box is hidden would hold without the
    // click doing anything.
    about.show();
    box->button(QDialogButtonBox::Ok)->click();
    QCOMPARE(about.result(), int(QDialog::Accepted));
    QVERIFY(!about.isVisible());
}

void TestAuxWindows::idPushButton()
{
    // The button has no parent that would delete it, so the test owns it.
    std::unique_ptr<IDPushButton> button(new IDPushButton("Go", 4));
    QCOMPARE(button->text(), QString("Go"));
    QVERIFY(button->parent() == nullptr);
    QCOMPARE(button->GetId(), 4);
    QSignalSpy spy(button.get(), &IDPushButton::triggered);
    button->click();
    QCOMPARE(spy.count(), 1);
    // First emission, first argument: the id travels with the signal, so a receiver need not ask
    // the sender.
    QCOMPARE(spy.at(0).at(0).toInt(), 4);
    // A new id is the one the next click reports.
    button->SetId(9);
    QCOMPARE(button->GetId(), 9);
    button->click();
    QCOMPARE(spy.count(), 2);
    QCOMPARE(spy.at(1).at(0).toInt(), 9);
}

KELVORA_TEST_MAIN(TestAuxWindows)
#include "tst_auxwindows.moc"
