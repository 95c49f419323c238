#ifndef GROUNDTRUITHBEHAVIORCOLLECTION_H
#define GROUNDTRUITHBEHAVIORCOLLECTION_H

#include "groundtruithbehavior.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

// The intervals of a ground-truth or project file by behaviour name, each
// name's intervals in file order. Names come back in the order they first
// appear, so the colour of a name stays the same for one file. The
// collection owns its lists and intervals.
class GroundTruithBehaviorCollection
{
public:
    GroundTruithBehaviorCollection() = default;
    ~GroundTruithBehaviorCollection();

    GroundTruithBehaviorCollection(const GroundTruithBehaviorCollection&) = delete;
    GroundTruithBehaviorCollection& operator=(const GroundTruithBehaviorCollection&) = delete;

    // Takes the interval over.
    void AddBehavior(const QString& name, GroundTruithBehavior* behavior);
    // The name's intervals, or null for a name the collection does not hold.
    QList<GroundTruithBehavior*>* GetBehaviors(const QString& name) const;
    QStringList GetBehaviorNames() const { return m_Names; }

private:
    QHash<QString, QList<GroundTruithBehavior*>*> m_Behaviors;
    QStringList m_Names;
};

#endif // GROUNDTRUITHBEHAVIORCOLLECTION_H
