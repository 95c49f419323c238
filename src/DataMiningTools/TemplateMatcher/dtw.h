#ifndef DTW_H
#define DTW_H

class DataSet;
class SignalTemplateDataObject;

// Dynamic-time-warping distance of one template against windows of one data
// attribute. No window uses it; it stands beside the correlation matcher.
class DTW
{
public:
    DTW(DataSet* data, SignalTemplateDataObject* signal);

    // For every position k of [from, to): results[k - from] = the distance of
    // the rows k .. min(k + m, rows) - 1, then min-max normalised over the
    // range (a span of 0 counts as 1). False when the rows lie outside the
    // data or the template or attribute is missing.
    bool ComputeDTW(int attID, float* results, int from, int to);

    // The warping distance of rows [start, end) against the signal; -1 when
    // the arguments lie outside the data.
    double ComputeDistance(DataSet* data, int attID, int start, int end, const double* signal, int signalLength);

private:
    DataSet* m_Data = nullptr;
    SignalTemplateDataObject* m_Signal = nullptr;
};

#endif // DTW_H
