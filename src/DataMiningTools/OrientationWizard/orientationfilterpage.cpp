/*
 * Wizard page on which the user selects faces of a sphere and extracts the row runs whose
 * orientation falls on them. The constructor asks for the sphere's attributes, then builds the
 * ball, the length controls and the result views. extractResults passes the ball's current
 * selection, points and sphere to an extractor and stores and shows the runs, which validatePage
 * converts for the resizing page. Without data or an accepted dialog the constructor ends early
 * and no ball is made, so extractResults tests for the ball and validatePage for stored results.
 */
#include "orientationfilterpage.h"

#include "Common/Widgets/modalseam.h"
#include "Common/Widgets/progressdialogreporter.h"
#include "Common/Widgets/typedspinbox.h"
#include "CutHandler/cutcollection.h"
#include "CutHandler/cutsegment.h"
#include "DataHandler/dataset.h"
#include "DataMiningTools/RuleAssociationWizard/resizewizardpage.h"
#include "DataMiningTools/ThresholdWizard/booleanmapviz.h"
#include "DataMiningTools/Widgets/searchmatchespanel.h"
#include "DataMiningTools/orientationextractor.h"
#include "Visualizers/CrystalBall/Widgets/glselectablecrystalball.h"
#include "Visualizers/CrystalBall/Widgets/sphereattributedialog.h"
#include "Visualizers/CrystalBall/glsphericalplot.h"
#include "Visualizers/GLVis/Widgets/busydialog.h"
#include "Visualizers/TimeIntensityGraph/Widgets/plotareawidget.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressDialog>
#include <QPushButton>
#include <QScrollArea>
#include <QSlider>
#include <QSpinBox>
#include <QVBoxLayout>

OrientationFilterPage::OrientationFilterPage(ResizeWizardPage* resizePage, DataSet* data, CutCollection* cuts,
                                             int searchState, QWidget* parent)
    : QWizardPage(parent)
    , m_ResizePage(resizePage)
    , m_DataSet(data)
    , m_CutCollection(cuts)
    , m_SearchState(searchState)
    , m_Scatter(new QCheckBox(tr("Scatter Plot")))
    , m_Lines(new QCheckBox(tr("Line Plot")))
    , m_Histogram(new QCheckBox(tr("Histogram")))
{
    // The ball, the extraction rows and the results are taller than a
    // wizard of 520 by 700 holds, and a wizard grown to hold them put its
    // buttons below a screen 800 pixels high: the body scrolls instead.
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("pageBody"));
    // The body follows the width of the scroll area, which matters because the horizontal bar is
    // switched off.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* body = new QWidget();
    auto* layout = new QVBoxLayout(body);
    scroll->setWidget(body);
    outer->addWidget(scroll);
    auto* search = new QGroupBox(tr("Data Search"));
    search->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    auto* form = new QFormLayout(search);
    layout->addWidget(search);
    auto* layers = new QHBoxLayout();
    for (QCheckBox* box : {m_Scatter, m_Lines, m_Histogram}) {
        box->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        layers->addWidget(box);
    }
    form->addRow(tr("Layers: "), layers);

    if (!data)
        return;
    // The dialog is modal and runs inside the constructor, so the page is not finished until the
    // user has answered it.
    SphereAttributeDialog dialog(data, this);
    if (ModalSeam::Exec(&dialog) != QDialog::Accepted)
        return; // no ball, no extraction: the wizard can only be cancelled

    // The page keeps the array and the ball gets only the raw pointer, so the array must outlive
    // the ball; the destructor sees to that.
    m_Attributes.reset(dialog.GetAttributes());
    m_Ball = new GLSelectableCrystalBall(m_Attributes.get());
    m_Ball->setMinimumSize(300, 300);
    m_Ball->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    m_Ball->SetDataSet(data);
    // The same cuts and state go to the extractor in extractResults, so that the rows it searches
    // are those of the segments the ball was given.
    m_Ball->SetCutCollection(cuts);
    m_Ball->SetSegmentState(searchState);
    {
        // The enclosing braces end the life of the busy object as soon as the computation is done,
        // before the remaining widgets are built.
        auto busy = BusyDialog::Show(this, data->GetItemCount(), tr("Crystal Ball Wizard"),
                                     tr("Computing the spherical plot and histogram..."));
        m_Ball->ComputeVisualisation();
    }
    form->addRow(m_Ball);
    connect(m_Lines, &QCheckBox::clicked, m_Ball->GetSphericalPlot(), &GLSphericalPlot::SetLines);
    // Slots run in the order they were connected, so the repaint is requested after SetLines has
    // taken the new state.
    connect(m_Lines, &QCheckBox::clicked, m_Ball, QOverload<>::of(&QWidget::update));
    connect(m_Scatter, &QCheckBox::clicked, m_Ball, &GLCrystalBall::ToggleScatterPlot);
    connect(m_Histogram, &QCheckBox::clicked, m_Ball, &GLCrystalBall::ToggleHistogram);

    // Keeps the range valid for short data: 5 rows give 12 to 12 instead of an upper limit below
    // the lower one.
    const int rows = qMax(12, data->GetItemCount());
    auto* lengthRow = new QHBoxLayout();
    auto* lengthLabel = new QLabel(tr("Minimum Length"));
    lengthLabel->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    m_Slider = new QSlider(Qt::Horizontal);
    m_Length = new TypedSpinBox();
    m_Slider->setRange(12, rows);
    m_Length->setRange(12, rows);
    m_Slider->setValue(12);
    m_Length->setValue(12);
    // Slider and box drive each other without looping, because valueChanged is emitted only on a
    // real change: moving the slider to 40 sets the box to 40, whose signal finds the slider
    // already there. Both need the same range, or one would clamp the other's value.
    connect(m_Slider, &QSlider::valueChanged, m_Length, &QSpinBox::setValue);
    connect(m_Length, QOverload<int>::of(&QSpinBox::valueChanged), m_Slider, &QSlider::setValue);
    lengthRow->addWidget(lengthLabel);
    lengthRow->addWidget(m_Slider);
    lengthRow->addWidget(m_Length);
    form->addRow(lengthRow);

    auto* extractRow = new QHBoxLayout();
    m_Extract = new QPushButton(tr("Extract Results"));
    m_Extract->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    connect(m_Extract, &QPushButton::clicked, this, &OrientationFilterPage::extractResults);
    // The expanding empty widget takes up the spare width and pushes the result label to the right
    // edge.
    auto* spacer = new QWidget();
    spacer->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    m_ResultLabel = new QLabel(tr("No results extracted"));
    extractRow->addWidget(m_Extract);
    extractRow->addWidget(spacer);
    extractRow->addWidget(m_ResultLabel);
    form->addRow(extractRow);

    auto* results = new QGroupBox(tr("Results"));
    results->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    auto* resultForm = new QFormLayout(results);
    m_PlotAttribute = new QComboBox();
    m_PlotAttribute->setMaximumWidth(200);
    if (data->GetAttributeNames())
        m_PlotAttribute->addItems(*data->GetAttributeNames());
    resultForm->addRow(tr("Data Attribute: "), m_PlotAttribute);
    m_Plot = new PlotAreaWidget();
    m_Plot->SetDataSet(data);
    m_Plot->SetRightPadding(0);
    m_Plot->setMinimumHeight(150);
    // Plots the first attribute, the one the combo box shows at the start. This has to be done by
    // hand, since activated fires only when the user picks an entry.
    if (data->GetAttributeCount() > 0)
        m_Plot->ClearAndAddPlot(0);
    // The position in the combo box is passed on as the attribute index, so the entries must stay
    // in attribute order.
    connect(m_PlotAttribute, QOverload<int>::of(&QComboBox::activated), m_Plot, &PlotAreaWidget::ClearAndAddPlot);
    resultForm->addRow(m_Plot);
    m_Map = new BooleanMapViz();
    resultForm->addRow(m_Map);
    layout->addWidget(results);
}

