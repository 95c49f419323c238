#ifndef MULTISELECTIONPLOTAREAWIDGET_H
#define MULTISELECTIONPLOTAREAWIDGET_H

#include "Visualizers/TimeIntensityGraph/Widgets/plotareawidget.h"

#include <QList>
#include <QPair>

class HeadYawCalibration;

// Stacked plot panels on which the user drags pixel ranges; the owner keeps
// the ranges it wants (painted blue), and a head-yaw calibration's side
// (blue) and flat (green) ranges are painted when one is set.
class MultiSelectionPlotAreaWidget : public PlotAreaWidget
{
    Q_OBJECT
public:
    explicit MultiSelectionPlotAreaWidget(QWidget* parent = nullptr);

    // Rows under the current drag, unordered; false without a panel or drag.
    bool GetCurrentSelection(int& from, int& to);
    void AddSelection(int from, int to);
    void ClearSelections();
    void ClearCurrentSelection();
    void SetHeadYawCalibration(HeadYawCalibration* calibration) { m_Calibration = calibration; }
    const QList<QPair<int, int>>& GetSelections() const { return m_Kept; }
    int GetPressedX() const { return m_PressedX; }
    int GetCurrentX() const { return m_CurrentX; }

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void Follow(int x);

    HeadYawCalibration* m_Calibration = nullptr;
    int m_PressedX = -1;
    int m_CurrentX = -1;
    QList<QPair<int, int>> m_Kept;
};

#endif // MULTISELECTIONPLOTAREAWIDGET_H
