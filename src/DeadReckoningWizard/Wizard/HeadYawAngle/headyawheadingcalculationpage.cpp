/*
 * Gathers what a compass heading correction needs: three compass columns, the soft iron choice,
 * and either a flat and a side row range or a set of extremes. The column boxes feed both plots
 * through graphAttributeChanged, and a range dragged on the single plot goes through TakeSelection
 * into the collection's calibration, which that plot borrows. validatePage stores the final
 * columns and the soft iron choice. The multi tab stands apart: it keeps its own lists of
 * stretches and turns them into a table in a file without touching the collection. initializePage
 * must run before the slots are of use, as it provides the collection and gives the plots their
 * data.
 */
#include "headyawheadingcalculationpage.h"

#include "Common/Widgets/errorreporter.h"
#include "Common/Widgets/modalseam.h"
#include "Common/Widgets/replaceimportedfile.h"
#include "DataHandler/Processor/Widgets/pitchrolldialog.h"
#include "DataHandler/columnreference.h"
#include "DataHandler/dataset.h"
#include "DataHandler/drattributename.h"
#include "DataHandler/headyawcollection.h"
#include "DeadReckoningWizard/Wizard/HeadYawAngle/headingadvanceddialog.h"
#include "DeadReckoningWizard/drdataprocessor.h"
#include "DeadReckoningWizard/drrunrecord.h"
#include "DeadReckoningWizard/headyawmath.h"
#include "Visualizers/GLVis/Widgets/busydialog.h"
#include "Visualizers/TimeIntensityGraph/Widgets/multiselectionplotareawidget.h"
#include "Visualizers/Utilities/Widgets/zoomwidget.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QScrollArea>
#include <QTabWidget>
#include <QVBoxLayout>

#include <vector>

namespace {

QLabel* HeadingCalcSwatch(const QColor& colour, QWidget* parent)
{
    QPixmap pixmap(10, 10);
    pixmap.fill(colour);
    auto* label = new QLabel(parent);
    label->setPixmap(pixmap);
    return label;
}

// The value is a factor on the plot's width in resizeLinePlot, so the minimum of 1 fits the plot
// to its scroll area and larger values make it scroll sideways.
ZoomWidget* HeadingCalcZoom(QWidget* parent)
{
    auto* zoom = new ZoomWidget(parent);
    zoom->setMaximumWidth(300);
    zoom->SetMinimum(1);
    zoom->SetMaximum(200);
    zoom->SetSingleStep(1);
    return zoom;
}

} // namespace

HeadYawHeadingCalculationPage::HeadYawHeadingCalculationPage(QVector<int>* visitedPageStack, QList<int>* stepQueue,
                                                             NavigationWidget* navigation, DataSet** dataSetField,
                                                             HeadYawCollection** headYawField, QWidget* /*wizard*/)
    : BreltWizardPage(visitedPageStack, stepQueue, navigation, dataSetField)
    , m_HeadYawField(headYawField)
{
    setTitle(tr("Heading Calculation"));
    CreateLayout();
}

HeadYawHeadingCalculationPage::~HeadYawHeadingCalculationPage()
{
    // The wizard frees the collection after its pages.
    m_SinglePlot->SetHeadYawCalibration(nullptr);
}

