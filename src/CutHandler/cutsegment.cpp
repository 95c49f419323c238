/*
 * Changes a segment's state and boundaries and reports to the owning collection, if there is one.
 * Fields are written first, so the collection already reads the new values when it is called.
 */
#include "cutsegment.h"

#include "cutcollection.h"

CutSegment::CutSegment(int start, int end)
    : m_CutStart(start), m_CutEnd(end), m_Start(start), m_End(end)
{
}

CutSegment::~CutSegment() = default;

void CutSegment::SetState(SEGMENT_STATE state)
{
    // An unchanged state is not reported, while the boundary setters report even an unchanged
    // value.
    if (state == m_State)
        return;
    const SEGMENT_STATE old = m_State;
    m_State = state;
    if (m_Owner)
        m_Owner->SegmentStateChanged(old, state);
}

void CutSegment::SetStart(int start)
{
    m_Start = start;
    BoundaryChanged();
}

void CutSegment::SetEnd(int end)
{
    m_End = end;
    BoundaryChanged();
}

void CutSegment::MoveStart(int start)
{
    m_CutStart = start;
    m_Start = start;
    BoundaryChanged();
}

void CutSegment::MoveEnd(int end)
{
    m_CutEnd = end;
    m_End = end;
    BoundaryChanged();
}

void CutSegment::BoundaryChanged()
{
    if (m_Owner)
        m_Owner->SegmentBoundaryChanged();
}
