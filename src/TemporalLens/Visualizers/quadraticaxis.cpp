#include "quadraticaxis.h"

#include <cmath>

QuadraticAxis::QuadraticAxis(int direction)
    : m_Direction(direction)
{
}

float QuadraticAxis::IndexToPixel(int index)
{
    const double width = double(float(m_EndPoint.x() - m_StartPoint.x()));
    const double n = double(m_LastIndex);
    const double i = double(index);
    if (m_Direction == 0) {
        double n2 = n * n;
        if (n2 == 0.0)
            n2 = 1.0;
        return float(width * (i * i / n2));
    }
    // Past the last index (and on an axis without items) the roots would
    // be of negative numbers: the curve stays at its end there.
    double root = n > 0.0 ? std::sqrt(n) : 1.0;
    if (root == 0.0)
        root = 1.0;
    return float(width * std::sqrt(std::max(0.0, n - i)) / root);
}

QVector<IndexRange> QuadraticAxis::MonotonePieces(int first, int last)
{
    // The square falls over negative indices and rises from 0; the root
    // only falls.
    if (m_Direction != 0)
        return first > last ? QVector<IndexRange>() : QVector<IndexRange>{{first, last}};
    return SplitBySection(first, last, {0}, [](int i) { return i < 0; });
}
