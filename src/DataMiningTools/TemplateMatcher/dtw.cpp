/*
 * Measures how well a template fits a data column when time may stretch. ComputeDistance fills the
 * cost matrix of one row window, keeping two rows of it; ComputeDTW calls it for each start row
 * and then rescales the results together. The data set and template are read in place and not
 * owned.
 */
#include "dtw.h"

#include "DataHandler/dataset.h"
#include "DataMiningTools/TemplateMatcher/Data/signaltemplatedataobject.h"

#include <QtDebug>
#include <algorithm>
#include <vector>

namespace {

// Marks a cell no path can reach; it has to exceed real path costs so that std::min passes it
// over.
const double kFar = 1e20;

} // namespace

DTW::DTW(DataSet* data, SignalTemplateDataObject* signal)
    : m_Data(data)
    , m_Signal(signal)
{
}

double DTW::ComputeDistance(DataSet* data, int attID, int start, int end, const double* signal, int signalLength)
{
    if (!data || !signal || signalLength < 1 || attID < 0 || attID >= data->GetAttributeCount() || start < 0
        || end <= start || end > data->GetItemCount() || data->GetColumnLength(attID) < end)
        return -1.0;
    const double* x = data->GetColumnData(attID) + start;
    const int rows = end - start;
    const int m = signalLength;
    // Row i of the cost matrix needs only row i - 1: two rows suffice.
    std::vector<double> previous(static_cast<std::size_t>(m), kFar), current(static_cast<std::size_t>(m), kFar);
    previous[0] = 0.0;
    for (int i = 1; i < rows; ++i) {
        // After a swap this buffer holds an older row; without the reset the 0 of the start cell
        // would return at i = 2.
        current[0] = kFar;
        for (int j = 1; j < m; ++j) {
            const double d = x[i] - signal[j];
            // With x = {0, 1, 3} and signal = {0, 1, 2}, row 1 becomes {kFar, 0, 1} and row 2
            // {kFar, 4, 1}, so the distance is 1.
            current[static_cast<std::size_t>(j)]
                = d * d + std::min({previous[static_cast<std::size_t>(j)], current[static_cast<std::size_t>(j - 1)],
                                    previous[static_cast<std::size_t>(j - 1)]});
        }
        std::swap(previous, current);
    }
    return previous[static_cast<std::size_t>(m - 1)];
}

bool DTW::ComputeDTW(int attID, float* results, int from, int to)
{
    if (!m_Data || !m_Signal || !m_Signal->GetData() || m_Signal->GetSignalLength() < 1 || !results || from < 0
        || from > to || to > m_Data->GetItemCount())
        return false;
    const int rows = m_Data->GetItemCount();
    const int m = m_Signal->GetSignalLength();
    for (int k = from; k < to; ++k) {
        const double distance = ComputeDistance(m_Data, attID, k, std::min(k + m, rows), m_Signal->GetData(), m);
        // Sums of squares are not negative, so a negative value can only be the refusal of the
        // arguments.
        if (distance < 0.0)
            return false;
        results[k - from] = static_cast<float>(distance);
    }
    if (to == from)
        return true;
    float min = results[0], max = results[0];
    for (int i = 1; i < to - from; ++i) {
        min = std::min(min, results[i]);
        max = std::max(max, results[i]);
    }
    qDebug() << "min " << min << " max " << max;
    float span = max - min;
    // Distances 2, 4, 6 become 0, 0.5, 1; equal distances all become 0 instead of dividing by
    // zero.
    if (span == 0.0f)
        span = 1.0f;
    for (int i = 0; i < to - from; ++i)
        results[i] = (results[i] - min) / span;
    return true;
}
