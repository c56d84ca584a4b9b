// Records the message boxes shown while it lives, instead of printing them.
#pragma once

#include <string>
#include <vector>

#include "platform/messagebox.h"

namespace talmo::test {

class RecordingMessageBox {
public:
    struct Message {
        std::string caption;
        std::string text;
        platform::MessageIcon icon;
    };

    RecordingMessageBox()
    {
        // Installing a handler returns the one it replaces, which is kept for the destructor.
        m_previous = platform::setMessageBoxHandler(
            [this](const std::string& caption, const std::string& text, platform::MessageIcon icon) {
                messages.push_back({caption, text, icon});
            });
    }
    // Puts the earlier handler back, so nested recorders must end in reverse order of their
    // creation.
    ~RecordingMessageBox() { platform::setMessageBoxHandler(m_previous); }
    // The installed handler holds this object's address, so the recorder must not be copied.
    RecordingMessageBox(const RecordingMessageBox&) = delete;
    RecordingMessageBox& operator=(const RecordingMessageBox&) = delete;

    std::vector<Message> messages;

private:
    platform::MessageBoxHandler m_previous;
};

} // namespace talmo::test
