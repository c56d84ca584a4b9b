/*
 * Draws the inherited relation line and adds a light triangle on it, turned along the line.
 */
#include "uml/urgeneralization.h"

#include <GL/gl.h>

#include "graphics/graphics.h"
#include "uml/iuobject.h"
#include "uml/umlcodes.h"

namespace talmo {

URGeneralization::URGeneralization()
{
    setType(ObjectType::Generalization);
    color = {0.75f, 0.75f, 0.75f};
}

void URGeneralization::draw()
{
    IURelation::draw();
    if (!graphics() || !m_from || !m_to)
        return;
    Graphics& g = *graphics();
    const Vector3 from = m_from->position, to = m_to->position;
    const Vector3 d = from - to;
    // d runs from `to` back to `from`: with `to` at x = 0 and `from` at x = 40 the triangle stands
    // at x = 10.
    const Vector3 head = to + d * 0.25f;
    glPushMatrix();
    glTranslatef(head.x, head.y, head.z);
    Graphics::alignWith(d); // the triangle's apex (+Y) points at the `to` end
    const float t = thickness();
    glScalef(t, t, t);
    g.setColor(0.95f, 0.95f, 0.95f);
    g.drawTriangle();
    glPopMatrix();
}

} // namespace talmo
