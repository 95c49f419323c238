#include "pathaxisbase.h"

#include "Visualizers/TimeIntensityGraph/verticalaxis.h"

#include <cmath>

double PathAxisBase::Span() const
{
    const double span = m_Maximum - m_Minimum;
    return span == 0.0 ? 1.0 : span;
}

QVector<double> PathAxisBase::TickValues() const
{
    QVector<double> ticks;
    if (!(m_Maximum >= m_Minimum))
        return ticks;
    const double span = m_Maximum - m_Minimum;
    // Ticks are computed from the minimum, never by adding up steps: a step
    // below half an ulp of the value would never reach the maximum.
    if (span == 0.0 || !std::isfinite(span)) {
        ticks.append(m_Minimum);
        return ticks;
    }
    for (int k = 0; k < 5; ++k)
        ticks.append(m_Minimum + k * span / 5.0);
    ticks.append(m_Maximum);
    return ticks;
}

QStringList PathAxisBase::TickTexts() const
{
    return VerticalAxis::TickNumbers(TickValues(), m_Maximum - m_Minimum);
}
