#include "axessettingsdialog.h"

#include "Common/Widgets/exactspinbox.h"
#include "Common/Widgets/modalseam.h"
#include "DataHandler/dataset.h"
#include "DataHandler/missingsamples.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <algorithm>
#include <cmath>

namespace {

constexpr double kAxesLimit = 100000.0;

// The boxes' range: -100000 to 100000, or wider where the data's values or
// ranges go further (step counts in the millions), so that no box opens,
// resets or mirrors to a value other than the data's and Save never cuts an
// axis short.
double AxesLimit(const DataSet* data)
{
    double limit = kAxesLimit;
    const int count = data ? data->GetAttributeCount() : 0;
    for (int i = 0; i < count; ++i) {
        // A column without values has no range to reach (its range is the
        // largest float turned inside out).
        if (!MissingSamples::ColumnHasValues(data, i))
            continue;
        for (const double value :
             {data->GetAxisMin(i), data->GetAxisMax(i), data->GetMinValue(i), data->GetMaxValue(i)})
            if (std::isfinite(value))
                limit = std::max(limit, std::fabs(value));
    }
    return limit;
}

// The value as the data holds it: a small channel (0.0012 to 0.0035, or
// 2.5e-07) is not rounded to 0 when saved untouched, and a file's 1012.7
// reads 1012.7.
ExactSpinBox* AxesValueBox(double value, double limit, QWidget* parent)
{
    auto* box = new ExactSpinBox(parent);
    box->setRange(-limit, limit);
    box->setValue(std::isfinite(value) ? value : 0.0);
    return box;
}

} // namespace

AxesSettingsDialog::AxesSettingsDialog(DataSet* data, QWidget* parent)
    : QDialog(parent)
    , m_DataSet(data)
{
    setWindowTitle(tr("Axes Settings"));
    auto* form = new QFormLayout(this);
    auto* heading = new QLabel(tr("<h2>Axes Settings</h2>"), this);
    heading->setAlignment(Qt::AlignHCenter);
    form->addRow(heading);

    auto* top = new QDialogButtonBox(this);
    m_Mirror = top->addButton(tr("Mirror Values"), QDialogButtonBox::ActionRole);
    m_Reset = top->addButton(tr("Reset Values"), QDialogButtonBox::ActionRole);
    connect(m_Mirror, &QPushButton::clicked, this, &AxesSettingsDialog::mirrorValues);
    connect(m_Reset, &QPushButton::clicked, this, &AxesSettingsDialog::ResetValues);
    form->addRow(top);

    const int count = data ? data->GetAttributeCount() : 0;
    const double limit = AxesLimit(data);
    for (int i = 0; i < count; ++i) {
        auto* row = new QHBoxLayout();
        auto* baseline = new QCheckBox(tr("Baseline"), this);
        ExactSpinBox* minimum = nullptr;
        ExactSpinBox* maximum = nullptr;
        if (MissingSamples::ColumnHasValues(data, i)) {
            minimum = AxesValueBox(data->GetAxisMin(i), limit, this);
            maximum = AxesValueBox(data->GetAxisMax(i), limit, this);
            row->addWidget(new QLabel(tr("Min:"), this));
            row->addWidget(minimum);
            row->addWidget(new QLabel(tr("Max:"), this));
            row->addWidget(maximum);
            m_MinimumBoxes.insert(minimum, i);
            m_MaximumBoxes.insert(maximum, i);
        } else {
            // Nothing to fix a range to: the row says so.
            row->addWidget(new QLabel(NoValuesText(), this), 1);
        }
        row->addWidget(baseline);
        // Attribute names come from files and users: shown as plain text.
        auto* name = new QLabel(QStringLiteral("<b>%1</b>").arg(data->GetAttributeName(i).toHtmlEscaped()), this);
        form->addRow(name, row);
        m_Pairs.append(qMakePair(minimum, maximum));
        m_Opened.append(minimum ? qMakePair(minimum->value(), maximum->value()) : qMakePair(0.0, 0.0));
        m_Baselines.append(baseline);
        for (QDoubleSpinBox* box : {minimum, maximum})
            if (box)
                connect(box, QOverload<double>::of(&QDoubleSpinBox::valueChanged), this,
                        &AxesSettingsDialog::AlignBoxWidths);
    }
    AlignBoxWidths();

    auto* bottom = new QDialogButtonBox(this);
    QPushButton* save = bottom->addButton(tr("Save"), QDialogButtonBox::ActionRole);
    QPushButton* cancel = bottom->addButton(tr("Cancel"), QDialogButtonBox::ActionRole);
    save->setObjectName(QStringLiteral("Save"));
    cancel->setObjectName(QStringLiteral("Cancel"));
    connect(save, &QPushButton::clicked, this, &AxesSettingsDialog::adjustAxesValues);
    connect(cancel, &QPushButton::clicked, this, &AxesSettingsDialog::reject);
    form->addRow(bottom);
}

