/*
 * Builds and runs the widgets that the head-angle wizard pages share. A page calls a Build
 * function first, which fills the member pointers that the later steps read. The zoom control and
 * the page's show and resize events all lead to resizeLinePlot, which measures the scroll area and
 * lets SizePlot size the plot. On sampling pages, TakeWindowMean turns the window on the plot into
 * a mean and SampleCells turns a sample into table text. ShowRegression and WriteCorrectedColumn
 * work from m_Fit and m_HasFit, which must be set before they are called.
 */
#include "headanglepage.h"

#include "Common/Widgets/errorreporter.h"
#include "Common/Widgets/typedspinbox.h"
#include "DataHandler/dataset.h"
#include "DataHandler/drattributename.h"
#include "DataHandler/headanglecollection.h"
#include "DeadReckoningWizard/Wizard/HeadPitchAngle/headregressionform.h"
#include "DeadReckoningWizard/drrunrecord.h"
#include "Visualizers/CalibrationPlots/spotgraphwidget.h"
#include "Visualizers/CalibrationPlots/windowlineplot.h"
#include "Visualizers/TimeIntensityGraph/Widgets/plotareawidget.h"
#include "Visualizers/Utilities/Widgets/zoomwidget.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QTableWidget>
#include <QVBoxLayout>

void HeadAnglePage::resizeLinePlot()
{
    // The base class events call this on pages of every shape, so a page without a zoomed plot has
    // to drop out here.
    if (!m_ScrollArea || !m_ZoomWidget || !m_PlotWidget)
        return;
    const float w = float(m_ScrollArea->width());
    const float h = float(m_ScrollArea->height());
    // Zoom stretches the width only. With an area 505 wide and 180 high, a zoom of 2 gives (505 -
    // 5) * 2 = 1000 by 180 - 20 = 160.
    SizePlot(int(float(m_ZoomWidget->GetValue()) * (w - 5.0f)), int(h - 20.0f));
}

// Uses m_PlotWidget unchecked; its caller resizeLinePlot has already ruled out null.
void HeadAnglePage::SizePlot(int width, int height)
{
    // A plot area draws from its cached picture, which follows its size.
    if (auto* area = qobject_cast<PlotAreaWidget*>(m_PlotWidget)) {
        area->SetSize(width, height);
        area->RepaintCache();
    } else {
        m_PlotWidget->resize(width, height);
    }
    m_PlotWidget->update();
}

void HeadAnglePage::showEvent(QShowEvent* event)
{
    BreltWizardPage::showEvent(event);
    resizeLinePlot();
}

void HeadAnglePage::resizeEvent(QResizeEvent* event)
{
    BreltWizardPage::resizeEvent(event);
    resizeLinePlot();
}

// Tries the column for the id, then the fallback name, then index 0. The box is refilled each
// time, so an earlier choice is lost. Without a data set the box stays empty and the index ends at
// -1, meaning nothing is selected.
void HeadAnglePage::SelectColumn(QComboBox* box, int id, const QString& fallback) const
{
    DataSet* data = GetDataSet();
    box->clear();
    if (data)
        box->addItems(*data->GetAttributeNames());
    // The run's own column where it named one apart.
    if (DRSelectAttribute(box, DRRunRecord::ColumnName(data, id)))
        return;
    // findText gives -1 for a name the box does not hold, the same value as for no fallback, so
    // both cases go on to the first column.
    const int other = fallback.isEmpty() ? -1 : box->findText(DRRunRecord::ColumnName(data, fallback));
    box->setCurrentIndex(other >= 0 ? other : (box->count() > 0 ? 0 : -1));
}

void HeadAnglePage::MakeZoomedPlot(QWidget* parent, QWidget* plot, int minimumAreaHeight)
{
    m_ZoomWidget = new ZoomWidget(parent);
    m_ZoomWidget->setMaximumWidth(300);
    m_ZoomWidget->SetMinimum(1);
    m_ZoomWidget->SetMaximum(200);
    m_ZoomWidget->SetSingleStep(1);
    connect(m_ZoomWidget, &ZoomWidget::ValueChanged, this, &HeadAnglePage::resizeLinePlot);
    m_ScrollArea = new QScrollArea(parent);
    m_ScrollArea->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    m_ScrollArea->setMinimumHeight(minimumAreaHeight);
    m_PlotWidget = plot;
    // The scroll area takes ownership of the plot. It does not resize the plot by itself, as
    // widgetResizable is off by default, so the size given by SizePlot stays and the area scrolls
    // over it.
    m_ScrollArea->setWidget(plot);
}

