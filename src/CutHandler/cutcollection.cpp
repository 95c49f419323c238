/*
 * Cuts, joins, resizes and shifts row segments held in an ordered list, where neighbouring
 * segments share a boundary value. Edits create segments with Create, place or drop them with Link
 * and Unlink so the per-state counts follow, and open an Edit scope so that their own boundary
 * moves do not discard the cached order. IsTiled works that order out on demand, and the look-ups
 * use it to choose between binary search and a scan. Segments that leave the list stay in
 * m_Created, so code that shifts or clips rows walks that vector instead of the list.
 */
#include "cutcollection.h"

#include "DataHandler/dataset.h"
#include "DataMiningTools/TemplateMatcher/Data/patternsdataobject.h"
#include "DataMiningTools/TemplateMatcher/Data/signaltemplatecollectiondataobject.h"
#include "DataMiningTools/TemplateMatcher/Data/signaltemplatedataobject.h"

#include <QDebug>
#include <QSet>
#include <algorithm>
#include <climits>

CutCollection::CutCollection()
    : m_List(this)
{
}

CutCollection::~CutCollection()
{
    // m_Created holds listed and unlinked segments alike, each once, so this loop deletes every
    // segment exactly once. m_Owner is cleared first, so no segment goes through its destruction
    // still pointing at its owner.
    for (CutSegment* segment : m_Created) {
        segment->m_Owner = nullptr;
        delete segment;
    }
}

// The new segment is owned from here on but is neither listed nor counted until Link, or an Assign
// with a matching count update, puts it in. The state is written straight to the field because a
// state change must only be counted for a listed segment.
CutSegment* CutCollection::Create(int start, int end, CutSegment::SEGMENT_STATE state)
{
    auto* segment = new CutSegment(start, end);
    segment->m_State = state;
    m_Created.push_back(segment);
    return segment;
}

void CutCollection::Link(int index, CutSegment* segment)
{
    m_List.Insert(index, segment);
    ++m_StateCount[segment->m_State];
}

void CutCollection::Unlink(int index)
{
    // The state is read while the segment is still listed, because the count must drop for the
    // state it has at that moment. An index without a segment changes nothing.
    CutSegment* segment = m_List.At(index);
    if (!segment)
        return;
    --m_StateCount[segment->m_State];
    m_List.RemoveAt(index);
}

void CutCollection::SegmentStateChanged(CutSegment::SEGMENT_STATE from, CutSegment::SEGMENT_STATE to)
{
    --m_StateCount[from];
    ++m_StateCount[to];
}

void CutCollection::SegmentBoundaryChanged()
{
    // A move from outside may open a gap or an overlap, so the next IsTiled call has to scan
    // again. Inside an Edit the boundaries are briefly out of step, and the Edit itself decides
    // what becomes of the cached order.
    if (m_Editing == 0)
        m_Order = Order::Unknown;
}

bool CutCollection::CanRemoveRows(int front, int rowCount) const
{
    // Unlinked segments are checked too, since RemoveRows clips them as well. With front 10 and
    // rowCount 100 the rows kept are 10 to 110: a labelled segment 5-20 refuses the removal, one
    // at 10-20 does not.
    for (const CutSegment* segment : m_Created) {
        const bool reaches = segment->m_Start < front || segment->m_End > front + rowCount;
        if (reaches && segment->m_State != CutSegment::UNLABELED)
            return false;
    }
    return true;
}

