#include "delimitedimport.h"

#include "Common/csvcell.h"
#include "Common/pickedfile.h"
#include "DataHandler/dataset.h"
#include "FileHandler/textnumber.h"

#include <QMap>
#include <QSet>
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

// Where the columns' names come from: the names line, or none (the columns
// are named by their number), and later names lines the proposal saw.
QString NamesNote(const DelimitedLayout& layout)
{
    QString text = layout.headerLine >= 0
                       ? QStringLiteral(", column names from line ") + QString::number(layout.headerLine + 1)
                       : QStringLiteral(", no line of column names");
    if (!layout.reorders.isEmpty())
        text += QStringLiteral(", names again on %1 later line%2")
                    .arg(layout.reorders.size())
                    .arg(layout.reorders.size() == 1 ? QString() : QStringLiteral("s"));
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
                          "of fields or no number: a footer, a comment, a total, a note, a separator line, a title "
                          "or a second names line) are left out: ")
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
    otherDelimiterLines = DelimitedFileReader::DigitFields();
    separatorLines = DelimitedFileReader::DigitFields();
    unfilled.clear();
    touchingNumbers.clear();
    reorderLines.clear();
    namesLines.clear();
    tableEnd = 0;
    mismatchLines = DelimitedFileReader::DigitFields();
    joinedLines = DelimitedFileReader::DigitFields();
    paddedLines = DelimitedFileReader::DigitFields();
    mismatchKept = 0;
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
    erase(unfilled);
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
    // A text that took the delimiter, and fields past the last column
    // without digits (a delimiter ending some lines, a note), each as it is.
    if (notes.joinedLines.count > 0) {
        text.append(QStringLiteral("Lines with more fields than the ") + columns
                    + QStringLiteral(" columns keep their rows: a text that holds the delimiter stands whole in its "
                                     "column: ")
                    + times(notes.joinedLines, "line", "lines") + QLatin1Char('.'));
    }
    if (notes.strayNumbers.count > 0) {
        text.append(QStringLiteral("Numbers in columns of dates, times or text, on lines with fewer fields than the ")
                    + columns + QStringLiteral(" columns, are left out, their rows kept: ")
                    + times(notes.strayNumbers, "line", "lines") + QLatin1Char('.'));
    }
    if (notes.gluedLines.count > 0) {
        text.append(QStringLiteral("Lines cut short and glued to the next record (as a logger that lost power "
                                   "writes them, or a file joined on to one whose last line had no line end) are "
                                   "kept with their fields before the cut, a cut number left out, and what follows "
                                   "is read as its own line: ")
                    + times(notes.gluedLines, "line", "lines") + QLatin1Char('.'));
    }
    if (notes.otherDelimiterLines.count > 0) {
        text.append(QStringLiteral("Lines written with another delimiter are read at it, as rows of the ") + columns
                    + QStringLiteral(" columns: ") + times(notes.otherDelimiterLines, "line", "lines")
                    + QLatin1Char('.'));
    }
    if (notes.separatorLines.count > 0) {
        text.append(QStringLiteral("Separator lines (dashes) are no rows: ")
                    + times(notes.separatorLines, "line", "lines") + QLatin1Char('.'));
    }
    QStringList unfilled;
    for (size_t j = 0; j < notes.unfilled.size(); ++j) {
        if (notes.unfilled[j])
            unfilled.append(column(j));
    }
    if (!unfilled.isEmpty()) {
        text.append(QStringLiteral("Columns the names line names but no line fills are kept, with no value: ")
                    + unfilled.join(QStringLiteral(", ")) + QLatin1Char('.'));
    }
    // A layout's notes filled by hand hold the long lines alone.
    const DelimitedFileReader::DigitFields plain =
        notes.joinedLines.count + notes.paddedLines.count == 0 ? notes.longLines : notes.paddedLines;
    if (plain.count > 0) {
        text.append(QStringLiteral("Lines with more fields than the ") + columns
                    + QStringLiteral(" columns keep their rows: fields past the last column that hold no digit "
                                     "(empty, or words) are left out: ")
                    + times(plain, "line", "lines") + QLatin1Char('.'));
    }
    if (notes.mismatchLines.count > 0)
        text.append(MismatchesKeptText(notes));
    for (const ColumnNotes::NamesLines& names : notes.namesLines)
        text.append(NamesLinesText(names));
    if (notes.tableEnd > 0)
        text.append(SecondTableText(notes.tableEnd));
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

