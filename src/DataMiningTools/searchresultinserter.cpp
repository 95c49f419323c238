/*
 * Turns row ranges into RESULT segments, by splitting an UNLABELED segment at the range's
 * boundaries or, inside a segment of another state, through the collection's range insert. A batch
 * works on one collection in list order, so a later range meets the segments that earlier ones
 * left behind.
 */
#include "searchresultinserter.h"

#include "CutHandler/cutcollection.h"

#include <algorithm>

namespace SearchResultInserter {

CutSegment* InsertResult(CutCollection* cuts, int start, int end)
{
    if (!cuts || start >= end)
        return nullptr;
    int index = 0;
    CutSegment* containing = cuts->GetSegmentAt(start, &index);
    // A hit that starts on a boundary belongs to the segment that starts there.
    if (containing && containing->GetEnd() == start)
        containing = cuts->GetSegment(index + 1);
    if (!containing || containing->GetStart() > start || containing->GetEnd() < end)
        return nullptr;
    if (containing->GetState() != CutSegment::UNLABELED)
        return cuts->InsertCut(start, end, CutSegment::RESULT);
    CutSegment* hit = containing;
    if (start > containing->GetStart())
        hit = cuts->InsertCut(start, CutSegment::UNLABELED);
    if (!hit)
        return nullptr;
    // The first cut made hit begin at start, so just its tail is left to split. In an UNLABELED
    // segment [0, 100), the range [20, 50) cuts at 20 and then at 50.
    if (end < hit->GetEnd())
        cuts->InsertCut(end, CutSegment::UNLABELED);
    hit->SetState(CutSegment::RESULT);
    return hit;
}

int InsertResults(CutCollection* cuts, const QList<QPair<int, int>>& ranges)
{
    int made = 0;
    for (const auto& range : ranges) {
        if (InsertResult(cuts, std::min(range.first, range.second), std::max(range.first, range.second)))
            ++made;
    }
    return made;
}

} // namespace SearchResultInserter
