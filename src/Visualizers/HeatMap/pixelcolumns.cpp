/*
 * Finds each pixel column's first matrix column by binary search over the layout's own float
 * expression, which never decreases with the column.
 */
#include "pixelcolumns.h"

#include <algorithm>

std::vector<int> PixelColumnStarts(int columns, int width, float step, int margin)
{
    width = std::max(width, 0);
    columns = std::max(columns, 0);
    // With 4 columns, step 0.5, margin 40 and width 42, entries 40 to 42 become 0, 2 and 4.
    std::vector<int> starts(size_t(width) + 1, columns);
    if (!(step > 0.0f) || columns == 0)
        return starts;
    for (int p = 0; p < width; ++p) {
        if (p < margin)
            continue;
        // First column whose pixel is at or right of p.
        int lo = 0;
        int hi = columns;
        while (lo < hi) {
            const int mid = lo + (hi - lo) / 2;
            if (static_cast<int>(float(mid) * step + float(margin)) >= p)
                hi = mid;
            else
                lo = mid + 1;
        }
        starts[size_t(p)] = lo;
    }
    return starts;
}
