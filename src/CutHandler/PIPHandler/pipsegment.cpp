#include "pipsegment.h"

#include "DataHandler/dataset.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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

// The farthest unused candidate of [s, e) under measure 0 or 2, the measure
// chosen once per piece rather than per row. Ties go to the later row.
template <int Measure>
void PipFarthest(const double* values, const int* used, int s, int e, double& distance, int& index)
{
    const double length = double(e) - double(s);
    const double y0 = std::trunc(values[s]);
    const double y1 = std::trunc(values[e]);
    const double dy = y1 - y0;
    const double m = dy / length;
    // Used rows are common after many splits and fall in no pattern, so the
    // loop decides with one rarely taken branch per row instead of a branch
    // on the mark.
    for (int r = s; r < e; ++r) {
        const double v = values[r];
        const bool unused = used[r] == 0;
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

// Measure 1 without a branch per row. Dividing by the positive norm keeps
// the order of the numerators (rounding can only make neighbours equal), so
// the largest distance is the largest numerator's, and the row a forward scan
// keeps (ties to the later row) is the last unused row whose numerator divides
// to that distance. The first pass takes the largest unused numerator of each
// block of rows, two rows at a time; the second walks the blocks from the end
// and finds that row in the last block that can hold it. A numerator more
// than 1e-15 (relative) below the best cannot divide to the same value while
// that value is a normal number: rounding moves each quotient by at most
// 2^-53 of it. Where the norm is not finite or the farthest distance is below
// the normal range (every quotient 0, say), the rows are divided one by one.
constexpr int kPipVerticalBlock = 2048;

void PipFarthestVertical(const double* values, const int* used, int s, int e, double& distance, int& index)
{
    const double length = double(e) - double(s);
    const double y0 = std::trunc(values[s]);
    const double y1 = std::trunc(values[e]);
    const double dy = y1 - y0;
    const double verticalNorm = std::sqrt(dy * dy + length * length);
    auto numeratorOf = [&](int r) { return std::fabs((y0 - values[r]) * length + double(r - s) * dy); };
    auto divideEveryRow = [&]() {
        for (int r = s; r < e; ++r) {
            const double d = numeratorOf(r) / verticalNorm;
            if (used[r] == 0 && d >= distance) {
                distance = d;
                index = r;
            }
        }
    };
    if (!std::isfinite(verticalNorm)) {
        divideEveryRow();
        return;
    }

    thread_local std::vector<double> blockBest;
    blockBest.clear();
    double best = -1.0; // numerators are >= 0; NaN ones never count
    for (int from = s; from < e; from += kPipVerticalBlock) {
        const int to = std::min(e, from + kPipVerticalBlock);
        int r = from;
        double block = -1.0;
#if defined(__SSE2__)
        const __m128d vy0 = _mm_set1_pd(y0);
        const __m128d vLength = _mm_set1_pd(length);
        const __m128d vdy = _mm_set1_pd(dy);
        const __m128d sign = _mm_set1_pd(-0.0);
        const __m128d none = _mm_set1_pd(-1.0);
        const __m128d two = _mm_set1_pd(2.0);
        __m128d offset = _mm_set_pd(double(r - s) + 1.0, double(r - s)); // exact whole numbers
        __m128d lanes = none;
        for (; r + 1 < to; r += 2) {
            // (y0 - v) * length + (r - s) * dy, in the scalar order.
            const __m128d v = _mm_loadu_pd(values + r);
            const __m128d numerator =
                _mm_andnot_pd(sign, _mm_add_pd(_mm_mul_pd(_mm_sub_pd(vy0, v), vLength), _mm_mul_pd(offset, vdy)));
            const __m128i marks = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(used + r));
            const __m128i free32 = _mm_cmpeq_epi32(marks, _mm_setzero_si128());
            const __m128d free = _mm_castsi128_pd(_mm_unpacklo_epi32(free32, free32));
            const __m128d candidate = _mm_or_pd(_mm_and_pd(free, numerator), _mm_andnot_pd(free, none));
            lanes = _mm_max_pd(candidate, lanes); // a NaN candidate keeps the lanes
            offset = _mm_add_pd(offset, two);
        }
        double pair[2];
        _mm_storeu_pd(pair, lanes);
        block = std::max(pair[0], pair[1]);
#endif
        for (; r < to; ++r) {
            const double numerator = numeratorOf(r);
            if (used[r] == 0 && numerator > block)
                block = numerator;
        }
        blockBest.push_back(block);
        best = std::max(best, block);
    }
    if (!(best >= 0.0))
        return; // no unused row with a number: no candidate
    const double farthest = best / verticalNorm;
    if (farthest < std::numeric_limits<double>::min()) {
        divideEveryRow();
        return;
    }
    const double closeToBest = best * (1.0 - 1e-15);
    for (int b = int(blockBest.size()) - 1; b >= 0; --b) {
        if (!(blockBest[size_t(b)] >= closeToBest))
            continue;
        const int from = s + b * kPipVerticalBlock;
        const int to = std::min(e, from + kPipVerticalBlock);
        for (int r = to - 1; r >= from; --r) {
            const double numerator = numeratorOf(r);
            if (used[r] == 0 && numerator >= closeToBest && numerator / verticalNorm == farthest) {
                distance = farthest;
                index = r;
                return;
            }
        }
    }
    // Not reached: the best numerator's own row matches.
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
        PipFarthestVertical(values, used, m_Start, m_End, m_Distance, m_Index);
    else
        PipFarthest<2>(values, used, m_Start, m_End, m_Distance, m_Index);
}
