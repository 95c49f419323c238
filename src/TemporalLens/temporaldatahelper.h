#ifndef TEMPORALDATAHELPER_H
#define TEMPORALDATAHELPER_H

#include <QString>
#include <functional>
#include <vector>

class DataSet;

// Reduces one attribute of a data set to a few values per pixel column: the
// maximum, minimum or average of equal runs of rows (bins), their scaling to
// 0..1, a histogram of values per time bin and a grid of per-cell minima.
// The pixel, river and lens views make one for each computation.
//
// Bins: n = the bin count truncated; k = floor((last - first) / bin count)
// rows per bin, the division in single precision as the views have always
// binned, but never more than fit: n * k never passes the range, so no bin
// reads a row outside it (above 2^24 rows the float quotient can round up).
// Bin b holds rows first + b*k .. first + b*k + k - 1; the rows after n*k
// fall in no bin. The range is clamped to the rows the attribute holds.
//
// Values that are not numbers (missing samples) are skipped: a bin of
// nothing but NaN gives NaN, no value, which the views draw as a gap or in
// the colour of no value; a bin with some is of the values present. Every
// result is exact in double precision, each bin reduced in row
// order (averages summed in double from the bin's first row on). Long runs
// are split over threads by whole bins, handed out a few at a time as
// threads come free (a thread that another program holds back delays only
// its own few bins), so every result is that of one thread, bit for bit.
//
// Arrays returned as pointers are new and belong to the caller: delete[] a
// one-dimensional result, and give a grid to FreeGrid (its cells are one
// block that row 0 points at, so rows are not freed one by one).
//
// The views bin by columns instead (the forms that take edges): column c
// holds the rows edges[c] .. edges[c + 1] - 1, which ColumnEdges finds as
// the rows a line view of the same time axis draws in that column, so every
// row is drawn, and where a line view draws it. A column that no row falls
// in (fewer rows than columns) shows the row drawn before it, through which
// the line passes there; every column thus holds at least one row.
class TemporalDataHelper
{
public:
    enum Intensity_Functions { Maximum = 0, Minimum = 1, Average = 2 };

    // The three series of the same bins, from one pass over the rows.
    struct BinSeries
    {
        std::vector<double> maxima;
        std::vector<double> minima;
        std::vector<double> averages;
    };

    TemporalDataHelper();
    void SetDataSet(DataSet* dataSet) { m_DataSet = dataSet; }

    static QString GetIntensityFunctionName(Intensity_Functions function);

    double* GetMaximumBinnedItems(int attribute, double binCount, int first, int last);
    double* GetMinimumBinnedItems(int attribute, double binCount, int first, int last);
    double* GetAverageBinnedItems(int attribute, double binCount, int first, int last);
    double* GetMaximumBinnedItems(int attribute, double binCount);
    double* GetMinimumBinnedItems(int attribute, double binCount);
    double* GetAverageBinnedItems(int attribute, double binCount);
    // Null for a function other than 0, 1 or 2.
    double* GetBinnedItems(Intensity_Functions function, int attribute, double binCount, int first, int last);
    double* GetBinnedItems(Intensity_Functions function, int attribute, double binCount);

    // Maximum, minimum and average of every bin at once (the river views
    // draw all three): the same numbers as the three calls, one pass.
    BinSeries GetBinSeries(int attribute, double binCount, int first, int last);
    // The same into series, whose vectors keep their memory: a view that
    // bins again and again allocates nothing once they are large enough.
    void FillBinSeries(int attribute, double binCount, int first, int last, BinSeries& series);

    // Scales count values to 0..1 in place (smallest 0, largest 1; a zero
    // range counts as the float nearest 0.0001). Non-finite values take no
    // part in the range. Returns values.
    static double* NormalizeValues(double* values, int count);

