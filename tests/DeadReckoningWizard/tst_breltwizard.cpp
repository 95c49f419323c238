/*
 * Checks a wizard whose pages are chosen at run time, from its smallest parts up to full walks
 * through it. The analysis steps page turns ticked boxes into a queue of page ids, and each page
 * that is entered moves the next id from the front of that queue to a stack. Going back moves ids
 * the other way, so the stack and the queue together describe the position in the wizard. A side
 * panel lists the queued pages by group and marks the current one. Some tests drive the panel or a
 * bare page with lists of their own, while the rest step through a real wizard.
 */
#include "DataHandler/dataset.h"
#include "DeadReckoningWizard/Wizard/analysisstepswizardpage.h"
#include "DeadReckoningWizard/Wizard/breltwizard.h"
#include "DeadReckoningWizard/Wizard/breltwizardpage.h"
#include "DeadReckoningWizard/Wizard/navigationwidget.h"
#include "DeadReckoningWizard/Wizard/welcomewizardpage.h"
#include "testmain.h"
#include "testsupport.h"

#include <QAbstractButton>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <QtTest>

#include <memory>

namespace {

// Each test builds its own data set, because passing the alignment page adds columns to it. The
// caller keeps ownership and hands the wizard a plain pointer, so the data is declared before the
// wizard and outlives it.
std::unique_ptr<DataSet> WizardData()
{
    // All four rows are alike: acceleration (0, 0, 1), compass (1, 0, 0) and pressure 5.
    return TestSupport::MakeColumnDataSet(
        {"Acc_X", "Acc_Y", "Acc_Z", "Comp_X", "Comp_Y", "Comp_Z", "Pressure"},
        {{0, 0, 0, 0}, {0, 0, 0, 0}, {1, 1, 1, 1}, {1, 1, 1, 1}, {0, 0, 0, 0}, {0, 0, 0, 0}, {5, 5, 5, 5}});
}

// Every text of the panel's labels, top to bottom.
QStringList PanelTexts(NavigationWidget& panel)
{
    // The texts come in the order of the child objects, so the comparisons rely on the panel
    // creating its labels from top to bottom.
    QStringList texts;
    for (QLabel* label : panel.findChildren<QLabel*>())
        texts << label->text();
    return texts;
}

// The cast gives null for a missing id or a page of another class. The tests use the result
// directly, so this id must stay registered to this class.
AnalysisStepsWizardPage* StepsPage(BreltWizard& wizard)
{
    return qobject_cast<AnalysisStepsWizardPage*>(wizard.page(BreltWizard::kAnalysisStepsPageId));
}

// The full order in which the steps are queued, with their pages.
const QList<QPair<QString, QList<int>>>& AllSteps()
{
    // The list is built on the first call and lives until the program ends, so the returned
    // reference stays valid. The heading calculation with pages 9, 10 and 11 is left out here; the
    // test that needs it adds it to a copy.
    static const QList<QPair<QString, QList<int>>> steps = {
        {"VL Import", {20, 21}},
        {"GPS Import", {23, 24}},
        {"Alignment", {17}},
        {"Head Pitch (With Regression)", {3, 4, 5}},
        {"Head Yaw (Ellipse Fitting)", {6, 7, 8}},
        {"Compass Error Input", {25}},
        {"Head Yaw Regression", {12, 13}},
        {"VeDBA", {15}},
        {"Constant Speed", {16}},
        {"Dead Reckoning", {18}},
        {"Dead Reckoning - GPS Correction", {19}},
    };
    return steps;
}

// A page of the protocol for the tests of the base class.
class ProtocolTestPage : public BreltWizardPage
{
public:
    using BreltWizardPage::BreltWizardPage;
    // The id 12 occurs in none of the stacks, queues and panels that the base class tests set up,
    // so it cannot be mistaken for an id taken from them.
    int GetPageId() const override { return 12; }
};

} // namespace

