/*
 * Samples the colour scheme into a horizontal gradient, fills the bar with it and frames it.
 */
#include "linearcolormap.h"

#include "DataHandler/colormap.h"

#include <QLinearGradient>
#include <QPainter>

void LinearColorMap::Paint(QPainter& painter)
{
    painter.setPen(QPen(Qt::black));
    QLinearGradient gradient(QPointF(0, 0), QPointF(m_Width - 1, 0));
    // 101 stops, at 0, 0.01, ..., 1 (each position computed, not summed).
    for (int k = 0; k <= 100; ++k) {
        const float p = float(k) / 100.0f;
        float r = 0.0f;
        float g = 0.0f;
        float b = 0.0f;
        ColorMap::GetColor(p, &r, &g, &b, 3);
        gradient.setColorAt(double(p), QColor(int(r * 255.0f), int(g * 255.0f), int(b * 255.0f), 255));
    }
    painter.fillRect(QRect(0, 0, m_Width, m_Height), gradient);
    // Without this the painter's current brush could fill the frame and cover the gradient.
    painter.setBrush(Qt::NoBrush);
    // A one-pixel outline reaches one pixel beyond the given size, so 99 x 29 frames a 100 x 30
    // bar.
    painter.drawRect(QRect(0, 0, m_Width - 1, m_Height - 1));
}
