/*
 * Keeps the stacks as a flat vector of nodes in which an id is an index, linked by parent and
 * child ids. Moves write the stack's own rows first and then walk down with MoveChildren, because
 * Fit measures a node against the rows its parent holds at that moment. When the data set itself
 * changes, FollowRows renews the root first and works down from there.
 */
#include "bookmarkrangetree.h"

#include "DataHandler/datachanges.h"
#include "TemporalLens/rowfollow.h"

#include <algorithm>

namespace {

// GetChildren returns a reference, so an unknown id needs an empty vector that outlives the call.
const std::vector<int> kNoChildren;

} // namespace

BookmarkRangeTree::BookmarkRangeTree(int rowCount)
{
    Node root;
    root.first = 0;
    root.last = std::max(0, rowCount);
    root.alive = true;
    m_Nodes.push_back(root);
}

bool BookmarkRangeTree::Contains(int id) const
{
    // A removed stack keeps its slot with alive false, so its id stays in range but no longer
    // counts.
    return id >= 0 && id < int(m_Nodes.size()) && m_Nodes[size_t(id)].alive;
}

int BookmarkRangeTree::GetParent(int id) const
{
    return Contains(id) ? m_Nodes[size_t(id)].parent : -1;
}

// The reference points into m_Nodes, so a later AddStack may leave it dangling; copy the list
// before adding stacks.
const std::vector<int>& BookmarkRangeTree::GetChildren(int id) const
{
    return Contains(id) ? m_Nodes[size_t(id)].children : kNoChildren;
}

int BookmarkRangeTree::GetFirst(int id) const
{
    return Contains(id) ? m_Nodes[size_t(id)].first : 0;
}

int BookmarkRangeTree::GetLast(int id) const
{
    return Contains(id) ? m_Nodes[size_t(id)].last : 0;
}

void BookmarkRangeTree::GetConnectionRange(int id, int& from, int& to) const
{
    from = GetFirst(id);
    to = GetLast(id);
    const int parent = GetParent(id);
    // With a parent starting at row 80, rows 100..150 become 20..70. The root is left out, so
    // first-level rows stay absolute.
    if (parent > kRoot) {
        from -= GetFirst(parent);
        to -= GetFirst(parent);
    }
}

int BookmarkRangeTree::AddStack(int parent, int from, int to)
{
    if (!Contains(parent))
        return -1;
    const Node& p = m_Nodes[size_t(parent)];
    Node node;
    node.parent = parent;
    node.first = std::max(std::min(from, to), p.first);
    node.last = std::min(std::max(from, to), p.last);
    // Reached when the range misses the parent's rows: for 60..70 in a parent of 10..50 the cuts
    // give 60 and 50, so both ends become 50.
    if (node.first > node.last)
        node.first = node.last = std::min(std::max(std::min(from, to), p.first), p.last);
    node.alive = true;
    const int id = int(m_Nodes.size());
    m_Nodes.push_back(node);
    // The parent is looked up again because push_back may have moved the nodes, which leaves p
    // invalid.
    m_Nodes[size_t(parent)].children.push_back(id);
    return id;
}

void BookmarkRangeTree::RemoveStack(int id)
{
    if (!Contains(id) || id == kRoot)
        return;
    std::vector<int>& siblings = m_Nodes[size_t(m_Nodes[size_t(id)].parent)].children;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), id), siblings.end());
    // The branch is worked off with a list instead of recursion. Children are queued before the
    // node's own list is cleared, or the deeper stacks would stay alive.
    std::vector<int> pending{id};
    while (!pending.empty()) {
        const int next = pending.back();
        pending.pop_back();
        Node& node = m_Nodes[size_t(next)];
        node.alive = false;
        pending.insert(pending.end(), node.children.begin(), node.children.end());
        node.children.clear();
    }
}

bool BookmarkRangeTree::MoveUnder(int id, int newParent)
{
    if (!Contains(id) || id == kRoot || !Contains(newParent))
        return false;
    // Walks from the new parent up to the root, whose parent is -1; meeting id on the way means
    // the move would close a loop.
    for (int p = newParent; p >= 0; p = m_Nodes[size_t(p)].parent)
        if (p == id)
            return false;
    std::vector<int>& siblings = m_Nodes[size_t(m_Nodes[size_t(id)].parent)].children;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), id), siblings.end());
    m_Nodes[size_t(id)].parent = newParent;
    m_Nodes[size_t(newParent)].children.push_back(id);
    Fit(id, nullptr);
    return true;
}

