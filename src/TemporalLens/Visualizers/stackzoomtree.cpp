/*
 * Keeps a tree of zoomed row ranges in a hash from id to Level, and beside it the rows in which
 * the levels are laid out. Both change together: AddLevel enters an id in the hash, its row and
 * its parent's children, and RemoveLevel takes it out of all three. A move steps one level, then
 * its subtree, and ends with an ordering pass. FollowRows first updates the ranges and only then
 * removes the levels that lost their rows.
 */
#include "stackzoomtree.h"

#include "DataHandler/colormap.h"
#include "DataHandler/datachanges.h"
#include "TemporalLens/rowfollow.h"

#include <algorithm>

// The id counter runs on, so an id kept from before the reset does not name a new level.
void StackZoomTree::Reset(int itemCount)
{
    m_ItemCount = std::max(0, itemCount);
    m_Levels.clear();
    Level root;
    root.last = m_ItemCount;
    m_Levels.insert(kRoot, root);
    m_Rows.clear();
}

int StackZoomTree::GetFirst(int id) const
{
    // For an unknown id, value() gives a default Level without inserting it: here 0, and -1 for
    // the parent, colour and row getters.
    return m_Levels.value(id).first;
}

int StackZoomTree::GetLast(int id) const
{
    return m_Levels.value(id).last;
}

int StackZoomTree::GetParent(int id) const
{
    return m_Levels.value(id).parent;
}

QVector<int> StackZoomTree::GetChildren(int id) const
{
    return m_Levels.value(id).children;
}

int StackZoomTree::GetColorIndex(int id) const
{
    return m_Levels.value(id).color;
}

int StackZoomTree::GetRowOf(int id) const
{
    return m_Levels.value(id).row;
}

QVector<int> StackZoomTree::GetRow(int row) const
{
    return row >= 0 && row < m_Rows.size() ? m_Rows.at(row) : QVector<int>();
}

int StackZoomTree::GetRowLevelCount(int id) const
{
    // An unknown id would read as row -1, just like the root, and be given the count of row 0.
    if (!Contains(id))
        return 0;
    // A level's zooms go into the row after its own; the root's into row 0.
    return GetRow(m_Levels.value(id).row + 1).size();
}

QVector<int> StackZoomTree::DepthFirst(int id) const
{
    QVector<int> order;
    for (int child : GetChildren(id)) {
        order.append(child);
        order += DepthFirst(child);
    }
    return order;
}

int StackZoomTree::AddLevel(int parent, int first, int last)
{
    if (!Contains(parent) || first < 0 || first >= last || last > m_ItemCount)
        return -1;
    Level level;
    level.first = first;
    level.last = last;
    level.parent = parent;
    level.row = m_Levels.value(parent).row + 1;
    // Counted before the insert below: a row that holds three levels gives the new one colour 3.
    level.color = GetRowLevelCount(parent) % ColorMap::GetLabelColorCount();
    const int id = m_NextId++;
    // The parent's own row exists already, so the new row is at most one past the last.
    if (level.row == m_Rows.size())
        m_Rows.append(QVector<int>());
    QVector<int>& row = m_Rows[level.row];
    // The comparison is strict: in a row with starts 10, 40 and 70, a new level at 40 goes in
    // third, after its equal.
    const auto later =
        std::find_if(row.begin(), row.end(), [this, first](int other) { return m_Levels.value(other).first > first; });
    row.insert(later, id);
    m_Levels.insert(id, level);
    m_Levels[parent].children.append(id);
    return id;
}

bool StackZoomTree::SetRange(int id, int first, int last)
{
    if (id == kRoot || !Contains(id) || first < 0 || first >= last || last > m_ItemCount)
        return false;
    Level& level = m_Levels[id];
    level.first = first;
    level.last = last;
    return true;
}

// Children go before the level itself, which puts the deepest ids first. The child lists on the
// way need no update, as their owners go too; RemoveLevel unhooks the top level from the parent
// that stays.
void StackZoomTree::RemoveOne(int id, QVector<int>& removed)
{
    for (int child : GetChildren(id))
        RemoveOne(child, removed);
    const Level level = m_Levels.take(id);
    if (level.row >= 0 && level.row < m_Rows.size())
        m_Rows[level.row].removeAll(id);
    removed.append(id);
}

