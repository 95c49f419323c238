// The parameter dialogs of the automatic cuts, and the CutAutomationDialogs
// calls that ask for their parameters before running the engine.
#include "CutHandler/Widgets/cutautomationdialogs.h"

#include "Common/Widgets/exactspinbox.h"
#include "Common/Widgets/modalseam.h"
#include "Common/Widgets/progressdialogreporter.h"
#include "Common/Widgets/typedspinbox.h"
#include "CutHandler/PIPHandler/pipextractor.h"
#include "DataHandler/columnproposal.h"
#include "DataHandler/dataset.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QSpinBox>
#include <algorithm>
#include <cmath>

namespace {

// The dialog owns the layout and the label, so nothing here needs deleting. Rows appear in the
// order they are added, so a constructor calls this first and CutDialogButtons last.
QFormLayout* CutDialogForm(QDialog* dialog, const QString& title, const QString& heading)
{
    dialog->setWindowTitle(title);
    auto* form = new QFormLayout(dialog);
    auto* label = new QLabel(heading, dialog);
    label->setTextFormat(Qt::RichText);
    label->setAlignment(Qt::AlignHCenter);
    form->addRow(label);
    return form;
}

// Compute goes through TypedBox::AcceptIfRead rather than straight to accept(), while Cancel
// rejects at once. The generators below tell the two apart by the result of Exec.
void CutDialogButtons(QDialog* dialog, QFormLayout* form)
{
    auto* box = new QDialogButtonBox(dialog);
    QPushButton* compute = box->addButton(QDialog::tr("Compute"), QDialogButtonBox::AcceptRole);
    QPushButton* cancel = box->addButton(QDialog::tr("Cancel"), QDialogButtonBox::RejectRole);
    compute->setObjectName(QStringLiteral("Compute"));
    cancel->setObjectName(QStringLiteral("Cancel"));
    QObject::connect(compute, &QPushButton::clicked, dialog, [dialog] { TypedBox::AcceptIfRead(dialog); });
    QObject::connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
    form->addRow(box);
}

// Items are added in attribute order, so a box's current index is the attribute number itself;
// sorting or an extra first entry would break that. With no data set, or one without attributes,
// the box stays empty and its index is -1.
QComboBox* CutDialogAttributes(DataSet* data, QWidget* parent)
{
    auto* box = new QComboBox(parent);
    if (data) {
        for (int i = 0; i < data->GetAttributeCount(); ++i)
            box->addItem(data->GetAttributeName(i));
    }
    return box;
}

} // namespace

PeriodicCutDialog::PeriodicCutDialog(QWidget* parent)
    : QDialog(parent)
{
    QFormLayout* form = CutDialogForm(this, tr("Periodic Cuts"), tr("<h2>Peroidic Cuts</h2>"));
    m_Size = new TypedSpinBox(this);
    m_Slider = new QSlider(Qt::Horizontal, this);
    // A size of 0 would never advance: the smallest size is 1. A cut after
    // every row is no segmentation: the size starts at 400 rows (ten
    // seconds at 40 Hz).
    m_Size->setRange(1, 1000);
    m_Slider->setRange(1, 1000);
    // The value goes in after the range, because a Qt spin box starts with a maximum of 99 and
    // would cut 400 down to it.
    m_Size->setValue(kDefaultCutSize);
    m_Slider->setValue(kDefaultCutSize);
    // The two controls drive each other without looping, since Qt signals valueChanged only on a
    // real change: typing 500 moves the slider to 500, which sets the box to the 500 it already
    // holds. Their ranges must stay equal, or one would clamp the other's value and send it back.
    connect(m_Size, qOverload<int>(&QSpinBox::valueChanged), m_Slider, &QSlider::setValue);
    connect(m_Slider, &QSlider::valueChanged, m_Size, &QSpinBox::setValue);
    auto* row = new QHBoxLayout();
    row->addWidget(m_Size);
    row->addWidget(m_Slider);
    form->addRow(tr("Cut Size"), row);
    CutDialogButtons(this, form);
}

