#include "temporaldatahelper.h"

#include "DataHandler/dataset.h"

#include <QLoggingCategory>
#include <algorithm>
#include <cmath>
#include <limits>

// Off unless asked for: the lines come on every rebuild of every view.
Q_LOGGING_CATEGORY(lcBinning, "kelvora.temporallens.binning", QtInfoMsg)

namespace {

// Below this many rows read, threads cost more than they save.
const long long kThreadedReads = 1 << 20;
// Threads take bins a few at a time as they come free rather than an equal
// share up front, so one held back by a busy core does not hold up the rest:
// 16 bins, or 4 groups of the four bins reduced side by side.
const int kBinsPerHandOut = 16;
const int kGroupsPerHandOut = 4;

// The float nearest 0.0001, which stands in for a zero range.
const double kZeroRange = double(0.0001f);

struct Bin
{
    double maximum;
    double minimum;
    double sum;
    int count;
};

// One bin in row order: the maximum keeps the first of equal values
// (replaced only by a greater one), the minimum the last (replaced by a
// smaller or equal one); NaN takes no part.
inline Bin Reduce(const double* v, long long from, long long to)
{
    Bin bin{std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::quiet_NaN(), 0.0, 0};
    long long r = from;
    while (r < to && std::isnan(v[r]))
        ++r;
    if (r == to)
        return bin;
    double hi = v[r];
    double lo = v[r];
    double sum = 0.0;
    int count = 0;
    for (; r < to; ++r) {
        const double x = v[r];
        if (std::isnan(x))
            continue;
        if (x > hi)
            hi = x;
        if (x <= lo)
            lo = x;
        sum += x;
        ++count;
    }
    return Bin{hi, lo, sum, count};
}

// Four neighbouring bins of k rows each (bin l from from + l * k), reduced
// side by side as Reduce reduces one: each keeps its own running sum in row
// order, so every result is Reduce's to the bit, but the four sums do not
// wait on each other as one bin's rows do. Starting from -inf and +inf gives
// the first number the place Reduce gives it; a NaN adds +0, which leaves a
// sum begun at +0 as it is (such a sum is never -0).
inline void ReduceFour(const double* v, long long from, long long k, Bin* bins)
{
    constexpr int kLanes = 4;
    const double* row[kLanes];
    double hi[kLanes];
    double lo[kLanes];
    double sum[kLanes];
    int count[kLanes];
    for (int l = 0; l < kLanes; ++l) {
        row[l] = v + from + l * k;
        hi[l] = -std::numeric_limits<double>::infinity();
        lo[l] = std::numeric_limits<double>::infinity();
        sum[l] = 0.0;
        count[l] = 0;
    }
    for (long long j = 0; j < k; ++j) {
        for (int l = 0; l < kLanes; ++l) {
            const double x = row[l][j];
            const bool number = !std::isnan(x);
            hi[l] = x > hi[l] ? x : hi[l];
            lo[l] = x <= lo[l] ? x : lo[l];
            sum[l] += number ? x : 0.0;
            count[l] += number ? 1 : 0;
        }
    }
    for (int l = 0; l < kLanes; ++l) {
        bins[l] = count[l] > 0
                      ? Bin{hi[l], lo[l], sum[l], count[l]}
                      : Bin{std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::quiet_NaN(), 0.0, 0};
    }
}

// Four neighbouring columns of any lengths (column l over from[l] ..
// to[l] - 1), reduced side by side as ReduceFour reduces four of one length:
// the rows all four have together first, then the rest of each in its own
// order, so every result is Reduce's to the bit.
inline void ReduceFourRanges(const double* v, const long long* from, const long long* to, Bin* bins)
{
    constexpr int kLanes = 4;
    double hi[kLanes];
    double lo[kLanes];
    double sum[kLanes];
    int count[kLanes];
    long long common = to[0] - from[0];
    for (int l = 0; l < kLanes; ++l) {
        hi[l] = -std::numeric_limits<double>::infinity();
        lo[l] = std::numeric_limits<double>::infinity();
        sum[l] = 0.0;
        count[l] = 0;
        common = std::min(common, to[l] - from[l]);
    }
    const auto step = [&](int l, double x) {
        const bool number = !std::isnan(x);
        hi[l] = x > hi[l] ? x : hi[l];
        lo[l] = x <= lo[l] ? x : lo[l];
        sum[l] += number ? x : 0.0;
        count[l] += number ? 1 : 0;
    };
    for (long long j = 0; j < common; ++j) {
        for (int l = 0; l < kLanes; ++l)
            step(l, v[from[l] + j]);
    }
    for (int l = 0; l < kLanes; ++l) {
        for (long long r = from[l] + common; r < to[l]; ++r)
            step(l, v[r]);
        bins[l] = count[l] > 0
                      ? Bin{hi[l], lo[l], sum[l], count[l]}
                      : Bin{std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::quiet_NaN(), 0.0, 0};
    }
}

inline double Value(const Bin& bin, TemporalDataHelper::Intensity_Functions function)
{
    switch (function) {
    case TemporalDataHelper::Maximum: return bin.maximum;
    case TemporalDataHelper::Minimum: return bin.minimum;
    default: return bin.count > 0 ? bin.sum / bin.count : std::numeric_limits<double>::quiet_NaN();
    }
}

// Only the reduction asked for, so that a maximum does not pay for a sum.
inline double ReduceOne(const double* v, long long from, long long to, TemporalDataHelper::Intensity_Functions function)
{
    long long r = from;
    while (r < to && std::isnan(v[r]))
        ++r;
    if (r == to)
        return std::numeric_limits<double>::quiet_NaN();
    double run = v[r];
    switch (function) {
    case TemporalDataHelper::Maximum:
        for (; r < to; ++r)
            if (v[r] > run)
                run = v[r];
        return run;
    case TemporalDataHelper::Minimum:
        for (; r < to; ++r)
            if (v[r] <= run)
                run = v[r];
        return run;
    default: return Value(Reduce(v, from, to), function);
    }
}

} // namespace

