// The pictures of a model's diagrams: which class, use case and sequence diagrams get one and
// under which file name, and the scene staged for each as its maximise button shows it, put
// back as it was before the next.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "engine/scenedirector.h"
#include "graphics/camera.h"
#include "uml/objectinstance.h"

namespace talmo {

class IUObject;
class SceneEngine;

class DiagramExport {
public:
    struct Picture {
        IUObject* diagram = nullptr;
        std::string fileName; // safe and unique in one folder
    };

    // The animations of the presses run in frames of a tenth of a second: to the same end
    // as the window's frames, in a quarter of the work.
    static constexpr float frameSeconds = 0.1f;

    // Lets the scene settle after loading and keeps it as it stands, to return to before
    // every picture. The pictures are listed in the model's order; a diagram that has no
    // instance in the space cannot be shown and is listed in unshown instead.
    explicit DiagramExport(SceneEngine& scene);

    const std::vector<Picture>& pictures() const { return m_pictures; }
    const std::vector<IUObject*>& unshown() const { return m_unshown; }

    // Puts the scene back, opens the diagram where it hangs closed below a use case, presses
    // its maximise button and waits for the animations, and puts the camera in front of it
    // for a view of the given aspect, with nothing else of the model in the picture. The next
    // RenderScene draws the picture. False when the
    // diagram could not be opened or maximised; the picture then shows it where it stands.
    bool stage(const Picture& picture, float aspect);

private:
    void restore();
    // Hides every instance but the diagram's own and those above it.
    void showAlone(const ObjectInstance* diagram);

    SceneEngine& m_scene;
    SceneDirector m_director;
    std::vector<Picture> m_pictures;
    std::vector<IUObject*> m_unshown;
    std::vector<std::pair<ObjectInstance*, ObjectInstance>> m_saved; // every instance as it was
    Camera m_camera;
};

} // namespace talmo
