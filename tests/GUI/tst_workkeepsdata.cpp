// Long work keeps what it works on. A brush of the parallel coordinates,
// "Clear Axis Selection", an automatic cut, Save Data File and the motif
// search let the event loop run under their progress dialogs, so a user can
// reach the main window meanwhile (the parallel coordinates have no parent,
// and their dialog covers only their own window). Every action there that
// would replace the data, its segments or the work's window is refused
// until the work has ended, and the work ends on the data it started with.
// The actions are taken from inside the work's own wait, as a click is.
#include "Common/Widgets/columnwatch.h"
#include "Common/Widgets/errorreporter.h"
#include "Common/Widgets/modalseam.h"
#include "Common/workinprogress.h"
#include "CutHandler/cutcollection.h"
#include "DataHandler/dataset.h"
#include "DeadReckoningWizard/Wizard/DeadReckoning/vedbawizardpage.h"
#include "DeadReckoningWizard/Wizard/breltwizard.h"
#include "FileHandler/FileImporter/fileimportwizard.h"
#include "GUI/mainwindow.h"
#include "Motifs/Widgets/motifwindow.h"
#include "Motifs/motifcollection.h"
#include "Visualizers/ParallelCoordinates/Widgets/parallelcoords.h"
#include "Visualizers/ParallelCoordinates/Widgets/parallelcoordswidget.h"
#include "Visualizers/ParallelCoordinates/Widgets/pcoordsbrush.h"
#include "Visualizers/ParallelCoordinates/axis.h"
#include "Visualizers/ParallelCoordinates/axiscollection.h"
#include "Visualizers/ParallelCoordinates/pcoordslinecollection.h"
#include "testsupport.h"
#include "testmain.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QProgressDialog>
#include <QPushButton>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QtTest>
#include <cmath>
#include <functional>
#include <vector>

namespace {

enum class Job { Brush, ClearAxis, Cut, SharpTransitions, Save, MotifSearch };
enum class WizardAction { Cancel, Next, Rerun };
enum class Action { OpenDataFile, ImportProject, ReopenToolWindow, CloseToolWindow, DeriveAttribute, CloseMainWindow };

// A wave that the motif search finds again every period, in three columns.
std::vector<std::vector<double>> WaveRows(int rows)
{
    std::vector<std::vector<double>> values;
    values.reserve(size_t(rows));
    for (int i = 0; i < rows; ++i)
        values.push_back({std::sin(i * 2.0 * M_PI / 80.0), std::cos(i * 0.05) + 0.01 * (i % 7), double(i % 13)});
    return values;
}

// Runs `action` once, the first time a progress dialog shows: from inside
// the event loop that the work runs while it waits.
class WhenProgressShows : public QObject
{
public:
    explicit WhenProgressShows(std::function<void()> action)
        : m_Action(std::move(action))
    {
        m_Timer.setInterval(0);
        connect(&m_Timer, &QTimer::timeout, this, [this]() {
            for (QWidget* top : QApplication::topLevelWidgets()) {
                auto* dialog = qobject_cast<QProgressDialog*>(top);
                if (!dialog || !dialog->isVisible())
                    continue;
                m_Timer.stop();
                busy = WorkInProgress::Instance().IsBusy();
                m_Action();
                ran = true;
                return;
            }
        });
        m_Timer.start();
    }
    bool ran = false;
    bool busy = false;

private:
    std::function<void()> m_Action;
    QTimer m_Timer;
};

ParallelCoordsWidget* OpenParallelCoords(MainWindow& window)
{
    window.showPCoords();
    for (QWidget* top : QApplication::topLevelWidgets())
        if (auto* pcoords = qobject_cast<ParallelCoordsWidget*>(top))
            return pcoords;
    return nullptr;
}

int CountParallelCoords()
{
    int count = 0;
    for (QWidget* top : QApplication::topLevelWidgets())
        count += qobject_cast<ParallelCoordsWidget*>(top) && top->isVisible() ? 1 : 0;
    return count;
}

// Drags down the axis at a display position from one value to another.
void Brush(ParallelCoords* view, int position, float from, float to)
{
    const Axis* axis = view->GetAxisCollection()->GetAxisAtPosition(position);
    const int x = int(axis->GetCentreX());
    const QPoint start(x - 3, int(std::lround(axis->ValueHeight(from))));
    QTest::mousePress(view, Qt::LeftButton, Qt::NoModifier, start);
    const QPoint end(x + 3, int(std::lround(axis->ValueHeight(to))));
    QMouseEvent move(QEvent::MouseMove, end, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(view, &move);
    QTest::mouseRelease(view, Qt::LeftButton, Qt::NoModifier, end);
}

// Chooses an entry of the next context menu that opens.
void ChooseFromNextMenu(const QString& text, int tries = 1000)
{
    QTimer::singleShot(0, [text, tries]() {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        for (QAction* action : menu ? menu->actions() : QList<QAction*>()) {
            if (action->text() == text) {
                menu->setActiveAction(action);
                QTest::keyClick(menu, Qt::Key_Return);
                return;
            }
        }
        if (tries > 0)
            ChooseFromNextMenu(text, tries - 1);
    });
}

} // namespace

Q_DECLARE_METATYPE(Job)
Q_DECLARE_METATYPE(Action)
Q_DECLARE_METATYPE(WizardAction)

class TestWorkKeepsData : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void actionDuringWorkIsRefused_data();
    void actionDuringWorkIsRefused();
    void replacingActionsAreOfferedOnlyWhenIdle();
    void wizardKeepsOffWhatWorkReads_data();
    void wizardKeepsOffWhatWorkReads();
    void saveMarksTheStateItWrote();
    void windowToldToCloseDuringItsWorkClosesAfterIt();

private:
    int m_DialogRows = 0;
};

