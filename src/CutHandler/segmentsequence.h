#ifndef SEGMENTSEQUENCE_H
#define SEGMENTSEQUENCE_H

#include <memory>
#include <vector>

class CutCollection;
class CutSegment;

// A block of consecutive list entries. Each segment knows its block and its
// slot in it, so the list index of a segment is found without a scan.
struct SegmentBlock
{
    std::vector<CutSegment*> items;
    int index = 0; // position of the block among the blocks
};

// The ordered segment list of a CutCollection, kept in blocks of a few
// hundred entries with a Fenwick tree of block sizes. Insertion and removal
// at any position cost one block's worth of moves plus O(log n), the list
// index of a segment and the segment at an index O(log n) (O(1) when walking
// the list in order), so tens of thousands of cuts inserted or removed one
// by one stay far from quadratic.
class SegmentSequence
{
public:
    explicit SegmentSequence(CutCollection* owner);
    ~SegmentSequence();

    SegmentSequence(const SegmentSequence&) = delete;
    SegmentSequence& operator=(const SegmentSequence&) = delete;

    int Size() const { return m_Count; }
    CutSegment* At(int index) const;
    // List index of the segment, or -1 when it is not in this list.
    int IndexOf(const CutSegment* segment) const;

    void Insert(int index, CutSegment* segment);
    void RemoveAt(int index);
    // Replaces the whole list (used after sorting).
    void Assign(const std::vector<CutSegment*>& segments);
    std::vector<CutSegment*> ToVector() const;

    // Binary searches; valid only while starts and ends do not decrease
    // along the list. The first index whose end (start) is >= value, or
    // Size() when there is none.
    int LowerBoundEnd(int value) const;
    int LowerBoundStart(int value) const;

private:
    static constexpr int kMaxBlock = 1024;

    int BlockStart(int block) const;   // list index of the block's first entry
    int FindBlock(int index, int* offset) const;
    void RebuildBlocks();              // block indices and the Fenwick tree
    void FenwickAdd(int block, int delta);
    void Renumber(SegmentBlock* block, int fromSlot);
    void Attach(CutSegment* segment, SegmentBlock* block, int slot);
    template <typename Key>
    int LowerBound(int value, Key key) const;

    CutCollection* m_Owner;
    std::vector<std::unique_ptr<SegmentBlock>> m_Blocks;
    std::vector<int> m_Fenwick; // 1-based tree over block sizes
    int m_Count = 0;
    // Last block found by At, so a walk in list order does not search.
    mutable int m_CacheBlock = -1;
    mutable int m_CacheStart = 0;
};

#endif // SEGMENTSEQUENCE_H
