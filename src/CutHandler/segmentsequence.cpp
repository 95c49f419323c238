/*
 * Keeps an ordered list of segment pointers in blocks of limited size, so that an insert or
 * removal shifts the entries of one block and not the whole list. A Fenwick tree over the block
 * sizes turns a list index into a block and offset, and back. A listed segment carries a link to
 * its block and its slot there, which edits must bring up to date. No block may stay empty, as
 * look-ups read first or last entries unchecked. The segments themselves are not deleted here.
 */
#include "segmentsequence.h"

#include "cutsegment.h"

SegmentSequence::SegmentSequence(CutCollection* owner) : m_Owner(owner) {}

SegmentSequence::~SegmentSequence() = default;

void SegmentSequence::Attach(CutSegment* segment, SegmentBlock* block, int slot)
{
    segment->m_Owner = m_Owner;
    segment->m_Block = block;
    segment->m_Slot = slot;
}

void SegmentSequence::Renumber(SegmentBlock* block, int fromSlot)
{
    for (int s = fromSlot; s < static_cast<int>(block->items.size()); ++s)
        block->items[static_cast<size_t>(s)]->m_Slot = s;
}

void SegmentSequence::RebuildBlocks()
{
    const int blocks = static_cast<int>(m_Blocks.size());
    // Entry 0 stays unused, since the tree counts from 1. Block sizes 3, 2, 4 give 0, 3, 5, 4:
    // entry 2 covers the first two blocks, entry 3 the third alone.
    m_Fenwick.assign(static_cast<size_t>(blocks) + 1, 0);
    for (int b = 0; b < blocks; ++b) {
        m_Blocks[static_cast<size_t>(b)]->index = b;
        // Linear Fenwick construction.
        const int i = b + 1;
        m_Fenwick[static_cast<size_t>(i)] += static_cast<int>(m_Blocks[static_cast<size_t>(b)]->items.size());
        const int parent = i + (i & -i);
        if (parent <= blocks)
            m_Fenwick[static_cast<size_t>(parent)] += m_Fenwick[static_cast<size_t>(i)];
    }
    m_CacheBlock = -1;
}

void SegmentSequence::FenwickAdd(int block, int delta)
{
    const int size = static_cast<int>(m_Fenwick.size());
    for (int i = block + 1; i < size; i += i & -i)
        m_Fenwick[static_cast<size_t>(i)] += delta;
}

int SegmentSequence::BlockStart(int block) const
{
    int sum = 0;
    for (int i = block; i > 0; i -= i & -i)
        sum += m_Fenwick[static_cast<size_t>(i)];
    return sum;
}

int SegmentSequence::FindBlock(int index, int* offset) const
{
    // Largest prefix of whole blocks holding no more than index entries.
    const int blocks = static_cast<int>(m_Blocks.size());
    // Descends the tree by halving steps. With sizes 3, 2, 4 and index 6, step 2 takes the first
    // two blocks (5 entries) and leaves 1; step 1 would take 4 more and is refused, so the answer
    // is block 2, offset 1. An index equal to the total count would run past the last block, so
    // callers rule it out first.
    int pos = 0;
    int remaining = index;
    int step = 1;
    while (step * 2 <= blocks)
        step *= 2;
    for (; step > 0; step /= 2) {
        const int next = pos + step;
        if (next <= blocks && m_Fenwick[static_cast<size_t>(next)] <= remaining) {
            pos = next;
            remaining -= m_Fenwick[static_cast<size_t>(next)];
        }
    }
    *offset = remaining;
    return pos;
}

CutSegment* SegmentSequence::At(int index) const
{
    if (index < 0 || index >= m_Count)
        return nullptr;
    // A walk in rising order is answered from the cached block, moving on to the next one at its
    // end, without a tree search. The cache is written even though the method is const.
    if (m_CacheBlock >= 0 && m_CacheBlock < static_cast<int>(m_Blocks.size())) {
        const SegmentBlock* block = m_Blocks[static_cast<size_t>(m_CacheBlock)].get();
        const int size = static_cast<int>(block->items.size());
        if (index >= m_CacheStart && index < m_CacheStart + size)
            return block->items[static_cast<size_t>(index - m_CacheStart)];
        if (index == m_CacheStart + size && m_CacheBlock + 1 < static_cast<int>(m_Blocks.size())) {
            m_CacheStart += size;
            ++m_CacheBlock;
            return m_Blocks[static_cast<size_t>(m_CacheBlock)]->items[0];
        }
    }
    int offset = 0;
    const int block = FindBlock(index, &offset);
    m_CacheBlock = block;
    m_CacheStart = index - offset;
    return m_Blocks[static_cast<size_t>(block)]->items[static_cast<size_t>(offset)];
}

int SegmentSequence::IndexOf(const CutSegment* segment) const
{
    if (!segment || segment->m_Owner != m_Owner || !segment->m_Block)
        return -1;
    return BlockStart(segment->m_Block->index) + segment->m_Slot;
}

