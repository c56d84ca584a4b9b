#include "engine/scenedirector.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numeric>
#include <vector>

#include "engine/sceneengine.h"
#include "graphics/graphics.h"
#include "graphics/scenegl.h"
#include "uml/iuodiagram.h"
#include "uml/umlcodes.h"
#include "uml/uodsequence.h"

namespace talmo {

namespace {

// How many instances from this one up are closed (hidden).
int closedCount(const ObjectInstance* instance)
{
    int closed = 0;
    for (; instance; instance = instance->parent)
        closed += !instance->visible;
    return closed;
}

} // namespace

float SceneDirector::defaultFrameSeconds()
{
    return static_cast<float>(SceneEngine::frameIntervalMs) / 1000.0f;
}

SceneDirector::SceneDirector(SceneEngine& scene, float frameSeconds)
    : m_scene(scene), m_frameSeconds(frameSeconds > 0.0f ? frameSeconds : defaultFrameSeconds())
{
}

bool SceneDirector::settle()
{
    Space& space = m_scene.space();
    const int frameLimit = static_cast<int>(settleSecondsLimit / m_frameSeconds);
    for (int frame = 0; frame < frameLimit; ++frame) {
        if (!m_scene.warmingUp() && space.manipulator().empty() && !space.camera().flying)
            return true;
        m_scene.PassScene(m_frameSeconds);
    }
    return false;
}

void SceneDirector::pressMaximise(ObjectInstance* diagram)
{
    // What a click on the button does: the pick marks the button under the pointer, the
    // diagram answers the show command.
    diagram->closeHover = diagram->minimiseHover = false;
    diagram->maximiseHover = true;
    diagram->owner->handleCommand(diagram, Command::Show, &m_scene.space(), CommandSource::Mouse);
    diagram->maximiseHover = false;
}

bool SceneDirector::openAbove(ObjectInstance* instance)
{
    std::vector<ObjectInstance*> closed;
    for (ObjectInstance* at = instance; at; at = at->parent)
        if (!at->visible && isDiagramType(at->owner->type()))
            closed.push_back(at);
    bool opened = true;
    for (auto it = closed.rbegin(); it != closed.rend(); ++it) {
        ObjectInstance* diagram = *it;
        if (diagram->visible)
            continue;
        // Only a use case opens the sub-diagrams below it.
        if (!IUODiagram::closable(diagram) || !diagram->parent->visible) {
            opened = false;
            break;
        }
        ObjectInstance* useCase = diagram->parent;
        useCase->owner->handleCommand(useCase, Command::Show, &m_scene.space(), CommandSource::Mouse);
        opened = settle() && opened;
        if (diagram->visible && diagram->minimised) {
            pressMaximise(diagram); // a small one takes the large place
            opened = settle() && opened;
        }
        if (!diagram->visible) {
            opened = false;
            break;
        }
    }
    return opened;
}

bool SceneDirector::show(ObjectInstance* instance)
{
    if (!instance)
        return false;
    bool shown = settle() && openAbove(instance);
    // As a right click on the diagram's name in its title bar leaves it: no button under the
    // pointer, the pick point in the middle of the bar. The flight then keeps the diagram in
    // view with the element it hangs from above it.
    if (auto* diagram = dynamic_cast<IUODiagram*>(instance->owner)) {
        instance->closeHover = instance->minimiseHover = instance->maximiseHover = false;
        const float s = instance->scale;
        diagram->pickPoint = instance->position + Vector3(0, IUODiagram::halfSize * s, 0).rotatedBy(instance->rotation) +
                             Vector3(0, 2 * s, 0);
    }
    m_scene.OpenObjectMenu(instance, false);
    m_scene.OnShow();
    shown = settle() && shown;
    return shown;
}

bool SceneDirector::maximise(ObjectInstance* diagram)
{
    if (!diagram || !dynamic_cast<IUODiagram*>(diagram->owner))
        return false;
    if (!settle() || !openAbove(diagram))
        return false;
    if (diagram->minimised) {
        pressMaximise(diagram);
        if (!settle())
            return false;
    }
    if (!diagram->maximised) {
        pressMaximise(diagram);
        if (!settle())
            return false;
    }
    return diagram->maximised && diagram->visible;
}

void SceneDirector::diagramBounds(const ObjectInstance* diagram, Vector3& low, Vector3& high)
{
    const float s = diagram->scale;
    const float half = IUODiagram::halfSize;
    low = high = diagram->position;
    auto include = [&](const Vector3& point) {
        low = {std::min(low.x, point.x), std::min(low.y, point.y), std::min(low.z, point.z)};
        high = {std::max(high.x, point.x), std::max(high.y, point.y), std::max(high.z, point.z)};
    };
    for (const float x : {-half, half})
        for (const float y : {-half, half})
            include(diagram->position + Vector3(x, y, 0).rotatedBy(diagram->rotation) * s);
    // The title bar stands upright above the plane's top edge, 4 high. A long name runs past
    // it: its letters, 4 units to the font unit, start 21 left of the middle.
    const Vector3 topEdge = diagram->position + Vector3(0, half, 0).rotatedBy(diagram->rotation) * s;
    include(topEdge + Vector3(0, 4 * s, 0));
    const auto* drawn = dynamic_cast<const IUODiagram*>(diagram->owner);
    if (drawn && drawn->graphics() && drawn->name()) {
        const float titleEnd = -21.0f + 4.0f * drawn->titleScale() * drawn->graphics()->textWidth(drawn->name());
        include(topEdge + Vector3(titleEnd * s, 4 * s, 0));
    }

    // Elements and their members may stand beyond the plane; their labels reach about twice
    // their extent to either side.
    std::vector<const ObjectInstance*> pending{diagram};
    while (!pending.empty()) {
        const ObjectInstance* at = pending.back();
        pending.pop_back();
        for (const ChildLink& link : at->owner->children()) {
            const ObjectInstance* child = IUObject::findInstance(link, at);
            if (!child || !child->visible || !isElementType(link.child->type()))
                continue;
            const float reach = child->extent();
            include(child->position + Vector3(-2 * reach, -reach, 0));
            include(child->position + Vector3(2 * reach, reach, 0));
            pending.push_back(child);
        }
    }

    // Lifelines hang from their participants, 1.5 per time unit, and may run far below the plane.
    const auto* sequence = dynamic_cast<const UODSequence*>(diagram->owner);
    if (!sequence)
        return;
    for (const auto& lifeline : sequence->lifelines()) {
        const ObjectInstance* participant = IUObject::findInstance(*lifeline->link, diagram);
        if (!participant)
            continue;
        const int units = std::accumulate(lifeline->lengths.begin(), lifeline->lengths.end(), 0);
        Vector3 down(0, static_cast<float>(units) * 1.5f * s, 0);
        down.rotateX(diagram->rotation.x);
        Vector3 end = participant->position - Vector3(0, 2.5f * participant->scale, 0) - down;
        if (lifeline->destroyed)
            end.y -= 2.0f;
        // Calls from outside the diagram come in from the left, labels stand over the arrows.
        include(end + Vector3(-4 * s, 0, 0));
        include(end + Vector3(4 * s, 0, 0));
    }
}

void SceneDirector::frameDiagram(const ObjectInstance* diagram, float aspect)
{
    if (!diagram || !(aspect > 0.0f))
        return;
    Vector3 low, high;
    diagramBounds(diagram, low, high);
    const Vector3 centre = (low + high) * 0.5f;
    const float spread = static_cast<float>(std::tan(verticalFieldOfView * 0.5 * 3.14159265358979323846 / 180.0));
    // A small margin round what must fit; the maximise distance, scaled with the diagram,
    // is the nearest: members unfold within it.
    const float margin = 1.04f;
    const float fitHeight = (high.y - low.y) * 0.5f * margin / spread;
    const float fitWidth = (high.x - low.x) * 0.5f * margin / (spread * aspect);
    const float distance = std::max({maximisedDistance * diagram->scale, fitHeight, fitWidth});
    Camera& camera = m_scene.space().camera();
    camera.flying = false;
    camera.position = {centre.x, centre.y, diagram->position.z + distance};
    camera.direction = {0, 0, -1};
    camera.update(0.0f);
    // A frame measures the distances from the new place; the next one folds and unfolds the
    // members by them.
    m_scene.PassScene(m_frameSeconds);
}

ObjectInstance* SceneDirector::reachableInstance(const IUObject* object)
{
    ObjectInstance* best = nullptr;
    int fewest = 0;
    // Newest first: an equal older one replaces the choice.
    for (ObjectInstance* instance : object->instances()) {
        const int closed = closedCount(instance);
        if (!best || closed <= fewest) {
            best = instance;
            fewest = closed;
        }
    }
    return best;
}

IUObject* SceneDirector::findShown(const Space& space, const char* name)
{
    if (!name)
        return nullptr;
    for (const SpaceEntry& entry : space.entries()) {
        IUObject* object = entry.object->asObject();
        if (object && object->name() && std::strcmp(object->name(), name) == 0 && object->instanceCount() > 0)
            return object;
    }
    return nullptr;
}

} // namespace talmo
