#ifndef PATHVERTICALAXIS_H
#define PATHVERTICALAXIS_H

#include "pathaxisbase.h"

class QPainter;

// The vertical value axis of a track drawing: start point at the minimum
// (bottom), end point at the maximum (top), numbered ticks on the left and
// the title reading upwards 30 pixels left of the line.
class PathVerticalAxis : public PathAxisBase
{
public:
    PathVerticalAxis() = default;

    // Offset to subtract from start y: (start y - end y) * (v - minimum) /
    // span, a zero span taken as 1.
    double ValueToPixel(double value) const;
    void Paint(QPainter& painter);
};

#endif // PATHVERTICALAXIS_H