namespace {

// The layout's read of the file: the data set, or none with the reader's
// error (a cancel, a failure).
std::unique_ptr<DataSet> ReadAs(DelimitedFileReader& reader, const DelimitedLayout& layout)
{
    reader.SetLayout(layout);
    std::unique_ptr<DataSet> data;
    if (reader.Read())
        data = reader.TakeDataSet();
    return data;
}

// The lines a read met that its layout did not foresee, as text: those the
// decision's sample does not hold already (a small file's sample holds every
// line, and a line the decision has seen it has judged), each text once.
std::vector<DelimitedFileReader::UnforeseenLine> Unforeseen(const DelimitedFileReader& reader,
                                                            const DelimitedLayout& layout)
{
    QSet<QString> seen(layout.sample.begin(), layout.sample.end());
    // Below a later names line the lines are its block's, not the table's
    // as the decision decided it.
    const std::vector<qint64>& names = reader.GetReorderLines();
    const qint64 block = names.empty() ? 0 : names.front();
    std::vector<DelimitedFileReader::UnforeseenLine> lines;
    for (const DelimitedFileReader::UnforeseenLine& line : reader.GetUnforeseenLines()) {
        if (seen.contains(line.text) || (block > 0 && line.line > block))
            continue;
        seen.insert(line.text);
        lines.push_back(line);
    }
    // In file order, whatever their kinds.
    std::sort(lines.begin(), lines.end(), [](const auto& a, const auto& b) { return a.line < b.line; });
    return lines;
}

// What the later names lines the read met did, those heading one block
// together (ColumnNotes::namesLines).
std::vector<ColumnNotes::NamesLines> NamesLinesOf(const DelimitedFileReader& reader, const DelimitedLayout& layout)
{
    std::vector<ColumnNotes::NamesLines> all;
    const std::vector<qint64>& lines = reader.GetReorderLines();
    const std::vector<int>& blocks = reader.GetReorderBlocks();
    std::vector<int> seen;
    const int own = layout.headerFields > 0 ? layout.headerFields : layout.fields;
    QVector<bool> added(layout.names.size(), false);
    for (size_t k = 0; k < lines.size() && k < blocks.size(); ++k) {
        const int block = blocks[k];
        const auto at = std::find(seen.begin(), seen.end(), block);
        if (at != seen.end()) {
            all[size_t(at - seen.begin())].lines.push_back(lines[k]);
            continue;
        }
        seen.push_back(block);
        ColumnNotes::NamesLines names;
        names.lines.push_back(lines[k]);
        names.first = block == 0;
        if (block > 0 && block <= layout.reorders.size()) {
            const QVector<int>& order = layout.reorders.at(block - 1).order;
            for (int j = 0; j < layout.names.size(); ++j) {
                if (!order.contains(j))
                    names.absent.append(layout.names.at(j));
                else if (j >= own && !added.at(j)) {
                    names.added.append(layout.names.at(j));
                    added[j] = true;
                }
            }
            names.order = names.absent.isEmpty() && names.added.isEmpty() && order.size() == own;
        }
        all.push_back(names);
    }
    return all;
}

} // namespace

