// What a model reader reports while it loads a file: the progress of reading the file and
// of building the space, and status texts, which are also kept in the loading log
// TiedostonAvaus.log. The window's loading dialog and the headless loads implement it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "actionlog/actionlog.h"
#include "platform/clock.h"

namespace talmo {

class IProgressView {
public:
    static constexpr const char* logFileName = "TiedostonAvaus.log";

    // Empties the loading log in the log directory and opens it, so that it holds the
    // entries of this load only; without keepLog (the command-line tools) the loading log of
    // the window is left alone.
    explicit IProgressView(const platform::Clock& clock = platform::systemClock(), bool keepLog = true);
    // Closes the loading log with its closing entry.
    virtual ~IProgressView();
    IProgressView(const IProgressView&) = delete;
    IProgressView& operator=(const IProgressView&) = delete;

    // The bars keep 16-bit ranges and positions.
    static constexpr long barLimit = 65535;

    // The file bar: range 0..n, position 0; n and positions within barLimit.
    virtual void SetFileRange(long n) = 0;
    virtual void SetFilePos(long position) = 0;
    // The space bar: range 0..n, position 0; n and positions within barLimit.
    virtual void SetSpaceRange(long n) = 0;
    virtual void SetSpacePos(long position) = 0;

    // What the readers call: a count of any size (bytes, items), scaled into the bars so that
    // a range is 1 to barLimit (0 would be a busy bar) and a position at most barLimit. A
    // position past the total shows the bar full. A position that the bar shows already is not
    // given again: the readers report every item, and a large file has millions.
    void setFileTotal(std::uint64_t total);
    void setFileDone(std::uint64_t done);
    void setSpaceTotal(std::uint64_t total);
    void setSpaceDone(std::uint64_t done);
    // Writes the text to the loading log, then shows it.
    void SetStatusText(std::string_view text);

    // The path of the loading log in the log directory.
    static std::string logFilePath();

protected:
    virtual void showStatusText(std::string_view text) = 0;

private:
    // The counts that scale to the position a bar shows: from first up to (not with) end.
    struct Shown {
        std::uint64_t first = 1;
        std::uint64_t end = 0; // none yet
        bool holds(std::uint64_t count) const { return count >= first && count < end; }
    };

    ActionLog m_log;
    std::uint64_t m_fileDivisor = 1;
    std::uint64_t m_spaceDivisor = 1;
    Shown m_fileShown;
    Shown m_spaceShown;
};

} // namespace talmo
