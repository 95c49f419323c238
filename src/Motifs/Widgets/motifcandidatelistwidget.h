#ifndef MOTIFCANDIDATELISTWIDGET_H
#define MOTIFCANDIDATELISTWIDGET_H

#include <QCache>
#include <QListView>
#include <QPersistentModelIndex>
#include <QPixmap>
#include <QPointer>
#include <QStringList>
#include <QStyledItemDelegate>
#include <map>
#include <memory>

class DataSet;
class MotifCandidateModel;
class MotifInstanceLinePlotWidget;
class MotifOverlayPainter;
class QTimer;

// Draws one candidate row of the motif finder: the caption, the overlay of
// the candidate's occurrences and, right of it, the buttons "Accept",
// "Reject", "Expand", "Resize" and "Split" top to bottom. The overlay is
// rendered when the row is first painted and kept in a bounded cache, so
// only rows that are seen ever cost a picture. A picture that takes longer
// than a first slice (a candidate with tens of thousands of occurrences) is
// drawn on in slices between turns of the event loop (MotifOverlayPainter),
// the row showing it as it grows (OverlaysGrew), while the row is on
// screen.
//
// The row whose overlay the user drags on gets a live plot widget over the
// painted one (a persistent editor, MotifInstanceLinePlotWidget), which
// holds the selection that "Resize", "Split" and "Accept" read. One row at a
// time has it.
class MotifCandidateDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    explicit MotifCandidateDelegate(MotifCandidateModel* model, QObject* parent = nullptr);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;
    void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                              const QModelIndex& index) const override;

    // The row's parts inside its rectangle.
    static QRect CaptionRect(const QRect& row);
    static QRect PlotRect(const QRect& row);
    static QRect ButtonRect(const QRect& row, int which);
    // The button texts, top to bottom.
    static const QStringList& ButtonTexts();
    static constexpr int kPlotHeight = 150;

    void SetPressed(int row, int which)
    {
        m_PressedRow = row;
        m_PressedButton = which;
    }
    // Overlays rendered since construction (for tests and benchmarks).
    int GetRenderCount() const { return m_Renders; }
    void ClearCache();
    // Overlays still being drawn.
    int GetUnfinishedCount() const { return int(m_Drawing.size()); }
    // While paused (the window searches for rows that will replace these)
    // no overlay is drawn on; what is unfinished waits.
    void SetDrawingPaused(bool paused);

signals:
    // More of the unfinished overlays was drawn: their rows want a repaint.
    void OverlaysGrew();

protected:
    // The live plot handles its own keys and focus: the item view's editing
    // keys (Escape, Return, Tab) must not reach it through the delegate.
    bool eventFilter(QObject* object, QEvent* event) override;

private:
    QPixmap Overlay(const QModelIndex& index, const QSize& size) const;
    // One turn of the unfinished overlays.
    void DrawOn();

    // An overlay being drawn, and whether its row was painted since the
    // last turn (one that goes unpainted for a few turns is off screen and
    // is dropped).
    struct Unfinished
    {
        std::shared_ptr<MotifOverlayPainter> painter;
        const DataSet* data = nullptr;
        quint64 revision = 0;
        bool seen = true;
        int missed = 0;
    };

    MotifCandidateModel* m_Model;
    int m_PressedRow = -1;
    int m_PressedButton = -1;
    mutable QCache<QString, QPixmap> m_Cache;
    mutable std::map<QString, Unfinished> m_Drawing;
    QTimer* m_DrawTimer = nullptr;
    bool m_Paused = false;
    mutable int m_Renders = 0;
};

// The list of candidate rows. A press and release on a painted button is a
// click on it (ButtonClicked); a press on a row's painted overlay gives that
// row the live plot and hands it the press and the drag that follows.
class MotifCandidateView : public QListView
{
    Q_OBJECT
public:
    explicit MotifCandidateView(QWidget* parent = nullptr);

    void SetDelegate(MotifCandidateDelegate* delegate);
    // The button under a viewport point (0 .. 4), -1 for none.
    int ButtonAt(const QPoint& point, int* row) const;
    // Scrolls to the row and gives it the live plot; null for a row that
    // does not exist.
    MotifInstanceLinePlotWidget* OpenLivePlot(int row);
    // The live plot and its row (null and -1 when no row has it).
    MotifInstanceLinePlotWidget* GetLivePlot() const;
    int GetLiveRow() const { return m_Live.isValid() ? m_Live.row() : -1; }

signals:
    void ButtonClicked(int row, int which);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    void Forward(QMouseEvent* event);

    MotifCandidateDelegate* m_Delegate = nullptr;
    QPersistentModelIndex m_Live;
    // The live plot that took a press through the list, until the release.
    QPointer<QWidget> m_DragTarget;
    int m_PressedRow = -1;
    int m_PressedButton = -1;
};

#endif // MOTIFCANDIDATELISTWIDGET_H
