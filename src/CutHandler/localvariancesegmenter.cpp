#include "localvariancesegmenter.h"

#include "Common/progressreporter.h"
#include "CutHandler/extremapersistence.h"
#include "DataHandler/dataset.h"
#include "DataHandler/missingsamples.h"
#include "DataHandler/runningsums.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

namespace {

// Rows of magnitude made per chunk: the work goes chunk by chunk through all
// three columns, so a week of rows needs no column-long buffer but the
// magnitude itself.
constexpr int kLocalVarianceChunk = 1 << 16;

// The windows of one chunk and one column. Window sums do not depend on the
// range they are computed in, so chunks give the numbers of a whole pass.
struct LocalVarianceChunk
{
    std::vector<double> rawSums;
    std::vector<double> smooth;
    std::vector<double> sums;
    std::vector<double> squares;
};

// The missing samples of column[0, n), found a chunk at a time; none (false)
// when the reporter (may be null) reports a cancel between two chunks.
bool LocalVarianceMissing(const double* column, int n, const ProgressReporter* progress, MissingSamples& missing)
{
    std::vector<std::int64_t> positions;
    for (int k0 = 0; k0 < n; k0 += kLocalVarianceChunk) {
        if (progress && progress->Cancelled())
            return false;
        const int k1 = std::min(n, k0 + kLocalVarianceChunk);
        for (int k = k0; k < k1; ++k)
            if (MissingSamples::IsMissing(column[k]))
                positions.push_back(k);
    }
    missing = MissingSamples(std::move(positions), n);
    return true;
}

// The run of equal smoothed values that ends at position `at` of a column.
struct LocalVarianceRun
{
    int at = -1;
    int length = 0;
    double last = 0.0;
};

} // namespace

bool LocalVarianceSegmenter::Compute(const int attributes[3], int smoothingWindow, int smoothingStep,
                                     int varianceWindow, double threshold, ProgressReporter* progress)
{
    m_Cuts.clear();
    m_Measured = 0;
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

    // Smoothing: entry k is the windowed mean of the window that last covered
    // k. Windows start at 0, step, 2 step, ... while start < n - window, later
    // ones overwriting earlier ones; rows no window covers (a step longer than
    // the window, or the tail) take the window that started last before them.
    const int step = smoothingStep;
    const int lastSmoothStart = ((n - smoothingWindow - 1) / step) * step;
    const int smoothWindows = lastSmoothStart / step + 1;
    auto smoothStart = [&](int k) { return std::min(smoothWindows - 1, k / step) * step; };
    // Variance: entry k is the population variance of the smoothed values in
    // the window starting at min(k, starts - 1); a window of equal values has
    // variance 0 exactly.
    const int starts = n - varianceWindow;

    // A window that holds a missing sample has no value: a smoothed entry
    // whose window holds one, a variance whose window holds such an entry, a
    // magnitude of such a variance. The sums are those of the series with
    // its missing samples set to 0, so every other window keeps its value.
    // The passes before the chunks ask between chunks too.
    MissingSamples missing[3];
    for (int c = 0; c < 3; ++c) {
        if (!LocalVarianceMissing(columns[c], n, progress, missing[c]))
            return false;
    }
    const double none = std::numeric_limits<double>::quiet_NaN();

    // Written chunk by chunk, the address space taken first.
    std::vector<float> magnitude;
    magnitude.reserve(static_cast<size_t>(n));
    LocalVarianceChunk chunk;
    LocalVarianceRun runs[3];
    std::vector<double> squaredLength(static_cast<size_t>(std::min(n, kLocalVarianceChunk)));
    for (int k0 = 0; k0 < n; k0 += kLocalVarianceChunk) {
        if (progress) {
            progress->Update(k0);
            if (progress->Cancelled()) {
                m_Measured = 0;
                return false;
            }
        }
        const int k1 = std::min(n, k0 + kLocalVarianceChunk);
        const int j0 = std::min(k0, starts - 1);     // first window start of the chunk
        const int j1 = std::min(k1 - 1, starts - 1); // last one
        const int s0 = j0;                           // smoothed positions read: [s0, s1)
        const int s1 = j1 + varianceWindow;
        for (int c = 0; c < 3; ++c) {
            const int a0 = smoothStart(s0);
            const int a1 = smoothStart(s1 - 1);
            chunk.rawSums.resize(static_cast<size_t>(a1 - a0 + 1));
            missing[c].WindowSums(columns[c], a0, a1 + 1, smoothingWindow, chunk.rawSums.data());
            chunk.smooth.resize(static_cast<size_t>(s1 - s0));
            for (int k = s0; k < s1; ++k) {
                const double sum = chunk.rawSums[static_cast<size_t>(smoothStart(k) - a0)];
                chunk.smooth[static_cast<size_t>(k - s0)] = double(float(sum) / float(smoothingWindow));
            }
            chunk.sums.resize(static_cast<size_t>(j1 - j0 + 1));
            chunk.squares.resize(static_cast<size_t>(j1 - j0 + 1));
            // Positions counted from s0 here; the sums keep the positions of
            // the whole series, so chunks give the numbers of one pass.
            const MissingSamples gaps(chunk.smooth.data(), s1 - s0);
            MissingSamples::ZeroFill(chunk.smooth.data(), s1 - s0);
            RunningSums::WindowSums(chunk.smooth.data(), s0, j0, j1 + 1, varianceWindow, chunk.sums.data());
            RunningSums::WindowSquareSums(chunk.smooth.data(), s0, j0, j1 + 1, varianceWindow,
                                              chunk.squares.data());
            gaps.MarkWindows(j0 - s0, j1 + 1 - s0, varianceWindow, chunk.sums.data());
            LocalVarianceRun& run = runs[c];
            for (int k = k0; k < k1; ++k) {
                const int j = std::min(k, starts - 1);
                for (const int end = j + varianceWindow - 1; run.at < end;) {
                    ++run.at;
                    const double v = chunk.smooth[static_cast<size_t>(run.at - s0)];
                    run.length = run.at > 0 && v == run.last ? run.length + 1 : 1;
                    run.last = v;
                }
                const double mean = chunk.sums[static_cast<size_t>(j - j0)] / varianceWindow;
                double variance = 0.0;
                if (std::isnan(mean))
                    variance = none;
                else if (run.length < varianceWindow)
                    variance = std::max(0.0, chunk.squares[static_cast<size_t>(j - j0)] / varianceWindow - mean * mean);
                // The squared length of the three variances, summed in the
                // order x, y, z.
                double& squared = squaredLength[static_cast<size_t>(k - k0)];
                squared = c == 0 ? variance * variance : squared + variance * variance;
            }
        }
        magnitude.resize(static_cast<size_t>(k1));
        for (int k = k0; k < k1; ++k) {
            float m = float(std::sqrt(squaredLength[static_cast<size_t>(k - k0)]));
            if (threshold > m)
                m = 0.0f;
            magnitude[static_cast<size_t>(k)] = m;
            m_Measured += std::isnan(m) ? 0 : 1;
        }
    }

    ExtremaPersistence persistence;
    std::vector<ExtremaPersistence::Pair> pairs;
    if (progress)
        progress->Update(n);
    const bool paired = persistence.RunPersistence(magnitude, progress);
    if (progress && progress->Cancelled()) {
        m_Measured = 0;
        return false;
    }
    if (paired && persistence.GetPairedExtrema(pairs, float(threshold), false)) {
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