TemporalDataHelper::TemporalDataHelper() = default;

QString TemporalDataHelper::GetIntensityFunctionName(Intensity_Functions function)
{
    switch (function) {
    case Maximum: return QStringLiteral("Maximum");
    case Minimum: return QStringLiteral("Minimum");
    case Average: return QStringLiteral("Average");
    }
    return QStringLiteral("N/A");
}

int TemporalDataHelper::BinCount(double binCount)
{
    if (!(binCount >= 1.0) || binCount >= double(kMaxBins) + 1.0)
        return 0;
    return static_cast<int>(binCount);
}

int TemporalDataHelper::ItemsPerBin(int span, double binCount)
{
    const int n = BinCount(binCount);
    if (n < 1 || span < 1)
        return 0;
    const float quotient = float(span) / float(binCount);
    long long k = quotient >= float(std::numeric_limits<int>::max()) ? span : static_cast<long long>(quotient);
    // The float quotient can round up past the exact one (24 000 019 rows
    // into 860 bins gives 27 907, yet 860 * 27 907 rows are more than there
    // are): never more rows per bin than fit.
    k = std::min<long long>(k, span / n);
    return static_cast<int>(std::max<long long>(k, 0));
}

const double* TemporalDataHelper::Column(int attribute, int& rows) const
{
    rows = 0;
    if (!m_DataSet || attribute < 0 || attribute >= m_DataSet->GetAttributeCount())
        return nullptr;
    const double* values = m_DataSet->GetColumnData(attribute);
    if (!values)
        return nullptr;
    rows = std::min(m_DataSet->GetItemCount(), m_DataSet->GetColumnLength(attribute));
    return values;
}

double* TemporalDataHelper::BinnedItems(Intensity_Functions function, int attribute, double binCount, int first,
                                        int last)
{
    const int n = BinCount(binCount);
    auto* result = new double[static_cast<size_t>(n)]();
    int rows = 0;
    const double* v = Column(attribute, rows);
    if (!v || n < 1)
        return result;
    first = std::max(first, 0);
    last = std::min(last, rows);
    const int k = ItemsPerBin(last - first, binCount);
    if (k < 2) // a bin holds at least two rows
        return result;
    const long long reads = static_cast<long long>(n) * k;
#pragma omp parallel for schedule(dynamic, kBinsPerHandOut) if (reads >= kThreadedReads)
    for (int b = 0; b < n; ++b) {
        const long long from = first + static_cast<long long>(b) * k;
        result[b] = ReduceOne(v, from, from + k, function);
    }
    return result;
}