void CutCollection::RemoveRows(int front, int rowCount)
{
    Edit edit(this);
    const int end = front + rowCount;
    // Going backwards keeps the lower indices valid while entries are unlinked. A segment that
    // only touches the kept range, ending at front or starting at end, goes too, so no empty
    // segment is left at either edge.
    for (int i = m_List.Size() - 1; i >= 0; --i) {
        const CutSegment* segment = m_List.At(i);
        if (segment->m_End <= front || segment->m_Start >= end)
            Unlink(i);
    }
    // Maps an old row to its new place and clamps it to 0..rowCount. With front 10 and rowCount
    // 100, row 5 becomes 0, row 60 becomes 50 and row 130 becomes 100.
    auto place = [front, rowCount](int row) { return std::min(std::max(row - front, 0), rowCount); };
    for (CutSegment* segment : m_Created) {
        segment->m_CutStart = place(segment->m_CutStart);
        segment->m_CutEnd = place(segment->m_CutEnd);
        segment->m_Start = place(segment->m_Start);
        segment->m_End = place(segment->m_End);
    }
}

bool CutCollection::IsTiled() const
{
    // The scan runs only when the order is unknown, and its result is kept until an edit or an
    // outside move drops it. It checks only that segments join and none is reversed, not that the
    // first starts at row 0; an empty list counts as tiled.
    if (m_Order == Order::Unknown) {
        bool tiled = true;
        const int count = m_List.Size();
        const CutSegment* previous = nullptr;
        for (int i = 0; i < count && tiled; ++i) {
            const CutSegment* segment = m_List.At(i);
            if (segment->m_Start > segment->m_End || (previous && previous->m_End != segment->m_Start))
                tiled = false;
            previous = segment;
        }
        m_Order = tiled ? Order::Tiled : Order::Untiled;
    }
    return m_Order == Order::Tiled;
}

int CutCollection::GetStateCount(CutSegment::SEGMENT_STATE state) const
{
    // The state is used as an index into a three-element array, so values outside the enum range
    // must be stopped here.
    if (state < CutSegment::LABELED || state > CutSegment::RESULT)
        return 0;
    return m_StateCount[state];
}

// A row on a shared boundary belongs to the earlier segment: with 0-10 and 10-20, row 10 gives
// 0-10. Since a miss also writes index 0, callers must test the returned pointer, not the index.
CutSegment* CutCollection::GetSegmentAt(int row, int* index) const
{
    const int count = m_List.Size();
    if (IsTiled()) {
        // Ends rise along a tiled list: the first segment reaching the row is
        // the first that can hold it.
        const int i = m_List.LowerBoundEnd(row);
        if (i < count && m_List.At(i)->m_Start <= row) {
            if (index)
                *index = i;
            return m_List.At(i);
        }
    } else {
        for (int i = 0; i < count; ++i) {
            CutSegment* segment = m_List.At(i);
            if (segment->m_Start <= row && row <= segment->m_End) {
                if (index)
                    *index = i;
                return segment;
            }
        }
    }
    if (index)
        *index = 0;
    return nullptr;
}

QList<CutSegment*> CutCollection::GetSegmentsInRange(int from, int to) const
{
    QList<CutSegment*> found;
    const int count = m_List.Size();
    if (IsTiled()) {
        const int first = m_List.LowerBoundStart(from);
        // The first segment ending beyond to closes the run; INT_MAX is handled apart because to +
        // 1 would overflow. With 0-10, 10-20 and 20-30, the range 5 to 20 gives first 1 and last
        // 2, so only 10-20.
        const int last = to == INT_MAX ? count : m_List.LowerBoundEnd(to + 1);
        for (int i = first; i < last; ++i)
            found.append(m_List.At(i));
    } else {
        for (int i = 0; i < count; ++i) {
            CutSegment* segment = m_List.At(i);
            if (segment->m_Start >= from && segment->m_End <= to)
                found.append(segment);
        }
    }
    return found;
}

int CutCollection::FindContaining(int start, int end) const
{
    const int count = m_List.Size();
    if (IsTiled()) {
        // The first segment that reaches end is the only one to test: earlier ones stop short of
        // it, and later ones start no earlier than this one.
        const int i = m_List.LowerBoundEnd(end);
        return (i < count && m_List.At(i)->m_Start <= start) ? i : -1;
    }
    for (int i = 0; i < count; ++i) {
        const CutSegment* segment = m_List.At(i);
        if (segment->m_Start <= start && segment->m_End >= end)
            return i;
    }
    return -1;
}

