#ifndef PIPSEGMENT_H
#define PIPSEGMENT_H

class DataSet;

// One piece [start, end] of a series split at perceptually important points,
// with the row of its farthest candidate point and that point's distance
// (-100 when the piece has no candidate).
class PIPSegment
{
public:
    static constexpr double kNoCandidate = -100.0;

    PIPSegment(int start, int end);
    // A piece whose farthest point is already known.
    PIPSegment(int start, int end, int index, double distance)
        : m_Start(start)
        , m_End(end)
        , m_Index(index)
        , m_Distance(distance)
    {
    }

    int GetStart() const { return m_Start; }
    int GetEnd() const { return m_End; }
    int GetIndex() const { return m_Index; }
    double GetDistance() const { return m_Distance; }
    void SetStart(int start) { m_Start = start; }
    void SetEnd(int end) { m_End = end; }

    // The farthest unused row of [start, end) from the line (measure 1, 2) or
    // the two chords (measure 0) between the piece's end values. Measure 0's
    // distance is the two chords' length less the line's.
    void ComputeDistance(DataSet* data, const int* used, int attribute, int measure);
    // The same over a column of values.
    void ComputeDistance(const double* values, const int* used, int measure);

private:
    int m_Start;
    int m_End;
    int m_Index = -1;
    double m_Distance = kNoCandidate;
};

#endif // PIPSEGMENT_H
