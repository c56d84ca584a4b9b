// Drives the scene as a user would, for pictures made without a window (a snapshot's --show,
// the diagram export): opens the closed sub-diagrams above an instance through their use
// cases, presses a diagram's maximise button, shows an instance as the context menu's "Show"
// does, and passes frames without drawing until the scene stands still.
#pragma once

#include "graphics/vector3.h"

namespace talmo {

class IUObject;
class SceneEngine;
class Space;
struct ObjectInstance;

class SceneDirector {
public:
    // A minute of animations before a scene that keeps moving is given up on, where one
    // press animates for a second.
    static constexpr float settleSecondsLimit = 60.0f;

    // Frames pass frameSeconds each: the window's interval, or longer steps that run the same
    // animations to the same end in fewer frames.
    explicit SceneDirector(SceneEngine& scene, float frameSeconds = defaultFrameSeconds());

    // Passes frames (after the warm-up) until no animation runs and the camera does not fly;
    // false when the scene still moved after settleSecondsLimit.
    bool settle();
    // Opens the closed sub-diagrams above the instance (and the instance itself when it is one),
    // outermost first: each through the use case it hangs from, and one that opens small is
    // brought to the large place with its maximise button. Settles after each step. False
    // when a diagram on the way cannot be opened so (it stays closed).
    bool openAbove(ObjectInstance* instance);
    // "Show" from the context menu, once the diagrams above the instance are open; settles.
    bool show(ObjectInstance* instance);
    // Opens the diagram instance and presses its maximise button until it stands upright in
    // front of the camera; settles. False when it could not be opened or maximised.
    bool maximise(ObjectInstance* diagram);
    // Puts the camera in front of a maximised diagram where it stands now, at the maximise
    // distance or farther back when its plane, name, elements and lifelines would not fit a view of
    // the given aspect (width / height). Passes a frame there, so that the next one shows the
    // members folded or unfolded for the new distance.
    void frameDiagram(const ObjectInstance* diagram, float aspect);

    // The instance of an object that a user reaches most directly: a visible one, else the
    // one with the fewest closed instances above it; the oldest among equals. Null for none.
    static ObjectInstance* reachableInstance(const IUObject* object);
    // The newest object with this name that has an instance; null for none.
    static IUObject* findShown(const Space& space, const char* name);

private:
    static float defaultFrameSeconds();
    void pressMaximise(ObjectInstance* diagram);

    SceneEngine& m_scene;
    float m_frameSeconds;
};

} // namespace talmo
