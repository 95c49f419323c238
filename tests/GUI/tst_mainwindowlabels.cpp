// The results panel and the label tabs in the main window: placed side by
// side below the strip, handed every new data set, and wired to each other
// and to the strip.
#include "Common/Widgets/errorreporter.h"
#include "Common/Widgets/modalseam.h"
#include "CutHandler/cutcollection.h"
#include "DataHandler/dataset.h"
#include "DataHandler/Widgets/intmappedaction.h"
#include "GUI/behaviorselectiondialog.h"
#include "GUI/classwidget.h"
#include "GUI/cuttablelineplotwidget.h"
#include "GUI/mainwindow.h"
#include "GUI/resultwidget.h"
#include "GUI/segmenttablemodel.h"
#include "GUI/tableresultwidget.h"
#include "Visualizers/TimeIntensityGraph/Widgets/multiplelineplotwidget.h"
#include "LabelHandler/behaviorlabel.h"
#include "LabelHandler/labelcollection.h"
#include "testsupport.h"
#include "testmain.h"

#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QHBoxLayout>
#include <QMimeData>
#include <QPushButton>
#include <QSignalSpy>
#include <QSplitter>
#include <QStatusBar>
#include <QToolBar>
#include <QtTest>
#include <memory>

namespace {

// Ten samples of three columns: rows 5 to 9 repeat rows 0 to 4. The row count fixes the sample
// range the tests cut into, so every tiling below ends at 10, and the column count is why a
// derived attribute lands at index 3.
DataSet* LabelsAcceleration()
{
    return TestSupport::MakeDataSet({"Acc_X", "Acc_Y", "Acc_Z"},
                                    {{0, 0, 1}, {0.5, 0.1, 0.9}, {1, -0.2, 0.8}, {0.2, 0.3, 1.1}, {0, 0, 1},
                                     {0, 0, 1}, {0.5, 0.1, 0.9}, {1, -0.2, 0.8}, {0.2, 0.3, 1.1}, {0, 0, 1}});
}

// The segments as (start, end, state) in list order.
QString Tiling(const CutCollection* cuts)
{
    // Neighbouring segments share a boundary, so one string shows both the states and any gap or
    // overlap. In the tilings compared below, 2 is a search result, 1 an unlabelled stretch and 0
    // a segment that belongs to a label.
    QStringList parts;
    for (int i = 0; i < cuts->GetSegmentCount(); ++i) {
        const CutSegment* s = cuts->GetSegment(i);
        parts << QString("%1-%2:%3").arg(s->GetStart()).arg(s->GetEnd()).arg(int(s->GetState()));
    }
    return parts.join(' ');
}

// Goes through the delegate's own button geometry, so the click takes the same path as a user's.
// The buttons sit in column 1; which is 0 for "Accept" and 1 for "Reject". The event is sent to
// the viewport because visualRect() answers in viewport coordinates.
void ClickRowButton(TableResultWidget* table, int row, int which)
{
    const QRect cell = table->GetView()->visualRect(table->GetModel()->index(row, 1));
    QTest::mouseClick(table->GetView()->viewport(), Qt::LeftButton, Qt::NoModifier,
                      SegmentTableDelegate::ButtonRect(cell, which).center());
}

} // namespace

// QtTest runs the private slots in declaration order and calls init() before each one. Every test
// builds its own MainWindow, so only static state can pass from one to the next.
class TestMainWindowLabels : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void lowerPaneHoldsBothSideBySide();
    void newDataSetReachesBothAndClearsThem();
    void derivedAttributeReachesBoth();
    void resultDroppedOnATabLeavesTheResults();
    void tabsAskForAResultsRefresh();
    void reviewingResultsKeepsTheTilingWhole();
    void searchToolWithoutWizardDoesNothing();
};

void TestMainWindowLabels::init()
{
    // Queued answers, recorded questions and reported errors are static and outlive a window. A
    // handler left by a failed test would otherwise answer a dialog of the next one.
    ModalSeam::ClearAnswers();
    ModalSeam::ClearAsked();
    ErrorReporter::Clear();
}

