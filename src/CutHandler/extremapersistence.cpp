#include "extremapersistence.h"

#include <algorithm>
#include <cmath>

namespace {

// The sweep's order: by value, equal values by index.
struct PersistenceOrder
{
    const float* v;
    bool operator()(int a, int b) const { return v[a] < v[b] || (v[a] == v[b] && a < b); }
};

} // namespace

bool ExtremaPersistence::RunPersistence(const std::vector<float>& values)
{
    m_Pairs.clear();
    if (values.empty())
        return false;
    // Missing samples are left out: the pairs are those of the values
    // present, joined over each gap, with their rows as given. A value that
    // is no number has no place in the order the sweep climbs.
    if (std::all_of(values.begin(), values.end(), [](float v) { return std::isfinite(v); })) {
        PairPresent(values);
        return true;
    }
    std::vector<int> rows;
    std::vector<float> present;
    for (size_t k = 0; k < values.size(); ++k) {
        if (std::isfinite(values[k])) {
            rows.push_back(int(k));
            present.push_back(values[k]);
        }
    }
    PairPresent(present);
    for (Pair& pair : m_Pairs) {
        pair.minIndex = rows[size_t(pair.minIndex)];
        pair.maxIndex = rows[size_t(pair.maxIndex)];
    }
    return true;
}

void ExtremaPersistence::PairPresent(const std::vector<float>& values)
{
    const int n = static_cast<int>(values.size());
    if (n == 0)
        return;
    const PersistenceOrder below{values.data()};
    auto lower = [&below](int a, int b) { return a < 0 ? b : (b < 0 ? a : (below(a, b) ? a : b)); };

    // From the left: for each sample, the lowest sample strictly between it
    // and the nearest higher sample on its left (-1 when there is none).
    // The stack holds samples of falling order, each with the lowest sample
    // of the stretch it closes.
    std::vector<int> leftLowest(static_cast<size_t>(n));
    std::vector<int> stack;
    std::vector<int> stretchLowest;
    stack.reserve(64);
    stretchLowest.reserve(64);
    for (int i = 0; i < n; ++i) {
        int lowest = -1;
        while (!stack.empty() && below(stack.back(), i)) {
            lowest = lower(lowest, stretchLowest.back());
            stack.pop_back();
            stretchLowest.pop_back();
        }
        leftLowest[static_cast<size_t>(i)] = lowest;
        stack.push_back(i);
        stretchLowest.push_back(lower(lowest, i));
    }

    // From the right, the same; a sample above both neighbours is where the
    // sweep joins two components, and the younger minimum (the higher one)
    // pairs with it.
    stack.clear();
    stretchLowest.clear();
    for (int i = n - 1; i >= 0; --i) {
        int lowest = -1;
        while (!stack.empty() && below(stack.back(), i)) {
            lowest = lower(lowest, stretchLowest.back());
            stack.pop_back();
            stretchLowest.pop_back();
        }
        if (i > 0 && i < n - 1 && below(i - 1, i) && below(i + 1, i)) {
            const int left = leftLowest[static_cast<size_t>(i)];
            const int younger = below(left, lowest) ? lowest : left;
            m_Pairs.push_back({younger, i, values[static_cast<size_t>(i)] - values[static_cast<size_t>(younger)]});
        }
        stack.push_back(i);
        stretchLowest.push_back(lower(lowest, i));
    }

    std::sort(m_Pairs.begin(), m_Pairs.end(), [](const Pair& a, const Pair& b) {
        return a.persistence < b.persistence || (a.persistence == b.persistence && a.minIndex < b.minIndex);
    });
}

bool ExtremaPersistence::GetPairedExtrema(std::vector<Pair>& out, float threshold, bool oneBasedIndices) const
{
    out.clear();
    if (m_Pairs.empty() || threshold < 0.0f)
        return false;
    size_t first = 0;
    if (threshold != 0.0f) {
        first = static_cast<size_t>(std::lower_bound(m_Pairs.begin(), m_Pairs.end(), threshold,
                                                     [](const Pair& p, float t) { return p.persistence < t; })
                                    - m_Pairs.begin());
    }
    if (first >= m_Pairs.size())
        return false;
    out.assign(m_Pairs.begin() + static_cast<std::ptrdiff_t>(first), m_Pairs.end());
    if (oneBasedIndices) {
        for (Pair& pair : out) {
            ++pair.minIndex;
            ++pair.maxIndex;
        }
    }
    return true;
}
