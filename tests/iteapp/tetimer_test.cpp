/*
 * Drives the timer with a scripted clock to check which time source it picks and how it turns
 * counter readings into elapsed time. Init chooses between the high-resolution counter and the
 * millisecond clock, Reset sets the start mark, and Update takes the reading that the elapsed
 * getters measure against that mark. Tests refill the fake's list of readings just before the call
 * that consumes them. The last test runs on the real clock.
 */
#include "iteapp/tetimer.h"

#include <gtest/gtest.h>

#include "support/fakeclock.h"

namespace talmo {
namespace {

using test::FakeClock;

constexpr std::int64_t nsPerMs = 1'000'000;

TEST(TETimer, CalibrationBounds)
{
    struct Case {
        std::int64_t sleptMs;
        bool keepsCounter;
    };
    // Calibration compares two counter readings taken around a 100 ms sleep, and keeps the counter
    // when they differ by 75 to 125 ms inclusive. For 74 the readings are 5 ms and 79 ms, so the
    // timer falls back to 1000 ticks a second.
    const Case cases[] = {{74, false}, {75, true}, {100, true}, {125, true}, {126, false}, {0, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sleptMs);
        FakeClock clock;
        clock.counterReads = {5 * nsPerMs, (5 + c.sleptMs) * nsPerMs};
        TETimer timer(clock);
        timer.Init(true);
        EXPECT_EQ(clock.sleptMilliseconds, 100);
        EXPECT_EQ(timer.usesHighResolutionCounter(), c.keepsCounter);
        EXPECT_EQ(timer.GetFrequency(), c.keepsCounter ? 1'000'000'000 : 1000);
    }
}

TEST(TETimer, CalibrationTruncatesToWholeMilliseconds)
{
    // 125.9 ms reads as 125 and is accepted; 74.9 ms reads as 74 and is not.
    FakeClock clock;
    clock.counterReads = {0, 125 * nsPerMs + 900'000};
    TETimer timer(clock);
    timer.Init(true);
    EXPECT_TRUE(timer.usesHighResolutionCounter());

    // A second Init on the same timer calibrates afresh; the earlier acceptance does not carry
    // over.
    clock.counterReads = {0, 74 * nsPerMs + 900'000};
    timer.Init(true);
    EXPECT_FALSE(timer.usesHighResolutionCounter());
}

TEST(TETimer, WithoutCalibrationOrCounter)
{
    FakeClock clock;
    TETimer timer(clock);
    timer.Init(false);
    EXPECT_TRUE(timer.usesHighResolutionCounter());
    EXPECT_EQ(clock.sleptMilliseconds, 0);

    // With no counter there is nothing to calibrate, so Init must not spend time sleeping even
    // when calibration is asked for.
    clock.hasCounter = false;
    timer.Init(true);
    EXPECT_FALSE(timer.usesHighResolutionCounter());
    EXPECT_EQ(timer.GetFrequency(), 1000);
    EXPECT_EQ(clock.sleptMilliseconds, 0);
}

TEST(TETimer, HighResolutionMeasuresInThreeUnits)
{
    FakeClock clock;
    TETimer timer(clock);
    timer.Init(false);

    clock.counterReads = {1000 * nsPerMs};
    timer.Reset();
    clock.counterReads = {1025 * nsPerMs};
    timer.Update();
    EXPECT_FLOAT_EQ(timer.GetElapsedSeconds(), 0.025f);
    EXPECT_FLOAT_EQ(timer.GetElapsedMilliseconds(), 25.0f);
    EXPECT_FLOAT_EQ(timer.GetElapsedMicroseconds(), 25000.0f);
    EXPECT_EQ(timer.GetCounter(), 1025 * nsPerMs);
    // A time stamp truncated to whole milliseconds.
    clock.counterReads = {1025 * nsPerMs + nsPerMs / 2};
    EXPECT_EQ(timer.GetTimeMilliseconds(), 1025);
}

TEST(TETimer, MillisecondClockFallback)
{
    FakeClock clock;
    clock.hasCounter = false;
    TETimer timer(clock);
    timer.Init(true);

    // Ticks are milliseconds here: 8000 - 7000 = 1000 ticks at 1000 a second gives 1 s.
    clock.millisecondReads = {7000};
    clock.counterReads = {-1}; // the high-resolution counter must not be read any more
    timer.Reset();
    clock.millisecondReads = {8000};
    timer.Update();
    EXPECT_FLOAT_EQ(timer.GetElapsedSeconds(), 1.0f);
    EXPECT_FLOAT_EQ(timer.GetElapsedMilliseconds(), 1000.0f);
    EXPECT_FLOAT_EQ(timer.GetElapsedMicroseconds(), 1000000.0f);
    EXPECT_EQ(timer.GetCounter(), 8000);
    EXPECT_EQ(timer.GetTimeMilliseconds(), 8000);
}

TEST(TETimer, UpdateWaitsForTheCounterToMove)
{
    FakeClock clock;
    TETimer timer(clock);
    timer.Init(false);

    // The counter stands still for three reads after the reset, then moves by one tick.
    clock.counterReads = {500, 500, 500, 500, 501};
    timer.Reset();
    timer.Update();
    // The fake keeps its last reading instead of removing it, so one entry left means Update read
    // on until it met 501. Stopping sooner would give an elapsed time of zero; here it is one
    // tick, 1 ns.
    EXPECT_TRUE(clock.counterReads.size() == 1);
    EXPECT_GT(timer.GetElapsedMicroseconds(), 0.0f);
    EXPECT_FLOAT_EQ(timer.GetElapsedSeconds(), 1e-9f);
}

TEST(TETimer, UpdateDoesNotMoveTheStartMark)
{
    FakeClock clock;
    TETimer timer(clock);
    timer.Init(false);
    clock.counterReads = {0};
    timer.Reset();
    clock.counterReads = {10 * nsPerMs};
    timer.Update();
    clock.counterReads = {30 * nsPerMs};
    timer.Update();
    // Measured from the mark at 0; had the first Update moved it to 10 ms, this would be 20.
    EXPECT_FLOAT_EQ(timer.GetElapsedMilliseconds(), 30.0f);

    // The frame loop's order, Update then Reset, measures each frame on its own.
    timer.Reset();
    clock.counterReads = {55 * nsPerMs};
    timer.Update();
    EXPECT_FLOAT_EQ(timer.GetElapsedMilliseconds(), 25.0f);
}

TEST(TETimer, SystemClockMeasuresRealTime)
{
    TETimer timer;
    timer.Init(true);
    timer.Reset();
    timer.Update();
    // Holds even though Update follows Reset at once, because Update waits for the counter to
    // move. The upper bound is wide so that a busy machine does not fail the test.
    EXPECT_GT(timer.GetElapsedSeconds(), 0.0f);
    EXPECT_LT(timer.GetElapsedSeconds(), 60.0f);
}

} // namespace
} // namespace talmo
