// Work that no file holds yet: "Open Data File" and closing the window (File >
// "Exit" too) ask before they drop it, and files that cannot become a data
// set never replace it.
#include "Common/Widgets/errorreporter.h"
#include "Common/Widgets/modalseam.h"
#include "CutHandler/cutcollection.h"
#include "DataHandler/dataset.h"
#include "FileHandler/FileImporter/fileimportwizard.h"
#include "FileHandler/delimitedfilereader.h"
#include "FileHandler/delimitedimport.h"
#include "GUI/addgroupdialog.h"
#include "GUI/classwidget.h"
#include "GUI/cuttablelineplotwidget.h"
#include "GUI/mainwindow.h"
#include "LabelHandler/labelcollection.h"
#include "TemporalLens/BookmarkScene/bookmarkmaingraphitem.h"
#include "TemporalLens/BookmarkScene/bookmarkscene.h"
#include "TemporalLens/BookmarkScene/chartsleafwindow.h"
#include "testmain.h"
#include "testsupport.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QMimeData>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

namespace {

// Thirty items, while the next.txt that tests open later has two, so the item count alone tells
// which data set the window holds. Row 10 is {1.0, 0.5, 1.0}. The pointer goes straight to
// SetDataSet, and no test deletes it.
DataSet* UnsavedAcceleration()
{
    std::vector<std::vector<double>> rows;
    for (int i = 0; i < 30; ++i)
        rows.push_back({0.1 * i, 1.0 - 0.05 * i, 1.0});
    return TestSupport::MakeDataSet({"Acc_X", "Acc_Y", "Acc_Z"}, rows);
}

// Drives the import wizard as a user would: choose the file, Import, Finish
// (or give up when Finish is refused), then queues the answer to a question
// that may follow.
void AnswerUnsavedWizardWith(const QString& path, QMessageBox::StandardButton discard = QMessageBox::NoButton)
{
    // The handler runs later, when the dialog opens, so path and discard are captured by value.
    ModalSeam::PushDialogHandler([path, discard](QDialog* dialog) {
        auto* wizard = qobject_cast<FileImportWizard*>(dialog);
        if (!wizard)
            return int(QDialog::Rejected);
        // Pushed from inside the handler, just before the click that asks for it, so that the
        // answers are queued in the order in which they are used.
        ModalSeam::PushAnswer(path); // "Locate file"
        wizard->findChild<QPushButton*>("locateButton")->click();
        wizard->findChild<QPushButton*>("importButton")->click();
        // Finish may be refused. result() then stays at Rejected and the handler reports that, as
        // if the user had given up.
        wizard->accept();
        // NoButton means that no question is expected. Callers check that no answer is left over,
        // so an answer queued without a question would fail them.
        if (discard != QMessageBox::NoButton)
            ModalSeam::PushAnswer(int(discard));
        return wizard->result();
    });
}

// What the user would lose.
struct Snapshot
{
    // Compared by address: another data set with the same values still counts as replaced work.
    DataSet* data = nullptr;
    int attributes = 0;
    int segments = 0;
    int labels = 0;
    int labelled = 0;

    // A window without data or collections gives zeros, so a snapshot can be taken at any point.
    static Snapshot Of(const MainWindow& w)
    {
        Snapshot s;
        s.data = w.GetDataSet();
        s.attributes = s.data ? s.data->GetAttributeCount() : 0;
        s.segments = w.GetCutCollection() ? w.GetCutCollection()->GetSegmentCount() : 0;
        s.labels = w.GetLabelCollection() ? w.GetLabelCollection()->GetBehaviorLabelCount() : 0;
        s.labelled = w.GetCutCollection() ? w.GetCutCollection()->GetStateCount(CutSegment::LABELED) : 0;
        return s;
    }
    bool operator==(const Snapshot& o) const
    {
        return data == o.data && attributes == o.attributes && segments == o.segments && labels == o.labels
               && labelled == o.labelled;
    }
};

// The discard questions asked, each with its title and text.
int DiscardQuestions()
{
    int count = 0;
    for (const ModalSeam::Asked& asked : ModalSeam::AskedQuestions()) {
        // Title and text must both match exactly, so file dialogs, Chartleaf's question and any
        // other wording are not counted.
        if (asked.kind == ModalSeam::Kind::Question && asked.title == MainWindow::DiscardTitle()
            && asked.text == MainWindow::DiscardText())
            ++count;
    }
    return count;
}

} // namespace

