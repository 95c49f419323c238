#include "vedbawizardpage.h"

#include "Common/Widgets/errorreporter.h"
#include "Common/Widgets/typedspinbox.h"
#include "CutHandler/cutsegment.h"
#include "DataHandler/Processor/dataprocessor.h"
#include "DataHandler/columnproposal.h"
#include "DataHandler/dataset.h"
#include "DataHandler/drattributename.h"
#include "DeadReckoningWizard/Wizard/drlongstep.h"
#include "DeadReckoningWizard/drcolumnwriter.h"
#include "DeadReckoningWizard/drdataprocessor.h"
#include "DeadReckoningWizard/drrunrecord.h"
#include "LabelHandler/behaviorlabel.h"
#include "LabelHandler/labelcollection.h"
#include "LabelHandler/labelinstance.h"
#include "Visualizers/TimeIntensityGraph/Widgets/lineplotwidget.h"
#include "Visualizers/Utilities/Widgets/zoomwidget.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QVBoxLayout>

#include <algorithm>
#include <memory>
#include <vector>

namespace {
// The column the page writes.
QString VedbaColumnName()
{
    return DRAttributeName(DR_VEDBA);
}
} // namespace

VedbaWizardPage::VedbaWizardPage(QVector<int>* visitedPageStack, QList<int>* stepQueue, NavigationWidget* navigation,
                                 LabelCollection* labels, DataSet** dataSetField, QWidget* /*wizard*/)
    : BreltWizardPage(visitedPageStack, stepQueue, navigation, dataSetField)
    , m_Labels(labels)
{
    setTitle(tr("VeDBA"));
    CreateLayout();
}

VedbaWizardPage::~VedbaWizardPage() = default;

void VedbaWizardPage::CreateLayout()
{
    auto* layout = new QVBoxLayout(this);

    auto* paramsBox = new QGroupBox(tr("VeDBA Params"), this);
    auto* paramsLayout = new QFormLayout(paramsBox);
    const QStringList labels = {tr("X Acc:"), tr("Y Acc:"), tr("Z Acc:")};
    for (int i = 0; i < 3; ++i) {
        m_AxisBoxes[i] = new QComboBox(paramsBox);
        m_AxisBoxes[i]->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Minimum);
        m_AxisBoxes[i]->setMaximumWidth(160);
        paramsLayout->addRow(labels[i], m_AxisBoxes[i]);
    }
    m_WindowBox = new TypedSpinBox(paramsBox);
    m_WindowBox->setRange(kMinimumWindow, 500);
    m_WindowBox->setSingleStep(1);
    m_WindowBox->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Minimum);
    m_WindowBox->setMaximumWidth(160);
    paramsLayout->addRow(tr("Smoothing Rate:"), m_WindowBox);

    m_BehaviorBox = new QGroupBox(tr("Behavior Based"), paramsBox);
    m_BehaviorBox->setCheckable(true);
    m_BehaviorBox->setChecked(false);
    auto* behaviorLayout = new QHBoxLayout(m_BehaviorBox);
    auto* labelScroll = new QScrollArea(m_BehaviorBox);
    labelScroll->setWidgetResizable(true);
    auto* labelList = new QWidget(labelScroll);
    m_LabelLayout = new QVBoxLayout(labelList);
    labelScroll->setWidget(labelList);
    behaviorLayout->addWidget(labelScroll);
    paramsLayout->addRow(m_BehaviorBox);
    RefreshLabelBoxes();

    m_ComputeButton = new QPushButton(tr("Compute"), paramsBox);
    m_ComputeButton->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Minimum);
    m_ComputeButton->setMaximumWidth(140);
    paramsLayout->addRow(m_ComputeButton);
    connect(m_ComputeButton, &QPushButton::clicked, this, &VedbaWizardPage::computeVeDBA);
    layout->addWidget(paramsBox);

    auto* resultsBox = new QGroupBox(tr("Results"), this);
    auto* resultsLayout = new QVBoxLayout(resultsBox);
    m_ZoomWidget = new ZoomWidget(resultsBox);
    m_ZoomWidget->setMaximumWidth(300);
    m_ZoomWidget->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    m_ZoomWidget->SetMinimum(1);
    m_ZoomWidget->SetMaximum(200);
    m_ZoomWidget->SetSingleStep(1);
    connect(m_ZoomWidget, &ZoomWidget::ValueChanged, this, &VedbaWizardPage::resizeLinePlot);
    resultsLayout->addWidget(m_ZoomWidget);
    m_ScrollArea = new QScrollArea(resultsBox);
    m_ScrollArea->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    m_ScrollArea->setMinimumHeight(180);
    m_Plot = new LinePlotWidget(-1);
    m_Plot->setMinimumHeight(20);
    m_Plot->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    m_ScrollArea->setWidget(m_Plot);
    resultsLayout->addWidget(m_ScrollArea);
    layout->addWidget(resultsBox);
}

