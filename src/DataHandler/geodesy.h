#ifndef GEODESY_H
#define GEODESY_H

// Distances on the earth, for the processor, the dead-reckoning engine and the
// path correction alike (the processor's `HaversineDistance` is this one).
namespace Geodesy {

// Great-circle distance in kilometres between two positions in degrees, on a
// sphere of radius 6371.0 km. Nearly antipodal points give half the
// circumference, never NaN.
double HaversineDistance(double latitudeA, double longitudeA, double latitudeB, double longitudeB);

} // namespace Geodesy

#endif // GEODESY_H
