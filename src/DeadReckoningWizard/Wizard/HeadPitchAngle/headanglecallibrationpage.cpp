#include "headanglecallibrationpage.h"

#include "Common/errorreporter.h"
#include "Common/modalseam.h"
#include "DataHandler/dataset.h"
#include "DataHandler/drattributename.h"
#include "DataHandler/headanglecollection.h"
#include "DeadReckoningWizard/headpitchcalibration.h"
#include "DeadReckoningWizard/Wizard/HeadPitchAngle/headregressionform.h"
#include "Visualizers/CalibrationPlots/windowlineplot.h"
#include "Visualizers/Utilities/zoomwidget.h"

#include <QComboBox>
#include <QDebug>
#include <QFormLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QPushButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QTableWidget>
#include <QVBoxLayout>

HeadAngleCallibrationPage::HeadAngleCallibrationPage(QVector<int>* visitedPageStack, QList<int>* stepQueue,
                                                     NavigationWidget* navigation, DataSet** dataSetField,
                                                     HeadAngleCollection** headAngleField, QWidget* /*wizard*/)
    : BreltWizardPage(visitedPageStack, stepQueue, navigation, dataSetField)
    , m_HeadAngleField(headAngleField)
{
    setTitle(tr("Head Angle Callibration"));
    CreateLayout();
}

HeadAngleCallibrationPage::~HeadAngleCallibrationPage()
{
    // The wizard frees the collection; the plot must not paint it after.
    m_Plot->SetHeadAngleCollection(nullptr);
}

void HeadAngleCallibrationPage::CreateLayout()
{
    auto* layout = new QVBoxLayout(this);
    auto* box = new QGroupBox(tr("Callibration Selection"), this);
    auto* form = new QFormLayout(box);
    m_AttributeBox = new QComboBox(box);
    m_AttributeBox->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Minimum);
    m_AttributeBox->setMaximumWidth(200);
    form->addRow(tr("Pitch Attribute:"), m_AttributeBox);
    m_WindowBox = new QSpinBox(box);
    m_WindowBox->setRange(1, 2000);
    m_WindowBox->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Minimum);
    m_WindowBox->setMaximumWidth(100);
    form->addRow(tr("Mean Window Size:"), m_WindowBox);
    m_ZoomWidget = new ZoomWidget(box);
    m_ZoomWidget->setMaximumWidth(300);
    m_ZoomWidget->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    m_ZoomWidget->SetMinimum(1);
    m_ZoomWidget->SetMaximum(200);
    m_ZoomWidget->SetSingleStep(1);
    form->addRow(m_ZoomWidget);
    m_ScrollArea = new QScrollArea(box);
    m_ScrollArea->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    m_ScrollArea->setMinimumHeight(180);
    m_Plot = new WindowLinePlot(-1);
    m_Plot->setMinimumHeight(20);
    m_ScrollArea->setWidget(m_Plot);
    form->addRow(m_ScrollArea);
    m_AddButton = new QPushButton(tr("Add Sample"), box);
    form->addRow(m_AddButton);
    layout->addWidget(box);

    auto* results = new QGroupBox(tr("Results"), this);
    auto* resultsLayout = new QVBoxLayout(results);
    m_Table = new QTableWidget(results);
    resultsLayout->addWidget(m_Table);
    layout->addWidget(results);

    connect(m_AttributeBox, qOverload<int>(&QComboBox::activated), this,
            &HeadAngleCallibrationPage::SetHeadAngleAttribute);
    connect(m_WindowBox, qOverload<int>(&QSpinBox::valueChanged), m_Plot, &WindowLinePlot::SetWindowSizeTimeSteps);
    connect(m_ZoomWidget, &ZoomWidget::ValueChanged, this, &HeadAngleCallibrationPage::resizeLinePlot);
    connect(m_AddButton, &QPushButton::clicked, this, &HeadAngleCallibrationPage::addHeadSample);
    m_WindowBox->setValue(100);
    resizeLinePlot();
    populateTable();
}

