#include "uml/uoclass.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <string>

#include "graphics/camera.h"
#include "graphics/graphics.h"
#include "graphics/scenegl.h"
#include "uml/diagramfit.h"
#include "uml/elementcommands.h"
#include "uml/scene.h"
#include "uml/umlcodes.h"

namespace talmo {

UOClass::UOClass()
{
    setType(ObjectType::Class);
    size = 3.0f;
}

void UOClass::applyInstance(ObjectInstance* instance)
{
    if (!instance)
        return;
    label = instance->label;
    IUObject::applyInstance(instance);
}

void UOClass::drawLabelBox()
{
    Graphics& g = *graphics();
    glScalef(1.5f, 1.5f, 1.5f);
    // The upper line: "name :" above an object name, or the heading above the name.
    const char* upper = labelShown() ? nameText() : m_heading;
    const float w = g.textWidth(upper ? upper : nameText()) * 0.5f + 0.5f;
    float halfWidth = w, halfHeight = 0.75f;
    if (upper) {
        // The upper line above the lower text, which stands on a panel of its own.
        const char* lower = labelShown() ? label : nameText();
        const float e = g.textWidth(lower) * 0.5f + 0.5f;
        glTranslatef(0, isActor() ? e : 1.5f, 0);
        glPushMatrix();
        glTranslatef(0, 0.5f, 0);
        const std::string heading = labelShown() ? std::string(nameText()) + " :" : std::string(upper);
        g.centerText(heading.c_str());
        g.drawString(heading);
        glPopMatrix();
        glPushMatrix();
        glTranslatef(0, -0.75f, 0);
        g.drawPanel(e, 0.75f, color.r, color.g, color.b, 0.75f);
        glTranslatef(0, -0.25f, 0);
        g.centerText(lower);
        g.drawString(lower);
        glPopMatrix();
        halfWidth = std::max(w, e);
        halfHeight = 1.5f;
    } else {
        glTranslatef(0, 0.75f, 0);
        glPushMatrix();
        glTranslatef(0, -0.25f, 0);
        g.centerText(nameText());
        g.drawString(nameText());
        if (m_underlined)
            g.drawRod({0.0f, -0.15f, 0.0f}, {g.textWidth(nameText()), -0.15f, 0.0f}, 0.3f);
        glPopMatrix();
    }
    g.drawPanel(halfWidth, halfHeight, color.r, color.g, color.b, 0.75f);
}

void UOClass::draw()
{
    IUObject::draw();
    if (!graphics())
        return;
    Graphics& g = *graphics();
    glPushMatrix();
    glTranslatef(position.x, position.y, position.z);
    glScalef(scale, scale, scale);
    if (children().empty() && mayHaveMembers()) {
        g.setColor(0, 0, 1);
        glPushMatrix();
        glRotatef(rotation.x, 1, 0, 0);
        glRotatef(rotation.y, 0, 1, 0);
        glRotatef(rotation.z, 0, 0, 1);
        // Below the name box; never over it when a crowded diagram draws the class small.
        glTranslatef(0, -noMembersDrop(scale), 0);
        g.drawPanel(3, 0.75f, 0.95f, 0.95f, 0.95f, 0.5f);
        glTranslatef(0, -0.25f, 0);
        g.centerText("-No Members-");
        g.drawString("-No Members-");
        glPopMatrix();
    }
    g.setColor(0, 0, 0);
    drawLabelBox();
    glPopMatrix();
}

bool UOClass::pick(const Vector3& ray)
{
    return pickLabelBox(ray);
}

bool UOClass::pickLabelBox(const Vector3& ray)
{
    if (!camera())
        return false;
    const float s = scale;
    const char* second = secondText(label);
    const float h = second ? 1.5f : 0.75f;
    const float lift = isActor() ? size * s - 1.125f + 1.5f * h * s : 1.5f * h * s;
    const Vector3 centre = position + Vector3(0, lift, 0);
    const Vector3 d = camera()->position - centre;
    const Vector3 r = rayToWorld(ray);
    if (r.z == 0.0f)
        return false;
    const float k = -d.z / r.z;
    const Vector3 q = d + r * k;

    float widest = graphics() ? graphics()->textWidth(nameText()) : 0.0f;
    if (second && graphics())
        widest = std::max(widest, graphics()->textWidth(second));
    const float a = widest * s * 0.75f + 0.75f;
    const float b = 1.5f * h * s;
    if (!(std::abs(q.x) < a && std::abs(q.y) < b))
        return false;
    drawHitMarker(centre + q, false, s);
    return true;
}

PickSphere UOClass::pickSphere(const ObjectInstance& instance) const
{
    return labelBoxSphere(instance);
}

// The box pickLabelBox tests, from the instance: the corners are the farthest hits.
PickSphere UOClass::labelBoxSphere(const ObjectInstance& instance) const
{
    if (!camera())
        return {};
    const float s = instance.scale;
    const char* second = secondText(instance.label);
    const float h = second ? 1.5f : 0.75f;
    const float lift = isActor() ? size * s - 1.125f + 1.5f * h * s : 1.5f * h * s;
    float widest = graphics() ? graphics()->textWidth(nameText()) : 0.0f;
    if (second && graphics())
        widest = std::max(widest, graphics()->textWidth(second));
    const float a = widest * s * 0.75f + 0.75f;
    const float b = 1.5f * h * s;
    return {instance.position + Vector3(0, lift, 0), std::sqrt(a * a + b * b)};
}

template <typename Visit>
void UOClass::forEachColumnPlace(const Visit& visit) const
{
    // Attributes from the second slot down, the operations below them. Anything that is not
    // an operation takes an attribute's place, so a class's own sub-diagrams (the
    // interactions it owns) hang in the column too.
    int attributes = 0;
    for (const ChildLink& link : children())
        if (link.child->type() != ObjectType::Operation)
            ++attributes;
    const float s = scale;
    int attribute = 0, operation = 0;
    for (const ChildLink& link : children()) {
        IUObject* member = link.child;
        const float f = link.factor;
        const float m = member->size;
        float y;
        if (member->type() == ObjectType::Operation)
            y = -m * s * f * static_cast<float>(std::max(attributes, 1) + 1) - m * s * f * static_cast<float>(++operation);
        else
            y = -m * s * f * static_cast<float>(++attribute + 1);
        if (isActor())
            y += 4 * s;
        const Vector3 offset = Vector3(-size * s * 0.5f - 2 * s * f, y, 0.5f * s).rotatedBy(rotation);
        if (!visit(member, f, position + offset))
            return;
    }
}

bool UOClass::membersInColumn(const ObjectInstance* instance) const
{
    bool inColumn = true;
    forEachColumnPlace([&](IUObject* child, float factor, const Vector3& place) {
        if (isDiagramType(child->type()))
            return true;
        const ObjectInstance* placed = child->findInstance(instance);
        if (placed && (!placed->visible || placed->scale != scale * factor || !(placed->position == place)))
            inColumn = false;
        return inColumn; // the first member out of its place answers
    });
    return inColumn;
}

void UOClass::updateInstance(ObjectInstance* instance)
{
    update(instance, true);
}

void UOClass::updateMovedInstance(ObjectInstance* instance)
{
    // The move lays the members out from their offsets right after: placing them here first
    // would be undone.
    update(instance, false);
}

void UOClass::update(ObjectInstance* instance, bool placeElements)
{
    if (!instance)
        return;
    IUObject::updateInstance(instance);
    if (instance->busy) {
        instance->minimised = true;
        return;
    }

    const auto links = children();
    const bool memberHasLines =
        std::any_of(links.begin(), links.end(), [](const ChildLink& link) { return link.child->hasAnyLines(); });
    // The members belong to class diagrams: a class heading a lifeline keeps them in, where
    // they covered the neighbouring heads and the first messages.
    const bool headsLifeline = instance->parent && instance->parent->owner->type() == ObjectType::SequenceDiagram;
    // A picture for a document shows the members of every class on a class diagram.
    const bool far = foldDistance * scale < instance->distance && !(graphics() && graphics()->plain);
    if ((far || headsLifeline) && !memberHasLines) {
        // Fold: the members hide inside the class.
        instance->minimised = true;
        const bool visible = instance->visible;
        setInstanceVisible(instance, false);
        instance->visible = visible;
        for (const ChildLink& link : children())
            if (placeElements || !isElementType(link.child->type()))
                link.child->moveInstance(instance, position);
        return;
    }
    // Unfolded members stay in their column when the class moves or its scale changes (a
    // diagram lifted, swapped or maximised lays its elements out anew, members included,
    // which piled them on the class).
    if (!instance->minimised && (!instance->visible || membersInColumn(instance)))
        return;
    const bool unfolding = instance->minimised;
    forEachColumnPlace([&](IUObject* child, float factor, const Vector3& place) {
        // A sub-diagram hanging in the column moves with it only as the class unfolds.
        if (!unfolding && isDiagramType(child->type()))
            return true;
        if (ObjectInstance* placed = child->findInstance(instance)) {
            if (placed->scale != scale * factor)
                ObjectInstance::geometryMoved(placed);
            placed->scale = scale * factor;
            placed->visible = true;
        }
        if (placeElements || !isElementType(child->type()))
            child->moveInstance(instance, place);
        return true;
    });
    instance->minimised = false;
}

Vector3 UOClass::readingEye(const ObjectInstance& instance) const
{
    const float s = instance.scale;
    const Vector3 p = instance.position;
    const PlaneBox box = DiagramFit::nameBox(*this, s, instance.label);
    // A figure, a note, a requirement or an object has no member column: its box in the middle
    // of the view, a third of it across, so that its neighbours show round it.
    if ((m_type != ObjectType::Class && m_type != ObjectType::Actor) || !mayHaveMembers()) {
        const Vector3 centre = p + Vector3((box.x0 + box.x1) * 0.5f, (box.y0 + box.y1) * 0.5f, 0.0f);
        const Vector3 reach((box.x1 - box.x0) * 1.5f, (box.y1 - box.y0) * 1.5f, 0.0f);
        return camera()->framing(centre - reach, centre + reach, 0.0f);
    }
    // The upright name box, and the member column in the instance's plane below it.
    Vector3 low(p.x + box.x0, p.y + box.y0, p.z), high(p.x + box.x1, p.y + box.y1, p.z);
    auto include = [&](const Vector3& point) {
        low = {std::min(low.x, point.x), std::min(low.y, point.y), std::min(low.z, point.z)};
        high = {std::max(high.x, point.x), std::max(high.y, point.y), std::max(high.z, point.z)};
    };
    const auto links = children();
    const auto members = static_cast<float>(std::distance(links.begin(), links.end()));
    for (const float x : {-3.0f * s, 3.5f * s})
        for (const float y : {-2.0f * s * 0.5f, -(members + 1.5f) * s})
            include(p + Vector3(x, members > 0 ? y : 0.0f, 0.5f * s).rotatedBy(instance.rotation));

    // Member names are drawn a font unit to half the class's scale (capitals 0.7 high),
    // foreshortened as the plane tilts; they read from 12 pixels up.
    const float spread = static_cast<float>(std::tan(verticalFieldOfView * 0.5 * 3.14159265358979323846 / 180.0));
    const float tilt = std::max(std::abs(std::cos(instance.rotation.x * 3.14159265f / 180.0f)), 0.3f);
    const float textHeight = 0.7f * 0.5f * s * tilt;
    constexpr float readablePixels = 12.0f;
    const float reading = textHeight * static_cast<float>(camera()->viewHeight) / (2.0f * spread * readablePixels);
    // Nearer than the members fold, and no nearer than the whole fits unless that is too far
    // to read; a column too tall for the view shows from the class's name down.
    const Vector3 whole = camera()->framing(low, high, 0.0f);
    const float distance = std::min({whole.z - low.z, reading, 0.9f * foldDistance * s});
    const float halfView = distance * spread;
    const float centreY = high.y - low.y <= 2.0f * halfView ? (low.y + high.y) * 0.5f : high.y - 0.95f * halfView;
    // From the part nearest the eye: a tilted plane brings the column's foot forward.
    return {(low.x + high.x) * 0.5f, centreY, high.z + distance};
}

void UOClass::handleCommand(ObjectInstance* instance, int command, Scene* target, int source)
{
    setScene(target);
    if (!instance || !camera())
        return;
    const Vector3 eye = camera()->position;
    const Vector3 view = camera()->direction;
    const Vector3 p = instance->position;
    switch (command) {
    case Command::Show: {
        if (source == CommandSource::ContextMenu || source == CommandSource::Tree) {
            // From the menu or the tree: the class in the middle of the view, near enough to
            // read its members.
            camera()->flyTo(eye, readingEye(*instance), 1.0f, {0, 0, -1});
        } else {
            const float t = (p - eye).dot(view);
            camera()->flyTo(eye, p - view * (0.5f * t), 1.0f);
        }
        logAction(instance, Action::ZoomIn, target, source);
        break;
    }
    case Command::Back:
        camera()->flyTo(eye, eye - view * (1.5f * (p - eye).length()), 1.0f);
        logAction(instance, Action::ZoomOut, target, source);
        break;
    case Command::Blink:
        blinkInstances(*this, instance, target, source);
        break;
    case Command::Lines:
        if (instanceCount() == 1)
            flashRed(*this, instance, target);
        toggleLines(*this, instance, target, source);
        break;
    default:
        break;
    }
}

} // namespace talmo
