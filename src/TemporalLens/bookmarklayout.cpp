/*
 * Converts between data rows and pixels for stacks and their markers, and shares a row's width
 * among its stacks. One direction places things: LayoutRow, PlaceNewStack and the two Marker
 * functions turn rows into x and width. The other reads a dragged marker or band back into rows,
 * and there FitRows has the last word, so the result is ordered and within the limits. No state is
 * kept between calls; results depend on the arguments and the axis passed in.
 */
#include "bookmarklayout.h"

#include "Visualizers/TimeIntensityGraph/timeaxis.h"

#include <algorithm>
#include <numeric>

namespace {

int Clamp(int value, int lo, int hi)
{
    return std::max(lo, std::min(value, hi));
}

// Orders a range and cuts it to [lo, hi].
void FitRows(int lo, int hi, int& from, int& to)
{
    if (from > to)
        std::swap(from, to);
    // The end is cut against the start just fitted, so the range cannot come out reversed. With
    // limits 0 and 100, the pair 120, 90 is swapped and becomes 90, 100; a range wholly past the
    // limit collapses to 100, 100.
    from = Clamp(from, lo, hi);
    to = Clamp(to, from, hi);
}

} // namespace

std::vector<BookmarkLayout::Placement> BookmarkLayout::LayoutRow(float parentWidth,
                                                                 const std::vector<RowEntry>& entries, bool itemWidth)
{
    std::vector<int> candidates;
    long long rows = 0;
    for (int i = 0; i < int(entries.size()); ++i) {
        const RowEntry& e = entries[size_t(i)];
        if (e.hidden || (e.overlaid && !e.primary))
            continue;
        candidates.push_back(i);
        rows += e.last - e.first;
    }
    std::stable_sort(candidates.begin(), candidates.end(),
                     [&entries](int a, int b) { return entries[size_t(a)].first < entries[size_t(b)].first; });
    const int n = int(candidates.size());
    std::vector<Placement> placements;
    if (n == 0)
        return placements;
    // Falls back to equal shares when the rows add up to 0, which would otherwise be the divisor
    // below.
    const bool byRows = itemWidth && rows > 0;
    // Each share is the exact floor of rows x space / all rows: a unit
    // taken first in single precision makes a lone stack of some row counts
    // (145, 159, 163, ...) a pixel short of the space it should fill.
    const double space = double(parentWidth) - double(kGap * n);
    float x = 0.0f;
    for (int i : candidates) {
        const RowEntry& e = entries[size_t(i)];
        // For a width of 310 and stacks of 10 and 20 rows, two gaps leave 300 pixels, so the
        // widths are 100 and 200 and the stacks start at 0 and 105.
        const double share = byRows ? double(e.last - e.first) * space / double(rows) : space / double(n);
        const int width = TimeAxis::SafeTruncate(share);
        placements.push_back({i, x, width});
        x = x + float(width) + float(kGap);
    }
    return placements;
}

// Returns positions in the given list, not ranks: edges 30, 10, 20 give 1, 2, 0.
std::vector<int> BookmarkLayout::OrderByLeftEdge(const std::vector<float>& leftEdges)
{
    std::vector<int> order(leftEdges.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(),
                     [&leftEdges](int a, int b) { return leftEdges[size_t(a)] < leftEdges[size_t(b)]; });
    return order;
}

bool BookmarkLayout::RowNeedsRelayout(const std::vector<std::pair<int, int>>& rowsByLeftEdge)
{
    auto inside = [](int row, const std::pair<int, int>& range) { return row > range.first && row < range.second; };
    for (size_t i = 0; i + 1 < rowsByLeftEdge.size(); ++i) {
        const std::pair<int, int>& a = rowsByLeftEdge[i];
        const std::pair<int, int>& b = rowsByLeftEdge[i + 1];
        // Only direct neighbours are compared. Rows 30 to 40 left of rows 5 to 15 ask for a new
        // layout; rows 10 to 20 there do not, because 10 lies inside 5 to 15.
        if (a.first > b.first && !inside(a.first, b) && !inside(a.second, b))
            return true;
    }
    return false;
}

