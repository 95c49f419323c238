/*
 * Displays the match result held by a MatchResultState and lets the user narrow its hits by
 * threshold or by striking them out. A new spin box value goes to the state, whose CentresChanged
 * signal comes back and triggers the redraw, while the slider's value goes straight to the two
 * strips. vizResults is the central step: it collects the hits, leaves out those struck out in a
 * strip or an overlay plot, draws the rest and passes the strike-outs on to the strips. When the
 * result is replaced, the widgets must drop the old one before the new one is shown.
 */
#include "matchresultpanel.h"

#include "Common/Widgets/exactspinbox.h"
#include "Common/Widgets/typedspinbox.h"
#include "DataHandler/dataset.h"
#include "DataMiningTools/TemplateMatcher/Data/patternsdataobject.h"
#include "DataMiningTools/TemplateMatcher/Data/signaltemplatecollectiondataobject.h"
#include "DataMiningTools/TemplateMatcher/Data/signaltemplatedataobject.h"
#include "DataMiningTools/TemplateMatcher/matchresult.h"
#include "DataMiningTools/TemplateMatcher/matchresultstate.h"
#include "Visualizers/HeatMap/Widgets/thresholdmap.h"
#include "Visualizers/HeatMap/Widgets/thresholdmapdistribution.h"
#include "Visualizers/HeatMap/Widgets/twodimensionalheatmapviz.h"
#include "Visualizers/TimeIntensityGraph/TemplateMatcher/Old/Widgets/selectionmultiplelineplotwidget.h"
#include "Visualizers/TimeIntensityGraph/TemplateMatcher/Old/oldamplitudeline.h"
#include "Visualizers/TimeIntensityGraph/Widgets/plotareawidget.h"
#include "Visualizers/TimeIntensityGraph/timeaxis.h"
#include "Visualizers/TimeIntensityGraph/verticalaxis.h"
#include "Visualizers/Utilities/Widgets/linearcolormapwidget.h"

#include <QComboBox>
#include <QDebug>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QSlider>
#include <QSpinBox>
#include <QVBoxLayout>
#include <algorithm>
#include <vector>

// Build comes first because the connected slots use its widgets without null checks. A result the
// state already holds is not drawn here; drawing starts with the next ResultChanged. A null state
// is accepted and leaves the panel without results.
MatchResultPanel::MatchResultPanel(DataSet* data, MatchResultState* state, QHBoxLayout* page, QObject* parent)
    : QObject(parent)
    , m_DataSet(data)
    , m_State(state)
{
    Build(page);
    if (m_State) {
        connect(m_State, &MatchResultState::ResultChanged, this, &MatchResultPanel::resultChanged);
        connect(m_State, &MatchResultState::CentresChanged, this, &MatchResultPanel::centresChanged);
    }
}

// Entries are added in attribute order, so an entry's index is the data attribute's index; Show
// depends on this when it selects one. Without a data set the combo is empty.
QComboBox* MatchResultPanel::NewAttributeCombo(const DataSet* data)
{
    auto* combo = new QComboBox();
    combo->setMaximumWidth(200);
    if (data)
        for (int a = 0; a < data->GetAttributeCount(); ++a)
            combo->addItem(data->GetAttributeName(a));
    return combo;
}

// Creates both controls and hands them back through the reference parameters. The returned row has
// no parent until the caller adds it to a layout.
QHBoxLayout* MatchResultPanel::NewThresholdRow(QSlider*& slider, TypedSpinBox*& spinBox)
{
    slider = new QSlider(Qt::Horizontal);
    // The spin box's range: with the slider stopping at 99, a spin box value
    // of 100 would be shown as 99 while 1.00 is applied.
    slider->setRange(0, 100);
    spinBox = new TypedSpinBox();
    spinBox->setRange(0, 100);
    // The two connections form a loop that ends by itself, as setValue emits nothing when the
    // value stays the same. Moving the slider to 40 sets the spin box to 40, which sets the slider
    // to 40 again, and there it stops.
    connect(slider, &QSlider::valueChanged, spinBox, &QSpinBox::setValue);
    connect(spinBox, QOverload<int>::of(&QSpinBox::valueChanged), slider, &QSlider::setValue);
    auto* row = new QHBoxLayout();
    row->addWidget(slider);
    row->addWidget(spinBox);
    return row;
}

