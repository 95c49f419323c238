#include "extremapersistence.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace {

// The bits of a float as an unsigned number that orders like the value
// (-0 as +0, so that they tie and fall back to the index).
std::uint32_t PersistenceOrderedBits(float value)
{
    if (value == 0.0f)
        value = 0.0f;
    std::uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    return (bits & 0x80000000u) ? ~bits : (bits | 0x80000000u);
}

} // namespace

// Ascending value, equal values by ascending index: one 64-bit key per
// sample (value bits above the index) sorted by a least-significant-digit
// radix sort, 16 bits a pass, passes whose digit is the same for every key
// skipped. Linear in the samples, which a comparison sort of a week of data
// is not.
void ExtremaPersistence::SortByValue()
{
    const size_t n = m_Data.size();
    std::vector<std::uint64_t> keys(n);
    std::vector<std::uint64_t> buffer(n);
    for (size_t i = 0; i < n; ++i)
        keys[i] = (std::uint64_t(PersistenceOrderedBits(m_Data[i])) << 32) | std::uint64_t(i);
    std::vector<size_t> counts(1u << 16);
    for (int shift = 0; shift < 64; shift += 16) {
        std::fill(counts.begin(), counts.end(), 0);
        for (std::uint64_t key : keys)
            ++counts[(key >> shift) & 0xffffu];
        if (counts[(keys[0] >> shift) & 0xffffu] == n)
            continue; // every key has this digit: the order stays
        size_t position = 0;
        for (size_t& count : counts) {
            const size_t c = count;
            count = position;
            position += c;
        }
        for (std::uint64_t key : keys)
            buffer[counts[(key >> shift) & 0xffffu]++] = key;
        keys.swap(buffer);
    }
    std::vector<std::uint64_t>().swap(buffer);
    m_Sorted.resize(n);
    for (size_t i = 0; i < n; ++i) {
        const int index = static_cast<int>(keys[i] & 0xffffffffu);
        m_Sorted[i] = {index, m_Data[static_cast<size_t>(index)]};
    }
}

bool ExtremaPersistence::RunPersistence(const std::vector<float>& values)
{
    m_Data = values;
    const int n = static_cast<int>(m_Data.size());
    m_Sorted.clear();
    m_Colors.assign(m_Data.size(), -1);
    m_Components.clear();
    m_Pairs.clear();
    m_Components.reserve(static_cast<size_t>(n / 20 + 1));
    m_Pairs.reserve(static_cast<size_t>(n / 20 + 1));
    m_ComponentCount = 0;
    if (n == 0)
        return false;

    SortByValue();

    for (const SortedValue& sample : m_Sorted) {
        const int i = sample.index;
        if (n == 1) {
            CreateComponent(0);
            break;
        }
        if (i == 0) {
            if (m_Colors[1] == -1)
                CreateComponent(i);
            else
                ExtendComponent(m_Colors[1], i);
        } else if (i == n - 1) {
            if (m_Colors[static_cast<size_t>(n - 2)] == -1)
                CreateComponent(i);
            else
                ExtendComponent(m_Colors[static_cast<size_t>(n - 2)], i);
        } else {
            const int left = m_Colors[static_cast<size_t>(i - 1)];
            const int right = m_Colors[static_cast<size_t>(i + 1)];
            if (left == -1 && right == -1) {
                CreateComponent(i);
            } else if (left != -1 && right == -1) {
                ExtendComponent(left, i);
            } else if (left == -1) {
                ExtendComponent(right, i);
            } else {
                // A maximum: it pairs with the minimum of the younger component
                // (the higher minimum; the right one on equal minima).
                const Component& l = m_Components[static_cast<size_t>(left)];
                const Component& r = m_Components[static_cast<size_t>(right)];
                const int younger = l.minValue > r.minValue ? left : right;
                AddPair(i, m_Components[static_cast<size_t>(younger)].minIndex);
                MergeComponents(left, right);
                m_Colors[static_cast<size_t>(i)] = m_Colors[static_cast<size_t>(i - 1)];
            }
        }
    }

    std::sort(m_Pairs.begin(), m_Pairs.end(), [](const Pair& a, const Pair& b) {
        return a.persistence < b.persistence || (a.persistence == b.persistence && a.minIndex < b.minIndex);
    });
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

void ExtremaPersistence::CreateComponent(int i)
{
    m_Components.push_back({i, i, i, m_Data[static_cast<size_t>(i)], true});
    m_Colors[static_cast<size_t>(i)] = m_ComponentCount;
    ++m_ComponentCount;
}

void ExtremaPersistence::ExtendComponent(int component, int i)
{
    Component& c = m_Components[static_cast<size_t>(component)];
    if (i + 1 == c.left)
        c.left = i;
    else if (i - 1 == c.right)
        c.right = i;
    m_Colors[static_cast<size_t>(i)] = component;
}

void ExtremaPersistence::AddPair(int a, int b)
{
    const float va = m_Data[static_cast<size_t>(a)];
    const float vb = m_Data[static_cast<size_t>(b)];
    const bool aIsMin = va < vb || (va == vb && a < b);
    const int minIndex = aIsMin ? a : b;
    const int maxIndex = aIsMin ? b : a;
    m_Pairs.push_back(
        {minIndex, maxIndex, m_Data[static_cast<size_t>(maxIndex)] - m_Data[static_cast<size_t>(minIndex)]});
}

void ExtremaPersistence::MergeComponents(int a, int b)
{
    Component& ca = m_Components[static_cast<size_t>(a)];
    Component& cb = m_Components[static_cast<size_t>(b)];
    const bool aSurvives = ca.minValue < cb.minValue || (ca.minValue == cb.minValue && a < b);
    Component& survivor = aSurvives ? ca : cb;
    Component& dying = aSurvives ? cb : ca;
    const int survivorId = aSurvives ? a : b;
    dying.alive = false;
    m_Colors[static_cast<size_t>(dying.left)] = survivorId;
    m_Colors[static_cast<size_t>(dying.right)] = survivorId;
    if (survivor.minIndex <= dying.minIndex)
        survivor.right = dying.right;
    else
        survivor.left = dying.left;
}
