#ifndef EXTREMAPERSISTENCE_H
#define EXTREMAPERSISTENCE_H

#include <vector>

class ProgressReporter;

// Topological persistence of the minima and maxima of a sequence: sweeping
// the values from the lowest up (equal values by index), every local minimum
// starts a component and every local maximum joins two, pairing itself with
// the minimum of the younger one. The persistence of a pair is the height of
// the maximum above that minimum; the global minimum stays unpaired.
//
// The pairs are found without the sweep: the component that reaches a
// maximum from one side is the stretch of lower values up to the nearest
// higher one, so its minimum comes from a monotone stack, once from the left
// and once from the right. Two sequential passes give exactly the sweep's
// pairs (tst_cutautomation checks them against the sweep).
class ExtremaPersistence
{
public:
    struct Pair
    {
        int minIndex;
        int maxIndex;
        float persistence;
    };

    // False for empty data, and (no pairs) when the reporter, asked every
    // million samples or so, reports a cancel. Each run starts afresh. A value that is not
    // finite is a missing sample: it is left out, and the pairs are those of
    // the values present taken as one sequence, with the indices of the
    // values given (so no missing sample is ever an extremum, and none splits
    // a component).
    bool RunPersistence(const std::vector<float>& values, const ProgressReporter* progress = nullptr);
    // The pairs whose persistence reaches the threshold (0: all), in
    // ascending persistence. False when none qualifies or the threshold is
    // negative.
    bool GetPairedExtrema(std::vector<Pair>& out, float threshold, bool oneBasedIndices) const;
    // Every pair, by ascending persistence, equal persistence by the index
    // of the minimum.
    const std::vector<Pair>& GetPairs() const { return m_Pairs; }

private:
    // The pairs of a sequence without missing samples; false when cancelled.
    bool PairPresent(const std::vector<float>& values, const ProgressReporter* progress);

    std::vector<Pair> m_Pairs;
};

#endif // EXTREMAPERSISTENCE_H
