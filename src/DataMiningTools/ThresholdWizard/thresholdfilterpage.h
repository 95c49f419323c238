#ifndef THRESHOLDFILTERPAGE_H
#define THRESHOLDFILTERPAGE_H

#include "Common/Widgets/typedspinbox.h"
#include "CutHandler/cutsegment.h"
#include "DataMiningTools/Widgets/searchmatchespanel.h"

#include <QList>
#include <QPair>
#include <QPointer>
#include <QWizardPage>
#include <memory>

class BooleanMapViz;
class CutCollection;
class DataSet;
class QLabel;
class QPushButton;
class QSlider;
class QVBoxLayout;
class ThresholdParameterWidget;

// The tests, the minimum length and "Extract Results"; Finish inserts the
// found runs as RESULT segments (each run [first, last] as rows
// [first, last + 1)).
class ThresholdFilterPage : public QWizardPage
{
    Q_OBJECT
public:
    ThresholdFilterPage(DataSet* data, CutCollection* cuts, CutSegment::SEGMENT_STATE searchState,
                        QWidget* parent = nullptr);
    ~ThresholdFilterPage() override;

    bool validatePage() override;
    // Replaces the earlier results when refining, then inserts the runs of
    // the last extraction as RESULT segments under a progress dialog. False
    // (nothing changed) before any extraction.
    bool InsertResults();
    CutSegment::SEGMENT_STATE GetSearchState() const { return m_SearchState; }

    const QList<ThresholdParameterWidget*>& GetParameters() const { return m_Parameters; }
    // Null until the first extraction.
    const QList<QPair<int, int>>* GetResults() const { return m_Results.get(); }
    // Why the last extraction found nothing when its columns hold no value
    // ("Depth holds no value: every row is a missing sample"); "" otherwise.
    QString GetEmptyCause() const;
    TypedSpinBox* GetMinimumLengthBox() const { return m_LengthBox; }
    QSlider* GetMinimumLengthSlider() const { return m_LengthSlider; }
    QPushButton* GetAddButton() const { return m_Add; }
    QPushButton* GetExtractButton() const { return m_Extract; }
    QLabel* GetResultLabel() const { return m_ResultLabel; }
    QPushButton* GetParallelCoordsButton() const { return m_ParallelCoordsButton; }
    // The open "Threshold Parallel Coordinates" window, or null.
    QWidget* GetParallelCoordsWindow() const { return m_ParallelCoordsWindow; }
    BooleanMapViz* GetBooleanMap() const { return m_Matches.map; }

public slots:
    void addThresholdParameter();
    void extractMatches();
    // Opens the window (or raises the open one).
    void showParallelCoords();
    void closeParallelCoords();

private:
    DataSet* m_DataSet;
    CutCollection* m_CutCollection;
    CutSegment::SEGMENT_STATE m_SearchState;
    QList<ThresholdParameterWidget*> m_Parameters;
    std::unique_ptr<QList<QPair<int, int>>> m_Results;
    QWidget* m_ParameterBox = nullptr;
    QVBoxLayout* m_ParameterLayout = nullptr;
    QPushButton* m_Add = nullptr;
    QSlider* m_LengthSlider = nullptr;
    TypedSpinBox* m_LengthBox = nullptr;
    QPushButton* m_Extract = nullptr;
    QLabel* m_ResultLabel = nullptr;
    QPushButton* m_ParallelCoordsButton = nullptr;
    QPointer<QWidget> m_ParallelCoordsWindow;
    SearchMatchesPanel m_Matches;
};

#endif // THRESHOLDFILTERPAGE_H
