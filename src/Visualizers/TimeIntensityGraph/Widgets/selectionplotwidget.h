#ifndef SELECTIONPLOTWIDGET_H
#define SELECTIONPLOTWIDGET_H

#include "Visualizers/TimeIntensityGraph/Widgets/lineplotwidget.h"
#include "Visualizers/Utilities/plotselection.h"

// A single plot panel with two x-range selections: the current one, dragged
// with the left button, and a zoom selection set by code.
class SelectionPlotWidget : public LinePlotWidget
{
    Q_OBJECT
public:
    explicit SelectionPlotWidget(int attributeID, QWidget* parent = nullptr);

    void ClearSelection();
    void ClearZoomSelection();
    // Rows under the current selection, clamped to the data; false when it
    // is not valid, narrower than one pixel or there is no time axis.
    bool GetSelectionRange(int& from, int& to);
    bool GetZoomRange(int& from, int& to);
    void SetZoomSelection(int from, int to);

    const PlotSelection& GetSelection() const { return m_Selection; }
    const PlotSelection& GetZoomSelectionBand() const { return m_ZoomSelection; }

signals:
    void selectionMade();
    void removeZoom();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    // The plotted range's first row (0 when the whole set is plotted).
    int RangeStart() const { return m_From >= 0 ? m_From : 0; }
    bool RangeOf(const PlotSelection& selection, bool minimumWidth, int& from, int& to);

    PlotSelection m_Selection;
    PlotSelection m_ZoomSelection;
};

#endif // SELECTIONPLOTWIDGET_H