void MatchResultPanel::Build(QHBoxLayout* page)
{
    auto* left = new QVBoxLayout();

    auto* parameters = new QGroupBox(tr("Threshold parameters"));
    parameters->setMaximumWidth(500);
    parameters->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    auto* parameterForm = new QFormLayout(parameters);
    QHBoxLayout* thresholdRow = NewThresholdRow(m_Slider, m_SpinBox);
    m_Slider->setObjectName(QStringLiteral("thresholdSlider"));
    m_SpinBox->setObjectName(QStringLiteral("thresholdSpinBox"));
    parameterForm->addRow(new QLabel(tr("Threshold Amount:")), thresholdRow);
    m_Statistics = new QLabel(tr("Statistics: "));
    m_Statistics->setObjectName(QStringLiteral("statisticsLabel"));
    parameterForm->addRow(m_Statistics);
    left->addWidget(parameters);

    auto* positions = new QGroupBox(tr("Match Positions"));
    positions->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    auto* positionForm = new QFormLayout(positions);
    m_AttributeCombo = NewAttributeCombo(m_DataSet);
    m_AttributeCombo->setObjectName(QStringLiteral("attributeCombo"));
    positionForm->addRow(new QLabel(tr("Data Attribute: ")), m_AttributeCombo);
    m_PlotArea = new PlotAreaWidget();
    m_PlotArea->setMinimumHeight(150);
    m_PlotArea->SetRightPadding(0);
    positionForm->addRow(m_PlotArea);
    m_Legend = new LinearColorMapWidget();
    m_Legend->setMinimumHeight(10);
    m_Legend->setMaximumWidth(150);
    positionForm->addRow(new QLabel(tr("Confidence of Matches:")), m_Legend);
    m_HeatMap = new TwoDimensionalHeatMapViz();
    m_HeatMap->setObjectName(QStringLiteral("heatMap"));
    positionForm->addRow(m_HeatMap);
    positionForm->addRow(new QLabel(tr("Extracted Matches:")));
    // The slider still stands at 0 here, so both strips start with a threshold of 0.0; Show later
    // gives them the state's threshold.
    m_ThresholdMap = new ThresholdMap(float(m_Slider->value()) / 100.0f);
    m_ThresholdMap->setObjectName(QStringLiteral("thresholdMap"));
    positionForm->addRow(m_ThresholdMap);
    positionForm->addRow(new QLabel(tr("Distribution of Extracted Matches:")));
    m_Distribution = new ThresholdMapDistribution(float(m_Slider->value()) / 100.0f);
    m_Distribution->setObjectName(QStringLiteral("thresholdMapDistribution"));
    positionForm->addRow(m_Distribution);
    left->addWidget(positions);
    page->addLayout(left);

    auto* overlaid = new QGroupBox(tr("Overlaid Matches"));
    overlaid->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    auto* overlaidBox = new QVBoxLayout(overlaid);
    auto* alphaForm = new QFormLayout();
    m_AlphaSpin = new ExactSpinBox();
    m_AlphaSpin->SetFixedDecimals(2);
    m_AlphaSpin->setObjectName(QStringLiteral("lineTransparency"));
    m_AlphaSpin->setMaximumWidth(50);
    m_AlphaSpin->setRange(0.0, 1.0);
    m_AlphaSpin->setSingleStep(0.05);
    m_AlphaSpin->setValue(0.4);
    alphaForm->addRow(new QLabel(tr("Line Transparency:")), m_AlphaSpin);
    overlaidBox->addLayout(alphaForm);
    auto* scroll = new QScrollArea();
    scroll->setWidgetResizable(true);
    // Show adds one plot per template attribute to this form, hence the scroll area: at a minimum
    // height of 150 each, six plots already need 900 pixels.
    auto* overlayHolder = new QWidget();
    m_OverlayForm = new QFormLayout(overlayHolder);
    scroll->setWidget(overlayHolder);
    overlaidBox->addWidget(scroll);
    page->addWidget(overlaid);

    // The two strips have different classes; without the casts the braced list would have no
    // common element type to loop over. Strips and heat map get the same colour map number.
    for (ThresholdStripWidget* strip : {static_cast<ThresholdStripWidget*>(m_ThresholdMap),
                                        static_cast<ThresholdStripWidget*>(m_Distribution)}) {
        strip->SetDataSet(m_DataSet);
        strip->SetColorMap(3);
    }
    m_HeatMap->SetDataSet(m_DataSet);
    m_HeatMap->SetColorMap(3);

    // The spin box drives the state and the slider drives the strips. Because the two controls are
    // linked, moving either one runs both slots.
    connect(m_SpinBox, QOverload<int>::of(&QSpinBox::valueChanged), this, &MatchResultPanel::lowerThresholdChanged);
    connect(m_Slider, &QSlider::valueChanged, this, &MatchResultPanel::setNormThreshold);
    // The activated signal is sent when the user picks an entry, not when setCurrentIndex is
    // called from code.
    connect(m_AttributeCombo, QOverload<int>::of(&QComboBox::activated), m_PlotArea,
            &PlotAreaWidget::ClearAndAddPlot);
    connect(m_ThresholdMap, &ThresholdStripWidget::ItemsRemoved, this, &MatchResultPanel::vizResults);
    connect(m_Distribution, &ThresholdStripWidget::ItemsRemoved, this, &MatchResultPanel::vizResults);
    connect(m_AlphaSpin, QOverload<double>::of(&QDoubleSpinBox::valueChanged), this,
            &MatchResultPanel::setGraphAlphaValues);
}