class TestUnsavedWork : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void discardQuestion_data();
    void discardQuestion();
    void yesDropsTheWork();
    void unacceptedResultsAsked_data();
    void unacceptedResultsAsked();
    void unsavedChartleafAsked_data();
    void unsavedChartleafAsked();
    void refusedFileKeepsCurrentWork_data();
    void refusedFileKeepsCurrentWork();

private:
    // Runs one step of the user's work on the window.
    void Step(MainWindow& w, const QString& step);

    // Replaced before each test and each data row; the old directory is removed along with the
    // files written into it.
    std::unique_ptr<QTemporaryDir> m_Dir;
};

// Runs before every test function and every data row. The answers, the asked questions and the
// shown errors are global, so leftovers of a failed row would otherwise be taken by the next one.
void TestUnsavedWork::init()
{
    m_Dir = std::make_unique<QTemporaryDir>();
    QDir::setCurrent(m_Dir->path());
    ModalSeam::ClearAnswers();
    ModalSeam::ClearAsked();
    ErrorReporter::Clear();
}

// Dialogs are answered from a queue, so each branch pushes its answers before the call that opens
// the dialog. A failed check returns from this method only; a caller with more steps to run has to
// look at currentTestFailed() to stop.
void TestUnsavedWork::Step(MainWindow& w, const QString& step)
{
    if (step == "derive") {
        ModalSeam::PushDialogHandler([](QDialog* dialog) {
            dialog->findChild<QComboBox*>()->setCurrentIndex(0);
            // Only a direct child will do: a search through all levels could return the line edit
            // inside another widget, such as an editable combo box.
            dialog->findChild<QLineEdit*>(QString(), Qt::FindDirectChildrenOnly)->setText("dx");
            return int(QDialog::Accepted);
        });
        w.processAttribute(3); // Derivative
        // A derived column is appended, so with the three original ones it is found at index 3.
        QCOMPARE(w.GetDataSet()->GetAttributeName(w.GetDataSet()->GetAttributeCount() - 1), QString("dx"));
    } else if (step == "save data") {
        // Saving takes two answers in this order: the file name, then Ok for the message that
        // follows. Exporting a project takes the file name alone.
        ModalSeam::PushAnswer(QDir::current().filePath("saved.csv"));
        ModalSeam::PushAnswer(int(QMessageBox::Ok));
        w.saveDataFile();
    } else if (step == "export project") {
        ModalSeam::PushAnswer(QDir::current().filePath("project.fcr"));
        w.exportProject();
    } else if (step == "import project") {
        // A group of the same name takes the project's segments.
        const int labels = w.GetLabelCollection()->GetBehaviorLabelCount();
        // Read before the import, since afterwards "walk" exists in any case.
        const bool hadWalk = w.GetLabelCollection()->FindBehaviorLabel("walk") != nullptr;
        ModalSeam::PushAnswer(TestSupport::WriteFile(QDir::current().filePath("in.fcr"), "walk,1,10\nrest,12,20\n"));
        w.importLabels();
        // The file names two groups. Without "walk" both are new, so 0 becomes 2; after "add
        // label" only "rest" is new, so 1 becomes 2. This counts on "rest" not being there yet, so
        // a step list must not put "label segment" ahead of the import.
        QCOMPARE(w.GetLabelCollection()->GetBehaviorLabelCount(), labels + (hadWalk ? 1 : 2));
    } else if (step == "add label") {
        ModalSeam::PushDialogHandler([](QDialog* dialog) {
            auto* group = qobject_cast<AddGroupDialog*>(dialog);
            // Any other dialog is rejected. The group is then not made, instead of a wrong dialog
            // being filled in.
            if (!group)
                return int(QDialog::Rejected);
            group->SetName("walk");
            // Clicking the dialog's own button runs its real save path, so result() tells whether
            // the name was accepted.
            for (QPushButton* b : group->findChildren<QPushButton*>())
                if (b->text() == "Save Group")
                    b->click();
            return group->result();
        });
        w.GetLabeledDataTab()->addNewGroup();
    } else if (step == "rename label") {
        ModalSeam::PushDialogHandler([](QDialog* dialog) {
            auto* group = qobject_cast<AddGroupDialog*>(dialog);
            if (!group)
                return int(QDialog::Rejected);
            group->SetName("walking");
            for (QPushButton* b : group->findChildren<QPushButton*>())
                if (b->text() == "Save Group")
                    b->click();
            return group->result();
        });
        // Needs a group made by an earlier step, as there is nothing to rename in a fresh window.
        w.GetLabeledDataTab()->editGroup();
    } else if (step == "label segment") {
        // A tab made without the dialog, then the whole-file segment dragged onto it.
        if (w.GetLabelCollection()->GetBehaviorLabelCount() == 0)
            w.GetLabeledDataTab()->AddGroup("rest");
        // The drop gets a bare pointer, so the mime data stays owned here and is freed at the end
        // of the branch.
        std::unique_ptr<QMimeData> mime(CuttableLinePlotWidget::CreateSegmentMimeData(0));
        QVERIFY(w.GetLabeledDataTab()->GetClassWidget(0)->DropSegment(mime.get(), &w));
    } else {
        // A misspelt step fails its row instead of passing as a step that did nothing.
        QFAIL(qPrintable("unknown step " + step));
    }
    // No step may show the user an error; the message names the step, as one row can run several.
    QVERIFY2(ErrorReporter::Shown().isEmpty(), qPrintable(step));
}

