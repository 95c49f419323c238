/*
 * Groups intervals by name in heap lists, which the destructor frees together with the intervals.
 */
#include "groundtruithbehaviorcollection.h"

GroundTruithBehaviorCollection::~GroundTruithBehaviorCollection()
{
    for (QList<GroundTruithBehavior*>* list : qAsConst(m_Behaviors)) {
        qDeleteAll(*list);
        delete list;
    }
}

void GroundTruithBehaviorCollection::AddBehavior(const QString& name, GroundTruithBehavior* behavior)
{
    // For a new name operator[] adds a null list, which marks its first appearance for m_Names.
    QList<GroundTruithBehavior*>*& list = m_Behaviors[name];
    if (!list) {
        list = new QList<GroundTruithBehavior*>();
        m_Names.append(name);
    }
    list->append(behavior);
}

QList<GroundTruithBehavior*>* GroundTruithBehaviorCollection::GetBehaviors(const QString& name) const
{
    return m_Behaviors.value(name, nullptr);
}
