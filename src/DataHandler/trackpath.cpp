#include "trackpath.h"

#include <functional>

void TrackPath::PointListDeleter::operator()(QList<LatLongPoint*>* points) const
{
    const std::less<const LatLongPoint*> before;
    for (LatLongPoint* point : *points) {
        if (!blockBegin || before(point, blockBegin) || !before(point, blockEnd))
            delete point;
    }
    delete points;
}

TrackPath::TrackPath() = default;

TrackPath::~TrackPath() = default;

void TrackPath::SetPoints(QList<LatLongPoint*>* points)
{
    if (points == m_Points.get())
        return;
    m_Points.reset(points);
    m_Points.get_deleter() = PointListDeleter();
    m_PointBlock.reset();
}

void TrackPath::SetPoints(QList<LatLongPoint*>* points, std::unique_ptr<LatLongPoint[]> block, int blockSize)
{
    if (points != m_Points.get())
        m_Points.reset(points); // the old list goes with the old block's bounds
    m_PointBlock = std::move(block);
    PointListDeleter deleter;
    if (m_PointBlock && blockSize > 0) {
        deleter.blockBegin = m_PointBlock.get();
        deleter.blockEnd = m_PointBlock.get() + blockSize;
    }
    m_Points.get_deleter() = deleter;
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
