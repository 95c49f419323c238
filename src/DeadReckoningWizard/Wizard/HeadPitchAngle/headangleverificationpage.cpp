/*
 * Fits a line to the collected head pitch samples when the page is entered, shows its statistics
 * and a scatter, and corrects a pitch column with it on Next. The layout, the display of the
 * numbers and the writing come from the base class; this code supplies the labels, the fit and the
 * column names.
 */
#include "headangleverificationpage.h"

#include "DataHandler/drattributename.h"
#include "DataHandler/headanglecollection.h"
#include "Visualizers/CalibrationPlots/spotgraphwidget.h"

#include <QComboBox>
#include <QLineEdit>

HeadAngleVerificationPage::HeadAngleVerificationPage(QVector<int>* visitedPageStack, QList<int>* stepQueue,
                                                     NavigationWidget* navigation, DataSet** dataSetField,
                                                     HeadAngleCollection** headAngleField, QWidget* /*wizard*/)
    : HeadAnglePage(visitedPageStack, stepQueue, navigation, dataSetField)
    , m_HeadAngleField(headAngleField)
{
    setTitle(tr("Head Angle Verification"));
    CreateLayout();
}

HeadAngleVerificationPage::~HeadAngleVerificationPage()
{
    // The collection belongs to others, so the graph lets go of it before the page is torn down.
    m_Graph->SetHeadAngleCollection(nullptr);
}

void HeadAngleVerificationPage::CreateLayout()
{
    // Rows in the order the page shows them; fields indexed as the getter says.
    const int order[5] = {1, 2, 3, 0, 4};
    // Texts are listed by field number, not by row: label 0 belongs to field 0 (R), although the
    // first entry of order, 1, puts Sd on top.
    const QString labels[5] = {tr("Correlation coefficient (R):"), tr("Standard Deviation (Sd):"),
                               tr("Standard Error (Sr):"), tr("Coefficent of Determination (R^2):"),
                               tr("Line Equation:")};
    BuildRegressionLayout(order, labels);
    m_AttributeBox->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Minimum);
    for (QLineEdit* field : m_Fields)
        field->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Minimum);
}

void HeadAngleVerificationPage::initializePage()
{
    BreltWizardPage::initializePage();
    // The smoothing page's own column when no "Head_Pitch_Angle" is there.
    SelectColumn(m_AttributeBox, DR_HEAD_PITCH_ANGLE, QStringLiteral("pitch_head_angle"));
    // The field is a pointer to the owner's pointer and is read on each entry, so a collection
    // exchanged meanwhile is picked up.
    HeadAngleCollection* samples = m_HeadAngleField ? *m_HeadAngleField : nullptr;
    m_FitError.clear();
    m_HasFit = HeadPitchCalibration::Fit(samples, m_Fit, &m_FitError);
    m_Graph->SetHeadAngleCollection(samples);
    // The four values must stay in the order of fields 0 to 3.
    ShowRegression({m_Fit.correlation, m_Fit.standardDeviation, m_Fit.standardError, m_Fit.determination});
}

bool HeadAngleVerificationPage::validatePage()
{
    return WriteCorrectedColumn(tr("Error - Choose the head pitch column to correct."), nullptr,
                                DRAttributeName(DR_CORRECTED_HEAD_PITCH_ANGLE));
}