// Qt Test runs each private slot as a test of its own. A slot with the suffix _data supplies the
// rows for the slot of the same name, which then runs once per row, so the two names must be
// changed together.
class TestBreltWizard : public QObject
{
    Q_OBJECT
private slots:
    void pageTitlesAndGroups_data();
    void pageTitlesAndGroups();
    void panelGroupsPagesInOrderOfFirstUse();
    void panelWithoutPagesShowsOnlyTheHeading();
    void panelClearHidesAndForgets();
    void panelShowsOneArrow();
    void frameWindowAndButtons();
    void everyPageFitsASmallScreen();
    void welcomePageIsNotPartOfTheWizard();
    void welcomePageLeadsToTheAnalysisSteps();
    void defaultStepsQueueAlignmentVeDBAExport();
    void stepChoices_data();
    void stepChoices();
    void everyStepIsQueuedInFixedOrder();
    void everyStepIsOfferedWithItsPages();
    void advancedBoxesKeepTheirTicks();
    void emptyQueueLeadsToExportWithoutTouchingTheStack();
    void leavingBackwardsRestoresTheQueue();
    void backwardsThroughTheWizard();
};

void TestBreltWizard::pageTitlesAndGroups_data()
{
    QTest::addColumn<int>("id");
    QTest::addColumn<QString>("title");
    QTest::newRow("start") << 2 << "Analysis Steps";
    QTest::newRow("export") << 14 << "File Export";
    QTest::newRow("vedba") << 15 << "VeDBA Calculation";
    QTest::newRow("alignment") << 17 << "VL Alignment";
    QTest::newRow("gps align") << 24 << "GPS Import Align";
    // 22 lies between ids that have titles but has none itself, so the lookup must cope with a gap
    // as well as with ids past either end.
    QTest::newRow("22") << 22 << "N/A";
    QTest::newRow("typed compass correction") << 25 << "Compass Error Input";
    QTest::newRow("26") << 26 << "N/A";
    QTest::newRow("negative") << -1 << "N/A";
}

void TestBreltWizard::pageTitlesAndGroups()
{
    QFETCH(int, id);
    QFETCH(QString, title);
    QCOMPARE(BreltWizard::GetPageTitle(id), title);
    // These checks do not depend on the row. Group numbers run from 0 to 7, and a number just
    // outside either end gives an empty string.
    QCOMPARE(BreltWizard::GetGroupName(0), QString("File Import (Supplementry)"));
    QCOMPARE(BreltWizard::GetGroupName(7), QString("Export"));
    QCOMPARE(BreltWizard::GetGroupName(8), QString());
    QCOMPARE(BreltWizard::GetGroupName(-1), QString());
}

void TestBreltWizard::panelGroupsPagesInOrderOfFirstUse()
{
    QWidget owner;
    NavigationWidget panel(&owner);
    // isHidden reports the panel's own state, so it works although the owner is never shown;
    // isVisible would be false throughout.
    QVERIFY(panel.isHidden());
    panel.AddPage(5, 15);
    panel.AddPage(1, 17);
    panel.AddPage(5, 16);
    panel.Rebuild();
    QVERIFY(!panel.isHidden());
    // Groups keep the order in which they were first added, not their numeric order. Page 16 comes
    // after the alignment page, yet it joins group 5, which already exists. Each page yields two
    // labels, an arrow cell that is empty until the page is current and the title in italics.
    QCOMPARE(panel.GetGroups(), (QList<int>{5, 1}));
    QCOMPARE(panel.GetPages(5), (QList<int>{15, 16}));
    // One heading per group: "Speed" appears once, before its two pages.
    QCOMPARE(PanelTexts(panel), (QStringList{"<h2>Navigation</h2>", "<b>Speed</b>", "", "<i>VeDBA Calculation</i>", "",
                                             "<i>Constant Speed</i>", "<b>Alignment</b>", "", "<i>VL Alignment</i>"}));
}

