/*
 * Passes each message to one replaceable handler held in static storage, which starts as a printer
 * to stderr; the setter never stores an empty one.
 */
#include "platform/messagebox.h"

#include <cstdio>
#include <utility>

namespace talmo::platform {

namespace {

void printToStderr(const std::string& caption, const std::string& text, MessageIcon)
{
    std::fprintf(stderr, "%s: %s\n", caption.c_str(), text.c_str());
}

// Created on the first call, so it is ready even when another file's static initialiser installs a
// handler.
MessageBoxHandler& currentHandler()
{
    static MessageBoxHandler handler = printToStderr;
    return handler;
}

} // namespace

void showMessageBox(const std::string& caption, const std::string& text, MessageIcon icon)
{
    // A copy, so that a handler may replace itself while it runs.
    MessageBoxHandler handler = currentHandler();
    handler(caption, text, icon);
}

MessageBoxHandler setMessageBoxHandler(MessageBoxHandler handler)
{
    if (!handler)
        handler = printToStderr;
    return std::exchange(currentHandler(), std::move(handler));
}

} // namespace talmo::platform
