#include <gtest/gtest.h>

#include <cstdlib>
#include <thread>

#include "platform/clock.h"
#include "platform/logdirectory.h"
#include "platform/messagebox.h"
#include "support/recordingmessagebox.h"

namespace talmo::platform {
namespace {

TEST(Platform, LogDirectoryChoice)
{
    unsetenv("TALMO_LOG_DIR");
    setLogDirectory("");
    EXPECT_EQ(logDirectory(), "/tmp");
    EXPECT_EQ(logFilePath("TiedostonAvaus.log"), "/tmp/TiedostonAvaus.log");

    setenv("TALMO_LOG_DIR", "/var/talmo", 1);
    EXPECT_EQ(logDirectory(), "/var/talmo");

    setLogDirectory("/home/user/logs/");
    EXPECT_EQ(logDirectory(), "/home/user/logs/");
    EXPECT_EQ(logFilePath("a.log"), "/home/user/logs/a.log");

    setLogDirectory("");
    unsetenv("TALMO_LOG_DIR");
}

TEST(Platform, MessageBoxHandlers)
{
    {
        test::RecordingMessageBox recorder;
        showMessageBox("ERROR", "text", MessageIcon::Error);
        ASSERT_EQ(recorder.messages.size(), 1u);
        EXPECT_EQ(recorder.messages[0].caption, "ERROR");
        EXPECT_EQ(recorder.messages[0].text, "text");
        EXPECT_EQ(recorder.messages[0].icon, MessageIcon::Error);
    }
    // Without a handler the message goes to stderr as "caption: text".
    testing::internal::CaptureStderr();
    showMessageBox("File load error", "File not found.");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "File load error: File not found.\n");
}

TEST(Platform, SystemClock)
{
    const Clock& clock = systemClock();
    std::int64_t frequency = 0;
    ASSERT_TRUE(clock.counterFrequency(frequency));
    EXPECT_EQ(frequency, 1'000'000'000);

    const std::int64_t c0 = clock.counter();
    const std::int64_t m0 = clock.milliseconds();
    const std::uint32_t t0 = clock.tickCount();
    clock.sleepMilliseconds(20);
    EXPECT_GE(clock.counter() - c0, 20'000'000);
    EXPECT_GE(clock.milliseconds() - m0, 20);
    EXPECT_GE(static_cast<std::uint32_t>(clock.tickCount() - t0), 20u);

    const std::tm now = clock.localTime();
    EXPECT_GE(now.tm_year + 1900, 2024);
}

} // namespace
} // namespace talmo::platform
