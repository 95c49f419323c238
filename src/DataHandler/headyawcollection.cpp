/*
 * Stores and hands back the row ranges, compass vectors and column numbers that the head-yaw
 * calibration works with. The setters neither check nor derive anything; whether a value counts as
 * set is decided from the stored numbers alone.
 */
#include "headyawcollection.h"

void HeadYawCalibration::SetSideRange(int from, int to)
{
    // A -1 in either row makes IsSideSet false again.
    m_SideFrom = from;
    m_SideTo = to;
}

void HeadYawCalibration::SetFlatRange(int from, int to)
{
    m_FlatFrom = from;
    m_FlatTo = to;
}

namespace {

// The array is taken by reference with its size, so anything but a double[3] fails to compile.
void ReadTriple(const double (&from)[3], double& x, double& y, double& z)
{
    x = from[0];
    y = from[1];
    z = from[2];
}

void WriteTriple(double (&to)[3], double x, double y, double z)
{
    to[0] = x;
    to[1] = y;
    to[2] = z;
}

} // namespace

void HeadYawCalibration::GetOffset(double& x, double& y, double& z) const
{
    ReadTriple(m_Offset, x, y, z);
}

void HeadYawCalibration::SetOffset(double x, double y, double z)
{
    // An offset such as (12, 0, -7) is kept whole, yet its zero component makes IsOffsetSet false.
    WriteTriple(m_Offset, x, y, z);
}

void HeadYawCalibration::GetMin(double& x, double& y, double& z) const
{
    ReadTriple(m_Min, x, y, z);
}

void HeadYawCalibration::SetMin(double x, double y, double z)
{
    WriteTriple(m_Min, x, y, z);
}

void HeadYawCalibration::GetMax(double& x, double& y, double& z) const
{
    ReadTriple(m_Max, x, y, z);
}

void HeadYawCalibration::SetMax(double x, double y, double z)
{
    WriteTriple(m_Max, x, y, z);
}

HeadYawCollection::HeadYawCollection()
    : m_Calibration(new HeadYawCalibration())
{
}

void HeadYawCollection::GetCompassAttributes(int& x, int& y, int& z) const
{
    x = m_CompassX;
    y = m_CompassY;
    z = m_CompassZ;
}

void HeadYawCollection::SetCompassAttributes(int x, int y, int z)
{
    m_CompassX = x;
    m_CompassY = y;
    m_CompassZ = z;
}
