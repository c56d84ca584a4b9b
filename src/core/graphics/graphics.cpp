/*
 * Draws the scene's primitives with fixed-function OpenGL, from a few shapes built in init() and
 * drawn under scaled matrices. beginFrame() notes the projection and viewport; pixelsPerUnit()
 * combines them with the current model-view, and texts and spheres use the answer to choose a full
 * shape, a simpler one or none. Dashes, outlines, panel frames and button symbols all end in
 * drawRod(). The colour and alpha members are shared and read when a primitive is drawn, so they
 * are set beforehand.
 */
#include "graphics/graphics.h"

#include <GL/glu.h>

#include <cmath>
#include <cstdarg>
#include <cstdio>

#include "graphics/frustum.h"
#include "platform/messagebox.h"

// The drawing object's set-up and its shapes: rods, squares, cubes, discs, spheres, actors,
// panels and buttons, the sky; texts by their size on screen.

namespace talmo {

Graphics::Graphics() = default;
Graphics::~Graphics() = default;

void Graphics::init(FcConfig* fontConfig)
{
    if (!texts.open(fontPattern, fontConfig)) {
        platform::showMessageBox("ERROR",
                                 "No font found for the 3D texts (Arial bold or a substitute); "
                                 "texts are not drawn.",
                                 platform::MessageIcon::Warning);
    }
    cone.makeCone();
    sphere.makeSphere(20, 20, false);
    wireSphere.makeSphere(25, 25, true);
    rod.makeCylinder(3, 5);
    smallSphere.makeSphere(8, 8, false);
}

void Graphics::release()
{
    texts.release();
    cone.release();
    sphere.release();
    wireSphere.release();
    rod.release();
    smallSphere.release();
}

// Has to run after the frame's projection and viewport are set, since both are read back from GL
// here. A stored 0 tells pixelsPerUnit() that size on screen sets no limit.
void Graphics::beginFrame()
{
    GLfloat projection[16];
    glGetFloatv(GL_PROJECTION_MATRIX, projection);
    GLint viewport[4];
    glGetIntegerv(GL_VIEWPORT, viewport);
    // Only a perspective view shrinks with the distance.
    m_projectionY = projection[11] != 0.0f ? projection[5] : 0.0f;
    m_halfViewportHeight = 0.5f * static_cast<float>(viewport[3]);
    texts.beginFrame();
    m_lastFlush = std::chrono::steady_clock::now();
}

void Graphics::flushSometimes()
{
    // Mesa's software renderer rasterises only what has been flushed: until then its threads
    // wait while this one transforms and sorts the frame's triangles into tiles. Flushed in
    // parts, the first parts are rasterised while the rest is drawn. The picture is the same,
    // as the renderer keeps the order of what it is given.
    const auto now = std::chrono::steady_clock::now();
    if (now - m_lastFlush < flushInterval)
        return;
    glFlush();
    m_lastFlush = now;
}

// Projects one unit of the local Y axis. Element 14 of the model-view is the eye-space z of the
// origin, negative in front of the eye; elements 4 to 6 are the Y axis with its scaling. With a
// scale of 1, a projection factor of 2, a half viewport of 400 pixels and a depth of 100, the
// result is 1 * 2 * 400 / 100 = 8 pixels.
float Graphics::pixelsPerUnit() const
{
    constexpr float unlimited = 1e9f;
    if (m_projectionY == 0.0f || fullDetail)
        return unlimited;
    GLfloat modelView[16];
    glGetFloatv(GL_MODELVIEW_MATRIX, modelView);
    const float depth = -modelView[14];
    // A depth near zero would make the quotient explode and a negative one would turn its sign.
    if (depth <= 1.0f)
        return unlimited;
    const float scale = std::sqrt(modelView[4] * modelView[4] + modelView[5] * modelView[5] + modelView[6] * modelView[6]);
    return scale * m_projectionY * m_halfViewportHeight / depth;
}

void Graphics::drawText(const char* format, ...)
{
    if (!format)
        return;
    std::va_list arguments;
    va_start(arguments, format);
    std::va_list copy;
    // The first vsnprintf only measures, but it uses up the list it is given, so it gets a copy
    // and the original is left for the second pass.
    va_copy(copy, arguments);
    const int length = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    if (length > 0) {
        // One byte more for the terminator that vsnprintf writes, dropped again below: a text of 3
        // bytes needs 4 here.
        m_formatted.resize(static_cast<std::size_t>(length) + 1);
        std::vsnprintf(m_formatted.data(), m_formatted.size(), format, arguments);
        m_formatted.resize(static_cast<std::size_t>(length));
    } else {
        m_formatted.clear();
    }
    va_end(arguments);
    drawString(m_formatted);
}

void Graphics::drawString(std::string_view text)
{
    if (!texts.isOpen())
        return;
    // Measured under the caller's matrix, so any scaling has to be in place before the call. At
    // 0.9 pixels nothing is drawn, at 8 only the fronts, from 10 on the solid letters.
    const float pixels = pixelsPerUnit();
    if (pixels < minTextPixels)
        return;
    texts.draw(text, pixels < solidTextPixels ? OutlineFont::Shape::Front : OutlineFont::Shape::Solid, color, alpha);
}

float Graphics::textWidth(const char* text)
{
    return text ? texts.width(text) : 0.0f;
}

float Graphics::textWidth(std::string_view text)
{
    return texts.width(text);
}

void Graphics::centerText(const char* text)
{
    glTranslatef(-textWidth(text) * 0.5f, 0.0f, 0.0f);
}

// Turns the matrix in three steps and turns d as well, so that each angle is read from the
// direction as the earlier steps left it; the steps cannot be reordered. The matrix stays turned,
// so drawRod() calls this between push and pop.
void Graphics::alignWith(Vector3 d)
{
    d.normalize();
    const float heading = d.angleY();
    glRotatef(heading, 0.0f, 1.0f, 0.0f);
    d.rotateY(heading);
    const float tilt = d.angleX();
    glRotatef(tilt, 1.0f, 0.0f, 0.0f);
    d.rotateX(-tilt);
    const float roll = d.angleZ() + 90.0f;
    glRotatef(roll, 0.0f, 0.0f, 1.0f);
}

// Places the rod by its middle, turns its Y axis along the segment and stretches it to the length.
// GL applies these calls to the shape in reverse, so the scale has to come last. A thickness of 1
// gives a radius of 0.125.
void Graphics::drawRod(Vector3 from, Vector3 to, float thickness)
{
    const Vector3 d = to - from;
    const Vector3 middle = (to + from) * 0.5f;
    const float length = d.length();

    glPushMatrix();
    glTranslatef(middle.x, middle.y, middle.z);
    alignWith(d);
    glScalef(0.125f * thickness, length, 0.125f * thickness);
    // glColor3f sets GL's alpha to 1, so rods ignore the alpha member.
    glColor3f(color.r, color.g, color.b);
    rod.draw();
    glPopMatrix();
}

// Splits the segment into periods as long as the thickness, three quarters dash and one quarter
// gap. For a length of 10.5 and a thickness of 1, n is 10.5: ten dashes are laid, the first
// beginning 0.375 * 0.5 = 0.1875 from the start.
void Graphics::drawDashedRod(Vector3 from, Vector3 to, float thickness)
{
    Vector3 d = to - from;
    const float n = d.length() / thickness;
    // A thickness of zero (or an endless segment) would give endless dashes.
    if (!(thickness > 0.0f) || !(n < static_cast<float>(INT_MAX)))
        return;
    const int count = static_cast<int>(n);
    const float remainder = n - static_cast<float>(count);
    d.normalize();
    Vector3 p = from + d * (0.375f * thickness * remainder);
    // A dash wholly outside the view would leave no pixel: it is not drawn (every dash is a
    // draw of its own, and a rod seen from near runs mostly outside the view).
    const Frustum view = Frustum::fromCurrentMatrices();
    // Has to cover the dash from its middle: half its length is 0.375 of the thickness and its
    // radius 0.125, so its edge lies about 0.4 away, within the 0.5 used.
    const float dashReach = 0.5f * thickness + 1e-3f;
    glPushMatrix();
    // drawRod() restores the matrix after each dash, so the planes taken before the loop stay
    // right.
    for (int i = 0; i < count; ++i) {
        const Vector3 end = p + d * (0.75f * thickness);
        if (view.mayShow((p + end) * 0.5f, dashReach))
            drawRod(p, end, thickness);
        p = end + d * (0.25f * thickness);
    }
    glPopMatrix();
}

// The rod's thickness stays 1; the factor stretches the dash and shrinks the gap. A factor of 2
// gives dashes of 1.5, gaps of 0.125 and a period of 1.625.
void Graphics::drawDashedRodScaled(Vector3 from, Vector3 to, float factor)
{
    Vector3 d = to - from;
    const float period = 0.75f * factor + 0.25f / factor;
    const float n = d.length() / period;
    // A count beyond INT_MAX could not be converted to int. The tests are negated so that a NaN
    // leaves here too.
    if (!(factor > 0.0f) || !(period > 0.0f) || !(n < static_cast<float>(INT_MAX)))
        return;
    const int count = static_cast<int>(n);
    const float remainder = n - static_cast<float>(count);
    d.normalize();
    Vector3 p = from + d * (0.375f * factor * remainder);
    const Frustum view = Frustum::fromCurrentMatrices();
    const float dashReach = 0.5f * factor + 0.2f;
    glPushMatrix();
    for (int i = 0; i < count; ++i) {
        const Vector3 end = p + d * (0.75f * factor);
        if (view.mayShow((p + end) * 0.5f, dashReach))
            drawRod(p, end, 1.0f);
        p = end + d * (0.25f / factor);
    }
    glPopMatrix();
}

void Graphics::drawSquare(float size)
{
    const float h = size / 2.0f;
    const float corners[4][2] = {{-h, h}, {h, h}, {h, -h}, {-h, -h}};
    glPushMatrix();
    glBegin(GL_QUADS);
    for (const auto& corner : corners) {
        glNormal3f(0.0f, 0.0f, 1.0f);
        glColor4f(color.r, color.g, color.b, alpha);
        glVertex3f(corner[0], corner[1], 0.0f);
    }
    glEnd();
    glPopMatrix();
}

void Graphics::drawCube(float size)
{
    const float h = size / 2.0f;
    struct Face {
        float normal[3];
        float corners[4][3];
    };
    // Each face clockwise seen from outside.
    const Face faces[6] = {
        {{0, 0, 1}, {{-h, h, h}, {h, h, h}, {h, -h, h}, {-h, -h, h}}},
        {{0, 0, -1}, {{-h, h, -h}, {-h, -h, -h}, {h, -h, -h}, {h, h, -h}}},
        {{0, 1, 0}, {{-h, h, -h}, {h, h, -h}, {h, h, h}, {-h, h, h}}},
        {{0, -1, 0}, {{-h, -h, h}, {h, -h, h}, {h, -h, -h}, {-h, -h, -h}}},
        {{-1, 0, 0}, {{-h, h, -h}, {-h, h, h}, {-h, -h, h}, {-h, -h, -h}}},
        {{1, 0, 0}, {{h, h, -h}, {h, -h, -h}, {h, -h, h}, {h, h, h}}},
    };
    glBegin(GL_QUADS);
    for (const Face& face : faces) {
        for (const auto& corner : face.corners) {
            glNormal3fv(face.normal);
            glColor4f(color.r, color.g, color.b, alpha);
            glVertex3fv(corner);
        }
    }
    glEnd();
}

void Graphics::drawDisc(float size)
{
    glPushMatrix();
    glColor4f(color.r, color.g, color.b, alpha);
    glScalef(size, size, 0.1f * size);
    sphere.draw();
    glPopMatrix();
}

// Has to be asked before the caller scales the matrix, since pixelsPerUnit() includes the current
// scale. At 8 pixels a unit, a size of 0.35 is 2.8 pixels and gets the coarse sphere; at 2 pixels
// a unit it is 0.7, and the null result makes drawSphere() draw nothing.
const Extrusion* Graphics::sphereFor(float size) const
{
    if (smallSphere.displayList == 0)
        return &sphere;
    const float diameter = size * pixelsPerUnit();
    if (diameter < 1.0f)
        return nullptr;
    return diameter < 4.0f ? &smallSphere : &sphere;
}

void Graphics::drawSphere(float size)
{
    const Extrusion* shape = sphereFor(size);
    if (!shape)
        return;
    glPushMatrix();
    glColor4f(color.r, color.g, color.b, alpha);
    glScalef(size, size, size);
    shape->draw();
    glPopMatrix();
}

void Graphics::drawCone()
{
    glColor4f(color.r, color.g, color.b, alpha);
    cone.draw();
}

void Graphics::drawTriangle()
{
    const Vector3 right(1, -1, 0), left(-1, -1, 0), top(0, 1, 0);
    drawRod(right, left, 1.0f);
    drawRod(left, top, 1.0f);
    drawRod(top, right, 1.0f);
}

// The size stretches X and Y but not Z. The inner pushes keep each part's scale to itself, while
// the moves between them add up: the head sits at y 0.5 and the legs at 0.5 - 1.0625 = -0.5625, at
// x 0.125 and -0.125.
void Graphics::drawActor(float size)
{
    glPushMatrix();
    glColor4f(color.r, color.g, color.b, alpha);
    glScalef(size, size, 1.0f);

    glPushMatrix(); // body
    glScalef(0.1f, 0.78f, 0.1f);
    rod.draw();
    glPopMatrix();

    glPushMatrix(); // arms
    glRotatef(90.0f, 0.0f, 0.0f, 1.0f);
    glScalef(0.1f, 0.75f, 0.1f);
    rod.draw();
    glPopMatrix();

    glTranslatef(0.0f, 0.5f, 0.0f);
    glPushMatrix(); // head
    glScalef(0.55f, 0.5f, 0.55f);
    sphere.draw();
    glPopMatrix();

    glTranslatef(0.125f, -1.0625f, 0.0f);
    glPushMatrix(); // right leg
    glRotatef(30.0f, 0.0f, 0.0f, 1.0f);
    glScalef(0.1f, 0.44f, 0.1f);
    rod.draw();
    glPopMatrix();

    glTranslatef(-0.25f, 0.0f, 0.0f);
    glPushMatrix(); // left leg
    glRotatef(-30.0f, 0.0f, 0.0f, 1.0f);
    glScalef(0.1f, 0.44f, 0.1f);
    rod.draw();
    glPopMatrix();

    glPopMatrix();
}

// Draws the translucent fill first, then the frame and corner balls without blending. On return
// lighting is on and blending off, whatever they were before; the colour member is put back.
void Graphics::drawPanel(float hw, float hh, float r, float g, float b, float a)
{
    glPushMatrix();
    glColor4f(r, g, b, a);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDisable(GL_LIGHTING);
    glEnable(GL_BLEND);
    glBegin(GL_QUADS);
    glVertex3f(-hw, hh, 0.0f);
    glVertex3f(hw, hh, 0.0f);
    glVertex3f(hw, -hh, 0.0f);
    glVertex3f(-hw, -hh, 0.0f);
    glEnd();
    glEnable(GL_LIGHTING);
    glDisable(GL_BLEND);

    const Color previous = color;
    color.set(0.25f, 0.25f, 0.275f);
    const float frame = 0.85f;
    drawRod({-hw, hh, 0}, {hw, hh, 0}, frame);
    drawRod({-hw, -hh, 0}, {hw, -hh, 0}, frame);
    drawRod({-hw, -hh, 0}, {-hw, hh, 0}, frame);
    drawRod({hw, -hh, 0}, {hw, hh, 0}, frame);

    // The corner balls, reached by successive moves.
    glTranslatef(-hw, hh, 0.0f);
    drawSphere(0.35f);
    glTranslatef(2.0f * hw, 0.0f, 0.0f);
    drawSphere(0.35f);
    glTranslatef(0.0f, -2.0f * hh, 0.0f);
    drawSphere(0.35f);
    glTranslatef(-2.0f * hw, 0.0f, 0.0f);
    drawSphere(0.35f);

    color = previous;
    glPopMatrix();
}

// The size is half the panel's side. The origin stays at the button's centre, ready for a symbol,
// until the caller's pop undoes the move.
void Graphics::drawPanelButton(float size, Vector3 position)
{
    glTranslatef(position.x, position.y, position.z);
    drawPanel(size, size, 0.95f, 0.95f, 0.95f, 0.5f);
}

void Graphics::drawSquareOutline(float left, float bottom, float right, float top)
{
    drawRod({left, top, 0}, {right, top, 0}, 1.0f);
    drawRod({right, top, 0}, {right, bottom, 0}, 1.0f);
    drawRod({right, bottom, 0}, {left, bottom, 0}, 1.0f);
    drawRod({left, bottom, 0}, {left, top, 0}, 1.0f);
}

void Graphics::drawButton(float size, Vector3 position)
{
    glPushMatrix();
    drawPanelButton(size, position);
    glPopMatrix();
}

void Graphics::drawCrossButton(float size, Vector3 position, bool highlighted)
{
    glPushMatrix();
    drawPanelButton(size, position);
    highlighted ? color.set(1, 0, 0) : color.set(0, 0, 1);
    glRotatef(45.0f, 0.0f, 0.0f, 1.0f);
    drawRod({0, size, 0}, {0, -size, 0}, size);
    glRotatef(-90.0f, 0.0f, 0.0f, 1.0f);
    drawRod({0, size, 0}, {0, -size, 0}, size);
    glPopMatrix();
}

void Graphics::drawBarButton(float size, Vector3 position, bool highlighted, bool alternate)
{
    glPushMatrix();
    drawSymbolButton(size, position, highlighted);
    if (alternate)
        drawTwoSquares();
    else
        drawRod({-0.75f, -0.65f, 0}, {0.75f, -0.65f, 0}, 1.0f);
    glPopMatrix();
}

void Graphics::drawSquareButton(float size, Vector3 position, bool highlighted, bool alternate)
{
    glPushMatrix();
    drawSymbolButton(size, position, highlighted);
    if (alternate)
        drawTwoSquares();
    else
        drawSquareOutline(-0.7f, -0.7f, 0.7f, 0.7f);
    glPopMatrix();
}

// Leaves the matrix moved and scaled, so symbols are given in units of the button's size: with a
// size of 2, a bar from -0.75 to 0.75 runs from -1.5 to 1.5.
void Graphics::drawSymbolButton(float size, Vector3 position, bool highlighted)
{
    drawPanelButton(size, position);
    highlighted ? color.set(1, 0, 0) : color.set(0, 0, 1);
    glScalef(size, size, size);
}

void Graphics::drawTwoSquares()
{
    drawSquareOutline(-0.7f, -0.7f, 0.5f, 0.5f);
    // The second outline spans -0.35 to 0.85 on both axes; the caller's pop undoes this move.
    glTranslatef(0.35f, 0.35f, 0.0f);
    drawSquareOutline(-0.7f, -0.7f, 0.5f, 0.5f);
}

// The grey and the alpha go into the members and reach GL with the next primitive that reads them.
// They keep these values after endHighlight().
void Graphics::beginHighlight(float overlayAlpha)
{
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glEnable(GL_BLEND);
    setAlpha(overlayAlpha);
    setColor(0.85f, 0.85f, 0.85f);
    glDisable(GL_LIGHTING);
}

void Graphics::endHighlight()
{
    glEnable(GL_LIGHTING);
    glDisable(GL_BLEND);
}

// With lighting off the sphere shows the plain colour given here. Afterwards lighting and fog are
// on and texturing is off, whatever was set before.
void Graphics::drawSky(float radius)
{
    glBindTexture(GL_TEXTURE_2D, 0);
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_LIGHTING);
    glPushMatrix();
    glColor3f(0.6f, 0.6f, 0.5f);
    glScalef(radius, radius, radius);
    wireSphere.draw();
    glPopMatrix();
    glBindTexture(GL_TEXTURE_2D, 0);
    glDisable(GL_TEXTURE_2D);
    glEnable(GL_FOG);
    glEnable(GL_LIGHTING);
}

} // namespace talmo
