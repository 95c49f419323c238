#ifndef MATHCONSTANTS_H
#define MATHCONSTANTS_H

// One definition of the constants the engines share, so that every file
// converts degrees and radians with the same double.
namespace MathConstants {

constexpr double kPi = 3.14159265358979323846;

} // namespace MathConstants

#endif // MATHCONSTANTS_H
