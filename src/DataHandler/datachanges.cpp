/*
 * Collects what happened to a data set since a watcher last looked and answers the watcher's
 * questions from it. The recording calls keep the value columns sorted and free of duplicates, and
 * the row changes in order of occurrence. The mapping functions replay those row changes one after
 * another, each on the result of the one before.
 */
#include "datachanges.h"

#include <algorithm>

bool DataChanges::IsEmpty() const
{
    return m_ValueColumns.isEmpty() && m_Rows.isEmpty() && !m_Columns && !m_Replaced && !m_AxisRanges && !m_Times;
}

bool DataChanges::ValuesChanged(int column) const
{
    return std::binary_search(m_ValueColumns.cbegin(), m_ValueColumns.cend(), column);
}

// Three rows inserted at 2, then two removed at 0, take row 2 to 5 and then to 3.
int DataChanges::MapRow(int row) const
{
    for (const RowChange& change : m_Rows) {
        if (row < change.first)
            continue;
        if (change.inserted)
            row += change.count;
        else if (row < change.first + change.count)
            return -1;
        else
            row -= change.count;
    }
    return row;
}

bool DataChanges::MapRange(int* from, int* to) const
{
    int first = std::min(*from, *to);
    int last = std::max(*from, *to);
    for (const RowChange& change : m_Rows) {
        if (change.inserted) {
            // Rows inserted inside the stretch belong to it.
            if (change.first <= first)
                first += change.count;
            if (change.first <= last)
                last += change.count;
            continue;
        }
        const int end = change.first + change.count; // one past the removed rows
        // Removing rows 2 to 5 from the stretch 4 to 9 gives removedBefore 2 and removedThrough 4,
        // so it becomes 2 to 5, the four rows left.
        const int removedBefore = std::max(0, std::min(end, first) - change.first);
        const int removedThrough = std::max(0, std::min(end, last + 1) - change.first);
        first -= removedBefore;
        last -= removedThrough;
        // The caller's from and to keep their old values in this case.
        if (last < first)
            return false;
    }
    *from = first;
    *to = last;
    return true;
}

bool DataChanges::Touches(const QVector<int>& columns) const
{
    if (m_Replaced || m_Columns || m_AxisRanges || !m_Rows.isEmpty())
        return true;
    for (int column : columns) {
        if (ValuesChanged(column))
            return true;
    }
    return false;
}

bool DataChanges::ChangesData(const QVector<int>& columns) const
{
    if (m_Replaced || !m_Rows.isEmpty())
        return true;
    for (int column : columns) {
        if (ValuesChanged(column))
            return true;
    }
    return false;
}

void DataChanges::AddValues(int column)
{
    // Inserting at the lower bound keeps the order that binary_search in ValuesChanged relies on.
    const auto at = std::lower_bound(m_ValueColumns.begin(), m_ValueColumns.end(), column);
    if (at == m_ValueColumns.end() || *at != column)
        m_ValueColumns.insert(at, column);
}

void DataChanges::AddAllValues(int columnCount)
{
    m_ValueColumns.resize(std::max(0, columnCount));
    for (int c = 0; c < m_ValueColumns.size(); ++c)
        m_ValueColumns[c] = c;
}

void DataChanges::RemoveColumn(int column)
{
    m_Columns = true;
    QVector<int> moved;
    moved.reserve(m_ValueColumns.size());
    for (int c : qAsConst(m_ValueColumns)) {
        // Removing column 3 turns 1, 3, 5 into 1, 4.
        if (c != column)
            moved.append(c > column ? c - 1 : c);
    }
    m_ValueColumns = moved;
}

void DataChanges::AddRows(int first, int count, bool inserted)
{
    if (count <= 0)
        return;
    // Rows appended one at a time are one change.
    if (!m_Rows.isEmpty()) {
        RowChange& last = m_Rows.last();
        // An insertion at 11 joins {10, 1} as {10, 2}; removals and insertions elsewhere stay
        // separate, because their row numbers refer to the rows as they stood then.
        if (last.inserted && inserted && first == last.first + last.count) {
            last.count += count;
            return;
        }
    }
    m_Rows.append({first, count, inserted});
}
