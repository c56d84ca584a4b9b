// A small space built by hand for pictures and pixel checks: a class diagram with members
// and a generalization, a use case diagram with an actor and an opened use case, and a
// sequence diagram, drawn in the scene's own GL state.
#pragma once

#include <string>
#include <vector>

#include "space/space.h"

namespace talmo::test {

class OsMesaContext;

// Builds the space; the use case's sub-diagrams start opening.
void buildObjectsScene(Space& space);
// Sets up the scene's GL state and projection for a width by height view.
void setupObjectsScene(int width, int height);
// Lets the animations run over 60 frames of 0.05 s, drawing each from the eye looking
// along -z; the last frame stays in the colour buffer.
void drawObjectsScene(Space& space, const Vector3& eye);
// What the last frame shows of the appearances: each visible appearance projected inside
// the view is judged by what its projected place shows. A diagram must show more than the
// clear colour at its centre; a class, actor or use case something dark (its name, count
// or figure) within 6 pixels of its place; a member something other than the clear colour.
struct SceneCheck {
    int judged = 0;
    std::vector<std::string> misses; // one line for each appearance not seen
};
SceneCheck checkObjectsScene(const OsMesaContext& gl, const Space& space);

} // namespace talmo::test
