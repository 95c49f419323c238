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

} // namespace CsvCell

#endif // CSVCELL_H
