#ifndef ORIENTATIONFILTERPAGE_H
#define ORIENTATIONFILTERPAGE_H

#include <QList>
#include <QPair>
#include <QWizardPage>
#include <memory>

class CutCollection;
class DataSet;
class GLSelectableCrystalBall;
class PlotAreaWidget;
class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QSlider;
class QSpinBox;

// The crystal ball of the search: the user picks leaves by double click and
// extracts the runs of rows whose direction falls on them. The ball is
// computed for the segments of the search state only, so its points pair
// with those rows in order. Finish inserts the runs as RESULT segments.
class OrientationFilterPage : public QWizardPage
{
    Q_OBJECT
public:
    OrientationFilterPage(DataSet* data, CutCollection* cuts, int searchState, QWidget* parent = nullptr);
    ~OrientationFilterPage() override;

    // Null when the attribute dialog was cancelled (the page then has no
    // search controls).
    GLSelectableCrystalBall* GetCrystalBall() const { return m_Ball; }
    QSpinBox* GetMinimumLength() const { return m_Length; }
    QLabel* GetResultLabel() const { return m_ResultLabel; }
    // The runs of the last extraction (first row, last row, both inclusive);
    // null before any.
    const QList<QPair<int, int>>* GetResults() const { return m_Results.get(); }
    // How many runs the last Finish turned into RESULT segments, and how many
    // it left out (their rows no longer lay inside one segment).
    int GetInserted() const { return m_Inserted; }
    int GetLeftOut() const { return m_LeftOut; }

    bool validatePage() override;

public slots:
    void extractResults();

private:
    DataSet* m_DataSet;
    CutCollection* m_CutCollection;
    int m_SearchState;
    std::unique_ptr<int[]> m_Attributes;
    GLSelectableCrystalBall* m_Ball = nullptr;
    QCheckBox* m_Scatter;
    QCheckBox* m_Lines;
    QCheckBox* m_Histogram;
    QSlider* m_Slider = nullptr;
    QSpinBox* m_Length = nullptr;
    QPushButton* m_Extract = nullptr;
    QLabel* m_ResultLabel = nullptr;
    QComboBox* m_PlotAttribute = nullptr;
    PlotAreaWidget* m_Plot = nullptr;
    std::unique_ptr<QList<QPair<int, int>>> m_Results;
    int m_Inserted = 0;
    int m_LeftOut = 0;
};

#endif // ORIENTATIONFILTERPAGE_H
