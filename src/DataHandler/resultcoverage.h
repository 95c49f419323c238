#ifndef RESULTCOVERAGE_H
#define RESULTCOVERAGE_H

#include <QString>
#include <cstdint>
#include <vector>

class DataSet;

// What a tool's result could not give, told once in one way by every tool
// that derives a channel, places cuts or scores a search.
//
// A result has no value where its row, or its window, holds a missing sample
// (MissingSamples). On a sparse column (a 1 Hz depth in a 40 Hz file) that
// can leave nearly every row without a value, and an empty result that says
// nothing reads as done. The rule: a result is told when no row has a value,
// or when most rows have none (fewer than half the rows) and the operation
// itself lost most of what its inputs held (fewer than half the rows where
// every input has a value). So clean data, a GPS column with a fix every
// 40 rows put through a row-by-row operation, or a long outage, say nothing;
// a moving average over that GPS column, which leaves no value at all, is
// told. The sentence names the count and the cause, with the density of each
// input that holds missing samples:
//
//   Moving Average: 1 of 400,000 rows has a value; the windows of the others
//   hold missing samples (Depth has a value on 1 row in 40).
//
// Usage: name the tool and the rows the result covers, add the result
// column(s) and the input columns, then ask Text() (empty: nothing to tell).
// The counts read each column once (no allocation per row), and the inputs
// only where the result is sparse enough to need them.
class ResultCoverage
{
public:
    // How far a result row reaches for its values.
    enum Reach {
        OwnRow,         // its own row of every input (a difference, a threshold)
        RowAndPrevious, // its row and the one before (a derivative)
        Window          // a window of rows (a moving average, a variance, a score)
    };

    ResultCoverage(const QString& tool, std::int64_t rows, Reach reach);

    // What a row of the result has: "a value" (the default), "a score", ...
    void SetMeasure(const QString& measure) { m_Measure = measure; }
    // A result column; its values present are counted. With several, the one
    // with the fewest values is told, by name.
    void AddResult(const QString& name, const double* values);
    void AddResult(const QString& name, const float* values);
    // A result counted by its caller (rows with a value among the rows).
    void AddResult(const QString& name, std::int64_t withValue);
    // An input column of `rows` values (rows of the data, which may differ
    // from the rows the result covers); the same column given twice counts
    // once.
    void AddInput(const QString& name, const double* values, std::int64_t rows);
    // Input columns of a data set, by attribute index (those outside it are
    // left out).
    void AddInputs(const DataSet* data, const std::vector<int>& attributes);

    // Rows of the result with a value: of the sparsest result column.
    std::int64_t WithValue() const;
    // Whether the result is told (the rule above).
    bool ShouldTell() const;
    // The sentence, or "" when the result is not told.
    QString Text() const;
    // The same without the tool's name in front ("16 of 400,000 rows have a
    // value; ..."), for a message that names the tool itself.
    QString Sentence() const;
    // Why the other rows have none, with the inputs' densities ("the window
    // of every row holds missing samples (Depth has a value on 1 row in
    // 40)"); "" when the result is not told.
    QString Cause() const;

    // Whether a result of `withValue` rows among `rows`, from inputs that
    // hold a value together on `inputRows`, is told.
    static bool ShouldTell(std::int64_t withValue, std::int64_t rows, std::int64_t inputRows);
    // How densely a column holds values: "no value at all", "a value on
    // every row", "a value on every other row", "a value on 1 row in 40",
    // "a value on 3 of 400,000 rows".
    static QString Density(std::int64_t present, std::int64_t rows);
    // Why a method that needs `needed` values to place a cut placed none:
    // "Depth has a value on 2 of 400,000 rows (the others hold missing
    // samples), too few to place a cut (3 needed)".
    static QString TooFewValuesText(const QString& column, std::int64_t present, std::int64_t rows, int needed);
    // Values present among values[0 .. count).
    static std::int64_t PresentCount(const double* values, std::int64_t count);
    static std::int64_t PresentCount(const float* values, std::int64_t count);
    // A count with its thousands grouped, as the sentences write it.
    static QString Count(std::int64_t count);

private:
    struct Column
    {
        QString name;
        const double* values = nullptr;
        std::int64_t rows = 0;
        std::int64_t present = -1;
    };
    // Counts the inputs' values present, and the rows where every input
    // of the result's length holds one.
    void CountInputs() const;
    QString CauseText(bool none) const;
    QString InputDensities() const;

    QString m_Tool;
    QString m_Measure = QStringLiteral("a value");
    std::int64_t m_Rows = 0;
    Reach m_Reach = OwnRow;
    std::vector<Column> m_Results;
    mutable std::vector<Column> m_Inputs;
    mutable std::int64_t m_InputRows = -1;
};

#endif // RESULTCOVERAGE_H
