/*
 * Keeps the labels as an ordered list of pointers and answers lookups by walking it. Releasing a
 * segment goes by the segment's state: only a LABELED one starts a search for the label that lists
 * it.
 */
#include "labelcollection.h"

#include "CutHandler/cutsegment.h"
#include "behaviorlabel.h"

#include <QSet>

LabelCollection::LabelCollection() : m_Labels(std::make_unique<QList<BehaviorLabel*>>()) {}

LabelCollection::~LabelCollection()
{
    // A label listed twice is still deleted once.
    const QSet<BehaviorLabel*> labels(m_Labels->begin(), m_Labels->end());
    // Emptied first, so the collection lists no label that is being deleted.
    m_Labels->clear();
    qDeleteAll(labels);
}

void LabelCollection::AddBehaviorLabel(const QString& name, BehaviorLabel* label)
{
    Q_UNUSED(name) // the label's own name is what lookups use
    if (label)
        m_Labels->append(label);
}

BehaviorLabel* LabelCollection::FindBehaviorLabel(const QString& name) const
{
    for (BehaviorLabel* label : qAsConst(*m_Labels))
        if (label->GetName() == name)
            return label;
    return nullptr;
}

void LabelCollection::RemoveBehaviorLabel(BehaviorLabel* label)
{
    m_Labels->removeOne(label);
}

void LabelCollection::RemoveLabel(CutSegment* cut)
{
    for (BehaviorLabel* label : qAsConst(*m_Labels))
        if (label->Contains(cut)) {
            label->RemoveLabel(cut);
            // The walk ends here, so a listener that changes the list of labels during the signal
            // cannot upset it. A second label listing the same segment keeps it.
            return;
        }
}

LabelCollection::Holder LabelCollection::ReleaseSegment(CutSegment* segment)
{
    if (!segment)
        return Holder::None;
    switch (segment->GetState()) {
    case CutSegment::LABELED:
        RemoveLabel(segment);
        return Holder::Label;
    case CutSegment::RESULT:
        return Holder::Results;
    case CutSegment::UNLABELED:
        break;
    }
    return Holder::None;
}
