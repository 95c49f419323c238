#include "extremapersistence.h"

#include "Common/progressreporter.h"

#include <algorithm>
#include <cmath>

namespace {

// The sweep's order: by value, equal values by index.
struct PersistenceOrder
{
    const float* v;
    bool operator()(int a, int b) const { return v[a] < v[b] || (v[a] == v[b] && a < b); }
};

// Samples (or pairs) between two looks at the reporter: a few milliseconds.
constexpr int kPersistenceSlice = 1 << 20;

bool PersistenceCancelled(const ProgressReporter* progress)
{
    return progress && progress->Cancelled();
}

// Sorts in slices of kPersistenceSlice, then merges them, asking the
// reporter between steps; the order is total, so the result is std::sort's.
template <typename Less>
bool PersistenceSort(std::vector<ExtremaPersistence::Pair>& pairs, Less less, const ProgressReporter* progress)
{
    const std::size_t n = pairs.size();
    const std::size_t slice = kPersistenceSlice;
    for (std::size_t b = 0; b < n; b += slice) {
        std::sort(pairs.begin() + std::ptrdiff_t(b), pairs.begin() + std::ptrdiff_t(std::min(n, b + slice)), less);
        if (PersistenceCancelled(progress))
            return false;
    }
    for (std::size_t width = slice; width < n; width *= 2) {
        for (std::size_t low = 0; low + width < n; low += 2 * width) {
            std::inplace_merge(pairs.begin() + std::ptrdiff_t(low), pairs.begin() + std::ptrdiff_t(low + width),
                               pairs.begin() + std::ptrdiff_t(std::min(n, low + 2 * width)), less);
            if (PersistenceCancelled(progress))
                return false;
        }
    }
    return true;
}

} // namespace

bool ExtremaPersistence::RunPersistence(const std::vector<float>& values, const ProgressReporter* progress)
{
    m_Pairs.clear();
    if (values.empty())
        return false;
    // Missing samples are left out: the pairs are those of the values
    // present, joined over each gap, with their rows as given. A value that
    // is no number has no place in the order the sweep climbs.
    if (std::all_of(values.begin(), values.end(), [](float v) { return std::isfinite(v); })) {
        return PairPresent(values, progress);
    }
    std::vector<int> rows;
    std::vector<float> present;
    for (size_t k = 0; k < values.size(); ++k) {
        if (std::isfinite(values[k])) {
            rows.push_back(int(k));
            present.push_back(values[k]);
        }
    }
    if (!PairPresent(present, progress))
        return false;
    for (Pair& pair : m_Pairs) {
        pair.minIndex = rows[size_t(pair.minIndex)];
        pair.maxIndex = rows[size_t(pair.maxIndex)];
    }
    return true;
}

bool ExtremaPersistence::PairPresent(const std::vector<float>& values, const ProgressReporter* progress)
{
    const int n = static_cast<int>(values.size());
    if (n == 0)
        return true;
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
        if (i % kPersistenceSlice == 0 && PersistenceCancelled(progress))
            return false;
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
        if (i % kPersistenceSlice == 0 && PersistenceCancelled(progress)) {
            m_Pairs.clear();
            return false;
        }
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

    const auto order = [](const Pair& a, const Pair& b) {
        return a.persistence < b.persistence || (a.persistence == b.persistence && a.minIndex < b.minIndex);
    };
    if (!PersistenceSort(m_Pairs, order, progress)) {
        m_Pairs.clear();
        return false;
    }
    return true;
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
