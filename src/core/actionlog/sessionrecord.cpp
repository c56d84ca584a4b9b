/*
 * Appends a session to a file as lines of JSON. start() creates the file and writes the header,
 * then camera() and event() add lines stamped with the time since that start. The open file handle
 * is the only switch: once stop() or a failed write has cleared it, camera() and event() do
 * nothing until the next start(). camera() takes one pose per frame and compares it with the
 * previous frame's pose and the last written one to decide what becomes a sample.
 */
#include "actionlog/sessionrecord.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <vector>

#include <nlohmann/json.hpp>
#include <openssl/evp.h>

namespace talmo {

namespace {

using Json = nlohmann::ordered_json;

constexpr double degrees = 180.0 / 3.14159265358979323846;

// A number of seconds or units as the record writes it: to the millisecond, or the
// thousandth of a unit.
double rounded(double value)
{
    // 1.23456 becomes 1234.56, then 1235, then 1.235.
    return std::round(value * 1000.0) / 1000.0;
}

Json vector(const Vector3& v)
{
    return Json::array({rounded(v.x), rounded(v.y), rounded(v.z)});
}

// One line of JSON; text that is no UTF-8 is written with its bad bytes replaced.
std::string line(const Json& json)
{
    // An indent of -1 keeps the object on one line, and line breaks inside a text are escaped, so
    // one line of the file is one whole object.
    return json.dump(-1, ' ', false, Json::error_handler_t::replace) + "\n";
}

} // namespace

SessionRecord::SessionRecord(const platform::Clock& clock) : m_clock(clock) {}

SessionRecord::~SessionRecord() = default;

const char* SessionRecord::kindText(Kind kind)
{
    switch (kind) {
    case Kind::Object: return "object";
    case Kind::Key: return "key";
    case Kind::Toolbar: return "toolbar";
    case Kind::Menu: return "menu";
    case Kind::File: return "file";
    case Kind::Window: return "window";
    }
    return "window";
}

bool SessionRecord::start(const std::string& directory, const Header& header)
{
    // The record before ends even when the new file then cannot be made.
    stop();
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d_%H%M%S", &utc);
    char started[32];
    std::strftime(started, sizeof started, "%Y-%m-%dT%H:%M:%SZ", &utc);
    // A second record in the same second gets a number of its own.
    std::string name = (std::filesystem::path(directory) / ("session_" + std::string(stamp) + ".jsonl")).string();
    int fd = -1;
    for (int n = 2; n < 100; ++n) {
        // O_EXCL refuses a file that already exists instead of overwriting it. Only that refusal
        // leads to another name, any other error ends the loop. The plain name is tried first,
        // then _2 up to _98.
        fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd >= 0 || errno != EEXIST)
            break;
        name = (std::filesystem::path(directory) / ("session_" + std::string(stamp) + "_" + std::to_string(n) + ".jsonl"))
                   .string();
    }
    if (fd < 0)
        return false;
    // From here fclose also closes the descriptor. When fdopen fails nothing has taken it over, so
    // it is closed by hand below.
    m_file.reset(fdopen(fd, "wb"));
    if (!m_file) {
        ::close(fd);
        return false;
    }
    m_fileName = name;
    m_startMs = m_clock.milliseconds();
    // With no pose seen and a negative last sample time, the first camera() call writes a sample
    // at once.
    m_posed = m_moving = false;
    m_lastSample = -1.0;
    Json first;
    first["format"] = "talmo-session/1";
    first["model"] = header.model;
    first["model_sha256"] = header.modelSha256;
    first["started"] = started;
    first["view"] = Json::array({header.viewWidth, header.viewHeight});
    first["version"] = header.version;
    writeLine(line(first));
    return true;
}

void SessionRecord::stop()
{
    m_file.reset();
}

double SessionRecord::seconds() const
{
    return static_cast<double>(m_clock.milliseconds() - m_startMs) / 1000.0;
}

// A failed write or flush closes the record, so later calls find no file.
void SessionRecord::writeLine(const std::string& text)
{
    if (!m_file)
        return;
    // Each line reaches the file at once: a session may end any moment.
    if (std::fputs(text.c_str(), m_file.get()) < 0 || std::fflush(m_file.get()) != 0)
        stop();
}

