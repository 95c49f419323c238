#ifndef RESULTFILTERPAGE_H
#define RESULTFILTERPAGE_H

#include "CutHandler/cutsegment.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QVector>
#include <QWizardPage>
#include <vector>

class CutCollection;
class DataSet;
class LinearColorMapWidget;
class PatternsDataObject;
class PlotAreaWidget;
class QComboBox;
class QDoubleSpinBox;
class QFormLayout;
class QLabel;
class QSlider;
class QSpinBox;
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
// The page owns the pattern, the match-score matrix and the centre points of
// the current search. Every view that borrows them is cleared before they
// are freed.
class ResultFilterPage : public QWizardPage
{
    Q_OBJECT
public:
    // Hits drawn in one overlay plot at most (the best-scoring ones); the
    // statistics still count every hit.
    static constexpr int kMaxOverlayMatches = 1000;

    ResultFilterPage(DataSet* data, CutCollection* cuts, CutSegment::SEGMENT_STATE searchState,
                     QVector<int>* patternIds, QWidget* wizard);
    ~ResultFilterPage() override;

    void initializePage() override;
    bool validatePage() override;

    // What one search yields; the matrix (made with new[]) and the pattern
    // belong to whoever receives them.
    struct SearchOutcome
    {
        float** results = nullptr;
        int rows = 0;
        int columns = 0;
        PatternsDataObject* pattern = nullptr;
        QHash<QString, int> attributeMap;
    };
    // Asks for the algorithm and the attribute map and searches the stored
    // pattern of that id. False when the user cancelled or the search failed
    // (the error shown); then nothing is handed out.
    static bool SearchPattern(QWidget* parent, DataSet* data, CutCollection* cuts,
                              CutSegment::SEGMENT_STATE searchState, int id, SearchOutcome* out);
    // Searches the pattern of the last id of the list (taken off it).
    void RunTemplateSearch();
    // Takes over a matrix (resultSizeX rows of resultSizeY cells, made with
    // new[]) and the pattern, builds the overlay plots, computes and shows
    // the hits.
    void SetResults(float** results, int resultSizeX, int resultSizeY, PatternsDataObject* dataObj, float threshold,
                    QHash<QString, int> templateMatchPair);
    void initCenterPointMemory();
    // Takes every item off a layout, deleting what it held.
    static void ClearLayout(class QLayout* layout);
    // A combo box, at most 200 pixels wide, of the set's attribute names
    // (empty without a set).
    static QComboBox* NewAttributeCombo(const DataSet* data);
    // A slider and a spin box of 0 .. 100 that follow each other, side by
    // side in the returned row.
    static class QHBoxLayout* NewThresholdRow(QSlider*& slider, QSpinBox*& spinBox);

    float** GetResults() const { return m_Results; }
    int GetRows() const { return m_Rows; }
    int GetColumns() const { return m_Columns; }
    bool** GetCentres() const { return m_Centres; }
    bool** GetPreviousCentres() const { return m_PreviousCentres; }
    PatternsDataObject* GetPattern() const { return m_Pattern; }
    float GetLowerThreshold() const { return m_LowerThreshold; }
    QHash<QString, int> GetAttributeMap() const { return m_AttributeMap; }
    CutSegment::SEGMENT_STATE GetSearchState() const { return m_SearchState; }
    const QList<SelectionMultipleLinePlotWidget*>& GetOverlayPlots() const { return m_OverlayPlots; }
    TwoDimensionalHeatMapViz* GetHeatMap() const { return m_HeatMap; }
    ThresholdMap* GetThresholdMap() const { return m_ThresholdMap; }
    ThresholdMapDistribution* GetDistribution() const { return m_Distribution; }
    QSlider* GetSlider() const { return m_Slider; }
    QSpinBox* GetSpinBox() const { return m_SpinBox; }
    QLabel* GetStatisticsLabel() const { return m_Statistics; }
    QDoubleSpinBox* GetAlphaSpinBox() const { return m_AlphaSpin; }
    QComboBox* GetAttributeCombo() const { return m_AttributeCombo; }
    PlotAreaWidget* GetPlotArea() const { return m_PlotArea; }
    LinearColorMapWidget* GetColorLegend() const { return m_Legend; }
    // Hits still to be stored (centre points not struck out).
    int GetMatchCount() const { return m_MatchCount; }

public slots:
    void computeCenterPoints();
    void vizResults();
    void lowerThresholdChanged(int val);
    void setNormThreshold(int val);
    void setGraphAlphaValues();

private:
    void BuildLayout();
    // Clears every view that borrows the matrix, the centre points or the
    // pattern, then frees them.
    void ReleaseResults();
    void DeleteOverlayPlots();
    void FreeCentres();
    void UpdateStatistics();
    int AttributeFor(int templateIndex) const;

    DataSet* m_DataSet;
    CutCollection* m_CutCollection;
    CutSegment::SEGMENT_STATE m_SearchState;
    QVector<int>* m_PatternIds;
    QWidget* m_Wizard;

    PatternsDataObject* m_Pattern = nullptr;
    float** m_Results = nullptr;
    int m_Rows = 0;
    int m_Columns = 0;
    bool** m_Centres = nullptr;
    bool** m_PreviousCentres = nullptr;
    int m_CentreRows = 0;
    // The centre columns of each row, ascending.
    std::vector<std::vector<int>> m_CentreLists;
    float m_LowerThreshold = 0.8f;
    QHash<QString, int> m_AttributeMap;
    QList<SelectionMultipleLinePlotWidget*> m_OverlayPlots;
    int m_MatchCount = 0;

    QSlider* m_Slider;
    QSpinBox* m_SpinBox;
    QLabel* m_Statistics;
    QComboBox* m_AttributeCombo;
    PlotAreaWidget* m_PlotArea;
    LinearColorMapWidget* m_Legend;
    TwoDimensionalHeatMapViz* m_HeatMap;
    ThresholdMap* m_ThresholdMap;
    ThresholdMapDistribution* m_Distribution;
    QDoubleSpinBox* m_AlphaSpin;
    QFormLayout* m_OverlayForm;
};

#endif // RESULTFILTERPAGE_H
