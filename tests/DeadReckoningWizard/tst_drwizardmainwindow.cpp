#include "Common/Widgets/errorreporter.h"
#include "Common/Widgets/modalseam.h"
#include "DataHandler/dataset.h"
#include "DeadReckoningWizard/Wizard/DeadReckoning/vedbawizardpage.h"
#include "DeadReckoningWizard/Wizard/breltwizard.h"
#include "DeadReckoningWizard/Wizard/welcomewizardpage.h"
#include "GUI/mainwindow.h"
#include "GUI/resultwidget.h"
#include "GUI/vizattributeaction.h"
#include "testmain.h"
#include "testsupport.h"

#include <QAction>
#include <QApplication>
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

    // VeDBA, then the alignment again: the aligned columns move behind it
    // and every entry shows the column now at its index.
    auto* vedba = qobject_cast<VedbaWizardPage*>(wizard->currentPage());
    vedba->computeVeDBA();
    wizard->next();
    QCOMPARE(AttributeTexts(w).last(), QString("VeDBA"));
    wizard->restart();
    wizard->next(); // Welcome -> Analysis Steps
    wizard->next();
    wizard->next();
    QCOMPARE(AttributeTexts(w), *w.GetDataSet()->GetAttributeNames());
    QCOMPARE(AttributeTexts(w).at(7), QString("VeDBA"));
    wizard->reject();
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
