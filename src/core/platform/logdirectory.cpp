#include "platform/logdirectory.h"

#include <cstdlib>

namespace talmo::platform {

namespace {
std::string& commandLineDirectory()
{
    static std::string directory;
    return directory;
}
} // namespace

void setLogDirectory(const std::string& directory)
{
    commandLineDirectory() = directory;
}

std::string logDirectory()
{
    if (!commandLineDirectory().empty())
        return commandLineDirectory();
    const char* fromEnvironment = std::getenv("TALMO_LOG_DIR");
    if (fromEnvironment && *fromEnvironment)
        return fromEnvironment;
    return "/tmp";
}

std::string logFilePath(const std::string& fileName)
{
    std::string directory = logDirectory();
    if (directory.back() != '/')
        directory += '/';
    return directory + fileName;
}

} // namespace talmo::platform