QVector<int> StackZoomTree::RemoveLevel(int id)
{
    QVector<int> removed;
    if (id == kRoot || !Contains(id))
        return removed;
    m_Levels[GetParent(id)].children.removeAll(id);
    RemoveOne(id, removed);
    // Rows are one depth each, so only trailing rows can become empty.
    while (!m_Rows.isEmpty() && m_Rows.last().isEmpty())
        m_Rows.removeLast();
    return removed;
}

QVector<int> StackZoomTree::ClearLevels(int id)
{
    QVector<int> removed;
    // A copy, because RemoveLevel edits the parent's own list during the loop.
    const QVector<int> children = GetChildren(id);
    for (auto it = children.crbegin(); it != children.crend(); ++it)
        removed += RemoveLevel(*it);
    return removed;
}

// The id must be known, since operator[] would insert it. Both ends are limited separately, so the
// width can change: to the left, 10..50 becomes 0..30, and 10..25 becomes 0..20.
bool StackZoomTree::StepLevel(int id, bool left)
{
    Level& level = m_Levels[id];
    const int count = m_ItemCount;
    int first = 0;
    int last = 0;
    if (left) {
        if (level.first <= 0)
            return false;
        first = std::max(level.first - kStep, 0);
        // A level that reaches the start keeps kStep rows where the data
        // has them; never more rows than there are.
        last = std::min(std::max(level.last - kStep, kStep), count);
    } else {
        if (level.last >= count - 1)
            return false;
        first = std::min(level.first + kStep, count - 1);
        last = std::min(level.last + kStep, count - 1);
    }
    // A level pressed against an end keeps at least one row.
    if (first >= last)
        first = std::max(last - 1, 0);
    if (first == level.first && last == level.last)
        return false;
    level.first = first;
    level.last = last;
    return true;
}

void StackZoomTree::MoveSubtree(int id, bool left, QVector<int>& moved)
{
    // Each level zoomed from a moved one checks its own end, and so on
    // down, whether or not it moved itself.
    if (StepLevel(id, left))
        moved.append(id);
    for (int child : GetChildren(id))
        MoveSubtree(child, left, moved);
}

QVector<int> StackZoomTree::MoveLeft(int id)
{
    QVector<int> moved;
    // A refused first step ends the whole move; the subtree is stepped only when this level moved.
    if (id == kRoot || !Contains(id) || !StepLevel(id, true))
        return moved;
    moved.append(id);
    for (int child : GetChildren(id))
        MoveSubtree(child, true, moved);
    CheckOrdering();
    return moved;
}

QVector<int> StackZoomTree::MoveRight(int id)
{
    QVector<int> moved;
    if (id == kRoot || !Contains(id) || !StepLevel(id, false))
        return moved;
    moved.append(id);
    for (int child : GetChildren(id))
        MoveSubtree(child, false, moved);
    CheckOrdering();
    return moved;
}

bool StackZoomTree::CheckOrdering()
{
    bool changed = false;
    for (QVector<int>& row : m_Rows) {
        // A level can be carried right along the whole row in one pass, but moves left by one
        // place per pass: starts 50, 30, 10 become 30, 10, 50.
        for (int i = 0; i + 1 < row.size(); ++i) {
            const Level& a = m_Levels[row.at(i)];
            const Level& b = m_Levels[row.at(i + 1)];
            // Only a level wholly before its left neighbour; overlapping
            // levels keep their places.
            if (b.first < a.first && b.last < a.first) {
                std::swap(row[i], row[i + 1]);
                changed = true;
            }
        }
    }
    return changed;
}

QVector<int> StackZoomTree::FollowRows(const DataChanges& changes, int itemCount)
{
    m_ItemCount = std::max(0, itemCount);
    m_Levels[kRoot].first = 0;
    m_Levels[kRoot].last = m_ItemCount;
    QVector<int> gone;
    // Levels are only marked in this loop; the ranges of all of them are settled before the first
    // removal.
    for (int id : DepthFirst(kRoot)) {
        Level& level = m_Levels[id];
        int first = level.first;
        int last = level.last;
        if (!RowFollow::HalfOpen(changes, first, last) || first >= last || first >= m_ItemCount) {
            gone.append(id);
            continue;
        }
        // Since first is below the item count, cutting last back leaves a row: 90..130 in 100 rows
        // becomes 90..100.
        level.first = std::max(first, 0);
        level.last = std::min(last, m_ItemCount);
    }
    QVector<int> removed;
    for (int id : qAsConst(gone)) {
        // A marked level may have gone already, together with a marked ancestor that stands
        // earlier in the list.
        if (Contains(id))
            removed += RemoveLevel(id);
    }
    return removed;
}
