/*
 * Drives a MainWindow through its derive menu, data table, about box and online help, and checks
 * what reaches the data set, the attribute menu, the strip and the messages. ModalSeam answers a
 * dialog from what was queued beforehand, so a test queues its answer first and triggers the
 * action second. Afterwards it reads the dialogs from ModalSeam, the messages from ErrorReporter
 * and the addresses from UrlOpener. These three outlive a single test, so init() resets them
 * before the next one.
 */
#include "Common/Widgets/errorreporter.h"
#include "Common/Widgets/modalseam.h"
#include "Common/Widgets/urlopener.h"
#include "Common/projectinfo.h"
#include "DataHandler/Widgets/intmappedaction.h"
#include "DataHandler/dataset.h"
#include "GUI/cuttablelineplotwidget.h"
#include "GUI/datatabledialog.h"
#include "GUI/mainwindow.h"
#include "GUI/vizattributeaction.h"
#include "Visualizers/TimeIntensityGraph/lineplot.h"
#include "testmain.h"
#include "testsupport.h"

#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QProcess>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QtTest>
#include <cmath>

namespace {

// The inner lists are rows, not columns: five rows of three values. The first row, (0, 0, 1), has
// length 1, which the derive test relies on.
DataSet* Acceleration()
{
    return TestSupport::MakeDataSet({"Acc_X", "Acc_Y", "Acc_Z"},
                                    {{0, 0, 1}, {0.5, 0.1, 0.9}, {1, -0.2, 0.8}, {0.2, 0.3, 1.1}, {0, 0, 1}});
}

// Looks the entry up by its id and not by its text. The cast gives null for separators and plain
// actions, which are skipped. Callers use the result unchecked, so the id must be in the menu.
IntMappedAction* DeriveEntry(MainWindow& w, int id)
{
    for (QAction* action : w.GetDeriveMenu()->actions()) {
        auto* entry = qobject_cast<IntMappedAction*>(action);
        if (entry && entry->GetId() == id)
            return entry;
    }
    return nullptr;
}

// Reads the menu anew on every call and keeps its order, so a test calls it again after a column
// was added instead of holding on to an earlier list.
QList<VizAttributeAction*> AttributeEntries(MainWindow& w)
{
    QList<VizAttributeAction*> entries;
    for (QAction* action : w.GetAttributesMenu()->actions()) {
        if (auto* entry = qobject_cast<VizAttributeAction*>(action))
            entries << entry;
    }
    return entries;
}

// Answers the next dialog: choose attributes 0, 1, 2 in its combos, name the
// result, and press its accept button.
void AnswerWithAxes(const QString& name)
{
    // The handler runs later, when the dialog opens, so it holds its own copy of the name; the
    // reference passed in may be gone by then.
    ModalSeam::PushDialogHandler([name](QDialog* dialog) {
        const QList<QComboBox*> combos = dialog->findChildren<QComboBox*>();
        // Columns repeat after the third combo: six combos would get 0, 1, 2, 0, 1, 2.
        for (int k = 0; k < combos.size(); ++k)
            combos[k]->setCurrentIndex(k % 3);
        // A spin box has a line edit of its own inside it. Searching direct children leaves that
        // one out, so the name does not land in the number field.
        const QList<QLineEdit*> edits = dialog->findChildren<QLineEdit*>(QString(), Qt::FindDirectChildrenOnly);
        if (!edits.isEmpty())
            edits.first()->setText(name);
        // Dialogs without a spin box pass through here unchanged. Where there is one, the window
        // of 3 is short enough for the five rows of Acceleration().
        if (QSpinBox* spin = dialog->findChild<QSpinBox*>())
            spin->setValue(3);
        return int(QDialog::Accepted);
    });
}

} // namespace

