/*
 * Passes a row change from a collection to each label in turn, which rebuilds its list of index
 * ranges to match.
 */
#include "studylabelinstance.h"

#include "DataHandler/datachanges.h"
#include "TemporalLens/rowfollow.h"
#include "TemporalLens/studylabelcollection.h"

StudyLabelInstance::StudyLabelInstance(const QColor& color, const QString& name)
    : m_Color(color)
    , m_Name(name)
{
}

void StudyLabelInstance::FollowRows(const DataChanges& changes)
{
    if (!changes.RowsChanged())
        return;
    QList<QPair<int, int>> moved;
    for (QPair<int, int> section : qAsConst(m_Sections)) {
        // A section that gives false here is dropped; the rest keep their order, so indexes for
        // GetSection can shift down.
        if (RowFollow::Stretch(changes, section.first, section.second))
            moved.append(section);
    }
    m_Sections = moved;
}

void StudyLabelCollection::FollowRows(const DataChanges& changes)
{
    for (StudyLabelInstance* label : qAsConst(m_Labels))
        label->FollowRows(changes);
}
