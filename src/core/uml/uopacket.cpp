/*
 * Gives a package two shapes and chooses between them for each appearance: a folder where its
 * parent is a diagram, the inherited diagram body elsewhere. Drawing, picking and the pick sphere
 * ask the same question, so the mouse meets the shape that is shown. The last two share folderBox
 * for the folder's measures.
 */
#include "uml/uopacket.h"

#include <GL/gl.h>

#include <cmath>

#include "graphics/camera.h"
#include "graphics/graphics.h"
#include "uml/uofigure.h"

namespace talmo {

bool UOPacket::onDiagram(const ObjectInstance* instance)
{
    return instance && instance->parent && isDiagramType(instance->parent->owner->type());
}

void UOPacket::drawBody()
{
    graphics()->drawCube(size);
}

void UOPacket::folderBox(float s, float& halfWidth, float& halfHeight, float& lift) const
{
    const UOFigure::Extent e = UOFigure::folderExtent(graphics() ? graphics()->textWidth(shownName()) : 0.0f);
    halfWidth = UOFigure::drawingScale * s * e.halfWidth;
    halfHeight = UOFigure::drawingScale * s * (e.halfHeight + 0.5f * UOFigure::folderTab);
    // The tab adds height at the top only, so the middle rises by half a tab while the bottom edge
    // stays put.
    lift = 0.5f * UOFigure::drawingScale * s * UOFigure::folderTab;
}

void UOPacket::draw()
{
    if (!onDiagram(currentInstance)) {
        IUODiagram::draw();
        return;
    }
    IUObject::draw();
    if (!graphics())
        return;
    glPushMatrix();
    glTranslatef(position.x, position.y, position.z);
    glScalef(scale, scale, scale);
    UOFigure::drawFolder(*graphics(), shownName(), color);
    glPopMatrix();
}

bool UOPacket::pick(const Vector3& ray)
{
    if (!onDiagram(currentInstance))
        return IUODiagram::pick(ray);
    if (!camera())
        return false;
    float a = 0.0f, b = 0.0f, lift = 0.0f;
    folderBox(scale, a, b, lift);
    const Vector3 centre = position + Vector3(0, lift, 0);
    const Vector3 d = camera()->position - centre;
    const Vector3 r = rayToWorld(ray);
    // A ray parallel to the folder's plane never meets it, and would divide by zero below.
    if (r.z == 0.0f)
        return false;
    const Vector3 q = d + r * (-d.z / r.z);
    // Written as a negated test so that a NaN also counts as a miss.
    if (!(std::abs(q.x) < a && std::abs(q.y) < b))
        return false;
    drawHitMarker(centre + q, false, scale);
    return true;
}

PickSphere UOPacket::pickSphere(const ObjectInstance& instance) const
{
    if (!onDiagram(&instance))
        return IUODiagram::pickSphere(instance);
    if (!camera())
        return {};
    float a = 0.0f, b = 0.0f, lift = 0.0f;
    folderBox(instance.scale, a, b, lift);
    return {instance.position + Vector3(0, lift, 0), std::sqrt(a * a + b * b)};
}

} // namespace talmo
