#ifndef LOCALVARIANCESEGMENTER_H
#define LOCALVARIANCESEGMENTER_H

#include <QList>

class DataSet;
class ProgressReporter;

// Finds sharp transitions in three acceleration channels: each is smoothed by
// windowed means, the local variance of the smoothed channels is combined
// into one magnitude, magnitudes below the threshold count as 0, and every
// local maximum of the magnitude whose persistence reaches the threshold is a
// cut row.
//
// Window sums come from running sums (suffix plus prefix, never a
// subtraction), so the work is one pass per channel whatever the windows,
// made chunk by chunk so that a week of rows needs no buffer as long as the
// data but the magnitude.
class LocalVarianceSegmenter
{
public:
    LocalVarianceSegmenter() = default;

    void SetDataSet(DataSet* data) { m_DataSet = data; }
    QList<int>* GetCuts() { return &m_Cuts; }
    // Rows of the last computation whose magnitude has a value: the others'
    // windows hold missing samples.
    int GetMeasuredRows() const { return m_Measured; }
    // False (no cuts) when an attribute is out of range, a window or the
    // step is below 1, or a window is not shorter than the data, and when
    // the reporter (given the rows done chunk by chunk, a few milliseconds
    // apart) reports a cancel.
    bool Compute(const int attributes[3], int smoothingWindow, int smoothingStep, int varianceWindow, double threshold,
                 ProgressReporter* progress = nullptr);
    // Population variance of values[start .. start + window - 1], summed in
    // single precision.
    static float Variance(int start, const double* values, int window);
    // Sum of the attribute over rows [start, start + window); 0 for a window
    // below 1 or rows outside the data.
    float WindowSum(int start, int attribute, int window) const;

private:
    DataSet* m_DataSet = nullptr;
    QList<int> m_Cuts;
    int m_Measured = 0;
};

#endif // LOCALVARIANCESEGMENTER_H
