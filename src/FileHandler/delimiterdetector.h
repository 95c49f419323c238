#ifndef DELIMITERDETECTOR_H
#define DELIMITERDETECTOR_H

#include <QString>
#include <QStringList>

// Guesses how a delimited text file is laid out from its first lines, before
// it is read: which delimiter splits it (the DelimitedFileReader ids: tab,
// comma, semicolon, space), how many leading lines hold no data (titles, a
// header) and, when the line just above the data splits into as many fields
// as the data, the column names it holds. A guess only: the import page shows
// it and the user may change it. Widget-free; costs the sample lines only.
//
// A line of numbers is never taken for a header, so a header whose every
// name reads as a number stays a data row; a data line with empty fields is
// still data. Fields are cut and count as numbers as the reader cuts and
// reads them (Fields, TextNumber::ReadWritten): split at a delimiter other
// than the comma, "-2,25" and "1 234,5" are numbers (DecimalCommasApply), so
// "1,5;-2,25;3" is three numbers between semicolons, not "1", "5;-2" and
// "25;3", and Comma is never proposed where tabs or semicolons stand between
// decimal commas (CutNumbersCause). A one-word first line right above lines
// of one number each names one column (Tab). Header names quoted with the
// export's spreadsheet guard ("'=x" in quotes) come back as they were
// written (=x), double quotes and blanks inside the quotes included.
struct DelimitedLayout
{
    int delimiter = 0;   // DelimitedFileReader::GetDelimiter id
    int startRow = 0;    // lines before the first data line, blank ones too
    int headerLine = -1; // 0-based line of the column names, or -1
    QStringList names;   // the names on that line, one per data field
    bool numbers = false; // some field of the lines reads as a number: the rest is a guess from them
};

namespace DelimiterDetector {

constexpr int kDelimiters = 4;
constexpr int kSampleLines = 20;

// Up to `count` lines from the start of the file (line ends "\n" or "\r\n"),
// reading at most 64 KiB; a line cut off by that limit is left out unless it
// is the only one. Empty when the file cannot be read.
QStringList FirstLines(const QString& path, int count = kSampleLines);

DelimitedLayout Detect(const QStringList& lines);

// A short name of a delimiter for messages: "Tab", "Comma", "Semicolon",
// "Space".
QString ShortName(int id);

// Why no field of `lines` reads as a number when split at delimiter `id`,
// as a user can act on it: "no field reads as a number with the delimiter
// Tab; the lines hold commas". The second half is left out when the lines
// hold none of the other delimiters.
QString NoNumbersCause(const QStringList& lines, int id);

// Whether the reader reads commas in numbers in the file of `lines` split at
// delimiter `id` (DelimitedFileReader::SetDecimalCommas): not at the comma
// (it reads those in quotes all the same), and not where more fields hold
// numbers between commas ("1.5,2": the commas separate, so "3,4" is two
// numbers, not 3.4) than fields that read with their commas.
bool DecimalCommasApply(const QStringList& lines, int id);

// The fields of a line at delimiter `id`, cut as the reader cuts it: a field
// that starts with a quote keeps the delimiters inside its quotes.
QStringList Fields(const QString& line, int id);

// Why reading `lines` at delimiter `id` would misread their numbers, as a
// user can act on it, or empty: "the lines hold numbers with decimal commas
// between semicolons, which the delimiter Comma cuts apart" (its "1,5" would
// become the two numbers 1 and 5). Only the comma cuts numbers so; tabs or
// semicolons between decimal commas always say so, spaces where they give as
// many numbers as the comma. Detect never proposes what this refuses.
QString CutNumbersCause(const QStringList& lines, int id);

} // namespace DelimiterDetector

#endif // DELIMITERDETECTOR_H
