#include "Common/Widgets/errorreporter.h"
#include "Common/Widgets/modalseam.h"
#include "DataHandler/dataset.h"
#include "DeadReckoningWizard/Wizard/DeadReckoning/vedbawizardpage.h"
#include "DeadReckoningWizard/Wizard/breltwizard.h"
#include "DeadReckoningWizard/Wizard/welcomewizardpage.h"
#include "GUI/classwidget.h"
#include "GUI/cuttablelineplotwidget.h"
#include "GUI/mainwindow.h"
#include "GUI/resultwidget.h"
#include "GUI/vizattributeaction.h"
#include "testmain.h"
#include "testsupport.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QMenu>
#include <QPointer>
#include <QScreen>
#include <QtTest>

namespace {

DataSet* MainWindowData()
{
    return TestSupport::MakeDataSet({"Acc_X", "Acc_Y", "Acc_Z", "Comp_X", "Comp_Y", "Comp_Z", "Pressure"},
                                    {{0, 0, 1, 5, 1, 0, 1},
                                     {0.5, 0, 1, 5, 2, 0, 1},
                                     {0, 0.5, 1, 5, 3, 0, 1},
                                     {0, 0, 1.5, 5, 4, 0, 1},
                                     {0, 0, 1, 5, 5, 0, 1}});
}

BreltWizard* OpenWizard()
{
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* wizard = qobject_cast<BreltWizard*>(widget))
            return wizard;
    }
    return nullptr;
}

QStringList AttributeTexts(MainWindow& w)
{
    QStringList texts;
    for (QAction* action : w.GetAttributesMenu()->actions())
        texts << action->text();
    return texts;
}

} // namespace

class TestDRWizardMainWindow : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void menuEntryOpensTheWizardOnTheData();
    void withoutDataNothingOpens();
    void writtenColumnsShowInTheAttributesMenu();
    void cancelledRunTakesItsColumnsOffTheViews();
    void replacingTheDataClosesTheWizard();
};

void TestDRWizardMainWindow::init()
{
    ModalSeam::SetTestMode(true);
    ModalSeam::ClearAnswers();
    ModalSeam::ClearAsked();
    ErrorReporter::Clear();
}

void TestDRWizardMainWindow::menuEntryOpensTheWizardOnTheData()
{
    MainWindow w;
    w.SetDataSet(MainWindowData());
    QAction* entry = w.FindAction("Dead Reckoning Wizard");
    QVERIFY(entry && entry->isEnabled());
    entry->trigger();
    QPointer<BreltWizard> wizard = OpenWizard();
    QVERIFY(wizard);
    QVERIFY(wizard->isVisible());
    QVERIFY(!wizard->parentWidget());
    // 600 by 800, within the screen's free area (the test screen is smaller).
    const QSize room = w.screen()->availableGeometry().size() - QSize(16, 48);
    QCOMPARE(wizard->size(), QSize(1000, 760).boundedTo(room));
    QCOMPARE(*wizard->GetDataSetField(), w.GetDataSet());
    QCOMPARE(wizard->GetLabelCollection(), w.GetLabelCollection());
    // It opens on the welcome page; Next leads to the analysis steps.
    QCOMPARE(wizard->currentId(), BreltWizard::kWelcomePageId);
    QVERIFY(qobject_cast<WelcomeWizardPage*>(wizard->currentPage()));
    wizard->next();
    QCOMPARE(wizard->currentId(), BreltWizard::kAnalysisStepsPageId);
    // Each request opens a wizard of its own; Cancel frees it.
    entry->trigger();
    int open = 0;
    for (QWidget* widget : QApplication::topLevelWidgets())
        open += qobject_cast<BreltWizard*>(widget) != nullptr;
    QCOMPARE(open, 2);
    wizard->reject();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!wizard);
}

void TestDRWizardMainWindow::withoutDataNothingOpens()
{
    MainWindow w;
    w.deadReckWizard();
    QVERIFY(!OpenWizard());
    QVERIFY(ErrorReporter::Shown().isEmpty());
}

