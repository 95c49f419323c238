/*
 * Follows a sequence of labels from segment to segment and proposes a span of m_SearchLength rows
 * after each completed chain. Extract starts with the segments of the first label and, for each
 * further label, replaces these chain ends with the segments that start close enough behind them.
 * The ends left after the last label are looked up in the cut collection to find the segment that
 * follows. Proposals collect in m_Results until TakeResults empties it.
 */
#include "ruleextractor.h"

#include "Common/progressreporter.h"
#include "CutHandler/cutcollection.h"
#include "LabelHandler/behaviorlabel.h"
#include "LabelHandler/labelcollection.h"
#include "LabelHandler/labelinstance.h"

#include <QSet>
#include <algorithm>
#include <vector>

namespace {

// The segments of a label, in the label's order.
std::vector<CutSegment*> RuleLabelSegments(const BehaviorLabel* label)
{
    std::vector<CutSegment*> segments;
    // A null label yields no segments, which leaves the chain without ends.
    if (!label)
        return segments;
    segments.reserve(static_cast<size_t>(label->GetLabelCount()));
    for (int i = 0; i < label->GetLabelCount(); ++i) {
        if (CutSegment* segment = label->GetLabel(i)->GetCutSegment())
            segments.push_back(segment);
    }
    return segments;
}

// Keeps the index into the label's list beside the start, so sorting by start does not lose the
// label's order.
struct RuleStartEntry
{
    int start;
    int order; // position in the label's order
};

} // namespace

void RuleExtractor::Extract(ProgressReporter* progress, CutCollection* cuts, int searchState)
{
    // Cleared before the checks, so an early return leaves no results or count from the previous
    // run.
    m_Results.clear();
    m_ChainEnds = 0;
    if (m_SearchLength < 0 || !m_DataSet || !m_Labels || m_Rule.isEmpty())
        return;

    std::vector<CutSegment*> ends = RuleLabelSegments(m_Labels->FindBehaviorLabel(m_Rule.first()));
    {
        // A label lists a segment once; keep the first of any repeat anyway.
        QSet<const CutSegment*> seen;
        ends.erase(std::remove_if(ends.begin(), ends.end(),
                                  [&seen](CutSegment* s) {
                                      if (seen.contains(s))
                                          return true;
                                      seen.insert(s);
                                      return false;
                                  }),
                   ends.end());
    }
    const int n = m_Rule.size();
    if (progress)
        progress->Start(QStringLiteral("Searching for rule 0 of %1").arg(n), n);
    // Stops as soon as no chain is left, since no later label could revive one.
    for (int k = 1; k < n && !ends.empty(); ++k) {
        if (progress) {
            progress->Start(QStringLiteral("Searching for rule %1 of %2").arg(k).arg(n), n);
            progress->Update(k);
        }
        const std::vector<CutSegment*> next = RuleLabelSegments(m_Labels->FindBehaviorLabel(m_Rule.at(k)));
        // The next label's segments by start, so each chain end finds the
        // segments starting in [end, end + distance] by bisection.
        std::vector<RuleStartEntry> byStart;
        byStart.reserve(next.size());
        for (size_t i = 0; i < next.size(); ++i)
            byStart.push_back({next[i]->GetStart(), static_cast<int>(i)});
        std::sort(byStart.begin(), byStart.end(), [](const RuleStartEntry& a, const RuleStartEntry& b) {
            return a.start < b.start || (a.start == b.start && a.order < b.order);
        });
        std::vector<CutSegment*> reached;
        QSet<const CutSegment*> taken;
        std::vector<int> found;
        for (const CutSegment* end : ends) {
            // Widened to 64 bits so that adding the distance to a large end row cannot overflow
            // int.
            const qint64 from = end->GetEnd();
            const qint64 to = from + kChainDistance;
            // Finds the first start not before the end: with an end of 100, a segment starting at
            // 100 qualifies and one starting at 99 does not.
            auto first = std::lower_bound(byStart.begin(), byStart.end(), from,
                                          [](const RuleStartEntry& e, qint64 v) { return e.start < v; });
            found.clear();
            for (auto it = first; it != byStart.end() && it->start <= to; ++it)
                found.push_back(it->order);
            // Bisection delivers the hits by start; sorting the indexes restores the label's
            // order, which decides the order of the next ends.
            std::sort(found.begin(), found.end()); // the label's order
            for (int order : found) {
                CutSegment* segment = next[static_cast<size_t>(order)];
                // Several ends can reach the same segment; it is kept once, where it was first
                // reached, so the ends never outnumber the label's segments.
                if (taken.contains(segment))
                    continue;
                taken.insert(segment);
                reached.push_back(segment);
            }
        }
        ends.swap(reached);
    }
    // Counts distinct final segments, not the different paths that lead to them; 0 when the chain
    // broke off.
    m_ChainEnds = static_cast<int>(ends.size());

    QSet<QPair<int, int>> proposed;
    for (const CutSegment* end : ends) {
        if (!cuts)
            break;
        const CutSegment* following = cuts->GetSegmentAt(end->GetEnd() + 1, nullptr);
        if (!following || following->GetState() != searchState)
            continue;
        // The span starts at the following segment's start, not at the chain end, and must fit
        // inside that segment. For a segment from 100 to 160, length 50 gives (100, 150), while
        // length 61 would stop at 161 and is skipped. The fit also makes the cast back to int
        // lossless.
        const qint64 stop = qint64(following->GetStart()) + m_SearchLength;
        if (stop > following->GetEnd())
            continue;
        const QPair<int, int> proposal(following->GetStart(), static_cast<int>(stop));
        // Different chain ends can lead to the same following segment, which is proposed once.
        if (proposed.contains(proposal))
            continue;
        proposed.insert(proposal);
        m_Results.append(proposal);
    }
    if (progress)
        progress->Finish();
}

QList<QPair<int, int>> RuleExtractor::TakeResults()
{
    QList<QPair<int, int>> results;
    // The swap leaves m_Results empty, so a second call returns an empty list until the next
    // extraction.
    results.swap(m_Results);
    return results;
}
