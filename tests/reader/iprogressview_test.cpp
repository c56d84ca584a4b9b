// The loading bars' 16-bit ranges: any count the readers report is scaled into them.
#include "reader/iprogressview.h"

#include <gtest/gtest.h>

#include <vector>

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

// Every position a bar is given, in order.
class RecordingView : public HeadlessProgressView {
public:
    void SetFilePos(long position) override
    {
        HeadlessProgressView::SetFilePos(position);
        filePositions.push_back(position);
    }
    void SetSpacePos(long position) override
    {
        HeadlessProgressView::SetSpacePos(position);
        spacePositions.push_back(position);
    }
    std::vector<long> filePositions, spacePositions;
};

TEST_F(ProgressScaling, EachPositionIsGivenOnceWhileItHolds)
{
    struct Case {
        std::uint64_t total;
        std::uint64_t step; // the count grows by this per report
    };
    const Case cases[] = {{1000, 1}, {200'000, 1}, {10'000'000'000'000, 997'000'000}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.total);
        RecordingView view;
        view.setFileTotal(c.total);
        view.setSpaceTotal(c.total);
        std::vector<long> expected;
        HeadlessProgressView reference;
        reference.setFileTotal(c.total);
        for (std::uint64_t done = 0; done <= c.total + c.step; done += c.step) {
            view.setFileDone(done);
            view.setFileDone(done); // a repeat changes nothing
            view.setSpaceDone(done);
            reference.setFileDone(done);
            if (expected.empty() || expected.back() != reference.file.position)
                expected.push_back(reference.file.position);
        }
        EXPECT_EQ(view.filePositions, expected);
        EXPECT_EQ(view.spacePositions, expected);
        EXPECT_EQ(view.file.position, reference.file.position);

        // A new total starts the bar again: its first position is given even when it is the
        // position shown before.
        view.setFileTotal(c.total);
        view.setFileDone(c.total + c.step);
        EXPECT_EQ(view.filePositions.back(), reference.file.position);
        EXPECT_EQ(view.filePositions.size(), expected.size() + 1);
    }
}

} // namespace
} // namespace talmo