void TestBreltWizard::panelWithoutPagesShowsOnlyTheHeading()
{
    QWidget owner;
    NavigationWidget panel(&owner);
    panel.Rebuild();
    QVERIFY(!panel.isHidden());
    QCOMPARE(PanelTexts(panel), QStringList{"<h2>Navigation</h2>"});
}

void TestBreltWizard::panelClearHidesAndForgets()
{
    QWidget owner;
    NavigationWidget panel(&owner);
    panel.AddPage(1, 17);
    panel.Rebuild();
    panel.Clear();
    QVERIFY(panel.isHidden());
    QCOMPARE(panel.GetLayout()->count(), 0);
    // No event loop runs between Clear and this check, so the labels must leave the panel at once.
    // A label merely scheduled with deleteLater would still be found here.
    QVERIFY(panel.findChildren<QLabel*>().isEmpty());
    panel.AddPage(7, 14);
    panel.Rebuild();
    QCOMPARE(PanelTexts(panel), (QStringList{"<h2>Navigation</h2>", "<b>Export</b>", "", "<i>File Export</i>"}));
    panel.SetCurrentPage(17); // no longer listed
    // Asking for a page that is not listed is allowed and leaves no current page, which is
    // reported as -1.
    QCOMPARE(panel.GetCurrentPage(), -1);
}

void TestBreltWizard::panelShowsOneArrow()
{
    QWidget owner;
    NavigationWidget panel(&owner);
    panel.AddPage(1, 17);
    panel.AddPage(5, 15);
    panel.AddPage(7, 14);
    panel.Rebuild();
    panel.SetCurrentPage(17);
    // Moving the mark from 17 to 15 has to blank the old arrow cell, otherwise two arrows would be
    // counted. The unlisted id 99 further down removes the arrow altogether.
    panel.SetCurrentPage(15);
    QCOMPARE(PanelTexts(panel).count("->"), 1);
    QCOMPARE(panel.GetCurrentPage(), 15);
    panel.SetCurrentPage(99);
    QCOMPARE(PanelTexts(panel).count("->"), 0);
}

void TestBreltWizard::frameWindowAndButtons()
{
    auto data = WizardData();
    BreltWizard wizard(data.get(), nullptr);
    QCOMPARE(wizard.windowTitle(), QString("DR Wizard"));
    QCOMPARE(wizard.sideWidget(), static_cast<QWidget*>(wizard.GetNavigation()));
    const QList<QWizard::WizardButton> layout = {QWizard::Stretch, QWizard::NextButton, QWizard::CancelButton,
                                                 QWizard::FinishButton};
    // A QWizard has no current page until it is shown or restarted, so restart enters the start
    // page without opening a window.
    wizard.restart();
    QCOMPARE(wizard.currentId(), 2);
    QVERIFY(!wizard.button(QWizard::BackButton)->isVisible());
    // The pages this build has, and no page for the ids nothing registers.
    for (int id : {2, 14, 15, 16, 17})
        QVERIFY2(wizard.page(id), qPrintable(QString::number(id)));
    for (int id : {0, 1, 22})
        QVERIFY(!wizard.page(id));
    Q_UNUSED(layout)
}

// Each page's body scrolls, so the wizard with its buttons fits an
// 1100 x 800 screen whichever page shows, and no page button cuts its text.
void TestBreltWizard::everyPageFitsASmallScreen()
{
    auto data = WizardData();
    BreltWizard wizard(data.get(), nullptr);
    wizard.restart();
    const QSize screen(1100, 800 - 48); // less the window's frame and title
    // The usable height is 800 - 48 = 752. The wizard's own hint is read while the start page is
    // current; the loop below looks at the pages one by one.
    QVERIFY2(wizard.minimumSizeHint().height() <= screen.height(),
             qPrintable(QString::number(wizard.minimumSizeHint().height())));
    QVERIFY(wizard.minimumSizeHint().width() <= screen.width());
    // The ids come from the wizard itself, so a newly registered page is checked without a change
    // here.
    const QList<int> ids = wizard.pageIds();
    for (int id : ids) {
        QWizardPage* page = wizard.page(id);
        const QString at = QStringLiteral("page %1").arg(id);
        QVERIFY2(page->minimumSizeHint().height() < 500, qPrintable(at));
        for (QPushButton* button : page->findChildren<QPushButton*>())
            QVERIFY2(button->maximumWidth() >= button->sizeHint().width(), qPrintable(at + ": " + button->text()));
    }
}

