#include "space/qtree.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>

#include "space/space.h"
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
    const float quarter = size / 4.0f;
    const float dx = (quadrant == 1 || quadrant == 2) ? quarter : -quarter;
    const float dz = (quadrant == 2 || quadrant == 3) ? quarter : -quarter;
    return {center.x + dx, 0.0f, center.z + dz};
}

QTree::QTree()
{
    m_root.size = rootSize;
}

std::size_t QTree::depthFor(float extent)
{
    const auto rootBits = std::bit_cast<std::uint32_t>(m_root.size);
    const auto extentBits = std::bit_cast<std::uint32_t>(extent);
    KnownDepth& known = m_knownDepths[(extentBits ^ (extentBits >> 11) ^ (extentBits >> 23)) % m_knownDepths.size()];
    if (known.known && known.rootBits == rootBits && known.extentBits == extentBits)
        return known.depth;
    // The depth of the cell: its size is the root's halved as often, so the depth follows
    // from the extent alone.
    std::size_t depth = 0;
    for (float size = m_root.size; !(size * 0.5f < extent || size < smallestSplitSize); size /= 2.0f)
        ++depth;
    known = {rootBits, extentBits, depth, true};
    return depth;
}

void QTree::insert(ObjectInstance* instance)
{
    if (!instance)
        return;
    // Beyond the root an instance fell into an edge cell, out of the view's reach when the
    // eye came near it: a model wider than the root (a long row of diagrams) grows the root.
    widenToHold(instance->position);
    const float extent = instance->extent();
    const Vector3& point = instance->position;
    const std::size_t depth = depthFor(extent);
    QTreeNode* node = nullptr;
    if (depth < m_lastFiled.size()) {
        const FiledCell& last = m_lastFiled[depth];
        if (last.node && point.x > last.aboveX && point.x <= last.atMostX && point.z > last.aboveZ &&
            point.z <= last.atMostZ)
            node = last.node;
    }
    if (!node) {
        constexpr float infinity = std::numeric_limits<float>::infinity();
        FiledCell cell{&m_root, -infinity, infinity, -infinity, infinity};
        node = &m_root;
        while (!(node->size * 0.5f < extent || node->size < smallestSplitSize)) {
            const int quadrant = node->quadrantOf(point);
            if (quadrant == 1 || quadrant == 2)
                cell.aboveX = std::max(cell.aboveX, node->center.x);
            else
                cell.atMostX = std::min(cell.atMostX, node->center.x);
            if (quadrant == 2 || quadrant == 3)
                cell.aboveZ = std::max(cell.aboveZ, node->center.z);
            else
                cell.atMostZ = std::min(cell.atMostZ, node->center.z);
            auto& child = node->children[quadrant];
            if (!child) {
                child = std::make_unique<QTreeNode>();
                child->center = node->childCenter(quadrant);
                child->size = node->size / 2.0f;
            }
            node = child.get();
        }
        cell.node = node;
        if (depth < m_lastFiled.size())
            m_lastFiled[depth] = cell;
    }
    node->instances.push_back(instance);
    ObjectInstance::geometryChanged();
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
    // The instances and their objects lie scattered in memory: both are fetched a few
    // steps ahead of the visit, which would otherwise wait on them one after the other.
    constexpr std::size_t instanceAhead = 8, ownerAhead = 4;
    const std::vector<ObjectInstance*>& instances = node.instances;
    for (std::size_t i = instances.size(); i-- > 0;) {
        if (i >= instanceAhead)
            __builtin_prefetch(instances[i - instanceAhead]);
        if (i >= ownerAhead)
            __builtin_prefetch(instances[i - ownerAhead]->owner);
        visit(instances[i]);
    }
}

} // namespace

void QTree::resetFrame(const UnitCulling* culling)
{
    walk(
        m_root, [&](const QTreeNode& node) { return !culling || culling->mayMatter(node.units); },
        [&](ObjectInstance* instance) {
            if (culling && !culling->mayMatter(instance))
                return;
            instance->owner->updateInstance(instance);
            instance->drawnThisFrame = 0;
        });
}

void QTree::collectVisible(const Vector3& eye, const UnitCulling* culling)
{
    walk(
        m_root,
        [&](const QTreeNode& node) {
            const float reach = node.size + m_reach;
            return reach * reach > (node.center - eye).lengthSquared() && (!culling || culling->mayMatter(node.units));
        },
        [&](ObjectInstance* instance) {
            if (!instance->visible || (culling && !culling->mayMatter(instance)))
                return;
            instance->distance = (instance->position - eye).length();
            if (m_space)
                m_space->insertVisible(instance);
        });
}

