#include "delimitedimport.h"

#include "Common/pickedfile.h"
#include "DataHandler/dataset.h"

#include <QMap>
#include <algorithm>
#include <cmath>

namespace {

// How the text is written, where it is not UTF-8 with line feeds.
QString TextNote(const DelimitedLayout& layout)
{
    QString text;
    if (layout.encodingName != QLatin1String("UTF-8"))
        text += QStringLiteral(", text in ") + layout.encodingName;
    if (layout.lineEnds == DelimitedFileReader::LineEnds::kCarriageReturn)
        text += QStringLiteral(", lines ending in carriage returns");
    return text;
}

// The lines left out as no data lines, by number.
QString LeftOutText(const DelimitedImport::ColumnNotes& notes)
{
    QStringList numbers;
    for (const qint64 line : notes.leftOutLines)
        numbers.append(QString::number(line));
    QString lines = (notes.leftOut.count == 1 ? QStringLiteral("line ") : QStringLiteral("lines "))
                    + numbers.join(QStringLiteral(", "));
    const qint64 more = notes.leftOut.count - qint64(notes.leftOutLines.size());
    if (more > 0)
        lines += QStringLiteral(" and %1 more").arg(more);
    return QStringLiteral("Lines that are no data rows (words where the columns hold numbers, with another number "
                          "of fields or no number: a footer, a comment, a total, a second names line) are left "
                          "out: ")
           + lines + QLatin1Char('.');
}

} // namespace

namespace {

bool HoldsValue(const DataSet& data, int column)
{
    const double* values = data.GetColumnData(column);
    const int rows = std::min(data.GetItemCount(), data.GetColumnLength(column));
    return values && std::any_of(values, values + rows, [](double v) { return !std::isnan(v); });
}

} // namespace

