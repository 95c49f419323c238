/*
 * Collects pairs of a known head angle and the mean signal measured over a plot window, and lets
 * the user go on only when a line can be fitted through them. Entering the page selects the pitch
 * column, attaches the plot and replaces the shared sample collection. Each added sample goes into
 * that collection, from which the table is rebuilt. The collection is reached through a pointer to
 * the wizard's own pointer, so a replacement made here is seen there too.
 */
#include "headanglecallibrationpage.h"

#include "Common/Widgets/errorreporter.h"
#include "Common/Widgets/modalseam.h"
#include "DataHandler/dataset.h"
#include "DataHandler/drattributename.h"
#include "DataHandler/headanglecollection.h"
#include "DeadReckoningWizard/headpitchcalibration.h"
#include "DeadReckoningWizard/Wizard/HeadPitchAngle/headregressionform.h"
#include "Visualizers/CalibrationPlots/windowlineplot.h"
#include "Visualizers/Utilities/Widgets/zoomwidget.h"

#include <QComboBox>
#include <QDebug>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>

HeadAngleCallibrationPage::HeadAngleCallibrationPage(QVector<int>* visitedPageStack, QList<int>* stepQueue,
                                                     NavigationWidget* navigation, DataSet** dataSetField,
                                                     HeadAngleCollection** headAngleField, QWidget* /*wizard*/)
    : HeadAnglePage(visitedPageStack, stepQueue, navigation, dataSetField)
    , m_HeadAngleField(headAngleField)
{
    setTitle(tr("Head Angle Callibration"));
    // While the constructor runs, this virtual call resolves to this class's own version. The
    // collection field is already set by then, which populateTable at the end of the layout relies
    // on.
    CreateLayout();
}

HeadAngleCallibrationPage::~HeadAngleCallibrationPage()
{
    // The wizard frees the collection; the plot must not paint it after.
    m_Plot->SetHeadAngleCollection(nullptr);
}

void HeadAngleCallibrationPage::CreateLayout()
{
    m_Plot = new WindowLinePlot(-1);
    // Has to come before the lines below, which use the attribute, window and zoom widgets, the
    // add button and the table.
    BuildSamplingLayout(tr("Pitch Attribute:"), m_Plot);
    m_AttributeBox->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Minimum);
    m_WindowBox->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Minimum);
    m_ZoomWidget->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // The activated signal fires only when the user picks an entry, not when code changes the
    // index, so initializePage sets the plot's column itself.
    connect(m_AttributeBox, qOverload<int>(&QComboBox::activated), this,
            &HeadAngleCallibrationPage::SetHeadAngleAttribute);
    connect(m_AddButton, &QPushButton::clicked, this, &HeadAngleCallibrationPage::addHeadSample);
    m_WindowBox->setValue(100);
    resizeLinePlot();
    populateTable();
}

void HeadAngleCallibrationPage::initializePage()
{
    BreltWizardPage::initializePage();
    DataSet* data = GetDataSet();
    // The smoothing page's own column when no "Head_Pitch_Angle" is there.
    SelectColumn(m_AttributeBox, DR_HEAD_PITCH_ANGLE, QStringLiteral("pitch_head_angle"));
    // Detached before the old collection is deleted further down, so the plot never holds a
    // dangling pointer. Clearing the data set as well leaves the plot empty when no column can be
    // selected.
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
        // Samples from an earlier visit are lost here, and any pointer to the old collection
        // becomes invalid. Deleting a null pointer on the first entry is harmless.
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
    // An index outside the current columns leaves the plot on the column it already shows.
    if (!data || id < 0 || id >= data->GetAttributeCount())
        return;
    m_Plot->SetDataSet(data);
    m_Plot->SetAttributeID(id);
    m_Plot->update();
}

void HeadAngleCallibrationPage::addHeadSample()
{
    HeadAngleCollection* samples = m_HeadAngleField ? *m_HeadAngleField : nullptr;
    if (!samples || !GetDataSet())
        return;
    bool ok = false;
    // Whole degrees from -180 to 180, starting at 0; ok stays false when the user cancels.
    const int angle =
        ModalSeam::GetInt(this, tr("Angle Represented"), tr("Angle Represented by selection:"), 0, -180, 180, 1, &ok);
    int from = 0, to = 0;
    double mean = 0.0;
    std::int64_t missing = 0;
    // The order matters: after a cancel the window is not measured at all, and a failed
    // measurement adds no sample.
    if (!ok || !TakeWindowMean(m_Plot, HeadPitchCalibration::MeanOver, from, to, mean, &missing))
        return;
    auto* sample = new HeadAngleSample();
    sample->SetFrom(from);
    sample->SetTo(to);
    sample->SetMissing(missing);
    // The typed angle and the measured mean form one point of the calibration line, for example 30
    // degrees typed against a mean of 27.5.
    sample->SetRepresentedAngle(double(angle));
    sample->SetMeanAngle(mean);
    samples->AddSample(sample);
    populateTable();
    resizeLinePlot();
}

void HeadAngleCallibrationPage::populateTable()
{
    // Clearing removes cells and headers but keeps the row count, so the rows are dropped
    // separately. Without a collection the table therefore stays empty.
    m_Table->clear();
    m_Table->setRowCount(0);
    HeadAngleCollection* samples = m_HeadAngleField ? *m_HeadAngleField : nullptr;
    if (!samples) {
        qDebug() << "head angle null";
        return;
    }
    QVector<QStringList> rows;
    // Rebuilt from the whole collection each time, so table rows follow the order of the samples.
    for (int k = 0; k < samples->GetSampleCount(); ++k)
        rows.append(SampleCells(*samples->GetSample(k)));
    HeadRegressionForm::FillSampleTable(m_Table, {tr("Represented Angle"), tr("Mean Angle"), tr("Index In Data")},
                                        rows);
}

bool HeadAngleCallibrationPage::validatePage()
{
    // The line through the samples needs two of them with different means.
    HeadPitchCalibration::Regression fit;
    QString error;
    // Only success matters here; the fitted line is discarded on return. Two samples typed as 0
    // and 30 degrees but both with a mean of 12.5 give no line, so the page stays and shows the
    // error.
    if (!HeadPitchCalibration::Fit(m_HeadAngleField ? *m_HeadAngleField : nullptr, fit, &error)) {
        ErrorReporter::Show(this, tr("Error"), error);
        return false;
    }
    return true;
}
