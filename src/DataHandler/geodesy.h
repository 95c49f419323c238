#ifndef GEODESY_H
#define GEODESY_H

#include <cmath>

// Distances on the earth, for the processor, the dead-reckoning engine and the
// path correction alike (the processor's `HaversineDistance` is this one).
namespace Geodesy {

// Great-circle distance in kilometres between two positions in degrees, on a
// sphere of radius 6371.0 km. Nearly antipodal points give half the
// circumference, never NaN.
double HaversineDistance(double latitudeA, double longitudeA, double latitudeB, double longitudeB);

// Whether a GPS fix holds a position: both coordinates finite, the latitude
// within +-90 and the longitude within +-180 degrees, and not exactly 0 N
// 0 E, the row many GPS loggers write while they have no fix. A coordinate a
// file left empty or wrote as `NA` or `nan` is NaN once read, so a fix with
// one is no fix: never a position at 0, never half a position.
//
// The one rule of what a position is, for fixes and tracks alike: GPS
// columns hold no value (NaN) between fixes, and files written before that
// held 0.0 in both there, which is 0 N 0 E and so no position either. A
// fix on the equator or the prime meridian (one coordinate 0) is a fix.
inline bool IsFix(double latitude, double longitude)
{
    // Comparisons with NaN are false, so this also refuses every coordinate
    // that is not finite.
    if (!(std::fabs(latitude) <= 90.0) || !(std::fabs(longitude) <= 180.0))
        return false;
    return latitude != 0.0 || longitude != 0.0;
}

} // namespace Geodesy

#endif // GEODESY_H
