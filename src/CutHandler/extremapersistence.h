#ifndef EXTREMAPERSISTENCE_H
#define EXTREMAPERSISTENCE_H

#include <vector>

// Topological persistence of the minima and maxima of a sequence: sweeping
// the values from the lowest up, every local minimum starts a component and
// every local maximum joins two, pairing itself with the minimum of the
// younger one. The persistence of a pair is the height of the maximum above
// that minimum; the global minimum stays unpaired.
class ExtremaPersistence
{
public:
    struct SortedValue
    {
        int index;
        float value;
    };
    struct Component
    {
        int left;
        int right;
        int minIndex;
        float minValue;
        bool alive;
    };
    struct Pair
    {
        int minIndex;
        int maxIndex;
        float persistence;
    };

    // False for empty data. Each run starts from cleared arrays.
    bool RunPersistence(const std::vector<float>& values);
    // The pairs whose persistence reaches the threshold (0: all), in
    // ascending persistence. False when none qualifies or the threshold is
    // negative.
    bool GetPairedExtrema(std::vector<Pair>& out, float threshold, bool oneBasedIndices) const;
    const std::vector<Pair>& GetPairs() const { return m_Pairs; }

private:
    void SortByValue();
    void CreateComponent(int i);
    void ExtendComponent(int component, int i);
    void AddPair(int a, int b);
    void MergeComponents(int a, int b);

    std::vector<float> m_Data;
    std::vector<SortedValue> m_Sorted;
    std::vector<int> m_Colors;
    std::vector<Component> m_Components;
    std::vector<Pair> m_Pairs;
    int m_ComponentCount = 0;
};

#endif // EXTREMAPERSISTENCE_H
