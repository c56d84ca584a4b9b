// Draws every primitive and a line of text under the scene's light and fog, checks that each
// left its mark in the picture (a primitive that draws nothing, or vanishes under the light
// or the fog, fails the run), and writes the picture to the PNG file named on the command
// line, for a person to look at, when built with Qt.
#ifdef TALMO_PICTURE_PNG
#include <QImage>
#endif

#include <GL/gl.h>
#include <GL/glu.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "graphics/camera.h"
#include "graphics/graphics.h"
#include "graphics/scenegl.h"
#include "support/osmesacontext.h"

using namespace talmo;

namespace {

// Where a primitive was drawn: the window rectangle its bounds project to.
struct Mark {
    std::string name;
    int left, bottom, right, top;
};

// The window rectangle of the box [-reach, reach]^3 under the current matrices.
Mark markOf(const char* name, float reach)
{
    GLdouble model[16], projection[16];
    GLint viewport[4];
    glGetDoublev(GL_MODELVIEW_MATRIX, model);
    glGetDoublev(GL_PROJECTION_MATRIX, projection);
    glGetIntegerv(GL_VIEWPORT, viewport);
    Mark mark{name, viewport[2], viewport[3], 0, 0};
    for (int corner = 0; corner < 8; ++corner) {
        GLdouble x, y, z;
        gluProject(corner & 1 ? reach : -reach, corner & 2 ? reach : -reach, corner & 4 ? reach : -reach, model,
                   projection, viewport, &x, &y, &z);
        mark.left = std::min(mark.left, static_cast<int>(x));
        mark.bottom = std::min(mark.bottom, static_cast<int>(y));
        mark.right = std::max(mark.right, static_cast<int>(x) + 1);
        mark.top = std::max(mark.top, static_cast<int>(y) + 1);
    }
    mark.left = std::max(mark.left, 0);
    mark.bottom = std::max(mark.bottom, 0);
    mark.right = std::min(mark.right, static_cast<int>(viewport[2]));
    mark.top = std::min(mark.top, static_cast<int>(viewport[3]));
    return mark;
}

// The pixels in the mark's rectangle whose colour moved clearly away from the background.
int changedPixels(const Mark& mark, const std::vector<std::uint8_t>& before, const std::vector<std::uint8_t>& after,
                  int width)
{
    int changed = 0;
    for (int y = mark.bottom; y < mark.top; ++y)
        for (int x = mark.left; x < mark.right; ++x) {
            const std::size_t at = (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + x) * 4;
            int difference = 0;
            for (int c = 0; c < 3; ++c)
                difference += std::abs(static_cast<int>(before[at + c]) - static_cast<int>(after[at + c]));
            if (difference > 24)
                ++changed;
        }
    return changed;
}

} // namespace

