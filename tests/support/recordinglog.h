// An action log for tests: written to a temporary file at a fixed time, read back as the
// bodies of its entries (without the time prefix, the header and the line ends).
#pragma once

#include <sstream>
#include <string>
#include <vector>

#include "actionlog/actionlog.h"
#include "support/fakeclock.h"
#include "support/tempdir.h"

namespace talmo::test {

class RecordingLog {
public:
    RecordingLog() : m_log(m_clock) { m_log.open(m_dir.file("actions.log")); }

    ActionLog& log() { return m_log; }

    std::vector<std::string> entries()
    {
        m_log.flush();
        std::vector<std::string> bodies;
        std::istringstream lines(readFile(m_dir.file("actions.log")));
        std::string line;
        bool header = true;
        while (std::getline(lines, line)) {
            if (header) { // "Logi avattu : ..."
                header = false;
                continue;
            }
            if (!line.empty() && line.back() == '\r')
                line.pop_back();
            const auto separator = line.find(" - ");
            bodies.push_back(separator == std::string::npos ? line : line.substr(separator + 3));
        }
        return bodies;
    }

private:
    TempDir m_dir;
    FakeClock m_clock;
    ActionLog m_log;
};

} // namespace talmo::test
