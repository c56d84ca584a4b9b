// The space's index of object instances over the ground (X-Z) plane: every frame it prepares
// all filed instances and hands the visible ones near the eye to the space.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "graphics/vector3.h"
#include "space/unitculling.h"
#include "uml/scene.h"

namespace talmo {

struct ObjectInstance;
class Space;

struct QTreeNode {
    Vector3 center; // y is always 0
    float size = 0.0f;
    std::array<std::unique_ptr<QTreeNode>, 4> children; // created on first use
    std::vector<ObjectInstance*> instances;             // filed here; the most recent last
    UnitBound units; // what the units of the instances here and below cover (UnitCulling)

    // The quadrant of a point: 0 (-x, -z), 1 (+x, -z), 2 (+x, +z), 3 (-x, +z); a point on a
    // centre line counts to the lower side.
    int quadrantOf(const Vector3& point) const;
    Vector3 childCenter(int quadrant) const;
};

class QTree final : public InstanceFiling {
public:
    static constexpr float rootSize = 5000.0f;
    // The root doubles to hold instances beyond it, up to this size (positions past it are
    // not a model's layout but a broken file's).
    static constexpr float maxRootSize = 5000.0f * 1024.0f;
    static constexpr float smallestSplitSize = 100.0f; // cells smaller than this are not split
    static constexpr float viewReach = 1000.0f;         // cells farther than size + this are skipped

    QTree();

    void setSpace(Space* space) { m_space = space; }
    // Files the instance at its current position, in the deepest cell that is at least twice
    // its extent and not below the smallest split size. An instance beyond the root doubles
    // the root's size until it holds it, and files everything anew.
    void insert(ObjectInstance* instance) override;
    // Prepares every filed instance for the frame (the owner's updateInstance) and clears
    // its drawn mark; with a culling, only those whose units may matter to the frame.
    void resetFrame(const UnitCulling* culling = nullptr);
    // Measures the distance of every visible instance in the cells near the eye and hands
    // it to the space; with a culling, only those whose units may matter to the frame.
    void collectVisible(const Vector3& eye, const UnitCulling* culling = nullptr);
    // Files every instance anew where it stands now (instances moved after they were filed,
    // as the XMI diagram rows are), keeping the order of those that share a cell.
    void refile();
    // Forgets every instance and cell; the root stays, empty, at its first size.
    void clear();

    const QTreeNode& root() const { return m_root; }
    // Works the units' boxes and the cells' out again if instances changed; true when it did.
    bool bound(UnitCulling& culling, std::vector<ObjectInstance*>& lit) { return culling.refresh(m_root, lit); }
    // How far the view reaches this frame: viewReach, farther when the camera stands back to
    // see a large model whole.
    void setReach(float reach) { m_reach = reach; }


private:
    float m_reach = viewReach;
    // Doubles the root until it holds the point (up to maxRootSize); true when it grew.
    bool growToHold(const Vector3& point);
    // The same for a point about to be filed, the cells filed so far kept where they are.
    void widenToHold(const Vector3& point);

    QTreeNode m_root;
    Space* m_space = nullptr;
    // The cell each depth last filed into, with the bounds the way down gave it: the x and z
    // the point must be above and at most (a point on a centre line counts to the lower
    // side). Instances filed one after another mostly share their cells, and the walk down
    // through scattered cells is the larger part of filing. Forgotten when the cells are.
    struct FiledCell {
        QTreeNode* node = nullptr;
        float aboveX, atMostX, aboveZ, atMostZ;
    };
    std::array<FiledCell, 32> m_lastFiled{};
    // The depth of the cell for an extent, for the root's size: worked out by halving the root
    // once per level, and remembered for the few extents that instances have (the objects'
    // sizes at the diagrams' scales). Keyed by the floats' bits.
    struct KnownDepth {
        std::uint32_t rootBits = 0;
        std::uint32_t extentBits = 0;
        std::size_t depth = 0;
        bool known = false;
    };
    std::array<KnownDepth, 16> m_knownDepths{};
    std::size_t depthFor(float extent);
};

} // namespace talmo
