// The template search reached from the main window: the strip's "Search
// Selection" and the results panel's "Template Search"; the hits land in the
// segment collection, the results panel and the strip.
#include "Common/Widgets/errorreporter.h"
#include "Common/Widgets/modalseam.h"
#include "CutHandler/cutcollection.h"
#include "CutHandler/cutsegment.h"
#include "DataHandler/dataset.h"
#include "DataMiningTools/TemplateMatcher/Data/collectionsdataobject.h"
#include "DataMiningTools/TemplateMatcher/Data/patternsdataobject.h"
#include "DataMiningTools/TemplateMatcher/TemplateWizard/resultfilterpage.h"
#include "DataMiningTools/TemplateMatcher/TemplateWizard/selectpatternspage.h"
#include "DataMiningTools/TemplateMatcher/TemplateWizard/templatewizard.h"
#include "DataMiningTools/TemplateMatcher/Widgets/templatedialog.h"
#include "GUI/cuttablelineplotwidget.h"
#include "GUI/mainwindow.h"
#include "GUI/resultsearchoptiondialog.h"
#include "GUI/resultwidget.h"
#include "GUI/tableresultwidget.h"
#include "Visualizers/TimeIntensityGraph/timeaxis.h"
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
#include <QSignalSpy>
#include <QSqlQuery>
#include <QSqlDatabase>
#include <QTemporaryDir>
#include <QToolBar>
#include <QtTest>
#include <cmath>
#include <memory>

namespace {

// All three bumps fit inside the data without touching each other: with 20 rows on either side
// they cover rows 130 to 170, 280 to 320 and 430 to 470. A new centre has to stay at least 20 rows
// from both ends, because the rows are written without a bounds check.
const int kRows = 600;
const QList<int> kBumps{150, 300, 450};

// "Acc_X": a distinctive bump of 41 rows at each of kBumps over a little
// noise; "Depth": a slow ramp.
DataSet* Bumps()
{
    std::vector<std::vector<double>> values(kRows, std::vector<double>(2, 0.0));
    // The seed is fixed, so every run sees the same noise and the matcher's hits can be compared
    // exactly.
    unsigned state = 11;
    for (int i = 0; i < kRows; ++i) {
        state = state * 1664525u + 1013904223u;
        // The shift leaves 24 bits, so the quotient lies in [0, 2) and the noise in [-0.02, 0.02).
        // The unsigned multiplication above simply wraps on overflow.
        values[size_t(i)][0] = 0.02 * (double(state >> 8) / double(1u << 23) - 1.0);
        values[size_t(i)][1] = i * 0.01;
    }
    for (int c : kBumps)
        for (int k = -20; k <= 20; ++k) {
            // t runs from 0 at the first row of the bump to 1 at its last.
            const double t = (k + 20) / 40.0;
            // Added to the noise instead of replacing it, so the three bumps are alike but not
            // identical. The shape has two humps of 0.8, at t = 1/6 and t = 5/6, with a dip to 0.4
            // at the centre, and it falls to zero at both ends, so there is no step against the
            // noise.
            values[size_t(c + k)][0] += std::sin(M_PI * t) * (1.0 + 0.6 * std::sin(3.0 * M_PI * t));
        }
    return TestSupport::MakeDataSet({"Acc_X", "Depth"}, values);
}

// Runs the event loop several times, since handling one event can queue another. It does not wait
// for time to pass.
void SettleSearch()
{
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
}

// Queues the replies for saving one template with the first attribute ticked. It only queues them,
// so call it before the action that opens the dialog.
void AnswerTemplateDialog(const QString& name)
{
    ModalSeam::PushDialogHandler([=](QDialog* d) {
        auto* dialog = qobject_cast<TemplateDialog*>(d);
        // A dialog of another type is turned down instead of dereferencing null; the test then
        // fails on its results.
        if (!dialog)
            return int(QDialog::Rejected);
        dialog->findChild<QLineEdit*>("nameEdit")->setText(name);
        dialog->findChild<QCheckBox*>("resampleBox")->setChecked(false);
        dialog->GetAttributeBoxes().at(0)->setChecked(true);
        dialog->findChild<QPushButton*>("saveButton")->click();
        return int(QDialog::Rejected); // only Save's own accept counts
    });
    ModalSeam::PushAnswer(int(QMessageBox::Ok)); // "Pattern Added"
}

// Queues the replies a search needs: first the name of the algorithm, then a click on the button
// of the dialog that follows. Push it after the reply for the wizard, in the order the tests
// expect the questions.
void AnswerSearch()
{
    ModalSeam::PushAnswer(QStringLiteral("Normalized Correlation"));
    ModalSeam::PushDialogHandler([](QDialog* d) {
        d->findChild<QPushButton*>("saveButton")->click();
        return int(QDialog::Accepted);
    });
}

// Returns the middle row of each RESULT segment in ascending order, whatever order the collection
// holds them in. The division drops the half: a segment from 125 to 175 gives 150, one from 125 to
// 174 gives 149.
QList<int> ResultCentres(CutCollection* cuts)
{
    QList<int> centres;
    for (int i = 0; i < cuts->GetSegmentCount(); ++i) {
        CutSegment* s = cuts->GetSegment(i);
        if (s->GetState() == CutSegment::RESULT)
            centres.append((s->GetStart() + s->GetEnd()) / 2);
    }
    std::sort(centres.begin(), centres.end());
    return centres;
}

} // namespace