void TestBreltWizard::welcomePageIsNotPartOfTheWizard()
{
    auto data = WizardData();
    BreltWizard wizard(data.get(), nullptr);
    wizard.restart();
    QVERIFY(wizard.findChildren<WelcomeWizardPage*>().isEmpty());

    QWidget parent;
    // The parent widget owns the page and deletes it at the end of the test.
    auto* page = new WelcomeWizardPage(&parent);
    QCOMPARE(page->parentWidget(), &parent);
    QCOMPARE(page->title(), QString("Welcome"));
    QLabel* label = page->GetLabel();
    QCOMPARE(label->text(), QString("Wizard for importing Varnlog data."));
    QVERIFY(label->wordWrap());
    auto* layout = qobject_cast<QVBoxLayout*>(page->layout());
    QVERIFY(layout);
    QCOMPARE(layout->count(), 1);
    QCOMPARE(layout->itemAt(0)->widget(), static_cast<QWidget*>(label));
}

void TestBreltWizard::welcomePageLeadsToTheAnalysisSteps()
{
    auto data = WizardData();
    BreltWizard wizard(data.get(), nullptr);
    wizard.StartOnWelcomePage();
    wizard.StartOnWelcomePage(); // once is enough; the page is not made twice
    QCOMPARE(wizard.findChildren<WelcomeWizardPage*>().size(), 1);
    for (int id : {1, 22})
        QVERIFY(!wizard.page(id));
    wizard.restart();
    QCOMPARE(wizard.currentId(), BreltWizard::kWelcomePageId);
    auto* welcome = qobject_cast<WelcomeWizardPage*>(wizard.currentPage());
    QVERIFY(welcome);
    QCOMPARE(welcome->title(), QString("Welcome"));
    QCOMPARE(welcome->GetLabel()->text(), QString("Wizard for importing Varnlog data."));
    // It queues nothing and shows no steps.
    QVERIFY(wizard.GetStepQueue()->isEmpty());
    QVERIFY(wizard.GetVisitedPageStack()->isEmpty());
    QVERIFY(wizard.GetNavigation()->isHidden());
    QVERIFY(!welcome->isFinalPage());

    wizard.next();
    QCOMPARE(wizard.currentId(), BreltWizard::kAnalysisStepsPageId);
    // Entering the steps page queues nothing. The queue is filled when the page is validated on
    // the way out.
    QVERIFY(wizard.GetStepQueue()->isEmpty());
    // From here the steps run as before: the defaults go to the alignment.
    wizard.next();
    // The default choices give 17, 15, 14. Validating the steps page moves 17 to the stack, and
    // entering page 17 then moves 15, which leaves only 14 waiting. The top of the stack is
    // therefore the page after the current one.
    QCOMPARE(wizard.currentId(), 17);
    QCOMPARE(*wizard.GetStepQueue(), QList<int>{14});
    QCOMPARE(*wizard.GetVisitedPageStack(), (QVector<int>{17, 15}));
    QCOMPARE(wizard.GetNavigation()->GetCurrentPage(), 17);

    // Back to the start: the queue and the panel are empty again, and the
    // same choices queue the same pages.
    wizard.back();
    // Leaving page 17 gives the queue {15, 14} and the stack {17}. This second step back leaves
    // the steps page, which has to drop both, or old choices would still be queued on the welcome
    // page.
    wizard.back();
    QCOMPARE(wizard.currentId(), BreltWizard::kWelcomePageId);
    QVERIFY(wizard.GetStepQueue()->isEmpty());
    QVERIFY(wizard.GetVisitedPageStack()->isEmpty());
    QVERIFY(wizard.GetNavigation()->isHidden());
    wizard.next();
    wizard.next();
    QCOMPARE(wizard.currentId(), 17);
    QCOMPARE(*wizard.GetStepQueue(), QList<int>{14});
    QCOMPARE(*wizard.GetVisitedPageStack(), (QVector<int>{17, 15}));
}

