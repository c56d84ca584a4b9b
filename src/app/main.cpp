// The TALMO viewer: a 3D space built from a UML model.
#include <QApplication>

#include <cstdio>
#include <cstdlib>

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
    switch (commandLine.mode) {
    case CommandLine::Mode::Help:
        std::fputs(CommandLine::helpText().c_str(), stdout);
        return 0;
    case CommandLine::Mode::Version:
        std::printf("talmo %s\n", TALMO_VERSION);
        return 0;
    case CommandLine::Mode::View:
        break;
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

    CMainFrame mainFrame;
    mainFrame.show();
    // A file named on the command line is loaded like one chosen with File Open.
    if (!commandLine.file.empty())
        mainFrame.view()->openWhenReady(QString::fromStdString(commandLine.file));
    return application.exec();
}