void TestMainWindowLabels::lowerPaneHoldsBothSideBySide()
{
    MainWindow w;
    ResultWidget* results = w.GetResultWidget();
    LabeledDataTabWidget* tabs = w.GetLabeledDataTab();
    QVERIFY(results && tabs);
    QWidget* pane = results->parentWidget();
    QCOMPARE(tabs->parentWidget(), pane);
    auto* splitter = qobject_cast<QSplitter*>(w.centralWidget());
    // Index 1 is the second pane of the splitter, after the strip.
    QCOMPARE(splitter->indexOf(pane), 1);
    auto* layout = qobject_cast<QHBoxLayout*>(pane->layout());
    QVERIFY(layout);
    QCOMPARE(layout->indexOf(results), 0);
    QCOMPARE(layout->indexOf(tabs), 1);
    QCOMPARE(results->sizePolicy().horizontalPolicy(), QSizePolicy::Expanding);
    QCOMPARE(tabs->sizePolicy().verticalPolicy(), QSizePolicy::Expanding);
}

void TestMainWindowLabels::newDataSetReachesBothAndClearsThem()
{
    MainWindow w;
    w.SetDataSet(LabelsAcceleration());
    ResultWidget* results = w.GetResultWidget();
    LabeledDataTabWidget* tabs = w.GetLabeledDataTab();
    QCOMPARE(results->GetDataSet(), w.GetDataSet());
    QCOMPARE(results->GetCutCollection(), w.GetCutCollection());
    QCOMPARE(results->GetLabelCollection(), w.GetLabelCollection());
    QCOMPARE(tabs->GetDataSet(), w.GetDataSet());
    QCOMPARE(tabs->GetCutCollection(), w.GetCutCollection());
    QCOMPARE(tabs->GetLabelCollection(), w.GetLabelCollection());
    QCOMPARE(results->GetAttributeCombo()->count(), 3);

    BehaviorLabel* walk = tabs->AddGroup("walk");
    // The cut goes straight into the collection, so the panel is told to rebuild its table by the
    // call that follows.
    CutSegment* hit = w.GetCutCollection()->InsertCut(2, 4, CutSegment::RESULT);
    results->ClearAndUpdateSegments();
    QCOMPARE(results->GetTable()->GetRowCount(), 1);
    QCOMPARE(w.GetLabelCollection()->GetBehaviorLabel(0), walk);

    // A new file: both empty again, on the new objects.
    w.SetDataSet(LabelsAcceleration());
    QCOMPARE(tabs->GetTabWidget()->count(), 0);
    QCOMPARE(tabs->GetGroupCounter(), 0);
    QCOMPARE(results->GetTable()->GetRowCount(), 0);
    QCOMPARE(results->GetCutCollection(), w.GetCutCollection());
    // A fresh collection is not empty: one segment covers the whole data set, where the old one
    // had been split by the cut at 2-4.
    QCOMPARE(w.GetCutCollection()->GetSegmentCount(), 1);
    Q_UNUSED(hit)
    QCOMPARE(tabs->AddGroup("rest")->GetColor(), QColor(Qt::red));
}