void MatchResultPanel::resultChanged()
{
    // Off the old result first: it is freed once the state's receivers
    // have run.
    LetGo();
    if (m_State && m_State->GetResult())
        Show();
}

// Hands null and zero sizes to the widgets that were given the scores, the pattern or the centres.
// The overlay plots are deleted rather than emptied, because their number depends on the pattern
// and Show creates them anew.
void MatchResultPanel::LetGo()
{
    m_HeatMap->SetResults(nullptr, 0, 0);
    m_HeatMap->SetPattern(nullptr);
    m_HeatMap->UpdatePixmap();
    for (ThresholdStripWidget* strip : {static_cast<ThresholdStripWidget*>(m_ThresholdMap),
                                        static_cast<ThresholdStripWidget*>(m_Distribution)}) {
        strip->SetResults(nullptr, 0, 0);
        strip->SetMatches({}, nullptr);
        strip->SetPattern(nullptr);
    }
    // The overlay lines draw the pattern's template values.
    DeleteOverlayPlots();
    m_MatchCount = 0;
}

// Needs a state with a result, which resultChanged checks, and a preceding LetGo, since the
// overlay plots are appended to the list. The plots must exist before vizResults runs, as it draws
// into them.
void MatchResultPanel::Show()
{
    const MatchResult* result = m_State->GetResult();
    const float threshold = m_State->GetThreshold();
    m_HeatMap->SetResults(result->GetScores(), result->GetRows(), result->GetColumns());
    m_HeatMap->SetPattern(result->GetPattern());
    m_HeatMap->UpdatePixmap();
    for (ThresholdStripWidget* strip : {static_cast<ThresholdStripWidget*>(m_Distribution),
                                        static_cast<ThresholdStripWidget*>(m_ThresholdMap)}) {
        strip->SetResults(result->GetScores(), result->GetRows(), result->GetColumns());
        strip->SetPattern(result->GetPattern());
    }

    // The threshold comes from the state here, so the controls must not send it back and start
    // another scan. Blocking also cuts the link between the two, which is why both are set by
    // hand. A threshold of 0.75 shows as 75; the cast drops any fraction of a percent.
    const bool sliderBlocked = m_Slider->blockSignals(true);
    const bool spinBlocked = m_SpinBox->blockSignals(true);
    m_SpinBox->setValue(int(threshold * 100.0f));
    m_Slider->setValue(int(threshold * 100.0f));
    m_Slider->blockSignals(sliderBlocked);
    m_SpinBox->blockSignals(spinBlocked);

    PatternsDataObject* pattern = result->GetPattern();
    if (pattern && pattern->GetSignalCollectionCount() > 0 && pattern->GetSignalCollection(0)) {
        SignalTemplateCollectionDataObject* first = pattern->GetSignalCollection(0);
        // Plot j belongs to template attribute j of the first collection. vizResults pairs plots
        // and templates by this index, so the order must be kept.
        for (int j = 0; j < first->GetSignalCount(); ++j) {
            auto* plot = new SelectionMultipleLinePlotWidget();
            plot->setObjectName(QStringLiteral("overlayPlot%1").arg(j));
            connect(plot, &SelectionMultipleLinePlotWidget::ItemsRemoved, this, &MatchResultPanel::vizResults);
            m_OverlayPlots.append(plot);
            plot->setMinimumHeight(150);
            m_OverlayForm->addRow(plot);
        }
    }
    // The hits are shown on the attribute the template was cut from, not
    // on the first column.
    const int attribute = AttributeFor(0);
    if (attribute < m_AttributeCombo->count())
        m_AttributeCombo->setCurrentIndex(attribute);
    vizResults();
    setGraphAlphaValues();
    // With the slider's signals blocked above, setNormThreshold did not run, so the strips are
    // given the threshold directly.
    m_Distribution->SetThreshold(threshold);
    m_ThresholdMap->SetThreshold(threshold);
}

