#include "lensbreaks.h"

#include "Visualizers/TimeIntensityGraph/timeaxis.h"
#include "smoothaxis.h"

#include <cmath>

int LensVisibleWidth(const NonLinearAxis* axis)
{
    return axis ? TimeAxis::SafeTruncate(axis->GetEndPoint().x() - axis->GetStartPoint().x()) : 0;
}

QVector<LensBreak> LensBreaks(const NonLinearAxis* axis, int items)
{
    if (!axis)
        return {};
    const int width = LensVisibleWidth(axis);
    const int first = axis->GetLensStartIndex();
    const int last = axis->GetLensEndIndex();
    if (first < 0 || last < 0)
        return {{0, 0.0, true}, {items, double(width), true}};
    // The axis keeps its lens and zone pixels in the widget's frame, while
    // the visible width counts from the axis start: every point is taken to
    // the axis's frame, so that the stretches add up to the width.
    const double start = axis->GetStartPoint().x();
    const bool wholeStart = std::floor(start) == start;
    QVector<LensBreak> breaks{{0, 0.0, true}};
    const auto* smooth = dynamic_cast<const SmoothAxis*>(axis);
    if (smooth)
        breaks.append({smooth->GetLeftZoneStartIndex(), double(smooth->GetLeftZoneStartPixel()) - start, wholeStart});
    breaks.append({first, double(axis->GetLensStartPixel()) - start, false});
    breaks.append({last, double(axis->GetLensEndPixel()) - start, false});
    if (smooth)
        breaks.append({smooth->GetRightZoneEndIndex(), double(smooth->GetRightZoneEndPixel()) - start, wholeStart});
    breaks.append({items, double(width), true});
    return breaks;
}
