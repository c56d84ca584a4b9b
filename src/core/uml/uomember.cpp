/*
 * Draws a class member as a disc with its name on a panel to the right, and carries out the menu
 * commands on it. A command works from the instance it is given: it moves the camera, blinks the
 * instances or shows how they are joined.
 */
#include "uml/uomember.h"

#include <GL/gl.h>

#include "graphics/camera.h"
#include "graphics/graphics.h"
#include "uml/elementcommands.h"
#include "uml/scene.h"
#include "uml/umlcodes.h"

namespace talmo {

UOMember::UOMember(int type)
{
    setType(type);
    size = 2.0f;
}

void UOMember::draw()
{
    IUObject::draw();
    if (!graphics())
        return;
    Graphics& g = *graphics();
    glPushMatrix();
    applyTransform();
    glScalef(scale, scale, scale);

    glPushMatrix();
    const Color body = defaultBodyColor();
    g.setColor(body.r, body.g, body.b);
    g.drawDisc(size);
    glPopMatrix();

    // The name on a panel to the right; a long name shrinks to fit.
    glPushMatrix();
    glScalef(0.5f, 0.5f, 0.5f);
    g.setColor(0, 0, 0);
    const float w = g.textWidth(m_name);
    glTranslatef(12, 0, 0);
    g.drawPanel(12, size, color.r, color.g, color.b, 0.75f);
    // The name starts 1.5 * size from the centre in halved units; the scaling by 2 after it brings
    // the letters back to full size.
    glTranslatef(1.5f * size - 12, 0, 0);
    glScalef(2, 2, 1);
    // A name 24 wide is scaled by 0.5 to fit 12. A width of zero gives infinity, so nothing is
    // scaled.
    if (12 / w < 1)
        glScalef(12 / w, 12 / w, 1);
    glTranslatef(0, -0.25f, 0);
    if (m_name)
        g.drawString(m_name);
    glPopMatrix();

    if (highlighted) {
        glPushMatrix();
        g.beginHighlight(0.25f);
        g.drawDisc(size * 1.1f);
        g.endHighlight();
        glPopMatrix();
    }
    glPopMatrix();
}

void UOMember::handleCommand(ObjectInstance* instance, int command, Scene* target, int source)
{
    if (!instance || !camera())
        return;
    const Vector3 eye = camera()->position;
    const Vector3 p = instance->position;
    switch (command) {
    case Command::Show:
        // Covers three quarters of the distance in z: an eye at 40 before an instance at 0 goes to
        // 10. Back takes the same eye to 100.
        camera()->flyTo(eye, {p.x, p.y, eye.z + 0.75f * (p.z - eye.z)}, 1.0f);
        logAction(instance, Action::ZoomIn, target, source);
        break;
    case Command::Back:
        camera()->flyTo(eye, {p.x, p.y, eye.z - 1.5f * (p.z - eye.z)}, 1.0f);
        logAction(instance, Action::ZoomOut, target, source);
        break;
    case Command::Blink:
        blinkInstances(*this, instance, target, source);
        break;
    case Command::Lines:
        // A lone instance has no other to be joined to, so it flashes instead.
        if (instanceCount() == 1)
            flashRed(*this, instance, target);
        else
            toggleLines(*this, instance, target, source);
        break;
    default:
        break;
    }
}

} // namespace talmo
