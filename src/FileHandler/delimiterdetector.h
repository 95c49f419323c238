#ifndef DELIMITERDETECTOR_H
#define DELIMITERDETECTOR_H

#include "delimitedfilereader.h"

#include <QString>
#include <QStringList>
#include <vector>

// The import's proposal: how a delimited text file is laid out, decided as a
// whole from its first lines before it is read, with the reader's own rules.
// Every page that reads a delimited file asks Propose for it and reads the
// file with the result (DelimitedImport::Read, which sets the reader up with
// DelimitedFileReader::SetLayout); a delimiter or start row the user picks by
// hand goes back through Propose, which derives the rest again.
// Widget-free; costs the first 64 KB of the file.
//
// What it decides, together:
// - the text: UTF-8, UTF-16 or UTF-32 where a byte order mark says so, and
//   Windows-1252 where the bytes are no UTF-8; lines end in line feeds (a
//   carriage return before one is dropped) or in carriage returns alone;
// - for each delimiter (tab, comma, semicolon, space: the DelimitedFileReader
//   ids) its reading of the lines: fields cut as the reader cuts them
//   (quoted fields whole; between blanks a run of spaces and tabs one
//   separator, none at a line's ends; a delimiter that ends every data line
//   no field), numbers read as the reader reads them
//   (TextNumber::ReadWritten, with commas where DecimalCommasApply), the
//   data's field count over the sample as a whole (the most common of its
//   lower lines, lines of missing samples only where there is no other;
//   where a names line names the columns, its count: a logger writing only
//   the fields it has gives lines of fewer fields, rows with missing
//   samples, whatever their share, and a longer line whose extra fields a
//   column of text takes, an unquoted text holding the delimiter, is a line
//   of that count too), the
//   leading lines above the first that fits the columns which differ from
//   the data in kind (a field of letters over a column of numbers) or carry
//   a number past the last column: titles and a header (a field with digits
//   but no letters is data even where it does not read as a number, so
//   "65'535" or a date never makes a data row a title, and a line's field
//   count alone never makes one), and the header's names: one a column, or
//   one fewer over distinct row names (R's print() and write.table);
// - which reading stands. A delimiter that cuts apart a field that another
//   delimiter reads as one number between its own delimiters is refused
//   (CutNumbersCause: "1,234,567" or "1,5" between tabs is never Comma,
//   "-15 505 038.17" between tabs is never Space, "08:00:00 13,69" is
//   never Comma), where that other reading accounts for the lines at least
//   as well: first whether it fits every data field (each line of the
//   field count, or shorter with fields of their columns' kinds, or longer
//   with no digit past the columns; each column numbers, or no number at
//   all; no field left whole that is only numbers between another
//   delimiter, as "19 -16" between commas), then how many columns a header
//   that names them all names ("x,y" over "1,2"; a header over row names, or
//   none, protects nothing, so "Rate 40 Hz" never makes "13,69" two
//   numbers). Where two do so equally and each cuts the other's numbers,
//   the cut decides nothing. Of the rest, the reading wins that finds
//   numbers, that fits every data field, with fewer lines shorter or longer
//   than the columns (a column of "2 000 415" and "794 004" is one column,
//   not three with a line short), whose numbers fit one decimal mark
//   (TextNumber::Settle), which cuts no number with a decimal part that a
//   reading of one field a line reads whole unless its header names all its
//   columns (a column of "994,12" is 994.12, not 994 | 12; lines of whole
//   numbers such as "512,498,760" say nothing so, as counts between commas
//   read the same), that reads more fields as numbers (numbers first), then
//   whose header names more columns ("Temp C" over "20,00" is one column
//   named "Temp C", not a title over 20 | 0), with more columns of numbers
//   only, fewer lines of another field count, then the lower id.
struct DelimitedLayout
{
    int delimiter = 0;   // DelimitedFileReader::GetDelimiter id
    int startRow = 0;    // lines before the first data line, blank ones too
    int headerLine = -1; // 0-based line of the column names, or -1
    QStringList names;   // the names on that line, one per data field
    // A line of names stands above the data but names other columns than
    // the data holds (another number of them): the columns are the file's
    // own, so no preset names them by their place.
    bool namesUnfit = false;
    bool numbers = false; // some field of the data lines reads as a number: the rest is a guess from them
    // The data lines' number of fields, decided over the sample as a whole
    // (DelimitedFileReader::SetFieldCount); 0 where nothing goes by.
    int fields = 0;
    // Every data line ends with the delimiter, which then ends the line and
    // makes no field (DelimitedFileReader::SetTrailingDelimiter).
    bool trailingDelimiter = false;
    // At the space: whether a run of blanks is one separator and blanks at
    // a line's ends make none (aligned columns), or each blank separates and
    // two in a row hold an empty field (DelimitedFileReader::SetBlankRuns).
    bool blankRuns = true;
    // Columns aligned with blanks (blankRuns): each column's place in the
    // data lines, as pandas' read_fwf finds it: the runs of characters that
    // some data line of the sample fills, one a column (start, lines spread
    // through, end). A line of fewer fields has each field read in the
    // column under whose place it stands (DelimitedFileReader::
    // SetColumnPlaces); empty where the runs are not one a column.
    std::vector<DelimitedFileReader::Place> places;
    // Per column, whether it holds words (a column of text): a line with a
    // word in another column that is no data line is left out by the reader
    // and told (DelimitedFileReader::GetLeftOutLines).
    QVector<bool> textColumns;
    // Per column, whether its data fields hold no number (dates, times,
    // text): a number that a line of fewer fields puts there (a lone "999"
    // among dated lines) is left out of its row, told, and never makes the
    // column one of numbers (DelimitedFileReader::GetStrayNumberLines).
    QVector<bool> noNumberColumns;
    // The file's last lines that are a total or a footer below the data
    // ("Total rows,12": a word in a column of numbers or of dates and
    // times), blank lines among them aside: the reader leaves them out and
    // tells them.
    int footerLines = 0;
    // A text in quotes holds a line break in the lines sampled: the reader
    // reads whole records (DelimitedFileReader reads so anyway once it meets
    // one; this spares it a second read).
    bool quotedLineBreaks = false;
    // Whether the reader reads commas in numbers (DecimalCommasApply).
    bool decimalCommas = true;
    DelimitedFileReader::Encoding encoding = DelimitedFileReader::Encoding::kUtf8;
    DelimitedFileReader::LineEnds lineEnds = DelimitedFileReader::LineEnds::kLineFeed;
    // "UTF-8", "UTF-16", "UTF-32" or "Windows-1252".
    QString encodingName = QStringLiteral("UTF-8");
    // The lines the proposal decided over, as text: the file's first
    // `sampleHead` lines, then lines taken through the file and at its end
    // (whose place in the file is not kept).
    QStringList sample;
    int sampleHead = 0;
    // The line of the sample where the data start (a record of the sample:
    // the same as startRow but where texts in quotes span lines above it or
    // the sample starts at a start row far down the file).
    int sampleStart = 0;
    // What the first bytes show before any delimiter is tried, which no
    // reading of the file gets past (DelimitedImport::FaultText says it):
    // a path that is no regular file, bytes no text holds, a first line
    // of more than DelimitedFileReader::kMaxColumns fields or without an
    // end within kMaxLineBytes.
    // kNoReading: the data lines do not agree on their number of fields
    // and something in them marks a table printed in blocks of columns or
    // a second table (a line of other names among them, row names that
    // start again); faultDetail says what the lines hold. Lines of another
    // length alone are rows.
    enum class Fault { kNone, kNotAFile, kNotText, kTooManyColumns, kLineTooLong, kNoReading };
    Fault fault = Fault::kNone;
    // kNotAFile: the sentence naming what the path is
    // (PickedFile::Check::refusal); kNoReading: why no reading fits.
    QString faultDetail;
    // The causes the decision found with the layout, for the road to say
    // without asking again: why this delimiter would cut the file's numbers
    // apart (CutNumbersCause), empty where it cuts none; why no field reads
    // as a number (NoNumbersCause), for a read that finds none; and per
    // column what a column without a number holds (TextColumnKind), empty
    // for a column of numbers.
    QString cutNumbersCause;
    QString noNumbersCause;
    QStringList columnTexts;
    // What the decision was asked for: a delimiter and a start row that
    // stand (the user's, or the page's), -1 where it chose; and the lines
    // a read met that the sample did not hold, which it decided over too
    // (Redecide).
    // Later names lines (below the data: a second session, a second tag's
    // file joined on, after notes, events, blank lines or a metadata
    // block), each heading the block of lines below it up to the next: one
    // whose names are mostly the table's (the same in any order, some of
    // them, or the table's with some added) continues the table, each field
    // of the lines below it under its own name (`order`: the column each
    // field names; a name the table lacks is a column added to it, `names`
    // and `fields` grown, empty on the rows before); one of mostly other
    // names starts another table (a dive table, a summary), where the data
    // end (`tableEnd`, its text; empty where none). Both known by their
    // text, as the reader meets them; the reader takes those its read meets
    // that the sample did not hold into its own copy of the layout
    // (DelimiterDetector::TakeNamesLine).
    struct NamesOrder
    {
        QString line;
        QVector<int> order;
        // Between aligned columns, the block's own columns' places (as
        // `places`); empty for the table's.
        std::vector<DelimitedFileReader::Place> places;
    };
    QVector<NamesOrder> reorders;
    QString tableEnd;
    // The first names line as the file writes it (the same line again
    // below the data brings its order back), and the number of columns it
    // names where later names lines added some (0: all `fields`).
    QString headerText;
    int headerFields = 0;
    // The first data lines start with row names counting up from 0 or 1
    // under a names line one short (R's print()): names lines below are
    // the blocks of that one table printed in parts, never another table.
    bool countedRowNames = false;
    int askedDelimiter = -1;
    int askedStartRow = -1;
    QStringList met;
};

