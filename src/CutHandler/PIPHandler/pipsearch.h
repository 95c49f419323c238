#ifndef PIPSEARCH_H
#define PIPSEARCH_H

#include <cstdint>
#include <vector>

// The extractor's search for the farthest unused row of a piece, over one
// column and the used marks of one extraction (a byte per row). It chooses
// exactly the row PIPSegment::ComputeDistance chooses.
//
// A long series split with a small minimum distance is mostly split near the
// ends of long pieces: a chord from a whole-number end to a peak has its
// farthest point close to that peak, so each split shaves a few rows off a
// piece of millions, and a scan per split would read every row a hundred
// times. Under the vertical measure a row's distance is a linear function of
// its row and value in absolute value, so the range of values of a block of
// PipScan::kBlock rows bounds the distances in it. The search reads row by
// row only the ends of the piece and the blocks whose bound comes within
// rounding of the best row read. The other two measures are bounded the same
// way (see FarthestByRangesDirect).
//
// A missing sample (a value that is not finite) is never a candidate: its row
// is marked used from the start, and the blocks are bounded by the values
// present.
class PipSearch
{
public:
    PipSearch(const double* values, int rows, int measure);
    // The same with the marks of the missing rows (1) known to the caller
    // (all 0 for a series it saw to have none), one byte a row.
    PipSearch(const double* values, int rows, int measure, std::vector<std::uint8_t>&& missingMarks);

    // Sets `distance` to the farthest candidate's distance and `index` to its
    // row; leaves `index` as it was and `distance` at
    // PIPSegment::kNoCandidate when [start, end) has no candidate.
    void Farthest(int start, int end, double& distance, int& index);
    // Marks rows [from, to) as used.
    void MarkUsed(int from, int to);
    // Works out the range of values of the blocks that start in rows [from,
    // to), which a search would otherwise read when it first needs them; a
    // caller that asks whether to stop between stretches of rows takes that
    // pass out of the first search of a long piece.
    void LearnRanges(int from, int to);

    const std::uint8_t* Marks() const { return m_Used.data(); }

private:
    // The range of a block's values present, used rows too (marks only make
    // it wider than needed).
    struct BlockRange
    {
        double low = 0.0;
        double high = 0.0;
        bool known = false;
        bool finite = true; // false: the block holds no value present
    };

    const BlockRange& RangeOf(int block);
    void FarthestByRanges(int start, int end, double& distance, int& index);
    template <int Measure>
    void FarthestByRangesDirect(int start, int end, double& distance, int& index);

    const double* m_Values;
    int m_Rows;
    int m_Measure;
    std::vector<std::uint8_t> m_Used;
    std::vector<BlockRange> m_Ranges;
};

#endif // PIPSEARCH_H