void TestDRWizardMainWindow::writtenColumnsShowInTheAttributesMenu()
{
    MainWindow w;
    w.SetDataSet(MainWindowData());
    QVERIFY(!w.HasUnsavedColumns());
    w.deadReckWizard();
    BreltWizard* wizard = OpenWizard();
    QVERIFY(wizard);
    w.GetAttributesMenu()->actions().at(6)->setChecked(true);
    wizard->next(); // Welcome -> Analysis Steps
    wizard->next();
    wizard->next();
    QCOMPARE(AttributeTexts(w).size(), 13);
    QCOMPARE(AttributeTexts(w).at(7), QString("Acc_X_Cor"));
    QVERIFY(w.HasUnsavedColumns());
    auto* entry = qobject_cast<VizAttributeAction*>(w.GetAttributesMenu()->actions().at(12));
    QVERIFY(entry);
    QCOMPARE(entry->GetIndex(), 12);
    // Entries the user had ticked keep their tick.
    QVERIFY(w.GetAttributesMenu()->actions().at(6)->isChecked());

    // VeDBA, then the alignment again: the aligned columns are written
    // where they stand, VeDBA stays behind them, and every entry shows the
    // column at its index.
    auto* vedba = qobject_cast<VedbaWizardPage*>(wizard->currentPage());
    vedba->computeVeDBA();
    wizard->next();
    QCOMPARE(AttributeTexts(w).last(), QString("VeDBA"));
    wizard->restart();
    wizard->next(); // Welcome -> Analysis Steps
    wizard->next();
    wizard->next();
    QCOMPARE(AttributeTexts(w), *w.GetDataSet()->GetAttributeNames());
    QCOMPARE(AttributeTexts(w).at(7), QString("Acc_X_Cor"));
    QCOMPARE(AttributeTexts(w).last(), QString("VeDBA"));
    wizard->reject();
}

// A cancelled run takes its columns out of the data set again: the
// "Attributes" menu, the strip and the attribute choosers of the results
// panel and of the label tabs lose them, and nothing reads past the last
// column.
void TestDRWizardMainWindow::cancelledRunTakesItsColumnsOffTheViews()
{
    MainWindow w;
    w.SetDataSet(MainWindowData());
    BehaviorLabel* group = w.GetLabeledDataTab()->AddGroup("walk");
    QVERIFY(group);
    QComboBox* tabCombo = w.GetLabeledDataTab()->FindClassWidget(group)->GetAttributeCombo();
    QComboBox* resultCombo = w.GetResultWidget()->GetAttributeCombo();
    w.deadReckWizard();
    BreltWizard* wizard = OpenWizard();
    QVERIFY(wizard);
    wizard->next(); // Welcome -> Analysis Steps
    wizard->next();
    wizard->next(); // the aligned columns
    QCOMPARE(AttributeTexts(w).size(), 13);
    QCOMPARE(resultCombo->count(), 13);
    QCOMPARE(tabCombo->count(), 13);
    // Written columns in view: one in the strip beside a column of the file,
    // one in each chooser.
    w.GetAttributesMenu()->actions().at(2)->trigger();
    w.GetAttributesMenu()->actions().at(12)->trigger();
    QVERIFY(w.GetLinePlotWidget()->HasPlot(12));
    resultCombo->setCurrentIndex(12);
    tabCombo->setCurrentIndex(11);
    wizard->reject();
    QCOMPARE(*w.GetDataSet()->GetAttributeNames(),
             (QStringList{"Acc_X", "Acc_Y", "Acc_Z", "Comp_X", "Comp_Y", "Comp_Z", "Pressure"}));
    QCOMPARE(AttributeTexts(w), *w.GetDataSet()->GetAttributeNames());
    QVERIFY(!w.GetLinePlotWidget()->HasPlot(12));
    QVERIFY(w.GetLinePlotWidget()->HasPlot(2));
    QCOMPARE(w.GetLinePlotWidget()->GetPlotCount(), 1);
    QCOMPARE(resultCombo->count(), 7);
    QCOMPARE(tabCombo->count(), 7);
    QVERIFY(resultCombo->currentIndex() >= 0 && resultCombo->currentIndex() < 7);
    QVERIFY(tabCombo->currentIndex() >= 0 && tabCombo->currentIndex() < 7);
    w.GetLinePlotWidget()->RepaintCache();
    w.GetLinePlotWidget()->repaint();
}

void TestDRWizardMainWindow::replacingTheDataClosesTheWizard()
{
    MainWindow w;
    w.SetDataSet(MainWindowData());
    w.deadReckWizard();
    QPointer<BreltWizard> wizard = OpenWizard();
    QVERIFY(wizard);
    w.SetDataSet(MainWindowData());
    QVERIFY(!wizard);
}

KELVORA_TEST_MAIN(TestDRWizardMainWindow)
#include "tst_drwizardmainwindow.moc"