// QtTest runs the private slots in the order declared, and init() before each test and each data
// row. A slot ending in _data supplies the rows for the test of the same name.
class TestMainWindowDerive : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void deriveAddsAttributeEntries();
    void derivedColumnCanBePlotted();
    void staticDynamicAddsSixEntriesInOrder();
    void odbaIsNotSilent();
    void sparseResultIsKeptAndTold_data();
    void sparseResultIsKeptAndTold();
    void cancelAddsNothing();
    void emptyDataSetIsRefusedWithMessage();
    void withoutDataNothingHappens();
    void dataTablePagesThroughTheRows();
    void aboutBox();
    void onlineHelpOpensTheProjectPage();
    void onlineHelpFailureWarns();
    void onlineHelpWarnsWhenTheDesktopCannotOpenIt_data();
    void onlineHelpWarnsWhenTheDesktopCannotOpenIt();
};

void TestMainWindowDerive::init()
{
    // An answer left in the queue by a test that stopped early would go to the first dialog of the
    // next one.
    ModalSeam::ClearAnswers();
    ModalSeam::ClearAsked();
    ErrorReporter::Clear();
    // A handler or an opener program set by one help test would otherwise decide how the next one
    // ends.
    UrlOpener::ClearHandler();
    UrlOpener::SetOpenerProgram(QString());
    UrlOpener::ClearRequested();
}

void TestMainWindowDerive::deriveAddsAttributeEntries()
{
    MainWindow w;
    w.SetDataSet(Acceleration());
    QCOMPARE(AttributeEntries(w).size(), 3);
    AnswerWithAxes("VeDBA");
    DeriveEntry(w, 6)->trigger();
    QCOMPARE(w.GetDataSet()->GetAttributeCount(), 4);
    const QList<VizAttributeAction*> entries = AttributeEntries(w);
    QCOMPARE(entries.size(), 4);
    QCOMPARE(entries.last()->text(), QString("VeDBA"));
    // The new column is appended behind columns 0 to 2, so its entry carries index 3.
    QCOMPARE(entries.last()->GetIndex(), 3);
    QVERIFY(entries.last()->isCheckable());
    // Deriving a column does not plot it: the entry arrives unchecked.
    QVERIFY(!entries.last()->isChecked());
    // Row 0 is (0, 0, 1): the square root of 0 + 0 + 1 is 1.
    QCOMPARE(w.GetDataSet()->GetValue(0, 3), 1.0);
    QVERIFY(ErrorReporter::Shown().isEmpty());
}

void TestMainWindowDerive::derivedColumnCanBePlotted()
{
    MainWindow w;
    w.SetDataSet(Acceleration());
    AnswerWithAxes("VeDBA");
    // The same id as the menu entry in the test above, here handed over without the menu.
    w.processAttribute(6);
    CuttableLinePlotWidget* strip = w.GetLinePlotWidget();
    QVERIFY(strip);
    QCOMPARE(strip->GetPlotCount(), 0);
    // Triggering a checkable entry toggles it: the first time adds the panel, the second time
    // takes it away.
    AttributeEntries(w).last()->trigger();
    QCOMPARE(strip->GetPlotCount(), 1);
    QCOMPARE(strip->GetPlot(0)->GetAttributeID(), 3);
    AttributeEntries(w).last()->trigger();
    QCOMPARE(strip->GetPlotCount(), 0);
}

void TestMainWindowDerive::staticDynamicAddsSixEntriesInOrder()
{
    MainWindow w;
    w.SetDataSet(Acceleration());
    AnswerWithAxes(QString());
    w.processAttribute(8);
    QStringList names;
    QList<int> indices;
    for (VizAttributeAction* entry : AttributeEntries(w)) {
        names << entry->text();
        indices << entry->GetIndex();
    }
    QCOMPARE(names, (QStringList{"Acc_X", "Acc_Y", "Acc_Z", "Static X Acc", "Static Y Acc", "Static Z Acc",
                                 "Dynamic X Acc", "Dynamic Y Acc", "Dynamic Z Acc"}));
    // Menu position and column index must agree, or an entry would plot a column other than the
    // one it names.
    QCOMPARE(indices, (QList<int>{0, 1, 2, 3, 4, 5, 6, 7, 8}));
}

