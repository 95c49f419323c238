#include "resultfilterpage.h"

#include "Common/errorreporter.h"
#include "Common/modalseam.h"
#include "CutHandler/cutcollection.h"
#include "DataHandler/dataset.h"
#include "DataMiningTools/TemplateMatcher/Data/patternsdataobject.h"
#include "DataMiningTools/TemplateMatcher/Data/signaltemplatecollectiondataobject.h"
#include "DataMiningTools/TemplateMatcher/Data/signaltemplatedataobject.h"
#include "DataMiningTools/TemplateMatcher/templatematcher.h"
#include "Visualizers/HeatMap/thresholdmap.h"
#include "Visualizers/HeatMap/thresholdmapdistribution.h"
#include "Visualizers/HeatMap/twodimensionalheatmapviz.h"
#include "Visualizers/TimeIntensityGraph/TemplateMatcher/Old/oldamplitudeline.h"
#include "Visualizers/TimeIntensityGraph/TemplateMatcher/Old/selectionmultiplelineplotwidget.h"
#include "Visualizers/TimeIntensityGraph/plotareawidget.h"
#include "Visualizers/TimeIntensityGraph/timeaxis.h"
#include "Visualizers/TimeIntensityGraph/verticalaxis.h"
#include "Visualizers/Utilities/linearcolormapwidget.h"
#include "attributematchdialog.h"
#include "centrepointscanner.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDebug>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressDialog>
#include <QScrollArea>
#include <QSlider>
#include <QSpinBox>
#include <QVBoxLayout>
#include <algorithm>
#include <cstring>
#include <memory>

namespace {

// The length of the first template of a collection; 0 when it has none.
int FirstTemplateLength(PatternsDataObject* pattern, int collection)
{
    if (!pattern || collection < 0 || collection >= pattern->GetSignalCollectionCount())
        return 0;
    SignalTemplateCollectionDataObject* c = pattern->GetSignalCollection(collection);
    if (!c || c->GetSignalCount() < 1 || !c->GetSignalAt(0))
        return 0;
    return c->GetSignalAt(0)->GetSignalLength();
}

void FreeMatrix(bool**& matrix, int rows)
{
    if (!matrix)
        return;
    for (int r = 0; r < rows; ++r)
        delete[] matrix[r];
    delete[] matrix;
    matrix = nullptr;
}

} // namespace

ResultFilterPage::ResultFilterPage(DataSet* data, CutCollection* cuts, CutSegment::SEGMENT_STATE searchState,
                                   QVector<int>* patternIds, QWidget* wizard)
    : QWizardPage(nullptr)
    , m_DataSet(data)
    , m_CutCollection(cuts)
    , m_SearchState(searchState)
    , m_PatternIds(patternIds)
    , m_Wizard(wizard)
{
    BuildLayout();
}

ResultFilterPage::~ResultFilterPage()
{
    ReleaseResults();
}

QComboBox* ResultFilterPage::NewAttributeCombo(const DataSet* data)
{
    auto* combo = new QComboBox();
    combo->setMaximumWidth(200);
    if (data)
        for (int a = 0; a < data->GetAttributeCount(); ++a)
            combo->addItem(data->GetAttributeName(a));
    return combo;
}

QHBoxLayout* ResultFilterPage::NewThresholdRow(QSlider*& slider, QSpinBox*& spinBox)
{
    slider = new QSlider(Qt::Horizontal);
    // The spin box's range: with the slider stopping at 99, a spin box value
    // of 100 would be shown as 99 while 1.00 is applied.
    slider->setRange(0, 100);
    spinBox = new QSpinBox();
    spinBox->setRange(0, 100);
    connect(slider, &QSlider::valueChanged, spinBox, &QSpinBox::setValue);
    connect(spinBox, QOverload<int>::of(&QSpinBox::valueChanged), slider, &QSlider::setValue);
    auto* row = new QHBoxLayout();
    row->addWidget(slider);
    row->addWidget(spinBox);
    return row;
}

