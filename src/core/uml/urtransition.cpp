/*
 * Draws a transition as a rod, a cone for its head and a centred label. The rod runs between the
 * ends' places, while entryIntoBox finds where it meets the target's name box, so that the head is
 * not buried in it.
 */
#include "uml/urtransition.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>

#include "graphics/graphics.h"
#include "uml/diagramfit.h"
#include "uml/iuobject.h"
#include "uml/umlcodes.h"

namespace talmo {

URTransition::URTransition()
{
    setType(ObjectType::Transition);
    color = IUObject::defaultColorOf(ObjectType::Transition);
}

float URTransition::entryIntoBox(Vector3 along, float halfWidth, float halfHeight)
{
    // From the `to` end back towards `from`: the first side of the box the rod crosses.
    float leave = 1.0f;
    // A component near zero never reaches that pair of sides and would divide by zero.
    if (std::abs(along.x) > 1e-6f)
        leave = std::min(leave, halfWidth / std::abs(along.x));
    if (std::abs(along.y) > 1e-6f)
        leave = std::min(leave, halfHeight / std::abs(along.y));
    // For a rod 20 long in x and a half width of 5, leave is 0.25 and the result 0.75.
    return std::clamp(1.0f - leave, 0.0f, 1.0f);
}

void URTransition::draw()
{
    if (!graphics() || !m_from || !m_to)
        return;
    Graphics& g = *graphics();
    const Vector3 from = m_from->position, to = m_to->position;
    const float t = thickness();
    g.setColor(color.r, color.g, color.b);
    g.drawRod(from, to, 0.6f * t);
    const Vector3 along = to - from;
    // Ends at the same place give the head no direction; the label is still drawn.
    if (along.length() > 1e-4f) {
        // The head at the target's edge, its tip on it.
        const PlaneBox box = DiagramFit::nameBox(*m_to, m_to->scale);
        // The box may be lopsided about its place, so the larger reach counts on both sides: x
        // from -3 to 5 gives 5.
        const float halfWidth = std::max(box.x1, -box.x0), halfHeight = std::max(box.y1, -box.y0);
        const float at = entryIntoBox(along, halfWidth, halfHeight);
        const Vector3 tip = from + along * at;
        glPushMatrix();
        glTranslatef(tip.x, tip.y, tip.z);
        Graphics::alignWith(from - to); // the cone's apex (+Y) towards `to`
        // Back by the cone's length, so that its apex and not its base lies at the tip.
        glTranslatef(0.0f, -1.2f * t, 0.0f);
        glScalef(0.45f * t, 1.2f * t, 0.45f * t);
        g.drawCone();
        glPopMatrix();
    }
    if (m_name && m_name[0]) {
        const Vector3 middle = from + along * 0.5f;
        g.setColor(0, 0, 0);
        glPushMatrix();
        glTranslatef(middle.x, middle.y + 0.2f * t, middle.z + 0.1f);
        glScalef(1.1f * t, 1.1f * t, 1.1f * t);
        g.centerText(m_name);
        g.drawString(m_name);
        glPopMatrix();
    }
}

} // namespace talmo
