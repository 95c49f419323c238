#ifndef CSVCELL_H
#define CSVCELL_H

#include <QString>

// Text cells of the comma-separated files the program exports (column and
// label names, which come from data files and imported projects), made safe
// to open in a spreadsheet and to read back as one cell:
// - a cell that begins with '=', '+', '-', '@', a tab or a carriage return
//   and is not a number gets a single quote in front, so a spreadsheet shows
//   it as text instead of running it as a formula, and is quoted;
// - a cell that holds the separator, a double quote, a line feed or a
//   carriage return is quoted, with its double quotes doubled;
// - anything else, numbers such as "-1.5" included, is written as it is.
// Number cells the writers format themselves never pass through here.
namespace CsvCell {

QString Text(const QString& text, QChar separator = QLatin1Char(','));

// The text of a cell that Text quoted, from what stands between its quotes:
// doubled quotes become one, and the single quote that Text put before a
// formula-like text goes again, so that a name survives a save and an open.
// A text of its own beginning "'=" and the like is written unquoted and so
// read as it stands, unless it also holds a separator, a quote or a line
// break (which column names never hold): then its quote goes too.
QString QuotedText(const QString& inner);

} // namespace CsvCell

#endif // CSVCELL_H