void QTree::widenToHold(const Vector3& point)
{
    const auto outside = [&] {
        const float half = m_root.size * 0.5f;
        return std::abs(point.x - m_root.center.x) > half || std::abs(point.z - m_root.center.z) > half;
    };
    while (outside() && m_root.size < maxRootSize) {
        // The root doubles about its centre. A cell below it keeps its place and size one level
        // further down, where each quadrant of the old root is the inner quadrant of the same
        // quadrant of the new one; only the old root's own instances are filed anew. The cells
        // and their orders are what filing everything anew would give, in a fraction of the time.
        std::array<std::unique_ptr<QTreeNode>, 4> quadrants = std::move(m_root.children);
        std::vector<ObjectInstance*> own;
        own.swap(m_root.instances);
        m_root.size *= 2.0f;
        for (int quadrant = 0; quadrant < 4; ++quadrant) {
            std::unique_ptr<QTreeNode>& old = quadrants[static_cast<std::size_t>(quadrant)];
            if (!old)
                continue;
            auto outer = std::make_unique<QTreeNode>();
            outer->center = m_root.childCenter(quadrant);
            outer->size = m_root.size / 2.0f;
            const int inner = outer->quadrantOf(old->center);
            outer->children[static_cast<std::size_t>(inner)] = std::move(old);
            m_root.children[static_cast<std::size_t>(quadrant)] = std::move(outer);
        }
        m_lastFiled = {};
        for (ObjectInstance* instance : own)
            insert(instance);
        ObjectInstance::geometryChanged();
    }
}

bool QTree::growToHold(const Vector3& point)
{
    auto outside = [&] {
        const float half = m_root.size * 0.5f;
        return std::abs(point.x - m_root.center.x) > half || std::abs(point.z - m_root.center.z) > half;
    };
    bool grew = false;
    while (outside() && m_root.size < maxRootSize) {
        m_root.size *= 2.0f;
        grew = true;
    }
    return grew;
}

void QTree::refile()
{
    // The root grows first, to hold every instance where it stands now, so that no filing
    // below grows it again.
    // The instances and their objects lie scattered in memory: each cell's are fetched a few
    // steps ahead, as the frame's walk does.
    constexpr std::size_t instanceAhead = 16, ownerAhead = 8;
    auto grow = [this](const QTreeNode& node, const auto& self) -> void {
        for (const auto& child : node.children)
            if (child)
                self(*child, self);
        const std::vector<ObjectInstance*>& instances = node.instances;
        for (std::size_t i = 0; i < instances.size(); ++i) {
            if (i + instanceAhead < instances.size())
                __builtin_prefetch(instances[i + instanceAhead]);
            growToHold(instances[i]->position);
        }
    };
    grow(m_root, grow);
    // Then the old cells are taken down and their instances filed anew: children first,
    // then the cell's own instances in the order they were filed. Each old cell goes as soon
    // as it is emptied, so the old cells and the new ones are never all there at once.
    QTreeNode old;
    old.instances = std::move(m_root.instances);
    old.children = std::move(m_root.children);
    m_root.instances.clear();
    m_lastFiled = {};
    auto file = [this](QTreeNode& node, const auto& self) -> void {
        for (auto& child : node.children)
            if (child) {
                self(*child, self);
                child.reset();
            }
        const std::vector<ObjectInstance*>& instances = node.instances;
        for (std::size_t i = 0; i < instances.size(); ++i) {
            if (i + instanceAhead < instances.size())
                __builtin_prefetch(instances[i + instanceAhead]);
            if (i + ownerAhead < instances.size())
                __builtin_prefetch(instances[i + ownerAhead]->owner);
            insert(instances[i]);
        }
        std::vector<ObjectInstance*>().swap(node.instances);
    };
    file(old, file);
}

void QTree::clear()
{
    instancesMade = 0;
    instancesCut = false;
    instanceLimit = 0;
    m_root.size = rootSize;
    m_root.instances.clear();
    m_root.units = {};
    for (auto& child : m_root.children)
        child.reset();
    m_lastFiled = {};
    ObjectInstance::geometryChanged();
}

} // namespace talmo
