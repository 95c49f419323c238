/*
 * Searches data columns for stretches of rows that satisfy a list of value tests, either inside
 * the cut segments of one state or over the whole data set. Both searches first run Prepare, which
 * empties the old results and resolves each test's attribute to a raw column pointer. ScanRows
 * then finds runs test by test, intersects them and appends to m_Results, and DropShortRuns
 * filters the list once at the end. m_Columns runs parallel to m_Tests, so it has to be rebuilt
 * after the tests or the data set change.
 */
#include "thresholdextractor.h"

#include "Common/progressreporter.h"
#include "CutHandler/cutcollection.h"
#include "DataHandler/dataset.h"
#include "DataHandler/missingsamples.h"

#include <algorithm>

bool ThresholdExtractor::Prepare()
{
    m_Results.clear();
    m_Columns.clear();
    if (!m_DataSet)
        return false;
    const int rows = m_DataSet->GetItemCount();
    for (const ThresholdTest& test : m_Tests) {
        if (test.attribute < 0 || test.attribute >= m_DataSet->GetAttributeCount())
            return false;
        const double* column = m_DataSet->GetColumnData(test.attribute);
        // ScanRows and TestRow index the column without a bounds check, so a column shorter than
        // the item count is refused here. With no rows a null column is accepted, as nothing will
        // be read from it.
        if (rows > 0 && (!column || m_DataSet->GetColumnLength(test.attribute) < rows))
            return false;
        m_Columns.push_back(column);
    }
    return true;
}

// Reads through the pointers Prepare stored, so a search must have prepared the current tests
// first, and row must lie within the data set.
bool ThresholdExtractor::TestRow(int row) const
{
    if (m_Tests.empty())
        return false;
    for (size_t t = 0; t < m_Tests.size(); ++t) {
        if (!m_Tests[t].Holds(m_Columns[t][row]))
            return false;
    }
    return true;
}

// Takes its values from the item instead of m_Columns, so it works without Prepare.
bool ThresholdExtractor::Test(DataItem* item) const
{
    if (m_Tests.empty() || !item)
        return false;
    for (const ThresholdTest& test : m_Tests) {
        if (!test.Holds(item->GetValue(test.attribute)))
            return false;
    }
    return true;
}

void ThresholdExtractor::ScanRows(int from, int to)
{
    if (m_Tests.empty() || from >= to)
        return;
    // Each test's runs over its own values: from a value that holds to the
    // last value that holds before one that does not. A missing sample
    // decides nothing, so it neither ends a run nor starts one, and a 1 Hz
    // channel in a 40 Hz file has its runs across the rows between its
    // values. The search's runs are the rows inside a run of every test.
    std::vector<std::pair<int, int>> runs;
    for (size_t t = 0; t < m_Tests.size(); ++t) {
        const ThresholdTest& test = m_Tests[t];
        const double* column = m_Columns[t];
        std::vector<std::pair<int, int>> own;
        int runStart = -1, lastHeld = -1;
        for (int row = from; row < to; ++row) {
            const double v = column[row];
            if (MissingSamples::IsMissing(v))
                continue;
            if (test.Holds(v)) {
                if (runStart < 0)
                    runStart = row;
                lastHeld = row;
            } else if (runStart >= 0) {
                own.emplace_back(runStart, lastHeld);
                runStart = -1;
            }
        }
        // A run still open at the end of the range is closed at its last held value, not at to -
        // 1, so trailing missing rows stay outside it.
        if (runStart >= 0)
            own.emplace_back(runStart, lastHeld);
        if (t == 0) {
            runs.swap(own);
            continue;
        }
        // Both lists are sorted and their runs apart: a merge.
        std::vector<std::pair<int, int>> both;
        size_t a = 0, b = 0;
        while (a < runs.size() && b < own.size()) {
            const int first = std::max(runs[a].first, own[b].first);
            const int last = std::min(runs[a].second, own[b].second);
            if (first <= last)
                both.emplace_back(first, last);
            // The run that ends first can meet nothing further in the other list, so that one is
            // passed. With runs (0,10), (20,30) and own (5,25), the merge gives (5,10), moves on
            // in runs, and gives (20,25).
            if (runs[a].second < own[b].second)
                ++a;
            else
                ++b;
        }
        runs.swap(both);
        if (runs.empty())
            return;
    }
    for (const auto& run : runs)
        m_Results.append(qMakePair(run.first, run.second));
}

void ThresholdExtractor::DropShortRuns()
{
    const int minimum = m_MinimumLength;
    // The length is last minus first, one less than the row count: with a minimum of 32, rows 0 to
    // 31 are dropped and rows 0 to 32 are kept.
    m_Results.erase(std::remove_if(m_Results.begin(), m_Results.end(),
                                   [minimum](const QPair<int, int>& run) { return run.second - run.first < minimum; }),
                    m_Results.end());
}

bool ThresholdExtractor::Extract(ProgressReporter* progress, CutCollection* cuts, int searchState)
{
    if (!Prepare() || !cuts) {
        m_Results.clear();
        return false;
    }
    const int rows = m_DataSet->GetItemCount();
    const int count = cuts->GetSegmentCount();
    if (progress)
        progress->Start(QStringLiteral("Searching cut 0 of %1").arg(count), count);
    // Limits progress reports to about a hundred or two: 250 segments give a stride of 2 and 125
    // reports, while fewer than 200 segments report every time.
    const int stride = std::max(1, count / 100);
    for (int i = 0; i < count; ++i) {
        if (progress && i % stride == 0) {
            progress->Start(QStringLiteral("Searching cut %1 of %2").arg(i).arg(count), count);
            progress->Update(i);
        }
        const CutSegment* segment = cuts->GetSegment(i);
        if (segment->GetState() != searchState)
            continue;
        // Scanning segment by segment is what keeps a run from crossing a boundary. The clamp
        // keeps the row index inside the columns when a segment reaches beyond the data.
        ScanRows(std::max(0, segment->GetStart()), std::min(rows, segment->GetEnd()));
    }
    if (progress)
        progress->Finish();
    DropShortRuns();
    return true;
}

bool ThresholdExtractor::ExtractAll()
{
    if (!Prepare())
        return false;
    ScanRows(0, m_DataSet->GetItemCount());
    DropShortRuns();
    return true;
}

QList<QPair<int, int>> ThresholdExtractor::TakeResults()
{
    QList<QPair<int, int>> results;
    results.swap(m_Results);
    return results;
}
