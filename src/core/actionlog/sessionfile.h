// A session record read back: its header, its camera samples and its events, for the
// statistics, the trail and the replay.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "graphics/vector3.h"

namespace talmo {

struct SessionData {
    struct Sample {
        double t = 0.0;
        Vector3 position;
        Vector3 rotation; // pitch, heading, roll in degrees
    };
    struct Event {
        double t = 0.0;
        std::string kind; // "object", "key", "toolbar", "menu", "file", "window"
        std::string text;
        std::string object; // empty when the event names none
        int type = -1, action = -1, source = -1;
        long instance = -1;
    };

    std::string file; // the record's own path
    std::string model;
    std::string modelSha256;
    std::string started;
    int viewWidth = 0, viewHeight = 0;
    std::vector<Sample> samples;
    std::vector<Event> events;

    // The time of the last line.
    double duration() const;
    // The camera's pose at a time: between the samples around it (the place straight from one to
    // the next, the view turning between their directions), the first sample's before them, the
    // last one's after; false without samples.
    bool poseAt(double t, Vector3& position, Vector3& direction) const;
};

// Reads a record; none, with the reason in error, when the file cannot be read or its first
// line is no talmo-session/1 header. Lines that are not whole JSON objects (a record cut
// short when the program ended) are skipped.
std::optional<SessionData> readSession(const std::string& path, std::string& error);

} // namespace talmo