void TestMainWindowDerive::odbaIsNotSilent()
{
    MainWindow w;
    w.SetDataSet(Acceleration());
    // A user cannot pick a disabled entry, so this is checked apart from the trigger below.
    QVERIFY(DeriveEntry(w, 1)->isEnabled());
    AnswerWithAxes("ODBA");
    DeriveEntry(w, 1)->trigger();
    QCOMPARE(AttributeEntries(w).size(), 4);
    QCOMPARE(AttributeEntries(w).last()->text(), QString("ODBA"));
    // Window 3 over five rows: the middle rows carry dynamic acceleration.
    QVERIFY(w.GetDataSet()->GetValue(2, 3) > 0.0);
    // The first row has a value too, and it is 0; a NaN would fail this comparison.
    QCOMPARE(w.GetDataSet()->GetValue(0, 3), 0.0);
}

void TestMainWindowDerive::sparseResultIsKeptAndTold_data()
{
    QTest::addColumn<int>("step"); // Depth has a value every step-th row
    QTest::addColumn<QString>("report");
    // With step 40, rows 0, 40 .. 3,960 have a depth, 100 of 4,000. Just one average is left,
    // since a window that holds a missing sample yields none.
    QTest::newRow("a 1 Hz depth in a 40 Hz file")
        << 40
        << "Moving Average: 1 of 4,000 rows has a value; the windows of the others hold missing samples (Depth "
           "has a value on 1 row in 40).";
    // An empty report stands for no message at all.
    QTest::newRow("every row") << 1 << QString();
}

// A moving average over a sparse depth: the column is added as any other,
// and a message says how many rows have a value and why the rest have none.
void TestMainWindowDerive::sparseResultIsKeptAndTold()
{
    QFETCH(int, step);
    QFETCH(QString, report);
    std::vector<double> acc(4000), depth(4000);
    for (int i = 0; i < 4000; ++i) {
        acc[size_t(i)] = std::sin(i / 9.0);
        depth[size_t(i)] = i % step == 0 ? 12.0 + std::sin(i / 300.0) : std::nan("");
    }
    MainWindow w;
    // The window takes a plain pointer, so the test gives up its ownership here.
    w.SetDataSet(TestSupport::MakeColumnDataSet({"Acc_X", "Depth"}, {acc, depth}).release());
    ModalSeam::PushDialogHandler([](QDialog* dialog) {
        // Column 1 is Depth. The spin box is left as the dialog set it, unlike in
        // AnswerWithAxes().
        dialog->findChild<QComboBox*>()->setCurrentIndex(1);
        dialog->findChildren<QLineEdit*>(QString(), Qt::FindDirectChildrenOnly).first()->setText("Depth_avg");
        return int(QDialog::Accepted);
    });
    DeriveEntry(w, 0)->trigger();
    QCOMPARE(w.GetDataSet()->GetAttributeCount(), 3);
    QCOMPARE(AttributeEntries(w).last()->text(), QString("Depth_avg"));
    if (report.isEmpty()) {
        QVERIFY2(ErrorReporter::Shown().isEmpty(), qPrintable(ErrorReporter::Last().second));
    } else {
        QCOMPARE(ErrorReporter::Shown().size(), 1);
        // The title has no "Error" in front, unlike the refusal of an empty data set: here the
        // column was added.
        QCOMPARE(ErrorReporter::Last(), qMakePair(QString("Derive Attributes"), report));
    }
}

void TestMainWindowDerive::cancelAddsNothing()
{
    MainWindow w;
    w.SetDataSet(Acceleration());
    ModalSeam::PushCancel();
    w.processAttribute(0);
    QCOMPARE(AttributeEntries(w).size(), 3);
    // The menu and the data set are checked apart, since a column could be added to one without
    // the other.
    QCOMPARE(w.GetDataSet()->GetAttributeCount(), 3);
    QVERIFY(ErrorReporter::Shown().isEmpty());
}

