/*
 * Holds calibration samples by pointer in the order they are appended. A sample handed in belongs
 * to the collection, whose destructor deletes it, so a pointer from a getter must not outlive the
 * collection.
 */
#include "headanglecollection.h"

HeadAngleCollection::HeadAngleCollection()
    : m_Samples(new QList<HeadAngleSample*>())
{
}

HeadAngleCollection::~HeadAngleCollection()
{
    qDeleteAll(*m_Samples);
}

void HeadAngleCollection::AddSample(HeadAngleSample* sample)
{
    if (sample)
        m_Samples->append(sample);
}

HeadAngleSample* HeadAngleCollection::GetSample(int i) const
{
    // With three samples, 0 to 2 give a sample, while -1 and 3 give null.
    return i >= 0 && i < m_Samples->size() ? m_Samples->at(i) : nullptr;
}

HeadAngleSample* HeadAngleCollection::GetFirstSample() const
{
    return m_Samples->isEmpty() ? nullptr : m_Samples->first();
}

HeadAngleSample* HeadAngleCollection::GetLastSample() const
{
    return m_Samples->isEmpty() ? nullptr : m_Samples->last();
}