// Takes just the centres and removed pairs from the strips; unlike LetGo it leaves the scores, the
// pattern and the overlay plots in place. The next vizResults hands the centres over again.
void MatchResultPanel::ForgetCentres()
{
    m_ThresholdMap->SetMatches({}, nullptr);
    m_Distribution->SetMatches({}, nullptr);
}

void MatchResultPanel::centresChanged()
{
    vizResults();
    // vizResults sets the transparency on the hit lines; this call covers the red template lines
    // as well.
    setGraphAlphaValues();
    UpdateStatistics();
}

// Looks the template's name up in the result's attribute map and returns a data attribute index.
// Anything that cannot be resolved gives 0: no result, an index past the last template, an
// unmapped name or a column outside the data set. With three columns, a name mapped to 1 gives 1,
// while one mapped to 7 gives 0. The index must not be negative.
int MatchResultPanel::AttributeFor(int templateIndex) const
{
    const MatchResult* result = m_State ? m_State->GetResult() : nullptr;
    PatternsDataObject* pattern = result ? result->GetPattern() : nullptr;
    if (!pattern || pattern->GetSignalCollectionCount() < 1 || !m_DataSet)
        return 0;
    SignalTemplateCollectionDataObject* first = pattern->GetSignalCollection(0);
    if (!first || templateIndex >= first->GetSignalCount())
        return 0;
    const int a = result->GetAttributeMap().value(first->GetSignalAt(templateIndex)->GetAttributeName(), 0);
    return (a >= 0 && a < m_DataSet->GetAttributeCount()) ? a : 0;
}

