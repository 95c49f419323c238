#ifndef CLASSWIDGET_H
#define CLASSWIDGET_H

#include <QList>
#include <QWidget>

class BehaviorLabel;
class CutCollection;
class CutSegment;
class DataSet;
class LabelCollection;
class MultipleLinePlotWidget;
class QComboBox;
class QMimeData;
class QPushButton;
class QRadioButton;
class QStackedWidget;
class QTabWidget;
class SegmentViewsPanel;
class TableResultWidget;

// One label tab: the segments of a behaviour label as a table of
// sparklines or as an overlay, kept current through the label's signals.
// Segments dragged from the labelling strip join the label when dropped.
class ClassWidget : public QWidget
{
    Q_OBJECT
public:
    explicit ClassWidget(QWidget* parent = nullptr);

    void SetBehaviorLabel(BehaviorLabel* label);
    void SetCutCollection(CutCollection* cuts);
    void SetDataSet(DataSet* data);
    void SetLabelCollection(LabelCollection* labels) { m_LabelCollection = labels; }
    BehaviorLabel* GetBehaviorLabel() const { return m_Label; }
    CutCollection* GetCutCollection() const { return m_CutCollection; }
    LabelCollection* GetLabelCollection() const { return m_LabelCollection; }
    DataSet* GetDataSet() const { return m_DataSet; }
    void AddAttribute(const QString& name, int id);

    // Takes the segment a drag carries ("signal_start_end": its position in
    // the cut collection). Only drags started in this program from a view
    // of the same cut collection are taken, and only a position that is a
    // segment of it. True when the segment joined the label.
    bool DropSegment(const QMimeData* data, QObject* source);

    TableResultWidget* GetTable() const { return m_Table; }
    SegmentViewsPanel* GetViewsPanel() const { return m_Panel; }
    MultipleLinePlotWidget* GetOverlay() const { return m_Overlay; }
    QComboBox* GetAttributeCombo() const;
    QRadioButton* GetTableButton() const;
    QRadioButton* GetOverlayButton() const;
    QStackedWidget* GetStack() const;

signals:
    void SegmentsUpdated();
    void ShowSelected(int from, int to);
    void NewResultsFound();
    // A search result dropped on this tab left the results.
    void ResultTaken(CutSegment* seg);

public slots:
    void removeAndAddAll();
    void addSegment(CutSegment* seg);
    void addSegments(QList<CutSegment*> segs);
    // A rejection counts only when it comes from the tab's table or overlay
    // or from its label; called from elsewhere it changes nothing and is
    // logged.
    void rejectSegment(CutSegment* seg);
    void acceptSegment(CutSegment* seg);
    void changeAttribute(int id);
    void updateResultPlot();

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void AddViews(CutSegment* seg);
    // The table or the overlay rejected a segment: it leaves the label
    // (unlabelled) and both views.
    void RejectFromView(CutSegment* seg);
    // The label dropped a segment: it leaves both views.
    void DropViews(CutSegment* seg);

    SegmentViewsPanel* m_Panel;
    DataSet* m_DataSet = nullptr;
    MultipleLinePlotWidget* m_Overlay;
    TableResultWidget* m_Table;
    CutCollection* m_CutCollection = nullptr;
    LabelCollection* m_LabelCollection = nullptr;
    BehaviorLabel* m_Label = nullptr;
};

// The labelled-data panel: one ClassWidget tab per behaviour label, with
// buttons to add, rename, delete, summarise and export groups.
class LabeledDataTabWidget : public QWidget
{
    Q_OBJECT
public:
    explicit LabeledDataTabWidget(QWidget* parent = nullptr);

    // Store only: tabs already open keep what they were given.
    void SetDataSet(DataSet* data) { m_DataSet = data; }
    void SetLabelCollection(LabelCollection* labels) { m_LabelCollection = labels; }
    void SetCutCollection(CutCollection* cuts) { m_CutCollection = cuts; }
    DataSet* GetDataSet() const { return m_DataSet; }
    LabelCollection* GetLabelCollection() const { return m_LabelCollection; }
    CutCollection* GetCutCollection() const { return m_CutCollection; }
    // Removes every tab (their labels go with the label collection) and
    // starts the colours again.
    void Clear();
    void AddAttribute(const QString& name, int id);
    void RefreshGroups();
    // A new group and its tab; null without a label collection.
    BehaviorLabel* AddGroup(const QString& name);

    int GetGroupCounter() const { return m_GroupCounter; }
    QTabWidget* GetTabWidget() const { return m_Tabs; }
    ClassWidget* GetClassWidget(int index) const;
    ClassWidget* FindClassWidget(const BehaviorLabel* label) const;
    QPushButton* GetAddButton() const { return m_Add; }
    QPushButton* GetEditButton() const { return m_Edit; }
    QPushButton* GetDeleteButton() const { return m_Delete; }
    QPushButton* GetStatsButton() const { return m_Stats; }
    QPushButton* GetExportButton() const { return m_Export; }

signals:
    void SegmentsUpdated();
    void ShowSelected(int from, int to);
    void NewResultsFound();
    void ResultTaken(CutSegment* seg);
    // A label was added or renamed (its segments did not change).
    void LabelsEdited();

public slots:
    void addNewGroup();
    void statsGroup();
    void deleteGroup();
    void editGroup();
    void exportGroup();

private:
    BehaviorLabel* MakeGroup(const QString& name);
    ClassWidget* CurrentClassWidget() const;

    DataSet* m_DataSet = nullptr;
    LabelCollection* m_LabelCollection = nullptr;
    CutCollection* m_CutCollection = nullptr;
    QTabWidget* m_Tabs;
    QPushButton* m_Add;
    QPushButton* m_Delete;
    QPushButton* m_Edit;
    QPushButton* m_Stats;
    QPushButton* m_Export;
    int m_GroupCounter = 0;
};

#endif // CLASSWIDGET_H