void TestMainWindowDerive::emptyDataSetIsRefusedWithMessage()
{
    MainWindow w;
    w.SetDataSet(TestSupport::MakeDataSet({"a", "b"}, {}));
    w.processAttribute(3);
    // The refusal comes before the parameter dialog, so nothing was asked.
    QVERIFY(ModalSeam::AskedQuestions().isEmpty());
    QCOMPARE(ErrorReporter::Shown().size(), 1);
    QCOMPARE(ErrorReporter::Last().first, QString("Error - Derive Attributes"));
    QVERIFY(ErrorReporter::Last().second.contains("Invalid Data Set"));
    QCOMPARE(w.GetDataSet()->GetAttributeCount(), 2);
}

void TestMainWindowDerive::withoutDataNothingHappens()
{
    MainWindow w;
    w.processAttribute(0);
    w.showDataTable();
    QVERIFY(ModalSeam::AskedQuestions().isEmpty());
    QVERIFY(ErrorReporter::Shown().isEmpty());
    QVERIFY(AttributeEntries(w).isEmpty());
}

void TestMainWindowDerive::dataTablePagesThroughTheRows()
{
    std::vector<std::vector<double>> rows;
    // Each cell holds its own row number, so its text tells which row the page shows.
    for (int i = 0; i < 230; ++i)
        rows.push_back({double(i)});
    MainWindow w;
    w.SetDataSet(TestSupport::MakeDataSet({"v"}, rows));
    QStringList seen;
    QWidget* parent = nullptr;
    // Capturing by reference works because the dialog opens and is answered inside trigger()
    // below, while these locals exist.
    ModalSeam::PushDialogHandler([&](QDialog* dialog) {
        parent = dialog->parentWidget();
        auto* table = qobject_cast<DataTableDialog*>(dialog);
        // With a dialog of another type, the list of seen cells stays empty and the last
        // comparison fails.
        if (!table)
            return int(QDialog::Rejected);
        seen << table->GetTable()->item(0, 0)->text();
        table->navNextPage();
        seen << table->GetTable()->item(0, 0)->text();
        table->navNextPage();
        // The last page is a full one, moved back: its row 99 is 229, so it starts at 130 and not
        // at 200.
        seen << table->GetTable()->item(99, 0)->text();
        return int(QDialog::Accepted);
    });
    w.FindAction("Data Table")->trigger();
    QCOMPARE(ModalSeam::AskedQuestions().size(), 1);
    QCOMPARE(ModalSeam::AskedQuestions().first().title, QString("Data Inspector"));
    QCOMPARE(parent, &w);
    QCOMPARE(seen, (QStringList{"0", "100", "229"}));
}

void TestMainWindowDerive::aboutBox()
{
    MainWindow w;
    w.FindAction("About")->trigger();
    QCOMPARE(ModalSeam::AskedQuestions().size(), 1);
    QCOMPARE(ModalSeam::AskedQuestions().first().kind, ModalSeam::Kind::Dialog);
    QCOMPARE(ModalSeam::AskedQuestions().first().title, QString("About Kelvora"));
}

void TestMainWindowDerive::onlineHelpOpensTheProjectPage()
{
    // The handler takes the desktop's place and reports success, so no warning may follow.
    UrlOpener::SetHandler([](const QUrl&) { return true; });
    MainWindow w;
    w.FindAction("Online Help")->trigger();
    QCOMPARE(UrlOpener::Requested().size(), 1);
    const QUrl url = UrlOpener::Requested().first();
    QCOMPARE(url.toString(), QString::fromLatin1(ProjectInfo::HelpPage()));
    // Comparing with HelpPage() alone would also pass if that address were not https.
    QCOMPARE(url.scheme(), QString("https"));
    QVERIFY(ModalSeam::AskedQuestions().isEmpty());
}