void HeadYawHeadingCalculationPage::CreateLayout()
{
    auto* layout = new QVBoxLayout(this);
    auto* box = new QGroupBox(tr("Heading Correction"), this);
    auto* form = new QFormLayout(box);
    const QString names[3] = {tr("Comp X:"), tr("Comp Y:"), tr("Comp Z:")};
    for (int i = 0; i < 3; ++i) {
        m_CompassBoxes[i] = new QComboBox(box);
        m_CompassBoxes[i]->setMaximumWidth(160);
        form->addRow(names[i], m_CompassBoxes[i]);
    }
    m_SoftIronBox = new QCheckBox(tr("Soft Iron Correction"), box);
    form->addRow(tr("Soft Iron:"), m_SoftIronBox);
    m_Tabs = new QTabWidget(box);
    m_Tabs->addTab(CreateSingleTab(), tr("Single Callibration"));
    m_Tabs->addTab(CreateMultiTab(), tr("Multi Callibration"));
    form->addRow(m_Tabs);
    layout->addWidget(box);
    // Connected after all three boxes exist, since the slot reads every one of them whichever box
    // changed.
    for (QComboBox* combo : m_CompassBoxes)
        connect(combo, qOverload<int>(&QComboBox::currentIndexChanged), this,
                &HeadYawHeadingCalculationPage::graphAttributeChanged);
    // A tab page that has not been shown may not have its final size yet, so the plots are
    // measured again when the tab changes.
    connect(m_Tabs, &QTabWidget::currentChanged, this, &HeadYawHeadingCalculationPage::resizeLinePlot);
    resizeLinePlot();
}

QWidget* HeadYawHeadingCalculationPage::CreateSingleTab()
{
    auto* tab = new QWidget();
    auto* form = new QFormLayout(tab);
    m_SingleZoom = HeadingCalcZoom(tab);
    form->addRow(m_SingleZoom);
    m_SingleScroll = new QScrollArea(tab);
    m_SingleScroll->setMinimumHeight(380);
    m_SingleScroll->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    m_SinglePlot = new MultiSelectionPlotAreaWidget();
    m_SinglePlot->setMinimumHeight(200);
    // The scroll area takes ownership of the plot, which was made without a parent. It is not set
    // to resize its widget, so the plot's size comes from resizeLinePlot.
    m_SingleScroll->setWidget(m_SinglePlot);
    form->addRow(m_SingleScroll);
    const QString rowNames[2] = {tr("Flat:"), tr("Side:")};
    const QColor colours[2] = {Qt::green, Qt::blue};
    QPushButton* setButtons[2] = {};
    for (int r = 0; r < 2; ++r) {
        auto* row = new QHBoxLayout();
        row->addWidget(new QLabel(rowNames[r], tab));
        row->addWidget(HeadingCalcSwatch(colours[r], tab));
        for (int k = 0; k < 2; ++k) {
            row->addWidget(new QLabel(k == 0 ? tr("From:") : tr("To:"), tab));
            // Row r and end k give the index 2 * r + k: flat uses 0 and 1, side uses 2 and 3, so
            // the side row's "To" (r = 1, k = 1) is field 3. setFlatRotation and setSideRotation
            // write to these fixed indices.
            m_RangeFields[2 * r + k] = new QLineEdit(tab);
            m_RangeFields[2 * r + k]->setReadOnly(true);
            row->addWidget(m_RangeFields[2 * r + k]);
        }
        setButtons[r] = new QPushButton(tr("Set"), tab);
        row->addWidget(setButtons[r]);
        form->addRow(row);
    }
    auto* exportButton = new QPushButton(tr("Export"), tab);
    exportButton->setMaximumWidth(140);
    form->addRow(exportButton);
    auto* advanced = new QPushButton(tr("Advanced"), tab);
    advanced->setMaximumWidth(140);
    form->addRow(advanced);
    connect(m_SingleZoom, &ZoomWidget::ValueChanged, this, &HeadYawHeadingCalculationPage::resizeLinePlot);
    connect(setButtons[0], &QPushButton::clicked, this, &HeadYawHeadingCalculationPage::setFlatRotation);
    connect(setButtons[1], &QPushButton::clicked, this, &HeadYawHeadingCalculationPage::setSideRotation);
    connect(exportButton, &QPushButton::clicked, this, &HeadYawHeadingCalculationPage::exportCal);
    connect(advanced, &QPushButton::clicked, this, &HeadYawHeadingCalculationPage::advancedOptions);
    return tab;
}

