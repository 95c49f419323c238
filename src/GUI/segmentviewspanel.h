#ifndef SEGMENTVIEWSPANEL_H
#define SEGMENTVIEWSPANEL_H

#include <QColor>
#include <QGroupBox>
#include <QVector>

class CutSegment;
class DataChanges;
class DataSet;
class MultipleLinePlotWidget;
class QComboBox;
class QRadioButton;
class QStackedWidget;
class TableResultWidget;

// The panel a label tab (ClassWidget) and the results panel (ResultWidget)
// share: a group box titled by its owner with the "Layout" choice ("Sparkline
// Table", the default, or "Graph Overlay"), the "Attribute" combo and a
// stack of the segments' sparkline table and overlay. The combo sets both
// views' attribute and the radios pick the view shown; the owner fills the
// views, connects their signals and may add rows below the stack. The panel
// owns its widgets through Qt's parent chain.
class SegmentViewsPanel : public QGroupBox
{
    Q_OBJECT
public:
    explicit SegmentViewsPanel(const QString& title, QWidget* parent = nullptr);

    TableResultWidget* GetTable() const { return m_Table; }
    MultipleLinePlotWidget* GetOverlay() const { return m_Overlay; }
    QComboBox* GetAttributeCombo() const { return m_AttributeCombo; }
    QRadioButton* GetTableButton() const { return m_TableButton; }
    QRadioButton* GetOverlayButton() const { return m_OverlayButton; }
    QStackedWidget* GetStack() const { return m_Stack; }

    // The combo lists the data set's attributes (none without one).
    void ListAttributes(const DataSet* data);
    void AddAttribute(const QString& name);
    // The attribute the views show: the combo's position (-1 when empty).
    int CurrentAttribute() const;
    // After the data set's columns changed (`now`: per former index, the
    // column's index now or -1, ColumnReference::FollowAll): the combo
    // lists data's columns and the views keep their column. When it went
    // they show the first column and the former index is returned; else -1.
    int FollowColumns(const DataSet* data, const QVector<int>& now);
    // After values or rows changed (FollowColumns first when columns
    // moved): the table and the overlay draw each segment's rows as they
    // are now, on the attribute's range of now.
    void FollowData(const DataChanges& changes);

    // Adds the segment's rows of `data` to both views in `colour`, on the
    // current attribute; between BeginBatch and EndBatch the table lays out
    // once, at the end, and the overlay redraws then.
    void AddSegment(DataSet* data, CutSegment* segment, const QColor& colour);
    void BeginBatch();
    void EndBatch();

public slots:
    void changeAttribute(int id);
    void updateResultPlot();

private:
    QComboBox* m_AttributeCombo;
    QStackedWidget* m_Stack;
    QRadioButton* m_TableButton;
    QRadioButton* m_OverlayButton;
    TableResultWidget* m_Table;
    MultipleLinePlotWidget* m_Overlay;
};

#endif // SEGMENTVIEWSPANEL_H