int PeriodicCutDialog::GetCutSize() const
{
    return m_Size->value();
}

MinimaMaximaDialog::MinimaMaximaDialog(DataSet* data, QWidget* parent)
    : QDialog(parent)
{
    QFormLayout* form = CutDialogForm(this, tr("Local minima maxima cut"), tr("<h2>Local Minima / Maxima Cuts</h2>"));
    m_Attribute = CutDialogAttributes(data, this);
    form->addRow(tr("Attribute"), m_Attribute);
    m_Persistence = new ExactSpinBox(this);
    m_Persistence->SetFixedDecimals(2);
    form->addRow(tr("Persistance"), m_Persistence);
    CutDialogButtons(this, form);
    // Persistence 0 cuts at every wiggle of the noise: the threshold starts
    // at half the chosen attribute's range and follows the attribute until
    // the user types one.
    auto propose = [this, data] {
        // Once the user has changed the threshold, switching attributes leaves it alone for the
        // rest of this dialog's life.
        if (m_PersistenceEdited)
            return;
        // Without the blocker the proposal's own valueChanged would set m_PersistenceEdited, and
        // the threshold would stop following the attribute after the first switch.
        const QSignalBlocker quiet(m_Persistence);
        m_Persistence->setValue(DefaultPersistence(data, m_Attribute->currentIndex()));
    };
    propose();
    connect(m_Attribute, qOverload<int>(&QComboBox::currentIndexChanged), this, propose);
    connect(m_Persistence, qOverload<double>(&QDoubleSpinBox::valueChanged), this,
            [this] { m_PersistenceEdited = true; });
}

// Halves the range and rounds to hundredths: 7.25 gives 3.625, then 363 hundredths, so 3.63. A
// range of 0.004 would round to 0 and is raised to 0.01, while 500 gives 250 and is held at 99.99.
double MinimaMaximaDialog::DefaultPersistence(DataSet* data, int attribute)
{
    if (!data || attribute < 0 || attribute >= data->GetAttributeCount())
        return 0.0;
    const double range = data->GetMaxValue(attribute) - data->GetMinValue(attribute);
    // A NaN range passes the comparison with 0 unnoticed, so it takes the isfinite test to catch
    // it.
    if (!std::isfinite(range) || range <= 0.0)
        return 0.0;
    // Two decimals as the box shows them, never below the smallest step.
    return std::min(99.99, std::max(0.01, std::round(range / 2.0 * 100.0) / 100.0));
}

int MinimaMaximaDialog::GetAttribute() const
{
    return m_Attribute->currentIndex();
}
double MinimaMaximaDialog::GetPersistence() const
{
    return m_Persistence->value();
}

PipCutDialog::PipCutDialog(DataSet* data, QWidget* parent)
    : QDialog(parent)
{
    QFormLayout* form = CutDialogForm(this, tr("PIP Cut"), tr("<h2>Perceptually Important Points (PIP) Cuts</h2>"));
    m_Attribute = CutDialogAttributes(data, this);
    form->addRow(tr("Attribute"), m_Attribute);
    m_Measure = new QComboBox(this);
    // The box index is passed on as the measure number, so the entries must keep the order of
    // PIPExtractor's numbering.
    for (int i = 0; i < 3; ++i)
        m_Measure->addItem(PIPExtractor::GetDistanceMeasureName(i));
    // The perpendicular distance follows a logger's turns; the summed
    // distances of the Euclidean measure favour rows beside a piece's ends
    // on long, noisy, flat stretches, which is most of a week of data.
    m_Measure->setCurrentIndex(2);
    form->addRow(tr("Distance Measure"), m_Measure);
    m_Stop = new QComboBox(this);
    // The index is later cast to PIPExtractor::ParameterOptions, so this order has to match that
    // enum's values.
    for (int i = 0; i < 3; ++i)
        m_Stop->addItem(PIPExtractor::GetParameterOptionName(i));
    form->addRow(tr("Stopping Parameter"), m_Stop);
    m_Distance = new ExactSpinBox(this);
    m_Distance->SetFixedDecimals(2);
    form->addRow(tr("Minimum Distance"), m_Distance);
    // With 0 partitions the data is split once: ten give a dozen pieces.
    m_Partitions = new TypedSpinBox(this);
    m_Partitions->setValue(kDefaultPartitions);
    form->addRow(tr("Number Partitions"), m_Partitions);
    CutDialogButtons(this, form);
}