// Makes the controls and connects only the window size to the plot. The Add Sample button, the
// table's columns and the filling of the column box are left to the page.
QFormLayout* HeadAnglePage::BuildSamplingLayout(const QString& attributeLabel, WindowLinePlot* plot)
{
    auto* layout = new QVBoxLayout(this);
    auto* box = new QGroupBox(tr("Callibration Selection"), this);
    auto* form = new QFormLayout(box);
    m_AttributeBox = new QComboBox(box);
    m_AttributeBox->setMaximumWidth(200);
    form->addRow(attributeLabel, m_AttributeBox);
    m_WindowBox = new TypedSpinBox(box);
    m_WindowBox->setRange(1, 2000);
    m_WindowBox->setMaximumWidth(100);
    form->addRow(tr("Mean Window Size:"), m_WindowBox);
    plot->setMinimumHeight(20);
    MakeZoomedPlot(box, plot, 180);
    form->addRow(m_ZoomWidget);
    form->addRow(m_ScrollArea);
    m_AddButton = new QPushButton(tr("Add Sample"), box);
    form->addRow(m_AddButton);
    layout->addWidget(box);

    auto* results = new QGroupBox(tr("Results"), this);
    auto* resultsLayout = new QVBoxLayout(results);
    m_Table = new QTableWidget(results);
    resultsLayout->addWidget(m_Table);
    layout->addWidget(results);

    // Connected after setRange, so a value change caused by setting the range does not reach the
    // plot.
    connect(m_WindowBox, qOverload<int>(&QSpinBox::valueChanged), plot, &WindowLinePlot::SetWindowSizeTimeSteps);
    return form;
}

// The tests run left to right and stop at the first failure, so meanOver gets a range already
// filled by GetWindowRange and a column index within the data set. The name is compared because
// the box may have been filled before the columns changed: if index 4 now belongs to another
// column, the selection is refused instead of averaging the wrong values. Use from, to and mean
// only after true, since a late failure can leave them partly set.
bool HeadAnglePage::TakeWindowMean(WindowLinePlot* plot, WindowMean meanOver, int& from, int& to, double& mean,
                                   std::int64_t* missing)
{
    DataSet* data = GetDataSet();
    const int column = m_AttributeBox->currentIndex();
    QString reason;
    // The window may reach past the last row: only rows of the data count.
    if (!data || !plot->GetWindowRange(from, to) || column < 0 || column >= data->GetAttributeCount()
        || data->GetAttributeName(column) != m_AttributeBox->currentText()
        || !meanOver(data, column, from, to, mean, &reason, missing)) {
        // The reason is still empty when a test before meanOver failed, so the general text stands
        // in for it.
        ErrorReporter::Show(this, tr("Error"), reason.isEmpty() ? tr("Error - Invalid selection on graph..") : reason);
        return false;
    }
    return true;
}

QStringList HeadAnglePage::SampleCells(const HeadAngleSample& sample, const double* adjusted)
{
    QStringList cells{QString::number(sample.GetRepresentedAngle(), 'g', 6),
                      QString::number(sample.GetMeanAngle(), 'g', 6)};
    if (adjusted)
        cells.append(QString::number(*adjusted, 'g', 6));
    // The second number is one past the last row: "10 to 20" stands for the ten rows 10 to 19.
    QString rows = QStringLiteral("%1 to %2").arg(sample.GetFrom()).arg(sample.GetTo());
    if (sample.GetMissing() == 1)
        rows += tr(" (1 missing sample left out)");
    else if (sample.GetMissing() > 1)
        rows += tr(" (%1 missing samples left out)").arg(sample.GetMissing());
    cells.append(rows);
    return cells;
}

