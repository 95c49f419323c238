#ifndef MULTISELECTIONPLOTAREAWIDGET_H
#define MULTISELECTIONPLOTAREAWIDGET_H

#include "Visualizers/TimeIntensityGraph/plotareawidget.h"

#include <QList>
#include <QPair>

class HeadYawCalibration;

// A stacked plot on which the user drags an x range (the current selection,
// yellow), that paints the row ranges the page kept (blue) and the side
// (blue) and flat (green) rotation ranges of a HeadYawCalibration. The
// heading calculation page turns the current selection into kept ranges or
// calibration ranges.
//
// The current selection is a pair of widget x positions: the last press
// right of the time axis start, and where the drag then reached (clamped to
// the axis end). GetCurrentSelection gives their rows in that order, so a
// leftward drag gives from > to; the callers order them. A resize drops the
// current selection. The calibration is borrowed and only read.
class MultiSelectionPlotAreaWidget : public PlotAreaWidget
{
    Q_OBJECT
public:
    explicit MultiSelectionPlotAreaWidget(QWidget* parent = nullptr);

    bool GetCurrentSelection(int& from, int& to);
    void AddSelection(int from, int to);
    void ClearSelections();
    void ClearCurrentSelection();
    void SetHeadYawCalibration(HeadYawCalibration* calibration) { m_Calibration = calibration; }

    const QList<QPair<int, int>>& GetSelections() const { return m_Selections; }
    int GetPressedX() const { return m_PressedX; }
    int GetCurrentX() const { return m_CurrentX; }

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void TrackTo(int x);
    void PaintRowBand(QPainter& painter, int from, int to, const QColor& colour);

    HeadYawCalibration* m_Calibration = nullptr;
    int m_PressedX = -1;
    int m_CurrentX = -1;
    QList<QPair<int, int>> m_Selections;
};

#endif // MULTISELECTIONPLOTAREAWIDGET_H
