#include "lensbreaks.h"

#include "Visualizers/TimeIntensityGraph/timeaxis.h"
#include "smoothaxis.h"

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
    QVector<LensBreak> breaks{{0, 0.0, true}};
    const auto* smooth = dynamic_cast<const SmoothAxis*>(axis);
    if (smooth)
        breaks.append({smooth->GetLeftZoneStartIndex(), double(smooth->GetLeftZoneStartPixel()), true});
    breaks.append({first, double(axis->GetLensStartPixel()), false});
    breaks.append({last, double(axis->GetLensEndPixel()), false});
    if (smooth)
        breaks.append({smooth->GetRightZoneEndIndex(), double(smooth->GetRightZoneEndPixel()), true});
    breaks.append({items, double(width), true});
    return breaks;
}
