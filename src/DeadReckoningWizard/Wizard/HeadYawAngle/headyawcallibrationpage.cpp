/*
 * Collects the samples for a head yaw regression. A column of the data set is copied, unwrapped or
 * as it is, into a series for the plot, and the mean heading over a window of that plot is paired
 * with a compass point the user names. The samples live in a collection reached through the
 * wizard's pointer, so they outlast this page, while the series belongs to the page. The plot is
 * handed raw pointers to both and must be cleared before either is freed. Going on to the next
 * page needs samples that a line can be fitted to.
 */
#include "headyawcallibrationpage.h"

#include "Common/Widgets/errorreporter.h"
#include "Common/Widgets/modalseam.h"
#include "DataHandler/columnreference.h"
#include "DataHandler/dataset.h"
#include "DataHandler/drattributename.h"
#include "DataHandler/headyawcollection.h"
#include "DeadReckoningWizard/Wizard/HeadPitchAngle/headregressionform.h"
#include "DeadReckoningWizard/headyawmath.h"
#include "Visualizers/CalibrationPlots/windowlineplot.h"
#include "Visualizers/Utilities/Widgets/zoomwidget.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDebug>
#include <QFormLayout>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>

HeadYawCallibrationPage::HeadYawCallibrationPage(QVector<int>* visitedPageStack, QList<int>* stepQueue,
                                                 NavigationWidget* navigation, DataSet** dataSetField,
                                                 HeadYawCollection** headYawField, QWidget* /*wizard*/)
    : HeadAnglePage(visitedPageStack, stepQueue, navigation, dataSetField)
    , m_HeadYawField(headYawField)
{
    setTitle(tr("Head Yaw Callibration"));
    // A virtual call made in a constructor runs this class's version; an override in a subclass
    // would not be reached from here.
    CreateLayout();
}

HeadYawCallibrationPage::~HeadYawCallibrationPage()
{
    // The wizard frees the collection; the plot must not paint it after.
    m_Plot->SetHeadYawCollection(nullptr);
    // m_Series is destroyed with the page's members, before the QWidget base class deletes child
    // widgets, so the plot must let go of it here.
    m_Plot->SetData(nullptr, 0, QString());
}

// The order carries the angle: addYawSample multiplies the position by 45, so South-East at
// position 3 stands for 135 degrees. Adding or moving an entry changes what the samples mean.
QStringList HeadYawCallibrationPage::CompassPoints()
{
    return {tr("North"), tr("North-East"), tr("East"), tr("South-East"),
            tr("South"), tr("South-West"), tr("West"), tr("North-West")};
}

void HeadYawCallibrationPage::CreateLayout()
{
    m_Plot = new WindowLinePlot(-1);
    m_Plot->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    QFormLayout* form = BuildSamplingLayout(tr("Heading Attribute:"), m_Plot);
    m_UnwrapBox = new QCheckBox(form->parentWidget());
    m_UnwrapBox->setChecked(true);
    form->insertRow(1, tr("Unwrap"), m_UnwrapBox);
    // The box was created after the widgets of the shared layout, so its place in the tab order
    // has to be set to match its place in the form.
    setTabOrder(m_AttributeBox, m_UnwrapBox);
    setTabOrder(m_UnwrapBox, m_WindowBox);
    m_AddButton->setMaximumWidth(200);
    // The activated signal comes from the user's choice and not from a change made in code, which
    // is why initializePage calls the slot itself. It also comes when the same entry is picked
    // again, which reloads the column with the present Unwrap state.
    connect(m_AttributeBox, qOverload<int>(&QComboBox::activated), this,
            &HeadYawCallibrationPage::SetYawAngleAttribute);
    connect(m_AddButton, &QPushButton::clicked, this, &HeadYawCallibrationPage::addYawSample);
    m_WindowBox->setValue(100);
    resizeLinePlot();
}

void HeadYawCallibrationPage::initializePage()
{
    BreltWizardPage::initializePage();
    SelectColumn(m_AttributeBox, DR_HEAD_YAW_ANGLE);
    // The plot has no collection while the series is replaced and the samples are emptied; it gets
    // the collection back once both are done.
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
    // The plot drops its pointer first, because the resize below may move the vector's storage. A
    // column that is not valid leaves the plot and the series empty.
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
    if (!samples || !GetDataSet())
        return;
    const QStringList points = CompassPoints();
    bool ok = false;
    const QString chosen =
        ModalSeam::GetItem(this, tr("Angle Represented"), tr("Angle Represented by selection:"), points, 0, false, &ok);
    const int position = points.indexOf(chosen);
    int from = 0, to = 0;
    double mean = 0.0;
    std::int64_t missing = 0;
    // The window is read after the dialog has closed. A cancelled dialog, an unknown name or a
    // window without a mean ends here, before a sample is made.
    if (!ok || position < 0 || !TakeWindowMean(m_Plot, HeadYawMath::HeadingMeanOver, from, to, mean, &missing))
        return;
    auto* sample = new HeadYawSample();
    sample->SetFrom(from);
    sample->SetTo(to);
    sample->SetMissing(missing);
    sample->SetRepresentedAngle(double(position) * 45.0);
    sample->SetMeanAngle(mean);
    // With West chosen (270), a mean of -85 lies 355 degrees away; one whole turn brings it to
    // 275, just 5 away, so the regression sees neighbouring values.
    sample->SetAdjustedMeanAngle(HeadYawMath::AdjustedMeanAngle(mean, sample->GetRepresentedAngle()));
    samples->AddSample(sample);
    populateTable();
    resizeLinePlot();
}

void HeadYawCallibrationPage::populateTable()
{
    m_Table->clear();
    // clear() empties the cells and headers but keeps the row count. The table is then rebuilt
    // from the whole collection, so its rows follow the order of the samples.
    m_Table->setRowCount(0);
    HeadYawCollection* samples = m_HeadYawField ? *m_HeadYawField : nullptr;
    if (!samples) {
        qDebug() << "head angle null";
        return;
    }
    QVector<QStringList> rows;
    for (int k = 0; k < samples->GetSampleCount(); ++k) {
        const HeadYawSample* sample = samples->GetSample(k);
        const double adjusted = sample->GetAdjustedMeanAngle();
        rows.append(SampleCells(*sample, &adjusted));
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
    // The fitted line is not kept; the fit is run to learn whether it succeeds. A single sample
    // passes the count above and is turned down here with the fit's own reason.
    if (!HeadYawMath::FitSamples(samples, fit, &error)) {
        ErrorReporter::Show(this, tr("Error"), error);
        return false;
    }
    return true;
}