void TestWorkKeepsData::init()
{
    QDir::setCurrent(QDir::tempPath());
    ModalSeam::ClearAnswers();
    ModalSeam::ClearAsked();
    ErrorReporter::Clear();
    // The brushes of a few hundred rows show their dialog, and so let the
    // event loop run, as those of a week of data do.
    m_DialogRows = PCoordsBrush::GetDialogRows();
    PCoordsBrush::SetDialogRows(1);
}

void TestWorkKeepsData::cleanup()
{
    PCoordsBrush::SetDialogRows(m_DialogRows);
    ModalSeam::ClearAnswers();
    QVERIFY(!WorkInProgress::Instance().IsBusy());
}

void TestWorkKeepsData::actionDuringWorkIsRefused_data()
{
    QTest::addColumn<Job>("job");
    QTest::addColumn<Action>("action");
    const QList<QPair<const char*, Job>> jobs{{"brush", Job::Brush},
                                              {"Clear Axis Selection", Job::ClearAxis},
                                              {"automatic cut", Job::Cut},
                                              {"Sharp Transitions", Job::SharpTransitions},
                                              {"Save Data File", Job::Save},
                                              {"motif search", Job::MotifSearch}};
    const QList<QPair<const char*, Action>> actions{{"Open Data File", Action::OpenDataFile},
                                                    {"Import Project", Action::ImportProject},
                                                    {"the tool window again", Action::ReopenToolWindow},
                                                    {"Derive Attributes", Action::DeriveAttribute},
                                                    {"closing the main window", Action::CloseMainWindow}};
    for (const auto& job : jobs) {
        for (const auto& action : actions)
            QTest::newRow(qPrintable(QString("%1, then %2").arg(job.first, action.first)))
                << job.second << action.second;
        // The work's own window, closed from outside it.
        if (job.second == Job::Brush || job.second == Job::ClearAxis || job.second == Job::MotifSearch)
            QTest::newRow(qPrintable(QString("%1, then closing its window").arg(job.first)))
                << job.second << Action::CloseToolWindow;
    }
}

