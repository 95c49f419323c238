#ifndef ROWSTRETCH_H
#define ROWSTRETCH_H

#include <QString>

class DataChanges;
class DataSet;

// The rows a view shows: every row of the data set, or a stretch [from, to)
// of them (a segment's plot, a crystal ball over a segment, a dropped
// segment's range). Rows are inserted in front of a stretch, inside it and
// behind it, and removed, while the view is open; a view that kept its two
// numbers would show other samples under the same title. A stretch follows
// its rows through what a data set announced (Follow): rows inserted before
// it move it down, rows inserted inside it belong to it, rows removed from
// it shorten it; every row stays every row. When none of its rows is left,
// or the whole set was replaced, it cannot follow and says so, and the view
// closes rather than show other rows.
//
// A plain value: two integers and a flag, O(number of row changes) to
// follow.
class RowStretch
{
public:
    // Every row, however many there are.
    RowStretch() = default;
    // The rows [from, to) (ordered; a reversed pair is taken in order).
    RowStretch(int from, int to);

    bool IsEveryRow() const { return m_Every; }
    // The first row and one past the last; for every row, 0 and the row
    // count of `data` (0 without one).
    int GetFrom() const { return m_From; }
    int GetTo(const DataSet* data) const;

    // The same rows after the changes; false (the stretch left as it was)
    // when none of them is left or the set was replaced.
    bool Follow(const DataChanges& changes);

    // "<from> - <to>", as the views title a stretch.
    QString Text() const;

    bool operator==(const RowStretch& other) const;
    bool operator!=(const RowStretch& other) const { return !(*this == other); }

private:
    bool m_Every = true;
    int m_From = 0;
    int m_To = 0;
};

#endif // ROWSTRETCH_H
