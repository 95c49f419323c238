/*
 * Edits a motif's ordered list of row ranges, one at a time by value or index, or all at once by
 * moving their ends. The bulk moves clamp only the end they move, each to a single bound, and
 * never compare start with end.
 */
#include "motifinstance.h"

#include <algorithm>

MotifInstance::MotifInstance(QObject* parent)
    : QObject(parent)
{
}

void MotifInstance::AddInstance(int start, int end)
{
    m_Instances.append(Range(start, end));
}

void MotifInstance::RemoveInstance(const Range& range)
{
    m_Instances.removeAll(range);
}

void MotifInstance::RemoveInstanceAt(int index)
{
    if (index >= 0 && index < m_Instances.size())
        m_Instances.removeAt(index);
}

void MotifInstance::SetInstance(int index, int start, int end)
{
    m_Instances[index] = Range(start, end);
}

int MotifInstance::GetInstanceLength(int index) const
{
    const Range& range = m_Instances.at(index);
    return range.second - range.first;
}

void MotifInstance::MoveStarts(int minimum, int /*maximum*/, int rows)
{
    for (Range& range : m_Instances)
        range.first = std::max(range.first - rows, minimum);
}

void MotifInstance::MoveEnds(int /*minimum*/, int maximum, int rows)
{
    // A positive count moves ends to earlier rows: 5 turns (10, 40) into (10, 35), while -5 gives
    // (10, 45) unless the maximum is smaller.
    for (Range& range : m_Instances)
        range.second = std::min(range.second - rows, maximum);
}

void MotifInstance::Expand(int minimum, int maximum, int rows)
{
    for (Range& range : m_Instances) {
        range.first = std::max(range.first - rows, minimum);
        range.second = std::min(range.second + rows, maximum);
    }
}
