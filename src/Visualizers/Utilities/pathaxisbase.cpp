#include "pathaxisbase.h"

#include <cmath>

float PathAxisBase::Span() const
{
    const float span = m_Maximum - m_Minimum;
    return span == 0.0f ? 1.0f : span;
}

QVector<float> PathAxisBase::TickValues() const
{
    QVector<float> ticks;
    if (!(m_Maximum >= m_Minimum))
        return ticks;
    const double span = double(m_Maximum) - double(m_Minimum);
    // Ticks are computed from the minimum, never by adding up steps: a step
    // below half an ulp of the value would never reach the maximum.
    if (span == 0.0 || !std::isfinite(span)) {
        ticks.append(m_Minimum);
        return ticks;
    }
    for (int k = 0; k < 5; ++k)
        ticks.append(float(double(m_Minimum) + k * span / 5.0));
    ticks.append(m_Maximum);
    return ticks;
}

QString PathAxisBase::TickText(float value)
{
    return QString::number(std::floor(double(value) * 100.0 + 0.5) / 100.0, 'g', 6);
}
