// The "Temporal Lens Study" launcher: its buttons, the windows it opens on
// its data set and labels, their lifetime, and its refusal without data.
#include "Common/Widgets/toolwindowregistry.h"
#include "Common/Widgets/windowfit.h"
#include "DataHandler/dataset.h"
#include "GUI/mainwindow.h"
#include "TemporalLens/Widgets/baseuserwidget.h"
#include "TemporalLens/Widgets/focuscontextstudywidget.h"
#include "TemporalLens/Widgets/linegraphstudywidget.h"
#include "TemporalLens/Widgets/temporallensuserwindow.h"
#include "TemporalLens/Widgets/temporallenswindows.h"
#include "TemporalLens/Widgets/zoomstudywidget.h"
#include "TemporalLens/studylabelinstance.h"
#include "testmain.h"
#include "testsupport.h"

#include <QAction>
#include <QPointer>
#include <QPushButton>
#include <QtTest>
#include <memory>

namespace {

// Presses the buttons of a TemporalLensUserWindow and checks the windows that result: their
// titles, sizes, shared data and labels, and when they are deleted. The launcher borrows its data
// set, so the tests declare the data first and let it outlive the launcher. The windows it opens
// here have no parent widget, which leaves their deletion to the launcher rather than to Qt's
// parent and child rule. The data is one column of 500 rows counting 0 to 6 over and over. The
// last two tests reach the launcher through the registry and the main window.
std::unique_ptr<DataSet> LauncherData()
{
    std::vector<double> wave(500);
    for (int i = 0; i < 500; ++i)
        wave[size_t(i)] = double(i % 7);
    return TestSupport::MakeColumnDataSet({"wave"}, {wave});
}

} // namespace

class TestTemporalLensStudy : public QObject
{
    Q_OBJECT

private slots:
    // A screen on which the windows fit at the sizes the launcher gives.
    void initTestCase() { WindowFit::SetFreeArea(QRect(0, 0, 1920, 1200)); }
    void cleanupTestCase() { WindowFit::SetFreeArea(QRect()); }

    void buttons()
    {
        auto data = LauncherData();
        TemporalLensUserWindow launcher(data.get());
        QCOMPARE(launcher.windowTitle(), QString("Temporal Lens Study"));
        QCOMPARE(launcher.minimumWidth(), 210);
        QVERIFY(!launcher.parent());
        // The order is part of what is checked: opensWindows picks buttons by position. Text alone
        // would not do, since "Zoom Plot" appears twice, at 10 and at 13.
        const QStringList texts = {"Line Graph",           "Pixel Plot",       "2D Pixel Plot",
                                   "River Plot",           "Signal Lens Plot", "Smooth Signal Lens Plot",
                                   "Pixel Lens Plot",      "River Lens Plot",  "Stack Zoom Plot",
                                   "Focus & Context Plot", "Zoom Plot",        "Stack Lens Plot",
                                   "Chrono Lens Plot",     "Zoom Plot",        "Bookmark Plot"};
        const QList<QPushButton*> buttons = launcher.GetButtons();
        QCOMPARE(buttons.size(), texts.size());
        for (int i = 0; i < buttons.size(); ++i) {
            // Shown as written ("&&" shows one "&" rather than a shortcut).
            QCOMPARE(buttons.at(i)->text().replace("&&", "&"), texts.at(i));
            // A single "&" in a button's text would make the next character a shortcut and vanish
            // from view. An empty mnemonic proves that the one in "Focus & Context Plot" was
            // escaped.
            QVERIFY(QKeySequence::mnemonic(buttons.at(i)->text()).isEmpty());
            QCOMPARE(buttons.at(i)->maximumWidth(), 200);
            QVERIFY2(buttons.at(i)->isEnabled(), qPrintable(texts.at(i)));
            QVERIFY(buttons.at(i)->toolTip().isEmpty());
        }
        // In the column, top to bottom.
        launcher.show();
        // Positions are settled by the layout once the window is shown; before that, comparing the
        // y values would mean nothing.
        QVERIFY(QTest::qWaitForWindowExposed(&launcher));
        for (int i = 1; i < buttons.size(); ++i)
            QVERIFY(buttons.at(i)->y() > buttons.at(i - 1)->y());
    }

