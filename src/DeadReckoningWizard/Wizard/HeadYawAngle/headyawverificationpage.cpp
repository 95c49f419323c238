/*
 * Fits a line through the head yaw samples, shows its figures and scatter, and corrects a heading
 * column with it. Entering the page hands the collection to the graph and refits, so the line
 * follows the samples as they are then. regressionAnalysis leaves its outcome in m_Fit, m_HasFit
 * and m_FitError, and validatePage passes the wrapping function and target name to
 * WriteCorrectedColumn.
 */
#include "headyawverificationpage.h"

#include "DataHandler/drattributename.h"
#include "DataHandler/headyawcollection.h"
#include "DeadReckoningWizard/headyawmath.h"
#include "Visualizers/CalibrationPlots/spotgraphwidget.h"

#include <QComboBox>

HeadYawVerificationPage::HeadYawVerificationPage(QVector<int>* visitedPageStack, QList<int>* stepQueue,
                                                 NavigationWidget* navigation, DataSet** dataSetField,
                                                 HeadYawCollection** headYawField, QWidget* /*wizard*/)
    : HeadAnglePage(visitedPageStack, stepQueue, navigation, dataSetField)
    , m_HeadYawField(headYawField)
{
    setTitle(tr("Regression Verification"));
    CreateLayout();
}

HeadYawVerificationPage::~HeadYawVerificationPage()
{
    // The graph only borrows the collection, so it is detached before the widgets are torn down.
    m_Graph->SetHeadYawCollection(nullptr);
}

void HeadYawVerificationPage::CreateLayout()
{
    // The labels are used in their own order here, matching the field indices of GetField.
    const int order[5] = {0, 1, 2, 3, 4};
    const QString labels[5] = {tr("Standard Deviation (Sd):"), tr("Standard Error (Sr):"),
                               tr("Coefficent of Determination (R^2):"), tr("Correlation coefficient (R):"),
                               tr("Line Equation:")};
    BuildRegressionLayout(order, labels);
}

void HeadYawVerificationPage::initializePage()
{
    BreltWizardPage::initializePage();
    SelectColumn(m_AttributeBox, DR_HEAD_YAW_ANGLE);
    m_Graph->SetHeadYawCollection(m_HeadYawField ? *m_HeadYawField : nullptr);
    regressionAnalysis();
}

void HeadYawVerificationPage::regressionAnalysis()
{
    m_FitError.clear();
    m_HasFit = HeadYawMath::FitSamples(m_HeadYawField ? *m_HeadYawField : nullptr, m_Fit, &m_FitError);
    // The four values follow the order of the first four labels; the line equation is not among
    // them.
    ShowRegression({m_Fit.standardDeviation, m_Fit.standardError, m_Fit.determination, m_Fit.correlation});
}

bool HeadYawVerificationPage::validatePage()
{
    return WriteCorrectedColumn(tr("Error - Choose the heading column to correct."), HeadYawMath::WrapCorrected,
                                DRAttributeName(DR_CORRECTED_HEAD_YAW_ANGLE));
}
