/*
 * Keeps a time text per row as a sorted list of runs and edits that list as rows are set,
 * inserted, removed or searched. A numbered run computes its texts from its first number, while a
 * run of any other text covers one row and owns one slot in m_Texts. RunOf and FirstRunFrom find
 * places by binary search, which needs the runs sorted by start and free of overlap after every
 * edit. Set and RemoveRows also join numbered runs that continue each other, so the list stays
 * short.
 */
#include "rowtimes.h"

#include <algorithm>

namespace {

// The number a time text stands for when it is exactly the plain text of a
// positive number ("7", not "007" or "+7"); 0 otherwise.
int PlainNumber(const QString& time)
{
    bool ok = false;
    const int number = time.toInt(&ok);
    // Writing the number back and comparing ensures that Get can rebuild the very same text from a
    // run. A number too large for int fails toInt and is kept as text.
    return ok && number > 0 && QString::number(number) == time ? number : 0;
}

} // namespace

size_t RowTimes::RunOf(int row) const
{
    // Finds the first run that starts after the row, so only the run before it can hold the row.
    // With runs at rows 0 - 4 and from 8 on, row 6 leads to the first run, which ends too early:
    // no run.
    auto after =
        std::upper_bound(m_Runs.begin(), m_Runs.end(), row, [](int r, const Run& run) { return r < run.start; });
    if (after == m_Runs.begin())
        return m_Runs.size();
    const Run& run = *(after - 1);
    // Added in 64 bits, so a run that reaches up to the largest int does not overflow.
    if (qint64(row) >= qint64(run.start) + run.count)
        return m_Runs.size();
    return static_cast<size_t>(after - 1 - m_Runs.begin());
}

size_t RowTimes::FirstRunFrom(int row) const
{
    // When no run starts at or after the row this is m_Runs.size(), which is still a valid place
    // to insert.
    auto from =
        std::lower_bound(m_Runs.begin(), m_Runs.end(), row, [](const Run& run, int r) { return run.start < r; });
    return static_cast<size_t>(from - m_Runs.begin());
}

void RowTimes::ForgetText(int text)
{
    // The slot is emptied but not erased, since erasing would shift the indexes that other runs
    // hold; Set fills it again later.
    m_Texts[static_cast<size_t>(text)] = QString();
    m_FreeTexts.push_back(text);
}

QString RowTimes::Get(int row) const
{
    const size_t at = RunOf(row);
    if (at == m_Runs.size())
        return QString();
    const Run& run = m_Runs[at];
    // In a run that starts at row 10 with number 11, row 12 reads 11 + 2 = 13.
    if (run.number > 0)
        return QString::number(run.number + (row - run.start));
    return m_Texts[static_cast<size_t>(run.text)];
}

void RowTimes::Set(int row, const QString& time)
{
    // Take the row out of the run that holds it: what is left of that run
    // above and below the row stays.
    const size_t at = RunOf(row);
    if (at != m_Runs.size()) {
        const Run old = m_Runs[at];
        // A text run covers only this row, so its slot is free once the row is taken out.
        if (old.number == 0)
            ForgetText(old.text);
        // Up to two parts remain. Taking row 4 out of rows 0 - 9 numbered from 1 leaves rows 0 - 3
        // from 1 and rows 5 - 9 from 1 + 5 = 6.
        Run parts[2];
        int kept = 0;
        if (row > old.start) {
            Run above = old;
            above.count = row - old.start;
            parts[kept++] = above;
        }
        if (row + 1 < old.start + old.count) {
            Run below = old;
            below.start = row + 1;
            below.count = old.start + old.count - row - 1;
            below.number = old.number + (row + 1 - old.start);
            parts[kept++] = below;
        }
        m_Runs.erase(m_Runs.begin() + static_cast<std::ptrdiff_t>(at));
        m_Runs.insert(m_Runs.begin() + static_cast<std::ptrdiff_t>(at), parts, parts + kept);
    }
    // An empty text is stored as no run at all, which Get reads back as an empty string.
    if (time.isEmpty())
        return;

    Run fresh;
    fresh.start = row;
    fresh.count = 1;
    fresh.number = PlainNumber(time);
    if (fresh.number == 0) {
        if (m_FreeTexts.empty()) {
            fresh.text = static_cast<int>(m_Texts.size());
            m_Texts.push_back(time);
        } else {
            fresh.text = m_FreeTexts.back();
            m_FreeTexts.pop_back();
            m_Texts[static_cast<size_t>(fresh.text)] = time;
        }
    }
    // No run holds the row any more, so inserting at the first run behind it keeps the order.
    size_t pos = FirstRunFrom(row);
    m_Runs.insert(m_Runs.begin() + static_cast<std::ptrdiff_t>(pos), fresh);
    if (fresh.number == 0)
        return;
    // Numbers that go on from a neighbour join its run, so that rows
    // numbered one by one still cost one run.
    if (pos + 1 < m_Runs.size()) {
        // The run behind is joined first, so pos still names the fresh run when the one in front
        // is tried. Setting row 4 back to "5" between rows 0 - 3 from 1 and 5 - 9 from 6 gives
        // rows 4 - 9, then one run 0 - 9.
        const Run& next = m_Runs[pos + 1];
        if (next.number > 0 && next.start == row + 1 && qint64(next.number) == qint64(fresh.number) + 1) {
            m_Runs[pos].count += next.count;
            m_Runs.erase(m_Runs.begin() + static_cast<std::ptrdiff_t>(pos + 1));
        }
    }
    if (pos > 0) {
        Run& previous = m_Runs[pos - 1];
        if (previous.number > 0 && qint64(previous.start) + previous.count == row
            && qint64(previous.number) + previous.count == fresh.number) {
            previous.count += m_Runs[pos].count;
            m_Runs.erase(m_Runs.begin() + static_cast<std::ptrdiff_t>(pos));
        }
    }
}