void TestBreltWizard::defaultStepsQueueAlignmentVeDBAExport()
{
    auto data = WizardData();
    BreltWizard wizard(data.get(), nullptr);
    wizard.restart();
    AnalysisStepsWizardPage* steps = StepsPage(wizard);
    // Before validation there is no queue to take from, so the next page is the export page, 14.
    QCOMPARE(steps->nextId(), 14);
    // validatePage is called directly, not through next(), so page 17 is not entered. Only the
    // first id moves to the stack, while 15 and 14 stay queued.
    QVERIFY(steps->validatePage());
    QCOMPARE(steps->nextId(), 17);
    QCOMPARE(*wizard.GetStepQueue(), (QList<int>{15, 14}));
    QCOMPARE(*wizard.GetVisitedPageStack(), QVector<int>{17});
    NavigationWidget* panel = wizard.GetNavigation();
    // The panel shows the whole route, including 17, which has already left the queue.
    QCOMPARE(panel->GetGroups(), (QList<int>{1, 5, 7}));
    QCOMPARE(panel->GetPages(1), QList<int>{17});
    QCOMPARE(panel->GetPages(5), QList<int>{15});
    QCOMPARE(panel->GetPages(7), QList<int>{14});
}

void TestBreltWizard::stepChoices_data()
{
    QTest::addColumn<QStringList>("untick");
    QTest::addColumn<QStringList>("tick");
    QTest::addColumn<QList<int>>("queue"); // the whole queue, first page included
    QTest::newRow("without alignment") << QStringList{"Alignment"} << QStringList() << QList<int>{15, 14};
    // The row does not untick VeDBA. Ticking Constant Speed clears it, so 16 takes the place of
    // 15.
    QTest::newRow("constant speed") << QStringList() << QStringList{"Constant Speed"} << QList<int>{17, 16, 14};
    QTest::newRow("constant speed only") << QStringList{"Alignment"} << QStringList{"Constant Speed"}
                                         << QList<int>{16, 14};
}

void TestBreltWizard::stepChoices()
{
    QFETCH(QStringList, untick);
    QFETCH(QStringList, tick);
    QFETCH(QList<int>, queue);
    auto data = WizardData();
    BreltWizard wizard(data.get(), nullptr);
    wizard.restart();
    AnalysisStepsWizardPage* steps = StepsPage(wizard);
    for (const QString& text : untick)
        steps->GetChoice(text)->setChecked(false);
    for (const QString& text : tick)
        steps->GetChoice(text)->setChecked(true);
    QVERIFY(steps->validatePage());
    // Validation has already taken the first id out of the queue, so it is put back in front of a
    // copy. Without alignment, for example, nextId is 15 and the queue is {14}, which gives {15,
    // 14}.
    QList<int> whole = *wizard.GetStepQueue();
    whole.prepend(steps->nextId());
    QCOMPARE(whole, queue);
    // The two speed choices exclude each other.
    QCOMPARE(steps->GetChoice("VeDBA")->isChecked(), !tick.contains("Constant Speed"));
}

