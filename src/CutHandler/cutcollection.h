#ifndef CUTCOLLECTION_H
#define CUTCOLLECTION_H

#include "cutsegment.h"
#include "segmentsequence.h"

#include <QList>
#include <QPair>
#include <vector>

class DataSet;
class PatternsDataObject;

// What an edit of the list did to segments that labels and the results
// panel may list, so that they can follow it.
struct SegmentChanges
{
    QList<CutSegment*> removed; // no longer in the list
    QList<CutSegment*> resized; // still listed, over other rows than before
};

// The ordered list of segments that tiles the rows of the open data set:
// each segment's end is the next one's start, the first starts at row 0 and
// the last ends at the row count. Cutting splits the containing segment,
// removing joins a segment to a neighbour.
//
// The collection creates the segments it inserts. Segments taken out of the
// list are only unlinked (behaviour labels may still point at them); every
// segment the collection created lives until the collection is destroyed,
// which happens only together with the data set and its labels.
//
// While the list tiles the rows, look-ups by row are binary searches. Label
// merging may leave labelled segments overlapping their neighbours; until
// the list tiles again the look-ups scan it in list order, which gives the
// same answers.
class CutCollection
{
public:
    CutCollection();
    ~CutCollection();

    CutCollection(const CutCollection&) = delete;
    CutCollection& operator=(const CutCollection&) = delete;

    int GetSegmentCount() const { return m_List.Size(); }
    // The index must be 0 to count-1; null otherwise.
    CutSegment* GetSegment(int index) const { return m_List.At(index); }
    // List index of a segment, or -1 when it is not in the list.
    int IndexOf(const CutSegment* segment) const { return m_List.IndexOf(segment); }
    // First segment in list order with start <= row <= end; writes its index.
    // Null (and index 0) when there is none.
    CutSegment* GetSegmentAt(int row, int* index) const;
    // The segments, in list order, with start >= from and end <= to.
    QList<CutSegment*> GetSegmentsInRange(int from, int to) const;
    int GetStateCount(CutSegment::SEGMENT_STATE state) const;

    // Three-way split of the segment containing [start, end]; returns the new
    // middle segment, or null when no single segment contains the range or
    // the range is reversed.
    CutSegment* InsertCut(int start, int end, CutSegment::SEGMENT_STATE state);
    // Two-way split at a row; returns the new right segment, or null.
    CutSegment* InsertCut(int row, CutSegment::SEGMENT_STATE state);
    // InsertCut(row, state) for many rows in one pass over the list: the
    // rows must be ascending and distinct. Rows on a boundary or outside
    // every segment make no cut (so no empty segment). Returns the number of
    // cuts made.
    int InsertCutRows(const std::vector<int>& rows, CutSegment::SEGMENT_STATE state);
    // What InsertCuts made of the marked positions: the hits that became
    // RESULT segments, and those left out because their rows did not lie
    // inside one segment (they overlapped an earlier hit or a boundary).
    struct InsertedHits
    {
        int inserted = 0;
        int leftOut = 0;
    };
    // One RESULT cut per marked match position of a template search.
    InsertedHits InsertCuts(bool** matches, int rows, int columns, PatternsDataObject* pattern,
                            QList<QPair<int, int>> excluded);
    // Returns how many gaps between labelled neighbours it closed.
    int MergeLabels(int distance);
    bool MergeCuts(int from, int to);
    // The same, reporting the segments reaching into (from, to) that left
    // the list or now cover other rows, in their former list order. Costs
    // one extra pass over the list.
    bool MergeCuts(int from, int to, SegmentChanges* changes);
    bool RemoveSegment(CutSegment* segment);
    void RemoveSegments(CutSegment::SEGMENT_STATE state);
    // Moves the segment to [start, end] and its neighbours' touching
    // boundaries with it. Refused (false, nothing changed) when the range is
    // reversed, leaves the rows, or crosses a neighbour's far boundary.
    bool ResizeSegment(DataSet* data, CutSegment* segment, int start, int end);
    void Sort();
    // Rows were added to the data set: front rows before its first row and
    // more at its end, so that it now has rowCount rows. Every segment made
    // here (listed or not, so labels keep theirs) moves down by front rows,
    // cut and current boundaries alike, and new UNLABELED segments cover the
    // new rows at the start and after the last segment, so the list tiles
    // the rows again and no segment changes the samples it holds.
    void InsertRows(int front, int rowCount);
    // The other way (rows added so are taken out again): the `front` rows
    // before row `front` and every row after front + rowCount go, leaving
    // rowCount rows. Every segment made here moves up by front rows and is
    // clipped to the rows left; listed segments that held only rows that
    // went leave the list, so the list tiles the rows left. CanRemoveRows
    // tells first whether that changes only unlabelled segments (no label
    // or search result loses rows); RemoveRows does it regardless.
    bool CanRemoveRows(int front, int rowCount) const;
    void RemoveRows(int front, int rowCount);

    // Whether the segments follow each other without gaps or overlaps, each
    // starting where the one before ends (then GetSegmentAt bisects).
    bool IsTiled() const;

private:
    friend class CutSegment;

    enum class Order { Tiled, Untiled, Unknown };

    CutSegment* Create(int start, int end, CutSegment::SEGMENT_STATE state);
    void Link(int index, CutSegment* segment);
    void Unlink(int index);
    int FindContaining(int start, int end) const;
    void SegmentStateChanged(CutSegment::SEGMENT_STATE from, CutSegment::SEGMENT_STATE to);
    void SegmentBoundaryChanged();

    // Marks the collection's own edits, so that the boundary moves they make
    // do not count as moves from outside. An edit that starts on a tiled
    // list leaves it tiled; any other edit leaves the order to be checked.
    class Edit
    {
    public:
        explicit Edit(CutCollection* c)
            : m_C(c)
            , m_WasTiled(c->IsTiled())
        {
            ++c->m_Editing;
        }
        ~Edit()
        {
            --m_C->m_Editing;
            if (!m_WasTiled)
                m_C->m_Order = Order::Unknown;
        }
        bool WasTiled() const { return m_WasTiled; }

    private:
        CutCollection* m_C;
        bool m_WasTiled;
    };

    SegmentSequence m_List;
    std::vector<CutSegment*> m_Created; // every segment made here, owned
    int m_StateCount[3] = {0, 0, 0};
    mutable Order m_Order = Order::Tiled;
    int m_Editing = 0;
};

#endif // CUTCOLLECTION_H
