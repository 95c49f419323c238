#ifndef MOTIFCENTREPICKER_H
#define MOTIFCENTREPICKER_H

#include <QList>
#include <QPair>
#include <memory>
#include <vector>

// Picks the centres of further occurrences of a motif from its correlation
// rows (MotifTemplateCorrelator), for the similar-motif search.
//
// Row k (half width half[k]) is scanned from position 0: a position whose
// score reaches the threshold opens the window max(i - half, 0) ..
// min(i + half, n - 1) - 1, whose best score (later equal values win) is the
// centre, unless some row already has a centre inside the window; after a
// centre the scan goes on at i + half + 1. Rows are scanned in order, so an
// earlier row's centre blocks later rows. Afterwards every row's centres in
// the cleared spans ([from, to) positions: the motif's own occurrences,
// labelled segments, other accepted motifs) are dropped.
//
// Flags are one char per (row, position), row-major; Pointers() gives the
// bool** view the threshold strips take, valid while the picker lives and
// until the next Pick.
class MotifCentrePicker
{
public:
    using Span = QPair<int, int>;

    void Pick(const float* const* results, int rows, int columns, const std::vector<int>& halves, float threshold,
              const QList<Span>& cleared);

    bool IsCentre(int row, int position) const
    {
        return m_Flags[std::size_t(row) * std::size_t(m_Columns) + std::size_t(position)] != 0;
    }
    bool** Pointers() { return m_Pointers.empty() ? nullptr : m_Pointers.data(); }
    int GetCentreCount() const;

    // The ranges the kept centres stand for, row by row and by position:
    // (max(i - half, 0), min(i + half, n - 1)), leaving out the excluded
    // positions (for every row).
    QList<QPair<int, int>> Ranges(const QList<int>& excluded) const;

    // The spans around ranges that a pick keeps away from: (s, e) with
    // h = (e - s) / 2 gives [max(s - h - extra, 0), min(e + h + extra, n - 1)).
    static Span Around(int start, int end, int extra, int columns);

private:
    std::vector<char> m_Flags;
    std::vector<bool*> m_Pointers;
    std::unique_ptr<bool[]> m_Bools;
    std::vector<int> m_Halves;
    int m_Rows = 0;
    int m_Columns = 0;
};

#endif // MOTIFCENTREPICKER_H
