#include "centrepointscanner.h"

#include <algorithm>

void CentrePointScanner::ScanRow(const float* row, int columns, float threshold, int half, bool* centres,
                                 std::vector<int>* list)
{
    if (!row || !centres || columns <= 0)
        return;
    half = std::max(half, 0);
    int c = 0;
    while (c < columns) {
        // Written so that NaN fails the test too.
        if (!(row[c] >= threshold)) {
            ++c;
            continue;
        }
        int best = c;
        const int end = std::min(c + half, columns);
        for (int i = c + 1; i < end; ++i)
            if (row[i] >= row[best])
                best = i;
        centres[best] = true;
        if (list)
            list->push_back(best);
        // Past the window; long long keeps a huge half from overflowing.
        const long long next = static_cast<long long>(c) + half + 1;
        if (next >= columns)
            break;
        c = int(next);
    }
}