void TestWorkKeepsData::actionDuringWorkIsRefused()
{
    QFETCH(Job, job);
    QFETCH(Action, action);
    const int rows = job == Job::MotifSearch ? 2400 : 400;
    const std::vector<std::vector<double>> values = WaveRows(rows);
    MainWindow window;
    window.show();
    DataSet* data = TestSupport::MakeDataSet({"Acc_X", "Acc_Y", "Acc_Z"}, values);
    window.SetDataSet(data);
    CutCollection* cuts = window.GetCutCollection();
    QTemporaryDir dir;

    // The work's window, where it has one.
    QPointer<ParallelCoordsWidget> pcoords;
    QPointer<MotifWindow> motifs;
    ParallelCoords* view = nullptr;
    if (job == Job::Brush || job == Job::ClearAxis) {
        pcoords = OpenParallelCoords(window);
        QVERIFY(pcoords);
        QVERIFY(QTest::qWaitForWindowExposed(pcoords));
        view = pcoords->GetView();
        QVERIFY(view->width() > 100);
        if (job == Job::ClearAxis) {
            PCoordsBrush::SetDialogRows(m_DialogRows);
            Brush(view, 0, 0.8f, -0.2f);
            PCoordsBrush::SetDialogRows(1);
            QCOMPARE(view->GetAxisCollection()->GetAxisAtPosition(0)->GetRangeCount(), 1);
        }
    } else if (job == Job::MotifSearch) {
        window.showMotifs();
        motifs = window.findChild<MotifWindow*>();
        QVERIFY(motifs);
        motifs->GetWindowSizeBox()->setValue(80);
        motifs->GetOverlapSizeBox()->setValue(80);
        motifs->GetThresholdBox()->setValue(0.9);
    }
    const int toolWindows = CountParallelCoords();

    // What a user would get had the action gone through: a file to open, a
    // project to import.
    const QString logger = TestSupport::WriteFile(dir.filePath("other.txt"),
                                                  "01/03/2026\t12:00\t1\t2\t3\t4\t5\t6\t1013\n"
                                                  "01/03/2026\t12:01\t7\t8\t9\t10\t11\t12\t1014\n");
    const QString project = TestSupport::WriteFile(dir.filePath("walks.fcr"), "walk,10,50\nrest,60,90\n");
    QString actionText;
    bool closed = true;
    int unanswered = -1;
    WhenProgressShows inject([&]() {
        switch (action) {
        case Action::OpenDataFile:
            actionText = "Open Data File";
            ModalSeam::PushDialogHandler([logger](QDialog* dialog) {
                auto* wizard = qobject_cast<FileImportWizard*>(dialog);
                if (!wizard)
                    return int(QDialog::Rejected);
                ModalSeam::PushAnswer(logger);
                wizard->findChild<QPushButton*>("locateButton")->click();
                wizard->findChild<QPushButton*>("importButton")->click();
                wizard->accept();
                return wizard->result();
            });
            window.openFile();
            break;
        case Action::ImportProject:
            actionText = "Import Project";
            ModalSeam::PushAnswer(project);
            window.importLabels();
            break;
        case Action::ReopenToolWindow:
            if (job == Job::MotifSearch) {
                actionText = "Motif Finder";
                window.showMotifs();
            } else {
                actionText = "Parallel Coordinates";
                window.showPCoords();
            }
            break;
        case Action::CloseToolWindow:
            actionText = job == Job::MotifSearch ? "Motif Finder" : "Parallel Coordinates";
            closed = job == Job::MotifSearch ? motifs->close() : pcoords->close();
            break;
        case Action::DeriveAttribute:
            actionText = "Derive Attributes";
            ModalSeam::PushDialogHandler([](QDialog*) { return int(QDialog::Accepted); });
            window.processAttribute(0);
            break;
        case Action::CloseMainWindow:
            actionText = "Exit";
            closed = window.close();
            break;
        }
        // The wizard, the file chooser and the operation's dialog were
        // never asked; their answers go before the work asks its own.
        unanswered = ModalSeam::PendingAnswers();
        ModalSeam::ClearAnswers();
    });

    // The work itself, and what it leaves when it ends.
    const QString saved = dir.filePath("saved.csv");
    switch (job) {
    case Job::Brush:
        Brush(view, 1, 0.9f, -0.3f);
        break;
    case Job::ClearAxis: {
        const Axis* first = view->GetAxisCollection()->GetAxisAtPosition(0);
        ChooseFromNextMenu("Clear Axis Selection");
        view->ShowContextMenu(QPoint(int(first->GetCentreX()), view->height() / 2));
        break;
    }
    case Job::Cut:
    case Job::SharpTransitions:
        ModalSeam::PushDialogHandler([](QDialog*) { return int(QDialog::Accepted); });
        window.cutAutomationAttribute(job == Job::Cut ? 4 : 3); // "Local Minima and Maxima", "Sharp Transitions"
        break;
    case Job::Save:
        ModalSeam::PushAnswer(saved);
        window.saveDataFile();
        break;
    case Job::MotifSearch:
        motifs->ComputeMotifs();
        break;
    }
    QVERIFY(inject.ran);
    QVERIFY(inject.busy);

    // Refused, saying why, with nothing of it done. The work's own window
    // stays as a window covered by its dialog stays.
    if (action == Action::CloseToolWindow) {
        QVERIFY(!closed);
        QVERIFY(pcoords || motifs);
        QVERIFY(job == Job::MotifSearch ? motifs->isVisible() : pcoords->isVisible());
    } else if (action != Action::CloseMainWindow || job == Job::Brush || job == Job::ClearAxis
               || job == Job::MotifSearch) {
        // (The main window under a cut's or a save's own dialog ignores
        // the close as the tool windows do under theirs.)
        const QPair<QString, QString> shown = ErrorReporter::Last();
        QCOMPARE(shown.first, WorkInProgress::BusyTitle());
        QVERIFY2(shown.second.contains(QString("\"%1\"").arg(actionText)), qPrintable(shown.second));
    }
    QVERIFY(!closed || action != Action::CloseMainWindow);
    const bool answered = action == Action::OpenDataFile || action == Action::ImportProject
                          || action == Action::DeriveAttribute;
    QCOMPARE(unanswered, answered ? 1 : 0);
    QVERIFY(window.isVisible());
    QCOMPARE(window.GetDataSet(), data);
    QCOMPARE(window.GetCutCollection(), cuts);
    QCOMPARE(data->GetAttributeCount(), 3);
    QCOMPARE(data->GetItemCount(), rows);
    for (int c = 0; c < 3; ++c)
        for (int i = 0; i < rows; ++i)
            QCOMPARE(data->GetColumnData(c)[i], values[size_t(i)][size_t(c)]);
    QCOMPARE(CountParallelCoords(), toolWindows);
    QCOMPARE(window.GetLabelCollection()->GetBehaviorLabelCount(), 0);

    // The work ended on what it started with.
    switch (job) {
    case Job::Brush:
        QVERIFY(pcoords);
        QCOMPARE(view->GetAxisCollection()->GetAxisAtPosition(1)->GetRangeCount(), 1);
        QVERIFY(view->GetLineCollection()->HasSelection());
        break;
    case Job::ClearAxis:
        QVERIFY(pcoords);
        QCOMPARE(view->GetAxisCollection()->GetAxisAtPosition(0)->GetRangeCount(), 0);
        QVERIFY(!view->GetLineCollection()->HasSelection());
        break;
    case Job::Cut:
    case Job::SharpTransitions:
        QVERIFY(cuts->GetSegmentCount() > 1);
        QVERIFY2(window.statusBar()->currentMessage().startsWith(job == Job::Cut ? "Local Minima and Maxima: "
                                                                                 : "Sharp Transitions: "),
                 qPrintable(window.statusBar()->currentMessage()));
        break;
    case Job::Save: {
        const QList<QByteArray> lines = TestSupport::ReadFile(saved).split('\n');
        QCOMPARE(lines.first(), QByteArray("Acc_X,Acc_Y,Acc_Z"));
        QCOMPARE(lines.size(), rows + 2); // and the last line's end
        break;
    }
    case Job::MotifSearch:
        QVERIFY(motifs);
        QVERIFY(motifs->GetCandidates() && motifs->GetCandidates()->GetMotifCount() > 0);
        break;
    }
    QVERIFY(!WorkInProgress::Instance().IsBusy());
    QVERIFY(window.FindAction("Open Data File")->isEnabled());
    QVERIFY(window.FindAction("Import Project")->isEnabled());
    QVERIFY(window.FindAction("Parallel Coordinates")->isEnabled());
}

