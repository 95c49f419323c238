#ifndef MULTISELECTIONPLOTAREAWIDGET_H
#define MULTISELECTIONPLOTAREAWIDGET_H

#include "plotareawidget.h"

#include <QList>
#include <QPair>

class HeadYawCalibration;

// Stacked plot panels on which the user drags one x range with any mouse
// button (the current range, painted yellow) and on which a page keeps
// row ranges (painted blue), and the side (blue) and flat (green) ranges of
// a head-yaw calibration when one is set. A press left of the time axis is
// ignored; the dragged end stops at the axis end. A resize forgets the
// current range, which is read as rows of the first panel's time axis, in
// drag order (a leftward drag gives from > to).
class MultiSelectionPlotAreaWidget : public PlotAreaWidget
{
    Q_OBJECT
public:
    explicit MultiSelectionPlotAreaWidget(QWidget* parent = nullptr);

    // False without a panel or while the range is not complete.
    bool GetCurrentSelection(int& from, int& to);
    void AddSelection(int from, int to);
    void ClearSelections();
    void ClearCurrentSelection();
    // Borrowed; only read when painting.
    void SetHeadYawCalibration(HeadYawCalibration* calibration) { m_Calibration = calibration; }

    QList<QPair<int, int>> GetSelections() const { return m_Selections; }
    int GetPressedX() const { return m_PressedX; }
    int GetCurrentX() const { return m_CurrentX; }

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void FollowMouse(int x);
    // Paints the rows from .. to of the first panel's axis as a band.
    void PaintRowBand(QPainter& painter, TimeAxis* axis, int from, int to, const QColor& color);

    HeadYawCalibration* m_Calibration = nullptr;
    int m_PressedX = -1;
    int m_CurrentX = -1;
    QList<QPair<int, int>> m_Selections;
};

#endif // MULTISELECTIONPLOTAREAWIDGET_H
