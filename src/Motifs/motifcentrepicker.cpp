/*
 * Turns correlation rows into a grid of centre flags, and the flags into ranges. Pick comes first:
 * it stores the sizes and half widths that IsCentre and Ranges use, scans the rows, clears the
 * given spans and then copies the flags into a bool grid with one pointer per row. Ranges reads
 * the char flags, not that copy, so writes through Pointers() do not reach it.
 */
#include "motifcentrepicker.h"

#include <QSet>
#include <algorithm>

// An occurrence (100, 140) with extra 5 has h = 20 and gives (75, 165) if the row is long enough.
MotifCentrePicker::Span MotifCentrePicker::Around(int start, int end, int extra, int columns)
{
    const int h = (end - start) / 2;
    return Span(std::max(start - h - extra, 0), std::min(end + h + extra, columns - 1));
}

void MotifCentrePicker::Pick(const float* const* results, int rows, int columns, const std::vector<int>& halves,
                             float threshold, const QList<Span>& cleared)
{
    m_Rows = rows;
    m_Columns = columns;
    m_Halves = halves;
    const std::size_t cells = std::size_t(std::max(rows, 0)) * std::size_t(std::max(columns, 0));
    m_Flags.assign(cells, 0);
    std::vector<char> any(std::size_t(std::max(columns, 0)), 0);
    for (int k = 0; k < rows && results; ++k) {
        const float* row = results[k];
        const int half = k < int(halves.size()) ? std::max(halves[std::size_t(k)], 0) : 0;
        char* flags = m_Flags.data() + std::size_t(k) * std::size_t(columns);
        int i = 0;
        while (i < columns) {
            // The negated comparison also passes over NaN scores.
            if (!(row[i] >= threshold)) {
                ++i;
                continue;
            }
            const int lo = std::max(i - half, 0);
            const int hi = std::min(i + half, columns - 1);
            int best = i;
            bool blocked = false;
            for (int j = lo; j < hi; ++j) {
                if (row[j] >= row[best])
                    best = j;
                // The centres of this row block as well as those of earlier rows. With half 3, a
                // hit at 10 looks at 7..12; if 12 wins, the scan resumes at 14, but 12 still
                // blocks 14 and 15, so 16 is the first that can give a centre.
                if (any[std::size_t(j)]) {
                    blocked = true;
                    break;
                }
            }
            if (blocked) {
                ++i;
                continue;
            }
            flags[best] = 1;
            any[std::size_t(best)] = 1;
            i += half + 1;
        }
    }
    // Clearing waits until the scan is over, so a centre dropped here has still blocked others
    // near it.
    for (const Span& span : cleared)
        for (int k = 0; k < rows; ++k)
            for (int p = std::max(span.first, 0); p < std::min(span.second, columns); ++p)
                m_Flags[std::size_t(k) * std::size_t(columns) + std::size_t(p)] = 0;

    // The bool** view for the strips.
    m_Bools.reset(new bool[std::max<std::size_t>(cells, 1)]);
    for (std::size_t c = 0; c < cells; ++c)
        m_Bools[c] = m_Flags[c] != 0;
    m_Pointers.assign(std::size_t(std::max(rows, 0)), nullptr);
    for (int k = 0; k < rows; ++k)
        m_Pointers[std::size_t(k)] = m_Bools.get() + std::size_t(k) * std::size_t(columns);
}

int MotifCentrePicker::GetCentreCount() const
{
    return int(std::count(m_Flags.begin(), m_Flags.end(), char(1)));
}

QList<QPair<int, int>> MotifCentrePicker::Ranges(const QList<int>& excluded) const
{
    const QSet<int> skip(excluded.begin(), excluded.end());
    QList<QPair<int, int>> ranges;
    for (int k = 0; k < m_Rows; ++k) {
        const int half = k < int(m_Halves.size()) ? std::max(m_Halves[std::size_t(k)], 0) : 0;
        for (int i = 0; i < m_Columns; ++i)
            if (IsCentre(k, i) && !skip.contains(i))
                ranges.append(qMakePair(std::max(i - half, 0), std::min(i + half, m_Columns - 1)));
    }
    return ranges;
}
