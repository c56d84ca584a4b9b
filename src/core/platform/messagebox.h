// Modal messages to the user (caption, text, icon, an OK button). The application routes
// them to a dialog; without one they go to stderr; tests record them.
#pragma once

#include <functional>
#include <string>

namespace talmo::platform {

enum class MessageIcon { None, Information, Warning, Error };

using MessageBoxHandler =
    std::function<void(const std::string& caption, const std::string& text, MessageIcon icon)>;

// Shows the message through the current handler and returns when it has been dismissed.
void showMessageBox(const std::string& caption, const std::string& text,
                    MessageIcon icon = MessageIcon::None);

// Installs a handler; an empty one restores the stderr default. Returns the previous handler.
MessageBoxHandler setMessageBoxHandler(MessageBoxHandler handler);

} // namespace talmo::platform
