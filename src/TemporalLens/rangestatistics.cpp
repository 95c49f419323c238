/*
 * Computes statistics of one data column and exports all columns of a row range as comma-separated
 * text. Compute and ExportCsv both pass their bounds through EffectiveRange first, so they work on
 * the same rows for the same arguments. The statistics come from one contiguous slice of the
 * column, while the export walks row by row and takes effect only when the sink commits at the
 * end.
 */
#include "rangestatistics.h"

#include "Common/progressreporter.h"
#include "DataHandler/dataset.h"
#include "DataHandler/missingsamples.h"
#include "FileHandler/exportsink.h"

#include <QtNumeric>
#include <algorithm>

void RangeStatistics::EffectiveRange(const DataSet* data, int from, int to, int& first, int& end)
{
    const int rows = data ? data->GetItemCount() : 0;
    // One negative bound is enough to select all rows; the other bound is then ignored.
    if (from >= 0 && to >= 0) {
        first = std::min(from, rows);
        end = std::min(to, rows);
    } else {
        first = 0;
        end = rows;
    }
    // Reversed bounds become an empty range at first: from 8, to 3 in a set of 20 rows gives 8..8.
    if (end < first)
        end = first;
}

RangeStatistics::Result RangeStatistics::Compute(const DataSet* data, int attribute, int from, int to)
{
    Result result;
    if (!data || attribute < 0 || attribute >= data->GetAttributeCount())
        return result;
    int first = 0;
    int end = 0;
    EffectiveRange(data, from, to, first, end);
    if (end <= first)
        return result;
    const double* values = data->GetColumnData(attribute);
    // A column that ends before the range does gives an invalid result, not statistics over the
    // part that exists.
    if (!values || data->GetColumnLength(attribute) < end)
        return result;
    // The slice starts at the range's first row and holds end - first samples, so rows 10..15 with
    // end 15 excluded read five values.
    const PresentStatistics present = PresentStatistics::Of(values + first, end - first);
    result.valid = true;
    result.rows = end - first;
    result.missing = present.missing;
    result.hasValues = present.HasValues();
    result.minimum = present.min;
    result.maximum = present.max;
    result.mean = present.mean;
    return result;
}

QString RangeStatistics::FormatValue(double value)
{
    return QString::number(value);
}

namespace {
constexpr int kProgressRows = 1 << 16;
}

bool RangeStatistics::ExportCsv(const QString& fileName, const DataSet* data, int from, int to, QString& error,
                                ProgressReporter* progress)
{
    if (!data) {
        error = QStringLiteral("No data set to export.");
        return false;
    }
    int first = 0;
    int end = 0;
    // An empty range is no error here: the loop over rows is skipped and the file holds just the
    // line of names.
    EffectiveRange(data, from, to, first, end);
    ExportSink out(fileName);
    out.SetContent(ReplaceGate::OtherKind(QStringLiteral("the stack's Export Data"),
                                          QStringLiteral("the rows of the stack's range")));
    if (!out.Open()) {
        error = QStringLiteral("Unable to open file %1: %2").arg(fileName, out.GetReason());
        return false;
    }
    const int attributes = data->GetAttributeCount();
    for (int a = 0; a < attributes; ++a) {
        if (a > 0)
            out << ',';
        out << ExportSink::NameCell(data->GetAttributeName(a));
    }
    out << '\n';
    // A column shorter than the rows (an attribute still being filled)
    // leaves its missing fields empty rather than read past its end; a
    // missing sample alone on its line is "NA", never an empty line.
    std::vector<const double*> columns(static_cast<size_t>(attributes));
    std::vector<int> lengths(static_cast<size_t>(attributes));
    for (int a = 0; a < attributes; ++a) {
        columns[static_cast<size_t>(a)] = data->GetColumnData(a);
        // A null column gets length 0, so the row test below fails for it and its pointer is never
        // dereferenced.
        lengths[static_cast<size_t>(a)] = columns[static_cast<size_t>(a)] ? data->GetColumnLength(a) : 0;
    }
    if (progress)
        progress->Start(QStringLiteral("Exporting rows"), end - first);
    for (int row = first; row < end; ++row) {
        // Reports and checks for cancelling once per 65536 rows, counted from first: a range
        // starting at row 10 does so first at row 65546. The start itself is skipped, as no row is
        // written yet.
        if (progress && (row - first) % kProgressRows == 0 && row > first) {
            progress->Update(row - first);
            if (progress->Cancelled()) {
                // The save file is dropped uncommitted: an old file stays.
                progress->Finish();
                error = QStringLiteral("Export cancelled");
                return false;
            }
        }
        for (int a = 0; a < attributes; ++a) {
            if (a > 0)
                out << ',';
            out.AppendField(row < lengths[static_cast<size_t>(a)] ? columns[static_cast<size_t>(a)][row] : qQNaN(),
                            attributes);
        }
        out << '\n';
    }
    if (progress)
        progress->Finish();
    // Until this succeeds the export does not count as done, so a failure here is returned even
    // though every row was written.
    if (!out.Commit()) {
        error = out.GetError();
        return false;
    }
    return true;
}
