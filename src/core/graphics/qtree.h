// The space's index of object instances over the ground (X-Z) plane: every frame it prepares
// all filed instances and hands the visible ones near the eye to the space.
#pragma once

#include <array>
#include <memory>
#include <vector>

#include "graphics/vector3.h"

namespace talmo {

struct ObjectInstance;
class Space;

struct QTreeNode {
    Vector3 center; // y is always 0
    float size = 0.0f;
    std::array<std::unique_ptr<QTreeNode>, 4> children; // created on first use
    std::vector<ObjectInstance*> instances;             // filed here; the most recent last

    // The quadrant of a point: 0 (-x, -z), 1 (+x, -z), 2 (+x, +z), 3 (-x, +z); a point on a
    // centre line counts to the lower side.
    int quadrantOf(const Vector3& point) const;
    Vector3 childCenter(int quadrant) const;
};

class QTree {
public:
    static constexpr float rootSize = 5000.0f;
    static constexpr float smallestSplitSize = 100.0f; // cells smaller than this are not split
    static constexpr float viewReach = 1000.0f;         // cells farther than size + this are skipped

    QTree();

    void setSpace(Space* space) { m_space = space; }
    // Files the instance at its current position, in the deepest cell that is at least twice
    // its extent and not below the smallest split size.
    void insert(ObjectInstance* instance);
    // Prepares every filed instance for the frame (the owner's updateInstance) and clears
    // its drawn mark.
    void resetFrame();
    // Measures the distance of every visible instance in the cells near the eye and hands
    // it to the space.
    void collectVisible(const Vector3& eye);
    // Forgets every instance and cell; the root stays, empty.
    void clear();

    const QTreeNode& root() const { return m_root; }

private:
    QTreeNode m_root;
    Space* m_space = nullptr;
};

} // namespace talmo
