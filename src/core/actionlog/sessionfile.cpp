/*
 * Reads a recorded session, one JSON object per line, and answers where the camera was at a given
 * time. readSession takes the first object as the header and sorts later ones into samples and
 * events, keeping file order. duration and poseAt rely on that order being by time, as nothing
 * here sorts it.
 */
#include "actionlog/sessionfile.h"

#include <algorithm>
#include <fstream>

#include <nlohmann/json.hpp>

#include "actionlog/sessionrecord.h"

namespace talmo {

namespace {

using Json = nlohmann::json;

// Anything but an array of three numbers gives a default Vector3, so one malformed value does not
// reject the session.
Vector3 vectorOf(const Json& value)
{
    if (!value.is_array() || value.size() != 3 || !value[0].is_number() || !value[1].is_number() ||
        !value[2].is_number())
        return {};
    return {value[0].get<float>(), value[1].get<float>(), value[2].get<float>()};
}

std::string textOf(const Json& object, const char* key)
{
    const auto found = object.find(key);
    return found != object.end() && found->is_string() ? found->get<std::string>() : std::string();
}

// A missing key or a value that is not a number gives the fallback, whose type also sets the type
// read.
template <typename Number>
Number numberOf(const Json& object, const char* key, Number otherwise)
{
    const auto found = object.find(key);
    return found != object.end() && found->is_number() ? found->get<Number>() : otherwise;
}

} // namespace

// Looks only at the last sample and the last event, so both lists must be in time order; an empty
// session lasts 0.
double SessionData::duration() const
{
    double last = 0.0;
    if (!samples.empty())
        last = std::max(last, samples.back().t);
    if (!events.empty())
        last = std::max(last, events.back().t);
    return last;
}

// Before the first sample or from the last one on, the nearest sample's pose holds. Without
// samples it returns false and leaves both outputs untouched.
bool SessionData::poseAt(double t, Vector3& position, Vector3& direction) const
{
    if (samples.empty())
        return false;
    const auto after = std::upper_bound(samples.begin(), samples.end(), t,
                                        [](double time, const Sample& s) { return time < s.t; });
    if (after == samples.begin() || after == samples.end()) {
        const Sample& only = after == samples.begin() ? samples.front() : samples.back();
        position = only.position;
        direction = SessionRecord::directionOf(only.rotation);
        return true;
    }
    const Sample& a = *(after - 1);
    const Sample& b = *after;
    // With samples at 1 and 3 seconds, t = 1.5 gives k = 0.25; the test keeps equal times from
    // dividing by zero.
    const float k = b.t > a.t ? static_cast<float>((t - a.t) / (b.t - a.t)) : 1.0f;
    position = a.position + (b.position - a.position) * k;
    // Between the two directions (not the angles, which wrap round).
    const Vector3 from = SessionRecord::directionOf(a.rotation), to = SessionRecord::directionOf(b.rotation);
    direction = from + (to - from) * k;
    // Opposite directions cancel out halfway and leave nothing to normalize, so the later one is
    // used.
    if (direction.length() < 1e-6f)
        direction = to;
    direction.normalize();
    return true;
}

std::optional<SessionData> readSession(const std::string& path, std::string& error)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot be read";
        return std::nullopt;
    }
    SessionData data;
    data.file = path;
    std::string line;
    bool headed = false;
    while (std::getline(in, line)) {
        // With exceptions off, a broken line parses to a discarded value that is not an object, so
        // a record cut short keeps its earlier lines.
        const Json json = Json::parse(line, nullptr, false);
        if (!json.is_object())
            continue;
        if (!headed) {
            // Another format in the first object ends the reading, and the missing header is
            // reported after the loop.
            if (textOf(json, "format") != "talmo-session/1")
                break;
            headed = true;
            data.model = textOf(json, "model");
            data.modelSha256 = textOf(json, "model_sha256");
            data.started = textOf(json, "started");
            if (const auto view = json.find("view"); view != json.end() && view->is_array() && view->size() == 2 &&
                                                     (*view)[0].is_number_integer() && (*view)[1].is_number_integer()) {
                data.viewWidth = (*view)[0].get<int>();
                data.viewHeight = (*view)[1].get<int>();
            }
            continue;
        }
        // A line without a time gets -1 and is skipped.
        const double t = numberOf(json, "t", -1.0);
        if (t < 0.0)
            continue;
        if (json.contains("cam")) {
            // A missing "rot" becomes a null value, which vectorOf turns into the default.
            data.samples.push_back({t, vectorOf(json["cam"]), vectorOf(json.value("rot", Json()))});
        } else if (json.contains("event")) {
            SessionData::Event event;
            event.t = t;
            event.kind = textOf(json, "event");
            event.text = textOf(json, "text");
            event.object = textOf(json, "object");
            // -1 marks a number the event did not carry.
            event.type = numberOf(json, "type", -1);
            event.action = numberOf(json, "action", -1);
            event.source = numberOf(json, "source", -1);
            event.instance = numberOf(json, "instance", -1L);
            data.events.push_back(std::move(event));
        }
    }
    if (!headed) {
        error = "is not a session record (talmo-session/1)";
        return std::nullopt;
    }
    return data;
}

} // namespace talmo
