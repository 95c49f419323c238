#include "headyawverificationpage.h"

#include "Common/errorreporter.h"
#include "DataHandler/dataset.h"
#include "DataHandler/drattributename.h"
#include "DeadReckoningWizard/Wizard/HeadPitchAngle/headregressionform.h"
#include "DataHandler/headyawcollection.h"
#include "DeadReckoningWizard/headyawmath.h"
#include "Visualizers/CalibrationPlots/spotgraphwidget.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QVBoxLayout>

HeadYawVerificationPage::HeadYawVerificationPage(QVector<int>* visitedPageStack, QList<int>* stepQueue,
                                                 NavigationWidget* navigation, DataSet** dataSetField,
                                                 HeadYawCollection** headYawField, QWidget* /*wizard*/)
    : BreltWizardPage(visitedPageStack, stepQueue, navigation, dataSetField)
    , m_HeadYawField(headYawField)
{
    setTitle(tr("Regression Verification"));
    CreateLayout();
}

HeadYawVerificationPage::~HeadYawVerificationPage()
{
    m_Graph->SetHeadYawCollection(nullptr);
}

void HeadYawVerificationPage::CreateLayout()
{
    auto* layout = new QVBoxLayout(this);
    auto* box = new QGroupBox(tr("Regression Results"), this);
    auto* inner = new QVBoxLayout(box);
    auto* form = new QFormLayout();
    m_AttributeBox = new QComboBox(box);
    m_AttributeBox->setMaximumWidth(220);
    form->addRow(tr("Heading Attribute:"), m_AttributeBox);
    const QString labels[5] = {tr("Standard Deviation (Sd):"), tr("Standard Error (Sr):"),
                               tr("Coefficent of Determination (R^2):"), tr("Correlation coefficient (R):"),
                               tr("Line Equation:")};
    for (int i = 0; i < 5; ++i) {
        m_Fields[i] = new QLineEdit(box);
        m_Fields[i]->setReadOnly(true);
        m_Fields[i]->setMaximumWidth(160);
        form->addRow(labels[i], m_Fields[i]);
    }
    inner->addLayout(form);
    m_Graph = new SpotGraphWidget(box);
    m_Graph->setMinimumHeight(200);
    m_Graph->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    m_Graph->SetAxisLabels(tr("Mean Angle"), tr("Reference Angle"));
    inner->addWidget(m_Graph);
    layout->addWidget(box);
}

void HeadYawVerificationPage::initializePage()
{
    BreltWizardPage::initializePage();
    DataSet* data = GetDataSet();
    m_AttributeBox->clear();
    if (data)
        m_AttributeBox->addItems(*data->GetAttributeNames());
    if (!DRSelectAttribute(m_AttributeBox, DR_HEAD_YAW_ANGLE))
        m_AttributeBox->setCurrentIndex(m_AttributeBox->count() > 0 ? 0 : -1);
    regressionAnalysis();
    HeadYawCollection* samples = m_HeadYawField ? *m_HeadYawField : nullptr;
    m_Graph->SetHeadYawCollection(samples);
    m_Graph->SetCurrentPoint(m_HasFit ? m_Fit.slope : -1.0, m_HasFit ? m_Fit.intercept : -1.0);
    m_Graph->update();
}

void HeadYawVerificationPage::regressionAnalysis()
{
    m_FitError.clear();
    m_HasFit = HeadYawMath::FitSamples(m_HeadYawField ? *m_HeadYawField : nullptr, m_Fit, &m_FitError);
    const double statistics[4] = {m_Fit.standardDeviation, m_Fit.standardError, m_Fit.determination, m_Fit.correlation};
    HeadRegressionForm::ShowFit(m_Fields, m_HasFit, statistics, m_Fit.slope, m_Fit.intercept);
}

bool HeadYawVerificationPage::validatePage()
{
    if (!m_HasFit) {
        ErrorReporter::Show(this, tr("Error"), m_FitError);
        return false;
    }
    DataSet* data = GetDataSet();
    // The chosen column is read before the old output column goes, so it may
    // be that column itself.
    const int column = HeadRegressionForm::ChosenColumn(data, m_AttributeBox);
    if (column < 0) {
        ErrorReporter::Show(this, tr("Error"), tr("Error - Choose the heading column to correct."));
        return false;
    }
    return HeadRegressionForm::WriteCorrected(this, data, column, m_Fit.slope, m_Fit.intercept,
                                              HeadYawMath::WrapCorrected, DRAttributeName(DR_CORRECTED_HEAD_YAW_ANGLE));
}
