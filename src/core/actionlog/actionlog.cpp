#include "actionlog/actionlog.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <memory>

#include "platform/debugoutput.h"
#include "platform/logdirectory.h"
#include "platform/messagebox.h"

namespace talmo {

namespace {

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

// Opens the log file for appending or from empty; a new file is readable by its owner only,
// since the log says what the person did and which files they opened.
File openLogFile(const std::string& fileName, bool append)
{
    const int fd = ::open(fileName.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC | (append ? O_APPEND : O_TRUNC), 0600);
    if (fd < 0)
        return nullptr;
    File file(fdopen(fd, append ? "ab" : "wb"));
    if (!file)
        ::close(fd);
    return file;
}

} // namespace

ActionLog::ActionLog(const platform::Clock& clock) : m_clock(clock) {}

ActionLog::~ActionLog()
{
    // After close the user has already been told when the last lines could not be written.
    if (!m_closed && !m_pending.empty())
        flush();
}

std::string ActionLog::numberText(long value)
{
    std::string text = std::to_string(value);
    return value <= 9 ? "0" + text : text;
}

std::string ActionLog::defaultFileName(const std::tm& startTime)
{
    return platform::logFilePath("log_" + numberText(startTime.tm_mday) +
                                 numberText(startTime.tm_mon + 1) +
                                 numberText(startTime.tm_year + 1900) + ".log");
}

void ActionLog::discard()
{
    m_pending.clear();
    m_closed = true;
    m_fileName.clear(); // as a log never opened: nothing is written
}

void ActionLog::open(const std::string& fileName)
{
    m_startTime = m_clock.localTime();
    m_fileName = fileName.empty() ? defaultFileName(m_startTime) : fileName;
    m_startTick = m_clock.tickCount();
    m_closed = false;
    m_failed = false;
    // The header waits for the first action: a window that cannot write its log says so when
    // something is to be written, not while it is being made.
    const std::string header = "Logi avattu : " + numberText(m_startTime.tm_mday) + "." +
                               numberText(m_startTime.tm_mon + 1) + "." + numberText(m_startTime.tm_year + 1900) +
                               " kello " + numberText(m_startTime.tm_hour) + ":" + numberText(m_startTime.tm_min);
    std::string line = buildLine(header);
    platform::debugOutput(line);
    m_pending.push_back(std::move(line));
}

std::string ActionLog::buildLine(std::string_view body) const
{
    // Unsigned difference: the tick counter wraps after 49.7 days and the time stays right.
    const std::uint32_t elapsedMs = m_clock.tickCount() - m_startTick;
    const long seconds = static_cast<long>(elapsedMs * 0.001);
    std::string line = numberText(seconds / 3600) + ":" + numberText(seconds / 60 % 60) + ":" +
                       numberText(seconds % 60) + " - ";
    line += body;
    line += "\r\n";
    return line;
}

void ActionLog::write(std::string_view part1, std::string_view part2, std::string_view part3,
                      std::string_view part4, std::string_view part5)
{
    if (m_fileName.empty()) // never opened: a log nobody keeps
        return;
    std::string body;
    body.reserve(part1.size() + part2.size() + part3.size() + part4.size() + part5.size());
    body.append(part1).append(part2).append(part3).append(part4).append(part5);
    std::string line = buildLine(body);
    platform::debugOutput(line);
    m_pending.push_back(std::move(line));
    // Each line reaches the file at once: a crash or a power cut loses nothing of a study.
    // After a failed write the lines gather to a batch before the next attempt, so that the
    // user is not told of every line.
    if (!m_failed || m_pending.size() > maxPendingLines)
        flush();
}

bool ActionLog::flush()
{
    if (m_fileName.empty())
        return true;
    std::string batch;
    for (const std::string& line : m_pending)
        batch += line;

    File file = openLogFile(m_fileName, true);
    // Lines leave the queue only once the whole batch has reached the file, so a failed
    // open or a full disk loses nothing; the next flush tries again.
    const bool written = file && std::fwrite(batch.data(), 1, batch.size(), file.get()) == batch.size() &&
                         std::fflush(file.get()) == 0;
    m_failed = !written;
    if (!written) {
        ++m_failures;
        platform::showMessageBox("ERROR", "Logitiedostoa ei voi käsitellä!");
        return false;
    }
    m_pending.clear();
    return true;
}

void ActionLog::close()
{
    m_closed = true;
    if (m_fileName.empty())
        return;
    // One last attempt, unless writing the closing line was it.
    const std::size_t failures = m_failures;
    write("Logitiedosto suljettu");
    if (!m_pending.empty() && m_failures == failures)
        flush();
}

bool ActionLog::truncate(const std::string& fileName)
{
    File file = openLogFile(fileName, false);
    return file != nullptr;
}

} // namespace talmo
