// Draws the small hand-built space (a class diagram with a generalization, a use case
// diagram with an actor and an opened use case, a sequence diagram) and writes what the
// home camera sees to the PNG file named on the command line, for a person to look at; and,
// when a second file is named, the view from near the class diagram. Fails (status 1) when
// an appearance in view shows nothing at its projected place.
#include <QImage>

#include <cstdio>

#include "space/space.h"
#include "support/objectsscene.h"
#include "support/osmesacontext.h"

using namespace talmo;

int main(int argc, char* argv[])
{
    if (argc != 2 && argc != 3) {
        std::fprintf(stderr, "usage: %s OUT.png [NEAR.png]\n", argv[0]);
        return 2;
    }
    const int width = 1280, height = 800;
    test::OsMesaContext gl(width, height);
    if (!gl.valid()) {
        std::fprintf(stderr, "objects_picture: no OSMesa context\n");
        return 1;
    }
    test::setupObjectsScene(width, height);
    Space space;
    space.init();
    test::buildObjectsScene(space);

    int status = 0;
    const Vector3 eyes[2] = {{0, 0, 200}, {-32, -12, 60}};
    for (int view = 0; view + 1 < argc; ++view) {
        test::drawObjectsScene(space, eyes[view]);
        const test::SceneCheck check = test::checkObjectsScene(gl, space);
        if (check.judged == 0) {
            std::fprintf(stderr, "objects_picture: %s shows no object\n", argv[view + 1]);
            status = 1;
        }
        for (const std::string& miss : check.misses) {
            std::fprintf(stderr, "objects_picture: %s: %s\n", argv[view + 1], miss.c_str());
            status = 1;
        }
        // The window shows colours only: the alpha left in the buffer is not part of the picture.
        const auto& pixels = gl.pixels();
        QImage image(pixels.data(), width, height, width * 4, QImage::Format_RGBX8888);
        if (!image.mirrored().save(QString::fromLocal8Bit(argv[view + 1]))) {
            std::fprintf(stderr, "objects_picture: cannot write %s\n", argv[view + 1]);
            return 1;
        }
    }
    space.shutdown();
    return status;
}
