// talmo-snapshot: renders a model as the viewer's window shows it after opening (or after
// flying to a named diagram or element), or every diagram of it as its maximise button shows
// it, in an OSMesa context with no display server, and writes the pictures as PNGs.
// `talmo --snapshot` and `talmo --export-diagrams` run this program. It is a program of its
// own because the GL calls must reach OSMesa here and the window system's GL in the viewer.
#include <GL/osmesa.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <future>
#include <optional>
#include <system_error>
#include <vector>

#include "actionlog/sessionfile.h"
#include "engine/diagramexport.h"
#include "engine/modelloader.h"
#include "engine/scenedirector.h"
#include "engine/sceneengine.h"
#include "engine/sessionreplay.h"
#include "actionlog/sessionrecord.h"
#include "engine/sessiontrail.h"
#include "graphics/graphics.h"
#include "iteapp/commandline.h"
#include "platform/logdirectory.h"
#include "pngfile.h"
#include "reader/headlessprogressview.h"
#include "uml/iuobject.h"
#include "uml/iuodiagram.h"
#include "uml/umlcodes.h"

namespace {

using talmo::CommandLine;

int fail(const std::string& text)
{
    std::fprintf(stderr, "talmo: %s\n", text.c_str());
    return 1;
}

// A picture for a document is placed at 254 pixels to the inch: 1600 pixels across are 16 cm,
// the width of a page's text.
constexpr int documentPixelsPerMetre = 10000;

// The frame just rendered.
talmo::tools::RgbPicture renderedPicture(const std::vector<unsigned char>& buffer, int width, int height)
{
    glFinish();
    return talmo::tools::fromGlRgba(buffer.data(), width, height);
}

// The pointer away from the view, so that nothing in the picture is highlighted as hovered.
void movePointerAway(talmo::SceneEngine& scene)
{
    scene.mouseMove(-1000000, -1000000, {});
}

int snapshot(const CommandLine& commandLine, talmo::SceneEngine& scene, const std::vector<unsigned char>& buffer)
{
    const float interval = static_cast<float>(talmo::SceneEngine::frameIntervalMs) / 1000.0f;
    if (!commandLine.showName.empty()) {
        talmo::IUObject* shown = talmo::SceneDirector::findShown(scene.space(), commandLine.showName.c_str());
        if (!shown)
            return fail(commandLine.file + ": no diagram or element named \"" + commandLine.showName + "\" is shown");
        movePointerAway(scene);
        // The flight is the show command's, not a user's: the action log is left out.
        scene.space().log = nullptr;
        talmo::SceneDirector director(scene);
        if (!director.show(talmo::SceneDirector::reachableInstance(shown)))
            std::fprintf(stderr, "talmo: %s: \"%s\" could not be opened all the way; the picture shows where the flight ended\n",
                         commandLine.file.c_str(), commandLine.showName.c_str());
    }
    if (commandLine.overview) {
        movePointerAway(scene);
        scene.space().log = nullptr;
        talmo::SceneDirector director(scene);
        director.settle();
        scene.flyToOverview();
        director.settle();
    }
    scene.RenderScene(interval);
    talmo::tools::RgbPicture rendered = renderedPicture(buffer, commandLine.width, commandLine.height);
    if (commandLine.plain)
        rendered.pixelsPerMetre = documentPixelsPerMetre;
    const std::string error = talmo::tools::writePng(commandLine.snapshotFile, rendered);
    if (!error.empty())
        return fail(commandLine.snapshotFile + ": cannot write the picture (" + error + ")");
    return 0;
}

// The trail: the model from the overview, the sessions' paths and marks over it.
int trail(const CommandLine& commandLine, talmo::SceneEngine& scene, const std::vector<unsigned char>& buffer,
          const std::vector<talmo::SessionData>& sessions)
{
    movePointerAway(scene);
    talmo::SceneDirector director(scene);
    director.settle();
    scene.flyToOverview();
    director.settle();
    const float interval = static_cast<float>(talmo::SceneEngine::frameIntervalMs) / 1000.0f;
    scene.RenderScene(interval);
    if (talmo::Graphics* graphics = scene.space().graphics())
        talmo::SessionTrail::draw(*graphics, scene.space().camera(), sessions, commandLine.width, commandLine.height);
    const std::string error =
        talmo::tools::writePng(commandLine.trailFile, renderedPicture(buffer, commandLine.width, commandLine.height));
    if (!error.empty())
        return fail(commandLine.trailFile + ": cannot write the picture (" + error + ")");
    return 0;
}

// The replay's frames: the session played at --fps frames a second of its time, each frame
// written as frame_00001.png, ... in the folder.
int replay(const CommandLine& commandLine, talmo::SceneEngine& scene, const std::vector<unsigned char>& buffer,
           const talmo::SessionData& session)
{
    std::error_code error;
    std::filesystem::create_directories(commandLine.framesDir, error);
    if (error)
        return fail(commandLine.framesDir + ": cannot make the folder (" + error.message() + ")");
    movePointerAway(scene);
    talmo::SessionReplay player(scene, session);
    // Frames every step from the start, and the last at the session's end.
    const double step = 1.0 / commandLine.fps;
    const auto frames = static_cast<long>(std::ceil(session.duration() / step - 1e-9)) + 1;
    for (long frame = 0; frame < frames; ++frame) {
        player.advanceTo(std::min(static_cast<double>(frame) * step, session.duration()));
        scene.RenderScene(static_cast<float>(step));
        char name[32];
        std::snprintf(name, sizeof name, "frame_%05ld.png", frame + 1);
        const std::string file = (std::filesystem::path(commandLine.framesDir) / name).string();
        const std::string written =
            talmo::tools::writePng(file, renderedPicture(buffer, commandLine.width, commandLine.height));
        if (!written.empty())
            return fail(file + ": cannot write the picture (" + written + ")");
    }
    std::printf("%ld frames in %s\n", frames, commandLine.framesDir.c_str());
    return 0;
}

// The height of a picture for a document of the diagram that stands maximised, at the aspect
// 4:3: its class names 12 pixels high or more (capitals 0.7 of the font's 1.5 times the
// class's scale), from 1200 up to 3072 (4096 wide).
int documentHeight(const talmo::ObjectInstance* shown)
{
    constexpr float aspect = 4.0f / 3.0f, readablePixels = 12.0f, margin = 1.04f;
    constexpr int smallest = 1200, largest = 3072;
    if (!shown)
        return smallest;
    float scale = 0.0f;
    for (const talmo::ChildLink& link : shown->owner->children()) {
        const talmo::ObjectInstance* element = talmo::IUObject::findInstance(link, shown);
        if (element && talmo::isElementType(link.child->type()) && link.child->type() != talmo::ObjectType::Attribute &&
            link.child->type() != talmo::ObjectType::Operation)
            scale = scale > 0.0f ? std::min(scale, element->scale) : element->scale;
    }
    if (!(scale > 0.0f))
        return smallest;
    talmo::Vector3 low, high;
    talmo::IUODiagram::contentBounds(shown, low, high, false);
    const float seen = std::max(high.y - low.y, (high.x - low.x) / aspect) * margin;
    const float height = readablePixels / (0.7f * 1.5f * scale) * seen;
    return static_cast<int>(std::clamp(height, static_cast<float>(smallest), static_cast<float>(largest)));
}

int exportDiagrams(const CommandLine& commandLine, talmo::SceneEngine& scene, std::vector<unsigned char>& buffer,
                   OSMesaContext context)
{
    const std::filesystem::path folder = commandLine.exportDir;
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error)
        return fail(commandLine.exportDir + ": cannot make the folder (" + error.message() + ")");
    movePointerAway(scene);
    // The presses on the buttons are the export's, not a user's: the action log is left out.
    scene.space().log = nullptr;
    talmo::DiagramExport pictures(scene);
    for (const talmo::IUObject* diagram : pictures.unshown())
        std::fprintf(stderr, "talmo: %s: the diagram \"%s\" is not shown in the space; it has no picture\n",
                     commandLine.file.c_str(), diagram->name() ? diagram->name() : "");
    if (pictures.pictures().empty() && pictures.unshown().empty())
        std::fprintf(stderr, "talmo: %s: the model has no class, use case or sequence diagram\n", commandLine.file.c_str());

