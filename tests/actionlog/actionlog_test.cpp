/*
 * Each test runs an ActionLog against a fake clock and reads its file back from a temporary
 * directory, mostly comparing the whole text byte for byte. Opening queues a header with the date
 * and time of day. Later lines carry the time elapsed since opening, and close() adds a closing
 * line. Failed writes keep their lines in memory and are told of through a message box, which the
 * fixture records. The last tests cover emptying a file and the permissions of new ones.
 */
#include "actionlog/actionlog.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>

#include <filesystem>

#include "platform/logdirectory.h"
#include "support/fakeclock.h"
#include "support/recordingmessagebox.h"
#include "support/tempdir.h"

namespace talmo {
namespace {

using test::FakeClock;
using test::readFile;

// Milliseconds in an hour, as a factor for elapsed times; 100 * hours is 360,000,000 and still
// fits in 32 bits.
constexpr std::uint32_t hours = 3'600'000;

class ActionLogTest : public testing::Test {
protected:
    ActionLogTest() { clock.now = FakeClock::calendar(2005, 3, 13, 14, 7); }

    std::string path() const { return dir.file("actions.log"); }

    FakeClock clock;
    test::TempDir dir;
    // No test hands this to a log, yet the log's errors arrive here, so a count of messages is a
    // count of failed attempts that were told of.
    test::RecordingMessageBox messages;
};

TEST_F(ActionLogTest, NumberTexts)
{
    struct Case {
        long value;
        const char* text;
    };
    // Two digits are the least, not the most: 5 is padded to "05", while 100 and 2005 keep all
    // their digits.
    const Case cases[] = {{0, "00"}, {5, "05"}, {9, "09"}, {10, "10"}, {12, "12"}, {100, "100"}, {2005, "2005"}};
    for (const Case& c : cases)
        EXPECT_EQ(ActionLog::numberText(c.value), c.text);
}

TEST_F(ActionLogTest, DefaultFileNameIsPerDayInTheLogDirectory)
{
    platform::setLogDirectory(dir.path().string());
    EXPECT_EQ(ActionLog::defaultFileName(FakeClock::calendar(2005, 2, 1)), dir.file("log_01022005.log"));
    EXPECT_EQ(ActionLog::defaultFileName(FakeClock::calendar(2026, 12, 15)), dir.file("log_15122026.log"));

    clock.now = FakeClock::calendar(2005, 2, 1, 9, 5);
    ActionLog log(clock);
    // Given no name, the log takes the default one for the clock's day, so the clock has to be set
    // before this call.
    log.open("");
    EXPECT_EQ(log.fileName(), dir.file("log_01022005.log"));
    log.close();
    EXPECT_EQ(readFile(log.fileName()), "00:00:00 - Logi avattu : 01.02.2005 kello 09:05\r\n"
                                        "00:00:00 - Logitiedosto suljettu\r\n");
    // The directory is set outside the fixture and would outlast this test. The checks above are
    // all EXPECTs, so this line is reached even when one fails.
    platform::setLogDirectory("");
}

TEST_F(ActionLogTest, LinesCarryTheElapsedTime)
{
    struct Case {
        std::uint32_t elapsedMs;
        const char* prefix;
    };
    // Fractions of a second are dropped, not rounded: 3,600,000 + 120,000 + 5,900 ms gives
    // 01:02:05. Hours run on past 24 and may take three digits.
    const Case cases[] = {
        {0, "00:00:00 - "},
        {999, "00:00:00 - "},
        {hours + 2 * 60'000 + 5'900, "01:02:05 - "},
        {100 * hours, "100:00:00 - "},
        {59 * 60'000 + 59'999, "00:59:59 - "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.prefix);
        // The log appends, so the lines of the case before would otherwise stand ahead of this
        // one's.
        std::filesystem::remove(path());
        // This start is 294,967,296 ms short of 2^32, so the 100-hour case passes it and the tick
        // comes round to 65,032,704. The elapsed time comes out right only if the subtraction
        // wraps the same way.
        clock.tick = 4'000'000'000u;
        ActionLog log(clock);
        log.open(path());
        clock.tick += c.elapsedMs; // wraps past 2^32 for the long cases
        log.write("Näppäimistö : ", "Zoom in");
        log.flush();
        EXPECT_EQ(readFile(path()), "00:00:00 - Logi avattu : 13.03.2005 kello 14:07\r\n" +
                                        std::string(c.prefix) + "Näppäimistö : Zoom in\r\n");
    }
}

TEST_F(ActionLogTest, FivePartsAreJoinedWithoutSeparators)
{
    ActionLog log(clock);
    log.open(path());
    log.write("Asiakas", "<luokka>", " - zoom in", " - hiiren komento", "!");
    log.flush();
    // Searched for rather than compared whole, as the header comes first in the file. The blanks
    // and dashes in the line all come from the parts themselves.
    EXPECT_NE(readFile(path()).find("00:00:00 - Asiakas<luokka> - zoom in - hiiren komento!\r\n"),
              std::string::npos);
}

// Every line is in the file as soon as it is written: a crash loses no action of a study.
TEST_F(ActionLogTest, EveryLineReachesTheFileAtOnce)
{
    ActionLog log(clock);
    log.open(path());
    std::string expected = "00:00:00 - Logi avattu : 13.03.2005 kello 14:07\r\n";
    for (int i = 1; i <= 12; ++i) {
        log.write("entry ", std::to_string(i));
        expected += "00:00:00 - entry " + std::to_string(i) + "\r\n";
        EXPECT_EQ(log.pendingLineCount(), 0u);
        // Read while the log is still open, after each entry, so a line held back until close()
        // would fail here.
        EXPECT_EQ(readFile(path()), expected);
    }
    log.close();
    EXPECT_EQ(readFile(path()), expected + "00:00:00 - Logitiedosto suljettu\r\n");
    EXPECT_TRUE(messages.messages.empty());
}

// A discarded log (a replay's window) writes nothing: not its header, not what comes after,
// not its closing line.
TEST_F(ActionLogTest, ADiscardedLogWritesNothing)
{
    {
        ActionLog log(clock);
        log.open(path());
        // The log is already open at this point, so the file can stay absent only if open() keeps
        // the header in memory until the first write.
        log.discard();
        log.write("Tiedosto model.mdl otettu käsittelyyn");
        // Having nothing to write counts as success, not as a failed flush.
        EXPECT_TRUE(log.flush());
        log.close();
    }
    EXPECT_FALSE(std::filesystem::exists(path()));
}

// A process killed outright right after an action leaves that action in the file.
TEST_F(ActionLogTest, TheLastLineSurvivesAKill)
{
    // SIGKILL cannot be caught, so no destructor or exit handler runs in the child: what the
    // parent finds in the file was put there by write() itself.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ActionLog log(clock);
        log.open(path());
        log.write("A<luokka> - zoom in - hiiren komento");
        ::raise(SIGKILL);
        ::_exit(0); // not reached
    }
    int status = 0;
    // Waiting first means the child is done with the file before it is read; the signal check then
    // proves it died by the kill and not by an ordinary exit.
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
    EXPECT_EQ(readFile(path()), "00:00:00 - Logi avattu : 13.03.2005 kello 14:07\r\n"
                                "00:00:00 - A<luokka> - zoom in - hiiren komento\r\n");
}

TEST_F(ActionLogTest, AppendsToAnExistingFileAndDestructionFlushesWithoutClosingLine)
{
    {
        ActionLog log(clock);
        log.open(path());
        log.close();
    }
    {
        ActionLog log(clock);
        log.open(path());
        // The block ends without close(): the destructor must keep this line but add no closing
        // one, so only the first run has that line in the file.
        log.write("second run");
    }
    EXPECT_EQ(readFile(path()), "00:00:00 - Logi avattu : 13.03.2005 kello 14:07\r\n"
                                "00:00:00 - Logitiedosto suljettu\r\n"
                                "00:00:00 - Logi avattu : 13.03.2005 kello 14:07\r\n"
                                "00:00:00 - second run\r\n");
}

TEST_F(ActionLogTest, MissingDirectoryKeepsEveryLineUntilAFlushSucceeds)
{
    const std::filesystem::path missing = dir.path() / "later";
    ActionLog log(clock);
    log.open((missing / "actions.log").string());
    // The first entry's write fails and is told of; the lines then gather to a batch before
    // the next attempt.
    EXPECT_TRUE(messages.messages.empty());
    // The first entry tries to write itself and the header, and fails: one message. Entries 2 to 9
    // only wait, which makes 10 pending lines with the header. The tenth makes 11 and brings the
    // second attempt and message.
    for (int i = 1; i <= 9; ++i)
        log.write("entry ", std::to_string(i));
    ASSERT_EQ(messages.messages.size(), 1u);
    EXPECT_EQ(messages.messages[0].caption, "ERROR");
    EXPECT_EQ(messages.messages[0].text, "Logitiedostoa ei voi käsitellä!");
    EXPECT_EQ(log.pendingLineCount(), 10u);
    log.write("entry ", "10");
    EXPECT_EQ(messages.messages.size(), 2u);
    EXPECT_EQ(log.pendingLineCount(), 11u);

    // Every further entry retries, and is told of once per attempt.
    log.write("entry ", "11");
    log.write("entry ", "12");
    EXPECT_EQ(messages.messages.size(), 4u);
    EXPECT_FALSE(log.flush());
    EXPECT_EQ(messages.messages.size(), 5u);

    std::filesystem::create_directory(missing);
    // With the folder there at last, close() writes all that waited in its first order: the
    // header, 12 entries and its own closing line, 14 lines with none lost or doubled.
    log.close();
    EXPECT_EQ(messages.messages.size(), 5u);
    EXPECT_EQ(log.pendingLineCount(), 0u);
    const std::string written = readFile((missing / "actions.log").string());
    std::string expected = "00:00:00 - Logi avattu : 13.03.2005 kello 14:07\r\n";
    for (int i = 1; i <= 12; ++i)
        expected += "00:00:00 - entry " + std::to_string(i) + "\r\n";
    EXPECT_EQ(written, expected + "00:00:00 - Logitiedosto suljettu\r\n");
}

TEST_F(ActionLogTest, AClosedLogThatCannotBeWrittenTellsOnce)
{
    {
        ActionLog log(clock);
        log.open((dir.path() / "missing" / "actions.log").string());
        log.close();
        EXPECT_EQ(messages.messages.size(), 1u);
        // The header and the closing line; they stay pending after the failed close(), so the
        // destructor does find lines it could try again.
        EXPECT_EQ(log.pendingLineCount(), 2u);
    }
    // The destructor does not try again: at exit the window that would own a second box is
    // being torn down.
    EXPECT_EQ(messages.messages.size(), 1u);
}

TEST_F(ActionLogTest, Truncate)
{
    {
        ActionLog log(clock);
        log.open(path());
        log.close();
    }
    // Without text in the file beforehand, finding it empty afterwards would prove nothing.
    ASSERT_FALSE(readFile(path()).empty());
    EXPECT_TRUE(ActionLog::truncate(path()));
    EXPECT_TRUE(std::filesystem::exists(path()));
    EXPECT_TRUE(readFile(path()).empty());

    // A file that does not exist is created empty, but a missing folder is not made: that gives
    // false.
    EXPECT_TRUE(ActionLog::truncate(dir.file("new.log")));
    EXPECT_TRUE(std::filesystem::exists(dir.file("new.log")));
    EXPECT_FALSE(ActionLog::truncate(dir.file("missing/new.log")));
}

// The log says what the person did and which files they opened: other users may not read it.
TEST_F(ActionLogTest, NewLogFilesAreTheUsersOwn)
{
    using std::filesystem::perms;
    // Under this mask a file created with the usual 0666 would be 0644, readable by others, so the
    // log has to ask for 0600 itself. The mask belongs to the whole process and is put back before
    // the checks.
    const mode_t previous = umask(022);
    {
        ActionLog log(clock);
        log.open(path());
        log.close();
    }
    ActionLog::truncate(dir.file("truncated.log"));
    umask(previous);
    // Both ways a log file comes into being are checked: opening a log and truncating a name that
    // did not exist.
    for (const std::string& file : {path(), dir.file("truncated.log")})
        EXPECT_EQ(std::filesystem::status(file).permissions(), perms::owner_read | perms::owner_write) << file;
}

} // namespace
} // namespace talmo
