/*
 * These tests check where log files go, where message boxes are shown and how the system clock
 * counts. The first drives its choices through real environment variables and a process-wide
 * option, so it saves the variables, points HOME at a temporary folder and clears the option
 * before and after. The others use a recording handler, captured stderr and a short real sleep.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>

#include "platform/clock.h"
#include "platform/logdirectory.h"
#include "platform/messagebox.h"
#include "support/recordingmessagebox.h"
#include "support/tempdir.h"

namespace talmo::platform {
namespace {

// Restores an environment variable at the end of a test.
class SavedVariable {
public:
    // Keeps the pointer and not a copy of the name, so the name must outlive the object; the
    // string literals used here do.
    explicit SavedVariable(const char* name) : m_name(name)
    {
        // A null result means the variable was unset, which differs from set but empty. The value
        // is copied because a later setenv may invalidate what getenv returned.
        if (const char* value = std::getenv(name))
            m_value = value;
    }
    ~SavedVariable()
    {
        if (m_value)
            setenv(m_name, m_value->c_str(), 1);
        else
            unsetenv(m_name);
    }

private:
    const char* m_name;
    std::optional<std::string> m_value;
};

// Gives the permission bits without the file type. The status starts zeroed, so a path that stat
// cannot read gives 0 and fails a comparison with 0700.
mode_t modeOf(const std::filesystem::path& path)
{
    struct stat status {};
    stat(path.c_str(), &status);
    return status.st_mode & 07777;
}

TEST(Platform, LogDirectoryChoice)
{
    const SavedVariable home("HOME"), state("XDG_STATE_HOME"), chosen("TALMO_LOG_DIR");
    test::TempDir dir;
    setenv("HOME", dir.path().c_str(), 1);
    unsetenv("TALMO_LOG_DIR");
    unsetenv("XDG_STATE_HOME");
    setLogDirectory("");

    // The user's own state folder, made on first use with every missing level private.
    const std::filesystem::path own = dir.path() / ".local/state/talmo";
    EXPECT_EQ(logDirectory(), own.string());
    // Asking for the directory creates nothing; the folder appears with the logFilePath call that
    // follows.
    EXPECT_FALSE(std::filesystem::exists(own));
    EXPECT_EQ(logFilePath("TiedostonAvaus.log"), (own / "TiedostonAvaus.log").string());
    EXPECT_EQ(modeOf(own), 0700u);
    EXPECT_EQ(modeOf(dir.path() / ".local"), 0700u);
    // An existing folder keeps its mode.
    std::filesystem::permissions(own, std::filesystem::perms::owner_all | std::filesystem::perms::group_read |
                                          std::filesystem::perms::group_exec);
    // Called for its effect only: a second request must not set the mode back to 0700.
    logFilePath("a.log");
    EXPECT_EQ(modeOf(own), 0750u);

    // XDG_STATE_HOME counts when it is absolute.
    setenv("XDG_STATE_HOME", (dir.path() / "state").c_str(), 1);
    EXPECT_EQ(logDirectory(), (dir.path() / "state/talmo").string());
    setenv("XDG_STATE_HOME", "relative/state", 1);
    EXPECT_EQ(logDirectory(), own.string());

    // A folder named by the variable or the option is used as it is and never created.
    setenv("TALMO_LOG_DIR", dir.file("fromVariable").c_str(), 1);
    EXPECT_EQ(logFilePath("a.log"), dir.file("fromVariable") + "/a.log");
    // The variable is still set here, so this also shows that the option wins over it. The
    // trailing slash stays in the directory but is not doubled in the file path.
    setLogDirectory(dir.file("fromOption") + "/");
    EXPECT_EQ(logDirectory(), dir.file("fromOption") + "/");
    EXPECT_EQ(logFilePath("a.log"), dir.file("fromOption") + "/a.log");
    EXPECT_FALSE(std::filesystem::exists(dir.file("fromVariable")));
    EXPECT_FALSE(std::filesystem::exists(dir.file("fromOption")));
    setLogDirectory("");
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

    // The start values are read before the sleep and the end values after it. At a billion counts
    // per second, 20 ms are 20,000,000 counts.
    const std::int64_t c0 = clock.counter();
    const std::int64_t m0 = clock.milliseconds();
    const std::uint32_t t0 = clock.tickCount();
    clock.sleepMilliseconds(20);
    EXPECT_GE(clock.counter() - c0, 20'000'000);
    EXPECT_GE(clock.milliseconds() - m0, 20);
    // The cast keeps the difference in 32 unsigned bits, so it holds across a wrap: from
    // 0xFFFFFFF0 to 0x10 gives 32.
    EXPECT_GE(static_cast<std::uint32_t>(clock.tickCount() - t0), 20u);

    const std::tm now = clock.localTime();
    EXPECT_GE(now.tm_year + 1900, 2024);
}

} // namespace
} // namespace talmo::platform
