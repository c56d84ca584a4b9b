/*
 * Draws a figure according to its form and tells whether the mouse is on it. extent() gives half
 * sizes in the figure's own units; draw(), pick() and pickSphere() start from it and multiply by
 * drawingScale and a scale, so a change of size belongs there. The shapes are flat, convex
 * outlines, stacked at small steps in z so that faces, marks and names don't fight for depth.
 */
#include "uml/uofigure.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "graphics/camera.h"
#include "graphics/graphics.h"
#include "uml/umlcodes.h"

namespace talmo {

namespace {

constexpr float pi = 3.14159265358979323846f;
// In front of the plane a little, so that the figure's face never fights with it; a swimlane
// behind the others.
constexpr float faceZ = 0.05f;
constexpr float bandZ = -0.05f;

struct Point {
    float x, y;
};

// The corners of a rectangle with rounded corners, clockwise from the top left's arc.
std::vector<Point> roundedRectangle(float hw, float hh, float radius)
{
    // Capped at the half sizes, so that arcs on opposite sides cannot cross. The action state
    // passes its half height: at 4 by 1 the radius is 1 and the ends become half circles.
    radius = std::min({radius, hw, hh});
    std::vector<Point> points;
    constexpr int steps = 4;
    const Point centres[4] = {{-hw + radius, hh - radius}, {hw - radius, hh - radius},
                              {hw - radius, -hh + radius}, {-hw + radius, -hh + radius}};
    for (int corner = 0; corner < 4; ++corner) {
        // From 180 degrees at the top left down to -90 at the bottom left, clockwise.
        const float start = pi - static_cast<float>(corner) * pi * 0.5f;
        // Both ends of the quarter turn are included, five points a corner, and the straight sides
        // come from joining one arc's last point to the next arc's first. At the top right the
        // angles run from 90 down to 0 degrees.
        for (int i = 0; i <= steps; ++i) {
            const float a = start - static_cast<float>(i) * pi * 0.5f / steps;
            points.push_back({centres[corner].x + radius * std::cos(a), centres[corner].y + radius * std::sin(a)});
        }
    }
    return points;
}

std::vector<Point> circle(float radius)
{
    std::vector<Point> points;
    constexpr int steps = 24;
    for (int i = 0; i < steps; ++i) {
        const float a = -static_cast<float>(i) * 2.0f * pi / steps; // clockwise
        points.push_back({radius * std::cos(a), radius * std::sin(a)});
    }
    return points;
}

// A flat convex shape in the current colour, and its outline in dark grey.
void drawShape(const std::vector<Point>& points, float r, float g, float b, float a, float z, bool outline = true)
{
    // Saves lighting, blending, colour and line width together, so that the changes below end with
    // this shape.
    glPushAttrib(GL_ENABLE_BIT | GL_CURRENT_BIT | GL_LINE_BIT | GL_COLOR_BUFFER_BIT);
    glDisable(GL_LIGHTING);
    if (a < 1.0f) {
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    }
    glColor4f(r, g, b, a);
    glBegin(GL_POLYGON);
    for (const Point& p : points)
        glVertex3f(p.x, p.y, z);
    glEnd();
    if (outline) {
        // The outline stays at least 0.6 opaque, so a swimlane filled at 0.18 still has a visible
        // edge.
        glColor4f(0.25f, 0.25f, 0.275f, std::max(a, 0.6f));
        glLineWidth(2.0f);
        glBegin(GL_LINE_LOOP);
        for (const Point& p : points)
            glVertex3f(p.x, p.y, z + 0.01f);
        glEnd();
    }
    glPopAttrib();
}

std::vector<Point> rectangle(float x0, float y0, float x1, float y1)
{
    return {{x0, y1}, {x1, y1}, {x1, y0}, {x0, y0}};
}

} // namespace

void UOFigure::drawFolder(Graphics& g, const char* name, Color c)
{
    const Extent e = folderExtent(g.textWidth(name));
    const float w = e.halfWidth, h = e.halfHeight;
    // Pale, as the other figures are; the tab a shade darker.
    const Color pale{0.55f + 0.45f * c.r, 0.55f + 0.45f * c.g, 0.55f + 0.45f * c.b};
    glPushMatrix();
    glScalef(drawingScale, drawingScale, drawingScale);
    // The tab starts at the left edge and is 0.8 of the half width long. A name 8 wide gives w = 5
    // and a tab from -5 to -1.
    drawShape(rectangle(-w, h, -w + std::max(0.8f * w, 2.0f), h + folderTab), 0.9f * pale.r, 0.9f * pale.g,
              0.9f * pale.b, 0.95f, faceZ);
    drawShape(rectangle(-w, -h, w, h), pale.r, pale.g, pale.b, 0.95f, faceZ);
    if (name && name[0]) {
        // Opaque, whatever the package's own translucency.
        const float alpha = g.alpha;
        g.setAlpha(1.0f);
        g.setColor(0, 0, 0);
        glTranslatef(0, -0.25f, 2.0f * faceZ);
        g.centerText(name);
        g.drawString(name);
        g.setAlpha(alpha);
    }
    glPopMatrix();
}

UOFigure::UOFigure(Form form) : m_form(form)
{
    setType(typeOf(form));
}

// Several forms share a type, so the form cannot be recovered from it. The last return serves a
// value outside the enum.
int UOFigure::typeOf(Form form)
{
    switch (form) {
    case Form::State:
    case Form::Initial:
    case Form::Final:
    case Form::Choice:
    case Form::History: return ObjectType::State;
    case Form::ActionState:
    case Form::Decision:
    case Form::Bar:
    case Form::Swimlane: return ObjectType::Activity;
    case Form::Component: return ObjectType::Component;
    case Form::Node: return ObjectType::Node;
    }
    return ObjectType::State;
}

const char* UOFigure::formText(Form form)
{
    switch (form) {
    case Form::State: return "(state)";
    case Form::Initial: return "(initial state)";
    case Form::Final: return "(final state)";
    case Form::Choice: return "(choice)";
    case Form::History: return "(history)";
    case Form::ActionState: return "(action)";
    case Form::Decision: return "(decision)";
    case Form::Bar: return "(fork or join)";
    case Form::Swimlane: return "(swimlane)";
    case Form::Component: return "(component)";
    case Form::Node: return "(node)";
    }
    return "";
}

// States, actions, components and nodes grow with the name: a state's name 6 wide gives max(3 + 1,
// 2) = 4 by 1, and one 1 wide falls back to 2 by 1. The other forms ignore the width, so their
// names may reach beyond the extent.
UOFigure::Extent UOFigure::extent(float nameWidth) const
{
    const float half = 0.5f * nameWidth;
    switch (m_form) {
    case Form::State:
    case Form::ActionState: return {std::max(half + 1.0f, 2.0f), 1.0f};
    case Form::Initial: return {0.6f, 0.6f};
    case Form::Final:
    case Form::History: return {0.75f, 0.75f};
    case Form::Choice:
    case Form::Decision: return {1.0f, 1.0f};
    case Form::Bar: return m_upright ? Extent{0.2f, 3.0f} : Extent{3.0f, 0.2f};
    // draw() multiplies by drawingScale again, so dividing here brings the band out at the size
    // that was set: a half width of 30 becomes 20 and is drawn as 30 at scale 1.
    case Form::Swimlane: return {m_band.halfWidth / drawingScale, m_band.halfHeight / drawingScale};
    case Form::Component: return {std::max(half + 1.5f, 2.5f), 1.25f};
    case Form::Node: return {std::max(half + 1.0f, 2.5f), 1.5f};
    }
    return {1.0f, 1.0f};
}

float UOFigure::nameWidth() const
{
    return graphics() ? graphics()->textWidth(shownName()) : 0.0f;
}

// The name centred on the line at y (the text's middle), in the figure's units.
void UOFigure::drawName(float y) const
{
    const char* name = shownName();
    if (!graphics() || !name[0])
        return;
    Graphics& g = *graphics();
    g.setColor(0, 0, 0);
    glPushMatrix();
    glTranslatef(0, y - 0.25f, 2.0f * faceZ);
    g.centerText(name);
    g.drawString(name);
    glPopMatrix();
}

void UOFigure::draw()
{
    // Calls the draw of IUObject directly, passing over UOClass, the immediate parent.
    IUObject::draw();
    if (!graphics())
        return;
    const Extent e = extent(nameWidth());
    const float w = e.halfWidth, h = e.halfHeight;
    const Color c = color;
    glPushMatrix();
    glTranslatef(position.x, position.y, position.z);
    // From here on sizes are in the figure's units. The object's rotation is applied for the
    // swimlane alone.
    glScalef(scale * drawingScale, scale * drawingScale, scale * drawingScale);
    switch (m_form) {
    case Form::State:
        drawShape(roundedRectangle(w, h, 0.6f), c.r, c.g, c.b, 0.9f, faceZ);
        drawName(0.0f);
        break;
    case Form::ActionState:
        drawShape(roundedRectangle(w, h, h), c.r, c.g, c.b, 0.9f, faceZ);
        drawName(0.0f);
        break;
    case Form::Initial:
        drawShape(circle(w), 0.1f, 0.1f, 0.1f, 1.0f, faceZ, false);
        drawName(-h - 0.75f);
        break;
    case Form::Final:
        drawShape(circle(w), 1.0f, 1.0f, 1.0f, 1.0f, faceZ);
        // The inner disc goes one step nearer the viewer, or it would share the white disc's
        // depth.
        drawShape(circle(0.6f * w), 0.1f, 0.1f, 0.1f, 1.0f, 2.0f * faceZ, false);
        drawName(-h - 0.75f);
        break;
    case Form::History:
        drawShape(circle(w), 1.0f, 1.0f, 1.0f, 1.0f, faceZ);
        if (graphics()) {
            glPushMatrix();
            glTranslatef(0, -0.3f, 3.0f * faceZ);
            glScalef(0.8f, 0.8f, 0.8f);
            graphics()->setColor(0, 0, 0);
            graphics()->centerText("H");
            graphics()->drawString("H");
            glPopMatrix();
        }
        drawName(-h - 0.75f);
        break;
    case Form::Choice:
    case Form::Decision:
        drawShape({{0, h}, {w, 0}, {0, -h}, {-w, 0}}, c.r, c.g, c.b, 0.9f, faceZ);
        drawName(-h - 0.75f);
        break;
    case Form::Bar:
        drawShape(rectangle(-w, -h, w, h), 0.1f, 0.1f, 0.1f, 1.0f, faceZ, false);
        break;
    case Form::Swimlane: {
        // Lying in the diagram's plane (the other figures stand upright on it), behind the
        // others, and hiding nothing: the depth is not written.
        glRotatef(rotation.x, 1, 0, 0);
        glRotatef(rotation.y, 0, 1, 0);
        glRotatef(rotation.z, 0, 0, 1);
        glPushAttrib(GL_DEPTH_BUFFER_BIT);
        glDepthMask(GL_FALSE);
        drawShape(rectangle(-w, -h, w, h), c.r, c.g, c.b, 0.18f, bandZ);
        glPopAttrib();
        // One unit below the top edge, the same place where pick() looks for it.
        drawName(h - 1.0f);
        break;
    }
    case Form::Component: {
        drawShape(rectangle(-w, -h, w, h), c.r, c.g, c.b, 0.9f, faceZ);
        // The two tabs across the left side.
        for (const float y : {0.45f * h, -0.45f * h})
            drawShape(rectangle(-w - 0.4f, y - 0.22f, -w + 0.4f, y + 0.22f), c.r, c.g, c.b, 1.0f, 2.0f * faceZ);
        drawName(0.0f);
        break;
    }
    case Form::Node: {
        // The front face, and the top and right faces going back up to the right.
        const float d = 0.6f;
        // d shifts the far edges up and to the right. These two faces lie outside the extent,
        // which covers the front face, and are darker so that the box looks solid.
        drawShape({{-w, h}, {-w + d, h + d}, {w + d, h + d}, {w, h}}, 0.85f * c.r, 0.85f * c.g, 0.85f * c.b, 0.95f,
                  faceZ);
        drawShape({{w, h}, {w + d, h + d}, {w + d, -h + d}, {w, -h}}, 0.65f * c.r, 0.65f * c.g, 0.65f * c.b, 0.95f,
                  faceZ);
        drawShape(rectangle(-w, -h, w, h), c.r, c.g, c.b, 0.95f, faceZ);
        drawName(0.0f);
        break;
    }
    }
    glPopMatrix();
}

bool UOFigure::pick(const Vector3& ray)
{
    if (!camera())
        return false;
    const Vector3 r = rayToWorld(ray);
    if (r.z == 0.0f)
        return false;
    const Extent e = extent(nameWidth());
    // A swimlane answers at its name only, at the top of its band in the plane, so that the
    // figures in it stay within reach.
    const float unit = drawingScale * scale;
    const Vector3 centre =
        isBackdrop() ? position + Vector3(0, (e.halfHeight - 1.0f) * unit, 0).rotatedBy(rotation) : position;
    const Vector3 toEye = camera()->position - centre;
    // The hit on the plane of constant z through the centre, relative to that centre. With toEye.z
    // = 30 and r.z = -1 the factor is 30 and q.z becomes 0. The division is why a ray with r.z = 0
    // was turned away above.
    const Vector3 q = toEye + r * (-toEye.z / r.z);
    // A swimlane answers within one unit above and below its name's line and at least one unit to
    // either side, so that a short name can still be hit.
    const float a = (isBackdrop() ? std::max(0.5f * nameWidth(), 1.0f) : e.halfWidth) * unit;
    const float b = (isBackdrop() ? 1.0f : e.halfHeight) * unit;
    // Written as a negated test, so that a NaN in q counts as a miss.
    if (!(std::abs(q.x) < a && std::abs(q.y) < b))
        return false;
    drawHitMarker(centre + q, false, scale);
    return true;
}

// The sphere encloses the whole extent, with half its diagonal as the radius, at the instance's
// own place and scale. An initial state at scale 1 has a = b = 0.9 and a radius of about 1.27. For
// a swimlane it spans the full band, more than pick() accepts.
PickSphere UOFigure::pickSphere(const ObjectInstance& instance) const
{
    if (!camera())
        return {};
    const Extent e = extent(nameWidth());
    const float a = e.halfWidth * drawingScale * instance.scale;
    const float b = e.halfHeight * drawingScale * instance.scale;
    return {instance.position, std::sqrt(a * a + b * b)};
}

} // namespace talmo
