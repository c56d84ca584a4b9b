/*
 * Keeps an object's links to its children and relations, and the tree of instances through which
 * the same object can appear in several places. Child links say what stands below an object and at
 * which offset and factor; createChildInstances turns them into instances, and moveInstance and
 * setInstanceVisible later walk the same links to find those instances again by parent and
 * appearance. These walks use explicit stacks instead of recursion. Links are allocated only when
 * something is first stored in them, and releaseLinks undoes it all, taking each relation out of
 * the object at its other end too.
 */
#include "uml/iuobject.h"

#include <algorithm>
#include <cmath>
#include <tuple>

#include <absl/container/inlined_vector.h>

#include "uml/iurelation.h"
#include "uml/scene.h"
#include "uml/umlcodes.h"

namespace talmo {

// The walk starts at the instance itself, so its own owner counts as above; a null instance gives
// false.
bool IUObject::appearsAbove(const ObjectInstance* instance, const IUObject* object)
{
    for (; instance; instance = instance->parent)
        if (instance->owner == object)
            return true;
    return false;
}

// True when the child must not be made below parent. Say diagram D shows class A, A has
// sub-diagram E, and E shows A again: the second A is allowed, as it stands directly on a diagram,
// but E below that second A is refused, since E is already on the path.
bool IUObject::nestsInItself(const ObjectInstance* parent, const IUObject* child)
{
    if (!appearsAbove(parent, child))
        return false;
    // Every path down the tree then meets each diagram at most once, and an element again
    // only directly on one of those diagrams, so the nesting ends.
    return isDiagramType(child->type()) || !isDiagramType(parent->owner->type());
}

bool IUObject::mayMakeBelow(InstanceFiling& tree, const ObjectInstance* parent, const IUObject* child)
{
    // The tree's own limit can only raise the general one, not lower it. The second test bounds
    // how often a single object appears, whatever room the tree still has.
    bool may = tree.instancesMade < std::max(maxInstances, tree.instanceLimit) &&
               child->instanceCount() < maxInstancesOfOne;
    if (may && isDiagramType(child->type())) {
        int diagrams = 0;
        // Parent itself is counted, so a path holds at most maxDiagramDepth diagrams with the new
        // one included.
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

// Creates the links on first use, so call it only to store something; code that only reads goes
// through linksOrNone and leaves an object without links as small as it was.
IUObject::Links& IUObject::links()
{
    if (!m_links)
        m_links = std::make_unique<Links>();
    return *m_links;
}

// Constant initialisation makes it ready before any dynamic initialiser of the program runs.
constinit const IUObject::Links IUObject::noLinks{};

namespace {
// Returned by reference for objects without ids, so it has to outlive every call.
const std::vector<std::string> noIds;
}

IUObject::XmiIds& IUObject::xmiIds()
{
    std::unique_ptr<XmiIds>& ids = links().xmiIds;
    if (!ids)
        ids = std::make_unique<XmiIds>();
    return *ids;
}

void IUObject::addSpecializationId(const std::string& id)
{
    // The id is stored before the index hears of it. Duplicates are not filtered here;
    // hasSpecializationId tells whether an id is already there.
    xmiIds().specialization.push_back(id);
    if (NameIndex* names = index())
        names->aliasAdded(this, id);
}

bool IUObject::hasSpecializationId(const std::string& id) const
{
    const std::vector<std::string>& ids = specializationIds();
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

const std::vector<std::string>& IUObject::specializationIds() const
{
    // The reference returned points into the links when there are ids, so it must not be kept past
    // releaseLinks.
    const XmiIds* ids = linksOrNone().xmiIds.get();
    return ids ? ids->specialization : noIds;
}

void IUObject::addGeneralizationId(const std::string& id)
{
    xmiIds().generalization.push_back(id);
}

const std::vector<std::string>& IUObject::generalizationIds() const
{
    const XmiIds* ids = linksOrNone().xmiIds.get();
    return ids ? ids->generalization : noIds;
}

// --- Instances, children and relations -------------------------------------------------------

void IUObject::updateInstance(ObjectInstance* instance)
{
    if (!instance)
        return;
    // Beyond copying the instance's state, this clears the per-frame line mark, which
    // applyInstance alone leaves as it is.
    applyInstance(instance);
    linesDrawnThisFrame = false;
}

// Copies the instance's place and look into the object, because an item is drawn and hit-tested
// for its current instance. The object's fields thus hold the values of whichever instance was
// applied last.
void IUObject::applyInstance(ObjectInstance* instance)
{
    if (!instance)
        return;
    position = instance->position;
    rotation = instance->rotation;
    color = instance->color();
    scale = instance->scale;
    alpha = instance->alpha;
    currentInstance = instance;
}

void IUObject::addChild(IUObject* child, Vector3 offset, Vector3)
{
    if (!child)
        return;
    child->setGraphicsAndCameraOf(*this);
    auto link = std::make_unique<ChildLink>();
    link->child = child;
    link->offset = offset;
    // Factors multiply down the tree: below a parent of scale 1, a child at 0.5 has scale 0.5 and
    // its own child 0.25, while a use case's child has 0.1.
    link->factor = m_type == ObjectType::UseCase ? 0.1f : 0.5f;
    links().children.push_back(std::move(link));
    // A member's link is drawn from the child link: a large model has hundreds of thousands
    // of members, and a relation for each would be a third of its space.
    if (linkedByChildLinkOnly(child))
        return;

    auto* relation = new IURelation;
    relation->setType(ObjectType::Link);
    relation->setFrom(this);
    relation->setTo(child);
    relation->setGraphics(graphics());
    // The relation now belongs to the lists of both ends, and removeRelation deletes it; the local
    // pointer is null after this call.
    addRelation(relation);
}

// Takes the relation over and nulls the caller's pointer, so that it is not used or deleted twice.
void IUObject::addRelation(IURelation*& relation)
{
    IURelation* added = relation;
    relation = nullptr;
    if (!added)
        return;
    links().relations.push_back(added);
    added->setGraphics(graphics());
    // Lists the same relation at its target as well. The nested call runs on the target itself,
    // where to() equals this, so it goes no deeper; a relation from an object to itself is listed
    // once.
    if (added->to() && added->to() != this) {
        IURelation* forTo = added;
        added->to()->addRelation(forTo);
    }
}

void IUObject::removeRelation(IURelation* relation)
{
    if (!m_links)
        return;
    const auto here = std::find(m_links->relations.begin(), m_links->relations.end(), relation);
    // A relation not listed here is left alone and not deleted.
    if (here == m_links->relations.end())
        return;
    m_links->relations.erase(here);
    // Both ends must forget the pointer before the delete below, or the other object would keep a
    // dangling one.
    for (IUObject* end : {relation->from(), relation->to()})
        if (end && end != this && end->m_links)
            std::erase(end->m_links->relations, relation);
    relation->releaseLinks();
    delete relation;
}

void IUObject::releaseLinks()
{
    // Each pass removes the last relation from this list, so the loop ends, and the objects at the
    // other ends lose their pointers as well.
    while (m_links && !m_links->relations.empty())
        removeRelation(m_links->relations.back());
    m_links.reset();
    IUML::releaseLinks();
    // Cleared before the instances are deleted, since it points at one of them.
    currentInstance = nullptr;
    m_instances.clear();
    ObjectInstance::geometryChanged();
}

ChildLink* IUObject::findChildLink(const IUObject* child) const
{
    if (!child)
        return nullptr;
    // When a child is linked more than once, the first link is returned.
    for (ChildLink& link : children())
        if (link.child == child)
            return &link;
    return nullptr;
}

void IUObject::reserveChildren(std::size_t count)
{
    // The room is added to what is already linked, and a count of zero does not allocate links for
    // nothing.
    if (count > 0)
        links().children.reserve(linksOrNone().children.size() + count);
}

int IUObject::subDiagramCount() const
{
    const auto& links = linksOrNone().children;
    // Only direct children count, not diagrams nested deeper.
    return static_cast<int>(std::count_if(links.begin(), links.end(), [](const auto& link) {
        return isDiagramType(link->child->type());
    }));
}

ObjectInstance* IUObject::createInstance(Vector3 instancePosition, Vector3 instanceRotation,
                                         float instanceDistance, float instanceScale,
                                         ObjectInstance* parent)
{
    auto instance = std::make_unique<ObjectInstance>();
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
    // The list owns the instance from here; the plain pointer returned is valid until releaseLinks
    // clears the list.
    ObjectInstance* added = m_instances.push_back(std::move(instance));
    ObjectInstance::geometryChanged();
    return added;
}

void IUObject::createChildInstances(InstanceFiling& tree, ObjectInstance* instance)
{
    // Depth first in link order, with an explicit stack: models nest deeply.
    std::vector<std::pair<IUObject*, ObjectInstance*>> pending{{this, instance}};
    std::vector<std::pair<IUObject*, ObjectInstance*>> created; // reused for every instance
    while (!pending.empty()) {
        auto [object, parent] = pending.back();
        pending.pop_back();
        // An instance is filed when it is taken off the stack, after its appearance has been set
        // below.
        tree.insert(parent);
        created.clear();
        for (const ChildLink& link : object->children()) {
            // A refused child is skipped but its siblings are still tried, as the limits depend on
            // the child.
            if (nestsInItself(parent, link.child) || !mayMakeBelow(tree, parent, link.child))
                continue;
            ++tree.instancesMade;
            // The offset is in the parent's frame: with the parent at (10, 0, 0), scale 0.5 and no
            // rotation, an offset of (4, 0, 0) puts the child at (12, 0, 0).
            const Vector3 childPosition =
                parent->position + link.offset.rotatedBy(parent->rotation) * parent->scale;
            ObjectInstance* child = link.child->createInstance(childPosition, parent->rotation, 0.0f,
                                                               parent->scale * link.factor, parent);
            child->appearance = link.appearance;
            created.emplace_back(link.child, child);
        }
        // Pushed in reverse so that the first link's child is on top and is handled next.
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
    // Most moves are of an element with a few members: kept on the stack, not allocated.
    absl::InlinedVector<Move, 8> pending{{this, parent, newPosition, keepSubDiagrams, appearance}};
    absl::InlinedVector<Move, 8> next; // one instance's children
    while (!pending.empty()) {
        // Copied, since popping destroys the entry and the insert at the end may move the others.
        const Move move = pending.back();
        pending.pop_back();
        IUObject* object = move.object;
        // The lookup accepts a null parent, so top-level instances can be moved too. Objects with
        // no instance here are skipped, with everything below them.
        ObjectInstance* instance = object->instanceBelow(move.parent, move.appearance);
        if (!instance)
            continue;
        // Sub-diagrams are shifted by this same difference, so it has to be taken before the
        // position is overwritten.
        const Vector3 moved = move.position - instance->position;
        if (!(moved == Vector3{}))
            ObjectInstance::geometryMoved(instance);
        instance->position = move.position;
        object->updateMovedInstance(instance);

        next.clear();
        for (const ChildLink& link : object->children()) {
            ObjectInstance* child = findInstance(link, instance);
            // A package shown on a diagram stands there as an element does.
            if (isElementType(link.child->type()) ||
                (link.child->type() == ObjectType::Package && isDiagramType(object->type()))) {
                // Elements are laid out anew from their offsets in the instance's frame.
                const Vector3 offset = (link.offset * instance->scale).rotatedBy(object->rotation);
                if (child) {
                    const float childScale = link.factor * instance->scale;
                    if (child->scale != childScale || !(child->rotation == instance->rotation))
                        ObjectInstance::geometryMoved(child);
                    child->scale = childScale;
                    child->rotation = instance->rotation;
                }
                // Queued even when no child was found; the lookup at the top of the loop then
                // drops it.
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
    absl::InlinedVector<ObjectInstance*, 16> pending{instance};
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
    // A null parent finds nothing here, whereas instanceBelow takes it to mean a top-level
    // instance.
    if (!parent)
        return nullptr;
    return instanceBelow(parent, appearance);
}

ObjectInstance* IUObject::instanceBelow(const ObjectInstance* parent, int appearance) const
{
    // Parent and appearance together identify an instance, as an object may appear several times
    // below the same parent.
    for (ObjectInstance* instance : instances())
        if (instance->parent == parent && instance->appearance == appearance)
            return instance;
    return nullptr;
}

// Counts back from the newest: with three instances, 0 gives the last one added and 2 the oldest.
// Numbers out of range give null.
ObjectInstance* IUObject::instanceAt(int n) const
{
    if (n < 0 || static_cast<std::size_t>(n) >= m_instances.size())
        return nullptr;
    return m_instances.data()[m_instances.size() - 1 - static_cast<std::size_t>(n)];
}

ObjectInstance* IUObject::instanceAtPosition(const Vector3& point) const
{
    // Where several instances share the place, the first in the list is returned.
    for (ObjectInstance* instance : instances())
        if (instance->position == point)
            return instance;
    return nullptr;
}

} // namespace talmo
