/*
 * Draws a vertical line with ticks and numbers to its left, then a turned title. Pixel y grows
 * downwards, so Paint subtracts the offset from ValueToPixel from the start y.
 */
#include "pathverticalaxis.h"

#include <QFontMetrics>
#include <QPainter>
#include <cmath>

double PathVerticalAxis::ValueToPixel(double value) const
{
    return (m_StartPoint.y() - m_EndPoint.y()) * (value - m_Minimum) / Span();
}

void PathVerticalAxis::Paint(QPainter& painter)
{
    painter.setPen(QPen(Qt::black));
    painter.drawLine(m_StartPoint, m_EndPoint);
    const QFontMetrics metrics(painter.font());
    const double x = m_StartPoint.x();
    const QVector<double> values = TickValues();
    const QStringList texts = TickTexts();
    for (int k = 0; k < values.size(); ++k) {
        const double y = m_StartPoint.y() - ValueToPixel(values[k]);
        // A non-finite y has no defined conversion to int below.
        if (!std::isfinite(y))
            continue;
        painter.drawLine(QPointF(x - 5.0, y), QPointF(x, y));
        const QString& text = texts[k];
        painter.drawText(QPoint(int(x - metrics.horizontalAdvance(text) - 3.0), int(y)), text);
    }
    painter.save();
    // Turned by 270 degrees, the title runs upwards from this origin, so starting half its width
    // below the axis middle centres it.
    painter.translate(int(x - 30.0),
                      int((m_StartPoint.y() + m_EndPoint.y()) / 2.0 + metrics.horizontalAdvance(m_Label) / 2.0));
    painter.rotate(270);
    painter.drawText(0, 0, m_Label);
    painter.restore();
}
