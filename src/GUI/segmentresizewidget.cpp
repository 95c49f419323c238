/*
 * Lets the user adjust a segment's row range beside a plot of the surrounding data, as a widget
 * and as a dialog that wraps it. The spin boxes hold the current ranges: setters write to them,
 * getters read from them, and every value change runs a slot that passes the new number on to the
 * plot. Bounds come before values, because a box clips whatever lies outside its range at that
 * moment; the data set comes before narrower cut limits, because it resets the upper bound of all
 * four boxes. The dialog forwards its setters to the widget and checks the range before it closes.
 */
#include "segmentresizewidget.h"

#include "Common/Widgets/errorreporter.h"
#include "Common/Widgets/typedspinbox.h"
#include "DataHandler/dataset.h"
#include "Visualizers/TimeIntensityGraph/Widgets/selectionplotareawidget.h"

#include <QDebug>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

SegmentResizeWidget::SegmentResizeWidget(QWidget* parent)
    : QWidget(parent)
{
    setWindowTitle(tr("Resize Segment"));
    auto* layout = new QHBoxLayout(this);
    m_Plot = new SelectionPlotAreaWidget(this);
    m_Plot->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    layout->addWidget(m_Plot);

    auto* group = new QGroupBox(tr("Resize Segment"), this);
    group->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    auto* form = new QFormLayout(group);
    m_CutFromBox = new TypedSpinBox(group);
    m_CutToBox = new TypedSpinBox(group);
    m_PlotFromBox = new TypedSpinBox(group);
    m_PlotToBox = new TypedSpinBox(group);
    auto* cutRow = new QHBoxLayout();
    cutRow->addWidget(new QLabel(tr("From: "), group));
    cutRow->addWidget(m_CutFromBox);
    cutRow->addWidget(new QLabel(tr("To: "), group));
    cutRow->addWidget(m_CutToBox);
    form->addRow(tr("Cut Size "), cutRow);
    auto* vizRow = new QHBoxLayout();
    vizRow->addWidget(new QLabel(tr("From: "), group));
    vizRow->addWidget(m_PlotFromBox);
    vizRow->addWidget(new QLabel(tr("To: "), group));
    vizRow->addWidget(m_PlotToBox);
    form->addRow(tr("Viz Range "), vizRow);
    layout->addWidget(group);
    // The rows' labels say only "From" and "To".
    m_CutFromBox->setAccessibleName(tr("Cut Size From"));
    m_CutToBox->setAccessibleName(tr("Cut Size To"));
    m_PlotFromBox->setAccessibleName(tr("Viz Range From"));
    m_PlotToBox->setAccessibleName(tr("Viz Range To"));

    // Each box drives one edge, so typing in one leaves the other three values alone. The
    // connections come last because the slots use the plot and the boxes, which must exist by
    // then.
    connect(m_CutFromBox, qOverload<int>(&QSpinBox::valueChanged), this, &SegmentResizeWidget::SetSelectionFromRange);
    connect(m_CutToBox, qOverload<int>(&QSpinBox::valueChanged), this, &SegmentResizeWidget::SetSelectionToRange);
    connect(m_PlotFromBox, qOverload<int>(&QSpinBox::valueChanged), this, &SegmentResizeWidget::SetFromPlotRange);
    connect(m_PlotToBox, qOverload<int>(&QSpinBox::valueChanged), this, &SegmentResizeWidget::SetToPlotRange);
}

// Without a data set the upper bound becomes 0. This bound replaces one set earlier through
// SetCutLimits or SetRangeLimits, and a box holding a larger value is pulled down to it, which
// runs its slot.
void SegmentResizeWidget::SetDataSet(DataSet* data)
{
    m_DataSet = data;
    const int rows = data ? data->GetItemCount() : 0;
    for (TypedSpinBox* box : {m_CutFromBox, m_CutToBox, m_PlotFromBox, m_PlotToBox})
        box->setMaximum(rows);
    m_Plot->SetDataSet(data);
}

void SegmentResizeWidget::SetPlotRange(int from, int to)
{
    // Both ends are stored before either box changes, because setValue can run SetFromPlotRange at
    // once, and that slot plots with the stored end. Going from 0-100 to 200-300, it would
    // otherwise ask for 200 to 100.
    m_PlotFrom = from;
    m_PlotTo = to;
    m_PlotFromBox->setValue(from);
    m_PlotToBox->setValue(to);
    // The boxes clip what they cannot show; the plot shows what they hold.
    m_PlotFrom = m_PlotFromBox->value();
    // Reading back also covers a box that was already at its bound: clipping then leaves its value
    // unchanged, no signal comes, and the field would keep the number that was asked for.
    m_PlotTo = m_PlotToBox->value();
    qDebug() << "Plot range " << m_PlotFrom << m_PlotTo;
    m_Plot->PlotDataRange(m_PlotFrom, m_PlotTo);
}

// The selection follows what the boxes accepted. With limits of 100 to 500, a call with 50 and 300
// selects 100 to 300.
void SegmentResizeWidget::SetCutRange(int from, int to)
{
    m_CutFromBox->setValue(from);
    m_CutToBox->setValue(to);
    m_CutFrom = m_CutFromBox->value();
    m_CutTo = m_CutToBox->value();
    m_Plot->SetSelection(m_CutFrom, m_CutTo);
}

// Read from the boxes, so edits made by the user are included. The two values may be reversed;
// SegmentResizeDialog::accept checks for that.
void SegmentResizeWidget::GetCutRange(int& from, int& to) const
{
    from = m_CutFromBox->value();
    to = m_CutToBox->value();
}

