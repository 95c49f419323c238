// Storing a stretch of the strip as a pattern, and the pattern database
// window, reached from the main window.
#include "Common/Widgets/errorreporter.h"
#include "Common/Widgets/modalseam.h"
#include "DataHandler/dataset.h"
#include "DataMiningTools/TemplateMatcher/Data/patternsdataobject.h"
#include "DataMiningTools/TemplateMatcher/Data/signaltemplatecollectiondataobject.h"
#include "DataMiningTools/TemplateMatcher/Data/signaltemplatedataobject.h"
#include "DataMiningTools/TemplateMatcher/Widgets/databasecontrolpanel.h"
#include "DataMiningTools/TemplateMatcher/Widgets/signalresamplingform.h"
#include "DataMiningTools/TemplateMatcher/Widgets/templatedialog.h"
#include "GUI/cuttablelineplotwidget.h"
#include "GUI/mainwindow.h"
#include "patterndatabase.h"
#include "testsupport.h"
#include "testmain.h"

#include <QCheckBox>
#include <QDataStream>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QSettings>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>
#include <cmath>
#include <memory>

namespace {

// Builds rows of three columns whose values give away where they came from: column 1 holds the row
// number itself, so a stored signal's first value names its first row. Column 2 cycles from 1 to
// 7; row 9 holds 1.0 + 9 % 7 = 3.0. The names match the values by position.
DataSet* TemplateRows(int rows)
{
    std::vector<std::vector<double>> values;
    for (int i = 0; i < rows; ++i)
        values.push_back({std::sin(i * 0.05), double(i), 1.0 + i % 7});
    return TestSupport::MakeDataSet({"Acc_X", "Count", "Depth"}, values);
}

// Runs on the default database connection, so the sandbox must be open. A query that fails, for
// instance on a missing table, gives -1 and cannot pass for an empty table.
int Count(const QString& table)
{
    QSqlQuery query;
    query.exec(QStringLiteral("SELECT COUNT(*) FROM %1").arg(table)); // the test's own table names
    return query.next() ? query.value(0).toInt() : -1;
}

// Passes through the event loop a fixed number of times, so that work queued during one pass gets
// its turn in a later one. It does not wait for timers.
void SettleTemplates()
{
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
}

// Searches nested children too, and gives null for an unknown object name; the caller here uses
// the result unchecked, so the name must match the dialog's.
QPushButton* TemplatesButton(QWidget* w, const QString& name)
{
    return w->findChild<QPushButton*>(name);
}

// The template dialog: name the pattern, check attributes, press Save.
void AnswerNewTemplateDialog(const QString& name, QList<int> attributes, bool resample)
{
    // The handler runs later, when the dialog opens, hence the capture by copy: the arguments of
    // this function are gone by then.
    ModalSeam::PushDialogHandler([=](QDialog* d) {
        auto* dialog = qobject_cast<TemplateDialog*>(d);
        if (!dialog)
            return int(QDialog::Rejected);
        dialog->findChild<QLineEdit*>("nameEdit")->setText(name);
        dialog->findChild<QCheckBox*>("resampleBox")->setChecked(resample);
        // Each number is a position in the dialog's list of boxes; the storing test relies on box
        // 0 being Acc_X and box 2 Depth.
        for (int a : attributes)
            dialog->GetAttributeBoxes().at(a)->setChecked(true);
        // Pressed after the fields are filled, because click() runs the connected slots at once.
        TemplatesButton(dialog, "saveButton")->click();
        return int(QDialog::Rejected); // only Save's own accept counts
    });
}

void AnswerResampling(int up, int down)
{
    // Must be queued after the template dialog's answer. The cast below is unchecked, so this
    // handler may only meet the resampling form.
    ModalSeam::PushDialogHandler([=](QDialog* d) {
        auto* form = static_cast<SignalResamplingForm*>(d);
        form->GetUpEdit()->setText(QString::number(up));
        form->GetDownEdit()->setText(QString::number(down));
        // Comes after both edits are set, as it takes no arguments of its own.
        form->addFrequency();
        return int(QDialog::Accepted);
    });
}

} // namespace

class TestMainWindowTemplates : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void addTemplateNeedsASelection();
    void addTemplateStoresTheSelection();
    void saveTemplateFromSelectionOrCursor();
    void saveTemplateWithoutData();
    void templateDatabaseWindow();

private:
    // A window with data and one panel, shown so that the strip takes drags.
    void Open(MainWindow& w, int rows);
    void Drag(MainWindow& w, int fromX, int toX);

    // Opened before and closed after each test function, which is why the tests can compare
    // absolute row counts.
    TestSupport::PatternDatabaseSandbox m_Database;
};

