#ifndef LENSBREAKS_H
#define LENSBREAKS_H

#include <QVector>

class NonLinearAxis;

// Where a lens axis changes its pixels per item, as (data index, pixel)
// points from row 0 at pixel 0 to the item count at the axis's visible
// width, every pixel counted from the axis start: without a lens those two; with one also the lens's first and last
// index at its edges, and on a smooth axis the transition zones' outer
// indices at their outer pixels before and after them. The study windows
// print the stretches between neighbouring points as their statistics and
// draw them as their chart's series.
struct LensBreak
{
    int index;
    double pixel;
    // The pixel is a whole number (the axis ends and the zone pixels).
    bool whole;
};

// The visible width: the axis's end x less its start x, truncated.
int LensVisibleWidth(const NonLinearAxis* axis);
// Lens indices as the axis keeps them; a lens counts while both are 0 or
// more. An empty list without an axis.
QVector<LensBreak> LensBreaks(const NonLinearAxis* axis, int items);

#endif // LENSBREAKS_H
