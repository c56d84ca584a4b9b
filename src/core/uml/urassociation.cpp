#include "uml/urassociation.h"

#include <GL/gl.h>

#include "graphics/graphics.h"
#include "uml/iuobject.h"
#include "uml/umlcodes.h"

namespace talmo {

namespace {

// A text at a point, scaled by the line's thickness.
void drawTextAt(Graphics& g, const char* text, const Vector3& at, float scale)
{
    if (!text)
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

void URAssociation::setRoles(const char* fromRole, const char* toRole)
{
    m_fromRole = fromRole;
    m_toRole = toRole;
}

void URAssociation::draw()
{
    if (!m_graphics || !m_from || !m_to)
        return;
    Graphics& g = *m_graphics;
    const Vector3 from = m_from->position, to = m_to->position;
    const float t = thickness();
    g.setColor(color.r, color.g, color.b);
    g.drawDashedRod(to, from, t); // the dashes are laid from the `to` end
    g.setColor(0, 0, 0);
    const Vector3 along = to - from;
    drawTextAt(g, m_name, from + along * 0.5f, 1.0f);
    drawTextAt(g, m_fromRole, from + along * 0.2f, 1.5f * t);
    drawTextAt(g, m_toRole, from + along * 0.8f, 1.5f * t);
}

} // namespace talmo
