#ifndef RESULTFILTERPAGE_H
#define RESULTFILTERPAGE_H

#include "Common/Widgets/exactspinbox.h"
#include "Common/Widgets/typedspinbox.h"
#include "CutHandler/cutsegment.h"
#include "DataMiningTools/TemplateMatcher/matchresultstate.h"
#include "matchresultpanel.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QVector>
#include <QWizardPage>
#include <memory>

class CutCollection;
class DataSet;
class LinearColorMapWidget;
class MatchResult;
class PatternsDataObject;
class PlotAreaWidget;
class QComboBox;
class QHBoxLayout;
class QLabel;
class QSlider;
class SelectionMultipleLinePlotWidget;
class ThresholdMap;
class ThresholdMapDistribution;
class TwoDimensionalHeatMapViz;

// The last page of the template wizard: searches the data set for one
// stored pattern (the last id of the shared list), shows the match scores in
// the heat map, the two threshold strips and one overlay plot per template
// attribute, lets the user set the detection threshold and strike out hits,
// and on Finish inserts the remaining hits as RESULT segments.
//
// The page is glue: SearchRunDialog runs the search, the MatchResultState
// member owns the result (matrix, pattern, centre points) and the
// MatchResultPanel's views borrow it. Whenever the result is replaced or
// cleared the views re-read it before the old one is freed.
class ResultFilterPage : public QWizardPage
{
    Q_OBJECT
public:
    // Shown after Finish when some hits could not become segments.
    static QString HitsLeftOutTitle();
    static QString HitsLeftOutText(int inserted, int leftOut);
    // Hits drawn in one overlay plot at most (the best-scoring ones); the
    // statistics still count every hit.
    static constexpr int kMaxOverlayMatches = MatchResultPanel::kMaxOverlayMatches;

    ResultFilterPage(DataSet* data, CutCollection* cuts, CutSegment::SEGMENT_STATE searchState,
                     QVector<int>* patternIds, QWidget* wizard);
    ~ResultFilterPage() override;

    void initializePage() override;
    bool validatePage() override;

    // Searches the pattern of the last id of the list (taken off it). The
    // earlier result goes first, so two matrices are never held at once.
    void RunTemplateSearch();
    // Takes the result over (null clears) and shows it at the threshold.
    void SetResult(std::unique_ptr<MatchResult> result, float threshold);
    // The same for a matrix as the matcher hands it out (resultSizeX rows of
    // resultSizeY cells, made with new[]) and a pattern; a matrix or pattern
    // the page holds already is kept, not freed.
    void SetResults(float** results, int resultSizeX, int resultSizeY, PatternsDataObject* dataObj, float threshold,
                    QHash<QString, int> templateMatchPair);
    // Clears the centre points (the strips let go of them first).
    void initCenterPointMemory();
    // Takes every item off a layout, deleting what it held.
    static void ClearLayout(class QLayout* layout);

    MatchResultState* GetState() { return &m_State; }
    MatchResultPanel* GetPanel() const { return m_Panel; }
    MatchResult* GetResult() const { return m_State.GetResult(); }
    float** GetResults() const;
    int GetRows() const;
    int GetColumns() const;
    bool** GetCentres() const;
    bool** GetPreviousCentres() const;
    PatternsDataObject* GetPattern() const;
    float GetLowerThreshold() const { return m_State.GetThreshold(); }
    QHash<QString, int> GetAttributeMap() const;
    CutSegment::SEGMENT_STATE GetSearchState() const { return m_SearchState; }
    const QList<SelectionMultipleLinePlotWidget*>& GetOverlayPlots() const { return m_Panel->GetOverlayPlots(); }
    TwoDimensionalHeatMapViz* GetHeatMap() const { return m_Panel->GetHeatMap(); }
    ThresholdMap* GetThresholdMap() const { return m_Panel->GetThresholdMap(); }
    ThresholdMapDistribution* GetDistribution() const { return m_Panel->GetDistribution(); }
    QSlider* GetSlider() const { return m_Panel->GetSlider(); }
    TypedSpinBox* GetSpinBox() const { return m_Panel->GetSpinBox(); }
    QLabel* GetStatisticsLabel() const { return m_Panel->GetStatisticsLabel(); }
    ExactSpinBox* GetAlphaSpinBox() const { return m_Panel->GetAlphaSpinBox(); }
    QComboBox* GetAttributeCombo() const { return m_Panel->GetAttributeCombo(); }
    PlotAreaWidget* GetPlotArea() const { return m_Panel->GetPlotArea(); }
    LinearColorMapWidget* GetColorLegend() const { return m_Panel->GetColorLegend(); }
    // Hits still to be stored (centre points not struck out).
    int GetMatchCount() const { return m_Panel->GetMatchCount(); }

public slots:
    // Scans the centre points again at the current threshold (the views are
    // redrawn by vizResults).
    void computeCenterPoints();
    void vizResults();
    void lowerThresholdChanged(int val);
    void setNormThreshold(int val);
    void setGraphAlphaValues();

private:
    DataSet* m_DataSet;
    CutCollection* m_CutCollection;
    CutSegment::SEGMENT_STATE m_SearchState;
    QVector<int>* m_PatternIds;
    QWidget* m_Wizard;

    MatchResultPanel* m_Panel = nullptr;
    // The last member, so the first to go: its last ResultChanged reaches
    // the panel while every view (a child widget) still exists.
    MatchResultState m_State;
};

#endif // RESULTFILTERPAGE_H
