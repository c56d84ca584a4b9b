// What a model reader reports while it loads a file: the progress of reading the file and
// of building the space, and status texts, which are also kept in the loading log
// TiedostonAvaus.log. The window's loading dialog and the headless loads implement it.
#pragma once

#include <string>
#include <string_view>

#include "actionlog/actionlog.h"
#include "platform/clock.h"

namespace talmo {

class IProgressView {
public:
    static constexpr const char* logFileName = "TiedostonAvaus.log";

    // Empties the loading log in the log directory and opens it, so that it holds the
    // entries of this load only.
    explicit IProgressView(const platform::Clock& clock = platform::systemClock());
    // Closes the loading log with its closing entry.
    virtual ~IProgressView();
    IProgressView(const IProgressView&) = delete;
    IProgressView& operator=(const IProgressView&) = delete;

    // The file bar: range 0..n, position 0.
    virtual void SetFileRange(long n) = 0;
    virtual void SetFilePos(long position) = 0;
    // The space bar: range 0..n, position 0.
    virtual void SetSpaceRange(long n) = 0;
    virtual void SetSpacePos(long position) = 0;
    // Writes the text to the loading log, then shows it.
    void SetStatusText(std::string_view text);

    // The path of the loading log in the log directory.
    static std::string logFilePath();

protected:
    virtual void showStatusText(std::string_view text) = 0;

private:
    ActionLog m_log;
};

} // namespace talmo
