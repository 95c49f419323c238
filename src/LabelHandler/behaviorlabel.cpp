/*
 * Keeps a label's list of instances together with two records that must agree with it: a use count
 * per segment, which answers membership without a scan, and the set of instances to free on
 * destruction. Additions go through Append and removals through UnlinkAt, so the list and the
 * counts change together. Labelling a segment first sets its state and colour and then lists it.
 * The signals for additions are emitted after the list has changed, the one for a removal before.
 */
#include "behaviorlabel.h"

#include "CutHandler/cutsegment.h"

#include <QDebug>

BehaviorLabel::BehaviorLabel() : m_Instances(std::make_unique<QList<LabelInstance*>>()) {}

BehaviorLabel::~BehaviorLabel()
{
    for (LabelInstance* instance : qAsConst(m_Owned))
        delete instance;
}

void BehaviorLabel::Append(LabelInstance* instance)
{
    if (!instance)
        return;
    m_Instances->append(instance);
    ++m_SegmentUses[instance->GetCutSegment()];
    // Ownership moves to the label that listed the instance last, so one label alone has it in
    // m_Owned and it is deleted once. Listing it again in the same label adds an entry and a use,
    // but no second ownership.
    if (instance->m_Owner != this) {
        if (instance->m_Owner)
            instance->m_Owner->m_Owned.remove(instance);
        instance->m_Owner = this;
        m_Owned.insert(instance);
    }
}

void BehaviorLabel::UnlinkAt(int i)
{
    LabelInstance* instance = m_Instances->at(i);
    m_Instances->removeAt(i);
    // The count is found through the segment the instance points at now, so an instance must keep
    // its segment while it is listed.
    auto it = m_SegmentUses.find(instance->GetCutSegment());
    // The key goes with its last use, because Contains and FindSegment test only whether the key
    // is there. A segment listed twice drops from 2 to 1 and is still held.
    if (it != m_SegmentUses.end() && --it.value() <= 0)
        m_SegmentUses.erase(it);
}

int BehaviorLabel::FindSegment(CutSegment* cut) const
{
    if (!m_SegmentUses.contains(cut))
        return -1;
    for (int i = 0; i < m_Instances->size(); ++i)
        if (m_Instances->at(i)->GetCutSegment() == cut)
            return i;
    return -1;
}

namespace {

LabelInstance* MakeInstance(CutSegment* segment, const QColor& colour)
{
    segment->SetState(CutSegment::LABELED);
    segment->SetColor(colour);
    auto* instance = new LabelInstance();
    instance->SetCutSegment(segment);
    return instance;
}

} // namespace

void BehaviorLabel::LabelSegment(CutSegment* segment)
{
    if (!segment)
        return;
    AddLabel(MakeInstance(segment, m_Color));
}

void BehaviorLabel::LabelSegmentSilent(CutSegment* segment)
{
    if (!segment)
        return;
    AddLabelSilent(MakeInstance(segment, m_Color));
}

void BehaviorLabel::LabelSegments(const QList<CutSegment*>& segments)
{
    QList<LabelInstance*> instances;
    instances.reserve(segments.size());
    for (CutSegment* segment : segments)
        if (segment)
            instances.append(MakeInstance(segment, m_Color));
    AddLabels(instances);
}

bool BehaviorLabel::UnlabelSegment(CutSegment* segment)
{
    if (!segment)
        return false;
    segment->SetState(CutSegment::UNLABELED);
    return RemoveLabelSilent(segment);
}

void BehaviorLabel::AddLabel(LabelInstance* instance)
{
    Append(instance);
    if (instance)
        emit CutAdded(instance->GetCutSegment());
}

void BehaviorLabel::AddLabelSilent(LabelInstance* instance)
{
    Append(instance);
}

void BehaviorLabel::AddLabels(QList<LabelInstance*> instances)
{
    QList<CutSegment*> segments;
    segments.reserve(instances.size());
    for (LabelInstance* instance : instances) {
        if (!instance)
            continue;
        Append(instance);
        segments.append(instance->GetCutSegment());
    }
    emit CutsAdded(segments);
}

bool BehaviorLabel::Contains(CutSegment* cut) const
{
    qDebug() << "bool BehaviorLabel::Contains(CutSegment *cut)";
    if (m_SegmentUses.contains(cut))
        return true;
    qDebug() << "Not found - bool BehaviorLabel::Contains(CutSegment *cut)";
    return false;
}

bool BehaviorLabel::RemoveLabel(CutSegment* cut)
{
    const int i = FindSegment(cut);
    if (i < 0)
        return false;
    qDebug() << "Emit cut removed";
    // The state changes before the signal, so a listener that reads it already finds UNLABELED.
    cut->SetState(CutSegment::UNLABELED);
    // Listeners see the label still holding the segment.
    emit CutRemoved(cut);
    // A listener may have changed the list meanwhile; unlink the instance
    // that points at the segment now.
    const int now = FindSegment(cut);
    if (now >= 0)
        UnlinkAt(now);
    return true;
}

bool BehaviorLabel::RemoveLabelSilent(CutSegment* cut)
{
    const int i = FindSegment(cut);
    if (i < 0)
        return false;
    UnlinkAt(i);
    return true;
}

bool BehaviorLabel::RemoveLabelInstance(LabelInstance* instance)
{
    const int i = m_Instances->indexOf(instance);
    if (i < 0)
        return false;
    UnlinkAt(i);
    return true;
}
