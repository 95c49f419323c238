#include "slittedaxis.h"

#include <cmath>

SlittedAxis::SlittedAxis() = default;

float SlittedAxis::SlittedOffset(float width, int lastIndex, int index)
{
    // A section without items (last index -1) is taken as one of a single
    // step, as the linear mapping takes it; its half would have no root.
    const double half = double(lastIndex < 0 ? 1 : lastIndex) / 2.0;
    const double k = double(index);
    const double w2 = double(width) / 2.0;
    if (k < half) {
        double hh = half * half;
        if (hh == 0.0)
            hh = 1.0;
        return float(w2 * (k * k / hh));
    }
    double root = std::sqrt(half);
    if (root == 0.0)
        root = 1.0;
    return float(w2 + w2 * std::sqrt(k - half) / root);
}

float SlittedAxis::IndexToPixel(int index)
{
    const float width = float(m_EndPoint.x() - m_StartPoint.x());
    return SlittedOffset(width, m_LastIndex, index);
}