void TestUnsavedWork::discardQuestion_data()
{
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QString>("leave"); // "open", "close" or "exit"
    QTest::addColumn<bool>("asked");

    // Derived columns are settled only by "save data", groups and labelled segments only by
    // "export project". So a derived column still asks after an export, and a new label still asks
    // after a data save. The order counts too: work done after the export is unsaved again.
    const QList<std::tuple<const char*, QStringList, bool>> work = {
        {"nothing done", {}, false},
        {"derived column", {"derive"}, true},
        {"derived column saved", {"derive", "save data"}, false},
        {"derived column, project exported", {"derive", "export project"}, true},
        {"label added", {"add label"}, true},
        {"label renamed after export", {"add label", "export project", "rename label"}, true},
        {"label added and exported", {"add label", "export project"}, false},
        {"label added, data saved", {"add label", "save data"}, true},
        {"segment labelled", {"label segment"}, true},
        {"segment labelled and exported", {"label segment", "export project"}, false},
        // The groups and segments a file added are not in any file together
        // with the work they joined (a logger picked by mistake adds them too).
        {"project imported", {"import project"}, true},
        {"project imported and exported", {"import project", "export project"}, false},
        {"project imported, then labelled", {"import project", "label segment"}, true},
        {"label added, then project imported", {"add label", "import project"}, true},
        {"everything written", {"add label", "derive", "export project", "save data"}, false},
    };
    // Each entry becomes an "open" and a "close" row, and those that ask get an "exit" row as
    // well: 15 entries, 9 of them asking, make 39 rows.
    for (const auto& [name, steps, asked] : work) {
        QTest::newRow(qPrintable(QString("%1, open").arg(name))) << steps << "open" << asked;
        QTest::newRow(qPrintable(QString("%1, close").arg(name))) << steps << "close" << asked;
        // Exit with nothing to lose quits the application, which a test
        // cannot do; its question is the window's close question.
        if (asked)
            QTest::newRow(qPrintable(QString("%1, exit").arg(name))) << steps << "exit" << asked;
    }
}

