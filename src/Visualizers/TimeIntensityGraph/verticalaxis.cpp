#include "verticalaxis.h"

#include "timeaxis.h"

#include <QFontMetrics>
#include <QPainter>
#include <cmath>

VerticalAxis::VerticalAxis(int attributeID)
    : m_AttributeID(attributeID)
{
}

float VerticalAxis::Span() const
{
    const float span = m_Maximum - m_Minimum;
    return span == 0.0f ? 1.0f : span;
}

float VerticalAxis::ValueToPixel(float value) const
{
    const float height = float(m_StartPoint.y() - m_EndPoint.y());
    return height * (value - m_Minimum) / Span();
}

float VerticalAxis::PixelToValue(float y) const
{
    const float height = float(m_StartPoint.y() - m_EndPoint.y());
    if (height == 0.0f)
        return m_Minimum;
    return Span() * (float(m_StartPoint.y()) - y) / height + m_Minimum;
}

QVector<float> VerticalAxis::TickValues() const
{
    QVector<float> ticks;
    if (m_Maximum < m_Minimum)
        return ticks;
    if (!std::isfinite(m_Minimum))
        return ticks;
    const double span = double(m_Maximum) - double(m_Minimum);
    // Each tick is computed from the minimum, never by adding steps: in
    // single precision a step below half an ulp of the value would never
    // reach the maximum.
    if (span == 0.0 || !std::isfinite(span)) {
        ticks.append(m_Minimum);
        return ticks;
    }
    for (int k = 0; k < 5; ++k)
        ticks.append(float(double(m_Minimum) + k * span / 5.0));
    ticks.append(m_Maximum);
    return ticks;
}

QString VerticalAxis::TickText(float value)
{
    return QString::number(std::floor(double(value) * 100.0 + 0.5) / 100.0, 'g', 6);
}

void VerticalAxis::Paint(QPainter& painter)
{
    if (!m_Visible)
        return;
    PaintTicks(painter, 0);
    const QFontMetrics metrics(painter.font());
    const int x = TimeAxis::SafeTruncate(m_StartPoint.x() - 30.0);
    const int y = TimeAxis::SafeTruncate(metrics.horizontalAdvance(m_Label) / 2.0
                                         + (m_StartPoint.y() + m_EndPoint.y()) / 2.0);
    painter.save();
    painter.translate(x, y);
    painter.rotate(270);
    painter.drawText(0, 0, m_Label);
    painter.restore();
}

void VerticalAxis::PaintTicks(QPainter& painter, int xOffset)
{
    painter.setPen(QPen(m_PenColor));
    const double x = xOffset + m_StartPoint.x();
    painter.drawLine(QPointF(x, m_StartPoint.y()), QPointF(xOffset + m_EndPoint.x(), m_EndPoint.y()));
    const QFontMetrics metrics(painter.font());
    const QVector<float> ticks = TickValues();
    for (float value : ticks) {
        const float y = float(m_StartPoint.y()) - ValueToPixel(value);
        if (!std::isfinite(y))
            continue;
        painter.drawLine(QPointF(x - 5.0, double(y)), QPointF(x, double(y)));
        const QString text = TickText(value);
        const int textX = TimeAxis::SafeTruncate(x - metrics.horizontalAdvance(text) - 8.0);
        const int textY = TimeAxis::SafeTruncate(double(y) + 3.0) + m_LabelOffset;
        painter.drawText(textX, textY, text);
    }
}
