#ifndef PATHCORRECTION_H
#define PATHCORRECTION_H

#include "DataHandler/latlongpoint.h"

#include <QString>
#include <QStringList>
#include <memory>
#include <utility>
#include <vector>

class DataSet;
class TrackPath;

// The maths of correcting a dead-reckoned track against GPS fixes taken one
// per `stride` data rows: per row a distance factor or a heading difference
// from the segment the row falls in.
//
// The segment walk: data rows [m * w, (m + 1) * w) after the start (w the
// stride) take the value of segment m + 1, which joins GPS fix m to fix
// m + 1 and corrected point m * w to point (m + 1) * w. A GPS point without
// a fix (NaN: a line of the file that held none) is passed over: the
// segment joins the fixes on either side of it, fix m to fix m', points
// m * w to m' * w, for rows [m * w, m' * w), so the correction works from
// the fixes present and every later fix keeps its rows. Rows before the
// first fix take the starting value; a row beyond the last whole segment
// (too few fixes or points) keeps the value of the segment before it, or
// the starting value when there was none.
namespace PathCorrection {

// What the path-correction workbench offers for a data set before anything
// is computed: the columns to choose from, the speed and heading columns
// found by their exact names "Speed" and "Heading" (-1 when there is
// none), and the last row a dead-reckoned path may start at and the last
// data row the GPS fixes may start at (both 0 without a data set or rows).
struct Setup
{
    QStringList columns;
    int speedColumn = -1;
    int headingColumn = -1;
    int lastStartIndex = 0;
    int lastDataStartIndex = 0;
};
Setup SetupFor(const DataSet* data);

// The GPS fixes of a comma-separated file as a track whose width is the
// stride of data rows per fix: the one reading of a fix file
// (GPSFileReader::ReadFixes), from place dataStartIndex of the file's track
// on (0: its first data line, whatever title and names lines stand above
// it), every samplingRate-th place; a place without a fix (its line held
// none, or the file has no line for its time) keeps its place as a point
// of NaN. *note (when given) receives what the reading says of those
// places and of the lines it left out, for the dialog. Null, with *error
// set (the reason only: the caller puts "Error reading file: " before it),
// when no file is named, the reader refuses or the file holds no fix.
std::unique_ptr<TrackPath> ReadGpsTrack(const QString& file, int dataStartIndex, int samplingRate, int stride,
                                        QString* error, QString* note = nullptr);

// Directions of segments come from the GPS corrector's SegmentDirection.
// Sum of the great-circle distances (km) between consecutive points that
// are positions (a point of NaN is passed over, its neighbours joined); 0
// for a null track or one without points.
double TrackLength(const TrackPath* track);
// The first point of a track that is a position, or null.
const LatLongPoint* FirstPosition(const TrackPath* track);
// The points of a track that are no position (a GPS track's lines without
// a fix).
int NoFixCount(const TrackPath* track);

// n factors GPS distance / track distance of each row's segment (0 for a
// segment of zero track length); starting value 1. A stride below 1 gives
// the starting value everywhere.
std::vector<double> DistanceFactors(const TrackPath& gps, int stride, const TrackPath& corrected, int n);
// n differences SegmentDirection(GPS) - SegmentDirection(track) in degrees,
// not wrapped; starting value 0.
std::vector<double> HeadingDifferences(const TrackPath& gps, int stride, const TrackPath& corrected, int n);

// The alignment lines between track A (stride wa, countA points) and track
// B (stride wb): the correspondences in order are (B i, A i) for equal
// strides, (B wa * k, A k) when wa > wb, (B j, A wb * j) when wa < wb, as
// long as both indices exist. Returned are the (B index, A index) pairs of
// correspondence number skip, 2 * skip, ... (only number 0 for skip 0),
// thinned further so that at most maxLines come back (maxLines < 1: no
// limit).
std::vector<std::pair<int, int>> AlignmentPairs(int countA, int strideA, int countB, int strideB, int skip,
                                                int maxLines);

// A new array of `count` entries for a track (the caller hands it to the
// track): values first, every further entry a copy of the last value (of
// `fill` when values is empty). Reads no more of values than it holds.
double* PerPointArray(const std::vector<double>& values, int count, double fill);
// The first n entries of a track array of `available` entries, the rest
// taking `fill` (a null array gives fill everywhere).
std::vector<double> FirstEntries(const double* array, int available, int n, double fill);

} // namespace PathCorrection

#endif // PATHCORRECTION_H
