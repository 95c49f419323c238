#ifndef STUDYLABELCOLLECTION_H
#define STUDYLABELCOLLECTION_H

#include <QList>

class DataChanges;
class StudyLabelInstance;

// The study labels of one launcher, in the order they were added (the order
// of every "Label Section" menu, of the bands and of the legend). The
// collection borrows its labels: whoever made them keeps them as long as any
// view of the collection lives.
class StudyLabelCollection
{
public:
    StudyLabelCollection() = default;

    void AddLabel(StudyLabelInstance* label) { m_Labels.append(label); }
    int GetLabelCount() const { return m_Labels.size(); }
    // The caller keeps 0 <= i < GetLabelCount().
    StudyLabelInstance* GetLabel(int i) const { return m_Labels.at(i); }
    // Every label's sections move with their rows (StudyLabelInstance::
    // FollowRows); whoever keeps the labels calls it once per change.
    void FollowRows(const DataChanges& changes);

private:
    QList<StudyLabelInstance*> m_Labels;
};

#endif // STUDYLABELCOLLECTION_H