namespace DelimitedImport {

void ColumnNotes::Clear()
{
    withNumbers.clear();
    digitFields.clear();
    emptyFields.clear();
    missingFields.clear();
    kinds.clear();
    columns = 0;
    shortLines = DelimitedFileReader::DigitFields();
    longLines = DelimitedFileReader::DigitFields();
    leftOut = DelimitedFileReader::DigitFields();
    leftOutLines.clear();
    strayNumbers = DelimitedFileReader::DigitFields();
    gluedLines = DelimitedFileReader::DigitFields();
    touchingNumbers.clear();
    unfinishedLine = false;
}

void ColumnNotes::RemoveColumn(int column)
{
    auto erase = [column](auto& list) {
        if (column >= 0 && size_t(column) < size_t(list.size()))
            list.erase(list.begin() + column);
    };
    erase(withNumbers);
    erase(digitFields);
    erase(emptyFields);
    erase(missingFields);
    erase(kinds);
}

QString NotesText(const ColumnNotes& notes, const QStringList& names, const QString& button)
{
    auto column = [&](size_t j) {
        QString text = QStringLiteral("column ") + QString::number(j + 1);
        if (int(j) < names.size())
            text += QStringLiteral(" (") + names.at(int(j)) + QLatin1Char(')');
        return text;
    };
    auto times = [](const DelimitedFileReader::DigitFields& fields, const char* one, const char* many) {
        return QString::number(fields.count) + QLatin1Char(' ') + QLatin1String(fields.count == 1 ? one : many)
               + QStringLiteral(", first on line ") + QString::number(fields.firstLine);
    };
    auto counted = [&](size_t j, const DelimitedFileReader::DigitFields& fields) {
        return column(j) + QStringLiteral(": ") + times(fields, "field", "fields");
    };
    const QString textKind = QStringLiteral("dates, times, text");
    QStringList unread;
    QStringList missing;
    QStringList empties;
    QStringList kindOrder{textKind};
    QMap<QString, QStringList> left; // columns left out, by what they hold
    for (size_t j = 0; j < notes.withNumbers.size(); ++j) {
        if (!notes.withNumbers[j]) {
            const QString kind = notes.kinds.value(int(j)).isEmpty() ? textKind : notes.kinds.at(int(j));
            if (!kindOrder.contains(kind))
                kindOrder.append(kind);
            left[kind].append(column(j));
            continue;
        }
        if (j < notes.digitFields.size() && notes.digitFields[j].count > 0)
            unread.append(counted(j, notes.digitFields[j]));
        if (j < notes.missingFields.size() && notes.missingFields[j].count > 0)
            missing.append(counted(j, notes.missingFields[j]));
        if (j < notes.emptyFields.size() && notes.emptyFields[j].count > 0)
            empties.append(counted(j, notes.emptyFields[j]));
    }
    QStringList text;
    if (!unread.isEmpty() && !notes.touchingNumbers.isEmpty()) {
        // Not numbers the reader failed: two values with no blank between
        // them, which no split at blanks parts.
        text.append(QStringLiteral("Fields in which two numbers touch, as fixed-width writers (Fortran, printf "
                                   "widths) print a value that fills its width (\"")
                    + notes.touchingNumbers
                    + QStringLiteral("\"), cannot be parted at blanks: the columns here are not the file's, and "
                                     "these fields hold no value of their own (read as 0): ")
                    + unread.join(QStringLiteral("; "))
                    + QStringLiteral(". Write the file with a delimiter or wider columns to read every value."));
    } else if (!unread.isEmpty()) {
        text.append(QStringLiteral("Fields that hold digits but read as no number are imported as 0: ")
                    + unread.join(QStringLiteral("; ")) + QLatin1Char('.'));
    }
    if (!missing.isEmpty()) {
        text.append(QStringLiteral("Fields that hold no number (NA, N/A, -, null, nan, words, numbers too large to "
                                   "hold) are missing samples, read as no value: ")
                    + missing.join(QStringLiteral("; ")) + QLatin1Char('.'));
    }
    if (!empties.isEmpty()) {
        text.append(QStringLiteral("Empty fields in columns of numbers are missing samples, read as no value: ")
                    + empties.join(QStringLiteral("; ")) + QLatin1Char('.'));
    }
    const QString columns = QString::number(notes.columns);
    if (notes.shortLines.count > 0) {
        text.append(QStringLiteral("Lines with fewer fields than the ") + columns
                    + QStringLiteral(" columns have missing samples, no value, in their last columns: ")
                    + times(notes.shortLines, "line", "lines") + QLatin1Char('.'));
    }
    if (notes.longLines.count > 0) {
        text.append(QStringLiteral("Lines with more fields than the ") + columns
                    + QStringLiteral(" columns keep their rows: a text that holds the delimiter stands whole in its "
                                     "column, and fields past the last column that hold no digit are left out: ")
                    + times(notes.longLines, "line", "lines") + QLatin1Char('.'));
    }
    if (notes.strayNumbers.count > 0) {
        text.append(QStringLiteral("Numbers in columns of dates, times or text, on lines with fewer fields than the ")
                    + columns + QStringLiteral(" columns, are left out, their rows kept: ")
                    + times(notes.strayNumbers, "line", "lines") + QLatin1Char('.'));
    }
    if (notes.gluedLines.count > 0) {
        text.append(QStringLiteral("Lines cut short and glued to the next record (as a logger that lost power "
                                   "writes them) are kept with their fields before the cut, the cut number left out, "
                                   "and the next record is read as its own row: ")
                    + times(notes.gluedLines, "line", "lines") + QLatin1Char('.'));
    }
    if (notes.leftOut.count > 0)
        text.append(LeftOutText(notes));
    if (notes.unfinishedLine) {
        text.append(QStringLiteral("The file grew while it was read: its last line, which was still being written "
                                   "when the read began, is left out. Import the file again to read it whole."));
    }
    const QString on = QStringLiteral(" on ") + button + QStringLiteral(": ");
    for (const QString& kind : kindOrder) {
        if (!left.contains(kind))
            continue;
        if (kind == textKind) {
            text.append(QStringLiteral("Columns that hold no number (dates, times, text) are left out") + on
                        + left[kind].join(QStringLiteral(", ")) + QLatin1Char('.'));
        } else {
            text.append(QStringLiteral("Columns that hold ") + kind
                        + QStringLiteral(", which read as no number, are left out") + on
                        + left[kind].join(QStringLiteral(", ")) + QLatin1Char('.'));
        }
    }
    return text.join(QLatin1Char('\n'));
}

Outcome Read(DelimitedFileReader& reader, const DelimitedLayout& layout)
{
    Outcome outcome;
    // What no delimiter gets past; the reader never opens such a path.
    const QString fault = FaultText(layout);
    if (!fault.isEmpty()) {
        outcome.error = fault;
        return outcome;
    }
    // A comma between numbers written with decimal commas would read "1,5"
    // as 1 and a stray 5: refused before the read.
    const QString cut = DelimiterDetector::CutNumbersCause(layout.sample, layout.delimiter, layout.sampleHead);
    if (!cut.isEmpty()) {
        outcome.error = CutNumbersText(cut);
        return outcome;
    }
    reader.SetLayout(layout);
    std::unique_ptr<DataSet> data;
    if (reader.Read())
        data = reader.TakeDataSet();
    outcome.error = reader.GetErrorText();
    outcome.cancelled = reader.WasCancelled();
    if (!data)
        return outcome;
    if (data->GetItemCount() == 0 || data->GetAttributeCount() == 0) {
        outcome.error = NoDataRowsText();
        return outcome;
    }
    const std::vector<bool>& numbers = reader.GetColumnsWithNumbers();
    if (std::find(numbers.begin(), numbers.end(), true) == numbers.end()) {
        outcome.error = NoNumbersText(DelimiterDetector::NoNumbersCause(layout.sample, layout.delimiter, layout.sampleHead));
        return outcome;
    }
    outcome.warnings = reader.GetWarnings();
    outcome.notes.withNumbers = numbers;
    // A column of nothing but empty fields is a column of missing samples
    // (Save Data File writes one for a column without values), not text.
    const auto& empty = reader.GetEmptyFields();
    const auto& missing = reader.GetMissingFields();
    const auto& digits = reader.GetDigitFieldsWithoutNumber();
    for (size_t j = 0; j < numbers.size(); ++j) {
        if (!numbers[j] && j < empty.size() && empty[j].count > 0 && missing[j].count == 0 && digits[j].count == 0)
            outcome.notes.withNumbers[j] = true;
    }
    // A column the decision found to hold words, whose gaps are written
    // "NaN" (an observer's behaviour codes), reads no number but its nans:
    // a column of words, not one of missing samples.
    for (size_t j = 0; reader.GetStartColumn() == 0 && j < numbers.size(); ++j) {
        if (outcome.notes.withNumbers[j] && int(j) < layout.textColumns.size() && layout.textColumns.at(int(j))
            && !HoldsValue(*data, int(j)))
            outcome.notes.withNumbers[j] = false;
    }
    outcome.notes.digitFields = reader.GetDigitFieldsWithoutNumber();
    outcome.notes.emptyFields = reader.GetEmptyFields();
    outcome.notes.missingFields = reader.GetMissingFields();
    outcome.notes.columns = data->GetAttributeCount();
    outcome.notes.shortLines = reader.GetShortLines();
    outcome.notes.unfinishedLine = reader.LeftOutUnfinishedLine();
    outcome.notes.longLines = reader.GetLongLines();
    outcome.notes.leftOut = reader.GetLeftOutLines();
    outcome.notes.leftOutLines = reader.GetLeftOutLineNumbers();
    outcome.notes.strayNumbers = reader.GetStrayNumberLines();
    outcome.notes.gluedLines = reader.GetGluedLines();
    if (std::any_of(outcome.notes.digitFields.begin(), outcome.notes.digitFields.end(),
                    [](const DelimitedFileReader::DigitFields& fields) { return fields.count > 0; }))
        outcome.notes.touchingNumbers = DelimiterDetector::TouchingNumbers(layout);
    for (size_t j = 0; j < numbers.size(); ++j) {
        const bool kept = outcome.notes.withNumbers[j];
        outcome.notes.kinds.append(kept ? QString() : DelimiterDetector::TextColumnKind(layout, int(j)));
    }
    outcome.data = std::move(data);
    return outcome;
}

QString ProposalNote(const DelimitedLayout& layout, bool picked)
{
    const QString fault = FaultText(layout);
    if (!fault.isEmpty())
        return fault;
    if (picked)
        return ChosenText(layout);
    return layout.numbers ? ProposalText(layout) : NoProposalText();
}

QString FaultText(const DelimitedLayout& layout)
{
    switch (layout.fault) {
    case DelimitedLayout::Fault::kNone: return QString();
    case DelimitedLayout::Fault::kNotAFile: return QStringLiteral("Can't open file: ") + layout.faultDetail;
    case DelimitedLayout::Fault::kNotText: return NotTextText();
    case DelimitedLayout::Fault::kTooManyColumns: return DelimitedFileReader::TooManyColumnsText();
    case DelimitedLayout::Fault::kLineTooLong: return LineTooLongText();
    case DelimitedLayout::Fault::kNoReading: return layout.faultDetail;
    }
    return QString();
}

QString NotTextText()
{
    return PickedFile::NotTextText();
}

QString LineTooLongText()
{
    return QStringLiteral("The first line of the file is longer than %1 MB, more than a line of a data file holds. "
                          "Check that it is a text file of numbers whose lines end with line breaks.")
        .arg(DelimiterDetector::kMaxLineBytes / (1024 * 1024));
}

QString NoDataRowsText()
{
    return QStringLiteral("The file holds no data rows.");
}

QString NoNumbersText(const QString& cause)
{
    if (cause.isEmpty())
        return QStringLiteral("The file holds no numbers: no field of any column reads as a number.");
    return cause.left(1).toUpper() + cause.mid(1) + QLatin1Char('.');
}

QString CutNumbersText(const QString& cause)
{
    return QStringLiteral("The file's numbers cannot be read right: ") + cause + QLatin1Char('.');
}

QString NoProposalText()
{
    return QStringLiteral("No field of the lines read through the file reads as a number: the delimiter and the start row are "
                          "left as they were.");
}

QString ProposalText(const DelimitedLayout& layout)
{
    QString text = QStringLiteral("Proposed from the file: delimiter ")
                   + DelimiterDetector::ShortName(layout.delimiter) + QStringLiteral(", data from line ")
                   + QString::number(layout.startRow + 1);
    if (layout.headerLine >= 0)
        text += QStringLiteral(", column names from line ") + QString::number(layout.headerLine + 1);
    return text + TextNote(layout) + QLatin1Char('.');
}

QString ChosenText(const DelimitedLayout& layout)
{
    QString text = QStringLiteral("With the delimiter ") + DelimiterDetector::ShortName(layout.delimiter);
    if (!layout.numbers)
        return text + QStringLiteral(": no field of the lines read through the file reads as a number.");
    text += QStringLiteral(": data from line ") + QString::number(layout.startRow + 1);
    if (layout.headerLine >= 0)
        text += QStringLiteral(", column names from line ") + QString::number(layout.headerLine + 1);
    return text + TextNote(layout) + QLatin1Char('.');
}

} // namespace DelimitedImport
