/*
 * Turns a heading column by a declination typed in whole degrees, first as a preview and then in
 * the data set. Choosing a column copies its values into m_Base. Compute turns the column into
 * m_Preview for the plot, while Next turns m_Base and replaces the heading column with the result.
 * m_Base is refilled on entry and on a new choice but not after a write, so a second Next starts
 * from the same values as the first.
 */
#include "ellipseheadingpage.h"

#include "Common/Widgets/errorreporter.h"
#include "Common/Widgets/typedspinbox.h"
#include "DataHandler/columnreference.h"
#include "DataHandler/dataset.h"
#include "DataHandler/drattributename.h"
#include "DeadReckoningWizard/Wizard/drlongstep.h"
#include "DeadReckoningWizard/drcolumnwriter.h"
#include "DeadReckoningWizard/drrunrecord.h"
#include "DeadReckoningWizard/headyawmath.h"
#include "Visualizers/TimeIntensityGraph/Widgets/lineplotwidget.h"
#include "Visualizers/Utilities/Widgets/zoomwidget.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QVBoxLayout>

#include <cmath>

EllipseHeadingPage::EllipseHeadingPage(QVector<int>* visitedPageStack, QList<int>* stepQueue,
                                       NavigationWidget* navigation, DataSet** dataSetField, QWidget* /*wizard*/)
    : BreltWizardPage(visitedPageStack, stepQueue, navigation, dataSetField)
{
    setTitle(tr("Heading"));
    CreateLayout();
}

void EllipseHeadingPage::CreateLayout()
{
    auto* layout = new QVBoxLayout(this);
    auto* box = new QGroupBox(tr("Heading Verification"), this);
    auto* form = new QFormLayout(box);
    m_HeadingBox = new QComboBox(box);
    m_HeadingBox->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Minimum);
    m_HeadingBox->setMaximumWidth(200);
    form->addRow(tr("Heading:"), m_HeadingBox);
    m_DeclinationBox = new TypedSpinBox(box);
    m_DeclinationBox->setRange(-180, 180);
    m_DeclinationBox->setMaximumWidth(100);
    form->addRow(tr("Heading Declination:"), m_DeclinationBox);
    // A declination typed with the wrong sign turns the track by twice it.
    m_DeclinationBox->setToolTip(tr("Degrees, east positive (a declination of 8 degrees west is -8)."));
    form->addRow(new QLabel(tr("Degrees, east positive, west negative."), box));
    auto* compute = new QPushButton(tr("Compute"), box);
    compute->setMaximumWidth(140);
    form->addRow(compute);
    m_ZoomWidget = new ZoomWidget(box);
    m_ZoomWidget->setMaximumWidth(300);
    m_ZoomWidget->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    m_ZoomWidget->SetMinimum(1);
    m_ZoomWidget->SetMaximum(200);
    m_ZoomWidget->SetSingleStep(1);
    form->addRow(m_ZoomWidget);
    m_ScrollArea = new QScrollArea(box);
    m_ScrollArea->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    m_ScrollArea->setMinimumHeight(380);
    m_Plot = new LinePlotWidget(-1);
    m_Plot->setMinimumHeight(200);
    m_ScrollArea->setWidget(m_Plot);
    form->addRow(m_ScrollArea);
    layout->addWidget(box);
    // The connections come last because the slots use the plot, the scroll area and the zoom
    // widget without a null check.
    connect(m_HeadingBox, qOverload<int>(&QComboBox::currentIndexChanged), this,
            &EllipseHeadingPage::headingAttributeChanged);
    connect(compute, &QPushButton::clicked, this, &EllipseHeadingPage::adjustHeadingDeclination);
    connect(m_ZoomWidget, &ZoomWidget::ValueChanged, this, &EllipseHeadingPage::resizeLinePlot);
    resizeLinePlot();
}

void EllipseHeadingPage::initializePage()
{
    BreltWizardPage::initializePage();
    // The column as found on entry is the new starting point, so a declination of 0 has nothing to
    // undo yet.
    m_Written = false;
    DataSet* data = GetDataSet();
    m_Plot->SetData(nullptr, 0, QString());
    m_Plot->SetDataSet(nullptr);
    {
        // Clearing and refilling the box changes its current index, which would run
        // headingAttributeChanged on a half-built list. The direct call below runs it once, even
        // when the selected index ends up the same as before.
        QSignalBlocker block(m_HeadingBox);
        m_HeadingBox->clear();
        if (data)
            m_HeadingBox->addItems(*data->GetAttributeNames());
        DRSelectAttribute(m_HeadingBox, DRRunRecord::ColumnName(data, DR_HEAD_YAW_ANGLE));
    }
    headingAttributeChanged();
}

