#include "Common/Widgets/errorreporter.h"
#include "Common/Widgets/modalseam.h"
#include "CutHandler/cutcollection.h"
#include "DataHandler/dataset.h"
#include "DataHandler/Widgets/intmappedaction.h"
#include "GUI/mainwindow.h"
#include "Common/Widgets/toolwindowregistry.h"
#include "GUI/vizattributeaction.h"
#include "Visualizers/AttributePixelPlot/Widgets/attributepixelplotwidget.h"
#include "Visualizers/AttributePixelPlot/Widgets/attributepixelplotwindow.h"
#include "LabelHandler/labelcollection.h"
#include "testsupport.h"
#include "testmain.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QListWidget>
#include <QPointer>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QStatusBar>
#include <QToolBar>
#include <QScreen>
#include <QtTest>

namespace {

QStringList Texts(const QList<QAction*>& actions)
{
    QStringList texts;
    for (QAction* a : actions) {
        if (!a->isSeparator())
            texts << a->text();
    }
    return texts;
}

QMenu* Menu(MainWindow& w, const QString& title)
{
    for (QAction* a : w.menuBar()->actions()) {
        if (a->text() == title)
            return a->menu();
    }
    return nullptr;
}

DataSet* SevenColumns()
{
    return TestSupport::MakeDataSet({"Acc_X", "Acc_Y", "Acc_Z", "Comp_X", "Comp_Y", "Comp_Z", "VL_Presure"},
                                    {{1, 2, 3, 4, 5, 6, 7}, {2, 3, 4, 5, 6, 7, 8}});
}

} // namespace

class TestMainWindow : public QObject
{
    Q_OBJECT
private slots:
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
};

void TestMainWindow::frame()
{
    MainWindow w;
    QCOMPARE(w.windowTitle(), QString("Kelvora v2.5"));
    QCOMPARE(w.size(), QSize(1100, 800));
    QToolBar* bar = w.findChild<QToolBar*>("Graph Options");
    QVERIFY(bar);
    QCOMPARE(bar->windowTitle(), QString("Graph Options"));
    QStringList buttons;
    for (QPushButton* b : bar->findChildren<QPushButton*>())
        buttons << b->text();
    QVERIFY(buttons.contains("Cut Graph"));
    QVERIFY(buttons.contains("Merge Graph"));
    QVERIFY(bar->findChild<QCheckBox*>());
    QCOMPARE(bar->findChild<QCheckBox*>()->text(), QString("Axis Overlay"));
    QVERIFY(w.GetDataSet() == nullptr);
}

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
    QCOMPARE(Texts(w.GetDeriveMenu()->actions()),
             QStringList({"Moving Average", "ODBA", "Basic Function", "Derivative", "Normalize",
                          "Normalize Vector", "VeDBA", "Pitch and Roll", "Static && Dynamic Acceleration",
                          "More Operations"}));
    QMenu* more = w.GetDeriveMenu()->actions().last()->menu();
    QVERIFY(more);
    QCOMPARE(Texts(more->actions()),
             QStringList({"GPS Import", "KML Export", "Compass Correction 3D", "Compass Correction", "Compass Offset",
                          "Compass Soft Iron", "Constant Value", "Speed Coefficients", "Dead Reckoning", "Energy",
                          "Heading", "Rotate", "Threshold", "Path Correction"}));
    QVERIFY(w.GetAttributesMenu()->actions().isEmpty());
}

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
    if (!a) {
        for (QMenu* m : w.findChildren<QMenu*>()) {
            if (m->title() == action)
                a = m->menuAction();
        }
    }
    QVERIFY2(a, qPrintable(action));
    QCOMPARE(a->isEnabled(), alwaysOn);
    w.SetDataSet(SevenColumns());
    QVERIFY(a->isEnabled());
}

