#ifndef MOTIFWINDOW_H
#define MOTIFWINDOW_H

#include "Motifs/slidingmotifsearch.h"

#include <QHash>
#include <QMainWindow>
#include <functional>
#include <memory>

class BehaviorLabel;
class CutCollection;
class DataSet;
class LabelCollection;
class LabeledDataTabWidget;
class MotifCollection;
class MotifInstance;
class MotifInstanceLinePlotWidget;
class MotifInstancePushButton;
class MotifScene;
class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QGraphicsView;
class QLayout;
class QSpinBox;
class QVBoxLayout;

// The "Motif Finder" tool window. "Compute Motifs" runs the sliding-window
// search (SlidingMotifSearch) on attribute 0 and shows every candidate as a
// row: a caption, an overlay of its occurrences (MotifInstanceLinePlotWidget)
// and the buttons Accept, Reject, Expand, Resize and Split. "Minimise
// Overlapping" thins the candidates out (MotifCollection). Accepted motifs
// become tiles of the scene on the right; "Add Classifications" makes a
// behaviour label per candidate ("MotifK"), "Export Classifications" one
// per tile ("Motif K"), each occurrence a labelled segment.
//
// The window borrows the data set, segments, labels and label tabs. It owns
// every motif it ever made (candidates, rejected and accepted ones) through
// a pool object, so rows, tiles and the candidate list only point at them.
// Long work runs under window-modal progress dialogs; a cancelled search
// leaves the earlier candidates. Occurrences that fall inside a segment that
// is already labelled (or a search result) are not cut again: a label never
// loses rows to another motif label.
class MotifWindow : public QMainWindow
{
    Q_OBJECT
public:
    explicit MotifWindow(QWidget* parent = nullptr);
    ~MotifWindow() override;

    void SetDataSet(DataSet* data);
    void SetLabelCollection(LabelCollection* labels) { m_LabelCollection = labels; }
    void SetCutCollection(CutCollection* cuts);
    void SetLabeledDataTabWidget(LabeledDataTabWidget* tabs) { m_LabelTabs = tabs; }

    // The search for one seed with the current run's state (after a
    // ComputeMotifs): a new motif of length 0 owned by the caller.
    MotifInstance* FindOccurrences(int centre);

    // Empties a layout item by item (recursively), deleting the widgets when asked.
    static void ClearLayout(QLayout* layout, bool deleteWidgets);

    // The similar-motif search that "Search on Accept:" runs on an accepted
    // motif before it becomes a tile (the motif scene's "More" search).
    using SimilarSearch = std::function<void(MotifWindow*, MotifInstance*)>;
    void SetSimilarSearch(SimilarSearch search) { m_SimilarSearch = std::move(search); }

    // For tests and the scene.
    MotifCollection* GetCandidates() const { return m_Candidates.get(); }
    MotifScene* GetScene() const { return m_Scene; }
    QGraphicsView* GetView() const { return m_View; }
    QVBoxLayout* GetRowsLayout() const { return m_RowsLayout; }
    QSpinBox* GetWindowSizeBox() const { return m_WindowSize; }
    QSpinBox* GetOverlapSizeBox() const { return m_OverlapSize; }
    QDoubleSpinBox* GetThresholdBox() const { return m_Threshold; }
    QCheckBox* GetSearchOnAcceptBox() const { return m_SearchOnAccept; }
    QComboBox* GetOrderBox() const { return m_OrderBox; }
    QComboBox* GetScaleBox() const { return m_ScaleBox; }
    // The row plot of a shown candidate (null when it has no row).
    MotifInstanceLinePlotWidget* GetPlot(MotifInstance* motif) const;
    // The row's button of that text (null when there is none).
    MotifInstancePushButton* GetRowButton(MotifInstance* motif, const QString& text) const;
    // The plots in display order.
    QList<MotifInstanceLinePlotWidget*> GetShownPlots() const;
    QString GetRowCaption(MotifInstance* motif) const;
    // Occurrences the last label export left out because their rows lay in
    // a labelled segment or crossed a segment boundary.
    int GetLeftOutOccurrences() const { return m_LeftOut; }

signals:
    void ClassificationsUpdated();

public slots:
    // What the status bar says after a search that found no candidate.
    static QString NoMotifsText();
    void ComputeMotifs();
    void splitMotif(QObject* sender);
    void acceptMotif(QObject* sender);
    void rejectMotif(QObject* sender);
    void expandMotif(QObject* sender);
    void resizeMotif(QObject* sender);
    void visClassifications();
    void generateClassifications();
    void minimiseClassifications();
    void orderingChanged(int index);
    void sceneScaleChanged(const QString& text);
    void exportClassifications();

private:
    void CreateForm();
    void ShowError(const QString& title, const QString& text);
    int RowCount() const;
    // Gives every motif of the list that has no owner to the pool.
    void AdoptCandidates();
    void RedrawPlot(MotifInstanceLinePlotWidget* plot, MotifInstance* motif);
    void RemoveRow(MotifInstance* motif);
    void SplitRow(MotifInstance* motif);
    void ResizeRow(MotifInstance* motif);
    // One labelled segment per occurrence that lies inside one unlabelled
    // segment.
    void LabelOccurrences(BehaviorLabel* label, MotifInstance* motif);

    QHash<MotifInstanceLinePlotWidget*, MotifInstance*> m_PlotMotifs;
    QHash<MotifInstance*, QVBoxLayout*> m_MotifRows;
    std::unique_ptr<MotifCollection> m_Candidates;
    DataSet* m_DataSet = nullptr;
    CutCollection* m_CutCollection = nullptr;
    LabelCollection* m_LabelCollection = nullptr;
    QVBoxLayout* m_RowsLayout = nullptr;
    QSpinBox* m_OverlapSize = nullptr;
    QSpinBox* m_WindowSize = nullptr;
    QCheckBox* m_SearchOnAccept = nullptr;
    QDoubleSpinBox* m_Threshold = nullptr;
    LabeledDataTabWidget* m_LabelTabs = nullptr;
    int m_OrderIndex = 0;
    QGraphicsView* m_View = nullptr;
    MotifScene* m_Scene = nullptr;
    QComboBox* m_OrderBox = nullptr;
    QComboBox* m_ScaleBox = nullptr;
    SlidingMotifSearch m_Search;
    SimilarSearch m_SimilarSearch;
    std::unique_ptr<QObject> m_Pool;
    int m_LeftOut = 0;
};

#endif // MOTIFWINDOW_H
