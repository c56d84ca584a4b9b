// The machine-readable record of a session, beside the action log: one JSON object per line
// (a header, then camera samples and events), each written and flushed at once, so that a
// study can read where the camera was and what was done when, and replay it.
#pragma once

#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "graphics/vector3.h"
#include "platform/clock.h"

namespace talmo {

class SessionRecord {
public:
    // What an event line is of: an object command, a key, a toolbar button, a menu command, a
    // file opened, the window (resized, focus gained or lost).
    enum class Kind { Object, Key, Toolbar, Menu, File, Window };
    // The parts of an object command's line.
    struct ObjectParts {
        std::string_view object; // the name the log line shows
        int type = -1;
        int action = -1;
        int source = -1;
        std::optional<long> instance; // the appearance's index in --dump's order
    };
    // What the first line says of the session.
    struct Header {
        std::string model;       // the model file, absolute
        std::string modelSha256; // its bytes' SHA-256 in hex; empty when it could not be read
        int viewWidth = 0, viewHeight = 0;
        std::string version;
    };
    // A camera sample is written this often at most while the camera moves.
    static constexpr double sampleInterval = 0.1;

    explicit SessionRecord(const platform::Clock& clock = platform::systemClock());
    ~SessionRecord();
    SessionRecord(const SessionRecord&) = delete;
    SessionRecord& operator=(const SessionRecord&) = delete;

    // Starts a new record, session_YYYYMMDD_HHMMSS.jsonl (the UTC time) in the directory,
    // readable by its owner only, ending the one before; false when the file cannot be made.
    bool start(const std::string& directory, const Header& header);
    void stop();
    bool active() const { return m_file != nullptr; }
    const std::string& fileName() const { return m_fileName; }

    // The camera's pose in a frame: sampled ten times a second while it moves, and once more
    // where it comes to rest.
    void camera(const Vector3& position, const Vector3& direction);
    // An event line; text is the action log line's body, byte for byte.
    void event(Kind kind, std::string_view text, const ObjectParts* parts = nullptr);

    // Seconds since the record started.
    double seconds() const;
    // The camera's rotation as the record writes it: pitch (up positive) and heading (to the
    // right positive) in degrees, and no roll; and back.
    static Vector3 rotationOf(const Vector3& direction);
    static Vector3 directionOf(const Vector3& rotation);
    // The SHA-256 of a file's bytes in lower-case hex; empty when it cannot be read.
    static std::string fileSha256(const std::string& path);
    static const char* kindText(Kind kind);

private:
    struct FileCloser {
        void operator()(std::FILE* file) const { std::fclose(file); }
    };
    void writeLine(const std::string& line);
    void sample(double t, const Vector3& position, const Vector3& direction);

    const platform::Clock& m_clock;
    std::unique_ptr<std::FILE, FileCloser> m_file;
    std::string m_fileName;
    std::int64_t m_startMs = 0;
    bool m_posed = false;  // a pose was seen
    bool m_moving = false; // it changed in the last frame
    Vector3 m_lastPosition, m_lastDirection;
    double m_lastSample = -1.0;
    Vector3 m_sampledPosition, m_sampledDirection;
};

} // namespace talmo
