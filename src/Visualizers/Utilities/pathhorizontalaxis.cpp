/*
 * Draws a horizontal line with ticks and their numbers below it. Paint adds the start x to the
 * offset that ValueToPixel returns for each tick value.
 */
#include "pathhorizontalaxis.h"

#include <QFontMetrics>
#include <QPainter>
#include <cmath>

double PathHorizontalAxis::ValueToPixel(double value) const
{
    // From x 100 to 300 with a range of 0 to 10, the value 5 gives 200 * 5 / 10 = 100.
    return (m_EndPoint.x() - m_StartPoint.x()) * (value - m_Minimum) / Span();
}

void PathHorizontalAxis::Paint(QPainter& painter)
{
    painter.setPen(QPen(Qt::black));
    painter.drawLine(m_StartPoint, m_EndPoint);
    const QFontMetrics metrics(painter.font());
    const double y = m_StartPoint.y();
    const QVector<double> values = TickValues();
    const QStringList texts = TickTexts();
    for (int k = 0; k < values.size(); ++k) {
        const double x = m_StartPoint.x() + ValueToPixel(values[k]);
        if (!std::isfinite(x))
            continue;
        painter.drawLine(QPointF(x, y + 5.0), QPointF(x, y));
        painter.drawText(QPoint(int(x), int(y + metrics.height() + 3.0)), texts[k]);
    }
}