// Each test opens a MainWindow over the bump data, queues the replies to the coming dialogs in
// ModalSeam, and only then triggers the action, because a modal dialog would otherwise have nobody
// to answer it. The outcome is read from the cut collection, the results table, the pattern
// database and ErrorReporter. init() and cleanup() run around every test and every data row.
class TestMainWindowSearch : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void searchSelectionFindsEveryBump();
    void searchSelectionCancelled();
    void resultRowMenuStoresAndSearches();
    void resultsPanelTemplateSearch();
    void missingSampleIsRefusedOnEveryRoad_data();
    void missingSampleIsRefusedOnEveryRoad();

private:
    void Open(MainWindow& w);
    // Drags over the strip from one row to another.
    void DragRows(MainWindow& w, int fromRow, int toRow);

    // Opened and closed around each test. The missing sample test compares absolute pattern
    // counts, so it depends on starting with no stored patterns.
    TestSupport::PatternDatabaseSandbox m_Database;
};

void TestMainWindowSearch::init()
{
    QVERIFY(m_Database.Open());
}

void TestMainWindowSearch::cleanup()
{
    // A reply left in the queue means that a dialog the test counted on never came up, so this
    // also checks that the expected questions were asked.
    QCOMPARE(ModalSeam::PendingAnswers(), 0);
    m_Database.Close();
}

void TestMainWindowSearch::Open(MainWindow& w)
{
    w.SetDataSet(Bumps());
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    // Shows the first attribute, "Acc_X". The data set has to be in place before this, and
    // DragRows() needs the strip's time axis afterwards.
    w.GetAttributesMenu()->actions().at(0)->trigger();
    SettleSearch();
}