void ResultFilterPage::BuildLayout()
{
    auto* page = new QHBoxLayout(this);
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
    m_AlphaSpin = new QDoubleSpinBox();
    m_AlphaSpin->setObjectName(QStringLiteral("lineTransparency"));
    m_AlphaSpin->setMaximumWidth(50);
    m_AlphaSpin->setRange(0.0, 1.0);
    m_AlphaSpin->setSingleStep(0.05);
    m_AlphaSpin->setValue(0.4);
    alphaForm->addRow(new QLabel(tr("Line Transparency:")), m_AlphaSpin);
    overlaidBox->addLayout(alphaForm);
    auto* scroll = new QScrollArea();
    scroll->setWidgetResizable(true);
    auto* overlayHolder = new QWidget();
    m_OverlayForm = new QFormLayout(overlayHolder);
    scroll->setWidget(overlayHolder);
    overlaidBox->addWidget(scroll);
    page->addWidget(overlaid);

    for (ThresholdStripWidget* strip : {static_cast<ThresholdStripWidget*>(m_ThresholdMap),
                                        static_cast<ThresholdStripWidget*>(m_Distribution)}) {
        strip->SetDataSet(m_DataSet);
        strip->SetColorMap(3);
    }
    m_HeatMap->SetDataSet(m_DataSet);
    m_HeatMap->SetColorMap(3);

    connect(m_SpinBox, QOverload<int>::of(&QSpinBox::valueChanged), this, &ResultFilterPage::lowerThresholdChanged);
    connect(m_Slider, &QSlider::valueChanged, this, &ResultFilterPage::setNormThreshold);
    connect(m_AttributeCombo, QOverload<int>::of(&QComboBox::activated), m_PlotArea,
            &PlotAreaWidget::ClearAndAddPlot);
    connect(m_ThresholdMap, &ThresholdStripWidget::ItemsRemoved, this, &ResultFilterPage::vizResults);
    connect(m_Distribution, &ThresholdStripWidget::ItemsRemoved, this, &ResultFilterPage::vizResults);
    connect(m_AlphaSpin, QOverload<double>::of(&QDoubleSpinBox::valueChanged), this,
            &ResultFilterPage::setGraphAlphaValues);
}

void ResultFilterPage::initializePage()
{
    RunTemplateSearch();
    if (m_Wizard)
        m_Wizard->resize(900, 600);
}

bool ResultFilterPage::SearchPattern(QWidget* parent, DataSet* data, CutCollection* cuts,
                                     CutSegment::SEGMENT_STATE searchState, int id, SearchOutcome* out)
{
    std::unique_ptr<PatternsDataObject> pattern(PatternsDataObject::GetPattern(id, true));

    const QStringList algorithms{TemplateMatcher::GetAlgorithmName(0), TemplateMatcher::GetAlgorithmName(1)};
    bool ok = false;
    const QString chosen = ModalSeam::GetItem(parent, tr("Matching Algorithm"), tr("Algorithm: "), algorithms, 1,
                                              false, &ok);
    // Cancel cancels: a search over a week of data is minutes of work.
    if (!ok || chosen.isEmpty())
        return false;
    const int algorithm = algorithms.indexOf(chosen);

    TemplateMatcher matcher(data, pattern.get(), 0, algorithm);
    AttributeMatchDialog dialog;
    dialog.SetDataSet(data);
    dialog.SetPattern(pattern.get());
    dialog.PopulateRows();
    if (ModalSeam::Exec(&dialog) != QDialog::Accepted)
        return false;
    const QHash<QString, int> attributeMap = dialog.GetAttributeMap();

    QProgressDialog progress(parent);
    progress.setCancelButton(nullptr);
    progress.setRange(0, 2);
    progress.setWindowTitle(tr("Template Matcher"));
    progress.setWindowModality(Qt::ApplicationModal);
    progress.setMinimumDuration(0);
    progress.setValue(0);
    progress.setLabelText(tr("Initalizing Template Matcher"));
    progress.show();
    QCoreApplication::processEvents();

    if (!matcher.Convolve(&progress, attributeMap, cuts, searchState)) {
        progress.close();
        ErrorReporter::Show(parent, QString(), tr("Error:") + matcher.GetError());
        return false;
    }
    float** results = matcher.GetResults();
    const int rows = matcher.GetResultRows();
    const int columns = matcher.GetResultColumns();
    if (algorithm != 1) {
        float min = 0.0f;
        float max = 0.0f;
        TemplateMatcher::NormalizeResults(results, rows, columns, &min, &max);
    }
    progress.setValue(progress.value() + 1);
    progress.setLabelText(tr("Updating GUI"));
    QCoreApplication::processEvents();
    progress.close();
    QCoreApplication::processEvents();

    out->results = results;
    out->rows = rows;
    out->columns = columns;
    out->pattern = pattern.release();
    out->attributeMap = attributeMap;
    return true;
}

