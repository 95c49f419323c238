#ifndef SLITTEDAXIS_H
#define SLITTEDAXIS_H

#include "Visualizers/TimeIntensityGraph/timeaxis.h"

// A time axis that magnifies the middle of its span: indices up to the
// middle follow a square curve, those after it a square-root curve. Pixels
// map back to indices linearly.
class SlittedAxis : public TimeAxis
{
public:
    SlittedAxis();

    float IndexToPixel(int index) override;
    // Both curves rise with the index, so lines bisect this axis as well.
    bool IsMonotonic() const override { return true; }

    // The slitted curve of a section of the given pixel width and last
    // index (also used for the lens section of the lens axes).
    static float SlittedOffset(float width, int lastIndex, int index);
};

#endif // SLITTEDAXIS_H
