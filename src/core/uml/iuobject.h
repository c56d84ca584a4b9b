// The base of every UML item with a body (classes, actors, use cases, members, diagrams,
// packages): its appearances (instances) and the tree they form, its attached children,
// the relations that touch it, and the parts of drawing, picking and logging all kinds share.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "uml/childlink.h"
#include "uml/instancelist.h"
#include "uml/iuml.h"
#include "uml/newestfirst.h"
#include "uml/objectinstance.h"

namespace talmo {

class Frustum;
class IURelation;
class InstanceFiling;
class Scene;

// A sphere that holds every point at which pick can hit an instance. The frame tests the
// mouse ray against it before loading the instance for the exact test; a negative radius
// means that pick cannot hit.
struct PickSphere {
    Vector3 centre;
    float radius = -1.0f;
};

class IUObject : public IUML {
public:
    IUObject();
    ~IUObject() override;

    // The common prologue of every kind's draw: relations on the same diagram instance,
    // lines between instances, highlight and opacity.
    void draw() override;
    // For the loaded appearance when it is not drawn: the relations draw would draw whose
    // rods cross the view.
    void drawRelationsCrossing(const Frustum& view);
    // The disc test: the ray meets the object's plane within 0.375 * size * scale * sqrt(2).
    bool pick(const Vector3& ray) override;
    // The bounds of pick for the instance, from the instance's fields and the object's own.
    virtual PickSphere pickSphere(const ObjectInstance& instance) const;
    // Removes every relation, the child links and the instances; the children stay.
    void releaseLinks() override;
    IUObject* asObject() override { return this; }

    // Per-frame preparation of one instance: load it and reset the per-frame flags.
    virtual void updateInstance(ObjectInstance* instance);
    // updateInstance for an instance that moveInstance has just moved, and whose element
    // children it places next: an override need not place them first.
    virtual void updateMovedInstance(ObjectInstance* instance) { updateInstance(instance); }
    virtual void handleCommand(ObjectInstance* instance, int command, Scene* space, int source) = 0;
    // Loads the instance into the object's current fields.
    virtual void applyInstance(ObjectInstance* instance);
    // Attaches a child object at an offset; also links the two with a relation of type 3,
    // except a member (attribute or operation), whose link the parent draws from the child
    // link, as the relation would be drawn.
    virtual void addChild(IUObject* child, Vector3 offset, Vector3 rotation);
    // Whether addChild links the child by the child link alone, without a relation.
    static bool linkedByChildLinkOnly(const IUObject* child);

    // Registers the relation at this end and at its `to` end; the objects own it from now on
    // and the caller's pointer is cleared.
    void addRelation(IURelation*& relation);
    // Unregisters the relation from both ends and deletes it; nothing when it is not here.
    void removeRelation(IURelation* relation);
    // Relations, newest first.
    auto relations() const { return NewestFirst<IURelation*, AsIs>(linksOrNone().relations); }
    std::size_t relationCount() const { return linksOrNone().relations.size(); }

    // Child links, newest first.
    auto children() const
    {
        return NewestFirst<std::unique_ptr<ChildLink>, Dereferenced>(linksOrNone().children);
    }
    ChildLink* findChildLink(const IUObject* child) const;
    // Room for this many more child links, for a caller that knows how many it attaches.
    void reserveChildren(std::size_t count);
    int subDiagramCount() const;

    // Instances, newest first.
    auto instances() const
    {
        return NewestFirst<ObjectInstance*, AsIs>(m_instances.data(), m_instances.size());
    }
    std::size_t instanceCount() const { return m_instances.size(); }