int PipCutDialog::GetAttribute() const
{
    return m_Attribute->currentIndex();
}
int PipCutDialog::GetDistanceMeasure() const
{
    return m_Measure->currentIndex();
}
int PipCutDialog::GetStoppingParameter() const
{
    return m_Stop->currentIndex();
}
double PipCutDialog::GetMinimumDistance() const
{
    return m_Distance->value();
}
int PipCutDialog::GetPartitions() const
{
    return m_Partitions->value();
}

LocalVarianceDialog::LocalVarianceDialog(DataSet* data, QWidget* parent)
    : QDialog(parent)
{
    QFormLayout* form = CutDialogForm(this, tr("Local Variance Dialog"), tr("<h2>Local Variance</h2>"));
    const char* const names[3] = {"X Acc Attribute", "Y Acc Attribute", "Z Acc Attribute"};
    for (int axis = 0; axis < 3; ++axis) {
        m_Axes[axis] = CutDialogAttributes(data, this);
        form->addRow(tr(names[axis]), m_Axes[axis]);
    }
    // The three boxes are handed over together once filled, since a proposal can only select an
    // entry that exists.
    ProposeColumns({m_Axes[0], m_Axes[1], m_Axes[2]}, ColumnProposal::Acceleration, data);
    // Windows and the step start at 1: a step of 0 would never advance and
    // a window of 0 would divide by 0.
    m_Smoothing = new TypedSpinBox(this);
    m_Smoothing->setRange(1, 99);
    m_Smoothing->setValue(10);
    form->addRow(tr("Smoothing Window"), m_Smoothing);
    m_Step = new TypedSpinBox(this);
    m_Step->setRange(1, 99);
    m_Step->setValue(5);
    form->addRow(tr("Smoothing Window Overlap"), m_Step);
    m_Variance = new TypedSpinBox(this);
    m_Variance->setRange(1, 99);
    m_Variance->setValue(100);
    form->addRow(tr("Variance Window Size"), m_Variance);
    m_Threshold = new ExactSpinBox(this);
    m_Threshold->SetFixedDecimals(2);
    m_Threshold->setValue(0.1);
    form->addRow(tr("Variance Threshold"), m_Threshold);
    CutDialogButtons(this, form);
}

// The caller supplies room for three numbers, filled in X, Y, Z order; an empty box gives -1,
// which the engine's CheckAttribute rejects.
void LocalVarianceDialog::GetAttributes(int attributes[3]) const
{
    for (int axis = 0; axis < 3; ++axis)
        attributes[axis] = m_Axes[axis]->currentIndex();
}

int LocalVarianceDialog::GetSmoothingWindow() const
{
    return m_Smoothing->value();
}
int LocalVarianceDialog::GetSmoothingStep() const
{
    return m_Step->value();
}
int LocalVarianceDialog::GetVarianceWindow() const
{
    return m_Variance->value();
}
double LocalVarianceDialog::GetThreshold() const
{
    return m_Threshold->value();
}

