#ifndef LATLONGPOINT_H
#define LATLONGPOINT_H

// One position of a track, in degrees (north and east positive). Tracks
// hold each point on its own, by pointer; every reader takes the first
// field as the latitude.
struct LatLongPoint
{
    double latitude = 0.0;
    double longitude = 0.0;
};

#endif // LATLONGPOINT_H
