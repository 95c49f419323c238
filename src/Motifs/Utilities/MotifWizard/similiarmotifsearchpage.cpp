/*
 * Finds further occurrences of a motif by a score threshold and lets the user weed them out before
 * they join it. LoadAndComputeTemplate correlates the motif with the data, and SetResults keeps
 * the borrowed score rows and their sizes. computeCenterPoints then picks match centres at the
 * threshold, and vizResults draws them in the overlays and passes them to the two threshold views.
 * A removal in one of those views runs vizResults again without a new pick, while a threshold
 * change runs both. validatePage finally adds the remaining ranges to the motif.
 */
#include "similiarmotifsearchpage.h"

#include "Common/Widgets/exactspinbox.h"
#include "Common/Widgets/progressdialogreporter.h"
#include "Common/Widgets/typedspinbox.h"
#include "CutHandler/cutcollection.h"
#include "DataHandler/dataset.h"
#include "Motifs/Utilities/MotifScene/motifgraphicsitem.h"
#include "Motifs/Utilities/MotifScene/motifscene.h"
#include "Motifs/motifinstance.h"
#include "Motifs/motiftemplatecorrelator.h"
#include "Visualizers/HeatMap/Widgets/thresholdmap.h"
#include "Visualizers/HeatMap/Widgets/thresholdmapdistribution.h"
#include "Visualizers/HeatMap/Widgets/twodimensionalheatmapviz.h"
#include "Visualizers/TimeIntensityGraph/TemplateMatcher/Old/Widgets/selectionmultiplelineplotwidget.h"
#include "Visualizers/TimeIntensityGraph/TemplateMatcher/Old/oldamplitudeline.h"
#include "Visualizers/TimeIntensityGraph/Widgets/plotareawidget.h"
#include "Visualizers/TimeIntensityGraph/verticalaxis.h"
#include "Visualizers/Utilities/Widgets/linearcolormapwidget.h"

#include <QComboBox>
#include <QDebug>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QSet>
#include <QSlider>
#include <QSpinBox>
#include <QVBoxLayout>
#include <algorithm>

namespace {

// Shared by the heat map and both threshold views, so that a score has the same colour scheme in
// all three.
const int kSimilarMotifScheme = 3; // "Yellow To Black"

} // namespace

SimiliarMotifSearchPage::SimiliarMotifSearchPage(MotifScene* scene, CutCollection* cuts, DataSet* data,
                                                 MotifInstance* motif, QWizard* parent)
    : QWizardPage(parent)
    , m_Scene(scene)
    , m_CutCollection(cuts)
    , m_DataSet(data)
    , m_Motif(motif)
{
    BuildForm();
}

// The views are child widgets, which Qt deletes only in the base class destructor, after this
// page's own members are gone. Detaching them here keeps them from holding pointers to rows and
// flags that no longer exist.
SimiliarMotifSearchPage::~SimiliarMotifSearchPage()
{
    DetachViews();
}

void SimiliarMotifSearchPage::DetachViews()
{
    // The views borrow the rows and flags that go with this page.
    m_HeatMap->SetResults(nullptr, 0, 0);
    m_ThresholdMap->SetMatches({}, nullptr);
    m_ThresholdMap->SetResults(nullptr, 0, 0);
    m_Distribution->SetMatches({}, nullptr);
    m_Distribution->SetResults(nullptr, 0, 0);
}