QString NamesLinesText(const ColumnNotes::NamesLines& names)
{
    QStringList numbers;
    for (const qint64 line : names.lines)
        numbers.append(QString::number(line));
    const bool one = names.lines.size() == 1;
    const QString lines =
        (one ? QStringLiteral("Line ") : QStringLiteral("Lines ")) + numbers.join(QStringLiteral(", "));
    if (names.first)
        return lines
               + (one ? QStringLiteral(" names the columns in their first order again: the rows below it are "
                                       "read so.")
                      : QStringLiteral(" name the columns in their first order again: the rows below each are "
                                       "read so."));
    if (names.order)
        return lines
               + (one ? QStringLiteral(" names the same columns in another order: the rows below it are read "
                                       "each field under its own name.")
                      : QStringLiteral(" name the same columns in other orders: the rows below each are read "
                                       "each field under its own name."));
    QString text = lines
                   + (one ? QStringLiteral(" names the columns anew: the rows below it are read each field under its "
                                           "own name")
                          : QStringLiteral(" name the columns anew: the rows below each are read each field under its "
                                           "own name"));
    if (!names.absent.isEmpty())
        text += QStringLiteral("; %1 %2 no value on them")
                    .arg(names.absent.join(QStringLiteral(", ")),
                         names.absent.size() == 1 ? QStringLiteral("has") : QStringLiteral("have"));
    if (!names.added.isEmpty())
        text += QStringLiteral("; %1, which %2 adds, %3 no value on the rows above it")
                    .arg(names.added.join(QStringLiteral(", ")), one ? QStringLiteral("it") : QStringLiteral("each"),
                         names.added.size() == 1 ? QStringLiteral("has") : QStringLiteral("have"));
    return text + QLatin1Char('.');
}

QString SecondTableText(qint64 line)
{
    return QStringLiteral("A second table with its own names from line %1: not read; import it from line %1.")
        .arg(line);
}

QString MismatchesKeptText(const ColumnNotes& notes)
{
    const qint64 lines = notes.mismatchLines.count;
    if (lines <= 0)
        return QString();
    const QString kept = lines == 1 ? QStringLiteral("it is kept, its fields past column %1 left out")
                                    : QStringLiteral("each is kept, its fields past column %1 left out");
    return (lines == 1 ? QStringLiteral("1 line holds") : QStringLiteral("%1 lines hold").arg(lines))
           + QStringLiteral(" more fields than the %1 columns, with digits past the last column: ").arg(notes.columns)
           + kept.arg(notes.mismatchKept) + QStringLiteral(" (first on line %1).").arg(notes.mismatchLines.firstLine);
}

