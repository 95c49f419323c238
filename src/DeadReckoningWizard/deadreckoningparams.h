#ifndef DEADRECKONINGPARAMS_H
#define DEADRECKONINGPARAMS_H

#include "DataHandler/columnreference.h"

// The parameters of the last dead-reckoning run, shared by the wizard's
// path pages and the parameters dialog. The wizard makes one record with
// every field zero or false; the path page fills it when it writes its
// track (and sets valid), the parameters dialog edits it, and the GPS
// correction page starts from it.
struct DeadReckoningParams
{
    double startLatitude = 0.0;  // degrees
    double startLongitude = 0.0; // degrees
    bool thresholdEnabled = false;
    bool valid = false;          // set once a path page has written a track
    double speedThreshold = 0.0; // steps at or below it count as 0
    double headingOffset = 0.0;  // whole degrees
    double speedCoefficient = 0.0;
    int speedAttribute = 0;
    int headingAttribute = 0;
    int startIndex = 0;
    // The speed and heading columns as they were chosen (index and name):
    // the steps after the path page remove and append columns, which moves
    // the indices above, so readers follow these first (FollowColumns).
    ColumnReference speedColumn;
    ColumnReference headingColumn;
};

// Points speedAttribute and headingAttribute at the columns the run chose,
// wherever they stand in data now. A record without references (filled by
// hand) keeps its indices. False, with the indices unchanged, when either
// column is gone or its name is no longer unique.
inline bool FollowColumns(DeadReckoningParams* params, const DataSet* data)
{
    if (params->speedColumn.GetName().isEmpty() && params->headingColumn.GetName().isEmpty())
        return true;
    const ColumnReference speed = params->speedColumn.Follow(data);
    const ColumnReference heading = params->headingColumn.Follow(data);
    if (!speed.IsValid(data) || !heading.IsValid(data))
        return false;
    params->speedColumn = speed;
    params->headingColumn = heading;
    params->speedAttribute = speed.GetIndex();
    params->headingAttribute = heading.GetIndex();
    return true;
}

#endif // DEADRECKONINGPARAMS_H
