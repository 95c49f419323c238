#ifndef ORIENTATIONFILTERPAGE_H
#define ORIENTATIONFILTERPAGE_H

#include "Common/Widgets/typedspinbox.h"

#include <QList>
#include <QPair>
#include <QWizardPage>
#include <memory>

class BooleanMapViz;
class CutCollection;
class DataSet;
class GLSelectableCrystalBall;
class PlotAreaWidget;
class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QSlider;
class ResizeWizardPage;

// The crystal ball of the search: the user picks leaves by double click and
// extracts the runs of rows whose direction falls on them. The ball is
// computed for the segments of the search state only, so its points pair
// with those rows in order. Next hands the runs to the resizing page, which
// inserts them as RESULT segments on Finish.
class OrientationFilterPage : public QWizardPage
{
    Q_OBJECT
public:
    OrientationFilterPage(ResizeWizardPage* resizePage, DataSet* data, CutCollection* cuts, int searchState,
                          QWidget* parent = nullptr);
    ~OrientationFilterPage() override;

    // Null when the attribute dialog was cancelled (the page then has no
    // search controls).
    GLSelectableCrystalBall* GetCrystalBall() const { return m_Ball; }
    TypedSpinBox* GetMinimumLength() const { return m_Length; }
    QLabel* GetResultLabel() const { return m_ResultLabel; }
    // The runs of the last extraction (first row, last row, both inclusive);
    // null before any.
    const QList<QPair<int, int>>* GetResults() const { return m_Results.get(); }
    BooleanMapViz* GetMatchMap() const { return m_Map; }

    bool validatePage() override;

public slots:
    void extractResults();

private:
    ResizeWizardPage* m_ResizePage;
    DataSet* m_DataSet;
    CutCollection* m_CutCollection;
    int m_SearchState;
    std::unique_ptr<int[]> m_Attributes;
    GLSelectableCrystalBall* m_Ball = nullptr;
    QCheckBox* m_Scatter;
    QCheckBox* m_Lines;
    QCheckBox* m_Histogram;
    QSlider* m_Slider = nullptr;
    TypedSpinBox* m_Length = nullptr;
    QPushButton* m_Extract = nullptr;
    QLabel* m_ResultLabel = nullptr;
    QComboBox* m_PlotAttribute = nullptr;
    PlotAreaWidget* m_Plot = nullptr;
    BooleanMapViz* m_Map = nullptr;
    std::unique_ptr<QList<QPair<int, int>>> m_Results;
};

#endif // ORIENTATIONFILTERPAGE_H