// Heading 0 looks along -z: (0, 0, -1) gives atan2(0, 1) = 0, and (1, 0, 0) gives atan2(1, 0) = 90
// degrees.
Vector3 SessionRecord::rotationOf(const Vector3& direction)
{
    Vector3 d = direction;
    const float length = d.length();
    // A zero vector has no direction, and scaling it to length 1 would divide by zero.
    if (length <= 0.0f)
        return {};
    d = d * (1.0f / length);
    // Rounding in the scaling can leave y just beyond 1, where asin would give NaN; hence the
    // clamp.
    const double pitch = std::asin(std::clamp(static_cast<double>(d.y), -1.0, 1.0)) * degrees;
    // Straight up or down the heading is 0 (-0 + 0 is +0: atan2 would turn -0 to 180).
    const double heading = std::atan2(static_cast<double>(d.x) + 0.0, -static_cast<double>(d.z) + 0.0) * degrees;
    return {static_cast<float>(pitch), static_cast<float>(heading), 0.0f};
}

// The inverse of rotationOf() for a direction of length 1. Pitch 0 and heading 90 give (1, 0, 0)
// but for rounding; the roll is not read.
Vector3 SessionRecord::directionOf(const Vector3& rotation)
{
    const double pitch = rotation.x / degrees, heading = rotation.y / degrees;
    return {static_cast<float>(std::cos(pitch) * std::sin(heading)), static_cast<float>(std::sin(pitch)),
            static_cast<float>(-std::cos(pitch) * std::cos(heading))};
}

void SessionRecord::sample(double t, const Vector3& position, const Vector3& direction)
{
    Json json;
    json["t"] = rounded(t);
    json["cam"] = vector(position);
    json["rot"] = vector(rotationOf(direction));
    writeLine(line(json));
    // Time and pose are kept unrounded, as camera() compares its own unrounded values with them.
    m_lastSample = t;
    m_sampledPosition = position;
    m_sampledDirection = direction;
}

void SessionRecord::camera(const Vector3& position, const Vector3& direction)
{
    if (!m_file)
        return;
    const double t = seconds();
    const bool moved = !m_posed || !(position == m_lastPosition) || !(direction == m_lastDirection);
    if (moved) {
        // The small tolerance absorbs floating-point error: 0.3 - 0.2 comes out just under 0.1 and
        // would otherwise miss its turn.
        if (m_lastSample < 0.0 || t - m_lastSample >= sampleInterval - 1e-6)
            sample(t, position, direction);
        // Set even when the interval held the sample back. After a sample at 0.00 and a skipped
        // move at 0.05, a still frame at 0.10 thus writes the resting pose.
        m_moving = true;
    } else if (m_moving) {
        // Come to rest: the resting pose, unless the last sample has it.
        if (!(position == m_sampledPosition) || !(direction == m_sampledDirection))
            sample(t, position, direction);
        m_moving = false;
    }
    m_posed = true;
    m_lastPosition = position;
    m_lastDirection = direction;
}

void SessionRecord::event(Kind kind, std::string_view text, const ObjectParts* parts)
{
    if (!m_file)
        return;
    Json json;
    json["t"] = rounded(seconds());
    json["event"] = kindText(kind);
    json["text"] = std::string(text);
    // Parts that are absent or negative become null, so each event line has the same keys.
    json["object"] = parts ? Json(std::string(parts->object)) : Json();
    json["type"] = parts && parts->type >= 0 ? Json(parts->type) : Json();
    json["action"] = parts && parts->action >= 0 ? Json(parts->action) : Json();
    json["source"] = parts && parts->source >= 0 ? Json(parts->source) : Json();
    json["instance"] = parts && parts->instance ? Json(*parts->instance) : Json();
    writeLine(line(json));
}

std::string SessionRecord::fileSha256(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return {};
    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> context(EVP_MD_CTX_new(), EVP_MD_CTX_free);
    if (!context || EVP_DigestInit_ex(context.get(), EVP_sha256(), nullptr) != 1)
        return {};
    std::vector<char> buffer(1 << 16);
    while (in) {
        in.read(buffer.data(), static_cast<std::streamsize>(buffer.size()));
        // The last read usually comes up short and sets the fail state, but gcount() still tells
        // how many bytes it delivered, and these must be hashed too.
        if (in.gcount() > 0 && EVP_DigestUpdate(context.get(), buffer.data(), static_cast<std::size_t>(in.gcount())) != 1)
            return {};
    }
    // Reaching the end also stops the loop; only bad() tells a read error, after which the hash
    // would cover just part of the file.
    if (in.bad())
        return {};
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (EVP_DigestFinal_ex(context.get(), digest, &length) != 1)
        return {};
    static constexpr char hex[] = "0123456789abcdef";
    std::string text;
    for (unsigned int i = 0; i < length; ++i) {
        // High half first: the byte 0xa7 becomes "a7".
        text += hex[digest[i] >> 4];
        text += hex[digest[i] & 15];
    }
    return text;
}

} // namespace talmo
