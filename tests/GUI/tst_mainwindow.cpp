/*
 * Drives a real MainWindow under Qt Test to check its menus, which entries need data, how
 * registered factories turn into shown windows or run dialogs, and how open windows react when
 * columns or rows change. A typical test builds a window, gives it a small in-memory data set,
 * triggers an entry by its text and looks for the result among the application's top-level
 * widgets. Dialogs, questions and error messages go through ModalSeam and ErrorReporter, whose
 * static state is shared between tests, so a test clears the parts it is going to count. Edits are
 * made directly on the data set and announced with dataColumnsChanged before the windows are
 * checked again.
 */
#include "Common/Widgets/columnwatch.h"
#include "Common/Widgets/errorreporter.h"
#include "Common/Widgets/modalseam.h"
#include "CutHandler/cutcollection.h"
#include "DataHandler/dataset.h"
#include "DataHandler/Widgets/intmappedaction.h"
#include "GUI/cuttablelineplotwidget.h"
#include "GUI/mainwindow.h"
#include "Common/Widgets/toolwindowregistry.h"
#include "GUI/DataProcessor/pathcorrectiondialog.h"
#include "GUI/datatabledialog.h"
#include "GUI/vizattributeaction.h"
#include "GroundTruith/Widgets/groundtruithcomparisionwidget.h"
#include "Motifs/GrammarInduction/grammarinductionwindow.h"
#include "Motifs/Widgets/motifwindow.h"
#include "TemporalLens/BookmarkScene/bookmarkchilditem.h"
#include "TemporalLens/BookmarkScene/bookmarklineplot.h"
#include "TemporalLens/BookmarkScene/bookmarkmaingraphitem.h"
#include "TemporalLens/BookmarkScene/bookmarkscene.h"
#include "TemporalLens/BookmarkScene/bookmarkscenewidget.h"
#include "TemporalLens/BookmarkScene/chartsleafwindow.h"
#include "TemporalLens/BookmarkScene/nodestatswidget.h"
#include "TemporalLens/ChronoLenseScene/chronolensscene.h"
#include "TemporalLens/ChronoLenseScene/chronolenswidget.h"
#include "TemporalLens/StackLensScene/stacklensgraphitem.h"
#include "TemporalLens/StackLensScene/stacklensscene.h"
#include "TemporalLens/StackLensScene/stacklenswidget.h"
#include "TemporalLens/Visualizers/Widgets/signallensplot.h"
#include "TemporalLens/Visualizers/nonlineartimeplot.h"
#include "TemporalLens/Widgets/linegraphstudywidget.h"
#include "TemporalLens/Widgets/temporallensuserwindow.h"
#include "TemporalLens/Widgets/temporallenswindow.h"
#include "TemporalLens/ZoomScene/scenegraphitem.h"
#include "TemporalLens/ZoomScene/zoomscene.h"
#include "TemporalLens/ZoomScene/zoomscenegraphitem.h"
#include "TemporalLens/ZoomScene/zoomscenewidget.h"
#include "Visualizers/TimeIntensityGraph/Widgets/plotarealabelwidget.h"
#include "Visualizers/TimeIntensityGraph/Widgets/plotareawidget.h"
#include "Visualizers/TimeIntensityGraph/lineplot.h"
#include "Visualizers/TimeIntensityGraph/timeaxis.h"
#include "Visualizers/TimeIntensityGraph/verticalaxis.h"
#include "Visualizers/AttributePixelPlot/Widgets/attributepixelplotwidget.h"
#include "Visualizers/AttributePixelPlot/Widgets/attributepixelplotwindow.h"
#include "LabelHandler/labelcollection.h"
#include "testsupport.h"
#include "testmain.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QStatusBar>
#include <QToolBar>
#include <QScreen>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QtTest>
#include <functional>

namespace {

// Keeps the menu order, so comparing the result checks the position of the entries as well as
// their names. A submenu counts as one entry under its own text.
QStringList Texts(const QList<QAction*>& actions)
{
    QStringList texts;
    for (QAction* a : actions) {
        if (!a->isSeparator())
            texts << a->text();
    }
    return texts;
}

// Looks at the top-level titles only and needs an exact match. It gives null for an unknown title;
// menus() compares the titles first, so a missing menu fails there before the null could be used.
QMenu* Menu(MainWindow& w, const QString& title)
{
    for (QAction* a : w.menuBar()->actions()) {
        if (a->text() == title)
            return a->menu();
    }
    return nullptr;
}

// Two rows of seven values: each inner list is a row, not a column, so Acc_X holds 1 and 2. The
// caller passes the raw pointer on to SetDataSet and does not delete it.
DataSet* SevenColumns()
{
    return TestSupport::MakeDataSet({"Acc_X", "Acc_Y", "Acc_Z", "Comp_X", "Comp_Y", "Comp_Z", "VL_Presure"},
                                    {{1, 2, 3, 4, 5, 6, 7}, {2, 3, 4, 5, 6, 7, 8}});
}

// Triggering a menu entry returns nothing, so the window it opened has to be searched for by type.
// The first match wins and the order of the top-level widgets is not fixed, so the result is clear
// only while a single window of that type is alive.
template <class Window>
Window* OpenedWindow()
{
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* window = qobject_cast<Window*>(widget))
            return window;
    }
    return nullptr;
}

