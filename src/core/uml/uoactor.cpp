#include "uml/uoactor.h"

#include <GL/gl.h>

#include <algorithm>

#include "graphics/graphics.h"
#include "uml/umlcodes.h"

namespace talmo {

// The UOClass constructor has already run and set type Class and size 3; both are replaced here.
UOActor::UOActor()
{
    setType(ObjectType::Actor);
    size = 5.0f;
}

void UOActor::draw()
{
    // Skips UOClass::draw, so an actor without members shows no "-No Members-" panel.
    IUObject::draw();
    if (!graphics())
        return;
    Graphics& g = *graphics();
    glPushMatrix();
    applyTransform();
    glScalef(scale, scale, scale);

    // This inner matrix keeps the highlight's stretching away from the name box drawn below.
    glPushMatrix();
    glTranslatef(0, 0, 0.05f);
    const Color body = defaultBodyColor();
    g.setColor(body.r, body.g, body.b);
    g.drawActor(size);
    if (highlighted) {
        g.beginHighlight(0.55f);
        glScalef(1.15f, 1.15f, 0.5f);
        g.drawActor(size);
        g.endHighlight();
    }
    glPopMatrix();

    // The name box above the head, upright whatever the diagram's tilt.
    g.setColor(0, 0, 0);
    glTranslatef(0, size, 0);
    glRotatef(rotation.x, -1, 0, 0);
    glRotatef(rotation.z, 0, 0, -1);
    drawLabelBox();
    glPopMatrix();
}

bool UOActor::pick(const Vector3& ray)
{
    // The name box is tested only when the figure is missed.
    return IUObject::pick(ray) || pickLabelBox(ray);
}

PickSphere UOActor::pickSphere(const ObjectInstance& instance) const
{
    const PickSphere disc = IUObject::pickSphere(instance);
    const PickSphere box = labelBoxSphere(instance);
    // A negative radius means nothing to hit; with both negative, the result is negative too.
    if (disc.radius < 0.0f || box.radius < 0.0f)
        return disc.radius < 0.0f ? box : disc;
    // Grown about the disc's centre to hold both: radius 5, with a box of radius 3 centred 6 away,
    // gives max(5, 9) = 9.
    return {disc.centre, std::max(disc.radius, (box.centre - disc.centre).length() + box.radius)};
}

} // namespace talmo