// Rebuilds all overlay lines from the current centres and strike-outs. It runs after a new result,
// after a threshold change and whenever a strip or plot reports removed items. Without a result it
// finds no hits and gives the strips null centres.
void MatchResultPanel::vizResults()
{
    qDebug() << "void MatchResultPanel::vizResults()";
    const MatchResult* result = m_State ? m_State->GetResult() : nullptr;
    PatternsDataObject* pattern = result ? result->GetPattern() : nullptr;
    float** scores = result ? result->GetScores() : nullptr;
    const int columns = result ? result->GetColumns() : 0;
    // Only the lines are meant to go: IsRemoved and GetRemovedItems are asked further down and
    // must still know the earlier strike-outs.
    for (SelectionMultipleLinePlotWidget* plot : qAsConst(m_OverlayPlots))
        plot->Clear();

    // Every template drawn in red under its hits, on its data attribute's scale.
    for (int j = 0; j < m_OverlayPlots.size() && pattern && m_DataSet; ++j) {
        // Plots are created in Show, and only for a first collection that is not null, so there is
        // no further check here.
        SignalTemplateDataObject* signal = pattern->GetSignalCollection(0)->GetSignalAt(j);
        const int a = AttributeFor(j);
        OldAmplitudeLine* line = m_OverlayPlots.at(j)->AddLine(
            signal->GetData(), signal->GetSignalLength(), QColor(Qt::red),
            TimeAxis::SafeTruncate(m_DataSet->GetMinValue(a)), TimeAxis::SafeTruncate(m_DataSet->GetMaxValue(a)),
            0.0f);
        line->GetVerticalAxis()->SetLabel(m_DataSet->GetAttributeName(a));
    }

    // Positions struck out in either strip, as one bit array.
    std::vector<bool> struck(size_t(std::max(columns, 0)), false);
    // Looking a column up in the bit array takes constant time per hit, however many positions
    // were struck out. Positions outside the result's columns are ignored.
    for (const std::vector<int>* removed :
         {&m_ThresholdMap->GetRemovedPositions(), &m_Distribution->GetRemovedPositions()})
        for (int p : *removed)
            if (p >= 0 && p < columns)
                struck[size_t(p)] = true;

    struct Hit
    {
        int row;
        int column;
        float score;
    };
    std::vector<Hit> hits;
    const int centreRows = result ? result->GetCentreRowCount() : 0;
    for (int r = 0; r < centreRows && pattern; ++r) {
        // Centre row r belongs to signal collection r; rows beyond the last collection have no
        // templates to draw.
        if (r >= pattern->GetSignalCollectionCount())
            break;
        SignalTemplateCollectionDataObject* collection = pattern->GetSignalCollection(r);
        const int templates = collection ? std::min(collection->GetSignalCount(), int(m_OverlayPlots.size())) : 0;
        for (int c : result->GetCentreColumns(r)) {
            // A strike-out in a strip has no row, so it drops the hits of every collection at that
            // column. The centre columns must lie within the result's columns, as this access and
            // the one to scores are unchecked.
            if (struck[size_t(c)])
                continue;
            bool removed = false;
            // A hit spans all attributes, so striking it out in one plot removes it from all of
            // them.
            for (int j = 0; j < templates && !removed; ++j)
                removed = m_OverlayPlots.at(j)->IsRemoved(r, c);
            if (!removed)
                hits.push_back(Hit{r, c, scores[r][c]});
        }
    }
    // Counted before the cut below, so the statistics include hits that get no line.
    m_MatchCount = int(hits.size());
    if (int(hits.size()) > kMaxOverlayMatches) {
        // Only the best-scoring hits get a line; the rest stay in the strips.
        std::nth_element(hits.begin(), hits.begin() + kMaxOverlayMatches, hits.end(),
                         [](const Hit& x, const Hit& y) { return x.score > y.score; });
        hits.resize(size_t(kMaxOverlayMatches));
        // nth_element puts the best hits in front but in no useful order, so they are sorted by
        // row, then column: (1,5), (0,90), (0,12) become (0,12), (0,90), (1,5).
        std::sort(hits.begin(), hits.end(), [](const Hit& x, const Hit& y) {
            return x.row != y.row ? x.row < y.row : x.column < y.column;
        });
    }
    const double alpha = m_AlphaSpin->value();
    const int rowCount = m_DataSet ? m_DataSet->GetItemCount() : 0;
    for (const Hit& hit : hits) {
        SignalTemplateCollectionDataObject* collection = pattern->GetSignalCollection(hit.row);
        const int templates = std::min(collection->GetSignalCount(), int(m_OverlayPlots.size()));
        for (int j = 0; j < templates; ++j) {
            // The drawn stretch is centred on the hit and cut off at the ends of the data, not
            // shifted. For a template of 51 values half is 25: a hit at column 100 gives 75 to
            // 125, one at column 10 gives 0 to 35.
            const int half = collection->GetSignalAt(j)->GetSignalLength() / 2;
            const int from = std::max(0, hit.column - half);
            const int to = std::min(hit.column + half, rowCount);
            OldAmplitudeLine* line =
                m_OverlayPlots.at(j)->AddLine(m_DataSet, AttributeFor(j), from, to, QColor(Qt::blue), hit.score);
            line->SetAlpha(alpha);
            // Row and column are the same pair that IsRemoved is asked about above, so they tie
            // the line to its hit.
            line->SetPatternID(hit.row);
            line->SetMatchPosition(hit.column);
        }
    }
    // Repainted once per plot after its lines are complete, instead of once per line.
    for (SelectionMultipleLinePlotWidget* plot : qAsConst(m_OverlayPlots))
        plot->RepaintCache();
    UpdateStatistics();

    QList<QPair<int, int>> removedPairs;
    for (SelectionMultipleLinePlotWidget* plot : qAsConst(m_OverlayPlots))
        removedPairs.append(plot->GetRemovedItems());
    bool** centres = result ? result->GetCentres() : nullptr;
    // Each strip learns what was removed in the plots and in the other strip, so a strike-out in
    // one view reaches the others.
    m_ThresholdMap->SetMatches(removedPairs, centres);
    m_Distribution->SetMatches(removedPairs, centres);
    m_ThresholdMap->SetExcludedItems(m_Distribution->GetRemovedPositions());
    m_Distribution->SetExcludedItems(m_ThresholdMap->GetRemovedPositions());
    qDebug() << "Finish void MatchResultPanel::vizResults()";
}