// What replaces the data, its segments or a tool window is not offered while
// work holds them, and comes back when the last of it ends; what only shows
// (the attribute entries, Help) stays.
void TestWorkKeepsData::replacingActionsAreOfferedOnlyWhenIdle()
{
    MainWindow window;
    window.SetDataSet(TestSupport::MakeDataSet({"a", "b"}, {{1, 2}, {3, 4}}));
    const QStringList replacing{"Open Data File", "Save Data File", "Import Project", "Parallel Coordinates",
                                "Motif Finder"};
    for (const QString& text : replacing)
        QVERIFY2(window.FindAction(text)->isEnabled(), qPrintable(text));
    QVERIFY(window.GetAutomaticCutsMenu()->isEnabled());
    {
        const WorkInProgress::Hold first("Save Data File");
        {
            const WorkInProgress::Hold second("Parallel Coordinates");
            QCOMPARE(WorkInProgress::Instance().GetRunning(), QString("Parallel Coordinates"));
        }
        // One job still runs.
        QCOMPARE(WorkInProgress::Instance().GetRunning(), QString("Save Data File"));
        for (const QString& text : replacing)
            QVERIFY2(!window.FindAction(text)->isEnabled(), qPrintable(text));
        QVERIFY(!window.GetAutomaticCutsMenu()->isEnabled());
        QVERIFY(!window.GetDeriveMenu()->isEnabled());
        QVERIFY(window.FindAction("Online Help")->isEnabled());
        DataSet* kept = window.GetDataSet();
        window.openFile();
        QCOMPARE(ErrorReporter::Last().second, WorkInProgress::BusyText("Open Data File", "Save Data File"));
        QCOMPARE(ModalSeam::AskedQuestions().size(), 0); // no wizard, no file chooser
        // A set handed over meanwhile (the window owns it) goes, unused.
        ErrorReporter::Clear();
        window.SetDataSet(TestSupport::MakeDataSet({"c"}, {{5}}));
        QCOMPARE(window.GetDataSet(), kept);
        QCOMPARE(ErrorReporter::Last().first, WorkInProgress::BusyTitle());
    }
    for (const QString& text : replacing)
        QVERIFY2(window.FindAction(text)->isEnabled(), qPrintable(text));
    QVERIFY(window.GetAutomaticCutsMenu()->isEnabled());
}

