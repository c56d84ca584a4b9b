// Where the log files go: the --log-dir option, else TALMO_LOG_DIR, else the user's own
// $XDG_STATE_HOME/talmo (~/.local/state/talmo), where no other user of the machine can read
// what the person did. A directory named by the option or the variable is never created;
// the user's own is created, readable by the user only, when a log file is first named.
#pragma once

#include <string>

namespace talmo::platform {

// The directory chosen on the command line; an empty text removes the choice.
void setLogDirectory(const std::string& directory);
std::string logDirectory();
// The path of a log file with the given name in the log directory.
std::string logFilePath(const std::string& fileName);

} // namespace talmo::platform
