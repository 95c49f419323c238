#ifndef BOOKMARKLAYOUT_H
#define BOOKMARKLAYOUT_H

#include <utility>
#include <vector>

class TimeAxis;

// The geometry rules of the bookmark scene, apart from its graphics items:
// how a row of stacks shares its parent's width, when a row is out of order
// after a marker drag, where a new stack and a range marker go, and which
// rows a marker or a marked band stands for. The items gather the numbers
// (ranges, widths, axes), call these and apply the answer, so every rule can
// be tested on plain values.
//
// Axes map as the plots do: the x of index i is the axis start x plus
// IndexToPixel(i), the index under x is PixelToIndex(x); sums turned into
// whole pixels are truncated toward zero.
namespace BookmarkLayout {

constexpr int kGap = 5; // pixels between two stacks of a row

// One stack below a parent, as the layout sees it.
struct RowEntry
{
    int first = 0;
    int last = 0;
    bool hidden = false;   // minimised (a peek counts as shown)
    bool overlaid = false; // member of an overlay group
    bool primary = false;  // the group member the layout still places
};

// Where the layout puts one stack: the entry's index in the given list, its
// x under the parent and its new width.
struct Placement
{
    int entry = 0;
    float x = 0.0f;
    int width = 0;
};

// The stacks a relayout places, sorted by first row (equal first rows keep
// their list order): shown stacks that are not the secondary members of an
// overlay group. They share parentWidth less a 5 px gap per stack, in
// proportion to their rows (itemWidth) or equally, from x 0. A row whose
// stacks all show no rows is shared equally.
std::vector<Placement> LayoutRow(float parentWidth, const std::vector<RowEntry>& entries, bool itemWidth);

// The order of a row by the stacks' left edges (stable), as the order check
// sorts its list.
std::vector<int> OrderByLeftEdge(const std::vector<float>& leftEdges);
// Whether a row, given as (first, last) in left-edge order, must be laid out
// again: some stack starts after its right neighbour while neither of its
// ends lies strictly inside the neighbour's rows.
bool RowNeedsRelayout(const std::vector<std::pair<int, int>>& rowsByLeftEdge);

// A new stack below a plot: its marker covers [markerX, markerX + markerWidth)
// on the parent, the stack is zoom times as wide as the marker and centred
// under it. indexBase is the row at axis index 0 (0 on the root, the first
// row on a stack); xOffset is added to the axis's x (a stack's rectangle x).
struct NewStack
{
    int markerX = 0;
    int markerWidth = 0;
    float stackWidth = 0.0f;
    float stackX = 0.0f;
};
NewStack PlaceNewStack(TimeAxis& axis, int indexBase, float xOffset, int from, int to, float zoom);

// The marker of a stack over its rows: its x and width on the root's plot,
// or on a parent stack's plot.
void MarkerOnRoot(TimeAxis& axis, int first, int last, float& x, int& width);
void MarkerOnStack(TimeAxis& parentAxis, int parentFirst, float parentRectX, int first, int last, float& x, int& width);

// The rows under a marked band [bandX, bandX + bandWidth) of a plot, put in
// order and cut to [lo, hi]. indexBase and xOffset as for PlaceNewStack.
void RowsUnderBand(TimeAxis& axis, int indexBase, float xOffset, float bandX, float bandWidth, int lo, int hi,
                   int& from, int& to);

// The answer to a marker dragged or resized on its parent plot: the stack's
// new rows, and where the marker goes when a clamp moved it.
struct MarkerRows
{
    int from = 0;
    int to = 0;
    bool clamped = false; // the marker is to be put at markerX
    float markerX = 0.0f;
};
// A first-level stack's marker at [left, left + width) on the root (rows
// 0 .. rowCount). Dragged before row 0 it snaps to one pixel right of the
// axis start; dragged past the end its last row is rowCount - 2. A marker
// dragged onto row 0 itself still gives that range (the stack follows).
MarkerRows RowsFromRootMarker(TimeAxis& rootAxis, float rootRectX, float left, float width, int rowCount);
// A nested stack's marker on its parent stack P, clamped to P's rows.
MarkerRows RowsFromStackMarker(TimeAxis& parentAxis, float parentRectX, float parentRectWidth, int parentFirst,
                               int parentLast, float left, float width);

} // namespace BookmarkLayout

#endif // BOOKMARKLAYOUT_H
