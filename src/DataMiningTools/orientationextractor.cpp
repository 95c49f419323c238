/*
 * Turns the picked faces into flags per leaf, those into flags per point, and those into runs of
 * rows. Extract pairs the points with the rows of the matching segments, while ExtractAll pairs
 * them with all rows from 0. Both leave their runs in m_Results until GetResults hands them over.
 * The sphere, points, selection and data set are borrowed and must outlive the calls that read
 * them.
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
#include <cmath>
#include <limits>

// Makes one flag per leaf id, so a point lookup needs no search through the picked list. Without a
// selection all flags stay 0.
std::vector<char> OrientationExtractor::PickedLeaves(const LeafLocator& locator) const
{
    std::vector<char> picked(size_t(locator.GetLeafCount()), 0);
    if (m_Selected) {
        for (TriangleTreePrimitive* face : *m_Selected) {
            // Only leaves of this sphere count: the same face object.
            if (face && face->IsLeaf() && locator.GetLeaf(int(face->id)) == face)
                picked[face->id] = 1;
        }
    }
    return picked;
}

bool OrientationExtractor::MarkPoints(std::vector<char>* selected) const
{
    if (!m_Sphere || !m_Points)
        return false;
    LeafLocator locator(m_Sphere);
    locator.MarkPoints(m_Points->xyz.data(), m_Points->Count(), PickedLeaves(locator), selected);
    // Runs after the lookup because it overwrites whatever flag the lookup gave a point without a
    // direction.
    MarkNoDirection(m_Points->xyz.data(), m_Points->Count(), selected->data());
    return true;
}

// The coordinates are packed as x, y, z, so point i starts at 3 * i; one non-finite coordinate is
// enough to flag it.
void OrientationExtractor::MarkNoDirection(const float* xyz, qint64 count, char* selected)
{
    for (qint64 i = 0; i < count; ++i) {
        if (!std::isfinite(xyz[3 * i]) || !std::isfinite(xyz[3 * i + 1]) || !std::isfinite(xyz[3 * i + 2]))
            selected[i] = kNoDirection;
    }
}

// Example: ranges [10, 13) and [20, 23) with flags 1, 2, 1, 1, 0, 0 and minimum length 2. Row 10
// opens a run, row 11 is passed over, row 12 extends it to (10, 12). Row 20 opens (20, 20) and row
// 21 closes it. The first has 12 - 10 = 2 and stays, the second has 0 and goes.
QList<QPair<int, int>> OrientationExtractor::Runs(const std::vector<char>& selected,
                                                  const std::vector<std::pair<int, int>>& ranges, int minimumLength)
{
    QList<QPair<int, int>> runs;
    size_t p = 0;
    for (const auto& range : ranges) {
        // Reset for each range, so selected rows on both sides of a segment border are not joined;
        // p is not reset, as the points run on through all ranges.
        bool open = false;
        for (int row = range.first; row < range.second; ++row, ++p) {
            // More rows than points: the rest of the rows have no point.
            const char flag = p < selected.size() ? selected[p] : char(0);
            // A point without a direction decides nothing: a run goes on
            // across it, and ends on its last selected row.
            if (flag == kNoDirection)
                continue;
            if (flag && open) {
                runs.last().second = row;
            } else if (flag) {
                runs.append(qMakePair(row, row));
                open = true;
            } else {
                open = false;
            }
        }
    }
    // The length is last minus first, not the row count: 0 keeps a run of one row, 5 asks for at
    // least six rows.
    runs.erase(
        std::remove_if(runs.begin(), runs.end(),
                       [minimumLength](const QPair<int, int>& run) { return run.second - run.first < minimumLength; }),
        runs.end());
    return runs;
}

bool OrientationExtractor::Extract(ProgressReporter* progress, CutCollection* cuts, int searchState, int minimumLength)
{
    // Dropped before the checks, so a failed or cancelled search leaves no earlier runs to take.
    m_Results.reset();
    m_Cancelled = false;
    if (!cuts || !m_Sphere || !m_Points)
        return false;
    const LeafLocator locator(m_Sphere);
    const std::vector<char> picked = PickedLeaves(locator);
    const qint64 points = m_Points->Count();
    const float* xyz = m_Points->xyz.data();
    std::vector<char> selected(size_t(points), 0);
    const int count = cuts->GetSegmentCount();
    // Without a data set the upper bound is effectively open, and clamping just lifts negative
    // rows to 0.
    const int rows = m_DataSet ? m_DataSet->GetItemCount() : std::numeric_limits<int>::max();

    // The points are looked up a block at a time as the walk reaches them,
    // so that a long search shows where it is and can stop between blocks.
    qint64 reached = 0; // points paired with a row so far
    // marked never passes reached, and reached never passes the point count; the flags before
    // marked are filled in.
    qint64 marked = 0;  // points looked up so far
    int current = 0;
    auto cancelled = [&]() {
        if (!progress)
            return false;
        progress->Update(current);
        return progress->Cancelled();
    };
    // Looks up points while at least `block` of them wait. With 2,500,000 waiting, kPointsPerBlock
    // (1,048,576) does two full blocks and leaves 402,848 for later, while a block of 1 also does
    // that rest. False means cancelled.
    auto markUpTo = [&](qint64 end, qint64 block) {
        while (end - marked >= block) {
            const qint64 n = std::min(end - marked, kPointsPerBlock);
            locator.MarkPoints(xyz + 3 * marked, n, picked, selected.data() + marked);
            marked += n;
            if (marked < end && cancelled())
                return false;
        }
        return true;
    };
    auto stop = [&]() {
        m_Cancelled = true;
        if (progress)
            progress->Finish();
        return false;
    };

    // At least 1, since i % stride with fewer than 100 segments would otherwise divide by zero;
    // 250 segments give 2.
    const int stride = std::max(1, count / 100);
    std::vector<std::pair<int, int>> ranges;
    for (int i = 0; i < count; ++i) {
        if (progress && i % stride == 0) {
            // What was reached before this cut is looked up before it is shown.
            if (!markUpTo(reached, 1))
                return stop();
            current = i;
            progress->Start(QStringLiteral("Searching cut %1 of %2").arg(i).arg(count), count);
            if (cancelled())
                return stop();
        }
        const CutSegment* segment = cuts->GetSegment(i);
        if (int(segment->GetState()) != searchState)
            continue;
        // The clamped rows are what both `ranges` and `reached` use; if they differed, Runs would
        // pair later rows with the wrong points.
        const int first = qBound(0, segment->GetStart(), rows);
        const int last = qBound(0, segment->GetEnd(), rows);
        ranges.emplace_back(first, last);
        // A reversed segment adds no points, matching the empty loop it gives in Runs.
        reached = std::min(points, reached + std::max(0, last - first));
        if (!markUpTo(reached, kPointsPerBlock))
            return stop();
    }
    // Picks up the last points that did not fill a block.
    if (!markUpTo(reached, 1))
        return stop();
    // Points beyond reached are not paired with a row, so Runs does not read their flags.
    MarkNoDirection(xyz, reached, selected.data());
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

// Checks a single point directly against the picked list; one picked leaf among the tied closest
// ones is enough.
bool OrientationExtractor::IsSelected(const PointPrimitive* point) const
{
    if (!m_Sphere || !m_Selected || !point)
        return false;
    LeafLocator locator(m_Sphere);
    LeafLocator::Leaves leaves;
    locator.FindClosestLeaves(point->x, point->y, point->z, &leaves);
    for (int id : qAsConst(leaves))
        if (m_Selected->contains(locator.GetLeaf(id)))
            return true;
    return false;
}

QList<QPair<int, int>>* OrientationExtractor::GetResults()
{
    // Ownership passes to the caller, who must delete the list.
    return m_Results.release();
}