void TestMainWindowDerive::onlineHelpFailureWarns()
{
    UrlOpener::SetHandler([](const QUrl&) { return false; });
    MainWindow w;
    w.openHelp();
    QCOMPARE(ModalSeam::AskedQuestions().size(), 1);
    const ModalSeam::Asked asked = ModalSeam::AskedQuestions().first();
    QCOMPARE(asked.kind, ModalSeam::Kind::Warning);
    QCOMPARE(asked.title, QString("Cannot open"));
    QCOMPARE(asked.text, QString("Cannot open\r\n") + ProjectInfo::HelpPage());

    // In test mode without a handler no browser is asked for; it counts as
    // a failure.
    UrlOpener::ClearHandler();
    // The warnings are cleared but the requests are not: hence two requests and one warning below.
    ModalSeam::ClearAsked();
    w.openHelp();
    QCOMPARE(UrlOpener::Requested().size(), 2);
    QCOMPARE(ModalSeam::AskedQuestions().size(), 1);
}

void TestMainWindowDerive::onlineHelpWarnsWhenTheDesktopCannotOpenIt_data()
{
    QTest::addColumn<QString>("program"); // run on the address in place of the desktop's opener
    QTest::addColumn<bool>("warned");
    // "true" exits with 0 and "false" with another code. They are looked up because their folder
    // differs between systems; a failed lookup gives an empty path, which the test stops on.
    QTest::newRow("opened") << QStandardPaths::findExecutable("true") << false;
    QTest::newRow("nothing opens it") << QStandardPaths::findExecutable("false") << true;
    // This program cannot even start, a different route to the warning than a failing exit code.
    QTest::newRow("no opener") << QString("/nonexistent/xdg-open") << true;
}

// The desktop's opener starts, and only its exit says whether anything
// could open the address (no browser set up): then the warning comes, once;
// never after its window closed.
void TestMainWindowDerive::onlineHelpWarnsWhenTheDesktopCannotOpenIt()
{
    QFETCH(QString, program);
    QFETCH(bool, warned);
    QVERIFY(!program.isEmpty());
    UrlOpener::SetOpenerProgram(program);
    // Counts the opener processes that are still children of the application object; the count
    // falls to 0 when they are gone.
    auto openers = [] { return QCoreApplication::instance()->findChildren<QProcess*>().size(); };
    {
        MainWindow w;
        w.FindAction("Online Help")->trigger();
        QCOMPARE(UrlOpener::Requested(), QList<QUrl>{QUrl(ProjectInfo::HelpPage())});
        // The warning depends on the exit of the process, so the questions are read after the
        // wait; earlier, a missing warning would prove nothing.
        QTRY_COMPARE(openers(), 0);
        QCOMPARE(ModalSeam::AskedQuestions().size(), warned ? 1 : 0);
        if (warned) {
            const ModalSeam::Asked asked = ModalSeam::AskedQuestions().first();
            QCOMPARE(asked.kind, ModalSeam::Kind::Warning);
            QCOMPARE(asked.title, QString("Cannot open"));
            QCOMPARE(asked.text, QString("Cannot open\r\n") + ProjectInfo::HelpPage());
        }
    }
    ModalSeam::ClearAsked();
    {
        MainWindow w;
        // The window is destroyed at the end of this block, before the event loop can deliver the
        // exit of the process.
        w.openHelp();
    }
    // Waiting until the process is gone gives a late warning the chance to show up before the
    // check.
    QTRY_COMPARE(openers(), 0);
    QVERIFY(ModalSeam::AskedQuestions().isEmpty());
}

// The class with Q_OBJECT is defined in a .cpp file, so its moc output is included below, after
// the definition.
KELVORA_TEST_MAIN(TestMainWindowDerive)
#include "tst_mainwindowderive.moc"
