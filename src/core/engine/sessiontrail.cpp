/*
 * Draws the recorded camera paths, numbered marks and a legend over the current frame with
 * fixed-function OpenGL. The draw works in two passes: the paths go through the camera's
 * perspective, whose matrices are kept, and then an orthographic pixel projection takes over for
 * marks and legend. The kept matrices turn each mark's world position into pixels for that second
 * pass. The matrix stacks and attributes are pushed at the start and popped in balance at the end,
 * so the caller's state survives.
 */
#include "engine/sessiontrail.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>

#include "graphics/camera.h"
#include "graphics/graphics.h"
#include "graphics/scenegl.h"

namespace talmo {

namespace {

constexpr float legendText = 16.0f; // pixels a font unit in the legend
constexpr float markText = 13.0f;
// In pixels, as the marks are drawn in the overlay and keep their size at any distance.
constexpr float markRadius = 9.0f;

// The fills are unlit: the text drawn between them may leave the lighting on.
void disc(float x, float y, float radius)
{
    glDisable(GL_LIGHTING);
    glBegin(GL_TRIANGLE_FAN);
    glVertex2f(x, y);
    // Runs to 20 inclusive: the 21st rim point falls on the first again and closes the fan of 20
    // triangles.
    for (int i = 0; i <= 20; ++i) {
        const float a = static_cast<float>(i) * 2.0f * 3.14159265f / 20.0f;
        glVertex2f(x + radius * std::cos(a), y + radius * std::sin(a));
    }
    glEnd();
}

// Text in the pixel overlay, its baseline's start at x, y, size pixels a font unit.
void text(Graphics& graphics, float x, float y, float size, const std::string& line, Color colour)
{
    graphics.setColor(colour.r, colour.g, colour.b);
    graphics.setAlpha(1.0f);
    // The push confines the shift and scale to this one string.
    glPushMatrix();
    glTranslatef(x, y, 0.0f);
    glScalef(size, size, size);
    graphics.drawString(line);
    glPopMatrix();
}

} // namespace

Color SessionTrail::colourOf(std::size_t session)
{
    // The colours repeat after six sessions: session 6 looks like session 0.
    static const Color colours[] = {{0.85f, 0.1f, 0.1f}, {0.1f, 0.3f, 0.9f},  {0.1f, 0.65f, 0.2f},
                                    {0.95f, 0.55f, 0.05f}, {0.6f, 0.2f, 0.8f}, {0.05f, 0.6f, 0.6f}};
    return colours[session % std::size(colours)];
}

float SessionTrail::shadeAt(double t, double duration)
{
    // A session without duration keeps full brightness instead of dividing by zero. At 30 of 60
    // seconds the share is 0.5 and the shade 0.7.
    const double share = duration > 0.0 ? std::clamp(t / duration, 0.0, 1.0) : 0.0;
    return static_cast<float>(1.0 - 0.6 * share);
}

bool SessionTrail::positionAt(const SessionData& session, double t, Vector3& position)
{
    // poseAt also fills in a direction, which is not needed here.
    Vector3 direction;
    return session.poseAt(t, position, direction);
}

void SessionTrail::draw(Graphics& graphics, const Camera& camera, const std::vector<SessionData>& sessions, int width,
                        int height)
{
    // This saves the enables, blending, line width and matrix mode, but not the matrices, which is
    // why these are pushed separately below.
    glPushAttrib(GL_ALL_ATTRIB_BITS);
    glDisable(GL_LIGHTING);
    // Without the depth test the paths show through the model in front of them.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_FOG);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);

    // The paths, in the scene's projection.
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    // The max keeps a view of zero height from dividing by zero.
    gluPerspective(verticalFieldOfView, static_cast<double>(width) / std::max(height, 1), 1.0, 100000.0);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    camera.apply();
    // Read while the camera's matrices are still loaded; gluProject needs them after the pixel
    // projection has replaced them.
    GLdouble model[16], projection[16];
    // Matches the extent of the glOrtho below, so projected points land directly in overlay
    // coordinates.
    GLint viewport[4] = {0, 0, width, height};
    glGetDoublev(GL_MODELVIEW_MATRIX, model);
    glGetDoublev(GL_PROJECTION_MATRIX, projection);
    glLineWidth(3.0f);
    for (std::size_t s = 0; s < sessions.size(); ++s) {
        const Color c = colourOf(s);
        const double duration = sessions[s].duration();
        glBegin(GL_LINE_STRIP);
        for (const SessionData::Sample& sample : sessions[s].samples) {
            const float shade = shadeAt(sample.t, duration);
            glColor4f(c.r * shade, c.g * shade, c.b * shade, 1.0f);
            glVertex3f(sample.position.x, sample.position.y, sample.position.z);
        }
        glEnd();
    }
    glPopMatrix();
    glMatrixMode(GL_PROJECTION);
    // Overwrites the perspective without popping it; the caller's projection stays underneath
    // until the end.
    glLoadIdentity();

    // The marks and the legend, in pixels (y up).
    glOrtho(0, width, 0, height, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    for (std::size_t s = 0; s < sessions.size(); ++s) {
        const Color c = colourOf(s);
        int number = 0;
        for (const SessionData::Event& event : sessions[s].events) {
            if (event.kind != "object")
                continue;
            // Counted before the visibility test, so numbers stay fixed as the camera moves: with
            // the second of three commands out of depth range, the marks read 1 and 3.
            ++number;
            Vector3 at;
            GLdouble x = 0, y = 0, z = 0;
            // Depths from 0 to 1 lie between the near and far planes. A point behind the eye comes
            // out above 1 and would otherwise be drawn at a mirrored place.
            if (!positionAt(sessions[s], event.t, at) ||
                gluProject(at.x, at.y, at.z, model, projection, viewport, &x, &y, &z) != GL_TRUE || z < 0.0 || z > 1.0)
                continue;
            const float shade = shadeAt(event.t, sessions[s].duration());
            glColor4f(c.r * shade, c.g * shade, c.b * shade, 1.0f);
            disc(static_cast<float>(x), static_cast<float>(y), markRadius);
            const std::string label = std::to_string(number);
            // Half the text's width to the left centres it on the disc; the baseline sits 0.35 of
            // the size, about 4.5 pixels, below the middle.
            text(graphics, static_cast<float>(x) - 0.5f * markText * graphics.textWidth(label),
                 static_cast<float>(y) - 0.35f * markText, markText, label, {1, 1, 1});
        }
    }
    // The legend: a swatch and the record's file name for each session, on a white panel.
    float widest = 0.0f;
    for (const SessionData& session : sessions)
        widest = std::max(widest, graphics.textWidth(std::filesystem::path(session.file).filename().string()));
    const float rowHeight = 1.4f * legendText;
    // Names start at x = 48 and the panel ends at 62 plus the widest name's pixels, which leaves
    // 14 pixels on the right.
    const float panelWidth = 40.0f + widest * legendText + 12.0f;
    const float top = static_cast<float>(height) - 10.0f;
    glDisable(GL_LIGHTING);
    glColor4f(1, 1, 1, 0.85f);
    glRectf(10.0f, top - rowHeight * static_cast<float>(sessions.size()) - 10.0f, 10.0f + panelWidth, top);
    for (std::size_t s = 0; s < sessions.size(); ++s) {
        const Color c = colourOf(s);
        // The lower edge of the row, counted down from the top: in a view 768 high, top is 758 and
        // the first row's edge 735.6.
        const float y = top - rowHeight * static_cast<float>(s + 1);
        glDisable(GL_LIGHTING);
        glColor4f(c.r, c.g, c.b, 1.0f);
        glRectf(18.0f, y + 2.0f, 42.0f, y + 0.8f * legendText);
        text(graphics, 48.0f, y + 3.0f, legendText, std::filesystem::path(sessions[s].file).filename().string(), {0, 0, 0});
    }
    // Each pop acts on the stack of the current matrix mode, so the modelview goes first and the
    // projection after the switch.
    glPopMatrix();
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopAttrib();
}

} // namespace talmo
