#ifndef STUDYLABELINSTANCE_H
#define STUDYLABELINSTANCE_H

#include <QColor>
#include <QList>
#include <QPair>
#include <QString>

class DataChanges;

// One study label of a temporal-lens study: a name, a colour and the index
// ranges (first, last) marked with it, in the order they were added (not
// sorted, not merged; a section added twice is kept twice).
class StudyLabelInstance
{
public:
    StudyLabelInstance(const QColor& color, const QString& name);

    void AddSection(const QPair<int, int>& section) { m_Sections.append(section); }
    QColor GetColor() const { return m_Color; }
    QString GetName() const { return m_Name; }
    int GetSectionCount() const { return m_Sections.size(); }
    // The caller keeps 0 <= i < GetSectionCount().
    QPair<int, int> GetSection(int i) const { return m_Sections.at(i); }
    // Rows were inserted or removed: each section moves with its rows (a
    // section whose rows all went goes with them).
    void FollowRows(const DataChanges& changes);

private:
    QColor m_Color;
    QString m_Name;
    QList<QPair<int, int>> m_Sections;
};

#endif // STUDYLABELINSTANCE_H
