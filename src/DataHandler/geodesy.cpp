#include "geodesy.h"

#include "Common/mathconstants.h"

#include <algorithm>
#include <cmath>

namespace Geodesy {

double HaversineDistance(double latitudeA, double longitudeA, double latitudeB, double longitudeB)
{
    const double toRad = MathConstants::kPi / 180.0;
    const double phi1 = latitudeA * toRad;
    const double phi2 = latitudeB * toRad;
    const double dPhi = phi2 - phi1;
    const double dLambda = longitudeB * toRad - longitudeA * toRad;
    const double sPhi = std::sin(dPhi / 2.0);
    const double sLambda = std::sin(dLambda / 2.0);
    double h = sPhi * sPhi + std::cos(phi1) * std::cos(phi2) * sLambda * sLambda;
    // Rounding can carry h a hair past 1 for nearly antipodal points, and the
    // square root of the negative 1 - h would be NaN.
    h = std::min(1.0, std::max(0.0, h));
    return 2.0 * std::atan2(std::sqrt(h), std::sqrt(1.0 - h)) * 6371.0;
}

} // namespace Geodesy
