#ifndef CSVCELL_H
#define CSVCELL_H

#include <QString>

// Text cells of the comma-separated files the program exports (column and
// label names, which come from data files and imported projects), made safe
// to open in a spreadsheet and to read back as one cell:
// - a cell that begins with '=', '+', '-', '@', a tab or a carriage return
//   and is not a number gets a single quote in front, so a spreadsheet shows
//   it as text instead of running it as a formula, and is quoted; so does
//   one that single quotes alone part from such a beginning ("'=x"), so
//   that a reader that takes one quote off always has the text again;
// - a cell that holds the separator, a double quote, a line feed or a
//   carriage return is quoted, with its double quotes doubled;
// - anything else, numbers such as "-1.5" included, is written as it is.
// Number cells the writers format themselves never pass through here. Every
// text cell of every export, time texts included, does.
namespace CsvCell {

QString Text(const QString& text, QChar separator = QLatin1Char(','));

// The cell of Text, quoted even where Text would not quote it: for fields a
// reader takes exactly as written only in quotes (a time text with blanks
// around it, a column name that begins or ends with a blank).
QString QuotedCell(const QString& text);

// A quoted cell's text (doubled quotes already made single) without the
// guard Text put in front of it; any other text as it is.
QString Unguarded(const QString& text);

// The text of a cell that Text quoted, from what stands between its quotes:
// doubled quotes become one, and the single quote that Text put before a
// formula-like text goes again, so that a name survives a save and an open.
// Only quoted cells lose a quote: a text that begins "'=" was written with
// a second one.
QString QuotedText(const QString& inner);

} // namespace CsvCell

#endif // CSVCELL_H
