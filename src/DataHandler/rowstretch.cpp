#include "rowstretch.h"

#include "datachanges.h"
#include "dataset.h"

#include <algorithm>

RowStretch::RowStretch(int from, int to)
    : m_Every(false)
    , m_From(std::min(from, to))
    , m_To(std::max(from, to))
{
}

int RowStretch::GetTo(const DataSet* data) const
{
    if (!m_Every)
        return m_To;
    return data ? data->GetItemCount() : 0;
}

bool RowStretch::Follow(const DataChanges& changes)
{
    if (m_Every)
        return true;
    if (changes.Replaced())
        return false;
    if (!changes.RowsChanged())
        return true;
    // The rows of the stretch are from .. to - 1: rows inserted at its end
    // lie behind it, rows inserted at its first row in front of it.
    int first = m_From;
    int last = m_To - 1;
    if (m_To == m_From) {
        // No row of its own: it stays where its place went.
        const int at = changes.MapRow(m_From);
        if (at < 0)
            return false;
        m_From = m_To = at;
        return true;
    }
    if (!changes.MapRange(&first, &last))
        return false;
    m_From = first;
    m_To = last + 1;
    return true;
}

QString RowStretch::Text() const
{
    return QStringLiteral("%1 - %2").arg(m_From).arg(m_To);
}

bool RowStretch::operator==(const RowStretch& other) const
{
    if (m_Every || other.m_Every)
        return m_Every == other.m_Every;
    return m_From == other.m_From && m_To == other.m_To;
}
