// Where the log files go: the --log-dir option, else TALMO_LOG_DIR, else /tmp.
// The directory is never created by the program.
#pragma once

#include <string>

namespace talmo::platform {

// The directory chosen on the command line; an empty text removes the choice.
void setLogDirectory(const std::string& directory);
std::string logDirectory();
// The path of a log file with the given name in the log directory.
std::string logFilePath(const std::string& fileName);

} // namespace talmo::platform
