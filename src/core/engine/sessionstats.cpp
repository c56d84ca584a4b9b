/*
 * Boils a recorded session down to numbers and writes them as CSV text. diagramPlaces reads from a
 * loaded space where the diagrams stand; SessionStats::of takes that list with one session and
 * works out its events, path length and visits. The two CSV functions then pair sessions and stats
 * by index, so both vectors must be in the same order. The kinds array ties of to sessionStatsCsv:
 * the first seeds a count for each kind, the second reads these as columns.
 */
#include "engine/sessionstats.h"

#include <cstdio>
#include <optional>

#include "space/space.h"
#include "uml/iuobject.h"
#include "uml/umlcodes.h"

namespace talmo {

namespace {

// The order here is the order of the events_ columns. An event of another kind is still counted in
// the map but gets no column.
const char* const kinds[] = {"object", "key", "toolbar", "menu", "file", "window"};

// A CSV field: quoted, its quotes doubled, when it holds a separator, a quote or a line break.
std::string field(const std::string& text)
{
    if (text.find_first_of(",\"\r\n") == std::string::npos)
        return text;
    std::string quoted = "\"";
    for (const char c : text) {
        // For example, the text a "b", c becomes "a ""b"", c" with the outer quotes added.
        if (c == '"')
            quoted += '"';
        quoted += c;
    }
    return quoted + "\"";
}

std::string number(double value)
{
    // snprintf cuts the text at 31 characters rather than run past the buffer; 12.3456 gives
    // 12.346.
    char text[32];
    std::snprintf(text, sizeof text, "%.3f", value);
    return text;
}

// The diagram the camera is near in front of; none when it is near none.
std::optional<std::size_t> diagramAt(const Vector3& camera, const std::vector<DiagramPlace>& diagrams)
{
    std::optional<std::size_t> nearest;
    // The limit doubles as the first best distance, so one comparison tests both reach and
    // nearness. A diagram exactly at the limit counts, and of two equally near the later in the
    // list wins.
    float best = SessionStats::visitDistance;
    for (std::size_t i = 0; i < diagrams.size(); ++i) {
        const Vector3 away = camera - diagrams[i].centre;
        const float distance = away.length();
        // A positive dot product puts the camera on the side the normal points to; behind the
        // diagram or exactly in its plane does not count.
        if (distance <= best && away.dot(diagrams[i].normal) > 0.0f) {
            best = distance;
            nearest = i;
        }
    }
    return nearest;
}

} // namespace

SessionStats SessionStats::of(const SessionData& session, const std::vector<DiagramPlace>& diagrams)
{
    SessionStats stats;
    stats.duration = session.duration();
    // Seeding zeros keeps at() in sessionStatsCsv from throwing for a kind that never occurred.
    for (const char* kind : kinds)
        stats.eventsByKind[kind] = 0;
    for (const SessionData::Event& event : session.events) {
        ++stats.eventsByKind[event.kind];
        if (event.kind == "object" && event.action == Action::ZoomIn) {
            // The list is empty only at the first zoom-in, so later ones leave its time alone.
            if (stats.zoomedIn.empty())
                stats.firstZoomIn = event.t;
            stats.zoomedIn.push_back(event.object);
        }
    }
    const auto& samples = session.samples;
    // Starting at 1 leaves the distance at 0 for a session with no sample or just one.
    for (std::size_t i = 1; i < samples.size(); ++i)
        stats.distance += (samples[i].position - samples[i - 1].position).length();

    // The camera stands at each sample's place until the next sample (or the session's end).
    std::vector<Visit> visits(diagrams.size());
    // -1 marks a diagram without a counted visit; 0 would not do, as a visit can begin at time 0.
    std::vector<double> firstVisit(diagrams.size(), -1.0);
    std::optional<std::size_t> current;
    double since = 0.0;
    // Closes the stay that began at since. A stay from 3.0 to 4.5 is under visitSeconds and is
    // dropped; one from 6.0 to 9.0 adds a visit and 3.0 seconds, and 6.0 becomes the first visit
    // if there was none before.
    auto endVisit = [&](double until) {
        if (current && until - since >= visitSeconds) {
            ++visits[*current].visits;
            visits[*current].seconds += until - since;
            if (firstVisit[*current] < 0.0)
                firstVisit[*current] = since;
        }
    };
    for (const SessionData::Sample& sample : samples) {
        const std::optional<std::size_t> at = diagramAt(sample.position, diagrams);
        // Two empty optionals compare equal, so time spent near no diagram also runs on as one
        // stretch.
        if (at == current)
            continue;
        endVisit(sample.t);
        current = at;
        since = sample.t;
    }
    // No later sample closes the last stay, so the session's end does.
    endVisit(stats.duration);
    std::vector<std::size_t> order;
    for (std::size_t i = 0; i < diagrams.size(); ++i)
        if (visits[i].visits > 0)
            order.push_back(i);
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return firstVisit[a] < firstVisit[b]; });
    for (const std::size_t i : order) {
        visits[i].diagram = diagrams[i].name;
        stats.diagrams.push_back(visits[i]);
    }
    return stats;
}

