/*
 * Resolves overlaps between the occurrences of motif candidates. The Minimise methods run a pair
 * step over the candidates in list order and then free those left empty; Split, Hybrid and Merge
 * build new candidates and so repeat until a pass adds none, while Combine and Assign only change
 * existing ones and take one pass. RemoveOverlappingWith and SplitOverlappingWith instead clear
 * the way for one accepted motif, whose occurrences they leave alone. All rest on the strict
 * comparisons of Overlaps, and loops that remove by index run backwards so that the indices still
 * to come stay valid.
 */
#include "motifcollection.h"

#include "Common/progressreporter.h"
#include "Motifs/motifinstance.h"

#include <algorithm>
#include <iterator>
#include <utility>
#include <vector>

using MotifRange = MotifInstance::Range;

namespace {

// Answers "does (s2, e2) overlap any of these occurrences" in the sense of
// MotifCollection::Overlaps without trying each of them: an overlap is an
// end of the one range strictly inside the other, so it is either an end of
// (s2, e2) strictly inside an accepted occurrence (a row covered by the union
// of their open interiors) or an accepted end strictly inside (s2, e2).
class AcceptedOccurrences
{
public:
    // Sorts the ends and merges the interiors once, so that a query takes at most three binary
    // searches.
    explicit AcceptedOccurrences(const QList<MotifInstance::Range>& ranges)
    {
        std::vector<std::pair<qint64, qint64>> interiors;
        for (const MotifInstance::Range& a : ranges) {
            m_Ends.push_back(a.first);
            m_Ends.push_back(a.second);
            // Rows strictly between the ends, when there are any.
            if (qint64(a.second) - qint64(a.first) >= 2)
                interiors.emplace_back(qint64(a.first) + 1, qint64(a.second) - 1);
        }
        std::sort(m_Ends.begin(), m_Ends.end());
        std::sort(interiors.begin(), interiors.end());
        for (const auto& interior : interiors) {
            // Rows are whole numbers, so runs that only touch are joined too: (10, 20) and (19,
            // 30) have the interiors 11..19 and 20..29, which become 11..29.
            if (!m_Covered.empty() && interior.first <= m_Covered.back().second + 1)
                m_Covered.back().second = std::max(m_Covered.back().second, interior.second);
            else
                m_Covered.push_back(interior);
        }
    }

    bool Any(int s2, int e2) const { return Covered(s2) || Covered(e2) || EndBetween(s2, e2); }

private:
    bool Covered(qint64 row) const
    {
        // The only run that can hold the row is the last one starting at or before it, just in
        // front of the one found here.
        auto after = std::upper_bound(m_Covered.begin(), m_Covered.end(), row,
                                      [](qint64 r, const std::pair<qint64, qint64>& run) { return r < run.first; });
        return after != m_Covered.begin() && row <= std::prev(after)->second;
    }
    bool EndBetween(int s2, int e2) const
    {
        auto above = std::upper_bound(m_Ends.begin(), m_Ends.end(), s2);
        return above != m_Ends.end() && *above < e2;
    }

    std::vector<int> m_Ends;                           // every end, sorted
    std::vector<std::pair<qint64, qint64>> m_Covered; // disjoint runs of interior rows, sorted
};

} // namespace

bool MotifCollection::Overlaps(int s1, int e1, int s2, int e2)
{
    // (10, 20) and (20, 30) only touch and do not overlap, and neither do two identical ranges.
    // (10, 20) and (10, 15) do, because 15 lies strictly inside the first.
    return (s1 < s2 && s2 < e1) || (s1 < e2 && e2 < e1) || (s2 < s1 && s1 < e2) || (s2 < e1 && e1 < e2);
}

bool MotifCollection::Within(int outerStart, int outerEnd, int innerStart, int innerEnd)
{
    // Both inner ends have to lie strictly inside. (10, 15) is therefore not within (10, 20), and
    // the producing pair steps treat the two as a partial overlap.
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

// One overlap anywhere folds the whole second candidate into the first: its overlapping
// occurrences are dropped, the rest move over, and it is left empty for DeleteEmpty. Without an
// overlap both stay as they are.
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

// Returns a new candidate that the caller owns, empty if there was no partial overlap. Containment
// makes nothing new: the inner occurrence is removed and the outer one stays. In a partial overlap
// both originals go and the rule picks the replacement: for (0, 10) and (4, 14), Split gives (4,
// 10) and Merge (0, 14).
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
                // Shared rows over joint rows: (0, 10) and (4, 14) share 6 of 14, about 0.43, and
                // give (4, 10); (0, 10) and (8, 18) share 2 of 18, about 0.11, and give (0, 18).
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
                // The old ends stay visible in the merged range: (0, 10) and (4, 14) add the
                // markers 0, 4, 10 and 14.
                made->AddMarkers({s1, s2, e1, e2});
                made->AddInstance(jointStart, jointEnd);
            }
            second->RemoveInstanceAt(j);
            // The first candidate's occurrence is kept until the inner loop ends, so it can meet
            // further occurrences of the second, each partial overlap adding a range of its own.
            marked = true;
        }
        // A containment found after a partial overlap has already removed occurrence i; removing
        // at i again could take a different one.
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

