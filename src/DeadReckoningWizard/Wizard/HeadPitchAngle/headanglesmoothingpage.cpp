/*
 * Lets the user turn one acceleration column into a smoothed pitch angle, look at it in a zoomable
 * plot and store it as a column. Each time the page is entered the column lists are refilled from
 * the current data set and default choices are made. Compute then reads those choices into
 * m_Result, and Next writes m_Result out, so Next depends on an earlier successful Compute. The
 * plot's size depends on the zoom value and on the scroll area, so each event that can change
 * either ends in resizeLinePlot.
 */
#include "headanglesmoothingpage.h"

#include "Common/Widgets/errorreporter.h"
#include "Common/Widgets/typedspinbox.h"
#include "DataHandler/dataset.h"
#include "DataHandler/drattributename.h"
#include "DeadReckoningWizard/drcolumnwriter.h"
#include "DeadReckoningWizard/drrunrecord.h"
#include "DeadReckoningWizard/headpitchcalibration.h"
#include "Visualizers/TimeIntensityGraph/Widgets/lineplotwidget.h"
#include "Visualizers/Utilities/Widgets/zoomwidget.h"

#include <QComboBox>
#include <QDebug>
#include <QFormLayout>
#include <QGroupBox>
#include <QPushButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QVBoxLayout>

#include <algorithm>

HeadAngleSmoothingPage::HeadAngleSmoothingPage(QVector<int>* visitedPageStack, QList<int>* stepQueue,
                                               NavigationWidget* navigation, DataSet** dataSetField,
                                               HeadAngleCollection** /*headAngleField*/, QWidget* /*wizard*/)
    : BreltWizardPage(visitedPageStack, stepQueue, navigation, dataSetField)
{
    setTitle(tr("Head Angle Smoothing"));
    CreateLayout();
}

void HeadAngleSmoothingPage::CreateLayout()
{
    auto* layout = new QVBoxLayout(this);
    auto* box = new QGroupBox(tr("Head Angle Smoothing"), this);
    auto* form = new QFormLayout(box);
    m_WindowBox = new TypedSpinBox(box);
    m_WindowBox->setRange(0, 500);
    m_WindowBox->setMaximumWidth(160);
    form->addRow(tr("Smoothing Rate:"), m_WindowBox);
    m_AttributeBox = new QComboBox(box);
    m_AttributeBox->setMaximumWidth(160);
    form->addRow(tr("Smoothing Attribute:"), m_AttributeBox);
    const QStringList labels = {tr("X Acc:"), tr("Y Acc:"), tr("Z Acc:")};
    for (int i = 0; i < 3; ++i) {
        m_AxisBoxes[i] = new QComboBox(box);
        m_AxisBoxes[i]->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Minimum);
        m_AxisBoxes[i]->setMaximumWidth(160);
        form->addRow(labels[i], m_AxisBoxes[i]);
    }
    m_AttributeBox->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Minimum);
    m_ComputeButton = new QPushButton(tr("Compute"), box);
    m_ComputeButton->setMaximumWidth(140);
    form->addRow(m_ComputeButton);
    // The data set is changed by Next only; this button just fills the page's own result and plot.
    connect(m_ComputeButton, &QPushButton::clicked, this, &HeadAngleSmoothingPage::smoothData);
    layout->addWidget(box);

    auto* results = new QGroupBox(tr("Results"), this);
    auto* resultsLayout = new QVBoxLayout(results);
    m_ZoomWidget = new ZoomWidget(results);
    m_ZoomWidget->setMaximumWidth(300);
    m_ZoomWidget->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    m_ZoomWidget->SetMinimum(1);
    m_ZoomWidget->SetMaximum(200);
    m_ZoomWidget->SetSingleStep(1);
    connect(m_ZoomWidget, &ZoomWidget::ValueChanged, this, &HeadAngleSmoothingPage::resizeLinePlot);
    resultsLayout->addWidget(m_ZoomWidget);
    m_ScrollArea = new QScrollArea(results);
    m_ScrollArea->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    m_ScrollArea->setMinimumHeight(180);
    m_Plot = new LinePlotWidget(-1);
    m_Plot->setMinimumHeight(20);
    // The plot is created without a parent and the scroll area takes ownership here. A QScrollArea
    // does not resize its widget by default, which is why resizeLinePlot sets the size by hand.
    m_ScrollArea->setWidget(m_Plot);
    resultsLayout->addWidget(m_ScrollArea);
    layout->addWidget(results);
}

