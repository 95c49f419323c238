#include "templatematcherpage.h"

#include "Common/modalseam.h"
#include "DataHandler/colormap.h"
#include "DataHandler/dataset.h"
#include "DataMiningTools/TemplateMatcher/Data/patternsdataobject.h"
#include "DataMiningTools/TemplateMatcher/Data/signaltemplatecollectiondataobject.h"
#include "DataMiningTools/TemplateMatcher/Data/signaltemplatedataobject.h"
#include "DataMiningTools/TemplateMatcher/templatematcher.h"
#include "Visualizers/HeatMap/thresholdmap.h"
#include "Visualizers/HeatMap/twodimensionalheatmapviz.h"
#include "Visualizers/TimeIntensityGraph/TemplateMatcher/Old/oldlineplotwidget.h"
#include "Visualizers/TimeIntensityGraph/plotareawidget.h"
#include "resultfilterpage.h"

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
    for (int scheme = 0; scheme < 4; ++scheme)
        m_ColorMap->addItem(ColorMap::GetSchemeName(scheme));
    m_ColorMap->setCurrentIndex(2);
    resultForm->addRow(new QLabel(tr("Color Map:")), m_ColorMap);
    m_AttributeCombo = ResultFilterPage::NewAttributeCombo(m_DataSet);
    resultForm->addRow(new QLabel(tr("Data Attribute: ")), m_AttributeCombo);
    m_PlotArea = new PlotAreaWidget();
    m_PlotArea->setMinimumHeight(150);
    resultForm->addRow(m_PlotArea);
    QHBoxLayout* thresholdRow = ResultFilterPage::NewThresholdRow(m_Slider, m_SpinBox);
    // The spin box follows.
    m_Slider->setValue(75);
    resultForm->addRow(new QLabel(tr("Threshold amount: ")), thresholdRow);
    m_HeatMap = new TwoDimensionalHeatMapViz();
    m_HeatMap->SetDataSet(m_DataSet);
    resultForm->addRow(m_HeatMap);
    m_ThresholdMap = new ThresholdMap(0.75f);
    m_ThresholdMap->SetDataSet(m_DataSet);
    resultForm->addRow(m_ThresholdMap);
    layout->addWidget(results);

    connect(load, &QPushButton::clicked, this, &TemplateMatcherPage::viewSignal);
    connect(m_ColorMap, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &TemplateMatcherPage::colorMapChanged);
    connect(m_AttributeCombo, QOverload<int>::of(&QComboBox::activated), m_PlotArea,
            &PlotAreaWidget::ClearAndAddPlot);
    connect(m_Slider, &QSlider::valueChanged, this, &TemplateMatcherPage::setNormThreshold);
}

TemplateMatcherPage::~TemplateMatcherPage()
{
    Release();
}

void TemplateMatcherPage::Release()
{
    // The views let go first.
    m_HeatMap->SetResults(nullptr, 0, 0);
    m_HeatMap->SetPattern(nullptr);
    m_ThresholdMap->SetResults(nullptr, 0, 0);
    m_ThresholdMap->SetPattern(nullptr);
    TemplateMatcher::FreeResults(m_Results, m_Rows);
    m_Results = nullptr;
    m_Rows = 0;
    m_Columns = 0;
    delete m_Pattern;
    m_Pattern = nullptr;
}

void TemplateMatcherPage::initializePage()
{
    Release();
    if (!m_PatternIds || m_PatternIds->isEmpty())
        return;
    const int id = m_PatternIds->takeLast();
    ResultFilterPage::SearchOutcome outcome;
    if (!ResultFilterPage::SearchPattern(this, m_DataSet, m_CutCollection, m_SearchState, id, &outcome))
        return;
    m_Results = outcome.results;
    m_Rows = outcome.rows;
    m_Columns = outcome.columns;
    m_Pattern = outcome.pattern;
    m_AttributeMap = outcome.attributeMap;
    populateGUI();
}

void TemplateMatcherPage::populateGUI()
{
    if (!m_Pattern)
        return;
    qDebug() << "Populating GUI" << m_Pattern->GetName() << m_Pattern->GetDescription()
             << m_Pattern->GetSignalCollectionCount();
    // Names from the database are shown as typed, never as markup.
    m_Name->setText(m_Pattern->GetName());
    m_Description->setText(m_Pattern->GetDescription());
    m_HeatMap->SetResults(m_Results, m_Rows, m_Columns);
    m_HeatMap->SetPattern(m_Pattern);
    m_HeatMap->UpdatePixmap();
    m_ThresholdMap->SetResults(m_Results, m_Rows, m_Columns);
    m_ThresholdMap->SetPattern(m_Pattern);
    if (m_DataSet) {
        m_PlotArea->SetDataSet(m_DataSet);
        if (m_DataSet->GetAttributeCount() > 0)
            m_PlotArea->ClearAndAddPlot(0);
    }
    qDebug() << "Finished populating GUI";
}

void TemplateMatcherPage::viewSignal()
{
    if (!m_Pattern)
        return;
    for (int c = 0; c < m_Pattern->GetSignalCollectionCount(); ++c) {
        SignalTemplateCollectionDataObject* collection = m_Pattern->GetSignalCollection(c);
        if (!collection || collection->GetSignalCount() < 1 || !collection->GetSignalAt(0))
            continue;
        SignalTemplateDataObject* signal = collection->GetSignalAt(0);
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

void TemplateMatcherPage::setNormThreshold(int val)
{
    m_ThresholdMap->SetThreshold(float(val) / 100.0f);
}

bool TemplateMatcherPage::validatePage()
{
    qDebug() << "bool TemplateMatcherPage::validatePage()";
    if (m_ResultPage && m_Results) {
        float** results = m_Results;
        PatternsDataObject* pattern = m_Pattern;
        const int rows = m_Rows;
        const int columns = m_Columns;
        // Handed over: the result filter page frees them from now on, so
        // this page's views let go and it forgets them.
        m_HeatMap->SetResults(nullptr, 0, 0);
        m_HeatMap->SetPattern(nullptr);
        m_ThresholdMap->SetResults(nullptr, 0, 0);
        m_ThresholdMap->SetPattern(nullptr);
        m_Results = nullptr;
        m_Rows = 0;
        m_Columns = 0;
        m_Pattern = nullptr;
        m_ResultPage->SetResults(results, rows, columns, pattern, float(m_Slider->value()) / 100.0f,
                                 m_AttributeMap);
    }
    qDebug() << "Finish bool TemplateMatcherPage::validatePage()";
    return true;
}

void TemplateMatcherPage::cleanupPage()
{
    if (m_PatternIds)
        m_PatternIds->clear();
    Release();
}
