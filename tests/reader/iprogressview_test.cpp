// The loading bars' 16-bit ranges: any count the readers report is scaled into them.
#include "reader/iprogressview.h"

#include <gtest/gtest.h>

#include "platform/logdirectory.h"
#include "reader/headlessprogressview.h"
#include "support/tempdir.h"

namespace talmo {
namespace {

class ProgressScaling : public testing::Test {
protected:
    ProgressScaling() { platform::setLogDirectory(logDir.path().string()); }
    ~ProgressScaling() override { platform::setLogDirectory(""); }

    test::TempDir logDir;
};

TEST_F(ProgressScaling, AnyTotalFitsTheBarAndEndsFull)
{
    constexpr long limit = IProgressView::barLimit;
    static_assert(limit == 65535);
    struct Case {
        std::uint64_t total;
        long range; // 0: scaled, anything from limit / 2 to limit
    };
    const Case cases[] = {
        {0, 1},           // an empty count is a bar of one step, not a busy bar
        {1, 1},
        {1000, 1000},     // a count that fits is kept as it is
        {65'535, 65'535},
        {65'536, 0},      // cut to 16 bits this was 0
        {131'072, 0},
        {200'000, 0},
        {4'294'967'296, 0},
        {10'000'000'000'000, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.total);
        HeadlessProgressView view;
        view.setFileTotal(c.total);
        view.setSpaceTotal(c.total);
        for (const HeadlessProgressView::Bar& bar : {view.file, view.space}) {
            if (c.range != 0) {
                EXPECT_EQ(bar.range, c.range);
            } else {
                EXPECT_GE(bar.range, limit / 2);
                EXPECT_LE(bar.range, limit);
            }
            EXPECT_EQ(bar.position, 0);
        }

        // The position follows the count in proportion, ends at the range, and stays within
        // 16 bits past the total.
        view.setFileDone(c.total / 2);
        EXPECT_NEAR(static_cast<double>(view.file.position), view.file.range * (c.total < 2 ? 0.0 : 0.5), 1.0);
        view.setFileDone(c.total);
        EXPECT_EQ(view.file.position, c.total == 0 ? 0 : view.file.range);
        view.setSpaceDone(c.total * 3 + 100);
        EXPECT_GE(view.space.position, view.space.range);
        EXPECT_LE(view.space.position, limit);
    }
}

} // namespace
} // namespace talmo