CutSegment* CutCollection::InsertCut(int start, int end, CutSegment::SEGMENT_STATE state)
{
    if (start > end) {
        // A reversed range would make a segment of negative length and cover
        // rows twice.
        qDebug() << "Insert error - Fix me" << start << end;
        return nullptr;
    }
    Edit edit(this);
    // In an empty list there is nothing to split, so the range itself becomes the only segment,
    // whatever rows it covers.
    if (m_List.Size() == 0) {
        CutSegment* segment = Create(start, end, state);
        Link(0, segment);
        return segment;
    }
    const int i = FindContaining(start, end);
    if (i < 0) {
        qDebug() << "Insert error - Fix me";
        return nullptr;
    }
    CutSegment* containing = m_List.At(i);
    // The old end must be saved before MoveEnd shortens the segment, as the right part needs it.
    // Cutting 30-50 out of 0-100 leaves 0-30 with its old state, then 30-50 with the given state
    // and 50-100 UNLABELED.
    const int oldEnd = containing->m_End;
    containing->MoveEnd(start);
    CutSegment* middle = Create(start, end, state);
    CutSegment* right = Create(end, oldEnd, CutSegment::UNLABELED);
    // Both are linked at i + 1, right part first, so that the middle one pushes it to i + 2.
    Link(i + 1, right);
    Link(i + 1, middle);
    return middle;
}

// The left part keeps its object and state; only the new right part takes the given state. A row
// equal to the containing segment's end gives a right part of zero length, which InsertCutRows
// avoids by skipping boundary rows.
CutSegment* CutCollection::InsertCut(int row, CutSegment::SEGMENT_STATE state)
{
    if (m_List.Size() == 0)
        return nullptr;
    Edit edit(this);
    int i = 0;
    CutSegment* containing = GetSegmentAt(row, &i);
    if (!containing) {
        qDebug() << "Insert error - Fix me";
        return nullptr;
    }
    const int oldEnd = containing->m_End;
    containing->MoveEnd(row);
    CutSegment* right = Create(row, oldEnd, state);
    Link(i + 1, right);
    return right;
}

int CutCollection::InsertCutRows(const std::vector<int>& rows, CutSegment::SEGMENT_STATE state)
{
    if (rows.empty() || m_List.Size() == 0)
        return 0;
    // The single pass below relies on starts and ends rising along the list. Without that, each
    // row is looked up and cut on its own.
    if (!IsTiled()) {
        int made = 0;
        for (int row : rows) {
            CutSegment* containing = GetSegmentAt(row, nullptr);
            if (containing && containing->m_Start != row && containing->m_End != row && InsertCut(row, state))
                ++made;
        }
        return made;
    }
    int made = 0;
    {
        Edit edit(this);
        const std::vector<CutSegment*> old = m_List.ToVector();
        std::vector<CutSegment*> list;
        list.reserve(old.size() + rows.size());
        size_t r = 0;
        for (CutSegment* segment : old) {
            list.push_back(segment);
            // Skips rows before this segment or on its start, and the strict comparison with end
            // below leaves out its end. For a segment 0-100 and rows 0, 30, 60 and 100, the result
            // is 0-30, 30-60 and 60-100, with two cuts made.
            while (r < rows.size() && rows[r] <= segment->m_Start)
                ++r;
            const int end = segment->m_End;
            CutSegment* last = segment;
            while (r < rows.size() && rows[r] < end) {
                const int row = rows[r++];
                last->m_CutEnd = row;
                last->m_End = row;
                CutSegment* right = Create(row, end, state);
                // These segments enter the list through Assign and not through Link, so the count
                // is raised by hand.
                ++m_StateCount[state];
                list.push_back(right);
                last = right;
                ++made;
            }
        }
        m_List.Assign(list);
    }
    // Each split lets the left part end where the right one starts, so the list is known to be
    // tiled without another scan.
    m_Order = Order::Tiled;
    return made;
}

