#include "Common/Widgets/columnwatch.h"
#include "Common/Widgets/errorreporter.h"
#include "Common/Widgets/modalseam.h"
#include "CutHandler/cutcollection.h"
#include "DataHandler/Processor/dataprocessor.h"
#include "DataHandler/dataset.h"
#include "DeadReckoningWizard/Wizard/DeadReckoning/deadreckoningparamsform.h"
#include "DeadReckoningWizard/Wizard/DeadReckoning/deadreckoningpathpage.h"
#include "DeadReckoningWizard/Wizard/DeadReckoning/vedbawizardpage.h"
#include "DeadReckoningWizard/Wizard/analysisstepswizardpage.h"
#include "DeadReckoningWizard/Wizard/breltwizard.h"
#include "DeadReckoningWizard/Wizard/welcomewizardpage.h"
#include "GUI/classwidget.h"
#include "GUI/cuttablelineplotwidget.h"
#include "GUI/mainwindow.h"
#include "GUI/resultwidget.h"
#include "GUI/segmentviewspanel.h"
#include "GUI/tableresultwidget.h"
#include "GUI/vizattributeaction.h"
#include "LabelHandler/behaviorlabel.h"
#include "TemporalLens/Widgets/temporallenswindow.h"
#include "Visualizers/LocationPathVis/Widgets/slippymappathvisualisationwidget.h"
#include "Visualizers/Pathferret/Widgets/deadreckoningparamsdialog.h"
#include "Visualizers/TimeIntensityGraph/Widgets/plotareawidget.h"
#include "Visualizers/TimeIntensityGraph/lineplot.h"
#include "Visualizers/TimeIntensityGraph/verticalaxis.h"
#include "testmain.h"
#include "testsupport.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QRegularExpression>
#include <QScreen>
#include <QSpinBox>
#include <QStatusBar>
#include <QtTest>
#include <algorithm>
#include <cmath>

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

template <typename Window>
Window* OpenWindow()
{
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* window = qobject_cast<Window*>(widget))
            return window;
    }
    return nullptr;
}

std::vector<double> Values(const DataSet* data, int column)
{
    if (column < 0 || column >= data->GetAttributeCount())
        return {};
    const double* values = data->GetColumnData(column);
    return std::vector<double>(values, values + data->GetItemCount());
}

// What each view of the main window and of its tool windows shows: the
// column name and values it reads. A view that reads its column at a stale
// index reads a neighbour's name or values here.
struct Shown
{
    QString name;
    std::vector<double> values;
    bool operator==(const Shown& other) const { return name == other.name && values == other.values; }
};

Shown ShownAt(const DataSet* data, int column)
{
    return {data->GetAttributeName(column), Values(data, column)};
}

// Derives a Moving Average of a column in the main window, as a user does
// through "Derive Attributes", under the name the user types.
void DeriveMovingAverage(MainWindow& w, int column, const QString& name)
{
    ModalSeam::PushDialogHandler([column, name](QDialog* dialog) {
        for (QComboBox* box : dialog->findChildren<QComboBox*>())
            box->setCurrentIndex(column);
        const QList<QLineEdit*> edits = dialog->findChildren<QLineEdit*>(QString(), Qt::FindDirectChildrenOnly);
        if (!edits.isEmpty())
            edits.first()->setText(name);
        if (QSpinBox* window = dialog->findChild<QSpinBox*>())
            window->setValue(2);
        return int(QDialog::Accepted);
    });
    w.processAttribute(DataProcessor::MovingAverageOp);
}

enum class WizardEnd { Cancel, Escape, CloseButton };