void VedbaWizardPage::RefreshLabelBoxes()
{
    QHash<QString, bool> ticks;
    for (auto it = m_LabelBoxes.constBegin(); it != m_LabelBoxes.constEnd(); ++it)
        ticks.insert(it.key()->text(), it.key()->isChecked());
    for (QCheckBox* box : m_LabelBoxes.keys())
        delete box;
    m_LabelBoxes.clear();
    if (!m_Labels)
        return;
    for (int i = 0; i < m_Labels->GetBehaviorLabelCount(); ++i) {
        BehaviorLabel* label = m_Labels->GetBehaviorLabel(i);
        auto* box = new QCheckBox(label->GetName(), m_LabelLayout->parentWidget());
        box->setChecked(ticks.value(label->GetName(), true));
        m_LabelLayout->addWidget(box);
        m_LabelBoxes.insert(box, label);
    }
}

QCheckBox* VedbaWizardPage::GetLabelBox(const QString& name) const
{
    for (QCheckBox* box : m_LabelBoxes.keys()) {
        if (box->text() == name)
            return box;
    }
    return nullptr;
}

void VedbaWizardPage::initializePage()
{
    BreltWizardPage::initializePage();
    DataSet* data = GetDataSet();
    const QStringList names = data ? *data->GetAttributeNames() : QStringList();
    for (int i = 0; i < 3; ++i) {
        m_AxisBoxes[i]->clear();
        m_AxisBoxes[i]->addItems(names);
        m_AxisBoxes[i]->setCurrentIndex(i < names.size() ? i : -1);
    }
    // The accelerometer by name, the aligned one ("Acc_X_Cor") where the
    // alignment step wrote it (this run's own, where it named them apart);
    // the first three columns only where no names fit.
    QVector<int> axes;
    for (int id : {DR_ACC_X_COR, DR_ACC_Y_COR, DR_ACC_Z_COR}) {
        const int at = names.indexOf(DRRunRecord::ColumnName(data, id));
        if (at >= 0)
            axes.append(at);
    }
    if (axes.size() != 3)
        axes = ColumnProposal::Match(ColumnProposal::Acceleration, names, QStringLiteral("cor"));
    if (!axes.isEmpty()) {
        for (int i = 0; i < 3; ++i)
            m_AxisBoxes[i]->setCurrentIndex(axes[i]);
    }
    // A rate below 1 would give no window at all.
    const int rate = data ? std::max(1, data->GetSamplingRate()) : 1;
    m_WindowBox->setValue(2 * rate);
    // Labels made or removed in the main window since the last visit.
    RefreshLabelBoxes();
    resizeLinePlot();
}

void VedbaWizardPage::resizeLinePlot()
{
    const float w = float(m_ScrollArea->width());
    const float h = float(m_ScrollArea->height());
    const float zoom = float(m_ZoomWidget->GetValue());
    m_Plot->resize(int(zoom * (w - 5.0f)), int(h - 20.0f));
}

void VedbaWizardPage::resizeEvent(QResizeEvent* event)
{
    BreltWizardPage::resizeEvent(event);
    resizeLinePlot();
}

void VedbaWizardPage::showEvent(QShowEvent* event)
{
    BreltWizardPage::showEvent(event);
    resizeLinePlot();
}

namespace {

// Labels with copies of their segments' rows, read by a computation on
// another thread while the originals may change.
struct LabelSnapshot
{
    explicit LabelSnapshot(const QList<BehaviorLabel*>& from)
    {
        for (const BehaviorLabel* label : from) {
            auto copy = std::make_unique<BehaviorLabel>();
            for (int i = 0; label && i < label->GetLabelCount(); ++i) {
                const LabelInstance* instance = label->GetLabel(i);
                const CutSegment* segment = instance ? instance->GetCutSegment() : nullptr;
                if (!segment)
                    continue;
                segments.push_back(std::make_unique<CutSegment>(segment->GetStart(), segment->GetEnd()));
                auto* kept = new LabelInstance();
                kept->SetCutSegment(segments.back().get());
                copy->AddLabelSilent(kept);
            }
            labels.append(copy.get());
            owned.push_back(std::move(copy));
        }
    }
    std::vector<std::unique_ptr<CutSegment>> segments;
    std::vector<std::unique_ptr<BehaviorLabel>> owned; // goes before the segments it points at
    QList<BehaviorLabel*> labels;
};

} // namespace

