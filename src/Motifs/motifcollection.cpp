#include "motifcollection.h"

#include "Motifs/motifinstance.h"

#include <algorithm>

using MotifRange = MotifInstance::Range;

bool MotifCollection::Overlaps(int s1, int e1, int s2, int e2)
{
    return (s1 < s2 && s2 < e1) || (s1 < e2 && e2 < e1) || (s2 < s1 && s1 < e2) || (s2 < e1 && e1 < e2);
}

bool MotifCollection::Within(int outerStart, int outerEnd, int innerStart, int innerEnd)
{
    return outerStart < innerStart && innerStart < outerEnd && outerStart < innerEnd && innerEnd < outerEnd;
}

void MotifCollection::AssignPair(MotifInstance* first, MotifInstance* second)
{
    for (int i = first->GetInstanceCount() - 1; i >= 0; --i) {
        const MotifRange a = first->GetInstance(i);
        for (int j = second->GetInstanceCount() - 1; j >= 0; --j) {
            const MotifRange b = second->GetInstance(j);
            if (Overlaps(a.first, a.second, b.first, b.second))
                second->RemoveInstanceAt(j);
        }
    }
}

void MotifCollection::CombinePair(MotifInstance* first, MotifInstance* second)
{
    bool overlapped = false;
    for (int i = first->GetInstanceCount() - 1; i >= 0; --i) {
        const MotifRange a = first->GetInstance(i);
        for (int j = second->GetInstanceCount() - 1; j >= 0; --j) {
            const MotifRange b = second->GetInstance(j);
            if (Overlaps(a.first, a.second, b.first, b.second)) {
                second->RemoveInstanceAt(j);
                overlapped = true;
            }
        }
    }
    if (!overlapped)
        return;
    for (int j = second->GetInstanceCount() - 1; j >= 0; --j) {
        const MotifRange b = second->GetInstance(j);
        first->AddInstance(b.first, b.second);
    }
    second->ClearInstances();
}

namespace {

// The three producing pair steps differ only in what a partial overlap of a
// (from the first candidate) and b (from the second) gives.
enum class MotifPartialRule { Split, Hybrid, Merge };

MotifInstance* MotifProducingPair(MotifInstance* first, MotifInstance* second, MotifPartialRule rule)
{
    auto* made = new MotifInstance();
    const QList<int> firstMarkers = first->GetMarkers();
    const QList<int> secondMarkers = second->GetMarkers();
    for (int i = first->GetInstanceCount() - 1; i >= 0; --i) {
        const MotifRange a = first->GetInstance(i);
        const int s1 = a.first;
        const int e1 = a.second;
        bool marked = false;
        bool removed = false;
        for (int j = second->GetInstanceCount() - 1; j >= 0; --j) {
            const MotifRange b = second->GetInstance(j);
            const int s2 = b.first;
            const int e2 = b.second;
            if (!MotifCollection::Overlaps(s1, e1, s2, e2))
                continue;
            if (MotifCollection::Within(s1, e1, s2, e2)) {
                second->RemoveInstanceAt(j);
                continue;
            }
            if (MotifCollection::Within(s2, e2, s1, e1)) {
                first->RemoveInstanceAt(i);
                removed = true;
                break;
            }
            const int commonStart = std::max(s1, s2);
            const int commonEnd = std::min(e1, e2);
            const int jointStart = std::min(s1, s2);
            const int jointEnd = std::max(e1, e2);
            if (rule == MotifPartialRule::Hybrid) {
                const double coverage = double(commonEnd - commonStart) / double(jointEnd - jointStart);
                if (coverage > 0.3)
                    made->AddInstance(commonStart, commonEnd);
                else
                    made->AddInstance(jointStart, jointEnd);
                second->RemoveInstanceAt(j);
                first->RemoveInstanceAt(i);
                removed = true;
                break;
            }
            if (rule == MotifPartialRule::Split) {
                made->AddInstance(commonStart, commonEnd);
            } else {
                made->AddMarkers(firstMarkers);
                made->AddMarkers(secondMarkers);
                made->AddMarkers({s1, s2, e1, e2});
                made->AddInstance(jointStart, jointEnd);
            }
            second->RemoveInstanceAt(j);
            marked = true;
        }
        if (marked && !removed)
            first->RemoveInstanceAt(i);
    }
    return made;
}

} // namespace

MotifInstance* MotifCollection::SplitPair(MotifInstance* first, MotifInstance* second)
{
    return MotifProducingPair(first, second, MotifPartialRule::Split);
}

MotifInstance* MotifCollection::HybridPair(MotifInstance* first, MotifInstance* second)
{
    return MotifProducingPair(first, second, MotifPartialRule::Hybrid);
}

MotifInstance* MotifCollection::MergePair(MotifInstance* first, MotifInstance* second)
{
    return MotifProducingPair(first, second, MotifPartialRule::Merge);
}

