// Draws every primitive and a line of text under the scene's light and fog, and writes
// the picture to the PNG file named on the command line, for a person to look at.
#include <QImage>

#include <GL/gl.h>

#include <cstdio>

#include "graphics/camera.h"
#include "graphics/graphics.h"
#include "graphics/scenegl.h"
#include "support/osmesacontext.h"

using namespace talmo;

int main(int argc, char* argv[])
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUT.png\n", argv[0]);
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

    auto at = [](float x, float y, auto draw) {
        glPushMatrix();
        glTranslatef(x, y, 0);
        glRotatef(20, 1, 0, 0);
        glRotatef(-25, 0, 1, 0);
        draw();
        glPopMatrix();
    };
    // Top row: rods and solids.
    graphics.setColor(0.2f, 0.2f, 0.8f);
    at(-20, 7, [&] { graphics.drawRod({-2, -2, 0}, {2, 2, 0}, 3); });
    at(-14, 7, [&] { graphics.drawDashedRod({-2, -2, 0}, {2, 2, 0}, 1); });
    at(-8, 7, [&] { graphics.drawDashedRodScaled({-2, -2, 0}, {2, 2, 0}, 0.5f); });
    graphics.setColor(0.8f, 0.3f, 0.2f);
    at(-2, 7, [&] { graphics.drawSquare(3); });
    at(4, 7, [&] { graphics.drawCube(3); });
    graphics.setColor(0.9f, 0.8f, 0.2f);
    at(10, 7, [&] { graphics.drawDisc(3.5f); });
    at(16, 7, [&] { graphics.drawSphere(3); });
    graphics.setColor(0.3f, 0.7f, 0.3f);
    at(21, 6, [&] { glScalef(1.5f, 2.5f, 1.5f); graphics.drawCone(); });

    // Middle row: triangle, actor, a panel with its buttons.
    graphics.setColor(0.2f, 0.2f, 0.2f);
    at(-18, 0, [&] { glScalef(1.5f, 1.5f, 1.5f); graphics.drawTriangle(); });
    graphics.setColor(0.6f, 0.2f, 0.6f);
    at(-11, 0, [&] { graphics.drawActor(3); });
    at(4, 0, [&] {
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
        glScalef(2.5f, 2.5f, 2.5f);
        graphics.setColor(0.1f, 0.1f, 0.4f);
        graphics.centerText(line);
        graphics.drawText("%s", line);
        glPopMatrix();
    };
    text(-7, "Asiakas<luokka> Äö 123");
    text(-11, "Жук · 中文 · €");

    // The window shows colours only: the alpha left in the buffer is not part of the picture.
    const auto& pixels = gl.pixels();
    QImage image(pixels.data(), width, height, width * 4, QImage::Format_RGBX8888);
    if (!image.mirrored().save(QString::fromLocal8Bit(argv[1]))) {
        std::fprintf(stderr, "primitives_picture: cannot write %s\n", argv[1]);
        return 1;
    }
    graphics.release();
    return 0;
}
