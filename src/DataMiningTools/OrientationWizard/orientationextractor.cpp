/*
 * Finds runs of consecutive rows whose points on the sphere fall on selected faces. MarkPoints
 * gives each point a flag, and Runs lays these flags over row ranges and joins neighbouring hits.
 * Extract takes its ranges from the cut segments in one state, ExtractAll uses the whole data set
 * as a single range, and both keep the runs until GetResults hands them over. Points carry no row
 * number: they are matched to rows purely by their order.
 */
#include "orientationextractor.h"

#include "Common/progressreporter.h"
#include "CutHandler/cutcollection.h"
#include "CutHandler/cutsegment.h"
#include "DataHandler/dataset.h"
#include "Visualizers/CrystalBall/crystalsphere.h"
#include "Visualizers/CrystalBall/glsphericalplot.h"
#include "Visualizers/GLVis/primitives.h"

#include <algorithm>
#include <limits>

// Fails only without a sphere or points; a missing face selection just leaves every leaf unmarked.
bool OrientationExtractor::MarkPoints(std::vector<char>* selected) const
{
    if (!m_Sphere || !m_Points)
        return false;
    LeafLocator locator(m_Sphere);
    std::vector<char> marked(size_t(locator.GetLeafCount()), 0);
    if (m_Selected) {
        for (TriangleTreePrimitive* face : *m_Selected) {
            // Only leaves of this sphere count: the same face object.
            if (face && face->IsLeaf() && locator.GetLeaf(int(face->id)) == face)
                marked[face->id] = 1;
        }
    }
    locator.MarkPoints(m_Points->xyz.data(), m_Points->Count(), marked, selected);
    return true;
}

// The point counter p runs on across the ranges. For ranges [2, 5) and [10, 12) with flags 0, 1,
// 1, 1, 0, the points belong to rows 2, 3, 4, 10, 11 and the runs are (3, 4) and (10, 10), both
// ends included.
QList<QPair<int, int>> OrientationExtractor::Runs(const std::vector<char>& selected,
                                                  const std::vector<std::pair<int, int>>& ranges, int minimumLength)
{
    QList<QPair<int, int>> runs;
    size_t p = 0;
    for (const auto& range : ranges) {
        // Starting closed in each range keeps a run from reaching across two segments, even
        // adjoining ones.
        bool open = false;
        for (int row = range.first; row < range.second; ++row, ++p) {
            // More rows than points: the rest of the rows have no point.
            const bool hit = p < selected.size() && selected[p];
            if (hit && open) {
                runs.last().second = row;
            } else if (hit) {
                runs.append(qMakePair(row, row));
                open = true;
            } else {
                open = false;
            }
        }
    }
    // Length is last row minus first: with a minimum of 12, rows 100 to 112 stay and rows 100 to
    // 111 go.
    runs.erase(
        std::remove_if(runs.begin(), runs.end(),
                       [minimumLength](const QPair<int, int>& run) { return run.second - run.first < minimumLength; }),
        runs.end());
    return runs;
}

bool OrientationExtractor::Extract(ProgressReporter* progress, CutCollection* cuts, int searchState, int minimumLength)
{
    // Old results go first, so GetResults gives null after a failed call.
    m_Results.reset();
    std::vector<char> selected;
    if (!cuts || !MarkPoints(&selected))
        return false;
    const int count = cuts->GetSegmentCount();
    const int rows = m_DataSet ? m_DataSet->GetItemCount() : std::numeric_limits<int>::max();
    if (progress)
        progress->Start(QStringLiteral("Searching cuts"), count);
    // Limits the updates for long lists: 1000 segments give a stride of 10. The lower bound of 1
    // keeps the modulo below from dividing by zero.
    const int stride = qMax(1, count / 100);
    std::vector<std::pair<int, int>> ranges;
    for (int i = 0; i < count; ++i) {
        if (progress && i % stride == 0)
            progress->Update(i);
        const CutSegment* segment = cuts->GetSegment(i);
        if (int(segment->GetState()) != searchState)
            continue;
        // A segment wholly past the data becomes empty: with 100 rows, 120 to 150 turns into (100,
        // 100) and takes up no points.
        ranges.emplace_back(qBound(0, segment->GetStart(), rows), qBound(0, segment->GetEnd(), rows));
    }
    m_Results.reset(new QList<QPair<int, int>>(Runs(selected, ranges, minimumLength)));
    if (progress)
        progress->Finish();
    return true;
}

bool OrientationExtractor::ExtractAll(int minimumLength)
{
    m_Results.reset();
    std::vector<char> selected;
    if (!m_DataSet || !MarkPoints(&selected))
        return false;
    m_Results.reset(
        new QList<QPair<int, int>>(Runs(selected, {std::make_pair(0, m_DataSet->GetItemCount())}, minimumLength)));
    return true;
}

bool OrientationExtractor::IsSelected(const PointPrimitive* point) const
{
    if (!m_Sphere || !m_Selected || !point)
        return false;
    LeafLocator locator(m_Sphere);
    LeafLocator::Leaves leaves;
    locator.FindClosestLeaves(point->x, point->y, point->z, &leaves);
    // The search can give several leaves for one point; one selected leaf among them is enough.
    for (int id : qAsConst(leaves))
        if (m_Selected->contains(locator.GetLeaf(id)))
            return true;
    return false;
}

// Ownership passes to the caller, so a second call gives null until the next extraction.
QList<QPair<int, int>>* OrientationExtractor::GetResults()
{
    return m_Results.release();
}
