// Plays a recorded session on a scene: the camera follows the record's samples, and the commands
// that changed what was shown (opening sub-diagrams, maximising, minimising and closing
// diagrams, lines, blinking, the toolbar's lines) happen at their times, so that the view shows
// what the subject saw. The scene should keep no log while it plays.
#pragma once

#include <cstddef>

#include "actionlog/sessionfile.h"

namespace talmo {

class SceneEngine;

class SessionReplay {
public:
    SessionReplay(SceneEngine& scene, const SessionData& session) : m_scene(scene), m_session(session) {}

    // Plays up to the time: every event not played yet whose time has come, then the camera's
    // pose at the time.
    void advanceTo(double t);
    double duration() const { return m_session.duration(); }
    // The last event played; null before the first.
    const SessionData::Event* lastEvent() const { return m_last; }
    // The camera's pose at a time, between the samples around it; false without samples.
    bool poseAt(double t, Vector3& position, Vector3& direction) const;

private:
    void play(const SessionData::Event& event);

    SceneEngine& m_scene;
    const SessionData& m_session;
    std::size_t m_next = 0;
    const SessionData::Event* m_last = nullptr;
};

} // namespace talmo
