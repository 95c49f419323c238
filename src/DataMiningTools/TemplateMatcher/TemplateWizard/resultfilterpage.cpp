#include "resultfilterpage.h"

#include "Common/Widgets/modalseam.h"
#include "Common/Widgets/windowfit.h"
#include "CutHandler/cutcollection.h"
#include "DataHandler/dataset.h"
#include "DataMiningTools/TemplateMatcher/Data/patternsdataobject.h"
#include "DataMiningTools/TemplateMatcher/matchresult.h"
#include "Visualizers/TimeIntensityGraph/Widgets/plotareawidget.h"
#include "searchrundialog.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLayout>
#include <QWidget>
#include <algorithm>

ResultFilterPage::ResultFilterPage(DataSet* data, CutCollection* cuts, CutSegment::SEGMENT_STATE searchState,
                                   QVector<int>* patternIds, QWidget* wizard)
    : QWizardPage(nullptr)
    , m_DataSet(data)
    , m_CutCollection(cuts)
    , m_SearchState(searchState)
    , m_PatternIds(patternIds)
    , m_Wizard(wizard)
{
    m_Panel = new MatchResultPanel(m_DataSet, &m_State, new QHBoxLayout(this), this);
}

ResultFilterPage::~ResultFilterPage() = default;

float** ResultFilterPage::GetResults() const
{
    return GetResult() ? GetResult()->GetScores() : nullptr;
}

int ResultFilterPage::GetRows() const
{
    return GetResult() ? GetResult()->GetRows() : 0;
}

int ResultFilterPage::GetColumns() const
{
    return GetResult() ? GetResult()->GetColumns() : 0;
}

bool** ResultFilterPage::GetCentres() const
{
    return GetResult() ? GetResult()->GetCentres() : nullptr;
}

bool** ResultFilterPage::GetPreviousCentres() const
{
    return GetResult() ? GetResult()->GetPreviousCentres() : nullptr;
}

PatternsDataObject* ResultFilterPage::GetPattern() const
{
    return GetResult() ? GetResult()->GetPattern() : nullptr;
}

QHash<QString, int> ResultFilterPage::GetAttributeMap() const
{
    return GetResult() ? GetResult()->GetAttributeMap() : QHash<QString, int>();
}

void ResultFilterPage::initializePage()
{
    RunTemplateSearch();
    if (m_Wizard) {
        // The wider page grows a shown wizard to the right of where it
        // stands: on a small screen it is moved back in (and shrunk if need
        // be). One not shown yet is placed by Qt when it shows.
        m_Wizard->resize(900, 600);
        WindowFit::Fit(m_Wizard, m_Wizard->isVisible());
    }
}

void ResultFilterPage::RunTemplateSearch()
{
    if (!m_PatternIds || m_PatternIds->isEmpty())
        return;
    const int id = m_PatternIds->takeLast();
    // The earlier search's results leave every view before anything new is
    // asked or computed.
    m_State.Clear();
    std::unique_ptr<MatchResult> result =
        SearchRunDialog::AskAndRun(this, m_DataSet, m_CutCollection, m_SearchState, id);
    if (!result)
        return;
    SetResult(std::move(result), 0.8f);
    if (m_DataSet) {
        GetPlotArea()->SetDataSet(m_DataSet);
        if (m_DataSet->GetAttributeCount() > 0)
            GetPlotArea()->ClearAndAddPlot(std::max(0, GetAttributeCombo()->currentIndex()));
    }
}

void ResultFilterPage::SetResult(std::unique_ptr<MatchResult> result, float threshold)
{
    m_State.SetResult(std::move(result), threshold);
}

void ResultFilterPage::SetResults(float** results, int resultSizeX, int resultSizeY, PatternsDataObject* dataObj,
                                  float threshold, QHash<QString, int> templateMatchPair)
{
    // What is handed over again stays; the rest of the old result goes once
    // the views have let go of it.
    if (std::unique_ptr<MatchResult> old = m_State.TakeResult()) {
        if (results && old->GetScores() == results)
            old->ReleaseScores();
        if (dataObj && old->GetPattern() == dataObj)
            old->ReleasePattern();
    }
    SetResult(std::make_unique<MatchResult>(results, resultSizeX, resultSizeY,
                                            std::unique_ptr<PatternsDataObject>(dataObj),
                                            std::move(templateMatchPair)),
              threshold);
}

void ResultFilterPage::initCenterPointMemory()
{
    m_Panel->ForgetCentres();
    m_State.ClearCentres();
}

void ResultFilterPage::computeCenterPoints()
{
    if (MatchResult* result = GetResult())
        result->ComputeCentres(m_State.GetThreshold());
}

void ResultFilterPage::vizResults()
{
    m_Panel->vizResults();
}

void ResultFilterPage::lowerThresholdChanged(int val)
{
    m_Panel->lowerThresholdChanged(val);
}

void ResultFilterPage::setNormThreshold(int val)
{
    m_Panel->setNormThreshold(val);
}

void ResultFilterPage::setGraphAlphaValues()
{
    m_Panel->setGraphAlphaValues();
}

QString ResultFilterPage::HitsLeftOutTitle()
{
    return tr("Search Results");
}

QString ResultFilterPage::HitsLeftOutText(int inserted, int leftOut)
{
    return tr("%1 of %2 hits became result segments, %3 left out because they overlapped an earlier hit "
              "or a segment boundary.")
        .arg(inserted)
        .arg(inserted + leftOut)
        .arg(leftOut);
}

bool ResultFilterPage::validatePage()
{
    const QList<QPair<int, int>> excluded = m_Panel->GetExcludedPairs();
    // Only a search that produced results replaces the earlier ones: a
    // failed or cancelled search must not cost the user the hits of the last.
    const MatchResult* result = GetResult();
    if (result && result->GetScores() && m_CutCollection) {
        if (m_SearchState == CutSegment::RESULT)
            m_CutCollection->RemoveSegments(CutSegment::RESULT);
        const CutCollection::InsertedHits hits = m_CutCollection->InsertCuts(
            result->GetCentres(), result->GetCentreRowCount(), result->GetColumns(), result->GetPattern(), excluded);
        // The page counted every hit; say when some of them did not become
        // segments, so the count on the page and the segments agree.
        if (hits.leftOut > 0)
            ModalSeam::Information(this, HitsLeftOutTitle(), HitsLeftOutText(hits.inserted, hits.leftOut));
    }
    m_State.Clear();
    return !m_PatternIds || m_PatternIds->isEmpty();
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
