#ifndef ORIENTATIONEXTRACTOR_H
#define ORIENTATIONEXTRACTOR_H

#include <QList>
#include <QPair>
#include <memory>
#include <vector>

class CutCollection;
class DataSet;
class LeafLocator;
class PointPrimitive;
class ProgressReporter;
class TriangleTreePrimitive;
struct SphericalPoints;

// Finds runs of consecutive rows whose crystal-ball direction falls on a
// picked leaf of the sphere. A point is selected when any of its closest
// leaves (ties kept) is picked; a point without a direction (a row with a
// missing sample) never is, and decides nothing: it does not end a run,
// which starts and ends on selected rows, so three 1 Hz columns in a 40 Hz
// file have their runs across the rows between their values.
// Results are (first row, last row) pairs, both inclusive.
class OrientationExtractor
{
public:
    void SetSphere(TriangleTreePrimitive** faces) { m_Sphere = faces; }
    void SetPoints(const SphericalPoints* points) { m_Points = points; }
    void SetSelectedFaces(QList<TriangleTreePrimitive*>* faces) { m_Selected = faces; }
    void SetDataSet(DataSet* data) { m_DataSet = data; }

    // Points looked up between two looks at the progress's cancel.
    static constexpr qint64 kPointsPerBlock = 1 << 20;

    // Walks the segments of the search state in list order, pairing their
    // rows [start, end) with the points in order (the ball was computed for
    // exactly those segments); keeps the runs whose last row minus first row
    // is at least minimumLength. The progress (may be null) counts the
    // segments with the label "Searching cut i of n" (every segment up to
    // 100 of them, every n / 100-th beyond), and is asked for a cancel there
    // and between blocks of points. False (no results) without sphere,
    // points or cut collection, and when cancelled (WasCancelled()).
    bool Extract(ProgressReporter* progress, CutCollection* cuts, int searchState, int minimumLength);
    bool WasCancelled() const { return m_Cancelled; }
    // Row r against point r over all rows, without segments.
    bool ExtractAll(int minimumLength);
    bool IsSelected(const PointPrimitive* point) const;
    // The runs of the last extraction; the caller takes the list (null
    // before an extraction or after it was taken).
    QList<QPair<int, int>>* GetResults();
    // The flag of a point without a direction.
    static constexpr char kNoDirection = 2;
    // Runs closed at a segment's end or at an unselected row, short runs
    // removed; a point flagged kNoDirection neither ends nor extends a run.
    // For engines that keep their own flags (one per point).
    static QList<QPair<int, int>> Runs(const std::vector<char>& selected,
                                       const std::vector<std::pair<int, int>>& ranges, int minimumLength);

private:
    std::vector<char> PickedLeaves(const LeafLocator& locator) const;
    bool MarkPoints(std::vector<char>* selected) const;
    // Flags the points among xyz[0 .. 3 * count) without a direction.
    static void MarkNoDirection(const float* xyz, qint64 count, char* selected);

    TriangleTreePrimitive** m_Sphere = nullptr;
    const SphericalPoints* m_Points = nullptr;
    QList<TriangleTreePrimitive*>* m_Selected = nullptr;
    DataSet* m_DataSet = nullptr;
    std::unique_ptr<QList<QPair<int, int>>> m_Results;
    bool m_Cancelled = false;
};

#endif // ORIENTATIONEXTRACTOR_H
