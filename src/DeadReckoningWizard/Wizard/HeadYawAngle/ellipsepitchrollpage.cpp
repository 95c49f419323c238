/*
 * Computes pitch and roll from three acceleration columns, plots them, and on Next uses them to
 * level the corrected compass vectors into a heading. computePitchRoll must have succeeded before
 * validatePage lets the user go on, and its arrays must still match the row count. Both arrays are
 * members because the plot panels point into them and the levelling reads them later.
 */
#include "ellipsepitchrollpage.h"

#include "Common/Widgets/errorreporter.h"
#include "DataHandler/columnreference.h"
#include "DataHandler/dataset.h"
#include "DataHandler/drattributename.h"
#include "DeadReckoningWizard/drdataprocessor.h"
#include "DeadReckoningWizard/drrunrecord.h"
#include "Visualizers/TimeIntensityGraph/Widgets/plotareawidget.h"
#include "Visualizers/Utilities/Widgets/zoomwidget.h"

#include <QComboBox>
#include <QFormLayout>
#include <QPushButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QVBoxLayout>

#include <algorithm>

EllipsePitchRollPage::EllipsePitchRollPage(QVector<int>* visitedPageStack, QList<int>* stepQueue,
                                           NavigationWidget* navigation, DataSet** dataSetField, QWidget* /*wizard*/)
    : HeadAnglePage(visitedPageStack, stepQueue, navigation, dataSetField)
{
    setTitle(tr("Pitch and Roll"));
    CreateLayout();
}

void EllipsePitchRollPage::CreateLayout()
{
    auto* layout = new QVBoxLayout(this);
    QPushButton* compute = nullptr;
    // The call fills m_AxisBoxes and compute through its arguments, so it has to come before the
    // loop and the connection that use them.
    QFormLayout* form = BuildPitchRollLayout(tr("Pitch && Roll Params"), m_AxisBoxes, compute);
    for (QComboBox* box : m_AxisBoxes)
        box->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Minimum);
    connect(compute, &QPushButton::clicked, this, &EllipsePitchRollPage::computePitchRoll);
    layout->addWidget(form->parentWidget());

    m_Plot = new PlotAreaWidget();
    m_Plot->setMinimumHeight(200);
    MakeZoomedPlot(this, m_Plot, 380);
    m_ZoomWidget->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    layout->addWidget(m_ZoomWidget);
    layout->addWidget(m_ScrollArea);
}

void EllipsePitchRollPage::initializePage()
{
    // This names BreltWizardPage directly, so an initializePage in HeadAnglePage would not run
    // from here.
    BreltWizardPage::initializePage();
    DataSet* data = GetDataSet();
    SelectAccelerationColumns(m_AxisBoxes);
    // The window starts at twice the sampling rate: a rate of 40 gives 80. A negative rate or no
    // data set gives 0.
    m_WindowBox->setValue(2 * (data ? std::max(0, data->GetSamplingRate()) : 0));
    resizeLinePlot();
}

void EllipsePitchRollPage::computePitchRoll()
{
    DataSet* data = GetDataSet();
    int axes[3];
    for (int i = 0; i < 3; ++i) {
        axes[i] = m_AxisBoxes[i]->currentIndex();
        // The box may list columns as they stood on entry. If the name at that index has changed
        // since, the index becomes -1, so that another column is not taken for the chosen axis.
        if (data && axes[i] >= 0 && data->GetAttributeName(axes[i]) != m_AxisBoxes[i]->currentText())
            axes[i] = -1;
    }
    const int n = data ? data->GetItemCount() : 0;
    // The results go into local arrays first, so a failed run leaves the plotted ones as they
    // were.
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
    // The panels keep pointers into m_Pitch and m_Roll, so neither may be resized while it is
    // plotted.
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
    // WriteLevelledHeading gets pitch and roll as bare pointers without a length, so a changed row
    // count has to be caught here.
    if (!data || int(m_Pitch.size()) != n) {
        ErrorReporter::Show(this, tr("Error"),
                            tr("Error - The data changed since pitch and roll were computed; press Compute "
                               "again."));
        return false;
    }
    int columns[3];
    const int ids[3] = {DR_COMP_X_ERROR_COR, DR_COMP_Y_ERROR_COR, DR_COMP_Z_ERROR_COR};
    for (int k = 0; k < 3; ++k) {
        const QString name = DRRunRecord::ColumnName(data, ids[k]);
        // The corrected columns are looked up by name because their positions can differ from one
        // data set to the next.
        columns[k] = ColumnReference::Named(data, name).Resolve(data);
        if (columns[k] < 0) {
            ErrorReporter::Show(this, tr("Error"),
                                ColumnReference::MissingText(name, tr("the compass correction writes it")));
            return false;
        }
    }
    // These are copies, so the levelling cannot alter the stored compass columns through them.
    std::vector<double> x(data->GetColumnData(columns[0]), data->GetColumnData(columns[0]) + n);
    std::vector<double> y(data->GetColumnData(columns[1]), data->GetColumnData(columns[1]) + n);
    std::vector<double> z(data->GetColumnData(columns[2]), data->GetColumnData(columns[2]) + n);
    QString error;
    if (!DRDataProcessor::WriteLevelledHeading(data, m_Pitch.data(), m_Roll.data(), x, y, z, &error)) {
        ErrorReporter::Show(this, tr("Error"), error);
        return false;
    }
    return true;
}
