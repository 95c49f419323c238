#include "localvariancesegmenter.h"

#include "CutHandler/extremapersistence.h"
#include "DataHandler/dataset.h"
#include "DataMiningTools/TemplateMatcher/datatransformer.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// Buffers the three columns share, so a week of rows is allocated once
// rather than once per column and step.
struct LocalVarianceBuffers
{
    std::vector<double> sums;
    std::vector<double> squares;
    std::vector<double> smooth;
    std::vector<double> variance;
    std::vector<int> run;
};

// Entry k of the result is the windowed mean of the window that last covered
// k: windows start at 0, step, 2 step, ... while start < n - window, later
// ones overwriting earlier ones. Rows no window covers (a step longer than
// the window, or the tail) take the window that started last before them.
void LocalVarianceSmooth(const double* values, int n, int window, int step, LocalVarianceBuffers& buffers)
{
    const int lastStart = ((n - window - 1) / step) * step; // largest start below n - window
    const int windows = lastStart / step + 1;
    std::vector<double>& sums = buffers.sums;
    sums.resize(static_cast<size_t>(lastStart + 1));
    DataTransformer::WindowSums(values, 0, 0, lastStart + 1, window, sums.data());
    std::vector<double>& out = buffers.smooth;
    out.resize(static_cast<size_t>(n));
    for (int k = 0; k < n; ++k) {
        const int start = std::min(windows - 1, k / step) * step;
        out[static_cast<size_t>(k)] = double(float(sums[static_cast<size_t>(start)]) / float(window));
    }
}

// Entry k (k < n - window) of buffers.variance is the population variance of
// the window of buffers.smooth starting at k; the tail takes the last
// window's. A window of equal values has variance 0 exactly.
void LocalVarianceWindows(int window, LocalVarianceBuffers& buffers)
{
    const std::vector<double>& values = buffers.smooth;
    const int n = static_cast<int>(values.size());
    const int starts = n - window; // windows start at 0 .. n - window - 1
    std::vector<double>& sums = buffers.sums;
    std::vector<double>& squares = buffers.squares;
    sums.resize(static_cast<size_t>(starts));
    squares.resize(static_cast<size_t>(starts));
    DataTransformer::WindowSums(values.data(), 0, 0, starts, window, sums.data());
    DataTransformer::WindowSquareSums(values.data(), 0, 0, starts, window, squares.data());
    // Length of the run of equal values that ends at each position.
    std::vector<int>& run = buffers.run;
    run.resize(static_cast<size_t>(n));
    if (n > 0)
        run[0] = 1;
    for (int k = 1; k < n; ++k) {
        run[static_cast<size_t>(k)] =
            values[static_cast<size_t>(k)] == values[static_cast<size_t>(k - 1)] ? run[static_cast<size_t>(k - 1)] + 1 : 1;
    }
    std::vector<double>& out = buffers.variance;
    out.resize(static_cast<size_t>(n));
    for (int k = 0; k < n; ++k) {
        const int j = std::min(k, starts - 1);
        double variance = 0.0;
        if (run[static_cast<size_t>(j + window - 1)] < window) {
            const double mean = sums[static_cast<size_t>(j)] / window;
            variance = std::max(0.0, squares[static_cast<size_t>(j)] / window - mean * mean);
        }
        out[static_cast<size_t>(k)] = variance;
    }
}

} // namespace

bool LocalVarianceSegmenter::Compute(const int attributes[3], int smoothingWindow, int smoothingStep,
                                     int varianceWindow, double threshold)
{
    m_Cuts.clear();
    if (!m_DataSet)
        return false;
    const int n = m_DataSet->GetItemCount();
    if (smoothingWindow < 1 || smoothingStep < 1 || varianceWindow < 1 || smoothingWindow >= n || varianceWindow >= n)
        return false;
    const double* columns[3];
    for (int c = 0; c < 3; ++c) {
        if (attributes[c] < 0 || attributes[c] >= m_DataSet->GetAttributeCount())
            return false;
        columns[c] = m_DataSet->GetColumnData(attributes[c]);
        if (!columns[c] || m_DataSet->GetColumnLength(attributes[c]) < n)
            return false;
    }

    // The squared length of the three variances, summed column by column in
    // the order x, y, z (the same sums as x * x + y * y + z * z).
    LocalVarianceBuffers buffers;
    std::vector<double> squaredLength(static_cast<size_t>(n));
    for (int c = 0; c < 3; ++c) {
        LocalVarianceSmooth(columns[c], n, smoothingWindow, smoothingStep, buffers);
        LocalVarianceWindows(varianceWindow, buffers);
        const std::vector<double>& v = buffers.variance;
        for (size_t r = 0; r < squaredLength.size(); ++r)
            squaredLength[r] = c == 0 ? v[r] * v[r] : squaredLength[r] + v[r] * v[r];
    }
    buffers = LocalVarianceBuffers();

    std::vector<float> magnitude(static_cast<size_t>(n));
    for (size_t r = 0; r < magnitude.size(); ++r) {
        float m = float(std::sqrt(squaredLength[r]));
        if (threshold > m)
            m = 0.0f;
        magnitude[r] = m;
    }
    std::vector<double>().swap(squaredLength);

    ExtremaPersistence persistence;
    std::vector<ExtremaPersistence::Pair> pairs;
    if (persistence.RunPersistence(magnitude) && persistence.GetPairedExtrema(pairs, float(threshold), false)) {
        m_Cuts.reserve(static_cast<int>(pairs.size()));
        for (const auto& pair : pairs)
            m_Cuts.append(pair.maxIndex);
    }
    return true;
}

float LocalVarianceSegmenter::Variance(int start, const double* values, int window)
{
    if (window < 1)
        return 0.0f;
    float sum = 0.0f;
    for (int i = start; i < start + window; ++i)
        sum += float(values[i]);
    const float mean = sum / float(window);
    float squares = 0.0f;
    for (int i = start; i < start + window; ++i) {
        const float d = float(values[i]) - mean;
        squares += d * d;
    }
    return squares / float(window);
}

float LocalVarianceSegmenter::WindowSum(int start, int attribute, int window) const
{
    if (!m_DataSet || window < 1 || start < 0 || attribute < 0 || attribute >= m_DataSet->GetAttributeCount()
        || start + window > m_DataSet->GetItemCount())
        return 0.0f;
    float sum = 0.0f;
    for (int r = start; r < start + window; ++r)
        sum += float(m_DataSet->GetValue(r, attribute));
    return sum;
}