void TestMainWindowTemplates::init()
{
    // A failure here makes Qt Test skip the test function, so no test runs without its database.
    QVERIFY(m_Database.Open());
}

void TestMainWindowTemplates::cleanup()
{
    // An answer still queued means that a dialog the test counted on did not open.
    QCOMPARE(ModalSeam::PendingAnswers(), 0);
    m_Database.Close();
}

void TestMainWindowTemplates::Open(MainWindow& w, int rows)
{
    w.SetDataSet(TemplateRows(rows));
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    // The data set has to be in place first: the entry is picked by position from the attributes
    // menu.
    w.GetAttributesMenu()->actions().at(0)->trigger();
    SettleTemplates();
}

void TestMainWindowTemplates::Drag(MainWindow& w, int fromX, int toX)
{
    CuttableLinePlotWidget* strip = w.GetLinePlotWidget();
    QTest::mousePress(strip, Qt::LeftButton, Qt::NoModifier, QPoint(fromX, 50));
    // A move event names no button as its cause, only the ones held down, so the left button goes
    // into the second argument. sendEvent delivers it before returning, which keeps it between
    // press and release.
    QMouseEvent move(QEvent::MouseMove, QPointF(toX, 50), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(strip, &move);
    QTest::mouseRelease(strip, Qt::LeftButton, Qt::NoModifier, QPoint(toX, 50));
}

void TestMainWindowTemplates::addTemplateNeedsASelection()
{
    MainWindow w;
    Open(w, 500);
    w.FindAction("Add Template")->trigger();
    QCOMPARE(ErrorReporter::Last().first, QString("Error - Invalid Selection"));
    QCOMPARE(ErrorReporter::Last().second,
             QString("Invalid selection made. Please make a valid selection on the time-series graph."));
    // A click without a drag selects no rows either.
    ErrorReporter::Clear();
    Drag(w, 300, 300);
    w.addTemplateForm();
    // Counted from the Clear above, so the click without a drag has to report its own error, once.
    QCOMPARE(ErrorReporter::Shown().size(), 1);
    QVERIFY(ModalSeam::AskedQuestions().isEmpty());
    QCOMPARE(Count("pattern"), 0);
}

void TestMainWindowTemplates::addTemplateStoresTheSelection()
{
    MainWindow w;
    Open(w, 500);
    Drag(w, 200, 400);
    int from = -1;
    int to = -1;
    QVERIFY(w.GetLinePlotWidget()->GetSelectionRange(from, to));
    QVERIFY(to - from > 10);
    // The stored signal is expected to have exactly this length, so "to" lies one past the last
    // stored row.
    const int n = to - from;

    // The answers are used in the order they are queued: first the template dialog, then the
    // resampling form.
    AnswerNewTemplateDialog("dive", {0, 2}, true);
    AnswerResampling(2, 1);
    w.FindAction("Add Template")->trigger();

    QCOMPARE(ErrorReporter::Shown().size(), 0);
    QCOMPARE(Count("pattern"), 1);
    // One collection at the original rate and one at factor 2, each with a signal for both checked
    // attributes, makes 2 * 2 = 4 signals.
    QCOMPARE(Count("signal_template_collection"), 2);
    QCOMPARE(Count("signal_template"), 4);
    // Sorting by collection and then by signal puts the rows in the order of the expected list
    // below.
    QSqlQuery q("SELECT c.frequency_factor, t.att_name, t.signal_length, t.signal FROM signal_template t "
                "JOIN signal_template_collection c ON t.signal_collection_id = c.id ORDER BY c.id, t.id");
    const QList<QPair<double, QString>> expected = {{1.0, "Acc_X"}, {1.0, "Depth"}, {2.0, "Acc_X"}, {2.0, "Depth"}};
    DataSet* data = w.GetDataSet();
    for (const auto& e : expected) {
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toDouble(), e.first);
        QCOMPARE(q.value(1).toString(), e.second);
        // Doubling the rate adds one value between each pair of neighbours: n + (n - 1). A
        // selection of 50 rows gives 99 values.
        const int length = e.first == 1.0 ? n : 2 * n - 1;
        QCOMPARE(q.value(2).toInt(), length);
        const QByteArray blob = q.value(3).toByteArray();
        // QDataStream writes a double as 8 bytes by default, so the blob's size must agree with
        // the length column.
        QCOMPARE(blob.size(), 8 * length);
        QDataStream stream(blob);
        double first = 0;
        stream >> first;
        // Resampling keeps the first value, so the same comparison holds for both rates.
        QCOMPARE(first, data->GetValue(from, e.second == "Acc_X" ? 0 : 2));
    }
}

