/*
 * Draws a line between two objects from the position and scale they hold at that moment, keeping
 * no geometry of its own, so both must be up to date before a draw.
 */
#include "uml/iurelation.h"

#include <GL/gl.h>

#include <algorithm>

#include "graphics/graphics.h"
#include "uml/iuobject.h"
#include "uml/umlcodes.h"

namespace talmo {

IURelation::IURelation()
{
    color = linkColor;
}

float IURelation::thickness() const
{
    // Both ends must be set: draw checks them before it calls this. Scales 1 and 0.5 give 0.5.
    return std::min(m_from->scale, m_to->scale);
}

void IURelation::draw()
{
    if (!graphics() || !m_from || !m_to)
        return;
    Graphics& g = *graphics();
    const Vector3 from = m_from->position, to = m_to->position;
    g.setColor(color.r, color.g, color.b);
    g.drawRod(from, to, thickness());
    if (m_name) {
        g.setColor(0, 0, 0);
        // Keeps the shift to the name's place from moving whatever is drawn next.
        glPushMatrix();
        glTranslatef(to.x, to.y, to.z);
        g.drawText("%s", m_name);
        glPopMatrix();
    }
}

void IURelation::drawLink(Graphics& g, const IUObject& parent, const IUObject& child)
{
    g.setColor(linkColor.r, linkColor.g, linkColor.b);
    // The same rule as thickness(), so change the two together.
    g.drawRod(parent.position, child.position, std::min(parent.scale, child.scale));
}

bool IURelation::connect()
{
    if (!m_from || !m_to)
        return false;
    IURelation* self = this;
    m_from->addRelation(self);
    return true;
}

} // namespace talmo