bool CutAutomationDialogs::GenerateCuts(int id, QWidget* parent)
{
    // Both checks come before the dialog, so nobody fills in parameters for a run that cannot
    // start; the engine's CheckInputs repeats them for direct calls.
    if (!m_DataSet) {
        m_Error = QStringLiteral("No data set found");
        return false;
    }
    if (!m_CutCollection) {
        m_Error = QStringLiteral("No cut collection found");
        return false;
    }
    // Over a week of data a method runs for seconds: its phases show, and
    // Cancel stops it before any cut is made.
    ProgressDialogReporter progress(parent, {GetMethodName(id), QDialog::tr("Cancel")});
    const bool ownProgress = !m_Progress;
    if (ownProgress)
        m_Progress = &progress;
    const bool ok = GenerateCutsWithDialog(id, parent);
    // The local reporter is destroyed on return, so m_Progress must not keep pointing at it. A
    // reporter the caller had already set was used instead and stays in place.
    if (ownProgress)
        m_Progress = nullptr;
    return ok;
}

// Returns true so that the generators can pass it on as their own result: a cancelled dialog is no
// error. Setting m_Cancelled also makes GetNoCutReason return an empty text.
bool CutAutomationDialogs::CancelAtDialog()
{
    m_Cancelled = true;
    m_CancelledAtDialog = true;
    return true;
}

bool CutAutomationDialogs::GenerateCutsWithDialog(int id, QWidget* parent)
{
    // The engine's CheckInputs clears m_Cancelled but not the dialog flag, and it does not run
    // when a dialog is cancelled. Both are reset here to keep an earlier request's outcome out of
    // this one.
    m_Cancelled = false;
    m_CancelledAtDialog = false;
    switch (id) {
    case PiecewiseLinear: return true;
    case PerceptuallyImportantPoints: return GeneratePIPCuts(parent);
    case Periodic: return GeneratePeriodicCuts(parent);
    case SharpTransitions: return GenerateSharpTransitionCuts(parent);
    case MinimaMaxima: return GenerateMinimaMaximaCuts(parent);
    default: return false;
    }
}

bool CutAutomationDialogs::GeneratePeriodicCuts(QWidget* parent)
{
    PeriodicCutDialog dialog(parent);
    if (ModalSeam::Exec(&dialog) != QDialog::Accepted)
        return CancelAtDialog();
    // The int argument picks the engine's overload, not this one. A size of 400 on 1000 rows cuts
    // at 400 and 800; on 400 rows it cuts nowhere and still returns true.
    return GeneratePeriodicCuts(dialog.GetCutSize());
}

bool CutAutomationDialogs::GenerateMinimaMaximaCuts(QWidget* parent)
{
    MinimaMaximaDialog dialog(m_DataSet, parent);
    if (ModalSeam::Exec(&dialog) != QDialog::Accepted)
        return CancelAtDialog();
    return GenerateMinimaMaximaCuts(dialog.GetAttribute(), dialog.GetPersistence());
}

bool CutAutomationDialogs::GeneratePIPCuts(QWidget* parent)
{
    PipCutDialog dialog(m_DataSet, parent);
    if (ModalSeam::Exec(&dialog) != QDialog::Accepted)
        return CancelAtDialog();
    // Attribute, measure and stop rule are all plain ints, so swapping two of them would still
    // compile; the order must follow the engine's parameters.
    return GeneratePIPCuts(dialog.GetAttribute(), dialog.GetDistanceMeasure(), dialog.GetStoppingParameter(),
                           dialog.GetMinimumDistance(), dialog.GetPartitions());
}

bool CutAutomationDialogs::GenerateSharpTransitionCuts(QWidget* parent)
{
    LocalVarianceDialog dialog(m_DataSet, parent);
    if (ModalSeam::Exec(&dialog) != QDialog::Accepted)
        return CancelAtDialog();
    int attributes[3];
    dialog.GetAttributes(attributes);
    // The engine refuses windows that are not shorter than the data, so a smoothing window of 10
    // on 10 rows returns false with an error text.
    return GenerateSharpTransitionCuts(attributes, dialog.GetSmoothingWindow(), dialog.GetSmoothingStep(),
                                       dialog.GetVarianceWindow(), dialog.GetThreshold());
}
