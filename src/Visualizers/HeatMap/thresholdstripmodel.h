#ifndef THRESHOLDSTRIPMODEL_H
#define THRESHOLDSTRIPMODEL_H

#include <QList>
#include <cstdint>
#include <vector>

// What a threshold strip knows about a match-score matrix (one row per
// template collection, one column per data row): which positions it shows
// and what each pixel column of the strip sums up.
//
// A position is shown when it is a centre point (some row of the centre
// matrix marks it, or there is no centre matrix) and it is none of the
// rejected, removed and excluded positions. Those four sets are bit arrays
// over the columns, so the test costs the same however many positions the
// user struck out. The per-pixel sums are rebuilt once after a change, not
// on every paint, and cost one pass over the columns.
//
// Layout: the strip's plotting area starts 40 pixels from its left edge;
// column i lies at x = 40 + i * s with s = (width - 40) / columns in single
// precision. A strip no wider than its margin lays out nothing.
class ThresholdStripModel
{
public:
    static constexpr int kMargin = 40;

    ThresholdStripModel();

    // The borrowed matrix; null (or 0 columns) for none. Forgets nothing of
    // the removed positions.
    void SetResults(float** results, int rows, int columns);
    float** GetResults() const { return m_Results; }
    int GetRows() const { return m_Rows; }
    int GetColumns() const { return m_Columns; }
    bool HasResults() const { return m_Results && m_Columns > 0; }

    // The borrowed centre matrix (rows by columns); null: every position is
    // a centre. Its contents are read again after every call, since its
    // owner rewrites it in place.
    void SetCentres(bool** centres);
    bool** GetCentres() const { return m_Centres; }
    void SetRejected(const QList<int>& positions);
    void SetExcluded(const QList<int>& positions);
    const QList<int>& GetRejected() const { return m_Rejected; }
    QList<int> GetExcluded() const;
    // The removed positions in the order removed, repeats included.
    const std::vector<int>& GetRemoved() const { return m_Removed; }
    QList<int> GetRemovedList() const;
    void SetExcluded(const std::vector<int>& positions);

    bool IsCentre(int position);
    bool IsShown(int position);

    // Appends every centre position i with first <= i < end (clipped to the
    // columns) to the removed list, repeats included. The count appended.
    int RemoveRange(long long first, long long end);
    // Appends each position not yet removed (and inside the columns).
    int AddRemoved(const QList<int>& positions);

    // The layout step, or 0 when the strip lays out nothing.
    float SpacePerItem(int width) const;
    // x of a column for a strip of that width.
    float PositionX(int column, int width) const;
    // The positions [first, end) a drag between two x covers: first =
    // (x0 - 40) / s truncated, at least 0; end the first integer not below
    // (x1 - 40) / s, at most the columns. Empty (end <= first) for a
    // backward drag or without layout.
    void DragRange(int x0, int x1, int width, long long& first, long long& end) const;

    // Per pixel column of a strip of that width: the number of shown
    // positions and the sum of their best scores (the largest cell of the
    // column over all rows). Rebuilt when something changed.
    struct PixelSums
    {
        std::vector<int> count;
        std::vector<double> sum;
        int width = 0;
    };
    const PixelSums& Aggregate(int width, bool withScores);
    // How many times Aggregate rebuilt its sums (for tests and benchmarks).
    int GetAggregateCount() const { return m_AggregateCount; }

    // The best score of a column over all rows (-inf without results).
    float BestScore(int column) const;

private:
    using Bits = std::vector<uint64_t>;
    static void SetBit(Bits& bits, int i) { bits[size_t(i) >> 6] |= uint64_t(1) << (i & 63); }
    static bool TestBit(const Bits& bits, int i) { return (bits[size_t(i) >> 6] >> (i & 63)) & 1u; }
    // Clears bits to the column count and sets the positions inside it.
    template <typename Positions>
    static void FillBits(Bits& bits, const Positions& positions, int columns);

    void EnsureCentres();
    void EnsureShown();
    void Changed() { m_AggregateDirty = true; }
    // Positions in [first, end) were removed or excluded: only their pixel
    // columns need summing again.
    void RemovedBetween(int first, int end);
    void SumPixels(int p0, int p1, bool withScores);

    float** m_Results = nullptr;
    int m_Rows = 0;
    int m_Columns = 0;
    bool** m_Centres = nullptr;
    QList<int> m_Rejected;
    std::vector<int> m_Removed;
    std::vector<int> m_Excluded;

    Bits m_CentreBits;
    Bits m_RejectedBits;
    Bits m_RemovedBits;
    Bits m_ExcludedBits;
    Bits m_ShownBits;

    bool m_CentresDirty = true;
    bool m_ShownDirty = true;
    bool m_AggregateDirty = true;
    bool m_AggregateScores = false;
    int m_AggregateCount = 0;
    PixelSums m_Sums;
    // First column of each pixel column of m_Sums' width (see
    // PixelColumnStarts), and the columns removed since the last sums.
    std::vector<int> m_Starts;
    int m_DirtyFirst = 0;
    int m_DirtyEnd = 0;
};

#endif // THRESHOLDSTRIPMODEL_H
