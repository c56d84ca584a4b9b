/*
 * Scales byte and item counts of any size down to the two progress bars and passes status texts to
 * the log and the view. A total fixes a bar's divisor and must be set before its counts are
 * reported. Each position shown is remembered with the span of counts that give it, so further
 * counts in that span return at once.
 */
#include "reader/iprogressview.h"

#include <algorithm>

#include "platform/logdirectory.h"

namespace talmo {

namespace {

constexpr std::uint64_t barLimit = static_cast<std::uint64_t>(IProgressView::barLimit);

// The smallest whole divisor that brings the total within the bar.
std::uint64_t divisorFor(std::uint64_t total)
{
    // A total of 200000 gives 3 with a remainder, so 4, and the bar runs to 50000.
    return total <= barLimit ? 1 : total / barLimit + (total % barLimit != 0 ? 1 : 0);
}

long scaled(std::uint64_t count, std::uint64_t divisor)
{
    return static_cast<long>(std::min(count / divisor, barLimit));
}

// The counts that scale to position; the last position takes every count past it.
template <class Shown>
Shown countsOf(long position, std::uint64_t divisor)
{
    const auto at = static_cast<std::uint64_t>(position);
    // With divisor 4, position 10 covers the counts 40 to 43.
    return {at * divisor, at >= barLimit ? UINT64_MAX : (at + 1) * divisor};
}

} // namespace

IProgressView::IProgressView(const platform::Clock& clock, bool keepLog) : m_log(clock)
{
    if (!keepLog)
        return;
    const std::string path = logFilePath();
    ActionLog::truncate(path);
    m_log.open(path);
}

IProgressView::~IProgressView()
{
    m_log.close();
}

std::string IProgressView::logFilePath()
{
    return platform::logFilePath(logFileName);
}

void IProgressView::setFileTotal(std::uint64_t total)
{
    m_fileDivisor = divisorFor(total);
    // The empty span holds no count, so the first count after a new total is always passed on,
    // even 0.
    m_fileShown = {};
    SetFileRange(std::max(1L, scaled(total, m_fileDivisor)));
}

void IProgressView::setFileDone(std::uint64_t done)
{
    if (m_fileShown.holds(done))
        return;
    const long position = scaled(done, m_fileDivisor);
    m_fileShown = countsOf<Shown>(position, m_fileDivisor);
    SetFilePos(position);
}

void IProgressView::setSpaceTotal(std::uint64_t total)
{
    m_spaceDivisor = divisorFor(total);
    m_spaceShown = {};
    SetSpaceRange(std::max(1L, scaled(total, m_spaceDivisor)));
}

void IProgressView::setSpaceDone(std::uint64_t done)
{
    if (m_spaceShown.holds(done))
        return;
    const long position = scaled(done, m_spaceDivisor);
    m_spaceShown = countsOf<Shown>(position, m_spaceDivisor);
    SetSpacePos(position);
}

void IProgressView::SetStatusText(std::string_view text)
{
    m_log.write(text);
    showStatusText(text);
}

} // namespace talmo
