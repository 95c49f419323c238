#ifndef MATCHRESULTPANEL_H
#define MATCHRESULTPANEL_H

#include "Common/Widgets/typedspinbox.h"
#include "Common/Widgets/exactspinbox.h"

#include <QList>
#include <QObject>
#include <QPointer>

class DataSet;
class LinearColorMapWidget;
class MatchResultState;
class PlotAreaWidget;
class QComboBox;
class QFormLayout;
class QHBoxLayout;
class QLabel;
class QSlider;
class SelectionMultipleLinePlotWidget;
class ThresholdMap;
class ThresholdMapDistribution;
class TwoDimensionalHeatMapViz;

// The views of a template-search result, for any page that shows one: the
// "Threshold parameters" group (threshold slider and spin box, statistics),
// the "Match Positions" group (data attribute plot, colour legend, heat
// map, the two threshold strips) and the "Overlaid Matches" group (one
// overlay plot per template of the first template collection, the best
// kMaxOverlayMatches hits drawn in each). Moving the threshold sets the
// state's threshold; striking hits out in a strip or an overlay plot
// re-counts the hits.
//
// The panel builds its widgets into the host page's own layout (so a page
// keeps its layout and pixels) and is a child object of the page. It
// borrows the data set and the MatchResultState; every view reads the
// state's result again on ResultChanged and drops the old one there, so the
// state decides when a result is freed. Struck-out positions stay with the
// strips and plots, as the strips keep them across searches.
class MatchResultPanel : public QObject
{
    Q_OBJECT
public:
    // Hits drawn in one overlay plot at most (the best-scoring ones); the
    // statistics still count every hit.
    static constexpr int kMaxOverlayMatches = 1000;

    MatchResultPanel(DataSet* data, MatchResultState* state, QHBoxLayout* page, QObject* parent);

    // A combo box, at most 200 pixels wide, of the set's attribute names
    // (empty without a set).
    static QComboBox* NewAttributeCombo(const DataSet* data);
    // A slider and a spin box of 0 .. 100 that follow each other, side by
    // side in the returned row.
    static QHBoxLayout* NewThresholdRow(QSlider*& slider, TypedSpinBox*& spinBox);

    // Every view lets go of the centre matrix (before it is cleared).
    void ForgetCentres();
    // The positions struck out in the strips and the overlay plots, as
    // (collection row, position) pairs: the plots' own, then the strips'
    // with row 0, as CutCollection::InsertCuts takes them.
    QList<QPair<int, int>> GetExcludedPairs() const;

    const QList<SelectionMultipleLinePlotWidget*>& GetOverlayPlots() const { return m_OverlayPlots; }
    TwoDimensionalHeatMapViz* GetHeatMap() const { return m_HeatMap; }
    ThresholdMap* GetThresholdMap() const { return m_ThresholdMap; }
    ThresholdMapDistribution* GetDistribution() const { return m_Distribution; }
    QSlider* GetSlider() const { return m_Slider; }
    TypedSpinBox* GetSpinBox() const { return m_SpinBox; }
    QLabel* GetStatisticsLabel() const { return m_Statistics; }
    ExactSpinBox* GetAlphaSpinBox() const { return m_AlphaSpin; }
    QComboBox* GetAttributeCombo() const { return m_AttributeCombo; }
    PlotAreaWidget* GetPlotArea() const { return m_PlotArea; }
    LinearColorMapWidget* GetColorLegend() const { return m_Legend; }
    // Hits still to be stored (centre points not struck out).
    int GetMatchCount() const { return m_MatchCount; }

public slots:
    void vizResults();
    void lowerThresholdChanged(int val);
    void setNormThreshold(int val);
    void setGraphAlphaValues();

private slots:
    void resultChanged();
    void centresChanged();

private:
    void Build(QHBoxLayout* page);
    // Every view drops the result it showed.
    void LetGo();
    void Show();
    void DeleteOverlayPlots();
    void UpdateStatistics();
    int AttributeFor(int templateIndex) const;

    DataSet* m_DataSet;
    QPointer<MatchResultState> m_State;
    QList<SelectionMultipleLinePlotWidget*> m_OverlayPlots;
    int m_MatchCount = 0;

    QSlider* m_Slider;
    TypedSpinBox* m_SpinBox;
    QLabel* m_Statistics;
    QComboBox* m_AttributeCombo;
    PlotAreaWidget* m_PlotArea;
    LinearColorMapWidget* m_Legend;
    TwoDimensionalHeatMapViz* m_HeatMap;
    ThresholdMap* m_ThresholdMap;
    ThresholdMapDistribution* m_Distribution;
    ExactSpinBox* m_AlphaSpin;
    QFormLayout* m_OverlayForm;
};

#endif // MATCHRESULTPANEL_H