void TestMainWindowLabels::derivedAttributeReachesBoth()
{
    MainWindow w;
    w.SetDataSet(LabelsAcceleration());
    // The group is added before the attribute is derived, so its combo box already exists and has
    // to be updated, not merely filled at creation.
    w.GetLabeledDataTab()->AddGroup("walk");
    ModalSeam::PushDialogHandler([](QDialog* dialog) {
        // The handler must be queued before the action is triggered, since the dialog is answered
        // from inside that call. With k % 3 the first three combos select X, Y and Z. Only a
        // direct child is taken as the name field, because spin boxes and editable combos hold
        // line edits of their own deeper down.
        const QList<QComboBox*> combos = dialog->findChildren<QComboBox*>();
        for (int k = 0; k < combos.size(); ++k)
            combos[k]->setCurrentIndex(k % 3);
        // A derived column needs a name.
        if (auto* name = dialog->findChild<QLineEdit*>(QString(), Qt::FindDirectChildrenOnly))
            name->setText("VeDBA");
        return int(QDialog::Accepted);
    });
    for (QAction* action : w.GetDeriveMenu()->actions()) {
        auto* entry = qobject_cast<IntMappedAction*>(action);
        if (entry && entry->GetId() == 6) // VeDBA
            entry->trigger();
    }
    QCOMPARE(w.GetDataSet()->GetAttributeCount(), 4);
    // Read back from the data set, so both combos are compared with the name actually stored.
    const QString name = w.GetDataSet()->GetAttributeName(3);
    QComboBox* results = w.GetResultWidget()->GetAttributeCombo();
    QCOMPARE(results->count(), 4);
    QCOMPARE(results->itemText(3), name);
    QComboBox* tab = w.GetLabeledDataTab()->GetClassWidget(0)->GetAttributeCombo();
    QCOMPARE(tab->count(), 4);
    QCOMPARE(tab->itemText(3), name);
}

void TestMainWindowLabels::resultDroppedOnATabLeavesTheResults()
{
    MainWindow w;
    w.SetDataSet(LabelsAcceleration());
    CutCollection* cuts = w.GetCutCollection();
    CutSegment* hit = cuts->InsertCut(2, 4, CutSegment::RESULT);
    w.GetResultWidget()->ClearAndUpdateSegments();
    BehaviorLabel* walk = w.GetLabeledDataTab()->AddGroup("walk");
    // The drag carries the segment's index, not a pointer. It is looked up after the insertion,
    // which splits 0-10 into 0-2, 2-4 and 4-10 and so puts the hit at 1.
    std::unique_ptr<QMimeData> mime(CuttableLinePlotWidget::CreateSegmentMimeData(cuts->IndexOf(hit)));
    QVERIFY(w.GetLabeledDataTab()->GetClassWidget(0)->DropSegment(mime.get(), w.GetLinePlotWidget()));
    QVERIFY(walk->Contains(hit));
    // No refresh is called after the drop: the panel has to drop the row and its overlay line by
    // itself.
    QCOMPARE(w.GetResultWidget()->GetTable()->GetRowCount(), 0);
    QCOMPARE(w.GetResultWidget()->GetOverlay()->GetNumberOfLines(), 0);
}

void TestMainWindowLabels::reviewingResultsKeepsTheTilingWhole()
{
    MainWindow w;
    w.SetDataSet(LabelsAcceleration());
    // The row buttons are clicked by position, so the tables need a real layout first.
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    CutCollection* cuts = w.GetCutCollection();
    CutSegment* first = cuts->InsertCut(1, 3, CutSegment::RESULT);
    cuts->InsertCut(5, 7, CutSegment::RESULT);
    CutSegment* last = cuts->InsertCut(8, 9, CutSegment::RESULT);
    QCOMPARE(Tiling(cuts), QString("0-1:1 1-3:2 3-5:1 5-7:2 7-8:1 8-9:2 9-10:1"));
    ResultWidget* results = w.GetResultWidget();
    results->ClearAndUpdateSegments();
    BehaviorLabel* walk = w.GetLabeledDataTab()->AddGroup("walk");
    TableResultWidget* tab = w.GetLabeledDataTab()->GetClassWidget(0)->GetTable();
    TableResultWidget* table = results->GetTable();
    QSignalSpy updated(results, &ResultWidget::SegmentsUpdated);

    // "Accept" on the first row, into "walk".
    ModalSeam::PushDialogHandler([](QDialog* dialog) {
        // Any other dialog is rejected, which leaves the segment unlabelled and fails the checks
        // after the click.
        auto* chooser = qobject_cast<BehaviorSelectionDialog*>(dialog);
        return int(chooser && chooser->windowTitle() == "Move Labels" ? QDialog::Accepted : QDialog::Rejected);
    });
    ClickRowButton(table, 0, 0);
    QVERIFY(walk->Contains(first));
    QCOMPARE(tab->GetRowCount(), 1);
    QCOMPARE(table->GetRowCount(), 2);
    // Accepting changes only the state of 1-3, from 2 to 0; the boundaries stay. Row 0 of the
    // table is now 5-7, which is why the next click uses row 0 again.
    QCOMPARE(Tiling(cuts), QString("0-1:1 1-3:0 3-5:1 5-7:2 7-8:1 8-9:2 9-10:1"));

    // "Reject" on the next: it joins its unlabelled neighbours.
    ClickRowButton(table, 0, 1);
    QCOMPARE(table->GetRowCount(), 1);
    QCOMPARE(results->GetOverlay()->GetNumberOfLines(), 1);
    // 3-5, 5-7 and 7-8 have merged into 3-8, so no two unlabelled segments lie side by side.
    QCOMPARE(Tiling(cuts), QString("0-1:1 1-3:0 3-8:1 8-9:2 9-10:1"));

    // "Move All" takes the last into the label too.
    ModalSeam::PushDialogHandler([](QDialog*) { return int(QDialog::Accepted); });
    results->GetMoveAllButton()->click();
    QVERIFY(walk->Contains(last));
    QCOMPARE(tab->GetRowCount(), 2);
    QCOMPARE(table->GetRowCount(), 0);
    QCOMPARE(Tiling(cuts), QString("0-1:1 1-3:0 3-8:1 8-9:0 9-10:1"));
    // One signal for each step: accept, reject and move all.
    QCOMPARE(updated.count(), 3);
    QVERIFY(ErrorReporter::Shown().isEmpty());
}

