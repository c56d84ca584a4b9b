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
        diagram->pickPoint = instance->position + IUODiagram::titleBarCentre(instance->scale, instance->rotation);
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

void SceneDirector::frameDiagram(const ObjectInstance* diagram, float aspect)
{
    const auto* drawn = diagram ? dynamic_cast<const IUODiagram*>(diagram->owner) : nullptr;
    if (!drawn || !(aspect > 0.0f))
        return;
    Camera& camera = m_scene.space().camera();
    camera.aspect = aspect;
    camera.flying = false;
    camera.position = drawn->framedEye(diagram);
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
