// The trail of recorded sessions over a model: each session's camera path as a line in its own
// colour, darker as time goes on, a numbered mark where each object command was given, and a
// legend that names the sessions. Drawn over the frame just rendered, seen from the camera.
#pragma once

#include <vector>

#include "actionlog/sessionfile.h"
#include "graphics/vector3.h"

namespace talmo {

class Camera;
class Graphics;

class SessionTrail {
public:
    // The sessions' colours, in turn.
    static Color colourOf(std::size_t session);
    // How dark the path is at a time: 1 at the start, 0.4 at the session's end.
    static float shadeAt(double t, double duration);
    // The camera's place at a time, between the samples around it (the first before the
    // first sample, the last after the last); none without samples.
    static bool positionAt(const SessionData& session, double t, Vector3& position);

    // Draws over the current frame of a view width by height pixels, seen by the camera.
    static void draw(Graphics& graphics, const Camera& camera, const std::vector<SessionData>& sessions, int width,
                     int height);
};

} // namespace talmo