void HeadAngleSmoothingPage::initializePage()
{
    BreltWizardPage::initializePage();
    DataSet* data = GetDataSet();
    // Without a data set the list is empty, so all four boxes end up with no entries and an index
    // of -1.
    const QStringList names = data ? *data->GetAttributeNames() : QStringList();
    for (QComboBox* box : {m_AttributeBox, m_AxisBoxes[0], m_AxisBoxes[1], m_AxisBoxes[2]}) {
        box->clear();
        box->addItems(names);
    }
    // The aligned accelerometer when there is one, else the logger's own.
    for (int i = 0; i < 3; ++i) {
        // Adding i to an id needs the X, Y and Z ids of both groups to be consecutive and in that
        // order.
        if (!DRSelectAttribute(m_AxisBoxes[i], DRRunRecord::ColumnName(data, DR_ACC_X_COR + i)))
            DRSelectAttribute(m_AxisBoxes[i], DR_ACC_X + i);
    }
    // Must follow the loop above, since it copies the index the X box has just been given; all
    // four boxes hold the same list, so the index means the same column.
    m_AttributeBox->setCurrentIndex(m_AxisBoxes[0]->currentIndex());
    // The window starts at twice the sampling rate: a rate of 32 gives 64. A negative rate or a
    // missing data set gives 0, the lowest value of the box.
    m_WindowBox->setValue(2 * (data ? std::max(0, data->GetSamplingRate()) : 0));
    resizeLinePlot();
}

void HeadAngleSmoothingPage::resizeEvent(QResizeEvent* event)
{
    BreltWizardPage::resizeEvent(event);
    resizeLinePlot();
}

void HeadAngleSmoothingPage::resizeLinePlot()
{
    const float w = float(m_ScrollArea->width());
    const float h = float(m_ScrollArea->height());
    // At zoom 1 the plot just fits the area, less 5 pixels in width and 20 in height; higher zooms
    // widen it only, so it scrolls sideways. An area of 405 by 220 at zoom 3 gives 1200 by 200.
    m_Plot->resize(int(float(m_ZoomWidget->GetValue()) * (w - 5.0f)), int(h - 20.0f));
}

void HeadAngleSmoothingPage::smoothData()
{
    if (TypedBox::ReportFirstRefusal(this, tr("Error")))
        return;
    DataSet* data = GetDataSet();
    int columns[4] = {m_AttributeBox->currentIndex(), m_AxisBoxes[0]->currentIndex(), m_AxisBoxes[1]->currentIndex(),
                      m_AxisBoxes[2]->currentIndex()};
    QComboBox* boxes[4] = {m_AttributeBox, m_AxisBoxes[0], m_AxisBoxes[1], m_AxisBoxes[2]};
    // The lists were filled on entry: a column must still be the one chosen.
    for (int k = 0; k < 4; ++k) {
        // An index of -1 (nothing chosen) is left as it is. A column whose name no longer matches
        // the box text becomes -1 too, so a shifted list cannot smooth a different column
        // unnoticed.
        if (data && columns[k] >= 0 && data->GetAttributeName(columns[k]) != boxes[k]->currentText())
            columns[k] = -1;
    }
    std::vector<double> result;
    QString error;
    if (!HeadPitchCalibration::SmoothHeadPitch(data, columns[0], columns[1], columns[2], columns[3],
                                               m_WindowBox->value(), result, &error)) {
        ErrorReporter::Show(this, tr("Error"), error);
        return;
    }
    // Swapped in only after success, so a failed run keeps the earlier result and plot. The plot
    // must be given m_Result's buffer: after the swap the local vector holds the old values and is
    // gone on return.
    m_Result.swap(result);
    m_HasResult = true;
    m_Plot->SetData(m_Result.data(), int(m_Result.size()), tr("Head Angle (Degrees)"));
    m_Plot->update();
    resizeLinePlot();
}

bool HeadAngleSmoothingPage::validatePage()
{
    if (TypedBox::ReportFirstRefusal(this, tr("Error")))
        return false;
    qDebug() << "bool HeadAngleSmoothingPage::validatePage()";
    DataSet* data = GetDataSet();
    if (!m_HasResult) {
        ErrorReporter::Show(this, tr("Error"), tr("Error - Data must be smoothed before continuing."));
        return false;
    }
    // A column needs one value per row, so a result computed for another number of rows is
    // refused.
    if (!data || int(m_Result.size()) != data->GetItemCount()) {
        ErrorReporter::Show(this, tr("Error"),
                            tr("Error - The data changed since it was smoothed; press Compute again."));
        return false;
    }
    // Replace consumes the vector it is given. Moving a copy keeps m_Result for the plot, and for
    // another Next if this write is refused.
    std::vector<double> values = m_Result;
    QString error;
    if (!DRColumnWriter::Replace(data, ColumnName(), std::move(values), &error)) {
        ErrorReporter::Show(this, tr("Error"), error);
        return false;
    }
    return true;
}

void HeadAngleSmoothingPage::showEvent(QShowEvent* event)
{
    BreltWizardPage::showEvent(event);
    // The scroll area may not have its final size when initializePage runs, so the plot is fitted
    // again once the page is shown.
    resizeLinePlot();
}
