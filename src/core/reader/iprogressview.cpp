#include "reader/iprogressview.h"

#include <algorithm>

#include "platform/logdirectory.h"

namespace talmo {

namespace {

constexpr std::uint64_t barLimit = static_cast<std::uint64_t>(IProgressView::barLimit);

// The smallest whole divisor that brings the total within the bar.
std::uint64_t divisorFor(std::uint64_t total)
{
    return total <= barLimit ? 1 : total / barLimit + (total % barLimit != 0 ? 1 : 0);
}

long scaled(std::uint64_t count, std::uint64_t divisor)
{
    return static_cast<long>(std::min(count / divisor, barLimit));
}

} // namespace

IProgressView::IProgressView(const platform::Clock& clock) : m_log(clock)
{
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
    SetFileRange(std::max(1L, scaled(total, m_fileDivisor)));
}

void IProgressView::setFileDone(std::uint64_t done)
{
    SetFilePos(scaled(done, m_fileDivisor));
}

void IProgressView::setSpaceTotal(std::uint64_t total)
{
    m_spaceDivisor = divisorFor(total);
    SetSpaceRange(std::max(1L, scaled(total, m_spaceDivisor)));
}

void IProgressView::setSpaceDone(std::uint64_t done)
{
    SetSpacePos(scaled(done, m_spaceDivisor));
}

void IProgressView::SetStatusText(std::string_view text)
{
    m_log.write(text);
    showStatusText(text);
}

} // namespace talmo