    void labels()
    {
        auto data = LauncherData();
        TemporalLensUserWindow launcher(data.get());
        StudyLabelCollection* labels = launcher.GetLabels();
        QCOMPARE(labels->GetLabelCount(), 3);
        // The pairs hold QColor, so the global colours are converted here and compare directly
        // with what a label returns.
        const QList<QPair<QString, QColor>> expected = {
            {"label1", Qt::black}, {"label2", Qt::green}, {"label3", Qt::red}};
        for (int i = 0; i < 3; ++i) {
            QCOMPARE(labels->GetLabel(i)->GetName(), expected.at(i).first);
            QCOMPARE(labels->GetLabel(i)->GetColor(), expected.at(i).second);
            QCOMPARE(labels->GetLabel(i)->GetSectionCount(), 0);
        }
    }

    void opensWindows_data()
    {
        QTest::addColumn<int>("button");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QSize>("size");
        // Each row gives a button's position, the title of its window and the size the launcher
        // asks for. The line graph is the one taller window, at 500. Positions 11 to 14, the scene
        // windows, are left out.
        QTest::newRow("line graph") << 0 << "Traditional Line Graph" << QSize(900, 500);
        QTest::newRow("pixel") << 1 << "Pixel Graph" << QSize(900, 200);
        QTest::newRow("2-D pixel") << 2 << "2D Pixel Plot Graph" << QSize(900, 200);
        QTest::newRow("river") << 3 << "River Graph" << QSize(900, 200);
        QTest::newRow("signal lens") << 4 << "Signal Lens Graph" << QSize(900, 200);
        QTest::newRow("smooth signal lens") << 5 << "Smooth Signal Lens Graph" << QSize(900, 200);
        QTest::newRow("pixel lens") << 6 << "Pixel Lens Graph" << QSize(900, 200);
        QTest::newRow("river lens") << 7 << "River Lens Graph" << QSize(900, 200);
        QTest::newRow("focus and context") << 9 << "Focus & Context Graph" << QSize(900, 200);
        QTest::newRow("zoom") << 10 << "Zoom Graph" << QSize(900, 200);
        QTest::newRow("stack zoom") << 8 << "Stack Zoom Graph" << QSize(900, 200);
    }

    void opensWindows()
    {
        QFETCH(int, button);
        QFETCH(QString, title);
        QFETCH(QSize, size);
        auto data = LauncherData();
        // Held by pointer so that it can be destroyed in the middle of the test while the data is
        // still alive.
        auto launcher = std::make_unique<TemporalLensUserWindow>(data.get());
        launcher->GetButtons().at(button)->click();
        launcher->GetButtons().at(button)->click();
        const QList<QWidget*> windows = launcher->GetOpenedWindows();
        QCOMPARE(windows.size(), 2); // each press one more window
        QVERIFY(windows.at(0) != windows.at(1));
        for (QWidget* window : windows) {
            auto* study = qobject_cast<BaseUserWidget*>(window);
            QVERIFY(study);
            QCOMPARE(study->windowTitle(), title);
            // Without a parent, nothing in Qt would delete the window along with the launcher, so
            // the checks at the end of this test rest on the launcher's own clean-up.
            QVERIFY(!study->parent());
            QVERIFY(study->isVisible());
            // As the launcher sizes it, or as small as its controls allow.
            QCOMPARE(study->size(), size.expandedTo(study->minimumSizeHint()));
            QCOMPARE(study->GetDataSet(), data.get());
            QCOMPARE(study->GetLabels(), launcher->GetLabels());
        }
        // Deleted with the launcher, so none outlives the data it borrows.
        QPointer<QWidget> first = windows.at(0);
        QPointer<QWidget> second = windows.at(1);
        first->close(); // closing only hides
        // Still set after closing, so the launcher's list keeps valid pointers to windows the user
        // has closed, and they remain until the launcher goes.
        QVERIFY(first);
        launcher.reset();
        QVERIFY(!first);
        QVERIFY(!second);
    }