// A window the main window opens on a column, and the index of the column
// it reads (null: it reads the first column and keeps no choice).
struct FollowingWindow
{
    // Opens the window from its entry and returns the widget to watch, which may be a part of a
    // larger window. A null result fails the test that called it.
    std::function<QWidget*(MainWindow&)> open;
    // Returns -2 when the parts of one window disagree about the column, for example a combo box
    // and its plot. No expected index is negative, so the comparison then fails.
    std::function<int(QWidget*)> column;
};

// Builds the row for a scene inside the inspector: the member function pointer picks which scene
// to open, and the typed column reader is wrapped to take a plain QWidget.
template <class Scene>
FollowingWindow InspectorScene(void (TemporalLensWindow::*open)(), std::function<int(Scene*)> column)
{
    return {[open](MainWindow& w) -> QWidget* {
                w.FindAction("Temporal Data Inspector")->trigger();
                TemporalLensWindow* inspector = OpenedWindow<TemporalLensWindow>();
                (inspector->*open)();
                // The scene is a descendant of the inspector, so destroying the inspector destroys
                // it too and clears the test's guarded pointer.
                return inspector->findChild<Scene*>();
            },
            [column](QWidget* window) { return column(static_cast<Scene*>(window)); }};
}

} // namespace

// Lets QTest::addColumn and QFETCH carry the struct. The macro specialises a Qt template, so it
// has to stand at global scope, outside the unnamed namespace, and after the type is complete.
Q_DECLARE_METATYPE(FollowingWindow)

class TestMainWindow : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test runs the private slots in the order they are declared. A slot with the _data suffix
    // is not a test itself; it fills the table for the test of the same name, which then runs once
    // per row.
    void frame();
    void menus();
    void enablingRule_data();
    void enablingRule();
    void attributesMenu();
    void intMappedActionEmitsItsId();
    void builtWindowsAreRegistered();
    void registeredWindowOpensFromItsMenu_data();
    void registeredWindowOpensFromItsMenu();
    void registeredDialogRunsAndGoes();
    void toolWindowFitsTheScreen_data();
    void toolWindowFitsTheScreen();
    void failedWindowSaysWhy();
    void attributePixelPlotOpensOnTheData();
    void windowsFollowTheirColumn_data();
    void windowsFollowTheirColumn();
    void dataTableShowsTheColumnsNow();
    void lensWindowsFollowTheData();
};

void TestMainWindow::frame()
{
    MainWindow w;
    QCOMPARE(w.windowTitle(), QString("Kelvora v2.5"));
    QCOMPARE(w.size(), QSize(1100, 800));
    // Found by object name, which is separate from the visible title checked below; both have to
    // be kept.
    QToolBar* bar = w.findChild<QToolBar*>("Graph Options");
    QVERIFY(bar);
    QCOMPARE(bar->windowTitle(), QString("Graph Options"));
    QStringList buttons;
    for (QPushButton* b : bar->findChildren<QPushButton*>())
        buttons << b->text();
    // Only membership is checked, so further buttons on the bar do not break the test.
    QVERIFY(buttons.contains("Cut Graph"));
    QVERIFY(buttons.contains("Merge Graph"));
    QVERIFY(bar->findChild<QCheckBox*>());
    QCOMPARE(bar->findChild<QCheckBox*>()->text(), QString("Axis Overlay"));
    QVERIFY(w.GetDataSet() == nullptr);
}