    // Histogram of values per time bin: xSize rows (time bins over
    // first..last) of ySize value bands over the attribute's data range,
    // band 0 the lowest; counts normalised by NormalizeArray. A value below
    // the range (the stored minimum is single precision) counts in band 0,
    // one above it in the top band; NaN in none; a constant attribute puts
    // every value in band 0. A time bin whose rows are all NaN has NaN in
    // every band: no value, where an empty band counts 0.
    double** Get2DBinnedItems(int attribute, double xSize, double ySize, int first, int last);
    // The same histogram before NormalizeArray: values counted per band.
    double** Get2DBinnedCounts(int attribute, double xSize, double ySize, int first, int last);
    // Per-cell minima over the whole set, not normalised: column x holds
    // k = floor(rows / xSize) rows, cut top to bottom into ySize cells of
    // m = floor(k / ySize) rows each (m * ySize <= k, k * xSize <= rows).
    double** Get2DMinimumGrid(int attribute, double xSize, double ySize);
    // Scales the cells of the grid to 0..1 against the smallest and largest
    // cell of all rows but the last 20 (of no row when there are 20 or
    // fewer: then against cell [0][0] with range 0.0001). Cells of the last
    // 20 rows may leave 0..1; colour look-ups clamp them.
    static double** NormalizeArray(double** binnedItems, int xSize, int ySize);
    // A grid of zeros as the calls above make it, and its release.
    static double** NewGrid(int xSize, int ySize);
    static void FreeGrid(double** grid, int xSize);

    // Columns of pixels as a line view draws the rows: `columns` columns of
    // columnWidth pixels from x0, and xOf(row) the x at which the view's
    // time axis draws a row (never decreasing over first .. last - 1). Edge
    // c (0 < c < columns) is the first row drawn at or right of column c's
    // left edge; edge 0 is first and the last edge last, so rows drawn left
    // of x0 fall in the first column and rows right of the last column in
    // the last one. Empty without columns; costs about columns * log(rows)
    // calls of xOf, never a pass over the rows.
    static std::vector<int> ColumnEdges(int first, int last, int columns, double x0, double columnWidth,
                                        const std::function<double(int)>& xOf);
    // The reductions over such columns (edges.size() - 1 of them; rows
    // outside the attribute's rows are not read).
    double* GetBinnedItems(Intensity_Functions function, int attribute, const std::vector<int>& edges);
    void FillBinSeries(int attribute, const std::vector<int>& edges, BinSeries& series);
    // Value histogram per column (ySize bands over the data range, as
    // Get2DBinnedCounts counts them), before and after NormalizeArray.
    double** Get2DBinnedCounts(int attribute, const std::vector<int>& edges, double ySize);
    double** Get2DBinnedItems(int attribute, const std::vector<int>& edges, double ySize);
    // Per-cell minima: column x's rows cut top to bottom into ySize cells,
    // cell y holding rows edges[x] + floor(y * n / ySize) .. up to the next
    // cell's first row (n the column's rows); a cell that no row falls in
    // shows the row of its column drawn there.
    double** Get2DMinimumGrid(int attribute, const std::vector<int>& edges, double ySize);

    // Layout shared with the views.
    // Whole bins of a bin count (0 below 1, NaN or beyond kMaxBins).
    static int BinCount(double binCount);
    // Rows per bin for a range of span rows, capped as said above.
    static int ItemsPerBin(int span, double binCount);
    static constexpr int kMaxBins = 1 << 24;

private:
    // The readable rows of the attribute; null (and 0) when there are none.
    const double* Column(int attribute, int& rows) const;
    double* BinnedItems(Intensity_Functions function, int attribute, double binCount, int first, int last);
    // The rows column c of the edges reads, inside the attribute's rows:
    // its own, or the one drawn before it when it has none; from == to when
    // there is nothing to read.
    static void ColumnRows(const std::vector<int>& edges, int c, int rows, long long& from, long long& to);

    DataSet* m_DataSet = nullptr;
};

#endif // TEMPORALDATAHELPER_H