void HeadAngleCallibrationPage::initializePage()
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
    m_Plot->SetHeadAngleCollection(nullptr);
    m_Plot->SetDataSet(nullptr);
    if (data && m_AttributeBox->currentIndex() >= 0) {
        // The data set first: the line takes the column only from a plot with data.
        m_Plot->SetDataSet(data);
        m_Plot->SetAttributeID(m_AttributeBox->currentIndex());
    }
    m_Plot->update();
    // Every entry starts the calibration afresh.
    if (m_HeadAngleField) {
        delete *m_HeadAngleField;
        *m_HeadAngleField = new HeadAngleCollection();
        m_Plot->SetHeadAngleCollection(*m_HeadAngleField);
    }
    populateTable();
    resizeLinePlot();
}

void HeadAngleCallibrationPage::SetHeadAngleAttribute(int id)
{
    DataSet* data = GetDataSet();
    if (!data || id < 0 || id >= data->GetAttributeCount())
        return;
    m_Plot->SetDataSet(data);
    m_Plot->SetAttributeID(id);
    m_Plot->update();
}

void HeadAngleCallibrationPage::resizeEvent(QResizeEvent* event)
{
    BreltWizardPage::resizeEvent(event);
    resizeLinePlot();
}

void HeadAngleCallibrationPage::resizeLinePlot()
{
    const float w = float(m_ScrollArea->width());
    const float h = float(m_ScrollArea->height());
    m_Plot->resize(int(float(m_ZoomWidget->GetValue()) * (w - 5.0f)), int(h - 20.0f));
    m_Plot->update();
}

void HeadAngleCallibrationPage::addHeadSample()
{
    HeadAngleCollection* samples = m_HeadAngleField ? *m_HeadAngleField : nullptr;
    DataSet* data = GetDataSet();
    if (!samples || !data)
        return;
    bool ok = false;
    const int angle =
        ModalSeam::GetInt(this, tr("Angle Represented"), tr("Angle Represented by selection:"), 0, -180, 180, 1, &ok);
    if (!ok)
        return;
    int from = 0, to = 0;
    double mean = 0.0;
    const int column = m_AttributeBox->currentIndex();
    // The window may reach past the last row: only rows of the data count.
    if (!m_Plot->GetWindowRange(from, to) || column < 0
        || data->GetAttributeName(column) != m_AttributeBox->currentText()
        || !HeadPitchCalibration::MeanOver(data, column, from, to, mean)) {
        ErrorReporter::Show(this, tr("Error"), tr("Error - Invalid selection on graph.."));
        return;
    }
    auto* sample = new HeadAngleSample();
    sample->SetFrom(from);
    sample->SetTo(to);
    sample->SetRepresentedAngle(double(angle));
    sample->SetMeanAngle(mean);
    samples->AddSample(sample);
    populateTable();
    resizeLinePlot();
}

void HeadAngleCallibrationPage::populateTable()
{
    m_Table->clear();
    m_Table->setRowCount(0);
    HeadAngleCollection* samples = m_HeadAngleField ? *m_HeadAngleField : nullptr;
    if (!samples) {
        qDebug() << "head angle null";
        return;
    }
    QVector<QStringList> rows;
    rows.reserve(samples->GetSampleCount());
    for (int k = 0; k < samples->GetSampleCount(); ++k) {
        const HeadAngleSample* sample = samples->GetSample(k);
        rows.append({QString::number(sample->GetRepresentedAngle(), 'g', 6),
                     QString::number(sample->GetMeanAngle(), 'g', 6),
                     QStringLiteral("%1 to %2").arg(sample->GetFrom()).arg(sample->GetTo())});
    }
    HeadRegressionForm::FillSampleTable(m_Table, {tr("Represented Angle"), tr("Mean Angle"), tr("Index In Data")},
                                        rows);
}

bool HeadAngleCallibrationPage::validatePage()
{
    // The line through the samples needs two of them with different means.
    HeadPitchCalibration::Regression fit;
    QString error;
    if (!HeadPitchCalibration::Fit(m_HeadAngleField ? *m_HeadAngleField : nullptr, fit, &error)) {
        ErrorReporter::Show(this, tr("Error"), error);
        return false;
    }
    return true;
}

void HeadAngleCallibrationPage::showEvent(QShowEvent* event)
{
    BreltWizardPage::showEvent(event);
    resizeLinePlot();
}