void EndWizard(BreltWizard* wizard, WizardEnd how)
{
    switch (how) {
    case WizardEnd::Cancel: wizard->button(QWizard::CancelButton)->click(); break;
    case WizardEnd::Escape: QTest::keyClick(wizard, Qt::Key_Escape); break;
    case WizardEnd::CloseButton: wizard->close(); break;
    }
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
    void vedbaTooLargeToHoldIsNoValueAndSaidSo();
    void cancelledRunTakesItsColumnsOffTheViews();
    void viewsKeepTheirColumnThroughRunsAndACancel();
    void cancelledRunLeavesNothingUnsaved();
    void replacingTheDataClosesTheWizard();
    void cancelKeepsWhatTheUserDerivedMeanwhile_data();
    void cancelKeepsWhatTheUserDerivedMeanwhile();
    void aUserColumnNamedLikeAStepsOutputKeepsItsValues_data();
    void aUserColumnNamedLikeAStepsOutputKeepsItsValues();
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

    // VeDBA, then the alignment again (in a new run, which the user lets
    // write over the first run's columns): the aligned columns are written
    // where they stand, VeDBA stays behind them, and every entry shows the
    // column at its index.
    auto* vedba = qobject_cast<VedbaWizardPage*>(wizard->currentPage());
    vedba->computeVeDBA();
    wizard->next();
    QCOMPARE(AttributeTexts(w).last(), QString("VeDBA"));
    wizard->restart();
    wizard->next(); // Welcome -> Analysis Steps
    wizard->next();
    ModalSeam::PushAnswer(int(QMessageBox::Yes));
    wizard->next();
    QCOMPARE(AttributeTexts(w), *w.GetDataSet()->GetAttributeNames());
    QCOMPARE(AttributeTexts(w).at(7), QString("Acc_X_Cor"));
    QCOMPARE(AttributeTexts(w).last(), QString("VeDBA"));
    wizard->reject();
}

