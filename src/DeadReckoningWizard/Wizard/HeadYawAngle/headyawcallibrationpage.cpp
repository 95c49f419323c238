#include "headyawcallibrationpage.h"

#include "Common/errorreporter.h"
#include "Common/modalseam.h"
#include "DataHandler/columnreference.h"
#include "DataHandler/dataset.h"
#include "DataHandler/drattributename.h"
#include "DataHandler/headyawcollection.h"
#include "DeadReckoningWizard/Wizard/HeadPitchAngle/headregressionform.h"
#include "DeadReckoningWizard/headyawmath.h"
#include "Visualizers/CalibrationPlots/windowlineplot.h"
#include "Visualizers/Utilities/zoomwidget.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDebug>
#include <QFormLayout>
#include <QGroupBox>
#include <QPushButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QTableWidget>
#include <QVBoxLayout>

HeadYawCallibrationPage::HeadYawCallibrationPage(QVector<int>* visitedPageStack, QList<int>* stepQueue,
                                                 NavigationWidget* navigation, DataSet** dataSetField,
                                                 HeadYawCollection** headYawField, QWidget* /*wizard*/)
    : BreltWizardPage(visitedPageStack, stepQueue, navigation, dataSetField)
    , m_HeadYawField(headYawField)
{
    setTitle(tr("Head Yaw Callibration"));
    CreateLayout();
}

HeadYawCallibrationPage::~HeadYawCallibrationPage()
{
    // The wizard frees the collection; the plot must not paint it after.
    m_Plot->SetHeadYawCollection(nullptr);
    m_Plot->SetData(nullptr, 0, QString());
}

QStringList HeadYawCallibrationPage::CompassPoints()
{
    return {tr("North"), tr("North-East"), tr("East"), tr("South-East"),
            tr("South"), tr("South-West"), tr("West"), tr("North-West")};
}

void HeadYawCallibrationPage::CreateLayout()
{
    auto* layout = new QVBoxLayout(this);
    auto* box = new QGroupBox(tr("Callibration Selection"), this);
    auto* form = new QFormLayout(box);
    m_AttributeBox = new QComboBox(box);
    m_AttributeBox->setMaximumWidth(200);
    form->addRow(tr("Heading Attribute:"), m_AttributeBox);
    m_UnwrapBox = new QCheckBox(box);
    m_UnwrapBox->setChecked(true);
    form->addRow(tr("Unwrap"), m_UnwrapBox);
    m_WindowBox = new QSpinBox(box);
    m_WindowBox->setRange(1, 2000);
    m_WindowBox->setMaximumWidth(100);
    form->addRow(tr("Mean Window Size:"), m_WindowBox);
    m_ZoomWidget = new ZoomWidget(box);
    m_ZoomWidget->setMaximumWidth(300);
    m_ZoomWidget->SetMinimum(1);
    m_ZoomWidget->SetMaximum(200);
    m_ZoomWidget->SetSingleStep(1);
    form->addRow(m_ZoomWidget);
    m_ScrollArea = new QScrollArea(box);
    m_ScrollArea->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    m_ScrollArea->setMinimumHeight(180);
    m_Plot = new WindowLinePlot(-1);
    m_Plot->setMinimumHeight(20);
    m_Plot->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    m_ScrollArea->setWidget(m_Plot);
    form->addRow(m_ScrollArea);
    m_AddButton = new QPushButton(tr("Add Sample"), box);
    m_AddButton->setMaximumWidth(200);
    form->addRow(m_AddButton);
    layout->addWidget(box);

    auto* results = new QGroupBox(tr("Results"), this);
    auto* resultsLayout = new QVBoxLayout(results);
    m_Table = new QTableWidget(results);
    resultsLayout->addWidget(m_Table);
    layout->addWidget(results);

    connect(m_AttributeBox, qOverload<int>(&QComboBox::activated), this,
            &HeadYawCallibrationPage::SetYawAngleAttribute);
    connect(m_WindowBox, qOverload<int>(&QSpinBox::valueChanged), m_Plot, &WindowLinePlot::SetWindowSizeTimeSteps);
    connect(m_ZoomWidget, &ZoomWidget::ValueChanged, this, &HeadYawCallibrationPage::resizeLinePlot);
    connect(m_AddButton, &QPushButton::clicked, this, &HeadYawCallibrationPage::addYawSample);
    m_WindowBox->setValue(100);
    resizeLinePlot();
}

void HeadYawCallibrationPage::initializePage()
{
    BreltWizardPage::initializePage();
    DataSet* data = GetDataSet();
    m_AttributeBox->clear();
    if (data)
        m_AttributeBox->addItems(*data->GetAttributeNames());
    if (!DRSelectAttribute(m_AttributeBox, DR_HEAD_YAW_ANGLE))
        m_AttributeBox->setCurrentIndex(m_AttributeBox->count() > 0 ? 0 : -1);
    m_Plot->SetHeadYawCollection(nullptr);
    SetYawAngleAttribute(m_AttributeBox->currentIndex());
    if (m_HeadYawField) {
        if (!*m_HeadYawField)
            *m_HeadYawField = new HeadYawCollection();
        (*m_HeadYawField)->ClearSamples();
        m_Plot->SetHeadYawCollection(*m_HeadYawField);
    }
    populateTable();
    resizeLinePlot();
}

