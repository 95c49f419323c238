#ifndef MOTIFINSTANCELINEPLOTWIDGET_H
#define MOTIFINSTANCELINEPLOTWIDGET_H

#include "Visualizers/TimeIntensityGraph/TemplateMatcher/Old/Widgets/selectionmultiplelineplotwidget.h"
#include "Visualizers/Utilities/plotselection.h"

#include <QImage>
#include <QList>
#include <QPair>
#include <QPixmap>
#include <memory>

class DataSet;
class MotifInstance;
class MotifOverlayPainter;
class QTimer;
class TimeAxis;

// The overlay plot of one motif row of the motif finder: every occurrence is
// one line over the whole width. On top it draws vertical marker lines at
// data rows (the marker offset is the row that index 0 of the plot's time
// axis stands for) and lets the user drag an x-range with the left button;
// selectionMade() follows every drag that set both ends. The window reads the
// range through GetSelection / GetSelectedRanges when a row button needs it.
//
// The lines are added by the owner (OldMultipleLinePlot::AddLine) and the
// cache repainted with RepaintCache.
class MotifInstanceLinePlotWidget : public SelectionMultipleLinePlotWidget
{
    Q_OBJECT
public:
    explicit MotifInstanceLinePlotWidget(QWidget* parent = nullptr);

    // One black line of attribute 0 per occurrence of the motif, in order,
    // each drawn inside rows 0 .. n - 1 of the data set.
    static void AddOccurrenceLines(OldMultipleLinePlot& plot, DataSet* data, const MotifInstance* motif);
    // The vertical marker lines at data rows, offset being the row that
    // index 0 of the axis stands for.
    static void PaintMarkers(QPainter& painter, TimeAxis& axis, const QList<int>& rows, int offset, int height);
    // What a plot of that size filled with AddOccurrenceLines and the
    // motif's markers shows when nothing is selected, without a widget
    // (MotifOverlayPainter drawn whole).
    static QPixmap Render(DataSet* data, const MotifInstance* motif, const QSize& size);

    // Whether the cached picture is drawn in slices between turns of the
    // event loop (a MotifOverlayPainter, the picture growing as it is
    // drawn) rather than at once: for the finder's live row, whose motif
    // may have a hundred thousand occurrences. Off unless set.
    void SetDrawnInSlices(bool sliced) { m_Sliced = sliced; }
    // The picture of the lines as they are now: at once (RepaintCache) or,
    // drawn in slices, begun afresh.
    void Redraw();
    // Whether a picture drawn in slices is still being drawn.
    bool IsDrawing() const { return m_Slices != nullptr; }

    // Sets the offset and appends the rows to the markers.
    void AddMarkers(const QList<int>& rows, int offset);
    QList<int> GetMarkers() const { return m_Markers; }
    void ClearSelection();
    // False without both ends; otherwise the two ends as index offsets on
    // the plot's time axis (the line added last), in drag order.
    bool GetSelection(int* from, int* to) const;
    const PlotSelection& GetPlotSelection() const { return m_Selection; }

    // First and last row of every line that has a data set and a set range,
    // in plot order.
    QList<int> GetLineStarts() const;
    QList<int> GetLineEnds() const;
    // For the same lines, (first row + a, first row + b) with a and b the
    // selection's ends through that line's own time axis, so the selection
    // falls at the same fraction of every line. The two ends are put in
    // order (a leftward drag gives the same ranges as a rightward one).
    QList<QPair<int, int>> GetSelectedRanges() const;

signals:
    void selectionMade();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void DrawOn();

    PlotSelection m_Selection;
    int m_MarkerOffset = 0;
    QList<int> m_Markers;
    bool m_Sliced = false;
    // Drawn in slices: the painter while it draws, then its picture.
    std::unique_ptr<MotifOverlayPainter> m_Slices;
    QImage m_Picture;
    QTimer* m_SliceTimer = nullptr;
};

// The picture MotifInstanceLinePlotWidget::Render makes, drawn a slice of
// time at a time: grid and axes first, then the occurrence lines (the last
// first, so the first lies on top), then the markers. A motif of a week of
// rows can have a hundred thousand occurrences, whose lines take seconds to
// make and draw; made and drawn a batch at a time, in slices, the window
// answers between them and shows the picture as it grows. Every line sits on
// the same axes (attribute 0's range, stretched over the width), so a batch
// drawn from a plot of its own lines draws as the plot of all. The painter
// copies what it needs of the motif (its rows and markers) and reads the
// data set while it draws.
class MotifOverlayPainter
{
public:
    MotifOverlayPainter(DataSet* data, const MotifInstance* motif, const QSize& size);
    // The same from the occurrences' rows and the markers themselves.
    MotifOverlayPainter(DataSet* data, const QList<QPair<int, int>>& ranges, const QList<int>& markers,
                        int markerOffset, const QSize& size);
    ~MotifOverlayPainter();
    MotifOverlayPainter(const MotifOverlayPainter&) = delete;
    MotifOverlayPainter& operator=(const MotifOverlayPainter&) = delete;

    // Draws on for about `nanoseconds` (at least one line; below 0: to the
    // end). True when the picture is whole.
    bool Continue(qint64 nanoseconds);
    bool IsDone() const { return m_Done; }
    // The picture so far.
    const QImage& Picture() const { return m_Picture; }

private:
    DataSet* m_Data = nullptr;
    QList<QPair<int, int>> m_Ranges;
    // The plot of the last occurrence alone: its time axis is the one the
    // plot of all lines draws its grid, axes and markers on.
    std::unique_ptr<OldMultipleLinePlot> m_Frame;
    QImage m_Picture;
    QList<int> m_Markers;
    int m_MarkerOffset = 0;
    // The next occurrence to draw, counting down, and the plot of the
    // batch of lines it belongs to (occurrences m_BatchLow on).
    int m_Next = -1;
    std::unique_ptr<OldMultipleLinePlot> m_Batch;
    int m_BatchLow = 0;
    bool m_Started = false;
    bool m_Done = false;
};

#endif // MOTIFINSTANCELINEPLOTWIDGET_H
