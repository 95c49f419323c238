#ifndef MOTIFGRAMMARWINDOW_H
#define MOTIFGRAMMARWINDOW_H

#include "Common/Widgets/typedspinbox.h"
#include "Motifs/grammarinduction.h"

#include <QListWidgetItem>
#include <QPair>
#include <QVector>
#include <QWidget>
#include <memory>
#include <vector>

class BehaviorLabel;
class CutCollection;
class CutSegment;
class DataSet;
class LabelCollection;
class LabeledDataTabWidget;
class MultipleLinePlotWidget;
class QComboBox;
class QLabel;
class QListWidget;
class QPushButton;

// One listed grammar rule: its text and the rows [start, end) of each of its
// occurrences, in the order of the rule's occurrences.
class SAXStringListItem : public QListWidgetItem
{
public:
    SAXStringListItem()
        : QListWidgetItem(nullptr, 0)
    {
    }
    void AddOccurrence(int start, int end) { m_Occurrences.append(qMakePair(start, end)); }
    const QVector<QPair<int, int>>& GetOccurrences() const { return m_Occurrences; }

private:
    QVector<QPair<int, int>> m_Occurrences;
};

// What the two grammar motif finders share ("Motif Finder" windows over
// attribute 0 of the data set): the parameter form, the rule list, the
// overlay of a rule's occurrences and "Extract Motif", which makes a
// behaviour label "Motif" + the rule text with one labelled segment per
// occurrence. The subclasses decide how the rules are induced and whether
// the cut and preprocessing choices are offered.
//
// The window borrows the data set, segments, labels and label tabs (the
// main window closes it before they go) and deletes none of them. A run
// shows a window-modal progress dialog and disables the buttons, so a second
// run cannot start while one is under way. Parameters the converter has no
// table for are refused with a message before anything is cleared.
//
// An occurrence is cut only inside an unlabelled segment: one that lies in a
// labelled segment or a search result is skipped, so that extracting a
// motif never shrinks another label's segments.
class MotifGrammarWindow : public QWidget
{
    Q_OBJECT
public:
    ~MotifGrammarWindow() override;

    void SetDataSet(DataSet* data);
    void SetCutCollection(CutCollection* cuts) { m_Cuts = cuts; }
    void SetLabelCollection(LabelCollection* labels) { m_Labels = labels; }
    void SetLabeledDataTabWidget(LabeledDataTabWidget* tabs) { m_LabelTabs = tabs; }

    GrammarInduction::Parameters GetParameters() const;

    TypedSpinBox* GetWindowSizeBox() const { return m_WindowSize; }
    TypedSpinBox* GetOverlapSizeBox() const { return m_OverlapSize; }
    TypedSpinBox* GetAlphabetSizeBox() const { return m_AlphabetSize; }
    TypedSpinBox* GetPaaSizeBox() const { return m_PaaSize; }
    QComboBox* GetCutOptionBox() const { return m_CutOption; }
    QComboBox* GetPreprocessingBox() const { return m_Preprocessing; }
    QPushButton* GetComputeButton() const { return m_Compute; }
    QPushButton* GetExtractButton() const { return m_Extract; }
    QListWidget* GetResultList() const { return m_List; }
    MultipleLinePlotWidget* GetPlot() const { return m_Plot; }
    // The label the last "Extract Motif" made (null before).
    BehaviorLabel* GetLastExtractedLabel() const { return m_LastLabel; }
    // The line under the results that says what the last run found.
    QLabel* GetSummaryLabel() const { return m_Summary; }
    QLabel* GetWindowsLabel() const { return m_WindowsNote; }
    static QString NoRulesText();
    // What the summary says after a run: how many rules the list holds,
    // counted as the list shows them.
    static QString SummaryText(const QList<GrammarInduction::ListedRule>& rules);
    // The line under it: how many windows were left out for missing
    // samples and as flat and why, or that the data is too short for one
    // window (empty otherwise).
    static QString WindowsText(const GrammarInduction::WindowCount& windows, int windowRows);

signals:
    void ClassificationsUpdated();

public slots:
    void computeMotifs();
    void extractCurrentMotif();
    void itemClicked(QListWidgetItem* item);

protected:
    // withCutOptions: the "Cut Option:" and "Preprocessing Option:" row.
    MotifGrammarWindow(bool withCutOptions, QWidget* parent);
    virtual bool IsCorrelation() const = 0;
    virtual QList<GrammarInduction::ListedRule> Induce(DataSet* data, const GrammarInduction::Parameters& parameters,
                                                       ProgressReporter* progress,
                                                       GrammarInduction::WindowCount* count) = 0;

private:
    void BuildForm(bool withCutOptions);
    void ClearPlot();
    // Whether an occurrence lies inside one unlabelled segment.
    bool CanCut(int start, int end) const;

    DataSet* m_Data = nullptr;
    CutCollection* m_Cuts = nullptr;
    LabelCollection* m_Labels = nullptr;
    LabeledDataTabWidget* m_LabelTabs = nullptr;
    BehaviorLabel* m_LastLabel = nullptr;

    TypedSpinBox* m_WindowSize = nullptr;
    TypedSpinBox* m_OverlapSize = nullptr;
    TypedSpinBox* m_AlphabetSize = nullptr;
    TypedSpinBox* m_PaaSize = nullptr;
    QComboBox* m_CutOption = nullptr;
    QComboBox* m_Preprocessing = nullptr;
    QPushButton* m_Compute = nullptr;
    QPushButton* m_Extract = nullptr;
    QListWidget* m_List = nullptr;
    QLabel* m_Summary = nullptr;
    QLabel* m_WindowsNote = nullptr;
    MultipleLinePlotWidget* m_Plot = nullptr;
    // The keys of the overlay's lines, one per shown occurrence.
    std::vector<std::unique_ptr<CutSegment>> m_OverlayKeys;
};

#endif // MOTIFGRAMMARWINDOW_H
