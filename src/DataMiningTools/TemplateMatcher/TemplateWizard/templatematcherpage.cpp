/*
 * Runs one template search as a wizard page and previews its scores before passing them on.
 * initializePage takes the last id off the shared list, lets SearchRunDialog ask and search, and
 * stores the result in m_State, which owns it. The state's ResultChanged signal leads to
 * resultChanged, where the heat map and threshold strip get borrowed pointers to the scores and
 * pattern. On Next, validatePage moves the result to the result page along with the slider's
 * threshold; on Back, cleanupPage drops it.
 */
#include "templatematcherpage.h"

#include "Common/Widgets/modalseam.h"
#include "DataHandler/colormap.h"
#include "DataHandler/dataset.h"
#include "DataMiningTools/TemplateMatcher/Data/patternsdataobject.h"
#include "DataMiningTools/TemplateMatcher/Data/signaltemplatecollectiondataobject.h"
#include "DataMiningTools/TemplateMatcher/Data/signaltemplatedataobject.h"
#include "DataMiningTools/TemplateMatcher/matchresult.h"
#include "Visualizers/HeatMap/Widgets/thresholdmap.h"
#include "Visualizers/HeatMap/Widgets/twodimensionalheatmapviz.h"
#include "Visualizers/TimeIntensityGraph/TemplateMatcher/Old/Widgets/oldlineplotwidget.h"
#include "Visualizers/TimeIntensityGraph/Widgets/plotareawidget.h"
#include "matchresultpanel.h"
#include "resultfilterpage.h"
#include "searchrundialog.h"

#include <QComboBox>
#include <QDebug>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QVBoxLayout>

// The data set, cut collection, id list and result page are borrowed and not deleted here. The id
// list and result page may be null: the methods using them check first.
TemplateMatcherPage::TemplateMatcherPage(DataSet* data, CutCollection* cuts, CutSegment::SEGMENT_STATE searchState,
                                         QVector<int>* patternIds, ResultFilterPage* resultPage, QWidget* parent)
    : QWizardPage(parent)
    , m_DataSet(data)
    , m_CutCollection(cuts)
    , m_SearchState(searchState)
    , m_PatternIds(patternIds)
    , m_ResultPage(resultPage)
{
    auto* layout = new QVBoxLayout(this);

    auto* signalGroup = new QGroupBox(tr("Signal Template"));
    auto* signalForm = new QFormLayout(signalGroup);
    m_Name = new QLineEdit();
    m_Name->setReadOnly(true);
    m_Description = new QLineEdit();
    m_Description->setReadOnly(true);
    signalForm->addRow(new QLabel(tr("Template name: ")), m_Name);
    signalForm->addRow(new QLabel(tr("Template description: ")), m_Description);
    auto* load = new QPushButton(tr("Load Signal"));
    load->setObjectName(QStringLiteral("loadSignalButton"));
    load->setMaximumWidth(130);
    signalForm->addRow(load);
    layout->addWidget(signalGroup);

    auto* results = new QGroupBox(tr("Results"));
    auto* resultForm = new QFormLayout(results);
    m_ColorMap = new QComboBox();
    m_ColorMap->setMaximumWidth(120);
    // Added in scheme order, so the combo index is the scheme number that colorMapChanged passes
    // on.
    for (int scheme = 0; scheme < 4; ++scheme)
        m_ColorMap->addItem(ColorMap::GetSchemeName(scheme));
    // Set before the signal is connected below, so this initial choice does not call
    // colorMapChanged.
    m_ColorMap->setCurrentIndex(2);
    resultForm->addRow(new QLabel(tr("Color Map:")), m_ColorMap);
    m_AttributeCombo = MatchResultPanel::NewAttributeCombo(m_DataSet);
    resultForm->addRow(new QLabel(tr("Data Attribute: ")), m_AttributeCombo);
    m_PlotArea = new PlotAreaWidget();
    m_PlotArea->setMinimumHeight(150);
    resultForm->addRow(m_PlotArea);
    // Fills m_Slider and m_SpinBox through its reference parameters, so neither may be used before
    // this call.
    QHBoxLayout* thresholdRow = MatchResultPanel::NewThresholdRow(m_Slider, m_SpinBox);
    // The spin box follows.
    m_Slider->setValue(75);
    resultForm->addRow(new QLabel(tr("Threshold amount: ")), thresholdRow);
    m_HeatMap = new TwoDimensionalHeatMapViz();
    m_HeatMap->SetDataSet(m_DataSet);
    resultForm->addRow(m_HeatMap);
    // Must match the slider's initial 75: the slider is connected further down, so its first value
    // does not reach setNormThreshold.
    m_ThresholdMap = new ThresholdMap(0.75f);
    m_ThresholdMap->SetDataSet(m_DataSet);
    resultForm->addRow(m_ThresholdMap);
    layout->addWidget(results);

    connect(load, &QPushButton::clicked, this, &TemplateMatcherPage::viewSignal);
    connect(m_ColorMap, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &TemplateMatcherPage::colorMapChanged);
    // activated fires only when the user picks an entry, not when code changes the index. The
    // index is passed straight on as the attribute to plot.
    connect(m_AttributeCombo, QOverload<int>::of(&QComboBox::activated), m_PlotArea,
            &PlotAreaWidget::ClearAndAddPlot);
    connect(m_Slider, &QSlider::valueChanged, this, &TemplateMatcherPage::setNormThreshold);
    connect(&m_State, &MatchResultState::ResultChanged, this, &TemplateMatcherPage::resultChanged);
}