BookmarkLayout::NewStack BookmarkLayout::PlaceNewStack(TimeAxis& axis, int indexBase, float xOffset, int from, int to,
                                                       float zoom)
{
    const float start = float(axis.GetStartPoint().x());
    NewStack stack;
    // Both marker edges are truncated before the width is taken, so the marker ends exactly on its
    // truncated right edge. Edges at 10.6 and 20.4 give 10 and 20 and a width of 10, where
    // truncating the difference of 9.8 would give 9.
    stack.markerX = TimeAxis::SafeTruncate(start + axis.IndexToPixel(from - indexBase) + xOffset);
    const int x2 = TimeAxis::SafeTruncate(start + axis.IndexToPixel(to - indexBase) + xOffset);
    stack.markerWidth = x2 - stack.markerX;
    stack.stackWidth = float(stack.markerWidth) * zoom;
    // The stack grows evenly to both sides of the marker's middle. A marker at 100, 50 wide, with
    // zoom 2 gives a stack 100 wide at x 75; near the left edge x can be negative.
    const float middle = float(stack.markerX) + float(stack.markerWidth) / 2.0f;
    stack.stackX = middle - stack.stackWidth / 2.0f;
    return stack;
}

void BookmarkLayout::MarkerOnRoot(TimeAxis& axis, int first, int last, float& x, int& width)
{
    x = float(axis.GetStartPoint().x()) + axis.IndexToPixel(first);
    width = TimeAxis::SafeTruncate(axis.IndexToPixel(last) - axis.IndexToPixel(first));
}

void BookmarkLayout::MarkerOnStack(TimeAxis& parentAxis, int parentFirst, float parentRectX, int first, int last,
                                   float& x, int& width)
{
    x = float(parentAxis.GetStartPoint().x()) + parentAxis.IndexToPixel(first - parentFirst) + parentRectX;
    // Takes the width as the pixel of a row count, which equals the distance between the two rows
    // only while the axis is linear and maps index 0 to pixel 0.
    width = TimeAxis::SafeTruncate(parentAxis.IndexToPixel(last - first));
}

void BookmarkLayout::RowsUnderBand(TimeAxis& axis, int indexBase, float xOffset, float bandX, float bandWidth, int lo,
                                   int hi, int& from, int& to)
{
    // The offset is taken off before the axis is asked and the base row added afterwards, the
    // reverse of the steps in PlaceNewStack.
    from = indexBase + axis.PixelToIndex(bandX - xOffset);
    to = indexBase + axis.PixelToIndex(bandX + bandWidth - xOffset);
    FitRows(lo, hi, from, to);
}

BookmarkLayout::MarkerRows BookmarkLayout::RowsFromRootMarker(TimeAxis& rootAxis, float rootRectX, float left,
                                                              float width, int rowCount)
{
    MarkerRows rows;
    rows.from = rootAxis.PixelToIndex(left);
    rows.to = rootAxis.PixelToIndex(left + width);
    const float start = float(rootAxis.GetStartPoint().x());
    if (rows.from < 0) {
        rows.clamped = true;
        rows.markerX = start + 1.0f + rootRectX;
        rows.from = 0;
        rows.to = rootAxis.PixelToIndex(width + start) + 1;
    }
    // Checked after the left clamp and on its result, so for a marker too wide for the plot this
    // branch decides markerX. With an axis end at 800 and a width of 100, the marker goes to 700
    // and its first row is read there.
    if (rows.to > rowCount - 2) {
        rows.clamped = true;
        rows.markerX = float(rootAxis.GetEndPoint().x()) - width;
        rows.from = rootAxis.PixelToIndex(rows.markerX);
        rows.to = rowCount - 2;
    }
    // With no rows the end above may be -2; the lower limit of 0 turns the result into the empty
    // range 0, 0.
    FitRows(0, std::max(0, rowCount), rows.from, rows.to);
    return rows;
}

BookmarkLayout::MarkerRows BookmarkLayout::RowsFromStackMarker(TimeAxis& parentAxis, float parentRectX,
                                                               float parentRectWidth, int parentFirst, int parentLast,
                                                               float left, float width)
{
    MarkerRows rows;
    // Index 0 of the parent's axis is the row parentFirst, and its pixels count from the parent's
    // rectangle, hence the shift before and after the lookup.
    rows.from = parentFirst + parentAxis.PixelToIndex(left - parentRectX);
    rows.to = parentFirst + parentAxis.PixelToIndex(left + width - parentRectX);
    if (rows.from < parentFirst) {
        rows.clamped = true;
        rows.markerX = parentRectX;
        rows.from = parentFirst;
        rows.to = parentFirst + parentAxis.PixelToIndex(width - parentRectX) + 1;
    }
    if (rows.to > parentLast) {
        rows.clamped = true;
        rows.markerX = parentRectX + parentRectWidth - width;
        rows.from = parentLast - parentAxis.PixelToIndex(width - parentRectX) - 1;
        rows.to = parentLast;
    }
    // Holds the rows within the parent whatever the branches above produced. It does not touch
    // markerX, which is set only when one of them ran.
    FitRows(parentFirst, parentLast, rows.from, rows.to);
    return rows;
}