// Builds the threshold group first, because CreateMatchPositionsGroup reads the slider for the
// starting threshold of its views. The initial values are set before the connections are made, so
// no slot runs while the views it uses are still missing.
void SimiliarMotifSearchPage::BuildForm()
{
    auto* page = new QHBoxLayout(this);
    auto* left = new QVBoxLayout();

    auto* thresholdGroup = new QGroupBox(tr("Threshold parameters"));
    thresholdGroup->setMaximumWidth(500);
    auto* thresholdLayout = new QGridLayout(thresholdGroup);
    m_Slider = new QSlider(Qt::Horizontal);
    m_Slider->setValue(70);
    m_SpinBox = new TypedSpinBox();
    m_SpinBox->setRange(0, 100);
    m_SpinBox->setValue(70);
    m_Statistics = new QLabel(tr("Statistics: "));
    thresholdLayout->addWidget(new QLabel(tr("Threshold Amount:")), 0, 0);
    thresholdLayout->addWidget(m_Slider, 0, 1);
    thresholdLayout->addWidget(m_SpinBox, 0, 2);
    thresholdLayout->addWidget(m_Statistics, 1, 0, 1, 3);
    // Slider and spin box drive each other, and the loop ends because setting an unchanged value
    // emits nothing. Moving the slider to 80 sets the spin box to 80, whose signal finds the
    // slider already there and then runs lowerThresholdChanged; setNormThreshold follows from the
    // slider's own signal.
    connect(m_Slider, &QSlider::valueChanged, m_SpinBox, &QSpinBox::setValue);
    connect(m_Slider, &QSlider::valueChanged, this, &SimiliarMotifSearchPage::setNormThreshold);
    connect(m_SpinBox, QOverload<int>::of(&QSpinBox::valueChanged), m_Slider, &QSlider::setValue);
    connect(m_SpinBox, QOverload<int>::of(&QSpinBox::valueChanged), this,
            &SimiliarMotifSearchPage::lowerThresholdChanged);
    left->addWidget(thresholdGroup);

    auto* positions = new QGroupBox(tr("Match Positions"));
    positions->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    positions->setLayout(CreateMatchPositionsGroup());
    left->addWidget(positions);
    page->addLayout(left);

    auto* overlaid = new QGroupBox(tr("Overlaid Matches"));
    overlaid->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    overlaid->setLayout(CreateOverlaidMatchesGroup());
    page->addWidget(overlaid);
}

QLayout* SimiliarMotifSearchPage::CreateMatchPositionsGroup()
{
    auto* form = new QFormLayout();
    m_AttributeBox = new QComboBox();
    m_AttributeBox->setMaximumWidth(200);
    if (m_DataSet)
        for (int a = 0; a < m_DataSet->GetAttributeCount(); ++a)
            m_AttributeBox->addItem(m_DataSet->GetAttributeName(a));
    form->addRow(tr("Data Attribute: "), m_AttributeBox);
    m_PositionsPlot = new PlotAreaWidget();
    m_PositionsPlot->setMinimumHeight(150);
    m_PositionsPlot->SetRightPadding(0);
    form->addRow(m_PositionsPlot);
    // activated fires only when the user picks an entry, so filling the box above does not plot
    // anything.
    connect(m_AttributeBox, QOverload<int>::of(&QComboBox::activated), m_PositionsPlot,
            [this](int attribute) { m_PositionsPlot->ClearAndAddPlot(attribute); });
    m_ColorLegend = new LinearColorMapWidget();
    m_ColorLegend->setMinimumHeight(10);
    m_ColorLegend->setMaximumWidth(150);
    form->addRow(tr("Confidence of Matches:"), m_ColorLegend);
    m_HeatMap = new TwoDimensionalHeatMapViz();
    m_HeatMap->SetColorMap(kSimilarMotifScheme);
    form->addRow(m_HeatMap);
    form->addRow(new QLabel(tr("Extracted Matches:")));
    m_ThresholdMap = new ThresholdMap(float(m_Slider->value()) / 100.0f);
    m_ThresholdMap->SetColorMap(kSimilarMotifScheme);
    form->addRow(m_ThresholdMap);
    form->addRow(new QLabel(tr("Distribution of Extracted Matches:")));
    m_Distribution = new ThresholdMapDistribution(float(m_Slider->value()) / 100.0f);
    m_Distribution->SetColorMap(kSimilarMotifScheme);
    form->addRow(m_Distribution);
    // Both views report removals to the same slot, which collects the removed items from every
    // view itself and so needs no argument.
    connect(m_ThresholdMap, &ThresholdMap::ItemsRemoved, this, &SimiliarMotifSearchPage::vizResults);
    connect(m_Distribution, &ThresholdMapDistribution::ItemsRemoved, this, &SimiliarMotifSearchPage::vizResults);
    return form;
}

