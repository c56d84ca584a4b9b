#include "uml/iuobject.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <tuple>

#include "actionlog/actionlog.h"
#include "graphics/camera.h"
#include "graphics/frustum.h"
#include "graphics/graphics.h"
#include "graphics/qtree.h"
#include "graphics/space.h"
#include "uml/iurelation.h"
#include "uml/umlcodes.h"

namespace talmo {

namespace {

// How far the labels along a relation's rod may reach from it.
constexpr float rodLabelReach = 20.0f;

} // namespace

bool IUObject::appearsAbove(const ObjectInstance* instance, const IUObject* object)
{
    for (; instance; instance = instance->parent)
        if (instance->owner == object)
            return true;
    return false;
}

bool IUObject::nestsInItself(const ObjectInstance* parent, const IUObject* child)
{
    if (!appearsAbove(parent, child))
        return false;
    // Every path down the tree then meets each diagram at most once, and an element again
    // only directly on one of those diagrams, so the nesting ends.
    return isDiagramType(child->type()) || !isDiagramType(parent->owner->type());
}

bool IUObject::mayMakeBelow(QTree& tree, const ObjectInstance* parent, const IUObject* child)
{
    bool may = tree.instancesMade < maxInstances && child->instanceCount() < maxInstancesOfOne;
    if (may && isDiagramType(child->type())) {
        int diagrams = 0;
        for (const ObjectInstance* at = parent; at; at = at->parent)
            diagrams += isDiagramType(at->owner->type());
        may = diagrams < maxDiagramDepth;
    }
    if (!may)
        tree.instancesCut = true;
    return may;
}

IUObject::IUObject() = default;

IUObject::~IUObject() = default;

// --- Drawing --------------------------------------------------------------------------------

void IUObject::draw()
{
    drawRelations();
    drawLines();

    if (highlighted) // from the instance's colour, so the brightening does not accumulate
        color = {color.r * 1.25f, color.g * 1.25f, color.b * 1.25f};

    if (m_graphics)
        m_graphics->setAlpha(alpha);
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
    // Relations join appearances on the same diagram instance; members, diagrams and
    // appearances on sequence diagrams draw none.
    const bool drawsRelations = m_type == ObjectType::Class || m_type == ObjectType::UseCase ||
                                m_type == ObjectType::Actor;
    // A relation of the object with itself moves it through its other appearances; each
    // relation starts again from the appearance being drawn.
    const Vector3 ownPosition = position;
    const float ownScale = scale;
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
            if (candidate == parentInstance)
                continue;
            if (view && !view->mayShowSegment(position, candidate->position, rodLabelReach))
                continue;
            if (parentInstance && parentInstance == candidate->parent &&
                parentInstance->owner->type() != ObjectType::SequenceDiagram && drawsRelations)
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
    if (m_graphics)
        for (const ChildLink& link : children())
            if (linkedByChildLinkOnly(link.child))
                drawToAppearances(link.child, [&] { IURelation::drawLink(*m_graphics, *this, *link.child); });
    position = ownPosition;
    scale = ownScale;
}

bool IUObject::linkedByChildLinkOnly(const IUObject* child)
{
    return child->type() == ObjectType::Attribute || child->type() == ObjectType::Operation;
}

void IUObject::drawLines()
{
    if (linesDrawnThisFrame || !hasAnyLines() || !m_graphics)
        return;
    Graphics& g = *m_graphics;
    for (ObjectInstance* line : *m_lineInstances) {
        ObjectInstance* from = line->nearestVisible();
        if (!from)
            continue;
        g.setColor(1, 1, 0);
        for (ObjectInstance* instance : instances())
            if (ObjectInstance* to = instance->nearestVisible())
                g.drawRod(from->position, to->position, 1.0f);

        // Dashed lines to the same-named class, or actor, elsewhere in the model.
        if (!space)
            continue;
        IUObject* owner = from->owner;
        IUObject* namesake = space->findObject(owner->name(), ObjectType::Class);
        if (namesake == owner)
            namesake = space->findObject(owner->name(), ObjectType::Actor);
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
    return m_camera->rayToWorld(ray);
}

void IUObject::drawHitMarker(const Vector3& point, bool rotated, float radius) const
{
    if (!m_graphics)
        return;
    glPushMatrix();
    glTranslatef(point.x, point.y, point.z);
    m_graphics->setColor(0.6f, 0.6f, 0.6f);
    if (rotated) {
        glRotatef(rotation.x, 1, 0, 0);
        glRotatef(rotation.y, 0, 1, 0);
        glRotatef(rotation.z, 0, 0, 1);
    }
    m_graphics->drawSphere(radius);
    glPopMatrix();
}

bool IUObject::pick(const Vector3& ray)
{
    if (!m_camera)
        return false;
    Vector3 d = m_camera->position - position;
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
    if (!m_camera)
        return {};
    return {instance.position, std::sqrt(2.0f) * 0.375f * size * instance.scale};
}

// --- Instances, children and relations -------------------------------------------------------

void IUObject::updateInstance(ObjectInstance* instance)
{
    if (!instance)
        return;
    applyInstance(instance);
    linesDrawnThisFrame = false;
}

void IUObject::applyInstance(ObjectInstance* instance)
{
    if (!instance)
        return;
    position = instance->position;
    rotation = instance->rotation;
    color = instance->color;
    bodyColor = instance->bodyColor;
    scale = instance->scale;
    alpha = instance->alpha;
    distance = instance->distance;
    parentInstance = instance->parent;
    currentInstance = instance;
}

void IUObject::addChild(IUObject* child, Vector3 offset, Vector3)
{
    if (!child)
        return;
    child->setGraphics(m_graphics);
    child->setCamera(m_camera);
    auto link = std::make_unique<ChildLink>();
    link->child = child;
    link->offset = offset;
    link->factor = m_type == ObjectType::UseCase ? 0.1f : 0.5f;
    m_children.push_back(std::move(link));
    // A member's link is drawn from the child link: a large model has hundreds of thousands
    // of members, and a relation for each would be a third of its space.
    if (linkedByChildLinkOnly(child))
        return;

    auto* relation = new IURelation;
    relation->setType(ObjectType::Link);
    relation->setFrom(this);
    relation->setTo(child);
    relation->setGraphics(m_graphics);
    addRelation(relation);
}

void IUObject::addRelation(IURelation*& relation)
{
    IURelation* added = relation;
    relation = nullptr;
    if (!added)
        return;
    m_relations.push_back(added);
    added->setGraphics(m_graphics);
    if (added->to() && added->to() != this) {
        IURelation* forTo = added;
        added->to()->addRelation(forTo);
    }
}

void IUObject::removeRelation(IURelation* relation)
{
    const auto here = std::find(m_relations.begin(), m_relations.end(), relation);
    if (here == m_relations.end())
        return;
    m_relations.erase(here);
    for (IUObject* end : {relation->from(), relation->to()}) {
        if (end && end != this) {
            auto& list = end->m_relations;
            list.erase(std::remove(list.begin(), list.end(), relation), list.end());
        }
    }
    relation->releaseLinks();
    delete relation;
}

void IUObject::releaseLinks()
{
    while (!m_relations.empty())
        removeRelation(m_relations.back());
    m_children.clear();
    IUML::releaseLinks();
    m_lineInstances.reset();
    parentInstance = nullptr;
    currentInstance = nullptr;
    m_instances.clear();
}

ChildLink* IUObject::findChildLink(const IUObject* child) const
{
    if (!child)
        return nullptr;
    for (ChildLink& link : children())
        if (link.child == child)
            return &link;
    return nullptr;
}

int IUObject::subDiagramCount() const
{
    return static_cast<int>(std::count_if(m_children.begin(), m_children.end(), [](const auto& link) {
        return isDiagramType(link->child->type());
    }));
}

ObjectInstance* IUObject::createInstance(Vector3 instancePosition, Vector3 instanceRotation,
                                         float instanceDistance, float instanceScale,
                                         ObjectInstance* parent)
{
    auto instance = std::make_unique<ObjectInstance>();
    instance->color = defaultColor();
    instance->bodyColor = defaultBodyColor();
    instance->position = instancePosition;
    instance->rotation = instanceRotation;
    instance->distance = instanceDistance;
    instance->alpha = alpha;
    instance->scale = instanceScale;
    instance->owner = this;
    instance->parent = parent;
    if (parent) {
        // A child takes its scale from the link to the parent's owner.
        if (const ChildLink* link = parent->owner->findChildLink(this))
            instance->scale = parent->scale * link->factor;
        // A use case's sub-diagrams start closed.
        instance->visible = parent->owner->type() == ObjectType::UseCase ? false : parent->visible;
    }
    m_instances.push_back(std::move(instance));
    return m_instances.back().get();
}

void IUObject::createChildInstances(QTree& tree, ObjectInstance* instance)
{
    // Depth first in link order, with an explicit stack: models nest deeply.
    std::vector<std::pair<IUObject*, ObjectInstance*>> pending{{this, instance}};
    std::vector<std::pair<IUObject*, ObjectInstance*>> created; // reused for every instance
    while (!pending.empty()) {
        auto [object, parent] = pending.back();
        pending.pop_back();
        tree.insert(parent);
        created.clear();
        for (const ChildLink& link : object->children()) {
            if (nestsInItself(parent, link.child) || !mayMakeBelow(tree, parent, link.child))
                continue;
            ++tree.instancesMade;
            const Vector3 childPosition =
                parent->position + link.offset.rotatedBy(parent->rotation) * parent->scale;
            const Vector3 childRotation = parent->rotation + link.rotation;
            ObjectInstance* child = link.child->createInstance(childPosition, childRotation, 0.0f,
                                                               parent->scale * link.factor, parent);
            child->appearance = link.appearance;
            created.emplace_back(link.child, child);
        }
        pending.insert(pending.end(), created.rbegin(), created.rend());
    }
}

void IUObject::moveInstance(ObjectInstance* parent, Vector3 newPosition, bool keepSubDiagrams, int appearance)
{
    struct Move {
        IUObject* object;
        ObjectInstance* parent;
        Vector3 position;
        bool keep;
        int appearance;
    };
    std::vector<Move> pending{{this, parent, newPosition, keepSubDiagrams, appearance}};
    while (!pending.empty()) {
        const Move move = pending.back();
        pending.pop_back();
        IUObject* object = move.object;
        ObjectInstance* instance = object->instanceBelow(move.parent, move.appearance);
        if (!instance)
            continue;
        const Vector3 moved = move.position - instance->position;
        instance->position = move.position;
        object->updateInstance(instance);

        std::vector<Move> next;
        for (const ChildLink& link : object->children()) {
            ObjectInstance* child = findInstance(link, instance);
            if (isElementType(link.child->type())) {
                // Elements are laid out anew from their offsets in the instance's frame.
                const Vector3 offset = (link.offset * instance->scale).rotatedBy(object->rotation);
                if (child) {
                    child->scale = link.factor * instance->scale;
                    child->rotation = instance->rotation + link.rotation;
                }
                next.push_back({link.child, instance, instance->position + offset, move.keep, link.appearance});
            } else if (!move.keep && child) {
                // Sub-diagrams keep their offset from the moved instance.
                next.push_back({link.child, instance, child->position + moved, false, link.appearance});
            }
        }
        pending.insert(pending.end(), next.rbegin(), next.rend());
    }
}

void IUObject::setInstanceVisible(ObjectInstance* instance, bool visible)
{
    std::vector<ObjectInstance*> pending{instance};
    while (!pending.empty()) {
        ObjectInstance* current = pending.back();
        pending.pop_back();
        if (!current)
            continue;
        current->visible = visible;
        // Showing an element does not open its sub-diagrams or unfold its members.
        if (visible && !isDiagramType(current->owner->type()))
            continue;
        for (const ChildLink& link : current->owner->children())
            if (ObjectInstance* child = findInstance(link, current))
                pending.push_back(child);
    }
}

ObjectInstance* IUObject::findInstance(const ObjectInstance* parent, int appearance) const
{
    if (!parent)
        return nullptr;
    return instanceBelow(parent, appearance);
}

ObjectInstance* IUObject::instanceBelow(const ObjectInstance* parent, int appearance) const
{
    for (ObjectInstance* instance : instances())
        if (instance->parent == parent && instance->appearance == appearance)
            return instance;
    return nullptr;
}

ObjectInstance* IUObject::instanceAt(int n) const
{
    if (n < 0 || static_cast<std::size_t>(n) >= m_instances.size())
        return nullptr;
    return m_instances[m_instances.size() - 1 - static_cast<std::size_t>(n)].get();
}

ObjectInstance* IUObject::instanceAtPosition(const Vector3& point) const
{
    for (ObjectInstance* instance : instances())
        if (instance->position == point)
            return instance;
    return nullptr;
}

// --- Helpers ------------------------------------------------------------------------------------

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
    if (!m_lineInstances)
        m_lineInstances = std::make_unique<std::vector<ObjectInstance*>>();
    m_lineInstances->push_back(instance);
}

void IUObject::removeLines(const ObjectInstance* instance)
{
    if (m_lineInstances)
        std::erase(*m_lineInstances, instance);
}

bool IUObject::hasLines(const ObjectInstance* instance) const
{
    return m_lineInstances && std::find(m_lineInstances->begin(), m_lineInstances->end(), instance) != m_lineInstances->end();
}

const std::vector<ObjectInstance*>& IUObject::lineInstances() const
{
    static const std::vector<ObjectInstance*> none;
    return m_lineInstances ? *m_lineInstances : none;
}

void IUObject::logAction(const ObjectInstance* instance, int action, Space* target, int source) const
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
    target->log->write(objectText, std::string(objectTypeText(owner ? owner->type() : -1)) + " - ",
                       std::string(actionText(action)) + " - ", commandSourceText(source), "");
}

} // namespace talmo