TemplateMatcherPage::~TemplateMatcherPage() = default;

float** TemplateMatcherPage::GetResults() const
{
    return m_State.GetResult() ? m_State.GetResult()->GetScores() : nullptr;
}

PatternsDataObject* TemplateMatcherPage::GetPattern() const
{
    return m_State.GetResult() ? m_State.GetResult()->GetPattern() : nullptr;
}

// Hands both views the current result. Without one they get null scores, a size of 0 by 0 and a
// null pattern, so they keep no pointer into a result the state is giving up.
void TemplateMatcherPage::resultChanged()
{
    const MatchResult* result = m_State.GetResult();
    float** scores = result ? result->GetScores() : nullptr;
    const int rows = result ? result->GetRows() : 0;
    const int columns = result ? result->GetColumns() : 0;
    PatternsDataObject* pattern = result ? result->GetPattern() : nullptr;
    m_HeatMap->SetResults(scores, rows, columns);
    m_HeatMap->SetPattern(pattern);
    m_ThresholdMap->SetResults(scores, rows, columns);
    m_ThresholdMap->SetPattern(pattern);
}

void TemplateMatcherPage::initializePage()
{
    // Dropped before anything is asked, so if the list is empty, the user cancels or the search
    // fails, the page shows no result rather than an old one.
    m_State.Clear();
    if (!m_PatternIds || m_PatternIds->isEmpty())
        return;
    // The id is used up even if the search is then cancelled. With 4, 7 in the list, 7 is searched
    // here and 4 stays for a later search.
    const int id = m_PatternIds->takeLast();
    std::unique_ptr<MatchResult> result =
        SearchRunDialog::AskAndRun(this, m_DataSet, m_CutCollection, m_SearchState, id);
    if (!result)
        return;
    // The slider's percentage becomes a fraction, so 75 gives 0.75. populateGUI has to come after
    // this, as it reads the pattern from the state.
    m_State.SetResult(std::move(result), float(m_Slider->value()) / 100.0f);
    populateGUI();
}

void TemplateMatcherPage::populateGUI()
{
    PatternsDataObject* pattern = GetPattern();
    if (!pattern)
        return;
    qDebug() << "Populating GUI" << pattern->GetName() << pattern->GetDescription()
             << pattern->GetSignalCollectionCount();
    // Names from the database are shown as typed, never as markup.
    m_Name->setText(pattern->GetName());
    m_Description->setText(pattern->GetDescription());
    // The state's views show its result already.
    m_HeatMap->UpdatePixmap();
    if (m_DataSet) {
        m_PlotArea->SetDataSet(m_DataSet);
        if (m_DataSet->GetAttributeCount() > 0)
            m_PlotArea->ClearAndAddPlot(0);
    }
    qDebug() << "Finished populating GUI";
}

// Shows the first signal of each collection in the pattern, one modal window at a time.
// Collections that are null, empty or lack a first signal are skipped.
void TemplateMatcherPage::viewSignal()
{
    PatternsDataObject* pattern = GetPattern();
    if (!pattern)
        return;
    for (int c = 0; c < pattern->GetSignalCollectionCount(); ++c) {
        SignalTemplateCollectionDataObject* collection = pattern->GetSignalCollection(c);
        if (!collection || collection->GetSignalCount() < 1 || !collection->GetSignalAt(0))
            continue;
        SignalTemplateDataObject* signal = collection->GetSignalAt(0);
        // A local object, so each window is gone before the next collection's signal is shown.
        OldLinePlotWidget window(0, nullptr);
        window.setWindowTitle(signal->GetAttributeName());
        window.SetData(signal->GetData(), signal->GetSignalLength());
        window.resize(500, 300);
        ModalSeam::Exec(&window);
    }
}

void TemplateMatcherPage::colorMapChanged(int scheme)
{
    m_HeatMap->SetColorMap(scheme);
    m_ThresholdMap->SetColorMap(scheme);
}

// Changes only the strip, for example 80 to 0.80. The state's threshold stays as it was, which is
// why validatePage reads the slider again when it hands the result on.
void TemplateMatcherPage::setNormThreshold(int val)
{
    m_ThresholdMap->SetThreshold(float(val) / 100.0f);
}

// TakeResult moves ownership out of m_State, so the result page becomes the sole owner and no
// scores are copied. Without scores nothing is handed over, and the wizard still moves on. If no
// ids are left, the result page's RunTemplateSearch returns at once and keeps what it was given
// here.
bool TemplateMatcherPage::validatePage()
{
    qDebug() << "bool TemplateMatcherPage::validatePage()";
    // Handed on: this page's views let go of the result as it leaves.
    if (m_ResultPage && GetResults())
        m_ResultPage->SetResult(m_State.TakeResult(), float(m_Slider->value()) / 100.0f);
    qDebug() << "Finish bool TemplateMatcherPage::validatePage()";
    return true;
}

// QWizard calls this on Back, and does not run initializePage again for the page it returns to.
// The ids are therefore cleared here: if 4 were still in the list and the selection page appended
// 4, 7 again, the list would hold 4, 4, 7.
void TemplateMatcherPage::cleanupPage()
{
    if (m_PatternIds)
        m_PatternIds->clear();
    m_State.Clear();
}