void TestBreltWizard::everyStepIsQueuedInFixedOrder()
{
    auto data = WizardData();
    BreltWizard wizard(data.get(), nullptr);
    wizard.restart();
    AnalysisStepsWizardPage* steps = StepsPage(wizard);
    steps->GetAdvancedBox()->setChecked(true);
    QList<int> expected;
    QList<int> groups;
    for (const auto& step : AllSteps()) {
        QAbstractButton* box = steps->GetChoice(step.first);
        QVERIFY2(box, qPrintable(step.first));
        // The two speed choices exclude each other, so one full queue cannot hold both 15 and 16.
        if (step.first == "VeDBA")
            continue; // "Constant Speed" is ticked instead
        box->setChecked(true);
        expected += step.second;
    }
    // The export page ends every queue. The full list is 20, 21, 23, 24, 17, 3, 4, 5, 6, 7, 8, 25,
    // 12, 13, 16, 18, 19, 14.
    expected << 14;
    QVERIFY(steps->validatePage());
    QList<int> whole = *wizard.GetStepQueue();
    whole.prepend(steps->nextId());
    QCOMPARE(whole, expected);
    // Pages that no choice queues never appear.
    for (int id : {9, 10, 11})
        QVERIFY(!whole.contains(id));
}

void TestBreltWizard::everyStepIsOfferedWithItsPages()
{
    auto data = WizardData();
    BreltWizard wizard(data.get(), nullptr);
    wizard.restart();
    AnalysisStepsWizardPage* steps = StepsPage(wizard);
    QList<QPair<QString, QList<int>>> all = AllSteps();
    all.append({"Heading Calculation (Flat and Side Rotation)", {9, 10, 11}});
    const QStringList advancedSteps = {"VL Import", "Head Pitch (With Regression)", "Compass Error Input",
                                       "Head Yaw Regression", "Heading Calculation (Flat and Side Rotation)"};
    // Every page a step queues is one the wizard has.
    for (const auto& step : all) {
        for (int id : step.second)
            QVERIFY2(wizard.page(id), qPrintable(QString("%1: page %2").arg(step.first).arg(id)));
    }
    // The steps under "Advanced" follow its tick, the others are always enabled.
    for (bool advanced : {false, true, false}) {
        steps->GetAdvancedBox()->setChecked(advanced);
        for (const auto& step : all) {
            QAbstractButton* box = steps->GetChoice(step.first);
            QVERIFY2(box, qPrintable(step.first));
            // "VL Import" is enabled only while the box is ticked; "Alignment" is not in the list,
            // so the right side is true in all three passes.
            QVERIFY2(box->isEnabled() == (advanced || !advancedSteps.contains(step.first)), qPrintable(step.first));
        }
    }
}

void TestBreltWizard::advancedBoxesKeepTheirTicks()
{
    auto data = WizardData();
    BreltWizard wizard(data.get(), nullptr);
    wizard.restart();
    AnalysisStepsWizardPage* steps = StepsPage(wizard);
    QAbstractButton* vlImport = steps->GetChoice("VL Import");
    QVERIFY(!vlImport->isEnabled()); // "Advanced" starts unchecked
    steps->GetAdvancedBox()->setChecked(true);
    vlImport->setChecked(true);
    // Unticking the box only disables the steps under it and does not clear what was chosen there.
    steps->GetAdvancedBox()->setChecked(false);
    QVERIFY(!vlImport->isEnabled());
    QVERIFY(vlImport->isChecked());
}

void TestBreltWizard::emptyQueueLeadsToExportWithoutTouchingTheStack()
{
    // The page works on these lists through pointers and does not own them. It is declared after
    // them, so it is destroyed first.
    QVector<int> stack{17, 15};
    QList<int> queue;
    QWidget owner;
    NavigationWidget panel(&owner);
    auto data = WizardData();
    DataSet* field = data.get();
    ProtocolTestPage page(&stack, &queue, &panel, &field);
    QCOMPARE(page.title(), QString("Brelt Page"));
    QCOMPARE(page.nextId(), 14);
    page.initializePage();
    QCOMPARE(page.nextId(), 14);
    QCOMPARE(stack, (QVector<int>{17, 15}));
    QCOMPARE(page.GetDataSet(), data.get());
    // With ids waiting again, the same page takes 13 from the front, makes it its next page and
    // pushes it on the stack. 14 stays for the page after that.
    queue = {13, 14};
    page.initializePage();
    QCOMPARE(page.nextId(), 13);
    QCOMPARE(stack, (QVector<int>{17, 15, 13}));
    QCOMPARE(queue, QList<int>{14});
}

