#ifndef ROWTIMES_H
#define ROWTIMES_H

#include <QString>
#include <vector>

// The time texts of a data set's rows, kept apart from the row objects so
// that a row needs no object to have one.
//
// Almost every set numbers its rows ("1", "2", ...), so the texts are kept
// as runs: a run of rows numbered on from a first number costs the same for
// ten rows as for a week of samples. A row with any other text is a run of
// its own; a row outside every run has no time text. Rows inserted in the
// middle push the texts below them down, so a text stays with its row.
class RowTimes
{
public:
    QString Get(int row) const;
    void Set(int row, const QString& time);
    // Row r of the rows gets the text of r + 1; every other text goes.
    void NumberRows(int rows);
    // count rows without a time text come in before row index.
    void InsertRows(int index, int count);
    // The rows index .. index + count - 1 go with their texts; the texts
    // below move up with their rows.
    void RemoveRows(int index, int count);
    // The first of the rows whose text is time, or -1.
    int Find(const QString& time, int rows) const;
    // Whether each of the rows has a text of its own that no other row has
    // (every row numbered, no two numbered alike), so that a row is found
    // again by its text. Costs a look at the runs, not at the rows.
    bool Distinct(int rows) const;
    // Runs kept (for tests and benchmarks).
    int GetRunCount() const { return static_cast<int>(m_Runs.size()); }

private:
    struct Run
    {
        int start = 0;
        int count = 0;
        int number = 0; // > 0: row start + k reads number + k; else the text
        int text = -1;  // index into m_Texts when number == 0
    };

    // The run holding row, or m_Runs.size().
    size_t RunOf(int row) const;
    // The first run that starts at or after row.
    size_t FirstRunFrom(int row) const;
    void ForgetText(int text);

    std::vector<Run> m_Runs; // by start, never overlapping
    std::vector<QString> m_Texts;
    std::vector<int> m_FreeTexts;
};

#endif // ROWTIMES_H