void SegmentSequence::Insert(int index, CutSegment* segment)
{
    if (m_Blocks.empty()) {
        auto block = std::make_unique<SegmentBlock>();
        block->items.push_back(segment);
        Attach(segment, block.get(), 0);
        m_Blocks.push_back(std::move(block));
        m_Count = 1;
        RebuildBlocks();
        return;
    }
    int blockIndex;
    int offset;
    // Appending cannot go through FindBlock, which would give a block past the last; larger
    // indices append as well.
    if (index >= m_Count) {
        blockIndex = static_cast<int>(m_Blocks.size()) - 1;
        offset = static_cast<int>(m_Blocks.back()->items.size());
    } else {
        blockIndex = FindBlock(index, &offset);
    }
    SegmentBlock* block = m_Blocks[static_cast<size_t>(blockIndex)].get();
    block->items.insert(block->items.begin() + offset, segment);
    Attach(segment, block, offset);
    Renumber(block, offset + 1);
    ++m_Count;
    m_CacheBlock = -1;

    // An overfull block is split in half. The tail's segments get new block links and slots, while
    // the front half keeps its own. The rebuild already counts the new entry, so FenwickAdd
    // belongs to the other branch only.
    if (static_cast<int>(block->items.size()) > kMaxBlock) {
        auto tail = std::make_unique<SegmentBlock>();
        const size_t half = block->items.size() / 2;
        tail->items.assign(block->items.begin() + static_cast<std::ptrdiff_t>(half), block->items.end());
        block->items.resize(half);
        for (size_t s = 0; s < tail->items.size(); ++s)
            Attach(tail->items[s], tail.get(), static_cast<int>(s));
        m_Blocks.insert(m_Blocks.begin() + blockIndex + 1, std::move(tail));
        RebuildBlocks();
    } else {
        FenwickAdd(blockIndex, 1);
    }
}

void SegmentSequence::RemoveAt(int index)
{
    if (index < 0 || index >= m_Count)
        return;
    int offset = 0;
    const int blockIndex = FindBlock(index, &offset);
    SegmentBlock* block = m_Blocks[static_cast<size_t>(blockIndex)].get();
    CutSegment* segment = block->items[static_cast<size_t>(offset)];
    segment->m_Owner = nullptr;
    segment->m_Block = nullptr;
    segment->m_Slot = -1;
    block->items.erase(block->items.begin() + offset);
    --m_Count;
    m_CacheBlock = -1;
    if (block->items.empty()) {
        m_Blocks.erase(m_Blocks.begin() + blockIndex);
        RebuildBlocks();
    } else {
        // The entry after the removed one has slid into offset, so renumbering starts there and
        // not one further on.
        Renumber(block, offset);
        FenwickAdd(blockIndex, -1);
    }
}

void SegmentSequence::Assign(const std::vector<CutSegment*>& segments)
{
    // Old links are cleared before new ones are set: a segment in both lists would otherwise lose
    // its new link. The old segments must still exist at this point.
    for (const auto& block : m_Blocks)
        for (CutSegment* segment : block->items) {
            segment->m_Owner = nullptr;
            segment->m_Block = nullptr;
            segment->m_Slot = -1;
        }
    m_Blocks.clear();
    const size_t chunk = kMaxBlock / 2;
    for (size_t from = 0; from < segments.size(); from += chunk) {
        auto block = std::make_unique<SegmentBlock>();
        const size_t to = std::min(segments.size(), from + chunk);
        block->items.assign(segments.begin() + static_cast<std::ptrdiff_t>(from),
                            segments.begin() + static_cast<std::ptrdiff_t>(to));
        for (size_t s = 0; s < block->items.size(); ++s)
            Attach(block->items[s], block.get(), static_cast<int>(s));
        m_Blocks.push_back(std::move(block));
    }
    m_Count = static_cast<int>(segments.size());
    RebuildBlocks();
}

std::vector<CutSegment*> SegmentSequence::ToVector() const
{
    std::vector<CutSegment*> all;
    all.reserve(static_cast<size_t>(m_Count));
    for (const auto& block : m_Blocks)
        all.insert(all.end(), block->items.begin(), block->items.end());
    return all;
}

// Needs keys that do not fall along the list, as both searches rely on that order. With keys 10,
// 20 in one block and 30, 40 in the next, value 25 skips the first block and gives index 2. The
// result is m_Count when every key is below the value.
template <typename Key>
int SegmentSequence::LowerBound(int value, Key key) const
{
    // First block whose last entry reaches the value, then inside it.
    size_t lo = 0;
    size_t hi = m_Blocks.size();
    while (lo < hi) {
        const size_t mid = (lo + hi) / 2;
        if (key(m_Blocks[mid]->items.back()) < value)
            lo = mid + 1;
        else
            hi = mid;
    }
    if (lo == m_Blocks.size())
        return m_Count;
    const auto& items = m_Blocks[lo]->items;
    const auto it = std::partition_point(items.begin(), items.end(),
                                         [&](const CutSegment* s) { return key(s) < value; });
    return BlockStart(static_cast<int>(lo)) + static_cast<int>(it - items.begin());
}

// An end equal to the value counts: for [0, 10) and [10, 20), value 10 gives index 0, though row
// 10 lies in the second segment, which value 11 finds.
int SegmentSequence::LowerBoundEnd(int value) const
{
    return LowerBound(value, [](const CutSegment* s) { return s->GetEnd(); });
}

int SegmentSequence::LowerBoundStart(int value) const
{
    return LowerBound(value, [](const CutSegment* s) { return s->GetStart(); });
}
