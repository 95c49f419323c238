#ifndef NUMBERTEXT_H
#define NUMBERTEXT_H

#include <QByteArray>
#include <QString>

// The text of a value in every file the program writes with values of the
// data: the shortest text that reads back as the same double, so that a
// file holds what the data holds (an epoch time 1718000000.125, a latitude
// 51.1234567, a pressure 1013.2501, a count 1234567 all survive). Screens
// keep their own shorter forms; files never do.
//
// The digits are the fewest that read back exactly (std::to_chars without a
// precision); they are laid out in plain notation while the decimal exponent
// lies in [-4, 16) and in exponent notation ("2.5e-07", "1e+16") outside it,
// so a whole number of up to 16 digits is never written with an exponent.
// A zero is "0", a negative zero "-0"; infinities are "inf" and "-inf", as the
// program's readers and QString::toDouble read them. A NaN, a value the
// data does not hold, is written as nothing: an empty field where a file
// keeps a row per data row, so no reader takes it for a number.
namespace NumberText {

// Room Write may take at most.
constexpr int kMaxLength = 32;

// Writes the text at out (room for kMaxLength bytes) and returns the
// position after it. No allocation: for writers of millions of values.
char* Write(double value, char* out);

// A value the data does not hold where it is the only field of its line (a
// data set of one column). Its empty field would leave the line empty, and
// every reader skips empty lines (R's read.csv, pandas, this program's), so
// every later sample would move up a row. R's read.csv, data.table's fread,
// pandas and this program read "NA" as a missing sample (a quoted empty
// field is an empty line to read.csv too).
inline constexpr char kMissingAlone[] = "NA";

// Write for a field of a line of `fields` fields: a NaN is kMissingAlone
// where it would be the line's only field, nothing (an empty field, as R and
// pandas write one) where the line holds others.
char* WriteField(double value, int fields, char* out);

QByteArray Bytes(double value);
QString Text(double value);

} // namespace NumberText

#endif // NUMBERTEXT_H
