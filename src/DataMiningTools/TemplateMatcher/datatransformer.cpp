/*
 * Derives new arrays from columns of values: copies, neighbour differences, values less a local
 * sum over 32, running means and running deviations. Transform does the work for the kinds chosen
 * by m_Type, and TransformData and TransformSignal lead to it. Results come from new[] and pass to
 * the caller, to be freed with delete[]. Null means refused input or no memory, whereas an empty
 * result is a non-null pointer with size 0. Row ranges include their start and exclude their end.
 */
#include "datatransformer.h"

#include "DataHandler/dataset.h"
#include "DataHandler/runningsums.h"

#include <QtDebug>
#include <algorithm>
#include <cmath>
#include <new>
#include <vector>

namespace {

// Allocates at least one element, so a length of 0 still gives a non-null pointer and null can
// only mean that memory ran out.
double* NewZeros(std::int64_t n)
{
    double* out = new (std::nothrow) double[static_cast<std::size_t>(std::max<std::int64_t>(n, 1))];
    if (out)
        std::fill(out, out + std::max<std::int64_t>(n, 1), 0.0);
    return out;
}

// An empty range such as 5..5 passes without a look at the column. Otherwise the column itself
// must hold at least to values, as the item count alone does not prove that.
bool RangeInData(const DataSet* data, int from, int to, int attribute)
{
    return data && attribute >= 0 && attribute < data->GetAttributeCount() && from >= 0 && from <= to
        && to <= data->GetItemCount() && (to == from || data->GetColumnLength(attribute) >= to);
}

} // namespace

DataTransformer::DataTransformer(int type)
    : m_Type(type)
{
}

double* DataTransformer::Transform(const double* values, int n, int& outSize) const
{
    // Set before any test, so that each null return leaves a size of 0.
    outSize = 0;
    if (n < 0 || (n > 0 && !values))
        return nullptr;
    switch (m_Type) {
    case 0: {
        double* out = NewZeros(n);
        if (!out)
            return nullptr;
        std::copy(values, values + n, out);
        outSize = n;
        return out;
    }
    case 1: {
        // One result fewer than values: 3, 5, 4 gives 2, -1. A single value gives an empty result.
        const int size = std::max(n - 1, 0);
        double* out = NewZeros(size);
        if (!out)
            return nullptr;
        for (int i = 0; i < size; ++i)
            out[i] = values[i + 1] - values[i];
        outSize = size;
        return out;
    }
    case 2: {
        // Always divided by 32, also where fewer values lie in the window.
        double* out = NewZeros(n);
        if (!out)
            return nullptr;
        const double factor = 1.0 / 32.0;
        for (int i = 0; i < n; ++i) {
            double sum = 0.0;
            // Covers i - 16 to i + 15, cut at the ends. For a long row of ones, the entry at 0
            // sums 16 values and gives 1 - 16/32 = 0.5, while the entry at 16 sums 32 and gives 0.
            const int lo = std::max(0, i - 16);
            const int hi = std::min(i + 16, n);
            for (int j = lo; j < hi; ++j)
                sum += values[j];
            out[i] = values[i] - sum * factor;
        }
        outSize = n;
        return out;
    }
    default:
        return nullptr;
    }
}

double* DataTransformer::TransformData(DataSet* data, int startID, int endID, int attId, int& dataOutSize)
{
    qDebug() << "double * DataTransformer::TransformData(DataSet *data, int startID, int endID, int attId, int &dataOutSize)";
    dataOutSize = 0;
    if (!RangeInData(data, startID, endID, attId))
        return nullptr;
    if (m_Type == 1)
        return computeDerivative(data, startID, endID, attId, dataOutSize);
    // The offset is added only to a non-null column; Transform accepts null for an empty range and
    // refuses it otherwise.
    const double* column = data->GetColumnData(attId);
    return Transform(column ? column + startID : nullptr, endID - startID, dataOutSize);
}

