/*
 * Finds the farthest unused row of a piece: the column is checked first, then the PipScan routine
 * of the chosen measure scans it.
 */
#include "pipsegment.h"

#include "DataHandler/dataset.h"
#include "pipscan.h"

PIPSegment::PIPSegment(int start, int end)
    : m_Start(start)
    , m_End(end)
{
}

void PIPSegment::ComputeDistance(DataSet* data, const int* used, int attribute, int measure)
{
    m_Distance = kNoCandidate;
    if (!data || attribute < 0 || attribute >= data->GetAttributeCount())
        return;
    const double* values = data->GetColumnData(attribute);
    if (!values || m_End >= data->GetColumnLength(attribute) || m_Start < 0)
        return;
    ComputeDistance(values, used, measure);
}

void PIPSegment::ComputeDistance(const double* values, const int* used, int measure)
{
    m_Distance = kNoCandidate;
    // Ends less than two rows apart have no row between them; subtracting as doubles cannot
    // overflow.
    if (double(m_End) - double(m_Start) < 2.0)
        return;
    if (measure == 0) {
        PipScan::Farthest<0>(values, used, m_Start, m_End, m_Distance, m_Index);
        // The no-candidate mark must stay exactly -100, so only a real distance has the chord
        // taken off.
        if (m_Distance != kNoCandidate)
            m_Distance = PipScan::ExcessOverChord(values, m_Start, m_End, m_Distance);
    } else if (measure == 1)
        PipScan::FarthestVertical(values, used, m_Start, m_End, m_Distance, m_Index);
    else
        PipScan::Farthest<2>(values, used, m_Start, m_End, m_Distance, m_Index);
}