double* TemporalDataHelper::GetMaximumBinnedItems(int attribute, double binCount, int first, int last)
{
    return BinnedItems(Maximum, attribute, binCount, first, last);
}

double* TemporalDataHelper::GetMinimumBinnedItems(int attribute, double binCount, int first, int last)
{
    return BinnedItems(Minimum, attribute, binCount, first, last);
}

double* TemporalDataHelper::GetAverageBinnedItems(int attribute, double binCount, int first, int last)
{
    return BinnedItems(Average, attribute, binCount, first, last);
}

double* TemporalDataHelper::GetMaximumBinnedItems(int attribute, double binCount)
{
    return BinnedItems(Maximum, attribute, binCount, 0, m_DataSet ? m_DataSet->GetItemCount() : 0);
}

double* TemporalDataHelper::GetMinimumBinnedItems(int attribute, double binCount)
{
    return BinnedItems(Minimum, attribute, binCount, 0, m_DataSet ? m_DataSet->GetItemCount() : 0);
}

double* TemporalDataHelper::GetAverageBinnedItems(int attribute, double binCount)
{
    return BinnedItems(Average, attribute, binCount, 0, m_DataSet ? m_DataSet->GetItemCount() : 0);
}

double* TemporalDataHelper::GetBinnedItems(Intensity_Functions function, int attribute, double binCount, int first,
                                           int last)
{
    if (function != Maximum && function != Minimum && function != Average)
        return nullptr;
    return BinnedItems(function, attribute, binCount, first, last);
}

double* TemporalDataHelper::GetBinnedItems(Intensity_Functions function, int attribute, double binCount)
{
    return GetBinnedItems(function, attribute, binCount, 0, m_DataSet ? m_DataSet->GetItemCount() : 0);
}

TemporalDataHelper::BinSeries TemporalDataHelper::GetBinSeries(int attribute, double binCount, int first, int last)
{
    BinSeries series;
    FillBinSeries(attribute, binCount, first, last, series);
    return series;
}

void TemporalDataHelper::FillBinSeries(int attribute, double binCount, int first, int last, BinSeries& series)
{
    const int n = BinCount(binCount);
    series.maxima.assign(static_cast<size_t>(n), 0.0);
    series.minima.assign(static_cast<size_t>(n), 0.0);
    series.averages.assign(static_cast<size_t>(n), 0.0);
    int rows = 0;
    const double* v = Column(attribute, rows);
    if (!v || n < 1)
        return;
    first = std::max(first, 0);
    last = std::min(last, rows);
    const int k = ItemsPerBin(last - first, binCount);
    if (k < 2)
        return;
    const long long reads = static_cast<long long>(n) * k;
    // Bins four at a time, the last few one by one.
    const int groups = (n + 3) / 4;
#pragma omp parallel for schedule(dynamic, kGroupsPerHandOut) if (reads >= kThreadedReads)
    for (int g = 0; g < groups; ++g) {
        const int b0 = g * 4;
        const int lanes = std::min(4, n - b0);
        Bin bins[4];
        const long long from = first + static_cast<long long>(b0) * k;
        if (lanes == 4) {
            ReduceFour(v, from, k, bins);
        } else {
            for (int l = 0; l < lanes; ++l)
                bins[l] = Reduce(v, from + l * k, from + (l + 1) * k);
        }
        for (int l = 0; l < lanes; ++l) {
            const size_t i = static_cast<size_t>(b0 + l);
            series.maxima[i] = Value(bins[l], Maximum);
            series.minima[i] = Value(bins[l], Minimum);
            series.averages[i] = Value(bins[l], Average);
        }
    }
}

