#ifndef MOTIFWINDOW_H
#define MOTIFWINDOW_H

#include "Common/Widgets/exactspinbox.h"
#include "Common/Widgets/typedspinbox.h"
#include "Motifs/slidingmotifsearch.h"

#include <QMainWindow>
#include <functional>
#include <memory>

class BehaviorLabel;
class CutCollection;
class DataSet;
class LabelCollection;
class LabeledDataTabWidget;
class MotifCandidateDelegate;
class MotifCandidateModel;
class MotifCandidateView;
class MotifCollection;
class MotifInstance;
class MotifInstanceLinePlotWidget;
class MotifScene;
class ProgressReporter;
class QCheckBox;
class QComboBox;
class QGraphicsView;
class QLayout;

// The "Motif Finder" tool window. "Compute Motifs" runs the sliding-window
// search (SlidingMotifSearch) on attribute 0 and shows every candidate as a
// row: a caption, an overlay of its occurrences and the buttons Accept,
// Reject, Expand, Resize and Split. The rows are a list model
// (MotifCandidateModel) drawn by a delegate (MotifCandidateView): a row is
// painted when it is on screen and only the row the user drags on gets a
// live plot (MotifInstanceLinePlotWidget), so thousands of candidates cost
// no widgets. "Minimise Overlapping" thins the candidates out
// (MotifCollection). Accepted motifs become tiles of the scene on the right;
// "Add Classifications" makes a behaviour label per candidate ("MotifK"),
// "Export Classifications" one per tile ("Motif K"), each occurrence a
// labelled segment.
//
// The window borrows the data set, segments, labels and label tabs. It owns
// every motif it ever made (candidates, rejected and accepted ones) through
// a pool object, so rows, tiles and the candidate list only point at them.
// A search and the rows it makes run under one window-modal progress dialog
// whose Cancel stops the search and keeps the candidates found so far. The
// status bar follows the list. Occurrences that fall inside a segment that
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

    // The search's progress goes here instead of a dialog (tests drive the
    // cancel through it); null restores the dialog.
    void SetProgressReporter(ProgressReporter* progress) { m_Progress = progress; }

    // For tests and the scene.
    MotifCollection* GetCandidates() const { return m_Candidates.get(); }
    MotifScene* GetScene() const { return m_Scene; }
    QGraphicsView* GetView() const { return m_View; }
    MotifCandidateModel* GetCandidateModel() const { return m_Model; }
    MotifCandidateView* GetCandidateView() const { return m_List; }
    MotifCandidateDelegate* GetCandidateDelegate() const { return m_Delegate; }
    TypedSpinBox* GetWindowSizeBox() const { return m_WindowSize; }
    TypedSpinBox* GetOverlapSizeBox() const { return m_OverlapSize; }
    ExactSpinBox* GetThresholdBox() const { return m_Threshold; }
    QCheckBox* GetSearchOnAcceptBox() const { return m_SearchOnAccept; }
    QComboBox* GetOrderBox() const { return m_OrderBox; }
    QComboBox* GetScaleBox() const { return m_ScaleBox; }
    // Whether the candidate has a row.
    bool HasRow(MotifInstance* motif) const;
    // The live plot of the candidate's row (null when another row, or none,
    // has it).
    MotifInstanceLinePlotWidget* GetPlot(MotifInstance* motif) const;
    // Scrolls to the candidate's row and gives it the live plot, as a press
    // on its overlay does; null when it has no row.
    MotifInstanceLinePlotWidget* OpenPlot(MotifInstance* motif);
    // Where the row's button of that text stands in the list's viewport
    // (after scrolling the row into view); empty when there is none.
    QRect GetRowButtonRect(MotifInstance* motif, const QString& text);
    // The shown candidates in display order.
    QList<MotifInstance*> GetShownMotifs() const;
    QString GetRowCaption(MotifInstance* motif) const;
    // Occurrences the last label export left out because their rows lay in
    // a labelled segment or crossed a segment boundary.
    int GetLeftOutOccurrences() const { return m_LeftOut; }

signals:
    void ClassificationsUpdated();

public slots:
    // What the status bar says after a search that found no candidate.
    static QString NoMotifsText();
    // What it adds while the last search left windows out for missing
    // samples (empty when it left none out).
    static QString MissingSamplesText(int leftOut, int windows);
    // What the status bar says when a search is started while one runs
    // (which refuses it).
    static QString SearchRunningText();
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

private slots:
    void rowButtonClicked(int row, int which);
    void listChanged();

private:
    void CreateForm();
    void ShowError(const QString& title, const QString& text);
    // The status bar's message, with the last search's missing-samples note.
    void ShowStatus(const QString& message);
    int RowCount() const;
    // Gives every motif of the list that has no owner to the pool.
    void AdoptCandidates();
    // The rows of every candidate with occurrences, sorted by the order.
    void RebuildRows(ProgressReporter* progress);
    void RedrawPlot(MotifInstanceLinePlotWidget* plot, MotifInstance* motif);
    // The row shows the motif's changed occurrences.
    void RedrawRow(MotifInstance* motif);
    void AcceptRow(MotifInstance* motif);
    void RejectRow(MotifInstance* motif);
    void ExpandRow(MotifInstance* motif);
    void SplitRow(MotifInstance* motif);
    void ResizeRow(MotifInstance* motif);
    // One labelled segment per occurrence that lies inside one unlabelled
    // segment.
    void LabelOccurrences(BehaviorLabel* label, MotifInstance* motif);

    std::unique_ptr<MotifCollection> m_Candidates;
    DataSet* m_DataSet = nullptr;
    CutCollection* m_CutCollection = nullptr;
    LabelCollection* m_LabelCollection = nullptr;
    MotifCandidateModel* m_Model = nullptr;
    MotifCandidateDelegate* m_Delegate = nullptr;
    MotifCandidateView* m_List = nullptr;
    TypedSpinBox* m_OverlapSize = nullptr;
    TypedSpinBox* m_WindowSize = nullptr;
    QCheckBox* m_SearchOnAccept = nullptr;
    ExactSpinBox* m_Threshold = nullptr;
    LabeledDataTabWidget* m_LabelTabs = nullptr;
    int m_OrderIndex = 0;
    QGraphicsView* m_View = nullptr;
    MotifScene* m_Scene = nullptr;
    QComboBox* m_OrderBox = nullptr;
    QComboBox* m_ScaleBox = nullptr;
    SlidingMotifSearch m_Search;
    SimilarSearch m_SimilarSearch;
    std::unique_ptr<QObject> m_Pool;
    ProgressReporter* m_Progress = nullptr;
    // While a search sets its own status, list changes leave it alone.
    bool m_Searching = false;
    // From the start of ComputeMotifs to its end.
    bool m_Computing = false;
    // MissingSamplesText of the last search.
    QString m_MissingNote;
    int m_LeftOut = 0;
};

#endif // MOTIFWINDOW_H