QLayout* SimiliarMotifSearchPage::CreateOverlaidMatchesGroup()
{
    auto* layout = new QVBoxLayout();
    auto* top = new QFormLayout();
    m_Transparency = new ExactSpinBox();
    m_Transparency->SetFixedDecimals(2);
    m_Transparency->setMaximumWidth(50);
    m_Transparency->setRange(0.0, 1.0);
    m_Transparency->setSingleStep(double(0.05f));
    m_Transparency->setValue(double(0.4f));
    connect(m_Transparency, QOverload<double>::of(&QDoubleSpinBox::valueChanged), this,
            &SimiliarMotifSearchPage::setGraphAlphaValues);
    top->addRow(tr("Line Transparency:"), m_Transparency);
    layout->addLayout(top);
    auto* scroll = new QScrollArea();
    scroll->setWidgetResizable(true);
    auto* inner = new QWidget();
    m_OverlayForm = new QFormLayout(inner);
    scroll->setWidget(inner);
    layout->addWidget(scroll);
    return layout;
}

// Runs the correlation and fills the page from it. The correlator stays in a member because
// m_Results points to the rows it returned. If Compute fails, the function returns before any view
// gets new results.
void SimiliarMotifSearchPage::LoadAndComputeTemplate()
{
    m_Correlator.reset(new MotifTemplateCorrelator(m_DataSet));
    ProgressDialogReporter progress(this, {tr("Motif Progress"), QString()});
    if (!m_Correlator->Compute(m_DataSet, m_Motif, &progress)) {
        qDebug() << "Error with convolving" << m_Correlator->GetError();
        return;
    }
    const int n = m_DataSet->GetItemCount();
    const int rows = m_Correlator->GetRowCount();
    // Must come before the calls below, as it stores the m_Results, m_K and m_N that they pass on.
    SetResults(m_Correlator->GetResults(), n, rows, 0.7f);
    m_PositionsPlot->SetDataSet(m_DataSet);
    m_PositionsPlot->ClearAndAddPlot(0);
    m_HeatMap->SetResults(m_Results, m_K, m_N);
    m_HeatMap->UpdatePixmap();
    m_Distribution->SetResults(m_Results, m_K, m_N);
    m_ThresholdMap->SetResults(m_Results, m_K, m_N);
}

// Takes over a matrix of `rows` rows by `n` positions, where row k belongs to occurrence k of the
// motif. Sizes, threshold and half lengths have to be stored before computeCenterPoints, which
// reads them all, and the overlays have to exist before vizResults fills them.
void SimiliarMotifSearchPage::SetResults(float** results, int n, int rows, float threshold)
{
    m_Results = results;
    m_N = n;
    m_K = rows;
    m_Threshold = threshold;
    m_Halves.clear();
    for (int k = 0; k < rows && k < m_Motif->GetInstanceCount(); ++k) {
        const MotifInstance::Range range = m_Motif->GetInstance(k);
        // Half of the occurrence's length, rounded down: 100..151 gives 25. vizResults extends a
        // match of this row by that much to both sides of its centre.
        m_Halves.push_back((range.second - range.first) / 2);
    }
    const int percent = int(threshold * 100.0f);
    // With signals on, these calls would run lowerThresholdChanged and draw into the old overlays
    // that are deleted just below. Blocking also cuts the link between the two widgets, so both
    // are set by hand.
    m_SpinBox->blockSignals(true);
    m_Slider->blockSignals(true);
    m_SpinBox->setValue(percent);
    m_Slider->setValue(percent);
    m_SpinBox->blockSignals(false);
    m_Slider->blockSignals(false);
    computeCenterPoints();

    qDeleteAll(m_Overlays);
    m_Overlays.clear();
    // One overlay per attribute 0, 1 and 2 that the data set has.
    const int attributes = m_DataSet ? std::min(3, m_DataSet->GetAttributeCount()) : 0;
    for (int p = 0; p < attributes; ++p) {
        auto* overlay = new SelectionMultipleLinePlotWidget();
        connect(overlay, &SelectionMultipleLinePlotWidget::ItemsRemoved, this, &SimiliarMotifSearchPage::vizResults);
        overlay->setMinimumHeight(150);
        m_OverlayForm->addRow(overlay);
        m_Overlays.append(overlay);
    }
    vizResults();
    setGraphAlphaValues();
    m_ThresholdMap->SetThreshold(threshold);
    m_Distribution->SetThreshold(threshold);
}

