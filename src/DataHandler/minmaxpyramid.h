#ifndef MINMAXPYRAMID_H
#define MINMAXPYRAMID_H

#include <cstddef>
#include <vector>

// Minimum and maximum of a column of values over blocks of rows, level
// over level (32 rows, then 4 times as many per level), so that the extremes
// of any row range come from a few dozen entries instead of every row.
// Plots use it to draw one pixel column of a very long series at a cost
// that does not grow with the rows under it. The data set builds one per
// column and revision and hands it, const, to every view that draws the
// column (DataSet::GetColumnSummary).
//
// Extremes are kept in double precision, as the column holds them: a
// narrow range of large values (a barometer stepping by 0.0001 hPa) keeps
// its steps. Memory: about 2/3 byte per row. Non-finite values (also
// doubles beyond the float range, which no plot draws) are ignored.
class MinMaxPyramid
{
public:
    static constexpr int kBaseBlock = 32;
    static constexpr int kFanOut = 4;

    // Summarises values[0 .. count). The pyramid keeps no pointer to them,
    // but MinMax reads the same array for the rows of partial blocks.
    void Build(const double* values, int count);
    void Clear();
    bool IsEmpty() const { return m_Levels.empty(); }
    int GetCount() const { return m_Count; }
    // Bytes held by the summaries.
    size_t GetMemoryUsage() const;

    // Extremes of values[from .. to) (the array the pyramid was built on).
    // Returns false, leaving lo and hi alone, when no value there is finite.
    bool MinMax(const double* values, int from, int to, double& lo, double& hi) const;

    // The same by a plain scan, for arrays without a pyramid.
    static bool ScanMinMax(const double* values, int from, int to, double& lo, double& hi);
    // Extremes of the finite values of values[0 .. count) in double
    // precision, as the axes of raw series take them (a value beyond the
    // float range counts). Returns false, leaving lo and hi alone, when
    // there is none (also for null values).
    static bool ScanFinite(const double* values, int count, double& lo, double& hi);

private:
    struct Extremes
    {
        double lo;
        double hi;
    };
    void QueryBlocks(size_t level, long long a, long long b, double& lo, double& hi) const;
    static void ScanBlocks(const std::vector<Extremes>& blocks, long long a, long long b, double& lo, double& hi);

    std::vector<std::vector<Extremes>> m_Levels;
    int m_Count = 0;
};

#endif // MINMAXPYRAMID_H
