#ifndef WINDOWLINEPLOT_H
#define WINDOWLINEPLOT_H

#include "Visualizers/TimeIntensityGraph/Widgets/lineplotwidget.h"

class HeadAngleCollection;
class HeadYawCollection;

// A single plot panel with a window of N rows under the mouse (yellow) and
// the row ranges of the calibration samples already taken (blue bands).
// The calibration pages take a sample's rows with GetWindowRange.
class WindowLinePlot : public LinePlotWidget
{
    Q_OBJECT
public:
    explicit WindowLinePlot(int attributeID, QWidget* parent = nullptr);

    // Borrowed; the page tells the plot before it frees a collection.
    void SetHeadAngleCollection(HeadAngleCollection* samples) { m_HeadAngles = samples; }
    void SetHeadYawCollection(HeadYawCollection* samples) { m_HeadYaws = samples; }
    void UpdateAxes();
    // The rows [from, to) under the window: false before the first press on
    // the plot and when it lay left of the time axis. to - from is the window
    // size; the range is not clipped to the data (callers clip it).
    bool GetWindowRange(int& from, int& to);
    int GetWindowSize() const { return m_WindowSize; }
    int GetWindowWidth() const { return m_WindowWidth; }
    int GetMouseX() const { return m_MouseX; }

public slots:
    void SetWindowSizeTimeSteps(int size);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    void UpdateWindowWidth();
    void PaintBand(QPainter& painter, int from, int to);

    HeadAngleCollection* m_HeadAngles = nullptr;
    HeadYawCollection* m_HeadYaws = nullptr;
    int m_MouseX = -1;
    int m_WindowSize = 10;
    int m_WindowWidth = -1;
};

#endif // WINDOWLINEPLOT_H
