#include "ellipsepitchrollpage.h"

#include "Common/errorreporter.h"
#include "DataHandler/columnreference.h"
#include "DataHandler/dataset.h"
#include "DataHandler/drattributename.h"
#include "DeadReckoningWizard/drcolumnwriter.h"
#include "DeadReckoningWizard/drdataprocessor.h"
#include "Visualizers/TimeIntensityGraph/plotareawidget.h"
#include "Visualizers/Utilities/zoomwidget.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QPushButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QVBoxLayout>

#include <algorithm>

EllipsePitchRollPage::EllipsePitchRollPage(QVector<int>* visitedPageStack, QList<int>* stepQueue,
                                           NavigationWidget* navigation, DataSet** dataSetField, QWidget* /*wizard*/)
    : BreltWizardPage(visitedPageStack, stepQueue, navigation, dataSetField)
{
    setTitle(tr("Pitch and Roll"));
    CreateLayout();
}

void EllipsePitchRollPage::CreateLayout()
{
    auto* layout = new QVBoxLayout(this);
    auto* box = new QGroupBox(tr("Pitch && Roll Params"), this);
    auto* form = new QFormLayout(box);
    const QStringList labels = {tr("Acc X:"), tr("Acc Y:"), tr("Acc Z:")};
    for (int i = 0; i < 3; ++i) {
        m_AxisBoxes[i] = new QComboBox(box);
        m_AxisBoxes[i]->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Minimum);
        m_AxisBoxes[i]->setMaximumWidth(200);
        form->addRow(labels[i], m_AxisBoxes[i]);
    }
    m_WindowBox = new QSpinBox(box);
    m_WindowBox->setRange(10, 1000);
    m_WindowBox->setMaximumWidth(100);
    form->addRow(tr("Smoothing Window"), m_WindowBox);
    auto* compute = new QPushButton(tr("Compute"), box);
    compute->setMaximumWidth(150);
    form->addRow(compute);
    connect(compute, &QPushButton::clicked, this, &EllipsePitchRollPage::computePitchRoll);
    layout->addWidget(box);

    m_ZoomWidget = new ZoomWidget(this);
    m_ZoomWidget->setMaximumWidth(300);
    m_ZoomWidget->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    m_ZoomWidget->SetMinimum(1);
    m_ZoomWidget->SetMaximum(200);
    m_ZoomWidget->SetSingleStep(1);
    connect(m_ZoomWidget, &ZoomWidget::ValueChanged, this, &EllipsePitchRollPage::resizeLinePlot);
    layout->addWidget(m_ZoomWidget);
    m_ScrollArea = new QScrollArea(this);
    m_ScrollArea->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    m_ScrollArea->setMinimumHeight(380);
    m_Plot = new PlotAreaWidget();
    m_Plot->setMinimumHeight(200);
    m_ScrollArea->setWidget(m_Plot);
    layout->addWidget(m_ScrollArea);
}

void EllipsePitchRollPage::initializePage()
{
    BreltWizardPage::initializePage();
    DataSet* data = GetDataSet();
    const QStringList names = data ? *data->GetAttributeNames() : QStringList();
    const int ids[3] = {DR_ACC_X_COR, DR_ACC_Y_COR, DR_ACC_Z_COR};
    for (int i = 0; i < 3; ++i) {
        m_AxisBoxes[i]->clear();
        m_AxisBoxes[i]->addItems(names);
        DRSelectAttribute(m_AxisBoxes[i], ids[i]);
    }
    m_WindowBox->setValue(2 * (data ? std::max(0, data->GetSamplingRate()) : 0));
    resizeLinePlot();
}

void EllipsePitchRollPage::resizeLinePlot()
{
    const float w = float(m_ScrollArea->width());
    const float h = float(m_ScrollArea->height());
    m_Plot->SetSize(int(float(m_ZoomWidget->GetValue()) * (w - 5.0f)), int(h - 20.0f));
    m_Plot->RepaintCache();
    m_Plot->update();
}

void EllipsePitchRollPage::computePitchRoll()
{
    DataSet* data = GetDataSet();
    int axes[3];
    for (int i = 0; i < 3; ++i) {
        axes[i] = m_AxisBoxes[i]->currentIndex();
        if (data && axes[i] >= 0 && data->GetAttributeName(axes[i]) != m_AxisBoxes[i]->currentText())
            axes[i] = -1;
    }
    const int n = data ? data->GetItemCount() : 0;
    std::vector<double> pitch(static_cast<size_t>(n)), roll(static_cast<size_t>(n));
    DRDataProcessor processor;
    if (!processor.PitchRoll(pitch.data(), roll.data(), data, axes[0], axes[1], axes[2], m_WindowBox->value())) {
        ErrorReporter::Show(this, tr("Error"), processor.GetErrorText());
        return;
    }
    // The plot drops its panels (and their pointers) before the arrays go.
    m_Plot->ClearPlot();
    m_Pitch.swap(pitch);
    m_Roll.swap(roll);
    m_Computed = true;
    m_Plot->AddPlot(m_Pitch.data(), n, tr("Pitch"));
    m_Plot->AddPlot(m_Roll.data(), n, tr("Roll"));
    resizeLinePlot();
}

bool EllipsePitchRollPage::validatePage()
{
    DataSet* data = GetDataSet();
    if (!m_Computed) {
        ErrorReporter::Show(this, tr("Error"), tr("Error - Pitch and Roll not set."));
        return false;
    }
    const int n = data ? data->GetItemCount() : 0;
    if (!data || int(m_Pitch.size()) != n) {
        ErrorReporter::Show(this, tr("Error"),
                            tr("Error - The data changed since pitch and roll were computed; press Compute "
                               "again."));
        return false;
    }
    int columns[3];
    const int ids[3] = {DR_COMP_X_ERROR_COR, DR_COMP_Y_ERROR_COR, DR_COMP_Z_ERROR_COR};
    for (int k = 0; k < 3; ++k) {
        columns[k] = ColumnReference::Named(data, DRAttributeName(ids[k])).Resolve(data);
        if (columns[k] < 0) {
            ErrorReporter::Show(
                this, tr("Error"),
                ColumnReference::MissingText(DRAttributeName(ids[k]), tr("the compass correction writes it")));
            return false;
        }
    }
    std::vector<double> x(data->GetColumnData(columns[0]), data->GetColumnData(columns[0]) + n);
    std::vector<double> y(data->GetColumnData(columns[1]), data->GetColumnData(columns[1]) + n);
    std::vector<double> z(data->GetColumnData(columns[2]), data->GetColumnData(columns[2]) + n);
    DRDataProcessor::TiltCorrection(m_Pitch.data(), m_Roll.data(), x.data(), y.data(), z.data(), n, 0);
    std::vector<double> heading(static_cast<size_t>(n));
    DRDataProcessor::HeadingAngles(x.data(), y.data(), n, heading.data());
    QString error;
    if (!DRColumnWriter::Replace(data, DRAttributeName(DR_HEAD_YAW_ANGLE), std::move(heading), &error)) {
        ErrorReporter::Show(this, tr("Error"), error);
        return false;
    }
    return true;
}

void EllipsePitchRollPage::showEvent(QShowEvent* event)
{
    BreltWizardPage::showEvent(event);
    resizeLinePlot();
}
