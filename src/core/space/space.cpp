#include "space/space.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "graphics/frustum.h"
#include "space/layout.h"
#include "uml/iuobject.h"
#include "uml/iurelation.h"
#include "uml/umlcodes.h"

namespace talmo {

Space::Space()
{
    m_tree.setSpace(this);
}

Space::~Space()
{
    clear();
}

void Space::init(FcConfig* fontConfig)
{
    m_camera = Camera();
    m_graphics = std::make_unique<Graphics>();
    m_graphics->init(fontConfig);
    m_camera.position = {0.0f, 0.0f, 200.0f};
    m_camera.update(0.0f);
    m_tree.setSpace(this);
}

void Space::shutdown()
{
    if (m_graphics) {
        m_graphics->release();
        m_graphics.reset();
    }
    m_camera = Camera();
    clear();
}

void Space::clear()
{
    // The tree and the draw list refer to instances the objects own: forget them first.
    m_tree.clear();
    m_culling.clear();
    m_lit.clear();
    m_drawList.clear();
    m_visible.clear();
    m_picked = nullptr;
    m_manipulator.clear();
    m_index.clear();
    m_fit.clear();
    for (SpaceEntry& entry : m_entries) {
        entry.object->setIndex(nullptr);
        entry.object->releaseLinks();
        entry.object.reset();
    }
    m_entries.clear();
}

IUML* Space::add(std::unique_ptr<IUML> object)
{
    if (!object)
        return nullptr;
    IUML* added = object.get();
    added->setCamera(&m_camera);
    added->setGraphics(m_graphics.get());
    added->m_placedAtTopLevel = false;
    m_entries.push_front({std::move(object)});
    m_index.add(added);
    m_tree.instanceLimit = std::max(IUObject::maxInstances, instancesPerObject * m_entries.size());
    return added;
}

IUML* Space::find(const char* name, int type) const
{
    return name ? m_index.findByName(name, type) : nullptr;
}

IUObject* Space::findObject(const char* name, int type) const
{
    IUML* found = find(name, type);
    return found ? found->asObject() : nullptr;
}

IUML* Space::findByKey(const char* key) const
{
    return key ? m_index.findByKey(key) : nullptr;
}

IUML* Space::findByAlias(const char* alias) const
{
    return alias ? m_index.findByAlias(alias) : nullptr;
}

namespace {

// How many times child is attached to parent. Counted on the child's side, from its link
// relations, which are few; a member has none, and is counted among the parent's children.
std::size_t linksBetween(const IUObject* parent, const IUObject* child)
{
    std::size_t count = 0;
    if (IUObject::linkedByChildLinkOnly(child)) {
        for (const ChildLink& link : parent->children())
            count += link.child == child;
        return count;
    }
    for (const IURelation* relation : child->relations())
        count += relation->type() == ObjectType::Link && relation->from() == parent && relation->to() == child;
    return count;
}

} // namespace

void Space::attach(IUObject* child, IUObject* parent, Vector3 offset, Vector3 rotation)
{
    if (!child || !parent)
        return;
    parent->addChild(child, offset, rotation);
    // A diagram may show one element several times; each appearance has instances of its own.
    std::uint16_t appearance = 0;
    if (isDiagramType(parent->type()))
        if (ChildLink* link = parent->findChildLink(child)) // the newest: the one just added
            link->appearance = appearance = static_cast<std::uint16_t>(linksBetween(parent, child) - 1);
    // The instances that stand now: the child's own subtree can add instances of the parent
    // (a class on the sequence diagram it owns), and those get theirs from that subtree.
    const auto standing = parent->instances();
    const std::vector<ObjectInstance*> existing(standing.begin(), standing.end());
    for (ObjectInstance* s : existing) {
        parent->updateInstance(s);
        if (IUObject::nestsInItself(s, child) || !IUObject::mayMakeBelow(m_tree, s, child))
            continue;
        ++m_tree.instancesMade;
        const Vector3 p = offset.rotatedBy(s->rotation);
        ObjectInstance* c = child->createInstance(s->position + p * s->scale, rotation + s->rotation, 0.0f,
                                                  s->scale * 0.5f, s);
        c->appearance = appearance;
        child->createChildInstances(m_tree, c);
    }
}

void Space::attachByName(const char* childName, IUObject* parent, Vector3 offset, Vector3 rotation)
{
    attach(findObject(childName, ObjectType::Any), parent, offset, rotation);
}

void Space::placeTopLevel(IUObject* object, Vector3 position, Vector3 rotation)
{
    if (!object)
        return;
    // The object itself is placed, not the newest object of the same name: models have many
    // diagrams called "Main".
    if (const std::size_t at = entryIndex(object); at < m_entries.size())
        m_entries[at].object->m_placedAtTopLevel = true;
    ObjectInstance* instance = object->createInstance(position, rotation, 0.0f, 1.0f, nullptr);
    object->createChildInstances(m_tree, instance);
}

bool Space::isPlaced(const IUML* object) const
{
    const std::size_t at = entryIndex(object);
    return at < m_entries.size() && m_entries[at].placed();
}

std::size_t Space::entryIndex(const IUML* object) const
{
    const std::size_t added = object ? object->m_registrySequence : 0;
    if (added == 0 || added > m_entries.size())
        return m_entries.size();
    const std::size_t at = m_entries.size() - added;
    return m_entries[at].object.get() == object ? at : m_entries.size();
}

long Space::dumpIndex(const ObjectInstance* instance) const
{
    long index = 0;
    for (const SpaceEntry& entry : m_entries) {
        const IUObject* object = entry.object->asObject();
        if (!object)
            continue;
        if (object != instance->owner) {
            index += static_cast<long>(object->instanceCount());
            continue;
        }
        for (const ObjectInstance* own : object->instances()) {
            if (own == instance)
                return index;
            ++index;
        }
        return -1;
    }
    return -1;
}

ObjectInstance* Space::instanceAtDumpIndex(long index) const
{
    if (index < 0)
        return nullptr;
    for (const SpaceEntry& entry : m_entries) {
        const IUObject* object = entry.object->asObject();
        if (!object)
            continue;
        const long count = static_cast<long>(object->instanceCount());
        if (index < count)
            return object->instanceAt(static_cast<int>(index));
        index -= count;
    }
    return nullptr;
}

void Space::arrangeDiagrams()
{
    std::size_t classPlace = 0, useCasePlace = 0;
    for (SpaceEntry& entry : m_entries) {
        IUObject* object = entry.object->asObject();
        if (!entry.placed() || !object)
            continue;
        if (layout::inUseCaseRow(object->type()))
            object->moveInstance(nullptr, {layout::leftwardX(useCasePlace++), layout::useCaseRowY, 0.0f});
        else if (isPlacedDiagramType(object->type()))
            object->moveInstance(nullptr, {layout::leftwardX(classPlace++), layout::classRowY, 0.0f});
    }
    // The diagrams were filed where they were placed; out of the view's reach from there,
    // they were never drawn.
    m_tree.refile();
}

void Space::wrapRows()
{
    // The rows: top-level diagram instances by their height, each in its order along x.
    std::map<float, std::vector<ObjectInstance*>> rows;
    for (SpaceEntry& entry : m_entries) {
        IUObject* object = entry.object->asObject();
        if (!entry.placed() || !object || !isDiagramType(object->type()))
            continue;
        for (ObjectInstance* instance : object->instances())
            if (!instance->parent)
                rows[instance->position.y].push_back(instance);
    }
    std::size_t longest = 0;
    for (auto& [y, row] : rows) {
        std::sort(row.begin(), row.end(), [](const ObjectInstance* a, const ObjectInstance* b) {
            return a->position.x < b->position.x;
        });
        longest = std::max(longest, row.size());
    }
    if (longest > wrapLength) {
        // Rows about twice as long as there are sets of rows: a wide window sees them whole.
        const auto perRow = std::max(wrapLength, static_cast<std::size_t>(std::lround(2.0 * std::sqrt(longest))));
        for (auto& [y, row] : rows) {
            if (row.size() <= perRow)
                continue;
            const float step = (row.back()->position.x - row.front()->position.x) / static_cast<float>(row.size() - 1);
            for (std::size_t i = 0; i < row.size(); ++i) {
                const std::size_t set = i / perRow, column = i % perRow;
                const std::size_t inSet = std::min(perRow, row.size() - set * perRow);
                const float x = (static_cast<float>(column) - static_cast<float>(inSet - 1) * 0.5f) * step;
                const Vector3 place(x, y + static_cast<float>(set) * wrapRise, -static_cast<float>(set) * wrapDepth);
                row[i]->owner->moveInstance(nullptr, place, false, row[i]->appearance);
            }
        }
        m_tree.refile();
    }
    m_modelRadius = 0.0f;
    Vector3 low, high;
    if (modelBounds(low, high))
        for (const Vector3& corner : {low, high})
            m_modelRadius = std::max(m_modelRadius, corner.length());
}

bool Space::modelBounds(Vector3& low, Vector3& high) const
{
    bool any = false;
    for (const SpaceEntry& entry : m_entries) {
        const IUObject* object = entry.object->asObject();
        if (!entry.placed() || !object || !isDiagramType(object->type()))
            continue;
        for (const ObjectInstance* instance : object->instances()) {
            if (instance->parent)
                continue;
            // The plane as it stands, and the title bar above its top edge.
            const float half = 25.0f * instance->scale;
            for (const Vector3& corner : {Vector3(-half, -half, 0), Vector3(half, half + 4 * instance->scale, 0),
                                          Vector3(-half, half, 0), Vector3(half, -half, 0)}) {
                const Vector3 point = instance->position + corner.rotatedBy(instance->rotation);
                low = any ? Vector3(std::min(low.x, point.x), std::min(low.y, point.y), std::min(low.z, point.z)) : point;
                high = any ? Vector3(std::max(high.x, point.x), std::max(high.y, point.y), std::max(high.z, point.z)) : point;
                any = true;
            }
        }
    }
    return any;
}

void Space::fitDiagrams()
{
    bool moved = false;
    for (SpaceEntry& entry : m_entries) {
        IUObject* diagram = entry.object->asObject();
        if (!diagram || (!isPlacedDiagramType(diagram->type()) && diagram->type() != ObjectType::SequenceDiagram))
            continue;
        if (!m_fit.fit(*diagram))
            continue;
        const auto standing = diagram->instances();
        const std::vector<ObjectInstance*> instances(standing.begin(), standing.end());
        for (ObjectInstance* instance : instances)
            diagram->moveInstance(instance->parent, instance->position, false, instance->appearance);
        moved = true;
    }
    if (moved)
        m_tree.refile();
}

float Space::depthKey(const ObjectInstance* instance)
{
    return instance->distance - instance->owner->size * instance->scale * 0.5f;
}

void Space::insertVisible(ObjectInstance* instance)
{
    // The ray test is made here, where the instances come in the order they stand in
    // memory, so that the pick below, in depth order, loads only those the ray may hit.
    const PickSphere sphere = instance->owner->pickSphere(*instance);
    bool mayPick = instance->closeHover || instance->maximiseHover || instance->minimiseHover;
    if (!mayPick && sphere.radius >= 0.0f) {
        // The distance of the centre from the ray's line (pick takes hits behind the eye
        // too), against the radius with room for the exact test's rounding.
        const Vector3 w = sphere.centre - m_rayFrom;
        const float along = w.dot(m_rayAlong);
        const float across = w.lengthSquared() - along * along / m_rayAlong.lengthSquared();
        const float reach = sphere.radius * 1.01f + 1e-3f * w.length() + 1e-3f;
        mayPick = !(across > reach * reach);
    }
    m_visible.emplace_back(depthKey(instance), Gathered{instance, mayPick});
}

void Space::viewAndPick(const Vector3& ray, int command)
{
    m_camera.apply();
    m_rayFrom = m_camera.position;
    m_rayAlong = m_camera.rayToWorld(ray);
    // With a GL context the view is known (the draw pass culls by it too): what can neither
    // show nor be picked is left alone. The preparation of the instances may fold or unfold
    // classes, which moves their members: the bounds are looked at again before gathering.
    const UnitCulling* culling = nullptr;
    if (m_graphics) {
        m_tree.bound(m_culling, m_lit);
        m_culling.setView(Frustum::fromCurrentMatrices(), m_rayFrom, m_rayAlong, pointerInView);
        culling = &m_culling;
    }
    m_tree.resetFrame(culling);
    if (culling) {
        m_tree.bound(m_culling, m_lit);
        // What is left alone keeps no pick or lit box, as what the draw pass culls keeps none.
        std::erase_if(m_lit, [&](ObjectInstance* instance) {
            if (!m_culling.mayMatter(instance))
                instance->picked = instance->closeHover = instance->maximiseHover = instance->minimiseHover = false;
            return !(instance->picked || instance->closeHover || instance->maximiseHover || instance->minimiseHover);
        });
    }
    m_visible.clear();
    m_tree.collectVisible(m_camera.position, culling);
    // Nearest first; equal keys keep the order in which the tree handed them over.
    m_depthOrder.sort(m_visible);
    m_drawList.clear();
    for (const auto& [key, gathered] : m_visible)
        m_drawList.push_back(gathered.instance);

    // From the largest key: an element in front of a diagram plane is tested before the plane.
    m_picked = nullptr;
    for (auto it = m_visible.rbegin(); it != m_visible.rend(); ++it) {
        if (!it->second.mayPick)
            continue;
        ObjectInstance* instance = it->second.instance;
        if (!pointerInView) {
            // The pointer is elsewhere: no box of a title bar stays lit.
            instance->closeHover = instance->maximiseHover = instance->minimiseHover = false;
            continue;
        }
        IUObject* owner = instance->owner;
        owner->applyInstance(instance);
        if (owner->pick(ray)) {
            instance->picked = 1;
            m_picked = instance;
            owner->handleCommand(instance, command, this, CommandSource::Mouse);
            break;
        }
    }
    if (culling) {
        // The instances the pick may have lit, for the frames that leave them alone.
        for (const auto& [key, gathered] : m_visible) {
            const ObjectInstance* instance = gathered.instance;
            if (gathered.mayPick &&
                (instance->picked || instance->closeHover || instance->maximiseHover || instance->minimiseHover))
                m_lit.push_back(gathered.instance);
        }
        std::sort(m_lit.begin(), m_lit.end());
        m_lit.erase(std::unique(m_lit.begin(), m_lit.end()), m_lit.end());
    }
}

void Space::update(float dt)
{
    m_manipulator.update(dt);
    m_camera.update(dt);
}

float Space::shownRadius(const ObjectInstance* instance)
{
    // Generous bounds: a diagram's title may run past its plane, an element's labels past its body.
    const float extent = instance->extent();
    return isDiagramType(instance->owner->type()) ? extent * 2.0f + 10.0f : extent * 3.0f + 15.0f * instance->scale;
}

bool Space::mayShow(const Frustum& frustum, const ObjectInstance* instance)
{
    const IUObject* owner = instance->owner;
    // Lines run between far instances, and lifelines hang far below their diagram.
    if (owner->hasAnyLines() || owner->type() == ObjectType::SequenceDiagram)
        return true;
    if (frustum.mayShow(instance->position, shownRadius(instance)))
        return true;
    // The link to the parent is drawn by the child.
    return instance->parent && frustum.mayShow(instance->parent->position, instance->parent->extent());
}

void Space::drawScene()
{
    sceneFrame(true);
}

void Space::passScene()
{
    sceneFrame(false);
}

void Space::sceneFrame(bool draw)
{
    if (draw && m_graphics) {
        m_graphics->beginFrame();
        if (!m_graphics->plain)
            m_graphics->drawSky(m_skyRadius);
    }
    const Frustum frustum = Frustum::fromCurrentMatrices();
    // Back to front.
    for (auto it = m_drawList.rbegin(); it != m_drawList.rend(); ++it) {
        ObjectInstance* instance = *it;
        if (instance->parent && !instance->parent->visible) {
            instance->visible = false;
            continue;
        }
        if (!instance->visible)
            continue;
        IUObject* owner = instance->owner;
        if (!mayShow(frustum, instance)) {
            // What cannot show on screen is not drawn, and keeps no highlight or hover for a
            // later frame. Its relations that cross the view are drawn from here unless the
            // other end drew them already; then it counts as drawn, so that they are not
            // drawn twice.
            instance->picked = 0;
            instance->closeHover = instance->maximiseHover = instance->minimiseHover = false;
            owner->applyInstance(instance);
            if (draw) {
                owner->drawRelationsCrossing(frustum);
                if (m_graphics)
                    m_graphics->flushSometimes();
            }
            instance->drawnThisFrame = 1;
            continue;
        }
        owner->applyInstance(instance);
        owner->highlighted = instance->picked != 0;
        if (draw) {
            owner->draw();
            if (m_graphics)
                m_graphics->flushSometimes();
        }
        owner->parentLinesFlag = showParentLinks;
        instance->picked = 0;
        instance->drawnThisFrame = 1;
    }
    m_drawList.clear();
}

} // namespace talmo