void TestMainWindow::attributesMenu()
{
    MainWindow w;
    w.SetDataSet(SevenColumns());
    const QList<QAction*> entries = w.GetAttributesMenu()->actions();
    QCOMPARE(Texts(entries),
             QStringList({"Acc_X", "Acc_Y", "Acc_Z", "Comp_X", "Comp_Y", "Comp_Z", "VL_Presure"}));
    for (int i = 0; i < entries.size(); ++i) {
        auto* entry = qobject_cast<VizAttributeAction*>(entries.at(i));
        QVERIFY(entry);
        QVERIFY(entry->isCheckable());
        QVERIFY(!entry->isChecked());
        QCOMPARE(entry->GetIndex(), i);
    }
    auto* third = qobject_cast<VizAttributeAction*>(entries.at(2));
    QSignalSpy spy(third, qOverload<int>(&VizAttributeAction::triggered));
    third->trigger();
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.at(0).at(0).toInt(), 2);

    // A second data set replaces the entries.
    w.SetDataSet(TestSupport::MakeDataSet({"only"}, {{1}}));
    QCOMPARE(Texts(w.GetAttributesMenu()->actions()), QStringList({"only"}));
    QCOMPARE(w.GetDataSet()->GetAttributeCount(), 1);
}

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
    QCOMPARE(w.GetToolWindowRegistry()->GetEntries(),
             QStringList({"Attribute Pixel Plot", "Axes Settings", "Behavior Geo-Map", "Chartleaf", "Crystal Ball", "Data Table",
                          "Dead Reckoning (Space Time Cube)", "Dead Reckoning 3-D", "Dead Reckoning Wizard",
                          "Ground Truith Comparision", "Merge Labels", "Motif Finder",
                          "Motif Finder (Correlation Induction)", "Motif Finder (Grammar Induction)",
                          "Parallel Coordinates", "Path Correction", "Path View (Map)", "Rotation Vis (Pitch / Roll)",
                          "Template Database", "Temporal Data Inspector", "Temporal Lens Study"}));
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
    QVERIFY(made->isVisible());
    QCOMPARE(made->windowTitle(), entry);
    QCOMPARE(given.parent, &w);
    QCOMPARE(given.data, w.GetDataSet());
    QCOMPARE(given.cuts, w.GetCutCollection());
    QCOMPARE(given.labels, w.GetLabelCollection());
    QCOMPARE(given.labelTabs, w.GetLabeledDataTab());
    QVERIFY(given.segmentsChanged);
    QVERIFY(!w.HasUnsavedSegments());
    given.segmentsChanged();
    QVERIFY(w.HasUnsavedSegments());
    QVERIFY(w.statusBar()->currentMessage().isEmpty());
    QVERIFY(ModalSeam::AskedQuestions().isEmpty());
    // It borrows the data that a new data set replaces.
    w.SetDataSet(SevenColumns());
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
    ModalSeam::PushDialogHandler([&ran](QDialog* dialog) {
        ran = dialog;
        return int(QDialog::Accepted);
    });
    w.FindAction("Crystal Ball")->trigger();
    QVERIFY(ran);
    QCOMPARE(ModalSeam::AskedQuestions().size(), 1);
    QCOMPARE(ModalSeam::AskedQuestions().first().title, QString("Crystal Ball"));
    QVERIFY(!made); // freed once it has run
}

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
        made->resize(asked);
        return ToolWindow::Modeless(made);
    });
    w.SetDataSet(SevenColumns());
    w.FindAction("Chartleaf")->trigger();
    QVERIFY(made);
    const QSize room = w.screen()->availableGeometry().size() - QSize(16, 48);
    QCOMPARE(made->size(), shrunk ? asked.boundedTo(room) : asked);
    delete made;
}

void TestMainWindow::failedWindowSaysWhy()
{
    ErrorReporter::Clear();
    MainWindow w;
    w.GetToolWindowRegistry()->Register("Chartleaf", [](const ToolWindowContext&) {
        return ToolWindow::Failed("Error reading file", "Error reading file: Unable to open data file.");
    });
    w.SetDataSet(SevenColumns());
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
    QCOMPARE(window->GetAttributeList()->count(), 7);
    QCOMPARE(window->GetAttributeList()->item(6)->text(), QString("VL_Presure"));
    QVERIFY(!window->GetPlot()->GetAttributes().isEmpty());
    // Closed before the data it borrows is replaced.
    w.SetDataSet(SevenColumns());
    QVERIFY(!window);
}

KELVORA_TEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
