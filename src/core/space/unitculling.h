// What of the space may matter to a frame. Every top-level instance with everything below it
// (a diagram with its elements, their members and the sub-diagrams hanging below them) is a
// unit: relations join appearances on one diagram instance, so a unit's rods and their labels
// lie among its own instances. A unit gets a box that holds everything its instances may draw
// (the draw pass's bounds of each, the rods between them with their labels) and every place
// pick may hit; a cell of the quad tree gets the box of the units filed in it and below it. A
// unit whose box lies outside the view and away from the mouse ray can neither show nor be
// picked: the frame leaves it alone, so that its work grows with what is in view, not with
// the model.
#pragma once

#include <cstdint>
#include <vector>

#include "absl/container/flat_hash_map.h"
#include "graphics/frustum.h"
#include "graphics/vector3.h"

namespace talmo {

struct ObjectInstance;
struct QTreeNode;

struct UnitBound {
    Vector3 low{1.0f, 1.0f, 1.0f};
    Vector3 high{-1.0f, -1.0f, -1.0f}; // empty while low lies above high
    bool always = false; // holds what is drawn wherever it stands (lines, sequence diagrams)

    bool empty() const { return low.x > high.x; }
    void add(const Vector3& centre, float radius);
    void add(const UnitBound& other);
    // Whether everything the other box holds lies in this one.
    bool holds(const UnitBound& other) const;
};

class UnitCulling {
public:
    // Works the boxes out again when instances were made, filed or released or gained lines
    // since the last time (the quad tree's cells hold every instance), or when a tree that
    // moved now reaches past its box; a tree that moved inside its box keeps it. Adds to lit
    // the instances found picked or with a title bar's box lit. True when it worked them out.
    bool refresh(QTreeNode& root, std::vector<ObjectInstance*>& lit);
    // The frame's view, and the mouse ray's line when the pointer is in the view.
    void setView(const Frustum& view, const Vector3& rayFrom, const Vector3& rayAlong, bool pointerInView);
    // Whether what the box holds may show or be picked in this frame.
    bool mayMatter(const UnitBound& bound) const;
    // Whether the instance's unit may; an instance made since the last refresh always may.
    bool mayMatter(const ObjectInstance* instance) const;
    // Forgets the units (the space was emptied).
    void clear();

private:
    struct Unit {
        UnitBound bound;
        std::vector<ObjectInstance*> instances;
    };
    // Looks at the trees moved since the last time: true when each still lies in its box.
    bool followMoves();
    void markRead(std::size_t read);

    absl::flat_hash_map<const ObjectInstance*, Unit> m_units;
    std::uint64_t m_generation = 0;
    std::size_t m_movesRead = 0;
    Frustum m_view;
    Vector3 m_rayFrom;
    Vector3 m_rayAlong;
    bool m_rayCounts = false;
};

} // namespace talmo