namespace {

BreltWizard* OpenWizard()
{
    for (QWidget* top : QApplication::topLevelWidgets())
        if (auto* wizard = qobject_cast<BreltWizard*>(top))
            return wizard;
    return nullptr;
}

QStringList LoggerNames()
{
    return {"Acc_X", "Acc_Y", "Acc_Z", "Comp_X", "Comp_Y", "Comp_Z", "Pressure"};
}

// Seven columns of a tag: a wave and its neighbours, as WaveRows.
std::vector<std::vector<double>> LoggerRows(int rows)
{
    std::vector<std::vector<double>> values = WaveRows(rows);
    for (int i = 0; i < rows; ++i) {
        std::vector<double>& row = values[size_t(i)];
        row.insert(row.end(),
                   {0.3 + 0.1 * std::sin(i * 0.1), 0.2 * std::cos(i * 0.07), 0.5 + 0.01 * (i % 5), 1013.0 + 0.001 * i});
    }
    return values;
}

std::vector<std::vector<double>> Columns(const DataSet& data)
{
    std::vector<std::vector<double>> columns;
    for (int c = 0; c < data.GetAttributeCount(); ++c)
        columns.emplace_back(data.GetColumnData(c), data.GetColumnData(c) + data.GetItemCount());
    return columns;
}

// The dead-reckoning wizard over the main window's data: its run has
// aligned the axes (six columns of its own) and computed VeDBA, so that
// Next writes a column and Cancel takes six away.
BreltWizard* WizardReadyToWrite(MainWindow& window)
{
    window.deadReckWizard();
    BreltWizard* wizard = OpenWizard();
    if (!wizard)
        return nullptr;
    wizard->next(); // Welcome -> Analysis Steps
    wizard->next(); // -> VL Alignment
    wizard->next(); // the aligned columns
    auto* vedba = qobject_cast<VedbaWizardPage*>(wizard->currentPage());
    if (!vedba)
        return nullptr;
    vedba->computeVeDBA();
    return vedba->GetResult() ? wizard : nullptr;
}

// Starts the long job; its window (where it has one) is opened first.
struct RunningJob
{
    QPointer<ParallelCoordsWidget> pcoords;
    QPointer<MotifWindow> motifs;
    ParallelCoords* view = nullptr;
    QString saved;
};

bool OpenJobWindow(Job job, MainWindow& window, int dialogRows, RunningJob* running)
{
    if (job == Job::Brush || job == Job::ClearAxis) {
        running->pcoords = OpenParallelCoords(window);
        if (!running->pcoords || !QTest::qWaitForWindowExposed(running->pcoords))
            return false;
        running->view = running->pcoords->GetView();
        if (job == Job::ClearAxis) {
            PCoordsBrush::SetDialogRows(dialogRows);
            Brush(running->view, 0, 0.8f, -0.2f);
            PCoordsBrush::SetDialogRows(1);
        }
    } else if (job == Job::MotifSearch) {
        window.showMotifs();
        running->motifs = window.findChild<MotifWindow*>();
        if (!running->motifs)
            return false;
        running->motifs->GetWindowSizeBox()->setValue(80);
        running->motifs->GetOverlapSizeBox()->setValue(80);
        running->motifs->GetThresholdBox()->setValue(0.9);
    }
    return true;
}

void RunJob(Job job, MainWindow& window, RunningJob* running)
{
    switch (job) {
    case Job::Brush: Brush(running->view, 1, 0.9f, -0.3f); break;
    case Job::ClearAxis: {
        const Axis* first = running->view->GetAxisCollection()->GetAxisAtPosition(0);
        ChooseFromNextMenu("Clear Axis Selection");
        running->view->ShowContextMenu(QPoint(int(first->GetCentreX()), running->view->height() / 2));
        break;
    }
    case Job::Cut:
    case Job::SharpTransitions:
        ModalSeam::PushDialogHandler([](QDialog*) { return int(QDialog::Accepted); });
        window.cutAutomationAttribute(job == Job::Cut ? 4 : 3); // "Local Minima and Maxima", "Sharp Transitions"
        break;
    case Job::Save:
        ModalSeam::PushAnswer(running->saved);
        window.saveDataFile();
        break;
    case Job::MotifSearch: running->motifs->ComputeMotifs(); break;
    }
}

// Whether the job reads the aligned columns the wizard's run wrote (a
// re-run writes over them): the parallel coordinates show every column,
// a save writes every one; the cuts and the motif search read the first.
bool ReadsTheRunsColumns(Job job)
{
    return job == Job::Brush || job == Job::ClearAxis || job == Job::Save;
}

} // namespace

