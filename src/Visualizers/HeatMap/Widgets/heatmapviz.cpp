/*
 * Draws an array of floats as coloured vertical lines into a pixmap, which paintEvent then only
 * copies to the screen. SetValues and resizeEvent both go through RepaintCache, the one place
 * where the pixmap is replaced. The array is read again at each rebuild, so it must stay alive
 * while it is set, and values changed in place show only after another RepaintCache.
 */
#include "Visualizers/HeatMap/Widgets/heatmapviz.h"

#include "DataHandler/colormap.h"

#include <QPainter>
#include <QPixmap>
#include <algorithm>

HeatMapViz::HeatMapViz(QWidget* parent)
    : QWidget(parent)
{
    setMinimumHeight(30);
}

HeatMapViz::~HeatMapViz()
{
    delete m_Cache;
}

void HeatMapViz::SetValues(float* values, int count)
{
    m_Values = values;
    m_Count = values ? std::max(count, 0) : 0;
    RepaintCache();
}

void HeatMapViz::RepaintCache()
{
    delete m_Cache;
    // At least one pixel each way, since a painter cannot draw on a null pixmap.
    m_Cache = new QPixmap(std::max(1, width()), std::max(1, height()));
    PaintCache(m_Cache);
    update();
}

void HeatMapViz::PaintCache(QPixmap* cache)
{
    QPainter painter(cache);
    painter.fillRect(cache->rect(), Qt::white);
    if (!m_Values || m_Count <= 0)
        return;
    const double w = width();
    const int h = height();
    for (int i = 0; i < m_Count; ++i) {
        float r = 0.0f;
        float g = 0.0f;
        float b = 0.0f;
        ColorMap::GetColor(m_Values[i], &r, &g, &b, 2);
        painter.setPen(QColor::fromRgbF(double(r), double(g), double(b)));
        // Value 30 of 60 at width 300 lands at x = 150.
        const double x = double(i) * w / m_Count;
        painter.drawLine(QPointF(x, 0), QPointF(x, h));
    }
}

void HeatMapViz::paintEvent(QPaintEvent*)
{
    if (!m_Cache)
        return;
    QPainter painter(this);
    painter.drawPixmap(0, 0, *m_Cache);
}

void HeatMapViz::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    RepaintCache();
}
