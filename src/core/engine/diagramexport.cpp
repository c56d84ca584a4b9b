#include "engine/diagramexport.h"

#include "engine/picturenames.h"
#include "engine/sceneengine.h"
#include "uml/iuobject.h"
#include "uml/umlcodes.h"

namespace talmo {

DiagramExport::DiagramExport(SceneEngine& scene) : m_scene(scene), m_director(scene, frameSeconds)
{
    m_director.settle();
    Space& space = scene.space();
    PictureNames names;
    // The registry holds the newest first; the model's order numbers the namesakes.
    for (auto it = space.entries().rbegin(); it != space.entries().rend(); ++it) {
        IUObject* object = it->object->asObject();
        if (!object)
            continue;
        for (ObjectInstance* instance : object->instances())
            m_saved.emplace_back(instance, *instance);
        const int type = object->type();
        if (!isPlacedDiagramType(type) && type != ObjectType::SequenceDiagram)
            continue;
        if (object->instanceCount() == 0)
            m_unshown.push_back(object);
        else
            m_pictures.push_back({object, names.take(object->name() ? object->name() : "")});
    }
    m_camera = space.camera();
}

void DiagramExport::restore()
{
    Space& space = m_scene.space();
    space.manipulator().clear();
    for (auto& [instance, saved] : m_saved)
        *instance = saved;
    space.camera() = m_camera;
}

bool DiagramExport::stage(const Picture& picture, float aspect)
{
    restore();
    ObjectInstance* instance = SceneDirector::reachableInstance(picture.diagram);
    if (!instance)
        return false;
    const bool maximised = m_director.maximise(instance);
    showAlone(instance);
    m_director.frameDiagram(instance, aspect);
    return maximised;
}

void DiagramExport::showAlone(const ObjectInstance* diagram)
{
    // The other diagrams of its row, and elements that stand beyond their planes, would show
    // through the translucent plane. The instances above it stay: they carry it.
    for (auto& [instance, saved] : m_saved) {
        bool keep = false;
        for (const ObjectInstance* at = instance; at && !keep; at = at->parent)
            keep = at == diagram;
        for (const ObjectInstance* at = diagram->parent; at && !keep; at = at->parent)
            keep = at == instance;
        if (!keep)
            instance->visible = false;
    }
}

} // namespace talmo