void HeadYawCallibrationPage::SetYawAngleAttribute(int id)
{
    DataSet* data = GetDataSet();
    m_Plot->SetData(nullptr, 0, QString());
    m_Series.clear();
    if (ColumnReference(data, id).IsValid(data)) {
        const int rows = data->GetItemCount();
        const double* column = data->GetColumnData(id);
        m_Series.resize(size_t(rows));
        if (m_UnwrapBox->isChecked())
            HeadYawMath::UnwrapDegrees(column, rows, m_Series.data());
        else
            std::copy(column, column + rows, m_Series.begin());
        m_Plot->SetData(m_Series.data(), rows, tr("Heading"));
    }
    m_Plot->update();
}

void HeadYawCallibrationPage::addYawSample()
{
    HeadYawCollection* samples = m_HeadYawField ? *m_HeadYawField : nullptr;
    DataSet* data = GetDataSet();
    if (!samples || !data)
        return;
    const QStringList points = CompassPoints();
    bool ok = false;
    const QString chosen =
        ModalSeam::GetItem(this, tr("Angle Represented"), tr("Angle Represented by selection:"), points, 0, false, &ok);
    const int position = points.indexOf(chosen);
    if (!ok || position < 0)
        return;
    int from = 0, to = 0;
    double mean = 0.0;
    const int column = m_AttributeBox->currentIndex();
    // The window may reach past the last row: only rows of the data count.
    if (!m_Plot->GetWindowRange(from, to) || column < 0 || column >= data->GetAttributeCount()
        || data->GetAttributeName(column) != m_AttributeBox->currentText()
        || !HeadYawMath::HeadingMeanOver(data, column, from, to, mean)) {
        ErrorReporter::Show(this, tr("Error"), tr("Error - Invalid selection on graph.."));
        return;
    }
    auto* sample = new HeadYawSample();
    sample->SetFrom(from);
    sample->SetTo(to);
    sample->SetRepresentedAngle(double(position) * 45.0);
    sample->SetMeanAngle(mean);
    sample->SetAdjustedMeanAngle(HeadYawMath::AdjustedMeanAngle(mean, sample->GetRepresentedAngle()));
    samples->AddSample(sample);
    populateTable();
    resizeLinePlot();
}

void HeadYawCallibrationPage::populateTable()
{
    m_Table->clear();
    m_Table->setRowCount(0);
    HeadYawCollection* samples = m_HeadYawField ? *m_HeadYawField : nullptr;
    if (!samples) {
        qDebug() << "head angle null";
        return;
    }
    QVector<QStringList> rows;
    rows.reserve(samples->GetSampleCount());
    for (int k = 0; k < samples->GetSampleCount(); ++k) {
        const HeadYawSample* sample = samples->GetSample(k);
        rows.append({QString::number(sample->GetRepresentedAngle(), 'g', 6),
                     QString::number(sample->GetMeanAngle(), 'g', 6),
                     QString::number(sample->GetAdjustedMeanAngle(), 'g', 6),
                     QStringLiteral("%1 to %2").arg(sample->GetFrom()).arg(sample->GetTo())});
    }
    HeadRegressionForm::FillSampleTable(
        m_Table, {tr("Represented Angle"), tr("Mean Angle"), tr("Adjusted Mean Angle"), tr("Index In Data")}, rows);
}

bool HeadYawCallibrationPage::validatePage()
{
    // The regression of the next page needs two samples with different means.
    HeadPitchCalibration::Regression fit;
    QString error;
    HeadYawCollection* samples = m_HeadYawField ? *m_HeadYawField : nullptr;
    if (!samples || samples->GetSampleCount() < 1) {
        ErrorReporter::Show(
            this, tr("Error"),
            tr("Error - A minimum of one representative head angle is required for regression analysis."));
        return false;
    }
    if (!HeadYawMath::FitSamples(samples, fit, &error)) {
        ErrorReporter::Show(this, tr("Error"), error);
        return false;
    }
    return true;
}

void HeadYawCallibrationPage::resizeLinePlot()
{
    const float w = float(m_ScrollArea->width());
    const float h = float(m_ScrollArea->height());
    m_Plot->resize(int(float(m_ZoomWidget->GetValue()) * (w - 5.0f)), int(h - 20.0f));
    m_Plot->update();
}

void HeadYawCallibrationPage::resizeEvent(QResizeEvent* event)
{
    BreltWizardPage::resizeEvent(event);
    resizeLinePlot();
}

void HeadYawCallibrationPage::showEvent(QShowEvent* event)
{
    BreltWizardPage::showEvent(event);
    resizeLinePlot();
}