std::vector<int> TemporalDataHelper::ColumnEdges(int first, int last, int columns, double x0, double columnWidth,
                                                 const std::function<double(int)>& xOf)
{
    std::vector<int> edges;
    if (columns < 1 || columns > kMaxBins || !(columnWidth > 0.0) || !xOf)
        return edges;
    first = std::max(first, 0);
    last = std::max(last, first);
    edges.assign(static_cast<size_t>(columns) + 1, first);
    edges.back() = last;
    int from = first;
    for (int c = 1; c < columns; ++c) {
        const double left = x0 + double(c) * columnWidth;
        // The first row drawn at or right of the column's left edge.
        int a = from;
        int b = last;
        while (a < b) {
            const int middle = a + (b - a) / 2;
            if (xOf(middle) >= left)
                b = middle;
            else
                a = middle + 1;
        }
        edges[static_cast<size_t>(c)] = a;
        from = a;
    }
    return edges;
}

void TemporalDataHelper::ColumnRows(const std::vector<int>& edges, int c, int rows, long long& from, long long& to)
{
    const long long lowest = std::min<long long>(std::max(edges.front(), 0), rows);
    const long long highest = std::max<long long>(lowest, std::min<long long>(edges.back(), rows));
    from = std::max<long long>(lowest, std::min<long long>(edges[static_cast<size_t>(c)], highest));
    to = std::max<long long>(from, std::min<long long>(edges[static_cast<size_t>(c) + 1], highest));
    if (from < to)
        return;
    // No row of its own: the line passes here from the row drawn before.
    if (from - 1 >= lowest)
        --from;
    else if (from < highest)
        ++to;
}

double* TemporalDataHelper::GetBinnedItems(Intensity_Functions function, int attribute, const std::vector<int>& edges)
{
    const int n = edges.empty() ? 0 : static_cast<int>(edges.size()) - 1;
    auto* result = new double[static_cast<size_t>(n)]();
    int rows = 0;
    const double* v = Column(attribute, rows);
    if (!v || n < 1 || (function != Maximum && function != Minimum && function != Average))
        return result;
    const long long reads = static_cast<long long>(edges.back()) - edges.front();
#pragma omp parallel for schedule(dynamic, kBinsPerHandOut) if (reads >= kThreadedReads)
    for (int c = 0; c < n; ++c) {
        long long from = 0;
        long long to = 0;
        ColumnRows(edges, c, rows, from, to);
        result[c] = ReduceOne(v, from, to, function);
    }
    return result;
}

void TemporalDataHelper::FillBinSeries(int attribute, const std::vector<int>& edges, BinSeries& series)
{
    const int n = edges.empty() ? 0 : static_cast<int>(edges.size()) - 1;
    series.maxima.assign(static_cast<size_t>(n), 0.0);
    series.minima.assign(static_cast<size_t>(n), 0.0);
    series.averages.assign(static_cast<size_t>(n), 0.0);
    int rows = 0;
    const double* v = Column(attribute, rows);
    if (!v || n < 1)
        return;
    const long long reads = static_cast<long long>(edges.back()) - edges.front();
    const int groups = (n + 3) / 4;
#pragma omp parallel for schedule(dynamic, kGroupsPerHandOut) if (reads >= kThreadedReads)
    for (int g = 0; g < groups; ++g) {
        const int c0 = g * 4;
        const int lanes = std::min(4, n - c0);
        long long from[4];
        long long to[4];
        for (int l = 0; l < lanes; ++l)
            ColumnRows(edges, c0 + l, rows, from[l], to[l]);
        Bin bins[4];
        if (lanes == 4) {
            ReduceFourRanges(v, from, to, bins);
        } else {
            for (int l = 0; l < lanes; ++l)
                bins[l] = Reduce(v, from[l], to[l]);
        }
        for (int l = 0; l < lanes; ++l) {
            const size_t i = static_cast<size_t>(c0 + l);
            series.maxima[i] = Value(bins[l], Maximum);
            series.minima[i] = Value(bins[l], Minimum);
            series.averages[i] = Value(bins[l], Average);
        }
    }
}

double** TemporalDataHelper::Get2DBinnedItems(int attribute, const std::vector<int>& edges, double ySize)
{
    const int xs = edges.empty() ? 0 : static_cast<int>(edges.size()) - 1;
    return NormalizeArray(Get2DBinnedCounts(attribute, edges, ySize), xs, BinCount(ySize));
}

