#ifndef DRTRACKCOLUMNS_H
#define DRTRACKCOLUMNS_H

#include "DeadReckoningWizard/drcolumnwriter.h"

#include <QString>
#include <QtGlobal>
#include <vector>

class DataSet;
class ProgressReporter;
class TrackPath;

// How a dead-reckoned track becomes the columns "DR_Latitude" and
// "DR_Longitude", and where a run starts. Shared by the path page and the
// parameters dialog.
//
// Row layout: rows 0 .. startIndex - 1 hold NaN (no position; exports
// write an empty field, views skip them); row startIndex + k holds
// track point k while rows remain. A Cartesian track (DRPathBuilder) starts
// with its start position twice, so rows startIndex and startIndex + 1 both
// hold the start, row r >= startIndex + 1 holds the position reached after
// row r - 1 was integrated, and the last two points of the track (the
// positions after the last two rows) have no row.
namespace DRTrackColumns {

// The columns of the GPS fixes: "GPS_Latitude" and "GPS_Longitude" (the
// run's own where it named them apart), else the pair whose names say a
// latitude and a longitude ("gps_lat" and "gps_long" of "GPS Import",
// ColumnProposal::Position, "GPS_*" first), never the dead-reckoned or
// corrected track's columns. False when no pair is named so.
bool FindGpsColumns(const DataSet* data, int* latitude, int* longitude);

// The GPS fix a run that starts at startIndex begins from: the row at
// startIndex or the nearest before it whose values in the GPS columns
// (FindGpsColumns) are a fix (finite, on the globe and not 0 N 0 E:
// Geodesy::IsFix), else the first such row after it. *row (when given) receives that row. False when either column is
// missing or no row qualifies (the outputs are then untouched).
bool FindStartPosition(const DataSet* data, double* latitude, double* longitude, int startIndex = 0,
                       int* row = nullptr);

// The position the columns "DR_Latitude" and "DR_Longitude" hold at a row:
// at a run's start index, the start position the run was given. False when
// either column is missing, the row is outside them or holds no position.
bool PositionAt(const DataSet* data, int row, double* latitude, double* longitude);

// The first row at which the columns "DR_Latitude" and "DR_Longitude" hold
// a position (Geodesy::IsFix): where the run that wrote them started. The
// rows before hold none (NaN, or 0.0 in files of earlier versions). -1
// when either column is missing or no row holds one.
qint64 FirstPositionRow(const DataSet* data);

// The speed coefficient to propose for a speed column: 0.2 for "VeDBA" (an
// acceleration, no speed); for any other speed column, a speed in metres
// per second, 1 / the sampling rate, so that each row moves by the
// distance covered in one sample. 0.2 for a rate below 1.
double ProposedSpeedCoefficient(const QString& speedColumn, int samplingRate);

// The two columns for a data set of the given rows. False with *error set
// when startIndex is outside 0 .. rows or when the track has fewer points
// than rows - startIndex (a track computed on other rows or from another
// start index): no row is ever left without a value. A progress reporter
// (may be null) is asked for a cancel every block of rows: false with
// *error empty and both columns empty.
bool MakeColumns(const TrackPath& track, int startIndex, int rows, std::vector<double>* latitudes,
                 std::vector<double>* longitudes, QString* error, ProgressReporter* progress = nullptr);

// MakeColumns over the data set's rows, then both columns replace any of
// the same names in place (DRColumnWriter), or are appended, latitude first.
// The columns a GPS correction wrote from an earlier track
// ("Corrected_Latitude", "Corrected_Longitude", "Heading Offset", "Speed
// Coefficent") are emptied where they stand (DRColumnWriter::Replace;
// within a run the run's own, and others only where the question about the
// track they lie beside named them).
// False, with the data set unchanged and *error set, on a refusal.
bool Write(DataSet* data, const TrackPath& track, int startIndex, QString* error);
// Write for columns already laid out so (one value per row, as MakeColumns
// or DRDataProcessor::DeadReckoningColumns make them): they replace the old
// ones and take the correction columns with them, as Write does.
// `ranges` (may be null) and `beside` as DRColumnWriter::Replace takes them
// (a cancel there: false with *error empty).
bool WriteColumns(DataSet* data, std::vector<double>&& latitudes, std::vector<double>&& longitudes, QString* error,
                  const std::vector<ValueRange>* ranges = nullptr,
                  const DRColumnWriter::Beside& beside = DRColumnWriter::Beside());

} // namespace DRTrackColumns

#endif // DRTRACKCOLUMNS_H