std::vector<DiagramPlace> diagramPlaces(const Space& space)
{
    std::vector<DiagramPlace> places;
    // The entries are walked from last to first, so the places come in reverse order.
    for (auto it = space.entries().rbegin(); it != space.entries().rend(); ++it) {
        const IUObject* object = it->object->asObject();
        if (!object || !isDiagramType(object->type()) || object->type() == ObjectType::Package)
            continue;
        // An object with two parentless instances yields two places of the same name, and of()
        // counts their visits apart. The normal is +Z turned by the instance's rotation.
        for (const ObjectInstance* instance : object->instances())
            if (!instance->parent)
                places.push_back({object->shownName(), instance->position,
                                  Vector3(0, 0, 1).rotatedBy(instance->rotation)});
    }
    return places;
}

std::string sessionStatsCsv(const std::vector<SessionData>& sessions, const std::vector<SessionStats>& stats)
{
    std::string csv = "file,model,duration_s,distance";
    for (const char* kind : kinds)
        csv += std::string(",events_") + kind;
    csv += ",zoomed_in,zoomed_in_first5,first_zoom_in_s,diagrams_visited,time_at_diagrams_s\n";
    // Stops at the shorter vector, so a session without stats gets no row.
    for (std::size_t i = 0; i < sessions.size() && i < stats.size(); ++i) {
        const SessionStats& s = stats[i];
        csv += field(sessions[i].file) + "," + field(sessions[i].model) + "," + number(s.duration) + "," +
               number(s.distance);
        for (const char* kind : kinds)
            csv += "," + std::to_string(s.eventsByKind.at(kind));
        std::string firstFive;
        for (std::size_t z = 0; z < s.zoomedIn.size() && z < 5; ++z)
            firstFive += (z ? "; " : "") + s.zoomedIn[z];
        double atDiagrams = 0.0;
        for (const SessionStats::Visit& visit : s.diagrams)
            atDiagrams += visit.seconds;
        // Without a zoom-in the time's cell stays empty instead of showing -1.
        csv += "," + std::to_string(s.zoomedIn.size()) + "," + field(firstFive) + "," +
               (s.firstZoomIn >= 0.0 ? number(s.firstZoomIn) : std::string()) + "," +
               std::to_string(s.diagrams.size()) + "," + number(atDiagrams) + "\n";
    }
    return csv;
}

// A session that visited no diagram adds no row here, though it has one in sessionStatsCsv.
std::string perDiagramCsv(const std::vector<SessionData>& sessions, const std::vector<SessionStats>& stats)
{
    std::string csv = "file,diagram,visits,seconds\n";
    for (std::size_t i = 0; i < sessions.size() && i < stats.size(); ++i)
        for (const SessionStats::Visit& visit : stats[i].diagrams)
            csv += field(sessions[i].file) + "," + field(visit.diagram) + "," + std::to_string(visit.visits) + "," +
                   number(visit.seconds) + "\n";
    return csv;
}

} // namespace talmo