// Compares whole lists, so adding, renaming or moving an entry means changing the expected list
// here too.
void TestMainWindow::menus()
{
    MainWindow w;
    QCOMPARE(Texts(w.menuBar()->actions()), QStringList({"File", "Visualization", "Tools", "Settings", "Help"}));
    QCOMPARE(Texts(Menu(w, "File")->actions()),
             QStringList({"Open Data File", "Save Data File", "Import Project", "Export Project",
                          "Export Label Summary", "Exit"}));
    QCOMPARE(Texts(Menu(w, "Visualization")->actions()),
             QStringList({"Attributes", "Crystal Ball", "Chartleaf", "Path View (Map)", "Parallel Coordinates",
                          "Behavior Geo-Map", "Dead Reckoning (Space Time Cube)", "Rotation Vis (Pitch / Roll)",
                          "Dead Reckoning 3-D", "Temporal Data Inspector", "Temporal Lens Study",
                          "Attribute Pixel Plot"}));
    QCOMPARE(Texts(Menu(w, "Tools")->actions()),
             QStringList({"Derive Attributes", "Add Template", "Merge Labels", "Dead Reckoning Wizard",
                          "Data Table", "Ground Truith Comparision", "Motif Finder",
                          "Motif Finder (Grammar Induction)", "Motif Finder (Correlation Induction)",
                          "Automatic Cuts", "Import Video"}));
    QCOMPARE(Texts(Menu(w, "Settings")->actions()), QStringList({"Axes Settings", "Template Database"}));
    QCOMPARE(Texts(Menu(w, "Help")->actions()), QStringList({"About", "Online Help"}));
    // In the expected texts a doubled ampersand is Qt's way to show a literal one; a single one
    // would mark a shortcut letter.
    QCOMPARE(Texts(w.GetDeriveMenu()->actions()),
             QStringList({"Moving Average", "ODBA", "Basic Function", "Derivative", "Normalize",
                          "Normalize Vector", "VeDBA", "Pitch and Roll", "Static && Dynamic Acceleration",
                          "More Operations"}));
    // Relies on "More Operations" being the last entry, as the comparison above has just
    // confirmed. A plain action without a submenu would give null here.
    QMenu* more = w.GetDeriveMenu()->actions().last()->menu();
    QVERIFY(more);
    QCOMPARE(Texts(more->actions()),
             QStringList({"GPS Import", "KML Export", "Compass Correction 3D", "Compass Correction", "Compass Offset",
                          "Compass Soft Iron", "Constant Value", "Speed Coefficients", "Dead Reckoning", "Energy",
                          "Heading", "Rotate", "Threshold", "Path Correction"}));
    // The attributes menu exists from the start but has no entries until a data set arrives.
    QVERIFY(w.GetAttributesMenu()->actions().isEmpty());
}

// The flag is the state expected before any data is loaded. "Exit" is true, for instance, while
// "Data Table" is false and has to change once data is set.
void TestMainWindow::enablingRule_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<bool>("alwaysOn");
    for (const char* text : {"Open Data File", "Export Label Summary", "Exit", "About", "Online Help", "Attributes"})
        QTest::newRow(text) << QString(text) << true;
    for (const char* text :
         {"Save Data File", "Import Project", "Export Project", "Crystal Ball", "Parallel Coordinates", "Chartleaf",
          "Behavior Geo-Map", "Dead Reckoning (Space Time Cube)", "Path View (Map)", "Rotation Vis (Pitch / Roll)",
          "Ground Truith Comparision", "Add Template", "Merge Labels", "Dead Reckoning Wizard", "Data Table",
          "Axes Settings", "Template Database", "Derive Attributes", "Dead Reckoning 3-D", "Temporal Data Inspector",
          "Temporal Lens Study", "Motif Finder", "Motif Finder (Grammar Induction)",
          "Motif Finder (Correlation Induction)", "Automatic Cuts", "Import Video", "Attribute Pixel Plot"})
        QTest::newRow(text) << QString(text) << false;
}

void TestMainWindow::enablingRule()
{
    QFETCH(QString, action);
    QFETCH(bool, alwaysOn);
    MainWindow w;
    QAction* a = w.FindAction(action);
    // An entry that is itself a submenu, such as "Derive Attributes", may not be found as an
    // action. It is then looked up by menu title, and its menuAction is what carries the enabled
    // state.
    if (!a) {
        for (QMenu* m : w.findChildren<QMenu*>()) {
            if (m->title() == action)
                a = m->menuAction();
        }
    }
    QVERIFY2(a, qPrintable(action));
    QCOMPARE(a->isEnabled(), alwaysOn);
    w.SetDataSet(SevenColumns());
    // Holds for both kinds of row: loading data enables the dependent entries and must not disable
    // the others.
    QVERIFY(a->isEnabled());
}

void TestMainWindow::attributesMenu()
{
    MainWindow w;
    w.SetDataSet(SevenColumns());
    const QList<QAction*> entries = w.GetAttributesMenu()->actions();
    QCOMPARE(Texts(entries),
             QStringList({"Acc_X", "Acc_Y", "Acc_Z", "Comp_X", "Comp_Y", "Comp_Z", "VL_Presure"}));
    // The index an entry carries has to equal its place in the menu, because that number stands
    // for the column. The entries are checkable but start out unchecked.
    for (int i = 0; i < entries.size(); ++i) {
        auto* entry = qobject_cast<VizAttributeAction*>(entries.at(i));
        QVERIFY(entry);
        QVERIFY(entry->isCheckable());
        QVERIFY(!entry->isChecked());
        QCOMPARE(entry->GetIndex(), i);
    }
    auto* third = qobject_cast<VizAttributeAction*>(entries.at(2));
    // qOverload is needed because QAction already has a triggered signal with a bool; the one
    // under test sends the column index.
    QSignalSpy spy(third, qOverload<int>(&VizAttributeAction::triggered));
    third->trigger();
    QCOMPARE(spy.count(), 1);
    // The third entry, Acc_Z, sends 2 because columns are counted from zero.
    QCOMPARE(spy.at(0).at(0).toInt(), 2);

    // A second data set replaces the entries.
    w.SetDataSet(TestSupport::MakeDataSet({"only"}, {{1}}));
    QCOMPARE(Texts(w.GetAttributesMenu()->actions()), QStringList({"only"}));
    QCOMPARE(w.GetDataSet()->GetAttributeCount(), 1);
}

