#ifndef DATATRANSFORMER_H
#define DATATRANSFORMER_H

#include <cstdint>

class DataSet;

// Signal preparation for correlation: a plain copy (type 0), the first
// difference (type 1) or the signal minus its 32-sample moving mean (type 2),
// of a row range of one attribute or of an array of template values; and the
// running mean and running root mean square over a window, one entry per row.
//
// Window convention of the running statistics (window w >= 1, h = (w - 1) / 2):
// the window of position k covers k - h .. k - h + w - 1, so for even w it
// reaches one position further after k than before it. Only positions whose
// whole window lies in the range have a value; the others hold 0.
//
// Returned arrays are made with new[] and belong to the caller. Arguments
// outside the data (rows, attribute, window, type) give a null array instead
// of a read outside it.
class DataTransformer
{
public:
    explicit DataTransformer(int type);

    int GetType() const { return m_Type; }

    // The transform of the values of attribute attId in rows [startID, endID).
    double* TransformData(DataSet* data, int startID, int endID, int attId, int& dataOutSize);
    // The transform of all rows of the attribute.
    double* TransformData(DataSet* data, int attId, int& dataOutSize);
    // The transform of `length` values.
    double* TransformSignal(const double* signal, int length, int& outSize);
    // First difference of rows [startID, endID): endID - startID - 1 values.
    double* computeDerivative(DataSet* data, int startID, int endID, int attId, int& dataOutSize);

    // Running mean of the attribute over rows [from, to), one entry per row
    // of the data set (entry k belongs to row k).
    double* computeRunningMean(DataSet* data, int attribute, int from, int to, int window);
    // The same, summing every window afresh (slow; kept as a reference form).
    double* computeRunningMeanDirect(DataSet* data, int attribute, int from, int to, int window);
    // Running root mean square of n values: n entries.
    double* computeRunningStd(const double* data, int n, int window);

    // The sums of w consecutive values (or of their squares) for the windows
    // that start at positions first .. last - 1 of a series: out[s - first]
    // = sum of v(s) .. v(s + w - 1). The series is given from position `base`
    // on (values[0] is position base) and only positions first ..
    // last + w - 2 are read.
    //
    // Each window sum is a suffix of one run of w positions plus a prefix of
    // the next, the runs starting at the multiples of w counted from
    // position 0. So no sum ever subtracts: a large value cannot leave
    // cancellation behind it (a sum of squares can neither drift nor go
    // negative), every window's rounding is that of at most w additions, and
    // a sum does not depend on which range it was computed in: the template
    // matcher gets the same numbers block by block as this class gets for the
    // whole series.
    static void WindowSums(const double* values, std::int64_t base, std::int64_t first,
                           std::int64_t last, int w, double* out);
    static void WindowSquareSums(const double* values, std::int64_t base, std::int64_t first,
                                 std::int64_t last, int w, double* out);

private:
    double* Transform(const double* values, int n, int& outSize) const;

    int m_Type = 0;
};

#endif // DATATRANSFORMER_H