void VedbaWizardPage::computeVeDBA()
{
    if (TypedBox::ReportFirstRefusal(this, tr("Error")))
        return;
    DataSet* data = GetDataSet();
    int axes[3];
    for (int i = 0; i < 3; ++i) {
        axes[i] = m_AxisBoxes[i]->currentIndex();
        // The lists were filled on entry; the column must still be the one
        // the user chose.
        if (data && axes[i] >= 0 && data->GetAttributeName(axes[i]) != m_AxisBoxes[i]->currentText())
            axes[i] = -1;
    }
    if (!data || axes[0] < 0 || axes[1] < 0 || axes[2] < 0) {
        ErrorReporter::Show(this, tr("Error"), tr("Error - Choose the three acceleration columns."));
        return;
    }
    DRDataProcessor processor;
    double* result = nullptr;
    const int window = m_WindowBox->value();
    QList<BehaviorLabel*> labels;
    const bool byLabels = m_BehaviorBox->isChecked();
    if (byLabels) {
        // Only labels the collection still holds: one removed in the main
        // window since the page was entered is gone.
        for (auto it = m_LabelBoxes.constBegin(); it != m_LabelBoxes.constEnd(); ++it) {
            if (!it.key()->isChecked() || !m_Labels)
                continue;
            for (int i = 0; i < m_Labels->GetBehaviorLabelCount(); ++i) {
                if (m_Labels->GetBehaviorLabel(i) == it.value())
                    labels.append(it.value());
            }
        }
    }
    // The labelled rows as they stand now: the computation reads its own
    // copy on its thread, so a segment cut or moved in the main window
    // meanwhile cannot go from under it.
    const LabelSnapshot snapshot(labels);
    // A pass over a week of rows: beside the window, which stays answered;
    // Cancel keeps the result shown before.
    const bool done = DRLongStep::Run(
        this, data->GetItemCount(), data, {axes[0], axes[1], axes[2]}, tr("VeDBA"), tr("Computing VeDBA..."),
        [&](ProgressReporter& relay) {
            result = byLabels ? processor.LabelVeDBA(data, axes[0], axes[1], axes[2], window, snapshot.labels, &relay)
                              : processor.VeDBA(data, axes[0], axes[1], axes[2], window, &relay);
        });
    if (!done) {
        delete[] result;
        return;
    }
    if (!result) {
        ErrorReporter::Show(this, tr("Error"), processor.GetErrorText());
        return;
    }
    // A result past the largest double (an input near 1e300) is no value,
    // never an infinity a file would write as "inf"; said at once.
    const qint64 tooLarge = DataProcessor::DropInfinities(result, data->GetItemCount());
    if (tooLarge > 0)
        ErrorReporter::Show(this, tr("VeDBA"), DataProcessor::TooLargeText(VedbaColumnName(), tooLarge));
    std::unique_ptr<double[]> previous = std::move(m_Result);
    m_Result.reset(result);
    m_ResultSize = data->GetItemCount();
    // The plot drops its pointer to the old result before it is freed.
    m_Plot->SetData(m_Result.get(), m_ResultSize, VedbaColumnName());
    previous.reset();
    m_Plot->update();
    resizeLinePlot();
}

bool VedbaWizardPage::validatePage()
{
    if (TypedBox::ReportFirstRefusal(this, tr("Error")))
        return false;
    DataSet* data = GetDataSet();
    if (!m_Result) {
        ErrorReporter::Show(this, tr("Error"), tr("Error - VeDBA must be computed before continuing."));
        return false;
    }
    if (!data || data->GetItemCount() != m_ResultSize) {
        ErrorReporter::Show(this, tr("Error"),
                            tr("Error - The data changed since VeDBA was computed; press Compute again."));
        return false;
    }
    // The copy a column takes (a week of rows is 190 MB) is made beside the
    // window; the column then moves into the data set.
    std::vector<std::vector<double>> columns(1);
    std::vector<ValueRange> ranges(1);
    const auto copy = [&](ProgressReporter& relay) {
        if (DRLongStep::Copy(m_Result.get(), size_t(m_ResultSize), &columns[0], relay))
            ranges[0] = DataSet::MeasureRange(columns[0].data(), columns[0].size());
    };
    if (!DRLongStep::Run(this, m_ResultSize, nullptr, {}, tr("VeDBA"), tr("Writing VeDBA..."), copy))
        return false;
    QString error;
    if (!DRColumnWriter::Replace(data, QStringList{VedbaColumnName()}, std::move(columns), &error, DRFittedColumns(),
                                 &ranges)) {
        ErrorReporter::Show(this, tr("Error"), error);
        return false;
    }
    return true;
}
