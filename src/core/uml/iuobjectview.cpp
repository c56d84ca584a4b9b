#include "uml/iuobject.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "actionlog/actionlog.h"
#include "actionlog/sessionrecord.h"
#include "graphics/camera.h"
#include "graphics/frustum.h"
#include "graphics/graphics.h"
#include "uml/iurelation.h"
#include "uml/scene.h"
#include "uml/umlcodes.h"

// What the user sees of an object and does with it: drawing, picking, colours, the lines
// between appearances, and the log of its commands. (The instance tree is in iuobject.cpp.)

namespace talmo {

// --- Drawing --------------------------------------------------------------------------------

void IUObject::draw()
{
    drawRelations();
    drawLines();

    if (highlighted) // from the instance's colour, so the brightening does not accumulate
        color = {color.r * 1.25f, color.g * 1.25f, color.b * 1.25f};

    if (graphics())
        graphics()->setAlpha(alpha);
    if (alpha == 1.0f) {
        glEnable(GL_LIGHTING);
        glDisable(GL_BLEND);
    } else {
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glEnable(GL_BLEND);
    }
}

void IUObject::drawRelationsCrossing(const Frustum& view)
{
    drawRelations(&view);
}

void IUObject::drawRelations(const Frustum* view)
{
    // Relations join appearances on the same diagram instance; members, diagrams (but for
    // packages shown on one) and appearances on sequence diagrams draw none.
    const bool drawsRelations = (isElementType(m_type) && m_type != ObjectType::Attribute &&
                                 m_type != ObjectType::Operation) ||
                                (m_type == ObjectType::Package && parentInstance() &&
                                 isDiagramType(parentInstance()->owner->type()));
    // A relation of the object with itself moves it through its other appearances; each
    // relation starts again from the appearance being drawn.
    const Vector3 ownPosition = position;
    const float ownScale = scale;
    const ObjectInstance* const parent = parentInstance();
    // Draws one line to each appearance of the other end that qualifies, the other end loaded
    // with the appearance.
    auto drawToAppearances = [&](IUObject* other, auto&& drawLine) {
        position = ownPosition;
        scale = ownScale;
        for (ObjectInstance* candidate : other->instances()) {
            if (candidate->drawnThisFrame)
                continue;
            other->position = candidate->position;
            other->scale = candidate->scale;
            if (candidate == parent)
                continue;
            if (view && !view->mayShowSegment(position, candidate->position, rodLabelReach))
                continue;
            if (parent && parent == candidate->parent && parent->owner->type() != ObjectType::SequenceDiagram &&
                drawsRelations)
                drawLine();
        }
    };
    for (IURelation* relation : relations()) {
        IUObject* other = relation->to() == this ? relation->from() : relation->to();
        if (other)
            drawToAppearances(other, [relation] { relation->draw(); });
    }
    // The links to members, which addChild keeps as child links only; they were the oldest
    // relations, drawn last. A member itself draws no relations.
    if (graphics())
        for (const ChildLink& link : children())
            if (linkedByChildLinkOnly(link.child))
                drawToAppearances(link.child, [&] { IURelation::drawLink(*graphics(), *this, *link.child); });
    position = ownPosition;
    scale = ownScale;
}

bool IUObject::linkedByChildLinkOnly(const IUObject* child)
{
    return child->type() == ObjectType::Attribute || child->type() == ObjectType::Operation;
}

void IUObject::drawLines()
{
    if (linesDrawnThisFrame || !hasAnyLines() || !graphics())
        return;
    Graphics& g = *graphics();
    for (ObjectInstance* line : m_links->lineInstances) {
        ObjectInstance* from = line->nearestVisible();
        if (!from)
            continue;
        g.setColor(1, 1, 0);
        for (ObjectInstance* instance : instances())
            if (ObjectInstance* to = instance->nearestVisible())
                g.drawRod(from->position, to->position, 1.0f);

        // Dashed lines to the same-named class, or actor, elsewhere in the model.
        Scene* commanded = scene();
        if (!commanded)
            continue;
        IUObject* owner = from->owner;
        IUObject* namesake = commanded->findObject(owner->name(), ObjectType::Class);
        if (namesake == owner)
            namesake = commanded->findObject(owner->name(), ObjectType::Actor);
        if (namesake == owner || !namesake)
            continue;
        for (ObjectInstance* instance : namesake->instances())
            g.drawDashedRodScaled(from->position, instance->position, 0.5f);
    }
    linesDrawnThisFrame = true;
}

// --- Picking --------------------------------------------------------------------------------

Vector3 IUObject::rayToWorld(const Vector3& ray) const
{
    return camera()->rayToWorld(ray);
}

void IUObject::drawHitMarker(const Vector3& point, bool rotated, float radius) const
{
    if (!graphics())
        return;
    glPushMatrix();
    glTranslatef(point.x, point.y, point.z);
    graphics()->setColor(0.6f, 0.6f, 0.6f);
    if (rotated) {
        glRotatef(rotation.x, 1, 0, 0);
        glRotatef(rotation.y, 0, 1, 0);
        glRotatef(rotation.z, 0, 0, 1);
    }
    graphics()->drawSphere(radius);
    glPopMatrix();
}

bool IUObject::pick(const Vector3& ray)
{
    if (!camera())
        return false;
    Vector3 d = camera()->position - position;
    Vector3 r = rayToWorld(ray);
    // Into the object's frame.
    d = d.unrotatedBy(rotation);
    r = r.unrotatedBy(rotation);
    if (r.z == 0.0f) // the ray runs along the plane
        return false;
    const float k = -d.z / r.z;
    const Vector3 h = d + r * k;
    const float reach = 0.375f * size * scale;
    if (h.x * h.x + h.y * h.y > 2.0f * reach * reach)
        return false;
    drawHitMarker(position + h.rotatedBy(rotation), true, 0.25f * size * scale);
    return true;
}

PickSphere IUObject::pickSphere(const ObjectInstance& instance) const
{
    if (!camera())
        return {};
    return {instance.position, std::sqrt(2.0f) * 0.375f * size * instance.scale};
}

// --- Transform, colours, lines and the log ---------------------------------------------------

void IUObject::applyTransform() const
{
    glTranslatef(position.x, position.y, position.z);
    glRotatef(rotation.x, 1, 0, 0);
    glRotatef(rotation.y, 0, 1, 0);
    glRotatef(rotation.z, 0, 0, 1);
}

Color IUObject::defaultColorOf(int type)
{
    switch (type) {
    case ObjectType::Class: return {0.75f, 0.75f, 0.75f};
    case ObjectType::Operation: return {0.65f, 0.65f, 0.65f};
    case ObjectType::Attribute: return {0.85f, 0.85f, 0.85f};
    case ObjectType::Actor: return {0.75f, 0.75f, 0.75f};
    case ObjectType::UseCase: return {0.75f, 0.75f, 0.75f};
    case ObjectType::ClassDiagram: return {0.8f, 0.85f, 0.1f};
    case ObjectType::UseCaseDiagram: return {0.35f, 0.45f, 0.45f};
    case ObjectType::SequenceDiagram: return {0.2f, 0.85f, 0.2f};
    case ObjectType::Package: return {0.8f, 0.1f, 0.25f};
    case ObjectType::StateDiagram: return {0.3f, 0.55f, 0.85f};
    case ObjectType::ActivityDiagram: return {0.3f, 0.7f, 0.55f};
    case ObjectType::ComponentDiagram: return {0.9f, 0.55f, 0.2f};
    case ObjectType::DeploymentDiagram: return {0.55f, 0.4f, 0.75f};
    case ObjectType::State: return {0.8f, 0.88f, 1.0f};
    case ObjectType::Activity: return {0.8f, 0.95f, 0.85f};
    case ObjectType::Component: return {1.0f, 0.88f, 0.7f};
    case ObjectType::Node: return {0.85f, 0.8f, 0.95f};
    case ObjectType::Transition: return {0.3f, 0.3f, 0.3f};
    default: return {0.55f, 0.55f, 0.55f};
    }
}

Color IUObject::defaultBodyColorOf(int type)
{
    switch (type) {
    case ObjectType::Class:
    case ObjectType::Actor: return {0.0f, 0.0f, 0.0f};
    case ObjectType::Operation: return {0.85f, 0.45f, 0.7f};
    case ObjectType::Attribute: return {0.15f, 0.8f, 0.95f};
    case ObjectType::UseCase: return {0.85f, 0.75f, 0.25f};
    default: return defaultColorOf(type); // the diagrams and the rest: as the main colour
    }
}

void IUObject::addLines(ObjectInstance* instance)
{
    if (hasLines(instance))
        return;
    links().lineInstances.push_back(instance);
    ObjectInstance::geometryChanged(); // an object with lines is drawn wherever it stands
}

void IUObject::removeLines(const ObjectInstance* instance)
{
    if (m_links)
        std::erase(m_links->lineInstances, instance);
    ObjectInstance::geometryChanged();
}

bool IUObject::hasLines(const ObjectInstance* instance) const
{
    const std::vector<ObjectInstance*>& lines = lineInstances();
    return std::find(lines.begin(), lines.end(), instance) != lines.end();
}

const std::vector<ObjectInstance*>& IUObject::lineInstances() const
{
    return linksOrNone().lineInstances;
}

void IUObject::logAction(const ObjectInstance* instance, int action, Scene* target, int source) const
{
    if (!target || !target->log)
        return;
    // The name the user sees: a lifeline's object name when its head shows one, else the
    // element's own name (never Rose's "$UNNAMED$n").
    const char* objectText = "Tuntematon objekti";
    const IUObject* owner = instance ? instance->owner : this;
    if (instance && showsLabel(instance->label))
        objectText = instance->label;
    else if (owner && owner->name())
        objectText = owner->shownName();
    const int type = owner ? owner->type() : -1;
    const std::string line = std::string(objectText) + objectTypeText(type) + " - " + actionText(action) + " - " +
                             commandSourceText(source);
    target->log->write(line);
    if (target->record) {
        const long index = instance ? target->dumpIndex(instance) : -1;
        const SessionRecord::ObjectParts parts{objectText, type, action, source,
                                               index >= 0 ? std::optional<long>(index) : std::nullopt};
        target->record->event(SessionRecord::Kind::Object, line, &parts);
    }
}

} // namespace talmo
