#include "headangleverificationpage.h"

#include "Common/errorreporter.h"
#include "DataHandler/dataset.h"
#include "DataHandler/drattributename.h"
#include "DataHandler/headanglecollection.h"
#include "DeadReckoningWizard/Wizard/HeadPitchAngle/headregressionform.h"
#include "Visualizers/CalibrationPlots/spotgraphwidget.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QVBoxLayout>

HeadAngleVerificationPage::HeadAngleVerificationPage(QVector<int>* visitedPageStack, QList<int>* stepQueue,
                                                     NavigationWidget* navigation, DataSet** dataSetField,
                                                     HeadAngleCollection** headAngleField, QWidget* /*wizard*/)
    : BreltWizardPage(visitedPageStack, stepQueue, navigation, dataSetField)
    , m_HeadAngleField(headAngleField)
{
    setTitle(tr("Head Angle Verification"));
    CreateLayout();
}

HeadAngleVerificationPage::~HeadAngleVerificationPage()
{
    m_Graph->SetHeadAngleCollection(nullptr);
}

void HeadAngleVerificationPage::CreateLayout()
{
    auto* layout = new QVBoxLayout(this);
    auto* box = new QGroupBox(tr("Regression Results"), this);
    auto* inner = new QVBoxLayout(box);
    auto* form = new QFormLayout();
    m_AttributeBox = new QComboBox(box);
    m_AttributeBox->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Minimum);
    m_AttributeBox->setMaximumWidth(220);
    form->addRow(tr("Heading Attribute:"), m_AttributeBox);
    // Rows in the order the page shows them; fields indexed as the getter says.
    const int order[5] = {1, 2, 3, 0, 4};
    const QString labels[5] = {tr("Correlation coefficient (R):"), tr("Standard Deviation (Sd):"),
                               tr("Standard Error (Sr):"), tr("Coefficent of Determination (R^2):"),
                               tr("Line Equation:")};
    for (int index : order) {
        m_Fields[index] = new QLineEdit(box);
        m_Fields[index]->setReadOnly(true);
        m_Fields[index]->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Minimum);
        m_Fields[index]->setMaximumWidth(160);
        form->addRow(labels[index], m_Fields[index]);
    }
    inner->addLayout(form);
    m_Graph = new SpotGraphWidget(box);
    m_Graph->setMinimumHeight(200);
    m_Graph->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    m_Graph->SetAxisLabels(tr("Mean Angle"), tr("Reference Angle"));
    inner->addWidget(m_Graph);
    layout->addWidget(box);
}

void HeadAngleVerificationPage::initializePage()
{
    BreltWizardPage::initializePage();
    DataSet* data = GetDataSet();
    m_AttributeBox->clear();
    if (data)
        m_AttributeBox->addItems(*data->GetAttributeNames());
    // The smoothing page's own column when no "Head_Pitch_Angle" is there.
    if (!DRSelectAttribute(m_AttributeBox, DR_HEAD_PITCH_ANGLE)) {
        const int smoothed = m_AttributeBox->findText(QStringLiteral("pitch_head_angle"));
        m_AttributeBox->setCurrentIndex(smoothed >= 0 ? smoothed : (m_AttributeBox->count() > 0 ? 0 : -1));
    }

    HeadAngleCollection* samples = m_HeadAngleField ? *m_HeadAngleField : nullptr;
    m_FitError.clear();
    m_HasFit = HeadPitchCalibration::Fit(samples, m_Fit, &m_FitError);
    const double statistics[4] = {m_Fit.correlation, m_Fit.standardDeviation, m_Fit.standardError, m_Fit.determination};
    HeadRegressionForm::ShowFit(m_Fields, m_HasFit, statistics, m_Fit.slope, m_Fit.intercept);
    m_Graph->SetCurrentPoint(m_HasFit ? m_Fit.slope : -1.0, m_HasFit ? m_Fit.intercept : -1.0);
    m_Graph->SetHeadAngleCollection(samples);
    m_Graph->update();
}

bool HeadAngleVerificationPage::validatePage()
{
    if (!m_HasFit) {
        ErrorReporter::Show(this, tr("Error"), m_FitError);
        return false;
    }
    DataSet* data = GetDataSet();
    // The choice is resolved before the old output column goes.
    const int column = HeadRegressionForm::ChosenColumn(data, m_AttributeBox);
    if (column < 0) {
        ErrorReporter::Show(this, tr("Error"), tr("Error - Choose the head pitch column to correct."));
        return false;
    }
    return HeadRegressionForm::WriteCorrected(this, data, column, m_Fit.slope, m_Fit.intercept, nullptr,
                                              DRAttributeName(DR_CORRECTED_HEAD_PITCH_ANGLE));
}