// The id is a free number given at construction, not a position in a menu. It has to come back
// unchanged both through the int signal and through the getter.
void TestMainWindow::intMappedActionEmitsItsId()
{
    IntMappedAction action("VeDBA", 5, nullptr);
    QSignalSpy spy(&action, qOverload<int>(&IntMappedAction::triggered));
    action.trigger();
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.at(0).at(0).toInt(), 5);
    QCOMPARE(action.GetId(), 5);
}

void TestMainWindow::builtWindowsAreRegistered()
{
    MainWindow w;
    // The names are compared in sorted order, whatever menu they belong to; "Path Correction" sits
    // in the derive submenu, for example. A newly registered window has to be added here.
    QCOMPARE(w.GetToolWindowRegistry()->GetEntries(),
             QStringList({"Attribute Pixel Plot", "Axes Settings", "Behavior Geo-Map", "Chartleaf", "Crystal Ball", "Data Table",
                          "Dead Reckoning (Space Time Cube)", "Dead Reckoning 3-D", "Dead Reckoning Wizard",
                          "Ground Truith Comparision", "Merge Labels", "Motif Finder",
                          "Motif Finder (Correlation Induction)", "Motif Finder (Grammar Induction)",
                          "Parallel Coordinates", "Path Correction", "Path View (Map)", "Rotation Vis (Pitch / Roll)",
                          "Template Database", "Temporal Data Inspector", "Temporal Lens Study"}));
    // With a default context the factory has to return an empty result instead of building a
    // window without data.
    QVERIFY(!w.GetToolWindowRegistry()->Create("Crystal Ball", ToolWindowContext()).window);
}

void TestMainWindow::registeredWindowOpensFromItsMenu_data()
{
    QTest::addColumn<QString>("entry");
    QTest::newRow("a window not built before") << "Chartleaf";
    QTest::newRow("an extra entry") << "Motif Finder (Grammar Induction)";
    QTest::newRow("a built window made another way") << "Data Table";
    QTest::newRow("a visualisation entry at the menu's end") << "Attribute Pixel Plot";
}

void TestMainWindow::registeredWindowOpensFromItsMenu()
{
    QFETCH(QString, entry);
    // Clears the questions recorded by earlier tests, so that the emptiness check further down
    // speaks for this window alone.
    ModalSeam::ClearAsked();
    MainWindow w;
    ToolWindowContext given;
    QPointer<QWidget> made;
    int calls = 0;
    w.GetToolWindowRegistry()->Register(entry, [&](const ToolWindowContext& context) {
        ++calls;
        given = context;
        made = new QWidget();
        made->setWindowTitle(entry);
        return ToolWindow::Modeless(made);
    });
    // Without data the entry is disabled; the window needs a data set.
    QVERIFY(!w.FindAction(entry)->isEnabled());
    w.SetDataSet(SevenColumns());
    QVERIFY(w.FindAction(entry)->isEnabled());
    w.FindAction(entry)->trigger();
    QCOMPARE(calls, 1);
    QVERIFY(made);
    // The factory never shows the widget, so being visible proves that the main window did it.
    QVERIFY(made->isVisible());
    QCOMPARE(made->windowTitle(), entry);
    // Pointers are compared, not contents: the tool window has to work on the main window's own
    // data, cuts and labels, not on copies.
    QCOMPARE(given.parent, &w);
    QCOMPARE(given.data, w.GetDataSet());
    QCOMPARE(given.cuts, w.GetCutCollection());
    QCOMPARE(given.labels, w.GetLabelCollection());
    QCOMPARE(given.labelTabs, w.GetLabeledDataTab());
    QVERIFY(given.segmentsChanged);
    QVERIFY(!w.HasUnsavedSegments());
    // Calling the callback has to reach the main window, which then counts its segments as
    // unsaved. The check just before shows that opening the window alone does not do so.
    given.segmentsChanged();
    QVERIFY(w.HasUnsavedSegments());
    QVERIFY(w.statusBar()->currentMessage().isEmpty());
    QVERIFY(ModalSeam::AskedQuestions().isEmpty());
    // It borrows the data that a new data set replaces.
    w.SetDataSet(SevenColumns());
    // QPointer turns null when its object is destroyed, so this proves the window is already gone
    // when SetDataSet returns, not merely hidden.
    QVERIFY(!made);
}

