#ifndef DELIMITEDIMPORT_H
#define DELIMITEDIMPORT_H

#include "delimitedfilereader.h"
#include "delimiterdetector.h"

#include "Common/sourcerecord.h"

#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

class DataSet;

// The one road of every page that reads a delimited file ("Open Data File",
// the dead-reckoning wizard's "GPS Import" and "Import VL Data"): the page
// asks DelimiterDetector::Propose for the layout (again for a delimiter or
// start row the user picks, which derives the first data row and the names
// anew) and shows ProposalNote; "Import" hands Read a reader of the file and
// the proposal for the page's delimiter and start row, and shows the
// outcome: the data set, or the refusal with its cause; and under the preview
// NotesText, which names the button that goes on ("Finish", "Next").
//
// Read refuses, before reading, what the proposal found in the first bytes
// (a path that is no regular file, no text, too many columns, a first line
// too long: FaultText), a delimiter that would cut the file's numbers
// apart ("1,5" between semicolons read at the comma), and after it a file
// without a data row or without a single number (a file of words would load
// as no values), naming the delimiter that reads the lines or those tried. A
// refusal, a failed read or a cancelled one hands over no data set.
// Widget-free: the page passes its own reader (under a progress dialog
// there), and costs one read of the file beside the proposal's 64 KB.
namespace DelimitedImport {

// What a read found in each column, for the note under the preview.
struct ColumnNotes
{
    // Whether at least one field reads as a number, or every field is empty
    // (a column of missing samples, as Save Data File writes one without
    // values); the others go on Finish or Next.
    std::vector<bool> withNumbers;
    // Fields that hold digits but read as no number: read as 0. Empty
    // fields in columns of numbers and missing samples ("NA", "-", "nan",
    // "1e400", words): no value (DelimitedFileReader::GetEmptyFields,
    // GetMissingFields).
    std::vector<DelimitedFileReader::DigitFields> digitFields;
    std::vector<DelimitedFileReader::DigitFields> emptyFields;
    std::vector<DelimitedFileReader::DigitFields> missingFields;
    // The file's columns, its lines with fewer fields (no value in their last
    // columns) and those with more that kept their row
    // (DelimitedFileReader::GetShortLines, GetLongLines).
    int columns = 0;
    DelimitedFileReader::DigitFields shortLines;
    DelimitedFileReader::DigitFields longLines;
    // Lines with digits past the last column that no column places: kept,
    // their fields past the last column left out
    // (DelimitedFileReader::GetMismatchLines).
    DelimitedFileReader::DigitFields mismatchLines;
    // Of longLines, those whose column of text took the extra fields
    // (DelimitedFileReader::GetJoinedLines).
    DelimitedFileReader::DigitFields joinedLines;
    DelimitedFileReader::DigitFields paddedLines; // the others (GetPaddedLines)
    // The columns such a line keeps: all, or those up to the first column
    // of text, after which where its fields belong is not known.
    int mismatchKept = 0;
    // The lines that are no data lines, left out (a footer, a comment, a
    // second names line: DelimitedFileReader::GetLeftOutLines), and the
    // numbers of the first ten.
    DelimitedFileReader::DigitFields leftOut;
    std::vector<qint64> leftOutLines;
    // Lines of fewer fields with a number in a column of dates, times or
    // text: rows kept, those numbers left out
    // (DelimitedFileReader::GetStrayNumberLines).
    DelimitedFileReader::DigitFields strayNumbers;
    // Lines cut short and glued to the next record: kept with the fields
    // before the cut, the next record its own row
    // (DelimitedFileReader::GetGluedLines).
    DelimitedFileReader::DigitFields gluedLines;
    // Lines written with another delimiter, read at it, and separator
    // lines (dashes), left out (DelimitedFileReader::GetOtherDelimiterLines,
    // GetSeparatorLines).
    DelimitedFileReader::DigitFields otherDelimiterLines;
    DelimitedFileReader::DigitFields separatorLines;
    // Per column, whether the names line names it but no line of the file
    // fills it (kept, with no value on any row).
    std::vector<bool> unfilled;
    // A field of the lines looked at where two numbers touch
    // (DelimiterDetector::TouchingNumbers): the fields that read as no
    // number are most likely such, not dates or words.
    QString touchingNumbers;
    // Lines naming the columns again in another order, below which each
    // field reads under its own name, and the line of another table's
    // names where the data end (0 where none): DelimitedFileReader::
    // GetReorderLines, GetTableEndLine.
    std::vector<qint64> reorderLines;
    qint64 tableEnd = 0;
    // What each later names line did, those of one text together: the
    // lines, the names it gives the rows below it, and of the table's
    // columns those it lacks (no value on its rows) and those it adds (no
    // value on the rows above it); `order` where it names the same columns
    // in another order, `first` where it brings the first names line's order
    // back.
    struct NamesLines
    {
        std::vector<qint64> lines;
        QStringList absent;
        QStringList added;
        bool order = false;
        bool first = false;
    };
    std::vector<NamesLines> namesLines;
    // The file grew while it was read: its unfinished last line is left out
    // (DelimitedFileReader::LeftOutUnfinishedLine).
    bool unfinishedLine = false;
    // What a column without a number holds (DelimiterDetector::TextColumnKind),
    // empty for a column of numbers.
    QStringList kinds;

