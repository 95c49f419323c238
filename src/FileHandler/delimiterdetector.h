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
// still data. Header names quoted with the export's spreadsheet guard
// ("'=x" in quotes) come back as they were written (=x).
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

} // namespace DelimiterDetector

#endif // DELIMITERDETECTOR_H
