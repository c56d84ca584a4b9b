/*
 * Draws a note's link as a dashed rod between its two ends, at half the relation's thickness, and
 * nothing while an end is missing.
 */
#include "uml/urattachment.h"

#include "graphics/graphics.h"
#include "uml/iuobject.h"
#include "uml/umlcodes.h"

namespace talmo {

URAttachment::URAttachment()
{
    setType(ObjectType::Note);
    color = {0.45f, 0.45f, 0.3f};
}

void URAttachment::draw()
{
    if (!graphics() || !m_from || !m_to)
        return;
    graphics()->setColor(color.r, color.g, color.b);
    graphics()->drawDashedRod(m_from->position, m_to->position, 0.5f * thickness());
}

} // namespace talmo