void TestMainWindow::registeredDialogRunsAndGoes()
{
    ModalSeam::ClearAsked();
    MainWindow w;
    QPointer<QDialog> made;
    w.GetToolWindowRegistry()->Register("Crystal Ball", [&made](const ToolWindowContext& context) {
        made = new QDialog(context.parent);
        made->setWindowTitle("Crystal Ball");
        return ToolWindow::Modal(made);
    });
    w.SetDataSet(SevenColumns());
    QDialog* ran = nullptr;
    // The handler takes the place of the dialog's own event loop, so the test does not wait for a
    // user. The pointer it keeps is only tested for null later, since the dialog has been deleted
    // by then.
    ModalSeam::PushDialogHandler([&ran](QDialog* dialog) {
        ran = dialog;
        return int(QDialog::Accepted);
    });
    w.FindAction("Crystal Ball")->trigger();
    QVERIFY(ran);
    // Running a dialog is recorded like a question, under the dialog's window title. One record
    // means it ran exactly once.
    QCOMPARE(ModalSeam::AskedQuestions().size(), 1);
    QCOMPARE(ModalSeam::AskedQuestions().first().title, QString("Crystal Ball"));
    QVERIFY(!made); // freed once it has run
}

// Each oversized row exceeds the screen in one direction only, so the test also shows that the
// other direction is left alone.
void TestMainWindow::toolWindowFitsTheScreen_data()
{
    QTest::addColumn<QSize>("asked");
    QTest::addColumn<bool>("shrunk");
    QTest::newRow("fits") << QSize(300, 200) << false;
    QTest::newRow("too wide") << QSize(5000, 200) << true;
    QTest::newRow("too tall") << QSize(300, 5000) << true;
}

void TestMainWindow::toolWindowFitsTheScreen()
{
    // A tool window that asks for more than the screen's free area opens
    // shrunk to it, leaving room for its frame; a smaller one keeps its size.
    QFETCH(QSize, asked);
    QFETCH(bool, shrunk);
    MainWindow w;
    QPointer<QWidget> made;
    w.GetToolWindowRegistry()->Register("Chartleaf", [&](const ToolWindowContext&) {
        made = new QWidget();
        // The size is requested inside the factory, before the main window shows the widget, so
        // the limit has to be applied on the way to the screen.
        made->resize(asked);
        return ToolWindow::Modeless(made);
    });
    w.SetDataSet(SevenColumns());
    w.FindAction("Chartleaf")->trigger();
    QVERIFY(made);
    const QSize room = w.screen()->availableGeometry().size() - QSize(16, 48);
    // boundedTo takes the smaller value for width and height separately. With a free area of 1920
    // by 1080 the room is 1904 by 1032, so 5000 by 200 becomes 1904 by 200.
    QCOMPARE(made->size(), shrunk ? asked.boundedTo(room) : asked);
    delete made;
}

void TestMainWindow::failedWindowSaysWhy()
{
    ErrorReporter::Clear();
    MainWindow w;
    w.GetToolWindowRegistry()->Register("Chartleaf", [](const ToolWindowContext&) {
        // A failed result carries a title and a text instead of a window; showing them is left to
        // the main window.
        return ToolWindow::Failed("Error reading file", "Error reading file: Unable to open data file.");
    });
    w.SetDataSet(SevenColumns());
    // Counted before the trigger, so that an empty or half-built window left behind by the failure
    // would show up as a difference.
    const int windows = QApplication::topLevelWidgets().size();
    w.FindAction("Chartleaf")->trigger();
    QCOMPARE(ErrorReporter::Shown().size(), 1);
    QCOMPARE(ErrorReporter::Last().first, QString("Error reading file"));
    QCOMPARE(ErrorReporter::Last().second, QString("Error reading file: Unable to open data file."));
    QCOMPARE(QApplication::topLevelWidgets().size(), windows);
    QVERIFY(w.statusBar()->currentMessage().isEmpty());
    // Unregistered again: nothing opens and nothing is reported.
    w.GetToolWindowRegistry()->Register("Chartleaf", ToolWindowFactory());
    w.FindAction("Chartleaf")->trigger();
    QVERIFY(w.statusBar()->currentMessage().isEmpty());
    QCOMPARE(ErrorReporter::Shown().size(), 1);
    QCOMPARE(QApplication::topLevelWidgets().size(), windows);
}

void TestMainWindow::attributePixelPlotOpensOnTheData()
{
    MainWindow w;
    w.SetDataSet(SevenColumns());
    w.FindAction("Attribute Pixel Plot")->trigger();
    // A guarded pointer, because the window is expected to be destroyed during the test and a
    // plain pointer would dangle at the last check.
    QPointer<AttributePixelPlotWindow> window;
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (auto* found = qobject_cast<AttributePixelPlotWindow*>(top))
            window = found;
    }
    QVERIFY(window);
    QVERIFY(window->isVisible());
    QVERIFY(window->testAttribute(Qt::WA_DeleteOnClose));
    QVERIFY(!window->isModal());
    QCOMPARE(window->windowTitle(), QString("Attribute Pixel Plot"));
    QCOMPARE(window->GetPlot()->GetDataSet(), w.GetDataSet());
    // One list item per column, in column order, so item 6 is the last of the seven.
    QCOMPARE(window->GetAttributeList()->count(), 7);
    QCOMPARE(window->GetAttributeList()->item(6)->text(), QString("VL_Presure"));
    // The plot opens with some attributes already chosen, so the user does not start with an empty
    // picture.
    QVERIFY(!window->GetPlot()->GetAttributes().isEmpty());
    // Closed before the data it borrows is replaced.
    w.SetDataSet(SevenColumns());
    QVERIFY(!window);
}