// The dead-reckoning wizard is a window of its own, which the dialog of
// work in another window does not cover. Its Cancel (which takes the run's
// columns away), its Next (which writes a column) and a re-run (which
// writes over the run's columns) are taken from inside each long job's
// wait: what would change what the job reads is refused, saying which work
// runs, and goes through once the job has returned; the job ends on the
// data it started with (under the sanitizers: no use of a freed column).
void TestWorkKeepsData::wizardKeepsOffWhatWorkReads_data()
{
    QTest::addColumn<Job>("job");
    QTest::addColumn<WizardAction>("action");
    const QList<QPair<const char*, Job>> jobs{{"brush", Job::Brush},
                                              {"Clear Axis Selection", Job::ClearAxis},
                                              {"Local Minima and Maxima", Job::Cut},
                                              {"Sharp Transitions", Job::SharpTransitions},
                                              {"Save Data File", Job::Save},
                                              {"motif search", Job::MotifSearch}};
    const QList<QPair<const char*, WizardAction>> actions{{"the wizard's Cancel", WizardAction::Cancel},
                                                          {"the wizard's Next", WizardAction::Next},
                                                          {"a re-run of the wizard", WizardAction::Rerun}};
    for (const auto& job : jobs)
        for (const auto& action : actions)
            QTest::newRow(qPrintable(QString("%1, then %2").arg(job.first, action.first)))
                << job.second << action.second;
}