    ObjectInstance* createInstance(Vector3 position, Vector3 rotation, float distance, float scale,
                                   ObjectInstance* parent);
    // Files the instance in the quad tree and creates the instances of all attached children
    // below it, placed in its rotated and scaled frame, except where nestsInItself says no.
    void createChildInstances(InstanceFiling& tree, ObjectInstance* instance);
    // Moves this object's instance below the parent (with no parent: its top-level instance)
    // and carries its subtree along; element
    // children are laid out anew from their offsets, sub-diagrams keep their offsets unless
    // keepSubDiagrams is set (then they stay where they are).
    void moveInstance(ObjectInstance* parent, Vector3 position, bool keepSubDiagrams = false, int appearance = 0);
    // Hiding hides the whole subtree; showing a diagram shows its elements and stops there.
    static void setInstanceVisible(ObjectInstance* instance, bool visible);
    // The instance below parent; with several appearances there, the given one.
    ObjectInstance* findInstance(const ObjectInstance* parent, int appearance = 0) const;
    // The instance a child link placed below parent.
    static ObjectInstance* findInstance(const ChildLink& link, const ObjectInstance* parent)
    {
        return link.child->findInstance(parent, link.appearance);
    }
    // The n-th instance from the newest; null past the end.
    ObjectInstance* instanceAt(int n) const;
    ObjectInstance* instanceAtPosition(const Vector3& point) const;
    // Whether the object owns the instance or one of the instances above it.
    static bool appearsAbove(const ObjectInstance* instance, const IUObject* object);
    // Whether an instance of child below parent would start an endless nesting: a diagram
    // that already appears at or above parent (the class or use case that owns a
    // collaboration it takes part in does appear inside it, heading its lifeline, but that
    // appearance gets no second copy of the diagram), or an element repeated below an element.
    static bool nestsInItself(const ObjectInstance* parent, const IUObject* child);
    // Bounds on the instances a model makes, far beyond any real model's (two levels of
    // sub-diagrams, some hundred thousand instances, a few dozen appearances of one element,
    // and the looks-up along an object's instances stay short): sub-diagrams that show elements whose
    // sub-diagrams show them again multiply without end. Whether an instance of child may be
    // made below parent; when not, the tree records that the model was cut.
    static constexpr int maxDiagramDepth = 8;
    static constexpr std::size_t maxInstances = 2'000'000;
    static constexpr std::size_t maxInstancesOfOne = 256;
    static bool mayMakeBelow(InstanceFiling& tree, const ObjectInstance* parent, const IUObject* child);

    // Multiplies the current matrix by the translation to position and the rotations.
    void applyTransform() const;
    Color defaultColor() const { return defaultColorOf(m_type); }
    Color defaultBodyColor() const { return defaultBodyColorOf(m_type); }
    static Color defaultColorOf(int type);
    static Color defaultBodyColorOf(int type);

    // The instances lines are drawn from to every other instance of this object.
    void addLines(ObjectInstance* instance);
    void removeLines(const ObjectInstance* instance);
    bool hasLines(const ObjectInstance* instance) const;
    void clearLines()
    {
        if (m_links)
            std::vector<ObjectInstance*>().swap(m_links->lineInstances);
        ObjectInstance::geometryChanged();
    }
    bool hasAnyLines() const { return m_links && !m_links->lineInstances.empty(); }
    // The instances lines are drawn from, oldest first.
    const std::vector<ObjectInstance*>& lineInstances() const;

    // Identifiers from the XMI "specialization" attribute; the space finds objects by them.
    void addSpecializationId(const std::string& id);
    bool hasSpecializationId(const std::string& id) const;
    const std::vector<std::string>& specializationIds() const;
    // Identifiers from the XMI "generalization" attribute.
    void addGeneralizationId(const std::string& id);
    const std::vector<std::string>& generalizationIds() const;

    // Writes "<object><type> - <action> - <source>" to the space's action log.
    void logAction(const ObjectInstance* instance, int action, Scene* space, int source) const;

    // How far the labels along a relation's rod may reach from it.
    static constexpr float rodLabelReach = 20.0f;
    // The current instance, loaded by applyInstance.
    Vector3 position;
    Vector3 rotation;
    float scale = 1.0f;
    float size = 1.0f; // the kind's base size
    float alpha = 1.0f;
    ObjectInstance* currentInstance = nullptr;
    // The instance that contains the current one; null at the top level.
    ObjectInstance* parentInstance() const { return currentInstance ? currentInstance->parent : nullptr; }

protected:
    // The mouse ray (camera coordinates, z forward) turned into a world direction.
    Vector3 rayToWorld(const Vector3& ray) const;
    // The grey sphere that marks where the ray hit.
    void drawHitMarker(const Vector3& point, bool rotated, float radius) const;
    // The instance of that appearance whose parent is the given one (null: a top-level instance).
    ObjectInstance* instanceBelow(const ObjectInstance* parent, int appearance = 0) const;
    // Relations to the appearances not drawn in this frame yet; with a view, only the rods
    // that cross it.
    void drawRelations(const Frustum* view = nullptr);
    void drawLines();

    // The XMI identifiers, made when the first is added: few objects have any.
    struct XmiIds {
        std::vector<std::string> specialization;
        std::vector<std::string> generalization;
    };
    // What the object is linked to. Made when the first link is: most objects of a large model
    // are members of classes, which have no relations, children, lines or XMI identifiers.
    struct Links {
        std::vector<IURelation*> relations;               // shared with the other ends; newest last
        std::vector<std::unique_ptr<ChildLink>> children; // newest last
        std::vector<ObjectInstance*> lineInstances;       // the instances lines are drawn from
        std::unique_ptr<XmiIds> xmiIds;
    };
    // The block's XMI identifiers, made with it as needed.
    XmiIds& xmiIds();
    Links& links();
    const Links& linksOrNone() const { return m_links ? *m_links : noLinks; }
    static const Links noLinks;

    std::unique_ptr<Links> m_links;
    InstanceList m_instances; // newest last
};

} // namespace talmo