// A VeDBA past the largest double (an acceleration near 1e300) is no value
// in the column the step writes, and the page says on how many rows; the
// other rows keep theirs.
void TestDRWizardMainWindow::vedbaTooLargeToHoldIsNoValueAndSaidSo()
{
    MainWindow w;
    std::vector<std::vector<double>> rows(400, std::vector<double>{0, 0, 1, 5, 1, 0, 1});
    // A VeDBA near 1e300 fits and is computed; one past the largest double
    // (two axes near it) is no value, and said so.
    rows[100][0] = 1e300;
    rows[200][0] = 1.7e308;
    rows[200][1] = 1.7e308;
    w.SetDataSet(TestSupport::MakeDataSet({"Acc_X", "Acc_Y", "Acc_Z", "Comp_X", "Comp_Y", "Comp_Z", "Pressure"}, rows));
    w.deadReckWizard();
    BreltWizard* wizard = OpenWizard();
    QVERIFY(wizard);
    wizard->next(); // Welcome -> Analysis Steps
    wizard->next();
    wizard->next();
    auto* vedba = qobject_cast<VedbaWizardPage*>(wizard->currentPage());
    QVERIFY(vedba);
    // The raw axes, not the aligned ones the page proposes.
    for (QComboBox* box : vedba->findChildren<QComboBox*>()) {
        if (box->currentText().endsWith("_Cor"))
            box->setCurrentIndex(box->findText(box->currentText().chopped(4)));
    }
    ErrorReporter::Clear();
    vedba->computeVeDBA();
    QCOMPARE(ErrorReporter::Shown().size(), 1);
    QCOMPARE(ErrorReporter::Last().first, QString("VeDBA"));
    QVERIFY2(QRegularExpression("^VeDBA has no value on \\d+ rows?: the result there is too large to hold as a "
                                "number\\.$")
                 .match(ErrorReporter::Last().second)
                 .hasMatch(),
             qPrintable(ErrorReporter::Last().second));
    wizard->next();
    const DataSet* data = w.GetDataSet();
    const std::vector<double> values = Values(data, data->GetAttributeIndex("VeDBA"));
    QCOMPARE(int(values.size()), 400);
    QVERIFY(std::none_of(values.begin(), values.end(), [](double v) { return std::isinf(v); }));
    QVERIFY(std::isnan(values[200]));
    QVERIFY2(values[100] > 9e299 && values[100] < 1e300, qPrintable(QString::number(values[100])));
    QVERIFY(!std::isnan(values[150]));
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

// Two runs of the alignment and a cancelled one, with a strip panel, the
// results panel, a label tab, a "Behavior Geo-Map" and a "Temporal Data
// Inspector" open on "VeDBA", a column written after the aligned ones
// (which a run replaces, and a writer that removes and appends moves
// every column after them). Each view shows "VeDBA" and its values
// throughout; when the column goes, the windows close and say so, and the
// main window's views let go of it.
void TestDRWizardMainWindow::viewsKeepTheirColumnThroughRunsAndACancel()
{
    MainWindow w;
    w.SetDataSet(MainWindowData());
    BehaviorLabel* group = w.GetLabeledDataTab()->AddGroup("walk");
    group->LabelSegment(w.GetCutCollection()->GetSegment(0));
    ClassWidget* tab = w.GetLabeledDataTab()->FindClassWidget(group);
    QCOMPARE(tab->GetTable()->GetRowCount(), 1);
    w.deadReckWizard();
    BreltWizard* wizard = OpenWizard();
    QVERIFY(wizard);
    wizard->next(); // Welcome -> Analysis Steps
    wizard->next();
    wizard->next(); // the aligned columns
    qobject_cast<VedbaWizardPage*>(wizard->currentPage())->computeVeDBA();
    wizard->next();
    DataSet* data = w.GetDataSet();
    const int vedba = data->GetAttributeIndex("VeDBA");
    const int speed = data->GetAttributeIndex("Acc_Z_Cor");
    QVERIFY(vedba > speed && speed > 6);
    const Shown expected = ShownAt(data, vedba);

    qobject_cast<VizAttributeAction*>(w.GetAttributesMenu()->actions().at(vedba))->trigger();
    w.GetResultWidget()->GetAttributeCombo()->setCurrentIndex(vedba);
    tab->GetAttributeCombo()->setCurrentIndex(vedba);
    ModalSeam::PushDialogHandler([vedba, speed](QDialog* dialog) {
        auto* params = qobject_cast<DeadReckoningParamsDialog*>(dialog);
        if (!params)
            return int(QDialog::Rejected);
        params->GetHeadingCombo()->setCurrentIndex(vedba);
        params->GetSpeedCombo()->setCurrentIndex(speed);
        return int(QDialog::Accepted);
    });
    w.FindAction("Behavior Geo-Map")->trigger();
    QPointer<SlippyMapPathVisualisationWidget> geo = OpenWindow<SlippyMapPathVisualisationWidget>();
    QVERIFY(geo);
    w.FindAction("Temporal Data Inspector")->trigger();
    QPointer<TemporalLensWindow> inspector = OpenWindow<TemporalLensWindow>();
    QVERIFY(inspector);
    inspector->GetAttributeCombo()->setCurrentIndex(vedba);
    emit inspector->GetAttributeCombo()->activated(vedba);

    auto check = [&](const char* when) {
        const int column = data->GetAttributeIndex("VeDBA");
        QVERIFY2(column >= 0, when);
        // The strip panel and its entry.
        QCOMPARE(w.GetLinePlotWidget()->GetPlotCount(), 1);
        LinePlot* panel = w.GetLinePlotWidget()->GetPlot(0);
        QCOMPARE(panel->GetVerticalAxis()->GetLabel(), QString("VeDBA"));
        QVERIFY2(ShownAt(data, panel->GetAttributeID()) == expected, when);
        QCOMPARE(AttributeTexts(w), *data->GetAttributeNames());
        QVERIFY(w.GetAttributesMenu()->actions().at(column)->isChecked());
        // The results panel's and the label tab's choice, and the tab's row.
        QCOMPARE(w.GetResultWidget()->GetAttributeCombo()->currentText(), QString("VeDBA"));
        QVERIFY(ShownAt(data, w.GetResultWidget()->GetViewsPanel()->CurrentAttribute()) == expected);
        QCOMPARE(tab->GetAttributeCombo()->currentText(), QString("VeDBA"));
        QVERIFY2(ShownAt(data, tab->GetTable()->GetRowAttribute(0)) == expected, when);
        // The tool windows.
        QVERIFY2(geo, when);
        QVERIFY2(ShownAt(data, geo->GetHeadingAttribute()) == expected, when);
        QCOMPARE(data->GetAttributeName(geo->GetSpeedAttribute()), QString("Acc_Z_Cor"));
        QVERIFY2(inspector, when);
        QCOMPARE(inspector->GetAttributeCombo()->currentText(), QString("VeDBA"));
        QVERIFY2(ShownAt(data, inspector->GetLineGraph()->GetPlot(0)->GetAttributeID()) == expected, when);
        QVERIFY2(ErrorReporter::Shown().isEmpty(), when);
    };
    check("opened");
    if (QTest::currentTestFailed())
        return;

    // The later runs write over the first one's columns (Yes).
    wizard->restart();
    wizard->next(); // Welcome -> Analysis Steps
    wizard->next();
    ModalSeam::PushAnswer(int(QMessageBox::Yes));
    wizard->next(); // the aligned columns again
    check("after the second run");
    if (QTest::currentTestFailed())
        return;

    wizard->restart();
    wizard->next();
    wizard->next();
    ModalSeam::PushAnswer(int(QMessageBox::Yes));
    wizard->next();
    wizard->reject();
    check("after a cancelled run");
    if (QTest::currentTestFailed())
        return;

    // Columns moved by hand, as a re-import or another tool does: the
    // first removed, "VeDBA" replaced by a column of its name at the end.
    data->RemoveAttribute(0);
    data->RemoveAttribute(QString("VeDBA"));
    QVERIFY(data->AddAttributeColumn("VeDBA", Other, std::vector<double>(expected.values)));
    w.dataColumnsChanged();
    check("after columns moved");
    if (QTest::currentTestFailed())
        return;

    // Its column gone: the windows close and say which column went.
    data->RemoveAttribute(QString("VeDBA"));
    w.dataColumnsChanged();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!geo);
    QVERIFY(!inspector);
    QStringList texts;
    for (const auto& shown : ErrorReporter::Shown())
        texts << shown.second;
    QCOMPARE(texts.size(), 2);
    QVERIFY(texts.contains(ColumnWatch::GoneText("VeDBA", "Path Visualisation - Behavior Geo-Map")));
    QVERIFY(texts.contains(ColumnWatch::GoneText("VeDBA", "Temporal Data Inspector")));
    QCOMPARE(w.GetLinePlotWidget()->GetPlotCount(), 0);
    QCOMPARE(AttributeTexts(w), *data->GetAttributeNames());
    QVERIFY(w.statusBar()->currentMessage().contains("VeDBA"));
    QCOMPARE(w.GetResultWidget()->GetAttributeCombo()->currentIndex(), 0);
    QCOMPARE(tab->GetTable()->GetRowAttribute(0), 0);
}

