// The depth order of a frame: the gathered instances sorted by their float keys, nearest
// first, equal keys in the order they were gathered. A radix sort over the keys' bits: linear
// in the count, and with its buffer kept between frames it allocates nothing once warm.
#pragma once

#include <array>
#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

namespace talmo {

template <typename Value>
class DepthOrder {
public:
    using Item = std::pair<float, Value>;

    // Sorts items by key, ascending; stable. -0 and +0 are one key.
    void sort(std::vector<Item>& items)
    {
        const std::size_t n = items.size();
        if (n < 2)
            return;
        m_scratch.resize(n);
        // Three passes of 11, 11 and 10 bits: one pass fewer over the items than bytes take,
        // with counts that still fit the first-level cache.
        std::array<std::array<std::uint32_t, digitValues>, passes> counts{};
        for (const Item& item : items) {
            const std::uint32_t key = orderedBits(item.first);
            for (int pass = 0; pass < passes; ++pass)
                ++counts[pass][digit(key, pass)];
        }
        std::vector<Item>* from = &items;
        std::vector<Item>* to = &m_scratch;
        for (int pass = 0; pass < passes; ++pass) {
            auto& count = counts[pass];
            // A digit that all keys share orders nothing.
            if (count[digit(orderedBits(items[0].first), pass)] == n)
                continue;
            std::uint32_t offset = 0;
            for (std::uint32_t& c : count)
                offset += std::exchange(c, offset);
            for (const Item& item : *from)
                (*to)[count[digit(orderedBits(item.first), pass)]++] = item;
            std::swap(from, to);
        }
        if (from != &items)
            items.swap(m_scratch);
    }

private:
    static constexpr int passes = 3;
    static constexpr int digitBits = 11;
    static constexpr std::size_t digitValues = std::size_t{1} << digitBits;

    static std::uint32_t digit(std::uint32_t key, int pass)
    {
        return (key >> (digitBits * pass)) & (digitValues - 1);
    }

    // The key's bits as an unsigned number in the order of the floats: negative ones turned
    // over, positive ones above them.
    static std::uint32_t orderedBits(float key)
    {
        key += 0.0f; // -0 becomes +0
        std::uint32_t bits;
        std::memcpy(&bits, &key, sizeof bits);
        return (bits & 0x80000000u) ? ~bits : bits | 0x80000000u;
    }

    std::vector<Item> m_scratch;
};

} // namespace talmo
