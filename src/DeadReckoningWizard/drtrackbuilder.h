#ifndef DRTRACKBUILDER_H
#define DRTRACKBUILDER_H

#include <QString>
#include <QStringList>
#include <memory>

class DataSet;
class ProgressReporter;
class TrackPath;

// The dead-reckoned track the map path and space time cube windows show: the
// Cartesian path of DRPathBuilder from a start position over a heading and a
// speed column, width 1, red, one time label per row.
namespace DRTrackBuilder {

// The labels "<minutes> (mins)" of rows startIndex .. rows - 1 at 40 rows a
// second; rows of one minute share one string. Empty when startIndex >= rows.
// With a progress reporter, reports every 65536 rows and stops early when it
// is cancelled (the caller then drops the labels).
QStringList* MakeTimeLabels(int startIndex, int rows, ProgressReporter* progress = nullptr);

// The track from startIndex to the last row (its points in one block), or
// null: with the path builder's own reason in *error when it refuses the
// computation, or with *cancelled set when the progress reporter was
// cancelled during the track or its labels.
std::unique_ptr<TrackPath> Build(DataSet* dataSet, int headingAttr, int speedAttr, double latitude, double longitude,
                                 int headingOffset, double speedCoefficient, int startIndex, QString* error,
                                 ProgressReporter* progress = nullptr, bool* cancelled = nullptr);

} // namespace DRTrackBuilder

#endif // DRTRACKBUILDER_H