void TestMainWindowSearch::DragRows(MainWindow& w, int fromRow, int toRow)
{
    CuttableLinePlotWidget* strip = w.GetLinePlotWidget();
    TimeAxis* axis = strip->GetTimeAxis();
    QVERIFY(axis);
    // Finds the first pixel whose row is at or past the one asked for. Where the strip has fewer
    // pixels than rows, a row may have no pixel of its own and the selection can start or end
    // slightly later; if no pixel qualifies, the result is the strip's width.
    auto pixel = [&](int row) {
        int x = 0;
        while (x < strip->width() && axis->PixelToIndex(float(x)) < row)
            ++x;
        return x;
    };
    const int x0 = pixel(fromRow);
    const int x1 = pixel(toRow);
    QTest::mousePress(strip, Qt::LeftButton, Qt::NoModifier, QPoint(x0, 50));
    // A move event has no button of its own, so the held left button goes into the buttons
    // argument; that is what marks the move as a drag.
    QMouseEvent move(QEvent::MouseMove, QPointF(x1, 50), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(strip, &move);
    QTest::mouseRelease(strip, Qt::LeftButton, Qt::NoModifier, QPoint(x1, 50));
}

// Store the stretch around the first bump and search for it: every bump
// becomes a result segment, in the results panel and in the strip.
void TestMainWindowSearch::searchSelectionFindsEveryBump()
{
    MainWindow w;
    Open(w);
    DragRows(w, 125, 175);
    int from = -1;
    int to = -1;
    QVERIFY(w.GetLinePlotWidget()->GetSelectionRange(from, to));
    // The drag asks for 50 rows but may land a little off, so the real range is read back and only
    // a collapsed selection is rejected here.
    QVERIFY(to - from > 30);
    // The matcher scores a window at its row m - 1 - floor(m / 2) (its middle,
    // or just left of it for an even length m).
    const int m = to - from;
    // With from = 125 and to = 175, m is 50 and the centre is 125 + 50 - 1 - 25 = 149. With to =
    // 176, m is 51 and the centre is 150.
    const int centre = from + m - 1 - m / 2;

    AnswerTemplateDialog("bump");
    ModalSeam::PushDialogHandler([](QDialog* d) {
        auto* wizard = qobject_cast<TemplateWizard*>(d);
        if (!wizard)
            return int(QDialog::Rejected);
        // A QWizard has no current page until it is started, so restart() has to come before it is
        // accepted or moved on.
        wizard->restart();
        wizard->accept();
        return wizard->result();
    });
    AnswerSearch();
    // The strip's context-menu entry.
    emit w.GetLinePlotWidget()->SearchActionRequested();
    SettleSearch();
    QCOMPARE(ErrorReporter::Shown().size(), 0);

    // The bumps are 150 rows apart, so the other hits have the same offset from their bumps as the
    // selection has from the first. The selected stretch itself counts as a hit.
    const QList<int> expected{centre, centre + 150, centre + 300};
    QCOMPARE(ResultCentres(w.GetCutCollection()), expected);
    // The results panel lists them.
    QCOMPARE(w.GetResultWidget()->GetTable()->GetRowCount(), 3);
    QCOMPARE(w.GetResultWidget()->GetTable()->GetSegment(0)->GetState(), CutSegment::RESULT);
}

// Cancelling must leave no hits behind. The template is still saved first, since its "Pattern
// Added" reply has to be used up as well.
void TestMainWindowSearch::searchSelectionCancelled()
{
    MainWindow w;
    Open(w);
    DragRows(w, 125, 175);
    AnswerTemplateDialog("bump");
    ModalSeam::PushDialogHandler([](QDialog* d) {
        auto* wizard = qobject_cast<TemplateWizard*>(d);
        wizard->restart();
        wizard->reject();
        return wizard->result();
    });
    // cleanup() requires this reply to be consumed, so the algorithm question must come up even
    // though the wizard ends rejected.
    ModalSeam::PushCancel(); // the algorithm question
    w.searchSegment();
    QCOMPARE(ResultCentres(w.GetCutCollection()), QList<int>{});
    QCOMPARE(w.GetResultWidget()->GetTable()->GetRowCount(), 0);
}

// A result row's "Save Template" stores the result's rows as a pattern;
// "Search Template" stores them and searches the plain segments for them.
void TestMainWindowSearch::resultRowMenuStoresAndSearches()
{
    MainWindow w;
    Open(w);
    CutCollection* cuts = w.GetCutCollection();
    QVERIFY(cuts->InsertCut(125, 175, CutSegment::RESULT));
    // The cut went straight into the collection, so the panel has to be told to read the segments
    // again before its table has a row.
    w.GetResultWidget()->ClearAndUpdateSegments();
    TableResultWidget* table = w.GetResultWidget()->GetTable();
    QCOMPARE(table->GetRowCount(), 1);
    // Counts the stored patterns over the default connection. A query without a row gives -1,
    // which can't be mistaken for an empty table.
    auto patternCount = [] {
        QSqlQuery count(QStringLiteral("SELECT COUNT(*) FROM pattern"));
        return count.next() ? count.value(0).toInt() : -1;
    };
    const int storedBefore = patternCount();

    AnswerTemplateDialog("row");
    table->ContextAction(QStringLiteral("Save Template"), 0);
    QCOMPARE(patternCount(), storedBefore + 1);
    // Saving a template only reads the result's rows; the segments stay as they were.
    QCOMPARE(ResultCentres(cuts), QList<int>{150});

    // The spy has to exist before the search, or the signal would be missed.
    QSignalSpy found(table, &TableResultWidget::NewResultsFound);
    AnswerTemplateDialog("row again");
    ModalSeam::PushDialogHandler([](QDialog* d) {
        auto* wizard = qobject_cast<TemplateWizard*>(d);
        if (!wizard)
            return int(QDialog::Rejected);
        wizard->restart();
        wizard->accept();
        return wizard->result();
    });
    AnswerSearch();
    table->ContextAction(QStringLiteral("Search Template"), 0);
    SettleSearch();
    QCOMPARE(ErrorReporter::Shown().size(), 0);
    QCOMPARE(patternCount(), storedBefore + 2);
    QCOMPARE(found.count(), 1);
    // The two other bumps lie in plain rows and are found there (the matcher
    // puts an even-length window's centre just left of its middle).
    const QList<int> centres = ResultCentres(cuts);
    QCOMPARE(centres.size(), 3);
    QCOMPARE(centres.at(0), 150);
    // The template has 50 rows, so a window starting at 275 is scored at 275 + 50 - 1 - 25 = 299,
    // one row short of the bump's centre. The first centre is exact because that segment was
    // inserted by hand.
    QVERIFY(qAbs(centres.at(1) - 300) <= 1);
    QVERIFY(qAbs(centres.at(2) - 450) <= 1);
    QCOMPARE(table->GetRowCount(), 3);
}

// The results panel's search opens the full wizard with the state chosen in
// its option dialog; refining then keeps only the hits among the results.
void TestMainWindowSearch::resultsPanelTemplateSearch()
{
    MainWindow w;
    Open(w);
    DragRows(w, 125, 175);
    AnswerTemplateDialog("bump");
    // The caller owns the returned object; the pattern the wizard later picks comes from the
    // database.
    std::unique_ptr<PatternsDataObject> stored(w.saveSegment());
    QVERIFY(stored);
    QSignalSpy stripUpdates(w.GetResultWidget(), &ResultWidget::SegmentsUpdated);

    // Only queues the replies for one pass through option dialog, wizard and search; nothing runs
    // until the toolbar action is triggered. Call it once before each trigger.
    auto runWizard = [](bool refine) {
        ModalSeam::PushDialogHandler([refine](QDialog* d) {
            auto* option = qobject_cast<ResultSearchOptionDialog*>(d);
            (refine ? option->GetRefineButton() : option->GetUnlabeledButton())->click();
            return option->result();
        });
        // Refining replaces the results shown: the panel asks first.
        if (refine)
            ModalSeam::PushAnswer(int(QMessageBox::Yes));
        ModalSeam::PushDialogHandler([](QDialog* d) {
            auto* wizard = qobject_cast<TemplateWizard*>(d);
            if (!wizard)
                return int(QDialog::Rejected);
            wizard->restart();
            wizard->next();
            SelectPatternsPage* page = wizard->GetSelectPatternsPage();
            QListWidgetItem* templates = page->GetCollectionsList()->item(0);
            page->populatePatternsList(templates);
            // Row 0 is the "bump" template saved above, the only pattern stored in this test.
            page->GetPatternsList()->setCurrentRow(0);
            page->addTemplate();
            // The search runs inside this step, so the replies AnswerSearch() queues after this
            // handler are needed while the handler is still running.
            wizard->next(); // searches
            wizard->accept();
            return wizard->result();
        });
        AnswerSearch();
    };

    runWizard(false);
    QAction* templateSearch = nullptr;
    for (QAction* a : w.GetResultWidget()->GetToolBar()->actions())
        if (a->text() == "Template Search")
            templateSearch = a;
    QVERIFY(templateSearch);
    templateSearch->trigger();
    SettleSearch();
    QCOMPARE(ErrorReporter::Shown().size(), 0);
    QCOMPARE(ResultCentres(w.GetCutCollection()).size(), 3);
    QCOMPARE(w.GetResultWidget()->GetTable()->GetRowCount(), 3);
    // One update for the whole search, not one for each of the three hits.
    QCOMPARE(stripUpdates.count(), 1);

    // Reject the middle hit, then refine: the remaining results are searched
    // again and replace the earlier ones.
    const QList<int> before = ResultCentres(w.GetCutCollection());
    CutSegment* middle = nullptr;
    for (int i = 0; i < w.GetCutCollection()->GetSegmentCount(); ++i) {
        CutSegment* s = w.GetCutCollection()->GetSegment(i);
        // Uses the same midpoint formula as ResultCentres(), so exactly the segment behind the
        // middle entry is matched.
        if (s->GetState() == CutSegment::RESULT && (s->GetStart() + s->GetEnd()) / 2 == before.at(1))
            middle = s;
    }
    QVERIFY(middle);
    // The state is changed on the segment itself, which takes the middle bump out of the rows the
    // refining search looks at.
    middle->SetState(CutSegment::UNLABELED);
    runWizard(true);
    templateSearch->trigger();
    SettleSearch();
    QCOMPARE(ErrorReporter::Shown().size(), 0);
    QCOMPARE(ResultCentres(w.GetCutCollection()), (QList<int>{before.at(0), before.at(2)}));
    QCOMPARE(w.GetResultWidget()->GetTable()->GetRowCount(), 2);
    QCOMPARE(stripUpdates.count(), 2);
}

// Each road is a data row of its own, so a failure names the road and each starts with a fresh
// window and database.
void TestMainWindowSearch::missingSampleIsRefusedOnEveryRoad_data()
{
    QTest::addColumn<QString>("road");
    for (const char* road : {"Search Selection", "Save Template", "Add Template", "results row Save Template",
                             "results row Search Template", "Template Search"})
        QTest::newRow(road) << QString(road);
}

// Rows 125 .. 174 of "Acc_X" hold a missing sample at row 140. On every road
// a template is made or searched with, the stretch or the stored template
// is refused with the reason: nothing is stored, no search finds nothing in
// silence, no result segment is made.
void TestMainWindowSearch::missingSampleIsRefusedOnEveryRoad()
{
    QFETCH(QString, road);
    MainWindow w;
    Open(w);
    // Column 0 is "Acc_X", and row 140 lies inside both the dragged and the inserted stretch. The
    // message counts rows from 1 and therefore says row 141.
    w.GetDataSet()->GetItem(140)->SetValue(0, std::nan(""));
    auto patternCount = [] {
        QSqlQuery count(QStringLiteral("SELECT COUNT(*) FROM pattern"));
        return count.next() ? count.value(0).toInt() : -1;
    };
    const QString refusal = "Error: The selection holds missing samples, and a template is made of values that are "
                            "there: \"Acc_X\" 1, on row 141. Select a stretch without them, or leave those "
                            "attributes out.";
    // The template dialog's Save is refused and the user cancels it.
    auto answerDialog = [] {
        // Unlike AnswerTemplateDialog(), this queues no reply for the "Pattern Added" box: a
        // refused save must not show it, and an unused reply would fail cleanup().
        ModalSeam::PushDialogHandler([](QDialog* d) {
            auto* dialog = qobject_cast<TemplateDialog*>(d);
            if (!dialog)
                return int(QDialog::Rejected);
            dialog->findChild<QLineEdit*>("nameEdit")->setText("bump");
            dialog->findChild<QCheckBox*>("resampleBox")->setChecked(false);
            dialog->GetAttributeBoxes().at(0)->setChecked(true);
            dialog->findChild<QPushButton*>("saveButton")->click();
            return int(QDialog::Rejected);
        });
    };
    CutCollection* cuts = w.GetCutCollection();
    TableResultWidget* table = w.GetResultWidget()->GetTable();
    // The results row roads need a result segment to act on and the others a selection; the
    // panel's search needs neither, as it works from a stored template.
    if (road.startsWith("results row")) {
        QVERIFY(cuts->InsertCut(125, 175, CutSegment::RESULT));
        w.GetResultWidget()->ClearAndUpdateSegments();
        QCOMPARE(table->GetRowCount(), 1);
    } else if (road != "Template Search") {
        DragRows(w, 125, 175);
    }

    QString expected = refusal;
    if (road == "Search Selection") {
        answerDialog();
        emit w.GetLinePlotWidget()->SearchActionRequested();
    } else if (road == "Save Template") {
        answerDialog();
        QVERIFY(w.saveSegment() == nullptr);
    } else if (road == "Add Template") {
        answerDialog();
        w.FindAction("Add Template")->trigger();
    } else if (road == "results row Save Template") {
        answerDialog();
        table->ContextAction(QStringLiteral("Save Template"), 0);
    } else if (road == "results row Search Template") {
        // No replies for a wizard or an algorithm question are queued here, because the refusal
        // has to end the road before either appears.
        answerDialog();
        table->ContextAction(QStringLiteral("Search Template"), 0);
    } else {
        // A pattern stored before templates were checked (or by another
        // program): its template holds a missing sample.
        QByteArray blob;
        QDataStream stream(&blob, QIODevice::WriteOnly);
        // The third of the five values is missing, which the message reports as "value 3 of 5".
        for (double v : {0.1, 0.5, std::nan(""), 0.5, 0.1})
            stream << v;
        QSqlQuery insert;
        // The rows are linked by their ids, so they are inserted from the top down: pattern, then
        // signal collection, then signal template.
        const int pattern = AddPatternRow(insert, 1, "old bump", "").toInt();
        const int collection = AddSignalCollectionRow(insert, pattern, 1.0).toInt();
        QVERIFY(AddSignalTemplateRow(insert, collection, blob, 5, 0.0, 0.0, "Acc_X").isValid());
        ModalSeam::PushDialogHandler([](QDialog* d) {
            auto* option = qobject_cast<ResultSearchOptionDialog*>(d);
            option->GetUnlabeledButton()->click();
            return option->result();
        });
        ModalSeam::PushDialogHandler([](QDialog* d) {
            auto* wizard = qobject_cast<TemplateWizard*>(d);
            if (!wizard)
                return int(QDialog::Rejected);
            wizard->restart();
            wizard->next();
            SelectPatternsPage* page = wizard->GetSelectPatternsPage();
            page->populatePatternsList(page->GetCollectionsList()->item(0));
            page->GetPatternsList()->setCurrentRow(0);
            page->addTemplate();
            wizard->next(); // searches
            wizard->accept();
            return wizard->result();
        });
        // These replies must be used up too, so on this road the refusal comes only after the
        // algorithm and the search options have been answered.
        AnswerSearch();
        for (QAction* a : w.GetResultWidget()->GetToolBar()->actions())
            if (a->text() == "Template Search")
                a->trigger();
        expected = "Error:The template of attribute \"Acc_X\" holds a missing sample (the first is value 3 of 5); "
                   "a template is made of values that are there.";
    }
    SettleSearch();
    // Exactly one message: the refusal must be neither silent nor reported twice.
    QCOMPARE(ErrorReporter::Shown().size(), 1);
    QCOMPARE(ErrorReporter::Last().second, expected);
    // The 1 is the row inserted by hand above; on the other roads nothing may be stored.
    QCOMPARE(patternCount(), road == "Template Search" ? 1 : 0);
    // On the results row roads the segment inserted by the test, with its centre at 150, must
    // remain the only result.
    QCOMPARE(ResultCentres(cuts), road.startsWith("results row") ? QList<int>{150} : QList<int>{});
    for (const ModalSeam::Asked& asked : ModalSeam::AskedQuestions())
        QVERIFY2(asked.kind != ModalSeam::Kind::Information, qPrintable(asked.text)); // no success box
}

// The test class is declared in this source file, so the moc output has to be included here for
// its slots to be found.
KELVORA_TEST_MAIN(TestMainWindowSearch)
#include "tst_mainwindowsearch.moc"