namespace DelimiterDetector {

constexpr int kDelimiters = 4;
// The lines that tell something of the columns which the sample holds, and
// the most lines it holds with those of missing samples only before them.
constexpr int kSampleLines = 20;
constexpr int kMaxSampleLines = 20000;
// The longest first line looked for when the sample holds no line end: a
// line of kMaxColumns fields of a hundred characters each. The bytes are
// counted as they pass, never held.
constexpr qint64 kMaxLineBytes = 1024 * 1024;

// The proposal for the file at path: the one way to propose a layout, and
// the one entry point of every page that reads a delimited file. With
// delimiter (an id) or startRow at 0 or more, that choice stands (the
// user's) and the rest is derived for it: the first data line and the names
// for a delimiter picked by hand, the names from the line above a start row
// picked by hand. The sample is the file's first lines up to its
// kSampleLines-th that tells something of the columns (lines of nothing but
// missing samples, as a logger writes while it warms up, do not count), read
// from 64 KiB on as far as it takes to hold them, or past 64 KiB a few of them
// (a wide file's names line and first data lines), at most kMaxSampleLines
// lines and 16 MiB (a line cut off by that limit is left out unless it is
// the only one), as text: a NUL byte is a character, a carriage return
// before a line feed goes. A file that cannot be read, or in whose lines no field reads as
// a number at the delimiter, gives a layout whose `numbers` is false (with
// the delimiter and start row asked for); one that cannot be read gives an
// empty sample. A path that is no regular file is never opened for more
// than a look (a named pipe never blocks), and what the first bytes show
// before any delimiter is tried is the layout's `fault`: a path that is no
// regular file, bytes no text holds (a picture, an archive, NUL bytes), a
// first line with more than DelimitedFileReader::kMaxColumns fields (at the
// delimiter asked for, else the one the line holds most of, counted past
// the sample up to kMaxLineBytes) or with no end within kMaxLineBytes.
// UTF-16 or UTF-32 without a byte order mark (every second, or three of
// four, bytes zero) is read as such.
DelimitedLayout Propose(const QString& path, int delimiter = -1, int startRow = -1);

// The decision taken again after a read of the file at path under `layout`
// met lines its sample did not hold (DelimitedFileReader::
// GetUnforeseenLines: a fix once in 36,000 lines, a second names line):
// Propose over the sample and those lines, for the delimiter and start row
// `layout` was asked for. The reader reports what it meets; what a line is
// and which columns the file has stays this decision's.
DelimitedLayout Redecide(const QString& path, const DelimitedLayout& layout,
                         const std::vector<DelimitedFileReader::UnforeseenLine>& met);

// Whether a reader set up by `a` reads the file otherwise than one set up
// by `b` (DelimitedFileReader::SetLayout): another delimiter, start row,
// field count, columns of text, places, ...; names aside.
bool ReadsOtherwise(const DelimitedLayout& a, const DelimitedLayout& b);

// What a line of two or more words below the data is to the table of
// `layout`, given the lines that follow it in the file (`following`, those
// with fields): names that continue the table (mostly its names: the same
// in any order, some of them, or them with some added), names of another
// table (mostly other names, over lines of its own number of fields), or
// no names line (a note, an event, a units line). The one rule of names
// lines below the data, which the proposal applies to its sample and the
// reader to the lines it meets.
enum class LaterNames { kNone, kContinues, kOtherTable };
LaterNames NamesLineKind(const DelimitedLayout& layout, const QString& line, const QStringList& following);
// The same, taken into the layout: names that continue the table join
// `reorders` (the columns they add join the table, their kinds from the
// lines after them), another table's names become `tableEnd`.
LaterNames TakeNamesLine(DelimitedLayout* layout, const QString& line, const QStringList& following);

// A short name of a delimiter for messages: "Tab", "Comma", "Semicolon",
// "Space".
QString ShortName(int id);

// Why no field of `lines` reads as a number when split at delimiter `id`,
// as a user can act on it, naming the delimiters tried: where another one
// reads numbers, "no field reads as a number with the delimiter Tab: the
// lines hold numbers between commas, which the delimiter Comma reads";
// where none does, "no field reads as a number with any delimiter (tried:
// Tab, Comma, Semicolon, Space)" and the first field with digits ("...:
// fields such as "12:00:00" (line 2) hold digits but read as no number"),
// or that the lines hold no digits.
QString NoNumbersCause(const QStringList& lines, int id, int head = -1);

// Whether the reader reads commas in numbers in the file of `lines` split at
// delimiter `id` (DelimitedFileReader::SetDecimalCommas): not at the comma
// (it reads those in quotes all the same), not where more fields hold
// numbers between commas ("1.5,2": the commas separate, so "3,4" is two
// numbers, not 3.4) than fields that read with their commas. The space is
// no exception: whether "Tag 1,5" is "Tag" and 1.5 or "Tag 1" and 5 is for
// CutNumbersCause to settle.
bool DecimalCommasApply(const QStringList& lines, int id);

// The fields of a line at delimiter `id`, cut as the reader cuts it: a field
// that starts with a quote keeps the delimiters inside its quotes; between
// blanks (the space) a run of spaces and tabs is one delimiter and blanks at
// either end make no field; with `trailing` (every data line of the file
// ends with the delimiter) a delimiter at the line's end makes none either.
QStringList Fields(const QString& line, int id, bool trailing = false, bool blankRuns = true);

// Why reading `lines` at delimiter `id` would misread their numbers, as a
// user can act on it, or empty: "the lines hold numbers with decimal commas
// between semicolons, which the delimiter Comma cuts apart" (its "1,5" would
// become the two numbers 1 and 5). Only the comma and the space cut numbers
// so, where another delimiter splits every data line into the same two or
// more fields, reads a field holding a comma (a space) as one number, and
// accounts for the lines at least as well (see DelimitedLayout).
// Propose never proposes what this refuses.
QString CutNumbersCause(const QStringList& lines, int id, int head = -1);

// The first field of the layout's data lines in which two numbers touch, as
// fixed-width writers (Fortran's F formats, printf widths) print a value
// that fills its width ("88.370-259.830": a sign right after a digit, a
// number on either side), with its line in the sample counted from 1
// (`line`); empty where none does.
QString TouchingNumbers(const DelimitedLayout& layout, int* line = nullptr);

// What the fields of a column that holds no number are, for the page's note:
// "percentages" ("12,5 %"), "amounts of money" ("1.234,50 €", "$12.00") or
// "dates, times, text", from the data lines of the layout's sample.
QString TextColumnKind(const DelimitedLayout& layout, int column);
// The same for the first `columns` columns at once (the layout's field
// count where -1), in one pass over the sample.
QStringList TextColumnKinds(const DelimitedLayout& layout, int columns = -1);

// The fields of the first `rows` data lines of the layout's sample as the
// file writes them (the quotes around a field gone), one list a line, blank
// lines passed over as the reader passes them: what a preview shows of a
// column that holds no number (a date, a time, a word).
QVector<QStringList> FirstRowTexts(const DelimitedLayout& layout, int rows);

} // namespace DelimiterDetector

#endif // DELIMITERDETECTOR_H