// A pass pairs only the candidates present when it begins; new ones wait in fresh until the next
// pass. Candidates emptied on the way stay listed and pair without effect until DeleteEmpty runs.
void MotifCollection::RepeatPasses(PairStep step)
{
    for (;;) {
        const int before = m_Motifs.size();
        QList<MotifInstance*> fresh;
        for (int i = 0; i < before; ++i) {
            for (int j = i; j < before; ++j) {
                // Catches i == j as well as a motif listed twice; the step would otherwise compare
                // a motif with itself and remove its own occurrences.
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
    // List order is the priority: i never exceeds j, so a disputed occurrence stays with the
    // candidate nearer the front.
    const int count = m_Motifs.size();
    for (int i = 0; i < count; ++i)
        for (int j = i; j < count; ++j)
            if (m_Motifs.at(i) != m_Motifs.at(j))
                AssignPair(m_Motifs.at(i), m_Motifs.at(j));
    DeleteEmpty();
}

// Detached motifs leave the list but are not deleted here; the caller gets them, last listed
// first. The accepted motif must not be null, and it stays listed even with a single occurrence.
QList<MotifInstance*> MotifCollection::RemoveOverlappingWith(MotifInstance* accepted, ProgressReporter* progress)
{
    const AcceptedOccurrences overlaps(accepted->GetInstances());
    QList<MotifInstance*> detached;
    const int count = m_Motifs.size();
    const int step = std::max(1, count / 100);
    if (progress)
        progress->Start(QStringLiteral("Removing overlapping motifs"), count);
    for (int k = count - 1; k >= 0; --k) {
        if (progress && (count - 1 - k) % step == 0)
            progress->Update(count - 1 - k);
        MotifInstance* motif = m_Motifs.at(k);
        if (motif == accepted)
            continue;
        // An occurrence goes when it overlaps any of the accepted motif's,
        // whatever the order of the checks: keep the others in their order.
        const QList<MotifRange>& ranges = motif->GetInstances();
        int first = 0; // the first occurrence that goes
        while (first < ranges.size() && !overlaps.Any(ranges[first].first, ranges[first].second))
            ++first;
        if (first < ranges.size()) {
            QList<MotifRange> kept = ranges.mid(0, first);
            for (int j = first + 1; j < ranges.size(); ++j) {
                if (!overlaps.Any(ranges[j].first, ranges[j].second))
                    kept.append(ranges[j]);
            }
            motif->SetInstances(kept);
        }
        // This also takes out motifs that lost nothing: it needs two occurrences to stay.
        if (motif->GetInstanceCount() <= 1) {
            m_Motifs.removeAt(k);
            detached.append(motif);
        }
    }
    if (progress)
        progress->Finish();
    return detached;
}

// Cuts the other motifs around the accepted occurrences. An occurrence strictly inside an accepted
// one goes, one that sticks out on a single side is trimmed to that part, and one that sticks out
// on both sides is cut in two, its pieces going to the new motifs before and after.
void MotifCollection::SplitOverlappingWith(MotifInstance* accepted)
{
    for (int k = m_Motifs.size() - 1; k >= 0; --k) {
        MotifInstance* motif = m_Motifs.at(k);
        if (motif == accepted)
            continue;
        auto* before = new MotifInstance();
        auto* after = new MotifInstance();
        // A cut-off piece has to be longer than a fifth of the motif's length, read before any
        // cutting. With length 50 the limit is 10: accepted (120, 145) cuts (100, 150) into (100,
        // 120), which is kept, and (145, 150), which is dropped.
        const float least = float(motif->GetLength()) * 0.2f;
        for (int i = accepted->GetInstanceCount() - 1; i >= 0; --i) {
            const MotifRange a = accepted->GetInstance(i);
            const int s1 = a.first;
            const int e1 = a.second;
            for (int j = motif->GetInstanceCount() - 1; j >= 0; --j) {
                // Read again for each accepted occurrence, since an earlier one may have trimmed
                // it.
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
            // Pieces go behind index k while the loop counts down, so this call does not visit
            // them and k still names the same motif below.
            if (piece->GetInstanceCount() > 0)
                m_Motifs.append(piece);
            else
                delete piece;
        }
        if (motif->GetInstanceCount() <= 1)
            m_Motifs.removeAt(k);
    }
}
