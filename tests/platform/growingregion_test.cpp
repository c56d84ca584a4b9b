#include "platform/growingregion.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>

namespace talmo::platform {
namespace {

// Each step's bytes are marked with the step's number; after every grow, the marks of all
// steps before are still there, and the new part is zero.
TEST(GrowingRegion, KeepsItsContentsAndZeroesTheNewPartAsItGrows)
{
    GrowingRegion region;
    EXPECT_EQ(region.data(), nullptr);
    const std::size_t sizes[] = {1, 4096, 5000, 3 * 1024 * 1024, 3 * 1024 * 1024 + 1, 40 * 1024 * 1024};
    std::size_t marked = 0;
    for (std::size_t step = 0; step < std::size(sizes); ++step) {
        region.growTo(sizes[step]);
        ASSERT_NE(region.data(), nullptr);
        ASSERT_GE(region.bytes(), sizes[step]);
        const auto* bytes = static_cast<unsigned char*>(region.data());
        for (std::size_t i = 0; i < marked; i += 997)
            ASSERT_NE(bytes[i], 0) << "step " << step << ", byte " << i;
        for (std::size_t i = marked; i < region.bytes(); i += 997)
            ASSERT_EQ(bytes[i], 0) << "step " << step << ", byte " << i;
        std::memset(static_cast<unsigned char*>(region.data()) + marked, static_cast<int>(step + 1),
                    region.bytes() - marked);
        marked = region.bytes();
    }
    const std::size_t before = region.bytes();
    region.growTo(1); // never shrinks
    EXPECT_EQ(region.bytes(), before);
    region.release();
    EXPECT_EQ(region.data(), nullptr);
    EXPECT_EQ(region.bytes(), 0u);
}

} // namespace
} // namespace talmo::platform
