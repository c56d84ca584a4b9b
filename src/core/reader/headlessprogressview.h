// The progress of a load without a window (command-line tools, tests): keeps the bars'
// ranges and positions and the last status text, and the loading log like the dialog.
#pragma once

#include <memory>
#include <string>

#include "reader/iprogressview.h"

namespace talmo {

class HeadlessProgressView : public IProgressView {
public:
    struct Bar {
        long range = 0;
        long position = 0;
    };

    using IProgressView::IProgressView;
    // A load of the command-line tools: the window's loading log is left alone.
    static std::unique_ptr<IProgressView> withoutLog()
    {
        return std::make_unique<HeadlessProgressView>(platform::systemClock(), false);
    }

    void SetFileRange(long n) override { file = {n, 0}; }
    void SetFilePos(long position) override { file.position = position; }
    void SetSpaceRange(long n) override { space = {n, 0}; }
    void SetSpacePos(long position) override { space.position = position; }

    Bar file;
    Bar space;
    std::string statusText;

protected:
    void showStatusText(std::string_view text) override { statusText = text; }
};

} // namespace talmo
