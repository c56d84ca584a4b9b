// talmo-window: the viewer's window, which talmo runs for the commands that open it (a model,
// or a session replayed in the window).
#include <QApplication>

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

#include "actionlog/sessionfile.h"
#include "actionlog/sessionrecord.h"
#include "iteapp/commandline.h"
#include "mainframe.h"
#include "openglengine.h"
#include "platform/logdirectory.h"
#include "qtmessagebox.h"
#include "signalquit.h"

namespace {

bool haveDisplay()
{
    auto isSet = [](const char* name) {
        const char* value = std::getenv(name);
        return value && *value;
    };
    // QT_QPA_PLATFORM may name a platform that needs no display server (offscreen, vnc).
    return isSet("DISPLAY") || isSet("WAYLAND_DISPLAY") || isSet("QT_QPA_PLATFORM");
}

} // namespace

int main(int argc, char* argv[])
{
    using talmo::CommandLine;
    const CommandLine commandLine = CommandLine::parse(argc, argv);
    if (!commandLine.error.empty()) {
        std::fprintf(stderr, "%s\n", commandLine.error.c_str());
        return 2;
    }
    if (commandLine.mode != CommandLine::Mode::View &&
        (commandLine.mode != CommandLine::Mode::Replay || !commandLine.framesDir.empty())) {
        std::fprintf(stderr, "talmo-window is run as: talmo [FILE] or talmo --replay SESSION.jsonl [MODEL]\n");
        return 2;
    }
    if (!commandLine.logDir.empty())
        talmo::platform::setLogDirectory(commandLine.logDir);

    if (!haveDisplay()) {
        std::fprintf(stderr, "talmo: no display to open the viewer on (DISPLAY and WAYLAND_DISPLAY are not set)\n");
        return 1;
    }

    QApplication application(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Local AppWizard-Generated Applications"));
    QApplication::setApplicationName(QStringLiteral("TALMO"));
    QApplication::setApplicationVersion(QStringLiteral(TALMO_VERSION));
    SignalQuit signalQuit;
    installQtMessageBoxHandler();

    // A replay: the record first, then its model (or the one named), played in the window.
    std::optional<talmo::SessionData> replayed;
    std::string model = commandLine.file;
    if (commandLine.mode == CommandLine::Mode::Replay) {
        std::string error;
        replayed = talmo::readSession(commandLine.sessions.front(), error);
        if (!replayed) {
            std::fprintf(stderr, "talmo: %s: %s\n", commandLine.sessions.front().c_str(), error.c_str());
            return 1;
        }
        if (model.empty())
            model = replayed->model;
        else if (!replayed->modelSha256.empty() && talmo::SessionRecord::fileSha256(model) != replayed->modelSha256)
            std::fprintf(stderr, "talmo: %s is not the file the session was recorded on (its SHA-256 differs)\n",
                         model.c_str());
    }

    CMainFrame mainFrame;
    mainFrame.show();
    if (replayed)
        mainFrame.view()->replay(std::move(*replayed));
    // A file named on the command line is loaded like one chosen with File Open.
    if (!model.empty())
        mainFrame.view()->openWhenReady(QString::fromStdString(model));
    return application.exec();
}