    const float interval = static_cast<float>(talmo::SceneEngine::frameIntervalMs) / 1000.0f;
    const float aspect = static_cast<float>(commandLine.width) / static_cast<float>(commandLine.height);
    // Each picture is written while the next one is staged and drawn; the files are named in
    // their order, each once it is complete.
    std::future<std::string> writing;
    std::string writingFile;
    auto written = [&]() {
        if (!writing.valid())
            return true;
        const std::string error = writing.get();
        if (!error.empty()) {
            fail(writingFile + ": cannot write the picture (" + error + ")");
            return false;
        }
        std::printf("%s\n", writingFile.c_str());
        std::fflush(stdout);
        return true;
    };
    int width = commandLine.width, height = commandLine.height;
    for (const talmo::DiagramExport::Picture& picture : pictures.pictures()) {
        const std::string file = (folder / picture.fileName).string();
        const bool maximised = pictures.stage(picture, aspect);
        // A picture for a document of no given size grows with its diagram, so that the
        // names can be read.
        if (commandLine.plain && !commandLine.sizeGiven) {
            const int fitted = documentHeight(talmo::SceneDirector::reachableInstance(picture.diagram));
            if (fitted != height) {
                if (!written()) // the picture being written reads its own copy; the buffer is free
                    return 1;
                height = fitted;
                width = height * 4 / 3;
                buffer.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4, 0);
                if (!OSMesaMakeCurrent(context, buffer.data(), GL_UNSIGNED_BYTE, width, height))
                    return fail("cannot make a picture of " + std::to_string(width) + "x" + std::to_string(height));
                scene.ResizeGL(width, height);
            }
        }
        scene.RenderScene(interval);
        talmo::tools::RgbPicture rendered = renderedPicture(buffer, width, height);
        if (commandLine.plain)
            rendered.pixelsPerMetre = documentPixelsPerMetre;
        if (!written())
            return 1;
        if (!maximised)
            std::fprintf(stderr, "talmo: %s: the diagram could not be opened and maximised; it is shown where it stands\n",
                         file.c_str());
        writingFile = file;
        writing = std::async(std::launch::async, [file, rendered = std::move(rendered)] {
            return talmo::tools::writePng(file, rendered);
        });
    }
    return written() ? 0 : 1;
}

} // namespace