void HeadAnglePage::BuildRegressionLayout(const int (&order)[5], const QString (&labels)[5])
{
    auto* layout = new QVBoxLayout(this);
    auto* box = new QGroupBox(tr("Regression Results"), this);
    auto* inner = new QVBoxLayout(box);
    auto* form = new QFormLayout();
    m_AttributeBox = new QComboBox(box);
    m_AttributeBox->setMaximumWidth(220);
    form->addRow(tr("Heading Attribute:"), m_AttributeBox);
    // The index is the key to both m_Fields and labels, while its place in order decides the form
    // row: an order starting with 4 puts m_Fields[4] on top. Each of 0 to 4 must occur once, or a
    // field stays null.
    for (int index : order) {
        m_Fields[index] = new QLineEdit(box);
        m_Fields[index]->setReadOnly(true);
        m_Fields[index]->setMaximumWidth(160);
        form->addRow(labels[index], m_Fields[index]);
    }
    inner->addLayout(form);
    m_Graph = new SpotGraphWidget(box);
    m_Graph->setMinimumHeight(200);
    m_Graph->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    m_Graph->SetAxisLabels(tr("Mean Angle"), tr("Reference Angle"));
    inner->addWidget(m_Graph);
    layout->addWidget(box);
}

void HeadAnglePage::ShowRegression(const double (&statistics)[4])
{
    HeadRegressionForm::ShowFit(m_Fields, m_HasFit, statistics, m_Fit.slope, m_Fit.intercept);
    // Without a fit the graph gets -1 for both values, not whatever m_Fit still holds.
    m_Graph->SetCurrentPoint(m_HasFit ? m_Fit.slope : -1.0, m_HasFit ? m_Fit.intercept : -1.0);
    m_Graph->update();
}

bool HeadAnglePage::WriteCorrectedColumn(const QString& chooseText, double (*wrap)(double), const QString& outputName)
{
    // The fit is tested before the column, so a page lacking both shows m_FitError.
    if (!m_HasFit) {
        ErrorReporter::Show(this, tr("Error"), m_FitError);
        return false;
    }
    DataSet* data = GetDataSet();
    // The chosen column is read before the old output column goes, so it may
    // be that column itself.
    const int column = HeadRegressionForm::ChosenColumn(data, m_AttributeBox);
    if (column < 0) {
        ErrorReporter::Show(this, tr("Error"), chooseText);
        return false;
    }
    return HeadRegressionForm::WriteCorrected(this, data, column, m_Fit.slope, m_Fit.intercept, wrap, outputName);
}

// Hands the three boxes and the button back through the references. Nothing is connected here, so
// the caller has to connect the button itself.
QFormLayout* HeadAnglePage::BuildPitchRollLayout(const QString& title, QComboBox* (&boxes)[3], QPushButton*& compute)
{
    auto* box = new QGroupBox(title, this);
    auto* form = new QFormLayout(box);
    const QString labels[3] = {tr("Acc X:"), tr("Acc Y:"), tr("Acc Z:")};
    for (int i = 0; i < 3; ++i) {
        boxes[i] = new QComboBox(box);
        boxes[i]->setMaximumWidth(200);
        form->addRow(labels[i], boxes[i]);
    }
    m_WindowBox = new TypedSpinBox(box);
    m_WindowBox->setRange(10, 1000);
    m_WindowBox->setMaximumWidth(100);
    form->addRow(tr("Smoothing Window"), m_WindowBox);
    compute = new QPushButton(tr("Compute"), box);
    compute->setMaximumWidth(150);
    form->addRow(compute);
    return form;
}

// The ids follow the order in which BuildPitchRollLayout labels the boxes, X, Y, Z; keep the two
// in step. No fallback is passed, so a box whose column is not found shows the first column.
void HeadAnglePage::SelectAccelerationColumns(QComboBox* const (&boxes)[3]) const
{
    const int ids[3] = {DR_ACC_X_COR, DR_ACC_Y_COR, DR_ACC_Z_COR};
    for (int i = 0; i < 3; ++i)
        SelectColumn(boxes[i], ids[i]);
}
