#ifndef DATATRANSFORMER_H
#define DATATRANSFORMER_H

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
// Missing samples (values that are not finite) are left out, never spread: a
// transformed value whose inputs hold one has no value, and so has a
// running mean or root mean square whose window holds one; every other value
// is that of the same data without the missing samples.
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

private:
    double* Transform(const double* values, int n, int& outSize) const;

    int m_Type = 0;
};

#endif // DATATRANSFORMER_H