void ResultFilterPage::RunTemplateSearch()
{
    if (!m_PatternIds || m_PatternIds->isEmpty())
        return;
    const int id = m_PatternIds->takeLast();
    // The earlier search's results leave every view before anything new is
    // asked or computed.
    ReleaseResults();
    SearchOutcome outcome;
    if (!SearchPattern(this, m_DataSet, m_CutCollection, m_SearchState, id, &outcome))
        return;
    SetResults(outcome.results, outcome.rows, outcome.columns, outcome.pattern, 0.8f, outcome.attributeMap);
    if (m_DataSet) {
        m_PlotArea->SetDataSet(m_DataSet);
        if (m_DataSet->GetAttributeCount() > 0)
            m_PlotArea->ClearAndAddPlot(0);
    }
}

void ResultFilterPage::SetResults(float** results, int resultSizeX, int resultSizeY, PatternsDataObject* dataObj,
                                  float threshold, QHash<QString, int> templateMatchPair)
{
    qDebug() << "void ResultFilterPage::SetResults(float **results, int resultSizeX, int resultSizeY, "
                "PatternsDataObject *dataObj, float threshold, QHash<QString ,int> templateMatchPair";
    // Whatever the page held before goes first, its views cleared; what is
    // handed over again is kept.
    if (m_Results == results) {
        m_Results = nullptr;
        m_Rows = 0;
    }
    if (m_Pattern == dataObj)
        m_Pattern = nullptr;
    ReleaseResults();
    m_Results = results;
    m_Rows = results ? std::max(resultSizeX, 0) : 0;
    m_Columns = results ? std::max(resultSizeY, 0) : 0;
    m_AttributeMap = templateMatchPair;
    m_Pattern = dataObj;
    m_LowerThreshold = threshold;
    // Whatever the page holds, its views show, however it came to hold it.
    m_HeatMap->SetResults(m_Results, m_Rows, m_Columns);
    m_HeatMap->SetPattern(m_Pattern);
    m_HeatMap->UpdatePixmap();
    for (ThresholdStripWidget* strip : {static_cast<ThresholdStripWidget*>(m_Distribution),
                                        static_cast<ThresholdStripWidget*>(m_ThresholdMap)}) {
        strip->SetResults(m_Results, m_Rows, m_Columns);
        strip->SetPattern(m_Pattern);
    }

    const bool sliderBlocked = m_Slider->blockSignals(true);
    const bool spinBlocked = m_SpinBox->blockSignals(true);
    m_SpinBox->setValue(int(threshold * 100.0f));
    m_Slider->setValue(int(threshold * 100.0f));
    m_Slider->blockSignals(sliderBlocked);
    m_SpinBox->blockSignals(spinBlocked);

    initCenterPointMemory();
    computeCenterPoints();

    DeleteOverlayPlots();
    if (m_Pattern && m_Pattern->GetSignalCollectionCount() > 0 && m_Pattern->GetSignalCollection(0)) {
        SignalTemplateCollectionDataObject* first = m_Pattern->GetSignalCollection(0);
        for (int j = 0; j < first->GetSignalCount(); ++j) {
            auto* plot = new SelectionMultipleLinePlotWidget();
            plot->setObjectName(QStringLiteral("overlayPlot%1").arg(j));
            connect(plot, &SelectionMultipleLinePlotWidget::ItemsRemoved, this, &ResultFilterPage::vizResults);
            m_OverlayPlots.append(plot);
            plot->setMinimumHeight(150);
            m_OverlayForm->addRow(plot);
        }
    }
    vizResults();
    setGraphAlphaValues();
    m_Distribution->SetThreshold(m_LowerThreshold);
    m_ThresholdMap->SetThreshold(m_LowerThreshold);
    qDebug() << "Finish void ResultFilterPage::SetResults(float **results, int resultSizeX, int resultSizeY, "
                "PatternsDataObject *dataObj, float threshold, QHash<QString ,int> templateMatchPair";
}