CutCollection::InsertedHits CutCollection::InsertCuts(bool** matches, int rows, int columns,
                                                      PatternsDataObject* pattern, QList<QPair<int, int>> excluded)
{
    InsertedHits hits;
    if (!matches || !pattern)
        return hits;
    QSet<int> skip;
    // Only the second number of a pair is used: that column is skipped in every match row.
    for (const auto& pair : excluded)
        skip.insert(pair.second);
    for (int r = 0; r < rows; ++r) {
        if (r >= pattern->GetSignalCollectionCount() || !matches[r]) {
            qDebug() << "No signal template collection for match row" << r;
            continue;
        }
        SignalTemplateCollectionDataObject* collection = pattern->GetSignalCollection(r);
        if (!collection || collection->GetSignalCount() == 0) {
            qDebug() << "No signal template in collection" << r;
            continue;
        }
        const int width = collection->GetSignalAt(0)->GetSignalLength();
        qDebug() << "Signal freq - width: " << collection->GetFrequencyFactor() << width;
        for (int c = 0; c < columns; ++c) {
            if (!matches[r][c] || skip.contains(c))
                continue;
            // The hit is centred on c, with the width taken from the collection's first signal,
            // and clipped to 0..columns. With width 20, a hit at 5 covers 0-15. After a hit at 50
            // has taken 40-60, one at 51 needs 41-61, which no single segment contains, so it
            // counts as left out.
            const int start = std::max(0, c - width / 2);
            const int end = std::min(columns, c + width / 2);
            if (InsertCut(start, end, CutSegment::RESULT))
                ++hits.inserted;
            else
                ++hits.leftOut;
        }
    }
    return hits;
}

int CutCollection::MergeLabels(int distance)
{
    qDebug() << "Mering labels " << distance;
    int closed = 0;
    {
        Edit edit(this);
        const std::vector<CutSegment*> all = m_List.ToVector();
        for (CutSegment* segment : all) {
            // Going back to the cut boundaries first undoes an earlier merge, so each call depends
            // on its own distance and not on previous ones.
            segment->m_Start = segment->m_CutStart;
            segment->m_End = segment->m_CutEnd;
        }
        CutSegment* previous = nullptr;
        for (CutSegment* segment : all) {
            if (segment->m_State != CutSegment::LABELED)
                continue;
            if (previous && segment->m_Start - previous->m_End < distance) {
                // Both labels grow to the middle of the gap. With ends at 20 and 26 and distance
                // 10, the gap of 6 closes at row 23. The segment between them keeps 20-26 and now
                // overlaps both, and the cut boundaries stay as they were.
                const int middle = (previous->m_End + segment->m_Start) / 2;
                previous->m_End = middle;
                segment->m_Start = middle;
                ++closed;
            }
            previous = segment;
        }
    }
    // An Edit begun on a tiled list would keep the cached order, but the labels may now overlap
    // other segments, so it has to be dropped here.
    m_Order = Order::Unknown;
    return closed;
}

