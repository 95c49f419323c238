#ifndef ROWFOLLOW_H
#define ROWFOLLOW_H

class DataChanges;

// How the lens and scene views keep what they show on its rows when rows are
// inserted or removed in front of it, inside it or behind it (the changes a
// data set announces, DataChanges): a lens, a zoom level, a stack, a handle
// or a labelled section moves with its rows. Plain arithmetic on the few
// row changes recorded, never a pass over the rows.
#include <QVector>

namespace RowFollow {

// Whether a view of these columns (their indices now) shows anything else
// after the changes: their values, the rows, a user's axis ranges or the
// whole set changed. Columns added, removed or moved elsewhere leave its
// picture as it is (a view follows a moved column by its index).
bool Redraws(const DataChanges& changes, const QVector<int>& columns);
// Whether rows may stand elsewhere now: rows were inserted or removed, or
// the whole set was replaced (then every row is taken where it is, inside
// the rows there are now).
bool RowsMoved(const DataChanges& changes);

// Where a row of before the changes is now; a row that was removed gives
// the first row after the rows removed with it (the row that now stands
// where it stood), so a handle on it stays at its place in the data.
int Row(const DataChanges& changes, int row);
// An inclusive stretch first .. last, moved with its rows (DataChanges::
// MapRange); false when none of its rows is left (first and last are then
// left as they were).
bool Stretch(const DataChanges& changes, int& first, int& last);
// A stretch of rows first .. end - 1 (end exclusive), moved the same way;
// an empty stretch (end == first) moves as its first row does. False when
// the rows it held are all gone.
bool HalfOpen(const DataChanges& changes, int& first, int& end);

} // namespace RowFollow

#endif // ROWFOLLOW_H
