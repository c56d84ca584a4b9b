#include "uml/urassociation.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>
#include <tuple>

#include "graphics/graphics.h"
#include "uml/iuobject.h"
#include "uml/umlcodes.h"

namespace talmo {

namespace {

// A text at a point, scaled by the line's thickness.
void drawTextAt(Graphics& g, const char* text, const Vector3& at, float scale)
{
    if (!text || scale <= 0.0f)
        return;
    glPushMatrix();
    glTranslatef(at.x, at.y, at.z);
    glScalef(scale, scale, scale);
    g.drawText("%s", text);
    glPopMatrix();
}

} // namespace

URAssociation::URAssociation()
{
    color = {0.25f, 0.25f, 0.25f};
}

PlaneBox URAssociation::endFootprint(const IUObject& end)
{
    const float s = end.scale;
    PlaneBox box = DiagramFit::footprint(end, s);
    const auto links = end.children();
    const auto members = static_cast<float>(std::distance(links.begin(), links.end()));
    if (end.type() == ObjectType::Class && members > 0) {
        // As the class lays them out: the member panels reach from 3 left of its place to 3.5
        // right of it, a unit apart from 2 below it.
        box.y0 = std::min(box.y0, -(members + 1.5f) * s);
        box.x0 = std::min(box.x0, -3.0f * s);
        box.x1 = std::max(box.x1, 3.5f * s);
    }
    return box;
}

URAssociation::RoleLabel URAssociation::roleLabel(Vector3 end, Vector3 other, const PlaneBox& footprint,
                                                  float textWidth, float nominal, float unit)
{
    const Vector3 along = other - end;
    if (std::abs(along.x) < 1e-6f && std::abs(along.y) < 1e-6f)
        return {};
    // Where the rod leaves the footprint, as seen from the front, and through which side.
    enum Side { Right, Left, Top, Bottom } side = Right;
    float leave = std::numeric_limits<float>::max();
    auto through = [&](float edge, float component, Side edgeSide) {
        if (component != 0.0f && edge / component >= 0.0f && edge / component < leave) {
            leave = edge / component;
            side = edgeSide;
        }
    };
    through(along.x > 0.0f ? footprint.x1 : footprint.x0, along.x, along.x > 0.0f ? Right : Left);
    through(along.y > 0.0f ? footprint.y1 : footprint.y0, along.y, along.y > 0.0f ? Top : Bottom);
    leave = std::clamp(leave, 0.0f, 0.5f);
    const Vector3 from = end + along * leave;
    const float gap = 0.3f * unit;
    // The room before the rod's middle, where the association's name stands, along the rod's
    // main direction: a level rod's label runs along it, a steep one's stands beside it.
    const bool level = std::abs(along.x) >= std::abs(along.y);
    const float room = (level ? std::abs(along.x) : std::abs(along.y)) * (0.5f - leave) - gap;
    constexpr float textHeight = 1.0f; // a font unit: capitals and descenders
    const float scale = std::min(nominal, room / (level ? std::max(textWidth, 1e-3f) : textHeight));
    if (scale <= 0.0f)
        return {};
    // On the outer side of the edge the rod leaves through, so that the label stays clear of
    // the footprint.
    const float width = textWidth * scale, height = textHeight * scale;
    switch (side) {
    case Right: return {{from.x + gap, along.y > 0.0f ? from.y - gap - height : from.y + gap, from.z}, scale};
    case Left: return {{from.x - gap - width, along.y > 0.0f ? from.y - gap - height : from.y + gap, from.z}, scale};
    case Top: return {{from.x + gap, from.y + gap, from.z}, scale};
    case Bottom: break;
    }
    return {{from.x + gap, from.y - gap - height, from.z}, scale};
}

void URAssociation::setRoles(const char* fromRole, const char* toRole)
{
    m_fromRole = fromRole;
    m_toRole = toRole;
}

void URAssociation::draw()
{
    if (!graphics() || !m_from || !m_to)
        return;
    Graphics& g = *graphics();
    const Vector3 from = m_from->position, to = m_to->position;
    const float t = thickness();
    g.setColor(color.r, color.g, color.b);
    g.drawDashedRod(to, from, t); // the dashes are laid from the `to` end
    g.setColor(0, 0, 0);
    const Vector3 along = to - from;
    drawTextAt(g, m_name, from + along * 0.5f, 1.0f);
    // Each end's label beside the rod near its end, never over the end's name or members.
    for (auto [end, other, role] : {std::tuple{m_from, m_to, m_fromRole}, std::tuple{m_to, m_from, m_toRole}}) {
        if (!role)
            continue;
        const RoleLabel label =
            roleLabel(end->position, other->position, endFootprint(*end), g.textWidth(role), 1.5f * t, end->scale);
        drawTextAt(g, role, label.at, label.scale);
    }
}

} // namespace talmo
