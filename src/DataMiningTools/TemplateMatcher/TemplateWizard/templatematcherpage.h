#ifndef TEMPLATEMATCHERPAGE_H
#define TEMPLATEMATCHERPAGE_H

#include "Common/Widgets/typedspinbox.h"
#include "CutHandler/cutsegment.h"
#include "DataMiningTools/TemplateMatcher/matchresultstate.h"

#include <QHash>
#include <QString>
#include <QVector>
#include <QWizardPage>

class CutCollection;
class DataSet;
class PatternsDataObject;
class PlotAreaWidget;
class QComboBox;
class QLineEdit;
class QSlider;
class ResultFilterPage;
class ThresholdMap;
class TwoDimensionalHeatMapViz;

// A combined search-and-result page: entering it searches the last pattern
// id of the shared list as the result filter page does and shows the
// pattern's name and description, the heat map and a threshold map; Next
// hands the result on to the result filter page. No wizard of the program
// shows it.
//
// The page's MatchResultState owns the result until Next hands it on; the
// heat map and the threshold map borrow it and re-read it whenever the
// state's result changes, so neither holds it once it is gone.
class TemplateMatcherPage : public QWizardPage
{
    Q_OBJECT
public:
    TemplateMatcherPage(DataSet* data, CutCollection* cuts, CutSegment::SEGMENT_STATE searchState,
                        QVector<int>* patternIds, ResultFilterPage* resultPage, QWidget* parent = nullptr);
    ~TemplateMatcherPage() override;

    void initializePage() override;
    bool validatePage() override;
    void cleanupPage() override;

    void populateGUI();

    float** GetResults() const;
    PatternsDataObject* GetPattern() const;
    MatchResultState* GetState() { return &m_State; }
    QLineEdit* GetNameEdit() const { return m_Name; }
    QLineEdit* GetDescriptionEdit() const { return m_Description; }
    QComboBox* GetColorMapCombo() const { return m_ColorMap; }
    QSlider* GetSlider() const { return m_Slider; }
    TypedSpinBox* GetSpinBox() const { return m_SpinBox; }
    TwoDimensionalHeatMapViz* GetHeatMap() const { return m_HeatMap; }
    ThresholdMap* GetThresholdMap() const { return m_ThresholdMap; }

public slots:
    // One 500 by 300 plot window per template collection, of its first template.
    void viewSignal();
    void colorMapChanged(int scheme);
    void setNormThreshold(int val);

private slots:
    void resultChanged();

private:

    DataSet* m_DataSet;
    CutCollection* m_CutCollection;
    CutSegment::SEGMENT_STATE m_SearchState;
    QVector<int>* m_PatternIds;
    ResultFilterPage* m_ResultPage;

    QLineEdit* m_Name;
    QLineEdit* m_Description;
    QComboBox* m_ColorMap;
    QComboBox* m_AttributeCombo;
    PlotAreaWidget* m_PlotArea;
    QSlider* m_Slider;
    TypedSpinBox* m_SpinBox;
    TwoDimensionalHeatMapViz* m_HeatMap;
    ThresholdMap* m_ThresholdMap;

    // The last member, so the first to go: its last ResultChanged reaches
    // this page while every member and child view still exists.
    MatchResultState m_State;
};

#endif // TEMPLATEMATCHERPAGE_H
