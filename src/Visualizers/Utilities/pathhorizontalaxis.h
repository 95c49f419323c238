#ifndef PATHHORIZONTALAXIS_H
#define PATHHORIZONTALAXIS_H

#include "pathaxisbase.h"

class QPainter;

// The horizontal value axis of a track drawing: start point at the minimum
// (left), end point at the maximum (right), numbered ticks below the line.
class PathHorizontalAxis : public PathAxisBase
{
public:
    PathHorizontalAxis() = default;

    // Offset from start x: (end x - start x) * (v - minimum) / span, a zero
    // span taken as 1.
    double ValueToPixel(double value) const;
    void Paint(QPainter& painter);
};

#endif // PATHHORIZONTALAXIS_H