void AxesSettingsDialog::AlignBoxWidths()
{
    int widest = 0;
    for (const auto& pair : qAsConst(m_Pairs))
        if (pair.first)
            widest = std::max({widest, pair.first->sizeHint().width(), pair.second->sizeHint().width()});
    for (const auto& pair : qAsConst(m_Pairs)) {
        if (!pair.first)
            continue;
        pair.first->setFixedWidth(widest);
        pair.second->setFixedWidth(widest);
    }
}

QPair<double, double> AxesSettingsDialog::MirrorRange(double minimum, double maximum)
{
    if (minimum > 0.0)
        return {0.0, maximum};
    const double m = std::max(std::fabs(maximum), std::fabs(minimum));
    return {-m, m};
}

int AxesSettingsDialog::FirstReversedRange() const
{
    for (int i = 0; i < m_Pairs.size(); ++i) {
        if (!m_Pairs[i].first)
            continue;
        const double minimum = m_Pairs[i].first->value();
        const double maximum = m_Pairs[i].second->value();
        // A flat column opens with equal values; its plot draws one tick.
        const bool asOpened = qMakePair(minimum, maximum) == m_Opened.value(i);
        if (minimum > maximum || (minimum == maximum && !asOpened))
            return i;
    }
    return -1;
}

QString AxesSettingsDialog::ReversedRangeText(const QString& attribute)
{
    return tr("The minimum of %1 must be below its maximum.").arg(attribute);
}

QString AxesSettingsDialog::NoValuesText()
{
    return tr("No values: every sample of this column is missing.");
}

QString AxesSettingsDialog::FirstRefusal(ExactSpinBox** box) const
{
    for (int i = 0; i < m_Pairs.size(); ++i) {
        if (!m_Pairs[i].first)
            continue;
        const QString name = m_DataSet ? m_DataSet->GetAttributeName(i) : QString::number(i);
        const QPair<ExactSpinBox*, QString> sides[2] = {
            {m_Pairs[i].first, m_Pairs[i].first->Refusal(tr("Min of %1").arg(name))},
            {m_Pairs[i].second, m_Pairs[i].second->Refusal(tr("Max of %1").arg(name))}};
        for (const auto& side : sides) {
            if (side.second.isEmpty())
                continue;
            if (box)
                *box = side.first;
            return side.second;
        }
    }
    return QString();
}

void AxesSettingsDialog::adjustAxesValues()
{
    // A text that is no number of the box is refused as typed: nothing is
    // saved from the number read on the way to it.
    ExactSpinBox* refused = nullptr;
    const QString refusal = FirstRefusal(&refused);
    if (!refusal.isEmpty()) {
        ModalSeam::Warning(this, tr("Axes Settings"), refusal);
        refused->setFocus();
        return;
    }
    // A minimum at or above the maximum leaves a plot without a scale.
    const int reversed = FirstReversedRange();
    if (reversed >= 0) {
        const QString name = m_DataSet ? m_DataSet->GetAttributeName(reversed) : QString::number(reversed);
        ModalSeam::Warning(this, tr("Axes Settings"), ReversedRangeText(name));
        m_Pairs[reversed].first->setFocus();
        return;
    }
    if (m_DataSet) {
        // A column without values keeps having no range.
        QHash<int, QPair<double, double>> ranges;
        for (int i = 0; i < m_Pairs.size(); ++i)
            if (m_Pairs[i].first)
                ranges.insert(i, qMakePair(m_Pairs[i].first->value(), m_Pairs[i].second->value()));
        m_DataSet->SetAxisRanges(ranges);
        QHash<int, bool> baselines;
        for (int i = 0; i < m_Baselines.size(); ++i)
            baselines.insert(i, m_Baselines[i]->isChecked());
        m_DataSet->SetBaselines(baselines);
    }
    accept();
}

void AxesSettingsDialog::mirrorValues()
{
    for (const auto& pair : qAsConst(m_Pairs)) {
        if (!pair.first)
            continue;
        const QPair<double, double> mirrored = MirrorRange(pair.first->value(), pair.second->value());
        pair.first->setValue(mirrored.first);
        pair.second->setValue(mirrored.second);
    }
}

void AxesSettingsDialog::ResetValues()
{
    if (!m_DataSet)
        return;
    for (int i = 0; i < m_Pairs.size(); ++i) {
        if (!m_Pairs[i].first)
            continue;
        m_Pairs[i].first->setValue(m_DataSet->GetMinValue(i));
        m_Pairs[i].second->setValue(m_DataSet->GetMaxValue(i));
    }
}