// Updates only the two threshold views; picking new centres is left to lowerThresholdChanged,
// which the linked spin box triggers.
void SimiliarMotifSearchPage::setNormThreshold(int value)
{
    const float threshold = float(value) / 100.0f;
    m_ThresholdMap->SetThreshold(threshold);
    m_Distribution->SetThreshold(threshold);
}

// Picks again and redraws. The order matters: vizResults shows whatever centres the picker
// currently holds.
void SimiliarMotifSearchPage::lowerThresholdChanged(int value)
{
    m_Threshold = float(value) / 100.0f;
    computeCenterPoints();
    vizResults();
    setGraphAlphaValues();
}

// Collects the spans around occurrences that are already known and gives them to the picker with
// the scores and the threshold. They come from this motif, from the segments in state LABELED and
// from every motif on the scene. The page's motif is taken separately, so it counts even without a
// scene; scene and segment collection may both be null.
void SimiliarMotifSearchPage::computeCenterPoints()
{
    QList<MotifCentrePicker::Span> cleared;
    for (const MotifInstance::Range& range : m_Motif->GetInstances())
        cleared.append(MotifCentrePicker::Around(range.first, range.second, 0, m_N));
    if (m_CutCollection) {
        for (int i = 0; i < m_CutCollection->GetSegmentCount(); ++i) {
            const CutSegment* segment = m_CutCollection->GetSegment(i);
            if (segment->GetState() == CutSegment::LABELED)
                cleared.append(MotifCentrePicker::Around(segment->GetStart(), segment->GetEnd(), 1, m_N));
        }
    }
    if (m_Scene)
        for (const MotifGraphicsItem* tile : m_Scene->GetMotifs())
            if (const MotifInstance* motif = tile->GetMotif())
                for (const MotifInstance::Range& range : motif->GetInstances())
                    cleared.append(MotifCentrePicker::Around(range.first, range.second, 0, m_N));
    m_Picker.Pick(m_Results, m_K, m_N, m_Halves, m_Threshold, cleared);
}

