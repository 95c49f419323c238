#ifndef CUTTABLELINEPLOTWIDGET_H
#define CUTTABLELINEPLOTWIDGET_H

#include "Visualizers/TimeIntensityGraph/Widgets/plotareawidget.h"
#include "Visualizers/Utilities/plotselection.h"

#include <QList>
#include <QPixmap>
#include <QPointer>

class ColumnWatch;
class LabelCollection;
class QAction;
class QDrag;
class QMenu;
class QMimeData;

// The main window's labelling strip: stacked panels of the shown attributes
// over all rows, with the segments of the cut collection drawn over them
// (labelled ones filled in their colour, search results grey, every one
// outlined), a time scale, the dragged row selection, a row cursor and a
// copy of the value axes that follows the mouse. It changes no segment
// itself: it asks the main window through its request signals.
class CuttableLinePlotWidget : public PlotAreaWidget
{
    Q_OBJECT
public:
    static constexpr const char* kSegmentMimeType = "signal_start_end";

    explicit CuttableLinePlotWidget(QWidget* parent = nullptr);
    ~CuttableLinePlotWidget() override;

    // Rows under the dragged selection, in order and inside the data; false
    // without a selection or panel.
    bool GetSelectionRange(int& from, int& to);
    // A selection over the rows [from, to) as the panels lay them out now.
    void SetSelectionRange(int from, int to);
    bool GetCursorIndex(int& index);
    void SetLabelCollection(LabelCollection* labels) { m_LabelCollection = labels; }
    LabelCollection* GetLabelCollection() const { return m_LabelCollection; }
    int computeAdjustedTimePosition(int index);

    const PlotSelection& GetSelection() const { return m_Selection; }
    bool GetShowLabeledData() const { return m_ShowLabeledData; }
    // Segment boundaries the last paint drew: at most one per pixel column,
    // however many segments share a column.
    int GetBoundariesDrawn() const { return m_BoundariesDrawn; }
    int GetMouseX() const { return m_MouseX; }

    // The context menu for a widget point, holding only the entries that
    // apply there; null when no segment lies under the point.
    QMenu* CreateContextMenu(const QPoint& point);
    // What a dragged segment carries: its position in the cut collection.
    static QMimeData* CreateSegmentMimeData(int position);
    // Picture of the rows [from, to) of the first attribute, as dragged.
    QPixmap CreateDragPixmap(int from, int to);
    // Closes the plot windows opened from the strip (they borrow the data).
    void CloseOpenedWindows();
    // The watch the plot windows opened from this strip follow the data
    // through; without one, the watch of the main window the strip sits in.
    void SetColumnWatch(ColumnWatch* watch);
    // Panels as PlotAreaWidget::FollowData; the dragged selection and the
    // row cursor stay on their rows.
    bool FollowData(const DataChanges& changes) override;

signals:
    void ZoomOnRegion(int startIndex, int endIndex);
    void CutRequested();
    void ShowInClassificationRequest();
    void DeleteActionRequested();
    void MoveActionRequested();
    void SaveActionRequested();
    void SearchActionRequested();

public slots:
    void AddPlot(int attributeID) override;
    void ClearSelection();
    void ShowLabeledData(bool show);
    void UpdateCutViz();
    void ResetVerticalAxes();
    void SetEnableOverlay(bool enable);
    bool GetEnableOverlay() const { return m_AxisOverlay; }
    void updateTimeAxis();
    void showContextMenu(QPoint point);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    // The axis overlay follows the mouse; once it leaves, no ticks stay behind.
    void leaveEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

    // The nested loops of the menu and the drag; tests answer them instead.
    virtual QAction* ExecMenu(QMenu* menu, const QPoint& globalPosition);
    virtual Qt::DropAction ExecDrag(QDrag* drag);

private:
    // The selection with its ends in left-to-right order.
    bool OrderedSelection(double& left, double& right) const;
    void ActOn(QAction* chosen, int segmentStart, int segmentEnd);
    void OpenPlot(int from, int to);
    // The "Crystal Ball" window over the segment's rows, after the attribute
    // dialog; closed with the other windows opened here.
    void OpenCrystalBall(int from, int to);
    void PaintSegments(QPainter& painter, const QRect& exposed);
    void PaintTimeScale(QPainter& painter, const QRect& exposed);

    LabelCollection* m_LabelCollection = nullptr;
    int m_CursorIndex = -1;
    int m_MouseX = -1;
    PlotSelection m_Selection;
    bool m_ShowLabeledData = true;
    bool m_AxisOverlay = true;
    int m_BoundariesDrawn = 0;
    QList<QPointer<QWidget>> m_OpenedWindows;
    QPointer<ColumnWatch> m_ColumnWatch;
};

#endif // CUTTABLELINEPLOTWIDGET_H
