/*
 * Turns the ticked analysis steps into the route through the wizard. The constructor builds the
 * widgets and m_Choices, a table linking a button to its page ids and navigation group.
 * validatePage walks that table to fill the step queue and the navigation panel, then moves the
 * first step from the queue to the visited stack. Both lists belong to the caller and are shared
 * by pointer, so clearing them here resets the route for the other pages too.
 */
#include "analysisstepswizardpage.h"

#include "DeadReckoningWizard/Wizard/breltwizard.h"
#include "DeadReckoningWizard/Wizard/navigationwidget.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QRadioButton>

AnalysisStepsWizardPage::AnalysisStepsWizardPage(QVector<int>* visitedPageStack, QList<int>* stepQueue,
                                                 NavigationWidget* navigation, DataSet** /*dataSetField*/,
                                                 QWidget* wizard)
    : QWizardPage(wizard)
    , m_NextPageId(BreltWizard::kExportPageId)
    , m_Navigation(navigation)
    , m_VisitedPageStack(visitedPageStack)
    , m_StepQueue(stepQueue)
{
    setTitle(tr("Analysis Steps"));
    CreateLayout();
}

void AnalysisStepsWizardPage::CreateLayout()
{
    auto* layout = new QFormLayout(this);

    auto* stepsBox = new QGroupBox(tr("Analysis Steps"), this);
    auto* stepsLayout = new QFormLayout(stepsBox);
    m_GpsImportBox = new QCheckBox(tr("GPS Import"), stepsBox);
    m_AlignmentBox = new QCheckBox(tr("Alignment"), stepsBox);
    m_AlignmentBox->setChecked(true);
    m_HeadYawEllipseBox = new QCheckBox(tr("Head Yaw (Ellipse Fitting)"), stepsBox);
    auto* speedBox = new QGroupBox(tr("Speed"), stepsBox);
    speedBox->setMaximumWidth(200);
    auto* speedLayout = new QFormLayout(speedBox);
    m_VedbaButton = new QRadioButton(tr("VeDBA"), speedBox);
    // Radio buttons with the same parent exclude each other, and one is checked from the start, so
    // either page 15 or page 16 is queued.
    m_VedbaButton->setChecked(true);
    m_ConstantSpeedButton = new QRadioButton(tr("Constant Speed"), speedBox);
    speedLayout->addRow(m_VedbaButton);
    speedLayout->addRow(m_ConstantSpeedButton);
    m_DeadReckoningBox = new QCheckBox(tr("Dead Reckoning"), stepsBox);
    m_GpsCorrectionBox = new QCheckBox(tr("Dead Reckoning - GPS Correction"), stepsBox);
    stepsLayout->addRow(m_GpsImportBox);
    stepsLayout->addRow(m_AlignmentBox);
    stepsLayout->addRow(m_HeadYawEllipseBox);
    stepsLayout->addRow(speedBox);
    stepsLayout->addRow(m_DeadReckoningBox);
    stepsLayout->addRow(m_GpsCorrectionBox);
    layout->addRow(stepsBox);

    m_AdvancedBox = new QGroupBox(tr("Advanced"), this);
    m_AdvancedBox->setCheckable(true);
    m_AdvancedBox->setChecked(false);
    auto* advancedLayout = new QFormLayout(m_AdvancedBox);
    m_VLImportBox = new QCheckBox(tr("VL Import"), m_AdvancedBox);
    m_HeadPitchBox = new QCheckBox(tr("Head Pitch (With Regression)"), m_AdvancedBox);
    m_HeadYawRegressionBox = new QCheckBox(tr("Head Yaw Regression"), m_AdvancedBox);
    // A typed compass correction in place of the ellipse fit.
    m_CompassErrorInputBox = new QCheckBox(tr("Compass Error Input"), m_AdvancedBox);
    advancedLayout->addRow(m_VLImportBox);
    advancedLayout->addRow(m_HeadPitchBox);
    advancedLayout->addRow(m_HeadYawRegressionBox);
    // The heading from a compass calibrated by turning the tag flat and on
    // its side (pages 9-11).
    m_HeadingCalculationBox = new QCheckBox(tr("Heading Calculation (Flat and Side Rotation)"), m_AdvancedBox);
    advancedLayout->addRow(m_CompassErrorInputBox);
    advancedLayout->addRow(m_HeadingCalculationBox);
    layout->addRow(m_AdvancedBox);

    // The row order is the order of the steps, whatever the layout on screen. The last number is
    // the navigation group, which rows may share: the ellipse fit and the typed compass error are
    // both in group 3. A new step has to be placed where it should run.
    m_Choices = {
        {m_VLImportBox, {20, 21}, 0},
        {m_GpsImportBox, {23, 24}, 0},
        {m_AlignmentBox, {17}, 1},
        {m_HeadPitchBox, {3, 4, 5}, 2},
        {m_HeadYawEllipseBox, {6, 7, 8}, 3},
        {m_CompassErrorInputBox, {25}, 3},
        {m_HeadingCalculationBox, {9, 10, 11}, 4},
        {m_HeadYawRegressionBox, {12, 13}, 4},
        {m_VedbaButton, {15}, 5},
        {m_ConstantSpeedButton, {16}, 5},
        {m_DeadReckoningBox, {18}, 6},
        {m_GpsCorrectionBox, {19}, 6},
    };
}

// Compares with the text on the button, which has gone through tr(), so under a translation the
// caller must pass the translated text.
QAbstractButton* AnalysisStepsWizardPage::GetChoice(const QString& text) const
{
    for (const Choice& choice : m_Choices) {
        if (choice.button->text() == text)
            return choice.button;
    }
    return nullptr;
}

// Steps left from an earlier pass would otherwise mix with the new choice; cleanupPage does the
// same when the page is left backwards.
void AnalysisStepsWizardPage::initializePage()
{
    m_StepQueue->clear();
    m_VisitedPageStack->clear();
}

void AnalysisStepsWizardPage::cleanupPage()
{
    m_StepQueue->clear();
    m_VisitedPageStack->clear();
}

// With the initial ticks, Alignment and VeDBA, the queue is built as 17, 15, 14. Page 17 is then
// taken out as the next page and put on the visited stack, leaving 15, 14. Rebuilding from nothing
// makes it harmless to come back and press Next again.
bool AnalysisStepsWizardPage::validatePage()
{
    m_StepQueue->clear();
    m_VisitedPageStack->clear();
    m_Navigation->Clear();
    for (const Choice& choice : m_Choices) {
        // The boxes inside "Advanced" count whether or not it is checked.
        if (!choice.button->isChecked())
            continue;
        for (int id : choice.pages) {
            m_StepQueue->append(id);
            m_Navigation->AddPage(choice.group, id);
        }
    }
    // Added outside the loop, so the queue has at least this entry and takeFirst below never meets
    // an empty list.
    m_StepQueue->append(BreltWizard::kExportPageId);
    m_Navigation->AddPage(7, BreltWizard::kExportPageId);
    // Called once, after the last page is added, so the panel is built from the complete list.
    m_Navigation->Rebuild();
    m_NextPageId = m_StepQueue->takeFirst();
    m_VisitedPageStack->append(m_NextPageId);
    return true;
}

// QWizard may ask for the next id repeatedly, so this only reports the stored value; the queue is
// advanced in validatePage. Before the first validation it is the export page.
int AnalysisStepsWizardPage::nextId() const
{
    return m_NextPageId;
}
