/*
 * Wraps DRPathBuilder to turn a heading and a speed column into a finished red track with time
 * labels. Build runs the path computation, then moves the points into a new TrackPath and adds the
 * labels from MakeTimeLabels.
 */
#include "drtrackbuilder.h"

#include "DataHandler/dataset.h"
#include "DeadReckoningWizard/drpathbuilder.h"
#include "Visualizers/LocationPathVis/latlongpoint.h"
#include "Visualizers/LocationPathVis/trackpath.h"

#include <QColor>
#include <QList>

namespace DRTrackBuilder {

// The caller takes over the list. Entry i belongs to row startIndex + i.
QStringList* MakeTimeLabels(int startIndex, int rows)
{
    auto* labels = new QStringList();
    if (startIndex >= rows)
        return labels;
    labels->reserve(rows - startIndex);
    // No row has minute -1, so the first one makes its text.
    int minute = -1;
    QString text;
    for (int row = startIndex; row < rows; ++row) {
        // Integer division gives whole seconds, then whole minutes: rows 0 to 2399 give 0 and row
        // 2400 gives 1. Minutes count from row 0, so a start at row 4800 begins with "2 (mins)".
        const int m = row / 40 / 60;
        if (m != minute) {
            minute = m;
            text = QString::number(m) + QStringLiteral(" (mins)");
        }
        labels->append(text);
    }
    return labels;
}

std::unique_ptr<TrackPath> Build(DataSet* dataSet, int headingAttr, int speedAttr, double latitude, double longitude,
                                 int headingOffset, double speedCoefficient, int startIndex, QString* error)
{
    const int rows = dataSet ? dataSet->GetItemCount() : 0;
    auto* start = new LatLongPoint{latitude, longitude};
    auto points = std::make_unique<QList<LatLongPoint*>>();
    DRPathBuilder builder(dataSet, headingAttr, speedAttr);
    if (!builder.ComputePath(*points, DRPathBuilder::Cartesian, start, headingOffset, speedCoefficient, startIndex,
                             rows, false, 0.0)) {
        delete start; // a refused computation leaves the start with us
        if (error)
            *error = builder.GetErrorText();
        return nullptr;
    }

    auto track = std::make_unique<TrackPath>();
    track->SetWidth(1);
    // release gives up the list without freeing it, so the track now holds it.
    track->SetPoints(points.release());
    if (startIndex < rows)
        track->SetTimeLabels(MakeTimeLabels(startIndex, rows));
    track->SetColor(Qt::red);
    return track;
}

} // namespace DRTrackBuilder
