#ifndef CENTREPOINTSCANNER_H
#define CENTREPOINTSCANNER_H

#include <vector>

// Turns one row of a match-score matrix into hit centres: scanning from the
// left, a cell at or above the threshold opens a window of `half` columns
// (half the template's length); the window's best cell (a later column wins
// ties) is a centre, and the scan goes on right after the window, at
// c + half + 1. With half 0 every cell at or above the threshold is a
// centre. Cells below the threshold, masked cells and NaN never open a
// window.
class CentrePointScanner
{
public:
    // Sets centres[c] for every centre of the row (leaves the others alone)
    // and appends the centre columns, in ascending order, to list when given.
    static void ScanRow(const float* row, int columns, float threshold, int half, bool* centres,
                        std::vector<int>* list = nullptr);
};

#endif // CENTREPOINTSCANNER_H
