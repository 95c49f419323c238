/*
 * Carries row positions through the recorded changes of a data set and tells whether a view must
 * redraw. HalfOpen builds on Row for empty stretches and on Stretch for the others.
 */
#include "rowfollow.h"

#include "DataHandler/datachanges.h"

namespace RowFollow {

bool Redraws(const DataChanges& changes, const QVector<int>& columns)
{
    if (changes.Replaced() || changes.RowsChanged() || changes.AxisRangesChanged())
        return true;
    for (int column : columns) {
        if (changes.ValuesChanged(column))
            return true;
    }
    return false;
}

bool RowsMoved(const DataChanges& changes)
{
    return changes.RowsChanged() || changes.Replaced();
}

int Row(const DataChanges& changes, int row)
{
    // Changes apply in recorded order, each to the previous result: inserting 3 rows at 5, then
    // removing 2 at 0, takes row 6 to 9, then 7.
    for (const DataChanges::RowChange& change : changes.GetRowChanges()) {
        if (row < change.first)
            continue;
        if (change.inserted)
            row += change.count;
        else if (row < change.first + change.count)
            row = change.first;
        else
            row -= change.count;
    }
    return row;
}

bool Stretch(const DataChanges& changes, int& first, int& last)
{
    // Maps copies, so a failure leaves the caller's bounds untouched.
    int from = first;
    int to = last;
    if (!changes.MapRange(&from, &to))
        return false;
    first = from;
    last = to;
    return true;
}

bool HalfOpen(const DataChanges& changes, int& first, int& end)
{
    if (end <= first) {
        first = Row(changes, first);
        end = first;
        return true;
    }
    int last = end - 1;
    if (!Stretch(changes, first, last))
        return false;
    end = last + 1;
    return true;
}

} // namespace RowFollow
