/*
 * Holds the rows of a segment table and tells the attached views about each change. New rows first
 * enter a pending list and join the visible rows through Flush, at once or when a batch closes.
 * Searches, removals and updates flush first, so they work on pending rows too, even in the middle
 * of a batch. Segments are held as plain pointers that the model never deletes.
 */
#include "segmenttablemodel.h"

#include "CutHandler/cutsegment.h"

SegmentTableModel::SegmentTableModel(QObject* parent)
    : QAbstractTableModel(parent)
{
}

int SegmentTableModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_Rows.size();
}

int SegmentTableModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : 2;
}

QVariant SegmentTableModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_Rows.size())
        return QVariant();
    // Only the segment and a tooltip are served; there is no display text.
    const Row& row = m_Rows.at(index.row());
    if (role == SegmentRole)
        return QVariant::fromValue(static_cast<QObject*>(row.segment));
    if (role == Qt::ToolTipRole && index.column() == 0)
        return tr("Rows %1 to %2").arg(row.start).arg(row.end);
    return QVariant();
}

QVariant SegmentTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return QVariant();
    if (orientation == Qt::Horizontal) {
        if (section == 0)
            return tr("SparkLines");
        if (section == 1)
            return tr("Accept / Reject");
        return QVariant();
    }
    // Vertical headers number the rows from 1.
    return section + 1;
}

Qt::ItemFlags SegmentTableModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
}

void SegmentTableModel::SetBatch(bool batch)
{
    m_Batch = batch;
    if (!batch)
        Flush();
}

void SegmentTableModel::Flush()
{
    // An empty insertion would have a last row before its first, which beginInsertRows doesn't
    // allow. With 10 rows shown and 3 pending, the new ones are 10 to 12.
    if (m_Pending.isEmpty())
        return;
    const int first = m_Rows.size();
    beginInsertRows(QModelIndex(), first, first + m_Pending.size() - 1);
    m_Rows += m_Pending;
    m_Pending.clear();
    endInsertRows();
}

void SegmentTableModel::Append(const Row& row)
{
    m_Pending.append(row);
    if (!m_Batch)
        Flush();
}

// Compares pointers without following them.
int SegmentTableModel::Find(const CutSegment* segment)
{
    Flush();
    for (int i = 0; i < m_Rows.size(); ++i)
        if (m_Rows.at(i).segment == segment)
            return i;
    return -1;
}

bool SegmentTableModel::RemoveAt(int row)
{
    Flush();
    if (row < 0 || row >= m_Rows.size())
        return false;
    beginRemoveRows(QModelIndex(), row, row);
    m_Rows.remove(row);
    endRemoveRows();
    return true;
}

int SegmentTableModel::RemoveSegments(const QSet<const CutSegment*>& segments)
{
    Flush();
    if (segments.isEmpty() || m_Rows.isEmpty())
        return 0;
    // Runs of rows go in one removal each, last run first, so that the view
    // keeps its scroll position and the selection of the rows that stay.
    int removed = 0;
    // Working from the end keeps the lower indexes valid. For rows A B C D E with B, C and E
    // given, row 4 goes first, then rows 1 to 2, and the result is 3.
    int row = m_Rows.size() - 1;
    while (row >= 0) {
        if (!segments.contains(m_Rows.at(row).segment)) {
            --row;
            continue;
        }
        const int last = row;
        while (row >= 0 && segments.contains(m_Rows.at(row).segment))
            --row;
        const int first = row + 1;
        beginRemoveRows(QModelIndex(), first, last);
        m_Rows.erase(m_Rows.begin() + first, m_Rows.begin() + last + 1);
        endRemoveRows();
        removed += last - first + 1;
    }
    return removed;
}

void SegmentTableModel::Clear()
{
    // Pending rows are dropped even when no row is visible yet; an open batch stays open.
    m_Pending.clear();
    if (m_Rows.isEmpty())
        return;
    beginResetModel();
    m_Rows.clear();
    endResetModel();
}

void SegmentTableModel::SetAttribute(int attribute)
{
    Flush();
    for (Row& row : m_Rows)
        row.attribute = attribute;
    // Only the sparkline column depends on the attribute.
    if (!m_Rows.isEmpty())
        emit dataChanged(index(0, 0), index(m_Rows.size() - 1, 0));
}

// Reads through the segment pointers, so rows of deleted segments must be removed before this
// call. A row without a segment keeps its range.
void SegmentTableModel::FollowSegments()
{
    Flush();
    for (Row& row : m_Rows) {
        if (row.segment) {
            row.start = row.segment->GetStart();
            row.end = row.segment->GetEnd();
        }
    }
    if (!m_Rows.isEmpty())
        emit dataChanged(index(0, 0), index(m_Rows.size() - 1, 1));
}

// Doesn't flush, so rows still pending in a batch can't be reached here.
CutSegment* SegmentTableModel::SegmentAt(int row) const
{
    return row >= 0 && row < m_Rows.size() ? m_Rows.at(row).segment : nullptr;
}