// Shows the count left by the last vizResults, so it has to run after the hits are collected.
// While there are no overlay plots the label keeps its text.
void MatchResultPanel::UpdateStatistics()
{
    if (!m_OverlayPlots.isEmpty())
        m_Statistics->setText(tr("Statistics: ") + QString::number(m_MatchCount) + tr(" matches found"));
}

// The spin box counts in percent and the state in fractions: 75 becomes 0.75.
void MatchResultPanel::lowerThresholdChanged(int val)
{
    qDebug() << "void MatchResultPanel::lowerThresholdChanged(int val)";
    // The state re-scans the centres; centresChanged redraws.
    if (m_State)
        m_State->SetThreshold(float(val) / 100.0f);
}

// Changes just the strips' own threshold; the centres follow from the state by way of
// lowerThresholdChanged.
void MatchResultPanel::setNormThreshold(int val)
{
    m_ThresholdMap->SetThreshold(float(val) / 100.0f);
    m_Distribution->SetThreshold(float(val) / 100.0f);
}

// Changes the existing lines in place, template lines included, so moving the transparency control
// does not collect the hits again.
void MatchResultPanel::setGraphAlphaValues()
{
    const double alpha = m_AlphaSpin->value();
    for (SelectionMultipleLinePlotWidget* plot : qAsConst(m_OverlayPlots)) {
        for (int i = 0; i < plot->GetNumberOfLines(); ++i)
            plot->GetLine(i)->SetAlpha(alpha);
        plot->RepaintCache();
    }
}

// Joins the strike-outs of the plots and both strips. The strips report bare columns, so position
// 120 is entered as (0, 120). Nothing is merged, so a pair can occur more than once.
QList<QPair<int, int>> MatchResultPanel::GetExcludedPairs() const
{
    QList<QPair<int, int>> excluded;
    for (SelectionMultipleLinePlotWidget* plot : qAsConst(m_OverlayPlots))
        excluded.append(plot->GetRemovedItems());
    for (int p : m_ThresholdMap->GetRemovedPositions())
        excluded.append(qMakePair(0, p));
    for (int p : m_Distribution->GetRemovedPositions())
        excluded.append(qMakePair(0, p));
    return excluded;
}

void MatchResultPanel::DeleteOverlayPlots()
{
    // removeRow also deletes the plot, so the pointers in the list are dead after this loop and
    // the list must be cleared at once.
    for (SelectionMultipleLinePlotWidget* plot : qAsConst(m_OverlayPlots))
        m_OverlayForm->removeRow(plot);
    m_OverlayPlots.clear();
}
