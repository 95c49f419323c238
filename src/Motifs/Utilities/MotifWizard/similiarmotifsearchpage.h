#ifndef SIMILIARMOTIFSEARCHPAGE_H
#define SIMILIARMOTIFSEARCHPAGE_H

#include "Common/Widgets/exactspinbox.h"
#include "Common/Widgets/typedspinbox.h"
#include "Motifs/motifcentrepicker.h"

#include <QList>
#include <QWizardPage>
#include <memory>
#include <vector>

class CutCollection;
class DataSet;
class LinearColorMapWidget;
class MotifInstance;
class MotifScene;
class MotifTemplateCorrelator;
class PlotAreaWidget;
class QComboBox;
class QFormLayout;
class QLabel;
class QLayout;
class QSlider;
class SelectionMultipleLinePlotWidget;
class ThresholdMap;
class ThresholdMapDistribution;
class TwoDimensionalHeatMapViz;

// The one page of the similar-motif search: every occurrence of the motif
// is correlated with attribute 0 (MotifTemplateCorrelator), centres whose
// score reaches the threshold are picked (MotifCentrePicker) away from the
// motif's own occurrences, labelled segments and the scene's motifs, and
// shown in a heat map, two threshold strips and overlay plots of the first
// three attributes, where the user can drop them. Finish appends a range per
// kept centre to the motif.
//
// The page owns the correlation rows and the centre flags; its views borrow
// them and are detached from them before they are freed.
class SimiliarMotifSearchPage : public QWizardPage
{
    Q_OBJECT
public:
    SimiliarMotifSearchPage(MotifScene* scene, CutCollection* cuts, DataSet* data, MotifInstance* motif,
                            QWizard* parent);
    ~SimiliarMotifSearchPage() override;

    void LoadAndComputeTemplate();
    void SetResults(float** results, int n, int rows, float threshold);

    bool validatePage() override;

    // For tests.
    QSlider* GetSlider() const { return m_Slider; }
    TypedSpinBox* GetSpinBox() const { return m_SpinBox; }
    QLabel* GetStatistics() const { return m_Statistics; }
    const MotifCentrePicker& GetPicker() const { return m_Picker; }
    QList<SelectionMultipleLinePlotWidget*> GetOverlays() const { return m_Overlays; }
    ThresholdMap* GetThresholdMap() const { return m_ThresholdMap; }
    float GetThreshold() const { return m_Threshold; }

public slots:
    void setNormThreshold(int value);
    void lowerThresholdChanged(int value);
    void computeCenterPoints();
    void vizResults();
    void setGraphAlphaValues();

private:
    void BuildForm();
    QLayout* CreateMatchPositionsGroup();
    QLayout* CreateOverlaidMatchesGroup();
    QList<int> ExcludedPositions() const;
    void DetachViews();

    MotifScene* m_Scene;
    CutCollection* m_CutCollection;
    DataSet* m_DataSet;
    MotifInstance* m_Motif;
    std::unique_ptr<MotifTemplateCorrelator> m_Correlator;
    float** m_Results = nullptr;
    int m_N = 0;
    int m_K = 0;
    float m_Threshold = 0.7f;
    std::vector<int> m_Halves;
    MotifCentrePicker m_Picker;

    QSlider* m_Slider = nullptr;
    TypedSpinBox* m_SpinBox = nullptr;
    QLabel* m_Statistics = nullptr;
    QComboBox* m_AttributeBox = nullptr;
    PlotAreaWidget* m_PositionsPlot = nullptr;
    LinearColorMapWidget* m_ColorLegend = nullptr;
    TwoDimensionalHeatMapViz* m_HeatMap = nullptr;
    ThresholdMap* m_ThresholdMap = nullptr;
    ThresholdMapDistribution* m_Distribution = nullptr;
    ExactSpinBox* m_Transparency = nullptr;
    QFormLayout* m_OverlayForm = nullptr;
    QList<SelectionMultipleLinePlotWidget*> m_Overlays;
};

#endif // SIMILIARMOTIFSEARCHPAGE_H