void TestUnsavedWork::discardQuestion()
{
    QFETCH(QStringList, steps);
    QFETCH(QString, leave);
    QFETCH(bool, asked);

    MainWindow w;
    w.SetDataSet(UnsavedAcceleration());
    for (const QString& step : steps) {
        Step(w, step);
        // Going on after a failed step would only pile up failures that hide the first one.
        if (QTest::currentTestFailed())
            return;
    }
    // The flags are checked before the window is left, which tells a wrong flag from a question
    // that was not asked.
    QCOMPARE(w.HasUnsavedSegments() || w.HasUnsavedColumns(), asked);
    const Snapshot before = Snapshot::Of(w);
    // The steps may have asked things of their own; only what is asked on leaving counts from here
    // on.
    ModalSeam::ClearAsked();

    if (leave == "open") {
        AnswerUnsavedWizardWith(TestSupport::WriteFile("next.txt", "1\t2\n3\t4\n"),
                                asked ? QMessageBox::No : QMessageBox::NoButton);
        w.FindAction("Open Data File")->trigger();
        // Nothing left in the queue shows that the answer was really used, so the question did
        // come up.
        QCOMPARE(ModalSeam::PendingAnswers(), 0);
        QCOMPARE(DiscardQuestions(), asked ? 1 : 0);
        if (asked) {
            // No keeps everything, the question's default included.
            QVERIFY(Snapshot::Of(w) == before);
        } else {
            // Nothing to lose, so the file is taken without a question. Its two lines become two
            // items, and the new data starts out with both flags clear.
            QVERIFY(w.GetDataSet() != before.data);
            QCOMPARE(w.GetDataSet()->GetItemCount(), 2);
            QVERIFY(!w.HasUnsavedSegments() && !w.HasUnsavedColumns());
        }
    } else {
        // Queued only when a question is due; otherwise it would stay in the queue and fail the
        // check below.
        if (asked)
            ModalSeam::PushAnswer(int(QMessageBox::No));
        bool closed = false;
        if (leave == "close")
            closed = w.close();
        else
            w.FindAction("Exit")->trigger();
        QCOMPARE(ModalSeam::PendingAnswers(), 0);
        QCOMPARE(DiscardQuestions(), asked ? 1 : 0);
        // trigger() returns nothing, so closed stays false for "exit". Only a close with nothing
        // to lose may succeed: "derive" then "close" gives false, no steps then "close" gives
        // true.
        QCOMPARE(closed, !asked && leave == "close");
        // This holds for the close that went through as well, since a closed window still keeps
        // its data until it is destroyed.
        QVERIFY(Snapshot::Of(w) == before);
    }
    QVERIFY(ErrorReporter::Shown().isEmpty());
}

void TestUnsavedWork::yesDropsTheWork()
{
    MainWindow w;
    w.SetDataSet(UnsavedAcceleration());
    // Both kinds of unsaved work are made, yet a single question has to cover them.
    Step(w, "label segment");
    Step(w, "derive");
    AnswerUnsavedWizardWith(TestSupport::WriteFile("next.txt", "1\t2\n3\t4\n"), QMessageBox::Yes);
    w.openFile();
    QCOMPARE(DiscardQuestions(), 1);
    QCOMPARE(w.GetDataSet()->GetItemCount(), 2);
    QCOMPARE(w.GetLabelCollection()->GetBehaviorLabelCount(), 0);
    // The cuts of the old data go too: the new data starts as one uncut segment, and the group
    // "rest" is gone.
    QCOMPARE(w.GetCutCollection()->GetSegmentCount(), 1);
    // The new data is the work now, with nothing to lose yet.
    ModalSeam::ClearAsked();
    QVERIFY(w.close());
    QCOMPARE(DiscardQuestions(), 0);

    // The same Yes for closing. It takes a second window, because the first has nothing left to
    // lose.
    MainWindow other;
    other.SetDataSet(UnsavedAcceleration());
    Step(other, "add label");
    ModalSeam::PushAnswer(int(QMessageBox::Yes));
    QVERIFY(other.close());
}

void TestUnsavedWork::unacceptedResultsAsked_data()
{
    // When true, the results are the only thing at risk. When false, the unsaved column is at risk
    // with them, and the question has to mention both.
    QTest::addColumn<bool>("exported"); // else a column derived after the search
    QTest::addColumn<int>("answer");
    QTest::newRow("results only, kept") << true << int(QMessageBox::No);
    QTest::newRow("results only, dropped") << true << int(QMessageBox::Yes);
    QTest::newRow("results and other work, kept") << false << int(QMessageBox::No);
}

// Results are in no project file: opening other data asks about them even
// right after "Export Project".
void TestUnsavedWork::unacceptedResultsAsked()
{
    QFETCH(bool, exported);
    QFETCH(int, answer);
    MainWindow w;
    w.SetDataSet(UnsavedAcceleration());
    // Results are put in directly, without running a search; to the window they are segments in
    // the RESULT state.
    w.GetCutCollection()->InsertCut(3, 6, CutSegment::RESULT);
    w.GetCutCollection()->InsertCut(12, 20, CutSegment::RESULT);
    // This step comes after the cuts, so an export that wrongly settled the results would show up
    // as a missing question.
    Step(w, exported ? "export project" : "derive");
    const Snapshot before = Snapshot::Of(w);
    ModalSeam::ClearAsked();
    AnswerUnsavedWizardWith(TestSupport::WriteFile("next.txt", "1\t2\n3\t4\n"), QMessageBox::StandardButton(answer));
    w.openFile();
    QCOMPARE(ModalSeam::PendingAnswers(), 0);
    const QList<ModalSeam::Asked> asked = ModalSeam::AskedQuestions();
    // The wizard's file dialog may be recorded before it, so the discard question is taken from
    // the end of the list.
    QCOMPARE(asked.last().title, MainWindow::DiscardTitle());
    // The 2 is the number of results inserted above. The second argument is true when other work
    // would be lost too, here the derived column.
    QCOMPARE(asked.last().text, MainWindow::DiscardResultsText(2, !exported));
    QVERIFY(asked.last().text.startsWith("2 search result(s) not accepted into a label will be lost."));
    if (answer == int(QMessageBox::No)) {
        QVERIFY(Snapshot::Of(w) == before);
        // The snapshot has no count of results, so they are checked separately.
        QCOMPARE(w.GetCutCollection()->GetStateCount(CutSegment::RESULT), 2);
    } else {
        QCOMPARE(w.GetDataSet()->GetItemCount(), 2);
    }
}

