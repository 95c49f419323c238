#ifndef DEADRECKONINGPARAMS_H
#define DEADRECKONINGPARAMS_H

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
};

#endif // DEADRECKONINGPARAMS_H
