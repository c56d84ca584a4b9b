// talmo-snapshot: renders a model as the viewer's window shows it after opening, in an
// OSMesa context with no display server, and writes the picture as a PNG. `talmo --snapshot`
// runs this program. It is a program of its own because the GL calls must reach OSMesa
// here and the window system's GL in the viewer.
#include <GL/osmesa.h>

#include <QImage>
#include <QString>

#include <cstdio>
#include <vector>

#include "engine/modelloader.h"
#include "engine/sceneengine.h"
#include "iteapp/commandline.h"
#include "platform/logdirectory.h"

namespace {

int fail(const std::string& text)
{
    std::fprintf(stderr, "talmo: %s\n", text.c_str());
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
    if (commandLine.mode != CommandLine::Mode::Snapshot)
        return fail("talmo-snapshot is run as: talmo --snapshot OUT.png FILE [--size WxH] [--frames N]");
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
        talmo::SceneEngine scene;
        scene.InitScene();
        scene.ResizeGL(width, height);
        const talmo::LoadResult result = talmo::loadModel(commandLine.file, scene.space(), scene.strings());
        if (const std::string failure = talmo::loadFailureText(commandLine.file, result); !failure.empty()) {
            std::fprintf(stderr, "%s\n", failure.c_str());
            status = 1;
        } else {
            // The window's frames: the warm-up holds the camera at home, the opening
            // animations run their course. Only the last is drawn: it is the one the picture shows.
            scene.restartWarmUp();
            const float interval = static_cast<float>(talmo::SceneEngine::frameIntervalMs) / 1000.0f;
            for (int frame = 1; frame < commandLine.frames; ++frame)
                scene.PassScene(interval);
            scene.RenderScene(interval);
            glFinish();
            // The rows come bottom up; the window shows colours only, not the alpha left in the buffer.
            const QImage image(buffer.data(), width, height, width * 4, QImage::Format_RGBX8888);
            if (!image.mirrored().save(QString::fromLocal8Bit(commandLine.snapshotFile.c_str()), "PNG"))
                status = fail(commandLine.snapshotFile + ": cannot write the picture");
        }
        scene.ReleaseScene();
    }
    OSMesaDestroyContext(context);
    return status;
}
