/*
 * Lays a window of rows, starting at the mouse, and the bands of the samples already taken over a
 * line plot. Mouse events store only the pixel x; painting draws the window from it and
 * GetWindowRange turns it into rows. The window's width in pixels is kept between paints, so it is
 * computed again whenever the axes, the plot's size or the number of rows changes.
 */
#include "windowlineplot.h"

#include "DataHandler/headanglecollection.h"
#include "DataHandler/headyawcollection.h"
#include "Visualizers/TimeIntensityGraph/timeaxis.h"

#include <QMouseEvent>
#include <QPainter>

WindowLinePlot::WindowLinePlot(int attributeID, QWidget* parent)
    : LinePlotWidget(attributeID, parent)
{
}

void WindowLinePlot::UpdateWindowWidth()
{
    if (TimeAxis* axis = GetTimeAxis())
        m_WindowWidth = TimeAxis::SafeTruncate(axis->IndexToPixel(m_WindowSize));
}

void WindowLinePlot::UpdateAxes()
{
    // The base class goes first, as the width is read from the time axis it updates.
    LinePlot::UpdateAxes();
    UpdateWindowWidth();
}

void WindowLinePlot::SetWindowSizeTimeSteps(int size)
{
    m_WindowSize = size;
    LinePlot::UpdateAxes();
    UpdateWindowWidth();
    update();
}

bool WindowLinePlot::GetWindowRange(int& from, int& to)
{
    TimeAxis* axis = GetTimeAxis();
    if (m_MouseX < 0 || !axis || m_MouseX < axis->GetStartPoint().x())
        return false;
    // With the mouse over row 40 and a window of 10 rows, the range is 40 to 50, the end not
    // included.
    from = axis->PixelToIndex(float(m_MouseX));
    to = from + m_WindowSize;
    return true;
}

void WindowLinePlot::resizeEvent(QResizeEvent* event)
{
    LinePlotWidget::resizeEvent(event);
    UpdateWindowWidth();
}

void WindowLinePlot::mousePressEvent(QMouseEvent* event)
{
    m_MouseX = event->x();
    update();
}

void WindowLinePlot::mouseMoveEvent(QMouseEvent* event)
{
    m_MouseX = event->x();
    update();
}

// Needs a time axis, which paintEvent checks before calling. The painter is left at opacity 0.4,
// so each band sets full opacity again for its outline.
void WindowLinePlot::PaintBand(QPainter& painter, int from, int to)
{
    TimeAxis* axis = GetTimeAxis();
    const int left = TimeAxis::SafeTruncate(axis->GetStartPoint().x() + axis->IndexToPixel(from));
    const int width = TimeAxis::SafeTruncate(axis->IndexToPixel(to) - axis->IndexToPixel(from));
    const QRect band(left, 0, width, height());
    painter.setOpacity(1.0);
    painter.drawRect(band);
    painter.setOpacity(0.4);
    painter.fillRect(band, Qt::blue);
}

void WindowLinePlot::paintEvent(QPaintEvent* event)
{
    // The base class paints first, so the window and the bands lie over its curves; its painting
    // must also be finished before a second painter opens on this widget.
    LinePlotWidget::paintEvent(event);
    TimeAxis* axis = GetTimeAxis();
    if (!axis)
        return;
    QPainter painter(this);
    if (m_MouseX > 0 && m_MouseX > axis->GetStartPoint().x()) {
        const QRect window(m_MouseX, 0, m_WindowWidth, height());
        painter.drawRect(window);
        painter.setOpacity(0.4);
        painter.fillRect(window, Qt::yellow);
        painter.setOpacity(1.0);
    }
    if (m_HeadAngles) {
        for (int i = 0; i < m_HeadAngles->GetSampleCount(); ++i) {
            const HeadAngleSample* sample = m_HeadAngles->GetSample(i);
            PaintBand(painter, sample->GetFrom(), sample->GetTo());
        }
    }
    if (m_HeadYaws) {
        for (int i = 0; i < m_HeadYaws->GetSampleCount(); ++i) {
            const HeadYawSample* sample = m_HeadYaws->GetSample(i);
            PaintBand(painter, sample->GetFrom(), sample->GetTo());
        }
    }
}