void RowTimes::NumberRows(int rows)
{
    m_Runs.clear();
    m_Texts.clear();
    m_FreeTexts.clear();
    // With no rows the list stays empty; otherwise a single run from row 0 covers them all.
    if (rows > 0) {
        Run all;
        all.count = rows;
        all.number = 1;
        m_Runs.push_back(all);
    }
}

void RowTimes::InsertRows(int index, int count)
{
    if (count <= 0)
        return;
    const size_t at = RunOf(index);
    if (at != m_Runs.size() && m_Runs[at].start < index) {
        // Only a numbered run can hold more than one row.
        Run below = m_Runs[at];
        // The lower part is worked out before the upper one is shortened, as it needs the old
        // count. Inserting 2 rows at 4 into rows 0 - 9 from 1 leaves rows 0 - 3, and rows 4 - 9
        // from 5, which the loop below moves to 6 - 11.
        below.start = index;
        below.count = m_Runs[at].start + m_Runs[at].count - index;
        below.number = m_Runs[at].number + (index - m_Runs[at].start);
        m_Runs[at].count = index - m_Runs[at].start;
        m_Runs.insert(m_Runs.begin() + static_cast<std::ptrdiff_t>(at + 1), below);
    }
    // Includes the part just split off, since it starts exactly at index.
    for (size_t i = FirstRunFrom(index); i < m_Runs.size(); ++i)
        m_Runs[i].start += count;
}

void RowTimes::RemoveRows(int index, int count)
{
    if (count <= 0 || index < 0)
        return;
    const qint64 end = qint64(index) + count;
    std::vector<Run> kept;
    // Only one run can be cut on both sides, so at most one more run than before is kept.
    kept.reserve(m_Runs.size() + 1);
    for (const Run& run : m_Runs) {
        const qint64 runEnd = qint64(run.start) + run.count;
        if (runEnd <= index) {
            kept.push_back(run);
            continue;
        }
        if (run.start >= end) {
            Run moved = run;
            // Runs wholly behind the cut keep their numbers and only move up.
            moved.start -= count;
            kept.push_back(moved);
            continue;
        }
        // A text run holds one row: it goes whole.
        if (run.number == 0) {
            ForgetText(run.text);
            continue;
        }
        if (run.start < index) {
            Run above = run;
            above.count = index - run.start;
            kept.push_back(above);
        }
        // What lies behind the cut closes up to index but keeps its numbers. Removing rows 4 and 5
        // from rows 0 - 9 from 1 leaves rows 0 - 3 from 1 and rows 4 - 7 from 7.
        if (runEnd > end) {
            Run below = run;
            below.start = index;
            below.count = static_cast<int>(runEnd - end);
            below.number = run.number + static_cast<int>(end - run.start);
            kept.push_back(below);
        }
    }
    // Numbers that go on from each other across the cut (an insertion taken
    // back) are one run again.
    m_Runs.clear();
    for (const Run& run : kept) {
        if (!m_Runs.empty()) {
            Run& previous = m_Runs.back();
            // Both the rows and the numbers must go on without a gap; text runs have number 0 and
            // are never joined.
            if (previous.number > 0 && run.number > 0 && qint64(previous.start) + previous.count == run.start
                && qint64(previous.number) + previous.count == run.number) {
                previous.count += run.count;
                continue;
            }
        }
        m_Runs.push_back(run);
    }
}

int RowTimes::Find(const QString& time, int rows) const
{
    // The empty text is looked for as the first gap between runs: with rows 0 - 3 and 6 - 9
    // covered, that is row 4. If the gap lies at or beyond rows, there is none.
    if (time.isEmpty()) {
        int next = 0; // the first row not yet known to hold a text
        for (const Run& run : m_Runs) {
            if (run.start > next)
                break;
            next = run.start + run.count;
        }
        return next < rows ? next : -1;
    }
    // Set sorts texts with the same test, so a plain number can only be in a numbered run and any
    // other text only in a text run.
    const int number = PlainNumber(time);
    for (const Run& run : m_Runs) {
        if (number > 0) {
            // In a run from row 4 with number 5 and 6 rows, "7" is 2 further on: row 6. Runs are
            // in row order, so the first match is the lowest row.
            if (run.number > 0 && number >= run.number && qint64(number) - run.number < run.count)
                return run.start + (number - run.number);
        } else if (run.number == 0 && m_Texts[static_cast<size_t>(run.text)] == time) {
            return run.start;
        }
    }
    return -1;
}

bool RowTimes::Distinct(int rows) const
{
    std::vector<std::pair<qint64, qint64>> numbers;
    qint64 covered = 0;
    for (const Run& run : m_Runs) {
        // A single text row is enough for false, even if its text occurs only once.
        if (run.number <= 0)
            return false;
        covered += run.count;
        numbers.emplace_back(run.number, qint64(run.number) + run.count);
    }
    // Runs do not overlap, so a sum below rows means that some row has no text.
    if (covered < rows)
        return false;
    // Sorted by first number, ranges that overlap show up between neighbours. Numbers 1 - 4 and 3
    // - 6 are kept as [1, 5) and [3, 7), and 3 < 5 reveals the repeat.
    std::sort(numbers.begin(), numbers.end());
    for (size_t i = 1; i < numbers.size(); ++i) {
        if (numbers[i].first < numbers[i - 1].second)
            return false;
    }
    return true;
}
