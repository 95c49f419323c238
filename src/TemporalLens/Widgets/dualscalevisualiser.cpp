/*
 * Draws series of data position and pixel pairs as translucent areas over a light grid. Changes of
 * data size, visible width or widget size go through LayoutAxes, which places both axes and asks
 * for a repaint. Window and export share PaintChart, which places the axes once more and then
 * draws grid, axes and series, later series over earlier ones.
 */
#include "dualscalevisualiser.h"

#include "TemporalLens/Visualizers/dualscaleseries.h"
#include "Visualizers/TimeIntensityGraph/timeaxis.h"

#include <QPainter>
#include <QPolygonF>

DualScaleVisualiser::DualScaleVisualiser(QWidget* parent)
    : QWidget(parent)
{
    LayoutAxes();
}

// Defined here because the header just declares DualScaleSeries, and the unique_ptr members need
// the full type to delete it.
DualScaleVisualiser::~DualScaleVisualiser() = default;

void DualScaleVisualiser::SetDataSize(int items)
{
    m_DataSize = items;
    LayoutAxes();
}

void DualScaleVisualiser::SetVisWidth(int pixels)
{
    m_VisWidth = pixels;
    LayoutAxes();
}

void DualScaleVisualiser::AddSeries(DualScaleSeries* series)
{
    if (!series)
        return;
    // Ownership passes to the list, so the caller must not delete the series or add the same
    // pointer twice.
    m_Series.emplace_back(series);
    update();
}

void DualScaleVisualiser::LayoutAxes()
{
    PlaceAxes();
    update();
}

// Kept apart from LayoutAxes so that PaintChart can place the axes without calling update(), which
// would ask for another repaint during painting.
void DualScaleVisualiser::PlaceAxes()
{
    const double w = width();
    const double h = height();
    // Both axes start at the same corner. In a widget of 600 by 600 that is (15, 580); the
    // horizontal axis ends at (580.5, 580) and the vertical one at (15, 20).
    m_HorizontalAxis.SetStartPoint(QPointF(15, h - 20));
    m_HorizontalAxis.SetEndPoint(QPointF(w - 19.5, h - 20));
    m_HorizontalAxis.SetItemCount(m_DataSize);
    m_HorizontalAxis.SetLabel(tr("Data Position"));
    m_VerticalAxis.SetStartPoint(QPointF(15, h - 20));
    m_VerticalAxis.SetEndPoint(QPointF(15, 20));
    m_VerticalAxis.SetItemCount(m_VisWidth);
    m_VerticalAxis.SetLabel(tr("Pixel Position"));
}

void DualScaleVisualiser::PaintChart(QPainter& painter)
{
    // A hidden widget hears of a resize only when it shows: the axes follow
    // the size it has now.
    PlaceAxes();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.fillRect(rect(), Qt::white);

    const QPointF hStart = m_HorizontalAxis.GetStartPoint();
    const QPointF hEnd = m_HorizontalAxis.GetEndPoint();
    const QPointF vStart = m_VerticalAxis.GetStartPoint();
    const QPointF vEnd = m_VerticalAxis.GetEndPoint();

    painter.setPen(QPen(Qt::black, 1));
    painter.setOpacity(0.2);
    const int right = TimeAxis::SafeTruncate(hEnd.x());
    for (int x = TimeAxis::SafeTruncate(hStart.x()); x <= right; x += 10)
        painter.drawLine(x, TimeAxis::SafeTruncate(vStart.y()), x, TimeAxis::SafeTruncate(vEnd.y()));
    const int bottom = TimeAxis::SafeTruncate(vStart.y());
    for (int y = TimeAxis::SafeTruncate(vEnd.y()); y < bottom; y += 10)
        painter.drawLine(TimeAxis::SafeTruncate(hStart.x()), y, right, y);
    painter.setOpacity(1.0);

    m_HorizontalAxis.Paint(painter);
    m_VerticalAxis.Paint(painter);

    for (const std::unique_ptr<DualScaleSeries>& series : m_Series) {
        // A single point spans no area.
        if (series->GetPointCount() < 2)
            continue;
        QPolygonF polygon;
        for (const QPair<int, double>& point : series->m_Points) {
            const double pixel = double(TimeAxis::SafeTruncate(point.second));
            // Map gives a distance from the axis start. It is added for x but subtracted for y,
            // because widget y grows downwards.
            polygon << QPointF(hStart.x() + double(m_HorizontalAxis.Map(float(point.first))),
                               vStart.y() - double(m_VerticalAxis.Map(float(pixel))));
        }
        const double lastX = hStart.x() + double(m_HorizontalAxis.Map(float(series->m_Points.last().first)));
        const double firstX = hStart.x() + double(m_HorizontalAxis.Map(float(series->m_Points.first().first)));
        // Two corners on the baseline, under the last and the first point, close the area: a
        // series of two points becomes a polygon of four.
        polygon << QPointF(lastX, hStart.y()) << QPointF(firstX, hStart.y());
        painter.setOpacity(0.3);
        painter.setBrush(QBrush(series->m_Color, Qt::SolidPattern));
        painter.drawPolygon(polygon, Qt::OddEvenFill);
    }
    painter.setOpacity(1.0);
    painter.setBrush(Qt::NoBrush);
}

void DualScaleVisualiser::paintEvent(QPaintEvent* event)
{
    Q_UNUSED(event)
    QPainter painter(this);
    PaintChart(painter);
}

void DualScaleVisualiser::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    LayoutAxes();
}