    void Clear();
    // A column the page left out: the notes of the later ones move up.
    void RemoveColumn(int column);
};

// What a page says under its preview, or empty when there is nothing to say:
// the columns whose fields hold digits that read as no number (how many, the
// first line), imported as 0, the columns of numbers with missing samples and
// with empty fields, read as no value, the lines with fewer or more fields
// than the columns, the lines left out as no data lines (by number), and the columns without any number, named by what
// they hold, which are left out when the user presses `button`. names: the columns' names as the preview shows them.
QString NotesText(const ColumnNotes& notes, const QStringList& names, const QString& button);

// What became of the lines with digits past the last column, as every page
// that reads a delimited file says it: "kept, its fields past column N left
// out", counting lines; empty where there are none.
QString MismatchesKeptText(const ColumnNotes& notes);
// The note of a second table below the data (ColumnNotes::tableEnd).
QString SecondTableText(qint64 line);
// The note of later names lines of the table (ColumnNotes::namesLines).
QString NamesLinesText(const ColumnNotes::NamesLines& names);

struct Outcome
{
    std::unique_ptr<DataSet> data; // null after a refusal, a failure or a cancel
    QString error;                 // why there is no data set (empty after a cancel)
    bool cancelled = false;
    QStringList warnings; // longer lines whose fields no column places, kept (the first ten, then how many)
    ColumnNotes notes;
    // The layout the data was read under: the one given, or the decision
    // taken again over lines the read met that its sample did not hold
    // (DelimiterDetector::Redecide). Its names are the columns'.
    DelimitedLayout layout;
    // How many times the file was read: 1, or 2 where the decision taken
    // again read it otherwise.
    int reads = 0;
    // The file as the read found it, before it began (SourceRecord::stamp).
    FileStamp stamp;
};

// Reads the file of `reader` as `layout` has it (the proposal for the page's
// delimiter and start row, DelimitedFileReader::SetLayout); the start column
// and progress the caller set on the reader stand. Where the read meets lines
// the layout did not foresee (DelimitedFileReader::GetUnforeseenLines), the
// decision is taken again over its sample and those lines, and where it
// decides otherwise the file is read once more under it (Outcome::layout).
// A file the first decision fits is read once.
Outcome Read(DelimitedFileReader& reader, const DelimitedLayout& layout);

// The reading's record of the file as Finish hands it to the data set
// (SourceRecord, DataSet::SetSource): the file and its stamp (Outcome::stamp),
// and everything of it that the data does not hold, each item as the
// question before a write over the file names it, in this order: the
// columns the page leaves out (`dropped`, indices into `names`, the page's
// names of every column read), the names the file writes otherwise than
// the data keeps them ("#Depth" as "Depth", a second "Depth" as "Depth_2"),
// fields read as no number (ColumnNotes::missingFields, digitFields) by
// column, lines kept with part of them left out (fields past the last
// column, not a text joined whole into its column; a record cut short and
// glued to the next; a number in a column of text), lines left out (above,
// among and below the data, names lines of another order, a second table
// from its line on, an unfinished last line), columns before the start
// column, and how the file writes its fields (a delimiter other than the
// comma where a line holds two fields; decimal commas). A kind of line the
// reader tells in ColumnNotes is added here, once, for every writer.
SourceRecord Record(const QString& path, const FileStamp& stamp, const DelimitedLayout& layout,
                    const ColumnNotes& notes, int startColumn, const std::vector<int>& dropped,
                    const QStringList& names);
// The names on the layout's names line as the file writes them (a field in
// quotes as what it holds, a bare one without its blanks; "#Depth" keeps
// its mark); empty without a names line.
QStringList FileNames(const DelimitedLayout& layout);
// "1 column name written otherwise (#Depth as Depth)", or empty where the
// names are the same.
QString NamesWrittenOtherwise(const QStringList& fileNames, const QStringList& written);

// What a page says of a proposal: for a file just chosen (`picked` false)
// what it proposes, or that nothing in the first lines goes by; for a
// delimiter or start row the user picked what follows from it. A file the
// road refuses whatever is picked gets its FaultText.
QString ProposalNote(const DelimitedLayout& layout, bool picked);

// The texts of the road, after "Error reading file: " where they refuse.
// FaultText: what the proposal found before any delimiter was tried
// (DelimitedLayout::fault), empty when it found nothing.
QString FaultText(const DelimitedLayout& layout);
QString NotTextText();
QString LineTooLongText();
QString NoDataRowsText();
// A read in which no field is a number: the cause
// (DelimiterDetector::NoNumbersCause) as a sentence.
QString NoNumbersText(const QString& cause = QString());
// A delimiter that would cut the file's numbers apart
// (DelimiterDetector::CutNumbersCause).
QString CutNumbersText(const QString& cause);
QString ProposalText(const DelimitedLayout& layout);
QString ChosenText(const DelimitedLayout& layout);
QString NoProposalText();

} // namespace DelimitedImport

#endif // DELIMITEDIMPORT_H