// Each row tells how to open one kind of window and how to read back the column it shows. Where a
// window shows its column in two places, the reader compares them, so that an update reaching only
// one of them is caught.
void TestMainWindow::windowsFollowTheirColumn_data()
{
    QTest::addColumn<FollowingWindow>("window");
    QTest::newRow("chartleaf") << FollowingWindow{
        [](MainWindow& w) -> QWidget* {
            w.FindAction("Chartleaf")->trigger();
            return OpenedWindow<ChartsleafWindow>();
        },
        [](QWidget* window) {
            auto* chartleaf = static_cast<ChartsleafWindow*>(window);
            const int shown = chartleaf->GetScene()->GetRoot()->GetDataAttribute();
            return chartleaf->GetAttributeCombo()->currentIndex() == shown ? shown : -2;
        }};
    QTest::newRow("chartleaf statistics") << FollowingWindow{
        [](MainWindow& w) -> QWidget* {
            w.FindAction("Chartleaf")->trigger();
            BookmarkMainGraphItem* root = OpenedWindow<ChartsleafWindow>()->GetScene()->GetRoot();
            root->viewStats();
            // value(0) gives null instead of asserting when no statistics window was opened, and
            // the test then fails on its own check.
            return root->GetOpenStatistics().value(0);
        },
        [](QWidget* window) {
            // Checks the numbers as well as the combo box. The mean of "a" is (1 + 2 + 3 + 4) / 4
            // = 2.5, while "x" would give 9 and "b" 6.5, so reading a wrong column cannot pass.
            auto* statistics = static_cast<NodeStatsWidget*>(window);
            // "a" holds 1 .. 4: its mean over every row.
            return statistics->GetMeanField()->text() == "2.5" ? statistics->GetAttributeCombo()->currentIndex() : -2;
        }};
    QTest::newRow("ground truth") << FollowingWindow{
        [](MainWindow& w) -> QWidget* {
            // Static, so the folder and the file in it outlive this function and remain while the
            // window is open; it is removed when the program ends.
            static QTemporaryDir dir;
            // The answer has to be queued before the trigger, because opening this window asks for
            // a file and takes the path from the queue.
            ModalSeam::PushAnswer(TestSupport::WriteFile(dir.filePath("truth.txt"), "walk,1,2\n"));
            w.FindAction("Ground Truith Comparision")->trigger();
            return OpenedWindow<GroundTruithComparisionWidget>();
        },
        [](QWidget* window) {
            auto* truth = static_cast<GroundTruithComparisionWidget*>(window);
            const int shown = truth->GetLinePlotWidget()->GetPlot(0)->GetAttributeID();
            return truth->GetAttributeBox()->currentIndex() == shown ? shown : -2;
        }};
    QTest::newRow("path correction") << FollowingWindow{
        [](MainWindow& w) -> QWidget* {
            w.FindAction("Path Correction")->trigger();
            PathCorrectionDialog* dialog = OpenedWindow<PathCorrectionDialog>();
            // Both boxes are set to "a", the first column at this point. setCurrentIndex does not
            // emit activated, which Qt keeps for choices made by the user, so the signal is sent
            // by hand.
            for (QComboBox* box : {dialog->m_Heading, dialog->m_Speed}) {
                box->setCurrentIndex(0);
                emit box->activated(0);
            }
            return dialog;
        },
        [](QWidget* window) {
            auto* dialog = static_cast<PathCorrectionDialog*>(window);
            const int shown = dialog->m_Heading->currentIndex();
            // The text is checked too: an index can be right while the box still lists old names.
            return dialog->m_Speed->currentIndex() == shown && dialog->m_Heading->currentText() == "a" ? shown : -2;
        }};
    QTest::newRow("study line graph") << FollowingWindow{
        [](MainWindow& w) -> QWidget* {
            w.FindAction("Temporal Lens Study")->trigger();
            TemporalLensUserWindow* launcher = OpenedWindow<TemporalLensUserWindow>();
            launcher->openLineGraphWidget();
            // The launcher is not the window under test; the line graph it opened is, and that is
            // taken from its list.
            return launcher->GetOpenedWindows().value(0);
        },
        [](QWidget* window) {
            auto* study = static_cast<LineGraphStudyWidget*>(window);
            const int shown = study->GetView()->GetPlot(0)->GetAttributeID();
            return study->GetAttributeCombo()->currentIndex() == shown ? shown : -2;
        }};
    QTest::newRow("zoom scene") << InspectorScene<ZoomSceneWidget>(
        &TemporalLensWindow::openZoomSceneWindow,
        [](ZoomSceneWidget* scene) { return scene->GetScene()->GetRootGraph()->GetPlot()->GetAttributeID(); });
    QTest::newRow("stack lens") << InspectorScene<StackLensWidget>(
        &TemporalLensWindow::openStackLens, [](StackLensWidget* scene) {
            const auto* levels = scene->GetScene()->GetLevels();
            const int shown = levels->first()->GetPlot()->GetAttributeID();
            // The levels of the stack show the same column, so one level left on the old index
            // counts as a failure.
            for (StackLensGraphItem* level : *levels)
                if (level->GetPlot()->GetAttributeID() != shown)
                    return -2;
            return shown;
        });
    QTest::newRow("chrono lens") << InspectorScene<ChronoLensWidget>(
        &TemporalLensWindow::openChronoLens,
        [](ChronoLensWidget* scene) { return scene->GetScene()->GetGraph()->GetPlot()->GetAttributeID(); });
    QTest::newRow("bookmark stack") << InspectorScene<BookmarkSceneWidget>(
        &TemporalLensWindow::openStackBookmarkWindow,
        [](BookmarkSceneWidget* scene) { return scene->GetScene()->GetRoot()->GetDataAttribute(); });
    // No column reader: for this window the test checks only that it stays open while "a" exists
    // and closes once "a" is gone.
    QTest::newRow("motif finder") << FollowingWindow{[](MainWindow& w) -> QWidget* {
                                                         w.FindAction("Motif Finder")->trigger();
                                                         return OpenedWindow<MotifWindow>();
                                                     },
                                                     nullptr};
    QTest::newRow("grammar induction") << FollowingWindow{
        [](MainWindow& w) -> QWidget* {
            w.FindAction("Motif Finder (Grammar Induction)")->trigger();
            return OpenedWindow<GrammarInductionWindow>();
        },
        nullptr};
}