namespace {

// What the wizard does when asked from inside the job's wait.
struct WizardAsked
{
    bool stayed = false;
    int pageAfter = -1;
};

void AskWizard(BreltWizard* wizard, WizardAction action, WizardAsked* asked)
{
    ErrorReporter::Clear();
    switch (action) {
    case WizardAction::Cancel:
        wizard->button(QWizard::CancelButton)->click();
        asked->stayed = wizard->isVisible();
        break;
    case WizardAction::Next: wizard->next(); break;
    case WizardAction::Rerun:
        wizard->restart();
        wizard->next(); // Welcome -> Analysis Steps
        wizard->next(); // -> VL Alignment
        // The first run's columns are an earlier run's now: asked first.
        ModalSeam::PushAnswer(int(QMessageBox::Yes));
        wizard->next();
        break;
    }
    asked->pageAfter = wizard->currentId();
    ModalSeam::ClearAnswers();
}

// Refused, saying which work runs (or, for a re-run beside work that does
// not read the run's columns, gone through).
void CheckAnswered(WizardAction action, bool refused, const WizardAsked& asked)
{
    if (!refused) {
        QCOMPARE(asked.pageAfter, 15); // the re-run wrote over its own columns
        return;
    }
    const QPair<QString, QString> shown = ErrorReporter::Last();
    QVERIFY2(!shown.second.isEmpty(), "nothing was said");
    if (action == WizardAction::Cancel) {
        QVERIFY(asked.stayed);
        QCOMPARE(shown.first, WorkInProgress::BusyTitle());
        QVERIFY2(shown.second.contains("\"Cancel (DR Wizard)\""), qPrintable(shown.second));
    } else {
        QVERIFY2(shown.second.contains("is still running and reads the data set"), qPrintable(shown.second));
        QCOMPARE(asked.pageAfter, action == WizardAction::Next ? 15 : 17);
    }
}

// The work ended on what it started with; a save wrote one state, saved.
void CheckJobEnded(Job job, MainWindow& window, const RunningJob& running, const QStringList& names, int rows)
{
    switch (job) {
    case Job::Brush:
        QCOMPARE(running.view->GetAxisCollection()->GetAxisAtPosition(1)->GetRangeCount(), 1);
        QVERIFY(running.view->GetLineCollection()->HasSelection());
        break;
    case Job::ClearAxis:
        QCOMPARE(running.view->GetAxisCollection()->GetAxisAtPosition(0)->GetRangeCount(), 0);
        QVERIFY(!running.view->GetLineCollection()->HasSelection());
        break;
    case Job::Cut:
    case Job::SharpTransitions: QVERIFY(window.GetCutCollection()->GetSegmentCount() > 1); break;
    case Job::Save: {
        const QList<QByteArray> lines = TestSupport::ReadFile(running.saved).split('\n');
        QCOMPARE(QString::fromUtf8(lines.first()), names.join(','));
        QCOMPARE(lines.size(), rows + 2);
        QVERIFY(!window.HasUnsavedColumns());
        break;
    }
    case Job::MotifSearch:
        QVERIFY(running.motifs->GetCandidates() && running.motifs->GetCandidates()->GetMotifCount() > 0);
        break;
    }
}

// Once the work has returned, the wizard does what was asked.
void AskWizardAgain(Job job, WizardAction action, BreltWizard* wizard, MainWindow& window, const RunningJob& running)
{
    const DataSet* data = window.GetDataSet();
    ErrorReporter::Clear();
    switch (action) {
    case WizardAction::Cancel:
        wizard->button(QWizard::CancelButton)->click();
        QVERIFY(!wizard->isVisible());
        QCOMPARE(*data->GetAttributeNames(), LoggerNames());
        // A window on the columns that went closes, as it says.
        if (job == Job::Brush || job == Job::ClearAxis) {
            QTRY_VERIFY(!running.pcoords || !running.pcoords->isVisible());
            QCOMPARE(ErrorReporter::Last().first, ColumnWatch::GoneTitle());
        }
        break;
    case WizardAction::Next:
        wizard->next();
        QCOMPARE(wizard->currentId(), 14);
        QCOMPARE(data->GetAttributeNames()->last(), QString("VeDBA"));
        if (job == Job::Save)
            QTRY_VERIFY(window.HasUnsavedColumns());
        wizard->reject();
        break;
    case WizardAction::Rerun: wizard->reject(); break;
    }
    // Nothing refused now; a window on columns the wizard took back says so.
    for (const auto& shown : ErrorReporter::Shown())
        QVERIFY2(shown.first == ColumnWatch::GoneTitle(), qPrintable(shown.second));
}

} // namespace

