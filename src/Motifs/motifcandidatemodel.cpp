/*
 * Serves motif candidates to a list view from two structures that have to agree: the rows in
 * display order and a hash from motif to row. SetMotifs builds both, RemoveMotifs cuts rows out of
 * both and re-indexes what moved, and data() reads a row for the view. Captions are worked out
 * from the motif at each request, so a changed motif needs only a new revision and a dataChanged
 * signal. The revision counter runs on across resets, so a stamp is not reused.
 */
#include "motifcandidatemodel.h"

#include "Motifs/motifinstance.h"

#include <QSet>

MotifCandidateModel::MotifCandidateModel(QObject* parent)
    : QAbstractListModel(parent)
{
}

int MotifCandidateModel::rowCount(const QModelIndex& parent) const
{
    // The list is flat: a valid parent is one of its rows, which has no children.
    return parent.isValid() ? 0 : m_Rows.size();
}

QVariant MotifCandidateModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.parent().isValid() || index.column() != 0 || index.row() >= m_Rows.size())
        return QVariant();
    const Row& row = m_Rows.at(index.row());
    switch (role) {
    case Qt::DisplayRole: return CaptionText(row.motif, row.number);
    case MotifRole: return QVariant::fromValue(static_cast<QObject*>(row.motif));
    case NumberRole: return row.number;
    case RevisionRole: return row.revision;
    default: return QVariant();
    }
}

Qt::ItemFlags MotifCandidateModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
}

QString MotifCandidateModel::CaptionText(const MotifInstance* motif, int number)
{
    // A null motif counts as one without occurrences, and the average then stays 0 instead of
    // dividing by zero. Lengths 40, 41 and 41 sum to 122 and give 40.
    const int count = motif ? motif->GetInstanceCount() : 0;
    long long lengths = 0;
    for (int i = 0; i < count; ++i)
        lengths += motif->GetInstanceLength(i);
    const long long average = count > 0 ? lengths / count : 0;
    return tr("Found %1 matches  - number: %2 length: %3").arg(count).arg(number).arg(average);
}

void MotifCandidateModel::SetMotifs(const QList<MotifInstance*>& motifs)
{
    beginResetModel();
    m_Rows.clear();
    m_Rows.reserve(motifs.size());
    for (MotifInstance* motif : motifs) {
        Row row;
        row.motif = motif;
        // The number stays with the row when others are removed, so captions can show gaps:
        // without the second row the list reads 1, 3.
        row.number = m_Rows.size() + 1;
        row.revision = m_NextRevision++;
        m_Rows.append(row);
    }
    // Reindex only inserts, so without this the motifs of the former list would still be found.
    m_RowOf.clear();
    Reindex(0);
    endResetModel();
}

void MotifCandidateModel::Clear()
{
    SetMotifs({});
}

void MotifCandidateModel::Reindex(int from)
{
    for (int i = from; i < m_Rows.size(); ++i)
        m_RowOf.insert(m_Rows.at(i).motif, i);
}

bool MotifCandidateModel::Remove(MotifInstance* motif)
{
    return RemoveMotifs({motif}) > 0;
}

int MotifCandidateModel::RemoveMotifs(const QList<MotifInstance*>& motifs)
{
    // Only listed motifs count: an unknown one is ignored, and when none is left the view gets no
    // signal.
    QSet<const MotifInstance*> gone;
    for (MotifInstance* motif : motifs)
        if (m_RowOf.contains(motif))
            gone.insert(motif);
    if (gone.isEmpty())
        return 0;
    // Runs of rows go in one removal each, the last run first, so that the
    // view keeps its place.
    int removed = 0;
    int first = m_Rows.size();
    int row = m_Rows.size() - 1;
    while (row >= 0) {
        if (!gone.contains(m_Rows.at(row).motif)) {
            --row;
            continue;
        }
        const int last = row;
        while (row >= 0 && gone.contains(m_Rows.at(row).motif))
            --row;
        // With rows 1, 2 and 4 going, run 4..4 is cut first, then 1..2, so lower indices stay
        // valid. At the end first is 1, the topmost removed row, where Reindex starts.
        first = row + 1;
        beginRemoveRows(QModelIndex(), first, last);
        for (int i = first; i <= last; ++i)
            m_RowOf.remove(m_Rows.at(i).motif);
        m_Rows.erase(m_Rows.begin() + first, m_Rows.begin() + last + 1);
        endRemoveRows();
        removed += last - first + 1;
    }
    // Only rows after the first removed one moved.
    Reindex(first);
    return removed;
}

void MotifCandidateModel::MotifChanged(MotifInstance* motif)
{
    const int row = RowOf(motif);
    if (row < 0)
        return;
    m_Rows[row].revision = m_NextRevision++;
    const QModelIndex changed = index(row, 0);
    emit dataChanged(changed, changed);
}

void MotifCandidateModel::AllMotifsChanged()
{
    if (m_Rows.isEmpty())
        return;
    for (Row& row : m_Rows)
        row.revision = m_NextRevision++;
    emit dataChanged(index(0, 0), index(m_Rows.size() - 1, 0));
}

MotifInstance* MotifCandidateModel::MotifAt(int row) const
{
    return row >= 0 && row < m_Rows.size() ? m_Rows.at(row).motif : nullptr;
}

QList<MotifInstance*> MotifCandidateModel::GetMotifs() const
{
    QList<MotifInstance*> motifs;
    motifs.reserve(m_Rows.size());
    for (const Row& row : m_Rows)
        motifs.append(row.motif);
    return motifs;
}

QString MotifCandidateModel::Caption(int row) const
{
    return row >= 0 && row < m_Rows.size() ? CaptionText(m_Rows.at(row).motif, m_Rows.at(row).number) : QString();
}