int main(int argc, char* argv[])
{
    const CommandLine commandLine = CommandLine::parse(argc, argv);
    if (!commandLine.error.empty()) {
        std::fprintf(stderr, "%s\n", commandLine.error.c_str());
        return 2;
    }
    // The trail's sessions, read first: the model may be the first one's.
    std::vector<talmo::SessionData> sessions;
    std::string model = commandLine.file;
    for (const std::string& file : commandLine.sessions) {
        std::string error;
        std::optional<talmo::SessionData> session = talmo::readSession(file, error);
        if (!session)
            return fail(file + ": " + error);
        sessions.push_back(std::move(*session));
    }
    if ((commandLine.mode == CommandLine::Mode::Trail || commandLine.mode == CommandLine::Mode::Replay) && model.empty())
        model = sessions.front().model;
    if (commandLine.mode == CommandLine::Mode::Replay && !commandLine.file.empty() && !sessions.front().modelSha256.empty() &&
        talmo::SessionRecord::fileSha256(model) != sessions.front().modelSha256)
        std::fprintf(stderr, "talmo: %s is not the file the session was recorded on (its SHA-256 differs)\n", model.c_str());
    if (commandLine.mode != CommandLine::Mode::Snapshot && commandLine.mode != CommandLine::Mode::ExportDiagrams &&
        commandLine.mode != CommandLine::Mode::Trail && commandLine.mode != CommandLine::Mode::Replay)
        return fail("talmo-snapshot is run as: talmo --snapshot OUT.png FILE [--size WxH] [--frames N] [--show NAME | --overview]\n"
                    "       or: talmo --export-diagrams DIR FILE [--size WxH]");
    if (!commandLine.logDir.empty())
        talmo::platform::setLogDirectory(commandLine.logDir);

    const int width = commandLine.width, height = commandLine.height;
    std::vector<unsigned char> buffer(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
    OSMesaContext context = OSMesaCreateContextExt(OSMESA_RGBA, 24, 8, 0, nullptr);
    if (!context || !OSMesaMakeCurrent(context, buffer.data(), GL_UNSIGNED_BYTE, width, height)) {
        if (context)
            OSMesaDestroyContext(context);
        return fail("cannot create an OpenGL context of " + std::to_string(width) + "x" + std::to_string(height) +
                    " for the snapshot");
    }

    int status = 0;
    {
        talmo::SceneEngine scene(nullptr, false); // the pictures are not a user's actions: no action log
        scene.InitScene();
        scene.ResizeGL(width, height);
        if (commandLine.plain && scene.space().graphics())
            scene.space().graphics()->plain = true;
        const talmo::LoadResult result =
            talmo::loadModel(model, scene.space(), scene.strings(), &talmo::HeadlessProgressView::withoutLog);
        if (const std::string failure = talmo::loadFailureText(model, result); !failure.empty()) {
            std::fprintf(stderr, "%s\n", failure.c_str());
            status = 1;
        } else {
            // The window's frames: the warm-up holds the camera at home, the opening
            // animations run their course. Only the last is drawn: it is the one the picture shows.
            scene.restartWarmUp();
            const float interval = static_cast<float>(talmo::SceneEngine::frameIntervalMs) / 1000.0f;
            for (int frame = 1; frame < commandLine.frames; ++frame)
                scene.PassScene(interval);
            status = commandLine.mode == CommandLine::Mode::ExportDiagrams ? exportDiagrams(commandLine, scene, buffer, context)
                     : commandLine.mode == CommandLine::Mode::Trail       ? trail(commandLine, scene, buffer, sessions)
                     : commandLine.mode == CommandLine::Mode::Replay      ? replay(commandLine, scene, buffer, sessions.front())
                                                                          : snapshot(commandLine, scene, buffer);
        }
        scene.ReleaseScene();
    }
    OSMesaDestroyContext(context);
    return status;
}