// Builds the tab for several stretches per position. The two read-only fields merely display what
// was added; computeMultiCallibration works from the lists m_FlatStretches and m_SideStretches, so
// a change to the text format does not affect the result.
QWidget* HeadYawHeadingCalculationPage::CreateMultiTab()
{
    auto* tab = new QWidget();
    auto* form = new QFormLayout(tab);
    m_MultiZoom = HeadingCalcZoom(tab);
    form->addRow(m_MultiZoom);
    m_MultiScroll = new QScrollArea(tab);
    m_MultiScroll->setMinimumHeight(380);
    m_MultiScroll->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    m_MultiPlot = new MultiSelectionPlotAreaWidget();
    m_MultiPlot->setMinimumHeight(200);
    m_MultiScroll->setWidget(m_MultiPlot);
    form->addRow(m_MultiScroll);
    m_FlatLocations = new QLineEdit(tab);
    m_FlatLocations->setReadOnly(true);
    auto* addFlat = new QPushButton(tr("Add Flat"), tab);
    auto* flatRow = new QHBoxLayout();
    flatRow->addWidget(m_FlatLocations);
    flatRow->addWidget(addFlat);
    form->addRow(tr("Flat Locations:"), flatRow);
    m_SideLocations = new QLineEdit(tab);
    m_SideLocations->setReadOnly(true);
    auto* addSide = new QPushButton(tr("Add Side"), tab);
    auto* sideRow = new QHBoxLayout();
    sideRow->addWidget(m_SideLocations);
    sideRow->addWidget(addSide);
    form->addRow(tr("Side Locations:"), sideRow);
    auto* compute = new QPushButton(tr("Compute Calibration"), tab);
    compute->setMaximumWidth(140);
    form->addRow(compute);
    connect(m_MultiZoom, &ZoomWidget::ValueChanged, this, &HeadYawHeadingCalculationPage::resizeLinePlot);
    connect(addFlat, &QPushButton::clicked, this, &HeadYawHeadingCalculationPage::addFlatRotation);
    connect(addSide, &QPushButton::clicked, this, &HeadYawHeadingCalculationPage::addSideRotation);
    connect(compute, &QPushButton::clicked, this, &HeadYawHeadingCalculationPage::computeMultiCallibration);
    return tab;
}

void HeadYawHeadingCalculationPage::initializePage()
{
    BreltWizardPage::initializePage();
    if (m_HeadYawField) {
        HeadYawCollection* collection = *m_HeadYawField;
        if (!collection) {
            *m_HeadYawField = new HeadYawCollection();
        } else {
            // Back to a new collection's state, in place: the heading offset
            // dialogs and plots that borrow it stay valid.
            collection->ClearSamples();
            *collection->GetCalibration() = HeadYawCalibration();
            collection->SetSoftIron(false);
            collection->SetCompassAttributes(-1, -1, -1);
            collection->SetPitch(nullptr);
            collection->SetRoll(nullptr);
        }
    }
    DataSet* data = GetDataSet();
    const int preferred[3] = {DR_COMP_X_COR, DR_COMP_Y_COR, DR_COMP_Z_COR};
    for (int i = 0; i < 3; ++i) {
        // Clearing, filling and selecting would each set off graphAttributeChanged, with some
        // boxes still holding the old columns. The signals stay blocked for this box until the end
        // of the loop pass, and the plots are rebuilt once at the end of the method.
        QSignalBlocker block(m_CompassBoxes[i]);
        m_CompassBoxes[i]->clear();
        // Names go in by attribute order, so a box index is also a column number. Without a data
        // set the boxes stay empty, ChosenColumns then has nothing to resolve, and the plots are
        // cleared.
        if (data)
            m_CompassBoxes[i]->addItems(*data->GetAttributeNames());
        DRSelectAttribute(m_CompassBoxes[i], DRRunRecord::ColumnName(data, preferred[i]));
    }
    // Read again from the wizard's pointer, because the collection may have been created a few
    // lines above.
    HeadYawCollection* collection = Collection();
    m_SoftIronBox->setChecked(collection && collection->IsSoftIron());
    m_SinglePlot->SetDataSet(data);
    m_MultiPlot->SetDataSet(data);
    // The calibration is part of the collection and is borrowed by the plot, so ranges set later
    // reach the plot through the same object. The destructor takes it back.
    m_SinglePlot->SetHeadYawCalibration(collection ? collection->GetCalibration() : nullptr);
    // Must come after both plots have the data set, since it adds columns to them by number.
    graphAttributeChanged();
}