void TestMainWindowTemplates::saveTemplateFromSelectionOrCursor()
{
    MainWindow w;
    Open(w, 500);
    Drag(w, 200, 300);
    int from = -1;
    int to = -1;
    QVERIFY(w.GetLinePlotWidget()->GetSelectionRange(from, to));
    AnswerNewTemplateDialog("from selection", {1}, false);
    // The caller owns the returned pattern, hence the unique_ptr here and the reset further down.
    std::unique_ptr<PatternsDataObject> pattern(w.saveSegment());
    QVERIFY(pattern);
    QVERIFY(pattern->GetID() > 0);
    QCOMPARE(pattern->GetSignalCollection(0)->GetSignalAt(0)->GetSignalLength(), to - from);
    // Attribute 1 holds row numbers, so this proves that the signal starts at the selection's
    // first row.
    QCOMPARE(pattern->GetSignalCollection(0)->GetSignalAt(0)->GetData()[0], double(from));

    // Without a selection the segment at the cursor gives the rows: here the
    // one segment over all 500.
    w.GetLinePlotWidget()->ClearSelection();
    // The key press gives the strip a cursor, which saveSegment falls back on.
    QTest::keyClick(w.GetLinePlotWidget(), Qt::Key_Right);
    AnswerNewTemplateDialog("from cursor", {1}, false);
    pattern.reset(w.saveSegment());
    QVERIFY(pattern);
    QCOMPARE(pattern->GetSignalCollection(0)->GetSignalAt(0)->GetSignalLength(), 500);

    // A cancelled dialog hands nothing back; the strip's request goes the same road.
    ModalSeam::PushCancel();
    QVERIFY(w.saveSegment() == nullptr);
    AnswerNewTemplateDialog("from the menu", {1}, false);
    emit w.GetLinePlotWidget()->SaveActionRequested();
    // Selection, cursor and menu request stored one pattern each; the cancelled dialog added none.
    QCOMPARE(Count("pattern"), 3);
}

void TestMainWindowTemplates::saveTemplateWithoutData()
{
    MainWindow w;
    QVERIFY(w.saveSegment() == nullptr);
    QCOMPARE(ErrorReporter::Last().first, QString("Error - No Data Set"));
    // With data but neither selection nor cursor.
    Open(w, 100);
    // Opening the window with a panel sets no cursor, so the error differs from the one for
    // missing data.
    QVERIFY(w.saveSegment() == nullptr);
    QCOMPARE(ErrorReporter::Last().first, QString("Error - Invalid Selection"));
    QCOMPARE(ErrorReporter::Last().second, QString("Invalid Selection. Please make a valid selection on the graph."));
    QVERIFY(ModalSeam::AskedQuestions().isEmpty());
}

void TestMainWindowTemplates::templateDatabaseWindow()
{
    MainWindow w;
    Open(w, 200);
    Drag(w, 200, 300);
    AnswerNewTemplateDialog("glide", {0, 1}, false);
    w.addTemplateForm();
    QCOMPARE(Count("signal_template"), 2);

    QStringList patterns;
    // Capturing by reference works because the dialog is answered inside trigger() below, while
    // the list is still alive.
    ModalSeam::PushDialogHandler([&patterns](QDialog* d) {
        auto* panel = qobject_cast<DatabaseControlPanel*>(d);
        if (!panel)
            return int(QDialog::Rejected);
        QListWidget* collections = panel->GetCollectionsList();
        collections->setCurrentRow(0);
        // Setting the current row does not emit itemActivated, so the signal is sent by hand to
        // bring up the collection's patterns.
        emit collections->itemActivated(collections->item(0));
        for (int i = 0; i < panel->GetPatternsList()->count(); ++i)
            patterns << collections->item(0)->text() + "/" + panel->GetPatternsList()->item(i)->text();
        panel->deletePattern(); // the current one: glide
        return int(QDialog::Accepted);
    });
    w.FindAction("Template Database")->trigger();
    QCOMPARE(patterns, QStringList({"Templates/glide"}));
    QCOMPARE(Count("pattern"), 0);
    // Deleting the pattern must take its collection and both signals along, leaving no rows
    // behind.
    QCOMPARE(Count("signal_template_collection"), 0);
    QCOMPARE(Count("signal_template"), 0);
}

KELVORA_TEST_MAIN(TestMainWindowTemplates)
#include "tst_mainwindowtemplates.moc"