double** TemporalDataHelper::Get2DMinimumGrid(int attribute, const std::vector<int>& edges, double ySize)
{
    const int xs = edges.empty() ? 0 : static_cast<int>(edges.size()) - 1;
    const int ys = BinCount(ySize);
    double** grid = NewGrid(xs, ys);
    int rows = 0;
    const double* v = Column(attribute, rows);
    if (!v || xs < 1 || ys < 1)
        return grid;
    const long long reads = static_cast<long long>(edges.back()) - edges.front();
#pragma omp parallel for schedule(dynamic, kBinsPerHandOut) if (reads >= kThreadedReads)
    for (int x = 0; x < xs; ++x) {
        long long from = 0;
        long long to = 0;
        ColumnRows(edges, x, rows, from, to);
        const long long n = to - from;
        for (int y = 0; y < ys; ++y) {
            if (n < 1) {
                grid[x][y] = std::numeric_limits<double>::quiet_NaN();
                continue;
            }
            const long long a = from + static_cast<long long>(y) * n / ys;
            const long long b = std::max(a + 1, from + static_cast<long long>(y + 1) * n / ys);
            grid[x][y] = ReduceOne(v, a, b, Minimum);
        }
    }
    return grid;
}

double* TemporalDataHelper::NormalizeValues(double* values, int count)
{
    if (!values || count < 1)
        return values;
    double lo = HUGE_VAL;
    double hi = -HUGE_VAL;
    for (int i = 0; i < count; ++i) {
        if (!std::isfinite(values[i]))
            continue;
        lo = std::min(lo, values[i]);
        hi = std::max(hi, values[i]);
    }
    if (lo > hi) // nothing finite: nothing to scale against
        return values;
    double range = hi - lo;
    if (range == 0.0)
        range = kZeroRange;
    for (int i = 0; i < count; ++i)
        values[i] = (values[i] - lo) / range;
    return values;
}

double** TemporalDataHelper::NewGrid(int xSize, int ySize)
{
    const int xs = std::max(xSize, 0);
    const int ys = std::max(ySize, 0);
    // One block for all cells (row x at x * ys): a view's grid of a
    // million cells is one allocation, not one per pixel column.
    auto** grid = new double*[static_cast<size_t>(xs)];
    double* cells = new double[static_cast<size_t>(xs) * static_cast<size_t>(ys)]();
    for (int x = 0; x < xs; ++x)
        grid[x] = cells + static_cast<size_t>(x) * static_cast<size_t>(ys);
    return grid;
}

void TemporalDataHelper::FreeGrid(double** grid, int xSize)
{
    if (!grid)
        return;
    if (xSize > 0)
        delete[] grid[0];
    delete[] grid;
}

double** TemporalDataHelper::NormalizeArray(double** binnedItems, int xSize, int ySize)
{
    qCDebug(lcBinning) << "double ** TemporalDataHelper::NormalizeArray(double **binnedItems, int xSize, int ySize)";
    if (!binnedItems || xSize < 1 || ySize < 1)
        return binnedItems;
    // All rows but the last 20 set the range: the newest columns of a view
    // may stand out of it (their colours clamp at the scheme's ends).
    double lo = binnedItems[0][0];
    double hi = binnedItems[0][0];
    bool seeded = std::isfinite(lo);
    for (int x = 0; x < xSize - 20; ++x) {
        for (int y = 0; y < ySize; ++y) {
            const double v = binnedItems[x][y];
            if (!std::isfinite(v))
                continue;
            if (!seeded) {
                lo = hi = v;
                seeded = true;
            }
            lo = std::min(lo, v);
            hi = std::max(hi, v);
        }
    }
    qCDebug(lcBinning) << "min val: " << lo;
    qCDebug(lcBinning) << "max val: " << hi;
    double range = hi - lo;
    if (range == 0.0 || !std::isfinite(range))
        range = kZeroRange;
    for (int x = 0; x < xSize; ++x)
        for (int y = 0; y < ySize; ++y)
            binnedItems[x][y] = (binnedItems[x][y] - lo) / range;
    qCDebug(lcBinning)
        << "Finished double ** TemporalDataHelper::NormalizeArray(double **binnedItems, int xSize, int ySize)";
    return binnedItems;
}

