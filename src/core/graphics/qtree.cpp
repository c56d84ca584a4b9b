/*
 * Sorts object instances into a tree of square cells over the X-Z plane, then walks it once to
 * prepare them and once to pass on the visible ones near the eye. Cells hold plain pointers, so an
 * instance must outlive its filing. One that moves stays in its old cell until clear and a new
 * insert.
 */
#include "graphics/qtree.h"

#include "graphics/space.h"
#include "uml/iuobject.h"

namespace talmo {

int QTreeNode::quadrantOf(const Vector3& point) const
{
    const bool east = point.x > center.x;
    const bool south = point.z > center.z;
    if (!south)
        return east ? 1 : 0;
    return east ? 2 : 3;
}

Vector3 QTreeNode::childCenter(int quadrant) const
{
    // A child is half as wide, so its centre lies a quarter of the size away on each axis: 1250
    // for the root's 5000.
    const float quarter = size / 4.0f;
    const float dx = (quadrant == 1 || quadrant == 2) ? quarter : -quarter;
    const float dz = (quadrant == 2 || quadrant == 3) ? quarter : -quarter;
    return {center.x + dx, 0.0f, center.z + dz};
}

QTree::QTree()
{
    m_root.size = rootSize;
}

void QTree::insert(ObjectInstance* instance)
{
    if (!instance)
        return;
    const float extent = instance->extent();
    QTreeNode* node = &m_root;
    // An extent of 100 goes down to the cell of 156.25, since half of that is below 100; an extent
    // of 0 ends at 78.125, the first size under the split limit.
    while (!(node->size * 0.5f < extent || node->size < smallestSplitSize)) {
        const int quadrant = node->quadrantOf(instance->position);
        auto& child = node->children[quadrant];
        if (!child) {
            child = std::make_unique<QTreeNode>();
            child->center = node->childCenter(quadrant);
            child->size = node->size / 2.0f;
        }
        node = child.get();
    }
    node->instances.push_back(instance);
}

namespace {

// Visits the cells children first (quadrants 0 to 3), then the cell's own instances, most
// recently filed first; the depth is bounded by the cell sizes.
template <typename VisitCell, typename VisitInstance>
void walk(const QTreeNode& node, const VisitCell& enter, const VisitInstance& visit)
{
    if (!enter(node))
        return;
    for (const auto& child : node.children)
        if (child)
            walk(*child, enter, visit);
    for (auto it = node.instances.rbegin(); it != node.instances.rend(); ++it)
        visit(*it);
}

} // namespace

void QTree::resetFrame()
{
    walk(
        m_root, [](const QTreeNode&) { return true; },
        [](ObjectInstance* instance) {
            instance->owner->updateInstance(instance);
            instance->drawnThisFrame = 0;
        });
}

void QTree::collectVisible(const Vector3& eye)
{
    walk(
        m_root,
        [&](const QTreeNode& node) {
            // A refused cell hides its whole subtree. No near child is lost: its centre is about
            // 0.35 of the size from this one, and its reach is half the size shorter.
            const float reach = node.size + viewReach;
            return reach * reach > (node.center - eye).lengthSquared();
        },
        [&](ObjectInstance* instance) {
            if (!instance->visible)
                return;
            instance->distance = (instance->position - eye).length();
            if (m_space)
                m_space->insertVisible(instance);
        });
}

void QTree::clear()
{
    m_root.instances.clear();
    for (auto& child : m_root.children)
        child.reset();
}

} // namespace talmo
