/*
 * Checks the session record, a file with one JSON object a line: a header, then camera samples and
 * events timed in seconds from the start. The tests set the clock, start a record, feed it and
 * parse the file while the record is still open, so lines must reach the file without a closing
 * call. The clock is set before start(), since later times count from there. The conversion
 * between directions and rotations and the hash of a file are tested without a record.
 */
#include "actionlog/sessionrecord.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/fakeclock.h"
#include "support/tempdir.h"

namespace talmo {
namespace {

using Json = nlohmann::json;

class SessionRecordTest : public testing::Test {
protected:
    // The record's lines, each parsed.
    std::vector<Json> lines(const SessionRecord& record) const
    {
        // A line that is cut short or malformed makes Json::parse throw, which fails the test that
        // asked for the lines.
        std::vector<Json> parsed;
        std::istringstream in(test::readFile(record.fileName()));
        for (std::string text; std::getline(in, text);)
            parsed.push_back(Json::parse(text));
        return parsed;
    }
    // An absolute time, not a step: it replaces the reading set before.
    void at(std::int64_t ms) { clock.millisecondReads = {ms}; }

    test::TempDir dir;
    test::FakeClock clock;
    SessionRecord record{clock};
    // The model's path, its hash, the view's width and height, and the version, as the first test
    // reads them back.
    SessionRecord::Header header{"/models/library.mdl", "abc123", 1600, 1000, "1.0"};
};

TEST_F(SessionRecordTest, TheHeaderSaysWhatWasOpenedWhenAndHow)
{
    at(5000);
    ASSERT_TRUE(record.start(dir.path().string(), header));
    const std::filesystem::path file(record.fileName());
    EXPECT_EQ(file.parent_path(), dir.path());
    // Only the shape of the name is checked, 8 digits and then 6; the fixture sets no calendar
    // date.
    EXPECT_TRUE(std::regex_match(file.filename().string(), std::regex(R"(session_\d{8}_\d{6}\.jsonl)")));
    struct stat status {};
    ASSERT_EQ(::stat(record.fileName().c_str(), &status), 0);
    // The mask drops the file type bits, leaving the permissions: the owner alone may read and
    // write.
    EXPECT_EQ(status.st_mode & 0777, 0600u);
    const std::vector<Json> written = lines(record);
    ASSERT_EQ(written.size(), 1u);
    const Json& first = written[0];
    EXPECT_EQ(first["format"], "talmo-session/1");
    EXPECT_EQ(first["model"], "/models/library.mdl");
    EXPECT_EQ(first["model_sha256"], "abc123");
    EXPECT_TRUE(std::regex_match(first["started"].get<std::string>(), std::regex(R"(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\dZ)")));
    EXPECT_EQ(first["view"], Json::array({1600, 1000}));
    EXPECT_EQ(first["version"], "1.0");

    // A new model in the same window starts a new record, even within the same second.
    ASSERT_TRUE(record.start(dir.path().string(), header));
    // The clock has not moved, so a name made from the time alone would be the same and the two
    // records would share a file.
    EXPECT_NE(record.fileName(), file.string());
    EXPECT_EQ(lines(record).size(), 1u);
    // The first line break is also the last byte: the earlier file still holds its header alone.
    EXPECT_EQ(test::readFile(file.string()).find('\n') + 1, test::readFile(file.string()).size());

    // A directory that cannot hold it: no record, nothing written.
    EXPECT_FALSE(record.start((dir.path() / "missing").string(), header));
    // The failed start also ends the record that was running, so the event below has nowhere to go
    // and need only return.
    EXPECT_FALSE(record.active());
    record.event(SessionRecord::Kind::Key, "Näppäimistö : Ylös");
}

// While the camera moves it is sampled every tenth of a second; where it comes to rest once.
TEST_F(SessionRecordTest, CameraSamplesWhileItMovesAndWhereItRests)
{
    at(1000);
    ASSERT_TRUE(record.start(dir.path().string(), header));
    for (int ms = 0; ms <= 500; ms += 25) {
        at(1000 + ms);
        // The sample at 200 ms is followed by movement until 250, too soon for another. At 275 the
        // position is first seen unchanged and differs from the last one written, so it is written
        // once; the calls up to 500 add nothing.
        const float x = ms <= 250 ? static_cast<float>(ms) : 250.0f; // moves until 250 ms
        record.camera({x, 0, 200}, {0, 0, -1});
    }
    std::vector<double> times;
    std::vector<float> xs;
    for (const Json& line : lines(record))
        if (line.contains("cam")) {
            times.push_back(line["t"]);
            xs.push_back(line["cam"][0]);
            EXPECT_EQ(line["rot"], Json::array({0.0, 0.0, 0.0}));
        }
    EXPECT_EQ(times, (std::vector<double>{0.0, 0.1, 0.2, 0.275}));
    EXPECT_EQ(xs, (std::vector<float>{0, 100, 200, 250}));
}

TEST_F(SessionRecordTest, RotationsAndDirections)
{
    // Degrees: x is positive upwards, y turns from -z towards +x, and z stays 0. Straight up has
    // no heading, so y is 0 there. The last direction is not of unit length, which must not change
    // its angles.
    const struct {
        Vector3 direction;
        Vector3 rotation;
    } cases[] = {
        {{0, 0, -1}, {0, 0, 0}},
        {{1, 0, 0}, {0, 90, 0}},
        {{0, 0, 1}, {0, 180, 0}},
        {{0, 1, 0}, {90, 0, 0}},
        {{0, -2, -2}, {-45, 0, 0}},
    };
    for (const auto& c : cases) {
        const Vector3 rotation = SessionRecord::rotationOf(c.direction);
        EXPECT_NEAR(rotation.x, c.rotation.x, 1e-4f);
        EXPECT_NEAR(rotation.y, c.rotation.y, 1e-4f);
        EXPECT_EQ(rotation.z, 0.0f);
        Vector3 back = SessionRecord::directionOf(rotation), expected = c.direction;
        // A rotation keeps no length, so the way back can only give the unit vector.
        expected.normalize();
        EXPECT_NEAR(back.x, expected.x, 1e-4f);
        EXPECT_NEAR(back.y, expected.y, 1e-4f);
        EXPECT_NEAR(back.z, expected.z, 1e-4f);
    }
}

TEST_F(SessionRecordTest, EventsCarryTheLogLineAndItsParts)
{
    at(0);
    ASSERT_TRUE(record.start(dir.path().string(), header));
    at(1500);
    const SessionRecord::ObjectParts parts{"Kirja", 5, 45, 39, 12};
    record.event(SessionRecord::Kind::Object, "Kirja<luokka> - zoom in - hiiren komento", &parts);
    at(2250);
    record.event(SessionRecord::Kind::Key, "Näppäimistö : Ylös");
    const std::vector<Json> written = lines(record);
    ASSERT_EQ(written.size(), 3u);
    EXPECT_EQ(written[1], Json::parse(R"({"t": 1.5, "event": "object", "text": "Kirja<luokka> - zoom in - hiiren komento",
        "object": "Kirja", "type": 5, "action": 45, "source": 39, "instance": 12})"));
    // An event without parts still has their keys, set to null, so that all event lines have the
    // same shape.
    EXPECT_EQ(written[2], Json::parse(R"({"t": 2.25, "event": "key", "text": "Näppäimistö : Ylös", "object": null,
        "type": null, "action": null, "source": null, "instance": null})"));
}

TEST(SessionRecordHash, FileSha256)
{
    test::TempDir dir;
    const std::string file = dir.file("abc.txt");
    {
        // The stream is closed at the end of the block, so its buffered bytes are in the file
        // before it is hashed.
        std::ofstream out(file, std::ios::binary);
        out << "abc";
    }
    // The published SHA-256 test value for "abc", in lowercase hex.
    EXPECT_EQ(SessionRecord::fileSha256(file), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    // A file that cannot be read gives an empty text, which differs from the hash of an empty
    // file.
    EXPECT_EQ(SessionRecord::fileSha256(dir.file("missing")), "");
}

} // namespace
} // namespace talmo