void ResultFilterPage::FreeCentres()
{
    FreeMatrix(m_Centres, m_CentreRows);
    FreeMatrix(m_PreviousCentres, m_CentreRows);
    m_CentreRows = 0;
    m_CentreLists.clear();
}

void ResultFilterPage::initCenterPointMemory()
{
    qDebug() << "void ResultFilterPage::initCenterPointMemory()";
    // The strips read the centre matrix; they let go of it first.
    m_ThresholdMap->SetMatches({}, nullptr);
    m_Distribution->SetMatches({}, nullptr);
    FreeCentres();
    if (m_Results && m_Rows > 0) {
        m_Centres = new bool*[size_t(m_Rows)];
        m_PreviousCentres = new bool*[size_t(m_Rows)];
        for (int r = 0; r < m_Rows; ++r) {
            m_Centres[r] = new bool[size_t(m_Columns)]();
            m_PreviousCentres[r] = new bool[size_t(m_Columns)]();
        }
        m_CentreRows = m_Rows;
    }
    m_CentreLists.assign(size_t(m_CentreRows), {});
    qDebug() << "Finish void ResultFilterPage::initCenterPointMemory()";
}

void ResultFilterPage::computeCenterPoints()
{
    qDebug() << "void ResultFilterPage::computeCenterPoints()";
    if (!m_Results || !m_Centres) {
        qDebug() << "Finish void ResultFilterPage::computeCenterPoints()";
        return;
    }
    for (int r = 0; r < m_CentreRows; ++r) {
        std::memcpy(m_PreviousCentres[r], m_Centres[r], size_t(m_Columns));
        std::memset(m_Centres[r], 0, size_t(m_Columns));
        m_CentreLists[size_t(r)].clear();
        // A collection without templates has no length to size its hits.
        const int length = FirstTemplateLength(m_Pattern, r);
        if (length <= 0)
            continue;
        CentrePointScanner::ScanRow(m_Results[r], m_Columns, m_LowerThreshold, length / 2, m_Centres[r],
                                    &m_CentreLists[size_t(r)]);
    }
    qDebug() << "Finish void ResultFilterPage::computeCenterPoints()";
}

int ResultFilterPage::AttributeFor(int templateIndex) const
{
    if (!m_Pattern || m_Pattern->GetSignalCollectionCount() < 1 || !m_DataSet)
        return 0;
    SignalTemplateCollectionDataObject* first = m_Pattern->GetSignalCollection(0);
    if (!first || templateIndex >= first->GetSignalCount())
        return 0;
    const int a = m_AttributeMap.value(first->GetSignalAt(templateIndex)->GetAttributeName(), 0);
    return (a >= 0 && a < m_DataSet->GetAttributeCount()) ? a : 0;
}

