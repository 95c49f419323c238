#include "pathhorizontalaxis.h"

#include <QFontMetrics>
#include <QPainter>
#include <cmath>

float PathHorizontalAxis::ValueToPixel(float value) const
{
    return float(m_EndPoint.x() - m_StartPoint.x()) * (value - m_Minimum) / Span();
}

void PathHorizontalAxis::Paint(QPainter& painter)
{
    painter.setPen(QPen(Qt::black));
    painter.drawLine(m_StartPoint, m_EndPoint);
    const QFontMetrics metrics(painter.font());
    const double y = m_StartPoint.y();
    for (float value : TickValues()) {
        const double x = m_StartPoint.x() + double(ValueToPixel(value));
        if (!std::isfinite(x))
            continue;
        painter.drawLine(QPointF(x, y + 5.0), QPointF(x, y));
        painter.drawText(QPoint(int(x), int(y + metrics.height() + 3.0)), TickText(value));
    }
}