void SegmentResizeWidget::GetPlotRange(int& from, int& to) const
{
    from = m_PlotFromBox->value();
    to = m_PlotToBox->value();
}

// Overrides narrower bounds from SetCutLimits, so call that one afterwards.
void SegmentResizeWidget::SetRangeLimits(int minimum, int maximum)
{
    m_LimitMinimum = minimum;
    m_LimitMaximum = maximum;
    for (TypedSpinBox* box : {m_CutFromBox, m_CutToBox, m_PlotFromBox, m_PlotToBox})
        box->setRange(minimum, maximum);
}

// Both boxes get the same bounds, and neither limits the other, so a start beyond the end can
// still be entered. A value outside the new bounds is clipped and reaches the plot through the
// box's signal.
void SegmentResizeWidget::SetCutLimits(int minimum, int maximum)
{
    for (TypedSpinBox* box : {m_CutFromBox, m_CutToBox})
        box->setRange(minimum, maximum);
}

int SegmentResizeWidget::GetCutMinimum() const
{
    return m_CutFromBox->minimum();
}
int SegmentResizeWidget::GetCutMaximum() const
{
    return m_CutToBox->maximum();
}

// Serves both as the box's slot and as a direct setter. Coming from the box, setValue repeats the
// value already held and emits nothing, which keeps the two from calling each other endlessly.
void SegmentResizeWidget::SetFromPlotRange(int fromPlot)
{
    m_PlotFrom = fromPlot;
    m_PlotFromBox->setValue(fromPlot);
    m_Plot->PlotDataRange(m_PlotFrom, m_PlotTo);
}

void SegmentResizeWidget::SetToPlotRange(int toPlot)
{
    m_PlotTo = toPlot;
    m_PlotToBox->setValue(toPlot);
    m_Plot->PlotDataRange(m_PlotFrom, m_PlotTo);
}

// Moves only the start edge of the selection; the end stays as the plot has it.
void SegmentResizeWidget::SetSelectionFromRange(int fromPlot)
{
    m_CutFrom = fromPlot;
    m_CutFromBox->setValue(fromPlot);
    m_Plot->SetSelectionFrom(fromPlot);
}

void SegmentResizeWidget::SetSelectionToRange(int toPlot)
{
    m_CutTo = toPlot;
    m_CutToBox->setValue(toPlot);
    m_Plot->SetSelectionTo(toPlot);
}

SegmentResizeDialog::SegmentResizeDialog(QWidget* parent)
    : QDialog(parent)
{
    setWindowTitle(tr("Segment Resize Dialog"));
    setMinimumSize(750, 300);
    auto* layout = new QVBoxLayout(this);
    auto* heading = new QLabel(tr("<h2>Resize Segment</h2>"), this);
    heading->setAlignment(Qt::AlignHCenter);
    layout->addWidget(heading);
    m_Widget = new SegmentResizeWidget(this);
    m_Widget->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    layout->addWidget(m_Widget);
    auto* buttons = new QDialogButtonBox(this);
    QPushButton* save = buttons->addButton(tr("Save"), QDialogButtonBox::AcceptRole);
    QPushButton* cancel = buttons->addButton(tr("Cancel"), QDialogButtonBox::RejectRole);
    save->setObjectName(QStringLiteral("Save"));
    cancel->setObjectName(QStringLiteral("Cancel"));
    // The buttons are connected directly, and the button box's own accepted signal is left
    // unconnected, so one click runs accept once.
    connect(save, &QPushButton::clicked, this, &SegmentResizeDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &SegmentResizeDialog::reject);
    layout->addWidget(buttons);
}

void SegmentResizeDialog::SetDataSet(DataSet* data)
{
    m_DataSet = data;
    m_Widget->SetDataSet(data);
    // Attribute 0 is plotted at first, so a data set without attributes has nothing to add.
    if (data && data->GetAttributeCount() > 0)
        m_Widget->GetPlot()->ClearAndAddPlot(0);
}

void SegmentResizeDialog::SetCutCollection(CutCollection* cuts)
{
    m_CutCollection = cuts;
    m_Widget->SetCutCollection(cuts);
}

void SegmentResizeDialog::SetPlotRange(int from, int to)
{
    m_PlotFrom = from;
    m_PlotTo = to;
    m_Widget->SetPlotRange(from, to);
}

// These fields keep the range passed in and don't follow later edits; the edited range is read
// through GetWidget()->GetCutRange.
void SegmentResizeDialog::SetCutRange(int from, int to)
{
    m_CutFrom = from;
    m_CutTo = to;
    m_Widget->SetCutRange(from, to);
}

void SegmentResizeDialog::SetCutLimits(int minimum, int maximum)
{
    m_Widget->SetCutLimits(minimum, maximum);
}

void SegmentResizeDialog::accept()
{
    // Returning without QDialog::accept keeps the dialog open, so the user can correct the entry.
    if (TypedBox::ReportFirstRefusal(this, tr("Error - Invalid Selection")))
        return;
    int from = 0;
    int to = 0;
    m_Widget->GetCutRange(from, to);
    // Equal ends pass: 120 to 120 is accepted, 121 to 120 is refused.
    if (from > to) {
        ErrorReporter::Show(this, tr("Error - Invalid Selection"),
                            tr("The segment must not end before it starts (%1 to %2).").arg(from).arg(to));
        return;
    }
    QDialog::accept();
}