bool CutCollection::MergeCuts(int from, int to)
{
    // False means only that there are fewer than two segments to join; a call that finds no
    // boundary to remove still returns true.
    if (m_List.Size() < 2)
        return false;
    Edit edit(this);
    const bool tiled = edit.WasTiled();
    int i = 0;
    if (tiled) {
        // Boundaries at or before from are not inside the range.
        const int firstInside = from == INT_MAX ? m_List.Size() : m_List.LowerBoundStart(from + 1);
        // Starts one entry early because the loop examines the segment after i. INT_MAX is handled
        // apart, as from + 1 would overflow.
        i = std::max(0, firstInside - 1);
    }
    while (i + 1 < m_List.Size()) {
        CutSegment* b = m_List.At(i + 1);
        if (tiled && b->m_Start >= to)
            break; // every later start lies at or beyond to
        const bool startInside = from < b->m_Start && b->m_Start < to;
        const bool endInside = from < b->m_End && b->m_End < to;
        // The last segment has no follower, so it must take the first branch; the second one reads
        // entry i + 2.
        const bool last = i + 1 == m_List.Size() - 1;
        if (startInside && (!endInside || last)) {
            b->MoveStart(m_List.At(i)->m_Start);
            Unlink(i);
        } else if (startInside && endInside) {
            b->MoveStart(m_List.At(i)->m_Start);
            // The later segment b survives with its own state and takes over the rows on both
            // sides. Its new end is read before Unlink shifts the indices. For 0-10, 10-20 and
            // 20-40 with range 5 to 35, b becomes 0-40 and the other two leave the list.
            b->MoveEnd(m_List.At(i + 2)->m_End);
            Unlink(i);
            Unlink(i + 1); // the segment that followed b
        }
        ++i;
    }
    return true;
}

bool CutCollection::MergeCuts(int from, int to, SegmentChanges* changes)
{
    if (!changes)
        return MergeCuts(from, to);
    // Only segments that reach into the range can change.
    struct Touched
    {
        CutSegment* segment;
        int start;
        int end;
    };
    std::vector<Touched> touched;
    const int count = m_List.Size();
    for (int i = 0; i < count; ++i) {
        CutSegment* segment = m_List.At(i);
        if (segment->GetStart() < to && segment->GetEnd() > from)
            touched.push_back({segment, segment->GetStart(), segment->GetEnd()});
    }
    const bool merged = MergeCuts(from, to);
    for (const Touched& t : touched) {
        // Pointers to removed segments are still valid here, because unlinking does not delete
        // them. Results are appended, so whatever the caller's lists already held stays.
        if (IndexOf(t.segment) < 0)
            changes->removed.append(t.segment);
        else if (t.segment->GetStart() != t.start || t.segment->GetEnd() != t.end)
            changes->resized.append(t.segment);
    }
    return merged;
}

bool CutCollection::RemoveSegment(CutSegment* segment)
{
    const int i = m_List.IndexOf(segment);
    if (i < 0)
        return false;
    Edit edit(this);
    // The neighbours are the adjacent entries that touch the segment, never
    // the segment itself: a zero-length segment shares both boundary values
    // with itself, and a non-adjacent segment with the same boundary value
    // would leave the list out of order.
    CutSegment* left = nullptr;
    CutSegment* right = nullptr;
    if (i > 0 && m_List.At(i - 1)->m_End == segment->m_Start) {
        left = m_List.At(i - 1);
        qDebug() << "Left found";
    }
    if (i + 1 < m_List.Size() && m_List.At(i + 1)->m_Start == segment->m_End) {
        right = m_List.At(i + 1);
        qDebug() << "Right found";
    }

    // A labelled neighbour takes the rows only when the segment has no neighbour on the other
    // side. Removal is refused between two labelled neighbours, between a RESULT and an UNLABELED
    // one, between two RESULT ones, and when no neighbour touches the segment.
    enum { Refuse, LeftAbsorbs, RightAbsorbs, LeftAbsorbsBoth } action = Refuse;
    if (!left) {
        // Without a left neighbour the right one takes the rows whatever its
        // state, as the left one does at the end of the list.
        if (right)
            action = RightAbsorbs;
    } else if (left->m_State == CutSegment::LABELED) {
        if (!right)
            action = LeftAbsorbs;
        else if (right->m_State != CutSegment::LABELED)
            action = RightAbsorbs;
    } else if (!right || right->m_State == CutSegment::LABELED) {
        action = LeftAbsorbs;
    } else if (left->m_State == CutSegment::UNLABELED && right->m_State == CutSegment::UNLABELED) {
        action = LeftAbsorbsBoth;
    }

    switch (action) {
    case Refuse: return false;
    case LeftAbsorbs:
        left->MoveEnd(segment->m_End);
        Unlink(i);
        return true;
    case RightAbsorbs:
        right->MoveStart(segment->m_Start);
        Unlink(i);
        return true;
    case LeftAbsorbsBoth:
        // Two unlabelled neighbours become one: removing 10-20 from 0-10, 10-20 and 20-30 leaves
        // 0-30 in the left segment's object.
        Unlink(i);
        left->MoveEnd(right->m_End);
        Unlink(i); // right moved into the freed place
        return true;
    }
    return false;
}

