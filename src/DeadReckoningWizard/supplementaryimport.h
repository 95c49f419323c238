#ifndef SUPPLEMENTARYIMPORT_H
#define SUPPLEMENTARYIMPORT_H

#include <QString>
#include <QStringList>

#include <vector>

class DataSet;

// Column names of the supplementary files the dead-reckoning wizard reads
// beside the main data set (a second logger file, a GPS fix file). A file
// whose column count fits a preset gets the standard column names of that
// preset; any other file gets "Col_1", "Col_2", ... No two columns share a
// name: the logger preset's second "VL_Unknown" is "VL_Unknown_2". The names
// later go into
// the header line of comma-separated exports, so a name the user types is
// refused when it holds a comma, a double quote or a line break.
//
// A GPS column is known by what it holds, not by its place: the later pages
// match fixes to logger rows by "GPS_Hour", "GPS_Min" and "GPS_Sec" and draw
// "GPS_Latitude" and "GPS_Longitude", so a column of another file layout
// under one of these names (an hour of 52.5) would put every fix on no row
// or far off. GpsMisfitText says which named column holds what its name
// cannot; a file's header names a column as what it holds (GpsHeaderNames).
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

// The first GPS column among `names` (one per column of `data`) whose values
// its name does not allow, as a user can act on it: 'column 1 ("GPS_Hour")
// holds 52.5 in row 1, which is no hour (a whole number from 0 to 23)'; a
// column that holds no number at all (columnsWithNumbers, as the reader
// found it; all taken as numbers when it is shorter) is no GPS value
// either. Empty when every such column fits: an hour and a minute are whole
// numbers from 0 to 23 and 0 to 59, a second lies from 0 to below 60, a
// latitude within +-90 and a longitude within +-180 degrees, an HDOP is 0 or
// more and a satellite count a whole number of 0 or more; the altitude and
// the valid flag may hold any number. No value (a "nan" or "NA" of a row
// without a fix) fits every column. One pass over the named columns.
QString GpsMisfitText(const DataSet& data, const QStringList& names, const std::vector<bool>& columnsWithNumbers);

// The names a GPS file's header line gives its columns: a header that names
// a GPS field ("Latitude", "lat", "GPS_Hour", "Sats"; case, blanks and
// marks aside) gives the GPS preset's name, any other its own text (a comma
// or a quote included, as the file writes it); an empty name, or one of
// more than one line, gives "Col_" and the column number; a repeat is named
// apart (ColumnNames::Unique). With the file's data, a header name whose
// column holds mostly values that GPS field cannot hold ("Seconds" of the
// day, up to 86399) keeps its own text, so the page never refuses a name
// it gave.
QStringList GpsHeaderNames(const QStringList& header, const DataSet* data = nullptr);
// The same for a logger file: the header's own texts, made usable so.
QStringList HeaderNames(const QStringList& header);

} // namespace SupplementaryImport

#endif // SUPPLEMENTARYIMPORT_H
