#ifndef THRESHOLDEXTRACTOR_H
#define THRESHOLDEXTRACTOR_H

#include <QList>
#include <QPair>
#include <vector>

class CutCollection;
class DataItem;
class DataSet;
class ProgressReporter;

// One value test: the attribute's value compared with a constant.
struct ThresholdTest
{
    enum Operator { Less = 0, LessOrEqual = 1, Greater = 2, GreaterOrEqual = 3 };
    int attribute = 0;
    int op = Less;
    double value = 0.0;

    bool Holds(double v) const
    {
        switch (op) {
        case Less: return v < value;
        case LessOrEqual: return v <= value;
        case Greater: return v > value;
        case GreaterOrEqual: return v >= value;
        }
        return false;
    }
};

// Finds the runs of consecutive rows in which every test holds, inside the
// segments of one state (runs never cross a segment boundary), and keeps
// those whose last row minus first row reaches the minimum length. Runs are
// (first row, last row), both inclusive; a search result segment covers
// [first, last + 1). A test is decided by the values present of its column:
// a missing sample inside a run does not end it, and a run starts and ends
// on values that hold (a slow channel's runs span the rows between its
// values); the search's runs are the rows inside a run of every test.
class ThresholdExtractor
{
public:
    ThresholdExtractor() = default;

    // The wizard's parameter rows give theirs through
    // ThresholdExtractorUi::SetParameters (UI library).
    void SetTests(const std::vector<ThresholdTest>& tests) { m_Tests = tests; }
    const std::vector<ThresholdTest>& GetTests() const { return m_Tests; }
    void SetMinimumLength(int length) { m_MinimumLength = length; }
    int GetMinimumLength() const { return m_MinimumLength; }
    void SetDataSet(DataSet* data) { m_DataSet = data; }

    // Over the segments of the search state; progress is optional (the
    // wizard shows a ProgressDialogReporter). False (no runs) when a test
    // names an attribute the data set lacks.
    bool Extract(ProgressReporter* progress, CutCollection* cuts, int searchState);
    // Over all rows, without segments.
    bool ExtractAll();
    // False without tests, else whether every test holds for the row.
    bool Test(DataItem* item) const;
    bool TestRow(int row) const;

    const QList<QPair<int, int>>& GetResults() const { return m_Results; }
    QList<QPair<int, int>> TakeResults();

private:
    bool Prepare();
    void ScanRows(int from, int to);
    void DropShortRuns();

    int m_MinimumLength = 32;
    std::vector<ThresholdTest> m_Tests;
    std::vector<const double*> m_Columns;
    QList<QPair<int, int>> m_Results;
    DataSet* m_DataSet = nullptr;
};

#endif // THRESHOLDEXTRACTOR_H
