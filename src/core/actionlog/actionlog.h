// The plain-text log of what the user does: a header line, one time-stamped line per
// entry and a closing line, each appended to the file as it is written.
#pragma once

#include <cstdint>
#include <ctime>
#include <deque>
#include <string>
#include <string_view>

#include "platform/clock.h"

namespace talmo {

class ActionLog {
public:
    // After a failed write, lines are tried again once more than this many are pending.
    static constexpr std::size_t maxPendingLines = 10;

    explicit ActionLog(const platform::Clock& clock = platform::systemClock());
    // Appends what is pending unless the log was closed; writes no closing line.
    ~ActionLog();
    ActionLog(const ActionLog&) = delete;
    ActionLog& operator=(const ActionLog&) = delete;

    // Starts the log with its header, which reaches the file with the first entry. An empty
    // name gives log_DDMMYYYY.log in the log directory for the day the log is opened.
    void open(const std::string& fileName);
    // Appends one entry of up to five text parts, joined without separators. A log that was
    // never opened writes nothing.
    void write(std::string_view part1, std::string_view part2 = {}, std::string_view part3 = {},
               std::string_view part4 = {}, std::string_view part5 = {});
    // Appends the pending lines to the file. When it cannot be opened the user is told and
    // every line stays pending for the next attempt; returns false then.
    bool flush();
    // Writes the closing entry and appends everything pending.
    void close();
    // Drops what is pending and writes nothing from now on (a replay is no one's actions).
    void discard();
    // Creates the file, or empties it if it exists.
    static bool truncate(const std::string& fileName);

    // The default file name for a log opened at the given local time.
    static std::string defaultFileName(const std::tm& startTime);
    // A number as the log writes it: "0" in front of values up to 9.
    static std::string numberText(long value);

    const std::string& fileName() const { return m_fileName; }
    std::size_t pendingLineCount() const { return m_pending.size(); }

private:
    std::string buildLine(std::string_view body) const;

    const platform::Clock& m_clock;
    std::string m_fileName;
    std::tm m_startTime{};
    std::uint32_t m_startTick = 0;
    std::deque<std::string> m_pending;
    bool m_closed = false;
    bool m_failed = false; // the last write did not reach the file
    std::size_t m_failures = 0;
};

} // namespace talmo