int main(int argc, char* argv[])
{
    if (argc > 2) {
        std::fprintf(stderr, "usage: %s [OUT.png]\n", argv[0]);
        return 2;
    }
    const int width = 1024, height = 640;
    test::OsMesaContext gl(width, height);
    if (!gl.valid()) {
        std::fprintf(stderr, "primitives_picture: no OSMesa context\n");
        return 1;
    }
    setupViewState();
    setupSceneLighting();
    setupProjection(width, height);
    Graphics graphics;
    graphics.init();

    glClearColor(sceneClearColor[0], sceneClearColor[1], sceneClearColor[2], sceneClearColor[3]);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glLoadIdentity();
    Camera camera;
    camera.position = {0, 0, 32};
    camera.update(0);
    camera.apply();
    graphics.drawSky();
    const std::vector<std::uint8_t> background = gl.pixels();

    std::vector<Mark> marks;
    // Each primitive stands within reach of its place.
    auto at = [&](const char* name, float x, float y, float reach, auto draw) {
        glPushMatrix();
        glTranslatef(x, y, 0);
        glRotatef(20, 1, 0, 0);
        glRotatef(-25, 0, 1, 0);
        marks.push_back(markOf(name, reach));
        draw();
        glPopMatrix();
    };
    // Top row: rods and solids.
    graphics.setColor(0.2f, 0.2f, 0.8f);
    at("rod", -20, 7, 2.5f, [&] { graphics.drawRod({-2, -2, 0}, {2, 2, 0}, 3); });
    at("dashed rod", -14, 7, 2.5f, [&] { graphics.drawDashedRod({-2, -2, 0}, {2, 2, 0}, 1); });
    at("scaled dashed rod", -8, 7, 2.5f, [&] { graphics.drawDashedRodScaled({-2, -2, 0}, {2, 2, 0}, 0.5f); });
    graphics.setColor(0.8f, 0.3f, 0.2f);
    at("square", -2, 7, 2, [&] { graphics.drawSquare(3); });
    at("cube", 4, 7, 2, [&] { graphics.drawCube(3); });
    graphics.setColor(0.9f, 0.8f, 0.2f);
    at("disc", 10, 7, 2, [&] { graphics.drawDisc(3.5f); });
    at("sphere", 16, 7, 2, [&] { graphics.drawSphere(3); });
    graphics.setColor(0.3f, 0.7f, 0.3f);
    at("cone", 21, 6, 2.5f, [&] { glScalef(1.5f, 2.5f, 1.5f); graphics.drawCone(); });

    // Middle row: triangle, actor, a panel with its buttons.
    graphics.setColor(0.2f, 0.2f, 0.2f);
    at("triangle", -18, 0, 1.5f, [&] { glScalef(1.5f, 1.5f, 1.5f); graphics.drawTriangle(); });
    graphics.setColor(0.6f, 0.2f, 0.6f);
    at("actor", -11, 0, 2, [&] { graphics.drawActor(3); });
    at("panel and buttons", 4, 0, 10, [&] {
        graphics.drawPanel(10, 2.5f, 0.9f, 0.9f, 0.8f, 0.6f);
        graphics.drawButton(0.8f, {-7.5f, 0, 0});
        graphics.drawCrossButton(0.8f, {-5, 0, 0}, false);
        graphics.drawCrossButton(0.8f, {-2.5f, 0, 0}, true);
        graphics.drawBarButton(0.8f, {0, 0, 0}, false, false);
        graphics.drawBarButton(0.8f, {2.5f, 0, 0}, false, true);
        graphics.drawSquareButton(0.8f, {5, 0, 0}, false, false);
        graphics.drawSquareButton(0.8f, {7.5f, 0, 0}, true, true);
    });

    // Bottom rows: text, centred, and text from other scripts.
    auto text = [&](float y, const char* line) {
        glPushMatrix();
        glTranslatef(0, y, 0);
        glRotatef(-15, 0, 1, 0);
        marks.push_back(markOf(line, 8));
        glScalef(2.5f, 2.5f, 2.5f);
        graphics.setColor(0.1f, 0.1f, 0.4f);
        graphics.centerText(line);
        graphics.drawText("%s", line);
        glPopMatrix();
    };
    text(-7, "Asiakas<luokka> Äö 123");
    text(-11, "Жук · 中文 · €");

    const std::vector<std::uint8_t>& pixels = gl.pixels();
    int failures = 0;
    for (const Mark& mark : marks) {
        // A thin dashed rod covers a few hundred pixels; nothing drawn covers none.
        const int changed = changedPixels(mark, background, pixels, width);
        if (changed < 100) {
            std::fprintf(stderr, "primitives_picture: %s left %d pixels in its place\n", mark.name.c_str(), changed);
            ++failures;
        }
    }

#ifdef TALMO_PICTURE_PNG
    // The window shows colours only: the alpha left in the buffer is not part of the picture.
    QImage image(pixels.data(), width, height, width * 4, QImage::Format_RGBX8888);
    if (argc == 2 && !image.mirrored().save(QString::fromLocal8Bit(argv[1]))) {
        std::fprintf(stderr, "primitives_picture: cannot write %s\n", argv[1]);
        return 1;
    }
#endif
    graphics.release();
    return failures == 0 ? 0 : 1;
}
