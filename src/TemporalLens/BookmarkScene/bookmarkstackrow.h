#ifndef BOOKMARKSTACKROW_H
#define BOOKMARKSTACKROW_H

#include "TemporalLens/BookmarkScene/bookmarkchilditem.h"
#include "TemporalLens/BookmarkScene/bookmarkconnection.h"
#include "TemporalLens/bookmarklayout.h"

#include <QList>
#include <utility>
#include <vector>

// What the root and a stack share about their row of stacks: the layout's
// view of the row (ranges, minimised, overlay state) and the order check
// after a marker drag, over the parent's list of connections.
namespace BookmarkStackRow {

template <class Connection>
std::vector<BookmarkLayout::Placement> Plan(const QList<Connection*>& connections, float width, bool itemWidth)
{
    std::vector<BookmarkLayout::RowEntry> entries;
    entries.reserve(size_t(connections.size()));
    for (Connection* connection : connections) {
        const BookmarkChildItem* stack = connection->GetChild();
        BookmarkLayout::RowEntry entry;
        entry.first = stack->GetFirstRow();
        entry.last = stack->GetLastRow();
        entry.hidden = connection->IsHidden();
        entry.overlaid = stack->IsOverlaid();
        entry.primary = stack->IsOverlayPrimary();
        entries.push_back(entry);
    }
    return BookmarkLayout::LayoutRow(width, entries, itemWidth);
}

// Sorts the list by the stacks' left edges; true when the row is out of
// order and must be laid out again.
template <class Connection>
bool SortByLeftEdge(QList<Connection*>& connections)
{
    std::vector<float> edges;
    for (Connection* connection : connections) {
        const BookmarkChildItem* stack = connection->GetChild();
        edges.push_back(float(stack->GetRect().x() + stack->x()));
    }
    QList<Connection*> sorted;
    std::vector<std::pair<int, int>> rows;
    for (int index : BookmarkLayout::OrderByLeftEdge(edges)) {
        Connection* connection = connections.at(index);
        sorted.append(connection);
        rows.emplace_back(connection->GetChild()->GetFirstRow(), connection->GetChild()->GetLastRow());
    }
    connections = sorted;
    return BookmarkLayout::RowNeedsRelayout(rows);
}

} // namespace BookmarkStackRow

#endif // BOOKMARKSTACKROW_H
