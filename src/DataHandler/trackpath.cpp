/*
 * Holds a track's points as a list of separate objects, a list over one block, or an array with a
 * list view made on demand. The list's deleter carries the address bounds of the points it must
 * not delete singly, so bounds, list and storage have to change together. The setters therefore
 * free the old list under its old bounds first, and only then replace the bounds and the storage.
 */
#include "trackpath.h"

#include <functional>

void TrackPath::PointListDeleter::operator()(QList<LatLongPoint*>* points) const
{
    // std::less orders pointers into unrelated allocations, which the built-in < does not
    // guarantee.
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
    // Resetting to the list already held would free it and keep a dangling pointer.
    if (points == m_Points.get())
        return;
    // This must run before the bounds are cleared: without them the deleter would call delete on
    // points inside a block or array.
    m_Points.reset(points);
    m_Points.get_deleter() = PointListDeleter();
    m_PointBlock.reset();
    // Swapping with a temporary gives the memory back; clear() would keep the capacity.
    std::vector<LatLongPoint>().swap(m_PointArray);
    m_ArraySet = false;
}

void TrackPath::SetPointArray(std::vector<LatLongPoint>&& points)
{
    m_Points.reset(); // a view of an older array, or a list, with its points
    m_Points.get_deleter() = PointListDeleter();
    m_PointBlock.reset();
    m_PointArray = std::move(points);
    m_ArraySet = true;
}

const LatLongPoint* TrackPath::GetPointArray() const
{
    return m_Points || !m_ArraySet || m_PointArray.empty() ? nullptr : m_PointArray.data();
}

QList<LatLongPoint*>* TrackPath::GetPoints() const
{
    if (!m_Points && m_ArraySet) {
        auto* view = new QList<LatLongPoint*>();
        view->reserve(int(m_PointArray.size()));
        // The array belongs to a const track only in name: the view hands
        // out writable points, as a list track does.
        auto* points = const_cast<LatLongPoint*>(m_PointArray.data());
        for (size_t i = 0; i < m_PointArray.size(); ++i)
            view->append(points + i);
        m_Points.reset(view);
        // The bounds span the whole array, so dropping the view deletes only points that were
        // added to the list later.
        PointListDeleter deleter;
        deleter.blockBegin = points;
        deleter.blockEnd = points + m_PointArray.size();
        m_Points.get_deleter() = deleter;
    }
    return m_Points.get();
}

int TrackPath::GetPointCount() const
{
    // A list view may have grown beyond the array, so the list's size comes first.
    if (m_Points)
        return m_Points->size();
    return int(m_PointArray.size());
}

void TrackPath::SetPoints(QList<LatLongPoint*>* points, std::unique_ptr<LatLongPoint[]> block, int blockSize)
{
    if (points != m_Points.get())
        m_Points.reset(points); // the old list goes with the old block's bounds
    std::vector<LatLongPoint>().swap(m_PointArray);
    m_ArraySet = false;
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