// Opened on "a" while a run has taken "x" out before it: when the run is
// cancelled and "x" comes back, the window reads "a" where it is now; when
// "a" goes, the window closes and says so.
void TestMainWindow::windowsFollowTheirColumn()
{
    QFETCH(FollowingWindow, window);
    ErrorReporter::Clear();
    ModalSeam::ClearAnswers();
    MainWindow w;
    w.SetDataSet(TestSupport::MakeDataSet({"x", "a", "b"}, {{9, 1, 5}, {9, 2, 6}, {9, 3, 7}, {9, 4, 8}}));
    DataSet* data = w.GetDataSet();
    // The checkpoint has to be taken before "x" is removed, since restoring it is what brings "x"
    // back.
    const quint64 run = data->BeginColumnCheckpoint();
    data->RemoveAttribute(QString("x"));
    // Changing the data set and telling the windows are two steps; each change in this test is
    // followed by this call before a window is checked.
    w.dataColumnsChanged();
    QPointer<QWidget> opened = window.open(w);
    QVERIFY(opened);
    // Read now, because the closing message contains the title and the window will be gone by
    // then.
    const QString title = opened->windowTitle();
    if (window.column) {
        QCOMPARE(window.column(opened), 0);
        // Bringing "x" back in front moves "a" from index 0 to 1. A window that kept the bare
        // number 0 would now show "x".
        QVERIFY(data->RestoreColumnCheckpoint(run));
        w.dataColumnsChanged();
        QVERIFY(opened);
        QCOMPARE(data->GetAttributeIndex("a"), 1);
        QCOMPARE(window.column(opened), 1);
    }
    // "b" stands after "a", so its removal shifts nothing: the window has to stay open, on the
    // same column, without a message.
    data->RemoveAttribute(QString("b"));
    w.dataColumnsChanged();
    QVERIFY(opened);
    if (window.column)
        QCOMPARE(window.column(opened), 1);
    QVERIFY(ErrorReporter::Shown().isEmpty());
    data->RemoveAttribute(QString("a"));
    w.dataColumnsChanged();
    // Waits with the event loop running, because the window may be deleted later instead of inside
    // the call.
    QTRY_VERIFY(!opened);
    QVERIFY(ErrorReporter::Shown().contains({ColumnWatch::GoneTitle(), ColumnWatch::GoneText("a", title)}));
}

// The table names and reads the columns as they are after a change.
void TestMainWindow::dataTableShowsTheColumnsNow()
{
    ModalSeam::ClearAnswers();
    MainWindow w;
    w.SetDataSet(TestSupport::MakeDataSet({"x", "a", "b"}, {{9, 1, 5}, {9, 2, 6}}));
    QStringList headers;
    QString first;
    // Runs while the dialog counts as open, so the columns change underneath a table that is
    // already built. The results are stored and compared afterwards, because a failing QCOMPARE
    // does a bare return, which a lambda returning int cannot contain.
    ModalSeam::PushDialogHandler([&](QDialog* dialog) {
        auto* table = qobject_cast<DataTableDialog*>(dialog);
        if (!table)
            return int(QDialog::Rejected);
        w.GetDataSet()->RemoveAttribute(QString("x"));
        w.dataColumnsChanged();
        for (int c = 0; c < table->GetTable()->columnCount(); ++c)
            headers << table->GetTable()->horizontalHeaderItem(c)->text();
        // Second row, first column: 2 once "a" has moved to the front, but 9 if the table still
        // read "x".
        first = table->GetTable()->item(1, 0)->text();
        return int(QDialog::Accepted);
    });
    w.FindAction("Data Table")->trigger();
    QCOMPARE(headers, (QStringList{"a", "b"}));
    QCOMPARE(first, QString("2"));
}

