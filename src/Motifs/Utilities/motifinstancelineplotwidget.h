#ifndef MOTIFINSTANCELINEPLOTWIDGET_H
#define MOTIFINSTANCELINEPLOTWIDGET_H

#include "Visualizers/TimeIntensityGraph/TemplateMatcher/Old/Widgets/selectionmultiplelineplotwidget.h"
#include "Visualizers/Utilities/plotselection.h"

#include <QList>
#include <QPair>
#include <QPixmap>

class DataSet;
class MotifInstance;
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
    // motif's markers shows when nothing is selected, without a widget.
    static QPixmap Render(DataSet* data, const MotifInstance* motif, const QSize& size);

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

private:
    PlotSelection m_Selection;
    int m_MarkerOffset = 0;
    QList<int> m_Markers;
};

#endif // MOTIFINSTANCELINEPLOTWIDGET_H