// Left to the base class, the ball would be deleted as a child widget only after the members, and
// with them the array, were gone. Deleting it here also takes it out of its parent's children, so
// it is not deleted twice.
OrientationFilterPage::~OrientationFilterPage()
{
    // The ball borrows the attribute array.
    delete m_Ball;
}

void OrientationFilterPage::extractResults()
{
    // A refused entry ends the call with its message in the result label, and the earlier results
    // stay stored.
    const QString refusal = TypedBox::FirstRefusal(this);
    if (!refusal.isEmpty()) {
        m_ResultLabel->setText(refusal);
        return;
    }
    if (!m_Ball)
        return;
    ProgressDialogReporter progress(this, {tr("Orientation Extraction"), tr("Cancel")});
    progress.Start(tr("Initalizing Orientation extractor"), 2);

    OrientationExtractor extractor;
    // Faces, points and sphere are fetched from the ball on each click, so the extraction uses the
    // selection as it stands now.
    extractor.SetSelectedFaces(m_Ball->GetSelectedFaces());
    extractor.SetPoints(m_Ball->GetSphericalPlot()->GetPoints());
    extractor.SetSphere(m_Ball->GetSphere());
    extractor.SetDataSet(m_DataSet);
    if (!extractor.Extract(&progress, m_CutCollection, m_SearchState, m_Length->value()) && extractor.WasCancelled()) {
        // A cancelled search leaves the last extraction as it was.
        progress.Finish();
        return;
    }
    // A failure other than a cancel also arrives here. A null result is stored as an empty list,
    // so m_Results is set after every completed attempt and can be dereferenced below.
    QList<QPair<int, int>>* results = extractor.GetResults();
    m_Results.reset(results ? results : new QList<QPair<int, int>>());
    ShowSearchMatches(progress, SearchMatchesPanel{m_PlotAttribute, m_Plot, m_Map}, m_ResultLabel, *m_Results,
                      m_DataSet);
}

// The page cannot be left before an extraction has been stored, but an extraction that found
// nothing lets the user go on with an empty list.
bool OrientationFilterPage::validatePage()
{
    if (!m_Results)
        return false;
    // A run holds its last row; the resizing page edits and inserts the
    // segment [first, last + 1), which ends one row after it.
    QList<QPair<int, int>> proposals;
    // Run (3, 4) becomes segment (3, 5). The ends are shifted in a new list because m_Results must
    // keep its inclusive rows: changing it in place would add another row each time the user came
    // back and pressed Next again.
    proposals.reserve(m_Results->size());
    for (const QPair<int, int>& run : qAsConst(*m_Results))
        proposals.append(qMakePair(run.first, run.second + 1));
    if (m_ResizePage)
        m_ResizePage->SetResults(proposals);
    return true;
}