// Rebuilds each overlay from the picker's centres, leaving out what the user removed. Overlays
// report pairs of row and position, which hide one row's match, whereas the threshold views report
// bare positions, which hide the matches of all rows there.
void SimiliarMotifSearchPage::vizResults()
{
    QSet<QPair<int, int>> removedPairs;
    QList<QPair<int, int>> removed;
    // The removals of all views are gathered before the first overlay is redrawn, because a match
    // removed in one overlay has to vanish from the others too. The sets serve the lookups below,
    // and the list goes to SetMatches.
    for (SelectionMultipleLinePlotWidget* overlay : m_Overlays)
        for (const auto& pair : overlay->GetRemovedItems()) {
            removed.append(pair);
            removedPairs.insert(pair);
        }
    QSet<int> removedPositions;
    for (int position : m_ThresholdMap->GetRemovedItems())
        removedPositions.insert(position);
    for (int position : m_Distribution->GetRemovedItems())
        removedPositions.insert(position);

    const double alpha = m_Transparency->value();
    for (int p = 0; p < m_Overlays.size(); ++p) {
        SelectionMultipleLinePlotWidget* overlay = m_Overlays.at(p);
        overlay->Clear();
        for (const MotifInstance::Range& range : m_Motif->GetInstances()) {
            // The motif's own occurrences are drawn in red, clamped to the data's rows.
            overlay->AddLine(m_DataSet, p, std::max(range.first, 0), std::min(range.second, m_N - 1), Qt::red, 0.0f);
            overlay->GetVerticalAxis()->SetLabel(m_DataSet->GetAttributeName(p));
        }
        for (int k = 0; k < m_K; ++k) {
            const int half = m_Halves[std::size_t(k)];
            for (int i = 0; i < m_N; ++i) {
                if (!m_Picker.IsCentre(k, i) || removedPairs.contains(qMakePair(k, i)) || removedPositions.contains(i))
                    continue;
                // The match runs half a length to each side of its centre and is cut at the data's
                // edges: centre 10 with half 30 gives 0..40.
                OldAmplitudeLine* line = overlay->AddLine(m_DataSet, p, std::max(i - half, 0),
                                                          std::min(i + half, m_N - 1), Qt::blue, m_Results[k][i]);
                line->SetAlpha(alpha);
                // Row and position tag the line with the same pair that the removal check above
                // compares.
                line->SetPatternID(k);
                line->SetMatchPosition(i);
            }
        }
        overlay->RepaintCache();
    }
    // The overlays show the same centres for different attributes, so the first one is enough for
    // counting. Its red lines are subtracted: 17 lines with 5 occurrences make 12 matches.
    if (!m_Overlays.isEmpty())
        m_Statistics->setText(tr("Statistics: %1 matches found")
                                  .arg(m_Overlays.first()->GetNumberOfLines() - m_Motif->GetInstanceCount()));
    m_ThresholdMap->SetMatches(removed, m_Picker.Pointers());
    m_Distribution->SetMatches(removed, m_Picker.Pointers());
    // Each threshold view is told what was removed in the other, so the two stay in agreement.
    m_Distribution->SetExcludedItems(m_ThresholdMap->GetRemovedItems());
    m_ThresholdMap->SetExcludedItems(m_Distribution->GetRemovedItems());
}

// Applies the spin box value to every line, including the red ones, for which vizResults sets no
// alpha. The cache is repainted once per overlay, after its last line has changed.
void SimiliarMotifSearchPage::setGraphAlphaValues()
{
    const double alpha = m_Transparency->value();
    for (SelectionMultipleLinePlotWidget* overlay : m_Overlays) {
        for (int l = 0; l < overlay->GetNumberOfLines(); ++l)
            overlay->GetLine(l)->SetAlpha(alpha);
        overlay->RepaintCache();
    }
}

// Reduces all removals to positions for the picker. An overlay's pair (2, 840) contributes 840,
// its second value being the match centre.
QList<int> SimiliarMotifSearchPage::ExcludedPositions() const
{
    QList<int> excluded;
    for (SelectionMultipleLinePlotWidget* overlay : m_Overlays)
        for (const auto& pair : overlay->GetRemovedItems())
            excluded.append(pair.second);
    excluded.append(m_ThresholdMap->GetRemovedItems());
    excluded.append(m_Distribution->GetRemovedItems());
    return excluded;
}

// The wizard calls this when the user moves on or finishes. Only here does the page itself add to
// the motif, so browsing and removing matches beforehand leave its occurrences alone. It returns
// true in every case and so never holds the wizard back, even when no match is left.
bool SimiliarMotifSearchPage::validatePage()
{
    for (const QPair<int, int>& range : m_Picker.Ranges(ExcludedPositions()))
        m_Motif->AddInstance(range.first, range.second);
    return true;
}
