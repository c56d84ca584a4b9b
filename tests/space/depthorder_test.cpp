#include "space/depthorder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

namespace talmo {
namespace {

// The frame's order is the one a stable sort by key gives: nearest first, and equal keys
// (instances at one depth, a diagram and its plane's elements) in the order they came.
TEST(DepthOrder, SortsAsAStableSortByKey)
{
    std::mt19937 random(7);
    std::uniform_int_distribution<int> pick(0, 40);
    const float keys[] = {-1e9f, -250.5f, -3.0f, -0.0f, 0.0f, 1e-30f, 0.5f, 0.5f, 2.0f, 199.75f, 200.0f, 1e9f};
    DepthOrder<int> order;
    for (const std::size_t n : {0u, 1u, 2u, 7u, 300u, 5000u}) {
        std::vector<std::pair<float, int>> items;
        for (std::size_t i = 0; i < n; ++i) {
            const std::size_t k = static_cast<std::size_t>(pick(random));
            // Mostly a few repeated keys, so that ties are common; the rest anywhere.
            const float key = k < std::size(keys) ? keys[k] : std::uniform_real_distribution<float>(-500, 500)(random);
            items.emplace_back(key, static_cast<int>(i));
        }
        std::vector<std::pair<float, int>> expected = items;
        std::stable_sort(expected.begin(), expected.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        order.sort(items);
        ASSERT_EQ(items.size(), expected.size());
        for (std::size_t i = 0; i < n; ++i)
            ASSERT_EQ(items[i].second, expected[i].second) << "n " << n << " at " << i;
    }
}

} // namespace
} // namespace talmo