Outcome Read(DelimitedFileReader& reader, const DelimitedLayout& layout)
{
    Outcome outcome;
    outcome.layout = layout;
    // What no delimiter gets past; the reader never opens such a path.
    const QString fault = FaultText(layout);
    if (!fault.isEmpty()) {
        outcome.error = fault;
        return outcome;
    }
    // A comma between numbers written with decimal commas would read "1,5"
    // as 1 and a stray 5: refused before the read, for the cause the
    // decision found with the layout.
    if (!layout.cutNumbersCause.isEmpty()) {
        outcome.error = CutNumbersText(layout.cutNumbersCause);
        return outcome;
    }
    // The file as the reading finds it, before it reads: a file grown or
    // changed after this is told as such before a write replaces it.
    outcome.stamp = FileStamp::Of(reader.GetFileName());
    std::unique_ptr<DataSet> data = ReadAs(reader, layout);
    outcome.reads = 1;
    // The layout as the read ended: with the names lines it met that the
    // decision took then (DelimiterDetector::TakeNamesLine), and the columns
    // they added.
    if (data && reader.GetLayout())
        outcome.layout = *reader.GetLayout();
    // The lines the sample did not hold go back to the decision; where it
    // decides otherwise over them, the file is read once more under the new
    // decision. A file the first decision fits is read once.
    const auto met = data && !layout.sample.isEmpty() ? Unforeseen(reader, outcome.layout)
                                                      : std::vector<DelimitedFileReader::UnforeseenLine>();
    if (!met.empty()) {
        DelimitedLayout again = DelimiterDetector::Redecide(reader.GetFileName(), outcome.layout, met);
        if (again.fault == DelimitedLayout::Fault::kNone && again.numbers && again.cutNumbersCause.isEmpty()) {
            if (DelimiterDetector::ReadsOtherwise(again, outcome.layout)) {
                data.reset();
                data = ReadAs(reader, again);
                ++outcome.reads;
                if (data && reader.GetLayout())
                    again = *reader.GetLayout();
            }
            outcome.layout = again;
        }
    }
    const DelimitedLayout& read = outcome.layout;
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
        // A layout made by hand holds no cause: the decision is asked.
        outcome.error =
            NoNumbersText(read.noNumbersCause.isEmpty()
                              ? DelimiterDetector::NoNumbersCause(read.sample, read.delimiter, read.sampleHead)
                              : read.noNumbersCause);
        return outcome;
    }
    outcome.warnings = reader.GetWarnings();
    outcome.notes.withNumbers = numbers;
    // A column of nothing but empty fields is a column of missing samples
    // (Save Data File writes one for a column without values), not text.
    const auto& empty = reader.GetEmptyFields();
    const auto& missing = reader.GetMissingFields();
    const auto& digits = reader.GetDigitFieldsWithoutNumber();
    outcome.notes.unfilled.assign(numbers.size(), false);
    for (size_t j = 0; j < numbers.size(); ++j) {
        if (!numbers[j] && j < empty.size() && empty[j].count > 0 && missing[j].count == 0 && digits[j].count == 0)
            outcome.notes.withNumbers[j] = true;
        // A column the names line names that no line fills (a GPS fix the
        // logger never got): a column of missing samples, not of text.
        const bool named = reader.GetStartColumn() == 0 && int(j) < read.names.size()
                           && !read.names.at(int(j)).startsWith(QStringLiteral("Col_"));
        if (!numbers[j] && named && j < empty.size() && empty[j].count == 0 && missing[j].count == 0
            && digits[j].count == 0) {
            outcome.notes.withNumbers[j] = true;
            outcome.notes.unfilled[j] = true;
        }
    }
    // A column the decision found to hold words, whose gaps are written
    // "NaN" (an observer's behaviour codes), reads no number but its nans:
    // a column of words, not one of missing samples.
    for (size_t j = 0; reader.GetStartColumn() == 0 && j < numbers.size(); ++j) {
        if (outcome.notes.withNumbers[j] && int(j) < read.textColumns.size() && read.textColumns.at(int(j))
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
    outcome.notes.joinedLines = reader.GetJoinedLines();
    outcome.notes.paddedLines = reader.GetPaddedLines();
    outcome.notes.mismatchLines = reader.GetMismatchLines();
    // Past the first column of text such a line's fields have no place.
    outcome.notes.mismatchKept = outcome.notes.columns;
    const int firstText = int(read.textColumns.indexOf(true));
    if (reader.GetStartColumn() == 0 && firstText >= 0 && firstText < outcome.notes.columns)
        outcome.notes.mismatchKept = firstText + 1;
    outcome.notes.leftOut = reader.GetLeftOutLines();
    outcome.notes.leftOutLines = reader.GetLeftOutLineNumbers();
    outcome.notes.strayNumbers = reader.GetStrayNumberLines();
    outcome.notes.gluedLines = reader.GetGluedLines();
    outcome.notes.otherDelimiterLines = reader.GetOtherDelimiterLines();
    outcome.notes.separatorLines = reader.GetSeparatorLines();
    if (std::any_of(outcome.notes.digitFields.begin(), outcome.notes.digitFields.end(),
                    [](const DelimitedFileReader::DigitFields& fields) { return fields.count > 0; }))
        outcome.notes.touchingNumbers = DelimiterDetector::TouchingNumbers(read);
    outcome.notes.reorderLines = reader.GetReorderLines();
    outcome.notes.namesLines = NamesLinesOf(reader, read);
    outcome.notes.tableEnd = reader.GetTableEndLine();
    for (size_t j = 0; j < numbers.size(); ++j) {
        const bool kept = outcome.notes.withNumbers[j];
        // The decision's word for what the column holds, where it saw it so.
        const int column = int(j) + reader.GetStartColumn();
        QString kind;
        if (!kept) {
            kind = read.columnTexts.value(column);
            if (kind.isEmpty())
                kind = DelimiterDetector::TextColumnKind(read, column);
        }
        outcome.notes.kinds.append(kind);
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
    return QStringLiteral(
        "No field of the lines read through the file reads as a number: the delimiter and the start row are "
        "left as they were.");
}

QString ProposalText(const DelimitedLayout& layout)
{
    const QString text = QStringLiteral("Proposed from the file: delimiter ")
                         + DelimiterDetector::ShortName(layout.delimiter) + QStringLiteral(", data from line ")
                         + QString::number(layout.startRow + 1);
    return text + NamesNote(layout) + TextNote(layout) + QLatin1Char('.');
}

QString ChosenText(const DelimitedLayout& layout)
{
    QString text = QStringLiteral("With the delimiter ") + DelimiterDetector::ShortName(layout.delimiter);
    if (!layout.numbers)
        return text + QStringLiteral(": no field of the lines read through the file reads as a number.");
    text += QStringLiteral(": data from line ") + QString::number(layout.startRow + 1);
    return text + NamesNote(layout) + TextNote(layout) + QLatin1Char('.');
}

} // namespace DelimitedImport

namespace DelimitedImport {

namespace {

QString Lines(qint64 count, const QString& one, const QString& many)
{
    return count == 1 ? QStringLiteral("1 line %1").arg(one) : QStringLiteral("%1 lines %2").arg(count).arg(many);
}

// "(line 3)" or "(first on line 3)".
QString Where(const DelimitedFileReader::DigitFields& lines)
{
    return lines.count == 1 ? QStringLiteral(" (line %1)").arg(lines.firstLine)
                            : QStringLiteral(" (first on line %1)").arg(lines.firstLine);
}

// Fields Save Data File writes otherwise, or not at all, column by column
// of the columns the data keeps: the text of a field that read as no number
// (a word, a marker, an overflow) is gone.
void AddFields(SourceRecord* record, const ColumnNotes& notes, const std::vector<int>& dropped,
               const QStringList& names)
{
    const auto fieldsIn = [&](const std::vector<DelimitedFileReader::DigitFields>& fields, const QString& one,
                              const QString& many) {
        qint64 total = 0;
        QStringList columns;
        for (size_t j = 0; j < fields.size(); ++j) {
            if (fields[j].count == 0 || std::find(dropped.begin(), dropped.end(), int(j)) != dropped.end())
                continue;
            total += fields[j].count;
            columns.append(QStringLiteral("%1: %2, first on line %3")
                               .arg(names.value(int(j), QStringLiteral("Col_%1").arg(j + 1)))
                               .arg(fields[j].count)
                               .arg(fields[j].firstLine));
        }
        if (total > 0)
            record->Add((total == 1 ? one : many.arg(total)) + QStringLiteral(" (") + columns.join(QStringLiteral("; "))
                        + QLatin1Char(')'));
    };
    fieldsIn(notes.missingFields,
             QStringLiteral("1 field that reads as no number (a word, a marker or a number too large to hold), "
                            "written as an empty field"),
             QStringLiteral("%1 fields that read as no number (words, markers or numbers too large to hold), "
                            "written as empty fields"));
    fieldsIn(notes.digitFields, QStringLiteral("1 field with digits that reads as no number, written as 0"),
             QStringLiteral("%1 fields with digits that read as no number, written as 0"));
}

// Lines kept as rows that lose part of what they hold: fields past the last
// column (not a text that took the delimiter, which stands whole in its
// column), a cut number of a record glued to the next, a number in a column
// of no number.
void AddPartLines(SourceRecord* record, const ColumnNotes& notes)
{
    // A layout's notes filled by hand hold the long lines alone.
    const DelimitedFileReader::DigitFields padded =
        notes.joinedLines.count + notes.paddedLines.count == 0 ? notes.longLines : notes.paddedLines;
    const qint64 past = padded.count + notes.mismatchLines.count;
    if (past > 0) {
        DelimitedFileReader::DigitFields first{past, 0};
        first.firstLine = padded.count == 0                ? notes.mismatchLines.firstLine
                          : notes.mismatchLines.count == 0 ? padded.firstLine
                                                           : qMin(padded.firstLine, notes.mismatchLines.firstLine);
        record->Add(Lines(past, QStringLiteral("with fields past the last column, which are not written"),
                          QStringLiteral("with fields past the last column, which are not written"))
                    + Where(first));
    }
    if (notes.gluedLines.count > 0)
        record->Add(Lines(notes.gluedLines.count,
                          QStringLiteral("holding a record cut short and glued to the next, whose cut number is not "
                                         "written"),
                          QStringLiteral("holding a record cut short and glued to the next, whose cut numbers are "
                                         "not written"))
                    + Where(notes.gluedLines));
    if (notes.strayNumbers.count > 0)
        record->Add(Lines(notes.strayNumbers.count,
                          QStringLiteral("with a number in a column of dates, times or text, which is not written"),
                          QStringLiteral("with a number in a column of dates, times or text, which are not written"))
                    + Where(notes.strayNumbers));
}

// The names lines below the first, which Save Data File does not write: in
// another order, the first order again, or columns anew (a session or a
// joined file of other channels). A layout's notes filled by hand hold the
// lines alone.
void AddNamesLines(SourceRecord* record, const ColumnNotes& notes)
{
    std::vector<ColumnNotes::NamesLines> groups = notes.namesLines;
    if (groups.empty() && !notes.reorderLines.empty()) {
        groups.emplace_back();
        groups.back().lines = notes.reorderLines;
        groups.back().order = true;
    }
    for (const ColumnNotes::NamesLines& names : groups) {
        QStringList numbers;
        for (const qint64 line : names.lines)
            numbers.append(QString::number(line));
        const QString how = names.first   ? QStringLiteral("in their first order again")
                            : names.order ? QStringLiteral("in another order")
                                          : QStringLiteral("anew");
        record->Add(Lines(qint64(names.lines.size()), QStringLiteral("naming the columns %1 (line %2)"),
                          QStringLiteral("naming the columns %1 (lines %2)"))
                        .arg(how, numbers.join(QStringLiteral(", "))));
    }
}

// Lines that hold no row: above the data, among it, below it, a names line
// of another order, a second table, a last line still being written.
void AddLinesLeftOut(SourceRecord* record, const DelimitedLayout& layout, const ColumnNotes& notes)
{
    const bool namesAbove = layout.headerLine >= 0 && layout.headerLine < layout.startRow;
    const int above = layout.startRow - (namesAbove ? 1 : 0);
    const QString aboveText =
        namesAbove ? QStringLiteral("above the data besides the names line") : QStringLiteral("above the data");
    if (above > 0)
        record->Add(Lines(above, aboveText, aboveText));
    const qint64 footer = qMin<qint64>(layout.footerLines, notes.leftOut.count);
    // The later names lines are left out too; they are named by kind below.
    const qint64 among = notes.leftOut.count - footer - qint64(notes.reorderLines.size());
    if (among > 0)
        record->Add(Lines(among, QStringLiteral("among the data that is no row"),
                          QStringLiteral("among the data that are no rows")));
    if (footer > 0)
        record->Add(Lines(footer, QStringLiteral("below the data that is no row"),
                          QStringLiteral("below the data that are no rows")));
    AddNamesLines(record, notes);
    if (notes.tableEnd > 0)
        record->Add(QStringLiteral("everything from line %1 on: a second table with its own names, not read")
                        .arg(notes.tableEnd));
    if (notes.unfinishedLine)
        record->Add(QStringLiteral("its unfinished last line"));
}

// How the file writes its fields, where Save Data File writes them
// otherwise: a delimiter between fields (only where a line holds two
// fields; a file of one column has none) and decimal commas.
void AddMarks(SourceRecord* record, const DelimitedLayout& layout, const ColumnNotes& notes, int fileColumns)
{
    // Lines of a comma file written with another delimiter are written with
    // commas; in a file of another delimiter that mark is named below.
    if (layout.delimiter == 1 && notes.otherDelimiterLines.count > 0)
        record->Add(Lines(notes.otherDelimiterLines.count,
                          QStringLiteral("written with another delimiter, which is written with commas"),
                          QStringLiteral("written with another delimiter, which are written with commas"))
                    + Where(notes.otherDelimiterLines));
    QStringList marks;
    static const char* const kBetween[] = {"tabs", "", "semicolons", "blanks"};
    if (fileColumns > 1 && layout.delimiter >= 0 && layout.delimiter < DelimiterDetector::kDelimiters
        && layout.delimiter != 1)
        marks.append(QStringLiteral("%1 between fields").arg(QLatin1String(kBetween[layout.delimiter])));
    bool decimalCommas = false;
    for (int i = layout.sampleStart; layout.decimalCommas && i < layout.sample.size() && !decimalCommas; ++i) {
        const QStringList fields = DelimiterDetector::Fields(layout.sample.at(i), layout.delimiter,
                                                             layout.trailingDelimiter, layout.blankRuns);
        for (const QString& field : fields)
            if (TextNumber::ReadWritten(field, 0, true).evidence & TextNumber::kCommaDecimal) {
                decimalCommas = true;
                break;
            }
    }
    if (decimalCommas)
        marks.append(QStringLiteral("decimal commas"));
    if (!marks.isEmpty())
        record->Add(marks.join(QStringLiteral(" and ")));
}

// The file's own text of a name on its names line, as the reader takes a
// field: what stands in quotes, else the field without its blanks.
QString FieldName(const QString& field)
{
    const QString trimmed = field.trimmed();
    if (trimmed.size() >= 2 && trimmed.startsWith(QLatin1Char('"')) && trimmed.endsWith(QLatin1Char('"')))
        return CsvCell::QuotedText(trimmed.mid(1, trimmed.size() - 2));
    return trimmed;
}

} // namespace

QString NamesWrittenOtherwise(const QStringList& fileNames, const QStringList& written)
{
    QStringList changed;
    for (int j = 0; j < fileNames.size() && j < written.size(); ++j)
        if (fileNames.at(j) != written.at(j))
            changed.append(QStringLiteral("%1 as %2").arg(fileNames.at(j), written.at(j)));
    if (changed.isEmpty())
        return QString();
    return (changed.size() == 1 ? QStringLiteral("1 column name written otherwise (%1)")
                                : QStringLiteral("%1 column names written otherwise (%2)").arg(changed.size()))
        .arg(changed.join(QStringLiteral(", ")));
}

QStringList FileNames(const DelimitedLayout& layout)
{
    if (layout.headerLine < 0 || layout.headerLine >= layout.sample.size())
        return QStringList();
    QStringList fields = DelimiterDetector::Fields(layout.sample.at(layout.headerLine), layout.delimiter,
                                                   layout.trailingDelimiter, layout.blankRuns);
    // A comment mark standing alone before the names ("# Depth Lat") is no
    // column's.
    if (!fields.isEmpty() && fields.size() == layout.names.size() + 1 && fields.first().trimmed() == QLatin1String("#"))
        fields.removeFirst();
    QStringList names;
    for (const QString& field : qAsConst(fields))
        names.append(FieldName(field));
    return names;
}

SourceRecord Record(const QString& path, const FileStamp& stamp, const DelimitedLayout& layout,
                    const ColumnNotes& notes, int startColumn, const std::vector<int>& dropped,
                    const QStringList& names)
{
    SourceRecord record;
    record.path = path;
    record.stamp = stamp;
    record.form = SourceRecord::Form::Delimited;
    QStringList droppedNames;
    for (const int j : dropped)
        droppedNames.append(names.value(j));
    if (!droppedNames.isEmpty())
        record.Add(droppedNames.size() == 1
                       ? QStringLiteral("1 column the import left out (%1)").arg(droppedNames.first())
                       : QStringLiteral("%1 columns the import left out (%2)")
                             .arg(droppedNames.size())
                             .arg(droppedNames.join(QStringLiteral(", "))));
    // The names line as the file writes it, against the names the data keeps.
    const QStringList fileNames = FileNames(layout);
    QStringList kept;
    QStringList keptFile;
    for (int j = 0; j < names.size(); ++j) {
        if (std::find(dropped.begin(), dropped.end(), j) != dropped.end() || startColumn + j >= fileNames.size())
            continue;
        kept.append(names.at(j));
        keptFile.append(fileNames.at(startColumn + j));
    }
    const QString renamed = NamesWrittenOtherwise(keptFile, kept);
    if (!renamed.isEmpty())
        record.Add(renamed);
    AddFields(&record, notes, dropped, names);
    AddPartLines(&record, notes);
    AddLinesLeftOut(&record, layout, notes);
    if (startColumn > 0)
        record.Add((startColumn == 1 ? QStringLiteral("1 column before the start column")
                                     : QStringLiteral("%1 columns before the start column"))
                       .arg(startColumn));
    AddMarks(&record, layout, notes, startColumn + notes.columns);
    return record;
}

} // namespace DelimitedImport