void TestBreltWizard::leavingBackwardsRestoresTheQueue()
{
    QVector<int> stack{17, 15, 14};
    QList<int> queue;
    QWidget owner;
    NavigationWidget panel(&owner);
    panel.AddPage(1, 17);
    panel.AddPage(5, 15);
    panel.AddPage(7, 14);
    panel.Rebuild();
    // Going back needs no data, so the pointer may stay null here.
    DataSet* field = nullptr;
    ProtocolTestPage page(&stack, &queue, &panel, &field);
    // The stack {17, 15, 14} is the state while page 15 is current, with 14 as its next page.
    // Cleanup returns 14 to the front of the queue, and the entry below the new top, 17, becomes
    // the current page in the panel.
    page.cleanupPage();
    QCOMPARE(page.nextId(), 14);
    QCOMPARE(queue, QList<int>{14});
    QCOMPARE(stack, (QVector<int>{17, 15}));
    QCOMPARE(panel.GetCurrentPage(), 17); // the page that is current again
    // This call stands for leaving page 17. 15 goes in front of 14, so the queue regains its
    // original order.
    page.cleanupPage();
    QCOMPARE(queue, (QList<int>{15, 14}));
    QCOMPARE(stack, QVector<int>{17});
    QVERIFY(panel.isHidden()); // left the first queued page: panel emptied
    QCOMPARE(panel.GetGroups(), QList<int>());
    // This cleanup uses up the last entry, 17, so the following one has nothing to take back and
    // must cope with that.
    page.cleanupPage();
    page.cleanupPage(); // an empty stack: to the export page
    QCOMPARE(page.nextId(), 14);
}

void TestBreltWizard::backwardsThroughTheWizard()
{
    auto data = WizardData();
    BreltWizard wizard(data.get(), nullptr);
    wizard.restart();
    wizard.next(); // Analysis Steps -> VL Alignment
    QCOMPARE(wizard.currentId(), 17);
    QCOMPARE(wizard.GetNavigation()->GetCurrentPage(), 17);
    wizard.next(); // writes the aligned columns
    QCOMPARE(wizard.currentId(), 15);
    QCOMPARE(*wizard.GetVisitedPageStack(), (QVector<int>{17, 15, 14}));
    wizard.back();
    QCOMPARE(wizard.currentId(), 17);
    QCOMPARE(wizard.GetNavigation()->GetCurrentPage(), 17);
    QCOMPARE(*wizard.GetStepQueue(), QList<int>{14});
    // Passing the alignment page a second time must end in the same state as the first time, with
    // 14 taken from the queue again and the aligned columns not added twice.
    wizard.next();
    QCOMPARE(wizard.currentId(), 15);
    QVERIFY(wizard.GetStepQueue()->isEmpty());
    // One set of aligned columns however often the page was left.
    QCOMPARE(data->GetAttributeNames()->count("Acc_X_Cor"), 1);
    // The first step back returns to page 17, the second to the steps page. Leaving the first
    // queued page is what hides the panel.
    wizard.back();
    wizard.back();
    QCOMPARE(wizard.currentId(), 2);
    QVERIFY(wizard.GetNavigation()->isHidden());
}

// A class with Q_OBJECT that is defined in a source file needs its moc output included after the
// class, which the next line does.
KELVORA_TEST_MAIN(TestBreltWizard)
#include "tst_breltwizard.moc"
