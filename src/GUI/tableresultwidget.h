#ifndef TABLERESULTWIDGET_H
#define TABLERESULTWIDGET_H

#include <QCache>
#include <QColor>
#include <QList>
#include <QPixmap>
#include <QPoint>
#include <QPointer>
#include <QStringList>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QWidget>

class CutCollection;
class CutSegment;
class DataSet;
class QMenu;
class SegmentTableModel;

// Draws a table's cells: the segment's sparkline in column 0 (rendered
// when the row is painted and kept in a bounded cache, so only rows that
// are seen ever cost a picture) and the two row buttons in column 1.
class SegmentTableDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    explicit SegmentTableDelegate(SegmentTableModel* model, QObject* parent = nullptr);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    void SetAcceptText(const QString& text) { m_AcceptText = text; }
    QString GetAcceptText() const { return m_AcceptText; }
    // Where a row's buttons stand in its cell (0 accept, 1 reject).
    static QRect ButtonRect(const QRect& cell, int which);
    void SetPressed(int row, int which)
    {
        m_PressedRow = row;
        m_PressedButton = which;
    }
    // Sparklines rendered since construction (for tests and benchmarks).
    int GetRenderCount() const { return m_Renders; }
    void ClearCache() { m_Cache.clear(); }

private:
    QPixmap SparklinePicture(int row, const QSize& size) const;

    SegmentTableModel* m_Model;
    QString m_AcceptText = QStringLiteral("Reject");
    int m_PressedRow = -1;
    int m_PressedButton = -1;
    mutable QCache<QString, QPixmap> m_Cache;
    mutable int m_Renders = 0;
};

// The table view: presses on a row's buttons act on the button and leave
// the selection alone.
class SegmentTableView : public QTableView
{
    Q_OBJECT
public:
    explicit SegmentTableView(QWidget* parent = nullptr);

    void SetDelegate(SegmentTableDelegate* delegate) { m_Delegate = delegate; }
    // The button (0 accept, 1 reject) under a viewport point, -1 for none.
    int ButtonAt(const QPoint& point, int* row) const;
    // The least row height and button column width at which a row shows
    // both buttons with their whole texts.
    int MinimumRowHeight() const;
    int MinimumButtonColumnWidth() const;

signals:
    void ButtonClicked(int row, int which);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // Rows as high as the viewport (up to their full height) and a
    // sparkline column that leaves the buttons their width, so that a low
    // or narrow pane still shows one whole row.
    void FitRowsToViewport();

    SegmentTableDelegate* m_Delegate = nullptr;
    int m_PressedRow = -1;
    int m_PressedButton = -1;
};

// The table of segments used by the results panel and by every label tab:
// one row per segment, its sparkline and its two buttons (accept, whose
// text the owner sets, and "Reject"), and a context menu of segment tools.
class TableResultWidget : public QWidget
{
    Q_OBJECT
public:
    explicit TableResultWidget(QWidget* parent = nullptr);
    ~TableResultWidget() override;

    // A new data set closes the windows the rows opened over the old one.
    void SetDataSet(DataSet* data);
    void SetCutCollection(CutCollection* cuts) { m_CutCollection = cuts; }
    DataSet* GetDataSet() const { return m_DataSet; }
    CutCollection* GetCutCollection() const { return m_CutCollection; }
    void SetAcceptText(const QString& text);
    QString GetAcceptText() const;

    void AddSegment(DataSet* data, CutSegment* segment, int attribute, int start, int end, QColor colour);
    // Removes the first row of the segment; false when it has none.
    bool RemoveSegment(CutSegment* segment);
    // Removes the rows of all the given segments at once.
    int RemoveSegments(const QList<CutSegment*>& segments);
    void Clear();
    void SetAttribute(int attribute);
    // After the data changed: every row shows its segment's rows as they
    // are now, drawn from the values as they are now.
    void FollowSegments();
    void SetBatch(bool batch);
    bool IsBatch() const { return m_Batch; }
    // Segments of the rows holding a selected cell, each row once, in the
    // order of selection.
    QList<CutSegment*> GetSelectedSegments() const;

    int GetRowCount() const;
    CutSegment* GetSegment(int row) const;
    int GetRowAttribute(int row) const;
    QColor GetRowColour(int row) const;
    SegmentTableView* GetView() const { return m_View; }
    SegmentTableDelegate* GetDelegate() const { return m_Delegate; }
    SegmentTableModel* GetModel() const { return m_Model; }

    // The context menu of a row (entries in order); null when the table is
    // empty.
    QMenu* CreateContextMenu();
    // What a context-menu entry does for the row under a viewport point.
    void ContextAction(const QString& entry, int row);
    // Stores the segment as a pattern and searches the data for it.
    void SearchTemplate(CutSegment* segment);

    static const QStringList& ContextEntries();

signals:
    void SegmentRejected(CutSegment* seg);
    // The receiver removes the row once the segment has moved; a move it
    // refuses or the user cancels leaves the row, to be accepted later.
    void SegmentAccepted(CutSegment* seg);
    void RemoveAndAddAll();
    void ShowSelected(int from, int to);
    void NewResultsFound();

public slots:
    void tableResized();
    void provideContextMenu(QPoint pos);
    void acceptItem(QObject* seg);
    void rejectItem(QObject* seg);

protected:
    // The menu's nested loop; tests answer it instead.
    virtual QAction* ExecMenu(QMenu* menu, const QPoint& globalPosition);
    // "Resize Segment": the resize dialog, then the collection's resize.
    void ResizeSegment(CutSegment* segment);

private slots:
    void buttonClicked(int row, int which);

private:
    void CloseOpenedWindows();

    bool m_Batch = false;
    DataSet* m_DataSet = nullptr;
    CutCollection* m_CutCollection = nullptr;
    SegmentTableModel* m_Model;
    SegmentTableDelegate* m_Delegate;
    SegmentTableView* m_View;
    QList<QPointer<QWidget>> m_OpenedWindows;
};

#endif // TABLERESULTWIDGET_H
