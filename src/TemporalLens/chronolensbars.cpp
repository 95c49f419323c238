/*
 * Does plain pixel arithmetic for an overview bar and its lens. The geometry methods hold a bar
 * between minX and maxX. The free functions turn a dragged pixel span into an ordered span or a
 * row range, and centre lens and bar on each other.
 */
#include "chronolensbars.h"

#include "Visualizers/TimeIntensityGraph/timeaxis.h"

bool ChronoBarGeometry::Accepts(double x, double width) const
{
    return x + width + positionX < maxX && x + positionX >= minX && width > 5.0;
}

double ChronoBarGeometry::ClampPosition(double x) const
{
    // The right limit is tested first: with rectX 5, rectWidth 20 and maxX 100, x = 90 gives 75.
    if (rectX + rectWidth + x >= maxX)
        return maxX - rectX - rectWidth;
    if (rectX + x < minX)
        return minX - rectX;
    return x;
}

double ChronoBarGeometry::KeyStep(int direction) const
{
    const double wanted = rectX + 10.0 * (direction < 0 ? -1.0 : 1.0);
    // The right limit first, so a bar wider than the span keeps its left
    // edge on the axis.
    return std::max(minX - positionX, std::min(wanted, maxX - positionX - rectWidth));
}

int ChronoBarGeometry::Left() const
{
    return TimeAxis::SafeTruncate(positionX + rectX);
}

int ChronoBarGeometry::Right() const
{
    // Adds the width to the already whole left edge, not to the unrounded position.
    return TimeAxis::SafeTruncate(double(Left()) + rectWidth);
}

namespace ChronoLensRules {

QPair<double, double> OrderedSpan(double left, double width, double minX, double maxX)
{
    // A leftward drag has a negative width: left 50, width -80 within 0..100 becomes -30..50, then
    // (0, 50).
    double a = left;
    double b = left + width;
    if (b < a)
        std::swap(a, b);
    a = std::min(std::max(a, minX), maxX);
    b = std::min(std::max(b, minX), maxX);
    return qMakePair(a, b - a);
}

QPair<int, int> RowsUnder(TimeAxis* axis, double left, double right, int firstRow, int lastRow)
{
    if (!axis || lastRow < firstRow)
        return qMakePair(-1, -1);
    // PixelToIndex counts from firstRow, so the offset comes before the clamp.
    int from = firstRow + axis->PixelToIndex(float(left));
    int to = firstRow + axis->PixelToIndex(float(right));
    if (to < from)
        std::swap(from, to);
    from = std::min(std::max(from, firstRow), lastRow);
    to = std::min(std::max(to, firstRow), lastRow);
    return qMakePair(from, to);
}

double CentredLensX(int barLeft, double lensWidth, double barWidth)
{
    return double(barLeft) - lensWidth / 2.0 + barWidth / 2.0;
}

double CentredBarX(double lensX, double lensWidth, double barWidth)
{
    return lensX + lensWidth / 2.0 - barWidth / 2.0;
}

} // namespace ChronoLensRules
