#ifndef STACKZOOMTREE_H
#define STACKZOOMTREE_H

#include <QHash>
#include <QVector>

// The bookkeeping of a stack zoom, without widgets: the root level (id 0,
// rows 0 .. item count) and the zoom levels made from it and from each other,
// each with its range, its parent, its children in creation order and the
// colour it took; and the rows the levels are laid out in (row r holds every
// level r + 1 steps below the root, left to right).
//
// Rules kept here:
// - a new level's colour is the label colour whose number is how many levels
//   the row it goes into already holds (modulo the 16 label colours), and it
//   goes in before the first level of that row that starts later;
// - CheckOrdering moves a level left of its neighbour when it lies wholly
//   before it, one pass over each row per call;
// - removing a level removes everything zoomed from it, and rows left empty;
// - the arrow keys move a level and its subtree by Step rows, each level
//   stopping on its own at the data ends. Every range handed out lies inside
//   0 .. item count and keeps at least one row, also with Step rows or fewer.
//
// Ranges are (first, last) with the rows first .. last - 1 shown. Refusals
// (an unknown id, the root where a zoom level is needed, a range without
// rows or outside the data) change nothing and return -1, false or an empty
// list. Every operation costs the levels it touches, never the rows.
class DataChanges;

class StackZoomTree
{
public:
    static constexpr int kRoot = 0;
    // Rows moved by one arrow key.
    static constexpr int kStep = 20;
    // Pixels per row of levels (the root's own plot is the first row).
    static constexpr int kLevelHeight = 200;

    StackZoomTree() = default;

    // Forgets every zoom level; the root shows 0 .. itemCount.
    void Reset(int itemCount);
    int GetItemCount() const { return m_ItemCount; }

    bool Contains(int id) const { return m_Levels.contains(id); }
    int GetLevelCount() const { return m_Levels.size(); }
    int GetFirst(int id) const;
    int GetLast(int id) const;
    // -1 for the root and unknown ids.
    int GetParent(int id) const;
    QVector<int> GetChildren(int id) const;
    // The number into the label colours; -1 for the root.
    int GetColorIndex(int id) const;
    // The row that shows the level; -1 for the root.
    int GetRowOf(int id) const;
    int GetRowCount() const { return m_Rows.size(); }
    QVector<int> GetRow(int row) const;
    // How many levels the row that a zoom of this level goes into holds
    // already (0 when that row does not exist yet).
    int GetRowLevelCount(int id) const;
    // Every level below id (not id itself), a level before its own zoom
    // levels, children in creation order.
    QVector<int> DepthFirst(int id) const;
    // The height of the root's whole stack: its plot and every row.
    int GetRootHeight() const { return (1 + m_Rows.size()) * kLevelHeight; }

    // A zoom of parent over first .. last - 1, placed in its row; its id, or
    // -1 when refused (unknown parent, no row, outside the data).
    int AddLevel(int parent, int first, int last);
    // Gives a zoom level other rows (the same checks as AddLevel); its row
    // keeps its place until the next ordering pass.
    bool SetRange(int id, int first, int last);
    // Removes id with everything zoomed from it; the removed ids, deepest
    // first. The root cannot be removed.
    QVector<int> RemoveLevel(int id);
    // Removes every zoom level of id (all levels for the root); the removed
    // ids.
    QVector<int> ClearLevels(int id);

    // The arrow keys on a zoom level: the level moves by kStep and so does
    // each level zoomed from it, each stopping at the data ends on its own;
    // then one ordering pass. The ids whose range changed; empty when the
    // level was at its end already (or is the root).
    QVector<int> MoveLeft(int id);
    QVector<int> MoveRight(int id);

    // One left-to-right pass over each row; true when a level moved.
    bool CheckOrdering();

    // Rows were inserted or removed and the data now holds itemCount rows:
    // the root shows them all and every zoom level moves with its rows; a
    // level whose rows all went is removed with everything zoomed from it.
    // The removed ids, deepest first.
    QVector<int> FollowRows(const DataChanges& changes, int itemCount);

private:
    struct Level
    {
        int first = 0;
        int last = 0;
        int parent = -1;
        int color = -1;
        int row = -1;
        QVector<int> children;
    };

    // One step of a level alone (false at its end).
    bool StepLevel(int id, bool left);
    void MoveSubtree(int id, bool left, QVector<int>& moved);
    void RemoveOne(int id, QVector<int>& removed);

    int m_ItemCount = 0;
    int m_NextId = 1;
    QHash<int, Level> m_Levels{{kRoot, Level()}};
    QVector<QVector<int>> m_Rows;
};

#endif // STACKZOOMTREE_H