// A run that was cancelled put the columns back: nothing is left to save,
// unless something else had changed them before the run.
void TestDRWizardMainWindow::cancelledRunLeavesNothingUnsaved()
{
    MainWindow w;
    w.SetDataSet(MainWindowData());
    for (bool derivedBefore : {false, true}) {
        if (derivedBefore) {
            QVERIFY(w.GetDataSet()->AddAttributeColumn("Derived", Other, std::vector<double>(5, 1.0)));
            w.dataColumnsChanged();
        }
        QCOMPARE(w.HasUnsavedColumns(), derivedBefore);
        w.deadReckWizard();
        BreltWizard* wizard = OpenWizard();
        QVERIFY(wizard);
        wizard->next(); // Welcome -> Analysis Steps
        wizard->next();
        wizard->next(); // the aligned columns
        QVERIFY(w.HasUnsavedColumns());
        wizard->reject();
        QCOMPARE(w.HasUnsavedColumns(), derivedBefore);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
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

void TestDRWizardMainWindow::cancelKeepsWhatTheUserDerivedMeanwhile_data()
{
    QTest::addColumn<int>("how");
    QTest::newRow("Cancel") << int(WizardEnd::Cancel);
    QTest::newRow("Escape") << int(WizardEnd::Escape);
    QTest::newRow("close button") << int(WizardEnd::CloseButton);
}

// The wizard is modeless: while it is open the user derives a Moving
// Average in the main window and looks at it in the strip and in a
// "Temporal Data Inspector"; the run writes the aligned columns before and
// VeDBA after. Ending the run without Finish takes the run's columns away
// and leaves the user's column, its values and its windows.
void TestDRWizardMainWindow::cancelKeepsWhatTheUserDerivedMeanwhile()
{
    QFETCH(int, how);
    MainWindow w;
    w.SetDataSet(MainWindowData());
    const QStringList names = *w.GetDataSet()->GetAttributeNames();
    w.deadReckWizard();
    QPointer<BreltWizard> wizard = OpenWizard();
    QVERIFY(wizard);
    wizard->next(); // Welcome -> Analysis Steps
    wizard->next();
    wizard->next(); // the aligned columns
    DataSet* data = w.GetDataSet();
    QCOMPARE(data->GetAttributeCount(), names.size() + 6);

    DeriveMovingAverage(w, 6, "Moving Average");
    const int derived = data->GetAttributeIndex("Moving Average");
    QCOMPARE(derived, names.size() + 6);
    const Shown expected = ShownAt(data, derived);
    QCOMPARE(expected.values.size(), size_t(5));
    qobject_cast<VizAttributeAction*>(w.GetAttributesMenu()->actions().at(derived))->trigger();
    w.FindAction("Temporal Data Inspector")->trigger();
    QPointer<TemporalLensWindow> inspector = OpenWindow<TemporalLensWindow>();
    QVERIFY(inspector);
    inspector->GetAttributeCombo()->setCurrentIndex(derived);
    emit inspector->GetAttributeCombo()->activated(derived);

    qobject_cast<VedbaWizardPage*>(wizard->currentPage())->computeVeDBA();
    wizard->next();
    QCOMPARE(data->GetAttributeName(data->GetAttributeCount() - 1), QString("VeDBA"));
    EndWizard(wizard, WizardEnd(how));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!wizard);

    QCOMPARE(*data->GetAttributeNames(), names + QStringList{"Moving Average"});
    const int now = data->GetAttributeIndex("Moving Average");
    QVERIFY(ShownAt(data, now) == expected);
    QCOMPARE(AttributeTexts(w), *data->GetAttributeNames());
    QCOMPARE(w.GetLinePlotWidget()->GetPlotCount(), 1);
    QVERIFY(ShownAt(data, w.GetLinePlotWidget()->GetPlot(0)->GetAttributeID()) == expected);
    QVERIFY(w.GetAttributesMenu()->actions().at(now)->isChecked());
    QVERIFY(inspector);
    QCOMPARE(inspector->GetAttributeCombo()->currentText(), QString("Moving Average"));
    QVERIFY(ShownAt(data, inspector->GetLineGraph()->GetPlot(0)->GetAttributeID()) == expected);
    QVERIFY(ErrorReporter::Shown().isEmpty());
    // Nothing was asked, and the user's column is still to be saved.
    for (const ModalSeam::Asked& asked : ModalSeam::AskedQuestions())
        QCOMPARE(asked.kind, ModalSeam::Kind::Dialog); // the derive dialog
    QVERIFY(w.HasUnsavedColumns());
}

void TestDRWizardMainWindow::aUserColumnNamedLikeAStepsOutputKeepsItsValues_data()
{
    QTest::addColumn<QString>("step");
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("replace"); // the user's answer to "Replace Columns"
    QTest::newRow("VeDBA, kept apart") << "VeDBA"
                                       << "VeDBA" << false;
    QTest::newRow("VeDBA, written over") << "VeDBA"
                                         << "VeDBA" << true;
    QTest::newRow("Constant Speed, kept apart") << "Constant Speed"
                                                << "Constant_Speed" << false;
    QTest::newRow("Constant Speed, written over") << "Constant Speed"
                                                  << "Constant_Speed" << true;
    QTest::newRow("Alignment, kept apart") << "Alignment"
                                           << "Acc_X_Cor" << false;
}

// A column the user derived under the name of a step's output (a "VeDBA"
// of their own, a Moving Average named "Constant_Speed", "Acc_X_Cor"): the
// step asks first. The default keeps the user's column and its values and
// names the run's own apart, which the later pages of the run propose; a
// Yes writes over it, and Cancel brings the user's values back.
void TestDRWizardMainWindow::aUserColumnNamedLikeAStepsOutputKeepsItsValues()
{
    QFETCH(QString, step);
    QFETCH(QString, name);
    QFETCH(bool, replace);
    MainWindow w;
    w.SetDataSet(MainWindowData());
    DeriveMovingAverage(w, 6, name);
    DataSet* data = w.GetDataSet();
    const int users = data->GetAttributeIndex(name);
    QCOMPARE(users, 7);
    const Shown expected = ShownAt(data, users);
    const QStringList before = *data->GetAttributeNames();
    w.deadReckWizard();
    QPointer<BreltWizard> wizard = OpenWizard();
    QVERIFY(wizard);
    wizard->next(); // Welcome -> Analysis Steps
    auto* steps = qobject_cast<AnalysisStepsWizardPage*>(wizard->currentPage());
    steps->GetChoice("Constant Speed")->setChecked(step == "Constant Speed");
    steps->GetChoice("Dead Reckoning")->setChecked(true);
    ModalSeam::ClearAsked();
    wizard->next();
    wizard->next(); // the aligned columns: asked about "Acc_X_Cor" when the user has one
    const QString own = replace ? name : name + "_2";
    if (step == "VeDBA") {
        auto* page = qobject_cast<VedbaWizardPage*>(wizard->currentPage());
        QVERIFY(page);
        page->computeVeDBA();
        ModalSeam::PushAnswer(int(replace ? QMessageBox::Yes : QMessageBox::No));
    } else if (step == "Constant Speed") {
        QCOMPARE(wizard->currentId(), 16);
        ModalSeam::PushAnswer(int(replace ? QMessageBox::Yes : QMessageBox::No));
    } else {
        // The VeDBA page proposes the run's aligned accelerometer.
        auto* page = qobject_cast<VedbaWizardPage*>(wizard->currentPage());
        QVERIFY(page);
        QCOMPARE(page->GetAxisBox(0)->currentText(), own);
        QCOMPARE(page->GetAxisBox(2)->currentText(), QString("Acc_Z_Cor"));
        page->computeVeDBA();
    }
    wizard->next();
    QCOMPARE(wizard->currentId(), 18);
    QCOMPARE(ModalSeam::AskedQuestions().size(), 1);
    QCOMPARE(ModalSeam::AskedQuestions().first().title, QString("Replace Columns"));
    QCOMPARE(ModalSeam::AskedQuestions().first().text, BreltWizard::ReplaceColumnsText({name}, {name + "_2"}));
    QCOMPARE(data->GetAttributeIndex(name), users);
    QCOMPARE(data->GetAttributeNames()->count(name), 1);
    if (replace) {
        QVERIFY(!(ShownAt(data, users) == expected));
    } else {
        QVERIFY(ShownAt(data, users) == expected);
        QVERIFY(data->GetAttributeIndex(own) > users);
    }
    // The dead-reckoning page proposes the run's speed.
    auto* path = qobject_cast<DeadReckoningPathPage*>(wizard->currentPage());
    QVERIFY(path);
    if (step != "Alignment")
        QCOMPARE(path->GetForm()->GetSpeedCombo()->currentText(), own);
    QCOMPARE(path->GetForm()->GetSpeedCoefficientBox()->value(), step == "Constant Speed" ? 1.0 / 40 : 0.2);

    wizard->reject();
    QCOMPARE(*data->GetAttributeNames(), before);
    QVERIFY(ShownAt(data, users) == expected);
    QCOMPARE(AttributeTexts(w), before);
}

KELVORA_TEST_MAIN(TestDRWizardMainWindow)
#include "tst_drwizardmainwindow.moc"