// Resolves each box from its index together with its text, and stops at the first one that fails.
// On false the array is partly filled: if the second box fails, columns[0] is set, columns[1] is
// negative and columns[2] is untouched, so callers must not use it. Nothing here requires the
// three columns to differ.
bool HeadYawHeadingCalculationPage::ChosenColumns(int columns[3]) const
{
    const DataSet* data = GetDataSet();
    for (int i = 0; i < 3; ++i) {
        columns[i] =
            ColumnReference(data, m_CompassBoxes[i]->currentIndex(), m_CompassBoxes[i]->currentText()).Resolve(data);
        if (columns[i] < 0)
            return false;
    }
    return true;
}

void HeadYawHeadingCalculationPage::graphAttributeChanged()
{
    int columns[3];
    for (MultiSelectionPlotAreaWidget* plot : {m_SinglePlot, m_MultiPlot}) {
        if (!ChosenColumns(columns)) {
            // Without three usable columns both plots are emptied, so a curve from an earlier
            // choice does not stay on screen.
            plot->ClearPlot();
            continue;
        }
        // The first call replaces the old curves and the next two add to it, so this order has to
        // stay x, y, z.
        plot->ClearAndAddPlot(columns[0]);
        plot->AddPlot(columns[1]);
        plot->AddPlot(columns[2]);
    }
    resizeLinePlot();
}

// Sizes both plots from their scroll areas, the hidden one included. The zoom stretches the width
// alone: with a scroll area 605 wide and 380 high and a zoom of 3, the plot becomes 3 * (605 - 5)
// = 1800 wide and 380 - 20 = 360 high.
void HeadYawHeadingCalculationPage::resizeLinePlot()
{
    const struct
    {
        MultiSelectionPlotAreaWidget* plot;
        QScrollArea* scroll;
        ZoomWidget* zoom;
    } views[2] = {{m_SinglePlot, m_SingleScroll, m_SingleZoom}, {m_MultiPlot, m_MultiScroll, m_MultiZoom}};
    for (const auto& view : views) {
        const float w = float(view.scroll->width());
        const float h = float(view.scroll->height());
        view.plot->SetSize(int(float(view.zoom->GetValue()) * (w - 5.0f)), int(h - 20.0f));
        // Called after the new size is set and before update(), which merely schedules a paint.
        view.plot->RepaintCache();
        view.plot->update();
    }
}

// Gives a drag as an ordered row range, so dragging from row 500 back to row 120 yields 120 and
// 500. It returns false when there is no data set, no selection, or the range is refused against
// the row count; from and to may have been changed by then and count only on true.
bool HeadYawHeadingCalculationPage::TakeSelection(MultiSelectionPlotAreaWidget* plot, int& from, int& to)
{
    const DataSet* data = GetDataSet();
    if (!data || !plot->GetCurrentSelection(from, to))
        return false;
    return HeadYawMath::OrderAndClip(from, to, data->GetItemCount());
}

void HeadYawHeadingCalculationPage::setFlatRotation()
{
    int from = 0, to = 0;
    HeadYawCollection* collection = Collection();
    if (!collection || !TakeSelection(m_SinglePlot, from, to)) {
        ErrorReporter::Show(this, tr("Error"), tr("Error - Invalid selection on graph."));
        return;
    }
    m_RangeFields[0]->setText(QString::number(from));
    m_RangeFields[1]->setText(QString::number(to));
    // The same pair goes to the fields for display and to the calibration, which is what
    // validatePage asks. Setting the range again replaces the earlier one.
    collection->GetCalibration()->SetFlatRange(from, to);
    // The drag is dropped once used, so that pressing the other "Set" button does not take the
    // same rows for the side range.
    m_SinglePlot->ClearCurrentSelection();
}