void TestWorkKeepsData::wizardKeepsOffWhatWorkReads()
{
    QFETCH(Job, job);
    QFETCH(WizardAction, action);
    const int rows = job == Job::MotifSearch ? 2400 : 400;
    MainWindow window;
    window.show();
    DataSet* data = TestSupport::MakeDataSet(LoggerNames(), LoggerRows(rows));
    window.SetDataSet(data);
    QPointer<BreltWizard> wizard = WizardReadyToWrite(window);
    QVERIFY(wizard);
    QCOMPARE(wizard->currentId(), 15);
    const QStringList names = *data->GetAttributeNames();
    QCOMPARE(names.size(), 13);
    const std::vector<std::vector<double>> columns = Columns(*data);
    QTemporaryDir dir;
    RunningJob running;
    running.saved = dir.filePath("saved.csv");
    QVERIFY(OpenJobWindow(job, window, m_DialogRows, &running));

    WizardAsked asked;
    WhenProgressShows inject([&]() { AskWizard(wizard, action, &asked); });
    RunJob(job, window, &running);
    QVERIFY(inject.ran);
    QVERIFY(inject.busy);
    CheckAnswered(action, action != WizardAction::Rerun || ReadsTheRunsColumns(job), asked);
    QVERIFY(!QTest::currentTestFailed());
    QVERIFY(wizard);
    QCOMPARE(*data->GetAttributeNames(), names);
    QCOMPARE(Columns(*data), columns);
    CheckJobEnded(job, window, running, names, rows);
    QVERIFY(!QTest::currentTestFailed());
    QVERIFY(!WorkInProgress::Instance().IsBusy());
    QVERIFY(!data->IsBeingRead());
    AskWizardAgain(job, action, wizard, window, running);
    if (running.pcoords)
        running.pcoords->close();
}

// A save counts as saved the state it wrote. Columns written before it are
// in the file and saved; a step refused during it leaves that state saved;
// the same step after it leaves the new column unsaved.
void TestWorkKeepsData::saveMarksTheStateItWrote()
{
    MainWindow window;
    window.show();
    DataSet* data = TestSupport::MakeDataSet(LoggerNames(), LoggerRows(300));
    window.SetDataSet(data);
    QPointer<BreltWizard> wizard = WizardReadyToWrite(window);
    QVERIFY(wizard);
    QVERIFY(window.HasUnsavedColumns());
    QTemporaryDir dir;
    const QString path = dir.filePath("state.csv");
    QString refusal;
    WhenProgressShows inject([&]() {
        wizard->next();
        refusal = ErrorReporter::Last().second;
    });
    ModalSeam::PushAnswer(path);
    window.saveDataFile();
    QVERIFY(inject.ran);
    QVERIFY2(refusal.contains("\"Save Data File\" is still running"), qPrintable(refusal));
    QCOMPARE(wizard->currentId(), 15);
    QVERIFY(!window.HasUnsavedColumns());
    QCOMPARE(QString::fromUtf8(TestSupport::ReadFile(path).split('\n').first()), data->GetAttributeNames()->join(','));
    wizard->next();
    QCOMPARE(wizard->currentId(), 14);
    QTRY_VERIFY(window.HasUnsavedColumns());
    wizard->reject();
}

// A window whose columns went (as its watch tells it) while its own work
// runs stays until the work has returned, which then ends on what it
// started with, and closes then, as its message says.
void TestWorkKeepsData::windowToldToCloseDuringItsWorkClosesAfterIt()
{
    MainWindow window;
    window.show();
    window.SetDataSet(TestSupport::MakeDataSet({"Acc_X", "Acc_Y", "Acc_Z"}, WaveRows(400)));
    QPointer<ParallelCoordsWidget> pcoords = OpenParallelCoords(window);
    QVERIFY(pcoords);
    QVERIFY(QTest::qWaitForWindowExposed(pcoords));
    ParallelCoords* view = pcoords->GetView();
    bool stayed = false;
    WhenProgressShows inject([&]() {
        ColumnWatch::CloseWindow(pcoords, &window, ColumnWatch::GoneTitle(),
                                 ColumnWatch::GoneText("Acc_Y", pcoords->windowTitle()));
        stayed = pcoords && pcoords->isVisible();
    });
    Brush(view, 1, 0.9f, -0.3f);
    QVERIFY(inject.ran);
    QVERIFY(stayed);
    QCOMPARE(ErrorReporter::Last().first, ColumnWatch::GoneTitle());
    QTRY_VERIFY(!pcoords || !pcoords->isVisible());
}

KELVORA_TEST_MAIN(TestWorkKeepsData)
#include "tst_workkeepsdata.moc"