    void windowsShareLabels()
    {
        auto data = LauncherData();
        TemporalLensUserWindow launcher(data.get());
        // Calls the slots directly instead of clicking. The list keeps the order of opening, which
        // is why the casts below can rely on positions 0 and 1.
        launcher.openLineGraphWidget();
        launcher.openFocusContextWidget();
        const QList<QWidget*> windows = launcher.GetOpenedWindows();
        QCOMPARE(windows.size(), 2);
        auto* line = qobject_cast<LineGraphStudyWidget*>(windows.at(0));
        auto* fc = qobject_cast<FocusContextStudyWidget*>(windows.at(1));
        QVERIFY(line && fc);
        QCOMPARE(line->GetLabels(), fc->GetLabels());
        // A section given to one of the shared labels is the launcher's.
        line->GetLabels()->GetLabel(1)->AddSection({10, 20});
        // The section was added through the line graph window; finding it in the launcher's
        // collection shows that the windows hold the same labels and not copies. Labels start
        // without sections, so the count goes from 0 to 1.
        QCOMPARE(launcher.GetLabels()->GetLabel(1)->GetSectionCount(), 1);
    }

    void factory()
    {
        ToolWindowRegistry registry;
        RegisterTemporalLensWindows(registry);
        QVERIFY(registry.Contains("Temporal Lens Study"));

        QWidget mainWindow;
        ToolWindowContext context;
        context.parent = &mainWindow;
        // The context has a parent but no data set, so the registry must refuse and give the error
        // texts in place of a window.
        ToolWindow refused = registry.Create("Temporal Lens Study", context);
        QVERIFY(!refused.window);
        QCOMPARE(refused.errorTitle, QString("Error - No Data Set"));
        QCOMPARE(refused.errorText, QString("Invalid Data Set. Please load a valid data set into the application."));

        auto data = LauncherData();
        context.data = data.get();
        ToolWindow made = registry.Create("Temporal Lens Study", context);
        QVERIFY(made.window);
        QVERIFY(!made.modal);
        auto* launcher = qobject_cast<TemporalLensUserWindow*>(made.window.get());
        QVERIFY(launcher);
        QCOMPARE(launcher->GetDataSet(), data.get());
        // A separate window that goes with the main window.
        QCOMPARE(launcher->parentWidget(), &mainWindow);
        QVERIFY(launcher->isWindow());
    }

    void closedBeforeTheDataIsReplaced()
    {
        MainWindow w;
        w.SetDataSet(LauncherData().release());
        w.FindAction("Temporal Lens Study")->trigger();
        TemporalLensUserWindow* launcher = nullptr;
        // Looks through all top-level widgets for the launcher, as it is a separate window.
        // Launchers from earlier tests were destroyed with those tests, so the one found belongs
        // to this main window.
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (auto* found = qobject_cast<TemporalLensUserWindow*>(widget))
                launcher = found;
        }
        QVERIFY(launcher);
        QVERIFY(launcher->isVisible());
        QCOMPARE(launcher->GetDataSet(), w.GetDataSet());
        launcher->openFocusContextWidget();
        QPointer<TemporalLensUserWindow> kept = launcher;
        // The list must not be empty here, since first() requires an element; the slot just called
        // has opened the window.
        QPointer<QWidget> study = launcher->GetOpenedWindows().first();
        w.SetDataSet(LauncherData().release());
        // Both must be gone as soon as the call returns, because no events are processed in
        // between. The study window has no parent to take it along, so it shows that the launcher
        // deletes its windows on this path too.
        QVERIFY(!kept);
        QVERIFY(!study);
    }
};

KELVORA_TEST_MAIN(TestTemporalLensStudy)
#include "tst_temporallensstudy.moc"
