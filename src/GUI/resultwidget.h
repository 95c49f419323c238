#ifndef RESULTWIDGET_H
#define RESULTWIDGET_H

#include <QColor>
#include <QFrame>
#include <QList>
#include <functional>

class BehaviorLabel;
class CutCollection;
class CutSegment;
class DataSet;
class LabelCollection;
class MultipleLinePlotWidget;
class QComboBox;
class QDialog;
class QPushButton;
class QRadioButton;
class QStackedWidget;
class QToolBar;
class SegmentViewsPanel;
class TableResultWidget;

// The results panel: the segments a search marked RESULT, as a table of
// sparklines or as an overlay, to be accepted into a behaviour label, moved
// in bulk or rejected (joined back into their neighbours). Its "Search
// Tools" bar opens the search wizards.
class ResultWidget : public QFrame
{
    Q_OBJECT
public:
    enum class SearchTool { Template, Threshold, RuleAssociation, Orientation };
    // What a search wizard is opened with.
    struct SearchRequest
    {
        SearchTool tool;
        DataSet* data;
        CutCollection* cuts;
        LabelCollection* labels;
        int state; // UNLABELED or RESULT
        QWidget* parent;
    };
    // Makes the wizard of a search tool; the panel runs it modally and
    // deletes it.
    using SearchWizardFactory = std::function<QDialog*(const SearchRequest&)>;
    static void SetSearchWizardFactory(SearchTool tool, SearchWizardFactory factory);
    static bool HasSearchWizard(SearchTool tool);
    static QString SearchToolName(SearchTool tool);

    explicit ResultWidget(QWidget* parent = nullptr);
    ~ResultWidget() override;

    // The question before a refining search replaces the results shown.
    static QString RefineTitle();
    static QString RefineText(int results);

    void SetDataSet(DataSet* data);
    void SetLabelCollection(LabelCollection* labels) { m_LabelCollection = labels; }
    // Also the table's, for its own template search.
    void SetCutCollection(CutCollection* cuts);
    DataSet* GetDataSet() const { return m_DataSet; }
    LabelCollection* GetLabelCollection() const { return m_LabelCollection; }
    CutCollection* GetCutCollection() const { return m_CutCollection; }
    void AddAttribute(const QString& name, int id);
    // Removes all rows and overlay lines.
    void Clear();
    // Removes a segment's row and overlay line (it left the results some
    // other way) and reports the change.
    void RemoveSegment(CutSegment* segment);

    TableResultWidget* GetTable() const { return m_Table; }
    SegmentViewsPanel* GetViewsPanel() const { return m_Panel; }
    MultipleLinePlotWidget* GetOverlay() const { return m_Overlay; }
    QComboBox* GetAttributeCombo() const;
    QRadioButton* GetTableButton() const;
    QRadioButton* GetOverlayButton() const;
    QStackedWidget* GetStack() const;
    QToolBar* GetToolBar() const { return m_ToolBar; }
    QPushButton* GetMoveSelectedButton() const { return m_MoveSelected; }
    QPushButton* GetMoveAllButton() const { return m_MoveAll; }
    QPushButton* GetRemoveAllButton() const { return m_RemoveAll; }

signals:
    void SegmentsUpdated();
    void MoveResults(QString name);
    // What a finished search left, for the status bar.
    void Reported(const QString& text);

public slots:
    void ClearAndUpdateSegments();
    void changeAttribute(int id);
    void removeAllResults();
    void moveSelectedResults();
    void moveAllResults();
    // A rejection counts only when it comes from the panel's table or
    // overlay; called from elsewhere it changes nothing and is logged.
    void rejectSegment(CutSegment* seg);
    void acceptSegment(CutSegment* seg);
    void openTemplateSearch();
    void openThresholdSearch();
    void openOrientationSearch();
    void openRuleAssociationSearch();
    void updateResultPlot();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    // Text beside the tool icons while every tool fits the panel's width,
    // under them when not, so that no search tool hides in the overflow menu.
    void FitToolBar();
    enum class MoveKind { One, Selected, All };
    bool Ready() const;
    void OpenSearch(SearchTool tool);
    void Move(MoveKind kind, CutSegment* one);
    // A result rejected in the table or the overlay leaves both and is
    // joined back into its neighbours.
    void RejectFromView(CutSegment* seg);

    DataSet* m_DataSet = nullptr;
    LabelCollection* m_LabelCollection = nullptr;
    CutCollection* m_CutCollection = nullptr;
    QToolBar* m_ToolBar;
    SegmentViewsPanel* m_Panel;
    TableResultWidget* m_Table;
    MultipleLinePlotWidget* m_Overlay;
    QPushButton* m_MoveSelected;
    QPushButton* m_MoveAll;
    QPushButton* m_RemoveAll;
};

#endif // RESULTWIDGET_H