void TestUnsavedWork::unsavedChartleafAsked_data()
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("closing"); // the main window closes instead of opening other data
    QTest::newRow("save") << int(QMessageBox::Save) << false;
    QTest::newRow("discard") << int(QMessageBox::Discard) << false;
    QTest::newRow("cancel") << int(QMessageBox::Cancel) << false;
    // -1 is no button at all. It stands for choosing Save and then cancelling the file dialog,
    // which has to work out like Cancel.
    QTest::newRow("save, file dialog cancelled") << -1 << false;
    QTest::newRow("closing, discard") << int(QMessageBox::Discard) << true;
    QTest::newRow("closing, cancel") << int(QMessageBox::Cancel) << true;
}

// Chartleaf's stacks live in its own file: before other data closes the
// window, it asks Save / Discard / Cancel; Cancel keeps everything.
void TestUnsavedWork::unsavedChartleafAsked()
{
    QFETCH(int, answer);
    QFETCH(bool, closing);
    MainWindow w;
    w.SetDataSet(UnsavedAcceleration());
    w.FindAction("Chartleaf")->trigger();
    // Turns null by itself when the window is deleted, so the checks below can tell a deleted
    // window from one that is only closed.
    QPointer<ChartsleafWindow> leaf;
    for (QWidget* top : QApplication::topLevelWidgets())
        if (auto* found = qobject_cast<ChartsleafWindow*>(top))
            leaf = found;
    QVERIFY(leaf);
    // Opening Chartleaf alone is not work; only the plot added next makes it ask.
    QVERIFY(!leaf->HasUnsavedStacks());
    QVERIFY(leaf->GetScene()->GetRoot()->AddChildPlot(4, 12));
    QVERIFY(leaf->HasUnsavedStacks());
    DataSet* old = w.GetDataSet();
    ModalSeam::ClearAsked();

    const QString saved = QDir::current().filePath("stacks.clf");
    if (closing) {
        ModalSeam::PushAnswer(answer);
        // Discard lets the main window close, Cancel stops it.
        QCOMPARE(w.close(), answer == int(QMessageBox::Discard));
        QCOMPARE(ModalSeam::PendingAnswers(), 0);
        QCOMPARE(ModalSeam::AskedQuestions().size(), 1);
        QCOMPARE(ModalSeam::AskedQuestions().at(0).title, QString("Chartleaf"));
        // The Chartleaf window still exists after either answer. What differs is its unsaved flag:
        // Discard clears it, Cancel leaves it set.
        QVERIFY(leaf);
        QCOMPARE(leaf->HasUnsavedStacks(), answer == int(QMessageBox::Cancel));
        return;
    }
    // AnswerUnsavedWizardWith does not fit here, as Save needs a file name after its button.
    // Capturing by reference works because the handler runs within openFile() below, while the
    // locals are alive.
    ModalSeam::PushDialogHandler([&](QDialog* dialog) {
        auto* wizard = qobject_cast<FileImportWizard*>(dialog);
        if (!wizard)
            return int(QDialog::Rejected);
        ModalSeam::PushAnswer(TestSupport::WriteFile("next.txt", "1\t2\n3\t4\n"));
        wizard->findChild<QPushButton*>("locateButton")->click();
        wizard->findChild<QPushButton*>("importButton")->click();
        wizard->accept();
        // Queued after the wizard's own answers, since Chartleaf asks once the wizard is done.
        // With -1, Save is answered first and the file dialog is then cancelled.
        ModalSeam::PushAnswer(int(answer < 0 ? QMessageBox::Save : QMessageBox::StandardButton(answer)));
        if (answer == int(QMessageBox::Save))
            ModalSeam::PushAnswer(saved);
        else if (answer < 0)
            ModalSeam::PushCancel();
        return wizard->result();
    });
    w.openFile();
    QCOMPARE(ModalSeam::PendingAnswers(), 0);
    QList<ModalSeam::Asked> questions;
    // File dialogs are recorded as well, so only entries of the Question kind are counted.
    for (const ModalSeam::Asked& asked : ModalSeam::AskedQuestions())
        if (asked.kind == ModalSeam::Kind::Question)
            questions << asked;
    QCOMPARE(questions.size(), 1); // the window's, once: none again as it closes
    QCOMPARE(questions.at(0).title, QString("Chartleaf"));
    // Only a completed Save writes the file; for -1 the cancelled file dialog must leave none
    // behind.
    QCOMPARE(QFile::exists(saved), answer == int(QMessageBox::Save));
    const bool kept = answer == int(QMessageBox::Cancel) || answer < 0;
    if (kept) {
        QCOMPARE(w.GetDataSet(), old);
        QVERIFY(leaf);
        QVERIFY(leaf->HasUnsavedStacks());
        // Deleting sends no close event, so the stacks that are still unsaved go without another
        // question.
        delete leaf.data();
    } else {
        QVERIFY(w.GetDataSet() != old);
        QCOMPARE(w.GetDataSet()->GetItemCount(), 2);
        // No event loop runs in the test, so deletions put off with deleteLater() are carried out
        // by hand before the pointer is checked.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!leaf);
    }
    QVERIFY(ErrorReporter::Shown().isEmpty());
}

