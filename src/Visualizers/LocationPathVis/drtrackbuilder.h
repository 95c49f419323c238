#ifndef DRTRACKBUILDER_H
#define DRTRACKBUILDER_H

#include <QString>
#include <QStringList>
#include <memory>

class DataSet;
class TrackPath;

// The dead-reckoned track the map path and space time cube windows show: the
// Cartesian path of DRPathBuilder from a start position over a heading and a
// speed column, width 1, red, one time label per row.
namespace DRTrackBuilder {

// The labels "<minutes> (mins)" of rows startIndex .. rows - 1 at 40 rows a
// second; rows of one minute share one string. Empty when startIndex >= rows.
QStringList* MakeTimeLabels(int startIndex, int rows);

// The track from startIndex to the last row, or null with the path builder's
// own reason in *error when it refuses the computation.
std::unique_ptr<TrackPath> Build(DataSet* dataSet, int headingAttr, int speedAttr, double latitude, double longitude,
                                 int headingOffset, double speedCoefficient, int startIndex, QString* error);

} // namespace DRTrackBuilder

#endif // DRTRACKBUILDER_H
