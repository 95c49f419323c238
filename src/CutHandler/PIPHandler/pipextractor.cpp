#include "pipextractor.h"

#include "DataHandler/dataset.h"

#include <QDebug>
#include <algorithm>
#include <queue>

namespace {

// A piece waiting to be split, keyed so that the queue's top is the piece a
// scan in row order would pick: the largest distance, and among equal
// distances the piece latest in the list (pieces tile the rows, so the list
// order is the order of (start, end)).
struct PipQueueEntry
{
    double distance;
    int start;
    int end;
    int slot; // position in the extractor's piece store
};

struct PipQueueLess
{
    bool operator()(const PipQueueEntry& a, const PipQueueEntry& b) const
    {
        if (a.distance != b.distance)
            return a.distance < b.distance;
        if (a.start != b.start)
            return a.start < b.start;
        return a.end < b.end;
    }
};

} // namespace

void PIPExtractor::Extract(int attribute, int partitions, double minimumDistance, ParameterOptions stopRule)
{
    m_Segments.clear();
    if (!m_DataSet)
        return;
    const int n = m_DataSet->GetItemCount();
    if (n <= 0 || attribute < 0 || attribute >= m_DataSet->GetAttributeCount())
        return;
    const double* values = m_DataSet->GetColumnData(attribute);
    if (!values || m_DataSet->GetColumnLength(attribute) < n)
        return;

    std::vector<int> used(static_cast<size_t>(n), 0);
    std::vector<PIPSegment> store;
    store.emplace_back(0, n - 1);
    store.back().ComputeDistance(values, used.data(), m_Measure);

    std::priority_queue<PipQueueEntry, std::vector<PipQueueEntry>, PipQueueLess> queue;
    auto push = [&](int slot) {
        const PIPSegment& piece = store[static_cast<size_t>(slot)];
        if (piece.GetDistance() != PIPSegment::kNoCandidate)
            queue.push({piece.GetDistance(), piece.GetStart(), piece.GetEnd(), slot});
    };
    push(0);

    int splits = 0;
    while (!queue.empty()) {
        const PipQueueEntry top = queue.top();
        queue.pop();
        const double distance = top.distance;
        if (stopRule == NumberPartitions && distance < minimumDistance)
            break;
        const int p = store[static_cast<size_t>(top.slot)].GetIndex();
        for (int r = std::max(0, p - 2); r < std::min(n - 1, p + 2); ++r)
            used[static_cast<size_t>(r)] = 1;
        const int oldEnd = store[static_cast<size_t>(top.slot)].GetEnd();
        store[static_cast<size_t>(top.slot)].SetEnd(p);
        store[static_cast<size_t>(top.slot)].ComputeDistance(values, used.data(), m_Measure);
        store.emplace_back(p, oldEnd);
        const int added = static_cast<int>(store.size()) - 1;
        store.back().ComputeDistance(values, used.data(), m_Measure);
        push(top.slot);
        push(added);
        ++splits;
        if (!parameterConditionMeet(stopRule, distance, splits, partitions, minimumDistance))
            break;
    }

    std::sort(store.begin(), store.end(), [](const PIPSegment& a, const PIPSegment& b) {
        return a.GetStart() < b.GetStart() || (a.GetStart() == b.GetStart() && a.GetEnd() < b.GetEnd());
    });
    m_Segments = std::move(store);
}

bool PIPExtractor::parameterConditionMeet(ParameterOptions option, double distance, int count, int partitions,
                                          double minimumDistance)
{
    switch (option) {
    case NumberPartitions: qDebug() << "PIP splits" << count << "of" << partitions; return count <= partitions;
    case MinimumDistance: return distance >= minimumDistance;
    case PartitionAndDistance: return count <= partitions && distance >= minimumDistance;
    }
    return false;
}

QString PIPExtractor::GetDistanceMeasureName(int measure)
{
    switch (measure) {
    case 0: return QStringLiteral("Euclidean Distance");
    case 1: return QStringLiteral("Vertical Distance");
    case 2: return QStringLiteral("Perpendicular Distance");
    default: return QStringLiteral("Error");
    }
}

QString PIPExtractor::GetParameterOptionName(int option)
{
    switch (option) {
    case 0: return QStringLiteral("Number Partitions");
    case 1: return QStringLiteral("Minimum Distance");
    case 2: return QStringLiteral("Partition and Distance");
    default: return QStringLiteral("Error");
    }
}
