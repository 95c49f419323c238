#ifndef RANGESTATISTICS_H
#define RANGESTATISTICS_H

#include <QString>

class DataSet;
class ProgressReporter;

// Minimum, maximum and mean of one attribute over rows [from, to) of a data
// set, and the comma-separated export of those rows: the engine of the
// "Data Statistics" dialog of the bookmark stacks.
namespace RangeStatistics {

struct Result
{
    bool valid = false; // false: no rows (or no such attribute), nothing read
    int rows = 0;
    qint64 missing = 0;     // rows that hold a missing sample
    bool hasValues = false; // some row holds a value present
    double minimum = 0.0;   // minimum, maximum and mean of the values
    double maximum = 0.0;   // present; NaN when none is
    double mean = 0.0;
};

// The rows the dialog works on: [from, to) when both are 0 or more, all
// rows otherwise, cut to the data set's rows (so a range never reads a row
// the set does not have).
void EffectiveRange(const DataSet* data, int from, int to, int& first, int& end);

// Over the values present in the effective range, missing samples left
// out and counted; the sum is taken in double. An empty range, a missing
// data set or an attribute the set does not have give an invalid result
// without reading any row.
Result Compute(const DataSet* data, int attribute, int from, int to);

// A value as the dialog shows it: up to 6 significant digits.
QString FormatValue(double value);

// Writes the effective range as comma-separated text through QSaveFile: a
// line of every attribute name (quoted where needed), then one line per row
// of all the row's values (each as the data holds it, a NaN as an empty
// field), LF line ends. An
// existing file is replaced only by a whole export. False with the error
// text when the set is missing or the file cannot be written, or when the
// progress reporter was cancelled (nothing is written then either).
bool ExportCsv(const QString& fileName, const DataSet* data, int from, int to, QString& error,
               ProgressReporter* progress = nullptr);

} // namespace RangeStatistics

#endif // RANGESTATISTICS_H