double** TemporalDataHelper::Get2DBinnedItems(int attribute, double xSize, double ySize, int first, int last)
{
    return NormalizeArray(Get2DBinnedCounts(attribute, xSize, ySize, first, last), BinCount(xSize), BinCount(ySize));
}

double** TemporalDataHelper::Get2DBinnedCounts(int attribute, double xSize, double ySize, int first, int last)
{
    const int xs = BinCount(xSize);
    qCDebug(lcBinning) << "arrayXSize " << xs;
    qCDebug(lcBinning) << "arrayYSize" << BinCount(ySize);
    int rows = 0;
    Column(attribute, rows);
    first = std::max(first, 0);
    last = std::min(last, rows);
    const int k = ItemsPerBin(last - first, xSize);
    // k rows per time bin from first on; the rows after xs * k in none.
    if (xs < 1 || k < 1)
        return NewGrid(xs, BinCount(ySize));
    std::vector<int> edges(static_cast<size_t>(xs) + 1);
    for (int x = 0; x <= xs; ++x)
        edges[static_cast<size_t>(x)] = first + x * k;
    return Get2DBinnedCounts(attribute, edges, ySize);
}

double** TemporalDataHelper::Get2DBinnedCounts(int attribute, const std::vector<int>& edges, double ySize)
{
    const int xs = edges.empty() ? 0 : static_cast<int>(edges.size()) - 1;
    const int ys = BinCount(ySize);
    double** grid = NewGrid(xs, ys);
    int rows = 0;
    const double* v = Column(attribute, rows);
    if (!v || xs < 1 || ys < 1)
        return grid;
    const double minimum = double(m_DataSet->GetMinValue(attribute));
    const double spread = std::fabs(double(m_DataSet->GetMaxValue(attribute)) - minimum);
    const double band = spread / ySize;
    // A constant attribute (or a range that is no number) has no band
    // height: every value goes to band 0.
    const bool flat = !(band > 0.0) || !std::isfinite(band);
    const long long reads = static_cast<long long>(edges.back()) - edges.front();
#pragma omp parallel for schedule(dynamic, kBinsPerHandOut) if (reads >= kThreadedReads)
    for (int x = 0; x < xs; ++x) {
        double* row = grid[x];
        long long from = 0;
        long long to = 0;
        ColumnRows(edges, x, rows, from, to);
        long long counted = 0;
        for (long long r = from; r < to; ++r) {
            const double value = v[r];
            if (std::isnan(value))
                continue;
            ++counted;
            int y = 0;
            if (!flat) {
                // Values below the stored minimum (a range computed
                // before the column changed) count in band 0.
                const double q = (value - minimum) / band;
                if (q >= double(ys - 1))
                    y = ys - 1;
                else if (q > 0.0)
                    y = static_cast<int>(q);
            }
            row[y] += 1.0;
        }
        // Rows, but none with a value: the column has no value, not a
        // count of 0 in every band.
        if (counted == 0 && from < to)
            std::fill(row, row + ys, std::numeric_limits<double>::quiet_NaN());
    }
    return grid;
}

double** TemporalDataHelper::Get2DMinimumGrid(int attribute, double xSize, double ySize)
{
    const int xs = BinCount(xSize);
    const int ys = BinCount(ySize);
    double** grid = NewGrid(xs, ys);
    int rows = 0;
    const double* v = Column(attribute, rows);
    if (!v || xs < 1 || ys < 1)
        return grid;
    const int k = ItemsPerBin(rows, xSize);
    float perCell = float(k) / float(ySize);
    long long m = perCell >= float(std::numeric_limits<int>::max()) ? k : static_cast<long long>(perCell);
    // As with k: never more rows per cell than the column holds.
    m = std::min<long long>(m, k / ys);
    if (m < 1)
        return grid;
    const long long reads = static_cast<long long>(xs) * ys * m;
#pragma omp parallel for schedule(static) if (reads >= kThreadedReads)
    for (int x = 0; x < xs; ++x) {
        for (int y = 0; y < ys; ++y) {
            const long long from = static_cast<long long>(x) * k + static_cast<long long>(y) * m;
            grid[x][y] = ReduceOne(v, from, from + m, Minimum);
        }
    }
    return grid;
}