// Follows the steps of setFlatRotation with fields 2 and 3 and the side range. When there is no
// collection or no usable selection it returns with fields and calibration unchanged.
void HeadYawHeadingCalculationPage::setSideRotation()
{
    int from = 0, to = 0;
    HeadYawCollection* collection = Collection();
    if (!collection || !TakeSelection(m_SinglePlot, from, to))
        return;
    m_RangeFields[2]->setText(QString::number(from));
    m_RangeFields[3]->setText(QString::number(to));
    collection->GetCalibration()->SetSideRange(from, to);
    m_SinglePlot->ClearCurrentSelection();
}

// Writes the three chosen columns to a file. The choice is checked before the file is asked for,
// and no calibration is needed.
void HeadYawHeadingCalculationPage::exportCal()
{
    int columns[3];
    if (!ChosenColumns(columns)) {
        ErrorReporter::Show(this, tr("Error"), tr("Error - Choose three compass columns of the data set."));
        return;
    }
    const QString path = ModalSeam::GetSaveFileName(this, tr("Export Compass Values"), QStringLiteral("calExport.csv"),
                                                    tr("CSV (*.csv)"));
    if (path.isEmpty())
        return;
    QString error;
    // The right side of && is evaluated after a failed write alone. The general error is shown
    // when ToldKept returns false, so the user does not get two messages for one failure.
    if (!HeadYawMath::WriteCompassColumns(path, GetDataSet(), columns[0], columns[1], columns[2], &error)
        && !ReplaceImportedFile::ToldKept(this, tr("Export Compass Values")))
        ErrorReporter::Show(this, tr("Error writing file"), tr("Error writing file: ") + error);
}

void HeadYawHeadingCalculationPage::advancedOptions()
{
    HeadYawCollection* collection = Collection();
    if (!collection)
        return;
    // The dialog takes its columns from the collection, so the present choice has to be stored
    // before it opens. These are the plain box indices, -1 for an empty box; validatePage later
    // stores the resolved columns over them.
    collection->SetCompassAttributes(m_CompassBoxes[0]->currentIndex(), m_CompassBoxes[1]->currentIndex(),
                                     m_CompassBoxes[2]->currentIndex());
    HeadingAdvancedDialog dialog(GetDataSet(), collection, nullptr);
    // Runs until the dialog is closed. It works on the same collection as this page, so extremes
    // saved there are in the calibration that validatePage looks at.
    ModalSeam::Exec(&dialog);
}

// Adds one more flat stretch to the list, to the plot's marked selections and to the text, where
// rows 120 to 500 appear as "(120->500) ". Stretches are not compared with earlier ones, so
// repeated or overlapping rows are kept as separate entries.
void HeadYawHeadingCalculationPage::addFlatRotation()
{
    int from = 0, to = 0;
    if (!TakeSelection(m_MultiPlot, from, to))
        return;
    m_FlatStretches.append(qMakePair(from, to));
    m_MultiPlot->AddSelection(from, to);
    m_FlatLocations->setText(m_FlatLocations->text() + QStringLiteral("(%1->%2) ").arg(from).arg(to));
    m_MultiPlot->ClearCurrentSelection();
}

void HeadYawHeadingCalculationPage::addSideRotation()
{
    int from = 0, to = 0;
    if (!TakeSelection(m_MultiPlot, from, to))
        return;
    m_SideStretches.append(qMakePair(from, to));
    m_MultiPlot->AddSelection(from, to);
    m_SideLocations->setText(m_SideLocations->text() + QStringLiteral("(%1->%2) ").arg(from).arg(to));
    // Dropping the drag keeps a second press of either button from adding the same rows again.
    m_MultiPlot->ClearCurrentSelection();
}