void TestMainWindowLabels::tabsAskForAResultsRefresh()
{
    MainWindow w;
    w.SetDataSet(LabelsAcceleration());
    w.GetCutCollection()->InsertCut(2, 4, CutSegment::RESULT);
    w.GetLabeledDataTab()->AddGroup("walk");
    // Emitted by hand in place of a search from the tab. The row can then only come from the
    // connection to the results panel.
    emit w.GetLabeledDataTab()->GetClassWidget(0)->GetTable()->NewResultsFound();
    QCOMPARE(w.GetResultWidget()->GetTable()->GetRowCount(), 1);
}

void TestMainWindowLabels::searchToolWithoutWizardDoesNothing()
{
    MainWindow w;
    w.SetDataSet(LabelsAcceleration());
    for (auto tool : {ResultWidget::SearchTool::Template, ResultWidget::SearchTool::Threshold,
                      ResultWidget::SearchTool::RuleAssociation, ResultWidget::SearchTool::Orientation})
        ResultWidget::SetSearchWizardFactory(tool, nullptr);
    // Counted once the main window exists, so a wizard or dialog left behind by a tool would raise
    // the number.
    const int windows = QApplication::topLevelWidgets().size();
    // Had a tool gone on to its options dialog, this would have run.
    int dialogs = 0;
    ModalSeam::PushDialogHandler([&dialogs](QDialog*) {
        ++dialogs;
        return int(QDialog::Accepted);
    });
    int triggered = 0;
    for (QAction* action : w.GetResultWidget()->GetToolBar()->actions()) {
        // Separators have no text and are not tools.
        if (action->text().isEmpty())
            continue;
        action->trigger();
        ++triggered;
        QVERIFY2(w.statusBar()->currentMessage().isEmpty(), qPrintable(action->text()));
    }
    // Keeps the loop from passing without having triggered anything.
    QCOMPARE(triggered, 4);
    QVERIFY(ModalSeam::AskedQuestions().isEmpty());
    QCOMPARE(dialogs, 0);
    // The one handler queued above is still waiting, so no dialog took it.
    QCOMPARE(ModalSeam::PendingAnswers(), 1);
    // The handler refers to the local dialogs counter and must not stay queued after this function
    // returns.
    ModalSeam::ClearAnswers();
    QCOMPARE(QApplication::topLevelWidgets().size(), windows);
}

// The test class is declared in a .cpp with Q_OBJECT, so its moc output has to be included here
// for the slots to be found and the program to link.
KELVORA_TEST_MAIN(TestMainWindowLabels)
#include "tst_mainwindowlabels.moc"