double* DataTransformer::TransformData(DataSet* data, int attId, int& dataOutSize)
{
    dataOutSize = 0;
    if (!data)
        return nullptr;
    // The end is the item count, so RangeInData refuses a column that is shorter than the data
    // set.
    return TransformData(data, 0, data->GetItemCount(), attId, dataOutSize);
}

double* DataTransformer::TransformSignal(const double* signal, int length, int& outSize)
{
    return Transform(signal, length, outSize);
}

double* DataTransformer::computeDerivative(DataSet* data, int startID, int endID, int attId, int& dataOutSize)
{
    qDebug() << "double * DataTransformer::computeDerivative(DataSet *data, int startID, int endID, int attId, int &dataOutSize)";
    dataOutSize = 0;
    if (!RangeInData(data, startID, endID, attId))
        return nullptr;
    const double* column = data->GetColumnData(attId);
    // A separate type 1 object, so the result is the differences whatever m_Type this object has.
    const DataTransformer derivative(1);
    double* out = derivative.Transform(column ? column + startID : nullptr, endID - startID, dataOutSize);
    qDebug() << "End double * DataTransformer::computeDerivative(DataSet *data, int startID, int endID, int attId, int &dataOutSize)";
    return out;
}

// The result spans all rows of the data set, not just the range, with each mean at its window's
// centre and 0 elsewhere. For rows 10..20 and window 4, h is 1 and there are 7 windows, so entries
// 11 to 17 are filled; entry 11 is the mean of rows 10 to 13.
double* DataTransformer::computeRunningMean(DataSet* data, int attribute, int from, int to, int window)
{
    if (!RangeInData(data, from, to, attribute) || window < 1)
        return nullptr;
    const int rows = data->GetItemCount();
    double* out = NewZeros(rows);
    if (!out)
        return nullptr;
    const int h = (window - 1) / 2;
    const int windows = (to - from) - window + 1; // window starts from .. to - window
    if (windows <= 0)
        return out; // no whole window fits: every entry stays 0
    const double* column = data->GetColumnData(attribute);
    // The sums land where their means go (entries from + h ..), then are divided in place.
    double* sums = out + from + h;
    RunningSums::WindowSums(column + from, 0, 0, windows, window, sums);
    for (int s = 0; s < windows; ++s)
        sums[s] /= window;
    return out;
}

// Fills the same entries as computeRunningMean but adds up each window anew, so its time grows
// with the window size. For rows 10..20 and window 4, k runs from 11 to 17.
double* DataTransformer::computeRunningMeanDirect(DataSet* data, int attribute, int from, int to, int window)
{
    if (!RangeInData(data, from, to, attribute) || window < 1)
        return nullptr;
    double* out = NewZeros(data->GetItemCount());
    if (!out)
        return nullptr;
    const int h = (window - 1) / 2;
    const double* column = data->GetColumnData(attribute);
    for (int k = from + h; k < to - window / 2; ++k) {
        double sum = 0.0;
        for (int r = k - h; r < k - h + window; ++r)
            sum += column[r];
        out[k] = sum / window;
    }
    return out;
}

// The root of the mean square, with no mean subtracted, so it is a deviation only for values
// already centred on 0: 3, -3 with window 2 gives sqrt(18 / 2) = 3.
double* DataTransformer::computeRunningStd(const double* data, int n, int window)
{
    if (n < 0 || (n > 0 && !data) || window < 1)
        return nullptr;
    double* out = NewZeros(n);
    if (!out)
        return nullptr;
    const int h = (window - 1) / 2;
    const int windows = n - window + 1;
    if (windows <= 0)
        return out;
    double* sums = out + h;
    RunningSums::WindowSquareSums(data, 0, 0, windows, window, sums);
    // A window that holds a missing sample sums to no value and keeps it
    // (std::max would turn it into 0, a window of centred zeros).
    for (int s = 0; s < windows; ++s)
        sums[s] = std::isnan(sums[s]) ? sums[s] : std::sqrt(std::max(0.0, sums[s]) / window);
    return out;
}
