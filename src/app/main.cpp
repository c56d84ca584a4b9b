// The TALMO viewer: a 3D space built from a UML model. This program answers the commands that
// need no window, and runs the window program or the snapshot program for the others.
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/modelloader.h"
#include "actionlog/sessionfile.h"
#include "engine/modelreport.h"
#include "engine/sessionstats.h"
#include "iteapp/commandline.h"
#include "platform/logdirectory.h"
#include "reader/headlessprogressview.h"
#include "reader/stringlist.h"
#include "space/space.h"

namespace {

// What --info and --dump leave standing at exit (see report). Volatile, so that the stores
// are kept although nothing reads them.
talmo::Space* volatile spaceLeftStanding = nullptr;
talmo::StringList* volatile stringsLeftStanding = nullptr;

// --info and --dump: load the model without a window and print what was built.
int report(const talmo::CommandLine& commandLine)
{
    auto space = std::make_unique<talmo::Space>();
    auto strings = std::make_unique<talmo::StringList>();
    const auto start = std::chrono::steady_clock::now();
    // A headless command writes no log: the window's loading log stays as the window left it.
    const talmo::LoadResult result =
        talmo::loadModel(commandLine.file, *space, *strings, &talmo::HeadlessProgressView::withoutLog);
    const double milliseconds =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    if (const std::string failure = talmo::loadFailureText(commandLine.file, result); !failure.empty()) {
        std::fprintf(stderr, "%s\n", failure.c_str());
        return 1;
    }
    const std::string text = commandLine.mode == talmo::CommandLine::Mode::Info
                                 ? talmo::infoReport(commandLine.file, *space, result, milliseconds)
                                 : talmo::dumpReport(commandLine.file, *space, result);
    std::fwrite(text.data(), 1, text.size(), stdout);
    const bool written = std::fflush(stdout) == 0;
    // The process ends here, and its end returns all of its memory at once: freeing a large
    // model object by object took a sixth of the run. The space and the pool stay reachable
    // from globals, so a leak checker does not count them.
    spaceLeftStanding = space.release();
    stringsLeftStanding = strings.release();
    return written ? 0 : 1;
}

// --session-stats: the statistics of session records as CSV. Each record's model is loaded
// (without a log, once for records of the same model) to know where its diagrams stand.
int sessionStats(const talmo::CommandLine& commandLine)
{
    std::vector<talmo::SessionData> sessions;
    std::vector<talmo::SessionStats> stats;
    std::map<std::string, std::vector<talmo::DiagramPlace>> placesOf;
    for (const std::string& file : commandLine.sessions) {
        std::string error;
        std::optional<talmo::SessionData> session = talmo::readSession(file, error);
        if (!session) {
            std::fprintf(stderr, "talmo: %s: %s\n", file.c_str(), error.c_str());
            return 1;
        }
        auto places = placesOf.find(session->model);
        if (places == placesOf.end()) {
            talmo::Space space;
            talmo::StringList strings;
            const talmo::LoadResult result = talmo::loadModel(session->model, space, strings,
                                                              &talmo::HeadlessProgressView::withoutLog);
            if (result.failed())
                std::fprintf(stderr, "talmo: %s: its model %s cannot be loaded: no diagrams are counted\n", file.c_str(),
                             session->model.c_str());
            places = placesOf.emplace(session->model, result.failed() ? std::vector<talmo::DiagramPlace>{}
                                                                      : talmo::diagramPlaces(space))
                         .first;
        }
        stats.push_back(talmo::SessionStats::of(*session, places->second));
        sessions.push_back(std::move(*session));
    }
    const std::string csv = commandLine.perDiagram ? talmo::perDiagramCsv(sessions, stats)
                                                   : talmo::sessionStatsCsv(sessions, stats);
    std::fwrite(csv.data(), 1, csv.size(), stdout);
    return std::fflush(stdout) == 0 ? 0 : 1;
}

// Runs the program of that name, which sits beside this one, with the same arguments: the
// snapshots (talmo-snapshot) and the window (talmo-window). This program needs no Qt, so that
// the reports start and load as quickly as they can.
int runBeside(const char* name, char* argv[])
{
    char self[PATH_MAX];
    const ssize_t length = readlink("/proc/self/exe", self, sizeof self - 1);
    std::string program = name;
    if (length > 0) {
        const std::string path(self, static_cast<std::size_t>(length));
        program = path.substr(0, path.rfind('/') + 1) + program;
    }
    execv(program.c_str(), argv);
    std::fprintf(stderr, "talmo: cannot run %s: %s\n", program.c_str(), std::strerror(errno));
    return 1;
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
    case CommandLine::Mode::Info:
    case CommandLine::Mode::Dump:
        if (!commandLine.logDir.empty())
            talmo::platform::setLogDirectory(commandLine.logDir);
        return report(commandLine);
    case CommandLine::Mode::Snapshot:
    case CommandLine::Mode::ExportDiagrams:
    case CommandLine::Mode::Trail:
        return runBeside("talmo-snapshot", argv);
    case CommandLine::Mode::Replay:
        if (!commandLine.framesDir.empty())
            return runBeside("talmo-snapshot", argv);
        break;
    case CommandLine::Mode::SessionStats:
        return sessionStats(commandLine);
    case CommandLine::Mode::View:
        break;
    }
    return runBeside("talmo-window", argv);
}