bool BookmarkRangeTree::HoldsChildren(int id, int from, int to) const
{
    for (int child : GetChildren(id)) {
        const Node& c = m_Nodes[size_t(child)];
        if (c.first < from || c.last > to)
            return false;
    }
    return true;
}

bool BookmarkRangeTree::ShiftRange(int id, int from, int to, int delta, bool checkBounds, std::vector<int>* changed)
{
    if (!Contains(id) || id == kRoot)
        return false;
    Node& node = m_Nodes[size_t(id)];
    const Node& parent = m_Nodes[size_t(node.parent)];
    if (checkBounds && (node.first + delta < parent.first || node.last + delta > parent.last))
        return false;
    if (from > to || from < parent.first || to > parent.last)
        return false;
    const bool moved = node.first != from || node.last != to;
    node.first = from;
    node.last = to;
    if (moved && changed)
        changed->push_back(id);
    MoveChildren(id, delta, changed);
    return true;
}

void BookmarkRangeTree::MoveRange(int id, int from, int to, int delta, std::vector<int>* changed)
{
    if (!Contains(id) || id == kRoot)
        return;
    Node& node = m_Nodes[size_t(id)];
    const int oldFirst = node.first;
    const int oldLast = node.last;
    node.first = std::min(from, to);
    node.last = std::max(from, to);
    Fit(id, nullptr);
    if (changed && (node.first != oldFirst || node.last != oldLast))
        changed->push_back(id);
    MoveChildren(id, delta, changed);
}

void BookmarkRangeTree::MoveChildren(int id, int delta, std::vector<int>* changed)
{
    const std::vector<int> children = m_Nodes[size_t(id)].children;
    for (int child : children) {
        Node& c = m_Nodes[size_t(child)];
        const int oldFirst = c.first;
        const int oldLast = c.last;
        c.first += delta;
        c.last += delta;
        Fit(child, nullptr);
        if (changed && (c.first != oldFirst || c.last != oldLast))
            changed->push_back(child);
        // The nested stacks move by the distance this child really moved: pushed by 10 but stopped
        // by Fit after 4, it passes on 4.
        MoveChildren(child, c.first - oldFirst, changed);
    }
}

// Puts a stack's rows inside its parent's: shifted back in when it sticks
// out at one end (keeping its length), cut when it is longer than the parent.
void BookmarkRangeTree::Fit(int id, std::vector<int>* changed)
{
    Node& node = m_Nodes[size_t(id)];
    const Node& parent = m_Nodes[size_t(node.parent)];
    const int oldFirst = node.first;
    const int oldLast = node.last;
    // In a parent of 0..100, rows 90..120 have length 30 and become 70..100; in a parent of
    // 10..30, rows 0..50 are cut to length 20 and become 10..30.
    const int length = std::min(node.last - node.first, parent.last - parent.first);
    if (node.first < parent.first) {
        node.first = parent.first;
        node.last = node.first + length;
    }
    if (node.last > parent.last) {
        node.last = parent.last;
        node.first = node.last - length;
    }
    if (changed && (node.first != oldFirst || node.last != oldLast))
        changed->push_back(id);
}

std::vector<int> BookmarkRangeTree::FollowRows(const DataChanges& changes, int rowCount)
{
    m_Nodes[kRoot].first = 0;
    m_Nodes[kRoot].last = std::max(0, rowCount);
    std::vector<int> gone;
    // Parents before their children, so each is fitted into its parent's
    // rows as they are now.
    std::vector<int> pending = m_Nodes[kRoot].children;
    for (size_t i = 0; i < pending.size(); ++i) {
        const int id = pending[i];
        Node& node = m_Nodes[size_t(id)];
        const bool parentGone = std::find(gone.begin(), gone.end(), node.parent) != gone.end();
        // HalfOpen works on copies, so that a stack whose rows are gone keeps its old ones in the
        // tree.
        int first = node.first;
        int last = node.last;
        if (parentGone || !RowFollow::HalfOpen(changes, first, last) || first >= last) {
            gone.push_back(id);
        } else {
            node.first = first;
            node.last = last;
            Fit(id, nullptr);
        }
        // Children of a gone stack are queued as well; the parentGone test then puts them in the
        // result after it.
        pending.insert(pending.end(), node.children.begin(), node.children.end());
    }
    return gone;
}