void EllipseHeadingPage::headingAttributeChanged()
{
    DataSet* data = GetDataSet();
    const ColumnReference heading(data, m_HeadingBox->currentIndex());
    m_Plot->SetData(nullptr, 0, QString());
    // The heading before any declination: Next writes it turned, however
    // often the user comes back to this page.
    m_Base.clear();
    // Without values m_Base stays empty. validatePage then sees a size that differs from the row
    // count and refuses to turn the heading.
    if (const double* values = heading.Values(data))
        m_Base.assign(values, values + data->GetItemCount());
    // A column shorter than the rows still plots as far as it goes.
    const ColumnReference::Problem problem = heading.Check(data);
    if (problem == ColumnReference::Problem::None || problem == ColumnReference::Problem::WrongLength) {
        m_Plot->SetDataSet(data);
        m_Plot->SetAttributeID(heading.GetIndex());
    } else {
        m_Plot->SetDataSet(nullptr);
    }
    m_Plot->update();
    resizeLinePlot();
}

void EllipseHeadingPage::adjustHeadingDeclination()
{
    if (TypedBox::ReportFirstRefusal(this, tr("Error")))
        return;
    DataSet* data = GetDataSet();
    const int column = ColumnReference(data, m_HeadingBox->currentIndex(), m_HeadingBox->currentText()).Resolve(data);
    if (column < 0)
        return;
    const int n = data->GetItemCount();
    const int declination = m_DeclinationBox->value();
    std::vector<double> preview;
    // A pass over a week of rows, beside the window; a cancel keeps the
    // preview shown.
    if (!DRLongStep::Run(
            this, n, data, {column}, tr("Heading Page"), tr("Turning the heading..."), [&](ProgressReporter& relay) {
                HeadYawMath::ApplyDeclination(data->GetColumnData(column), n, declination, &preview, &relay);
            }))
        return;
    // After the swap the old preview lives on in the local vector until the slot returns, so the
    // array the plot was given last stays allocated until SetData hands over the new one.
    m_Preview.swap(preview);
    m_Plot->SetDataSet(nullptr);
    m_Plot->SetData(m_Preview.data(), n, m_HeadingBox->currentText());
    m_Plot->update();
    resizeLinePlot();
}

// Zoom stretches the width only: in a scroll area of 605 by 400, a zoom of 1 gives a plot of 600
// by 380 and a zoom of 3 gives 1800 by 380. Before the page is laid out the area has no final
// size, which is why showEvent calls this again.
void EllipseHeadingPage::resizeLinePlot()
{
    const float w = float(m_ScrollArea->width());
    const float h = float(m_ScrollArea->height());
    m_Plot->resize(int(float(m_ZoomWidget->GetValue()) * (w - 5.0f)), int(h - 20.0f));
}

bool EllipseHeadingPage::validatePage()
{
    if (TypedBox::ReportFirstRefusal(this, tr("Error")))
        return false;
    const int declination = m_DeclinationBox->value();
    // A declination of 0 skips the write only while nothing was written. After a Next with 8,
    // coming back and typing 0 must go on, so that the base replaces the column turned by 8
    // degrees.
    if (declination == 0 && !m_Written)
        return true;
    DataSet* data = GetDataSet();
    const int n = data ? data->GetItemCount() : 0;
    // ApplyDeclination gets a bare pointer and n, so m_Base must hold exactly one value a row.
    if (!data || int(m_Base.size()) != n) {
        ErrorReporter::Show(this, tr("Error"), tr("Error - Choose the heading column the declination turns."));
        return false;
    }
    // A pass over a week of rows, beside the window.
    std::vector<double> heading;
    // No data set or column is named here, unlike in Compute, because this pass reads m_Base
    // alone.
    if (!DRLongStep::Run(this, n, nullptr, {}, tr("Heading Page"), tr("Turning the heading..."),
                         [&](ProgressReporter& relay) {
                             HeadYawMath::ApplyDeclination(m_Base.data(), n, declination, &heading, &relay);
                         }))
        return false;
    // The plot lets go of the data set before Replace changes its columns.
    m_Plot->SetDataSet(nullptr);
    m_Plot->SetData(nullptr, 0, QString());
    QString error;
    if (!DRColumnWriter::Replace(data, DRAttributeName(DR_HEAD_YAW_ANGLE), std::move(heading), &error)) {
        ErrorReporter::Show(this, tr("Error"), error);
        return false;
    }
    m_Written = true;
    // The list follows the new column order; the base stays the heading
    // before the declination.
    QSignalBlocker block(m_HeadingBox);
    // With signals blocked, headingAttributeChanged cannot reload m_Base from the column just
    // written. If it did, a second Next with a declination of 8 would turn the heading by 16
    // degrees in all. The plot is therefore pointed at the new column by hand below.
    m_HeadingBox->clear();
    m_HeadingBox->addItems(*data->GetAttributeNames());
    DRSelectAttribute(m_HeadingBox, DRRunRecord::ColumnName(data, DR_HEAD_YAW_ANGLE));
    m_Plot->SetDataSet(data);
    m_Plot->SetAttributeID(m_HeadingBox->currentIndex());
    return true;
}

void EllipseHeadingPage::showEvent(QShowEvent* event)
{
    BreltWizardPage::showEvent(event);
    resizeLinePlot();
}
