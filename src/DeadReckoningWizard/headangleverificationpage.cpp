/*
 * Shows the regression line between mean and reference head angles and, when the user moves on,
 * applies it to a chosen column of the data set. Entering the page runs the fit and keeps its
 * outcome in m_HasFit, m_Fit and m_FitError; validatePage reads those three, so it depends on
 * initializePage having run first. A failed fit leaves the page usable to look at, and the stored
 * message comes up when the user tries to leave it.
 */
#include "headangleverificationpage.h"

#include "Common/errorreporter.h"
#include "DataHandler/dataset.h"
#include "DeadReckoningWizard/drattributename.h"
#include "DeadReckoningWizard/drcolumnwriter.h"
#include "DeadReckoningWizard/headanglecollection.h"
#include "Visualizers/CalibrationPlots/spotgraphwidget.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QVBoxLayout>

#include <vector>

// headAngleField is the address of the collection pointer, not the collection. It is followed on
// page entry, so a collection created or replaced after this constructor is still picked up.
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
    // Detach the graph from the samples while it still exists: Qt deletes the child widgets later,
    // in the base class destructor.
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
    // index picks both the label and the slot in m_Fields, so the rows can be reordered here
    // without touching the code that fills them. The page shows Sd, Sr, R^2, R and then the
    // equation.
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
    // Refilled on entry because the columns may have changed since the last visit. Items are added
    // in attribute order, which lets validatePage use the item index as a column index.
    m_AttributeBox->clear();
    if (data)
        m_AttributeBox->addItems(*data->GetAttributeNames());
    // The smoothing page's own column when no "Head_Pitch_Angle" is there.
    if (!DRSelectAttribute(m_AttributeBox, DR_HEAD_PITCH_ANGLE)) {
        const int smoothed = m_AttributeBox->findText(QStringLiteral("pitch_head_angle"));
        // An empty box ends at -1, which validatePage refuses.
        m_AttributeBox->setCurrentIndex(smoothed >= 0 ? smoothed : (m_AttributeBox->count() > 0 ? 0 : -1));
    }

    HeadAngleCollection* samples = m_HeadAngleField ? *m_HeadAngleField : nullptr;
    m_FitError.clear();
    m_HasFit = HeadPitchCalibration::Fit(samples, m_Fit, &m_FitError);
    if (m_HasFit) {
        // The order must match the label slots of CreateLayout: R, Sd, Sr, R^2. With two samples
        // Sr is NaN and is shown that way.
        const double values[4] = {m_Fit.correlation, m_Fit.standardDeviation, m_Fit.standardError, m_Fit.determination};
        for (int i = 0; i < 4; ++i)
            m_Fields[i]->setText(QString::number(values[i], 'g', 6));
        m_Fields[4]->setText(QStringLiteral("Y = %1x + %2")
                                 .arg(QString::number(m_Fit.slope, 'g', 6), QString::number(m_Fit.intercept, 'g', 6)));
        m_Graph->SetCurrentPoint(m_Fit.slope, m_Fit.intercept);
    } else {
        for (QLineEdit* field : m_Fields)
            field->clear();
        m_Graph->SetCurrentPoint(-1.0, -1.0);
    }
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
    // The index alone is not enough: if columns moved since the box was filled, it could point at
    // another one, so the name has to match as well. The length test keeps the loop below inside
    // the column.
    const int column = m_AttributeBox->currentIndex();
    // The choice is resolved before the old output column goes.
    if (!data || column < 0 || column >= data->GetAttributeCount()
        || data->GetAttributeName(column) != m_AttributeBox->currentText()
        || data->GetColumnLength(column) != data->GetItemCount()) {
        ErrorReporter::Show(this, tr("Error"), tr("Error - Choose the head pitch column to correct."));
        return false;
    }
    const int n = data->GetItemCount();
    const double* in = data->GetColumnData(column);
    // The results go into a vector of their own, so nothing reads the data set's column memory
    // once Replace starts to change columns.
    std::vector<double> values(static_cast<size_t>(n));
    // With slope 1.02 and intercept -0.5, a pitch of 10 becomes 9.7.
    for (int i = 0; i < n; ++i)
        values[size_t(i)] = in[i] * m_Fit.slope + m_Fit.intercept;
    QString error;
    if (!DRColumnWriter::Replace(data, DRAttributeName(DR_CORRECTED_HEAD_PITCH_ANGLE), std::move(values), &error)) {
        ErrorReporter::Show(this, tr("Error"), error);
        return false;
    }
    return true;
}