void MotifCollection::RepeatPasses(PairStep step)
{
    for (;;) {
        const int before = m_Motifs.size();
        QList<MotifInstance*> fresh;
        for (int i = 0; i < before; ++i) {
            for (int j = i; j < before; ++j) {
                if (m_Motifs.at(i) == m_Motifs.at(j))
                    continue;
                MotifInstance* made = step(m_Motifs.at(i), m_Motifs.at(j));
                if (made->GetInstanceCount() > 0)
                    fresh.append(made);
                else
                    delete made;
            }
        }
        m_Motifs.append(fresh);
        if (m_Motifs.size() == before)
            break;
    }
}

void MotifCollection::DeleteEmpty()
{
    for (int i = m_Motifs.size() - 1; i >= 0; --i) {
        MotifInstance* motif = m_Motifs.at(i);
        if (motif->GetInstanceCount() == 0) {
            m_Motifs.removeAt(i);
            // The same motif may be listed twice; free it once.
            if (!m_Motifs.contains(motif))
                delete motif;
        }
    }
}

void MotifCollection::MinimiseHybrid()
{
    RepeatPasses(&MotifCollection::HybridPair);
    DeleteEmpty();
}

void MotifCollection::MinimiseSplit()
{
    RepeatPasses(&MotifCollection::SplitPair);
    DeleteEmpty();
}

void MotifCollection::MinimiseMerge()
{
    RepeatPasses(&MotifCollection::MergePair);
    DeleteEmpty();
}

void MotifCollection::MinimiseCombine()
{
    const int count = m_Motifs.size();
    for (int i = 0; i < count; ++i)
        for (int j = i; j < count; ++j)
            if (m_Motifs.at(i) != m_Motifs.at(j))
                CombinePair(m_Motifs.at(i), m_Motifs.at(j));
    DeleteEmpty();
}

void MotifCollection::MinimiseAssign()
{
    const int count = m_Motifs.size();
    for (int i = 0; i < count; ++i)
        for (int j = i; j < count; ++j)
            if (m_Motifs.at(i) != m_Motifs.at(j))
                AssignPair(m_Motifs.at(i), m_Motifs.at(j));
    DeleteEmpty();
}

QList<MotifInstance*> MotifCollection::RemoveOverlappingWith(MotifInstance* accepted)
{
    QList<MotifInstance*> detached;
    for (int k = m_Motifs.size() - 1; k >= 0; --k) {
        MotifInstance* motif = m_Motifs.at(k);
        if (motif == accepted)
            continue;
        for (int i = accepted->GetInstanceCount() - 1; i >= 0; --i) {
            const MotifRange a = accepted->GetInstance(i);
            for (int j = motif->GetInstanceCount() - 1; j >= 0; --j) {
                const MotifRange b = motif->GetInstance(j);
                if (Overlaps(a.first, a.second, b.first, b.second))
                    motif->RemoveInstanceAt(j);
            }
        }
        if (motif->GetInstanceCount() <= 1) {
            m_Motifs.removeAt(k);
            detached.append(motif);
        }
    }
    return detached;
}

void MotifCollection::SplitOverlappingWith(MotifInstance* accepted)
{
    for (int k = m_Motifs.size() - 1; k >= 0; --k) {
        MotifInstance* motif = m_Motifs.at(k);
        if (motif == accepted)
            continue;
        auto* before = new MotifInstance();
        auto* after = new MotifInstance();
        const float least = float(motif->GetLength()) * 0.2f;
        for (int i = accepted->GetInstanceCount() - 1; i >= 0; --i) {
            const MotifRange a = accepted->GetInstance(i);
            const int s1 = a.first;
            const int e1 = a.second;
            for (int j = motif->GetInstanceCount() - 1; j >= 0; --j) {
                const MotifRange b = motif->GetInstance(j);
                const int s2 = b.first;
                const int e2 = b.second;
                if (!Overlaps(s1, e1, s2, e2))
                    continue;
                if (Within(s1, e1, s2, e2)) {
                    motif->RemoveInstanceAt(j);
                } else if (Within(s2, e2, s1, e1)) {
                    if (float(s1 - s2) > least) {
                        before->AddInstance(s2, s1);
                        before->SetLength(s1 - s2);
                    }
                    if (float(e2 - e1) > least) {
                        after->AddInstance(e1, e2);
                        after->SetLength(e2 - e1);
                    }
                    motif->RemoveInstanceAt(j);
                } else if (s2 < s1) {
                    motif->SetInstance(j, s2, s1);
                } else if (e1 < e2) {
                    motif->SetInstance(j, e1, e2);
                }
            }
        }
        for (MotifInstance* piece : {before, after}) {
            if (piece->GetInstanceCount() > 0)
                m_Motifs.append(piece);
            else
                delete piece;
        }
        if (motif->GetInstanceCount() <= 1)
            m_Motifs.removeAt(k);
    }
}
