#include "headyawcollection.h"

void HeadYawCalibration::SetSideRange(int from, int to)
{
    m_SideFrom = from;
    m_SideTo = to;
}

void HeadYawCalibration::SetFlatRange(int from, int to)
{
    m_FlatFrom = from;
    m_FlatTo = to;
}

void HeadYawCalibration::GetOffset(double& x, double& y, double& z) const
{
    x = m_Offset[0];
    y = m_Offset[1];
    z = m_Offset[2];
}

void HeadYawCalibration::SetOffset(double x, double y, double z)
{
    m_Offset[0] = x;
    m_Offset[1] = y;
    m_Offset[2] = z;
}

void HeadYawCalibration::GetMin(double& x, double& y, double& z) const
{
    x = m_Min[0];
    y = m_Min[1];
    z = m_Min[2];
}

void HeadYawCalibration::SetMin(double x, double y, double z)
{
    m_Min[0] = x;
    m_Min[1] = y;
    m_Min[2] = z;
}

void HeadYawCalibration::GetMax(double& x, double& y, double& z) const
{
    x = m_Max[0];
    y = m_Max[1];
    z = m_Max[2];
}

void HeadYawCalibration::SetMax(double x, double y, double z)
{
    m_Max[0] = x;
    m_Max[1] = y;
    m_Max[2] = z;
}

HeadYawCollection::HeadYawCollection()
    : m_Samples(new QList<HeadYawSample*>())
    , m_Calibration(new HeadYawCalibration())
{
}

HeadYawCollection::~HeadYawCollection()
{
    qDeleteAll(*m_Samples);
}

void HeadYawCollection::AddSample(HeadYawSample* sample)
{
    if (sample)
        m_Samples->append(sample);
}

void HeadYawCollection::ClearSamples()
{
    qDeleteAll(*m_Samples);
    m_Samples->clear();
}

HeadYawSample* HeadYawCollection::GetSample(int i) const
{
    return i >= 0 && i < m_Samples->size() ? m_Samples->at(i) : nullptr;
}

HeadYawSample* HeadYawCollection::GetFirstSample() const
{
    return m_Samples->isEmpty() ? nullptr : m_Samples->first();
}

HeadYawSample* HeadYawCollection::GetLastSample() const
{
    return m_Samples->isEmpty() ? nullptr : m_Samples->last();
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