void ResultFilterPage::vizResults()
{
    qDebug() << "void ResultFilterPage::vizResults()";
    for (SelectionMultipleLinePlotWidget* plot : qAsConst(m_OverlayPlots))
        plot->Clear();

    // Every template drawn in red under its hits, on its data attribute's scale.
    for (int j = 0; j < m_OverlayPlots.size() && m_Pattern && m_DataSet; ++j) {
        SignalTemplateDataObject* signal = m_Pattern->GetSignalCollection(0)->GetSignalAt(j);
        const int a = AttributeFor(j);
        OldAmplitudeLine* line = m_OverlayPlots.at(j)->AddLine(
            signal->GetData(), signal->GetSignalLength(), QColor(Qt::red),
            TimeAxis::SafeTruncate(m_DataSet->GetMinValue(a)), TimeAxis::SafeTruncate(m_DataSet->GetMaxValue(a)),
            0.0f);
        line->GetVerticalAxis()->SetLabel(m_DataSet->GetAttributeName(a));
    }

    // Positions struck out in either strip, as one bit array.
    std::vector<bool> struck(size_t(std::max(m_Columns, 0)), false);
    for (const std::vector<int>* removed :
         {&m_ThresholdMap->GetRemovedPositions(), &m_Distribution->GetRemovedPositions()})
        for (int p : *removed)
            if (p >= 0 && p < m_Columns)
                struck[size_t(p)] = true;

    struct Hit
    {
        int row;
        int column;
        float score;
    };
    std::vector<Hit> hits;
    for (int r = 0; r < m_CentreRows && m_Pattern; ++r) {
        if (r >= m_Pattern->GetSignalCollectionCount())
            break;
        SignalTemplateCollectionDataObject* collection = m_Pattern->GetSignalCollection(r);
        const int templates = collection ? std::min(collection->GetSignalCount(), int(m_OverlayPlots.size())) : 0;
        for (int c : m_CentreLists[size_t(r)]) {
            if (struck[size_t(c)])
                continue;
            bool removed = false;
            for (int j = 0; j < templates && !removed; ++j)
                removed = m_OverlayPlots.at(j)->IsRemoved(r, c);
            if (!removed)
                hits.push_back(Hit{r, c, m_Results[r][c]});
        }
    }
    m_MatchCount = int(hits.size());
    if (int(hits.size()) > kMaxOverlayMatches) {
        // Only the best-scoring hits get a line; the rest stay in the strips.
        std::nth_element(hits.begin(), hits.begin() + kMaxOverlayMatches, hits.end(),
                         [](const Hit& x, const Hit& y) { return x.score > y.score; });
        hits.resize(size_t(kMaxOverlayMatches));
        std::sort(hits.begin(), hits.end(), [](const Hit& x, const Hit& y) {
            return x.row != y.row ? x.row < y.row : x.column < y.column;
        });
    }
    const double alpha = m_AlphaSpin->value();
    const int rowCount = m_DataSet ? m_DataSet->GetItemCount() : 0;
    for (const Hit& hit : hits) {
        SignalTemplateCollectionDataObject* collection = m_Pattern->GetSignalCollection(hit.row);
        const int templates = std::min(collection->GetSignalCount(), int(m_OverlayPlots.size()));
        for (int j = 0; j < templates; ++j) {
            const int half = collection->GetSignalAt(j)->GetSignalLength() / 2;
            const int from = std::max(0, hit.column - half);
            const int to = std::min(hit.column + half, rowCount);
            OldAmplitudeLine* line =
                m_OverlayPlots.at(j)->AddLine(m_DataSet, AttributeFor(j), from, to, QColor(Qt::blue), hit.score);
            line->SetAlpha(alpha);
            line->SetPatternID(hit.row);
            line->SetMatchPosition(hit.column);
        }
    }
    for (SelectionMultipleLinePlotWidget* plot : qAsConst(m_OverlayPlots))
        plot->RepaintCache();
    UpdateStatistics();

    QList<QPair<int, int>> removedPairs;
    for (SelectionMultipleLinePlotWidget* plot : qAsConst(m_OverlayPlots))
        removedPairs.append(plot->GetRemovedItems());
    m_ThresholdMap->SetMatches(removedPairs, m_Centres);
    m_Distribution->SetMatches(removedPairs, m_Centres);
    m_ThresholdMap->SetExcludedItems(m_Distribution->GetRemovedPositions());
    m_Distribution->SetExcludedItems(m_ThresholdMap->GetRemovedPositions());
    qDebug() << "Finish void ResultFilterPage::vizResults()";
}

