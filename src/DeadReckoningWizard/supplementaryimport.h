#ifndef SUPPLEMENTARYIMPORT_H
#define SUPPLEMENTARYIMPORT_H

#include <QString>
#include <QStringList>

// Column names of the supplementary files the dead-reckoning wizard reads
// beside the main data set (a second logger file, a GPS fix file). A file
// whose column count fits a preset gets the standard column names of that
// preset; any other file gets "Col_1", "Col_2", ... No two columns share a
// name: the logger preset's second "VL_Unknown" is "VL_Unknown_2". The names
// later go into
// the header line of comma-separated exports, so a name the user types is
// refused when it holds a comma, a double quote or a line break.
namespace SupplementaryImport {

enum Kind { Logger = 0, Gps = 1 };

// The preset's column count: 12 for the logger, 9 for GPS.
int PresetColumnCount(Kind kind);
// One name per column, each once: the preset when columns equals its
// count, else the "Col_" names counted from 1. Empty for a count below 1.
QStringList ColumnNames(Kind kind, int columns);
// The preset's names, offered when the user names a column of a file of
// another layout.
QStringList PresetNames(Kind kind);
// True when the name can stand in a comma-separated header; otherwise false
// with the reason in *error.
bool IsUsableColumnName(const QString& name, QString* error);

} // namespace SupplementaryImport

#endif // SUPPLEMENTARYIMPORT_H
