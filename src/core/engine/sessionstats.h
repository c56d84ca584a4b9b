// Statistics of recorded sessions, for a study's tables: how long, how far, what was done, what
// was zoomed in on and which diagrams were looked at, written as CSV.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "actionlog/sessionfile.h"
#include "graphics/vector3.h"

namespace talmo {

class Space;

// Where a top-level diagram stands: its plane's middle, the way its face looks, its name.
struct DiagramPlace {
    std::string name;
    Vector3 centre;
    Vector3 normal;
};

struct SessionStats {
    // A diagram counts as visited when the camera stays this near in front of it this long.
    static constexpr float visitDistance = 80.0f;
    static constexpr double visitSeconds = 2.0;

    double duration = 0.0;
    double distance = 0.0; // flown by the camera, between its samples
    std::map<std::string, std::size_t> eventsByKind;
    std::vector<std::string> zoomedIn; // the objects of the zoom-in commands, in order
    double firstZoomIn = -1.0;         // seconds; -1 without one
    struct Visit {
        std::string diagram;
        std::size_t visits = 0;
        double seconds = 0.0;
    };
    std::vector<Visit> diagrams; // those visited, in the order of their first visit

    static SessionStats of(const SessionData& session, const std::vector<DiagramPlace>& diagrams);
};

// The top-level diagrams of a loaded model where they stand.
std::vector<DiagramPlace> diagramPlaces(const Space& space);

// The CSV of the sessions, one row each after the header; with the per-diagram table, a row
// per session and diagram visited.
std::string sessionStatsCsv(const std::vector<SessionData>& sessions, const std::vector<SessionStats>& stats);
std::string perDiagramCsv(const std::vector<SessionData>& sessions, const std::vector<SessionStats>& stats);

} // namespace talmo
