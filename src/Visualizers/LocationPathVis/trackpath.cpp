/*
 * Hands the raw pointers given to the setters over to owning members, which free the previous
 * data.
 */
#include "trackpath.h"

void TrackPath::PointListDeleter::operator()(QList<LatLongPoint*>* points) const
{
    qDeleteAll(*points);
    delete points;
}

TrackPath::TrackPath() = default;

TrackPath::~TrackPath() = default;

void TrackPath::SetPoints(QList<LatLongPoint*>* points)
{
    // Resetting to the pointer already held would delete the list and keep a dangling pointer,
    // hence the test here and in the other setters.
    if (points != m_Points.get())
        m_Points.reset(points);
}

void TrackPath::SetSpeedCoefficients(double* coefficients)
{
    if (coefficients != m_SpeedCoefficients.get())
        m_SpeedCoefficients.reset(coefficients);
}

void TrackPath::SetHeadingOffsets(double* offsets)
{
    if (offsets != m_HeadingOffsets.get())
        m_HeadingOffsets.reset(offsets);
}

void TrackPath::SetTimeLabels(QStringList* labels)
{
    if (labels != m_TimeLabels.get())
        m_TimeLabels.reset(labels);
}