void CutCollection::RemoveSegments(CutSegment::SEGMENT_STATE state)
{
    // A removal drops entry i and sometimes the one after it, so walking from the end leaves the
    // entries still to be visited in place. Segments that RemoveSegment refuses stay in the list.
    for (int i = m_List.Size() - 1; i >= 0; --i) {
        if (i >= m_List.Size())
            continue;
        CutSegment* segment = m_List.At(i);
        if (segment->m_State == state)
            RemoveSegment(segment);
    }
}

bool CutCollection::ResizeSegment(DataSet* data, CutSegment* segment, int start, int end)
{
    const int i = m_List.IndexOf(segment);
    const int count = m_List.Size();
    if (i < 0 || count < 2)
        return false;
    if (start < 0 || start > end || (data && end > data->GetItemCount())) {
        qDebug() << "Resize refused: range" << start << end << "outside the rows";
        return false;
    }
    CutSegment* previous = i > 0 ? m_List.At(i - 1) : nullptr;
    CutSegment* next = i + 1 < count ? m_List.At(i + 1) : nullptr;
    // Meeting a neighbour's far boundary is allowed and leaves that neighbour with zero length.
    // The last segment needs the data set, since its row count says where the remaining rows end.
    if ((previous && start < previous->m_Start) || (next && end > next->m_End) || (!next && !data)) {
        qDebug() << "Resize refused: range" << start << end << "crosses a neighbour";
        return false;
    }
    Edit edit(this);
    if (!previous) {
        next->MoveStart(end);
        // The first segment has no left neighbour to give the freed rows to, so a new one covers
        // them. The branch for the last segment does the same up to the row count.
        if (start != 0)
            Link(0, Create(0, start, CutSegment::UNLABELED));
    } else if (!next) {
        previous->MoveEnd(start);
        const int rows = data->GetItemCount();
        if (end != rows)
            Link(m_List.Size(), Create(end, rows, CutSegment::UNLABELED));
    } else {
        previous->MoveEnd(start);
        next->MoveStart(end);
    }
    segment->MoveStart(start);
    segment->MoveEnd(end);
    return true;
}

void CutCollection::Sort()
{
    std::vector<CutSegment*> all = m_List.ToVector();
    // A stable sort: the ordering by start alone leaves ties (zero-length
    // segments) in their list order.
    std::stable_sort(all.begin(), all.end(),
                     [](const CutSegment* a, const CutSegment* b) { return a->m_Start < b->m_Start; });
    m_List.Assign(all);
    // Sorting changes only the sequence, so state counts still hold, but whether the sorted
    // segments join has to be checked again.
    m_Order = Order::Unknown;
}

void CutCollection::InsertRows(int front, int rowCount)
{
    Edit edit(this);
    if (front > 0) {
        // Unlinked segments move too, even when the list is empty and nothing is added below. With
        // front 5 and rowCount 20, a lone segment 0-10 becomes 5-15, and 0-5 and 15-20 are added
        // around it.
        for (CutSegment* segment : m_Created) {
            segment->m_CutStart += front;
            segment->m_CutEnd += front;
            segment->m_Start += front;
            segment->m_End += front;
        }
    }
    if (m_List.Size() == 0)
        return;
    if (front > 0)
        Link(0, Create(0, front, CutSegment::UNLABELED));
    const int last = m_List.At(m_List.Size() - 1)->m_End;
    if (last < rowCount)
        Link(m_List.Size(), Create(last, rowCount, CutSegment::UNLABELED));
}