// The inspector and Chartleaf, opened from their entries, over a column
// rewritten in place and then over rows merged in front: each draws the new
// values on an axis that holds them, lays its rows out anew, and keeps its
// lens and its stack on their rows.
void TestMainWindow::lensWindowsFollowTheData()
{
    ModalSeam::ClearAnswers();
    ErrorReporter::Clear();
    constexpr int kRows = 2000;
    constexpr int kFront = 300;
    std::vector<double> a(kRows), b(kRows);
    for (int i = 0; i < kRows; ++i) {
        // Repeats 0 to 49, so the column's maximum is 49; the other column stops at 6 and could
        // not be mistaken for it.
        a[size_t(i)] = double(i % 50);
        b[size_t(i)] = double(i % 7);
    }
    MainWindow w;
    // release() hands the raw pointer over, so the unique owner returned by the helper does not
    // delete the data set that the window is using.
    w.SetDataSet(TestSupport::MakeColumnDataSet({"a", "b"}, {a, b}).release());
    DataSet* data = w.GetDataSet();
    w.FindAction("Temporal Data Inspector")->trigger();
    w.FindAction("Chartleaf")->trigger();
    QPointer<TemporalLensWindow> inspector = OpenedWindow<TemporalLensWindow>();
    QPointer<ChartsleafWindow> chartleaf = OpenedWindow<ChartsleafWindow>();
    QVERIFY(inspector && chartleaf);
    SignalLensPlot* lens = inspector->GetSignalLensPlot();
    QTest::keyClick(lens, Qt::Key_Right); // a lens on row 19
    QCOMPARE(lens->GetModel().GetZoomStartIndex(), 19);
    // Adds a child plot over rows 500 to 700, far from both ends, so that a later shift of the
    // rows is plain to see.
    BookmarkChildItem* stack = chartleaf->GetScene()->GetRoot()->AddChildPlot(500, 700);
    QVERIFY(stack);
    // Collects the top of the value axis from four plots: the inspector's line graph, its lens,
    // the Chartleaf root and the child plot. As a lambda it reads them afresh at each call.
    const auto tops = [&] {
        return QVector<double>{double(inspector->GetLineGraph()->GetPlot(0)->GetVerticalAxis()->GetMaximum()),
                               double(lens->GetLinePlot()->GetVerticalAxis()->GetMaximum()),
                               double(chartleaf->GetScene()->GetRoot()->GetPlot()->GetVerticalAxis()->GetMaximum()),
                               double(stack->GetPlot()->GetVerticalAxis()->GetMaximum())};
    };
    QCOMPARE(tops(), QVector<double>(4, 49.0));

    // Raises the values to between 1000 and 1049. An axis that kept its old range would still end
    // at 49 and the new curve would lie outside it.
    for (int i = 0; i < kRows; ++i)
        a[size_t(i)] = 1000.0 + double(i % 50);
    QVERIFY(data->SetColumnValues(0, a.data(), kRows));
    w.dataColumnsChanged();
    QCOMPARE(tops(), QVector<double>(4, 1049.0));

    // Puts 300 rows in front of the 2000, which makes 2300 rows with 2299 as the last index.
    data->InsertItems(0, kFront);
    w.dataColumnsChanged();
    QVERIFY(inspector && chartleaf);
    QCOMPARE(inspector->GetLineGraph()->GetTimeAxis()->GetLastIndex(), kRows + kFront - 1);
    QCOMPARE(lens->GetModel().GetItemCount(), kRows + kFront);
    // The lens has to stay on the same data, not on the same number: row 19 is now row 319, and
    // the zoom still covers that one row.
    QCOMPARE(lens->GetModel().GetZoomStartIndex(), 19 + kFront);
    QCOMPARE(lens->GetModel().GetZoomEndIndex(), 19 + kFront);
    QCOMPARE(chartleaf->GetScene()->GetRoot()->GetPlot()->GetTimeAxis()->GetLastIndex(), kRows + kFront - 1);
    // The child plot moves in the same way, from rows 500 to 700 to rows 800 to 1000, and keeps
    // its length.
    QCOMPARE(stack->GetFirstRow(), 500 + kFront);
    QCOMPARE(stack->GetLastRow(), 700 + kFront);
    QVERIFY(ErrorReporter::Shown().isEmpty());
}

// The class with Q_OBJECT is defined in this source file instead of a header, so the generated moc
// code has to be included after it; without that the meta-object would be undefined at link time.
KELVORA_TEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