void ResultFilterPage::UpdateStatistics()
{
    if (!m_OverlayPlots.isEmpty())
        m_Statistics->setText(tr("Statistics: ") + QString::number(m_MatchCount) + tr(" matches found"));
}

void ResultFilterPage::lowerThresholdChanged(int val)
{
    qDebug() << "void ResultFilterPage::lowerThresholdChanged(int val)";
    m_LowerThreshold = float(val) / 100.0f;
    computeCenterPoints();
    vizResults();
    setGraphAlphaValues();
    UpdateStatistics();
    qDebug() << "finish void ResultFilterPage::lowerThresholdChanged(int val)";
}

void ResultFilterPage::setNormThreshold(int val)
{
    m_ThresholdMap->SetThreshold(float(val) / 100.0f);
    m_Distribution->SetThreshold(float(val) / 100.0f);
}

void ResultFilterPage::setGraphAlphaValues()
{
    qDebug() << "void ResultFilterPage::setGraphAlphaValues()";
    const double alpha = m_AlphaSpin->value();
    for (SelectionMultipleLinePlotWidget* plot : qAsConst(m_OverlayPlots)) {
        for (int i = 0; i < plot->GetNumberOfLines(); ++i)
            plot->GetLine(i)->SetAlpha(alpha);
        plot->RepaintCache();
    }
    qDebug() << "finish void ResultFilterPage::setGraphAlphaValues()";
}

bool ResultFilterPage::validatePage()
{
    QList<QPair<int, int>> excluded;
    for (SelectionMultipleLinePlotWidget* plot : qAsConst(m_OverlayPlots))
        excluded.append(plot->GetRemovedItems());
    for (int p : m_ThresholdMap->GetRemovedPositions())
        excluded.append(qMakePair(0, p));
    for (int p : m_Distribution->GetRemovedPositions())
        excluded.append(qMakePair(0, p));

    // Only a search that produced results replaces the earlier ones: a
    // failed or cancelled search must not cost the user the hits of the last.
    if (m_Results && m_CutCollection) {
        if (m_SearchState == CutSegment::RESULT)
            m_CutCollection->RemoveSegments(CutSegment::RESULT);
        m_CutCollection->InsertCuts(m_Centres, m_CentreRows, m_Columns, m_Pattern, excluded);
    }
    ReleaseResults();
    return !m_PatternIds || m_PatternIds->isEmpty();
}

void ResultFilterPage::DeleteOverlayPlots()
{
    for (SelectionMultipleLinePlotWidget* plot : qAsConst(m_OverlayPlots))
        m_OverlayForm->removeRow(plot);
    m_OverlayPlots.clear();
}

void ResultFilterPage::ReleaseResults()
{
    // Views first: none of them may read what is freed below.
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
    FreeCentres();
    TemplateMatcher::FreeResults(m_Results, m_Rows);
    m_Results = nullptr;
    m_Rows = 0;
    m_Columns = 0;
    delete m_Pattern;
    m_Pattern = nullptr;
    m_MatchCount = 0;
}

void ResultFilterPage::ClearLayout(QLayout* layout)
{
    if (!layout)
        return;
    while (QLayoutItem* item = layout->takeAt(0)) {
        // An item holding a layout is that layout.
        if (QLayout* inner = item->layout())
            ClearLayout(inner);
        else if (QWidget* widget = item->widget())
            delete widget;
        delete item;
    }
}
