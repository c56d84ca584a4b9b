#include "space/unitculling.h"

#include <algorithm>
#include <cmath>

#include "space/qtree.h"
#include "space/space.h"
#include "uml/iuobject.h"
#include "uml/umlcodes.h"

namespace talmo {

namespace {

// What one instance may cover: the draw pass's bound of it, the reach of the rods that start
// at it with their labels, and the sphere pick may hit.
void addInstance(UnitBound& bound, const ObjectInstance& instance)
{
    const IUObject* owner = instance.owner;
    bound.add(instance.position, std::max(Space::shownRadius(&instance), IUObject::rodLabelReach));
    const PickSphere pick = owner->pickSphere(instance);
    if (pick.radius >= 0.0f)
        bound.add(pick.centre, pick.radius);
    if (owner->hasAnyLines() || owner->type() == ObjectType::SequenceDiagram)
        bound.always = true;
}

template <typename Visit>
void eachInstance(const QTreeNode& node, const Visit& visit)
{
    for (const auto& child : node.children)
        if (child)
            eachInstance(*child, visit);
    for (ObjectInstance* instance : node.instances)
        visit(*instance);
}

// The cell's box: the boxes of the units of its instances and of its cells'.
template <typename Units>
const UnitBound& boundCells(QTreeNode& node, const Units& units)
{
    node.units = {};
    for (const auto& child : node.children)
        if (child)
            node.units.add(boundCells(*child, units));
    for (const ObjectInstance* instance : node.instances)
        if (auto it = units.find(instance->topLevel()); it != units.end())
            node.units.add(it->second.bound);
    return node.units;
}

} // namespace

void UnitBound::add(const Vector3& centre, float radius)
{
    // A position that is not a number cannot be bounded: such a unit is never left out.
    if (!(std::isfinite(centre.x) && std::isfinite(centre.y) && std::isfinite(centre.z) && std::isfinite(radius))) {
        always = true;
        return;
    }
    if (empty()) {
        low = high = centre;
    }
    low = {std::min(low.x, centre.x - radius), std::min(low.y, centre.y - radius), std::min(low.z, centre.z - radius)};
    high = {std::max(high.x, centre.x + radius), std::max(high.y, centre.y + radius),
            std::max(high.z, centre.z + radius)};
}

bool UnitBound::holds(const UnitBound& other) const
{
    if (other.always && !always)
        return false;
    if (other.empty())
        return true;
    return !empty() && low.x <= other.low.x && low.y <= other.low.y && low.z <= other.low.z &&
           high.x >= other.high.x && high.y >= other.high.y && high.z >= other.high.z;
}

void UnitBound::add(const UnitBound& other)
{
    always = always || other.always;
    if (other.empty())
        return;
    if (empty()) {
        low = other.low;
        high = other.high;
        return;
    }
    low = {std::min(low.x, other.low.x), std::min(low.y, other.low.y), std::min(low.z, other.low.z)};
    high = {std::max(high.x, other.high.x), std::max(high.y, other.high.y), std::max(high.z, other.high.z)};
}

bool UnitCulling::refresh(QTreeNode& root, std::vector<ObjectInstance*>& lit)
{
    if (m_generation == ObjectInstance::geometryGeneration && followMoves())
        return false;
    m_units.clear();
    eachInstance(root, [&](ObjectInstance& instance) {
        Unit& unit = m_units[instance.topLevel()];
        addInstance(unit.bound, instance);
        unit.instances.push_back(&instance);
        if (instance.picked || instance.closeHover || instance.maximiseHover || instance.minimiseHover)
            lit.push_back(&instance);
    });
    boundCells(root, m_units);
    m_generation = ObjectInstance::geometryGeneration;
    markRead(ObjectInstance::movedTrees.size());
    return true;
}

void UnitCulling::markRead(std::size_t read)
{
    m_movesRead = read;
    ObjectInstance::movedTreesRead = std::max(ObjectInstance::movedTreesRead, read);
}

bool UnitCulling::followMoves()
{
    const std::vector<const ObjectInstance*>& moved = ObjectInstance::movedTrees;
    for (std::size_t i = m_movesRead; i < moved.size(); ++i) {
        const auto it = m_units.find(moved[i]);
        if (it == m_units.end())
            return false;
        UnitBound now;
        for (const ObjectInstance* instance : it->second.instances)
            addInstance(now, *instance);
        if (!it->second.bound.holds(now))
            return false;
    }
    markRead(moved.size());
    return true;
}

void UnitCulling::setView(const Frustum& view, const Vector3& rayFrom, const Vector3& rayAlong, bool pointerInView)
{
    m_view = view;
    m_rayFrom = rayFrom;
    m_rayAlong = rayAlong;
    m_rayCounts = pointerInView;
}

bool UnitCulling::mayMatter(const UnitBound& bound) const
{
    if (bound.always)
        return true;
    if (bound.empty())
        return false;
    const Vector3 centre = (bound.low + bound.high) * 0.5f;
    // The box's sphere, with room for rounding; a box too large for floats is never left out.
    const float radius = (bound.high - bound.low).length() * 0.5f * 1.01f + 1.0f;
    if (!(std::isfinite(radius) && std::isfinite(centre.x) && std::isfinite(centre.y) && std::isfinite(centre.z)))
        return true;
    if (m_view.mayShow(centre, radius))
        return true;
    if (!m_rayCounts)
        return false;
    // The pick's own test: the distance of the centre from the ray's line (hits behind the
    // eye count too), with more room than each instance's test leaves for its rounding.
    const Vector3 w = centre - m_rayFrom;
    const float along = w.dot(m_rayAlong);
    const float across = w.lengthSquared() - along * along / m_rayAlong.lengthSquared();
    const float reach = radius * 1.02f + 2e-3f * (w.length() + radius) + 1e-2f;
    return !(across > reach * reach);
}

bool UnitCulling::mayMatter(const ObjectInstance* instance) const
{
    const auto it = m_units.find(instance->topLevel());
    return it == m_units.end() || mayMatter(it->second.bound);
}

void UnitCulling::clear()
{
    m_units.clear();
    m_generation = 0;
    m_movesRead = 0;
}

} // namespace talmo