void TestUnsavedWork::refusedFileKeepsCurrentWork_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("error");
    // A few MB of one line: past the column bound, as the 50 MB a user met.
    QByteArray enormous;
    enormous.reserve(3500000);
    // 500,000 fields of 7 bytes fill the 3,500,000 reserved. No line break is added, so the reader
    // meets them all as columns of one row.
    for (int i = 0; i < 500000; ++i)
        enormous += "1.2345\t";
    QTest::newRow("one enormous line") << enormous << "Error reading file: " + DelimitedFileReader::TooManyColumnsText();
    QTest::newRow("empty file") << QByteArray() << "Error reading file: " + DelimitedImport::NoDataRowsText();
    // A line of spaces counts as blank too, so this gives the same message as the empty file.
    QTest::newRow("blank lines only") << QByteArray("\n\n  \n")
                                      << "Error reading file: " + DelimitedImport::NoDataRowsText();
    // Words read as zeros: without a single number there is nothing to plot.
    QTest::newRow("words, no number") << QByteArray("the quick brown\nfox jumps over\nthe lazy dog\n")
                                      << QString("Error reading file: No field reads as a number with any "
                                                 "delimiter (tried: Tab, Comma, Semicolon, Space): the lines hold "
                                                 "no digits.");
}

void TestUnsavedWork::refusedFileKeepsCurrentWork()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, error);
    MainWindow w;
    w.SetDataSet(UnsavedAcceleration());
    // Something has to be at risk, or an unchanged window would prove little.
    Step(w, "label segment");
    const Snapshot before = Snapshot::Of(w);
    ModalSeam::ClearAsked();

    // No discard answer is queued, because the import is refused before that question could come
    // up.
    AnswerUnsavedWizardWith(TestSupport::WriteFile("refused.txt", content));
    w.FindAction("Open Data File")->trigger();
    // Two errors are shown in order: first the reader's, with the exact reason, and last the main
    // window's, after the wizard ends without a file.
    QCOMPARE(ErrorReporter::Shown().first(), qMakePair(QString("Error reading file"), error));
    QCOMPARE(ErrorReporter::Last(), qMakePair(QString("Error"), QString("Error - No data file has been imported.")));
    // The wizard never finished: nothing to ask, nothing replaced.
    QCOMPARE(DiscardQuestions(), 0);
    QVERIFY(Snapshot::Of(w) == before);
    QVERIFY(w.HasUnsavedSegments());
    // The old data is still in use, so it must still be possible to save it.
    QVERIFY(w.FindAction("Save Data File")->isEnabled());
}

// The class with Q_OBJECT is defined in this source file, so its moc output has to be included
// below, after the class.
KELVORA_TEST_MAIN(TestUnsavedWork)
#include "tst_unsavedwork.moc"
