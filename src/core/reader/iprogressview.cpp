#include "reader/iprogressview.h"

#include "platform/logdirectory.h"

namespace talmo {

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

void IProgressView::SetStatusText(std::string_view text)
{
    m_log.write(text);
    showStatusText(text);
}

} // namespace talmo
