#include "pipsegment.h"

#include "DataHandler/dataset.h"

#include <cmath>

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

namespace {

// The farthest unused candidate of [s, e) under one measure, the measure
// chosen once per piece rather than per row. Ties go to the later row.
template <int Measure>
void PipFarthest(const double* values, const int* used, int s, int e, double& distance, int& index)
{
    const double length = double(e) - double(s);
    const double y0 = std::trunc(values[s]);
    const double y1 = std::trunc(values[e]);
    const double dy = y1 - y0;
    const double verticalNorm = std::sqrt(dy * dy + length * length);
    const double m = dy / length;
    // Measure 1 divides every candidate by the same positive norm, so a
    // numerator clearly below the best one's cannot reach the best distance
    // (the margin is far wider than the rounding of two divisions): only
    // numerators close to the best are divided. Ties still go to the later
    // row, exactly as when every candidate is divided.
    //
    // Used rows are common after many splits and fall in no pattern, so the
    // loop decides with one rarely taken branch per row instead of a branch
    // on the mark.
    constexpr double kPipCloseToBest = 1.0 - 1e-15;
    double bestNumerator = -1.0;
    for (int r = s; r < e; ++r) {
        const double v = values[r];
        const bool unused = used[r] == 0;
        if (Measure == 1) {
            const double numerator = std::fabs((y0 - v) * length + double(r - s) * dy);
            if (unused & (numerator >= bestNumerator * kPipCloseToBest)) {
                const double d = numerator / verticalNorm;
                if (d >= distance) {
                    distance = d;
                    index = r;
                    bestNumerator = numerator;
                }
            }
            continue;
        }
        double d = 0.0;
        if (Measure == 0) {
            d = std::sqrt((e - r) * double(e - r) + (y1 - v) * (y1 - v))
                + std::sqrt((y0 - v) * (y0 - v) + (r - s) * double(r - s));
        } else {
            const double xc = (r + m * v + m * y1 - m * m * e) / (1.0 + m * m);
            const double yc = m * xc - m * e + y1;
            d = std::sqrt((yc - v) * (yc - v) + (xc - r) * (xc - r));
        }
        if (unused & (d >= distance)) {
            distance = d;
            index = r;
        }
    }
}

} // namespace

void PIPSegment::ComputeDistance(const double* values, const int* used, int measure)
{
    m_Distance = kNoCandidate;
    if (double(m_End) - double(m_Start) < 2.0)
        return;
    if (measure == 0)
        PipFarthest<0>(values, used, m_Start, m_End, m_Distance, m_Index);
    else if (measure == 1)
        PipFarthest<1>(values, used, m_Start, m_End, m_Distance, m_Index);
    else
        PipFarthest<2>(values, used, m_Start, m_End, m_Distance, m_Index);
}
