#include "DataHandler/dataset.h"
#include "DataHandler/intmappedaction.h"
#include "GUI/mainwindow.h"
#include "GUI/vizattributeaction.h"
#include "testsupport.h"
#include "testmain.h"

#include <QCheckBox>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QStatusBar>
#include <QToolBar>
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
    void windowsNotBuiltSaySo();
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
                          "Dead Reckoning 3-D", "Temporal Data Inspector", "Temporal Lens Study"}));
    QCOMPARE(Texts(Menu(w, "Tools")->actions()),
             QStringList({"Derive Attributes", "Add Template", "Merge Labels", "Dead Reckoning Wizard",
                          "Data Table", "Ground Truith Comparision", "Motif Finder",
                          "Motif Finder (Grammar Induction)", "Motif Finder (Correlation Induction)",
                          "Automatic Cuts", "Import Video"}));
    QCOMPARE(Texts(Menu(w, "Settings")->actions()), QStringList({"Axes Settings", "Template Database"}));
    QCOMPARE(Texts(Menu(w, "Help")->actions()), QStringList({"About", "Online Help"}));
    QCOMPARE(Texts(w.GetDeriveMenu()->actions()),
             QStringList({"Moving Average", "ODBA", "Basic Function", "Derivative", "Normalize",
                          "Normalize Vector", "VeDBA", "Pitch and Roll", "Static && Dynamic Acceleration"}));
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
          "Motif Finder (Correlation Induction)", "Automatic Cuts", "Import Video"})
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

void TestMainWindow::windowsNotBuiltSaySo()
{
    MainWindow w;
    w.SetDataSet(SevenColumns());
    w.FindAction("Temporal Lens Study")->trigger();
    QVERIFY2(w.statusBar()->currentMessage().contains("not available yet"),
             qPrintable(w.statusBar()->currentMessage()));
}

KELVORA_TEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
