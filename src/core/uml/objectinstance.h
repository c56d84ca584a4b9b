// One appearance of a UML object in the space: where it stands, how large, in which
// colour, whether it is shown, and the instance that contains it. A large model has
// millions: the flags are bits, the body colour is the kind's, and the main colour is the
// kind's too unless an animation tints the instance, when it is kept aside while it lasts.
#pragma once

#include <cstdint>
#include <vector>

#include "graphics/vector3.h"

namespace talmo {

class IUObject;

struct ObjectInstance;

// What an instance holds, copied member by member.
struct ObjectInstanceFields {
    Vector3 position;
    Vector3 rotation; // degrees about x, then y, then z
    float scale = 1.0f;
    float distance = 0.0f; // from the camera, measured every frame
    float alpha = 1.0f;
    bool visible : 1 = true;
    bool closeHover : 1 = false;    // diagrams: the mouse ray is on the close button
    bool minimiseHover : 1 = false; // diagrams: ... on the minimise button
    bool minimised : 1 = false;     // diagrams: shown small; classes: members folded in
    bool maximised : 1 = false;     // diagrams: brought in front of the camera
    bool maximiseHover : 1 = false; // diagrams: ... on the maximise button
    bool busy : 1 = false;          // a move animation runs on it
    bool subDiagramsOpen : 1 = false; // use cases
    bool picked : 1 = false;         // the mouse ray hit it in this frame
    bool drawnThisFrame : 1 = false; // drawn in this frame already (or culled, its relations drawn)
    bool tinted : 1 = false;         // its colour differs from the owner's kind's
    std::uint16_t appearance = 0; // the appearance of its link on the parent (ChildLink)
    const char* label = nullptr; // per-appearance label; not owned
    IUObject* owner = nullptr;
    ObjectInstance* parent = nullptr; // the containing instance; null at top level
};

struct ObjectInstance : ObjectInstanceFields {
    ObjectInstance() = default;
    ~ObjectInstance();
    // A copy has the same colour, tint and all.
    ObjectInstance(const ObjectInstance& other);
    ObjectInstance& operator=(const ObjectInstance& other);

    // The main colour: the owner's kind's (black without an owner), or the tint set.
    Color color() const;
    void setColor(const Color& color);

    // The extent used by the quad tree and the depth key: owner size times scale.
    float extent() const;
    // The instance at the top of this one's tree (itself when it has no parent).
    const ObjectInstance* topLevel() const
    {
        const ObjectInstance* at = this;
        while (at->parent)
            at = at->parent;
        return at;
    }
    // What bounds worked out from the instances must look at again. The generation counts the
    // changes that call for all of them anew (instances made, filed or released, lines added or
    // taken away); between them, the trees whose instances moved, were scaled or turned are
    // logged by their top-level instances. Spaces share both: a change in one makes the others
    // look again, never less.
    static inline std::uint64_t geometryGeneration = 1;
    static inline std::vector<const ObjectInstance*> movedTrees;
    // How much of the log some reader has read: a tree is logged again after that.
    static inline std::size_t movedTreesRead = 0;
    static void geometryChanged()
    {
        ++geometryGeneration;
        movedTrees.clear();
        movedTreesRead = 0;
    }
    static void geometryMoved(const ObjectInstance* instance);
    // The nearest visible instance from this one up through its parents; null when none.
    ObjectInstance* nearestVisible();
};

} // namespace talmo
