#ifndef BOOKMARKRANGETREE_H
#define BOOKMARKRANGETREE_H

#include <vector>

// The rows of every stack of a bookmark scene, kept in step apart from the
// graphics items: each stack shows absolute rows first..last of the data
// set, and its connection from the parent holds the same rows relative to
// the parent stack's first row (absolute under the root).
//
// The tree keeps two promises the items rely on, whatever the caller asks:
// every stack's rows lie inside its parent's (the root's are 0 .. row
// count), so no plot reads a row outside the data set, and a move that would
// break that is refused or fitted. Stack 0 is the root. Ids stay valid until
// their stack is removed and are not reused.
class DataChanges;

class BookmarkRangeTree
{
public:
    static constexpr int kRoot = 0;

    explicit BookmarkRangeTree(int rowCount = 0);

    int GetRowCount() const { return m_Nodes[kRoot].last; }

    // A stack below parent for rows from..to, put in order and cut to the
    // parent's rows (a range wholly outside them becomes the nearest end
    // row); its id, or -1 for an unknown parent.
    int AddStack(int parent, int from, int to);
    // Removes the stack and every stack below it.
    void RemoveStack(int id);
    // Hangs a stack (with its nested stacks) below another one, its rows
    // fitted into the new parent's. False for the root, an unknown stack or a
    // parent inside the stack itself.
    bool MoveUnder(int id, int newParent);

    bool Contains(int id) const;
    int GetParent(int id) const;
    const std::vector<int>& GetChildren(int id) const;
    int GetFirst(int id) const;
    int GetLast(int id) const;
    // The connection's rows: relative to a parent stack's first row, or
    // absolute below the root.
    void GetConnectionRange(int id, int& from, int& to) const;

    // Moves a stack to rows from..to and its nested stacks by delta, so that
    // they keep their place relative to it. With checkBounds a move by
    // delta that would carry the stack out of its parent's rows is refused;
    // in every case a range that is reversed or not inside the parent's rows
    // is refused (a first-level stack stays inside 0 .. row count). A nested
    // stack that the move would push past the stack's ends is fitted back
    // inside. False, with nothing changed, when refused; changed receives
    // the stacks whose rows changed.
    bool ShiftRange(int id, int from, int to, int delta, bool checkBounds, std::vector<int>* changed = nullptr);
    // The same without the delta check, for a marker drag whose range is
    // already clamped: a range sticking out of the parent's rows is moved
    // back inside (keeping its length where it fits) instead of refused.
    void MoveRange(int id, int from, int to, int delta, std::vector<int>* changed = nullptr);
    // Whether rows from..to still hold every nested stack of the stack (a
    // marker resize that would cut one off is refused).
    bool HoldsChildren(int id, int from, int to) const;

    // Rows were inserted or removed and the data set now holds rowCount
    // rows: the root holds them all and every stack moves with its rows
    // (RowFollow::HalfOpen), fitted inside its parent's. The stacks whose
    // rows all went, parents before their children: their rows are left as
    // they were, for the caller to remove them.
    std::vector<int> FollowRows(const DataChanges& changes, int rowCount);

private:
    struct Node
    {
        int parent = -1;
        int first = 0;
        int last = 0;
        bool alive = false;
        std::vector<int> children;
    };
    void MoveChildren(int id, int delta, std::vector<int>* changed);
    void Fit(int id, std::vector<int>* changed);

    std::vector<Node> m_Nodes;
};

#endif // BOOKMARKRANGETREE_H