// Computes one table from all marked stretches and writes it to a file. The collection is left
// alone, so this does not fulfil the calibration that validatePage demands. At least one flat and
// one side stretch are needed.
void HeadYawHeadingCalculationPage::computeMultiCallibration()
{
    DataSet* data = GetDataSet();
    if (!data || m_FlatStretches.isEmpty() || m_SideStretches.isEmpty()) {
        ErrorReporter::Show(this, tr("Error"), tr("Error - Flat and side calibrations must be set before continuing."));
        return;
    }
    PitchRollDialog dialog(data, true, this);
    if (ModalSeam::Exec(&dialog) != QDialog::Accepted)
        return;
    // The columns come from this dialog and not from the page's compass boxes, so the two choices
    // can differ.
    const int compass[3] = {dialog.GetXCompIndex(), dialog.GetYCompIndex(), dialog.GetZCompIndex()};
    const int acc[3] = {dialog.GetXAccIndex(), dialog.GetYAccIndex(), dialog.GetZAccIndex()};
    QVector<HeadYawMath::RowRange> flat, side;
    for (const auto& s : qAsConst(m_FlatStretches))
        flat.append({s.first, s.second});
    for (const auto& s : qAsConst(m_SideStretches))
        side.append({s.first, s.second});
    QVector<HeadYawMath::CompassMinMaxRecord> records;
    QString error;
    auto busy =
        BusyDialog::Show(this, data->GetItemCount(), tr("Compute Calibration"), tr("Computing pitch and roll..."));
    const bool computed = HeadYawMath::MultiCalibrationRecords(data, compass, acc, int(dialog.GetSmoothingRate()), flat,
                                                               side, &records, &error);
    // The busy dialog is closed before the error message or the file dialog opens, on success and
    // on failure alike, so that it does not stay up behind them.
    busy.reset();
    if (!computed) {
        ErrorReporter::Show(this, tr("Error"), error);
        return;
    }
    const QString path =
        ModalSeam::GetSaveFileName(this, tr("Export Calibration Table"), QStringLiteral("test.csv"), tr("CSV (*.csv)"));
    // The file is asked for once the records exist, so a failed computation never gets that far.
    // Cancelling here discards the records, and the next press computes them anew.
    if (path.isEmpty())
        return;
    if (!HeadYawMath::WriteCalibrationRecords(path, records, &error)
        && !ReplaceImportedFile::ToldKept(this, tr("Export Calibration Table")))
        ErrorReporter::Show(this, tr("Error writing file"), tr("Error writing file: ") + error);
}

bool HeadYawHeadingCalculationPage::validatePage()
{
    HeadYawCollection* collection = Collection();
    const HeadYawCalibration* calibration = collection ? collection->GetCalibration() : nullptr;
    // Either both ranges or the extremes will do. A flat range alone is refused, while extremes
    // alone pass without a marked range.
    if (!calibration || !((calibration->IsFlatSet() && calibration->IsSideSet()) || calibration->IsMinMaxSet())) {
        ErrorReporter::Show(this, tr("Error"), tr("Error - Flat and side calibrations must be set before continuing."));
        return false;
    }
    int columns[3];
    if (!ChosenColumns(columns)) {
        ErrorReporter::Show(this, tr("Error"), tr("Error - Choose three compass columns of the data set."));
        return false;
    }
    // The collection is written to after both checks have passed, so a refused page leaves its
    // soft iron setting and columns as they were.
    collection->SetSoftIron(m_SoftIronBox->isChecked());
    collection->SetCompassAttributes(columns[0], columns[1], columns[2]);
    return true;
}

void HeadYawHeadingCalculationPage::resizeEvent(QResizeEvent* event)
{
    // The base class handles the event first; the plots are then fitted to the scroll areas, as
    // their width and height follow the page.
    BreltWizardPage::resizeEvent(event);
    resizeLinePlot();
}

void HeadYawHeadingCalculationPage::showEvent(QShowEvent* event)
{
    BreltWizardPage::showEvent(event);
    // Sizes read before the page was first shown, as in CreateLayout, may not be the final ones,
    // so the plots are fitted again here.
    resizeLinePlot();
}
