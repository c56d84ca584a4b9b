#include "platform/logdirectory.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

namespace talmo::platform {

namespace {
std::string& commandLineDirectory()
{
    static std::string directory;
    return directory;
}

// The user's state directory by the XDG base directory rules: $XDG_STATE_HOME when it is an
// absolute path, else ~/.local/state.
std::string stateHome()
{
    const char* state = std::getenv("XDG_STATE_HOME");
    if (state && state[0] == '/')
        return state;
    std::string home;
    if (const char* fromEnvironment = std::getenv("HOME"); fromEnvironment && *fromEnvironment)
        home = fromEnvironment;
    else if (const passwd* user = getpwuid(getuid()); user && user->pw_dir)
        home = user->pw_dir;
    return home + "/.local/state";
}

// Creates the missing folders of the path, each readable by its owner only. An existing one
// is left as it is.
void createPrivateDirectories(const std::string& path)
{
    for (std::size_t end = path.find('/', 1); ; end = path.find('/', end + 1)) {
        const std::string prefix = path.substr(0, end);
        if (!prefix.empty() && mkdir(prefix.c_str(), 0700) != 0 && errno != EEXIST)
            return;
        if (end == std::string::npos)
            return;
    }
}
} // namespace

void setLogDirectory(const std::string& directory)
{
    commandLineDirectory() = directory;
}

namespace {
// The directory the option or the variable names; empty when neither does.
std::string chosenDirectory()
{
    if (!commandLineDirectory().empty())
        return commandLineDirectory();
    const char* fromEnvironment = std::getenv("TALMO_LOG_DIR");
    return fromEnvironment ? fromEnvironment : "";
}
} // namespace

std::string logDirectory()
{
    const std::string chosen = chosenDirectory();
    return chosen.empty() ? stateHome() + "/talmo" : chosen;
}

std::string logFilePath(const std::string& fileName)
{
    std::string directory = logDirectory();
    if (chosenDirectory().empty())
        createPrivateDirectories(directory);
    if (directory.back() != '/')
        directory += '/';
    return directory + fileName;
}

} // namespace talmo::platform
